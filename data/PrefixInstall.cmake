# Run at the end of `cmake --install`, after every file of Zomir is in place. Straight into a
# prefix (no DESTDIR): the list of the installed files for an uninstall, and the prefix's MIME
# and desktop databases refreshed, without which .okz files stay plain text and the menu entry
# is not offered for them. A package build (DESTDIR) leaves both to dpkg.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()

set(share "${CMAKE_INSTALL_PREFIX}/${ZOMIR_DATADIR}")
string(REPLACE ";" "\n" files "${CMAKE_INSTALL_MANIFEST_FILES}")
file(WRITE "${share}/zomir/installed-files" "${files}\n")

foreach(step "update-mime-database:mime" "update-desktop-database:applications")
  string(REPLACE ":" ";" step "${step}")
  list(GET step 0 tool)
  list(GET step 1 folder)
  unset(tool_path)
  find_program(tool_path ${tool} NO_CACHE)
  if(tool_path)
    message(STATUS "Refreshing: ${share}/${folder}")
    execute_process(COMMAND "${tool_path}" "${share}/${folder}")
  else()
    message(STATUS "${tool} not found: ${share}/${folder} is not refreshed")
  endif()
endforeach()

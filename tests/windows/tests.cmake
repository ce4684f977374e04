# The Windows packages as they ship, under wine: the portable zip unpacked into a folder whose
# name holds Cyrillic letters and spaces, and the installer run silently in each of its modes
# (for all users, only for the user) and the MSI package through msiexec, their files,
# shortcut, file type and uninstaller entry checked, the installed program run, and the
# uninstall checked to leave nothing. They share one throw-away wine prefix, so that the
# installer does not touch the one the other tests run in.
if(NOT WIN32)
  return()
endif()
set(ZOMIR_WINDOWS_TESTS ${CMAKE_CURRENT_LIST_DIR})

# The style plugin through which the tests see the running program's report (the Linux process
# test's), cross-built, and the platform that needs no display, in one plugin folder.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(ZOMIR_PROBE_PLUGINS ${CMAKE_BINARY_DIR}/tests/probe-plugins)
add_library(zomir_report_probe MODULE ${PROJECT_SOURCE_DIR}/tests/package/ReportProbe.cpp)
target_link_libraries(zomir_report_probe PRIVATE Qt6::Widgets)
set_target_properties(zomir_report_probe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ZOMIR_PROBE_PLUGINS}/styles
  PREFIX "")
file(COPY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/platforms/qminimal.dll DESTINATION ${ZOMIR_PROBE_PLUGINS}/platforms)

set(ZOMIR_WINDOWS_PACKAGES_SH bash ${ZOMIR_WINDOWS_TESTS}/packages.sh)
set(ZOMIR_TEST_WINEPREFIX ${CMAKE_BINARY_DIR}/tests/packages-wineprefix)
add_test(NAME windows_packages_build
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target windows_zip windows_installer windows_msi
          zomir_report_probe)
add_test(NAME windows_packages_prefix
  COMMAND ${ZOMIR_WINDOWS_PACKAGES_SH} prefix ${ZOMIR_TEST_WINEPREFIX} ${ZOMIR_PROBE_PLUGINS})
add_test(NAME windows_portable_zip
  COMMAND ${ZOMIR_WINDOWS_PACKAGES_SH} zip ${ZOMIR_TEST_WINEPREFIX} ${ZOMIR_WINDOWS_ZIP}
          ${PROJECT_SOURCE_DIR}/tests/data/report)
foreach(mode all user)
  add_test(NAME windows_installer_${mode}
    COMMAND ${ZOMIR_WINDOWS_PACKAGES_SH} installer ${ZOMIR_TEST_WINEPREFIX} ${ZOMIR_WINDOWS_INSTALLER}
            ${ZOMIR_WINDOWS_FOLDER} ${PROJECT_SOURCE_DIR}/tests/data/report ${mode})
endforeach()
add_test(NAME windows_msi
  COMMAND ${ZOMIR_WINDOWS_PACKAGES_SH} msi ${ZOMIR_TEST_WINEPREFIX} ${ZOMIR_WINDOWS_MSI}
          ${ZOMIR_WINDOWS_FOLDER} ${PROJECT_SOURCE_DIR}/tests/data/report)
add_test(NAME windows_packages_prefix_removed COMMAND ${ZOMIR_WINDOWS_PACKAGES_SH} remove ${ZOMIR_TEST_WINEPREFIX})
set_tests_properties(windows_packages_build PROPERTIES LABELS windows FIXTURES_SETUP windows_packages)
set_tests_properties(windows_packages_prefix PROPERTIES LABELS windows FIXTURES_SETUP windows_wineprefix)
set_tests_properties(windows_packages_prefix_removed PROPERTIES LABELS windows FIXTURES_CLEANUP windows_wineprefix)
set_tests_properties(windows_portable_zip windows_installer_all windows_installer_user windows_msi PROPERTIES LABELS windows
  FIXTURES_REQUIRED "windows_packages;windows_wineprefix" RESOURCE_LOCK windows_wineprefix)

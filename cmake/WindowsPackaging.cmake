# Zomir for Windows, cross-built with mingw-w64: the program's resources (icons, version), the
# DLLs and Qt plugins it runs with, and the portable folder that the zip and the installer hold.
#
# Every program of the build lands in bin/ with the DLLs it needs copied beside it, so that the
# program and the tests run there as they are (under wine in CI). `cmake --build . --target
# windows_folder` stages the portable folder, zomir-<version>-win64/, stripped; `windows_zip`
# packs it as zomir-<version>-win64.zip and `windows_installer` makes zomir-<version>-setup.exe
# from it with makensis (data/windows/zomir.nsi).

# The icon and version resource; a window program (no console of its own).
set(ZOMIR_ICONS ${PROJECT_SOURCE_DIR}/data/icons/windows)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/zomir.rc.in ${CMAKE_BINARY_DIR}/zomir.rc @ONLY)
target_sources(zomir PRIVATE ${CMAKE_BINARY_DIR}/zomir.rc)
set_target_properties(zomir PROPERTIES WIN32_EXECUTABLE ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

# Where the pieces come from: the Qt build (QT6_INSTALL_PREFIX), the cross-built .xlsx library
# and zlib (beside the header found for the core) and the compiler's runtime.
get_filename_component(qt_prefix ${Qt6_DIR}/../../.. ABSOLUTE)
get_filename_component(xlsxwriter_prefix ${ZOMIR_XLSXWRITER_INCLUDE_DIR}/.. ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(compiler_runtime ${libstdcxx} DIRECTORY)
find_file(ZOMIR_WINPTHREAD_DLL libwinpthread-1.dll PATHS /usr/${ZOMIR_MINGW}/lib NO_DEFAULT_PATH REQUIRED)
find_file(ZOMIR_ZLIB_DLL zlib1.dll PATHS /usr/${ZOMIR_MINGW}/lib NO_DEFAULT_PATH REQUIRED)

# What the program needs at run time: the files, then the plugins with their folders.
set(ZOMIR_RUNTIME_FILES
  ${qt_prefix}/bin/Qt6Core.dll ${qt_prefix}/bin/Qt6Gui.dll ${qt_prefix}/bin/Qt6Widgets.dll
  ${qt_prefix}/bin/Qt6PrintSupport.dll
  ${xlsxwriter_prefix}/bin/libxlsxwriter.dll ${ZOMIR_ZLIB_DLL}
  ${compiler_runtime}/libstdc++-6.dll ${compiler_runtime}/libgcc_s_seh-1.dll ${ZOMIR_WINPTHREAD_DLL})
set(ZOMIR_RUNTIME_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll)
# Qt's Russian texts for the print preview, which Qt draws itself on Windows too: Debian's
# qt6-translations-l10n (the .qm files hold no code; they are those of the Qt version the
# Windows Qt is built from). Qt finds them in translations/ beside the program (qt.conf's
# Prefix = ., QLibraryInfo::TranslationsPath).
# A file of the build machine: looked up outside the cross build's root.
find_file(ZOMIR_QTBASE_RU qtbase_ru.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ZOMIR_RUNTIME_TRANSLATIONS ${ZOMIR_QTBASE_RU})
# The tests' own: QtTest, and the platform that needs no display.
set(ZOMIR_TEST_FILES ${qt_prefix}/bin/Qt6Test.dll)
set(ZOMIR_TEST_PLUGINS platforms/qminimal.dll)

foreach(file ${ZOMIR_RUNTIME_FILES} ${ZOMIR_TEST_FILES})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "A file the Windows program needs is missing: ${file}")
  endif()
  file(COPY ${file} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()
foreach(plugin ${ZOMIR_RUNTIME_PLUGINS} ${ZOMIR_TEST_PLUGINS})
  get_filename_component(folder ${plugin} DIRECTORY)
  file(COPY ${qt_prefix}/plugins/${plugin} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder})
endforeach()
file(COPY ${ZOMIR_RUNTIME_TRANSLATIONS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations)
# Qt looks for its plugins beside the program, not in the folder it was built for.
file(WRITE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\n")

# The portable folder: everything in one folder, as the zip and the installer hold it.
install(TARGETS zomir RUNTIME DESTINATION .)
install(FILES ${ZOMIR_RUNTIME_FILES} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/qt.conf DESTINATION .)
foreach(plugin ${ZOMIR_RUNTIME_PLUGINS})
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${qt_prefix}/plugins/${plugin} DESTINATION ${folder})
endforeach()
install(FILES ${ZOMIR_RUNTIME_TRANSLATIONS} DESTINATION translations)
# A stripped install strips the DLLs too (the compiler's runtime comes with its debugging
# symbols: libstdc++-6.dll shrinks from 23 to 2 MB).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll \${dlls})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# Qt's terms beside it: which Qt, where its source is and how this build was made from it. The
# Qt folder is named after Debian's source version (scripts/windows/qt.sh).
find_package(Qt6 REQUIRED COMPONENTS Core)
get_filename_component(qt_folder ${qt_prefix} NAME)
string(REGEX REPLACE "^qt-windows-(.*)-[0-9a-f]+$" "\\1" ZOMIR_QT_SOURCE_VERSION ${qt_folder})
configure_file(${PROJECT_SOURCE_DIR}/data/windows/Qt-LGPL.txt.in ${CMAKE_BINARY_DIR}/Qt-LGPL.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/Qt-LGPL.txt DESTINATION .)
# The installer's licence page: Zomir's licence, then Qt's terms. The page reads UTF-8 only
# after the byte-order mark, which Licence.txt.in begins with.
configure_file(${PROJECT_SOURCE_DIR}/data/windows/Licence.txt.in ${CMAKE_BINARY_DIR}/licence-zomir.txt @ONLY)
file(READ ${CMAKE_BINARY_DIR}/licence-zomir.txt licence_zomir)
file(READ ${CMAKE_BINARY_DIR}/Qt-LGPL.txt licence_qt)
file(WRITE ${CMAKE_BINARY_DIR}/licence.txt "${licence_zomir}${licence_qt}")
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION . RENAME LGPL-3.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION . RENAME GPL-3.txt)

set(ZOMIR_WINDOWS_NAME zomir-${PROJECT_VERSION}-win64)
set(ZOMIR_WINDOWS_FOLDER ${CMAKE_BINARY_DIR}/${ZOMIR_WINDOWS_NAME})
add_custom_target(windows_folder
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZOMIR_WINDOWS_FOLDER}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${ZOMIR_WINDOWS_FOLDER} --strip
  DEPENDS zomir VERBATIM)

# The portable zip: the folder itself at its top, to be unpacked anywhere.
set(ZOMIR_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/${ZOMIR_WINDOWS_NAME}.zip)
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZOMIR_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZOMIR_WINDOWS_ZIP} --format=zip ${ZOMIR_WINDOWS_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  BYPRODUCTS ${ZOMIR_WINDOWS_ZIP}
  VERBATIM)
add_dependencies(windows_zip windows_folder)

# The installer, from the same folder: the list of its files is written after it is staged.
find_program(ZOMIR_MAKENSIS makensis)
set(ZOMIR_WINDOWS_INSTALLER ${CMAKE_BINARY_DIR}/zomir-${PROJECT_VERSION}-setup.exe)
if(ZOMIR_MAKENSIS)
  add_custom_target(windows_installer
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${ZOMIR_WINDOWS_FOLDER} -DOUT=${CMAKE_BINARY_DIR}/installer-files.nsh
            -P ${PROJECT_SOURCE_DIR}/cmake/WindowsInstallerFiles.cmake
    COMMAND ${ZOMIR_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION} -DICONS=${ZOMIR_ICONS}
            -DFILES=${CMAKE_BINARY_DIR}/installer-files.nsh -DLICENCE=${CMAKE_BINARY_DIR}/licence.txt
            -DOUTFILE=${ZOMIR_WINDOWS_INSTALLER}
            ${PROJECT_SOURCE_DIR}/data/windows/zomir.nsi
    BYPRODUCTS ${ZOMIR_WINDOWS_INSTALLER} ${CMAKE_BINARY_DIR}/installer-files.nsh
    VERBATIM)
  add_dependencies(windows_installer windows_folder)
else()
  message(STATUS "makensis not found (Debian's nsis): no target windows_installer")
endif()

# The package for administrators, from the same folder: wixl-heat lists its files, wixl builds
# zomir-<version>-x64.msi (data/windows/zomir.wxs). wixl takes its sources by relative names,
# so everything is named from the build folder.
find_program(ZOMIR_WIXL wixl)
find_program(ZOMIR_WIXL_HEAT wixl-heat)
find_program(ZOMIR_MSIBUILD msibuild)
set(ZOMIR_WINDOWS_MSI ${CMAKE_BINARY_DIR}/zomir-${PROJECT_VERSION}-x64.msi)
if(ZOMIR_WIXL AND ZOMIR_WIXL_HEAT AND ZOMIR_MSIBUILD)
  file(COPY ${ZOMIR_ICONS}/zomir.ico DESTINATION ${CMAKE_BINARY_DIR}/msi-icons)
  add_custom_target(windows_msi
    COMMAND sh -c "find '${ZOMIR_WINDOWS_NAME}' -type f | LC_ALL=C sort | '${ZOMIR_WIXL_HEAT}' -p '${ZOMIR_WINDOWS_NAME}/' --component-group ZomirFiles --var var.Folder --directory-ref INSTALLDIR --win64 >msi-files.wxs"
    COMMAND ${ZOMIR_WIXL} -a x64 -D Version=${PROJECT_VERSION} -D Folder=${ZOMIR_WINDOWS_NAME} -D Win64=yes
            -D Icons=msi-icons -o ${ZOMIR_WINDOWS_MSI} ${PROJECT_SOURCE_DIR}/data/windows/zomir.wxs msi-files.wxs
    # The shortcut's Russian name, string 100 of zomir.exe (the table itself holds "Zomir").
    COMMAND ${ZOMIR_MSIBUILD} ${ZOMIR_WINDOWS_MSI} -q
            "UPDATE `Shortcut` SET `DisplayResourceDLL` = '[INSTALLDIR]zomir.exe', `DisplayResourceId` = 100 WHERE `Shortcut` = 'ZomirShortcut'"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    BYPRODUCTS ${ZOMIR_WINDOWS_MSI} ${CMAKE_BINARY_DIR}/msi-files.wxs
    VERBATIM)
  add_dependencies(windows_msi windows_folder)
else()
  message(STATUS "wixl or msibuild not found (Debian's wixl, msitools): no target windows_msi")
endif()

# The program as a process and as a package: the built executable and the one unpacked from
# the DEB package both run through ProcessTest; the package's files and control fields.
# The Linux program and package only.
if(WIN32)
  return()
endif()
set(ZOMIR_PACKAGE_TESTS ${CMAKE_CURRENT_LIST_DIR})

# The style plugin through which ProcessTest sees into the running program.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(ZOMIR_PROBE_PLUGINS ${CMAKE_BINARY_DIR}/tests/probe-plugins)
add_library(zomir_report_probe MODULE ${ZOMIR_PACKAGE_TESTS}/ReportProbe.cpp)
target_link_libraries(zomir_report_probe PRIVATE Qt6::Widgets)
set_target_properties(zomir_report_probe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ZOMIR_PROBE_PLUGINS}/styles)

add_executable(package_ProcessTest ${ZOMIR_PACKAGE_TESTS}/ProcessTest.cpp)
target_link_libraries(package_ProcessTest PRIVATE Qt6::Test)
target_compile_definitions(package_ProcessTest PRIVATE ZOMIR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
  ZOMIR_PROBE_PLUGINS="${ZOMIR_PROBE_PLUGINS}")
if(ZOMIR_SANITIZE)
  target_compile_definitions(package_ProcessTest PRIVATE ZOMIR_SANITIZED_PROGRAM)
endif()
add_dependencies(package_ProcessTest zomir_report_probe zomir)

add_test(NAME app_ProcessTest COMMAND package_ProcessTest)
set_tests_properties(app_ProcessTest PROPERTIES LABELS app ENVIRONMENT "ZOMIR_BINARY=$<TARGET_FILE:zomir>")

# A package is made from the program as it ships: the sanitizer configuration (which has
# already run the executable through ProcessTest above) makes none.
if(ZOMIR_SANITIZE)
  return()
endif()

# One test builds the package; the others read it.
set(ZOMIR_PACKAGE_OUT ${CMAKE_BINARY_DIR}/tests/package-out)
set(ZOMIR_PACKAGE_SH bash ${ZOMIR_PACKAGE_TESTS}/package.sh)
add_test(NAME package_build COMMAND ${ZOMIR_PACKAGE_SH} build ${CMAKE_BINARY_DIR} ${ZOMIR_PACKAGE_OUT})
add_test(NAME package_contents COMMAND ${ZOMIR_PACKAGE_SH} contents ${ZOMIR_PACKAGE_OUT} ${ZOMIR_APP_ID})
add_test(NAME package_control COMMAND ${ZOMIR_PACKAGE_SH} control ${ZOMIR_PACKAGE_OUT} ${PROJECT_VERSION})
add_test(NAME package_installed_program
  COMMAND ${ZOMIR_PACKAGE_SH} installed ${ZOMIR_PACKAGE_OUT} $<TARGET_FILE:package_ProcessTest>)
add_test(NAME package_lintian COMMAND ${ZOMIR_PACKAGE_SH} lintian ${ZOMIR_PACKAGE_OUT})
set_tests_properties(package_build PROPERTIES LABELS package FIXTURES_SETUP zomir_deb)
set_tests_properties(package_contents package_control package_installed_program package_lintian
  PROPERTIES LABELS package FIXTURES_REQUIRED zomir_deb)

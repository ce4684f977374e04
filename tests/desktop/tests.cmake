# Desktop integration: the freedesktop.org files in data/ pass their validators, the icons
# match their drawings, and an installed copy makes okz files open with Zomir.
# They check data files and an install, not the program's code: the sanitizer configuration
# leaves them to the main build.
# The Linux program and package only.
if(WIN32)
  return()
endif()
if(ZOMIR_SANITIZE)
  return()
endif()

set(ZOMIR_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
set(ZOMIR_DESKTOP_TESTS ${CMAKE_CURRENT_LIST_DIR})

# desktop-file-validate exits 0 after warnings and hints, so its output decides.
add_test(NAME desktop_entry_valid
  COMMAND desktop-file-validate ${ZOMIR_DATA_DIR}/${ZOMIR_APP_ID}.desktop)
set_tests_properties(desktop_entry_valid PROPERTIES FAIL_REGULAR_EXPRESSION ": (error|warning|hint): ")

# appstreamcli exits non-zero after an error or a warning; --pedantic lists the smallest
# remarks in the log too.
add_test(NAME desktop_metainfo_valid
  COMMAND appstreamcli validate --no-net --pedantic ${ZOMIR_DATA_DIR}/${ZOMIR_APP_ID}.metainfo.xml)

add_test(NAME desktop_mime_xml_wellformed COMMAND xmllint --noout ${ZOMIR_DATA_DIR}/zomir.xml)

add_test(NAME desktop_mime_xml_database
  COMMAND bash ${ZOMIR_DESKTOP_TESTS}/mime-database.sh ${ZOMIR_DATA_DIR}/zomir.xml
    ${ZOMIR_REPORT_TYPE} "*.okz" application-x-zomir-report)

add_test(NAME desktop_icons_match_drawings COMMAND bash ${ZOMIR_DATA_DIR}/icons/render.sh --check)

# Installs the build into a scratch prefix, so it runs after the build like every other test.
add_test(NAME desktop_file_type
  COMMAND bash ${ZOMIR_DESKTOP_TESTS}/file-type.sh ${CMAKE_BINARY_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/data/report/three.okz ${ZOMIR_APP_ID} ${ZOMIR_REPORT_TYPE})

set_tests_properties(desktop_entry_valid desktop_metainfo_valid desktop_mime_xml_wellformed
  desktop_mime_xml_database desktop_icons_match_drawings desktop_file_type
  PROPERTIES LABELS desktop)

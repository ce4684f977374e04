# `cpack -G DEB` in the build folder makes zomir_<version>_<arch>.deb from the install rules.
# The desktop, MIME and icon caches are refreshed by the dpkg triggers that Debian's
# desktop-file-utils, shared-mime-info and hicolor-icon-theme hold on their folders, so the
# package has no maintainer scripts of its own.
set(CPACK_PACKAGE_NAME zomir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zomir developers")
set(CPACK_PACKAGE_CONTACT "Zomir developers <zomir@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-phase short-circuit current of 380/220 V circuits")
# Lines of the package description stay within 80 columns, as Debian's tools expect.
set(CPACK_PACKAGE_DESCRIPTION
  "Zomir is a desktop calculator for electrical engineers who design 380/220 V
radial supply circuits fed from a distribution transformer. For one point of a
circuit it computes the single-phase short-circuit current by the phase-neutral
loop method (transformer, up to six cable or overhead segments, contact and arc
resistance) and tells whether the circuit breaker or fuse trips within the
normative time. Computed points are collected in a report that is saved as an
okz file and exported to a spreadsheet workbook.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zomir.example.org/")
# Library dependencies come from the executable (dpkg-shlibdeps) and are added to these.
# hicolor-icon-theme holds the theme index the icons are looked up by; desktop-file-utils
# keeps the applications' MIME cache that the file managers' "open with" reads (Qt already
# brings shared-mime-info). The windows ask for "MS Sans Serif", "Times New Roman", "Arial" and
# "Courier New"; fonts-liberation holds the metric-compatible families (and Liberation Sans
# Narrow) that stand in for them, so that every text fits the place laid out for it. Qt
# finds its display (xcb, wayland) in qt6-qpa-plugins, which libqt6gui6 only recommends. Qt's
# own file dialog, print preview and print dialog speak Russian with Qt's translation, which
# qt6-translations-l10n holds (qtbase_ru.qm, looked up in Qt's translations folder).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme, fonts-liberation, qt6-qpa-plugins, qt6-translations-l10n")
# The .xlsx library is loaded on the first export, not linked, so dpkg-shlibdeps does not see
# it: the package that holds the library file of that SONAME is named here.
get_filename_component(xlsxwriter_dir ${ZOMIR_XLSXWRITER_LIBRARY} DIRECTORY)
get_filename_component(xlsxwriter_file ${xlsxwriter_dir}/${ZOMIR_XLSXWRITER_SONAME} REALPATH)
execute_process(COMMAND dpkg-query --search ${xlsxwriter_file} OUTPUT_VARIABLE xlsxwriter_owner
                RESULT_VARIABLE xlsxwriter_query ERROR_QUIET)
if(xlsxwriter_query EQUAL 0 AND xlsxwriter_owner MATCHES "^([^:,]+)")
  # At least the version built against, as dpkg-shlibdeps would ask for a linked library.
  set(xlsxwriter_package ${CMAKE_MATCH_1})
  execute_process(COMMAND dpkg-query -W "-f=\${source:Upstream-Version}" ${xlsxwriter_package}
                  OUTPUT_VARIABLE xlsxwriter_version ERROR_QUIET)
  if(xlsxwriter_version)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${xlsxwriter_package} (>= ${xlsxwriter_version})")
  else()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${xlsxwriter_package}")
  endif()
else()
  message(WARNING "No Debian package holds ${xlsxwriter_file}: the package will not depend on it")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_GENERATOR DEB)
include(CPack)

#!/usr/bin/env bash
# The DEB package, built from the build folder and looked into.
#   package.sh build     BUILD_DIR OUT_DIR          cpack -G DEB into OUT_DIR (emptied first)
#   package.sh contents  OUT_DIR APP_ID             the files the package installs
#   package.sh control   OUT_DIR VERSION            the control fields
#   package.sh installed OUT_DIR PROCESS_TEST       unpacks it (dpkg -x) into a scratch root and
#                                                   runs PROCESS_TEST on its usr/bin/zomir
#   package.sh lintian   OUT_DIR                    Debian's checker finds no error or warning,
#                                                   and the executable has a stack protector
set -euo pipefail
command=$1
shift

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# The one package in OUT_DIR.
package_in() {
  local debs=("$1"/zomir_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one zomir_*.deb in $1" >&2; exit 1; }
  echo "${debs[0]}"
}

case "$command" in
  build)
    build=$1 out=$2
    rm -rf "$out"
    mkdir -p "$out"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
    deb=$(package_in "$out")
    echo "built $deb"
    ;;

  contents)
    out=$1 app=$2
    deb=$(package_in "$out")
    listing=$(dpkg-deb -c "$deb")
    # "mode owner/group size date time path": the path is the sixth field.
    paths=$(awk '{print $6}' <<<"$listing")
    expected=(
      ./usr/bin/zomir
      "./usr/share/applications/$app.desktop"
      "./usr/share/metainfo/$app.metainfo.xml"
      ./usr/share/mime/packages/zomir.xml
      "./usr/share/icons/hicolor/scalable/apps/$app.svg"
      ./usr/share/icons/hicolor/scalable/mimetypes/application-x-zomir-report.svg
      ./usr/share/doc/zomir/copyright
      ./usr/share/doc/zomir/changelog.gz
      ./usr/share/man/man1/zomir.1.gz
      ./usr/share/man/ru/man1/zomir.1.gz
    )
    for size in 16 24 32 48 64 128 256; do
      expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$app.png"
                 "./usr/share/icons/hicolor/${size}x$size/mimetypes/application-x-zomir-report.png")
    done
    for path in "${expected[@]}"; do
      grep -qxF "$path" <<<"$paths" || fail "the package lacks $path"
    done
    # Everything else is a folder on the way to those files.
    while read -r path; do
      [[ $path == */ ]] && continue
      printf '%s\n' "${expected[@]}" | grep -qxF "$path" || fail "the package holds an unexpected $path"
    done <<<"$paths"
    grep -E ' \./usr/bin/zomir$' <<<"$listing" | grep -q '^-rwxr-xr-x root/root' ||
      fail "usr/bin/zomir is not an executable owned by root"
    ;;

  control)
    out=$1 version=$2
    deb=$(package_in "$out")
    [[ $(basename "$deb") == "zomir_${version}"*_amd64.deb ]] || fail "file name $(basename "$deb")"
    [ "$(dpkg-deb -f "$deb" Package)" = zomir ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
    [[ $(dpkg-deb -f "$deb" Version) == "$version"* ]] || fail "Version: $(dpkg-deb -f "$deb" Version)"
    [ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "Architecture: $(dpkg-deb -f "$deb" Architecture)"
    depends=$(dpkg-deb -f "$deb" Depends)
    # Qt and the C++ runtime come from the executable (dpkg-shlibdeps); the icon theme is ours;
    # the .xlsx library, loaded only on export, is named by the build; Qt's Russian texts for
    # its dialogs come from Debian's translations.
    IFS=',' read -ra entries <<<"$depends"
    for name in libqt6widgets6 libqt6printsupport6 libqt6gui6 libqt6core6 libstdc++6 libc6 hicolor-icon-theme fonts-liberation \
                qt6-qpa-plugins libxlsxwriter4 qt6-translations-l10n; do
      found=false
      for entry in "${entries[@]}"; do
        entry=${entry# }
        [ "${entry%% *}" = "$name" ] && found=true
      done
      $found || fail "Depends lacks $name: $depends"
    done
    [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"
    ;;

  installed)
    out=$1 process_test=$2
    deb=$(package_in "$out")
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg -x "$deb" "$root"
    ZOMIR_BINARY=$root/usr/bin/zomir "$process_test" || fail "the installed zomir"
    ;;

  lintian)
    out=$1
    deb=$(package_in "$out")
    # Every error or warning fails; the info tags are shown too, for whoever reads the log.
    # An override, should one be needed, goes into the package with its reason beside it.
    lintian --fail-on error,warning --display-info "$deb" || fail "lintian finds errors or warnings"
    # lintian checks relro, bind-now and the fortified calls, but no longer the stack
    # protector: the stripped executable still calls its failure handler by name.
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg -x "$deb" "$root"
    symbols=$(LC_ALL=C readelf --wide --dyn-syms "$root/usr/bin/zomir")
    grep -qw __stack_chk_fail <<<"$symbols" || fail "usr/bin/zomir has no stack protector"
    ;;

  *)
    echo "usage: $0 build|contents|control|installed|lintian ..." >&2
    exit 2
    ;;
esac
exit $status

#!/usr/bin/env bash
# Set-up, build and start or test Zomir on Debian 12.
#   scripts/zomir.sh run    installs what the program needs, builds the program alone and starts it
#   scripts/zomir.sh test   installs what is missing, builds everything and runs every test through CTest,
#                           the Windows build's (as `windows` does) included
#   scripts/zomir.sh windows  installs what is missing, builds (or reuses) Qt for Windows, cross-builds
#                           Zomir for Windows, runs its tests under wine and leaves the portable zip,
#                           the installer and the MSI package in build-windows/
# `run` and `test` use the build folder build/; `run` leaves the tests and benchmarks unbuilt,
# `test` builds them too.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
jobs=$(nproc 2>/dev/null || echo 2)

# What building and running the program needs.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libxlsxwriter-dev fonts-liberation nlohmann-json3-dev
  zlib1g-dev  # deflate for the calculation note's PDF writer; the export benchmark links it with the .xlsx library too
)
# What the tests, benchmarks, sanitizer build and package checks need beside that.
test_packages=(
  clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core  # the PDF writer's tests fall back to DejaVu Sans for what Liberation Serif lacks
  python3 python3-openpyxl xvfb xauth x11-apps imagemagick
  desktop-file-utils appstream xdg-utils dpkg-dev libxml2-utils shared-mime-info
  libfile-mimeinfo-perl libglib2.0-bin librsvg2-bin file lintian poppler-utils
  libreoffice-calc-nogui  # reads the exported workbooks back as a user sees them (80 MB download, 400 MB installed)
)

# What the Windows build needs beside the run packages: the cross compiler, Debian's source
# packages of Qt, libxlsxwriter and GoogleTest unpacked and cross-built, zlib for the library,
# wine for the tests, nsis for the installer, wixl and msitools for the MSI package, and
# poppler-utils to read back the notes the Windows program writes; xvfb-run, which gives the
# tests a display, needs xauth (xvfb only recommends it); locales makes a Russian user's locale.
windows_packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine wine64 nsis wixl msitools
  poppler-utils xvfb xauth zip unzip locales
)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The source packages come from deb-src entries for the same mirrors and suites as the
# machine's binary ones; they are added when apt knows no source of qt6-base.
ensure_source_entries() {
  apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:' && return 0
  local sudo=() list=/etc/apt/sources.list.d/zomir-deb-src.sources
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  {
    # deb822 stanzas of the binary archives, as source ones.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$list" ] || continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb( |\n|$)/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
    # One-line entries, likewise.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\)[[:space:]]\+\(.*\)$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/p' "$f"
    done
  } | "${sudo[@]}" tee "$list" >/dev/null
  "${sudo[@]}" apt-get update -qq
}

# A Russian user's locale: the Linux tests export, print and read back under it, and in it
# wine's own dialogs speak Russian (the test of the system's file dialogs runs in it).
ensure_russian_locale() {
  locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
}

# Qt for Windows and the two libraries from the per-machine cache (built there the first
# time), then the cross build, its tests under wine, the zip and the installer.
build_windows() {
  ensure_source_entries
  ensure_russian_locale
  local qt libraries
  qt=$(bash scripts/windows/qt.sh)
  libraries=$(bash scripts/windows/libraries.sh)
  ZOMIR_WINDOWS_PREFIX="$qt;$libraries" cmake -S . -B build-windows -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-toolchain.cmake" -DQT_HOST_PATH=/usr \
    -DCMAKE_BUILD_TYPE=Release -DZOMIR_TESTS=ON -DZOMIR_BENCH=OFF
  cmake --build build-windows -j "$jobs"
  # The window tests that move the pointer run on Windows' own platform, which needs a display:
  # one virtual display for the whole run, in a wine session of its own. The session is opened
  # by a program that waits on a pipe until the tests end: wine's own processes (desktop,
  # services) start with a session's first program and keep its output open as long as the
  # session lasts, so a test that opened it would keep CTest waiting for the others, and each
  # test that found no session would open and close one of its own (2.5 s each).
  bash scripts/windows/wine-run.sh --end-session || true
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    said=$(mktemp)
    exec 3> >(exec bash scripts/windows/wine-run.sh cmd /k echo zomir-session >"$said" 2>&1)
    # The tests start once that program speaks: it is in the session, which it opened.
    for _ in $(seq 1200); do grep -q zomir-session "$said" && break; sleep 0.1; done
    status=0
    (cd build-windows && ctest --output-on-failure -j "$1") || status=$?
    exec 3>&-
    rm -f "$said"
    exit "$status"' ctest "$jobs"
  bash scripts/windows/wine-run.sh --end-session || true
  cmake --build build-windows -j "$jobs" --target windows_zip windows_installer windows_msi
  ls -l build-windows/zomir-*-win64.zip build-windows/zomir-*-setup.exe build-windows/zomir-*-x64.msi
}

configure_main() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

build_sanitized() {
  # The whole program, its tests and the fuzz targets under AddressSanitizer and UBSan (clang);
  # the package and the desktop files are checked in the main build only.
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DZOMIR_CORE_ONLY=OFF -DZOMIR_SANITIZE=ON -DZOMIR_FUZZ=ON -DZOMIR_BENCH=OFF
  cmake --build build-asan -j "$jobs"
}

case "$mode" in
  run)
    install_missing "${run_packages[@]}"
    # Only the executable and what it links; a later `test` turns the rest back on.
    configure_main -DZOMIR_TESTS=OFF -DZOMIR_BENCH=OFF
    cmake --build build -j "$jobs" --target zomir
    exec ./build/zomir
    ;;
  test)
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
    # The Linux tests read the workbook and the note as a Russian user (LibreOffice opens the
    # workbook's Cyrillic file name only in a UTF-8 locale).
    ensure_russian_locale
    configure_main -DZOMIR_TESTS=ON -DZOMIR_BENCH=ON
    cmake --build build -j "$jobs"
    (cd build && ctest --output-on-failure -j "$jobs")
    build_sanitized
    # Any report fails its test: UBSan stops at the first one, ASan and LeakSanitizer always do.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ctest --test-dir build-asan --output-on-failure -j "$jobs"
    build_windows
    ;;
  windows)
    install_missing "${run_packages[@]}" "${windows_packages[@]}"
    build_windows
    ;;
  *)
    echo "usage: $0 run|test|windows" >&2
    exit 2
    ;;
esac

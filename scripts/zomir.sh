#!/usr/bin/env bash
# Set-up, build and start or test Zomir on Debian 12.
#   scripts/zomir.sh run    installs what the program needs, builds the program alone and starts it
#   scripts/zomir.sh test   installs what is missing, builds everything and runs every test through CTest
# Both use the build folder build/; `run` leaves the tests and benchmarks unbuilt, `test` builds them too.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
jobs=$(nproc 2>/dev/null || echo 2)

# What building and running the program needs.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libxlsxwriter-dev fonts-liberation
)
# What the tests, benchmarks, sanitizer build and package checks need beside that.
test_packages=(
  clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-openpyxl xvfb x11-apps imagemagick
  desktop-file-utils appstream xdg-utils dpkg-dev libxml2-utils shared-mime-info
  libfile-mimeinfo-perl libglib2.0-bin librsvg2-bin file lintian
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
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    configure_main -DZOMIR_TESTS=ON -DZOMIR_BENCH=ON
    cmake --build build -j "$jobs"
    (cd build && ctest --output-on-failure -j "$jobs")
    build_sanitized
    # Any report fails its test: UBSan stops at the first one, ASan and LeakSanitizer always do.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ctest --test-dir build-asan --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

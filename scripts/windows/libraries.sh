#!/usr/bin/env bash
# The libraries Zomir for Windows needs beside Qt, cross-built with mingw-w64 from Debian's own
# source packages, once per machine into a cache folder outside the checkout:
#   libxlsxwriter  a DLL (libxlsxwriter.dll), loaded by the program on the first workbook written;
#                  it takes zlib from libz-mingw-w64-dev and its bundled minizip, MD5 and tmpfile
#   googletest     static libraries for the cross-built tests
# The folder is named after the two source versions and a digest of this recipe, and is reused
# while they stay the same. Prints that folder (a CMAKE_PREFIX_PATH of the cross build) last;
# everything else goes to standard error.
#   scripts/windows/libraries.sh
# Needs: g++-mingw-w64-x86-64-posix, libz-mingw-w64-dev, dpkg-dev, cmake, ninja-build, a deb-src
# entry for Debian's main archive.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${ZOMIR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zomir}
jobs=$(nproc 2>/dev/null || echo 2)

source_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}
xlsxwriter_version=$(source_version libxlsxwriter)
googletest_version=$(source_version googletest)
if [ -z "$xlsxwriter_version" ] || [ -z "$googletest_version" ]; then
  echo "No source package of libxlsxwriter or googletest: a deb-src entry is missing" >&2
  exit 1
fi

xlsxwriter_options=(-DBUILD_SHARED_LIBS=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF
                    -DUSE_OPENSSL_MD5=OFF -DUSE_DTOA_LIBRARY=ON)
googletest_options=(-DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF)
digest=$( (cat "$here/mingw-toolchain.cmake" "$0"; printf '%s\n' "${xlsxwriter_options[@]}" "${googletest_options[@]}") |
  sha256sum | cut -c1-12)
prefix="$cache/windows-libraries-${xlsxwriter_version//[^A-Za-z0-9.+-]/_}-${googletest_version//[^A-Za-z0-9.+-]/_}-$digest"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/windows-libraries-work"
rm -rf "$work" "$prefix"
mkdir -p "$work"
(
  cd "$work"
  apt-get source -qq --download-only "libxlsxwriter=$xlsxwriter_version" "googletest=$googletest_version"
  dpkg-source -x libxlsxwriter_*.dsc xlsxwriter
  dpkg-source -x googletest_*.dsc googletest
  for library in xlsxwriter googletest; do
    if [ $library = xlsxwriter ]; then options=("${xlsxwriter_options[@]}"); else options=("${googletest_options[@]}"); fi
    cmake -S $library -B build-$library -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
    cmake --build build-$library -j "$jobs"
    cmake --install build-$library --strip
  done
) >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

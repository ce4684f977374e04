#!/usr/bin/env bash
# Qt for Windows, cross-built from Debian's own source of qtbase with mingw-w64, once per
# machine: the result lies in a cache folder outside the checkout, named after the Qt source
# version and a digest of the recipe (the toolchain file, the patch and the configure options
# below), and is reused while they stay the same. Prints that folder (the CMAKE_PREFIX_PATH of
# the cross build) last; everything else goes to standard error.
#   scripts/windows/qt.sh
# The build takes about an hour of CPU time. An interrupted build resumes where it stopped.
# Debian's host tools of the same Qt version (qt6-base-dev, at /usr) run moc, rcc and uic.
# Needs: g++-mingw-w64-x86-64-posix, dpkg-dev, a deb-src entry for qt6-base.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${ZOMIR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zomir}
jobs=$(nproc 2>/dev/null || echo 2)

# Qt's modules and bundled libraries left out: only Core, Gui, Widgets, Print Support, Test and the windows,
# minimal and offscreen platforms are needed, and no system library of the target is at hand.
# dynamicgl goes with opengl: left on, the Windows platform plugin asks for OpenGL's context.
off=(sql network dbus opengl dynamicgl xml concurrent tabletevent direct2d icu jpeg
     freetype zstd glib pkg_config system_zlib system_pcre2 system_png system_harfbuzz
     system_doubleconversion)
options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)
for feature in "${off[@]}"; do
  options+=("-DFEATURE_$feature=OFF")
done

# The source must be the version of the host tools.
source_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
digest=$( (cat "$here/mingw-toolchain.cmake" "$here/qt-windowsintegration.patch"; printf '%s\n' "${options[@]}") |
  sha256sum | cut -c1-12)
prefix="$cache/qt-windows-${source_version//[^A-Za-z0-9.+-]/_}-$digest"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The work folder is reused while its recipe is the same, so that ninja resumes.
work="$cache/qt-windows-work"
if [ "$(cat "$work/.recipe" 2>/dev/null)" != "$source_version $digest" ] || [ ! -f "$work/build/build.ninja" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  (
    cd "$work"
    apt-get source -qq --download-only "qt6-base=$source_version"
    dpkg-source -x qt6-base_*.dsc qtbase
    patch -d qtbase -p1 <"$here/qt-windowsintegration.patch"
    cmake -S qtbase -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
  ) >&2
  echo "$source_version $digest" >"$work/.recipe"
fi
cmake --build "$work/build" -j "$jobs" >&2
rm -rf "$prefix"
cmake --install "$work/build" --prefix "$prefix" >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

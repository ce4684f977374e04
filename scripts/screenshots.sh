#!/usr/bin/env bash
# Screenshots of Zomir's windows on a virtual display, into screenshots/<window>.png.
#   scripts/screenshots.sh                  every window that the screenshot program knows
#   scripts/screenshots.sh main about ...   only these
# Builds the screenshot program in build/ when needed; needs Xvfb and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZOMIR_BUILD_DIR:-build}
program=$build/bench/bench_Screenshots
if [ ! -x "$program" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j 2 --target bench_Screenshots
fi

display=${ZOMIR_DISPLAY:-:99}
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

windows=("$@")
[ ${#windows[@]} -gt 0 ] || mapfile -t windows < <("$program")
mkdir -p screenshots
for window in "${windows[@]}"; do
  out=$(mktemp)
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" "$window" >"$out" &
  pid=$!
  geometry=
  for _ in $(seq 50); do
    geometry=$(head -n1 "$out")
    [ -n "$geometry" ] && break
    sleep 0.1
  done
  if [ -z "$geometry" ]; then
    echo "$window: the window did not show" >&2
  else
    DISPLAY=$display import -window root -crop "$geometry" +repage "screenshots/$window.png"
    echo "screenshots/$window.png ($geometry)"
  fi
  wait "$pid" || true
  rm -f "$out"
done

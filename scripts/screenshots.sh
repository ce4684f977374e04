#!/usr/bin/env bash
# Screenshots of Zomir's windows on a virtual display, into screenshots/<window>.png.
#   scripts/screenshots.sh                  every window that the screenshot program knows
#   scripts/screenshots.sh main about ...   only these
#   scripts/screenshots.sh --windows [...]  the Windows program under wine (its own platform,
#                                           on the same virtual display), into
#                                           screenshots/windows/<window>.png
#   scripts/screenshots.sh --scale 150 [--windows] [...]
#                                           at 150 % (any percentage): on Linux through Qt's
#                                           scale factor, under wine through Windows' own
#                                           setting (a prefix of its own whose display has
#                                           144 dpi); into screenshots[/windows]-150/
# Builds the screenshot program in build/ (or ZOMIR_BUILD_DIR; build-windows/ for --windows,
# which needs the Windows build's set-up: scripts/zomir.sh windows) when needed; needs Xvfb
# and ImageMagick's import. ZOMIR_DISPLAY names the virtual display; by default a free one is
# taken.
set -euo pipefail
cd "$(dirname "$0")/.."

scale=100
if [ "${1:-}" = --scale ]; then
  scale=$2
  shift 2
fi
suffix=
[ "$scale" = 100 ] || suffix=-$scale

if [ "${1:-}" = --windows ]; then
  shift
  build=${ZOMIR_BUILD_DIR:-build-windows}
  program=$build/bin/bench_Screenshots.exe
  runner=(bash scripts/windows/wine-run.sh)
  platform=(-platform windows)
  shots=screenshots/windows$suffix
  if [ "$scale" != 100 ]; then
    # Windows' display scaling is the screen's dots per inch, 96 at 100 %.
    cache=${ZOMIR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zomir}
    export ZOMIR_WINEPREFIX=$cache/wine-prefix-$scale
    dpi=$((96 * scale / 100))
    if [ "$(cat "$ZOMIR_WINEPREFIX/.zomir-dpi" 2>/dev/null)" != "$dpi" ]; then
      bash scripts/windows/wine-run.sh --end-session || true
      for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        bash scripts/windows/wine-run.sh reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
      done
      WINEPREFIX=$ZOMIR_WINEPREFIX wineserver -w
      echo "$dpi" >"$ZOMIR_WINEPREFIX/.zomir-dpi"
    fi
  fi
  if [ ! -f "$program" ]; then
    ZOMIR_WINDOWS_PREFIX="$(bash scripts/windows/qt.sh);$(bash scripts/windows/libraries.sh)" \
      cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-toolchain.cmake" \
      -DQT_HOST_PATH=/usr -DCMAKE_BUILD_TYPE=Release -DZOMIR_BENCH=ON >/dev/null
    cmake --build "$build" -j 2 --target bench_Screenshots
  fi
else
  build=${ZOMIR_BUILD_DIR:-build}
  program=$build/bench/bench_Screenshots
  runner=()
  platform=(-platform xcb)
  shots=screenshots$suffix
  [ "$scale" = 100 ] || export QT_SCALE_FACTOR=$(awk -v s="$scale" 'BEGIN { print s / 100 }')
  if [ ! -x "$program" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOMIR_BENCH=ON >/dev/null
    cmake --build "$build" -j 2 --target bench_Screenshots
  fi
fi

# The virtual display: ZOMIR_DISPLAY (":99") when set, else the first free one, which Xvfb picks
# itself and reports through -displayfd once it accepts clients.
xvfb_options=(-screen 0 "$((1024 * scale / 100))x$((768 * scale / 100))x24" -nolisten tcp)
number_file=$(mktemp)
if [ -n "${ZOMIR_DISPLAY:-}" ]; then
  display=$ZOMIR_DISPLAY
  Xvfb "$display" "${xvfb_options[@]}" >/dev/null 2>&1 &
else
  Xvfb -displayfd 3 "${xvfb_options[@]}" 3>"$number_file" >/dev/null 2>&1 &
fi
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 100); do
  if [ -z "${ZOMIR_DISPLAY:-}" ]; then
    [ -s "$number_file" ] && display=":$(head -n1 "$number_file")" && break
  else
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  fi
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "${display:-}" ] || { echo "Xvfb gave no display" >&2; exit 1; }

windows=("$@")
# Wine's desktop takes the display of its session's first program: a session of its own.
[ ${#runner[@]} -eq 0 ] || "${runner[@]}" --end-session || true
[ ${#windows[@]} -gt 0 ] || mapfile -t windows < <(DISPLAY=$display "${runner[@]}" "$program" | tr -d '\r')
mkdir -p "$shots"
for window in "${windows[@]}"; do
  out=$(mktemp)
  DISPLAY=$display "${runner[@]}" "$program" "$window" "${platform[@]}" >"$out" &
  pid=$!
  geometry=
  for _ in $(seq 300); do
    geometry=$(head -n1 "$out" | tr -d '\r')
    [ -n "$geometry" ] && break
    sleep 0.1
  done
  if [ -z "$geometry" ]; then
    echo "$window: the window did not show" >&2
  else
    DISPLAY=$display import -window root -crop "$geometry" +repage "$shots/$window.png"
    echo "$shots/$window.png ($geometry)"
  fi
  wait "$pid" || true
  rm -f "$out"
done
[ ${#runner[@]} -eq 0 ] || "${runner[@]}" --end-session || true

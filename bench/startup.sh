#!/usr/bin/env bash
# Start-up time of Zomir against a minimal Qt program, both quitting at the first idle of
# their event loop, run alternately N times on the offscreen platform.
#   bench/startup.sh [N] [build-dir]      (defaults: 20 runs, build/)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-20}
build=${2:-build}
probe=$build/bench/bench_StartupProbe
minimal=$build/bench/bench_MinimalWindow
if [ ! -x "$probe" ] || [ ! -x "$minimal" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOMIR_BENCH=ON >/dev/null
  cmake --build "$build" -j 2 --target bench_StartupProbe bench_MinimalWindow
fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

# One run of a program, in nanoseconds.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$1" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $((end - start))
}

# A warm-up run of each, so that both start from the same file cache.
elapsed "$minimal" >/dev/null
elapsed "$probe" >/dev/null

total_minimal=0
total_probe=0
for _ in $(seq "$runs"); do
  total_minimal=$((total_minimal + $(elapsed "$minimal")))
  total_probe=$((total_probe + $(elapsed "$probe")))
done

awk -v n="$runs" -v m="$total_minimal" -v p="$total_probe" 'BEGIN {
  printf "runs:                 %d each, alternating\n", n
  printf "minimal Qt window:    %.1f ms mean\n", m / n / 1e6
  printf "zomir to first idle:  %.1f ms mean\n", p / n / 1e6
  printf "ratio:                %.2f\n", p / m
}'

#!/usr/bin/env bash
# Time of `zomir --pdf` for a realistic 1001-point project (laid out, and written as PDF by the
# core's own writer), as whole processes pinned to one core, against two programs of our own
# that draw the same sheets' primitives onto Qt's QPdfWriter with no layout work: one QPainter::drawText for each text, and each distinct text shaped once
# and drawn from its glyph runs (bench/app/NoteSheets.cpp). Run alternately N times each, on
# the offscreen platform; then the print preview of the same project, once.
#   bench/note-pdf.sh [N] [build-dir] [other-zomir]   (defaults: 5 runs, build/; a third
#                                                     argument times another zomir beside it)
# CORE=n picks the core (default 0): one nothing else runs on.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
build=${2:-build}
other=${3:-}
sheets=$build/bench/bench_NoteSheets
zomir=$build/zomir
if [ ! -x "$sheets" ] || [ ! -x "$zomir" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOMIR_BENCH=ON >/dev/null
  cmake --build "$build" -j 2 --target bench_NoteSheets zomir
fi
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work

"$sheets" project "$work/project.zomir" 1001
"$sheets" dump "$work/project.zomir" "$work/sheets.txt"

core=${CORE:-0}

# One run, in nanoseconds, on that core.
elapsed() {
  local start end
  start=$(date +%s%N)
  taskset -c "$core" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $((end - start))
}

names=(zomir drawtext glyphruns)
commands=("$zomir --pdf $work/zomir.pdf $work/project.zomir"
          "$sheets drawtext $work/sheets.txt $work/drawtext.pdf"
          "$sheets glyphruns $work/sheets.txt $work/glyphruns.pdf")
if [ -n "$other" ]; then
  names+=(other)
  commands+=("$other --pdf $work/other.pdf $work/project.zomir")
fi
declare -A total best
for i in "${!names[@]}"; do
  # shellcheck disable=SC2086
  elapsed ${commands[$i]} >/dev/null  # a warm-up run: every program starts from the same file cache
  total[$i]=0
  best[$i]=0
done
for _ in $(seq "$runs"); do
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086
    t=$(elapsed ${commands[$i]})
    total[$i]=$((total[$i] + t))
    if [ "${best[$i]}" -eq 0 ] || [ "$t" -lt "${best[$i]}" ]; then best[$i]=$t; fi
  done
done

echo "1001 points, $(pdfinfo "$work/zomir.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}') sheets; $runs runs each, alternating, on core $core"
for i in "${!names[@]}"; do
  awk -v name="${names[$i]}" -v t="${total[$i]}" -v b="${best[$i]}" -v n="$runs" -v g="${total[2]}" \
    'BEGIN { printf "  %-10s %6.0f ms mean, %6.0f ms best, %.2fx glyphruns\n", name, t / n / 1e6, b / 1e6, t / g }'
done
echo "print preview:"
taskset -c "$core" "$sheets" preview "$work/project.zomir" 2>/dev/null | sed 's/^/  /'

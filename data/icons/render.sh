#!/usr/bin/env bash
# Renders the hicolor PNGs and the two window icons (resources/zomir-16.png, zomir-32.png)
# from the drawings in src/. The scalable icons are src/zomir.svg (installed as
# org.example.zomir.svg) and src/application-x-zomir-report.svg themselves.
#   data/icons/render.sh           writes the PNGs (commit them: the build renders nothing)
#   data/icons/render.sh --check   renders into a scratch folder and fails if a committed PNG
#                                  differs from its drawing or is missing
# 16 and 24 px have drawings of their own, laid on the pixel grid; the larger sizes scale the
# full drawing. Needs rsvg-convert (librsvg2-bin) and, for --check, ImageMagick's compare.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

check=false
[ "${1:-}" = --check ] && check=true

sizes=(16 24 32 48 64 128 256)

# Prints "drawing size target" rows: every PNG this folder and resources/ hold.
targets() {
  local row drawing name context s file
  # drawing:icon name:context
  for row in zomir:org.example.zomir:apps \
             application-x-zomir-report:application-x-zomir-report:mimetypes; do
    IFS=: read -r drawing name context <<<"$row"
    for s in "${sizes[@]}"; do
      file="$here/src/$drawing.svg"
      [ -f "$here/src/$drawing-$s.svg" ] && file="$here/src/$drawing-$s.svg"
      echo "$file $s $here/hicolor/${s}x${s}/$context/$name.png"
    done
  done
  echo "$here/src/zomir-16.svg 16 $root/resources/zomir-16.png"
  echo "$here/src/zomir.svg 32 $root/resources/zomir-32.png"
}

if ! $check; then
  while read -r drawing size target; do
    mkdir -p "$(dirname "$target")"
    rsvg-convert -w "$size" -h "$size" "$drawing" -o "$target"
  done < <(targets)
  exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
while read -r drawing size target; do
  if [ ! -f "$target" ]; then
    echo "missing: $target" >&2
    status=1
    continue
  fi
  rsvg-convert -w "$size" -h "$size" "$drawing" -o "$scratch/fresh.png"
  # Pixels that differ by more than a rounding step between renderer versions.
  differing=$(compare -metric AE -fuzz 3% "$scratch/fresh.png" "$target" null: 2>&1 || true)
  if [ "$differing" != 0 ]; then
    echo "stale: $target differs from $drawing at $size px ($differing pixels)" >&2
    status=1
  fi
done < <(targets)
exit $status

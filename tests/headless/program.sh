#!/usr/bin/env bash
# The headless program as a script drives it: a frame written on request,
# then the exit command ends it with status 0.
set -euo pipefail
program=$1
work=$2
mkdir -p "$work"
rm -f "$work/frame.ppm"
said=$(printf 'frame %s\nmenu\ngoff\nframe %s/after.ppm\n' "$work/frame.ppm" "$work" | "$program")
grep -qx "frame $work/frame.ppm" <<<"$said" || { echo "no frame said in: $said" >&2; exit 1; }
grep -q '^menu at .* goff=終了$' <<<"$said" || { echo "no menu said in: $said" >&2; exit 1; }
[ ! -e "$work/after.ppm" ] || { echo "it went on after the exit command" >&2; exit 1; }
size=$(stat -c %s "$work/frame.ppm")
[ "$size" -eq $((15 + 256 * 192 * 3)) ] || { echo "a frame of $size bytes" >&2; exit 1; }
[ "$(head -c 15 "$work/frame.ppm")" = "$(printf 'P6\n256 192\n255\n')" ] || { echo "not a 256x192 PPM" >&2; exit 1; }

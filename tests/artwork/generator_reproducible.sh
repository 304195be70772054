#!/bin/sh
# Runs the artwork generator into a scratch tree and compares what it makes
# with the committed pictures, icons and preview, byte for byte: a source
# edited without regenerating, or a generator that is not deterministic,
# shows up here. Skipped (77) where Debian's python3 lacks numpy or PIL.
# Usage: generator_reproducible.sh SOURCE_DIR
set -eu
root=$1
python=/usr/bin/python3

if ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
    echo "$python lacks numpy or PIL (script/packages/test-artwork.list): skipped"
    exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$python" "$root/assets/artwork/generate.py" --out "$scratch" >"$scratch/generate.log" ||
    { cat "$scratch/generate.log"; exit 1; }

status=0
for part in assets/pictures assets/icons assets/preview.png; do
    diff -r "$root/$part" "$scratch/$part" || status=1
done
[ $status -eq 0 ] || echo "the committed files differ from what the sources make: run script/artwork"
exit $status

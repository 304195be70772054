#!/usr/bin/env bash
# Makes the setup twice more, a second apart, from a copy of the exe with
# another time stamp and in another folder: both must be the bytes of the
# setup the build made.
# Usage: reproducible.sh SETUP.exe PROGRAM.exe WORK_DIR MAKENSIS... SCRIPT
set -euo pipefail
setup=$1 program=$2 work=$3
shift 3
script=${*: -1}
makensis=("${@:1:$#-1}")
rm -rf "$work" && mkdir -p "$work"

cp "$program" "$work/mirutena.exe"
touch -d '2001-02-03 04:05:06' "$work/mirutena.exe"
"${makensis[@]}" "-DEXE=$work/mirutena.exe" "-DOUTFILE=$work/first.exe" "$script"
sleep 1
touch "$work/mirutena.exe"
"${makensis[@]}" "-DEXE=$work/mirutena.exe" "-DOUTFILE=$work/second.exe" "$script"
for made in first second; do
    if ! cmp "$setup" "$work/$made.exe"; then
        echo "the $made setup made again differs from $setup"
        exit 1
    fi
done
echo "the setup made twice more: the same $(stat -c %s "$setup") bytes"

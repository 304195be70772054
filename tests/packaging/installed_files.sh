#!/usr/bin/env bash
# The install holds exactly the expected files: the program is executable and
# every icon has the size its folder names.
# Usage: installed_files.sh PREFIX EXPECTED_LIST
set -euo pipefail
prefix=$1 expected=$2
status=0

if ! diff -u "$expected" <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); then
    echo "the installed files differ from $expected (- expected, + installed)"
    status=1
fi
[ -x "$prefix/bin/mirutena" ] || { echo "bin/mirutena is not executable"; status=1; }

for icon in "$prefix"/share/icons/hicolor/*/apps/*.png; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    # Width and height from the PNG header, after the 8-byte signature and IHDR's length and type.
    size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }')
    if [ "$(head -c8 "$icon" | od -An -tx1 | tr -d ' ')" != 89504e470d0a1a0a ]; then
        echo "$icon is not a PNG file"; status=1
    elif [ "$size" != "$folder" ]; then
        echo "$icon is $size, not $folder"; status=1
    fi
done
exit $status

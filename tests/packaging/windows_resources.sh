#!/usr/bin/env bash
# Compiles the Windows resources of mirutena.exe with MinGW's windres, as a
# Windows build would, and reads the .res file back.
# Usage: windows_resources.sh SOURCE_DIR WINDOW_ICON WORK_DIR
set -euo pipefail
source_dir=$1 icon=$2 work=$3
rm -rf "$work" && mkdir -p "$work"

cmake -DICON="$icon" -DOUTPUT="$work/app_icon.rc" -P "$source_dir/packaging/windows/icon_resources.cmake"
# No MinGW compiler here: the host's C preprocessor serves windres.
x86_64-w64-mingw32-windres --preprocessor=cpp --preprocessor-arg=-xc \
    -I "$work" -I "$source_dir/packaging/windows" -O res "$source_dir/packaging/windows/mirutena.rc" "$work/mirutena.res"
/usr/bin/python3 "$source_dir/tests/packaging/check_res.py" "$work/mirutena.res" "$icon"

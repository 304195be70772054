#!/usr/bin/env bash
# The exe is one small file that runs on a bare Windows: at most 1.5 MB, and
# it imports only DLLs that come with Windows (no libstdc++, libgcc or
# winpthread beside it).
# Usage: self_contained.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 exe=$2
limit=$((1536 * 1024))

# DLLs every Windows 10 has in System32.
system_dlls=' kernel32.dll user32.dll gdi32.dll msimg32.dll msvcrt.dll advapi32.dll shell32.dll
 ole32.dll oleaut32.dll oleacc.dll comctl32.dll comdlg32.dll uxtheme.dll dwmapi.dll shcore.dll imm32.dll
 version.dll winmm.dll ntdll.dll ws2_32.dll bcrypt.dll usp10.dll '

faults=0
size=$(stat -c %s "$exe")
if [ "$size" -gt "$limit" ]; then
    echo "$exe is $size bytes, more than $limit"
    faults=$((faults + 1))
fi

mapfile -t dlls < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
if [ ${#dlls[@]} -eq 0 ]; then
    echo "no imports found in $exe"
    faults=$((faults + 1))
fi
for dll in "${dlls[@]}"; do
    case "$system_dlls" in
    *" $dll "*) ;;
    *) echo "imports $dll, which is not a system DLL"; faults=$((faults + 1)) ;;
    esac
done
echo "$size bytes; imports ${dlls[*]}; $faults faults"
[ "$faults" -eq 0 ]

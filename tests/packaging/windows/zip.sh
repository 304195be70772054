#!/usr/bin/env bash
# Packs the Windows build as script/package windows does and checks the zip:
# one folder holding the exe as built, the licence, the credits and a read-me.
# Usage: zip.sh BUILD_DIR VERSION WORK_DIR
set -euo pipefail
build=$1 version=$2 work=$3
rm -rf "$work" && mkdir -p "$work"

cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log"
name=mirutena-$version-win64
/usr/bin/python3 - "$work/$name.zip" "$name" "$build/bin/mirutena.exe" <<'PY'
import sys, zipfile
path, folder, exe = sys.argv[1:]
faults = []
with zipfile.ZipFile(path) as z:
    names = sorted(n for n in z.namelist() if not n.endswith('/'))
    wanted = sorted(f'{folder}/{n}' for n in ('LICENSE', 'NOTICE', 'README.txt', 'mirutena.exe'))
    if names != wanted:
        faults.append(f'zip holds {names}, not {wanted}')
    else:
        if z.read(f'{folder}/mirutena.exe') != open(exe, 'rb').read():
            faults.append('the exe in the zip is not the one built')
        readme = z.read(f'{folder}/README.txt').decode('utf-8')
        if '\r\n' not in readme or '\n' in readme.replace('\r\n', ''):
            faults.append('README.txt does not have Windows line ends throughout')
        if 'mirutena.exe' not in readme or folder.split('-')[1] not in readme:
            faults.append('README.txt names neither the program nor its version')
        if 'GNU GENERAL PUBLIC LICENSE' not in z.read(f'{folder}/LICENSE').decode('utf-8'):
            faults.append('LICENSE is not the licence text')
for fault in faults:
    print(fault)
print(f'{path}: {len(faults)} faults')
sys.exit(1 if faults else 0)
PY

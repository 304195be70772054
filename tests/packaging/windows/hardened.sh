#!/usr/bin/env bash
# The exe is hardened: every translation unit compiled with the stack
# protector and fortification, the stack protector's runtime linked in
# statically, the PE header marked for ASLR (64-bit, high entropy) and DEP,
# and the header's OS and subsystem versions those of Windows 10, the
# oldest Windows whose functions the exe imports.
# Usage: hardened.sh OBJDUMP PROGRAM.exe COMPILE_COMMANDS.json
set -euo pipefail
objdump=$1 exe=$2 commands=$3
status=0
fail() { echo "$*"; status=1; }

/usr/bin/python3 - "$commands" <<'PY' || status=1
import json, shlex, sys
wanted = ['-fstack-protector-strong', '-D_FORTIFY_SOURCE=2']
commands = json.load(open(sys.argv[1]))
bad = 0
for entry in commands:
    args = entry.get('arguments') or shlex.split(entry['command'])
    missing = [flag for flag in wanted if flag not in args]
    if not any(a.startswith('-O') and a != '-O0' for a in args):
        missing.append('-O (fortification needs optimisation)')
    if missing:
        bad += 1
        print(f"{entry['file']}: no {', '.join(missing)}")
print(f'{len(commands)} compile commands, {bad} without the hardening flags')
sys.exit(1 if bad or not commands else 0)
PY

header=$("$objdump" -p "$exe")
field() { awk -v name="$1" '$1 == name { print $2; exit }' <<<"$header"; }
for name in MajorOSystemVersion MajorSubsystemVersion; do
    [ "$(field "$name")" = 10 ] || fail "$name is $(field "$name"), not 10"
done
for name in MinorOSystemVersion MinorSubsystemVersion; do
    [ "$(field "$name")" = 0 ] || fail "$name is $(field "$name"), not 0"
done
# objdump names each flag of DllCharacteristics on a line of its own.
flags=$(sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p' <<<"$header")
for flag in DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA; do
    grep -qw "$flag" <<<"$flags" || fail "DllCharacteristics lacks $flag"
done
# The exe is stripped, so the stack protector shows by its runtime: libssp is
# linked only when some function checks its canary, and brings its message.
grep -aq '\*\*\* stack smashing detected \*\*\*' "$exe" ||
    fail "no stack protector runtime (libssp) linked into $exe"

echo "$(field MajorOSystemVersion).$(field MinorOSystemVersion) $(tr -s '\t\n' ' ' <<<"$flags")"
exit $status

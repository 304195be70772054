#!/usr/bin/env bash
# The release build is hardened: every translation unit is compiled with the
# hardening flags, every object is marked for control-flow protection, and the
# linked program is a position-independent executable with full RELRO,
# immediate binding, a non-executable stack and stack protector checks.
# Usage: hardening.sh RELEASE_TREE
set -euo pipefail
tree=$1
binary=$tree/bin/mirutena
status=0
fail() { echo "$*"; status=1; }

# Each command of the project's own sources (generated ones included) has
# every flag; their objects are listed for the checks below.
objects_list=$(mktemp)
trap 'rm -f "$objects_list"' EXIT
/usr/bin/python3 - "$tree/compile_commands.json" "$objects_list" <<'PY' || status=1
import json, os, shlex, sys
wanted = ['-fstack-protector-strong', '-D_FORTIFY_SOURCE=2', '-fcf-protection']
commands = json.load(open(sys.argv[1]))
bad = 0
for entry in commands:
    args = entry.get('arguments') or shlex.split(entry['command'])
    missing = [flag for flag in wanted if flag not in args]
    if not any(a.startswith('-O') and a not in ('-O0',) for a in args):
        missing.append('-O (fortification needs optimisation)')
    if missing:
        bad += 1
        print(f"{entry['file']}: no {', '.join(missing)}")
with open(sys.argv[2], 'w') as objects:
    for entry in commands:
        args = entry.get('arguments') or shlex.split(entry['command'])
        objects.write(os.path.join(entry['directory'], args[args.index('-o') + 1]) + '\0')
print(f'{len(commands)} compile commands, {bad} without the hardening flags')
sys.exit(1 if bad or not commands else 0)
PY

header=$(readelf -hW "$binary")
grep -Eq '^ *Type: +DYN' <<<"$header" || fail "not a position-independent executable: $(grep Type: <<<"$header")"
dynamic=$(readelf -dW "$binary")
grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "no immediate binding (BIND_NOW)"
grep -Eq '\(FLAGS_1\).*PIE' <<<"$dynamic" || fail "FLAGS_1 lacks PIE"
segments=$(readelf -lW "$binary")
grep -q GNU_RELRO <<<"$segments" || fail "no GNU_RELRO segment"
stack=$(grep GNU_STACK <<<"$segments" || true)
[ -n "$stack" ] || fail "no GNU_STACK segment, so the stack may be executable"
[[ $stack =~ RWE ]] && fail "executable stack: $stack"
# Debian's C start-up files carry no CET marks, so the linked program has none;
# each of our objects must (-fcf-protection).
objects=0
while IFS= read -r -d '' object; do
    objects=$((objects + 1))
    grep -q 'x86 feature: IBT, SHSTK' <<<"$(readelf -nW "$object")" || fail "$object is not built for IBT and shadow stacks"
done <"$objects_list"
[ "$objects" -gt 0 ] || fail "no object files in $tree"
symbols=$(readelf --dyn-syms -W "$binary" | awk '$7 == "UND" { print $8 }')
grep -q '^__stack_chk_fail' <<<"$symbols" || fail "no stack protector checks (__stack_chk_fail)"
fortified=$( (grep -E '^__[a-z0-9_]+_chk(@|$)' <<<"$symbols" || true) | sed 's/@.*//' | sort -u | tr '\n' ' ')
# Fortification itself is proven by the flags above: the compiler replaces a
# call only where it knows the buffer's size, so a program may have none.
echo "fortified calls: ${fortified:-none with a known buffer size}"
exit $status

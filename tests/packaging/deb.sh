#!/usr/bin/env bash
# Packs the release tree with CPack as script/package does and examines the
# Debian package: its control fields, its files and lintian's verdict.
# Usage: deb.sh RELEASE_TREE VERSION EXPECTED_FILES WORK_DIR
set -euo pipefail
tree=$1 version=$2 expected=$3 work=$4
status=0
fail() { echo "$*"; status=1; }

rm -rf "$work" && mkdir -p "$work"
cpack -G DEB --config "$tree/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work"/mirutena_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "mirutena_${version}-1_$arch.deb" ] || fail "package file named $(basename "$deb")"

dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
while IFS='|' read -r name wanted; do
    [ "$(field "$name")" = "$wanted" ] || fail "$name is '$(field "$name")', not '$wanted'"
done <<TABLE
Package|mirutena
Version|$version-1
Architecture|$arch
Section|utils
Priority|optional
Homepage|https://mirutena.example/
TABLE
[[ $(field Maintainer) =~ ^[^@]+\ \<[^@]+@[a-z0-9.-]+\.example\>$ ]] || fail "Maintainer '$(field Maintainer)'"
depends=$(field Depends)
# From dpkg-shlibdeps: the C library and the Qt libraries the program links.
for needed in 'fonts-ipafont-gothic | fonts-noto-cjk' libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks '$needed': $depends"
done
[ -n "$(field Description | sed -n 2p)" ] || fail "no long description"

contents=$(dpkg-deb --contents "$deb")
echo "$contents"
if ! diff -u "$expected" <(awk '$1 !~ /^d/ { print $6 }' <<<"$contents" | LC_ALL=C sort); then
    fail "the package's files differ from $expected (- expected, + packed)"
fi
awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }' <<<"$contents" || status=1

# Only tags explained in packaging/README.md are let through.
lintian --fail-on error,warning --display-info "$deb" || fail "lintian fails the package"
exit $status

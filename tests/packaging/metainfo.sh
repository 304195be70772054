#!/usr/bin/env bash
# The installed AppStream metainfo is valid offline and describes the
# installed desktop entry and program.
# Usage: metainfo.sh PREFIX VERSION
set -euo pipefail
prefix=$1 version=$2
status=0
fail() { echo "$*"; status=1; }

files=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || { echo "expected one metainfo file, found: ${files[*]}"; exit 1; }
metainfo=${files[0]}
id=$(basename "$metainfo" .metainfo.xml)

# Our reverse-DNS name ends in the reserved .example domain, whose TLD the
# validator does not know; every other issue fails.
appstreamcli validate --no-net --strict --override=cid-maybe-not-rdns=pedantic "$metainfo" ||
    fail "appstreamcli rejects $metainfo"

# The texts of the elements at a path, one a line; or one attribute of each.
text() { attribute "$1" ""; }
attribute() {
    /usr/bin/python3 - "$metainfo" "$1" "$2" <<'PY'
import sys
import xml.etree.ElementTree as ET
path, name = sys.argv[2], sys.argv[3]
for element in ET.parse(sys.argv[1]).getroot().findall(path):
    print(element.get(name, '') if name else (element.text or '').strip())
PY
}

[ "$(text id)" = "$id" ] || fail "component id '$(text id)' differs from the file name '$id'"
launchable=$(text "launchable[@type='desktop-id']")
[ "$launchable" = "$id.desktop" ] || fail "launchable '$launchable', not '$id.desktop'"
[ -f "$prefix/share/applications/$launchable" ] || fail "launchable '$launchable' is not installed"
binary=$(text provides/binary)
[ -x "$prefix/bin/$binary" ] || fail "provided binary '$binary' is not installed in bin/"
[ "$(text metadata_license)" = CC0-1.0 ] || fail "metadata licence '$(text metadata_license)'"
release=$(attribute releases/release version | head -n1)
[ "$release" = "$version" ] || fail "newest release '$release', not the project's version '$version'"
for url in $(text "url") $(text "screenshots/screenshot/image"); do
    [[ $url =~ ^https://[a-z0-9.-]+\.example/ ]] || fail "'$url' is not on a reserved .example domain"
done
exit $status

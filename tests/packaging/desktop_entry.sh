#!/usr/bin/env bash
# The installed desktop entry is valid, carries the gadget's name, comment and
# categories, and names the installed program, icon and window class.
# Usage: desktop_entry.sh PREFIX
set -euo pipefail
prefix=$1
status=0
fail() { echo "$*"; status=1; }

entries=("$prefix"/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || { echo "expected one desktop entry, found: ${entries[*]}"; exit 1; }
entry=${entries[0]}
id=$(basename "$entry" .desktop)

desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"

# The value of a key in the [Desktop Entry] group.
value() { sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$entry"; }

# The whole group, key by key: a key added, dropped or changed (Terminal=true,
# another window class) fails. The icon is the entry's own name.
wanted=$(sort <<TABLE
Type=Application
Name=ミルテナ
Comment=アクセサリー時計
Keywords=clock;time;date;weather;時計;
Exec=mirutena
Icon=$id
Terminal=false
Categories=Utility;Clock;
StartupWMClass=mirutena
TABLE
)
found=$(sed -n '/^\[Desktop Entry\]/,/^\[/{/^[A-Za-z]/p}' "$entry" | sort)
[ "$found" = "$wanted" ] || fail "the desktop entry's keys differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$found"))"
[ "$(grep -c '^\[' "$entry")" = 1 ] || fail "the entry has groups beside [Desktop Entry]"

[ -x "$prefix/bin/$(value Exec)" ] || fail "Exec names '$(value Exec)', which is not installed in bin/"
for size in 32 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$(value Icon).png" ] ||
        fail "no ${size}x$size icon named '$(value Icon)'"
done
[[ $id =~ ^[a-z][a-z0-9]*(\.[A-Za-z][A-Za-z0-9]*){2,}$ ]] || fail "'$id' is not a reverse-DNS name"
exit $status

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

while IFS='|' read -r key wanted; do
    [ "$(value "$key")" = "$wanted" ] || fail "$key is '$(value "$key")', not '$wanted'"
done <<'TABLE'
Type|Application
Name|ミルテナ
Comment|アクセサリー時計
Categories|Utility;Clock;
Exec|mirutena
StartupWMClass|mirutena
TABLE

[ "$(value Icon)" = "$id" ] || fail "Icon is '$(value Icon)', not the entry's own name '$id'"
[ -x "$prefix/bin/$(value Exec)" ] || fail "Exec names '$(value Exec)', which is not installed in bin/"
for size in 32 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$(value Icon).png" ] ||
        fail "no ${size}x$size icon named '$(value Icon)'"
done
[[ $id =~ ^[a-z][a-z0-9]*(\.[A-Za-z][A-Za-z0-9]*){2,}$ ]] || fail "'$id' is not a reverse-DNS name"
exit $status

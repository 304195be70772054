#!/usr/bin/env bash
# Runs a Windows program under wine in the given prefix, making the prefix
# the first time. Tests run side by side share one prefix: the first caller
# makes it under a lock while the others wait.
# Usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENT...]
set -euo pipefail
prefix=$(realpath -m "$1")
shift

export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# Wine takes its time zone from TZ. Nine hours east of UTC, as a Japanese
# user's machine is, so that a program reading UTC for local time shows it.
export TZ=Asia/Tokyo
# No Mono or Gecko installer: nothing here needs .NET or a web view.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

mkdir -p "$(dirname "$prefix")"
{
    flock 9
    if [ ! -e "$prefix/.made" ]; then
        rm -rf "$prefix"
        if ! { wineboot -i && wineserver -w; } >"$prefix.log" 2>&1; then
            cat "$prefix.log" >&2
            exit 1
        fi
        touch "$prefix/.made"
    fi
} 9>"$prefix.lock"

exec wine "$@"

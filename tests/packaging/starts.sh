#!/usr/bin/env bash
# The installed program starts from its prefix as the desktop entry runs it,
# shows its window on a real X server, and that window's class is the one the
# desktop entry names, so that desktops match the two.
# Usage: starts.sh PREFIX
set -euo pipefail
prefix=$1
entry=$(ls "$prefix"/share/applications/*.desktop)
key() { sed -n "s/^$1=//p" "$entry" | head -n1; }
title=$(key Name) exec=$(key Exec) wm_class=$(key StartupWMClass)

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Our own X server on a free display number, which it reports when ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 800x600x24 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
read -r -t 20 display <"$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$display
# With many servers starting at once, one may name its display a moment
# before it takes connections.
for _ in $(seq 200); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

# Started by the name in Exec, found on PATH, in a UTF-8 locale as in a desktop
# session, with nothing of the build around.
env -i HOME="$work" LANG=C.UTF-8 PATH="$prefix/bin:/usr/bin:/bin" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    "$exec" >"$work/app.log" 2>&1 &
app=$!
pids+=($app)

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) || true
if [ -z "$window" ]; then
    echo "no visible window named '$title' within 20 s"
    cat "$work/app.log"
    exit 1
fi
status=0
kill -0 "$app" 2>/dev/null || { echo "the program ended after showing its window"; status=1; }

owner=$(xprop -id "$window" _NET_WM_PID | sed -n 's/.* = //p')
[ "$owner" = "$app" ] || { echo "window $window belongs to pid '$owner', not the started $app"; status=1; }

# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\(.*\)", "\(.*\)"$/\2/p')
[ "$class" = "$wm_class" ] ||
    { echo "window class '$class' does not match StartupWMClass '$wm_class'"; xprop -id "$window" WM_CLASS; status=1; }
exit $status

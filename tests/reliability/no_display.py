#!/usr/bin/env python3
"""With no display to be had, the gadget says in one line what is missing
and ends with status 1, before Qt could abort with its own advice; on a
platform that needs no display (offscreen) it starts as ever.

Usage: no_display.py PROGRAM"""

import os
import socket
import subprocess
import sys
import tempfile

from gadget_session import fail


def free_x_display():
    """A display name that no X server serves."""
    number = next(n for n in range(900, 1000)
                  if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                  and not os.path.exists(f"/tmp/.X{n}-lock"))
    return f":{number}"


def cases():
    dead = free_x_display()
    # The environment beyond PATH and a runtime folder (None: unset), and what
    # the line names.
    return [
        ({}, ["DISPLAY", "WAYLAND_DISPLAY"]),
        ({"DISPLAY": dead}, [f'"{dead}"']),
        ({"WAYLAND_DISPLAY": "no-compositor"}, ['"no-compositor"', "DISPLAY"]),
        ({"DISPLAY": dead, "WAYLAND_DISPLAY": "no-compositor"}, [f'"{dead}"', '"no-compositor"']),
        ({"QT_QPA_PLATFORM": "xcb"}, ["DISPLAY"]),
        ({"QT_QPA_PLATFORM": "wayland"}, ['"wayland-0"']),
        ({"QT_QPA_PLATFORM": "wayland", "DISPLAY": dead}, ['"wayland-0"']),
        # The client library complains of this itself, on a line of its own.
        ({"QT_QPA_PLATFORM": "wayland", "XDG_RUNTIME_DIR": None}, ['"wayland-0"']),
    ]


def stale_socket(path):
    """A socket file that a compositor left behind: no one listens on it."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as left:
        left.bind(path)


def main(program):
    problems = []
    with tempfile.TemporaryDirectory(prefix="mirutena-no-display.") as runtime:
        os.chmod(runtime, 0o700)
        stale = os.path.join(runtime, "wayland-stale")
        stale_socket(stale)
        # By its name in the runtime folder, and by its path.
        left_behind = [({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": name}, [f'"{name}"'])
                       for name in ("wayland-stale", stale)]
        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": runtime,
                "HOME": runtime, "LANG": "C.UTF-8"}
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                base[name] = os.environ[name]

        for extra, named in cases() + left_behind:
            env = {k: v for k, v in dict(base, **extra).items() if v is not None}
            result = subprocess.run([program], env=env, capture_output=True, text=True,
                                    timeout=20)
            lines = [line for line in result.stderr.splitlines() if line.strip()]
            print(f"{extra}: status {result.returncode}, said {lines}")
            if result.returncode != 1:
                problems.append(f"{extra}: status {result.returncode}, not 1")
            if len(lines) != 1:
                problems.append(f"{extra}: {len(lines)} lines on stderr, not one")
            elif not all(part in lines[0] for part in named):
                problems.append(f"{extra}: the line names not all of {named}: {lines[0]}")
            else:
                told = lines[0].removeprefix("mirutena: no display: ").split(", and ")
                if len(set(told)) != len(told):
                    problems.append(f"{extra}: a problem told twice: {lines[0]}")

        # No display needed: it runs until it is stopped, and says nothing of one.
        gadget = subprocess.Popen([program], env=dict(base, QT_QPA_PLATFORM="offscreen"),
                                  stderr=subprocess.PIPE, text=True)
        try:
            gadget.wait(3)
            problems.append(f"offscreen: ended with status {gadget.returncode}")
        except subprocess.TimeoutExpired:
            gadget.terminate()
            gadget.wait(5)
        said = gadget.stderr.read()
        if "display" in said:
            problems.append(f"offscreen: said {said!r}")
    if problems:
        fail("\n".join(problems))


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""In the sanitizer build, a leak is reported however the gadget ends: by
終了, which ends the process at once, as much as by the window manager's
close, which returns from main. The leak is one injected at start by a
preloaded library; without it the same ending is clean, with status 0.

Usage: leak_after_ending.py PROGRAM LEAKING_LIBRARY"""

import subprocess
import sys

from gadget_session import XSession, Gadget, choose_from_menu, fail, wait_for_window, xdotool

REPORT = "ERROR: LeakSanitizer: detected memory leaks"
# The function of the preloaded library that leaks, as the report names it.
LEAKER = "leakAtStart"


def by_exit_command(env, window):
    choose_from_menu(env, window, 2)  # 終了


def by_window_manager(env, window):
    xdotool(env, "windowactivate", "--sync", str(window))
    xdotool(env, "key", "alt+F4")


# How it ends, whether the leak is injected.
CASES = [
    ("終了", by_exit_command, True),
    ("終了", by_exit_command, False),
    ("the window manager's close", by_window_manager, True),
]


def run(program, library, end, leaking):
    """The gadget's status and what it wrote to stderr, ended by end."""
    with XSession(window_manager=True) as session:
        gadget = Gadget(session, program, {"LD_PRELOAD": library} if leaking else {})
        window = wait_for_window(session.env, gadget.process, name="ミルテナ",
                                 stderr_path=gadget.stderr_path)
        end(session.env, window)
        try:
            status = gadget.process.wait(20)
        except subprocess.TimeoutExpired:
            gadget.stop()
            fail("the gadget did not end")
        return status, gadget.stderr()


def main(program, library):
    problems = []
    for how, end, leaking in CASES:
        status, said = run(program, library, end, leaking)
        reported = REPORT in said
        print(f"{how}, {'with' if leaking else 'without'} the leak: status {status}, "
              f"leak {'reported' if reported else 'not reported'}")
        if leaking and not (reported and LEAKER in said and status != 0):
            problems.append(f"after {how} the injected leak is not reported "
                            f"(status {status}): {said}")
        if not leaking and (reported or status != 0):
            problems.append(f"after {how} with no leak injected: status {status}: {said}")
    if problems:
        fail("\n".join(problems))


if __name__ == "__main__":
    main(*sys.argv[1:3])

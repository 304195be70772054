#!/usr/bin/env python3
"""Driven through its menu and its dialog, the gadget opens no internet
socket, writes no file and starts no process."""

import os
import re
import subprocess
import sys
import time

from gadget_session import (XSession, Gadget, choose_from_menu, fail, wait_for, wait_for_window,
                            xdotool)

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
# Devices are opened for writing by the graphics libraries; they are no files.
# fontconfig refreshes its cache of the installed fonts when a font folder is
# newer than it: the font library's shared cache, not a file of the gadget's.
ALLOWED_WRITES = ("/dev/", "/var/cache/fontconfig/")
FONTCONFIG_USER_CACHE = os.path.join(".cache", "fontconfig")


def main(program):
    with XSession(window_manager=True, session_bus=True) as session:
        log = session.path("strace")
        # One log a thread, so that no call is split by another's.
        # The leak check cannot run under ptrace, and would fail the exit.
        no_leak_check = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"}
        gadget = Gadget(session, program, no_leak_check, wrapper=[
            "strace", "-ff", "-qq", "-o", log, "-e", "signal=none",
            "-e", "trace=socket,connect,execve,execveat,open,openat,creat,"
                  "clone,clone3,fork,vfork"])
        window = wait_for_window(session.env, gadget.process, name="ミルテナ", any_pid=True)
        time.sleep(1.5)  # a tick or two

        choose_from_menu(session.env, window, 1)  # ﾊﾞｰｼﾞｮﾝ情報
        dialog = wait_for_window(session.env, gadget.process, 10, name="ﾊﾞｰｼﾞｮﾝ情報",
                                 any_pid=True)
        time.sleep(1.2)  # ticks go on under the dialog
        xdotool(session.env, "windowactivate", "--sync", str(dialog))
        xdotool(session.env, "key", "Return")  # ＯＫ
        wait_for(lambda: not window_shown(session.env, dialog), 10, "the dialog did not close")

        choose_from_menu(session.env, window, 2)  # 終了
        try:
            status = gadget.process.wait(10)
        except subprocess.TimeoutExpired:
            gadget.stop()
            fail("the gadget did not end on 終了")
        if status != 0:
            fail(f"the gadget ended with status {status}: {gadget.stderr()}")
        home = session.env["HOME"]
        user_cache = os.path.join(home, FONTCONFIG_USER_CACHE)
        leftovers = [os.path.join(d, f) for d, _, files in os.walk(home) for f in files
                     if not d.startswith(user_cache)]
        lines = []
        for name in sorted(os.listdir(session.scratch)):
            if name.startswith("strace."):
                with open(os.path.join(session.scratch, name)) as f:
                    lines += f.read().splitlines()

    problems = problems_in(lines, ALLOWED_WRITES + (user_cache,))
    problems += ["file left in the home folder: " + path for path in leftovers]
    print(f"{len(lines)} traced calls")
    if problems:
        fail("\n".join(problems))


def problems_in(lines, allowed):
    """What the traced calls show that the gadget must not do."""
    problems = []
    executions = 0
    for line in lines:
        call = re.match(r"^(\w+)\((.*)$", line)
        if not call:
            continue
        name, rest = call.groups()
        if name in ("socket", "connect") and re.search(r"AF_INET6?\b", rest):
            problems.append("internet socket: " + line)
        elif name in ("execve", "execveat") and "= -1" not in line:
            executions += 1
            if executions > 1:  # the first is strace's child becoming the gadget
                problems.append("process started: " + line)
        elif name in ("fork", "vfork"):
            problems.append("process started: " + line)
        elif name in ("clone", "clone3") and "CLONE_THREAD" not in rest:
            problems.append("process started: " + line)
        elif name in ("open", "openat", "creat"):
            path = re.search(r'"([^"]*)"', rest)
            writes = name == "creat" or any(flag in rest for flag in WRITE_FLAGS)
            # A failed attempt counts too: the home folder here is empty, and
            # on a desktop the same open would find its folder and succeed.
            if writes and path and not path.group(1).startswith(allowed):
                problems.append("file written: " + line)
    return problems


def window_shown(env, window):
    result = subprocess.run(["xwininfo", "-id", str(window)], env=env, capture_output=True,
                            text=True)
    return "IsViewable" in result.stdout


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""A session bus that takes connections but never answers: the gadget is
drawn as soon as without one, its menu opens, and it says so in one line.

Cases:
  hung     a socket that accepts and never writes; no screen reader can
           be reached
  stopped  a stopped dbus-daemon, with the accessibility bus launched before
           it stopped: a reader started once the bus answers again finds
           the window's tree

Usage: silent_session_bus.py PROGRAM CASE"""

import os
import signal
import socket
import subprocess
import sys
import threading
import time

from gadget_session import (XSession, Gadget, Screenshot, die_with_parent, fail, wait_for,
                            wait_for_window)

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
WHITE = (255, 255, 255)
CLOCK_BOX = (0, 0, 110, 30)


def seconds_to_drawn(session, env):
    """From the start to a window with the portrait drawn; then the clock
    must follow at its first tick."""
    started = time.monotonic()
    gadget = Gadget(session, PROGRAM, env)
    window = wait_for_window(session.env, gadget.process, stderr_path=gadget.stderr_path)

    def portrait():
        shot = Screenshot(session.env, window)
        return len({shot.pixel(x, y) for x in range(0, 256, 8) for y in range(0, 192, 8)}) > 20
    wait_for(portrait, 30, "the portrait never drawn")
    taken = time.monotonic() - started
    wait_for(lambda: len(Screenshot(session.env, window).matching(CLOCK_BOX, WHITE)) >= 30, 3,
             "no clock drawn")
    return taken, gadget, window


def menu_opens(session, gadget, window):
    subprocess.run(["xdotool", "mousemove", "--window", str(window), "60", "120", "click", "3"],
                   env=session.env, check=True)

    def popup():
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(gadget.pid)],
                             env=session.env, capture_output=True, text=True).stdout.split()
        return len(ids) > 1
    wait_for(popup, 1, "no menu within a second of the right press")
    subprocess.run(["xdotool", "key", "Escape"], env=session.env, check=True)


def check_start(session, silent_env):
    """The portrait drawn within a second of when it is without any bus, the
    menu opening, and the one line."""
    no_bus = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + session.path("no-bus")}
    baseline, gadget, _ = seconds_to_drawn(session, no_bus)
    gadget.stop()
    taken, gadget, window = seconds_to_drawn(session, silent_env)
    print(f"drawn after {taken:.2f} s, without a bus after {baseline:.2f} s")
    if taken > baseline + 1:
        fail(f"drawn {taken:.2f} s after the start, {baseline:.2f} s without a bus")
    menu_opens(session, gadget, window)
    lines = gadget.stderr().splitlines()
    if len(lines) != 1 or "session bus" not in lines[0]:
        fail(f"stderr: {lines}")
    return gadget, lines[0]


def case_hung(session):
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(session.path("hung-bus"))
    listener.listen(16)
    held = []
    threading.Thread(target=lambda: held.extend(iter(listener.accept, None)),
                     daemon=True).start()
    gadget, line = check_start(session,
                               {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + session.path("hung-bus")})
    if "screen readers" not in line:
        fail(f"the line does not say what is lost: {line}")
    if gadget.process.poll() is not None:
        fail(f"the gadget ended with status {gadget.process.returncode}")


def case_stopped(session):
    env = session.env
    session.processes.append(subprocess.Popen(
        [BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], env=env,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent))
    wait_for(lambda: "AT_SPI_BUS(STRING)" in subprocess.run(
        ["xprop", "-root", "AT_SPI_BUS"], env=env, capture_output=True, text=True).stdout,
        10, "the bus launcher named no accessibility bus on the display")
    bus = session.processes[0]
    bus.send_signal(signal.SIGSTOP)
    try:
        gadget, _ = check_start(session, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    finally:
        bus.send_signal(signal.SIGCONT)

    os.environ.update(env)
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    def frame():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == gadget.pid:
                for j in range(app.get_child_count()):
                    child = app.get_child_at_index(j)
                    if child.get_role_name() == "frame":
                        return child
        return None
    found = wait_for(frame, 10, "a reader started later does not find the window")
    names = [found.get_child_at_index(i).get_name() for i in range(found.get_child_count())]
    print(f"the reader found {found.get_name()!r} holding {names}")
    if found.get_name() != "ミルテナ" or len(names) != 9 or ":" not in names[0]:
        fail(f"the tree found: {found.get_name()!r} holding {names}")


def main(case):
    with XSession(window_manager=True, session_bus=(case == "stopped")) as session:
        {"hung": case_hung, "stopped": case_stopped}[case](session)
    print(f"{case}: passed")


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    main(sys.argv[2])

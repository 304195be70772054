#!/usr/bin/env python3
"""The X server dies under the running gadget: the gadget ends within 2 s
with a one-line message on stderr and a non-zero status, without spinning."""

import os
import sys
import time

from gadget_session import XSession, Gadget, cpu_seconds, fail, wait_for_window, wait_until_idle


def main(program):
    with XSession() as session:
        gadget = Gadget(session, program)
        wait_for_window(session.env, gadget.process, stderr_path=gadget.stderr_path)
        wait_until_idle(gadget.pid)
        cpu_before = cpu_seconds(gadget.pid)

        session.kill_x_server()
        killed = time.monotonic()
        # wait4 gives the CPU time of the whole life; the part after the
        # kill is what a spin would show.
        _, status, usage = os.wait4(gadget.pid, 0) if wait_within(gadget.pid, 5) else (0, 0, None)
        elapsed = time.monotonic() - killed
        if usage is None:
            cpu_after = cpu_seconds(gadget.pid)
            gadget.stop()
            fail(f"the gadget still runs 5 s after the X server died, having used "
                 f"{cpu_after - cpu_before:.2f} s of CPU meanwhile")
        gadget.process.returncode = os.waitstatus_to_exitcode(status)
        cpu_after = usage.ru_utime + usage.ru_stime
        lines = [line for line in gadget.stderr().splitlines() if line.strip()]

        print(f"ended after {elapsed:.2f} s with status {gadget.process.returncode}, "
              f"{cpu_after - cpu_before:.3f} s CPU after the kill; stderr: {lines}")
        if elapsed > 2.0:
            fail(f"took {elapsed:.2f} s to end")
        if gadget.process.returncode == 0:
            fail("ended with status 0")
        if len(lines) != 1:
            fail(f"wrote {len(lines)} lines to stderr, not one")
        if cpu_after - cpu_before > 0.5:
            fail(f"used {cpu_after - cpu_before:.2f} s of CPU between the kill and its end")


def wait_within(pid, seconds):
    """True once the child has ended (still unreaped), False after seconds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT):
            return True
        time.sleep(0.01)
    return False


if __name__ == "__main__":
    main(sys.argv[1])

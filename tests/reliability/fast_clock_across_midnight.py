#!/usr/bin/env python3
"""The real gadget under clocks that run sixty times too fast, from ten to
midnight on New Year's Eve, for about two minutes of real time (two hours
simulated: some 7,000 ticks and a dozen redraws): its memory stays flat, but for the
portraits decoded at their first showing, and its date turns at midnight.

The monotonic clock is sped up with the wall clock, so the tick timer fires
sixty times a real second and every simulated second gets its tick. (With
FAKETIME_DONT_FAKE_MONOTONIC=1 libfaketime still shortens poll timeouts
sixtyfold: Qt then polls some 1,800 times a second chasing its real-time
deadlines, and the one tick a real second sees the clock a minute on.)

Under the address sanitizer (--sanitized) the memory is not compared: its
quarantine of freed blocks grows the resident size by design.

Usage: fast_clock_across_midnight.py PROGRAM [--sanitized] [SECONDS]"""

import sys
import time

from gadget_session import XSession, Gadget, Screenshot, fail, rss_kib, wait_for_window

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
RATE = 60
MAGENTA = (255, 0, 255)
# The date's row, right of the forecast slot that reaches x = 112 there.
DATE_BOX = (115, 158, 256, 192)
# Each portrait is decoded when it is first shown, and its eye patches made
# then: after the first, up to five more, each its pixels and three patches.
LATE_PORTRAITS_KIB = 5 * (256 * 192 * 4 + 3 * 63 * 32 * 4) // 1024


def main(program, seconds, sanitized):
    with XSession() as session:
        gadget = Gadget(session, program, {
            "LD_PRELOAD": FAKETIME,
            "FAKETIME": f"@2024-12-31 23:50:00 x{RATE}",
        })
        started = time.monotonic()
        window = wait_for_window(session.env, gadget.process)

        def at(real_seconds):
            time.sleep(max(0.0, started + real_seconds - time.monotonic()))
            if gadget.process.poll() is not None:
                fail(f"the gadget ended with status {gadget.process.returncode}: "
                     f"{gadget.stderr()}")

        # Simulated 23:55 and 23:58, then 0:03 and 0:07: two pairs on one
        # portrait each, one before the turn of the day and one after it.
        shots = {}
        for real in (5, 8, 10, 13, 17):
            at(real)
            if real == 10:
                rss_start = rss_kib(gadget.pid)
            else:
                shots[real] = Screenshot(session.env, window).matching(DATE_BOX, MAGENTA)
        at(seconds)
        rss_end = rss_kib(gadget.pid)
        status = gadget.process.poll()
        gadget.stop()
        if status is not None:
            fail(f"the gadget ended with status {status}")

    counts = [len(shots[real]) for real in (5, 8, 13, 17)]
    print(f"magenta date pixels at simulated 23:55, 23:58, 0:03, 0:07: {counts}; "
          f"RSS {rss_start} KiB at 10 s, {rss_end} KiB at {seconds:.0f} s")
    if min(counts) < 30:
        fail("no date drawn in one of the screenshots")
    if shots[5] != shots[8] or shots[13] != shots[17]:
        fail("the date changed within one day")
    # 12月31日（火） has two digits more than 1月1日（水）; both end at x = 249.
    if not counts[2] < counts[1]:
        fail("the date did not turn at midnight")
    if any(not 240 <= max(x for x, _ in shots[real]) <= 249 for real in (8, 13)):
        fail("the date does not end at x = 249")
    if not sanitized and not (-rss_start / 100 <= rss_end - rss_start
                              <= rss_start / 100 + LATE_PORTRAITS_KIB):
        fail(f"RSS moved by more than 1% and the portraits shown late: "
             f"{rss_start} KiB to {rss_end} KiB")


if __name__ == "__main__":
    arguments = sys.argv[2:]
    sanitized = "--sanitized" in arguments
    rest = [a for a in arguments if a != "--sanitized"]
    main(sys.argv[1], float(rest[0]) if rest else 115, sanitized)

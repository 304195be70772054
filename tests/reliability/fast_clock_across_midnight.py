#!/usr/bin/env python3
"""The real gadget under a clock that runs too fast, from 23:00 on New
Year's Eve, in one of two runs of some seconds each:

  date    at 600 times: its date turns at midnight (6 s after the start) and
          stays put within each day, ending at x = 249;
  memory  at 1800 times: over 24 hours of the gadget's time, some fifty
          redraws, its private memory stays bounded: from four hours in it
          never grows by more than a leak at each redraw would soon pass.
          The growth is not nil: the glyph caches grow, and on a loaded
          machine Qt may paint a large picture with a pool of threads, each
          with a heap of its own that stays; that a portrait no longer
          shown is forgotten is the common layer's test.

What it exercises is the redraw and the date, not the steady tick: the tick
timer still comes about once a real second (libfaketime speeds up the clock
that Qt reads but not the waits of its event loop), so each tick sees the
clock some ten minutes on and nearly every tick is a ten-minute redraw. The
memory run counts the redraws it sees. Many ticks in a row are made by the
soak test of the gadget logic (tests/core/soak_test.cpp), a month of them.

Under the address sanitizer (--sanitized) the memory is not compared: its
quarantine of freed blocks grows the resident size by design.

Usage: fast_clock_across_midnight.py PROGRAM date|memory [--sanitized]"""

import sys
import time

from gadget_session import XSession, Gadget, Screenshot, fail, private_dirty_kib, wait_for_window

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
# Simulated seconds a real second: ten minutes for the date, half an hour
# for the memory.
RATES = {"date": 600, "memory": 1800}
START = "2024-12-31 23:00:00"
MAGENTA = (255, 0, 255)
# The date's row, right of the forecast slot that reaches x = 112 there.
DATE_BOX = (115, 158, 256, 192)
# Simulated 23:30 and 23:50, then 0:30 and 0:50: the first leaves room for
# the first tick, the shots after midnight a tick or two.
DATE_SHOTS = (3, 5, 9, 11)
# The memory is compared between these real seconds: four simulated hours
# in, after the first redraws and the date's turn, and 24 simulated hours
# later. It still grows by some 30 KiB over the day, in steps as each hour
# digit is first drawn and Qt caches its glyph.
MEMORY_FROM, MEMORY_TO = 8, 56
# Room for the glyph caches' steps (some 60 KiB) and the heaps of a paint
# thread pool (some 700 KiB seen on a loaded machine); a leak of a
# portrait's worth of pixels at each redraw passes this within seven.
MEMORY_SLACK_KIB = 1296
# Expected some 45 in the 48 s compared; fewer means the clock or the
# redraw did not run as this test assumes.
FEWEST_REDRAWS = 30


class FastGadget:
    """The gadget on the fast clock, and the real seconds since its start."""

    def __init__(self, session, program, rate):
        self.gadget = Gadget(session, program, {
            "LD_PRELOAD": FAKETIME,
            "FAKETIME": f"@{START} x{rate}",
        })
        self.started = time.monotonic()
        self.window = wait_for_window(session.env, self.gadget.process)
        self.env = session.env

    def at(self, real_seconds):
        time.sleep(max(0.0, self.started + real_seconds - time.monotonic()))
        if self.gadget.process.poll() is not None:
            fail(f"the gadget ended with status {self.gadget.process.returncode}: "
                 f"{self.gadget.stderr()}")

    def elapsed(self):
        return time.monotonic() - self.started

    def screenshot(self):
        return Screenshot(self.env, self.window)


def date_turns_at_midnight(fast, sanitized):
    shots = {}
    for real in DATE_SHOTS:
        fast.at(real)
        shots[real] = fast.screenshot().matching(DATE_BOX, MAGENTA)
    before, last_before, first_after, after = (shots[real] for real in DATE_SHOTS)
    counts = [len(shots[real]) for real in DATE_SHOTS]
    print(f"magenta date pixels at simulated 23:30, 23:50, 0:30, 0:50: {counts}")
    if min(counts) < 30:
        fail("no date drawn in one of the screenshots")
    if before != last_before or first_after != after:
        fail("the date changed within one day")
    # 12月31日（火） has two digits more than 1月1日（水）; both end at x = 249.
    if not len(first_after) < len(last_before):
        fail("the date did not turn at midnight")
    if any(not 240 <= max(x for x, _ in shot) <= 249 for shot in (last_before, first_after)):
        fail("the date does not end at x = 249")


def forecast_and_portrait(shot):
    """Pixels that a redraw changes: between the clock and the date, clear
    of the blinking eyes."""
    return tuple(shot.pixel(x, y) for y in range(36, 150, 3) for x in range(0, 256, 3)
                 if not (165 <= x < 236 and 70 <= y < 110))


def memory_stays_flat_over_redraws(fast, sanitized):
    fast.at(MEMORY_FROM)
    start = private_dirty_kib(fast.gadget.pid)
    regions = []
    highest = start
    while fast.elapsed() < MEMORY_TO:
        regions.append(forecast_and_portrait(fast.screenshot()))
        highest = max(highest, private_dirty_kib(fast.gadget.pid))
        fast.at(min(MEMORY_TO, fast.elapsed() + 0.4))
    end = private_dirty_kib(fast.gadget.pid)
    redraws = sum(1 for a, b in zip(regions, regions[1:]) if a != b)
    print(f"{redraws} redraws seen in {len(regions)} shots; private dirty memory "
          f"{start} KiB at {MEMORY_FROM} s, at most {highest} KiB, {end} KiB at {MEMORY_TO} s")
    if redraws < FEWEST_REDRAWS:
        fail(f"only {redraws} redraws seen while the memory was compared")
    # Less is no fault: the C library may give freed pages back meanwhile.
    if not sanitized and max(highest, end) - start > MEMORY_SLACK_KIB:
        fail(f"private dirty memory grew by more than {MEMORY_SLACK_KIB} KiB: "
             f"{start} KiB to {max(highest, end)} KiB")


RUNS = {"date": date_turns_at_midnight, "memory": memory_stays_flat_over_redraws}


def main(program, run, sanitized):
    with XSession() as session:
        fast = FastGadget(session, program, RATES[run])
        RUNS[run](fast, sanitized)
        status = fast.gadget.process.poll()
        fast.gadget.stop()
        if status is not None:
            fail(f"the gadget ended with status {status}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], "--sanitized" in sys.argv[3:])

#!/usr/bin/env python3
"""With no Japanese font on the system (fontconfig sees Debian's core DejaVu
faces only) the
gadget still starts and draws the clock and the date, and says nothing; with
no font at all it starts and says in one line which faces it tried."""

import os
import sys
import time

from gadget_session import XSession, Gadget, Screenshot, fail, wait_for_window

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)
# The clock at the top-left corner, the date right-aligned to x = 249, clear
# of the forecast slot that reaches x = 112 on the date's row.
CLOCK_BOX = (0, 0, 110, 30)
DATE_BOX = (115, 158, 256, 192)

FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  {dirs}
  <cachedir>{cache}</cachedir>
</fontconfig>
"""
# fonts-dejavu-core's faces, without the maths face of fonts-dejavu-extra that
# shares their folder: its tall cell rightly counts as not drawing the clock.
DEJAVU_CORE = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
               "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"]
NO_FACE_LINE = "mirutena: no installed face draws the clock's digits; faces tried: ＭＳ Ｐゴシック, "


def write_conf(session, dirs):
    conf = session.path("fonts.conf")
    with open(conf, "w") as f:
        f.write(FONTS_CONF.format(dirs=dirs, cache=session.path("fontconfig-cache")))
    return conf


def no_font_at_all(program):
    """Boxes for every glyph: the one line comes, and the gadget runs on."""
    with XSession() as session:
        gadget = Gadget(session, program, {"FONTCONFIG_FILE": write_conf(session, "")})
        wait_for_window(session.env, gadget.process, stderr_path=gadget.stderr_path)
        time.sleep(1.5)
        if gadget.process.poll() is not None:
            fail(f"the gadget ended with status {gadget.process.returncode}: {gadget.stderr()}")
        gadget.stop()
        lines = gadget.stderr().splitlines()
    print(f"with no font: {lines}")
    if len(lines) != 1 or not lines[0].startswith(NO_FACE_LINE):
        fail(f"with no font the gadget said {lines}")


def main(program):
    no_font_at_all(program)
    with XSession() as session:
        fonts = session.path("dejavu-core")
        os.mkdir(fonts)
        for face in DEJAVU_CORE:
            os.symlink(os.path.join("/usr/share/fonts/truetype/dejavu", face),
                       os.path.join(fonts, face))
        conf = write_conf(session, f"<dir>{fonts}</dir>")
        # The clock runs a minute a second from 9:01, so that two screenshots
        # show two clock texts on one portrait, the next redraw being at 9:10.
        gadget = Gadget(session, program, {
            "FONTCONFIG_FILE": conf,
            "LD_PRELOAD": FAKETIME,
            "FAKETIME": "@2024-07-18 09:01:00 x60",
        })
        window = wait_for_window(session.env, gadget.process)
        started = time.monotonic()
        time.sleep(max(0.0, started + 2.0 - time.monotonic()))
        first = Screenshot(session.env, window)
        time.sleep(max(0.0, started + 4.5 - time.monotonic()))
        second = Screenshot(session.env, window)
        if gadget.process.poll() is not None:
            fail(f"the gadget ended with status {gadget.process.returncode}: {gadget.stderr()}")
        gadget.stop()
        said = gadget.stderr()

    clock = [shot.matching(CLOCK_BOX, WHITE) for shot in (first, second)]
    date = [shot.matching(DATE_BOX, MAGENTA) for shot in (first, second)]
    print(f"white pixels in the clock: {len(clock[0])}, {len(clock[1])} "
          f"({len(clock[0] ^ clock[1])} differ); magenta pixels in the date: "
          f"{len(date[0])}, {len(date[1])}")
    if min(len(c) for c in clock) < 30:
        fail("no clock digits drawn")
    if len(clock[0] ^ clock[1]) < 10:
        fail("the clock did not change from one minute to the next")
    if min(len(d) for d in date) < 30:
        fail("no date drawn")
    if said:
        fail(f"DejaVu draws the digits, but the gadget said {said!r}")


if __name__ == "__main__":
    main(sys.argv[1])

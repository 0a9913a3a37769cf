#!/usr/bin/env python3
"""The presenter's controls on the real program.

    presenter.py CASE [--atspi] --app-dir DIR --exe EXE --artifacts DIR

CASE is one of:
  keys   started on option 2's screen: Space in the lead-in holds the blank
         picture with a pause mark in its corner, and Space lets the first
         caption come; Space holds a caption past its hold, Right and Left
         step while the pause holds, Space lets the series go on; the mark
         shows exactly while the playback is held;
  kiosk  started with --kiosk, the demonstration opens two different option
         screens by itself after the introduction, and a key press leaves
         the viewer on the screen that shows.

With --atspi the program runs with its accessibility bridge on and the
AT-SPI registry up, as on a desktop with a screen reader: the keys must work
the same.

Both run from a copy of the output folder with a short caption script, so
that the waits are short and every caption can be told from the others.
"""

import os
import signal
import sys
import time

from bitmap import read_bitmap
from orlimo_e2e import (OPTION_SCREEN, MainWindow, Shot, holds_for, key, log, main,
                        open_popup_menus, shot_where, visible_windows, wait_for_window,
                        wait_until, wait_until_or_last)
from tour import option_caption, picture_match, settled_caption

TWIPS_PER_PIXEL = 15
ATSPI = False

# Option 2's captions in three corners of its screen, each held 3 seconds;
# option 3's single caption held 1.
SCRIPT = """\
2,1,1500,1500,3
The first caption,#top left
2,2,9000,1500,3
The second caption, top right
2,3,1500,6000,3
The third caption#bottom left#of the screen
3,1,0,0,1
The only caption of option 3
"""


def installation(s, label):
    folder = s.copy_installation(label)
    with open(os.path.join(folder, "CAPTXT.DAT"), "w", newline="\r\n") as f:
        f.write(SCRIPT)
    return folder


def another_caption(demo, mw, than):
    box = settled_caption(demo, mw)
    return box if box and box != than else None


def with_bridge(s):
    """Starts the accessibility bus when the test runs with --atspi."""
    if ATSPI:
        return s.accessibility_bus()
    return None


def on_bus(s, bus):
    if bus:
        wait_until("the program on the accessibility bus",
                   lambda: bus.application("orlimo-demo"), 30, 0.25)
        bus.listen()
        log("the program is on the accessibility bus, a reader listening")


def keys(s):
    bus = with_bridge(s)
    folder = installation(s, "keys")
    demo = s.launch(folder, ["--option", "2"])
    mw = MainWindow(demo.main_window())
    on_bus(s, bus)
    demo.wait_animation("reveal", timeout=20)
    # The lead-in: two seconds of blank picture before the first caption.
    key("space")
    picture = Picture(s, mw, folder, 2)
    s.check(wait_until_or_last(picture.paused, bool, 5),
            "Space in the lead-in shows the pause mark")
    s.check(holds_for(lambda: demo.count("caption-widen", "start") == 0, 4),
            "Space holds the lead-in: no caption comes")
    key("space")
    s.check(wait_until_or_last(lambda: not picture.paused(), bool, 5),
            "Space again takes the pause mark away")

    # Space must land within the first caption's 3-second hold, which
    # reading the screen first could outlast on a busy machine: it is pressed
    # as soon as the log says the caption has widened, and the screen is read
    # after.
    demo.wait_animation("caption-widen", timeout=20)
    key("space")
    first = wait_until("the first caption", lambda: settled_caption(demo, mw), 20, 0.05)
    log(f"first caption at {first}")
    s.check(wait_until_or_last(picture.paused, bool, 5), "Space shows the pause mark")
    s.check(holds_for(lambda: option_caption(mw) == first, 5),
            "Space holds the first caption well past its 3-second hold")

    key("Right")
    second = wait_until("Right to show the second caption",
                        lambda: another_caption(demo, mw, first), 10)
    log(f"second caption at {second}")
    s.check(holds_for(lambda: option_caption(mw) == second, 4.5),
            "the playback stays paused after Right: the second caption stays")
    s.check(picture.paused(), "the pause mark stays while Right steps")

    key("Left")
    back = wait_until_or_last(lambda: settled_caption(demo, mw), lambda b: b == first, 10)
    s.check(back == first, f"Left brings the first caption back: {back}, first was {first}")

    key("space")
    resumed = time.monotonic()
    s.check(wait_until_or_last(lambda: not picture.paused(), bool, 5),
            "Space again takes the pause mark away")
    got = wait_until_or_last(lambda: settled_caption(demo, mw), lambda b: b == second, 20)
    s.check(got == second, "Space again lets the series go on to the second caption by itself")
    s.check(not picture.paused(), "no pause mark while the captions play")
    log(f"the series went on {time.monotonic() - resumed:.1f} s after Space")
    s.check(demo.running() and not open_popup_menus(), "the keys opened no menu")


class Picture:
    """Option N's screen picture where the window shows it, and its corner."""

    # The picture's top-right corner, which the pause mark covers most of.
    CORNER_WIDTH = 140
    CORNER_HEIGHT = 60

    def __init__(self, s, mw, folder, option):
        self.width, self.height, self.rows = read_bitmap(
            os.path.join(folder, f"SCRN{option:02d}.BMP"))
        # The menu bar's height is read off the picture's place: where the
        # picture matches best.
        shot = Shot()
        frame, window = mw.frame(), mw.window()
        left = window.left + round((frame.width - (self.width + 2)) / 2 - 50 / TWIPS_PER_PIXEL) + 1
        top = window.top + round((frame.height - (self.height + 2)) / 2 - 340 / TWIPS_PER_PIXEL) + 1
        match, self.left, self.top = max(
            (picture_match(shot, self.rows, left + dx, top + dy, 16), left + dx, top + dy)
            for dx in (-1, 0, 1) for dy in range(-1, 40))
        mw.menu_bar_height = self.top - top
        s.check(match > 0.95, f"option {option}'s picture is on the screen ({match:.0%} match)")
        self.mw = mw

    def paused(self):
        """Whether the pause mark covers part of the picture's top-right corner."""
        shot, same, total = Shot(), 0, 0
        for y in range(self.CORNER_HEIGHT):
            for x in range(self.width - self.CORNER_WIDTH, self.width):
                total += 1
                same += shot.pixel(self.left + x, self.top + y) == self.rows[y][x]
        return same / total < 0.8


def shows_screen(shot, mw, folder, option, with_place=False):
    """How much of SCRNnn.BMP the screen shows where the option screen puts it."""
    width, height, rows = read_bitmap(os.path.join(folder, f"SCRN{option:02d}.BMP"))
    frame, client = mw.frame(), mw.client()
    left = client.left + round((frame.width - (width + 2)) / 2 - 50 / TWIPS_PER_PIXEL) + 1
    top = client.top + round((frame.height - (height + 2)) / 2 - 340 / TWIPS_PER_PIXEL) + 1
    best = max((picture_match(shot, rows, left + dx, top + dy, 8), left + dx, top + dy)
               for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return best if with_place else best[0]


def opened_by_itself(s, mw, folder, option, what, timeout):
    """Waits for option's screen to fill the window, with no input given."""
    def showing():
        if mw.frame() != OPTION_SCREEN:
            return None
        shot = shot_where(mw.playback_menus_shown)
        return shot and shows_screen(shot, mw, folder, option) > 0.95
    wait_until(f"the {what} screen, option {option}'s, to open by itself", showing, timeout, 0.2)
    log(f"option {option}'s screen opened by itself")


def kiosk(s):
    bus = with_bridge(s)
    folder = installation(s, "kiosk")
    demo = s.launch(folder, ["--kiosk"])
    mw = MainWindow(demo.main_window()).wait_painted()
    on_bus(s, bus)

    # The walk shows the main menu only a second between two screens: too
    # short to wait for reliably on a busy machine, so only the screens are
    # waited for.
    opened_by_itself(s, mw, folder, 2, "first", 120)
    # Option 3's screen shows for a few seconds only, which reading the
    # screen for it could outlast on a busy machine: the key is pressed as
    # soon as the log says its picture is revealed, the second reveal of the
    # walk, and the screen is read after.
    demo.wait_animation("reveal", after=1, timeout=60)
    key("x")
    opened_by_itself(s, mw, folder, 3, "second", 10)

    # Option 3's one caption plays in a few seconds; the walk would have gone
    # back two seconds after it.
    stays = holds_for(lambda: mw.frame() == OPTION_SCREEN, 12)
    s.check(stays, "after a key press the screen stays: the walk has stopped")
    s.check(mw.playback_menus_shown(Shot()), "the viewer has the playback items to use")

    # No one at a stand answers the refusal of SIGTERM: it closes by itself.
    demo.signal(signal.SIGTERM)
    wait_for_window("ORLIMO", 10)
    gone = wait_until_or_last(lambda: not visible_windows("ORLIMO"), bool, 15)
    s.check(gone and demo.running(),
            "in --kiosk the refusal of SIGTERM closes by itself, and the program runs on")


if __name__ == "__main__":
    cases = {"keys": keys, "kiosk": kiosk}
    if len(sys.argv) < 2 or sys.argv[1] not in cases:
        sys.exit(f"usage: presenter.py {{{','.join(cases)}}} [--atspi] --app-dir DIR --exe EXE "
                 f"--artifacts DIR")
    case = sys.argv.pop(1)
    ATSPI = "--atspi" in sys.argv
    if ATSPI:
        sys.argv.remove("--atspi")
    main(f"presenter-{case}{'-atspi' if ATSPI else ''}", cases[case])

#!/usr/bin/env python3
"""The presenter's controls on the real program.

    presenter.py CASE --app-dir DIR --exe EXE --artifacts DIR

CASE is one of:
  keys   Space holds a caption past its hold, Right and Left step while the
         pause holds, Space lets the series go on;
  kiosk  started with --kiosk, the demonstration opens two different option
         screens by itself after the introduction, and a key press leaves
         the viewer on the screen that shows.

Both run from a copy of the output folder with a short caption script, so
that the waits are short and every caption can be told from the others.
"""

import os
import sys
import time

from bitmap import read_bitmap
from orlimo_e2e import (OPTION_SCREEN, MainWindow, Shot, holds_for, key, log, main,
                        open_popup_menus, shot_where, wait_until, wait_until_or_last)
from tour import option_caption, picture_match, settled_caption

TWIPS_PER_PIXEL = 15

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


def after_introduction(demo):
    mw = MainWindow(demo.main_window()).wait_painted()
    wait_until("the menus to come back after the introduction",
               lambda: mw.top_menus_enabled(Shot()), 90, 0.25)
    log("introduction over")
    return mw


def another_caption(mw, than):
    box = settled_caption(mw)
    return box if box and box != than else None


def keys(s):
    demo = s.launch(installation(s, "keys"))
    mw = after_introduction(demo)
    key("alt+e")
    wait_until("the Enter menu", open_popup_menus, 5)
    key("Return")  # Employees/Teams
    wait_until("the playback menu items", lambda: shot_where(mw.playback_menus_shown), 15)

    first = wait_until("the first caption", lambda: settled_caption(mw), 20, 0.05)
    log(f"first caption at {first}")
    key("space")
    s.check(holds_for(lambda: option_caption(mw) == first, 5),
            "Space holds the first caption well past its 3-second hold")

    key("Right")
    second = wait_until("Right to show the second caption", lambda: another_caption(mw, first), 10)
    log(f"second caption at {second}")
    s.check(holds_for(lambda: option_caption(mw) == second, 4.5),
            "the playback stays paused after Right: the second caption stays")

    key("Left")
    back = wait_until_or_last(lambda: settled_caption(mw), lambda b: b == first, 10)
    s.check(back == first, f"Left brings the first caption back: {back}, first was {first}")

    key("space")
    resumed = time.monotonic()
    got = wait_until_or_last(lambda: settled_caption(mw), lambda b: b == second, 20)
    s.check(got == second, "Space again lets the series go on to the second caption by itself")
    log(f"the series went on {time.monotonic() - resumed:.1f} s after Space")
    s.check(demo.running() and not open_popup_menus(), "the keys opened no menu")


def shows_screen(shot, mw, folder, option):
    """How much of SCRNnn.BMP the screen shows where the option screen puts it."""
    width, height, rows = read_bitmap(os.path.join(folder, f"SCRN{option:02d}.BMP"))
    frame, client = mw.frame(), mw.client()
    left = client.left + round((frame.width - (width + 2)) / 2 - 50 / TWIPS_PER_PIXEL) + 1
    top = client.top + round((frame.height - (height + 2)) / 2 - 340 / TWIPS_PER_PIXEL) + 1
    return max(picture_match(shot, rows, left + dx, top + dy, 8)
               for dx in (-1, 0, 1) for dy in (-1, 0, 1))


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
    folder = installation(s, "kiosk")
    demo = s.launch(folder, ["--kiosk"])
    mw = MainWindow(demo.main_window()).wait_painted()

    # The walk shows the main menu only a second between two screens: too
    # short to wait for reliably on a busy machine, so only the screens are
    # waited for.
    opened_by_itself(s, mw, folder, 2, "first", 120)
    opened_by_itself(s, mw, folder, 3, "second", 60)

    key("x")
    # Option 3's one caption plays in a few seconds; the walk would have gone
    # back two seconds after it.
    stays = holds_for(lambda: mw.frame() == OPTION_SCREEN, 12)
    s.check(stays, "after a key press the screen stays: the walk has stopped")
    s.check(mw.playback_menus_shown(Shot()), "the viewer has the playback items to use")


if __name__ == "__main__":
    cases = {"keys": keys, "kiosk": kiosk}
    if len(sys.argv) < 2 or sys.argv[1] not in cases:
        sys.exit(f"usage: presenter.py {{{','.join(cases)}}} --app-dir DIR --exe EXE --artifacts DIR")
    case = sys.argv.pop(1)
    main(f"presenter-{case}", cases[case])

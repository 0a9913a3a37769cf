#!/usr/bin/env python3
"""The demonstration run from an installation with a data file missing or
damaged, each case in its own copy of the output folder.

    broken_installation.py CASE --app-dir DIR --exe EXE --artifacts DIR

CASE is one of no-caption-script, missing-picture, truncated-picture and
no-closing-text.
"""

import os
import sys
import time

from orlimo_e2e import (CAPTION_TEXT, DONE_POINTER, INTRO_POINTER, OPTION_SCREEN,
                        MainWindow, Shot, active_window_name, click, click_here, close_box,
                        holds_for, key, log, main, open_popup_menus, pale_yellow_box, pointer,
                        visible_windows, wait_for_window, wait_until, wait_window_gone)


def started(s, folder):
    demo = s.launch(folder)
    return demo, MainWindow(demo.main_window()).wait_painted()


def on_main_menu(s, folder):
    """Started on an option screen and back on the main menu: no introduction."""
    demo = s.launch(folder, ["--option", "17"])
    mw = MainWindow(demo.main_window())
    wait_until("the option screen", lambda: mw.frame() == OPTION_SCREEN, 15)
    key("alt+m")
    mw.wait_painted()
    wait_until("the menus", lambda: mw.top_menus_enabled(Shot()), 15, 0.25)
    return demo, mw


def no_caption_script(s):
    folder = s.copy_installation("no-captions")
    os.remove(os.path.join(folder, "CAPTXT.DAT"))
    demo, mw = started(s, folder)
    want = mw.client_point(*INTRO_POINTER)
    wait_until("the introduction to move the pointer", lambda: pointer() == want, 15, 0.05)
    began = time.monotonic()
    s.check(not mw.top_menus_enabled(Shot()),
            "the menus are drawn greyed while the silent introduction waits")
    # The waits let no input through: a click on Enter now is held back and
    # opens the menu only once the introduction has given the menus back.
    click(*mw.enter_title_point())
    captions = []

    def menu_open():
        shot = Shot()
        if shot.count(CAPTION_TEXT, mw.client()):
            captions.append(shot)
        return open_popup_menus()

    wait_until("the Enter menu to open after the introduction", menu_open, 90, 0.25)
    lasted = time.monotonic() - began
    s.check(not captions, "no caption shows during the introduction")
    # Five waits of about five seconds each, even with nothing to show.
    s.check(lasted > 15, f"the introduction still makes its five waits: "
                         f"the menu opened after {lasted:.0f} s")
    s.check(demo.running() and not visible_windows("ORLIMO"),
            "the missing script is passed over without a message")


def broken_picture(s, label, damage):
    folder = s.copy_installation(label)
    damage(os.path.join(folder, "SCRN02.BMP"))
    demo = s.launch(folder, ["--option", "2"])
    mw = MainWindow(demo.main_window())
    # No picture to measure the menu bar on: its titles stand within the
    # window's first 20 rows.
    mw.menu_bar_height = 20
    wait_for_window("ORLIMO", 20)
    s.check(active_window_name() == "ORLIMO", "a message titled ORLIMO is shown in front")
    s.check(mw.frame() == OPTION_SCREEN,
            f"behind it the window already fills the screen: {mw.frame()}")
    s.check(not mw.playback_menus_shown(Shot()),
            "the playback items never show for a picture that cannot be loaded")
    s.check(demo.running(), "the program waits for the message to be read")
    key("Return")
    status = demo.exit_status(15)
    s.check(0 < status < 124,
            f"the program ends with a failure status after the message (got {status})")


def missing_picture(s):
    broken_picture(s, "missing-picture", os.remove)


def truncated_picture(s):
    def truncate(path):
        # A little more than the last row of pixels is missing, while the
        # header still promises every row.
        size = os.path.getsize(path)
        with open(path, "r+b") as f:
            f.truncate(size - 1000)

    broken_picture(s, "truncated-picture", truncate)


def no_closing_text(s):
    folder = s.copy_installation("no-closing-text")
    os.remove(os.path.join(folder, "ORDEMO.DAT"))
    demo, mw = on_main_menu(s, folder)
    key("alt+q")
    wait_for_window("Terminate", 10)
    key("alt+y")
    wait_window_gone("Terminate")
    want = mw.client_point(*DONE_POINTER)
    wait_until(f"the pointer on the Done button's place {want}", lambda: pointer() == want, 10)
    # The sequence stops there: no closing text, no Done button under the
    # pointer, and every menu greyed.
    click_here()
    steady = holds_for(lambda: demo.running() and pale_yellow_box(Shot(), mw.client()) is None,
                       2)
    s.check(steady, "no closing text shows, and a click where Done would be does nothing")
    s.check(not mw.top_menus_enabled(Shot()), "the menus stay greyed")
    close_box(mw.wid)
    wait_for_window("Terminate", 10)
    key("alt+y")
    status = demo.exit_status(15)
    s.check(status == 0, f"the close box's Quit answered Yes ends the program with status 0 "
                         f"(got {status})")


CASES = {
    "no-caption-script": no_caption_script,
    "missing-picture": missing_picture,
    "truncated-picture": truncated_picture,
    "no-closing-text": no_closing_text,
}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} {{{'|'.join(CASES)}}} --app-dir DIR --exe EXE "
                 f"--artifacts DIR")
    case = sys.argv.pop(1)
    main(case, CASES[case])

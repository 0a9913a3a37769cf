#!/usr/bin/env python3
"""One viewer's tour of the whole demonstration, from start-up to Done.

Start-up and the introduction; an option screen with its picture, captions,
Replay, Set Speed and Main Menu; the About dialog; Quit answered No; a
SIGTERM refused; Quit answered Yes, the closing text and Done.
"""

import os
import signal
import time

from bitmap import read_bitmap
from orlimo_e2e import (CAPTION_TEXT, ink_count, DESIGN_CLIENT_SIZE, DONE_POINTER, INTRO_GREY,
                        INTRO_POINTER, MAIN_TITLE, OPTION_SCREEN, PALE_YELLOW, SCREEN_SIZE,
                        Box, MainWindow, Shot, active_window_name, caption_in, click, click_here,
                        client_geometry, close_box, frame_geometry, holds_for, key, log, main,
                        open_popup_menus, pale_yellow_box, pointer, run, shot_where,
                        visible_windows, wait_for_window, wait_until, wait_until_or_last,
                        wait_window_gone)

TWIPS_PER_PIXEL = 15
BUTTON_FACE = (192, 192, 192)


def centred(s, frame, what):
    """The frame stands in the middle of the screen, to a pixel."""
    want_x = (SCREEN_SIZE[0] - frame.width) / 2
    want_y = (SCREEN_SIZE[1] - frame.height) / 2
    s.check(abs(frame.left - want_x) <= 1 and abs(frame.top - want_y) <= 1,
            f"{what} is centred on the screen: frame {frame}, "
            f"centred would be at {want_x:g},{want_y:g}")


def nothing_opens(s, what):
    steady = holds_for(lambda: not open_popup_menus() and not visible_windows("Terminate"),
                       1.5)
    s.check(steady, f"{what}: no menu opens and no question is asked")


def centre(box):
    return ((box.left + box.right) // 2, (box.top + box.bottom) // 2)


def option_caption(mw):
    """The pale-yellow caption box with dark-blue text on the option screen, or None."""
    shot = Shot()
    box = pale_yellow_box(shot, mw.client())
    return box if box and caption_in(shot, box.grown(1), PALE_YELLOW) else None


def settled_caption(demo, mw):
    """The caption box once it has stopped widening, or None."""
    return demo.settled(lambda: option_caption(mw))


def picture_match(shot, rows, left, top, step):
    """Share of sampled picture pixels that the screen shows with the picture at left, top.

    A place the picture would leave the screen from (a window caught between
    two sizes) shows none of it.
    """
    if left < 0 or top < 0 or left + len(rows[0]) > shot.width or top + len(rows) > shot.height:
        return 0.0
    same = total = 0
    for y in range(0, len(rows), step):
        for x in range(0, len(rows[0]), step):
            total += 1
            same += shot.pixel(left + x, top + y) == rows[y][x]
    return same / total


def start_and_introduction(s, demo):
    mw = MainWindow(demo.main_window()).wait_painted()
    window, frame, client = mw.window(), mw.frame(), mw.client()
    s.check((client.width, client.height) == DESIGN_CLIENT_SIZE,
            f"the window has its design size: client area {client.width}x{client.height} "
            f"below a {mw.menu_bar_height}-pixel menu bar, design "
            f"{DESIGN_CLIENT_SIZE[0]}x{DESIGN_CLIENT_SIZE[1]}")
    centred(s, frame, "the main window")

    want = mw.client_point(*INTRO_POINTER)
    got = wait_until_or_last(pointer, lambda p: p == want, 10)
    s.check(got == want, f"the introduction puts the pointer on client pixel {INTRO_POINTER}: "
                         f"screen {want}, found {got}")

    caption = wait_until("the introduction's first caption",
                         lambda: caption_in(Shot(), mw.client(), INTRO_GREY), 20)
    log(f"introduction caption at {caption}")
    s.check(not mw.top_menus_enabled(Shot()), "the menus are greyed during the introduction")

    # Input given while the introduction plays is handled at its next
    # widening at the latest, with the menus still disabled: none of it may
    # open a menu or ask to quit, then or when the introduction ends.
    key("alt+e")
    nothing_opens(s, "Alt+E during the introduction")
    click(*mw.enter_title_point())
    nothing_opens(s, "a click on Enter during the introduction")
    close_box(mw.wid)
    nothing_opens(s, "the close box during the introduction")

    wait_until("the menus to come back at the end of the introduction",
               lambda: mw.top_menus_enabled(Shot()), 90, 0.25)
    log("introduction over")
    s.check(caption_in(Shot(), mw.client(), INTRO_GREY) is None,
            "no introduction caption is left on the main screen")
    s.check(demo.running() and visible_windows(MAIN_TITLE) == [mw.wid],
            "the close box during the introduction left the window open")
    nothing_opens(s, "input held back during the introduction")

    run("wmctrl", "-i", "-r", hex(mw.wid), "-b", "add,maximized_vert,maximized_horz")
    steady = holds_for(lambda: mw.frame() == frame, 1)
    s.check(steady, f"the window cannot be maximised: {mw.frame()}")
    return mw, frame, window


def option_screen(s, demo, mw, main_frame, main_window):
    key("alt+e")
    wait_until("the Enter menu", open_popup_menus, 5)
    key("Return")  # its first item, Employees/Teams
    frame = wait_until_or_last(mw.frame, lambda f: f == OPTION_SCREEN, 10)
    s.check(frame == OPTION_SCREEN, f"the option screen fills the screen but for 375 twips "
                                    f"at the bottom: frame {frame}, expected {OPTION_SCREEN}")

    # The playback items appear once the picture has been revealed; the
    # 2-second lead-in before the first caption starts then.
    shot = wait_until("the playback menu items", lambda: shot_where(mw.playback_menus_shown),
                      15, 0.05)
    revealed = time.monotonic()
    s.check(not mw.top_menus_enabled(shot), "the six top-level menus are greyed")
    titles = mw.enabled_menu_titles(shot)
    s.check(len(titles) == 3, f"Replay, Main Menu and Set Speed are the only menus "
                              f"available: {len(titles)} found")

    width, height, rows = read_bitmap(os.path.join(demo.folder, "SCRN02.BMP"))
    frame, client = mw.frame(), mw.client()
    # Centred on the window's outer size, then 50 twips left and 340 up; the
    # picture starts inside the box's one-pixel border.
    left = client.left + round((frame.width - (width + 2)) / 2 - 50 / TWIPS_PER_PIXEL) + 1
    top = client.top + round((frame.height - (height + 2)) / 2 - 340 / TWIPS_PER_PIXEL) + 1
    match = max(picture_match(shot, rows, left + dx, top + dy, 8)
                for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    s.check(match > 0.95, f"SCRN02.BMP is shown whole and unscaled at client "
                          f"{left - client.left},{top - client.top}: "
                          f"{match:.0%} of sampled pixels match")

    wait_until("the first caption", lambda: option_caption(mw), 20, 0.05)
    lead_in = time.monotonic() - revealed
    s.check(lead_in > 1.0, f"the first caption waits for the lead-in: "
                           f"it showed {lead_in:.1f} s after the picture")
    first = wait_until("the first caption to widen fully", lambda: settled_caption(demo, mw), 15)
    log(f"first caption at {first}")
    s.check(ink_count(Shot(), first, PALE_YELLOW, CAPTION_TEXT) > 200,
            "the caption's text is dark blue on pale yellow")

    second = wait_until("the second caption",
                        lambda: (lambda b: b if b and b != first else None)(settled_caption(demo, mw)),
                        30)
    log(f"second caption at {second}")
    key("alt+r")
    wait_until("Replay to bring back the first caption",
               lambda: settled_caption(demo, mw) == first, 20)
    log("Replay shows the first caption again")

    # Set Speed shares its access key with the greyed Shifts and Settings,
    # which give it up while they are greyed.
    key("alt+s")
    dialog = wait_for_window("Caption Speed", 10)
    s.check(pale_yellow_box(Shot(), mw.client()) is None, "Set Speed hides the caption at once")
    centred(s, frame_geometry(dialog), "the Caption Speed dialog")
    inside = client_geometry(dialog)
    click(inside.left + 100, inside.top + 260)  # Ok, at 840, 3720 twips, 1335 x 375
    wait_window_gone("Caption Speed")

    key("alt+m")
    wait_until("the main menu", lambda: mw.top_menus_enabled(Shot()), 10)
    s.check(mw.frame() == main_frame and mw.window() == main_window,
            f"Main Menu restores the window exactly: {mw.frame()} (was {main_frame})")
    s.check(not mw.playback_menus_shown(Shot()), "the playback items are hidden again")


def about(s, mw):
    key("alt+u")
    wait_until("the Utilities menu", open_popup_menus, 5)
    key("Up", "Return")  # the last item, About Orlimo..
    dialog = wait_for_window("About ORLIMO", 10)
    s.check(active_window_name() == "About ORLIMO", "the About dialog has the focus")
    centred(s, frame_geometry(dialog), "the About dialog")
    inside = client_geometry(dialog)
    ok = (inside.left + 356, inside.top + 148)  # OK, at 4800, 2040 twips, 1095 x 375
    click(*ok)
    wait_window_gone("About ORLIMO")
    # The main window is activated again; the introduction must not replay.
    steady = holds_for(lambda: pointer() == ok
                       and caption_in(Shot(), mw.client(), INTRO_GREY) is None, 2)
    s.check(steady, "closing About plays no introduction and leaves the pointer be")


def quit_answered_no(s, mw):
    key("alt+q")
    wait_for_window("Terminate", 10)
    s.check(active_window_name() == "Terminate", "Quit asks its question in front")
    key("alt+n")
    wait_window_gone("Terminate")
    shot = Shot()
    s.check(mw.top_menus_enabled(shot) and pale_yellow_box(shot, mw.client()) is None,
            "No leaves the main menu as it was, with no closing text")


def sigterm_refused(s, demo, mw):
    demo.signal(signal.SIGTERM)
    wait_for_window("ORLIMO", 10)
    s.check(active_window_name() == "ORLIMO", "SIGTERM is refused with a message titled ORLIMO")
    # A second request while the first is refused stacks no second box.
    demo.signal(signal.SIGTERM)
    boxes = wait_until_or_last(lambda: visible_windows("ORLIMO"), lambda b: len(b) > 1, 2)
    s.check(len(boxes) == 1, f"one refusal at a time: {len(boxes)} boxes")
    key("Return")
    wait_window_gone("ORLIMO")
    s.check(holds_for(lambda: not visible_windows("ORLIMO"), 1.5),
            "no second refusal follows the first")
    steady = holds_for(lambda: demo.running() and visible_windows(MAIN_TITLE) == [mw.wid], 1)
    s.check(steady, "the program keeps running after SIGTERM")


def quit_answered_yes(s, demo, mw):
    key("alt+q")
    wait_for_window("Terminate", 10)
    key("alt+y")
    wait_window_gone("Terminate")
    want = mw.client_point(*DONE_POINTER)
    got = wait_until_or_last(pointer, lambda p: p == want, 10)
    s.check(got == want, f"the closing sequence puts the pointer on client pixel "
                         f"{DONE_POINTER}: screen {want}, found {got}")
    # The closing text widens into view, then the Done button shows at its
    # place inside the text box: 5880, 3000 twips, 975 x 375.
    client = mw.client()
    done = Box(client.left + 395, client.top + 203, client.left + 454, client.top + 222)
    shot = wait_until("the Done button on the closing text",
                      lambda: shot_where(lambda sh: pale_yellow_box(sh, client) and
                                         sh.count(BUTTON_FACE, done) > 0.6 * done.area()), 20)
    text = pale_yellow_box(shot, client)
    s.check(text.width + 2 == 431, f"the closing text box ends 35 twips short of its design "
                                   f"width: {text.width + 2} pixels, expected 431")
    s.check(shot.count_dark(text) > 500, "the closing text is printed in the box")
    s.check(not mw.top_menus_enabled(shot), "the menus stay greyed under the closing text")
    click_here()
    status = demo.exit_status(20)
    s.check(status == 0, f"Done ends the program with status 0 (got {status})")


def tour(s):
    demo = s.launch()
    mw, main_frame, main_window = start_and_introduction(s, demo)
    option_screen(s, demo, mw, main_frame, main_window)
    about(s, mw)
    quit_answered_no(s, mw)
    sigterm_refused(s, demo, mw)
    quit_answered_yes(s, demo, mw)


if __name__ == "__main__":
    main("tour", tour)

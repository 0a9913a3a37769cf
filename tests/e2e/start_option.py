#!/usr/bin/env python3
"""orlimo-demo --option 17 as a script author uses it: straight onto the
Overtime Periods screen with no introduction, its captions playing; Main
Menu then gives the main window at its design size, centred, with the menus
enabled.
"""

from orlimo_e2e import (DESIGN_CLIENT_SIZE, INTRO_GREY, OPTION_SCREEN, SCREEN_SIZE, Box,
                        MainWindow, Shot, caption_in, holds_for, key, log, main,
                        pale_yellow_box, pointer, shot_where, wait_until, wait_until_or_last)


def scenario(s):
    demo = s.launch(args=("--option", "17"))
    mw = MainWindow(demo.main_window())
    frame = wait_until_or_last(mw.frame, lambda f: f == OPTION_SCREEN, 15)
    s.check(frame == OPTION_SCREEN, f"the option screen fills the screen at once: frame {frame}")
    s.check(pointer() == (0, 0), "no introduction moved the pointer")

    whole = lambda: Box(0, 0, *SCREEN_SIZE)
    caption = wait_until("the option's first caption",
                         lambda: shot_where(lambda shot: pale_yellow_box(shot, whole())), 20, 0.1)
    s.check(caption_in(caption, whole(), INTRO_GREY) is None,
            "no grey introduction caption is shown")

    key("alt+m")
    main_frame = wait_until_or_last(mw.frame, lambda f: f != OPTION_SCREEN, 10)
    mw.wait_painted()
    client = mw.client()
    s.check((client.width, client.height) == DESIGN_CLIENT_SIZE,
            f"Main Menu gives the design size: client area {client.width}x{client.height}")
    want_x = (SCREEN_SIZE[0] - main_frame.width) / 2
    want_y = (SCREEN_SIZE[1] - main_frame.height) / 2
    s.check(abs(main_frame.left - want_x) <= 1 and abs(main_frame.top - want_y) <= 1,
            f"the main window is centred: frame {main_frame}")
    s.check(wait_until("the menus", lambda: mw.top_menus_enabled(Shot()), 10),
            "the menus are enabled")
    s.check(holds_for(lambda: mw.top_menus_enabled(Shot()), 1.5),
            "no introduction starts after Main Menu")
    log("started on option 17 and came back to the main menu")


if __name__ == "__main__":
    main("start-option", scenario)

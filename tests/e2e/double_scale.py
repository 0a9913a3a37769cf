#!/usr/bin/env python3
"""The introduction's first caption at twice the scale.

On a 2048 x 1536 screen the demonstration runs once as it is and once with
QT_SCALE_FACTOR=2, where the screen counts as 1024 x 768 and every pixel of
the design is drawn as two by two. The caption box must stand where it
stands at scale 1 within the main window, at twice the size and distance:
positions are worked out in the design's pixels, and only the drawing is
doubled.
"""

import time

import orlimo_e2e
from orlimo_e2e import (DESIGN_CLIENT_SIZE, INTRO_GREY, Box, MainWindow, Shot, caption_in, log,
                        main, wait_until)

orlimo_e2e.SCREEN_SIZE = (2048, 1536)
BLACK = (0, 0, 0)


def framed_box(shot, text):
    """The caption box around the text, out to its black frame, or None.

    Walks out from the middle of the text until the frame's first black pixel
    on each side; the box includes that pixel.
    """
    mid_x, mid_y = (text.left + text.right) // 2, (text.top + text.bottom) // 2

    def walk(x, y, dx, dy):
        while 0 <= x < shot.width and 0 <= y < shot.height:
            if shot.pixel(x, y) == BLACK:
                return x, y
            x, y = x + dx, y + dy
        return None

    # Start beside the text so that no dark glyph is taken for the frame.
    ends = (walk(text.left - 1, mid_y, -1, 0), walk(text.right, mid_y, 1, 0),
            walk(mid_x, text.top - 1, 0, -1), walk(mid_x, text.bottom, 0, 1))
    if None in ends:
        return None
    return Box(ends[0][0], ends[2][1], ends[1][0] + 1, ends[3][1] + 1)


def settled_caption(demo, mw):
    """The caption's box relative to the client area, once it has stopped widening."""
    def look():
        shot = Shot()
        client = mw.client()
        text = caption_in(shot, client, INTRO_GREY)
        box = framed_box(shot, text) if text else None
        if box is None:
            return None
        return Box(box.left - client.left, box.top - client.top,
                   box.right - client.left, box.bottom - client.top)

    return demo.settled(look)


def measure(s, scale):
    environment = {"QT_SCALE_FACTOR": str(scale)} if scale != 1 else {}
    demo = s.launch(environment=environment)
    mw = MainWindow(demo.main_window()).wait_painted()
    client = mw.client()
    want = (DESIGN_CLIENT_SIZE[0] * scale, DESIGN_CLIENT_SIZE[1] * scale)
    s.check((client.width, client.height) == want,
            f"at scale {scale} the client area is {client.width}x{client.height}, "
            f"{want[0]}x{want[1]} expected")
    box = wait_until(f"the introduction's first caption at scale {scale}",
                     lambda: settled_caption(demo, mw), 30, 0.2)
    log(f"scale {scale}: caption box {box} within the client area")
    demo.stop()
    return box


def double_scale(s):
    single = measure(s, 1)
    double = measure(s, 2)
    want = Box(2 * single.left, 2 * single.top, 2 * single.right, 2 * single.bottom)
    # The box is placed in whole design pixels, so its doubled corner is
    # exact; its frame is a line one device pixel wide, so its far sides may
    # stand up to two pixels short of the doubled ones.
    s.check((double.left, double.top) == (want.left, want.top),
            f"at scale 2 the caption box starts at {double.left},{double.top}, "
            f"its scale-1 place doubled is {want.left},{want.top}")
    s.check(0 <= want.width - double.width <= 2 and 0 <= want.height - double.height <= 2,
            f"at scale 2 the caption box is {double.width}x{double.height}, "
            f"its scale-1 size doubled is {want.width}x{want.height}")


if __name__ == "__main__":
    main("double-scale", double_scale)

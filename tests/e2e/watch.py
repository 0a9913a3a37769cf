#!/usr/bin/env python3
"""orlimo-demo --option 2 --watch as a script author uses it: a caption is
edited while its screen shows, saved as many editors save (a new file renamed
over the old one), and the screen plays again with the new text, read through
AT-SPI as a screen reader hears it; a slip in the script is then reported on
standard error in the checker's FILE:LINE:COLUMN form.
"""

import os
import re
import time

from orlimo_e2e import log, main, wait_until
from screen_reader import APP_NAME, NameEvents

BEFORE = "Before the edit"
AFTER = "After the edit"


def script(first):
    return (f"2,1,0,0,30\r\n{first}\r\n2,2,0,0,30\r\nThe second caption\r\n").encode()


def save_as_editors_do(path, data):
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def scenario(s):
    folder = s.copy_installation("watch")
    path = os.path.join(folder, "CAPTXT.DAT")
    with open(path, "wb") as f:
        f.write(script(BEFORE))

    bus = s.accessibility_bus()
    events = NameEvents(bus.pyatspi)
    heard = lambda text: text in events.names()
    demo = s.launch(folder, ["--option", "2", "--watch"])
    wait_until(f"the application {APP_NAME} on the accessibility bus",
               lambda: bus.application(APP_NAME), 30, 0.25)
    wait_until(f'the first caption "{BEFORE}"', lambda: heard(BEFORE), 30, 0.05)

    saved = time.monotonic()
    save_as_editors_do(path, script(AFTER))
    wait_until(f'the edited caption "{AFTER}"', lambda: heard(AFTER), 10, 0.02)
    log(f"the edited caption showed {time.monotonic() - saved:.2f} s after the save")

    save_as_editors_do(path, b"2,1,0,0,30\r\nStill here\r\n2,x,0,0,30\r\nBroken\r\n")
    report = re.compile(r"^" + re.escape(path) + r":3:3: error: \S", re.M)
    found = wait_until("the slip reported on standard error",
                       lambda: report.search(demo.output()), 10, 0.1)
    s.check(bool(found), f"the slip is reported as FILE:LINE:COLUMN: {found.group(0)!r}")
    wait_until('the caption loaded before the slip, "Still here"',
               lambda: heard("Still here"), 10, 0.02)
    s.check(demo.running(), "the program runs on after a broken save")


if __name__ == "__main__":
    main("watch", scenario)

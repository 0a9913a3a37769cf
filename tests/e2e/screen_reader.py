#!/usr/bin/env python3
"""What a screen reader gets from the demonstration, read through AT-SPI.

The program runs with its accessibility bridge on, in a private D-Bus session
of this test's own, with a short caption script of its own.

  introduction  from the start: while each of the five captions waits on
                the screen, a reader that asks what is showing is answered
                with that caption, not with what came after it.
  option        straight on option 2's screen, as below.

On option 2's screen: The screen's name is announced as it opens; then every caption is
announced once as it shows, as its lines joined by blanks, by a box in the
role screen readers speak by themselves (a notification); the same text
shown twice in a row is announced twice.
"""

import os
import sys

from orlimo_e2e import log, main, wait_until, wait_until_or_last

APP_NAME = "orlimo-demo"

# Blanks around a caption's lines are not read. The second and third captions
# say the same: each showing is announced.
SCRIPT = """\
0,1,0,0,5
Introduction one
0,2,0,0,5
Introduction two
0,3,0,0,5
Introduction three
0,4,0,0,5
Introduction four
0,5,0,0,5
Introduction five
2,1,1500,1500,2
  First caption,  #  in two lines  
2,2,9000,1500,2
Said twice
2,3,1500,6000,2
Said twice
2,4,0,0,9
The last one  #
"""
INTRODUCTION = ["Introduction one", "Introduction two", "Introduction three", "Introduction four",
                "Introduction five"]
CAPTIONS = ["First caption, in two lines", "Said twice", "Said twice", "The last one"]
ANNOUNCED = ["Employees/Teams"] + CAPTIONS


class NameEvents:
    """Name changes the program announces, as a screen reader hears them.

    A reader speaks from the event, which carries the new name: it need not
    ask the program, which may be busy in a caption's widening.
    """

    def __init__(self, pyatspi):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.heard = []  # (role, name)
        self.pyatspi = pyatspi
        pyatspi.Registry.registerEventListener(self._heard, "object:property-change:accessible-name")

    def _heard(self, event):
        try:
            if event.source_role in (self.pyatspi.ROLE_NOTIFICATION, self.pyatspi.ROLE_LABEL):
                self.heard.append((event.source_role, event.source_name))
        except Exception:
            pass

    def names(self):
        while self.context.iteration(False):
            pass
        return [name for _, name in self.heard]


def showing_texts(app, pyatspi):
    """Names of the showing labels and notifications, depth first, menus left out."""
    found = []

    def walk(node, depth):
        if node is None or depth > 12:
            return
        try:
            role = node.getRole()
            showing = node.getState().contains(pyatspi.STATE_SHOWING)
            count = node.childCount
        except Exception:
            return
        if role in (pyatspi.ROLE_LABEL, pyatspi.ROLE_NOTIFICATION) and showing:
            found.append((role, node.name))
        if (showing or depth == 0) and role != pyatspi.ROLE_MENU_BAR:
            for i in range(count):
                try:
                    walk(node.getChildAtIndex(i), depth + 1)
                except Exception:
                    pass

    walk(app, 0)
    return found


def start(s, args):
    folder = s.copy_installation("screen-reader")
    with open(os.path.join(folder, "CAPTXT.DAT"), "w", newline="\r\n") as f:
        f.write(SCRIPT)
    bus = s.accessibility_bus()
    events = NameEvents(bus.pyatspi)
    demo = s.launch(folder, args)
    app = wait_until(f"the application {APP_NAME} on the accessibility bus",
                     lambda: bus.application(APP_NAME), 30, 0.25)
    log("the program is on the accessibility bus")
    return bus.pyatspi, events, demo, app


def introduction(s):
    pyatspi, _, demo, app = start(s, [])
    for n, caption in enumerate(INTRODUCTION):
        # Asked once the caption has widened, with seconds of its wait left:
        # a program that sleeps through the wait answers only after the
        # caption has narrowed away.
        demo.wait_animation("caption-widen", after=n, timeout=30)
        notes = [name.strip() for role, name in showing_texts(app, pyatspi)
                 if role == pyatspi.ROLE_NOTIFICATION and name]
        s.check(caption in notes and demo.count("caption-narrow", "start") == n,
                f"asked during introduction caption {n + 1}'s wait, the program shows it: {notes!r}")


def option(s):
    pyatspi, events, demo, app = start(s, ["--option", "2"])

    # The events are taken as they come, each while its caption shows: the
    # name is read from the box when the event is handled.
    wait_until("the last caption to widen",
               lambda: events.names() is not None
               and demo.count("caption-widen") == len(CAPTIONS), 60, 0.05)
    is_last = lambda name: name is not None and name.strip() == ANNOUNCED[-1]
    heard = wait_until_or_last(events.names, lambda n: any(map(is_last, n)), 10, 0.05)
    last = [i for i, name in enumerate(heard) if is_last(name)]
    upto_last = heard[:last[0] + 1] if last else heard
    s.check(upto_last == ANNOUNCED,
            f"the screen's name, then each caption once as it shows, its lines joined by blanks: "
            f"heard {heard!r}, expected {ANNOUNCED!r}")
    roles = {role for role, _ in events.heard}
    s.check(roles == {pyatspi.ROLE_NOTIFICATION},
            f"the captions are announced by a notification, which readers speak unasked: {roles}")

    # Asked what is on the screen, a reader walks the tree.
    def with_last_caption():
        texts = showing_texts(app, pyatspi)
        shown = any(role == pyatspi.ROLE_NOTIFICATION and name and name.strip() == ANNOUNCED[-1]
                    for role, name in texts)
        return texts if shown else None

    texts = wait_until("the last caption, showing, in the tree", with_last_caption, 8, 0.25)
    s.check(all(name == name.strip() for _, name in texts if name),
            f"no showing text has blanks at its ends: {texts!r}")


if __name__ == "__main__":
    cases = {"introduction": introduction, "option": option}
    if len(sys.argv) < 2 or sys.argv[1] not in cases:
        sys.exit(f"usage: screen_reader.py {{{'|'.join(cases)}}} --app-dir DIR --exe EXE --artifacts DIR")
    case = sys.argv.pop(1)
    main(f"screen-reader-{case}", cases[case])

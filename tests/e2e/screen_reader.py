#!/usr/bin/env python3
"""What a screen reader gets from the demonstration, read through AT-SPI.

The program runs with its accessibility bridge on, in a private D-Bus session
of this test's own; the introduction's captions are read as they show, each
as its lines joined by blanks, from the sample caption script.
"""

import os
import subprocess

from orlimo_e2e import Failed, log, main, wait_until

APP_NAME = "orlimo-demo"


def introduction_captions(app_dir):
    """The texts of sequence numbers 1 and 2 of option 0, as a reader gets them."""
    with open(os.path.join(app_dir, "CAPTXT.DAT"), encoding="utf-8", newline="") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    found = {}
    for numbers, text in zip(lines, lines[1:]):
        fields = numbers.split(",")
        if len(fields) == 5 and fields[0].strip() == "0" and fields[1].strip() in ("1", "2"):
            parts = [part.strip() for part in text.strip().split("#")]
            found.setdefault(int(fields[1]), " ".join(p for p in parts if p))
    return found[1], found[2]


class SessionBus:
    """A D-Bus session of the test's own; the accessibility bus is started on it on demand."""

    def __init__(self):
        self.proc = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
        self.address = self.proc.stdout.readline().strip()
        if not self.address:
            raise Failed("dbus-daemon gave no address")

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def showing_labels(app, pyatspi):
    """The showing labels of the application, depth first, menus left out."""
    labels = []

    def walk(node, depth):
        if node is None or depth > 12:
            return
        try:
            role = node.getRole()
            showing = node.getState().contains(pyatspi.STATE_SHOWING)
            count = node.childCount
        except Exception:
            return
        if role == pyatspi.ROLE_LABEL and showing:
            labels.append(node)
        if (showing or depth == 0) and role != pyatspi.ROLE_MENU_BAR:
            for i in range(count):
                try:
                    walk(node.getChildAtIndex(i), depth + 1)
                except Exception:
                    pass

    walk(app, 0)
    return labels


def name_of(node):
    try:
        return node.name
    except Exception:
        return None


def find_app(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP_NAME:
                return app
        except Exception:
            pass
    return None


class NameEvents:
    """Name changes the program announces, as a screen reader hears them.

    The introduction's waits let no event through, so the program cannot
    answer questions while a caption holds; a reader speaks from the event,
    which carries the new name.
    """

    def __init__(self, pyatspi):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.names = []
        self.pyatspi = pyatspi
        pyatspi.Registry.registerEventListener(self.heard, "object:property-change:accessible-name")

    def heard(self, event):
        try:
            if event.source_role == self.pyatspi.ROLE_LABEL:
                self.names.append(event.source_name)
        except Exception:
            pass

    def pump(self):
        while self.context.iteration(False):
            pass

    def heard_name(self, name):
        self.pump()
        return name in self.names


def screen_reader(s):
    first, second = introduction_captions(s.app_dir)
    bus = SessionBus()
    try:
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ.pop("NO_AT_BRIDGE", None)
        import pyatspi  # after the bus address is set: it connects on import

        events = NameEvents(pyatspi)
        s.launch()
        app = wait_until(f"the application {APP_NAME} on the accessibility bus",
                         lambda: find_app(pyatspi), 30, 0.25)
        log("the program is on the accessibility bus")
        wait_until(f'introduction caption 1 announced as "{first}"',
                   lambda: events.heard_name(first), 30, 0.05)
        s.check(True, f"caption 1 is announced as it shows: {first!r}")
        wait_until(f'introduction caption 2 announced as "{second}"',
                   lambda: events.heard_name(second), 15, 0.05)
        s.check(True, f"caption 2 is announced as it shows: {second!r}")
        s.check(all(n and n == n.strip() for n in events.names),
                f"no announced text is empty or ends in a blank: {events.names!r}")

        # Asked what is on the screen, a reader walks the tree; the program
        # answers once its wait is over.
        labels = wait_until("showing labels in the tree",
                            lambda: [n for n in showing_labels(app, pyatspi)], 60, 0.5)
        texts = [name_of(n) for n in labels]
        s.check(all(t == t.strip() for t in texts if t),
                f"no showing text ends in a blank: {texts!r}")
    finally:
        for demo in s.demos:
            demo.stop()
        bus.stop()


if __name__ == "__main__":
    main("screen-reader", screen_reader)

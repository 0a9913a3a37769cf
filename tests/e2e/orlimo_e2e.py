"""Drives the real orlimo-demo in an X server the way a viewer would.

Each end-to-end test runs under with-xvfb: it starts openbox so that windows get
a frame and a close box, starts the demonstration, works it only through X
(keys and clicks from xdotool, the close box through the window manager,
signals by process id) and checks what is on the screen: window places and
sizes, the pointer, window titles and the colours of screenshots.

Nothing here sleeps for a fixed time where a condition can be polled: every
wait has a deadline, and a test that misses one fails with what it waited for,
a screenshot and the program's output in the artifacts folder. What moves is
waited on through the program's own animation log (its "orlimo.animation"
logging category, on in every run): a caption has settled when the log says
its widening has ended and nothing has started since.
"""

import argparse
import array
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SCREEN_SIZE = (1024, 768)
MAIN_TITLE = "ORLIMO Time & Attendance"

# The main window's client area at its design size, 7350 x 4635 twips at
# 15 twips to the pixel, below the menu bar.
DESIGN_CLIENT_SIZE = (490, 309)
# Where the introduction puts the pointer (Picture1's width less 300 twips, its
# height) and where the closing sequence puts it (the Done button's centre),
# in pixels of the client area, the halves rounded to the even neighbour.
INTRO_POINTER = (477, 265)
DONE_POINTER = (424, 212)

PALE_YELLOW = (255, 255, 128)
CAPTION_TEXT = (0, 0, 200)
INTRO_GREY = (192, 192, 192)

# The menu bar lists Enter, Print, Shifts, Settings, Utilities and Quit within
# its first 262 pixels; Replay, Main Menu and Set Speed follow them.
TOP_MENUS_WIDTH = 262
PLAYBACK_MENUS_WIDTH = 220

# One line of the program's animation log: "orlimo.animation: caption-widen end ...".
ANIMATION_LINE = re.compile(r"^orlimo\.animation: (?P<name>[a-z-]+) (?P<what>start|end|frame)\b")

# The program survives SIGTERM by design; timeout ends it for good should this
# driver itself be killed before it can clean up.
DEMO_LIFETIME = 600


class Failed(Exception):
    """A check that the rest of the test cannot go on without."""


def log(message):
    print(f"[{time.monotonic() - _START:6.1f}s] {message}", flush=True)


_START = time.monotonic()


def run(*args, check=True, timeout=20):
    result = subprocess.run([str(a) for a in args], capture_output=True, text=True,
                            timeout=timeout)
    if check and result.returncode != 0:
        raise Failed(f"{' '.join(map(str, args))} failed ({result.returncode}): "
                     f"{result.stderr.strip()}")
    return result.stdout


def wait_until(what, probe, timeout, interval=0.1):
    """Polls probe until it gives a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failed(f"gave up after {timeout} s waiting for {what}")
        time.sleep(interval)


def wait_until_or_last(probe, good, timeout, interval=0.1):
    """Polls probe until good(value) holds; returns the last value either way,
    so that a check can say what it found instead."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if good(value) or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def holds_for(probe, seconds, interval=0.2):
    """Whether probe stays true for a while.

    What must not happen can only be watched for a bounded time; callers keep
    that time as short as the behaviour allows.
    """
    deadline = time.monotonic() + seconds
    while True:
        if not probe():
            return False
        if time.monotonic() >= deadline:
            return True
        time.sleep(interval)


# ---------------------------------------------------------------- screenshots

def _packed(rgb):
    return rgb[0] | rgb[1] << 8 | rgb[2] << 16 | 0xFF << 24


class Box:
    """A rectangle of screen pixels; right and bottom are exclusive."""

    def __init__(self, left, top, right, bottom):
        self.left, self.top, self.right, self.bottom = left, top, right, bottom

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    def area(self):
        return max(0, self.width) * max(0, self.height)

    def grown(self, by):
        return Box(self.left - by, self.top - by, self.right + by, self.bottom + by)

    def __eq__(self, other):
        return isinstance(other, Box) and self.tuple() == other.tuple()

    def tuple(self):
        return (self.left, self.top, self.right, self.bottom)

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.left}+{self.top}"


# An option screen's frame: left 0, top 0, the screen's width, its height less
# 375 twips.
OPTION_SCREEN = Box(0, 0, 1024, 743)


class Shot:
    """One screenshot of the whole screen, read once for all its checks."""

    def __init__(self):
        self.width, self.height = SCREEN_SIZE
        raw = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgba:-"],
                             capture_output=True, check=True, timeout=20).stdout
        if len(raw) != self.width * self.height * 4:
            raise Failed(f"a screenshot of {len(raw)} bytes does not fit {SCREEN_SIZE}")
        self.pixels = array.array("I")
        self.pixels.frombytes(raw)
        if sys.byteorder != "little":
            self.pixels.byteswap()

    def _clip(self, box):
        if box is None:
            return Box(0, 0, self.width, self.height)
        return Box(max(0, box.left), max(0, box.top),
                   min(self.width, box.right), min(self.height, box.bottom))

    def pixel(self, x, y):
        v = self.pixels[y * self.width + x]
        return (v & 0xFF, v >> 8 & 0xFF, v >> 16 & 0xFF)

    def row(self, y, box):
        return self.pixels[y * self.width + box.left:y * self.width + box.right]

    def count(self, rgb, box=None):
        box, value = self._clip(box), _packed(rgb)
        return sum(self.row(y, box).count(value) for y in range(box.top, box.bottom))

    def count_dark(self, box, below=0x60):
        """Pixels whose every channel is below the bound: drawn text, not a greyed one."""
        box, n = self._clip(box), 0
        for y in range(box.top, box.bottom):
            for v in self.row(y, box):
                if (v & 0xFF) < below and (v >> 8 & 0xFF) < below and (v >> 16 & 0xFF) < below:
                    n += 1
        return n

    def bounds(self, rgb, box=None):
        """The smallest box holding every pixel of the colour, or None."""
        box, value = self._clip(box), _packed(rgb)
        left = top = right = bottom = None
        for y in range(box.top, box.bottom):
            row = self.row(y, box)
            if value not in row:
                continue
            first = row.index(value)
            last = len(row) - 1 - row[::-1].index(value)
            top = y if top is None else top
            bottom = y + 1
            left = first if left is None else min(left, first)
            right = last + 1 if right is None else max(right, last + 1)
        if top is None:
            return None
        return Box(box.left + left, top, box.left + right, bottom)


def save_screenshot(path):
    subprocess.run(["import", "-silent", "-window", "root", path], capture_output=True,
                   timeout=20)


# -------------------------------------------------------------------- windows

def window_name(wid):
    return run("xdotool", "getwindowname", wid, check=False).rstrip("\n")


def _extended_regex(text):
    return "^" + re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text) + "$"


def visible_windows(name):
    """Mapped windows with exactly this name (xdotool matches without case)."""
    out = run("xdotool", "search", "--onlyvisible", "--name", _extended_regex(name),
              check=False)
    return [int(w) for w in out.split() if window_name(w) == name]


def wait_for_window(name, timeout=15):
    return wait_until(f'a window titled "{name}"', lambda: visible_windows(name), timeout)[0]


def wait_window_gone(name, timeout=10):
    wait_until(f'the window "{name}" to close', lambda: not visible_windows(name), timeout)


def open_popup_menus():
    """The program's drop-down menus: mapped windows that bypass the window manager."""
    out = run("xdotool", "search", "--onlyvisible", "--classname", "^orlimo-demo$", check=False)
    return [int(w) for w in out.split()
            if "Override Redirect State: yes" in run("xwininfo", "-id", w, check=False)]


def active_window_name():
    return run("xdotool", "getactivewindow", "getwindowname", check=False).rstrip("\n")


def client_geometry(wid):
    """The window's own area without the frame, as Box in screen pixels."""
    info = run("xwininfo", "-id", wid)
    field = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
    x, y = field("Absolute upper-left X"), field("Absolute upper-left Y")
    return Box(x, y, x + field("Width"), y + field("Height"))


def frame_geometry(wid):
    """The window with the frame the window manager put around it."""
    client = client_geometry(wid)
    out = run("xprop", "-id", wid, "_NET_FRAME_EXTENTS", check=False)
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    left, right, top, bottom = map(int, found.groups()) if found else (0, 0, 0, 0)
    return Box(client.left - left, client.top - top, client.right + right,
               client.bottom + bottom)


def pointer():
    out = run("xdotool", "getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def move_pointer(x, y):
    run("xdotool", "mousemove", x, y)


def key(*names):
    run("xdotool", "key", "--delay", "60", *names)


def click(x, y):
    run("xdotool", "mousemove", x, y, "click", "1")


def click_here():
    run("xdotool", "click", "1")


def close_box(wid):
    """What a click on the frame's close box does: the window manager's close request."""
    run("wmctrl", "-i", "-c", hex(wid))


# ------------------------------------------------------------------ the demo

def favour():
    """Runs the process ahead of ordinary work where it may (as root): a
    build beside the test then does not hold up the pace being measured."""
    try:
        os.setpriority(os.PRIO_PROCESS, 0, -10)
    except OSError:
        pass


class Demo:
    """One run of orlimo-demo from an installation folder; favoured, it runs
    ahead of ordinary work on the machine (see favour())."""

    def __init__(self, test_run, folder, executable_name, args=(), environment=None, favoured=False):
        self.folder = folder
        self.log_path = os.path.join(test_run.artifacts, f"{test_run.name}-demo.log")
        self.log_file = open(self.log_path, "w")
        runtime = os.path.join(test_run.scratch, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
                   QT_LOGGING_RULES="orlimo.animation.info=true")
        for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                     "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME"):
            env.pop(name, None)
        env.update(environment or {})
        self.proc = subprocess.Popen(
            ["timeout", "-k", "5", str(DEMO_LIFETIME), os.path.join(folder, executable_name), *args],
            cwd=test_run.scratch, stdout=self.log_file, stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL, env=env, preexec_fn=favour if favoured else None)
        self.pid = wait_until("the program's process", self._child_pid, 10, 0.02)
        self.window = None
        log(f"started {folder}/{executable_name} as process {self.pid}")

    def _child_pid(self):
        try:
            with open(f"/proc/{self.proc.pid}/task/{self.proc.pid}/children") as f:
                children = f.read().split()
        except OSError:
            children = []
        return int(children[0]) if children else None

    def running(self):
        return self.proc.poll() is None

    def exit_status(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failed(f"the program was still running {timeout} s later")

    def signal(self, number):
        os.kill(self.pid, number)

    def stop(self):
        if self.running():
            for pid in (self.pid, self.proc.pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        self.proc.wait()
        self.log_file.close()

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def animations(self):
        """The animation log so far: (name, "start" or "end") in order; frames left out."""
        events = []
        for line in self.output().splitlines():
            found = ANIMATION_LINE.match(line)
            if found and found["what"] != "frame":
                events.append((found["name"], found["what"]))
        return events

    def count(self, name, what="end"):
        return self.animations().count((name, what))

    def wait_animation(self, name, what="end", after=0, timeout=30):
        """Waits until the log holds more than after lines of name's what."""
        wait_until(f"animation {name} {what} number {after + 1}",
                   lambda: self.count(name, what) > after, timeout, 0.05)

    def still(self):
        """Whether no animation is running: every one that started has ended."""
        open_ones = {}
        for name, what in self.animations():
            open_ones[name] = open_ones.get(name, 0) + (1 if what == "start" else -1)
        return not any(open_ones.values())

    def settled(self, probe):
        """probe's value while nothing moves, or None.

        The screen is read between two readings of the log that show every
        animation ended and none begun in between.
        """
        before = self.animations()
        if not self.still():
            return None
        value = probe()
        if value is None or self.animations() != before:
            return None
        return value

    def main_window(self, timeout=20):
        if self.window is None:
            self.window = wait_for_window(MAIN_TITLE, timeout)
        return self.window


class MainWindow:
    """The demonstration's window as the viewer sees it.

    The client area is where the program places its controls: the window less
    its menu bar. Qt draws the menu bar inside the same X window, so its
    height is read off the screen once, on the main menu, where the
    main-screen picture box starts at the client area's top-left corner and
    its single-line border is the first black row under the menu bar.
    """

    def __init__(self, wid):
        self.wid = wid
        self.menu_bar_height = None

    def window(self):
        return client_geometry(self.wid)

    def frame(self):
        return frame_geometry(self.wid)

    def _menu_bar_on(self, shot):
        """The menu bar's height: how far down the picture's black corner is."""
        win, black = self.window(), (0, 0, 0)
        for y in range(win.top, win.top + 40):
            if shot.pixel(win.left + 1, y) == black and shot.pixel(win.left, y + 3) == black:
                return y - win.top
        return None

    def wait_painted(self, timeout=15):
        """Waits for the main screen to be drawn and measures the menu bar on it."""
        self.menu_bar_height = wait_until("the main-screen picture under the menu bar",
                                          lambda: self._menu_bar_on(Shot()), timeout)
        return self

    def client(self):
        win = self.window()
        return Box(win.left, win.top + self.menu_bar_height, win.right, win.bottom)

    def client_point(self, x, y):
        c = self.client()
        return (c.left + x, c.top + y)

    def menu_strip(self, start, width):
        win = self.window()
        return Box(win.left + start, win.top + 2, win.left + start + width,
                   win.top + self.menu_bar_height - 2)

    def enabled_menu_titles(self, shot):
        """Where the enabled menu titles stand, as boxes, left to right.

        Their dark text is grouped into titles at gaps wider than the blank
        between two words of one title.
        """
        strip = self.menu_strip(0, self.window().width)
        columns = [x for x in range(strip.left, strip.right)
                   if shot.count_dark(Box(x, strip.top, x + 1, strip.bottom)) > 0]
        titles = []
        for x in columns:
            if titles and x - titles[-1][1] <= 8:
                titles[-1][1] = x
            else:
                titles.append([x, x])
        return [Box(a, strip.top, b + 1, strip.bottom) for a, b in titles]

    def enter_title_point(self):
        """A point on the first menu title, Enter, greyed or not."""
        win = self.window()
        return (win.left + 20, win.top + self.menu_bar_height // 2)

    def top_menus_enabled(self, shot):
        """Enabled menu titles are drawn in dark text, disabled ones embossed in greys."""
        return shot.count_dark(self.menu_strip(0, TOP_MENUS_WIDTH)) > 40

    def playback_menus_shown(self, shot):
        return shot.count_dark(self.menu_strip(TOP_MENUS_WIDTH, PLAYBACK_MENUS_WIDTH)) > 40


def shot_where(predicate):
    """A screenshot for which predicate holds, or None: a probe for wait_until."""
    shot = Shot()
    return shot if predicate(shot) else None


def _between(rgb, a, b, slack=16):
    """Whether rgb is a mix of the colours a and b."""
    share = None
    for c, ca, cb in zip(rgb, a, b):
        if ca != cb:
            t = (c - ca) / (cb - ca)
            if share is None:
                share = t
            elif abs(t - share) * abs(cb - ca) > slack:
                return False
        elif abs(c - ca) > slack:
            return False
    return share is None or -0.1 <= share <= 1.1


def ink_count(shot, box, ground, ink):
    """Pixels of box that are ink on ground, smoothed edges at least half ink."""
    n = 0
    for y in range(box.top, box.bottom):
        for x in range(box.left, box.right):
            rgb = shot.pixel(x, y)
            if not _between(rgb, ground, ink):
                continue
            # The channel where the two colours differ most says how much ink.
            c = max(range(3), key=lambda i: abs(ink[i] - ground[i]))
            if (rgb[c] - ground[c]) / (ink[c] - ground[c]) >= 0.5:
                n += 1
    return n


def caption_in(shot, area, ground):
    """The caption on show in area, as the box around its dark-blue text.

    A caption is text in RGB(0, 0, 200) on the box's ground colour; the
    introduction's ground (button-face grey) also fills menus and status bar,
    so the caption is found by its text and the ground is checked around it.
    """
    text = shot.bounds(CAPTION_TEXT, area)
    if text is None or shot.count(CAPTION_TEXT, text) < 30:
        return None
    # Smoothed text edges mix the two colours: a pixel counts as painted when
    # it lies between the ground and the text colour.
    painted = 0
    for y in range(text.top, text.bottom):
        for x in range(text.left, text.right):
            if _between(shot.pixel(x, y), ground, CAPTION_TEXT):
                painted += 1
    if painted < 0.8 * text.area():
        return None
    return text


def pale_yellow_box(shot, area):
    """The pale-yellow box in area (its inside, without the border), or None."""
    box = shot.bounds(PALE_YELLOW, area)
    if box is None or shot.count(PALE_YELLOW, box) < 0.5 * box.area():
        return None
    return box


# ------------------------------------------------------------- accessibility

class AccessibilityBus:
    """A D-Bus session of the test's own with the AT-SPI bus and registry on it.

    Programs started afterwards (the demonstration, a screen reader) find it
    through the environment this sets; the demonstration is told to switch
    its accessibility bridge on, as a desktop with a screen reader running
    does. pyatspi is imported only once the bus is there: it connects on
    import.
    """

    def __init__(self, test_run):
        self.procs = []
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(bus)
        address = bus.stdout.readline().strip()
        if not address:
            self.stop()
            raise Failed("dbus-daemon gave no address")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ.pop("NO_AT_BRIDGE", None)
        launcher = shutil.which("at-spi-bus-launcher") or "/usr/libexec/at-spi-bus-launcher"
        self.log_file = open(os.path.join(test_run.artifacts, f"{test_run.name}-at-spi.log"), "w")
        self.procs.append(subprocess.Popen([launcher, "--launch-immediately"],
                                           stdout=self.log_file, stderr=subprocess.STDOUT,
                                           stdin=subprocess.DEVNULL))
        import pyatspi
        self.pyatspi = pyatspi
        # Asking for the desktop starts the registry, as a screen reader would.
        wait_until("the AT-SPI registry", self._desktop, 20, 0.2)
        log("the AT-SPI registry is up")

    def _desktop(self):
        try:
            return self.pyatspi.Registry.getDesktop(0) is not None
        except Exception:
            return False

    def application(self, name):
        """The application of that name on the accessibility bus, or None."""
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
            except Exception:
                pass
        return None

    def listen(self):
        """Asks for window and name events as a screen reader does.

        Only then does Qt's bridge hand every key to the registry before the
        program gets it, so a test of keys needs a listener like this one.
        """
        for event in ("window:activate", "object:property-change:accessible-name"):
            self.pyatspi.Registry.registerEventListener(self._heard, event)

    def _heard(self, event):
        pass

    def stop(self):
        for proc in reversed(self.procs):
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        self.procs = []
        if getattr(self, "log_file", None):
            self.log_file.close()
            self.log_file = None


# ----------------------------------------------------------------- the test run

class TestRun:
    """One test: openbox, the programs it starts, and what it leaves behind."""

    def __init__(self, name):
        parser = argparse.ArgumentParser()
        parser.add_argument("--app-dir", required=True,
                            help="folder with the executable and its data files")
        parser.add_argument("--exe", required=True, help="the executable in that folder")
        parser.add_argument("--artifacts", required=True,
                            help="where screenshots and program output are kept")
        args = parser.parse_args()
        self.name = name
        self.app_dir = os.path.abspath(args.app_dir)
        self.exe_name = os.path.basename(args.exe)
        self.artifacts = os.path.abspath(args.artifacts)
        self.failures = []
        self.demos = []
        self.helpers = []  # started for the test, stopped after its programs
        self.openbox = None

    def __enter__(self):
        os.makedirs(self.artifacts, exist_ok=True)
        self.scratch = tempfile.mkdtemp(prefix=f"orlimo-e2e-{self.name}-")
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self._interrupted)
        try:
            self._set_up()
        except BaseException:
            self._clean_up()
            raise
        return self

    def _set_up(self):
        if not os.path.isfile(os.path.join(self.app_dir, self.exe_name)):
            raise Failed(f"{self.exe_name} is not in {self.app_dir}")
        for tool in ("xdotool", "wmctrl", "xwininfo", "xprop", "import", "openbox", "timeout"):
            if shutil.which(tool) is None:
                raise Failed(f"{tool} is not installed")
        if not os.environ.get("DISPLAY"):
            raise Failed("no DISPLAY: run this under with-xvfb")
        # with-xvfb hands over once the server says it is ready; a loaded
        # machine has been seen to let clients in a moment later still.
        wait_until(f"the X server on {os.environ['DISPLAY']}",
                   lambda: run("xwininfo", "-root", check=False), 15)
        info = run("xwininfo", "-root")
        size = tuple(int(re.search(label + r":\s+(\d+)", info).group(1))
                     for label in ("Width", "Height"))
        if size != SCREEN_SIZE:
            raise Failed(f"the screen is {size}, not {SCREEN_SIZE}")
        self.openbox_log = open(os.path.join(self.artifacts, f"{self.name}-openbox.log"), "w")
        wait_until("openbox to manage the screen", self._openbox_managing, 20, 0.2)

    def _openbox_managing(self):
        if self.openbox is None or self.openbox.poll() is not None:
            if self.openbox is not None:
                log(f"openbox stopped ({self.openbox.returncode}); starting it again")
            self.openbox = subprocess.Popen(["openbox"], stdout=self.openbox_log,
                                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        return "Openbox" in run("wmctrl", "-m", check=False)

    def _interrupted(self, number, frame):
        raise Failed(f"interrupted by signal {number}")

    def __exit__(self, kind, error, tb):
        if error is not None or self.failures:
            shot = os.path.join(self.artifacts, f"{self.name}-last-screen.png")
            try:
                save_screenshot(shot)
                log(f"screen at the end: {shot}")
            except Exception:
                pass
        self._clean_up()
        if isinstance(error, Failed):
            self.failures.append(str(error))
            return True
        return False

    def _clean_up(self):
        for demo in self.demos:
            demo.stop()
        for helper in reversed(self.helpers):
            helper.stop()
        if self.openbox is not None:
            self.openbox.terminate()
            try:
                self.openbox.wait(5)
            except subprocess.TimeoutExpired:
                self.openbox.kill()
                self.openbox.wait()
            self.openbox_log.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def launch(self, folder=None, args=(), environment=None, favoured=False):
        # The introduction moves the pointer; it starts in a corner so the move shows.
        move_pointer(0, 0)
        demo = Demo(self, folder or self.app_dir, self.exe_name, args, environment, favoured)
        self.demos.append(demo)
        return demo

    def accessibility_bus(self):
        bus = AccessibilityBus(self)
        self.helpers.append(bus)
        return bus

    def copy_installation(self, label):
        """A copy of the output folder to break in some way."""
        folder = os.path.join(self.scratch, label)
        shutil.copytree(self.app_dir, folder)
        return folder

    def check(self, ok, message):
        if ok:
            log(f"ok: {message}")
        else:
            log(f"FAILED: {message}")
            self.failures.append(message)
        return ok


def chromium(s, window_size="1200,1000"):
    """Headless Chromium through Debian's chromedriver, with a profile of its
    own in the test's scratch folder and nothing fetched in the background."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="profile-", dir=s.scratch)
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={profile}", "--autoplay-policy=no-user-gesture-required",
                 f"--window-size={window_size}"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def main(name, scenario):
    test_run = TestRun(name)
    try:
        with test_run:
            scenario(test_run)
    except Failed as error:
        test_run.failures.append(str(error))
    except Exception:
        traceback.print_exc()
        test_run.failures.append("unexpected error")
    for demo in test_run.demos:
        # The animation log stays in the artifacts; the rest is worth reading here.
        out = "\n".join(line for line in demo.output().splitlines()
                        if not ANIMATION_LINE.match(line)).strip()
        if out:
            print(f"--- program output ({demo.log_path}) ---\n{out}")
    if test_run.failures:
        print(f"\n{len(test_run.failures)} check(s) failed in {name}:")
        for message in test_run.failures:
            print(f"  - {message}")
        sys.exit(1)
    log(f"{name}: all checks passed")

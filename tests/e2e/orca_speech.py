#!/usr/bin/env python3
"""What a real screen reader says: Orca on the demonstration.

Orca runs in the test's own D-Bus session with the AT-SPI bus, its home and
runtime folders in the test's scratch folder, and writes what it speaks to
its debug output ("SPEECH OUTPUT: '...'" lines), which this test reads
through a terminal so that every line comes as it is written. The program
has a short caption script of the test's own.

  introduction  from the start: each of the five introduction captions is
                spoken once as it shows; then option 2 chosen from the menu
                says the screen's name, Main Menu says so, and About's
                version and system lines are read.
  option        straight on option 2's screen: each caption is spoken once,
                and Space says "paused", then "playing".

Both end with the close box and Yes: the closing text is spoken once.
Skipped (exit 77) when Orca is not installed.
"""

import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import threading

from orlimo_e2e import (MainWindow, Shot, click, client_geometry, close_box, key, log, main, open_popup_menus, visible_windows,
                        wait_for_window, wait_until, wait_until_or_last)

SCRIPT = """\
0,1,0,0,5
First of the introduction#in two lines
0,2,0,0,5
Second of the introduction
0,3,0,0,5
Third of the introduction
0,4,0,0,5
Fourth of the introduction
0,5,0,0,5
Fifth of the introduction
2,1,1500,1500,2
Every employee is on one list
2,2,9000,1500,2
Teams gather employees under a supervisor
2,3,0,0,2
The same buttons on every screen
"""
INTRODUCTION = ["First of the introduction in two lines", "Second of the introduction",
                "Third of the introduction", "Fourth of the introduction", "Fifth of the introduction"]
CAPTIONS = ["Every employee is on one list", "Teams gather employees under a supervisor",
            "The same buttons on every screen"]
CLOSING = "Thank you for watching\r\n\r\n  Choose Done to close the demonstration.  \r\n"
CLOSING_SPOKEN = "Thank you for watching Choose Done to close the demonstration."

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*\{")


class Orca:
    """Orca with its debug output on a terminal of this test's, read line by line."""

    def __init__(self, s, runtime):
        self.lines = []
        self.lock = threading.Lock()
        self.runtime = runtime
        master, slave = pty.openpty()
        self.log = open(os.path.join(s.artifacts, f"{s.name}-orca.log"), "w")
        # A terminal makes Orca's debug file line-buffered. It is handed over
        # open: the terminal's name may not be reachable where the test runs.
        self.proc = subprocess.Popen(
            ["orca", f"--debug-file=/proc/self/fd/{slave}", "--replace"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            pass_fds=(slave,))
        os.close(slave)
        self.reader = threading.Thread(target=self._read, args=(master,), daemon=True)
        self.reader.start()

    def _read(self, fd):
        pending = b""
        while True:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *whole, pending = pending.split(b"\n")
            with self.lock:
                self.lines.extend(line.decode(errors="replace").rstrip("\r") for line in whole)
        os.close(fd)

    def said(self):
        """Everything spoken so far, one utterance an item."""
        with self.lock:
            return [m.group(1) for m in map(SPEECH.search, self.lines) if m]

    def started(self):
        with self.lock:
            return any("ORCA: Starting registry" in line for line in self.lines)

    def stop(self):
        if self.log.closed:
            return
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        # Orca's speech server outlives it: it is ended by the process id it
        # recorded in the runtime folder.
        pid_file = os.path.join(self.runtime, "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid_file) as f:
                os.kill(int(f.read().split()[0]), signal.SIGTERM)
        except (OSError, ValueError, IndexError):
            pass
        with self.lock:
            self.log.write("\n--- debug output ---\n" + "\n".join(self.lines) + "\n")
        self.log.close()


def quiet_speech_server(home):
    """Has the speech server speak into ALSA's null device.

    A virtual display has no sound card: the server would wait for one, and
    Orca for the server.
    """
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    config = os.path.join(home, ".config", "speech-dispatcher")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('AudioOutputMethod "alsa"\n'
                'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                'DefaultModule espeak-ng\n')


def times_said(said, text):
    return sum(text in utterance for utterance in said)


def start_orca(s):
    """Orca running, and the demonstration's folder with the test's data files."""
    if shutil.which("orca") is None:
        print("SKIP: orca is not installed (scripts/install-deps installs it)")
        sys.exit(77)
    folder = s.copy_installation("orca")
    with open(os.path.join(folder, "CAPTXT.DAT"), "w", newline="\r\n") as f:
        f.write(SCRIPT)
    with open(os.path.join(folder, "ORDEMO.DAT"), "w", newline="") as f:
        f.write(CLOSING)

    # Orca's settings and its speech server's socket stay in the scratch folder.
    home = os.path.join(s.scratch, "home")
    runtime = os.path.join(s.scratch, "runtime")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    os.chmod(runtime, 0o700)
    os.environ.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                      XDG_CONFIG_HOME=os.path.join(home, ".config"),
                      XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                      XDG_CACHE_HOME=os.path.join(home, ".cache"))
    quiet_speech_server(home)
    s.accessibility_bus()
    # Orca ends any other Orca of the same user as it starts, and gives up
    # itself when that one will not go: wait for an earlier one to finish.
    wait_until("no other Orca to be running",
               lambda: subprocess.run(["pgrep", "-x", "orca"], stdout=subprocess.DEVNULL).returncode != 0,
               60, 0.5)
    orca = Orca(s, runtime)
    s.helpers.append(orca)
    wait_until("Orca to start", orca.started, 60, 0.2)
    log("Orca is running")
    return orca, folder


def said_after(orca, start, text, timeout=30):
    """Waits until Orca has said text after its first start utterances."""
    wait_until(f'Orca to say "{text}"', lambda: times_said(orca.said()[start:], text), timeout, 0.1)
    log(f'Orca said "{text}"')


def close_and_hear_closing(s, orca, demo):
    # The close box asks to quit; Yes brings the closing sequence.
    close_box(demo.main_window())
    wait_for_window("Terminate", 15)
    key("Return")  # Yes, the default answer
    demo.wait_animation("closing-widen", timeout=30)
    wait_until("Orca to speak the closing text",
               lambda: times_said(orca.said(), CLOSING_SPOKEN), 30, 0.1)
    orca.stop()
    said = orca.said()
    count = times_said(said, CLOSING_SPOKEN)
    s.check(count == 1, f"Orca speaks the closing text once: {count} times")
    log("Orca said: " + " | ".join(said))
    return said


def check_once(s, said, texts, what):
    for n, text in enumerate(texts, 1):
        count = times_said(said, text)
        s.check(count == 1, f"Orca speaks {what} {n} once: {count} times")


def introduction(s):
    orca, folder = start_orca(s)
    demo = s.launch(folder)
    # Each is asked for while it shows: the introduction's waits must leave
    # the program free to answer.
    for n, caption in enumerate(INTRODUCTION, 1):
        said_after(orca, 0, caption)
    demo.wait_animation("caption-narrow", after=len(INTRODUCTION) - 1, timeout=30)

    # Option 2 from the Enter menu: its name is heard once its screen opens,
    # not only as the menu item's echo. The menus are worked with the
    # pointer: with a reader listening, every key waits for the reader's
    # word, which a loaded machine has been seen to give late or out of order.
    mw = MainWindow(demo.main_window()).wait_painted()
    click(*mw.enter_title_point())
    menu = client_geometry(wait_until("the Enter menu to open", open_popup_menus, 30, 0.1)[0])
    before = len(orca.said())
    click(menu.left + 40, menu.top + 11)  # its first item, Employees/Teams
    demo.wait_animation("reveal", timeout=30)
    said_after(orca, before, "Employees/Teams")
    said_after(orca, 0, CAPTIONS[0])

    before = len(orca.said())
    main_menu = mw.enabled_menu_titles(Shot())[1]  # Replay, Main Menu, Set Speed
    click((main_menu.left + main_menu.right) // 2, (main_menu.top + main_menu.bottom) // 2)
    said_after(orca, before, "Main menu")

    # Orca reads a dialog's texts as the dialog becomes active; when the
    # focus on its button reaches Orca first, it says the button alone (seen
    # on a loaded machine). A person would hear the dialog again by opening
    # it again: so does the test, once.
    lines = ("Version: W1.00", "Installed on ", "System release ")
    for attempt in (1, 2):
        utilities = mw.enabled_menu_titles(Shot())[4]
        click((utilities.left + utilities.right) // 2, (utilities.top + utilities.bottom) // 2)
        wait_until("the Utilities menu to open", open_popup_menus, 30, 0.1)
        before = len(orca.said())
        # Its last item, About, chosen from the keyboard as a reader's user
        # does: Up from none reaches it.
        key("Up")
        key("Return")
        wait_for_window("About ORLIMO", 15)
        heard = wait_until_or_last(
            lambda: all(times_said(orca.said()[before:], line) for line in lines), bool, 15, 0.1)
        key("Return")
        wait_until("About to close", lambda: not visible_windows("About ORLIMO"), 15)
        if heard:
            break
        log(f"About read without its texts (attempt {attempt}): {orca.said()[before:]!r}")
    s.check(heard, f"Orca reads About's version and system lines: {lines!r}")

    said = close_and_hear_closing(s, orca, demo)
    check_once(s, said, INTRODUCTION, "introduction caption")


def option(s):
    orca, folder = start_orca(s)
    demo = s.launch(folder, ["--option", "2"])
    said_after(orca, 0, CAPTIONS[0])
    # Held and let go from the keyboard: a listener hears each change.
    before = len(orca.said())
    key("space")
    said_after(orca, before, "paused")
    before = len(orca.said())
    key("space")
    said_after(orca, before, "playing")
    for n, caption in enumerate(CAPTIONS, 1):
        said_after(orca, 0, caption)
    demo.wait_animation("caption-narrow", after=len(CAPTIONS) - 1, timeout=30)
    said = close_and_hear_closing(s, orca, demo)
    check_once(s, said, CAPTIONS, "caption")


if __name__ == "__main__":
    cases = {"introduction": introduction, "option": option}
    if len(sys.argv) < 2 or sys.argv[1] not in cases:
        sys.exit(f"usage: orca_speech.py {{{'|'.join(cases)}}} --app-dir DIR --exe EXE --artifacts DIR")
    case = sys.argv.pop(1)
    main(f"screen-reader-orca-{case}", cases[case])

#!/usr/bin/env python3
"""orlimo-demo --record DIR: the tour rendered offscreen into a video and a page.

  timeline  the recording's animations (what widens and narrows, for how long,
            and when each caption starts) against a real run of the same
            screen under X, from the program's own animation log
  outputs   the files: ffprobe on both videos (codec, frame times on the
            recording's frame grid, a still picture sent once, length, fast
            start; every frame with --constant-rate), a frame in the middle of
            a cue shows that caption's box and one before the first cue none,
            captions.vtt holds the screen's captions in script order with the
            script's lines; also at 60 frames a second
  faults    a folder whose parent is missing, a non-empty folder, one holding
            only hidden files (named), a folder that is a file, no ffmpeg, a
            failing ffmpeg: a message, a non-zero exit, nothing left behind
  page      index.html in headless Chromium: from file:// it shows the captions
            it holds and says how to serve the folder, the captions track is
            off, the video plays, a chapter click and the arrow keys seek (and
            stop at either end), the video fits a laptop's window and a phone;
            served over http, it shows an edit to captions.vtt
  stop-signals  SIGINT, SIGTERM and SIGHUP in the middle of the tour: the
            signal's status, one line, the folder empty and ready for the
            next recording, nothing left in the temporary folder; an encoder
            that ignores the end of its input and SIGTERM is killed. SIGKILL,
            in the middle of the tour and as a web edition starts: nothing in
            the temporary folder, and the next run into the folder takes back
            the lock and unfinished files, says so in one line and completes
  one-at-a-time  a second recording into a folder being recorded into is
            refused at once, naming the first, which completes; the first
            makes the folder it records into
  full-disk  a recording onto a small disk that fills up: a message naming the
            file and the full disk, nothing left behind (root only)

Most cases record one screen (--option), which takes a few seconds; timeline,
outputs, page and narration read the recording the test e2e.recording made of
it (shared_recording.py) rather than each making the same one again. The whole
tour, stopped early in stop-signals, is measured by tools/bench/record-tour
instead.
"""

import functools
import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from orlimo_e2e import Failed, chromium, log, main, wait_until
# The screen every case records, Overtime Periods: four captions, about half a minute.
from shared_recording import FPS, OPTION, copy_of_recording, recording

PALE_YELLOW = (255, 255, 128)
CAPTION_TEXT = (0, 0, 200)
OUTPUTS = {"tour.mp4", "tour.webm", "captions.vtt", "chapters.vtt", "poster.png", "tour.css", "tour.js",
           "index.html",
           # The web edition beside the video, for the one screen recorded.
           "interactive.html", "demo.css", "demo.js", "main.png", "main@2x.png", "about.png", "about@2x.png",
           f"SCRN{OPTION}.png", f"SCRN{OPTION}@2x.png", "LiberationSans-Regular.ttf", "LiberationSans-Italic.ttf",
           "LiberationSans-Bold.ttf", "LICENSE-fonts.txt"}
LOG_LINE = re.compile(r"orlimo\.animation: (\S+) (start|end|frame=\d+) .*?t=([\d.]+)")


def environment(s, env):
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir(s))
    environment.pop("DISPLAY", None)  # it needs none
    environment.update(env or {})
    return environment


def record(s, folder, *args, env=None, timeout=300):
    exe = os.path.join(s.app_dir, s.exe_name)
    started = time.monotonic()
    result = subprocess.run([shutil.which("timeout"), "-k", "5", str(timeout), exe, "--record", folder, *args],
                            capture_output=True, text=True, env=environment(s, env), timeout=timeout + 10)
    log(f"recorded {' '.join(args)} in {time.monotonic() - started:.1f} s: exit {result.returncode}")
    with open(os.path.join(s.artifacts, f"{s.name}-record.log"), "a") as f:
        f.write(f"$ --record {folder} {' '.join(args)}\n{result.stderr}\n")
    return result


# A progress line: the first comes with the first frame, the encoders running.
PROGRESS = re.compile(r"^(introduction|screen \d+ of \d+), \d+%$")


class Recording:
    """A recording going on in the background, its standard error read as it
    comes. It is signalled directly, not through timeout, which would pass a
    signal on as a signal of its own."""

    def __init__(self, s, folder, *args, env=None):
        self.s, self.folder = s, folder
        self.lines = []
        self.proc = subprocess.Popen([os.path.join(s.app_dir, s.exe_name), "--record", folder, *args],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True, env=environment(s, env))
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.append(line.rstrip("\n"))

    def wait_under_way(self):
        wait_until("the recording to get under way",
                   lambda: any(PROGRESS.match(line) for line in self.lines) or self.proc.poll() is not None, 120)
        if self.proc.poll() is not None:
            raise Failed(f"the recording ended before it got under way: {self.lines[-3:]}")

    def finish(self, timeout=120):
        try:
            status = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failed(f"the recording was still running {timeout} s later")
        self.reader.join()
        with open(os.path.join(self.s.artifacts, f"{self.s.name}-record.log"), "a") as f:
            f.write(f"$ --record {self.folder}\n" + "\n".join(self.lines) + "\n")
        return status

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def runtime_dir(s):
    path = os.path.join(s.scratch, "runtime")
    os.makedirs(path, mode=0o700, exist_ok=True)
    return path


def script_captions(s, option):
    """The option's captions from CAPTXT.DAT, in sequence order, as lists of lines."""
    with open(os.path.join(s.app_dir, "CAPTXT.DAT"), encoding="latin-1") as f:
        lines = f.read().splitlines()
    captions = []
    for header, text in zip(lines[0::2], lines[1::2]):
        fields = header.split(",")
        if int(fields[0]) == option:
            captions.append((int(fields[1]), [part.strip() for part in text.strip().split("#")]))
    return [lines for _, lines in sorted(captions)]


def read_vtt(path):
    """The cues of a WebVTT file: (start, end, lines)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if not text.startswith("WEBVTT"):
        raise Failed(f"{path} does not start with WEBVTT")
    cues = []
    for block in text.split("\n\n")[1:]:
        rows = [r for r in block.strip().split("\n") if r]
        timing = next(i for i, r in enumerate(rows) if "-->" in r)
        start, end = (seconds(part.strip()) for part in rows[timing].split("-->"))
        cues.append((start, end, [unescape(r) for r in rows[timing + 1:]]))
    return cues


def seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)


def unescape(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")


def animations(text):
    """The animations of a log that have ended, in order: [name, start ms,
    last frame ms, frames]."""
    found, open_ = [], {}
    for line in text.splitlines():
        m = LOG_LINE.search(line)
        if not m:
            continue
        name, what, t = m.group(1), m.group(2), float(m.group(3))
        if what == "start":
            open_[name] = [name, t, None, 0]
        elif what == "end" and name in open_:
            found.append(open_.pop(name))
        elif name in open_:
            open_[name][3] += 1
            open_[name][2] = t
    return sorted(found, key=lambda a: a[1])


# -------------------------------------------------------------------- timeline

REAL_RUNS = 3


def real_run(s, captions, env):
    # Its own pace is what is compared: other work on the machine comes after.
    demo = s.launch(args=("--option", str(OPTION)), environment=env, favoured=True)
    wait_until("the last caption to narrow away",
               lambda: sum(1 for a in animations(demo.output())
                           if a[0] == "caption-narrow") >= captions, 120, 0.5)
    real = animations(demo.output())
    demo.stop()
    return real


def compare(real, recorded, frame):
    """What differs between a real run's animations and the recording's, as
    (ok, message) pairs."""
    names = lambda seq: [a[0] for a in seq]
    real = real[:len(recorded)]
    checks = [(names(real) == names(recorded),
               f"the same animations in the same order: real {names(real)}, recorded {names(recorded)}")]
    if len(real) < 2 or real[0][0] != "reveal":
        return checks + [(False, f"no reveal and caption in the real run's log: {real}")]
    # The captions are timed from the first one. Before it, the real run's
    # playback starts once the window has been redrawn at full size after the
    # reveal, which takes a machine-dependent few hundredths of a second; it
    # is held to one tick of the playback timer.
    lead_real, lead_rec = real[1][1] - real[0][2], recorded[1][1] - recorded[0][2]
    checks.append((abs(lead_real - lead_rec) <= 100,
                   f"the first caption starts {lead_rec:.0f} ms after the reveal recorded, "
                   f"{lead_real:.0f} ms for real"))
    real0, rec0 = real[1][1], recorded[1][1]
    for i, (a, b) in enumerate(zip(real, recorded)):
        if a[0] != b[0]:
            break
        if a[0] in ("reveal", "caption-widen", "caption-narrow"):
            length_a, length_b = a[2] - a[1], b[2] - b[1]
            checks.append((abs(length_a - length_b) <= frame,
                           f"{i}: {a[0]} takes {length_b:.0f} ms recorded, {length_a:.0f} ms for real"))
        if a[0] == "caption-widen":
            start_a, start_b = a[1] - real0, b[1] - rec0
            checks.append((abs(start_a - start_b) <= frame,
                           f"{i}: a caption starts at {start_b:.0f} ms recorded, {start_a:.0f} ms for real"))
    return checks


def timeline(s):
    env = {"QT_LOGGING_RULES": "orlimo.animation.info=true"}
    recorded = animations(recording(s)[1])

    # The recording is the same every time; the real run is paced by a
    # machine that other work may hold up for longer than a frame. A run that
    # differs is tried again, and the checks of the last run tried count.
    captions = len(script_captions(s, OPTION))
    for attempt in range(1, REAL_RUNS + 1):
        checks = compare(real_run(s, captions, env), recorded, 1000.0 / FPS)
        if all(ok for ok, _ in checks) or attempt == REAL_RUNS:
            break
        log(f"real run {attempt} differs: "
            f"{'; '.join(message for ok, message in checks if not ok)}; running it again")
    for ok, message in checks:
        s.check(ok, message)


# --------------------------------------------------------------------- outputs

def ffprobe(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                          "-show_entries",
                          "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames:"
                          "format=duration", "-of", "json", path],
                         capture_output=True, text=True, check=True, timeout=120).stdout
    data = json.loads(out)
    stream = data["streams"][0]
    return stream, float(data["format"]["duration"])


def frame_times(path):
    """The moments, in seconds, at which the video's frames appear."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "frame=best_effort_timestamp_time", "-of", "csv=p=0", path],
                         capture_output=True, text=True, check=True, timeout=120).stdout
    return [float(line.strip().rstrip(",")) for line in out.split() if line.strip()]


def top_level_boxes(path):
    names = []
    with open(path, "rb") as f:
        while True:
            head = f.read(8)
            if len(head) < 8:
                return names
            size = int.from_bytes(head[:4], "big")
            names.append(head[4:].decode("latin-1"))
            if size == 1:
                size = int.from_bytes(f.read(8), "big") - 8
            f.seek(size - 8, 1)


def frame_at(video, moment, scratch):
    """The frame of the video at the moment, as rows of (r, g, b)."""
    # Each frame lasts until the next: the fps filter repeats it at the
    # moment asked for, which a seek to that moment would skip.
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", video, "-vf", "fps=30", "-ss", f"{moment:.3f}",
                          "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         capture_output=True, check=True, timeout=60).stdout
    width, height = 1024, 768
    if len(raw) != width * height * 3:
        raise Failed(f"a frame of {len(raw)} bytes from {video} at {moment}")
    return raw, width, height


def near(rgb, want, slack):
    return all(abs(a - b) <= slack for a, b in zip(rgb, want))


def yellow_box(raw, width, height):
    """The bounds of the pale-yellow pixels (within coding error) and how many."""
    count, left, top, right, bottom = 0, width, height, -1, -1
    for y in range(0, height, 2):
        row = raw[y * width * 3:(y + 1) * width * 3]
        for x in range(0, width, 2):
            if near(row[3 * x:3 * x + 3], PALE_YELLOW, 12):
                count += 1
                left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
    return count * 4, (left, top, right, bottom)


def blue_text(raw, width, box):
    """Pixels of caption text in the box. Thin strokes lose their full colour
    to the video's halved colour resolution, but stay clearly blue."""
    left, top, right, bottom = box
    n = 0
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            i = 3 * (y * width + x)
            r, b = raw[i], raw[i + 2]
            if b - r > 60 and r < 150:
                n += 1
    return n


def outputs(s):
    want = script_captions(s, OPTION)
    for fps, constant in ((FPS, False), (60, False), (30, True)):
        if (fps, constant) == (FPS, False):
            out, said = recording(s)
        else:
            out = os.path.join(s.scratch, f"out{fps}{'-constant' if constant else ''}")
            os.mkdir(out)
            result = record(s, out, "--option", str(OPTION), "--fps", str(fps),
                            *(["--constant-rate"] if constant else []))
            if not s.check(result.returncode == 0, f"the recording at {fps} fps succeeded: {result.stderr[-300:]}"):
                continue
            said = result.stderr
        s.check(set(os.listdir(out)) == OUTPUTS, f"the folder holds exactly {sorted(OUTPUTS)}: {sorted(os.listdir(out))}")
        s.check("screen 1 of 1" in said and "%" in said,
                "progress is reported on standard error")

        chapters = read_vtt(os.path.join(out, "chapters.vtt"))
        s.check([c[2] for c in chapters] == [["Overtime Periods"]],
                f"one chapter, named as the menu item: {chapters}")
        length = chapters[-1][1]

        mp4, webm = os.path.join(out, "tour.mp4"), os.path.join(out, "tour.webm")
        for path, codec in ((mp4, "h264"), (webm, "vp9")):
            stream, duration = ffprobe(path)
            frames = int(stream["nb_read_frames"])
            s.check(stream["codec_name"] == codec and stream["pix_fmt"] == "yuv420p",
                    f"{os.path.basename(path)} is {codec}, yuv420p: {stream['codec_name']}, {stream['pix_fmt']}")
            s.check((stream["width"], stream["height"]) == (1024, 768), f"1024x768: {stream}")
            times = frame_times(path)
            off_grid = [t for t in times if abs(t * fps - round(t * fps)) > fps * 0.0011]
            s.check(times and not off_grid and times == sorted(times) and len(set(times)) == len(times),
                    f"every frame of {os.path.basename(path)} falls on the {fps}-a-second grid, in order: "
                    f"{off_grid[:5]}")
            # Captions hold for seconds: a still picture is sent once, not
            # once a frame, unless every frame is asked for; the last one is
            # there at the end.
            s.check(frames == len(times) and (abs(frames - round(length * fps)) <= 1 if constant
                                              else frames < length * fps / 3),
                    f"{frames} frames in {os.path.basename(path)} for {length:.3f} s at {fps} a second"
                    f"{', every one' if constant else ''}")
            s.check(times and abs(times[-1] - (length - 1 / fps)) < 0.002,
                    f"the last frame of {os.path.basename(path)} shows at {times[-1] if times else None}, "
                    f"a frame before the end {length:.3f}")
            s.check(abs(duration - length) <= 2.0 / fps,
                    f"{os.path.basename(path)} lasts {duration:.3f} s, the chapters {length:.3f} s")
        boxes = top_level_boxes(mp4)
        s.check("moov" in boxes and boxes.index("moov") < boxes.index("mdat"),
                f"the MP4's index comes before its data (fast start): {boxes}")

        cues = read_vtt(os.path.join(out, "captions.vtt"))
        s.check([c[2] for c in cues] == want,
                f"captions.vtt has the screen's {len(want)} captions in order, with the script's lines: "
                f"{[c[2] for c in cues]}")
        s.check(all(a[1] <= b[0] for a, b in zip(cues, cues[1:])) and all(c[0] < c[1] for c in cues),
                "the cues follow each other without overlapping")
        if fps != 30 or constant or not cues:
            continue
        before_count, _ = yellow_box(*frame_at(mp4, cues[0][0] - 0.5, s.scratch))
        s.check(before_count == 0, f"half a second before the first cue no caption box shows "
                                   f"({before_count} pale-yellow pixels)")
        for start, end, lines in cues:
            raw, width, height = frame_at(mp4, (start + end) / 2, s.scratch)
            count, box = yellow_box(raw, width, height)
            area = (box[2] - box[0] + 2) * (box[3] - box[1] + 2)
            s.check(count > 2000 and count > 0.5 * area and blue_text(raw, width, box) > 100,
                    f"the middle of the cue '{lines[0]}' shows a caption box with text: "
                    f"{count} pale-yellow pixels in {box}")


# ----------------------------------------------------------------------- faults

def faults(s):
    def fails(what, folder, env=None, message=None):
        result = record(s, folder, "--option", str(OPTION), env=env, timeout=120)
        s.check(result.returncode != 0, f"{what}: exit status {result.returncode}")
        s.check(message is None or re.search(message, result.stderr),
                f"{what}: the message says so: {result.stderr.strip()[-300:]!r}")
        return result

    missing = os.path.join(s.scratch, "missing")
    fails("a missing parent folder", os.path.join(missing, "tour"), message=f"parent {re.escape(missing)} does not exist")
    s.check(not os.path.exists(missing), "a missing parent folder is not made")
    full = os.path.join(s.scratch, "full")
    os.mkdir(full)
    with open(os.path.join(full, "keep.txt"), "w") as f:
        f.write("mine\n")
    fails("a folder that is not empty", full, message="not empty")
    s.check(os.listdir(full) == ["keep.txt"], "a folder that is not empty is left alone")
    fails("a file in place of a folder", os.path.join(full, "keep.txt"), message="not a folder")

    # What a recording that was killed outright leaves, its lock file no
    # longer locked by anyone.
    leftovers = os.path.join(s.scratch, "leftovers")
    os.mkdir(leftovers)
    left = {name: f"{name} of process 1\n" for name in
            (".tour.webm.part", ".tour.mp4.part", ".record.lock", ".poster.png.part", ".ffmpeg.log")}
    for name, text in left.items():
        with open(os.path.join(leftovers, name), "w") as f:
            f.write(text)
    fails("a folder holding only hidden files", leftovers,
          message=r"not empty \(hidden: \.ffmpeg\.log, \.poster\.png\.part, \.record\.lock and 2 more\)")
    kept = {}
    for name in os.listdir(leftovers):
        with open(os.path.join(leftovers, name)) as f:
            kept[name] = f.read()
    s.check(kept == left, f"a folder holding only hidden files is left alone: {sorted(kept)}")

    empty = os.path.join(s.scratch, "empty")
    os.mkdir(empty)
    fails("no ffmpeg", empty, env={"PATH": "/nonexistent"}, message="ffmpeg")
    s.check(os.listdir(empty) == [], f"no ffmpeg leaves nothing behind: {os.listdir(empty)}")

    fake = os.path.join(s.scratch, "fakebin")
    os.mkdir(fake)
    with open(os.path.join(fake, "ffmpeg"), "w") as f:
        f.write("#!/bin/sh\nhead -c 100000 > /dev/null\necho 'Conversion failed: disk full' >&2\nexit 1\n")
    os.chmod(os.path.join(fake, "ffmpeg"), 0o755)
    fails("ffmpeg failing", empty, env={"PATH": fake + os.pathsep + os.environ["PATH"]},
          message=r"ffmpeg.*(failed|status)(.|\n)*disk full")
    s.check(os.listdir(empty) == [], f"a failing ffmpeg leaves nothing behind: {os.listdir(empty)}")

    if os.geteuid() != 0:
        locked = os.path.join(s.scratch, "locked")
        os.mkdir(locked, 0o555)
        fails("a folder that cannot be written to", locked, message="cannot be written")
    else:
        log("running as root: every folder is writable, the unwritable case is not tried")


# ------------------------------------------------------------------------- page

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def page(s):
    # A copy: captions.vtt is edited below.
    out, _ = copy_of_recording(s, "page")
    cues = read_vtt(os.path.join(out, "captions.vtt"))
    chapters = read_vtt(os.path.join(out, "chapters.vtt"))
    for name in ("index.html", "tour.css", "tour.js"):
        with open(os.path.join(out, name), encoding="utf-8") as f:
            s.check(not re.search(r"""(src=|href=|url\(|fetch\()["']?(https?:)?//""", f.read()),
                    f"{name} fetches nothing from the network")

    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    driver = chromium(s)
    server = None
    try:
        js = driver.execute_script

        def open_page(address, texts_from):
            """Opens the page and waits until it has put its captions and
            chapters in place, telling where it took them from."""
            driver.get(address)
            return wait_until(f"the page's captions and chapters from the {texts_from}",
                              lambda: js("return document.body.dataset.texts") == texts_from, 30)

        def transcript():
            return js("return Array.from(document.querySelectorAll('#transcript li'),"
                      " li => li.textContent.replace(/^\\S+ /, ''))")

        def hint_shown():
            return driver.find_element(By.ID, "serve-hint").is_displayed()

        # From file:// the browser lets the page read no file beside it: it
        # shows the captions it holds, and says how to see edits.
        open_page("file://" + os.path.join(out, "index.html"), "page")
        video = driver.find_element(By.ID, "tour")
        s.check(transcript() == [" ".join(c[2]) for c in cues],
                f"the transcript shows the page's own copy of the captions from file://: {transcript()}")
        s.check(hint_shown(), "the page says how to serve the folder to see edits")
        s.check(len(driver.find_elements(By.CSS_SELECTOR, "a[href='interactive.html']")) == 1,
                "the video's page links to the interactive edition beside it")
        wait_until("the video's metadata", lambda: js("return arguments[0].readyState >= 1", video), 30)
        s.check(abs(js("return arguments[0].duration", video) - chapters[-1][1]) < 0.2,
                "the page's video has the recording's length")
        loaded = js("return arguments[0].textTracks[0].cues.length", video)
        s.check(loaded == len(cues), f"the captions track has all {len(cues)} cues from file://: {loaded}")
        s.check(js("return arguments[0].textTracks[0].mode", video) != "showing",
                "the captions track is off by default, as the picture has the captions")

        # Plays from just before the first caption until it is the active cue.
        js("arguments[0].muted = true; arguments[0].currentTime = arguments[1]; return arguments[0].play()",
           video, max(cues[0][0] - 0.5, 0))
        shown = wait_until("a caption cue on show", lambda: js(
            "var c = arguments[0].textTracks[0].activeCues; return c && c.length ? c[0].text : ''",
            video), 20)
        s.check(shown.split("\n") == cues[0][2], f"the first caption is on show while it plays: {shown!r}")
        s.check(js("return !arguments[0].paused && arguments[0].currentTime > 0", video), "the video plays")

        # Space pauses, wherever the focus is outside the buttons.
        driver.find_element(By.TAG_NAME, "h1").click()
        driver.find_element(By.TAG_NAME, "body").send_keys(Keys.SPACE)
        s.check(wait_until("Space to pause", lambda: js("return arguments[0].paused", video), 5),
                "Space pauses the video")

        # Right and Left step from caption to caption, and at either end go
        # no further than the video does; the status line tells each step.
        last, end = cues[-1], chapters[-1][1]
        after_last = (last[1] + end) / 2 if end - last[1] > 0.2 else (last[0] + last[1]) / 2
        steps = [("Right to the next caption", (cues[0][0] + cues[0][1]) / 2, Keys.ARROW_RIGHT, cues[1][0],
                  f"Caption 2 of {len(cues)}"),
                 ("Left to the caption before", (cues[1][0] + cues[1][1]) / 2, Keys.ARROW_LEFT, cues[0][0],
                  f"Caption 1 of {len(cues)}"),
                 ("Right after the last caption stays", after_last, Keys.ARROW_RIGHT, after_last,
                  "No caption after this one"),
                 ("Left before the first caption to the start", cues[0][0] / 2, Keys.ARROW_LEFT, 0,
                  "Start of the video")]
        for what, moment, key, want, status in steps:
            js("arguments[0].pause(); arguments[0].currentTime = arguments[1];"
               "document.getElementById('step').textContent = ''", video, moment)
            driver.find_element(By.TAG_NAME, "body").send_keys(key)
            told = wait_until(f"{what}: the status line", lambda: js(
                "return document.getElementById('step').textContent"), 5)
            now = js("return arguments[0].currentTime", video)
            s.check(told == status and abs(now - want) < 0.05,
                    f"{what}: from {moment:.3f} to {want:.3f}: at {now:.3f}, saying {told!r}")

        # A chapter, by click and by keyboard, seeks to its screen.
        buttons = driver.find_elements(By.CSS_SELECTOR, "#chapters button")
        s.check([b.text.split(" ", 1)[1] for b in buttons] == [c[2][0] for c in chapters],
                f"the chapter list names the chapters: {[b.text for b in buttons]}")
        js("arguments[0].pause(); arguments[0].currentTime = arguments[1]", video, chapters[-1][1] - 1)
        buttons[0].click()
        now = wait_until("the chapter click to seek", lambda: (lambda t: t if t < chapters[0][1] - 2 else None)(
            js("return arguments[0].currentTime", video)), 10)
        s.check(abs(now - chapters[0][0]) < 1.0, f"a chapter click goes to its start {chapters[0][0]}: {now}")
        s.check(buttons[0].get_attribute("aria-current") == "true", "the chapter on show is marked")
        s.check(js("return arguments[0].tabIndex >= 0", buttons[0]), "the chapters are reachable by Tab")
        js("arguments[0].pause(); arguments[0].currentTime = arguments[1]", video, chapters[-1][1] - 1)
        buttons[0].send_keys(Keys.ENTER)
        now = wait_until("Enter on a chapter to seek", lambda: (lambda t: t if t < chapters[0][1] - 2 else None)(
            js("return arguments[0].currentTime", video)), 10)
        s.check(abs(now - chapters[0][0]) < 1.0, f"Enter on a chapter goes to its start: {now}")

        # The video with its controls, and the start of the chapter list, are
        # in sight without scrolling, and nothing is wider than the screen.
        for what, width, height, mobile in (("a 1280 x 800 window, less the browser's bars", 1280, 690, False),
                                            ("a phone", 390, 844, True)):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 2 if mobile else 1, "mobile": mobile})
            box = js("var v = arguments[0].getBoundingClientRect(),"
                     " c = document.querySelector('#chapters button').getBoundingClientRect();"
                     " return [v.left, v.top, v.right, v.bottom, c.top, document.documentElement.scrollWidth,"
                     " innerWidth, innerHeight]", video)
            s.check(box[6:] == [width, height] and box[0] >= 0 and box[1] >= 0 and box[2] <= width
                    and box[3] <= height and box[4] < height and box[5] <= width and box[2] - box[0] > width / 2,
                    f"on {what} the video and the first chapter are in sight: video {box[:4]}, "
                    f"chapter at {box[4]}, page {box[5]} wide, viewport {box[6:]}")
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

        # Served over http, the page reads captions.vtt beside it: an edit to
        # it shows.
        edited = "Edited in the folder"
        path = os.path.join(out, "captions.vtt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(f"\n{cues[0][2][0]}\n", f"\n{edited}\n", 1))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=out))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        open_page(f"http://127.0.0.1:{server.server_address[1]}/index.html", "folder")
        want = [" ".join([edited] + cues[0][2][1:])] + [" ".join(c[2]) for c in cues[1:]]
        s.check(transcript() == want, f"over http the page shows the edited captions.vtt: {transcript()}")
        first = js("return arguments[0].textTracks[0].cues[0].text", driver.find_element(By.ID, "tour"))
        s.check(first.split("\n")[0] == edited, f"the captions track has the edit: {first!r}")
        s.check(not hint_shown(), "served over http, the page does not ask to be served")
    finally:
        driver.quit()
        if server:
            server.shutdown()
            server.server_close()


# ------------------------------------------------------------------ stop-signals

# Stands in for an encoder that neither ends at the end of its input nor on
# SIGTERM: only a kill ends it, or, should the recording not kill it, the end
# of the test that made it.
STUBBORN_FFMPEG = "#!/bin/sh\ntrap '' INT TERM HUP\ncat > /dev/null\nwhile [ -e '{0}' ]; do sleep 1; done\n"


def stop_signals(s):
    folder = os.path.join(s.scratch, "stopped")
    temp = os.path.join(s.scratch, "temp")
    stubborn = os.path.join(s.scratch, "stubborn")
    for path in (folder, temp, stubborn):
        os.mkdir(path)
    with open(os.path.join(stubborn, "ffmpeg"), "w") as f:
        f.write(STUBBORN_FFMPEG.format(stubborn))
    os.chmod(os.path.join(stubborn, "ffmpeg"), 0o755)

    # One after the other into the same folder: each recording starts in the
    # folder the one before was stopped in. The whole tour takes minutes, so
    # the signal comes well before its end.
    for number, status, path in ((signal.SIGINT, 130, None), (signal.SIGTERM, 143, stubborn),
                                 (signal.SIGHUP, 129, None)):
        name = signal.Signals(number).name
        env = {"TMPDIR": temp}
        if path:
            name += " with an encoder that only a kill ends"
            env["PATH"] = path + os.pathsep + os.environ["PATH"]
        recording = Recording(s, folder, env=env)
        try:
            recording.wait_under_way()
            os.kill(recording.proc.pid, number)
            ended = recording.finish()
        finally:
            recording.kill()
        said = [line for line in recording.lines if not PROGRESS.match(line)]
        s.check(ended == status, f"{name}: exit status {ended}, expected {status}")
        s.check(len(said) == 1 and re.fullmatch(rf"orlimo-demo: recording stopped by {signal.Signals(number).name}; .*",
                                                said[0]),
                f"{name}: one line says so: {said}")
        s.check(os.listdir(folder) == [], f"{name}: the folder is left empty: {os.listdir(folder)}")
        s.check(os.listdir(temp) == [], f"{name}: nothing is left in the temporary folder: {os.listdir(temp)}")


    killed(s, folder, temp)


def web_edition(s, folder, env=None, timeout=120):
    exe = os.path.join(s.app_dir, s.exe_name)
    result = subprocess.run([shutil.which("timeout"), "-k", "5", str(timeout), exe, "--web", folder,
                             "--option", str(OPTION)],
                            capture_output=True, text=True, env=environment(s, env), timeout=timeout + 10)
    with open(os.path.join(s.artifacts, f"{s.name}-record.log"), "a") as f:
        f.write(f"$ --web {folder}\n{result.stderr}\n")
    return result


def killed(s, folder, temp):
    """A kill leaves no time to remove anything: the next run into the
    folder has to tell what was left and take it back."""
    env = {"TMPDIR": temp}
    whole = os.path.join(s.scratch, "whole")
    result = web_edition(s, whole, env)
    if not s.check(result.returncode == 0, f"a web edition into a new folder: {result.stderr[-300:]!r}"):
        return
    site = sorted(os.listdir(whole))

    recording = Recording(s, folder, env=env)
    try:
        recording.wait_under_way()
        os.kill(recording.proc.pid, signal.SIGKILL)
        ended = recording.finish()
    finally:
        recording.kill()
    left = sorted(os.listdir(folder))
    s.check(ended == -signal.SIGKILL and {".record.lock", ".tour.mp4.part", ".tour.webm.part", ".ffmpeg.log"} <= set(left),
            f"SIGKILL: exit {ended}, the lock and the unfinished files stay: {left}")
    s.check(os.listdir(temp) == [], f"SIGKILL: nothing is left in the temporary folder: {os.listdir(temp)}")
    result = web_edition(s, folder, env)
    s.check(result.returncode == 0 and result.stderr.splitlines() == [
        f"orlimo-demo: removed what an earlier, stopped run left in {folder}: {', '.join(left)}"],
            f"after SIGKILL a web edition takes back what the recording left, in one line: "
            f"exit {result.returncode}, {result.stderr.strip()[-400:]!r}")
    s.check(sorted(os.listdir(folder)) == site, f"after SIGKILL the folder holds the whole web edition: "
                                                f"{sorted(os.listdir(folder))}")

    # A web edition killed as soon as it holds its folder, into a folder it made.
    starting = os.path.join(s.scratch, "starting")
    lock = os.path.join(starting, ".record.lock")
    edition = subprocess.Popen([os.path.join(s.app_dir, s.exe_name), "--web", starting, "--option", str(OPTION)],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=environment(s, env))
    try:
        wait_until("the web edition's lock", lambda: os.path.exists(lock) or edition.poll() is not None, 60)
        os.kill(edition.pid, signal.SIGKILL)
        ended = edition.wait(60)
    finally:
        if edition.poll() is None:
            edition.kill()
            edition.wait()
    left = sorted(os.listdir(starting))
    s.check(ended == -signal.SIGKILL and ".record.lock" in left,
            f"a web edition killed as it starts: exit {ended}, its lock stays: {left}")
    s.check(os.listdir(temp) == [], f"a web edition killed: nothing is left in the temporary folder: {os.listdir(temp)}")
    result = web_edition(s, starting, env)
    s.check(result.returncode == 0 and re.fullmatch(
        rf"orlimo-demo: removed what an earlier, stopped run left in {re.escape(starting)}: [^\n]*\.record\.lock[^\n]*\n",
        result.stderr), f"the same command again takes its folder back: exit {result.returncode}, "
                        f"{result.stderr.strip()[-400:]!r}")
    s.check(sorted(os.listdir(starting)) == site, f"the folder holds the whole web edition: {sorted(os.listdir(starting))}")


# ----------------------------------------------------------------- one-at-a-time

def one_at_a_time(s):
    parent = os.path.join(s.scratch, "site")
    os.mkdir(parent)
    folder = os.path.join(parent, "tour")
    first = Recording(s, folder, "--option", str(OPTION))
    try:
        first.wait_under_way()
        # Held still, so that it is certainly recording while the second tries.
        os.kill(first.proc.pid, signal.SIGSTOP)
        try:
            second = record(s, folder, "--option", str(OPTION), timeout=60)
        finally:
            os.kill(first.proc.pid, signal.SIGCONT)
        ended = first.finish()
    finally:
        first.kill()
    s.check(second.returncode == 1, f"the second recording is refused: exit status {second.returncode}")
    s.check(re.fullmatch(rf"orlimo-demo: cannot record: the folder {re.escape(folder)} is in use by another "
                         rf"recording \(process {first.proc.pid}, started \d{{4}}-\d\d-\d\d \d\d:\d\d:\d\d\)\.\n",
                         second.stderr),
            f"the second recording says at once which one is recording there: {second.stderr!r}")
    s.check(ended == 0, f"the first recording, into a folder it made, completes: exit status {ended}: {first.lines[-3:]}")
    s.check(os.path.isdir(folder) and set(os.listdir(folder)) == OUTPUTS,
            f"the folder holds all the first recording's files: {sorted(os.listdir(folder)) if os.path.isdir(folder) else None}")


# --------------------------------------------------------------------- full-disk

# A screen recorded alone takes about 1 MB, most of it video.
DISK_SIZE = "512k"


def full_disk(s):
    if os.geteuid() != 0:
        log("not root: no small disk can be mounted; skipped")
        sys.exit(77)
    disk = os.path.join(s.scratch, "disk")
    temp = os.path.join(s.scratch, "temp")
    os.mkdir(disk)
    os.mkdir(temp)
    # Room for the start of the videos, not for all of them.
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={DISK_SIZE}", "tmpfs", disk],
                             capture_output=True, text=True)
    if mounted.returncode != 0:
        log(f"a small disk cannot be mounted: {mounted.stderr.strip()}; skipped")
        sys.exit(77)
    try:
        result = record(s, disk, "--option", str(OPTION), env={"TMPDIR": temp})
        s.check(result.returncode == 1, f"a full disk fails the recording: exit status {result.returncode}")
        s.check(re.search(rf"^orlimo-demo: recording failed: cannot write {re.escape(disk)}/\.tour\.(mp4|webm)\.part: "
                          r"No space left on device", result.stderr, re.M),
                f"the message names the file and the full disk: {result.stderr.strip()[-400:]!r}")
        s.check(os.listdir(disk) == [], f"nothing is left on the disk: {os.listdir(disk)}")
        s.check(os.listdir(temp) == [], f"nothing is left in the temporary folder: {os.listdir(temp)}")
    finally:
        if subprocess.run(["umount", disk]).returncode != 0:
            subprocess.run(["umount", "-l", disk])


# ------------------------------------------------------------------- narration

def silences(path):
    """The silent stretches of a video's sound, as (start, end) seconds."""
    said = subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-i", path, "-map", "0:a:0", "-af",
                           "silencedetect=noise=-45dB:d=0.1", "-f", "null", "-"],
                          capture_output=True, text=True, check=True, timeout=120).stderr
    starts = [float(x) for x in re.findall(r"silence_start: (-?[0-9.]+)", said)]
    ends = [float(x) for x in re.findall(r"silence_end: ([0-9.]+)", said)]
    # A silence running to the end is not closed.
    ends += [float("inf")] * (len(starts) - len(ends))
    return list(zip(starts, ends))


def sound_digest(path):
    return subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0",
                           "-c", "copy", "-f", "md5", "-"],
                          capture_output=True, text=True, check=True, timeout=120).stdout.strip()


def audio_codec(path):
    return subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a", "-show_entries", "stream=codec_name",
                           "-of", "csv=p=0", path], capture_output=True, text=True, check=True, timeout=60).stdout.split()


def narration(s):
    """--narrate: both videos carry the captions spoken, each from its cue and
    over before the next, the same every time; without it they stay silent."""
    folders = {"silent": recording(s)[0]}
    for name, args in (("narrated", ("--narrate",)), ("again", ("--narrate",))):
        folders[name] = os.path.join(s.scratch, name)
        os.mkdir(folders[name])
        started = time.monotonic()
        result = record(s, folders[name], "--option", str(OPTION), *args)
        if not s.check(result.returncode == 0, f"the {name} recording succeeded: {result.stderr[-400:]}"):
            return
        size = sum(os.path.getsize(os.path.join(folders[name], v)) for v in ("tour.mp4", "tour.webm"))
        log(f"{name}: {time.monotonic() - started:.1f} s, videos {size / 1e6:.2f} MB")
    silent, narrated = folders["silent"], folders["narrated"]
    for video, codec in (("tour.mp4", "aac"), ("tour.webm", "opus")):
        s.check(audio_codec(os.path.join(silent, video)) == [], f"the silent {video} has no sound track")
        s.check(audio_codec(os.path.join(narrated, video)) == [codec],
                f"the narrated {video} has one {codec} track: {audio_codec(os.path.join(narrated, video))}")
    cues = read_vtt(os.path.join(narrated, "captions.vtt"))
    s.check(len(cues) == 4, f"four captions: {len(cues)}")
    for video in ("tour.mp4", "tour.webm"):
        quiet = silences(os.path.join(narrated, video))
        for n, (start, end, _) in enumerate(cues):
            spoken = [e for _, e in quiet if start <= e <= start + 0.3]
            s.check(spoken, f"{video}: caption {n + 1}'s speech starts within 0.3 s of its cue at {start:.2f} s: "
                            f"silences {quiet}")
            # At the normal speed the speech is over before the next caption.
            before_next = (cues[n + 1][0] if n + 1 < len(cues) else end) - 0.02
            s.check(any(a <= before_next <= b for a, b in quiet),
                    f"{video}: caption {n + 1}'s speech is over by {before_next:.2f} s: silences {quiet}")
        s.check(sound_digest(os.path.join(narrated, video)) == sound_digest(os.path.join(folders["again"], video)),
                f"{video}: the same recording gives the same sound")


CASES = {"narration": narration, "timeline": timeline, "outputs": outputs, "faults": faults, "page": page, "stop-signals": stop_signals,
         "one-at-a-time": one_at_a_time, "full-disk": full_disk}

if __name__ == "__main__":
    case = sys.argv.pop(1)
    main(f"record-{case}", CASES[case])

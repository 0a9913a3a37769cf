#!/usr/bin/env python3
"""orlimo-demo --web DIR: the interactive web edition in headless Chromium,
opened from file:// as a visitor opens the folder.

  site  the folder (its size, nothing fetched from elsewhere, the fonts and
        their licence); the introduction plays and the menus open after it;
        a screen opened through the menus by keyboard and one by mouse;
        Replay, Set Speed (captions stopped until Replay) and Main Menu;
        Space, Right and Left; a deep link to a caption at a speed; a caption's
        box against the program's own layout and its times against the
        program's exported timeline; no caption text wider than its box; a phone;
        Quit, the closing text, Done and the end screen with the seller's link;
        the events a seller's page hears, also by postMessage; Read aloud,
        off until turned on and kept through a reload, speaking each caption
        with its caption event and stopping with Right, Replay and its own
        button, speaking the video page's cues as the video reaches them, and
        absent without speech or with a narrated video; no console error;
        axe-core finds no serious or critical violation; --record's
        interactive page linking back; a missing picture refused by name

The page is timed by the frames Chromium draws, against the times the
program exported for the screen; widgets.tst_webexport holds those to the
program's own animation log on its virtual clock, so no run of the desktop
program under a busy machine's wall clock comes into it.
"""

import json
import os
import re
import subprocess
import sys

from orlimo_e2e import Failed, chromium, log, main, wait_until, wait_until_or_last, holds_for
from shared_recording import copy_of_recording

OPTION = 17  # Overtime Periods: four captions, about half a minute
LINK = ("https://orlimo.example/trial", "Ask for a free trial")
MOST_BYTES = 3 * 1000 * 1000
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web", "node_modules", "axe-core", "axe.min.js")

# Installed before the page's own script runs: what the page tells a seller's
# page (its events), and every frame Chromium draws with the caption box and
# the screen picture as they are then.
WATCH = r"""
window.__events = [];
for (const name of ["orlimo:screen", "orlimo:caption", "orlimo:end"]) {
  document.addEventListener(name, e => window.__events.push(Object.assign({type: name, at: performance.now()},
                                                                         e.detail)));
}
window.__frames = [];
(function sample(t) {
  const caption = document.getElementById("caption");
  const picture = document.getElementById("picture");
  const shown = el => !!el && !el.hidden && el.getClientRects().length > 0
      && getComputedStyle(el).visibility !== "hidden";
  window.__frames.push([t, shown(picture), shown(caption) ? caption.getBoundingClientRect().width : 0,
                        caption ? Number(caption.dataset.seq || 0) : 0]);
  if (window.__frames.length > 20000) window.__frames.splice(0, 10000);
  requestAnimationFrame(sample);
})(performance.now());
"""

# In place of the browser's voices, also installed first: every speak() and
# cancel() with its moment and the video's time where there is a video, and
# each key press and click from the start of its handling to its end, so that
# a cancel can be told to come from the press itself.
SPEECH = r"""
window.__speech = [];
(function () {
  const note = (what, more) => {
    const video = document.querySelector("video");
    window.__speech.push(Object.assign({what: what, at: performance.now(), video: video && video.currentTime},
                                       more));
  };
  Object.defineProperty(window, "speechSynthesis", {configurable: true, value: {
    speak: u => note("speak", {text: u.text, lang: u.lang}), cancel: () => note("cancel"),
    pause() {}, resume() {}, getVoices: () => [], speaking: false, pending: false, paused: false}});
  for (const type of ["keydown", "click"]) {
    window.addEventListener(type, () => note(type), true);
    window.addEventListener(type, () => note(type + " handled"));
  }
})();
"""
# A browser without the Web Speech API.
NO_SPEECH = 'Object.defineProperty(window, "speechSynthesis", {configurable: true, value: undefined});'


def cancels_in(said, press, after):
    """Whether the first `press` ("keydown" or "click") after said[after] cancels speech while it is handled."""
    start = next(i for i in range(after + 1, len(said)) if said[i]["what"] == press)
    end = next(i for i in range(start, len(said)) if said[i]["what"] == press + " handled")
    return any(e["what"] == "cancel" for e in said[start:end])


def export(s, folder, *args):
    return subprocess.run([os.path.join(s.app_dir, s.exe_name), "--web", folder, *args],
                          capture_output=True, text=True, timeout=240)


def page_data(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r'<script type="application/json" id="demo-data">(.*?)</script>', text, re.S)
    if not found:
        raise Failed(f"{path} holds no data")
    return json.loads(found.group(1))


def speed_index(data, speed):
    return next(i for i, offered in enumerate(data["speeds"]) if offered["seconds"] == speed)


def exported_timeline(data, screen, speed):
    """The screen's timed captions at that caption speed, as the program
    exported them: times in seconds from the picture's reveal's first frame.
    The program played them once; at another speed each caption holds as
    long as its holds say, and what follows its hold moves by the
    difference."""
    index, shift, moved = speed_index(data, speed), 0.0, []
    for timed in screen["timeline"]["captions"]:
        timed = dict(timed, start=timed["start"] + shift, widen=[[t + shift, w] for t, w in timed["widen"]])
        if "hold" in timed:
            shift += timed["holds"][index] - timed["hold"]
            timed.update(hold=timed["holds"][index], narrowStart=timed["narrowStart"] + shift,
                         narrow=[[t + shift, w] for t, w in timed["narrow"]], end=timed["end"] + shift)
        moved.append(timed)
    return moved


def replay_lead_in(data, screen, speed):
    """What the program gives from Replay to the first caption's first frame."""
    return screen["timeline"]["replayLeadIn"][speed_index(data, speed)]


def exported_first_caption(data, screen, speed):
    """The program's own first caption on the screen: (lead from the reveal's
    first frame to the caption's first frame, widening length, hold until
    narrowing), in seconds."""
    timed = exported_timeline(data, screen, speed)[0]
    full = timed["widen"][-1][1]
    reached = next(t for t, width in timed["widen"] if width == full)
    return timed["start"], reached - timed["start"], timed["hold"]


def page_first_caption(frames, full_width):
    """The same moments from the page's drawn frames."""
    reveal = next(t for t, picture, _, _ in frames if picture)
    widen = next(t for t, _, width, seq in frames if width > 0 and seq == 1)
    full = next(t for t, _, width, seq in frames if t >= widen and abs(width - full_width) < 0.5)
    narrow = next(t for t, _, width, seq in frames if t > full and width < full_width - 0.5)
    return ((widen - reveal) / 1000, (full - widen) / 1000, (narrow - full) / 1000)


def site(s):
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.common.action_chains import ActionChains

    out = os.path.join(s.scratch, "site")
    result = export(s, out, "--link", *LINK)
    if not s.check(result.returncode == 0, f"--web wrote the site: {result.stderr[-400:]}"):
        return
    names = set(os.listdir(out))
    size = sum(os.path.getsize(os.path.join(out, n)) for n in names)
    log(f"the site: {len(names)} files, {size} bytes")
    s.check(size <= MOST_BYTES, f"the whole folder takes {size} bytes, at most {MOST_BYTES}")
    data = page_data(os.path.join(out, "index.html"))
    for screen in data["screens"]:
        picture = screen["picture"]
        s.check({picture["src"], picture["src2x"]} <= names and picture["src"] == picture["name"] + ".png",
                f"option {screen['option']}'s picture and its twin keep its name: {picture['src']}")
    s.check({f["src"] for f in data["fonts"]} | {"LICENSE-fonts.txt"} <= names,
            "the caption face's files and their licence are in the folder")
    for name in ("index.html", "demo.css", "demo.js"):
        with open(os.path.join(out, name), encoding="utf-8") as f:
            s.check(not re.search(r"""(src=|href=|url\(|fetch\(|import\()["']?(https?:)?//""", f.read()),
                    f"{name} fetches nothing from elsewhere")

    # The edition --record writes beside the video, for its pages below; a
    # copy, as a page is added to it.
    recorded, _ = copy_of_recording(s, "recorded")
    s.check(page_data(os.path.join(recorded, "interactive.html"))["videoPage"] == "index.html",
            "the interactive page --record writes links back to the video's page")

    driver = chromium(s, "1280,900")
    js = driver.execute_script
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": SPEECH})
    address = "file://" + os.path.join(out, "index.html")
    screens_by_option = {sc["option"]: sc for sc in data["screens"]}
    screen_data = screens_by_option[OPTION]

    def events(kind):
        return [e for e in js("return window.__events") if e["type"] == kind]

    def wait_event(kind, what, timeout=20, **want):
        return wait_until(what, lambda: next((e for e in events(kind)
                                               if all(e.get(k) == v for k, v in want.items())), None), timeout)

    def bar_item(text):
        return next(e for e in driver.find_elements(By.CSS_SELECTOR, "#menubar [role=menuitem]")
                    if e.text.strip() == text)

    def focused_text():
        return js("return document.activeElement ? document.activeElement.textContent.trim() : ''")

    def visible(selector):
        return js("const e = document.querySelector(arguments[0]); return !!e && !e.hidden"
                  " && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'", selector)

    def open_at(fragment):
        driver.get("about:blank")
        driver.get(address + fragment)

    try:
        # The introduction: its five captions at their moments, the menus
        # closed until it ends.
        open_at("")
        first = data["introduction"]["captions"][0]
        wait_event("orlimo:caption", "the introduction's first caption", 10, option=0, seq=1)
        s.check(wait_until("the live region to tell the first caption",
                           lambda: " ".join(first["lines"]) in js(
                               "return document.getElementById('live').textContent.replace(/\\s+/g, ' ')"), 5),
                "a polite live region tells the introduction's first caption")
        s.check(js("return document.getElementById('live').getAttribute('aria-live')") == "polite",
                "the live region is polite")
        s.check(bar_item("Enter").get_attribute("aria-disabled") == "true",
                "the menus stay closed while the introduction plays")
        end = data["introduction"]["timeline"]["end"]
        wait_until("the menus to open after the introduction",
                   lambda: bar_item("Enter").get_attribute("aria-disabled") != "true", end + 10, 0.5)
        s.check(len([e for e in events("orlimo:caption") if e["option"] == 0]) == 5,
                "the introduction showed its five captions")

        # A screen through the menus by keyboard: F10 to the bar, Down into
        # Enter, down to the item, Enter.
        body = driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.F10)
        s.check(focused_text() == "Enter", f"F10 puts the focus on the menu bar: {focused_text()!r}")
        ActionChains(driver).send_keys(Keys.ARROW_DOWN).perform()
        target = next(i for i in data["menus"][0]["items"] if i.get("role") == "option" and i["enabled"])
        for _ in range(12):
            if focused_text() == target["text"]:
                break
            ActionChains(driver).send_keys(Keys.ARROW_DOWN).perform()
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        s.check(bool(wait_event("orlimo:screen", "a screen opened by keyboard", 10, option=target["option"])),
                f"the keyboard opens {target['text']}")
        wait_event("orlimo:caption", "its first caption", 15, option=target["option"], seq=1)

        # Replay shows the first caption again, after the lead-in the program
        # measured for it (a tick, where a screen's first waits two seconds);
        # Set Speed stops the captions until Replay; Main Menu goes back.
        before = len(events("orlimo:caption"))
        pressed = js("const t = performance.now(); arguments[0].click(); return t", bar_item("Replay"))
        again = wait_until("Replay's first caption", lambda: [e for e in events("orlimo:caption")[before:]
                                                             if e["seq"] == 1], 15)
        lead = replay_lead_in(data, screens_by_option[target["option"]], data["defaultSpeed"])
        s.check((again[0]["at"] - pressed) / 1000 <= lead + 0.25,
                f"Replay shows the screen's first caption again {(again[0]['at'] - pressed) / 1000:.3f} s after "
                f"the press; the program's lead-in for it is {lead} s")
        bar_item("Set Speed").click()
        s.check(wait_until("the Set Speed dialog", lambda: visible("#speed-dialog"), 5), "Set Speed asks")
        s.check(not visible("#caption"), "Set Speed takes the caption away")
        slowest = data["speeds"][0]["text"]
        driver.find_element(By.XPATH, f"//*[@id='speed-dialog']//label[normalize-space()='{slowest}']").click()
        s.check(driver.find_element(By.ID, "speed-ok").text.strip() == data["setSpeed"]["ok"],
                "Set Speed closes with the program's own button")
        driver.find_element(By.ID, "speed-ok").click()
        before = len(events("orlimo:caption"))
        s.check(holds_for(lambda: len(events("orlimo:caption")) == before and not visible("#caption"), 3),
                "after Set Speed the captions stay stopped until Replay")
        bar_item("Replay").click()
        s.check(bool(wait_until("the caption after Replay", lambda: events("orlimo:caption")[before:], 15)),
                "Replay starts them again")
        bar_item("Main Menu").click()
        s.check(bool(wait_event("orlimo:screen", "the main menu", 5, option=0)), "Main Menu goes back")

        # A screen by mouse.
        settings = next(m for m in data["menus"] if m.get("text") == "Settings")
        item = next(i for i in settings["items"] if i.get("role") == "option" and i["enabled"])
        bar_item("Settings").click()
        wait_until(f"the item {item['text']}", lambda: [e for e in driver.find_elements(
            By.CSS_SELECTOR, "#menubar [role=menuitem]") if e.text.strip() == item["text"] and e.is_displayed()], 5)
        bar_item(item["text"]).click()
        s.check(bool(wait_event("orlimo:screen", "a screen opened by mouse", 10, option=item["option"])),
                f"a click opens {item['text']}")
        disabled = [i for m in data["menus"] for i in m.get("items", []) if i.get("role") == "option"
                    and not i["enabled"]]
        log(f"{len(disabled)} items the access rights disable")

        # The timing of a screen opened at once, against the times the
        # program exported for it (which its own test holds to its animation
        # log); the box at its full width against the program's own layout.
        # At the slowest speed too, where the page moves the program's one
        # timeline by the longer holds.
        caption = screen_data["captions"][0]
        frame = 1 / data["framesPerSecond"]
        for speed in (data["defaultSpeed"], data["speeds"][0]["seconds"]):
            exported = exported_first_caption(data, screen_data, speed)
            at = f" at speed {speed}" if speed != data["defaultSpeed"] else ""
            for attempt in range(1, 4):
                open_at(f"#option={OPTION}" + (f"&speed={speed}" if at else ""))
                wait_event("orlimo:caption", "the first caption", 15, option=OPTION, seq=1)
                scale = js("const s = document.getElementById('stage'); return s.getBoundingClientRect().width"
                           " / s.offsetWidth")
                frames = wait_until("the first caption to start narrowing", lambda: (
                    lambda f: f if any(seq == 2 for _, _, _, seq in f) else None)(js("return window.__frames")),
                    60, 0.5)
                page = page_first_caption(frames, caption["box"]["width"] * scale)
                checks = [(abs(page[0] - exported[0]) <= frame + 0.005,
                           f"the first caption starts {page[0]:.3f} s after the reveal on the page{at}, "
                           f"{exported[0]:.3f} s in the program's timeline"),
                          (abs(page[1] - exported[1]) <= frame + 0.005,
                           f"it widens in {page[1]:.3f} s on the page{at}, "
                           f"{exported[1]:.3f} s in the program's timeline"),
                          (abs(page[2] - exported[2]) <= frame + 0.005,
                           f"it holds {page[2]:.3f} s on the page{at}, {exported[2]:.3f} s in the program's timeline")]
                if all(ok for ok, _ in checks) or attempt == 3:
                    break
                log(f"attempt {attempt} differs: {[m for ok, m in checks if not ok]}; again")
            for ok, message in checks:
                s.check(ok, message)
        intervals = [b[0] - a[0] for a, b in zip(frames, frames[1:])]
        intervals.sort()
        if intervals:
            log(f"frame times: median {intervals[len(intervals) // 2]:.1f} ms, "
                f"95th {intervals[int(len(intervals) * 0.95)]:.1f} ms over {len(intervals)} frames")

        open_at(f"#option={OPTION}&caption=2")
        wait_event("orlimo:caption", "caption 2", 15, option=OPTION, seq=2)
        want = screen_data["captions"][1]["box"]
        got = wait_until("caption 2 at full width", lambda: (lambda r: r if abs(r["width"] - want["width"]) <= 1
                                                               else None)(js(
            "const c = document.getElementById('caption').getBoundingClientRect(),"
            " s = document.getElementById('stage'), r = s.getBoundingClientRect(), k = r.width / s.offsetWidth;"
            " return {x: (c.left - r.left) / k, y: (c.top - r.top) / k, width: c.width / k, height: c.height / k}")),
            10)
        s.check(all(abs(got[k] - want[k]) <= 1 for k in want),
                f"caption 2's box on the page {got} is the program's layout {want} to within 1 px")
        s.check(events("orlimo:caption")[0]["seq"] == 2, "&caption=2 starts at caption 2")
        s.check(js("const c = document.getElementById('caption');"
                   " return Array.from(c.querySelectorAll('*')).every(e => e.scrollWidth <= c.clientWidth + 0.5)"),
                "the caption's text does not overflow its box")

        # Every caption of every screen, shown at once as with reduced motion,
        # keeps its text inside its box in the shipped face.
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        open_at(f"#option={OPTION}")
        wait_event("orlimo:screen", "the screen", 10, option=OPTION)
        s.check(js("return document.fonts.check('13px \"Liberation Sans\"')"), "the caption face is loaded")
        over, seen = [], 0
        for screen in data["screens"]:
            for caption in screen["captions"]:
                js("window.__events = []; location.hash = arguments[0]",
                   f"#option={screen['option']}&caption={caption['seq']}")
                wait_event("orlimo:caption", f"option {screen['option']} caption {caption['seq']}", 10,
                           option=screen["option"], seq=caption["seq"])
                got = driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    requestAnimationFrame(() => {
                      const c = document.getElementById('caption'), box = c.getBoundingClientRect();
                      const k = box.width / c.offsetWidth;
                      const lines = Array.from(c.querySelectorAll('.line'), e => {
                        const r = document.createRange(); r.selectNodeContents(e); return r.getBoundingClientRect();
                      });
                      done([c.offsetWidth, c.offsetHeight,
                            lines.map(r => [(r.right - box.left) / k, (r.bottom - box.top) / k])]);
                    });""")
                seen += 1
                width, height, lines = got
                # Across, within the border; down, within the box: a one-line
                # box is a pixel shorter than its line, and the desktop too
                # prints the line's foot on the bottom border.
                if abs(width - caption["box"]["width"]) > 0.5 or any(
                        right > width - 1 + 0.5 or bottom > height + 0.5 for right, bottom in lines):
                    over.append((screen["option"], caption["seq"], width, height, lines))
        s.check(seen > 50 and not over,
                f"all {seen} captions show at full width at once with reduced motion, their text within "
                f"their boxes: {over[:5]}")
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

        # Space holds the caption with the pause mark; Right and Left step.
        open_at(f"#option={OPTION}")
        wait_event("orlimo:caption", "the first caption", 15, option=OPTION, seq=1)
        body = driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.SPACE)
        s.check(wait_until("the pause mark", lambda: visible("#pause-mark"), 3), "Space shows the pause mark")
        body.send_keys(Keys.SPACE)
        s.check(wait_until("the pause mark to go", lambda: not visible("#pause-mark"), 3), "Space again lets go")
        body.send_keys(Keys.ARROW_RIGHT)
        s.check(bool(wait_event("orlimo:caption", "Right", 5, option=OPTION, seq=2)), "Right steps to caption 2")
        before = len(events("orlimo:caption"))
        body.send_keys(Keys.ARROW_LEFT)
        s.check(bool(wait_until("Left", lambda: [e for e in events("orlimo:caption")[before:] if e["seq"] == 1], 5)),
                "Left steps back to caption 1")

        # A deep link at the slowest speed holds longer.
        open_at(f"#option={OPTION}&caption=3&speed={data['speeds'][0]['seconds']}")
        s.check(bool(wait_event("orlimo:caption", "a deep link to caption 3", 15, option=OPTION, seq=3)),
                "#option=N&caption=3&speed=S opens that caption")

        # Quit, the closing text, Done and the end screen with the link.
        open_at("#option=%d" % OPTION)
        wait_event("orlimo:screen", "the screen", 10, option=OPTION)
        bar_item("Main Menu").click()
        bar_item("Quit").click()
        if bar_item("Quit").get_attribute("aria-haspopup") == "true":
            bar_item("Quit").send_keys(Keys.ENTER)
        s.check(wait_until("the question", lambda: visible("#quit-dialog"), 5), "Quit asks first")
        s.check(data["quit"]["text"] in driver.find_element(By.ID, "quit-dialog").text, "with the program's words")
        yes = [b for b in driver.find_elements(By.CSS_SELECTOR, "#quit-dialog button") if b.text.strip() == "Yes"]
        yes[0].click()
        done = wait_until("the Done button", lambda: visible("#done") and driver.find_element(By.ID, "done"), 10)
        s.check(all(line.strip() in driver.find_element(By.ID, "closing").text
                    for line in data["closing"]["lines"] if line.strip()), "the closing text shows its lines")
        done.click()
        s.check(wait_until("the end screen", lambda: visible("#end"), 10), "Done leads to the end screen")
        s.check(bool(wait_event("orlimo:end", "the end event", 5)), "the end is told as an event")
        links = driver.find_elements(By.CSS_SELECTOR, f"#end a[href='{LINK[0]}']")
        s.check(len(links) == 1 and links[0].text.strip() == LINK[1], "the end screen carries the seller's link")

        # A phone: the caption readable under the picture, nothing sideways.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        open_at(f"#option={OPTION}")
        wait_event("orlimo:caption", "a caption on the phone", 15, option=OPTION, seq=1)
        size = wait_until("the caption card", lambda: visible("#caption-card") and js(
            "return parseFloat(getComputedStyle(document.querySelector('#caption-card')).fontSize)"), 5)
        s.check(size and size >= 14, f"on a 390 px phone the caption reads at {size} px, at least 14")
        widths = js("return [document.documentElement.scrollWidth, innerWidth]")
        s.check(widths[0] <= widths[1], f"nothing scrolls sideways on the phone: {widths}")
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

        # A seller's page around it hears the same by postMessage.
        parent = os.path.join(s.scratch, "parent.html")
        with open(parent, "w", encoding="utf-8") as f:
            f.write('<!DOCTYPE html><html lang="en"><meta charset="utf-8"><title>A seller</title>'
                    '<script>window.heard = []; addEventListener("message", e => heard.push(e.data));</script>'
                    f'<iframe title="demonstration" src="site/index.html#option={OPTION}"></iframe></html>')
        driver.get("file://" + parent)
        heard = wait_until("the frame's caption message", lambda: (lambda got: got if any(
            m.get("type") == "orlimo:caption" for m in got) else None)(js("return window.heard")), 15)
        s.check({"type": "orlimo:screen", "option": OPTION, "name": screen_data["name"]} in heard,
                f"the parent page hears the screen open and its first caption: {heard[:2]}")

        # Read aloud: offered and off; turned on by keyboard, still on after a
        # reload; each caption spoken in the page's language as its caption
        # event comes, and cut short by the press that takes the caption away
        # (Right, Replay, turning it off).
        speech = lambda: js("return window.__speech")  # noqa: E731
        open_at(f"#option={OPTION}&caption=1")
        wait_event("orlimo:caption", "caption 1", 15, option=OPTION, seq=1)
        s.check(visible("#read-aloud") and driver.find_element(By.ID, "read-aloud").get_attribute("aria-pressed")
                == "false" and not speech(), "Read aloud is offered, off, and says nothing")
        driver.find_element(By.ID, "read-aloud").send_keys(Keys.ENTER)
        driver.refresh()
        wait_event("orlimo:caption", "caption 1 after the reload", 15, option=OPTION, seq=1)
        s.check(driver.find_element(By.ID, "read-aloud").get_attribute("aria-pressed") == "true",
                "Read aloud turned on by Enter is still on after a reload")
        driver.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_RIGHT)
        wait_event("orlimo:caption", "Right to caption 2", 5, option=OPTION, seq=2)
        bar_item("Replay").click()
        wait_until("Replay's first caption", lambda: len(events("orlimo:caption")) >= 3, 15)
        shown = events("orlimo:caption")[:3]
        # Speech that lags its caption is still heard here, to be timed below.
        said = wait_until_or_last(speech, lambda got: sum(e["what"] == "speak" for e in got) >= 3, 2)
        spoken = [e for e in said if e["what"] == "speak"]
        wanted = [" ".join(screen_data["captions"][e["seq"] - 1]["lines"]) for e in shown]
        if s.check([e["text"] for e in spoken] == wanted and all(e["lang"] == "en" for e in spoken),
                   f"captions {[e['seq'] for e in shown]} are spoken in their order: {[e['text'] for e in spoken]}"):
            late = [round(b["at"] - a["at"], 1) for a, b in zip(shown, spoken)]
            s.check(len(late) == 3 and all(abs(d) <= 2 * frame * 1000 for d in late),
                    f"each is spoken within two frames of its caption's event: {late} ms")
            for press, after, what in (("keydown", said.index(spoken[0]), "Right"),
                                       ("click", said.index(spoken[1]), "Replay")):
                s.check(cancels_in(said, press, after), f"{what} stops the speech at once")
            driver.find_element(By.ID, "read-aloud").click()
            said = speech()
            s.check(cancels_in(said, "click", said.index(spoken[-1])) and driver.find_element(
                By.ID, "read-aloud").get_attribute("aria-pressed") == "false",
                "turning Read aloud off stops it at once")

        errors = [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
        s.check(not errors, f"no console error or warning: {errors[:5]}")

        js("sessionStorage.clear()")

        # On the video's page (after the console's check: opened from a file,
        # it is refused the files beside it and says so there): each cue
        # spoken as the video reaches it, and no control where the video
        # speaks for itself.
        with open(os.path.join(recorded, "index.html"), encoding="utf-8") as f:
            tour = f.read()
        kept = json.loads(re.search(r'id="tour-texts">(.*?)</script>', tour, re.S).group(1))
        s.check(kept["narrated"] is False, "the video page's data say the video has no narration")
        with open(os.path.join(recorded, "narrated.html"), "w", encoding="utf-8") as f:
            f.write(tour.replace('"narrated":false', '"narrated":true'))
        driver.get("file://" + os.path.join(recorded, "index.html"))
        wait_until("the video page's texts", lambda: js("return document.body.dataset.texts"), 10)
        video = driver.find_element(By.ID, "tour")
        cue = wait_until("the captions track's cues", lambda: js(
            "const c = arguments[0].textTracks[0].cues; return c && c.length && [c[0].startTime,"
            " c[0].getCueAsHTML().textContent.replace(/\\s+/g, ' ').trim()]", video), 10)
        s.check(visible("#read-aloud") and driver.find_element(By.ID, "read-aloud").get_attribute("aria-pressed")
                == "false", "the silent video's page offers Read aloud, off")
        driver.find_element(By.ID, "read-aloud").click()
        js("arguments[0].muted = true; arguments[0].currentTime = arguments[1] - 0.5; arguments[0].play()",
           video, cue[0])
        first = wait_until("the first cue spoken", lambda: next(
            (e for e in speech() if e["what"] == "speak"), None), 15)
        s.check(first["text"] == cue[1] and cue[0] <= first["video"] <= cue[0] + 0.25,
                f"the video page speaks {first['text']!r} at {first['video']:.3f} s; its cue {cue[1]!r} starts "
                f"at {cue[0]:.3f} s")
        js("arguments[0].pause()", video)

        for page, what, script in (
                (f"{address}#option={OPTION}", "the interactive page without speech", NO_SPEECH),
                ("file://" + os.path.join(recorded, "index.html"), "the video page without speech", NO_SPEECH),
                ("file://" + os.path.join(recorded, "narrated.html"), "the narrated video's page", None)):
            added = script and driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            driver.get("about:blank")
            driver.get(page)
            # The interactive page sets up as its script runs, the video's
            # page once its texts are in.
            wait_until(f"{what} to set up", lambda: js(
                "return !document.getElementById('tour') || !!document.body.dataset.texts"), 10)
            s.check(not visible("#read-aloud"), f"{what} offers no Read aloud")
            if added:
                driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})

        # axe-core, injected, on the main menu, on a screen and on the video's
        # page, Read aloud with them. It reads the style sheets itself only
        # for rules about them, which a page opened from a file does not let
        # it: those are left out.
        with open(AXE, encoding="utf-8") as f:
            axe = f.read()
        for page in (address, f"{address}#option={OPTION}", "file://" + os.path.join(recorded, "index.html")):
            driver.get("about:blank")
            driver.get(page)
            js(axe)
            found = driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document, {preload: false})"
                ".then(r => done(r.violations.map(v => [v.id, v.impact, v.nodes.length])))")
            bad = [v for v in found if v[1] in ("serious", "critical")]
            s.check(not bad, f"axe-core finds no serious or critical violation on {os.path.basename(page)}: {bad}"
                             f" (all: {found})")
    finally:
        driver.quit()

    # A screen picture missing: the message names it, and nothing is left.
    broken = s.copy_installation("broken")
    os.remove(os.path.join(broken, "SCRN05.BMP"))
    folder = os.path.join(s.scratch, "from-broken")
    result = subprocess.run([os.path.join(broken, s.exe_name), "--web", folder], capture_output=True, text=True,
                            timeout=240)
    s.check(result.returncode == 1 and "SCRN05.BMP is missing" in result.stderr and not os.path.exists(folder),
            f"a missing picture stops the edition with its name and leaves nothing: {result.returncode}, "
            f"{result.stderr[-200:]!r}")

    # Without --link the end screen offers none.
    bare = os.path.join(s.scratch, "bare")
    result = export(s, bare, "--option", str(OPTION))
    s.check(result.returncode == 0 and page_data(os.path.join(bare, "index.html"))["end"]["link"] is None,
            "without --link the page carries no link")


CASES = {"site": site}

if __name__ == "__main__":
    case = sys.argv.pop(1)
    main(f"web-{case}", CASES[case])

"use strict";
(function () {
  // Everything shown was worked out by the program and written into the page:
  // boxes in design pixels, times in seconds, frame by frame. This script
  // only plays it back and answers the viewer's keys and clicks.
  const demo = JSON.parse(document.getElementById("demo-data").textContent);
  const byId = (id) => document.getElementById(id);

  const player = byId("player");
  const menubar = byId("menubar");
  const screenRegion = byId("screen");
  const screenName = byId("screen-name");
  const desk = byId("desk");
  const stageFrame = byId("stage-frame");
  const stage = byId("stage");
  const mainLayer = byId("main-layer");
  const optionLayer = byId("option-layer");
  const reveal = byId("reveal");
  const captionBox = byId("caption");
  const captionMark = byId("caption-mark");
  const captionCard = byId("caption-card");
  const closingBox = byId("closing");
  const doneButton = byId("done");
  const pauseMark = byId("pause-mark");
  const live = byId("live");

  const frameSeconds = 1 / (demo.framesPerSecond || 60);
  const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
  // Below this size in CSS pixels, caption text on the scaled stage is too
  // small to read and is shown again in a card under the stage.
  const smallestReadablePixels = 14;

  function seconds() {
    return performance.now() / 1000;
  }

  // ---- Series and timelines: what is on show at a time ----------------------

  // The value of the last [t, value] frame at or before t; the first frame's
  // value before it starts.
  function valueAt(series, t) {
    let low = 0;
    let high = series.length - 1;
    if (high < 0) {
      return null;
    }
    if (t < series[0][0]) {
      return series[0][1];
    }
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (series[middle][0] <= t) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return series[low][1];
  }

  function lastTime(series) {
    return series.length ? series[series.length - 1][0] : 0;
  }

  function lastValue(series) {
    return series.length ? series[series.length - 1][1] : 0;
  }

  function widenEnd(timed) {
    return timed.widen.length ? lastTime(timed.widen) : timed.start;
  }

  // A caption the export saw no end of stays on show.
  function captionEnd(timed) {
    return timed.end === undefined ? Infinity : timed.end;
  }

  function narrowStart(timed) {
    return timed.narrowStart === undefined ? Infinity : timed.narrowStart;
  }

  // The caption a timeline shows at t and its width then, or null: the last
  // one to have started, until its end.
  function captionAt(timeline, t, reduced) {
    for (let index = timeline.length - 1; index >= 0; index -= 1) {
      const timed = timeline[index];
      if (timed.start > t) {
        continue;
      }
      if (t > captionEnd(timed)) {
        return null;
      }
      const full = lastValue(timed.widen);
      let width = full;
      if (!reduced) {
        if (t >= narrowStart(timed)) {
          width = valueAt(timed.narrow, t);
        } else if (t < widenEnd(timed)) {
          width = valueAt(timed.widen, t);
        }
      }
      return { index: index, width: width };
    }
    return null;
  }

  // ---- Playback: a timeline's clock, which the presenter keys move ----------

  // clock: timeline time `at` is read at page time `wall`; from then on it
  // runs, or, held, lets only a widening under way finish.
  // outgoing: a caption narrowing away after a step, with page times; it has
  // the stage until its last frame, and the clock starts after it.
  function makePlayback(option, timeline, captions, at, wall) {
    const bySeq = new Map(captions.map((caption) => [caption.seq, caption]));
    return {
      option: option,
      timeline: timeline,
      captionFor: (timed) => bySeq.get(timed.seq),
      clock: { at: at, wall: wall, paused: false },
      target: -1,
      outgoing: null
    };
  }

  function clockTime(playback, wall) {
    const clock = playback.clock;
    const run = Math.max(0, wall - clock.wall);
    if (!clock.paused) {
      return clock.at + run;
    }
    const widening = playback.timeline.find((timed) => timed.start <= clock.at && clock.at < widenEnd(timed));
    return widening ? Math.min(clock.at + run, widenEnd(widening)) : clock.at;
  }

  function outgoingActive(playback, wall) {
    return playback.outgoing !== null && wall <= lastTime(playback.outgoing.frames);
  }

  // What the playback shows at page time `wall`: {timed, width, showing} or
  // null. `showing` is the playback whose showing of the caption it is: a
  // caption shown again by another playback is a new showing.
  function playbackView(playback, wall, reduced) {
    if (outgoingActive(playback, wall)) {
      const outgoing = playback.outgoing;
      return { timed: outgoing.timed, width: valueAt(outgoing.frames, wall), showing: outgoing.showing || playback };
    }
    if (wall < playback.clock.wall) {
      return null;
    }
    const shown = captionAt(playback.timeline, clockTime(playback, wall), reduced);
    return shown ? { timed: playback.timeline[shown.index], width: shown.width, showing: playback } : null;
  }

  // Whether the picture can still change without the viewer doing anything.
  function playbackBusy(playback, wall) {
    if (outgoingActive(playback, wall) || wall < playback.clock.wall) {
      return true;
    }
    const t = clockTime(playback, wall);
    if (playback.clock.paused) {
      return playback.timeline.some((timed) => timed.start <= t && t < widenEnd(timed));
    }
    return playback.timeline.some((timed) => t <= captionEnd(timed));
  }

  // Where the viewer is, for the presenter keys: the caption on show (or the
  // one waiting for a narrowing to finish), else none between two.
  function playbackPosition(playback, wall, reduced) {
    if (wall < playback.clock.wall && playback.target >= 0) {
      return { index: playback.target, onShow: true, width: 0 };
    }
    const t = clockTime(playback, wall);
    const shown = captionAt(playback.timeline, t, reduced);
    if (shown) {
      return { index: shown.index, onShow: true, width: shown.width };
    }
    return { onShow: false, t: t };
  }

  // The caption's own narrowing series from the frame at its width, moved to
  // start at page time `wall`.
  function narrowingFrom(timed, width, wall) {
    const frames = timed.narrow;
    if (!frames.length) {
      return [];
    }
    let first = frames.findIndex((frame) => frame[1] <= width);
    if (first < 0) {
      first = frames.length - 1;
    }
    const shift = wall - frames[first][0];
    return frames.slice(first).map((frame) => [frame[0] + shift, frame[1]]);
  }

  // Moves the playback to timeline time `at`, once the caption on show has
  // narrowed away. `target` is the caption that starts there, if any.
  function moveTo(playback, at, target, wall, reduced) {
    const position = playbackPosition(playback, wall, reduced);
    let start = wall;
    if (wall < playback.clock.wall) {
      // A narrowing from an earlier step is still under way: it goes on.
      start = playback.clock.wall;
    } else if (position.onShow && !reduced) {
      const timed = playback.timeline[position.index];
      playback.outgoing = { timed: timed, frames: narrowingFrom(timed, position.width, wall) };
      start = playback.outgoing.frames.length ? lastTime(playback.outgoing.frames) + frameSeconds : wall;
    } else {
      playback.outgoing = null;
    }
    playback.clock = { at: at, wall: start, paused: playback.clock.paused };
    playback.target = target;
  }

  // The caption the presenter's Right (+1) or Left (-1) goes to, or -1.
  function stepTarget(playback, direction, wall, reduced) {
    const position = playbackPosition(playback, wall, reduced);
    const timeline = playback.timeline;
    let target;
    if (position.onShow) {
      target = position.index + direction;
    } else if (direction > 0) {
      target = timeline.findIndex((timed) => timed.start > position.t);
    } else {
      target = -1;
      timeline.forEach((timed, index) => {
        if (captionEnd(timed) < position.t) {
          target = index;
        }
      });
    }
    return target >= 0 && target < timeline.length ? target : -1;
  }

  function togglePause(playback, wall) {
    const clock = playback.clock;
    if (wall < clock.wall) {
      clock.paused = !clock.paused;
    } else {
      playback.clock = { at: clockTime(playback, wall), wall: wall, paused: !clock.paused };
    }
  }

  // ---- Drawing helpers ------------------------------------------------------

  function fontPixels(font) {
    return font.pointSize * 96 / 72;
  }

  function applyFont(element, font) {
    if (!font) {
      return;
    }
    const family = String(font.family || "").replace(/["\\]/g, "");
    element.style.fontFamily = '"' + family + '", "Liberation Sans", Arial, sans-serif';
    element.style.fontSize = fontPixels(font) + "px";
    element.style.fontStyle = font.italic ? "italic" : "normal";
    element.style.fontWeight = font.bold ? "700" : "400";
  }

  function canvasFont(font) {
    const family = String(font.family || "").replace(/["\\]/g, "");
    return (font.italic ? "italic " : "") + (font.bold ? "700 " : "400 ") + fontPixels(font) + 'px "' + family +
      '", "Liberation Sans", sans-serif';
  }

  // The desktop prints lines one font height apart, as the program gives it.
  function lineHeight(font) {
    return font.lineHeight;
  }

  function place(element, box, width) {
    element.style.left = box.x + "px";
    element.style.top = box.y + "px";
    element.style.width = (width === undefined ? box.width : width) + "px";
    element.style.height = box.height + "px";
  }

  const measure = document.createElement("canvas").getContext("2d");

  // The lines of a box as blocks that keep their breaks and never wrap, at
  // the box's full inner width, so that a narrower box clips them. Were the
  // browser's text wider than the program measured it, it is squeezed to
  // fit rather than cut.
  function textLines(lines, font, box) {
    const block = document.createElement("div");
    block.className = "lines";
    applyFont(block, font);
    block.style.setProperty("--line", lineHeight(font) + "px");
    const inner = box.width - 2;
    block.style.width = inner + "px";
    for (const line of lines) {
      const span = document.createElement("span");
      span.className = "line";
      span.textContent = line;
      block.append(span);
    }
    // A quarter pixel to spare keeps the squeezed text inside after rounding.
    measure.font = canvasFont(font);
    const widest = Math.max(0, ...lines.map((line) => measure.measureText(line).width));
    const room = inner - 0.25;
    if (widest > room && room > 0) {
      block.style.transform = "scaleX(" + room / widest + ")";
    }
    return block;
  }

  // A menu or button caption: "&" before the access key, "&&" a shown "&".
  function captionNodes(caption) {
    const nodes = [];
    let text = "";
    let keyShown = false;
    const source = caption.replace(/\s+$/, "");
    for (let i = 0; i < source.length; i += 1) {
      const c = source[i];
      if (c === "&" && i + 1 < source.length) {
        i += 1;
        if (source[i] !== "&" && !keyShown) {
          nodes.push(document.createTextNode(text));
          const key = document.createElement("span");
          key.className = "key";
          key.textContent = source[i];
          nodes.push(key);
          text = "";
          keyShown = true;
          continue;
        }
      }
      text += source[i];
    }
    nodes.push(document.createTextNode(text));
    return nodes;
  }

  // A plain text with its access key marked as a menu caption marks it.
  function withAccessKey(text, key) {
    const plain = text.replace(/&/g, "&&");
    const at = key ? plain.toUpperCase().indexOf(key.toUpperCase()) : -1;
    return at < 0 ? plain : plain.slice(0, at) + "&" + plain.slice(at);
  }

  // Today in the window's date pattern (dd/MM/yyyy unless it says otherwise).
  function today(pattern) {
    const date = new Date();
    const fields = {
      yyyy: String(date.getFullYear()),
      yy: String(date.getFullYear()).slice(-2),
      MM: String(date.getMonth() + 1).padStart(2, "0"),
      M: String(date.getMonth() + 1),
      dd: String(date.getDate()).padStart(2, "0"),
      d: String(date.getDate())
    };
    return (pattern || "dd/MM/yyyy").replace(/yyyy|yy|MM|M|dd|d/g, (field) => fields[field]);
  }

  function picture(source, width, height, alt, id) {
    const image = document.createElement("img");
    if (id) {
      image.id = id;
    }
    image.src = source.src;
    if (source.src2x) {
      image.srcset = source.src + " 1x, " + source.src2x + " 2x";
    }
    image.width = width;
    image.height = height;
    image.alt = alt;
    image.decoding = "async";
    return image;
  }

  // ---- Telling the viewer and the page around -------------------------------

  // Each announcement is a paragraph of its own, so that two close together
  // (a screen's name and its first caption) are both read.
  function announce(text) {
    const said = document.createElement("p");
    said.textContent = text;
    live.append(said);
    while (live.childElementCount > 3) {
      live.firstElementChild.remove();
    }
  }

  // Read aloud: each caption in the browser's own voice for the page's
  // language, for a viewer who asks for it. It is off unless turned on, and
  // kept for the visit. A screen reader already hears each caption from the
  // live region, so its user leaves this off rather than hear both.
  const readAloud = (function () {
    const synth = window.speechSynthesis;
    const button = byId("read-aloud");
    const remembered = "orlimo.readAloud";
    if (!synth || typeof window.SpeechSynthesisUtterance !== "function") {
      return { say: function () {}, stop: function () {} };
    }
    let on = false;
    try {
      on = window.sessionStorage.getItem(remembered) === "on";
    } catch (error) {
      // Storage refused, as some browsers do for a page from a file: off.
    }
    function show() {
      button.setAttribute("aria-pressed", String(on));
    }
    button.hidden = false;
    show();
    button.addEventListener("click", function () {
      on = !on;
      show();
      try {
        window.sessionStorage.setItem(remembered, on ? "on" : "off");
      } catch (error) {
        // Then it lasts as long as the page.
      }
      if (!on) {
        synth.cancel();
      }
    });
    // Some browsers go on speaking after the page has gone.
    window.addEventListener("pagehide", function () {
      if (on) {
        synth.cancel();
      }
    });
    return {
      say: function (text) {
        if (!on) {
          return;
        }
        const utterance = new window.SpeechSynthesisUtterance(text);
        utterance.lang = document.documentElement.lang;
        synth.speak(utterance);
      },
      // Speech ends with its caption, whatever took the caption away.
      stop: function () {
        if (on) {
          synth.cancel();
        }
      }
    };
  }());

  function emit(type, detail) {
    document.dispatchEvent(new CustomEvent(type, { detail: detail }));
    if (window.parent !== window) {
      window.parent.postMessage(Object.assign({ type: type }, detail), "*");
    }
  }

  // ---- The page's state ------------------------------------------------------

  const screens = new Map((demo.screens || []).map((screen) => [screen.option, screen]));
  const introduction = demo.introduction && demo.introduction.timeline &&
    demo.introduction.timeline.captions.length ? demo.introduction : null;

  const endText = (demo.end && demo.end.text) || "The demonstration has ended.";

  const state = {
    mode: "main",          // "main", "option", "closing" or "end"
    screen: null,          // the option screen on show
    openedAt: 0,           // page time of its picture's first reveal frame
    playback: null,        // the captions playing, if any
    introEnd: null,        // page time at which the introduction lets the menus go
    menusUsable: false,
    speed: demo.defaultSpeed,
    closing: null,         // {phase: "widen" | "done" | "narrow", start}
    opening: 0             // counts screens opened, so a picture that decodes late opens nothing
  };

  function reduced() {
    return reducedMotion.matches;
  }

  // A screen's timeline holds its captions' frames once, as the program
  // played them, with each caption's hold at every speed: at another speed a
  // caption animates as it did and only holds longer or shorter, so every
  // later frame moves by the difference. Worked out once a screen and speed.
  const timelines = new Map();

  function speedIndex(speed) {
    return (demo.speeds || []).findIndex((offered) => offered.seconds === speed);
  }

  // The value a list by speed gives for the speed, or undefined where the
  // program timed no such speed.
  function atSpeed(values, speed) {
    const value = Array.isArray(values) ? values[speedIndex(speed)] : undefined;
    return typeof value === "number" ? value : undefined;
  }

  function movedFrames(frames, by) {
    return (frames || []).map((frame) => [frame[0] + by, frame[1]]);
  }

  function timedAtSpeed(captions, speed) {
    let shift = 0;
    return captions.map((timed) => {
      const moved = Object.assign({}, timed, { start: timed.start + shift, widen: movedFrames(timed.widen, shift) });
      if (timed.hold === undefined) {
        return moved;
      }
      // A speed the program did not time plays as it played.
      const given = atSpeed(timed.holds, speed);
      const hold = given === undefined ? timed.hold : given;
      shift += hold - timed.hold;
      return Object.assign(moved, { hold: hold,
                                    narrowStart: timed.narrowStart + shift,
                                    narrow: movedFrames(timed.narrow, shift),
                                    end: timed.end + shift });
    });
  }

  function timelineFor(screen, speed) {
    const key = screen.option + "@" + speed;
    if (!timelines.has(key)) {
      timelines.set(key, timedAtSpeed((screen.timeline && screen.timeline.captions) || [], speed));
    }
    return timelines.get(key);
  }

  // From Replay, once the captions have played, to the first caption.
  function replayLeadInFor(screen, speed) {
    const leadIns = screen.timeline && screen.timeline.replayLeadIn;
    const atThis = atSpeed(leadIns, speed);
    return atThis === undefined ? atSpeed(leadIns, demo.defaultSpeed) : atThis;
  }

  function revealEnd(screen) {
    return lastTime(screen.picture.reveal || []);
  }

  function stageSize() {
    return state.screen && state.mode === "option" ? demo.optionWindow.size : demo.mainWindow.size;
  }

  // ---- The stage: scaled to fit, with a readable card where it is small -----

  let cardMode = false;

  function stageCaptions() {
    if (state.mode === "option" && state.screen) {
      return state.screen.captions;
    }
    return introduction ? introduction.captions : [];
  }

  function fitStage() {
    const size = stageSize();
    const fonts = stageCaptions().map((caption) => fontPixels(caption.font));
    if (state.mode === "closing") {
      fonts.push(fontPixels(demo.closing.font));
    }
    const smallest = fonts.length ? Math.min(...fonts) : Infinity;
    const widthScale = desk.clientWidth / size.width;
    cardMode = widthScale * smallest < smallestReadablePixels;
    document.body.classList.toggle("cards", cardMode);
    captionCard.hidden = !cardMode;
    let scale;
    if (cardMode) {
      scale = widthScale;
      desk.style.height = Math.floor(size.height * scale) + "px";
    } else {
      desk.style.height = "";
      scale = Math.min(widthScale, desk.clientHeight / size.height);
    }
    scale = Math.max(scale, 0.05);
    stageFrame.style.width = Math.floor(size.width * scale) + "px";
    stageFrame.style.height = Math.floor(size.height * scale) + "px";
    stage.style.width = size.width + "px";
    stage.style.height = size.height + "px";
    stage.style.transform = "scale(" + scale + ")";
    stage.style.setProperty("--unscale", String(1 / scale));
    // Read once: in the card where the stage is too small to read, else in
    // the stage.
    for (const box of [captionBox, closingBox]) {
      if (cardMode) {
        box.setAttribute("aria-hidden", "true");
      } else {
        box.removeAttribute("aria-hidden");
      }
    }
    showCard();
  }

  // ---- Captions on the stage ------------------------------------------------

  let captionShown = null;  // the caption definition whose box is built
  let shownBy = null;       // the playback whose showing of it that is

  function showCaption(view, option) {
    if (!view) {
      if (captionShown) {
        readAloud.stop();
        captionShown = null;
        shownBy = null;
        captionBox.hidden = true;
        captionMark.hidden = true;
        captionBox.removeAttribute("data-seq");
        showCard();
      }
      return;
    }
    const caption = view.caption;
    if (captionShown !== caption || shownBy !== view.showing) {
      if (captionShown) {
        readAloud.stop();
      }
      captionShown = caption;
      shownBy = view.showing;
      captionBox.replaceChildren(textLines(caption.lines, caption.font, caption.box));
      captionBox.style.background = caption.background;
      captionBox.style.color = caption.color;
      captionBox.style.borderColor = caption.border || "#000000";
      captionBox.dataset.seq = String(caption.seq);
      captionMark.textContent = String(caption.seq);
      captionMark.style.left = caption.box.x + "px";
      captionMark.style.top = caption.box.y + "px";
      captionBox.hidden = false;
      captionMark.hidden = false;
      const text = caption.lines.join("\n");
      announce(caption.lines.join(" "));
      readAloud.say(caption.lines.join(" "));
      emit("orlimo:caption", { option: option, seq: caption.seq, text: text });
      showCard();
    }
    place(captionBox, caption.box, view.width);
  }

  // The card under a stage too small to read: the caption on show, or the
  // closing text, with the number marked on the picture.
  function showCard() {
    if (!cardMode) {
      return;
    }
    const card = [];
    if (captionShown) {
      const number = document.createElement("span");
      number.className = "card-mark";
      number.setAttribute("aria-hidden", "true");
      number.textContent = String(captionShown.seq);
      const text = document.createElement("p");
      text.className = "card-text";
      for (const line of captionShown.lines) {
        const span = document.createElement("span");
        span.textContent = line;
        text.append(span, " ");
      }
      card.push(number, text);
    } else if (!closingBox.hidden) {
      const text = document.createElement("p");
      text.className = "card-text closing-text";
      text.textContent = demo.closing.lines.join("\n").replace(/^\n+/, "");
      card.push(text);
    }
    captionCard.replaceChildren(...card);
  }

  function renderPlayback(wall) {
    const playback = state.playback;
    const view = playbackView(playback, wall, reduced());
    showCaption(view && { caption: playback.captionFor(view.timed), width: view.width, showing: view.showing },
                playback.option);
    return playbackBusy(playback, wall);
  }

  function stopPlayback() {
    state.playback = null;
    showCaption(null);
    pauseMark.hidden = true;
  }

  // ---- The main window -------------------------------------------------------

  function buildMainWindow() {
    const main = demo.mainWindow;
    mainLayer.append(picture(main.picture, main.size.width, main.size.height, demo.title + " main window",
                             "main-picture"));
    for (const item of main.texts || []) {
      const text = document.createElement("span");
      text.className = "status-text";
      text.textContent = item.date ? today(main.datePattern) : item.text;
      place(text, item.box);
      applyFont(text, item.font);
      text.style.color = item.color;
      text.style.textAlign = item.align;
      text.style.lineHeight = item.box.height + "px";
      mainLayer.append(text);
    }
  }

  function showMainStage(name) {
    state.mode = "main";
    state.screen = null;
    stopPlayback();
    optionLayer.hidden = true;
    mainLayer.hidden = false;
    screenName.textContent = name;
    fitStage();
  }

  function startIntroduction() {
    showMainStage(introduction.name);
    const wall = seconds();
    state.playback = makePlayback(0, introduction.timeline.captions, introduction.captions, 0, wall);
    state.introEnd = wall + (introduction.timeline.end || 0);
    state.menusUsable = false;
    refreshMenubar();
    announce(introduction.name);
    emit("orlimo:screen", { option: 0, name: introduction.name });
    requestFrames();
  }

  function mainMenu(focus) {
    showMainStage("Main menu");
    state.menusUsable = true;
    state.introEnd = null;
    refreshMenubar();
    announce("Main menu");
    emit("orlimo:screen", { option: 0, name: "Main menu" });
    if (focus) {
      focusBar();
    }
  }

  // ---- Option screens ------------------------------------------------------

  // Opens an option's screen: its picture revealed, its captions from the
  // start; or, from an address, at once with caption `seq` widening.
  function openOption(option, seq) {
    const screen = screens.get(option);
    if (!screen) {
      return;
    }
    closeMenus();
    stopPlayback();
    const timeline = timelineFor(screen, state.speed);
    const startIndex = seq === undefined ? -1 : timeline.findIndex((timed) => timed.seq === seq);
    state.mode = "option";
    state.screen = screen;
    state.introEnd = null;
    state.menusUsable = true;
    state.opening += 1;
    const opening = state.opening;

    const box = screen.picture.box;
    const image = picture(screen.picture, box.width, box.height, screen.name + " screen", "picture");
    mainLayer.hidden = true;
    screenName.textContent = screen.name;
    refreshMenubar();
    announce(screen.name);
    emit("orlimo:screen", { option: option, name: screen.name });
    screenRegion.focus({ preventScroll: true });

    // The desktop has its picture loaded before the reveal's first frame:
    // the clock starts with the first frame that can draw the picture.
    const decoded = image.decode ? image.decode().catch(function () {}) : Promise.resolve();
    decoded.then(function () {
      window.requestAnimationFrame(startScreen);
    });

    function startScreen() {
      if (state.opening !== opening || state.screen !== screen) {
        return;
      }
      const wall = seconds();
      state.openedAt = startIndex >= 0 ? wall - revealEnd(screen) : wall;
      place(reveal, box, startIndex >= 0 || reduced() ? box.width : valueAt(screen.picture.reveal, 0));
      reveal.replaceChildren(image);
      optionLayer.hidden = false;
      fitStage();
      const at = startIndex >= 0 ? timeline[startIndex].start : 0;
      state.playback = makePlayback(option, timeline, screen.captions, at, wall);
      state.playback.target = startIndex;
      requestFrames();
    }
  }

  function renderReveal(wall) {
    const screen = state.screen;
    const t = wall - state.openedAt;
    const width = reduced() ? screen.picture.box.width : valueAt(screen.picture.reveal, t);
    reveal.style.width = width + "px";
    return t < revealEnd(screen);
  }

  // Replay: the captions from the first one, after the lead-in the program
  // measured for Replay (its tick count runs on from the last caption, so
  // it is shorter than a screen's first), at the speed now chosen; the
  // picture stays. As on the desktop, a caption on show is not narrowed: it
  // stays until the first one takes its place.
  function replay() {
    const screen = state.screen;
    const wall = seconds();
    const timeline = timelineFor(screen, state.speed);
    const measured = replayLeadInFor(screen, state.speed);
    const first = timeline.length ? timeline[0].start : 0;
    const leadIn = typeof measured === "number" ? Math.max(0, first - measured)
      : Math.min(revealEnd(screen), first);
    const shown = state.playback ? playbackView(state.playback, wall, reduced()) : null;
    // The caption on show stays in sight until the first replaces it, but
    // the viewer asked for the captions again: its speech ends now.
    readAloud.stop();
    state.playback = makePlayback(screen.option, timeline, screen.captions, leadIn, wall);
    pauseMark.hidden = true;
    if (shown && timeline.length) {
      const replaced = wall + first - leadIn;
      state.playback.outgoing = { timed: shown.timed, frames: [[wall, shown.width], [replaced, shown.width]],
                                  showing: shown.showing };
    }
    requestFrames();
  }

  function presenterStep(direction) {
    const playback = state.playback;
    if (!playback) {
      return;
    }
    const wall = seconds();
    const target = stepTarget(playback, direction, wall, reduced());
    if (target < 0) {
      return;
    }
    // The caption stepped from narrows away in sight; its speech ends now.
    readAloud.stop();
    moveTo(playback, playback.timeline[target].start, target, wall, reduced());
    requestFrames();
  }

  function presenterPause() {
    const playback = state.playback;
    if (!playback) {
      return;
    }
    togglePause(playback, seconds());
    pauseMark.hidden = !playback.clock.paused;
    announce(playback.clock.paused ? "Paused" : "Playing");
    requestFrames();
  }

  // ---- The closing sequence -------------------------------------------------

  function buildClosing() {
    const closing = demo.closing;
    closingBox.replaceChildren(textLines(closing.lines, closing.font, closing.box));
    closingBox.style.background = closing.background;
    closingBox.style.color = closing.color;
    doneButton.replaceChildren(...captionNodes(withAccessKey(closing.done.text, closing.done.accessKey)));
    place(doneButton, closing.done.box);
    applyFont(doneButton, closing.done.font || closing.font);
  }

  function startClosing() {
    const wait = state.mode === "option" ? demo.closing.returnSeconds || 0 : 0;
    if (state.mode === "option") {
      showMainStage("Main menu");
      announce("Main menu");
      emit("orlimo:screen", { option: 0, name: "Main menu" });
    }
    stopPlayback();
    state.mode = "closing";
    state.closing = { phase: "widen", start: seconds() + wait };
    refreshMenubar();
    fitStage();
    screenRegion.focus({ preventScroll: true });
    requestFrames();
  }

  function renderClosing(wall) {
    const closing = demo.closing;
    const step = state.closing;
    const t = wall - step.start;
    if (t < 0) {
      return true;
    }
    if (step.phase === "widen") {
      if (closingBox.hidden) {
        closingBox.hidden = false;
        announce(closing.lines.join(" ").trim());
        readAloud.say(closing.lines.join(" ").trim());
        showCard();
      }
      const done = reduced() || t >= lastTime(closing.widen);
      place(closingBox, closing.box, done ? lastValue(closing.widen) || closing.box.width : valueAt(closing.widen, t));
      if (done) {
        step.phase = "done";
        doneButton.hidden = false;
        doneButton.focus();
      }
      return !done;
    }
    if (step.phase === "narrow") {
      if (reduced() || t > lastTime(closing.narrow)) {
        closingBox.hidden = true;
        showEnd();
        return false;
      }
      place(closingBox, closing.box, valueAt(closing.narrow, t));
      return true;
    }
    return false;
  }

  function pressDone() {
    if (!state.closing || state.closing.phase !== "done") {
      return;
    }
    doneButton.hidden = true;
    readAloud.stop();
    state.closing = { phase: "narrow", start: seconds() };
    screenRegion.focus({ preventScroll: true });
    requestFrames();
  }

  function showEnd() {
    state.mode = "end";
    byId("app-window").hidden = true;
    byId("end").hidden = false;
    const text = byId("end-text");
    text.textContent = endText;
    if (demo.end && demo.end.link) {
      const link = byId("end-link");
      link.firstElementChild.href = demo.end.link.url;
      link.firstElementChild.textContent = demo.end.link.text;
      link.hidden = false;
    }
    text.focus();
    announce(endText);
    emit("orlimo:end", {});
  }

  // ---- The frame loop -------------------------------------------------------

  let frameWanted = false;

  function requestFrames() {
    if (!frameWanted) {
      frameWanted = true;
      window.requestAnimationFrame(frame);
    }
  }

  // Every frame is worked out afresh from the time, so a late frame shows
  // where the demonstration is by then instead of falling behind. The time is
  // read now rather than taken from the frame's own stamp, which may be
  // earlier than a key press handled just before it.
  function frame() {
    frameWanted = false;
    const wall = seconds();
    let busy = false;
    if (state.mode === "option") {
      busy = renderReveal(wall) || busy;
    }
    if (state.playback) {
      busy = renderPlayback(wall) || busy;
    }
    if (state.introEnd !== null) {
      if (wall >= state.introEnd) {
        state.introEnd = null;
        state.menusUsable = true;
        refreshMenubar();
      } else {
        busy = true;
      }
    }
    if (state.mode === "closing") {
      busy = renderClosing(wall) || busy;
    }
    if (busy) {
      requestFrames();
    }
  }

  // ---- The menu bar ---------------------------------------------------------

  // Each menu item's button: what it stands for, the menu it sits in (null on
  // the bar) and the menu it opens, if any.
  const items = new Map();
  let barButtons = [];

  function buildMenubar() {
    for (const def of demo.menus || []) {
      if (def.role === "separator") {
        continue;
      }
      const entry = document.createElement("div");
      entry.className = "bar-entry";
      entry.setAttribute("role", "none");
      const button = menuButton(def, null);
      button.classList.add("bar-item");
      entry.append(button);
      if (def.items) {
        entry.append(buildMenu(def.items, button));
      }
      if (def.accessKey) {
        button.setAttribute("aria-keyshortcuts", "Alt+" + def.accessKey);
      }
      menubar.append(entry);
      barButtons.push(button);
    }
  }

  let buttonCount = 0;

  function menuButton(def, menu) {
    const button = document.createElement("button");
    button.type = "button";
    button.id = "menu-" + (buttonCount += 1);
    button.setAttribute("role", "menuitem");
    button.tabIndex = -1;
    button.append(...captionNodes(def.caption || def.text || ""));
    items.set(button, { def: def, menu: menu, popup: null });
    return button;
  }

  function buildMenu(defs, opener) {
    const popup = document.createElement("div");
    popup.className = "popup";
    popup.setAttribute("role", "menu");
    popup.setAttribute("aria-labelledby", opener.id);
    popup.hidden = true;
    for (const def of defs) {
      if (def.role === "separator") {
        const line = document.createElement("div");
        line.className = "separator";
        line.setAttribute("role", "separator");
        popup.append(line);
        continue;
      }
      const row = document.createElement("div");
      row.className = "menu-row";
      row.setAttribute("role", "none");
      const button = menuButton(def, popup);
      row.append(button);
      if (def.items) {
        const arrow = document.createElement("span");
        arrow.className = "arrow";
        arrow.setAttribute("aria-hidden", "true");
        arrow.textContent = "\u25b8";
        button.append(arrow);
        row.append(buildMenu(def.items, button));
      }
      popup.append(row);
    }
    items.get(opener).popup = popup;
    opener.setAttribute("aria-haspopup", "menu");
    opener.setAttribute("aria-expanded", "false");
    return popup;
  }

  // A menu's items can be chosen only as long as its title on the bar can.
  function enabled(button) {
    const def = items.get(button).def;
    if (items.get(button).menu === null) {
      if (def.optionScreenOnly) {
        return state.mode === "option";
      }
      return state.mode === "main" && state.menusUsable;
    }
    if (!enabled(barButtonOf(button))) {
      return false;
    }
    if (def.role === "option") {
      return def.enabled !== false && screens.has(def.option);
    }
    return true;
  }

  function visibleBarButtons() {
    return barButtons.filter((button) => !button.parentElement.hidden);
  }

  // The bar as the screen on show has it: the option-screen titles only
  // there, the other menus usable only on the main window.
  function refreshMenubar() {
    for (const button of barButtons) {
      const def = items.get(button).def;
      button.parentElement.hidden = Boolean(def.optionScreenOnly) && state.mode !== "option";
    }
    for (const button of items.keys()) {
      button.setAttribute("aria-disabled", String(!enabled(button)));
    }
    const visible = visibleBarButtons();
    if (!visible.some((button) => button.tabIndex === 0) && visible.length) {
      rove(visible[0]);
    }
    fitStage();
  }

  function rove(button) {
    for (const other of barButtons) {
      other.tabIndex = other === button ? 0 : -1;
    }
  }

  function focusBar(button) {
    const target = button || visibleBarButtons().find((b) => b.tabIndex === 0) || visibleBarButtons()[0];
    if (target) {
      rove(target);
      target.focus();
    }
  }

  function menuItems(popup) {
    return Array.from(popup.children)
      .filter((row) => row.classList.contains("menu-row"))
      .map((row) => row.firstElementChild);
  }

  function opener(popup) {
    return byId(popup.getAttribute("aria-labelledby"));
  }

  function closeMenu(popup) {
    for (const inner of popup.querySelectorAll(".popup")) {
      inner.hidden = true;
      opener(inner).setAttribute("aria-expanded", "false");
    }
    popup.hidden = true;
    opener(popup).setAttribute("aria-expanded", "false");
  }

  function closeMenus() {
    for (const popup of menubar.querySelectorAll(".popup:not([hidden])")) {
      closeMenu(popup);
    }
  }

  function openMenu(button, focus) {
    const popup = items.get(button).popup;
    if (!popup || !enabled(button)) {
      return false;
    }
    const container = items.get(button).menu || menubar;
    for (const other of container.querySelectorAll(":scope > * > .popup:not([hidden])")) {
      if (other !== popup) {
        closeMenu(other);
      }
    }
    popup.hidden = false;
    button.setAttribute("aria-expanded", "true");
    keepInView(popup);
    const list = menuItems(popup);
    if (focus === "first" && list.length) {
      list[0].focus();
    } else if (focus === "last" && list.length) {
      list[list.length - 1].focus();
    }
    return true;
  }

  // A menu opened near the edge of a narrow screen is moved back into it, so
  // that nothing scrolls sideways.
  function keepInView(popup) {
    popup.style.transform = "";
    const rect = popup.getBoundingClientRect();
    const room = document.documentElement.clientWidth;
    let shift = 0;
    if (rect.right > room - 2) {
      shift = room - 2 - rect.right;
    }
    if (rect.left + shift < 2) {
      shift = 2 - rect.left;
    }
    if (shift) {
      popup.style.transform = "translateX(" + shift + "px)";
    }
  }

  function barButtonOf(button) {
    let current = button;
    while (items.get(current).menu !== null) {
      current = opener(items.get(current).menu);
    }
    return current;
  }

  function moveOnBar(from, direction, openIt) {
    const visible = visibleBarButtons();
    const next = visible[(visible.indexOf(from) + direction + visible.length) % visible.length];
    closeMenus();
    rove(next);
    next.focus();
    if (openIt && items.get(next).popup) {
      openMenu(next, "first");
    }
  }

  function activate(button) {
    const record = items.get(button);
    if (!enabled(button)) {
      return;
    }
    if (record.popup) {
      openMenu(button, "first");
      return;
    }
    const bar = barButtonOf(button);
    closeMenus();
    rove(bar);
    const def = record.def;
    switch (def.role) {
    case "option":
      openOption(def.option);
      break;
    case "about":
      openAbout(bar);
      break;
    case "quit":
      openQuit(bar);
      break;
    case "replay":
      replay();
      screenRegion.focus({ preventScroll: true });
      break;
    case "mainMenu":
      mainMenu(true);
      break;
    case "setSpeed":
      openSpeed(bar);
      break;
    default:
      // Networking, and anything else the desktop lets be chosen to no effect.
      bar.focus();
    }
  }

  function itemByLetter(list, letter, after) {
    const matches = (button) => (items.get(button).def.accessKey || "").toUpperCase() === letter;
    const keyed = list.filter(matches);
    if (keyed.length === 1) {
      return { button: keyed[0], choose: true };
    }
    // No access key of its own: the next item whose text starts so.
    const start = list.indexOf(after);
    for (let i = 1; i <= list.length; i += 1) {
      const button = list[(start + i) % list.length];
      if (button.textContent.trim().toUpperCase().startsWith(letter)) {
        return { button: button, choose: false };
      }
    }
    return null;
  }

  // Alt+letter, or the letter on the bar: the one usable title with that
  // access key opens or is chosen; with two, the focus goes between them.
  function barByLetter(letter, from) {
    const visible = visibleBarButtons();
    const keyed = visible.filter((button) =>
      (items.get(button).def.accessKey || "").toUpperCase() === letter);
    const usable = keyed.filter(enabled);
    if (usable.length === 1) {
      closeMenus();
      rove(usable[0]);
      usable[0].focus();
      activate(usable[0]);
      return true;
    }
    const among = usable.length ? usable : keyed;
    if (!among.length) {
      return false;
    }
    const next = among[(among.indexOf(from) + 1) % among.length];
    closeMenus();
    rove(next);
    next.focus();
    return true;
  }

  function letterOf(event) {
    return event.key.length === 1 && /[a-z0-9]/i.test(event.key) ? event.key.toUpperCase() : "";
  }

  function barKey(event, button) {
    const record = items.get(button);
    const open = record.popup && !record.popup.hidden;
    switch (event.key) {
    case "ArrowRight":
    case "ArrowLeft":
      moveOnBar(button, event.key === "ArrowRight" ? 1 : -1, open || anyMenuOpen());
      return true;
    case "ArrowDown":
      return openMenu(button, "first") || true;
    case "ArrowUp":
      return openMenu(button, "last") || true;
    case "Enter":
    case " ":
      activate(button);
      return true;
    case "Home":
    case "End": {
      const visible = visibleBarButtons();
      closeMenus();
      focusBar(visible[event.key === "Home" ? 0 : visible.length - 1]);
      return true;
    }
    case "Escape":
      if (anyMenuOpen()) {
        closeMenus();
      } else {
        screenRegion.focus({ preventScroll: true });
      }
      return true;
    default: {
      const letter = letterOf(event);
      return letter && !event.ctrlKey && !event.metaKey ? barByLetter(letter, button) : false;
    }
    }
  }

  function menuKey(event, button) {
    const record = items.get(button);
    const list = menuItems(record.menu);
    const at = list.indexOf(button);
    const parent = opener(record.menu);
    const nested = items.get(parent).menu !== null;
    switch (event.key) {
    case "ArrowDown":
    case "ArrowUp":
      list[(at + (event.key === "ArrowDown" ? 1 : -1) + list.length) % list.length].focus();
      return true;
    case "Home":
      list[0].focus();
      return true;
    case "End":
      list[list.length - 1].focus();
      return true;
    case "Enter":
    case " ":
      activate(button);
      return true;
    case "ArrowRight":
      if (record.popup) {
        openMenu(button, "first");
      } else {
        moveOnBar(barButtonOf(button), 1, true);
      }
      return true;
    case "ArrowLeft":
      if (nested) {
        closeMenu(record.menu);
        parent.focus();
      } else {
        moveOnBar(parent, -1, true);
      }
      return true;
    case "Escape":
      closeMenu(record.menu);
      parent.focus();
      return true;
    case "Tab":
      closeMenus();
      return false;
    default: {
      const letter = letterOf(event);
      if (!letter || event.ctrlKey || event.metaKey || event.altKey) {
        return false;
      }
      const found = itemByLetter(list, letter, button);
      if (found) {
        found.button.focus();
        if (found.choose) {
          activate(found.button);
        }
      }
      return true;
    }
    }
  }

  function anyMenuOpen() {
    return menubar.querySelector(".popup:not([hidden])") !== null;
  }

  menubar.addEventListener("keydown", function (event) {
    const button = event.target.closest("[role=menuitem]");
    if (!button || !items.has(button) || (event.altKey && letterOf(event))) {
      return;
    }
    const handled = items.get(button).menu === null ? barKey(event, button) : menuKey(event, button);
    if (handled) {
      event.preventDefault();
      event.stopPropagation();
    }
  });

  menubar.addEventListener("click", function (event) {
    const button = event.target.closest("[role=menuitem]");
    if (!button || !items.has(button)) {
      return;
    }
    const record = items.get(button);
    if (record.menu === null) {
      rove(button);
      if (record.popup && !record.popup.hidden) {
        closeMenus();
        return;
      }
      if (record.popup) {
        closeMenus();
        openMenu(button, null);
        button.focus();
        return;
      }
    }
    if (record.popup) {
      openMenu(button, "first");
      return;
    }
    activate(button);
  });

  // Pointing along the bar with a menu open opens that menu instead; within a
  // menu, a submenu opens under the pointer and closes when it moves away.
  menubar.addEventListener("mouseover", function (event) {
    const button = event.target.closest("[role=menuitem]");
    if (!button || !items.has(button)) {
      return;
    }
    const record = items.get(button);
    if (record.menu === null) {
      if (anyMenuOpen() && (!record.popup || record.popup.hidden)) {
        closeMenus();
        rove(button);
        button.focus();
        openMenu(button, null);
      }
      return;
    }
    button.focus();
    for (const other of menuItems(record.menu)) {
      const popup = items.get(other).popup;
      if (other !== button && popup && !popup.hidden) {
        closeMenu(popup);
      }
    }
    if (record.popup && record.popup.hidden) {
      openMenu(button, null);
    }
  });

  document.addEventListener("pointerdown", function (event) {
    if (!menubar.contains(event.target)) {
      closeMenus();
    }
  });

  menubar.addEventListener("focusout", function (event) {
    if (!event.relatedTarget || !menubar.contains(event.relatedTarget)) {
      closeMenus();
    }
  });

  // ---- Dialogs --------------------------------------------------------------

  // A modal dialog from a menu: the focus goes in, stays in, and comes back to
  // the menu's title when it closes, unless what follows puts it elsewhere.
  function openDialog(dialog, first, returnTo, closed) {
    dialog.returnValue = "";
    dialog.addEventListener("close", function () {
      const movedOn = closed(dialog.returnValue);
      if (!movedOn && returnTo && returnTo.isConnected) {
        if (returnTo.getAttribute("role") === "menuitem" && returnTo.parentElement.hidden) {
          focusBar();
        } else {
          returnTo.focus();
        }
      }
    }, { once: true });
    dialog.showModal();
    fitDialog(dialog);
    first.focus();
  }

  const aboutDialog = byId("about-dialog");
  const aboutFit = aboutDialog.querySelector(".about-fit");
  const aboutBody = aboutDialog.querySelector(".about-body");
  let aboutOk = null;

  function buildAbout() {
    const about = demo.about;
    byId("about-title").textContent = about.title;
    aboutBody.style.width = about.size.width + "px";
    aboutBody.style.height = about.size.height + "px";
    if (about.picture) {
      aboutBody.append(picture(about.picture, about.size.width, about.size.height, ""));
    }
    for (const item of about.items) {
      let element;
      if (item.kind === "button") {
        element = document.createElement("button");
        element.type = "button";
        element.textContent = item.text;
        element.addEventListener("click", () => aboutDialog.close("ok"));
        aboutOk = element;
      } else {
        element = document.createElement(item.kind === "text" ? "p" : "div");
        element.className = "about-" + item.kind;
      }
      if (item.kind === "text") {
        // The desktop names the folder it was installed in; the page, its own.
        element.textContent = item.folder ? item.text + pageFolder() : item.text;
        element.style.textAlign = item.align || "left";
        element.style.color = item.color;
        element.style.lineHeight = item.box.height + "px";
      } else if (item.kind === "oval") {
        element.style.borderColor = item.color;
        element.setAttribute("aria-hidden", "true");
      } else if (item.kind === "line") {
        element.style.background = item.color;
        element.setAttribute("aria-hidden", "true");
      }
      if (item.font) {
        applyFont(element, item.font);
      }
      place(element, item.box);
      aboutBody.append(element);
    }
  }

  // The About box keeps its design layout, made smaller as a whole where the
  // screen is narrower than it.
  function fitDialog(dialog) {
    if (dialog !== aboutDialog || !dialog.open) {
      return;
    }
    const size = demo.about.size;
    const room = document.documentElement.clientWidth - 40;
    const fit = Math.min(1, room / size.width);
    aboutBody.style.transform = fit < 1 ? "scale(" + fit + ")" : "";
    aboutFit.style.width = Math.floor(size.width * fit) + "px";
    aboutFit.style.height = Math.floor(size.height * fit) + "px";
  }

  function pageFolder() {
    const address = window.location.href.split("#")[0].split("?")[0];
    const folder = address.slice(0, address.lastIndexOf("/") + 1);
    try {
      return decodeURI(folder.replace(/^file:\/\//, ""));
    } catch (error) {
      return folder;
    }
  }

  function openAbout(returnTo) {
    openDialog(aboutDialog, aboutOk || aboutDialog, returnTo, () => false);
  }

  const speedDialog = byId("speed-dialog");

  function buildSpeed() {
    const texts = demo.setSpeed || {};
    byId("speed-title").textContent = texts.title || "";
    byId("speed-legend").textContent = (texts.texts || [])[0] || texts.title || "";
    byId("speed-ok").textContent = texts.ok || "";
    byId("speed-note").textContent = (texts.texts || []).slice(1).join(" ");
    const choices = byId("speed-choices");
    demo.speeds.forEach(function (speed, index) {
      const label = document.createElement("label");
      const radio = document.createElement("input");
      radio.type = "radio";
      radio.name = "speed";
      radio.value = String(speed.seconds);
      radio.id = "speed-" + index;
      // As on the desktop, a choice counts at once; Ok and Escape only
      // close the dialog.
      radio.addEventListener("change", function () {
        state.speed = speed.seconds;
      });
      label.append(radio, " " + speed.text);
      choices.append(label);
    });
  }

  // Set Speed stops the captions and takes the one on show away; they stay
  // stopped until Replay, which plays them at the speed chosen here.
  function openSpeed(returnTo) {
    stopPlayback();
    const radios = Array.from(speedDialog.querySelectorAll("input[name=speed]"));
    const current = radios.find((radio) => Number(radio.value) === state.speed) || radios[0];
    current.checked = true;
    openDialog(speedDialog, current, returnTo, function () {
      return false;
    });
  }

  const quitDialog = byId("quit-dialog");

  function buildQuit() {
    byId("quit-title").textContent = demo.quit.title;
    byId("quit-question").textContent = demo.quit.text;
    byId("quit-yes").textContent = demo.quit.yes;
    byId("quit-no").textContent = demo.quit.no;
  }

  function openQuit(returnTo) {
    openDialog(quitDialog, byId("quit-yes"), returnTo, function (answer) {
      if (answer === "yes") {
        startClosing();
        return true;
      }
      return false;
    });
  }

  function dialogOpen() {
    return document.querySelector("dialog[open]") !== null;
  }

  // ---- Keys anywhere on the page --------------------------------------------

  let altAlone = false;

  // Seen before anything else handles the key, the menu bar included.
  document.addEventListener("keydown", function (event) {
    altAlone = event.key === "Alt" && !event.repeat;
  }, true);

  document.addEventListener("keydown", function (event) {
    if (event.defaultPrevented || dialogOpen() || state.mode === "end") {
      return;
    }
    const letter = letterOf(event);
    if (event.key === "F10" && !event.shiftKey) {
      event.preventDefault();
      focusBar();
      return;
    }
    if (event.altKey && letter && !event.ctrlKey && !event.metaKey) {
      const done = demo.closing.done;
      if (state.closing && state.closing.phase === "done" && letter === (done.accessKey || "").toUpperCase()) {
        event.preventDefault();
        pressDone();
      } else if (!state.closing && barByLetter(letter, document.activeElement)) {
        event.preventDefault();
      }
      return;
    }
    if (state.mode !== "option" || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
      return;
    }
    const target = event.target;
    if (menubar.contains(target) || target.closest("input, select, textarea")) {
      return;
    }
    const onControl = target.closest("button, a");
    if (event.key === " " && !onControl) {
      event.preventDefault();
      presenterPause();
    } else if (event.key === "ArrowRight" || event.key === "ArrowLeft") {
      event.preventDefault();
      presenterStep(event.key === "ArrowRight" ? 1 : -1);
    }
  });

  // Alt pressed and let go on its own goes to the menu bar and back.
  document.addEventListener("keyup", function (event) {
    if (event.key !== "Alt" || !altAlone) {
      return;
    }
    altAlone = false;
    if (dialogOpen() || state.mode === "end" || state.closing) {
      return;
    }
    event.preventDefault();
    if (menubar.contains(document.activeElement)) {
      closeMenus();
      screenRegion.focus({ preventScroll: true });
    } else {
      focusBar();
    }
  });

  window.addEventListener("blur", function () {
    altAlone = false;
  });

  // ---- The page around the window -------------------------------------------

  const fullscreen = byId("fullscreen");

  function setUpFullscreen() {
    if (!document.fullscreenEnabled || !player.requestFullscreen) {
      return;
    }
    fullscreen.hidden = false;
    fullscreen.addEventListener("click", function () {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
      } else {
        player.requestFullscreen().catch(() => {});
      }
    });
    document.addEventListener("fullscreenchange", function () {
      fullscreen.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
      fitStage();
    });
  }

  function setUpLinks() {
    if (demo.videoPage) {
      const video = byId("video-link");
      video.href = demo.videoPage;
      video.hidden = false;
    }
    byId("again").addEventListener("click", function () {
      // Without the address's screen, so that it starts from the beginning.
      window.location.href = window.location.href.split("#")[0];
    });
  }

  // #option=N opens a screen at once, &caption=K starts at that caption,
  // &speed=S sets the caption speed (a speed's seconds).
  function readAddress() {
    const parameters = new URLSearchParams(window.location.hash.replace(/^#/, ""));
    const number = (name) => {
      const value = parameters.get(name);
      return value !== null && /^-?\d+$/.test(value.trim()) ? Number(value) : undefined;
    };
    const speed = number("speed");
    return {
      option: screens.has(number("option")) ? number("option") : undefined,
      caption: number("caption"),
      speed: demo.speeds.some((s) => s.seconds === speed) ? speed : undefined
    };
  }

  function followAddress() {
    const address = readAddress();
    if (address.speed !== undefined) {
      state.speed = address.speed;
    }
    if (address.option !== undefined) {
      openOption(address.option, address.caption);
      return true;
    }
    return false;
  }

  window.addEventListener("hashchange", function () {
    if ((state.mode === "main" || state.mode === "option") && !dialogOpen()) {
      followAddress();
    }
  });

  window.addEventListener("resize", function () {
    fitStage();
    for (const popup of menubar.querySelectorAll(".popup:not([hidden])")) {
      keepInView(popup);
    }
    fitDialog(aboutDialog);
  });

  doneButton.addEventListener("click", pressDone);

  // ---- Start ------------------------------------------------------------------

  // Boxes are sized to the text as the program measured it in the fonts it
  // ships beside the page: nothing is shown before they are in, or before a
  // short wait if one cannot be read.
  function fontsLoaded() {
    const loads = (demo.fonts || []).map(function (font) {
      const face = new FontFace(font.family, "url(" + JSON.stringify(font.src) + ")",
                                { style: font.style || "normal", weight: String(font.weight || 400) });
      document.fonts.add(face);
      return face.load().catch(() => null);
    });
    const wait = new Promise((resolve) => window.setTimeout(resolve, 3000));
    return Promise.race([Promise.all(loads), wait]);
  }

  buildMenubar();
  buildMainWindow();
  buildAbout();
  buildSpeed();
  buildQuit();
  buildClosing();
  setUpFullscreen();
  setUpLinks();
  refreshMenubar();

  fontsLoaded().then(function () {
    if (followAddress()) {
      return;
    }
    if (introduction) {
      startIntroduction();
    } else {
      mainMenu();
    }
  });
}());

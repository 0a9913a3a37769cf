"use strict";
(function () {
  const video = document.getElementById("tour");
  const captionTrack = video.querySelector("track[kind=captions]");
  const chapterTrack = video.querySelector("track[kind=chapters]");
  const kept = JSON.parse(document.getElementById("tour-texts").textContent);
  const step = document.getElementById("step");
  let chapterButtons = [];

  // A file beside the page, asked of the server afresh ("no-cache"), where a
  // track's own loading may take a copy the browser kept from before the
  // edit.
  function readBeside(name) {
    return fetch(name, { cache: "no-cache" }).then(function (response) {
      if (!response.ok) {
        throw new Error(name + ": " + response.status);
      }
      return response.text();
    });
  }

  // The track takes the text through a data: address, which browsers allow a
  // page opened from a file as well. Its mode decides whether it loads at
  // all: a disabled track becomes hidden, as the captions are already drawn
  // in the picture; one the viewer turned on stays on.
  function load(track, text) {
    return new Promise(function (resolve) {
      track.addEventListener("load", resolve, { once: true });
      track.addEventListener("error", resolve, { once: true });
      track.src = "data:text/vtt;charset=utf-8," + encodeURIComponent(text);
      if (track.track.mode === "disabled") {
        track.track.mode = "hidden";
      }
    });
  }

  function cueList(track) {
    return Array.from(track.track.cues || []);
  }

  function plainText(cue) {
    return cue.getCueAsHTML().textContent.replace(/\s+/g, " ").trim();
  }

  // m:ss, or h:mm:ss for an hour or more.
  function clock(seconds) {
    const s = Math.floor(Math.max(seconds, 0));
    const mmss = String(Math.floor(s / 60) % 60).padStart(s >= 3600 ? 2 : 1, "0") + ":" +
                 String(s % 60).padStart(2, "0");
    return s >= 3600 ? Math.floor(s / 3600) + ":" + mmss : mmss;
  }

  function item(start, text) {
    const when = document.createElement("span");
    when.className = "when";
    when.textContent = clock(start);
    const fragment = document.createDocumentFragment();
    fragment.append(when, " " + text);
    return fragment;
  }

  function showChapters() {
    const list = document.getElementById("chapters");
    list.replaceChildren();
    chapterButtons = cueList(chapterTrack).map(function (cue) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.start = cue.startTime;
      button.append(item(cue.startTime, plainText(cue)));
      button.addEventListener("click", function () {
        video.currentTime = cue.startTime;
        if (video.paused) {
          video.play().catch(function () {});
        }
      });
      const li = document.createElement("li");
      li.append(button);
      list.append(li);
      return button;
    });
    markChapter();
  }

  function showTranscript() {
    const list = document.getElementById("transcript");
    list.replaceChildren();
    cueList(captionTrack).forEach(function (cue) {
      const li = document.createElement("li");
      li.append(item(cue.startTime, plainText(cue)));
      list.append(li);
    });
  }

  // The chapter on show is marked in the list, for sight and for screen readers.
  function markChapter() {
    const now = video.currentTime;
    let current = null;
    chapterButtons.forEach(function (button) {
      if (parseFloat(button.dataset.start) <= now + 0.001) {
        current = button;
      }
    });
    chapterButtons.forEach(function (button) {
      if (button === current) {
        button.setAttribute("aria-current", "true");
      } else {
        button.removeAttribute("aria-current");
      }
    });
  }
  video.addEventListener("timeupdate", markChapter);
  video.addEventListener("seeked", markChapter);

  // Right goes to the next caption to start, Left to the one before the
  // caption on show, or to the one just seen between two. There is none
  // after the last, so Right there stays put rather than go back; Left
  // before the first goes to the start of the video. Either way the status
  // line says where the key went, for a screen reader too.
  function stepCaption(direction) {
    const cues = cueList(captionTrack);
    const now = video.currentTime;
    const slack = 0.05;
    let to;
    if (direction > 0) {
      to = cues.findIndex(function (cue) { return cue.startTime > now + slack; });
      if (to < 0) {
        step.textContent = "No caption after this one";
        return;
      }
    } else {
      let at = -1;
      cues.forEach(function (cue, i) {
        if (cue.startTime <= now + slack) {
          at = i;
        }
      });
      to = (at >= 0 && now < cues[at].endTime) ? at - 1 : at;
      if (to < 0) {
        video.currentTime = 0;
        step.textContent = "Start of the video";
        return;
      }
    }
    // Just past the start, so that the caption counts as on show there.
    video.currentTime = cues[to].startTime + 0.001;
    step.textContent = "Caption " + (to + 1) + " of " + cues.length;
  }

  // Space, Left and Right work wherever the focus is, the video's own controls
  // included, except that Space still presses a focused button or link.
  document.addEventListener("keydown", function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
      return;
    }
    const target = event.target;
    const onControl = target !== video && target.closest &&
                      target.closest("button, a, input, select, textarea, summary");
    if (event.key === " " || event.key === "Spacebar") {
      if (onControl) {
        return;
      }
      event.preventDefault();
      if (video.paused) {
        video.play().catch(function () {});
      } else {
        video.pause();
      }
    } else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
      if (target.closest && target.closest("input, select, textarea")) {
        return;
      }
      event.preventDefault();
      stepCaption(event.key === "ArrowRight" ? 1 : -1);
    }
  }, true);

  // Read aloud: each caption in the browser's own voice as the video reaches
  // its cue, for a viewer who asks for it; off unless turned on, and kept
  // for the visit. A video with a narration of its own has it already, and
  // a screen reader user hears the captions track instead. The cues are
  // copied to a track of the page's own, so that it keeps time whether or
  // not the viewer shows the captions.
  function readAloud() {
    const synth = window.speechSynthesis;
    const button = document.getElementById("read-aloud");
    const remembered = "orlimo.readAloud";
    if (kept.narrated || !synth || typeof window.SpeechSynthesisUtterance !== "function" ||
        typeof window.VTTCue !== "function") {
      return;
    }
    let on = false;
    try {
      on = window.sessionStorage.getItem(remembered) === "on";
    } catch (error) {
      // Storage refused, as some browsers do for a page from a file: off.
    }
    const spoken = video.addTextTrack("metadata");
    spoken.mode = "hidden";
    cueList(captionTrack).forEach(function (cue) {
      spoken.addCue(new window.VTTCue(cue.startTime, cue.endTime, plainText(cue)));
    });
    let speaking = null;
    function stop() {
      if (speaking !== null) {
        speaking = null;
        synth.cancel();
      }
    }
    spoken.addEventListener("cuechange", function () {
      const cue = spoken.activeCues && spoken.activeCues.length ? spoken.activeCues[0] : null;
      if (cue === speaking) {
        return;
      }
      stop();
      if (cue && on) {
        speaking = cue;
        const utterance = new window.SpeechSynthesisUtterance(cue.text);
        utterance.lang = document.documentElement.lang;
        synth.speak(utterance);
      }
    });
    // A jump elsewhere takes the caption on show away.
    video.addEventListener("seeking", stop);
    window.addEventListener("pagehide", stop);
    function show() {
      button.setAttribute("aria-pressed", String(on));
    }
    button.addEventListener("click", function () {
      on = !on;
      show();
      try {
        window.sessionStorage.setItem(remembered, on ? "on" : "off");
      } catch (error) {
        // Then it lasts as long as the page.
      }
      if (!on) {
        stop();
      }
    });
    show();
    button.hidden = false;
  }

  // The files beside the page where the browser lets it read them, so that
  // an edit to either shows on the next visit; the page's own copies
  // otherwise. A page opened from a file says how to serve the folder.
  function texts() {
    return Promise.all([readBeside("captions.vtt"), readBeside("chapters.vtt")])
      .then(function (read) {
        return { captions: read[0], chapters: read[1], from: "folder" };
      }, function () {
        return { captions: kept.captions, chapters: kept.chapters, from: "page" };
      });
  }

  texts().then(function (got) {
    document.getElementById("serve-hint").hidden = got.from !== "page" || location.protocol !== "file:";
    return Promise.all([load(captionTrack, got.captions), load(chapterTrack, got.chapters)]).then(function () {
      showChapters();
      showTranscript();
      readAloud();
      // Where the texts came from, once both are in place.
      document.body.dataset.texts = got.from;
    });
  });
}());

#include "webpage.h"

#include <QUrl>

#include <cmath>

namespace {

qint64 milliseconds(double seconds)
{
    return std::llround(std::max(seconds, 0.0) * 1000.0);
}

// A cue's text may not hold an empty line or "-->", and "<" and "&" start
// markup in it.
QString cueText(const QString &line)
{
    QString text = line.trimmed();
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

// m:ss, or h:mm:ss for an hour or more.
QString clockText(double seconds)
{
    const qint64 s = qint64(std::floor(std::max(seconds, 0.0)));
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString spokenLength(double seconds)
{
    const qint64 s = qint64(std::floor(std::max(seconds, 0.0)));
    const qint64 m = s / 60;
    if (m == 0)
        return QStringLiteral("%1 seconds").arg(s);
    return QStringLiteral("%1 minute%2 %3 seconds").arg(m).arg(m == 1 ? "" : "s").arg(s % 60);
}

// A track from a file:// page is refused by browsers that treat every local
// file as an origin of its own; the same text as a data: address is not.
QString dataAddress(const QString &vtt)
{
    return QStringLiteral("data:text/vtt;charset=utf-8,")
           + QString::fromLatin1(QUrl::toPercentEncoding(vtt));
}

QString seconds3(double seconds)
{
    return QString::number(milliseconds(seconds) / 1000.0, 'f', 3);
}

} // namespace

QString vttTimestamp(double seconds)
{
    const qint64 ms = milliseconds(seconds);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString captionsVtt(const QList<CaptionCue> &cues)
{
    QString out = QStringLiteral("WEBVTT\n");
    int n = 0;
    for (const CaptionCue &cue : cues) {
        QStringList lines;
        for (const QString &line : cue.lines) {
            if (!line.trimmed().isEmpty())
                lines << cueText(line);
        }
        out += QStringLiteral("\n%1\n%2 --> %3\n%4\n")
                   .arg(++n)
                   .arg(vttTimestamp(cue.start), vttTimestamp(cue.end), lines.join(QLatin1Char('\n')));
    }
    return out;
}

QString chaptersVtt(const QList<Chapter> &chapters)
{
    QString out = QStringLiteral("WEBVTT\n");
    int n = 0;
    for (const Chapter &chapter : chapters) {
        out += QStringLiteral("\nchapter-%1\n%2 --> %3\n%4\n")
                   .arg(++n)
                   .arg(vttTimestamp(chapter.start), vttTimestamp(chapter.end), cueText(chapter.title));
    }
    return out;
}

QString tourPage(const QString &title, QSize videoSize, const QList<CaptionCue> &cues,
                 const QList<Chapter> &chapters)
{
    const double length = chapters.isEmpty() ? 0 : chapters.constLast().end;
    QString chapterItems;
    for (const Chapter &chapter : chapters) {
        chapterItems += QStringLiteral(
                            "        <li><button type=\"button\" data-start=\"%1\">"
                            "<span class=\"when\">%2</span> %3</button></li>\n")
                            .arg(seconds3(chapter.start), clockText(chapter.start), html(chapter.title));
    }
    QString transcript;
    QString cueTimes;
    for (const CaptionCue &cue : cues) {
        QStringList lines;
        for (const QString &line : cue.lines) {
            if (!line.trimmed().isEmpty())
                lines << html(line.trimmed());
        }
        transcript += QStringLiteral("        <li><span class=\"when\">%1</span> %2</li>\n")
                          .arg(clockText(cue.start), lines.join(QLatin1Char(' ')));
        if (!cueTimes.isEmpty())
            cueTimes += QLatin1Char(',');
        cueTimes += QStringLiteral("[%1,%2]").arg(seconds3(cue.start), seconds3(cue.end));
    }

    QString page = QStringLiteral(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>@TITLE@</title>
<style>
  body { margin: 0; font: 1rem/1.5 "Liberation Sans", "DejaVu Sans", Arial, sans-serif;
         color: #1a1a1a; background: #f4f4f0; }
  main { max-width: @WIDTH@px; margin: 0 auto; padding: 1rem; }
  h1 { font-size: 1.6rem; margin: 0.5rem 0 1rem; }
  h2 { font-size: 1.2rem; margin: 1.5rem 0 0.5rem; }
  video { display: block; width: 100%; height: auto; background: #000; }
  figure { margin: 0; }
  figcaption { margin-top: 0.5rem; }
  kbd { border: 1px solid #767676; border-radius: 3px; padding: 0 0.3em; background: #fff; }
  ol.chapters { list-style: none; padding: 0; margin: 0; columns: 2 16rem; }
  ol.chapters button { font: inherit; color: inherit; background: none; border: 0; padding: 0.2rem 0.4rem;
                       text-align: left; cursor: pointer; width: 100%; }
  ol.chapters button:hover { text-decoration: underline; }
  ol.chapters button[aria-current="true"] { background: #1f4e79; color: #fff; }
  .when { display: inline-block; min-width: 3.2em; font-variant-numeric: tabular-nums; color: inherit; }
  :focus-visible { outline: 3px solid #b35900; outline-offset: 2px; }
  details { margin-bottom: 2rem; }
  details ol { padding-left: 1.2rem; }
</style>
</head>
<body>
<main>
  <h1>@TITLE@</h1>
  <figure>
    <video id="tour" controls preload="metadata" poster="poster.png" width="@WIDTH@" height="@HEIGHT@"
           aria-label="@TITLE@, @LENGTH@, with captions" aria-describedby="keys">
      <source src="tour.webm" type="video/webm">
      <source src="tour.mp4" type="video/mp4">
      <track kind="captions" label="English" srclang="en" default
             src="@CAPTIONS@">
      <track kind="chapters" label="Chapters" srclang="en"
             src="@CHAPTERS@">
      <p>This browser cannot play the video here: <a href="tour.mp4">download the tour (MP4)</a>
         and its <a href="captions.vtt">captions</a>.</p>
    </video>
    <figcaption id="keys">Keys: <kbd>Space</kbd> pauses and plays,
      <kbd>&larr;</kbd> and <kbd>&rarr;</kbd> go to the previous and next caption.</figcaption>
  </figure>
  <nav aria-labelledby="chapters-heading">
    <h2 id="chapters-heading">Chapters</h2>
    <ol class="chapters" id="chapters">
@CHAPTERITEMS@    </ol>
  </nav>
  <h2 id="transcript-heading">Transcript</h2>
  <details>
    <summary>Every caption of the tour as text</summary>
    <ol aria-labelledby="transcript-heading">
@TRANSCRIPT@    </ol>
  </details>
</main>
<script>
"use strict";
(function () {
  var video = document.getElementById("tour");
  var cues = [@CUES@];
  var buttons = Array.prototype.slice.call(document.querySelectorAll("#chapters button"));

  function seek(seconds) {
    video.currentTime = seconds;
  }

  buttons.forEach(function (button) {
    button.addEventListener("click", function () {
      seek(parseFloat(button.dataset.start));
      if (video.paused) {
        video.play().catch(function () {});
      }
    });
  });

  // The chapter on show is marked in the list, for sight and for screen readers.
  function markChapter() {
    var now = video.currentTime;
    var current = null;
    buttons.forEach(function (button) {
      if (parseFloat(button.dataset.start) <= now + 0.001) {
        current = button;
      }
    });
    buttons.forEach(function (button) {
      if (button === current) {
        button.setAttribute("aria-current", "true");
      } else {
        button.removeAttribute("aria-current");
      }
    });
  }
  video.addEventListener("timeupdate", markChapter);
  video.addEventListener("seeked", markChapter);

  // The caption that started last at or before the moment; -1 before the first.
  function captionAt(now) {
    var at = -1;
    for (var i = 0; i < cues.length && cues[i][0] <= now + 0.05; ++i) {
      at = i;
    }
    return at;
  }

  function stepCaption(direction) {
    if (cues.length === 0) {
      return;
    }
    var now = video.currentTime;
    var at = captionAt(now);
    var to;
    if (direction > 0) {
      to = at + 1;
    } else {
      // Between two captions, Left goes back to the one just seen.
      to = (at >= 0 && now < cues[at][1]) ? at - 1 : at;
    }
    to = Math.max(0, Math.min(cues.length - 1, to));
    seek(cues[to][0] + 0.001);
  }

  // Space, Left and Right work wherever the focus is, the video's own controls
  // included, except that Space still presses a focused button or link.
  document.addEventListener("keydown", function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
      return;
    }
    var target = event.target;
    var onControl = target !== video && target.closest &&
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
}());
</script>
</body>
</html>
)");
    page.replace(QLatin1String("@TITLE@"), html(title));
    page.replace(QLatin1String("@WIDTH@"), QString::number(videoSize.width()));
    page.replace(QLatin1String("@HEIGHT@"), QString::number(videoSize.height()));
    page.replace(QLatin1String("@LENGTH@"), spokenLength(length));
    page.replace(QLatin1String("@CAPTIONS@"), dataAddress(captionsVtt(cues)));
    page.replace(QLatin1String("@CHAPTERS@"), dataAddress(chaptersVtt(chapters)));
    page.replace(QLatin1String("@CHAPTERITEMS@"), chapterItems);
    page.replace(QLatin1String("@TRANSCRIPT@"), transcript);
    page.replace(QLatin1String("@CUES@"), cueTimes);
    return page;
}

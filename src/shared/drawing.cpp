#include "drawing.h"

#include "captionlayout.h"
#include "picturebox.h"
#include "platform.h"
#include "rounding.h"
#include "windowgeometry.h"

#include <QWidget>

#include <optional>

BoxAnimation::BoxAnimation(PictureBox &box, Platform &platform, const char *name,
                           qsizetype steps, double longest)
    : m_box(box), m_pacer(platform, steps, longest), m_trace(name, steps), m_shown(box.geometry())
{
}

void BoxAnimation::step(qsizetype step)
{
    if (!m_pacer.presentNow(step))
        return;
    // Qt only schedules painting; nothing else here would show the step
    // before the next one replaces it.
    const QRect now = m_box.geometry();
    if (QWidget *parent = m_box.parentWidget())
        parent->repaint(m_shown.united(now));
    else
        m_box.repaint();
    m_shown = now;
    m_trace.presented(step);
}

void ShowCaptionBox(PictureBox &box, const PictureBox &area, qint32 xOffset, qint32 yOffset,
                    QString &text, Platform &platform)
{
    box.hide();
    const QStringList lines = breakCaptionLines(text);
    const auto lineCount = static_cast<qint16>(lines.size());
    const qint32 textWidth =
        captionTextWidth(lines, [&box](const QString &line) { return box.textWidth(line); });
    box.setWidth(0);
    box.setHeight(captionBoxHeight(box.textHeight(QStringLiteral("W")), lineCount));
    box.setLeft(captionBoxLeft(xOffset, area.left(), area.width(), textWidth, box.left()));
    box.setTop(captionBoxTop(yOffset, area.top(), area.height(), box.height(), box.top()));
    box.setForeColor(QColor(0, 0, 200));
    box.clear();
    box.show();
    box.bringToFront();

    const std::vector<qint32> widths = captionWidenSeries(textWidth);
    BoxAnimation animation(box, platform, "caption-widen", qsizetype(widths.size()),
                           AnimationDuration::CaptionWiden);
    qsizetype step = 0;
    for (const qint32 w : widths) {
        if (box.isHidden())
            break;
        box.setWidth(w);
        box.setCurrentX(0);
        box.setCurrentY(0);
        box.print(text);
        animation.step(step++);
        platform.processEvents();
    }
}

void ShrinkAndHide(PictureBox &box, Platform &platform)
{
    const bool visible = !box.isHidden();
    const std::vector<qint32> widths = captionShrinkSeries(roundToInt32(box.width()));
    // A hidden box narrows unseen, with nothing to wait for.
    std::optional<BoxAnimation> animation;
    if (visible)
        animation.emplace(box, platform, "caption-narrow", qsizetype(widths.size()),
                          AnimationDuration::CaptionNarrow);
    qsizetype step = 0;
    for (const qint32 w : widths) {
        box.setWidth(w);
        if (animation)
            animation->step(step);
        ++step;
    }
    const QRect before = box.geometry();
    box.hide();
    if (visible && box.parentWidget())
        box.parentWidget()->repaint(before);
}

bool RevealPicture(QWidget &window, PictureBox &box, const QString &path, Platform &platform)
{
    if (!box.loadPicture(path))
        return false;
    const qint32 pictureWidth = roundToInt32(box.width());
    box.setLeft((windowWidth(&window) - box.width()) / 2.0 - 50);
    box.setTop((windowHeight(&window) - box.height()) / 2.0 - 340);
    const std::vector<qint32> widths = revealSeries(pictureWidth);
    // The 500-twip strip, the series, and the full width.
    BoxAnimation animation(box, platform, "reveal", qsizetype(widths.size()) + 2,
                           AnimationDuration::PictureReveal);
    qsizetype step = 0;
    box.setWidth(500);
    box.show();
    animation.step(step++);
    for (const qint32 w : widths) {
        box.setWidth(w);
        animation.step(step++);
    }
    box.setWidth(pictureWidth);
    animation.step(step);
    return true;
}

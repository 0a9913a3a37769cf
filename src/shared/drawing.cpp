#include "drawing.h"

#include "animationlog.h"
#include "captionlayout.h"
#include "picturebox.h"
#include "platform.h"
#include "rounding.h"
#include "windowgeometry.h"

#include <QWidget>

void presentStep(PictureBox &box, const QRect &before, Platform &platform, AnimationTrace *trace,
                 qsizetype step)
{
    // Qt only schedules painting; nothing else here would show the step
    // before the next one replaces it.
    if (QWidget *parent = box.parentWidget())
        parent->repaint(before.united(box.geometry()));
    else
        box.repaint();
    platform.paceFrame();
    if (trace)
        trace->presented(step);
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
    AnimationTrace trace("caption-widen", qsizetype(widths.size()));
    qsizetype step = 0;
    for (const qint32 w : widths) {
        if (box.isHidden())
            break;
        const QRect before = box.geometry();
        box.setWidth(w);
        box.setCurrentX(0);
        box.setCurrentY(0);
        box.print(text);
        presentStep(box, before, platform, &trace, step++);
        platform.processEvents();
    }
}

void ShrinkAndHide(PictureBox &box, Platform &platform)
{
    const bool visible = !box.isHidden();
    const std::vector<qint32> widths = captionShrinkSeries(roundToInt32(box.width()));
    AnimationTrace trace("caption-narrow", qsizetype(widths.size()));
    qsizetype step = 0;
    for (const qint32 w : widths) {
        const QRect before = box.geometry();
        box.setWidth(w);
        if (visible)
            presentStep(box, before, platform, &trace, step);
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
    AnimationTrace trace("reveal", qsizetype(widths.size()) + 2);
    qsizetype step = 0;
    QRect before = box.geometry();
    box.setWidth(500);
    box.show();
    presentStep(box, before, platform, &trace, step++);
    for (const qint32 w : widths) {
        before = box.geometry();
        box.setWidth(w);
        presentStep(box, before, platform, &trace, step++);
    }
    before = box.geometry();
    box.setWidth(pictureWidth);
    presentStep(box, before, platform, &trace, step);
    return true;
}

#include "drawing.h"

#include "captionextent.h"
#include "captionlayout.h"
#include "picturebox.h"
#include "platform.h"
#include "rounding.h"
#include "windowgeometry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <optional>
#include <utility>

// Holds back the window's painting while an animation runs: events let
// through between two frames would otherwise paint and send every step that
// was set but not presented. A presented frame paints whatever changed since
// the last one, and a paint held back after the last frame is owed when the
// animation ends.
class PaintHold : public QObject
{
public:
    explicit PaintHold(QWidget *window)
        : m_window(window), m_loopLevel(QThread::currentThread()->loopLevel())
    {
        if (m_window)
            m_window->installEventFilter(this);
    }

    ~PaintHold() override
    {
        if (!m_window)
            return;
        m_window->removeEventFilter(this);
        if (m_held)
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

    // Paints the window now (draw() repaints), as one frame.
    template<typename Draw>
    void present(Draw draw)
    {
        m_presenting = true;
        draw();
        m_presenting = false;
        m_held = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        // A dialog or question opened from an event the animation let
        // through runs its own loop, and the window paints as usual there:
        // the request held back (Qt sends no other while one is pending) is
        // made again.
        if (QThread::currentThread()->loopLevel() > m_loopLevel) {
            if (std::exchange(m_held, false))
                QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
            return false;
        }
        // Qt paints and flushes a window in its update request, the one
        // place all painting of the window's widgets goes through.
        if (event->type() == QEvent::UpdateRequest && !m_presenting) {
            m_held = true;
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    int m_loopLevel;
    bool m_presenting = false;
    bool m_held = false;
};

BoxAnimation::BoxAnimation(PictureBox &box, Platform &platform, const char *name,
                           qsizetype steps, double longest)
    : m_box(box), m_pacer(platform, steps, longest), m_trace(platform, name, steps), m_shown(box.geometry()),
      m_hold(std::make_unique<PaintHold>(box.window()))
{
}

BoxAnimation::~BoxAnimation() = default;

void BoxAnimation::step(qsizetype step)
{
    if (!m_pacer.presentNow(step))
        return;
    // Qt only schedules painting; nothing else here would show the step
    // before the next one replaces it.
    const QRect now = m_box.geometry();
    m_hold->present([&] {
        if (QWidget *parent = m_box.parentWidget())
            parent->repaint(m_shown.united(now));
        else
            m_box.repaint();
    });
    m_shown = now;
    m_trace.presented(step);
}

void ShowCaptionBox(PictureBox &box, const PictureBox &area, qint32 xOffset, qint32 yOffset,
                    QString &text, Platform &platform, const AnimationStop *stop)
{
    box.hide();
    const CaptionBoxLayout layout =
        layoutCaptionBox(box, QRectF(area.left(), area.top(), area.width(), area.height()), xOffset,
                         yOffset, text, QPointF(box.left(), box.top()));
    text = layout.printed;
    box.setWidth(0);
    box.setHeight(layout.height);
    box.setLeft(layout.left);
    box.setTop(layout.top);
    box.setForeColor(QColor(0, 0, 200));
    box.clear();
    box.show();
    box.bringToFront();

    BoxAnimation animation(box, platform, "caption-widen", qsizetype(layout.widths.size()),
                           AnimationDuration::CaptionWiden);
    qsizetype step = 0;
    for (const qint32 w : layout.widths) {
        if (box.isHidden() || (stop && stop->requested()))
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
    animation.reset();
    HideAtOnce(box);
}

void HideAtOnce(PictureBox &box)
{
    if (box.isHidden())
        return;
    const QRect before = box.geometry();
    box.hide();
    if (QWidget *parent = box.parentWidget())
        parent->repaint(before);
}

BitmapCheck RevealPicture(QWidget &window, PictureBox &box, const QString &path, Platform &platform)
{
    const BitmapCheck loaded = box.loadPicture(path);
    if (loaded.status != BitmapCheck::Ok)
        return loaded;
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
    return loaded;
}

void WidenClosingBox(PictureBox &box, Platform &platform, const std::function<void()> &shown)
{
    const std::vector<qint32> widths = closingWidenSeries(roundToInt32(box.width()));
    // The 10-twip start, then the series.
    BoxAnimation animation(box, platform, "closing-widen", qsizetype(widths.size()) + 1,
                           AnimationDuration::ClosingWiden);
    qsizetype step = 0;
    box.setWidth(10);
    // Named before it shows: a screen reader speaks it as it appears.
    if (shown)
        shown();
    box.show();
    animation.step(step++);
    platform.processEvents();
    for (const qint32 w : widths) {
        box.setWidth(w);
        animation.step(step++);
        platform.processEvents();
    }
}

void NarrowClosingBox(PictureBox &box, Platform &platform)
{
    const std::vector<qint32> widths = closingNarrowSeries(roundToInt32(box.width()));
    BoxAnimation animation(box, platform, "closing-narrow", qsizetype(widths.size()),
                           AnimationDuration::ClosingNarrow);
    qsizetype step = 0;
    for (const qint32 w : widths) {
        box.setWidth(w);
        animation.step(step++);
        platform.processEvents();
    }
}

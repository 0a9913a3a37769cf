#include "presenter.h"

#include "atmenu.h"
#include "menutable.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

Presenter::Clock monotonicClock()
{
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] { return started->elapsed(); };
}

std::optional<PresenterKey> presenterKey(const QKeyEvent &key)
{
    if (key.isAutoRepeat() || key.modifiers() != Qt::NoModifier)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Space:
        return PresenterKey::PauseResume;
    case Qt::Key_Right:
        return PresenterKey::Next;
    case Qt::Key_Left:
        return PresenterKey::Previous;
    default:
        return std::nullopt;
    }
}

bool isViewerInput(const QEvent *event)
{
    // Pointer moves do not count: the demonstration moves the pointer itself.
    switch (event->type()) {
    case QEvent::KeyPress:
        // With an accessibility bus connected, Qt first offers every key to
        // the screen reader and delivers it afterwards as a posted copy,
        // which is no longer spontaneous; the program sends no keys itself.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return event->spontaneous();
    default:
        return false;
    }
}

// The sign that Space holds the playback: two bars in a small framed square
// in the picture's top-left corner.
class PauseMark : public QWidget
{
public:
    explicit PauseMark(QWidget *picture) : QWidget(picture)
    {
        setObjectName(QStringLiteral("PauseMark"));
        setAccessibleName(QStringLiteral("Paused"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int side = fontMetrics().height() + 4;
        setGeometry(4, 4, side, side);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const int bar = std::max(2, width() / 5);
        const int top = height() / 4;
        const int barHeight = height() - 2 * top;
        painter.fillRect(width() / 2 - bar - bar / 2, top, bar, barHeight, Qt::black);
        painter.fillRect(width() / 2 + bar / 2, top, bar, barHeight, Qt::black);
    }
};

// Nothing else is asking the viewer: no dialog, question or open menu.
bool nothingOpen()
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

} // namespace

Presenter::Presenter(ATMENU &window, bool kiosk, Clock clock, QObject *parent)
    : QObject(parent), m_window(window), m_clock(clock ? std::move(clock) : monotonicClock())
{
    for (const char *name : {"Replay", "SetSpeed", "MainMenu"}) {
        if (QAction *item = m_window.menuItem(QLatin1String(name)))
            connect(item, &QAction::triggered, this, [this] {
                m_control.clearPause();
                showPause();
            });
    }
    if (auto *picture = m_window.findChild<QWidget *>(QStringLiteral("Picture2")))
        m_pauseMark = new PauseMark(picture);
    qApp->installEventFilter(this);

    if (kiosk) {
        // Items the access rights disable are left out, as a viewer could not
        // choose them either.
        QList<qint16> options;
        for (const MenuItemDef &def : menuTable()) {
            if (def.role == MenuRole::Option && m_window.isMenuItemEnabled(QLatin1String(def.name)))
                options.append(optionNumberOfCaption(QLatin1String(def.caption)));
        }
        m_walk.emplace(options);
        m_walkTimer = new QTimer(this);
        m_walkTimer->setInterval(100);
        connect(m_walkTimer, &QTimer::timeout, this, &Presenter::pollWalk);
        m_walkTimer->start();
    }
}

Presenter::~Presenter()
{
    qApp->removeEventFilter(this);
}

bool Presenter::eventFilter(QObject *watched, QEvent *event)
{
    if (isViewerInput(event)) {
        if (m_walk)
            m_walk->viewerInput(m_clock());
        if (event->type() == QEvent::KeyPress && handleKey(watched, *static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::Close && watched == &m_window && event->spontaneous()) {
        // The close box asks to quit: the viewer takes over, as with a click.
        if (m_walk)
            m_walk->viewerInput(m_clock());
    }
    return QObject::eventFilter(watched, event);
}

bool Presenter::handleKey(QObject *receiver, const QKeyEvent &key)
{
    const std::optional<PresenterKey> which = presenterKey(key);
    auto *widget = qobject_cast<QWidget *>(receiver);
    // The introduction and the closing sequence take no keys, nor does the
    // menu bar while the viewer works it from the keyboard.
    if (!which || !widget || widget->window() != &m_window || qobject_cast<QMenuBar *>(widget)
        || !nothingOpen() || !m_window.isOptionScreenShown())
        return false;

    PlaybackView view;
    view.state = m_window.captionState();
    view.timerRunning = m_window.isPlaybackRunning();
    view.captionOnShow = m_window.isCaptionOnShow();
    const PresenterAction action = m_control.press(*which, m_window.captionTable(), view);
    if (action.timer == PresenterAction::StopTimer)
        m_window.SetPlaybackRunning(false);
    if (action.stepTo > 0)
        m_window.StepCaption(action.stepTo);
    if (action.timer == PresenterAction::StartTimer)
        m_window.SetPlaybackRunning(true);
    showPause();
    return true;
}

void Presenter::showPause()
{
    if (m_pauseMark) {
        m_pauseMark->setVisible(m_control.paused());
        m_pauseMark->raise();
    }
}

WalkView Presenter::walkView() const
{
    WalkView view;
    view.introDone = m_window.introDone() != 0;
    view.free = nothingOpen();
    view.onOptionScreen = m_window.isOptionScreenShown();
    view.onMainMenu = view.introDone && !view.onOptionScreen
                      && m_window.isMenuItemEnabled(QStringLiteral("EnterData"));
    view.option = m_window.captionState().CurrentOption;
    view.playing = m_window.isPlaybackRunning();
    return view;
}

void Presenter::pollWalk()
{
    if (!m_walk)
        return;
    const WalkAction action = m_walk->poll(m_clock(), walkView());
    switch (action.kind) {
    case WalkAction::None:
        break;
    case WalkAction::OpenOption:
        openOption(action.option);
        break;
    case WalkAction::MainMenu:
        m_window.chooseMenuItem(QStringLiteral("MainMenu"));
        break;
    }
}

void Presenter::openOption(qint16 option)
{
    for (const MenuItemDef &def : menuTable()) {
        if (def.role == MenuRole::Option && optionNumberOfCaption(QLatin1String(def.caption)) == option) {
            m_window.chooseMenuItem(QLatin1String(def.name));
            return;
        }
    }
}

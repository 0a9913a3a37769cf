#include "presenter.h"

#include "menutable.h"
#include "platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

#include <cmath>

namespace {

Presenter::Clock steadyClock(const Platform &platform)
{
    return [&platform] { return qint64(std::llround(platform.steadySeconds() * 1000.0)); };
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

// Nothing else is asking the viewer: no dialog, question or open menu.
bool nothingOpen()
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

} // namespace

QList<qint16> choosableOptions(const PresenterStage &stage)
{
    QList<qint16> options;
    for (const OptionMenuItem &item : optionMenuItems()) {
        if (stage.isOptionAvailable(item.option))
            options.append(item.option);
    }
    return options;
}

Presenter::Presenter(PresenterStage &stage, Platform &platform, std::optional<WalkEnd> walk, Clock clock,
                     QObject *parent)
    : QObject(parent), m_stage(stage), m_clock(clock ? std::move(clock) : steadyClock(platform))
{
    m_stage.setPlaybackCommandHandler([this] {
        m_control.clearPause();
        showPause();
    });
    qApp->installEventFilter(this);

    if (walk) {
        // Items the access rights disable are left out, as a viewer could not
        // choose them either.
        m_walk.emplace(choosableOptions(m_stage), *walk);
        m_walkTimer = platform.makeTimer(100, [this] { pollWalk(); });
        m_walkTimer->start();
    }
}

Presenter::~Presenter()
{
    qApp->removeEventFilter(this);
    m_stage.setPlaybackCommandHandler({});
}

bool Presenter::eventFilter(QObject *watched, QEvent *event)
{
    if (isViewerInput(event)) {
        if (m_walk)
            m_walk->viewerInput(m_clock());
        if (event->type() == QEvent::KeyPress && handleKey(watched, *static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::Close && watched == m_stage.stageWindow() && event->spontaneous()) {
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
    if (!which || !widget || widget->window() != m_stage.stageWindow() || qobject_cast<QMenuBar *>(widget)
        || !nothingOpen())
        return false;
    const StageView stage = m_stage.stageView();
    if (!stage.onOptionScreen)
        return false;

    PlaybackView view;
    view.state = stage.playback;
    view.timerRunning = stage.playbackRunning;
    view.captionOnShow = stage.captionOnShow;
    const bool wasPaused = m_control.paused();
    const PresenterAction action = m_control.press(*which, m_stage.captionTable(), view);
    if (action.timer == PresenterAction::StopTimer)
        m_stage.setPlaybackRunning(false);
    if (action.stepTo > 0)
        m_stage.stepToCaption(action.stepTo);
    if (action.timer == PresenterAction::StartTimer)
        m_stage.setPlaybackRunning(true);
    showPause();
    // The mark is seen; a listener hears the same change.
    if (m_control.paused() != wasPaused)
        m_stage.tellScreenReader(m_control.paused() ? QStringLiteral("paused") : QStringLiteral("playing"));
    return true;
}

void Presenter::showPause()
{
    m_stage.showPauseMark(m_control.paused());
}

WalkView Presenter::walkView() const
{
    const StageView stage = m_stage.stageView();
    WalkView view;
    view.introDone = stage.introDone;
    view.free = nothingOpen();
    view.onOptionScreen = stage.onOptionScreen;
    view.onMainMenu = stage.onMainMenu;
    view.option = stage.playback.CurrentOption;
    view.playing = stage.playbackRunning;
    view.closingShown = stage.closing == ClosingStage::WaitingForDone;
    view.closingStopped = stage.closing == ClosingStage::Stopped;
    return view;
}

void Presenter::pollWalk()
{
    if (!m_walk || m_inWalk)
        return;
    m_inWalk = true;
    const WalkAction action = m_walk->poll(m_clock(), walkView());
    switch (action.kind) {
    case WalkAction::None:
        break;
    case WalkAction::OpenOption:
        m_stage.openOption(action.option);
        break;
    case WalkAction::MainMenu:
        m_stage.openMainMenu();
        break;
    case WalkAction::Quit:
        m_stage.quit();
        break;
    case WalkAction::Done:
        m_stage.pressDone();
        break;
    case WalkAction::Finished:
        m_walkTimer->stop();
        break;
    }
    m_inWalk = false;
    if (action.kind == WalkAction::Finished)
        emit walkFinished();
}

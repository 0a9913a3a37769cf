#include "atmenu.h"

// The main window as a presenter beside it sees and drives it: a view of the
// playback and the named actions of PresenterStage, each done as the menus or
// the playback itself would do it.

#include "accessibletext.h"
#include "atabout.h"
#include "captioncontrol.h"
#include "designcontrols.h"
#include "picturebox.h"
#include "speed.h"
#include "tablemenubar.h"

#include "platform.h"
#include "timeatdef.h"

#include <QPushButton>

#include <utility>

namespace {

StageBox stageBox(const PictureBox &box, bool shown)
{
    return {shown, QRectF(box.left(), box.top(), box.width(), box.height()), box.geometry()};
}

} // namespace

StageView ATMENU::stageView() const
{
    StageView view;
    view.introDone = IntroDone != 0;
    view.onOptionScreen = isOptionScreenShown();
    view.onMainMenu = view.introDone && !view.onOptionScreen && m_menus->isEnabled(QStringLiteral("EnterData"));
    view.clientSize = m_client->size();
    view.playback = m_state;
    view.playbackRunning = Timer1->isActive();
    view.captionOnShow = !Picture3->isHidden();
    if (view.captionOnShow && Picture3->width() > 0) // a box not yet widened shows nothing
        view.captionName = Picture3->accessibleName();
    if (view.captionOnShow)
        view.captionLines = m_captionLines;
    view.caption = stageBox(*Picture3, view.captionOnShow);
    view.captionFont = Picture3->font();
    view.captionBack = Picture3->backColor();
    view.captionFore = Picture3->foreColor();
    // The introduction lays its captions over the screen picture's box
    // placed, hidden, where the main picture is.
    view.captionArea = Picture2->isHidden() ? stageBox(*Picture1, !Picture1->isHidden()) : stageBox(*Picture2, true);
    view.closingBox = stageBox(*Picture4, !Picture4->isHidden());
    // Each print ends its row.
    view.closingLines = Picture4->printedText().split(QLatin1Char('\n'));
    if (!view.closingLines.isEmpty())
        view.closingLines.removeLast();
    view.closingFont = Picture4->font();
    view.closingBack = Picture4->backColor();
    view.closingFore = Picture4->foreColor();
    view.doneButton = Command1->geometry();
    view.doneCaption = Command1->text();
    if (m_closingStopped)
        view.closing = ClosingStage::Stopped;
    else if (!Command1->isHidden())
        view.closing = ClosingStage::WaitingForDone;
    else if (m_closing)
        view.closing = ClosingStage::Running;
    return view;
}

bool ATMENU::isOptionAvailable(qint16 option) const
{
    const MenuItemDef *def = menuItemForOption(option);
    return def && m_menus->isEnabled(QLatin1String(def->name));
}

void ATMENU::openOption(qint16 option)
{
    if (const MenuItemDef *def = menuItemForOption(option))
        m_menus->choose(QLatin1String(def->name));
}

void ATMENU::openMainMenu()
{
    m_menus->choose(QStringLiteral("MainMenu"));
}

void ATMENU::replay()
{
    m_menus->choose(QStringLiteral("Replay"));
}

void ATMENU::quit()
{
    Quit_Click();
}

void ATMENU::pressDone()
{
    if (!Command1->isHidden() && Command1->isEnabled())
        Command1->click();
}

void ATMENU::setPlaybackRunning(bool running)
{
    running ? Timer1->start() : Timer1->stop();
}

void ATMENU::replaceCaptionTable(QList<CaptionRec> table)
{
    CaptionTable = std::move(table);
    if (!isOptionScreenShown())
        return;
    m_state.OptionCaptionTotal = NumCaptions();
    const qint16 first = nextCaption(CaptionTable, {m_state.CurrentOption, 0, 0, 0, m_state.OptionCaptionTotal});
    setPlaybackRunning(first > 0);
    if (m_playbackCommand) // as Replay does, it sets the timer itself
        m_playbackCommand();
    if (first > 0)
        return stepToCaption(first);
    m_state.CurrentSeq = 0;
    m_narrator.captionGone();
    HideAtOnce(*Picture3);
}

void ATMENU::showPauseMark(bool shown)
{
    ShowPauseMark(*Picture2, shown);
}

void ATMENU::tellScreenReader(const QString &text)
{
    m_announcer->say(text);
}

void ATMENU::setPlaybackCommandHandler(std::function<void()> handler)
{
    m_playbackCommand = std::move(handler);
}

void ATMENU::setFramePresentedHandler(std::function<void(const StageFrame &, const StageView &)> handler)
{
    m_frameHandler = std::move(handler);
}

StageFace ATMENU::mainWindowFace()
{
    // Done shows only in the closing sequence, which a page plays itself.
    return faceOf(*m_client, {});
}

StageFace ATMENU::aboutFace()
{
    atAbout dialog(m_platform, this);
    dialog.ensurePolished();
    return dialog.face();
}

StageFace ATMENU::speedFace()
{
    // Made on a copy of the settings: a face is only looked at.
    TimeAtDef settings = m_settings;
    Speed dialog(settings, this);
    return dialog.face();
}


StagedWindow makeStagedWindow(Platform &platform, TimeAtDef &settings, qint16 startOption)
{
    auto window = std::make_unique<ATMENU>(platform, settings);
    if (startOption != 0)
        window->startOnOption(startOption);
    PresenterStage *stage = window.get();
    return {std::move(window), stage};
}

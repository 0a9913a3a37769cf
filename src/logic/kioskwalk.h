#pragma once

// The unattended walk for a stand: after the introduction, every option
// screen in menu order, each played once, left two seconds later with Main
// Menu, then the next; after the last, the first again. Any input hands the
// demonstration to the viewer; two minutes without input and the walk goes
// on with the next screen.
//
// A recording takes the same walk on its own clock, with an end: the tour
// quits after one round and presses Done once the closing text has been on
// show a while; a single screen ends once it has played and lingered.
//
// Widget-free and driven by the caller's clock: poll() is called often with
// what the window shows and says what, if anything, to do now.

#include <QList>
#include <QtGlobal>

// What the walk sees of the window at a poll.
struct WalkView
{
    bool introDone = false;
    // Nothing else is asking the viewer: no dialog, question or open menu.
    bool free = false;
    // The main menu with its menus enabled, as a viewer could choose from it.
    bool onMainMenu = false;
    bool onOptionScreen = false;
    qint16 option = 0;    // the option whose screen shows
    bool playing = false; // its captions are still playing
    bool closingShown = false;   // the closing text shows, Done waiting
    bool closingStopped = false; // the closing sequence cannot finish
};

// How the walk ends.
enum class WalkEnd {
    Never,          // a stand: round after round
    QuitAfterRound, // a recorded tour: Quit after one round, then Done
    AfterOneScreen, // a recorded screen: over once it has lingered
};

struct WalkAction
{
    enum Kind {
        None,
        OpenOption, // choose the option's menu item
        MainMenu,   // choose Main Menu
        Quit,       // choose Quit
        Done,       // press Done on the closing text
        Finished,   // the walk is over and nothing more will come
    };
    Kind kind = None;
    qint16 option = 0;

    bool operator==(const WalkAction &) const = default;
};

class KioskWalk
{
public:
    // How long the finished screen stays before Main Menu.
    static constexpr qint64 LingerMs = 2000;
    // How long the main menu shows between two screens, so that going back
    // is seen.
    static constexpr qint64 MenuBeatMs = 1000;
    // Input-free time after which the walk takes over again.
    static constexpr qint64 IdleMs = 120000;
    // How long the closing text stays before a tour's walk presses Done.
    static constexpr qint64 ClosingHoldMs = 6000;

    // options: the option numbers of the menu items, in menu order.
    explicit KioskWalk(QList<qint16> options, WalkEnd end = WalkEnd::Never);

    WalkAction poll(qint64 nowMs, const WalkView &view);

    // A key press or a click by the viewer: the walk stops at once.
    void viewerInput(qint64 nowMs);

    bool walking() const { return m_phase != Phase::Viewer && m_phase != Phase::Over; }

private:
    enum class Phase {
        Introduction, // waiting for the introduction to end
        ToOption,     // on the main menu, about to open the next screen
        Watching,     // a screen's captions are playing
        Lingering,    // they have ended; Main Menu is due
        Viewer,       // the viewer is in charge
        Closing,      // Quit chosen; Done is due once the text has been read
        Over,         // the walk has ended
    };

    qint16 nextOption() const;
    void toOption(qint64 at);

    QList<qint16> m_options;
    WalkEnd m_end;
    qsizetype m_opened = 0; // screens the walk has opened
    Phase m_phase = Phase::Introduction;
    qint64 m_due = 0;       // when the pending step may be taken
    qint64 m_lastInput = 0;
    qint16 m_lastShown = 0; // the option whose screen showed last, by anyone
};

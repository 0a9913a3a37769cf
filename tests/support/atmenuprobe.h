/*
 * Reads and drives an ATMENU through a thin wrapper that holds only a reference: captionState()
 * and the pointers lead to the window's live objects, so a change made through them changes the
 * window. The wrapper owns nothing, and the window must outlive it.
 */
#pragma once

// The widget tests' access to the main window's state and controls, which
// nothing else may use: the window names this struct its friend.

#include "atmenu.h"
#include "speed.h"
#include "tablemenubar.h"

#include <QAction>
#include "platform.h"

#include <memory>

class PictureBox;

struct AtmenuProbe
{
    ATMENU &w;

    CaptionState &captionState() const { return w.m_state; }
    qint16 introDone() const { return w.IntroDone; }
    int helpContextId() const { return w.m_helpContextId; }
    qint32 savedWidth() const { return w.SavedWidth; }
    qint32 savedHeight() const { return w.SavedHeight; }
    QAction *menuItem(const QString &name) const { return w.m_menus->item(name); }
    bool isMenuItemEnabled(const QString &name) const { return w.m_menus->isEnabled(name); }
    void chooseMenuItem(const QString &name) const { w.m_menus->choose(name); }
    QWidget *clientArea() const { return w.m_client; }
    PlatformTimer *timer() const { return w.Timer1.get(); }
    Speed *speedDialog() const { return w.m_speed; }
    // Counts from 1, as the control names do; a number outside 1 to 4 gives null.
    PictureBox *picture(int n) const
    {
        PictureBox *const boxes[] = {w.Picture1, w.Picture2, w.Picture3, w.Picture4};
        return n >= 1 && n <= 4 ? boxes[n - 1] : nullptr;
    }
};

inline AtmenuProbe probe(ATMENU &w) { return {w}; }
inline AtmenuProbe probe(const ATMENU &w) { return {const_cast<ATMENU &>(w)}; }
// Dereferences at once, so the pointer must hold a window.
inline AtmenuProbe probe(const std::unique_ptr<ATMENU> &w) { return {*w}; }

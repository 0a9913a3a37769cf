#pragma once

// Under a Wayland compositor a client may neither place its own window nor
// move the pointer, and the demonstration does both: it centres its window,
// fills the screen from 0,0 and points at the menu and the Done button. Most
// Wayland desktops also run an X server for older programs (Xwayland), where
// both work, so the demonstration asks for that one.

#include <QByteArray>

class QProcessEnvironment;

// The Qt platform plugin to ask for in this environment: "xcb" in a Wayland
// session where an X display is available, unless QT_QPA_PLATFORM already
// names a platform; otherwise empty, leaving Qt's own choice alone.
QByteArray sessionPlatformOverride(const QProcessEnvironment &environment);

#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

// Shows the dialog modally and does `action` while it is up. Returns whether
// the action ended the showing; if it did not, the showing is ended here so
// the test can go on.
inline bool execEndedBy(QDialog &dialog, const std::function<void()> &action)
{
    bool ended = true;
    QTimer::singleShot(0, &dialog, [&] {
        action();
        if (dialog.isVisible()) {
            ended = false;
            dialog.done(-1);
        }
    });
    dialog.exec();
    return ended;
}

#pragma once

// What assistive technology is told of the window's texts.

#include <QString>
#include <QStringList>
#include <QWidget>

// Gives the widget the lines as one sentence for its name, and tells a
// screen reader once: also when the same text shows again, never twice.
void announce(QWidget *widget, const QStringList &lines);

// Tells a screen reader of a change a sighted viewer sees but no text on the
// screen names: an option screen opening, the main menu coming back, the
// captions held or let go. A notification, as the captions are, so readers
// speak it unasked; it takes one pixel behind everything and draws nothing.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void say(const QString &text);
};

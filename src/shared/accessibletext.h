#pragma once

// What assistive technology is told of the window's texts.

#include <QString>
#include <QStringList>

class QWidget;

// A text of the window as read out: no access-key marks ("&&" is a shown
// "&") and no blanks at the ends.
QString readableText(const QString &text);

// Gives the widget the lines as one sentence for its name, and tells a
// screen reader at once: the event goes out even when the same text shows
// again.
void announce(QWidget *widget, const QStringList &lines);

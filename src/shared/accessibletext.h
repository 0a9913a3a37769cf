#pragma once

// What assistive technology is told of the window's texts.

#include <QString>
#include <QStringList>

class QWidget;

// A text of the window as read out: no access-key marks ("&&" is a shown
// "&") and no blanks at the ends.
QString readableText(const QString &text);

// Gives the widget the lines as one sentence for its name, and tells a
// screen reader once: also when the same text shows again, never twice.
void announce(QWidget *widget, const QStringList &lines);

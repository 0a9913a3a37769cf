#pragma once

// A window or dialog as a viewer meets it, for a driver that shows it
// somewhere else (a web page): its title and size, its words, its buttons
// with what each one answers, and its picture without the words a page sets
// as text and without its buttons, which a page makes of its own. The window
// and the dialogs say this of themselves, so that no driver has to search
// their controls or know their order.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <utility>

class QPushButton;
class QWidget;

// A text as a label shows it, in the face's pixels.
struct StageText
{
    QString text;
    QRect box;
    Qt::Alignment alignment;
    QFont font;
    QColor color;
};

// A button: its caption ("&" marks its access key), what pressing it answers
// (AnswerOk, AnswerYes, AnswerNo), and, on a drawn face, where it is.
struct StageButton
{
    QString caption;
    int answer = 0;
    QRect box;
    QFont font;
};

// A choice among option buttons: its text and the value choosing it sets.
struct StageChoice
{
    QString text;
    int value = 0;
};

struct StageFace
{
    QString title;
    QSize size;
    // The face at one and at two device pixels a pixel; null for a face that
    // is only words (a message box).
    QImage picture;
    QImage picture2x;
    QList<StageText> texts;
    QList<StageChoice> choices;
    QList<StageButton> buttons;

    // The first button that answers so, or null.
    const StageButton *button(int answer) const;
};

// The face of a widget as it is now. Its texts are the labels a viewer sees
// set in the caption's face, which a page that ships that face sets as text:
// lettering in other faces is artwork and stays in the picture, and a label
// another control covers is not seen. Its buttons are the ones named with
// their answers, in the order given; every push button is left out of the
// picture.
StageFace faceOf(QWidget &root, const QList<std::pair<const QPushButton *, int>> &buttons);

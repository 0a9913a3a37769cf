/*
 * Turns a live widget into a StageFace, with its words and buttons as data and the rest as
 * pictures. faceOf() has seenTexts() pick the labels, then drawnWithout() hides those and the push
 * buttons for each rendering and shows them again. Boxes are in the root's coordinates, so they
 * fit the 1x picture.
 */
#include "stageface.h"

#include "captionextent.h"

#include <QFontInfo>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace {

// The widget drawn as on a screen of the pixel ratio, with the controls a
// page makes of its own left out.
QImage drawnWithout(QWidget &widget, const QList<QWidget *> &left, qreal ratio)
{
    // Only children hidden here are shown again; a button that was already hidden must stay so.
    QList<QWidget *> hidden;
    for (QWidget *child : left) {
        if (!child->isHidden()) {
            child->hide();
            hidden.append(child);
        }
    }
    // A 400 by 300 widget at ratio 2 gets an 800 by 600 image; the device pixel ratio makes
    // render() scale up to fill it.
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image);
    for (QWidget *child : hidden)
        child->show();
    image.setDevicePixelRatio(1);
    return image;
}

QList<QLabel *> seenTexts(QWidget &root)
{
    const QString face = QFontInfo(captionFont()).family();
    QList<QLabel *> labels;
    for (QLabel *label : root.findChildren<QLabel *>()) {
        // Only the label's centre is tested, so one covered merely at an edge still counts as
        // seen.
        const QPoint middle = label->mapTo(&root, label->rect().center());
        if (label->isVisibleTo(&root) && !label->text().isEmpty() && root.childAt(middle) == label
            && QFontInfo(label->font()).family() == face)
            labels.append(label);
    }
    return labels;
}

} // namespace

// The pointer is into this face's own list, so it lasts only while the face lives and the list is
// unchanged.
const StageButton *StageFace::button(int answer) const
{
    for (const StageButton &b : buttons) {
        if (b.answer == answer)
            return &b;
    }
    return nullptr;
}

StageFace faceOf(QWidget &root, const QList<std::pair<const QPushButton *, int>> &buttons)
{
    StageFace face;
    face.title = root.window()->windowTitle();
    face.size = root.size();
    const QList<QLabel *> labels = seenTexts(root);
    QList<QWidget *> left(labels.begin(), labels.end());
    for (QPushButton *button : root.findChildren<QPushButton *>())
        left.append(button);
    face.picture = drawnWithout(root, left, 1);
    face.picture2x = drawnWithout(root, left, 2);
    for (const QLabel *label : labels) {
        face.texts.append({label->text(), QRect(label->mapTo(&root, QPoint(0, 0)), label->size()),
                           label->alignment(), label->font(), label->palette().color(QPalette::WindowText)});
    }
    for (const auto &[button, answer] : buttons)
        face.buttons.append({button->text(), answer, QRect(button->mapTo(&root, QPoint(0, 0)), button->size()),
                             button->font()});
    return face;
}

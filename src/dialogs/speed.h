#pragma once

// The caption speed dialog: five option buttons, each a number of seconds
// added to the hold time of every caption shown from then on. A choice takes
// effect the moment it is clicked; there is nothing to cancel.
//
// Lifetime follows the design: the first showing loads the dialog (centres
// it, selects the button of the current speed); Ok only hides it, so the next
// showing finds it where it was left; the close box unloads it, and the owner
// then discards it and loads a fresh one next time. Escape acts as the close
// box and Enter as Ok.

#include "stageface.h"

#include <QDialog>
#include <QtGlobal>

#include <array>

struct TimeAtDef;
class QButtonGroup;
class QCloseEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

class Speed : public QDialog
{
    Q_OBJECT

public:
    explicit Speed(TimeAtDef &settings, QWidget *parent = nullptr);

    // True once the close box has closed the dialog.
    bool unloaded() const;

    // Seconds for the option button of this index: 3, 1, 0, -2, -4 from
    // "Very Slow" to "Very Fast". Indexes outside 0..4 belong to no button and
    // have no value: a click carrying one is ignored before this is asked, so
    // the speed stays as it was. Asked anyway, the answer is 0.
    static qint16 speedValue(int index);
    // The text of the option button of this index, as the dialog shows it;
    // empty outside 0..4.
    static QString speedText(int index);

    static constexpr int ButtonCount = 5;

    // Its title, words, choices with their seconds and Ok button as a viewer
    // meets them.
    StageFace face();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void Option1_Click(int index);
    void Command1_Click();

private:
    void createControls();
    void arrangeTabOrder();
    void Load();

    TimeAtDef &m_settings;
    bool m_unloaded = false;

    std::array<QLabel *, 2> Label1{};
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, ButtonCount> Option1{};
    QButtonGroup *Option1Group = nullptr;
    QPushButton *Command1 = nullptr;
};

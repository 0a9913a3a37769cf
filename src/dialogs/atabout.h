#pragma once

// The About dialog: the product's logo, name and version, the maker's notice,
// the directory the program runs from and the operating system's name,
// version and service-pack text. It is made afresh for every showing, so the
// system lines are read each time it opens.

#include "stageface.h"

#include <QDialog>

#include <array>

class Platform;
class QLabel;
class QPushButton;
class QWidget;

class atAbout : public QDialog
{
    Q_OBJECT

public:
    explicit atAbout(const Platform &platform, QWidget *parent = nullptr);

    // Its picture, words and OK button as a viewer meets them.
    StageFace face();

public slots:
    // It has nothing to cancel: Escape, or a close request from the window
    // manager, ends the showing just as OK does.
    void reject() override;

private slots:
    void Command1_Click();

private:
    void createControls();
    void Load();
    void ShowSystemInfo();

    const Platform &m_platform;

    std::array<QLabel *, 7> Label1{};
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QWidget *Shape1 = nullptr;
    QWidget *Line1 = nullptr;
    QPushButton *Command1 = nullptr;
};

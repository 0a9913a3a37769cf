#include "speed.h"

#include "platform.h"
#include "timeatdef.h"
#include "windowgeometry.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

struct SpeedChoice
{
    const char *text;
    qint16 seconds;
    // Place within Frame1, in twips.
    int left, top, width, height;
};

// The steps are uneven on purpose: one and then two seconds on the slow side,
// two at a time on the fast side.
constexpr std::array<SpeedChoice, Speed::ButtonCount> Choices{{
    {"Very Slow", 3, 240, 360, 1095, 255},
    {"Slow", 1, 240, 720, 735, 255},
    {"Normal Speed", 0, 240, 1080, 1335, 255},
    {"Fast", -2, 240, 1440, 735, 255},
    {"Very Fast", -4, 240, 1800, 1095, 255},
}};

QFont controlFont()
{
    return designFont(QStringLiteral("MS Sans Serif"), 8.25);
}

} // namespace

Speed::Speed(TimeAtDef &settings, QWidget *parent)
    // A title, a control menu, a minimise button and a close box; no maximise.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_settings(settings)
{
    setWindowTitle(tr("Caption Speed"));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    setClientSize(this, 3015, 4125);
    createControls();
    arrangeTabOrder();
    Load();
}

bool Speed::unloaded() const
{
    return m_unloaded;
}

qint16 Speed::speedValue(int index)
{
    if (index < 0 || index >= ButtonCount)
        return 0;
    return Choices[index].seconds;
}

QString Speed::speedText(int index)
{
    if (index < 0 || index >= ButtonCount)
        return {};
    return tr(Choices[index].text);
}

void Speed::createControls()
{
    Label1[0] = new QLabel(tr("Set The Caption Removal Speed"), this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    Label1[0]->setGeometry(twipsToPixels(0, 240, 2895, 255));
    Label1[0]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // A frame with no title, only there to make the option buttons one group.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsToPixels(600, 600, 1815, 2295));
    Frame1->setFont(controlFont());

    Option1Group = new QButtonGroup(this);
    Option1Group->setExclusive(true);
    for (int i = 0; i < ButtonCount; ++i) {
        const SpeedChoice &choice = Choices[i];
        auto *button = new QRadioButton(speedText(i), Frame1);
        button->setObjectName(QStringLiteral("Option1_%1").arg(i));
        button->setGeometry(twipsToPixels(choice.left, choice.top, choice.width, choice.height));
        Option1Group->addButton(button, i);
        Option1[i] = button;
    }
    connect(Option1Group, &QButtonGroup::idClicked, this, &Speed::Option1_Click);

    // The run of blanks after "more" is part of the design: it pushes "time"
    // onto the second line whatever the label's exact width.
    Label1[1] = new QLabel(QStringLiteral("Reduce the speed if you need more")
                               + QString(11, QLatin1Char(' '))
                               + QStringLiteral("time to read the captions"),
                           this);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    Label1[1]->setGeometry(twipsToPixels(240, 3120, 2655, 375));
    Label1[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1[1]->setWordWrap(true);

    for (QLabel *label : Label1) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(controlFont());
    }

    Command1 = new QPushButton(tr("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsToPixels(840, 3720, 1335, 375));
    Command1->setFont(controlFont());
    // Ok is not drawn as the default button, as designed; Enter reaches it
    // through keyPressEvent() instead. A QDialog would otherwise make it the
    // default as soon as it is shown.
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Speed::Command1_Click);
}

void Speed::arrangeTabOrder()
{
    // The design order runs Frame1, the five options, the two labels, Ok;
    // the frame and the labels never take the focus, so only these remain.
    for (int i = 1; i < ButtonCount; ++i)
        QWidget::setTabOrder(Option1[i - 1], Option1[i]);
    QWidget::setTabOrder(Option1[ButtonCount - 1], Command1);
}

void Speed::Load()
{
    CentreForm(this);
    // The values are tried from "Very Slow" to "Very Fast"; a speed that is
    // none of them (it can only come from elsewhere in the program) leaves
    // every button clear. Selecting from here raises no click, so the stored
    // speed is not touched.
    for (int i = 0; i < ButtonCount; ++i) {
        if (speedValue(i) == m_settings.CaptionSpeedAdjust) {
            Option1[i]->setChecked(true);
            Option1[i]->setFocus();
            break;
        }
    }
}

void Speed::Option1_Click(int index)
{
    if (index < 0 || index >= ButtonCount)
        return;
    m_settings.CaptionSpeedAdjust = speedValue(index);
}

void Speed::Command1_Click()
{
    // Hidden, not closed: the next showing finds the dialog where the viewer
    // left it, with the same button selected.
    accept();
}

void Speed::closeEvent(QCloseEvent *event)
{
    // Only the close box (or the window manager's close) gets here: Ok's
    // accept() closes without a close event.
    m_unloaded = true;
    QDialog::closeEvent(event);
}

void Speed::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // As the close box: the dialog is unloaded and the next showing
        // loads it afresh.
        close();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ok, wherever the focus is: a chosen speed is confirmed in one key.
        Command1->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

StageFace Speed::face()
{
    StageFace face = faceOf(*this, {{Command1, AnswerOk}});
    for (int i = 0; i < ButtonCount; ++i)
        face.choices.append({Option1[i]->text(), speedValue(i)});
    return face;
}

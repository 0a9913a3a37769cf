#include "atabout.h"

#include "platform.h"
#include "systeminfo.h"
#include "windowgeometry.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

const QColor Navy(0, 0, 128);

// An oval outline drawn over the dialog's face, like a shape control: no
// fill, so the logo word placed inside it shows through.
class OvalOutline : public QWidget
{
public:
    OvalOutline(const QColor &border, QWidget *parent)
        : QWidget(parent)
        , m_border(border)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_border;
};

// A one-pixel line across the dialog in the window-text colour, the
// default colour of a line control.
class StraightLine : public QWidget
{
public:
    explicit StraightLine(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::WindowText));
    }
};

QFont sansFont(bool bold = false)
{
    return designFont(QStringLiteral("MS Sans Serif"), 8.25, bold);
}

QFont serifFont(double points, bool bold, bool italic)
{
    return designFont(QStringLiteral("Times New Roman"), points, bold, italic);
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

atAbout::atAbout(const Platform &platform, QWidget *parent)
    // A title bar and nothing on it: no control menu, close box, minimise or
    // maximise button. OK is the only way out.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_platform(platform)
{
    setWindowTitle(tr("About ORLIMO"));
    setFont(sansFont(true));
    setClientSize(this, 6300, 2595);
    createControls();
    Load();
}

void atAbout::createControls()
{
    const auto label = [this](const char *name, const QString &text, QRect place, const QFont &font,
                              Qt::Alignment alignment) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        // The system lines come from outside; they are shown as they are.
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(place);
        l->setFont(font);
        l->setAlignment(alignment | Qt::AlignTop);
        return l;
    };
    const Qt::Alignment centred = Qt::AlignHCenter;
    const Qt::Alignment left = Qt::AlignLeft;

    Command1 = new QPushButton(tr("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsToPixels(4800, 2040, 1095, 375));
    connect(Command1, &QPushButton::clicked, this, &atAbout::Command1_Click);

    Shape1 = new OvalOutline(Navy, this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twipsToPixels(4080, 120, 2175, 615));

    // The logo: the product's name in the oval with a trade-mark sign. These
    // labels size themselves to their text from their design corner.
    Label2 = label("Label2", QStringLiteral("Orlimo"), twipsToPixels(4440, 120, 1455, 570),
                   serifFont(26.25, true, true), left);
    setTextColour(Label2, Navy);
    Label2->adjustSize();
    Label3 = label("Label3", QStringLiteral("tm"), twipsToPixels(5925, 240, 180, 210),
                   serifFont(8.25, false, true), left);
    setTextColour(Label3, Navy);
    Label3->adjustSize();

    Label1[6] = label("Label1_6", QStringLiteral("Orlimo"), twipsToPixels(405, 0, 1185, 495),
                      serifFont(21.75, true, true), centred);
    Label1[6]->adjustSize();
    Label1[5] = label("Label1_5", tr("Version: W1.00"), twipsToPixels(0, 525, 4215, 255),
                      sansFont(), centred);
    // A screen reader reads a dialog's loose texts as it opens, but passes
    // over those of one or two words, which it takes for a field's caption:
    // the short lines are named in full, with the logo's word they belong to.
    Label1[5]->setAccessibleName(QStringLiteral("Orlimo ") + Label1[5]->text());
    Label1[4] = label("Label1_4", QString(), twipsToPixels(0, 2280, 4215, 255), sansFont(), centred);
    Label1[3] = label("Label1_3", QString(), twipsToPixels(0, 1920, 4215, 255), sansFont(), centred);

    // Drawn from x 0 to 6360, a little past the right edge of the client
    // area, so it meets the border whatever the frame's width.
    Line1 = new StraightLine(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(toPixelsX(0), toPixelsY(1680), toPixelsX(6360) - toPixelsX(0) + 1, 1);

    Label1[2] = label("Label1_2", QString(), twipsToPixels(120, 1320, 6255, 255), sansFont(), left);
    Label1[1] = label("Label1_1", tr("Copyright \u00a9 2001 Halbrook Software Limited"),
                      twipsToPixels(0, 810, 4215, 255), sansFont(), centred);
    // Designed as "Time && Attendance": the doubled ampersand stood for one
    // shown ampersand, since a single one would mark an access key.
    Label1[0] = label("Label1_0", tr("Time & Attendance"), twipsToPixels(1680, 180, 2055, 255),
                      serifFont(12, true, true), centred);
}

void atAbout::Load()
{
    ShowSystemInfo();
    CentreForm(this);
}

void atAbout::ShowSystemInfo()
{
    const SystemInfoLines lines =
        systemInfoLines(m_platform.programDirectory(), m_platform.osVersion());
    Label1[2]->setText(lines.installed);
    Label1[3]->setText(lines.system);
    Label1[4]->setText(lines.servicePack);
    const QString release = lines.servicePack.startsWith(QLatin1String("Release "))
                                ? tr("System %1").arg(lines.servicePack)
                                : tr("System release %1").arg(lines.servicePack);
    Label1[4]->setAccessibleName(lines.servicePack.isEmpty() ? QString() : release);
}

void atAbout::Command1_Click()
{
    accept();
}

void atAbout::reject()
{
    accept();
}

StageFace atAbout::face()
{
    return faceOf(*this, {{Command1, AnswerOk}});
}

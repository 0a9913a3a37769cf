// Draws the picture of every option screen of the product into the folder
// given on the command line, as SCRN02.BMP ... SCRN28.BMP, each with its
// double-density twin SCRN02@2x.PNG ... SCRN28@2x.PNG. With --regions it
// prints instead where the regions of each screen lie, in pixels and twips,
// for placing the captions that point at them.

#include "classiclook.h"
#include "picturewriter.h"
#include "screenframe.h"
#include "screens.h"

#include <QApplication>
#include <QTextStream>

namespace {

constexpr int TwipsPerPixel = 15;

void printRegions(QTextStream &out)
{
    for (const ScreenDef &screen : screenTable()) {
        ScreenFrame frame(screen.title, screen.subtitle);
        screen.build(frame);
        out << pictureFileName(screen.option) << "  " << screen.title << '\n';
        for (const NamedRegion &r : frame.regions()) {
            const QRect &p = r.rect;
            out << QStringLiteral("  %1 px %2,%3 %4x%5   twips %6,%7 %8x%9\n")
                       .arg(r.name, -12)
                       .arg(p.x()).arg(p.y()).arg(p.width()).arg(p.height())
                       .arg(p.x() * TwipsPerPixel).arg(p.y() * TwipsPerPixel)
                       .arg(p.width() * TwipsPerPixel).arg(p.height() * TwipsPerPixel);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    classic::applyLook(app);

    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--regions")}) {
        QTextStream out(stdout);
        printRegions(out);
        return 0;
    }
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        QTextStream(stderr) << "usage: orlimo-screens OUTPUT-FOLDER | --regions\n";
        return 2;
    }
    const QStringList failed = picture::writeAll(args.first());
    for (const QString &path : failed)
        QTextStream(stderr) << "orlimo-screens: cannot write " << path << '\n';
    return failed.isEmpty() ? 0 : 1;
}

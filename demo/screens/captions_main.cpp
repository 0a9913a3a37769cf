// Writes the sample caption script: the introduction's captions, and each
// screen's captions placed beside the regions they explain on the pictures
// already drawn into the folder.

#include "samplescript.h"
#include "windowgeometry.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // No look of the pictures' own: the captions are measured with the
    // application's defaults, as the demonstration and the checker measure
    // them (the pictures' font would lend its hinting to the caption font).
    QApplication app(argc, argv);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    QString preview;
    if (args.size() == 4 && args.at(2) == QLatin1String("--preview")) {
        preview = args.at(3);
        args = args.mid(0, 2);
    }
    if (args.size() != 2) {
        err << "usage: orlimo-captions PICTURE-FOLDER OUTPUT-FILE [--preview FOLDER]\n";
        return 2;
    }
    // Offsets are twips and the pictures pixels: the script is made for the
    // 15 twips a pixel of a 96-DPI screen, as the pictures are.
    if (qAbs(twipsPerPixelX() - 15.0) > 1e-9 || qAbs(twipsPerPixelY() - 15.0) > 1e-9) {
        err << "orlimo-captions: the screen must have 96 DPI (set QT_QPA_PLATFORM=offscreen)\n";
        return 2;
    }
    QStringList problems;
    QTextStream progress(stdout);
    const QList<SampleRecord> records = sampleScript(args.at(0), problems, preview, [&progress](int done, int total) {
        progress << "orlimo-captions: placed the captions of " << done << " of " << total << " screens\n";
        progress.flush();
    });
    for (const QString &problem : problems)
        err << "orlimo-captions: " << problem << '\n';
    if (!problems.isEmpty())
        return 1;

    QFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(scriptText(records)) < 0) {
        err << "orlimo-captions: cannot write " << args.at(1) << ": " << out.errorString() << '\n';
        return 1;
    }
    return 0;
}

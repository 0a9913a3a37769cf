/*
 * Writes the demonstration as a folder of static files and turns the outcome into an exit status.
 * writeWebEdition() takes the exported data and pictures, adds fonts, styles and script from the
 * program's resources, writes them all, and fills the page template last. runWebEdition() wraps
 * it: it claims the folder, starts the offscreen application, and keeps the files only if nothing
 * failed and no stop signal came. Problems travel as strings, empty meaning success.
 */
#include "webedition.h"

#include "offscreen.h"
#include "recordfolder.h"
#include "stopsignals.h"
#include "webexport.h"
#include "webtemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

// The caption face the desktop prints in, shipped so that the page sets its
// text in the very face the boxes were measured in. Its licence lets it go
// with the pages.
struct FontFile
{
    // Serves three times: as the resource's name, as the name of the written file, and as the
    // "src" the page loads, so the three cannot drift apart.
    const char *file;
    const char *style;
    int weight;
};
constexpr FontFile Fonts[] = {
    {"LiberationSans-Regular.ttf", "normal", 400},
    {"LiberationSans-Italic.ttf", "italic", 400},
    {"LiberationSans-Bold.ttf", "normal", 700},
};
constexpr const char *FontLicence = "LICENSE-fonts.txt";

QByteArray resource(const QString &path)
{
    // A resource that cannot be opened gives empty bytes, which writeWebEdition() reports when it
    // comes to write that file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void say(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QString writeWebEdition(RecordFolder &folder, const WebEditionRequest &request)
{
    WebExportRequest exportRequest;
    exportRequest.option = request.option;
    // The animation log tells of the recording beside it; the edition's runs,
    // each on a clock of its own, would only muddle it.
    exportRequest.logAnimations = false;
    WebExport exported = exportDemonstration(exportRequest);
    if (!exported.problem.isEmpty())
        return exported.problem;

    // A copy to be completed here: the fonts, the end link and the video page must all be in it
    // before the template is filled below.
    QJsonObject demo = exported.demo;
    QJsonArray fonts;
    for (const FontFile &font : Fonts) {
        fonts.append(QJsonObject{{QStringLiteral("family"), QStringLiteral("Liberation Sans")},
                                 {QStringLiteral("style"), QLatin1String(font.style)},
                                 {QStringLiteral("weight"), font.weight},
                                 {QStringLiteral("src"), QLatin1String(font.file)}});
        exported.files.push_back({QLatin1String(font.file), resource(QStringLiteral(":/web/fonts/") + QLatin1String(font.file))});
    }
    exported.files.push_back({QLatin1String(FontLicence), resource(QStringLiteral(":/web/fonts/LICENSE"))});
    demo.insert(QStringLiteral("fonts"), fonts);
    // The page gets an explicit null when there is no link, so the key is present either way; the
    // link's text is dropped if its address is empty.
    demo.insert(QStringLiteral("end"),
                QJsonObject{{QStringLiteral("link"),
                             request.linkUrl.isEmpty()
                                 ? QJsonValue(QJsonValue::Null)
                                 : QJsonValue(QJsonObject{{QStringLiteral("url"), request.linkUrl},
                                                          {QStringLiteral("text"), request.linkText}})}});
    demo.insert(QStringLiteral("videoPage"),
                request.videoPage.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(request.videoPage));
    for (const char *name : {"demo.css", "demo.js"})
        exported.files.push_back({QLatin1String(name), resource(QStringLiteral(":/web/page/") + QLatin1String(name))});

    for (const WebFile &file : exported.files) {
        // No file of the edition may be empty, so empty bytes mean a resource was not found or a
        // picture not encoded. Files written before the failure stay for the caller to remove.
        if (file.bytes.isEmpty())
            return QStringLiteral("cannot make %1").arg(file.name);
        if (QString problem = folder.write(file.name, file.bytes); !problem.isEmpty())
            return problem;
    }
    const FilledTemplate page = fillTemplateFile(
        QStringLiteral(":/web/page/index.html"),
        {{QStringLiteral("title"), demo.value(QStringLiteral("title"))}, {QStringLiteral("demo"), demo}});
    if (!page.problem.isEmpty())
        return QStringLiteral("cannot make the page: %1").arg(page.problem);
    // The page last: a folder without it was never finished.
    return folder.write(request.pageName, page.text.toUtf8());
}

int runWebEdition(int &argc, char **argv, const WebEditionRequest &request)
{
    // Made before the folder is claimed, so that it covers the whole run; the signal is asked for
    // only once writing has returned.
    const StopSignals stopSignals;
    RecordFolder folder;
    if (const QString problem = folder.claim(request.directory); !problem.isEmpty()) {
        say(QStringLiteral("orlimo-demo: cannot write the web edition: %1.\n").arg(problem));
        return 1;
    }
    const OffscreenApplication app(argc, argv);
    if (!app.problem().isEmpty()) {
        say(QStringLiteral("orlimo-demo: cannot write the web edition: %1\n").arg(app.problem()));
        return 1;
    }
    const QString problem = writeWebEdition(folder, request);
    // A stop that arrives during writing counts even if every file was written: the edition is
    // then removed, not kept.
    if (problem.isEmpty() && StopSignals::received() == 0) {
        folder.keep();
        return 0;
    }
    folder.removeMade();
    // A signal takes precedence over a problem, since the message and status then tell of the
    // stop.
    if (const int signal = StopSignals::received(); signal != 0) {
        say(QStringLiteral("orlimo-demo: web edition stopped by %1; its unfinished files were removed.\n")
                .arg(QLatin1String(StopSignals::name(signal))));
        // The shell's convention for a process ended by a signal: SIGTERM, 15, gives 143.
        return 128 + signal;
    }
    say(QStringLiteral("orlimo-demo: cannot write the web edition: %1\n").arg(problem));
    return 1;
}

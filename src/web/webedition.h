#pragma once

// orlimo-demo --web DIR: the demonstration as a static web site that a
// visitor uses as on the desktop, from the folder itself or any web server.
// The program works out everything the page shows (exportDemonstration());
// the page's script only plays it.

#include <QString>
#include <QtGlobal>

class RecordFolder;

struct WebEditionRequest
{
    QString directory;
    qint16 option = 0; // 0: every screen; otherwise that option's screen alone
    // The end screen's link and its text; empty: none.
    QString linkUrl;
    QString linkText;
    // The page's file name, and the video page beside it when a recording
    // writes both; empty: none.
    QString pageName = QStringLiteral("index.html");
    QString videoPage;
};

// Writes the edition into a folder already claimed; needs the offscreen
// application. Returns why it could not, or nothing.
QString writeWebEdition(RecordFolder &folder, const WebEditionRequest &request);

// Runs --web in place of the demonstration; returns the exit status.
int runWebEdition(int &argc, char **argv, const WebEditionRequest &request);

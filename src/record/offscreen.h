#pragma once

// The application a recording or a web edition draws with: no display, one
// screen of the design's size at 96 DPI, whatever screen this machine has.

#include <QApplication>
#include <QString>
#include <QTemporaryFile>

#include <optional>

class OffscreenApplication
{
public:
    OffscreenApplication(int &argc, char **argv);
    // Why the application could not be made; empty when it was.
    QString problem() const { return m_problem; }

private:
    QTemporaryFile m_config; // only where /proc is missing
    QString m_problem;
    std::optional<QApplication> m_app;
};

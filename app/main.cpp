// Valdrix: front end of a PIC 16F88 programmer on a serial port.

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/unit2.h"
#include "common/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>

namespace {

// Reads the command line with a bare QCoreApplication, before any display
// is needed; prints what it has to say and tells whether to go on.
std::optional<valdrix::app::CommandLine> commandLine(int& argc, char** argv, int& exitCode) {
    QCoreApplication core(argc, argv);
    QTranslator qtFrench;
    valdrix::app::installQtFrench(qtFrench); // Qt's parser errors, in French
    const valdrix::app::CommandLineOutcome outcome =
        valdrix::app::readCommandLine(QCoreApplication::arguments());
    if (!outcome.text.isEmpty()) {
        const QByteArray text = outcome.text.toLocal8Bit();
        std::fputs(text.constData(), outcome.toStandardError ? stderr : stdout);
    }
    exitCode = outcome.exitCode;
    return outcome.run;
}

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const std::optional<valdrix::app::CommandLine> options = commandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;

    QApplication app(argc, argv); // takes Qt's own options out of argv
    QApplication::setFont(valdrix::app::applicationFont());
    QTranslator qtFrench;
    valdrix::app::installQtFrench(qtFrench);

    valdrix::app::TForm1 Form1; // its creation runs FormCreate
    // --port for this run only, else the port chosen last in the window.
    Form1.setPortName(valdrix::settings::startPort(options->port));
    Form1.serialLink().setSettleMs(options->settleMs);
    valdrix::app::TForm2 Form2;
    Form1.setAboutBox(&Form2);
    Form1.show();
    return app.exec();
}

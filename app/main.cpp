// Valdrix: front end of a PIC 16F88 programmer on a serial port.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/unit2.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTranslator>

namespace {

// The serial device given with --port, if any.
QString portFromCommandLine(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Programmateur de PIC 16F88 relié à un port série."));
    // Qt's own help option describes itself in English whatever the
    // translation; this one speaks French.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    parser.addOption(help);
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Port série du programmateur, par exemple /dev/ttyUSB0. Sans cette "
                       "option, COM1 (/dev/ttyS0) est utilisé."),
        QStringLiteral("périphérique"));
    parser.addOption(port);
    parser.process(app);
    if (parser.isSet(help))
        parser.showHelp(0); // exits
    return parser.value(port);
}

} // namespace

int main(int argc, char** argv) {
    // The command line is read before any window system is needed, so that
    // --help and a wrong option answer without a display.
    QString port;
    {
        QCoreApplication commandLine(argc, argv);
        QTranslator qtFrench;
        valdrix::app::installQtFrench(qtFrench);
        port = portFromCommandLine(commandLine);
    }
    QApplication app(argc, argv);
    QApplication::setFont(valdrix::app::applicationFont());
    QTranslator qtFrench;
    valdrix::app::installQtFrench(qtFrench);

    valdrix::app::TForm1 Form1; // its creation runs FormCreate
    if (!port.isEmpty())
        Form1.setPortName(port);
    valdrix::app::TForm2 Form2;
    Form1.setAboutBox(&Form2);
    Form1.show();
    return app.exec();
}

// Valdrix: front end of a PIC 16F88 programmer on a serial port.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/unit2.h"
#include "link/seriallink.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

struct Options {
    QString port; // the serial device given with --port, if any
    int settleMs = 0;
};

Options readCommandLine(const QCoreApplication& app) {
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
    const QCommandLineOption settle(
        QStringLiteral("settle"),
        QStringLiteral("Après chaque ouverture du port, attendre ce nombre de millisecondes "
                       "et ignorer ce que le programmateur envoie pendant ce temps (pour un "
                       "programmateur qui redémarre à l'ouverture du port, typiquement 2000). "
                       "0 par défaut."),
        QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOption(settle);
    parser.process(app);
    if (parser.isSet(help))
        parser.showHelp(0); // exits
    const std::optional<int> settleMs = valdrix::link::settleFromText(parser.value(settle));
    if (!settleMs) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("Valeur incorrecte pour --settle : « %1 » (un "
                                               "nombre de millisecondes de 0 à 60000).")
                                    .arg(parser.value(settle))));
        std::exit(EXIT_FAILURE);
    }
    return {parser.value(port), *settleMs};
}

} // namespace

int main(int argc, char** argv) {
    // The command line is read before any window system is needed, so that
    // --help and a wrong option answer without a display.
    Options options;
    {
        QCoreApplication commandLine(argc, argv);
        QTranslator qtFrench;
        valdrix::app::installQtFrench(qtFrench);
        options = readCommandLine(commandLine);
    }
    QApplication app(argc, argv);
    QApplication::setFont(valdrix::app::applicationFont());
    QTranslator qtFrench;
    valdrix::app::installQtFrench(qtFrench);

    valdrix::app::TForm1 Form1; // its creation runs FormCreate
    if (!options.port.isEmpty())
        Form1.setPortName(options.port);
    Form1.serialLink().setSettleMs(options.settleMs);
    valdrix::app::TForm2 Form2;
    Form1.setAboutBox(&Form2);
    Form1.show();
    return app.exec();
}

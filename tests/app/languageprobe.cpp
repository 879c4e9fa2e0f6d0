// The main window in a process of its own, its language chosen from the
// environment (and --lang) as the program chooses it, before the window is
// made; offscreen, against the simulator. Prints what the user reads, one
// line each:
//   menu bar: File|Programmer|View|Help
//   menu File: Open|Save As|Recent Files|Quit
//   ...
//   erase: Chip erased
//   program: Programming successful
// Started by test_language.cpp with the sample to open as its argument.

#include "app/mainwindow.h"
#include "app/messages.h"
#include "cli/commandline.h"
#include "common/language.h"
#include "sim/simulator.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

namespace {

void print(const QString& line) {
    std::puts(line.toUtf8().constData());
}

QString itemTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            texts << action->text();
    return texts.join(u'|');
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString sample = QApplication::arguments().value(1);
    const valdrix::language::Translation translation(
        valdrix::language::forThisRun(valdrix::cli::requestedLanguage(QApplication::arguments())));

    QString told;
    valdrix::app::setMessageHook(
        [&told](valdrix::app::MessageKind, const QString& text, const QString&) { told = text; });
    valdrix::sim::Simulator sim;
    sim.start();
    valdrix::app::TForm1 window;
    window.setPortName(QString::fromStdString(sim.devicePath()));
    window.show();

    print(QStringLiteral("menu bar: ") + itemTexts(window.menuBar()->actions()));
    for (QMenu* menu : {window.Fichier1, window.Programmer1, window.Voir1, window.Aide1})
        print(QStringLiteral("menu %1: %2").arg(menu->title(), itemTexts(menu->actions())));
    window.Effacer1Click();
    print(QStringLiteral("erase: ") + told);
    window.setFileChooser([sample](QWidget*, const QString&) { return std::optional(sample); });
    window.Ouvrir1Click();
    window.Tout1Click();
    print(QStringLiteral("program: ") + told.section(u'\n', 0, 0));
    print(QStringLiteral("caption: ") + window.windowTitle());
    return 0;
}

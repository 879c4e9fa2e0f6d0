// The main window in a process of its own, its language chosen from the
// environment (and --lang) as the program chooses it, before the window is
// made; offscreen, against the simulator. Prints what the user reads, one
// line each:
//   menu bar: File|Programmer|View|Help
//   menu File: Open|Save As|Recent Files|Quit
//   keys File: O|A|R|Q          (the access keys, "-" for an item without)
//   ...
//   erase: Chip erased
//   program: Programming successful
//   locale: en_GB               (QLocale's default: the formats Qt uses)
// Started by test_language.cpp with the sample to open as its argument.
//
// With --screenshots DIR it only opens the sample and saves the window and
// its configuration window as docs/ shows them (valdrix-<lang>.png,
// configuration-<lang>.png):
//   valdrix_language_probe samples/blink.hex --lang en --screenshots docs

#include "app/dialogs/messages.h"
#include "app/views/configwindow.h"
#include "app/window/mainwindow.h"
#include "cli/commandline.h"
#include "common/language.h"
#include "sim/simulator.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <cstdio>

namespace {

void print(const QString& line) {
    std::puts(line.toUtf8().constData());
}

// A menu text as the menu shows it: the access key's '&' taken out, "&&"
// shown as "&".
QString shown(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The letter after the '&' of a menu text, in upper case; "-" for none.
QString accessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toUpper();
        ++i;
    }
    return QStringLiteral("-");
}

QString itemTexts(const QList<QAction*>& actions, QString (*each)(const QString&)) {
    QStringList texts;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            texts << each(action->text());
    return texts.join(u'|');
}

// Lets the windows lay themselves out and paint.
void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

int saveScreenshots(valdrix::app::MainWindow& window, const QString& sample, const QString& code,
                    const QDir& folder) {
    window.openFile(sample);
    settle();
    window.onConfigEditor();
    settle();
    if (QWidget* focused = QApplication::focusWidget()) // no caret in the pictures
        focused->clearFocus();
    settle();
    const bool saved =
        window.grab().save(folder.filePath(QStringLiteral("valdrix-%1.png").arg(code))) &&
        window.configWindow()->grab().save(
            folder.filePath(QStringLiteral("configuration-%1.png").arg(code)));
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString sample = QApplication::arguments().value(1);
    const valdrix::language::Translation translation(
        valdrix::language::forThisRun(valdrix::cli::requestedLanguage(QApplication::arguments())));
    const qsizetype screenshots =
        QApplication::arguments().indexOf(QStringLiteral("--screenshots"));

    QString told;
    valdrix::app::setMessageHook(
        [&told](valdrix::app::MessageKind, const QString& text, const QString&) { told = text; });
    valdrix::sim::Simulator sim;
    sim.start();
    valdrix::app::MainWindow window;
    window.setPortName(QString::fromStdString(sim.devicePath()));
    window.show();
    if (screenshots > 0)
        return saveScreenshots(window, sample, translation.code(),
                               QDir(QApplication::arguments().value(screenshots + 1)));

    print(QStringLiteral("menu bar: ") + itemTexts(window.menuBar()->actions(), shown));
    print(QStringLiteral("keys bar: ") + itemTexts(window.menuBar()->actions(), accessKey));
    for (QMenu* menu : {window.fileMenu, window.programmerMenu, window.viewMenu, window.helpMenu}) {
        const QString title = shown(menu->title());
        print(QStringLiteral("menu %1: %2").arg(title, itemTexts(menu->actions(), shown)));
        print(QStringLiteral("keys %1: %2").arg(title, itemTexts(menu->actions(), accessKey)));
    }
    window.onErase();
    print(QStringLiteral("erase: ") + told);
    window.setFileChooser([sample](QWidget*, const QString&) { return std::optional(sample); });
    window.onOpen();
    window.onProgram();
    print(QStringLiteral("program: ") + told.section(u'\n', 0, 0));
    print(QStringLiteral("caption: ") + window.windowTitle());
    print(QStringLiteral("locale: ") + QLocale().name());
    return 0;
}

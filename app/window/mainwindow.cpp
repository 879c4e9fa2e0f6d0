#include "app/window/mainwindow.h"

#include "app/desktop/windowplacement.h"
#include "app/dialogs/errorhandler.h"
#include "app/dialogs/filedialogs.h"
#include "app/views/configwindow.h"
#include "app/views/disassemblywindow.h"
#include "common/settings.h"
#include "link/serialprogrammer.h"
#include "session/commandtable.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

namespace valdrix::app {

using session::Command;

namespace {

constexpr QSize kOuterSize(479, 463);

QString verifyAdvice() {
    return MainWindow::tr(
        "Cochez Programmer > Vérifier avant protection pour la vérifier avant de la "
        "protéger.");
}

QString eepromReadLine() {
    return MainWindow::tr("EEPROM lue : les 256 octets de l'EEPROM de données");
}

QString eepromNotRead() {
    return MainWindow::tr("EEPROM non lue : le programmateur n'a pas de commande pour la lire");
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Valdrix"));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);

    createMenu();
    createWidgets();
    createStatusBar();
    statusView = WidgetStatusView(headingLabel, statusLabel, progressBar);
    connect(&session_, &session::ChipSession::busyChanged, this,
            &MainWindow::programmerBusyChanged);
    connect(&session_, &session::ChipSession::headingChanged, this, &MainWindow::showHeading);
    connect(&session_, &session::ChipSession::imageChanged, this, &MainWindow::showSerialLabel);
    connect(&session_, &session::ChipSession::headingChanged, this, &MainWindow::showPortAndImage);
    connect(&session_, &session::ChipSession::heldChanged, this, &MainWindow::showPortAndImage);
    connect(&session_, &session::ChipSession::imageReplacing, this, &MainWindow::draw);
    // What the configuration window says of the device ID follows where the
    // image came from.
    connect(&session_, &session::ChipSession::imageChanged, this, [this] {
        if (configWindow_)
            configWindow_->setReadBack(session_.isReadBack());
    });
    connect(&session_, &session::ChipSession::fileChosen, this, &rememberDialogFolder);
    connect(&session_, &session::ChipSession::closeDue, this, &MainWindow::close);
    // Items that need an image are greyed out until one is on show.
    connect(&session_, &session::ChipSession::heldChanged, this,
            [this] { applyNeeds(*this, session_); });
    applyNeeds(*this, session_);
    // The status bar comes below the original's window, which keeps its size.
    placeOnFirstShow(this, kOuterSize + QSize(0, statusBar()->sizeHint().height()),
                     FirstSize::IsTheSmallest);
    setUpDesktopHabits();
    link::LinkSettings line = session_.linkSettings();
    line.settleMs = settings::settleMs(); // --settle, when given, replaces it
    line.extensions = link::extensionsFromText(settings::extensions()).value_or(line.extensions);
    session_.setLinkSettings(line);
    chipLogPath_ = settings::chipLog(); // Programmer > Journal des circuits…
    setStartState();
    showPortAndImage();
}

void MainWindow::createStatusBar() {
    statusFields = std::make_unique<StatusFields>(statusBar());
    stopAction = new QAction(tr("Arrêter"), this);
    stopAction->setObjectName(QStringLiteral("stopAction"));
    stopAction->setShortcut(QKeySequence(Qt::Key_Escape));
    stopAction->setShortcutContext(Qt::WindowShortcut);
    stopAction->setEnabled(false);
    addAction(stopAction);
    connect(stopAction, &QAction::triggered, this, &MainWindow::onStop);
    connect(statusFields->stopButton, &QPushButton::clicked, stopAction, &QAction::trigger);
}

void MainWindow::onStop() {
    if (session_.isProgrammerBusy())
        session_.requestStop();
}

void MainWindow::showPortAndImage() {
    statusFields->showPort(session_.portName(), session_.isPortOpen());
    statusFields->showImage(session_);
}

void MainWindow::showOutcome(const session::Report& report) {
    // The programmer is done: nothing is left to stop while the boxes tell it.
    stopAction->setEnabled(false);
    statusFields->stopButton->hide();
    showPortAndImage();
    if (report.messages.empty()) {
        statusFields->clearOutcome();
        return;
    }
    statusFields->showOutcome(outcomeKindOf(report), report.messages.front().text);
}

MainWindow::~MainWindow() {
    // The views go with the window, after the tables they show; the
    // disassembly window, which reads the program table, goes before it.
    for (QTableView* table : {programMemoryTable, configTable, dataTable})
        table->setModel(nullptr);
    delete findChild<DisassemblyWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void MainWindow::setTrace(link::WireTrace* trace) {
    link::LinkSettings line = session_.linkSettings();
    line.trace = trace;
    session_.setLinkSettings(line);
}

link::SerialLink& MainWindow::serialLink() {
    return dynamic_cast<link::SerialProgrammer&>(session_.activeProgrammer()).serialLink();
}

void MainWindow::setStartState() {
    setPortName(QStringLiteral("COM1"));
}

void MainWindow::runCommand(const std::function<void()>& command, bool talksToProgrammer) {
    // The outcome shown stays until the next programmer command; an error
    // that ends one is its outcome.
    const bool outermost = !session_.isProgrammerBusy();
    if (talksToProgrammer && outermost)
        statusFields->clearOutcome();
    session_.run(command, talksToProgrammer, [this, talksToProgrammer](const QString& text) {
        if (talksToProgrammer)
            statusFields->showOutcome(OutcomeKind::Failure, withFullStop(text));
        reportError(text);
    });
}

void MainWindow::runCommand(session::Command command, const std::function<void()>& handler) {
    runCommand(handler, session::factsOf(command).talksToProgrammer);
}

void MainWindow::runProgrammerCommand(session::Command command,
                                      const std::function<session::Report()>& flow) {
    runCommand(command, [this, flow] {
        const session::Report report = flow();
        showOutcome(report);
        tell(report);
    });
}

void MainWindow::runOnFileAsItIsNow(session::Command command,
                                    const std::function<session::Report()>& flow) {
    runCommand(command, [this, flow] {
        // Edits are not thrown away by a reload the user did not ask for.
        if (!takeChangeOnDisk(true))
            return;
        const session::Report report = flow();
        showOutcome(report);
        tell(report);
    });
}

// While a programmer command runs, the actions that would disturb it are
// disabled and the pointer over the window says that it works (the first
// wait, up to 4 s for an erase, shows nothing else); when it ends, its
// status and progress bar go (a port that cannot be opened ends a command
// before it hides them).
void MainWindow::programmerBusyChanged(bool busy) {
    stopAction->setEnabled(busy);
    statusFields->stopButton->setVisible(busy);
    showPortAndImage();
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
        statusView.setStatusVisible(false);
        statusView.setProgressVisible(false);
    }
    showHeading();
    applyNeeds(*this, session_);
    updateConfigEditing();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A programmer command runs: stopped after the frame on the wire, when
    // the user agrees, and the window closes when it returns.
    if (session_.isProgrammerBusy()) {
        event->ignore();
        const StopQuestion& ask = askToStop_ ? askToStop_ : StopQuestion(askToStopAndClose);
        ask(this, [window = QPointer<MainWindow>(this)] {
            if (!window)
                return;
            if (!window->session_.isProgrammerBusy()) {
                window->close(); // it ended meanwhile
                return;
            }
            window->session_.requestStop();
            window->session_.deferClose();
        });
        return;
    }
    // Another command is pumping events: it goes on to its end, and the
    // window closes when it returns.
    if (session_.isCommandRunning()) {
        session_.deferClose();
        event->ignore();
        return;
    }
    // Only a question answered and a save done let the window close: an
    // error that ends the command (a save refused) keeps it open.
    bool goOn = false;
    runCommand([this, &goOn] { goOn = settleEdits(); }, false);
    if (!goOn) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::onOpen() {
    runCommand(Command::Open, [this] {
        const FileChooser& choose = chooseFile_ ? chooseFile_ : FileChooser(chooseHexFile);
        if (const std::optional<QString> chosen = choose(this, fileName()))
            loadChosenFile(*chosen);
    });
}

void MainWindow::loadChosenFile(const QString& path) {
    if (settleEdits())
        tell(session_.open(path));
}

void MainWindow::reloadChangedFile() {
    runCommand([this] { takeChangeOnDisk(false); }, false);
}

void MainWindow::showHeading() {
    const bool eepromLine =
        session_.isReadBack() && !dataTable->isHidden() && !session_.isProgrammerBusy();
    const QString heading = session_.heading();
    setLabelText(headingLabel,
                 eepromLine ? heading + QLatin1Char('\n') +
                                  (session_.eepromRead() ? eepromReadLine() : eepromNotRead())
                            : heading);
}

void MainWindow::onQuit() {
    runCommand(Command::Quit, [this] { close(); });
}

void MainWindow::onSaveAs() {
    runCommand(Command::SaveAs,
               [this] { tell(session_.save(saveChooser(), overwriteQuestion())); });
}

ops::ProgrammingOptions MainWindow::programmingOptions() const {
    return {verifyAfterProgrammingAction->isChecked(), verifyBeforeProtectAction->isChecked()};
}

namespace {

// The window's own way to verify a protected image: the option to tick.
session::Report withVerifyAdvice(session::Report report) {
    if (report.programUnverified)
        report.messages.front().text += QLatin1Char('\n') + verifyAdvice();
    return report;
}

} // namespace

void MainWindow::onProgram() {
    runOnFileAsItIsNow(Command::Program, [this] {
        if (session_.isProgrammable() && !protectionConfirmed())
            return session::Report{};
        // On the bench: a serial number, a line of the log.
        if (session_.isProgrammable() && (serialPlan_ || !chipLogPath_.isEmpty()))
            return withVerifyAdvice(programOnBench());
        return withVerifyAdvice(session_.program(programmingOptions(), statusView));
    });
}

void MainWindow::onErase() {
    runProgrammerCommand(Command::Erase, [this] { return session_.erase(); });
}

void MainWindow::onRead() {
    runProgrammerCommand(Command::Read, [this] {
        if (!settleEdits())
            return session::Report{};
        return session_.readBack(statusView);
    });
}

void MainWindow::onVerify() {
    runOnFileAsItIsNow(Command::Verify, [this] { return session_.verify(statusView); });
}

void MainWindow::onBlankCheck() {
    runProgrammerCommand(Command::BlankCheck, [this] { return session_.blankCheck(statusView); });
}

void MainWindow::onVerifyAfterProgrammingToggled(bool checked) {
    runCommand(Command::VerifyAfterProgramming,
               [this, checked] { session_.setVerifyAfterProgramming(checked); });
}

void MainWindow::onVerifyBeforeProtectToggled(bool checked) {
    runCommand(Command::VerifyBeforeProtect,
               [this, checked] { session_.setVerifyBeforeProtect(checked); });
}

} // namespace valdrix::app

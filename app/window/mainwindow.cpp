#include "app/window/mainwindow.h"

#include "app/desktop/windowplacement.h"
#include "app/dialogs/errorhandler.h"
#include "app/dialogs/filedialogs.h"
#include "app/views/configwindow.h"
#include "app/views/disassemblywindow.h"
#include "common/settings.h"
#include "link/serialprogrammer.h"
#include "session/commandtable.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTableView>

namespace valdrix::app {

using session::Command;

namespace {

constexpr QSize kOuterSize(479, 463);

QString verifyAdvice() {
    return TForm1::tr("Cochez Programmer > Vérifier avant protection pour la vérifier avant de la "
                      "protéger.");
}

QString eepromNotRead() {
    return TForm1::tr("EEPROM non lue : le programmateur n'a pas de commande pour la lire");
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Valdrix"));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);

    createMenu();
    createWidgets();
    statusView = WidgetStatusView(Label1, Label2, ProgressBar1);
    connect(&session_, &session::ChipSession::busyChanged, this, &TForm1::programmerBusyChanged);
    connect(&session_, &session::ChipSession::headingChanged, this, &TForm1::showHeading);
    connect(&session_, &session::ChipSession::imageReplacing, this, &TForm1::draw);
    // What the configuration window says of the device ID follows where the
    // image came from.
    connect(&session_, &session::ChipSession::imageChanged, this, [this] {
        if (configWindow_)
            configWindow_->setReadBack(session_.isReadBack());
    });
    connect(&session_, &session::ChipSession::fileChosen, this, &rememberDialogFolder);
    connect(&session_, &session::ChipSession::closeDue, this, &TForm1::close);
    // Items that need an image are greyed out until one is on show.
    connect(&session_, &session::ChipSession::heldChanged, this,
            [this] { applyNeeds(*this, session_); });
    applyNeeds(*this, session_);
    placeOnFirstShow(this, kOuterSize, FirstSize::IsTheSmallest);
    setUpDesktopHabits();
    link::LinkSettings line = session_.linkSettings();
    line.settleMs = settings::settleMs(); // --settle, when given, replaces it
    session_.setLinkSettings(line);
    FormCreate();
}

TForm1::~TForm1() {
    // The views go with the window, after the tables they show; the
    // disassembly window, which reads the program table, goes before it.
    for (QTableView* table : {tableauprog, tableauconfig, tableaudata})
        table->setModel(nullptr);
    delete findChild<DisassemblyWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void TForm1::setTrace(link::WireTrace* trace) {
    link::LinkSettings line = session_.linkSettings();
    line.trace = trace;
    session_.setLinkSettings(line);
}

link::SerialLink& TForm1::serialLink() {
    return dynamic_cast<link::SerialProgrammer&>(session_.activeProgrammer()).serialLink();
}

void TForm1::FormCreate() {
    setPortName(QStringLiteral("COM1"));
}

void TForm1::runCommand(const std::function<void()>& command, bool talksToProgrammer) {
    session_.run(command, talksToProgrammer, [](const QString& text) { reportError(text); });
}

void TForm1::runCommand(session::Command command, const std::function<void()>& handler) {
    runCommand(handler, session::factsOf(command).talksToProgrammer);
}

void TForm1::runProgrammerCommand(session::Command command,
                                  const std::function<session::Report()>& flow) {
    runCommand(command, [this, flow] { tell(flow()); });
}

void TForm1::runOnFileAsItIsNow(session::Command command,
                                const std::function<session::Report()>& flow) {
    runCommand(command, [this, flow] {
        // Edits are not thrown away by a reload the user did not ask for.
        if (!takeChangeOnDisk(true))
            return;
        tell(flow());
    });
}

// While a programmer command runs, the actions that would disturb it are
// disabled and the pointer over the window says that it works (the first
// wait, up to 4 s for an erase, shows nothing else); when it ends, its
// status and progress bar go (a port that cannot be opened ends a command
// before it hides them).
void TForm1::programmerBusyChanged(bool busy) {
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

void TForm1::closeEvent(QCloseEvent* event) {
    // A command is pumping events: it goes on to its end, and the window
    // closes when it returns.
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

void TForm1::Ouvrir1Click() {
    runCommand(Command::Open, [this] {
        const FileChooser& choose = chooseFile_ ? chooseFile_ : FileChooser(chooseHexFile);
        if (const std::optional<QString> chosen = choose(this, fileName()))
            loadChosenFile(*chosen);
    });
}

void TForm1::loadChosenFile(const QString& path) {
    if (settleEdits())
        tell(session_.open(path));
}

void TForm1::reloadChangedFile() {
    runCommand([this] { takeChangeOnDisk(false); }, false);
}

void TForm1::showHeading() {
    const bool eepromLine =
        session_.isReadBack() && !tableaudata->isHidden() && !session_.isProgrammerBusy();
    const QString heading = session_.heading();
    setLabelText(Label1, eepromLine ? heading + QLatin1Char('\n') + eepromNotRead() : heading);
}

void TForm1::Quitter1Click() {
    runCommand(Command::Quit, [this] { close(); });
}

void TForm1::Enregistrersous1Click() {
    runCommand(Command::SaveAs,
               [this] { tell(session_.save(saveChooser(), overwriteQuestion())); });
}

ops::ProgrammingOptions TForm1::programmingOptions() const {
    return {Verifierapres1->isChecked(), Verifieravant1->isChecked()};
}

namespace {

// The window's own way to verify a protected image: the option to tick.
session::Report withVerifyAdvice(session::Report report) {
    if (report.programUnverified)
        report.outcomes.front().text += QLatin1Char('\n') + verifyAdvice();
    return report;
}

} // namespace

void TForm1::Tout1Click() {
    runOnFileAsItIsNow(Command::Program, [this] {
        if (session_.isProgrammable() && !protectionConfirmed())
            return session::Report{};
        return withVerifyAdvice(session_.program(programmingOptions(), statusView));
    });
}

void TForm1::Effacer1Click() {
    runProgrammerCommand(Command::Erase, [this] { return session_.erase(); });
}

void TForm1::Lire1Click() {
    runProgrammerCommand(Command::Read, [this] {
        if (!settleEdits())
            return session::Report{};
        return session_.readBack(statusView);
    });
}

void TForm1::Verifier1Click() {
    runOnFileAsItIsNow(Command::Verify, [this] { return session_.verify(statusView); });
}

void TForm1::Verifiereffacement1Click() {
    runProgrammerCommand(Command::BlankCheck, [this] { return session_.blankCheck(statusView); });
}

void TForm1::Verifierapres1Click(bool checked) {
    runCommand(Command::VerifyAfterProgramming,
               [this, checked] { session_.setVerifyAfterProgramming(checked); });
}

void TForm1::Verifieravant1Click(bool checked) {
    runCommand(Command::VerifyBeforeProtect,
               [this, checked] { session_.setVerifyBeforeProtect(checked); });
}

} // namespace valdrix::app

#include "app/window/mainwindow.h"

// The questions the window asks and the file dialogs it opens, as the session
// asks for them; tests put answers in their place.

#include "app/dialogs/filedialogs.h"
#include "app/dialogs/questions.h"
#include "ops/configedit.h"

namespace valdrix::app {

void MainWindow::setFileChooser(FileChooser chooser) {
    chooseFile_ = std::move(chooser);
}

void MainWindow::setSaveChooser(FileChooser chooser) {
    chooseSaveFile_ = std::move(chooser);
}

void MainWindow::setEditsQuestion(EditsQuestion question) {
    askAboutEdits_ = std::move(question);
}

void MainWindow::setProtectionQuestion(ProtectionQuestion question) {
    askToProtect_ = std::move(question);
}

void MainWindow::setChangedFileQuestion(ChangedFileQuestion question) {
    askAboutChangedFile_ = std::move(question);
}

void MainWindow::setStopQuestion(StopQuestion question) {
    askToStop_ = std::move(question);
}

void MainWindow::setOverwriteQuestion(OverwriteQuestion question) {
    askToOverwrite_ = std::move(question);
}

session::ChipSession::SaveChooser MainWindow::saveChooser() {
    FileChooser choose = chooseSaveFile_ ? chooseSaveFile_ : FileChooser(chooseSaveFile);
    return [this, choose](const QString& offered) {
        return choose(this, outsideSamplesFolder(offered));
    };
}

session::ChipSession::OverwriteQuestion MainWindow::overwriteQuestion() {
    OverwriteQuestion ask =
        askToOverwrite_ ? askToOverwrite_ : OverwriteQuestion(askToOverwriteChangedFile);
    return [this, ask](const QString& path) { return ask(this, path); };
}

bool MainWindow::settleEdits() {
    const EditsQuestion& ask = askAboutEdits_ ? askAboutEdits_ : EditsQuestion(askAboutEdits);
    const session::ChipSession::Settled settled =
        session_.settleEdits([&] { return ask(this); }, saveChooser(), overwriteQuestion());
    tell(settled.report);
    return settled.goOn;
}

bool MainWindow::takeChangeOnDisk(bool canCancel) {
    const ChangedFileQuestion& ask =
        askAboutChangedFile_ ? askAboutChangedFile_ : ChangedFileQuestion(askAboutChangedFile);
    const session::ChipSession::Settled taken =
        session_.takeChangeOnDisk([&] { return ask(this, session_.fileName(), canCancel); });
    tell(taken.report);
    return taken.goOn;
}

bool MainWindow::protectionConfirmed() {
    const std::optional<QString> warning = ops::protectionWarning(session_.image().config);
    if (!warning)
        return true;
    const ProtectionQuestion& ask =
        askToProtect_ ? askToProtect_ : ProtectionQuestion(app::askToProtect);
    return ask(this, *warning);
}

} // namespace valdrix::app

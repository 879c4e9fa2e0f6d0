#include "app/window/mainwindow.h"

// Voir > Configuration: the configuration window, made on first use, whose
// edits go into the image through the session.

#include "app/desktop/windowplacement.h"
#include "app/views/configwindow.h"
#include "chip/pic16f88.h"

namespace valdrix::app {

using session::Command;

void MainWindow::onConfigEditor() {
    runCommand(Command::Configuration, [this] {
        if (!session_.hasImage())
            return tell(session::ChipSession::noFile());
        if (!configWindow_) {
            makeConfigWindow();
            centreOver(configWindow_, this);
        }
        configWindow_->show();
        configWindow_->raise();
        configWindow_->activateWindow();
    });
}

// Voir > Configuration as an editor: each change goes into the tables
// through the session, which marks the image modified.
void MainWindow::makeConfigWindow() {
    configWindow_ = new ConfigWindow(tables().config, this);
    configWindow_->setReadBack(session_.isReadBack());
    connect(configWindow_, &ConfigWindow::settingChosen, this, [this](int field, int setting) {
        runCommand(
            [this, field, setting] {
                const chip::ConfigField& chosen = chip::configFields()[std::size_t(field)];
                session_.setConfigChoice({&chosen, &chosen.settings[std::size_t(setting)]});
            },
            false);
    });
    connect(configWindow_, &ConfigWindow::idWordEdited, this, [this](int index, int word) {
        runCommand([this, index, word] { session_.setIdWord(index, std::uint16_t(word)); }, false);
    });
    connect(configWindow_, &ConfigWindow::undoRequested, this,
            [this] { runCommand([this] { session_.undoConfigEdit(); }, false); });
    connect(configWindow_, &ConfigWindow::redoRequested, this,
            [this] { runCommand([this] { session_.redoConfigEdit(); }, false); });
    connect(configWindow_, &ConfigWindow::revertRequested, this,
            [this] { runCommand([this] { session_.revertConfigEdits(); }, false); });
    connect(&session_, &session::ChipSession::configHistoryChanged, configWindow_,
            [this] { showConfigHistory(); });
    showConfigHistory();
    updateConfigEditing();
}

void MainWindow::showConfigHistory() {
    configWindow_->setHistory(session_.canUndoConfigEdit(), session_.canRedoConfigEdit(),
                              session_.canRevertConfigEdits());
}

// Editable with an image on show, and not while a command talks to the
// programmer (it reads the tables as it writes the chip).
void MainWindow::updateConfigEditing() {
    if (configWindow_)
        configWindow_->setEditable(session_.hasImage() && !session_.isProgrammerBusy());
}

} // namespace valdrix::app

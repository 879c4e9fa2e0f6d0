#include "app/window/mainwindow.h"

// Aide > A propos: the about box, which the application owns or makes on first
// use.

#include "app/dialogs/aboutbox.h"

namespace valdrix::app {

using session::Command;

void MainWindow::setAboutBox(AboutBox* aboutBox) {
    Form2 = aboutBox;
}

void MainWindow::setAboutBoxMaker(std::function<AboutBox*()> make) {
    makeAboutBox_ = std::move(make);
}

void MainWindow::onAbout() {
    runCommand(Command::About, [this] {
        if (!Form2 && makeAboutBox_)
            Form2 = makeAboutBox_();
        if (!Form2)
            return;
        Form2->show();
        Form2->raise();
        Form2->activateWindow();
    });
}

} // namespace valdrix::app

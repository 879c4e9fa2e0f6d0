#include "app/window/mainwindow.h"

// Aide > A propos: the about box, which the application owns or makes on first
// use.

#include "app/dialogs/unit2.h"

namespace valdrix::app {

using session::Command;

void TForm1::setAboutBox(TForm2* aboutBox) {
    Form2 = aboutBox;
}

void TForm1::setAboutBoxMaker(std::function<TForm2*()> make) {
    makeAboutBox_ = std::move(make);
}

void TForm1::Apropos2Click() {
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

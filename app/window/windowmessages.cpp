#include "app/window/mainwindow.h"

// What a flow of the session has to tell, shown as message boxes.

#include "app/dialogs/messages.h"

namespace valdrix::app {

void MainWindow::tell(const session::Report& report) {
    for (const ops::Message& outcome : report.messages)
        showMessage(outcome.kind == ops::Message::Kind::Warning ? MessageKind::Warning
                                                                : MessageKind::Information,
                    outcome.text);
}

} // namespace valdrix::app

#include "app/window/mainwindow.h"

// What a flow of the session has to tell, shown as message boxes.

#include "app/dialogs/messages.h"

namespace valdrix::app {

void TForm1::tell(const session::Report& report) {
    for (const ops::Outcome& outcome : report.outcomes)
        showMessage(outcome.kind == ops::Outcome::Kind::Warning ? MessageKind::Warning
                                                                : MessageKind::Information,
                    outcome.text);
}

} // namespace valdrix::app

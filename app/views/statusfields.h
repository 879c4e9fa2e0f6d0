#pragma once

// The main window's status bar, beside the original's labels and progress
// bar, which stay as they are: the port and whether it is open, the
// programmer, where the image came from and whether it was changed, the
// last command's outcome with its icon (it stays until the next command),
// and the Arrêter button while a programmer command runs.

#include "session/chipsession.h"
#include "session/report.h"

#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QStatusBar;

namespace valdrix::app {

// How a command ended, as its icon shows it.
enum class OutcomeKind { Success, Warning, Failure };

// What a report came to: a failure (the command failed), a warning (it went
// through, but a message warns, or it was stopped), or a success.
OutcomeKind outcomeKindOf(const session::Report& report);

// What the programmer said of itself: our firmware names itself and its
// version; the original protocol says nothing.
struct ProgrammerIdentity {
    QString name;
    QString version;
};

class StatusFields {
public:
    explicit StatusFields(QStatusBar* bar);

    void showPort(const QString& port, bool open);
    void showProgrammer(const std::optional<ProgrammerIdentity>& identity);
    void showImage(const session::ChipSession& session);
    void showOutcome(OutcomeKind kind, const QString& text);
    void clearOutcome();

    QLabel* port;
    QLabel* programmer;
    QLabel* image;
    QLabel* outcomeIcon;
    QLabel* outcome;
    QPushButton* stopButton; // shown while a programmer command runs
    // The kind of the outcome shown; nothing before the first command.
    std::optional<OutcomeKind> outcomeShown;
};

} // namespace valdrix::app

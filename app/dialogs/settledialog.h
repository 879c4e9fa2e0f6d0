#pragma once

// Programmer > Port > "Attente après ouverture…": how long to wait after each
// opening of the port, for a programmer that resets when the port opens
// (auto-reset on DTR, as Arduino-style boards do). The setting settleMs,
// which the command line uses too unless --settle says otherwise.

#include "link/protocol.h"

#include <QString>

#include <memory>
#include <optional>

class QInputDialog;
class QWidget;

namespace valdrix::session {
class ChipSession;
}

namespace valdrix::app {

// What the dialog offers: 0 to 10 s.
inline constexpr int kMaxDialogSettleMs = 10000;

// Asks for a number of milliseconds, offering `current`; nothing when
// cancelled.
std::optional<int> askSettleMs(QWidget* parent, int current);
// Its dialog, not shown: its question wraps at about 40 characters, so that
// the box is as wide as a short paragraph, not as its one long line.
std::unique_ptr<QInputDialog> makeSettleDialog(QWidget* parent, int current);

// Keeps `ms` in the settings and lets the session's line wait so from its
// next opening.
void chooseSettleMs(session::ChipSession& session, int ms);
// Programmer > Port > Extension de Valdrix: kept in the settings, and used
// from the next opening of the port.
void chooseExtensions(session::ChipSession& session, link::Extensions choice);

} // namespace valdrix::app

#pragma once

// Programmer > Numéro de série…: whether each programming writes a serial
// number, where and in which form (session/serialnumber.h), and the next
// number the counter file gives.

#include "session/serialnumber.h"

#include <QWidget>

#include <optional>

namespace valdrix::app {

struct SerialChoice {
    std::optional<session::SerialPlan> plan; // nothing: no serial number
    qint64 next = 0;
    bool operator==(const SerialChoice&) const = default;
};

// The dialog, started from `current`; nothing when it is cancelled.
std::optional<SerialChoice> askSerialChoice(QWidget* parent, const SerialChoice& current);

} // namespace valdrix::app

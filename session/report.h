#pragma once

// What a chip command of the session ends with, for both front ends: the
// messages to tell, in order (the command's own message first, then the
// warnings: the device ID, the load warnings), and what the command came to,
// from which the command line takes its exit status.

#include "image/hexloader.h"
#include "ops/blankcheck.h"
#include "ops/outcome.h"
#include "ops/programming.h"
#include "ops/verification.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace valdrix::session {

enum class Verdict {
    Done,
    // Done, but program memory is protected and so was not compared (a
    // verification of the configuration only, a read that gives no program).
    Unverifiable,
    // The programmer did not answer, refused, or the chip differs.
    Failed,
    // The command went through, but the device ID says no chip answered
    // (0000 or 3FFF): what it found, it found in an empty socket.
    NoChip,
    // The command went through, but the device ID names a chip that is
    // neither a PIC16F88 nor a PIC16F87: its words are not those of a chip
    // this programs.
    WrongChip,
    // The user stopped it (Échap, Arrêter, Ctrl+C) between two frames.
    Stopped,
};

// Where a failed command stopped, for the text that says what a cut line
// left on the chip.
enum class Stage { None, Erase, Write, ReadBack };

struct Report {
    std::vector<ops::Message> messages;
    Verdict verdict = Verdict::Done;
    Stage failedIn = Stage::None;
    // Programming with code protection verified the configuration only: each
    // front end tells how to have the program memory verified too.
    bool programUnverified = false;
};

// A warning to tell.
ops::Message warning(const QString& text);

// The load warnings of `report` (no end record, data outside the chip), the
// file named `name`.
std::vector<ops::Message> loadMessages(const image::HexLoadReport& report, const QString& name);

// What the device ID read says of the chip, once a command has read it: a
// warning when it is not a PIC16F88. A PIC16F87 is taken, the warning told
// after the command's message. No chip or an unknown one fails the command
// (NoChip, WrongChip): the warning is its reason, told first, and nothing
// is advised of a protection it could not verify.
void addDeviceWarning(Report& report, std::uint16_t deviceId);

// The reports of the chip commands, from their results.
Report eraseReport(bool erased);
Report programmingReport(const ops::ProgrammingResult& result, const image::ChipImage& tables);
Report verifyReport(const ops::VerifyResult& result);
Report readReport(bool complete, bool programProtected, std::uint16_t deviceId);
// Blank: Done; not blank or protected: Failed; no chip: NoChip, its warning
// the only message; no answer: as readReport().
Report blankCheckReport(const ops::BlankCheckResult& result);
// A command the user stopped: its message (ops::readStoppedOutcome(),
// ops::programOutcome() of a stopped pass) and the verdict Stopped.
Report stoppedReport(const ops::Message& message);

} // namespace valdrix::session

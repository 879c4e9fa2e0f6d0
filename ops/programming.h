#pragma once

// Programming as both front ends run it ("Tout", --program): the image
// written, then, when asked, read back and compared.
//
// A chip whose program memory is protected (CP on) reads it back as 0000,
// so after programming such an image only the configuration can be
// verified. Verifying before protecting does it in two passes: the image
// with both protections off (CP and CPD), verified whole; then, only when
// that verified a chip that answered as one this programs, the chip erased
// and programmed again with the image as it is, and its configuration read
// back (a protected chip still gives it) and compared. Its success is that
// of the verification, of the acknowledged second pass and of that last
// comparison: a protection that did not take is no success.

#include "image/chipimage.h"
#include "image/hextext.h"
#include "link/programmer.h"
#include "ops/operations.h"
#include "ops/outcome.h"
#include "ops/statusview.h"
#include "ops/verification.h"

#include <QString>

#include <optional>

namespace valdrix::ops {

struct ProgrammingOptions {
    bool verify = true;               // read back and compare after programming
    bool verifyBeforeProtect = false; // for an image with CP on: the two passes
};

struct ProgrammingResult {
    // The first programming; in two passes, the image without protection.
    ProgramPassResult program;
    // The read-back after it, when one was made.
    std::optional<VerifyResult> verification;
    // The image was programmed first without its protection, to be verified.
    bool twoPasses = false;
    // The second programming, with the protection, when it was made.
    std::optional<ProgramPassResult> protection;
    // The configuration read back after that second programming, when it
    // was acknowledged.
    std::optional<VerifyResult> protectionCheck;
};

// Converts the image first and sends nothing when it
// fails.
ProgrammingResult programImage(link::Programmer& programmer, const image::ChipImage& tables,
                               StatusView& view, const ProgrammingOptions& options);

enum class ProgrammingVerdict {
    Success,
    // Done and acknowledged, the configuration verified, but program memory
    // protected and so not compared.
    Unverifiable,
    Failed,
};
ProgrammingVerdict programmingVerdict(const ProgrammingResult& result);

// The message that ends it: programOutcome() or verifyMessage() after
// programming as before; in two passes, a second line for which pass ended
// it, or for the success.
Message programmingOutcome(const ProgrammingResult& result);
// The same for the image in `tables`: a programming that went through
// (verified or not) says below it that the data EEPROM the image carries was
// not written.
Message programmingOutcome(const ProgrammingResult& result, const image::ChipImage& tables);

} // namespace valdrix::ops

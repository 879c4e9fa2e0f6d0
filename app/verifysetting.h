#pragma once

// Whether "Tout" goes on to verify the chip, kept between runs (QSettings,
// key verifyAfterProgramming). Off unless the user turned it on.

namespace valdrix::app {

bool verifyAfterProgramming();
void setVerifyAfterProgramming(bool verify);

} // namespace valdrix::app

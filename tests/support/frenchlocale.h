#pragma once

// Tests read the program's own texts, in French: a test program, and every
// program it starts, runs in French whatever the developer's locale (ctest
// sets the same; this holds for a test program started by hand too). The
// tests of the language choice give their program an environment of their
// own.

#include <QtGlobal>

namespace valdrix::test {

// Called by the test mains before the application object exists.
inline void speakFrenchInThisProcess() {
    qunsetenv("LANGUAGE"); // it would come before LC_ALL
    qputenv("LC_ALL", "C.UTF-8");
}

} // namespace valdrix::test

#pragma once

// Tests read the program's own texts, in French: a test program, and every
// program it starts, runs in French whatever the developer's locale (ctest
// sets the same; this holds for a test program started by hand too). The
// tests of the language choice give their program an environment of their
// own.

#include <QCoreApplication>
#include <QTranslator>
#include <QtGlobal>

namespace valdrix::test {

// Called by the test mains before the application object exists.
inline void speakFrenchInThisProcess() {
    qunsetenv("LANGUAGE"); // it would come before LC_ALL
    qputenv("LC_ALL", "C.UTF-8");
}

// The plural forms of the French texts' counts (valdrix_fr.qm, embedded
// with the translations), as the program installs them for French: "1 bloc
// sur 514", not "1 blocs". Called once the application object exists; a
// test program without the translations goes on without them.
inline void countInFrenchInThisProcess() {
    static QTranslator plurals;
    if (plurals.load(QStringLiteral("valdrix_fr"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&plurals);
}

} // namespace valdrix::test

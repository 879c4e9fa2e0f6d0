#pragma once

// The program itself, started as a shell, a script or a session manager
// starts it: no display at all, so whatever must work without one has to.

#include "tests/support/settingssandbox.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace valdrix::test {

// No display, and the test program's own settings folder, never the user's.
inline QProcessEnvironment noDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), processSettingsFolder());
    return env;
}

inline QString programPath() {
    return QStringLiteral(VALDRIX_APP_PATH);
}

} // namespace valdrix::test

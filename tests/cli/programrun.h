#pragma once

// The program itself, started as a shell, a script or a session manager
// starts it: no display at all, so whatever must work without one has to.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace valdrix::test {

inline QProcessEnvironment noDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

inline QString programPath() {
    return QStringLiteral(VALDRIX_APP_PATH);
}

} // namespace valdrix::test

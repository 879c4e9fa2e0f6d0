#pragma once

// Keeps the program's settings file away from the user's own: every test
// program writes them in a folder of its own, and a test that looks at the
// file gets an empty folder for itself.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace valdrix::test {

// The test program's folder, set by the test mains before any test runs.
inline QString& processSettingsFolder() {
    static QString folder;
    return folder;
}

// The folder of the settings file, as Linux keeps it (NativeFormat) and as
// Windows does (IniFormat, not the registry).
inline void setSettingsFolder(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

inline void sandboxSettingsForProcess() {
    static QTemporaryDir folder;
    processSettingsFolder() = folder.path();
    setSettingsFolder(folder.path());
}

class SettingsSandbox {
public:
    SettingsSandbox() { use(); }
    ~SettingsSandbox() { setSettingsFolder(processSettingsFolder()); }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    // Makes this sandbox the settings' folder (again).
    void use() const { setSettingsFolder(folder_.path()); }

    // ~/.config/Valdrix/valdrix.conf (%APPDATA%\Valdrix\valdrix.ini on Windows), here.
#ifdef _WIN32
    QString filePath() const {
        return folder_.filePath(QStringLiteral("Valdrix/valdrix.ini"));
    }
#else
    QString filePath() const {
        return folder_.filePath(QStringLiteral("Valdrix/valdrix.conf"));
    }
#endif

    void writeFile(const QByteArray& contents) const {
        QDir().mkpath(folder_.filePath(QStringLiteral("Valdrix")));
        QFile file(filePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(contents);
    }

    QByteArray fileContents() const {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir folder_;
};

} // namespace valdrix::test

#include "common/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <optional>

namespace valdrix::settings {

namespace {

const QString kPortKey = QStringLiteral("port");
const QString kVerifyKey = QStringLiteral("verifyAfterProgramming");
const QString kVerifyBeforeProtectKey = QStringLiteral("verifyBeforeProtect");
const QString kSettleKey = QStringLiteral("settleMs");
const QString kExtensionsKey = QStringLiteral("extensions");
const QString kLastDirectoryKey = QStringLiteral("lastDirectory");
const QString kRecentFilesKey = QStringLiteral("recentFiles");
const QString kChipLogKey = QStringLiteral("chipLog");

// Which file, and which version of it: its size and modification time.
struct FileStamp {
    QString path;
    qint64 size = 0;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path) {
    const QFileInfo info(path);
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

// QSettings parses a file once and keeps it: only the object that parsed it
// reports a format error, later ones see what could be parsed. The damaged
// file is remembered here until it changes.
FileStamp& damagedFile() {
    static FileStamp stamp;
    return stamp;
}

// The program's settings file, a text file on every system: on Linux
// Valdrix/valdrix.conf in XDG_CONFIG_HOME, on Windows Valdrix\valdrix.ini in
// the user's application data (never the registry); QSettings::setPath()
// moves it (the tests do).
#ifdef _WIN32
constexpr QSettings::Format kFileFormat = QSettings::IniFormat;
#else
constexpr QSettings::Format kFileFormat = QSettings::NativeFormat; // the same text, as .conf
#endif

class File {
public:
    File()
        : settings_(kFileFormat, QSettings::UserScope, QStringLiteral("Valdrix"),
                    QStringLiteral("valdrix")) {
        // QSettings parses the file when first asked for a key, and only then
        // knows whether it could.
        settings_.allKeys();
        const FileStamp stamp = stampOf(settings_.fileName());
        if (settings_.status() == QSettings::FormatError)
            damagedFile() = stamp;
        trusted_ = settings_.status() == QSettings::NoError && !(damagedFile() == stamp);
        accessError_ = settings_.status() == QSettings::AccessError;
    }

    // Why a file that is there could not be used; nullopt when it could, or
    // when there is none.
    std::optional<QString> problem() const {
        const QFileInfo info(settings_.fileName());
        if (trusted_ || (!info.exists() && !accessError_))
            return std::nullopt;
        QString why = QCoreApplication::translate("valdrix::settings", "contenu abîmé");
        if (info.isDir())
            why = QCoreApplication::translate("valdrix::settings", "c'est un dossier");
        else if (accessError_ && !info.isReadable())
            why = QCoreApplication::translate("valdrix::settings", "accès refusé");
        else if (accessError_)
            why = QCoreApplication::translate("valdrix::settings", "erreur de lecture");
        return QCoreApplication::translate(
                   "valdrix::settings",
                   "Le fichier de réglages %1 n'a pas pu être lu (%2) : les réglages "
                   "par défaut sont pris, dont le port %3.")
            .arg(info.filePath(), why, QLatin1String(kDefaultPort));
    }

    // Nothing of a file that could not be read or parsed is trusted.
    QVariant value(const QString& key) const {
        return trusted_ ? settings_.value(key) : QVariant();
    }

    void setValue(const QString& key, const QVariant& value) {
        // A damaged file is replaced, not merged with what could be parsed.
        if (!trusted_) {
            settings_.clear();
            damagedFile() = {};
            trusted_ = true;
        }
        settings_.setValue(key, value);
    }

private:
    QSettings settings_;
    bool trusted_ = false;
    bool accessError_ = false;
};

// In the file every value is text, save lists and what QSettings' own
// cache hands back from a write in this same run.
std::optional<QString> asText(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<bool> asBool(const QVariant& value) {
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    const std::optional<QString> text = asText(value);
    if (!text)
        return std::nullopt;
    if (text->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// A list of one path is written as plain text, and may come back as such.
QStringList asPathList(const QVariant& value) {
    QStringList paths;
    if (value.metaType().id() == QMetaType::QStringList)
        paths = value.toStringList();
    else if (const std::optional<QString> one = asText(value))
        paths = QStringList{*one};
    paths.removeAll(QString());
    paths.removeDuplicates();
    return paths.mid(0, kMaxRecentFiles);
}

QString textOf(const File& file, const QString& key) {
    return asText(file.value(key)).value_or(QString());
}

void writeRecentFiles(const QStringList& paths) {
    File().setValue(kRecentFilesKey, paths.mid(0, kMaxRecentFiles));
}

} // namespace

QString port() {
    return textOf(File(), kPortKey);
}

void setPort(const QString& port) {
    File().setValue(kPortKey, port);
}

bool verifyAfterProgramming() {
    return asBool(File().value(kVerifyKey)).value_or(false);
}

void setVerifyAfterProgramming(bool verify) {
    File().setValue(kVerifyKey, verify);
}

bool verifyBeforeProtect() {
    return asBool(File().value(kVerifyBeforeProtectKey)).value_or(false);
}

void setVerifyBeforeProtect(bool verify) {
    File().setValue(kVerifyBeforeProtectKey, verify);
}

int settleMs() {
    const std::optional<QString> text = asText(File().value(kSettleKey));
    bool number = false;
    const int ms = text ? text->toInt(&number) : 0;
    return number && ms >= 0 && ms <= kMaxSettleMs ? ms : 0;
}

void setSettleMs(int ms) {
    File().setValue(kSettleKey, QString::number(ms));
}

QString extensions() {
    const QString choice = textOf(File(), kExtensionsKey);
    return choice == QLatin1String("on") || choice == QLatin1String("off") ? choice
                                                                           : QStringLiteral("auto");
}

void setExtensions(const QString& choice) {
    File().setValue(kExtensionsKey, choice);
}

QString lastDirectory() {
    return textOf(File(), kLastDirectoryKey);
}

void setLastDirectory(const QString& folder) {
    File().setValue(kLastDirectoryKey, folder);
}

QString chipLog() {
    return textOf(File(), kChipLogKey);
}

void setChipLog(const QString& path) {
    File().setValue(kChipLogKey, path);
}

QStringList recentFiles() {
    return asPathList(File().value(kRecentFilesKey));
}

QStringList addRecentFile(const QString& path) {
    QStringList paths = recentFiles();
    paths.removeAll(path);
    paths.prepend(path);
    paths = paths.mid(0, kMaxRecentFiles);
    writeRecentFiles(paths);
    return paths;
}

QStringList removeRecentFile(const QString& path) {
    QStringList paths = recentFiles();
    paths.removeAll(path);
    writeRecentFiles(paths);
    return paths;
}

int startSettleMs(std::optional<int> commandLineMs) {
    return commandLineMs.value_or(settleMs());
}

std::optional<QString> readProblem() {
    return File().problem();
}

QString startPort(const QString& commandLinePort) {
    if (!commandLinePort.isEmpty())
        return commandLinePort;
    const QString chosen = port();
    return chosen.isEmpty() ? QString::fromLatin1(kDefaultPort) : chosen;
}

} // namespace valdrix::settings

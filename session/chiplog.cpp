#include "session/chiplog.h"

#include "common/error.h"
#include "image/chipimage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace valdrix::session {

namespace {

QString hex4(std::uint32_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

[[noreturn]] void logError(const QString& path, const QString& why) {
    throw FileError(
        QCoreApplication::translate("valdrix::session", "Journal %1 : %2").arg(path, why));
}

} // namespace

QByteArray recordLine(const ChipRecord& record) {
    QJsonObject line;
    // With its offset from UTC, whatever the machine's time zone.
    line.insert(
        QStringLiteral("time"),
        record.time.toOffsetFromUtc(record.time.offsetFromUtc()).toString(Qt::ISODateWithMs));
    line.insert(QStringLiteral("port"), record.port);
    line.insert(QStringLiteral("file"), record.fileName);
    line.insert(QStringLiteral("sha256"), QString::fromLatin1(record.sha256));
    line.insert(QStringLiteral("config"),
                QJsonObject{{QStringLiteral("CONFIG1"), hex4(record.config1)},
                            {QStringLiteral("CONFIG2"), hex4(record.config2)}});
    if (record.deviceId) {
        const chip::DeviceId id = chip::identify(*record.deviceId);
        line.insert(QStringLiteral("device_id"), hex4(id.device));
        line.insert(QStringLiteral("revision"), int(id.revision));
    } else {
        line.insert(QStringLiteral("device_id"), QJsonValue::Null);
        line.insert(QStringLiteral("revision"), QJsonValue::Null);
    }
    line.insert(QStringLiteral("serial"),
                record.serial ? QJsonValue(*record.serial) : QJsonValue(QJsonValue::Null));
    line.insert(QStringLiteral("outcome"), record.outcome);
    line.insert(QStringLiteral("exit_code"), record.exitCode);
    line.insert(QStringLiteral("duration_ms"), record.durationMs);
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray fileSha256(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw FileError(QCoreApplication::translate("valdrix::session", "%1 : %2")
                            .arg(path, file.errorString()));
    return hash.result().toHex();
}

ChipLog::ChipLog(const QString& path) : file_(path) {
    // Append: every write goes to the end, whoever else writes the file.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        logError(path, file_.errorString());
}

void ChipLog::append(const ChipRecord& record) {
    const QByteArray line = recordLine(record);
    if (file_.write(line) != line.size())
        logError(file_.fileName(), file_.errorString());
}

} // namespace valdrix::session

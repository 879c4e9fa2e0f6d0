// The record of a production run: one valid JSON line per chip, appended,
// with the HEX file's SHA-256; a log that cannot be opened is refused.

#include "common/error.h"
#include "session/chiplog.h"
#include "tests/support/testfiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

using session::ChipLog;
using session::ChipRecord;

TEST(ChipLog, OneJsonLineAChipAppended) {
    QTemporaryDir folder;
    const QString hex = writeFileIn(folder, QStringLiteral("a.hex"), "abc");
    const QString path = writeFileIn(folder, QStringLiteral("chips.jsonl"), "{\"earlier\":1}\n");
    ChipRecord record;
    record.time =
        QDateTime::fromString(QStringLiteral("2026-12-21T18:02:11.204Z"), Qt::ISODateWithMs);
    record.port = QStringLiteral("/dev/ttyUSB0");
    record.fileName = QStringLiteral("a.hex");
    record.sha256 = session::fileSha256(hex);
    record.config1 = 0x3F72;
    record.config2 = 0x3FFC;
    record.deviceId = 0x0764;
    record.serial = 1005;
    record.outcome = QStringLiteral("Programmation et vérification réussies");
    record.durationMs = 6120;
    {
        ChipLog log(path);
        log.append(record);
        record.deviceId.reset();
        record.serial.reset();
        record.exitCode = 1;
        log.append(record);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4); // the earlier line kept, two, and the last newline
    EXPECT_EQ(lines[0], "{\"earlier\":1}");
    EXPECT_TRUE(lines[3].isEmpty());
    QJsonParseError error;
    const QJsonObject first = QJsonDocument::fromJson(lines[1], &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[1].toStdString();
    // sha256sum of "abc"
    EXPECT_EQ(first["sha256"].toString(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(first["time"].toString(), "2026-12-21T18:02:11.204Z");
    EXPECT_EQ(first["port"].toString(), "/dev/ttyUSB0");
    EXPECT_EQ(first["file"].toString(), "a.hex");
    EXPECT_EQ(first["config"].toObject()["CONFIG1"].toString(), "3F72");
    EXPECT_EQ(first["config"].toObject()["CONFIG2"].toString(), "3FFC");
    EXPECT_EQ(first["device_id"].toString(), "0760");
    EXPECT_EQ(first["revision"].toInt(), 4);
    EXPECT_EQ(first["serial"].toInteger(), 1005);
    EXPECT_EQ(first["outcome"].toString(), "Programmation et vérification réussies");
    EXPECT_EQ(first["exit_code"].toInt(), 0);
    EXPECT_EQ(first["duration_ms"].toInteger(), 6120);
    const QJsonObject second = QJsonDocument::fromJson(lines[2], &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[2].toStdString();
    EXPECT_TRUE(second["device_id"].isNull());
    EXPECT_TRUE(second["revision"].isNull());
    EXPECT_TRUE(second["serial"].isNull());
    EXPECT_EQ(second["exit_code"].toInt(), 1);
}

TEST(ChipLog, ALogThatCannotBeOpenedIsRefused) {
    QTemporaryDir folder;
    EXPECT_THROW(ChipLog(folder.filePath(QStringLiteral("none/chips.jsonl"))), FileError);
    EXPECT_THROW(ChipLog(folder.path()), FileError); // a folder
}

} // namespace
} // namespace valdrix::test

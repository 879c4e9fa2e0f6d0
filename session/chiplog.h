#pragma once

// The record of a production run: one line per chip programmed, appended to
// a file in JSON Lines (a JSON object a line), never rewritten:
//
//   {"time":"2026-12-21T18:02:11.204+00:00","port":"/dev/ttyUSB0",
//    "file":"blink.hex","sha256":"9f2c...","config":{"CONFIG1":"3F72",
//    "CONFIG2":"3FFC"},"device_id":"0760","revision":4,"serial":1005,
//    "outcome":"Programmation et vérification réussies","exit_code":0,
//    "duration_ms":6120}
//
// (on one line). "device_id" and "revision" are null when the chip was not
// read back (--no-verify, no answer); "serial" is null without a serial
// number. The file is opened for appending before anything is sent, so a
// log that cannot be written stops the command first; each line goes out in
// one write, so runs on several ports may share one log.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

namespace valdrix::session {

struct ChipRecord {
    QDateTime time;
    QString port;
    QString fileName;  // the HEX file's name, without its folder
    QByteArray sha256; // of the HEX file's bytes, in hexadecimal
    std::uint16_t config1 = 0;
    std::uint16_t config2 = 0;
    std::optional<std::uint16_t> deviceId; // the whole word read at 2006
    std::optional<qint64> serial;
    QString outcome;
    int exitCode = 0;
    qint64 durationMs = 0;
};

// The record's line, its newline included.
QByteArray recordLine(const ChipRecord& record);

// The SHA-256 of the file's bytes in hexadecimal; throws FileError when it
// cannot be read.
QByteArray fileSha256(const QString& path);

class ChipLog {
public:
    // Opens `path` for appending (made when missing); throws FileError.
    explicit ChipLog(const QString& path);
    // Appends the record's line; throws FileError when it cannot.
    void append(const ChipRecord& record);

private:
    QFile file_;
};

} // namespace valdrix::session

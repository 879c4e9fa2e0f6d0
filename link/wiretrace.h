#pragma once

// A record of what crosses the wire, for whoever builds or debugs a
// programmer: one line for every write to the port and one for every
// hand-over of received bytes to the receive buffer, each with the time since
// the port was opened, the direction, the bytes in hexadecimal and as text.
//
//   # /dev/ttyUSB0 ouvert le 2026-03-02 à 14:02:31
//         0.412 > 45  |E|
//       130.870 < 45  |E|
//       131.005 > 57 00 50  |W.P|
//       ...
//      1133.201 ! 1000 ms sans la réponse attendue
//      1133.305 x 57  |W|
//      2410.770 ! ligne perdue
//
// ">" goes to the programmer, "<" comes from it; "x" marks bytes thrown away
// unread (what waited in the line when the port opened, what came before a
// wait or before "R" and "B", what came while the port settled); "!" marks
// a wait that ended without the reply it waited for, after its time or
// because the line went away; "#" the opening of the port (with whether the
// driver put it in low-latency mode) and the end of the settling time after
// it (--settle).

#include "link/lowlatency.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>

namespace valdrix::link {

// Why a trace file could not be opened, from the system's error: "accès
// refusé", "c'est un dossier", "aucun programme ne lit ce tube : …".
QString traceOpenFailureText(int error);

class WireTrace {
public:
    // Creates or empties the file; throws FileError with a French text when
    // it cannot be opened for writing.
    explicit WireTrace(const QString& path);
    // Writes to `fd`, which it closes at the end. A descriptor opened with
    // O_NONBLOCK (a FIFO, a pipe, a terminal) never holds the program up:
    // a line that cannot go out at once is dropped and counted.
    explicit WireTrace(int fd);
    ~WireTrace();
    WireTrace(const WireTrace&) = delete;
    WireTrace& operator=(const WireTrace&) = delete;

    // The port is open: the clock starts again from zero. The line says
    // what the opening did about low latency (link/lowlatency.h):
    //   # /dev/ttyUSB0 ouvert le 2026-03-02 à 14:02:31, faible latence activée
    void portOpened(const QString& devicePath, LowLatency lowLatency = LowLatency::Unavailable);
    void sent(const QByteArray& bytes);
    void received(const QByteArray& bytes);
    // A wait of `ms` ended without what it waited for when its time ran out.
    void replyMissing(std::uint16_t ms);
    // A wait ended because the line went away (unplugged, hung up).
    void lineLost();
    // Received bytes thrown away without being read as an answer; nothing
    // for none.
    void dropped(const QByteArray& bytes);
    // The port settled for `ms` after opening; what came meanwhile is dropped.
    void settled(std::uint16_t ms);
    // A line of its own about the line: "# ..." (the extension agreed, a
    // rate changed, a fall-back).
    void note(const QString& text);

    // One line as it is written, without its time: "> 57 00 50  |W.P|".
    static QByteArray formatBytes(char direction, const QByteArray& bytes);

    // The lines that are not in the trace: dropped because the reader did
    // not take them at once, or lost to a failed write (`error`: the first
    // errno, a full disk for example).
    struct Losses {
        qint64 lines = 0; // every line the trace was given
        qint64 dropped = 0;
        qint64 failed = 0;
        int error = 0;
    };
    const Losses& losses() const { return losses_; }

private:
    void writeLine(const QByteArray& line);
    QByteArray timestamp() const;

    int fd_ = -1;
    QElapsedTimer sincePortOpened_;
    Losses losses_;
    bool lineCut_ = false; // a line went out in part: the next one starts a new line
};

} // namespace valdrix::link

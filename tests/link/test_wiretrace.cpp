// The wire trace of a serial link on a real pseudo-terminal: what each write,
// each hand-over and each unanswered wait leaves in the file.

#include "common/error.h"
#include "link/seriallink.h"
#include "link/wiretrace.h"
#include "tests/support/ptylink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using valdrix::FileError;
using valdrix::link::SerialLink;
using valdrix::link::WireTrace;
using namespace valdrix::test;

namespace {

QStringList traceLines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.takeLast(), QString()); // every line ends with a line feed
    return lines;
}

// The line without its time.
QString untimed(const QString& line) {
    static const QRegularExpression time(QStringLiteral("^ *\\d+\\.\\d{3} "));
    const auto match = time.match(line);
    EXPECT_TRUE(match.hasMatch()) << line.toStdString();
    return line.mid(match.capturedLength());
}

double milliseconds(const QString& line) {
    return line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toDouble();
}

} // namespace

TEST(WireTrace, BytesInHexadecimalAndPrintableText) {
    EXPECT_EQ(WireTrace::formatBytes('>', QByteArray("W\x00\x50", 3)), "> 57 00 50  |W.P|");
    EXPECT_EQ(WireTrace::formatBytes('<', QByteArray("\x1F \x7E\x7F\xFF\n", 6)),
              "< 1F 20 7E 7F FF 0A  |. ~...|");
}

TEST(WireTrace, FileThatCannotBeOpenedIsAFileError) {
    QTemporaryDir folder;
    for (const QString& path : {folder.path(), folder.filePath(QStringLiteral("no/t.txt"))}) {
        try {
            WireTrace trace(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const FileError& error) {
            EXPECT_TRUE(error.text().startsWith(
                QStringLiteral("Impossible d'ouvrir le fichier de trace ") + path + " : "))
                << error.text().toStdString();
        }
    }
}

TEST(WireTrace, WritesHandOversAndMissingRepliesInOrder) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trace.txt"));
    QString device;
    double reopeningMs = 0;
    {
        WireTrace trace(path);
        PtyLink line(&trace);
        PtyPeer& peer = line.peer;
        SerialLink& link = line.link;
        device = line.devicePath();
        link.ensureOpen();

        link.write("E");
        Background answer([&] {
            EXPECT_EQ(peer.receive(1), "E");
            sleepMs(30); // the trace's times are checked against it
            peer.send("E");
        });
        EXPECT_TRUE(link.receiveExactly("E", kReplyWaitMs));
        link.write(QByteArray("W\x01\x02", 3));
        EXPECT_FALSE(link.receiveExactly("W", 50)); // nothing comes
        EXPECT_EQ(peer.receive(3), std::string("W\x01\x02", 3));

        // Opened again, the clock starts again: the "C" is traced within
        // the time from closing to writing it, which is well short of the
        // time since the first opening.
        sleepMs(200);
        QElapsedTimer reopening;
        reopening.start();
        link.close();
        link.ensureOpen();
        link.write("C");
        reopeningMs = double(reopening.nsecsElapsed()) / 1e6;
    }

    const QStringList lines = traceLines(path);
    ASSERT_EQ(lines.size(), 7) << lines.join('\n').toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^# %1 ouvert le \\d{4}-\\d\\d-\\d\\d à "
                                          "\\d\\d:\\d\\d:\\d\\d, faible latence non disponible$")
                               .arg(QRegularExpression::escape(device)))
            .match(lines[0])
            .hasMatch())
        << lines[0].toStdString();
    EXPECT_EQ(untimed(lines[1]), "> 45  |E|");
    EXPECT_EQ(untimed(lines[2]), "< 45  |E|");
    EXPECT_EQ(untimed(lines[3]), "> 57 01 02  |W..|");
    EXPECT_EQ(untimed(lines[4]), "! 50 ms sans la réponse attendue");
    EXPECT_TRUE(lines[5].startsWith("# " + device + " ouvert le "));
    EXPECT_EQ(untimed(lines[6]), "> 43  |C|");

    // Milliseconds since the port was opened: the reply 30 ms or more after
    // the command, the missing one at least 50 ms after it was awaited, and
    // the second opening back at zero.
    EXPECT_GE(milliseconds(lines[2]) - milliseconds(lines[1]), 29.0);
    EXPECT_GE(milliseconds(lines[4]) - milliseconds(lines[3]), 49.0);
    EXPECT_LE(milliseconds(lines[6]), reopeningMs + 1.0); // a margin for rounding
}

// What a board that resets on opening says while it boots is traced, and the
// settling is no reply that failed to come.
TEST(WireTrace, SettlingAfterOpeningIsMarkedAsSuch) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trace.txt"));
    {
        WireTrace trace(path);
        PtyLink line(&trace);
        line.link.setSettleMs(300);
        const auto boot = line.sendAfter(50, "boot"); // while the link settles
        line.link.ensureOpen();
    }
    // Handed over as it came, then thrown away when the time is up.
    const QStringList lines = traceLines(path);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(untimed(lines[1]), "< 62 6F 6F 74  |boot|");
    EXPECT_EQ(untimed(lines[2]), "x 62 6F 6F 74  |boot|");
    EXPECT_EQ(untimed(lines[3]),
              "# 300 ms d'attente après l'ouverture : ce qui est arrivé pendant est ignoré");
    EXPECT_GE(milliseconds(lines[3]), 299.0);
}

// What the program throws away without reading it as an answer is marked
// "x", so that a trace shows every byte of the line and what became of it:
// what waited in the line when it was opened, what was left in the buffer
// when a wait began (the late second "E" here, not the one that answered),
// what the line held before a read-back request, and a byte that was no
// acknowledgement.
TEST(WireTrace, BytesThrownAwayUnreadAreMarkedDropped) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trace.txt"));
    {
        WireTrace trace(path);
        PtyLink line(&trace);
        PtyPeer& peer = line.peer;
        SerialLink& link = line.link;
        peer.send("old");
        const SerialLink::CommandScope command(link);
        link.ensureOpen();

        link.write("E");
        Background answer([&] {
            EXPECT_EQ(peer.receive(1), "E");
            peer.send("E");
        });
        EXPECT_TRUE(link.receiveExactly("E", kReplyWaitMs));
        peer.send("E");
        processEventsUntil([&] { return link.receiveBuffer() == "EE"; });
        EXPECT_FALSE(link.receiveExactly("S", 50));

        peer.send("noise");
        ASSERT_TRUE(line.lineHolds(5)); // in the line, not yet read by the program
        link.discardInput();
        EXPECT_EQ(link.receiveBuffer(), "");

        peer.send("X1");
        EXPECT_EQ(link.receiveLeadingAck('B', kReplyWaitMs), valdrix::link::LeadingAck::Wrong);
    }
    const QStringList lines = traceLines(path);
    QStringList untimedLines;
    for (const QString& line : lines.mid(1))
        untimedLines << untimed(line);
    EXPECT_EQ(untimedLines,
              (QStringList{"x 6F 6C 64  |old|", "> 45  |E|", "< 45  |E|", "< 45  |E|", "x 45  |E|",
                           "! 50 ms sans la réponse attendue", "x 6E 6F 69 73 65  |noise|",
                           "< 58 31  |X1|", "x 58 31  |X1|"}))
        << lines.join('\n').toStdString();
}

// The wire trace of a serial link on a real pseudo-terminal: what each write,
// each hand-over and each unanswered wait leaves in the file.

#include "common/error.h"
#include "link/seriallink.h"
#include "link/wiretrace.h"
#include "tests/support/ptypeer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using valdrix::FileError;
using valdrix::link::SerialLink;
using valdrix::link::WireTrace;
using valdrix::test::Background;
using valdrix::test::PtyPeer;
using valdrix::test::sleepMs;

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
    PtyPeer peer;
    const QString device = QString::fromStdString(peer.slavePath());
    {
        WireTrace trace(path);
        SerialLink link;
        link.setTrace(&trace);
        link.setPortName(device);
        link.ensureOpen();

        link.write("E");
        Background answer([&] {
            EXPECT_EQ(peer.receive(1), "E");
            sleepMs(30);
            peer.send("E");
        });
        EXPECT_TRUE(link.receivestr("E", 1000));
        link.write(QByteArray("W\x01\x02", 3));
        EXPECT_FALSE(link.receivestr("W", 50)); // nothing comes
        EXPECT_EQ(peer.receive(3), std::string("W\x01\x02", 3));

        // Opened again, the clock starts again.
        sleepMs(200);
        link.close();
        link.ensureOpen();
        link.write("C");
    }

    const QStringList lines = traceLines(path);
    ASSERT_EQ(lines.size(), 7) << lines.join('\n').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^# %1 ouvert le \\d{4}-\\d\\d-\\d\\d à "
                                                  "\\d\\d:\\d\\d:\\d\\d$")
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
    EXPECT_LT(milliseconds(lines[6]), milliseconds(lines[4]));
}

// What a board that resets on opening says while it boots is traced, and the
// settling is no reply that failed to come.
TEST(WireTrace, SettlingAfterOpeningIsMarkedAsSuch) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trace.txt"));
    PtyPeer peer;
    {
        WireTrace trace(path);
        SerialLink link;
        link.setTrace(&trace);
        link.setPortName(QString::fromStdString(peer.slavePath()));
        link.setSettleMs(300);
        Background boot([&] {
            sleepMs(50);
            peer.send("boot");
        });
        link.ensureOpen();
    }
    const QStringList lines = traceLines(path);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(untimed(lines[1]), "< 62 6F 6F 74  |boot|");
    EXPECT_EQ(untimed(lines[2]),
              "# 300 ms d'attente après l'ouverture : ce qui est arrivé pendant est ignoré");
    EXPECT_GE(milliseconds(lines[2]), 299.0);
}

// Serial numbers in the image, checked against what gpasm assembles for the
// same RETLW table, words and __IDLOCS; what refuses a plan before anything
// is sent; and the counter file: the truth once made, advanced by verified
// chips only, never giving one number twice even to a run killed at any
// moment.

#include "common/error.h"
#include "image/hexloader.h"
#include "session/serialnumber.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace valdrix::test {
namespace {

using session::SerialCounter;
using session::SerialFormat;
using session::SerialPlan;

image::ChipImage blankImage() {
    image::ChipImage image;
    image.blank();
    return image;
}

// What gpasm makes of `body` (lines after the processor and include).
image::ChipImage assembled(const QTemporaryDir& folder, const QByteArray& body) {
    const QString source =
        writeFileIn(folder, QStringLiteral("serial.asm"),
                    "\tprocessor 16f88\n#include <p16f88.inc>\n" + body + "\tend\n");
    const QString hex = folder.filePath(QStringLiteral("serial.hex"));
    QProcess gpasm;
    gpasm.start(QStringLiteral(VALDRIX_GPASM),
                {QStringLiteral("-q"), QStringLiteral("-o"), hex, source});
    EXPECT_TRUE(gpasm.waitForFinished(60000));
    EXPECT_EQ(gpasm.exitCode(), 0) << gpasm.readAll().toStdString();
    image::ChipImage image = blankImage();
    image::loadHexFile(hex, image);
    return image;
}

struct GpasmCase {
    SerialPlan plan;
    qint64 number;
    const char* source; // the same words as gpasm writes them
};

const GpasmCase kGpasmCases[] = {
    {{SerialFormat::Retlw, 0x0010, 2}, 0x1234, "\torg 0x10\n\tretlw 0x12\n\tretlw 0x34\n"},
    {{SerialFormat::Retlw, 0x0FFD, 3},
     0xA0B0C,
     "\torg 0xFFD\n\tretlw 0x0A\n\tretlw 0x0B\n"
     "\tretlw 0x0C\n"},
    {{SerialFormat::Word, 0x0200, 1}, 0x2ABC, "\torg 0x200\n\tdw 0x2ABC\n"},
    // 14 bits a word: 0x5A5A5A5 is 0x1696 then 0x1A5A... most significant first
    {{SerialFormat::Word, 0x0300, 2}, 0x5A5A5A5, "\torg 0x300\n\tdw 0x1696, 0x25A5\n"},
    {{SerialFormat::Id, 0x0123, 4}, 0xBEEF, "\t__idlocs 0xBEEF\n"},
};

TEST(SerialNumber, LandsAsGpasmAssemblesTheSameWords) {
    if (QStringLiteral(VALDRIX_GPASM).isEmpty())
        GTEST_SKIP() << "gpasm not installed (gputils)";
    QTemporaryDir folder;
    for (const GpasmCase& c : kGpasmCases) {
        SCOPED_TRACE(c.source);
        const image::ChipImage expected = assembled(folder, c.source);
        image::ChipImage image = blankImage();
        session::writeSerial(c.plan, c.number, image);
        for (int row = 0; row < image.prog.layout().rows; ++row)
            for (int j = 0; j < chip::kWordsPerRow; ++j)
                ASSERT_EQ(image.prog.rowWord(row, j), expected.prog.rowWord(row, j))
                    << std::hex << image.prog.rowAddress(row) + j;
        for (int j = 0; j < chip::kIdLocationCount; ++j)
            EXPECT_EQ(image.config.rowWord(0, j), expected.config.rowWord(0, j)) << j;
    }
}

// samples/serial.asm, as the build assembled it, leaves 0F00-0F01 for the
// number and reaches them with a table call: PCLATH 0F, ADDWF PCL at 0EFF.
TEST(SerialNumber, TheSampleReadsTheNumberWhereItIsWritten) {
    if (QStringLiteral(VALDRIX_SERIAL_SAMPLE).isEmpty())
        GTEST_SKIP() << "the sample was not assembled: gpasm not installed (gputils)";
    image::ChipImage sample = blankImage();
    image::loadHexFile(QStringLiteral(VALDRIX_SERIAL_SAMPLE), sample);
    const SerialPlan plan{SerialFormat::Retlw, 0x0F00, 2};
    EXPECT_FALSE(session::serialPlacementProblem(plan, sample));
    EXPECT_EQ(sample.prog.word(0x0EFF), 0x0782); // ADDWF PCL, F
    bool loadsPage = false;
    for (std::uint32_t address = 0; address < 0x0100; ++address)
        loadsPage = loadsPage || sample.prog.word(address) == 0x300F; // MOVLW 0F
    EXPECT_TRUE(loadsPage);
    session::writeSerial(plan, 1000, sample);
    EXPECT_EQ(sample.prog.word(0x0F00), 0x3403); // RETLW 03
    EXPECT_EQ(sample.prog.word(0x0F01), 0x34E8); // RETLW E8
}

TEST(SerialNumber, PlansThatCannotBeWrittenAreRefused) {
    image::ChipImage file = blankImage();
    file.prog.setWord(0x0011, 0x2805); // a word of the file
    file.config.setWord(0x2001, 0x0001);
    struct Case {
        SerialPlan plan;
        qint64 number;
        const char* problem; // a part of the refusal; nullptr: accepted
    };
    const Case cases[] = {
        {{SerialFormat::Retlw, 0x0010, 2}, 1, "recouvre le mot 0011"},
        {{SerialFormat::Word, 0x0011, 1}, 1, "recouvre le mot 0011"},
        {{SerialFormat::Retlw, 0x0012, 2}, 0xFFFF, nullptr},
        {{SerialFormat::Retlw, 0x0012, 2}, 0x10000, "ne tient pas"},
        {{SerialFormat::Word, 0x0012, 1}, 0x3FFF, nullptr},
        {{SerialFormat::Word, 0x0012, 1}, 0x4000, "ne tient pas"},
        {{SerialFormat::Retlw, 0x0FFF, 2}, 1, "sort de la mémoire programme"},
        {{SerialFormat::Id, 0, 4}, 1, "emplacements ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << session::serialFormatName(c.plan.format) << " "
                                        << std::hex << c.plan.address << " " << c.number);
        std::optional<QString> problem = session::serialPlacementProblem(c.plan, file);
        if (!problem)
            problem = session::serialRangeProblem(c.plan, c.number);
        if (!c.problem)
            EXPECT_FALSE(problem) << problem->toStdString();
        else
            EXPECT_TRUE(problem && problem->contains(QString::fromUtf8(c.problem)))
                << (problem ? problem->toStdString() : "accepted");
    }
    EXPECT_EQ(session::largestSerial({SerialFormat::Id, 0, 4}), 0xFFFF);
}

TEST(SerialCounter, StartMakesTheFileWhichIsThenTheTruth) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("blink.hex.serial"));
    SerialCounter first(path, 1000, 5);
    EXPECT_EQ(first.peek(), 1000);
    EXPECT_FALSE(QFile::exists(path)); // a look writes nothing
    const qint64 a = first.claim();
    first.markUsed(a);
    // The same command line again goes on counting: START is not read.
    SerialCounter again(path, 1000, 5);
    const qint64 b = again.claim();
    EXPECT_EQ(a, 1000);
    EXPECT_EQ(b, 1005);
    // A chip that failed keeps its number for the next one.
    again.giveBack(b);
    EXPECT_EQ(again.peek(), 1005);
    const qint64 c = again.claim();
    EXPECT_EQ(c, 1005);
    // Two chips on their way at once get two numbers.
    const qint64 d = again.claim();
    EXPECT_EQ(d, 1010);
    again.setNext(2000);
    EXPECT_EQ(SerialCounter(path, 0, 1).claim(), 2000);
}

TEST(SerialCounter, AFileThatCannotBeWrittenIsRefused) {
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("no/such/folder/c.serial"));
    EXPECT_THROW(SerialCounter(missing, 1, 1).claim(), FileError);
    const QString bad = writeFileIn(folder, QStringLiteral("bad.serial"), "next twelve\n");
    EXPECT_THROW(SerialCounter(bad, 1, 1).peek(), FileError);
}

// A run claims numbers in a loop (each claimed number may reach a chip),
// settling each as used or given back, and is killed at a random moment,
// again and again: a number that reached a chip is never claimed again,
// unless it was given back. Each run is killed after a random count of its
// claims and a random part of one more, so that the kills fall everywhere
// in the cycle however slow the disk is today.
TEST(SerialCounter, SurvivesAKillAtAnyMoment) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kill.serial"));
    std::mt19937 random(31);
    std::set<qint64> onAChip;  // claimed, not given back
    std::set<qint64> returned; // given back, free to claim again
    int claims = 0;
    // One line of the run: "C 12" claimed, "G 12" given back, "E text".
    const auto take = [&](const char* line, int round) {
        const char kind = line[0];
        ASSERT_NE(kind, 'E') << "round " << round << ": " << line;
        const qint64 n = std::atoll(line + 2);
        if (kind == 'C') {
            EXPECT_TRUE(!onAChip.contains(n) || returned.contains(n))
                << n << " given twice (round " << round << ")";
            onAChip.insert(n);
            returned.erase(n);
            ++claims;
        } else {
            returned.insert(n);
        }
    };
    constexpr int kRounds = 120;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SerialCounter counter(path, 1, 1);
            std::FILE* out = ::fdopen(pipeEnds[1], "w");
            std::setvbuf(out, nullptr, _IONBF, 0);
            for (unsigned i = 0;; ++i) {
                qint64 n = 0;
                try {
                    n = counter.claim();
                } catch (const Error& error) { // never back into the test
                    std::fprintf(out, "E %s\n", error.what());
                    ::_exit(1);
                }
                std::fprintf(out, "C %lld\n", static_cast<long long>(n));
                if (i % 3 == 2) {
                    // Said before: a kill in the middle keeps it claimed.
                    std::fprintf(out, "G %lld\n", static_cast<long long>(n));
                    counter.giveBack(n);
                } else {
                    counter.markUsed(n);
                }
            }
        }
        ::close(pipeEnds[1]);
        std::FILE* in = ::fdopen(pipeEnds[0], "r");
        const int before = std::uniform_int_distribution<int>(0, 3)(random);
        char line[512];
        for (int seen = 0; seen < before;) {
            pollfd ready{pipeEnds[0], POLLIN, 0};
            ASSERT_GT(::poll(&ready, 1, 30000), 0) << "the run claims nothing";
            ASSERT_TRUE(std::fgets(line, sizeof line, in));
            take(line, round);
            seen += line[0] == 'C';
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 5000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        while (std::fgets(line, sizeof line, in))
            take(line, round);
        std::fclose(in);
    }
    EXPECT_GT(claims, kRounds); // the kills fell among claims
    std::printf("%d claims in %d killed runs\n", claims, kRounds);
}

} // namespace
} // namespace valdrix::test

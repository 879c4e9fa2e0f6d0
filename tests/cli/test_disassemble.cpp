// valdrix --disassemble against gputils' own disassembler: the real program
// and `gpdasm -p p16f88` on the same HEX files, line by line. gpdasm lists
// the configuration area and the EEPROM too, and every word the file gives,
// erased ones (3FFF) included; Valdrix lists program memory without its
// blank words, as its tables hold no trace of which words a file gave. The
// comparison takes gpdasm's lines of program memory without the blank ones.

#include "chip/instructions.h"
#include "cli/commandline.h"
#include "tests/cli/programrun.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace valdrix::test {
namespace {

struct Finished {
    int exitCode = -1;
    QByteArray output;
    QString errors;
};

Finished runToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(noDisplay());
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(10000)) << program.toStdString() << " did not start";
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

Finished disassembleWithValdrix(const QString& hex) {
    return runToEnd(programPath(), {QStringLiteral("--disassemble"), hex});
}

// gpdasm's lines of program memory ("0005:  1683  bsf     0x03, 0x5"),
// the words of 14 bits 3FFF left out.
QByteArray gpdasmProgramLines(const QString& hex) {
    const Finished gpdasm = runToEnd(QStringLiteral(VALDRIX_GPDASM),
                                     {QStringLiteral("-p"), QStringLiteral("p16f88"), hex});
    EXPECT_EQ(gpdasm.exitCode, 0) << gpdasm.errors.toStdString();
    QByteArray lines;
    for (const QByteArray& line : gpdasm.output.split('\n')) {
        bool addressRead = false;
        bool wordRead = false;
        const uint address = line.left(4).toUInt(&addressRead, 16);
        const uint word = line.mid(7, 4).toUInt(&wordRead, 16);
        if (addressRead && wordRead && address < 0x2000 && (word & 0x3FFF) != 0x3FFF)
            lines += line + '\n';
    }
    return lines;
}

// The mnemonics of a listing, its third column.
std::set<std::string> mnemonicsOf(const QByteArray& listing) {
    std::set<std::string> mnemonics;
    for (const QByteArray& line : listing.split('\n'))
        if (line.size() > 13)
            mnemonics.insert(line.mid(13).split(' ').front().toStdString());
    return mnemonics;
}

QString assembled(const QTemporaryDir& folder, const char* source) {
    QString hex = folder.filePath(QString::fromLatin1(source).chopped(4) + QStringLiteral(".hex"));
    const Finished gpasm = runToEnd(
        QStringLiteral(VALDRIX_GPASM),
        {QStringLiteral("-o"), hex, QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(source)});
    EXPECT_EQ(gpasm.exitCode, 0) << gpasm.errors.toStdString();
    return hex;
}

// An INHX32 text of program words from word address 0, eight a record.
QByteArray hexOfWords(const std::vector<std::uint16_t>& words) {
    QByteArray text;
    for (std::size_t first = 0; first < words.size(); first += 8) {
        const std::size_t count = std::min<std::size_t>(8, words.size() - first);
        const std::size_t byteAddress = first * 2;
        QByteArray record;
        record += char(count * 2);
        record += char(byteAddress >> 8);
        record += char(byteAddress & 0xFF);
        record += char(0);
        for (std::size_t i = first; i < first + count; ++i) {
            record += char(words[i] & 0xFF);
            record += char(words[i] >> 8);
        }
        std::uint8_t sum = 0;
        for (const char byte : record)
            sum = std::uint8_t(sum + std::uint8_t(byte));
        record += char(std::uint8_t(-sum));
        text += ':' + record.toHex().toUpper() + '\n';
    }
    return text + ":00000001FF\n";
}

TEST(Disassembly, SamplesAndEveryInstructionAsGpdasmListsThem) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString instructions = assembled(folder, "instructions.asm");
    QStringList files{instructions, QStringLiteral(VALDRIX_FIXTURES "/blink.hex")};
    for (const char* sample : {"blink", "breathe", "protected"})
        for (const char* format : {".hex", "-inhx8m.hex"})
            files << QStringLiteral(VALDRIX_SAMPLES_DIR "/") + QLatin1String(sample) +
                         QLatin1String(format);
    for (const QString& hex : files) {
        SCOPED_TRACE(hex.toStdString());
        const Finished valdrix = disassembleWithValdrix(hex);
        EXPECT_EQ(valdrix.exitCode, cli::kSuccessExitCode);
        EXPECT_EQ(valdrix.errors, QString());
        const QByteArray expected = gpdasmProgramLines(hex);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(valdrix.output.toStdString(), expected.toStdString());
    }

    // The fixture holds each of the 35 instructions.
    const std::set<std::string> listed = mnemonicsOf(gpdasmProgramLines(instructions));
    for (const chip::Instruction& instruction : chip::kInstructions)
        EXPECT_TRUE(listed.count(instruction.mnemonic))
            << instruction.mnemonic << " is not in instructions.asm";
}

// All 16384 words of 14 bits, in four files of 4096; bits 15 and 14, which
// the chip does not keep, set in three words out of four.
TEST(Disassembly, EveryWordAsGpdasmNamesIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    constexpr int kWords = 4096;
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(quarter);
        std::vector<std::uint16_t> words;
        words.reserve(kWords);
        for (int address = 0; address < kWords; ++address)
            words.push_back(std::uint16_t((quarter * kWords + address) | (address % 4) << 14));
        const QString hex =
            writeFileIn(folder, QStringLiteral("words%1.hex").arg(quarter), hexOfWords(words));
        const Finished valdrix = disassembleWithValdrix(hex);
        EXPECT_EQ(valdrix.exitCode, cli::kSuccessExitCode);
        EXPECT_EQ(valdrix.output.toStdString(), gpdasmProgramLines(hex).toStdString());
    }
}

// A file that --program refuses, --disassemble refuses with the same words
// and the same exit status, and prints nothing.
TEST(Disassembly, FileRefusedAsProgrammingRefusesIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList refused{
        folder.filePath(QStringLiteral("none.hex")),
        writeFileIn(folder, QStringLiteral("checksum.hex"), ":020000000528D0\n:00000001FF\n"),
        writeFileIn(folder, QStringLiteral("text.hex"), "goto 5\n"),
        folder.path(),
    };
    for (const QString& hex : refused) {
        SCOPED_TRACE(hex.toStdString());
        const Finished programming = runToEnd(
            programPath(), {QStringLiteral("--port"), QStringLiteral("/nonexistent/ttyUSB9"),
                            QStringLiteral("--program"), hex});
        const Finished valdrix = disassembleWithValdrix(hex);
        EXPECT_EQ(programming.exitCode, cli::kFileExitCode);
        EXPECT_EQ(valdrix.exitCode, cli::kFileExitCode);
        EXPECT_FALSE(valdrix.errors.isEmpty());
        EXPECT_EQ(valdrix.errors, programming.errors);
        EXPECT_EQ(valdrix.output, QByteArray());
    }
}

} // namespace
} // namespace valdrix::test

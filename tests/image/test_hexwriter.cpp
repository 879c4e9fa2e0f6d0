// The HEX writer: the exact records for this chip, a save that reopens as
// the same tables, srec_cat as an independent reader, and failed saves that
// leave the old file alone.

#include "common/error.h"
#include "image/hexloader.h"
#include "image/hexwriter.h"
#include "imagediff.h"
#include "tests/support/filepermissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace valdrix::image {
namespace {

using test::changedCells;

QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// Every word of every table different from its neighbours, as a read-back
// of a full chip gives it.
void fillEveryWord(ChipImage& tables) {
    std::uint32_t seed = 0x1234;
    for (ImageArea* table : {&tables.prog, &tables.config, &tables.data})
        for (int row = 0; row < table->layout().rows; ++row)
            for (int j = 0; j < chip::kWordsPerRow; ++j) {
                seed = seed * 1103515245u + 12345u;
                table->setRowWord(row, j, std::uint16_t((seed >> 8) & 0x3FFF));
            }
}

TEST(HexWriter, WritesTheRecordsGpasmWritesForThisChip) {
    ChipImage tables;
    tables.blank();
    EXPECT_EQ(hexText(tables), ":020000040000FA\n:00000001FF\n");

    // Row 0: a goto at the reset vector; config row 0: ID locations and
    // CONFIG1; config row 1: CONFIG2 alone; EEPROM row 31: its last byte.
    // A row of blank words is left out, even one a file gave.
    tables.prog.setRowWord(0, 0, 0x2813);
    tables.prog.setRowWord(0, 7, 0x00ff);
    for (int j = 0; j < 8; ++j)
        tables.prog.setRowWord(5, j, 0x3fff);
    tables.prog.setRowWord(511, 7, 0x3456);
    for (int id = 0; id < 4; ++id)
        tables.config.setRowWord(0, id, std::uint16_t(0x0A + id));
    tables.config.setRowWord(0, 7, 0x3F30);
    tables.config.setRowWord(1, 0, 0x3FFC);
    tables.data.setRowWord(31, 7, 0x0056);
    EXPECT_EQ(hexText(tables), ":020000040000FA\n"
                               ":100000001328FF3FFF3FFF3FFF3FFF3FFF3FFF0042\n"
                               ":101FF000FF3FFF3FFF3FFF3FFF3FFF3FFF3F5634A5\n"
                               ":104000000A000B000C000D00FF3FFF3FFF3F303F59\n"
                               ":10401000FC3FFF3FFF3FFF3FFF3FFF3FFF3FFF3FB3\n"
                               ":1043F000FF3FFF3FFF3FFF3FFF3FFF3FFF3F5600B5\n"
                               ":00000001FF\n");
}

TEST(HexWriter, SavedImageOpensAsTheSameTables) {
    QTemporaryDir folder;
    struct Case {
        const char* what;
        std::function<void(ChipImage&)> fill;
    };
    const Case cases[] = {
        {"gpasm INHX32", [](ChipImage& t) { loadHexFile(VALDRIX_FIXTURES "/blink.hex", t); }},
        {"gpasm INHX8M",
         [](ChipImage& t) { loadHexFile(VALDRIX_FIXTURES "/blink_inhx8m.hex", t); }},
        {"every word used", fillEveryWord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChipImage shown;
        shown.blank();
        c.fill(shown);
        const QString path = folder.filePath("saved.hex");
        saveHexFile(path, shown);
        ChipImage reopened;
        reopened.blank();
        loadHexFile(path, reopened);
        EXPECT_EQ(changedCells(reopened), changedCells(shown));
        EXPECT_FALSE(changedCells(reopened).empty());
    }
}

// srec_cat reads the saved file, checks every record and its checksum, and
// gives the bytes at each address; unwritten addresses come as AA.
TEST(HexWriter, SrecCatReadsTheSameBytes) {
    QTemporaryDir folder;
    ChipImage tables;
    tables.blank();
    loadHexFile(VALDRIX_FIXTURES "/blink.hex", tables);
    const QString path = folder.filePath("blink-saved.hex");
    saveHexFile(path, tables);

    constexpr int kEnd = 2 * (chip::kDataArea.base + chip::kDataArea.rows * chip::kWordsPerRow);
    QProcess srecCat;
    srecCat.start(VALDRIX_SREC_CAT, {path, "-Intel", "-fill", "0xAA", "0", QString::number(kEnd),
                                     "-o", "-", "-Binary"});
    ASSERT_TRUE(srecCat.waitForFinished(30000));
    ASSERT_EQ(srecCat.exitCode(), 0) << srecCat.readAllStandardError().toStdString();
    const QByteArray bytes = srecCat.readAllStandardOutput();
    ASSERT_EQ(bytes.size(), kEnd);

    QByteArray expected(kEnd, char(0xAA));
    for (const ImageArea* table : {&tables.prog, &tables.config, &tables.data}) {
        for (int row = 0; row < table->layout().rows; ++row) {
            bool blank = true;
            QByteArray rowBytes;
            for (int j = 0; j < chip::kWordsPerRow; ++j) {
                const std::uint16_t word = table->rowWord(row, j);
                blank = blank && word == 0x3FFF;
                rowBytes += char(word & 0xFF);
                rowBytes += char(word >> 8);
            }
            if (!blank)
                expected.replace(2 * (table->layout().base + 8 * row), 16, rowBytes);
        }
    }
    EXPECT_EQ(bytes.toHex().toStdString(), expected.toHex().toStdString());
    // What gpasm put there is there: the goto at the reset vector, CONFIG1.
    EXPECT_EQ(bytes.mid(0, 2).toHex(), "1328");
    EXPECT_EQ(bytes.mid(2 * 0x2007, 2).toHex(), "303f");
}

class SaveFailure : public ::testing::Test {
protected:
    SaveFailure() {
        tables.blank();
        loadHexFile(VALDRIX_FIXTURES "/blink.hex", tables);
    }

    // The error text of a save that must fail, or a note that it did not.
    std::string failedSave(const QString& path) {
        try {
            saveHexFile(path, tables);
        } catch (const FileError& error) {
            return error.text().toStdString();
        } catch (const ConversionError& error) {
            return "conversion: " + error.text().toStdString();
        }
        return "saved";
    }

    QTemporaryDir folder;
    ChipImage tables;
    const QByteArray old = ":00000001FF\n";
};

TEST_F(SaveFailure, ReportedInFrenchAndTheOldFileIsKept) {
    const QString existing = folder.filePath("old.hex");
    writeAll(existing, old);

    const QString dir = folder.filePath("a-folder");
    ASSERT_TRUE(QDir().mkdir(dir));
    EXPECT_EQ(failedSave(dir),
              "Impossible d'enregistrer " + dir.toStdString() + " : c'est un dossier");
    const QString nowhere = folder.filePath("missing/x.hex");
    EXPECT_EQ(failedSave(nowhere),
              "Impossible d'enregistrer " + nowhere.toStdString() + " : dossier introuvable");
    EXPECT_FALSE(QFile::exists(nowhere));
    // A FIFO (a device node alike) is never replaced by a regular file.
    const QString fifo = folder.filePath("a-fifo.hex");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(failedSave(fifo), "Impossible d'enregistrer " + fifo.toStdString() +
                                    " : ce n'est pas un fichier ordinaire (tube, périphérique "
                                    "ou socket)");
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.hex"});
}

// The write itself fails half way (a file-size limit stands in for a full
// disk): the old file stays whole and no temporary file is left.
TEST_F(SaveFailure, WriteThatFailsHalfWayLeavesTheOldFile) {
    const QString existing = folder.filePath("old.hex");
    writeAll(existing, old);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = failedSave(existing);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(error,
              "Impossible d'enregistrer " + existing.toStdString() + " : fichier trop volumineux");
    EXPECT_EQ(readAll(existing), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.hex"});
}

// As a user meets it, root or not (tests/support/filepermissions.h).
TEST_F(SaveFailure, NoPermission) {
    const QString existing = folder.filePath("old.hex");
    writeAll(existing, old);
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    const std::string error =
        valdrix::test::withoutPermissionOverride([&] { return failedSave(existing); });
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(error,
              "Impossible d'enregistrer " + existing.toStdString() + " : accès au fichier refusé");
    EXPECT_EQ(readAll(existing), old);
}

TEST_F(SaveFailure, ASaveOverAnOlderFileReplacesItWhole) {
    const QString existing = folder.filePath("old.hex");
    writeAll(existing, QByteArray(100000, 'x'));
    EXPECT_EQ(failedSave(existing), "saved");
    EXPECT_EQ(readAll(existing), hexText(tables));
}

} // namespace
} // namespace valdrix::image

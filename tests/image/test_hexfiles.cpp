// Files as they come: missing, special, empty, huge, junk, cut short, or
// changing while they are read. Each ends in a clear outcome, with memory
// bounded whatever the file's size.

#include "hexload.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace valdrix::image {
namespace {

using namespace test;

constexpr char kNotRegular[] = "Ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";
constexpr char kShortened[] = "Le fichier a été raccourci pendant sa lecture";
constexpr qint64 kHundredMegabytes = 100 * 1000 * 1000;

// Peak resident memory of the process, in KiB, since the last reset.
qint64 peakKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

// Makes the peak start again from what is resident now (Linux 4.0 and later).
bool resetPeak() {
    QFile clearRefs("/proc/self/clear_refs");
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(contents), contents.size());
}

// head, then body as many times as it takes to reach `size` bytes, then
// tail; written piece by piece so that the test holds no more than the
// loader may.
void writeRepeated(const QString& path, const QByteArray& head, const QByteArray& body, qint64 size,
                   const QByteArray& tail) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(head);
    const QByteArray piece = body.repeated(std::max<qsizetype>(1, (1 << 20) / body.size()));
    while (file.size() < size) {
        ASSERT_EQ(file.write(piece), piece.size());
    }
    file.write(tail);
}

QByteArray blinkText() {
    return fixtureText("blink.hex");
}

// blink.hex without its end-of-file record.
QByteArray blinkRecords() {
    const QByteArray text = blinkText();
    const QByteArray end = ":00000001FF\n";
    EXPECT_TRUE(text.endsWith(end));
    return text.chopped(end.size());
}

QByteArray junk(qsizetype size, unsigned seed) {
    std::mt19937 bytes(seed);
    QByteArray text(size, '\0');
    for (char& c : text) {
        c = static_cast<char>(bytes() & 0xFF);
    }
    return text;
}

struct FileCase {
    const char* name;
    // Makes the file in the folder given, returns its path.
    std::function<QString(const QDir&)> make;
    Fails fails;
    const char* error; // a regular expression over the whole text
    std::optional<CellMap> cells = {};
    bool endRecord = false;
};

const FileCase kFileCases[] = {
    {"Missing", [](const QDir& dir) { return dir.filePath("absent.hex"); }, Fails::File,
     "Fichier introuvable", CellMap{}},
    {"Folder", [](const QDir& dir) { return dir.path(); }, Fails::File, "Accès au fichier refusé",
     CellMap{}},
    {"CharacterDevice", [](const QDir&) { return QString("/dev/null"); }, Fails::File,
     "Ce n'est pas un fichier ordinaire \\(tube, périphérique ou socket\\)", CellMap{}},
    {"Empty",
     [](const QDir& dir) {
         writeFile(dir.filePath("empty.hex"), {});
         return dir.filePath("empty.hex");
     },
     Fails::Conversion, "Ligne 1 : '\\$' n'est pas une valeur entière correcte", CellMap{}},
    {"HundredMegabytesOfRecords",
     [](const QDir& dir) {
         writeRepeated(dir.filePath("big.hex"), {}, blinkRecords(), kHundredMegabytes,
                       ":00000001FF\n");
         return dir.filePath("big.hex");
     },
     Fails::No, "", blinkCells(), true},
    {"HundredMegabytesOfBlanksInsideALine",
     [](const QDir& dir) {
         writeRepeated(dir.filePath("blanks.hex"), ":02000000", QByteArray(4096, ' '),
                       kHundredMegabytes, "0\n");
         return dir.filePath("blanks.hex");
     },
     Fails::File, "Ligne 1 : caractère non hexadécimal en position 10", CellMap{}},
    {"MillionCharacterLine",
     [](const QDir& dir) {
         writeFile(dir.filePath("long.hex"), ":" + QByteArray(1'000'000, '0') + "\n");
         return dir.filePath("long.hex");
     },
     Fails::File,
     "Ligne 1 : longueur incorrecte pour 0 octet de données \\(11 caractères attendus, plus de "
     "521 lus\\)",
     CellMap{}},
    // A program (this test itself) starts "\x7fELF": its count field is "EL".
    {"Executable", [](const QDir&) { return QCoreApplication::applicationFilePath(); },
     Fails::Conversion, "Ligne 1 : '\\$EL' n'est pas une valeur entière correcte", CellMap{}},
    {"JunkAfterGoodRecords",
     [](const QDir& dir) {
         writeFile(dir.filePath("junk.hex"), blinkRecords() + junk(4 << 20, 88));
         return dir.filePath("junk.hex");
     },
     Fails::Conversion, // the junk's first line has no hexadecimal count
     "Ligne 14 : '\\$[^']*' n'est pas une valeur entière correcte", blinkCells()},
    {"JunkWithoutLineEnds",
     [](const QDir& dir) {
         QByteArray text = ":" + junk(4 << 20, 16);
         text.replace('\n', 'x').replace('\r', 'x').replace('\x1a', 'x');
         writeFile(dir.filePath("junk.hex"), text);
         return dir.filePath("junk.hex");
     },
     Fails::Conversion, "Ligne 1 : '\\$[^']*' n'est pas une valeur entière correcte", CellMap{}},
    {"WrongChecksumOnTheLastLine",
     [](const QDir& dir) {
         writeFile(dir.filePath("sum.hex"), blinkRecords() + ":00000001FE\n");
         return dir.filePath("sum.hex");
     },
     Fails::File, "Ligne 14 : somme de contrôle incorrecte \\(lue FE, calculée FF\\)",
     blinkCells()},
    {"CutAfterARecord",
     [](const QDir& dir) {
         writeFile(dir.filePath("cut.hex"), blinkRecords());
         return dir.filePath("cut.hex");
     },
     Fails::No, "", blinkCells(), false},
    {"CutInsideARecord",
     [](const QDir& dir) {
         const QByteArray text = blinkText();
         writeFile(dir.filePath("cut.hex"), text.left(text.indexOf(":1000200") + 20));
         return dir.filePath("cut.hex");
     },
     Fails::File,
     "Ligne 5 : longueur incorrecte pour 16 octets de données \\(43 caractères attendus, 20 "
     "lus\\)"},
};

class LoadFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(LoadFiles, ClearOutcomeInBoundedMemory) {
    const FileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = c.make(QDir(dir.path()));
    ASSERT_FALSE(HasFatalFailure());

    const bool peakReset = resetPeak();
    const qint64 before = peakKiB();
    const LoadResult result = loadFile(path);
    const qint64 grown = peakKiB() - before;

    EXPECT_EQ(result.fails, c.fails) << result.error;
    EXPECT_TRUE(std::regex_match(result.error, std::regex(c.error))) << result.error;
    if (c.cells) {
        EXPECT_EQ(result.cells, *c.cells);
    }
    EXPECT_EQ(result.endRecord, c.endRecord);
    if (peakReset) {
        // The loader holds a 64 KiB read buffer, one line and the words of
        // the chip, whatever the file's size.
        EXPECT_LT(grown, 16 * 1024) << "KiB more at the peak";
    } else {
        RecordProperty("peak", "not measured: /proc/self/clear_refs unavailable");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadFiles, ::testing::ValuesIn(kFileCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A FIFO would keep open() waiting for a writer. Should the loader wait
// anyway, a writer comes after a few seconds and the test fails instead of
// hanging.
TEST(LoadFile, FifoIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pipe.hex");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::mutex mutex;
    std::condition_variable loaded;
    bool done = false;
    std::thread writer([&] {
        std::unique_lock lock(mutex);
        if (!loaded.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    });
    const LoadResult result = loadFile(path);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    loaded.notify_one();
    writer.join();
    EXPECT_EQ(result.fails, Fails::File);
    EXPECT_EQ(result.error, kNotRegular);
}

// Runs `act` in a thread as soon as the file is opened (inotify), while the
// loader reads it.
class WhenOpened {
public:
    WhenOpened(const QString& path, std::function<void()> act)
        : inotify_(inotify_init1(IN_CLOEXEC)) {
        EXPECT_GE(inotify_, 0);
        EXPECT_GE(inotify_add_watch(inotify_, QFile::encodeName(path).constData(), IN_OPEN), 0);
        thread_ = std::thread([this, act = std::move(act)] {
            pollfd ready{inotify_, POLLIN, 0};
            if (::poll(&ready, 1, 60'000) == 1) {
                act();
            }
        });
    }
    ~WhenOpened() {
        thread_.join();
        ::close(inotify_);
    }
    WhenOpened(const WhenOpened&) = delete;
    WhenOpened& operator=(const WhenOpened&) = delete;

private:
    int inotify_;
    std::thread thread_;
};

// A big file whose last record, just before its end record, sets CONFIG1:
// a load that misses the end misses that word.
QString bigFileWithLastWord(const QDir& dir) {
    QString path = dir.filePath("big.hex");
    writeRepeated(path, {}, blinkRecords(), 8 * 1000 * 1000, ":02400E00723FFF\n:00000001FF\n");
    return path;
}

TEST(LoadFile, FileRemovedWhileReadLoadsWhatItHeldWhenOpened) {
    QTemporaryDir dir;
    const QString path = bigFileWithLastWord(QDir(dir.path()));
    LoadResult result;
    {
        WhenOpened remove(path, [&] { QFile::remove(path); });
        result = loadFile(path);
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.endRecord);
    CellMap expected = blinkCells();
    expected["config(8,0)"] = "3F72";
    EXPECT_EQ(result.cells, expected);
}

// Cut while being read: the load fails, unless the cut came too late to
// matter (a loaded machine), and then the whole file was read. It never
// ends as a success with only part of the file.
TEST(LoadFile, FileShortenedWhileReadFails) {
    QTemporaryDir dir;
    const QString path = bigFileWithLastWord(QDir(dir.path()));
    // A cut on a line end: what remains would be a valid file without its end.
    const qint64 cut = 4 * 1000 * 1000 / blinkRecords().size() * blinkRecords().size();
    LoadResult result;
    {
        WhenOpened shorten(path, [&] { ::truncate(QFile::encodeName(path).constData(), cut); });
        result = loadFile(path);
    }
    ASSERT_EQ(QFileInfo(path).size(), cut);
    if (result.fails == Fails::No) {
        EXPECT_TRUE(result.endRecord);
        EXPECT_EQ(result.cells.at("config(8,0)"), "3F72");
        GTEST_SKIP() << "the file was cut after the loader had read it all";
    }
    EXPECT_EQ(result.fails, Fails::File);
    EXPECT_EQ(result.error, kShortened);
}

} // namespace
} // namespace valdrix::image

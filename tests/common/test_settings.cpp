// The settings kept between runs: the file QSettings writes, read back as a
// new run would, and what a damaged file or a wrong value reads as.

#include "common/settings.h"
#include "tests/support/settingssandbox.h"

#include <QDir>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

// Every setting at once, as the public functions read and write them.
struct Values {
    QString port;
    bool verifyAfterProgramming = false;
    bool verifyBeforeProtect = false;
    QString lastDirectory;
    QStringList recentFiles;
    bool operator==(const Values&) const = default;
};

Values load() {
    return {settings::port(), settings::verifyAfterProgramming(), settings::verifyBeforeProtect(),
            settings::lastDirectory(), settings::recentFiles()};
}

// Writes every key.
void save(const Values& values) {
    settings::setPort(values.port);
    settings::setVerifyAfterProgramming(values.verifyAfterProgramming);
    settings::setVerifyBeforeProtect(values.verifyBeforeProtect);
    settings::setLastDirectory(values.lastDirectory);
    for (auto path = values.recentFiles.crbegin(); path != values.recentFiles.crend(); ++path)
        settings::addRecentFile(*path);
}

// Values that are not the defaults, with paths a list or a text could trip
// on (a comma, spaces, an accent, a quote).
Values someValues() {
    Values values;
    values.port = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9, 3-if00-port0");
    values.verifyAfterProgramming = true;
    values.verifyBeforeProtect = true;
    values.lastDirectory = QStringLiteral("/home/anaïs/pic projets");
    values.recentFiles = QStringList{QStringLiteral("/home/anaïs/pic projets/blink.hex"),
                                     QStringLiteral("/tmp/a,b/\"c\".hex")};
    return values;
}

TEST(Settings, NoFileGivesTheDefaults) {
    SettingsSandbox sandbox;
    EXPECT_EQ(load(), Values());
    EXPECT_FALSE(settings::verifyAfterProgramming());
    EXPECT_FALSE(settings::verifyBeforeProtect());
    EXPECT_EQ(settings::startPort(QString()), "COM1");
}

TEST(Settings, SurviveARestart) {
    SettingsSandbox first;
    save(someValues());
    QByteArray written = first.fileContents();
#ifdef _WIN32 // an INI file of Windows has its lines end in CR LF
    EXPECT_FALSE(written.replace("\r\n", "\n").contains('\r')) << written.toStdString();
#endif
    EXPECT_TRUE(written.startsWith("[General]\n")) << written.toStdString();
    for (const char* key : {"port=", "verifyAfterProgramming=true", "verifyBeforeProtect=true",
                            "lastDirectory=", "recentFiles="})
        EXPECT_TRUE(written.contains(key)) << key;

    // The same file in another folder: read afresh, as the next run reads it.
    SettingsSandbox next;
    next.writeFile(written);
    EXPECT_EQ(load(), someValues());
    EXPECT_EQ(settings::port(), someValues().port);
    EXPECT_EQ(settings::lastDirectory(), someValues().lastDirectory);
    EXPECT_EQ(settings::recentFiles(), someValues().recentFiles);
    EXPECT_TRUE(settings::verifyAfterProgramming());
    EXPECT_TRUE(settings::verifyBeforeProtect());
}

TEST(Settings, OneKeyAtATimeLeavesTheOthers) {
    SettingsSandbox sandbox;
    save(someValues());
    settings::setPort(QStringLiteral("/dev/ttyACM0"));
    settings::setVerifyAfterProgramming(false);
    settings::setVerifyBeforeProtect(false);
    settings::setLastDirectory(QStringLiteral("/srv"));
    Values expected = someValues();
    expected.port = QStringLiteral("/dev/ttyACM0");
    expected.verifyAfterProgramming = false;
    expected.verifyBeforeProtect = false;
    expected.lastDirectory = QStringLiteral("/srv");

    SettingsSandbox next;
    next.writeFile(sandbox.fileContents());
    EXPECT_EQ(load(), expected);
}

TEST(Settings, DamagedFileGivesTheDefaultsAndIsReplacedOnTheNextWrite) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"binary", QByteArray("\x00\x01\x02\xff\xfe port=/dev/x\n", 18)},
        {"unclosed group", "[General\nport=/dev/x\nverifyAfterProgramming=true\n"},
        {"line without a value", "[General]\nport=/dev/y\nrecentFiles\n"},
    };
    for (const auto& [name, contents] : cases) {
        SettingsSandbox sandbox;
        sandbox.writeFile(contents);
        EXPECT_EQ(load(), Values()) << name;
        EXPECT_EQ(settings::startPort(QString()), "COM1") << name;

        // Nothing of the old file comes back with the next value written.
        settings::setPort(QStringLiteral("/dev/ttyUSB1"));
        Values expected;
        expected.port = QStringLiteral("/dev/ttyUSB1");
        SettingsSandbox next;
        next.writeFile(sandbox.fileContents());
        EXPECT_EQ(load(), expected) << name;
    }
}

TEST(Settings, UnreadableFileGivesTheDefaults) {
    SettingsSandbox sandbox;
    // A folder where the file should be: neither readable nor writable.
    ASSERT_TRUE(QDir().mkpath(sandbox.filePath()));
    EXPECT_EQ(load(), Values());
    settings::setPort(QStringLiteral("/dev/ttyUSB0")); // lost, without harm
    settings::addRecentFile(QStringLiteral("/tmp/x.hex"));
    EXPECT_EQ(load(), Values());
}

// A file that is there but cannot be used is told, with its path and why;
// none, or one that was read, is not.
TEST(Settings, AFileThatCouldNotBeReadIsTold) {
    {
        SettingsSandbox none;
        EXPECT_EQ(settings::readProblem(), std::nullopt);
        settings::setPort(QStringLiteral("/dev/ttyUSB0"));
        EXPECT_EQ(settings::readProblem(), std::nullopt);
    }
    const std::pair<const char*, const char*> cases[] = {
        {"folder", "(c'est un dossier)"},
        {"damaged", "(contenu abîmé)"},
    };
    for (const auto& [name, why] : cases) {
        SettingsSandbox sandbox;
        if (QByteArray(name) == "folder")
            ASSERT_TRUE(QDir().mkpath(sandbox.filePath()));
        else
            sandbox.writeFile("[General\nport=/dev/x\n");
        const std::optional<QString> problem = settings::readProblem();
        ASSERT_TRUE(problem) << name;
        EXPECT_EQ(*problem, QStringLiteral("Le fichier de réglages %1 n'a pas pu être lu %2 : les "
                                           "réglages par défaut sont pris, dont le port COM1.")
                                .arg(sandbox.filePath(), QString::fromUtf8(why)));
    }
}

TEST(Settings, ValuesOfTheWrongTypeAreIgnored) {
    SettingsSandbox sandbox;
    sandbox.writeFile("[General]\n"
                      "port=/dev/ttyS1, /dev/ttyS2\n"
                      "verifyAfterProgramming=maybe\n"
                      "lastDirectory=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                      "recentFiles=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
    EXPECT_EQ(load(), Values());

    const std::pair<const char*, bool> verify[] = {
        {"true", true}, {"false", false}, {"TRUE", true}, {"1", false}, {"", false}};
    for (const auto& [text, expected] : verify) {
        SettingsSandbox one;
        one.writeFile(QByteArray("[General]\nverifyAfterProgramming=") + text + "\n");
        EXPECT_EQ(settings::verifyAfterProgramming(), expected) << text;
    }
}

TEST(Settings, RecentFilesNewestFirstOnceEachAtMostFive) {
    SettingsSandbox sandbox;
    for (int file = 1; file <= 7; ++file)
        settings::addRecentFile(QStringLiteral("/p/%1.hex").arg(file));
    EXPECT_EQ(settings::recentFiles(),
              (QStringList{"/p/7.hex", "/p/6.hex", "/p/5.hex", "/p/4.hex", "/p/3.hex"}));

    EXPECT_EQ(settings::addRecentFile("/p/4.hex"),
              (QStringList{"/p/4.hex", "/p/7.hex", "/p/6.hex", "/p/5.hex", "/p/3.hex"}));
    EXPECT_EQ(settings::removeRecentFile("/p/6.hex"),
              (QStringList{"/p/4.hex", "/p/7.hex", "/p/5.hex", "/p/3.hex"}));
    EXPECT_EQ(settings::recentFiles(), load().recentFiles);

    // One path alone, as the file then holds it; a list too long, with
    // repeats and empty entries, as someone may have edited it.
    SettingsSandbox edited;
    edited.writeFile("[General]\nrecentFiles=/only.hex\n");
    EXPECT_EQ(settings::recentFiles(), QStringList{"/only.hex"});
    edited.writeFile("[General]\nrecentFiles=/a.hex, /a.hex, , /b.hex, /c.hex, /d.hex, /e.hex, "
                     "/f.hex\n");
    EXPECT_EQ(settings::recentFiles(),
              (QStringList{"/a.hex", "/b.hex", "/c.hex", "/d.hex", "/e.hex"}));
}

TEST(Settings, StartPortCommandLineThenSavedThenCom1) {
    SettingsSandbox sandbox;
    EXPECT_EQ(settings::startPort(QString()), "COM1");
    EXPECT_EQ(settings::startPort("/dev/pts/4"), "/dev/pts/4");
    settings::setPort("/dev/ttyUSB0");
    EXPECT_EQ(settings::startPort(QString()), "/dev/ttyUSB0");
    EXPECT_EQ(settings::startPort("/dev/pts/4"), "/dev/pts/4");
    EXPECT_EQ(settings::port(), "/dev/ttyUSB0"); // the command line saved nothing
}

// The wait after opening: 0 until chosen, kept across runs, anything out of
// 0..60000 or not a number read as 0; --settle wins over it, 0 included.
TEST(Settings, SettleMsSavedThenOverriddenByTheCommandLine) {
    SettingsSandbox sandbox;
    EXPECT_EQ(settings::settleMs(), 0);
    EXPECT_EQ(settings::startSettleMs(std::nullopt), 0);
    settings::setSettleMs(2000);
    EXPECT_EQ(settings::startSettleMs(std::nullopt), 2000);
    EXPECT_EQ(settings::startSettleMs(0), 0);
    EXPECT_EQ(settings::startSettleMs(500), 500);
    for (const auto& [text, expected] :
         {std::pair{"60000", 60000}, std::pair{"60001", 0}, std::pair{"-1", 0}, std::pair{"2s", 0},
          std::pair{"", 0}}) {
        SettingsSandbox one;
        one.writeFile(QByteArray("[General]\nsettleMs=") + text + "\n");
        EXPECT_EQ(settings::settleMs(), expected) << text;
    }
}

} // namespace
} // namespace valdrix::test

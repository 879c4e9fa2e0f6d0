// The real program against the real valdrix-sim, told what chip it holds
// (--device-id) and which word is faulty (--corrupt): the exit status and
// the lines a user sees when the chip does not answer as it should.

#include "cli/commandline.h"
#include "ops/deviceid.h"
#include "tests/cli/programrun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

QString sample(const char* name) {
    return QStringLiteral(VALDRIX_SAMPLES_DIR "/") + QLatin1String(name);
}

// valdrix-sim started with `arguments`, its commands logged one a line.
class SimProgram {
public:
    explicit SimProgram(const QStringList& arguments, const QString& log) {
        process_.start(QStringLiteral(VALDRIX_SIM_PATH), QStringList(arguments)
                                                             << QStringLiteral("--log") << log);
        EXPECT_TRUE(process_.waitForStarted(10000));
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        const QString first = QString::fromUtf8(process_.readLine()).trimmed();
        const QString prefix = QStringLiteral("valdrix-sim: ");
        EXPECT_TRUE(first.startsWith(prefix)) << first.toStdString();
        device_ = first.mid(prefix.size());
    }
    ~SimProgram() {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

    QString device() const { return device_; }

private:
    QProcess process_;
    QString device_;
};

struct Message {
    int exitCode = -1;
    QStringList lines; // of standard error, progress lines left out
};

class ChipAnswers : public ::testing::Test {
protected:
    Message run(const QStringList& simArguments, QStringList arguments) {
        QFile::remove(logPath());
        const SimProgram sim(simArguments, logPath());
        arguments << QStringLiteral("--port") << sim.device();
        QProcessEnvironment env = noDisplay();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(programPath(), arguments);
        EXPECT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(program.waitForFinished(120000));
        Message result;
        result.exitCode = program.exitCode();
        for (const QString& line :
             QString::fromUtf8(program.readAllStandardError()).split(QLatin1Char('\n'))) {
            if (!line.isEmpty() && !line.endsWith(QLatin1String(" %")))
                result.lines << line;
        }
        return result;
    }

    // The command letters the simulator received, in order.
    QString letters() const {
        QFile log(logPath());
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        QString out;
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty())
                out += QLatin1Char(line[0]);
        return out;
    }

    QString logPath() const { return folder.filePath(QStringLiteral("commands.log")); }

    QTemporaryDir folder;
};

const QString kProgramming = QStringLiteral("ES") + QString(512, QLatin1Char('W')) + "CWWF";

// CP and CPD never clear (CONFIG1 stuck at 3F70): the image is verified
// without protection, programmed with it, and the configuration read back
// after shows that the protection did not take.
TEST_F(ChipAnswers, VerifyBeforeProtectFailsWhenTheProtectionDoesNotTake) {
    const Message stuck = run({"--corrupt", "2007=3F70"},
                              {"--program", sample("protected.hex"), "--verify-before-protect"});
    EXPECT_EQ(stuck.exitCode, cli::kChipExitCode) << stuck.lines.join('\n').toStdString();
    EXPECT_TRUE(stuck.lines.contains("Erreur de vérification à l'adresse 2007 : lu 3F70, attendu "
                                     "1E70"))
        << stuck.lines.join('\n').toStdString();
    EXPECT_TRUE(stuck.lines.contains(
        "La vérification sans protection avait réussi ; relue après la programmation avec "
        "protection, la configuration montre que la protection n'a pas pris."))
        << stuck.lines.join('\n').toStdString();
    EXPECT_FALSE(stuck.lines.join('\n').contains("puis effacé et programmé de nouveau"));
    EXPECT_EQ(letters(), kProgramming + "RCB" + kProgramming + "CB");

    const Message good = run({}, {"--program", sample("protected.hex"), "--verify-before-protect"});
    EXPECT_EQ(good.exitCode, cli::kSuccessExitCode) << good.lines.join('\n').toStdString();
    EXPECT_EQ(letters(), kProgramming + "RCB" + kProgramming + "CB");
}

// A PIC16F628A (device ID 1066) fails every command that read its ID, the
// warning first; a PIC16F87 is taken with its warning after the message.
TEST_F(ChipAnswers, UnknownDeviceIdFailsEveryCommandThatReadIt) {
    const QString blink = QStringLiteral(VALDRIX_FIXTURES "/blink.hex");
    const QString unknown = *ops::deviceWarning(0x1066);
    const QString out = folder.filePath(QStringLiteral("chip.hex"));
    // One word of an erased chip: it verifies against the simulator's.
    const QString blank = folder.filePath(QStringLiteral("blank.hex"));
    QFile file(blank);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":02000000FF3FC0\n:00000001FF\n");
    file.close();
    struct Case {
        const char* what;
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {"program", {"--program", blink}, "Programmation et vérification réussies"},
        {"verify", {"--verify", blank}, "Vérification réussie"},
        {"read", {"--read", out, "--force"}, "Lecture complète"},
        {"blank check", {"--blank-check"}, "Le circuit est vierge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Message wrong = run({"--device-id", "1066"}, c.arguments);
        EXPECT_EQ(wrong.exitCode, cli::kChipExitCode) << wrong.lines.join('\n').toStdString();
        ASSERT_GE(wrong.lines.size(), 2);
        EXPECT_EQ(wrong.lines[0], unknown);
        EXPECT_TRUE(wrong.lines[1].startsWith(c.message)) << wrong.lines[1].toStdString();
    }
    const Message sibling = run({"--device-id", "0723"}, {"--program", blink});
    EXPECT_EQ(sibling.exitCode, cli::kSuccessExitCode) << sibling.lines.join('\n').toStdString();
    EXPECT_EQ(sibling.lines.value(0), "Programmation et vérification réussies");
    EXPECT_EQ(sibling.lines.value(2), *ops::deviceWarning(0x0723));
}

} // namespace
} // namespace valdrix::test

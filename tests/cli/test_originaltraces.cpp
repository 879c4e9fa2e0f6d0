// The original programmer's protocol, byte for byte: every command of the
// real program against valdrix-sim (which never greets), traced, compared
// with the traces recorded from the program before its own firmware's
// extension existed (tests/fixtures/traces). What a programmer that has not
// announced itself is sent, and how long each answer is awaited, must never
// change.
//
// To record them again: VALDRIX_RECORD_TRACES=1 ctest -R OriginalTraces

#include "tests/cli/programrun.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

QString sample(const char* name) {
    return QStringLiteral(VALDRIX_SAMPLES_DIR "/") + QLatin1String(name);
}

QString fixturePath(const char* name) {
    return QStringLiteral(VALDRIX_SOURCE_DIR "/tests/fixtures/traces/") + QLatin1String(name) +
           QStringLiteral(".trace");
}

// valdrix-sim, until the end of the case.
class Sim {
public:
    explicit Sim(const QStringList& arguments) {
        process_.start(QStringLiteral(VALDRIX_SIM_PATH), arguments);
        EXPECT_TRUE(process_.waitForStarted(10000));
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        device_ = QString::fromUtf8(process_.readLine()).trimmed().section(QLatin1Char(' '), 1);
    }
    ~Sim() {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;
    QString device() const { return device_; }

private:
    QProcess process_;
    QString device_;
};

// The trace without what changes from one run to the next: the opening's
// line (the device, the date), the notes and the times; the bytes of consecutive lines
// of one direction together, since how the system hands them over in pieces
// is no part of the protocol. What is left: each direction's bytes in turn,
// and each wait that ended without its reply, with its length.
QString normalized(const QByteArray& trace) {
    QStringList out;
    QChar lastMark;
    for (const QString& raw : QString::fromUtf8(trace).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString rest = line.section(QLatin1Char(' '), 1); // after the time
        const QChar mark = rest.front();
        if (mark == QLatin1Char('#')) // a note on the line, not what crossed it
            continue;
        if (mark == QLatin1Char('!')) {
            out << rest;
            lastMark = mark;
            continue;
        }
        const QString hex = rest.mid(2).section(QStringLiteral("  |"), 0, 0).trimmed();
        if (mark == lastMark && !out.isEmpty())
            out.back() += QLatin1Char(' ') + hex;
        else
            out << QString(mark) + QLatin1Char(' ') + hex;
        lastMark = mark;
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

struct Case {
    const char* name;
    QStringList simArguments;
    QStringList arguments;
};

// The program's normalized trace of `arguments` against valdrix-sim.
QString tracedRun(const QTemporaryDir& folder, const QStringList& simArguments,
                  const QStringList& arguments, QString* errors = nullptr) {
    const Sim sim(simArguments);
    const QString tracePath = folder.filePath(QStringLiteral("trace.txt"));
    QFile::remove(tracePath);
    QProcessEnvironment env = noDisplay();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programPath(), QStringList(arguments)
                                     << "--port" << sim.device() << "--trace" << tracePath);
    EXPECT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(program.waitForFinished(120000));
    if (errors)
        *errors = QString::fromUtf8(program.readAllStandardError());
    QFile trace(tracePath);
    EXPECT_TRUE(trace.open(QIODevice::ReadOnly));
    return normalized(trace.readAll());
}

QString recorded(const char* name) {
    QFile fixture(fixturePath(name));
    EXPECT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixture.fileName().toStdString();
    return QString::fromUtf8(fixture.readAll());
}

// Told to use the extension, the program asks once ("V"), gets no answer
// from the original programmer, and then sends exactly what it always did.
TEST(OriginalTraces, AnUnansweredAgreementLeavesTheOriginalProtocol) {
    QTemporaryDir folder;
    QString errors;
    const QString got =
        tracedRun(folder, {}, {"--program", sample("blink.hex"), "--extensions", "on"}, &errors);
    EXPECT_EQ(got, "> 56\n! 1000 ms sans la réponse attendue\n" + recorded("program"))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains("n'ont pas été écrits")) << errors.toStdString();
}

TEST(OriginalTraces, EveryCommandSendsAndAwaitsWhatItAlwaysDid) {
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("read.hex"));
    const Case cases[] = {
        {"program", {}, {"--program", sample("blink.hex")}},
        {"program-no-verify", {}, {"--program", sample("blink.hex"), "--no-verify"}},
        {"verify", {}, {"--verify", sample("blink.hex")}},
        {"read", {}, {"--read", out, "--force"}},
        {"erase", {}, {"--erase"}},
        {"blank-check", {}, {"--blank-check"}},
        {"protect-two-passes",
         {},
         {"--program", sample("protected.hex"), "--verify-before-protect"}},
        // A refused frame and a finish that never comes: the waits.
        {"program-refused",
         {"--nak-frame", "3", "--refuse", "F"},
         {"--program", sample("blink.hex")}},
    };
    const bool record = qEnvironmentVariableIsSet("VALDRIX_RECORD_TRACES");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString errors;
        const QString got = tracedRun(folder, c.simArguments, c.arguments, &errors);
        if (record) {
            QFile fixture(fixturePath(c.name));
            ASSERT_TRUE(fixture.open(QIODevice::WriteOnly));
            fixture.write(got.toUtf8());
            continue;
        }
        EXPECT_EQ(got, recorded(c.name)) << errors.toStdString();
    }
}

} // namespace
} // namespace valdrix::test

#pragma once

// valdrix-board as a process of the test's own, and its port opened as a bare
// line: bytes out, answers back, at the rate the test sets. For the tests of
// the firmware itself (no front end between).

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace valdrix::test {

// The board on a link in the test's folder. What it prints goes to a file,
// never to a pipe the test would read only at the end: a full pipe would
// stop the board in the middle of a command.
class BoardProcess {
public:
    explicit BoardProcess(const QTemporaryDir& folder) : folder_(folder) {}
    ~BoardProcess() { stop(); }
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    void start(const QString& board, const QString& firmware, QStringList arguments) {
        arguments << QStringLiteral("--firmware") << firmware << QStringLiteral("--link") << port()
                  << QStringLiteral("--dump") << dumpPath();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(logPath());
        process_.start(board, arguments);
        ASSERT_TRUE(process_.waitForStarted(10000));
        QElapsedTimer started;
        started.start();
        while (!log().contains("valdrix-board: /dev/") && started.elapsed() < 30000 &&
               process_.state() == QProcess::Running)
            QThread::msleep(10);
        ASSERT_TRUE(QFileInfo::exists(port())) << log().toStdString();
    }

    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            EXPECT_TRUE(process_.waitForFinished(60000));
        }
    }

    QString port() const { return folder_.filePath(QStringLiteral("programmer")); }
    QString dumpPath() const { return folder_.filePath(QStringLiteral("chip.txt")); }
    QString logPath() const { return folder_.filePath(QStringLiteral("board.log")); }

    // What it has printed so far.
    QByteArray log() const {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A figure of the lines it prints at exit, -1 when missing.
    int figure(const char* pattern) const {
        const auto match = QRegularExpression(QLatin1String(pattern)).match(log());
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

private:
    const QTemporaryDir& folder_;
    QProcess process_;
};

class RawLine {
public:
    explicit RawLine(const QString& port) {
        fd_ = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(fd_, 0) << port.toStdString();
        setRate(B19200);
    }
    ~RawLine() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawLine(const RawLine&) = delete;
    RawLine& operator=(const RawLine&) = delete;

    // B19200, B500000, B1000000.
    void setRate(speed_t rate) {
        termios settings{};
        ::tcgetattr(fd_, &settings);
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, rate);
        ::tcsetattr(fd_, TCSANOW, &settings);
    }

    void send(const QByteArray& bytes) {
        EXPECT_EQ(::write(fd_, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    }

    // Up to `count` bytes, or what came within `limitMs`.
    QByteArray receive(int count, int limitMs = 5000) {
        QByteArray got;
        QElapsedTimer waited;
        waited.start();
        while (got.size() < count && waited.elapsed() < limitMs) {
            pollfd watched{fd_, POLLIN, 0};
            if (::poll(&watched, 1, 10) <= 0)
                continue;
            char buffer[512];
            const auto room = std::min<qsizetype>(qsizetype(sizeof buffer), count - got.size());
            const ssize_t read = ::read(fd_, buffer, std::size_t(room));
            if (read > 0)
                got.append(buffer, read);
        }
        return got;
    }

    QByteArray exchange(const QByteArray& bytes, int answerBytes = 1, int limitMs = 5000) {
        send(bytes);
        return receive(answerBytes, limitMs);
    }

private:
    int fd_ = -1;
};

} // namespace valdrix::test

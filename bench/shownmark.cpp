// Loaded with LD_PRELOAD into a Qt Widgets program by the start-up benchmark,
// so that the program itself is timed unchanged. Once the program's first
// window has been exposed and that exposure handled (the window painted),
// writes the CLOCK_MONOTONIC time in nanoseconds to the file descriptor named
// by VALDRIX_SHOWN_FD and ends the process on the spot. Without that variable
// it does nothing.

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

class ShownMark : public QObject {
public:
    ShownMark(QObject* application, int fd) : QObject(application), fd_(fd) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!marked_ && event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            marked_ = true;
            // Runs once the expose event has been delivered and painted.
            QMetaObject::invokeMethod(this, &ShownMark::markAndQuit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void markAndQuit() const {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        char text[32];
        const int length =
            std::snprintf(text, sizeof text, "%lld\n", now.tv_sec * 1'000'000'000LL + now.tv_nsec);
        [[maybe_unused]] const ssize_t written = ::write(fd_, text, std::size_t(length));
        ::_exit(0);
    }

    int fd_;
    bool marked_ = false;
};

// Runs in every QCoreApplication constructor; only the one that can show
// windows is watched.
void watchFirstExposure() {
    const char* fd = std::getenv("VALDRIX_SHOWN_FD");
    QCoreApplication* application = QCoreApplication::instance();
    if (fd == nullptr || !application->inherits("QGuiApplication"))
        return;
    application->installEventFilter(new ShownMark(application, std::atoi(fd)));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstExposure)

#include "bench/windowdriver.h"

#include "bench/bencherror.h"
#include "common/eventpump.h"

#include <QAbstractEventDispatcher>
#include <QProgressBar>
#include <QTableView>
#include <QThread>
#include <QWindow>

#include <chrono>
#include <fstream>
#include <functional>

namespace valdrix::bench {

namespace {

// The thread's counts of read and write system calls.
std::pair<long, long> systemCalls() {
    std::ifstream io("/proc/thread-self/io");
    std::string name;
    long value = 0;
    std::pair<long, long> calls;
    while (io >> name >> value) {
        if (name == "syscr:")
            calls.first = value;
        else if (name == "syscw:")
            calls.second = value;
    }
    return calls;
}

// Pumps events until `done` or 10 seconds; for setting up, not timed.
bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        pumpEvents();
        QThread::msleep(1);
    }
    return done();
}

// Counts what the window's main thread does while it lives.
class ActivityCounter : public QObject {
public:
    ActivityCounter(app::MainWindow& form, Activity& activity)
        : form_(form), activity_(activity), calls_(activity) {
        form_.programMemoryTable->viewport()->installEventFilter(this);
        form_.progressBar->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                [this] { ++activity_.loopPasses; });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++(watched == form_.progressBar ? activity_.progressPaints : activity_.viewPaints);
        return false;
    }

private:
    app::MainWindow& form_;
    Activity& activity_;
    CallCounter calls_;
};

} // namespace

CallCounter::CallCounter(Activity& activity)
    : activity_(activity), before_(systemCalls()), start_(std::chrono::steady_clock::now()) {}

CallCounter::~CallCounter() {
    activity_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    activity_.toMessageSeconds = activity_.seconds;
    const auto [reads, writes] = systemCalls();
    activity_.reads = reads - before_.first;
    activity_.writes = writes - before_.second;
}

WindowDriver::WindowDriver() {
    previousHook_ = app::setMessageHook([this](app::MessageKind, QString text, const QString&) {
        if (!firstMessageAt_)
            firstMessageAt_ = std::chrono::steady_clock::now();
        lastMessage_ = std::move(text);
    });
    form.show();
    check(pumpUntil([this] { return form.windowHandle() && form.windowHandle()->isExposed(); }),
          "the main window was not shown");
}

WindowDriver::~WindowDriver() {
    app::setMessageHook(std::move(previousHook_));
}

void WindowDriver::connect(const std::string& port) {
    form.serialLink().close();
    form.setPortName(QString::fromStdString(port));
}

Activity WindowDriver::run(void (app::MainWindow::*handler)(), const char* expectedMessage) {
    lastMessage_.clear();
    firstMessageAt_.reset();
    Activity activity;
    const auto start = std::chrono::steady_clock::now();
    {
        const ActivityCounter counter(form, activity);
        (form.*handler)();
    }
    activity.toMessageSeconds =
        firstMessageAt_ ? std::chrono::duration<double>(*firstMessageAt_ - start).count()
                        : activity.seconds;
    // The first line: a second one may tell more (the data EEPROM not
    // written by "Tout").
    check(lastMessage_.section(QLatin1Char('\n'), 0, 0) == QString::fromUtf8(expectedMessage),
          "the command ended with \"" + lastMessage_.toStdString() + "\"");
    return activity;
}

std::vector<std::uint16_t> tableWords(const image::ImageArea& table) {
    std::vector<std::uint16_t> words;
    for (int row = 0; row < table.layout().rows; ++row)
        for (int j = 0; j < chip::kWordsPerRow; ++j)
            words.push_back(table.rowWord(row, j));
    return words;
}

} // namespace valdrix::bench

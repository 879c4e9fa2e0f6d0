#pragma once

// Valdrix's main window as the program sets it up and shows it (offscreen),
// driven through its menu handlers, with the message boxes recorded instead
// of shown; and what the main thread did while a command ran.

#include "app/dialogs/messages.h"
#include "app/window/mainwindow.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace valdrix::bench {

// To show where a command's time goes: the whole command's time, from the
// call to its return (the wire's first-to-last byte is part of it), read()
// and write() system calls of the main thread, passes of the event loop,
// paints of the program-memory view and of the progress bar.
struct Activity {
    double seconds = 0;
    // From the call to the message that ends the command: where the user
    // sees it end, as a real message box waits there for its OK. The whole
    // call where no message came (the minimal client).
    double toMessageSeconds = 0;
    long reads = 0;
    long writes = 0;
    long loopPasses = 0;
    long viewPaints = 0;
    long progressPaints = 0;
};

// Times its lifetime and counts this thread's read() and write() system
// calls meanwhile.
class CallCounter {
public:
    explicit CallCounter(Activity& activity);
    ~CallCounter();
    CallCounter(const CallCounter&) = delete;
    CallCounter& operator=(const CallCounter&) = delete;

private:
    Activity& activity_;
    std::pair<long, long> before_;
    std::chrono::steady_clock::time_point start_;
};

class WindowDriver {
public:
    // Creates and shows the window; throws BenchError when it is not exposed.
    WindowDriver();
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // The next commands go to this port.
    void connect(const std::string& port);

    // Runs a menu handler; throws BenchError unless it ends with this message.
    Activity run(void (app::MainWindow::*handler)(), const char* expectedMessage);

    app::MainWindow form;

private:
    app::MessageHook previousHook_;
    QString lastMessage_;
    // When the first message of the running command came.
    std::optional<std::chrono::steady_clock::time_point> firstMessageAt_;
};

// The words a table shows, eight a row.
std::vector<std::uint16_t> tableWords(const image::ImageArea& table);

} // namespace valdrix::bench

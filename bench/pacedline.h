#pragma once

// The client's half of a 19200-baud line, put between a client and the
// simulator: the simulator paces what it sends, but takes what it receives
// the moment it is written. Here the client opens devicePath() as its serial
// port, and every byte it sends reaches the simulator when it would have
// finished crossing the line (ten bits a byte, back to back while bytes are
// queued), as a UART's transmit queue would send them. What the simulator
// sends comes back as it arrives. No Qt.

#include <chrono>
#include <string>
#include <thread>

namespace valdrix::bench {

class PacedLine {
public:
    // Opens the simulator's device; throws std::system_error.
    explicit PacedLine(const std::string& simulatorDevice);
    ~PacedLine();
    PacedLine(const PacedLine&) = delete;
    PacedLine& operator=(const PacedLine&) = delete;

    // The device for the client to open.
    const std::string& devicePath() const { return path_; }

private:
    void run();

    std::string path_;
    int clientSide_ = -1;    // master of the client's pseudo-terminal
    int simulatorSide_ = -1; // the simulator's device, opened as a client would
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
};

} // namespace valdrix::bench

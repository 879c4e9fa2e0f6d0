#pragma once

// Low latency on USB serial adapters. The common ones (FTDI FT232R and its
// kin, driver ftdi_sio) hold received bytes for up to 16 ms, their latency
// timer, before passing them on. Every "W" frame waits for its one-byte
// acknowledgement, so 514 frames could lose some 8 s in such waits. Asked
// for ASYNC_LOW_LATENCY (TIOCSSERIAL), ftdi_sio sets its timer to 1 ms.
// Devices without serial settings (a pseudo-terminal, CDC-ACM) refuse the
// request; the port then goes on as it is.

#include <QString>

#include <functional>
#include <optional>

namespace valdrix::link {

// What opening the port did about low latency.
enum class LowLatency {
    Set,         // asked for, and the driver took it
    AlreadyOn,   // the port was in low-latency mode already
    Unavailable, // no such setting on this device, or refused by its driver
};

// The driver's serial flags (serial_struct.flags), read and written with
// TIOCGSERIAL / TIOCSSERIAL. A test puts its own in place to see the calls.
struct SerialFlagsAccess {
    // nullopt when the device has no serial settings
    std::function<std::optional<int>(int fd)> read;
    // false when the driver refuses them
    std::function<bool(int fd, int flags)> write;
};

// The system's, through ioctl().
SerialFlagsAccess systemSerialFlags();

// Asks the device on `fd` for low latency. `flagsBefore` receives the flags
// to put back at close, when they were changed.
LowLatency requestLowLatency(int fd, const SerialFlagsAccess& access,
                             std::optional<int>& flagsBefore);

// A few words for the trace: "faible latence activée".
QString lowLatencyText(LowLatency lowLatency);

} // namespace valdrix::link

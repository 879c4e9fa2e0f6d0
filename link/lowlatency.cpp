#include "link/lowlatency.h"

#include <QCoreApplication>

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace valdrix::link {

#ifdef __linux__

SerialFlagsAccess systemSerialFlags() {
    SerialFlagsAccess access;
    access.read = [](int fd) -> std::optional<int> {
        serial_struct serial{};
        if (::ioctl(fd, TIOCGSERIAL, &serial) != 0)
            return std::nullopt;
        return serial.flags;
    };
    // TIOCSSERIAL takes the whole structure: the other fields go back as
    // they were read.
    access.write = [](int fd, int flags) {
        serial_struct serial{};
        if (::ioctl(fd, TIOCGSERIAL, &serial) != 0)
            return false;
        serial.flags = flags;
        return ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
    };
    return access;
}

LowLatency requestLowLatency(int fd, const SerialFlagsAccess& access,
                             std::optional<int>& flagsBefore) {
    flagsBefore.reset();
    const std::optional<int> flags = access.read(fd);
    if (!flags)
        return LowLatency::Unavailable;
    if ((*flags & ASYNC_LOW_LATENCY) != 0)
        return LowLatency::AlreadyOn;
    if (!access.write(fd, *flags | ASYNC_LOW_LATENCY))
        return LowLatency::Unavailable;
    flagsBefore = *flags;
    return LowLatency::Set;
}
#else
// Windows has no such flag: its drivers answer as soon as their own latency
// timer allows.
SerialFlagsAccess systemSerialFlags() {
    return {[](int) { return std::optional<int>(); }, [](int, int) { return false; }};
}

LowLatency requestLowLatency(int, const SerialFlagsAccess&, std::optional<int>& flagsBefore) {
    flagsBefore.reset();
    return LowLatency::Unavailable;
}
#endif

// Not translated: the trace's lines are the same in every language
// (link/wiretrace.cpp).
QString lowLatencyText(LowLatency lowLatency) {
    switch (lowLatency) {
    case LowLatency::Set:
        return QStringLiteral("faible latence activée");
    case LowLatency::AlreadyOn:
        return QStringLiteral("faible latence déjà active");
    case LowLatency::Unavailable:
        break;
    }
    return QStringLiteral("faible latence non disponible");
}

} // namespace valdrix::link

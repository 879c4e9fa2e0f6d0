#pragma once

// The serial ports present on this machine, as the system (udev, through
// Qt Serial Port) knows them, for choosing the programmer's port.

#include <QString>

#include <functional>
#include <vector>

namespace valdrix::link {

struct PortInfo {
    QString path;        // the device node: /dev/ttyUSB0
    QString description; // what the system knows of it ("FT232R USB UART"); may be empty
    QString byId;        // its stable /dev/serial/by-id/... name; empty when it has none

    // The name to open it by: the stable one, which stays the same when
    // adapters are plugged in another order, when there is one.
    QString name() const { return byId.isEmpty() ? path : byId; }
    bool operator==(const PortInfo&) const = default;
};

// Lists the ports present now; tests give a fake one.
using PortEnumerator = std::function<std::vector<PortInfo>()>;

inline constexpr const char* kByIdFolder = "/dev/serial/by-id";

// Every serial port the system reports, sorted by device path (ttyS2
// before ttyS10).
std::vector<PortInfo> systemPorts();

// The link in `byIdFolder` that leads to `device`; empty when none does.
QString stableName(const QString& device,
                   const QString& byIdFolder = QString::fromLatin1(kByIdFolder));

// Whether two port names (COM1, a device path, a symlink to one) open the
// same device.
bool samePort(const QString& first, const QString& second);

} // namespace valdrix::link

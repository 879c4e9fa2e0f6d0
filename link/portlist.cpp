#include "link/portlist.h"

#include "link/seriallink.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#ifndef _WIN32
#include <QSerialPortInfo>
#endif

#include <algorithm>

namespace valdrix::link {

#ifndef _WIN32 // Windows: portlist_win.cpp
namespace {

// What udev says of the device: its model, else its maker.
QString descriptionOf(const QSerialPortInfo& port) {
    const QString description = port.description().trimmed();
    return description.isEmpty() ? port.manufacturer().trimmed() : description;
}

} // namespace

std::vector<PortInfo> systemPorts() {
    std::vector<PortInfo> ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        const QString path = port.systemLocation();
        ports.push_back({path, descriptionOf(port), stableName(path)});
    }
    QCollator byNumber;
    byNumber.setNumericMode(true);
    std::sort(ports.begin(), ports.end(), [&](const PortInfo& a, const PortInfo& b) {
        return byNumber.compare(a.path, b.path) < 0;
    });
    return ports;
}
#endif

QString stableName(const QString& device, const QString& byIdFolder) {
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir folder(byIdFolder);
    // The links are named after the adapter's maker, model and serial number.
    const QFileInfoList links =
        folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links)
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    return {};
}

bool samePort(const QString& first, const QString& second) {
    const QString firstPath = devicePath(first);
    const QString secondPath = devicePath(second);
    if (firstPath == secondPath)
        return true;
    const QString firstTarget = QFileInfo(firstPath).canonicalFilePath();
    return !firstTarget.isEmpty() && firstTarget == QFileInfo(secondPath).canonicalFilePath();
}

} // namespace valdrix::link

// The COM ports of this Windows machine, as its serial drivers register
// them under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM (one value a port: the
// driver's device name, "\Device\VCP0", holding the port's name, "COM3").

#include "link/portlist.h"

#include <QCollator>

#include <algorithm>

#include <windows.h>

namespace valdrix::link {

std::vector<PortInfo> systemPorts() {
    std::vector<PortInfo> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ,
                        &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t device[256];
        DWORD deviceLength = DWORD(std::size(device));
        wchar_t port[64];
        DWORD portBytes = sizeof port - sizeof(wchar_t);
        DWORD type = 0;
        const LONG status = ::RegEnumValueW(key, index, device, &deviceLength, nullptr, &type,
                                            reinterpret_cast<BYTE*>(port), &portBytes);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS || type != REG_SZ)
            continue;
        port[portBytes / sizeof(wchar_t)] = L'\0';
        // The driver's name says what kind of port it is ("\Device\Serial0",
        // "\Device\VCP0" for an FTDI adapter, "\Device\USBSER000").
        QString description = QString::fromWCharArray(device, int(deviceLength));
        description.remove(QStringLiteral("\\Device\\"));
        ports.push_back({QString::fromWCharArray(port).trimmed(), description, QString()});
    }
    ::RegCloseKey(key);
    QCollator byNumber;
    byNumber.setNumericMode(true);
    std::sort(ports.begin(), ports.end(), [&](const PortInfo& a, const PortInfo& b) {
        return byNumber.compare(a.path, b.path) < 0;
    });
    return ports;
}

} // namespace valdrix::link

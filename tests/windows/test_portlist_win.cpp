// The COM ports as Windows' serial drivers register them: written into
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM of the private wine prefix the tests run
// in (skipped where that key cannot be written, as on Windows without
// administrator rights), then listed by systemPorts().

#include "link/portlist.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using valdrix::link::PortInfo;

class SerialCommKey {
public:
    SerialCommKey() {
        ok_ = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                                REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key_,
                                nullptr) == ERROR_SUCCESS;
    }
    ~SerialCommKey() {
        for (const std::wstring& name : added_)
            ::RegDeleteValueW(key_, name.c_str());
        if (ok_)
            ::RegCloseKey(key_);
    }
    SerialCommKey(const SerialCommKey&) = delete;
    SerialCommKey& operator=(const SerialCommKey&) = delete;

    bool ok() const { return ok_; }
    void add(const std::wstring& device, const std::wstring& port) {
        ::RegSetValueExW(key_, device.c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(port.c_str()),
                         DWORD((port.size() + 1) * sizeof(wchar_t)));
        added_.push_back(device);
    }

private:
    HKEY key_ = nullptr;
    bool ok_ = false;
    std::vector<std::wstring> added_;
};

TEST(WindowsPortList, TheRegisteredPortsInNumberOrderWithTheirDriver) {
    SerialCommKey key;
    if (!key.ok())
        GTEST_SKIP() << "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM cannot be written here";
    key.add(L"\\Device\\VCP0", L"COM10");
    key.add(L"\\Device\\Serial1", L"COM2");
    std::vector<PortInfo> found;
    for (const PortInfo& port : valdrix::link::systemPorts())
        if (port.path == "COM10" || port.path == "COM2")
            found.push_back(port);
    const std::vector<PortInfo> expected{{"COM2", "Serial1", ""}, {"COM10", "VCP0", ""}};
    EXPECT_EQ(found, expected);
}

} // namespace

// The port list: stable names found in a by-id folder laid out as udev
// lays it out, and which names lead to the same device.

#include "link/portlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

// dev/ttyFAKE0 and dev/ttyFAKE1 stand for two adapters; dev/serial/by-id
// holds relative links to the first, as udev makes them.
class ByIdFolder : public ::testing::Test {
protected:
    ByIdFolder() {
        EXPECT_TRUE(QDir(root.path()).mkpath(QStringLiteral("dev/serial/by-id")));
        for (const char* device : {"dev/ttyFAKE0", "dev/ttyFAKE1"}) {
            QFile file(root.filePath(QLatin1String(device)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_TRUE(QFile::link(QStringLiteral("../../ttyFAKE0"), stableLink));
        EXPECT_TRUE(QFile::link(QStringLiteral("../../gone"), byId.filePath("usb-dead-port0")));
    }

    QTemporaryDir root;
    QDir byId{root.filePath(QStringLiteral("dev/serial/by-id"))};
    QString stableLink = byId.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A9-if00-port0"));
    QString first = root.filePath(QStringLiteral("dev/ttyFAKE0"));
    QString second = root.filePath(QStringLiteral("dev/ttyFAKE1"));
};

TEST_F(ByIdFolder, StableNameIsTheLinkThatLeadsToTheDevice) {
    EXPECT_EQ(link::stableName(first, byId.path()), stableLink);
    EXPECT_EQ(link::stableName(second, byId.path()), QString());
    EXPECT_EQ(link::stableName(root.filePath("dev/absent"), byId.path()), QString());
    EXPECT_EQ(link::stableName(first, root.filePath("no/such/folder")), QString());
}

TEST_F(ByIdFolder, SamePortFollowsLinksAndComNames) {
    const std::tuple<QString, QString, bool> cases[] = {
        {"COM1", "/dev/ttyS0", true},
        {"com3", "/dev/ttyS2", true},
        {"COM1", "/dev/ttyS1", false},
        {stableLink, first, true},
        {first, stableLink, true},
        {stableLink, second, false},
        {"/dev/absent0", "/dev/absent1", false},
        {"/dev/absent0", "/dev/absent0", true},
    };
    for (const auto& [a, b, same] : cases)
        EXPECT_EQ(link::samePort(a, b), same) << a.toStdString() << " / " << b.toStdString();
}

TEST(SystemPorts, EachPortIsADeviceAndItsStableNameLeadsToIt) {
    for (const link::PortInfo& port : link::systemPorts()) {
        EXPECT_TRUE(port.path.startsWith("/dev/")) << port.path.toStdString();
        if (!port.byId.isEmpty()) {
            EXPECT_TRUE(link::samePort(port.byId, port.path)) << port.byId.toStdString();
        }
        EXPECT_EQ(port.name(), port.byId.isEmpty() ? port.path : port.byId);
    }
}

} // namespace
} // namespace valdrix::test

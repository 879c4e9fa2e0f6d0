// Low latency on USB serial adapters, asked for when the port opens and undone
// when it closes. No test machine has such an adapter: the driver's flags are
// reached through a stand-in that records every call, as a driver would see
// them; a pseudo-terminal, which has no such flags, shows the real calls.

#include "link/serialport.h"
#include "tests/support/ptypeer.h"

#include <linux/serial.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using valdrix::link::LowLatency;
using valdrix::link::SerialFlagsAccess;
using valdrix::link::SerialPort;
using valdrix::test::PtyPeer;

namespace {

// A driver with serial flags, or without (flags unset), that may refuse them.
struct FakeDriver {
    std::optional<int> flags;
    bool refusesWrites = false;
    std::vector<std::string> calls{};

    SerialFlagsAccess access() {
        SerialFlagsAccess access;
        access.read = [this](int) {
            calls.push_back("read");
            return flags;
        };
        access.write = [this](int, int newFlags) {
            calls.push_back("write " + std::to_string(newFlags));
            if (refusesWrites || !flags)
                return false;
            flags = newFlags;
            return true;
        };
        return access;
    }
};

constexpr int kOtherFlag = ASYNC_SKIP_TEST; // a flag of the port's own that must stay

} // namespace

TEST(LowLatency, AskedForAtOpeningAndUndoneAtClosing) {
    PtyPeer peer;
    FakeDriver driver{.flags = kOtherFlag};
    SerialPort port;
    port.setSerialFlagsAccess(driver.access());
    port.open(QString::fromStdString(peer.slavePath()));
    EXPECT_EQ(port.lowLatency(), LowLatency::Set);
    EXPECT_EQ(driver.flags, kOtherFlag | ASYNC_LOW_LATENCY);
    port.close();
    EXPECT_EQ(driver.flags, kOtherFlag);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{
                                "read", "write " + std::to_string(kOtherFlag | ASYNC_LOW_LATENCY),
                                "write " + std::to_string(kOtherFlag)}));
}

// Where nothing was changed, nothing is put back: a port already in
// low-latency mode stays so, and a driver that has no flags or refuses them
// leaves the port working as it is.
TEST(LowLatency, NothingPutBackWhereNothingWasChanged) {
    struct Case {
        const char* name;
        FakeDriver driver;
        LowLatency expected;
        std::vector<std::string> calls{};
    };
    const int refused = kOtherFlag | ASYNC_LOW_LATENCY;
    std::vector<Case> cases{
        {"already on", {.flags = kOtherFlag | ASYNC_LOW_LATENCY}, LowLatency::AlreadyOn, {"read"}},
        {"no serial flags", {}, LowLatency::Unavailable, {"read"}},
        {"refused",
         {kOtherFlag, true},
         LowLatency::Unavailable,
         {"read", "write " + std::to_string(refused)}},
    };
    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        PtyPeer peer;
        SerialPort port;
        port.setSerialFlagsAccess(test.driver.access());
        port.open(QString::fromStdString(peer.slavePath()));
        EXPECT_EQ(port.lowLatency(), test.expected);
        port.close();
        EXPECT_EQ(test.driver.calls, test.calls);
    }
}

// The real request on a pseudo-terminal: refused by the system, silently, and
// the port carries bytes as before.
TEST(LowLatency, UnavailableOnAPseudoTerminalWithoutError) {
    PtyPeer peer;
    SerialPort port;
    port.open(QString::fromStdString(peer.slavePath()));
    EXPECT_EQ(port.lowLatency(), LowLatency::Unavailable);
    EXPECT_EQ(port.write("E"), 1);
    EXPECT_EQ(peer.receive(1), "E");
    port.close();
    EXPECT_FALSE(port.isOpen());
}

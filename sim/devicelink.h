#pragma once

// A stable name for a simulated programmer's pseudo-terminal, whose own
// number changes from run to run: valdrix-sim and valdrix-board both offer
// one (--link).

#include <string>

namespace valdrix::sim {

// A symbolic link to the device for as long as the simulator runs. An older
// link left at the same place is replaced; anything else there is an error.
// An empty path makes no link.
class DeviceLink {
public:
    DeviceLink(std::string path, std::string target);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

private:
    // The link is still ours: another run may have replaced it meanwhile.
    bool pointsToTarget() const;

    std::string path_;
    std::string target_;
};

} // namespace valdrix::sim

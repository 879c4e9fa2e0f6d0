#pragma once

// Runs another program and collects what it reports on one file descriptor.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace valdrix::bench {

// CLOCK_MONOTONIC, the clock shared with the children, in nanoseconds.
std::int64_t monotonicNs();

struct ChildReport {
    std::int64_t startedNs = 0; // taken just before the program was started
    std::string text;           // what it wrote to the report descriptor
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts `path` with `arguments` and this process's environment plus
// `environment`, and reads what it writes to its file descriptor `reportFd`
// (1 or 3) until it ends. Its other output goes to /dev/null. Nothing when it
// could not start, failed, or was still running after `timeout` (it is then
// killed).
std::optional<ChildReport> runChild(const std::string& path,
                                    const std::vector<std::string>& arguments,
                                    const Environment& environment, int reportFd,
                                    std::chrono::milliseconds timeout);

} // namespace valdrix::bench

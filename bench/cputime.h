#pragma once

// Processor time this process has used so far, user and system, in seconds.

#include <sys/resource.h>

namespace valdrix::bench {

inline double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace valdrix::bench

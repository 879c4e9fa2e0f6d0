#pragma once

// Processor time used so far, user and system, in seconds: by this process
// (all its threads), or by the calling thread alone.

#include <sys/resource.h>

namespace valdrix::bench {

inline double cpuSecondsOf(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline double cpuSeconds() {
    return cpuSecondsOf(RUSAGE_SELF);
}

inline double threadCpuSeconds() {
    return cpuSecondsOf(RUSAGE_THREAD);
}

} // namespace valdrix::bench

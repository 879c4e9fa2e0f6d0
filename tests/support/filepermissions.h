#pragma once

// File permissions as a user meets them, even when the tests run as root (as
// they do in CI). Root passes every permission check on files because of two
// capabilities, CAP_DAC_OVERRIDE (read and write whatever the mode bits say)
// and CAP_DAC_READ_SEARCH (read and search any folder). A test of a file or a
// folder that may not be read or written takes both away from the process
// that tries it, and from every program that process starts: the kernel then
// checks the mode bits as it does for any user, and under root the test's
// files are that user's own. A user that is not root has neither capability,
// and nothing changes.

#include <cerrno>
#include <cstdint>
#include <linux/capability.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace valdrix::test {

// Drops both capabilities from this process for good. Only system calls: it
// may run between fork() and exec(). False when they could not be dropped.
inline bool dropPermissionOverride() {
    constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, sets) != 0)
        return false;
    for (const int capability : kOverrides) {
        // A program root starts gets every capability of the bounding set
        // back: they leave it too.
        if (::geteuid() == 0 && ::prctl(PR_CAPBSET_READ, capability) == 1 &&
            ::prctl(PR_CAPBSET_DROP, capability) != 0)
            return false;
        const auto bit = std::uint32_t{1} << (capability % 32);
        __user_cap_data_struct& set = sets[capability / 32];
        set.effective &= ~bit;
        set.permitted &= ~bit;
        set.inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, sets) == 0;
}

// Runs `check` in a child process without the override, the test's own
// process keeping it, and gives back the text `check` returns (an assertion
// made in the child would be lost with it).
template <typename Check> std::string withoutPermissionOverride(Check check) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string result = "the permission override could not be dropped";
        if (dropPermissionOverride()) {
            try {
                result = check();
            } catch (...) {
                result = "the check threw";
            }
        }
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(pipe[1], result.data() + done, result.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        result.append(buffer, std::size_t(n));
    }
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "the check did not end";
    return result;
}

} // namespace valdrix::test

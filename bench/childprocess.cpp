#include "bench/childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <map>

extern char** environ;

namespace valdrix::bench {

namespace {

std::vector<std::string> mergedEnvironment(const Environment& overrides) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals != nullptr)
            variables[std::string(*entry, std::size_t(equals - *entry))] = equals + 1;
    }
    for (const auto& [name, value] : overrides)
        variables[name] = value;
    std::vector<std::string> merged;
    merged.reserve(variables.size());
    for (const auto& [name, value] : variables)
        merged.push_back(name + "=" + value);
    return merged;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    out.reserve(texts.size() + 1);
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Everything until the write end closes, or nothing when the time ran out.
std::optional<std::string> readAll(int fd, std::chrono::milliseconds timeout) {
    const std::int64_t deadline = monotonicNs() + std::int64_t(timeout.count()) * 1'000'000;
    std::string text;
    for (;;) {
        const std::int64_t left = (deadline - monotonicNs()) / 1'000'000;
        pollfd watched{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&watched, 1, int(left)) <= 0)
            return std::nullopt;
        char chunk[512];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return text;
        text.append(chunk, std::size_t(n));
    }
}

} // namespace

std::int64_t monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

std::optional<ChildReport> runChild(const std::string& path,
                                    const std::vector<std::string>& arguments,
                                    const Environment& environment, int reportFd,
                                    std::chrono::milliseconds timeout) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], reportFd);

    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = mergedEnvironment(environment);
    ChildReport report;
    pid_t pid = -1;
    report.startedNs = monotonicNs();
    const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, pointers(argv).data(),
                                      pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        return std::nullopt;
    }
    const std::optional<std::string> text = readAll(ends[0], timeout);
    ::close(ends[0]);
    if (!text)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!text || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    report.text = *text;
    return report;
}

} // namespace valdrix::bench

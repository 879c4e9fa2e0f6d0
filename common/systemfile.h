#pragma once

// What opening and writing a file takes on each system the program builds
// for, so that the HEX loader, the output files and the trace open their
// files alike on Linux and on Windows.

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace valdrix::systemfile {

#ifdef _WIN32
// Binary mode: no CR LF translation, no end of file at Ctrl-Z. Windows has
// no controlling terminal and never waits in open() for a FIFO's writer.
inline constexpr int kNoInherit = O_NOINHERIT;
inline constexpr int kNoWait = 0;
inline constexpr int kNoTerminal = 0;
inline constexpr int kBinary = O_BINARY;
#else
inline constexpr int kNoInherit = O_CLOEXEC;
inline constexpr int kNoWait = O_NONBLOCK;
inline constexpr int kNoTerminal = O_NOCTTY;
inline constexpr int kBinary = 0;
#endif

// Writes what the system holds of the file to the disk; 0, else -1 and errno.
inline int syncToDisk(int fd) {
#ifdef _WIN32
    return ::_commit(fd);
#else
    return ::fsync(fd);
#endif
}

// A second descriptor of the same open file, not inherited by the programs
// started; -1 and errno when it cannot be made.
inline int duplicate(int fd) {
#ifdef _WIN32
    return ::_dup(fd); // inherited only by spawn(), which the program never calls
#else
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
#endif
}

} // namespace valdrix::systemfile

#pragma once

// Several programmers in one command (--port given more than once): the real
// program's command-line mode programming the same file into simulated
// programmers on pseudo-terminals, every byte at its 19200-baud line time,
// timed from start to exit, beside the same command on one port.

#include <string>

namespace valdrix::bench {

struct SeveralPortsTimes {
    double one = 0;  // seconds, one --port
    double two = 0;  // two --port in one command
    double four = 0; // four --port in one command
};

// Best of `runs` runs of each; `paced` false for a quick check at full speed.
// Throws BenchError when a run fails or a chip does not hold the file.
SeveralPortsTimes measureSeveralPorts(const std::string& hex, int runs, bool paced);

} // namespace valdrix::bench

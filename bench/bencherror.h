#pragma once

#include <stdexcept>
#include <string>

namespace valdrix::bench {

// A benchmark run that did not do what it times: the figure would mean nothing.
class BenchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline void check(bool condition, const std::string& what) {
    if (!condition)
        throw BenchError(what);
}

} // namespace valdrix::bench

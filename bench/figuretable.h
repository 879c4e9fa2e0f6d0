#pragma once

// The benchmark's table: each figure beside its reference, ratio and target.

#include <optional>
#include <string>
#include <vector>

namespace valdrix::bench {

enum class Target {
    RatioAtMost, // measured / reference <= target
    Below,       // measured < target
};

struct Figure {
    std::string name;
    double measured;
    std::optional<double> reference; // none when the target is absolute
    const char* unit;                // "s", "ms", "%", "MB"
    Target kind;
    double target;
};

bool isMet(const Figure& figure);

void printTable(const std::vector<Figure>& figures);

} // namespace valdrix::bench

#include "bench/figuretable.h"

#include <cstdio>
#include <cstring>

namespace valdrix::bench {

namespace {

std::string withUnit(double value, const char* unit) {
    char text[32];
    std::snprintf(text, sizeof text, std::strcmp(unit, "s") == 0 ? "%.4f %s" : "%.2f %s", value,
                  unit);
    return text;
}

std::string targetText(const Figure& figure) {
    char text[32];
    if (figure.kind == Target::RatioAtMost)
        std::snprintf(text, sizeof text, "<= %.2f x", figure.target);
    else
        std::snprintf(text, sizeof text, "< %s", withUnit(figure.target, figure.unit).c_str());
    return text;
}

constexpr char kRowFormat[] = "%-44s %11s %11s %7s %12s  %s\n";

} // namespace

bool isMet(const Figure& figure) {
    if (figure.kind == Target::Below)
        return figure.measured < figure.target;
    return figure.reference && figure.measured / *figure.reference <= figure.target;
}

void printTable(const std::vector<Figure>& figures) {
    std::printf(kRowFormat, "figure", "measured", "reference", "ratio", "target", "result");
    for (const Figure& figure : figures) {
        char ratio[16] = "-";
        if (figure.reference)
            std::snprintf(ratio, sizeof ratio, "%.3f", figure.measured / *figure.reference);
        const std::string reference =
            figure.reference ? withUnit(*figure.reference, figure.unit) : "-";
        std::printf(kRowFormat, figure.name.c_str(), withUnit(figure.measured, figure.unit).c_str(),
                    reference.c_str(), ratio, targetText(figure).c_str(),
                    isMet(figure) ? "met" : "NOT MET");
    }
}

} // namespace valdrix::bench

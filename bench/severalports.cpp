#include "bench/severalports.h"

#include "bench/bencherror.h"
#include "bench/childprocess.h"
#include "sim/simulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

namespace valdrix::bench {

namespace {

using Clock = std::chrono::steady_clock;

// One run of --program on `count` fresh programmers; its wall time.
double programOn(int count, const std::string& hexPath, bool paced) {
    sim::Behaviour behaviour;
    behaviour.paced = paced;
    std::vector<std::unique_ptr<sim::Simulator>> programmers;
    std::vector<std::string> arguments{"--program", hexPath};
    for (int i = 0; i < count; ++i) {
        programmers.push_back(std::make_unique<sim::Simulator>(behaviour));
        programmers.back()->start();
        arguments.insert(arguments.end(), {"--port", programmers.back()->devicePath()});
    }
    const auto start = Clock::now();
    const auto report =
        runChild(VALDRIX_PROGRAM_PATH, arguments, {}, 1, std::chrono::seconds(paced ? 120 : 60));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    check(report.has_value(), "a several-port run failed");
    const std::vector<std::uint16_t> first = programmers.front()->programMemory();
    for (const auto& programmer : programmers)
        check(programmer->programMemory() == first &&
                  programmer->commands().size() == programmers.front()->commands().size(),
              "the chips of a several-port run differ");
    return seconds;
}

} // namespace

SeveralPortsTimes measureSeveralPorts(const std::string& hex, int runs, bool paced) {
    QTemporaryDir folder;
    const QString hexPath = folder.filePath(QStringLiteral("full.hex"));
    QFile file(hexPath);
    check(file.open(QIODevice::WriteOnly) &&
              file.write(hex.data(), qint64(hex.size())) == qint64(hex.size()),
          "cannot write the HEX file");
    file.close();
    const std::string path = hexPath.toStdString();
    constexpr double kNone = std::numeric_limits<double>::max();
    SeveralPortsTimes best{kNone, kNone, kNone};
    for (int run = 0; run < runs; ++run) {
        best.one = std::min(best.one, programOn(1, path, paced));
        best.two = std::min(best.two, programOn(2, path, paced));
        best.four = std::min(best.four, programOn(4, path, paced));
    }
    return best;
}

} // namespace valdrix::bench

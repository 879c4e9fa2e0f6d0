#include "bench/duel.h"

#include "bench/bencherror.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace valdrix::bench {

namespace {

std::unique_ptr<PacedLine> lineTo(const sim::Simulator& programmer, Line line) {
    if (line == Line::Direct)
        return nullptr;
    return std::make_unique<PacedLine>(programmer.devicePath());
}

std::string portOf(const sim::Simulator& programmer, const std::unique_ptr<PacedLine>& line) {
    return line ? line->devicePath() : programmer.devicePath();
}

// From the first byte on the line to the last, as the simulator saw them.
double wireSeconds(const sim::Simulator& programmer) {
    const sim::Traffic traffic = programmer.traffic();
    check(traffic.first && traffic.last, "nothing crossed the line");
    return std::chrono::duration<double>(*traffic.last - *traffic.first).count();
}

} // namespace

std::unique_ptr<sim::Simulator> programmerWith(const TestImage& image,
                                               const sim::Behaviour& behaviour) {
    auto programmer = std::make_unique<sim::Simulator>(behaviour);
    for (std::size_t i = 0; i < image.chip.program.size(); ++i)
        programmer->setProgramWord(int(i), image.chip.program[i]);
    for (std::size_t i = 0; i < image.chip.config.size(); ++i)
        programmer->setConfigWord(int(i), image.chip.config[i]);
    programmer->start();
    return programmer;
}

Duel::Duel(WindowDriver& window, const TestImage& image, const sim::Behaviour& behaviour, Line line,
           bool verbose)
    : verbose_(verbose), window_(window), image_(image),
      forProgram_(programmerWith(image, behaviour)), forClient_(programmerWith(image, behaviour)),
      programLine_(lineTo(*forProgram_, line)), clientLine_(lineTo(*forClient_, line)),
      client_(portOf(*forClient_, clientLine_)) {
    window_.connect(portOf(*forProgram_, programLine_));
}

DuelTimes Duel::tout(int runs) {
    return alternate(
        runs, [this] { return programTout(); }, [this] { return clientTout(); });
}

DuelTimes Duel::lire(int runs) {
    return alternate(
        runs, [this] { return programLire(); }, [this] { return clientLire(); });
}

template <class P, class C> DuelTimes Duel::alternate(int runs, P&& program, C&& client) {
    DuelTimes best;
    for (int run = 1; run <= runs; ++run) {
        forProgram_->clearRecord();
        forClient_->clearRecord();
        const double programTime = program();
        const double clientTime = client();
        if (verbose_)
            std::fprintf(stderr,
                         "valdrix-bench:   run %d: program %.4f s (whole %.4f s), client %.4f s "
                         "(whole %.4f s)\n",
                         run, programTime, programActivity_.toMessageSeconds, clientTime,
                         clientActivity_.toMessageSeconds);
        best.wire.program = std::min(best.wire.program, programTime);
        best.wire.reference = std::min(best.wire.reference, clientTime);
        best.whole.program = std::min(best.whole.program, programActivity_.toMessageSeconds);
        best.whole.reference = std::min(best.whole.reference, clientActivity_.toMessageSeconds);
        check(forProgram_->received() == forClient_->received(),
              "the program and the minimal client sent different bytes");
    }
    return best;
}

double Duel::programTout() {
    programActivity_ = window_.run(&app::MainWindow::onProgram, "Programmation réussie");
    checkChipHoldsImage(*forProgram_);
    return wireSeconds(*forProgram_);
}

double Duel::clientTout() {
    {
        const CallCounter calls(clientActivity_);
        check(client_.program(image_.chip), "the minimal client's programming failed");
    }
    checkChipHoldsImage(*forClient_);
    return wireSeconds(*forClient_);
}

double Duel::programLire() {
    programActivity_ = window_.run(&app::MainWindow::onRead, "Lecture complète");
    const image::ChipImage& tables = window_.form.chipSession().image();
    check(tableWords(tables.prog) == image_.chip.program &&
              tableWords(tables.config) == image_.chip.config,
          "the tables do not hold what was read");
    return wireSeconds(*forProgram_);
}

double Duel::clientLire() {
    ChipWords read{std::vector<std::uint16_t>(image_.chip.program.size()),
                   std::vector<std::uint16_t>(image_.chip.config.size())};
    {
        const CallCounter calls(clientActivity_);
        check(client_.read(read), "the minimal client's read-back failed");
    }
    check(read.program == image_.chip.program && read.config == image_.chip.config,
          "the minimal client read something else");
    return wireSeconds(*forClient_);
}

void Duel::checkChipHoldsImage(const sim::Simulator& programmer) const {
    check(programmer.programMemory() == image_.chip.program &&
              programmer.configMemory() == image_.chip.config,
          "the chip does not hold the image");
}

} // namespace valdrix::bench

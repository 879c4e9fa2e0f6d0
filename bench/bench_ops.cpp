// Time and processor time of a full programming and a full read-back
// against the programmer simulator, at full speed and at 19200 baud.

#include "image/hexloader.h"
#include "ops/operations.h"
#include "tools/simulator.h"

#include "bench/cputime.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using valdrix::bench::cpuSeconds;

// The operations drive no widgets here.
class NoView : public valdrix::ops::StatusView {
public:
    void setHeadingText(const QString&) override {}
    void setStatusText(const QString&) override {}
    void setStatusVisible(bool) override {}
    void setProgressVisible(bool) override {}
    void setProgressMaximum(int maximum) override { maximum_ = maximum; }
    void setProgressPosition(int position) override { position_ = position; }
    int progressPosition() const override { return position_; }
    int progressMaximum() const override { return maximum_; }

private:
    int position_ = 0;
    int maximum_ = 100;
};

template <class F> void measure(const char* what, F&& run) {
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const bool ok = run();
    const double wall = clock.elapsed() / 1000.0;
    std::printf("%-28s ok=%s wall=%.3f s cpu=%.3f s\n", what, ok ? "yes" : "no", wall,
                cpuSeconds() - cpuBefore);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    valdrix::image::ImageTables tables;
    valdrix::image::loadHexFile(QStringLiteral(VALDRIX_FIXTURES "/blink.hex"), tables);
    NoView view;

    for (const bool paced : {false, true}) {
        valdrix::sim::Behaviour behaviour;
        behaviour.paced = paced;
        valdrix::sim::Simulator sim(behaviour);
        sim.start();
        valdrix::link::SerialLink link;
        link.setPortName(QString::fromStdString(sim.devicePath()));
        valdrix::link::Programmer programmer(link);
        const char* speed = paced ? "19200 baud" : "full speed";
        std::printf("-- programmer answering at %s\n", speed);
        measure("programming (Tout)", [&] {
            using Kind = valdrix::ops::ProgramResult::Kind;
            return valdrix::ops::programChip(programmer, tables, view).kind == Kind::Success;
        });
        measure("read back (Lire)", [&] {
            valdrix::image::ImageTables read;
            return valdrix::ops::readBack(programmer, read, view);
        });
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("maximum resident set: %ld KiB\n", usage.ru_maxrss);
    return 0;
}

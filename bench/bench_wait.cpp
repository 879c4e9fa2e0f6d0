// Processor time spent by an erase that is never acknowledged: a 4-second
// wait on a pseudo-terminal whose far end stays silent.

#include "link/programmer.h"
#include "tests/support/ptypeer.h"

#include "bench/cputime.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using valdrix::bench::cpuSeconds;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    valdrix::test::PtyPeer silentProgrammer;
    valdrix::link::SerialLink link;
    link.setPortName(QString::fromStdString(silentProgrammer.slavePath()));
    valdrix::link::Programmer programmer(link);
    link.ensureOpen();

    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const bool acknowledged = programmer.send('E');
    const double wall = clock.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    std::printf("unanswered erase: acknowledged=%s wall=%.3f s cpu=%.4f s (%.3f %% of one core)\n",
                acknowledged ? "yes" : "no", wall, cpu, 100.0 * cpu / wall);
    return 0;
}

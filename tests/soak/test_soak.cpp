// Soak: a hundred "Tout" + "Lire" cycles in one run of the main window,
// against the simulated programmer. Every cycle must be exact; the figures
// printed (peak memory after the first and the last cycle, each cycle's
// time) show whether anything grows from one cycle to the next.

#include "chip/pic16f88.h"
#include "tests/ops/simfixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace valdrix::test;

namespace {

constexpr int kCycles = 100;

// A figure of /proc/self/status in KiB: VmRSS (now) or VmHWM (peak).
long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toLong();
    return -1;
}

bool builtWithAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

class SoakTest : public ProgrammerTest {
protected:
    // Different words in every cycle, so that no cycle can pass on what the
    // one before left.
    void fillChip(int cycle) {
        for (int a = 0; a < valdrix::chip::kProgramArea.words(); ++a)
            sim.setProgramWord(a, std::uint16_t((a * 0x0123 + cycle * 0x0257 + 0x0A5) & 0x3FFF));
        for (int i = 0; i < valdrix::chip::kConfigArea.words(); ++i)
            if (i != 6) // the device ID stays the simulated 16F88's
                sim.setConfigWord(i, configWord(i, 0x3F00 + i * 0x11 + cycle));
    }
};

TEST_F(SoakTest, HundredToutAndLireCyclesAllExact) {
    open(fixture("blink.hex"));
    ASSERT_TRUE(window.isProgrammable());
    std::vector<double> seconds;
    long peakAfterFirst = 0;
    long residentAfterFirst = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        QElapsedTimer clock;
        clock.start();

        // "Tout" writes what the tables hold: the file in the first cycle,
        // the previous cycle's read-back afterwards.
        const auto written = masked(words(window.tables().prog));
        auto writtenConfig = masked(words(window.tables().config));
        writtenConfig[6] = sim.deviceId(); // the chip's own, not writable
        sim.clearRecord();
        recorder.messages.clear();
        window.onProgram();
        // The file's data EEPROM is told in the first cycle; a read-back has none.
        const QString eeprom = cycle == 0 ? kBlinkEepromNotWritten : QString();
        ASSERT_EQ(recorder.messages, std::vector{information("Programmation réussie" + eeprom)});
        ASSERT_EQ(letters(), expectedProgramming(512, true));
        ASSERT_EQ(sim.programMemory(), written);
        ASSERT_EQ(sim.configMemory(), writtenConfig);

        fillChip(cycle);
        sim.clearRecord();
        recorder.messages.clear();
        window.onRead();
        ASSERT_EQ(recorder.messages, std::vector{information("Lecture complète")});
        ASSERT_EQ(letters(), "RCB");
        ASSERT_EQ(words(window.tables().prog), sim.programMemory());
        ASSERT_EQ(words(window.tables().config), sim.configMemory());

        seconds.push_back(clock.elapsed() / 1000.0);
        if (cycle == 0) {
            peakAfterFirst = statusKiB("VmHWM");
            residentAfterFirst = statusKiB("VmRSS");
        }
    }
    const long peakAfterLast = statusKiB("VmHWM");
    const long residentAfterLast = statusKiB("VmRSS");
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("[ figure ] peak memory: %ld KiB after the first cycle, %ld KiB after the last\n",
                peakAfterFirst, peakAfterLast);
    std::printf("[ figure ] resident memory: %ld KiB after the first cycle, %ld KiB after the "
                "last\n",
                residentAfterFirst, residentAfterLast);
    std::printf("[ figure ] cycle time: first %.3f s, median %.3f s, last %.3f s, slowest %.3f s\n",
                seconds.front(), sorted[sorted.size() / 2], seconds.back(), sorted.back());
    for (std::size_t first = 0; first < seconds.size(); first += 20) {
        std::printf("[ figure ] cycles %zu-%zu (s):", first + 1,
                    std::min(first + 20, seconds.size()));
        for (std::size_t cycle = first; cycle < std::min(first + 20, seconds.size()); ++cycle)
            std::printf(" %.2f", seconds[cycle]);
        std::printf("\n");
    }

    // A leak of even one table a cycle (4096 words) would add some 20 MiB
    // over the run. Under AddressSanitizer freed memory is held back for a
    // while, so the figure means nothing there (its leak check at exit does).
    if (!builtWithAddressSanitizer()) {
        EXPECT_LT(peakAfterLast - peakAfterFirst, 8 * 1024)
            << "peak memory grew from cycle to cycle";
    }
}

} // namespace

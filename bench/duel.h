#pragma once

// "Tout" and "Lire" of the program, through its main window, side by side
// with the minimal client, each against a simulator of its own that behaves
// alike, both timed at the simulator from the first byte on the line to the
// last.

#include "bench/minimalclient.h"
#include "bench/pacedline.h"
#include "bench/testimage.h"
#include "bench/windowdriver.h"
#include "sim/simulator.h"

#include <limits>
#include <memory>

namespace valdrix::bench {

// The best times of the runs, in seconds.
struct SideBySide {
    double program = std::numeric_limits<double>::infinity();
    double reference = std::numeric_limits<double>::infinity();
};

// A command timed two ways, each side's best of the runs: at the wire (the
// simulator's first byte to its last) and as a whole (from the call to the
// message that ends it, for the minimal client to its return), which
// includes what comes before the first byte and after the last: the status,
// the last rows drawn.
struct DuelTimes {
    SideBySide wire;
    SideBySide whole;
};

enum class Line {
    Direct, // each side on its simulator's pseudo-terminal
    Paced,  // behind a paced line of its own
};

// Every run is checked, or throws BenchError: the command succeeds, the chip
// ends up (or the tables end up) holding the image, and the program puts on
// the line exactly the bytes the minimal client does. The window must have
// the image's file open for "Tout".
class Duel {
public:
    Duel(WindowDriver& window, const TestImage& image, const sim::Behaviour& behaviour, Line line,
         bool verbose);

    // The program and the client turn about `runs` times.
    DuelTimes tout(int runs);
    DuelTimes lire(int runs);

    // Of the last run of each side.
    const Activity& programActivity() const { return programActivity_; }
    const Activity& clientActivity() const { return clientActivity_; }

private:
    template <class P, class C> DuelTimes alternate(int runs, P&& program, C&& client);
    double programTout();
    double clientTout();
    double programLire();
    double clientLire();
    void checkChipHoldsImage(const sim::Simulator& programmer) const;

    bool verbose_;
    WindowDriver& window_;
    const TestImage& image_;
    std::unique_ptr<sim::Simulator> forProgram_;
    std::unique_ptr<sim::Simulator> forClient_;
    std::unique_ptr<PacedLine> programLine_;
    std::unique_ptr<PacedLine> clientLine_;
    MinimalClient client_;
    Activity programActivity_;
    Activity clientActivity_;
};

// A simulator holding the image, running.
std::unique_ptr<sim::Simulator> programmerWith(const TestImage& image,
                                               const sim::Behaviour& behaviour);

} // namespace valdrix::bench

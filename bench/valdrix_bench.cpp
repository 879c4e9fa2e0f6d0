// valdrix-bench: every speed and memory figure of Valdrix beside its target,
// in one table. Where the target is a ratio, the yardstick is measured in the
// same run, turn about with the program, since the machine is shared and
// noisy. The program is driven through its real main window (offscreen), its
// menu handlers and the views attached to its tables; the programmer is the
// simulator on a pseudo-terminal. Nothing is asserted: a figure that misses
// its target is printed as such. The exit status is 1 only when a run did not
// do what it times.

#include "app/desktop/startup.h"
#include "bench/bencherror.h"
#include "bench/boardfigure.h"
#include "bench/childprocess.h"
#include "bench/cputime.h"
#include "bench/duel.h"
#include "bench/figuretable.h"
#include "bench/severalports.h"
#include "bench/testimage.h"
#include "bench/windowdriver.h"
#include "common/eventpump.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace valdrix::bench;
using valdrix::app::MainWindow;
using valdrix::sim::Behaviour;
using Clock = std::chrono::steady_clock;

constexpr char kUsage[] =
    R"(Usage: valdrix-bench [--runs N] [--paced-runs N] [--only FIGURES] [--smoke] [--verbose]
Prints every speed and memory figure of Valdrix beside its target (about 80 s).
  --runs N          full-speed runs of "Tout" and "Lire" for each side, the
                    best counts (default 3)
  --paced-runs N    the same at 19200 baud, some 10 s a run (default 3)
  --only FIGURES    some of load,paced,full,erase,startup,memory,ports,board, e.g.
                    "--only full --runs 50" to profile the full-speed runs
  --smoke           each figure once, without the 19200-baud runs and the
                    4-second erase wait: a quick check that the bench works
  --verbose         the times of every run of "Tout" and "Lire"
)";

struct Options {
    int runs = 3;
    int pacedRuns = 3;
    bool smoke = false;
    bool verbose = false;
    std::string only; // ",full,erase," or empty for all

    bool wants(const char* figure) const {
        return only.empty() || only.find("," + std::string(figure) + ",") != std::string::npos;
    }
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void progress(const char* what) {
    std::fprintf(stderr, "valdrix-bench: %s...\n", what);
}

// ---------------------------------------------------------------------------
// The figures measured in the window

// Fichier > Ouvrir with the file chosen, until the events it caused (the
// shown view's update) are handled; the best of `runs`, in milliseconds.
// The file stays open.
double hexLoadMs(WindowDriver& window, const QString& path, const TestImage& image, int runs) {
    window.form.setFileChooser([path](QWidget*, const QString&) { return std::optional(path); });
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        window.form.onOpen();
        valdrix::pumpEvents();
        best = std::min(best, 1000 * secondsSince(start));
        const valdrix::image::ChipImage& tables = window.form.chipSession().image();
        check(window.form.isProgrammable() && tableWords(tables.prog) == image.chip.program &&
                  tableWords(tables.config) == image.chip.config &&
                  tableWords(tables.data) == image.eeprom,
              "the HEX file did not load in full");
    }
    return best;
}

// Programmer > Effacer with a programmer that never answers: processor time
// of the whole process over the wait, in percent of the wait.
double unansweredEraseCpuPercent(WindowDriver& window) {
    Behaviour silent;
    silent.silent = true;
    valdrix::sim::Simulator programmer(silent);
    programmer.start();
    window.connect(programmer.devicePath());
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    window.run(&MainWindow::onErase, "Impossible d'effacer le chip");
    const double wall = secondsSince(start);
    const double cpu = cpuSeconds() - cpuBefore;
    check(wall >= 3.9, "the erase wait ended early");
    window.form.serialLink().close();
    return 100 * cpu / wall;
}

void addDuel(std::vector<Figure>& figures, const char* name, const SideBySide& times,
             double target) {
    figures.push_back({name, times.program, times.reference, "s", Target::RatioAtMost, target});
}

std::string activityNote(const char* who, const Activity& activity) {
    char text[240];
    std::snprintf(text, sizeof text,
                  "%-22s %7.4f s (%7.4f s to its message) %5ld write() %5ld read() %5ld loop "
                  "passes %4ld view paints %4ld progress-bar paints",
                  who, activity.seconds, activity.toMessageSeconds, activity.writes, activity.reads,
                  activity.loopPasses, activity.viewPaints, activity.progressPaints);
    return text;
}

// ---------------------------------------------------------------------------
// The figures measured in processes of their own

// Exec to the window exposed and painted, as shownmark.cpp reports it.
std::optional<double> startUpSeconds(const char* program) {
    const Environment environment{{"QT_QPA_PLATFORM", "offscreen"},
                                  {"LD_PRELOAD", VALDRIX_SHOWN_MARK_PATH},
                                  {"VALDRIX_SHOWN_FD", "3"}};
    const auto report = runChild(program, {}, environment, 3, std::chrono::seconds(20));
    if (!report || report->text.empty())
        return std::nullopt;
    return double(std::stoll(report->text) - report->startedNs) / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The program and the minimal window turn about, after one start of each
// that is not counted (it fills the file cache); the medians.
SideBySide startUp(int runs) {
    std::vector<double> program;
    std::vector<double> reference;
    for (int run = 0; run <= runs; ++run) {
        const auto programTime = startUpSeconds(VALDRIX_PROGRAM_PATH);
        const auto referenceTime = startUpSeconds(VALDRIX_MINIMAL_WINDOW_PATH);
        check(programTime && referenceTime, "a start-up was not seen to show its window");
        if (run > 0) {
            program.push_back(*programTime);
            reference.push_back(*referenceTime);
        }
    }
    return {median(program), median(reference)};
}

constexpr char kPeakMemoryMode[] = "--lire-peak-memory";

// The peak resident memory of a process that runs one full "Lire" in its
// main window (this program again, in peakMemoryMode), in megabytes.
double lirePeakMegabytes() {
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    check(length > 0, "cannot find this program's own file");
    self.resize(std::size_t(length));
    const auto report = runChild(self, {kPeakMemoryMode}, {{"QT_QPA_PLATFORM", "offscreen"}}, 1,
                                 std::chrono::seconds(60));
    check(report && !report->text.empty(), "the memory run failed");
    return std::stod(report->text) / 1024;
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// Prints VmHWM in kilobytes. The peak is reset once the window is shown, so
// that it is the peak of the "Lire" (with the shown window held all along).
int peakMemoryMode(const TestImage& image) {
    WindowDriver window;
    Behaviour streaming;
    streaming.backToBack = true;
    const auto programmer = programmerWith(image, streaming);
    window.connect(programmer->devicePath());
    std::ofstream("/proc/self/clear_refs") << "5";
    window.run(&MainWindow::onRead, "Lecture complète");
    std::printf("%ld\n", statusKilobytes("VmHWM:"));
    return 0;
}

// ---------------------------------------------------------------------------

struct Results {
    std::vector<Figure> figures;
    std::vector<std::string> notes;
    std::vector<std::string> boardNotes; // of the run through the firmware
};

void writeFile(const QString& path, const std::string& contents) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) &&
              file.write(contents.data(), qint64(contents.size())) == qint64(contents.size()),
          "cannot write " + path.toStdString());
}

void measureInWindow(const Options& options, const TestImage& image, Results& results) {
    std::vector<Figure>& figures = results.figures;
    WindowDriver window;
    // The HEX load comes first and leaves the file open, for "Tout".
    progress("HEX load");
    QTemporaryDir folder;
    const QString hexPath = folder.filePath(QStringLiteral("full.hex"));
    writeFile(hexPath, image.hex);
    const double loadMs = hexLoadMs(window, hexPath, image, options.smoke ? 1 : 5);
    if (options.wants("load"))
        figures.push_back({"HEX load, all three areas, views attached", loadMs, std::nullopt, "ms",
                           Target::Below, 20});

    if (options.wants("paced")) {
        std::fprintf(stderr, "valdrix-bench: 19200 baud \"Tout\" and \"Lire\", best of %d...\n",
                     options.pacedRuns);
        Behaviour paced;
        paced.paced = true;
        Duel duel(window, image, paced, Line::Paced, options.verbose);
        addDuel(figures, "Tout, 19200 baud, at the wire", duel.tout(options.pacedRuns).wire, 1.02);
        addDuel(figures, "Lire, 19200 baud, at the wire", duel.lire(options.pacedRuns).wire, 1.02);
    }
    if (options.wants("full")) {
        const int runs = options.smoke ? 1 : options.runs;
        std::fprintf(stderr, "valdrix-bench: full-speed \"Tout\" and \"Lire\", best of %d...\n",
                     runs);
        Behaviour streaming;
        streaming.backToBack = true;
        Duel duel(window, image, streaming, Line::Direct, options.verbose);
        addDuel(figures, "Tout, full speed, at the wire", duel.tout(runs).wire, 1.3);
        results.notes.push_back(activityNote("Tout, program:", duel.programActivity()));
        results.notes.push_back(activityNote("Tout, minimal client:", duel.clientActivity()));
        const DuelTimes lire = duel.lire(runs);
        addDuel(figures, "Lire, full speed (streamed), at the wire", lire.wire, 1.5);
        addDuel(figures, "Lire, full speed, whole command", lire.whole, 1.5);
        results.notes.push_back(activityNote("Lire, program:", duel.programActivity()));
        results.notes.push_back(activityNote("Lire, minimal client:", duel.clientActivity()));
    }
    if (options.wants("erase")) {
        progress("unanswered erase");
        figures.push_back({"CPU during a 4 s unanswered erase wait",
                           unansweredEraseCpuPercent(window), std::nullopt, "%", Target::Below, 2});
    }
}

// "Tout" through the firmware on the simulated board, in simulated time,
// against the line time of its bytes; "Lire" beside it as a note.
void measureBoard(const TestImage& image, Results& results) {
    progress("\"Tout\" through the firmware on the simulated board");
    const auto board = measureThroughFirmware(image.hex);
    if (!board) {
        results.boardNotes.push_back(
            "Tout through the firmware: not measured (valdrix-board or the "
            "firmware not built: simavr or avr-gcc missing)");
        return;
    }
    results.figures.push_back({"Tout through the firmware, simulated", board->tout.simulated,
                               board->tout.lineTime, "s", Target::RatioAtMost, 1.05});
    char note[200];
    if (board->lire) {
        std::snprintf(note, sizeof note,
                      "Lire through the firmware: %.3f s simulated, line time %.3f s (ratio %.3f)",
                      board->lire->simulated, board->lire->lineTime,
                      board->lire->simulated / board->lire->lineTime);
        results.boardNotes.push_back(note);
    }
    std::snprintf(note, sizeof note, "Chip model violations during those runs: %d",
                  board->violations);
    results.boardNotes.push_back(note);
}

// Our own firmware's extension on the board, in simulated time: the
// issue's four targets, each printed beside its figure and the chip's own
// time. A fresh board a run: "--read" then reads an erased chip, which
// takes as long as any other.
void measureExtensionOnBoard(const TestImage& image, Results& results) {
    progress("the firmware's extension on the simulated board");
    const auto extension = measureExtension(image.hex);
    if (!extension) {
        results.boardNotes.push_back("The extension: not measured (valdrix-board or the "
                                     "firmware not built)");
        return;
    }
    results.figures.push_back({"extension: --program blink.hex, programming and verification",
                               extension->blinkProgram.simulated, std::nullopt, "s", Target::Below,
                               0.5});
    results.figures.push_back({"extension: --program of the full image, vs the chip's own time",
                               extension->fullProgram.simulated, extension->fullProgram.chipOwn,
                               "s", Target::RatioAtMost, 1.15});
    results.figures.push_back({"extension: --read of the whole chip with its EEPROM",
                               extension->fullRead.simulated, std::nullopt, "s", Target::Below,
                               0.5});
    char note[240];
    std::snprintf(note, sizeof note,
                  "The chip's own time: blink %.3f s, the full image %.3f s, the read %.3f s; "
                  "model violations %d",
                  extension->blinkProgram.chipOwn, extension->fullProgram.chipOwn,
                  extension->fullRead.chipOwn, extension->violations);
    results.boardNotes.push_back(note);
    results.boardNotes.push_back("Original protocol (extension off): the traces of every command "
                                 "are compared byte for byte by the test OriginalTraces "
                                 "(tests/fixtures/traces)");
}

// "--program" with several --port, each port a run of the program of its
// own, all at once, against one --port: the same time is the target.
void measurePorts(const Options& options, const TestImage& image, Results& results) {
    progress("several ports in one command");
    const bool paced = !options.smoke;
    const SeveralPortsTimes times = measureSeveralPorts(image.hex, 1, paced);
    const char* speed = paced ? ", 19200 baud" : ", full speed";
    results.figures.push_back({std::string("4 ports vs 1 in one command") + speed, times.four,
                               times.one, "s", Target::RatioAtMost, 1.3});
    results.figures.push_back({std::string("2 ports vs 1 in one command") + speed, times.two,
                               times.one, "s", Target::RatioAtMost, 1.3});
}

Results measureAll(const Options& options, const TestImage& image) {
    Results results;
    measureInWindow(options, image, results);
    if (options.wants("startup")) {
        progress("start-up");
        const SideBySide started = startUp(options.smoke ? 1 : 9);
        results.figures.push_back({"start-up to the shown window", started.program,
                                   started.reference, "s", Target::RatioAtMost, 1.2});
    }
    if (options.wants("memory")) {
        progress("peak memory");
        results.figures.push_back({"peak memory during a full Lire (VmHWM)", lirePeakMegabytes(),
                                   std::nullopt, "MB", Target::Below, 80});
    }
    if (options.wants("ports"))
        measurePorts(options, image, results);
    if (options.wants("board")) {
        measureBoard(image, results);
        measureExtensionOnBoard(image, results);
    }
    return results;
}

void printConditions() {
    double load[3] = {};
    std::ifstream("/proc/loadavg") >> load[0] >> load[1] >> load[2];
    const unsigned processors = std::thread::hardware_concurrency();
    std::printf("valdrix-bench: %u processors, load average %.2f %.2f %.2f\n", processors, load[0],
                load[1], load[2]);
    if (load[0] > 0.75 * processors)
        std::printf("The machine is busy: the figures are noisy; run again when it is quieter.\n");
    std::printf("\n");
}

void printNotes(const std::vector<std::string>& notes) {
    if (notes.empty())
        return;
    std::printf("\nMain thread during the last full-speed run of each side, the whole command:\n");
    for (const std::string& note : notes)
        std::printf("  %s\n", note.c_str());
}

void printMethod() {
    std::printf(R"(
Tout, Lire: the main window's menu handlers, offscreen, views attached, against
the simulator; reference: the minimal client (raw termios, blocking reads, one
write a frame, no Qt) against a simulator of its own. Both timed at the
simulator, first byte on the line to last, best of the runs. At 19200 baud
every byte takes its line time both ways; at full speed the blocks of "R" and
"B" come back to back. "Whole command": from the call of the menu handler to
the message that ends it (the message box), the tables' last rows and the
status included; the client's from its call to its return.
Erase: Programmer > Effacer unanswered, processor time of the whole process.
HEX load: Fichier > Ouvrir until its events are handled, best of 5. Start-up:
exec to the first window exposed and painted, median of the runs, against a
minimal Qt Widgets window with a menu bar. Peak memory: VmHWM of a process
running one full "Lire" in its window, reset once the window is shown.
Ports: valdrix --program with 4 (or 2) --port against as many simulators,
every byte at its line time, start to exit, against the same with one --port.
)");
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = i + 1 < argc;
        if (argument == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (argument == "--smoke") {
            options.smoke = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--runs" && valued && std::atoi(argv[i + 1]) > 0) {
            options.runs = std::atoi(argv[++i]);
        } else if (argument == "--paced-runs" && valued && std::atoi(argv[i + 1]) > 0) {
            options.pacedRuns = std::atoi(argv[++i]);
        } else if (argument == "--only" && valued) {
            options.only = "," + std::string(argv[++i]) + ",";
        } else {
            return std::nullopt;
        }
    }
    if (options.smoke && options.only.empty())
        options.only = ",load,full,startup,memory,";
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const bool inPeakMemoryMode = argc == 2 && std::strcmp(argv[1], kPeakMemoryMode) == 0;
    const std::optional<Options> options =
        inPeakMemoryMode ? std::optional(Options{}) : parseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The figures are defined on the offscreen platform. The window gets
    // what main() gives Valdrix's: its font and Qt's French texts. Settings
    // start empty and go to a folder of the run's own, here and in the
    // programs started, so that neither the user's settings change the
    // figures nor the runs the user's recent files.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir settingsFolder;
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setFont(valdrix::app::applicationFont());
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtFrench;
    valdrix::app::installQtFrench(qtFrench);
    const TestImage image = makeTestImage();
    try {
        if (inPeakMemoryMode)
            return peakMemoryMode(image);
        printConditions();
        const Results results = measureAll(*options, image);
        printTable(results.figures);
        printNotes(results.notes);
        for (const std::string& note : results.boardNotes)
            std::printf("%s\n", note.c_str());
        printMethod();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "valdrix-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

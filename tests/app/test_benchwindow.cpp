// The window on the production bench: Programmer > Numéro de série… and
// Journal des circuits…, then Tout and Programmer le suivant against a
// simulated programmer: each chip gets the next number, a failed chip
// leaves it to the next one, the label beside the file's says the next
// number, and each chip has its line in the log.

#include "sim/simulator.h"
#include "tests/app/appfixture.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace valdrix::test {
namespace {

using BenchWindowTest = MainWindowTest;

qint64 numberOnChip(const sim::Simulator& sim) {
    const std::vector<std::uint16_t> words = sim.programMemory();
    return qint64((words[0x0F00] & 0xFF) << 8 | (words[0x0F01] & 0xFF));
}

TEST_F(BenchWindowTest, EachProgrammingTakesTheNextNumber) {
    sim::Simulator sim;
    sim.start();
    sim::Simulator failing; // its chip fails the verification of the number
    failing.start();
    failing.setStuckWord(0x0F01, 0x0000);
    window.setPortName(QString::fromStdString(sim.devicePath()));
    window.verifyAfterProgrammingAction->setChecked(true);
    const QString hex = folder.filePath("blink.hex");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VALDRIX_TEST_SAMPLES_DIR "/blink.hex"), hex));
    open(hex);
    const QString log = folder.filePath("chips.jsonl");
    window.setLogChooser([&](QWidget*) { return std::optional(log); });
    window.onChipLog();
    window.setSerialAsker([](QWidget*, const app::SerialChoice& current) {
        EXPECT_FALSE(current.plan);
        app::SerialChoice choice;
        choice.plan = session::SerialPlan{session::SerialFormat::Retlw, 0x0F00, 2, 1000, 1};
        choice.next = 1000;
        return std::optional(choice);
    });
    window.onSerialNumber();
    EXPECT_EQ(window.serialLabel->text(), "N° de série suivant : 1000");

    window.onProgram();
    EXPECT_EQ(numberOnChip(sim), 1000);
    EXPECT_EQ(window.serialLabel->text(), "N° de série suivant : 1001");
    window.onProgramNext();
    EXPECT_EQ(numberOnChip(sim), 1001);
    window.choosePort(QString::fromStdString(failing.devicePath()));
    window.onProgramNext();
    EXPECT_EQ(window.serialLabel->text(), "N° de série suivant : 1002");
    window.choosePort(QString::fromStdString(sim.devicePath()));
    window.onProgramNext();
    EXPECT_EQ(numberOnChip(sim), 1002);
    EXPECT_EQ(window.serialLabel->text(), "N° de série suivant : 1003");

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    const int serials[] = {1000, 1001, 1002, 1002};
    const int exits[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
        EXPECT_EQ(line["serial"].toInteger(), serials[i]) << i;
        EXPECT_EQ(line["exit_code"].toInt(), exits[i]) << i;
        EXPECT_EQ(line["file"].toString(), "blink.hex");
    }
    // The log is a setting: the next window appends to it too.
    EXPECT_EQ(app::MainWindow().chipLogPath(), log);
}

} // namespace
} // namespace valdrix::test

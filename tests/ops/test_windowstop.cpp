// Stopping a programmer command in the window (Échap, Arrêter) against the
// simulator at the line's real pace: what was sent, what the window says,
// and that the next command goes through at once. And the status bar after
// each kind of outcome.

#include "app/views/statusfields.h"
#include "simfixture.h"

#include <QPushButton>
#include <QRegularExpression>

#include <atomic>
#include <functional>

namespace valdrix::test {
namespace {

using sim::Behaviour;

class WindowStop : public ProgrammerTest {
protected:
    void SetUp() override {
        sim.setBehaviour(Behaviour{.paced = true});
        sim.setCommandListener([this](const sim::Frame&) { ++commands; });
        ProgrammerTest::SetUp();
    }

    // Échap once `due` says so, as the user presses it while the command runs.
    void escapeWhen(std::function<bool()> due) {
        auto* watch = new QTimer(&window);
        QObject::connect(watch, &QTimer::timeout, &window, [this, watch, due = std::move(due)] {
            if (!due())
                return;
            watch->stop();
            buttonShown = window.statusFields->stopButton->isVisible();
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        watch->start(2);
    }

    std::vector<QString> texts() const {
        std::vector<QString> out;
        for (const Message& message : recorder.messages)
            out.push_back(message.text);
        return out;
    }

    std::atomic<int> commands{0};
    bool buttonShown = false;
};

TEST_F(WindowStop, ToutStopsAfterTheFrameOnTheWireAndTheNextCommandGoesThrough) {
    open(fixture("blink.hex"));
    escapeWhen([this] { return commands >= 20; });
    window.onProgram();
    EXPECT_TRUE(buttonShown);
    const std::string wire = letters();
    const auto frames = std::count(wire.begin(), wire.end(), 'W');
    ASSERT_GE(frames, 18);
    ASSERT_LT(frames, 512);
    // No "C": only "F", which takes the chip out of programming mode.
    EXPECT_EQ(wire, "ES" + std::string(std::size_t(frames), 'W') + "F");
    // The address of the first block not written: eight words a frame.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0],
              warning(QStringLiteral("Programmation arrêtée à l'adresse %1 : le circuit est à "
                                     "moitié programmé")
                          .arg(image::hex4(std::uint16_t(8 * frames)))));
    EXPECT_EQ(window.statusFields->outcomeShown, app::OutcomeKind::Warning);
    EXPECT_FALSE(window.statusFields->stopButton->isVisible());
    EXPECT_FALSE(window.stopAction->isEnabled());

    recorder.messages.clear();
    sim.clearRecord();
    window.onProgram();
    EXPECT_EQ(letters(), expectedProgramming(512, true));
    EXPECT_EQ(texts(), std::vector<QString>{"Programmation réussie" + kBlinkEepromNotWritten});
    EXPECT_EQ(window.statusFields->outcomeShown, app::OutcomeKind::Success);
}

TEST_F(WindowStop, ReadsStopBetweenBlocksAndTheNextCommandGoesThrough) {
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* stopped; // before ": N blocs sur 514"
        const char* next;
    };
    const Case cases[] = {
        {"Vérifier", [this] { window.onVerify(); }, "Vérification arrêtée",
         "Erreur de vérification"},
        {"Lire", [this] { window.onRead(); }, "Lecture arrêtée", "Lecture complète"},
    };
    open(fixture("blink.hex"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        sim.clearRecord();
        escapeWhen([this] { return window.progressBar->value() >= 40; });
        c.run();
        EXPECT_EQ(letters(), "R");
        ASSERT_EQ(recorder.messages.size(), 1u);
        const QRegularExpression said(QStringLiteral("^%1 : (\\d+) blocs sur 514$").arg(c.stopped));
        const QRegularExpressionMatch match = said.match(recorder.messages[0].text);
        ASSERT_TRUE(match.hasMatch()) << recorder.messages[0].text.toStdString();
        const int blocks = match.captured(1).toInt();
        EXPECT_GE(blocks, 40);
        EXPECT_LT(blocks, 512);
        if (window.chipSession().isReadBack()) {
            EXPECT_EQ(window.headingLabel->text(),
                      QStringLiteral("LECTURE INCOMPLÈTE : %1 blocs sur 514").arg(blocks));
        }

        // The blocks the programmer went on sending were let go by: the
        // next command finds a quiet line.
        recorder.messages.clear();
        sim.clearRecord();
        c.run();
        EXPECT_EQ(letters(), "RCB");
        ASSERT_FALSE(recorder.messages.empty());
        EXPECT_TRUE(recorder.messages[0].text.startsWith(QString::fromUtf8(c.next)))
            << recorder.messages[0].text.toStdString();
    }
}

// The icon and the first line of the last outcome stay until the next
// programmer command, whatever is done meanwhile.
TEST_F(WindowStop, TheStatusBarTellsEachKindOfOutcome) {
    EXPECT_EQ(window.statusFields->programmer->text(), QStringLiteral("protocole d'origine"));
    EXPECT_EQ(window.statusFields->image->text(), QStringLiteral("Aucune image"));
    EXPECT_FALSE(window.statusFields->outcomeShown);
    open(fixture("blink.hex"));
    EXPECT_EQ(window.statusFields->image->text(), QStringLiteral("Fichier blink.hex"));
    EXPECT_TRUE(window.statusFields->port->text().endsWith(QStringLiteral(" : fermé")));

    sim.setBehaviour(Behaviour{});
    window.onProgram();
    EXPECT_EQ(window.statusFields->outcomeShown, app::OutcomeKind::Success);
    EXPECT_EQ(window.statusFields->outcome->text(), QStringLiteral("Programmation réussie"));
    EXPECT_TRUE(window.statusFields->port->text().endsWith(QStringLiteral(" : ouvert")));
    window.onDataView();
    EXPECT_EQ(window.statusFields->outcomeShown, app::OutcomeKind::Success);

    sim.setProgramWord(0x10, 0);
    window.onVerify();
    EXPECT_EQ(window.statusFields->outcomeShown, app::OutcomeKind::Failure);
    EXPECT_TRUE(window.statusFields->outcome->text().startsWith(
        QStringLiteral("Erreur de vérification à l'adresse 0010")));

    // An error that ends a command is its outcome too.
    window.choosePort(QStringLiteral("/dev/valdrix-no-such-port"));
    window.onErase();
    EXPECT_EQ(window.statusFields->outcomeShown, app::OutcomeKind::Failure);
    EXPECT_TRUE(
        window.statusFields->outcome->text().startsWith(QLatin1String("Unable to open com port")))
        << window.statusFields->outcome->text().toStdString();
}

} // namespace
} // namespace valdrix::test

// A programmer command the user stops (Échap, Arrêter, Ctrl+C): after the
// frame on the wire nothing more is sent, the report says where the chip
// stands and is no success, and the next command goes through at once.

#include "image/hextext.h"
#include "session/chipsession.h"
#include "sim/fakeprogrammer.h"
#include "tests/support/commandletters.h"
#include "tests/support/quietview.h"
#include "tests/support/settingssandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace valdrix::test {
namespace {

using session::ChipSession;
using session::Report;
using session::Verdict;

// The fake programmer, with a hook after each "W" acknowledged and each
// block taken: the moment a user's stop falls between two frames.
class Stopping final : public link::Programmer {
public:
    explicit Stopping(sim::FakeProgrammer& fake) : fake_(fake) {}

    std::function<void()> afterFrame;
    int blocksTaken = 0;
    int framesWritten = 0;

    void configure(const link::LinkSettings& settings) override { fake_.configure(settings); }
    void open() override { fake_.open(); }
    void close() override { fake_.close(); }
    bool isOpen() const override { return fake_.isOpen(); }
    std::unique_ptr<CommandScope> beginCommand() override { return fake_.beginCommand(); }
    bool erase() override { return fake_.erase(); }
    bool startProgramming() override { return fake_.startProgramming(); }
    bool write(std::uint16_t address, const link::Block& block) override {
        const bool acknowledged = fake_.write(address, block);
        ++framesWritten;
        if (afterFrame)
            afterFrame();
        return acknowledged;
    }
    bool enterConfig() override { return fake_.enterConfig(); }
    bool finish() override { return fake_.finish(); }
    void requestProgramBlocks() override { fake_.requestProgramBlocks(); }
    link::LeadingAck requestConfigBlocks() override { return fake_.requestConfigBlocks(); }
    std::optional<link::Block> receiveBlock() override {
        std::optional<link::Block> block = fake_.receiveBlock();
        if (block)
            ++blocksTaken;
        if (afterFrame)
            afterFrame();
        return block;
    }
    std::uint8_t capabilities() override { return fake_.capabilities(); }
    QString takeNotice() override { return fake_.takeNotice(); }
    bool writeEeprom(std::uint8_t address, const std::uint8_t* bytes, int count) override {
        return fake_.writeEeprom(address, bytes, count);
    }
    std::optional<std::array<std::uint8_t, link::kEepromBytes>> readEeprom() override {
        return fake_.readEeprom();
    }

private:
    sim::FakeProgrammer& fake_;
};

class Stop : public ::testing::Test {
protected:
    Stop() {
        auto stopping = std::make_unique<Stopping>(fake);
        programmer = stopping.get();
        session = std::make_unique<ChipSession>(std::move(stopping));
        session->open(QStringLiteral(VALDRIX_FIXTURES "/blink.hex"));
    }

    // The stop asked once `frames` frames ("W") or blocks have gone by.
    void stopAfter(int frames, const int& counter) {
        programmer->afterFrame = [this, frames, &counter] {
            if (counter == frames)
                session->requestStop();
        };
    }
    void noMoreStops() { programmer->afterFrame = {}; }
    std::string letters() const { return commandLetters(fake.commands()); }
    // A command that starts with no stop asked, as the window starts each.
    Report run(const std::function<Report()>& flow) {
        fake.clearRecord();
        Report report;
        session->run([&] { report = flow(); }, true, [](const QString&) {});
        return report;
    }

    SettingsSandbox settings;
    sim::FakeProgrammer fake;
    Stopping* programmer = nullptr;
    std::unique_ptr<ChipSession> session;
    QuietView view;
};

TEST_F(Stop, ProgrammingStopsAfterTheFrameOnTheWireAndSaysWhere) {
    struct Case {
        int frames; // acknowledged before the stop
        std::string wire;
        QString text;
    };
    const QString half = QStringLiteral(" : le circuit est à moitié programmé");
    const Case cases[] = {
        {11, "ES" + std::string(11, 'W') + "F",
         QStringLiteral("Programmation arrêtée à l'adresse 0058") + half},
        {512, "ES" + std::string(512, 'W') + "F",
         QStringLiteral("Programmation arrêtée à l'adresse 2000") + half},
        {513, "ES" + std::string(512, 'W') + "CWF",
         QStringLiteral("Programmation arrêtée à l'adresse 2008") + half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        programmer->framesWritten = 0;
        stopAfter(c.frames, programmer->framesWritten);
        const Report report = run([&] { return session->program({true, false}, view); });
        EXPECT_EQ(letters(), c.wire);
        ASSERT_EQ(report.messages.size(), 1u);
        EXPECT_EQ(report.messages[0].text, c.text);
        EXPECT_EQ(report.messages[0].kind, ops::Message::Kind::Warning);
        EXPECT_EQ(report.verdict, Verdict::Stopped);
    }
    // The next command starts afresh and goes through.
    noMoreStops();
    const Report next = run([&] { return session->program({true, false}, view); });
    EXPECT_EQ(letters(), expectedProgramming(512, true) + "RCB");
    EXPECT_EQ(next.verdict, Verdict::Done);
}

TEST_F(Stop, AReadStopsTakingBlocksLetsTheRestGoByAndSaysHowManyCame) {
    struct Case {
        const char* what;
        std::function<Report()> flow;
        QString text;
    };
    const Case cases[] = {
        {"Vérifier", [this] { return session->verify(view); },
         QStringLiteral("Vérification arrêtée : 100 blocs sur 514")},
        {"Vérifier l'effacement", [this] { return session->blankCheck(view); },
         QStringLiteral("Contrôle de l'effacement arrêté : 100 blocs sur 514")},
        {"Tout, in its verification",
         [this] {
             programmer->framesWritten = 0;
             programmer->afterFrame = [this] {
                 if (programmer->framesWritten == 514 && programmer->blocksTaken == 100)
                     session->requestStop();
             };
             return session->program({true, false}, view);
         },
         QStringLiteral("Vérification arrêtée : 100 blocs sur 514 ; le circuit est programmé, "
                        "mais n'a pas été vérifié")},
        // Last: a read stopped leaves no image to verify.
        {"Lire", [this] { return session->readBack(view); },
         QStringLiteral("Lecture arrêtée : 100 blocs sur 514")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        programmer->blocksTaken = 0;
        stopAfter(100, programmer->blocksTaken);
        const Report report = run(c.flow);
        const std::string wire = letters();
        EXPECT_EQ(wire.substr(wire.find('R')), "R"); // neither "C" nor "B"
        EXPECT_EQ(programmer->blocksTaken, 512);     // the rest let go by
        ASSERT_EQ(report.messages.size(), 1u);
        EXPECT_EQ(report.messages[0].text, c.text);
        EXPECT_EQ(report.verdict, Verdict::Stopped);
    }
    // Stopped, the read is labelled as an incomplete one and not programmable.
    EXPECT_EQ(session->heading(), QStringLiteral("LECTURE INCOMPLÈTE : 100 blocs sur 514"));
    EXPECT_FALSE(session->isComplete());
    EXPECT_TRUE(session->whyNotSavable().has_value());

    noMoreStops();
    const Report next = run([this] { return session->readBack(view); });
    EXPECT_EQ(letters(), "RCB");
    EXPECT_EQ(next.verdict, Verdict::Done);
}

TEST_F(Stop, AStopBeforeTheFirstWriteLeavesTheChipErased) {
    // Asked during "E": the chip is erased, "S" is not sent.
    fake.setCommandListener([this](const sim::Frame& frame) {
        if (frame.command == 'E')
            session->requestStop();
    });
    const Report report = run([&] { return session->program({true, false}, view); });
    EXPECT_EQ(letters(), "E");
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].text,
              QStringLiteral("Programmation arrêtée : le circuit est effacé, rien n'y est écrit"));
}

} // namespace
} // namespace valdrix::test

// What the session makes of the chip's own answers: a protection that did
// not take after Vérifier avant protection, a chip read as protected or not
// whatever the image asks, and a device ID that names no chip or another
// chip. Each case on a fake programmer of its own (a stuck word stays stuck).

#include "ops/configedit.h"
#include "ops/deviceid.h"
#include "ops/statusview.h"
#include "session/chipsession.h"
#include "sim/fakeprogrammer.h"
#include "tests/support/quietview.h"
#include "tests/support/settingssandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace valdrix::test {
namespace {

using session::ChipSession;
using session::Report;
using session::Stage;
using session::Verdict;
using Kind = ops::Message::Kind;

QString fixture(const char* name) {
    return QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(name);
}

QString sample(const char* name) {
    return QStringLiteral(VALDRIX_SAMPLES_DIR "/") + QLatin1String(name);
}

// A session on a fake programmer of its own.
struct Bench {
    // `prepare` sets the chip and the programmer up before the session runs.
    explicit Bench(const std::function<void(sim::FakeProgrammer&)>& prepare = {})
        : session(std::make_unique<sim::FakeProgrammer>()),
          sim(static_cast<sim::FakeProgrammer&>(session.activeProgrammer())) {
        if (prepare)
            prepare(sim);
    }
    std::string letters() const {
        std::string out;
        for (const sim::Frame& frame : sim.commands())
            out += frame.command;
        return out;
    }
    // The texts told, in order.
    static QStringList texts(const Report& report) {
        QStringList out;
        for (const ops::Message& outcome : report.messages)
            out << outcome.text;
        return out;
    }

    SettingsSandbox settingsSandbox;
    ChipSession session;
    sim::FakeProgrammer& sim;
    QuietView view;
};

const std::string kProgramming = "ES" + std::string(512, 'W') + "CWWF";
const std::string kReadBack = "RCB";
const std::string kConfigReadBack = "CB";

// samples/protected.hex: CONFIG1 1E70, CP and CPD on.
constexpr std::uint16_t kProtectedConfig1 = 0x1E70;

// Runs `then` once the second "F" has come.
void afterSecondFinish(sim::FakeProgrammer& simulator, const std::function<void()>& then) {
    simulator.setCommandListener([finishes = 0, then](const sim::Frame& frame) mutable {
        if (frame.command == 'F' && ++finishes == 2)
            then();
    });
}

TEST(VerifyBeforeProtect, IsASuccessOnlyWhenTheProtectionReadBackTook) {
    const QString cpDidNotTake =
        QStringLiteral("Erreur de vérification à l'adresse 2007 : lu 3F70, attendu 1E70\nLa "
                       "vérification sans protection avait réussi ; relue après la programmation "
                       "avec protection, la configuration montre que la protection n'a pas pris.");
    struct Case {
        const char* what;
        std::function<void(sim::FakeProgrammer&)> prepare;
        Verdict verdict;
        std::string letters;
        QString firstText;                         // the headline, whole or its beginning
        std::optional<Stage> failedIn;             // of a failure, when it says where
        std::uint16_t config1 = kProtectedConfig1; // the chip's CONFIG1 in the end
    };
    const std::vector<Case> cases{
        {"protected in the end",
         [](sim::FakeProgrammer&) {},
         Verdict::Done,
         kProgramming + kReadBack + kProgramming + kConfigReadBack,
         "Programmation et vérification réussies\nVérifié sans protection, puis effacé et "
         "programmé de nouveau avec la protection.",
         {}},
        // CP and CPD never clear: the chip reads in clear after the second pass.
        {"CONFIG1 stuck without protection",
         [](sim::FakeProgrammer& s) { s.setStuckWord(0x2007, 0x3F70); }, Verdict::Failed,
         kProgramming + kReadBack + kProgramming + kConfigReadBack, cpDidNotTake, Stage::Write,
         0x3F70},
        // CPD alone does not take.
        {"CPD off after the second pass",
         [](sim::FakeProgrammer& s) { afterSecondFinish(s, [&s] { s.setConfigWord(7, 0x1F70); }); },
         Verdict::Failed, kProgramming + kReadBack + kProgramming + kConfigReadBack,
         "Erreur de vérification à l'adresse 2007 : lu 1F70, attendu 1E70\nLa vérification sans "
         "protection avait réussi ; relue après la programmation avec protection, la "
         "configuration montre que la protection n'a pas pris.",
         Stage::Write, 0x1F70},
        {"an ID word that does not hold after the second pass",
         [](sim::FakeProgrammer& s) { afterSecondFinish(s, [&s] { s.setConfigWord(0, 0x1234); }); },
         Verdict::Failed, kProgramming + kReadBack + kProgramming + kConfigReadBack,
         "Erreur de vérification à l'adresse 2000 : lu 1234, attendu 0000\nLa vérification sans "
         "protection avait réussi ; relue après la programmation avec protection, la "
         "configuration n'est pas celle de l'image.",
         Stage::Write},
        {"no configuration after the second pass",
         [](sim::FakeProgrammer& s) {
             afterSecondFinish(s, [&s] { s.setBehaviour({.refuse = "B"}); });
         },
         Verdict::Failed, kProgramming + kReadBack + kProgramming + kConfigReadBack,
         "Pas de réponse du programmateur\nLa vérification sans protection avait réussi ; la "
         "configuration n'a pas pu être relue après la programmation avec protection.",
         Stage::ReadBack},
        // The first verification got no block: nothing verified, nothing
        // protected, one erase on the wire.
        {"no answer to the first verification",
         [](sim::FakeProgrammer& s) { s.setBehaviour({.noBlocks = true}); }, Verdict::Failed,
         kProgramming + "RCB",
         "Pas de réponse du programmateur\nLe chip n'a pas été protégé : il reste programmé sans "
         "protection.",
         Stage::ReadBack, 0x3F70},
        {"an empty socket",
         [](sim::FakeProgrammer& s) { s.setDeviceId(0x3FFF); },
         Verdict::Failed,
         kProgramming + kReadBack,
         *ops::deviceWarning(0x3FFF),
         {},
         0x3F70},
        // A PIC16F628A's device ID.
        {"an unknown chip",
         [](sim::FakeProgrammer& s) { s.setDeviceId(0x1066); },
         Verdict::Failed,
         kProgramming + kReadBack,
         *ops::deviceWarning(0x1066),
         {},
         0x3F70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench bench(c.prepare);
        bench.session.open(sample("protected.hex"));
        const Report report = bench.session.program({true, true}, bench.view);
        EXPECT_EQ(report.verdict, c.verdict);
        if (c.failedIn) {
            EXPECT_EQ(report.failedIn, *c.failedIn);
        }
        ASSERT_FALSE(report.messages.empty());
        EXPECT_TRUE(report.messages[0].text.startsWith(c.firstText))
            << report.messages[0].text.toStdString();
        EXPECT_EQ(report.messages[0].kind,
                  c.verdict == Verdict::Done ? Kind::Information : Kind::Warning);
        EXPECT_FALSE(report.programUnverified);
        EXPECT_EQ(bench.letters(), c.letters);
        EXPECT_EQ(std::ranges::count(bench.letters(), 'E'),
                  c.letters.size() > kProgramming.size() + kReadBack.size() ? 2 : 1);
        EXPECT_EQ(bench.sim.configMemory()[7], c.config1);
    }
}

// Whether program memory was compared is decided from what the chip
// answered: a chip that did not take the protection the image asks for is
// compared whole, and a protected chip is told so when the image does not
// protect it, not listed as 4096 words of 0000.
TEST(VerifyDecidesProtectionFromTheChip, NotFromTheImage) {
    const auto differences = [](const ChipSession& session) {
        std::vector<std::uint16_t> addresses;
        for (const ops::WordDifference& difference : session.differences())
            addresses.push_back(difference.address);
        return addresses;
    };
    {
        SCOPED_TRACE("an image with CP on, a chip without protection");
        Bench bench;
        bench.session.open(fixture("blink.hex"));
        bench.session.program({false, false}, bench.view);
        bench.sim.setProgramWord(0x0010, 0x0000);
        bench.session.setConfigChoice(ops::parseConfigChoices("CP=ON").front());
        const Report report = bench.session.verify(bench.view);
        EXPECT_EQ(report.verdict, Verdict::Failed);
        EXPECT_EQ(Bench::texts(report),
                  QStringList{"Erreur de vérification à l'adresse 0010 : lu 0000, attendu 0EF0 (2 "
                              "mots différents)"});
        EXPECT_EQ(differences(bench.session), (std::vector<std::uint16_t>{0x0010, 0x2007}));
    }
    {
        SCOPED_TRACE("an image without protection, a protected chip");
        Bench bench;
        bench.session.open(fixture("blink.hex"));
        bench.sim.setConfigWord(7, 0x1F30);
        const Report report = bench.session.verify(bench.view);
        EXPECT_EQ(report.verdict, Verdict::Failed);
        EXPECT_EQ(Bench::texts(report),
                  QStringList{"Erreur de vérification à l'adresse 2000 : lu 3FFF, attendu 0001 (6 "
                              "mots différents)\nLe circuit est protégé (protection du code), "
                              "l'image ne le protège pas : sa mémoire programme se lit 0000 et "
                              "n'a pas été comparée."});
        EXPECT_EQ(differences(bench.session),
                  (std::vector<std::uint16_t>{0x2000, 0x2001, 0x2002, 0x2003, 0x2007, 0x2008}));
    }
    {
        SCOPED_TRACE("both protected");
        Bench bench;
        bench.session.open(sample("protected.hex"));
        bench.session.program({false, false}, bench.view);
        const Report report = bench.session.verify(bench.view);
        EXPECT_EQ(report.verdict, Verdict::Unverifiable);
        EXPECT_EQ(Bench::texts(report),
                  QStringList{"Configuration vérifiée, mémoire programme non vérifiable\nMémoire "
                              "programme protégée : seule la configuration a été vérifiée"});
    }
}

// A device ID that names no chip or a chip this does not program fails every
// command that read it, the warning first as its reason; a PIC16F87 is
// taken, warned after the message.
TEST(DeviceId, OfAnotherChipFailsEveryCommandThatReadIt) {
    struct Case {
        std::uint16_t deviceId;
        Verdict verdict;
        bool warningFirst;
    };
    const Case cases[] = {
        {0x1066, Verdict::WrongChip, true}, // a PIC16F628A
        {0x0723, Verdict::Done, false},     // a PIC16F87
        {0x3FFF, Verdict::NoChip, true},
    };
    using Command = std::function<Report(ChipSession&, ops::StatusView&)>;
    const std::pair<const char*, Command> commands[] = {
        {"program",
         [](ChipSession& s, ops::StatusView& v) {
             return s.program({true, false}, v);
         }},
        {"verify", [](ChipSession& s, ops::StatusView& v) { return s.verify(v); }},
        {"read", [](ChipSession& s, ops::StatusView& v) { return s.readBack(v); }},
    };
    for (const Case& c : cases) {
        for (const auto& [name, command] : commands) {
            SCOPED_TRACE(testing::Message() << name << " " << c.deviceId);
            Bench bench;
            bench.session.open(fixture("blink.hex"));
            bench.session.program({false, false}, bench.view);
            bench.sim.setDeviceId(c.deviceId);
            const Report report = command(bench.session, bench.view);
            EXPECT_EQ(report.verdict, c.verdict);
            ASSERT_EQ(report.messages.size(), 2u);
            const ops::Message& warning = report.messages[c.warningFirst ? 0 : 1];
            EXPECT_EQ(warning.kind, Kind::Warning);
            EXPECT_EQ(warning.text, *ops::deviceWarning(c.deviceId));
        }
    }
}

// An empty socket is told as one, never as a blank or protected chip: the
// data line held high (3FFF everywhere) or low (0000 everywhere).
TEST(EmptySocket, IsToldAsNoChipFirst) {
    for (const std::uint16_t level : {0x3FFF, 0x0000}) {
        SCOPED_TRACE(level);
        Bench bench;
        for (int a = 0; a < chip::kProgramArea.words(); ++a)
            bench.sim.setProgramWord(a, level);
        for (int i = 0; i < chip::kConfigArea.words(); ++i)
            bench.sim.setConfigWord(i, level);
        bench.sim.setDeviceId(level);
        const QString noChip = *ops::deviceWarning(level);

        const Report checked = bench.session.blankCheck(bench.view);
        EXPECT_EQ(Bench::texts(checked), QStringList{noChip});
        EXPECT_EQ(checked.verdict, Verdict::NoChip);

        const Report read = bench.session.readBack(bench.view);
        EXPECT_EQ(Bench::texts(read), (QStringList{noChip, "Lecture complète"}));
        EXPECT_EQ(read.verdict, Verdict::NoChip);
    }
}

} // namespace
} // namespace valdrix::test

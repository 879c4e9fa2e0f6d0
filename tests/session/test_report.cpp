// The reports the session's flows end with, from the results of the chip
// commands, and what the command line makes of them: the lines it prints and
// its exit status. No programmer needed.

#include "cli/commandline.h"
#include "cli/commandlinemode.h"
#include "link/seriallink.h"
#include "ops/configedit.h"
#include "ops/outcome.h"
#include "session/report.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace valdrix::test {
namespace {

using session::Report;
using session::Stage;
using session::Verdict;

constexpr std::uint16_t kPic16F88 = 0x0764;
constexpr std::uint16_t kEmptySocket = 0x3FFF;
const QString kDevice = QStringLiteral("/dev/ttyUSB0");

ops::VerifyResult verification(ops::VerifyResult::Kind kind, bool programProtected = false,
                               std::uint16_t deviceId = kPic16F88) {
    ops::VerifyResult result;
    result.kind = kind;
    result.programProtected = programProtected;
    result.deviceId = deviceId;
    if (kind == ops::VerifyResult::Kind::Mismatch) {
        result.address = 0x0123;
        result.expected = 0x3FFF;
        result.differing = 1;
    }
    return result;
}

ops::ProgrammingResult programming(ops::ProgramPassResult::Kind kind,
                                   std::optional<ops::VerifyResult> verified = std::nullopt) {
    ops::ProgrammingResult result;
    result.program.kind = kind;
    result.verification = std::move(verified);
    return result;
}

struct Case {
    const char* name;
    std::function<Report()> make;
    Verdict verdict;
    int exitCode;
    // The lines printed after the line is lost: the command's message, then
    // these texts (a cut line's text, an advice, the warnings), each found in
    // its line.
    std::vector<QString> linesAfterTheFirst;
    // Found in the first line, when the headline is a warning.
    QString inTheFirst = {};
};

// Verified without protection, then programmed with it (`protection`), and
// the configuration read after that (`check`).
ops::ProgrammingResult twoPasses(std::optional<ops::ProgramPassResult::Kind> protection,
                                 std::optional<ops::VerifyResult> check) {
    ops::ProgrammingResult result = programming(ops::ProgramPassResult::Kind::Success,
                                                verification(ops::VerifyResult::Kind::Match));
    result.twoPasses = true;
    if (protection)
        result.protection = ops::ProgramPassResult{*protection};
    result.protectionCheck = std::move(check);
    return result;
}

TEST(Report, EachResultGivesItsVerdictItsLinesAndItsExitStatus) {
    using Kind = ops::VerifyResult::Kind;
    using Program = ops::ProgramPassResult::Kind;
    const image::ChipImage blank;
    const QString readCut = link::readCutText(kDevice);
    const QString writeCut = link::lineCutText(kDevice);
    const QString advice = QStringLiteral("Ajoutez --verify-before-protect");
    const std::vector<Case> cases{
        {"erased", [] { return session::eraseReport(true); }, Verdict::Done, 0, {}},
        {"erase refused",
         [] { return session::eraseReport(false); },
         Verdict::Failed,
         1,
         {QStringLiteral("pendant l'effacement")}},
        {"read", [] { return session::readReport(true, false, kPic16F88); }, Verdict::Done, 0, {}},
        {"read cut short",
         [] { return session::readReport(false, false, 0); },
         Verdict::Failed,
         1,
         {readCut}},
        {"read of a protected chip",
         [] { return session::readReport(true, true, kPic16F88); },
         Verdict::Unverifiable,
         4,
         {}},
        {"read of an empty socket",
         [] { return session::readReport(true, false, kEmptySocket); },
         Verdict::NoChip,
         1,
         {QStringLiteral("Lecture complète")},
         QStringLiteral("3FFF")},
        {"read of a PIC16F628A",
         [] { return session::readReport(true, false, 0x1066); },
         Verdict::WrongChip,
         1,
         {QStringLiteral("Lecture complète")},
         QStringLiteral("1066 : circuit inconnu")},
        {"read of a PIC16F87",
         [] { return session::readReport(true, false, 0x0723); },
         Verdict::Done,
         0,
         {QStringLiteral("PIC16F87")}},
        {"verified",
         [] { return session::verifyReport(verification(Kind::Match)); },
         Verdict::Done,
         0,
         {}},
        {"verification without answer",
         [] { return session::verifyReport(verification(Kind::NoAnswer)); },
         Verdict::Failed,
         1,
         {readCut}},
        {"difference in an empty socket",
         [] { return session::verifyReport(verification(Kind::Mismatch, false, kEmptySocket)); },
         Verdict::Failed,
         1,
         {QStringLiteral("Erreur de vérification")},
         QStringLiteral("3FFF")},
        {"verified, a PIC16F628A",
         [] { return session::verifyReport(verification(Kind::Match, false, 0x1066)); },
         Verdict::WrongChip,
         1,
         {QStringLiteral("Vérification réussie")},
         QStringLiteral("1066")},
        {"configuration verified only",
         [] { return session::verifyReport(verification(Kind::Match, true)); },
         Verdict::Unverifiable,
         4,
         {}},
        {"programmed, not verified",
         [&] { return session::programmingReport(programming(Program::Success), blank); },
         Verdict::Done,
         0,
         {}},
        {"programming without answer",
         [&] { return session::programmingReport(programming(Program::NoAnswer), blank); },
         Verdict::Failed,
         1,
         {writeCut}},
        {"programmed, its read-back cut",
         [&] {
             return session::programmingReport(
                 programming(Program::Success, verification(Kind::NoAnswer)), blank);
         },
         Verdict::Failed,
         1,
         {readCut}},
        {"programmed with protection, configuration verified",
         [&] {
             return session::programmingReport(
                 programming(Program::Success, verification(Kind::Match, true)), blank);
         },
         Verdict::Unverifiable,
         4,
         {advice}},
        // No advice on a protection for a chip that is not there.
        {"programmed with protection in an empty socket",
         [&] {
             return session::programmingReport(
                 programming(Program::Success, verification(Kind::Match, true, kEmptySocket)),
                 blank);
         },
         Verdict::NoChip,
         1,
         {QStringLiteral("mémoire programme non vérifiable")},
         QStringLiteral("3FFF")},
        {"programmed and verified, a PIC16F628A",
         [&] {
             return session::programmingReport(
                 programming(Program::Success, verification(Kind::Match, false, 0x1066)), blank);
         },
         Verdict::WrongChip,
         1,
         {QStringLiteral("Programmation et vérification réussies")},
         QStringLiteral("1066")},
        // Verify before protect: a success only with the protection pass
        // acknowledged and the configuration read after it the image's.
        {"verified, never protected",
         [&] { return session::programmingReport(twoPasses({}, {}), blank); },
         Verdict::Failed,
         1,
         {writeCut}},
        {"verified, protected, the configuration not read after",
         [&] { return session::programmingReport(twoPasses(Program::Success, {}), blank); },
         Verdict::Failed,
         1,
         {writeCut}},
        {"verified, protected, the configuration not the image's",
         [&] {
             ops::VerifyResult check = verification(Kind::Mismatch);
             check.address = 0x2007;
             return session::programmingReport(twoPasses(Program::Success, check), blank);
         },
         Verdict::Failed,
         1,
         {writeCut}},
        {"verified, protected, the configuration read after cut",
         [&] {
             return session::programmingReport(
                 twoPasses(Program::Success, verification(Kind::NoAnswer)), blank);
         },
         Verdict::Failed,
         1,
         {readCut}},
        {"verified, protection refused",
         [&] { return session::programmingReport(twoPasses(Program::Failed, {}), blank); },
         Verdict::Failed,
         1,
         {writeCut}},
        {"verified, protected, the configuration read after the image's",
         [&] {
             return session::programmingReport(
                 twoPasses(Program::Success, verification(Kind::Match)), blank);
         },
         Verdict::Done,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Report report = c.make();
        EXPECT_EQ(report.verdict, c.verdict);
        EXPECT_EQ(cli::exitCodeOf(report.verdict), c.exitCode);
        const QStringList lines = cli::reportLines(report, kDevice);
        ASSERT_EQ(lines.size(), qsizetype(c.linesAfterTheFirst.size() + 1))
            << lines.join('|').toStdString();
        EXPECT_EQ(lines[0], report.messages.front().text);
        if (!c.inTheFirst.isEmpty()) {
            EXPECT_EQ(report.messages.front().kind, ops::Message::Kind::Warning);
        }
        EXPECT_TRUE(lines[0].contains(c.inTheFirst)) << lines[0].toStdString();
        for (std::size_t i = 0; i < c.linesAfterTheFirst.size(); ++i)
            EXPECT_TRUE(lines[qsizetype(i + 1)].contains(c.linesAfterTheFirst[i]))
                << lines[qsizetype(i + 1)].toStdString();
        // With the line still there, no line says it was cut.
        for (const QString& line : cli::reportLines(report, std::nullopt))
            EXPECT_FALSE(line == readCut || line == writeCut ||
                         line.contains("pendant l'effacement"));
    }
}

TEST(Report, ExitStatusesAreThoseOfTheTable) {
    for (const Verdict verdict :
         {Verdict::Done, Verdict::Unverifiable, Verdict::Failed, Verdict::NoChip}) {
        const int code = cli::exitCodeOf(verdict);
        EXPECT_TRUE(std::any_of(cli::kExitCodes.begin(), cli::kExitCodes.end(),
                                [code](const cli::ExitCodeMeaning& m) { return m.code == code; }))
            << code;
    }
}

TEST(Report, WarningsAreToldAfterTheCommandsMessage) {
    image::HexLoadReport load;
    load.endRecord = false;
    const std::vector<ops::Message> warnings = session::loadMessages(load, "cut.hex");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, ops::Message::Kind::Warning);
    EXPECT_TRUE(warnings[0].text.contains("cut.hex"));

    Report report = session::readReport(true, false, 0x0723); // a PIC16F87, taken
    ASSERT_EQ(report.messages.size(), 2u);
    EXPECT_EQ(report.messages[0].text, "Lecture complète");
    EXPECT_EQ(report.messages[1].kind, ops::Message::Kind::Warning);
    EXPECT_EQ(report.verdict, Verdict::Done);
}

// What a read cut short leaves under the table: French counts 0 and 1 in
// the singular.
TEST(Report, IncompleteReadCountsItsBlocks) {
    EXPECT_EQ(ops::incompleteReadHeading(0), "LECTURE INCOMPLÈTE : 0 bloc sur 514");
    EXPECT_EQ(ops::incompleteReadHeading(1), "LECTURE INCOMPLÈTE : 1 bloc sur 514");
    EXPECT_EQ(ops::incompleteReadHeading(2), "LECTURE INCOMPLÈTE : 2 blocs sur 514");
    EXPECT_EQ(ops::incompleteReadHeading(513), "LECTURE INCOMPLÈTE : 513 blocs sur 514");
}

// --config as a shell or a script writes it: blanks around "=" and ",".
TEST(ConfigChoices, BlanksAroundTheSignsAreLeftOut) {
    const auto named = [](const QString& text) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const ops::ConfigChoice& choice : ops::parseConfigChoices(text))
            out.emplace_back(choice.field->gpasmName, choice.setting->gpasmName);
        return out;
    };
    const auto expected = named(QStringLiteral("FOSC=HS,CP=ON"));
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(named(QStringLiteral("FOSC = HS , CP= ON")), expected);
    EXPECT_EQ(named(QStringLiteral(" FOSC =HS,\tCP =ON ")), expected);
}

} // namespace
} // namespace valdrix::test

#include "session/report.h"

#include "ops/deviceid.h"

#include <utility>

namespace valdrix::session {

ops::Message warning(const QString& text) {
    return {ops::Message::Kind::Warning, text};
}

std::vector<ops::Message> loadMessages(const image::HexLoadReport& report, const QString& name) {
    std::vector<ops::Message> messages;
    for (const QString& text : image::loadWarnings(report, name))
        messages.push_back(warning(text));
    return messages;
}

void addDeviceWarning(Report& report, std::uint16_t deviceId) {
    const std::optional<QString> text = ops::deviceWarning(deviceId);
    if (!text)
        return;
    if (ops::deviceAccepted(deviceId)) {
        report.messages.push_back(warning(*text));
        return;
    }
    report.messages.insert(report.messages.begin(), warning(*text));
    report.programUnverified = false;
    if (report.verdict != Verdict::Failed)
        report.verdict = ops::noChipAnswered(deviceId) ? Verdict::NoChip : Verdict::WrongChip;
}

namespace {

// A programming that failed in the read-back of a verification, not in a
// pass that writes: a cut there left the chip as programmed.
bool failedInReadBack(const ops::ProgrammingResult& result) {
    using Kind = ops::VerifyResult::Kind;
    if (result.protectionCheck)
        return result.protectionCheck->kind == Kind::NoAnswer;
    return result.verification && result.verification->kind == Kind::NoAnswer && !result.protection;
}

} // namespace

Report eraseReport(bool erased) {
    Report report{{ops::eraseOutcome(erased)}};
    if (!erased) {
        report.verdict = Verdict::Failed;
        report.failedIn = Stage::Erase;
    }
    return report;
}

Report programmingReport(const ops::ProgrammingResult& result, const image::ChipImage& tables) {
    Report report{{ops::programmingOutcome(result, tables)}};
    switch (ops::programmingVerdict(result)) {
    case ops::ProgrammingVerdict::Failed:
        report.verdict = Verdict::Failed;
        report.failedIn = failedInReadBack(result) ? Stage::ReadBack : Stage::Write;
        break;
    case ops::ProgrammingVerdict::Unverifiable:
        report.verdict = Verdict::Unverifiable;
        report.programUnverified = true;
        break;
    case ops::ProgrammingVerdict::Success:
        break;
    }
    if (result.verification && result.verification->kind != ops::VerifyResult::Kind::NoAnswer)
        addDeviceWarning(report, result.verification->deviceId);
    return report;
}

Report verifyReport(const ops::VerifyResult& result) {
    using Kind = ops::VerifyResult::Kind;
    const bool verified = result.kind == Kind::Match && !result.programProtected;
    Report report{{{verified ? ops::Message::Kind::Information : ops::Message::Kind::Warning,
                    ops::verifyMessage(result)}}};
    if (result.kind == Kind::NoAnswer) {
        report.verdict = Verdict::Failed;
        report.failedIn = Stage::ReadBack;
        return report;
    }
    if (result.kind == Kind::Mismatch)
        report.verdict = Verdict::Failed;
    else if (result.programProtected)
        report.verdict = Verdict::Unverifiable;
    addDeviceWarning(report, result.deviceId);
    return report;
}

Report readReport(bool complete, bool programProtected, std::uint16_t deviceId) {
    Report report{{ops::readOutcome(complete, programProtected)}};
    if (!complete) {
        report.verdict = Verdict::Failed;
        report.failedIn = Stage::ReadBack;
        return report;
    }
    if (programProtected)
        report.verdict = Verdict::Unverifiable;
    addDeviceWarning(report, deviceId);
    return report;
}

Report blankCheckReport(const ops::BlankCheckResult& result) {
    using Kind = ops::BlankCheckResult::Kind;
    Report report{{ops::blankCheckOutcome(result)}};
    if (result.kind == Kind::NoAnswer) {
        report.verdict = Verdict::Failed;
        report.failedIn = Stage::ReadBack;
        return report;
    }
    // An empty socket reads as a blank chip, or, pulled low, as a protected
    // one: the device ID's warning is all there is to tell.
    if (result.kind == Kind::NoChip)
        return {std::move(report.messages), Verdict::NoChip};
    if (result.kind != Kind::Blank)
        report.verdict = Verdict::Failed;
    addDeviceWarning(report, result.deviceId);
    return report;
}

Report stoppedReport(const ops::Message& message) {
    return {{message}, Verdict::Stopped};
}

} // namespace valdrix::session

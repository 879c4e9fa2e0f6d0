#include "link/serialprogrammer.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace valdrix::link {

namespace {

// The running command, as long as the operation that began it holds it.
class SerialCommand final : public Programmer::CommandScope {
public:
    SerialCommand(SerialLink& link, SerialProgrammer& programmer, bool& inCommand)
        : scope_(link), programmer_(programmer), inCommand_(inCommand) {
        inCommand_ = true;
    }
    ~SerialCommand() override {
        programmer_.endCommand();
        inCommand_ = false;
    }

private:
    SerialLink::CommandScope scope_;
    SerialProgrammer& programmer_;
    bool& inCommand_;
};

QByteArray letter(Command command) {
    return QByteArray(1, char(command));
}

// The chip keeps 14 bits a word, and the blocks bring each word low byte
// first: a high byte above 3F did not come from the chip (noise on the line,
// a programmer that lost its way).
bool holdsChipWords(const QByteArray& bytes) {
    for (int high = 1; high < kBlockBytes; high += 2)
        if (std::uint8_t(bytes[high]) > kMaxHighByte)
            return false;
    return true;
}

} // namespace

SerialProgrammer::SerialProgrammer(const Waits& waits)
    : ownLink_(std::make_unique<SerialLink>()), link_(*ownLink_), waits_(waits) {
    link_.setWriteTimeout(waits_);
}

SerialProgrammer::SerialProgrammer(SerialLink& link, const Waits& waits)
    : link_(link), waits_(waits) {
    link_.setWriteTimeout(waits_);
}

SerialProgrammer::~SerialProgrammer() = default;

// A new port drops the open note of the old one; a note given is for the
// next opening.
void SerialProgrammer::configure(const LinkSettings& settings) {
    link_.setPortName(settings.port);
    if (!settings.openNote.isEmpty())
        link_.setOpenNote(settings.openNote);
    link_.setSettleMs(settings.settleMs);
    link_.setTrace(settings.trace);
    // Another choice is agreed again at the next command.
    if (settings.extensions != extensions_)
        agreedOpening_ = -1;
    extensions_ = settings.extensions;
}

std::unique_ptr<Programmer::CommandScope> SerialProgrammer::beginCommand() {
    return std::make_unique<SerialCommand>(link_, *this, inCommand_);
}

// Nothing of the extension goes to a programmer that did not greet, unless
// the user said so: the original programmer gets today's bytes alone.
void SerialProgrammer::prepare() {
    link_.ensureOpen();
    if (agreedOpening_ != link_.openings()) {
        agreedOpening_ = link_.openings();
        capabilities_ = 0;
        fast_ = false;
        fastFailed_ = false;
        const bool wanted =
            extensions_ == Extensions::On || (extensions_ == Extensions::Auto && link_.greeted());
        if (wanted) {
            const auto agreed = agree(waits_.ackMs);
            capabilities_ = agreed.value_or(0);
            link_.traceNote(agreed
                                ? QStringLiteral("extension de Valdrix : capacités %1")
                                      .arg(capabilities_, 2, 16, QLatin1Char('0'))
                                : QStringLiteral("pas de réponse à « V » : protocole d'origine"));
        }
    }
    if (inCommand_ && !fast_ && !fastFailed_ && (capabilities_ & (kRate500k | kRate1M)))
        switchUp();
}

std::optional<std::uint8_t> SerialProgrammer::agree(std::uint16_t ms) {
    link_.write(letter(Command::Agree));
    const QByteArray reply = link_.receiveReply(3, ms);
    if (reply.size() != 3 || reply[0] != char(Command::Agree))
        return std::nullopt;
    return std::uint8_t(std::uint8_t(reply[2]) & kKnownCapabilities);
}

// "U" at the old rate, answered at the old rate; then both sides change,
// and "V" at the new one confirms it.
void SerialProgrammer::switchUp() {
    const std::uint8_t index =
        (capabilities_ & kRate500k) ? kFastRateIndex : std::uint8_t(kFastRateIndex + 1);
    const int rate = kRates[index];
    link_.write(letter(Command::Rate) + char(index));
    if (!link_.receiveExactly(letter(Command::Rate), waits_.ackMs)) {
        fastFailed_ = true; // the firmware stays at 19200
        return;
    }
    if (link_.setBaudRate(rate) && agree(waits_.rateConfirmMs)) {
        fast_ = true;
        link_.traceNote(QStringLiteral("%1 bauds").arg(rate));
        return;
    }
    fallBack();
}

// The firmware gives up the fast rate when nothing right comes within
// 500 ms: the line goes back to 19200 on both sides, and stays there.
void SerialProgrammer::fallBack() {
    fastFailed_ = true;
    link_.setBaudRate(kBaudRate);
    link_.pause(waits_.rateFallBackMs);
    link_.discardInput();
    const auto agreed = agree(waits_.ackMs);
    capabilities_ = agreed.value_or(0);
    notice_ = QCoreApplication::translate("valdrix::link",
                                          "La ligne plus rapide n'a pas répondu : retour à "
                                          "19200 bauds.");
    link_.traceNote(QStringLiteral("pas de confirmation à %1 bauds : retour à 19200 bauds")
                        .arg(kRates[kFastRateIndex]));
}

void SerialProgrammer::endCommand() noexcept {
    if (!fast_)
        return;
    fast_ = false;
    try {
        if (link_.isOpen()) {
            link_.write(letter(Command::Rate) + char(0));
            link_.receiveExactly(letter(Command::Rate), waits_.ackMs);
        }
        link_.setBaudRate(kBaudRate);
    } catch (...) {
        // The line went away or a wait runs: the firmware goes back to
        // 19200 by itself after 3 s without a byte.
    }
}

std::uint8_t SerialProgrammer::capabilities() {
    prepare();
    return capabilities_;
}

QString SerialProgrammer::takeNotice() {
    return std::exchange(notice_, QString());
}

bool SerialProgrammer::writeEeprom(std::uint8_t address, const std::uint8_t* bytes, int count) {
    prepare();
    QByteArray frame = letter(Command::WriteEeprom);
    frame.append(char(address)).append(char(count));
    frame.append(reinterpret_cast<const char*>(bytes), count);
    link_.write(frame);
    return link_.receiveExactly(letter(Command::WriteEeprom), waits_.ackMs);
}

std::optional<std::array<std::uint8_t, kEepromBytes>> SerialProgrammer::readEeprom() {
    request(Command::ReadEeprom);
    if (link_.receiveLeadingAck(char(Command::ReadEeprom), waits_.ackMs) != LeadingAck::Came)
        return std::nullopt;
    const QByteArray bytes = link_.receiveBlock(kEepromBytes, waits_.eepromReadMs);
    if (bytes.size() != kEepromBytes)
        return std::nullopt;
    std::array<std::uint8_t, kEepromBytes> data{};
    std::copy(bytes.cbegin(), bytes.cend(), data.begin());
    return data;
}

bool SerialProgrammer::command(Command command) {
    prepare();
    const QByteArray letter(1, char(command));
    link_.write(letter);
    return link_.receiveExactly(letter, waits_.replyMs(command));
}

bool SerialProgrammer::write(std::uint16_t address, const Block& block) {
    prepare();
    // "W", the address high byte first, the 16 block bytes: the line
    // carries them back to back however they are handed to the port, so
    // they go in one write.
    QByteArray frame;
    frame.reserve(kFrameBytes);
    frame.append(char(Command::Write)).append(char(address >> 8)).append(char(address & 0xFF));
    frame.append(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
    link_.write(frame);
    return link_.receiveExactly(QByteArray(1, char(Command::Write)),
                                waits_.replyMs(Command::Write));
}

void SerialProgrammer::request(Command command) {
    prepare();
    link_.discardInput();
    link_.write(QByteArray(1, char(command)));
}

void SerialProgrammer::requestProgramBlocks() {
    request(Command::Read);
}

LeadingAck SerialProgrammer::requestConfigBlocks() {
    request(Command::ReadConfig);
    return link_.receiveLeadingAck(char(Command::ReadConfig), waits_.ackMs);
}

std::optional<Block> SerialProgrammer::receiveBlock() {
    const QByteArray bytes = link_.receiveBlock(kBlockBytes, waits_.blockMs);
    if (bytes.size() != kBlockBytes || !holdsChipWords(bytes))
        return std::nullopt;
    Block block;
    std::copy(bytes.cbegin(), bytes.cend(), block.begin());
    return block;
}

} // namespace valdrix::link

#include "link/serialprogrammer.h"

#include <algorithm>

namespace valdrix::link {

namespace {

// The running command, as long as the operation that began it holds it.
class SerialCommand final : public Programmer::CommandScope {
public:
    explicit SerialCommand(SerialLink& link) : scope_(link) {}

private:
    SerialLink::CommandScope scope_;
};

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
}

std::unique_ptr<Programmer::CommandScope> SerialProgrammer::beginCommand() {
    return std::make_unique<SerialCommand>(link_);
}

bool SerialProgrammer::command(Command command) {
    link_.ensureOpen();
    const QByteArray letter(1, char(command));
    link_.write(letter);
    return link_.receiveExactly(letter, waits_.replyMs(command));
}

bool SerialProgrammer::write(std::uint16_t address, const Block& block) {
    link_.ensureOpen();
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
    link_.ensureOpen();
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

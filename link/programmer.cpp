#include "link/programmer.h"

#include <algorithm>

namespace valdrix::link {

bool Programmer::send(char command, std::uint16_t address, const Block& block) {
    link_.ensureOpen();
    const QByteArray letter(1, command);
    switch (Command(command)) {
    case Command::Erase:
    case Command::Start:
    case Command::Config:
    case Command::Finish:
        link_.write(letter);
        return link_.receivestr(letter, replyWaitMs(Command(command)));
    case Command::Read:
        link_.write(letter);
        return true;
    case Command::Write: {
        // "W", the address high byte first, the 16 block bytes: the line
        // carries them back to back however they are handed to the port, so
        // they go in one write.
        QByteArray frame;
        frame.reserve(kFrameBytes);
        frame.append(command).append(char(address >> 8)).append(char(address & 0xFF));
        frame.append(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
        link_.write(frame);
        return link_.receivestr(letter, kAckWaitMs);
    }
    default:
        return false;
    }
}

void Programmer::request(Command command) {
    link_.ensureOpen();
    link_.discardInput();
    link_.write(QByteArray(1, char(command)));
}

void Programmer::requestProgramBlocks() {
    request(Command::Read);
}

LeadingAck Programmer::requestConfigBlocks() {
    request(Command::ReadConfig);
    return link_.receiveLeadingAck(char(Command::ReadConfig), kAckWaitMs);
}

namespace {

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

std::optional<Block> Programmer::receiveBlock() {
    const QByteArray bytes = link_.receiveBlock(kBlockBytes, kBlockWaitMs);
    if (bytes.size() != kBlockBytes || !holdsChipWords(bytes))
        return std::nullopt;
    Block block;
    std::copy(bytes.cbegin(), bytes.cend(), block.begin());
    return block;
}

} // namespace valdrix::link

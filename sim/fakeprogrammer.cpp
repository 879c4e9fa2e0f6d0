#include "sim/fakeprogrammer.h"

#include "common/error.h"
#include "link/seriallink.h"
#include "link/serialport.h"

#include <algorithm>
#include <cerrno>

namespace valdrix::sim {

namespace {

constexpr int kBlockWords = link::kBlockBytes / 2;

// Noise in place of blocks: every word over 14 bits.
constexpr char kNoiseByte = '\xFF';

// The first `bytes` bytes of block `index` of an area, each word low byte first.
void appendBlock(std::string& out, const std::vector<std::uint16_t>& words, int index, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        const std::uint16_t word = words[std::size_t(index * kBlockWords + i / 2)];
        out += char(i % 2 == 0 ? word & 0xFF : word >> 8);
    }
}

bool holdsChipWords(const std::string& bytes) {
    for (int high = 1; high < link::kBlockBytes; high += 2)
        if (std::uint8_t(bytes[std::size_t(high)]) > link::kMaxHighByte)
            return false;
    return true;
}

} // namespace

// Commands do not nest, as on the serial line.
class FakeProgrammer::Command final : public Programmer::CommandScope {
public:
    explicit Command(FakeProgrammer& programmer) : programmer_(programmer) {
        if (programmer_.inCommand_)
            throw Error(link::nestedCommandText());
        programmer_.inCommand_ = true;
        programmer_.openInCommand_ = false;
    }
    ~Command() override { programmer_.inCommand_ = false; }

private:
    FakeProgrammer& programmer_;
};

FakeProgrammer::FakeProgrammer(Behaviour behaviour, const link::Waits& waits)
    : behaviour_(std::move(behaviour)), waits_(waits) {}

std::string FakeProgrammer::commandLog() const {
    std::string log;
    for (const Frame& frame : commands_)
        log += formatFrame(frame) + '\n';
    return log;
}

void FakeProgrammer::configure(const link::LinkSettings& settings) {
    if (settings.port != settings_.port)
        settings_.openNote.clear();
    const QString note = settings.openNote.isEmpty() ? settings_.openNote : settings.openNote;
    settings_ = settings;
    settings_.openNote = note;
}

QString FakeProgrammer::devicePath() const {
    return link::devicePath(settings_.port);
}

void FakeProgrammer::open() {
    if (open_)
        return;
    if (gone_) {
        if (inCommand_ && openInCommand_)
            throw LineCutError(link::lineCutText(devicePath()), devicePath());
        throw PortError(link::openErrorText(ENOENT, devicePath()));
    }
    open_ = true;
    ++openings_;
    settings_.openNote.clear();
}

std::unique_ptr<link::Programmer::CommandScope> FakeProgrammer::beginCommand() {
    return std::make_unique<Command>(*this);
}

bool FakeProgrammer::beginOperation() {
    open();
    openInCommand_ = inCommand_;
    if (!cutAfter_)
        return true;
    if ((*cutAfter_)-- > 0)
        return true;
    cutAfter_.reset();
    open_ = false;
    gone_ = true;
    incoming_.clear();
    return false;
}

bool FakeProgrammer::late(const Behaviour& behaviour, char letter) const {
    if (!behaviour.delayOnly.empty() && behaviour.delayOnly.find(letter) == std::string::npos)
        return false;
    const auto wait = letter == char(link::Command::Read) ? waits_.blockMs
                                                          : waits_.replyMs(link::Command(letter));
    return behaviour.delay.count() >= wait;
}

bool FakeProgrammer::acknowledged(const Behaviour& behaviour, char letter, char sent) const {
    return !behaviour.silent && !behaviour.garbage && !behaviour.doubleAck &&
           !late(behaviour, letter) && !answersWithNoise(behaviour, letter) && sent == letter;
}

void FakeProgrammer::record(const Frame& frame) {
    commands_.push_back(frame);
    if (listener_)
        listener_(frame);
}

bool FakeProgrammer::command(link::Command command) {
    const char letter = char(command);
    const Behaviour behaviour = behaviour_; // as the command came: the listener may change it
    const bool answered = beginOperation();
    if (!answered || refuses(behaviour, letter)) {
        record(Frame{letter});
        return false;
    }
    firmware_.carryOut(command, chip_);
    record(Frame{letter});
    bool verdict = true;
    if (command == link::Command::Start || command == link::Command::Erase) {
        stopped_ = false;
        writtenRows_.clear();
        written_.clear();
    } else if (command == link::Command::Finish) {
        verdict = !stopped_ && writtenReadsBack();
        stopped_ = false;
    }
    const char sent =
        command == link::Command::Finish ? behaviour.finishAnswer.value_or(letter) : letter;
    return verdict && acknowledged(behaviour, letter, sent);
}

// The check our firmware makes before its "F": every word written since
// "S" reads back as written (the original programmer's is its own business).
bool FakeProgrammer::writtenReadsBack() const {
    if (!(capabilities_ & link::kStopAtFailure))
        return true;
    const auto program = chip_.program();
    for (std::size_t i = 0; i < writtenRows_.size(); ++i)
        for (int j = 0; j < kBlockWords; ++j) {
            const auto& block = written_[i];
            const auto word =
                std::uint16_t(((block[std::size_t(2 * j)] << 8) | block[std::size_t(2 * j + 1)]) &
                              chip::kWordMask);
            const int address = writtenRows_[i] + j;
            if (address < chip::kProgramArea.words() && program[std::size_t(address)] != word)
                return false;
        }
    return true;
}

std::uint8_t FakeProgrammer::capabilities() {
    open();
    if (agreedOpening_ == openings_)
        return capabilities_;
    agreedOpening_ = openings_;
    capabilities_ = 0;
    const auto wanted = settings_.extensions;
    const bool greeted = behaviour_.extension && behaviour_.greets;
    if (wanted == link::Extensions::On || (wanted == link::Extensions::Auto && greeted)) {
        record(Frame{char(link::Command::Agree)});
        if (behaviour_.extension && !refuses(behaviour_, char(link::Command::Agree)))
            capabilities_ = behaviour_.capabilities & link::kKnownCapabilities;
    }
    return capabilities_;
}

bool FakeProgrammer::writeEeprom(std::uint8_t address, const std::uint8_t* bytes, int count) {
    const char letter = char(link::Command::WriteEeprom);
    Frame frame{letter, address};
    std::copy(bytes, bytes + std::min(count, link::kBlockBytes), frame.block.begin());
    if (!beginOperation()) {
        record(frame);
        return false;
    }
    record(frame);
    if (!(capabilities_ & link::kEeprom) || stopped_ || refuses(behaviour_, letter))
        return false;
    bool took = true;
    for (int i = 0; i < count; ++i)
        took = chip_.writeEepromByte(address + i, bytes[i]) && took;
    if (!took && (capabilities_ & link::kStopAtFailure))
        stopped_ = true;
    return took;
}

std::optional<std::array<std::uint8_t, link::kEepromBytes>> FakeProgrammer::readEeprom() {
    const char letter = char(link::Command::ReadEeprom);
    const bool answered = beginOperation();
    record(Frame{letter});
    if (!answered || !(capabilities_ & link::kEeprom) || refuses(behaviour_, letter))
        return std::nullopt;
    std::array<std::uint8_t, link::kEepromBytes> data{};
    const auto bytes = chip_.eepromAsRead();
    std::copy(bytes.cbegin(), bytes.cend(), data.begin());
    return data;
}

bool FakeProgrammer::write(std::uint16_t address, const link::Block& block) {
    const Behaviour behaviour = behaviour_;
    if (!beginOperation()) {
        record(Frame{'W', address, block});
        return false;
    }
    const bool accepted = !stopped_ && firmware_.admitFrame(behaviour);
    if (accepted)
        chip_.writeBlock(firmware_.area(), address, block);
    if (accepted && firmware_.area() == Area::Program) {
        writtenRows_.push_back(address);
        written_.push_back(block);
    }
    if (!accepted && (capabilities_ & link::kStopAtFailure))
        stopped_ = true;
    record(Frame{'W', address, block});
    return accepted && acknowledged(behaviour, 'W', 'W');
}

void FakeProgrammer::queueBlocks(const std::vector<std::uint16_t>& words, int blocks,
                                 std::optional<int> shortBlock, char letter) {
    if (answersWithNoise(behaviour_, letter)) {
        incoming_.append(std::size_t(blocks * link::kBlockBytes), kNoiseByte);
        return;
    }
    for (int index = 0; index < blocks; ++index) {
        const bool cutShort = shortBlock == index;
        appendBlock(incoming_, words, index, cutShort ? link::kBlockBytes / 2 : link::kBlockBytes);
        if (cutShort)
            break;
    }
}

void FakeProgrammer::requestProgramBlocks() {
    const char letter = char(link::Command::Read);
    const bool answered = beginOperation();
    incoming_.clear(); // what came before the request is no block
    record(Frame{letter});
    if (!answered || refuses(behaviour_, letter) || behaviour_.silent || behaviour_.noBlocks ||
        late(behaviour_, letter))
        return;
    queueBlocks(chip_.programAsRead(), link::kProgramBlocks, behaviour_.shortBlock, letter);
}

link::LeadingAck FakeProgrammer::requestConfigBlocks() {
    const char letter = char(link::Command::ReadConfig);
    const bool answered = beginOperation();
    incoming_.clear();
    record(Frame{letter});
    if (!answered || refuses(behaviour_, letter) || behaviour_.silent || late(behaviour_, letter))
        return link::LeadingAck::Missing;
    if (answersWithNoise(behaviour_, letter)) {
        queueBlocks({}, link::kConfigBlocks, std::nullopt, letter);
        return link::LeadingAck::Wrong;
    }
    // The acknowledgement as the firmware sends it, then the blocks.
    const char ack = behaviour_.readConfigAnswer.value_or(letter);
    const char sent = behaviour_.garbage ? char(ack ^ 0x20) : ack;
    if (behaviour_.doubleAck)
        incoming_ += sent;
    queueBlocks(chip_.config(), link::kConfigBlocks, std::nullopt, letter);
    return sent == letter ? link::LeadingAck::Came : link::LeadingAck::Wrong;
}

std::optional<link::Block> FakeProgrammer::receiveBlock() {
    if (!beginOperation() || incoming_.size() < std::size_t(link::kBlockBytes)) {
        incoming_.clear();
        return std::nullopt;
    }
    const std::string bytes = incoming_.substr(0, link::kBlockBytes);
    incoming_.erase(0, link::kBlockBytes);
    if (!holdsChipWords(bytes))
        return std::nullopt;
    link::Block block;
    std::copy(bytes.cbegin(), bytes.cend(), block.begin());
    return block;
}

} // namespace valdrix::sim

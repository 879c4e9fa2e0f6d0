#include "board/avrboard.h"

#include <avr_ioport.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_io.h>
#include <sim_irq.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace valdrix::board {

namespace {

constexpr std::uint32_t kFrequency = 16'000'000;
constexpr unsigned kSlowBaud = 19200;

// Ten bits a byte: start, eight data bits, stop.
constexpr Nanoseconds byteTime(unsigned baud) {
    return Nanoseconds{10} * 1'000'000'000 / baud;
}

// ATmega328P data-space addresses of USART0's rate: UCSR0A (U2X0 is its
// bit 1), UBRR0L, UBRR0H.
constexpr int kUcsr0a = 0xC0;
constexpr int kUbrr0l = 0xC4;
constexpr int kUbrr0h = 0xC5;
constexpr int kUcsr0b = 0xC1;
constexpr std::uint8_t kU2x0 = 1 << 1;
constexpr std::uint8_t kRxEnable = 1 << 4; // RXEN0: the UART set up

// Two ends hear each other when their rates differ by no more than this
// (in percent): a UART samples each bit in its middle, and the 19231 baud of
// the firmware's divider at 16 MHz is 0.2 % off 19200.
constexpr unsigned kRateTolerance = 2;

bool sameRate(unsigned a, unsigned b) {
    return std::max(a, b) - std::min(a, b) <= std::max(a, b) * kRateTolerance / 100;
}

// ATmega328P data-space addresses of port B.
constexpr int kDdrB = 0x24;
constexpr int kPortB = 0x25;
// The pin map of firmware/pins.h.
constexpr std::uint8_t kClockPin = 1 << 0; // PB0 -> RB6/PGC
constexpr std::uint8_t kDataPin = 1 << 1;  // PB1 <-> RB7/PGD
constexpr std::uint8_t kVppPin = 1 << 2;   // PB2: 1 = VIHH on MCLR (MCLR at VDD, low voltage)
constexpr std::uint8_t kVddPin = 1 << 3;   // PB3: 1 = VDD on
constexpr std::uint8_t kPgmPin = 1 << 4;   // PB4 -> RB3/PGM
constexpr std::uint8_t kIcspPins = kClockPin | kDataPin | kVppPin | kVddPin | kPgmPin;

// Simulated time between two looks at the line and the stop request.
constexpr std::uint64_t kBatchCycles = kFrequency / 10'000; // 100 us
// How far simulated time may run ahead of the wall clock.
constexpr std::int64_t kLeadNs = 1'000'000;

// The ATmega328P's receiver holds two bytes besides the one arriving.
constexpr unsigned kReceiveBuffer = 2;

// The count of unread bytes in simavr's UART, from its fifo's cursors.
unsigned unread(const uart_fifo_t& fifo) {
    return unsigned((fifo.write + uart_fifo_fifo_size) - fifo.read) & (uart_fifo_fifo_size - 1);
}

std::int64_t wallNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The firmware's sleep must not sleep the process: the line is served from
// the same thread, and throttle() keeps the pace.
void noSleep(avr_t*, avr_cycle_count_t) {}

// simavr's errors on standard error, prefixed; its chatter (what the ELF
// loader loaded) nowhere, so that the device line comes first.
void logErrors(avr_t*, const int level, const char* format, va_list arguments) {
    if (level <= LOG_ERROR) {
        std::fputs("valdrix-board: simavr: ", stderr);
        std::vfprintf(stderr, format, arguments);
    }
}

} // namespace

AvrBoard::AvrBoard(const BoardOptions& options) : options_(options), chip_(options.deviceId) {
    chip_.setSlowCycles(options.slowChip);
    chip_.setOwnCodeAfter(options.ownCodeAfter);
    for (const auto& [address, value] : options.stuckWords) {
        chip_.setStuckWord(address, value);
    }
    for (const auto& [address, value] : options.stuckData) {
        chip_.setStuckData(address, value);
    }
    avr_global_logger_set(logErrors);
    elf_firmware_t firmware{};
    if (elf_read_firmware(options.firmware.c_str(), &firmware) != 0) {
        throw std::runtime_error("cannot read the firmware " + options.firmware);
    }
    avr_ = avr_make_mcu_by_name("atmega328p");
    if (avr_ == nullptr) {
        throw std::runtime_error("simavr has no ATmega328P");
    }
    avr_init(avr_);
    avr_->log = LOG_ERROR;
    avr_->frequency = kFrequency;
    avr_load_firmware(avr_, &firmware);
    // Copied into the AVR's memories by now.
    std::free(firmware.flash);
    std::free(firmware.eeprom);
    avr_->frequency = kFrequency;
    avr_->sleep = noSleep;

    findUart();
    // No "atomic usleep" when the firmware polls its UART: it would stop the
    // line too.
    std::uint32_t flags = 0;
    avr_ioctl(avr_, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~std::uint32_t(AVR_UART_FLAG_POLL_SLEEP | AVR_UART_FLAG_STDIO);
    avr_ioctl(avr_, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    uartInput_ = avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
    avr_irq_register_notify(avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT),
                            onUartOutput, this);
    pgdInput_ = avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ('B'), IOPORT_IRQ_PIN1);

    openPseudoTerminal();
    wallStart_ = wallNow();
}

AvrBoard::~AvrBoard() {
    if (master_ >= 0) {
        ::close(master_);
    }
    if (avr_ != nullptr) {
        avr_terminate(avr_);
    }
}

void AvrBoard::findUart() {
    for (avr_io_t* io = avr_->io_port; io != nullptr; io = io->next) {
        if (io->kind != nullptr && std::strcmp(io->kind, "uart") == 0 &&
            reinterpret_cast<avr_uart_t*>(io)->name == '0') {
            uart_ = reinterpret_cast<avr_uart_t*>(io);
        }
    }
    if (uart_ == nullptr) {
        throw std::runtime_error("simavr's ATmega328P has no UART0");
    }
}

void AvrBoard::openPseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    path_ = ::ptsname(master_);
    // Linux reports a hang-up on the master only once a program on the
    // slave side has closed it: a slave never opened looks held open. Open
    // and close it once here, so that the master reports a hang-up until a
    // program really opens the port, and its first opening is seen as one.
    const int slave = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        throw std::runtime_error("cannot open " + path_ + ": " + std::strerror(errno));
    }
    ::close(slave);
    // Raw from the start, so that nothing is echoed before the program on
    // the slave side sets its own line settings.
    termios settings{};
    ::tcgetattr(master_, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(master_, TCSANOW, &settings);
}

Nanoseconds AvrBoard::cyclesToNs(std::uint64_t cycles) const {
    return cycles * 1000 / (kFrequency / 1'000'000);
}

std::uint64_t AvrBoard::nsToCycles(Nanoseconds time) const {
    return time * (kFrequency / 1'000'000) / 1000;
}

Nanoseconds AvrBoard::now() const {
    return cyclesToNs(avr_->cycle);
}

// ---------------------------------------------------------------------------
// The run loop

void AvrBoard::run(const std::function<bool()>& stop) {
    int batches = 0;
    while (!stopped_) {
        const avr_cycle_count_t end = avr_->cycle + kBatchCycles;
        if (now() < bootUntil_) {
            avr_->cycle = end; // the bootloader's wait: the firmware does not run
        }
        while (avr_->cycle < end) {
            const int state = avr_run(avr_);
            if (state == cpu_Done || state == cpu_Crashed) {
                stopped_ = state == cpu_Crashed ? "the firmware crashed" : "the firmware stopped";
                return;
            }
            pollPins();
        }
        pumpLine();
        if (++batches % 16 == 0 && stop()) {
            return;
        }
        throttle();
    }
}

void AvrBoard::runFor(Nanoseconds time) {
    const Nanoseconds until = now() + time;
    run([&] { return now() >= until; });
}

// Looked at after every instruction: simavr's port registers hold what the
// firmware drives; the model sees each change at its cycle.
void AvrBoard::pollPins() {
    const std::uint8_t port = avr_->data[kPortB] & kIcspPins;
    const std::uint8_t ddr = avr_->data[kDdrB] & kIcspPins;
    if (port == lastPort_ && ddr == lastDdr_) {
        return;
    }
    lastPort_ = port;
    lastDdr_ = ddr;
    const PicPins pins = picPins(port, ddr);
    chip_.update(pins, now());
    watchSupplies(pins);
    // What the firmware reads on PB1 while it has it as an input: the chip's
    // output, else its own pull-up, else the board's pull-down.
    const std::optional<bool> out = chip_.dataOut();
    const bool level = out ? *out : (port & kDataPin) != 0;
    if (lastPgdIn_ != level) {
        lastPgdIn_ = level;
        avr_raise_irq(pgdInput_, level ? 1 : 0);
    }
}

// The chip's supplies going off: VPP first, then VDD, is the order that
// leaves programming mode without running the chip's code at 13 V.
void AvrBoard::watchSupplies(const PicPins& pins) {
    const PicPins before = lastPins_;
    lastPins_ = pins;
    if (before.vpp && !pins.vpp && pins.vdd) {
        vppFell_ = now();
    }
    if (!before.vdd || pins.vdd) {
        return;
    }
    char text[160];
    const double sinceByte = double(now() - std::min(now(), lastByteIn_)) / 1e6;
    if (before.vpp || !vppFell_) {
        std::snprintf(text, sizeof text,
                      "supplies off: VDD with VPP still on, %.3f ms after the last byte came",
                      sinceByte);
    } else {
        std::snprintf(text, sizeof text,
                      "supplies off: VPP, then VDD %.3f ms later, %.3f ms after the last byte "
                      "came",
                      double(now() - *vppFell_) / 1e6, sinceByte);
    }
    vppFell_.reset();
    note(text);
}

void AvrBoard::note(std::string text) {
    if (noteListener_) {
        noteListener_(BoardNote{now(), std::move(text)});
    }
}

// A switch or line the AVR leaves as an input is off: the board's resistors
// pull them down.
PicPins AvrBoard::picPins(std::uint8_t port, std::uint8_t ddr) const {
    const auto driven = [&](std::uint8_t pin) { return (ddr & pin) != 0 && (port & pin) != 0; };
    PicPins pins;
    pins.clock = driven(kClockPin);
    pins.hostDrivesData = (ddr & kDataPin) != 0;
    if (pins.hostDrivesData) {
        pins.data = (port & kDataPin) != 0;
    } else {
        pins.data = chip_.dataOut().value_or((port & kDataPin) != 0);
    }
    if (options_.lowVoltage) {
        pins.mclr = driven(kVppPin);
    } else {
        pins.vpp = driven(kVppPin);
    }
    pins.vdd = driven(kVddPin);
    pins.pgm = driven(kPgmPin);
    return pins;
}

void AvrBoard::throttle() {
    const auto lead = std::int64_t(now()) - (wallNow() - wallStart_);
    if (lead <= kLeadNs) {
        return;
    }
    const int waitMs = int(std::min<std::int64_t>(lead / 1'000'000, 10));
    if (peer_) {
        pollfd watched{master_, POLLIN, 0};
        ::poll(&watched, 1, waitMs); // woken early by the host's bytes
    } else {
        const timespec pause{0, long(waitMs) * 1'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

// ---------------------------------------------------------------------------
// The line

void AvrBoard::pumpLine() {
    readHostBaud();
    keepByteTime();
    readHost();
    deliverSent();
    injectReceived();
}

// simavr's UART times a byte as 11 bits (10 % slow at 19200 baud, both ways);
// the line here has 10: start, 8 data bits, stop. Set again after every
// change of the baud rate by the firmware, which makes simavr compute it anew.
void AvrBoard::keepByteTime() {
    const unsigned baud = firmwareBaud();
    if (!sameRate(baud, lastFirmwareBaud_) && (avr_->data[kUcsr0b] & kRxEnable) != 0) {
        lastFirmwareBaud_ = baud;
        lossNoted_ = false;
        note("line rate: the firmware at " + std::to_string(baud) + " baud");
        // A byte still leaving the UART when its rate changed (seen here
        // within a batch) goes out half at one rate, half at the other.
        for (Outgoing& byte : toHost_) {
            if (byte.done > now()) {
                byte.garbled = true;
            }
        }
    }
    const auto cycles = avr_cycle_count_t(nsToCycles(byteTime(baud)));
    if (uart_->cycles_per_byte != cycles) {
        uart_->cycles_per_byte = cycles;
    }
}

// The rate USART0 runs at: F_CPU / (16 (8 with U2X0) x (UBRR0 + 1)).
unsigned AvrBoard::firmwareBaud() const {
    const unsigned divider = unsigned(avr_->data[kUbrr0l]) | unsigned(avr_->data[kUbrr0h] & 0x0F)
                                                                 << 8;
    const unsigned samples = (avr_->data[kUcsr0a] & kU2x0) != 0 ? 8 : 16;
    return kFrequency / (samples * (divider + 1));
}

// Read from the pseudo-terminal's settings, which the master shares with the
// program's side.
void AvrBoard::readHostBaud() {
    termios settings{};
    if (::tcgetattr(master_, &settings) != 0) {
        return;
    }
    unsigned baud = kSlowBaud;
    switch (::cfgetospeed(&settings)) {
    case B500000:
        baud = 500000;
        break;
    case B1000000:
        baud = 1000000;
        break;
    default:
        break;
    }
    if (baud != hostBaud_) {
        hostBaud_ = baud;
        lossNoted_ = false;
        note("line rate: the program on the port at " + std::to_string(baud) + " baud");
    }
}

// Whether a byte sent at one rate is heard at the other end, noted once for
// each change of rates that loses bytes.
bool AvrBoard::heard(unsigned sentAt, unsigned heardAt) {
    const unsigned fastest = std::max(sentAt, heardAt);
    const bool tooFast =
        options_.maxBaud && fastest > *options_.maxBaud && !sameRate(fastest, *options_.maxBaud);
    if (sameRate(sentAt, heardAt) && !tooFast) {
        return true;
    }
    if (!lossNoted_) {
        lossNoted_ = true;
        note(tooFast ? "bytes lost: a rate above the adapter's " +
                           std::to_string(*options_.maxBaud) + " baud"
                     : "bytes lost: sent at " + std::to_string(sentAt) + " baud, heard at " +
                           std::to_string(heardAt));
    }
    return false;
}

// No program on the slave side: the master reports a hang-up, and what the
// firmware sends is lost as on an unplugged cable.
void AvrBoard::readHost() {
    pollfd watched{master_, POLLIN, 0};
    ::poll(&watched, 1, 0);
    const bool opened = !peer_ && (watched.revents & POLLHUP) == 0;
    peer_ = (watched.revents & POLLHUP) == 0;
    if (!peer_ && lineCut_) {
        lineCut_ = false;
        note("line whole again: the program on the port closed it");
    }
    if (opened && options_.resetOnOpen) {
        resetForBoot();
    }
    if (!peer_ || (watched.revents & POLLIN) == 0) {
        return;
    }
    std::uint8_t buffer[256];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    // What comes while the bootloader waits is the bootloader's.
    if (count > 0 && now() >= bootUntil_) {
        passLineFaults(buffer, std::size_t(count));
    }
}

// The bytes from the host onto the line, but those the line faults take.
void AvrBoard::passLineFaults(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = hostBytes_++;
        if (!cutDone_ && options_.cutAfter && index >= *options_.cutAfter) {
            cutDone_ = true;
            lineCut_ = true;
            note("line cut after " + std::to_string(index) + " bytes from the host");
        }
        if (lineCut_) {
            continue;
        }
        if (options_.dropByte && index == *options_.dropByte) {
            char text[64];
            std::snprintf(text, sizeof text, "byte %zu from the host (%02X) lost", index,
                          unsigned(bytes[i]));
            note(text);
            continue;
        }
        fromHost_.push_back({bytes[i], hostBaud_});
    }
}

// The reset of the Arduino's DTR line: the AVR starts again (after its
// bootloader's wait), its pins as inputs, what was on the line lost. Its
// simulated time goes on.
void AvrBoard::resetForBoot() {
    const avr_cycle_count_t cycle = avr_->cycle;
    avr_reset(avr_);
    avr_->cycle = cycle;
    receiveArmed_ = false; // the reset dropped the timers
    fromHost_.clear();
    toHost_.clear();
    current_.reset();
    frameBytesLeft_ = 0;
    bootUntil_ = now() + *options_.resetOnOpen;
    pollPins();
    if (resetListener_) {
        resetListener_(now());
    }
}

// One byte on the line into the AVR every byte time, no sooner than it came
// from the host. simavr's UART makes it readable a byte time after it was
// handed over, that is when its stop bit has arrived.
void AvrBoard::injectReceived() {
    if (fromHost_.empty()) {
        return;
    }
    if (rxLineFree_ > now()) {
        armReceive();
        return;
    }
    keepByteTime();
    const Nanoseconds start = now();
    const Incoming incoming = fromHost_.front();
    const std::uint8_t byte = incoming.byte;
    fromHost_.pop_front();
    const Nanoseconds time = byteTime(incoming.baud);
    rxLineFree_ = start + time;
    if (!heard(incoming.baud, firmwareBaud())) {
        if (!fromHost_.empty()) {
            armReceive();
        }
        return;
    }
    // Still unread by the firmware: the byte that has just arrived and those
    // before it. A third one completing over two unread ones is lost.
    if (unread(uart_->input) > kReceiveBuffer) {
        ++overruns_;
    }

    avr_raise_irq(uartInput_, byte);
    noteReceived(byte, start, start + time);
    if (!fromHost_.empty()) {
        armReceive();
    }
}

// The next byte at its exact time, even in the middle of a batch.
void AvrBoard::armReceive() {
    if (receiveArmed_) {
        return;
    }
    receiveArmed_ = true;
    const Nanoseconds wait = rxLineFree_ - std::min(rxLineFree_, now());
    const std::uint64_t cycles = nsToCycles(wait) + 1; // rounded up
    avr_cycle_timer_register(
        avr_, cycles,
        [](avr_t*, avr_cycle_count_t, void* param) -> avr_cycle_count_t {
            auto* board = static_cast<AvrBoard*>(param);
            board->receiveArmed_ = false;
            board->injectReceived();
            return 0;
        },
        this);
}

void AvrBoard::onUartOutput(avr_irq_t*, std::uint32_t value, void* param) {
    auto* board = static_cast<AvrBoard*>(param);
    const Nanoseconds start = std::max(board->now(), board->txLineFree_);
    const unsigned baud = board->firmwareBaud();
    board->txLineFree_ = start + byteTime(baud);
    board->toHost_.push_back({std::uint8_t(value & 0xFF), board->txLineFree_, baud});
}

// Handed to the host once the byte has finished on the line. The command
// it ends is told first: what the listener does for it (the dump after "F")
// is done before the host can read the answer and look at the chip.
void AvrBoard::deliverSent() {
    while (!toHost_.empty() && toHost_.front().done <= now()) {
        const Outgoing byte = toHost_.front();
        toHost_.pop_front();
        noteSent(byte.byte, byte.done, byteTime(byte.baud));
        if (byte.garbled) {
            note("byte to the host lost: the firmware changed its rate while it was sent");
        } else if (peer_ && !lineCut_ && heard(byte.baud, hostBaud_)) {
            [[maybe_unused]] const ssize_t written = ::write(master_, &byte.byte, 1);
        }
    }
}

// ---------------------------------------------------------------------------
// The protocol as it goes by

std::size_t AvrBoard::expectedAnswer(char letter) const {
    switch (letter) {
    case 'R':
        return 512 * 16; // the program-memory blocks
    case 'B':
        return 1 + 2 * 16; // "B" and the configuration blocks
    case 'V':
        return 3; // "V", the version, the capabilities
    case 'G':
        return 1 + 256; // "G" and the data EEPROM
    default:
        return 1;
    }
}

void AvrBoard::noteReceived(std::uint8_t byte, Nanoseconds start, Nanoseconds end) {
    // A frame whose bytes stopped coming was dropped by the firmware (its
    // deadline between the bytes of a frame is 200 ms): what comes now is
    // a command.
    constexpr Nanoseconds kFrameDropped = 200'000'000;
    if (current_ && frameBytesLeft_ > 0 && start > current_->received + kFrameDropped) {
        finishCommand();
    }
    if (current_ && frameBytesLeft_ > 0) {
        if (current_->letter == 'W' && frameBytesLeft_ == 18) {
            current_->address = std::uint16_t(byte << 8);
        } else if (current_->letter == 'W' && frameBytesLeft_ == 17) {
            current_->address |= byte;
        } else if (current_->letter == 'D' && current_->bytesIn == 1) {
            current_->address = byte;
        } else if (current_->letter == 'D' && current_->bytesIn == 2) {
            frameBytesLeft_ += byte; // the count: that many bytes follow
        }
        --frameBytesLeft_;
        lastByteIn_ = end;
        current_->received = end;
        ++current_->bytesIn;
        current_->lineIn += end - start;
        return;
    }
    finishCommand(); // one that went unanswered
    lastByteIn_ = end;
    current_ = BoardCommand{};
    current_->letter = char(byte);
    current_->sent = start;
    current_->received = end;
    current_->bytesIn = 1;
    current_->lineIn = end - start;
    current_->workBefore = chip_.work();
    // The bytes that follow the letter: a frame, a rate code, the address
    // and count of "D" (then its bytes).
    frameBytesLeft_ = byte == 'W' ? 18 : byte == 'U' ? 1 : byte == 'D' ? 2 : 0;
}

void AvrBoard::noteSent(std::uint8_t byte, Nanoseconds done, Nanoseconds time) {
    if (!current_) {
        return;
    }
    if (current_->answer.size() < 4) {
        current_->answer += char(byte);
    }
    ++current_->bytesOut;
    current_->answered = done;
    current_->lineOut += time;
    if (frameBytesLeft_ == 0 && current_->bytesOut >= expectedAnswer(current_->letter)) {
        finishCommand();
    }
}

void AvrBoard::finishCommand() {
    if (current_ && commandListener_) {
        current_->workAfter = chip_.work();
        commandListener_(*current_);
    }
    current_.reset();
    frameBytesLeft_ = 0;
}

} // namespace valdrix::board

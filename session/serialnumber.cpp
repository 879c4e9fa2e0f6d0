#include "session/serialnumber.h"

#include "common/error.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>

#include <QDeadlineTimer>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace valdrix::session {

namespace {

constexpr std::uint16_t kRetlw = 0x3400; // RETLW k: 11 01xx kkkk kkkk
constexpr int kIdBitsPerLocation = 4;
constexpr int kWordBits = 14;
constexpr int kByteBits = 8;

int bitsPerWord(SerialFormat format) {
    switch (format) {
    case SerialFormat::Retlw:
        return kByteBits;
    case SerialFormat::Word:
        return kWordBits;
    case SerialFormat::Id:
        break;
    }
    return kIdBitsPerLocation;
}

int wordCount(const SerialPlan& plan) {
    return plan.format == SerialFormat::Id ? chip::kIdLocationCount : plan.size;
}

std::uint16_t firstAddress(const SerialPlan& plan) {
    return plan.format == SerialFormat::Id ? chip::kIdLocationsAddress : plan.address;
}

QString hex4(std::uint32_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// A counter file that cannot be read, written or locked.
[[noreturn]] void counterError(const QString& path, const QString& why) {
    throw FileError(
        QCoreApplication::translate("valdrix::session", "Fichier compteur %1 : %2").arg(path, why));
}

// The counter file's lock, held while it is read, changed and written: one
// run at a time, whatever the number of ports. On Unix an flock() on a file
// beside it, which the system lets go of when the run dies, however it
// dies (a lock file with the run's name in it can outlive a run killed at
// the wrong moment and stop every run after it); elsewhere QLockFile.
class CounterLock {
public:
    explicit CounterLock(const QString& counterPath) : path_(counterPath) {
        const QString lockPath = counterPath + QStringLiteral(".lock");
#ifdef Q_OS_UNIX
        fd_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            counterError(path_, QCoreApplication::translate("valdrix::session",
                                                            "impossible d'écrire à côté de lui"));
        QDeadlineTimer deadline(kWaitMs);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                fail(QCoreApplication::translate("valdrix::session",
                                                 "impossible d'écrire à côté de lui"));
            if (deadline.hasExpired())
                fail(QCoreApplication::translate("valdrix::session",
                                                 "verrouillé par un autre programme"));
            QThread::msleep(5);
        }
#else
        lock_ = std::make_unique<QLockFile>(lockPath);
        if (!lock_->tryLock(kWaitMs))
            counterError(path_, lock_->error() == QLockFile::PermissionError
                                    ? QCoreApplication::translate(
                                          "valdrix::session", "impossible d'écrire à côté de lui")
                                    : QCoreApplication::translate(
                                          "valdrix::session", "verrouillé par un autre programme"));
#endif
    }
    CounterLock(const CounterLock&) = delete;
    CounterLock& operator=(const CounterLock&) = delete;
    ~CounterLock() {
#ifdef Q_OS_UNIX
        if (fd_ >= 0)
            ::close(fd_); // and the lock with it
#endif
    }

private:
    // A run holds the lock for one read and one write of a few bytes.
    static constexpr int kWaitMs = 15'000;

#ifdef Q_OS_UNIX
    [[noreturn]] void fail(const QString& why) {
        ::close(std::exchange(fd_, -1));
        counterError(path_, why);
    }
    int fd_ = -1;
#else
    std::unique_ptr<QLockFile> lock_;
#endif
    QString path_;
};

} // namespace

std::optional<SerialFormat> serialFormatFromName(const QString& name) {
    for (const SerialFormat format : {SerialFormat::Retlw, SerialFormat::Word, SerialFormat::Id})
        if (name == QLatin1String(serialFormatName(format)))
            return format;
    return std::nullopt;
}

const char* serialFormatName(SerialFormat format) {
    switch (format) {
    case SerialFormat::Retlw:
        return "retlw";
    case SerialFormat::Word:
        return "word";
    case SerialFormat::Id:
        break;
    }
    return "id";
}

int defaultSerialSize(SerialFormat format) {
    switch (format) {
    case SerialFormat::Retlw:
        return 2;
    case SerialFormat::Word:
        return 1;
    case SerialFormat::Id:
        break;
    }
    return chip::kIdLocationCount;
}

qint64 largestSerial(const SerialPlan& plan) {
    const int bits = bitsPerWord(plan.format) * wordCount(plan);
    return bits >= 63 ? std::numeric_limits<qint64>::max() : (qint64(1) << bits) - 1;
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> serialWords(const SerialPlan& plan,
                                                                 qint64 number) {
    const int bits = bitsPerWord(plan.format);
    const int count = wordCount(plan);
    const auto mask = std::uint64_t((1u << bits) - 1);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> words;
    for (int i = 0; i < count; ++i) {
        // Most significant first: the first word holds the highest bits.
        const int shift = bits * (count - 1 - i);
        const auto part = shift < 64 ? std::uint16_t((std::uint64_t(number) >> shift) & mask) : 0;
        const auto address = std::uint16_t(firstAddress(plan) + i);
        words.emplace_back(
            address, plan.format == SerialFormat::Retlw ? std::uint16_t(kRetlw | part) : part);
    }
    return words;
}

std::optional<QString> serialPlacementProblem(const SerialPlan& plan,
                                              const image::ChipImage& image) {
    const std::uint16_t first = firstAddress(plan);
    const auto last = std::uint32_t(first + wordCount(plan) - 1);
    if (plan.format == SerialFormat::Id) {
        for (std::uint32_t address = first; address <= last; ++address)
            if (image.config.isGiven(address))
                return QCoreApplication::translate(
                    "valdrix::session",
                    "Le numéro de série irait dans les emplacements ID (2000-2003), que le "
                    "fichier ou --id donnent déjà.");
        return std::nullopt;
    }
    if (!image.prog.layout().contains(first) || !image.prog.layout().contains(last))
        return QCoreApplication::translate(
                   "valdrix::session",
                   "Le numéro de série (%1-%2) sort de la mémoire programme (0000-0FFF).")
            .arg(hex4(first), hex4(last));
    for (std::uint32_t address = first; address <= last; ++address)
        if (image.prog.isGiven(address))
            return QCoreApplication::translate(
                       "valdrix::session",
                       "Le numéro de série (%1-%2) recouvre le mot %3, que le fichier emploie.")
                .arg(hex4(first), hex4(last), hex4(address));
    return std::nullopt;
}

std::optional<QString> serialRangeProblem(const SerialPlan& plan, qint64 number) {
    if (number >= 0 && number <= largestSerial(plan))
        return std::nullopt;
    return QCoreApplication::translate(
               "valdrix::session",
               "Le numéro de série %1 ne tient pas dans le format %2 (%3 au plus).")
        .arg(number)
        .arg(QString::fromLatin1(serialFormatName(plan.format)))
        .arg(largestSerial(plan));
}

void writeSerial(const SerialPlan& plan, qint64 number, image::ChipImage& image) {
    for (const auto& [address, word] : serialWords(plan, number)) {
        image.prog.setWord(address, word);
        image.config.setWord(address, word);
    }
}

QString defaultCounterPath(const QString& hexPath) {
    return hexPath + QStringLiteral(".serial");
}

SerialCounter::SerialCounter(QString path, qint64 start, qint64 step)
    : path_(std::move(path)), start_(start), step_(step) {}

// The file, a line a fact:
//   next 1004
//   free 1001      (given back by a chip that failed)
//   claimed 1003   (on its way to a chip, or lost with a run that died)
SerialCounter::State SerialCounter::read() const {
    State state;
    state.next = start_;
    QFile file(path_);
    if (!file.exists())
        return state;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        counterError(path_, file.errorString());
    bool nextSeen = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QList<QByteArray> parts = raw.trimmed().split(' ');
        if (parts.size() == 1 && parts[0].isEmpty())
            continue;
        bool ok = parts.size() == 2;
        const qint64 value = ok ? parts[1].toLongLong(&ok) : 0;
        if (!ok || value < 0)
            counterError(path_,
                         QCoreApplication::translate("valdrix::session", "ligne illisible « %1 »")
                             .arg(QString::fromUtf8(raw)));
        if (parts[0] == "next") {
            state.next = value;
            nextSeen = true;
        } else if (parts[0] == "free") {
            state.free.push_back(value);
        } else if (parts[0] == "claimed") {
            state.claimed.push_back(value);
        } else {
            counterError(path_,
                         QCoreApplication::translate("valdrix::session", "ligne illisible « %1 »")
                             .arg(QString::fromUtf8(raw)));
        }
    }
    if (!nextSeen)
        counterError(path_, QCoreApplication::translate("valdrix::session",
                                                        "le prochain numéro (next) manque"));
    std::sort(state.free.begin(), state.free.end());
    return state;
}

void SerialCounter::write(const State& state) const {
    QByteArray text = "next " + QByteArray::number(state.next) + '\n';
    for (const qint64 number : state.free)
        text += "free " + QByteArray::number(number) + '\n';
    for (const qint64 number : state.claimed)
        text += "claimed " + QByteArray::number(number) + '\n';
    // Written beside it, flushed to the disk, then renamed over it: the file
    // is the old one or the new one, never a part of either.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        counterError(path_, file.errorString());
}

template <typename Change> void SerialCounter::change(Change&& change) {
    const CounterLock lock(path_);
    State state = read();
    change(state);
    write(state);
}

qint64 SerialCounter::peek() const {
    const State state = read();
    return state.free.empty() ? state.next : state.free.front();
}

qint64 SerialCounter::claim() {
    qint64 number = 0;
    change([&](State& state) {
        if (!state.free.empty()) {
            number = state.free.front();
            state.free.erase(state.free.begin());
        } else {
            number = state.next;
            state.next += step_;
        }
        state.claimed.push_back(number);
    });
    return number;
}

void SerialCounter::markUsed(qint64 number) {
    change([&](State& state) { std::erase(state.claimed, number); });
}

void SerialCounter::giveBack(qint64 number) {
    change([&](State& state) {
        if (std::erase(state.claimed, number) > 0)
            state.free.push_back(number);
    });
}

void SerialCounter::setNext(qint64 number) {
    change([&](State& state) {
        state.next = number;
        state.free.clear();
    });
}

} // namespace valdrix::session

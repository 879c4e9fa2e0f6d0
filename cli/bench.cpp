#include "cli/bench.h"

#include "cli/commandline.h"
#include "common/error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

namespace valdrix::cli {

namespace {

const QString kSerial = QStringLiteral("serial");
const QString kSerialFormat = QStringLiteral("serial-format");
const QString kSerialSize = QStringLiteral("serial-size");
const QString kSerialFile = QStringLiteral("serial-file");
const QString kSerialClaimed = QStringLiteral("serial-claimed");
const QString kLog = QStringLiteral("log");
const QString kRepeat = QString::fromLatin1(kRepeatOption);

void tell(const QString& text) {
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
}

// The largest size of each format: the number stays within 56 bits.
int largestSize(session::SerialFormat format) {
    return format == session::SerialFormat::Retlw ? 7 : 4;
}

// "0F00,1000" or "0F00,1000,5": a hexadecimal address, a decimal start and
// step.
std::optional<session::SerialPlan> parseSerial(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    bool ok = false;
    session::SerialPlan plan;
    const uint address = parts[0].trimmed().toUInt(&ok, 16);
    if (!ok || address > 0xFFFF)
        return std::nullopt;
    plan.address = std::uint16_t(address);
    plan.start = parts[1].trimmed().toLongLong(&ok, 10);
    if (!ok || plan.start < 0)
        return std::nullopt;
    if (parts.size() == 3) {
        plan.step = parts[2].trimmed().toLongLong(&ok, 10);
        if (!ok || plan.step < 1)
            return std::nullopt;
    }
    return plan;
}

std::optional<QString> readSerial(const QCommandLineParser& parser, CommandLine& line) {
    const bool serialGiven = parser.isSet(kSerial);
    if (!serialGiven) {
        if (parser.isSet(kSerialFormat) || parser.isSet(kSerialSize) || parser.isSet(kSerialFile) ||
            parser.isSet(kSerialClaimed))
            return QCoreApplication::translate(
                "valdrix::cli",
                "--serial-format, --serial-size et --serial-file ne s'emploient qu'avec "
                "--serial.");
        return std::nullopt;
    }
    std::optional<session::SerialPlan> plan = parseSerial(parser.value(kSerial));
    if (!plan)
        return QCoreApplication::translate(
                   "valdrix::cli",
                   "Valeur incorrecte pour --serial : « %1 » (ADRESSE,DÉBUT[,PAS] : l'adresse en "
                   "hexadécimal, le début et le pas en décimal, par exemple 0F00,1000).")
            .arg(parser.value(kSerial));
    if (parser.isSet(kSerialFormat)) {
        const std::optional<session::SerialFormat> format =
            session::serialFormatFromName(parser.value(kSerialFormat));
        if (!format)
            return QCoreApplication::translate(
                       "valdrix::cli",
                       "Valeur incorrecte pour --serial-format : « %1 » (retlw, word ou id).")
                .arg(parser.value(kSerialFormat));
        plan->format = *format;
    }
    plan->size = session::defaultSerialSize(plan->format);
    if (parser.isSet(kSerialSize)) {
        if (plan->format == session::SerialFormat::Id)
            return QCoreApplication::translate(
                "valdrix::cli", "--serial-size ne s'emploie pas avec --serial-format id (quatre "
                                "emplacements ID, 16 bits).");
        bool ok = false;
        const int size = parser.value(kSerialSize).toInt(&ok);
        if (!ok || size < 1 || size > largestSize(plan->format))
            return QCoreApplication::translate(
                       "valdrix::cli", "Valeur incorrecte pour --serial-size : « %1 » (de 1 à %2).")
                .arg(parser.value(kSerialSize))
                .arg(largestSize(plan->format));
        plan->size = size;
    }
    if (parser.isSet(kSerialClaimed)) {
        bool ok = false;
        line.bench.claimedSerial = parser.value(kSerialClaimed).toLongLong(&ok);
        if (!ok)
            return QCoreApplication::translate("valdrix::cli",
                                               "Valeur incorrecte pour --serial-claimed : « %1 ».")
                .arg(parser.value(kSerialClaimed));
    }
    line.bench.serial = plan;
    line.bench.serialFile = parser.isSet(kSerialFile) ? parser.value(kSerialFile)
                                                      : session::defaultCounterPath(line.file);
    return std::nullopt;
}

std::vector<qint64>& serialsUsed() {
    static std::vector<qint64> used;
    return used;
}

QString serialsText(const std::vector<qint64>& numbers) {
    QStringList shown;
    for (const qint64 number : numbers)
        shown << QString::number(number);
    return shown.isEmpty() ? QStringLiteral("-") : shown.join(QStringLiteral(", "));
}

} // namespace

void addBenchOptions(QList<QCommandLineOption>& options) {
    options.append(QCommandLineOption(
        kSerial,
        QCoreApplication::translate(
            "valdrix::cli",
            "Avec --program : écrit un numéro de série dans chaque chip, DÉBUT pour le premier, "
            "puis de PAS en PAS (1 par défaut). Le prochain numéro est gardé dans un fichier "
            "compteur à côté du fichier HEX (fichier.hex.serial) : une fois ce fichier fait, il "
            "fait foi et DÉBUT n'est plus lu. Un numéro ne compte qu'après un chip programmé et "
            "vérifié ; celui d'un chip en échec passe au suivant."),
        QCoreApplication::translate("valdrix::cli", "ADRESSE,DÉBUT[,PAS]")));
    options.append(QCommandLineOption(
        kSerialFormat,
        QCoreApplication::translate(
            "valdrix::cli",
            "Forme du numéro : retlw (par défaut), ses octets, le plus fort d'abord, en "
            "instructions RETLW (34xx) à partir de l'ADRESSE, que le programme lit par un appel de "
            "table ; word, ses mots de 14 bits, le plus fort d'abord ; id, 16 bits dans les quatre "
            "emplacements ID, quatre bits chacun, comme __IDLOCS de gpasm (l'ADRESSE est alors "
            "ignorée)."),
        QStringLiteral("retlw|word|id")));
    options.append(QCommandLineOption(
        kSerialSize,
        QCoreApplication::translate(
            "valdrix::cli",
            "Taille du numéro : en octets pour retlw (2 par défaut), en mots pour word (1 par "
            "défaut)."),
        QStringLiteral("N")));
    options.append(QCommandLineOption(
        kSerialFile,
        QCoreApplication::translate(
            "valdrix::cli",
            "Le fichier compteur des numéros de série, à la place de fichier.hex.serial."),
        QCoreApplication::translate("valdrix::cli", "fichier")));
    QCommandLineOption claimed(kSerialClaimed, QString(), QStringLiteral("N"));
    claimed.setFlags(QCommandLineOption::HiddenFromHelp); // one port's run of several
    options.append(claimed);
    options.append(QCommandLineOption(
        kLog,
        QCoreApplication::translate(
            "valdrix::cli",
            "Avec --program : ajoute à ce fichier une ligne JSON par chip (JSON Lines) : l'heure, "
            "le port, le nom et le SHA-256 du fichier HEX, les mots de configuration écrits, "
            "l'identifiant et la révision lus, le numéro de série, le résultat (texte et code de "
            "sortie) et la durée. Le fichier n'est jamais réécrit ; s'il ne peut pas être écrit, "
            "rien n'est envoyé."),
        QCoreApplication::translate("valdrix::cli", "fichier")));
    options.append(QCommandLineOption(
        kRepeat, QCoreApplication::translate(
                     "valdrix::cli",
                     "Après chaque chip, attend Entrée pour le suivant (q pour finir) et refait la "
                     "même commande, le numéro de série suivant ; un résumé à la fin.")));
}

std::optional<QString> readBenchOptions(const QCommandLineParser& parser, CommandLine& line) {
    if ((parser.isSet(kSerial) || parser.isSet(kLog)) && line.action != Action::Program)
        return QCoreApplication::translate("valdrix::cli",
                                           "--serial et --log ne s'emploient qu'avec --program.");
    line.bench.repeat = parser.isSet(kRepeat);
    if (line.bench.repeat && line.action != Action::Program && line.action != Action::Verify &&
        line.action != Action::Erase && line.action != Action::BlankCheck)
        return QCoreApplication::translate(
            "valdrix::cli",
            "--repeat ne s'emploie qu'avec --program, --verify, --erase ou --blank-check.");
    line.bench.logPath = parser.value(kLog);
    if (parser.isSet(kLog) && line.bench.logPath.isEmpty())
        return QCoreApplication::translate("valdrix::cli", "--log attend un nom de fichier.");
    return readSerial(parser, line);
}

BenchChip::BenchChip(const CommandLine& line) : line_(line), plan_(line.bench.serial) {
    clock_.start();
    if (!line.bench.logPath.isEmpty())
        log_ = std::make_unique<session::ChipLog>(line.bench.logPath);
    if (plan_)
        counter_ = std::make_unique<session::SerialCounter>(line.bench.serialFile, plan_->start,
                                                            plan_->step);
}

qint64 BenchChip::claim() {
    if (line_.bench.claimedSerial) {
        number_ = *line_.bench.claimedSerial;
        return *number_;
    }
    // A number too large is refused before it is claimed, so that it does
    // not stay in the counter file as one to give.
    if (const std::optional<QString> problem =
            session::serialRangeProblem(*plan_, counter_->peek()))
        throw FileError(*problem);
    number_ = counter_->claim();
    return *number_;
}

int BenchChip::finish(bool sent, const QString& port, const image::ChipImage& image,
                      std::optional<std::uint16_t> deviceId, const QString& outcome, int exitCode) {
    const bool used = exitCode == kSuccessExitCode || exitCode == kUnverifiableExitCode;
    int status = exitCode;
    try {
        if (number_) {
            if (used) {
                counter_->markUsed(*number_);
                serialsUsed().push_back(*number_);
            } else {
                counter_->giveBack(*number_);
            }
        }
    } catch (const Error& error) {
        tell(error.text());
        status = kFileExitCode;
    }
    if (!log_ || !sent)
        return status;
    session::ChipRecord record;
    record.time = started_;
    record.port = port;
    record.fileName = QFileInfo(line_.file).fileName();
    try {
        record.sha256 = session::fileSha256(line_.file);
    } catch (const Error&) {
        // the file went away since it was loaded: the line says so by its empty hash
    }
    record.config1 = image.config.word(chip::kConfig1Address);
    record.config2 = image.config.word(chip::kConfig2Address);
    record.deviceId = deviceId;
    record.serial = number_;
    record.outcome = outcome;
    record.exitCode = exitCode;
    record.durationMs = clock_.elapsed();
    try {
        log_->append(record);
    } catch (const Error& error) {
        tell(error.text());
        return status == kSuccessExitCode ? kFileExitCode : status;
    }
    return status;
}

std::vector<qint64> takeSerialsUsed() {
    return std::exchange(serialsUsed(), {});
}

std::vector<QStringList> claimPortSerials(const CommandLine& line) {
    if (!line.bench.logPath.isEmpty())
        session::ChipLog check(line.bench.logPath);
    std::vector<QStringList> extras(std::size_t(line.ports.size()));
    if (!line.bench.serial)
        return extras;
    session::SerialCounter counter(line.bench.serialFile, line.bench.serial->start,
                                   line.bench.serial->step);
    std::vector<qint64> claimed;
    for (QStringList& extra : extras) {
        // A number too large is refused before it is claimed; those claimed
        // for the ports before it are given back.
        if (const std::optional<QString> problem =
                session::serialRangeProblem(*line.bench.serial, counter.peek())) {
            for (const qint64 number : claimed)
                counter.giveBack(number);
            throw FileError(*problem);
        }
        claimed.push_back(counter.claim());
        extra << QStringLiteral("--%1=%2").arg(kSerialClaimed).arg(claimed.back());
    }
    return extras;
}

void notePortSerial(const QStringList& extraArguments, int exitCode) {
    if (extraArguments.isEmpty() ||
        (exitCode != kSuccessExitCode && exitCode != kUnverifiableExitCode))
        return;
    serialsUsed().push_back(extraArguments.front().section(QLatin1Char('='), 1).toLongLong());
}

int runRepeated(const std::function<std::vector<int>()>& once) {
    int succeeded = 0;
    int failed = 0;
    int firstFailure = kSuccessExitCode;
    for (;;) {
        for (const int exitCode : once()) {
            if (exitCode == kSuccessExitCode || exitCode == kUnverifiableExitCode) {
                ++succeeded;
            } else {
                ++failed;
                if (firstFailure == kSuccessExitCode)
                    firstFailure = exitCode;
            }
        }
        tell(QCoreApplication::translate("valdrix::cli", "Réussis : %1, en échec : %2")
                 .arg(succeeded)
                 .arg(failed));
        tell(QCoreApplication::translate(
            "valdrix::cli", "Insérez le circuit suivant puis appuyez sur Entrée (q pour finir)"));
        std::string answer;
        if (!std::getline(std::cin, answer) ||
            QString::fromLocal8Bit(answer).trimmed() == QLatin1String("q"))
            break;
    }
    tell(
        QCoreApplication::translate("valdrix::cli", "Fin de la série : %1 programmés, %2 en échec.")
            .arg(succeeded)
            .arg(failed));
    tell(QCoreApplication::translate("valdrix::cli", "Numéros de série employés : %1")
             .arg(serialsText(takeSerialsUsed())));
    return firstFailure;
}

} // namespace valdrix::cli

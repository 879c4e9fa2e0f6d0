// MainWindow, the production bench: Programmer > Numéro de série… (where
// each programming writes its number, and the next number), Programmer le
// suivant (Tout again, with the next number) and Journal des circuits…
// (the file each programming appends its line to). The numbers and the log
// are session/serialnumber.h and session/chiplog.h, as on the command line.

#include "app/window/mainwindow.h"

#include "cli/commandlinemode.h"
#include "common/error.h"
#include "common/settings.h"
#include "session/chiplog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

namespace valdrix::app {

using session::Command;

void MainWindow::setSerialAsker(SerialAsker asker) {
    serialAsker_ = std::move(asker);
}

void MainWindow::setLogChooser(LogChooser chooser) {
    logChooser_ = std::move(chooser);
}

QString MainWindow::counterPath() const {
    return session::defaultCounterPath(session_.fileName());
}

void MainWindow::showSerialLabel() {
    if (!serialLabel)
        return;
    if (!serialPlan_ || session_.fileName().isEmpty()) {
        serialLabel->clear();
        serialLabel->hide();
        return;
    }
    QString shown;
    try {
        shown =
            QCoreApplication::translate("valdrix::app::MainWindow", "N° de série suivant : %1")
                .arg(session::SerialCounter(counterPath(), serialPlan_->start, serialPlan_->step)
                         .peek());
    } catch (const Error& error) {
        shown = error.text();
    }
    serialLabel->setText(shown);
    serialLabel->adjustSize();
    serialLabel->show();
}

void MainWindow::onSerialNumber() {
    runCommand(Command::SerialNumber, [this] {
        SerialChoice current{serialPlan_, serialPlan_ ? serialPlan_->start : 1};
        if (serialPlan_ && !session_.fileName().isEmpty())
            current.next =
                session::SerialCounter(counterPath(), serialPlan_->start, serialPlan_->step).peek();
        const std::optional<SerialChoice> choice =
            serialAsker_ ? serialAsker_(this, current) : askSerialChoice(this, current);
        if (!choice)
            return;
        serialPlan_ = choice->plan;
        // A next number changed here is written into the file on show's
        // counter at once: it is the truth from now on.
        if (serialPlan_ && !session_.fileName().isEmpty() && choice->next != current.next)
            session::SerialCounter(counterPath(), serialPlan_->start, serialPlan_->step)
                .setNext(choice->next);
        showSerialLabel();
    });
}

void MainWindow::onProgramNext() {
    onProgram();
}

void MainWindow::onChipLog() {
    runCommand(Command::ChipLog, [this] {
        const std::optional<QString> path =
            logChooser_ ? logChooser_(this) : [this]() -> std::optional<QString> {
            const QString chosen = QFileDialog::getSaveFileName(
                this,
                QCoreApplication::translate("valdrix::app::MainWindow", "Journal des circuits"),
                chipLogPath_, QString(), nullptr, QFileDialog::DontConfirmOverwrite);
            return chosen.isEmpty() ? std::nullopt : std::optional(chosen);
        }();
        if (path) {
            // Opened once here so that a log that cannot be written is
            // said now, not after a chip.
            session::ChipLog check(*path);
            chipLogPath_ = *path;
            settings::setChipLog(chipLogPath_); // kept for the next run
        }
    });
}

// The log is opened and the number claimed before anything is sent; the
// number is settled, and the line appended, however the chip ends.
session::Report MainWindow::programOnBench() {
    QElapsedTimer clock;
    clock.start();
    const QDateTime started = QDateTime::currentDateTime();
    std::optional<session::ChipLog> log;
    if (!chipLogPath_.isEmpty())
        log.emplace(chipLogPath_);
    std::optional<session::SerialCounter> counter;
    std::optional<qint64> number;
    if (serialPlan_) {
        if (const std::optional<QString> problem =
                session::serialPlacementProblem(*serialPlan_, session_.image()))
            throw FileError(*problem);
        counter.emplace(counterPath(), serialPlan_->start, serialPlan_->step);
        if (const std::optional<QString> problem =
                session::serialRangeProblem(*serialPlan_, counter->peek()))
            throw FileError(*problem);
        number = counter->claim();
    }
    session::Report report;
    QString outcome;
    int exitCode = cli::kChipExitCode;
    try {
        report = number ? session_.program(programmingOptions(), statusView, *serialPlan_, *number)
                        : session_.program(programmingOptions(), statusView);
        outcome = report.messages.empty() ? QString() : report.messages.front().text;
        exitCode = cli::exitCodeOf(report.verdict);
    } catch (const Error& error) {
        outcome = error.text();
        if (number)
            counter->giveBack(*number);
        showSerialLabel();
        throw;
    }
    const bool used = exitCode == cli::kSuccessExitCode || exitCode == cli::kUnverifiableExitCode;
    if (number)
        used ? counter->markUsed(*number) : counter->giveBack(*number);
    showSerialLabel();
    if (log) {
        session::ChipRecord record;
        record.time = started;
        record.port = session_.portName();
        record.fileName = QFileInfo(session_.fileName()).fileName();
        record.sha256 = session::fileSha256(session_.fileName());
        record.config1 = session_.image().config.word(chip::kConfig1Address);
        record.config2 = session_.image().config.word(chip::kConfig2Address);
        record.deviceId = session_.deviceIdRead();
        record.serial = number;
        record.outcome = outcome.section(QLatin1Char('\n'), 0, 0);
        record.exitCode = exitCode;
        record.durationMs = clock.elapsed();
        log->append(record);
    }
    return report;
}

} // namespace valdrix::app

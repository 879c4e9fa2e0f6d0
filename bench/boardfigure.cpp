#include "bench/boardfigure.h"

#include "bench/bencherror.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace valdrix::bench {

namespace {

// "valdrix-board: Tout 5.158625 s simulated, line time of its bytes
// 5.088542 s (9770 in, 518 out), ratio 1.014"
std::optional<BoardRun> runLine(const QByteArray& output, const char* name) {
    const QRegularExpression pattern(
        QStringLiteral("%1 ([0-9.]+) s simulated, line time of its bytes ([0-9.]+) s")
            .arg(QLatin1String(name)));
    const auto match = pattern.match(QString::fromUtf8(output));
    if (!match.hasMatch())
        return std::nullopt;
    return BoardRun{match.captured(1).toDouble(), match.captured(2).toDouble()};
}

void runProgram(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VALDRIX_PROGRAM_PATH), arguments);
    check(program.waitForFinished(240000) && program.exitCode() == 0,
          "valdrix " + arguments.front().toStdString() +
              " through the board failed: " + program.readAllStandardError().toStdString());
}

// "valdrix-board: Tout+Lire+G 0.511927 s simulated, ..." and "valdrix-board:
// Tout+Lire+G the chip's own time 0.349220 s (...)": the last run of that name.
std::optional<ExtensionRun> extensionLine(const QByteArray& output, const char* name) {
    const QString text = QString::fromUtf8(output);
    const QString quoted = QRegularExpression::escape(QLatin1String(name));
    auto simulated =
        QRegularExpression(QStringLiteral("valdrix-board: %1 ([0-9.]+) s simulated").arg(quoted))
            .globalMatch(text);
    auto own = QRegularExpression(
                   QStringLiteral("valdrix-board: %1 the chip's own time ([0-9.]+) s").arg(quoted))
                   .globalMatch(text);
    std::optional<ExtensionRun> run;
    while (simulated.hasNext() && own.hasNext())
        run = ExtensionRun{simulated.next().captured(1).toDouble(),
                           own.next().captured(1).toDouble()};
    return run;
}

// valdrix-board on a port in `folder`, with its first line read.
void startBoard(QProcess& board, const QString& port) {
    board.setProcessChannelMode(QProcess::MergedChannels);
    board.start(QStringLiteral(VALDRIX_BOARD_PATH),
                {QStringLiteral("--firmware"), QStringLiteral(VALDRIX_FIRMWARE_ELF),
                 QStringLiteral("--link"), port});
    QByteArray output;
    while (!output.contains("valdrix-board: /dev/") && board.waitForReadyRead(30000))
        output += board.readAll();
    check(QFileInfo::exists(port), "valdrix-board did not start");
}

// One run of the program on a board of its own; what the board printed.
QByteArray runOnBoard(const QTemporaryDir& folder, QStringList arguments) {
    const QString port = folder.filePath(QStringLiteral("programmer"));
    QProcess board;
    startBoard(board, port);
    runProgram(arguments << QStringLiteral("--extensions") << QStringLiteral("on")
                         << QStringLiteral("--port") << port);
    board.terminate();
    check(board.waitForFinished(60000), "valdrix-board did not stop");
    return board.readAll();
}

int violationsOf(const QByteArray& output) {
    const auto match = QRegularExpression(QStringLiteral("model violations: (\\d+)"))
                           .match(QString::fromUtf8(output));
    check(match.hasMatch(), "valdrix-board did not count the violations");
    return match.captured(1).toInt();
}

ExtensionRun required(const std::optional<ExtensionRun>& run, const char* what) {
    check(run.has_value(), std::string("valdrix-board did not time ") + what);
    return *run;
}

} // namespace

std::optional<ExtensionFigures> measureExtension(const std::string& hex) {
    const QString firmware = QStringLiteral(VALDRIX_FIRMWARE_ELF);
    if (QStringLiteral(VALDRIX_BOARD_PATH).isEmpty() || firmware.isEmpty() ||
        !QFileInfo::exists(firmware))
        return std::nullopt;
    QTemporaryDir folder;
    const QString hexPath = folder.filePath(QStringLiteral("image.hex"));
    QFile file(hexPath);
    check(file.open(QIODevice::WriteOnly) && file.write(hex.data(), qint64(hex.size())) > 0,
          "cannot write the test image");
    file.close();
    const QString blink = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");

    ExtensionFigures figures;
    const QByteArray blinkRun = runOnBoard(folder, {QStringLiteral("--program"), blink});
    figures.blinkProgram = required(extensionLine(blinkRun, "Tout+Lire+G"), "blink's Tout+Lire+G");
    const QByteArray fullRun = runOnBoard(folder, {QStringLiteral("--program"), hexPath});
    figures.fullProgram =
        required(extensionLine(fullRun, "Tout+Lire+G"), "the image's Tout+Lire+G");
    const QByteArray readRun =
        runOnBoard(folder, {QStringLiteral("--read"), folder.filePath(QStringLiteral("read.hex")),
                            QStringLiteral("--force")});
    figures.fullRead = required(extensionLine(readRun, "Lire+G"), "Lire+G");
    figures.violations = violationsOf(blinkRun) + violationsOf(fullRun) + violationsOf(readRun);
    return figures;
}

std::optional<BoardFigures> measureThroughFirmware(const std::string& hex) {
    const QString boardPath = QStringLiteral(VALDRIX_BOARD_PATH);
    const QString firmware = QStringLiteral(VALDRIX_FIRMWARE_ELF);
    if (boardPath.isEmpty() || firmware.isEmpty() || !QFileInfo::exists(firmware))
        return std::nullopt;
    QTemporaryDir folder;
    const QString hexPath = folder.filePath(QStringLiteral("image.hex"));
    QFile file(hexPath);
    check(file.open(QIODevice::WriteOnly) && file.write(hex.data(), qint64(hex.size())) > 0,
          "cannot write the test image");
    file.close();
    const QString port = folder.filePath(QStringLiteral("programmer"));

    QProcess board;
    board.setProcessChannelMode(QProcess::MergedChannels);
    board.start(boardPath,
                {QStringLiteral("--firmware"), firmware, QStringLiteral("--link"), port});
    QByteArray output;
    while (!output.contains("valdrix-board: /dev/") && board.waitForReadyRead(30000))
        output += board.readAll();
    check(QFileInfo::exists(port), "valdrix-board did not start");

    runProgram({QStringLiteral("--program"), hexPath, QStringLiteral("--no-verify"),
                QStringLiteral("--port"), port});
    runProgram({QStringLiteral("--read"), folder.filePath(QStringLiteral("read.hex")),
                QStringLiteral("--port"), port});
    board.terminate();
    check(board.waitForFinished(60000), "valdrix-board did not stop");
    output += board.readAll();

    const auto tout = runLine(output, "Tout");
    check(tout.has_value(), "valdrix-board did not time \"Tout\"");
    const auto violations = QRegularExpression(QStringLiteral("model violations: (\\d+)"))
                                .match(QString::fromUtf8(output));
    check(violations.hasMatch(), "valdrix-board did not count the violations");
    return BoardFigures{*tout, runLine(output, "Lire"), violations.captured(1).toInt()};
}

} // namespace valdrix::bench

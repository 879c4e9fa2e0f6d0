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

} // namespace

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

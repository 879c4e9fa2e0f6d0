// The wire trace of the main window's commands (valdrix --trace FILE).

#include "link/wiretrace.h"
#include "tests/ops/simfixture.h"

using namespace valdrix::test;

namespace {

using WindowTraceTest = ProgrammerTest;

QStringList untimedLines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        lines << line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty);
    return lines;
}

} // namespace

TEST_F(WindowTraceTest, EffacerIsTracedFromThePortsOpening) {
    const QString path = folder.filePath(QStringLiteral("trace.txt"));
    valdrix::link::WireTrace trace(path);
    window.setTrace(&trace);
    window.onErase();
    window.setTrace(nullptr);

    EXPECT_EQ(recorder.messages, std::vector{information("Chip effacé")});
    const QStringList lines = untimedLines(path);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QString::fromStdString(sim.devicePath()) + " ouvert le "));
    EXPECT_EQ(lines[1], "> 45  |E|");
    EXPECT_EQ(lines[2], "< 45  |E|");
    EXPECT_EQ(lines[3], "");
}

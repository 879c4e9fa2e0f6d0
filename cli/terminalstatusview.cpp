#include "cli/terminalstatusview.h"

#include "common/terminal.h"
#include "ops/operations.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace valdrix::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr int kSmallestBar = 5;

} // namespace

QString percentText(int percent, int width) {
    return QCoreApplication::translate("valdrix::cli", "%1 %", "a percentage: 25 %")
        .arg(percent, width);
}

QString secondsText(qint64 ms) {
    return QLocale().toString(double(ms) / 1000.0, 'f', 1);
}

TerminalStatusView::TerminalStatusView(std::FILE* out, bool inPlace)
    : out_(out), inPlace_(inPlace) {}

namespace {

// The status texts as the operations show them, and the activity each names.
struct Activity {
    const char* status;
    const char* name;
};
const Activity kActivities[] = {
    {ops::kProgramStatus, QT_TRANSLATE_NOOP("valdrix::cli", "écriture")},
    {ops::kReadStatus, QT_TRANSLATE_NOOP("valdrix::cli", "lecture")},
    {ops::kVerifyStatus, QT_TRANSLATE_NOOP("valdrix::cli", "vérification")},
};

} // namespace

QStringList progressActivities() {
    QStringList names;
    for (const Activity& activity : kActivities)
        names << QCoreApplication::translate("valdrix::cli", activity.name);
    return names;
}

void TerminalStatusView::setStatusText(const QString& text) {
    for (const Activity& activity : kActivities)
        if (text == ops::shownText(activity.status))
            activity_ = QCoreApplication::translate("valdrix::cli", activity.name);
}

void TerminalStatusView::setProgressVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (visible) {
        // A new operation: its own clock and quarters. Nothing is drawn
        // until it moves the bar, so a command refused at its start leaves
        // no empty bar behind.
        shownFor_.start();
        barDrawn_ = false;
        drawnPercent_ = -1;
        drawnSeconds_ = -1;
        nextQuarter_ = lineStep_;
        return;
    }
    if (barDrawn_) {
        drawBar(percent(), shownFor_.elapsed() / 1000);
        print(QStringLiteral("\n"));
    }
    barDrawn_ = false;
}

void TerminalStatusView::setProgressPosition(int position) {
    position_ = position;
    if (!visible_)
        return;
    const int now = percent();
    if (inPlace_) {
        const qint64 seconds = shownFor_.elapsed() / 1000;
        if (now != drawnPercent_ || seconds != drawnSeconds_)
            drawBar(now, seconds);
        return;
    }
    // The activity's name, then the percentage as the language writes it.
    for (; nextQuarter_ <= now; nextQuarter_ += lineStep_)
        print(QStringLiteral("%1 %2\n").arg(activity_, percentText(nextQuarter_)));
}

int TerminalStatusView::percent() const {
    if (maximum_ <= 0)
        return 0;
    return std::clamp(int(qint64(position_) * 100 / maximum_), 0, 100);
}

// The line is kept one column short of the terminal's width: a line that
// fills it would wrap, and each redraw would then leave a line behind.
int TerminalStatusView::barWidth(qint64 seconds) const {
    const int columns = terminal::columns(out_);
    if (columns <= 0)
        return kBarWidth;
    const int figures = int(
        QStringLiteral("%1 [] %2 %3 s").arg(activity_, percentText(100)).arg(seconds, 3).size());
    return std::clamp(columns - 1 - figures, kSmallestBar, kBarWidth);
}

void TerminalStatusView::drawBar(int percent, qint64 seconds) {
    const int width = barWidth(seconds);
    const int filled = percent * width / 100;
    print(QStringLiteral("\r%1 [%2%3] %4 %5 s")
              .arg(activity_, QString(filled, QLatin1Char('#')),
                   QString(width - filled, QLatin1Char('-')), percentText(percent, 3))
              .arg(seconds, 3));
    barDrawn_ = true;
    drawnPercent_ = percent;
    drawnSeconds_ = seconds;
}

void TerminalStatusView::print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out_);
    std::fflush(out_);
}

} // namespace valdrix::cli

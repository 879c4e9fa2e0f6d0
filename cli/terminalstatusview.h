#pragma once

// The chip operations' progress on standard error. On a terminal, a bar with
// the percentage and the seconds elapsed, redrawn in place:
//   écriture [##########--------------------]  33 %   2 s
// the bar shortened to fit a narrow terminal without wrapping;
// anywhere else (a pipe, a log file), one plain line every quarter:
//   écriture 25 %
// (in English "writing 25%": each language writes its percentages).

#include "ops/statusview.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace valdrix::cli {

// A percentage as the interface's language writes it, the number right-
// aligned in `width` digits: "25 %" in French, "25%" in English.
QString percentText(int percent, int width = 0);

// Seconds with one decimal in the language's own sign: "6,1" in French,
// "6.1" in English (QLocale's default follows the language).
QString secondsText(qint64 ms);

// The names of the activities a progress line shows, translated.
QStringList progressActivities();

class TerminalStatusView final : public ops::StatusView {
public:
    // `inPlace`: redraw one line with carriage returns (a terminal).
    TerminalStatusView(std::FILE* out, bool inPlace);

    // What the running operation is called in the progress line
    // ("écriture", "lecture", "vérification").
    void setActivity(const QString& name) { activity_ = name; }
    // Off a terminal, a line every `percent` rather than every quarter.
    void setLineStep(int percent) { lineStep_ = percent; }

    // The window's labels have no place on a terminal; the status text of
    // an operation names its activity ("ZONE PROGRAMME": "écriture"), so
    // that an operation run by another shows its own.
    void setHeadingText(const QString&) override {}
    void setStatusText(const QString& text) override;
    void setStatusVisible(bool) override {}

    void setProgressVisible(bool visible) override;
    void setProgressMaximum(int maximum) override { maximum_ = maximum; }
    void setProgressPosition(int position) override;
    int progressPosition() const override { return position_; }
    int progressMaximum() const override { return maximum_; }

private:
    int percent() const;
    int barWidth(qint64 seconds) const;
    void drawBar(int percent, qint64 seconds);
    void print(const QString& text);

    std::FILE* out_;
    bool inPlace_;
    QString activity_;
    int maximum_ = 100;
    int position_ = 0;
    bool visible_ = false;
    QElapsedTimer shownFor_;
    // What is on screen: the bar's figures, or the last quarter printed.
    bool barDrawn_ = false;
    int drawnPercent_ = -1;
    qint64 drawnSeconds_ = -1;
    int lineStep_ = 25;
    int nextQuarter_ = 25; // the next line's percentage
};

} // namespace valdrix::cli

#pragma once

// The chip operations' view of the main window: the heading label, the
// status label and the progress bar.

#include "ops/statusview.h"

class QLabel;
class QProgressBar;

namespace valdrix::app {

class WidgetStatusView final : public ops::StatusView {
public:
    WidgetStatusView(QLabel* heading, QLabel* status, QProgressBar* progress)
        : heading_(heading), status_(status), progress_(progress) {}

    void setHeadingText(const QString& text) override;
    void setStatusText(const QString& text) override;
    void setStatusVisible(bool visible) override;
    void setProgressVisible(bool visible) override;
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;
    int progressPosition() const override;
    int progressMaximum() const override;

private:
    QLabel* heading_;
    QLabel* status_;
    QProgressBar* progress_;
};

// Labels are sized to their text.
void setLabelText(QLabel* label, const QString& text);

} // namespace valdrix::app

#include "app/views/widgetstatusview.h"

#include <QLabel>
#include <QProgressBar>

namespace valdrix::app {

void setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

void WidgetStatusView::setHeadingText(const QString& text) {
    setLabelText(heading_, text);
}

void WidgetStatusView::setStatusText(const QString& text) {
    setLabelText(status_, text);
}

void WidgetStatusView::setStatusVisible(bool visible) {
    status_->setVisible(visible);
}

void WidgetStatusView::setProgressVisible(bool visible) {
    progress_->setVisible(visible);
}

void WidgetStatusView::setProgressMaximum(int maximum) {
    progress_->setMaximum(maximum);
}

void WidgetStatusView::setProgressPosition(int position) {
    progress_->setValue(position);
}

int WidgetStatusView::progressPosition() const {
    return progress_->value();
}

int WidgetStatusView::progressMaximum() const {
    return progress_->maximum();
}

} // namespace valdrix::app

#pragma once

// A status view that shows nothing: the session's flows need a view, not a
// window. It keeps the progress figures, which the flows read back.

#include "ops/statusview.h"

namespace valdrix::test {

class QuietView : public ops::StatusView {
public:
    void setHeadingText(const QString&) override {}
    void setStatusText(const QString&) override {}
    void setStatusVisible(bool) override {}
    void setProgressVisible(bool) override {}
    void setProgressMaximum(int maximum) override { maximum_ = maximum; }
    void setProgressPosition(int position) override { position_ = position; }
    int progressPosition() const override { return position_; }
    int progressMaximum() const override { return maximum_; }

private:
    int maximum_ = 100;
    int position_ = 0;
};

} // namespace valdrix::test

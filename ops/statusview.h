#pragma once

// What the chip operations drive in the main window while they run: the
// heading label (headingLabel), the status label (statusLabel) and the progress bar.

#include "ops/stoprequest.h"

#include <QString>

namespace valdrix::ops {

class StatusView {
public:
    virtual ~StatusView() = default;
    virtual void setHeadingText(const QString& text) = 0; // headingLabel
    virtual void setStatusText(const QString& text) = 0;  // statusLabel
    virtual void setStatusVisible(bool visible) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual int progressPosition() const = 0;
    virtual int progressMaximum() const = 0;
    // The user's stop that the command looks at between frames; none: the
    // command cannot be stopped.
    virtual StopRequest* stopRequest() { return nullptr; }
};

} // namespace valdrix::ops

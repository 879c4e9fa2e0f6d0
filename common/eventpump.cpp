#include "common/eventpump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace valdrix {

void pumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace valdrix

#include "app/verifysetting.h"

#include <QSettings>

namespace valdrix::app {

namespace {

const QString kKey = QStringLiteral("verifyAfterProgramming");

QSettings settings() {
    return QSettings(QStringLiteral("Valdrix"), QStringLiteral("valdrix"));
}

} // namespace

bool verifyAfterProgramming() {
    return settings().value(kKey, false).toBool();
}

void setVerifyAfterProgramming(bool verify) {
    settings().setValue(kKey, verify);
}

} // namespace valdrix::app

#include "common/error.h"

namespace valdrix {

Error::Error(const QString& text) : std::runtime_error(text.toStdString()) {}

QString Error::text() const {
    return QString::fromUtf8(what());
}

QString withFullStop(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

} // namespace valdrix

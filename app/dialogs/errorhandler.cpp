#include "app/dialogs/errorhandler.h"

#include "app/dialogs/messages.h"

#include <QCoreApplication>

namespace valdrix::app {

QString applicationTitle(const QString& programFilePath) {
    const qsizetype folderEnd = programFilePath.lastIndexOf(QLatin1Char('/'));
    QString name = programFilePath.mid(folderEnd + 1);
    const qsizetype firstDot = name.indexOf(QLatin1Char('.'));
    if (firstDot >= 0)
        name.truncate(firstDot);
    return name.left(1).toUpper() + name.mid(1).toLower();
}

void reportError(const QString& text) {
    showMessage(MessageKind::Error, withFullStop(text),
                applicationTitle(QCoreApplication::applicationFilePath()));
}

} // namespace valdrix::app

#include "app/desktop/startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace valdrix::app {

QFont applicationFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QIcon applicationIcon() {
    const QString name = QStringLiteral("org.example.valdrix");
    QIcon own;
    for (const int size : {48, 256})
        own.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(name), QSize(size, size));
    return QIcon::fromTheme(name, own);
}

bool installQtFrench(QTranslator& translator) {
    if (!translator.load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace valdrix::app

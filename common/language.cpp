#include "common/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

namespace valdrix::language {

namespace {

const QString kTranslationFolder = QStringLiteral(":/i18n");
const QString kTranslationPrefix = QStringLiteral("valdrix_");
const QString kTranslationSuffix = QStringLiteral(".qm");

// "en-GB", "en_GB.UTF-8" and "EN" all speak "en".
QString languageOf(const QString& uiLanguage) {
    QString code = uiLanguage.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    return code.section(QLatin1Char('.'), 0, 0).toLower();
}

// The locale whose formats go with the language: the system's own when it
// already speaks it (en_GB keeps its day-month dates), else the language's
// main one (en_US, fr_FR).
QString& currentCode() {
    static QString code = QString::fromLatin1(kSourceLanguage);
    return code;
}

QLocale localeFor(const QString& code) {
    const QLocale system = QLocale::system();
    if (languageOf(system.name()) == code)
        return system;
    return QLocale(code);
}

} // namespace

QStringList available() {
    QStringList codes{QString::fromLatin1(kSourceLanguage)};
    const QStringList files =
        QDir(kTranslationFolder)
            .entryList({kTranslationPrefix + QLatin1Char('*') + kTranslationSuffix}, QDir::Files);
    for (const QString& file : files)
        codes << file.mid(kTranslationPrefix.size(),
                          file.size() - kTranslationPrefix.size() - kTranslationSuffix.size());
    return codes;
}

QString chosen(const QStringList& uiLanguages, const QStringList& speakable) {
    for (const QString& uiLanguage : uiLanguages)
        if (QString code = languageOf(uiLanguage); speakable.contains(code))
            return code;
    return QString::fromLatin1(kSourceLanguage);
}

QString forThisRun(const std::optional<QString>& requested) {
    const QStringList speakable = available();
    if (requested && speakable.contains(*requested))
        return *requested;
    return chosen(QLocale::system().uiLanguages(), speakable);
}

QString current() {
    return currentCode();
}

Translation::Translation(const QString& code) : code_(code) {
    currentCode() = code;
    QLocale::setDefault(localeFor(code));
    if (code != QLatin1String(kSourceLanguage) &&
        program_.load(kTranslationPrefix + code, kTranslationFolder))
        QCoreApplication::installTranslator(&program_);
    // Qt's texts are English: English needs no translation of them.
    if (code != QLatin1String("en") && qt_.load(QStringLiteral("qtbase_") + code,
                                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
}

} // namespace valdrix::language

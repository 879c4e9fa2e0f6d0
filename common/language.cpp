#include "common/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

#include <algorithm>

namespace valdrix::language {

namespace {

const QString kTranslationFolder = QStringLiteral(":/i18n");
const QString kTranslationPrefix = QStringLiteral("valdrix_");
const QString kTranslationSuffix = QStringLiteral(".qm");

// The forms of a language name, the most precise first, as Qt's own
// QTranslator::load(QLocale) tries them: "pt-BR", "pt_BR.UTF-8" and "PT_br"
// give "pt_br" then "pt"; "zh-Hant-TW" gives "zh_hant_tw", "zh_hant", "zh".
QStringList formsOf(const QString& name) {
    QString form = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0).toLower();
    form.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList forms;
    while (!form.isEmpty()) {
        forms << form;
        form.truncate(std::max<qsizetype>(form.lastIndexOf(QLatin1Char('_')), 0));
    }
    return forms;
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
    if (matching(system.name(), {code}) == code)
        return system;
    return QLocale(code);
}

bool loadQtTranslation(QTranslator& translator, const QString& code) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase_pt_BR, else qtbase_pt.
    for (const QString& form : formsOf(code))
        if (translator.load(QStringLiteral("qtbase_") + form, folder))
            return true;
    return false;
}

} // namespace

QStringList available() {
    QStringList codes{QString::fromLatin1(kSourceLanguage)};
    const QStringList files =
        QDir(kTranslationFolder)
            .entryList({kTranslationPrefix + QLatin1Char('*') + kTranslationSuffix}, QDir::Files);
    for (const QString& file : files) {
        const QString code =
            file.mid(kTranslationPrefix.size(),
                     file.size() - kTranslationPrefix.size() - kTranslationSuffix.size());
        // valdrix_fr.qm holds only the plural forms of the French sources.
        if (code != codes.front())
            codes << code;
    }
    return codes;
}

std::optional<QString> matching(const QString& name, const QStringList& speakable) {
    for (const QString& form : formsOf(name))
        for (const QString& code : speakable)
            if (code.compare(form, Qt::CaseInsensitive) == 0)
                return code;
    return std::nullopt;
}

QString chosen(const QStringList& uiLanguages, const QStringList& speakable) {
    for (const QString& uiLanguage : uiLanguages)
        if (std::optional<QString> code = matching(uiLanguage, speakable))
            return *code;
    return QString::fromLatin1(kSourceLanguage);
}

QString forThisRun(const std::optional<QString>& requested) {
    const QStringList speakable = available();
    if (requested)
        if (std::optional<QString> code = matching(*requested, speakable))
            return *code;
    return chosen(QLocale::system().uiLanguages(), speakable);
}

QString current() {
    return currentCode();
}

Translation::Translation(const QString& code, const QString& folder)
    : code_(code), previousCode_(currentCode()) {
    currentCode() = code;
    QLocale::setDefault(localeFor(code));
    const QString english = QString::fromLatin1(kFallbackLanguage);
    // A translation in progress leaves texts unfinished: the English one,
    // installed first, is asked for them after it (the last installed
    // translator is asked first).
    if (code != QLatin1String(kSourceLanguage) && code != english &&
        fallback_.load(kTranslationPrefix + english, kTranslationFolder))
        QCoreApplication::installTranslator(&fallback_);
    // French too: its counts take their forms from valdrix_fr.qm.
    if (program_.load(kTranslationPrefix + code, folder))
        QCoreApplication::installTranslator(&program_);
    // Qt's texts are English: English needs no translation of them.
    if (code != english && loadQtTranslation(qt_, code))
        QCoreApplication::installTranslator(&qt_);
}

Translation::~Translation() {
    currentCode() = previousCode_;
}

} // namespace valdrix::language

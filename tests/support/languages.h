#pragma once

// The languages the build makes, as translations/CMakeLists.txt lists them,
// for the tests that name them; and a language the program will never speak.

#include <QString>
#include <QStringList>

namespace valdrix::test {

// ISO 639 keeps qaa to qtz for local use: no translation will ever be one.
inline constexpr const char* kUnspokenLanguage = "qaa";
inline constexpr const char* kUnspokenLocale = "qaa_QA.UTF-8";

// "fr", then the build's translations in the order of their codes, as
// language::available() gives them.
inline QStringList builtLanguages() {
    QStringList translations =
        QString::fromLatin1(VALDRIX_LANGUAGES).split(QLatin1Char(','), Qt::SkipEmptyParts);
    translations.sort();
    return QStringList{QStringLiteral("fr")} + translations;
}

// "fr, de or en": the languages as a usage error lists them, `orWord` the
// language's own "or".
inline QString builtLanguagesText(const QString& orWord) {
    QStringList codes = builtLanguages();
    const QString last = codes.takeLast();
    return codes.join(QStringLiteral(", ")) + QLatin1Char(' ') + orWord + QLatin1Char(' ') + last;
}

} // namespace valdrix::test

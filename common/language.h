#pragma once

// The language of the interface. French is the program's own language: its
// texts are written in French, and French needs no translation file but for
// the plural forms of its counts (valdrix_fr.qm). Each
// other language is a translation embedded in the program (:/i18n/
// valdrix_<code>.qm, built from translations/valdrix_<code>.ts), so adding
// one takes no change here.

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <optional>

namespace valdrix::language {

inline constexpr const char* kSourceLanguage = "fr";
// What a translation in progress shows for the texts it has not translated
// yet: English is read by more of its users than French is.
inline constexpr const char* kFallbackLanguage = "en";

// "fr", then the code of each embedded translation ("en", "pt_BR"), in the
// order of their names.
QStringList available();

// The code in `speakable` that a language name stands for, by one rule for
// the system's languages and for --lang: case, "-" or "_" and an encoding do
// not matter, and a region the program has no translation for falls back to
// its language ("en-GB", "EN", "en_US.UTF-8": "en"; "pt-BR": "pt_BR" if
// there is one, else "pt"). Nothing when the language is not there.
std::optional<QString> matching(const QString& name, const QStringList& speakable);

// The first of the user's languages (best first, "en-GB", "de", "C") that
// the program speaks, else French: a C or POSIX locale, an unset LANG and a
// language without a translation all get French.
QString chosen(const QStringList& uiLanguages, const QStringList& speakable);

// The language for this run: the one `requested` (--lang) names when the
// program speaks it, else the system's UI languages (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, as QLocale::system().uiLanguages() reads them).
QString forThisRun(const std::optional<QString>& requested);

// The language of the Translation in place, French before any: what the
// texts are being made in (a run the program starts for itself is told it).
QString current();

// The program's translation for `code` and Qt's own (dialogs, standard
// buttons, the command-line parser's errors), installed in the running
// QCoreApplication for as long as this object lives; QLocale's default
// follows the language too, so that the numbers and dates Qt formats match
// the words around them. Made before the first text is: the texts are
// translated when they are made, never again.
class Translation {
public:
    // `folder`: where valdrix_<code>.qm is, the embedded translations but
    // for a test's own; the English one is always the embedded one.
    explicit Translation(const QString& code, const QString& folder = QStringLiteral(":/i18n"));
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    ~Translation();

    const QString& code() const { return code_; }

private:
    QString code_;
    QString previousCode_;
    QTranslator fallback_;
    QTranslator program_;
    QTranslator qt_;
};

} // namespace valdrix::language

#pragma once

// The language of the interface. French is the program's own language: its
// texts are written in French, and French needs no translation file. Each
// other language is a translation embedded in the program (:/i18n/
// valdrix_<code>.qm, built from translations/valdrix_<code>.ts), so adding
// one takes no change here.

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <optional>

namespace valdrix::language {

inline constexpr const char* kSourceLanguage = "fr";

// "fr", then the code of each embedded translation ("en").
QStringList available();

// The first of the user's languages (best first, "en-GB", "de", "C") that
// the program speaks, else French: a C or POSIX locale, an unset LANG and a
// language without a translation all get French.
QString chosen(const QStringList& uiLanguages, const QStringList& speakable);

// The language for this run: `requested` (--lang) when it is given, else the
// system's UI languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as
// QLocale::system().uiLanguages() reads them).
QString forThisRun(const std::optional<QString>& requested);

// The language of the last Translation made, French before any: what the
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
    explicit Translation(const QString& code);
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    const QString& code() const { return code_; }

private:
    QString code_;
    QTranslator program_;
    QTranslator qt_;
};

} // namespace valdrix::language

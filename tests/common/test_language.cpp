// The choice of the interface's language, and what installing one changes.

#include "common/language.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items)
        out << QString::fromLatin1(item);
    return out;
}

// The first of the user's languages that the program speaks, else French.
TEST(Language, FirstSpokenUiLanguageElseFrench) {
    const QStringList speakable = list({"fr", "en"});
    const struct {
        QStringList uiLanguages;
        const char* chosen;
    } cases[] = {
        {list({"en-US", "en"}), "en"},
        {list({"en-GB"}), "en"},
        {list({"EN_gb.UTF-8"}), "en"},
        {list({"fr-FR", "fr", "en"}), "fr"},
        {list({"fr-CA"}), "fr"},
        {list({"de-DE", "de"}), "fr"}, // no German: French, not English
        {list({"de", "en"}), "en"},    // LANGUAGE=de:en
        {list({"C"}), "fr"},
        {list({"POSIX"}), "fr"},
        {{}, "fr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language::chosen(c.uiLanguages, speakable), QLatin1String(c.chosen))
            << c.uiLanguages.join(u',').toStdString();
    // A language is spoken when its translation is there.
    EXPECT_EQ(language::chosen(list({"en-US"}), list({"fr"})), "fr");
}

TEST(Language, FrenchAndTheEmbeddedEnglish) {
    const QStringList available = language::available();
    ASSERT_FALSE(available.isEmpty());
    EXPECT_EQ(available.front(), "fr");
    EXPECT_TRUE(available.contains("en"));
    // --lang wins over the system, a language without translation does not.
    EXPECT_EQ(language::forThisRun(QStringLiteral("en")), "en");
    EXPECT_EQ(language::forThisRun(QStringLiteral("fr")), "fr");
}

// Installed, English translates the program's texts and makes QLocale's
// default English; gone, the French sources come back.
TEST(Language, InstalledForItsLifetime) {
    const QLocale before;
    const char* source = "Chip effacé";
    {
        const language::Translation english(QStringLiteral("en"));
        EXPECT_EQ(QCoreApplication::translate("valdrix::ops", source), "Chip erased");
        EXPECT_EQ(QLocale().language(), QLocale::English);
    }
    EXPECT_EQ(QCoreApplication::translate("valdrix::ops", source), QString::fromUtf8(source));
    {
        const language::Translation french(QStringLiteral("fr"));
        EXPECT_EQ(QCoreApplication::translate("valdrix::ops", source), QString::fromUtf8(source));
        EXPECT_EQ(QLocale().language(), QLocale::French);
    }
    QLocale::setDefault(before);
}

} // namespace
} // namespace valdrix::test

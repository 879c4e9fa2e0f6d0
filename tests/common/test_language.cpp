// The choice of the interface's language, and what installing one changes.

#include "common/language.h"
#include "tests/support/languages.h"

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
        {list({"qaa-QA", "C"}), "fr"}, // a language it does not speak: French, not English
        {list({"qaa", "en"}), "en"},   // LANGUAGE=qaa:en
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

// A translation for a region is chosen by the locale as Qt's own qtbase_pt_BR
// is: the region's first, else the language's; never another region's.
TEST(Language, RegionTranslationsFromTheLocale) {
    const QStringList speakable = list({"fr", "en", "pt_BR", "zh_CN", "zh_TW"});
    const struct {
        QStringList uiLanguages; // as QLocale::system() gives them for LANG
        const char* chosen;
    } cases[] = {
        {list({"pt-BR", "pt-Latn-BR", "pt"}), "pt_BR"},
        {list({"zh-CN", "zh-Hans-CN", "zh"}), "zh_CN"},
        {list({"zh-TW", "zh-Hant-TW"}), "zh_TW"},
        {list({"pt-PT", "pt-Latn-PT", "pt"}), "fr"}, // Portugal: not Brazil's
        {list({"zh-HK", "zh-Hant-HK"}), "fr"},
        {list({"qaa", "zh-TW"}), "zh_TW"}, // LANGUAGE=qaa:zh_TW
    };
    for (const auto& c : cases)
        EXPECT_EQ(language::chosen(c.uiLanguages, speakable), QLatin1String(c.chosen))
            << c.uiLanguages.join(u',').toStdString();
    // A language's own translation serves its regions.
    EXPECT_EQ(language::chosen(list({"pt-BR", "pt-Latn-BR", "pt"}), list({"fr", "pt"})), "pt");
}

// --lang takes the forms users type, by the same rule as the locale's.
TEST(Language, LangValuesByTheLocaleRule) {
    const QStringList speakable = list({"fr", "en", "pt_BR"});
    const struct {
        const char* given;
        const char* code; // nullptr: not spoken
    } cases[] = {
        {"en", "en"},          {"EN", "en"},       {"en_GB", "en"},    {"en-US", "en"},
        {"en_US.UTF-8", "en"}, {"pt-br", "pt_BR"}, {"PT_BR", "pt_BR"}, {"Fr", "fr"},
        {"pt", nullptr},       {"qaa", nullptr},   {"", nullptr},      {"e", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language::matching(QString::fromLatin1(c.given), speakable),
                  c.code ? std::optional<QString>(QString::fromLatin1(c.code)) : std::nullopt)
            << c.given;
}

TEST(Language, FrenchAndTheEmbeddedEnglish) {
    const QStringList available = language::available();
    ASSERT_FALSE(available.isEmpty());
    EXPECT_EQ(available.front(), "fr");
    EXPECT_TRUE(available.contains("en"));
    // Every language the build lists is embedded.
    EXPECT_EQ(available, test::builtLanguages());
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

// A translation in progress shows its unfinished texts in English, not in
// French: its users are more likely to read the one than the other.
TEST(Language, UnfinishedTextsOfATranslationInProgressAreEnglish) {
    const QLocale before;
    {
        const language::Translation inProgress(QStringLiteral("qaa"),
                                               QStringLiteral(":/test-i18n"));
        EXPECT_EQ(QCoreApplication::translate("valdrix::ops", "Chip effacé"), "qaa: chip effacé");
        EXPECT_EQ(QCoreApplication::translate("valdrix::ops", "Lecture complète"), "Read complete");
        // A draft the translator has not marked done is not shown either.
        EXPECT_EQ(QCoreApplication::translate("valdrix::ops", "Vérification réussie"),
                  "Verification successful");
    }
    EXPECT_EQ(QCoreApplication::translate("valdrix::ops", "Lecture complète"),
              QString::fromUtf8("Lecture complète"));
    QLocale::setDefault(before);
}

} // namespace
} // namespace valdrix::test

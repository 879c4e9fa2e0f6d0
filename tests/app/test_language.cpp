// The window's language: chosen from the user's languages before the window
// is made (English or German first asked for gives it, anything else French), and
// Qt's own dialogs in the same language; the menu texts are kept as they
// were made, translated.

#include "app/dialogs/filedialogs.h"
#include "app/window/mainwindow.h"
#include "common/language.h"
#include "tests/support/languages.h"
#include "tests/support/settingssandbox.h"

#include <QAbstractProxyModel>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace valdrix::test {
namespace {

// The window in a process of its own (languageprobe.cpp), started with
// LANG = `lang` (nullptr: unset) and nothing else of the locale.
QStringList probeWindow(const char* lang) {
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    if (lang)
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(VALDRIX_LANGUAGE_PROBE_PATH),
                {QStringLiteral(VALDRIX_TEST_SAMPLES_DIR "/breathe.hex")});
    EXPECT_TRUE(probe.waitForFinished(120000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// What the window says in one language: its menus (each item of the table
// below, in this order, among the menu's items, so that items added later
// do not change the test) and its messages.
struct WindowTexts {
    QString menuBar;
    std::vector<std::pair<QString, QStringList>> menus; // title, some of its items
    QStringList lines;                                  // other lines, exactly
};

const WindowTexts kEnglish{
    "File|Programmer|View|Help",
    {{"File", {"Open…", "Save As…", "Recent Files", "Quit"}},
     {"Programmer", {"Program", "Erase", "Read", "Verify", "Verify After Programming", "Port"}},
     {"View", {"Config ID", "Data EEPROM", "Program Memory", "Configuration"}},
     {"Help", {"About"}}},
    {"erase: Chip erased", "program: Programming successful", "caption: Valdrix program memory"},
};

const WindowTexts kGerman{
    "Datei|Programmiergerät|Ansicht|Hilfe",
    {{"Datei", {"Öffnen…", "Speichern unter…", "Zuletzt geöffnete Dateien", "Beenden"}},
     {"Programmiergerät",
      {"Programmieren", "Löschen", "Auslesen", "Verifizieren",
       "Nach dem Programmieren verifizieren", "Port"}},
     {"Ansicht", {"ID und Konfiguration", "Daten-EEPROM", "Programmspeicher", "Konfiguration"}},
     {"Hilfe", {"Über Valdrix"}}},
    {"erase: Chip gelöscht", "program: Programmierung erfolgreich",
     "caption: Valdrix Programmspeicher"},
};

const WindowTexts kFrench{
    "Fichier|Programmer|Voir|Aide",
    {{"Fichier", {"Ouvrir", "Enregistrer sous…", "Fichiers récents", "Quitter"}},
     {"Programmer",
      {"Tout", "Effacer", "Lire", "Vérifier", "Vérifier après programmation", "Port"}},
     {"Voir", {"Config ID", "Data", "Programme", "Configuration"}},
     {"Aide", {"A propos"}}},
    {"erase: Chip effacé", "program: Programmation réussie", "caption: Valdrix mémoire programme"},
};

const WindowTexts kSpanish{
    "Archivo|Programador|Ver|Ayuda",
    {{"Archivo", {"Abrir…", "Guardar como…", "Archivos recientes", "Salir"}},
     {"Programador",
      {"Grabar", "Borrar", "Leer", "Verificar", "Verificar después de grabar", "Puerto"}},
     {"Ver", {"ID y configuración", "EEPROM de datos", "Memoria de programa", "Configuración"}},
     {"Ayuda", {"Acerca de"}}},
    {"erase: Chip borrado", "program: Grabación correcta", "caption: Valdrix memoria de programa"},
};

// Whether `items` holds `wanted` in that order (other items between them).
bool holdsInOrder(const QStringList& items, const QStringList& wanted) {
    qsizetype at = 0;
    for (const QString& item : items)
        if (at < wanted.size() && item == wanted[at])
            ++at;
    return at == wanted.size();
}

void expectWindow(const QStringList& probed, const WindowTexts& expected) {
    const std::string all = probed.join(u'\n').toStdString();
    EXPECT_TRUE(probed.contains("menu bar: " + expected.menuBar)) << all;
    for (const auto& [title, items] : expected.menus) {
        const QString prefix = QStringLiteral("menu %1: ").arg(title);
        const auto line = std::find_if(probed.begin(), probed.end(),
                                       [&](const QString& l) { return l.startsWith(prefix); });
        ASSERT_NE(line, probed.end()) << prefix.toStdString() << "\n" << all;
        EXPECT_TRUE(holdsInOrder(line->mid(prefix.size()).split(u'|'), items))
            << line->toStdString();
    }
    for (const QString& text : expected.lines)
        EXPECT_TRUE(probed.contains(text)) << text.toStdString() << "\n" << all;
}

// The "keys ..." lines of a probe, one list of access keys a menu.
std::vector<QStringList> accessKeys(const QStringList& probed) {
    std::vector<QStringList> menus;
    for (const QString& line : probed)
        if (line.startsWith(QLatin1String("keys ")))
            menus.push_back(line.section(QStringLiteral(": "), 1).split(u'|'));
    return menus;
}

// A translation gives every item that has an access key in French one of
// its own, and no two items of a menu the same.
void expectAccessKeysLike(const QStringList& translated, const QStringList& french) {
    const std::vector<QStringList> keys = accessKeys(translated);
    const std::vector<QStringList> frenchKeys = accessKeys(french);
    ASSERT_EQ(keys.size(), frenchKeys.size());
    for (std::size_t menu = 0; menu < keys.size(); ++menu) {
        const std::string menuKeys = keys[menu].join(u'|').toStdString();
        ASSERT_EQ(keys[menu].size(), frenchKeys[menu].size()) << menuKeys;
        QStringList given;
        for (qsizetype item = 0; item < keys[menu].size(); ++item) {
            const QString& key = keys[menu][item];
            EXPECT_EQ(key == "-", frenchKeys[menu][item] == "-") << menuKeys;
            if (key == "-")
                continue;
            EXPECT_FALSE(given.contains(key)) << key.toStdString() << " twice in " << menuKeys;
            given << key;
        }
    }
}

// The formats (QLocale's default) are the user's own when the window speaks
// their language: en_GB keeps its day-month dates, fr_CA its own; another
// language's user gets the main locale of the window's language.
TEST(WindowLanguage, EnglishLocaleGivesTheEnglishWindowAnyOtherTheFrench) {
    const struct {
        const char* lang;
        const char* locale;
        const WindowTexts& texts;
    } translated[] = {{"en_US.UTF-8", "en_US", kEnglish},
                      {"en_GB.UTF-8", "en_GB", kEnglish},
                      {"de_DE.UTF-8", "de_DE", kGerman},
                      {"es_ES.UTF-8", "es_ES", kSpanish}};
    std::vector<QStringList> translatedWindows;
    for (const auto& [lang, locale, texts] : translated) {
        SCOPED_TRACE(lang);
        translatedWindows.push_back(probeWindow(lang));
        expectWindow(translatedWindows.back(), texts);
        EXPECT_TRUE(translatedWindows.back().contains(QStringLiteral("locale: ") + locale))
            << translatedWindows.back().join(u'\n').toStdString();
    }
    QStringList french;
    const std::pair<const char*, const char*> others[] = {
        {kUnspokenLocale, "fr_FR"}, {"fr_CA.UTF-8", "fr_CA"}, {"C", "fr_FR"}, {nullptr, "fr_FR"}};
    for (const auto& [lang, locale] : others) {
        SCOPED_TRACE(lang ? lang : "LANG unset");
        french = probeWindow(lang);
        expectWindow(french, kFrench);
        EXPECT_TRUE(french.contains(QStringLiteral("locale: ") + locale))
            << french.join(u'\n').toStdString();
    }
    for (const QStringList& window : translatedWindows)
        expectAccessKeysLike(window, french);
}

// A language installed in this process for one test, QLocale's default put
// back after it.
class InstalledLanguage : public ::testing::Test {
protected:
    ~InstalledLanguage() override { QLocale::setDefault(localeBefore_); }

private:
    QLocale localeBefore_;
};

// Whatever rewrites a menu text (a desktop's accelerator manager) finds the
// translated text put back, never the French one.
TEST_F(InstalledLanguage, MenuTextsAreKeptTranslated) {
    const language::Translation english(QStringLiteral("en"));
    SettingsSandbox settings;
    app::MainWindow window;
    for (QAction* item :
         {window.fileMenu->menuAction(), window.programAction, window.dataViewAction}) {
        const QString text = item->text();
        item->setText(QString(text).remove(u'&').prepend(u'&'));
        EXPECT_EQ(item->text(), text);
    }
    EXPECT_EQ(window.fileMenu->title(), "&File");
    EXPECT_EQ(window.programAction->text(), "&Program");
    EXPECT_EQ(window.dataViewAction->text(), "&Data EEPROM");
}

// Qt's dialogs speak the window's language, and QLocale's default (the
// numbers and dates Qt formats) follows it.
TEST_F(InstalledLanguage, QtDialogsSpeakTheSameLanguage) {
    const struct {
        const char* code;
        const char* cancel;
        QLocale::Language locale;
    } cases[] = {{"en", "Cancel", QLocale::English},
                 {"fr", "Annuler", QLocale::French},
                 {"de", "Abbrechen", QLocale::German},
                 {"es", "Cancelar", QLocale::Spanish}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const language::Translation translation(QString::fromLatin1(c.code));
        const auto dialog = app::createOpenDialog(nullptr, QString());
        QStringList buttons;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons << button->text();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.cancel)))
            << buttons.join(u',').toStdString();
        EXPECT_EQ(QLocale().language(), c.locale);
    }
}

// The sizes and dates of the files in Qt's file dialog follow the language,
// not the system's formats (C.UTF-8 in the tests: "2.00 KiB", "21 Dec 2026").
TEST_F(InstalledLanguage, FileDialogSizesAndDatesInTheLanguage) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.hex"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, ':'));
    file.close();
    const QDateTime modified = QFileInfo(path).lastModified();

    const language::Translation french(QStringLiteral("fr"));
    const QLocale shown(QLocale::French);
    ASSERT_NE(shown.formattedDataSize(2048), QLocale::system().formattedDataSize(2048));
    const auto dialog = app::createOpenDialog(nullptr, path);
    QAbstractProxyModel* list = dialog->proxyModel();
    ASSERT_TRUE(list);
    auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel());
    ASSERT_TRUE(files);
    const auto cell = [&](int column) {
        return list->mapFromSource(files->index(path, column)).data().toString();
    };
    // The list is read on a thread of Qt's: bounded only for a list that never comes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cell(1).isEmpty(); }, 30'000));
    EXPECT_EQ(cell(1), shown.formattedDataSize(2048));
    EXPECT_EQ(cell(3), shown.toString(modified, QLocale::ShortFormat));
}

} // namespace
} // namespace valdrix::test

// The top-level error handler: its text rule, its caption, and what becomes
// of the window after an error.

#include "appfixture.h"

#include "app/dialogs/errorhandler.h"
#include "app/menus/actionneeds.h"
#include "app/menus/portmenu.h"
#include "app/menus/recentfiles.h"
#include "common/error.h"

#include <QCoreApplication>
#include <QMenu>

#include <stdexcept>

namespace valdrix::test {
namespace {

using app::applicationTitle;
using app::MessageKind;
using app::withFullStop;

TEST(ErrorText, FullStopOnlyAfterCharactersBeyondTheDot) {
    const std::pair<QString, QString> cases[] = {
        {"abc", "abc."},
        {"x)", "x)"},
        {"", ""},
        {"fin.", "fin."},
        {"9", "9."},
        {"Attention !", "Attention !"},
        {"Accès au fichier refusé", "Accès au fichier refusé."},
        {"'$' n'est pas une valeur entière correcte", "'$' n'est pas une valeur entière correcte."},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(withFullStop(text), shown) << text.toStdString();
}

TEST(ErrorText, TitleIsTheProgramNameUpToItsFirstDot) {
    const std::pair<QString, QString> cases[] = {
        {"/usr/bin/valdrix", "Valdrix"},   {"VALDRIX.EXE", "Valdrix"},
        {"/opt/x/VALDRIX.exe", "Valdrix"}, {"my.prog.bin", "My"},
        {"/home/a.b/tool", "Tool"},        {"x", "X"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(applicationTitle(path), title) << path.toStdString();
}

using ErrorHandlerTest = MainWindowTest;

TEST_F(ErrorHandlerTest, AnErrorEndsItsCommandOnlyAndIsShownOnce) {
    const QString title = applicationTitle(QCoreApplication::applicationFilePath());
    bool afterThrow = false;
    window.runCommand(
        [&] {
            throw ConversionError("'$3G' n'est pas une valeur entière correcte");
            afterThrow = true;
        },
        false);
    window.runCommand([] { throw std::runtime_error("Unable to open com port (error 2)"); }, true);

    EXPECT_FALSE(afterThrow);
    EXPECT_EQ(recorder.messages,
              (std::vector<Message>{
                  {MessageKind::Error, "'$3G' n'est pas une valeur entière correcte.", title},
                  {MessageKind::Error, "Unable to open com port (error 2)", title}}));
    EXPECT_EQ(title, "Test_app");

    // The window goes on: the next command runs as usual.
    recorder.messages.clear();
    window.onProgram();
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ErrorHandlerTest, ProgrammerCommandDisablesWhatWouldDisturbItUntilItEnds) {
    const std::vector<QAction*> disturbing{
        window.openAction,       window.programAction,  window.eraseAction,      window.readAction,
        window.configViewAction, window.dataViewAction, window.programViewAction};
    const std::vector<QAction*> alwaysThere{window.quitAction, window.aboutAction};
    const auto enabled = [](const std::vector<QAction*>& items) {
        std::vector<bool> states;
        states.reserve(items.size());
        for (QAction* item : items)
            states.push_back(item->isEnabled());
        return states;
    };
    std::vector<bool> disturbingDuring, alwaysDuring;
    window.runCommand(
        [&] {
            disturbingDuring = enabled(disturbing);
            alwaysDuring = enabled(alwaysThere);
            throw PortError("Unable to open com port");
        },
        true);

    EXPECT_EQ(disturbingDuring, std::vector<bool>(disturbing.size(), false));
    EXPECT_EQ(alwaysDuring, std::vector<bool>(alwaysThere.size(), true));
    EXPECT_EQ(enabled(disturbing), std::vector<bool>(disturbing.size(), true));
    EXPECT_EQ(recorder.messages.size(), 1u);
}

// What each action declared where the menu is made is what a programmer
// command locks: the actions that need an idle programmer (the submenus
// included), with or without an image, and those alone.
TEST_F(ErrorHandlerTest, ProgrammerCommandLocksWhatTheActionsDeclared) {
    open(QStringLiteral(VALDRIX_FIXTURES "/blink.hex")); // for the items that need an image
    const QList<QAction*> locked = app::actionsNeeding(window, app::Need::IdleProgrammer) +
                                   app::actionsNeeding(window, app::Need::Image);
    const QList<QAction*> free = app::actionsNeeding(window, app::Need::Nothing) +
                                 app::actionsNeeding(window, app::Need::ImageToShow);
    for (QAction* action :
         {window.openAction, window.saveAsAction, window.programAction, window.eraseAction,
          window.readAction, window.verifyAction, window.verifyAfterProgrammingAction,
          window.verifyBeforeProtectAction, window.configViewAction, window.dataViewAction,
          window.programViewAction, window.recentFilesMenu->menuAction(),
          window.portMenu->menuAction()})
        EXPECT_TRUE(locked.contains(action)) << action->text().toStdString();
    for (QAction* action : {window.quitAction, window.aboutAction, window.configEditorAction})
        EXPECT_TRUE(free.contains(action)) << action->text().toStdString();

    std::vector<bool> lockedDuring, freeDuring;
    window.runCommand(
        [&] {
            for (QAction* action : locked)
                lockedDuring.push_back(action->isEnabled());
            for (QAction* action : free)
                freeDuring.push_back(action->isEnabled());
        },
        true);
    EXPECT_EQ(lockedDuring, std::vector<bool>(std::size_t(locked.size()), false));
    EXPECT_EQ(freeDuring, std::vector<bool>(std::size_t(free.size()), true));
    for (QAction* action : locked)
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(ErrorHandlerTest, PortThatCannotBeOpenedIsReportedAndTheMenuComesBack) {
    window.setPortName(folder.filePath("no-such-tty"));
    window.onErase();

    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_FALSE(window.serialLink().isOpen());
    EXPECT_TRUE(window.eraseAction->isEnabled());
    EXPECT_TRUE(window.openAction->isEnabled());
}

} // namespace
} // namespace valdrix::test

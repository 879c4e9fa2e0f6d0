// The about box and Aide > A propos.

#include "appfixture.h"

#include "app/dialogs/unit2.h"

#include <QLabel>

#include <optional>

namespace valdrix::test {
namespace {

class AboutBoxTest : public MainWindowTest {
protected:
    AboutBoxTest() {
        about.setUrlOpener([this](const QUrl& url) { opened.push_back(url); });
        window.setAboutBox(&about);
    }

    app::TForm2 about;
    std::vector<QUrl> opened;
};

TEST_F(AboutBoxTest, CreatedHiddenShownWithoutBlockingSameWindowAfterClosing) {
    EXPECT_TRUE(about.isHidden());
    window.Apropos2Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_FALSE(about.isModal());
    EXPECT_EQ(about.windowTitle(), "Valdrix");
    EXPECT_EQ(about.frameGeometry().size(), QSize(346, 204));

    window.Apropos2Click(); // again while open: still the one window
    EXPECT_TRUE(about.isVisible());

    EXPECT_TRUE(about.close());
    EXPECT_TRUE(about.isHidden());
    EXPECT_TRUE(window.isVisible());

    window.Apropos2Click();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(recorder.messages.empty());
}

// As main() sets it up: the box is made when first asked for, then kept.
TEST_F(MainWindowTest, AboutBoxMadeWhenFirstAskedFor) {
    std::optional<app::TForm2> made;
    int makings = 0;
    window.setAboutBoxMaker([&] {
        ++makings;
        return &made.emplace();
    });
    EXPECT_EQ(makings, 0);
    window.Apropos2Click();
    ASSERT_EQ(makings, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*made));
    EXPECT_TRUE(made->close());
    window.Apropos2Click();
    EXPECT_EQ(makings, 1);
    EXPECT_TRUE(made->isVisible());
}

TEST_F(AboutBoxTest, EscapeClosesIt) {
    window.Apropos2Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QApplication::setActiveWindow(&about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(about.isHidden());
    EXPECT_TRUE(window.isVisible());
    window.Apropos2Click(); // and it comes back
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutBoxTest, TextsAndPlaces) {
    const std::tuple<QLabel*, QString, QPoint> labels[] = {
        {about.Label1, "Valdrix", {148, 32}},
        {about.Label2, "Programmateur de PIC 16F88", {104, 72}},
        {about.Label3, VALDRIX_TEST_CREDIT, {108, 88}},
        {about.Label4, VALDRIX_TEST_WEB_ADDRESS, {128, 112}},
    };
    for (const auto& [label, text, place] : labels) {
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->pos(), place);
    }
    EXPECT_EQ(about.Panel1->geometry(), QRect(80, 56, 185, 9));
    // Beside them, below the link: the version and the licence, whole.
    EXPECT_EQ(about.Label5->text(), "Version " VALDRIX_TEST_VERSION ", licence GPL-3.0-or-later");
    EXPECT_GT(about.Label5->y(), about.Label4->geometry().bottom());
    EXPECT_TRUE(QRect(QPoint(), about.size()).contains(about.Label5->geometry()));
    EXPECT_TRUE(about.Label1->font().underline());
    EXPECT_EQ(about.Label1->font().pixelSize(), 19);
    EXPECT_TRUE(about.Label4->font().underline());
    EXPECT_EQ(about.Label4->font().pixelSize(), 13);
    EXPECT_EQ(about.Label4->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutBoxTest, ClickOnTheLinkOpensTheWebAddress) {
    window.Apropos2Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.Label4, Qt::LeftButton);
    QTest::mouseClick(about.Label2, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector{QUrl(VALDRIX_TEST_WEB_ADDRESS)});
}

} // namespace
} // namespace valdrix::test

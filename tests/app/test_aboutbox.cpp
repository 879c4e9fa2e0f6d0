// The about box and Aide > A propos.

#include "appfixture.h"

#include "app/dialogs/aboutbox.h"

#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <optional>

namespace valdrix::test {
namespace {

class AboutBoxTest : public MainWindowTest {
protected:
    AboutBoxTest() {
        about.setUrlOpener([this](const QUrl& url) { opened.push_back(url); });
        window.setAboutBox(&about);
    }

    app::AboutBox about;
    std::vector<QUrl> opened;
};

TEST_F(AboutBoxTest, CreatedHiddenShownWithoutBlockingSameWindowAfterClosing) {
    EXPECT_TRUE(about.isHidden());
    window.onAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_FALSE(about.isModal());
    EXPECT_EQ(about.windowTitle(), "Valdrix");
    // The original size, taller by the Close button and its gap.
    EXPECT_EQ(about.frameGeometry().size(), QSize(346, 204 + about.closeButton->height() + 8));

    window.onAbout(); // again while open: still the one window
    EXPECT_TRUE(about.isVisible());

    EXPECT_TRUE(about.close());
    EXPECT_TRUE(about.isHidden());
    EXPECT_TRUE(window.isVisible());

    window.onAbout();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(recorder.messages.empty());
}

// As main() sets it up: the box is made when first asked for, then kept.
TEST_F(MainWindowTest, AboutBoxMadeWhenFirstAskedFor) {
    std::optional<app::AboutBox> made;
    int makings = 0;
    window.setAboutBoxMaker([&] {
        ++makings;
        return &made.emplace();
    });
    EXPECT_EQ(makings, 0);
    window.onAbout();
    ASSERT_EQ(makings, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*made));
    EXPECT_TRUE(made->close());
    window.onAbout();
    EXPECT_EQ(makings, 1);
    EXPECT_TRUE(made->isVisible());
}

TEST_F(AboutBoxTest, EscapeClosesIt) {
    window.onAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QApplication::setActiveWindow(&about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(about.isHidden());
    EXPECT_TRUE(window.isVisible());
    window.onAbout(); // and it comes back
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutBoxTest, TextsAndPlaces) {
    const std::tuple<QLabel*, QString, QPoint> labels[] = {
        {about.titleLabel, "Valdrix", {148, 32}},
        {about.purposeLabel, "Programmateur de PIC 16F88", {104, 72}},
        {about.creditLabel, VALDRIX_TEST_CREDIT, {108, 88}},
        {about.linkLabel, VALDRIX_TEST_WEB_ADDRESS, {128, 112}},
    };
    // At the original's heights, each centred on the box (the original's
    // places centred them in its own font).
    for (const auto& [label, text, place] : labels) {
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->y(), place.y());
        EXPECT_LE(std::abs(label->geometry().center().x() - 346 / 2), 1) << text.toStdString();
    }
    // A Close button below the rest, inside the box, that closes it.
    ASSERT_NE(about.closeButton, nullptr);
    EXPECT_EQ(about.closeButton->text(), "Fermer");
    EXPECT_GT(about.closeButton->y(), about.versionLabel->geometry().bottom());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_TRUE(QRect(QPoint(), about.size()).contains(about.closeButton->geometry()));
    about.closeButton->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.barPanel->geometry(), QRect(80, 56, 185, 9));
    // Beside them, below the link: the version and the licence, whole.
    EXPECT_EQ(about.versionLabel->text(),
              "Version " VALDRIX_TEST_VERSION ", licence GPL-3.0-or-later");
    EXPECT_GT(about.versionLabel->y(), about.linkLabel->geometry().bottom());
    EXPECT_TRUE(QRect(QPoint(), about.size()).contains(about.versionLabel->geometry()));
    EXPECT_TRUE(about.titleLabel->font().underline());
    EXPECT_EQ(about.titleLabel->font().pixelSize(), 19);
    EXPECT_TRUE(about.linkLabel->font().underline());
    EXPECT_EQ(about.linkLabel->font().pixelSize(), 13);
    EXPECT_EQ(about.linkLabel->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutBoxTest, ClickOnTheLinkOpensTheWebAddress) {
    window.onAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.linkLabel, Qt::LeftButton);
    QTest::mouseClick(about.purposeLabel, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector{QUrl(VALDRIX_TEST_WEB_ADDRESS)});
}

} // namespace
} // namespace valdrix::test

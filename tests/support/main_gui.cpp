// Test main for the main window; the offscreen platform unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

#include "frenchlocale.h"
#include "settingssandbox.h"

int main(int argc, char** argv) {
    valdrix::test::speakFrenchInThisProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    valdrix::test::sandboxSettingsForProcess(); // never the user's own settings
    valdrix::test::countInFrenchInThisProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

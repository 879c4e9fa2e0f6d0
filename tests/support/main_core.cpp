// Test main for the logic libraries: an event loop without widgets.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "frenchlocale.h"
#include "settingssandbox.h"

int main(int argc, char** argv) {
    valdrix::test::speakFrenchInThisProcess();
    QCoreApplication app(argc, argv);
    valdrix::test::sandboxSettingsForProcess(); // never the user's own settings
    valdrix::test::countInFrenchInThisProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

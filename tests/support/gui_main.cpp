// Test main for widget tests: the offscreen platform is chosen before the
// application object exists (test discovery runs these binaries at build time
// on machines without a display).
#include <QApplication>
#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    vell::test::UseCNumericLocale();
    return RUN_ALL_TESTS();
}

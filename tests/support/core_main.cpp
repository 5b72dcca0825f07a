// Test main for the instrument software and the device layer: a Qt core
// application (queued calls and timers need one), the "C" numeric locale.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    vell::test::UseCNumericLocale();
    return RUN_ALL_TESTS();
}

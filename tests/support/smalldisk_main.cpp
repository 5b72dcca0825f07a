// Test main of the writers on a full disk: the process enters a small file
// system of its own (SmallDisk.h) before anything starts a thread, then runs
// as core_main does.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "SmallDisk.h"
#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    vell::test::EnterSmallDisk(int64_t(8) << 20);
    QCoreApplication app(argc, argv);
    vell::test::UseCNumericLocale();
    return RUN_ALL_TESTS();
}

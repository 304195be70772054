#include "window_checks.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window system; the build lists them.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    // Well inside the CTest timeout of the window tests (tests/qt/CMakeLists.txt).
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new uitest::HangGuard(std::chrono::seconds(40)));
    return RUN_ALL_TESTS();
}

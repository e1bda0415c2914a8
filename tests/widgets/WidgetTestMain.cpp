#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// The widget tests need a QApplication; they run on the offscreen platform
// unless told otherwise, also when the test list is gathered at build time.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

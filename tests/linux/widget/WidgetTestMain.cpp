#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The windows are checked off screen: geometry, state and events, not pixels.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "linux/platform/x11/GlobalHotkeyX11.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// The second copy of the program in the two-clients tests: one attempt to take the hotkey.
int RegisterHotkeyOnce()
{
    const auto hotkey = lexenta::CreateGlobalHotkeyX11();
    const bool registered = hotkey->Register(1, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D);
    std::puts(registered ? "registered" : "refused");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--register-hotkey") == 0)
        return RegisterHotkeyOnce();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

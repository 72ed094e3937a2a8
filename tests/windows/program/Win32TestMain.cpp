// The Win32 front end's tests run on the GUI thread of a process with OLE initialised, as the
// program's own start-up leaves it.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::OleInitialize(nullptr);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    const int result = RUN_ALL_TESTS();
    ::OleUninitialize();
    return result;
}

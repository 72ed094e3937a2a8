/*
 * Enters the Windows program and returns RunLexenta's result as exit code.
 */
#include "windows/app/WindowsStartup.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return lexenta::win32::RunLexenta();
}

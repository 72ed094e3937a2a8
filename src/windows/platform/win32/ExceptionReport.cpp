/*
 * Shows an error message in a modal box without an owner window, under the application's title,
 * and returns once the user closes it.
 */
#include "windows/platform/ExceptionReport.h"

#include "core/ExceptionReportText.h"
#include "windows/platform/ProgramFile.h"
#include "windows/platform/win32/Text.h"

#include <windows.h>

namespace lexenta::win32 {

void ShowExceptionReport(const std::string& message)
{
    ::MessageBoxW(nullptr, Utf16(ExceptionReportText(message)).c_str(), ApplicationTitle().c_str(),
                  MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace lexenta::win32

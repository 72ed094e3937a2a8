#pragma once

#include <exception>
#include <string>

namespace lexenta::win32 {

// The error box for a failure nobody handled: the message (UTF-8) with the report's full stop,
// captioned with the application title. The program's windows take no input while it is open.
void ShowExceptionReport(const std::string& message);

// Runs an event handler and reports what escapes it, so that the program runs on after a failure.
// Nothing may leave a window procedure for the system that called it.
template <typename Handler>
void ReportingExceptions(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowExceptionReport(error.what());
    } catch (...) {
        ShowExceptionReport({});
    }
}

}  // namespace lexenta::win32

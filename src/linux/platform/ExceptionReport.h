#pragma once

#include <QString>

#include <exception>

namespace lexenta {

// The report's text: the message with a full stop added when its last character sorts after one.
QString ExceptionReportText(const QString& message);

// The error box for a failure nobody handled, captioned with the application title.
void ShowExceptionReport(const QString& message);

// Runs an event handler and reports what escapes it, so that the program runs on after a failure.
template <typename Handler>
void ReportingExceptions(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowExceptionReport(QString::fromUtf8(error.what()));
    }
}

}  // namespace lexenta

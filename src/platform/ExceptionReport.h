#pragma once

#include <QString>

namespace lexenta {

// The report's text: the message with a full stop added when its last character sorts after one.
QString ExceptionReportText(const QString& message);

// The error box for a failure nobody handled, captioned with the application title.
void ShowExceptionReport(const QString& message);

}  // namespace lexenta

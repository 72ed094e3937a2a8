/*
 * Formats an exception message through the core's UTF-16 routine and shows it in a critical
 * message box.
 */
#include "linux/platform/ExceptionReport.h"

#include "core/ExceptionReportText.h"

#include "linux/platform/ProgramFile.h"

#include <QMessageBox>

namespace lexenta {

QString ExceptionReportText(const QString& message)
{
    return QString::fromStdU16String(ExceptionReportText(std::u16string_view(message.toStdU16String())));
}

void ShowExceptionReport(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ExceptionReportText(message), QMessageBox::Ok);
    // Blocks in a nested event loop until the user closes the box.
    box.exec();
}

}  // namespace lexenta

/*
 * Shows a failure in a modal box that blocks until dismissed.
 */
#include "platform/ExceptionReport.h"

#include "platform/ProgramFile.h"

#include <QMessageBox>

namespace lexenta {

QString ExceptionReportText(const QString& message)
{
    // The empty check comes first because back() needs a character; "Failed" gains a stop,
    // "Failed!" does not.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ShowExceptionReport(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ExceptionReportText(message), QMessageBox::Ok);
    box.exec();
}

}  // namespace lexenta

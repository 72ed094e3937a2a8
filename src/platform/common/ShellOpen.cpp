/*
 * Passes an address to Qt's desktop services and returns their result.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace lexenta {

bool OpenInDefaultBrowser(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

}  // namespace lexenta

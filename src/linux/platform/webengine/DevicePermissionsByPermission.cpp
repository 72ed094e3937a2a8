#include "linux/platform/webengine/DevicePermissions.h"

#include <QWebEnginePage>
#include <QWebEnginePermission>

namespace lexenta {

// Qt WebEngine 6.8 and later: a request is an object of its own, answered by itself.
void RefuseDevicePermissions(QWebEnginePage& page)
{
    QObject::connect(&page, &QWebEnginePage::permissionRequested, &page,
                     [](QWebEnginePermission permission) { permission.deny(); });
}

}  // namespace lexenta

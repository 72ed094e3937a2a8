#include "linux/platform/webengine/DevicePermissions.h"

#include <QWebEnginePage>

namespace lexenta {

// Qt WebEngine before 6.8: a request names the page's origin and the feature it wants.
void RefuseDevicePermissions(QWebEnginePage& page)
{
    QObject::connect(&page, &QWebEnginePage::featurePermissionRequested, &page,
                     [&page](const QUrl& origin, QWebEnginePage::Feature feature) {
                         page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                     });
}

}  // namespace lexenta

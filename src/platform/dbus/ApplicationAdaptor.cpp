/*
 * Passes D-Bus activation on as the service's own signal; the other two calls do nothing.
 */
#include "platform/dbus/ApplicationAdaptor.h"

#include "platform/dbus/ApplicationService.h"

namespace lexenta {

ApplicationAdaptor::ApplicationAdaptor(ApplicationService* service) : QDBusAbstractAdaptor(service), service_(service) {}

void ApplicationAdaptor::Activate(const QVariantMap& platform_data)
{
    // Without a token in the map the signal still goes out, carrying an empty string.
    emit service_->ActivateRequested(platform_data.value(QStringLiteral("activation-token")).toString());
}

void ApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {}

void ApplicationAdaptor::ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {}

}  // namespace lexenta

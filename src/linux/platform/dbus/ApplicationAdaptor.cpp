#include "linux/platform/dbus/ApplicationAdaptor.h"

#include "linux/platform/dbus/ApplicationService.h"

namespace lexenta {

ApplicationAdaptor::ApplicationAdaptor(ApplicationService* service) : QDBusAbstractAdaptor(service), service_(service)
{
}

void ApplicationAdaptor::Activate(const QVariantMap& platform_data)
{
    // Some launchers send the token under the name of the older startup notification only; those
    // built on GLib send the same token under both.
    QString token = platform_data.value(QStringLiteral("activation-token")).toString();
    if (token.isEmpty())
        token = platform_data.value(QStringLiteral("desktop-startup-id")).toString();
    emit service_->ActivateRequested(token);
}

void ApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {}

void ApplicationAdaptor::ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {}

}  // namespace lexenta

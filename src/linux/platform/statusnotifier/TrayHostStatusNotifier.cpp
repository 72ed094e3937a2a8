#include "linux/platform/statusnotifier/TrayHostStatusNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace lexenta {
namespace {

constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";

// The watcher announces hosts coming and going but not the property they change, so each
// announcement is answered by asking for the property again; the latest answer counts.
class TrayHostStatusNotifier final : public TrayHost {
    Q_OBJECT
public:
    TrayHostStatusNotifier(const QDBusConnection& bus, QObject* parent)
        : TrayHost(parent),
          bus_(bus),
          watcherWatcher_(QLatin1String(kWatcherService), bus_, QDBusServiceWatcher::WatchForOwnerChange)
    {
        if (!bus_.isConnected())
            return;
        connect(&watcherWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    if (newOwner.isEmpty())
                        Set(false);
                    Ask();
                });
        for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
            bus_.connect(QLatin1String(kWatcherService), QLatin1String(kWatcherPath), QLatin1String(kWatcherInterface),
                         QLatin1String(signal), this, SLOT(Ask()));
        }
        Ask();
    }

    bool Available() const override { return available_; }

private slots:
    void Ask()
    {
        const quint64 question = ++questions_;
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(kWatcherService), QLatin1String(kWatcherPath),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << QLatin1String(kWatcherInterface) << QStringLiteral("IsStatusNotifierHostRegistered");
        // Asking must not start a watcher that is not running.
        call.setAutoStartService(false);
        auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, question](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            if (question != questions_)
                return;
            const QDBusPendingReply<QDBusVariant> reply = *finished;
            Set(!reply.isError() && reply.value().variant().toBool());
        });
    }

private:
    void Set(bool available)
    {
        if (available == available_)
            return;
        available_ = available;
        emit AvailabilityChanged(available_);
    }

    QDBusConnection bus_;
    QDBusServiceWatcher watcherWatcher_;
    quint64 questions_ = 0;
    bool available_ = false;
};

}  // namespace

std::unique_ptr<TrayHost> CreateTrayHostStatusNotifier(const QDBusConnection& bus, QObject* parent)
{
    return std::make_unique<TrayHostStatusNotifier>(bus, parent);
}

}  // namespace lexenta

#include "TrayHostStatusNotifier.moc"

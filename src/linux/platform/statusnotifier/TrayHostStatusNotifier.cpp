#include "linux/platform/statusnotifier/TrayHostStatusNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace lexenta {
namespace {

constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
// kded6 owns the watcher's name for a module it loads only once asked, and until then answers
// that the watcher's object is not there; once it is, it tells nobody of the host it already has.
// Such an answer is asked again a little later, five times, the last about three seconds on.
constexpr int kFirstRetryMs = 100;
constexpr int kRetries = 5;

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
        retries_ = 0;
        AskNow();
    }

private:
    void AskNow()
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
            if (reply.isError() && reply.error().type() == QDBusError::UnknownObject && retries_ < kRetries) {
                QTimer::singleShot(kFirstRetryMs << retries_++, this, [this, question] {
                    if (question == questions_)
                        AskNow();
                });
                return;
            }
            Set(!reply.isError() && reply.value().variant().toBool());
        });
    }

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
    int retries_ = 0;
    bool available_ = false;
};

}  // namespace

std::unique_ptr<TrayHost> CreateTrayHostStatusNotifier(const QDBusConnection& bus, QObject* parent)
{
    return std::make_unique<TrayHostStatusNotifier>(bus, parent);
}

}  // namespace lexenta

#include "TrayHostStatusNotifier.moc"

#include "platform/portal/GlobalHotkeyPortal.h"

#include "platform/portal/KGlobalAccelCheck.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalShortcut.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace lexenta {
namespace {

using portal::PortalRequest;

constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";
constexpr const char* kRegistryInterface = "org.freedesktop.host.portal.Registry";
// Desktops keep a binding under this name across runs (Plasma: in kglobalshortcutsrc), so that
// the key the user chose, or kept, is the key of every later run.
constexpr const char* kSessionToken = "lexenta";
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

class GlobalHotkeyPortal final : public GlobalHotkey {
    Q_OBJECT
public:
    GlobalHotkeyPortal(const QDBusConnection& bus, const QString& appId, QObject* parent)
        : GlobalHotkey(parent),
          bus_(bus),
          appId_(appId),
          portalWatcher_(QLatin1String(portal::kService), bus_, QDBusServiceWatcher::WatchForOwnerChange)
    {
        portal::RegisterShortcutTypes();
        connect(&portalWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                    PortalOwnerChanged(oldOwner, newOwner);
                });
        Subscribe("Activated", SLOT(OnActivated(QDBusMessage)));
        Subscribe("ShortcutsChanged", SLOT(OnShortcutsChanged(QDBusMessage)));
    }

    ~GlobalHotkeyPortal() override
    {
        // Nobody is told of a loss that comes with the end of the hotkey itself.
        ++generation_;
        CloseSession();
        ReleaseClaim();
    }

    // The portal knows shortcuts by name; the number only has to tell ours from none.
    quint32 AddAtom(const QString& name) override
    {
        shortcutId_ = name;
        return name.isEmpty() ? 0 : 1;
    }

    bool Register(quint32 id, Qt::KeyboardModifiers modifiers, Qt::Key key) override
    {
        Unregister();
        trigger_ = portal::TriggerFor(modifiers, key);
        if (trigger_.isEmpty() || shortcutId_.isEmpty() || appId_.isEmpty() || !bus_.isConnected())
            return false;
        id_ = id;
        wanted_ = true;
        Claim();
        return true;
    }

    void Unregister() override
    {
        if (!wanted_)
            return;
        wanted_ = false;
        ++generation_;
        CloseSession();
        ReleaseClaim();
        SetBoundTrigger({});
    }

    bool Available() const override { return !boundTrigger_.isEmpty(); }

private slots:
    void OnActivated(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 4 || !IsOurs(arguments[0], arguments[1]))
            return;
        const auto timestamp = static_cast<quint32>(arguments[2].toULongLong());
        const QString token = qdbus_cast<QVariantMap>(arguments[3]).value(QStringLiteral("activation_token")).toString();
        emit HotKeyPressed(id_, timestamp, token);
    }

    void OnShortcutsChanged(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 2 || session_.isEmpty() || arguments[0].value<QDBusObjectPath>().path() != session_)
            return;
        SetBoundTrigger(portal::TriggerOf(portal::ShortcutsFrom(arguments[1]), shortcutId_));
    }

    void OnSessionClosed()
    {
        DropSession();
        SetBoundTrigger({});
    }

private:
    void Subscribe(const char* signal, const char* slot)
    {
        bus_.connect(QLatin1String(portal::kService), QLatin1String(portal::kPath), QLatin1String(kInterface),
                     QLatin1String(signal), this, slot);
    }

    bool IsOurs(const QVariant& session, const QVariant& shortcut) const
    {
        return !session_.isEmpty() && session.value<QDBusObjectPath>().path() == session_ &&
               shortcut.toString() == shortcutId_;
    }

    // The desktop gives the key to whoever asks first under our session name, and would deliver it
    // to every copy of the program that asks under it: a name on the bus decides which copy that
    // is, as the first grab does on X11.
    QString ClaimName() const
    {
        return appId_ + u'.' + shortcutId_;
    }

    void Claim()
    {
        const quint64 generation = generation_;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
        call << ClaimName() << kDoNotQueue;
        WhenAnswered(call, [this, generation](const QDBusMessage& reply) {
            if (generation != generation_)
                return;
            const uint answer = reply.arguments().value(0).toUInt();
            if (reply.type() != QDBusMessage::ReplyMessage || (answer != kPrimaryOwner && answer != kAlreadyOwner))
                return;  // Another copy has the key; this one runs without.
            claimed_ = true;
            DeclareApplication(generation);
        });
    }

    void ReleaseClaim()
    {
        if (!claimed_)
            return;
        claimed_ = false;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
        call << ClaimName();
        bus_.asyncCall(call);
    }

    // Portals from 1.19 on name a program outside a sandbox only by what it declares before its
    // first other call; older ones do not know the call, which changes nothing for them.
    void DeclareApplication(quint64 generation)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(portal::kService), QLatin1String(portal::kPath),
                                                           QLatin1String(kRegistryInterface), QStringLiteral("Register"));
        call << appId_ << QVariantMap{};
        WhenAnswered(call, [this, generation](const QDBusMessage& reply) {
            if (generation != generation_)
                return;
            declared_ = reply.type() == QDBusMessage::ReplyMessage;
            // No portal at all: nothing to create a session with.
            if (reply.type() == QDBusMessage::ErrorMessage &&
                reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
                GiveUp();
                return;
            }
            CreateSession(generation);
        });
    }

    portal::Shortcuts WantedShortcuts() const
    {
        return {{shortcutId_,
                 {{QStringLiteral("description"), QStringLiteral("Show the dictionary window")},
                  {QStringLiteral("preferred_trigger"), trigger_}}}};
    }

    // Sends `method` of the portal with `arguments`, then `options` with a fresh request token,
    // and hands a successful answer to `answered`; a refusal or a failure ends the attempt.
    template <typename Answered>
    void Ask(const char* method, QVariantList arguments, QVariantMap options, quint64 generation, Answered answered)
    {
        const QString token = QStringLiteral("lexenta%1").arg(++requests_);
        options.insert(QStringLiteral("handle_token"), token);
        arguments << options;
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(portal::kService), QLatin1String(portal::kPath),
                                                           QLatin1String(kInterface), QLatin1String(method));
        call.setArguments(arguments);
        auto* request = new PortalRequest(bus_, token, call, this);
        connect(request, &PortalRequest::Answered, this,
                [this, generation, answered](uint code, const QVariantMap& results) {
                    if (generation != generation_)
                        return;
                    if (code != PortalRequest::Success) {
                        GiveUp();
                        return;
                    }
                    answered(results);
                });
    }

    void CreateSession(quint64 generation)
    {
        // Plasma 5.27 binds the shortcuts named here, and nothing in BindShortcuts.
        const QVariantMap options{{QStringLiteral("session_handle_token"), QLatin1String(kSessionToken)},
                                  {QStringLiteral("shortcuts"), QVariant::fromValue(WantedShortcuts())}};
        Ask("CreateSession", {}, options, generation, [this, generation](const QVariantMap& results) {
            const QVariant handle = results.value(QStringLiteral("session_handle"));
            // The object path arrives as a string from portals before 1.17.
            const QString session = handle.canConvert<QDBusObjectPath>() && !handle.value<QDBusObjectPath>().path().isEmpty()
                                        ? handle.value<QDBusObjectPath>().path()
                                        : handle.toString();
            if (session.isEmpty()) {
                GiveUp();
                return;
            }
            UseSession(session);
            Bind(generation);
        });
    }

    void Bind(quint64 generation)
    {
        const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session_)),
                                     QVariant::fromValue(WantedShortcuts()), QString()};
        Ask("BindShortcuts", arguments, {}, generation, [this, generation](const QVariantMap& results) {
            const QString trigger =
                portal::TriggerOf(portal::ShortcutsFrom(results.value(QStringLiteral("shortcuts"))), shortcutId_);
            if (trigger.isEmpty()) {
                SetBoundTrigger({});
                return;
            }
            // Plasma names a portal client's keys after the id it declared and the session's name.
            const QString component = (declared_ ? appId_ : QString()) + QLatin1String(kSessionToken);
            portal::AskKGlobalAccelWhetherBound(bus_, component, shortcutId_, this,
                                                [this, generation, trigger](std::optional<bool> bound) {
                                                    if (generation == generation_)
                                                        SetBoundTrigger(bound.value_or(true) ? trigger : QString());
                                                });
        });
    }

    // Refused, or no portal to ask: the program runs without the key and keeps nothing of the
    // attempt, neither a half-made binding at the desktop nor the claim another copy could use.
    void GiveUp()
    {
        CloseSession();
        ReleaseClaim();
        SetBoundTrigger({});
    }

    void UseSession(const QString& session)
    {
        session_ = session;
        bus_.connect(QLatin1String(portal::kService), session_, QLatin1String(kSessionInterface), QStringLiteral("Closed"),
                     this, SLOT(OnSessionClosed()));
    }

    void DropSession()
    {
        if (session_.isEmpty())
            return;
        bus_.disconnect(QLatin1String(portal::kService), session_, QLatin1String(kSessionInterface),
                        QStringLiteral("Closed"), this, SLOT(OnSessionClosed()));
        session_.clear();
    }

    void CloseSession()
    {
        if (session_.isEmpty())
            return;
        bus_.asyncCall(QDBusMessage::createMethodCall(QLatin1String(portal::kService), session_,
                                                      QLatin1String(kSessionInterface), QStringLiteral("Close")));
        DropSession();
    }

    void PortalOwnerChanged(const QString& oldOwner, const QString& newOwner)
    {
        if (!oldOwner.isEmpty()) {
            // Its sessions went with it.
            DropSession();
            SetBoundTrigger({});
            if (claimed_) {
                ++generation_;
                portalLost_ = true;
            }
        }
        // A portal started for our first call is no return; one that comes back after a loss is.
        if (!newOwner.isEmpty() && wanted_ && claimed_ && portalLost_) {
            portalLost_ = false;
            DeclareApplication(generation_);
        }
    }

    void SetBoundTrigger(const QString& trigger)
    {
        const bool wasAvailable = Available();
        boundTrigger_ = trigger;
        if (Available() != wasAvailable)
            emit AvailabilityChanged(Available());
    }

    template <typename Handler>
    void WhenAnswered(const QDBusMessage& call, Handler handler)
    {
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [handler](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            handler(finished->reply());
        });
    }

    QDBusConnection bus_;
    QString appId_;
    QDBusServiceWatcher portalWatcher_;
    QString shortcutId_;
    QString trigger_;
    quint32 id_ = 0;
    bool wanted_ = false;
    bool claimed_ = false;
    bool portalLost_ = false;
    // The portal knows our application id (1.19 and later).
    bool declared_ = false;
    // Answers to calls made for an earlier registration are ignored.
    quint64 generation_ = 0;
    quint64 requests_ = 0;
    QString session_;
    QString boundTrigger_;
};

}  // namespace

std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyPortal(const QDBusConnection& bus, const QString& appId, QObject* parent)
{
    return std::make_unique<GlobalHotkeyPortal>(bus, appId, parent);
}

}  // namespace lexenta

#include "GlobalHotkeyPortal.moc"

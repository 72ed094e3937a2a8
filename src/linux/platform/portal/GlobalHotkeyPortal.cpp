#include "linux/platform/portal/GlobalHotkeyPortal.h"

#include "linux/platform/dbus/ApplicationService.h"
#include "linux/platform/portal/KGlobalAccelCheck.h"
#include "linux/platform/portal/PortalRequest.h"
#include "linux/platform/portal/PortalShortcut.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <algorithm>
#include <cstdio>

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

// Desktops answer a binding each in their own way, so no answer is taken at its word. A trigger
// the desktop describes for our shortcut (in an answer, in ShortcutsChanged, in ListShortcuts)
// says that it keeps a key for us, not that the key reaches us: Plasma and GNOME both describe a
// key that another program holds, and deliver its presses there. The key works once a press of it
// arrives, or where kglobalaccel keeps Plasma's keys and has it active for us. Until then the
// program runs without a hotkey for the close rule; the desktop may still bind the key (the user
// does so in the compositor's configuration on some), and then its first press says so.
class GlobalHotkeyPortal final : public GlobalHotkey {
    Q_OBJECT
public:
    GlobalHotkeyPortal(const QDBusConnection& bus, std::function<QDBusConnection()> connectToPortal,
                       const PortalApplication& application, QObject* parent)
        : GlobalHotkey(parent),
          bus_(bus),
          connectToPortal_(std::move(connectToPortal)),
          application_(application),
          portalWatcher_(QLatin1String(portal::kService), bus_, QDBusServiceWatcher::WatchForOwnerChange)
    {
        portal::RegisterShortcutTypes();
        connect(&portalWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                    PortalOwnerChanged(oldOwner, newOwner);
                });
    }

    ~GlobalHotkeyPortal() override
    {
        // Nobody is told of a loss that comes with the end of the hotkey itself.
        ++generation_;
        CloseSession();
        HangUp();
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
        if (trigger_.isEmpty() || shortcutId_.isEmpty() || application_.id.isEmpty() || !bus_.isConnected())
            return false;
        id_ = id;
        wanted_ = true;
        askedInVain_ = false;
        Attempt();
        return true;
    }

    void Unregister() override
    {
        if (!wanted_)
            return;
        wanted_ = false;
        ++generation_;
        attempting_ = false;
        CloseSession();
        HangUp();
        ReleaseClaim();
        SetKeyed(false);
    }

    bool Available() const override { return keyed_; }

private slots:
    void OnActivated(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 4 || !IsOurs(arguments[0], arguments[1]))
            return;
        // The timestamp is the compositor's clock (in seconds on some desktops), not the X
        // server's: no proof of a user action to an X window manager.
        const QString token =
            qdbus_cast<QVariantMap>(arguments[3]).value(QStringLiteral("activation_token")).toString();
        ++evidence_;
        askedInVain_ = false;
        SetKeyed(true);
        emit HotKeyPressed(id_, 0, token);
    }

    void OnShortcutsChanged(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 2 || session_.isEmpty() || arguments[0].value<QDBusObjectPath>().path() != session_)
            return;
        const QString trigger = portal::TriggerOf(portal::ShortcutsFrom(arguments[1]), shortcutId_);
        if (!trigger.isEmpty()) {
            Check([] {});
        } else if (described_) {
            // A desktop that describes its keys took ours off; one that never does says nothing here.
            ++evidence_;
            SetKeyed(false);
        }
    }

    void OnSessionClosed()
    {
        DropSession();
        SetKeyed(false);
    }

private:
    // Each attempt talks to the portal on a connection of its own. The portal takes a program's
    // id only as a connection's first word to it, and Qt's own questions to the portal (the
    // desktop's colours) come first on the program's usual one. A restarted portal's backend (GNOME's,
    // Plasma's) still holds the sessions of the connections that spoke to the portal before,
    // and refuses a new one under the same path.
    void DialPortal()
    {
        HangUp();
        portalBus_ = connectToPortal_();
        declared_ = false;
        for (const auto& [signal, slot] : {std::pair{"Activated", SLOT(OnActivated(QDBusMessage))},
                                           std::pair{"ShortcutsChanged", SLOT(OnShortcutsChanged(QDBusMessage))}}) {
            portalBus_.connect(QLatin1String(portal::kService), QLatin1String(portal::kPath), QLatin1String(kInterface),
                               QLatin1String(signal), this, slot);
        }
    }

    void HangUp()
    {
        if (portalBus_.name().isEmpty())
            return;
        QDBusConnection::disconnectFromBus(portalBus_.name());
        portalBus_ = QDBusConnection(QString());
    }

    bool IsOurs(const QVariant& session, const QVariant& shortcut) const
    {
        return !session_.isEmpty() && session.value<QDBusObjectPath>().path() == session_ &&
               shortcut.toString() == shortcutId_;
    }

    // One try from the claim to a session with what the desktop says of the key; a portal that
    // appears or comes back later is tried again (PortalOwnerChanged).
    void Attempt()
    {
        if (!wanted_ || attempting_ || !session_.isEmpty())
            return;
        attempting_ = true;
        const quint64 generation = ++generation_;
        if (claimed_)
            DeclareApplication(generation);
        else
            Claim(generation);
    }

    // The attempt ends; without a session nothing can hold the key, so another copy may claim it.
    void AttemptEnded()
    {
        attempting_ = false;
        if (session_.isEmpty()) {
            HangUp();
            ReleaseClaim();
        }
    }

    // The desktop gives the key to whoever asks first under our session name, and would deliver it
    // to every copy of the program that asks under it: a name on the bus decides which copy that
    // is, as the first grab does on X11.
    QString ClaimName() const { return application_.id + u'.' + shortcutId_; }

    void Claim(quint64 generation)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
        call << ClaimName() << kDoNotQueue;
        WhenAnswered(bus_, call, [this, generation](const QDBusMessage& reply) {
            if (generation != generation_)
                return;
            const uint answer = reply.arguments().value(0).toUInt();
            if (reply.type() != QDBusMessage::ReplyMessage || (answer != kPrimaryOwner && answer != kAlreadyOwner)) {
                attempting_ = false;  // Another copy has the key; this one runs without.
                return;
            }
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
    // first other call, and from 1.21 serve it only then; they take only a name whose desktop entry
    // they find, so a copy without one does not ask. Older portals do not know the call, which
    // changes nothing for them.
    void DeclareApplication(quint64 generation)
    {
        DialPortal();
        if (!application_.hasDesktopEntry) {
            CreateSession(generation);
            return;
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(portal::kService), QLatin1String(portal::kPath),
                                           QLatin1String(kRegistryInterface), QStringLiteral("Register"));
        call << application_.id << QVariantMap{};
        WhenAnswered(portalBus_, call, [this, generation](const QDBusMessage& reply) {
            if (generation != generation_)
                return;
            declared_ = reply.type() == QDBusMessage::ReplyMessage;
            // No portal at all: nothing to create a session with.
            if (reply.type() == QDBusMessage::ErrorMessage &&
                reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
                AttemptEnded();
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
    // and hands its answer to `answered`, whatever its code: a failed call counts as Failed, with
    // no results.
    template <typename Answered>
    void Ask(const char* method, QVariantList arguments, QVariantMap options, quint64 generation, Answered answered)
    {
        const QString token = QStringLiteral("lexenta%1").arg(++requests_);
        options.insert(QStringLiteral("handle_token"), token);
        arguments << options;
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(portal::kService), QLatin1String(portal::kPath),
                                           QLatin1String(kInterface), QLatin1String(method));
        call.setArguments(arguments);
        auto* request = new PortalRequest(portalBus_, token, call, this);
        connect(request, &PortalRequest::Answered, this,
                [this, generation, answered](uint code, const QVariantMap& results) {
                    if (generation == generation_)
                        answered(code, results);
                });
    }

    QString TriggerIn(const QVariantMap& results) const
    {
        return portal::TriggerOf(portal::ShortcutsFrom(results.value(QStringLiteral("shortcuts"))), shortcutId_);
    }

    bool Describes(const QVariantMap& results) const
    {
        const portal::Shortcuts shortcuts = portal::ShortcutsFrom(results.value(QStringLiteral("shortcuts")));
        return std::any_of(shortcuts.begin(), shortcuts.end(),
                           [this](const portal::Shortcut& shortcut) { return shortcut.id == shortcutId_; });
    }

    void CreateSession(quint64 generation)
    {
        // Plasma 5.27 behind a portal before 1.16.1 binds the shortcuts named here, and nothing in
        // BindShortcuts.
        const QVariantMap options{{QStringLiteral("session_handle_token"), QLatin1String(kSessionToken)},
                                  {QStringLiteral("shortcuts"), QVariant::fromValue(WantedShortcuts())}};
        Ask("CreateSession", {}, options, generation, [this, generation](uint code, const QVariantMap& results) {
            const QVariant handle = results.value(QStringLiteral("session_handle"));
            // The object path arrives as a string from portals before 1.17.
            const QString session =
                handle.canConvert<QDBusObjectPath>() && !handle.value<QDBusObjectPath>().path().isEmpty()
                    ? handle.value<QDBusObjectPath>().path()
                    : handle.toString();
            if (code != PortalRequest::Success || session.isEmpty()) {
                AttemptEnded();
                return;
            }
            UseSession(session);
            // Plasma 5.27 binds in CreateSession, and answers there.
            const QString trigger = TriggerIn(results);
            if (!trigger.isEmpty())
                Check([this] { AttemptEnded(); });
            else
                List(generation);
        });
    }

    // What the desktop already keeps for us: Plasma 6 remembers the key from earlier runs, and
    // binding it again would only open its shortcut settings.
    void List(quint64 generation)
    {
        const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session_))};
        Ask("ListShortcuts", arguments, {}, generation, [this, generation](uint, const QVariantMap& results) {
            if (!Describes(results)) {
                Bind(generation);
                return;
            }
            // Described without a trigger: the desktop keeps no key for us (another program holds
            // it, or the user took it off); asking again would not change that.
            if (!TriggerIn(results).isEmpty())
                Check([this] { AttemptEnded(); });
            else
                AttemptEnded();
        });
    }

    void Bind(quint64 generation)
    {
        const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session_)),
                                     QVariant::fromValue(WantedShortcuts()), QString()};
        // The code alone decides nothing: GNOME 48 answers a granted key with Failed and the
        // shortcuts, and a refusal with Failed and none. A session that may hold the user's key
        // stays open whatever it says.
        Ask("BindShortcuts", arguments, {}, generation, [this](uint code, const QVariantMap& results) {
            if (!TriggerIn(results).isEmpty()) {
                Check([this] { AttemptEnded(); });
                return;
            }
            if (code == PortalRequest::Failed && !declared_)
                TellWhyUnnamedProgramsGetNoKey();
            // Asking again would show a desktop's dialog again (GNOME's).
            askedInVain_ = !keyed_;
            AttemptEnded();
        });
    }

    // GNOME gives keys only to programs it knows by name, and a program it cannot name gets a
    // refusal at once, with no dialog for the user to answer: nothing else would tell why.
    void TellWhyUnnamedProgramsGetNoKey()
    {
        if (toldWhyUnnamed_)
            return;
        toldWhyUnnamed_ = true;
        const QString text =
            QStringLiteral("Lexenta: the desktop gives global shortcuts only to programs it knows by their desktop "
                           "entry, and it knows no %1.desktop: Ctrl+Shift+D stays unbound. Install Lexenta's "
                           "package, or bind a key in the desktop's keyboard settings to this command, which "
                           "shows the window:\n    %2")
                .arg(application_.id, ApplicationService::ActivationCommand(application_.id));
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }

    // A described trigger is a key the desktop keeps for us; whether it reaches us, only
    // kglobalaccel can tell before a press, where it runs. Plasma 6 names our component after the
    // application id it took, else after the session's name ("token_" + it); 5.27 after the
    // session's name alone.
    template <typename Then>
    void Check(Then then)
    {
        described_ = true;
        const quint64 evidence = ++evidence_;
        const quint64 generation = generation_;
        const QString token = QLatin1String(kSessionToken);
        const QStringList components =
            declared_ ? QStringList{application_.id} : QStringList{QStringLiteral("token_") + token, token};
        portal::AskKGlobalAccelWhetherBound(bus_, components, shortcutId_, this,
                                            [this, evidence, generation, then](std::optional<bool> bound) {
                                                if (generation != generation_)
                                                    return;
                                                // Without an answer only a press can tell.
                                                if (evidence == evidence_ && bound.has_value())
                                                    SetKeyed(*bound);
                                                then();
                                            });
    }

    void UseSession(const QString& session)
    {
        session_ = session;
        portalBus_.connect(QLatin1String(portal::kService), session_, QLatin1String(kSessionInterface),
                           QStringLiteral("Closed"), this, SLOT(OnSessionClosed()));
    }

    void DropSession()
    {
        if (session_.isEmpty())
            return;
        portalBus_.disconnect(QLatin1String(portal::kService), session_, QLatin1String(kSessionInterface),
                              QStringLiteral("Closed"), this, SLOT(OnSessionClosed()));
        session_.clear();
        described_ = false;
        ++evidence_;
    }

    void CloseSession()
    {
        if (session_.isEmpty())
            return;
        portalBus_.asyncCall(QDBusMessage::createMethodCall(QLatin1String(portal::kService), session_,
                                                            QLatin1String(kSessionInterface), QStringLiteral("Close")));
        DropSession();
    }

    void PortalOwnerChanged(const QString& oldOwner, const QString& newOwner)
    {
        if (!oldOwner.isEmpty()) {
            // Its sessions went with it, and so did any answer still to come.
            DropSession();
            HangUp();
            SetKeyed(false);
            if (attempting_) {
                ++generation_;
                attempting_ = false;
            }
        }
        // A portal that appears after us (at login), or comes back, is tried again; one the user
        // already answered without a key is not asked again. One started for our own first call
        // finds the attempt under way.
        if (!newOwner.isEmpty() && !askedInVain_)
            Attempt();
    }

    void SetKeyed(bool keyed)
    {
        if (keyed == keyed_)
            return;
        keyed_ = keyed;
        emit AvailabilityChanged(keyed_);
    }

    template <typename Handler>
    void WhenAnswered(QDBusConnection connection, const QDBusMessage& call, Handler handler)
    {
        auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [handler](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            handler(finished->reply());
        });
    }

    QDBusConnection bus_;
    std::function<QDBusConnection()> connectToPortal_;
    QDBusConnection portalBus_{QString()};
    PortalApplication application_;
    QDBusServiceWatcher portalWatcher_;
    QString shortcutId_;
    QString trigger_;
    quint32 id_ = 0;
    bool wanted_ = false;
    bool claimed_ = false;
    bool attempting_ = false;
    // The portal knows our application id (1.19 and later), on the connection of this attempt.
    bool declared_ = false;
    // The session's desktop has described our key with a trigger: it describes its keys, so an
    // empty description from it means the key is gone.
    bool described_ = false;
    // Proof of a working key: a press, or kglobalaccel's record.
    bool keyed_ = false;
    // The desktop answered the binding without a key.
    bool askedInVain_ = false;
    bool toldWhyUnnamed_ = false;
    // Answers to calls made for an earlier attempt are ignored, and so are checks of evidence that
    // newer evidence overtook.
    quint64 generation_ = 0;
    quint64 evidence_ = 0;
    quint64 requests_ = 0;
    QString session_;
};

}  // namespace

std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyPortal(const QDBusConnection& bus,
                                                       std::function<QDBusConnection()> connectToPortal,
                                                       const PortalApplication& application, QObject* parent)
{
    return std::make_unique<GlobalHotkeyPortal>(bus, std::move(connectToPortal), application, parent);
}

}  // namespace lexenta

#include "GlobalHotkeyPortal.moc"

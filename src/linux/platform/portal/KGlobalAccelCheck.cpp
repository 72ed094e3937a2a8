#include "linux/platform/portal/KGlobalAccelCheck.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include <algorithm>

namespace lexenta::portal {
namespace {

constexpr const char* kService = "org.kde.kglobalaccel";

template <typename Handler>
void WhenAnswered(const QDBusConnection& bus, QDBusMessage call, QObject* context, Handler handler)
{
    // Asking must not start a kglobalaccel on a desktop that has none.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handler](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         handler(finished->reply());
                     });
}

// Each entry of allShortcutInfos is (action, its name, component, its name, context, its name,
// active keys, default keys), in Plasma 5.27 and 6 alike; a key the component asked for but did
// not get is only a default, and its active keys are then none (6) or a single 0, the empty key
// (5.27).
std::optional<bool> HasActiveKey(const QDBusMessage& reply, const QString& shortcutId)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto infos = reply.arguments().constFirst().value<QDBusArgument>();
    if (infos.currentSignature() != QLatin1String("a(ssssssaiai)"))
        return std::nullopt;
    std::optional<bool> bound;
    infos.beginArray();
    while (!infos.atEnd()) {
        QString names[6];
        QList<int> keys;
        QList<int> defaultKeys;
        infos.beginStructure();
        for (QString& name : names)
            infos >> name;
        infos >> keys >> defaultKeys;
        infos.endStructure();
        if (names[0] == shortcutId)
            bound = std::any_of(keys.begin(), keys.end(), [](int key) { return key != 0; });
    }
    infos.endArray();
    return bound;
}

}  // namespace

void AskKGlobalAccelWhetherBound(const QDBusConnection& bus, const QStringList& components, const QString& shortcutId,
                                 QObject* context, std::function<void(std::optional<bool> bound)> done)
{
    if (components.isEmpty()) {
        done(std::nullopt);
        return;
    }
    QDBusMessage getComponent =
        QDBusMessage::createMethodCall(QLatin1String(kService), QStringLiteral("/kglobalaccel"),
                                       QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("getComponent"));
    getComponent << components.constFirst();
    WhenAnswered(bus, getComponent, context, [bus, components, shortcutId, context, done](const QDBusMessage& reply) {
        const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
        if (reply.type() != QDBusMessage::ReplyMessage || path.isEmpty()) {
            // Only a component kglobalaccel does not know is worth asking for under another name.
            if (reply.errorName() == QLatin1String("org.kde.kglobalaccel.NoSuchComponent"))
                AskKGlobalAccelWhetherBound(bus, components.mid(1), shortcutId, context, done);
            else
                done(std::nullopt);
            return;
        }
        const QDBusMessage infos = QDBusMessage::createMethodCall(QLatin1String(kService), path,
                                                                  QStringLiteral("org.kde.kglobalaccel.Component"),
                                                                  QStringLiteral("allShortcutInfos"));
        WhenAnswered(bus, infos, context,
                     [shortcutId, done](const QDBusMessage& answer) { done(HasActiveKey(answer, shortcutId)); });
    });
}

}  // namespace lexenta::portal

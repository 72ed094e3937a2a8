/*
 * Translates shortcuts between the program's types and the portal's D-Bus form. The stream
 * operators define how one entry is marshalled, and RegisterShortcutTypes must run before QtDBus
 * can send a list inside a QVariant. Replies go through ShortcutsFrom and then TriggerOf, while
 * TriggerFor writes the notation for a wanted key.
 */
#include "linux/platform/portal/PortalShortcut.h"

#include <QDBusMetaType>

namespace lexenta::portal {

// The field order must match operator>> and the (sa{sv}) signature that ShortcutsFrom checks.
QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void RegisterShortcutTypes()
{
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<Shortcuts>();
}

Shortcuts ShortcutsFrom(const QVariant& value)
{
    if (!value.canConvert<QDBusArgument>())
        return {};
    const auto argument = value.value<QDBusArgument>();
    // Demarshalling another layout would misread it, so the signature is compared before the cast.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return {};
    return qdbus_cast<Shortcuts>(argument);
}

QString TriggerOf(const Shortcuts& shortcuts, const QString& id)
{
    // The first entry with this id decides; a missing description converts to an empty string.
    for (const Shortcut& shortcut : shortcuts) {
        if (shortcut.id == id)
            return shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }
    return {};
}

QString TriggerFor(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    QString name;
    // The subtractions rely on Qt numbering each range consecutively: Key_F5 - Key_F1 + 1 is 5,
    // giving "F5".
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        name = QChar(u'A' + (key - Qt::Key_A));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        name = QChar(u'0' + (key - Qt::Key_0));
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        name = QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    else
        return {};
    // The order of the notation's own examples; the portal reads the last part as a key name.
    const std::pair<Qt::KeyboardModifier, const char*> prefixes[] = {
        {Qt::ControlModifier, "CTRL+"},
        {Qt::AltModifier, "ALT+"},
        {Qt::ShiftModifier, "SHIFT+"},
        {Qt::MetaModifier, "LOGO+"},
    };
    // Alt and Meta with F5 build "ALT+LOGO+F5"; modifiers outside the table are dropped silently.
    QString trigger;
    for (const auto& [modifier, prefix] : prefixes) {
        if (modifiers & modifier)
            trigger += QLatin1String(prefix);
    }
    return trigger + name;
}

}  // namespace lexenta::portal

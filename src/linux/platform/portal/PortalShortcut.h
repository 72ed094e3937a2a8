#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace lexenta::portal {

// One entry of the GlobalShortcuts portal's a(sa{sv}) lists: the program's name for the shortcut
// and what is said about it ("description", "preferred_trigger"; the portal answers with
// "trigger_description", the keys it actually bound).
struct Shortcut {
    QString id;
    QVariantMap properties;
};
using Shortcuts = QList<Shortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut);

// Makes the list known to QtDBus; safe to call more than once.
void RegisterShortcutTypes();

// The list carried in `value` (a reply's or signal's a(sa{sv})); empty when it holds none.
Shortcuts ShortcutsFrom(const QVariant& value);

// The keys the portal bound to shortcut `id` in `shortcuts`, as it describes them; empty when it
// bound none, or the list does not name it.
QString TriggerOf(const Shortcuts& shortcuts, const QString& id);

// The XDG shortcut notation of a key combination ("CTRL+SHIFT+D"); empty for keys it cannot name.
QString TriggerFor(Qt::KeyboardModifiers modifiers, Qt::Key key);

}  // namespace lexenta::portal

Q_DECLARE_METATYPE(lexenta::portal::Shortcut)

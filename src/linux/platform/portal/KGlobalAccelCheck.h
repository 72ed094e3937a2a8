#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace lexenta::portal {

// Plasma 5.27's portal answers a binding with the trigger the program asked for even when
// kglobalaccel, which holds Plasma's keys, gave the key to nobody because another program has it.
// Where kglobalaccel runs, its own record of `component`'s keys tells: `done` gets whether
// `shortcutId` has a key there, or nothing when kglobalaccel does not run or does not know the
// component (other desktops), and is called from the event loop, only while `context` lives.
void AskKGlobalAccelWhetherBound(const QDBusConnection& bus, const QString& component, const QString& shortcutId,
                                 QObject* context, std::function<void(std::optional<bool> bound)> done);

}  // namespace lexenta::portal

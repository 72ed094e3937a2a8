#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lexenta::portal {

// Plasma's portal describes the key a program asked for even when kglobalaccel, which holds
// Plasma's keys, gave it to nobody because another program has it. Where kglobalaccel runs, its
// own record tells: `done` gets whether `shortcutId` has a key in the first of `components` that
// kglobalaccel knows (Plasma names a portal client's component differently from release to
// release), or nothing when kglobalaccel does not run, knows none of them, or answers in a form
// this cannot read. It is called from the event loop, only while `context` lives.
void AskKGlobalAccelWhetherBound(const QDBusConnection& bus, const QStringList& components, const QString& shortcutId,
                                 QObject* context, std::function<void(std::optional<bool> bound)> done);

}  // namespace lexenta::portal

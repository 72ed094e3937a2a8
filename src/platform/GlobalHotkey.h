#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace lexenta {

// A system-wide key combination, delivered whichever program has the keyboard focus.
class GlobalHotkey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The identifier for `name`, the same for every client of the display; 0 when unavailable.
    virtual quint32 AddAtom(const QString& name) = 0;

    // Claims modifiers+key system-wide under `id`, whatever the lock keys' state. False when another
    // program holds the combination or the platform has no global keys; nothing is claimed then.
    virtual bool Register(quint32 id, Qt::KeyboardModifiers modifiers, Qt::Key key) = 0;

    virtual void Unregister() = 0;

    // The platform's implementation for the running display.
    static std::unique_ptr<GlobalHotkey> Create(QObject* parent = nullptr);

signals:
    // `timestamp` is the display's time of the key press, for focus requests that must carry it.
    void HotKeyPressed(quint32 id, quint32 timestamp);
};

}  // namespace lexenta

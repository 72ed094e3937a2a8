#pragma once

#include <QObject>
#include <QString>

namespace lexenta {

// A system-wide key combination, delivered whichever program has the keyboard focus.
class GlobalHotkey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The identifier for `name`, the same for every client of the display; 0 when unavailable.
    virtual quint32 AddAtom(const QString& name) = 0;

    // Claims modifiers+key system-wide under `id`, whatever the lock keys' state. False when it
    // cannot be claimed (another program holds the combination, or the desktop has no global
    // keys); nothing is claimed then. Desktops that answer later report through Available().
    virtual bool Register(quint32 id, Qt::KeyboardModifiers modifiers, Qt::Key key) = 0;

    virtual void Unregister() = 0;

    // Whether a press of the combination reaches us now. It can change at any time: a new
    // keyboard layout may move the key to one another program holds, a desktop service may go.
    virtual bool Available() const = 0;

signals:
    // The proof of the user's action that focus requests must carry (see WindowActivation): the
    // display's time of the key press, 0 when unknown, and the desktop's activation token, empty
    // when it gave none.
    void HotKeyPressed(quint32 id, quint32 timestamp, const QString& activationToken);
    void AvailabilityChanged(bool available);
};

}  // namespace lexenta

#pragma once

#include <QObject>

namespace lexenta {

// The notification area the tray icon lives in. It may start after the program, or go away and
// come back with a desktop restart.
class TrayHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool Available() const = 0;

signals:
    void AvailabilityChanged(bool available);
};

}  // namespace lexenta

#pragma once

#include <QObject>

#include <memory>

namespace lexenta {

// The notification area the tray icon lives in. It may start after the program, or go away and
// come back with a desktop restart.
class TrayHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool Available() const = 0;

    // The platform's implementation for the running display.
    static std::unique_ptr<TrayHost> Create(QObject* parent = nullptr);

signals:
    void AvailabilityChanged(bool available);
};

}  // namespace lexenta

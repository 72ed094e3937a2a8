#pragma once

#include <QObject>

namespace lexenta {

// The desktop's word that memory is running short.
class MemoryMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Memory is short; `level` as the desktop gives it (see MemoryRelief.h).
    void LowMemoryWarning(int level);

    // This monitor found that the desktop gives it no warnings: none will come through it.
    void Unavailable();
};

}  // namespace lexenta

#pragma once

#include <QObject>

namespace lexenta {

// Turns the system's requests to end the program (termination signals, the session's end) into a
// signal on the GUI thread, so that the program can end in order.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;

    // Starts listening; false when the system would not let it.
    bool Install();

signals:
    void TerminationRequested();

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace lexenta

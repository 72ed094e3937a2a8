#pragma once

#include <QObject>

namespace lexenta {

// Turns the system's requests to end the program (termination signals, and the session manager's
// order to end, which Qt hands on as a request to quit the application) and the session manager's
// request to store what must survive the session into signals on the GUI thread. A second
// termination signal, while the end the first one asked for has not come, ends the process at
// once: an orderly end can hang (a save to a network folder that stopped answering). The program
// then leaves its event loop with QCoreApplication::exit(): a request to quit is not its own.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;

    // Starts listening; false when the system would not let it.
    bool Install();

signals:
    void TerminationRequested();
    // The session is being saved, as before a log-off or shut-down; the program may be ended
    // without any further notice afterwards.
    void SessionSaveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace lexenta

#include "linux/platform/TerminationRequests.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lexenta {

namespace {

// Written by the signal handler, read on the GUI thread: the only async-signal-safe way across.
int signalPipe[2] = {-1, -1};
std::atomic<bool> terminationRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only touch lock-free atomics");

void OnTerminationSignal(int signalNumber)
{
    // The handler interrupts code that may be about to read errno.
    const int savedErrno = errno;
    if (terminationRequested.exchange(true)) {
        // The signal's own default action ends the process as soon as the handler returns.
        struct sigaction defaultAction = {};
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset(&defaultAction.sa_mask);
        sigaction(signalNumber, &defaultAction, nullptr);
        raise(signalNumber);
    } else {
        const char byte = 1;
        [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

struct TerminationRequests::Impl {
    QSocketNotifier* notifier = nullptr;
};

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent), impl_(new Impl) {}

TerminationRequests::~TerminationRequests()
{
    delete impl_;
}

bool TerminationRequests::Install()
{
    if (impl_->notifier)
        return true;
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;

    impl_->notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(impl_->notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        emit TerminationRequested();
    });

    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool installed = true;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        installed = sigaction(signalNumber, &action, nullptr) == 0 && installed;

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &TerminationRequests::SessionSaveRequested);
    QCoreApplication::instance()->installEventFilter(this);
    return installed;
}

bool TerminationRequests::eventFilter(QObject* watched, QEvent* event)
{
    // Left to Qt, the quit would end the event loop at once, or be refused by a window that only
    // hides: the session manager would wait for the program and at last drop its connection,
    // whose error handler exits the process.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        emit TerminationRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lexenta

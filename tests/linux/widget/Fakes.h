/*
 * Provides test doubles for the platform interfaces that the windows are built on. Calls from the
 * code under test are recorded in public vectors, in counters or as lines of a shared EventLog,
 * whose order shows how calls to different doubles interleave. In the other direction a test sets
 * plain fields such as busy, or calls Press, Change or Warn to emit the signal that the desktop
 * would cause. The log belongs to the test and must outlive the doubles that point to it.
 */
#pragma once

#include "linux/platform/GlobalHotkey.h"
#include "linux/platform/MemoryMonitor.h"
#include "linux/platform/TaskBar.h"
#include "linux/platform/TrayHost.h"
#include "linux/platform/WebBrowserView.h"
#include "linux/platform/WindowActivation.h"
#include "linux/platform/WindowFrame.h"

#include <QKeyEvent>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace lexenta::testing {

// What happened, in order, across the doubles of one test.
using EventLog = std::vector<std::string>;

// The page's input target: records the keys the page would get.
class FakePageInput : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<std::pair<QEvent::Type, int>> keys;

protected:
    // Key events end here and do not go on to QWidget::event, so a recorded Tab does not also move
    // the focus to another widget. Press and release are recorded separately: one full click gives
    // two entries.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            keys.emplace_back(event->type(), static_cast<QKeyEvent*>(event)->key());
            return true;
        }
        return QWidget::event(event);
    }
};

class FakeWebBrowserView : public WebBrowserView {
public:
    // The log may be null, in which case only the vectors are filled. The input widget is a child
    // of the view and is deleted with it, unless a test deletes and replaces it first.
    FakeWebBrowserView(QWidget* parent, EventLog* log) : WebBrowserView(parent), log_(log)
    {
        input = new FakePageInput(this);
    }

    void Navigate(const QString& url) override
    {
        urls.push_back(url.toStdString());
        if (log_)
            log_->push_back("navigate " + url.toStdString());
    }
    bool Busy() const override { return busy; }
    // Counts every call, so that a test sees how often the window asked.
    void Discard() override
    {
        // The visibility is read at the moment of the call, so a test can tell a discard before
        // hiding from one after it.
        discards.push_back(isVisible() ? "while shown" : "while hidden");
        if (log_)
            log_->push_back("discard " + objectName().toStdString());
    }
    QWidget* PageInputTarget() const override { return input; }

    std::vector<std::string> urls;
    std::vector<std::string> discards;
    bool busy = false;
    FakePageInput* input;

private:
    EventLog* log_;
};

// Unlike the view, this double writes to its log without a null check, so it needs a real one.
class FakeGlobalHotkey : public GlobalHotkey {
public:
    FakeGlobalHotkey(EventLog* log, bool available) : log_(log), available_(available) {}

    quint32 AddAtom(const QString& name) override
    {
        log_->push_back("atom " + name.toStdString());
        // A fixed id lets a test spell out the expected log line: 0xC123 appears there in decimal,
        // as "register 49443 ...".
        return 0xC123;
    }
    bool Register(quint32 id, Qt::KeyboardModifiers modifiers, Qt::Key key) override
    {
        log_->push_back("register " + std::to_string(id) + " " + std::to_string(modifiers.toInt()) + " " +
                        std::to_string(key));
        return available_;
    }
    void Unregister() override {}
    bool Available() const override { return available_; }

    void Press(quint32 id, quint32 timestamp = 0, const QString& activationToken = {})
    {
        emit HotKeyPressed(id, timestamp, activationToken);
    }
    void Change(bool available)
    {
        // The state changes before the signal goes out, so a slot that asks Available() in
        // response gets the new answer. FakeTrayHost::Change keeps the same order.
        available_ = available;
        emit AvailabilityChanged(available);
    }

private:
    EventLog* log_;
    bool available_;
};

class FakeTrayHost : public TrayHost {
public:
    explicit FakeTrayHost(bool available) : available_(available) {}

    bool Available() const override { return available_; }

    void Change(bool available)
    {
        available_ = available;
        emit AvailabilityChanged(available);
    }

private:
    bool available_;
};

// Shows the window as the stand-in does, and notes the proof of the user's action it was given.
class FakeWindowActivation : public WindowActivation {
public:
    explicit FakeWindowActivation(EventLog* log) : log_(log) {}

    void BringToFront(QWidget* window, quint32 userTime, const QString& activationToken) override
    {
        // The line is written before the window is shown, so anything that showing it logs comes
        // after.
        if (log_)
            log_->push_back("front " + window->objectName().toStdString() + " " + std::to_string(userTime) + " " +
                            activationToken.toStdString());
        window->show();
        window->raise();
        window->activateWindow();
    }

private:
    EventLog* log_;
};

// The desktop's memory monitor: the test says when memory is short.
class FakeMemoryMonitor : public MemoryMonitor {
public:
    void Warn(int level) { emit LowMemoryWarning(level); }
};

class FakeTaskBar : public TaskBar {
public:
    void HideButton(QWidget*) override { ++hidden; }
    int hidden = 0;
};

// A window manager that tells the frame it will draw, or (nothing) does not.
class FakeWindowFrame : public WindowFrame {
public:
    // An empty optional stands for a window manager that tells nothing, which differs from margins
    // that are all zero.
    explicit FakeWindowFrame(std::optional<QMargins> frame) : frame_(frame) {}
    std::optional<QMargins> BeforeFirstShow(QWidget&) override { return frame_; }

private:
    std::optional<QMargins> frame_;
};

}  // namespace lexenta::testing

#pragma once

#include "Fakes.h"
#include "linux/ui/uMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace lexenta::testing {

// A main window over test doubles, with its settings file in a folder of its own.
class MainWindowFixture : public ::testing::Test {
protected:
    static inline const QString kNoWayBackNotice = QStringLiteral("Lexenta: nothing could have called the window back");

    void CreateWindow(bool hotkeyAvailable = true, bool trayAvailable = true, bool placesItself = true)
    {
        auto hotkey = std::make_unique<FakeGlobalHotkey>(&log, hotkeyAvailable);
        hotkey_ = hotkey.get();
        auto trayHost = std::make_unique<FakeTrayHost>(trayAvailable);
        trayHost_ = trayHost.get();
        auto memoryMonitor = std::make_unique<FakeMemoryMonitor>();
        memoryMonitor_ = memoryMonitor.get();
        TfrmMain::Services services{
            [this](QWidget* parent) -> WebBrowserView* {
                view = new FakeWebBrowserView(parent, &log);
                return view;
            },
            std::move(hotkey),
            std::move(trayHost),
            activation,
            std::make_unique<FakeTaskBar>(),
            std::make_unique<FakeWindowFrame>(frame),
            SettingsFile(),
            placesItself,
            std::move(memoryMonitor),
            kNoWayBackNotice,
        };
        window = std::make_unique<TfrmMain>(std::move(services));
    }

    // Shows the window and lets the display show it, so that moves from here on are the user's.
    void ShowSettled() const
    {
        window->show();
        QCoreApplication::processEvents();
    }

    std::filesystem::path SettingsFile() const
    {
        return std::filesystem::path(folder_.path().toStdString()) / "lexenta.ini";
    }

    void WriteSettings(const std::string& text) const { std::ofstream(SettingsFile(), std::ios::binary) << text; }

    std::string ReadSettings() const
    {
        std::ifstream file(SettingsFile(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    EventLog log;
    std::shared_ptr<FakeWindowActivation> activation = std::make_shared<FakeWindowActivation>(nullptr);
    // What the window manager tells of the frame before the first show: by default nothing.
    std::optional<QMargins> frame;
    FakeWebBrowserView* view = nullptr;
    FakeGlobalHotkey* hotkey_ = nullptr;
    FakeTrayHost* trayHost_ = nullptr;
    FakeMemoryMonitor* memoryMonitor_ = nullptr;
    std::unique_ptr<TfrmMain> window;

private:
    QTemporaryDir folder_;
};

}  // namespace lexenta::testing

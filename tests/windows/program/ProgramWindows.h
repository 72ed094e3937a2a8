#pragma once

#include "Fakes.h"
#include "TemporaryFolder.h"
#include "Win32Test.h"
#include "windows/platform/win32/MessageLoop.h"
#include "windows/ui/OwnerWindow.h"
#include "windows/ui/uAbout.h"
#include "windows/ui/uGoogleTrans.h"
#include "windows/ui/uMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace lexenta::win32::test {

// The program's three windows over test doubles of the browser, the hotkey and the tray, with a
// settings file of their own, made in the order the program makes them.
class ProgramWindows : public ::testing::Test {
protected:
    ~ProgramWindows() override
    {
        // What a test left queued runs while the windows it may reach are still there.
        PumpPending();
        about_.reset();
        translation_.reset();
        main_.reset();
        owner_.reset();
        PumpPending();
    }

    void Start(const std::string& settings = {})
    {
        if (!settings.empty())
            std::ofstream(settingsFile_, std::ios::binary) << settings;
        TfrmMain::Services services{
            [this](HWND parent) {
                auto view = std::make_unique<FakeWebBrowserView>(parent);
                views_.push_back(view.get());
                return view;
            },
            std::make_unique<FakeHotkey>(hotkey_),
            std::make_unique<FakeTrayIcon>(tray_),
            settingsFile_,
        };
        const auto createWebView = services.createWebView;
        owner_ = std::make_unique<OwnerWindow>();
        main_ = std::make_unique<TfrmMain>(std::move(services), *owner_, loop_);
        frmMain = main_.get();
        translation_ = std::make_unique<TfrmGoogleTrans>(createWebView, owner_->Handle());
        frmGoogleTrans = translation_.get();
        about_ = std::make_unique<TfrmAbout>(loop_, owner_->Handle());
        frmAbout = about_.get();
        main_->Show();
        PumpPending();
    }

    // Opens the About box modally and, once it has closed, runs what the test queued and did not
    // reach, while the test's own variables still exist.
    void ShowAboutBox()
    {
        about_->ShowModal();
        PumpPending();
    }

    // Runs the program's message loop until `done` says so, or five seconds pass.
    void RunLoopUntil(const std::function<bool()>& done)
    {
        static const std::function<bool()>* condition = nullptr;
        static bool finished = false;
        static ULONGLONG end = 0;
        condition = &done;
        finished = done();
        end = ::GetTickCount64() + 5000;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
            finished = finished || (*condition)() || ::GetTickCount64() > end;
        });
        loop_.RunModal(nullptr, finished);
        ::KillTimer(nullptr, timer);
        condition = nullptr;
    }

    HWND Main() const { return main_->Handle(); }
    FakeWebBrowserView& webDic() const { return *views_.at(0); }
    FakeWebBrowserView& webGoogleTrans() const { return *views_.at(1); }

    // Sends a message the way the system delivers it; true when WM_QUIT followed.
    bool Deliver(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        result_ = ::SendMessageW(Main(), message, wParam, lParam);
        bool quit = false;
        PumpPending(&quit);
        return quit;
    }

    std::filesystem::path TempPath() const { return folder_.Path(); }

    lexenta::test::TemporaryFolder folder_;
    std::filesystem::path settingsFile_ = folder_ / "lexenta.exe.ini";
    std::shared_ptr<HotkeyState> hotkey_ = std::make_shared<HotkeyState>();
    std::shared_ptr<TrayState> tray_ = std::make_shared<TrayState>();
    std::vector<FakeWebBrowserView*> views_;
    MessageBoxCatcher boxes_;
    MessageLoop loop_;
    std::unique_ptr<OwnerWindow> owner_;
    std::unique_ptr<TfrmMain> main_;
    std::unique_ptr<TfrmGoogleTrans> translation_;
    std::unique_ptr<TfrmAbout> about_;
    LRESULT result_ = 0;
};

// Whether box is centred over window as nearly as whole pixels allow: a box whose size differs from
// the window's by an odd number of pixels sits half a pixel off, and no nearer (Wine 10's About box
// does, Wine 8's does not). The sums of the edges are twice the centres.
inline ::testing::AssertionResult CentredOver(const RECT& box, const RECT& window)
{
    const LONG across = (box.left + box.right) - (window.left + window.right);
    const LONG down = (box.top + box.bottom) - (window.top + window.bottom);
    if (std::abs(across) <= 1 && std::abs(down) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the box's centre is " << across / 2.0 << " px across and " << down / 2.0
                                         << " px down from the window's";
}

}  // namespace lexenta::win32::test

/*
 * Brackets the program's windows with OLE and the common controls. Loop, owner, services and
 * windows live inside the try block, so they are destroyed in reverse order before a failure is
 * reported and before OLE is released.
 */
#include "windows/app/WindowsStartup.h"

#include "windows/app/WindowsServices.h"
#include "windows/platform/ExceptionReport.h"
#include "windows/platform/win32/MessageLoop.h"
#include "windows/ui/OwnerWindow.h"
#include "windows/ui/uAbout.h"
#include "windows/ui/uGoogleTrans.h"
#include "windows/ui/uMain.h"

#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <memory>

namespace lexenta::win32 {

int RunLexenta()
{
    // OLE for the whole life of the windows and their browsers.
    const bool ole = SUCCEEDED(::OleInitialize(nullptr));
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        MessageLoop loop;
        // The hidden window that owns the others keeps the program off the task bar.
        OwnerWindow owner;
        TfrmMain::Services services = WindowsServices();
        // Copied before the move below empties services, because the translation window needs it
        // too.
        const auto createWebView = services.createWebView;
        auto main = std::make_unique<TfrmMain>(std::move(services), owner, loop);
        // The globals only borrow; the unique_ptrs here own the windows.
        frmMain = main.get();
        auto translation = std::make_unique<TfrmGoogleTrans>(createWebView, owner.Handle());
        frmGoogleTrans = translation.get();
        auto about = std::make_unique<TfrmAbout>(loop, owner.Handle());
        frmAbout = about.get();

        frmMain->Show();
        loop.Run();
    } catch (const std::exception& error) {
        ShowExceptionReport(error.what());
    } catch (...) {
        ShowExceptionReport({});
    }
    // Only a successful OleInitialize may be balanced; S_FALSE, for already initialized, counts as
    // success too.
    if (ole)
        ::OleUninitialize();
    return 0;
}

}  // namespace lexenta::win32

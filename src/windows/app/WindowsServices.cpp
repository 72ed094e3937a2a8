#include "windows/app/WindowsServices.h"

#include "core/WindowSettings.h"
#include "core/system/UserFolders.h"
#include "windows/platform/ProgramFile.h"
#include "windows/platform/ShellOpen.h"
#include "windows/platform/ie/IEBrowserView.h"
#include "windows/platform/win32/NotifyIconTray.h"
#include "windows/platform/win32/RegisteredHotkey.h"

namespace lexenta::win32 {
namespace {

std::unique_ptr<WebBrowserView> CreateWebBrowserView(HWND parent)
{
    return std::make_unique<IEBrowserView>(parent, [](std::wstring_view url) { OpenInDefaultBrowser(url); });
}

}  // namespace

TfrmMain::Services WindowsServices()
{
    // Chosen once, so that the file is read from where it will be written: beside the program
    // where the user may write there, else in the user's application data.
    const std::filesystem::path program = ProgramFilePath();
    return {
        CreateWebBrowserView,
        std::make_unique<RegisteredHotkey>(),
        std::make_unique<NotifyIconTray>(),
        SettingsPathFor(program, MayReplaceFilesIn(program.parent_path()), UserConfigFolder()),
    };
}

}  // namespace lexenta::win32

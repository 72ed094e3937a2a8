#include "windows/ui/BrowserKeyForwarding.h"

namespace lexenta::win32 {

BrowserKeyForwarding::BrowserKeyForwarding(WebBrowserView& webDic) : webDic_(webDic) {}

void BrowserKeyForwarding::AppMessage(MSG& message, bool& handled)
{
    handled = ::IsDialogMessageW(webDic_.Window(), &message) == TRUE;
    if (!handled || webDic_.Busy())
        return;
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP)
        return;
    if (message.wParam != VK_RETURN && message.wParam != VK_TAB)
        return;
    if (inPlaceActiveObject_) {
        inPlaceActiveObject_->TranslateAccelerator(&message);
        return;
    }
    const Microsoft::WRL::ComPtr<IDispatch> application = webDic_.Application();
    if (application && SUCCEEDED(application.As(&inPlaceActiveObject_)) && inPlaceActiveObject_)
        inPlaceActiveObject_->TranslateAccelerator(&message);
}

}  // namespace lexenta::win32

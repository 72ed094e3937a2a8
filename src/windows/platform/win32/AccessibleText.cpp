/*
 * Sets and clears the accessible name and description that a window reports through MSAA's
 * annotation service. Both functions fetch the service anew from one helper and keep nothing
 * between calls, so the calling thread needs COM initialised each time.
 */
#include "windows/platform/win32/AccessibleText.h"

#include <oleacc.h>

#include <wrl/client.h>

#include <string>

namespace lexenta::win32 {
namespace {

Microsoft::WRL::ComPtr<IAccPropServices> Annotations()
{
    Microsoft::WRL::ComPtr<IAccPropServices> services;
    if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                  reinterpret_cast<void**>(services.GetAddressOf()))))
        services.Reset();
    return services;
}

}  // namespace

bool AnnotateForAssistiveTechnology(HWND control, std::wstring_view name, std::wstring_view description)
{
    const Microsoft::WRL::ComPtr<IAccPropServices> services = Annotations();
    if (!services)
        return false;
    // The service reads NUL-terminated strings, which a string_view does not promise, so both
    // texts are copied first.
    const std::wstring nameText(name);
    const std::wstring descriptionText(description);
    // False can also mean that the name was set and only the description failed.
    return SUCCEEDED(
               services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, nameText.c_str())) &&
           SUCCEEDED(services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                              descriptionText.c_str()));
}

void ClearAnnotations(HWND control)
{
    if (const Microsoft::WRL::ComPtr<IAccPropServices> services = Annotations()) {
        MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        services->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, properties, 2);
    }
}

}  // namespace lexenta::win32

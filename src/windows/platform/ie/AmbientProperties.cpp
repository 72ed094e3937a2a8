/*
 * Answers the browser engine's reads of two ambient properties, the download control flags and
 * silence, by number through IDispatch::Invoke. The object keeps no count of its own: identity and
 * lifetime calls go to the site it was built with, so a reference taken here holds the site. Any
 * other property is reported as not found.
 */
#include "windows/platform/ie/AmbientProperties.h"

#include <idispids.h>
#include <mshtmdid.h>

namespace lexenta::win32 {
namespace {

// A site that answers the download control turns off whatever it does not name: the pages keep
// their pictures, videos, sounds and scripts.
constexpr DWORD kDownloadControl = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_RUNACTIVEXCTLS |
                                   DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_JAVA | DLCTL_SILENT;

}  // namespace

AmbientProperties::AmbientProperties(IUnknown& site) : site_(site) {}

HRESULT AmbientProperties::QueryInterface(REFIID riid, void** object)
{
    return site_.QueryInterface(riid, object);
}

ULONG AmbientProperties::AddRef()
{
    return site_.AddRef();
}

ULONG AmbientProperties::Release()
{
    return site_.Release();
}

HRESULT AmbientProperties::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 0;
    return S_OK;
}

HRESULT AmbientProperties::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT AmbientProperties::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT AmbientProperties::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*)
{
    // A plain method call, a property write or a read with nowhere to put the value gets the same
    // answer as an unknown property.
    if (!(flags & DISPATCH_PROPERTYGET) || !result)
        return DISP_E_MEMBERNOTFOUND;
    switch (id) {
    case DISPID_AMBIENT_DLCONTROL:
        ::VariantClear(result);
        // The flags travel as a signed 32-bit VT_I4, so the DWORD is cast without changing its
        // bits.
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(kDownloadControl);
        return S_OK;
    case DISPID_AMBIENT_SILENT:
        ::VariantClear(result);
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_TRUE;
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace lexenta::win32

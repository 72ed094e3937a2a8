#include "windows/platform/ie/RefusedDownloads.h"

#include "windows/platform/ie/HostingIdentifiers.h"

namespace lexenta::win32 {

RefusedDownloads::RefusedDownloads(IUnknown& site) : site_(site) {}

HRESULT RefusedDownloads::QueryInterface(REFIID riid, void** object)
{
    return site_.QueryInterface(riid, object);
}

ULONG RefusedDownloads::AddRef()
{
    return site_.AddRef();
}

ULONG RefusedDownloads::Release()
{
    return site_.Release();
}

HRESULT RefusedDownloads::QueryService(REFGUID service, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (service != kDownloadManagerService)
        return E_NOINTERFACE;
    return QueryInterface(riid, object);
}

HRESULT RefusedDownloads::Download(IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*, LPCOLESTR, LPCOLESTR, UINT)
{
    // Answered without fetching anything: a failure here would have the engine fall back to its
    // own dialog.
    return S_OK;
}

}  // namespace lexenta::win32

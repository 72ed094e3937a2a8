#pragma once

#include <windows.h>

#include <downloadmgr.h>
#include <servprov.h>

namespace lexenta::win32 {

// The site's services: the engine asks them for a download manager before it shows its own
// download dialog, and is given this one, which refuses every download. Nothing a page offers
// reaches the disk, and no dialog offers to run a file the user did not ask for. Part of the site
// (`site` answers for its identity and its life).
class RefusedDownloads final : public IServiceProvider, public IDownloadManager {
public:
    explicit RefusedDownloads(IUnknown& site);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IServiceProvider
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID riid, void** object) override;

    // IDownloadManager
    HRESULT STDMETHODCALLTYPE Download(IMoniker* file, IBindCtx* context, DWORD verb, LONG bindFlags,
                                       BINDINFO* bindInfo, LPCOLESTR headers, LPCOLESTR redirect,
                                       UINT codePage) override;

private:
    IUnknown& site_;
};

}  // namespace lexenta::win32

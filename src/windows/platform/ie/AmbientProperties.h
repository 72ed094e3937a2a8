#pragma once

#include <windows.h>

#include <oaidl.h>

namespace lexenta::win32 {

// The ambient properties the site gives the control and its pages: pictures, videos, sounds and
// scripts load, ActiveX controls are neither fetched nor run, and the engine shows no dialogs of
// its own (Silent). Any other property keeps the engine's default. Part of the site (`site`
// answers for its identity and its life).
class AmbientProperties final : public IDispatch {
public:
    explicit AmbientProperties(IUnknown& site);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

private:
    IUnknown& site_;
};

}  // namespace lexenta::win32

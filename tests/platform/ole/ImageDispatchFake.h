// A dispatch object for the writer tests: answers through a hook, and passes
// what the hook leaves to an inner component (when there is one).
#pragma once

#include "core/com.h"
#include "core/variant.h"

#include <functional>
#include <vector>

namespace imgtest {

class FakeDispatch : public IDispatch {
public:
    // Answers a call itself when it returns true (the result in *hr).
    using Hook = std::function<bool(DISPID id, DISPPARAMS* params, VARIANT* result, HRESULT* hr)>;

    FakeDispatch(IDispatch* inner, Hook hook) : m_inner(inner), m_hook(std::move(hook)) {
        if (m_inner) m_inner->AddRef();
    }
    virtual ~FakeDispatch() {
        if (m_inner) m_inner->Release();
    }

    std::vector<DISPID> calls;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG r = --m_refs;
        if (r == 0) delete this;
        return r;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* info, UINT* argErr) override {
        calls.push_back(id);
        HRESULT hr = S_OK;
        if (m_hook && m_hook(id, params, result, &hr)) return hr;
        if (!m_inner) return DISP_E_MEMBERNOTFOUND;
        return m_inner->Invoke(id, riid, lcid, flags, params, result, info, argErr);
    }

    static void SetInt(VARIANT* result, LONG v) {
        if (!result) return;
        VariantClear(result);
        result->vt = VT_I4;
        result->lVal = v;
    }

private:
    ULONG m_refs = 1;
    IDispatch* m_inner;
    Hook m_hook;
};

}  // namespace imgtest

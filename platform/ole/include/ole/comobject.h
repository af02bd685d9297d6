// The reference counting and interface lookup of the platform's own small
// COM objects.
#pragma once

#include "core/com.h"

#include <atomic>

// An object of interface I (and the interfaces I derives from, which
// Answers names) that deletes itself with its last reference.
template <class I>
class TavComObject : public I {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || Answers(riid)) {
            *ppv = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)++m_nRef; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG n = (ULONG)--m_nRef;
        if (n == 0) delete this;
        return n;
    }

protected:
    virtual ~TavComObject() = default;
    virtual bool Answers(REFIID riid) const = 0;

private:
    std::atomic<long> m_nRef{1};
};

// The IDispatch part of an object that has no members to call by name.
template <class I>
class TavNoDispatch : public TavComObject<I> {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
        if (pctinfo == nullptr) return E_INVALIDARG;
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo != nullptr) *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID, DISPID* rgDispId) override {
        for (UINT i = 0; rgDispId != nullptr && i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }
};

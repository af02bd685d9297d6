// Initialisation counts, task memory and the in-process class registry.
#include "core/com.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <vector>

namespace {

thread_local int t_comInits = 0;
thread_local int t_oleInits = 0;

struct ClassEntry {
    CLSID clsid;
    TAVCLASSFACTORYFN create;
};

std::mutex& RegistryLock() {
    static std::mutex m;
    return m;
}

std::vector<ClassEntry>& Registry() {
    static std::vector<ClassEntry> v;
    return v;
}

TAVCLASSFACTORYFN FindClass(REFCLSID clsid) {
    std::lock_guard<std::mutex> lock(RegistryLock());
    for (const ClassEntry& e : Registry())
        if (e.clsid == clsid) return e.create;
    return nullptr;
}

// The class object handed out by CoGetClassObject: a thin factory over the
// registered creation function.
class RegisteredFactory final : public IClassFactory {
public:
    explicit RegisteredFactory(TAVCLASSFACTORYFN fn) : m_fn(fn) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_ref; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG r = --m_ref;
        if (r == 0) delete this;
        return r;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return m_fn(outer, riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    TAVCLASSFACTORYFN m_fn;
    ULONG m_ref = 1;
};

class TaskMalloc final : public IMalloc {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IMalloc) {
            *ppv = static_cast<IMalloc*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // One shared object that lives for the whole process.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(void*) Alloc(SIZE_T cb) override { return CoTaskMemAlloc(cb); }
    STDMETHODIMP_(void*) Realloc(void* pv, SIZE_T cb) override { return CoTaskMemRealloc(pv, cb); }
    STDMETHODIMP_(void) Free(void* pv) override { CoTaskMemFree(pv); }
    STDMETHODIMP_(SIZE_T) GetSize(void* pv) override { return pv ? malloc_usable_size(pv) : (SIZE_T)-1; }
    STDMETHODIMP_(int) DidAlloc(void* pv) override { return pv ? -1 : 0; }
    STDMETHODIMP_(void) HeapMinimize() override {}
};

} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD) {
    return t_comInits++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
    if (t_comInits > 0) --t_comInits;
}

HRESULT OleInitialize(LPVOID) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return ++t_oleInits == 1 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    if (t_oleInits > 0) {
        --t_oleInits;
        CoUninitialize();
    }
}

BOOL TavIsComInitialized() { return t_comInits > 0; }
BOOL TavIsOleInitialized() { return t_oleInits > 0; }

LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }

LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
    if (pv && cb == 0) {
        std::free(pv);
        return nullptr;
    }
    return std::realloc(pv, cb ? cb : 1);
}

void CoTaskMemFree(LPVOID pv) { std::free(pv); }

HRESULT CoGetMalloc(DWORD, LPMALLOC* ppMalloc) {
    static TaskMalloc s_malloc;
    if (!ppMalloc) return E_INVALIDARG;
    *ppMalloc = &s_malloc;
    return S_OK;
}

void TavRegisterClass(REFCLSID clsid, TAVCLASSFACTORYFN create) {
    std::lock_guard<std::mutex> lock(RegistryLock());
    std::vector<ClassEntry>& reg = Registry();
    for (size_t i = 0; i < reg.size(); ++i) {
        if (reg[i].clsid == clsid) {
            if (create)
                reg[i].create = create;
            else
                reg.erase(reg.begin() + (ptrdiff_t)i);
            return;
        }
    }
    if (create) reg.push_back({clsid, create});
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    TAVCLASSFACTORYFN create = FindClass(clsid);
    if (!create) return REGDB_E_CLASSNOTREG;
    return create(outer, riid, ppv);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, LPVOID, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    TAVCLASSFACTORYFN create = FindClass(clsid);
    if (!create) return REGDB_E_CLASSNOTREG;
    RegisteredFactory* f = new RegisteredFactory(create);
    HRESULT hr = f->QueryInterface(riid, ppv);
    f->Release();
    return hr;
}

// Initialisation counts, task memory and the in-process class registry.
#include "core/com.h"
#include "core/memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <vector>

namespace {

// Counts are per thread, so one thread's uninitialise call cannot undo another's. OLE
// initialisations are counted in both variables.
thread_local int t_comInits = 0;
thread_local int t_oleInits = 0;

// The creation function is non-null in stored entries, because TavRegisterClass takes null as a
// request to remove.
struct ClassEntry {
    CLSID clsid;
    TAVCLASSFACTORYFN create;
};

// Built on first use, so classes can be registered from static initialisers in any order.
std::mutex& RegistryLock() {
    static std::mutex m;
    return m;
}

std::vector<ClassEntry>& Registry() {
    static std::vector<ClassEntry> v;
    return v;
}

// Copies the function pointer out and drops the lock before returning. The callers then run it
// unlocked, so a creation function may itself register or create classes without deadlocking. Null
// means the class is not registered.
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
    // The count is kept in a local because the member no longer exists after the delete.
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
    // Starts at 1, the reference held by whoever called new.
    ULONG m_ref = 1;
};

// Forwards to the CoTaskMem functions, so a block from either route can be resized or freed
// through the other.
class TaskMalloc final : public IMalloc {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IMalloc) {
            *ppv = static_cast<IMalloc*>(this);
            // No AddRef is needed here: the object is static and keeps no count.
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // One shared object that lives for the whole process.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    // Constant non-zero answers, so a caller does not see a final release and nothing is deleted.
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(void*) Alloc(SIZE_T cb) override { return CoTaskMemAlloc(cb); }
    STDMETHODIMP_(void*) Realloc(void* pv, SIZE_T cb) override { return CoTaskMemRealloc(pv, cb); }
    STDMETHODIMP_(void) Free(void* pv) override { CoTaskMemFree(pv); }
    // Reports the usable size, which can be larger than the size asked for. Null gives the largest
    // SIZE_T value.
    STDMETHODIMP_(SIZE_T) GetSize(void* pv) override { return pv ? malloc_usable_size(pv) : (SIZE_T)-1; }
    // The answer -1 means undecided, as the C heap cannot be asked who owns a pointer. Null is a
    // definite no.
    STDMETHODIMP_(int) DidAlloc(void* pv) override { return pv ? -1 : 0; }
    STDMETHODIMP_(void) HeapMinimize() override {}
};

} // namespace

// The first call on a thread gives S_OK and later ones S_FALSE. Both count as success, and both
// need a matching CoUninitialize. The threading model argument is ignored.
HRESULT CoInitializeEx(LPVOID, DWORD) {
    return t_comInits++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
    // A surplus call stops at zero; a negative count would make the next initialisation look like
    // a repeat.
    if (t_comInits > 0) --t_comInits;
}

// Takes a COM count as well as an OLE count. CoInitialize followed by OleInitialize leaves 2 and
// 1, and OleUninitialize then brings them to 1 and 0.
HRESULT OleInitialize(LPVOID) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return ++t_oleInits == 1 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    // The COM count is given back only against an outstanding OLE one, so a surplus call cannot
    // use up a count taken by CoInitialize.
    if (t_oleInits > 0) {
        --t_oleInits;
        CoUninitialize();
    }
}

BOOL TavIsComInitialized() { return t_comInits > 0; }
BOOL TavIsOleInitialized() { return t_oleInits > 0; }

// Zero bytes become one, so null can only mean that memory ran out.
LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }

LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
    // Resizing to zero frees the block here, since C libraries differ on realloc with size zero. A
    // null pointer with size zero goes on to allocate one byte.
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

// Adds, replaces or removes an entry. Null removes, and does nothing for an unknown class.
// Replacing in place keeps one entry per class id, so the first match in FindClass is the only
// one.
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
    // The output was cleared above, so an unregistered class leaves the caller with null.
    if (!create) return REGDB_E_CLASSNOTREG;
    return create(outer, riid, ppv);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, LPVOID, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    TAVCLASSFACTORYFN create = FindClass(clsid);
    if (!create) return REGDB_E_CLASSNOTREG;
    RegisteredFactory* f = new RegisteredFactory(create);
    // The factory starts with one reference. On success QueryInterface makes it two and Release
    // leaves the caller's one; on failure Release takes it to zero and deletes the factory.
    HRESULT hr = f->QueryInterface(riid, ppv);
    f->Release();
    return hr;
}

// ---------------------------------------------------------------- streams on global memory
namespace {

// The block shared by a stream and its clones.
struct SharedBlock {
    HGLOBAL mem;
    // Length of the stream's data. The memory may be larger, because Grow allocates ahead.
    ULONGLONG size;
    BOOL deleteOnRelease;
    // Counts stream objects, not the references held on each of them.
    std::atomic<ULONG> users{1};
};

// A read and write position over a shared memory block. The block is locked just for the length of
// a copy, since growing may move it or change its handle.
class HGlobalStream final : public IStream {
public:
    explicit HGlobalStream(SharedBlock* block) : m_block(block) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
            *ppv = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_ref; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG r = --m_ref;
        if (r == 0) {
            // The last reference retires this stream, and the last stream retires the block. The
            // memory itself is freed only if the creator asked for that.
            if (--m_block->users == 0) {
                if (m_block->deleteOnRelease) GlobalFree(m_block->mem);
                delete m_block;
            }
            delete this;
        }
        return r;
    }

    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        ULONG n = 0;
        // A seek may leave the position past the end; this test keeps the subtraction from
        // wrapping. With size 10, position 8 and cb 5, n is 2.
        if (m_pos < m_block->size) n = (ULONG)std::min<ULONGLONG>(cb, m_block->size - m_pos);
        if (n) {
            const unsigned char* p = static_cast<const unsigned char*>(GlobalLock(m_block->mem));
            if (!p) return E_OUTOFMEMORY;
            std::memcpy(pv, p + m_pos, n);
            GlobalUnlock(m_block->mem);
            m_pos += n;
        }
        // A short or empty read still returns S_OK, so the count is how callers notice the end.
        if (pcbRead) *pcbRead = n;
        return S_OK;
    }

    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        if (cb == 0) return S_OK;
        ULONGLONG end = m_pos + cb;
        // Must come before the lock, as Grow can replace the handle. On failure nothing is written
        // and the position stays put.
        if (end > m_block->size && !Grow(end)) return STG_E_MEDIUMFULL;
        unsigned char* p = static_cast<unsigned char*>(GlobalLock(m_block->mem));
        if (!p) return E_OUTOFMEMORY;
        std::memcpy(p + m_pos, pv, cb);
        GlobalUnlock(m_block->mem);
        m_pos = end;
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPos) override {
        long long base;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = (long long)m_pos; break;
        case STREAM_SEEK_END: base = (long long)m_block->size; break;
        default: return STG_E_INVALIDFUNCTION;
        }
        long long target;
        // Rejects overflow and positions before the start, leaving m_pos unchanged. A target past
        // the end is accepted; the next write fills the gap.
        if (__builtin_add_overflow(base, (long long)move.QuadPart, &target) || target < 0) return STG_E_INVALIDFUNCTION;
        m_pos = (ULONGLONG)target;
        if (newPos) newPos->QuadPart = m_pos;
        return S_OK;
    }

    STDMETHODIMP SetSize(ULARGE_INTEGER size) override {
        if (size.QuadPart > m_block->size) return Grow(size.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
        // Shrinking lowers just the length and keeps the memory. If the stream grows again, Grow
        // clears the bytes that were cut off.
        m_block->size = size.QuadPart;
        return S_OK;
    }

    STDMETHODIMP CopyTo(IStream* dst, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override {
        if (!dst) return STG_E_INVALIDPOINTER;
        ULONGLONG left = cb.QuadPart, read = 0, written = 0;
        unsigned char buf[8192];
        HRESULT hr = S_OK;
        while (left > 0) {
            ULONG got = 0, put = 0;
            // Copies in pieces of at most 8192 bytes: a request for 20000 takes 8192, 8192 and
            // 3616. It starts at the current position and moves it along.
            hr = Read(buf, (ULONG)std::min<ULONGLONG>(left, sizeof buf), &got);
            // Reaching the end early ends the loop with success, and the totals show how much was
            // copied.
            if (FAILED(hr) || got == 0) break;
            read += got;
            hr = dst->Write(buf, got, &put);
            written += put;
            if (FAILED(hr)) break;
            left -= got;
        }
        if (pcbRead) pcbRead->QuadPart = read;
        if (pcbWritten) pcbWritten->QuadPart = written;
        return hr;
    }

    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    STDMETHODIMP Stat(STATSTG* st, DWORD) override {
        if (!st) return STG_E_INVALIDPOINTER;
        // Zeroing also leaves the name pointer null, so the caller has no name to free.
        std::memset(st, 0, sizeof *st);
        st->type = STGTY_STREAM;
        st->cbSize.QuadPart = m_block->size;
        return S_OK;
    }

    STDMETHODIMP Clone(IStream** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        // The clone shares the data, so writes through one stream show in the other, but it keeps
        // its own position from here on.
        ++m_block->users;
        HGlobalStream* c = new HGlobalStream(m_block);
        c->m_pos = m_pos;
        *out = c;
        return S_OK;
    }

    HGLOBAL Memory() const { return m_block->mem; }

private:
    // The caller must pass a size above the current length, as Write and SetSize do; otherwise the
    // length given to memset would wrap.
    bool Grow(ULONGLONG size) {
        if (size > 0xFFFFFFFFull) return false;
        if (size > GlobalSize(m_block->mem)) {
            // Grow in steps so that many small writes stay cheap.
            ULONGLONG want = std::max<ULONGLONG>(size, (ULONGLONG)GlobalSize(m_block->mem) * 2);
            HGLOBAL m = GlobalReAlloc(m_block->mem, (SIZE_T)want, GMEM_MOVEABLE);
            // If doubling fails, the exact size is tried. A failed GlobalReAlloc leaves the old
            // block valid, so the handle is replaced only after success.
            if (!m) m = GlobalReAlloc(m_block->mem, (SIZE_T)size, GMEM_MOVEABLE);
            if (!m) return false;
            m_block->mem = m;
        }
        // Bytes between the old end and a seek target read as zeros.
        unsigned char* p = static_cast<unsigned char*>(GlobalLock(m_block->mem));
        if (!p) return false;
        std::memset(p + m_block->size, 0, (size_t)(size - m_block->size));
        GlobalUnlock(m_block->mem);
        m_block->size = size;
        return true;
    }

    SharedBlock* m_block;
    ULONGLONG m_pos = 0;
    std::atomic<ULONG> m_ref{1};
};

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm) {
    if (!ppstm) return E_INVALIDARG;
    *ppstm = nullptr;
    SharedBlock* block = new SharedBlock;
    if (hGlobal) {
        block->mem = hGlobal;
        // Adopted memory counts as data over its full allocated size, which may be more than was
        // requested.
        block->size = GlobalSize(hGlobal);
    } else {
        block->mem = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!block->mem) {
            delete block;
            return E_OUTOFMEMORY;
        }
        block->size = 0;
    }
    block->deleteOnRelease = fDeleteOnRelease;
    *ppstm = new HGlobalStream(block);
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal) {
    if (!pstm || !phglobal) return E_INVALIDARG;
    // Recognises just the streams made here. The handle still belongs to the stream, and a later
    // growing write may replace it, so fetch it again after writing.
    HGlobalStream* s = dynamic_cast<HGlobalStream*>(pstm);
    if (!s) {
        *phglobal = nullptr;
        return E_INVALIDARG;
    }
    *phglobal = s->Memory();
    return S_OK;
}

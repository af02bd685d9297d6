// The OLE clipboard: a data object promised to the window system's
// clipboard format by format, and a data object that reads the clipboard.
#include "ole/comobject.h"
#include "ole/oledata.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

// Offers a data object on the system clipboard without copying its data up front, and reads the
// clipboard back through another data object. OleSetClipboard keeps a reference in the shared
// ClipState and promises each format with a null handle. OwnerProc renders a format when the
// system asks for it, and drops the reference once the clipboard is emptied. OleFlushClipboard
// renders everything at once and lets the object go. Reading is independent of that state:
// ClipboardDataObject opens the clipboard for each request and hands out copies.
const wchar_t kOwnerClass[] = L"TavOleClipboardOwner";

// The object OleSetClipboard put on the clipboard and the window that owns
// the clipboard for it.
struct ClipState {
    // Guards the two fields below. It is not recursive, so it must not be held across calls that
    // can send window messages or run the data object's code.
    std::mutex mu;
    // Carries one reference while it is set.
    IDataObject* object = nullptr;
    HWND owner = nullptr;
};

// Allocated once and never deleted, so it stays usable while other static objects are being
// destroyed at exit.
ClipState& Clip() {
    static ClipState* s = new ClipState;
    return *s;
}

IDataObject* CurrentObject() {
    ClipState& s = Clip();
    std::lock_guard<std::mutex> g(s.mu);
    // The reference is taken under the lock; otherwise another thread could take and release the
    // object before the caller gets hold of it. The caller must release it.
    if (s.object != nullptr) s.object->AddRef();
    return s.object;
}

// Takes the object off the clipboard (the caller releases it).
IDataObject* TakeObject() {
    ClipState& s = Clip();
    std::lock_guard<std::mutex> g(s.mu);
    // The stored reference passes to the caller, who releases it after the lock is gone.
    IDataObject* p = s.object;
    s.object = nullptr;
    s.owner = nullptr;
    return p;
}

// Accepts just the media that Render can turn into a clipboard handle: a GDI handle for bitmaps, a
// memory block or stream for the rest.
bool Renderable(const FORMATETC& f) {
    if (f.dwAspect != DVASPECT_CONTENT) return false;
    if (f.cfFormat == CF_BITMAP) return (f.tymed & TYMED_GDI) != 0;
    return (f.tymed & (TYMED_HGLOBAL | TYMED_ISTREAM)) != 0;
}

// Format cf of the object as a clipboard handle of our own, or NULL.
HANDLE Render(IDataObject* object, CLIPFORMAT cf) {
    FORMATETC fe{cf, nullptr, DVASPECT_CONTENT, -1,
                 cf == CF_BITMAP ? (DWORD)TYMED_GDI : (DWORD)(TYMED_HGLOBAL | TYMED_ISTREAM)};
    STGMEDIUM m{};
    if (FAILED(object->GetData(&fe, &m))) return nullptr;
    HANDLE h = nullptr;
    if (m.tymed == TYMED_ISTREAM) {
        HGLOBAL block = nullptr;
        if (m.pstm != nullptr && SUCCEEDED(TavStreamToGlobal(m.pstm, &block))) h = block;
    } else if ((m.tymed == TYMED_HGLOBAL && cf != CF_BITMAP) || (m.tymed == TYMED_GDI && cf == CF_BITMAP)) {
        // With no pUnkForRelease the receiver owns the handle. Clearing the field keeps
        // ReleaseStgMedium from freeing what is about to be returned.
        if (m.pUnkForRelease == nullptr) {
            h = m.hGlobal;  // ours now
            m.hGlobal = nullptr;
        } else {
            // The medium still belongs to someone else, so the clipboard gets its own copy.
            h = OleDuplicateData(m.hGlobal, cf, GMEM_MOVEABLE);
        }
    }
    ReleaseStgMedium(&m);
    return h;
}

// Renders every promised format while the clipboard is open.
void RenderAll(IDataObject* object) {
    // The formats are gathered first, so that setting data does not disturb the enumeration.
    std::vector<UINT> formats;
    for (UINT f = ::EnumClipboardFormats(0); f != 0; f = ::EnumClipboardFormats(f)) formats.push_back(f);
    for (UINT f : formats) {
        // Asking for a promised format makes the owner render it.
        if (::GetClipboardData(f) == nullptr && object != nullptr) {
            // A second attempt, made directly, for a format that the request to the owner did not
            // deliver.
            HANDLE h = Render(object, (CLIPFORMAT)f);
            if (h != nullptr) ::SetClipboardData(f, h);
        }
    }
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // The program asking for the data already has the clipboard open, so the handle is set without
    // opening it here.
    case WM_RENDERFORMAT: {
        IDataObject* object = CurrentObject();
        if (object == nullptr) return 0;
        HANDLE h = Render(object, (CLIPFORMAT)wParam);
        object->Release();
        if (h != nullptr) ::SetClipboardData((UINT)wParam, h);
        return 0;
    }
    // Sent when the owner window is about to go away with promises still open. Here nobody has
    // opened the clipboard, so this code must.
    case WM_RENDERALLFORMATS: {
        IDataObject* object = CurrentObject();
        if (object != nullptr && ::OpenClipboard(hwnd)) {
            RenderAll(object);
            ::CloseClipboard();
        }
        if (object != nullptr) object->Release();
        return 0;
    }
    // Sent when the clipboard is emptied. After a flush the object has already been taken, and
    // there is nothing to release.
    case WM_DESTROYCLIPBOARD: {
        IDataObject* object = TakeObject();
        if (object != nullptr) object->Release();
        return 0;
    }
    default:
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// The calling thread's clipboard owner window (a message-only window).
HWND OwnerWindow() {
    // The window class is registered once for the process; a failed registration leaves atom at
    // zero and no window is made.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &OwnerProc;
        wc.lpszClassName = kOwnerClass;
        return ::RegisterClassW(&wc);
    }();
    // One window per thread, since a window's messages are handled by the thread that created it.
    // A destroyed window is replaced on the next call.
    thread_local HWND hwnd = nullptr;
    if (atom != 0 && !::IsWindow(hwnd))
        hwnd = ::CreateWindowExW(0, kOwnerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return hwnd;
}

// ---------------------------------------------------------------- reading the clipboard
class ClipboardDataObject final : public TavComObject<IDataObject> {
public:
    STDMETHODIMP GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override {
        if (pmedium != nullptr) *pmedium = STGMEDIUM{};
        if (pformatetcIn == nullptr || pmedium == nullptr) return E_INVALIDARG;
        HRESULT hr = Check(*pformatetcIn);
        if (hr != S_OK) return hr;
        CLIPFORMAT cf = pformatetcIn->cfFormat;
        if (!::OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
        HANDLE h = ::GetClipboardData(cf);
        // The clipboard keeps its handle, which may not be used after closing, so the copy is made
        // while it is open.
        HANDLE copy = h != nullptr ? OleDuplicateData(h, cf, GMEM_MOVEABLE) : nullptr;
        ::CloseClipboard();
        // Tells a format that could not be delivered from a copy that failed.
        if (copy == nullptr) return h == nullptr ? CLIPBRD_E_BAD_DATA : E_OUTOFMEMORY;
        if (cf == CF_BITMAP) {
            pmedium->tymed = TYMED_GDI;
            pmedium->hBitmap = (HBITMAP)copy;
            return S_OK;
        }
        // A caller that accepts both media gets the memory block; the stream is made only when the
        // block was not asked for.
        if (pformatetcIn->tymed & TYMED_HGLOBAL) {
            pmedium->tymed = TYMED_HGLOBAL;
            pmedium->hGlobal = (HGLOBAL)copy;
            return S_OK;
        }
        IStream* pstm = nullptr;
        // TRUE makes the stream free the block on its last release. If creation fails, the block
        // is still ours to free.
        hr = ::CreateStreamOnHGlobal((HGLOBAL)copy, TRUE, &pstm);
        if (FAILED(hr)) {
            ::GlobalFree((HGLOBAL)copy);
            return hr;
        }
        pmedium->tymed = TYMED_ISTREAM;
        pmedium->pstm = pstm;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* pformatetc) override {
        if (pformatetc == nullptr) return E_INVALIDARG;
        return Check(*pformatetc);
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* pIn, FORMATETC* pOut) override {
        if (pIn == nullptr || pOut == nullptr) return E_INVALIDARG;
        *pOut = *pIn;
        pOut->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenum) override {
        if (ppenum == nullptr) return E_INVALIDARG;
        *ppenum = nullptr;
        if (dwDirection != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> list;
        if (!::OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
        for (UINT f = ::EnumClipboardFormats(0); f != 0; f = ::EnumClipboardFormats(f)) {
            if (f == CF_PALETTE) continue;  // no medium carries it here
            // The same media that Check accepts, so each listed format can be passed to GetData as
            // it stands.
            DWORD tymed = f == CF_BITMAP ? (DWORD)TYMED_GDI : (DWORD)(TYMED_HGLOBAL | TYMED_ISTREAM);
            list.push_back(FORMATETC{(CLIPFORMAT)f, nullptr, DVASPECT_CONTENT, -1, tymed});
        }
        ::CloseClipboard();
        *ppenum = TavCreateFormatEnumerator(list.data(), (ULONG)list.size());
        return *ppenum != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* pdwConnection) override {
        if (pdwConnection != nullptr) *pdwConnection = 0;
        return OLE_E_ADVISENOTSUPPORTED;
    }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** ppenum) override {
        if (ppenum != nullptr) *ppenum = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    bool Answers(REFIID riid) const override { return IsEqualIID(riid, IID_IDataObject); }

    // The first mismatch decides the error code. Availability can be tested without opening the
    // clipboard, so QueryGetData works even while another program has it open.
    static HRESULT Check(const FORMATETC& fe) {
        if (fe.ptd != nullptr) return DV_E_DVTARGETDEVICE;
        if (fe.dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        if (fe.lindex != -1) return DV_E_LINDEX;
        if (fe.cfFormat == CF_PALETTE || !::IsClipboardFormatAvailable(fe.cfFormat)) return DV_E_FORMATETC;
        DWORD media = fe.cfFormat == CF_BITMAP ? (DWORD)TYMED_GDI : (DWORD)(TYMED_HGLOBAL | TYMED_ISTREAM);
        return (fe.tymed & media) != 0 ? S_OK : DV_E_TYMED;
    }
};

}  // namespace

HRESULT OleSetClipboard(LPDATAOBJECT pDataObj) {
    if (!::TavIsOleInitialized()) return CO_E_NOTINITIALIZED;
    HWND owner = OwnerWindow();
    if (owner == nullptr || !::OpenClipboard(owner)) return CLIPBRD_E_CANT_OPEN;
    // Emptying tells the previous owner (perhaps us) to let its object go.
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        return CLIPBRD_E_CANT_EMPTY;
    }
    HRESULT hr = S_OK;
    // A null object just leaves the clipboard empty.
    if (pDataObj != nullptr) {
        IEnumFORMATETC* pEnum = nullptr;
        // By now the old contents are gone, so a failure here returns the error with an empty
        // clipboard.
        hr = pDataObj->EnumFormatEtc(DATADIR_GET, &pEnum);
        if (SUCCEEDED(hr) && pEnum == nullptr) hr = E_UNEXPECTED;
        if (SUCCEEDED(hr)) {
            // This must come after the emptying, whose message would otherwise release the new
            // object, and before the promises, so that a render request finds it.
            pDataObj->AddRef();
            {
                ClipState& s = Clip();
                std::lock_guard<std::mutex> g(s.mu);
                s.object = pDataObj;
                s.owner = owner;
            }
            FORMATETC f;
            while (pEnum->Next(1, &f, nullptr) == S_OK) {
                // The enumerator hands ownership of the device block to its caller.
                if (f.ptd != nullptr) ::CoTaskMemFree(f.ptd);
                if (Renderable(f)) ::SetClipboardData(f.cfFormat, nullptr);  // promised
            }
            pEnum->Release();
            hr = S_OK;
        }
    }
    // A failed close is reported only if nothing went wrong earlier.
    if (!::CloseClipboard() && SUCCEEDED(hr)) hr = CLIPBRD_E_CANT_CLOSE;
    return hr;
}

HRESULT OleGetClipboard(LPDATAOBJECT* ppDataObj) {
    if (ppDataObj == nullptr) return E_INVALIDARG;
    *ppDataObj = nullptr;
    if (!::TavIsOleInitialized()) return CO_E_NOTINITIALIZED;
    *ppDataObj = new (std::nothrow) ClipboardDataObject;
    return *ppDataObj != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT OleFlushClipboard() {
    if (!::TavIsOleInitialized()) return CO_E_NOTINITIALIZED;
    HWND owner = nullptr;
    {
        ClipState& s = Clip();
        std::lock_guard<std::mutex> g(s.mu);
        // Copied out so that the lock is free again: rendering below sends messages to OwnerProc,
        // which takes the same lock.
        owner = s.owner;
    }
    if (owner == nullptr) return S_OK;  // nothing of ours there
    if (!::OpenClipboard(owner)) return CLIPBRD_E_CANT_OPEN;
    IDataObject* object = CurrentObject();
    RenderAll(object);
    if (object != nullptr) object->Release();
    // The data stays; the object goes.
    object = TakeObject();
    ::CloseClipboard();
    if (object != nullptr) object->Release();
    return S_OK;
}

HRESULT OleIsCurrentClipboard(LPDATAOBJECT pDataObj) {
    if (pDataObj == nullptr) return S_FALSE;
    ClipState& s = Clip();
    std::lock_guard<std::mutex> g(s.mu);
    // Compares interface pointers as they are, so the caller must pass the very pointer it gave to
    // OleSetClipboard.
    return s.object == pDataObj ? S_OK : S_FALSE;
}

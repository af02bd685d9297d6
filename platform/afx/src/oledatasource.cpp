// Giving data: the cache of formats, its IDataObject, dragging it and
// putting it on the clipboard.
#include "afx/oledatasource.h"

#include "afx/oledropsource.h"
#include "afx/wnd.h"

#include <cstring>

// Holds data in several formats and offers it to other programs through an IDataObject, by
// dragging or by the clipboard. The caching methods take ownership of each medium and store it in
// m_cache. Requests from OLE arrive at the nested XDataObject, which looks up the entry with Find
// and hands out a copy or fills the caller's medium. DoDragDrop and SetClipboard pass that same
// interface to OLE. A global pointer remembers the last source put on the clipboard, so
// GetClipboardOwner can recognise it.
IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDataSource, CCmdTarget)
    INTERFACE_PART(COleDataSource, IID_IDataObject, DataObject)
END_INTERFACE_MAP()

namespace {
COleDataSource* g_pClipboardSource = nullptr;  // the source SetClipboard put there last
}  // namespace

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource() {
    // GetClipboardOwner dereferences this pointer, so it must not outlast the object.
    if (g_pClipboardSource == this) g_pClipboardSource = nullptr;
    Empty();
}

void COleDataSource::Empty() {
    for (CacheEntry& e : m_cache) ::ReleaseStgMedium(&e.medium);
    m_cache.clear();
}

// On success the medium passes to the cache and the caller's structure is zeroed, so a later
// ReleaseStgMedium by the caller does nothing. A null or TYMED_NULL medium is ignored.
void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
    if (lpStgMedium == nullptr || lpStgMedium->tymed == TYMED_NULL) return;
    CacheEntry entry;
    // The medium type comes from the medium itself, and only the aspect and index are taken from
    // lpFormatEtc. The target device stays null, so an entry's format holds no memory and can be
    // copied freely.
    entry.formatEtc = FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, lpStgMedium->tymed};
    if (lpFormatEtc != nullptr) {
        entry.formatEtc.dwAspect = lpFormatEtc->dwAspect;
        entry.formatEtc.lindex = lpFormatEtc->lindex;
    }
    entry.medium = *lpStgMedium;
    std::memset(lpStgMedium, 0, sizeof(*lpStgMedium));  // the cache owns it now
    // Format, aspect and index identify an entry; the medium type does not. Text cached as a
    // global block and then as a stream leaves just the stream. The replacement keeps the old
    // entry's place in the order.
    for (CacheEntry& e : m_cache) {
        if (e.formatEtc.cfFormat == cfFormat && e.formatEtc.dwAspect == entry.formatEtc.dwAspect &&
            e.formatEtc.lindex == entry.formatEtc.lindex) {
            ::ReleaseStgMedium(&e.medium);
            e = entry;
            return;
        }
    }
    m_cache.push_back(entry);
}

// The block belongs to the cache afterwards. pUnkForRelease stays null, so ReleaseStgMedium frees
// it, and the caller must not.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
    if (hGlobal == nullptr) return;
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = hGlobal;
    CacheData(cfFormat, &medium, lpFormatEtc);
}

// The entry returned points into m_cache, so it must be used before the cache changes.
HRESULT COleDataSource::Find(const FORMATETC* pRequest, CacheEntry** ppEntry) {
    *ppEntry = nullptr;
    if (pRequest == nullptr) return E_INVALIDARG;
    bool formatSeen = false;
    for (CacheEntry& e : m_cache) {
        if (e.formatEtc.cfFormat != pRequest->cfFormat) continue;
        formatSeen = true;
        if (::TavFormatMatches(e.formatEtc, *pRequest)) {
            *ppEntry = &e;
            return S_OK;
        }
    }
    // The error tells how far the match got. A format that is not cached gives DV_E_FORMATETC; a
    // cached format that TavFormatMatches rejects gives DV_E_DVTARGETDEVICE if the request names a
    // device, and DV_E_TYMED otherwise.
    if (!formatSeen) return DV_E_FORMATETC;
    if (pRequest->ptd != nullptr) return DV_E_DVTARGETDEVICE;
    return DV_E_TYMED;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource) {
    // Living on the stack is enough, because the OLE call further down returns only when the drag
    // has ended.
    COleDropSource defaultSource;
    if (pDropSource == nullptr) pDropSource = &defaultSource;
    // The window that has the mouse: its start rectangle in screen terms.
    POINT pt;
    ::GetCursorPos(&pt);
    HWND hWnd = ::GetCapture();
    if (hWnd == nullptr) hWnd = ::WindowFromPoint(pt);
    CRect rect;
    if (lpRectStartDrag != nullptr) {
        rect = *lpRectStartDrag;
        // Treats the rectangle as two points and converts both from the window's client
        // coordinates to the screen.
        if (hWnd != nullptr) ::MapWindowPoints(hWnd, nullptr, (LPPOINT)&rect, 2);
    } else {
        rect.SetRect(pt.x, pt.y, pt.x + 1, pt.y + 1);
        // With the cursor at (100, 200) and drag metrics of 4, the one-pixel rectangle grows to
        // (96, 196, 105, 205), the area around the press that counts as not yet dragging.
        rect.InflateRect(::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
    }
    pDropSource->m_rectStartDrag = rect;
    if (!pDropSource->OnBeginDrag(CWnd::FromHandle(hWnd))) return DROPEFFECT_NONE;
    DWORD effect = DROPEFFECT_NONE;
    HRESULT hr = ::DoDragDrop(&m_xDataObject, &pDropSource->m_xDropSource, dwEffects, &effect);
    // A cancelled drag also returns a success code, so only DRAGDROP_S_DROP makes the effect
    // meaningful.
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

void COleDataSource::SetClipboard() {
    if (FAILED(::OleSetClipboard(&m_xDataObject))) return;  // the caller keeps its reference
    // Set only after OLE has accepted the object, so a failed call leaves the earlier record in
    // place.
    g_pClipboardSource = this;
    InternalRelease();  // the clipboard's reference is the one that counts now
}

void PASCAL COleDataSource::FlushClipboard() { ::OleFlushClipboard(); }

COleDataSource* PASCAL COleDataSource::GetClipboardOwner() {
    if (g_pClipboardSource == nullptr) return nullptr;
    // Another program may have replaced the clipboard while this source is still alive, so OLE is
    // asked before the pointer is returned.
    return ::OleIsCurrentClipboard(&g_pClipboardSource->m_xDataObject) == S_OK ? g_pClipboardSource : nullptr;
}

// ---------------------------------------------------------------- IDataObject
IMPLEMENT_EXTERNAL_IUNKNOWN(COleDataSource, DataObject)

STDMETHODIMP COleDataSource::XDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) {
    METHOD_PROLOGUE_EX(COleDataSource, DataObject)
    if (pmedium == nullptr) return E_INVALIDARG;
    // Cleared first, so a failed lookup leaves an empty medium that the receiver can release
    // without effect.
    std::memset(pmedium, 0, sizeof(*pmedium));
    CacheEntry* pEntry = nullptr;
    HRESULT hr = pThis->Find(pformatetcIn, &pEntry);
    if (FAILED(hr)) return hr;
    // The cached medium stays in place, so the same format can be requested again, for example by
    // a second paste.
    return ::TavCopyStgMedium(pEntry->formatEtc.cfFormat, pmedium, &pEntry->medium);
}

STDMETHODIMP COleDataSource::XDataObject::GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) {
    METHOD_PROLOGUE_EX(COleDataSource, DataObject)
    if (pmedium == nullptr) return E_INVALIDARG;
    CacheEntry* pEntry = nullptr;
    HRESULT hr = pThis->Find(pformatetc, &pEntry);
    if (FAILED(hr)) return hr;
    // Only entries cached as global blocks can be written into a caller's medium; others are
    // refused even if the format matches.
    if (pEntry->medium.tymed != TYMED_HGLOBAL || pEntry->medium.hGlobal == nullptr) return DV_E_TYMED;
    // The caller's block or stream receives the bytes.
    HGLOBAL src = pEntry->medium.hGlobal;
    SIZE_T size = ::GlobalSize(src);
    // An empty block is not locked, so a null pointer here means a failed lock and not simply no
    // data.
    const void* from = size > 0 ? ::GlobalLock(src) : nullptr;
    if (size > 0 && from == nullptr) return E_OUTOFMEMORY;
    hr = DV_E_TYMED;
    if (pmedium->tymed == TYMED_HGLOBAL && pmedium->hGlobal != nullptr) {
        // The caller's block is not enlarged. Ten bytes for a block of eight give STG_E_MEDIUMFULL
        // with nothing copied.
        hr = STG_E_MEDIUMFULL;
        if (::GlobalSize(pmedium->hGlobal) >= size) {
            void* to = size > 0 ? ::GlobalLock(pmedium->hGlobal) : nullptr;
            hr = size > 0 && to == nullptr ? E_OUTOFMEMORY : S_OK;
            if (to != nullptr) {
                std::memcpy(to, from, size);
                ::GlobalUnlock(pmedium->hGlobal);
            }
        }
    } else if (pmedium->tymed == TYMED_ISTREAM && pmedium->pstm != nullptr) {
        ULONG written = 0;
        hr = pmedium->pstm->Write(from, (ULONG)size, &written);
        // A stream may accept fewer bytes and still report success, so the count is checked as
        // well.
        if (SUCCEEDED(hr) && written != size) hr = STG_E_MEDIUMFULL;
    }
    // The branches above set hr instead of returning, so the source block is unlocked on every
    // path from there.
    if (from != nullptr) ::GlobalUnlock(src);
    return hr;
}

STDMETHODIMP COleDataSource::XDataObject::QueryGetData(FORMATETC* pformatetc) {
    METHOD_PROLOGUE_EX(COleDataSource, DataObject)
    CacheEntry* pEntry = nullptr;
    return pThis->Find(pformatetc, &pEntry);
}

STDMETHODIMP COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC* pIn, FORMATETC* pOut) {
    if (pIn == nullptr || pOut == nullptr) return E_INVALIDARG;
    *pOut = *pIn;
    // Cleared so that the two structures do not share one device block that the caller might free
    // twice.
    pOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP COleDataSource::XDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

STDMETHODIMP COleDataSource::XDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenum) {
    METHOD_PROLOGUE_EX(COleDataSource, DataObject)
    if (ppenum == nullptr) return E_INVALIDARG;
    *ppenum = nullptr;
    if (dwDirection != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    // Formats are listed in the order they were first cached. Receivers commonly take the first
    // one they understand, so cache the richest format first.
    for (const CacheEntry& e : pThis->m_cache) formats.push_back(e.formatEtc);
    *ppenum = ::TavCreateFormatEnumerator(formats.data(), (ULONG)formats.size());
    return *ppenum != nullptr ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COleDataSource::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* pdwConnection) {
    // Zero is the value for no connection, so the caller is not left with an unset number.
    if (pdwConnection != nullptr) *pdwConnection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}
STDMETHODIMP COleDataSource::XDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
STDMETHODIMP COleDataSource::XDataObject::EnumDAdvise(IEnumSTATDATA** ppenum) {
    if (ppenum != nullptr) *ppenum = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// The giving side of data transfer: data cached by format, offered to
// drops and the clipboard through IDataObject.
#pragma once

#include "afx/cmdtarget.h"
#include "ole/dragdrop.h"

#include <vector>

class COleDropSource;

class COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource();
    ~COleDataSource() override;

    // The source takes the block (or the medium) over and frees it; data
    // cached again for the same format replaces the old. A null block or
    // medium caches nothing.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    void Empty();

    // Drags the data: first the pointer must leave lpRectStartDrag (client
    // coordinates of the window that has the mouse: its capture, else the
    // one under the pointer; NULL: the system's drag rectangle around the
    // pointer) or rest there for the drag delay, see COleDropSource. The
    // effect of the drop, DROPEFFECT_NONE when it never started, was
    // cancelled or refused.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);
    // Puts the data on the clipboard, which from then on holds the source's
    // reference (the source must come from new; it goes when the clipboard
    // lets it go).
    void SetClipboard();
    static void PASCAL FlushClipboard();
    // The source on the clipboard now, or NULL.
    static COleDataSource* PASCAL GetClipboardOwner();

    BEGIN_INTERFACE_PART(DataObject, IDataObject)
        STDMETHOD(GetData)(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
        STDMETHOD(GetDataHere)(FORMATETC* pformatetc, STGMEDIUM* pmedium) override;
        STDMETHOD(QueryGetData)(FORMATETC* pformatetc) override;
        STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
        STDMETHOD(SetData)(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
        STDMETHOD(EnumFormatEtc)(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
        STDMETHOD(DAdvise)(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) override;
        STDMETHOD(DUnadvise)(DWORD dwConnection) override;
        STDMETHOD(EnumDAdvise)(IEnumSTATDATA** ppenumAdvise) override;
    END_INTERFACE_PART(DataObject)
    DECLARE_INTERFACE_MAP()

private:
    struct CacheEntry {
        FORMATETC formatEtc;
        STGMEDIUM medium;
    };
    // The entry serving a request, or the reason none does.
    HRESULT Find(const FORMATETC* pRequest, CacheEntry** ppEntry);

    std::vector<CacheEntry> m_cache;
};

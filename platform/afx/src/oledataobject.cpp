// Reading a data object: formats, media, global blocks and files.
#include "afx/oledataobject.h"

#include "core/file.h"

namespace {
// The media accepted when the caller passes no FORMATETC of its own. The bits are combined, so the
// provider may choose whichever of them it supports.
constexpr DWORD kAnyMedium = TYMED_HGLOBAL | TYMED_FILE | TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_GDI | TYMED_MFPICT |
                             TYMED_ENHMF;
}  // namespace

// Drops the object held before and takes the pointer without AddRef. With bAutoRelease TRUE the
// caller's reference passes to this object, and Release gives it up later.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach() {
    LPDATAOBJECT p = m_lpDataObject;
    // The enumerator came from the object being let go, so it must not survive into the next
    // Attach.
    if (m_lpEnumerator != nullptr) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    m_lpDataObject = nullptr;
    return p;
}

void COleDataObject::Release() {
    // Detach clears the pointer but leaves m_bAutoRelease alone, so the flag still describes p
    // when it is tested next.
    LPDATAOBJECT p = Detach();
    if (p != nullptr && m_bAutoRelease) p->Release();
}

BOOL COleDataObject::AttachClipboard() {
    LPDATAOBJECT p = nullptr;
    if (FAILED(::OleGetClipboard(&p)) || p == nullptr) return FALSE;
    // OleGetClipboard returns a pointer that already carries a reference for the caller, hence
    // TRUE.
    Attach(p, TRUE);
    return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef) {
    if (bAddRef && m_lpDataObject != nullptr) m_lpDataObject->AddRef();
    return m_lpDataObject;
}

// Starts over on each call. With no data object attached the enumerator stays null and
// GetNextFormat returns FALSE at once.
void COleDataObject::BeginEnumFormats() {
    if (m_lpEnumerator != nullptr) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    if (m_lpDataObject != nullptr) m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
    if (m_lpEnumerator == nullptr || lpFormatEtc == nullptr) return FALSE;
    // Read into a local so that the caller's structure stays unchanged when the list ends. The
    // target device block is freed here, leaving the caller nothing to free.
    FORMATETC fe{};
    if (m_lpEnumerator->Next(1, &fe, nullptr) != S_OK) return FALSE;
    if (fe.ptd != nullptr) {
        ::CoTaskMemFree(fe.ptd);  // only screen data is read here
        fe.ptd = nullptr;
    }
    *lpFormatEtc = fe;
    return TRUE;
}

FORMATETC COleDataObject::Request(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD dwTymed) const {
    FORMATETC fe{cfFormat, nullptr, DVASPECT_CONTENT, -1, dwTymed};
    // A structure from the caller replaces all the defaults except the format, including the
    // medium: dwTymed counts only when lpFormatEtc is null.
    if (lpFormatEtc != nullptr) {
        fe = *lpFormatEtc;
        fe.cfFormat = cfFormat;
    }
    return fe;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    if (m_lpDataObject == nullptr) return FALSE;
    FORMATETC fe = Request(cfFormat, lpFormatEtc, kAnyMedium);
    // QueryGetData can answer S_FALSE, which SUCCEEDED would accept, so the test is for S_OK
    // itself.
    return m_lpDataObject->QueryGetData(&fe) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
    if (lpStgMedium == nullptr) return FALSE;
    *lpStgMedium = STGMEDIUM{};
    if (m_lpDataObject == nullptr) return FALSE;
    FORMATETC fe = Request(cfFormat, lpFormatEtc, kAnyMedium);
    // After a failure the medium is cleared again, so no half-filled handle reaches the caller.
    // After success the caller must call ReleaseStgMedium.
    if (FAILED(m_lpDataObject->GetData(&fe, lpStgMedium))) {
        *lpStgMedium = STGMEDIUM{};
        return FALSE;
    }
    return TRUE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    STGMEDIUM medium{};
    // GetData runs Request again, but since it is given fe, this choice of media holds there
    // instead of kAnyMedium.
    FORMATETC fe = Request(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM);
    if (!GetData(cfFormat, &medium, &fe)) return nullptr;
    HGLOBAL hGlobal = nullptr;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
        // A null pUnkForRelease means the receiver must free the block, so it can be kept as it
        // is. Otherwise the provider controls its lifetime and a copy is needed. Clearing
        // medium.hGlobal stops the final ReleaseStgMedium from freeing the block being returned.
        // The caller frees the result.
        if (medium.pUnkForRelease == nullptr) {
            hGlobal = medium.hGlobal;  // ours now
            medium.hGlobal = nullptr;
        } else {
            hGlobal = (HGLOBAL)::OleDuplicateData(medium.hGlobal, cfFormat, GMEM_MOVEABLE);
        }
    } else if (medium.tymed == TYMED_ISTREAM && medium.pstm != nullptr) {
        ::TavStreamToGlobal(medium.pstm, &hGlobal);
    }
    // Anything else (no handle, another medium than asked) gives nothing.
    ::ReleaseStgMedium(&medium);
    return hGlobal;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    HGLOBAL hGlobal = GetGlobalData(cfFormat, lpFormatEtc);
    if (hGlobal == nullptr) return nullptr;
    CSharedFile* pFile = new CSharedFile;
    pFile->SetHandle(hGlobal, FALSE);  // the file frees the block
    return pFile;
}

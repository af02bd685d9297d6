// Storage media: releasing, copying and matching them against requests.
#include "ole/oledata.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The most a stream may hand over in one piece.
constexpr ULONGLONG kMaxTransferBytes = 1ull << 30;
}  // namespace

// Frees a medium by one of two routes: a non-null pUnkForRelease is released and the contents are
// left to it, otherwise tymed picks the call that fits the union member in use. Copies made by
// TavCopyStgMedium leave pUnkForRelease null and take the second route.
void ReleaseStgMedium(LPSTGMEDIUM pmedium) {
    if (pmedium == nullptr) return;
    if (pmedium->pUnkForRelease != nullptr) {
        // Someone else owns the contents; letting go of it frees them.
        pmedium->pUnkForRelease->Release();
    } else {
        switch (pmedium->tymed) {
        case TYMED_HGLOBAL:
        case TYMED_MFPICT:
            if (pmedium->hGlobal != nullptr) ::GlobalFree(pmedium->hGlobal);
            break;
        case TYMED_ISTREAM:
            if (pmedium->pstm != nullptr) pmedium->pstm->Release();
            break;
        case TYMED_ISTORAGE:
            if (pmedium->pstg != nullptr) ((IUnknown*)pmedium->pstg)->Release();
            break;
        case TYMED_GDI:
            if (pmedium->hBitmap != nullptr) ::DeleteObject(pmedium->hBitmap);
            break;
        case TYMED_FILE:
            // Only the name is ours; the file stays.
            ::CoTaskMemFree(pmedium->lpszFileName);
            break;
        default:
            break;
        }
    }
    // Clearing the struct sets tymed to TYMED_NULL and its pointers to null, so releasing the same
    // medium again does nothing.
    std::memset(pmedium, 0, sizeof(*pmedium));
}

HANDLE OleDuplicateData(HANDLE hSrc, CLIPFORMAT cfFormat, UINT uiFlags) {
    if (hSrc == nullptr) return nullptr;
    // A bitmap is a GDI object, not a global block, so the size and memcpy steps below do not
    // apply to it; zero width and height keep the source's size.
    if (cfFormat == CF_BITMAP || cfFormat == CF_DSPBITMAP) return ::CopyImage(hSrc, IMAGE_BITMAP, 0, 0, 0);
    HGLOBAL src = (HGLOBAL)hSrc;
    if (::GlobalFlags(src) == GMEM_INVALID_HANDLE) return nullptr;
    SIZE_T size = ::GlobalSize(src);
    HGLOBAL dst = ::GlobalAlloc(uiFlags == 0 ? GMEM_MOVEABLE : uiFlags, size);
    if (dst == nullptr) return nullptr;
    if (size > 0) {
        const void* from = ::GlobalLock(src);
        void* to = ::GlobalLock(dst);
        // Either lock can fail alone, so only the one that succeeded is undone before the new
        // block is freed.
        if (from == nullptr || to == nullptr) {
            if (from != nullptr) ::GlobalUnlock(src);
            if (to != nullptr) ::GlobalUnlock(dst);
            ::GlobalFree(dst);
            return nullptr;
        }
        std::memcpy(to, from, size);
        ::GlobalUnlock(src);
        ::GlobalUnlock(dst);
    }
    return dst;
}

HRESULT TavCopyStgMedium(CLIPFORMAT cfFormat, STGMEDIUM* pDest, const STGMEDIUM* pSrc) {
    if (pDest == nullptr || pSrc == nullptr) return E_INVALIDARG;
    // pDest is overwritten without being released, so it must not own anything yet. Clearing it
    // first means that a later error return leaves TYMED_NULL with nothing to free.
    std::memset(pDest, 0, sizeof(*pDest));
    switch (pSrc->tymed) {
    case TYMED_HGLOBAL:
    case TYMED_GDI: {
        if (pSrc->hGlobal == nullptr) return E_INVALIDARG;
        HANDLE h = OleDuplicateData(pSrc->hGlobal, pSrc->tymed == TYMED_GDI ? (CLIPFORMAT)CF_BITMAP : cfFormat, 0);
        if (h == nullptr) return E_OUTOFMEMORY;
        pDest->tymed = pSrc->tymed;
        pDest->hGlobal = (HGLOBAL)h;
        return S_OK;
    }
    case TYMED_ISTREAM: {
        if (pSrc->pstm == nullptr) return E_INVALIDARG;
        // A clone read from the start, so that readers do not move each
        // other's position.
        IStream* pstm = nullptr;
        // Without a clone both media hold the same stream, and the extra AddRef pays for the
        // Release that each of them makes.
        if (FAILED(pSrc->pstm->Clone(&pstm)) || pstm == nullptr) {
            pstm = pSrc->pstm;
            pstm->AddRef();
        }
        LARGE_INTEGER zero{};
        pstm->Seek(zero, STREAM_SEEK_SET, nullptr);
        pDest->tymed = TYMED_ISTREAM;
        pDest->pstm = pstm;
        return S_OK;
    }
    case TYMED_NULL:
        return E_INVALIDARG;
    default:
        return DV_E_TYMED;
    }
}

BOOL TavFormatMatches(const FORMATETC& offered, const FORMATETC& asked) {
    if (offered.cfFormat != asked.cfFormat || asked.ptd != nullptr) return FALSE;
    if (offered.dwAspect != asked.dwAspect) return FALSE;
    // An asked lindex of -1 accepts any piece. tymed is a bit mask: an offer of TYMED_HGLOBAL |
    // TYMED_ISTREAM (5) meets a request for TYMED_ISTREAM (4), since 5 & 4 is not zero.
    if (asked.lindex != -1 && asked.lindex != offered.lindex) return FALSE;
    return (offered.tymed & asked.tymed) != 0;
}

HRESULT TavStreamToGlobal(IStream* pstm, HGLOBAL* phGlobal) {
    if (phGlobal == nullptr) return E_INVALIDARG;
    *phGlobal = nullptr;
    if (pstm == nullptr) return E_INVALIDARG;
    STATSTG st{};
    LARGE_INTEGER zero{};
    ULARGE_INTEGER pos{};
    if (FAILED(pstm->Stat(&st, STATFLAG_NONAME)) || FAILED(pstm->Seek(zero, STREAM_SEEK_CUR, &pos)))
        return DV_E_STGMEDIUM;
    // Only the rest of the stream is taken: size 100 at position 40 gives 60 bytes. A position
    // past the end would make the unsigned subtraction wrap.
    if (pos.QuadPart > st.cbSize.QuadPart) return DV_E_STGMEDIUM;
    ULONGLONG size = st.cbSize.QuadPart - pos.QuadPart;
    if (size > kMaxTransferBytes) return E_OUTOFMEMORY;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)size);
    if (h == nullptr) return E_OUTOFMEMORY;
    BYTE* p = size > 0 ? (BYTE*)::GlobalLock(h) : nullptr;
    if (size > 0 && p == nullptr) {
        ::GlobalFree(h);
        return E_OUTOFMEMORY;
    }
    ULONGLONG done = 0;
    while (done < size) {
        // 150000 bytes are asked for as 65536, 65536 and 18928; a short read advances done only by
        // what came.
        ULONG chunk = (ULONG)std::min<ULONGLONG>(size - done, 1u << 16);
        ULONG got = 0;
        // A stream that claims more than it was asked for is not believed.
        if (FAILED(pstm->Read(p + done, chunk, &got)) || got == 0 || got > chunk) break;
        done += got;
    }
    if (p != nullptr) ::GlobalUnlock(h);
    // A stream that ends early fails as a whole; the caller never gets a partly filled block.
    if (done != size) {
        ::GlobalFree(h);
        return DV_E_STGMEDIUM;
    }
    *phGlobal = h;
    return S_OK;
}

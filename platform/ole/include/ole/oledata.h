// Data transfer: formats, storage media, data objects and their format
// lists, the OLE clipboard over the window system's clipboard.
#pragma once

#include "core/com.h"
#include "gdi/gdi.h"
#include "user/clipboard.h"
#include "user/user.h"

typedef WORD CLIPFORMAT;
typedef CLIPFORMAT* LPCLIPFORMAT;

#ifndef TAV_HAVE_POINTL
#define TAV_HAVE_POINTL
typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;
#endif

// A target device; data here is always for the screen (ptd NULL).
typedef struct tagDVTARGETDEVICE {
    DWORD tdSize;
    WORD tdDriverNameOffset;
    WORD tdDeviceNameOffset;
    WORD tdPortNameOffset;
    WORD tdExtDevmodeOffset;
    BYTE tdData[1];
} DVTARGETDEVICE;

#define DVASPECT_CONTENT 1
#define DVASPECT_THUMBNAIL 2
#define DVASPECT_ICON 4
#define DVASPECT_DOCPRINT 8

#define TYMED_NULL 0
#define TYMED_HGLOBAL 1
#define TYMED_FILE 2
#define TYMED_ISTREAM 4
#define TYMED_ISTORAGE 8
#define TYMED_GDI 16
#define TYMED_MFPICT 32
#define TYMED_ENHMF 64

typedef struct tagFORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
} FORMATETC, *LPFORMATETC;

struct IStorage;

// The medium's contents belong to whoever holds it, to be freed with
// ReleaseStgMedium; when pUnkForRelease is set, releasing it frees them instead.
typedef struct tagSTGMEDIUM {
    DWORD tymed;
    union {
        HBITMAP hBitmap;
        HGLOBAL hMetaFilePict;
        HENHMETAFILE hEnhMetaFile;
        HGLOBAL hGlobal;
        LPOLESTR lpszFileName;
        IStream* pstm;
        IStorage* pstg;
    };
    IUnknown* pUnkForRelease;
} STGMEDIUM, *LPSTGMEDIUM;

// ---------------------------------------------------------------- interfaces
struct IEnumFORMATETC : public IUnknown {
    STDMETHOD(Next)(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) = 0;
    STDMETHOD(Skip)(ULONG celt) = 0;
    STDMETHOD(Reset)() = 0;
    STDMETHOD(Clone)(IEnumFORMATETC** ppenum) = 0;
};
typedef IEnumFORMATETC* LPENUMFORMATETC;

// Advise sinks are declared only: no data object here offers them.
struct IAdviseSink;
struct IEnumSTATDATA;

#define DATADIR_GET 1
#define DATADIR_SET 2

struct IDataObject : public IUnknown {
    STDMETHOD(GetData)(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) = 0;
    STDMETHOD(GetDataHere)(FORMATETC* pformatetc, STGMEDIUM* pmedium) = 0;
    STDMETHOD(QueryGetData)(FORMATETC* pformatetc) = 0;
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) = 0;
    STDMETHOD(SetData)(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) = 0;
    STDMETHOD(EnumFormatEtc)(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) = 0;
    STDMETHOD(DAdvise)(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) = 0;
    STDMETHOD(DUnadvise)(DWORD dwConnection) = 0;
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA** ppenumAdvise) = 0;
};
typedef IDataObject* LPDATAOBJECT;

inline const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// ---------------------------------------------------------------- result codes
#define DV_E_FORMATETC ((HRESULT)0x80040064)
#define DV_E_DVTARGETDEVICE ((HRESULT)0x80040065)
#define DV_E_STGMEDIUM ((HRESULT)0x80040066)
#define DV_E_STATDATA ((HRESULT)0x80040067)
#define DV_E_LINDEX ((HRESULT)0x80040068)
#define DV_E_TYMED ((HRESULT)0x80040069)
#define DV_E_CLIPFORMAT ((HRESULT)0x8004006A)
#define DV_E_DVASPECT ((HRESULT)0x8004006B)
#define OLE_E_ADVISENOTSUPPORTED ((HRESULT)0x80040003)
#define DATA_S_SAMEFORMATETC ((HRESULT)0x00040130)
#define CLIPBRD_E_CANT_OPEN ((HRESULT)0x800401D0)
#define CLIPBRD_E_CANT_EMPTY ((HRESULT)0x800401D1)
#define CLIPBRD_E_CANT_SET ((HRESULT)0x800401D2)
#define CLIPBRD_E_BAD_DATA ((HRESULT)0x800401D3)
#define CLIPBRD_E_CANT_CLOSE ((HRESULT)0x800401D4)
#ifndef STG_E_MEDIUMFULL
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070)
#endif

// ---------------------------------------------------------------- media
// Frees what the medium holds (or releases pUnkForRelease) and empties it.
void ReleaseStgMedium(LPSTGMEDIUM pmedium);
// A copy of a clipboard handle: a bitmap for CF_BITMAP, otherwise a global
// block of the same bytes (uiFlags are GMEM_ flags, 0 for moveable). NULL
// for a bad handle.
HANDLE OleDuplicateData(HANDLE hSrc, CLIPFORMAT cfFormat, UINT uiFlags);
// Makes *pDest a medium of the caller's own holding the same data as
// *pSrc: global blocks and bitmaps are copied, a stream is cloned and set at its
// start (or shared with a reference when it cannot be cloned). E_INVALIDARG for null pointers or an empty medium,
// DV_E_TYMED for a kind it does not copy, E_OUTOFMEMORY.
HRESULT TavCopyStgMedium(CLIPFORMAT cfFormat, STGMEDIUM* pDest, const STGMEDIUM* pSrc);
// Whether an offered format serves a request: same format and aspect, no
// target device, lindex -1 (or the same) and a medium in common.
BOOL TavFormatMatches(const FORMATETC& offered, const FORMATETC& asked);
// Reads a stream from its position to the end (the size its Stat gives)
// into a new moveable global block. DV_E_STGMEDIUM for a stream that cannot
// say its size or ends early, E_OUTOFMEMORY for more than 1 GiB or when
// memory runs out; E_INVALIDARG for null pointers.
HRESULT TavStreamToGlobal(IStream* pstm, HGLOBAL* phGlobal);
// A list of formats as an enumerator (with one reference), or NULL when
// memory runs out.
IEnumFORMATETC* TavCreateFormatEnumerator(const FORMATETC* formats, ULONG count);

// ---------------------------------------------------------------- the OLE clipboard
// The clipboard keeps the data object (with a reference) and renders each of
// its formats offered as TYMED_HGLOBAL, TYMED_ISTREAM or (CF_BITMAP)
// TYMED_GDI when someone asks for it. NULL empties the clipboard. The
// calling thread must have initialised OLE (CO_E_NOTINITIALIZED);
// CLIPBRD_E_CANT_OPEN while another window holds it open.
HRESULT OleSetClipboard(LPDATAOBJECT pDataObj);
// A data object over whatever the clipboard holds now (its formats as
// global memory, CF_BITMAP as a bitmap), with one reference. E_INVALIDARG
// for a null ppDataObj.
HRESULT OleGetClipboard(LPDATAOBJECT* ppDataObj);
// Renders every format of the object set by OleSetClipboard and lets the
// object go; the data stays.
HRESULT OleFlushClipboard();
// S_OK when pDataObj is the object OleSetClipboard put there, else S_FALSE.
HRESULT OleIsCurrentClipboard(LPDATAOBJECT pDataObj);

// The receiving side of data transfer: a data object (dropped or on the
// clipboard) asked for its formats as media, global memory or files.
#pragma once

#include "afx/cmdtarget.h"
#include "ole/oledata.h"

class CFile;

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // With bAutoRelease the object's reference is released by Release.
    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    LPDATAOBJECT Detach();
    void Release();
    // The data object over the clipboard's contents.
    BOOL AttachClipboard();
    LPDATAOBJECT GetIDataObject(BOOL bAddRef);

    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

    // The request is lpFormatEtc with cfFormat put in, or (NULL) the
    // content on any medium (global memory or a stream for the two below).
    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // The medium belongs to the caller (ReleaseStgMedium).
    BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    // A global block of the caller's own (a stream is read into one); NULL
    // when the format is missing or its data is not there.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // The data as a file in memory that the caller deletes; NULL as above.
    CFile* GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

private:
    FORMATETC Request(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD dwTymed) const;

    LPDATAOBJECT m_lpDataObject = nullptr;
    LPENUMFORMATETC m_lpEnumerator = nullptr;
    BOOL m_bAutoRelease = TRUE;
};

// Binary archives: typed little-endian reads and writes over a CFile, with
// the platform's byte layout for strings, counts, class records and object
// references, so that stored images are byte for byte those of the original.
//
// Layout summary:
//   integers      little-endian, as wide as the operator's type
//                 (wchar_t and char16_t as 16 bits, bool as one byte)
//   CString       [FF FE FF] length (BYTE < 0xFF | FF + WORD < 0xFFFF |
//                 FF FF FF + DWORD) then the UTF-16LE units; without the
//                 FF FE FF marker the units are 8-bit ANSI characters
//   count         WORD < 0xFFFF, else FFFF + DWORD
//   object        0000 null | 7FFF + DWORD big tag | index of an object
//                 already in the archive | class reference then the
//                 object's Serialize; a class reference is FFFF + class
//                 record (schema WORD, name length WORD, ASCII name) the
//                 first time, 0x8000 | index afterwards.
#pragma once

#include "core/cstring.h"
#include "core/exceptions.h"
#include "core/geometry.h"
#include "core/object.h"

class CFile;
class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    // TRUE when the loading buffer holds no unread bytes.
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded; reading it resets it to -1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read answers how many bytes it read (fewer at the end of
    // the file); EnsureRead throws endOfFile instead.
    UINT Read(void* lpBuf, UINT nMax);
    void EnsureRead(void* lpBuf, UINT nCount);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer out. Loading: gives unread buffered bytes
    // back to the file (the file position is where the archive stopped).
    void Flush();
    void Close();
    // Ends the archive without flushing.
    void Abort();

    // Text lines as 16-bit characters; WriteString writes no line end,
    // ReadString strips "\r\n" or "\n".
    void WriteString(LPCTSTR lpsz);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    // Objects and classes.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void WriteClass(const CRuntimeClass* pClassRef);
    void SerializeClass(const CRuntimeClass* pClassRef);
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteObject(const CObject* pOb);
    // Records an object as if written/read here, so later references to it
    // become index references.
    void MapObject(const CObject* pOb);
    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
    void SetLoadParams(UINT nGrowBy = 1024);

    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    // ---- primitives
    CArchive& operator<<(BYTE by) { return WriteRaw(&by, 1); }
    CArchive& operator<<(WORD w) { return WriteRaw(&w, 2); }
    CArchive& operator<<(LONG l) { return WriteRaw(&l, 4); }
    CArchive& operator<<(DWORD dw) { return WriteRaw(&dw, 4); }
    CArchive& operator<<(float f) { return WriteRaw(&f, 4); }
    CArchive& operator<<(double d) { return WriteRaw(&d, 8); }
    CArchive& operator<<(LONGLONG ll) { return WriteRaw(&ll, 8); }
    CArchive& operator<<(ULONGLONG ull) { return WriteRaw(&ull, 8); }
    CArchive& operator<<(long long ll) { return *this << (LONGLONG)ll; }
    CArchive& operator<<(unsigned long long ull) { return *this << (ULONGLONG)ull; }
    CArchive& operator<<(short s) { return *this << (WORD)s; }
    CArchive& operator<<(char ch) { return *this << (BYTE)ch; }
    CArchive& operator<<(signed char ch) { return *this << (BYTE)ch; }
    CArchive& operator<<(wchar_t ch) { return *this << (WORD)ch; }
    CArchive& operator<<(char16_t ch) { return *this << (WORD)ch; }
    CArchive& operator<<(bool b) { return *this << (BYTE)(b ? 1 : 0); }
    // Text written as a CString of the same characters would be.
    CArchive& operator<<(LPCWSTR lpsz);
    CArchive& operator<<(LPCSTR lpsz);

    CArchive& operator>>(BYTE& by) { return ReadRaw(&by, 1); }
    CArchive& operator>>(WORD& w) { return ReadRaw(&w, 2); }
    CArchive& operator>>(LONG& l) { return ReadRaw(&l, 4); }
    CArchive& operator>>(DWORD& dw) { return ReadRaw(&dw, 4); }
    CArchive& operator>>(float& f) { return ReadRaw(&f, 4); }
    CArchive& operator>>(double& d) { return ReadRaw(&d, 8); }
    CArchive& operator>>(LONGLONG& ll) { return ReadRaw(&ll, 8); }
    CArchive& operator>>(ULONGLONG& ull) { return ReadRaw(&ull, 8); }
    CArchive& operator>>(long long& ll) { LONGLONG v; ReadRaw(&v, 8); ll = v; return *this; }
    CArchive& operator>>(unsigned long long& ull) { ULONGLONG v; ReadRaw(&v, 8); ull = v; return *this; }
    CArchive& operator>>(short& s) { WORD w; ReadRaw(&w, 2); s = (short)w; return *this; }
    CArchive& operator>>(char& ch) { BYTE b; ReadRaw(&b, 1); ch = (char)b; return *this; }
    CArchive& operator>>(signed char& ch) { BYTE b; ReadRaw(&b, 1); ch = (signed char)b; return *this; }
    CArchive& operator>>(wchar_t& ch) { WORD w; ReadRaw(&w, 2); ch = (wchar_t)w; return *this; }
    CArchive& operator>>(char16_t& ch) { WORD w; ReadRaw(&w, 2); ch = (char16_t)w; return *this; }
    CArchive& operator>>(bool& b) { BYTE by; ReadRaw(&by, 1); b = by != 0; return *this; }

    CDocument* m_pDocument = nullptr;
    BOOL m_bForceFlat = TRUE;
    CString m_strFileName;

    // Tags of the object stream.
    static constexpr WORD wNullTag = 0;
    static constexpr WORD wNewClassTag = 0xFFFF;
    static constexpr WORD wClassTag = 0x8000;
    static constexpr DWORD dwBigClassTag = 0x80000000u;
    static constexpr WORD wBigObjectTag = 0x7FFF;
    static constexpr DWORD nMaxMapCount = 0x3FFFFFFE;

protected:
    CArchive& WriteRaw(const void* p, UINT n);
    CArchive& ReadRaw(void* p, UINT n);
    void FillBuffer(UINT nBytesNeeded);
    void CheckCount();
    void CheckStoring();
    void CheckLoading();

    struct Maps;
    UINT m_nMode;
    CFile* m_pFile;
    UINT m_nObjectSchema = (UINT)-1;
    UINT m_nMapCount = 0;
    UINT m_nGrowSize = 1024;
    static constexpr UINT kDefaultHashSize = 2053;
    UINT m_nHashSize = kDefaultHashSize;
    Maps* m_pMaps = nullptr;
    BOOL m_bUserBuf = FALSE;
    UINT m_nBufSize = 0;
    BYTE* m_lpBufStart = nullptr;
    BYTE* m_lpBufCur = nullptr;
    BYTE* m_lpBufMax = nullptr;
};

// Strings. Wide strings are stored with the Unicode marker, as UTF-16
// units; 8-bit strings without it. Either form loads into either class.
CArchive& operator<<(CArchive& ar, const CStringW& str);
CArchive& operator>>(CArchive& ar, CStringW& str);
CArchive& operator<<(CArchive& ar, const CStringA& str);
CArchive& operator>>(CArchive& ar, CStringA& str);
// Low-level string length prefix, for code that writes its own text.
void AfxWriteStringLength(CArchive& ar, UINT_PTR nLength, BOOL bUnicode);
UINT_PTR AfxReadStringLength(CArchive& ar, int& nCharSize);

// Objects.
inline CArchive& operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}

// Geometry as 32-bit coordinates.
CArchive& operator<<(CArchive& ar, SIZE size);
CArchive& operator<<(CArchive& ar, POINT point);
CArchive& operator<<(CArchive& ar, const RECT& rect);
CArchive& operator>>(CArchive& ar, SIZE& size);
CArchive& operator>>(CArchive& ar, POINT& point);
CArchive& operator>>(CArchive& ar, RECT& rect);

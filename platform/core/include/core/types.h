// Base types, handles, result codes and geometry of the platform layer.
// Sizes follow the 32-bit data model where the stored layout depends on it
// (LONG, DWORD, UINT are 32 bits); pointer-sized types follow the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

// ---------------------------------------------------------------- calling conventions
#define WINAPI
#define APIENTRY
#define CALLBACK
#define PASCAL
#define CDECL
#define STDMETHODCALLTYPE
#define AFXAPI
#define AFX_CDECL
#define afx_msg
#define AFX_INLINE inline
#define FAR
#define NEAR
#define IN
#define OUT
#define OPTIONAL
#define CONST const
#define VOID void

// ---------------------------------------------------------------- scalar types
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned char UCHAR;
typedef unsigned char BOOLEAN;
typedef char CHAR;
typedef signed char INT8;
typedef unsigned short WORD;
typedef unsigned short USHORT;
typedef short SHORT;
typedef int INT;
typedef unsigned int UINT;
// The host's long is 64 bits wide on 64-bit Linux, so the 32-bit names are built on the
// fixed-width types. Using long here would double the size of LONG fields and shift every member
// after them in stored structures.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t DWORD;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORDLONG;
typedef uint64_t DWORD64;
typedef float FLOAT;
typedef double DOUBLE;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef ptrdiff_t SSIZE_T;
// Message parameters are as wide as a pointer, so an address passed through one survives on a
// 64-bit host. Storing a WPARAM or LPARAM in a UINT or LONG would cut off its upper half there.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef WORD ATOM;
typedef DWORD LCID;
typedef WORD LANGID;
typedef DWORD COLORREF;
typedef DWORD* LPCOLORREF;
typedef unsigned short VARTYPE;
// Two bytes wide, where BOOL is an int, so the two cannot be swapped in a structure or behind a
// pointer.
typedef short VARIANT_BOOL;
typedef double DATE;
typedef LONG SCODE;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;

// The host's wide characters hold UTF-32 and take four bytes on Linux. Byte counts must therefore
// be computed with sizeof(WCHAR); code that assumes two bytes per character sizes its buffers too
// small.
typedef wchar_t WCHAR;
typedef wchar_t TCHAR;
typedef wchar_t OLECHAR;
typedef unsigned short TBYTE_UNUSED_;

typedef BOOL* LPBOOL;
typedef BOOL* PBOOL;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef INT* LPINT;
typedef UINT* LPUINT;
typedef void* LPVOID;
typedef void* PVOID;
typedef const void* LPCVOID;
typedef CHAR* LPSTR;
typedef CHAR* PSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* PCSTR;
typedef WCHAR* LPWSTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* PCWSTR;
typedef TCHAR* LPTSTR;
typedef TCHAR* PTSTR;
typedef const TCHAR* LPCTSTR;
typedef const TCHAR* PCTSTR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* BSTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
// True is -1 here (all 16 bits set), not 1. A test such as v == TRUE fails for it, so compare with
// VARIANT_FALSE or VARIANT_TRUE instead.
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// The ## pastes L straight onto the argument before any macro in it is expanded, so the argument
// must be a literal: _T("a") gives L"a", while _T(NAME) gives the identifier LNAME even when NAME
// is a macro for a string.
#define _T(x) L##x
#define __T(x) L##x
#define TEXT(x) L##x
#define _TEXT(x) L##x
#define OLESTR(x) L##x

// The halves overlay the 64-bit value, with LowPart first to suit a little-endian host: a QuadPart
// of 0x100000002 reads as HighPart 1 and LowPart 2. The sign lives in HighPart alone. The unnamed
// struct and u are two spellings of the same bytes.
typedef union _LARGE_INTEGER {
    struct { DWORD LowPart; LONG HighPart; };
    struct { DWORD LowPart; LONG HighPart; } u;
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef union _ULARGE_INTEGER {
    struct { DWORD LowPart; DWORD HighPart; };
    struct { DWORD LowPart; DWORD HighPart; } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

// ---------------------------------------------------------------- handles
// Each handle kind is a distinct opaque pointer type, so that one kind cannot
// be passed where another is expected.
#define DECLARE_HANDLE(name) \
    struct name##__ { int unused; }; \
    typedef struct name##__* name

// Being void*, this kind accepts any object pointer without a cast, so the type check that
// DECLARE_HANDLE gives does not cover HANDLE or its aliases, HGLOBAL and HLOCAL among them.
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// A common type for drawing objects: an HPEN or HBRUSH converts to it implicitly, but C++ needs a
// cast to get the specific kind back.
typedef void* HGDIOBJ;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE GLOBALHANDLE;
// Expands to struct HWND__ and a typedef of HWND as a pointer to it. Passing an HDC for an HWND
// then fails to compile, because the two structs are unrelated.
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
// An alias, not a kind of its own, so functions cannot be overloaded on HMODULE against HINSTANCE;
// the same holds for HCURSOR and HICON.
typedef HINSTANCE HMODULE;
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HKEY);
typedef HKEY* PHKEY;
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HHOOK);
DECLARE_HANDLE(HDROP);
DECLARE_HANDLE(HDWP);
DECLARE_HANDLE(HENHMETAFILE);
DECLARE_HANDLE(HMETAFILE);
DECLARE_HANDLE(HTHEME_UNUSED_);
DECLARE_HANDLE(HWINEVENTHOOK);
DECLARE_HANDLE(HGESTUREINFO);
typedef struct _IMAGELIST* HIMAGELIST;
typedef void* HRSRC_UNUSED_;

// All bits set, and therefore not null: a plain null test does not catch it. The step through
// LONG_PTR widens -1 to the host's pointer size before it becomes a pointer.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// ---------------------------------------------------------------- limits
#define MAX_PATH 260
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
#define INFINITE 0xFFFFFFFFu

// ---------------------------------------------------------------- words and resources
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// The first argument is the low byte: MAKEWORD(0x34, 0x12) is 0x1234.
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// The low word comes first: MAKELONG(0x5678, 0x1234) is 0x12345678. The high word is made a DWORD
// before the shift, since shifting a promoted int such as 0x8000 by 16 would reach the sign bit.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// MAKELONG gives a signed value, so the DWORD cast keeps the upper half of a 64-bit parameter
// zero. Without it, a high word of 0x8000 or more would be sign-extended: 0xFFFF0000 would become
// 0xFFFFFFFFFFFF0000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short restores the sign of a coordinate: a low word of 0xFFF6 gives -10, where
// LOWORD alone would give 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// True when nothing is set above the low 16 bits, which marks the value as a number carried in a
// pointer. Null counts as such a number too. Test this before reading a name as text.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
// Packs a 16-bit number into a pointer, so 101 becomes address 0x65. The result must not be
// dereferenced; IS_INTRESOURCE recognises it.
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define MAKEINTATOM(i) ((LPTSTR)((ULONG_PTR)((WORD)(i))))

// Taking the array by reference lets the compiler deduce N, so _countof on a plain pointer fails
// to compile instead of giving a wrong count as a division of sizeofs would.
template <typename T, size_t N>
constexpr size_t CountOfHelper_(T (&)[N]) { return N; }
#define _countof(a) CountOfHelper_(a)
#define ARRAYSIZE(a) _countof(a)
#define UNUSED(x) ((void)(x))
#define UNUSED_ALWAYS(x) ((void)(x))
#define UNREFERENCED_PARAMETER(x) ((void)(x))

// Multiplies two 32-bit values and divides by a third, rounding half away
// from zero; -1 on division by zero.
inline int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // The product is taken in 64 bits: even two factors of -2^31 give 2^62, which fits and leaves
    // room to add half the divisor.
    long long p = (long long)number * numerator;
    // Widening before the negation matters for a denominator of -2^31, whose positive value does
    // not fit an int.
    long long half = (denominator < 0 ? -(long long)denominator : denominator) / 2;
    bool neg = (p < 0) != (denominator < 0);
    long long ap = p < 0 ? -p : p;
    long long ad = denominator < 0 ? -(long long)denominator : denominator;
    // Rounds on magnitudes and puts the sign back afterwards, so halves move away from zero on
    // both sides. MulDiv(-7, 1, 2) has ap 7, half 1 and ad 2, so q is 8 / 2 = 4 and the result is
    // -4.
    long long q = (ap + half) / ad;
    long long r = neg ? -q : q;
    // A quotient that does not fit an int also gives -1. As -1 can be a genuine result too,
    // callers cannot tell the cases apart by the return value alone.
    if (r > 0x7fffffffLL || r < -0x80000000LL) return -1;
    return (int)r;
}

// ---------------------------------------------------------------- colours
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
// Red sits in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211, the reverse of the usual
// RRGGBB notation.
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// RGB leaves the top byte zero, so this marker and the two below cannot equal a colour made with
// it. CLR_INVALID and CLR_NONE have the same value, so only the context separates them.
#define CLR_INVALID 0xFFFFFFFF
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

// ---------------------------------------------------------------- result codes
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// Severity goes to bit 31, which makes failures negative as an HRESULT; the facility starts at bit
// 16 and the code fills the low bits. MAKE_HRESULT(1, 7, 5) is 0x80070005, the value of
// E_ACCESSDENIED.
#define MAKE_HRESULT(sev, fac, code) ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) | ((unsigned long)(code))))
#define MAKE_SCODE(sev, fac, code) MAKE_HRESULT(sev, fac, code)
#define FACILITY_WIN32 7
#define FACILITY_ITF 4
#define FACILITY_DISPATCH 2
// Zero and negative values pass through, so success stays S_OK and an existing failure HRESULT is
// not wrapped again; error 2 becomes 0x80070002. The argument is evaluated twice, so hand in a
// saved value rather than a call.
#define HRESULT_FROM_WIN32(x) ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x) & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000)))
#define HRESULT_CODE(hr) ((hr) & 0xFFFF)
#define SCODE_CODE(sc) ((sc) & 0xFFFF)
#define GetScode(hr) ((SCODE)(hr))

#define S_OK ((HRESULT)0)
// Not negative, so SUCCEEDED accepts it. Code that must tell it from S_OK has to compare the value
// itself.
#define S_FALSE ((HRESULT)1)
#define NOERROR 0
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_HANDLE ((HRESULT)0x80070006)
#define E_ABORT ((HRESULT)0x80004004)
#define E_FAIL ((HRESULT)0x80004005)
#define E_ACCESSDENIED ((HRESULT)0x80070005)
#define E_PENDING ((HRESULT)0x8000000A)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)
#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006)
#define DISP_E_NONAMEDARGS ((HRESULT)0x80020007)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000A)
#define DISP_E_BADINDEX ((HRESULT)0x8002000B)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000E)
#define DISP_E_PARAMNOTOPTIONAL ((HRESULT)0x8002000F)
#define DISP_E_DIVBYZERO ((HRESULT)0x80020012)
#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070)
#define OLE_E_BLANK ((HRESULT)0x80040007)

// ---------------------------------------------------------------- error codes
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_DRIVE 15L
#define ERROR_CURRENT_DIRECTORY 16L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_NOT_READY 21L
#define ERROR_SEEK 25L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_CANNOT_MAKE 82L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_OPEN_FAILED 110L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_DISK_FULL 112L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
// Kept among the error codes, while the other wait results, such as WAIT_OBJECT_0, are defined in
// core/sync.h.
#define WAIT_TIMEOUT 258L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_OWNER 288L
#define ERROR_PARTIAL_COPY 299L
#define ERROR_NOACCESS 998L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_REGISTRY_CORRUPT 1015L
#define ERROR_REGISTRY_IO_FAILED 1016L
#define ERROR_KEY_DELETED 1018L
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_CANCELLED 1223L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#define ERROR_INVALID_HOOK_HANDLE 1404L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L
#define ERROR_TIMEOUT 1460L
#define ERROR_INVALID_INDEX 1413L

#ifdef __cplusplus
extern "C++" {
#endif
DWORD GetLastError();
void SetLastError(DWORD code);
#ifdef __cplusplus
}
#endif

// ---------------------------------------------------------------- GUIDs
typedef struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef GUID* LPGUID;
typedef CLSID* LPCLSID;
// Compares field by field, and the whole of Data4, so two GUIDs are equal only when all 16 bytes
// agree.
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
// An inline variable is one object for the whole program, so the header can be included in many
// sources without duplicate definitions, and references bound to it share one address.
inline const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL

// ---------------------------------------------------------------- times
typedef struct _FILETIME {
    // Two 32-bit halves need only 4-byte alignment, which a 64-bit integer may exceed. Copy them
    // through ULARGE_INTEGER to calculate with the value, rather than casting the structure's
    // pointer.
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

// ---------------------------------------------------------------- security (accepted, ignored)
typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// ---------------------------------------------------------------- debugging
void AfxTrace(LPCTSTR format, ...);
void AfxAssertFailedLine(const char* file, int line);
#ifdef NDEBUG
// With NDEBUG the expression is dropped unevaluated, so it must have no side effect the program
// needs.
#define ASSERT(f) ((void)0)
// Unlike ASSERT, still evaluates its expression in this build and discards the result, so it suits
// calls that must happen.
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#define ASSERT_VALID(p) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
#else
// The comma expression gives the failing branch the int value 0 to match the other branch, since
// AfxAssertFailedLine returns void. The whole stays a single expression, usable wherever a
// statement or a comma operand is.
#define ASSERT(f) ((void)((f) ? 0 : (AfxAssertFailedLine(__FILE__, __LINE__), 0)))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#define ASSERT_VALID(p) ((void)0)
#define DEBUG_ONLY(f) (f)
#endif
// The text is passed as an argument rather than as the format, so a percent sign in it is not read
// as a conversion. In TRACE1 to TRACE3 the text is the format itself.
#define TRACE0(s) TRACE(_T("%s"), _T(s))
#define TRACE1(s, a) TRACE(_T(s), a)
#define TRACE2(s, a, b) TRACE(_T(s), a, b)
#define TRACE3(s, a, b, c) TRACE(_T(s), a, b, c)
#define ASSERT_KINDOF(cls, p) ((void)0)
// Follows ASSERT, so with NDEBUG the condition is neither evaluated nor checked, and the code
// after it runs whatever its value.
#define ENSURE(f) ASSERT(f)
#define ENSURE_ARG(f) ASSERT(f)
#define ASSERT_POINTER(p, t) ((void)0)
#define ASSERT_NULL_OR_POINTER(p, t) ((void)0)
// Looks only at the pointer and the size: null passes with a size of 0 and fails with any other.
// The memory itself is not probed, and the further arguments are ignored.
#define AfxIsValidAddress(p, n, ...) ((p) != nullptr || (n) == 0)
#define AfxIsValidString(p, ...) ((p) != nullptr)

#include "core/geometry.h"

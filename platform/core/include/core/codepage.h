// Code pages and the character helpers of the C runtime, for TCHAR text.
// The ANSI code page is Windows-1252 in both directions; the OEM code page
// is 437. Case mapping is locale-independent (full Unicode simple mapping).
#pragma once

#include "core/types.h"

#include <cstdarg>

// ---------------------------------------------------------------- code pages
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Converts 8-bit text to wide text. cbMultiByte == -1 converts up to and
// including the terminating NUL; cchWideChar == 0 answers the size needed.
// Answers the number of characters written (or needed), 0 on failure with
// the reason in GetLastError(). Characters beyond the BMP take two units
// under CP_UTF8 only when the source encodes them as surrogates; otherwise a
// wide character holds a whole code point, as TCHAR is 32 bits here.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbMultiByte, LPWSTR dst, int cchWideChar);
// Converts wide text to 8-bit text. Without WC_NO_BEST_FIT_CHARS the ANSI
// code page takes accented Latin letters outside it as their base letter
// and full-width ASCII as ASCII; other unmapped characters become the
// default character ('?' unless lpDefaultChar says otherwise) and set
// *lpUsedDefaultChar.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int cchWideChar, LPSTR dst, int cbMultiByte,
                        LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);
UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT codePage);
BOOL IsDBCSLeadByte(BYTE testChar);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);

// The ANSI code page mapping of a single byte / character, as the default
// conversions do it (with best fit); -1 when the character has no byte.
wchar_t TavAnsiToWide(unsigned char c);
int TavWideToAnsi(wchar_t c);

// ---------------------------------------------------------------- case mapping and classes
wchar_t TavToUpper(wchar_t c);
wchar_t TavToLower(wchar_t c);
bool TavIsAlpha(wchar_t c);
bool TavIsUpper(wchar_t c);
bool TavIsLower(wchar_t c);
bool TavIsDigit(wchar_t c);
bool TavIsSpace(wchar_t c);
// Case-insensitive ordinal comparison (both sides folded to lower case).
int TavCompareNoCase(const wchar_t* a, const wchar_t* b);
int TavCompareNoCaseN(const wchar_t* a, const wchar_t* b, size_t n);
int TavCompareNoCaseA(const char* a, const char* b);
int TavCompareNoCaseNA(const char* a, const char* b, size_t n);

// ---------------------------------------------------------------- TCHAR runtime
size_t _tcslen(const wchar_t* s);
wchar_t* _tcscpy(wchar_t* dst, const wchar_t* src);
int _tcscpy_s(wchar_t* dst, size_t size, const wchar_t* src);
template <size_t N>
int _tcscpy_s(wchar_t (&dst)[N], const wchar_t* src) { return _tcscpy_s(dst, N, src); }
wchar_t* _tcsncpy(wchar_t* dst, const wchar_t* src, size_t count);
int _tcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
wchar_t* _tcscat(wchar_t* dst, const wchar_t* src);
int _tcscat_s(wchar_t* dst, size_t size, const wchar_t* src);
template <size_t N>
int _tcscat_s(wchar_t (&dst)[N], const wchar_t* src) { return _tcscat_s(dst, N, src); }
int _tcscmp(const wchar_t* a, const wchar_t* b);
int _tcsncmp(const wchar_t* a, const wchar_t* b, size_t n);
int _tcsicmp(const wchar_t* a, const wchar_t* b);
int _tcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
int _tcscoll(const wchar_t* a, const wchar_t* b);
int _tcsicoll(const wchar_t* a, const wchar_t* b);
wchar_t* _tcschr(const wchar_t* s, wchar_t c);
wchar_t* _tcsrchr(const wchar_t* s, wchar_t c);
wchar_t* _tcsstr(const wchar_t* s, const wchar_t* sub);
wchar_t* _tcspbrk(const wchar_t* s, const wchar_t* set);
size_t _tcsspn(const wchar_t* s, const wchar_t* set);
size_t _tcscspn(const wchar_t* s, const wchar_t* set);
wchar_t* _tcsdup(const wchar_t* s);
wchar_t* _tcsupr(wchar_t* s);
wchar_t* _tcslwr(wchar_t* s);
int _tcsupr_s(wchar_t* s, size_t size);
int _tcslwr_s(wchar_t* s, size_t size);
wchar_t* _tcsinc(const wchar_t* s);
wchar_t* _tcsdec(const wchar_t* start, const wchar_t* s);
// Numbers: the 32-bit long of the platform; overflow clamps as the runtime does.
LONG _tcstol(const wchar_t* s, wchar_t** end, int base);
ULONG _tcstoul(const wchar_t* s, wchar_t** end, int base);
INT64 _tcstoi64(const wchar_t* s, wchar_t** end, int base);
UINT64 _tcstoui64(const wchar_t* s, wchar_t** end, int base);
double _tcstod(const wchar_t* s, wchar_t** end);
int _ttoi(const wchar_t* s);
int _tstoi(const wchar_t* s);
LONG _ttol(const wchar_t* s);
LONG _tstol(const wchar_t* s);
INT64 _ttoi64(const wchar_t* s);
INT64 _tstoi64(const wchar_t* s);
double _tstof(const wchar_t* s);
double _ttof(const wchar_t* s);
int _wtoi(const wchar_t* s);
double _wtof(const wchar_t* s);
wchar_t* _itot(int value, wchar_t* buf, int radix);
wchar_t* _ltot(LONG value, wchar_t* buf, int radix);
wchar_t* _ultot(ULONG value, wchar_t* buf, int radix);
wchar_t* _i64tot(INT64 value, wchar_t* buf, int radix);
wchar_t* _ui64tot(UINT64 value, wchar_t* buf, int radix);
int _itot_s(int value, wchar_t* buf, size_t size, int radix);
int _ltot_s(LONG value, wchar_t* buf, size_t size, int radix);
template <size_t N>
int _itot_s(int value, wchar_t (&buf)[N], int radix) { return _itot_s(value, buf, N, radix); }
template <size_t N>
int _ltot_s(LONG value, wchar_t (&buf)[N], int radix) { return _ltot_s(value, buf, N, radix); }
// 8-bit forms used on byte data.
char* _itoa(int value, char* buf, int radix);
char* _ltoa(LONG value, char* buf, int radix);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t n);

// The wide-character names of the same functions.
inline int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _tcsicmp(a, b); }
inline int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) { return _tcsnicmp(a, b, n); }
inline wchar_t* _wcslwr(wchar_t* s) { return _tcslwr(s); }
inline wchar_t* _wcsupr(wchar_t* s) { return _tcsupr(s); }
inline wchar_t* _wcsdup(const wchar_t* s) { return _tcsdup(s); }
inline LONG _wtol(const wchar_t* s) { return _ttol(s); }
inline INT64 _wtoi64(const wchar_t* s) { return _ttoi64(s); }
inline INT64 _wcstoi64(const wchar_t* s, wchar_t** end, int base) { return _tcstoi64(s, end, base); }
inline UINT64 _wcstoui64(const wchar_t* s, wchar_t** end, int base) { return _tcstoui64(s, end, base); }
inline wchar_t* _itow(int v, wchar_t* buf, int radix) { return _itot(v, buf, radix); }
inline wchar_t* _ltow(LONG v, wchar_t* buf, int radix) { return _ltot(v, buf, radix); }
inline wchar_t* _ultow(ULONG v, wchar_t* buf, int radix) { return _ultot(v, buf, radix); }
inline wchar_t* _i64tow(INT64 v, wchar_t* buf, int radix) { return _i64tot(v, buf, radix); }

wchar_t _totupper(wchar_t c);
wchar_t _totlower(wchar_t c);
int _istdigit(wchar_t c);
int _istalpha(wchar_t c);
int _istspace(wchar_t c);
int _istalnum(wchar_t c);
int _istupper(wchar_t c);
int _istlower(wchar_t c);
int _istxdigit(wchar_t c);
int _istpunct(wchar_t c);
int _istprint(wchar_t c);
int _istcntrl(wchar_t c);

// ---------------------------------------------------------------- kernel string functions
int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int maxLength);
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
int lstrlenA(LPCSTR s);
LPSTR lstrcpyA(LPSTR dst, LPCSTR src);
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int maxLength);
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW

// A pointer argument whose high bits are zero is a single character.
LPWSTR CharUpperW(LPWSTR s);
LPWSTR CharLowerW(LPWSTR s);
DWORD CharUpperBuffW(LPWSTR s, DWORD length);
DWORD CharLowerBuffW(LPWSTR s, DWORD length);
LPWSTR CharNextW(LPCWSTR s);
LPWSTR CharPrevW(LPCWSTR start, LPCWSTR s);
BOOL IsCharAlphaW(WCHAR c);
BOOL IsCharAlphaNumericW(WCHAR c);
BOOL IsCharUpperW(WCHAR c);
BOOL IsCharLowerW(WCHAR c);
#define CharUpper CharUpperW
#define CharLower CharLowerW
#define CharUpperBuff CharUpperBuffW
#define CharLowerBuff CharLowerBuffW
#define CharNext CharNextW
#define CharPrev CharPrevW
#define IsCharAlpha IsCharAlphaW
#define IsCharAlphaNumeric IsCharAlphaNumericW
#define IsCharUpper IsCharUpperW
#define IsCharLower IsCharLowerW

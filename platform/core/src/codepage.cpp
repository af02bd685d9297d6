/*
 * Converts text between bytes and wide characters, maps case, compares strings and parses or
 * prints numbers, offering this under Windows function names on a POSIX locale API. Both
 * conversion functions first reduce the code page number to a supported one, then handle UTF-8 by
 * bit arithmetic and the other pages through the tables. Case mapping goes through one cached
 * UTF-8 locale, or through range rules if none is installed, and the comparisons that ignore case
 * build on it. Conversion errors come back as 0 with SetLastError, the _s copy functions return an
 * errno code, and the integer parsers set errno when a value is out of range.
 */
#include "core/codepage.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <mutex>

namespace {

// Windows-1252, bytes 0x80-0x9F; the five unassigned bytes map to the C1
// control of the same value, as the platform does.
const wchar_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Code page 437, bytes 0x80-0xFF.
const wchar_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

wchar_t ByteToWide(UINT cp, unsigned char c) {
    if (c < 0x80) return c;
    if (cp == 437) return kCp437High[c - 0x80];
    // Only 0x80-0x9F needs a table in 1252, since from 0xA0 up the byte equals the code point.
    // Byte 0x80 becomes 0x20AC here but 0x00C7 in page 437.
    if (c < 0xA0) return kCp1252High[c - 0x80];
    return c;
}

// Best fit for the ANSI code page: letters of Latin Extended-A become their
// base letter, full-width ASCII becomes ASCII.
const char kLatinExtABase[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllll"
    "lllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

// Returns a similar ASCII character for one that 1252 lacks, or -1 if there is none. The table
// holds lower case only, so the case is worked out from the code point: 0x100 is even and gives
// 'A', 0x101 gives 'a'.
int BestFit1252(wchar_t w) {
    if (w >= 0x100 && w <= 0x17F) {
        char base = kLatinExtABase[w - 0x100];
        // Upper case letters come first in each pair, except where the pairs
        // start on an odd code point.
        bool oddPairs = (w >= 0x139 && w <= 0x148) || (w >= 0x179 && w <= 0x17E);
        bool upper = oddPairs ? (w % 2 == 1) : (w % 2 == 0);
        if (w == 0x130) upper = true;
        // These letters stand outside the upper/lower pairs. By parity alone 0x138, an even code
        // point, would count as upper case.
        if (w == 0x131 || w == 0x138 || w == 0x149 || w == 0x17F) upper = false;
        if (w == 0x178) upper = true;
        return upper ? base - 32 : base;
    }
    // Full-width forms run parallel to ASCII from '!' on: 0xFF21 - 0xFF01 + 0x21 is 0x41, 'A'.
    if (w >= 0xFF01 && w <= 0xFF5E) return (int)(w - 0xFF01 + 0x21);
    return -1;
}

// Reverse of ByteToWide: the position found in the table plus 0x80 is the byte. Returns -1 for a
// character the page lacks and leaves best fit or a default character to the caller.
int WideToByte(UINT cp, wchar_t w) {
    if (w < 0x80) return (int)w;
    if (cp == 437) {
        for (int i = 0; i < 128; ++i)
            if (kCp437High[i] == w) return 0x80 + i;
        return -1;
    }
    if (w >= 0xA0 && w <= 0xFF) return (int)w;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == w) return 0x80 + i;
    return -1;
}

// Folds aliases into the page really used; 0 means unsupported. That cannot be confused with
// CP_ACP, which is 0 on the platform, because CP_ACP has already become 1252.
UINT ResolveCodePage(UINT cp) {
    switch (cp) {
    case CP_ACP:
    case CP_THREAD_ACP:
    case CP_MACCP:
    case 1252: return 1252;
    case CP_OEMCP:
    case 437: return 437;
    case CP_UTF8: return CP_UTF8;
    case 28591: return 28591;
    default: return 0;
    }
}

locale_t CLocale() {
    // Set up once, on first use, and never freed. The locale's name differs between systems, so
    // several are tried; a null result is cached too and sends callers to the fallback rules.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
        if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", (locale_t)0);
        if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", (locale_t)0);
        return l;
    }();
    return loc;
}

locale_t NumericCLocale() {
    // A fixed "C" locale makes _tcstod take a dot as the decimal point whatever locale the process
    // has set.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

// Fallback case mapping for Latin-1 and Latin Extended-A when no UTF-8
// locale is installed.
wchar_t FallbackUpper(wchar_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign in the middle of the letters and has no case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    // The upper case of 0xFF lies outside Latin-1, so the offset of 32 does not apply.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Pairs usually start on an even code point, so 0x101 goes to 0x100. In these two ranges
        // they start on an odd one, so 0x13A goes to 0x139.
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    return c;
}
wchar_t FallbackLower(wchar_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    // Has to come before the pair rule, which would turn the even 0x178 into 0x179, an unrelated
    // letter.
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper) return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    return c;
}

// The conversion functions drop the false through the comma operator and return 0, so one
// statement sets the error and leaves.
bool Fail(DWORD code) {
    SetLastError(code);
    return false;
}

} // namespace

// ---------------------------------------------------------------- code pages
UINT GetACP() { return 1252; }
UINT GetOEMCP() { return 437; }
BOOL IsValidCodePage(UINT codePage) { return ResolveCodePage(codePage) != 0 && codePage != CP_UTF7; }
// The supported code pages have no double-byte lead bytes; UTF-8 sequences do not count as such.
BOOL IsDBCSLeadByte(BYTE) { return FALSE; }
BOOL IsDBCSLeadByteEx(UINT, BYTE) { return FALSE; }

wchar_t TavAnsiToWide(unsigned char c) { return ByteToWide(1252, c); }
// Tries an exact match before the best fit. The result is a byte value, or -1 if both fail; no
// default character is put in, so callers must check.
int TavWideToAnsi(wchar_t c) {
    int b = WideToByte(1252, c);
    return b >= 0 ? b : BestFit1252(c);
}

// Returns the number of wide characters, or 0 with the last error set. With cchWideChar 0 it only
// counts, so callers can size a buffer with a first call and convert with a second.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbMultiByte, LPWSTR dst, int cchWideChar) {
    UINT cp = ResolveCodePage(codePage);
    if (!src || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && !dst) ||
        (const void*)src == (const void*)dst)
        return Fail(ERROR_INVALID_PARAMETER), 0;
    if (cp == 0) return Fail(ERROR_INVALID_PARAMETER), 0;
    // A length of -1 includes the terminator in both output and count. With an explicit length
    // just those bytes are converted, and no NUL is added.
    size_t n = cbMultiByte == -1 ? std::strlen(src) + 1 : (size_t)cbMultiByte;
    const unsigned char* s = (const unsigned char*)src;
    size_t written = 0;
    bool overflow = false;
    // Counts each character and stores it unless the call only measures. The first one that does
    // not fit sets overflow, which ends the loops; dst then holds a partial result while the call
    // returns 0.
    auto put = [&](wchar_t w) {
        if (cchWideChar > 0) {
            if (written >= (size_t)cchWideChar) {
                overflow = true;
                return;
            }
            dst[written] = w;
        }
        ++written;
    };
    if (cp == CP_UTF8) {
        size_t i = 0;
        while (i < n && !overflow) {
            unsigned char c = s[i];
            if (c < 0x80) {
                put(c);
                ++i;
                continue;
            }
            int len = 0;
            unsigned cpv = 0, minv = 0;
            // The lead byte fixes the length and the smallest value that needs it. 0xC0, 0xC1 and
            // bytes from 0xF5 up match no range, as they could only start overlong forms or values
            // above 0x10FFFF; so does a stray continuation byte.
            if (c >= 0xC2 && c <= 0xDF) len = 2, cpv = c & 0x1F, minv = 0x80;
            else if (c >= 0xE0 && c <= 0xEF) len = 3, cpv = c & 0x0F, minv = 0x800;
            else if (c >= 0xF0 && c <= 0xF4) len = 4, cpv = c & 0x07, minv = 0x10000;
            bool ok = len > 0;
            int used = 1;
            if (ok) {
                for (int k = 1; k < len; ++k) {
                    // A sequence cut off by the end of the input is as invalid as one with a wrong
                    // continuation byte, and the bound is tested before the byte is read.
                    if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    // Each continuation byte adds six bits. For E2 82 AC cpv goes from 0x2 to 0x82
                    // to 0x20AC.
                    cpv = (cpv << 6) | (s[i + k] & 0x3F);
                    ++used;
                }
                // Rejects overlong forms, such as E0 80 80 with value 0 below 0x800, and encoded
                // surrogates, such as ED A0 80 with value 0xD800.
                if (ok && (cpv < minv || cpv > 0x10FFFF || (cpv >= 0xD800 && cpv <= 0xDFFF))) ok = false;
            }
            if (!ok) {
                // In strict mode one bad sequence fails the whole call, even if earlier characters
                // are already in dst.
                if (flags & MB_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION), 0;
                // For E2 82 41 used is 2, so a single 0xFFFD is written and 0x41 is read afresh as
                // 'A'.
                put(0xFFFD);
                // One replacement for the lead byte and the continuation
                // bytes that belonged to it.
                i += (size_t)used;
                continue;
            }
            // A code point takes one element, even above 0xFFFF; no surrogate pair is written.
            put((wchar_t)cpv);
            i += (size_t)len;
        }
    } else {
        for (size_t i = 0; i < n && !overflow; ++i) put(ByteToWide(cp, s[i]));
    }
    if (overflow) return Fail(ERROR_INSUFFICIENT_BUFFER), 0;
    return (int)written;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int cchWideChar, LPSTR dst, int cbMultiByte,
                        LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
    UINT cp = ResolveCodePage(codePage);
    if (!src || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && !dst) ||
        (const void*)src == (const void*)dst)
        return Fail(ERROR_INVALID_PARAMETER), 0;
    if (cp == 0) return Fail(ERROR_INVALID_PARAMETER), 0;
    // UTF-8 can encode every code point, so the platform's rule is to refuse the default character
    // arguments for it.
    if (cp == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) return Fail(ERROR_INVALID_PARAMETER), 0;
    size_t n = cchWideChar == -1 ? std::wcslen(src) + 1 : (size_t)cchWideChar;
    size_t written = 0;
    bool overflow = false;
    bool usedDefault = false;
    char def = lpDefaultChar ? *lpDefaultChar : '?';
    // Works like its counterpart above, but for single bytes. A multi-byte character may be cut in
    // the middle at the end of dst; the call then fails as a whole.
    auto put = [&](char b) {
        if (cbMultiByte > 0) {
            if (written >= (size_t)cbMultiByte) {
                overflow = true;
                return;
            }
            dst[written] = b;
        }
        ++written;
    };
    for (size_t i = 0; i < n && !overflow; ++i) {
        unsigned w = (unsigned)src[i];
        if (cp == CP_UTF8) {
            // Surrogate pairs (from UTF-16 data) join into one code point.
            if (w >= 0xD800 && w <= 0xDBFF && i + 1 < n && (unsigned)src[i + 1] >= 0xDC00 &&
                (unsigned)src[i + 1] <= 0xDFFF) {
                // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200,
                // which is 0x1F600. The extra step of i skips the second half.
                w = 0x10000 + ((w - 0xD800) << 10) + ((unsigned)src[i + 1] - 0xDC00);
                ++i;
            } else if ((w >= 0xD800 && w <= 0xDFFF) || w > 0x10FFFF) {
                // Reached for a surrogate without its partner or a value beyond Unicode: an error
                // in strict mode, otherwise U+FFFD.
                if (flags & WC_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION), 0;
                w = 0xFFFD;
            }
            if (w < 0x80) {
                put((char)w);
            } else if (w < 0x800) {
                put((char)(0xC0 | (w >> 6)));
                put((char)(0x80 | (w & 0x3F)));
            } else if (w < 0x10000) {
                // The top four bits go into the lead byte and six into each of the others: 0x20AC
                // becomes E2 82 AC.
                put((char)(0xE0 | (w >> 12)));
                put((char)(0x80 | ((w >> 6) & 0x3F)));
                put((char)(0x80 | (w & 0x3F)));
            } else {
                put((char)(0xF0 | (w >> 18)));
                put((char)(0x80 | ((w >> 12) & 0x3F)));
                put((char)(0x80 | ((w >> 6) & 0x3F)));
                put((char)(0x80 | (w & 0x3F)));
            }
        } else {
            int b = WideToByte(cp, (wchar_t)w);
            // Best fit exists for 1252 only, and the caller can switch it off by flag. A best-fit
            // match does not count as use of the default character.
            if (b < 0 && cp == 1252 && !(flags & WC_NO_BEST_FIT_CHARS)) b = BestFit1252((wchar_t)w);
            if (b < 0) {
                usedDefault = true;
                put(def);
            } else {
                put((char)b);
            }
        }
    }
    if (overflow) return Fail(ERROR_INSUFFICIENT_BUFFER), 0;
    // Written on success only; after an error the caller's variable keeps its old value.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return (int)written;
}

// ---------------------------------------------------------------- case mapping
wchar_t TavToUpper(wchar_t c) {
    locale_t l = CLocale();
    // Without a locale only ASCII, Latin-1 and Latin Extended-A change case; other characters come
    // back as they are.
    return l ? (wchar_t)towupper_l((wint_t)c, l) : FallbackUpper(c);
}
wchar_t TavToLower(wchar_t c) {
    locale_t l = CLocale();
    return l ? (wchar_t)towlower_l((wint_t)c, l) : FallbackLower(c);
}
bool TavIsAlpha(wchar_t c) {
    locale_t l = CLocale();
    if (l) return iswalpha_l((wint_t)c, l) != 0;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}
// A letter is upper case if lower-casing changes it, so letters without case are neither upper nor
// lower.
bool TavIsUpper(wchar_t c) { return TavIsAlpha(c) && TavToLower(c) != c; }
bool TavIsLower(wchar_t c) { return TavIsAlpha(c) && TavToUpper(c) != c; }
bool TavIsDigit(wchar_t c) { return c >= '0' && c <= '9'; }
bool TavIsSpace(wchar_t c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0xA0 || c == 0x3000 || c == 0x2028; }

// Returns -1, 0 or 1, ordering by the lower-case code points. A NUL ends the comparison only when
// both strings reach it together; if just one has ended, the characters differ and the shorter
// string sorts first.
int TavCompareNoCaseN(const wchar_t* a, const wchar_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        wchar_t x = TavToLower(a[i]), y = TavToLower(b[i]);
        if (x != y) return (unsigned)x < (unsigned)y ? -1 : 1;
        if (!x) return 0;
    }
    return 0;
}
// The largest possible n leaves the NUL as the only stop, so both strings must be terminated.
int TavCompareNoCase(const wchar_t* a, const wchar_t* b) { return TavCompareNoCaseN(a, b, (size_t)-1); }
int TavCompareNoCaseNA(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // Bytes are widened through 1252 before folding, so accented letters match too: 0xC9
        // equals 0xE9.
        wchar_t x = TavToLower(TavAnsiToWide((unsigned char)a[i]));
        wchar_t y = TavToLower(TavAnsiToWide((unsigned char)b[i]));
        if (x != y) return (unsigned)x < (unsigned)y ? -1 : 1;
        if (!x) return 0;
    }
    return 0;
}
int TavCompareNoCaseA(const char* a, const char* b) { return TavCompareNoCaseNA(a, b, (size_t)-1); }

// ---------------------------------------------------------------- TCHAR runtime
size_t _tcslen(const wchar_t* s) { return std::wcslen(s); }
wchar_t* _tcscpy(wchar_t* dst, const wchar_t* src) { return std::wcscpy(dst, src); }
int _tcscpy_s(wchar_t* dst, size_t size, const wchar_t* src) {
    if (!dst || size == 0) return EINVAL;
    if (!src) {
        dst[0] = 0;
        return EINVAL;
    }
    size_t n = std::wcslen(src);
    // A string that does not fit is refused, not shortened. Size 4 takes at most three characters
    // plus the NUL, and on failure dst is left empty.
    if (n >= size) {
        dst[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(dst, src, n + 1);
    return 0;
}
wchar_t* _tcsncpy(wchar_t* dst, const wchar_t* src, size_t count) { return std::wcsncpy(dst, src, count); }
int _tcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count) {
    if (!dst || size == 0) return EINVAL;
    if (!src) {
        dst[0] = 0;
        return EINVAL;
    }
    // Looks at no more than count characters, so src needs no terminator within that span. With
    // "abcdef" and size 4, count 3 stores "abc" while count 4 gives ERANGE.
    size_t n = 0;
    while (n < count && src[n]) ++n;
    if (n >= size) {
        dst[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(dst, src, n);
    dst[n] = 0;
    return 0;
}
wchar_t* _tcscat(wchar_t* dst, const wchar_t* src) { return std::wcscat(dst, src); }
int _tcscat_s(wchar_t* dst, size_t size, const wchar_t* src) {
    if (!dst || size == 0) return EINVAL;
    size_t have = 0;
    while (have < size && dst[have]) ++have;
    // No NUL within size means dst held no valid string to append to.
    if (have == size) {
        dst[0] = 0;
        return EINVAL;
    }
    if (!src) {
        dst[0] = 0;
        return EINVAL;
    }
    size_t n = std::wcslen(src);
    // With 3 characters present and 2 to add, size 6 is enough and size 5 is not. On failure the
    // text already in dst is cleared as well.
    if (have + n >= size) {
        dst[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(dst + have, src, n + 1);
    return 0;
}
int _tcscmp(const wchar_t* a, const wchar_t* b) {
    // The standard promises only the sign of wcscmp's result, so it is reduced to -1, 0 or 1.
    int r = std::wcscmp(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
int _tcsncmp(const wchar_t* a, const wchar_t* b, size_t n) {
    int r = std::wcsncmp(a, b, n);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
int _tcsicmp(const wchar_t* a, const wchar_t* b) { return TavCompareNoCase(a, b); }
int _tcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) { return TavCompareNoCaseN(a, b, n); }
// No language rules apply: the order is by code point, the same as _tcscmp.
int _tcscoll(const wchar_t* a, const wchar_t* b) { return _tcscmp(a, b); }
int _tcsicoll(const wchar_t* a, const wchar_t* b) { return TavCompareNoCase(a, b); }
wchar_t* _tcschr(const wchar_t* s, wchar_t c) { return const_cast<wchar_t*>(std::wcschr(s, c)); }
wchar_t* _tcsrchr(const wchar_t* s, wchar_t c) { return const_cast<wchar_t*>(std::wcsrchr(s, c)); }
wchar_t* _tcsstr(const wchar_t* s, const wchar_t* sub) { return const_cast<wchar_t*>(std::wcsstr(s, sub)); }
wchar_t* _tcspbrk(const wchar_t* s, const wchar_t* set) { return const_cast<wchar_t*>(std::wcspbrk(s, set)); }
size_t _tcsspn(const wchar_t* s, const wchar_t* set) { return std::wcsspn(s, set); }
size_t _tcscspn(const wchar_t* s, const wchar_t* set) { return std::wcscspn(s, set); }
// The copy comes from malloc and is the caller's to free. Returns null for a null string or when
// memory runs out.
wchar_t* _tcsdup(const wchar_t* s) {
    if (!s) return nullptr;
    size_t n = std::wcslen(s) + 1;
    wchar_t* r = (wchar_t*)std::malloc(n * sizeof(wchar_t));
    if (r) std::wmemcpy(r, s, n);
    return r;
}
wchar_t* _tcsupr(wchar_t* s) {
    // Maps one character to one, so the length stays the same and the change can be made in place.
    for (wchar_t* p = s; p && *p; ++p) *p = TavToUpper(*p);
    return s;
}
wchar_t* _tcslwr(wchar_t* s) {
    for (wchar_t* p = s; p && *p; ++p) *p = TavToLower(*p);
    return s;
}
int _tcsupr_s(wchar_t* s, size_t size) {
    if (!s) return EINVAL;
    for (size_t i = 0; i < size && s[i]; ++i) s[i] = TavToUpper(s[i]);
    return 0;
}
int _tcslwr_s(wchar_t* s, size_t size) {
    if (!s) return EINVAL;
    for (size_t i = 0; i < size && s[i]; ++i) s[i] = TavToLower(s[i]);
    return 0;
}
wchar_t* _tcsinc(const wchar_t* s) { return const_cast<wchar_t*>(s + 1); }
wchar_t* _tcsdec(const wchar_t* start, const wchar_t* s) { return s > start ? const_cast<wchar_t*>(s - 1) : nullptr; }

namespace {
// Parses an integer the way the runtime's strtol family does: leading white
// space, an optional sign, "0x" for base 16/0, digits. Answers the magnitude
// saturated at UINT64 max, and where parsing stopped.
template <typename C>
bool ParseInteger(const C* s, C** end, int base, bool& neg, unsigned long long& mag, bool& overflow) {
    const C* p = s;
    neg = false;
    mag = 0;
    overflow = false;
    // Set in advance, so that every failure below reports that nothing was consumed.
    if (end) *end = const_cast<C*>(s);
    if (!s || base < 0 || base == 1 || base > 36) return false;
    while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
    if (*p == '-' || *p == '+') neg = *p++ == '-';
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        auto hex = [](C c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
        // The prefix counts only if a hex digit follows. "0xg" yields 0 from its first character,
        // and *end is left at the 'x'.
        if (hex(p[2])) {
            p += 2;
            base = 16;
        }
    }
    // The leading 0 is not skipped: it counts as an octal digit, so a plain "0" still has a digit
    // to parse.
    if (base == 0) base = p[0] == '0' ? 8 : 10;
    const C* digitsStart = p;
    for (;; ++p) {
        int d;
        if (*p >= '0' && *p <= '9') d = (int)(*p - '0');
        else if (*p >= 'a' && *p <= 'z') d = (int)(*p - 'a') + 10;
        else if (*p >= 'A' && *p <= 'Z') d = (int)(*p - 'A') + 10;
        else break;
        if (d >= base) break;
        // Tests for overflow before multiplying, since the product could wrap unnoticed. The loop
        // then goes on so that *end lands behind the whole number. Once overflow is set mag has no
        // meaning, and callers must test the flag.
        if (mag > (~0ULL - (unsigned)d) / (unsigned)base) overflow = true;
        else mag = mag * (unsigned)base + (unsigned)d;
    }
    // A lone sign or blank input has no digits and is a failure, with *end back at the start.
    if (p == digitsStart) return false;
    if (end) *end = const_cast<C*>(p);
    return true;
}
} // namespace

LONG _tcstol(const wchar_t* s, wchar_t** end, int base) {
    bool neg, ov;
    unsigned long long m;
    // Text without a number gives 0 and leaves errno alone; *end equal to s tells it from a real
    // zero.
    if (!ParseInteger(s, end, base, neg, m, ov)) return 0;
    if (!neg && (ov || m > 0x7FFFFFFFULL)) {
        errno = ERANGE;
        return INT32_MAX;
    }
    // The negative side reaches one further: 2147483648 is clamped to INT32_MAX, while -2147483648
    // is accepted as it stands.
    if (neg && (ov || m > 0x80000000ULL)) {
        errno = ERANGE;
        return INT32_MIN;
    }
    // Negated in 64 bits, because a magnitude of 0x80000000 has no positive 32-bit counterpart.
    return neg ? (LONG)(0 - (long long)m) : (LONG)m;
}
ULONG _tcstoul(const wchar_t* s, wchar_t** end, int base) {
    bool neg, ov;
    unsigned long long m;
    if (!ParseInteger(s, end, base, neg, m, ov)) return 0;
    if (ov || m > 0xFFFFFFFFULL) {
        errno = ERANGE;
        return UINT32_MAX;
    }
    // A minus sign is accepted and wraps, as with strtoul: "-1" gives 0xFFFFFFFF and no error.
    return neg ? (ULONG)(0u - (ULONG)m) : (ULONG)m;
}
INT64 _tcstoi64(const wchar_t* s, wchar_t** end, int base) {
    bool neg, ov;
    unsigned long long m;
    if (!ParseInteger(s, end, base, neg, m, ov)) return 0;
    if (!neg && (ov || m > (unsigned long long)INT64_MAX)) {
        errno = ERANGE;
        return INT64_MAX;
    }
    if (neg && (ov || m > (unsigned long long)INT64_MAX + 1)) {
        errno = ERANGE;
        return INT64_MIN;
    }
    // Negated as unsigned, because the magnitude of INT64_MIN does not fit a signed 64-bit
    // integer.
    return neg ? (INT64)(0ULL - m) : (INT64)m;
}
UINT64 _tcstoui64(const wchar_t* s, wchar_t** end, int base) {
    bool neg, ov;
    unsigned long long m;
    if (!ParseInteger(s, end, base, neg, m, ov)) return 0;
    if (ov) {
        errno = ERANGE;
        return UINT64_MAX;
    }
    return neg ? 0ULL - m : m;
}
double _tcstod(const wchar_t* s, wchar_t** end) {
    if (!s) {
        if (end) *end = nullptr;
        return 0.0;
    }
    locale_t l = NumericCLocale();
    return l ? wcstod_l(s, end, l) : std::wcstod(s, end);
}
// Inherits the clamping of _tcstol, so "99999999999" gives INT32_MAX.
int _ttoi(const wchar_t* s) { return (int)_tcstol(s, nullptr, 10); }
int _tstoi(const wchar_t* s) { return _ttoi(s); }
LONG _ttol(const wchar_t* s) { return _tcstol(s, nullptr, 10); }
LONG _tstol(const wchar_t* s) { return _ttol(s); }
INT64 _ttoi64(const wchar_t* s) { return _tcstoi64(s, nullptr, 10); }
INT64 _tstoi64(const wchar_t* s) { return _ttoi64(s); }
double _tstof(const wchar_t* s) { return _tcstod(s, nullptr); }
double _ttof(const wchar_t* s) { return _tcstod(s, nullptr); }
int _wtoi(const wchar_t* s) { return _ttoi(s); }
double _wtof(const wchar_t* s) { return _tstof(s); }

namespace {
// Produces the digits from the lowest up in tmp, then copies them out in reverse. buf has no size
// argument, so the caller must provide enough: up to 65 characters for a 64-bit value in base 2,
// NUL included.
template <typename C>
C* ToText(unsigned long long v, bool neg, C* buf, int radix) {
    if (!buf) return buf;
    if (radix < 2 || radix > 36) {
        buf[0] = 0;
        return buf;
    }
    char tmp[72];
    int n = 0;
    // The body runs at least once, so zero prints as "0" and not as an empty string.
    do {
        int d = (int)(v % (unsigned)radix);
        tmp[n++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
        v /= (unsigned)radix;
    } while (v);
    C* p = buf;
    if (neg) *p++ = '-';
    while (n) *p++ = (C)tmp[--n];
    *p = 0;
    return buf;
}
// Only base 10 shows a minus sign; other bases print the bit pattern. The caller passes asUnsigned
// at the width of its own type, so an int of -1 in base 16 gives "ffffffff" and not sixteen
// digits.
template <typename C>
C* SignedToText(long long value, unsigned long long asUnsigned, C* buf, int radix) {
    // Subtracting as unsigned also handles the smallest long long, which cannot be negated as
    // signed.
    if (radix == 10 && value < 0) return ToText(0ULL - (unsigned long long)value, true, buf, radix);
    return ToText(asUnsigned, false, buf, radix);
}
} // namespace

wchar_t* _itot(int value, wchar_t* buf, int radix) { return SignedToText(value, (unsigned)value, buf, radix); }
wchar_t* _ltot(LONG value, wchar_t* buf, int radix) { return SignedToText(value, (ULONG)value, buf, radix); }
wchar_t* _ultot(ULONG value, wchar_t* buf, int radix) { return ToText(value, false, buf, radix); }
wchar_t* _i64tot(INT64 value, wchar_t* buf, int radix) {
    return SignedToText(value, (unsigned long long)value, buf, radix);
}
wchar_t* _ui64tot(UINT64 value, wchar_t* buf, int radix) { return ToText(value, false, buf, radix); }
int _itot_s(int value, wchar_t* buf, size_t size, int radix) {
    // Large enough for any int in base 2. Formatting here first lets _tcscpy_s check the real
    // length, so a short buf ends up empty with ERANGE.
    wchar_t tmp[72];
    if (!buf || size == 0 || radix < 2 || radix > 36) return EINVAL;
    _itot(value, tmp, radix);
    return _tcscpy_s(buf, size, tmp);
}
int _ltot_s(LONG value, wchar_t* buf, size_t size, int radix) {
    wchar_t tmp[72];
    if (!buf || size == 0 || radix < 2 || radix > 36) return EINVAL;
    _ltot(value, tmp, radix);
    return _tcscpy_s(buf, size, tmp);
}
char* _itoa(int value, char* buf, int radix) { return SignedToText(value, (unsigned)value, buf, radix); }
char* _ltoa(LONG value, char* buf, int radix) { return SignedToText(value, (ULONG)value, buf, radix); }
int _stricmp(const char* a, const char* b) { return TavCompareNoCaseA(a, b); }
int _strnicmp(const char* a, const char* b, size_t n) { return TavCompareNoCaseNA(a, b, n); }

wchar_t _totupper(wchar_t c) { return TavToUpper(c); }
wchar_t _totlower(wchar_t c) { return TavToLower(c); }
int _istdigit(wchar_t c) { return TavIsDigit(c); }
int _istalpha(wchar_t c) { return TavIsAlpha(c); }
int _istspace(wchar_t c) { return TavIsSpace(c); }
int _istalnum(wchar_t c) { return TavIsAlpha(c) || TavIsDigit(c); }
int _istupper(wchar_t c) { return TavIsUpper(c); }
int _istlower(wchar_t c) { return TavIsLower(c); }
int _istxdigit(wchar_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int _istpunct(wchar_t c) {
    locale_t l = CLocale();
    if (l) return iswpunct_l((wint_t)c, l) != 0;
    // ispunct accepts only values in unsigned char range, so the range test must come first.
    return c < 0x80 && std::ispunct((int)c);
}
int _istprint(wchar_t c) {
    locale_t l = CLocale();
    if (l) return iswprint_l((wint_t)c, l) != 0;
    return c >= 0x20 && c != 0x7F;
}
int _istcntrl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// ---------------------------------------------------------------- kernel string functions
namespace {
// Copies at most maxLength - 1 characters and always terminates.
template <class C>
C* CopyN(C* dst, const C* src, int maxLength) {
    if (!dst || !src) return nullptr;
    // With no room even for the NUL, dst is left untouched.
    if (maxLength <= 0) return dst;
    int i = 0;
    // Longer text is cut without an error: maxLength 4 turns "abcdef" into "abc".
    for (; i < maxLength - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
    return dst;
}
} // namespace

int lstrlenW(LPCWSTR s) { return s ? (int)std::wcslen(s) : 0; }
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) {
    // Nulls are refused, but the size of dst is unknown here: the caller must make sure src and
    // its NUL fit.
    if (!dst || !src) return nullptr;
    return std::wcscpy(dst, src);
}
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int maxLength) { return CopyN(dst, src, maxLength); }
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) {
    if (!dst || !src) return nullptr;
    return std::wcscat(dst, src);
}
int lstrlenA(LPCSTR s) { return s ? (int)std::strlen(s) : 0; }
LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    return std::strcpy(dst, src);
}
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int maxLength) { return CopyN(dst, src, maxLength); }

namespace {
// The platform lets callers pass a single character in place of a pointer, recognised by all bits
// above the low 16 being zero. A null pointer also qualifies, and comes back as null.
inline bool IsSingleChar(const void* p) { return ((uintptr_t)p >> 16) == 0; }
} // namespace

LPWSTR CharUpperW(LPWSTR s) {
    if (IsSingleChar(s)) return (LPWSTR)(uintptr_t)TavToUpper((wchar_t)(uintptr_t)s);
    _tcsupr(s);
    return s;
}
LPWSTR CharLowerW(LPWSTR s) {
    if (IsSingleChar(s)) return (LPWSTR)(uintptr_t)TavToLower((wchar_t)(uintptr_t)s);
    _tcslwr(s);
    return s;
}
DWORD CharUpperBuffW(LPWSTR s, DWORD length) {
    if (!s) return 0;
    // Runs for the full length; a NUL in the buffer does not stop it.
    for (DWORD i = 0; i < length; ++i) s[i] = TavToUpper(s[i]);
    return length;
}
DWORD CharLowerBuffW(LPWSTR s, DWORD length) {
    if (!s) return 0;
    for (DWORD i = 0; i < length; ++i) s[i] = TavToLower(s[i]);
    return length;
}
// Stays on the terminator, so repeated calls cannot run past the end of the string.
LPWSTR CharNextW(LPCWSTR s) { return const_cast<LPWSTR>(s && *s ? s + 1 : s); }
// Stops at start, where _tcsdec returns null instead.
LPWSTR CharPrevW(LPCWSTR start, LPCWSTR s) { return const_cast<LPWSTR>(s > start ? s - 1 : start); }
BOOL IsCharAlphaW(WCHAR c) { return TavIsAlpha(c); }
BOOL IsCharAlphaNumericW(WCHAR c) { return TavIsAlpha(c) || iswdigit((wint_t)c); }
BOOL IsCharUpperW(WCHAR c) { return TavIsUpper(c); }
BOOL IsCharLowerW(WCHAR c) { return TavIsLower(c); }

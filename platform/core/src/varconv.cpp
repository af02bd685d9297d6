// Automation value conversions: numbers, currency, decimals, booleans, dates
// and their text in the conventions of a locale.
#include "core/variant.h"

#include "core/datetime.h"
#include "core/nls.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// Wide enough for the two mantissas used here: a DECIMAL's 96 bits and the 38 decimal digits
// ParseNumber keeps, as 2^128 is about 3.4 * 10^38.
typedef unsigned __int128 u128;

// ---------------------------------------------------------------- locale conventions
struct Conventions {
    // GetConventions gives dec the fallback "." and, when dates are wanted, timeSep the fallback
    // ":". The other strings may stay empty, which StartsAt and MatchName take as "matches
    // nothing".
    std::wstring dec, thou, dateSep, timeSep, am, pm, currency;
    int dateOrder = 0; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    // Months run from January. The day arrays run from Monday while kEnglishDays runs from Sunday;
    // that does no harm in Tokenise, because a DayName token does not say which day it was.
    std::wstring months[12], abbrMonths[12], days[7], abbrDays[7];
};

// A failed lookup reads as an empty string, so callers test for empty instead of handling an
// error. The count GetLocaleInfoW returns includes the terminator, hence a plain copy up to it.
std::wstring LocaleText(LCID lcid, LCTYPE type) {
    wchar_t buf[128];
    int n = GetLocaleInfoW(lcid, type, buf, (int)_countof(buf));
    return n > 0 ? std::wstring(buf) : std::wstring();
}

// The number conventions, and with dates also those of date text.
Conventions GetConventions(LCID lcid, bool dates) {
    Conventions c;
    c.dec = LocaleText(lcid, LOCALE_SDECIMAL);
    if (c.dec.empty()) c.dec = L".";
    c.thou = LocaleText(lcid, LOCALE_STHOUSAND);
    c.currency = LocaleText(lcid, LOCALE_SCURRENCY);
    // The month and day names cost dozens of lookups, so callers that handle numbers alone stop
    // here. Such a result has no separators or names for dates and must not be handed to
    // ParseDate.
    if (!dates) return c;
    c.dateSep = LocaleText(lcid, LOCALE_SDATE);
    c.timeSep = LocaleText(lcid, LOCALE_STIME);
    if (c.timeSep.empty()) c.timeSep = L":";
    c.am = LocaleText(lcid, LOCALE_S1159);
    c.pm = LocaleText(lcid, LOCALE_S2359);
    std::wstring order = LocaleText(lcid, LOCALE_IDATE);
    if (!order.empty() && order[0] >= L'0' && order[0] <= L'2') {
        c.dateOrder = order[0] - L'0';
    } else {
        // Derive the order from the short date picture.
        std::wstring pic = LocaleText(lcid, LOCALE_SSHORTDATE);
        // The first field letter decides: "dd.MM.yyyy" gives 1, "yyyy-MM-dd" gives 2, and a
        // picture with none of the three letters leaves month first.
        for (wchar_t ch : pic) {
            if (ch == L'M') { c.dateOrder = 0; break; }
            if (ch == L'd') { c.dateOrder = 1; break; }
            if (ch == L'y') { c.dateOrder = 2; break; }
        }
    }
    for (int i = 0; i < 12; ++i) {
        c.months[i] = LocaleText(lcid, LOCALE_SMONTHNAME1 + i);
        c.abbrMonths[i] = LocaleText(lcid, LOCALE_SABBREVMONTHNAME1 + i);
    }
    for (int i = 0; i < 7; ++i) {
        c.days[i] = LocaleText(lcid, LOCALE_SDAYNAME1 + i);
        c.abbrDays[i] = LocaleText(lcid, LOCALE_SABBREVDAYNAME1 + i);
    }
    return c;
}

// Two empty strings count as different, so blank text can't match a word. Letters are folded one
// at a time, which keeps the equal-length test valid.
bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// An empty string must not match: the parsers advance by the length of what matched and would take
// a missing symbol as found. The comparison stops at the text's terminator, so p may stand near
// the end.
bool StartsAt(const wchar_t* p, const std::wstring& s) {
    return !s.empty() && std::wcsncmp(p, s.c_str(), s.size()) == 0;
}

// ---------------------------------------------------------------- decimal numbers
// value = (neg ? -1 : 1) * mant * 10^exp, mant below 10^38.
struct Dec {
    bool neg = false;
    u128 mant = 0;
    // Negative for fractional digits: 12.5 is mant 125 with exp -1. Several mant and exp pairs can
    // name the same value, so compare two of them only after bringing both to one exponent, as
    // VarDecCmp does.
    int exp = 0;
};

// 10^38 is the largest power that fits 128 bits; a larger k would wrap silently, so callers bound
// k first. Zero or a negative k gives 1.
u128 Pow10(int k) {
    u128 r = 1;
    while (k-- > 0) r *= 10;
    return r;
}

// ParseNumber stops taking digits once the mantissa reaches a tenth of this, which keeps every
// parsed mantissa below 10^38.
const u128 kMant38 = Pow10(38);
// The largest mantissa a DECIMAL holds, 79228162514264337593543950335: 28 full digits and part of
// a 29th.
const u128 kMax96 = ((u128)1 << 96) - 1;

// mant / 10^k rounded half to even.
u128 RoundDiv(u128 m, int k) {
    if (k <= 0) return m;
    // Dividing a 128-bit value by 10^39 or more leaves less than one half, so the rounded result
    // is zero. The test also keeps Pow10 within its range.
    if (k > 38) return 0;
    u128 p = Pow10(k);
    u128 q = m / p, r = m % p;
    // The divisor is a power of ten with k at least 1, hence even, and half is exact. With k = 1,
    // 25 gives quotient 2 and remainder 5 and stays 2, while 35 goes from 3 to 4.
    u128 half = p / 2;
    if (r > half || (r == half && (q & 1))) ++q;
    return q;
}

// The value rounded half to even to an integer; false on overflow of 128 bits.
bool DecToInteger(const Dec& x, u128& mag) {
    if (x.exp >= 0) {
        // Zero has to be handled before the exponent test, or a zero with a large exponent would
        // be reported as an overflow.
        if (x.mant == 0) { mag = 0; return true; }
        if (x.exp > 38) return false;
        u128 p = Pow10(x.exp);
        // Dividing the limit by p tells whether the product fits before it is formed; testing the
        // product afterwards would look at a value that had already wrapped.
        if (x.mant > (~(u128)0) / p) return false;
        mag = x.mant * p;
        return true;
    }
    mag = RoundDiv(x.mant, -x.exp);
    return true;
}

bool DecToSigned(const Dec& x, long long lo, long long hi, long long& out) {
    u128 mag;
    if (!DecToInteger(x, mag)) return false;
    // The sign is looked at after rounding: -0.4 has magnitude 0 by now and takes the other branch
    // as plain zero.
    if (x.neg && mag != 0) {
        // Negating lo directly would overflow for the smallest long long. For lo = -128 this
        // computes 127 + 1 = 128, so a magnitude of 128 passes and 129 fails.
        if (mag > (u128)(-(lo + 1)) + 1) return false;
        // The negation is done in 128 bits because a magnitude of 2^63 has no positive long long.
        out = (long long)(-(__int128)mag);
    } else {
        if (mag > (u128)hi) return false;
        out = (long long)mag;
    }
    return true;
}

bool DecToUnsigned(const Dec& x, unsigned long long hi, unsigned long long& out) {
    u128 mag;
    if (!DecToInteger(x, mag)) return false;
    // A negative value is refused unless it rounds to zero: -0.5 rounds to even, becomes 0 and
    // passes, while -1 is out of range.
    if (x.neg && mag != 0) return false;
    if (mag > hi) return false;
    out = (unsigned long long)mag;
    return true;
}

std::string U128ToString(u128 v) {
    if (v == 0) return "0";
    char buf[48];
    // Digits come out lowest first, so the buffer is filled from its end backwards. A 128-bit
    // value has at most 39 digits, which leaves room for the terminator.
    int i = (int)sizeof buf;
    buf[--i] = 0;
    while (v) {
        buf[--i] = (char)('0' + (int)(v % 10));
        v /= 10;
    }
    return std::string(buf + i);
}

double DecToDouble(const Dec& x) {
    // Going through text such as "125e-1" lets strtod round once from the exact decimal value;
    // multiplying by a power of ten in floating point could round more than once. The text has no
    // decimal point, so the C locale does not matter. Too large a value comes back as infinity,
    // which Convert turns into an overflow.
    std::string s = U128ToString(x.mant) + "e" + std::to_string(x.exp);
    double d = std::strtod(s.c_str(), nullptr);
    return x.neg ? -d : d;
}

void DecNormalise(Dec& x) {
    // Gives zero a single form without sign or exponent, so that no "-0" and no leftover scale
    // reach the callers. Other values are left as they are, trailing zeros included.
    if (x.mant == 0) {
        x.exp = 0;
        x.neg = false;
    }
}

Dec DecFromSigned(long long v) {
    Dec x;
    x.neg = v < 0;
    // The value is widened before it is negated, since the smallest long long has no positive
    // counterpart in 64 bits.
    x.mant = v < 0 ? (u128)(-(__int128)v) : (u128)v;
    return x;
}

Dec DecFromUnsigned(unsigned long long v) {
    Dec x;
    x.mant = v;
    return x;
}

Dec DecFromCy(const CY& cy) {
    Dec x = DecFromSigned(cy.int64);
    // Currency is stored as a count of ten-thousandths: 12.5 is held as 125000, which with exp -4
    // is the same value without any rounding.
    x.exp = -4;
    return x;
}

bool DecFromDECIMAL(const DECIMAL& d, Dec& x) {
    // Rejects a scale past 28 and sign bytes with bits other than the top one. Callers report this
    // as an invalid argument, not as an overflow.
    if (d.scale > 28 || (d.sign & 0x7F)) return false;
    x.neg = (d.sign & DECIMAL_NEG) != 0;
    x.mant = ((u128)d.Hi32 << 64) | d.Lo64;
    x.exp = -(int)d.scale;
    return true;
}

// Fits the value into 96 bits and a scale of at most 28, rounding half to even.
bool DecToDECIMAL(const Dec& in, DECIMAL& out) {
    Dec x = in;
    if (x.exp > 0) {
        if (x.mant != 0) {
            // A DECIMAL has no positive exponent, so the zeros go into the mantissa. 10^28 still
            // fits 96 bits and 10^29 does not, so a nonzero value with a larger exponent cannot
            // fit.
            if (x.exp > 28) return false;
            u128 p = Pow10(x.exp);
            if (x.mant > kMax96 / p) return false;
            x.mant *= p;
        }
        x.exp = 0;
    }
    int scale = -x.exp;
    // Digits past the 28th decimal place go first. A value with 30 fractional digits has drop = 2
    // and ends with scale 28.
    int drop = scale > 28 ? scale - 28 : 0;
    u128 m = RoundDiv(x.mant, drop);
    scale -= drop;
    // If the mantissa is still too wide, decimal places are given up one by one until it fits or
    // the scale reaches 0.
    while (m > kMax96 && scale > 0) {
        // Dropping a digit may need a second pass after rounding up.
        ++drop;
        // Each pass rounds the original mantissa again and not the last result, which would round
        // twice: 2451 without its last two digits is 25, but going through 245 would give 24.
        m = RoundDiv(x.mant, drop);
        scale = -x.exp - drop;
    }
    // With no decimal places left to give up, the integer part itself is wider than 96 bits.
    if (m > kMax96) return false;
    // Also zeroes the reserved word, which lies where a VARIANT keeps its type. Copying the result
    // into a VARIANT therefore wipes vt, and vt has to be set afterwards.
    std::memset(&out, 0, sizeof out);
    out.scale = (BYTE)scale;
    out.sign = (x.neg && m != 0) ? DECIMAL_NEG : 0;
    out.Hi32 = (ULONG)(m >> 64);
    out.Lo64 = (ULONGLONG)m;
    return true;
}

// Plain decimal text without exponent, trailing fractional zeros removed.
std::wstring DecToText(const Dec& x, const std::wstring& decSep) {
    std::string digits = U128ToString(x.mant);
    std::string text;
    if (x.exp >= 0) {
        text = digits;
        // Zero is exempt, or a zero with exponent 3 would read "0000".
        if (x.mant != 0) text.append((size_t)x.exp, '0');
    } else {
        size_t frac = (size_t)(-x.exp);
        // Pads so that at least one digit stays before the separator: mant 5 with exp -3 becomes
        // "0005", which splits into "0" and "005" and gives 0.005.
        if (digits.size() <= frac) digits.insert(0, frac - digits.size() + 1, '0');
        std::string ip = digits.substr(0, digits.size() - frac);
        std::string fp = digits.substr(digits.size() - frac);
        while (!fp.empty() && fp.back() == '0') fp.pop_back();
        text = ip;
        // The control character marks the place of the separator, which is a wide string of any
        // length and is put in by the loop below. A fraction of zeros has been emptied by now and
        // brings no separator.
        if (!fp.empty()) text += "\x01" + fp;
    }
    std::wstring w;
    if (x.neg && x.mant != 0) w += L'-';
    for (char ch : text) {
        if (ch == '\x01')
            w += decSep;
        else
            w += (wchar_t)ch;
    }
    return w;
}

// Doubles keep 15 significant digits (7 for singles) when they become decimals
// or text.
bool DoubleToDec(double d, int digits, Dec& x) {
    // NaN and infinities have no decimal form; NumToDecimal reports them as an overflow.
    if (!std::isfinite(d)) return false;
    char buf[64];
    // One digit before the point and digits - 1 after it make the wanted number of significant
    // digits. With 15, 12.5 prints as 1.25000000000000e+01.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, d);
    x = Dec();
    const char* p = buf;
    if (*p == '-') {
        x.neg = true;
        ++p;
    }
    int fracDigits = 0;
    bool afterPoint = false;
    for (; *p && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        // The point is skipped and all digits form one integer, while fracDigits remembers how
        // many stood behind it. For 12.5 that is 125000000000000 with 14 fractional digits.
        x.mant = x.mant * 10 + (u128)(*p - '0');
        if (afterPoint) ++fracDigits;
    }
    int e = (*p == 'e') ? std::atoi(p + 1) : 0;
    x.exp = e - fracDigits;
    // Strips the padding zeros so the value gets its shortest scale. For 12.5 the exponent starts
    // at 1 - 14 = -13, and taking off 12 zeros leaves 125 with exponent -1.
    while (x.mant != 0 && x.mant % 10 == 0) {
        x.mant /= 10;
        ++x.exp;
    }
    DecNormalise(x);
    return true;
}

std::wstring DoubleToText(double d, int digits, const std::wstring& decSep) {
    if (d == 0) d = 0; // no "-0"
    char buf[64];
    // %G drops trailing zeros and changes to an exponent for large and small values: with 15
    // digits, 10^15 reads "1E+15" and 0.00001 reads "1E-05".
    std::snprintf(buf, sizeof buf, "%.*G", digits, d);
    std::wstring w;
    for (const char* p = buf; *p; ++p) {
        if (*p == '.')
            w += decSep;
        else
            w += (wchar_t)*p;
    }
    return w;
}

// ---------------------------------------------------------------- number text
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0xA0 || c == L'\r' || c == L'\n'; }

// Reads a number in the locale's conventions: blanks, a leading or trailing
// sign, parentheses for negatives, the currency symbol, thousands separators
// in the integer part, the decimal separator, an exponent, &H and &O prefixes.
HRESULT ParseNumber(LPCOLESTR text, const Conventions& c, Dec& out) {
    if (!text) return DISP_E_TYPEMISMATCH;
    const wchar_t* p = text;
    bool neg = false, paren = false, sawSign = false;
    auto skipBlanks = [&] { while (IsBlank(*p)) ++p; };
    // The symbol may stand before a parenthesis or sign, after them, or behind the number, so this
    // is called at each of those places. It moves on only if the locale's symbol is there.
    auto skipCurrency = [&] {
        if (StartsAt(p, c.currency)) {
            p += c.currency.size();
            return true;
        }
        return false;
    };
    skipBlanks();
    skipCurrency();
    skipBlanks();
    if (*p == L'(') {
        paren = true;
        ++p;
        skipBlanks();
    }
    if (*p == L'+' || *p == L'-') {
        neg = *p == L'-';
        // Remembered for two later tests: a leading sign rules out a trailing one, so "-5-" fails
        // on its last character, and it can't be combined with parentheses, so "(-5)" fails too.
        sawSign = true;
        ++p;
        skipBlanks();
    }
    skipCurrency();
    Dec x;
    // Hexadecimal and octal digits are read as an unsigned value: &HFF is 255 and &O17 is 15.
    // Separators, fractions and exponents don't apply in this branch.
    if (*p == L'&' && (p[1] == L'H' || p[1] == L'h' || p[1] == L'O' || p[1] == L'o')) {
        int base = (p[1] == L'H' || p[1] == L'h') ? 16 : 8;
        p += 2;
        int n = 0;
        unsigned long long v = 0;
        for (;; ++p, ++n) {
            int dv;
            if (*p >= L'0' && *p <= L'9') dv = *p - L'0';
            else if (base == 16 && *p >= L'a' && *p <= L'f') dv = *p - L'a' + 10;
            else if (base == 16 && *p >= L'A' && *p <= L'F') dv = *p - L'A' + 10;
            else break;
            // For octal, an 8 or 9 ends the number and is left unread, so the test at the end of
            // the text then rejects it.
            if (dv >= base) break;
            // Checked before multiplying. Both bases are powers of two, so if v passes this test,
            // v times the base still has room for the largest digit.
            if (v > (~0ULL) / (unsigned)base) return DISP_E_OVERFLOW;
            v = v * (unsigned)base + (unsigned)dv;
        }
        if (n == 0) return DISP_E_TYPEMISMATCH;
        x.mant = v;
    } else {
        int digits = 0;
        bool point = false;
        int dropped = 0;
        auto addDigit = [&](int dv) {
            ++digits;
            // Below this limit one more digit still leaves the mantissa under 10^38. Leading zeros
            // don't use up the allowance, as they leave the mantissa at zero. Further digits are
            // cut off, not rounded.
            if (x.mant >= kMant38 / 10) {
                // Beyond 38 significant digits: keep the magnitude only.
                if (!point) ++dropped;
                return;
            }
            x.mant = x.mant * 10 + (u128)dv;
            // Each fractional digit taken in lowers the exponent by one: "1.25" ends as mant 125
            // with exp -2.
            if (point) --x.exp;
        };
        // A thousands separator counts only between digits and before the decimal separator, so
        // "1,234," leaves its last comma unread and fails later. The size of the groups isn't
        // checked: where the comma separates thousands, "1,2,3" reads as 123.
        for (;;) {
            if (*p >= L'0' && *p <= L'9') {
                addDigit(*p - L'0');
                ++p;
            } else if (!point && StartsAt(p, c.dec)) {
                point = true;
                p += c.dec.size();
            } else if (!point && digits > 0 && !c.thou.empty() && StartsAt(p, c.thou) &&
                       p[c.thou.size()] >= L'0' && p[c.thou.size()] <= L'9') {
                p += c.thou.size();
            } else if (!point && digits > 0 && c.thou == L"\xA0" && *p == L' ' && p[1] >= L'0' && p[1] <= L'9') {
                // Locales that group with a no-break space also accept the ordinary blank people
                // type, under the same rule that a digit must follow.
                ++p;
            } else {
                break;
            }
        }
        // ".5" and "5." are both numbers, but a separator alone or empty text is not.
        if (digits == 0) return DISP_E_TYPEMISMATCH;
        // Integer digits that no longer fitted the mantissa come back as powers of ten: a 40-digit
        // integer keeps 38 digits and gets exponent 2.
        x.exp += dropped;
        // E and D both introduce an exponent. The letter is consumed only if digits follow, with
        // or without a sign; otherwise p stays on it, so a currency symbol that begins with such a
        // letter can still be matched below.
        if (*p == L'e' || *p == L'E' || *p == L'd' || *p == L'D') {
            const wchar_t* q = p + 1;
            bool eneg = false;
            if (*q == L'+' || *q == L'-') {
                eneg = *q == L'-';
                ++q;
            }
            if (*q >= L'0' && *q <= L'9') {
                long e = 0;
                while (*q >= L'0' && *q <= L'9') {
                    // The exponent stops growing once it has six digits, which keeps it within int
                    // however long the text is. The range tests at the end then settle such
                    // values.
                    if (e < 100000) e = e * 10 + (*q - L'0');
                    ++q;
                }
                x.exp += eneg ? -(int)e : (int)e;
                p = q;
            }
        }
    }
    skipBlanks();
    skipCurrency();
    skipBlanks();
    // Accounting style puts the sign last: "5-" is -5.
    if (!sawSign && (*p == L'+' || *p == L'-')) {
        neg = *p == L'-';
        ++p;
        skipBlanks();
    }
    if (paren) {
        // Parentheses mean negative by themselves, so "(5)" is -5. A missing closing parenthesis
        // or a leading sign as well makes the text invalid.
        if (*p != L')' || sawSign) return DISP_E_TYPEMISMATCH;
        neg = true;
        ++p;
        skipBlanks();
    }
    // The whole text has to be used up. Characters the steps above didn't recognise, such as a
    // second decimal separator, are caught here.
    if (*p) return DISP_E_TYPEMISMATCH;
    x.neg = neg;
    // These limits lie beyond the range of a double even with a 38-digit mantissa. Past the upper
    // one the value is an overflow, past the lower one it counts as zero, and later steps get
    // exponents of a manageable size.
    if (x.mant != 0 && x.exp > 400) return DISP_E_OVERFLOW;
    if (x.exp < -400) x.mant = 0;
    DecNormalise(x);
    out = x;
    return S_OK;
}

// ---------------------------------------------------------------- calendar
long long VarDaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last, where it doesn't shift the months after it.
    y -= m <= 2;
    // The calendar repeats every 400 years, or 146097 days. The adjustment for negative years
    // makes the division round down, so yoe stays within 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = (unsigned)(y - era * 400);
    // The term (153 * n + 2) / 5 gives the days before month n counted from March: April is n = 1
    // and gives 31, May is n = 2 and gives 61.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01, so the result is 0 for
    // 1970-01-01 and negative before it.
    return era * 146097 + (long long)doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    // The inverse of VarDaysFromCivil: it moves to the count from 0000-03-01, finds the 400-year
    // block, then the year, month and day within it. A change to one function has to be matched in
    // the other.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = (unsigned)(z - era * 146097);
    // Takes out the leap days before dividing by 365; without these terms, days near the end of a
    // block would land in the wrong year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long yy = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = (int)(doy - (153 * mp + 2) / 5 + 1);
    m = (int)(mp < 10 ? mp + 3 : mp - 9);
    y = (int)(yy + (m <= 2));
}

// Equals -25569. Adding it turns a DATE's day number into the count from 1970 the calendar
// functions use, and subtracting it goes back.
const long long kEpoch = VarDaysFromCivil(1899, 12, 30);

bool VarIsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int VarDaysInMonth(int y, int m) {
    // The month is used as an index, so it must be within 1..12; callers test the month first in
    // the same condition.
    static const int dim[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && VarIsLeap(y)) ? 29 : dim[m - 1];
}

// The DATE of a day (counted from 1899-12-30) and seconds into it: the time
// is added to the day number with the day's sign.
DATE EncodeDate(long long day, long secs) {
    // The fraction points away from zero for negative days: day -1 at 06:00 is -1.25, not -0.75.
    // Plain addition would give a value that DecodeDate reads as another time.
    double t = secs / 86400.0;
    return day >= 0 ? (double)day + t : (double)day - t;
}

// Day number and seconds (rounded to the nearest second) of a DATE.
bool DecodeDate(DATE dt, long long& day, long& secs) {
    // The range test comes before the cast to an integer, which would be undefined for huge values
    // or NaN. The margin of a day lets through values whose time part reaches past the bound;
    // DateToUdate then decides by the year.
    if (!std::isfinite(dt) || dt < TAV_MIN_DATE - 1.0 || dt > TAV_MAX_DATE + 1.0) return false;
    double whole = std::trunc(dt);
    // The fraction is taken without its sign, matching EncodeDate: -1.25 gives day -1 and 0.25 of
    // a day, or 21600 seconds.
    double frac = std::fabs(dt - whole);
    day = (long long)whole;
    secs = (long)std::floor(frac * 86400.0 + 0.5);
    // Rounding can reach a full day, as for a time half a second or less before midnight. It then
    // becomes second 0 of the next day, so secs stays within 0..86399.
    if (secs >= 86400) {
        secs -= 86400;
        ++day;
    }
    return true;
}

bool DateToUdate(DATE dt, UDATE& u) {
    long long day;
    long secs;
    if (!DecodeDate(dt, day, secs)) return false;
    int y, m, d;
    CivilFromDays(day + kEpoch, y, m, d);
    // The final word on the supported range: it tests the year after rounding to seconds, so a
    // value that rounds up into year 10000 fails too.
    if (y < 100 || y > 9999) return false;
    std::memset(&u, 0, sizeof u);
    u.st.wYear = (WORD)y;
    u.st.wMonth = (WORD)m;
    u.st.wDay = (WORD)d;
    u.st.wHour = (WORD)(secs / 3600);
    u.st.wMinute = (WORD)(secs / 60 % 60);
    u.st.wSecond = (WORD)(secs % 60);
    // Sunday is 0. Day 0 gives 6, Saturday, and day 1 gives 14 % 7 = 0. The inner + 7 keeps the
    // remainder positive for days before 1899-12-30.
    u.st.wDayOfWeek = (WORD)(((day % 7) + 7 + 6) % 7); // 1899-12-30 was a Saturday
    // The day of the year counts from 1, so the first of January gives 1.
    u.wDayOfYear = (USHORT)(day + kEpoch - VarDaysFromCivil(y, 1, 1) + 1);
    return true;
}

// Whether a DATE names a second of the years 100..9999 (a day before
// 1899-12-30 extends below its day number: -657434.5 is 0100-01-01 12:00).
bool InDateRange(double d) {
    UDATE u;
    return DateToUdate(d, u);
}

int ExpandYear(int y, int digits) {
    // 29 becomes 2029 and 30 becomes 1930. The number of digits matters as well as the value:
    // "0029" is taken as the year 29, which ParseDate then rejects as below 100.
    if (digits <= 2 && y < 100) return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

int CurrentYear() {
    // ParseDate uses this for dates without a year, so the result of text such as "5/3" depends on
    // the clock and the local time zone.
    time_t now = TavNowTime();
    struct tm tmv;
    localtime_r(&now, &tmv);
    return tmv.tm_year + 1900;
}

// ---------------------------------------------------------------- date text
struct DateToken {
    enum Kind { Number, Month, DayName, Am, Pm, TimeSep, DateSep, Point } kind;
    int value = 0;
    // How many digits were typed, leading zeros included. ParseDate uses it to recognise years, to
    // decide whether a year needs its century, and to scale fractions of a second.
    int digits = 0;
};

bool MatchName(const wchar_t*& p, const std::wstring& name) {
    if (name.empty()) return false;
    size_t n = name.size();
    for (size_t i = 0; i < n; ++i)
        if (!p[i] || std::towlower(p[i]) != std::towlower(name[i])) return false;
    // Only whole words match: "Mar" must not match the start of "March", nor "A" that of "April".
    // That is why Tokenise can try the names in any order. On a mismatch p stays where it was,
    // ready for the next name.
    if (std::iswalpha(p[n])) return false;
    p += n;
    if (*p == L'.') ++p; // "Jan." as well as "Jan"
    return true;
}

// Accepted next to the locale's own names in every locale, in full or as their first three
// letters.
const wchar_t* const kEnglishMonths[12] = {L"January", L"February", L"March", L"April", L"May", L"June",
                                           L"July", L"August", L"September", L"October", L"November", L"December"};
const wchar_t* const kEnglishDays[7] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};

// Splits the text into numbers, names and marks without judging their order, which is left to
// ParseDate. Blanks and commas leave no token, and a character or word that isn't recognised fails
// the whole text.
bool Tokenise(LPCOLESTR text, const Conventions& c, std::vector<DateToken>& out) {
    const wchar_t* p = text;
    while (*p) {
        if (IsBlank(*p) || *p == L',') {
            ++p;
            continue;
        }
        if (*p >= L'0' && *p <= L'9') {
            DateToken t{DateToken::Number};
            while (*p >= L'0' && *p <= L'9') {
                // The value stops growing at nine digits so that it fits an int.
                if (t.value < 100000000) t.value = t.value * 10 + (*p - L'0');
                ++t.digits;
                ++p;
            }
            out.push_back(t);
            continue;
        }
        // The colon separates times in every locale, next to the locale's own separator. The time
        // separator is tested before the date separators, so a mark that serves for both is read
        // as part of a time.
        if (StartsAt(p, c.timeSep) || *p == L':') {
            p += (*p == L':') ? 1 : c.timeSep.size();
            out.push_back({DateToken::TimeSep});
            continue;
        }
        // A dot is a decimal point only after a number that itself follows a time separator, as in
        // "10:20:30.5". In "5.3.2024" no time separator comes before it, so it falls through to
        // the date separators.
        if (*p == L'.' && !out.empty() && out.back().kind == DateToken::Number && out.size() >= 2 &&
            out[out.size() - 2].kind == DateToken::TimeSep) {
            ++p;
            out.push_back({DateToken::Point});
            continue;
        }
        if (StartsAt(p, c.dateSep) || *p == L'/' || *p == L'-' || *p == L'.') {
            // The locale's own separator is measured first because it may be longer than one
            // character; the three common marks are one character each.
            p += (StartsAt(p, c.dateSep) ? c.dateSep.size() : 1);
            out.push_back({DateToken::DateSep});
            continue;
        }
        if (std::iswalpha(*p)) {
            bool found = false;
            // The locale's markers, "AM" and the single letter "A" all count, in either case.
            // Since whole words are matched, these tests can't swallow the start of a month or day
            // name.
            if (MatchName(p, c.am) || MatchName(p, L"AM") || MatchName(p, L"A")) {
                out.push_back({DateToken::Am});
                continue;
            }
            if (MatchName(p, c.pm) || MatchName(p, L"PM") || MatchName(p, L"P")) {
                out.push_back({DateToken::Pm});
                continue;
            }
            for (int i = 0; i < 12 && !found; ++i) {
                if (MatchName(p, c.months[i]) || MatchName(p, kEnglishMonths[i]) || MatchName(p, c.abbrMonths[i]) ||
                    MatchName(p, std::wstring(kEnglishMonths[i]).substr(0, 3))) {
                    DateToken t{DateToken::Month};
                    t.value = i + 1;
                    out.push_back(t);
                    found = true;
                }
            }
            for (int i = 0; i < 7 && !found; ++i) {
                // LOCALE_SDAYNAME1 is Monday.
                if (MatchName(p, c.days[i]) || MatchName(p, c.abbrDays[i]) || MatchName(p, kEnglishDays[i]) ||
                    MatchName(p, std::wstring(kEnglishDays[i]).substr(0, 3))) {
                    out.push_back({DateToken::DayName});
                    found = true;
                }
            }
            if (!found) return false;
            continue;
        }
        return false;
    }
    return true;
}

HRESULT ParseDate(LPCOLESTR text, const Conventions& c, ULONG flags, DATE& out) {
    if (!text) return DISP_E_TYPEMISMATCH;
    std::vector<DateToken> toks;
    // First the tokens are sorted into a time, a month name and remaining numbers; then the count
    // of those numbers and the locale's order decide which is day, month and year.
    if (!Tokenise(text, c, toks)) return DISP_E_TYPEMISMATCH;

    std::vector<DateToken> dateNums;
    int month = 0, timeParts[3] = {0, 0, 0}, timeCount = 0, ampm = 0;
    bool haveTime = false, roundUp = false;
    for (size_t i = 0; i < toks.size(); ++i) {
        const DateToken& t = toks[i];
        switch (t.kind) {
        case DateToken::Number:
            if (i + 1 < toks.size() && toks[i + 1].kind == DateToken::TimeSep) {
                // A text may hold one time of day; a second one is an error and doesn't replace
                // the first.
                if (haveTime) return DISP_E_TYPEMISMATCH;
                haveTime = true;
                timeParts[timeCount++] = t.value;
                size_t j = i + 1;
                // Takes in minutes and seconds as pairs of separator and number. "10:20:30" fills
                // all three parts, and a fourth number is refused before it could be written past
                // the array.
                while (j + 1 < toks.size() && toks[j].kind == DateToken::TimeSep && toks[j + 1].kind == DateToken::Number) {
                    if (timeCount == 3) return DISP_E_TYPEMISMATCH;
                    timeParts[timeCount++] = toks[j + 1].value;
                    j += 2;
                }
                // A separator with no number behind it, as in "10:" or "10:20:", makes the text
                // invalid.
                if (j < toks.size() && toks[j].kind == DateToken::TimeSep) return DISP_E_TYPEMISMATCH;
                if (timeCount == 3 && j + 1 < toks.size() && toks[j].kind == DateToken::Point &&
                    toks[j + 1].kind == DateToken::Number) {
                    // Fractions of a second round to the nearest second.
                    roundUp = toks[j + 1].digits > 0 &&
                              (double)toks[j + 1].value / std::pow(10.0, toks[j + 1].digits) >= 0.5;
                    j += 2;
                }
                // The loop's own increment then moves on to the first token after the time.
                i = j - 1;
            } else if (i + 1 < toks.size() && (toks[i + 1].kind == DateToken::Am || toks[i + 1].kind == DateToken::Pm) &&
                       !haveTime) {
                // A number directly before AM or PM is an hour by itself: "5 PM" needs no minutes.
                haveTime = true;
                timeParts[timeCount++] = t.value;
            } else {
                dateNums.push_back(t);
            }
            break;
        case DateToken::Month:
            if (month) return DISP_E_TYPEMISMATCH;
            month = t.value;
            break;
        case DateToken::Am:
        case DateToken::Pm:
            // The marker has to come after the time, so "PM 5:00" is refused, as is a second
            // marker.
            if (ampm || !haveTime) return DISP_E_TYPEMISMATCH;
            ampm = t.kind == DateToken::Am ? 1 : 2;
            break;
        case DateToken::TimeSep:
        case DateToken::Point:
            return DISP_E_TYPEMISMATCH;
        // Day names aren't checked against the date, and separators between date parts carry no
        // meaning: "3 5 2024" reads like "3/5/2024".
        case DateToken::DayName:
        case DateToken::DateSep:
            break;
        }
    }

    bool haveDate = month != 0 || !dateNums.empty();
    // Text that is empty or holds nothing but day names and date separators is not a date.
    if (!haveDate && !haveTime) return DISP_E_TYPEMISMATCH;

    int y = 1899, m = 12, d = 30;
    if (haveDate) {
        // Three or more digits, or a value no day can have, mark a number as a year: "2024" and
        // "45" do, "12" doesn't.
        auto yearLike = [](const DateToken& t) { return t.digits >= 3 || t.value > 31; };
        int yDigits = 4;
        size_t n = dateNums.size();
        if (month) {
            m = month;
            if (n == 0 || n > 2) return DISP_E_TYPEMISMATCH;
            // With a month name, one number is either a year or a day: "March 2024" is the first
            // of that month, and "5 March" falls in the current year.
            if (n == 1) {
                if (yearLike(dateNums[0])) {
                    y = dateNums[0].value;
                    yDigits = dateNums[0].digits;
                    d = 1;
                } else {
                    d = dateNums[0].value;
                    y = CurrentYear();
                }
            } else if (yearLike(dateNums[0])) {
                y = dateNums[0].value;
                yDigits = dateNums[0].digits;
                d = dateNums[1].value;
            } else {
                // Without a clear year in front, the day comes first and the year second, so
                // "March 5, 24" and "5 March 24" are the same date.
                d = dateNums[0].value;
                y = dateNums[1].value;
                yDigits = dateNums[1].digits;
            }
        } else if (n == 2) {
            const DateToken& a = dateNums[0];
            const DateToken& b = dateNums[1];
            if (yearLike(b)) {
                // "3/2024" and "2024/3" both mean the first of March 2024.
                m = a.value, y = b.value, yDigits = b.digits, d = 1;
            } else if (yearLike(a)) {
                y = a.value, yDigits = a.digits, m = b.value, d = 1;
            } else {
                y = CurrentYear();
                if (c.dateOrder == 1)
                    d = a.value, m = b.value;
                else
                    m = a.value, d = b.value;
                // When the locale's order gives an impossible month but the other order works, the
                // two are exchanged: "25/12" in a month-first locale is the 25th of December.
                if (m > 12 && d <= 12) std::swap(m, d);
            }
        } else if (n == 3) {
            const DateToken& a = dateNums[0];
            const DateToken& b = dateNums[1];
            const DateToken& e = dateNums[2];
            // A first number that looks like a year sets the order year, month, day whatever the
            // locale says, so "2024-03-05" means the same everywhere.
            if (yearLike(a) || c.dateOrder == 2) {
                y = a.value, yDigits = a.digits, m = b.value, d = e.value;
            } else if (c.dateOrder == 1) {
                d = a.value, m = b.value, y = e.value, yDigits = e.digits;
            } else {
                m = a.value, d = b.value, y = e.value, yDigits = e.digits;
            }
            if (m > 12 && d <= 12) std::swap(m, d);
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        y = ExpandYear(y, yDigits);
        // The month is tested before VarDaysInMonth uses it as an index. The day is checked
        // against the real length of the month, so the 29th of February passes in leap years
        // alone.
        if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > VarDaysInMonth(y, m)) return DISP_E_TYPEMISMATCH;
    }

    int h = timeParts[0], mi = timeParts[1], s = timeParts[2];
    if (ampm) {
        if (h > 12) return DISP_E_TYPEMISMATCH;
        // Twelve counts as zero in both halves: 12 AM is hour 0, 12 PM is 12 and 5 PM is 17.
        h = (ampm == 2) ? h % 12 + 12 : h % 12;
    }
    if (h > 23 || mi > 59 || s > 59) return DISP_E_TYPEMISMATCH;

    long long day = haveDate ? VarDaysFromCivil(y, (unsigned)m, (unsigned)d) - kEpoch : 0;
    // The rounded-up fraction may carry through minutes and hours: 23:59:59.7 gives 86400 seconds,
    // which the next step turns into midnight of the following day.
    long secs = h * 3600L + mi * 60L + s + (roundUp ? 1 : 0);
    if (secs >= 86400) {
        secs -= 86400;
        ++day;
    }
    // The flags apply after the carry. A time alone drops the day, including one gained by
    // rounding, and a date alone drops the time.
    if (flags & VAR_TIMEVALUEONLY) day = 0;
    if (flags & VAR_DATEVALUEONLY) secs = 0;
    DATE dt = EncodeDate(day, secs);
    if (!InDateRange(dt)) return DISP_E_OVERFLOW;
    out = dt;
    return S_OK;
}

HRESULT FormatDate(DATE dt, LCID lcid, ULONG flags, std::wstring& out) {
    UDATE u;
    if (!DateToUdate(dt, u)) return E_INVALIDARG;
    long long day = 0;
    long secs = 0;
    // Repeats the decoding for the rounded seconds: a time that rounds to midnight counts as
    // midnight when the parts to show are chosen.
    DecodeDate(dt, day, secs);
    bool wantDate = !(flags & VAR_TIMEVALUEONLY);
    bool wantTime = !(flags & VAR_DATEVALUEONLY);
    if (!(flags & (VAR_TIMEVALUEONLY | VAR_DATEVALUEONLY))) {
        // Day zero shows the time alone (midnight too); midnight the date alone.
        if (day == 0)
            wantDate = false;
        else if (secs == 0)
            wantTime = false;
    }
    // Of the caller's flags, only the one that ignores the user's own settings is passed on to the
    // formatting functions.
    DWORD over = flags & LOCALE_NOUSEROVERRIDE;
    wchar_t buf[256];
    out.clear();
    if (wantDate) {
        if (GetDateFormatW(lcid, DATE_SHORTDATE | over, &u.st, nullptr, buf, (int)_countof(buf)) <= 0) return E_INVALIDARG;
        out = buf;
    }
    if (wantTime) {
        if (GetTimeFormatW(lcid, over, &u.st, nullptr, buf, (int)_countof(buf)) <= 0) return E_INVALIDARG;
        if (!out.empty()) out += L' ';
        out += buf;
    }
    return S_OK;
}

// ---------------------------------------------------------------- the converter
struct Num {
    // Chooses the member that holds the value: d if true, x if not. Integers, currency and
    // decimals stay in x so that no digits are lost; floating-point numbers and dates use d.
    bool isDouble = false;
    // Set for booleans, whose TRUE is -1 in x. NumToUnsigned needs it, because -1 would otherwise
    // be out of range for an unsigned type.
    bool fromBool = false;
    double d = 0;
    Dec x;
};

BSTR MakeBstr(const std::wstring& s) { return SysAllocStringLen(s.data(), (UINT)s.size()); }

// The conventions are read for text alone, so for other types they may be default values. An empty
// value counts as zero and a date as its day number.
HRESULT ToNum(const VARIANT& s, const Conventions* c, Num& n) {
    switch (s.vt) {
    case VT_EMPTY: n.x = Dec(); return S_OK;
    case VT_I1: n.x = DecFromSigned(s.cVal); return S_OK;
    case VT_I2: n.x = DecFromSigned(s.iVal); return S_OK;
    case VT_I4: n.x = DecFromSigned(s.lVal); return S_OK;
    case VT_INT: n.x = DecFromSigned(s.intVal); return S_OK;
    case VT_I8: n.x = DecFromSigned(s.llVal); return S_OK;
    case VT_UI1: n.x = DecFromUnsigned(s.bVal); return S_OK;
    case VT_UI2: n.x = DecFromUnsigned(s.uiVal); return S_OK;
    case VT_UI4: n.x = DecFromUnsigned(s.ulVal); return S_OK;
    case VT_UINT: n.x = DecFromUnsigned(s.uintVal); return S_OK;
    case VT_UI8: n.x = DecFromUnsigned(s.ullVal); return S_OK;
    case VT_BOOL:
        n.x = DecFromSigned(s.boolVal ? -1 : 0);
        n.fromBool = true;
        return S_OK;
    case VT_R4: n.isDouble = true; n.d = s.fltVal; return S_OK;
    case VT_R8: n.isDouble = true; n.d = s.dblVal; return S_OK;
    case VT_DATE: n.isDouble = true; n.d = s.date; return S_OK;
    case VT_CY: n.x = DecFromCy(s.cyVal); return S_OK;
    case VT_DECIMAL: return DecFromDECIMAL(s.decVal, n.x) ? S_OK : E_INVALIDARG;
    // A null string is read as empty text, which holds no digits and so gives a type mismatch.
    case VT_BSTR: return ParseNumber(s.bstrVal ? s.bstrVal : L"", *c, n.x);
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT NumToSigned(const Num& n, long long lo, long long hi, long long& out) {
    if (n.isDouble) {
        if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
        // In the default rounding mode halves go to the even neighbour, as in RoundDiv: 2.5 gives
        // 2 and 3.5 gives 4.
        double r = std::nearbyint(n.d);
        // The upper test uses hi + 1 with >= because the largest 64-bit value isn't a double: it
        // converts to 2^63, which must itself be refused. For hi = 127 the test refuses 128 and
        // above.
        if (r < (double)lo || r >= (double)hi + 1.0) return DISP_E_OVERFLOW;
        out = (long long)r;
        return S_OK;
    }
    return DecToSigned(n.x, lo, hi, out) ? S_OK : DISP_E_OVERFLOW;
}

HRESULT NumToUnsigned(const Num& n, unsigned long long hi, unsigned long long& out) {
    if (n.fromBool) {
        // Booleans keep their bits: VARIANT_TRUE becomes all ones.
        out = n.x.mant != 0 ? hi : 0;
        return S_OK;
    }
    if (n.isDouble) {
        if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
        double r = std::nearbyint(n.d);
        // The same bound as in NumToSigned: the largest 64-bit value converts to 2^64, which is
        // refused. A small negative such as -0.4 has rounded to zero and passes.
        if (r < 0 || r >= (double)hi + 1.0) return DISP_E_OVERFLOW;
        out = (unsigned long long)r;
        return S_OK;
    }
    return DecToUnsigned(n.x, hi, out) ? S_OK : DISP_E_OVERFLOW;
}

double NumToDouble(const Num& n) { return n.isDouble ? n.d : DecToDouble(n.x); }

HRESULT NumToCy(const Num& n, CY& out) {
    long long v;
    if (n.isDouble) {
        if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
        // Scaled first and then rounded, so the result is the nearest ten-thousandth.
        double r = std::nearbyint(n.d * 10000.0);
        if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return DISP_E_OVERFLOW;
        v = (long long)r;
    } else {
        Dec x = n.x;
        // Raising the exponent multiplies by 10000 without touching the digits: 12.5 as 125 with
        // exp -1 becomes 125 with exp 3, or 125000.
        x.exp += 4;
        if (!DecToSigned(x, INT64_MIN, INT64_MAX, v)) return DISP_E_OVERFLOW;
    }
    out.int64 = v;
    return S_OK;
}

HRESULT NumToDecimal(const Num& n, DECIMAL& out) {
    Dec x = n.x;
    // Fifteen digits give 0.1 as exactly 0.1, not the long binary expansion the double really
    // holds.
    if (n.isDouble && !DoubleToDec(n.d, 15, x)) return DISP_E_OVERFLOW;
    return DecToDECIMAL(x, out) ? S_OK : DISP_E_OVERFLOW;
}

HRESULT ToText(const VARIANT& s, LCID lcid, const Conventions& c, ULONG flags, std::wstring& out) {
    switch (s.vt) {
    case VT_EMPTY: out.clear(); return S_OK;
    case VT_BOOL:
        if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
            out = s.boolVal ? L"True" : L"False";
        else
            out = s.boolVal ? L"-1" : L"0";
        return S_OK;
    case VT_R4: out = DoubleToText(s.fltVal, 7, c.dec); return S_OK;
    case VT_R8: out = DoubleToText(s.dblVal, 15, c.dec); return S_OK;
    case VT_DATE: {
        // Text made through a general conversion picks its parts by value, so the two flags for a
        // part alone are removed. VarBstrFromDate calls FormatDate directly and keeps them.
        HRESULT hr = FormatDate(s.date, lcid, flags & ~(ULONG)(VAR_TIMEVALUEONLY | VAR_DATEVALUEONLY), out);
        return hr == E_INVALIDARG ? DISP_E_OVERFLOW : hr;
    }
    case VT_CY: out = DecToText(DecFromCy(s.cyVal), c.dec); return S_OK;
    case VT_DECIMAL: {
        Dec x;
        if (!DecFromDECIMAL(s.decVal, x)) return E_INVALIDARG;
        out = DecToText(x, c.dec);
        return S_OK;
    }
    // The integer types end up here. The floating-point kinds are handled above, so the value is
    // in n.x and not in n.d.
    default: {
        Num n;
        HRESULT hr = ToNum(s, &c, n);
        if (FAILED(hr)) return hr;
        out = DecToText(n.x, c.dec);
        return S_OK;
    }
    }
}

HRESULT BoolFromText(LPCOLESTR text, const Conventions& c, VARIANT_BOOL& out) {
    std::wstring t = text ? text : L"";
    size_t b = 0, e = t.size();
    while (b < e && IsBlank(t[b])) ++b;
    while (e > b && IsBlank(t[e - 1])) --e;
    // Blanks are trimmed for the word comparisons only; ParseNumber gets the original text and
    // skips blanks itself.
    t = t.substr(b, e - b);
    if (EqualNoCase(t, L"True") || EqualNoCase(t, L"#TRUE#")) {
        out = VARIANT_TRUE;
        return S_OK;
    }
    if (EqualNoCase(t, L"False") || EqualNoCase(t, L"#FALSE#")) {
        out = VARIANT_FALSE;
        return S_OK;
    }
    Dec x;
    HRESULT hr = ParseNumber(text, c, x);
    // Text that is neither a word nor a number is a type mismatch, and so is a number too large to
    // read.
    if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    out = x.mant != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Separates an unknown target type from a known one the value can't become: Convert answers the
// first with DISP_E_BADVARTYPE and the second with DISP_E_TYPEMISMATCH.
bool IsConvertibleTarget(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN: case VT_DECIMAL:
    case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return true;
    default:
        return false;
    }
}

HRESULT Convert(const VARIANT& s, VARTYPE vt, LCID lcid, USHORT wFlags, VARIANT& out) {
    // The caller must have initialised out, since VariantCopy clears it first. This stands before
    // the array tests, so an array can be copied to its own type though it can't be converted to
    // another.
    if (s.vt == vt) return VariantCopy(&out, &s);
    if (vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
    if (!IsConvertibleTarget(vt)) return DISP_E_BADVARTYPE;
    if (s.vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
    // Any value that isn't an array can become empty, NULL and errors included, which is why this
    // comes before the tests that refuse those two.
    if (vt == VT_EMPTY) {
        out.vt = VT_EMPTY;
        return S_OK;
    }
    if (vt == VT_NULL) {
        if (s.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
        out.vt = VT_NULL;
        return S_OK;
    }
    if (s.vt == VT_NULL) return DISP_E_TYPEMISMATCH;
    if (s.vt == VT_ERROR || vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
    if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
        if (s.vt != VT_UNKNOWN && s.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
        if (!s.punkVal) {
            out.vt = vt;
            out.punkVal = nullptr;
            return S_OK;
        }
        void* p = nullptr;
        // QueryInterface adds a reference to the pointer it returns; out owns it, and whoever
        // clears out releases it.
        HRESULT hr = s.punkVal->QueryInterface(vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &p);
        if (FAILED(hr)) return hr;
        out.vt = vt;
        out.punkVal = static_cast<IUnknown*>(p);
        return S_OK;
    }
    if (s.vt == VT_UNKNOWN || s.vt == VT_DISPATCH) return DISP_E_TYPEMISMATCH;

    Conventions c;
    // Locale data is fetched only when text is on one side, and the month and day names only for
    // text that becomes a date. Between other types c stays empty and isn't read.
    if (s.vt == VT_BSTR || vt == VT_BSTR) c = GetConventions(lcid, s.vt == VT_BSTR && vt == VT_DATE);
    ULONG flags = wFlags;
    if (wFlags & VARIANT_NOUSEROVERRIDE) flags |= LOCALE_NOUSEROVERRIDE;

    if (vt == VT_BSTR) {
        std::wstring text;
        HRESULT hr = ToText(s, lcid, c, flags, text);
        if (FAILED(hr)) return hr;
        out.bstrVal = MakeBstr(text);
        if (!out.bstrVal) return E_OUTOFMEMORY;
        // The type is set once the string exists. Until then out stays empty, so a failure leaves
        // nothing to free and no type without a valid value.
        out.vt = VT_BSTR;
        return S_OK;
    }
    if (vt == VT_DATE && s.vt == VT_BSTR) {
        DATE d;
        HRESULT hr = ParseDate(s.bstrVal ? s.bstrVal : L"", c, 0, d);
        if (FAILED(hr)) return hr;
        out.vt = VT_DATE;
        out.date = d;
        return S_OK;
    }
    if (vt == VT_BOOL && s.vt == VT_BSTR) {
        VARIANT_BOOL b;
        HRESULT hr = BoolFromText(s.bstrVal, c, b);
        if (FAILED(hr)) return hr;
        out.vt = VT_BOOL;
        out.boolVal = b;
        return S_OK;
    }

    Num n;
    HRESULT hr = ToNum(s, &c, n);
    if (FAILED(hr)) return hr;
    long long sv = 0;
    unsigned long long uv = 0;
    // Some branches write their member even when the conversion failed. That has no effect,
    // because vt is set after the switch and only on success.
    switch (vt) {
    case VT_I1:
        hr = NumToSigned(n, -128, 127, sv);
        out.cVal = (CHAR)sv;
        break;
    case VT_I2:
        hr = NumToSigned(n, -32768, 32767, sv);
        out.iVal = (SHORT)sv;
        break;
    case VT_I4:
    case VT_INT:
        hr = NumToSigned(n, INT32_MIN, INT32_MAX, sv);
        out.lVal = (LONG)sv;
        break;
    case VT_I8:
        hr = NumToSigned(n, INT64_MIN, INT64_MAX, sv);
        out.llVal = sv;
        break;
    case VT_UI1:
        hr = NumToUnsigned(n, 0xFF, uv);
        out.bVal = (BYTE)uv;
        break;
    case VT_UI2:
        hr = NumToUnsigned(n, 0xFFFF, uv);
        out.uiVal = (USHORT)uv;
        break;
    case VT_UI4:
    case VT_UINT:
        hr = NumToUnsigned(n, 0xFFFFFFFFu, uv);
        out.ulVal = (ULONG)uv;
        break;
    case VT_UI8:
        hr = NumToUnsigned(n, UINT64_MAX, uv);
        out.ullVal = uv;
        break;
    case VT_R4: {
        double d = NumToDouble(n);
        // The limit is the largest float. An infinity that was already in the source passes
        // through, but one that comes from a decimal value too large for a double is an overflow.
        if ((std::isfinite(d) && std::fabs(d) > 3.402823466e38) || (!std::isfinite(d) && !n.isDouble)) {
            hr = DISP_E_OVERFLOW;
            break;
        }
        out.fltVal = (float)d;
        break;
    }
    case VT_R8: {
        double d = NumToDouble(n);
        if (!std::isfinite(d) && !n.isDouble) {
            hr = DISP_E_OVERFLOW;
            break;
        }
        out.dblVal = d;
        break;
    }
    case VT_DATE: {
        double d = NumToDouble(n);
        // A number becomes a date unchanged, as days from 1899-12-30, provided it falls in the
        // supported years: 1.5 is noon on 1899-12-31.
        if (!InDateRange(d)) {
            hr = DISP_E_OVERFLOW;
            break;
        }
        out.date = d;
        break;
    }
    case VT_CY:
        hr = NumToCy(n, out.cyVal);
        break;
    case VT_DECIMAL: {
        DECIMAL dec;
        hr = NumToDecimal(n, dec);
        if (SUCCEEDED(hr)) out.decVal = dec; // overwrites the type word: set it after
        break;
    }
    case VT_BOOL:
        out.boolVal = (n.isDouble ? n.d != 0 : n.x.mant != 0) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    if (FAILED(hr)) return hr;
    out.vt = vt;
    return S_OK;
}

HRESULT ConvertValue(const VARIANT& s, VARTYPE vt, LCID lcid, ULONG flags, VARIANT& out) {
    VariantInit(&out);
    return Convert(s, vt, lcid, (USHORT)flags, out);
}

// Runs one conversion and hands the member back.
template <typename Fill>
HRESULT Via(const VARIANT& s, VARTYPE vt, LCID lcid, ULONG flags, Fill fill) {
    // Not cleared afterwards, because the numeric and boolean types requested through this helper
    // own no memory. A string or object type would need a VariantClear after fill.
    VARIANT out;
    HRESULT hr = ConvertValue(s, vt, lcid, flags, out);
    if (FAILED(hr)) return hr;
    fill(out);
    return S_OK;
}

// Borrows the caller's pointer without a copy. It has no length prefix as a real BSTR has, so the
// result must not be cleared or measured with SysStringLen. Convert reads it up to the terminator
// and takes null as empty text.
VARIANT StrVariant(LPCOLESTR s) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = const_cast<BSTR>(s);
    return v;
}

HRESULT BstrFrom(const VARIANT& s, LCID lcid, ULONG flags, BSTR* out) {
    if (!out) return E_INVALIDARG;
    // Date names and separators aren't needed here, since dates go through FormatDate and the
    // system's own formatting.
    Conventions c = GetConventions(lcid, false);
    std::wstring text;
    HRESULT hr = ToText(s, lcid, c, flags, text);
    if (FAILED(hr)) return hr;
    *out = MakeBstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// ---------------------------------------------------------------- VariantChangeType
HRESULT VariantChangeTypeEx(VARIANTARG* dst, const VARIANTARG* src, LCID lcid, USHORT wFlags, VARTYPE vt) {
    if (!dst || !src) return E_INVALIDARG;
    if (vt & (VT_BYREF | VT_VECTOR | VT_RESERVED)) return DISP_E_BADVARTYPE;
    VARIANT s;
    VariantInit(&s);
    // Follows a by-reference source and takes a private copy, so dst and src may be the same
    // variant.
    HRESULT hr = VariantCopyInd(&s, src);
    if (FAILED(hr)) return hr;
    if (s.vt == VT_DISPATCH && vt != VT_DISPATCH && vt != VT_UNKNOWN && vt != VT_EMPTY) {
        // Objects give their default value unless told not to.
        if ((wFlags & VARIANT_NOVALUEPROP) || !s.pdispVal) {
            VariantClear(&s);
            return DISP_E_TYPEMISMATCH;
        }
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        VARIANT value;
        VariantInit(&value);
        // Asks the object for its default property without arguments. The value it returns is
        // converted in place of the object, and any failure to get it counts as a type mismatch.
        hr = s.pdispVal->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
        VariantClear(&s);
        if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
        // Takes over the contents without a copy, so value must not be cleared; the clearing of s
        // after the conversion frees them.
        s = value;
    }
    VARIANT out;
    VariantInit(&out);
    hr = Convert(s, vt, lcid, wFlags, out);
    VariantClear(&s);
    if (FAILED(hr)) return hr;
    // The target is cleared after the conversion has succeeded, so a failed conversion leaves it
    // untouched. If clearing fails, the new value is freed because no one else would own it.
    hr = VariantClear(dst);
    if (FAILED(hr)) {
        VariantClear(&out);
        return hr;
    }
    *dst = out;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dst, const VARIANTARG* src, USHORT wFlags, VARTYPE vt) {
    return VariantChangeTypeEx(dst, src, LOCALE_USER_DEFAULT, wFlags, vt);
}

// ---------------------------------------------------------------- dates
INT SystemTimeToVariantTime(LPSYSTEMTIME st, DOUBLE* out) {
    if (!st || !out) return FALSE;
    // The month is tested before VarDaysInMonth indexes by it. Milliseconds are neither checked
    // nor used, since the result has whole seconds.
    if (st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > VarDaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59)
        return FALSE;
    long long day = VarDaysFromCivil(st->wYear, st->wMonth, st->wDay) - kEpoch;
    *out = EncodeDate(day, st->wHour * 3600L + st->wMinute * 60L + st->wSecond);
    return TRUE;
}

INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME st) {
    if (!st) return FALSE;
    // Decoding goes into a local value, so the caller's structure is unchanged when the date is
    // out of range.
    UDATE u;
    if (!DateToUdate(vtime, u)) return FALSE;
    *st = u.st;
    return TRUE;
}

HRESULT VarUdateFromDate(DATE dateIn, ULONG, UDATE* out) {
    if (!out) return E_INVALIDARG;
    UDATE u;
    if (!DateToUdate(dateIn, u)) return E_INVALIDARG;
    *out = u;
    return S_OK;
}

HRESULT VarDateFromUdateEx(UDATE* in, LCID, ULONG flags, DATE* out) {
    if (!in || !out) return E_INVALIDARG;
    const SYSTEMTIME& st = in->st;
    // With this flag every field must be in range. Without it, unusual values are carried over
    // below.
    if (flags & VAR_VALIDDATE) {
        if (st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > VarDaysInMonth(st.wYear, st.wMonth) ||
            st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
            return E_INVALIDARG;
    }
    // Fields out of their range carry into the next larger one.
    long long y = ExpandYear(st.wYear, st.wYear < 100 ? 2 : 4);
    // Months are counted from 0 for the carry: month 14 of 2023 gives m = 13 and so February 2024,
    // and month 0 gives m = -1 and so December of the year before.
    long long m = (long long)st.wMonth - 1;
    y += m >= 0 ? m / 12 : (m - 11) / 12;
    m = ((m % 12) + 12) % 12;
    // Counts from the first of the month, so days may run past its end or start at 0: the 31st of
    // April is the 1st of May, and day 0 is the last day of the month before.
    long long day = VarDaysFromCivil(y, (unsigned)(m + 1), 1) + (long long)st.wDay - 1 - kEpoch;
    long long secs = st.wHour * 3600LL + st.wMinute * 60LL + st.wSecond;
    day += secs / 86400;
    secs %= 86400;
    // Applied after the carry, so hours past 24 still move the day in a date-only result.
    if (flags & VAR_TIMEVALUEONLY) day = 0;
    if (flags & VAR_DATEVALUEONLY) secs = 0;
    DATE dt = EncodeDate(day, (long)secs);
    if (!InDateRange(dt)) return E_INVALIDARG;
    *out = dt;
    return S_OK;
}

HRESULT VarDateFromUdate(UDATE* in, ULONG flags, DATE* out) { return VarDateFromUdateEx(in, LOCALE_USER_DEFAULT, flags, out); }

// ---------------------------------------------------------------- to text
HRESULT VarBstrFromI2(SHORT v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_I2;
    s.iVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromI4(LONG v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_I4;
    s.lVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromI8(LONGLONG v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_I8;
    s.llVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromUI1(BYTE v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_UI1;
    s.bVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromUI4(ULONG v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_UI4;
    s.ulVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromUI8(ULONGLONG v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_UI8;
    s.ullVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromR4(FLOAT v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_R4;
    s.fltVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromR8(DOUBLE v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_R8;
    s.dblVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromCy(CY v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_CY;
    s.cyVal = v;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromBool(VARIANT_BOOL v, LCID lcid, ULONG f, BSTR* out) {
    VARIANT s;
    s.vt = VT_BOOL;
    s.boolVal = v;
    // VAR_LOCALBOOL (and the alpha flag) give the names instead of -1 and 0.
    return BstrFrom(s, lcid, (f & (VAR_LOCALBOOL | VARIANT_ALPHABOOL)) ? VARIANT_ALPHABOOL : 0, out);
}
HRESULT VarBstrFromDec(const DECIMAL* v, LCID lcid, ULONG f, BSTR* out) {
    if (!v) return E_INVALIDARG;
    VARIANT s;
    // Copying the decimal also overwrites the word that holds the type, so vt has to be set after
    // it.
    s.decVal = *v;
    s.vt = VT_DECIMAL;
    return BstrFrom(s, lcid, f, out);
}
HRESULT VarBstrFromDate(DATE v, LCID lcid, ULONG f, BSTR* out) {
    if (!out) return E_INVALIDARG;
    std::wstring text;
    // Calls FormatDate directly and not through ToText, which would drop the flags for the date or
    // the time alone and report a bad date as an overflow.
    HRESULT hr = FormatDate(v, lcid, f, text);
    if (FAILED(hr)) return hr;
    *out = MakeBstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// ---------------------------------------------------------------- from text
HRESULT VarI2FromStr(LPCOLESTR s, LCID lcid, ULONG f, SHORT* out) {
    if (!out) return E_INVALIDARG;
    // As in the functions below that use Via, the result is written only after a successful
    // conversion, so *out keeps its old value on failure.
    return Via(StrVariant(s), VT_I2, lcid, f, [&](const VARIANT& v) { *out = v.iVal; });
}
HRESULT VarI4FromStr(LPCOLESTR s, LCID lcid, ULONG f, LONG* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_I4, lcid, f, [&](const VARIANT& v) { *out = v.lVal; });
}
HRESULT VarI8FromStr(LPCOLESTR s, LCID lcid, ULONG f, LONGLONG* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_I8, lcid, f, [&](const VARIANT& v) { *out = v.llVal; });
}
HRESULT VarUI1FromStr(LPCOLESTR s, LCID lcid, ULONG f, BYTE* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_UI1, lcid, f, [&](const VARIANT& v) { *out = v.bVal; });
}
HRESULT VarUI4FromStr(LPCOLESTR s, LCID lcid, ULONG f, ULONG* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_UI4, lcid, f, [&](const VARIANT& v) { *out = v.ulVal; });
}
HRESULT VarR4FromStr(LPCOLESTR s, LCID lcid, ULONG f, FLOAT* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_R4, lcid, f, [&](const VARIANT& v) { *out = v.fltVal; });
}
HRESULT VarR8FromStr(LPCOLESTR s, LCID lcid, ULONG f, DOUBLE* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_R8, lcid, f, [&](const VARIANT& v) { *out = v.dblVal; });
}
HRESULT VarCyFromStr(LPCOLESTR s, LCID lcid, ULONG f, CY* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_CY, lcid, f, [&](const VARIANT& v) { *out = v.cyVal; });
}
HRESULT VarBoolFromStr(LPCOLESTR s, LCID lcid, ULONG f, VARIANT_BOOL* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_BOOL, lcid, f, [&](const VARIANT& v) { *out = v.boolVal; });
}
HRESULT VarDecFromStr(LPCOLESTR s, LCID lcid, ULONG f, DECIMAL* out) {
    if (!out) return E_INVALIDARG;
    return Via(StrVariant(s), VT_DECIMAL, lcid, f, [&](const VARIANT& v) {
        *out = v.decVal;
        // The word still holds the variant type of the result, as it shares its place with vt; the
        // caller gets a plain DECIMAL with the word cleared.
        out->wReserved = 0;
    });
}
HRESULT VarDateFromStr(LPCOLESTR s, LCID lcid, ULONG f, DATE* out) {
    if (!out) return E_INVALIDARG;
    Conventions c = GetConventions(lcid, true);
    // Goes to ParseDate directly so that the flags for the date or the time alone take effect;
    // Convert passes none.
    return ParseDate(s, c, f, *out);
}

// ---------------------------------------------------------------- numbers
HRESULT VarI4FromR8(DOUBLE d, LONG* out) {
    if (!out) return E_INVALIDARG;
    VARIANT s;
    s.vt = VT_R8;
    s.dblVal = d;
    return Via(s, VT_I4, LOCALE_USER_DEFAULT, 0, [&](const VARIANT& v) { *out = v.lVal; });
}
HRESULT VarI2FromR8(DOUBLE d, SHORT* out) {
    if (!out) return E_INVALIDARG;
    VARIANT s;
    s.vt = VT_R8;
    s.dblVal = d;
    return Via(s, VT_I2, LOCALE_USER_DEFAULT, 0, [&](const VARIANT& v) { *out = v.iVal; });
}
HRESULT VarR8FromCy(CY cy, DOUBLE* out) {
    if (!out) return E_INVALIDARG;
    *out = DecToDouble(DecFromCy(cy));
    return S_OK;
}
HRESULT VarCyFromR8(DOUBLE d, CY* out) {
    if (!out) return E_INVALIDARG;
    Num n;
    n.isDouble = true;
    n.d = d;
    return NumToCy(n, *out);
}
HRESULT VarCyFromI4(LONG l, CY* out) {
    if (!out) return E_INVALIDARG;
    // Widened before the multiplication: any 32-bit value times 10000 fits 64 bits but often not
    // 32.
    out->int64 = (LONGLONG)l * 10000;
    return S_OK;
}
HRESULT VarR8FromDec(const DECIMAL* in, DOUBLE* out) {
    Dec x;
    if (!in || !out || !DecFromDECIMAL(*in, x)) return E_INVALIDARG;
    *out = DecToDouble(x);
    return S_OK;
}
HRESULT VarDecFromR8(DOUBLE d, DECIMAL* out) {
    if (!out) return E_INVALIDARG;
    Num n;
    n.isDouble = true;
    n.d = d;
    return NumToDecimal(n, *out);
}
HRESULT VarDecFromI4(LONG l, DECIMAL* out) {
    if (!out) return E_INVALIDARG;
    // A 32-bit integer always fits the 96-bit mantissa, so the overflow result is there for form.
    return DecToDECIMAL(DecFromSigned(l), *out) ? S_OK : DISP_E_OVERFLOW;
}
HRESULT VarDecFromI8(LONGLONG l, DECIMAL* out) {
    if (!out) return E_INVALIDARG;
    return DecToDECIMAL(DecFromSigned(l), *out) ? S_OK : DISP_E_OVERFLOW;
}
HRESULT VarDecFromCy(CY cy, DECIMAL* out) {
    if (!out) return E_INVALIDARG;
    return DecToDECIMAL(DecFromCy(cy), *out) ? S_OK : DISP_E_OVERFLOW;
}
HRESULT VarCyFromDec(const DECIMAL* in, CY* out) {
    Num n;
    if (!in || !out || !DecFromDECIMAL(*in, n.x)) return E_INVALIDARG;
    return NumToCy(n, *out);
}

HRESULT VarDecCmp(const DECIMAL* a, const DECIMAL* b) {
    Dec x, y;
    if (!a || !b || !DecFromDECIMAL(*a, x) || !DecFromDECIMAL(*b, y)) return E_INVALIDARG;
    // Clears sign and scale of a zero, so that 0.00 and -0 compare equal to 0.
    DecNormalise(x);
    DecNormalise(y);
    int sx = x.mant == 0 ? 0 : (x.neg ? -1 : 1);
    int sy = y.mant == 0 ? 0 : (y.neg ? -1 : 1);
    // Different signs, zero counting as its own, settle the order without scaling. If both are
    // zero, the steps below find them equal.
    if (sx != sy) return sx < sy ? VARCMP_LT : VARCMP_GT;
    // Same sign: bring both to the smaller exponent (scales are at most 28).
    int e = x.exp < y.exp ? x.exp : y.exp;
    unsigned __int128 mx = x.mant, my = y.mant;
    // 96-bit mantissas times at most 10^28 can overflow 128 bits: compare
    // through long double when the scaling would not fit.
    int dx = x.exp - e, dy = y.exp - e;
    // Only the value with the larger exponent is scaled: 1.5 against 1.25 is 15 with exp -1
    // against 125 with exp -2, so 150 is compared with 125.
    bool fits = (dx == 0 || mx <= (~(u128)0) / Pow10(dx)) && (dy == 0 || my <= (~(u128)0) / Pow10(dy));
    int c;
    if (fits) {
        mx *= Pow10(dx);
        my *= Pow10(dy);
        c = mx < my ? -1 : (mx > my ? 1 : 0);
    } else {
        // Rounding can't change the outcome here: the scaled value is beyond 2^128 while the other
        // is an unscaled mantissa below 2^96.
        long double lx = (long double)mx * powl(10.0L, dx), ly = (long double)my * powl(10.0L, dy);
        c = lx < ly ? -1 : (lx > ly ? 1 : 0);
    }
    // Magnitudes were compared, and of two negative values the one with the larger magnitude is
    // the smaller.
    if (sx < 0) c = -c;
    return c < 0 ? VARCMP_LT : (c > 0 ? VARCMP_GT : VARCMP_EQ);
}

// ---------------------------------------------------------------- comparison
HRESULT VarBstrCmp(BSTR a, BSTR b, LCID lcid, ULONG flags) {
    // The lengths come from the strings' own prefixes, so embedded null characters take part in
    // the comparison. A null string has length 0 and equals an empty one.
    int la = (int)SysStringLen(a), lb = (int)SysStringLen(b);
    if (la == 0 && lb == 0) return VARCMP_EQ;
    int r = CompareStringW(lcid, flags, a ? a : L"", la, b ? b : L"", lb);
    if (r == 0) return E_INVALIDARG;
    return r - 1; // CSTR_LESS_THAN 1, CSTR_EQUAL 2, CSTR_GREATER_THAN 3
}

HRESULT VarCmp(LPVARIANT left, LPVARIANT right, LCID lcid, ULONG flags) {
    if (!left || !right) return E_INVALIDARG;
    VARIANT a, b;
    // Both are initialised before the first copy can fail, so the two clears at the end are valid
    // on every path.
    VariantInit(&a);
    VariantInit(&b);
    HRESULT hr = VariantCopyInd(&a, left);
    if (SUCCEEDED(hr)) hr = VariantCopyInd(&b, right);
    HRESULT result = E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        // NULL is tested first and has a result of its own: it is neither less than, equal to nor
        // greater than anything, itself included.
        if (a.vt == VT_NULL || b.vt == VT_NULL) {
            result = VARCMP_NULL;
        } else if (a.vt == VT_BSTR && b.vt == VT_BSTR) {
            result = VarBstrCmp(a.bstrVal, b.bstrVal, lcid, flags);
        } else if (a.vt == VT_BSTR || b.vt == VT_BSTR) {
            // A number sorts before a string; an empty value counts as "".
            VARTYPE other = a.vt == VT_BSTR ? b.vt : a.vt;
            if (other == VT_EMPTY) {
                BSTR s = a.vt == VT_BSTR ? a.bstrVal : b.bstrVal;
                // An empty value against text equals an empty string and sorts before any other;
                // the result depends on which side the string is.
                int c = SysStringLen(s) == 0 ? VARCMP_EQ : (a.vt == VT_BSTR ? VARCMP_GT : VARCMP_LT);
                result = c;
            } else {
                result = a.vt == VT_BSTR ? VARCMP_GT : VARCMP_LT;
            }
        } else {
            Num x, y;
            Conventions c = GetConventions(lcid, false);
            if (SUCCEEDED(ToNum(a, &c, x)) && SUCCEEDED(ToNum(b, &c, y))) {
                // One floating-point number or date is enough for both sides to be compared as
                // doubles.
                if (x.isDouble || y.isDouble) {
                    double dx = NumToDouble(x), dy = NumToDouble(y);
                    result = dx < dy ? VARCMP_LT : (dx > dy ? VARCMP_GT : VARCMP_EQ);
                } else {
                    // Without doubles the comparison is exact, so two large 64-bit integers that
                    // differ by one stay distinct, which they might not as doubles. An empty value
                    // takes part as zero.
                    DECIMAL p, q;
                    if (DecToDECIMAL(x.x, p) && DecToDECIMAL(y.x, q))
                        result = VarDecCmp(&p, &q);
                    else
                        result = DISP_E_OVERFLOW;
                }
            } else {
                result = DISP_E_TYPEMISMATCH;
            }
        }
    } else {
        result = hr;
    }
    VariantClear(&a);
    VariantClear(&b);
    return result;
}

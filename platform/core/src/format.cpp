// The printf-style formatter with the platform's rules: %s is the string of
// the format's own width and %S the other one, 'l' reads 32 bits, I64/ll read
// 64 bits, I reads a pointer-sized value, %n writes nothing.
#include "core/cstring.h"

#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace TavFmt {
namespace {

// Where the values come from: a packed argument array or a va_list.
class Source {
public:
    virtual ~Source() = default;
    // Raw bits of an integer argument; bytes is 4 or 8.
    virtual unsigned long long Int(int bytes) = 0;
    virtual double Double() = 0;
    virtual const void* Pointer() = 0;
    // A string argument; exactly one of the results is set (or neither for null).
    virtual void String(bool wantWide, const wchar_t*& w, const char*& a) = 0;
};

// A double read by an integer conversion: truncated, out-of-range values
// held at the ends of the range and not-a-number as 0 (a plain cast of
// those is undefined).
long long DoubleAsInteger(double d) {
    if (std::isnan(d)) return 0;
    // The literal rounds to 2^63 as a double, one more than the largest long long, so >= catches
    // the first value the cast can't hold.
    if (d >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return (long long)d;
}

// Reads typed arguments in order and converts each to what the conversion asks for, so %d with a
// Double of 3.9 gives 3. Once the array is used up, reads return zero or null rather than running
// past the end.
class ArraySource : public Source {
public:
    ArraySource(const Arg* args, size_t n) : m_args(args), m_n(n) {}
    unsigned long long Int(int bytes) override {
        const Arg* a = Next();
        if (!a) return 0;
        switch (a->kind) {
        case Kind::Signed: return (unsigned long long)a->i;
        case Kind::Unsigned: return a->u;
        case Kind::Double: return (unsigned long long)DoubleAsInteger(a->d);
        default: return (unsigned long long)(uintptr_t)a->p;
        }
    }
    double Double() override {
        const Arg* a = Next();
        if (!a) return 0.0;
        switch (a->kind) {
        case Kind::Double: return a->d;
        case Kind::Signed: return (double)a->i;
        case Kind::Unsigned: return (double)a->u;
        default: return 0.0;
        }
    }
    const void* Pointer() override {
        const Arg* a = Next();
        if (!a) return nullptr;
        switch (a->kind) {
        case Kind::Signed:
        case Kind::Unsigned: return (const void*)(uintptr_t)a->u;
        case Kind::Double: return nullptr;
        default: return a->p;
        }
    }
    // Leaving both results null makes FormatString print (null). The integer 5 prints as nothing
    // and the integer 0 as (null); a Double prints as nothing even when it is 0.0.
    void String(bool wantWide, const wchar_t*& w, const char*& s) override {
        w = nullptr;
        s = nullptr;
        const Arg* a = Next();
        if (!a) return;
        // The argument's real type wins over the conversion's letter.
        if (a->kind == Kind::WStr) w = a->ws;
        else if (a->kind == Kind::AStr) s = a->as;
        else if (a->kind == Kind::Pointer && wantWide) w = (const wchar_t*)a->p;
        else if (a->kind == Kind::Pointer) s = (const char*)a->p;
        // A number is not a string: zero prints as a null pointer, anything
        // else as nothing.
        else if (a->kind == Kind::Double || a->u != 0) s = "";
    }

private:
    const Arg* Next() { return m_pos < m_n ? &m_args[m_pos++] : nullptr; }
    const Arg* m_args;
    size_t m_n;
    size_t m_pos = 0;
};

// Reads untyped arguments, so nothing can be checked or converted: the format has to match the
// types the caller passed, and each conversion must fetch its argument, or later ones are read
// from the wrong place.
class VaSource : public Source {
public:
    // Works on a copy so the caller's va_list isn't advanced; the destructor ends the copy.
    explicit VaSource(va_list ap) { va_copy(m_ap, ap); }
    ~VaSource() override { va_end(m_ap); }
    unsigned long long Int(int bytes) override {
        if (bytes == 8) return va_arg(m_ap, unsigned long long);
        return va_arg(m_ap, unsigned int);
    }
    double Double() override { return va_arg(m_ap, double); }
    const void* Pointer() override { return va_arg(m_ap, const void*); }
    void String(bool wantWide, const wchar_t*& w, const char*& s) override {
        w = nullptr;
        s = nullptr;
        if (wantWide) w = va_arg(m_ap, const wchar_t*);
        else s = va_arg(m_ap, const char*);
    }

private:
    va_list m_ap;
};

template <typename C>
struct Out {
    std::basic_string<C>& s;
    void Put(C c) { s.push_back(c); }
    void Fill(C c, int n) {
        if (n > 0) s.append((size_t)n, c);
    }
};

// Appends text of either width, converting through the ANSI code page.
void AppendConverted(std::wstring& dst, const char* src, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        wchar_t w = TavAnsiToWide((unsigned char)src[i]);
        // A 0 from TavAnsiToWide is taken as no mapping and gives a question mark, unless the
        // source byte is itself 0, which is kept.
        dst.push_back(w ? w : (src[i] ? L'?' : L'\0'));
    }
}
void AppendConverted(std::string& dst, const wchar_t* src, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int b = TavWideToAnsi(src[i]);
        dst.push_back(b < 0 ? '?' : (char)b);
    }
}

// One parsed conversion. A precision of -1 means none was given, which differs from 0: %d of 0
// prints 0, and %.0d of 0 prints no digits.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    // Argument size: 0 default, 1 = h, 2 = hh, 3 = l, 4 = 64-bit, 5 = pointer-sized, 6 = long double
    int size = 0;
    bool forceWide = false, forceNarrow = false;
};

template <typename C>
void PadAndPut(std::basic_string<C>& out, const Spec& sp, const std::basic_string<C>& body) {
    // Width is a minimum, so longer text isn't cut: abc with width 5 gets two leading spaces, or
    // two trailing ones with the minus flag.
    int pad = sp.width - (int)body.size();
    if (!sp.left && pad > 0) out.append((size_t)pad, (C)' ');
    out += body;
    if (sp.left && pad > 0) out.append((size_t)pad, (C)' ');
}

template <typename C>
void FormatInteger(std::basic_string<C>& out, const Spec& sp, C conv, Source& src) {
    bool isSigned = conv == 'd' || conv == 'i';
    // Only the 64-bit and pointer-sized modifiers fetch 8 bytes. Shorter arguments, h and hh
    // included, arrive promoted to int in a va_list, and l is 32 bits on this platform.
    int bytes = (sp.size == 4 || sp.size == 5) ? 8 : 4;
    unsigned long long raw = src.Int(bytes);
    unsigned long long mag;
    bool neg = false;
    switch (sp.size) {
    case 1:
        // Narrowing through short and widening again brings back the sign: 65535 prints as -1 with
        // %hd and as 65535 with %hu.
        raw = isSigned ? (unsigned long long)(long long)(short)raw : (unsigned short)raw;
        break;
    case 2:
        raw = isSigned ? (unsigned long long)(long long)(signed char)raw : (unsigned char)raw;
        break;
    case 4:
    case 5: break;
    default:
        // Drops upper bits that an ArraySource may deliver, so a Signed -1 printed with %x gives
        // eight f digits, not sixteen.
        raw = isSigned ? (unsigned long long)(long long)(int)(unsigned)raw : (unsigned)raw;
        break;
    }
    if (isSigned && (long long)raw < 0) {
        neg = true;
        // Negating in unsigned arithmetic is defined even for the lowest 64-bit value, whose
        // magnitude 9223372036854775808 doesn't fit in a signed long long.
        mag = 0ULL - raw;
    } else {
        mag = raw;
    }
    unsigned base = 10;
    const char* digits = "0123456789abcdef";
    if (conv == 'x' || conv == 'X') base = 16;
    else if (conv == 'o') base = 8;
    if (conv == 'X') digits = "0123456789ABCDEF";
    char buf[72];
    int n = 0;
    unsigned long long v = mag;
    // Digits come out last first, and a value of 0 yields none; minDigits then supplies the single
    // 0 unless the precision is 0.
    while (v) {
        buf[n++] = digits[v % base];
        v /= base;
    }
    // Precision: minimum digits; precision 0 with value 0 prints no digits.
    int minDigits = sp.precision >= 0 ? sp.precision : 1;
    std::basic_string<C> num;
    for (int i = n; i < minDigits; ++i) num.push_back((C)'0');
    for (int i = n - 1; i >= 0; --i) num.push_back((C)buf[i]);
    // Octal's alternate form adds one leading zero only where none is present, so %#.0o of 0 still
    // prints 0.
    if (sp.alt && base == 8 && (num.empty() || num[0] != (C)'0')) num.insert(num.begin(), (C)'0');
    std::basic_string<C> prefix;
    if (neg) prefix.push_back((C)'-');
    else if (isSigned && sp.plus) prefix.push_back((C)'+');
    else if (isSigned && sp.space) prefix.push_back((C)' ');
    if (sp.alt && base == 16 && mag != 0) {
        prefix.push_back((C)'0');
        prefix.push_back((C)conv);
    }
    int len = (int)(prefix.size() + num.size());
    // Zero fill goes between the sign or 0x and the digits, and a minus flag or a precision
    // cancels it. For %05d of -42 the prefix and digits take 3 places, so two zeros go in and the
    // result is -0042.
    if (sp.zero && !sp.left && sp.precision < 0 && sp.width > len)
        num.insert(num.begin(), (size_t)(sp.width - len), (C)'0');
    PadAndPut(out, sp, prefix + num);
}

// Decimal digits of a non-negative double: 0.DDDD × 10^exp, with the 17
// significant digits the platform's runtime works from; rounding is half up
// on those digits, as that runtime does.
struct Decimal {
    std::string digits;
    // Position of the decimal point relative to the digits: 123 is stored with exp 3 and 0.05 with
    // exp -1.
    int exp;
};

Decimal Digits17(double mag) {
    // Zero gets the special digit string 0, which RoundTo and the text builders test for, since it
    // has no leading nonzero digit to scale by.
    if (mag == 0.0) return {"0", 1};
    char buf[48];
    // One digit before the point and 16 after make the 17. For 123 the text is
    // 1.2300000000000000e+02; skipping two characters passes the point, and the exponent 2 becomes
    // 3 because the point moves before the first digit.
    std::snprintf(buf, sizeof buf, "%.16e", mag);
    Decimal r;
    r.digits.push_back(buf[0]);
    const char* p = buf + 2;
    while (*p >= '0' && *p <= '9') r.digits.push_back(*p++);
    r.exp = std::atoi(p + 1) + 1;
    return r;
}

// Keeps n significant digits (n may be 0 or negative).
void RoundTo(Decimal& d, int n) {
    if (d.digits == "0") return;
    // The value lies entirely below the place being rounded to: 0.004 with one decimal has exp -2,
    // so n is -1 and the result is 0.
    if (n < 0) {
        d = {"0", 1};
        return;
    }
    if ((size_t)n >= d.digits.size()) {
        d.digits.resize((size_t)n, '0');
        return;
    }
    // Only the next digit decides, which is rounding half up: %.2f of 0.125 gives 0.13.
    bool up = d.digits[(size_t)n] >= '5';
    d.digits.resize((size_t)n);
    if (!up) {
        if (d.digits.find_first_not_of('0') == std::string::npos) d = {"0", 1};
        return;
    }
    // Carries leftwards through nines. For 9.99 kept to 2 digits, both turn to 0, a 1 is put in
    // front, the spare last digit is dropped and exp goes from 1 to 2, giving 10.
    int i = n - 1;
    for (; i >= 0; --i) {
        if (d.digits[(size_t)i] == '9') {
            d.digits[(size_t)i] = '0';
        } else {
            ++d.digits[(size_t)i];
            break;
        }
    }
    if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        // With n = 0 the digit string was empty, so the inserted 1 has just been popped and must
        // be restored: %.0f of 0.7 becomes 1.
        if (d.digits.empty()) d.digits = "1";
        ++d.exp;
    }
}

char DigitAt(const Decimal& d, int index) {
    // Indexes on either side of the stored digits read as 0. That supplies the zero after the
    // point in 0.05, where the first decimal has index -1.
    return index >= 0 && (size_t)index < d.digits.size() ? d.digits[(size_t)index] : '0';
}

std::string FixedText(Decimal d, int prec, bool alt) {
    // Keeps exp integer digits plus prec decimals. A carry can raise exp by one without adding a
    // digit; DigitAt fills the gap, so 9.99 with one decimal prints 10.0.
    RoundTo(d, d.exp + prec);
    bool zero = d.digits == "0";
    std::string r;
    if (zero || d.exp <= 0) r = "0";
    else
        for (int i = 0; i < d.exp; ++i) r.push_back(DigitAt(d, i));
    if (prec > 0 || alt) r.push_back('.');
    for (int i = 0; i < prec; ++i) r.push_back(zero ? '0' : DigitAt(d, d.exp + i));
    return r;
}

std::string ExpText(Decimal d, int prec, bool alt) {
    RoundTo(d, prec + 1);
    bool zero = d.digits == "0";
    std::string r;
    r.push_back(DigitAt(d, 0));
    if (prec > 0 || alt) r.push_back('.');
    for (int i = 1; i <= prec; ++i) r.push_back(DigitAt(d, i));
    // The stored point is before the first digit, the printed one after it, hence one less: 123
    // with exp 3 prints e+002.
    int e = zero ? 0 : d.exp - 1;
    r.push_back('e');
    r.push_back(e < 0 ? '-' : '+');
    std::string digits = std::to_string(e < 0 ? -e : e);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return r + digits;
}

void StripZeros(std::string& r) {
    // The exponent is set aside so that its zeros survive: 1.50000e+010 becomes 1.5e+010. Text
    // without a point is left alone, or 100 would shrink to 1.
    size_t e = r.find('e');
    std::string tail = e == std::string::npos ? "" : r.substr(e);
    std::string head = e == std::string::npos ? r : r.substr(0, e);
    if (head.find('.') != std::string::npos) {
        while (!head.empty() && head.back() == '0') head.pop_back();
        if (!head.empty() && head.back() == '.') head.pop_back();
    }
    r = head + tail;
}

std::string DecimalText(double mag, char conv, int prec, bool alt) {
    Decimal d = Digits17(mag);
    if (conv == 'f') return FixedText(d, prec, alt);
    if (conv == 'e') return ExpText(d, prec, alt);
    int p = prec == 0 ? 1 : prec;
    Decimal r = d;
    // The choice of style needs the exponent after rounding. With p = 6, 999999.5 rounds up to
    // 1000000, so x is 6 and the exponential form 1e+006 is used; before rounding x would have
    // been 5.
    RoundTo(r, p);
    int x = r.digits == "0" ? 0 : r.exp - 1;
    std::string text = (x < -4 || x >= p) ? ExpText(d, p - 1, alt) : FixedText(d, p - 1 - x, alt);
    if (!alt) StripZeros(text);
    return text;
}

// Floating point as the platform's runtime prints it: the exponent has at
// least three digits ("1.000000e+002"), an infinity prints "1.#INF", a NaN
// "1.#QNAN" or, with its sign bit set (the result of an invalid operation),
// "-1.#IND".
template <typename C>
void FormatFloat(std::basic_string<C>& out, const Spec& sp, C conv, Source& src) {
    double d = src.Double();
    char lower = (char)(conv | 0x20);
    bool upper = conv == (C)'E' || conv == (C)'G' || conv == (C)'A';
    int prec = sp.precision;
    if (prec > 340) prec = 340;
    std::string sign, body;
    if (std::signbit(d) && !std::isnan(d)) sign = "-";
    else if (std::isnan(d) && std::signbit(d)) sign = "-";
    else if (sp.plus) sign = "+";
    else if (sp.space) sign = " ";
    if (std::isinf(d) || std::isnan(d)) {
        const char* word = std::isinf(d) ? "1.#INF" : std::signbit(d) ? "1.#IND" : "1.#QNAN";
        body = word;
        int p = prec < 0 ? 6 : prec;
        if (lower == 'f' || lower == 'e') {
            // Counts the characters after "1." as decimals: #INF has four, so the default
            // precision of 6 adds two zeros and prints 1.#INF00. A smaller precision cuts nothing.
            int decimals = (int)body.size() - 2;
            for (int i = decimals; i < p; ++i) body.push_back('0');
            if (lower == 'e') body += "e+000";
        }
        if (upper)
            for (char& c : body)
                if (c >= 'a' && c <= 'z') c = (char)(c - 32);
    } else if (lower == 'a') {
        char fmt[16];
        int k = 0;
        fmt[k++] = '%';
        if (sp.alt) fmt[k++] = '#';
        fmt[k++] = '.';
        fmt[k++] = '*';
        fmt[k++] = (char)conv;
        fmt[k] = 0;
        // Thirteen hex digits hold the 52 fraction bits of a double exactly.
        if (prec < 0) prec = 13;
        double mag = std::fabs(d);
        int need = std::snprintf(nullptr, 0, fmt, prec, mag);
        if (need < 0) return;
        body.resize((size_t)need + 1);
        std::snprintf(body.data(), body.size(), fmt, prec, mag);
        body.resize((size_t)need);
    } else {
        body = DecimalText(std::fabs(d), lower, prec < 0 ? 6 : prec, sp.alt);
        if (upper)
            for (char& c : body)
                if (c == 'e') c = 'E';
    }
    std::basic_string<C> text;
    for (char c : sign) text.push_back((C)c);
    size_t prefix = text.size();
    for (char c : body) text.push_back((C)(unsigned char)c);
    int pad = sp.width - (int)text.size();
    // Zeros go after the sign, and after 0x for %a: %08.2f of -3.14159 becomes -0003.14.
    // Infinities and NaNs are padded with spaces.
    if (pad > 0) {
        if (sp.left) text.append((size_t)pad, (C)' ');
        else if (sp.zero && std::isfinite(d)) text.insert(prefix + (lower == 'a' ? 2 : 0), (size_t)pad, (C)'0');
        else text.insert(0, (size_t)pad, (C)' ');
    }
    out += text;
}

template <typename C>
void FormatString(std::basic_string<C>& out, const Spec& sp, bool wantWide, Source& src) {
    const wchar_t* w;
    const char* a;
    src.String(wantWide, w, a);
    std::basic_string<C> body;
    if (!w && !a) {
        const char* nul = "(null)";
        for (const char* p = nul; *p; ++p) body.push_back((C)*p);
        // The precision cuts this placeholder too, so %.3s of a null pointer prints (nu.
        if (sp.precision >= 0 && (int)body.size() > sp.precision) body.resize((size_t)sp.precision);
    } else if (w) {
        size_t n = 0;
        while (w[n] && (sp.precision < 0 || n < (size_t)sp.precision)) ++n;
        if constexpr (std::is_same_v<C, wchar_t>) body.assign(w, n);
        else AppendConverted(body, w, n);
    } else {
        size_t n = 0;
        while (a[n] && (sp.precision < 0 || n < (size_t)sp.precision)) ++n;
        if constexpr (std::is_same_v<C, char>) body.assign(a, n);
        else AppendConverted(body, a, n);
    }
    PadAndPut(out, sp, body);
}

template <typename C>
void FormatChar(std::basic_string<C>& out, const Spec& sp, bool wide, Source& src) {
    unsigned long long raw = src.Int(4);
    std::basic_string<C> body;
    if (wide) {
        wchar_t w = (wchar_t)(unsigned)raw;
        // A character 0 is appended like any other, so the result can hold embedded terminators
        // and its size(), not a terminator search, gives the length.
        if constexpr (std::is_same_v<C, wchar_t>) body.push_back(w);
        else AppendConverted(body, &w, 1);
    } else {
        char c = (char)(unsigned char)raw;
        if constexpr (std::is_same_v<C, char>) body.push_back(c);
        else AppendConverted(body, &c, 1);
    }
    PadAndPut(out, sp, body);
}

template <typename C>
void FormatPointer(std::basic_string<C>& out, const Spec& sp, Source& src) {
    uintptr_t v = (uintptr_t)src.Pointer();
    std::basic_string<C> body;
    // Prints a fixed two digits per byte from the top nibble down, 16 on a 64-bit build, without a
    // 0x prefix; precision and flags other than minus have no effect.
    for (int shift = (int)sizeof(void*) * 8 - 4; shift >= 0; shift -= 4)
        body.push_back((C)"0123456789ABCDEF"[(v >> shift) & 15]);
    PadAndPut(out, sp, body);
}

template <typename C>
std::basic_string<C> Run(const C* format, Source& src) {
    std::basic_string<C> out;
    if (!format) return out;
    constexpr bool kWide = std::is_same_v<C, wchar_t>;
    const C* p = format;
    while (*p) {
        if (*p != (C)'%') {
            out.push_back(*p++);
            continue;
        }
        const C* start = p++;
        if (*p == (C)'%') {
            out.push_back(*p++);
            continue;
        }
        Spec sp;
        for (;; ++p) {
            if (*p == (C)'-') sp.left = true;
            else if (*p == (C)'+') sp.plus = true;
            else if (*p == (C)' ') sp.space = true;
            else if (*p == (C)'#') sp.alt = true;
            else if (*p == (C)'0') sp.zero = true;
            else break;
        }
        if (*p == (C)'*') {
            // Arguments are taken in the order width, precision, value; RunMessage builds its
            // argument list to match.
            int w = (int)(unsigned)src.Int(4);
            if (w < 0) {
                sp.left = true;
                // The lowest int has no positive counterpart, so it is read as no width.
                w = w == (-2147483647 - 1) ? 0 : -w;
            }
            sp.width = w;
            ++p;
        } else {
            while (*p >= (C)'0' && *p <= (C)'9') {
                // Further digits are still skipped, but the value stops growing at nine digits and
                // can't overflow an int; the precision below uses the same limit.
                if (sp.width < 100000000) sp.width = sp.width * 10 + (int)(*p - (C)'0');
                ++p;
            }
        }
        if (*p == (C)'.') {
            ++p;
            sp.precision = 0;
            if (*p == (C)'*') {
                int pr = (int)(unsigned)src.Int(4);
                sp.precision = pr < 0 ? -1 : pr;
                ++p;
            } else {
                while (*p >= (C)'0' && *p <= (C)'9') {
                    if (sp.precision < 100000000) sp.precision = sp.precision * 10 + (int)(*p - (C)'0');
                    ++p;
                }
            }
        }
        // Size modifiers.
        for (bool more = true; more;) {
            switch ((int)*p) {
            case 'h':
                ++p;
                if (*p == (C)'h') {
                    ++p;
                    sp.size = 2;
                } else {
                    sp.size = 1;
                }
                sp.forceNarrow = true;
                break;
            case 'l':
                ++p;
                if (*p == (C)'l') {
                    ++p;
                    sp.size = 4;
                } else {
                    sp.size = 3;
                    sp.forceWide = true;
                }
                break;
            case 'w':
                ++p;
                sp.forceWide = true;
                sp.size = 3;
                break;
            case 'L':
                ++p;
                sp.size = 6;
                break;
            case 'q':
                ++p;
                sp.size = 4;
                break;
            case 'z':
            case 't':
            case 'j':
                ++p;
                sp.size = 5;
                break;
            case 'I':
                if (p[1] == (C)'6' && p[2] == (C)'4') {
                    p += 3;
                    sp.size = 4;
                } else if (p[1] == (C)'3' && p[2] == (C)'2') {
                    p += 3;
                    sp.size = 0;
                } else {
                    ++p;
                    sp.size = 5;
                }
                break;
            default: more = false; break;
            }
        }
        C conv = *p;
        if (!conv) {
            // A lone '%' at the end: printed as it stands.
            out.append(start, p);
            break;
        }
        ++p;
        switch ((int)conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o': FormatInteger(out, sp, conv, src); break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A': FormatFloat(out, sp, conv, src); break;
        case 's':
        case 'S': {
            bool upper = conv == (C)'S';
            // An explicit l or w wins over h, and h over the letter. Without a modifier, %s takes
            // the format's own width and %S the other: in a narrow format %S reads wide text.
            bool wantWide = sp.forceWide ? true : sp.forceNarrow ? false : (upper ? !kWide : kWide);
            FormatString(out, sp, wantWide, src);
            break;
        }
        case 'c':
        case 'C': {
            bool upper = conv == (C)'C';
            bool wide = sp.forceWide ? true : sp.forceNarrow ? false : (upper ? !kWide : kWide);
            FormatChar(out, sp, wide, src);
            break;
        }
        case 'p': FormatPointer(out, sp, src); break;
        case 'n':
            // Refused: the argument is consumed and nothing is written.
            src.Pointer();
            break;
        case 'Z': {
            // A counted string structure: consumed, printed as a null string.
            src.Pointer();
            Spec s2 = sp;
            std::basic_string<C> body;
            for (const char* q = "(null)"; *q; ++q) body.push_back((C)*q);
            PadAndPut(out, s2, body);
            break;
        }
        default:
            // Unknown conversion: the character itself.
            out.push_back(conv);
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- message inserts
template <typename C>
std::basic_string<C> RunMessage(const C* format, const Arg* args, size_t n) {
    std::basic_string<C> out;
    if (!format) return out;
    const C* p = format;
    while (*p) {
        if (*p != (C)'%') {
            out.push_back(*p++);
            continue;
        }
        ++p;
        C c = *p;
        if (c >= (C)'1' && c <= (C)'9') {
            int index = (int)(c - (C)'0');
            ++p;
            // At most two digits are read, so %123 is insert 12 followed by a literal 3.
            if (*p >= (C)'0' && *p <= (C)'9') {
                index = index * 10 + (int)(*p - (C)'0');
                ++p;
            }
            std::basic_string<C> spec;
            spec.push_back((C)'%');
            if (*p == (C)'!') {
                // Text between exclamation marks becomes the conversion, so %1!5d! is run as %5d.
                // Without a closing mark the insert is printed as %s and the mark stays in the
                // text.
                const C* e = p + 1;
                while (*e && *e != (C)'!') ++e;
                if (*e == (C)'!') {
                    spec.append(p + 1, e);
                    p = e + 1;
                } else {
                    spec.push_back((C)'s');
                }
            } else {
                spec.push_back((C)'s');
            }
            if (index >= 1 && (size_t)index <= n) {
                // The insert's spec may use '*' for width/precision: those take
                // the following inserts, as the platform's message formatter does.
                std::vector<Arg> sub;
                sub.push_back(args[index - 1]);
                size_t stars = 0;
                for (C ch : spec)
                    if (ch == (C)'*') ++stars;
                std::vector<Arg> all;
                // Run reads the star values before the value itself, so they go first: %1!*d! with
                // inserts 42 and 6 becomes the list 6, 42 and prints 42 in a field of 6.
                for (size_t s = 0; s < stars && (size_t)index + s < n; ++s) all.push_back(args[index + s]);
                all.push_back(args[index - 1]);
                ArraySource src(all.data(), all.size());
                out += Run(spec.c_str(), src);
            }
        } else if (c == (C)'0') {
            // %0 ends the message, and what follows it in the format is dropped.
            break;
        } else if (c == (C)'n') {
            out.push_back((C)'\r');
            out.push_back((C)'\n');
            ++p;
        } else if (c == (C)'t') {
            out.push_back((C)'\t');
            ++p;
        } else if (c == (C)'r') {
            out.push_back((C)'\r');
            ++p;
        } else if (c == (C)'b') {
            out.push_back((C)' ');
            ++p;
        } else if (c == 0) {
            break;
        } else {
            // %% %. %! and the like: the character itself.
            out.push_back(c);
            ++p;
        }
    }
    return out;
}

} // namespace

std::wstring FormatW(const wchar_t* format, const Arg* args, size_t n) {
    ArraySource src(args, n);
    return Run(format, src);
}
std::string FormatA(const char* format, const Arg* args, size_t n) {
    ArraySource src(args, n);
    return Run(format, src);
}
std::wstring FormatWV(const wchar_t* format, va_list ap) {
    VaSource src(ap);
    return Run(format, src);
}
std::string FormatAV(const char* format, va_list ap) {
    VaSource src(ap);
    return Run(format, src);
}
std::wstring FormatMessageW(const wchar_t* format, const Arg* args, size_t n) { return RunMessage(format, args, n); }
std::string FormatMessageA(const char* format, const Arg* args, size_t n) { return RunMessage(format, args, n); }

} // namespace TavFmt

// ---------------------------------------------------------------- printf family
namespace {
// Returns the text length only if the terminator fits as well. Otherwise the result is -1 and the
// buffer holds either an empty string or the first count - 1 characters: for abcd and count 4,
// that is nothing with truncateIsError and abc without it.
template <class C>
int CopyFormatted(C* buffer, size_t count, const std::basic_string<C>& text, bool truncateIsError) {
    if (!buffer || count == 0) return -1;
    if (text.size() < count) {
        std::char_traits<C>::copy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        return (int)text.size();
    }
    if (truncateIsError) {
        buffer[0] = 0;
        return -1;
    }
    std::char_traits<C>::copy(buffer, text.data(), count - 1);
    buffer[count - 1] = 0;
    return -1;
}
} // namespace

int TavCopyFormatted(wchar_t* buffer, size_t count, const std::wstring& text, bool truncateIsError) {
    return CopyFormatted(buffer, count, text, truncateIsError);
}

int TavCopyFormattedA(char* buffer, size_t count, const std::string& text, bool truncateIsError) {
    return CopyFormatted(buffer, count, text, truncateIsError);
}

int _vstprintf(wchar_t* buffer, const wchar_t* format, va_list ap) {
    // The count of (size_t)-1 turns the limit off, so the caller has to supply room for the whole
    // text and its terminator.
    return TavCopyFormatted(buffer, (size_t)-1, TavFmt::FormatWV(format, ap), false);
}
int _vstprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list ap) {
    return TavCopyFormatted(buffer, count, TavFmt::FormatWV(format, ap), true);
}
int _vsntprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list ap) {
    return TavCopyFormatted(buffer, count, TavFmt::FormatWV(format, ap), false);
}
// The count leaves out the terminator, so a buffer needs one more character than this returns.
int _vsctprintf(const wchar_t* format, va_list ap) { return (int)TavFmt::FormatWV(format, ap).size(); }
int wvsprintfW(wchar_t* buffer, const wchar_t* format, va_list ap) {
    // Room for 1024 characters and the terminator. Truncated output reports 1024 where _vsntprintf
    // returns -1.
    int r = TavCopyFormatted(buffer, 1025, TavFmt::FormatWV(format, ap), false);
    return r < 0 ? 1024 : r;
}

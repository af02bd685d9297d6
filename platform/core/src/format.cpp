// The printf-style formatter with the platform's rules: %s is the string of
// the format's own width and %S the other one, 'l' reads 32 bits, I64/ll read
// 64 bits, I reads a pointer-sized value, %n writes nothing.
#include "core/cstring.h"

#include <cmath>
#include <cstdio>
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

class ArraySource : public Source {
public:
    ArraySource(const Arg* args, size_t n) : m_args(args), m_n(n) {}
    unsigned long long Int(int bytes) override {
        const Arg* a = Next();
        if (!a) return 0;
        switch (a->kind) {
        case Kind::Signed: return (unsigned long long)a->i;
        case Kind::Unsigned: return a->u;
        case Kind::Double: return (unsigned long long)(long long)a->d;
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

class VaSource : public Source {
public:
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
        dst.push_back(w ? w : (src[i] ? L'?' : L'\0'));
    }
}
void AppendConverted(std::string& dst, const wchar_t* src, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int b = TavWideToAnsi(src[i]);
        dst.push_back(b < 0 ? '?' : (char)b);
    }
}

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
    int pad = sp.width - (int)body.size();
    if (!sp.left && pad > 0) out.append((size_t)pad, (C)' ');
    out += body;
    if (sp.left && pad > 0) out.append((size_t)pad, (C)' ');
}

template <typename C>
void FormatInteger(std::basic_string<C>& out, const Spec& sp, C conv, Source& src) {
    bool isSigned = conv == 'd' || conv == 'i';
    int bytes = (sp.size == 4 || sp.size == 5) ? 8 : 4;
    unsigned long long raw = src.Int(bytes);
    unsigned long long mag;
    bool neg = false;
    switch (sp.size) {
    case 1:
        raw = isSigned ? (unsigned long long)(long long)(short)raw : (unsigned short)raw;
        break;
    case 2:
        raw = isSigned ? (unsigned long long)(long long)(signed char)raw : (unsigned char)raw;
        break;
    case 4:
    case 5: break;
    default:
        raw = isSigned ? (unsigned long long)(long long)(int)(unsigned)raw : (unsigned)raw;
        break;
    }
    if (isSigned && (long long)raw < 0) {
        neg = true;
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
    while (v) {
        buf[n++] = digits[v % base];
        v /= base;
    }
    // Precision: minimum digits; precision 0 with value 0 prints no digits.
    int minDigits = sp.precision >= 0 ? sp.precision : 1;
    std::basic_string<C> num;
    for (int i = n; i < minDigits; ++i) num.push_back((C)'0');
    for (int i = n - 1; i >= 0; --i) num.push_back((C)buf[i]);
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
    if (sp.zero && !sp.left && sp.precision < 0 && sp.width > len)
        num.insert(num.begin(), (size_t)(sp.width - len), (C)'0');
    PadAndPut(out, sp, prefix + num);
}

template <typename C>
void FormatFloat(std::basic_string<C>& out, const Spec& sp, C conv, Source& src) {
    double d = src.Double();
    // One double through the C library with a rebuilt plain format.
    char fmt[32];
    int k = 0;
    fmt[k++] = '%';
    if (sp.left) fmt[k++] = '-';
    if (sp.plus) fmt[k++] = '+';
    if (sp.space) fmt[k++] = ' ';
    if (sp.alt) fmt[k++] = '#';
    if (sp.zero) fmt[k++] = '0';
    fmt[k++] = '*';
    fmt[k++] = '.';
    fmt[k++] = '*';
    fmt[k++] = (char)conv;
    fmt[k] = 0;
    int prec = sp.precision;
    if (prec < 0) prec = (conv == 'a' || conv == 'A') ? -1 : 6;
    if (prec > 340) prec = 340;
    std::string text;
    int need = std::snprintf(nullptr, 0, fmt, sp.width, prec, d);
    if (need < 0) return;
    text.resize((size_t)need + 1);
    std::snprintf(text.data(), text.size(), fmt, sp.width, prec, d);
    text.resize((size_t)need);
    for (char c : text) out.push_back((C)(unsigned char)c);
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
            int w = (int)(unsigned)src.Int(4);
            if (w < 0) {
                sp.left = true;
                w = w == (-2147483647 - 1) ? 0 : -w;
            }
            sp.width = w;
            ++p;
        } else {
            while (*p >= (C)'0' && *p <= (C)'9') {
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
            if (*p >= (C)'0' && *p <= (C)'9') {
                index = index * 10 + (int)(*p - (C)'0');
                ++p;
            }
            std::basic_string<C> spec;
            spec.push_back((C)'%');
            if (*p == (C)'!') {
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
                for (size_t s = 0; s < stars && (size_t)index + s < n; ++s) all.push_back(args[index + s]);
                all.push_back(args[index - 1]);
                ArraySource src(all.data(), all.size());
                out += Run(spec.c_str(), src);
            }
        } else if (c == (C)'0') {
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
int TavCopyFormatted(wchar_t* buffer, size_t count, const std::wstring& text, bool truncateIsError) {
    if (!buffer || count == 0) return -1;
    if (text.size() < count) {
        std::wmemcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        return (int)text.size();
    }
    if (truncateIsError) {
        buffer[0] = 0;
        return -1;
    }
    std::wmemcpy(buffer, text.data(), count - 1);
    buffer[count - 1] = 0;
    return -1;
}

int TavCopyFormattedA(char* buffer, size_t count, const std::string& text, bool truncateIsError) {
    if (!buffer || count == 0) return -1;
    if (text.size() < count) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        return (int)text.size();
    }
    if (truncateIsError) {
        buffer[0] = 0;
        return -1;
    }
    std::memcpy(buffer, text.data(), count - 1);
    buffer[count - 1] = 0;
    return -1;
}

int _vstprintf(wchar_t* buffer, const wchar_t* format, va_list ap) {
    return TavCopyFormatted(buffer, (size_t)-1, TavFmt::FormatWV(format, ap), false);
}
int _vstprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list ap) {
    return TavCopyFormatted(buffer, count, TavFmt::FormatWV(format, ap), true);
}
int _vsntprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list ap) {
    return TavCopyFormatted(buffer, count, TavFmt::FormatWV(format, ap), false);
}
int _vsctprintf(const wchar_t* format, va_list ap) { return (int)TavFmt::FormatWV(format, ap).size(); }
int wvsprintfW(wchar_t* buffer, const wchar_t* format, va_list ap) {
    int r = TavCopyFormatted(buffer, 1025, TavFmt::FormatWV(format, ap), false);
    return r < 0 ? 1024 : r;
}

// CString (wide) and CStringA (8-bit), the formatter behind Format and the
// printf family of the runtime.
//
// Format and its relatives are variadic templates: each argument is captured
// with its real type, so a CString passed for %s works and a 64-bit value
// passed for %d is read as the 32-bit int the platform reads. FormatV and the
// va_list functions read the list with the platform's sizes instead.
#pragma once

#include "core/codepage.h"
#include "core/types.h"

#include <concepts>
#include <cstdarg>
#include <string>
#include <type_traits>

// ---------------------------------------------------------------- formatter
namespace TavFmt {

// Tells which union member of Arg is in use. There is no kind for single characters: they arrive
// as integers, and the conversion in the format decides how they are shown.
enum class Kind : unsigned char { Signed, Unsigned, Double, Pointer, WStr, AStr };

// Text is borrowed, not copied: ws and as point into the caller's argument, so an Arg must not
// outlive the value it was made from. The constructor sets nothing, so kind and one member have to
// be filled together.
struct Arg {
    Kind kind;
    union {
        long long i;
        unsigned long long u;
        double d;
        const void* p;
        const wchar_t* ws;
        const char* as;
    };
};

// The branches run from special to general and their order matters. Since v is taken by reference,
// an array keeps its type until decay_t turns it into a pointer: for L"ab", T is wchar_t[3] and D
// is wchar_t*. That is why the pointers without const are tested too.
template <typename T>
Arg MakeArg(const T& v) {
    using D = std::remove_cv_t<std::decay_t<T>>;
    Arg a;
    if constexpr (std::is_same_v<D, bool>) {
        // bool needs its own branch before the integral one, which would otherwise accept it and
        // mark it unsigned.
        a.kind = Kind::Signed;
        a.i = v ? 1 : 0;
    } else if constexpr (std::is_enum_v<D>) {
        // An enum is not an integral type for the traits, so its underlying type supplies the
        // sign.
        a.kind = std::is_signed_v<std::underlying_type_t<D>> ? Kind::Signed : Kind::Unsigned;
        a.i = (long long)v;
    } else if constexpr (std::is_integral_v<D>) {
        if constexpr (std::is_signed_v<D>) {
            a.kind = Kind::Signed;
            // Widening keeps the value: an int of -1 becomes a 64-bit -1, whose low 32 bits are
            // still -1 when %d reads them.
            a.i = (long long)v;
        } else {
            a.kind = Kind::Unsigned;
            a.u = (unsigned long long)v;
        }
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = Kind::Double;
        a.d = (double)v;
    } else if constexpr (std::is_same_v<D, const wchar_t*> || std::is_same_v<D, wchar_t*>) {
        a.kind = Kind::WStr;
        // A null pointer is passed on as it is, so handling it is left to the formatter.
        a.ws = v;
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                         std::is_same_v<D, const unsigned char*> || std::is_same_v<D, unsigned char*>) {
        // Bytes held as unsigned char count as text. A signed char* is not listed here and falls
        // through to the plain pointer branch.
        a.kind = Kind::AStr;
        a.as = (const char*)v;
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        a.kind = Kind::Pointer;
        a.p = nullptr;
    } else if constexpr (std::is_pointer_v<D>) {
        // Has to follow the text pointer tests, because is_pointer_v is true for those as well and
        // would turn strings into addresses.
        a.kind = Kind::Pointer;
        a.p = (const void*)v;
    } else if constexpr (requires { { v.GetString() } -> std::convertible_to<const wchar_t*>; }) {
        a.kind = Kind::WStr;
        // Takes the string objects of this file, and any type with a matching GetString, without
        // needing their definition here. The pointer belongs to v. A temporary argument lives to
        // the end of the full expression, which covers the formatting call.
        a.ws = v.GetString();
    } else if constexpr (requires { { v.GetString() } -> std::convertible_to<const char*>; }) {
        a.kind = Kind::AStr;
        a.as = v.GetString();
    } else if constexpr (std::is_convertible_v<const T&, const wchar_t*>) {
        // Last resort for classes that offer only a conversion operator. A type convertible to
        // both widths is taken as wide, since this test comes first.
        a.kind = Kind::WStr;
        a.ws = static_cast<const wchar_t*>(v);
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        a.kind = Kind::AStr;
        a.as = static_cast<const char*>(v);
    } else {
        // The condition depends on T so that it is checked only when this branch is instantiated.
        // A plain `false` could be rejected even when no such argument is ever passed.
        static_assert(sizeof(T) == 0, "argument type cannot be formatted");
    }
    return a;
}

// The formatter proper. `args` may be null when n is 0.
std::wstring FormatW(const wchar_t* format, const Arg* args, size_t n);
std::string FormatA(const char* format, const Arg* args, size_t n);
// Without Arg there is no type information: the conversions in the format alone decide how much is
// taken from ap, so they must match what was passed. The caller's ap can't be read further
// afterwards and is only fit for va_end.
std::wstring FormatWV(const wchar_t* format, va_list ap);
std::string FormatAV(const char* format, va_list ap);
// %1 … %99 inserts with optional !printf-spec! (the message formatter).
std::wstring FormatMessageW(const wchar_t* format, const Arg* args, size_t n);
std::string FormatMessageA(const char* format, const Arg* args, size_t n);

// Chooses the function by character type so that templates such as Pack can be written once. Only
// wchar_t and char work: another type ends up at FormatA and fails to compile.
template <typename C>
inline std::basic_string<C> Format(const C* format, const Arg* args, size_t n) {
    if constexpr (std::is_same_v<C, wchar_t>)
        return FormatW(format, args, n);
    else
        return FormatA(format, args, n);
}
template <typename C>
inline std::basic_string<C> FormatV(const C* format, va_list ap) {
    if constexpr (std::is_same_v<C, wchar_t>)
        return FormatWV(format, ap);
    else
        return FormatAV(format, ap);
}
template <typename C>
inline std::basic_string<C> FormatMessage(const C* format, const Arg* args, size_t n) {
    if constexpr (std::is_same_v<C, wchar_t>)
        return FormatMessageW(format, args, n);
    else
        return FormatMessageA(format, args, n);
}

// Bridge from typed arguments to the formatter. Pack(L"%d-%s", 7, name) builds two entries, a
// Signed 7 and a WStr pointing into name, and passes n = 2. The array lives on the stack just for
// the call.
template <typename C, typename... A>
std::basic_string<C> Pack(const C* format, const A&... args) {
    // C++ has no arrays of length zero, so a call without arguments passes null and 0 instead. The
    // format still goes through the formatter, so %% is handled the same way.
    if constexpr (sizeof...(A) == 0) {
        return Format<C>(format, nullptr, 0);
    } else {
        const Arg packed[] = {MakeArg(args)...};
        return Format<C>(format, packed, sizeof...(A));
    }
}

// Loads a string resource (of the executable when instance is null); false
// when there is none or it is empty.
bool LoadResourceString(UINT id, std::wstring& out);
bool LoadResourceString(HINSTANCE instance, UINT id, std::wstring& out);

} // namespace TavFmt

// ---------------------------------------------------------------- the string class

template <typename XCHAR>
class CStringT {
public:
    using XCHAR_T = XCHAR;
    using YCHAR = std::conditional_t<std::is_same_v<XCHAR, wchar_t>, char, wchar_t>;
    using PXSTR = XCHAR*;
    using PCXSTR = const XCHAR*;
    using PYSTR = YCHAR*;
    using PCYSTR = const YCHAR*;
    using Str = std::basic_string<XCHAR>;

    // Allocates nothing: m_pStr stays null, which is the normal form of an empty string.
    CStringT() = default;
    // Copies are deep, with no sharing or reference count. The test is on IsEmpty, not on the
    // pointer, so copying a string whose block holds no text gives a null pointer again.
    CStringT(const CStringT& other) : m_pStr(other.IsEmpty() ? nullptr : new Str(*other.m_pStr)) {}
    // Taking the block over and clearing the source keeps one owner per block. The source is left
    // as a valid empty string.
    CStringT(CStringT&& other) noexcept : m_pStr(other.m_pStr) { other.m_pStr = nullptr; }
    // A pointer whose high bits are zero is a string resource id.
    CStringT(PCXSTR psz);
    CStringT(PCYSTR psz);
    CStringT(const unsigned char* psz) : CStringT(reinterpret_cast<const char*>(psz)) {}
    CStringT(PCXSTR pch, int length);
    CStringT(PCYSTR pch, int length);
    // Explicit, so a character doesn't silently become a string. The operators that accept a
    // character have overloads of their own.
    explicit CStringT(XCHAR ch, int repeat = 1);
    explicit CStringT(YCHAR ch, int repeat = 1);
    CStringT(const CStringT<YCHAR>& other);
    explicit CStringT(const Str& s) : m_pStr(s.empty() ? nullptr : new Str(s)) {}
    // The emptiness test comes first because s has no dependable content once it has been moved
    // from.
    explicit CStringT(Str&& s) : m_pStr(s.empty() ? nullptr : new Str(std::move(s))) {}
    ~CStringT() { delete m_pStr; }

    // Handles an empty source first, which also covers assigning an empty string to itself.
    // Otherwise the existing block is reused through S(), so its capacity can serve the new text.
    CStringT& operator=(const CStringT& other) {
        if (other.IsEmpty())
            Drop();
        else if (this != &other)
            S() = *other.m_pStr;
        return *this;
    }
    CStringT& operator=(CStringT&& other) noexcept {
        // Without this test a self-move would delete the block and then keep a pointer to it.
        if (this != &other) {
            delete m_pStr;
            m_pStr = other.m_pStr;
            other.m_pStr = nullptr;
        }
        return *this;
    }
    CStringT& operator=(PCXSTR psz);
    CStringT& operator=(PCYSTR psz);
    CStringT& operator=(const unsigned char* psz) { return *this = reinterpret_cast<const char*>(psz); }
    CStringT& operator=(XCHAR ch);
    CStringT& operator=(YCHAR ch);
    CStringT& operator=(const CStringT<YCHAR>& other);

    // S() creates the block even when s is empty, so a string can own a block and still have
    // length 0.
    CStringT& operator+=(const CStringT& s) { S() += s.S(); return *this; }
    CStringT& operator+=(PCXSTR psz);
    CStringT& operator+=(PCYSTR psz);
    CStringT& operator+=(XCHAR ch) { S() += ch; return *this; }
    CStringT& operator+=(YCHAR ch);
    CStringT& operator+=(const CStringT<YCHAR>& s);

    // ---- access
    int GetLength() const { return (int)S().size(); }
    // Goes by size and not by m_pStr, since a block may exist without text after a writing access.
    BOOL IsEmpty() const { return S().empty(); }
    void Empty() { Drop(); }
    XCHAR GetAt(int i) const;
    void SetAt(int i, XCHAR ch);
    // Returns a copy of the character, so `s[i] = ch` does not compile. SetAt is the way to write.
    XCHAR operator[](int i) const { return GetAt(i); }
    // Never null: an empty string without a block answers the shared empty text. The pointer must
    // not be written through, and it ends with the next change to the string or its destruction.
    operator PCXSTR() const { return S().c_str(); }
    PCXSTR GetString() const { return S().c_str(); }
    const Str& Std() const { return S(); }
    // The writable form allocates a block if there is none, even if the caller then only reads.
    // Use it on a const string to avoid that.
    Str& Std() { return S(); }

    // ---- buffers: the pointer stays valid until ReleaseBuffer or the next change
    PXSTR GetBuffer();
    // Pair with ReleaseBuffer after writing, so that the string's length is brought in line with
    // what was put into the buffer.
    PXSTR GetBuffer(int minLength);
    PXSTR GetBufferSetLength(int length);
    // By the usual CString convention, -1 takes the length up to the first NUL, so the buffer must
    // be terminated. Pass the length explicitly for text with embedded NULs.
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength);
    PXSTR LockBuffer() { return GetBuffer(); }
    // Nothing to undo: strings don't share blocks, so LockBuffer is simply GetBuffer.
    void UnlockBuffer() {}
    void Preallocate(int length);
    // Without a block this is the capacity of the shared empty string, so a value above 0 doesn't
    // prove that memory was allocated.
    int GetAllocLength() const { return (int)S().capacity(); }
    void FreeExtra() { S().shrink_to_fit(); }
    void Truncate(int length);

    // ---- appending
    void Append(const CStringT& s) { S() += s.S(); }
    void Append(PCXSTR psz);
    void Append(PCXSTR pch, int length);
    void AppendChar(XCHAR ch) { S() += ch; }
    void SetString(PCXSTR psz);
    void SetString(PCXSTR pch, int length);

    // ---- comparison
    int Compare(PCXSTR psz) const;
    int CompareNoCase(PCXSTR psz) const;
    int Collate(PCXSTR psz) const;
    int CollateNoCase(PCXSTR psz) const;

    // ---- searching and extraction
    int Find(XCHAR ch, int start = 0) const;
    int Find(PCXSTR sub, int start = 0) const;
    int ReverseFind(XCHAR ch) const;
    int FindOneOf(PCXSTR charSet) const;
    CStringT Mid(int first) const;
    CStringT Mid(int first, int count) const;
    CStringT Left(int count) const;
    CStringT Right(int count) const;
    CStringT SpanIncluding(PCXSTR charSet) const;
    CStringT SpanExcluding(PCXSTR charSet) const;
    // `start` carries the position from one call to the next, so a loop passes the same variable
    // each time, beginning at 0. By convention it becomes -1 when no token is left, and the end is
    // recognised by that rather than by the returned text.
    CStringT Tokenize(PCXSTR tokens, int& start) const;

    // ---- changing
    int Replace(XCHAR oldCh, XCHAR newCh);
    int Replace(PCXSTR oldText, PCXSTR newText);
    int Remove(XCHAR ch);
    int Insert(int index, XCHAR ch);
    int Insert(int index, PCXSTR psz);
    int Delete(int index, int count = 1);
    // The trimming and Make functions change the string itself and return a reference for
    // chaining, unlike Mid, Left and Right, which return new strings.
    CStringT& Trim();
    CStringT& Trim(XCHAR ch);
    CStringT& Trim(PCXSTR targets);
    CStringT& TrimLeft();
    CStringT& TrimLeft(XCHAR ch);
    CStringT& TrimLeft(PCXSTR targets);
    CStringT& TrimRight();
    CStringT& TrimRight(XCHAR ch);
    CStringT& TrimRight(PCXSTR targets);
    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse();

    // ---- formatting
    template <typename... A>
    void Format(PCXSTR format, const A&... args) { S() = TavFmt::Pack<XCHAR>(format, args...); }
    template <typename... A>
    void Format(UINT formatId, const A&... args) {
        CStringT f;
        // If the resource can't be loaded, the string keeps its old text and nothing is reported.
        // GetString gives a PCXSTR, which selects the overload above instead of this one.
        if (f.LoadString(formatId)) Format(f.GetString(), args...);
    }
    // The new text is complete in a temporary before S() is changed, so a string may be one of its
    // own arguments: with s holding "ab", s.AppendFormat(L"-%s", s) gives "ab-ab". The same holds
    // for Format.
    template <typename... A>
    void AppendFormat(PCXSTR format, const A&... args) { S() += TavFmt::Pack<XCHAR>(format, args...); }
    template <typename... A>
    void AppendFormat(UINT formatId, const A&... args) {
        CStringT f;
        if (f.LoadString(formatId)) AppendFormat(f.GetString(), args...);
    }
    void FormatV(PCXSTR format, va_list args);
    void AppendFormatV(PCXSTR format, va_list args);
    template <typename... A>
    void FormatMessage(PCXSTR format, const A&... args) {
        // Repeats the split in Pack, since an array can't be empty. Inserts are numbered from 1,
        // so %1 refers to packed[0] and "%2 %1" swaps two arguments.
        if constexpr (sizeof...(A) == 0) {
            S() = TavFmt::FormatMessage<XCHAR>(format, nullptr, 0);
        } else {
            const TavFmt::Arg packed[] = {TavFmt::MakeArg(args)...};
            S() = TavFmt::FormatMessage<XCHAR>(format, packed, sizeof...(A));
        }
    }
    template <typename... A>
    void FormatMessage(UINT formatId, const A&... args) {
        CStringT f;
        if (f.LoadString(formatId)) FormatMessage(f.GetString(), args...);
    }

    // ---- resources and automation strings
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE instance, UINT id);
    // The result is a separate BSTR owned by the caller, to be freed with SysFreeString unless it
    // is handed on.
    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;

    // ---- operators
    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT r(a); r.S() += b.S(); return r; }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT r(a); r.S() += b.S(); return r; }
    friend CStringT operator+(const CStringT& a, XCHAR b) { CStringT r(a); r.S() += b; return r; }
    // The count of 1 selects the repeating constructor, which is explicit and so has to be called
    // by name.
    friend CStringT operator+(XCHAR a, const CStringT& b) { CStringT r(a, 1); r.S() += b.S(); return r; }
    // In a chain such as x + L"," + y, the first + makes a temporary and this one appends to it,
    // saving a copy of the text per step. A named rvalue reference is an lvalue in expressions, so
    // std::move makes the return hand over the block rather than duplicate it.
    friend CStringT operator+(CStringT&& a, const CStringT& b) { a.S() += b.S(); return std::move(a); }
    friend CStringT operator+(CStringT&& a, PCXSTR b) { a += b; return std::move(a); }
    friend CStringT operator+(CStringT&& a, XCHAR b) { a.S() += b; return std::move(a); }

    // Compares lengths and all characters, including any after an embedded NUL. The forms with a
    // pointer go through Compare and know only NUL-terminated text.
    friend bool operator==(const CStringT& a, const CStringT& b) { return a.S() == b.S(); }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
    // The string must be exactly one character long, so an empty string does not equal a NUL
    // character.
    friend bool operator==(const CStringT& a, XCHAR b) { return a.S().size() == 1 && a.S()[0] == b; }
    friend bool operator==(XCHAR a, const CStringT& b) { return b.S().size() == 1 && b.S()[0] == a; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
    friend bool operator!=(PCXSTR a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, XCHAR b) { return !(a == b); }
    friend bool operator!=(XCHAR a, const CStringT& b) { return !(a == b); }
    // b is converted to a pointer for Compare, so its text counts only up to its first NUL, unlike
    // in == between two strings.
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.Compare(b) < 0; }
    friend bool operator<(const CStringT& a, PCXSTR b) { return a.Compare(b) < 0; }
    // The pointer can't be the object Compare is called on, so the question is turned round: L"a"
    // < s becomes s.Compare(L"a") > 0. The other operators with the pointer on the left do the
    // same.
    friend bool operator<(PCXSTR a, const CStringT& b) { return b.Compare(a) > 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) { return a.Compare(b) > 0; }
    friend bool operator>(const CStringT& a, PCXSTR b) { return a.Compare(b) > 0; }
    friend bool operator>(PCXSTR a, const CStringT& b) { return b.Compare(a) < 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Compare(b) <= 0; }
    friend bool operator<=(const CStringT& a, PCXSTR b) { return a.Compare(b) <= 0; }
    friend bool operator<=(PCXSTR a, const CStringT& b) { return b.Compare(a) >= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Compare(b) >= 0; }
    friend bool operator>=(const CStringT& a, PCXSTR b) { return a.Compare(b) >= 0; }
    friend bool operator>=(PCXSTR a, const CStringT& b) { return b.Compare(a) <= 0; }

    // Length of a NUL-terminated string (0 for null).
    static int StringLength(PCXSTR psz);

private:
    void AssignResourceOr(PCXSTR psz);
    // The characters live in a block of their own, none while empty: an
    // empty string is one null pointer, the size of most strings kept in
    // objects.
    static const Str& EmptyStr() {
        // One object per character type, created on first use and then only read. It gives c_str()
        // something to point at while m_pStr is null.
        static const Str empty;
        return empty;
    }
    // Reading never allocates, and const members get this form. The other form creates the block
    // on demand, so the constness of the object decides whether an empty string starts to own
    // memory.
    const Str& S() const { return m_pStr != nullptr ? *m_pStr : EmptyStr(); }
    Str& S() {
        if (m_pStr == nullptr) m_pStr = new Str;
        return *m_pStr;
    }
    void Drop() {
        delete m_pStr;
        // Clearing the pointer is what makes the string empty and keeps the destructor from
        // deleting the block a second time.
        m_pStr = nullptr;
    }
    // Owned by this object alone, either null or a block from new. Each constructor and assignment
    // has to keep that, because the destructor deletes it unconditionally.
    Str* m_pStr = nullptr;
};

typedef CStringT<wchar_t> CStringW;
typedef CStringT<char> CStringA;
typedef CStringW CString;
// These are names for one type and not classes of their own, so two overloads that differ only in
// them would collide.
typedef CString CSimpleString;

// Tells each including file not to instantiate the class itself but to rely on one explicit
// instantiation. Members declared here without a body are therefore available for these two
// character types. Member templates such as Format are still instantiated where they are called.
extern template class CStringT<wchar_t>;
extern template class CStringT<char>;

// Copies the iSubString-th piece of a text cut at chSep; FALSE (and an empty
// result) when there are fewer pieces.
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep = L'\n');

// ---------------------------------------------------------------- printf family
// The buffer forms write at most `count` characters including the NUL and
// answer the length written, or -1 when the text did not fit (the buffer
// then holds as much as fitted, NUL-terminated when count > 0).
int TavCopyFormatted(wchar_t* buffer, size_t count, const std::wstring& text, bool truncateIsError);
int TavCopyFormattedA(char* buffer, size_t count, const std::string& text, bool truncateIsError);

template <typename... A>
int _stprintf(wchar_t* buffer, const wchar_t* format, const A&... args) {
    // The largest size_t stands for no limit, so the caller must ensure that the buffer holds the
    // whole text and its NUL.
    return TavCopyFormatted(buffer, (size_t)-1, TavFmt::Pack<wchar_t>(format, args...), false);
}
template <typename... A>
int _stprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, const A&... args) {
    return TavCopyFormatted(buffer, count, TavFmt::Pack<wchar_t>(format, args...), true);
}
template <size_t N, typename... A>
int _stprintf_s(wchar_t (&buffer)[N], const wchar_t* format, const A&... args) {
    // N is deduced from the array and counts characters, not bytes. A pointer doesn't match this
    // overload and needs an explicit count.
    return TavCopyFormatted(buffer, N, TavFmt::Pack<wchar_t>(format, args...), true);
}
template <typename... A>
int _sntprintf(wchar_t* buffer, size_t count, const wchar_t* format, const A&... args) {
    return TavCopyFormatted(buffer, count, TavFmt::Pack<wchar_t>(format, args...), false);
}
template <typename... A>
int _sntprintf_s(wchar_t* buffer, size_t size, size_t count, const wchar_t* format, const A&... args) {
    // count excludes the NUL while TavCopyFormatted includes it, hence the + 1, and the buffer
    // size caps the result. Size 10 with count 4 gives a limit of 5, and size 4 with count 10
    // gives 4.
    return TavCopyFormatted(buffer, size < count + 1 ? size : count + 1, TavFmt::Pack<wchar_t>(format, args...), false);
}
template <size_t N, typename... A>
int _sntprintf_s(wchar_t (&buffer)[N], size_t count, const wchar_t* format, const A&... args) {
    return _sntprintf_s(buffer, N, count, format, args...);
}
// wsprintf writes at most 1024 characters.
template <typename... A>
int wsprintfW(wchar_t* buffer, const wchar_t* format, const A&... args) {
    // 1025 is 1024 characters plus the NUL. A text of 2000 characters doesn't fit and yields -1,
    // which becomes 1024, the number of characters actually stored.
    int r = TavCopyFormatted(buffer, 1025, TavFmt::Pack<wchar_t>(format, args...), false);
    return r < 0 ? 1024 : r;
}
// A macro replaces the name wherever it appears in later code, including members of other classes
// called wsprintf.
#define wsprintf wsprintfW
#define swprintf_s _stprintf_s
int _vstprintf(wchar_t* buffer, const wchar_t* format, va_list ap);
int _vstprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list ap);
int _vsntprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list ap);
// Only measures: it answers the length without the NUL, so a buffer for the text needs one
// character more.
int _vsctprintf(const wchar_t* format, va_list ap);
int wvsprintfW(wchar_t* buffer, const wchar_t* format, va_list ap);
#define wvsprintf wvsprintfW

// 8-bit forms.
template <typename... A>
int TavSprintfA(char* buffer, size_t count, const char* format, const A&... args) {
    return TavCopyFormattedA(buffer, count, TavFmt::Pack<char>(format, args...), false);
}

// TRACE with typed arguments (CString arguments work); output only when the
// environment variable TAVIRO_TRACE is set.
void TavTraceText(const std::wstring& text);
bool TavTraceEnabled();
template <typename... A>
void AfxTrace(LPCTSTR format, const A&... args) {
    // The check comes before Pack so that disabled tracing costs no formatting. The arguments are
    // still evaluated by the caller, since this is a function and not a macro.
    if (TavTraceEnabled()) TavTraceText(TavFmt::Pack<wchar_t>(format, args...));
}

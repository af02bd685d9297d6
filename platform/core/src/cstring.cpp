/*
 * Implements one string class template for wide and narrow characters, working on the text object
 * that S() returns. Text of the other width passes through Convert and the ANSI code page before
 * it is stored. Construction and assignment from a pointer also accept a resource id in pointer
 * form, which leads to LoadString and TavFmt. Positions and lengths are int, and out-of-range ones
 * are mostly clamped. GetBuffer lends the text out for direct writing, and ReleaseBuffer must
 * follow to set the length again.
 */
#include "core/cstring.h"

#include "core/nls.h"
#include "core/variant.h"
#include "resources/resources.h"

#include <algorithm>
#include <cstring>

namespace {

// Text of the other width, through the ANSI code page.
std::wstring Widen(const char* s, size_t n) {
    std::wstring r;
    r.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // The unsigned cast keeps bytes from 0x80 up from turning negative. Each byte gives one
        // wide character, so the length is unchanged.
        wchar_t w = TavAnsiToWide((unsigned char)s[i]);
        r.push_back(w);
    }
    return r;
}
std::string Narrow(const wchar_t* s, size_t n) {
    std::string r;
    r.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        int b = TavWideToAnsi(s[i]);
        // A character with no byte in the code page becomes a question mark, which keeps the
        // length the same.
        r.push_back(b < 0 ? '?' : (char)b);
    }
    return r;
}

// Picks the conversion at compile time. It works by count, so embedded NULs survive, and s must
// point to at least n characters.
template <typename Dst, typename Src>
std::basic_string<Dst> Convert(const Src* s, size_t n) {
    if constexpr (std::is_same_v<Dst, Src>)
        return std::basic_string<Dst>(s, n);
    else if constexpr (std::is_same_v<Dst, wchar_t>)
        return Widen(s, n);
    else
        return Narrow(s, n);
}

template <typename C>
size_t Len(const C* s) {
    if (!s) return 0;
    if constexpr (std::is_same_v<C, wchar_t>)
        return std::wcslen(s);
    else
        return std::strlen(s);
}

// The loop stops at the set's terminator, so a NUL character is never found in a set. A null set
// contains nothing.
template <typename C>
bool InSet(C c, const C* set) {
    if (!set) return false;
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// Null has to be ruled out first, because IS_INTRESOURCE is true for it and it would be looked up
// as string 0.
inline bool IsResourceId(const void* p) { return p && IS_INTRESOURCE(p); }

template <typename C>
C Upper(C c) {
    if constexpr (std::is_same_v<C, wchar_t>) {
        return TavToUpper(c);
    } else {
        // Changes case through the wide tables and back. If the result has no byte in the code
        // page, the character stays as it was.
        int b = TavWideToAnsi(TavToUpper(TavAnsiToWide((unsigned char)c)));
        return b < 0 ? c : (char)b;
    }
}
template <typename C>
C Lower(C c) {
    if constexpr (std::is_same_v<C, wchar_t>) {
        return TavToLower(c);
    } else {
        int b = TavWideToAnsi(TavToLower(TavAnsiToWide((unsigned char)c)));
        return b < 0 ? c : (char)b;
    }
}
template <typename C>
bool Space(C c) {
    // The narrow test takes the blank and codes 9 to 13, tab to carriage return. Bytes from 0x80
    // up do not count as space.
    if constexpr (std::is_same_v<C, wchar_t>)
        return TavIsSpace(c);
    else
        return c == ' ' || (c >= 9 && c <= 13);
}

} // namespace

// Resource strings come through LoadStringW: with a zero buffer size it
// answers a read-only pointer to the counted text.
bool TavFmt::LoadResourceString(UINT id, std::wstring& out) { return LoadResourceString(nullptr, id, out); }

bool TavFmt::LoadResourceString(HINSTANCE instance, UINT id, std::wstring& out) {
    LPCWSTR text = nullptr;
    // The address of the pointer is passed in place of a buffer. The text is not sure to end in a
    // NUL, so n has to be used as its length.
    int n = LoadStringW(instance ? instance : TavGetResourceInstance(), id, (LPWSTR)&text, 0);
    // A missing or empty string counts as failure and leaves the output untouched.
    if (n <= 0 || !text) return false;
    out.assign(text, (size_t)n);
    return true;
}

// ---------------------------------------------------------------- construction
template <typename XCHAR>
int CStringT<XCHAR>::StringLength(PCXSTR psz) {
    return (int)Len(psz);
}

template <typename XCHAR>
void CStringT<XCHAR>::AssignResourceOr(PCXSTR psz) {
    if (IsResourceId(psz)) {
        // If the resource is missing, LoadString changes nothing: a new string stays empty, and an
        // assigned one keeps its old text.
        LoadString((UINT)(uintptr_t)psz);
    } else if (psz && *psz) {
        S().assign(psz);
    } else {
        Drop();
    }
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCXSTR psz) {
    AssignResourceOr(psz);
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCYSTR psz) {
    if (IsResourceId(psz)) LoadString((UINT)(uintptr_t)psz);
    else if (psz) S() = Convert<XCHAR>(psz, Len(psz));
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCXSTR pch, int length) {
    // Takes exactly length characters, including NULs, and does not look for a resource id. Null
    // or a length below one leaves the string empty.
    if (pch && length > 0) S().assign(pch, (size_t)length);
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCYSTR pch, int length) {
    if (pch && length > 0) S() = Convert<XCHAR>(pch, (size_t)length);
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(XCHAR ch, int repeat) {
    if (repeat > 0) S().assign((size_t)repeat, ch);
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(YCHAR ch, int repeat) {
    if (repeat > 0) {
        // Converted once and then appended repeat times.
        auto one = Convert<XCHAR>(&ch, 1);
        for (int i = 0; i < repeat; ++i) S() += one;
    }
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(const CStringT<YCHAR>& other) {
    if (!other.IsEmpty()) S() = Convert<XCHAR>(other.GetString(), (size_t)other.GetLength());
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(PCXSTR psz) {
    if (IsResourceId(psz)) {
        AssignResourceOr(psz);
    } else if (psz) {
        // The source may point into this string.
        Str copy(psz);
        // Swapping in a finished copy lets a string be assigned from its own tail, such as its
        // text from offset 2.
        S().swap(copy);
    } else {
        S().clear();
    }
    return *this;
}

// Goes through a temporary, so a resource id that cannot be loaded leaves the string empty,
// whereas the same-width assignment keeps the old text.
template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(PCYSTR psz) {
    *this = CStringT(psz);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(XCHAR ch) {
    S().assign(1, ch);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(YCHAR ch) {
    S() = Convert<XCHAR>(&ch, 1);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(const CStringT<YCHAR>& other) {
    S() = Convert<XCHAR>(other.GetString(), (size_t)other.GetLength());
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(PCXSTR psz) {
    Append(psz);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(PCYSTR psz) {
    // A resource id is skipped here; nothing is loaded or added.
    if (psz && !IsResourceId(psz)) S() += Convert<XCHAR>(psz, Len(psz));
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(YCHAR ch) {
    S() += Convert<XCHAR>(&ch, 1);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(const CStringT<YCHAR>& s) {
    S() += Convert<XCHAR>(s.GetString(), (size_t)s.GetLength());
    return *this;
}

// ---------------------------------------------------------------- access
template <typename XCHAR>
XCHAR CStringT<XCHAR>::GetAt(int i) const {
    // An index equal to the length is allowed and gives 0, as the terminator would. The test below
    // also returns 0 for indexes further out.
    ASSERT(i >= 0 && i <= GetLength());
    if (i < 0 || i >= GetLength()) return 0;
    return S()[(size_t)i];
}

template <typename XCHAR>
void CStringT<XCHAR>::SetAt(int i, XCHAR ch) {
    ASSERT(i >= 0 && i < GetLength());
    if (i < 0 || i >= GetLength()) return;
    S()[(size_t)i] = ch;
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBuffer() {
    return S().data();
}

// Until ReleaseBuffer runs, the length is the enlarged one. With "abc" and a minimum of 10,
// GetLength gives 10 until the NUL at index 3 is found and the text is cut back to 3.
template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBuffer(int minLength) {
    // The buffer holds at least minLength characters plus the NUL; the
    // current text stays in front, the rest is zero-filled.
    if (minLength > GetLength()) S().resize((size_t)minLength);
    return S().data();
}

// Unlike GetBuffer, this also shortens the text when length is below the current one.
template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBufferSetLength(int length) {
    S().resize(length > 0 ? (size_t)length : 0);
    return S().data();
}

// A negative length means up to the first NUL. Both branches are capped at the present size, so
// this can shorten the text but not lengthen it.
template <typename XCHAR>
void CStringT<XCHAR>::ReleaseBuffer(int newLength) {
    size_t cap = S().size();
    size_t n;
    if (newLength < 0) {
        n = 0;
        const XCHAR* p = S().data();
        while (n < cap && p[n]) ++n;
    } else {
        n = std::min((size_t)newLength, cap);
    }
    S().resize(n);
}

template <typename XCHAR>
void CStringT<XCHAR>::ReleaseBufferSetLength(int newLength) {
    // Negative becomes zero here, so it empties the string and does not start a search for the
    // NUL.
    ReleaseBuffer(newLength < 0 ? 0 : newLength);
}

template <typename XCHAR>
void CStringT<XCHAR>::Preallocate(int length) {
    if (length > 0) S().reserve((size_t)length);
}

template <typename XCHAR>
void CStringT<XCHAR>::Truncate(int length) {
    // Can only shorten; a negative or larger length is ignored.
    if (length >= 0 && length < GetLength()) S().resize((size_t)length);
}

template <typename XCHAR>
void CStringT<XCHAR>::Append(PCXSTR psz) {
    if (psz) S().append(psz);
}

template <typename XCHAR>
void CStringT<XCHAR>::Append(PCXSTR pch, int length) {
    if (pch && length > 0) S().append(pch, (size_t)length);
}

template <typename XCHAR>
void CStringT<XCHAR>::SetString(PCXSTR psz) {
    *this = psz;
}

template <typename XCHAR>
void CStringT<XCHAR>::SetString(PCXSTR pch, int length) {
    if (pch && length > 0) {
        // Copied before the swap because pch may point into this string.
        Str copy(pch, (size_t)length);
        S().swap(copy);
    } else {
        S().clear();
    }
}

// ---------------------------------------------------------------- comparison
template <typename XCHAR>
int CStringT<XCHAR>::Compare(PCXSTR psz) const {
    // Null compares as an empty string.
    if (!psz) return S().empty() ? 0 : 1;
    const XCHAR* a = S().c_str();
    const XCHAR* b = psz;
    for (;; ++a, ++b) {
        using U = std::make_unsigned_t<XCHAR>;
        // Compared as unsigned, so narrow bytes from 0x80 up sort after ASCII. The loop ends at
        // the first shared NUL, so text behind an embedded NUL plays no part.
        U x = (U)*a, y = (U)*b;
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

template <typename XCHAR>
int CStringT<XCHAR>::CompareNoCase(PCXSTR psz) const {
    if (!psz) return S().empty() ? 0 : 1;
    if constexpr (std::is_same_v<XCHAR, wchar_t>)
        return TavCompareNoCase(S().c_str(), psz);
    else
        return TavCompareNoCaseA(S().c_str(), psz);
}

template <typename XCHAR>
int CStringT<XCHAR>::Collate(PCXSTR psz) const {
    if (!psz) return S().empty() ? 0 : 1;
    std::wstring a = Convert<wchar_t>(S().c_str(), S().size());
    std::wstring b = Convert<wchar_t>(psz, Len(psz));
    // CompareStringW answers 1, 2 or 3 for less, equal and greater; taking away CSTR_EQUAL, which
    // is 2, gives -1, 0 or 1. The length -1 makes it stop at the NUL.
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1) - CSTR_EQUAL;
}

template <typename XCHAR>
int CStringT<XCHAR>::CollateNoCase(PCXSTR psz) const {
    if (!psz) return S().empty() ? 0 : 1;
    std::wstring a = Convert<wchar_t>(S().c_str(), S().size());
    std::wstring b = Convert<wchar_t>(psz, Len(psz));
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) - CSTR_EQUAL;
}

// ---------------------------------------------------------------- searching
template <typename XCHAR>
int CStringT<XCHAR>::Find(XCHAR ch, int start) const {
    if (start < 0) start = 0;
    if (start >= GetLength()) return -1;
    size_t r = S().find(ch, (size_t)start);
    return r == Str::npos ? -1 : (int)r;
}

template <typename XCHAR>
int CStringT<XCHAR>::Find(PCXSTR sub, int start) const {
    if (!sub) return -1;
    if (start < 0) start = 0;
    // Unlike the single-character search, a start equal to the length is allowed, since an empty
    // substring matches there.
    if (start > GetLength()) return -1;
    size_t r = S().find(sub, (size_t)start);
    return r == Str::npos ? -1 : (int)r;
}

template <typename XCHAR>
int CStringT<XCHAR>::ReverseFind(XCHAR ch) const {
    size_t r = S().rfind(ch);
    return r == Str::npos ? -1 : (int)r;
}

template <typename XCHAR>
int CStringT<XCHAR>::FindOneOf(PCXSTR charSet) const {
    if (!charSet || !*charSet) return -1;
    size_t r = S().find_first_of(charSet);
    return r == Str::npos ? -1 : (int)r;
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int first) const {
    // A negative first counts as 0 here too, so the whole string is returned. A first past the end
    // gives a negative count, which the other overload turns into 0.
    return Mid(first, GetLength() - (first < 0 ? 0 : first));
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int first, int count) const {
    int len = GetLength();
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    // First must be clamped before it is used below, as substr throws for a position past the end.
    // For "hello" with first 3 and count 10, count becomes 2 and the result is "lo". Comparing
    // with len - first avoids the overflow that first + count could cause.
    if (first > len) first = len;
    if (count > len - first) count = len - first;
    return CStringT(S().substr((size_t)first, (size_t)count));
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Left(int count) const {
    if (count < 0) count = 0;
    if (count >= GetLength()) return *this;
    return CStringT(S().substr(0, (size_t)count));
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Right(int count) const {
    if (count < 0) count = 0;
    if (count >= GetLength()) return *this;
    return CStringT(S().substr(S().size() - (size_t)count));
}

// Returns the leading run of characters found in the set; a null set gives an empty string.
template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::SpanIncluding(PCXSTR charSet) const {
    size_t n = 0;
    while (n < S().size() && InSet(S()[n], charSet)) ++n;
    return Left((int)n);
}

// Returns the text before the first character found in the set; a null set gives the whole string.
template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::SpanExcluding(PCXSTR charSet) const {
    size_t n = 0;
    while (n < S().size() && !InSet(S()[n], charSet)) ++n;
    return Left((int)n);
}

// Call repeatedly with the same start variable until it turns -1. For "a,,b" split at a comma, the
// first call returns "a" and sets start to 2, the next returns "b" and sets it to 5, and the third
// sets -1. Runs of delimiters are skipped, so empty tokens are not returned.
template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Tokenize(PCXSTR tokens, int& start) const {
    if (start < 0) return CStringT();
    int len = GetLength();
    if (!tokens || !*tokens) {
        // No delimiters: the rest of the string is one token.
        if (start < len) {
            CStringT r = Mid(start);
            // The rest is handed out once; the following call finds start at the end and sets it
            // to -1.
            start = len;
            return r;
        }
        start = -1;
        return CStringT();
    }
    int i = start;
    while (i < len && InSet(S()[(size_t)i], tokens)) ++i;
    if (i >= len) {
        start = -1;
        return CStringT();
    }
    int j = i;
    while (j < len && !InSet(S()[(size_t)j], tokens)) ++j;
    // Steps over the delimiter. After the last token this can be one past the length, which the
    // next call treats as the end.
    start = j + 1;
    return Mid(i, j - i);
}

// ---------------------------------------------------------------- changing
template <typename XCHAR>
int CStringT<XCHAR>::Replace(XCHAR oldCh, XCHAR newCh) {
    int n = 0;
    // Equal characters report 0 replacements, even if the character occurs.
    if (oldCh == newCh) return 0;
    for (auto& c : S())
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    return n;
}

// Builds the result from left to right, without overlaps and without searching the inserted text
// again. Replacing "aa" by "b" in "aaa" gives "ba" and returns 1. A null newText deletes the
// matches.
template <typename XCHAR>
int CStringT<XCHAR>::Replace(PCXSTR oldText, PCXSTR newText) {
    size_t oldLen = Len(oldText);
    if (oldLen == 0) return 0;
    Str replacement = newText ? Str(newText) : Str();
    Str pattern(oldText, oldLen);
    Str result;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = S().find(pattern, pos);
        if (hit == Str::npos) break;
        result.append(S(), pos, hit - pos);
        result += replacement;
        pos = hit + oldLen;
        ++n;
    }
    // Without a hit the string is left alone; otherwise the tail after the last match is added
    // before the swap.
    if (n) {
        result.append(S(), pos, Str::npos);
        S().swap(result);
    }
    return n;
}

template <typename XCHAR>
int CStringT<XCHAR>::Remove(XCHAR ch) {
    size_t before = S().size();
    // Moves the kept characters together in one pass and then cuts off the rest.
    S().erase(std::remove(S().begin(), S().end(), ch), S().end());
    return (int)(before - S().size());
}

template <typename XCHAR>
int CStringT<XCHAR>::Insert(int index, XCHAR ch) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    S().insert((size_t)index, 1, ch);
    return GetLength();
}

template <typename XCHAR>
int CStringT<XCHAR>::Insert(int index, PCXSTR psz) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    if (psz) {
        // The copy keeps the source intact if psz points into this string, which the insertion
        // shifts.
        Str copy(psz);
        S().insert((size_t)index, copy);
    }
    return GetLength();
}

template <typename XCHAR>
int CStringT<XCHAR>::Delete(int index, int count) {
    if (index < 0) index = 0;
    int len = GetLength();
    if (count > 0 && index < len) {
        // Written as a subtraction so that a huge count cannot overflow. Deleting from index 2 of
        // "hello" with the largest int cuts count to 3 and leaves "he".
        if (count > len - index) count = len - index;
        S().erase((size_t)index, (size_t)count);
    }
    return GetLength();
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimLeft() {
    size_t n = 0;
    while (n < S().size() && Space(S()[n])) ++n;
    S().erase(0, n);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimLeft(XCHAR ch) {
    size_t n = 0;
    while (n < S().size() && S()[n] == ch) ++n;
    S().erase(0, n);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimLeft(PCXSTR targets) {
    if (!targets || !*targets) return *this;
    size_t n = 0;
    while (n < S().size() && InSet(S()[n], targets)) ++n;
    S().erase(0, n);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimRight() {
    size_t n = S().size();
    while (n > 0 && Space(S()[n - 1])) --n;
    S().resize(n);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimRight(XCHAR ch) {
    size_t n = S().size();
    while (n > 0 && S()[n - 1] == ch) --n;
    S().resize(n);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimRight(PCXSTR targets) {
    // Without targets nothing is trimmed; white space is not assumed.
    if (!targets || !*targets) return *this;
    size_t n = S().size();
    while (n > 0 && InSet(S()[n - 1], targets)) --n;
    S().resize(n);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::Trim() {
    // Trimming the right end first leaves fewer characters to move when the left end is erased.
    return TrimRight().TrimLeft();
}
template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::Trim(XCHAR ch) {
    return TrimRight(ch).TrimLeft(ch);
}
template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::Trim(PCXSTR targets) {
    return TrimRight(targets).TrimLeft(targets);
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeUpper() {
    // Works one character at a time, so the length does not change.
    for (auto& c : S()) c = Upper(c);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeLower() {
    for (auto& c : S()) c = Lower(c);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeReverse() {
    std::reverse(S().begin(), S().end());
    return *this;
}

// ---------------------------------------------------------------- formatting
template <typename XCHAR>
void CStringT<XCHAR>::FormatV(PCXSTR format, va_list args) {
    // The formatted text is complete before it is assigned, so arguments may point into this
    // string. The va_list is used up, and ending it is left to the caller.
    S() = TavFmt::FormatV<XCHAR>(format, args);
}

template <typename XCHAR>
void CStringT<XCHAR>::AppendFormatV(PCXSTR format, va_list args) {
    S() += TavFmt::FormatV<XCHAR>(format, args);
}

// ---------------------------------------------------------------- resources
template <typename XCHAR>
BOOL CStringT<XCHAR>::LoadString(UINT id) {
    return LoadString(nullptr, id);
}

template <typename XCHAR>
BOOL CStringT<XCHAR>::LoadString(HINSTANCE instance, UINT id) {
    std::wstring text;
    // On failure the current text is kept.
    if (!TavFmt::LoadResourceString(instance, id, text)) return FALSE;
    S() = Convert<XCHAR>(text.c_str(), text.size());
    return TRUE;
}

template <typename XCHAR>
BSTR CStringT<XCHAR>::AllocSysString() const {
    std::wstring w = Convert<wchar_t>(S().c_str(), S().size());
    // The counted form keeps embedded NULs. The caller owns the result and frees it with
    // SysFreeString.
    return SysAllocStringLen(w.c_str(), (UINT)w.size());
}

template <typename XCHAR>
BSTR CStringT<XCHAR>::SetSysString(BSTR* pbstr) const {
    std::wstring w = Convert<wchar_t>(S().c_str(), S().size());
    // Replaces the string held at pbstr, so other pointers to the old one are no longer valid.
    SysReAllocStringLen(pbstr, w.c_str(), (UINT)w.size());
    return *pbstr;
}

// The template bodies are in this source file, so other files can link only against these two
// instantiations.
template class CStringT<wchar_t>;
template class CStringT<char>;

// Fetches one field by zero-based index. Empty fields count: in "a,,b" split at a comma, index 1
// succeeds with an empty string, index 2 gives "b" and index 3 fails.
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep) {
    // Emptied before parsing, so failure leaves an empty string; the source must therefore not be
    // rString's own text.
    rString.Empty();
    if (!lpszFullString || iSubString < 0) return FALSE;
    const wchar_t* p = lpszFullString;
    for (; iSubString > 0; --iSubString) {
        p = std::wcschr(p, chSep);
        // For a zero separator wcschr finds the terminator, and stepping on would leave the
        // string. Only index 0 works then, and it gives the whole text.
        if (!p || !chSep) return FALSE;
        ++p;
    }
    const wchar_t* end = chSep ? std::wcschr(p, chSep) : nullptr;
    rString = CString(p, end ? (int)(end - p) : (int)std::wcslen(p));
    return TRUE;
}

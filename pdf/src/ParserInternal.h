// Shared helpers of the engine's sources.
#pragma once

#include "pdf/BrevantPdfParser.h"
#include "Decryption.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace BrevantPdf {

// Text of source bytes: the ANSI code page, up to the first NUL.
CString AnsiText(const BYTE* bytes, int n);

// The C library's wcstol with base 10 as the 32-bit data model has it:
// leading white space, an optional sign, decimal digits; clamped to the
// 32-bit range; 0 without digits.
LONG ParseLong(const wchar_t* text);
LONG ParseLong(const BYTE* bytes, int n);

// First index of the pattern in bytes[from, n), or -1.
int FindBytes(const BYTE* bytes, int n, const char* pattern, int patternLength, int from = 0);

inline bool IsUsableNumber(LONG value) {
    return value >= 1 && (DWORD)value <= CBrevantPdfParser::kMaxObjectNumber;
}

// A list of numbers with a set beside it, for "append when not in it yet".
// A walk over a whole tree can keep its set as a bitmap of the numbers
// below a bound instead.
struct NumberSeq {
    std::vector<DWORD> items;
    NumberSet seen;
    std::vector<uint64_t> bits;
    DWORD bound = 0;

    void UseBitmap(DWORD numbersBelow) {
        bound = numbersBelow;
        bits.assign(((size_t)numbersBelow + 63) / 64, 0);
    }
    bool Contains(DWORD n) const {
        if (n < bound) return (bits[n >> 6] >> (n & 63)) & 1;
        return seen.Contains(n);
    }
    // Marks the number; true when it was not marked yet. A set that grows
    // large becomes a bitmap of the format's numbers (1 MB), which costs
    // less than a hash entry per number.
    bool Mark(DWORD n) {
        if (n < bound) {
            uint64_t& word = bits[n >> 6];
            const uint64_t mask = (uint64_t)1 << (n & 63);
            if (word & mask) return false;
            word |= mask;
            return true;
        }
        if (bound == 0 && seen.Size() >= kBitmapFrom) {
            UseBitmap(CBrevantPdfParser::kMaxObjectNumber + 1);
            NumberSet rest;
            seen.ForEach([&](DWORD m) {
                if (m < bound)
                    bits[m >> 6] |= (uint64_t)1 << (m & 63);
                else
                    rest.Insert(m, Nothing());
            });
            seen = std::move(rest);
            return Mark(n);
        }
        return seen.Insert(n, Nothing());
    }
    static const size_t kBitmapFrom = 65536;
    bool AddUnique(DWORD n) {
        if (!Mark(n)) return false;
        items.push_back(n);
        return true;
    }
};

std::vector<DWORD> ToVector(const CDWordList& list);

// White space of the format (NUL included) and the ends of a name.
inline bool IsWhite(BYTE c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
// What may follow a keyword: white space or a delimiter (the zeros after
// the last byte of the file count as white space).
inline bool IsTokenEnd(BYTE c) {
    return IsWhite(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}
inline bool IsDigit(BYTE c) { return c >= '0' && c <= '9'; }
inline bool IsNameEnd(BYTE c) {
    return IsWhite(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')';
}

// First index of the name (a whole name, not the start of a longer one).
inline int FindName(const BYTE* bytes, int n, const char* name, int from = 0) {
    const int length = (int)strlen(name);
    for (int i = FindBytes(bytes, n, name, length, from); i >= 0; i = FindBytes(bytes, n, name, length, i + 1))
        if (i + length >= n || IsNameEnd(bytes[i + length])) return i;
    return -1;
}

// Where the value after "/Parent " begins in a text of n characters: the
// key not at the text's start, a blank after it, then a word and a blank;
// -1 when the text holds no such entry.
template <typename C>
int ParentValueStart(const C* text, int n) {
    static const char key[] = "/Parent";
    int p = -1;
    for (int i = 0; i + 7 <= n && p < 0; ++i) {
        int k = 0;
        while (k < 7 && text[i + k] == (C)key[k]) ++k;
        if (k == 7) p = i;
    }
    if (p < 1) return -1;
    int s = p;
    while (s < n && text[s] != (C)' ') ++s;
    if (s >= n) return -1;
    int t = s + 1;
    while (t < n && text[t] != (C)' ') ++t;
    if (t >= n || t <= s + 1) return -1;
    return s + 1;
}

inline int SkipWhite(const BYTE* bytes, int n, int i) {
    while (i < n && IsWhite(bytes[i])) ++i;
    return i;
}

// The name that follows the key (after blanks and an opening "["), or -1.
inline int ValueName(const BYTE* bytes, int n, const char* key) {
    const int at = FindName(bytes, n, key);
    if (at < 0) return -1;
    int i = SkipWhite(bytes, n, at + (int)strlen(key));
    if (i < n && bytes[i] == '[') i = SkipWhite(bytes, n, i + 1);
    return i < n && bytes[i] == '/' ? i : -1;
}

inline bool NameIs(const BYTE* bytes, int n, int at, const char* name) {
    const int length = (int)strlen(name);
    return at >= 0 && at + length <= n && memcmp(bytes + at, name, (size_t)length) == 0 &&
           (at + length == n || IsNameEnd(bytes[at + length]));
}

// The integer that follows the key, or -1.
inline LONG ValueInt(const BYTE* bytes, int n, const char* key) {
    const int at = FindName(bytes, n, key);
    if (at < 0) return -1;
    const int i = SkipWhite(bytes, n, at + (int)strlen(key));
    if (i >= n || bytes[i] < '0' || bytes[i] > '9') return -1;
    return ParseLong(bytes + i, n - i);
}


// Kinds of stream objects that step 2 treats apart.
enum StreamKind { kPlainObject, kObjectStream, kXrefStream };

}  // namespace BrevantPdf

// What the dictionary of an object stream says.
struct CBrevantPdfParser::ObjectStream {
    bool decodable = false;  // no filter, or one that is read here
    bool deflated = false;
    LONG count = 0;          // /N
    LONG first = 0;          // /First
    DWORD dataStart = 0;     // source position of the stream's data
    LONG length = -1;        // a direct /Length
    // Its "/Type" is missing or wrong: only a header of exactly /N pairs
    // with ascending offsets from 0 makes it one.
    bool untyped = false;
};

// An encrypted source as the run reads it.
struct CBrevantPdfParser::Decryption {
    BrevantPdf::EncryptionInfo info;
    bool handlerRead = false;
    // The empty user password opens the file with this key.
    bool keyKnown = false;
    std::string fileKey;
    // The "/ID" strings to keep: the first is the one the key was made
    // with (any, when the key needs none).
    bool idKnown = false;
    std::string firstId, secondId;
    // The strings of the last "/ID" value (or of the object it names).
    std::vector<std::string> lastId;
    // Set while the objects of a decrypted object stream are written: their
    // strings are encrypted for their own numbers.
    bool sealing = false;
};

// Lookups of step 3: pairs of numbers sorted (stably) by their first
// member, searched by bisection. The first entry of a key is the first in
// list order.
struct CBrevantPdfParser::TreeIndex {
    typedef std::vector<std::pair<DWORD, DWORD>> Pairs;
    Pairs leafByNumber;    // (number, parent) of the leaf pages
    Pairs innerByNumber;   // (number, parent) of the inner nodes
    Pairs pairsByKid;      // (kid, parent) of the kids pairs
    Pairs pairsByParent;   // (parent, kid) of the kids pairs
    // The entries of a kind (pages, nodes) by parent: (parent, number)
    // pairs sorted by parent, unless the entries were in number order, so
    // that the pairs by number keep their order among equal parents: then
    // the indices of those pairs sorted by parent stand for them, and
    // nothing does when their parents ascend too.
    struct ByParent {
        Pairs pairs;
        bool byIndex = false;
        std::vector<uint32_t> order;

        void Build(const Pairs& listOrder);
        // Calls f with the number of every entry of the parent, in list order.
        template <typename F>
        void ForEach(const Pairs& byNumber, DWORD parent, F f) const;
    };
    ByParent leafByParent;
    ByParent innerByParent;
    std::vector<DWORD> leafParents;   // sorted, unique
    std::vector<DWORD> innerParents;  // sorted, unique

    // The entries of a key, in list order.
    static std::pair<Pairs::const_iterator, Pairs::const_iterator> Range(const Pairs& pairs, DWORD key);
    static const DWORD* First(const Pairs& pairs, DWORD key);
    bool IsLeafPage(DWORD n) const { return First(leafByNumber, n) != nullptr; }
    bool IsLeafParent(DWORD n) const;
    bool IsInnerParent(DWORD n) const;
};

template <typename F>
void CBrevantPdfParser::TreeIndex::ByParent::ForEach(const Pairs& byNumber, DWORD parent, F f) const {
    if (!byIndex) {
        const auto range = Range(pairs, parent);
        for (auto it = range.first; it != range.second; ++it) f(it->second);
        return;
    }
    if (order.empty()) {
        auto lo = std::lower_bound(byNumber.begin(), byNumber.end(), parent,
                                   [](const std::pair<DWORD, DWORD>& e, DWORD k) { return e.second < k; });
        for (; lo != byNumber.end() && lo->second == parent; ++lo) f(lo->first);
        return;
    }
    auto lo = std::lower_bound(order.begin(), order.end(), parent,
                               [&](uint32_t i, DWORD k) { return byNumber[i].second < k; });
    for (; lo != order.end() && byNumber[*lo].second == parent; ++lo) f(byNumber[*lo].first);
}

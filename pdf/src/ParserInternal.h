// Shared helpers of the engine's sources.
#pragma once

#include "pdf/BrevantPdfParser.h"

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
struct NumberSeq {
    std::vector<DWORD> items;
    std::unordered_set<DWORD> seen;
    bool Contains(DWORD n) const { return seen.count(n) != 0; }
    bool AddUnique(DWORD n) {
        if (!seen.insert(n).second) return false;
        items.push_back(n);
        return true;
    }
};

std::vector<DWORD> ToVector(const CDWordList& list);

}  // namespace BrevantPdf

// Lookups of step 3, built from the sorted lists.
struct CBrevantPdfParser::TreeIndex {
    std::unordered_set<DWORD> leafNumbers;
    std::unordered_set<DWORD> leafParents;
    std::unordered_map<DWORD, DWORD> firstPairParent;           // kid -> parent of its first pair
    std::unordered_map<DWORD, std::vector<DWORD>> pairKids;     // parent -> kids in pair order
    std::vector<std::pair<DWORD, DWORD>> pairs;                 // (parent, kid) in pair order
    std::unordered_map<DWORD, DWORD> innerParent;               // first entry of a number
    std::unordered_map<DWORD, DWORD> leafParent;                // first entry of a number
    std::unordered_map<DWORD, std::vector<DWORD>> innerChildren;  // parent -> inner numbers
    std::unordered_map<DWORD, std::vector<DWORD>> leafChildren;   // parent -> leaf numbers
};

// Walks a dialog template: little-endian WORDs, UTF-16 text, strings or
// ordinals (0xFFFF then the id), items aligned on a DWORD.
#pragma once

#include "core/cstring.h"
#include "user/winuser.h"

#include <cstddef>

class TavTemplateReader {
public:
    explicit TavTemplateReader(const BYTE* p) : m_base(p), m_p(p) {}
    WORD Word() {
        WORD w = (WORD)(m_p[0] | (m_p[1] << 8));
        m_p += 2;
        return w;
    }
    DWORD Dword() {
        DWORD lo = Word();
        DWORD hi = Word();
        return lo | (hi << 16);
    }
    short Short() { return (short)Word(); }
    BYTE Byte() { return *m_p++; }
    // A string or an ordinal; *pOrdinal is -1 for strings.
    CString StringOrOrdinal(int* pOrdinal) {
        *pOrdinal = -1;
        WORD first = Word();
        if (first == 0xFFFF) {
            *pOrdinal = Word();
            return CString();
        }
        CString s;
        for (WORD c = first; c != 0; c = Word()) s += (wchar_t)c;
        return s;
    }
    void SkipStringOrOrdinal() {
        WORD first = Word();
        if (first == 0xFFFF) Word();
        else
            for (WORD c = first; c != 0; c = Word()) {
            }
    }
    CString String() {
        CString s;
        for (WORD c = Word(); c != 0; c = Word()) s += (wchar_t)c;
        return s;
    }
    void AlignDword() { m_p += (4 - Offset() % 4) % 4; }
    void Skip(size_t n) { m_p += n; }
    const BYTE* Pos() const { return m_p; }
    size_t Offset() const { return (size_t)(m_p - m_base); }

private:
    const BYTE* m_base;
    const BYTE* m_p;
};

// UTF-16LE and UTF-8 forms of wide text. A wchar_t holds a whole code point;
// bytes that are stored or exchanged are UTF-16LE with surrogate pairs.
// Standard library only, so host tools can use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Appends the UTF-8 form of one code point; values past U+10FFFF and lone
// surrogates become U+FFFD.
inline void TavAppendUtf8(std::string& out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

// UTF-16LE bytes of n characters; values past U+10FFFF become U+FFFD.
inline std::vector<unsigned char> TavToUtf16LE(const wchar_t* s, size_t n) {
    std::vector<unsigned char> out;
    out.reserve(n * 2);
    auto unit = [&](uint32_t u) {
        out.push_back((unsigned char)(u & 0xFF));
        out.push_back((unsigned char)(u >> 8));
    };
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = (uint32_t)s[i];
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 | (c >> 10));
            unit(0xDC00 | (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// Text of n bytes of UTF-16LE. Pairs of surrogates join; a lone surrogate is
// kept as it is; an odd last byte becomes a character of its own.
inline std::wstring TavFromUtf16LE(const unsigned char* p, size_t n) {
    std::wstring out;
    size_t units = (n + 1) / 2;
    out.reserve(units);
    auto at = [&](size_t i) -> uint32_t {
        uint32_t lo = p[2 * i];
        uint32_t hi = 2 * i + 1 < n ? p[2 * i + 1] : 0;
        return lo | (hi << 8);
    };
    for (size_t i = 0; i < units; ++i) {
        uint32_t u = at(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            uint32_t v = at(i + 1);
            if (v >= 0xDC00 && v < 0xE000) {
                out += (wchar_t)(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        out += (wchar_t)u;
    }
    return out;
}

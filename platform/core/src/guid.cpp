// GUID creation and text conversion.
#include "core/guid.h"
#include "core/com.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop advances
// by what arrived and retries on EINTR. After any other error the buffer may be partly filled.
bool FillRandom(void* buf, size_t n) {
    unsigned char* p = static_cast<unsigned char*>(buf);
    while (n > 0) {
        ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += got;
        n -= (size_t)got;
    }
    return true;
}

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Moves p only on success. The terminating zero is no hex digit, so a short string fails at its
// end and nothing past it is read. Reading two digits of "1F" takes out from 0 to 1 to 31.
bool ReadHex(const wchar_t*& p, int digits, uint64_t& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
        int v = HexValue(p[i]);
        if (v < 0) return false;
        out = (out << 4) | (uint64_t)v;
    }
    p += digits;
    return true;
}

// Accepts only the braced 8-4-4-4-12 form. Fields are stored as they are read, so g may be half
// filled when this returns false.
bool ParseGuid(const wchar_t* p, GUID& g) {
    if (!p || *p != L'{') return false;
    ++p;
    uint64_t v;
    if (!ReadHex(p, 8, v)) return false;
    g.Data1 = (uint32_t)v;
    if (*p++ != L'-' || !ReadHex(p, 4, v)) return false;
    g.Data2 = (uint16_t)v;
    if (*p++ != L'-' || !ReadHex(p, 4, v)) return false;
    g.Data3 = (uint16_t)v;
    if (*p++ != L'-') return false;
    for (int i = 0; i < 2; ++i) {
        if (!ReadHex(p, 2, v)) return false;
        g.Data4[i] = (uint8_t)v;
    }
    if (*p++ != L'-') return false;
    for (int i = 2; i < 8; ++i) {
        if (!ReadHex(p, 2, v)) return false;
        g.Data4[i] = (uint8_t)v;
    }
    // The check for the terminator rejects text after the closing brace.
    return p[0] == L'}' && p[1] == 0;
}

HRESULT StringFromGuidAlloc(REFGUID g, LPOLESTR* out) {
    if (!out) return E_INVALIDARG;
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc(39 * sizeof(OLECHAR)));
    if (!*out) return E_OUTOFMEMORY;
    StringFromGUID2(g, *out, 39);
    return S_OK;
}

} // namespace

HRESULT CoCreateGuid(GUID* g) {
    if (!g) return E_INVALIDARG;
    unsigned char b[16];
    if (!FillRandom(b, sizeof b)) return E_FAIL;
    // Byte 6 becomes the high byte of Data3, so the version digit leads the third group of the
    // text: 0xAB turns into 0x4B.
    b[6] = (unsigned char)((b[6] & 0x0F) | 0x40); // version 4
    b[8] = (unsigned char)((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    g->Data1 = (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
    g->Data2 = (uint16_t)(b[4] << 8 | b[5]);
    g->Data3 = (uint16_t)(b[6] << 8 | b[7]);
    std::memcpy(g->Data4, b + 8, 8);
    return S_OK;
}

RPC_STATUS UuidCreate(UUID* uuid) { return SUCCEEDED(CoCreateGuid(uuid)) ? RPC_S_OK : RPC_S_UUID_LOCAL_ONLY; }

// The text takes 38 characters plus the terminator, and the returned 39 counts both. A smaller
// buffer is left untouched.
int StringFromGUID2(REFGUID g, LPOLESTR s, int cchMax) {
    if (!s || cchMax < 39) return 0;
    static const wchar_t hex[] = L"0123456789ABCDEF";
    wchar_t* p = s;
    auto put = [&](uint64_t v, int digits) {
        // Goes from the highest digit down and keeps leading zeros: 0x1F in four digits gives
        // 001F.
        for (int i = digits - 1; i >= 0; --i) *p++ = hex[(v >> (4 * i)) & 0xF];
    };
    *p++ = L'{';
    put(g.Data1, 8);
    *p++ = L'-';
    put(g.Data2, 4);
    *p++ = L'-';
    put(g.Data3, 4);
    *p++ = L'-';
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    *p++ = L'-';
    for (int i = 2; i < 8; ++i) put(g.Data4[i], 2);
    *p++ = L'}';
    *p = 0;
    return 39;
}

HRESULT StringFromCLSID(REFCLSID g, LPOLESTR* out) { return StringFromGuidAlloc(g, out); }
HRESULT StringFromIID(REFIID g, LPOLESTR* out) { return StringFromGuidAlloc(g, out); }

HRESULT CLSIDFromString(LPCOLESTR s, LPCLSID out) {
    if (!out) return E_INVALIDARG;
    GUID g = GUID_NULL;
    // A null string succeeds with GUID_NULL, while an empty one stores GUID_NULL but fails.
    if (!s || !*s) {
        *out = GUID_NULL;
        return s ? CO_E_CLASSSTRING : S_OK;
    }
    if (!ParseGuid(s, g)) {
        *out = GUID_NULL;
        return CO_E_CLASSSTRING;
    }
    *out = g;
    return S_OK;
}

// Follows CLSIDFromString in everything but the code for malformed text.
HRESULT IIDFromString(LPCOLESTR s, IID* out) {
    HRESULT hr = CLSIDFromString(s, out);
    return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}

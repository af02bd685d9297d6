// BSTR allocation: a 32-bit byte count, the characters, a NUL character.
#include "core/variant.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

const size_t kPrefix = sizeof(uint32_t);

// Room for len bytes of text plus a whole NUL character after them.
BSTR AllocBytes(const void* src, size_t len) {
    if (len > 0xFFFFFFF0u) return nullptr;
    size_t padded = (len + sizeof(OLECHAR) - 1) / sizeof(OLECHAR) * sizeof(OLECHAR);
    unsigned char* block = static_cast<unsigned char*>(std::malloc(kPrefix + padded + sizeof(OLECHAR)));
    if (!block) return nullptr;
    uint32_t n = (uint32_t)len;
    std::memcpy(block, &n, kPrefix);
    unsigned char* text = block + kPrefix;
    if (src)
        std::memcpy(text, src, len);
    else
        std::memset(text, 0, len);
    std::memset(text + len, 0, padded - len + sizeof(OLECHAR));
    return reinterpret_cast<BSTR>(text);
}

unsigned char* BlockOf(BSTR b) { return reinterpret_cast<unsigned char*>(b) - kPrefix; }

} // namespace

BSTR SysAllocString(const OLECHAR* psz) {
    if (!psz) return nullptr;
    return SysAllocStringLen(psz, (UINT)std::wcslen(psz));
}

BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch) {
    if ((size_t)cch > 0xFFFFFFF0u / sizeof(OLECHAR)) return nullptr;
    return AllocBytes(pch, (size_t)cch * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return AllocBytes(psz, len); }

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
    if (!pbstr) return FALSE;
    return SysReAllocStringLen(pbstr, psz, psz ? (UINT)std::wcslen(psz) : 0);
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
    if (!pbstr) return FALSE;
    // The source may lie inside the old string: copy before freeing.
    BSTR fresh = SysAllocStringLen(psz, len);
    if (!fresh) return FALSE;
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

void SysFreeString(BSTR bstr) {
    if (bstr) std::free(BlockOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) {
    if (!bstr) return 0;
    uint32_t n;
    std::memcpy(&n, BlockOf(bstr), kPrefix);
    return n;
}

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

// BSTR allocation: a 32-bit byte count, the characters, a NUL character.
#include "core/variant.h"
#include "core/codepage.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {

const size_t kPrefix = sizeof(uint32_t);

// Room for len bytes of text plus a whole NUL character after them.
BSTR AllocBytes(const void* src, size_t len) {
    // The byte count has to fit the 32-bit prefix, and the few values cut off at the top leave
    // room for the rounding and terminator below.
    if (len > 0xFFFFFFF0u) return nullptr;
    // A byte string may have a length that is no multiple of OLECHAR. With a 4-byte OLECHAR, len 5
    // gives padded 8, so the final memset clears 3 padding bytes plus 4 for the NUL.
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
    // Checked before multiplying, so the byte count can neither wrap nor outgrow the prefix.
    if ((size_t)cch > 0xFFFFFFF0u / sizeof(OLECHAR)) return nullptr;
    return AllocBytes(pch, (size_t)cch * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return AllocBytes(psz, len); }

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
    if (!pbstr) return FALSE;
    return SysReAllocStringLen(pbstr, psz, psz ? (UINT)std::wcslen(psz) : 0);
}

// The old characters are not carried over: a null psz yields len zero characters. On failure
// *pbstr keeps its old string.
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

// ---------------------------------------------------------------- _bstr_t
namespace {

BSTR BstrFromAnsi(const char* s) {
    if (!s) return nullptr;
    int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    if (n <= 0) return SysAllocStringLen(L"", 0);
    // n includes the terminator because the source length was -1. For "abc" n is 4: three
    // characters are allocated, and the second call writes its NUL into the slot AllocBytes
    // reserves after the text.
    BSTR b = SysAllocStringLen(nullptr, (UINT)(n - 1));
    if (!b) _com_issue_error(E_OUTOFMEMORY);
    MultiByteToWideChar(CP_ACP, 0, s, -1, b, n);
    return b;
}

BSTR CopyBstr(BSTR s) {
    if (!s) return nullptr;
    // Copying by byte count keeps embedded NULs and odd byte lengths, which a copy up to the first
    // NUL would lose.
    BSTR c = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s));
    if (!c) _com_issue_error(E_OUTOFMEMORY);
    return c;
}

} // namespace

// Takes ownership of the string, which may be null, and starts the count at one for the calling
// object.
_bstr_t::Data* _bstr_t::Make(BSTR owned) {
    Data* d = new Data;
    d->bstr = owned;
    d->refs = 1;
    return d;
}

void _bstr_t::Release() {
    if (m_data && --m_data->refs == 0) {
        SysFreeString(m_data->bstr);
        delete m_data;
    }
    m_data = nullptr;
}

// Copies share one Data and its string; only the count changes.
_bstr_t::_bstr_t(const _bstr_t& s) : m_data(s.m_data) {
    if (m_data) ++m_data->refs;
}

_bstr_t::_bstr_t(const char* s) {
    if (s) m_data = Make(BstrFromAnsi(s));
}

_bstr_t::_bstr_t(const wchar_t* s) {
    if (s) {
        BSTR b = SysAllocString(s);
        if (!b) _com_issue_error(E_OUTOFMEMORY);
        m_data = Make(b);
    }
}

_bstr_t::_bstr_t(const VARIANT& var) {
    if (var.vt == VT_BSTR) {
        if (var.bstrVal) m_data = Make(CopyBstr(var.bstrVal));
        return;
    }
    VARIANT tmp;
    VariantInit(&tmp);
    // The converted string in tmp passes straight to Make, so tmp must not be cleared afterwards.
    HRESULT hr = VariantChangeType(&tmp, &var, 0, VT_BSTR);
    if (FAILED(hr)) _com_issue_error(hr);
    m_data = Make(tmp.bstrVal);
}

_bstr_t::_bstr_t(BSTR bstr, bool fCopy) { m_data = Make(fCopy ? CopyBstr(bstr) : bstr); }

_bstr_t& _bstr_t::operator=(const _bstr_t& s) {
    // Comparing Data rather than object addresses also covers self-assignment, where Release could
    // free the string about to be shared.
    if (m_data != s.m_data) {
        Release();
        m_data = s.m_data;
        if (m_data) ++m_data->refs;
    }
    return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& s) noexcept {
    if (this != &s) {
        Release();
        m_data = s.m_data;
        s.m_data = nullptr;
    }
    return *this;
}

_bstr_t& _bstr_t::operator=(const char* s) {
    // The new string is complete before the old one is released, so an allocation error leaves
    // this object unchanged.
    _bstr_t t(s);
    return *this = std::move(t);
}

_bstr_t& _bstr_t::operator=(const wchar_t* s) {
    _bstr_t t(s);
    return *this = std::move(t);
}

_bstr_t& _bstr_t::operator+=(const _bstr_t& s) {
    *this = *this + s;
    return *this;
}

_bstr_t _bstr_t::operator+(const _bstr_t& s) const {
    UINT a = length(), b = s.length();
    BSTR r = SysAllocStringLen(nullptr, a + b);
    if (!r) _com_issue_error(E_OUTOFMEMORY);
    // An operand without characters may have no Data, so its pointer is followed only when the
    // length is not zero.
    if (a) std::memcpy(r, m_data->bstr, a * sizeof(OLECHAR));
    if (b) std::memcpy(r + a, s.m_data->bstr, b * sizeof(OLECHAR));
    return _bstr_t(r, false);
}

// Orders by character value, then by length, so "ab" sorts before "abc". A null string equals an
// empty one, and embedded NULs are compared like other characters.
int _bstr_t::Compare(const _bstr_t& s) const {
    BSTR a = m_data ? m_data->bstr : nullptr;
    BSTR b = s.m_data ? s.m_data->bstr : nullptr;
    UINT la = SysStringLen(a), lb = SysStringLen(b);
    UINT n = la < lb ? la : lb;
    for (UINT i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

// With fCopy false the pointer still belongs to this object's Data and the caller must not free
// it.
BSTR _bstr_t::copy(bool fCopy) const {
    BSTR b = m_data ? m_data->bstr : nullptr;
    return fCopy ? CopyBstr(b) : b;
}

void _bstr_t::Assign(BSTR s) {
    // Copied first, so s may be the very string that is freed below.
    BSTR c = CopyBstr(s);
    if (m_data && m_data->refs == 1) {
        SysFreeString(m_data->bstr);
        m_data->bstr = c;
    } else {
        Release();
        m_data = Make(c);
    }
}

BSTR& _bstr_t::GetBSTR() {
    if (!m_data) m_data = Make(nullptr);
    return m_data->bstr;
}

// Drops the current string and returns the address of a fresh null slot. Other holders of the old
// Data are not affected by what is stored there.
BSTR* _bstr_t::GetAddress() {
    Attach(nullptr);
    return &m_data->bstr;
}

void _bstr_t::Attach(BSTR s) {
    Release();
    m_data = Make(s);
}

BSTR _bstr_t::Detach() {
    if (m_data && m_data->refs == 1) {
        BSTR b = m_data->bstr;
        // Cleared so that Release deletes only the Data and the string passes to the caller. A
        // shared string stays with its other holders.
        m_data->bstr = nullptr;
        Release();
        return b;
    }
    BSTR b = copy();
    Release();
    return b;
}

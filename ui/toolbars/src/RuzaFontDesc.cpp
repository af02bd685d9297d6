#include "ui/toolbars/RuzaFontDesc.h"

#include "gdi/wingdi.h"

#include <new>
#include <vector>

// Under AddressSanitizer every description comes from the heap, so that a
// description used after its list went is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define RUZA_FONT_DESC_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUZA_FONT_DESC_POOL 0
#endif
#endif
#ifndef RUZA_FONT_DESC_POOL
#define RUZA_FONT_DESC_POOL 1
#endif

namespace {
// Free descriptions of the pool, a list threaded through their own bytes,
// and the blocks they were cut from (kept for the process: the next font
// list takes them again).
struct FontDescSlot {
    FontDescSlot* next;
};
constexpr size_t kFontDescsPerBlock = 256;
FontDescSlot* g_freeFontDescs = nullptr;

FontDescSlot* CutFontDescBlock() {
    static auto* blocks = new std::vector<void*>;
    constexpr size_t slot = (sizeof(CRuzaFontDesc) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                            alignof(std::max_align_t);
    auto* block = static_cast<unsigned char*>(::operator new(slot * kFontDescsPerBlock));
    blocks->push_back(block);
    FontDescSlot* head = nullptr;
    for (size_t i = kFontDescsPerBlock; i-- > 0;) {
        auto* free = reinterpret_cast<FontDescSlot*>(block + i * slot);
        free->next = head;
        head = free;
    }
    return head;
}
}  // namespace

void* CRuzaFontDesc::operator new(size_t size) {
    // A derived kind of another size goes to the heap.
    if (!RUZA_FONT_DESC_POOL || size != sizeof(CRuzaFontDesc))
        return ::operator new(size);
    if (g_freeFontDescs == nullptr)
        g_freeFontDescs = CutFontDescBlock();
    FontDescSlot* slot = g_freeFontDescs;
    g_freeFontDescs = slot->next;
    return slot;
}

void CRuzaFontDesc::operator delete(void* p, size_t size) noexcept {
    if (p == nullptr)
        return;
    if (!RUZA_FONT_DESC_POOL || size != sizeof(CRuzaFontDesc)) {
        ::operator delete(p);
        return;
    }
    auto* slot = static_cast<FontDescSlot*>(p);
    slot->next = g_freeFontDescs;
    g_freeFontDescs = slot;
}

CRuzaFontDesc::CRuzaFontDesc(LPCTSTR lpszName, LPCTSTR lpszScript, BYTE nCharSet, BYTE nPitchAndFamily, int nType,
                             int nOutlineType)
    : m_strName(lpszName != NULL ? lpszName : _T("")),
      m_strScript(lpszScript != NULL ? lpszScript : _T("")),
      m_nCharSet(nCharSet),
      m_nPitchAndFamily(nPitchAndFamily),
      m_nType(nType),
      m_nOutlineType(nOutlineType) {}

CRuzaFontDesc::CRuzaFontDesc(const CRuzaFontDesc& src)
    : CObject(),
      m_strName(src.m_strName),
      m_strScript(src.m_strScript),
      m_nCharSet(src.m_nCharSet),
      m_nPitchAndFamily(src.m_nPitchAndFamily),
      m_nType(src.m_nType),
      m_nOutlineType(src.m_nOutlineType) {}

CString CRuzaFontDesc::GetFullName() const {
    if (m_strScript.IsEmpty())
        return m_strName;
    return m_strName + _T(" (") + m_strScript + _T(")");
}

int CRuzaFontDesc::GetImageIndex() const {
    if ((m_nType & DEVICE_FONTTYPE) != 0)
        return 0;
    if ((m_nType & TRUETYPE_FONTTYPE) == 0)
        return -1;
    if ((m_nOutlineType & kPostScriptOpenType) != 0)
        return 2;
    if ((m_nOutlineType & kTrueTypeOpenType) != 0)
        return 3;
    if ((m_nOutlineType & kType1) != 0)
        return 4;
    return 1;
}

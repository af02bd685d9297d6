// One font family of the process-wide font list of the toolbar font combos.
#pragma once

#include "core/cstring.h"
#include "core/object.h"

class CRuzaFontDesc : public CObject {
public:
    CRuzaFontDesc(LPCTSTR lpszName, LPCTSTR lpszScript, BYTE nCharSet, BYTE nPitchAndFamily, int nType,
                  int nOutlineType = 0);
    CRuzaFontDesc(const CRuzaFontDesc& src);
    CRuzaFontDesc& operator=(const CRuzaFontDesc&) = delete;
    ~CRuzaFontDesc() override = default;

    // Descriptions come from a pool of their own: a font list of thousands
    // is made and freed at once, and its descriptions lie side by side.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    // The name, with the script in brackets when there is one.
    CString GetFullName() const;
    // 0 a device font; -1 any other that is not TrueType; TrueType: 2
    // PostScript OpenType, 3 TrueType OpenType, 4 Type 1, else 1.
    int GetImageIndex() const;

    // Outline kinds (the type flags), set by the screen enumeration.
    static constexpr int kPostScriptOpenType = 0x10000;
    static constexpr int kTrueTypeOpenType = 0x20000;
    static constexpr int kType1 = 0x40000;

    CString m_strName;
    CString m_strScript;
    BYTE m_nCharSet;
    BYTE m_nPitchAndFamily;
    int m_nType;         // RASTER_FONTTYPE, DEVICE_FONTTYPE, TRUETYPE_FONTTYPE bits
    int m_nOutlineType;  // the kinds above
};

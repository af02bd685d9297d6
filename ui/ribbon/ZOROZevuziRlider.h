// The ribbon's slider (the zoom slider of a status bar).
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CZOROZevuziRlider : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CZOROZevuziRlider)
public:
    CZOROZevuziRlider() = default;
    ~CZOROZevuziRlider() override = default;

    // Style bits.
    static constexpr DWORD kVertical = 0x2;
    static constexpr DWORD kTicksLeftTop = 0x4;
    static constexpr DWORD kTicksBoth = 0x8;

    DWORD GetStyle() const { return m_dwStyle; }

    DWORD m_dwStyle = 0;
};

// A button in the caption of a docking bar or mini frame.
#pragma once

#include "core/object.h"
#include "core/geometry.h"

class CRuzaCaptionButton : public CObject {
    DECLARE_DYNAMIC(CRuzaCaptionButton)
public:
    CRuzaCaptionButton();
    explicit CRuzaCaptionButton(UINT hit, BOOL leftAlign = FALSE);
    ~CRuzaCaptionButton() override = default;

    virtual CRect GetRect() const { return m_rect; }
    UINT GetHit() const { return m_nHit; }
    // The menu glyph of the button for its orientation and state; -1: none.
    virtual int GetIconID(BOOL horizontal, BOOL maximized = FALSE) const;

    BOOL IsPushed() const { return m_bPushed; }
    BOOL IsFocused() const { return m_bFocused; }
    BOOL IsDroppedDown() const { return m_bDroppedDown; }
    COLORREF GetForegroundColor() const { return m_clrForeground; }

    CRect m_rect;
    BOOL m_bPushed;
    BOOL m_bFocused;
    BOOL m_bHidden;
    BOOL m_bEnabled;
    BOOL m_bDroppedDown;
    COLORREF m_clrForeground;  // -1: none
    UINT m_nHit;
};

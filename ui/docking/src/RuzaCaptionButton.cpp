/*
 * Describes one caption button that has no window of its own: an origin, a hit code and state
 * flags. GetRect derives its area from the origin and GetSize, and OnDraw passes the state to the
 * visual manager for painting.
 */
#include "ui/docking/RuzaCaptionButton.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaCaptionButton, CObject)

CRuzaCaptionButton::CRuzaCaptionButton() : CRuzaCaptionButton(0) {
}

CRuzaCaptionButton::CRuzaCaptionButton(UINT hit, BOOL leftAlign)
    : m_bPushed(FALSE),
      m_bHighlighted(FALSE),
      m_bHidden(FALSE),
      m_bEnabled(TRUE),
      m_bDroppedDown(FALSE),
      m_clrText(kNoTextColor),
      m_nHit(hit),
      m_bLeftAlign(leftAlign),
      m_ptOrigin(0, 0),
      m_nReserved(0) {
}

CSize CRuzaCaptionButton::GetSize() {
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    const CSize extra = CRuzaVisualManager::GetInstance()->GetCaptionButtonExtraSize();
    // The margins count on both sides: a 9 by 9 glyph with margins of 2 and no extra size would
    // give 13 by 13.
    return CSize(glyph.cx + 2 * kHorzMargin + extra.cx, glyph.cy + 2 * kVertMargin + extra.cy);
}

CRect CRuzaCaptionButton::GetRect() const {
    // An empty rectangle contains no point, so a hidden button cannot be hit through it.
    if (m_bHidden) {
        return CRect(m_ptOrigin, CSize(0, 0));
    }
    return CRect(m_ptOrigin, GetSize());
}

void CRuzaCaptionButton::OnDraw(CDC* pDC, BOOL active, BOOL horizontal, BOOL maximized, BOOL disabled) {
    if (m_bHidden) {
        return;
    }
    // Either the caller or the button's own flag can disable it.
    CRuzaVisualManager::GetInstance()->OnDrawCaptionButton(pDC, this, active, horizontal, maximized,
                                                           disabled || !m_bEnabled, -1);
}

// Code 8 gives 1 or, maximized, 9 when horizontal, and 7 or 13 otherwise. The result -1 means the
// code has no icon.
int CRuzaCaptionButton::GetIconID(BOOL horizontal, BOOL maximized) const {
    switch (m_nHit) {
    case 8:  // window-position menu
        if (horizontal) return maximized ? 9 : 1;
        return maximized ? 13 : 7;
    case 9:  // pin: the docking pane passes its auto-hide mode as maximized
        return maximized ? 15 : 16;
    case 19:
    case 20:
        return 5;
    case 23:
        return 27;
    case 24:
        return 28;
    case 25:  // menu
        return 13;
    case 26:
        return 6;
    case 27:
        return 4;
    default:
        return -1;
    }
}

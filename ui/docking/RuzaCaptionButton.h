// A button in the caption of a docking pane or a floating frame. Not a
// window: the owner lays it out, hit-tests it, tracks the mouse over it and
// runs its command; the button knows its hit code, place, state and glyph
// and draws itself through the visual manager.
#pragma once

#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "ui/foundation/RuzaCaptionButtonDrawData.h"

class CDC;

class CRuzaCaptionButton : public CObject {
    DECLARE_DYNAMIC(CRuzaCaptionButton)
public:
    // Margins around the menu glyph inside a button.
    static constexpr int kHorzMargin = 3;
    static constexpr int kVertMargin = 4;
    // The owner's "not set" text colour.
    static constexpr COLORREF kNoTextColor = (COLORREF)-1;

    CRuzaCaptionButton();
    explicit CRuzaCaptionButton(UINT hit, BOOL leftAlign = FALSE);
    ~CRuzaCaptionButton() override = default;

    // The virtual operations keep the order of their slots.
    // (origin, origin + GetSize()); a zero-size rect at the origin when
    // hidden.
    virtual CRect GetRect() const;
    // Nothing when hidden; otherwise the visual manager draws it.
    virtual void OnDraw(CDC* pDC, BOOL active, BOOL horizontal = TRUE, BOOL maximized = TRUE, BOOL disabled = FALSE);
    // The menu glyph of the button for its orientation and state; -1: none.
    virtual int GetIconID(BOOL horizontal, BOOL maximized = FALSE) const;
    // A button that answers TRUE gives its owner the tooltip text.
    virtual BOOL GetCustomToolTip(CString& text) const { return FALSE; }

    UINT GetHit() const { return m_nHit; }
    // The menu glyph size plus the margins and the look's extra: 15 x 17
    // with the standard 9 x 9 glyphs.
    static CSize GetSize();

    BOOL IsPushed() const { return m_bPushed; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    BOOL IsDroppedDown() const { return m_bDroppedDown; }
    COLORREF GetTextColor() const { return m_clrText; }
    // The state a look draws the button in.
    RUZA_CAPTION_BUTTON_DRAW_DATA GetDrawData() const {
        RUZA_CAPTION_BUTTON_DRAW_DATA draw;
        draw.m_bPushed = m_bPushed;
        draw.m_bHighlighted = m_bHighlighted;
        draw.m_bEnabled = m_bEnabled;
        return draw;
    }

    // The owner writes these directly.
    BOOL m_bPushed;
    BOOL m_bHighlighted;     // the mouse is over the button
    BOOL m_bHidden;
    BOOL m_bEnabled;
    BOOL m_bDroppedDown;     // a menu hangs from the button
    COLORREF m_clrText;      // the caption text colour behind it; picks the glyph colour
    UINT m_nHit;
    BOOL m_bLeftAlign;       // laid out from the caption's left end
    CPoint m_ptOrigin;       // top-left, owner window coordinates
    int m_nReserved;
};

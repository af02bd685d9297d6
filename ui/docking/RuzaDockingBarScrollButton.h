// One of the four scroll arrows of a docking pane: a caption button placed
// by a rectangle of its own.
#pragma once

#include "ui/docking/RuzaCaptionButton.h"

class CRuzaDockingBarScrollButton : public CRuzaCaptionButton {
    DECLARE_DYNAMIC(CRuzaDockingBarScrollButton)
public:
    // Hit codes of the four arrows.
    static constexpr UINT kHitUp = 29;
    static constexpr UINT kHitDown = 30;
    static constexpr UINT kHitLeft = 31;
    static constexpr UINT kHitRight = 32;

    explicit CRuzaDockingBarScrollButton(UINT hit = 0);
    ~CRuzaDockingBarScrollButton() override = default;

    CRect GetRect() const override { return m_rect; }
    // Nothing when hidden or its rect is empty; else drawn as an inactive,
    // horizontal, enabled caption button.
    void OnDraw(CDC* pDC, BOOL active, BOOL horizontal = TRUE, BOOL maximized = TRUE, BOOL disabled = FALSE) override;
    // The arrow glyph of the button's direction; -1 for any other hit code.
    int GetIconID(BOOL horizontal, BOOL maximized = FALSE) const override;

    CRect m_rect;  // owner window coordinates
};

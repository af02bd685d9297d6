// A push button of a tab window's tab area (scroll, first, last, close):
// the visual manager fills and frames it, the tab window picks its glyph
// colour.
#pragma once

#include "ui/controls/RuzaButton.h"

class CRuzaTabWnd;

class CRuzaTabButton : public CRuzaButton {
    DECLARE_DYNAMIC(CRuzaTabButton)
public:
    CRuzaTabButton() = default;
    ~CRuzaTabButton() override = default;

    void OnFillBackground(CDC* pDC, const CRect& rect) override;
    void OnDrawBorder(CDC* pDC, CRect& rect, UINT itemState) override;

    // The tab window it sits in, NULL on any other parent.
    CRuzaTabWnd* GetTabWnd() const;
    int GetGlyphState() const { return m_nStdImageState; }

protected:
    BOOL DrawsWholeClient() const override;
};

// The base of most ribbon elements: a command with a small and a large
// image, its text, and an optional split menu part.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CRuzaRibbonButton : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CRuzaRibbonButton)
public:
    CRuzaRibbonButton();
    explicit CRuzaRibbonButton(UINT id, LPCTSTR text = NULL, int smallImage = -1, int largeImage = -1);
    ~CRuzaRibbonButton() override = default;

    // The button has an image of the type (0 large, 1 small); a quick
    // access copy asks its original.
    virtual BOOL HasImage(int type) const;
    virtual BOOL IsCommandAreaHighlighted() const { return m_bIsCommandHighlighted && IsHighlighted(); }
    virtual BOOL IsMenuAreaHighlighted() const { return m_bIsMenuHighlighted && IsHighlighted(); }
    // Draws (or only measures) the text under a large image on up to two
    // lines, with the menu arrow after the last line.
    CSize DrawBottomText(CDC* pDC, BOOL calculateOnly);

    const CRect& GetMenuRect() const { return m_rectMenu; }
    BOOL IsMenuOnBottom() const { return m_bMenuOnBottom; }
    BOOL HasMenu() const override { return m_bHasMenu; }
    BOOL HasBorder() const { return m_bHasBorder; }

    CRect m_rectMenu;            // empty without a split menu part
    BOOL m_bMenuOnBottom;        // the menu part lies below the command
    BOOL m_bIsCommandHighlighted;
    BOOL m_bIsMenuHighlighted;
    BOOL m_bHasMenu;
    BOOL m_bHasBorder;           // shrinks the frame by one pixel
    int m_nSmallImageIndex;      // -1: none
    int m_nLargeImageIndex;      // -1: none
    CRuzaRibbonButton* m_pOriginal;  // the element a quick access copy stands for
};

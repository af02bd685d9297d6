// One tool of a toolbox page: an image from the page's strip and a label.
#pragma once

#include "afx/afx.h"

class CRuzaToolBarImages;
class CRuzaToolBoxPage;

class CRuzaToolBoxButton {
public:
    CRuzaToolBoxButton() = default;
    virtual ~CRuzaToolBoxButton() = default;
    CRuzaToolBoxButton(const CRuzaToolBoxButton&) = delete;
    CRuzaToolBoxButton& operator=(const CRuzaToolBoxButton&) = delete;

    // Draws inside the page's image pass: the hot or selected look through
    // the visual manager, the image, and in list mode the label beside it.
    virtual void OnDraw(CDC* pDC);

    const CString& GetLabel() const { return m_strLabel; }
    BOOL IsHighlighted() const { return m_bIsHighlighted; }
    BOOL IsSelected() const { return m_bIsSelected; }
    const CRect& GetRect() const { return m_Rect; }
    int GetID() const { return m_iID; }
    int GetImageIndex() const { return m_iImageIndex; }

private:
    // The page lays its tools out and marks them.
    friend class CRuzaToolBoxPage;

    CString m_strLabel;
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bIsSelected = FALSE;
    CRect m_Rect;  // page client coordinates; empty while scrolled away
    int m_iID = 0;  // tooltip tool id, unique within the page
    int m_iImageIndex = -1;
    CRuzaToolBoxPage* m_pPage = NULL;
};

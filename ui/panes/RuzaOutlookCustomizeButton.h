// The chevron of the navigation pane's toolbar: its menu holds the page
// icons that do not fit and the three navigation commands.
#pragma once

#include "ui/toolbars/CustomizeButton.h"

class CRuzaOutlookCustomizeButton : public CCustomizeButton {
    DECLARE_SERIAL(CRuzaOutlookCustomizeButton)
public:
    CRuzaOutlookCustomizeButton() = default;
    ~CRuzaOutlookCustomizeButton() override = default;

    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    CRuzaPopupMenu* CreatePopupMenu() override;

    // Set while drawn by the bar (read by the looks).
    BOOL IsDrawn() const { return m_bDrawn; }
    void SetMessageTarget(CWnd* wnd) { m_pMessageTarget = wnd; }
    // The menu opens beside the button, to its right and top-aligned.
    void OpenBeside() {
        SetMenuOpensDown(FALSE);
        m_bOpensRight = TRUE;
    }

private:
    BOOL m_bDrawn = FALSE;
    CWnd* m_pMessageTarget = NULL;
};

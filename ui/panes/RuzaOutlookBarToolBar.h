// The bottom toolbar of the navigation pane: small icons of the pages whose
// buttons do not fit the stack, ending in a chevron whose menu holds the
// icons that do not fit the width and the three navigation commands.
#pragma once

#include "core/collections.h"
#include "ui/toolbars/RuzaToolBar.h"

class CRuzaOutlookWnd;

class CRuzaOutlookBarToolBar : public CRuzaToolBar {
    DECLARE_DYNAMIC(CRuzaOutlookBarToolBar)
    friend class CRuzaOutlookWnd;

public:
    CRuzaOutlookBarToolBar();
    ~CRuzaOutlookBarToolBar() override = default;

    BOOL OnClick(CRuzaToolbarButton* button) override;
    void OnChangeVisualManager() override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL GetButtonToolTipText(CRuzaToolbarButton* button, CString& text) override;
    void AdjustLocations() override;
    void OnCustomizeMode(BOOL customize) override;

    // The page a button index shows; -1 when it maps to none.
    int GetPageOfButton(int button) const;
    void SetOutlookWnd(CRuzaOutlookWnd* wnd) { m_pParentBar = wnd; }
    // Puts the pane's chevron in place of the generic one; its menu goes
    // to target.
    void ReplaceChevron(CWnd* target);

protected:
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

private:
    CMap<int, int, int, int> m_TabButtons;
    CRuzaOutlookWnd* m_pParentBar;
};

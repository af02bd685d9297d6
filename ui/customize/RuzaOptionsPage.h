// The customize sheet's Options page: ScreenTips, large icons, the look's
// flat style and personalised menus, each switched at once; and the reset
// of the command usage record.
#pragma once

#include "afx/ctrls.h"
#include "afx/propsheet.h"

class CRuzaOptionsPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaOptionsPage)
public:
    explicit CRuzaOptionsPage(BOOL hasMenuBar = FALSE);
    ~CRuzaOptionsPage() override = default;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnShowTooltips();
    afx_msg void OnShowShortcutKeys();
    afx_msg void OnLargeIcons();
    afx_msg void OnFlatLook();
    afx_msg void OnRecentlyUsedFirst();
    afx_msg void OnShowAllAfterDelay();
    afx_msg void OnResetUsageData();
    DECLARE_MESSAGE_MAP()

private:
    static void HideAndDisable(CWnd* wnd);

    CButton m_wndFlatLook;
    CButton m_wndLargeIcons;
    CButton m_wndRecentlyUsed;
    CButton m_wndResetUsage;
    CStatic m_wndPersonalizedLabel;
    CStatic m_wndPersonalizedLine;
    CButton m_wndShowAllDelay;
    CButton m_wndShortcutKeys;
    BOOL m_bShowTooltips;
    BOOL m_bShowShortcutKeys;
    BOOL m_bRecentlyUsedFirst;
    BOOL m_bShowAllAfterDelay;
    BOOL m_bLargeIcons;
    BOOL m_bFlatLook;
    BOOL m_bHasMenuBar;
};

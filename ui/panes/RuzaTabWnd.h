// The concrete tab window: its tab styles and the page area.
#pragma once

#include "ui/panes/RuzaBaseTabWnd.h"

class CRuzaTabWnd : public CRuzaBaseTabWnd {
    DECLARE_DYNCREATE(CRuzaTabWnd)
public:
    enum class Style { Style3D = 0, Flat = 1, ScrolledFlat = 2, OneNote = 3, VS2005 = 4, Style3DRounded = 5,
                       Style3DRoundedScroll = 6, Style3DOneNote = 7, Style3DVS2005 = 8 };

    CRuzaTabWnd();
    ~CRuzaTabWnd() override = default;

    using CRuzaBaseTabWnd::Create;
    // A child tab window of the window class "RuzaTabWnd".
    BOOL Create(Style style, const RECT& rect, CWnd* parent, UINT id, Location location = LOCATION_BOTTOM,
                BOOL closeButton = FALSE);
    // Shows the tab's window in the page area and hides the others; FALSE
    // for a tab that is not there or hidden.
    BOOL SetActiveTab(int tab);
    // Places the tab strip and the page area, and the tabs' windows in it.
    virtual void RecalcLayout();
    // With a single visible tab the strip is hidden (height 0).
    void HideSingleTab(BOOL hide = TRUE) { m_bHideSingleTab = hide; }

    Style GetTabStyle() const { return m_style; }
    void SetTabStyle(Style style) { m_style = style; }
    BOOL IsFlatTab() const;
    BOOL IsTabStyle4() const { return m_style == Style::VS2005; }
    BOOL IsTabStyle5() const { return m_style == Style::Style3DRounded; }
    BOOL IsTabStyle6or7() const { return m_style == Style::Style3DRoundedScroll || m_style == Style::Style3DOneNote; }
    BOOL IsTabStyle8() const { return m_style == Style::Style3DVS2005; }
    // Tabs carry close buttons.
    BOOL IsActiveTabCloseButton() const { return m_bActiveTabCloseButton; }
    void EnableActiveTabCloseButton(BOOL enable = TRUE) { m_bActiveTabCloseButton = enable; }
    int GetFirstOrderedTab() const;
    void GetWndArea(CRect& rect) const { rect = m_rectWndArea; }
    int GetTabsHeight() const { return m_nTabsHeight; }

    CRect m_rectWndArea;  // the page area
    int m_nTabsHeight;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    Style m_style;
    BOOL m_bActiveTabCloseButton;
    BOOL m_bHideSingleTab;
};

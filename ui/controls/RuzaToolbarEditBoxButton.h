// The toolbar button kind that carries a single-line edit field. The button
// keeps the contents itself; on a horizontal bar it owns an edit window over
// the button, whose border it paints through the look. Copies with the same
// command follow every change; the typed copy reports EN_UPDATE.
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaToolbarEditCtrl;

class CRuzaToolbarEditBoxButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaToolbarEditBoxButton)
public:
    CRuzaToolbarEditBoxButton();
    ~CRuzaToolbarEditBoxButton() override;

    // ------------------------------------------------------------ overrides, in the base's slot order
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CRuzaToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    void OnMove() override;
    void OnSize(int iSize) override;
    HWND GetHwnd() override;
    BOOL CanBeStretched() const override { return TRUE; }
    BOOL NotifyCommand(int iNotifyCode) override;
    void OnAddToCustomizePage() override;
    HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor) override;
    BOOL HaveHotBorder() const override;
    void OnGlobalFontsChanged() override;
    int OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    void OnShow(BOOL bShow) override;
    const CRect GetInvalidateRect() const override;
    void SetStyle(UINT nStyle) override;
    BOOL OnUpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& wndToolTip, CString& str) override;
    BOOL HasOwnTextColor() const override { return TRUE; }
    BOOL SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) override;

    // ------------------------------------------------------------ new virtual operations, in slot order
    virtual CRuzaToolbarEditCtrl* CreateEdit(CWnd* pWndParent, const CRect& rect);
    // Nothing when the text is the contents already; else the contents
    // and the window take it without a command being reported.
    virtual void SetContents(const CString& strContents);
    // The edit's rectangle in the parent, grown by one.
    virtual void GetEditBorder(CRect& rectBorder);
    virtual void OnEditVisibilityChanged(BOOL bShown) {}

    const CString& GetContents() const { return m_strContents; }
    CRuzaToolbarEditCtrl* GetEditBox() const { return m_pWndEdit; }
    // Called by the edit: it is focused or under the mouse.
    void SetOptionAndRedraw(BOOL bHot);
    BOOL IsHot() const { return m_bIsHotEdit; }
    int GetWidth() const { return m_iWidth; }
    DWORD GetEditStyle() const { return m_dwStyle; }
    UINT GetContextMenuID() const { return m_uiMenuResID; }
    void SetContextMenuID(UINT uiResID) { m_uiMenuResID = uiResID; }
    void EnableCalculator(BOOL bEnable = TRUE) { m_bCalculator = bEnable; }
    BOOL IsCalculatorEnabled() const { return m_bCalculator; }
    void SetPrompt(LPCTSTR lpszPrompt, COLORREF clrPrompt = (COLORREF)-1);
    const CString& GetPrompt() const { return m_strPrompt; }
    COLORREF GetPromptColor() const { return m_clrPrompt; }

    // Every button with that command on any toolbar, of this kind.
    static int GetCommandButtons(UINT uiCmd, CObList& listButtons);

protected:
    void Initialize();
    BOOL IsEditShown() const;
    BOOL LabelShows() const { return m_bTextBelow && m_bHorizontal && !m_strText.IsEmpty(); }

    DWORD m_dwStyle;
    CRuzaToolbarEditCtrl* m_pWndEdit;
    CString m_strContents;
    BOOL m_bChangingText;  // the button writes the contents into the window
    int m_iWidth;
    BOOL m_bHorizontal;    // the last size was for a horizontal bar
    BOOL m_bIsHotEdit;
    UINT m_uiMenuResID;
    BOOL m_bCalculator;
    CString m_strPrompt;
    COLORREF m_clrPrompt;

    static constexpr DWORD kDefaultEditStyle = 0x50000080;  // child, visible, auto hscroll
    static constexpr int kDefaultWidth = 150;
};

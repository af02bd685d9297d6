// The toolbar button kind that carries a combo box: text items with a data
// value each, a selection and a current text, kept by the button itself so
// that it can be stored and copied without a window. On a horizontal bar it
// owns a combo window (hidden: the button paints the combo in the look)
// and, for an editable combo, an edit over it.
#pragma once

#include "core/collections.h"

#include <functional>

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaComboBox;
class CRuzaComboEdit;

class CRuzaToolbarComboBoxButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaToolbarComboBoxButton)
public:
    CRuzaToolbarComboBoxButton();
    // The combo style gets WS_CHILD, WS_VISIBLE and WS_VSCROLL; width 0
    // means the default width.
    CRuzaToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle = CBS_DROPDOWNLIST, int iWidth = 0);
    ~CRuzaToolbarComboBoxButton() override;

    // ------------------------------------------------------------ overrides, in the base's slot order
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CRuzaToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    BOOL ExportToMenuButton(CRuzaToolbarMenuButton& menuButton) const override;
    void OnMove() override;
    void OnSize(int iSize) override;
    HWND GetHwnd() override;
    BOOL CanBeStretched() const override { return TRUE; }
    BOOL NotifyCommand(int iNotifyCode) override;
    void OnAddToCustomizePage() override;
    HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor) override;
    void OnCancelMode() override;
    void OnGlobalFontsChanged() override;
    int OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    void OnShow(BOOL bShow) override;
    void SetStyle(UINT nStyle) override;
    void EnableWindow(BOOL bEnable = TRUE) override;
    BOOL IsWindowVisible() override;
    BOOL IsOwnerOf(HWND hwnd) override;
    BOOL HasFocus() const override;
    BOOL OnUpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& wndToolTip, CString& str) override;
    BOOL HasOwnTextColor() const override { return TRUE; }
    BOOL SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    void SetOnGlass(BOOL bOnGlass) override;

    // ------------------------------------------------------------ new virtual operations, in slot order
    // Appends the text when it is not stored yet; answers its index.
    virtual INT_PTR AddItem(LPCTSTR lpszItem, DWORD_PTR dwData = 0);
    // Inserts a new text before the first item that Compare puts after
    // it; answers its index.
    virtual INT_PTR AddSortedItem(LPCTSTR lpszItem, DWORD_PTR dwData = 0);
    virtual CRuzaComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect);
    virtual CRuzaComboEdit* CreateEdit(CWnd* pWndParent, const CRect& rect, DWORD dwEditStyle);
    virtual CRuzaComboEdit* GetEditCtrl() { return m_pWndEdit; }
    virtual void OnAfterItemDataCopied() {}
    virtual void OnAfterItemsCopied() {}
    // Ordinal and case-sensitive: the order of AddSortedItem.
    virtual int Compare(LPCTSTR lpszItem1, LPCTSTR lpszItem2);
    virtual CString GetPrompt() const { return m_strPrompt; }

    // ------------------------------------------------------------ items and selection
    // The first stored item equal to the text; -1 when none.
    int FindItem(LPCTSTR lpszText) const;
    // Index -1: the selection. NULL when out of range or nothing selected.
    LPCTSTR GetItem(int iIndex = -1) const;
    // Index -1: the selection. 0 when out of range or nothing selected.
    DWORD_PTR GetItemData(int iIndex = -1) const;
    INT_PTR GetCount() const { return m_lstItems.GetCount(); }
    int GetCurSel() const { return m_iSelIndex; }
    // FALSE when the index is not below the count; -1 clears.
    BOOL SelectItem(int iIndex, BOOL bNotify = TRUE);
    BOOL SelectItem(DWORD_PTR dwData);
    BOOL SelectItem(LPCTSTR lpszText);
    BOOL DeleteItem(int iIndex);
    void RemoveAllItems();
    LPCTSTR GetText() const { return m_strEdit; }
    void SetText(LPCTSTR lpszText);
    // Called by the embedded edit: the edit part is hot.
    void SetOptionAndRedraw(BOOL bHot);
    BOOL IsHot() const { return m_bIsHotEdit; }

    CRuzaComboBox* GetComboBox() const { return m_pWndCombo; }
    DWORD GetComboStyle() const { return m_dwStyle; }
    int GetWidth() const { return m_iWidth; }
    void SetDropDownHeight(int nHeight);
    int GetDropDownHeight() const { return m_nDropDownHeight; }
    UINT GetContextMenuID() const { return m_uiMenuResID; }
    void SetContextMenuID(UINT uiResID) { m_uiMenuResID = uiResID; }
    void SetPrompt(LPCTSTR lpszPrompt, COLORREF clrPrompt = (COLORREF)-1);
    COLORREF GetPromptColor() const { return m_clrPrompt; }
    const CRect& GetComboRect() const { return m_rectCombo; }
    const CRect& GetDropButtonRect() const { return m_rectButton; }
    BOOL IsDroppedDownCombo() const;

    // Every button with that command on any toolbar, of this kind; the
    // number found.
    static int GetCommandButtons(UINT uiCmd, CObList& listButtons);
    // The flat look: the button paints the combo; on unless switched off
    // here. Only the font combo's own keys read it.
    static BOOL IsFlatMode() { return m_bFlat; }
    static void SetFlatMode(BOOL bFlat) { m_bFlat = bFlat; }

    BOOL IsStandalone() const { return m_bIsStandalone; }
    BOOL IsRibbonPushLook() const { return m_bIsRibbonPushLook; }
    BOOL IsRibbonEditColors() const { return m_bIsRibbonEditColors; }
    BOOL IsAlternateNormalImage() const { return m_bAlternateNormalImage; }
    // Set on the temporary button through which a stand-alone combo box
    // paints its drop button.
    BOOL m_bIsStandalone;
    // The ribbon's push look, edit colours and alternate normal image;
    // copied, set by nothing here.
    BOOL m_bIsRibbonPushLook;
    BOOL m_bIsRibbonEditColors;
    BOOL m_bAlternateNormalImage;
    // The text typed into the edit, stored on Enter.
    CString m_strEdit;

protected:
    void Initialize();
    // Places the combo window, the drop button and the edit over the
    // button rectangle.
    void AdjustWindowRects();
    // Reads both lists again from the combo window.
    void ReadListsFromWindow();
    void RedrawComboRect(BOOL erase = TRUE);
    BOOL IsDisabledNow() const;
    // Every other button of this kind with the command.
    void ForEachCopy(const std::function<void(CRuzaToolbarComboBoxButton&)>& step);

    DWORD m_dwStyle;
    CRuzaComboBox* m_pWndCombo;
    CRuzaComboEdit* m_pWndEdit;
    CStringList m_lstItems;
    CList<DWORD_PTR, DWORD_PTR> m_lstItemData;
    int m_iWidth;
    int m_iSelIndex;
    BOOL m_bHorizontal;  // the last size was for a horizontal bar
    CRect m_rectCombo;
    CRect m_rectButton;
    int m_nDropDownHeight;
    BOOL m_bIsHotEdit;
    UINT m_uiMenuResID;
    CString m_strPrompt;
    COLORREF m_clrPrompt;

    static BOOL m_bFlat;

    static constexpr DWORD kDefaultComboStyle = 0x50200403;  // child, visible, vscroll, no integral height, list
    static constexpr DWORD kComboWindowBits = 0x50200000;    // child, visible, vscroll
    static constexpr int kDefaultWidth = 150;
    static constexpr int kDefaultDropDownHeight = 150;
    static constexpr DWORD kEditStyle = 0x50001080;  // child, visible, want return, auto hscroll
};

// The base of most ribbon elements: a command with a small and a large
// image (strip indexes or icons), its text beside the image or in two lines
// under a large one, an optional description, and an optional drop-down: a
// menu handle or a list of sub-elements, possibly split from the command
// part. The button owns its sub-items, its menu handle only with
// m_bAutodestroyMenu and its icons only with m_bAutoDestroyIcon.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CRuzaWindowGuard;

class CRuzaRibbonButton : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CRuzaRibbonButton)
public:
    CRuzaRibbonButton();
    CRuzaRibbonButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1,
                      BOOL bAlwaysShowDescription = FALSE);
    // Only the small icon exists.
    CRuzaRibbonButton(UINT nID, HICON hIcon, LPCTSTR lpszText, BOOL bAutoDestroyIcon = FALSE,
                      BOOL bAlphaBlendIcon = FALSE);
    ~CRuzaRibbonButton() override;

    // ---- the base's operations the button overrides
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    void SetText(LPCTSTR lpszText) override;
    CString GetToolTipText() const override;
    void SetDescription(LPCTSTR lpszText) override;
    BOOL IsAlwaysLargeImage() const override;
    void SetPadding(const CSize& sizePadding) override;
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override;
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL HasLargeMode() const override;
    BOOL HasIntermediateMode() const override { return !m_strText.IsEmpty(); }
    BOOL HasCompactMode() const override;
    CSize GetImageSize(int nType) const override;
    void DrawImage(CDC* pDC, int nType, CRect rectImage) override;
    HICON GetIcon(BOOL bLargeIcon = TRUE) override;
    void OnAfterChangeRect(CDC* pDC) override;
    void SetParentRibbonBar(CRuzaRibbonBar* pRibbonBar) override;
    BOOL HasMenu() const override;
    BOOL HasSubitems() const override { return m_arSubItems.GetSize() > 0; }
    void OnShowPopupMenu() override;
    void SetParentCategory(CRuzaRibbonCategory* pParent) override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void SetOriginalFrom(const CRuzaBaseRibbonElement& src) override;
    void SetParentMenu(CRuzaRibbonPanelMenuBar* pMenuBar) override;
    void SetOriginal(CRuzaBaseRibbonElement* pOriginal) override;
    int AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL bDeep) override;
    CRuzaGridRow* AddToGrid(CRuzaGridCtrl* pGrid, CRuzaGridRow* pParent) override;
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    void OnDraw(CDC* pDC) override;
    void OnCalcTextSize(CDC* pDC) override;
    void CleanUpSizes() override;
    BOOL CanBeStretched() override;
    void ClosePopupMenu() override;
    CRuzaBaseRibbonElement* Find(const CRuzaBaseRibbonElement* pElement) override;
    CRuzaBaseRibbonElement* FindByID(UINT uiCmdID) override;
    CRuzaBaseRibbonElement* FindByIDNonCustom(UINT uiCmdID) override;
    CRuzaBaseRibbonElement* FindByData(DWORD_PTR dwData) override;
    CRuzaBaseRibbonElement* CreateQATCopy() override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void GetElementsByID(UINT uiCmdID, CRuzaRibbonElementArray& arElements) override;
    void GetElementsByName(LPCTSTR lpszName, CRuzaRibbonElementArray& arElements, DWORD dwFlags = 0) override;
    void GetElements(CRuzaRibbonElementArray& arElements) override;
    void GetItemIDsList(CList<UINT, UINT>& lstItems) const override;
    CRuzaBaseRibbonElement* GetBackstageAttachedItem() override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    // Refuses the element being replaced itself and elements another
    // container owns.
    BOOL ReplaceSubitemByID(UINT uiCmdID, CRuzaBaseRibbonElement* pElem, BOOL bCopy) override;
    void OnAccDefaultAction() override;
    void OnChangeVisualManager() override;
    void SetCustom() override;
    // The image the tooltip shows, in the size the button is drawn with;
    // bIsSmall tells which one it is (the tooltip only hands it back).
    CSize GetToolTipImageSize(BOOL& bIsSmall) const override;
    void DrawToolTipImage(CDC* pDC, BOOL bIsSmall, const CRect& rect) override;

    // ---- virtual operations the button introduces, in their slot order
    virtual BOOL IsDefaultPanelButton() const { return FALSE; }
    virtual BOOL IsApplicationButton() const { return FALSE; }
    virtual BOOL IsCommandAreaHighlighted() const { return m_bIsCommandHighlighted && IsHighlighted(); }
    virtual BOOL IsMenuAreaHighlighted() const { return m_bIsMenuHighlighted && IsHighlighted(); }
    virtual BOOL IsEditHost() const { return m_bIsEditHost; }
    virtual void OnClick(CPoint point);
    virtual BOOL HasToolTipImage() const { return TRUE; }
    virtual BOOL AllowsDefaultMenuLook() const { return TRUE; }
    virtual COLORREF OnFillBackground(CDC* pDC);
    virtual void OnDrawBorder(CDC* pDC);
    // The button has an image of the type (0 large, 1 small); a copy asks
    // its original.
    virtual BOOL HasImage(int nType) const;
    virtual void OnDrawMenuArrow(CDC* pDC, const CRect& rectMenuArrow);
    // The gap between the image and the text beside it.
    virtual int GetImageTextGap() const;
    virtual void SetMargin(const CSize& sizeMargin) { m_szMargin = sizeMargin; }

    // ---- not virtual
    // Takes ownership; FALSE (the caller keeps the element) for NULL, the
    // button itself, an element another container owns or one already
    // among the sub-items. index -1 appends.
    BOOL AddSubItem(CRuzaBaseRibbonElement* pItem, int nIndex = -1);
    // Deletes every sub-item; an open popup showing their copies closes first.
    void RemoveAllSubItems();
    // Rebuilds the window list at the end of the sub-items.
    void FillWindowList();
    int GetGroupExtraSpace() const;
    // Draws (or only measures) the text under a large image on up to two
    // lines, with the menu arrow after the last line.
    CSize DrawBottomText(CDC* pDC, BOOL bCalcOnly);

    void SetMenu(HMENU hMenu, BOOL bIsDefaultCommand = FALSE, BOOL bRightAlign = FALSE);
    HMENU GetMenu() const { return m_hMenu; }
    void SetDefaultCommand(BOOL bSet = TRUE) { m_bIsDefaultCommand = bSet; }
    BOOL IsDefaultCommand() const { return m_bIsDefaultCommand; }
    void SetRightAlignMenu(BOOL bSet = TRUE) { m_bRightAlignMenu = bSet; }
    void SetImageIndex(int nIndex, BOOL bLargeImage);
    int GetImageIndex(BOOL bLargeImage) const { return bLargeImage ? m_nLargeImageIndex : m_nSmallImageIndex; }
    void SetAlwaysLargeImage(BOOL bSet = TRUE) { m_bIsAlwaysLarge = bSet; }
    void SetWindowsMenu(BOOL bSet = TRUE) { m_bIsWindowsMenu = bSet; }
    void SetQATType(int nType) { m_QATType = nType; }
    int GetQATType() const { return m_QATType; }
    int GetSubItemCount() const { return (int)m_arSubItems.GetSize(); }
    CRuzaBaseRibbonElement* GetSubItem(int nIndex) const;
    const CRuzaRibbonElementArray& GetSubItems() const { return m_arSubItems; }
    int GetWindowsMenuItemCount() const { return m_nWindowsMenuItems; }
    const CRect& GetMenuRect() const { return m_rectMenu; }
    const CRect& GetCommandRect() const { return m_rectCommand; }
    BOOL IsMenuOnBottom() const { return m_bMenuOnBottom; }
    // Places the command and menu parts of a button drawn without its own
    // layout (OnDraw lays them out anew); an empty rectangle: no such part.
    void SetSplitParts(const CRect& rectCommand, const CRect& rectMenu, BOOL bMenuOnBottom) {
        m_rectCommand = rectCommand;
        m_rectMenu = rectMenu;
        m_bMenuOnBottom = bMenuOnBottom;
    }
    BOOL IsLargeImage() const { return m_bIsLargeImage; }
    const CSize& GetTextRightSize() const { return m_sizeTextRight; }
    const CSize& GetTextBottomSize() const { return m_sizeTextBottom; }
    int GetWrapIndex() const { return m_nWrapIndex; }
    const CSize& GetMargin() const { return m_szMargin; }
    // The frame is drawn one pixel inside (the looks read it).
    BOOL HasBorder() const { return m_bHasBorder; }
    // The large icon and whether the button destroys it.
    void SetIcon(HICON hIcon, BOOL bAutoDestroy) {
        m_hIcon = hIcon;
        m_bAutoDestroyIcon = bAutoDestroy;
    }
    // A popup menu bar delays closing this button's open sub-menu: it is
    // drawn as not dropped down meanwhile.
    void SetDelayedMenuPending(BOOL bSet) { m_bDelayedMenuPending = bSet; }

protected:
    void CommonInit();
    // The button's original when that is a button (copies draw and measure
    // through it); NULL otherwise.
    CRuzaRibbonButton* GetOriginalButton() const;
    // The panel shows its elements as a menu.
    BOOL IsInMenuModePanel() const;
    void ReleaseOwnedResources();
    // Closes a popup that shows copies of the sub-items, before they go.
    void CloseSubItemsPopup();
    // For subclasses that lay out and draw themselves.
    void SetTextRightSize(const CSize& size) { m_sizeTextRight = size; }
    void SetCommandRect(const CRect& rect) { m_rectCommand = rect; }
    void SetMenuRect(const CRect& rect) { m_rectMenu = rect; }
    void SetEditHost(BOOL bSet) { m_bIsEditHost = bSet; }
    // The large icon itself (GetIcon hands out a copy).
    HICON GetIconHandle() const { return m_hIcon; }
    // Takes the sub-item out of the list; the caller owns it then.
    CRuzaBaseRibbonElement* DetachSubItem(int nIndex);
    // OnShowPopupMenu's start for a drop-down under pWndParent: the base
    // element is told, with guard taken on the parent just before; the
    // top-level bar, or NULL when the parent or the bar has no window or
    // the notification closed the parent.
    CRuzaRibbonBar* NotifyPopupMenuShown(CWnd* pWndParent, CRuzaWindowGuard& guard);
    // A drop-down's accessible state: it has a popup, opened by "Open";
    // pressed, with "Close", while dropped down.
    void SetAccDropDownState(CRuzaAccessibilityData& data) const;

private:
    friend class CRuzaRibbonButtonTestPeer;

    // ---- fields, in their declaration order
    CSize m_sizeTextRight;   // (0, 0): not measured
    CSize m_sizeTextBottom;  // text under a large image, two lines
    int m_nSmallImageIndex;  // -1: none
    int m_nLargeImageIndex;  // -1: none
    HMENU m_hMenu;
    BOOL m_bRightAlignMenu;
    BOOL m_bIsDefaultCommand;  // split: only the arrow part opens the menu
    int m_nMenuArrowMargin;
    BOOL m_bAutodestroyMenu;
    CSize m_szMargin;
    CRect m_rectMenu;      // empty without a split menu part
    CRect m_rectCommand;   // the command part of a split button
    BOOL m_bMenuOnBottom;  // the menu part lies below the command
    BOOL m_bIsMenuHighlighted;
    BOOL m_bIsCommandHighlighted;
    HICON m_hIcon;       // 32 x 32
    HICON m_hIconSmall;  // 16 x 16
    BOOL m_bAutoDestroyIcon;
    BOOL m_bAlphaBlendIcon;
    BOOL m_bSmallIconMode;  // only the small icon exists
    BOOL m_bIsEditHost;
    BOOL m_bDelayedMenuPending;  // see SetDelayedMenuPending
    BOOL m_bAlwaysShowDescription;
    BOOL m_bIsLargeImage;  // decided by OnAfterChangeRect
    BOOL m_bHideSubItemsInLists;
    BOOL m_bIsWindowsMenu;    // the sub-items end with the MDI window list
    int m_nWindowsMenuItems;  // trailing sub-items of the window list
    CArray<int, int> m_arWordIndexes;  // blanks of the text
    int m_nWrapIndex;                  // -1: one line
    CRuzaRibbonElementArray m_arSubItems;  // owned
    int m_QATType;  // 0 button, 1 check box, 2 radio button
    BOOL m_bHasBorder;

    // The steps of OnDraw.
    void DrawAsMenuItem(CDC* pDC);
    CRect CalcMenuArrowRect() const;
    void DrawTextBeside(CDC* pDC, const CRect& rectImage, COLORREF clrText, CRect& rectMenuArrow);
    // The menu arrow's place, and the command and menu parts of a split.
    CRect LayOutMenuArrow(BOOL bHasArrow, BOOL bDrawText);
    CRect PlaceDrawnImage(const CSize& sizeImage, BOOL bHasArrow, BOOL bDrawText, BOOL bTextBeside);
    // The image with a check frame in a menu panel, or the default image of a copy.
    void DrawStateImage(CDC* pDC, int nType, const CRect& rectImage, BOOL bDefaultImage);
    // A disabled command's text colour, in the quick access toolbar or where the fill gave none.
    COLORREF DisabledCommandTextColor(COLORREF clrText) const;
    // The text beside the image or under it; under it the menu arrow is the text's.
    void DrawLabelText(CDC* pDC, const CRect& rectImage, COLORREF clrText, BOOL bTextBeside, CRect& rectMenuArrow);
    void MeasureTextRight(CDC* pDC, const CString& strText);
};

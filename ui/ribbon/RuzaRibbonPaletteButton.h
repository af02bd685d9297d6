// The gallery: a button whose items are drawn from its own image strip or
// by the gallery itself, one gallery icon per item. Items are numbered
// 0, 1, ... in the order they were added; the three control icons (scroll
// up, scroll down, menu) carry the indexes -1, -2 and -3 and always close
// m_arIcons. Icons are made on demand from m_nItems and the groups and
// thrown away when the items change.
//
// Inside a panel the gallery shows as many rows of items as fit, with the
// three control icons on its right; elsewhere (button mode, collapsed, in a
// group, a mini toolbar or the quick access toolbar, without items) it is a
// button whose drop-down shows every item. The last item chosen is kept for
// the whole process under the gallery's key (m_nPaletteID, else the
// command id), so every copy opens on the same selection.
#pragma once

#include "core/collections.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaImageDrawScope;
class CRuzaRibbonPaletteIcon;
class CRuzaRibbonPanelMenuBar;

class CRuzaRibbonPaletteButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonPaletteButton)
public:
    CRuzaRibbonPaletteButton();
    // The items come from SetImages, AddGroup or SetOwnerDrawItems.
    CRuzaRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1);
    ~CRuzaRibbonPaletteButton() override;

    // ---- the button's operations the gallery overrides
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    CWnd* GetParentWnd() override;
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override;
    BOOL HasLargeMode() const override;
    void SetInitialMode(BOOL bOneRow = FALSE) override;
    void OnAfterChangeRect(CDC* pDC) override;
    CRuzaBaseRibbonElement* HitTest(CPoint point) override;
    BOOL HasMenu() const override { return m_nItems > 0 && !m_bIsBackstageViewMode; }
    BOOL HasSubitems() const override { return m_nItems > 0; }
    void OnShowPopupMenu() override;
    BOOL IsWholePanelHeight() const override { return m_bWholePanelHeight; }
    UINT GetID() const override;
    CRect GetRect() const override;
    void SetParentCategory(CRuzaRibbonCategory* pParent) override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanReduceSize() const override { return !m_bIsButtonMode && !m_bIsCustom && !m_bIsCollapsed; }
    void ReduceSize() override;
    CRuzaBaseRibbonElement* GetPressed() override;
    CRuzaBaseRibbonElement* GetDroppedDown() override;
    CRuzaBaseRibbonElement* GetHighlighted() override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void GetVisibleElements(CRuzaRibbonElementArray& arElements) override;
    void OnRTLChanged(BOOL bIsRTL) override;
    void OnSetFocus(BOOL bSet) override;
    void OnEnable(BOOL bEnable) override;

    // ---- virtual operations the gallery introduces, in their slot order
    // The image size of the items; (0, 0) without images.
    virtual CSize GetItemSize() const;
    // The item size, widened by a check box beside the image.
    virtual CSize GetIconSize() const;
    // Forgets the items, groups, tooltips, images and the kept selection.
    // An open popup showing copies of the icons closes first.
    virtual void Clear();
    virtual BOOL IsButtonMode() const;
    // FALSE cancels the click.
    virtual BOOL OnBeforeClickIcon(CRuzaRibbonPaletteIcon* pIcon, CPoint point) { return TRUE; }
    // Scrolls (control icons) or selects (items).
    virtual void OnClickIcon(CRuzaRibbonPaletteIcon* pIcon);
    // The user toggled an item's check box.
    virtual void OnIconCheckChanged(CRuzaRibbonPaletteIcon* pIcon) {}
    virtual CString GetIconToolTip(const CRuzaRibbonPaletteIcon* pIcon) const;
    virtual CString GetIconDescription(const CRuzaRibbonPaletteIcon* pIcon) const;
    // A popup's menu bar asks before it handles a click on one of the
    // gallery's sub-items; TRUE: handled (the popup may be gone).
    virtual BOOL OnClickPaletteSubItem(CRuzaRibbonButton* pItem, CRuzaRibbonPanelMenuBar* pMenuBar) { return FALSE; }
    virtual BOOL IsIconLeftArrowKeyDisabled() const { return FALSE; }
    // Extra room after each group caption in the popup.
    virtual int GetGroupOffset() const { return 0; }
    // Draws one item in the cell.
    virtual void OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CRuzaRibbonPaletteIcon* pIcon,
                                   COLORREF clrText);

    // ---- not virtual
    using CRuzaRibbonButton::AddSubItem;
    // bOnTop places the sub-item above the items in the popup, else below.
    BOOL AddSubItem(CRuzaBaseRibbonElement* pItem, int nIndex, BOOL bOnTop);
    // Owner-drawn galleries only: a group of nItems items after the others.
    // A negative count is refused.
    void AddGroup(LPCTSTR lpszName, int nItems);
    // Image galleries: the strip's images become the items of one group
    // (named or not). FALSE for an empty strip.
    BOOL AddGroup(LPCTSTR lpszName, CRuzaToolBarImages& images);
    // Replaces the strip; every image is an item of one unnamed group.
    void SetImages(const CRuzaToolBarImages& images);
    // Owner-drawn items of the given size, all in one unnamed group.
    void SetOwnerDrawItems(int nItems, CSize sizeItem);
    // Out of range (-1 and beyond) keeps nothing selected.
    void SelectItem(int nIndex);
    int GetSelectedItem() const { return m_nSelected; }
    void SetIconCheckBox(int nIndex, BOOL bChecked);
    BOOL IsIconCheckBoxChecked(int nIndex) const;
    // The item's tooltip; an index below 0 is refused.
    void SetItemToolTip(int nIndex, LPCTSTR lpszToolTip);
    // The popup's content: the sub-items on top, the items (with their
    // group captions), the sub-items below.
    void GetMenuItems(CRuzaRibbonElementArray& arItems);
    // Cell margin around each item: 4, none for small icons.
    int GetCellMargin() const { return m_bSmallIcons ? 0 : 4; }
    int GetMenuRowHeight() const { return GetIconSize().cy + 2 * GetCellMargin(); }
    void SetNotifyPaletteID(BOOL bSet);
    // Repaints the open popup at once, else every icon.
    void RedrawIcons();
    int GetItemCount() const { return m_nItems; }
    int GetGroupCount() const { return (int)m_arGroupNames.GetSize(); }
    const CRuzaRibbonElementArray& GetIcons() const { return m_arIcons; }
    // The item's icon (control icons by their negative index); NULL.
    CRuzaRibbonPaletteIcon* GetIcon(int nIndex) const;
    CRuzaToolBarImages& GetImages() { return m_imagesPalette; }
    const CRuzaToolBarImages& GetImages() const { return m_imagesPalette; }
    // A drawing session of the item strip at the size: the items drawn
    // until EndImageSession share it. FALSE: nothing to draw from.
    BOOL BeginImageSession(CRuzaImageDrawScope& scope, CSize size);
    void EndImageSession(CRuzaImageDrawScope& scope);
    // The popup's column count for the current options.
    int GetMenuColumns() const;
    // The key the selection is kept under: the palette id, else the command.
    UINT GetSelectionKey() const { return m_nPaletteID != 0 ? m_nPaletteID : m_nID; }

    // The last item chosen in any gallery with the key; -1 when none.
    static int GetLastSelectedItem(UINT uiKey);
    // Empties the process-wide map (tests set it back).
    static void ClearLastSelectedItems();

    // The popup's options the panel and its menu read.
    // ---- options, stored as given
    // The id the gallery reports for a chosen item (0: its own).
    void SetPaletteID(UINT id) { m_nPaletteID = id; }
    // Shown as a button that opens the gallery, not as a row of icons.
    void SetButtonMode(BOOL set = TRUE) { m_bIsButtonMode = set; }
    // The popup's columns (0: the gallery's own choice).
    void SetMenuColumns(int columns) { m_nMenuColumns = columns; }
    void EnableMenuResize(BOOL resizable = TRUE, BOOL vertical = FALSE) {
        m_bIsMenuResizable = resizable;
        m_bIsMenuResizeVertical = vertical;
    }
    // Every item carries a check box.
    void SetShowCheckBoxes(BOOL set = TRUE) { m_bShowCheckBoxes = set; }
    // The control that hosts the gallery outside a ribbon (not owned).
    void SetParentControl(CWnd* control) { m_pParentControl = control; }
    BOOL IsMenuResizable() const { return m_bIsMenuResizable; }
    BOOL IsMenuResizeVertical() const { return m_bIsMenuResizeVertical; }
    BOOL IsMenuListMode() const { return m_bMenuListMode; }
    BOOL FillsMenuBackground() const { return m_bFillMenuBackground; }
    // The window hosting the gallery outside a ribbon; NULL inside one.
    CWnd* GetParentControl() const { return m_pParentControl; }

    // Items, groups and icons are refused beyond this count.
    static constexpr int kMaxItems = 100000;

protected:
    // Deletes the icons; an open popup showing their copies closes first.
    void RemoveIcons();
    // Clear without forgetting the choice kept under the gallery's key.
    void ResetItems();
    void CreateIcons();
    void AddControlIcons();
    // Places the item icons of the in-ribbon view.
    void RepositionIcons();
    // The gallery's own popup (not the panel's collapse).
    BOOL IsInRibbonView() const { return !IsButtonMode(); }
    // Invalidates the gallery and its hosting window at once.
    void RedrawWithHost();
    // Keeps the item under the gallery's key for the whole process.
    void StoreSelection(int nIndex);
    // The options the colour and undo buttons set for their own items.
    void SetOwnerDrawStyle(BOOL bOwnerDraw, BOOL bDefaultButtonStyle) {
        m_bIsOwnerDraw = bOwnerDraw;
        m_bDefaultButtonStyle = bDefaultButtonStyle;
    }
    void SetSmallIcons(BOOL bSet) { m_bSmallIcons = bSet; }
    void SetItemCount(int nItems) { m_nItems = nItems; }
    // Forgets the last group and its nItems items.
    void RemoveLastGroup(int nItems);

private:
    // The gallery's icons read its options and its key.
    friend class CRuzaRibbonPaletteIcon;
    friend class CRuzaRibbonPaletteButtonTestPeer;

    // ---- fields, in their declaration order
    CRuzaRibbonElementArray m_arIcons;  // owned
    CStringArray m_arGroupNames;
    CArray<int, int> m_arGroupFirstItem;
    UINT m_nPaletteID;
    BOOL m_bIsButtonMode;
    BOOL m_bNotifyPaletteID;  // one shot: the next GetID answers m_nPaletteID
    CRuzaToolBarImages m_imagesPalette;
    int m_nIconsInRow;
    int m_nPanelColumns;
    int m_nVisibleRows;
    BOOL m_bSmallIcons;   // no cell margin
    int m_nScrollOffset;  // first visible row of the in-ribbon view
    int m_nScrollTotal;   // largest m_nScrollOffset; may be negative
    int m_nSelected;
    BOOL m_bIsMenuResizable;
    BOOL m_bIsMenuResizeVertical;
    int m_nMenuColumns;  // below 1: derived
    CStringArray m_arToolTips;
    BOOL m_bIsOwnerDraw;
    BOOL m_bDefaultButtonStyle;
    int m_nItems;
    BOOL m_bFillMenuBackground;
    BOOL m_bIsCollapsed;
    BOOL m_bResetColumns;
    CWnd* m_pParentControl;  // a window hosting the gallery outside a ribbon
    BOOL m_bMenuListMode;
    BOOL m_bDrawDisabledItems;
    BOOL m_bShowCheckBoxes;
    BOOL m_bCheckBoxOnImage;
    int m_nCheckBoxLocation;  // 0 top left, 1 bottom left, 2 top right, 3 bottom right

    void CommonPaletteInit();
    // Rebuilds the strip's derived copies made for another button face.
    void RefreshDerivedImages();
    int m_nImageSessions = 0;
    // The button face the strip's derived copies were made for.
    COLORREF m_clrDerivedFace = (COLORREF)-1;
};

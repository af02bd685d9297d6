// The gallery: a button whose drop-down shows its items as gallery icons,
// one element per item. Items are numbered 0, 1, ... in the order they
// were added; the three control icons (scroll up, scroll down, menu) carry
// the indexes -1, -2 and -3 and always close m_arIcons. Icons are made on
// demand from m_nItems and thrown away when the items change.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonPaletteIcon;
class CRuzaRibbonPanelMenuBar;

class CRuzaRibbonPaletteButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonPaletteButton)
public:
    CRuzaRibbonPaletteButton();
    CRuzaRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1);
    ~CRuzaRibbonPaletteButton() override;

    BOOL HasMenu() const override { return m_nItems > 0 && !m_bIsBackstageViewMode; }
    BOOL HasSubitems() const override { return m_nItems > 0; }
    // Opens the items in a one-column popup under the button.
    void OnShowPopupMenu() override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;

    // ---- virtual operations the gallery introduces, in their slot order
    // The size of one item; (0, 0) without images.
    virtual CSize GetItemSize() const { return CSize(0, 0); }
    virtual CSize GetIconSize() const { return GetItemSize(); }
    // A popup's menu bar asks before it handles a click on one of the
    // gallery's sub-items; TRUE: handled (the popup may be gone).
    virtual BOOL OnClickPaletteSubItem(CRuzaRibbonButton* pItem, CRuzaRibbonPanelMenuBar* pMenuBar) { return FALSE; }
    // Draws one item in the cell.
    virtual void OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CRuzaRibbonPaletteIcon* pIcon,
                                   COLORREF clrText) {}

    // ---- not virtual
    using CRuzaRibbonButton::AddSubItem;
    // bOnTop places the sub-item above the items in the popup, else below.
    BOOL AddSubItem(CRuzaBaseRibbonElement* pItem, int nIndex, BOOL bOnTop);
    // The popup's content: the sub-items on top, the items, the sub-items
    // below.
    void GetMenuItems(CRuzaRibbonElementArray& arItems);
    // Cell margin around each item: 4, none for small icons.
    int GetCellMargin() const { return m_bSmallIcons ? 0 : 4; }
    int GetMenuRowHeight() const { return GetIconSize().cy + 2 * GetCellMargin(); }
    // Repaints the open popup at once, else every icon.
    void RedrawIcons();
    int GetItemCount() const { return m_nItems; }
    const CRuzaRibbonElementArray& GetIcons() const { return m_arIcons; }

    // ---- fields, in their declaration order
    CRuzaRibbonElementArray m_arIcons;  // owned
    BOOL m_bIsButtonMode;
    BOOL m_bSmallIcons;   // no cell margin
    int m_nSelected;
    int m_nMenuColumns;   // below 1: derived
    int m_nItems;

protected:
    // Deletes the icons; an open popup showing their copies closes first.
    void RemoveIcons();
    void CreateIcons();
};

// A toolbar or menu item that opens a popup menu: on a bar a drop-down
// button (with a separate arrow part when it also has a command), inside a
// popup menu bar a menu item (a command, a sub-menu, a separator with
// command 0 or a label with command -2). It keeps its sub-menu as a list of
// child buttons and converts between that list and menu handles.
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaDropDownList;
class CRuzaPopupMenu;
class CRuzaPopupMenuBar;
class CRuzaVisualManager;

class CRuzaToolbarMenuButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaToolbarMenuButton)
    // The button's own parts: the popup that shows its sub-menu, the bar
    // of its items, and the bars that hold and open it.
    friend class CRuzaPopupMenu;
    friend class CRuzaPopupMenuBar;
    friend class CRuzaToolBar;
    friend class CRuzaMenuBar;

public:
    CRuzaToolbarMenuButton();
    CRuzaToolbarMenuButton(UINT id, HMENU menu, int image, LPCTSTR text = NULL, BOOL userImage = FALSE);
    // An open popup forgets its button first; the sub-items go with the
    // button.
    ~CRuzaToolbarMenuButton() override;

    // The new virtual operations keep the order of their slots.

    // Opens the sub-menu in a new popup beside the button (parent: the
    // window the button's place is relative to; NULL: its own parent).
    // FALSE when it is open already, there is nothing to show, or the popup
    // cannot be created.
    virtual BOOL OpenPopupMenu(CWnd* pWnd = NULL);
    // Rebuilds the sub-items from the menu (items of this button's own
    // kind); answers the number read. Sub-menus deeper than the menu depth
    // limit are left empty: menus may form cycles.
    virtual int CreateFromMenu(HMENU hMenu);
    // A new menu from the sub-items (the caller owns it); NULL when there is
    // nothing to show or an append fails (nothing is left behind then).
    virtual HMENU CreateMenu() const;
    // A new popup object, not yet created; kinds make their own.
    virtual CRuzaPopupMenu* CreatePopupMenu();
    virtual void OnAfterCreatePopupMenu() {}
    virtual BOOL IsEmptyMenuAllowed() const { return FALSE; }
    // TRUE except for the system-menu button of a maximised MDI child.
    virtual BOOL IsRegularMenuButton() const { return TRUE; }
    virtual BOOL OnClickMenuItem() { return FALSE; }
    virtual BOOL IsExclusive() const { return FALSE; }
    virtual BOOL IsSplitButton() const { return FALSE; }
    virtual BOOL IsTearOffMenu() const { return m_nTearOffId != 0; }
    virtual void SetTearOff(UINT id);

    // Base fields, the tear-off id, the palette fields (gated alike for
    // writing and reading) and the sub-items. Sub-items must be menu buttons
    // made anew by the archive, at most the menu depth limit deep; anything
    // else throws and leaves the old sub-items.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CRuzaToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    // TRUE when the button took the click (opened, scheduled or closed its
    // popup); FALSE lets the bar send the command.
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    BOOL HaveHotBorder() const override { return FALSE; }
    // Closes the popup (and the sub-menus below it), keeping its items;
    // nothing while the popup is sending a command.
    void OnCancelMode() override;
    BOOL OnContextHelp(CWnd* pWnd) override { return OnClick(pWnd, FALSE); }
    int OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    // The button's popup exists.
    BOOL IsDroppedDown() const override { return m_pPopupMenu != NULL; }
    BOOL OnBeforeDrag() const override;
    void OnQuickCustomizeDrop() override;
    void ResetImageToDefault() override;
    // Same command, same kind, and sub-items equal pair by pair.
    BOOL CompareWith(const CRuzaToolbarButton& other) const override;
    BOOL SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    void SetRadio() override;

    // Paints the button as a menu item.
    void DrawMenuItem(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL customizeMode, BOOL highlight,
                      BOOL grayDisabled, BOOL noBackground = FALSE);
    // The icon centred in rect at the small-icon size (or rect's own when
    // smaller).
    void DrawIcon(CDC* pDC, const CRect& rect, HICON icon);
    // The image column of the item.
    void GetImageRect(CRect& rect) const;
    // Insets of separators in popup menu bars: half the menu image width
    // plus 3 on the left, the menu glyph width on the right.
    static void GetSeparatorInsets(int* left, int* right);

    const CObList& GetCommands() const { return m_lstSubItems; }
    // Appends a sub-item; the button owns it from now on.
    void AddSubItem(CRuzaToolbarMenuButton* item) { m_lstSubItems.AddTail(item); }
    CRuzaPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }
    BOOL IsMenuOpensDown() const { return m_bMenuOpensDown; }
    // The sub-menu opens aligned with the item (the chevron's item).
    void SetMenuOpensDown(BOOL down) { m_bMenuOpensDown = down; }
    BOOL IsDefaultItem() const { return m_bDefaultItem; }
    BOOL IsRadio() const { return m_bRadio; }
    UINT GetTearOffId() const { return m_nTearOffId; }
    const CRect& GetArrowRect() const { return m_rectArrow; }
    const CRect& GetSplitRect() const { return m_rectSplit; }
    BOOL IsDrawArrow() const { return m_bDrawArrow; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    BOOL IsClickedOnArrow() const { return m_bClickedOnArrow; }
    BOOL IsClosePending() const { return m_bClosePending; }
    BOOL IsMenuOnly() const { return m_bMenuOnly; }
    BOOL IsPaletteMode() const { return m_bPaletteMode; }
    int GetPaletteRows() const { return m_nPaletteRows; }
    void SetPalette(BOOL palette, int rows = 1) {
        m_bPaletteMode = palette;
        m_nPaletteRows = rows;
    }
    CWnd* GetMessageWnd() const { return m_pMessageWnd; }
    // The popup's commands go to this window; NULL: the usual target.
    void SetMessageWnd(CWnd* wnd) { m_pMessageWnd = wnd; }

    // Sub-menus and archived sub-items nest at most this deep.
    static constexpr int kMaxMenuDepth = 32;
    // The column-break bit of popup menu items.
    static constexpr UINT kStyleColumnBreak = 0x20000000;

protected:
    // Puts the button's style and fill switch back when a drawing step
    // ends, however it ends.
    class StyleScope {
    public:
        explicit StyleScope(CRuzaToolbarMenuButton& button);
        ~StyleScope();
        StyleScope(const StyleScope&) = delete;
        StyleScope& operator=(const StyleScope&) = delete;

    private:
        UINT& m_style;
        BOOL& m_noFill;
        UINT m_saved;
        BOOL m_savedNoFill;
    };

    // The button's rectangle less the look's menu image margin at both
    // ends along the bar.
    static CRect InsideMenuImageMargin(const CRect& rect, BOOL horz, CRuzaVisualManager* look);

    // Kinds of menu buttons (colour, calendar, show-all, customize
    // buttons) build on these.
    CObList m_lstSubItems;     // owned; 0 separator, -1 sub-menu, -2 label
    BOOL m_bDrawArrow;         // a drop-down or sub-menu arrow is drawn
    BOOL m_bMenuMode;          // an item of a popup menu bar
    CRuzaPopupMenu* m_pPopupMenu;
    BOOL m_bDefaultItem;       // the menu's default item (bold)
    BOOL m_bClickedOnArrow;    // the last click hit the arrow part
    BOOL m_bClosePending;      // open, but the delayed close is due
    BOOL m_bMenuOnly;          // no command part; nothing in the system sets it
    UINT m_nTearOffId;
    BOOL m_bRadio;
    CWnd* m_pMessageWnd;       // receives the popup's commands; NULL: the usual target
    BOOL m_bPaletteMode;
    int m_nPaletteRows;
    // The sub-menu opens aligned with this item and its arrow points down.
    BOOL m_bMenuOpensDown;
    BOOL m_bOpensRight;        // on a horizontal bar the popup opens beside the button
    CRect m_rectArrow;         // computed while drawing
    CRect m_rectSplit;         // the sub-menu part of a split item, computed while drawing

private:
    void Initialize();
    void RemoveAllSubItems();
    int CreateFromMenuAt(HMENU hMenu, int depth);
    void ReadSubItems(CArchive& ar);
    // The steps of DrawMenuItem.
    struct ItemPaint;
    void DrawLabelItem(CDC* pDC, const CRect& rect);
    void DrawListItem(CDC* pDC, const CRect& rect, BOOL highlight, CRuzaDropDownList* list);
    void FillWholeItem(CDC* pDC, ItemPaint& paint);
    void PlaceImageColumn(ItemPaint& paint, CRuzaPopupMenuBar* bar) const;
    void DrawItemImage(CDC* pDC, ItemPaint& paint, CRuzaToolBarImages* images, CRuzaPopupMenuBar* bar,
                       BOOL customizeMode, BOOL grayDisabled);
    void DrawImageFrame(CDC* pDC, ItemPaint& paint);
    void DrawSystemGlyph(CDC* pDC, ItemPaint& paint);
    void DrawItemText(CDC* pDC, ItemPaint& paint, BOOL customizeMode);
    void DrawSubMenuArrow(CDC* pDC, ItemPaint& paint);
    // The steps of OnDraw on bars.
    void DrawArrowPart(CDC* pDC, const CRect& content, UINT style, BOOL horz, BOOL customizeMode, BOOL highlight,
                       CSize glyph);
    void DrawBarBorder(CDC* pDC, const CRect& rect, const CRect& content, UINT style, BOOL highlight);
    BOOL HasCommandPart() const;
    // Where the popup opens, in screen coordinates, and on which side.
    CPoint GetPopupAnchor(CWnd* pWnd, CRuzaPopupMenu* popup, int& direction) const;
};

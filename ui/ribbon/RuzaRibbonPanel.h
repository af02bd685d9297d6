// A panel of a ribbon category: its elements, its caption with the
// launcher, and the button it is shown as when collapsed. The same class is
// the body of the ribbon popups: a popup menu bar holds a panel in menu
// mode (one column of menu items) or floaty mode (one row of compact
// elements), and the panel lays out, paints, hit-tests and drives its
// elements there.
#pragma once

#include "ui/foundation/RuzaBaseAccessibleObject.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "ui/ribbon/RuzaRibbonDefaultPanelButton.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"

class CRuzaBaseRibbonElement;
class CRuzaRibbonCategory;
class CRuzaRibbonPaletteButton;
class CRuzaRibbonPanelMenu;
class CRuzaRibbonPanelMenuBar;
class CScrollBar;

class CRuzaRibbonPanel : public CRuzaBaseAccessibleObject {
    DECLARE_DYNCREATE(CRuzaRibbonPanel)
public:
    CRuzaRibbonPanel();
    // The name's part after "\n" becomes the collapsed button's key tip;
    // the icon (owned when destroyIcon) is that button's image.
    explicit CRuzaRibbonPanel(LPCTSTR name, HICON icon = NULL, BOOL destroyIcon = TRUE);
    // ---- gallery mode (RuzaRibbonPanelGallery.cpp)
    // The body of a gallery's popup: gallery icons, group captions and the
    // gallery's sub-items above and below them.
    explicit CRuzaRibbonPanel(CRuzaRibbonPaletteButton* pPaletteButton);
    CRuzaRibbonPaletteButton* GetPaletteButton() const { return m_pPaletteButton; }
    virtual void RepositionPalette(CDC* pDC, const CRect& rect);
    void DrawPaletteMenu(CDC* pDC);
    // The smallest useful popup size; (-1, -1) without a gallery.
    CSize GetPaletteMenuSize();
    // Moves the icons and captions by the scroll position.
    void ScrollPalette(int pos, BOOL relative = FALSE);
    void MakePaletteItemVisible(CRuzaBaseRibbonElement* pIcon, BOOL updateScrollBar = TRUE);
    // The panel less the bands of sub-items above and below the icons.
    CRect GetGalleryRect() const;
    int GetPaletteScrollPos() const { return m_nPaletteScroll; }
    const CRect& GetMenuAreaTop() const { return m_rectMenuAreaTop; }
    const CRect& GetMenuAreaBottom() const { return m_rectMenuAreaBottom; }
    // Appends a new element that no container holds (a popup's copy):
    // the search through the other elements Add makes is not needed.
    BOOL AddNewElement(CRuzaBaseRibbonElement* element);
    // The popup bar's scroll bar the layout places (not owned).
    void SetScrollBar(CScrollBar* pScrollBar) { m_pScrollBar = pScrollBar; }
    CScrollBar* GetScrollBar() const { return m_pScrollBar; }
    // ---- end of gallery mode
    // An open popup of an element closes first; then the elements go.
    ~CRuzaRibbonPanel() override;

    // Shown collapsed as its default button (that button's rectangle is
    // not empty).
    BOOL IsCollapsed() const { return !m_btnDefault.GetLayoutRect().IsRectEmpty(); }
    // The name the bar's customization data gives it, else the name set
    // here, else its own.
    CString GetDisplayName() const;
    // The parent category's scenic look; FALSE without a category.
    BOOL IsScenicLook() const;
    BOOL IsHighlighted() const { return m_bIsHighlighted; }
    CRuzaRibbonDefaultPanelButton& GetDefaultButton() { return m_btnDefault; }
    CRuzaRibbonLaunchButton& GetLaunchButton() { return m_btnLaunch; }
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    void SetCaptionRight(int right) { m_rectCaption.right = right; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    CRuzaRibbonPanelMenuBar* GetParentMenuBar() const { return m_pParentMenuBar; }
    CRuzaRibbonCategory* GetParentCategory() const { return m_pParent; }

    // ---- the elements; the panel owns them
    // Refuses (FALSE, the caller keeps it) NULL and an element another
    // container owns.
    virtual BOOL Add(CRuzaBaseRibbonElement* element);
    BOOL AddSeparator();
    BOOL InsertSeparator(int index);
    // Deletes every element; an open popup of an element (which shows
    // copies that forward to it) closes first.
    void RemoveAll();
    int GetCount() const { return (int)m_arElements.GetSize(); }
    CRuzaBaseRibbonElement* GetElement(int index) const;
    void GetElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const;
    void GetVisibleElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const;
    // The panel holds the element, directly or inside one of its elements.
    BOOL HasElement(const CRuzaBaseRibbonElement* element) const;
    // The element whose popup is open; NULL when none.
    CRuzaBaseRibbonElement* GetDroppedDown() const;
    CRuzaBaseRibbonElement* GetPressed() const;
    CRuzaBaseRibbonElement* GetHighlighted() const;
    CRuzaBaseRibbonElement* GetFocused() const;
    // The copy of an element among the panel's elements; NULL when none.
    CRuzaBaseRibbonElement* FindByOriginal(CRuzaBaseRibbonElement* original) const;
    CRuzaBaseRibbonElement* FindByID(UINT id, BOOL nonCustom = FALSE) const;
    BOOL IsMenuMode() const { return m_bMenuMode; }
    // The window that shows the panel: its popup menu bar, else its
    // category's ribbon bar.
    CWnd* GetParentWnd() override;
    // Invalidates and updates the element's rectangle in the panel's window.
    void RedrawElement(CRuzaBaseRibbonElement* element);
    void CleanUpSizes();
    // The measured widths (levels), widest first.
    int GetLevelCount() const { return (int)m_arWidths.GetSize(); }
    int GetLevelWidth(int index) const { return index >= 0 && index < GetLevelCount() ? m_arWidths[index] : 0; }
    int GetContentWidth() const { return m_nFullWidth; }
    int GetRowCount() const { return m_nRowsCount; }
    // The level the category chose; never outside the levels (0 without).
    int GetCurrentLevel() const { return m_nCurrWidthIndex; }
    void SetCurrentLevel(int level);
    // The width of the current level (0 without levels).
    int GetCurrentLevelWidth() const { return GetLevelWidth(m_nCurrWidthIndex); }
    BOOL IsCaptionValid() const { return m_bShowCaption; }

    // ---- layout (RuzaRibbonPanelLayout.cpp)
    // The narrowest width: the last level of a panel that cannot collapse,
    // else the collapsed button's width.
    int GetMinWidth(CDC* pDC);
    // The last level; the collapsed flag unless the panel cannot collapse.
    void ForceCollapse();
    // Lays the panel out as its collapsed button.
    void ShowDefaultButton(CDC* pDC);
    int CalcContentWidth() const;
    void CenterColumnVert(int first, int last, int captionHeight);
    void JustifyColumn(int first, int last);

    // ---- searches and forwarders
    void GetElementsByID(UINT id, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements);
    void GetElementsByName(LPCTSTR name, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements,
                           DWORD flags = 0);
    // For a panel shown in a popup: the element that opened it; else NULL.
    CRuzaBaseRibbonElement* GetParentButton() const;

    // ---- accessibility of the panel as a group
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT accDoDefaultAction(VARIANT varChild) override;
    BOOL UpdateAccChildData(long child) override;
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;

    // The next id of a collapsed button (-10 down, skipping -102 to -108).
    static int NextDefaultButtonID();
    // The id the next panel's collapsed button gets, and setting it (tests
    // put back what they found).
    static int GetNextDefaultButtonID();
    static void SetNextDefaultButtonID(int id);
    // The keyboard-focused element loses its focus; the button (NULL: none)
    // gets highlight and focus.
    void SetFocused(CRuzaBaseRibbonElement* button);
    CRuzaBaseRibbonElement* GetFirstTabStop() const;
    CRuzaBaseRibbonElement* GetLastTabStop() const;
    // The mouse-down state, highlight, pressed state and focus go.
    void CancelMode();

    // ---- virtual operations, in their slot order
    virtual void CopyFrom(const CRuzaRibbonPanel& src);
    virtual BOOL IsMainPanel() const { return FALSE; }
    virtual CRuzaBaseRibbonElement* HitTest(CPoint point, BOOL checkCaption = FALSE);
    // The index of the element at the point; -1 when none.
    virtual int HitTestEx(CPoint point) const;
    virtual int GetIndex(const CRuzaBaseRibbonElement* element) const;
    // A rectangle the popup of a button's menu should take; FALSE: none.
    virtual BOOL GetPreferedMenuLocation(CRect& rect) { return FALSE; }
    virtual void RecalcWidths(CDC* pDC, int height);
    // Inserts at the index (-1: the end); FALSE for a bad index, NULL or
    // an element another container owns.
    virtual BOOL Insert(CRuzaBaseRibbonElement* element, int index);
    virtual void OnSelectElement(CRuzaBaseRibbonElement* element) {}
    virtual BOOL OnKey(UINT key);
    virtual BOOL IsBackstageView() const { return FALSE; }
    virtual int GetHeight(CDC* pDC);
    virtual BOOL IsMenuPanel() const { return FALSE; }
    virtual void DoPaint(CDC* pDC);
    virtual void Reposition(CDC* pDC, const CRect& rect);
    virtual void RepositionMenu(CDC* pDC, const CRect& rect);
    virtual void OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL disableIfNoHandler);
    // Shows each element whose rectangle is not empty and lets every one
    // follow its new rectangle.
    virtual void OnAfterChangeRect(CDC* pDC);
    virtual void OnShow(BOOL show);
    virtual void OnDrawMenuBorder(CDC* pDC, CRuzaRibbonPanelMenuBar* pMenuBar) {}
    virtual CSize GetCaptionSize(CDC* pDC);
    virtual void Highlight(BOOL highlight, CPoint point);
    // Presses the element under the mouse; NULL when nothing is pressed or
    // the press closed the popup the panel is shown in.
    virtual CRuzaBaseRibbonElement* MouseButtonDown(CPoint point);
    virtual void MouseButtonUp(CPoint point);
    // The panel has not been deleted (compared only, never followed).
    static BOOL IsLivePanel(const CRuzaRibbonPanel* panel);
    // Opens the collapsed panel (or, with a button, the panel below that
    // button) as a popup; NULL without a window to open it from.
    virtual CRuzaRibbonPanelMenu* ShowPopup(CRuzaRibbonDefaultPanelButton* button = NULL);
    virtual BOOL NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM lParam);
    virtual void OnRTLChanged(BOOL rtl);
    // The option, unless an element refuses a non-collapsible panel (which
    // turns the option off).
    virtual BOOL IsNonCollapsible();
    // A backstage button's sub-items: nothing without a backstage view.
    virtual void ShowBackstageSubItems(CRuzaBaseRibbonElement* button) {}

    // ---- state the panel's owners set: its category, the popup menu bar
    // that shows it, the floaty and the application button
    // The customization id (-1: none) and whether customization made it.
    int GetCustomizationID() const { return m_nID; }
    BOOL IsCustom() const { return m_bIsCustom; }
    void SetParentCategory(CRuzaRibbonCategory* category) { m_pParent = category; }
    void SetParentMenuBar(CRuzaRibbonPanelMenuBar* menuBar) { m_pParentMenuBar = menuBar; }
    // Menu mode lays the elements out as one column of menu items, floaty
    // mode as one row of compact elements without a caption.
    void SetMenuMode(BOOL menu) { m_bMenuMode = menu; }
    BOOL IsFloatyMode() const { return m_bFloatyMode; }
    void SetFloatyMode(BOOL floaty) { m_bFloatyMode = floaty; }
    // Menu mode with an image column (gutter).
    void SetMenuImageColumn(BOOL column) { m_bMenuImageColumn = column; }
    // The panel shows the quick access toolbar's overflow.
    BOOL IsQuickAccessOverflow() const { return m_bQuickAccessOverflow; }
    void SetQuickAccessOverflow(BOOL overflow) { m_bQuickAccessOverflow = overflow; }
    // A fixed-size popup keeps its size: no measuring.
    BOOL IsFixedSize() const { return m_bIsFixedSize; }
    void SetFixedSize(BOOL fixed) { m_bIsFixedSize = fixed; }
    // Menu layout: an element ends below the rectangle.
    BOOL IsMenuOverflow() const { return m_bMenuOverflow; }
    BOOL IsAlignByColumn() const { return m_bAlignByColumn; }
    int GetHorzMargin() const { return m_nXMargin; }
    int GetVertMargin() const { return m_nYMargin; }
    void SetMargins(int horz, int vert) {
        m_nXMargin = horz;
        m_nYMargin = vert;
    }
    // Menu layout: the first element shown.
    void SetScrollOffset(int offset) { m_nScrollOffset = offset; }
    // The category shows it collapsed.
    BOOL IsAlwaysCollapsed() const { return m_bAlwaysCollapsed; }
    // The one-shot flag: the next layout collapses the panel.
    void SetForceCollapseFlag(BOOL collapse) { m_bForceCollapse = collapse; }
    void SetIgnoreCaptionWidth(BOOL ignore) { m_bIgnoreCaptionWidth = ignore; }

protected:
    CRuzaRibbonCategory* m_pParent;
    // Set by the popup menu bar that shows the panel.
    CRuzaRibbonPanelMenuBar* m_pParentMenuBar;
    BOOL m_bMenuMode;  // the panel lays its elements out as a menu
    int m_nXMargin;
    int m_nYMargin;
    int m_nScrollOffset;  // menu layout: the first element shown
    int m_nHorzOffset;
    BOOL m_bSearchNavigation;

private:
    friend class CRuzaRibbonPanelTestPeer;
    int m_nID;  // -1: none; keys the customization records
    CString m_strName;
    CString m_strDisplayName;  // changed by the user; empty: none
    BOOL m_bIsCustom;          // made by customization: its elements are custom
    BOOL m_bIsHighlighted;
    CRuzaRibbonDefaultPanelButton m_btnDefault;
    CRuzaRibbonLaunchButton m_btnLaunch;  // command 0: no launcher
    BOOL m_bFloatyMode;          // one row of compact elements, no caption
    BOOL m_bMenuImageColumn;     // menu mode with an image column (gutter)
    BOOL m_bIsFixedSize;         // the popup keeps its size: no measuring
    BOOL m_bQuickAccessOverflow;
    BOOL m_bMenuOverflow;        // menu layout: an element ends below the rectangle
    BOOL m_bAlignByColumn;
    int m_nRows;

    // ---- layout options and state
    BOOL m_bShowCaption;        // caption valid: on after a laid-out pass
    BOOL m_bForceCollapse;      // one-shot: the next layout collapses
    BOOL m_bNonCollapsible;
    BOOL m_bAlwaysCollapsed;    // the category shows it collapsed
    BOOL m_bCenterColumnVert;
    BOOL m_bJustifyColumns;
    BOOL m_bFullSizeElements;   // given to each element on insertion
    BOOL m_bNoRowBalancing;
    int m_nExtraRowHeight;
    BOOL m_bIgnoreCaptionWidth;

protected:
    int m_nCurrWidthIndex;
    BOOL m_bSuspendWidthMap;
    CMap<int, int, int, int> m_mapNonOptWidths;  // content width + margin -> rectangle width
    void RepositionColumns(CDC* pDC, const CRect& rect, const CSize& sizeCaption, int availableWidth,
                           int availableHeight);
    BOOL ReduceColumnStep(const CMap<int, int, int, int>& columnCounts);
    void FinishLayout(CDC* pDC, const CSize& sizeCaption, int availableWidth, int buttonWidth);
    void BalanceRows(CArray<int, int>& rowWidths);

    // ---- gallery mode
    CRuzaRibbonPaletteButton* m_pPaletteButton = NULL;
    CRect m_rectMenuAreaTop;
    CRect m_rectMenuAreaBottom;
    CScrollBar* m_pScrollBar = NULL;
    int m_nPaletteScroll = 0;  // pixels the icons are scrolled up
    BOOL IsPaletteIconOrLabel(const CRuzaBaseRibbonElement* element) const;
    CRuzaBaseRibbonElement* GetPaletteFirstTabStop() const;
    CRuzaBaseRibbonElement* GetPaletteLastTabStop() const;
    BOOL OnPaletteKey(UINT key);
    // ---- end of gallery mode

    void CommonInit(LPCTSTR name, HICON icon, BOOL destroyIcon);
    // Inserts without the ownership checks (the panel's own separators).
    void InsertElement(CRuzaBaseRibbonElement* element, int index);
    // The buttons of the user tools are made anew after the tools entry;
    // neither the panel nor the bar holds the old ones after.
    void RebuildUserToolButtons();
    // The panel and the bar forget the element before it is deleted.
    void ForgetElement(CRuzaBaseRibbonElement* element);
    // The row layout of floaty panels and the quick-access overflow.
    // FALSE: the panel collapsed.
    BOOL RepositionRow(CDC* pDC, const CRect& rect, int availableWidth, int availableHeight, int captionHeight);
    // The elements in order, with the strips between buttons groups.
    void DrawElements(CDC* pDC, const CRect& rectClip, COLORREF clrText);
    // Moves the highlight to the target as the keyboard does.
    void SetKeyboardTarget(CRuzaBaseRibbonElement* target);
    BOOL ActivateHighlighted();
    CRuzaBaseRibbonElement* FindNextByKey(UINT key, CRuzaBaseRibbonElement* current) const;

    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> m_arElements;
    CArray<int, int> m_arWidths;  // levels
    CRect m_rect;
    CRect m_rectCaption;
    CRuzaBaseRibbonElement* m_pHighlighted;
    BOOL m_bMouseIsDown;
    int m_nFullWidth;  // the content width of the last layout
    int m_nRowsCount;  // rows of the last row layout

private:
    // The display name without a copy: the member it comes from, or
    // custom filled from the customization data.
    const CString& DisplayName(CString& custom) const;

    // The caption size measured once for all the layouts of one
    // RecalcWidths, with what it was measured on; not held outside it.
    struct HeldCaption {
        BOOL active = FALSE;  // inside RecalcWidths
        BOOL held = FALSE;
        CDC* dc = NULL;
        HGDIOBJ font = NULL;
        int yMargin = 0;
        UINT launchId = 0;
        CSize size;
    } m_heldCaption;
};

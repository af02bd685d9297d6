// The base of every ribbon element: its command and texts, the rectangle
// the layout gives it, its display mode and visual states, the links to
// the container that shows it, the copy relation with its quick-access and
// popup copies, command routing, popup-menu bookkeeping, tooltips, key tips,
// accessibility and the entries ribbon customization lists.
//
// Containers own their elements; every pointer an element holds is a
// back-link (to its category, group, popup menu bar, ribbon bar, original
// or open popup) and may be NULL.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaBaseAccessibleObject.h"
#include "ui/toolbars/RuzaPopupMenuOpener.h"

class CFrameWnd;
class CRuzaBaseRibbonElement;
class CRuzaGridCtrl;
class CRuzaGridRow;
class CRuzaPopupMenu;
class CRuzaRibbonBar;
class CRuzaRibbonButton;
class CRuzaRibbonButtonsGroup;
class CRuzaRibbonCategory;
class CRuzaRibbonCmdUI;
class CRuzaRibbonCommandsListBox;
class CRuzaRibbonKeyTip;
class CRuzaRibbonPanel;
class CRuzaRibbonPanelMenuBar;
class CRuzaRibbonQuickAccessToolbar;

// A text and a value that ApplyTextInfo takes over.
struct RUZA_RIBBON_ELEMENT_TEXT_INFO {
    CString strText;
    int nValue = -1;
};

typedef CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> CRuzaRibbonElementArray;
typedef CArray<CRuzaRibbonKeyTip*, CRuzaRibbonKeyTip*> CRuzaRibbonKeyTipArray;

class CRuzaBaseRibbonElement : public CRuzaBaseAccessibleObject, public CRuzaPopupMenuOpener {
    DECLARE_DYNAMIC(CRuzaBaseRibbonElement)
public:
    // Places inside a buttons group.
    enum RibbonElementLocation {
        RibbonElementNotInGroup = 0,
        RibbonElementSingleInGroup = 1,
        RibbonElementFirstInGroup = 2,
        RibbonElementLastInGroup = 3,
        RibbonElementMiddleInGroup = 4
    };
    // The window-list command of MDI frames; its element's data is the
    // child window.
    static constexpr UINT kWindowListCommand = 0xFF00;

    ~CRuzaBaseRibbonElement() override;

    // Sends the command to the element's target (or to the original of a
    // copy); FALSE when there is no command or no target.
    virtual BOOL NotifyCommand(BOOL bPost = FALSE);

    // ---- not virtual
    void SetDroppedDown(CRuzaPopupMenu* pMenu);
    void CloseParentPopup();
    // The element's own bar, else its category's, else that of the popup
    // menu bar that shows it; NULL when none.
    CRuzaRibbonBar* GetTopLevelRibbonBar() const;
    // Shown by a popup menu bar whose panel is in menu mode.
    BOOL IsMenuMode() const;
    // A text without its mnemonic ampersands; "&&" stays one ampersand.
    static CString StripMnemonics(const CString& strText);

    // Accessors the looks and containers read.
    CRuzaRibbonCategory* GetParentCategory() const { return m_pParent; }
    CRuzaRibbonButtonsGroup* GetParentGroup() const { return m_pParentGroup; }
    CRuzaRibbonPanelMenuBar* GetParentMenu() const { return m_pParentMenu; }
    CRuzaRibbonBar* GetParentRibbonBar() const { return m_pRibbonBar; }
    CRuzaBaseRibbonElement* GetOriginal() const { return m_pOriginal; }
    CRuzaPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }
    const CString& GetText() const { return m_strText; }
    const CString& GetKeys() const { return m_strKeys; }
    const CString& GetMenuKeys() const { return m_strMenuKeys; }
    // The tooltip as set (GetToolTipText composes the one shown).
    const CString& GetToolTip() const { return m_strToolTip; }
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    BOOL IsQuickAccessMode() const { return m_bQuickAccessMode; }
    BOOL IsTextAlwaysOnRight() const { return m_bTextAlwaysOnRight; }
    BOOL IsCompactMode() const { return m_bCompactMode; }
    BOOL IsIntermediateMode() const { return m_bIntermediateMode; }
    BOOL IsLargeMode() const { return !m_bCompactMode && !m_bIntermediateMode; }
    BOOL IsRadio() const { return m_bIsRadio; }
    BOOL IsCustom() const { return m_bIsCustom; }

    // ---- what containers, popups and looks ask of an element and set on it
    // The rectangle the container gave it (a subclass's GetRect may answer
    // another one); empty: not shown.
    const CRect& GetLayoutRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    void OffsetRect(int dx, int dy) { m_rect.OffsetRect(dx, dy); }
    // The command as set (GetID of a palette may answer another once).
    UINT GetCommandID() const { return m_nID; }
    // The visual states as set, without what a subclass adds to them.
    enum RibbonElementState {
        StateHighlighted,
        StateFocused,
        StatePressed,
        StateDisabled,
        StateChecked,
        StateRadio,
        StateDroppedDown
    };
    BOOL GetState(RibbonElementState state) const;
    void SetState(RibbonElementState state, BOOL bOn);
    // Draws the element disabled (when bDisabled) and, when bImageOnly,
    // without its text; its own state and text stay as they were.
    void DrawAs(CDC* pDC, BOOL bDisabled, BOOL bImageOnly);
    // Its place inside a buttons group (RibbonElementLocation).
    int GetLocation() const { return m_Location; }
    void SetLocation(int location) { m_Location = location; }
    // The panel layout's row; negative: none yet.
    int GetRow() const { return m_nRow; }
    void SetRow(int nRow) { m_nRow = nRow; }
    void SetLayoutMode(BOOL bCompact, BOOL bIntermediate) {
        m_bCompactMode = bCompact;
        m_bIntermediateMode = bIntermediate;
    }
    void SetQuickAccessMode(BOOL bSet) { m_bQuickAccessMode = bSet; }
    BOOL IsFloatyMode() const { return m_bFloatyMode; }
    void SetFloatyMode(BOOL bSet) { m_bFloatyMode = bSet; }
    BOOL IsOnStatusBar() const { return m_bIsOnStatusBar; }
    BOOL IsSearchResultMode() const { return m_bSearchResultMode; }
    void SetSearchResultMode() { m_bSearchResultMode = TRUE; }
    BOOL IsDefaultMenuLook() const { return m_bIsDefaultMenuLook; }
    void SetDefaultMenuLook(BOOL bSet) { m_bIsDefaultMenuLook = bSet; }
    BOOL IsOnPaletteTop() const { return m_bIsOnPaletteTop; }
    void SetOnPaletteTop(BOOL bSet) { m_bIsOnPaletteTop = bSet; }
    BOOL IsAllowedByRibbonBar() const { return m_bAllowedByRibbonBar; }
    void SetAllowedByRibbonBar(BOOL bSet) { m_bAllowedByRibbonBar = bSet; }
    // While set, the element's changes send no command.
    BOOL IsNotifySuppressed() const { return m_bDontNotify; }
    void SuppressNotify(BOOL bSet) { m_bDontNotify = bSet; }
    void SetWholePanelHeight(BOOL bSet) { m_bWholePanelHeight = bSet; }
    void SetTextOffset(int nOffset) { m_nTextOffset = nOffset; }
    void SetExtraMarginX(int nMargin) { m_nExtraMarginX = nMargin; }
    // The links a container or a popup keeps current; no other effect.
    void LinkToCategory(CRuzaRibbonCategory* pParent) { m_pParent = pParent; }
    void SetParentGroup(CRuzaRibbonButtonsGroup* pGroup) { m_pParentGroup = pGroup; }
    void SetPopupMenu(CRuzaPopupMenu* pMenu) { m_pPopupMenu = pMenu; }
    // Where the element's commands go instead of the frame.
    void SetCommandTarget(CWnd* pTarget) { m_pCmdTarget = pTarget; }
    // The container that owns the element; NULL while nobody owns it.
    CObject* GetOwnerContainer() const { return m_pOwnerContainer; }
    void SetOwnerContainer(CObject* pOwner) { m_pOwnerContainer = pOwner; }

    // ---- virtual operations: the accessibility base's
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT accDoDefaultAction(VARIANT varChild) override;
    CWnd* GetParentWnd() override;
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;

    // ---- virtual operations the element introduces, in their slot order
    virtual void SetID(UINT nID) { m_nID = nID; }
    // Takes the part after the first line feed as the key-tip keys and
    // trims blanks around the text.
    virtual void SetText(LPCTSTR lpszText);
    virtual void SetKeys(LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys = NULL);
    virtual void SetTextAlwaysOnRight(BOOL bSet = TRUE) { m_bTextAlwaysOnRight = bSet; }
    virtual CString GetToolTipText() const;
    virtual CString GetDescription() const { return m_strDescription; }
    virtual void SetToolTipText(LPCTSTR lpszText) { m_strToolTip = lpszText != NULL ? lpszText : _T(""); }
    virtual void SetDescription(LPCTSTR lpszText) { m_strDescription = lpszText != NULL ? lpszText : _T(""); }
    virtual BOOL IsHighlighted() const { return m_bIsHighlighted; }
    virtual BOOL IsFocused() const { return m_bIsFocused; }
    virtual BOOL IsPressed() const { return m_bIsPressed; }
    virtual BOOL IsDisabled() const { return m_bIsDisabled; }
    virtual BOOL IsChecked() const { return m_bIsChecked; }
    virtual BOOL IsDroppedDown() const { return m_bIsDroppedDown; }
    virtual BOOL IsAlwaysLargeImage() const { return m_bIsAlwaysLarge; }
    virtual void SetCompactMode(BOOL bCompact = TRUE);
    virtual BOOL CanBeCompacted() const;
    virtual void SetPadding(const CSize& sizePadding) { m_sizePadding = sizePadding; }
    virtual CSize GetSize(CDC* pDC);
    // Every concrete element measures itself; the base is empty.
    virtual CSize GetRegularSize(CDC* pDC) { return CSize(0, 0); }
    virtual CSize GetCompactSize(CDC* pDC) { return GetRegularSize(pDC); }
    virtual CSize GetIntermediateSize(CDC* pDC) { return GetRegularSize(pDC); }
    virtual BOOL HasLargeMode() const { return FALSE; }
    virtual BOOL HasIntermediateMode() const { return TRUE; }
    virtual BOOL HasCompactMode() const { return FALSE; }
    virtual void SetInitialMode(BOOL bOneRow = FALSE);
    // The image of a type (0 large, 1 small): none here.
    virtual CSize GetImageSize(int nType) const { return CSize(0, 0); }
    virtual BOOL IsSeparator() const { return FALSE; }
    virtual BOOL IsTabStop() const { return TRUE; }
    virtual void DrawImage(CDC* pDC, int nType, CRect rectImage) {}
    virtual HICON GetIcon(BOOL bLargeIcon = TRUE) { return NULL; }
    virtual void OnAfterChangeRect(CDC* pDC);
    virtual void OnShow(BOOL bShow) {}
    virtual CRuzaBaseRibbonElement* HitTest(CPoint point) { return this; }
    virtual CRuzaRibbonPanel* GetParentPanel() const;
    virtual void SetParentRibbonBar(CRuzaRibbonBar* pRibbonBar);
    virtual BOOL HasMenu() const { return FALSE; }
    virtual BOOL ReservesMenuArrowSpace() const { return FALSE; }
    virtual BOOL HasSubitems() const { return FALSE; }
    virtual void OnShowPopupMenu();
    virtual BOOL CanBeAddedToQuickAccessToolBar() const;
    virtual BOOL IsWholePanelHeight() const { return FALSE; }
    virtual UINT GetID() const { return m_nID; }
    virtual BOOL IsAutoRepeatMode(int& nDelay) const { return FALSE; }
    virtual BOOL OnAutoRepeat() { return FALSE; }
    virtual BOOL StretchToWholeRow(CDC* pDC, int nHeight);
    virtual BOOL OnDrawMenuImage(CDC* pDC, CRect rect);
    virtual CRect GetRect() const { return m_rect; }
    virtual void SetParentCategory(CRuzaRibbonCategory* pParent) { m_pParent = pParent; }
    virtual void CopyFrom(const CRuzaBaseRibbonElement& src);
    // A new element of this one's class copied from it; NULL for a class
    // that cannot be created by name or makes no element.
    CRuzaBaseRibbonElement* CreateCopy() const;
    virtual void SetOriginalFrom(const CRuzaBaseRibbonElement& src);
    virtual void SetParentMenu(CRuzaRibbonPanelMenuBar* pMenuBar) { m_pParentMenu = pMenuBar; }
    virtual void SetOriginal(CRuzaBaseRibbonElement* pOriginal);
    virtual int AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL bDeep);
    virtual CRuzaGridRow* AddToGrid(CRuzaGridCtrl* pGrid, CRuzaGridRow* pParent);
    virtual void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                              BOOL bHighlighted);
    // Every concrete element draws itself; the base draws nothing.
    virtual void OnDraw(CDC* pDC) {}
    virtual void OnCalcTextSize(CDC* pDC) {}
    virtual void CleanUpSizes() {}
    virtual BOOL CanBeStretched() { return TRUE; }
    virtual int GetPanelLayoutFlag() const { return m_nPanelLayoutFlag; }
    virtual BOOL CanReduceSize() const { return FALSE; }
    virtual void ReduceSize() {}
    virtual BOOL CanBeAlignedByColumn() const { return TRUE; }
    virtual void ClosePopupMenu();
    virtual CRuzaBaseRibbonElement* Find(const CRuzaBaseRibbonElement* pElement);
    virtual CRuzaBaseRibbonElement* FindByID(UINT uiCmdID);
    virtual CRuzaBaseRibbonElement* FindByIDNonCustom(UINT uiCmdID);
    virtual CRuzaBaseRibbonElement* FindByData(DWORD_PTR dwData);
    virtual CRuzaBaseRibbonElement* FindByOriginal(CRuzaBaseRibbonElement* pOriginal);
    virtual void UpdateTooltipInfo();
    virtual BOOL OnAddToQAToolbar(CRuzaRibbonQuickAccessToolbar& qat);
    virtual UINT GetQuickAccessToolbarID() const { return m_nID; }
    virtual CRuzaBaseRibbonElement* CreateQATCopy();
    virtual CRuzaBaseRibbonElement* CreateCustomCopy();
    virtual void Redraw();
    virtual void DestroyCtrl() {}
    virtual CRuzaBaseRibbonElement* GetPressed() { return IsPressed() ? this : NULL; }
    virtual CRuzaBaseRibbonElement* GetDroppedDown() { return IsDroppedDown() ? this : NULL; }
    virtual CRuzaBaseRibbonElement* GetHighlighted() { return IsHighlighted() ? this : NULL; }
    virtual CRuzaBaseRibbonElement* GetFocused() { return IsFocused() ? this : NULL; }
    virtual void OnDrawKeyTip(CDC* pDC, const CRect& rect, BOOL bIsMenu);
    virtual CSize GetKeyTipSize(CDC* pDC);
    virtual CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) { return CRect(0, 0, 0, 0); }
    virtual BOOL OnKey(BOOL bIsMenuKey);
    virtual void AddToKeyList(CRuzaRibbonKeyTipArray& arElems);
    virtual BOOL OnMenuKey(UINT nUpperChar) { return FALSE; }
    virtual void GetElementsByID(UINT uiCmdID, CRuzaRibbonElementArray& arElements);
    virtual void GetVisibleElements(CRuzaRibbonElementArray& arElements);
    virtual void GetElementsByName(LPCTSTR lpszName, CRuzaRibbonElementArray& arElements, DWORD dwFlags = 0);
    virtual void GetElements(CRuzaRibbonElementArray& arElements) { arElements.Add(this); }
    virtual void OnRTLChanged(BOOL bIsRTL) {}
    virtual void OnAddAsSubItem(CRuzaRibbonButton* pParent) {}
    virtual BOOL IsOffRibbonBar() const { return m_pRibbonBar == NULL; }
    // The popup this element opened highlights another of its elements (NULL: none).
    virtual void OnPopupHighlightChanged(CRuzaRibbonPanelMenuBar* pMenuBar, CRuzaBaseRibbonElement* pHighlighted) {}
    virtual LRESULT NotifyHighlightListItem(int nIndex);
    // Gallery icons move with the left arrow key themselves.
    virtual BOOL HandlesLeftArrowKey() const { return FALSE; }
    virtual BOOL IsScrolledOut() const;
    virtual CRuzaBaseRibbonElement* GetFirstTabStop();
    virtual CRuzaBaseRibbonElement* GetLastTabStop() { return GetFirstTabStop(); }
    virtual void GetItemIDsList(CList<UINT, UINT>& lstItems) const;
    virtual BOOL IsBackstageViewMode() const { return m_bIsBackstageViewMode; }
    virtual void SetBackstageViewMode() { m_bIsBackstageViewMode = TRUE; }
    virtual CRuzaBaseRibbonElement* GetBackstageAttachedItem() { return NULL; }
    virtual CWnd* GetCommandTarget() const;
    virtual BOOL AllowsNonCollapsiblePanel() const { return TRUE; }
    virtual void OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point) {}
    virtual void OnMouseMove(CPoint point) {}
    virtual void OnLButtonDblClk(CPoint point) {}
    virtual void OnHighlight(BOOL bHighlight) {}
    virtual void OnSetFocus(BOOL bSet) {}
    virtual void OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    virtual BOOL NotifyControlCommand(BOOL bAccelerator, int nNotifyCode, WPARAM wParam, LPARAM lParam) {
        return FALSE;
    }
    virtual BOOL ReplaceByID(UINT uiCmdID, CRuzaBaseRibbonElement* pElem) { return FALSE; }
    virtual BOOL ReplaceSubitemByID(UINT uiCmdID, CRuzaBaseRibbonElement* pElem, BOOL bCopy) { return FALSE; }
    virtual void OnEnable(BOOL bEnable) {}
    virtual void OnCheck(BOOL bCheck) {}
    virtual int GetDropDownImageWidth() const;
    virtual BOOL OnProcessKey(UINT nChar) { return FALSE; }
    virtual BOOL HasEditFocus() const { return FALSE; }
    virtual void OnAccDefaultAction() { NotifyCommand(TRUE); }
    virtual int DoDrawText(CDC* pDC, const CString& strText, CRect rectText, UINT uiDTFlags,
                           COLORREF clrText = (COLORREF)-1);
    virtual BOOL IsGroupSeparatorAllowed() const { return TRUE; }
    virtual BOOL SpareQuery170() const { return TRUE; }
    virtual void OnChangeVisualManager() {}
    virtual BOOL IsCaptionButton() const { return FALSE; }
    virtual void SetCustom() { m_bIsCustom = TRUE; }
    virtual void ApplyTextInfo(const RUZA_RIBBON_ELEMENT_TEXT_INFO* pInfo);
    // The image a tooltip shows, and its drawing: none here. (The tooltip
    // control asks any element.)
    virtual CSize GetToolTipImageSize(BOOL& bIsSmall) const;
    virtual void DrawToolTipImage(CDC* pDC, BOOL bLarge, const CRect& rect) {}

    // ---- what the popup menu it opened asks
    CRuzaBaseRibbonElement* OpenerElement() override { return this; }
    void OpenerSetPopupMenu(CRuzaPopupMenu* menu) override { SetPopupMenu(menu); }
    void OpenerSetDroppedDown(CRuzaPopupMenu* menu) override { SetDroppedDown(menu); }
    void OpenerClosePopupMenu() override { ClosePopupMenu(); }
    void OpenerCloseParentPopup() override { CloseParentPopup(); }
    BOOL OpenerIsMenuMode() const override { return IsMenuMode(); }
    CRect OpenerRect() const override { return GetRect(); }
    CWnd* OpenerParentWnd() override { return GetParentWnd(); }
    CString OpenerText() const override { return GetText(); }
    CString OpenerDescription() const override { return GetDescription(); }

protected:
    // ---- fields, in their declaration order
    int m_Location;
    UINT m_nID;  // 0 and (UINT)-1: no command
    DWORD_PTR m_dwData;
    CString m_strText;
    CString m_strKeys;
    CString m_strMenuKeys;
    BOOL m_bTextAlwaysOnRight;
    CRect m_rect;  // empty: not shown
    CRuzaRibbonCategory* m_pParent;
    CRuzaRibbonButtonsGroup* m_pParentGroup;
    CRuzaRibbonPanelMenuBar* m_pParentMenu;
    CRuzaRibbonBar* m_pRibbonBar;
    BOOL m_bCompactMode;
    BOOL m_bIntermediateMode;
    BOOL m_bFloatyMode;
    BOOL m_bQuickAccessMode;
    BOOL m_bIsOnStatusBar;
    BOOL m_bSearchResultMode;
    BOOL m_bIsHighlighted;
    BOOL m_bIsFocused;
    BOOL m_bIsPressed;
    BOOL m_bIsDisabled;
    BOOL m_bIsChecked;
    BOOL m_bIsRadio;
    BOOL m_bIsDroppedDown;
    CRuzaBaseRibbonElement* m_pOriginal;  // the root of the copy chain
    CString m_strToolTip;
    CString m_strDescription;
    int m_nRow;
    BOOL m_bDontNotify;
    CRuzaPopupMenu* m_pPopupMenu;  // not owned
    int m_nTextOffset;
    BOOL m_bAllowedByRibbonBar;  // the shown flag a buttons group writes
    BOOL m_bSpareFlag1;
    BOOL m_bIsDefaultMenuLook;
    BOOL m_bIsAlwaysLarge;
    BOOL m_bDrawDefaultIcon;
    BOOL m_bIsOnPaletteTop;
    BOOL m_bOnBeforeShowItemMenuIsSent;
    BOOL m_bIsTopLevelItem;
    BOOL m_bAutoLoadTooltip;
    BOOL m_bShowShortcutKeys;
    BOOL m_bWholePanelHeight;
    int m_nPanelLayoutFlag;
    int m_nGlowSize;
    BOOL m_bIsBackstageViewMode;
    int m_nExtraMarginX;
    CWnd* m_pCmdTarget;
    BOOL m_bIsCustom;
    int m_nTextInfoValue;
    BOOL m_bSpareFlag2;
    BOOL m_bDrawDisabledOnList;
    CSize m_sizePadding;
    // The container that owns the element (a panel, a buttons group or a
    // button holding it among its sub-items); NULL while nobody owns it.
    // Containers refuse an element that another one owns.
    CObject* m_pOwnerContainer;

    CRuzaBaseRibbonElement();

    // The letter after the mnemonic "&" of the text, for elements in a
    // popup menu whose keys are shorter than two letters; else the keys.
    CString GetMenuMnemonicKeys() const;

private:
    static BOOL CRuzaBaseRibbonElement::* StateField(RibbonElementState state);
};

// The marker of two U+0001 characters that stands for "&&" while
// mnemonics are stripped.
extern const CString g_strRibbonMnemonicMarker;
// Sent to the ribbon bar's parent before an element's menu is shown, and
// when a list entry of an element is highlighted.
extern const UINT RUZA_ON_BEFORE_SHOW_RIBBON_ITEM_MENU;
extern const UINT RUZA_ON_HIGHLIGHT_RIBBON_LIST_ITEM;

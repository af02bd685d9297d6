// A row of ribbon elements shown side by side as one unit, with three
// optional image strips its children take their images from. The group
// owns its children and passes the element operations on to them; the
// quick access toolbar and the recent-files list derive from it.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "core/collections.h"
#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaRibbonButtonsGroup : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CRuzaRibbonButtonsGroup)
public:
    CRuzaRibbonButtonsGroup();
    ~CRuzaRibbonButtonsGroup() override;

    // Takes ownership; FALSE (the caller keeps it) for NULL, the group
    // itself, an element another container owns or one already held.
    BOOL AddButton(CRuzaBaseRibbonElement* element);
    // Deletes every child; an open popup of a child closes first.
    void RemoveAll();
    int GetCount() const { return (int)m_arButtons.GetSize(); }
    CRuzaBaseRibbonElement* GetButton(int index) const;
    // The element's place in the group; -1 when it is not there.
    int GetButtonIndex(const CRuzaBaseRibbonElement* element) const;
    // The size of the normal strip's images; (0, 0) while it holds none.
    CSize GetImageSize() const;
    // An icon of the normal strip's image (the caller destroys it); NULL
    // outside the strip.
    HICON ExtractIcon(int image);
    // Copies of the three strips (normal, highlighted, disabled); an
    // empty strip leaves that kind to the normal one.
    void SetImages(CRuzaToolBarImages* pImages, CRuzaToolBarImages* pHotImages = NULL,
                   CRuzaToolBarImages* pDisabledImages = NULL);

    // ---- new virtual operations, in their slot order
    virtual void DrawChildImage(CDC* pDC, CRect rect, CRuzaBaseRibbonElement* child, int image);
    virtual BOOL IsQuickAccessToolbar() const { return FALSE; }

    // ---- overrides
    void SetPadding(const CSize& sizePadding) override;
    CSize GetRegularSize(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;
    void OnShow(BOOL bShow) override;
    CRuzaBaseRibbonElement* HitTest(CPoint point) override;
    void SetParentRibbonBar(CRuzaRibbonBar* pRibbonBar) override;
    void SetParentCategory(CRuzaRibbonCategory* pParent) override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void SetParentMenu(CRuzaRibbonPanelMenuBar* pMenuBar) override;
    void SetOriginal(CRuzaBaseRibbonElement* pOriginal) override;
    int AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL bDeep) override;
    CRuzaGridRow* AddToGrid(CRuzaGridCtrl* pGrid, CRuzaGridRow* pParent) override;
    void OnDraw(CDC* pDC) override;
    void CleanUpSizes() override;
    BOOL CanBeStretched() override { return FALSE; }
    BOOL CanBeAlignedByColumn() const override { return FALSE; }
    CRuzaBaseRibbonElement* Find(const CRuzaBaseRibbonElement* pElement) override;
    CRuzaBaseRibbonElement* FindByID(UINT uiCmdID) override;
    CRuzaBaseRibbonElement* FindByIDNonCustom(UINT uiCmdID) override;
    CRuzaBaseRibbonElement* FindByData(DWORD_PTR dwData) override;
    CRuzaBaseRibbonElement* FindByOriginal(CRuzaBaseRibbonElement* pOriginal) override;
    CRuzaBaseRibbonElement* GetPressed() override;
    CRuzaBaseRibbonElement* GetDroppedDown() override;
    CRuzaBaseRibbonElement* GetHighlighted() override;
    CRuzaBaseRibbonElement* GetFocused() override;
    void AddToKeyList(CRuzaRibbonKeyTipArray& arElems) override;
    void GetElementsByID(UINT uiCmdID, CRuzaRibbonElementArray& arElements) override;
    void GetVisibleElements(CRuzaRibbonElementArray& arElements) override;
    void GetElementsByName(LPCTSTR lpszName, CRuzaRibbonElementArray& arElements, DWORD dwFlags = 0) override;
    void GetElements(CRuzaRibbonElementArray& arElements) override;
    void OnRTLChanged(BOOL bIsRTL) override;
    CRuzaBaseRibbonElement* GetFirstTabStop() override;
    CRuzaBaseRibbonElement* GetLastTabStop() override;
    void GetItemIDsList(CList<UINT, UINT>& lstItems) const override;
    void SetBackstageViewMode() override;
    BOOL AllowsNonCollapsiblePanel() const override;
    void OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Refuses the element being replaced itself and elements another
    // container owns.
    BOOL ReplaceByID(UINT uiCmdID, CRuzaBaseRibbonElement* pElem) override;
    BOOL IsGroupSeparatorAllowed() const override;
    void OnChangeVisualManager() override;
    void SetCustom() override;
    void ClosePopupMenu() override;

protected:
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> m_arButtons;
    CRuzaToolBarImages m_Images;
    CRuzaToolBarImages m_HotImages;
    CRuzaToolBarImages m_DisabledImages;

private:
    BOOL m_bDisableWithRibbonBar = FALSE;  // locked with the bar's commands, as the quick access is
};

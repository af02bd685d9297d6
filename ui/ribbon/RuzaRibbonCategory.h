// A ribbon category: one page of the ribbon, its tab, its panels laid out
// side by side (reduced level by level until they fit, else collapsed and
// scrolled with two scroll buttons), and the image strips its elements
// draw from.
#pragma once

#include "ui/foundation/RuzaBaseAccessibleObject.h"
#include "core/collections.h"
#include "core/geometry.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonTab.h"

class CRuzaBaseRibbonElement;
class CRuzaRibbonBar;
class CRuzaRibbonCmdUI;
class CRuzaRibbonPanel;
class CRuzaRibbonPanelMenuBar;
class CFrameWnd;

class CRuzaRibbonCategory : public CRuzaBaseAccessibleObject {
    DECLARE_DYNCREATE(CRuzaRibbonCategory)
public:
    CRuzaRibbonCategory();
    // The name's part after "\n" (else its mnemonic) is the tab's key tip;
    // the strips load from the resources (0: none).
    CRuzaRibbonCategory(CRuzaRibbonBar* bar, LPCTSTR name, UINT smallImagesResId = 0, UINT largeImagesResId = 0,
                        CSize smallImageSize = CSize(16, 16), CSize largeImageSize = CSize(32, 32));
    ~CRuzaRibbonCategory() override;

    // ---- accessibility (the category is a group of panels)
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    CWnd* GetParentWnd() override;
    BOOL UpdateAccChildData(long child) override;
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;

    // ---- virtual operations, in their slot order
    virtual void RecalcLayout(CDC* pDC);
    virtual void OnDraw(CDC* pDC);
    virtual void OnCancelMode();
    virtual CRuzaBaseRibbonElement* OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point);
    virtual CObject* OnMouseMove(CPoint point);
    virtual void OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL disableIfNoHandler);
    virtual BOOL NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM lParam);
    // Draws the image of the strip at the index into the rectangle
    // (centred, or at its top-left); FALSE when the index is outside the
    // strip or the rectangle is empty.
    virtual BOOL OnDrawImage(CDC* pDC, CRect rect, CRuzaBaseRibbonElement* pElement, BOOL bIsLargeImage,
                             int nImageIndex, BOOL bCenter);
    virtual void CopyFrom(const CRuzaRibbonCategory& src);
    virtual void OnRTLChanged(BOOL rtl);
    // TRUE when the offset changed.
    virtual BOOL OnScrollHorz(BOOL left, int step = 0);
    virtual void ReposPanels(CDC* pDC);
    virtual void ReposPanelsAlt(CDC* pDC);
    virtual BOOL OnKey(UINT key);
    // The category's only panel when that is the application-menu panel,
    // else NULL.
    virtual CRuzaRibbonPanel* GetMainPanel() const;

    // ---- names
    void CommonInit(CRuzaRibbonBar* bar = NULL, LPCTSTR name = NULL, UINT smallImagesResId = 0,
                    UINT largeImagesResId = 0, CSize smallImageSize = CSize(16, 16),
                    CSize largeImageSize = CSize(32, 32));
    // Drops each "&" and gives the tab the letters after them as keys.
    void SetName(LPCTSTR name);
    LPCTSTR GetName() const { return m_strName; }
    // The customization data's name, else the own one; " " when empty.
    CString GetDisplayName(BOOL forDrawing = FALSE) const;

    // ---- panels and elements
    // The category takes the panel (NULL or one it holds: refused, FALSE).
    BOOL AddPanel(CRuzaRibbonPanel* panel);
    int GetPanelCount() const { return (int)m_arPanels.GetSize(); }
    // An index outside the panels raises the invalid-argument exception.
    CRuzaRibbonPanel* GetPanel(int index) const;
    int GetPanelIndex(const CRuzaRibbonPanel* panel) const;
    // The category owns elements kept outside the panels too.
    void AddElement(CRuzaBaseRibbonElement* element);
    CRuzaBaseRibbonElement* FindByID(UINT id, BOOL panelsOnly = FALSE, BOOL nonCustom = FALSE) const;
    void GetElementsByID(UINT id, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const;
    void GetElementsByName(LPCTSTR name, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements,
                           DWORD flags = 0) const;
    void GetElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const;
    void GetVisibleElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const;
    // The panel that holds the element (also inside its groups); NULL when
    // none does.
    CRuzaRibbonPanel* FindPanelWithElem(const CRuzaBaseRibbonElement* element) const;
    // The element of the category whose popup is open; NULL when none.
    CRuzaBaseRibbonElement* GetDroppedDown() const;
    CRuzaBaseRibbonElement* GetFocused() const;
    CRuzaBaseRibbonElement* HitTest(CPoint point, BOOL checkPanelCaption = FALSE) const;
    CRuzaRibbonPanel* GetPanelFromPoint(CPoint point) const;
    // Returns the panel highlighted before.
    CRuzaRibbonPanel* HighlightPanel(CRuzaRibbonPanel* panel, CPoint point);
    // While shown in a popup: the element that opened it.
    CRuzaBaseRibbonElement* GetParentButton() const;

    // ---- state
    void SetActive(BOOL active = TRUE);
    BOOL IsActive() const { return m_bIsActive; }
    // Shows or minimizes the panels (bit 0 of the bar's hide flags only).
    void ShowPanelElements(BOOL show = TRUE);
    BOOL IsVisible() const { return m_bIsVisible; }
    void SetVisible(BOOL visible) { m_bIsVisible = visible; }
    BOOL IsScenicLook() const;
    // The tick count of the last activation; (DWORD)-1 while inactive.
    DWORD GetActivationTime() const { return m_dwActivationTime; }

    // ---- layout
    int GetMaxHeight(CDC* pDC);
    int GetMinWidth(CDC* pDC);
    void RecalcPanelWidths(CDC* pDC);
    void CleanUpSizes();
    BOOL CheckPanelsFit(int width);
    void ResetPanelsLayout();
    void UpdateScrollButtons();
    CRect GetScrollArea() const;
    CRuzaBaseRibbonElement* GetFirstVisibleElement();
    CRuzaBaseRibbonElement* GetLastVisibleElement();
    void EnsureVisible(CRuzaBaseRibbonElement* element);
    int GetScrollOffset() const { return m_nScrollOffset; }
    int GetCachedMinWidth() const { return m_nMinWidth; }
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    // Panel indexes giving width first; -1 after an index collapses it at once.
    void SetCollapseOrder(const CArray<int, int>& order) { m_arCollapseOrder.Copy(order); }

    // The image size of the large or small strip, also while it is empty.
    CSize GetImageSize(BOOL bLarge) const;
    CRuzaToolBarImages& GetSmallImages() { return m_SmallImages; }
    CRuzaToolBarImages& GetLargeImages() { return m_LargeImages; }
    int GetSmallImageCount() const { return m_SmallImages.GetCount(); }
    int GetLargeImageCount() const { return m_LargeImages.GetCount(); }

    CRuzaRibbonBar* GetParentRibbonBar() const { return m_pParentRibbonBar; }
    CRuzaRibbonPanelMenuBar* GetParentMenuBar() const { return m_pParentMenuBar; }
    const CRect& GetTabRect() const { return m_Tab.GetLayoutRect(); }
    int GetContextColor() const { return m_nContextColor; }
    UINT GetContextID() const { return m_uiContextID; }
    // Makes the category contextual (a non-zero id) with its colour (0 none,
    // 1 to 7).
    void SetContext(UINT contextID, int color) {
        m_uiContextID = contextID;
        m_nContextColor = color;
    }
    // 0 and below: no part in customization.
    int GetCustomizationID() const { return m_nCustomizationID; }
    void SetCustomizationID(int id) { m_nCustomizationID = id; }
    // A category the user made through customization.
    BOOL IsCustom() const { return m_bIsCustom; }
    // The category's own elements: its tab and its two scroll buttons.
    CRuzaRibbonTab& GetTab() { return m_Tab; }
    const CRuzaRibbonTab& GetTab() const { return m_Tab; }
    CRuzaRibbonCategoryScroll& GetScrollButton(BOOL left) { return left ? m_ScrollLeft : m_ScrollRight; }
    const CRuzaRibbonCategoryScroll& GetScrollButton(BOOL left) const { return left ? m_ScrollLeft : m_ScrollRight; }
    // Buttons without a command measure the text under a large image
    // against 32 x 32 instead of the large strip.
    BOOL IsFixedLargeImageHeight() const { return m_bFixedLargeImageHeight; }
    // The links the bar or a popup keeps current; no other effect.
    void LinkToRibbonBar(CRuzaRibbonBar* bar) { m_pParentRibbonBar = bar; }
    void LinkToMenuBar(CRuzaRibbonPanelMenuBar* menuBar) { m_pParentMenuBar = menuBar; }

private:
    friend class CRuzaRibbonCategoryTestPeer;

    CString m_strName;
    int m_nCustomizationID;  // 0 and below: no part in customization
    BOOL m_bOwnOrder;        // panels in their own order, not the customized one
    BOOL m_bIsActive;
    BOOL m_bIsVisible;
    BOOL m_bIsCustom;
    BOOL m_bVertLayout;  // panels stacked
    CRuzaRibbonBar* m_pParentRibbonBar;
    CRuzaRibbonPanelMenuBar* m_pParentMenuBar;  // while shown in a popup
    BOOL m_bMouseIsDown;
    CRect m_rect;
    CRuzaRibbonTab m_Tab;
    CRuzaRibbonCategoryScroll m_ScrollLeft;
    CRuzaRibbonCategoryScroll m_ScrollRight;
    int m_nScrollOffset;
    UINT m_uiContextID;  // non-zero: a contextual category
    int m_nContextColor;  // 0 none, 1 to 7, read by the looks
    // Buttons without a command measure the text under a large image
    // against 32 x 32 instead of the large strip.
    BOOL m_bFixedLargeImageHeight;

    void LayoutHorizontal(CDC* pDC, const CRect& rectInner);
    BOOL ReduceByOrder(int availableWidth);
    void ReduceByDefault(int availableWidth);
    BOOL IsBarHidden() const;
    BOOL IsPanelHidden(const CRuzaRibbonPanel* panel) const;
    void RedrawRect(const CRect& rect) const;
    CWnd* GetDrawWnd() const;

    CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*> m_arPanels;
    int m_nLastCategoryWidth;
    int m_nLastCategoryOffsetY;
    int m_nMinWidth;
    CArray<int, int> m_arCollapseOrder;
    DWORD m_dwActivationTime;
    CRuzaToolBarImages m_SmallImages;
    CRuzaToolBarImages m_LargeImages;
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> m_arElements;
};

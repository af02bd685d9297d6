// The ribbon's backstage view: a panel menu bar created as a child of the
// frame, whose pages are dialogs in backstage mode. Dialog pages walk up
// their parents to it (Home gives it the focus, Escape closes it).
//
// Its panel keeps a left column of commands and views; a view is a button
// whose backstage sub-item is its page, as a rule a form element that
// hosts a modeless dialog. Switching views by mouse may be animated.
#pragma once

#include "ui/foundation/RuzaScrollBar.h"
#include "ui/foundation/RuzaPageTransitionManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

class CRuzaDialog;
class CRuzaRibbonButton;

class CRuzaRibbonBackstageView : public CRuzaRibbonPanelMenuBar {
    DECLARE_DYNAMIC(CRuzaRibbonBackstageView)
public:
    CRuzaRibbonBackstageView(CRuzaRibbonBar* bar = NULL, CRuzaRibbonPanel* panel = NULL);
    ~CRuzaRibbonBackstageView() override;

    virtual BOOL Create();
    // The frame's client area from the ribbon's top plus the bar's
    // backstage offset.
    void GetViewRect(CRect& rect) const;
    // Moves the view to its rectangle (the frame or the bar changed); with
    // insertAfter, also to that place in the z-order.
    void Reposition(const CWnd* insertAfter = NULL);
    BOOL IsBackstageView() const override { return TRUE; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void Deactivate() override;

    CScrollBar* GetVertScrollBar() { return m_wndScrollBarVert.GetSafeHwnd() != NULL ? &m_wndScrollBarVert : NULL; }
    CScrollBar* GetHorzScrollBar() { return m_wndScrollBarHorz.GetSafeHwnd() != NULL ? &m_wndScrollBarHorz : NULL; }
    // The frame's children this view hid (they still may be gone).
    int GetHiddenCount() const { return (int)m_lstHiddenWindows.GetCount(); }

protected:
    // Hides the frame's other visible children, or shows those it hid.
    void ShowFrameChildren(BOOL hide);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CList<HWND, HWND> m_lstHiddenWindows;
    CRuzaScrollBar m_wndScrollBarHorz;
    BOOL m_bSelfDelete = FALSE;  // set once the window is made
};

class CRuzaRibbonBackstageViewPanel : public CRuzaRibbonMainPanel, public CRuzaPageTransitionManager {
    DECLARE_DYNCREATE(CRuzaRibbonBackstageViewPanel)
public:
    CRuzaRibbonBackstageViewPanel();
    ~CRuzaRibbonBackstageViewPanel() override;

    // ---- filling (every element is in the left column, in this order)
    // A command button of the left column (owned); FALSE when refused.
    BOOL AddCommand(CRuzaRibbonButton* button);
    // A view: a button with the text and id whose page is the element
    // (a form as a rule; owned). The new button; NULL when refused.
    CRuzaRibbonButton* AddView(UINT id, LPCTSTR text, CRuzaBaseRibbonElement* page);
    // Commands and views come only through the two calls above: a plain
    // element is refused (FALSE, the caller keeps it).
    BOOL Add(CRuzaBaseRibbonElement* element) override { return FALSE; }

    // ---- views
    CRuzaBaseRibbonElement* GetSelectedView() const { return m_pSelected; }
    CRuzaBaseRibbonElement* GetPendingView() const { return m_pPending; }
    const CRect& GetPageRect() const { return m_rectPage; }
    CSize GetPageSize() const { return m_sizePage; }
    const CRect& GetClearedRect() const { return m_rectCleared; }
    // The index among the views (elements with a page) of the element; -1.
    int GetViewIndex(const CRuzaBaseRibbonElement* view) const;
    CRuzaBaseRibbonElement* GetView(int index) const;
    int GetViewCount() const;

    // ---- overrides, in slot order
    void CopyFrom(const CRuzaRibbonPanel& src) override;
    void OnSelectElement(CRuzaBaseRibbonElement* element) override;
    BOOL OnKey(UINT key) override;
    BOOL IsBackstageView() const override { return TRUE; }
    void DoPaint(CDC* pDC) override;
    void Reposition(CDC* pDC, const CRect& rect) override;
    CRuzaBaseRibbonElement* MouseButtonDown(CPoint point) override;
    int GetMenuElementsCount() const override { return GetCount(); }
    virtual void RepositionView();
    virtual BOOL HasSelectedView() const { return m_pSelected != NULL; }
    void OnTransitionFinished() override;

    void AdjustScrollBars();
    // A scroll bar's request (SB_ codes) on the vertical or horizontal offset.
    void OnScroll(BOOL vert, UINT code);

private:
    CRuzaRibbonBar* GetBar() const;
    // The scroll offsets changed: lays out again and redraws.
    void RelayoutAfterScroll();
    // Empties the page's rectangle, drops the view's check and redraws it.
    void HidePageOf(CRuzaBaseRibbonElement* view);
    CScrollBar* GetScrollBarOf(BOOL vert) const;
    // Sets WM_SETREDRAW on the menu bar's window.
    void SetMenuBarRedraw(BOOL on);

    CRuzaBaseRibbonElement* m_pSelected = NULL;
    CRuzaBaseRibbonElement* m_pPending = NULL;
    CRect m_rectPage;
    CSize m_sizePage = CSize(0, 0);
    BOOL m_bInAdjustScrollBars = FALSE;
    BOOL m_bClicked = FALSE;
};

class CRuzaRibbonBackstageViewItemForm : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CRuzaRibbonBackstageViewItemForm)
public:
    CRuzaRibbonBackstageViewItemForm();
    // A page from the dialog template; the class of the dialog made (NULL
    // or the dialog's own record: a plain dialog) and the size of the
    // image drawn at the page's bottom right ((0, 0): none).
    CRuzaRibbonBackstageViewItemForm(UINT templateId, CRuntimeClass* dialogClass, CSize imageSize = CSize(0, 0));
    ~CRuzaRibbonBackstageViewItemForm() override;

    // The decorative image (a bitmap; copied) and the colour a re-tint
    // replaces (-1: none).
    BOOL SetImage(HBITMAP bitmap, COLORREF tintBase = (COLORREF)-1);
    void SetPageFlags(int flags) { m_nPageFlags = flags; }
    int GetPageFlags() const { return m_nPageFlags; }
    CRuzaDialog* GetDialog() const { return m_pWndForm; }
    // Makes the dialog when there is none; FALSE when it cannot be made.
    BOOL CreateForm();
    UINT GetTemplateId() const { return m_nDlgTemplateID; }
    CSize GetFormSize() const { return m_sizeForm; }
    BOOL IsImageMirrored() const { return m_bImageMirror; }
    CRuzaToolBarImages& GetImage() { return m_Image; }
    CRuzaToolBarImages& GetTintedImage() { return m_ImageTinted; }

    // ---- overrides, in slot order
    CSize GetRegularSize(CDC* pDC) override { return m_sizeForm; }
    void OnAfterChangeRect(CDC* pDC) override;
    BOOL CanBeAddedToQuickAccessToolBar() const override { return FALSE; }
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override {}
    void OnChangeVisualManager() override;
    virtual CRuzaDialog* OnCreateFormWnd();
    virtual void SetImageRect(CRect rect);
    virtual void OnRepos(BOOL done) {}

private:
    // The tinted image when there is one, else the image; NULL for none.
    CRuzaToolBarImages* GetShownImage();
    // The window the dialog is made in: the view.
    CWnd* GetPageParent();
    // Hands a recent-files page its flags before its window is made.
    void OnBeforeCreateForm(CRuzaDialog* dialog);

    CRuzaDialog* m_pWndForm = NULL;
    UINT m_nDlgTemplateID = 0;
    CRuntimeClass* m_pRTI = NULL;
    CSize m_sizeForm = CSize(0, 0);
    CSize m_sizeImage = CSize(0, 0);
    CRuzaToolBarImages m_Image;
    CRuzaToolBarImages m_ImageTinted;
    COLORREF m_clrBase = (COLORREF)-1;
    BOOL m_bImageMirror = FALSE;
    int m_nPageFlags = 0xFFFF;
    CRect m_rectImage = CRect(0, 0, 0, 0);  // last given to the dialog
};

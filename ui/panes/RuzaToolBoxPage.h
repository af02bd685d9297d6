// One page of a toolbox: a control bar of tool buttons laid out as a list
// (one tool a row) or a grid (cells sized by the image). It keeps one
// selected and one hot tool and tells its host (a toolbox or a toolbox laid
// out as a tasks pane) when a tool is chosen.
#pragma once

#include "core/collections.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaControlBar.h"

class CRuzaToolBox;
class CRuzaToolBoxButton;
class CRuzaToolBoxEx;
class CToolTipCtrl;

class CRuzaToolBoxPage : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaToolBoxPage)
    friend class CRuzaToolBox;
    friend class CRuzaToolBoxEx;
public:
    enum ToolBoxPageMode { ToolBoxPageMode_Default = 0, ToolBoxPageMode_Images = 1 };

    CRuzaToolBoxPage();
    ~CRuzaToolBoxPage() override;

    // ---- virtual operations in slot order
    // The first tool whose rectangle holds the client point; -1 for none or
    // when another window is under the point.
    virtual int HitTest(int x, int y);
    // Selects the tool and tells the host even when it was selected.
    virtual BOOL SetSelected(int index);

    void AdjustLayout() override;
    void DoPaint(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) override;
    // Accessibility: the page is a list, child k is tool k - 1.
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT accSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT accDoDefaultAction(VARIANT varChild) override;

    // ---- operations
    BOOL SelectButton(int index);
    void HighlightButton(int index);
    void RedrawButton(int index);
    CRuzaToolBoxButton* FindButtonByID(int id) const;
    int GetRequiredHeight() const;
    void SetScrollOffset(int pixels);
    void RecalcButtonRects();

    // ---- filling a page
    // Creates the page window as a hidden child of the host window.
    BOOL CreatePage(CWnd* parent, LPCTSTR name, UINT id);
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    // The strip's images are size wide and high; a resource id is kept to
    // load the strip again on system colour changes.
    BOOL SetImages(UINT resourceId, CSize size);
    BOOL SetImages(HBITMAP bitmap, CSize size);
    CRuzaToolBarImages& GetImages() { return m_Images; }
    CSize GetImageSize() const { return m_sizeImage; }
    // Adds a tool; its id is the next free one of the page. The index.
    int AddButton(LPCTSTR label, int imageIndex);
    int GetButtonCount() const { return (int)m_arButtons.GetSize(); }
    CRuzaToolBoxButton* GetButton(int index) const;
    int GetSelected() const { return m_nCheckedButton; }
    int GetHighlighted() const { return m_nHighlightedButton; }
    int GetScrollRows() const { return m_nVertScrollOffset; }
    int GetRowsBelow() const { return m_nVertScrollSize; }
    int GetPixelOffset() const { return m_nVertScrollOffsetPixels; }
    CRuzaToolBox* GetToolBox() const { return m_pToolBox; }
    CRuzaToolBoxEx* GetToolBoxEx() const { return m_pToolBoxEx; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    // Cell size of one tool at the current width.
    CSize GetCellSize() const;
    // The image pass open while the page paints, else NULL.
    BOOL IsDrawingImages() const { return m_pDrawScope != NULL; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSysColorChange();
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg BOOL OnNeedToolTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateToolTip();
    // The tool a child id names, NULL for the page or no tool.
    CRuzaToolBoxButton* AccTool(const VARIANT& child) const;
    void UpdateScrollButtons();

    // ---- members in declared order
    CArray<CRuzaToolBoxButton*, CRuzaToolBoxButton*> m_arButtons;
    CSize m_sizeImage;
    int m_nCheckedButton;
    int m_nHighlightedButton;
    CRuzaToolBox* m_pToolBox;
    CRuzaToolBoxEx* m_pToolBoxEx;
    int m_nVertScrollOffset;
    int m_nVertScrollSize;
    int m_nVertScrollOffsetPixels;
    CRuzaToolBarImages m_Images;
    UINT m_uiBmpResID;
    int m_nMode;
    CToolTipCtrl* m_pToolTip;

    COLORREF m_clrImagesFace = (COLORREF)-1;  // the face colour the derived images were made for
    CRuzaImageDrawScope* m_pDrawScope = NULL;  // while painting
};

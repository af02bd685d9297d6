// One edge of a frame's dock site: it holds the docked toolbars in rows,
// grows and shrinks by the thickness of its visible rows and decides, while
// a docked bar is dragged, whether it moves along its row, changes row or
// floats.
#pragma once

#include "ui/toolbars/RuzaBaseControlBar.h"

class CRuzaControlBar;
class CRuzaDockBarRow;

class CRuzaDockBar : public CRuzaBaseControlBar, public CRuzaDockEdge {
    DECLARE_DYNCREATE(CRuzaDockBar)
public:
    CRuzaDockBar();
    // Deletes the rows that remain.
    ~CRuzaDockBar() override;

    // The dock bar a bar's dock edge is; NULL for NULL.
    static CRuzaDockBar* Of(CRuzaDockEdge* edge) {
        ASSERT(edge == NULL || dynamic_cast<CRuzaDockBar*>(edge) != NULL);
        return static_cast<CRuzaDockBar*>(edge);
    }
    CRuzaBaseControlBar* GetEdgeBar() override { return this; }
    void SetEdgeRowHeight(CRuzaDockRow* row, int height, BOOL adjustLayout) override;
    CRuzaDockRow* FindEdgeRowBySerial(const CRuzaDockRow* row, unsigned serial) const override;

    // Dock bars hold only bars that are not resizable.
    BOOL IsResizable() const override { return FALSE; }
    BOOL AllowsDynamicInsertBefore() const override { return FALSE; }
    BOOL CanAcceptBar(const CRuzaBaseControlBar* bar) const override;
    void AdjustLayout() override;
    // Every visible row takes the thickness its bars need; the size of the
    // window afterwards.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // The virtual operations keep the order of their slots.
    virtual BOOL IsDragModeActive() const;
    virtual CRuzaDockBarRow* AddRow(CRuzaDockBar* unused, int offset, int height);
    // Docks the bar into an existing or a new row.
    virtual void DockControlBar(CRuzaControlBar* bar, int method, LPCRECT rect = NULL);
    virtual BOOL DockControlBarNextTo(CRuzaControlBar* bar, CRuzaControlBar* other);
    virtual void RemoveControlBar(CRuzaControlBar* bar, BOOL delay = FALSE);
    // One drag step of a docked bar; TRUE only when the bar was floated.
    virtual BOOL MoveControlBar(CRuzaControlBar* bar, UINT flags, CPoint delta);
    virtual void OnShowRow(POSITION pos);
    virtual void OnHideRow(POSITION pos, BOOL force = FALSE);
    virtual int ResizeRow(CRuzaDockBarRow* row, int delta);
    virtual void ShowRow(POSITION pos, BOOL show);
    virtual void OnRowHook(int, int, int, int) {}
    // The rows fit a new size of the dock bar (whose window has it already).
    virtual void ResizeToRect(const CRect& rect);
    virtual void UpdateRowsLayout();
    virtual BOOL ShowControlBar(CRuzaBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate);
    virtual CRuzaBaseControlBar* ControlBarFromPoint(CPoint screen) const;
    virtual void AdjustFrameLayout();
    virtual UINT GetDockBarID() const { return m_nDockBarID; }
    virtual BOOL MoveControlBarTo(const CWnd* insertAfter, const CRect& rect, UINT flags);
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, DWORD controlBarStyle = 0,
                        CCreateContext* context = NULL);
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, DWORD controlBarStyle = 0,
                          CCreateContext* context = NULL);
    using CRuzaBaseControlBar::CreateEx;

    CRuzaDockBarRow* InsertRow(POSITION before, int height);
    BOOL RemoveRow(CRuzaDockBarRow* row);
    int SetRowHeight(CRuzaDockBarRow* row, int height, BOOL adjustLayout = TRUE);
    void ShowDockRow(CRuzaDockBarRow* row, BOOL show, BOOL adjustLayout = TRUE);
    void SwapRows(CRuzaDockBarRow* first, CRuzaDockBarRow* second);
    void ResizeDockBar(int delta, BOOL adjustLayout = TRUE);
    CRuzaDockBarRow* FindRowByPoint(CPoint screen, BOOL& before) const;
    CRuzaDockBarRow* FindRowByClientPoint(const CRect& clientRect, BOOL& before) const;
    CRuzaDockBarRow* FindRowByBar(const CRuzaControlBar* bar) const;
    // Index in the row list, hidden rows counted; 0 for NULL or a row not
    // in the list.
    int FindRowIndex(const CRuzaDockBarRow* row) const;
    CRuzaDockBarRow* GetNextVisibleRow(POSITION& pos, BOOL forward) const;
    // The row when it is still one of this dock bar's rows and carries that
    // serial (a row made later at a freed row's address has another).
    CRuzaDockBarRow* FindRowBySerial(const CRuzaDockRow* row, unsigned serial) const;
    CRuzaBaseControlBar* FindBarByID(UINT id) const;

    const CObList& GetRows() const { return m_lstDockBarRows; }

    // The dock bar deletes itself with its window: set by the dock manager,
    // which makes its dock bars with new.
    BOOL m_bAutoDelete = FALSE;
    const CObList& GetDockedBars() const { return m_lstControlBars; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    DECLARE_MESSAGE_MAP()
    // A bar docked by a derived dock bar's own placement joins the list.
    void AddDockedBar(CRuzaControlBar* bar);

private:
    // The row a bar goes back to while a saved layout is restored: rows
    // are appended up to the stored index, which counts as 0 when negative
    // and never asks for more new rows than the frame has bars.
    CRuzaDockBarRow* RestoredRow(const CRuzaControlBar* bar, int index, int thickness);
    // The layer's bars of the frame this dock bar belongs to, the given
    // bar among them.
    int CountFrameBars(const CRuzaControlBar* bar) const;

    CObList m_lstControlBars;     // docking order, not owned
    CObList m_lstDockBarRows;     // owned rows, from the frame edge inwards
    UINT m_nDockBarID;
    CSize m_sizeLastFit;  // the rows were last fitted to this size
};

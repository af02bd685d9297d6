// The column filter drop-down: a popup menu showing, below the optional
// items of a menu, the value list dialog. The base popup is independent of
// the grid and edits a record through five virtual operations; the grid's
// popup binds them to one record of the grid's filter.
#pragma once

#include "ui/grid/RuzaGridFilterListDlg.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaGridCtrl;
struct RUZA_FILTER_COLUMN_INFO;

// The drop-down's item bar: at least as wide as the dialog below it, and
// of no size without items, so that the dialog can stand alone.
class CRuzaGridFilterPopupMenuBar : public CRuzaPopupMenuBar {
    friend class CRuzaBaseFilterPopupMenu;

public:
    CRuzaGridFilterPopupMenuBar() = default;
    ~CRuzaGridFilterPopupMenuBar() override = default;

    CSize CalcButtonsExtent(BOOL vertical = TRUE) override;
    CSize GetEmptyMenuSize() const override { return CSize(0, 0); }

    int GetMinWidth() const { return m_nMinWidth; }

private:
    void ResetColumns() { m_arColumns.RemoveAll(); }
    void ClearHot() {
        m_iHighlighted = -1;
        m_iHot = -1;
    }
    int m_nMinWidth = 0;
};

class CRuzaBaseFilterPopupMenu : public CRuzaPopupMenu {
    DECLARE_DYNAMIC(CRuzaBaseFilterPopupMenu)

public:
    // Like every popup: allocated with new; after a successful Create it
    // deletes itself with its window, after a failed one the caller
    // deletes it.
    CRuzaBaseFilterPopupMenu(UINT nCommand, const CStringList* pValues);
    ~CRuzaBaseFilterPopupMenu() override;

    CRuzaPopupMenuBar* GetMenuBar() override { return &m_wndFilterBar; }
    void RecalcLayout(BOOL notify = TRUE) override;
    // The face under the border first: the strip between the items and the
    // dialog (or above a dialog alone) belongs to no child.
    void DoPaint(CDC* pDC) override;

    // ------------------------------------------------------------ the record
    virtual BOOL IsAll() const { return TRUE; }
    virtual void SetAll(BOOL) {}
    virtual BOOL IsValueChecked(LPCTSTR) const { return FALSE; }
    virtual void AddValue(LPCTSTR) {}
    // Posts WM_COMMAND (nCommand, 0) to the target when it has a window.
    virtual void SendCommand(CWnd* pTarget, UINT nCommand);

    CRuzaGridFilterListDlg& GetListDlg() { return m_wndDlg; }
    const CRuzaGridFilterPopupMenuBar& GetFilterBar() const { return m_wndFilterBar; }
    int GetDialogAreaHeight() const { return m_nLogoWidth; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    CRuzaGridFilterPopupMenuBar m_wndFilterBar;
    CRuzaGridFilterListDlg m_wndDlg;
};

class CRuzaGridFilterPopupMenu : public CRuzaBaseFilterPopupMenu {
    DECLARE_DYNAMIC(CRuzaGridFilterPopupMenu)

public:
    // The record must stay with the grid's filter; when the filter drops
    // it, or the grid goes, the popup closes.
    CRuzaGridFilterPopupMenu(UINT nCommand, const CStringList* pValues, RUZA_FILTER_COLUMN_INFO* pRecord,
                             CRuzaGridCtrl* pGrid);
    ~CRuzaGridFilterPopupMenu() override;

    BOOL IsAll() const override;
    void SetAll(BOOL bAll) override;
    BOOL IsValueChecked(LPCTSTR lpszValue) const override;
    void AddValue(LPCTSTR lpszValue) override;
    // Command 102 goes to the grid while it has its window; any other to
    // the target.
    void SendCommand(CWnd* pTarget, UINT nCommand) override;

    RUZA_FILTER_COLUMN_INFO* GetRecord() const { return m_pRecord; }
    // The grid while its window lives; NULL after.
    CRuzaGridCtrl* GetGrid() const;

    // The filter popup that is open (NULL: none).
    static CRuzaGridFilterPopupMenu* GetOpenFilterPopup() { return m_pOpenFilterPopup; }
    // Close every filter popup bound to the record or to the grid, which
    // are about to go.
    static void CloseForRecord(const RUZA_FILTER_COLUMN_INFO* pRecord);
    static void CloseForGrid(const CRuzaGridCtrl* pGrid);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Lets go of the record and the grid and closes the window.
    void Detach();

    RUZA_FILTER_COLUMN_INFO* m_pRecord;
    CRuzaWindowGuard m_grid;  // the grid, reached only while its window lives

    static CRuzaGridFilterPopupMenu* m_pOpenFilterPopup;
};

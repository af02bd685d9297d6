#include "ui/grid/RuzaGridColumnChooser.h"

#include "ui/grid/RuzaGridCtrl.h"

IMPLEMENT_DYNAMIC(CRuzaGridColumnChooser, CMiniFrameWnd)

CRuzaGridColumnChooser::CRuzaGridColumnChooser(CRuzaGridColumnsInfo& columns)
    : m_bVisualManagerStyle(FALSE), m_Columns(columns), m_pOwnerGrid(NULL) {}

CRuzaGridColumnChooser::~CRuzaGridColumnChooser() {
    if (m_pOwnerGrid != NULL && m_pOwnerGrid->m_pColumnChooser == this) m_pOwnerGrid->m_pColumnChooser = NULL;
}

BOOL CRuzaGridColumnChooser::Create(CRuzaGridCtrl* pGrid, const RECT& rect, CWnd* pParent) {
    m_pOwnerGrid = pGrid;
    const CString strTitle = pGrid != NULL ? pGrid->m_strColumnChooserTitle : CString();
    return CMiniFrameWnd::CreateEx(WS_EX_TOOLWINDOW, NULL, strTitle,
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, rect, pParent, 0);
}

// The bars known by kind.
#include "afx/barkinds.h"

#include "afx/dialog.h"

// Registers the bar classes and makes dialog bars from a template, whose window size at creation
// later serves as the layout size.
IMPLEMENT_DYNAMIC(CReBar, CControlBar)
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    SetBarStyle(nStyle & CBRS_ALL);
    if (AfxCreateChildFromTemplate(this, MAKEINTRESOURCEW(nIDTemplate), pParentWnd) == nullptr) return FALSE;
    SetDlgCtrlID((int)nID);
    CRect rect;
    GetWindowRect(rect);
    // CalcFixedLayout starts from this size, so it is taken once the window exists.
    m_sizeDefault = rect.Size();
    if (nStyle & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = m_sizeDefault;
    // Stretching replaces one side: 200x30 becomes 32767x30 when horizontal.
    if (bStretch && bHorz) size.cx = 32767;
    if (bStretch && !bHorz) size.cy = 32767;
    return size;
}

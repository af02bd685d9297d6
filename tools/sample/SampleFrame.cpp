/*
 * Keeps one edit control over the whole client area: OnCreate makes it, OnSize stretches it and
 * OnSetFocus passes the focus on to it. The name command runs the dialog and writes a greeting
 * into that control.
 */
#include "tools/sample/SampleFrame.h"
#include "tools/sample/NameDialog.h"
#include "tools/sample/sample_ids.h"

BEGIN_MESSAGE_MAP(CSampleFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_FILE_NAME, &CSampleFrame::OnFileName)
    ON_COMMAND(ID_APP_ABOUT, &CSampleFrame::OnAppAbout)
END_MESSAGE_MAP()

int CSampleFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, client, this,
                       IDC_SAMPLE_EDIT))
        return -1;
    m_edit.SetWindowText(_T("Type here. File > Name asks for a name."));
    return 0;
}

void CSampleFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // A size or focus message can come before OnCreate has made the edit control.
    if (m_edit.GetSafeHwnd()) m_edit.MoveWindow(0, 0, cx, cy);
}

void CSampleFrame::OnSetFocus(CWnd*) {
    if (m_edit.GetSafeHwnd()) m_edit.SetFocus();
}

void CSampleFrame::OnFileName() {
    CNameDialog dlg(this);
    dlg.m_strName = m_strName;
    // Leaving without OK keeps both the last name and the typed text.
    if (dlg.DoModal() != IDOK) return;
    m_strName = dlg.m_strName;
    m_edit.SetWindowText(_T("Hello, ") + m_strName + _T("!"));
}

void CSampleFrame::OnAppAbout() { AfxMessageBox(_T("Taviro sample: the platform's windows on the X display.")); }

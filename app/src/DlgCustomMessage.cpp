/*
 * Fills the message from the texts its caller set before DoModal and opens the folder when its
 * link is clicked. The base OnInitDialog must run first, because it calls DoDataExchange, which
 * attaches m_wndFolder before its text and font are set. Colour requests keep the base's brush;
 * just the link's text colour changes.
 */
#include "app/DlgCustomMessage.h"

#include "app/CtlColorKinds.h"
#include "res/quillon.h"
#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNAMIC(CDlgCustomMessage, CDialog)

BEGIN_MESSAGE_MAP(CDlgCustomMessage, CDialog)
    ON_WM_CTLCOLOR()
    ON_COMMAND(IDC_MESSAGE_FOLDER, &CDlgCustomMessage::OnFolderLink)
END_MESSAGE_MAP()

CDlgCustomMessage::CDlgCustomMessage() : CDialog(IDD_CUSTOM_MESSAGE, nullptr) {}

void CDlgCustomMessage::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESSAGE_FOLDER, m_wndFolder);
}

BOOL CDlgCustomMessage::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    m_wndFolder.SetWindowText(m_strFolder);
    if (!m_strText.IsEmpty()) {
        // The text has no id of its own: the template's one centred text.
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            WCHAR szText[32] = {0};
            ::GetWindowTextW(hChild, szText, 32);
            // Compares the prefix's 19 characters, so the 31 that fit in the buffer are enough;
            // with no match the template's text stays.
            if (wcsncmp(szText, L"File repair process", 19) == 0) {
                ::SetWindowTextW(hChild, m_strText);
                break;
            }
        }
    }
    m_wndFolder.SetFont(&GetGlobalData().fontUnderline);
    SendDlgItemMessage(IDC_MESSAGE_ICON, STM_SETICON, (WPARAM)::LoadIconW(nullptr, IDI_INFORMATION));
    return TRUE;
}

HBRUSH CDlgCustomMessage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The base goes first, so a text colour it sets cannot replace the link's blue.
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (IsDialogColorRequest(nCtlColor) && pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_MESSAGE_FOLDER)
        pDC->SetTextColor(RGB(0, 0, 255));
    return brush;
}

void CDlgCustomMessage::OnFolderLink() {
    ::ShellExecuteW(nullptr, L"open", m_strFolder, nullptr, nullptr, SW_SHOWNORMAL);
}

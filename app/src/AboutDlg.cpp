/*
 * Prepares and colours the about box and turns clicks on its texts into shell calls. The base
 * OnInitDialog runs DoDataExchange, which attaches the members to the template's controls. Link
 * clicks then arrive as commands, while button releases over the version text are caught in
 * PreTranslateMessage, before they are dispatched.
 */
#include "app/AboutDlg.h"

#include "app/CtlColorKinds.h"
#include "app/ProductLinks.h"
#include "res/quillon.h"
#include "ui/foundation/RuzaSystemData.h"

namespace {
constexpr COLORREF kAboutWhite = RGB(255, 255, 255);
constexpr COLORREF kAboutLinkText = RGB(0, 0, 255);
}  // namespace

// A static's click notification, STN_CLICKED, has code 0, the code ON_COMMAND entries match, so a
// click on a link text arrives like a button press.
BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_CTLCOLOR()
    ON_COMMAND(IDC_ABOUT_HOMEPAGE, &CAboutDlg::OnHomePage)
    ON_COMMAND(IDC_ABOUT_SALES, &CAboutDlg::OnContactSales)
    ON_COMMAND(IDC_ABOUT_SUPPORT, &CAboutDlg::OnContactSupport)
    ON_COMMAND(IDC_ABOUT_VERSION, &CAboutDlg::OnVersion)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) { m_brushWhite.CreateSolidBrush(kAboutWhite); }

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_VERSION, m_wndVersion);
    DDX_Control(pDX, IDC_ABOUT_HOMEPAGE, m_wndHomePage);
    DDX_Control(pDX, IDC_ABOUT_SALES, m_wndSales);
    DDX_Control(pDX, IDC_ABOUT_SUPPORT, m_wndSupport);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    CRuzaSystemData& data = GetGlobalData();
    // WM_SETFONT does not pass ownership: the fonts stay with the shared data and must outlive the
    // controls.
    SendDlgItemMessage(IDC_ABOUT_PRODUCT, WM_SETFONT, (WPARAM)data.fontBold.GetSafeHandle());
    for (int id : {IDC_ABOUT_HOMEPAGE, IDC_ABOUT_SALES, IDC_ABOUT_SUPPORT})
        SendDlgItemMessage(id, WM_SETFONT, (WPARAM)data.fontUnderline.GetSafeHandle());
    return TRUE;
}

HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (!IsDialogColorRequest(nCtlColor))
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const int id = pWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
    if (id == IDC_ABOUT_HOMEPAGE || id == IDC_ABOUT_SALES || id == IDC_ABOUT_SUPPORT)
        pDC->SetTextColor(kAboutLinkText);
    // Lets the returned white brush show behind the text.
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(kAboutWhite);
    return (HBRUSH)m_brushWhite.GetSafeHandle();
}

BOOL CAboutDlg::PreTranslateMessage(MSG* pMsg) {
    // Until DoDataExchange attaches the text its handle is null, as is the hwnd of a thread
    // message; the null test keeps those two from matching.
    if ((pMsg->message == WM_LBUTTONUP || pMsg->message == WM_RBUTTONUP) && m_wndVersion.GetSafeHwnd() != nullptr &&
        pMsg->hwnd == m_wndVersion.GetSafeHwnd())
        ::ShellExecuteW(nullptr, L"open", kProductHomePage, nullptr, nullptr, SW_SHOWNORMAL);
    return CDialog::PreTranslateMessage(pMsg);
}

void CAboutDlg::OnHomePage() { ::ShellExecuteW(nullptr, L"open", kProductHomePage, nullptr, nullptr, SW_SHOWNORMAL); }

void CAboutDlg::OnContactSales() {
    ::ShellExecuteW(nullptr, L"open", kSalesMailAddress, nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void CAboutDlg::OnContactSupport() {
    ::ShellExecuteW(nullptr, L"open", kSupportMailAddress, nullptr, nullptr, SW_SHOWMAXIMIZED);
}

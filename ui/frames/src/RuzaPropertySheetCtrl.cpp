#include "ui/frames/RuzaPropertySheetCtrl.h"

#include "user/user.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaPropertySheetCtrl, CRuzaPropertySheet)

BEGIN_MESSAGE_MAP(CRuzaPropertySheetCtrl, CRuzaPropertySheet)
    ON_WM_SIZE()
    ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

CRuzaPropertySheetCtrl::CRuzaPropertySheetCtrl(LPCTSTR caption, CWnd* parent, UINT firstPage)
    : CRuzaPropertySheet(caption, parent, firstPage), m_bAutoDelete(TRUE), m_hAccel(NULL) {}

void CRuzaPropertySheetCtrl::PostNcDestroy() {
    CRuzaPropertySheet::PostNcDestroy();
    if (m_bAutoDelete) delete this;
}

BOOL CRuzaPropertySheetCtrl::OnInitDialog() {
    const BOOL result = CRuzaPropertySheet::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    SetDrawPageSeparator(FALSE);
    AdjustControl();
    return result;
}

void CRuzaPropertySheetCtrl::AdjustControl() {
    if (GetSafeHwnd() == NULL) return;
    CWnd* host = GetTabControl();
    if (GetTab().GetSafeHwnd() != NULL) {
        host = &GetTab();
        GetTab().ShowNavigationButtons(FALSE);
    }
    if (host == nullptr) return;
    CRect client;
    GetClientRect(client);
    // Beside a side navigation the host keeps its left edge.
    const int left = GetNavigationWidth();
    CRect before;
    host->GetWindowRect(before);
    ScreenToClient(before);
    // Its tab row stays above the client there, where the side layout put
    // it: moved into the client it would stand over the first page.
    const int top = left > 0 ? std::min(0, (int)before.top) : 0;
    host->SetWindowPos(NULL, left, top, client.Width() - left, client.bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect after;
    host->GetWindowRect(after);
    ScreenToClient(after);
    if (host == &GetTab()) {
        CRect area;
        GetTab().GetWndArea(area);
        GetTab().MapWindowPoints(this, area);
        // The hidden platform tab control shows its pages there too, so
        // that a page placed again by the platform sheet keeps that place.
        if (CWnd* platformTabs = GetTabControl()) {
            CRect outer = area;
            platformTabs->SendMessage(TCM_ADJUSTRECT, TRUE, (LPARAM)(LPRECT)outer);
            platformTabs->SetWindowPos(NULL, outer.left, outer.top, outer.Width(), outer.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page == nullptr || page->GetSafeHwnd() == NULL) continue;
        CRect rect;
        page->GetWindowRect(rect);
        ScreenToClient(rect);
        rect.OffsetRect(after.left - before.left, after.top - before.top);
        // The page is as wide as the control and ends at its bottom; a tab
        // window gives the page it activates its page area.
        rect.SetRect(rect.left, rect.top, rect.left + client.Width(), client.bottom);
        page->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaPropertySheetCtrl::OnSize(UINT type, int cx, int cy) {
    SendMessage(WM_SETREDRAW, FALSE);
    CRuzaPropertySheet::OnSize(type, cx, cy);
    AdjustControl();
    if (GetTab().GetSafeHwnd() != NULL) {
        const int tab = GetTab().FindTab(GetActivePage());
        if (tab >= 0) GetTab().SetActiveTab(tab);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
}

BOOL CRuzaPropertySheetCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && header->code == TCN_SELCHANGE) AdjustControl();
    return CRuzaPropertySheet::OnNotify(wParam, lParam, result);
}

void CRuzaPropertySheetCtrl::OnNcLButtonDown(UINT hit, CPoint point) {
    CWnd* parent = GetParent();
    if (GetImpl().IsDragClientArea() && hit == HTCAPTION && parent != nullptr) {
        parent->SendMessage(WM_NCLBUTTONDOWN, hit, MAKELPARAM(point.x, point.y));
        return;
    }
    Default();
}

BOOL CRuzaPropertySheetCtrl::PreTranslateMessage(MSG* msg) {
    if (m_hAccel != NULL && ::TranslateAccelerator(GetSafeHwnd(), m_hAccel, msg)) return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        const BOOL pageKey = msg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) &&
                             (msg->wParam == VK_TAB || msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR);
        // A deliberate difference, for two requirements that contradict each
        // other: the platform sheet's dialog keys would take every key of
        // the sheet's windows, while the dialog that holds the control must
        // still see its own (the colour dialog's Ctrl+C). Keys go through
        // the sheet's own handling (an open menu takes them) and then on to
        // that dialog; only the page keys reach the platform sheet.
        if (!pageKey) return GetImpl().PreTranslateMessage(msg);
    }
    return CRuzaPropertySheet::PreTranslateMessage(msg);
}

#include "ui/frames/RuzaPropertySheetCtrl.h"

IMPLEMENT_DYNAMIC(CRuzaPropertySheetCtrl, CRuzaPropertySheet)

CRuzaPropertySheetCtrl::CRuzaPropertySheetCtrl(LPCTSTR caption, CWnd* parent, UINT firstPage)
    : CRuzaPropertySheet(caption, parent, firstPage), m_bAutoDelete(TRUE) {}

void CRuzaPropertySheetCtrl::PostNcDestroy() {
    CRuzaPropertySheet::PostNcDestroy();
    if (m_bAutoDelete) delete this;
}

BOOL CRuzaPropertySheetCtrl::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        const BOOL pageKey = msg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) &&
                             (msg->wParam == VK_TAB || msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR);
        if (!pageKey) return FALSE;
    }
    return CRuzaPropertySheet::PreTranslateMessage(msg);
}

#include "ui/controls/RuzaDlgPopupMenu.h"

#include "ui/toolbars/RuzaClosePopupDialogImpl.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaParentEditPtr.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaDlgPopupMenu, CRuzaPopupMenu)

namespace {
// The gripper height the base adds to a resizable popup.
constexpr int kResizeGripperHeight = 9;
// ... and once its width is resizable too.
constexpr int kCornerGripperHeight = 12;
// The logo strip at the bottom is where the dialog sits.
constexpr int kLogoBottom = 3;
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaDlgPopupMenu, CRuzaPopupMenu)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CRuzaDlgPopupMenu::CRuzaDlgPopupMenu(CWnd* parentEdit, CRuntimeClass* dialogClass, UINT templateId)
    : m_pParentEditPtr(new CRuzaParentEditPtr(parentEdit)), m_pDlg(nullptr), m_nDlgTemplateId(templateId) {
    CObject* object = dialogClass != nullptr ? dialogClass->CreateObject() : nullptr;
    m_pDlg = DYNAMIC_DOWNCAST(CRuzaDialog, object);
    // A class that makes something else is not kept; what it made is
    // freed, not leaked.
    if (m_pDlg == nullptr) delete object;
    SetLogoArea(0, kLogoBottom, FALSE);
}

CRuzaDlgPopupMenu::~CRuzaDlgPopupMenu() {
    delete m_pDlg;
    // Never created, or created without reaching WM_DESTROY.
    delete m_pParentEditPtr;
}

CWnd* CRuzaDlgPopupMenu::GetParentArea(CRect& rect) {
    if (m_pParentEditPtr != nullptr) return m_pParentEditPtr->GetParentArea(rect);
    return CRuzaPopupMenu::GetParentArea(rect);
}

int CRuzaDlgPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    const int gripper = m_bIsResizable ? kResizeGripperHeight : 0;
    if (CRuzaPopupMenu::OnCreate(lpCreateStruct) == -1) return -1;
    // One owner: the popup only answers -1, and whoever called Create
    // deletes it (with the dialog object).
    if (m_pDlg == nullptr || !m_pDlg->CreateByName(MAKEINTRESOURCE(m_nDlgTemplateId), this)) {
        AbandonCreate();
        return -1;
    }
    m_pDlg->ShowWindow(SW_SHOWNOACTIVATE);
    m_pDlg->SendMessage(WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), TRUE);
    m_pDlg->SetOwner(GetTopLevelFrame());

    CRect rectDlg;
    m_pDlg->GetWindowRect(rectDlg);
    m_wndDlgMenuBar.m_nMinDialogWidth = rectDlg.Width();
    m_nLogoWidth = rectDlg.Height();
    RecalcLayout(TRUE);
    if (m_bIsResizable) {
        // The first size is also the smallest: measured from the first
        // layout that holds the dialog, and counted the way the resize loop
        // counts, without the gripper it adds once the width is resizable
        // too. Measured before the dialog, the popup could be shrunk below
        // its first size and the dialog cut.
        const int content = m_FinalSize.cy - gripper;
        EnableResize(CSize(std::max<int>(m_FinalSize.cx, rectDlg.Width()), content - kCornerGripperHeight));
        RecalcLayout(TRUE);
    }
    return 0;
}

void CRuzaDlgPopupMenu::RecalcLayout(BOOL notify) {
    CRuzaPopupMenu::RecalcLayout(notify);
    if (m_wndDlgMenuBar.GetSafeHwnd() != NULL) m_wndDlgMenuBar.ShowWindow(SW_HIDE);
    if (m_pDlg == nullptr || m_pDlg->GetSafeHwnd() == NULL || GetSafeHwnd() == NULL) return;

    CRect rect;
    GetClientRect(rect);
    const int border = GetBorderSize();
    rect.DeflateRect(border, border);
    if (!CRuzaToolBar::IsCustomizeMode()) {
        // A right-to-left popup's client area is mirrored: its right is the
        // screen's left, where the shadow falls then.
        rect.right -= m_iShadowSize;
        rect.bottom -= m_iShadowSize;
    }
    if (!m_rectResize.IsRectEmpty()) {
        if (m_bIsResizeBarOnTop)
            rect.top += m_rectResize.Height();
        else
            rect.bottom -= m_rectResize.Height();
    }
    m_pDlg->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

void CRuzaDlgPopupMenu::OnWindowPosChanging(WINDOWPOS* pos) {
    if (m_bResizeTracking && pos != nullptr && (pos->flags & SWP_NOSIZE) == 0) {
        // The dialog takes all of the new room at the next layout.
        CRect rect;
        GetWindowRect(rect);
        m_nLogoWidth += pos->cy - rect.Height();
        m_wndDlgMenuBar.m_nMinDialogWidth += pos->cx - rect.Width();
    }
    Default();
}

void CRuzaDlgPopupMenu::OnDestroy() {
    if (CRuzaParentEditPtr* link = m_pParentEditPtr) {
        m_pParentEditPtr = nullptr;
        link->OnDestroyPopupDlg();
        delete link;
    }
    if (m_pDlg != nullptr && m_pDlg->GetSafeHwnd() != NULL) m_pDlg->DestroyWindow();
    CRuzaPopupMenu::OnDestroy();
}

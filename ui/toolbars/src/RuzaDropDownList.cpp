#include "ui/toolbars/RuzaDropDownList.h"

#include "gdi/afxgdi.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/toolbars/RuzaPopupDialogHost.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaDropDownList, CRuzaPopupMenu)

BEGIN_MESSAGE_MAP(CRuzaDropDownList, CRuzaPopupMenu)
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr int kDropDownItemMargin = 6;

// The keys the popup menu handles for the list; the rest belong to the edit.
BOOL IsListKey(UINT key) {
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: return TRUE;
    default: return FALSE;
    }
}

BOOL IsSeparator(const CRuzaToolbarButton* item) { return (item->m_nStyle & TBBS_SEPARATOR) != 0; }
}  // namespace

CRuzaDropDownList::CRuzaDropDownList(CWnd* edit)
    : m_nCurSel(-1),
      m_pEditWnd(edit),
      m_nMinWidth(-1),
      m_edit(edit),
      m_hwndDialog(NULL) {
    CommonInit();
}

CRuzaDropDownList::~CRuzaDropDownList() { m_Menu.DestroyMenu(); }

void CRuzaDropDownList::CommonInit() {
    m_bAutoDestroy = FALSE;  // the list's own menu handle: the destructor frees it
    DisableAnimation(TRUE);
    m_bDropDownListMode = TRUE;
    SetMaxHeight(-1);
    m_Menu.CreatePopupMenu();
    m_nCurSel = -1;
    m_nMinWidth = -1;
}

CWnd* CRuzaDropDownList::LiveEditWnd() const {
    return m_edit.GetLiveWindow();
}

// ---------------------------------------------------------------- items
void CRuzaDropDownList::AddString(LPCTSTR text) {
    m_Menu.AppendMenu(MF_STRING, ItemCommand(GetCount()), text != nullptr ? text : _T(""));
}

int CRuzaDropDownList::GetCount() const {
    const int count = ::GetMenuItemCount(m_Menu.GetSafeHmenu());
    return count < 0 ? 0 : count;
}

CRuzaToolbarButton* CRuzaDropDownList::GetItem(int index) const {
    if (index < 0 || GetSafeHwnd() == NULL) return nullptr;
    const CRuzaPopupMenuBar* bar = &m_wndMenuBar;
    if (bar->GetSafeHwnd() == NULL) return nullptr;
    int position = 0;
    for (int i = 0; i < bar->GetCount(); ++i) {
        CRuzaToolbarButton* item = bar->GetButton(i);
        if (item == nullptr || IsSeparator(item)) continue;
        if (position++ == index) return item;
    }
    return nullptr;
}

void CRuzaDropDownList::GetText(int index, CString& text) const {
    // The text of a shown item comes whole from the list's own menu: the
    // bar's item keeps at most its first 1024 characters.
    if (GetItem(index) != nullptr) m_Menu.GetMenuString(ItemCommand(index), text, MF_BYCOMMAND);
}

int CRuzaDropDownList::GetCurSel() {
    if (GetSafeHwnd() == NULL || m_wndMenuBar.GetSafeHwnd() == NULL) return m_nCurSel;
    const CRuzaToolbarButton* hot = m_wndMenuBar.GetHighlightedButton();
    if (hot == nullptr) return -1;
    int position = 0;
    for (int i = 0; i < m_wndMenuBar.GetCount(); ++i) {
        const CRuzaToolbarButton* item = m_wndMenuBar.GetButton(i);
        if (item == nullptr || IsSeparator(item)) continue;
        if (item == hot) {
            m_nCurSel = position;
            return position;
        }
        ++position;
    }
    return -1;
}

void CRuzaDropDownList::SelectItem(int index) {
    if (index < 0) return;
    CRuzaPopupMenuBar& bar = m_wndMenuBar;
    if (GetSafeHwnd() == NULL || bar.GetSafeHwnd() == NULL) return;

    const int old = bar.m_iHighlighted;
    CRuzaToolbarButton* item = GetItem(index);
    bar.m_iHighlighted = item != nullptr ? bar.ButtonToIndex(item) : -1;
    if (old != bar.m_iHighlighted) {
        bar.InvalidateButton(old);
        bar.InvalidateButton(bar.m_iHighlighted);
    }

    if (m_wndScrollBarVert.GetSafeHwnd() == NULL) return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!m_wndScrollBarVert.GetScrollInfo(&info)) return;
    const int position = std::max(0, std::min(index, info.nMax));
    if (position == bar.GetScrollOffset()) return;
    bar.SetScrollOffset(position);
    bar.AdjustLocations();
    m_wndScrollBarVert.SetScrollPos(position, TRUE);
    AdjustScroll(FALSE);
}

// ---------------------------------------------------------------- showing
int CRuzaDropDownList::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Track learns the handle here: after Create it may not read the
    // object before it knows the window still lives.
    if (m_phwndTracked != nullptr) *m_phwndTracked = GetSafeHwnd();
    return CRuzaPopupMenu::OnCreate(lpCreateStruct);
}

BOOL CRuzaDropDownList::Track(int x, int y, CWnd* owner) {
    if (m_edit.GetHwnd() == NULL && m_pEditWnd != nullptr) m_edit = CRuzaWindowGuard(m_pEditWnd);
    // No image column; set before Create, so that the first layout has none.
    m_wndMenuBar.m_bDisableSideBarInXPMode = TRUE;

    HWND hwnd = NULL;
    m_phwndTracked = &hwnd;
    if (!Create(owner, x, y, m_Menu.GetSafeHmenu(), FALSE, TRUE)) {
        m_phwndTracked = nullptr;
        return FALSE;  // still the caller's to delete
    }
    // Closed while it opened: the object went with its window.
    if (hwnd == NULL || !::IsWindow(hwnd) || CWnd::FromHandlePermanent(hwnd) != this) return TRUE;
    m_phwndTracked = nullptr;
    const CRuzaWindowGuard guard(this);

    const int minWidth = m_nMinWidth;
    if (minWidth > 0) {
        m_wndMenuBar.SetWidthLimits(std::max(minWidth, m_nMinMenuWidth), m_nMaxWidth);
        RecalcLayout(TRUE);
        if (!guard.IsAlive()) return TRUE;
    }
    SelectItem(m_nCurSel);
    m_wndMenuBar.RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    if (!guard.IsAlive()) return TRUE;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    RemoveShadow(&rectWindow);
    RegisterWithDialog(owner);
    return TRUE;
}

void CRuzaDropDownList::RegisterWithDialog(CWnd* owner) {
    CWnd* host = owner != nullptr && owner->GetSafeHwnd() != NULL ? owner->GetParent() : nullptr;
    CRuzaPopupDialogHost* dialog = CRuzaPopupDialogHost::Of(host);
    if (dialog == nullptr) return;
    dialog->SetActiveMenu(this);
    m_hwndDialog = host->GetSafeHwnd();
}

void CRuzaDropDownList::OnDestroy() {
    // The dialog the list registered with forgets it.
    if (m_hwndDialog != NULL && CRuzaDlgImpl::GetActiveMenu() == this) {
        CWnd* host = CWnd::FromHandlePermanent(m_hwndDialog);
        if (CRuzaPopupDialogHost* dialog = CRuzaPopupDialogHost::Of(host)) dialog->SetActiveMenu(nullptr);
    }
    m_hwndDialog = NULL;
    CRuzaPopupMenu::OnDestroy();
}

// ---------------------------------------------------------------- keys
void CRuzaDropDownList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd* edit = LiveEditWnd();
    if (edit == nullptr || IsListKey(nChar)) {
        CRuzaPopupMenu::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // The dialogs and frames that give an open list its keys let a key go
    // on to the list's edit when that edit has the focus; passing it on
    // here as well would act on the edit twice.
    if (::GetFocus() == m_edit.GetHwnd()) return;
    edit->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

// ---------------------------------------------------------------- painting
void CRuzaDropDownList::OnDrawItem(CDC* pDC, CRuzaToolbarMenuButton* item, BOOL) {
    CRect rect = item->GetRect();
    rect.DeflateRect(kDropDownItemMargin, 0);
    pDC->DrawText(item->GetText(), rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

CSize CRuzaDropDownList::OnGetItemSize(CDC*, CRuzaToolbarMenuButton*, CSize sizeDefault) {
    return sizeDefault;
}

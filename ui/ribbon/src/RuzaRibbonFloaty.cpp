// The mini toolbar: opacity from the cursor's distance, closing by
// distance, and context-menu mode.
#include "ui/ribbon/RuzaRibbonFloaty.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/toolbars/RuzaContextMenuManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaRibbonFloaty, CRuzaRibbonPanelMenu)

BEGIN_MESSAGE_MAP(CRuzaRibbonFloaty, CRuzaRibbonPanelMenu)
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CRuzaRibbonFloaty* CRuzaRibbonFloaty::m_pCurrent = NULL;

namespace {
// Tells the popup menus whether a mini toolbar exists.
class RibbonFloatyTracker final : public CRuzaPopupMenuFloaty::Tracker {
public:
    // The constructor's only work is to hand this object to the popup menus, so merely creating it
    // at namespace scope registers it.
    RibbonFloatyTracker() { CRuzaPopupMenuFloaty::SetTracker(this); }
    BOOL AnyExists() const override {
        return CRuzaRibbonFloaty::GetActive() != NULL;
    }
};
// Nothing refers to this object by name: it exists for its constructor, which runs during static
// initialization, and it has to last as long as popup menus may ask the tracker.
const RibbonFloatyTracker ribbonFloatyTracker;
}  // namespace

// One mini toolbar is active at a time, so a new one closes the one before it. The pointer is
// cleared before WM_CLOSE is sent because the send is synchronous, and the old object then no
// longer counts as current while it shuts down.
CRuzaRibbonFloaty::CRuzaRibbonFloaty() {
    if (m_pCurrent != NULL) {
        CRuzaRibbonFloaty* previous = m_pCurrent;
        m_pCurrent = NULL;
        if (previous->GetSafeHwnd() != NULL) previous->SendMessage(WM_CLOSE);
    }
    m_wndRibbonBar.SetFloatyMode(TRUE);
    m_wndRibbonBar.GetPanel()->SetFloatyMode(TRUE);
    m_wndRibbonBar.GetPanel()->SetMenuMode(FALSE);
    DisableAnimation();
    m_pCurrent = this;
}

CRuzaRibbonFloaty::~CRuzaRibbonFloaty() {
    // Another mini toolbar may be the active one by now.
    if (m_pCurrent == this) m_pCurrent = NULL;
    // The manager is asked first whether it still holds this toolbar, so a different one saved
    // since then stays saved.
    if (m_bContextMenuMode) {
        CRuzaContextMenuManager* manager = GetContextMenuManager();
        if (manager != NULL && manager->GetSavedFloaty() == this) manager->SetSavedFloaty(NULL);
    }
}

HRESULT CRuzaRibbonFloaty::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == NULL) return E_INVALIDARG;
    if (varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF) {
        *pszName = ::SysAllocString(L"RibbonMiniToolbar");
        return S_OK;
    }
    return CRuzaRibbonPanelMenu::get_accName(varChild, pszName);
}

BOOL CRuzaRibbonFloaty::Show(CRuzaRibbonBar* pBar, const CRuzaRibbonElementArray& arElements, CWnd* pWndParent,
                             int x, int y, BOOL bContextMenuMode) {
    m_wndRibbonBar.AddElementCopies(pBar, arElements, TRUE);
    // Set before Create, because OnCreate runs inside that call and reads the flag to decide
    // whether to start the opacity timer.
    m_bContextMenuMode = bContextMenuMode;
    if (!Create(pWndParent, x, y, (HMENU)NULL, FALSE, TRUE)) return FALSE;
    if (bContextMenuMode) {
        CRuzaContextMenuManager* manager = GetContextMenuManager();
        if (manager != NULL) manager->SetSavedFloaty(this);
    }
    return TRUE;
}

int CRuzaRibbonFloaty::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaRibbonPanelMenu::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_bContextMenuMode) {
        // Layered from the start: the timer's opacity reaches the screen.
        ModifyStyleEx(0, WS_EX_LAYERED);
        GetGlobalData().SetLayeredWindowAttributes(GetSafeHwnd(), 0, m_nOpacity, LWA_ALPHA);
        SetTimer(kOpacityTimer, kOpacityPeriod, NULL);
    }
    return 0;
}

void CRuzaRibbonFloaty::ApplyOpacity() {
    GetGlobalData().SetLayeredWindowAttributes(GetSafeHwnd(), 0, m_nOpacity, LWA_ALPHA);
    SetShadowTransparency(m_nOpacity);
}

// Context-menu mode needs no fading, so there the timer stops itself. While a drop-down is open
// the toolbar is marked to stay opaque, which keeps it from fading at once when the drop-down
// closes with the cursor far away.
void CRuzaRibbonFloaty::OnTimer(UINT_PTR nIDEvent) {
    CRuzaRibbonPanelMenu::OnTimer(nIDEvent);
    if (nIDEvent != kOpacityTimer || GetSafeHwnd() == NULL) return;
    if (m_bContextMenuMode) {
        KillTimer(kOpacityTimer);
        return;
    }
    CRuzaRibbonPanel* panel = m_wndRibbonBar.GetPanel();
    if (panel != NULL && panel->GetDroppedDown() != NULL) {
        m_bKeepOpaque = TRUE;
        return;
    }
    if (UpdateTransparency()) ApplyOpacity();
}

// Returns TRUE only when m_nOpacity has changed and needs to be applied; FALSE means either no
// change or that a close was posted. An element in use comes first, then loss of active-menu
// status, then the cursor's position.
BOOL CRuzaRibbonFloaty::UpdateTransparency() {
    CRect rect;
    GetWindowRect(&rect);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    BYTE opacity = 0;
    CRuzaRibbonPanel* panel = m_wndRibbonBar.GetPanel();
    if (panel != NULL && (panel->GetDroppedDown() != NULL || panel->GetPressed() != NULL || panel->GetHighlighted() != NULL)) {
        opacity = 255;
        if (m_bKeepOpaque && rect.PtInRect(cursor)) m_bKeepOpaque = FALSE;
    } else if (CRuzaPopupMenu::GetActiveMenu() != this) {
        // Posted rather than sent, so that the running handler finishes before the window handles
        // the close.
        PostMessage(WM_CLOSE);
        return FALSE;
    } else if (rect.PtInRect(cursor)) {
        m_bWasInside = TRUE;
        opacity = 255;
        m_bKeepOpaque = FALSE;
    } else if (m_bKeepOpaque) {
        opacity = 255;
    } else {
        int dx = 0;
        if (cursor.x < rect.left)
            dx = rect.left - cursor.x;
        else if (cursor.x > rect.right)
            dx = cursor.x - rect.right;
        int dy = 0;
        if (cursor.y < rect.top)
            dy = rect.top - cursor.y;
        else if (cursor.y > rect.bottom)
            dy = cursor.y - rect.bottom;
        // The larger axis counts, not the diagonal: a cursor 30 right of and 12 below the window
        // is at distance 30. Before the first visit that lies within three steps of 11 and gives
        // 50; after one, within two steps of 22, giving 100.
        const int distance = std::max(dx, dy);
        const int step = m_bWasInside ? 22 : 11;
        // The limits are 8 steps of 22 and 4 steps of 11. Between the third step and the limit the
        // opacity is 0 but the window lives on, so a returning cursor brings it back.
        const int limit = m_bWasInside ? 176 : 44;
        if (distance > limit) {
            PostMessage(WM_CLOSE);
            return FALSE;
        }
        if (distance < step)
            opacity = 200;
        else if (distance < 2 * step)
            opacity = 100;
        else if (distance < 3 * step)
            opacity = 50;
        else
            opacity = 0;
    }
    if (opacity == m_nOpacity) return FALSE;
    m_nOpacity = opacity;
    return TRUE;
}

// Turns a context-menu toolbar into a fading one. The flag is cleared before the timer starts, or
// OnTimer would kill the timer again. The opacity is applied whatever UpdateTransparency returns,
// since a window that has just become layered has no attributes yet.
void CRuzaRibbonFloaty::Activate() {
    if (!m_bContextMenuMode) return;
    m_bContextMenuMode = FALSE;
    if (GetSafeHwnd() == NULL) return;
    SetTimer(kOpacityTimer, kOpacityPeriod, NULL);
    ModifyStyleEx(0, WS_EX_LAYERED);
    UpdateTransparency();
    ApplyOpacity();
}

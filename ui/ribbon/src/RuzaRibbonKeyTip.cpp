/*
 * Shows the small popup window with an element's access keys. Show asks the element for its
 * rectangle, moves it into the monitor's work area and creates the window on first use; later
 * calls show or move that same window. Painting is left to the element, so everything that reaches
 * it first goes through IsElementAlive. Hiding and destroying both repaint the popup shadows that
 * the tip covered.
 */
#include "ui/ribbon/RuzaRibbonKeyTip.h"

#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonKeyTip, CWnd)

BEGIN_MESSAGE_MAP(CRuzaRibbonKeyTip, CWnd)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRuzaRibbonKeyTip::CRuzaRibbonKeyTip(CRuzaBaseRibbonElement* pElement, BOOL bIsMenu)
    : m_pElement(pElement), m_rect(0, 0, 0, 0), m_bIsMenu(bIsMenu) {}

// Destroying the window here, while the object is still a key tip, lets OnDestroy run; in the base
// destructor this class's message map would no longer apply.
CRuzaRibbonKeyTip::~CRuzaRibbonKeyTip() {
    if (GetSafeHwnd() != NULL) DestroyWindow();
}

BOOL CRuzaRibbonKeyTip::IsElementAlive() const {
    // The element of a popup goes with the popup's window; the key tip
    // then never touches it.
    return m_pElement != NULL && (m_hwndOwner == NULL || ::IsWindow(m_hwndOwner));
}

// Returns an empty string once the element is gone. Upper case gives callers one form to compare
// typed keys with.
CString CRuzaRibbonKeyTip::GetKeys() const {
    if (!IsElementAlive()) return CString();
    CString keys = m_bIsMenu ? m_pElement->GetMenuKeys() : m_pElement->GetKeys();
    keys.MakeUpper();
    return keys;
}

// Does nothing without an active popup menu or before a rectangle has been recorded. m_rect is in
// screen coordinates.
void CRuzaRibbonKeyTip::UpdateShadows() {
    CRuzaPopupMenu* active = CRuzaPopupMenu::GetActiveMenu();
    if (active == NULL || active->GetSafeHwnd() == NULL || m_rect.IsRectEmpty()) return;
    CRuzaPopupMenu::UpdateAllShadows(m_rect);
}

void CRuzaRibbonKeyTip::Hide() {
    if (GetSafeHwnd() == NULL || !IsWindowVisible()) return;
    ShowWindow(SW_HIDE);
    UpdateShadows();
}

// Returns FALSE when the tip cannot be shown. TRUE does not prove that it is visible: an element
// scrolled out of view also gives TRUE, with its tip hidden or not yet created.
BOOL CRuzaRibbonKeyTip::Show(BOOL reposition, CDC* measure) {
    // An existing window that need not move is shown again as it is, without asking the element
    // anything.
    if (GetSafeHwnd() != NULL && !reposition) {
        ShowWindow(SW_SHOWNOACTIVATE);
        return TRUE;
    }
    if (!IsElementAlive()) return FALSE;
    CWnd* owner = m_pElement->GetParentWnd();
    if (owner == NULL || owner->GetSafeHwnd() == NULL) return FALSE;
    CRect rect;
    if (measure != NULL) {
        rect = m_pElement->GetKeyTipRect(measure, m_bIsMenu);
    } else {
        // Without a caller's DC the tip is measured in a memory DC with the font that OnPaint
        // uses, so size and drawing agree. The old font goes back before the DC is destroyed.
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        rect = m_pElement->GetKeyTipRect(&dc, m_bIsMenu);
        dc.SelectObject(old);
    }
    if (rect.IsRectEmpty()) return FALSE;
    owner->ClientToScreen(&rect);
    // Inside the work area of the monitor nearest its top-left corner.
    CRect work;
    MONITORINFO info = {};
    info.cbSize = sizeof(MONITORINFO);
    HMONITOR monitor = ::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (monitor != NULL && ::GetMonitorInfo(monitor, &info))
        work = info.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // For example, with a work area ending at 1920 a tip from 1900 to 1930 moves by -10 to 1890 to
    // 1920. Only one side is corrected on each axis.
    if (rect.right > work.right)
        rect.OffsetRect(work.right - rect.right, 0);
    else if (rect.left < work.left)
        rect.OffsetRect(work.left - rect.left, 0);
    if (rect.bottom > work.bottom)
        rect.OffsetRect(0, work.bottom - rect.bottom);
    else if (rect.top < work.top)
        rect.OffsetRect(0, work.top - rect.top);
    if (m_pElement->IsScrolledOut()) {
        if (GetSafeHwnd() != NULL) {
            ShowWindow(SW_HIDE);
            UpdateShadows();
        }
        return TRUE;
    }
    if (GetSafeHwnd() != NULL) {
        SetWindowPos(NULL, rect.left, rect.top, -1, -1, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
    } else {
        // A class of its own, found at once by its short name.
        static const CString cls = [] {
            // The lambda runs once, at the first creation, and its result serves all later key
            // tips. If registration fails, a class name generated by MFC takes its place.
            WNDCLASS wc = {};
            wc.style = CS_SAVEBITS;
            wc.lpfnWndProc = ::DefWindowProc;
            wc.hInstance = AfxGetInstanceHandle();
            wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
            wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
            wc.lpszClassName = L"RuzaRibbonKeyTip";
            return AfxRegisterClass(&wc) ? CString(wc.lpszClassName)
                                         : CString(::AfxRegisterWndClass(CS_SAVEBITS, wc.hCursor, wc.hbrBackground, NULL));
        }();
        // Decided once, when the window is created: a disabled element's tip becomes about half
        // transparent (128 of 255) if the look allows it.
        const BOOL layered =
            m_pElement->IsDisabled() && CRuzaVisualManager::GetInstance()->IsLayeredRibbonKeyTip();
        const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | (layered ? WS_EX_LAYERED : 0);
        if (!CreateEx(exStyle, cls, L"", WS_POPUP, rect, NULL, 0)) return FALSE;
        m_rect = rect;
        if (layered) GetGlobalData().SetLayeredWindowAttributes(GetSafeHwnd(), 0, 128, LWA_ALPHA);
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void CRuzaRibbonKeyTip::OnPaint() {
    CPaintDC paint(this);
    CRuzaMemDC memDC(paint, this);
    CDC* pDC = &memDC.GetDC();
    CRect client;
    GetClientRect(client);
    CFont* old = pDC->SelectObject(&GetGlobalData().fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    if (IsElementAlive()) m_pElement->OnDrawKeyTip(pDC, client, m_bIsMenu);
    pDC->SelectObject(old);
}

void CRuzaRibbonKeyTip::OnDestroy() {
    // The tip is hidden before the shadows are updated, so they are redrawn without it, and while
    // its window still exists.
    if (IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        UpdateShadows();
    }
    CWnd::OnDestroy();
}

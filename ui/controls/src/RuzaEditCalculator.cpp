// The edit's calculator mode and the calculator popup it opens.
#include "ui/controls/RuzaCalculatorPopup.h"
#include "ui/controls/RuzaEdit.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Shows a calculator in a popup under the edit and can copy its state into a separate toolbar.
// BrowseCalculator parses the edit's text, configures the calculator and only then creates the
// popup. OnCreate builds the bar inside it and ends in RecalcLayout, whose SetWindowPos leads to
// OnSize, which places the bar. The edit's m_pCalcPopup and the popup's m_bCalcCreateFailed
// together settle who may still use or delete the popup, so their order relative to window calls
// matters.
IMPLEMENT_DYNAMIC(CRuzaCalculatorPopup, CRuzaPopupMenu)

namespace {
constexpr DWORD kCalcPopupBarStyle = 0x50402808;  // WS_CHILD | WS_VISIBLE and the bar style bits
constexpr UINT kCalcPopupBarId = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaCalculatorPopup, CRuzaPopupMenu)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CRuzaCalculatorPopup::CRuzaCalculatorPopup(double value, UINT commandId, CRuzaEdit* edit)
    : m_wndCalculator(value, commandId, edit) {}

CRuzaCalculatorPopup::~CRuzaCalculatorPopup() = default;

// Returning -1 from OnCreate destroys the window and brings control here before Create returns.
// The flag must already be set by then, or the delete after a failed Create in BrowseCalculator
// could be a second one.
void CRuzaCalculatorPopup::PostNcDestroy() {
    if (m_bCalcCreateFailed) return;  // the caller of Create deletes the object
    CRuzaPopupMenu::PostNcDestroy();
}

int CRuzaCalculatorPopup::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) {
        m_bCalcCreateFailed = TRUE;
        return -1;
    }
    CWnd* parent = GetParent();
    if (parent != NULL && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    DWORD style = kCalcPopupBarStyle;
    // With an animation due, the bar starts hidden.
    if (WillAnimate()) style &= ~WS_VISIBLE;
    style |= CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!m_wndCalculator.Create(this, style, kCalcPopupBarId)) {
        m_bCalcCreateFailed = TRUE;
        return -1;
    }
    m_wndCalculator.SetOwner(parent);
    m_wndCalculator.SetBarStyle(m_wndCalculator.GetBarStyle() | CBRS_TOOLTIPS);
    // Until the frame accepts the popup, a destruction leaves the object to
    // the caller of Create.
    m_bCalcCreateFailed = TRUE;
    // Activation can destroy the window as well as refuse it, hence the handle test after a
    // successful call.
    if (!ActivatePopupMenu(GetPopupFrame(), this) || GetSafeHwnd() == NULL) return -1;
    m_bCalcCreateFailed = FALSE;
    RecalcLayout(TRUE);
    return 0;
}

// Sizes the popup to its buttons and keeps it on the screen. The right and bottom limits are
// applied first, so a popup larger than the screen keeps its left and top edges in view. With a
// screen from 0 to 1000, a width of 200 and x at 900, x becomes 800.
void CRuzaCalculatorPopup::RecalcLayout(BOOL) {
    if (GetSafeHwnd() == NULL || m_wndCalculator.GetSafeHwnd() == NULL || m_wndCalculator.IsRelayoutSuppressed())
        return;
    const int border = GetBorderSize();
    const CSize bar = m_wndCalculator.CalcButtonsExtent(TRUE);
    const int width = bar.cx + 2 * border;
    const int height = bar.cy + 2 * border;
    const CRect screen = GetScreenArea();
    // In right-to-left layout the location marks the right edge: 300 with a width of 200 gives x =
    // 100.
    int x = IsRightToLeft() ? m_ptLocation.x - width : m_ptLocation.x;
    int y = m_ptLocation.y;
    if (x + width > screen.right) x = screen.right - width;
    if (x < screen.left) x = screen.left;
    if (y + height > screen.bottom) y = screen.bottom - height;
    if (y < screen.top) y = screen.top;
    // Set before SetWindowPos, because the resulting WM_SIZE reaches OnSize, which reads it. It
    // leaves out the shadow, so the bar does not spread over that strip.
    m_FinalSize = CSize(width, height);
    SetWindowPos(NULL, x, y, width + m_iShadowSize, height + m_iShadowSize, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRuzaCalculatorPopup::OnSize(UINT type, int cx, int cy) {
    CMiniFrameWnd::OnSize(type, cx, cy);
    if (m_wndCalculator.GetSafeHwnd() == NULL || m_wndCalculator.IsRelayoutSuppressed()) return;
    const int border = GetBorderSize();
    // Stops a size smaller than both borders from going negative: 4 wide with borders of 3 gives
    // 0, not -2.
    const int width = std::max(0, m_FinalSize.cx - 2 * border);
    const int height = std::max(0, m_FinalSize.cy - 2 * border);
    m_wndCalculator.CRuzaBaseControlBar::SetWindowPos(NULL, border, border, width, height,
                                                      SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndCalculator.AdjustLocations();
}

// Returns a created bar, or NULL with nothing left to free. State is copied only after Create
// succeeds, and UpdateDisplay comes after the copied display text.
CRuzaToolBar* CRuzaCalculatorPopup::CreateTearOffBar(CFrameWnd* mainFrame, UINT id, LPCTSTR name) {
    auto* bar = new CRuzaCalculator;
    if (!bar->Create(mainFrame, kCalcPopupBarStyle, id)) {
        delete bar;
        return NULL;
    }
    CRuzaCalculator& from = m_wndCalculator;
    bar->m_nCommandId = from.GetSafeHwnd() != NULL ? (UINT)from.GetDlgCtrlID() : 0;
    bar->SetValue(from.m_dValue);
    bar->SetFunctionCommands(from.m_lstFunctionCommands);
    bar->SetUserCommands(from.m_lstUserCommands);
    bar->m_dOperand = from.m_dOperand;
    bar->m_dMemory = from.m_dMemory;
    bar->m_strDisplay = from.m_strDisplay;
    bar->UpdateDisplay();
    bar->SetWindowText(name != NULL ? name : _T(""));
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar->EnableDocking(0);
    return bar;
}

// ---------------------------------------------------------------- the edit's side

void CRuzaEdit::BrowseCalculator() {
    // A second call while the popup is open closes it. The pointer is cleared first, so code run
    // by WM_CLOSE finds no open popup.
    if (m_pCalcPopup != nullptr) {
        CWnd* open = m_pCalcPopup;
        m_pCalcPopup = nullptr;
        open->SendMessage(WM_CLOSE);
        return;
    }
    CString text;
    GetWindowText(text);
    double value = 0.0;
    if (!text.IsEmpty()) {
        // A decimal comma is accepted: "3,5" opens as 3.5.
        text.Replace(_T(','), _T('.'));
        // Our own: a text the parse reads as an infinity or not-a-number
        // ("inf", "nan", "1e999") opens as 0, as an unparsable one does.
        if (swscanf((LPCTSTR)text, L"%lf", &value) != 1 || !std::isfinite(value)) value = 0.0;
    }
    auto* popup = new CRuzaCalculatorPopup(value, 0, this);
    CRuzaCalculator* calculator = DYNAMIC_DOWNCAST(CRuzaCalculator, popup->GetMenuBar());
    if (calculator != nullptr) {
        if (!m_lstCalcAdditionalCommands.IsEmpty()) calculator->SetUserCommands(m_lstCalcAdditionalCommands);
        if (!m_lstCalcExtCommands.IsEmpty()) calculator->SetFunctionCommands(m_lstCalcExtCommands);
        if (!m_strCalcDisplayFormat.IsEmpty()) calculator->SetDisplayFormat(m_strCalcDisplayFormat);
    }
    // Stored before Create so that a change to the pointer during creation can be noticed
    // afterwards.
    m_pCalcPopup = popup;
    CRect rectWindow;
    GetWindowRect(rectWindow);
    const CRuzaWindowGuard guard(this);
    if (!popup->Create(this, rectWindow.left, rectWindow.bottom, NULL, TRUE, FALSE)) {
        delete popup;
        if (guard.IsAlive()) m_pCalcPopup = nullptr;
        return;
    }
    // The calculator pointer came from the popup, so it is used only while the edit still holds
    // this same popup.
    if (!guard.IsAlive() || m_pCalcPopup != popup) return;
    if (calculator != nullptr && calculator->GetSafeHwnd() != NULL) calculator->SetFocus();
    // Setting the focus can run other handlers, so the popup is checked again.
    if (m_pCalcPopup == popup && popup->GetSafeHwnd() != NULL) popup->RemoveShadow(&rectWindow);
}

// Detaches the edit before sending WM_CLOSE, unlike the toggle in BrowseCalculator. Does nothing
// when no popup is open.
void CRuzaEdit::CloseCalculatorPopup() {
    if (m_pCalcPopup == nullptr) return;
    auto* popup = static_cast<CRuzaCalculatorPopup*>(m_pCalcPopup);
    m_pCalcPopup = nullptr;
    popup->DetachEdit();
    if (popup->GetSafeHwnd() != NULL) popup->SendMessage(WM_CLOSE);
}

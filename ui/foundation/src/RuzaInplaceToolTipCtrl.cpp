/*
 * Shows a text in a popup laid over an item's rectangle without activating it. ShowAtRect stores
 * the rectangle and text, takes the size from MeasureText, fits the window into the work area and
 * paints at once; OnPaint picks the same font and layout mode as the measurement. The stored pair
 * also records what was asked for last, so a repeated request returns early until Deactivate
 * clears it. Mouse input is handed to the owner given to Create, which must run before ShowAtRect
 * has any effect.
 */
#include "ui/foundation/RuzaInplaceToolTipCtrl.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/foundation/RuzaWorkArea.h"
#include "ui/foundation/RuzaToolTipParams.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaInplaceToolTipCtrl, CWnd)

BEGIN_MESSAGE_MAP(CRuzaInplaceToolTipCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_SETFONT, &CRuzaInplaceToolTipCtrl::OnSetFont)
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

namespace {

// Width of the layout box of text laid out as a wrapped block.
constexpr int kBlockWidth = 200;
constexpr int kInplaceGradientAngle = 90;

// Moves [low, high) of the given size inside [areaLow, areaHigh).
void FitAxis(LONG& low, LONG& high, int size, LONG areaLow, LONG areaHigh) {
    // A size larger than the area takes the whole area. Otherwise the span is shifted: size 300
    // ending at 1100 in an area of 0 to 1000 becomes 700 to 1000.
    if (size > areaHigh - areaLow) {
        low = areaLow;
        high = areaHigh;
    } else if (high > areaHigh) {
        high = areaHigh;
        low = high - size;
    } else if (low < areaLow) {
        low = areaLow;
        high = low + size;
    }
}

}  // namespace

BOOL CRuzaInplaceToolTipCtrl::Create(CWnd* owner) {
    m_pOwner = owner;
    const LPCTSTR windowClass =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), nullptr);
    // The window starts empty and hidden, as WS_VISIBLE is not given; ShowAtRect sizes and shows
    // it.
    return CreateEx(0, windowClass, _T(""), WS_POPUP, CRect(), owner, 0);
}

BOOL CRuzaInplaceToolTipCtrl::IsBlockText() const {
    return m_bMultiline || m_strText.Find(_T('\n')) >= 0;
}

// Returns the font that was selected before; callers select it back before the DC goes away.
CFont* CRuzaInplaceToolTipCtrl::SelectTextFont(CDC& dc) {
    if (m_hFont != nullptr)
        return dc.SelectObject(CFont::FromHandle(m_hFont));
    return (CFont*)dc.SelectStockObject(DEFAULT_GUI_FONT);
}

CSize CRuzaInplaceToolTipCtrl::MeasureText() {
    CClientDC dc(this);
    CFont* previous = SelectTextFont(dc);
    const int margin = m_nTextMargin;
    CSize size;
    if (IsBlockText()) {
        // DT_CALCRECT draws nothing: it sets the box to the wrapped text's extent, starting from
        // the block width.
        CRect box(0, 0, kBlockWidth, GetGlobalData().textHeight);
        dc.DrawText(m_strText, box, DT_CALCRECT | DT_WORDBREAK);
        size = CSize(box.Width() + 2 * margin, box.Height() + 2 * margin);
    } else {
        size = CSize(dc.GetTextExtent(m_strText).cx + 2 * margin, m_rectItem.Height());
    }
    if (m_bMultiline) {
        TEXTMETRIC metrics = {};
        dc.GetTextMetrics(&metrics);
        // The lines that fit the item narrow the width: an item 48 high with 16-pixel text gives 3
        // lines, so a width of 208 becomes 208 / 3 * 3 / 2 = 103 in whole numbers. The height test
        // guards the division by zero.
        int lines = metrics.tmHeight > 0 ? m_rectItem.Height() / metrics.tmHeight : 1;
        if (lines < 1)
            lines = 1;
        size.cx = size.cx / lines * 3 / 2;
        if (size.cy > m_rectItem.Height() && size.cx < m_rectItem.Width())
            size.cx = m_rectItem.Width();
    }
    dc.SelectObject(previous);
    return size;
}

void CRuzaInplaceToolTipCtrl::ShowAtRect(CRect itemRect, const CString& text) {
    // Hide leaves the stored pair alone, so after it the same item and text do not bring the popup
    // back; Deactivate has to come first.
    if (GetSafeHwnd() == nullptr || (itemRect == m_rectItem && text == m_strText))
        return;
    m_rectItem = itemRect;
    m_strText = text;
    const CSize size = MeasureText();

    CRect rect = itemRect;
    // With a right-to-left owner the item's right edge stays fixed and the popup grows to the
    // left.
    if (m_pOwner != nullptr && (m_pOwner->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        rect.left = rect.right - size.cx;
    else
        rect.right = rect.left + size.cx;
    // A text lower than the item keeps the item's height here, so that the popup covers it.
    if (size.cy >= itemRect.Height())
        rect.bottom = rect.top + size.cy;

    const CRect work = RuzaGetWorkArea(rect.TopLeft());
    FitAxis(rect.left, rect.right, size.cx, work.left, work.right);
    FitAxis(rect.top, rect.bottom, size.cy, work.top, work.bottom);

    SetWindowPos(&wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    ShowWindow(SW_SHOWNOACTIVATE);
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CRuzaInplaceToolTipCtrl::Hide() {
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}

void CRuzaInplaceToolTipCtrl::Deactivate() {
    m_strText.Empty();
    m_rectItem.SetRectEmpty();
    Hide();
}

void CRuzaInplaceToolTipCtrl::OnPaint() {
    CPaintDC dc(this);
    CRuzaToolTipParams params;
    CRuzaVisualManager::GetInstance()->GetToolTipParams(params, (UINT)-1);
    // A colour of -1 counts as not set and falls back to the system's tooltip text colour.
    COLORREF clrBorder = params.m_clrBorder == (COLORREF)-1 ? ::GetSysColor(COLOR_INFOTEXT) : params.m_clrBorder;
    COLORREF clrText = params.m_clrText == (COLORREF)-1 ? ::GetSysColor(COLOR_INFOTEXT) : params.m_clrText;

    CRect client;
    GetClientRect(client);
    if (params.m_clrFill == (COLORREF)-1) {
        CRuzaToolTipCtrl tooltip;
        CRect fill = client;
        // One pixel more on each side puts the outermost ring of the fill outside the client area,
        // where it is clipped; the visible frame comes from Draw3dRect below.
        fill.InflateRect(1, 1);
        CRuzaVisualManager::GetInstance()->OnFillToolTip(&dc, &tooltip, fill, clrText, clrBorder);
    } else if (params.m_clrFillGradient == (COLORREF)-1) {
        CBrush brush(params.m_clrFill);
        dc.FillRect(client, &brush);
    } else {
        CRuzaDrawManager draw(dc);
        draw.FillGradientAngle(client, params.m_clrFillGradient, params.m_clrFill,
                               params.m_nGradientAngle == -1 ? kInplaceGradientAngle : params.m_nGradientAngle);
    }
    dc.Draw3dRect(client, clrBorder, clrBorder);

    CFont* previous = SelectTextFont(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    CRect textRect = client;
    if (IsBlockText()) {
        textRect.DeflateRect(m_nTextMargin, m_nTextMargin);
        if (!m_bMultiline && textRect.Height() < m_rectItem.Height())
            textRect.top += (m_rectItem.Height() - textRect.Height()) / 2;
        dc.DrawText(m_strText, textRect, DT_WORDBREAK | DT_END_ELLIPSIS);
    } else {
        textRect.DeflateRect(m_nTextMargin, 0);
        // DT_NOPREFIX draws ampersands as they are, in line with GetTextExtent in MeasureText,
        // which counts them as characters.
        dc.DrawText(m_strText, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.SelectObject(previous);
}

BOOL CRuzaInplaceToolTipCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSEHWHEEL)
        return CWnd::PreTranslateMessage(pMsg);
    // Clicks and wheel turns hide the popup before the owner sees them; plain movement leaves it
    // up.
    if (pMsg->message != WM_MOUSEMOVE)
        Hide();
    LPARAM lParam = pMsg->lParam;
    // Wheel messages carry screen coordinates and go on as they are; the
    // others are moved from this popup's client area to the owner's.
    if (m_pOwner != nullptr && pMsg->message != WM_MOUSEWHEEL && pMsg->message != WM_MOUSEHWHEEL) {
        // The signed macros keep negative coordinates, which occur left of or above the client
        // area.
        POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(m_pOwner, &point, 1);
        lParam = MAKELPARAM(point.x, point.y);
    }
    if (m_pOwner != nullptr)
        m_pOwner->SendMessage(pMsg->message, pMsg->wParam, lParam);
    // TRUE ends the handling here, so the message is not dispatched to this window as well.
    // OnMouseWheel serves wheel messages that reach the window without passing through this
    // method.
    return TRUE;
}

BOOL CRuzaInplaceToolTipCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr)
        return (BOOL)Default();
    return (BOOL)m_pOwner->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta), MAKELPARAM(pt.x, pt.y));
}

// The mouse passes through to the window under the popup (the owner's
// item), as through any tooltip: a click there is the owner's even when no
// loop hands it on, and never activates the popup.
LRESULT CRuzaInplaceToolTipCtrl::OnNcHitTest(CPoint) { return HTTRANSPARENT; }

LRESULT CRuzaInplaceToolTipCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // Just the handle is kept, so the font must outlive its use here. A redraw does not measure
    // again: the popup keeps its size until ShowAtRect gets a new item or text.
    m_hFont = (HFONT)wParam;
    if (LOWORD(lParam) != 0) {
        InvalidateRect(nullptr, TRUE);
        UpdateWindow();
    }
    return 0;
}

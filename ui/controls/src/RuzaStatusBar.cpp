// The status bar: panes from indicator ids, their layout, the message pane
// as the window text, the indicators through the frame's update handlers,
// the size grip, and painting through the look.
#include "ui/controls/RuzaStatusBar.h"

#include "afx/docview.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaStatusBar, CRuzaControlBar)

BEGIN_MESSAGE_MAP(CRuzaStatusBar, CRuzaControlBar)
    ON_MESSAGE(WM_SETTEXT, &CRuzaStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CRuzaStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CRuzaStatusBar::OnGetTextLength)
    ON_MESSAGE(WM_SETFONT, &CRuzaStatusBar::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CRuzaStatusBar::OnGetFont)
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kStatusBarTextMargin = 3;  // between a pane's border and its text
constexpr int kStatusBarPaneGap = 2;     // between panes
constexpr int kStatusBarPaneEdge = 1;    // a pane's border line
constexpr int kStatusBarTextLead = 1;    // above and below the text
constexpr int kStatusBarBorderTop = 2;   // above the panes

// Panes as the frame's update handlers see them: Enable blanks a pane,
// SetCheck raises it, SetText changes its text.
class CRuzaStatusBarCmdUI : public CCmdUI {
public:
    explicit CRuzaStatusBarCmdUI(CRuzaStatusBar* pBar) : m_pBar(pBar) {}
    void Enable(BOOL bOn) override {
        // Records that a handler has settled the enabled state, as the CCmdUI base class does.
        m_bEnableChanged = TRUE;
        // Only the disabled bit changes; stretch, border and pop-out bits stay as they are.
        // SetPaneStyle ignores an unchanged style, so repeated idle updates cause no repainting.
        const UINT nStyle = m_pBar->GetPaneStyle((int)m_nIndex) & ~(UINT)SBPS_DISABLED;
        m_pBar->SetPaneStyle((int)m_nIndex, bOn ? nStyle : (nStyle | SBPS_DISABLED));
    }
    void SetCheck(int nCheck) override {
        const UINT nStyle = m_pBar->GetPaneStyle((int)m_nIndex) & ~(UINT)SBPS_POPOUT;
        m_pBar->SetPaneStyle((int)m_nIndex, nCheck != 0 ? (nStyle | SBPS_POPOUT) : nStyle);
    }
    void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText((int)m_nIndex, lpszText); }

private:
    CRuzaStatusBar* m_pBar;
};

}  // namespace

CRuzaStatusBar::CRuzaStatusBar() {}
CRuzaStatusBar::~CRuzaStatusBar() = default;

BOOL CRuzaStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The control style of 0 lacks SBARS_SIZEGRIP, so a bar made this way has no size grip.
    // CreateEx has to be called to get one.
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CRuzaStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == NULL) return FALSE;
    // The grip flag and the borders are set before the window exists, so messages sent during
    // creation already find them.
    m_bSizeGrip = (dwCtrlStyle & SBARS_SIZEGRIP) != 0;
    SetBorders(0, kStatusBarBorderTop, 0, 0);
    // The class has no background brush; DoPaint lays down the background itself.
    const CString strClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), NULL, NULL);
    // The alignment bits stay in the bar style (CBRS_BOTTOM by default).
    if ((dwStyle & CBRS_ALIGN_ANY) == 0) dwStyle |= CBRS_BOTTOM;
    if (!CRuzaBaseControlBar::CreateEx(0, strClass, NULL, dwStyle | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd,
                                       nID, 0))
        return FALSE;
    // Outside the docked bars of a frame of the layer; a plain frame lays
    // out only its own bars.
    AddControlBarToFrame(this);
    return TRUE;
}

// The window that the grip resizes. Where there is no frame window above the bar, as in a dialog,
// the direct parent takes its place.
CWnd* CRuzaStatusBar::GripFrame() const {
    CWnd* frame = GetParentFrame();
    return frame != nullptr ? frame : GetParent();
}

// Measures with the same font that DoPaint selects, so a pane made this wide shows its text in
// full. Without a window the result is 0, so indicators set before creation stay at that width
// until OnSetFont or a width setter changes it.
int CRuzaStatusBar::TextWidth(LPCTSTR lpszText) const {
    if (m_hWnd == NULL || lpszText == nullptr) return 0;
    CClientDC dc(const_cast<CRuzaStatusBar*>(this));
    CFont* old = m_hPaneFont != NULL ? dc.SelectObject(CFont::FromHandle(m_hPaneFont))
                                     : const_cast<CRuzaStatusBar*>(this)->SelectDefaultFont(&dc);
    const CSize size = dc.GetTextExtent(lpszText, (int)wcslen(lpszText));
    // The old font goes back before the DC is released, so the pane font is not left selected in
    // it.
    dc.SelectObject(old);
    return size.cx;
}

// Builds the new panes aside and swaps them in at the end, so bad arguments leave the old ones in
// place. A successful swap discards the texts, styles and colours of the former panes. A missing
// string makes the result FALSE, but the panes are still installed, the one concerned with empty
// text.
BOOL CRuzaStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0 || (lpIDArray == nullptr && nIDCount > 0)) return FALSE;
    BOOL bResult = TRUE;
    std::vector<RUZA_STATUSBAR_PANE> panes((size_t)nIDCount);
    for (int i = 0; i < nIDCount; ++i) {
        RUZA_STATUSBAR_PANE& pane = panes[(size_t)i];
        pane.nID = lpIDArray[i];
        // A separator has no string resource to load, so its text starts empty and its measured
        // width stays as constructed.
        if (pane.nID == ID_SEPARATOR) continue;
        if (!pane.strText.LoadString(pane.nID)) {
            pane.strText.Empty();
            bResult = FALSE;  // an indicator without its string
            continue;
        }
        pane.cxText = TextWidth(pane.strText);
    }
    // The message pane takes the room that is left.
    for (RUZA_STATUSBAR_PANE& pane : panes) {
        if (pane.nID == ID_SEPARATOR) {
            pane.dwStyle = SBPS_NOBORDERS | SBPS_STRETCH;
            // Only the first separator stretches. It is also the one CommandToIndex finds, so the
            // pane that takes the spare room is the one holding the window text.
            break;
        }
    }
    m_panes = std::move(panes);
    if (m_hWnd != NULL) Invalidate();
    return bResult;
}

// With duplicate ids the first pane wins. The -1 for an unknown id may be passed straight to the
// pane methods, which check the index before using it.
int CRuzaStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return (int)i;
    return -1;
}

UINT CRuzaStatusBar::GetItemID(int nIndex) const { return IsValidIndex(nIndex) ? m_panes[(size_t)nIndex].nID : 0; }

// The pointer leads into m_panes, so it must not be kept across SetIndicators, which replaces the
// whole vector.
const RUZA_STATUSBAR_PANE* CRuzaStatusBar::GetPane(int nIndex) const {
    return IsValidIndex(nIndex) ? &m_panes[(size_t)nIndex] : nullptr;
}

CRect CRuzaStatusBar::GetSizeGripRect() const {
    if (!m_bSizeGrip || m_hWnd == NULL) return CRect(0, 0, 0, 0);
    CWnd* frame = GripFrame();
    // A maximized or minimized frame cannot be sized from its corner, so there is no grip.
    // PaneRects, DoPaint and OnNcHitTest all take the empty rectangle to mean just that.
    if (frame == nullptr || frame->IsZoomed() || frame->IsIconic()) return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(client);
    const int cx = std::min(::GetSystemMetrics(SM_CXVSCROLL), client.Width());
    return CRect(client.right - cx, client.top, client.right, client.bottom);
}

// Works out the layout afresh on each call and stores nothing, so whatever changes a width or a
// stretch style only has to invalidate the bar. The result has one rectangle for each pane, in the
// same order as m_panes.
std::vector<CRect> CRuzaStatusBar::PaneRects() const {
    CRect inside(0, 0, 0, 0);
    if (m_hWnd != NULL) GetClientRect(&inside);
    CalcInsideRect(inside, TRUE);
    // The grip keeps its corner.
    const CRect grip = GetSizeGripRect();
    // The max keeps the width from going negative when the bar is narrower than the grip.
    if (!grip.IsRectEmpty()) inside.right = std::max(inside.left, grip.left);
    std::vector<int> widths;
    int total = 0;
    for (const RUZA_STATUSBAR_PANE& pane : m_panes) {
        // The stored width covers the text alone; margin and edge add 2 * (3 + 1) = 8 pixels.
        widths.push_back(pane.cxText + 2 * (kStatusBarTextMargin + kStatusBarPaneEdge));
        total += widths.back();
    }
    // Gaps lie only between panes. The empty case is kept out because size() - 1 would wrap around
    // for an unsigned zero.
    if (!m_panes.empty()) total += kStatusBarPaneGap * (int)(m_panes.size() - 1);
    // With 300 pixels inside and text widths of 0, 40 and 30, the panes need 8 + 48 + 38 and two
    // gaps of 2, which is 98. The 202 left over widen the stretching pane to 210. When room is
    // short, extra is 0 and the panes keep their widths, the last ones running past the right
    // edge.
    const int extra = std::max(0, inside.Width() - total);
    for (size_t i = 0; i < m_panes.size() && extra > 0; ++i) {
        if (m_panes[i].dwStyle & SBPS_STRETCH) {
            widths[i] += extra;  // the first stretching pane takes it all
            break;
        }
    }
    std::vector<CRect> rects;
    int x = inside.left;
    for (int w : widths) {
        rects.emplace_back(x, inside.top, x + w, inside.bottom);
        x += w + kStatusBarPaneGap;
    }
    return rects;
}

void CRuzaStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (lpRect == nullptr) return;
    *lpRect = RECT{0, 0, 0, 0};
    if (IsValidIndex(nIndex)) *lpRect = PaneRects()[(size_t)nIndex];
}

void CRuzaStatusBar::InvalidatePane(int nIndex) {
    if (m_hWnd == NULL || !IsValidIndex(nIndex)) return;
    CRect rect;
    // Repainting one rectangle is enough for changes that leave the layout alone; those that move
    // other panes invalidate the whole bar.
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect);
}

CString CRuzaStatusBar::GetPaneText(int nIndex) const {
    return IsValidIndex(nIndex) ? m_panes[(size_t)nIndex].strText : CString();
}

// The pane keeps its width whatever the text, and DoPaint cuts text that is too long with an
// ellipsis. Callers who want the pane to fit have to set the width themselves.
BOOL CRuzaStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    if (!IsValidIndex(nIndex) || lpszNewText == nullptr) return FALSE;
    RUZA_STATUSBAR_PANE& pane = m_panes[(size_t)nIndex];
    // Update handlers tend to set the same text over and over, and this check spares the repaint.
    // It still counts as success.
    if (pane.strText == lpszNewText) return TRUE;
    pane.strText = lpszNewText;
    if (bUpdate) InvalidatePane(nIndex);
    return TRUE;
}

void CRuzaStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    // The outputs are cleared first, so an invalid index gives zeros.
    nID = nStyle = 0;
    cxWidth = 0;
    if (!IsValidIndex(nIndex)) return;
    const RUZA_STATUSBAR_PANE& pane = m_panes[(size_t)nIndex];
    nID = pane.nID;
    nStyle = pane.dwStyle;
    cxWidth = pane.cxText;
}

void CRuzaStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (!IsValidIndex(nIndex)) return;
    RUZA_STATUSBAR_PANE& pane = m_panes[(size_t)nIndex];
    pane.nID = nID;
    pane.dwStyle = nStyle;
    // A negative width is stored as 0. The value is the text width, so 50 makes a pane 58 pixels
    // wide on screen.
    pane.cxText = std::max(0, cxWidth);
    if (m_hWnd != NULL) Invalidate();
}

UINT CRuzaStatusBar::GetPaneStyle(int nIndex) const {
    return IsValidIndex(nIndex) ? m_panes[(size_t)nIndex].dwStyle : 0;
}

void CRuzaStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (!IsValidIndex(nIndex) || m_panes[(size_t)nIndex].dwStyle == nStyle) return;
    // The exclusive or leaves only the bits that differ, so this is true when stretching is
    // switched either on or off.
    const BOOL stretchChanged = ((m_panes[(size_t)nIndex].dwStyle ^ nStyle) & SBPS_STRETCH) != 0;
    m_panes[(size_t)nIndex].dwStyle = nStyle;
    if (stretchChanged) {
        if (m_hWnd != NULL) Invalidate();  // every pane moves
        return;
    }
    InvalidatePane(nIndex);
}

int CRuzaStatusBar::GetPaneWidth(int nIndex) const { return IsValidIndex(nIndex) ? m_panes[(size_t)nIndex].cxText : 0; }

void CRuzaStatusBar::SetPaneWidth(int nIndex, int cx) {
    if (!IsValidIndex(nIndex)) return;
    // Holds until the next WM_SETFONT, when OnSetFont measures every pane but the separators
    // again.
    m_panes[(size_t)nIndex].cxText = std::max(0, cx);
    if (m_hWnd != NULL) Invalidate();
}

void CRuzaStatusBar::SetPaneTextColor(int nIndex, COLORREF clrText, BOOL bUpdate) {
    if (!IsValidIndex(nIndex)) return;
    m_panes[(size_t)nIndex].clrText = clrText;
    if (bUpdate) InvalidatePane(nIndex);
}

COLORREF CRuzaStatusBar::GetPaneTextColor(int nIndex) const {
    // For an invalid index the answer is -1, which is not an RGB colour.
    return IsValidIndex(nIndex) ? m_panes[(size_t)nIndex].clrText : (COLORREF)-1;
}

// The height follows from the pane font alone, so the frame has to lay out its bars again before a
// new font changes it. Without a window the font height counts as 0.
CSize CRuzaStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    TEXTMETRIC tm{};
    if (m_hWnd != NULL) {
        CClientDC dc(this);
        CFont* old = m_hPaneFont != NULL ? dc.SelectObject(CFont::FromHandle(m_hPaneFont)) : SelectDefaultFont(&dc);
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
    }
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);  // negative: what the borders take
    // CalcInsideRect shrinks an empty rectangle, so its height comes out negative and subtracting
    // it adds the borders. With a font 16 high and borders taking 2, the bar is 16 + 4 + 2 = 22
    // pixels high.
    const int cy = tm.tmHeight + 2 * (kStatusBarPaneEdge + kStatusBarTextLead) - inside.Height();
    CRect window(0, 0, 0, 0);
    if (m_hWnd != NULL) GetWindowRect(window);
    return CSize(bStretch ? 32767 : window.Width(), cy);
}

void CRuzaStatusBar::DoPaint(CDC* pDC) {
    CRuzaControlBar::DoPaint(pDC);  // the look's bar background
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // Puts back the font, background mode and text colour changed below when the function returns.
    CRuzaDCStateScope scope(pDC);
    if (m_hPaneFont != NULL)
        pDC->SelectObject(CFont::FromHandle(m_hPaneFont));
    else
        SelectDefaultFont(pDC);
    pDC->SetBkMode(TRANSPARENT);
    const std::vector<CRect> rects = PaneRects();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const RUZA_STATUSBAR_PANE& pane = m_panes[i];
        // A copy, because the border needs the full rectangle and the text a smaller one.
        CRect rect = rects[i];
        // Comes before the disabled check, so a disabled pane still shows its border and only its
        // text is left out.
        look->OnDrawStatusBarPaneBorder(pDC, this, rect, pane.nID, pane.dwStyle);
        if (pane.dwStyle & SBPS_DISABLED) continue;  // a disabled pane shows nothing
        pDC->SetTextColor(look->GetStatusBarPaneTextColor(this, &pane));
        // Takes 4 pixels off each side, the same 8 that PaneRects added, so text of the stored
        // width fits exactly. Top and bottom lose only the edge line.
        rect.DeflateRect(kStatusBarPaneEdge + kStatusBarTextMargin, kStatusBarPaneEdge);
        pDC->DrawText(pane.strText, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    const CRect grip = GetSizeGripRect();
    if (!grip.IsRectEmpty()) look->OnDrawStatusBarSizeBox(pDC, this, grip);
}

void CRuzaStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    CRuzaStatusBarCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_panes.size();
    // The size is tested again on each round because a handler may call SetIndicators and leave
    // fewer panes than there were at the start.
    for (UINT i = 0; i < state.m_nIndexMax && i < m_panes.size(); ++i) {
        state.m_nIndex = i;
        state.m_nID = m_panes[i].nID;
        // Panes without a handler keep their state.
        state.DoUpdate(pTarget, FALSE);
    }
}

// The window text is the message pane's.
LRESULT CRuzaStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    const int nIndex = CommandToIndex(ID_SEPARATOR);
    // A null pointer clears the text. On a bar without a separator pane the index is -1 and the
    // result is FALSE.
    return SetPaneText(nIndex, lParam != 0 ? (LPCTSTR)lParam : _T("")) ? TRUE : FALSE;
}

LRESULT CRuzaStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    LPTSTR lpszBuf = (LPTSTR)lParam;
    const int nMax = (int)wParam;
    // The size in wParam counts the terminating zero, so at least one character of room is needed.
    if (lpszBuf == nullptr || nMax <= 0) return 0;
    const CString text = GetPaneText(CommandToIndex(ID_SEPARATOR));
    // For a text of 10 characters and a buffer of 6, this copies 5, adds the zero and returns 5.
    const int n = std::min(text.GetLength(), nMax - 1);
    wmemcpy(lpszBuf, (LPCTSTR)text, (size_t)n);
    lpszBuf[n] = 0;
    return n;
}

LRESULT CRuzaStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    // Leaves out the terminating zero, so a caller needs a buffer one character longer to get the
    // whole text from OnGetText.
    return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength();
}

LRESULT CRuzaStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // Stored before the loop because TextWidth measures with it. The bar keeps only the handle, so
    // the font has to outlive its use here. NULL goes back to the default font.
    m_hPaneFont = (HFONT)wParam;
    // The indicators are as wide as their text in the new font.
    for (RUZA_STATUSBAR_PANE& pane : m_panes)
        if (pane.nID != ID_SEPARATOR) pane.cxText = TextWidth(pane.strText);
    // The low word of lParam is the sender's wish for an immediate redraw.
    if (LOWORD(lParam) != 0) Invalidate();
    return 0;
}

// NULL means that the bar uses its default font.
LRESULT CRuzaStatusBar::OnGetFont(WPARAM, LPARAM) { return (LRESULT)m_hPaneFont; }

LRESULT CRuzaStatusBar::OnNcHitTest(CPoint point) {
    CRect grip = GetSizeGripRect();
    // The hit test point comes in screen coordinates, the grip in client coordinates. An empty
    // grip stays empty after the conversion and contains no point, so the base class answers.
    ClientToScreen(grip);
    if (grip.PtInRect(point)) return HTBOTTOMRIGHT;
    return CRuzaControlBar::OnNcHitTest(point);
}

BOOL CRuzaStatusBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The code is the one OnNcHitTest returned for the grip. Returning TRUE stops further handling
    // from setting another cursor.
    if (nHitTest == HTBOTTOMRIGHT) {
        ::SetCursor(::LoadCursor(NULL, IDC_SIZENWSE));
        return TRUE;
    }
    return CRuzaControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CRuzaStatusBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    // The press is posted to the frame as if its own corner had been hit, with the point still in
    // screen coordinates as that message expects. Posting lets this handler return before the
    // frame starts its sizing loop.
    if (nHitTest == HTBOTTOMRIGHT) {
        // The frame's own sizing from its corner.
        if (CWnd* frame = GripFrame()) frame->PostMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(point.x, point.y));
        return;
    }
    CRuzaControlBar::OnNcLButtonDown(nHitTest, point);
}

void CRuzaStatusBar::OnSize(UINT nType, int cx, int cy) {
    CRuzaControlBar::OnSize(nType, cx, cy);
    // The stretching pane and the grip follow the width.
    Invalidate();
}

// The extended area

BOOL CRuzaStatusBar::GetExtendedArea(CRect& rect) const {
    rect.SetRectEmpty();
    if (m_cxExtendedArea <= 0 || GetSafeHwnd() == NULL) {
        return FALSE;
    }
    CRect client;
    GetClientRect(client);
    rect = client;
    // In a client area 200 wide, a width of 50 gives a left edge of 150. A width of 300 is cut off
    // at the client's left edge and covers the whole bar.
    rect.left = std::max<int>(client.left, client.right - m_cxExtendedArea);
    return !rect.IsRectEmpty();
}

void CRuzaStatusBar::SetExtendedAreaWidth(int cx) {
    // A negative width becomes 0, which switches the area off, since GetExtendedArea then returns
    // FALSE.
    m_cxExtendedArea = std::max(0, cx);
    if (GetSafeHwnd() != NULL) {
        Invalidate();
    }
}

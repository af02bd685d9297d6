// The status bar: panes, their layout and painting, the message pane as the
// window text, and the update of the indicators.
#include "afx/statusbar.h"

#include <algorithm>

// Keeps a row of panes, each with an ID, a style, a text and a text width, and draws them as a
// status bar. Pane rectangles are not stored: PaneRects works them out from the widths and the
// client area whenever painting or a partial repaint needs them. Changes to text or style
// invalidate just the pane concerned, while new indicators or pane info repaint the bar. The first
// ID_SEPARATOR pane doubles as the window text. SetIndicators comes first, since the calls that
// take an index have nothing to act on before it.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
    ON_MESSAGE(WM_SETFONT, &CStatusBar::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CStatusBar::OnGetFont)
END_MESSAGE_MAP()

namespace {

constexpr int kTextMargin = 3;  // between a pane's border and its text
constexpr int kPaneGap = 2;     // between panes
constexpr int kPaneEdge = 1;    // a pane's border line
constexpr int kTextLead = 1;    // above and below the text

// Panes as the frame's update handlers see them: Enable blanks a pane,
// SetCheck raises it, SetText changes its text.
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CStatusBar* pBar) : m_pBar(pBar) {}
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        // The style is read, one bit changed and the rest written back, so Enable and SetCheck
        // don't undo each other. SetPaneStyle ignores an unchanged style, so repeated updates
        // cause no repaint.
        UINT nStyle = m_pBar->GetPaneStyle((int)m_nIndex) & ~(UINT)SBPS_DISABLED;
        m_pBar->SetPaneStyle((int)m_nIndex, bOn ? nStyle : (nStyle | SBPS_DISABLED));
    }
    void SetCheck(int nCheck) override {
        UINT nStyle = m_pBar->GetPaneStyle((int)m_nIndex) & ~(UINT)SBPS_POPOUT;
        m_pBar->SetPaneStyle((int)m_nIndex, nCheck != 0 ? (nStyle | SBPS_POPOUT) : nStyle);
    }
    void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText((int)m_nIndex, lpszText); }

private:
    CStatusBar* m_pBar;
};

}  // namespace

CStatusBar::CStatusBar() { m_cyTopBorder = 2; }
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

// The unnamed style argument is ignored, so this creates the same bar as Create.
BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, dwStyle, nID);
}

int CStatusBar::TextWidth(LPCTSTR lpszText) const {
    // With no window yet, GetDC(nullptr) gives the screen's DC, so indicators can be measured
    // before the bar is created.
    HDC hdc = ::GetDC(m_hWnd);
    if (hdc == nullptr) return 0;
    // The same fallback font is used in CalcFixedLayout and DoPaint; the three must agree, or the
    // text won't fit the measured panes.
    HGDIOBJ old = ::SelectObject(hdc, m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(hdc, lpszText, (int)wcslen(lpszText), &size);
    ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    return size.cx;
}

// Builds the new panes aside and swaps them in at the end. Bad arguments leave the old panes
// alone, but a string that fails to load doesn't: the new panes are installed, that one without
// text, and the result is FALSE.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0 || (lpIDArray == nullptr && nIDCount > 0)) return FALSE;
    BOOL bResult = TRUE;
    std::vector<Pane> panes((size_t)nIDCount);
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = panes[(size_t)i];
        pane.nID = lpIDArray[i];
        if (pane.nID == ID_SEPARATOR) continue;
        if (!pane.strText.LoadString(pane.nID)) {
            pane.strText.Empty();
            bResult = FALSE;  // an indicator without its string
            continue;
        }
        pane.cxText = TextWidth(pane.strText);
    }
    // The message pane takes the room that is left.
    if (!panes.empty() && panes[0].nID == ID_SEPARATOR) panes[0].nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
    m_panes = std::move(panes);
    // The count has to follow the vector whenever the panes are replaced.
    m_nCount = (int)m_panes.size();
    if (m_hWnd != nullptr) Invalidate();
    return bResult;
}

// Returns the first match, so with several separators the leftmost one is the message pane; -1
// means none was found.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return (int)i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const { return IsValidIndex(nIndex) ? m_panes[(size_t)nIndex].nID : 0; }

// Lays the panes out from left to right. For an inside width of 300 and text widths 0, 40 and 30,
// the panes take 8, 48 and 38, with two gaps 98 in all; a stretching first pane gets the other 202
// and becomes 210 wide.
std::vector<CRect> CStatusBar::PaneRects() const {
    CRect inside(0, 0, 0, 0);
    if (m_hWnd != nullptr) GetClientRect(&inside);
    CalcInsideRect(inside, TRUE);
    std::vector<int> widths;
    int total = 0;
    for (const Pane& pane : m_panes) {
        widths.push_back(pane.cxText + 2 * (kTextMargin + kPaneEdge));
        total += widths.back();
    }
    if (!m_panes.empty()) total += kPaneGap * (int)(m_panes.size() - 1);
    // When the panes need more than there is, nothing stretches or shrinks, and the last ones run
    // past the right edge.
    int extra = std::max(0, inside.Width() - total);
    for (size_t i = 0; i < m_panes.size() && extra > 0; ++i) {
        if (m_panes[i].nStyle & SBPS_STRETCH) {
            widths[i] += extra;  // the first stretching pane takes it all
            break;
        }
    }
    std::vector<CRect> rects;
    int x = inside.left;
    for (int w : widths) {
        rects.emplace_back(x, inside.top, x + w, inside.bottom);
        x += w + kPaneGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (lpRect == nullptr) return;
    *lpRect = RECT{0, 0, 0, 0};
    // The whole row is computed for one pane, because its left edge depends on the widths before
    // it and on which pane stretches.
    if (IsValidIndex(nIndex)) *lpRect = PaneRects()[(size_t)nIndex];
}

CString CStatusBar::GetPaneText(int nIndex) const {
    return IsValidIndex(nIndex) ? m_panes[(size_t)nIndex].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    if (!IsValidIndex(nIndex) || lpszNewText == nullptr) return FALSE;
    Pane& pane = m_panes[(size_t)nIndex];
    // Equal text counts as success without a repaint, which avoids flicker when update handlers
    // set the same text again and again.
    if (pane.strText == lpszNewText) return TRUE;
    // The pane keeps its width; text that is too long for it is cut with an ellipsis when painted.
    pane.strText = lpszNewText;
    if (bUpdate && m_hWnd != nullptr) {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect);
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    // The outputs are cleared first, so a bad index yields zeros and not the caller's old values.
    nID = nStyle = 0;
    cxWidth = 0;
    if (!IsValidIndex(nIndex)) return;
    const Pane& pane = m_panes[(size_t)nIndex];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (!IsValidIndex(nIndex)) return;
    Pane& pane = m_panes[(size_t)nIndex];
    pane.nID = nID;
    pane.nStyle = nStyle;
    // The width is that of the text alone; PaneRects adds margins and borders. A negative width
    // becomes 0.
    pane.cxText = std::max(0, cxWidth);
    // A new width can shift the other panes, so the whole bar is repainted.
    if (m_hWnd != nullptr) Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const { return IsValidIndex(nIndex) ? m_panes[(size_t)nIndex].nStyle : 0; }

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (!IsValidIndex(nIndex) || m_panes[(size_t)nIndex].nStyle == nStyle) return;
    m_panes[(size_t)nIndex].nStyle = nStyle;
    if (m_hWnd != nullptr) {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect);
    }
}

// Takes the width from the base class and replaces the height with one that fits a line of the
// current font.
CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    TEXTMETRICW tm{};
    HDC hdc = ::GetDC(m_hWnd);
    if (hdc != nullptr) {
        HGDIOBJ old = ::SelectObject(hdc, m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextMetricsW(hdc, &tm);
        ::SelectObject(hdc, old);
        ::ReleaseDC(m_hWnd, hdc);
    }
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);  // negative: what the edges and borders take
    // Subtracting the negative height adds the borders: a font height of 16 gives 16 + 2 * (1 + 1)
    // = 20, and an inside height of -4 makes it 24.
    size.cy = tm.tmHeight + 2 * (kPaneEdge + kTextLead) - inside.Height();
    return size;
}

void CStatusBar::DoPaint(CDC* pDC) {
    CControlBar::DoPaint(pDC);
    // The font, background mode and colour are put back at the end, since the DC belongs to the
    // caller.
    HGDIOBJ oldFont = pDC->SelectObject(m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColor = pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    std::vector<CRect> rects = PaneRects();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        CRect rect = rects[i];
        if (!(pane.nStyle & SBPS_NOBORDERS)) {
            // Sunken, or raised for a checked pane.
            if (pane.nStyle & SBPS_POPOUT) pDC->Draw3dRect(&rect, clrHighlight, clrShadow);
            else pDC->Draw3dRect(&rect, clrShadow, clrHighlight);
        }
        if (pane.nStyle & SBPS_DISABLED) continue;  // a disabled pane shows nothing
        // Takes off 1 + 3 on each side, the same amount PaneRects added, so text of the measured
        // width just fits.
        rect.DeflateRect(kPaneEdge + kTextMargin, kPaneEdge);
        // DT_NOPREFIX draws an ampersand as it is and doesn't underline the next letter.
        pDC->DrawText(pane.strText, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    CStatusCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_panes.size();
    // The size is checked again on each pass because a handler may replace the panes with fewer
    // while the loop runs.
    for (UINT i = 0; i < state.m_nIndexMax && i < m_panes.size(); ++i) {
        // The index must be set before DoUpdate, as Enable, SetCheck and SetText use it to find
        // their pane.
        state.m_nIndex = i;
        state.m_nID = m_panes[i].nID;
        // Panes without a handler keep their state.
        state.DoUpdate(pTarget, FALSE);
    }
}

// The window text is the message pane's.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    int nIndex = CommandToIndex(ID_SEPARATOR);
    // A null text clears the pane. Without a separator pane the index is -1 and the message
    // answers FALSE.
    return SetPaneText(nIndex, lParam != 0 ? (LPCTSTR)lParam : _T("")) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    LPTSTR lpszBuf = (LPTSTR)lParam;
    int nMax = (int)wParam;
    if (lpszBuf == nullptr || nMax <= 0) return 0;
    CString text = GetPaneText(CommandToIndex(ID_SEPARATOR));
    // The buffer size includes the terminator: a size of 5 takes four characters of "Ready" and
    // returns 4.
    int n = std::min(text.GetLength(), nMax - 1);
    wmemcpy(lpszBuf, (LPCTSTR)text, (size_t)n);
    lpszBuf[n] = 0;
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) { return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength(); }

LRESULT CStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // The font has to be stored before the loop, because TextWidth measures with m_hFont. The
    // handle itself is kept, so the font must live as long as the bar uses it. Widths given
    // through SetPaneInfo are replaced by measured ones, except for separators.
    m_hFont = (HFONT)wParam;
    // The indicators are as wide as their text in the new font.
    for (Pane& pane : m_panes)
        if (pane.nID != ID_SEPARATOR) pane.cxText = TextWidth(pane.strText);
    if (LOWORD(lParam) != 0) Invalidate();
    return 0;
}

// Null means that no font was set and the default GUI font is in use.
LRESULT CStatusBar::OnGetFont(WPARAM, LPARAM) { return (LRESULT)m_hFont; }

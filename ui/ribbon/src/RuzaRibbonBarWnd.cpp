// The ribbon bar's window: creation, its own layout (application button,
// quick access toolbar, tabs, tab-row elements, context captions, the
// active category), painting through the visual manager, mouse routing,
// the auto-repeat timer and the minimized category's popup.
#include "ui/ribbon/RuzaRibbonBar.h"

#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/RuzaRibbonToolTips.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <climits>

// Keeps one set of rectangles that layout fills and painting and hit testing read, an empty
// rectangle meaning "not shown". Changes mark the layout as pending; RecalcLayout then measures
// the heights and tabs and places the parts in a fixed order, since later parts take the room
// earlier ones leave. Mouse messages go through HitTest to the elements, with m_pHighlighted and
// m_pPressed as plain pointers to the ones in play. Element handlers may destroy the bar or its
// elements, so calls into them are followed by a window guard check and, where elements may be
// gone, by ForgetLostElements. SetActiveCategory switches the panels, or opens them as a popup
// while the bar is minimized.
const UINT RUZA_POSTRECALCLAYOUT = ::RegisterWindowMessage(_T("RUZA_POSTRECALCLAYOUT"));
// RegisterWindowMessage gives the same number for the same text throughout a session, but the
// number is known only at run time. These ids therefore cannot be case labels, and the message map
// takes them through ON_REGISTERED_MESSAGE.
const UINT RUZA_ON_CHANGE_RIBBON_CATEGORY = ::RegisterWindowMessage(_T("RUZA_ON_CHANGE_RIBBON_CATEGORY"));
const UINT RUZA_ON_RIBBON_CUSTOMIZE = ::RegisterWindowMessage(_T("RUZA_ON_RIBBON_CUSTOMIZE"));
const UINT RUZA_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU =
    ::RegisterWindowMessage(_T("RUZA_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU"));
const UINT RUZA_ON_BEFORE_RIBBON_BACKSTAGE_VIEW = ::RegisterWindowMessage(_T("RUZA_ON_BEFORE_RIBBON_BACKSTAGE_VIEW"));

namespace {

// Our layout values (the bar's own layout is ours to choose).
constexpr int kRibbonBarTabMargin = 12;     // text to tab edge, untruncated
// Also the side margin of the scenic application button's image, so a change here widens that
// button as well as the narrowest tabs.
constexpr int kRibbonBarTabMinMargin = 4;   // text to tab edge, truncated
constexpr int kRibbonBarTabRowPadding = 8;  // text height to tab row height
constexpr int kRibbonBarElementGap = 2;
// A context caption draws its name 2 pixels in from either side.
constexpr int kContextCaptionTextInset = 4;

// The fallback of OnGetFont: the address of the shared global font, which callers may select but
// must not delete.
CFont* RibbonBarRegularFont() { return &GetGlobalData().fontRegular; }

}  // namespace

// The tooltip entry covers ids 0 to 0xFFFF because the id in a tooltip notification is that of the
// tool, not of the bar. It is the EX form, so a FALSE from the handler lets MFC go on looking for
// another handler.
BEGIN_MESSAGE_MAP(CRuzaRibbonBar, CRuzaControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaRibbonBar::OnMouseLeave)
    ON_WM_CANCELMODE()
    ON_WM_CONTEXTMENU()
    ON_WM_TIMER()
    ON_REGISTERED_MESSAGE(RUZA_POSTRECALCLAYOUT, &CRuzaRibbonBar::OnPostRecalcLayout)
    ON_MESSAGE(WM_DWMCOMPOSITIONCHANGED, &CRuzaRibbonBar::OnDWMCompositionChanged)
    ON_MESSAGE(WM_SETFONT, &CRuzaRibbonBar::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CRuzaRibbonBar::OnGetFont)
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(WM_SYSKEYDOWN, &CRuzaRibbonBar::OnSysKeyDownRaw)
    ON_WM_KILLFOCUS()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaRibbonBar::OnNeedToolTipText)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaRibbonBar::OnUpdateToolTips)
END_MESSAGE_MAP()

BOOL CRuzaRibbonBar::Create(CWnd* parent, DWORD style, UINT id) {
    if (parent == NULL) return FALSE;
    // Neither floating nor docking: the bar stays along the frame's top.
    return CRuzaControlBar::Create(NULL, style, CRect(0, 0, 0, 0), parent, id, 0);

}

// Enters the bar in one of two places of the frame's implementation, the status bar's or the
// ribbon's; OnDestroy clears the same place. Under a parent that is neither of the two frame
// classes FrameImpl returns NULL and the bar runs without being registered.
int CRuzaRibbonBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaControlBar::OnCreate(lpcs) == -1) return -1;
    SetBarAlignment(CBRS_ALIGN_TOP);
    // Nothing has been measured yet. The first RecalcLayout, from a size message or from OnPaint,
    // clears the flag.
    m_bRecalcPending = TRUE;
    CRuzaRibbonToolTips::Create(m_pToolTip, this);
    // The frame's implementation drives its ribbon bar (size check, keys).
    // A ribbon status bar is the frame's status bar, not its ribbon.
    CRuzaFrameImpl* impl = FrameImpl();
    if (impl != NULL && IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar))) {
        impl->SetRibbonStatusBar(this);
    } else if (impl != NULL) {
        impl->m_pRibbonBar = this;
        // A frame already too small hides the bar from the start.
        CRect client;
        GetParent()->GetClientRect(client);
        CheckFrameSize(client.Width(), client.Height());
    }
    return 0;
}

// Looks at the direct parent alone, so a bar placed inside some other window gets NULL even when a
// ribbon frame lies further up. Callers must test the result.
CRuzaFrameImpl* CRuzaRibbonBar::FrameImpl() const {
    CWnd* parent = GetParent();
    if (auto* frame = DYNAMIC_DOWNCAST(CRuzaFrameWnd, parent)) return &frame->Impl();
    if (auto* frame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, parent)) return &frame->Impl();
    return NULL;
}

// Takes down what depends on the window handle (timers, key tips, popups, the tooltip) and clears
// the element pointers before the base class handles the message. FrameImpl needs the parent too,
// so the frame is told here, while GetParent still works.
void CRuzaRibbonBar::OnDestroy() {
    if (m_bAutoRepeatTimer) KillTimer(kAutoRepeatTimer);
    m_bAutoRepeatTimer = FALSE;
    // Killed without a check: KillTimer merely returns FALSE when no such timer is running.
    KillTimer(kKeyTipTimer);
    RemoveAllKeyTips();
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) m_arCategories[i]->GetTab().ClosePopupMenu();
    m_pHighlighted = m_pPressed = NULL;
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    m_pToolTipElement = NULL;
    if (CRuzaFrameImpl* impl = FrameImpl(); impl != NULL) {
        // Cleared only if it still names this bar; another bar that has taken the place since
        // keeps it.
        if (impl->m_pRibbonBar == this) impl->m_pRibbonBar = NULL;
        if (impl->GetRibbonStatusBar() == this) impl->SetRibbonStatusBar(NULL);
    }
    CRuzaControlBar::OnDestroy();
}

void CRuzaRibbonBar::OnSize(UINT type, int cx, int cy) {
    CRuzaControlBar::OnSize(type, cx, cy);
    RecalcLayout();
    CRuzaRibbonToolTips::UpdateToolRect(m_pToolTip, this);
}

// ---------------------------------------------------------------- tooltips

LRESULT CRuzaRibbonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken before the message is dispatched, so that the relay after a move can tell whether the
    // same window is still alive.
    const HWND self = GetSafeHwnd();
    const BOOL mouse = CRuzaRibbonToolTips::IsClientMouseMessage(message);
    const BOOL move = message == WM_MOUSEMOVE || message == WM_MOUSELEAVE;
    auto relay = [&]() {
        if (m_pToolTip == NULL || !CRuzaWindowGuard::HasLiveWindow(this, self)) return;
        CRuzaBaseRibbonElement* element = NULL;
        // WM_MOUSELEAVE carries no position in lParam, so no hit test is made for it and the
        // element stays NULL, as it does with tooltips switched off.
        if (message != WM_MOUSELEAVE && m_bShowToolTips)
            element = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), TRUE, FALSE);
        CRuzaRibbonToolTips::OnMouseMessage(m_pToolTip, this, message, wParam, lParam, element, m_pToolTipElement);
    };
    // A press ends the tip before it acts (it may open a menu); a move is
    // told once the bar has followed it.
    if (mouse && !move) relay();
    const LRESULT result = CRuzaControlBar::WindowProc(message, wParam, lParam);
    if (move) relay();
    return result;
}

// A FALSE from BeginNeedText means the request is not the bar's, and routing goes on. Otherwise
// the request counts as handled even without an element: with tips switched off or a popup open,
// FillText is given NULL.
BOOL CRuzaRibbonBar::OnNeedToolTipText(UINT, NMHDR* header, LRESULT* result) {
    CPoint cursor;
    if (!CRuzaRibbonToolTips::BeginNeedText(m_pToolTip, header, result, this, cursor)) return FALSE;
    CRuzaBaseRibbonElement* element = NULL;
    if (m_bShowToolTips && GetDroppedDown() == NULL) element = HitTest(cursor, TRUE, FALSE);
    CRuzaRibbonToolTips::FillText(m_pToolTip, header, this, element, CPoint(-1, -1));
    return TRUE;
}

LRESULT CRuzaRibbonBar::OnUpdateToolTips(WPARAM types, LPARAM) {
    CRuzaRibbonToolTips::OnUpdateToolTips(types, m_pToolTip, this, m_pToolTipElement);
    return 0;
}

// A zero wParam goes back to the global regular font. The low word of lParam is the sender's
// redraw flag: when set, the bar lays out at once, otherwise the layout waits for the next paint.
LRESULT CRuzaRibbonBar::OnSetFont(WPARAM wParam, LPARAM lParam) {
    m_pFont = wParam != 0 ? CFont::FromHandle((HFONT)wParam) : NULL;
    SetRecalcPending(LOWORD(lParam) != 0);
    return 0;
}

// Layout and painting get their font by sending WM_GETFONT to the bar itself, so the choice made
// here decides the text height, the tab widths and the row heights.
LRESULT CRuzaRibbonBar::OnGetFont(WPARAM, LPARAM) {
    CFont* font = m_pFont != NULL ? m_pFont : RibbonBarRegularFont();
    return (LRESULT)font->GetSafeHandle();
}

// Before the window exists only the flag is kept. Asked for during a layout, RecalcLayout returns
// at once and the flag stays set, so OnPaint serves the request later.
void CRuzaRibbonBar::SetRecalcPending(BOOL now) {
    m_bRecalcPending = TRUE;
    if (GetSafeHwnd() == NULL) return;
    if (now)
        RecalcLayout();
    else
        Invalidate();
}

// The frame's top, down to the bottom of the caption the bar draws, is
// extended into glass while the bar's caption lies on it; the frame gets
// its whole client area back when it no longer does. Where the frame cannot
// be extended the caption is painted.
void CRuzaRibbonBar::UpdateGlass() {
    // Needs the caption height from MeasureHeights and the m_bIsOnGlass that RecalcLayout has just
    // worked out. It may turn m_bIsOnGlass off again, so painting must read the flag after this
    // call.
    CWnd* frame = GetParent();
    if (frame == NULL || frame->GetSafeHwnd() == NULL) {
        m_bIsOnGlass = FALSE;
        return;
    }
    int height = 0;
    if (m_bIsOnGlass && m_nCaptionHeight > 0) {
        CRect bar;
        GetWindowRect(bar);
        frame->ScreenToClient(bar);
        // The glass is measured from the top of the frame's client area: a bar 3 pixels down with
        // a caption of 30 needs 33. A bar that starts above the client area counts as starting at
        // 0.
        height = std::max<int>(0, bar.top) + m_nCaptionHeight;
    }
    // The height last applied is remembered, so a layout that leaves it alone makes no DWM call
    // and does not disturb the frame.
    if (height == m_nGlassHeight) return;
    // The members are left, right, top and bottom, so the height goes third. With four zeros the
    // same call takes the extension back.
    MARGINS margins = {0, 0, height, 0};
    if (height > 0) {
        if (!GetGlobalData().DwmExtendFrameIntoClientArea(frame->GetSafeHwnd(), &margins)) {
            m_bIsOnGlass = FALSE;
            height = 0;
        }
    } else {
        // Fails once composition is off: the glass went with it.
        GetGlobalData().DwmExtendFrameIntoClientArea(frame->GetSafeHwnd(), &margins);
    }
    // Compared before the stored height is overwritten. Going from 30 to 33 pixels is no change in
    // this sense; going from 0 to 30 or back is.
    const BOOL glassChanged = (height > 0) != (m_nGlassHeight > 0);
    m_nGlassHeight = height;
    // The frame's caption goes to the glass or comes back: its non-client
    // area is measured again.
    if (glassChanged) {
        frame->SetWindowPos(NULL, 0, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

// Composition turned on or off: the caption goes onto the glass or back to
// the painted one.
LRESULT CRuzaRibbonBar::OnDWMCompositionChanged(WPARAM, LPARAM) {
    // Going off ended the glass; coming on again extends the frame anew.
    m_nGlassHeight = 0;
    // With the stored height at 0, UpdateGlass sees a difference whenever glass is wanted and
    // calls DWM again, even for the height it had before.
    RecalcLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
}

// The frame goes first because its layout decides the bar's size; the bar then places its parts
// inside that size.
LRESULT CRuzaRibbonBar::OnPostRecalcLayout(WPARAM, LPARAM) {
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    RecalcLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
    return 0;
}

// ---------------------------------------------------------------- sizes

void CRuzaRibbonBar::MeasureHeights(CDC* pDC) {
    // Expects the bar's font to be selected in pDC already. Text 16 pixels high gives a tab row of
    // 16 + 8 = 24, plus whatever the look adds.
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    const int textHeight = tm.tmHeight;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    m_nTabsHeight = textHeight + kRibbonBarTabRowPadding + look->GetRibbonTabsExtraHeight();
    // With text of 16 and a system caption of 23 this gives max(23, 24) = 24. A height of 0 stands
    // for "the bar draws no caption", and the layout code tests for exactly that.
    m_nCaptionHeight = m_bReplaceFrameCaption ? std::max<int>(::GetSystemMetrics(SM_CYCAPTION), textHeight + 8) : 0;
    // The tallest category sets the height for the whole bar, hidden ones included, so the bar
    // keeps its height when the user changes tabs.
    int categoryHeight = 0;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        categoryHeight = std::max(categoryHeight, m_arCategories[i]->GetMaxHeight(pDC));
    m_nCategoryHeight = categoryHeight;
}

// Works out only the height; the width of 32767 asks the frame for as much of the row as there is.
// A bar hidden because the frame is too small asks for no height at all.
CSize CRuzaRibbonBar::CalcFixedLayout(BOOL, BOOL) {
    // The frame lays itself out: the bar lays out again before its next
    // paint (its toolbar or elements may have changed meanwhile).
    if (GetSafeHwnd() != NULL && !m_bInLayout) SetRecalcPending(FALSE);
    if ((m_dwHideFlags & kHideTooSmall) != 0) return CSize(32767, 0);
    // Measured again here because the frame may ask before the pending layout has run. Without a
    // window the heights of the last measurement are used.
    if (GetSafeHwnd() != NULL) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(CFont::FromHandle((HFONT)SendMessage(WM_GETFONT)));
        MeasureHeights(&dc);
        dc.SelectObject(old);
    }
    // The backstage view takes the panels' place: the bar keeps its caption
    // and tab row.
    int height = m_nCaptionHeight + m_nTabsHeight;
    // With a caption of 24, a tab row of 24 and categories of 90 the bar is 138 high, and 48 when
    // minimized or behind the backstage view.
    if ((m_dwHideFlags & kHideMinimized) == 0 && !m_bBackstageViewActive) height += m_nCategoryHeight;
    // The round button may hang below the tab row: at its default size of 24 + 24 + 6 = 54 it
    // makes the minimized bar of 48 pixels 54 high. The scenic button lies inside the tab row and
    // adds nothing.
    if (m_pMainButton != NULL && !IsScenicLook()) height = std::max<int>(height, MainButtonSize().cy);
    return CSize(32767, height);
}

// ---------------------------------------------------------------- layout

BOOL CRuzaRibbonBar::IsCategoryShown(const CRuzaRibbonCategory* category) const {
    // MeasureTabs, TabsFullWidth and LayoutTabs all ask this one question. If they disagreed, room
    // would be counted for tabs that are not placed, or tabs would be placed at widths that were
    // not measured.
    return category != NULL && category->IsVisible() && !m_CustomizationData.IsCategoryHidden(category);
}

// Places everything in one pass. m_bInLayout refuses a nested call, which the messages sent from
// here can cause: the frame change in UpdateGlass, for one, may resize the bar and bring OnSize
// back.
void CRuzaRibbonBar::RecalcLayout() {
    if (GetSafeHwnd() == NULL || m_bInLayout) return;
    m_bInLayout = TRUE;
    // Cleared before the work and not after it, so a request made while the layout runs stays set
    // for the next paint.
    m_bRecalcPending = FALSE;
    // The caption the bar draws lies on the glass while the desktop composes
    // the frame and the look uses that.
    m_bIsOnGlass = m_bReplaceFrameCaption && GetGlobalData().DwmIsCompositionEnabled() &&
                   CRuzaVisualManager::GetInstance()->IsDwmCompositionEnabled();
    CClientDC dc(this);
    CFont* old = dc.SelectObject(CFont::FromHandle((HFONT)SendMessage(WM_GETFONT)));
    MeasureHeights(&dc);
    UpdateGlass();
    // Read after UpdateGlass, since the frame change made there can alter the bar's size.
    CRect client;
    GetClientRect(client);

    // Used when there is no room at all. Hit testing, painting and RedrawElement pass over empty
    // rectangles, so this alone takes the parts out of use; a part left out here would go on
    // answering the mouse at its old place.
    auto emptyAll = [&]() {
        m_rectCaption.SetRectEmpty();
        m_rectTabs.SetRectEmpty();
        if (m_pMainButton != NULL) m_pMainButton->SetRect(CRect(0, 0, 0, 0));
        m_QAToolbar.SetRect(CRect(0, 0, 0, 0));
        for (CRuzaRibbonCaptionButton& button : m_FrameButtons) button.SetRect(CRect(0, 0, 0, 0));
        m_TabElements.SetRect(CRect(0, 0, 0, 0));
        for (int i = 0; i < m_TabElements.GetCount(); ++i) m_TabElements.GetButton(i)->SetRect(CRect(0, 0, 0, 0));
        for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) m_arCategories[i]->GetTab().SetRect(CRect(0, 0, 0, 0));
        for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i) m_arContextCaptions[i]->SetRect(CRect(0, 0, 0, 0));
    };
    if ((m_dwHideFlags & kHideTooSmall) != 0 || client.Width() <= 0) {
        emptyAll();
    } else {
        // The order matters. The tab widths come first because the toolbar is cut to leave room
        // for them. LayoutCaptionAndButton then fixes where the tab row starts, the tab-row
        // elements take its right end, the tabs share what is left between, and the context
        // captions are spanned over the tabs as placed.
        MeasureTabs(&dc);
        LayoutCaptionAndButton(&dc, client.Width());
        const int right = LayoutTabElements(&dc, client.right);
        int left = m_rectTabs.left;
        LayoutTabs(left, right);
        LayoutContextCaptions(&dc);
    }
    // The categories: the active one below the tabs; the rest have no
    // place, nor has any while the backstage view is open. A minimized bar
    // lays the active one out to hide its panels.
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CRuzaRibbonCategory* category = m_arCategories[i];
        if (category != m_pActiveCategory || m_bNoActiveCategory || m_bBackstageViewActive ||
            (m_dwHideFlags & kHideTooSmall) != 0 || client.Width() <= 0) {
            category->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        const int top = m_rectTabs.bottom;
        // The rectangle has the full category height even when the bar is minimized, so it may
        // then reach below the bar's own window.
        category->SetRect(CRect(0, top, client.Width(), top + m_nCategoryHeight));
        category->RecalcLayout(&dc);
    }
    dc.SelectObject(old);
    m_bInLayout = FALSE;
    // The skipped OnPaint has already validated its area, so Windows would not ask for it again;
    // the whole bar is invalidated instead.
    if (m_bPaintSkipped) {
        m_bPaintSkipped = FALSE;
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
    }
}

// As asked, or a square over the caption and the tab row as they are now
// (not kept: a caption taken over later, or another font, resizes it).
CSize CRuzaRibbonBar::MainButtonSize() const {
    // Both sides must be positive for the asked size to count. A size with only one side set falls
    // back to the square as well.
    if (m_sizeMainButton.cx > 0 && m_sizeMainButton.cy > 0) return m_sizeMainButton;
    const int side = m_nCaptionHeight + m_nTabsHeight + 6;
    return CSize(side, side);
}

// Buttons without a place are passed over because the left edge of their empty rectangle is 0,
// which would win the minimum and leave the title no room. With none placed the result is the
// caption's right edge.
int CRuzaRibbonBar::FrameButtonsLeft() const {
    int left = m_rectCaption.right;
    for (const CRuzaRibbonCaptionButton& button : m_FrameButtons)
        if (!button.GetLayoutRect().IsRectEmpty()) left = std::min<int>(left, button.GetLayoutRect().left);
    return left;
}

// Returns the left edge of the leftmost button placed, or the full width if there is none. The
// application button must have its rectangle already, because its right edge is the limit here.
int CRuzaRibbonBar::LayoutFrameCaptionButtons(int width) {
    for (CRuzaRibbonCaptionButton& button : m_FrameButtons) button.SetRect(CRect(0, 0, 0, 0));
    CWnd* frame = GetParent();
    if (m_nCaptionHeight <= 0 || frame == NULL || frame->GetSafeHwnd() == NULL) return width;
    const DWORD style = (DWORD)frame->GetStyle();
    if ((style & WS_SYSMENU) == 0) return width;
    CSize size = CRuzaVisualManager::GetInstance()->GetNcCaptionButtonSize(FALSE);
    // A look without a size of its own gives an empty one, and the system's caption button metrics
    // are used.
    if (size.cx <= 0 || size.cy <= 0) {
        NONCLIENTMETRICS metrics{};
        metrics.cbSize = sizeof(metrics);
        ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        size = CSize(metrics.iCaptionWidth, metrics.iCaptionHeight);
    }
    // Leaves at least 2 pixels of the caption free: in a caption of 24 a button of 30 is cut to 22
    // and starts at (24 - 22) / 2 = 1.
    size.cy = std::min<int>(size.cy, m_nCaptionHeight - 2);
    const int top = std::max(0, (m_nCaptionHeight - size.cy) / 2);
    // Chosen anew in each layout from the frame's present state, so the middle button either
    // restores or maximizes.
    m_FrameButtons[1].SetID(frame->IsZoomed() ? SC_RESTORE : SC_MAXIMIZE);
    const BOOL shown[] = {(style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0, TRUE};
    // Right to left: close, maximize or restore, minimize; a button that
    // would reach the application button is left out.
    int right = width;
    const int least = m_pMainButton != NULL ? m_pMainButton->GetLayoutRect().right : 0;
    for (int i = 2; i >= 0; --i) {
        // With a width of 300, buttons of 30 and the application button ending at 230, close takes
        // 270 to 300 and maximize 240 to 270. Minimize would start at 210 and is left out.
        if (!shown[i] || right - size.cx < least) continue;
        m_FrameButtons[i].SetRect(CRect(right - size.cx, top, right, top + size.cy));
        right -= size.cx;
    }
    return right;
}

void CRuzaRibbonBar::LayoutCaptionAndButton(CDC* pDC, int width) {
    m_rectCaption = m_nCaptionHeight > 0 ? CRect(0, 0, width, m_nCaptionHeight) : CRect(0, 0, 0, 0);
    // Without a caption of its own the bar has a height of 0 here, and the tab row starts at the
    // very top.
    const int tabsTop = m_nCaptionHeight;
    m_rectTabs.SetRect(0, tabsTop, width, tabsTop + m_nTabsHeight);
    const BOOL scenic = IsScenicLook();
    int left = 0;
    if (m_pMainButton != NULL) {
        CSize size = MainButtonSize();
        m_pMainButton->OnCalcTextSize(pDC);
        if (scenic) {
            // A flat button in the tab row, as wide as its image or text.
            const CSize image = m_pMainButton->GetImageSize(0);
            // With an image 32 wide and a tab row of 24 the width is max(32 + 8, 48) = 48, so the
            // button is never narrower than two row heights.
            size = CSize(std::max<int>(image.cx + 2 * kRibbonBarTabMinMargin, 2 * m_nTabsHeight), m_nTabsHeight);
            m_pMainButton->SetRect(CRect(0, tabsTop, size.cx, tabsTop + size.cy));
            m_sizeMainButtonShown = CSize(0, 0);
        } else {
            m_sizeMainButtonShown = size;
            m_pMainButton->SetRect(CRect(0, 0, size.cx, size.cy));
        }
        // From here on, left is where the tab row has free room. It stays 0 when there is no
        // application button.
        left = m_pMainButton->GetLayoutRect().right + kRibbonBarElementGap;
    }
    const int captionRight = LayoutFrameCaptionButtons(width);
    // Emptied first, so a toolbar that has lost its last command does not keep the place it had.
    m_QAToolbar.SetRect(CRect(0, 0, 0, 0));
    m_QAToolbar.SetParentRibbonBar(this);
    m_TabElements.SetParentRibbonBar(this);
    if (m_QAToolbar.GetCount() > 0) {
        CSize size = m_QAToolbar.GetRegularSize(pDC);
        size.cx += 2;  // the toolbar places its commands 2 pixels in
        if (m_nCaptionHeight > 0) {
            // In the caption beside the application button; the scenic
            // button sits in the tab row, and the caption's left square is
            // the frame's system-menu area.
            const int qatLeft = scenic ? m_nCaptionHeight + kRibbonBarElementGap : left;
            const int top = std::max(0, (m_nCaptionHeight - size.cy) / 2);
            m_QAToolbar.SetRect(CRect(qatLeft, top, qatLeft + size.cx, top + size.cy));
        } else {
            const int top = tabsTop + std::max(0, (m_nTabsHeight - size.cy) / 2);
            m_QAToolbar.SetRect(CRect(left, top, left + size.cx, top + size.cy));
        }
        // In the tab row the toolbar gives way to the tabs at their full
        // widths, down to its customize button alone.
        CRuzaBaseRibbonElement* customize = m_QAToolbar.GetButton(m_QAToolbar.GetCount() - 1);
        int limit = m_nCaptionHeight > 0 ? captionRight - kRibbonBarElementGap : width;
        if (m_nCaptionHeight <= 0) {
            const int least = left + (customize != NULL ? customize->GetSize(pDC).cx + 2 : 0);
            // Say the row is 400 wide, left is 56 and the customize button 14, so least is 72.
            // Tabs of 300 leave 400 - 300 - 4 = 96 for the toolbar; tabs of 380 would leave 16,
            // and least wins with 72.
            limit = std::min(width, std::max(least, width - TabsFullWidth() - 2 * kRibbonBarElementGap));
        }
        if (m_QAToolbar.GetLayoutRect().right > limit) {
            // Cut at the limit: the commands that do not fit go to the
            // customize button's popup; no room for that button hides it.
            CRect cut = m_QAToolbar.GetLayoutRect();
            cut.right = limit;
            m_QAToolbar.SetRect(cut);
            // Checked on the rectangle after the cut: once the customize button no longer fits,
            // the commands moved to its popup could not be reached, so the toolbar goes
            // altogether.
            if (customize == NULL || m_QAToolbar.GetLayoutRect().Width() < customize->GetSize(pDC).cx + 2)
                m_QAToolbar.SetRect(CRect(0, 0, 0, 0));
        }
        // Called on the final rectangle, after the cut, because the toolbar arranges its commands
        // within it. Only a toolbar in the tab row pushes the tabs to the right; one in the
        // caption leaves them where they are.
        m_QAToolbar.OnAfterChangeRect(pDC);
        if (m_nCaptionHeight <= 0 && !m_QAToolbar.GetLayoutRect().IsRectEmpty())
            left = m_QAToolbar.GetLayoutRect().right + 2 * kRibbonBarElementGap;
    }
    // Kept within the bar, so a wide application button in a narrow frame cannot turn the tab
    // row's rectangle inside out.
    m_rectTabs.left = std::min(left, width);
}

// Packs the elements from the last to the first against the right end and returns the right limit
// for the tabs. With no elements that limit is the right end itself.
int CRuzaRibbonBar::LayoutTabElements(CDC* pDC, int right) {
    m_TabElements.SetRect(CRect(0, 0, 0, 0));
    if (m_TabElements.GetCount() == 0) return right;
    int x = right - kRibbonBarElementGap;
    const int top = m_rectTabs.top;
    for (int i = m_TabElements.GetCount() - 1; i >= 0; --i) {
        CRuzaBaseRibbonElement* element = m_TabElements.GetButton(i);
        element->SetInitialMode(TRUE);
        const CSize size = element->GetSize(pDC);
        const int y = top + std::max(0, (m_nTabsHeight - size.cy) / 2);
        // The loop goes on after an element that does not fit, so a narrower one before it may
        // still be shown. With x at 80 and the row starting at 56, an element of 30 is left out
        // and the next one of 20 takes 60 to 80.
        if (x - size.cx < m_rectTabs.left) {
            // No room: the element is not shown.
            element->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        element->SetRect(CRect(x - size.cx, y, x, y + size.cy));
        element->OnAfterChangeRect(pDC);
        x -= size.cx;
    }
    // Must cover the elements placed above, because HitTest looks into this rectangle before it
    // asks any of them.
    m_TabElements.SetRect(CRect(x, top, right - kRibbonBarElementGap, top + m_nTabsHeight));
    return x - kRibbonBarElementGap;
}

// The bar's font must be selected in pDC. DT_CALCRECT measures without drawing, so a name 50
// pixels wide gives 50 + 2 * 12 = 74.
int CRuzaRibbonBar::TabFullWidth(CDC* pDC, const CRuzaRibbonCategory* category) const {
    CRect text(0, 0, 0, 0);
    pDC->DrawText(category->GetDisplayName(TRUE), text, DT_CALCRECT | DT_SINGLELINE);
    return text.Width() + 2 * kRibbonBarTabMargin;
}

void CRuzaRibbonBar::MeasureTabs(CDC* pDC) {
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CRuzaRibbonCategory* category = m_arCategories[i];
        if (!IsCategoryShown(category)) continue;
        const int full = TabFullWidth(pDC, category);
        // The minimum never exceeds the full width, which LayoutTabs relies on when it shares out
        // the difference. With a tab row of 24 the minimum is 32: a tab of 74 may shrink to 32,
        // while one of 28 stays at 28.
        category->GetTab().SetLayoutWidths(full, std::min<int>(full, 2 * kRibbonBarTabMinMargin + m_nTabsHeight));
    }
}

// Adds up the widths stored by MeasureTabs, so it holds only after that has run in the same
// layout.
int CRuzaRibbonBar::TabsFullWidth() const {
    int sum = 0;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (IsCategoryShown(m_arCategories[i])) sum += m_arCategories[i]->GetTab().GetFullWidth();
    return sum;
}

// Places the shown tabs side by side at their full widths when these fit. Otherwise each tab gets
// its minimum and a share of the spare room in proportion to what it would lose.
void CRuzaRibbonBar::LayoutTabs(int left, int right) {
    m_nTabTruncateRatio = 0;
    CArray<CRuzaRibbonCategory*, CRuzaRibbonCategory*> shown;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CRuzaRibbonCategory* category = m_arCategories[i];
        category->GetTab().SetTruncated(FALSE);
        if (IsCategoryShown(category)) {
            shown.Add(category);  // at the widths MeasureTabs gave it
        } else {
            category->GetTab().SetRect(CRect(0, 0, 0, 0));
        }
    }
    const int available = std::max(0, right - left);
    int sumFull = 0;
    int sumMin = 0;
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        sumFull += shown[i]->GetTab().GetFullWidth();
        sumMin += shown[i]->GetTab().GetMinWidth();
    }
    if (sumFull > available && sumFull > 0) {
        // The share of the full widths lost, in percent: the looks draw
        // separators between truncated tabs by it.
        m_nTabTruncateRatio = std::min(100, (int)((sumFull - available) * 100LL / sumFull));
        // The division rounds down: 1 pixel missing out of 400 gives 0 percent. It is raised to 1
        // so that any value above 0 tells the looks that tabs are truncated.
        if (m_nTabTruncateRatio == 0) m_nTabTruncateRatio = 1;
    }
    int x = left;
    // Zero or negative when even the minimum widths do not fit. The tabs then stay at their
    // minimum, and those that run past the right end get no place.
    const int spare = available - sumMin;
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        CRuzaRibbonTab& tab = shown[i]->GetTab();
        int width = tab.GetFullWidth();
        if (sumFull > available) {
            // Two tabs of 200 with minimums of 32 in a room of 300: spare is 300 - 64 = 236, and
            // each gets 32 + 168 * 236 / 336 = 150. The shares are rounded down, so together they
            // never exceed the room.
            width = tab.GetMinWidth();
            if (spare > 0 && sumFull > sumMin)
                width += (int)((long long)(tab.GetFullWidth() - tab.GetMinWidth()) * spare / (sumFull - sumMin));
            tab.SetTruncated(width < tab.GetFullWidth());
        }
        // A tab without a place does not move x, so a narrower one after it may still fit in.
        if (x + width > right || width <= 0) {
            tab.SetRect(CRect(0, 0, 0, 0));  // no room left in the row
            continue;
        }
        tab.SetRect(CRect(x, m_rectTabs.top, x + width, m_rectTabs.bottom));
        x += width;
    }
}

// Runs after LayoutTabs, as it spans each caption over the tabs in their final places. A context
// whose tabs are hidden or found no room gets an empty caption.
void CRuzaRibbonBar::LayoutContextCaptions(CDC* pDC) {
    for (INT_PTR c = 0; c < m_arContextCaptions.GetSize(); ++c) {
        CRuzaBaseRibbonElement* caption = m_arContextCaptions[c];
        CRect span(0, 0, 0, 0);
        for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
            const CRuzaRibbonCategory* category = m_arCategories[i];
            if (category->GetContextID() != caption->GetID() || category->GetTab().GetLayoutRect().IsRectEmpty()) continue;
            // UnionRect ignores an empty rectangle, so the first tab sets the span by itself. Tabs
            // at 100 to 180 and 180 to 250 give 100 to 250; a foreign tab lying between two of
            // them would be covered as well.
            span.UnionRect(span, category->GetTab().GetLayoutRect());
        }
        // Above its tabs, in the caption when the ribbon draws it, clear of
        // the frame's buttons.
        span.right = std::min<int>(span.right, FrameButtonsLeft() - kRibbonBarElementGap);
        // Where no more than dots of its name would show (a narrow frame),
        // the caption is left out, as the title is.
        const CString name = caption->GetText();
        // The least width shows the first three letters and the dots. A caption without a name
        // needs none and is dropped only when its span is empty or the bar has no caption.
        const int least = name.IsEmpty() ? 0 : pDC->GetTextExtent(name.Left(3) + L"...").cx + kContextCaptionTextInset;
        if (span.IsRectEmpty() || m_nCaptionHeight <= 0 || span.Width() < least)
            caption->SetRect(CRect(0, 0, 0, 0));
        else
            caption->SetRect(CRect(span.left, 0, span.right, m_nCaptionHeight));
    }
}

// The order decides where parts overlap: the application button comes first because it can cover
// both the caption and the tab row. Mouse moves, presses and releases leave checkActiveCategory
// off, since they pass the point to the category themselves.
CRuzaBaseRibbonElement* CRuzaRibbonBar::HitTest(CPoint point, BOOL checkActiveCategory, BOOL checkPanelCaption) {
    if (m_pMainButton != NULL && m_pMainButton->GetLayoutRect().PtInRect(point)) return m_pMainButton;
    for (CRuzaRibbonCaptionButton& button : m_FrameButtons)
        if (button.GetLayoutRect().PtInRect(point)) return &button;
    if (m_QAToolbar.GetLayoutRect().PtInRect(point)) {
        CRuzaBaseRibbonElement* hit = m_QAToolbar.HitTest(point);
        // The toolbar can return itself for a point between its commands. That is no hit on an
        // element, and the search goes on.
        if (hit != NULL && hit != &m_QAToolbar) return hit;
    }
    if (m_TabElements.GetLayoutRect().PtInRect(point)) {
        CRuzaBaseRibbonElement* hit = m_TabElements.HitTest(point);
        if (hit != NULL && hit != &m_TabElements) return hit;
    }
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i]->GetTab().GetLayoutRect().PtInRect(point)) return &m_arCategories[i]->GetTab();
    if (checkActiveCategory && m_pActiveCategory != NULL && (m_dwHideFlags & (kHideMinimized | kHideTooSmall)) == 0)
        return m_pActiveCategory->HitTest(point, checkPanelCaption);
    return NULL;
}

// Asks the parts in turn and returns the first focused element, with the active category last.
// NULL means that the focus is on none of them.
CRuzaBaseRibbonElement* CRuzaRibbonBar::GetFocused() const {
    if (m_pMainButton != NULL && m_pMainButton->IsFocused()) return m_pMainButton;
    CRuzaRibbonQuickAccessToolbar& qat = const_cast<CRuzaRibbonQuickAccessToolbar&>(m_QAToolbar);
    if (CRuzaBaseRibbonElement* focused = qat.GetFocused()) return focused;
    if (CRuzaBaseRibbonElement* focused = const_cast<CTabRow&>(m_TabElements).GetFocused())
        return focused;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i]->GetTab().IsFocused()) return &m_arCategories[i]->GetTab();
    return m_pActiveCategory != NULL ? m_pActiveCategory->GetFocused() : NULL;
}

// Every element the bar holds (compared, never followed).
void CRuzaRibbonBar::CollectHeldElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& all) const {
    // ForgetLostElements takes an element missing from this list for destroyed and drops its
    // highlight and press. A new kind of element held by the bar has to be added here too.
    all.RemoveAll();
    if (m_pMainButton != NULL) all.Add(m_pMainButton);
    for (const CRuzaRibbonCaptionButton& button : m_FrameButtons)
        all.Add(const_cast<CRuzaRibbonCaptionButton*>(&button));
    const_cast<CRuzaRibbonQuickAccessToolbar&>(m_QAToolbar).GetElements(all);
    const_cast<CTabRow&>(m_TabElements).GetElements(all);
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i) all.Add(m_arContextCaptions[i]);
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CRuzaRibbonCategory* category = m_arCategories[i];
        all.Add(&category->GetTab());
        all.Add(&category->GetScrollButton(TRUE));
        all.Add(&category->GetScrollButton(FALSE));
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            all.Add(&category->GetPanel(p)->GetDefaultButton());
            all.Add(&category->GetPanel(p)->GetLaunchButton());
        }
        // Gathered in an array of its own and then appended; passing the collected list itself
        // would lose what is in it so far.
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> elements;
        category->GetElements(elements);  // empties its array first
        all.Append(elements);
    }
}

// Only compares addresses, so it may be asked about an element that has been deleted meanwhile. It
// builds the whole list on each call, except for NULL and the application button.
BOOL CRuzaRibbonBar::HoldsElement(const CRuzaBaseRibbonElement* element) const {
    if (element == NULL) return FALSE;
    if (element == m_pMainButton) return TRUE;
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> all;
    CollectHeldElements(all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        if (all[i] == element) return TRUE;
    return FALSE;
}

// The bar's own pointers are compared with the argument and not followed. A forgotten press takes
// the auto-repeat timer with it, since that timer acts on m_pPressed.
void CRuzaRibbonBar::ForgetElement(const CRuzaBaseRibbonElement* element) {
    if (element == NULL) return;
    if (m_pHighlighted == element) m_pHighlighted = NULL;
    if (m_pPressed == element) {
        m_pPressed = NULL;
        if (m_bAutoRepeatTimer && GetSafeHwnd() != NULL) KillTimer(kAutoRepeatTimer);
        m_bAutoRepeatTimer = FALSE;
    }
    ForgetKeyTipsOf(element);
}

// To be called after an element's handler has run and before m_pHighlighted or m_pPressed is used
// again: a command may have rebuilt the categories.
void CRuzaRibbonBar::ForgetLostElements() {
    if (m_pHighlighted != NULL && !HoldsElement(m_pHighlighted)) ForgetElement(m_pHighlighted);
    if (m_pPressed != NULL && !HoldsElement(m_pPressed)) ForgetElement(m_pPressed);
    ForgetLostKeyTips();
}

// ---------------------------------------------------------------- painting

BOOL CRuzaRibbonBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CRuzaRibbonBar::OnPaint() {
    // Pending layouts run before painting, never inside it (the category
    // layout redraws at once).
    if (m_bRecalcPending && !m_bInLayout) RecalcLayout();
    CPaintDC paint(this);
    // The CPaintDC above is made even when nothing can be drawn, because only it validates the
    // area; without it Windows would keep sending WM_PAINT.
    if (m_bInLayout) {
        m_bPaintSkipped = TRUE;  // painted again once the layout is done
        return;
    }
    // Only the part to paint is buffered (a focus change repaints one tab).
    CRect update(paint.m_ps.rcPaint);
    if (update.IsRectEmpty()) return;
    CRuzaMemDC memory(paint, update);
    CDC* pDC = &memory.GetDC();
    CFont* old = pDC->SelectObject(CFont::FromHandle((HFONT)SendMessage(WM_GETFONT)));
    pDC->SetBkMode(TRANSPARENT);  // texts over the look's backs
    DrawBar(pDC);
    pDC->SelectObject(old);
}

// Takes captions at 300 to 450 and a free span of 100 to 500: 50 pixels remain after them and 198
// before. A title of 40 goes after them, one of 120 before them, and one too long for either side
// gets the wider one.
CRect CRuzaRibbonBar::TitleBesideContextCaptions(const CRect& free, int titleWidth) const {
    int captionsLeft = INT_MAX, captionsRight = INT_MIN;
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i) {
        const CRect rect = m_arContextCaptions[i]->GetLayoutRect();
        if (rect.IsRectEmpty()) continue;
        captionsLeft = std::min<int>(captionsLeft, rect.left);
        captionsRight = std::max<int>(captionsRight, rect.right);
    }
    // No caption was placed, so both limits still have their starting values and the title may use
    // the whole span.
    if (captionsLeft > captionsRight) return free;
    CRect after = free, before = free;
    after.left = std::max<int>(free.left, captionsRight);
    before.right = std::min<int>(free.right, captionsLeft - kRibbonBarElementGap);
    return after.Width() >= titleWidth || after.Width() >= before.Width() ? after : before;
}

// Draws from back to front: the look's background, the caption, the active category, tabs and
// context captions, then the elements on top. The font selected by OnPaint must still be selected
// on return, so the change made for the title is undone at once.
void CRuzaRibbonBar::DrawBar(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    // Only what reaches the part being painted is drawn (a focus change
    // repaints one element).
    CRect area;
    // If the clip box cannot be had or is empty, the whole bar counts as the area and nothing is
    // skipped.
    if (pDC->GetClipBox(area) == ERROR || area.IsRectEmpty()) area = client;
    auto reaches = [&area](const CRect& rect) { return !rect.IsRectEmpty() && CRect().IntersectRect(rect, area); };
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    pDC->FillRect(client, &GetGlobalData().brushBarFace);
    // Black is glass: the caption shows what lies beneath the frame.
    if (m_bIsOnGlass && m_nGlassHeight > 0) pDC->FillSolidRect(m_rectCaption, RGB(0, 0, 0));
    look->OnDrawRibbonBarBackground(pDC, this, client);
    if ((m_dwHideFlags & kHideTooSmall) != 0) return;
    if (reaches(m_rectCaption)) {
        CRect text = m_rectCaption;
        if (m_pMainButton != NULL) text.left = std::max<int>(text.left, m_pMainButton->GetLayoutRect().right);
        if (!m_QAToolbar.GetLayoutRect().IsRectEmpty())
            text.left = std::max<int>(text.left, m_QAToolbar.GetLayoutRect().right);
        // The title stays clear of the frame's buttons and of the context
        // captions: after them where it fits, else where there is more room
        // for it, before them; where no more than dots would show, none is
        // drawn.
        text.right = std::min<int>(text.right, FrameButtonsLeft() - kRibbonBarElementGap);
        CString title;
        if (CWnd* frame = GetParent()) frame->GetWindowText(title);
        // The title is measured in the look's caption font, not in the bar's, or its width would
        // not match what is drawn.
        CFont* old = pDC->SelectObject(look->GetNcCaptionTextFont());
        const int width = title.IsEmpty() ? 0 : pDC->GetTextExtent(title).cx;
        // Room for a few letters of it besides the dots.
        const int least = title.IsEmpty() ? 0 : pDC->GetTextExtent(title.Left(3) + L"...").cx;
        pDC->SelectObject(old);
        text = TitleBesideContextCaptions(text, width);
        // Only the text's rectangle is emptied. OnDrawRibbonCaption is still called, because the
        // caption's background is needed with or without a title.
        if (!text.IsRectEmpty() && text.Width() < least) text.right = text.left;
        look->OnDrawRibbonCaption(pDC, this, m_rectCaption, text);
    }
    if (m_pActiveCategory != NULL && !m_bNoActiveCategory && (m_dwHideFlags & kHideMinimized) == 0 &&
        reaches(m_pActiveCategory->GetRect()))
        m_pActiveCategory->OnDraw(pDC);
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (reaches(m_arCategories[i]->GetTab().GetLayoutRect())) m_arCategories[i]->GetTab().OnDraw(pDC);
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i)
        if (reaches(m_arContextCaptions[i]->GetLayoutRect())) m_arContextCaptions[i]->OnDraw(pDC);
    for (int i = 0; i < m_TabElements.GetCount(); ++i)
        if (reaches(m_TabElements.GetButton(i)->GetLayoutRect())) m_TabElements.GetButton(i)->OnDraw(pDC);
    {
        // The caption's toolbar and the frame's buttons lie on the glass:
        // their signs keep their ink.
        const CRuzaDrawOnGlass glass(m_bIsOnGlass && m_nGlassHeight > 0);
        if (reaches(m_QAToolbar.GetLayoutRect())) m_QAToolbar.OnDraw(pDC);
        for (CRuzaRibbonCaptionButton& button : m_FrameButtons)
            if (reaches(button.GetLayoutRect())) button.OnDraw(pDC);
    }
    // Drawn last because it can reach over the caption and the tab row, matching its first place
    // in HitTest. It also lies outside the glass block, so that drawing mode does not apply to it.
    if (m_pMainButton != NULL && reaches(m_pMainButton->GetLayoutRect())) m_pMainButton->OnDraw(pDC);
}

// Marks the area for painting but does not paint; that happens with the next WM_PAINT or
// UpdateWindow. Changes of the pressed state pass an inflate of 1 to take in a pixel around the
// element, changes of the highlight pass 0.
void CRuzaRibbonBar::RedrawElement(const CRuzaBaseRibbonElement* element, int inflate) {
    if (element == NULL || GetSafeHwnd() == NULL || element->GetLayoutRect().IsRectEmpty()) return;
    CRect rect = element->GetLayoutRect();
    rect.InflateRect(inflate, inflate);
    RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_ERASE);
}

// ---------------------------------------------------------------- mouse

BOOL CRuzaRibbonBar::IsInSysMenuArea(CPoint point) const {
    if ((m_dwHideFlags & kHideTooSmall) == 0 && !IsScenicLook()) return FALSE;
    if (m_bBackstageViewActive && CRuzaVisualManager::GetInstance()->IsRibbonMainButtonExtendedInCaption())
        return FALSE;
    CRect area = m_rectCaption;
    if (area.IsRectEmpty()) return FALSE;
    // A square at the caption's left end: 0 to 24 in a caption of 24. With the toolbar placed in
    // the caption at 26 the area is widened to end at 25.
    area.right = area.left + area.Height();
    if (m_bReplaceFrameCaption && m_bQuickAccessToolbarOnTop && !m_QAToolbar.GetLayoutRect().IsRectEmpty())
        area.right = m_QAToolbar.GetLayoutRect().left - 1;
    return area.PtInRect(point);
}

// Handles a press in a fixed order: keyboard focus and an open popup go first, then come the
// system menu area, the bar's own elements, the caption as a handle for the frame, and last the
// active category. The guard is asked after calls that may destroy the bar; nothing of it may be
// touched once it says no.
void CRuzaRibbonBar::OnLButtonDown(UINT flags, CPoint point) {
    CRuzaWindowGuard guard(this);
    CRuzaControlBar::OnLButtonDown(flags, point);
    if (!guard.IsAlive()) return;
    DeactivateKeyboardFocus(TRUE);
    if (CRuzaBaseRibbonElement* dropped = GetDroppedDown()) dropped->ClosePopupMenu();
    if (!guard.IsAlive()) return;
    if (IsInSysMenuArea(point)) {
        CPoint at(m_rectCaption.left, m_rectCaption.bottom);
        ClientToScreen(&at);
        ShowSysMenu(at);
        return;
    }
    // Brings the highlight to the pressed point first, in case no mouse move came before the
    // press.
    OnMouseMove(flags, point);
    if (!guard.IsAlive()) return;
    CRuzaBaseRibbonElement* element = HitTest(point, FALSE, FALSE);
    if (element != NULL) {
        const UINT id = element->GetID();
        (void)id;
        element->OnLButtonDown(point);
        if (!guard.IsAlive()) return;
        ForgetLostElements();
        // The element's own handler may have removed it, for instance by running a command that
        // rebuilds the ribbon. Its state is set only if the bar still holds it.
        if (!HoldsElement(element)) return;
        element->SetState(CRuzaBaseRibbonElement::StatePressed, TRUE);
        RedrawElement(element, 1);
        UpdateWindow();
        m_pPressed = element;
    } else {
        CRect caption = m_rectCaption;
        CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
        // With such a look the area that moves the frame is twice as high: a caption of 24 is
        // taken as 48.
        if (look->IsRibbonMainButtonExtended() ||
            (m_bBackstageViewActive && look->IsRibbonMainButtonExtendedInCaption()))
            caption.bottom += m_nCaptionHeight;
        if (caption.PtInRect(point)) {
            if (CRuzaPopupMenu* popup = CRuzaPopupMenu::GetActiveMenu()) {
                if (popup->GetSafeHwnd() != NULL) popup->SendMessage(WM_CLOSE);
                if (!guard.IsAlive()) return;
            }
            if (m_rectNonDrag.PtInRect(point)) return;
            // The frame moves by its ribbon caption.
            CPoint screen = point;
            ClientToScreen(&screen);
            // The frame treats this as a press on its own caption, which needs screen coordinates.
            // The call may not return until the move has ended, so no press is recorded here.
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
            return;
        }
        if (m_pActiveCategory != NULL && (m_dwHideFlags & (kHideMinimized | kHideTooSmall)) == 0) {
            CRuzaBaseRibbonElement* pressed = m_pActiveCategory->OnLButtonDown(point);
            if (!guard.IsAlive()) return;
            ForgetLostElements();
            // The category returns the element it pressed, which may be gone by now; it is kept
            // only after the check.
            m_pPressed = HoldsElement(pressed) ? pressed : NULL;
        }
    }
    if (m_pPressed != NULL) {
        int delay = 100;
        // The element can put its own interval into delay; 100 milliseconds apply if it leaves the
        // value alone.
        if (m_pPressed->IsAutoRepeatMode(delay)) {
            m_nAutoRepeatDelay = delay;
            SetTimer(kAutoRepeatTimer, delay, NULL);
            m_bAutoRepeatTimer = TRUE;
        }
    }
}

// Ends the press wherever the button is released. The element under the mouse and the active
// category get the event first, and then the pressed element loses its state even if the mouse has
// left it.
void CRuzaRibbonBar::OnLButtonUp(UINT flags, CPoint point) {
    CRuzaWindowGuard guard(this);
    CRuzaControlBar::OnLButtonUp(flags, point);
    if (!guard.IsAlive()) return;
    if (m_bAutoRepeatTimer) {
        KillTimer(kAutoRepeatTimer);
        m_bAutoRepeatTimer = FALSE;
    }
    CRuzaBaseRibbonElement* element = HitTest(point, FALSE, FALSE);
    if (element != NULL) {
        element->OnLButtonUp(point);
        if (!guard.IsAlive()) return;
        ForgetLostElements();
        if (HoldsElement(element)) {
            element->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
            RedrawElement(element, 1);
        }
    }
    // The element's handler may have removed the active category, so it is looked up among the
    // bar's categories before it is used.
    if (m_pActiveCategory != NULL && HoldsActiveCategory()) {
        m_pActiveCategory->OnLButtonUp(point);
        if (!guard.IsAlive()) return;
        ForgetLostElements();
    }
    if (m_pPressed != NULL) {
        CRuzaBaseRibbonElement* pressed = m_pPressed;
        // Cleared before the calls below, so that the mouse move made from here no longer finds a
        // press.
        m_pPressed = NULL;
        pressed->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
        RedrawElement(pressed, 1);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // Puts the highlight right after a drag, during which elements that were not pressed
        // stayed dark. The cursor is read anew because it may have moved while the command ran,
        // and the button flag is removed so that the move counts as a free one.
        OnMouseMove(flags & ~MK_LBUTTON, cursor);
    }
}

BOOL CRuzaRibbonBar::HoldsActiveCategory() const {
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i] == m_pActiveCategory) return TRUE;
    return FALSE;
}

void CRuzaRibbonBar::OnLButtonDblClk(UINT flags, CPoint point) {
    CRuzaWindowGuard guard(this);
    // Unlike a single press, the test includes the active category, so a double click on one of
    // its commands goes straight to that element.
    CRuzaBaseRibbonElement* element = HitTest(point, TRUE, FALSE);
    if (element != NULL) {
        element->OnLButtonDblClk(point);
        if (!guard.IsAlive()) return;
        ForgetLostElements();
        return;
    }
    // A double click on the caption maximizes or restores the frame.
    if (m_rectCaption.PtInRect(point) && !m_rectNonDrag.PtInRect(point)) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
}

// The point (-1, -1) stands for "outside the bar"; OnMouseMove then finds no element and ends the
// highlight.
LRESULT CRuzaRibbonBar::OnMouseLeave(WPARAM, LPARAM) {
    OnMouseMove(0, CPoint(-1, -1));
    return 0;
}

void CRuzaRibbonBar::OnMouseMove(UINT flags, CPoint point) {
    CRuzaWindowGuard guard(this);
    if (point != CPoint(-1, -1)) CRuzaControlBar::OnMouseMove(flags, point);
    if (!guard.IsAlive()) return;
    CRuzaBaseRibbonElement* hit = point == CPoint(-1, -1) ? NULL : HitTest(point, FALSE, FALSE);
    if (point == CPoint(-1, -1)) {
        m_bTracked = FALSE;
    } else if (!m_bTracked) {
        // Windows reports a leave once per request, so it must be asked for again when the mouse
        // comes back. The leave branch above resets the flag for that.
        TrackMouseLeaveOnce(GetSafeHwnd(), m_bTracked);
        // The button was released outside the bar, which got no message for it. The pressed look
        // is taken off on the way back in.
        if (m_pPressed != NULL && (flags & MK_LBUTTON) == 0)
            m_pPressed->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
    }
    if (hit != m_pHighlighted) {
        PopTooltip();
        if (m_pHighlighted != NULL) {
            CRuzaBaseRibbonElement* old = m_pHighlighted;
            // Cleared before the old element is told, so a call coming back into the bar does not
            // find it highlighted any more.
            m_pHighlighted = NULL;
            old->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
            old->OnHighlight(FALSE);
            if (!guard.IsAlive()) return;
            RedrawElement(old, 0);
        }
        // While the left button is down only a pressed element lights up: dragging from one button
        // to its neighbour leaves the neighbour dark, and coming back lights the first one again.
        if (hit != NULL && ((flags & MK_LBUTTON) == 0 || hit->IsPressed())) {
            m_pHighlighted = hit;
            hit->OnHighlight(TRUE);
            if (!guard.IsAlive()) return;
            hit->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
            RedrawElement(hit, 0);
            hit->OnMouseMove(point);
            if (!guard.IsAlive()) return;
        }
        UpdateWindow();
    } else if (hit != NULL) {
        // The state may have been taken off although the bar still counts the element as
        // highlighted; the next move over it restores it.
        if (!hit->GetState(CRuzaBaseRibbonElement::StateHighlighted)) {
            hit->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
            RedrawElement(hit, 0);
        }
        hit->OnMouseMove(point);
        if (!guard.IsAlive()) return;
    }
    // Also reached with the point (-1, -1), so the category learns that the mouse has left.
    if (m_pActiveCategory != NULL && (m_dwHideFlags & (kHideMinimized | kHideTooSmall)) == 0)
        m_pActiveCategory->OnMouseMove(point);
}

void CRuzaRibbonBar::OnCancelMode() {
    ResetState();
}

// Puts the mouse and keyboard state back to rest. It also works without a window, in which case
// the base class call and the timer are skipped.
void CRuzaRibbonBar::ResetState() {
    if (GetSafeHwnd() != NULL) CRuzaControlBar::OnCancelMode();
    DeactivateKeyboardFocus(FALSE);
    if (m_bAutoRepeatTimer && GetSafeHwnd() != NULL) KillTimer(kAutoRepeatTimer);
    m_bAutoRepeatTimer = FALSE;
    m_bTracked = FALSE;
    PopTooltip();
    if (m_pActiveCategory != NULL) m_pActiveCategory->OnCancelMode();
    if (m_pHighlighted != NULL) {
        CRuzaBaseRibbonElement* old = m_pHighlighted;
        m_pHighlighted = NULL;
        // One element is often both highlighted and pressed. It is dealt with once here, and the
        // block below handles a pressed element that is not the highlighted one.
        if (old == m_pPressed) m_pPressed = NULL;
        old->OnHighlight(FALSE);
        old->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
        old->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
        RedrawElement(old, 0);
    }
    if (m_pPressed != NULL) {
        CRuzaBaseRibbonElement* old = m_pPressed;
        m_pPressed = NULL;
        old->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
        old->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
        RedrawElement(old, 0);
    }
}

void CRuzaRibbonBar::OnTimer(UINT_PTR id) {
    if (id == kAutoRepeatTimer) {
        CRuzaWindowGuard guard(this);
        // The high bit tells whether the button is down at this moment. If it was released over
        // another window the bar got no button-up, so the timer ends itself here.
        if (m_pPressed == NULL || (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) {
            KillTimer(kAutoRepeatTimer);
            m_bAutoRepeatTimer = FALSE;
            return;
        }
        m_pPressed->OnAutoRepeat();
        if (!guard.IsAlive()) return;
        // The repeat may have removed the element (or its category).
        ForgetLostElements();
        return;
    }
    if (id == kKeyTipTimer) {
        // SetTimer repeats until it is stopped, so killing it first makes the key tip delay fire
        // once.
        KillTimer(kKeyTipTimer);
        OnKeyTipTimer();
        return;
    }
    CRuzaControlBar::OnTimer(id);
}

// ---------------------------------------------------------------- the active category

BOOL CRuzaRibbonBar::SetActiveCategory(CRuzaRibbonCategory* category, BOOL forceRestore) {
    // Returns TRUE when the category was switched or the popup step was reached. NULL, a category
    // of another bar, and the one already active with no popup to handle all give FALSE.
    if (category == NULL) return FALSE;
    BOOL ours = FALSE;
    for (INT_PTR i = 0; i < m_arCategories.GetSize() && !ours; ++i) ours = m_arCategories[i] == category;
    if (!ours) return FALSE;
    const BOOL minimized = (m_dwHideFlags & kHideMinimized) != 0;
    // In a minimized bar a click on a tab shows the panels as a popup, unless the caller wants
    // them restored, tabs are being activated directly, or there is no window to open it from.
    const BOOL popup = minimized && !forceRestore && !IsDirectTabActivation() && GetSafeHwnd() != NULL;
    if (category == m_pActiveCategory && !popup) return FALSE;
    CRuzaWindowGuard guard(this);
    const BOOL changed = category != m_pActiveCategory;
    if (changed) {
        // The old category is told first, while it is still the active one; the new one is told
        // after the pointer has changed.
        if (m_pActiveCategory != NULL) m_pActiveCategory->SetActive(FALSE);
        m_pActiveCategory = category;
        m_bNoActiveCategory = FALSE;
        // Only the panels' elements are shown again. The flag that keeps the bar minimized is not
        // changed in this function.
        if (forceRestore && minimized) category->ShowPanelElements(TRUE);
        category->SetActive(TRUE);
    } else if (forceRestore && minimized) {
        category->ShowPanelElements(TRUE);
    }
    if (GetSafeHwnd() != NULL) {
        RecalcLayout();
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
        if (changed) {
            if (CWnd* parent = GetParent()) parent->SendMessage(RUZA_ON_CHANGE_RIBBON_CATEGORY, 0, (LPARAM)category);
            // The frame's handler may do anything, even destroy the bar. The result is still TRUE
            // because the category had been switched by then.
            if (!guard.IsAlive()) return TRUE;
            ForgetLostElements();
        }
    }
    // Checked again because the frame may have removed the category or activated another one while
    // it was told of the change.
    if (popup && HoldsActiveCategory() && m_pActiveCategory == category) ShowCategoryPopup(category);
    return TRUE;
}

// Opens the category's panels below the tab row, as wide as the bar. Returns FALSE when nothing
// was opened: the popup was already open and is now closed, the categories have no height yet, or
// the window could not be created.
BOOL CRuzaRibbonBar::ShowCategoryPopup(CRuzaRibbonCategory* category) {
    if (category->GetTab().GetPopupMenu() != NULL) {
        // A second click on the tab closes its popup.
        category->GetTab().ClosePopupMenu();
        category->GetTab().SetDroppedDown(NULL);
        return FALSE;
    }
    CRect client;
    GetClientRect(client);
    int height = m_nCategoryHeight;
    if (height <= 0) return FALSE;
    CPoint at(client.left, m_rectTabs.bottom);
    ClientToScreen(&at);
    auto* menu = new CRuzaRibbonPanelMenu(category, CSize(client.Width(), height));
    menu->SetParentRibbonElement(&category->GetTab());
    if (!menu->Create(this, at.x, at.y, (HMENU)NULL)) {
        delete menu;  // a failed popup is not kept open
        return FALSE;
    }
    // Set only after Create has succeeded, so the tab never points to the menu deleted above. On
    // the next click this entry lets the function find the open popup and close it.
    category->GetTab().SetDroppedDown(menu);
    return TRUE;
}

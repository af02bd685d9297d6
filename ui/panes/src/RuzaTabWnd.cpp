// The tab window's styles, creation, row height, layout, scrolling of the
// row and activation.
#include "ui/panes/RuzaTabWnd.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "res/ruza_tabs.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaMDIClientAreaQuery.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CRuzaTabWnd, CRuzaBaseTabWnd)

int CRuzaTabWnd::TAB_TEXT_MARGIN = 4;
int CRuzaTabWnd::TAB_IMAGE_MARGIN = 4;
// The cursors are static: the first tab window created loads them and later ones reuse them.
HCURSOR CRuzaTabWnd::m_hcurStretch = NULL;
HCURSOR CRuzaTabWnd::m_hcurStretchVert = NULL;

namespace {
// The buttons and the shared scroll bar are all created with this one id, so the id can't tell
// them apart; RepositionButtons compares window handles instead.
constexpr UINT kTabWndButtonId = 0xFFFF;
constexpr int kTabWndResizeEdge = 5;
constexpr int kTabWndButtonSpacing = 3;
constexpr UINT kTabWndPointerTimer = 1;
constexpr UINT kTabWndPointerElapse = 50;
constexpr int kTabWndAutoRepeat = 50;
// Glyphs of the menu glyph strip used by the buttons.
constexpr int kGlyphClose = 5;
constexpr int kGlyphFlatRight = 14;
constexpr int kGlyphFlatLeft = 17;
constexpr int kGlyphFirst = 18;
constexpr int kGlyphLast = 19;
constexpr int kGlyphRight = 20;
constexpr int kGlyphLeft = 21;
constexpr int kGlyphRightDisabled = 22;
constexpr int kGlyphLeftDisabled = 23;
constexpr int kGlyphStateBlack = CRuzaMenuGlyphImages::stateBlack;
constexpr int kGlyphStateDarkGrey = CRuzaMenuGlyphImages::stateDarkGrey;

}  // namespace

CRuzaTabWnd::CRuzaTabWnd()
    : m_nStyle(STYLE_3D),
      m_bFlat(FALSE),
      m_bNotebook(FALSE),
      m_bSlanted(FALSE),
      m_bTrapezoid(FALSE),
      m_bPointer(FALSE),
      m_bSharedScroll(FALSE),
      m_bScroll(FALSE),
      m_bCloseBtn(FALSE),
      m_nScrollBarRight(0),
      m_lstButtons(10),
      m_bShowButtons(TRUE),
      m_nTabsHorzOffset(0),
      m_nTabsHorzOffsetMax(0),
      m_nTabsTotalWidth(0),
      m_nFirstVisibleTab(0),
      m_nHorzScrollWidth(0),
      m_bTrackSplitter(FALSE),
      m_bFlatFrame(TRUE),
      m_bIsResizeTabWnd(TRUE),
      m_bNoErase(FALSE),
      m_bTopEdge(FALSE),
      m_bDrawFrame(TRUE),
      m_bHideWhenEmpty(FALSE),
      m_bIsActiveTabBold(FALSE),
      m_nTabCloseMode(TAB_CLOSE_NONE),
      m_bActiveFilesMenu(FALSE),
      m_bTabsHiddenByMenu(FALSE),
      m_bNewTab(FALSE),
      m_nResizeMode(0),
      m_bResize(FALSE),
      m_bActiveTabGroup(FALSE),
      m_bMDIFocused(FALSE),
      m_nPointerOffset(0),
      m_nPointerStep(0) {
    // These members belong to the base class, so they are assigned here and not in the initializer
    // list. An active index of -1 means that no tab is active.
    m_iTabsNum = 0;
    m_iActiveTab = -1;
    m_bAutoDestoyWindow = TRUE;
    m_bHideInactiveWnd = TRUE;
}

CRuzaTabWnd::~CRuzaTabWnd() = default;

// ---- styles and creation

void CRuzaTabWnd::SetStyleMembers(int style) {
    // Derives the style flags from the style number, for both Create and ModifyTabStyle. It leaves
    // the scrolling flags alone; Create works those out itself.
    m_nStyle = style;
    m_bFlat = style == STYLE_FLAT || style == STYLE_FLAT_SHARED_HORZ_SCROLL;
    m_bNotebook = style == STYLE_3D_NOTEBOOK;
    m_bHighLightTabs = m_bNotebook;
    m_bSlanted = style == STYLE_3D_SLANTED;
    m_bTrapezoid = style == STYLE_3D_TRAPEZOID || style == STYLE_3D_TRAPEZOID_SCROLLED;
    m_bPointer = style == STYLE_POINTER;
}

BOOL CRuzaTabWnd::Create(int style, const RECT& rect, CWnd* parent, UINT id, int location, BOOL closeButton) {
    // The flags must be set before CWnd::Create, because that call sends WM_CREATE and OnCreate
    // reads them to decide which buttons, tooltips and scroll bar to make.
    SetStyleMembers(style);
    m_bSharedScroll = style == STYLE_FLAT_SHARED_HORZ_SCROLL;
    // A location other than LOCATION_TOP counts as the bottom, so later code can treat "not top"
    // as bottom.
    m_location = location == LOCATION_TOP ? LOCATION_TOP : LOCATION_BOTTOM;
    // STYLE_3D and STYLE_3D_TRAPEZOID are left out: a row of theirs that is too long is not
    // scrolled but narrowed by ShrinkTabs.
    m_bScroll = m_bFlat || style == STYLE_3D_SCROLLED || style == STYLE_3D_NOTEBOOK || style == STYLE_3D_SLANTED ||
                style == STYLE_3D_TRAPEZOID_SCROLLED || style == STYLE_POINTER;
    m_bCloseBtn = closeButton;
    if (!m_bFlat)
        m_bSharedScroll = FALSE;
    const CString& className = GetGlobalData().RegisterWindowClass(_T("RuzaTabWnd"));
    return CWnd::Create(className, _T(""), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent,
                        id);
}

BOOL CRuzaTabWnd::ModifyTabStyle(int style) {
    // Changes the flags and the row height of a tab window that may already be shown. The method
    // sets neither m_bScroll nor m_bSharedScroll, and it does not call RecalcLayout itself, so the
    // caller has to see that the tabs are laid out for the new height.
    SetStyleMembers(style);
    m_bFlat = style == STYLE_FLAT;  // the shared-scroll flag keeps its value
    SetButtonImages();
    SetTabsHeight();
    return TRUE;
}

int CRuzaTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaBaseTabWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_bScroll) {
        // The order here becomes the order in m_lstButtons, which is the order of display. The
        // head of that list has a special role in RepositionButtons: it is the First button for
        // flat tabs and the Left button for the others, since the flat-only buttons are skipped
        // there.
        struct ButtonSpec {
            CRuzaTabButton* button;
            BOOL flatOnly;
        } buttons[] = {{&m_btnScrollFirst, TRUE},
                       {&m_btnScrollLeft, FALSE},
                       {&m_btnScrollRight, FALSE},
                       {&m_btnScrollLast, TRUE},
                       {&m_btnClose, FALSE}};
        for (const ButtonSpec& spec : buttons) {
            if (spec.flatOnly && !m_bFlat)
                continue;
            // The buttons start with an empty rectangle and get their place from
            // RepositionButtons. If one can't be created, returning -1 makes the creation of the
            // whole tab window fail.
            if (!spec.button->Create(_T(""), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW, CRect(0, 0, 0, 0),
                                     this, kTabWndButtonId))
                return -1;
            spec.button->m_nFlatStyle = CRuzaButton::BUTTONSTYLE_FLAT;
            spec.button->m_bDrawFocus = FALSE;
            m_lstButtons.AddTail(spec.button->GetSafeHwnd());
        }
        const int state = m_bFlat || m_nStyle == STYLE_3D_NOTEBOOK || m_nStyle == STYLE_3D_SLANTED ? kGlyphStateBlack
                                                                                                    : kGlyphStateDarkGrey;
        if (m_bFlat) {
            m_btnScrollFirst.SetStdImage(kGlyphFirst, kGlyphStateBlack);
            m_btnScrollLast.SetStdImage(kGlyphLast, kGlyphStateBlack);
            m_btnScrollLeft.SetStdImage(kGlyphFlatLeft, state);
            m_btnScrollRight.SetStdImage(kGlyphFlatRight, state);
        } else {
            m_btnScrollLeft.SetStdImage(kGlyphLeft, state, kGlyphLeftDisabled);
            m_btnScrollRight.SetStdImage(kGlyphRight, state, kGlyphRightDisabled);
        }
        m_btnClose.SetStdImage(kGlyphClose, state);
        // The notebook and slanted styles get a delay of 0 for their scroll buttons; the other
        // scrolling styles get kTabWndAutoRepeat.
        const BOOL repeat = m_nStyle != STYLE_3D_NOTEBOOK && m_nStyle != STYLE_3D_SLANTED;
        m_btnScrollLeft.SetAutoRepeatDelay(repeat ? kTabWndAutoRepeat : 0);
        m_btnScrollRight.SetAutoRepeatDelay(repeat ? kTabWndAutoRepeat : 0);
        if (!m_bFlat) {
            CString text;
            text.LoadString(IDS_RUZA_CLOSE);
            m_btnClose.SetTooltip(text);
            text.LoadString(IDS_RUZA_SCROLL_LEFT);
            m_btnScrollLeft.SetTooltip(text);
            text.LoadString(IDS_RUZA_SCROLL_RIGHT);
            m_btnScrollRight.SetTooltip(text);
        }
    }
    if (m_bSharedScroll)
        m_wndScrollWnd.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, kTabWndButtonId);
    // A flat window gets a brush for its active tab but no m_pToolTip here. The layout matches
    // this: it updates tab tool rectangles only when m_bFlat is not set.
    if (m_bFlat) {
        m_brActiveTab.DeleteObject();
        m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
    } else if (CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_TAB)) {
        m_pToolTip->SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CRuzaTooltipFactory::CreateToolTip(m_pToolTipClose, this, RUZA_TOOLTIP_TYPE_TAB);
    if (m_hcurStretch == NULL) {
        // The application's resources are tried first and the system's own sizing cursor is the
        // fallback. Cursors from LoadCursor are shared, so nothing here destroys them.
        m_hcurStretch = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(AFX_IDC_HSPLITBAR));
        if (m_hcurStretch == NULL)
            m_hcurStretch = ::LoadCursor(NULL, IDC_SIZEWE);
    }
    if (m_hcurStretchVert == NULL) {
        m_hcurStretchVert = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(AFX_IDC_VSPLITBAR));
        if (m_hcurStretchVert == NULL)
            m_hcurStretchVert = ::LoadCursor(NULL, IDC_SIZENS);
    }
    SetTabsHeight();
    return 0;
}

void CRuzaTabWnd::OnDestroy() {
    if (m_brActiveTab.GetSafeHandle() != NULL)
        m_brActiveTab.DeleteObject();
    // The list holds bare window handles, which lose their meaning once the child buttons are
    // destroyed along with this window.
    m_lstButtons.RemoveAll();
    KillTimer(kTabWndPointerTimer);
    CRuzaBaseTabWnd::OnDestroy();
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTipClose);
}

// ---- row height

void CRuzaTabWnd::SetTabsHeight() {
    // Works out m_nTabsHeight in one of three ways: a formula for the slanted and pointer styles,
    // the base's height for other 3D styles or a flat row with a custom font, and the scroll bar's
    // height for plain flat rows. Only the last way also builds the flat fonts. Nothing is laid
    // out here, so callers follow it with RecalcLayout where tabs are already placed.
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const int extraHeight = look != NULL ? look->GetTabExtraHeight(this) : 0;
    // The object type is checked because the handle can outlive the font; a stale handle is
    // treated as no custom font.
    const BOOL customFont = m_hFontCustom != NULL && ::GetObjectType(m_hFontCustom) == OBJ_FONT;
    if (!m_bFlat || customFont) {
        if (m_nStyle == STYLE_3D_SLANTED || m_nStyle == STYLE_POINTER) {
            int extra = 0;
            // The extra part is taken off the font height again, and the larger of image and text
            // decides. With 16-pixel images and a text height of 13 the row is max(23, 19) = 23;
            // without images it is 19, in both cases before the look's extra height has a say.
            const int text = CalcTabFontHeight(extra) - extra;
            const int image = m_sizeImage.cy > 0 ? m_sizeImage.cy + 7 : 0;
            m_nTabsHeight = std::max(image, text + 6 + extraHeight);
        } else {
            CRuzaBaseTabWnd::SetTabsHeight();
            m_nTabsHeight += extraHeight;
        }
        return;
    }
    // A flat row is as high as a horizontal scroll bar plus 2, so that the shared scroll bar fits
    // into it. With a scroll bar height of 17 and no extra from the look that makes 19, and a font
    // up to 17 high fits.
    m_nTabsHeight = ::GetSystemMetrics(SM_CYHSCROLL) + TAB_TEXT_MARGIN / 2 + extraHeight;
    // The flat font: Arial, shrunk until it fits the row.
    LOGFONT lf{};
    GetGlobalData().fontRegular.GetLogFont(&lf);
    LOGFONT flat{};
    flat.lfHeight = lf.lfHeight;
    flat.lfCharSet = lf.lfCharSet;
    flat.lfQuality = CLEARTYPE_QUALITY;
    ::lstrcpyW(flat.lfFaceName, L"Arial");
    // Without a window yet, the DC of the whole screen is used, so the method also works before
    // creation.
    CWindowDC dc(GetSafeHwnd() != NULL ? this : NULL);
    // The height moves one unit towards zero whichever sign it has, -13 to -12 or 13 to 12, so the
    // loop ends even if no size fits. At zero Windows picks a default height.
    while (flat.lfHeight != 0) {
        CFont font;
        font.CreateFontIndirect(&flat);
        CFont* old = dc.SelectObject(&font);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        // The old font goes back in before the trial font leaves its scope, because a font that is
        // still selected into a DC must not be deleted.
        dc.SelectObject(old);
        if (TAB_TEXT_MARGIN / 2 + tm.tmHeight <= m_nTabsHeight)
            break;
        flat.lfHeight += flat.lfHeight < 0 ? 1 : -1;
    }
    // Each old font is deleted first, since a CFont that still holds a handle can't take a new
    // one. The bold font differs only in weight, and AdjustTabs measures flat labels with it.
    m_fntTabs.DeleteObject();
    m_fntTabs.CreateFontIndirect(&flat);
    flat.lfWeight = FW_BOLD;
    m_fntTabsBold.DeleteObject();
    m_fntTabsBold.CreateFontIndirect(&flat);
}

BOOL CRuzaTabWnd::IsRowHidden() const {
    // The shared scroll bar lives in the tab row, so that style keeps its row even with no tabs.
    // In the other styles m_bHideSingleTab hides the row for one visible tab and also for none.
    if (m_nStyle == STYLE_FLAT_SHARED_HORZ_SCROLL)
        return FALSE;
    const int visible = GetVisibleTabsNum();
    return (m_bHideSingleTab && visible < 2) || (m_bHideWhenEmpty && visible == 0);
}

int CRuzaTabWnd::GetTabsHeight() const {
    // Gives the height in use, not the one computed by SetTabsHeight: 0 while the row is hidden.
    // Each call counts the visible tabs, so loops read it once beforehand.
    return IsRowHidden() ? 0 : m_nTabsHeight;
}

int CRuzaTabWnd::GetPointerAreaHeight() const {
    // The pointer style keeps a strip one font height tall between the row and the pages.
    // PlaceWndArea leaves it free and OnTimer repaints it.
    if (!m_bPointer)
        return 0;
    int extra = 0;
    return CalcTabFontHeight(extra);
}

CFont* CRuzaTabWnd::GetTabFont() const {
    // The base forgets a custom font that is no font any more.
    if (m_hFontCustom != NULL) {
        // The base call may clear m_hFontCustom, which is why it is tested again: the returned
        // font counts only if the handle survived. Otherwise the choice goes on to the flat, large
        // and regular fonts.
        CFont* custom = CRuzaBaseTabWnd::GetTabFont();
        if (m_hFontCustom != NULL)
            return custom;
    }
    if (m_bFlat && m_fntTabs.GetSafeHandle() != NULL)
        return const_cast<CFont*>(&m_fntTabs);
    if (m_bIsDefaultFont)
        return &GetGlobalData().fontLarge;
    // The pointer style's labels run across its row like every other
    // style's: the regular font, not the base's vertical one.
    return &GetGlobalData().fontRegular;
}

// ---- layout

int CRuzaTabWnd::CloseModeForLayout() const {
    // Flat tabs treat the two hot modes as "active tab only" when they are laid out. The stored
    // mode is not changed, so code that reads m_nTabCloseMode still sees what was set.
    if (m_bFlat && (m_nTabCloseMode == TAB_CLOSE_HOT || m_nTabCloseMode == TAB_CLOSE_HOT_WIDE))
        return TAB_CLOSE_ACTIVE;
    return m_nTabCloseMode;
}

int CRuzaTabWnd::DisplayIndex(int position) const {
    // The order array counts only while it has exactly one entry per tab; after tabs come or go it
    // is ignored and the tabs show in index order. With {2, 0, 1} position 0 shows tab 2.
    if (m_arTabIndexes.GetSize() == m_iTabsNum && position < m_arTabIndexes.GetSize())
        return m_arTabIndexes[position];
    return position;
}

void CRuzaTabWnd::RecalcLayout() {
    // Lays out the whole window from the outside in, and the order matters. The resize edge comes
    // off first, then the row is placed, and the page area takes what the row leaves. AdjustTabs
    // needs the finished row, and AdjustScroll needs the total width that AdjustTabs measured.
    if (GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    TakeResizeEdge(client);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    m_rectTabsArea = client;
    m_rectTabsArea.DeflateRect(look != NULL ? look->GetTabsAreaHorzMargin(this) : 2, 0);
    if (!m_bFlat)
        PlaceTabsRow();
    else
        PlaceFlatTabsRow(client);
    PlaceWndArea(client);

    if (m_bIsResizeTabWnd) {
        // The window of each visible tab is sized, not only the active one's, so inactive pages
        // already have the right size when they are shown. Windows that are gone are skipped.
        for (int i = 0; i < m_iTabsNum; ++i) {
            CRuzaTabInfo* info = TabAt(i);
            if (info->m_bVisible && CRuzaWindowGuard::HasLiveWindow(info->m_pWnd))
                info->m_pWnd->SetWindowPos(NULL, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    RepositionScrollBar();
    AdjustTabs();
    // MeasureTab sets m_bTabsHiddenByMenu during the AdjustTabs call just above, so this test
    // can't come earlier. If no tab had to be hidden, the changed display order is no longer
    // needed: it is dropped and the tabs are placed again in index order.
    if (!m_bTabsHiddenByMenu && m_arTabIndexes.GetSize() == m_iTabsNum && m_iTabsNum > 0) {
        m_arTabIndexes.RemoveAll();
        AdjustTabs();
    }
    AdjustScroll();
    // Everything outside the pane area is repainted, and the window updated.
    CRect whole;
    // Read afresh, because TakeResizeEdge has made the other rectangle smaller and the resize edge
    // has to be repainted too.
    GetClientRect(&whole);
    CRgn rgn, pane;
    rgn.CreateRectRgnIndirect(&whole);
    pane.CreateRectRgnIndirect(&m_rectWndArea);
    rgn.CombineRgn(&rgn, &pane, RGN_DIFF);
    InvalidateRgn(&rgn, TRUE);
    UpdateWindow();
}

// The resize edge, on the right or at the bottom, leaves the client area.
void CRuzaTabWnd::TakeResizeEdge(CRect& client) {
    // The client area loses one pixel more than the edge is wide, which leaves a gap between them.
    // With a right side of 200 in mode 1 the edge covers 195 to 200 and the client area ends at
    // 194. In other modes the edge stays empty.
    m_rectResize.SetRectEmpty();
    if (m_nResizeMode == 1) {
        m_rectResize = client;
        m_rectResize.left = client.right - kTabWndResizeEdge;
        client.right -= kTabWndResizeEdge + 1;
    } else if (m_nResizeMode == 2) {
        m_rectResize = client;
        m_rectResize.top = client.bottom - kTabWndResizeEdge;
        client.bottom -= kTabWndResizeEdge + 1;
    }
}

// The scroll buttons' size and the room the shown ones take.
CRuzaTabWnd::ButtonsMetrics CRuzaTabWnd::ScrollButtonsMetrics() const {
    ButtonsMetrics b;
    if (!m_bScroll)
        return b;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const CSize extra = look != NULL ? look->GetButtonExtraBorder() : CSize(0, 0);
    b.width = CRuzaMenuGlyphImages::GetSize().cx + 4 + extra.cx;
    // 3D buttons are kept 4 pixels lower than the row. A hidden row has height 0, which would give
    // a width of -4, hence the clamp to 0 below.
    if (!m_bFlat)
        b.width = std::min(GetTabsHeight() - 4, b.width + 2);
    b.width = std::max(0, b.width);
    b.height = b.width;
    // Buttons that RepositionButtons hides take no room, so the conditions here must match the
    // ones there: the close button when it is off or the tabs have their own, and the head button
    // under the active files menu. Three shown buttons of width 15 need 3 * (15 + 3) = 54 pixels.
    int count = (int)m_lstButtons.GetCount();
    if (!m_bCloseBtn || m_nTabCloseMode != TAB_CLOSE_NONE)
        --count;
    if (m_bActiveFilesMenu)
        --count;
    b.total = IsRowHidden() || !m_bShowButtons ? 0 : (b.width + kTabWndButtonSpacing) * std::max(0, count);
    return b;
}

// The tab row of 3D tabs, the buttons at its right end.
void CRuzaTabWnd::PlaceTabsRow() {
    const int row = GetTabsHeight();
    const ButtonsMetrics b = ScrollButtonsMetrics();
    // Only the side facing the pages moves; the outer side stays at the edge of the client area.
    if (m_location == LOCATION_TOP)
        m_rectTabsArea.bottom = m_rectTabsArea.top + row;
    else
        m_rectTabsArea.top = m_rectTabsArea.bottom - row;
    if (!m_bScroll)
        return;
    m_rectTabsArea.right -= b.total;
    // When scrolling goes by whole tabs, the head button sits at the left end of the row, so the
    // tabs start further right. Under the active files menu that button is hidden and needs no
    // room.
    if (IsScrolledByTabs() && !m_bActiveFilesMenu && b.total > 0)
        m_rectTabsArea.left += b.width;
    const int y = (m_rectTabsArea.top + m_rectTabsArea.bottom) / 2 - b.height / 2;
    RepositionButtons(m_rectTabsArea.right + 1, y, b.width, b.height, IsRowHidden(), kTabWndButtonSpacing);
}

// The tab row of flat tabs, the buttons at its left end.
void CRuzaTabWnd::PlaceFlatTabsRow(const CRect& client) {
    const int row = GetTabsHeight();
    const int border = GetTabBorderSize();
    const ButtonsMetrics b = ScrollButtonsMetrics();
    // With a border thicker than one pixel the row moves inwards, towards the pages, by the border
    // less one.
    if (border > 1) {
        if (m_location == LOCATION_TOP)
            m_rectTabsArea.OffsetRect(0, border - 1);
        else
            m_rectTabsArea.OffsetRect(0, -(border - 1));
    }
    if (m_location == LOCATION_TOP)
        m_rectTabsArea.bottom = m_rectTabsArea.top + row;
    else
        m_rectTabsArea.top = m_rectTabsArea.bottom - row;
    m_rectTabsArea.left += b.total + 1;
    m_rectTabsArea.right -= 1;
    // The buttons may need more than the width there is. The row then takes back the client's
    // width, less the borders, so that its rectangle is not inverted.
    if (m_rectTabsArea.right < m_rectTabsArea.left) {
        m_rectTabsArea.left = client.left;
        m_rectTabsArea.right = client.right;
        if (border >= 1)
            m_rectTabsArea.DeflateRect(border + 1, 0);
    }
    // If the client area is lower than row and border together, the row gets no width and the
    // buttons no height, so neither is drawn over the other parts.
    const BOOL collapsed = client.Height() < row + border;
    if (collapsed) {
        m_rectTabsArea.left = 0;
        m_rectTabsArea.right = 0;
    }
    const int y = m_rectTabsArea.top + std::max(0, (row - b.width) / 2);
    RepositionButtons(client.left + border + 1, y, b.width, collapsed ? 0 : b.height, IsRowHidden(),
                      kTabWndButtonSpacing);
}

// The pages' area: the client area less the tab row and the borders.
void CRuzaTabWnd::PlaceWndArea(const CRect& client) {
    // Needs m_rectTabsArea in its final place, since the page area ends where the row begins. For
    // a 3D row at the top that ends at 21, with a border of 1 and no pointer strip, the pages
    // start at 22.
    const int border = GetTabBorderSize();
    const int pointer = GetPointerAreaHeight();
    m_rectWndArea = client;
    m_nScrollBarRight = m_rectTabsArea.right - ::GetSystemMetrics(SM_CXVSCROLL);
    // The inset is one pixel more than the border, so a border of 1 takes 2 pixels from each side.
    // The side next to the tab row is then set again from the row itself.
    if (border > 0)
        m_rectWndArea.DeflateRect(border + 1, border + 1);
    if (!m_bFlat) {
        if (m_location == LOCATION_BOTTOM)
            m_rectWndArea.bottom = m_rectTabsArea.top - border - pointer;
        else
            m_rectWndArea.top = m_rectTabsArea.bottom + border + pointer;
    } else if (m_location == LOCATION_BOTTOM) {
        m_rectWndArea.bottom = m_rectTabsArea.top;
        // Without a border one pixel stays free at the left and one on the side away from the row.
        if (border == 0) {
            m_rectWndArea.top += 1;
            m_rectWndArea.left += 1;
        }
    } else {
        m_rectWndArea.top = m_rectTabsArea.bottom + border;
        if (border == 0) {
            m_rectWndArea.bottom -= 1;
            m_rectWndArea.left += 1;
        }
    }
    // A window smaller than its row and borders would give an inverted rectangle. It collapses to
    // an empty one, because its width and height go to SetWindowPos as the size of the pages.
    if (m_rectWndArea.bottom < m_rectWndArea.top)
        m_rectWndArea.bottom = m_rectWndArea.top;
    if (m_rectWndArea.right < m_rectWndArea.left)
        m_rectWndArea.right = m_rectWndArea.left;
}

void CRuzaTabWnd::RepositionButtons(int x, int y, int width, int height, BOOL hide, int spacing) {
    // Places the buttons from x rightwards in list order. Only a button that is placed there moves
    // x on: from x = 100 with width 15 and spacing 3 the next one goes to 118, while hidden
    // buttons and one at the left end leave no gap.
    BOOL first = TRUE;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = m_lstButtons.GetNext(pos);
        const BOOL isClose = hwnd == m_btnClose.GetSafeHwnd();
        BOOL hideThis = hide || !m_bShowButtons;
        if (isClose && (!m_bCloseBtn || m_nTabCloseMode != TAB_CLOSE_NONE))
            hideThis = TRUE;
        if (first && m_bActiveFilesMenu)
            hideThis = TRUE;
        // A hidden button is shrunk to nothing instead of being hidden with ShowWindow. It keeps
        // its visible style, so giving it a size again is enough to bring it back.
        if (hideThis) {
            ::SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (first && IsScrolledByTabs()) {
            ::SetWindowPos(hwnd, NULL, m_rectTabsArea.left - width - 1, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            ::SetWindowPos(hwnd, NULL, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
            x += width + spacing;
        }
        ::InvalidateRect(hwnd, NULL, TRUE);
        ::UpdateWindow(hwnd);
        first = FALSE;
    }
}

int CRuzaTabWnd::LabelWidth(std::unique_ptr<CClientDC>& dc, CFont* font, CRuzaTabInfo* info, const CString& label) {
    // A width holds while the text and the font's description do: a font
    // made anew, even under the same handle, is measured again.
    LOGFONTW lf{};
    // Returns the cached width when both the label and the font description match, and otherwise
    // measures and refills the cache. A font whose description can't be read is measured each
    // time; its width is stored as -1, which the test below does not accept.
    const HFONT hfont = (HFONT)font->GetSafeHandle();
    const BOOL described = hfont != NULL && ::GetObject(hfont, sizeof(lf), &lf) == (int)sizeof(lf);
    if (described && info->m_nLabelWidth >= 0 && info->m_strLabelMeasured == label &&
        std::memcmp(&lf, &info->m_lfLabelMeasured, sizeof(lf)) == 0)
        return info->m_nLabelWidth;
    // The DC belongs to the caller and is made at the first label that needs measuring. The other
    // tabs of the same pass share it, and a row whose widths are all cached needs none.
    if (!dc)
        dc = std::make_unique<CClientDC>(this);
    CFont* oldFont = dc->SelectObject(font);
    const int width = dc->GetTextExtent(label).cx;
    dc->SelectObject(oldFont);
    info->m_nLabelWidth = described ? width : -1;
    info->m_strLabelMeasured = label;
    info->m_lfLabelMeasured = lf;
    return width;
}

// Places one tab at x and moves x and total on for the next, so the tabs must be passed in display
// order. Tabs that are invisible or don't fit get an empty rectangle and leave both values as they
// were.
void CRuzaTabWnd::MeasureTab(std::unique_ptr<CClientDC>& dc, CFont* rowFont, CRuzaTabInfo* info, int index, int& x,
                             int& total, int newTabWidth, int mode, int row) {
    info->m_rectClose.SetRectEmpty();
    // The old close button area is taken from the tooltip before the tab moves, so that no tip
    // shows at its former place.
    if (AfxHwndOf(m_pToolTipClose) != NULL && !info->m_rectCloseToolSet.IsRectEmpty()) {
        m_pToolTipClose->SetToolRect(this, info->m_iTabID, CRect(0, 0, 0, 0));
        info->m_rectCloseToolSet.SetRectEmpty();
    }
    const int iconCx = info->m_hIcon != NULL || info->m_uiIcon != (UINT)-1 ? m_sizeImage.cx : 0;
    const BOOL customOrLarge = (m_hFontCustom != NULL) || m_bIsDefaultFont;
    // In the notebook and slanted styles each tab is measured in bold, so widths hold when another
    // tab becomes active. Elsewhere only the active tab is, so a change of tab changes widths, and
    // SetActiveTab lays out again for that. A custom or large font is not made bold.
    const BOOL bold = m_bIsActiveTabBold && (m_bNotebook || m_bSlanted || index == m_iActiveTab) && !customOrLarge;
    CFont* font = bold ? &GetGlobalData().fontBold : rowFont;
    int overlap = 0;
    int width = 0;
    if (!info->m_bVisible) {
        width = 0;
    } else if (info->m_bIsNewTab) {
        width = newTabWidth;
    } else {
        CString label = info->m_strText;
        if (m_bLabelsUpperCase)
            label.MakeUpper();
        const int textWidth = info->m_bIconOnly ? 0 : LabelWidth(dc, font, info, label);
        // An icon of 16 and a text of 50 make 16 + 4 + 50 + 8 = 78. The image margin is counted
        // even without an icon. The shaped styles below add room for their sloping sides and let
        // neighbours overlap: for a row of 20 the notebook style adds 28 and overlaps by 15.
        width = iconCx + TAB_IMAGE_MARGIN + textWidth + 2 * TAB_TEXT_MARGIN;
        if (m_bTrapezoid) {
            width += row;
            overlap = row - 2 * TAB_IMAGE_MARGIN - 1;
        } else if (m_bNotebook) {
            width += row + 2 * TAB_IMAGE_MARGIN;
            overlap = row - TAB_IMAGE_MARGIN - 1;
        } else if (m_bSlanted) {
            width += row;
            overlap = row - TAB_IMAGE_MARGIN - 1;
        }
        const BOOL placeholderPosition = m_bNewTab && index == m_iTabsNum - 1;
        // Room for a close button, nearly as wide as the row is high. The active and hot modes
        // reserve it on the active tab only, the other two on each tab, so there the widths don't
        // depend on which tab is active.
        if (!placeholderPosition && (((mode == TAB_CLOSE_ACTIVE || mode == TAB_CLOSE_HOT) && index == m_iActiveTab) ||
                                     mode == TAB_CLOSE_HOT_WIDE || mode == TAB_CLOSE_ALL))
            width += row - 2;
    }
    info->m_nFullWidth = width;
    // Tabs are 2 pixels lower than the row. At the top they move down by those 2, so that in both
    // locations they touch the side of the pages and leave the gap on the outside.
    info->m_rect = CRect(x, m_rectTabsArea.top, x + width, m_rectTabsArea.top + row - 2);
    if (m_location == LOCATION_TOP)
        info->m_rect.OffsetRect(0, 2);
    if (!info->m_bVisible) {
        info->m_rect.SetRectEmpty();
        UpdateTabToolRects(info, FALSE);
        return;
    }
    // The active files menu replaces scrolling: a tab that would run past the end of the row, less
    // the placeholder's room, is hidden. The one exception is the active tab in first place, which
    // is cut short if enough of it shows. A hidden tab does not advance x, so a narrower one after
    // it may still fit.
    if (m_bActiveFilesMenu && !info->m_bIsNewTab && info->m_rect.right > m_rectTabsArea.right - newTabWidth) {
        if (index == m_iActiveTab && IsFirstTab(index) &&
            m_rectTabsArea.right - info->m_rect.left >= overlap + 2 * TAB_TEXT_MARGIN) {
            info->m_rect.right = m_rectTabsArea.right;
        } else {
            info->m_nFullWidth = 0;
            info->m_rect.SetRectEmpty();
            m_bTabsHiddenByMenu = TRUE;
            UpdateTabToolRects(info, FALSE);
            return;
        }
    }
    if (!m_bFlat) {
        // Told to the tooltips after the shrink pass, which may change it.
        const BOOL cut = info->m_rect.left < m_rectTabsArea.left || info->m_rect.right > m_rectTabsArea.right;
        info->m_bShowToolPending = m_bCustomToolTips || info->m_bAlwaysShowToolTip || cut;
    }
    // The next tab starts inside this one by the overlap, but the first tab counts with its full
    // width in the total. In the notebook style a width of 106 and an overlap of 15 advance x by
    // 92, while the total grows by 107 for the first tab and by 92 for later ones.
    x += width + 1 - overlap;
    total += width + 1 - (IsFirstTab(index) ? 0 : overlap);
    // Done after x has moved on, so a flat tab reaches into its neighbour without pushing it away.
    if (m_bFlat)
        info->m_rect.right += row / 2;
}

void CRuzaTabWnd::AdjustTabs() {
    // Gives each tab its rectangle, either at full width from the scrolled start of the row or
    // shrunk to fit. The flag is reset first because MeasureTab only ever sets it.
    m_bTabsHiddenByMenu = FALSE;
    const int visible = GetVisibleTabsNum();
    if (visible == 0 || GetTabsHeight() == 0 || GetSafeHwnd() == NULL) {
        // With no row to show, the old rectangles are emptied so that hit tests don't find tabs
        // where none are drawn.
        for (int i = 0; i < m_iTabsNum; ++i) {
            TabAt(i)->m_rect.SetRectEmpty();
            TabAt(i)->m_rectClose.SetRectEmpty();
        }
        return;
    }
    // Matters for the shared scroll style: its row stays, so the test above lets it through, but a
    // single tab is still not shown in it.
    if (m_bHideSingleTab && visible <= 1) {
        for (int i = 0; i < m_iTabsNum; ++i) {
            TabAt(i)->m_rect.SetRectEmpty();
            TabAt(i)->m_rectClose.SetRectEmpty();
        }
        return;
    }
    std::unique_ptr<CClientDC> dc;
    // Flat rows are measured in bold, the wider weight, so the layout needn't change with the
    // active tab.
    CFont* rowFont = m_bFlat && m_hFontCustom == NULL && m_fntTabsBold.GetSafeHandle() != NULL
                         ? &m_fntTabsBold
                         : GetTabFont();
    int total = 0;
    const int row = GetTabsHeight();  // once: it counts the visible tabs
    // Scrolling is nothing more than a start further left: with the row at 10 and an offset of 50
    // the first tab begins at -40. A change of offset therefore needs another pass through here.
    int x = m_rectTabsArea.left - m_nTabsHorzOffset;
    const int newTabWidth = m_bNewTab ? std::max(0, m_rectTabsArea.Height() - 2 * TAB_IMAGE_MARGIN) : 0;
    const int mode = CloseModeForLayout();
    for (int position = 0; position < m_iTabsNum; ++position) {
        const int index = DisplayIndex(position);
        MeasureTab(dc, rowFont, TabAt(index), index, x, total, newTabWidth, mode, row);
    }
    dc.reset();
    // These are the two styles for which Create sets no scrolling. If their last tab ends beyond
    // the row, ShrinkTabs replaces the rectangles just measured and also updates the tooltips;
    // otherwise that is done here.
    const BOOL shrinkable = m_nStyle == STYLE_3D || m_nStyle == STYLE_3D_TRAPEZOID;
    if (shrinkable && x > m_rectTabsArea.right) {
        ShrinkTabs(newTabWidth, mode);
    } else {
        total += row / 2;
        if (!m_bFlat) {
            for (int i = 0; i < m_iTabsNum; ++i) {
                CRuzaTabInfo* info = TabAt(i);
                if (info->m_bVisible && !info->m_rect.IsRectEmpty())
                    UpdateTabToolRects(info, info->m_bShowToolPending);
            }
        }
    }
    m_nTabsTotalWidth = total;
    // Comes last, because shrinking may have moved the tabs that the close buttons sit on.
    if (mode != TAB_CLOSE_NONE) {
        for (int i = 0; i < m_iTabsNum; ++i) {
            CRuzaTabInfo* info = TabAt(i);
            if (info->m_bVisible && (mode == TAB_CLOSE_ALL || i == m_iActiveTab))
                CalcTabCloseButtonRect(info, i);
        }
    }
}

void CRuzaTabWnd::ShrinkTabs(int newTabWidth, int) {
    const int row = GetTabsHeight();
    int visible = 0;
    for (int i = 0; i < m_iTabsNum; ++i)
        visible += TabAt(i)->m_bVisible && !TabAt(i)->m_bIsNewTab ? 1 : 0;
    const int available = m_rectTabsArea.Width() - newTabWidth;
    // Nothing to share (a zero-wide window showing only the placeholder).
    if (visible == 0 || available <= 0)
        return;
    // Each tab gets an equal share, and what narrow tabs leave over goes to the wide ones. With
    // 300 pixels and full widths of 40, 150 and 200 the share is 99; the first tab leaves 59, the
    // other two get 29 more each, and the widths become 40, 128 and 128.
    int share = available / visible - 1;
    if (m_bTrapezoid)
        share = std::max(row / 2 + (int)m_sizeImage.cx, (available - row / 3) / visible);
    int pool = 0;
    int remaining = visible;
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRuzaTabInfo* info = TabAt(i);
        if (!info->m_bVisible || info->m_bIsNewTab)
            continue;
        if (info->m_nFullWidth < share) {
            pool += share - info->m_nFullWidth;
            --remaining;
        }
    }
    // The test prevents a division by zero when each tab is narrower than the share.
    if (remaining > 0)
        share += pool / remaining;
    int x = m_rectTabsArea.left;
    for (int position = 0; position < m_iTabsNum; ++position) {
        const int index = DisplayIndex(position);
        CRuzaTabInfo* info = TabAt(index);
        if (!info->m_bVisible)
            continue;
        const int iconCx = info->m_hIcon != NULL || info->m_uiIcon != (UINT)-1 ? m_sizeImage.cx : 0;
        int width = info->m_nFullWidth;
        BOOL shortened = FALSE;
        if (!info->m_bIsNewTab) {
            if (width > share) {
                width = share;
                shortened = TRUE;
            }
            // The share doesn't even hold the icon. The row is then divided evenly with no regard
            // to text, and tabs that have no text to show get the width of the icon and its
            // margins.
            if (share < iconCx + TAB_IMAGE_MARGIN) {
                width = (m_rectTabsArea.Width() + 2 * m_nTabBorderSize) / visible;
                if (info->m_strText.IsEmpty() || info->m_bIconOnly)
                    width = iconCx + 2 * TAB_TEXT_MARGIN;
            }
            if (m_bTrapezoid)
                width += row / 2 - 1;
        }
        width = std::max(0, width);
        info->m_rect = CRect(x, m_rectTabsArea.top, x + width, m_rectTabsArea.top + row - 2);
        if (m_location == LOCATION_TOP && !m_bFlat)
            info->m_rect.OffsetRect(0, 2);
        if (!m_bFlat)
            UpdateTabToolRects(info, shortened || m_bCustomToolTips || info->m_bAlwaysShowToolTip);
        // Trapezoid tabs were widened by about half a row and overlap the next one by that much,
        // so the advance stays close to the share. The extra pixel is a gap between tabs, which
        // the share left room for.
        x += width - (m_bTrapezoid ? row / 2 : 0) + (pool > 0 ? 1 : 0);
    }
}

void CRuzaTabWnd::AdjustScroll() {
    // Brings the scroll position back into range after the row or its tabs have changed. The total
    // width must be current, so AdjustTabs runs before this.
    const int old = m_nTabsHorzOffset;
    if (!m_bScroll) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
    } else if (m_iTabsNum == 0) {
        m_nTabsHorzOffsetMax = 0;
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
    } else {
        // With 500 pixels of tabs in a row of 300 the offset can go up to 200, which puts the last
        // tab at the right end. If the tabs fit, the limit is 0.
        m_nTabsHorzOffsetMax = std::max(0, m_nTabsTotalWidth - m_rectTabsArea.Width());
        if (IsScrolledByTabs()) {
            // Whole-tab scrolling: the counter and the offset stay within
            // the tabs there are (tabs may have gone since they were set).
            m_nFirstVisibleTab = std::min(std::max(0, m_nFirstVisibleTab), std::max(0, m_iTabsNum - 1));
            m_nTabsHorzOffset = std::min(std::max(0, m_nTabsHorzOffset), m_nTabsTotalWidth);
            if (m_nFirstVisibleTab == 0)
                m_nTabsHorzOffset = 0;
        } else {
            m_nTabsHorzOffset = std::min(std::max(0, m_nTabsHorzOffset), m_nTabsHorzOffsetMax);
        }
    }
    // Tab rectangles include the offset, so a corrected offset means placing them again.
    // AdjustTabs does not call back into this method, so there is no loop.
    if (old != m_nTabsHorzOffset && GetSafeHwnd() != NULL) {
        AdjustTabs();
        InvalidateRect(m_rectTabsArea);
        UpdateWindow();
    }
    UpdateScrollButtonsState();
}

BOOL CRuzaTabWnd::EnsureTabVisible(int iTab) {
    CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL)
        return FALSE;
    if (m_bActiveFilesMenu) {
        // The full width is tested and not the rectangle, so a tab that was cut short counts as
        // not fitting. The base's MoveTab is called directly because the override here ends in
        // EnsureTabVisible and would come back to this point.
        if (info->m_rect.left + info->m_nFullWidth > m_rectTabsArea.right || info->m_rect.IsRectEmpty()) {
            CRuzaBaseTabWnd::MoveTab(iTab, 0);
        }
        return TRUE;
    }
    if (!m_bScroll || m_rectTabsArea.Width() <= 0)
        return TRUE;
    const int oldOffset = m_nTabsHorzOffset;
    const int oldFirst = m_nFirstVisibleTab;
    if (!IsScrolledByTabs()) {
        // A tab hidden at the left moves in by just the missing part: with the row at 10 and the
        // tab at -30 the offset drops by 40. At the right the same holds only for a tab that fits
        // the row; a wider one would lose its beginning.
        if (info->m_rect.left < m_rectTabsArea.left) {
            m_nTabsHorzOffset -= m_rectTabsArea.left - info->m_rect.left;
        } else if (info->m_rect.right > m_rectTabsArea.right && info->m_rect.Width() <= m_rectTabsArea.Width()) {
            m_nTabsHorzOffset += info->m_rect.right - m_rectTabsArea.right;
        }
    } else if (info->m_rect.left < m_rectTabsArea.left || info->m_rect.right > m_rectTabsArea.right) {
        // Whole tabs scroll out until this one fits. Our own measure: each
        // tab advances the row by its width + 1 - the style's overlap, as
        // the layout places them (the bare width less the notebook overlap
        // left the last tabs of a row cut).
        const int row = GetTabsHeight();
        const int overlap = m_bTrapezoid ? row - 2 * TAB_IMAGE_MARGIN - 1 : row - TAB_IMAGE_MARGIN - 1;
        auto advance = [&](int i) {
            const CRuzaTabInfo* tab = TabAt(i);
            return tab->m_bVisible ? tab->m_rect.Width() + 1 - overlap : 0;
        };
        int need = info->m_rect.Width();
        for (int i = 0; i < iTab; ++i)
            need += advance(i);
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        // With a row of 200, tabs 100 wide and an overlap of 15, each tab advances by 86. Tab 3
        // needs 100 + 3 * 86 = 358; scrolling out two tabs leaves 186, so the first visible tab is
        // 2 and the offset 172. The loop stops at the tab itself even if that alone is too wide.
        while (m_nFirstVisibleTab < iTab && m_rectTabsArea.Width() < need) {
            const int step = advance(m_nFirstVisibleTab);
            m_nTabsHorzOffset += step;
            need -= step;
            ++m_nFirstVisibleTab;
        }
    }
    if (oldOffset != m_nTabsHorzOffset || oldFirst != m_nFirstVisibleTab) {
        // The rectangles are renewed first, then AdjustScroll limits the new offset against the
        // fresh total and updates the scroll buttons.
        AdjustTabs();
        AdjustScroll();
        if (GetSafeHwnd() != NULL)
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return TRUE;
}

void CRuzaTabWnd::OnSize(UINT nType, int cx, int cy) {
    CRuzaBaseTabWnd::OnSize(nType, cx, cy);
    const int available = cx - 4 * ::GetSystemMetrics(SM_CXVSCROLL) - 2 * m_nTabBorderSize;
    const int minimum = 2 * ::GetSystemMetrics(SM_CXHSCROLL);
    // Half of the free width, or all of it if half is too little, or 0 if even that is. With a
    // minimum of 34, a free width of 430 gives 215, one of 60 gives 60 and one of 20 gives 0.
    m_nHorzScrollWidth = available / 2 > minimum ? available / 2 : (available > minimum ? available : 0);
    if (IsScrolledByTabs()) {
        // The old position was chosen for the old width, so it starts again from the first tab and
        // EnsureTabVisible finds a new one. Redrawing is off meanwhile, because RecalcLayout
        // updates the window at once and the row would be seen jumping to its start.
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        SetRedraw(FALSE);
        RecalcLayout();
        if (m_iActiveTab >= 0)
            EnsureTabVisible(m_iActiveTab);
        SetRedraw(TRUE);
        // Painted with the next paint, as the other layouts are.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    } else {
        RecalcLayout();
        if (m_iActiveTab >= 0)
            EnsureTabVisible(m_iActiveTab);
    }
    SyncScrollBar();
}

void CRuzaTabWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    CRuzaBaseTabWnd::OnSettingChange(uFlags, lpszSection);
    // A flat row takes its height from the system's scroll bar and its font size from the system
    // font, so both may be out of date after a settings change.
    if (m_bFlat) {
        SetTabsHeight();
        RecalcLayout();
        SyncScrollBar();
    }
}

// ---- options

void CRuzaTabWnd::EnableNewTab(BOOL enable) {
    // The "new tab" placeholder is a real entry at the end of m_arTabs, with a tab id but no
    // window. It is counted in m_iTabsNum, so code that walks the tabs has to expect it.
    if (enable == m_bNewTab)
        return;
    m_bNewTab = enable;
    if (enable) {
        auto* info = new CRuzaTabInfo(CString(), (UINT)-1, NULL, m_nNextTabID, FALSE);
        info->m_bIsNewTab = TRUE;
        m_arTabs.Add(info);
        ++m_iTabsNum;
        // The entry is added directly and not through the base, so the cached count of visible
        // tabs must be marked as unknown here.
        m_nVisibleTabsCache = -1;
        if (AfxHwndOf(m_pToolTip) != NULL)
            m_pToolTip->AddTool(this, m_bCustomToolTips ? LPSTR_TEXTCALLBACK : _T(""), CRect(0, 0, 0, 0), m_nNextTabID);
        ++m_nNextTabID;
    } else if (m_iTabsNum > 0 && IsNewTabPlaceholder(m_iTabsNum - 1)) {
        const BOOL keepLayout = FALSE;
        CRuzaBaseTabWnd::RemoveTab(m_iTabsNum - 1, keepLayout);
    }
    RecalcLayout();
}

void CRuzaTabWnd::EnableInPlaceEdit(BOOL enable) {
    // Only the flat tabs rename in place.
    if (m_bFlat)
        m_bIsInPlaceEdit = enable;
}

void CRuzaTabWnd::AdjustTabRect(CRect& rect) const {
    rect.DeflateRect(GetTabsHeight() / 2, 1);
}

void CRuzaTabWnd::SetActiveTabBoldFont(BOOL bold) {
    // Flat tabs refuse the bold option; their row is measured in bold anyway.
    m_bIsActiveTabBold = m_bFlat ? FALSE : bold;
    RecalcLayout();
    SyncScrollBar();
}

void CRuzaTabWnd::HideTabsWhenEmpty(BOOL hide) {
    if (m_bHideWhenEmpty == hide)
        return;
    m_bHideWhenEmpty = hide;
    RecalcLayout();
    SyncScrollBar();
}

void CRuzaTabWnd::HideSingleTab(BOOL bHide) {
    if (m_bHideSingleTab == bHide)
        return;
    m_bHideSingleTab = bHide;
    RecalcLayout();
    SyncScrollBar();
}

void CRuzaTabWnd::SetFlatFrame(BOOL flat, BOOL redraw) {
    if (m_bFlatFrame == flat)
        return;
    m_bFlatFrame = flat;
    if (redraw && GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}

void CRuzaTabWnd::ShowNavigationButtons(BOOL show) {
    m_bShowButtons = show;
    RecalcLayout();
}

void CRuzaTabWnd::ShowCloseButton(BOOL show) {
    m_bCloseBtn = show;
    RecalcLayout();
}

void CRuzaTabWnd::SetTabCloseButtonMode(int mode) {
    // Out-of-range modes go to the nearest end, which relies on TAB_CLOSE_NONE being the lowest
    // value and TAB_CLOSE_ALL the highest. The mode changes tab widths, so the active tab may have
    // to be scrolled back into view after the layout.
    m_nTabCloseMode = std::min(std::max(mode, (int)TAB_CLOSE_NONE), (int)TAB_CLOSE_ALL);
    RecalcLayout();
    if (m_iActiveTab >= 0)
        EnsureTabVisible(m_iActiveTab);
}

void CRuzaTabWnd::SetMDIFocused(BOOL focused) {
    if (m_bMDIFocused == focused)
        return;
    m_bMDIFocused = focused;
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaTabWnd::SetResizeMode(int mode) {
    // 1 puts the resize edge at the right and 2 at the bottom; other values turn it off.
    m_nResizeMode = mode >= 0 && mode <= 2 ? mode : 0;
    RecalcLayout();
}

BOOL CRuzaTabWnd::SetImageList(UINT uiID, int cx, COLORREF clrTransp) {
    return m_bFlat ? FALSE : CRuzaBaseTabWnd::SetImageList(uiID, cx, clrTransp);
}

BOOL CRuzaTabWnd::SetImageList(HIMAGELIST hImageList) {
    return m_bFlat ? FALSE : CRuzaBaseTabWnd::SetImageList(hImageList);
}

// ---- queries

BOOL CRuzaTabWnd::IsPtInTabArea(CPoint point) const {
    return m_rectTabsArea.PtInRect(point);
}

void CRuzaTabWnd::GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const {
    rectTabAreaTop.SetRectEmpty();
    rectTabAreaBottom.SetRectEmpty();
    if (m_location == LOCATION_TOP)
        rectTabAreaTop = m_rectTabsArea;
    else
        rectTabAreaBottom = m_rectTabsArea;
}

BOOL CRuzaTabWnd::IsMDITab() const {
    CWnd* parent = GetSafeHwnd() != NULL ? GetParent() : NULL;
    return RuzaIsMDIClientArea(parent);
}

int CRuzaTabWnd::GetFirstOrderedTab() const {
    // Follows the same rule as DisplayIndex: the order array counts only when it matches the
    // number of tabs.
    if (m_arTabIndexes.GetSize() == m_iTabsNum && m_iTabsNum > 0)
        return m_arTabIndexes[0];
    return m_nFirstVisibleTab;
}

int CRuzaTabWnd::GetTabFromPoint(CPoint& pt) const {
    if (!m_rectTabsArea.PtInRect(pt))
        return -1;
    if (!IsScrolledByTabs())
        return CRuzaBaseTabWnd::GetTabFromPoint(pt);
    // Tabs overlap in this mode, so the active one is asked first and wins where it shares pixels
    // with a neighbour.
    if (const CRuzaTabInfo* active = TabAt(m_iActiveTab)) {
        const CRect& r = active->m_rect;
        if (active->m_bVisible && r.PtInRect(pt)) {
            const int h = r.Height();
            const int dx = pt.x - r.left, dy = pt.y - r.top;
            // The upper left corner of the active tab is given to the visible tab before it,
            // within a quarter circle. For a height of 18 the limit is 162: a point 5 right and 5
            // down gives 50 and goes to the neighbour, one at 12 and 10 gives 244 and stays with
            // the active tab.
            if (!IsFirstTab(m_iActiveTab) && pt.x < r.left + h && dx * dx + dy * dy < h * h / 2) {
                for (int i = m_iActiveTab - 1; i >= 0; --i) {
                    if (TabAt(i)->m_bVisible)
                        return i;
                }
            }
            return m_iActiveTab;
        }
    }
    for (int position = 0; position < m_iTabsNum; ++position) {
        const int index = DisplayIndex(position);
        const CRuzaTabInfo* info = TabAt(index);
        if (info->m_bVisible && info->m_rect.PtInRect(pt))
            return index;
    }
    return -1;
}

CWnd* CRuzaTabWnd::FindTargetWnd(const CPoint& pt) {
    if (pt.y < GetTabsHeight())
        return NULL;
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (TabAt(i)->m_bVisible && TabAt(i)->m_rect.PtInRect(pt))
            return NULL;
    }
    return GetParent();
}

// ---- reordering

void CRuzaTabWnd::SwapTabs(int nFisrtTabID, int nSecondTabID) {
    CRuzaBaseTabWnd::SwapTabs(nFisrtTabID, nSecondTabID);
    // The offset is the sum of the widths of the tabs scrolled out, so it no longer fits once the
    // order changes. Scrolling by pixels has no such tie and keeps its place.
    if (IsScrolledByTabs()) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
    }
}

void CRuzaTabWnd::MoveTab(int nSource, int nDest) {
    const CRuzaWindowGuard guard(this);
    CRuzaBaseTabWnd::MoveTab(nSource, nDest);
    // The window may be destroyed during the base call, and no member may be touched after that.
    if (!guard.IsAlive())
        return;
    if (IsScrolledByTabs()) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
    }
    if (m_iActiveTab >= 0)
        EnsureTabVisible(m_iActiveTab);
}

// ---- activation

BOOL CRuzaTabWnd::SetActiveTab(int iTab) {
    // Asks the parent, swaps the page windows, scrolls the tab into view, moves the focus and then
    // notifies. The parent, focus handlers and listeners can run any code in between, which is why
    // the guard is checked after those calls.
    if (iTab < 0 || iTab >= m_iTabsNum)
        return FALSE;
    if (iTab == m_iActiveTab) {
        if (IsMDITab())
            ActivateMDITab(iTab);
        return TRUE;
    }
    // A slide that is still running belongs to the previous change of tab and is stopped before a
    // new one can start.
    m_nPointerOffset = 0;
    m_nPointerStep = 0;
    if (GetSafeHwnd() != NULL)
        KillTimer(kTabWndPointerTimer);
    // The placeholder can't become active; a request for it goes to the tab before it. With four
    // entries, the last being the placeholder, 3 becomes 2. If it is the only entry, there is
    // nothing to activate.
    if (m_bNewTab && m_iTabsNum > 0 && IsNewTabPlaceholder(m_iTabsNum - 1)) {
        if (m_iTabsNum < 2)
            return FALSE;
        if (iTab == m_iTabsNum - 1)
            --iTab;
        if (iTab == m_iActiveTab)
            return TRUE;
    }
    // The id is kept because the index may point to another tab, or to none, after the parent has
    // been asked. A TRUE answer from the parent stops the change.
    const int tabId = GetTabID(iTab);
    const CRuzaWindowGuard guard(this, &m_dwTabsVersion);
    if (FireChangingActiveTab(iTab))
        return FALSE;
    if (!guard.IsAlive())
        return FALSE;
    // The parent may have changed the tabs while it was asked.
    iTab = GetTabByID(tabId);
    if (iTab < 0)
        return FALSE;
    const int oldActive = m_iActiveTab;
    // Copied now, since the layout below may move or empty the old tab's rectangle and the pointer
    // slide needs where it was.
    CRect oldRect;
    if (TabAt(oldActive) != NULL)
        oldRect = TabAt(oldActive)->m_rect;
    const BOOL hadActive = oldActive >= 0;
    if (hadActive && m_bHideInactiveWnd && CRuzaWindowGuard::HasLiveWindow(GetTabWnd(oldActive)))
        GetTabWnd(oldActive)->ShowWindow(SW_HIDE);
    m_iActiveTab = iTab;
    SyncScrollBar();
    CWnd* wnd = GetTabWnd(iTab);
    if (wnd == NULL)
        return FALSE;  // the index stays changed
    if (CRuzaWindowGuard::HasLiveWindow(wnd))
        ShowActivatedWindow(wnd);
    EnsureTabVisible(m_iActiveTab);
    if (m_bFlat)
        SyncScrollBar();
    auto* tabbed = GetSafeHwnd() != NULL ? DYNAMIC_DOWNCAST(CRuzaTabbedControlBar, GetParent()) : NULL;
    if (tabbed != NULL && tabbed->GetCaptionFromActiveTab())
        ShowActiveLabelAsCaption(tabbed);
    // The bold label and the close button make the active tab wider, so both the old and the new
    // tab change size. The slide below reads the new tab's rectangle and so has to wait for this
    // layout.
    if (m_bIsActiveTabBold || m_nTabCloseMode != TAB_CLOSE_NONE)
        RecalcLayout();
    if (m_bPointer && !m_bIsMDITab && GetSafeHwnd() != NULL)
        StartPointerSlide(oldRect);
    if (GetSafeHwnd() != NULL)
        Invalidate();  // painted with the next paint, as a tab control does
    // The first activation leaves the focus where it is. A view is activated through its frame, so
    // that the frame knows its active view; other windows get the focus directly. Either can run
    // handlers that destroy this window.
    if (hadActive && CRuzaWindowGuard::HasLiveWindow(wnd)) {
        if (auto* view = DYNAMIC_DOWNCAST(CView, wnd)) {
            if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(view)))
                frame->SetActiveView(view, TRUE);
        } else {
            wnd->SetFocus();
        }
        if (!guard.IsAlive())
            return FALSE;
    }
    if (m_btnClose.GetSafeHwnd() != NULL && CRuzaWindowGuard::HasLiveWindow(wnd))
        m_btnClose.EnableWindow(CanCloseWindow(wnd));
    // Listeners hear of the change when it is complete. If one of them destroys this window the
    // result is still TRUE, but the members must not be used any more.
    FireChangeActiveTab(m_iActiveTab);
    if (!guard.IsAlive())
        return TRUE;
    if (tabbed != NULL && TabAt(m_iActiveTab) != NULL) {
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, TabAt(m_iActiveTab)->m_pWnd)) {
            // Only this one style bit is carried over from the active bar to the tabbed bar that
            // holds it; the tabbed bar's other bits stay.
            const DWORD rollUp = bar->GetControlBarStyle() & 0x10;
            tabbed->SetControlBarStyle((tabbed->GetControlBarStyle() & ~0x10) | rollUp);
            // A floating bar's frame rolls up as its active tab asks.
            if (CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE))) {
                if (rollUp != 0)
                    mini->IsRollDown();
                else
                    mini->IsRollUp();
            }
        }
    }
    return TRUE;
}

// The activated tab's window shows, sized to the pages' area.
void CRuzaTabWnd::ShowActivatedWindow(CWnd* wnd) {
    wnd->ShowWindow(SW_SHOW);
    // When inactive pages stay visible they lie on top of each other, so showing the new one is
    // not enough and it has to be raised.
    if (!m_bHideInactiveWnd)
        wnd->BringWindowToTop();
    if (m_bIsResizeTabWnd) {
        // Twice, so the window gets a size message even at the same size.
        wnd->SetWindowPos(NULL, 0, 0, m_rectWndArea.Width() + 1, m_rectWndArea.Height(),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        wnd->SetWindowPos(NULL, 0, 0, m_rectWndArea.Width(), m_rectWndArea.Height(),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A tabbed pane that takes its caption from the active tab shows its label.
void CRuzaTabWnd::ShowActiveLabelAsCaption(CRuzaTabbedControlBar* tabbed) {
    CString label;
    GetTabLabel(m_iActiveTab, label);
    tabbed->SetWindowText(label);
    if (CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE)))
        mini->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
    else
        tabbed->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
}

// The pointer slides from the tab that was active to the new one.
void CRuzaTabWnd::StartPointerSlide(const CRect& oldRect) {
    const CRect newRect = TabAt(m_iActiveTab)->m_rect;
    // An empty rectangle means that a tab is not shown or that none was active before, so there is
    // no path to slide along.
    if (oldRect.IsRectEmpty() || newRect.IsRectEmpty())
        return;
    const int dx = newRect.left - oldRect.left;
    m_nPointerStep = dx / 3;
    if (m_nPointerStep != 0) {
        // The offset is relative to the new tab, so the pointer starts at the old one and runs to
        // 0. From 10 to 100 the offset starts at -90 with a step of 30. A distance under 3 pixels
        // gives a step of 0 and the pointer jumps.
        m_nPointerOffset = -dx;
        SetTimer(kTabWndPointerTimer, kTabWndPointerElapse, NULL);
    }
}

// Whether a window's system menu lets it close (TRUE without one).
BOOL CRuzaTabWnd::CanCloseWindow(CWnd* wnd) {
    CMenu* menu = wnd->GetSystemMenu(FALSE);
    if (menu == NULL)
        return TRUE;
    // A result of -1 means that the menu has no close command, which counts as not closable, just
    // like a disabled one.
    const UINT state = menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND);
    return state != (UINT)-1 && (state & (MF_DISABLED | MF_GRAYED)) == 0;
}

// ---- the pointer animation

void CRuzaTabWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTabWndPointerTimer) {
        CRuzaBaseTabWnd::OnTimer(nIDEvent);
        return;
    }
    m_nPointerOffset += m_nPointerStep;
    // The slide ends when the offset reaches or passes 0, and it is then set to exactly 0.
    // Starting at -90 with step 30 it goes to -60, -31 and -3, and the fourth tick ends it.
    if ((m_nPointerStep > 0 && m_nPointerOffset >= 0) || (m_nPointerStep < 0 && m_nPointerOffset <= 0) ||
        m_nPointerStep == 0) {
        KillTimer(kTabWndPointerTimer);
        m_nPointerOffset = 0;
        m_nPointerStep = 0;
    } else if (std::abs(m_nPointerStep) >= 2) {
        m_nPointerStep += m_nPointerStep > 0 ? -1 : 1;
    }
    CRect rect;
    GetClientRect(&rect);
    const int pointer = GetPointerAreaHeight();
    // Only the row and the pointer strip beside it are repainted at each tick, which spares the
    // pages.
    if (m_location == LOCATION_BOTTOM)
        rect.top = m_rectTabsArea.top - pointer;
    else
        rect.bottom = m_rectTabsArea.bottom + pointer;
    RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

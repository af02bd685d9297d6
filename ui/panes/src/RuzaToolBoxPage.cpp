/*
 * Implements a toolbox page, a child window that owns its buttons, lays them out as full-width
 * rows or as a grid of image cells, and turns mouse, pan and accessibility input into highlight
 * and selection. Changes to buttons, images, mode or size lead to AdjustLayout, which gives each
 * button its rectangle; painting, hit testing, tooltips and accLocation then rely on those
 * rectangles. A page works for one of two hosts, m_pToolBox or m_pToolBoxEx, and passes clicks and
 * context menus to it. Once its window has been created, the page deletes itself when that window
 * is destroyed.
 */
#include "ui/panes/RuzaToolBoxPage.h"

#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "ui/panes/RuzaToolBox.h"
#include "ui/panes/RuzaToolBoxButton.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/commonctrls.h"
#include "controls/commctrl.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CRuzaToolBoxPage, CRuzaControlBar)

namespace {
// Tooltip type of the toolbox pages.
constexpr UINT kToolBoxPageTipType = 0x80;
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaToolBoxPage, CRuzaControlBar)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CONTEXTMENU()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaToolBoxPage::OnNeedToolTipText)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaToolBoxPage::OnUpdateToolTips)
END_MESSAGE_MAP()

CRuzaToolBoxPage::CRuzaToolBoxPage()
    : m_sizeImage(0, 0),
      m_nCheckedButton(-1),
      m_nHighlightedButton(-1),
      m_pToolBox(NULL),
      m_pToolBoxEx(NULL),
      m_nVertScrollOffset(0),
      m_nVertScrollSize(0),
      m_nVertScrollOffsetPixels(0),
      m_uiBmpResID(0),
      m_nMode(ToolBoxPageMode_Default),
      m_pToolTip(NULL) {}

// The page owns the buttons that AddButton allocated, so pointers from GetButton or FindButtonByID
// end with the page.
CRuzaToolBoxPage::~CRuzaToolBoxPage() {
    for (int i = 0; i < m_arButtons.GetSize(); ++i) delete m_arButtons[i];
    m_arButtons.RemoveAll();
    if (m_pToolTip != NULL) CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
}

// ---------------------------------------------------------------- filling

BOOL CRuzaToolBoxPage::CreatePage(CWnd* parent, LPCTSTR name, UINT id) {
    if (parent == NULL || parent->GetSafeHwnd() == NULL) return FALSE;
    if (!CRuzaBaseControlBar::CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW)), name,
                                       WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id, 0))
        return FALSE;
    // The tooltip needs the page's window, so it comes after CreateEx. Buttons added before this
    // point are registered with it by CreateToolTip.
    CreateToolTip();
    return TRUE;
}

void CRuzaToolBoxPage::SetMode(int mode) {
    // A value other than ToolBoxPageMode_Images falls back to the default mode.
    m_nMode = mode == ToolBoxPageMode_Images ? ToolBoxPageMode_Images : ToolBoxPageMode_Default;
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

BOOL CRuzaToolBoxPage::SetImages(UINT resourceId, CSize size) {
    m_Images.Clear();
    m_Images.SetImageSize(size);
    if (!m_Images.Load(resourceId)) return FALSE;
    m_uiBmpResID = resourceId;
    m_sizeImage = size;
    if (GetSafeHwnd() != NULL) AdjustLayout();
    return TRUE;
}

BOOL CRuzaToolBoxPage::SetImages(HBITMAP bitmap, CSize size) {
    m_Images.Clear();
    m_Images.SetImageSize(size);
    // Zero records that the images came from a bitmap handle and cannot be loaded again, so
    // OnSysColorChange leaves them alone.
    m_uiBmpResID = 0;
    m_sizeImage = size;
    // A NULL bitmap counts as success: the page then has no images, but the given size still
    // shapes its cells.
    const BOOL added = bitmap == NULL || m_Images.AddImage(bitmap) >= 0;
    if (GetSafeHwnd() != NULL) AdjustLayout();
    return added;
}

int CRuzaToolBoxPage::AddButton(LPCTSTR label, int imageIndex) {
    // Takes the lowest free id from 1 up, so with 1, 2 and 4 in use the new button gets 3. The id
    // is separate from the index and ties the button to its tooltip.
    int id = 1;
    while (FindButtonByID(id) != NULL) ++id;
    auto* button = new CRuzaToolBoxButton;
    button->m_strLabel = label != NULL ? label : L"";
    button->m_iImageIndex = imageIndex;
    button->m_iID = id;
    button->m_pPage = this;
    const int index = (int)m_arButtons.Add(button);
    // The tooltip tool starts with an empty rectangle and gets its real one from the AdjustLayout
    // call below.
    if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL)
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, CRect(0, 0, 0, 0), (UINT_PTR)id);
    if (GetSafeHwnd() != NULL) AdjustLayout();
    return index;
}

CRuzaToolBoxButton* CRuzaToolBoxPage::GetButton(int index) const {
    return index >= 0 && index < m_arButtons.GetSize() ? m_arButtons[index] : NULL;
}

CRuzaToolBoxButton* CRuzaToolBoxPage::FindButtonByID(int id) const {
    for (int i = 0; i < m_arButtons.GetSize(); ++i)
        if (m_arButtons[i]->m_iID == id) return m_arButtons[i];
    return NULL;
}

// ---------------------------------------------------------------- geometry

CSize CRuzaToolBoxPage::GetCellSize() const {
    // Image cells leave 6 pixels on each side, so a 16 by 16 image gets a cell of 28 by 28.
    if (m_nMode == ToolBoxPageMode_Images) return CSize(m_sizeImage.cx + 12, m_sizeImage.cy + 12);
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL) GetClientRect(client);
    // A row spans the client width and is as high as the taller of text and image plus 4: text 15
    // and image 16 give 20.
    return CSize(client.Width(), std::max<int>(GetGlobalData().textHeight, m_sizeImage.cy) + 4);
}

int CRuzaToolBoxPage::GetRequiredHeight() const {
    const int count = GetButtonCount();
    const CSize cell = GetCellSize();
    int rows = count;
    if (m_nMode == ToolBoxPageMode_Images) {
        CRect client(0, 0, 0, 0);
        if (GetSafeHwnd() != NULL) GetClientRect(client);
        const int columns = cell.cx > 0 ? client.Width() / cell.cx : 0;
        // Rounds up so that a partly filled last row counts: 10 tools in 4 columns give (10 + 3) /
        // 4 = 3 rows. A page narrower than one cell gets 0 rows here.
        rows = columns > 0 ? (count + columns - 1) / columns : 0;
    }
    // Of the 8 extra pixels, 4 are the gap above the first row that RecalcButtonRects also uses,
    // which leaves 4 below the last.
    return rows * cell.cy + 8;
}

void CRuzaToolBoxPage::SetScrollOffset(int pixels) {
    m_nVertScrollOffsetPixels = pixels;
    RecalcButtonRects();
}

void CRuzaToolBoxPage::RecalcButtonRects() {
    m_nVertScrollSize = 0;
    if (GetSafeHwnd() == NULL) return;
    CRect client;
    GetClientRect(client);
    const CSize cell = GetCellSize();
    // There are two ways to scroll: a positive pixel offset, set through SetScrollOffset, wins
    // over the offset counted in whole rows.
    const BOOL pixels = m_nVertScrollOffsetPixels > 0;
    const int hidden = pixels ? m_nVertScrollOffsetPixels : m_nVertScrollOffset * cell.cy;
    int x = client.left;
    int y = client.top + 4 - hidden;
    const BOOL tips = m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL;
    for (int i = 0; i < m_arButtons.GetSize(); ++i) {
        CRuzaToolBoxButton* button = m_arButtons[i];
        const CRect rect(x, y, x + cell.cx, y + cell.cy);
        // Under pixel scrolling a row cut off at the top stays usable, since its bottom edge is
        // tested. With 10 pixels hidden and 20-pixel rows, the first row runs from -6 to 14 and is
        // kept. Under row scrolling the top edge must be inside too. In both cases a row that
        // crosses the client bottom is hidden.
        const int top = pixels ? rect.bottom : rect.top;
        const BOOL visible = top >= client.top && rect.bottom <= client.bottom;
        // An empty rectangle stands for hidden: OnDraw skips it, HitTest cannot match it and the
        // tooltip has no area there.
        button->m_Rect = visible ? rect : CRect(0, 0, 0, 0);
        if (tips) m_pToolTip->SetToolRect(this, (UINT_PTR)button->m_iID, button->m_Rect);
        x += cell.cx;
        // Wraps when another cell would not fit. At width 140, 28-pixel cells give five columns,
        // as in GetRequiredHeight; in default mode a cell is as wide as the client, so each button
        // wraps.
        if (x + cell.cx > client.right) {
            x = client.left;
            y += cell.cy;
            // Counts the wraps that land at or below the client bottom, including the one after
            // the last button. In a client 100 high with 20-pixel rows, five rows end at y = 104,
            // so the count is 1 and the fifth row can be scrolled to; four rows end at 84 and
            // leave it at 0.
            if (y >= client.bottom) ++m_nVertScrollSize;
        }
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaToolBoxPage::AdjustLayout() {
    // Without a pixel offset, a new layout returns to the first row, because the old row offset
    // may not suit the new size or button count.
    if (m_nVertScrollOffsetPixels <= 0) m_nVertScrollOffset = 0;
    m_nVertScrollSize = 0;
    RecalcButtonRects();
    // Has to follow RecalcButtonRects, which works out the m_nVertScrollSize that decides whether
    // scrolling down is offered.
    UpdateScrollButtons();
    if (GetSafeHwnd() != NULL) RedrawWindow();
}

void CRuzaToolBoxPage::UpdateScrollButtons() {
    if (m_pToolBox == NULL) return;
    CRuzaOutlookWnd* tabs = m_pToolBox->GetToolBoxBar().GetOutlookWnd();
    if (!CRuzaWindowGuard::HasLiveWindow(tabs)) return;
    // The buttons are shared by the pages: a page laid out behind the shown
    // one (added or sized while another is shown) leaves them alone.
    if (m_pToolBox->GetPage(m_pToolBox->GetActivePage()) != this) return;
    tabs->EnableScrollButtons(TRUE, m_nVertScrollOffset > 0, m_nVertScrollSize > 0);
}

int CRuzaToolBoxPage::HitTest(int x, int y) {
    if (GetSafeHwnd() == NULL) return -1;
    CPoint screen(x, y);
    ClientToScreen(&screen);
    // While the mouse is captured, points outside the page or under another window arrive as well;
    // they must not match a tool.
    if (::WindowFromPoint(screen) != GetSafeHwnd()) return -1;
    for (int i = 0; i < m_arButtons.GetSize(); ++i)
        if (m_arButtons[i]->m_Rect.PtInRect(CPoint(x, y))) return i;
    return -1;
}

// ---------------------------------------------------------------- selection

BOOL CRuzaToolBoxPage::SelectButton(int index) {
    // Unlike SetSelected, this accepts a negative index to clear the selection and does not tell
    // the host, which lets CRuzaToolBoxEx::OnClickTool call it on the other pages without setting
    // off further clicks.
    if (index >= GetButtonCount()) return FALSE;
    if (index == m_nCheckedButton) return TRUE;
    if (index < 0) index = -1;
    const int old = m_nCheckedButton;
    if (CRuzaToolBoxButton* button = GetButton(old)) button->m_bIsSelected = FALSE;
    // The index and both flags change before the redraws, because RedrawButton paints at once and
    // OnDraw reads the flags.
    m_nCheckedButton = index;
    if (CRuzaToolBoxButton* button = GetButton(index)) button->m_bIsSelected = TRUE;
    RedrawButton(old);
    RedrawButton(index);
    return TRUE;
}

BOOL CRuzaToolBoxPage::SetSelected(int index) {
    // A click beside the tools arrives here as -1 and is refused, so the present selection stays.
    if (index < 0 || index >= GetButtonCount()) return FALSE;
    const int old = m_nCheckedButton;
    if (CRuzaToolBoxButton* button = GetButton(old)) button->m_bIsSelected = FALSE;
    m_nCheckedButton = index;
    m_arButtons[index]->m_bIsSelected = TRUE;
    RedrawButton(old);
    RedrawButton(index);
    // There is no early return for a tool that is already selected, so clicking it again still
    // reaches the host.
    if (m_pToolBox != NULL)
        m_pToolBox->OnClickTool(m_pToolBox->GetPageNumber(this), index);
    else if (m_pToolBoxEx != NULL)
        m_pToolBoxEx->OnClickTool(m_pToolBoxEx->GetPageNumber(this), index);
    return TRUE;
}

void CRuzaToolBoxPage::HighlightButton(int index) {
    if (index == m_nHighlightedButton) return;
    const int old = m_nHighlightedButton;
    if (CRuzaToolBoxButton* button = GetButton(old)) {
        button->m_bIsHighlighted = FALSE;
        if (GetSafeHwnd() != NULL) InvalidateRect(button->m_Rect);
    }
    // The index is not range-checked; GetButton gives NULL for -1 or a bad index, and then no
    // button is lit.
    m_nHighlightedButton = index;
    if (CRuzaToolBoxButton* button = GetButton(index)) {
        button->m_bIsHighlighted = TRUE;
        if (GetSafeHwnd() != NULL) InvalidateRect(button->m_Rect);
    }
    // Both rectangles were just invalidated, so the old and the new tool are repainted together
    // here.
    if (GetSafeHwnd() != NULL) UpdateWindow();
}

void CRuzaToolBoxPage::RedrawButton(int index) {
    CRuzaToolBoxButton* button = GetButton(index);
    if (button == NULL || GetSafeHwnd() == NULL) return;
    RedrawWindow(button->m_Rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- painting

void CRuzaToolBoxPage::DoPaint(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    CRuzaMemDC memDC(*pDC, this);
    CDC& dc = memDC.GetDC();
    CRuzaVisualManager::GetInstance()->OnFillBarBackground(&dc, this, client, client);

    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The derived images are rebuilt just when the system's button face colour differs from the
    // one they were last made for.
    if (m_Images.GetCount() > 0 && m_clrImagesFace != face) {
        m_clrImagesFace = face;
        m_Images.CreateDerivedImages(0);
        m_Images.CreateDerivedImages(1);
    }
    CSize size = m_sizeImage;
    const double scale = GetGlobalData().GetImageScale();
    // Adding 0.5 rounds to the nearest pixel: 15 at a scale of 1.25 is 18.75 and becomes 19.
    if (scale != 1.0) size = CSize((int)(size.cx * scale + 0.5), (int)(size.cy * scale + 0.5));
    CRuzaImageDrawScope scope;
    scope.bGrey = CRuzaVisualManager::GetInstance()->IsGrayscaleImages();
    const BOOL drawing = m_Images.GetCount() > 0 && m_Images.BeginDraw(scope, size.cx, size.cy);
    // The scope is a local of this method, so the member may point to it just while the buttons
    // draw and is reset right after EndDraw.
    m_pDrawScope = drawing ? &scope : NULL;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    for (int i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->OnDraw(&dc);
    if (drawing) m_Images.EndDraw(scope);
    m_pDrawScope = NULL;
    dc.SelectObject(oldFont);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}

BOOL CRuzaToolBoxPage::OnEraseBkgnd(CDC*) {
    // TRUE tells Windows that no erasing is needed; DoPaint fills the whole client area itself,
    // and erasing first would flicker.
    return TRUE;
}

// ---------------------------------------------------------------- messages

void CRuzaToolBoxPage::OnSize(UINT type, int cx, int cy) {
    CRuzaBaseControlBar::OnSize(type, cx, cy);
    AdjustLayout();
}

void CRuzaToolBoxPage::OnLButtonDown(UINT flags, CPoint point) {
    Default();
    const CRuzaWindowGuard guard(this);
    // Moving the focus runs other windows' handlers, which may destroy this page, hence the guard
    // around it.
    SetFocus();
    if (!guard.IsAlive()) return;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    // With the capture released and no tool counted as hot, the next mouse move over a tool
    // highlights it and takes the capture again.
    m_nHighlightedButton = -1;
    SetSelected(HitTest(point.x, point.y));
}

// The window class has CS_DBLCLKS, so the second press of a double click comes here and is dropped
// instead of selecting and notifying again.
void CRuzaToolBoxPage::OnLButtonDblClk(UINT, CPoint) {}

void CRuzaToolBoxPage::OnMouseMove(UINT flags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaControlBar::OnMouseMove(flags, point);
    if (!guard.IsAlive()) return;
    const int hot = HitTest(point.x, point.y);
    if (hot == m_nHighlightedButton) return;
    const int old = m_nHighlightedButton;
    HighlightButton(hot);
    // The capture is held while a tool is hot, so that moves outside the page still arrive and can
    // clear the highlight. It is taken on the step from no tool to a tool and given back on the
    // way out.
    if (hot == -1) {
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    } else if (old == -1) {
        SetCapture();
    }
}

void CRuzaToolBoxPage::OnContextMenu(CWnd* wnd, CPoint point) {
    CPoint client = point;
    ScreenToClient(&client);
    const int tool = HitTest(client.x, client.y);
    // The tool under the pointer becomes selected without a click being reported; a point beside
    // the tools clears the selection.
    SelectButton(tool);
    // The capture and highlight are dropped before the menu opens, since the menu needs the mouse
    // for itself.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    HighlightButton(-1);
    m_nHighlightedButton = -1;
    // The host's menu handler may destroy the page, so the base class is called just if the window
    // is still there.
    const CRuzaWindowGuard guard(this);
    BOOL shown = FALSE;
    if (m_pToolBox != NULL)
        shown = m_pToolBox->OnShowToolboxMenu(point, this, tool);
    else if (m_pToolBoxEx != NULL)
        shown = m_pToolBoxEx->OnShowToolboxMenu(point, this, tool);
    if (!shown && guard.IsAlive()) CRuzaControlBar::OnContextMenu(wnd, point);
}

void CRuzaToolBoxPage::OnSysColorChange() {
    Default();
    if (m_uiBmpResID != 0) {
        m_Images.Clear();
        m_Images.SetImageSize(m_sizeImage);
        m_Images.Load(m_uiBmpResID);
        RedrawWindow();
    }
}

void CRuzaToolBoxPage::OnDestroy() {
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    // A page destroyed while its host lives leaves the host's list, so that
    // no tab or group keeps a window that is gone.
    if (m_pToolBox != NULL) {
        CRuzaOutlookWnd* tabs = m_pToolBox->GetToolBoxBar().GetOutlookWnd();
        // The lookup must come before the host pointers are cleared and while the window handle is
        // still valid, because the host identifies the page by them.
        const int tab = m_pToolBox->GetPageNumber(this);
        if (tab >= 0 && CRuzaWindowGuard::HasLiveWindow(tabs)) tabs->RemoveTab(tab);
    } else if (m_pToolBoxEx != NULL) {
        const int group = m_pToolBoxEx->GetPageNumber(this);
        if (group >= 0 && m_pToolBoxEx->GetSafeHwnd() != NULL) m_pToolBoxEx->RemoveGroup(group);
    }
    m_pToolBox = NULL;
    m_pToolBoxEx = NULL;
    CRuzaControlBar::OnDestroy();
}

void CRuzaToolBoxPage::OnNcDestroy() {
    CRuzaControlBar::OnNcDestroy();
    // The page must therefore be created with new, and neither this method nor a caller may touch
    // it afterwards.
    delete this;
}

BOOL CRuzaToolBoxPage::OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) {
    // Panning by rows is for pages in m_pToolBox; under m_pToolBoxEx the host moves the page
    // through SetScrollOffset.
    if (m_pToolBoxEx != NULL || m_pToolBox == NULL) return FALSE;
    const int dy = to.y - from.y;
    if (dy == 0) return FALSE;
    const int height = GetCellSize().cy;
    if (height <= 0 || std::abs(dy) < height) return FALSE;
    // Part rows are dropped: a drag of 50 pixels over 20-pixel rows scrolls 2 rows, and a drag
    // shorter than one row was refused above.
    const int rows = std::abs(dy) / height;
    CRuzaToolBox* box = m_pToolBox;
    const CRuzaWindowGuard guard(this);
    for (int i = 0; i < rows && guard.IsAlive(); ++i) {
        // Dragging up needs rows left below, dragging down needs rows hidden above. At either end
        // the drag distance is reported through overPan and the loop stops.
        if ((dy < 0 && m_nVertScrollSize == 0) || (dy > 0 && m_nVertScrollOffset == 0)) {
            overPan.cy = dy;
            break;
        }
        box->OnScroll(dy < 0);
    }
    return TRUE;
}

// ---------------------------------------------------------------- tooltips

void CRuzaToolBoxPage::CreateToolTip() {
    if (!CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, kToolBoxPageTipType)) return;
    // Registers the buttons that exist already, both on first creation and when OnUpdateToolTips
    // builds the tooltip anew.
    for (int i = 0; i < m_arButtons.GetSize(); ++i)
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, CRect(0, 0, 0, 0), (UINT_PTR)m_arButtons[i]->m_iID);
}

LRESULT CRuzaToolBoxPage::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if ((wParam & kToolBoxPageTipType) != 0) {
        CreateToolTip();
        // The tools were just added with empty rectangles, and the layout pass supplies the real
        // ones.
        AdjustLayout();
    }
    return 0;
}

BOOL CRuzaToolBoxPage::PreTranslateMessage(MSG* pMsg) {
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // The tooltip control follows the pointer through the messages relayed to it here; the
        // base class still gets each message afterwards.
        if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL) m_pToolTip->RelayEvent(pMsg);
        break;
    default:
        break;
    }
    return CRuzaControlBar::PreTranslateMessage(pMsg);
}

BOOL CRuzaToolBoxPage::OnNeedToolTipText(UINT, NMHDR* pNMH, LRESULT*) {
    // One buffer for every page, valid until the next request.
    static CString s_toolBoxTipText;
    // Labels are offered as tips just in image mode, where OnDraw leaves them out, and not while a
    // popup menu is active.
    if (m_nMode != ToolBoxPageMode_Images || m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL ||
        pNMH->hwndFrom != m_pToolTip->GetSafeHwnd() || CRuzaPopupMenu::GetActiveMenu() != NULL)
        return FALSE;
    // idFrom is the button id that was passed to AddTool, not an index.
    const CRuzaToolBoxButton* button = FindButtonByID((int)pNMH->idFrom);
    if (button == NULL) return FALSE;
    // The text is copied into the static buffer because the tooltip reads the pointer after this
    // method has returned.
    s_toolBoxTipText = button->m_strLabel;
    reinterpret_cast<TOOLTIPTEXTW*>(pNMH)->lpszText = const_cast<LPWSTR>((LPCWSTR)s_toolBoxTipText);
    return TRUE;
}

// ---------------------------------------------------------------- accessibility

CRuzaToolBoxButton* CRuzaToolBoxPage::AccTool(const VARIANT& child) const {
    // Child ids are the button index plus one, so id 1 is button 0; an id past the last button
    // gives NULL.
    return RuzaAcc::IsChild(child) ? GetButton((int)child.lVal - 1) : NULL;
}

HRESULT CRuzaToolBoxPage::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    CWnd* host = m_pToolBoxEx != NULL ? static_cast<CWnd*>(m_pToolBoxEx) : static_cast<CWnd*>(m_pToolBox);
    if (host == NULL || host->GetSafeHwnd() == NULL) return S_FALSE;
    ::AccessibleObjectFromWindow(host->GetSafeHwnd(), (DWORD)OBJID_WINDOW, IID_IAccessible, (void**)ppdispParent);
    return *ppdispParent != NULL ? S_OK : S_FALSE;
}

HRESULT CRuzaToolBoxPage::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    *pcountChildren = GetButtonCount();
    return S_OK;
}

HRESULT CRuzaToolBoxPage::get_accChild(VARIANT, IDispatch** ppdispChild) {
    if (ppdispChild == NULL) return E_INVALIDARG;
    *ppdispChild = NULL;
    return S_FALSE;  // tools are simple children
}

HRESULT CRuzaToolBoxPage::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == NULL) return E_INVALIDARG;
    *pszName = NULL;
    if (RuzaAcc::IsSelf(varChild)) {
        // The fixed text serves just while there is no window; otherwise the window text replaces
        // it, which begins as the name given to CreatePage.
        CString text = L"Toolbox Page";
        if (GetSafeHwnd() != NULL) GetWindowText(text);
        return RuzaAcc::AnswerText(text, pszName, FALSE);
    }
    const CRuzaToolBoxButton* tool = AccTool(varChild);
    return tool != NULL ? RuzaAcc::AnswerText(tool->m_strLabel, pszName, FALSE) : S_FALSE;
}

HRESULT CRuzaToolBoxPage::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    if (pszDescription == NULL) return E_INVALIDARG;
    *pszDescription = NULL;
    if (RuzaAcc::IsSelf(varChild)) return RuzaAcc::AnswerText(L"Toolbox Page", pszDescription, FALSE);
    return AccTool(varChild) != NULL ? RuzaAcc::AnswerText(L"Toolbox Item", pszDescription, FALSE) : S_FALSE;
}

HRESULT CRuzaToolBoxPage::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL) return E_INVALIDARG;
    if (RuzaAcc::IsSelf(varChild)) return RuzaAcc::AnswerNumber(ROLE_SYSTEM_LIST, pvarRole);
    return AccTool(varChild) != NULL ? RuzaAcc::AnswerNumber(ROLE_SYSTEM_LISTITEM, pvarRole) : S_FALSE;
}

HRESULT CRuzaToolBoxPage::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == NULL) return E_INVALIDARG;
    if (RuzaAcc::IsSelf(varChild)) return RuzaAcc::AnswerNumber(0, pvarState);
    const CRuzaToolBoxButton* tool = AccTool(varChild);
    if (tool == NULL) return S_FALSE;
    LONG state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    // Tools have no windows and so no keyboard focus of their own; the selected one is reported as
    // focused.
    if (tool->m_bIsSelected) state |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    return RuzaAcc::AnswerNumber(state, pvarState);
}

HRESULT CRuzaToolBoxPage::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    if (pszDefaultAction == NULL) return E_INVALIDARG;
    *pszDefaultAction = NULL;
    return AccTool(varChild) != NULL ? RuzaAcc::AnswerText(L"Double-click", pszDefaultAction, FALSE) : S_FALSE;
}

HRESULT CRuzaToolBoxPage::accSelect(long flagsSelect, VARIANT varChild) {
    // The flags are compared whole, so a combination of the two is refused as well.
    if (AccTool(varChild) == NULL || (flagsSelect != SELFLAG_TAKEFOCUS && flagsSelect != SELFLAG_TAKESELECTION))
        return S_FALSE;
    // This moves the selection quietly, while accDoDefaultAction goes through SetSelected and so
    // reaches the host like a click.
    SelectButton((int)varChild.lVal - 1);
    return S_OK;
}

HRESULT CRuzaToolBoxPage::accDoDefaultAction(VARIANT varChild) {
    if (AccTool(varChild) == NULL) return S_FALSE;
    return SetSelected((int)varChild.lVal - 1) ? S_OK : S_FALSE;
}

HRESULT CRuzaToolBoxPage::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL) return E_INVALIDARG;
    if (GetSafeHwnd() == NULL) return S_FALSE;
    CRect rect;
    if (RuzaAcc::IsSelf(varChild)) {
        GetWindowRect(rect);
    } else if (const CRuzaToolBoxButton* tool = AccTool(varChild)) {
        // A tool scrolled out of view has an empty rectangle and is reported with zero size at the
        // client area's top left corner.
        rect = tool->m_Rect;
        ClientToScreen(rect);
    } else {
        return S_FALSE;
    }
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaToolBoxPage::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    CPoint point(xLeft, yTop);
    if (GetSafeHwnd() != NULL) ScreenToClient(&point);
    const int tool = HitTest(point.x, point.y);
    // Button 2 is answered as child 3, and a point that hits no tool is answered as the page
    // itself.
    return RuzaAcc::AnswerNumber(tool >= 0 ? tool + 1 : CHILDID_SELF, pvarChild);
}

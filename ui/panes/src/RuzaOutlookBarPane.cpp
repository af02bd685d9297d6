/*
 * Keeps a vertical stack of buttons that scrolls inside the pane and can be moved between outlook
 * bars. The scroll state is m_nOffset, the pixels by which the stack is shifted up, and
 * m_iFirstVisibleButton. The scroll methods change both and then call AdjustLocations, which
 * recomputes the button rectangles, shows or hides the two scroll buttons and sets m_bScrollDown
 * for the next step. Presses on the scroll buttons are caught in PreTranslateMessage and repeated
 * by timers, while wheel and pan input goes through ScrollBy. DoPaint and the hit tests on the
 * stack depend on the rectangles from the latest layout.
 */
#include "ui/panes/RuzaOutlookBarPane.h"

#include "afx/menu.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaGestureConfig.h"
#include "ui/foundation/RuzaGestureManager.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/input.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaOutlookBarPane, CRuzaToolBar, 1)

CSize CRuzaOutlookBarPane::m_csSharedImage(0, 0);

// The list is built on the first call and every caller gets the same object. The size of its
// images is kept beside it in m_csSharedImage.
CRuzaToolBarImages& CRuzaOutlookBarPane::SharedImages() {
    static CRuzaToolBarImages images;
    return images;
}

namespace {
// The scroll buttons sit this far from the client's corners.
constexpr int kOutlookPaneScrollGap = 5;
// The scroll buttons' glyphs.
constexpr int kOutlookPaneGlyphUp = 24;
constexpr int kOutlookPaneGlyphDown = 13;
// The customise-menu items a pane greys.
constexpr UINT kOutlookPaneGreyedItems[] = {16914, 16915, 16916, 16913, 16917, 16910, 16911};
// The bar-style bits the pane drops at creation.
constexpr DWORD kOutlookPaneStyleMask = 0xFFBFF0FF;
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaOutlookBarPane, CRuzaToolBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_NCCALCSIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CRuzaOutlookBarPane::CRuzaOutlookBarPane()
    : m_clrRegText((COLORREF)-1),
      m_clrTransparentColor(RGB(255, 0, 255)),
      m_clrBackColor((COLORREF)-1),
      m_uiBackImageId(0),
      m_nOffset(0),
      m_iFirstVisibleButton(0),
      m_bScrollDown(FALSE),
      m_bUseOwnImageList(FALSE),
      m_csImage(0, 0),
      m_bIsBackgroundTexture(FALSE),
      m_nExtraSpace(0),
      m_hRecentOutlookWnd(NULL),
      m_bDontAdjustLayout(FALSE),
      m_bPageScrollMode(FALSE) {
    // The colour goes to both lists because SetOwnImageList can still choose either of them after
    // construction.
    SharedImages().SetTransparentColor(m_clrTransparentColor);
    m_Images.SetTransparentColor(m_clrTransparentColor);
    m_bLocked = TRUE;
    SetDisableWithoutHandler(FALSE);
    for (CRuzaButton* button : {&m_btnUp, &m_btnDown}) {
        button->m_nFlatStyle = CRuzaButton::BUTTONSTYLE_3D;
        button->m_bDrawFocus = FALSE;
    }
}

CRuzaOutlookBarPane::~CRuzaOutlookBarPane() = default;

// The control bar style is applied only once the window exists; a failed base creation returns
// before it.
BOOL CRuzaOutlookBarPane::Create(CWnd* parent, DWORD style, UINT id, DWORD controlBarStyle) {
    if (!CRuzaToolBar::Create(parent, style, id)) return FALSE;
    SetControlBarStyle(controlBarStyle);
    return TRUE;
}

// The glyph size plus 6 pixels each way, so a 9 by 9 glyph gives a 15 by 15 button.
// AdjustLocations places the buttons without resizing them, so it must use the same size as
// OnCreate.
CSize CRuzaOutlookBarPane::ScrollButtonSize() {
    return CRuzaMenuGlyphImages::GetSize() + CSize(6, 6);
}

// Gives NULL for a button of another class as well as for a missing one, so callers have to test
// the result.
CRuzaOutlookButton* CRuzaOutlookBarPane::ButtonAt(int index) const {
    return DYNAMIC_DOWNCAST(CRuzaOutlookButton, GetButton(index));
}

int CRuzaOutlookBarPane::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaToolBar::OnCreate(lpcs) == -1) return -1;
    CRuzaGestureConfig config;
    // Vertical movement from this one-finger pan is handled in OnPanGesture.
    config.EnablePan(TRUE, GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA);
    GetGestureManager().SetGestureConfig(GetSafeHwnd(), config);
    // Clears the bits that are zero in the mask, 0x00400F00, and keeps the others as the creator
    // set them.
    SetBarStyle(GetBarStyle() & kOutlookPaneStyleMask);
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const CRect rect(CPoint(0, 0), ScrollButtonSize());
    // Without WS_VISIBLE both scroll buttons start hidden. Their position here is provisional too:
    // AdjustLocations moves and shows them when there is something to scroll to.
    m_btnUp.Create(_T(""), WS_CHILD | BS_PUSHBUTTON, rect, this, (UINT)-1);
    m_btnUp.SetStdImage(kOutlookPaneGlyphUp, 0);
    m_btnDown.Create(_T(""), WS_CHILD | BS_PUSHBUTTON, rect, this, (UINT)-1);
    m_btnDown.SetStdImage(kOutlookPaneGlyphDown, 0);
    for (CRuzaButton* button : {&m_btnUp, &m_btnDown})
        button->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    return 0;
}

void CRuzaOutlookBarPane::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
    // From an empty rectangle, the four values CalcInsideRect leaves are pure edge offsets.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, FALSE);
    params->rgrc[0].left -= inside.left;
    params->rgrc[0].top -= inside.top;
    params->rgrc[0].right -= inside.right;
    params->rgrc[0].bottom -= inside.bottom;
}

// Reports the present client size whatever the arguments, so the pane accepts the size its
// container gives it instead of asking for one that fits its buttons.
CSize CRuzaOutlookBarPane::CalcFixedLayout(BOOL, BOOL) {
    CRect client;
    GetClientRect(client);
    return client.Size();
}

// ---------------------------------------------------------------- buttons

BOOL CRuzaOutlookBarPane::AddButtonWithImage(int image, LPCTSTR label, UINT command, int at) {
    // The button is filled in before it is inserted, because AdjustLayout measures its text and
    // image. AddButtonWithIcon passes an image of -1 when it has no usable picture.
    auto* button = new CRuzaOutlookButton;
    button->m_nID = command;
    button->m_strText = label != NULL ? label : _T("");
    button->SetImage(image);
    button->m_bText = AreTextLabels();
    button->m_bImage = TRUE;
    InsertButtonObject(button, at);
    AdjustLayout();
    return TRUE;
}

// Returns the index AddImage gives, or -1 for a null bitmap or one whose size cannot be read.
int CRuzaOutlookBarPane::AddImageToList(HBITMAP bitmap) {
    if (bitmap == NULL) return -1;
    CRuzaToolBarImages& images = GetImagesInUse();
    if (images.GetCount() == 0) {
        BITMAP info = {};
        if (::GetObject(bitmap, sizeof(info), &info) == 0) return -1;
        const CSize size(info.bmWidth, info.bmHeight);
        // Only the first bitmap sets the image size of the list. The same size is stored in the
        // member that belongs to the list in use, own or shared.
        images.SetImageSize(size);
        (m_bUseOwnImageList ? m_csImage : m_csSharedImage) = size;
    }
    return images.AddImage(bitmap, TRUE);
}

BOOL CRuzaOutlookBarPane::AddButtonWithIcon(HICON icon, LPCTSTR label, UINT command, int at, BOOL alphaBlend) {
    ICONINFO info = {};
    // A null or unreadable icon still yields a button, so the command stays reachable through its
    // label.
    if (icon == NULL || !::GetIconInfo(icon, &info)) return AddButtonWithImage(-1, label, command, at);
    // The colour bitmap gives the size directly. A monochrome icon has only a mask with both
    // halves stacked, so a 32 by 64 mask means a 32 by 32 icon.
    CSize size(0, 0);
    BITMAP bitmap = {};
    if (info.hbmColor != NULL && ::GetObject(info.hbmColor, sizeof(bitmap), &bitmap) != 0)
        size = CSize(bitmap.bmWidth, bitmap.bmHeight);
    else if (info.hbmMask != NULL && ::GetObject(info.hbmMask, sizeof(bitmap), &bitmap) != 0)
        size = CSize(bitmap.bmWidth, bitmap.bmHeight / 2);  // monochrome: two halves
    int index = -1;
    if (size.cx > 0 && size.cy > 0) {
        CRuzaToolBarImages& images = GetImagesInUse();
        if (alphaBlend) {
            // AddIcon does not pass through AddImageToList, so an empty list has to be given its
            // image size here as well.
            if (images.GetCount() == 0) {
                images.SetImageSize(size);
                (m_bUseOwnImageList ? m_csImage : m_csSharedImage) = size;
            }
            index = images.AddIcon(icon, TRUE);
        } else {
            // Without alpha blending the icon is drawn onto a bitmap filled with the transparent
            // colour, and the pixels it leaves uncovered keep that colour.
            CClientDC screen(NULL);
            CDC dc;
            dc.CreateCompatibleDC(&screen);
            CBitmap image;
            image.CreateCompatibleBitmap(&screen, size.cx, size.cy);
            CBitmap* old = dc.SelectObject(&image);
            if (m_clrTransparentColor != (COLORREF)-1) dc.FillSolidRect(0, 0, size.cx, size.cy, m_clrTransparentColor);
            ::DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, NULL, DI_NORMAL);
            // The bitmap has to leave this DC before the list uses it, since a bitmap can be
            // selected into only one DC at a time.
            dc.SelectObject(old);
            index = AddImageToList((HBITMAP)image.GetSafeHandle());
        }
    }
    // GetIconInfo creates these bitmaps for the caller, who must delete them or leak GDI objects
    // on each call. The colour one is null for a monochrome icon.
    if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
    return AddButtonWithImage(index, label, command, at);
}

// Ignored once there are buttons: their image numbers index the list that was in use when they
// were added, and would point at other pictures after a switch.
void CRuzaOutlookBarPane::SetOwnImageList(BOOL own) {
    if (GetCount() > 0) return;
    m_bUseOwnImageList = own;
}

// Reaches the pane's own list, not the shared one. The colour is also the fill behind icons added
// later without alpha blending.
void CRuzaOutlookBarPane::SetTransparentColor(COLORREF color) {
    m_clrTransparentColor = color;
    m_Images.SetTransparentColor(color);
}

void CRuzaOutlookBarPane::SetButtonSpacing(int spacing) {
    // A negative spacing becomes 0. The layout puts this gap above the first button as well as
    // after each one.
    m_nExtraSpace = std::max(0, spacing);
    if (GetSafeHwnd() != NULL) AdjustLocations();
}

void CRuzaOutlookBarPane::RemoveAllButtons() {
    CRuzaToolBar::RemoveAllButtons();
    // The offset and first index describe the stack just removed, so they must not survive into
    // the next one.
    ResetScroll();
    if (GetSafeHwnd() != NULL) {
        UpdateWindow();
        Invalidate();
    }
}

void CRuzaOutlookBarPane::ResetScroll() {
    m_iFirstVisibleButton = 0;
    m_nOffset = 0;
    // Returns at once when there is no window, so the reset also works before creation.
    AdjustLocations();
}

// Replaces the buttons with clones and leaves the source untouched. The source must not be the
// pane's own list, which is emptied first. No layout is done here; RestoreOriginalState follows
// with AdjustLayout.
void CRuzaOutlookBarPane::CopyButtons(const CObList& source) {
    RemoveAllButtons();
    for (POSITION pos = source.GetHeadPosition(); pos != NULL;) {
        auto* from = static_cast<CRuzaToolbarButton*>(source.GetNext(pos));
        if (from == NULL) continue;
        // Creating through the runtime class keeps the derived type of each button. A class that
        // cannot be created dynamically gives NULL, and that button is left out.
        auto* copy = static_cast<CRuzaToolbarButton*>(from->GetRuntimeClass()->CreateObject());
        if (copy == NULL) continue;
        copy->CopyFrom(*from);
        copy->OnChangeParentWnd(this);
        m_Buttons.AddTail(copy);
    }
}

BOOL CRuzaOutlookBarPane::CanBeRestored() const {
    return !GetOriginalButtons().IsEmpty();
}

// Returns FALSE and keeps the current buttons when no original set is stored.
BOOL CRuzaOutlookBarPane::RestoreOriginalState() {
    if (GetOriginalButtons().IsEmpty()) return FALSE;
    CopyButtons(GetOriginalButtons());
    AdjustLayout();
    if (GetSafeHwnd() != NULL) RedrawWindow();
    return TRUE;
}

// Rebuilds the pane when its original set no longer matches the saved one. Returns FALSE when
// nothing was saved or when both sets hold equal buttons in the same order.
BOOL CRuzaOutlookBarPane::ApplyResourceChanges(const CObList& savedOriginal) {
    if (savedOriginal.IsEmpty()) return FALSE;
    m_bResourceWasChanged = FALSE;
    const CObList& original = GetOriginalButtons();
    // Sets of different length count as changed without a comparison: 5 saved buttons against 6 go
    // straight to the rebuild.
    if (savedOriginal.GetCount() == original.GetCount()) {
        BOOL same = TRUE;
        POSITION a = savedOriginal.GetHeadPosition();
        POSITION b = original.GetHeadPosition();
        while (a != NULL && b != NULL && same) {
            auto* x = static_cast<CRuzaToolbarButton*>(savedOriginal.GetNext(a));
            auto* y = static_cast<CRuzaToolbarButton*>(original.GetNext(b));
            // A null entry on either side counts as a difference.
            same = x != NULL && y != NULL && x->CompareWith(*y);
        }
        if (same) return FALSE;
    }
    RestoreOriginalState();
    return TRUE;
}

// The caller owns the returned button. One of another class is deleted here, so it neither leaks
// nor enters the stack.
CRuzaToolbarButton* CRuzaOutlookBarPane::CreateDroppedButton(COleDataObject* data) {
    CRuzaToolbarButton* button = CRuzaToolbarButton::CreateFromOleData(data);
    if (button == NULL) return NULL;
    if (!button->IsKindOf(RUNTIME_CLASS(CRuzaOutlookButton))) {
        delete button;
        return NULL;
    }
    return button;
}

DROPEFFECT CRuzaOutlookBarPane::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
    // A temporary button is built only to learn the class of the dragged data, so the cursor
    // refuses the same kinds that CreateDroppedButton rejects.
    CRuzaToolbarButton* dragged = CRuzaToolbarButton::CreateFromOleData(data);
    const BOOL outlook = dragged != NULL && dragged->IsKindOf(RUNTIME_CLASS(CRuzaOutlookButton));
    delete dragged;
    if (!outlook) return DROPEFFECT_NONE;
    CRect rect;
    // Dragging over a visible scroll button moves the stack one step per call and offers no drop
    // there, which lets the user reach a place that is out of view.
    if (m_btnUp.GetSafeHwnd() != NULL && m_btnUp.IsWindowVisible()) {
        m_btnUp.GetWindowRect(rect);
        ScreenToClient(rect);
        if (rect.PtInRect(point)) {
            ScrollUp();
            return DROPEFFECT_NONE;
        }
    }
    if (m_btnDown.GetSafeHwnd() != NULL && m_btnDown.IsWindowVisible()) {
        m_btnDown.GetWindowRect(rect);
        ScreenToClient(rect);
        if (rect.PtInRect(point)) {
            ScrollDown();
            return DROPEFFECT_NONE;
        }
    }
    return CRuzaToolBar::OnDragOver(data, keyState, point);
}

BOOL CRuzaOutlookBarPane::EnableCustomizeMenuItems(CRuzaToolbarButton* button, CMenu* menu) {
    if (IsCustomizeMode() && menu != NULL)
        for (UINT id : kOutlookPaneGreyedItems)
            menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    // The base class runs in either mode, but its result is dropped and the answer is TRUE.
    CRuzaToolBar::EnableCustomizeMenuItems(button, menu);
    return TRUE;
}

// ---------------------------------------------------------------- layout

void CRuzaOutlookBarPane::AdjustLocations() {
    // Callers may change the spacing or scroll state before the window exists; there is no client
    // area to lay out then.
    if (GetSafeHwnd() == NULL) return;
    const CSize scroll = ScrollButtonSize();
    CRect client;
    GetClientRect(client);
    const CSize image = GetImageSizeInUse();
    CSize defaultSize(client.Width() - 2, image.cy);
    if (IsButtonExtraSizeAvailable()) defaultSize += CRuzaVisualManager::GetInstance()->GetButtonExtraBorder();

    // Both dimensions must hold a scroll button and its gap, or neither button is shown. For a 15
    // by 15 button the client has to be at least 20 by 20.
    const BOOL roomForButtons =
        client.Width() >= scroll.cx + kOutlookPaneScrollGap && client.Height() >= scroll.cy + kOutlookPaneScrollGap;
    if (m_btnUp.GetSafeHwnd() != NULL) {
        if (m_iFirstVisibleButton == 0 || !roomForButtons) {
            m_btnUp.ShowWindow(SW_HIDE);
        } else {
            m_btnUp.SetWindowPos(NULL, client.right - scroll.cx - kOutlookPaneScrollGap,
                                 client.top + kOutlookPaneScrollGap, -1, -1,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_btnUp.ShowWindow(SW_SHOWNOACTIVATE);
        }
    }

    CClientDC dc(this);
    // Labels must be measured in the font DoPaint draws them with, or the rectangles would not fit
    // the text.
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    // The stack starts above the client once scrolled: spacing 4 and offset 50 put the first
    // button at client.top - 46.
    int y = client.top + m_nExtraSpace - m_nOffset;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL) continue;
        button->m_bText = AreTextLabels();
        if (auto* outlook = DYNAMIC_DOWNCAST(CRuzaOutlookButton, button)) {
            outlook->m_sizeImage.cx = image.cx;
            outlook->m_sizeImage.cy = image.cy;
        }
        const CSize size = button->OnCalculateSize(&dc, defaultSize, FALSE);
        // The width is capped one pixel below the client's and the remainder is split evenly. In a
        // client 101 wide, a button 60 wide starts at (101 - 1 - 60) / 2 = 20.
        const int w = std::min<int>(client.Width() - 1, size.cx);
        const int h = size.cy;
        const int x = client.left + (client.Width() - 1 - w) / 2;
        const CRect rect(x, y, x + w, y + h);
        // OnMove is called only for a real change, so repeating a layout does not disturb buttons
        // that stay put.
        if (rect != button->m_rect) {
            button->m_rect = rect;
            button->OnMove();
        }
        y += h + m_nExtraSpace;
    }
    dc.SelectObject(oldFont);

    // By now y is the last button's bottom plus one spacing. If that is 304 in a client 300 high,
    // there is more below, and ScrollDown and ScrollBy rely on this flag.
    m_bScrollDown = client.bottom < y;
    if (m_btnDown.GetSafeHwnd() != NULL) {
        if (m_bScrollDown && roomForButtons) {
            m_btnDown.SetWindowPos(&CWnd::wndTop, client.right - scroll.cx - kOutlookPaneScrollGap,
                                   client.bottom - scroll.cy - kOutlookPaneScrollGap, -1, -1,
                                   SWP_NOSIZE | SWP_NOACTIVATE);
            m_btnDown.ShowWindow(SW_SHOWNOACTIVATE);
        } else {
            m_btnDown.ShowWindow(SW_HIDE);
        }
        m_btnUp.RedrawWindow();
        m_btnDown.RedrawWindow();
    }
    // The cursor may now be over a different button, so hover state and tooltips from the old
    // rectangles are renewed.
    OnMouseLeave(0, 0);
    UpdateTooltips();
}

void CRuzaOutlookBarPane::OnSize(UINT type, int cx, int cy) {
    CRuzaToolBar::OnSize(type, cx, cy);
    if (m_bDontAdjustLayout)
        AdjustLocations();
    else
        AdjustLayout();
    // An empty pane has no last button to look up below.
    if (GetCount() == 0) return;
    // Scroll back while the last button ends above the new height; stop
    // when a step changes nothing (no button at the first visible place).
    CRuzaToolbarButton* last = GetButton(GetCount() - 1);
    // Each ScrollUp runs AdjustLocations, so last->m_rect is current at every test. With a stale
    // rectangle the loop would go on to the top.
    while (m_nOffset > 0 && last != NULL && last->m_rect.bottom < cy) {
        const int before = m_nOffset;
        ScrollUp();
        if (m_nOffset == before) break;
    }
}

// ---------------------------------------------------------------- scrolling

void CRuzaOutlookBarPane::RedrawNow() {
    if (GetSafeHwnd() == NULL) return;
    Invalidate();
    UpdateWindow();
}

void CRuzaOutlookBarPane::ScrollUp() {
    // At the top both values are forced to 0 together and the repeat timer stops.
    if (m_nOffset <= 0 || m_iFirstVisibleButton <= 0) {
        m_nOffset = 0;
        m_iFirstVisibleButton = 0;
        if (GetSafeHwnd() != NULL) KillTimer(TIMER_SCROLL_UP);
        return;
    }
    CRuzaToolbarButton* button = GetButton(m_iFirstVisibleButton);
    if (button == NULL) {
        KillTimer(TIMER_SCROLL_UP);
        return;
    }
    // One step takes off the height of the button that was first: with buttons 40 high, index 3
    // and offset 120 become 2 and 80.
    --m_iFirstVisibleButton;
    m_nOffset -= button->m_rect.Height();
    // ScrollBy can leave an offset that is no whole number of buttons. With buttons 40 high and no
    // spacing, offset 55 has index 2; two steps give 15, then -25, which is set to 0 here.
    if (m_iFirstVisibleButton == 0) m_nOffset = 0;
    AdjustLocations();
    RedrawNow();
}

void CRuzaOutlookBarPane::ScrollDown() {
    // Stops when the latest layout showed the whole stack, or when the last button is already the
    // first visible one.
    if (!m_bScrollDown || m_iFirstVisibleButton + 1 >= GetCount()) {
        if (GetSafeHwnd() != NULL) KillTimer(TIMER_SCROLL_DOWN);
        return;
    }
    CRuzaToolbarButton* button = GetButton(m_iFirstVisibleButton);
    if (button == NULL) {
        KillTimer(TIMER_SCROLL_DOWN);
        return;
    }
    ++m_iFirstVisibleButton;
    m_nOffset += button->m_rect.Height();
    AdjustLocations();
    RedrawNow();
}

// Counts the whole buttons that fit in the client: height 300 with buttons of 40 and spacing 4
// gives 300 / 44 = 6 steps. The minimum pitch of 1 prevents a division by zero for an empty
// rectangle.
int CRuzaOutlookBarPane::PageScrollSteps(CRuzaToolbarButton* button) {
    CRect client;
    GetClientRect(client);
    const int pitch = std::max(1, button->m_rect.Height() + m_nExtraSpace);
    return client.Height() / pitch;
}

void CRuzaOutlookBarPane::ScrollPageUp() {
    if (m_nOffset <= 0 || m_iFirstVisibleButton <= 0) {
        ScrollUp();  // resets and stops as the one-button step does
        return;
    }
    CRuzaToolbarButton* button = GetButton(m_iFirstVisibleButton);
    if (button == NULL) {
        KillTimer(TIMER_SCROLL_UP);
        return;
    }
    // The count is fixed before the first step changes the layout. Steps beyond the top do no
    // harm, as ScrollUp only resets and returns there.
    const int steps = PageScrollSteps(button);
    for (int i = 0; i < steps; ++i)
        ScrollUp();
}

void CRuzaOutlookBarPane::ScrollPageDown() {
    if (!m_bScrollDown || m_iFirstVisibleButton + 1 >= GetCount()) {
        ScrollDown();
        return;
    }
    CRuzaToolbarButton* button = GetButton(m_iFirstVisibleButton);
    if (button == NULL) {
        KillTimer(TIMER_SCROLL_DOWN);
        return;
    }
    // ScrollDown checks its own limit each time, so a page near the end stops early.
    const int steps = PageScrollSteps(button);
    for (int i = 0; i < steps; ++i)
        ScrollDown();
}

BOOL CRuzaOutlookBarPane::ScrollBy(int delta, CSize& overScroll) {
    // A positive delta moves the stack down, a negative one up. With nothing more below, an upward
    // move is entirely over-scroll. The result is FALSE only when there was neither movement nor
    // over-scroll.
    if (!m_bScrollDown && delta < 0) {
        overScroll.cy = delta;
        return TRUE;
    }
    int overAmount = 0;
    int newOffset = m_nOffset - delta;
    if (newOffset < 0) {
        // Splits a move past the top: offset 30 and delta 50 give an over-scroll of 20 and a real
        // move of 30.
        overAmount = delta - m_nOffset;
        newOffset = 0;
        delta = m_nOffset;
    }
    // Bound at the bottom as at the top: the stack never moves further up
    // than to put its last button's bottom at the client's bottom; the rest
    // is over-scroll.
    if (delta < 0 && GetCount() > 0 && GetSafeHwnd() != NULL) {
        CRect client;
        GetClientRect(client);
        CRuzaToolbarButton* last = GetButton(GetCount() - 1);
        // room is how far the stack may still go up. With the last button ending at 520, no
        // spacing and a client bottom of 500, a delta of -50 becomes a move of -20 and an
        // over-scroll of -30.
        const int room = std::max(0, (last->m_rect.bottom + m_nExtraSpace) - client.bottom);
        if (-delta > room) {
            overAmount = delta + room;
            delta = -room;
            newOffset = m_nOffset + room;
        }
    }
    if (newOffset == m_nOffset) {
        if (overAmount == 0) return FALSE;
        overScroll.cy = overAmount;
        return TRUE;
    }
    m_nOffset = newOffset;
    m_iFirstVisibleButton = 0;
    if (m_nOffset > 0 && GetSafeHwnd() != NULL) {
        CRect client;
        GetClientRect(client);
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
            // The rectangles are still those from before the move, so delta is added to see where
            // each top will be. This has to precede AdjustLocations, which rewrites them. A top
            // just one pixel above the client still counts as visible.
            if (button == NULL || button->m_rect.top + delta >= client.top - 1) break;
            ++m_iFirstVisibleButton;
        }
    }
    AdjustLocations();
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

BOOL CRuzaOutlookBarPane::OnMouseWheel(UINT, short delta, CPoint) {
    CSize over(0, 0);
    // One wheel notch moves one row. Multiplying before dividing keeps partial notches: with rows
    // 40 high, a delta of 60 gives 40 * 60 / 120 = 20 pixels.
    return ScrollBy(delta * GetRowHeight() / WHEEL_DELTA, over);
}

BOOL CRuzaOutlookBarPane::OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) {
    // The stack follows the finger, and the part beyond either end goes back in overPan.
    return ScrollBy(to.y - from.y, overPan);
}

BOOL CRuzaOutlookBarPane::PreTranslateMessage(MSG* msg) {
    if (msg->hwnd == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), msg->hwnd)) {
        // A release anywhere in the pane or its children ends the repeat, even if the cursor has
        // left the scroll button.
        if (msg->message == WM_LBUTTONUP) {
            KillTimer(TIMER_SCROLL_UP);
            KillTimer(TIMER_SCROLL_DOWN);
        }
        if (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP) {
            // The message may belong to a child window with its own coordinates, so the position
            // is taken from the screen cursor.
            CPoint cursor;
            ::GetCursorPos(&cursor);
            ScreenToClient(&cursor);
            struct Step {
                CRuzaButton* button;
                UINT timer;
                BOOL down;
            };
            const Step steps[] = {{&m_btnDown, TIMER_SCROLL_DOWN, TRUE}, {&m_btnUp, TIMER_SCROLL_UP, FALSE}};
            for (const Step& step : steps) {
                if (step.button->GetSafeHwnd() == NULL || !step.button->IsWindowVisible()) continue;
                CRect rect;
                step.button->GetWindowRect(rect);
                ScreenToClient(rect);
                if (!rect.PtInRect(cursor)) continue;
                // Handling the forwarded message may destroy the pane, after which no member may
                // be touched. Returning TRUE then keeps the message from being dispatched further.
                const CRuzaWindowGuard guard(this);
                step.button->SendMessage(msg->message, msg->wParam, msg->lParam);
                if (!guard.IsAlive()) return TRUE;
                if (msg->message == WM_LBUTTONDOWN) {
                    // The timer starts before the first step so that a step which finds the end of
                    // the stack can stop it again.
                    SetTimer(step.timer, kScrollTimerDelay, NULL);
                    if (step.down)
                        m_bPageScrollMode ? ScrollPageDown() : ScrollDown();
                    else
                        m_bPageScrollMode ? ScrollPageUp() : ScrollUp();
                }
                break;
            }
        }
    }
    return CRuzaToolBar::PreTranslateMessage(msg);
}

void CRuzaOutlookBarPane::OnTimer(UINT_PTR id) {
    if (id == TIMER_SCROLL_UP) {
        // The timer keeps running while the button is not both pushed and highlighted, but the
        // stack stands still until it is again.
        if (m_btnUp.IsPushed() && m_btnUp.IsHighlighted()) m_bPageScrollMode ? ScrollPageUp() : ScrollUp();
        return;
    }
    if (id == TIMER_SCROLL_DOWN) {
        if (m_btnDown.IsPushed() && m_btnDown.IsHighlighted()) m_bPageScrollMode ? ScrollPageDown() : ScrollDown();
        return;
    }
    CRuzaToolBar::OnTimer(id);
}

void CRuzaOutlookBarPane::OnLButtonUp(UINT flags, CPoint point) {
    // The base class may run a command that destroys the pane, so the hover state is cleared only
    // if it still exists.
    const CRuzaWindowGuard guard(this);
    CRuzaToolBar::OnLButtonUp(flags, point);
    if (guard.IsAlive()) OnMouseLeave(0, 0);
}

void CRuzaOutlookBarPane::OnSetFocus(CWnd* oldWnd) {
    // Calls CWnd directly and so skips the toolbar's own focus handling.
    CWnd::OnSetFocus(oldWnd);
}

BOOL CRuzaOutlookBarPane::OnEraseBkgnd(CDC*) {
    // DoPaint fills the whole client itself; erasing first would only add flicker.
    return TRUE;
}

// ---------------------------------------------------------------- background

void CRuzaOutlookBarPane::SetBackgroundBitmap(UINT bitmapId) {
    // Setting the same image again does nothing, which is why OnSysColorChange clears the id
    // before it reloads.
    if (bitmapId == m_uiBackImageId) return;
    m_bIsBackgroundTexture = FALSE;
    m_imagesBack.Clear();
    m_uiBackImageId = 0;
    if (bitmapId != 0) {
        HBITMAP bitmap = (HBITMAP)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId), IMAGE_BITMAP, 0, 0,
                                              LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS);
        if (bitmap != NULL) {
            BITMAP info = {};
            ::GetObject(bitmap, sizeof(info), &info);
            m_imagesBack.SetImageSize(CSize(info.bmWidth, info.bmHeight));
            m_imagesBack.AddImage(bitmap, TRUE);
            ::DeleteObject(bitmap);
            // The id is kept only after a successful load, so a failed one can be tried again with
            // the same id.
            m_uiBackImageId = bitmapId;
        }
        m_bIsBackgroundTexture = GetGlobalData().bitsPerPixel > 8;
    }
    if (GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}

void CRuzaOutlookBarPane::OnSysColorChange() {
    CRuzaToolBar::OnSysColorChange();
    if (m_uiBackImageId != 0) {
        // The image was loaded with its greys mapped to the system's 3D colours, so it has to be
        // loaded anew when those change.
        const UINT id = m_uiBackImageId;
        m_uiBackImageId = 0;
        SetBackgroundBitmap(id);
    } else {
        Invalidate();
    }
}

// ---------------------------------------------------------------- painting

void CRuzaOutlookBarPane::DoPaint(CDC* pPaintDC) {
    CRect client;
    GetClientRect(client);
    CRuzaMemDC memDC(*pPaintDC, this);
    CDC& dc = memDC.GetDC();

    if (m_imagesBack.GetCount() > 0) {
        const CSize tile = m_imagesBack.GetImageSize();
        CRuzaImageDrawScope scope;
        // A tile of zero width or height would keep the loops below from ever advancing.
        if (tile.cx > 0 && tile.cy > 0 && m_imagesBack.BeginDraw(scope)) {
            for (int y = client.top; y < client.bottom; y += tile.cy)
                for (int x = client.left; x < client.right; x += tile.cx)
                    m_imagesBack.Draw(&dc, x, y, 0);
            m_imagesBack.EndDraw(scope);
        }
    } else if (m_clrBackColor != (COLORREF)-1) {
        dc.FillSolidRect(client, m_clrBackColor);
    } else {
        CRuzaVisualManager::GetInstance()->OnFillBarBackground(&dc, this, client, client);
    }

    // The background is already painted, so an empty pane still shows it.
    if (GetCount() == 0) return;
    CRuzaToolBarImages& images = GetImagesInUse();
    const COLORREF oldText = dc.SetTextColor(GetGlobalData().colorButtonText);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    // Undoes whatever the buttons change in the DC while drawing. The font, mode and text colour
    // were set before this point and are put back by hand.
    const int saved = dc.SaveDC();
    CRuzaImageDrawScope scope;
    const BOOL grey = CRuzaVisualManager::GetInstance()->IsGrayscaleImages();
    // An empty list needs no drawing session, and the buttons are then drawn with a NULL list. A
    // session that was begun must be ended below.
    const BOOL ready = images.GetCount() == 0 || images.BeginDraw(scope, 0, 0, grey);
    if (ready) {
        // A button holding the mouse capture is shown highlighted in preference to the one under
        // the cursor.
        const int highlighted = m_iButtonCapture >= 0 ? m_iButtonCapture : m_iHighlighted;
        int index = 0;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++index) {
            auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
            if (button == NULL) continue;
            CRect meet;
            // Buttons scrolled out of view keep rectangles outside the client and are skipped. The
            // index still advances in the loop header, so the highlight stays on the right button.
            if (!meet.IntersectRect(button->m_rect, client)) continue;
            button->OnDraw(&dc, button->m_rect, images.GetCount() > 0 ? &images : NULL, FALSE, IsCustomizeMode(),
                           index == highlighted, TRUE, TRUE);
        }
        if (images.GetCount() > 0) images.EndDraw(scope);
    }
    if (m_iSelected >= GetCount()) m_iSelected = -1;
    dc.RestoreDC(saved);
    dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
}

// ---------------------------------------------------------------- moving between bars

BOOL CRuzaOutlookBarPane::OnBeforeFloat(CRect& rect, int method) {
    // Only a mouse drag is restricted: the pane stays docked until the cursor leaves the parent's
    // rectangle.
    if (method != RUZA_DM_MOUSE) return TRUE;
    CWnd* parent = GetParent();
    if (parent != NULL) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CRect parentRect;
        parent->GetWindowRect(parentRect);
        if (parentRect.PtInRect(cursor)) return FALSE;
        // The parent is either the outlook bar itself or a window inside it. The bar is remembered
        // by handle so that a double-click can later dock the pane there again.
        CWnd* bar = parent->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBar)) ? parent : parent->GetParent();
        m_hRecentOutlookWnd = bar != NULL ? bar->GetSafeHwnd() : NULL;
    }
    return TRUE;
}

// Returns 1 and the outlook bar under the cursor, or 0 with *target set to NULL. A caller that
// needs only the answer may pass a null target.
int CRuzaOutlookBarPane::CheckDockStateChange(int, CRuzaBaseControlBar** target) {
    if (target != NULL) *target = NULL;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRuzaDockManager* manager = GetDockSiteFrameWnd() != NULL ? GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd())
                                                              : NULL;
    if (manager == NULL) return 0;
    CRuzaBaseControlBar* bar =
        manager->ControlBarFromPoint(cursor, 0, TRUE, RUNTIME_CLASS(CRuzaOutlookBar), FALSE, this);
    if (bar == NULL) return 0;
    if (target != NULL) *target = bar;
    return 1;
}

BOOL CRuzaOutlookBarPane::DockControlBarToDockBar(CRuzaBaseControlBar* given, LPCRECT, int method) {
    CRuzaOutlookBar* target = NULL;
    if (method == RUZA_DM_DBLCLICK) {
        // The remembered handle may name a window that is gone or was
        // reused: it counts only while it is still an outlook bar.
        CWnd* wnd = m_hRecentOutlookWnd != NULL && ::IsWindow(m_hRecentOutlookWnd)
                        ? CWnd::FromHandlePermanent(m_hRecentOutlookWnd)
                        : NULL;
        target = DYNAMIC_DOWNCAST(CRuzaOutlookBar, wnd);
    } else if (method == RUZA_DM_MOUSE && given != NULL) {
        target = DYNAMIC_DOWNCAST(CRuzaOutlookBar, given);
    }
    // Other docking methods, and targets that are not outlook bars, are refused before the pane
    // has been taken from its present place.
    if (target == NULL) return FALSE;
    // The pane leaves its floating frame first, so that two containers do not hold it at once.
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE));
    if (miniFrame != NULL) miniFrame->RemoveControlBar(this, FALSE, FALSE);
    if (!target->AddPage(this)) return FALSE;
    return TRUE;
}

/*
 * Shows the buttons of a source toolbar in a popup frame below or beside the button that opened
 * it. Create sets the source and position, and OnCreate builds the inner bar, saves the state of
 * the source's buttons, lends them to that bar and sizes the frame. The buttons are the source's
 * own objects, so they must be given back before the source can use or delete them. Frames with a
 * finished bar are kept in one shared list, through which a toolbar can close those showing it.
 */
#include "ui/toolbars/RuzaDropDownFrame.h"

#include "afx/app.h"
#include "ui/foundation/RuzaMenuSound.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaDropDownToolbarButton.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/sysparams.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaDropDownFrame, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CRuzaDropDownFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

namespace {
constexpr UINT kDropDownBarId = 59431;          // 0xE827
constexpr DWORD kDropDownBarVertical = 0x5000;  // CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT
constexpr DWORD kDropDownBarHorizontal = 0xA000;  // CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM
constexpr DWORD kDropDownGripper = 0x00400000;    // CBRS_GRIPPER
constexpr int kDropDownFrameMargin = 2;           // the border around the bar
constexpr int kDropDownExtraWidth = 6;
constexpr int kDropDownExtraHeight = 8;
constexpr int kDropDownDefaultOffset = 5;  // from the parent's client top-left
constexpr DWORD kDropDownFlatStyle = 0x0800;   // TBSTYLE_FLAT

std::vector<CRuzaDropDownFrame*>& OpenDropDownFrames() {
    // Never destroyed: toolbars that live until the program ends ask it
    // from their destructors.
    static auto* frames = new std::vector<CRuzaDropDownFrame*>;
    return *frames;
}

// Without a button, or with a parent that is not a control bar, the parent counts as horizontal.
BOOL ParentBarIsHorizontal(const CRuzaDropDownToolbarButton* button) {
    if (button == NULL)
        return TRUE;
    auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, button->GetParentWnd());
    return bar == NULL || bar->IsHorizontal();
}
}  // namespace

CRuzaDropDownFrame::CRuzaDropDownFrame()
    : m_pParentBtn(NULL), m_pWndOriginToolbar(NULL), m_x(0), m_y(0), m_bAutoDestroyToolBar(TRUE) {}

// Giving the buttons back a second time is harmless, since the saved list is emptied the first
// time. The frame leaves the shared list here, so no pointer to it remains there.
CRuzaDropDownFrame::~CRuzaDropDownFrame() {
    GiveBackSourceButtons();
    auto& frames = OpenDropDownFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    if (m_bAutoDestroyToolBar && m_wndToolBar.GetSafeHwnd() != NULL)
        m_wndToolBar.DestroyWindow();
}

const std::vector<CRuzaDropDownFrame*>& CRuzaDropDownFrame::GetOpenFrames() { return OpenDropDownFrames(); }

void CRuzaDropDownFrame::CloseFramesShowing(const CRuzaToolBar* source) {
    if (source == NULL)
        return;
    // Closing one frame may close or open others: look again each time.
    for (;;) {
        CRuzaDropDownFrame* found = NULL;
        for (CRuzaDropDownFrame* frame : OpenDropDownFrames())
            if (frame->m_pWndOriginToolbar == source && frame->GetSafeHwnd() != NULL) {
                found = frame;
                break;
            }
        if (found == NULL)
            return;
        // The buttons go back before the window does: the source may be
        // deleting them right after.
        found->GiveBackSourceButtons();
        found->DestroyWindow();
    }
}

BOOL CRuzaDropDownFrame::Create(CWnd* parent, int x, int y, CRuzaToolBar* source) {
    PlayMenuSound(RUZA_MENUSOUND_POPUP);
    static const CString className =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    // Set before the window is created, because OnCreate fails without a source. m_pParentBtn has
    // to be set by then too, as it decides the bar's direction.
    m_pWndOriginToolbar = source;
    // The pair -1, -1 asks for the default place: with the parent's client area starting at
    // (200,100) on the screen, the frame goes to (205,105). Without a parent window it goes to
    // (0,0).
    if (x == -1 && y == -1) {
        CPoint at(0, 0);
        if (parent != NULL && parent->GetSafeHwnd() != NULL) {
            parent->ClientToScreen(&at);
            at.Offset(kDropDownDefaultOffset, kDropDownDefaultOffset);
        }
        m_x = at.x;
        m_y = at.y;
    } else {
        m_x = x;
        m_y = y;
    }
    DWORD exStyle = 0;
    if (parent != NULL && parent->GetSafeHwnd() != NULL && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        exStyle |= WS_EX_LAYOUTRTL;
    CWnd* owner = parent != NULL ? parent->GetOwner() : NULL;
    if (owner == NULL)
        owner = parent;
    // The frame starts without a size; RecalcLayout, called from OnCreate, gives it one.
    const CRect rect(m_x, m_y, m_x, m_y);
    if (!CMiniFrameWnd::CreateEx(exStyle, className, m_strCaption, WS_POPUP, rect, owner, 0))
        return FALSE;  // the object is gone
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

int CRuzaDropDownFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pWndOriginToolbar == NULL)
        return -1;
    const BOOL horizontal = ParentBarIsHorizontal(m_pParentBtn);
    const DWORD style = WS_CHILD | WS_VISIBLE | (horizontal ? kDropDownBarVertical : kDropDownBarHorizontal);
    if (!m_wndToolBar.CreateEx(this, kDropDownFlatStyle, style, CRect(1, 1, 1, 1), kDropDownBarId))
        return -1;
    m_wndToolBar.TakeLookOf(*m_pWndOriginToolbar);
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~kDropDownGripper);
    m_wndToolBar.SetOwner(m_pWndOriginToolbar->GetOwner());
    ShareSourceButtons();
    OpenDropDownFrames().push_back(this);
    RecalcLayout(TRUE);
    ::ReleaseCapture();
    m_wndToolBar.SetCapture();
    return 0;
}

// The state is saved before ShowButtonsOf lends the buttons to the inner bar, which changes their
// places and flags. The customize button is not saved.
void CRuzaDropDownFrame::ShareSourceButtons() {
    m_savedButtons.clear();
    const CObList& buttons = m_pWndOriginToolbar->GetAllButtons();
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(buttons.GetNext(pos));
        if (button == NULL || button == (CRuzaToolbarButton*)m_pWndOriginToolbar->GetCustomizeButton())
            continue;
        m_savedButtons.push_back({button, button->m_rect, button->m_bIsHidden, button->m_bWrap, button->m_bHorz,
                                  button->m_bTextFits,
                                  (button->m_nStyle & CRuzaToolbarButton::kStylePressed) != 0});
    }
    m_wndToolBar.ShowButtonsOf(*m_pWndOriginToolbar);
}

// Runs from CloseFramesShowing, OnDestroy and the destructor, whichever comes first. The inner bar
// forgets the buttons before their state is restored. Of the style only the pressed bit is put
// back; other style changes stay.
void CRuzaDropDownFrame::GiveBackSourceButtons() {
    // Our own rule: the source bar's buttons leave the frame as they came:
    // their places and the pressed bits this bar set are put back.
    m_wndToolBar.ForgetSharedButtons();
    for (const SavedButton& saved : m_savedButtons) {
        CRuzaToolbarButton* button = saved.button;
        button->m_rect = saved.rect;
        button->m_bIsHidden = saved.hidden;
        button->m_bWrap = saved.wrap;
        button->m_bHorz = saved.horz;
        button->m_bTextFits = saved.textFits;
        if (saved.pressed)
            button->m_nStyle |= CRuzaToolbarButton::kStylePressed;
        else
            button->m_nStyle &= ~CRuzaToolbarButton::kStylePressed;
    }
    m_savedButtons.clear();
}

void CRuzaDropDownFrame::RecalcLayout(BOOL) {
    // The flag stops a nested layout, as the SetWindowPos below resizes the frame and can lead
    // back here.
    if (GetSafeHwnd() == NULL || m_wndToolBar.GetSafeHwnd() == NULL || m_bInLayout)
        return;
    m_bInLayout = TRUE;
    const BOOL horizontal = ParentBarIsHorizontal(m_pParentBtn);
    // The bar lies across the parent's: one column under a horizontal bar.
    CSize size = m_wndToolBar.CalcFixedLayout(FALSE, !horizontal);
    size.cx += kDropDownExtraWidth;
    size.cy += kDropDownExtraHeight;

    CRect work;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfo(::MonitorFromPoint(CPoint(m_x, m_y), MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);

    CWnd* parentBar = m_pParentBtn != NULL ? m_pParentBtn->GetParentWnd() : NULL;
    // Under a vertical bar the frame moves to the bar's other side: a bar at x 1000 and a width of
    // 120 give 880. Otherwise it is pulled inside the work area: a right edge of 1920 gives 1799.
    if (m_x + size.cx > work.right) {
        if (!horizontal && parentBar != NULL && parentBar->GetSafeHwnd() != NULL) {
            CRect barRect;
            parentBar->GetWindowRect(&barRect);
            m_x = barRect.left - size.cx;
        } else {
            m_x = work.right - size.cx - 1;
        }
    }
    // The frame flips upwards when it would pass the bottom. At y 1000 with a height of 200 and a
    // work area ending at 1080 it goes to 800, and a parent button 22 high takes off another 26,
    // giving 774.
    if (m_y + size.cy > work.bottom) {
        m_y -= size.cy;
        if (m_pParentBtn != NULL)
            m_y -= m_pParentBtn->GetRect().Height() + 4;
        else if (m_y < 0)
            m_y = 0;
    }
    SetWindowPos(NULL, m_x, m_y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_bInLayout = FALSE;
}

void CRuzaDropDownFrame::OnSize(UINT type, int cx, int cy) {
    CMiniFrameWnd::OnSize(type, cx, cy);
    // The bar is inset by the margin on all sides: a client area of 106 by 208 gives a bar of 102
    // by 204 at (2,2).
    if (m_wndToolBar.GetSafeHwnd() != NULL)
        m_wndToolBar.SetWindowPos(NULL, kDropDownFrameMargin, kDropDownFrameMargin, cx - 2 * kDropDownFrameMargin,
                                  cy - 2 * kDropDownFrameMargin, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRuzaDropDownFrame::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(client, &GetGlobalData().brushBarFace);
    CRuzaVisualManager::GetInstance()->OnDrawFloatingToolbarBorder(
        &dc, &m_wndToolBar, client,
        CRect(kDropDownFrameMargin, kDropDownFrameMargin, kDropDownFrameMargin, kDropDownFrameMargin));
}

// A click reaches the buttons without activating the frame, so the window in use stays active.
int CRuzaDropDownFrame::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

BOOL CRuzaDropDownFrame::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(client, GetGlobalData().colorBarFace);
    return TRUE;
}

void CRuzaDropDownFrame::OnActivateApp(BOOL active, DWORD threadId) {
    CMiniFrameWnd::OnActivateApp(active, threadId);
    // WM_CLOSE can destroy the window and delete this object, so nothing may follow it here.
    if (!active && !CRuzaToolBar::IsCustomizeMode())
        SendMessage(WM_CLOSE);
}

void CRuzaDropDownFrame::OnDestroy() {
    GiveBackSourceButtons();
    if (CRuzaDropDownToolbarButton* button = m_pParentBtn) {
        // The button must drop its pointer to the frame now, because the object is deleted once
        // its window is gone.
        button->m_pOpenFrame = NULL;
        button->m_nStyle &= ~CRuzaToolbarButton::kStylePressed;
        CWnd* bar = button->GetParentWnd();
        if (bar != NULL && bar->GetSafeHwnd() != NULL) {
            // The bar ends its pressed state.
            CPoint cursor;
            ::GetCursorPos(&cursor);
            bar->ScreenToClient(&cursor);
            bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
        }
    }
    CMiniFrameWnd::OnDestroy();
}

void CRuzaDropDownFrame::PostNcDestroy() {
    // The base class deletes the object, so the button has to be told first.
    if (m_pParentBtn != NULL)
        m_pParentBtn->OnCancelMode();
    CMiniFrameWnd::PostNcDestroy();
}

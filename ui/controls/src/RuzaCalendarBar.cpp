/*
 * Hosts a calendar as the child window of a toolbar and turns a day click into a command. The
 * options live in m_dwOptions before a window exists; OnCreate hands them to the calendar, and
 * SetState applies later changes. A click takes one of two paths: under a calendar menu button's
 * popup the date is parked in m_dateClicked and a posted message runs the button's command,
 * otherwise the bar updates the buttons itself and sends WM_COMMAND to its owner.
 */
#include "ui/controls/RuzaCalendarBar.h"

#include "core/archive.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/controls/RuzaCalendarMenuButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

IMPLEMENT_SERIAL(CRuzaCalendarBar, CRuzaPopupMenuBar, 1)

namespace {
// The top alignment style of bars.
constexpr DWORD kCalBarAlignTop = 0x2000;
// Clears the gripper and the four border bits of the bar style.
constexpr DWORD kCalBarNoBorderNoGripper = 0xFFBFF0FF;
constexpr UINT kCalBarCalendarId = 1;
constexpr UINT kCalBarIdleMessage = 0xE001;  // AFX_IDS_IDLEMESSAGE
constexpr UINT kCalBarSetMessageString = 0x0362;  // WM_SETMESSAGESTRING

// Our own: a day click in a popup runs the command after the click's
// handling has unwound (the command closes the popup and deletes the bar).
const UINT RUZA_CALENDARBAR_RUN_DAY = ::RegisterWindowMessageW(L"RUZA_CALENDARBAR_RUN_DAY");
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaCalendarBar, CRuzaPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(RUZA_CALENDARBAR_RUN_DAY, &CRuzaCalendarBar::OnRunDayCommand)
END_MESSAGE_MAP()

CRuzaCalendarBar::CRuzaCalendarBar() : m_nCommandId(0), m_bNotify(TRUE) { CommonInit(); }

// Bars made this way start with m_bNotify off, so OnSelectionChanged sends nothing for them; a day
// click still runs the command.
CRuzaCalendarBar::CRuzaCalendarBar(const COleDateTime& date, UINT id) : m_nCommandId(id), m_bNotify(FALSE) {
    CommonInit();
    m_wndCalendar.SetDate(date);
}

CRuzaCalendarBar::CRuzaCalendarBar(const CRuzaCalendarBar& other, UINT id, BOOL multipleSelection)
    : m_nCommandId(id), m_bNotify(TRUE) {
    // Has to run before the selection option is set, because it resets m_dwOptions to the defaults
    // and would wipe the bit.
    CommonInit();
    m_wndCalendar.SetDate(other.m_wndCalendar.GetDate());
    if (multipleSelection)
        m_dwOptions |= kMultipleSelection;
    else
        m_dwOptions &= ~kMultipleSelection;
}

CRuzaCalendarBar::~CRuzaCalendarBar() {
    // The calendar goes before the bar's own window.
    if (m_wndCalendar.GetSafeHwnd() != NULL) m_wndCalendar.DestroyWindow();
}

void CRuzaCalendarBar::CommonInit() {
    m_bLocked = TRUE;
    m_iButtonCapture = -1;
    m_dwOptions = kDefaultOptions;
    m_bIsCtrl = FALSE;
    CRuzaToolBar::m_bShowTooltips = TRUE;
}

void CRuzaCalendarBar::SetState(DWORD flags, DWORD mask) {
    // Bits outside the mask keep their value, and flags outside it are ignored: options 5, flags 2
    // and mask 3 give (5 & ~3) | (2 & 3) = 6.
    m_dwOptions = (m_dwOptions & ~mask) | (flags & mask);
    if ((m_dwOptions & kMultipleSelection) == 0) m_wndCalendar.ClearSelection(TRUE, TRUE);
    m_wndCalendar.EnableMultipleSelection((m_dwOptions & kMultipleSelection) != 0, -1, FALSE);
    m_wndCalendar.EnableWeekNumbers((m_dwOptions & kWeekNumbers) != 0);
    m_wndCalendar.RecalcLayout(TRUE);
}

BOOL CRuzaCalendarBar::Create(CWnd* parent, DWORD style, UINT id, BOOL multipleSelection) {
    // The choice is stored before the window is made, since OnCreate reads it from m_dwOptions
    // while the base call is still running.
    if (multipleSelection)
        m_dwOptions |= kMultipleSelection;
    else
        m_dwOptions &= ~kMultipleSelection;
    return CRuzaToolBar::Create(parent, style, id);
}

BOOL CRuzaCalendarBar::CreateControl(CWnd* parent, const CRect& rect, UINT id, BOOL multipleSelection, DWORD style) {
    m_wndCalendar.m_bBarMode = TRUE;
    // Set ahead of Create, because OnCreate looks at it to give the calendar a border.
    m_bIsCtrl = TRUE;
    if (!Create(parent, style | kCalBarAlignTop, id, multipleSelection)) return FALSE;
    // The alignment bit passes the mask while gripper and borders go: 0x00402F00 becomes 0x2000.
    SetBarStyle(GetBarStyle() & kCalBarNoBorderNoGripper);
    CRect place = rect;
    MoveWindow(place, TRUE);
    SetOwner(parent);
    // The control ID doubles as the command ID, so a day click reaches the parent, now the owner,
    // as WM_COMMAND with this ID.
    m_nCommandId = id;
    SetRouteCommandsViaFrame(FALSE);
    InheritVMModeFromParent(parent);
    return TRUE;
}

int CRuzaCalendarBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaPopupMenuBar::OnCreate(lpCreateStruct) == -1) return -1;
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (m_bIsCtrl) style |= WS_BORDER;
    // The layout waits for the calendar's window.
    m_wndCalendar.EnableMultipleSelection((m_dwOptions & kMultipleSelection) != 0, -1, FALSE);
    m_wndCalendar.EnableWeekNumbers((m_dwOptions & kWeekNumbers) != 0);
    // The calendar starts with an empty rectangle and gets its real size in OnSize. Returning -1
    // makes Windows give up the creation of the bar too.
    if (!m_wndCalendar.Create(style, CRect(0, 0, 0, 0), this, kCalBarCalendarId)) return -1;
    CRuzaBaseControlBar::SetWindowPos(&wndTop, -1, -1, -1, -1, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return 0;
}

int CRuzaCalendarBar::OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message) {
    // The default window handling, not the bar base's.
    return CWnd::OnMouseActivate(desktop, hitTest, message);
}

void CRuzaCalendarBar::OnSize(UINT type, int cx, int cy) {
    CRuzaToolBar::OnSize(type, cx, cy);
    // A size message can arrive before OnCreate has made the calendar, hence the handle test.
    // SWP_NOMOVE makes the two -1 positions irrelevant.
    if (m_wndCalendar.GetSafeHwnd() != NULL)
        m_wndCalendar.SetWindowPos(NULL, -1, -1, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CRuzaCalendarBar::OnDestroy() {
    if (m_wndCalendar.GetSafeHwnd() != NULL) m_wndCalendar.DestroyWindow();
    CRuzaPopupMenuBar::OnDestroy();
}

// The extent is one month plus the margins on both sides and, if present, the today button with 10
// pixels of room. A month of 160 x 140, margins of 4 and 3 and a button 22 high give 168 x 178.
CSize CRuzaCalendarBar::CalcButtonsExtent(BOOL) {
    CSize month = m_wndCalendar.GetMonthSize();
    // A month size of zero in both directions is taken as not yet measured, so the layout is
    // calculated once and the size asked for again.
    if (month.cx == 0 && month.cy == 0) {
        m_wndCalendar.RecalcLayout(FALSE);
        month = m_wndCalendar.GetMonthSize();
    }
    int extra = 0;
    CWnd* today = m_wndCalendar.m_bTodayButton ? m_wndCalendar.GetTodayButton() : NULL;
    if (today != NULL) {
        CRect client;
        today->GetClientRect(&client);
        extra = client.Height() + 10;
    }
    return CSize(month.cx + 2 * m_wndCalendar.m_nPopupMarginX, month.cy + extra + 2 * m_wndCalendar.m_nPopupMarginY);
}

void CRuzaCalendarBar::OnSelectionChanged() {
    if (!m_bNotify || GetSafeHwnd() == NULL) return;
    CWnd* owner = GetOwner();
    if (owner != NULL) CRuzaWindowGuard::Send(this, owner->GetSafeHwnd(), RUZA_CALENDAR_ON_SELCHANGED, 0, (LPARAM)GetSafeHwnd());
}

// NULL means that no calendar menu button opened the bar: it has no window, its parent is no popup
// menu, or the popup belongs to another kind of button. The answer is worked out at each call, as
// the popup can close in between.
CRuzaCalendarMenuButton* CRuzaCalendarBar::GetMenuButtonReceiver() const {
    if (GetSafeHwnd() == NULL) return NULL;
    CRuzaPopupMenu* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, GetParent());
    return popup != NULL ? DYNAMIC_DOWNCAST(CRuzaCalendarMenuButton, popup->GetParentButton()) : NULL;
}

BOOL CRuzaCalendarBar::OnDayClicked(COleDateTime date) {
    if (GetMenuButtonReceiver() != NULL) {
        // The command closes the popup, and this bar with it: the button's
        // date and the command follow once the calendar's click handling
        // has returned.
        m_dateClicked = date;
        // Only the latest date is kept: a second click before the message is handled overwrites
        // the first, and both messages then use the second day.
        PostMessage(RUZA_CALENDARBAR_RUN_DAY, 0, 0);
        return TRUE;
    }
    // No button opened the bar: the calendar menu buttons of the command
    // follow, the command keeps the date and the owner runs it.
    CObList buttons;
    CRuzaToolBar::GetCommandButtons(m_nCommandId, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        if (auto* button = DYNAMIC_DOWNCAST(CRuzaCalendarMenuButton, buttons.GetNext(pos))) button->SetDate(date, FALSE);
    }
    // WM_COMMAND carries only the ID, so the date has to be recorded before the owner's handler
    // runs.
    CRuzaCalendarMenuButton::SetDateByCmdID(m_nCommandId, date);
    CWnd* owner = GetOwner();
    // The handler runs inside this call and may destroy the bar, so no member is used after it.
    if (owner != NULL && owner->GetSafeHwnd() != NULL) owner->SendMessage(WM_COMMAND, m_nCommandId, 0);
    return TRUE;
}

LRESULT CRuzaCalendarBar::OnRunDayCommand(WPARAM, LPARAM) {
    CRuzaCalendarMenuButton* button = GetMenuButtonReceiver();
    // The popup can lose its button between the post and this call; the click is then dropped.
    if (button == NULL) return 0;
    // Every button and bar of the command shows the day before it runs.
    const CRuzaWindowGuard guard(this);
    button->SetDate(m_dateClicked, TRUE);
    if (!guard.IsAlive()) return 0;
    // The button is looked up again because updating the other buttons and bars may have changed
    // what is open. Sending the command comes last, as it closes the popup that holds this bar.
    button = GetMenuButtonReceiver();
    if (button != NULL) SendMenuCommand(button->m_nID, button);
    return 0;
}

void CRuzaCalendarBar::ShowCommandMessageString(UINT) {
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    if (owner == NULL || owner->GetSafeHwnd() == NULL) return;
    // The bar's own command ID picks the text, whatever ID was passed in; an ID of -1 shows the
    // idle message instead.
    owner->SendMessage(kCalBarSetMessageString, m_nCommandId == (UINT)-1 ? kCalBarIdleMessage : m_nCommandId);
}

void CRuzaCalendarBar::Serialize(CArchive& ar) {
    CRuzaToolBar::Serialize(ar);
    // Both branches must keep the same order and DWORD width, or older archives are misread. The
    // date and m_dwOptions are not written here.
    if (ar.IsStoring()) {
        ar << (DWORD)m_bNotify;
        ar << (DWORD)m_nCommandId;
    } else {
        DWORD notify = 0, id = 0;
        ar >> notify;
        ar >> id;
        m_bNotify = notify != 0;
        m_nCommandId = id;
        m_wndCalendar.RecalcLayout(TRUE);
    }
}

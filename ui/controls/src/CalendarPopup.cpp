#include "ui/controls/CalendarPopup.h"

#include "ui/toolbars/RuzaCalendarMenuButton.h"
#include "ui/toolbars/RuzaToolBar.h"

IMPLEMENT_DYNAMIC(CCalendarPopup, CRuzaPopupMenu)

BEGIN_MESSAGE_MAP(CCalendarPopup, CRuzaPopupMenu)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
// The bar's style in the popup and torn off: gripper, top alignment,
// bottom border, hidden in place; visible unless the animation reveals it.
constexpr DWORD kCalPopupBarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                    CBRS_HIDE_INPLACE;
// The calendar's options in the popup: neither week numbers nor multiple
// selection.
constexpr DWORD kCalPopupOptions = 0x18;
constexpr UINT kCalPopupBarId = 1;
}  // namespace

CCalendarPopup::CCalendarPopup(const COleDateTime& date, UINT commandId)
    : m_bEnabledInCustomizeMode(FALSE), m_wndCalendarBar(date, commandId) {}

CCalendarPopup::~CCalendarPopup() = default;

BOOL CCalendarPopup::Create(CWnd* parent, int x, int y, HMENU hMenu, BOOL, BOOL ownMessage) {
    return CRuzaPopupMenu::Create(parent, x, y, hMenu, TRUE, ownMessage);
}

int CCalendarPopup::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaToolBar::IsCustomizeMode() && !m_bEnabledInCustomizeMode) {
        AbandonCreate();
        return -1;
    }
    // The frame's own creation only: the calendar bar replaces the popup
    // menu's item bar.
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) {
        AbandonCreate();
        return -1;
    }
    // Setting the options clears the calendar's selection, which would lose
    // the date the popup opens on: it is given back.
    const COleDateTime date = m_wndCalendarBar.GetCalendar().GetDate();
    m_wndCalendarBar.SetState(kCalPopupOptions, (DWORD)-1);
    m_wndCalendarBar.GetCalendar().SetDate(date);
    DWORD style = kCalPopupBarStyle;
    // The opening animation reveals the bar.
    if (GetAnimationType() != NO_ANIMATION && !CRuzaToolBar::IsCustomizeMode()) style &= ~WS_VISIBLE;
    if (!m_wndCalendarBar.Create(this, style | CBRS_TOOLTIPS | CBRS_FLYBY, kCalPopupBarId, FALSE)) {
        AbandonCreate();
        return -1;
    }
    m_wndCalendarBar.SetOwner(GetParent());
    m_wndCalendarBar.SetBarStyle(m_wndCalendarBar.GetBarStyle() | CBRS_TOOLTIPS);

    CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pGlobalTopLevelFrame);
    if (frame == NULL && GetParent() != NULL) frame = GetParent()->GetTopLevelFrame();
    ActivatePopupMenu(frame, this);
    RecalcLayout(TRUE);
    return 0;
}

CRuzaToolBar* CCalendarPopup::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCTSTR name) {
    auto* button = DYNAMIC_DOWNCAST(CRuzaCalendarMenuButton, m_pParentBtn);
    if (button == NULL) return NULL;
    const BOOL multiple = (m_wndCalendarBar.GetState() & CRuzaCalendarBar::kMultipleSelection) != 0;
    auto* bar = new CRuzaCalendarBar(m_wndCalendarBar, button->m_nID, multiple);
    if (!bar->Create(frame, kCalPopupBarStyle, id, multiple)) {
        delete bar;
        return NULL;
    }
    bar->SetWindowText(name);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}

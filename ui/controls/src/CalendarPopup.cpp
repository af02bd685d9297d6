#include "ui/controls/CalendarPopup.h"

#include "ui/controls/RuzaCalendarMenuButton.h"
#include "ui/toolbars/RuzaToolBar.h"

IMPLEMENT_DYNAMIC(CCalendarPopup, CRuzaPopupMenu)

BEGIN_MESSAGE_MAP(CCalendarPopup, CRuzaPopupMenu)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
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
    return CreateWithOwnBar(lpCreateStruct, m_bEnabledInCustomizeMode, [this](DWORD style) {
        // Setting the options clears the calendar's selection, which would
        // lose the date the popup opens on: it is given back.
        const COleDateTime date = m_wndCalendarBar.GetCalendar().GetDate();
        m_wndCalendarBar.SetState(kCalPopupOptions, (DWORD)-1);
        m_wndCalendarBar.GetCalendar().SetDate(date);
        return m_wndCalendarBar.Create(this, style, kCalPopupBarId, FALSE);
    });
}

CRuzaToolBar* CCalendarPopup::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCTSTR name) {
    auto* button = DYNAMIC_DOWNCAST(CRuzaCalendarMenuButton, m_pParentBtn);
    if (button == NULL) return NULL;
    const BOOL multiple = (m_wndCalendarBar.GetState() & CRuzaCalendarBar::kMultipleSelection) != 0;
    auto* bar = new CRuzaCalendarBar(m_wndCalendarBar, button->m_nID, multiple);
    return FinishTearOffBar(bar, bar->Create(frame, kOwnBarStyle, id, multiple), name);
}

// The popup of a calendar menu button: a popup menu whose menu bar is an
// embedded calendar bar opened on the button's date. Torn off, it leaves a
// floating calendar bar of the button's command.
#pragma once

#include "ui/controls/RuzaCalendarBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

class CCalendarPopup : public CRuzaPopupMenu {
    DECLARE_DYNAMIC(CCalendarPopup)
public:
    CCalendarPopup(const COleDateTime& date, UINT commandId);
    // The calendar, then its bar, then the popup menu.
    ~CCalendarPopup() override;

    CRuzaPopupMenuBar* GetMenuBar() override { return &m_wndCalendarBar; }
    CRuzaCalendarBar* GetCalendarBar() { return &m_wndCalendarBar; }
    // The popup menu's creation, always locked: the calendar is never
    // customized.
    BOOL Create(CWnd* parent, int x, int y, HMENU hMenu, BOOL locked = FALSE, BOOL ownMessage = FALSE) override;
    // A floating copy of the bar with the calendar menu button's command;
    // NULL for any other opener.
    CRuzaToolBar* CreateTearOffBar(CFrameWnd* frame, UINT id, LPCTSTR name) override;

    // TRUE lets the popup open while the toolbars are customized; the
    // calendar menu button leaves it FALSE.
    BOOL m_bEnabledInCustomizeMode;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    CRuzaCalendarBar m_wndCalendarBar;
};

// The month calendar shown as popup content: a popup menu bar whose whole
// content is one embedded calendar. A calendar menu button opens it in its
// popup; a day click there sets the button's date and runs its command. The
// popup's tear-off bar is a copy, and the bar also serves as a stand-alone
// control in a window.
#pragma once

#include "core/oledate.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaCalendarMenuButton;

class CRuzaCalendarBar : public CRuzaPopupMenuBar {
    DECLARE_SERIAL(CRuzaCalendarBar)
public:
    // Option bits of SetState.
    static constexpr DWORD kWeekNumbers = 0x02;
    static constexpr DWORD kMultipleSelection = 0x04;
    // The default options: week numbers on, multiple selection off; bits
    // 0x01, 0x08 and 0x10 are kept though nothing reads them.
    static constexpr DWORD kDefaultOptions = 0x1B;

    // For creation by name: command 0, the owner is told of selection changes.
    CRuzaCalendarBar();
    // A calendar menu button's popup content: the date selected, the
    // owner not told of selection changes.
    CRuzaCalendarBar(const COleDateTime& date, UINT id);
    // A tear-off copy: the other bar's date, the multiple-selection option
    // from the flag.
    CRuzaCalendarBar(const CRuzaCalendarBar& other, UINT id, BOOL multipleSelection);
    ~CRuzaCalendarBar() override;

    // ------------------------------------------------------------ virtual operations, in slot order
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, BOOL multipleSelection);
    // The bar as a child control at rect; FALSE when it cannot be created.
    virtual BOOL CreateControl(CWnd* parent, const CRect& rect, UINT id, BOOL multipleSelection = FALSE,
                               DWORD style = WS_CHILD | WS_VISIBLE);
    virtual void OnSelectionChanged();
    virtual BOOL OnDayClicked(COleDateTime date);

    // ------------------------------------------------------------ overrides
    using CRuzaToolBar::Create;
    void Serialize(CArchive& ar) override;
    // The size one month of the calendar needs in a popup.
    CSize CalcButtonsExtent(BOOL vertical = TRUE) override;
    // The prompt of the bar's own command, whatever id is asked.
    void ShowCommandMessageString(UINT id) override;

    // Sets the option bits the mask selects and applies them to the calendar.
    void SetState(DWORD flags, DWORD mask);
    DWORD GetState() const { return m_dwOptions; }

    CRuzaCalendar& GetCalendar() { return m_wndCalendar; }
    const CRuzaCalendar& GetCalendar() const { return m_wndCalendar; }
    UINT GetCommandId() const { return m_nCommandId; }
    BOOL IsNotify() const { return m_bNotify; }
    BOOL IsStandAlone() const { return m_bIsCtrl; }
    // The calendar menu button whose popup holds the bar; NULL otherwise.
    CRuzaCalendarMenuButton* GetMenuButtonReceiver() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRunDayCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CommonInit();

    CRuzaCalendar m_wndCalendar;  // window id 1
    UINT m_nCommandId;            // (UINT)-1 allowed for the status prompt
    BOOL m_bNotify;               // RUZA_CALENDAR_ON_SELCHANGED to the owner
    DWORD m_dwOptions;
    BOOL m_bIsCtrl;  // a control in a window, not popup content
    // Our own: the day a click in a menu button's popup chose, until the
    // posted command runs.
    COleDateTime m_dateClicked;
};

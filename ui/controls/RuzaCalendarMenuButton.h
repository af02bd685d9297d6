// A toolbar or menu button that picks a date: its popup is a calendar
// popup opened on the button's date. Every copy of the button with the same
// command and every calendar bar of that command show the same date; the
// last date set for a command is kept class-wide.
#pragma once

#include "core/collections.h"
#include "core/oledate.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

class CRuzaCalendarMenuButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CRuzaCalendarMenuButton)

public:
    // Today's date and time.
    CRuzaCalendarMenuButton();
    CRuzaCalendarMenuButton(UINT id, int image, LPCTSTR text = NULL);
    ~CRuzaCalendarMenuButton() override;

    // ------------------------------------------------------------ new virtual operation
    // Stores the date, records it for the command and repaints; with notify
    // every other button and calendar bar of the command follows.
    virtual void SetDate(const COleDateTime& date, BOOL notify = TRUE);

    // ------------------------------------------------------------ overrides
    // After the menu button's part: the four reserved values. The date is
    // not stored and comes from a live copy of the command.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CRuzaToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    // A click anywhere on the button opens its popup, or closes it when
    // open.
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    int OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    CRuzaPopupMenu* CreatePopupMenu() override;
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }

    const COleDateTime& GetDate() const { return m_Calendar; }
    // The four values that only travel with the button.
    int GetReserved(int index) const { return index >= 0 && index < 4 ? m_nReserved[index] : 0; }
    void SetReserved(int index, int value) {
        if (index >= 0 && index < 4) m_nReserved[index] = value;
    }

    // The last date chosen for each command (by the buttons and by a
    // calendar bar of the command); an empty date when none.
    static COleDateTime GetDateByCmdID(UINT id);
    static void SetDateByCmdID(UINT id, const COleDateTime& date) { DatesByCommand().SetAt(id, date); }
    // Every command's date is forgotten.
    static void ClearDatesByCommand() { DatesByCommand().RemoveAll(); }

protected:
    static CMap<UINT, UINT, COleDateTime, const COleDateTime&>& DatesByCommand();

    COleDateTime m_Calendar;
    int m_nReserved[4];  // -1, -1, -1, 0

private:
    void CommonInit();
};

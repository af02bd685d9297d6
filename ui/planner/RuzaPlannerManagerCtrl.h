// The planner control: its views, appointments and colours.
#pragma once

#include "core/oledate.h"
#include "ui/foundation/RuzaWnd.h"

class COleDataObject;

class CRuzaPlannerManagerCtrl : public CRuzaWnd {
    DECLARE_DYNCREATE(CRuzaPlannerManagerCtrl)
public:
    // The planner's view types.
    enum Type { TypeDay = 0, TypeWorkWeek = 1, TypeWeek = 2, TypeMonth = 3, TypeMulti = 4 };

    CRuzaPlannerManagerCtrl() = default;
    ~CRuzaPlannerManagerCtrl() override = default;

    // 0xFF000000: not set.
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    Type GetType() const { return m_Type; }

    // The appointment clipboard and drag format "RuzaPlannerManagerClpFmt",
    // registered on first use.
    static CLIPFORMAT GetClipboardFormat();
    // The data object offers the appointment format.
    static BOOL IsAppointmentDataAvailable(COleDataObject* pDataObject);
    // An attached calendar's drop on one of its days: FALSE when read-only or
    // the effect is neither copy nor move; otherwise the dragged block is
    // read for that date (the appointments themselves come with the planner).
    virtual BOOL OnDropAppointmentToCalendar(COleDataObject* pDataObject, DROPEFFECT dropEffect,
                                             const COleDateTime& date);

    BOOL IsReadOnly() const { return m_bReadOnly; }
    // Our own: the planner has no setter of its own yet.
    void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    // The day of the last accepted drop, the zero date after it ended.
    COleDateTime GetLastDropDate() const { return m_dateLastDrop; }

    COLORREF m_clrBackground = 0xFF000000;
    Type m_Type = TypeWeek;

private:
    BOOL m_bReadOnly = FALSE;
    COleDateTime m_dateDrop;
    COleDateTime m_dateLastDrop;
};

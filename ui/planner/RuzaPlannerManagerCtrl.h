// The planner control: its views, appointments and colours.
#pragma once

#include "core/oledate.h"
#include "ui/foundation/RuzaWnd.h"

class COleDataObject;
class CRuzaAppointment;
class CRuzaPlannerView;

// The planner's registered notifications, in registration order.
extern const UINT RUZA_PLANNER_ADD_APPOINTMENT;
extern const UINT RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT;
extern const UINT RUZA_PLANNER_UPDATE_APPOINTMENT;
extern const UINT RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS;
extern const UINT RUZA_PLANNER_REMOVE_APPOINTMENT;
extern const UINT RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS;
extern const UINT RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT;
extern const UINT RUZA_PLANNER_SELECT_APPOINTMENT;
extern const UINT RUZA_PLANNER_TYPE_CHANGED;
extern const UINT RUZA_PLANNER_DATE_CHANGED;
extern const UINT RUZA_PLANNER_RESOURCEID_CHANGED;
extern const UINT RUZA_PLANNER_LBUTTONDBLCLK;
extern const UINT RUZA_PLANNER_KEYDOWN;
extern const UINT RUZA_PLANNER_ICONUPDOWN_CLICK;
extern const UINT RUZA_PLANNER_DAYCAPTION_CLICK;
extern const UINT RUZA_PLANNER_WEEKCAPTION_CLICK;
extern const UINT RUZA_PLANNER_DROP_APPOINTMENTS;
extern const UINT RUZA_PLANNER_DRAG_APPOINTMENTS;
extern const UINT RUZA_PLANNER_BEGIN_CHANGE_OPERATION;
extern const UINT RUZA_PLANNER_END_CHANGE_OPERATION;

class CRuzaPlannerManagerCtrl : public CRuzaWnd {
    DECLARE_DYNCREATE(CRuzaPlannerManagerCtrl)
public:
    // The planner's view types.
    enum Type { TypeDay = 0, TypeWorkWeek = 1, TypeWeek = 2, TypeMonth = 3, TypeMulti = 4 };

    // Registers the four rule classes (Daily, Weekly, Monthly, Yearly) with
    // the program's rule registry, as every construction does.
    CRuzaPlannerManagerCtrl();
    // Adds a rule class to the program's rule registry; FALSE for a class
    // that is not a rule.
    static BOOL RegisterRule(CRuntimeClass* pClass);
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

    // The view the control shows now; NULL until the views are made.
    CRuzaPlannerView* GetCurrentView() const { return m_pCurrentView; }
    // Our own: places a view as the current one until the control makes its own.
    void SetCurrentView(CRuzaPlannerView* pView) { m_pCurrentView = pView; }

    // Tells the owner that an appointment changed (dtOld: its start before
    // the change). The owner's -1 to RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT
    // refuses the change (FALSE); otherwise the owner hears
    // RUZA_PLANNER_UPDATE_APPOINTMENT. Storage and re-query come with the
    // control's appointment operations.
    BOOL UpdateAppointment(CRuzaAppointment* pApp, const COleDateTime& dtOld, BOOL bQuery = TRUE, BOOL bRedraw = TRUE);

    BOOL IsReadOnly() const { return m_bReadOnly; }
    // Our own: the planner has no setter of its own yet.
    void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    // The day of the last accepted drop, the zero date after it ended.
    COleDateTime GetLastDropDate() const { return m_dateLastDrop; }

    COLORREF m_clrBackground = 0xFF000000;
    Type m_Type = TypeWeek;

private:
    BOOL m_bReadOnly = FALSE;
    CRuzaPlannerView* m_pCurrentView = NULL;
    COleDateTime m_dateDrop;
    COleDateTime m_dateLastDrop;
};

// The planner control: its views, appointments and colours.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/file.h"
#include "core/oledate.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaWnd.h"
#include "ui/planner/RuzaPlannerDropSource.h"
#include "ui/planner/RuzaPlannerCellColors.h"
#include "ui/controls/RuzaCalendarPlanner.h"
#include "ui/controls/RuzaPlannerDropTarget.h"

#include <vector>

class COleDataObject;
class CToolTipCtrl;
class CRuzaAppointment;
class CRuzaAppointmentBaseStorage;
class CRuzaCalendar;
class CRuzaPlannerClockIcons;
class CRuzaPlannerPrint;
class CPrintInfo;
class CRuzaPlannerView;
class CRuzaScrollBar;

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

class CRuzaPlannerManagerCtrl : public CRuzaWnd, public CRuzaCalendarPlanner {
    DECLARE_DYNCREATE(CRuzaPlannerManagerCtrl)
public:
    // The planner's view types.
    enum Type { TypeDay = 0, TypeWorkWeek = 1, TypeWeek = 2, TypeMonth = 3, TypeMulti = 4 };

    // Change operations (the two change-operation messages' wParam).
    enum ChangeOperation { ChangeNone = 0, ChangeCut = 1, ChangePaste = 2, ChangeDrag = 3, ChangeDrop = 4 };

    // Makes the storage and the clock icons of the given classes (the
    // defaults for NULL or a class of the wrong kind) and registers the four
    // rule classes (Daily, Weekly, Monthly, Yearly) with the program's rule
    // registry, as every construction does.
    explicit CRuzaPlannerManagerCtrl(CRuntimeClass* pStorageClass = NULL, CRuntimeClass* pClockIconsClass = NULL);
    // Adds a rule class to the program's rule registry; FALSE for a class
    // that is not a rule.
    static BOOL RegisterRule(CRuntimeClass* pClass);
    // Deletes the storage (and with it what it owns) and the clock icons.
    ~CRuzaPlannerManagerCtrl() override;

    // The storage: an object of pStorageClass, or of the default storage
    // (the multi-resource one in multi-resource mode) when the class is
    // NULL or not a storage. The old one is deleted when bDeleteOld is set,
    // else left to the caller.
    void SetStorage(CRuntimeClass* pStorageClass, BOOL bDeleteOld = TRUE);
    CRuzaAppointmentBaseStorage* GetStorage() const { return m_pAppsStorage; }
    // The storage keeps one storage per resource.
    BOOL IsStorageMultiResource() const { return m_bIsStorageMulti; }
    // The same for the clock icons (default CRuzaPlannerClockIcons).
    void SetClockIcons(CRuntimeClass* pIconsClass, BOOL bDeleteOld = TRUE);
    CRuzaPlannerClockIcons* GetClockIcons() const { return m_pClockIcons; }
    // Our own: multi-resource mode chooses the default storage class; the
    // storage changes with the next SetStorage.
    BOOL IsMultiResourceMode() const { return m_bMultiResourceMode; }
    void SetMultiResourceMode(BOOL bMulti) { m_bMultiResourceMode = bMulti; }

    // The one route of the planner's notifications: to the notify window
    // when one is set, else to the parent; 0 without the control's window
    // or a target window. Posted with bPost.
    virtual LRESULT NotifyParent(UINT message, WPARAM wParam, LPARAM lParam, BOOL bPost);
    // Starts an operation (1 .. 4) when none runs and the owner's reply to
    // RUZA_PLANNER_BEGIN_CHANGE_OPERATION is 0; 0 ends the running one
    // (RUZA_PLANNER_END_CHANGE_OPERATION posted with bResult) and answers
    // FALSE. Operations do not nest.
    BOOL StartChangeOperation(int nOperation, BOOL bResult = TRUE);
    int GetChangeOperation() const { return m_nChangeOperation; }
    // Our own setters: the notify flag (off: no notification, a question
    // counts as answered 0) and the notify window (NULL: the parent), kept
    // as its handle so that a window destroyed meanwhile is never reached.
    BOOL IsNotifyParent() const { return m_bNotifyParent; }
    void SetNotifyParent(BOOL bNotify) { m_bNotifyParent = bNotify; }
    CWnd* GetNotifyWindow() const;
    void SetNotifyWindow(CWnd* pWnd) { m_hwndNotify = pWnd != NULL ? pWnd->GetSafeHwnd() : NULL; }

    // 0xFF000000: not set (the look's planner colour is used).
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    // Our own setter: nothing to lay out, the window is repainted.
    void SetBackgroundColor(COLORREF clr, BOOL bRedraw = TRUE);
    Type GetType() const { return m_Type; }

    // The appointment clipboard and drag format "RuzaPlannerManagerClpFmt",
    // registered on first use.
    static CLIPFORMAT GetClipboardFormat();
    static LPCTSTR GetClipboardFormatName() { return _T("RuzaPlannerManagerClpFmt"); }

    // ---- clipboard
    // With the in-place editor open these act on its text (and answer FALSE).
    // Copy puts the selected appointments in the planner format and their
    // descriptions as text; cut copies, then removes them (a change
    // operation); paste adds the clipboard's appointments moved so the
    // earliest starts at dtTo (the zero date: the view's selection start).
    virtual BOOL EditCut();
    virtual BOOL IsEditCutEnabled() const;
    virtual BOOL EditCopy();
    virtual BOOL IsEditCopyEnabled() const;
    virtual BOOL EditPaste(const COleDateTime& dtTo = COleDateTime());
    virtual BOOL IsEditPasteEnabled() const;
    // The planner block: a count, then the appointments that can be copied
    // as archive objects. FALSE when none can.
    BOOL SerializeTo(CFile& file);
    static BOOL SerializeTo(CFile& file, CArray<CRuzaAppointment*, CRuzaAppointment*>& apps);
    static BOOL SerializeTo(CArchive& ar, CArray<CRuzaAppointment*, CRuzaAppointment*>& apps);
    // Reads a block into apps (the caller owns them) moved to dtTo by the
    // view type's rule. Any failure of the read (short or damaged data,
    // another class, an unknown value inside) counts as damaged data:
    // what was read is deleted, apps is empty, FALSE.
    static BOOL SerializeFrom(CFile& file, CArray<CRuzaAppointment*, CRuzaAppointment*>& apps, int nViewType, const COleDateTime& dtTo);
    static BOOL SerializeFrom(CArchive& ar, CArray<CRuzaAppointment*, CRuzaAppointment*>& apps, int nViewType, const COleDateTime& dtTo);
    // Reads a block and adds its appointments as plain ones of the current
    // resource; those the owner or the storage refuses are deleted.
    BOOL SerializeFrom(CFile& file, const COleDateTime& dtTo);
    static void MoveAppointments(CArray<CRuzaAppointment*, CRuzaAppointment*>& apps, const COleDateTimeSpan& span, BOOL bForward);
    // The data object offers the appointment format.
    static BOOL IsAppointmentDataAvailable(COleDataObject* pDataObject);
    // An attached calendar's drop on one of its days: the dragged block,
    // moved by whole days to the date, added as new appointments (clones as
    // plain ones), and the date shown; a drop operation the owner may
    // refuse. FALSE when read-only, for an effect other than copy or move,
    // and for data that does not read.
    virtual BOOL OnDropAppointmentToCalendar(COleDataObject* pDataObject, DROPEFFECT dropEffect,
                                             const COleDateTime& date);
    // Drops from another control or program: what the view allows at the
    // point (none when read-only or without the planner format).
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    // Adds the dropped block at the date under the point, on the resource
    // under it; in a day-like view the all-day area makes the appointments
    // all-day and the hour grid timed. Appointments the owner or the
    // storage refuses are deleted.
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

    typedef CArray<CRuzaAppointment*, CRuzaAppointment*> XAppointmentArray;
    typedef CList<CRuzaAppointment*, CRuzaAppointment*> XAppointmentList;
    // What a selected appointment is known by across a re-query: stored
    // ones by address, occurrences (which a re-query frees) by series id
    // and date.
    struct XSelectionKey {
        CRuzaAppointment* pApp;
        BOOL bOccurrence;
        DWORD dwRecurrenceID;
        COleDateTime dtRecurrence;
    };

    // The storage's appointments of from .. to (the caller owns the
    // occurrences among them).
    void QueryAppointments(XAppointmentArray& ar, const COleDateTime& from, const COleDateTime& to);
    // Refills the query array for the current view's range, after
    // deselecting every appointment.
    virtual void QueryAppointments();
    // Empties the query array, deleting the occurrences in it.
    virtual void ClearQuery();
    // Our own: sorts the query array again after an interval changed in place.
    void SortQueryedAppointments();
    // Counts every deletion of appointments the control may hold.
    DWORD GetRemovalCount() const { return m_dwRemovals; }
    int GetQueryedAppointmentsCount() const { return (int)m_arQueryApps.GetSize(); }
    const XAppointmentArray& GetQueryedAppointments() const { return m_arQueryApps; }
    // Empties the storage (RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS when it held
    // something); FALSE when the storage refuses.
    BOOL RemoveAllAppointments(BOOL bRedraw = TRUE);
    // The recurring master with that id, looked up under the control's
    // resource when a multi-resource storage shows every resource.
    CRuzaAppointment* GetRecurrence(DWORD dwRecurrenceID) const;

    // Selection: asks RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT (non-zero
    // refuses), then tells RUZA_PLANNER_SELECT_APPOINTMENT.
    void SelectAppointment(CRuzaAppointment* pApp, BOOL bSelect, BOOL bRedraw = TRUE);
    // Deselects from the most recent backwards, telling each.
    void ClearAppointmentSelection(BOOL bRedraw = TRUE);
    // Selects the query array's entries the list holds (its occurrences
    // must still exist); the keys' form is for a list taken before a
    // re-query.
    void RestoreAppointmentSelection(const XAppointmentList& apps, BOOL bRedraw);
    void RestoreAppointmentSelection(const std::vector<XSelectionKey>& keys, BOOL bRedraw);
    std::vector<XSelectionKey> GetSelectionKeys() const;
    int GetSelectedAppointmentsCount() const { return (int)m_lsSelectedApps.GetCount(); }
    POSITION GetFirstSelectedAppointment() const { return m_lsSelectedApps.GetHeadPosition(); }
    CRuzaAppointment* GetNextSelectedAppointment(POSITION& pos) const { return m_lsSelectedApps.GetNext(pos); }
    CRuzaAppointment* GetFirstSelected() const {
        return m_lsSelectedApps.IsEmpty() ? NULL : m_lsSelectedApps.GetHead();
    }
    const XAppointmentList& GetSelectedAppointments() const { return m_lsSelectedApps; }
    // The current view scrolls a queried appointment into view (its
    // answer); FALSE for NULL and for one not queried.
    BOOL EnsureVisible(CRuzaAppointment* pApp, BOOL bPartialOK);

    // Resources of a multi-resource storage: the current view's, else the
    // storage's; 0 for a single storage.
    UINT GetCurrentResourceID() const;
    BOOL SetCurrentResourceID(UINT nResourceID, BOOL bRedraw = TRUE);

    // Our own: keeps pCalendar (NULL detaches) in step with the planner:
    // both pointers are set and its marked days brought up to date.
    void AttachCalendar(CRuzaCalendar* pCalendar);
    CRuzaCalendar* GetCalendar() const { return m_pCalendar; }
    // pCalendar NULL: the attached one. Selects the current view's days in
    // it, and marks the days when its shown months changed since the last call.
    void UpdateCalendars(CRuzaCalendar* pCalendar = NULL);
    // Marks every day of the calendar's shown months that an appointment
    // touches: not all-day ones, and not the finish day of one that ends
    // exactly at midnight.
    void UpdateCalendarsState(CRuzaCalendar* pCalendar = NULL);

    // The view the control shows now; NULL until the views are made.
    CRuzaPlannerView* GetCurrentView() const { return m_pCurrentView; }
    // Our own: places a view as the current one until the control makes its own.
    void SetCurrentView(CRuzaPlannerView* pView) { m_pCurrentView = pView; }

    // Files a new appointment after RUZA_PLANNER_ADD_APPOINTMENT (-1
    // refuses: FALSE, the caller keeps it); one without resource gets the
    // current one. The storage owns it after; an occurrence becomes an
    // exception of its series and is freed.
    BOOL AddAppointment(CRuzaAppointment* pApp, BOOL bQuery = TRUE, BOOL bRedraw = TRUE);
    // Re-files a changed appointment (dtOld: its start before the change,
    // the empty date when unchanged) after the owner's
    // RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT (-1 refuses), then tells
    // RUZA_PLANNER_UPDATE_APPOINTMENT and posts
    // RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS.
    BOOL UpdateAppointment(CRuzaAppointment* pApp, const COleDateTime& dtOld, BOOL bQuery = TRUE, BOOL bRedraw = TRUE);
    // Removes the selected appointments, asking
    // RUZA_PLANNER_REMOVE_APPOINTMENT for each (once per series of
    // occurrences): -1 keeps it (it stays selected until a re-query: our
    // choice), 1 for an occurrence removes its whole series.
    void RemoveSelectedAppointments(BOOL bQuery = TRUE, BOOL bRedraw = TRUE);

    BOOL IsReadOnly() const { return m_bReadOnly; }
    // Our own: the planner has no setter of its own yet.
    void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    // The day of the last accepted drop, the zero date after it ended.
    COleDateTime GetLastDropDate() const { return m_dateLastDrop; }

    // Drawing flags the views read (bits in CRuzaPlannerView): the look's
    // planner drawing flags, unless the control was given flags of its own.
    DWORD GetDrawFlags() const;
    // Our own setters: flags of the control's own (the look's are no longer
    // read), or back to the look's; a change lays the current view out again.
    void SetDrawFlags(DWORD dwFlags, BOOL bRedraw = TRUE);
    BOOL IsLookDrawFlags() const { return m_bLookDrawFlags; }
    void SetLookDrawFlags(BOOL bLook, BOOL bRedraw = TRUE);
    // Our own setters of the scroll-bar settings: the control's scroll bars
    // shown, and the header bar allowed for views that scroll their header;
    // each lays the current view out again.
    BOOL IsScrollBarVisible() const { return m_bScrollVisible; }
    void SetScrollBarVisible(BOOL bVisible, BOOL bRedraw = TRUE);
    BOOL IsHeaderScrollingEnabled() const { return m_bHeaderScrollingEnabled; }
    void SetHeaderScrollingEnabled(BOOL bEnabled, BOOL bRedraw = TRUE);
    // The control's two vertical scroll bars (children made with its window).
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    virtual CScrollBar* GetHeaderScrollBarCtrl(int nBar) const;
    // The icons a day view draws over appointments hidden above (0) and
    // below (1); the caller destroys the icon. Our own setter takes a strip
    // of two images the control then owns (NULL: none).
    void SetUpDownImageList(HIMAGELIST hImages);
    // Loads the strip (two images side by side) from a bitmap resource, the
    // layer's own (with its magenta transparent) for 0; transparent -1 for
    // none. FALSE when it does not load.
    BOOL SetUpDownImages(UINT nResID = 0, COLORREF clrTransparent = RGB(255, 0, 255));
    // The views' small images, shared by every control: cx wide each.
    static void InitViewImages(UINT nResID, int cx, COLORREF clrTransparent);
    static void EnsureViewImages();
    static CSize GetViewImageSize();
    static void DrawViewImage(CDC* pDC, const CPoint& pt, int nIndex);
    CSize GetUpDownIconSize() const { return m_sizeUpDown; }
    HICON GetUpDownIcon(int nIndex) const;
    // Paints the current view into a memory bitmap cut at the view
    // rectangle's right edge (the scroll bar is not painted over).
    virtual void OnDraw(CDC* pDC);
    virtual void OnDrawView(CDC* pDC, const CRect& rect);

    // The mouse capture of an accepted left-button press: the view starts
    // its capture; the window that had the capture before gets it back
    // afterwards when it still exists.
    void StartCapture();
    void StopCapture();
    CPoint GetCapturePoint() const { return m_ptCapture; }
    CPoint GetLastCapturePoint() const { return m_ptCaptureLast; }
    // A swept time range: handed to a hosting planner view.
    virtual void OnSelectionChanged(const COleDateTime& start, const COleDateTime& end);

    // Tooltips: one tool per appointment whose text did not fit (every
    // shown appointment with the for-all flag), text from the view.
    virtual void UpdateToolTips();
    virtual void AddAppointmentToolTips(CRuzaAppointment* pApp);
    virtual void AddToolTipRect(const CRect& rect);
    virtual void ClearToolTips();
    int GetToolTipCount() const { return m_nTipCount; }
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Accessibility: the control ("Calendar") and its first selected
    // appointment.
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;

    // The own drag of the selection: it starts once the pointer, with the
    // left button down, leaves the drag box around the press on a selected
    // appointment; a move within the control changes the appointments in
    // place (moved occurrences become exceptions of their series), a move
    // elsewhere removes them here, Ctrl copies.
    BOOL IsDragDropStart();
    void StartDragDrop();
    void StopDragDrop();
    CRuzaPlannerDropSource& GetDropSource() { return m_DropSource; }
    // Drag scrolling, the view's: what it answers near its scrolling edge,
    // the rectangle it scrolls within and the step (vertical code in the
    // high byte, 0xFF none; bDoScroll FALSE asks only whether it can).
    virtual DROPEFFECT OnDragScroll(DWORD dwKeyState, CPoint point);
    virtual void GetDragScrollRect(CRect& rect);
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    // Hit codes of the current view (0 without one).
    virtual int HitTest(const CPoint& point) const;
    virtual int HitTestArea(const CPoint& point) const;
    virtual int HitTestAppointment(const CPoint& point) const;

    // A resize capture and an OLE drag of the selection.
    BOOL IsCaptured() const { return m_bCaptured; }
    BOOL IsDragDrop() const { return m_bDragDrop; }
    DROPEFFECT GetDragDropEffect() const { return m_dragEffect; }

    // ---- printing (the host's printing steps)
    // Makes the job's print object: of printClass when it is a print class,
    // else the view type's (day: the day layout for one shown day, else
    // the day beside its week; work week and week: the week layout; month:
    // the month layout; several resources: none, and nothing prints).
    virtual void OnPreparePrinting(CPrintInfo* pInfo, CRuntimeClass* pPrintClass = NULL);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuntimeClass* pPrintClass = NULL);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    // Deletes the print object and lays the view out again.
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The print object of the job under way, else NULL.
    CRuzaPlannerPrint* GetPrinter() const { return m_pPrinter; }

    // ---- views, dates and hours

    // The control's window, of the layer's planner window class.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A new view of the type's class (day, work week, week, month, several
    // resources); NULL for another type or a class that cannot be made yet.
    // The window is not created unless every view is made.
    virtual CRuzaPlannerView* OnCreateView(int nType);
    // A view's question about cell colours (the view base's GetCellColors):
    // the hosting planner view's answer, 0 without one.
    virtual int OnGetCellColors(int nResourceID, const COleDateTime& start, const COleDateTime& finish,
                                XRuzaPlannerCellColors& colors);
    // The control's view of that type; NULL outside 0..4 and before creation.
    CRuzaPlannerView* GetView(int nType) const;
    // The class a view of the type must be of.
    static CRuntimeClass* GetViewClass(int nType);
    // The current view's layout.
    virtual void AdjustLayout(BOOL bRedraw = TRUE);

    // Switches the view: the selection and the shown dates follow where they
    // can, the appointment selection is restored, RUZA_PLANNER_TYPE_CHANGED
    // told. The multi-resource type needs a multi-resource storage.
    void SetType(int nType, BOOL bRedraw = TRUE);
    // Shows the date's day in the current view (RUZA_PLANNER_DATE_CHANGED
    // when it changed); the time selection keeps its time of day when it can.
    void SetDate(const COleDateTime& date, BOOL bRedraw = TRUE);
    // Shows from .. to: a whole week in the week view, more in the month view,
    // fewer days in the day (or multi-resource) view.
    void SetDateInterval(const COleDateTime& from, const COleDateTime& to, BOOL bRedraw = TRUE);
    virtual void OnDateChanged();
    // The current view's date and range; the zero date without a view.
    COleDateTime GetDate() const;
    COleDateTime GetDateStart() const;
    COleDateTime GetDateEnd() const;
    int GetViewDuration() const;
    COleDateTime GetSelectionStart() const;
    COleDateTime GetSelectionEnd() const;
    // The first moment of the date a new selection takes: the first shown
    // working time, its minutes rounded down to the time scale.
    COleDateTime GetFirstViewTime(const COleDateTime& date) const;
    // The earliest and latest moment a view may show (1 January 100 and
    // 31 December 9999, 23:59:59).
    static COleDateTime GetMinDate();
    static COleDateTime GetMaxDate();

    // 0 Sunday .. 6 Saturday, from the user's locale at construction.
    static int GetFirstDayOfWeek();
    // The locale's first day: 0 Sunday .. 6 Saturday when bSundayBased,
    // else 0 Monday .. 6 Sunday.
    static int GetLocaleFirstDayOfWeek(BOOL bSundayBased);

    // Hours as hour.minutes (9.30 is half past nine). The working hours are
    // the current resource's when a multi-resource storage has them, unless
    // bOwnOnly.
    int GetFirstWorkingHour(BOOL bOwnOnly = FALSE) const;
    int GetFirstWorkingMinute(BOOL bOwnOnly = FALSE) const;
    int GetLastWorkingHour(BOOL bOwnOnly = FALSE) const;
    int GetLastWorkingMinute(BOOL bOwnOnly = FALSE) const;
    int GetFirstViewHour() const;
    int GetFirstViewMinute() const;
    int GetLastViewHour() const;
    int GetLastViewMinute() const;
    // The first and last hour rows the day views show (hour.minutes).
    double GetFirstDisplayHour() const { return m_nFirstViewHour; }
    double GetLastDisplayHour() const { return m_nLastViewHour; }
    double GetFirstPrintHour() const { return m_nFirstPrintHour; }
    double GetLastPrintHour() const { return m_nLastPrintHour; }
    // Our own setters. Working and shown hours: FALSE unless
    // 0 <= first < last < 24 with minutes below 60; the current view is laid
    // out again. Printed hours are read by the next print job only.
    BOOL SetWorkingHourInterval(double dFirst, double dLast, BOOL bRedraw = TRUE);
    BOOL SetViewHourInterval(double dFirst, double dLast, BOOL bRedraw = TRUE);
    BOOL SetPrintHourInterval(double dFirst, double dLast);
    // Index of the minutes-per-row table (0 = 60 minutes .. 10 = 1 minute);
    // FALSE outside it. The current view is laid out again.
    int GetTimeDelta() const { return m_nTimeDelta; }
    BOOL SetTimeDelta(int nDelta, BOOL bRedraw = TRUE);
    // Days of the work-week view, 1..7; the work-week view, when current,
    // shows its range again.
    int GetWorkWeekLength() const { return m_nWorkWeekLength; }
    BOOL SetWorkWeekLength(int nLength, BOOL bRedraw = TRUE);
    // Tooltips (on, and for every appointment instead of clipped ones only).
    BOOL IsToolTipsEnabled() const { return m_bToolTipsEnabled; }
    void SetToolTipsEnabled(BOOL bEnabled) { m_bToolTipsEnabled = bEnabled ? TRUE : FALSE; }
    BOOL IsToolTipsForAll() const { return m_bToolTipsForAll; }
    void SetToolTipsForAll(BOOL bAll) { m_bToolTipsForAll = bAll ? TRUE : FALSE; }
    // With it set a seven-day interval shows in the day view, not the week view.
    BOOL IsNoWeekViewForWeekInterval() const { return m_bNoWeekViewForWeekInterval; }
    void SetNoWeekViewForWeekInterval(BOOL bNo) { m_bNoWeekViewForWeekInterval = bNo ? TRUE : FALSE; }

    COLORREF m_clrBackground = 0xFF000000;
    Type m_Type = TypeDay;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // While captured: clicks of other buttons, wheels and WM_CANCELMODE end
    // the capture; Escape puts a resized appointment back first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCancelMode();
    // Only under a hosting planner view, which shows the menu; the menu key
    // places it at the first selected appointment or the selected time.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg BOOL OnNeedToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnTimeChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    // The view gets its own copy of a sent font: the sender keeps and frees
    // its font (a dialog's), whatever the view does with the copy.
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bCaptured = FALSE;
    // The button's release that ends a double click starts no editing.
    BOOL m_bUpAfterDblClk = FALSE;
    // Kept as a handle: the window may be gone when the capture ends.
    HWND m_hwndCapturePrev = NULL;
    CPoint m_ptCapture = CPoint(0, 0);
    CPoint m_ptCaptureLast = CPoint(0, 0);
    BOOL m_bDragDrop = FALSE;
    DROPEFFECT m_dragEffect = DROPEFFECT_NONE;

private:
    // Reads the dragged block of the data object moved to dtTo by the type's
    // rule; FALSE without data or for data that does not read.
    static BOOL ReadDropped(COleDataObject* pDataObject, XAppointmentArray& apps, int nViewType,
                            const COleDateTime& dtTo);
    // Files dropped appointments (clones as plain ones); refused ones are
    // deleted. FALSE when the control went meanwhile.
    BOOL AddDropped(XAppointmentArray& apps, UINT nResource, BOOL bSetResource, int nAllDay,
                    const COleDateTime& dropDate, COleDateTime* pStart, COleDateTime* pEnd);
    // The drop of an own drag: the dragged appointments moved from where the
    // drag began to the date under the drop (or copied there).
    BOOL OnDropOwn(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // What an own drop decided, and the times of the last appointment filed.
    struct XOwnDrop {
        COleDateTime dropDate;
        UINT nResource = 0;
        BOOL bDayLike = FALSE;
        BOOL bAllDayArea = FALSE;  // dropped on a day view's all-day area
        BOOL bQuiet = FALSE;       // a move: told as updates, not adds
        BOOL bNotify = FALSE;      // the parent was to be told
        COleDateTime s, e;
    };
    // Its steps: the read appointments filed (FALSE when the control went;
    // those not reached are left in apps), then the selection, the layout
    // and the notices (FALSE when the control went).
    BOOL FileOwnDropped(XAppointmentArray& apps, XOwnDrop& drop, const CRuzaWindowGuard& guard);
    BOOL ShowOwnDrop(const XOwnDrop& drop, UINT nOldResource, const CRuzaWindowGuard& guard);
    // The drop of an own drag on the attached calendar: moved to that day
    // (times kept) as a move within the control is, or copied there.
    BOOL OnDropOwnToCalendar(COleDataObject* pDataObject, DROPEFFECT dropEffect, const COleDateTime& date);
    // Its steps: the read appointments filed (a move told as updates, the
    // moved plain ones and their originals listed; FALSE when the control
    // went), then the moved originals removed quietly.
    BOOL FileCalendarDropped(XAppointmentArray& apps, BOOL bMove, const std::vector<XSelectionKey>& originals,
                             std::vector<XSelectionKey>& moved, std::vector<const CRuzaAppointment*>& filed,
                             const CRuzaWindowGuard& guard);
    BOOL RemoveMovedOriginals(const std::vector<XSelectionKey>& moved,
                              const std::vector<const CRuzaAppointment*>& filed, BOOL bNotify,
                              const CRuzaWindowGuard& guard);
    // Asks the owner for the drop of an own drag at dropDate, inside the
    // drag's change operation; FALSE when refused or the control went.
    BOOL AskOwnDrop(const COleDateTime& dropDate);
    static void ReadLocaleFirstDayOfWeek();
    void AdjustViewLayout(BOOL bRedraw);
    // Whether an appointment sits in a day-like view's all-day band, where
    // a change of it lays the whole view out again.
    BOOL NeedsFullLayout(const CRuzaAppointment* pApp) const;
    // The current view's appointments laid out again (the whole view when
    // bFull), without a redraw.
    void AdjustViewAppointments(BOOL bFull);
    void SetRedraw(BOOL bRedraw);
    void DeleteViews();
    // The selection s .. e moved to the view's current date (SetDate's rule).
    void MoveSelectionToDate(CRuzaPlannerView* pView, const COleDateTime& s, const COleDateTime& e);
    // Selects the current view's days in the calendar.
    void UpdateCalendarsSelection(CRuzaCalendar* pCalendar);
    // What the attached calendar asks of the control.
    CWnd* GetPlannerWnd() override;
    void DetachCalendar(CRuzaCalendar* calendar) override;
    BOOL AcceptsAppointments(COleDataObject* data) override;
    BOOL DropOnDay(COleDataObject* data, DROPEFFECT effect, const COleDateTime& day) override;

    // Sends one notification when notifying (the reply to pReply, 0 when
    // nothing was sent) and answers whether the control survived it.
    BOOL Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pReply = NULL);

    // Deletes what a removal count says nothing may hold any more.
    void NoteRemoval();
    // Drops the entries of removed appointments from the query array.
    void CompactQuery();
    void RedrawNow();

    BOOL m_bReadOnly = FALSE;
    int m_nChangeOperation = ChangeNone;
    XAppointmentArray m_arQueryApps;
    XAppointmentList m_lsSelectedApps{10};
    // Counts every deletion of appointments the control may hold; a
    // notification that changed it may have freed what the sender held.
    DWORD m_dwRemovals = 0;
    BOOL m_bNotifyParent = TRUE;
    HWND m_hwndNotify = NULL;
    CRuzaAppointmentBaseStorage* m_pAppsStorage = NULL;
    BOOL m_bIsStorageMulti = FALSE;
    CRuzaPlannerClockIcons* m_pClockIcons = NULL;
    // Lives from preparing to ending a print job; holds appointments of the
    // storage, so it leaves before they are freed.
    CRuzaPlannerPrint* m_pPrinter = NULL;
    BOOL m_bMultiResourceMode = FALSE;
    COleDateTime m_dateCalendarFirst = COleDateTime(0.0);
    COleDateTime m_dateCalendarLast = COleDateTime(0.0);
    CRuzaCalendar* m_pCalendar = NULL;
    // The calendar's window as it was attached: the calendar is called at
    // the control's end only while that window is still the calendar's.
    CRuzaWindowGuard m_CalendarGuard;
    // While a date interval is being set the calendar is not brought up to date.
    BOOL m_bCalendarHeld = FALSE;
    CRuzaCalendar* HeldCalendar() const { return m_bCalendarHeld ? NULL : m_pCalendar; }
    CRuzaPlannerView* m_pCurrentView = NULL;
    COleDateTime m_dateDrop;
    COleDateTime m_dateLastDrop;
    BOOL m_bLookDrawFlags = TRUE;
    DWORD m_dwDrawFlags = 0;
    BOOL m_bScrollVisible = TRUE;
    BOOL m_bHeaderScrollingEnabled = TRUE;
    CRuzaScrollBar* m_pScrollVert = NULL;
    CRuzaScrollBar* m_pScrollHeader = NULL;
    double m_nFirstWorkingHour = 9.0;
    double m_nLastWorkingHour = 18.0;
    double m_nFirstViewHour = 0.0;
    double m_nLastViewHour = 23.0;
    double m_nFirstPrintHour = 0.0;
    double m_nLastPrintHour = 23.0;
    int m_nWorkWeekLength = 5;
    int m_nTimeDelta = 0;
    BOOL m_bToolTipsEnabled = TRUE;
    BOOL m_bToolTipsForAll = FALSE;
    BOOL m_bNoWeekViewForWeekInterval = FALSE;
    CRuzaPlannerView* m_pViews[5] = {NULL, NULL, NULL, NULL, NULL};
    CRuzaPlannerDropTarget m_DropTarget;
    CRuzaPlannerDropSource m_DropSource;
    // A refused own drop: the layout is refreshed when the drag ends.
    BOOL m_bRelayoutAfterDrag = FALSE;
    CToolTipCtrl* m_pToolTip = NULL;
    int m_nTipCount = 0;
    HIMAGELIST m_hUpDownImages = NULL;
    CSize m_sizeUpDown = CSize(0, 0);
};

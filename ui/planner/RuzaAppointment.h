// One planner entry: an interval with a description, colours, images, an
// all-day flag and a resource id; a plain entry, the master of a recurring
// series (it owns the series' recurrence) or one occurrence of a series.
// It also carries the pieces the views and printing lay it out in, and the
// in-place editor while its text is edited.
#pragma once

#include "core/collections.h"
#include "core/oledate.h"
#include "ui/planner/RuzaAppointmentDSMap.h"

class CDC;
class CWnd;
class CRuzaAppointmentPropertyList;
class CRuzaPlannerPrint;
class CRuzaPlannerView;
class CRuzaRecurrence;

class CRuzaAppointment : public CObject {
    DECLARE_SERIAL(CRuzaAppointment)
public:
    // Property ids of the exported fields.
    enum {
        PropStart = 0,
        PropFinish = 1,
        PropDescription = 2,
        PropBackgroundColor = 3,
        PropDurationColor = 4,
        PropTextColor = 5,
        PropImages = 6,
        PropAllDay = 7
    };
    // HitTest answers.
    enum {
        HitNone = 0,
        HitBody = 1,
        HitMove = 2,
        HitTop = 3,
        HitBottom = 4,
        HitLeft = 5,
        HitRight = 6
    };
    static constexpr COLORREF kColorNotSet = 0xFF000000;

    CRuzaAppointment();
    ~CRuzaAppointment() override;

    void Serialize(CArchive& ar) override;

    virtual CString GetDescription() const;
    virtual CString GetToolTip() const;
    virtual BOOL CanBeCopied() const { return TRUE; }
    virtual BOOL OnEndEdit(BOOL bCancel);
    virtual void GetProperties(CRuzaAppointmentPropertyList& list) const;
    virtual void SetProperties(const CRuzaAppointmentPropertyList& list);
    virtual int HitTest(const CPoint& point) const;
    virtual void OnDraw(CDC* pDC, CRuzaPlannerView* pView, const COleDateTime& date);
    virtual void OnDraw(CDC* pDC, CRuzaPlannerView* pView);
    virtual void OnPrint(CDC* pDC, COLORREF clrLine, COLORREF clrText, const CSize& sizePixel, int nReserved);
    virtual BOOL OnEdit(CWnd* pView);
    virtual CWnd* CreateEdit(CWnd* pView);
    virtual void DestroyEdit();
    virtual CString GetAccName() const;
    virtual CString GetAccValue() const;
    virtual CString GetAccDescription() const;

    // Interval and texts.
    void SetInterval(const COleDateTime& start, const COleDateTime& finish);
    void SetAllDay(BOOL bAllDay);
    void SetDescription(const CString& description);
    void SetSelected(BOOL bSelected) { m_bSelected = bSelected; }
    COleDateTimeSpan GetDuration() const;
    BOOL IsMultiDay() const;
    void UpdateTimeStrings();

    const COleDateTime& GetStart() const { return m_dtStart; }
    const COleDateTime& GetFinish() const { return m_dtFinish; }
    const CString& GetDescriptionRef() const { return m_strDescription; }
    BOOL IsAllDay() const { return m_bAllDay; }
    BOOL IsSelected() const { return m_bSelected; }
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    void SetBackgroundColor(COLORREF clr) { m_clrBackground = clr; }
    COLORREF GetDurationColor() const { return m_clrDuration; }
    void SetDurationColor(COLORREF clr) { m_clrDuration = clr; }
    COLORREF GetTextColor() const { return m_clrText; }
    void SetTextColor(COLORREF clr) { m_clrText = clr; }
    const CList<int, int>& GetImages() const { return m_lstImages; }
    void SetImages(const CList<int, int>& images);
    UINT GetResourceID() const { return m_nResourceID; }
    void SetResourceID(UINT id) { m_nResourceID = id; }
    // Made when first read after a change of the interval.
    const CString& GetStartTimeText() const;
    const CString& GetFinishTimeText() const;

    // Recurrence links.
    BOOL IsRecurrence() const { return m_bRecurrence; }
    BOOL IsRecurrenceClone() const { return m_bRecurrenceClone; }
    BOOL IsRecurrenceException() const { return m_bRecurrenceException; }
    void SetRecurrenceException(BOOL bException) { m_bRecurrenceException = bException; }
    DWORD GetRecurrenceID() const { return m_dwRecurrenceID; }
    void SetRecurrenceID(DWORD id) { m_dwRecurrenceID = id; }
    const COleDateTime& GetRecurrenceDate() const { return m_dtRecurrenceDate; }
    CRuzaRecurrence* GetRecurrence() const { return m_pRecurrence; }
    // Takes p over (NULL only removes the current one) and applies its rule.
    void SetRecurrence(CRuzaRecurrence* p);
    void RemoveRecurrence();
    void ApplyRecurrenceRule();
    // The occurrence of pMaster on date; the caller owns it. NULL without a
    // master, for an occurrence given as master or a master without id.
    static CRuzaAppointment* CreateRecurrenceClone(const CRuzaAppointment* pMaster, const COleDateTime& date);

    // Editing.
    CWnd* GetEdit() const { return m_pWndInPlace; }
    void UpdateEditRect(const CPoint& point);

    // Drawing state.
    void SetRectDraw(const CRect& rect, const COleDateTime& date = COleDateTime());
    void SetRectPrint(const CRect& rect, const COleDateTime& date = COleDateTime());
    void ResetDraw();
    void ResetPrint();
    const CRect& GetRectDraw(const COleDateTime& date = COleDateTime()) const;
    const CRect& GetEditRectDraw(const COleDateTime& date = COleDateTime()) const;
    const CRect& GetTextRectDraw(const COleDateTime& date = COleDateTime()) const;
    const CRect& GetRectPrint(const COleDateTime& date = COleDateTime()) const;
    void SetRectEditDraw(const CRect& rect) { m_RectEdit = rect; }
    void SetRectTextDraw(const CRect& rect) { m_RectText = rect; }
    BOOL IsVisibleDraw(const COleDateTime& date = COleDateTime()) const;
    BOOL IsVisiblePrint(const COleDateTime& date = COleDateTime()) const;
    void SetVisibleDraw(BOOL bVisible, const COleDateTime& date = COleDateTime());
    void SetVisiblePrint(BOOL bVisible, const COleDateTime& date = COleDateTime());
    BOOL IsToolTipNeeded(const COleDateTime& date = COleDateTime()) const;
    void SetToolTipNeeded(BOOL bNeeded) { m_bToolTipNeeded = bNeeded; }
    CRect GetVisibleRectDraw(BOOL bFirst) const;
    BOOL PointInRect(const CPoint& point) const;
    BOOL PointInContentRect(const CPoint& point) const;
    void ExcludeResizeZones(CRect& rect, BOOL bVertical) const;
    const CRuzaAppointmentDSExMap& GetDSDraw() const { return m_DSDraw; }
    CRuzaAppointmentDSExMap& GetDSDraw() { return m_DSDraw; }
    const CRuzaAppointmentDSMap& GetDSPrint() const { return m_DSPrint; }
    CRuzaAppointmentDSMap& GetDSPrint() { return m_DSPrint; }

    void SetPrinter(CRuzaPlannerPrint* pPrinter) { m_pPrinter = pPrinter; }
    CRuzaPlannerPrint* GetPrinter() const { return m_pPrinter; }

protected:
    void CommonInit();

private:
    // Reads the recurrence part of the archive after the recurring flag.
    void SerializeLoadRecurrence(CArchive& ar);
    BOOL IsHorizontal() const { return m_bAllDay || IsMultiDay(); }
    void SetRectPieces(CRuzaAppointmentDSMap& map, CRect& ownRect, const CRect& rect, const COleDateTime& date);

    // What filing and ordering read, together at the front: storing many
    // appointments touches one cache line of each.
    COleDateTime m_dtStart;
    COleDateTime m_dtFinish;
    BOOL m_bAllDay;
    BOOL m_bRecurrence;
    BOOL m_bRecurrenceClone;
    UINT m_nResourceID;
    CString m_strDescription;
    CList<int, int> m_lstImages;
    COLORREF m_clrBackground;
    COLORREF m_clrDuration;
    COLORREF m_clrText;
    BOOL m_bSelected;
    CRect m_RectDraw;
    CRect m_RectPrint;
    CRect m_RectEdit;
    CRect m_RectText;
    BOOL m_bVisibleDraw;
    BOOL m_bVisiblePrint;
    BOOL m_bToolTipNeeded;
    CRuzaAppointmentDSExMap m_DSDraw;
    CRuzaAppointmentDSMap m_DSPrint;
    CWnd* m_pWndInPlace;
    DWORD m_dwRecurrenceID;
    COleDateTime m_dtRecurrenceDate;
    BOOL m_bRecurrenceException;
    CRuzaRecurrence* m_pRecurrence;
    CRuzaPlannerPrint* m_pPrinter;
    CString m_strStart;
    CString m_strFinish;
};

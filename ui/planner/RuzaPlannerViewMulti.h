// The planner's multi-resource view: day columns divided per resource of a
// multi-resource storage, a header of day captions over resource captions,
// each resource's appointments and working hours in its own sub-columns.
#pragma once

#include "ui/planner/RuzaPlannerViewDay.h"

class CRuzaPlannerViewMulti : public CRuzaPlannerViewDay {
    DECLARE_DYNCREATE(CRuzaPlannerViewMulti)
public:
    // One resource of the storage as the view shows it.
    struct XResource {
        UINT m_ResourceID = 0;
        CString m_Description;
        // Only their hours and minutes are read.
        COleDateTime m_WorkStart = COleDateTime(0.0);
        COleDateTime m_WorkEnd = COleDateTime(0.0);
        // The description does not fit its caption cell: left-aligned,
        // with a tooltip.
        BOOL m_bCaptionClipped = FALSE;
        // The resource's sub-column of each day shown.
        CArray<CRect, const CRect&> m_Rects;
    };

    CRuzaPlannerViewMulti();
    ~CRuzaPlannerViewMulti() override;

    UINT GetCurrentResourceID() const override { return m_nCurrentResourceID; }
    // With bNotify the control's parent hears of a change (when the control
    // notifies at all).
    BOOL SetCurrentResourceID(UINT nResourceID, BOOL bRedraw, BOOL bNotify) override;
    BOOL UpdateResources() override;
    // The resource of the sub-column under the point below the day
    // captions; the current resource elsewhere.
    UINT GetResourceIDFromPoint(const CPoint& point) const override;
    // The row in the current resource's sub-column; empty when the current
    // resource has no record.
    CRect GetRectFromDate(const COleDateTime& date) const override;

    void AdjustScrollSizes(CDC* pDC, const CRect& rectClient) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void AdjustCaptionFormat(CDC* pDC) override;
    // The lower half of the header is the resource captions (5).
    int HitTestArea(const CPoint& point) const override;

    void OnDrawClient(CDC* pDC, const CRect& area) override;
    void OnDrawAllDayArea(CDC* pDC, const CRect& band) override;
    virtual void OnDrawResourceCaptions(CDC* pDC, const CRect& line);

    // Clipped resource captions get tools; their text is the description.
    void UpdateToolTips() override;
    CString GetToolTipText(const CPoint& point) override;
    CString GetAccName() const override;

    // The record's index, -1 when there is none.
    int FindResourceIndex(UINT nResourceID) const;
    int GetResourceCount() const { return (int)m_Resources.GetSize(); }
    const XResource& GetResource(int nIndex) const { return *m_Resources[nIndex]; }

protected:
    void OnDrawHeaderCaptions(CDC* pDC, const CRect& rectClient) override;
    // The sub-columns of the appointment's resource.
    const CArray<CRect, const CRect&>* GetColumns(const CRuzaAppointment* pApp) const override;

private:
    // The appointments of one resource of a list.
    static void CollectResource(const CArray<CRuzaAppointment*, CRuzaAppointment*>& list, UINT nResourceID,
                                CArray<CRuzaAppointment*, CRuzaAppointment*>& run);
    void PlaceResourceBand(const CArray<CRuzaAppointment*, CRuzaAppointment*>& band, const CRect& column,
                           const COleDateTime& date, int bandScrollPx);
    void RemoveResources();

    UINT m_nCurrentResourceID = 0;
    // Owned records (a record holds an array, which does not move).
    CArray<XResource*, XResource*> m_Resources;
};

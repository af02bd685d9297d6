// The day views' drag-over: the dragged copies follow the date, the area
// and the resource under the pointer, turn timed in the time area and
// all-day in the band, and a change that moves copies into or out of the
// band asks for the whole layout (the band may change height).
#include "ui/planner/RuzaPlannerViewDay.h"

#include "ui/planner/RuzaPlannerManagerCtrl.h"

DROPEFFECT CRuzaPlannerViewDay::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    DROPEFFECT effect = GetDropEffect(dwKeyState, point);
    const DROPEFFECT prevEffect = m_pPlanner != NULL ? m_pPlanner->GetDragDropEffect() : DROPEFFECT_NONE;
    const BOOL effectChanged = prevEffect != effect;
    const BOOL wasMatched = IsCaptureMatched();
    const int prevArea = m_nCaptureArea;
    m_nDragChanged = 0;

    BOOL dateChanged = FALSE, areaChanged = FALSE, resourceChanged = FALSE;
    if (effect != DROPEFFECT_NONE) {
        const COleDateTime date = GetDateFromPoint(point);
        const int area = HitTestArea(point);
        const UINT resource = GetResourceIDFromPoint(point);
        dateChanged = !OleDateTimeSame(date, COleDateTime(0.0)) && !OleDateTimeSame(date, m_dtCaptureCurrent);
        if (dateChanged) m_dtCaptureCurrent = date;
        // From the band into the captions above it the copies stay in the band.
        const BOOL bandKept = m_nCaptureArea == HitAllDay && (area == HitHeader || area == HitResourceCaption);
        areaChanged = area != m_nCaptureArea && !bandKept;
        if (areaChanged) m_nCaptureArea = area;
        resourceChanged = resource != m_nCaptureResource;
        if (resourceChanged) m_nCaptureResource = resource;
    }
    const BOOL inBand = m_nCaptureArea == HitAllDay;
    const int bandChange = prevEffect != DROPEFFECT_NONE && prevArea == HitAllDay ? 2 : 1;

    if (effectChanged || dateChanged || areaChanged || resourceChanged) {
        if (effect == DROPEFFECT_NONE) {
            ReadDragged(NULL, dwKeyState, point, effect, -1);
            m_nDragChanged = bandChange;
            return DROPEFFECT_NONE;
        }
        switch (ReadDragged(pDataObject, dwKeyState, point, effect, inBand ? 1 : 0)) {
            case XDragRead::NoData: return DROPEFFECT_NONE;
            case XDragRead::Refused: m_nDragChanged = bandChange; return DROPEFFECT_NONE;
            default: break;
        }
    } else if (IsCaptureMatched() == wasMatched) {
        return effect;
    }
    const BOOL whole = (areaChanged && (prevArea == HitAllDay || m_nCaptureArea == HitAllDay)) ||
                       (effectChanged && m_nCaptureArea == HitAllDay &&
                        (m_nCaptureStartArea == HitAllDay || prevEffect == DROPEFFECT_NONE)) ||
                       ((dateChanged || resourceChanged) && m_nCaptureArea == HitAllDay);
    m_nDragChanged = whole ? 2 : 1;
    return effect;
}

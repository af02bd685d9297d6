// The drop target of planner appointments: serves a planner control or a
// calendar, and passes a drag on only when it carries the planner's format.
#pragma once

#include "afx/oledroptarget.h"

class CRuzaPlannerManagerCtrl;
class CRuzaCalendar;

class CRuzaPlannerDropTarget : public COleDropTarget {
public:
    CRuzaPlannerDropTarget() = default;
    ~CRuzaPlannerDropTarget() override = default;

    // Stores the control and registers its window.
    BOOL Register(CRuzaPlannerManagerCtrl* planner);
    // Our own: serves a calendar's days and registers its window.
    BOOL RegisterCalendar(CRuzaCalendar* calendar);

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

private:
    CRuzaPlannerManagerCtrl* m_pPlanner = nullptr;
    CRuzaCalendar* m_pCalendar = nullptr;
};

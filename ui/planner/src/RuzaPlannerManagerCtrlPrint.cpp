// The control's printing steps: the print object of the job, chosen by the
// view type unless the host names a print class.
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/docview.h"
#include "ui/planner/RuzaPlannerPrint.h"
#include "ui/planner/RuzaPlannerPrintDay.h"
#include "ui/planner/RuzaPlannerPrintDual.h"
#include "ui/planner/RuzaPlannerPrintMonth.h"
#include "ui/planner/RuzaPlannerPrintWeek.h"

// A class named by the host is used only if it derives from CRuzaPlannerPrint, which is also what
// makes the static_cast below valid. Any other class is ignored and the view type decides.
void CRuzaPlannerManagerCtrl::OnPreparePrinting(CPrintInfo* pInfo, CRuntimeClass* pPrintClass) {
    if (pPrintClass == NULL || !pPrintClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaPlannerPrint))) {
        switch (m_Type) {
            case TypeDay:
                pPrintClass = GetViewDuration() == 1 ? RUNTIME_CLASS(CRuzaPlannerPrintDay)
                                                     : RUNTIME_CLASS(CRuzaPlannerPrintDual);
                break;
            case TypeWorkWeek:
            case TypeWeek: pPrintClass = RUNTIME_CLASS(CRuzaPlannerPrintWeek); break;
            case TypeMonth: pPrintClass = RUNTIME_CLASS(CRuzaPlannerPrintMonth); break;
            default: pPrintClass = NULL; break;  // several resources print nothing
        }
    }
    // Leaves before the delete, so an existing print object is kept.
    if (pPrintClass == NULL) return;
    // The control owns the print object, so one left from an earlier preparation is freed before
    // it is replaced. CreateObject can return NULL, and the later steps then do nothing.
    delete m_pPrinter;
    m_pPrinter = static_cast<CRuzaPlannerPrint*>(pPrintClass->CreateObject());
    if (m_pPrinter != NULL) m_pPrinter->OnPreparePrinting(pInfo);
}

void CRuzaPlannerManagerCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuntimeClass* pPrintClass) {
    // Creates the object if preparation was skipped; if one already exists, pPrintClass has no
    // effect here.
    if (m_pPrinter == NULL) OnPreparePrinting(pInfo, pPrintClass);
    if (m_pPrinter != NULL) m_pPrinter->OnBeginPrinting(pDC, pInfo, this);
}

void CRuzaPlannerManagerCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (m_pPrinter != NULL) m_pPrinter->OnPrint(pDC, pInfo);
}

void CRuzaPlannerManagerCtrl::OnEndPrinting(CDC*, CPrintInfo*) {
    delete m_pPrinter;
    // Lets the next OnBeginPrinting see that a new object is needed.
    m_pPrinter = NULL;
    AdjustLayout(TRUE);
}

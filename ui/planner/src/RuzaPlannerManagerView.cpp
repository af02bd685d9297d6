/*
 * Hosts a planner control as a child window that fills a document view. Sizing, focus, printing,
 * clock changes and the edit commands go down to the control, and the control's notification
 * messages come back up through WindowProc, which unpacks them into handler calls. The control is
 * either the embedded member or one created from m_pCtrlClass in OnCreate. Most calls down are
 * made only once HasCtrlWindow says the control has a window, because the framework can send
 * messages before and after that time.
 */
#include "ui/planner/RuzaPlannerManagerView.h"

#include "afx/cmdtarget.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerView.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerManagerView, CView)

BEGIN_MESSAGE_MAP(CRuzaPlannerManagerView, CView)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_COMMAND(CRuzaPlannerManagerView::IDEditCopy, &CRuzaPlannerManagerView::OnEditCopy)
ON_UPDATE_COMMAND_UI(CRuzaPlannerManagerView::IDEditCopy, &CRuzaPlannerManagerView::OnUpdateEditCopy)
ON_COMMAND(CRuzaPlannerManagerView::IDEditCut, &CRuzaPlannerManagerView::OnEditCut)
ON_UPDATE_COMMAND_UI(CRuzaPlannerManagerView::IDEditCut, &CRuzaPlannerManagerView::OnUpdateEditCut)
ON_COMMAND(CRuzaPlannerManagerView::IDEditPaste, &CRuzaPlannerManagerView::OnEditPaste)
ON_UPDATE_COMMAND_UI(CRuzaPlannerManagerView::IDEditPaste, &CRuzaPlannerManagerView::OnUpdateEditPaste)
ON_MESSAGE(WM_TIMECHANGE, &CRuzaPlannerManagerView::OnTimeChange)
END_MESSAGE_MAP()

CRuzaPlannerManagerView::CRuzaPlannerManagerView() = default;

// Only a control created from m_pCtrlClass is deleted here. The embedded one is a member and goes
// with the view.
CRuzaPlannerManagerView::~CRuzaPlannerManagerView() {
    delete m_pCreatedCtrl;
    m_pCreatedCtrl = NULL;
}

// Nothing to draw: the control covers the client area and paints itself.
void CRuzaPlannerManagerView::OnDraw(CDC*) {}

// The control goes first, because it writes the page limits and dialog flags into pInfo, and
// DoPreparePrinting then uses them for the print dialog.
BOOL CRuzaPlannerManagerView::OnPreparePrinting(CPrintInfo* pInfo) {
    if (HasCtrlWindow()) GetManagerCtrl()->OnPreparePrinting(pInfo, NULL);
    return DoPreparePrinting(pInfo);
}

void CRuzaPlannerManagerView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (HasCtrlWindow()) GetManagerCtrl()->OnBeginPrinting(pDC, pInfo, NULL);
}

void CRuzaPlannerManagerView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (HasCtrlWindow()) GetManagerCtrl()->OnPrint(pDC, pInfo);
}

void CRuzaPlannerManagerView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (HasCtrlWindow()) GetManagerCtrl()->OnEndPrinting(pDC, pInfo);
}

int CRuzaPlannerManagerView::HitTest(const CPoint& point) const {
    return GetManagerCtrl()->HitTest(point);
}

// Passes the appointment to OnNewAppointment and always answers 0, so an addition cannot be
// refused at this point.
LRESULT CRuzaPlannerManagerView::OnAddAppointment(CRuzaAppointment* pApp) {
    OnNewAppointment(pApp);
    return 0;
}

int CRuzaPlannerManagerView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    CRuzaPlannerManagerCtrl* pCtrl = &m_wndManagerCtrl;
    // A class not derived from the planner control is ignored and the embedded control is used.
    // The test also makes the cast of the created object valid.
    if (m_pCtrlClass != NULL && m_pCtrlClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaPlannerManagerCtrl))) {
        delete m_pCreatedCtrl;
        m_pCreatedCtrl = static_cast<CRuzaPlannerManagerCtrl*>(m_pCtrlClass->CreateObject());
        pCtrl = m_pCreatedCtrl;
    }
    // A class that yields no object fails the creation instead of falling back to the embedded
    // control. The rectangle can be empty because OnSize gives the control its place. Answering -1
    // makes the framework destroy the view window.
    if (pCtrl == NULL || !pCtrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0)) return -1;
    return 0;
}

// Says the background is done. Erasing it would only flicker under the control that covers it.
BOOL CRuzaPlannerManagerView::OnEraseBkgnd(CDC*) { return TRUE; }

// The control is kept at the size of the client area. A WM_SIZE that arrives before the control
// has its window is left to the base class.
void CRuzaPlannerManagerView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    if (HasCtrlWindow()) GetManagerCtrl()->MoveWindow(0, 0, cx, cy, TRUE);
}

// The view itself takes no input, so the focus moves on and the keys reach the control.
void CRuzaPlannerManagerView::OnSetFocus(CWnd* pOldWnd) {
    CView::OnSetFocus(pOldWnd);
    if (HasCtrlWindow()) GetManagerCtrl()->SetFocus();
}

// Asks again whether copying is possible, since the command can arrive without the menu item
// having been updated just before. Cut and paste do the same.
void CRuzaPlannerManagerView::OnEditCopy() {
    if (HasCtrlWindow() && GetManagerCtrl()->IsEditCopyEnabled()) GetManagerCtrl()->EditCopy();
}

// Uses the same condition as the command, so an enabled item is one that will act.
void CRuzaPlannerManagerView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasCtrlWindow() && GetManagerCtrl()->IsEditCopyEnabled());
}

void CRuzaPlannerManagerView::OnEditCut() {
    if (HasCtrlWindow() && GetManagerCtrl()->IsEditCutEnabled()) GetManagerCtrl()->EditCut();
}

void CRuzaPlannerManagerView::OnUpdateEditCut(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasCtrlWindow() && GetManagerCtrl()->IsEditCutEnabled());
}

void CRuzaPlannerManagerView::OnEditPaste() {
    // The empty date: at the current view's selection.
    if (HasCtrlWindow() && GetManagerCtrl()->IsEditPasteEnabled()) GetManagerCtrl()->EditPaste(COleDateTime(0.0));
}

void CRuzaPlannerManagerView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasCtrlWindow() && GetManagerCtrl()->IsEditPasteEnabled());
}

// Windows sends WM_TIMECHANGE to top-level windows, so a child control depends on having it passed
// down. It ends in the control's own OnTimeChange.
LRESULT CRuzaPlannerManagerView::OnTimeChange(WPARAM, LPARAM) {
    if (HasCtrlWindow()) GetManagerCtrl()->SendMessage(WM_TIMECHANGE, 0, 0);
    return 0;
}

LRESULT CRuzaPlannerManagerView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Registered window messages have numbers from 0xC000 up. Lower ones go straight to the base
    // class and its message map, which spares ordinary traffic the comparisons below.
    if (message < 0xC000) return CView::WindowProc(message, wParam, lParam);
    // Converted before the message is known. It is an appointment only for the messages that carry
    // one; for others lParam holds numbers or a flag, so pApp must not be used in their branches.
    CRuzaAppointment* pApp = reinterpret_cast<CRuzaAppointment*>(lParam);
    if (message == RUZA_PLANNER_ADD_APPOINTMENT) return OnAddAppointment(pApp);
    if (message == RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT) return OnBeforeUpdateAppointment(pApp);
    if (message == RUZA_PLANNER_UPDATE_APPOINTMENT) {
        OnUpdateAppointment(pApp);
        return 0;
    }
    if (message == RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS) {
        OnUpdatedAllAppointments();
        return 0;
    }
    if (message == RUZA_PLANNER_REMOVE_APPOINTMENT) return OnRemoveAppointment(pApp);
    if (message == RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS) {
        OnRemoveAllAppointments();
        return 0;
    }
    // The handler's consent becomes 0 and its refusal -1, which is the answer the sender sees.
    if (message == RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT) return OnBeforeSelectAppointment(pApp, (BOOL)wParam) ? 0 : -1;
    if (message == RUZA_PLANNER_SELECT_APPOINTMENT) {
        OnSelectAppointment(pApp, (BOOL)wParam);
        return 0;
    }
    if (message == RUZA_PLANNER_TYPE_CHANGED) {
        OnTypeChanged((int)wParam, (int)lParam);
        return 0;
    }
    if (message == RUZA_PLANNER_DATE_CHANGED) {
        OnDateChanged();
        return 0;
    }
    if (message == RUZA_PLANNER_RESOURCEID_CHANGED) {
        OnResourceIDChanged();
        return 0;
    }
    if (message == RUZA_PLANNER_LBUTTONDBLCLK) {
        // Signed coordinates: negative ones arrive negative.
        OnDblClkCtrl((UINT)wParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
        return 0;
    }
    // lParam is packed as in WM_KEYDOWN: the repeat count in the low word and the key flags in the
    // high word.
    if (message == RUZA_PLANNER_KEYDOWN) {
        OnKeyDownCtrl((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    if (message == RUZA_PLANNER_ICONUPDOWN_CLICK) return OnIconUpDownClick(wParam == 9) ? 1 : 0;
    // Click messages answer 1 for TRUE and 0 for FALSE, unlike the messages asking for consent,
    // where TRUE becomes 0. A new branch has to follow the right one of the two.
    if (message == RUZA_PLANNER_DAYCAPTION_CLICK) return OnDayCaptionClick() ? 1 : 0;
    if (message == RUZA_PLANNER_WEEKCAPTION_CLICK) return OnWeekCaptionClick() ? 1 : 0;
    if (message == RUZA_PLANNER_DROP_APPOINTMENTS) {
        OnDropAppointments();
        return 0;
    }
    if (message == RUZA_PLANNER_DRAG_APPOINTMENTS) {
        OnDragAppointments((DROPEFFECT)wParam);
        return 0;
    }
    if (message == RUZA_PLANNER_BEGIN_CHANGE_OPERATION) return OnBeginChangeOperation((int)wParam) ? 0 : -1;
    if (message == RUZA_PLANNER_END_CHANGE_OPERATION) {
        OnEndChangeOperation((int)wParam, (BOOL)lParam);
        return 0;
    }
    // Registered messages not named above still reach the base class, so other components can use
    // them with this view.
    return CView::WindowProc(message, wParam, lParam);
}

// A document view whose client area is a planner control: it keeps the
// control sized and focused, routes the Edit commands to it and turns the
// control's notifications into operations a derived view overrides.
#pragma once

#include "afx/docview.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"

class CCmdUI;

class CRuzaPlannerManagerView : public CView {
    DECLARE_DYNCREATE(CRuzaPlannerManagerView)
public:
    // The Edit commands the view routes to the control.
    enum { IDEditCopy = 0xE122, IDEditCut = 0xE123, IDEditPaste = 0xE125 };

    CRuzaPlannerManagerView();
    ~CRuzaPlannerManagerView() override;

    // The control the view shows: one made of the control class when a
    // derived view set one, else the view's own.
    CRuzaPlannerManagerCtrl* GetManagerCtrl() { return m_pCreatedCtrl != NULL ? m_pCreatedCtrl : &m_wndManagerCtrl; }
    const CRuzaPlannerManagerCtrl* GetManagerCtrl() const {
        return m_pCreatedCtrl != NULL ? m_pCreatedCtrl : &m_wndManagerCtrl;
    }

    void OnDraw(CDC* pDC) override;
    // Printing goes to the control, whose view type chooses the layout; the
    // dialog offers page 1 only.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    virtual int HitTest(const CPoint& point) const;
    virtual void OnNewAppointment(CRuzaAppointment* /*pApp*/) {}
    virtual LRESULT OnAddAppointment(CRuzaAppointment* pApp);
    virtual LRESULT OnBeforeUpdateAppointment(CRuzaAppointment* /*pApp*/) { return 0; }
    virtual void OnUpdateAppointment(CRuzaAppointment* /*pApp*/) {}
    virtual void OnUpdatedAllAppointments() {}
    virtual LRESULT OnRemoveAppointment(CRuzaAppointment* /*pApp*/) { return 0; }
    virtual void OnRemoveAllAppointments() {}
    virtual BOOL OnBeforeSelectAppointment(CRuzaAppointment* /*pApp*/, BOOL /*bSelect*/) { return TRUE; }
    virtual void OnSelectAppointment(CRuzaAppointment* /*pApp*/, BOOL /*bSelect*/) {}
    virtual void OnDropAppointments() {}
    virtual void OnDragAppointments(DROPEFFECT /*dropEffect*/) {}
    virtual BOOL OnBeginChangeOperation(int /*nOperation*/) { return TRUE; }
    virtual void OnEndChangeOperation(int /*nOperation*/, BOOL /*bResult*/) {}
    virtual void OnDblClkCtrl(UINT /*nFlags*/, CPoint /*point*/) {}
    virtual void OnKeyDownCtrl(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) {}
    virtual void OnSelectionChanged(const COleDateTime& /*start*/, const COleDateTime& /*end*/) {}
    virtual BOOL OnIconUpDownClick(BOOL /*bUp*/) { return FALSE; }
    virtual BOOL OnDayCaptionClick() { return FALSE; }
    virtual BOOL OnWeekCaptionClick() { return FALSE; }
    virtual void OnTypeChanged(int /*nOldType*/, int /*nNewType*/) {}
    virtual void OnDateChanged() {}
    virtual void OnResourceIDChanged() {}
    // Colours of the cells start .. finish of a resource; 0: not answered.
    virtual LRESULT OnGetCellColors(UINT /*nResourceID*/, const COleDateTime& /*start*/,
                                    const COleDateTime& /*finish*/, XRuzaPlannerCellColors& /*colors*/) {
        return 0;
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg LRESULT OnTimeChange(WPARAM wParam, LPARAM lParam);
    // The control's notifications.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    // A derived view names the class of the control to make, before the
    // window is created (ignored unless it is a planner control class).
    CRuntimeClass* m_pCtrlClass = NULL;

private:
    BOOL HasCtrlWindow() const { return GetManagerCtrl()->GetSafeHwnd() != NULL; }

    CRuzaPlannerManagerCtrl m_wndManagerCtrl;
    CRuzaPlannerManagerCtrl* m_pCreatedCtrl = NULL;
};

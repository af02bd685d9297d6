// A property sheet of the layer placed as a child control in a dialog: its
// page host fills the control, so the control's size is the pages' size.
// The object deletes itself after its window is destroyed.
#pragma once

#include "ui/frames/RuzaPropertySheet.h"

class CRuzaPropertySheetCtrl : public CRuzaPropertySheet {
    DECLARE_DYNAMIC(CRuzaPropertySheetCtrl)
public:
    explicit CRuzaPropertySheetCtrl(LPCTSTR caption = _T(""), CWnd* parent = NULL, UINT firstPage = 0);
    ~CRuzaPropertySheetCtrl() override = default;

    BOOL m_bAutoDelete;  // delete the object with its window (set by the constructor)
    HACCEL m_hAccel;     // translated on the control before anything else (not owned)

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The control's accelerators first, then the sheet's own handling; keys
    // other than Ctrl with Tab or the page keys go on to the dialog that
    // holds the sheet (its shortcuts and its dialog keys cover the sheet too).
    BOOL PreTranslateMessage(MSG* msg) override;
    // Fits the page host and the pages to the control.
    void AdjustControl();

protected:
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    DECLARE_MESSAGE_MAP()
};

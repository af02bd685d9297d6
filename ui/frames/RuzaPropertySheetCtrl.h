// A property sheet of the layer placed as a child control in a dialog. The
// object deletes itself after its window is destroyed.
#pragma once

#include "ui/frames/RuzaPropertySheet.h"

class CRuzaPropertySheetCtrl : public CRuzaPropertySheet {
    DECLARE_DYNAMIC(CRuzaPropertySheetCtrl)
public:
    explicit CRuzaPropertySheetCtrl(LPCTSTR caption = _T(""), CWnd* parent = NULL, UINT firstPage = 0);
    ~CRuzaPropertySheetCtrl() override = default;

    BOOL m_bAutoDelete;  // delete the object with its window (set by the constructor)

    // Keys go on to the dialog that holds the sheet (its shortcuts and its
    // dialog keys cover the sheet too); Ctrl with Tab or the page keys
    // still turns the pages.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;
};

// The link from a dialog shown in an edit's browse popup (or from that popup)
// back to the edit: it writes the chosen text into the edit, closes the
// popup through the edit and gives the popup the edit's rectangle. The edit
// may go first, so its window handle is kept and checked before each use.
#pragma once

#include "ui/toolbars/RuzaClosePopupDialogImpl.h"
#include "ui/foundation/RuzaWindowGuard.h"

class CRuzaEdit;

class CRuzaParentEditPtr : public CRuzaClosePopupDialogImpl {
public:
    // edit: in practice a CRuzaEdit; any other window is never reached.
    explicit CRuzaParentEditPtr(CWnd* edit);
    void ClosePopupDlg(LPCTSTR text, BOOL ok, DWORD_PTR data) override;
    void OnDestroyPopupDlg() override;
    CWnd* GetParentArea(CRect& rect) override;
    void GetParentText(CString& text) override;

private:
    // The edit while its window is the one the link was made for.
    CRuzaEdit* Edit() const;

    CRuzaWindowGuard m_edit;
};

// The (empty, hidden) item bar of a dialog popup: it only gives the popup
// the width of the dialog it hosts.
#pragma once

#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaDlgPopupMenuBar : public CRuzaPopupMenuBar {
    friend class CRuzaDlgPopupMenu;

public:
    CRuzaDlgPopupMenuBar();
    ~CRuzaDlgPopupMenuBar() override;

    // The base size, at least as wide as the hosted dialog.
    CSize CalcButtonsExtent(BOOL vertical = TRUE) override;
    // An empty dialog bar measures only the base's margin.
    CSize GetEmptyMenuSize() const override { return CSize(0, 0); }

    int GetMinDialogWidth() const { return m_nMinDialogWidth; }

private:
    int m_nMinDialogWidth;  // the hosted dialog's width; the popup grows it while resized
};

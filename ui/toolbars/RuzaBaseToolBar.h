// The thin class between the dockable bar and the toolbar; the dock
// manager tells toolbars from other bars by it.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"

class CRuzaBaseToolBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaBaseToolBar)
public:
    CRuzaBaseToolBar() = default;
    ~CRuzaBaseToolBar() override = default;

    // Toolbars always dock immediately.
    int GetDockingMode() const override { return 1; }
    // The virtual rectangle, dock bar and row stay as they are.
    void OnAfterChangeParent(CWnd* oldParent) override {}
    // 40 x 16 across a horizontal bar, 16 x 40 down a vertical one.
    void GetMinSize(CSize& size) const override { size = IsHorizontal() ? CSize(40, 16) : CSize(16, 40); }
    // Toolbars have no position menu.
    BOOL OnShowPositionMenu(CPoint point) override { return FALSE; }
    // A bar whose width no longer matches its full size is redrawn at once.
    void OnAfterStretch(int delta) override;
};

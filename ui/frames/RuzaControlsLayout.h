// The base of the dialog layouts: re-positions the children of the window it
// is bound to when that window changes size.
#pragma once

#include "afx/afx.h"

class CRuzaControlsLayout : public CObject {
    DECLARE_DYNAMIC(CRuzaControlsLayout)
public:
    CRuzaControlsLayout() = default;
    ~CRuzaControlsLayout() override = default;

    // Binds the layout to owner; FALSE without a window.
    virtual BOOL Create(CWnd* owner);
    // Re-positions the anchored children.
    virtual void AdjustLayout() {}
    // The smallest client size the layout keeps the children at.
    virtual void SetMinSize(const CSize& size) { m_MinSize = size; }

protected:
    CWnd* m_pHostWnd = nullptr;
    CSize m_MinSize{0, 0};
};

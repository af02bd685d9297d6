// The base of the dialog layouts: re-positions the children of the window it
// is bound to when that window changes size.
#pragma once

#include "afx/afx.h"

class CRuzaControlsLayout : public CObject {
    DECLARE_DYNAMIC(CRuzaControlsLayout)
public:
    CRuzaControlsLayout() = default;
    ~CRuzaControlsLayout() override = default;

    // Binds the layout to host; FALSE without a window.
    virtual BOOL Create(CWnd* host) = 0;
    // Re-positions the anchored children.
    virtual void AdjustLayout() = 0;
    // The area the children are laid out in: the host's client area (less a
    // property sheet's page header and navigation, or grown by a scrolled
    // host's scroll position), never smaller than the minimum size.
    virtual void GetHostWndRect(CRect& rect) const;
    virtual CSize GetMinSize() const { return m_MinSize; }
    // The smallest area the layout lays the children out for.
    virtual void SetMinSize(const CSize& size) { m_MinSize = size; }

    CWnd* GetHostWnd() const { return m_pHostWnd; }

protected:
    CWnd* m_pHostWnd = nullptr;
    CSize m_MinSize{0, 0};
};

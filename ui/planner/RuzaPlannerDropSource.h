// The planner control's side of dragging its appointments: the cursor of
// each effect, the standard drag cursors unless one is set.
#pragma once

#include "afx/oledropsource.h"

class CRuzaPlannerDropSource : public COleDropSource {
public:
    CRuzaPlannerDropSource() = default;
    ~CRuzaPlannerDropSource() override;
    CRuzaPlannerDropSource(const CRuzaPlannerDropSource&) = delete;
    CRuzaPlannerDropSource& operator=(const CRuzaPlannerDropSource&) = delete;

    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    // Destroys both cursors; the standard ones show again.
    virtual void Reset();
    HCURSOR GetCopyCursor() const { return m_hCopyCursor; }
    HCURSOR GetMoveCursor() const { return m_hMoveCursor; }

protected:
    // Owned: Reset destroys them. Nothing in the control sets them, so the
    // standard drag cursors show unless a derived source does.
    HCURSOR m_hCopyCursor = NULL;
    HCURSOR m_hMoveCursor = NULL;
};

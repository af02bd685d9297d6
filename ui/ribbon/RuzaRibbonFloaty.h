// The ribbon's floating mini toolbar: a one-row ribbon popup near the
// cursor. Only one exists at a time.
#pragma once

#include "ui/ribbon/RuzaRibbonPanelMenu.h"

class CRuzaRibbonFloaty : public CRuzaRibbonPanelMenu {
    DECLARE_DYNCREATE(CRuzaRibbonFloaty)
public:
    // Closes the mini toolbar that exists and becomes the one that exists;
    // it opens without the menu animation.
    CRuzaRibbonFloaty();
    // The mini toolbar that goes is no longer the one that exists.
    ~CRuzaRibbonFloaty() override;

    // A popup opened from one of its elements closes without it (unless it
    // is shown with a context menu), and keys are not sent to it.
    BOOL IsFloatyMode() const override { return TRUE; }

    // The mini toolbar that exists; NULL when none does.
    static CRuzaRibbonFloaty* GetActive() { return m_pCurrent; }
    static CRuzaRibbonFloaty* m_pCurrent;

    // Shown together with a context menu: fully opaque and deaf to the
    // cursor's distance until activated. While clear, the opacity follows
    // the cursor.
    BOOL m_bContextMenuMode = FALSE;
};

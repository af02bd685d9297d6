// The ribbon's mini toolbar: a one-row ribbon popup near the cursor or a
// selection, semi-transparent, growing opaque as the cursor approaches and
// closing itself when the cursor goes far enough away. Only one exists at
// a time. Shown together with a context menu it stays opaque and ignores
// the cursor until one of its elements is clicked.
#pragma once

#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/toolbars/RuzaPopupMenuOpener.h"

class CRuzaRibbonFloaty : public CRuzaRibbonPanelMenu, public CRuzaPopupMenuFloaty {
    DECLARE_DYNCREATE(CRuzaRibbonFloaty)
public:
    // Closes the mini toolbar that exists and becomes the one that exists;
    // it opens without the menu animation.
    CRuzaRibbonFloaty();
    // Forgets itself as the one that exists (only when it is that one).
    ~CRuzaRibbonFloaty() override;

    // A popup opened from one of its elements closes without it (unless it
    // is shown with a context menu), and keys are not sent to it.
    BOOL IsFloatyMode() const override { return TRUE; }
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;

    // Fills the bar with copies of the elements and opens at the screen
    // point, parented to pWndParent; in context-menu mode it stays opaque
    // until activated. FALSE (and the caller deletes the object) when the
    // window cannot be made.
    BOOL Show(CRuzaRibbonBar* pBar, const CRuzaRibbonElementArray& arElements, CWnd* pWndParent, int x, int y,
              BOOL bContextMenuMode = FALSE);
    // Recomputes the opacity from the cursor's distance; TRUE when it
    // changed. Posts WM_CLOSE to itself when the cursor went too far.
    BOOL UpdateTransparency();
    // Leaves context-menu mode: the opacity follows the cursor from now on.
    void Activate();
    BYTE GetOpacity() const { return m_nOpacity; }
    // Shown with a context menu and not yet activated.
    BOOL IsContextMenuMode() const { return m_bContextMenuMode; }
    void SetContextMenuMode(BOOL bContextMenuMode) { m_bContextMenuMode = bContextMenuMode; }
    BOOL FloatyIsContextMenuMode() const override { return IsContextMenuMode(); }
    // A sub-popup was open and the cursor has not come back since.
    BOOL IsKeptOpaque() const { return m_bKeepOpaque; }

    // The mini toolbar that exists; NULL when none does.
    static CRuzaRibbonFloaty* GetActive() { return m_pCurrent; }
    static CRuzaRibbonFloaty* m_pCurrent;

    static constexpr UINT_PTR kOpacityTimer = 1;
    static constexpr UINT kOpacityPeriod = 100;  // ms

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyOpacity();

    BOOL m_bContextMenuMode = FALSE;
    BYTE m_nOpacity = 0;
    BOOL m_bWasInside = FALSE;
    BOOL m_bKeepOpaque = FALSE;  // a sub-popup was open: opaque until the cursor is back
};

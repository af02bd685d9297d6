// A minimize, restore or close button at the right end of the ribbon's
// tab row (a maximized MDI child's, or the frame's): a click sends its
// system command to its target window.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonCaptionButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonCaptionButton)
public:
    CRuzaRibbonCaptionButton() = default;
    // The command is the system command (SC_MINIMIZE, SC_RESTORE,
    // SC_CLOSE); a NULL target means the bar's parent frame.
    explicit CRuzaRibbonCaptionButton(UINT command, HWND target = NULL)
        : CRuzaRibbonButton(command, (LPCTSTR)NULL), m_hwndTarget(target) {}
    ~CRuzaRibbonCaptionButton() override = default;

    HWND GetTarget() const { return m_hwndTarget; }
    void SetTarget(HWND target) { m_hwndTarget = target; }

    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    BOOL CanBeAddedToQuickAccessToolBar() const override { return FALSE; }
    int AddToListBox(CRuzaRibbonCommandsListBox*, BOOL) override { return -1; }
    CRuzaGridRow* AddToGrid(CRuzaGridCtrl*, CRuzaGridRow*) override { return NULL; }
    BOOL IsOffRibbonBar() const override { return FALSE; }
    BOOL IsCaptionButton() const override { return TRUE; }
    void OnDraw(CDC* pDC) override;
    // Pressed and highlighted: posts the command to the target.
    void OnLButtonUp(CPoint point) override;

private:
    HWND m_hwndTarget = NULL;
};

// The minimise, restore and close buttons of a maximised MDI child at the
// right end of the menu bar.
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaToolbarMenuButtonsButton : public CRuzaToolbarButton {
    DECLARE_DYNCREATE(CRuzaToolbarMenuButtonsButton)
public:
    CRuzaToolbarMenuButtonsButton() = default;
    // SC_MINIMIZE, SC_RESTORE or SC_CLOSE.
    explicit CRuzaToolbarMenuButtonsButton(UINT sysCommand) : m_uiSystemCommand(sysCommand) {}

    void CopyFrom(const CRuzaToolbarButton& src) override;
    // The look draws the caption glyph of the command.
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    // The system's menu-bar button size.
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    // Never stored with the bar's buttons: maximize mode adds them again.
    BOOL CanBeStored() const override { return FALSE; }

    UINT GetSystemCommand() const { return m_uiSystemCommand; }

private:
    UINT m_uiSystemCommand = 0;
};

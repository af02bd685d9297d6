// The ribbon bar: categories with their tabs and panels, the quick access
// toolbar and the application button.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"
#include "core/geometry.h"

class CRuzaRibbonBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaRibbonBar)
public:
    CRuzaRibbonBar();
    ~CRuzaRibbonBar() override = default;

    // The bar's own look when one was set, else the visual manager's.
    BOOL IsScenicLook() const;
    void SetScenicLook(BOOL scenic) { m_nScenicLook = scenic ? 1 : 0; }
    // With NULL, clears the current tooltip help command.
    void UpdateToolTipHelpID(CObject* element);
    UINT GetToolTipHelpID() const { return m_nToolTipHelpID; }

    // Bit 0x1: categories hidden (the ribbon minimized to its tabs); bit
    // 0x2: the caption shows the application's small icon.
    DWORD GetHideFlags() const { return m_dwHideFlags; }
    // 0 while the tabs are not truncated; grows as they are squeezed.
    int GetTabTruncateRatio() const { return m_nTabTruncateRatio; }
    BOOL IsOnGlass() const { return m_bIsOnGlass; }
    CSize GetApplicationButtonSize() const { return m_sizeMainButton; }
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }

    DWORD m_dwHideFlags;
    int m_nTabTruncateRatio;
    BOOL m_bIsOnGlass;
    CSize m_sizeMainButton;
    BOOL m_bReplaceFrameCaption;

private:
    int m_nScenicLook;  // -1: not set
    UINT m_nToolTipHelpID;
};

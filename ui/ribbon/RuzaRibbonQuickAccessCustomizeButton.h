// The small arrow at the end of the quick access toolbar: it opens the
// bar's customization menu or, when commands did not fit, a one-row popup
// with the hidden commands (and itself last, for the menu).
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonQuickAccessToolbar;

class CRuzaRibbonQuickAccessCustomizeButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonQuickAccessCustomizeButton)
    friend class CRuzaRibbonQuickAccessToolbar;

public:
    CRuzaRibbonQuickAccessCustomizeButton();
    ~CRuzaRibbonQuickAccessCustomizeButton() override;

    // The commands that did not fit at the last layout (not owned), the
    // button itself last when the list is not empty outside a popup.
    const CRuzaRibbonElementArray& GetHiddenCommands() const { return m_arHidden; }

    // ---- overrides, in slot order
    CString GetToolTipText() const override;
    CSize GetCompactSize(CDC* pDC) override;
    CSize GetImageSize(int nType) const override;
    BOOL HasMenu() const override { return TRUE; }
    void OnShowPopupMenu() override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void OnLButtonDown(CPoint point) override;

private:
    CRuzaRibbonElementArray m_arHidden;
    CString m_strHiddenToolTip;  // "More Buttons"
};

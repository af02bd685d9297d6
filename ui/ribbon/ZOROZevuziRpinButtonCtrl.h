// The spin control beside a ribbon edit's box: a click sets the element's
// text from the box and sends the element's command.
#pragma once

#include "ui/controls/RuzaSpinButtonCtrl.h"

class CRuzaRibbonEdit;

class CZOROZevuziRpinButtonCtrl : public CRuzaSpinButtonCtrl {
public:
    explicit CZOROZevuziRpinButtonCtrl(CRuzaRibbonEdit* pOwner) : m_bQuickAccessMode(FALSE), m_pOwner(pOwner) {}
    ~CZOROZevuziRpinButtonCtrl() override = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;
    BOOL IsRibbonControl() const override { return TRUE; }

    CRuzaRibbonEdit* GetOwner() const { return m_pOwner; }

    BOOL m_bQuickAccessMode;  // the owner is a quick-access copy

protected:
    // The text is read from the box when the change is announced, before
    // the control applies it: copies lag one step behind the box.
    afx_msg void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CRuzaRibbonEdit* m_pOwner;
};

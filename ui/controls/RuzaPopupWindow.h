// A popup window of the layer. A frame that such a window activates or
// deactivates takes no notice of the change while the window's
// activation-ignore flag is set.
#pragma once

#include "afx/wnd.h"

class CRuzaPopupWindow : public CWnd {
    DECLARE_DYNAMIC(CRuzaPopupWindow)
public:
    CRuzaPopupWindow() = default;
    ~CRuzaPopupWindow() override = default;

    void SetIgnoreActivation(BOOL ignore) { m_wIgnoreActivation = ignore ? 1 : 0; }
    BOOL IsActivationIgnored() const { return m_wIgnoreActivation != 0; }

private:
    WORD m_wIgnoreActivation = 0;
};

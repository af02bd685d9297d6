// The month calendar control of the layer.
#pragma once

#include "afx/wnd.h"

class CRuzaCalendar : public CWnd {
    DECLARE_DYNAMIC(CRuzaCalendar)
public:
    CRuzaCalendar();
    ~CRuzaCalendar() override = default;

    BOOL m_bIsPopup;  // created with WS_POPUP, as a date control's drop-down
    BOOL m_bVisualManagerStyle;
};

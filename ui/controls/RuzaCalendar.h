// The month calendar control of the layer.
#pragma once

#include "afx/wnd.h"

// The calendar's colours for one paint, filled by the visual manager;
// -1 means not set (the calendar's default).
struct RUZA_CALENDAR_PALETTE {
    COLORREF clrCaption = (COLORREF)-1;
    COLORREF clrCaptionText = (COLORREF)-1;  // its lightness also picks the arrow glyph colour
    COLORREF clrSelected = (COLORREF)-1;
    COLORREF clrSelectedText = (COLORREF)-1;
    COLORREF clrTodayBorder = (COLORREF)-1;
    COLORREF clrBackground = (COLORREF)-1;
    COLORREF clrText = (COLORREF)-1;
    COLORREF clrInactiveText = (COLORREF)-1;  // other months, week-day names, week numbers
    COLORREF clrLine = (COLORREF)-1;
};

class CRuzaCalendar : public CWnd {
    DECLARE_DYNAMIC(CRuzaCalendar)
public:
    CRuzaCalendar();
    ~CRuzaCalendar() override = default;

    BOOL m_bIsPopup;  // created with WS_POPUP, as a date control's drop-down
    BOOL m_bVisualManagerStyle;
};

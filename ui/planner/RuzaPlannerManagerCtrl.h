// The planner control: its views, appointments and colours.
#pragma once

#include "ui/foundation/RuzaWnd.h"

class CRuzaPlannerManagerCtrl : public CRuzaWnd {
    DECLARE_DYNCREATE(CRuzaPlannerManagerCtrl)
public:
    // The planner's view types.
    enum Type { TypeDay = 0, TypeWorkWeek = 1, TypeWeek = 2, TypeMonth = 3, TypeMulti = 4 };

    CRuzaPlannerManagerCtrl() = default;
    ~CRuzaPlannerManagerCtrl() override = default;

    // 0xFF000000: not set.
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    Type GetType() const { return m_Type; }

    COLORREF m_clrBackground = 0xFF000000;
    Type m_Type = TypeWeek;
};

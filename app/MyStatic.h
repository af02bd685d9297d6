// A static text shown as a link: the hand cursor over it. Its clicks reach
// the parent as commands when the text has the notify style.
#pragma once

#include "afx/afx.h"
#include "afx/ctrls.h"

class CMyStatic : public CStatic {
    DECLARE_DYNAMIC(CMyStatic)
public:
    CMyStatic() = default;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

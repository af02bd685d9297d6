// A group of a tasks pane: its caption and its tasks.
#pragma once

#include "core/object.h"
#include "core/cstring.h"
#include "core/geometry.h"

class CRuzaTasksPane;

class CRuzaTasksGroup : public CObject {
    DECLARE_DYNAMIC(CRuzaTasksGroup)
public:
    CRuzaTasksGroup() = default;
    ~CRuzaTasksGroup() override = default;

    CString m_strName;
    CRect m_rect;  // the caption
    HICON m_hIcon = NULL;
    CSize m_sizeIcon = CSize(0, 0);
    BOOL m_bIsSpecial = FALSE;
    BOOL m_bIsCollapsed = FALSE;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
    CRuzaTasksPane* m_pPane = NULL;
};

// One task (a command or a separator) of a tasks pane group.
#pragma once

#include "core/object.h"
#include "core/cstring.h"
#include "core/geometry.h"

// Holds the data of one command or separator as public fields, with inline getters that return
// them unchanged. The defaulted destructor frees nothing, so the group pointer is a plain link and
// not ownership.
class CRuzaTasksGroup;

class CRuzaTask : public CObject {
    DECLARE_DYNAMIC(CRuzaTask)
public:
    CRuzaTask() = default;
    ~CRuzaTask() override = default;

    // The looks' queries of the fields below.
    const CString& GetName() const { return m_strName; }
    const CRect& GetRect() const { return m_rect; }
    int GetIcon() const { return m_nIcon; }
    UINT GetCommandID() const { return m_uiCommandID; }
    BOOL IsSeparator() const { return m_bIsSeparator; }
    BOOL IsEnabled() const { return m_bEnabled; }
    BOOL IsBold() const { return m_bIsBold; }
    COLORREF GetTextColor() const { return m_clrText; }
    COLORREF GetTextHotColor() const { return m_clrTextHot; }
    CRuzaTasksGroup* GetGroup() const { return m_pGroup; }

    CString m_strName;
    CRect m_rect;
    int m_nIcon = -1;  // negative: none
    UINT m_uiCommandID = 0;
    BOOL m_bIsSeparator = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bIsBold = FALSE;
    // An RGB colour has a zero top byte, so -1 (0xFFFFFFFF) cannot be mistaken for one, not even
    // for white (0x00FFFFFF).
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
    CRuzaTasksGroup* m_pGroup = NULL;
};

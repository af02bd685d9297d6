// A group of a tasks pane: its caption and its tasks.
#pragma once

#include "core/object.h"
#include "core/cstring.h"
#include "core/geometry.h"

// Holds a group's caption data and state as public fields, with inline getters that only read
// them. Nothing here reacts to a write, so whoever changes a field also sees to the layout and the
// redraw.
class CRuzaTasksPane;

class CRuzaTasksGroup : public CObject {
    DECLARE_DYNAMIC(CRuzaTasksGroup)
public:
    CRuzaTasksGroup() = default;
    ~CRuzaTasksGroup() override = default;

    // The looks' queries of the fields below.
    const CString& GetName() const { return m_strName; }
    const CRect& GetRect() const { return m_rect; }
    HICON GetIcon() const { return m_hIcon; }
    CSize GetIconSize() const { return m_sizeIcon; }
    BOOL IsSpecial() const { return m_bIsSpecial; }
    BOOL IsCollapsed() const { return m_bIsCollapsed; }
    COLORREF GetTextColor() const { return m_clrText; }
    COLORREF GetTextHotColor() const { return m_clrTextHot; }
    CRuzaTasksPane* GetPane() const { return m_pPane; }

    CString m_strName;
    CRect m_rect;  // the caption
    // The defaulted destructor does not destroy the icon, so its handle has to be released
    // elsewhere.
    HICON m_hIcon = NULL;
    CSize m_sizeIcon = CSize(0, 0);
    BOOL m_bIsSpecial = FALSE;
    BOOL m_bIsCollapsed = FALSE;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
    CRuzaTasksPane* m_pPane = NULL;
};

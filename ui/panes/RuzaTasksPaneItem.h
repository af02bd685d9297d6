// What a tasks pane's groups and tasks share: a name, the place the pane's
// layout gives and the text colours.
#pragma once

#include "core/object.h"
#include "core/cstring.h"
#include "core/geometry.h"

class CRuzaTasksPane;
class CRuzaTaskCmdUI;

class CRuzaTasksPaneItem : public CObject {
public:
    // The looks' queries of the fields below.
    const CString& GetName() const { return m_strName; }
    const CRect& GetRect() const { return m_rect; }
    COLORREF GetTextColor() const { return m_clrText; }
    COLORREF GetTextHotColor() const { return m_clrTextHot; }

    // The pane's layout sets the rectangle; a caller changing the fields
    // has the pane lay out again.
    void SetName(LPCTSTR name) { m_strName = name != NULL ? name : L""; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    // -1: the look's colour.
    void SetTextColors(COLORREF normal, COLORREF hot = (COLORREF)-1) {
        m_clrText = normal;
        m_clrTextHot = hot;
    }

protected:
    CRuzaTasksPaneItem() = default;
    explicit CRuzaTasksPaneItem(LPCTSTR name) : m_strName(name != NULL ? name : L"") {}

private:
    friend class CRuzaTasksPane;
    friend class CRuzaTaskCmdUI;

    CString m_strName;  // a group's empty name: no caption, never collapses; a task's may hold line breaks
    CRect m_rect;       // a group's caption, a task's place
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
};

// A group of a tasks pane: its caption and its tasks.
#pragma once

#include "core/collections.h"
#include "ui/panes/RuzaTasksPaneItem.h"

class CRuzaAccessibilityData;
class CWnd;

class CRuzaTasksPane;
class CRuzaTasksPanePage;
class CRuzaTaskCmdUI;

class CRuzaTasksPaneGroup : public CRuzaTasksPaneItem {
    DECLARE_DYNAMIC(CRuzaTasksPaneGroup)
public:
    CRuzaTasksPaneGroup() = default;
    CRuzaTasksPaneGroup(CRuzaTasksPane* pane, CRuzaTasksPanePage* page, LPCTSTR name, BOOL bottom = FALSE,
                        BOOL special = FALSE, HICON icon = NULL, CSize iconSize = CSize(0, 0));
    // Deletes its tasks.
    ~CRuzaTasksPaneGroup() override;

    // The caption for accessibility clients: its name, an outline button
    // expanded or collapsed, its place on the screen (pane: the window).
    virtual void SetACCData(CWnd* pane, CRuzaAccessibilityData& data);
    // The looks' queries of the fields below.
    const CRect& GetBodyRect() const { return m_rectGroup; }
    HICON GetIcon() const { return m_hIcon; }
    CSize GetIconSize() const { return m_sizeIcon; }
    BOOL IsSpecial() const { return m_bIsSpecial; }
    BOOL IsCollapsed() const { return m_bIsCollapsed; }
    BOOL IsBottom() const { return m_bIsBottom; }
    CRuzaTasksPane* GetPane() const { return m_pPane; }
    CRuzaTasksPanePage* GetPage() const { return m_pPage; }
    int GetTaskCount() const { return (int)m_lstTasks.GetCount(); }
    // The tasks, CRuzaTasksPaneTask*, in display order.
    const CObList& GetTasks() const { return m_lstTasks; }

    // The pane's layout sets the rectangles; a caller changing the fields
    // has the pane lay out again.
    void SetPane(CRuzaTasksPane* pane) { m_pPane = pane; }
    void SetBodyRect(const CRect& rect) { m_rectGroup = rect; }
    void SetSpecial(BOOL special) { m_bIsSpecial = special; }
    void SetCollapsed(BOOL collapsed) { m_bIsCollapsed = collapsed; }
    void SetIcon(HICON icon, CSize size) {
        m_hIcon = icon;
        m_sizeIcon = size;
    }

private:
    friend class CRuzaTasksPane;
    friend class CRuzaTaskCmdUI;

    CRuzaTasksPanePage* m_pPage = NULL;
    CObList m_lstTasks;  // CRuzaTasksPaneTask*, in display order
    BOOL m_bIsBottom = FALSE;
    BOOL m_bIsSpecial = FALSE;
    CRect m_rectGroup;  // the body (the tasks' area)
    BOOL m_bIsCollapsed = FALSE;
    HICON m_hIcon = NULL;
    CSize m_sizeIcon = CSize(0, 0);
    CRuzaTasksPane* m_pPane = NULL;  // the pane whose group list holds it
};

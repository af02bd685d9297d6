/*
 * Sets up a caption group with its pane, page and icon, and on destruction deletes the tasks still
 * in its list, which the group therefore owns.
 */
#include "ui/panes/RuzaTasksPaneGroup.h"

#include "ui/panes/RuzaTasksPaneTask.h"

IMPLEMENT_DYNAMIC(CRuzaTasksPaneGroup, CObject)

CRuzaTasksPaneGroup::CRuzaTasksPaneGroup(CRuzaTasksPane* pane, CRuzaTasksPanePage* page, LPCTSTR name,
                                         BOOL bottom, BOOL special, HICON icon, CSize iconSize)
    : CRuzaTasksPaneItem(name),
      m_pPage(page),
      m_bIsBottom(bottom),
      m_bIsSpecial(special),
      m_hIcon(icon),
      m_sizeIcon(iconSize),
      m_pPane(pane) {}

// A task that is to outlive the group must leave the list first.
CRuzaTasksPaneGroup::~CRuzaTasksPaneGroup() {
    while (!m_lstTasks.IsEmpty()) delete static_cast<CRuzaTasksPaneTask*>(m_lstTasks.RemoveHead());
}

/*
 * Holds one task's data and, when the task owns its window, destroys that window with it.
 */
#include "ui/panes/RuzaTasksPaneTask.h"

#include "user/winuser.h"

IMPLEMENT_DYNAMIC(CRuzaTasksPaneTask, CObject)

CRuzaTasksPaneTask::CRuzaTasksPaneTask(CRuzaTasksPaneGroup* group, LPCTSTR name, int icon, UINT command,
                                       DWORD userData, HWND window, BOOL ownsWindow, int windowHeight)
    : CRuzaTasksPaneItem(name),
      m_pGroup(group),
      m_nIcon(icon),
      m_uiCommandID(command),
      m_dwUserData(userData),
      m_hwndTask(window),
      m_nWindowHeight(windowHeight),
      m_bAutoDestroyWindow(ownsWindow) {}

CRuzaTasksPaneTask::~CRuzaTasksPaneTask() {
    // The window may have gone earlier, for instance with its parent, so the handle is tested
    // first.
    if (m_bAutoDestroyWindow && m_hwndTask != NULL && ::IsWindow(m_hwndTask)) ::DestroyWindow(m_hwndTask);
}

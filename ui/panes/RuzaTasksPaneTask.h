// One task of a tasks pane group: a command link, a label, a separator or a
// hosted child window.
#pragma once

#include "ui/panes/RuzaTasksPaneItem.h"

class CRuzaAccessibilityData;
class CWnd;

class CRuzaTasksPaneGroup;
class CRuzaTasksPane;
class CRuzaTaskCmdUI;

class CRuzaTasksPaneTask : public CRuzaTasksPaneItem {
    DECLARE_DYNAMIC(CRuzaTasksPaneTask)
public:
    CRuzaTasksPaneTask() = default;
    CRuzaTasksPaneTask(CRuzaTasksPaneGroup* group, LPCTSTR name, int icon, UINT command, DWORD userData = 0,
                       HWND window = NULL, BOOL ownsWindow = FALSE, int windowHeight = 0);
    // Destroys the hosted window when the task owns it.
    ~CRuzaTasksPaneTask() override;

    // The task for accessibility clients: a link for a command, a text for
    // a label, a separator or a client for a window; its state and place.
    virtual void SetACCData(CWnd* pane, CRuzaAccessibilityData& data);
    // The looks' queries of the fields below.
    int GetIcon() const { return m_nIcon; }
    UINT GetCommandID() const { return m_uiCommandID; }
    BOOL IsSeparator() const { return m_bIsSeparator; }
    BOOL IsEnabled() const { return m_bEnabled; }
    BOOL IsBold() const { return m_bIsBold; }
    BOOL IsVisible() const { return m_bVisible; }
    CRuzaTasksPaneGroup* GetGroup() const { return m_pGroup; }
    HWND GetWindow() const { return m_hwndTask; }
    DWORD GetUserData() const { return m_dwUserData; }
    int GetWindowHeight() const { return m_nWindowHeight; }
    // toolbox: a page's task follows the page's height
    void SetWindowHeight(int height) { m_nWindowHeight = height; }
    int GetWindowWidth() const { return m_nWindowWidth; }
    int GetWindowAlign() const { return m_nWindowAlign; }
    BOOL OwnsWindow() const { return m_bAutoDestroyWindow; }

    // The pane's layout sets the rectangle; a caller changing the fields
    // has the pane lay out again.
    void SetGroup(CRuzaTasksPaneGroup* group) { m_pGroup = group; }
    void SetIcon(int icon) { m_nIcon = icon; }
    void SetCommandID(UINT command) { m_uiCommandID = command; }
    void SetUserData(DWORD data) { m_dwUserData = data; }
    void SetSeparator(BOOL separator) { m_bIsSeparator = separator; }
    void SetEnabled(BOOL enabled) { m_bEnabled = enabled; }
    void SetBold(BOOL bold) { m_bIsBold = bold; }
    void SetVisible(BOOL visible) { m_bVisible = visible; }
    // A hosted window's width (0: the group's) and alignment (0 fill, 1
    // left, 2 right, 3 centred).
    void SetWindowLayout(int width, int align) {
        m_nWindowWidth = width;
        m_nWindowAlign = align;
    }

private:
    friend class CRuzaTasksPane;
    friend class CRuzaTaskCmdUI;

    CRuzaTasksPaneGroup* m_pGroup = NULL;
    int m_nIcon = -1;   // negative: none
    UINT m_uiCommandID = 0;  // 0: a label
    DWORD m_dwUserData = 0;
    HWND m_hwndTask = NULL;
    BOOL m_bVisible = TRUE;
    BOOL m_bEnabled = TRUE;
    int m_nWindowHeight = 0;
    int m_nWindowWidth = 0;
    int m_nWindowAlign = 0;  // 0 fill, 1 left, 2 right, 3 centred
    BOOL m_bIsSeparator = FALSE;
    BOOL m_bIsBold = FALSE;
    BOOL m_bAutoDestroyWindow = FALSE;  // the task destroys its window
};

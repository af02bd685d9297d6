// State shared by the class library's sources.
#pragma once

#include "afx/afx.h"
#include "afx/docview.h"
#include "controls/tooltip.h"

#include <unordered_map>

// Per-thread state: the handle maps, the window under creation and the
// message being handled.
struct AFX_THREAD_STATE {
    std::unordered_map<HWND, CWnd*> permanentMap;
    std::unordered_map<HWND, CWnd*> temporaryMap;
    CWnd* pWndInit = nullptr;       // window object being created
    CWnd* pWndAttaching = nullptr;  // the same while the hook attaches it
    HHOOK hHookOldCbtFilter = nullptr;
    MSG lastSentMsg{};              // message being handled (for Default)
    MSG msgCur{};
    CWinThread* pThread = nullptr;  // the thread object running here
    int nDisablePumpCount = 0;
    // Tooltips of windows (EnableToolTips): the thread's tooltip control,
    // the window and tool last hit and that tool's description.
    HWND hWndToolTip = nullptr;
    HWND hWndLastHit = nullptr;
    INT_PTR nLastHit = -1;
    BOOL bLastInfo = FALSE;
    TTTOOLINFOW lastInfo{};
    ~AFX_THREAD_STATE();
};

AFX_THREAD_STATE* AfxGetThreadState();

// Sets the CBT hook that attaches the window under creation.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();

// Shows a message box through the installed box, or the platform's message box.
int TavShowMessageBox(HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);

// Debug output of the library.
void TavAfxTrace(LPCTSTR lpszText);

// right - left of a rectangle that may hold CW_USEDEFAULT (which then
// comes out as CW_USEDEFAULT again, as the window functions expect).
inline int AfxRectExtent(LONG from, LONG to) { return (int)((UINT)to - (UINT)from); }

// State shared by the class library's sources.
#pragma once

#include "afx/afx.h"
#include "afx/docview.h"
#include "controls/tooltip.h"

#include <typeinfo>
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

// The handler entries of system messages (no code, no id) last found, one
// slot per object type and message (see FindMessageEntry).
struct AfxEntryMemo {
    const void* type = nullptr;
    UINT msg = 0;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
};
constexpr size_t kAfxEntryMemoSlots = 512;
extern constinit thread_local AfxEntryMemo t_afxEntryMemo[kAfxEntryMemoSlots];
// System messages, and their reflections to the child that sent them.
inline bool AfxIsMemoMessage(UINT nMsg) {
    return nMsg - 1 < WM_USER - 1 || nMsg - (WM_REFLECT_BASE + 1) < WM_USER - 1;
}
inline AfxEntryMemo& AfxEntryMemoSlot(const void* type, UINT nMsg) {
    return t_afxEntryMemo[(((ULONG_PTR)type >> 4) * 31u + nMsg) % kAfxEntryMemoSlots];
}
// FindMessageEntry(nMsg, 0, 0), its memo read in place.
inline const AFX_MSGMAP_ENTRY* AfxFindWindowMessageEntry(const CCmdTarget* pTarget, UINT nMsg) {
    if (AfxIsMemoMessage(nMsg)) {
        const void* type = &typeid(*pTarget);
        const AfxEntryMemo& memo = AfxEntryMemoSlot(type, nMsg);
        if (memo.type == type && memo.msg == nMsg) return memo.entry;
    }
    return pTarget->FindMessageEntry(nMsg, 0, 0);
}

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

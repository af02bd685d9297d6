// Whether a window survived a notification: taken before a message goes to
// a parent or owner, asked after it. The handler may destroy the window and
// delete its object, or keep the window and replace the rows or items it
// holds; the guard answers both without touching the object when it is gone.
//
//     const CRuzaWindowGuard guard(this, &m_dwItemSetVersion);
//     NotifyOwner(...);
//     if (!guard.IsAlive()) return;     // touch nothing of this object
//     if (!guard.Survived()) ...        // fetch rows and items again by id
#pragma once

#include "afx/afx.h"

class CRuzaWindowGuard {
public:
    // pdwVersion, when given, is a counter of the window's object that
    // changes each time the rows or items it holds are deleted or replaced.
    explicit CRuzaWindowGuard(const CWnd* pWnd = nullptr, const DWORD* pdwVersion = nullptr)
        : m_pWnd(pWnd),
          m_hwnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL),
          m_pdwVersion(pdwVersion),
          m_dwVersion(pdwVersion != nullptr ? *pdwVersion : 0) {}

    // The window the object had still exists and still belongs to the same
    // object. An object taken without a window has no window to lose and
    // is taken to live on; a null object never lives.
    // Taken around every notification (a drag's on each move): inline.
    BOOL IsAlive() const {
        if (m_pWnd == nullptr) return FALSE;
        return m_hwnd == NULL || HasLiveWindow(m_pWnd, m_hwnd);
    }
    // IsAlive, and the version counter (when one was given) is unchanged:
    // rows and items held from before are still valid.
    BOOL Survived() const;

    // For a link kept across messages (a popup's edit, a drop-down's grid):
    // the object while the window it was taken with exists and belongs to
    // it; NULL when it was taken without a window or is gone.
    CWnd* GetLiveWindow() const;
    // The window the object had when taken.
    HWND GetHwnd() const { return m_hwnd; }
    // Whether this is the object taken; compared only, never followed.
    BOOL Holds(const CWnd* pWnd) const { return m_pWnd != nullptr && m_pWnd == pWnd; }

    // Sends the message to the target and answers whether the sender's
    // window survived it; the target's answer goes to pResult.
    static BOOL Send(const CWnd* pSender, HWND hwndTarget, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* pResult = nullptr);
    // The object has a window and that window still exists. The object is
    // read, so it must exist; for one that may have gone with its window,
    // keep the window's handle and ask with it.
    static BOOL HasLiveWindow(const CWnd* pWnd) {
        return pWnd != nullptr && pWnd->GetSafeHwnd() != NULL && ::IsWindow(pWnd->GetSafeHwnd());
    }
    // The window hwnd still exists and still belongs to the object; the
    // object is only compared, never followed, so it may have been deleted.
    static BOOL HasLiveWindow(const CWnd* pWnd, HWND hwnd) {
        // The handle's object first: the memo answers it at once, and a
        // handle no object holds needs no window look-up.
        return pWnd != nullptr && hwnd != NULL && CWnd::FromHandlePermanent(hwnd) == pWnd && ::IsWindow(hwnd);
    }

private:
    const CWnd* m_pWnd;
    HWND m_hwnd;
    const DWORD* m_pdwVersion;
    DWORD m_dwVersion;
};

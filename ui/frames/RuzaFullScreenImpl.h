// A frame's full-screen state. Every frame implementation holds one.
// Entering full screen is the application's: it saves the bar state under
// a registry section, fills in the rectangles and the command and sets the
// flag; the layer leaves full screen, answers WM_GETMINMAXINFO with the
// full-screen size and lets Escape send the command.
#pragma once

#include "core/cstring.h"
#include "core/geometry.h"
#include "core/types.h"

class CFrameWnd;
class CRuzaFrameImpl;
class CRuzaToolBar;
struct tagMINMAXINFO;

class CRuzaFullScreenImpl {
    friend class CRuzaFrameImpl;

public:
    explicit CRuzaFullScreenImpl(CRuzaFrameImpl* impl);
    virtual ~CRuzaFullScreenImpl();
    CRuzaFullScreenImpl(const CRuzaFullScreenImpl&) = delete;
    CRuzaFullScreenImpl& operator=(const CRuzaFullScreenImpl&) = delete;

    // Leaves full screen: the full-screen toolbar goes, the frame goes back
    // to its saved rectangle, the bars to the state saved under the
    // registry section, the menu bar shows again when full screen hid it.
    // Nothing when full screen was never entered (command (UINT)-1).
    void RestoreState(CFrameWnd* frame);
    // In full screen the maximized and largest tracking sizes are the
    // full-screen rectangle's, however large.
    void OnGetMinMaxInfo(tagMINMAXINFO* info) const;

    BOOL IsFullScreen() const { return m_bFullScreen; }
    UINT GetFullScreenCommand() const { return m_uiFullScreenID; }

    // What the application sets when it enters full screen.
    void SetFullScreen(UINT command, const CRect& rectSaved, const CRect& rectFullScreen, LPCTSTR regSection);
    void SetShowMenu(BOOL show, BOOL menuWasVisible) {
        m_bShowMenu = show;
        m_bMenuBarWasVisible = menuWasVisible;
    }
    // The bar shown in full screen; owned from now on.
    void SetFullScreenBar(CRuzaToolBar* bar) { m_pwndFullScreenBar = bar; }
    CRuzaToolBar* GetFullScreenBar() const { return m_pwndFullScreenBar; }
    const CRect& GetFullScreenRect() const { return m_rectFullScreenWindow; }
    const CRect& GetSavedRect() const { return m_rectFramePrev; }

private:
    void DestroyFullScreenBar();

    CRect m_rectFullScreenWindow;           // screen coordinates
    CRuzaToolBar* m_pwndFullScreenBar;      // owned
    BOOL m_bFullScreen;
    BOOL m_bShowMenu;
    BOOL m_bMenuBarWasVisible;
    CRect m_rectFramePrev;                  // parent coordinates
    CRuzaFrameImpl* m_pImpl;
    UINT m_uiFullScreenID;                  // (UINT)-1: never entered
    BOOL m_bReserved;                       // no reader
    CString m_strRegSection;
    int m_nReserved;                        // no reader
};

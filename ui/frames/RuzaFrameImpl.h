// The part of the layer's frame windows that frames, MDI frames and OLE
// frames share. Every frame of the layer is in one global list while its
// implementation object lives.
#pragma once

#include "core/collections.h"
#include "core/types.h"

class CFrameWnd;
class CWnd;
class CRuzaDockManager;
class CRuzaRibbonBar;
class CRuzaPopupMenu;
class CRuzaMenuBar;
struct tagMSG;

class CRuzaFrameImpl {
public:
    explicit CRuzaFrameImpl(CFrameWnd* frame);
    virtual ~CRuzaFrameImpl();

    CRuzaFrameImpl(const CRuzaFrameImpl&) = delete;
    CRuzaFrameImpl& operator=(const CRuzaFrameImpl&) = delete;

    CFrameWnd* GetFrame() const { return m_pFrame; }
    // The bar's control id lies in the frame's range of user-defined
    // toolbar ids.
    BOOL IsUserDefinedToolbar(const CWnd* pBar) const;
    void SetUserToolbarIds(UINT first, UINT last) {
        m_uiUserToolbarFirst = first;
        m_uiUserToolbarLast = last;
    }
    BOOL IsFullScreen() const { return m_bFullScreen; }

    // Popup menus: a frame of the layer accepts every popup and keeps it
    // as the active menu; a closing popup stops being the active menu.
    static BOOL OnShowPopupMenu(CRuzaPopupMenu* menu);
    static void OnClosePopupMenu(CRuzaPopupMenu* menu);
    // While a popup menu is active and the focus is not on one of its
    // child windows, a key goes to the active menu's window (TRUE: the
    // message is handled). A floating mini toolbar gets no keys: it closes
    // when the focus is elsewhere.
    static BOOL ProcessPopupMenuKey(tagMSG* pMsg);
    // A press outside every menu of the active chain closes the chain; the
    // press goes on when the menu says so (DefaultMouseClickOnClose).
    static BOOL ProcessPopupMenuMouse(tagMSG* pMsg);

    // The frame's menu bar: it takes the frame's menu (the frame's default
    // menu from now on), and the frame's own menu goes.
    void SetMenuBar(CRuzaMenuBar* bar);
    // The menu bar while its window lives; NULL otherwise.
    CRuzaMenuBar* GetMenuBar() const { return GetMenuBarWindow(); }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    // The menu bar's reset hands the frame a fresh default menu.
    void SetDefaultMenu(HMENU menu) { m_hDefaultMenu = menu; }
    // Alt or F10 released (WM_SYSKEYUP): a visible menu bar takes the focus,
    // or gives it back to the frame when it has it; a hidden auto-hide bar
    // is shown for the moment and focused. FALSE for other keys, for F10
    // with Ctrl or Shift, and for an Alt that was pressed with another key;
    // then a key only counts as handled while a popup menu is open.
    BOOL ProcessMenuBarKey(UINT vk, LPARAM flags);
    // A mnemonic typed with Alt (WM_MENUCHAR, or a key with Alt alone): the
    // visible menu bar, a hidden auto-hide menu bar (shown for the moment
    // when it takes the key), then the frame's other visible toolbars.
    BOOL ProcessMenuBarChar(UINT ch);
    // The frames' first look at a message for the menu bar: Alt or F10
    // released, Alt or F10 pressed while a popup menu is open (it closes),
    // presses outside the bar. TRUE: the message is handled.
    BOOL PreTranslateMenuBarMessage(tagMSG* pMsg);
    // Remembers whether Alt is pressed alone (WM_SYSKEYDOWN and WM_KEYDOWN
    // before the release).
    void TrackAltKey(const tagMSG* pMsg);
    // A press outside a menu bar that has the focus deactivates it; an
    // auto-hide bar shown for the moment hides again.
    void ProcessMenuBarMouse(const tagMSG* pMsg);

    // Keeps a bar torn off a menu; the frame implementation deletes it (and
    // destroys its window when that still exists) when it goes.
    void AddTearOffBar(CWnd* bar);
    // ---- dock53: a cancelled tear-off
    // Forgets the bar without deleting it (its tear-off deletes it).
    void RemoveTearOffBar(CWnd* bar);
    // ---- end dock53
    const CList<CWnd*, CWnd*>& GetTearOffBars() const { return m_lstTearOffBars; }

    // Every frame of the layer, in creation order.
    static const CList<CFrameWnd*, CFrameWnd*>& GetFrameList() { return m_lstFrames; }
    // The active frame of the layer is CRuzaPopupMenu::m_pGlobalTopLevelFrame,
    // the one pointer that only in-place frames write.

    CFrameWnd* m_pFrame;
    CRuzaDockManager* m_pDockManager;
    CRuzaRibbonBar* m_pRibbonBar;  // NULL when the frame has none
    BOOL m_bFullScreen;             // set while in full-screen mode
    UINT m_uiUserToolbarFirst = (UINT)-1;  // (UINT)-1: no user-defined toolbars
    UINT m_uiUserToolbarLast = (UINT)-1;

private:
    // The menu bar's window when the bar still has one; NULL otherwise.
    CRuzaMenuBar* GetMenuBarWindow() const;

    CRuzaMenuBar* m_pMenuBar = NULL;
    HWND m_hwndMenuBar = NULL;   // the bar is read only while this window lives
    HMENU m_hDefaultMenu = NULL;
    BOOL m_bAltAlone = FALSE;    // Alt went down with no other key since
    CList<CWnd*, CWnd*> m_lstTearOffBars;
    static CList<CFrameWnd*, CFrameWnd*> m_lstFrames;
};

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

    // Keeps a bar torn off a menu; the frame implementation deletes it (and
    // destroys its window when that still exists) when it goes.
    void AddTearOffBar(CWnd* bar);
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
    CList<CWnd*, CWnd*> m_lstTearOffBars;
    static CList<CFrameWnd*, CFrameWnd*> m_lstFrames;
};

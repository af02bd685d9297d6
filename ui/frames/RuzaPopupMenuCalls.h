// The popup-menu calls that every frame kind of the layer answers: whether a
// popup may be shown, that it closes, its logo strip and its tear-off. An
// application frame overrides them.
#pragma once

#include "core/geometry.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/toolbars/RuzaFrameSite.h"

class CDC;
class CRuzaPopupMenu;
class CRuzaToolBar;

// All but OnShowPopupMenu, which each frame kind declares itself.
#define RUZA_POPUP_MENU_CALLS_BUT_SHOW()                                                                         \
public:                                                                                                          \
    BOOL ShowsPopupMenus() const override { return TRUE; }                                                       \
    BOOL SiteShowPopupMenu(CRuzaPopupMenu* menu) override { return OnShowPopupMenu(menu); }                      \
    void SiteClosePopupMenu(CRuzaPopupMenu* menu) override { OnClosePopupMenu(menu); }                           \
    void SiteDrawMenuLogo(CDC* pDC, CRuzaPopupMenu* menu, const CRect& rect) override {                          \
        OnDrawMenuLogo(pDC, menu, rect);                                                                         \
    }                                                                                                            \
    BOOL SiteTearOffMenu(CRuzaPopupMenu* menu, CRuzaToolBar* bar) override { return OnTearOffMenu(menu, bar); }  \
    /* The popup closes; the active menu is forgotten, the bars menu too. */                                     \
    virtual void OnClosePopupMenu(CRuzaPopupMenu* menu) {                                                        \
        GetDockManager()->OnClosePopupMenu();                                                                        \
        CRuzaFrameImpl::OnClosePopupMenu(menu);                                                                  \
    }                                                                                                            \
    /* Draws a popup's logo strip; nothing by default. */                                                        \
    virtual void OnDrawMenuLogo(CDC* pDC, CRuzaPopupMenu* menu, const CRect& rect) {}                            \
    /* TRUE: the menu may be torn off into the bar. */                                                           \
    virtual BOOL OnTearOffMenu(CRuzaPopupMenu* menu, CRuzaToolBar* bar) { return TRUE; }

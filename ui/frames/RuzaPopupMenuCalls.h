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

// All but OnShowPopupMenu, which each frame kind declares itself. Base: the
// frame kind's dock site (a frame site with GetDockManager). Frame: the
// frame kind.
template <class Base, class Frame>
class CRuzaPopupMenuSite : public Base {
public:
    using Base::Base;

    BOOL ShowsPopupMenus() const override { return TRUE; }
    BOOL SiteShowPopupMenu(CRuzaPopupMenu* menu) override { return Self().OnShowPopupMenu(menu); }
    void SiteClosePopupMenu(CRuzaPopupMenu* menu) override { Self().OnClosePopupMenu(menu); }
    void SiteDrawMenuLogo(CDC* pDC, CRuzaPopupMenu* menu, const CRect& rect) override {
        Self().OnDrawMenuLogo(pDC, menu, rect);
    }
    BOOL SiteTearOffMenu(CRuzaPopupMenu* menu, CRuzaToolBar* bar) override {
        return Self().OnTearOffMenu(menu, bar);
    }
    // The popup closes; the active menu is forgotten, the bars menu too.
    virtual void OnClosePopupMenu(CRuzaPopupMenu* menu) {
        Self().GetDockManager()->OnClosePopupMenu();
        CRuzaFrameImpl::OnClosePopupMenu(menu);
    }
    // Draws a popup's logo strip; nothing by default.
    virtual void OnDrawMenuLogo(CDC* pDC, CRuzaPopupMenu* menu, const CRect& rect) {}
    // TRUE: the menu may be torn off into the bar.
    virtual BOOL OnTearOffMenu(CRuzaPopupMenu* menu, CRuzaToolBar* bar) { return TRUE; }

private:
    Frame& Self() { return static_cast<Frame&>(*this); }
};

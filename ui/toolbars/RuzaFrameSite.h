// What the bars and docking ask of the frame they dock in or pop up from:
// each frame kind of the layer is a frame site, found from its window by
// Of. The frame kinds (ui/frames) answer; a question a kind was never asked
// keeps the answer given here. The bars it names are docking's panes.
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "controls/tooltip.h"
#include "ui/toolbars/RuzaDockPlaces.h"

class CDC;
class CFrameWnd;
class CWnd;
class CRuzaBaseControlBar;
class CRuzaControlBar;
class CRuzaMenuBar;
class CRuzaPopupMenu;
class CRuzaToolBar;
class CRuzaToolbarButton;
class CRuzaToolbarMenuButton;

class CRuzaFrameSite {
public:
    // The frame site the window is; NULL for any other window.
    static CRuzaFrameSite* Of(CWnd* wnd);
    // Whether the window is the layer's MDI child frame, or its MDI main
    // frame: a frame site of that kind.
    static BOOL IsMDIChildSite(CWnd* wnd);
    static BOOL IsMDIFrameSite(CWnd* wnd);

    // ---- the dock site: every frame kind
    virtual CRuzaDockLayout* SiteDockManager() = 0;
    virtual void SiteDockControlBar(CRuzaBaseControlBar* bar) = 0;
    virtual void SiteRemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                                      CRuzaBaseControlBar* replacement) = 0;
    virtual void SiteAdjustDockingLayout(HDWP hdwp) = 0;
    // The bar with that control id (docked, listed or floating); NULL when none.
    virtual CRuzaBaseControlBar* SiteGetControlBar(UINT id) = 0;
    // A bar floated out of the frame.
    virtual void OnSiteBarFloated() {}

    // ---- the frames that show popup menus (the main and in-place frames)
    virtual BOOL ShowsPopupMenus() const { return FALSE; }
    virtual BOOL SiteShowPopupMenu(CRuzaPopupMenu*) { return TRUE; }
    virtual void SiteClosePopupMenu(CRuzaPopupMenu*) {}
    virtual void SiteDrawMenuLogo(CDC*, CRuzaPopupMenu*, const CRect&) {}
    virtual BOOL SiteTearOffMenu(CRuzaPopupMenu*, CRuzaToolBar*) { return TRUE; }
    // The main frames and the in-place server frame.
    virtual BOOL SiteMenuButtonToolHitTest(CRuzaToolbarButton*, TOOLINFO*) { return FALSE; }
    // A toolbar button's tooltip of the application's own (the main, MDI
    // child and in-place server frames); FALSE: the toolbar's own.
    virtual BOOL SiteToolbarButtonToolTipText(CRuzaToolbarButton*, CString&) { return FALSE; }

    // ---- the main frames (SDI and MDI)
    virtual BOOL IsMainFrameSite() const { return FALSE; }
    virtual BOOL SiteDrawMenuImage(CDC*, const CRuzaToolbarMenuButton*, const CRect&) { return FALSE; }
    virtual BOOL IsSiteClosing() const { return FALSE; }
    virtual BOOL SiteCloseMiniFrame(CRuzaFloatFrame*) { return TRUE; }
    virtual BOOL SiteCloseDockingBar(CRuzaControlBar*) { return TRUE; }
    virtual BOOL SiteMoveMiniFrame(CWnd*) { return TRUE; }
    // The frame takes its menu away and hands it to the bar.
    virtual void SiteSetMenuBar(CRuzaMenuBar*) {}
    virtual void SiteSetDefaultMenu(HMENU) {}
    virtual BOOL SiteIsUserDefinedToolbar(const CWnd*) const { return FALSE; }
    virtual void SiteAddTearOffBar(CWnd*) {}
    virtual void SiteRemoveTearOffBar(CWnd*) {}

    // ---- the MDI main frame
    virtual BOOL SiteAllowsTabbedDocuments() const { return FALSE; }
    virtual BOOL SiteShowsMDITabs() const { return FALSE; }
    virtual CWnd* SiteMakeTabbedDocument(CRuzaControlBar*) { return NULL; }
    // Takes a bar shown as a document (in the MDI child given) back to
    // docking; FALSE when the child holds no bar.
    virtual BOOL SiteTabbedDocumentToBar(CWnd*) { return FALSE; }

    // ---- the MDI child frame
    // The docking bar the child shows as a tabbed document; NULL when none.
    virtual CRuzaControlBar* SiteTabbedDocumentBar() const { return NULL; }

protected:
    CRuzaFrameSite() = default;
    ~CRuzaFrameSite() = default;

private:
    // The layer's frames in the order they were made: kept with the bar
    // layer's shared objects, read and written through the frame
    // implementation's list.
    friend class CRuzaFrameImpl;
    static CList<CFrameWnd*, CFrameWnd*> m_lstFrames;
};

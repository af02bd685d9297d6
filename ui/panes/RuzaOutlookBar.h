// A docking bar whose tab window is the outlook window: pages (outlook bar
// panes or any windows) shown one at a time under stacked page buttons. It
// keeps the panes it made itself while loading its state (custom pages) and
// writes them with its state under "RuzaOutlookBars".
//
// The outlook window is the tabbed-bar base's tab window: the base counts,
// shows, floats and removes the pages, sizes the window and deletes it.
#pragma once

#include "core/collections.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/foundation/RuzaGestureBase.h"

class CRuzaOutlookBarPane;
class CRuzaOutlookWnd;

class CRuzaOutlookBar : public CRuzaBaseTabbedBar {  // gestures come with the window base
    DECLARE_SERIAL(CRuzaOutlookBar)
public:
    CRuzaOutlookBar();
    ~CRuzaOutlookBar() override;

    // ---- overrides, in slot order
    BOOL AllowsDynamicInsertBefore() const override { return FALSE; }
    BOOL CanAcceptBar(const CRuzaBaseControlBar* bar) const override;
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    void GetBarName(CString& name) const override { name = m_strBarName; }
    void GetTabArea(CRect& rectTop, CRect& rectBottom) const override;
    int GetDockingStatus(CPoint point, int sensitivity) override;
    virtual BOOL DestroyWhenEmpty() const { return CanFloat(); }
    virtual BOOL IsTabsStateLoaded() const { return !m_bIsMode2003; }
    // The tabbed base asks these under its own names.
    BOOL IsDestroyedWhenEmpty() const override { return DestroyWhenEmpty(); }
    BOOL LoadsTabBarStates() const override { return IsTabsStateLoaded(); }
    // FALSE while the outlook window holds at most one page.
    BOOL AddTab(CWnd* bar, BOOL visible = TRUE, BOOL activate = TRUE, BOOL detachable = TRUE) override;
    virtual BOOL IsCaptionFromActiveTab() const {
        return m_bIsMode2003 ? TRUE : CRuzaBaseTabbedBar::GetCaptionFromActiveTab();
    }
    BOOL GetCaptionFromActiveTab() const override { return IsCaptionFromActiveTab(); }
    // Called by the outlook window's scroll buttons; nothing here.
    virtual void OnScroll(BOOL down) {}
    virtual BOOL Create(LPCTSTR name, CWnd* parent, const RECT& rect, UINT id, DWORD style,
                        DWORD controlBarStyle = 0x0F, CCreateContext* context = NULL);
    virtual BOOL CanAnimatePage(int page) { return TRUE; }
    virtual void OnPageActivated(int page) {}
    using CRuzaDockingControlBar::Create;

    // ---- operations
    // The tab window; NULL before creation and once the window is gone.
    CRuzaOutlookWnd* GetOutlookWnd() const;
    // Adds a page at the end of the outlook window, labelled with the
    // window's text, and makes it the active one.
    BOOL AddPage(CWnd* page);
    const CObList& GetCustomPages() const { return m_lstCustomPages; }
    void EnableSetCaptionTextToTabName(BOOL enable) { SetCaptionFromActiveTab(enable); }
    // Records the tab ids in the current tab order (the options dialog's
    // Reset goes back to them).
    void StoreTabIDs();
    const CArray<int, int>& GetRecordedTabIDs() const { return m_arTabIDs; }

    // ---- plain setters
    void SetMode2003(BOOL navigationPane = TRUE);
    BOOL IsMode2003() const { return m_bIsMode2003; }
    // Not owned; NULL: the regular font.
    void SetButtonsFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetButtonsFont() const { return m_pFontButtons; }

    // Registry names of the saved state.
    static const TCHAR* const kSection;
    static const TCHAR* const kValueCustomPages;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The key the state goes under.
    CString StateKey(LPCTSTR profile, int index, UINT id) const;

    // ---- members in declared order
    CObList m_lstCustomPages;
    BOOL m_bIsMode2003;
    CFont* m_pFontButtons;
    CString m_strBarName;

    CArray<int, int> m_arTabIDs;
};

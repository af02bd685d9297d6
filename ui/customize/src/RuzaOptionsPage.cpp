/*
 * Shows the toolbar and menu options and applies each change at once to the settings that
 * toolbars, menu bars and the visual manager share. The constructor copies the current settings
 * into the page's members, the data exchange moves them to the check boxes, and each check box
 * handler reads the boxes back before it passes its own value on. When the dialog opens, options
 * that the sheet's flags or the missing menu bar rule out are hidden.
 */
#include "ui/customize/RuzaOptionsPage.h"

#include "afx/app.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

// Runtime creation builds the page without arguments, so a constructor callable with none has to
// remain.
IMPLEMENT_DYNCREATE(CRuzaOptionsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaOptionsPage, CPropertyPage)
    ON_COMMAND(IDC_RUZA_OPTIONS_SCREENTIPS, &CRuzaOptionsPage::OnShowTooltips)
    ON_COMMAND(IDC_RUZA_OPTIONS_SHORTCUT_KEYS, &CRuzaOptionsPage::OnShowShortcutKeys)
    ON_COMMAND(IDC_RUZA_OPTIONS_LARGE_ICONS, &CRuzaOptionsPage::OnLargeIcons)
    ON_COMMAND(IDC_RUZA_OPTIONS_FLAT_LOOK, &CRuzaOptionsPage::OnFlatLook)
    ON_COMMAND(IDC_RUZA_OPTIONS_RECENTLY_USED, &CRuzaOptionsPage::OnRecentlyUsedFirst)
    ON_COMMAND(IDC_RUZA_OPTIONS_SHOW_ALL_DELAY, &CRuzaOptionsPage::OnShowAllAfterDelay)
    ON_COMMAND(IDC_RUZA_OPTIONS_RESET_USAGE, &CRuzaOptionsPage::OnResetUsageData)
END_MESSAGE_MAP()

CRuzaOptionsPage::CRuzaOptionsPage(BOOL hasMenuBar)
    : CPropertyPage(IDD_RUZA_CUSTOMIZE_OPTIONS),
      m_bShowTooltips(CRuzaToolBar::m_bShowTooltips),
      m_bShowShortcutKeys(CRuzaToolBar::m_bShowShortcutKeys),
      m_bRecentlyUsedFirst(CRuzaMenuBar::IsRecentlyUsedMenus()),
      m_bShowAllAfterDelay(CRuzaMenuBar::IsShowAllCommandsDelay()),
      m_bLargeIcons(CRuzaToolBar::IsLargeIcons()),
      m_bFlatLook(CRuzaVisualManager::GetInstance() != NULL && CRuzaVisualManager::GetInstance()->IsFlatLook()),
      m_bHasMenuBar(hasMenuBar) {}

// The shortcut keys, large icons, flat look and both menu options are bound as a window, to be
// enabled or hidden, and as a value.
void CRuzaOptionsPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_OPTIONS_FLAT_LOOK, m_wndFlatLook);
    DDX_Control(pDX, IDC_RUZA_OPTIONS_LARGE_ICONS, m_wndLargeIcons);
    DDX_Control(pDX, IDC_RUZA_OPTIONS_RECENTLY_USED, m_wndRecentlyUsed);
    DDX_Control(pDX, IDC_RUZA_OPTIONS_RESET_USAGE, m_wndResetUsage);
    DDX_Control(pDX, IDC_RUZA_OPTIONS_PERSONALIZED_LABEL, m_wndPersonalizedLabel);
    DDX_Control(pDX, IDC_RUZA_OPTIONS_PERSONALIZED_LINE, m_wndPersonalizedLine);
    DDX_Control(pDX, IDC_RUZA_OPTIONS_SHOW_ALL_DELAY, m_wndShowAllDelay);
    DDX_Control(pDX, IDC_RUZA_OPTIONS_SHORTCUT_KEYS, m_wndShortcutKeys);
    DDX_Check(pDX, IDC_RUZA_OPTIONS_SCREENTIPS, m_bShowTooltips);
    DDX_Check(pDX, IDC_RUZA_OPTIONS_SHORTCUT_KEYS, m_bShowShortcutKeys);
    DDX_Check(pDX, IDC_RUZA_OPTIONS_RECENTLY_USED, m_bRecentlyUsedFirst);
    DDX_Check(pDX, IDC_RUZA_OPTIONS_SHOW_ALL_DELAY, m_bShowAllAfterDelay);
    DDX_Check(pDX, IDC_RUZA_OPTIONS_LARGE_ICONS, m_bLargeIcons);
    DDX_Check(pDX, IDC_RUZA_OPTIONS_FLAT_LOOK, m_bFlatLook);
}

// Hiding alone is not enough: a hidden control can still answer its keyboard mnemonic unless it is
// disabled too.
void CRuzaOptionsPage::HideAndDisable(CWnd* wnd) {
    wnd->ShowWindow(SW_HIDE);
    wnd->EnableWindow(FALSE);
}

BOOL CRuzaOptionsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The two dependent boxes follow their parent options. This comes before the hiding below, so
    // that a hidden box ends up disabled even when its parent option is on.
    m_wndShortcutKeys.EnableWindow(m_bShowTooltips);
    m_wndShowAllDelay.EnableWindow(m_bRecentlyUsedFirst);
    // The personalized menu group goes as a whole, with its label and line, when there are no
    // basic commands or no menu bar.
    if (CRuzaToolBar::GetBasicCommands().IsEmpty() || !m_bHasMenuBar) {
        for (CWnd* wnd : {static_cast<CWnd*>(&m_wndRecentlyUsed), static_cast<CWnd*>(&m_wndResetUsage),
                          static_cast<CWnd*>(&m_wndPersonalizedLabel), static_cast<CWnd*>(&m_wndPersonalizedLine),
                          static_cast<CWnd*>(&m_wndShowAllDelay)})
            HideAndDisable(wnd);
    }
    auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
    // Outside a customize sheet the flags count as 0, which hides the flat look box and keeps the
    // large icons box.
    const UINT flags = sheet != NULL ? sheet->GetFlags() : 0;
    if ((flags & RUZA_CUSTOMIZE_LOOK_2000) == 0)
        HideAndDisable(&m_wndFlatLook);
    if ((flags & RUZA_CUSTOMIZE_NO_LARGE_ICONS) != 0) {
        HideAndDisable(&m_wndLargeIcons);
        // Only the page's copy is cleared; the toolbars' own setting is not touched. The box is
        // updated as well, because the next UpdateData() of any handler would otherwise read the
        // old check back into the member.
        m_bLargeIcons = FALSE;
        UpdateData(FALSE);
    }
    return TRUE;
}

void CRuzaOptionsPage::OnShowTooltips() {
    UpdateData();
    CRuzaToolBar::m_bShowTooltips = m_bShowTooltips;
    // Shortcut keys are shown as part of the tooltips, so their box is usable only while tooltips
    // are on; its value is kept.
    m_wndShortcutKeys.EnableWindow(m_bShowTooltips);
}

void CRuzaOptionsPage::OnShowShortcutKeys() {
    UpdateData();
    CRuzaToolBar::m_bShowShortcutKeys = m_bShowShortcutKeys;
}

void CRuzaOptionsPage::OnLargeIcons() {
    UpdateData();
    CRuzaToolBar::SetLargeIcons(m_bLargeIcons);
}

void CRuzaOptionsPage::OnFlatLook() {
    UpdateData();
    if (CRuzaVisualManager* look = CRuzaVisualManager::GetInstance())
        look->SetFlatLook(m_bFlatLook);
    // The look is shared by all windows, so the main window and its children are repainted at once
    // instead of keeping the old look until their next paint.
    if (CWnd* main = AfxGetMainWnd(); main != NULL && main->GetSafeHwnd() != NULL)
        main->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CRuzaOptionsPage::OnRecentlyUsedFirst() {
    UpdateData();
    // Disabling the delay box does not change the delay setting, which returns as it was when the
    // option is switched on again.
    m_wndShowAllDelay.EnableWindow(m_bRecentlyUsedFirst);
    CRuzaMenuBar::SetRecentlyUsedMenus(m_bRecentlyUsedFirst);
}

void CRuzaOptionsPage::OnShowAllAfterDelay() {
    UpdateData();
    CRuzaMenuBar::SetShowAllCommandsDelay(m_bShowAllAfterDelay);
}

void CRuzaOptionsPage::OnResetUsageData() {
    CString question;
    // Any answer but Yes, closing the box included, leaves the counts alone.
    question.LoadString(IDS_RUZA_RESET_USAGE_DATA);
    // Asked without an icon, as the page always has.
    if (AfxMessageBox(question, MB_YESNO) == IDYES)
        g_RuzaCmdUsageCount.Reset();
}

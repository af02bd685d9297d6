// The tab strip of a property sheet: its tabs stand for the sheet's pages
// (a tab for each page of the layer; plain platform pages get none, so tabs
// and pages are matched by the page, never by index).
#pragma once

#include "ui/panes/RuzaTabWnd.h"

class CPropertyPage;
class CRuzaPropertySheet;

class CRuzaPropSheetTab : public CRuzaTabWnd {
    DECLARE_DYNCREATE(CRuzaPropSheetTab)
public:
    CRuzaPropSheetTab();
    ~CRuzaPropSheetTab() override = default;

    // Turns the sheet to the tab's page first (animated when the sheet
    // animates); FALSE, with the tab unchanged, when the page refused.
    BOOL SetActiveTab(int tab) override;
    void OnFontChanged() override;

    // The tab of a page; -1 when the page has none.
    int FindTab(const CPropertyPage* page) const;
    CPropertyPage* GetTabPage(int tab) const;

    CRuzaPropertySheet* m_pSheet;  // the owning sheet, set when it creates the strip
    BOOL m_bFollowOnly;            // the sheet is moving the strip itself: no page change
};

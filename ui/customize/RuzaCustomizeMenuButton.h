// An entry of a toolbar's "Add or Remove Buttons" menu, bound to one button
// position of the customized toolbar: a check mark shows whether the button
// is visible, a click shows or hides it, puts a removed button back, resets
// the toolbar (the reset entry) or switches the rows of the toolbar and its
// sibling (command -20, made without SetItem).
#pragma once

#include "ui/toolbars/RuzaToolbarMenuButton.h"

class CRuzaToolBar;

class CRuzaCustomizeMenuButton : public CRuzaToolbarMenuButton {
    DECLARE_DYNCREATE(CRuzaCustomizeMenuButton)
public:
    CRuzaCustomizeMenuButton();
    CRuzaCustomizeMenuButton(UINT command, HMENU menu, int image, LPCTSTR text = NULL, BOOL userImage = FALSE);
    ~CRuzaCustomizeMenuButton() override = default;

    // The index that marks the reset entry.
    static constexpr int kResetIndex = 17016;
    // The command of an entry without a command of its own.
    static constexpr UINT kNoCommand = (UINT)-20;

    void CopyFrom(const CRuzaToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    // TRUE when the entry took the click (the menu stays open).
    BOOL OnClickMenuItem() override;
    // An entry stands for a button, not for running its command: the
    // command's update state never disables it (its own enabled flag does).
    void SetStyle(UINT style) override;
    // The check mark of a shown entry.
    virtual void DrawCheckArea(CDC* pDC, CRect rect, BOOL highlight);

    // index: the button's place on the toolbar, or, for a button no longer
    // on it (exists FALSE), its place in the toolbar's initial list;
    // kResetIndex for the reset entry. Set the toolbar first.
    void SetItem(int index, BOOL exists, BOOL addSeparator);
    // Redraws the toolbar's parent with its frame and the toolbar's
    // customize button.
    void RedrawToolbar();

    int GetIndex() const { return m_iIndex; }
    BOOL IsShown() const { return m_bShow; }
    BOOL IsExists() const { return m_bExist; }
    BOOL IsEnabled() const { return m_bEnabled; }
    BOOL IsSiblingRowsEntry() const { return m_bBrothers; }
    // The sibling-rows entry (command -20 with no index).
    void SetSiblingRowsEntry(BOOL rows) { m_bBrothers = rows; }

    // The toolbar the entries act on: the creator sets it before SetItem.
    // Read it through GetToolBar, which forgets a toolbar that has died.
    static CRuzaToolBar* m_pWndToolBar;
    static CRuzaToolBar* GetToolBar();

private:
    BOOL IsResetEntry() const { return m_iIndex == kResetIndex; }
    // Hides the top popup, lays the toolbar out and redraws it, shows the
    // popup again.
    void AfterToolbarChange();

    int m_iIndex;
    BOOL m_bShow;
    BOOL m_bSeparator;
    BOOL m_bExist;
    BOOL m_bAddSpr;
    BOOL m_bEnabled;
    BOOL m_bBrothers;
};

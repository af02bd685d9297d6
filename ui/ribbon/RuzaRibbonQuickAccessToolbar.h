// The quick access toolbar: a buttons group of quick-access copies, always
// ending with its customize button, which it makes itself.
#pragma once

#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonQuickAccessDefaultState.h"

class CRuzaRibbonQuickAccessCustomizeButton;

class CRuzaRibbonQuickAccessToolbar : public CRuzaRibbonButtonsGroup {
    DECLARE_DYNCREATE(CRuzaRibbonQuickAccessToolbar)
public:
    CRuzaRibbonQuickAccessToolbar();
    ~CRuzaRibbonQuickAccessToolbar() override;

    // Adds a quick-access copy of the element; FALSE when it makes none.
    BOOL Add(CRuzaBaseRibbonElement* pElement);
    // As the group's, but the command goes before the customize button.
    BOOL AddButton(CRuzaBaseRibbonElement* element);
    // Deletes the commands; the customize button stays.
    void RemoveAll();
    // Deletes the command at the index (not the customize button).
    BOOL RemoveCommand(int index);
    // The commands an application offers on the toolbar's customization
    // menu, in their order, and which of them it shows at first.
    CRuzaRibbonQuickAccessDefaultState& GetDefaultState() { return m_DefaultState; }
    // Key tips by position: 1-9, 09-01, 0a-0z, then none.
    void RebuildKeys();
    // The commands whose rectangle is empty go to the customize button.
    void RebuildHiddenItems();

    CRuzaRibbonQuickAccessCustomizeButton* GetCustomizeButton() const { return m_pCustomizeButton; }
    // The toolbar without the customize button, as of the last layout.
    CRect GetCommandsRect() const { return m_rectCommands; }

    // ---- overrides, in slot order
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT accDoDefaultAction(VARIANT varChild) override;
    BOOL UpdateAccChildData(long child) override;
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    CSize GetRegularSize(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;
    BOOL IsQuickAccessToolbar() const override { return TRUE; }

private:
    // Both frame-caption flags of the bar are set.
    BOOL IsCaptionMode() const;
    // The accessible object of the element a navigation from the toolbar
    // itself ends at; NULL when there is none.
    CRuzaBaseAccessibleObject* NeighbourOf(long navDir) const;

    CRuzaRibbonQuickAccessDefaultState m_DefaultState;
    CRect m_rectCommands;
    CRuzaRibbonQuickAccessCustomizeButton* m_pCustomizeButton;  // owned as the last child
};

// The ribbon bar: categories with their tabs and panels, the quick access
// toolbar and the application button.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"
#include "core/collections.h"
#include "core/geometry.h"
#include "ole/oleacc.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCustomizationData.h"

class CRuzaBaseAccessibleObject;
class CRuzaBaseRibbonElement;
class CRuzaRibbonCategory;
class CRuzaRibbonKeyTip;

class CRuzaRibbonBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaRibbonBar)
public:
    CRuzaRibbonBar();
    ~CRuzaRibbonBar() override;

    // The bar's own look when one was set, else the visual manager's.
    BOOL IsScenicLook() const;
    void SetScenicLook(BOOL scenic) { m_nScenicLook = scenic ? 1 : 0; }
    // With NULL, clears the current tooltip help command.
    void UpdateToolTipHelpID(CObject* element);
    UINT GetToolTipHelpID() const { return m_nToolTipHelpID; }

    // Bit 0x1: categories hidden (the ribbon minimized to its tabs); bit
    // 0x2: the caption shows the application's small icon.
    DWORD GetHideFlags() const { return m_dwHideFlags; }
    // 0 while the tabs are not truncated; grows as they are squeezed.
    int GetTabTruncateRatio() const { return m_nTabTruncateRatio; }
    BOOL IsOnGlass() const { return m_bIsOnGlass; }
    CSize GetApplicationButtonSize() const { return m_sizeMainButton; }
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }

    // The bar's categories; the bar owns them.
    void AddCategory(CRuzaRibbonCategory* category);
    int GetCategoryCount() const { return (int)m_arCategories.GetSize(); }
    CRuzaRibbonCategory* GetCategory(int index) const;
    // Empties the array and collects every element with the id from every
    // category, and from the open mini toolbar when asked (copies kept in
    // step go through it).
    void GetElementsByID(UINT nID, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& arElements,
                         BOOL bIncludeFloaty = FALSE);
    // The element whose popup is open; NULL when none.
    CRuzaBaseRibbonElement* GetDroppedDown() const;
    // The bar's accessible object, with a reference; NULL without a window.
    IAccessible* GetAccessibleObject();
    // Hides every key-tip window of the bar.
    void HideKeyTips();
    // The label customization lists show for separators; FALSE when the
    // bar has none.
    BOOL GetSeparatorLabel(CString& label) const;
    void SetSeparatorLabel(LPCTSTR label) { m_strSeparatorLabel = label != NULL ? label : L""; }

    DWORD m_dwHideFlags;
    int m_nTabTruncateRatio;
    BOOL m_bIsOnGlass;
    CSize m_sizeMainButton;
    BOOL m_bReplaceFrameCaption;

    // Whether the children of a buttons group count as shown there.
    virtual BOOL IsGroupChildShown(class CRuzaRibbonButtonsGroup* pGroup) const { return TRUE; }

    int m_nKeyTipLevel;  // 0 or more while key tips are shown
    // While set, the quick access toolbar (and groups that follow the bar)
    // draw their elements disabled.
    BOOL m_bCommandsLocked = FALSE;
    // The objects that accessibility navigation reaches before the first
    // and after the last element of a group.
    CRuzaBaseAccessibleObject* m_pAccPrevObject;
    CRuzaBaseAccessibleObject* m_pAccNextObject;
    CArray<CRuzaRibbonKeyTip*, CRuzaRibbonKeyTip*> m_arKeyTips;

    // ---- categories, panels and tabs (what the category layout calls)
    static constexpr DWORD kHideMinimized = 0x1;  // only the tabs show
    static constexpr DWORD kHideTooSmall = 0x2;   // the frame is too small for the ribbon
    CRuzaRibbonCustomizationData& GetCustomizationData() { return m_CustomizationData; }
    const CRuzaRibbonCustomizationData& GetCustomizationData() const { return m_CustomizationData; }
    BOOL IsPrintPreviewSupported() const { return m_bIsPrintPreviewSupported; }
    void EnablePrintPreview(BOOL enable = TRUE) { m_bIsPrintPreviewSupported = enable; }
    // TRUE when set, and always for a status bar.
    BOOL IsDirectTabActivation() const;
    void SetDirectTabActivation(BOOL direct) { m_bDirectTabActivation = direct; }
    // Elements at the right end of the tab row (owned).
    CRuzaRibbonButtonsGroup& GetTabRowGroup() { return m_TabElements; }
    // The categories' tabs for accessibility (listed, not owned).
    CRuzaRibbonButtonsGroup& GetTabGroup() { return m_Tabs; }
    CRuzaRibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    // Deactivates the old category and activates the new one; FALSE for
    // NULL, a category of another bar or one already active.
    BOOL SetActiveCategory(CRuzaRibbonCategory* category, BOOL forceRestore = FALSE);
    // The next element for a navigation key (scroll: 0; -1/1 scroll a
    // step, -2/2 jump to the first/last element).
    static CRuzaBaseRibbonElement* FindNextFocusedElement(
        UINT key, const CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements, CRect area,
        CRuzaBaseRibbonElement* current, BOOL leftScrollShown, BOOL rightScrollShown, int& scroll);
    static CRuzaBaseRibbonElement* GetElementFromPoint(
        CPoint point, const CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements);

private:
    // The tab group lists the tabs its categories embed: it never owns them.
    class CTabList : public CRuzaRibbonButtonsGroup {
    public:
        ~CTabList() override { m_arButtons.RemoveAll(); }
        void Rebuild(const CArray<CRuzaRibbonCategory*, CRuzaRibbonCategory*>& categories);
    };
    CRuzaRibbonCustomizationData m_CustomizationData;
    BOOL m_bIsPrintPreviewSupported = FALSE;
    BOOL m_bDirectTabActivation = FALSE;
    CRuzaRibbonButtonsGroup m_TabElements;
    CTabList m_Tabs;
    CRuzaRibbonCategory* m_pActiveCategory = NULL;
    // ---- end of categories, panels and tabs

    CArray<CRuzaRibbonCategory*, CRuzaRibbonCategory*> m_arCategories;
    CString m_strSeparatorLabel;
    int m_nScenicLook;  // -1: not set
    UINT m_nToolTipHelpID;
};

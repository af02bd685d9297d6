// The property sheet's navigation helpers: the outlook-bar page of page
// buttons, the tree look's categories, and the aero wizard's drawn Back
// button.
#pragma once

#include "afx/afx.h"
#include "ui/controls/RuzaButton.h"
#include "ui/panes/RuzaOutlookBarPane.h"

class CPropertyPage;
class CRuzaPropertyPage;
class CRuzaPropertySheet;
struct _TREEITEM;

// A group of pages in the tree look. A category deletes its sub-categories;
// the sheet deletes its root categories.
class CRuzaPropSheetCategory : public CObject {
    DECLARE_DYNAMIC(CRuzaPropSheetCategory)
public:
    CRuzaPropSheetCategory(LPCTSTR name, int image, int expandedImage, CRuzaPropSheetCategory* parent);
    ~CRuzaPropSheetCategory() override;
    CRuzaPropSheetCategory(const CRuzaPropSheetCategory&) = delete;
    CRuzaPropSheetCategory& operator=(const CRuzaPropSheetCategory&) = delete;

    const CString& GetName() const { return m_strName; }
    int GetImage() const { return m_nIcon; }
    int GetExpandedImage() const { return m_nSelectedIcon; }
    CRuzaPropSheetCategory* GetParentCategory() const { return m_pParentCategory; }
    _TREEITEM* GetTreeItem() const { return m_hTreeItem; }
    _TREEITEM* GetLastSelectedItem() const { return m_hLastSelectedItem; }
    const CList<CRuzaPropSheetCategory*, CRuzaPropSheetCategory*>& GetSubCategories() const { return m_lstSubCategories; }
    const CList<CRuzaPropertyPage*, CRuzaPropertyPage*>& GetPages() const { return m_lstPages; }

    // For the sheet's walks over its categories.
    struct Access {
        static CList<CRuzaPropSheetCategory*, CRuzaPropSheetCategory*>& SubCategories(CRuzaPropSheetCategory& c) {
            return c.m_lstSubCategories;
        }
        // Drops the page from the category's pages (by address).
        static void ForgetPage(CRuzaPropSheetCategory& c, const CPropertyPage* page, _TREEITEM* item);
    };

private:
    friend class CRuzaPropertySheet;
    CString m_strName;
    int m_nIcon;
    int m_nSelectedIcon;
    CRuzaPropSheetCategory* m_pParentCategory;
    _TREEITEM* m_hTreeItem;
    CList<CRuzaPropSheetCategory*, CRuzaPropSheetCategory*> m_lstSubCategories;
    CList<CRuzaPropertyPage*, CRuzaPropertyPage*> m_lstPages;
    _TREEITEM* m_hLastSelectedItem;
};

// The outlook-bar look's page: one large button per sheet page.
class CRuzaPropSheetPane : public CRuzaOutlookBarPane {
    DECLARE_SERIAL(CRuzaPropSheetPane)
public:
    CRuzaPropSheetPane();
    ~CRuzaPropSheetPane() override = default;

    BOOL OnClick(CRuzaToolbarButton* button) override;
    BOOL OnDrawButtonImage(CDC* pDC, CRuzaOutlookButton* button, CRuzaToolBarImages* images, int image,
                           const CRect& imageRect) override;
    // Scrolls the button of index into view (not a button taller than the pane).
    void EnsureButtonVisible(int index);

    CRuzaPropertySheet* m_pSheet;  // the owning sheet
};

// The aero wizard's Back button, drawn from the sheet's image strips.
class CRuzaPropSheetBtn : public CRuzaButton {
    DECLARE_DYNCREATE(CRuzaPropSheetBtn)
public:
    CRuzaPropSheetBtn() = default;
    ~CRuzaPropSheetBtn() override = default;

    // The strip image for a state: 0 disabled, 1 normal, 2 highlighted or
    // focused, 3 pressed.
    int GetStateImage() const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    DECLARE_MESSAGE_MAP()
};

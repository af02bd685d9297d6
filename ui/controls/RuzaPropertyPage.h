// The property-page base of the layer: its controls drawn through the visual
// manager, an optional layout, the backstage look, and the cooperation with
// the layer's property sheet (header band, navigation, white content,
// resizing with the sheet, dragging the sheet by the page's empty area).
#pragma once

#include "afx/propsheet.h"
#include "ui/foundation/RuzaVMModeParent.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/toolbars/RuzaPopupDialogHost.h"

class CRuzaPopupMenu;
class CRuzaPropertySheet;
class CRuzaPropertySheetSite;
class CRuzaPropSheetCategory;
class CRuzaToolBarImages;
struct _TREEITEM;  // the navigation tree's item handle

class CRuzaPropertyPage : public CPropertyPage, public CRuzaVMModeParent, public CRuzaPopupDialogHost {
    DECLARE_DYNCREATE(CRuzaPropertyPage)
public:
    CRuzaPropertyPage();
    explicit CRuzaPropertyPage(UINT templateId, UINT captionId = 0);
    ~CRuzaPropertyPage() override = default;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;

    // The page draws through the visual manager.
    virtual BOOL IsVisualManagerStyle() const { return m_Impl.IsVisualManagerStyle(); }
    BOOL VMModeForChildren() const override { return IsVisualManagerStyle(); }
    virtual void AdjustControlsLayout();

    void EnableVisualManagerStyle(BOOL enable = TRUE, const CList<UINT>* excluded = NULL);
    // The popup menu shown from this page (NULL: none any more).
    void SetActiveMenu(CRuzaPopupMenu* menu) override { m_Impl.SetActiveMenu(menu); }
    // The header area the sheet paints above the controls.
    void UpdateHeaderRect();

    void SetBackgroundImage(CRuzaToolBarImages* image, const CRect& rect) {
        m_pBackgroundImage = image;
        m_rectBackgroundImage = rect;
    }
    CRuzaToolBarImages* GetBackgroundImage() const { return m_pBackgroundImage; }
    CRect GetBackgroundImageRect() const { return m_rectBackgroundImage; }
    CRect GetHeaderRect() const { return m_rectHeader; }
    BOOL HasSheetTopBand() const { return m_bIsAeroWizard; }
    // The page's images in the sheet's page icons (tree look), and its
    // category there.
    void SetNavigationImages(int image, int selectedImage) {
        m_nIcon = image;
        m_nSelIconNum = selectedImage;
    }
    int GetNavigationImage() const { return m_nIcon; }
    int GetNavigationSelectedImage() const { return m_nSelIconNum; }
    CRuzaPropSheetCategory* GetCategory() const { return m_pCategory; }
    _TREEITEM* GetTreeItem() const { return m_hTreeNode; }
    CRuzaDlgImpl& GetImpl() { return m_Impl; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    afx_msg void OnDestroy();
    afx_msg void OnNcPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnRedrawHeader(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // Mirrors the visual-manager style of the impl for the layer's readers.
    BOOL m_bVisualManagerStyle;

private:
    friend class CRuzaPropertySheet;  // files the page under its category and tree item
    void CommonInit();
    CRuzaPropertySheetSite* GetParentSheet() const;
    void DrawBackstageBackground(CDC* dc, const CRect& client);

    CRuzaDlgImpl m_Impl;
    CRuzaPropSheetCategory* m_pCategory;  // not owned; set by the sheet's tree look
    int m_nIcon;
    int m_nSelIconNum;
    _TREEITEM* m_hTreeNode;
    BOOL m_bIsAeroWizard;  // the sheet shows a top band
    CRect m_rectHeader;
    CRect m_rectBackgroundImage;
    CRuzaToolBarImages* m_pBackgroundImage;
};

// The property-page base of the layer: its controls drawn through the visual
// manager, an optional layout and the backstage look.
#pragma once

#include "afx/propsheet.h"
#include "ui/controls/RuzaDlgImpl.h"

class CRuzaToolBarImages;

class CRuzaPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaPropertyPage)
public:
    CRuzaPropertyPage();
    explicit CRuzaPropertyPage(UINT templateId, UINT captionId = 0);
    ~CRuzaPropertyPage() override = default;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The page draws through the visual manager.
    virtual BOOL IsVisualManagerStyle() const { return m_Impl.IsVisualManagerStyle(); }
    virtual void AdjustControlsLayout();

    void EnableVisualManagerStyle(BOOL enable = TRUE, const CList<UINT>* excluded = NULL);
    void SetBackgroundImage(CRuzaToolBarImages* image, const CRect& rect) {
        m_pBackgroundImage = image;
        m_rectBackgroundImage = rect;
    }
    CRuzaDlgImpl& GetImpl() { return m_Impl; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    afx_msg void OnDestroy();
    afx_msg void OnNcPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // Mirrors the visual-manager style of the impl for the layer's readers.
    BOOL m_bVisualManagerStyle;

private:
    void CommonInit();

    CRuzaDlgImpl m_Impl;
    int m_nIcon;
    int m_nSelIconNum;
    CRect m_rectHeader;
    CRect m_rectBackgroundImage;
    CRuzaToolBarImages* m_pBackgroundImage;
};

// The application button at the ribbon's left end: it opens the
// application menu (or the backstage view), draws its image (round, or in
// the scenic look a small image with an arrow, or a text) and closes the
// frame on a double click of the round button.
#pragma once

#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonMainButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonMainButton)
public:
    CRuzaRibbonMainButton() = default;
    ~CRuzaRibbonMainButton() override = default;

    // ---- accessibility
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;

    // ---- the element's operations
    CSize GetImageSize(int nType) const override;
    void DrawImage(CDC* pDC, int nType, CRect rect) override;
    BOOL CanBeAddedToQuickAccessToolBar() const override { return FALSE; }
    int AddToListBox(CRuzaRibbonCommandsListBox*, BOOL) override { return -1; }
    CRuzaGridRow* AddToGrid(CRuzaGridCtrl*, CRuzaGridRow*) override { return NULL; }
    BOOL IsOffRibbonBar() const override { return FALSE; }
    void OnCalcTextSize(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonDblClk(CPoint point) override;
    void OnAccDefaultAction() override;
    BOOL IsApplicationButton() const override { return TRUE; }
    BOOL HasToolTipImage() const override { return FALSE; }

    // Opens the application menu or the backstage view; FALSE when nothing
    // opened (nothing is recorded as open then).
    BOOL ShowMainMenu();

    CRuzaToolBarImages& GetImage() { return m_Image; }
    CRuzaToolBarImages& GetScenicImage() { return m_ImageScenic; }
    void SetScenicText(LPCTSTR text) { m_strScenicText = text != NULL ? text : L""; }
    const CString& GetScenicText() const { return m_strScenicText; }
    CSize GetScenicTextSize() const { return m_sizeScenicText; }

private:
    BOOL IsScenic() const;
    void DrawScenicText(CDC* pDC, const CRect& rect);

    CRuzaToolBarImages m_Image;
    CRuzaToolBarImages m_ImageScenic;
    CString m_strScenicText;
    CSize m_sizeScenicText = CSize(0, 0);
};

// A ribbon element with an optional small image and a label followed by a
// text box. The box is a rich-edit child window (CRuzaRibbonEditCtrl) made
// the first time the element is placed with a non-empty rectangle; until
// then the element paints its text itself. The box rectangle is the
// button's command rectangle. The element sends its command on Enter
// (notify source 1) and on focus loss while m_bNotifyOnKillFocus is set (2).
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonEditCtrl;

class CRuzaRibbonEdit : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonEdit)
public:
    CRuzaRibbonEdit();
    // The label's text after "\n" becomes the key-tip keys.
    CRuzaRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel = NULL, int nImage = -1);
    ~CRuzaRibbonEdit() override;

    BOOL IsHighlighted() const override { return m_bIsHighlighted || m_bHasEditFocus; }
    CSize GetCompactSize(CDC* pDC) override;
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL HasLargeMode() const override { return FALSE; }
    BOOL HasCompactMode() const override { return TRUE; }
    void OnAfterChangeRect(CDC* pDC) override;
    void OnShow(BOOL bShow) override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }
    void DestroyCtrl() override;
    BOOL AllowsNonCollapsiblePanel() const override { return FALSE; }
    void OnLButtonDown(CPoint point) override { CRuzaBaseRibbonElement::OnLButtonDown(point); }
    void OnLButtonUp(CPoint) override {}
    void OnSetFocus(BOOL bSet) override;
    void OnEnable(BOOL bEnable) override;
    BOOL HasEditFocus() const override { return m_bHasEditFocus; }
    BOOL IsGroupSeparatorAllowed() const override { return FALSE; }
    BOOL SpareQuery170() const override { return FALSE; }

    // ---- virtual operations the edit introduces, in their slot order
    virtual void DrawLabel(CDC* pDC);
    virtual CRuzaRibbonEditCtrl* CreateEdit(CWnd* pWndParent, DWORD dwEditStyle);
    // Called after every change of the edit window's text.
    virtual BOOL OnEditChange() { return FALSE; }

    // ---- not virtual
    // Stores the text and shows it in the window; every edit with the id on
    // the bar and in the open mini toolbar, and the original of a copy,
    // takes it too (without passing it on).
    void SetEditText(CString strText);
    const CString& GetEditText() const { return m_strEdit; }
    void SetWidth(int nWidth, BOOL bIsFloatyMode = FALSE);
    // The box: the command rectangle (the looks read it).
    const CRect& GetEditBoxRect() const { return m_rectCommand; }
    CRuzaRibbonEditCtrl* GetEditCtrl() const { return m_pWndEdit; }
    // Places, makes and shows the edit window.
    void RepositionControls();
    // The box width, scaled by the screen's DPI.
    int GetBoxWidth() const;

    BOOL m_bHasEditFocus;
    CString m_strEdit;
    CRuzaRibbonEditCtrl* m_pWndEdit;  // owned
    int m_nWidth;
    int m_nWidthFloaty;
    int m_nAlign;  // ES_LEFT, ES_CENTER, ES_RIGHT
    int m_nLabelWidth;
    BOOL m_bNotifyOnKillFocus;
    BOOL m_bDontScaleWidth;
    COLORREF m_clrTextLast;
    int m_nNotifySource;  // 1 Enter, 2 focus loss

private:
    void CommonEditInit();
    CSize CalcSize(CDC* pDC, BOOL bWithLabel);
};

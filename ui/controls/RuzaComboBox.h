// The layer's combo box: the platform's combo with its frame, background
// and drop button painted by the visual manager or for glass, a hot and a
// pressed drop button, the selected text of a drop-down list in the look's
// colours, the edit part of a drop-down combo subclassed into a CRuzaEdit,
// and a prompt or error text shown while the combo is empty.
#pragma once

#include "afx/lbcombo.h"
#include "ui/controls/RuzaEdit.h"

class CRuzaComboBox : public CComboBox {
    DECLARE_DYNAMIC(CRuzaComboBox)
public:
    CRuzaComboBox();
    ~CRuzaComboBox() override;

    // Subclasses the edit part of a drop-down combo into the embedded edit.
    void SubclassEditCtrl();
    void SetErrorMessage(LPCTSTR error, COLORREF clrError = (COLORREF)-1, BOOL redraw = TRUE);
    // Our own setter of the prompt: stores it, gives it to the edit part and
    // redraws.
    void SetPrompt(LPCTSTR prompt, COLORREF clrPrompt = (COLORREF)-1, BOOL redraw = TRUE);

    CString GetPrompt() const { return m_strPrompt; }
    CString GetErrorMessage() const { return m_strErrorMessage; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsOnGlass() const { return m_bOnGlass; }
    BOOL IsDroppedDownState() const { return m_bIsDroppedDown; }
    BOOL IsButtonHighlighted() const { return m_bIsButtonHighlighted; }
    CRect GetDropButtonRect() const { return m_rectBtn; }
    const CRuzaEdit& GetEmbeddedEdit() const { return m_wndEdit; }

    virtual void OnDraw(CDC* pDC, BOOL drawPrompt);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNcPaint();
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg BOOL OnDropDown();
    afx_msg BOOL OnCloseUp();
    afx_msg BOOL OnEditUpdate();
    afx_msg BOOL OnSelChange();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsSimple() const;
    BOOL IsTextEmpty() const;
    BOOL ShowsPromptOrError() const;
    void GivePromptToEdit();
    void StopTracking();
    void FullRedraw();
    // The steps of OnDraw.
    BOOL DrawComboText(CDC& dc, const CRect& client, BOOL drawPrompt);
    void DrawDropButton(CDC& dc, const CRect& client);
    void FillArea(CDC& dc, const CRect& rect, COLORREF clrFill, COLORREF clrBorder);

    BOOL m_bOnGlass;
    BOOL m_bVisualManagerStyle;
    CRuzaEdit m_wndEdit;
    BOOL m_bIsDroppedDown;
    CRect m_rectBtn;
    BOOL m_bIsButtonHighlighted;
    BOOL m_bTracked;
    CString m_strPrompt;
    COLORREF m_clrPrompt;
    CString m_strErrorMessage;
    COLORREF m_clrErrorText;
    BOOL m_bDefaultPrintClient;
};

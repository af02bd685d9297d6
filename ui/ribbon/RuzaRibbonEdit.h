// A ribbon element with an optional small image and a label followed by a
// text box. The box is a rich-edit child window (CRuzaRibbonEditCtrl) made
// the first time the element is placed with a non-empty rectangle, with a
// spin control beside it when asked and a clear button in search mode;
// until then the element paints its text itself. The box rectangle is the
// button's command rectangle. The element sends its command on Enter
// (notify source 1), on focus loss while m_bNotifyOnKillFocus is set (2)
// and on a spin click (3). Every edit with the same id on the bar and in
// the open mini toolbar shows the same text.
#pragma once

#include "core/collections.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaClearButton;
class CRuzaRibbonEditCtrl;
class CZOROZevuziRpinButtonCtrl;

class CRuzaRibbonEdit : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonEdit)
public:
    // The longest text the element and its window hold (the rich edit's
    // own default limit); longer texts are cut.
    static constexpr int kMaxEditText = 32767;

    CRuzaRibbonEdit();
    // The label's text after "\n" becomes the key-tip keys.
    CRuzaRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel = NULL, int nImage = -1);
    ~CRuzaRibbonEdit() override;

    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    BOOL IsHighlighted() const override { return m_bIsHighlighted || m_bHasEditFocus; }
    CSize GetCompactSize(CDC* pDC) override;
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL HasLargeMode() const override { return FALSE; }
    BOOL HasCompactMode() const override { return TRUE; }
    void OnAfterChangeRect(CDC* pDC) override;
    void OnShow(BOOL bShow) override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    // In a customization list: the image, the text, and a small box with
    // an I-beam (or a drop-down arrow for an element with a list).
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }
    void Redraw() override;
    void DestroyCtrl() override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void OnRTLChanged(BOOL bIsRTL) override;
    BOOL AllowsNonCollapsiblePanel() const override { return FALSE; }
    void OnLButtonDown(CPoint point) override { CRuzaBaseRibbonElement::OnLButtonDown(point); }
    void OnLButtonUp(CPoint) override {}
    void OnHighlight(BOOL bHighlight) override;
    void OnSetFocus(BOOL bSet) override;
    void OnEnable(BOOL bEnable) override;
    BOOL HasEditFocus() const override { return m_bHasEditFocus; }
    BOOL IsGroupSeparatorAllowed() const override { return FALSE; }
    BOOL SpareQuery170() const override { return FALSE; }

    // ---- virtual operations the edit introduces, in their slot order
    // A click at the point (the parent window's client coordinates) while
    // the window has the focus: outside the element it gives the focus
    // back (TRUE).
    virtual BOOL OnClickOutside(CPoint point);
    virtual BOOL HasSpinButtons() const { return m_bHasSpinButtons; }
    virtual void DrawLabel(CDC* pDC);
    // Makes the edit window and its spin control and clear button.
    virtual CRuzaRibbonEditCtrl* CreateEdit(CWnd* pWndParent, DWORD dwEditStyle);
    // A hook for elements with a drop-down list.
    virtual void DropDownList() {}
    // Called after every change of the edit window's text.
    virtual BOOL OnEditChange() { return FALSE; }
    // The entry of the auto-complete list that starts with the prefix
    // (case does not count): its index, the entry in strResult; -1 when
    // none.
    virtual int FindAutoComplete(LPCTSTR lpszPrefix, CString& strResult);

    // ---- not virtual
    // Stores the text and shows it in the window; every edit with the id on
    // the bar and in the open mini toolbar, and the original of a copy,
    // takes it too (without passing it on). The text is stored as given.
    void SetEditText(CString strText);
    const CString& GetEditText() const { return m_strEdit; }
    void SetWidth(int nWidth, BOOL bIsFloatyMode = FALSE);
    // The box: the command rectangle (the looks read it).
    const CRect& GetEditBoxRect() const { return GetCommandRect(); }
    CRuzaRibbonEditCtrl* GetEditCtrl() const { return m_pWndEdit; }
    CZOROZevuziRpinButtonCtrl* GetSpinCtrl() const { return m_pWndSpin; }
    CRuzaClearButton* GetClearButton() const { return m_pBtnClear; }
    // Places, makes and shows the edit window and its companions.
    void RepositionControls();
    // The spin control beside the edit window, with the edit as its buddy.
    BOOL CreateSpinButton(CRuzaRibbonEditCtrl* pWndEdit, CWnd* pWndParent);
    // The box width, scaled by the screen's DPI.
    int GetBoxWidth() const;

    // ---- settings (the windows are made again at the next placement)
    // A spin control with the range; an inverted range is put in order.
    void EnableSpinButtons(BOOL bEnable, int nMin, int nMax);
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    // ES_LEFT, ES_CENTER or ES_RIGHT; FALSE for anything else.
    BOOL SetTextAlign(int nAlign);
    int GetTextAlign() const { return m_nAlign; }
    // Search mode: a clear button, the prompt in the empty unfocused box,
    // and the search image while the text is empty.
    void EnableSearchMode(BOOL bEnable, LPCTSTR lpszPrompt = NULL);
    BOOL IsSearchMode() const { return m_bSearchMode; }
    const CString& GetSearchPrompt() const { return m_strSearchPrompt; }
    // The image drawn at the right end of the empty box in search mode
    // (one image of the bitmap resource); FALSE when it does not load.
    BOOL SetSearchImage(UINT uiBmpResId);
    const CRuzaToolBarImages& GetSearchImage() const { return m_SearchImage; }
    // Completion of typed text from the list (kept in its order).
    void EnableAutoComplete(BOOL bEnable, const CStringList* pList = NULL);
    BOOL IsAutoComplete() const { return m_bAutoComplete; }
    const CStringList& GetAutoCompleteList() const { return m_lstAutoComplete; }

    // The text a one-line box can hold: cut at the first line break, tabs
    // as blanks, other control characters dropped, at most kMaxEditText
    // characters.
    static CString CleanText(const CString& strText);

private:
    // The edit's own windows: the edit box, its spin buttons.
    friend class CRuzaRibbonEditCtrl;
    friend class CZOROZevuziRpinButtonCtrl;
    friend class CRuzaRibbonEditTestPeer;

    BOOL m_bHasEditFocus;
    CString m_strEdit;
    CRuzaRibbonEditCtrl* m_pWndEdit;       // owned
    CZOROZevuziRpinButtonCtrl* m_pWndSpin;  // owned; only with spin buttons
    CRuzaClearButton* m_pBtnClear;          // owned; only in search mode
    int m_nWidth;
    int m_nWidthFloaty;
    BOOL m_bHasDropDownList;
    BOOL m_bHasSpinButtons;
    int m_nMin;
    int m_nMax;
    int m_nAlign;  // ES_LEFT, ES_CENTER, ES_RIGHT
    int m_nLabelWidth;
    BOOL m_bNotifyOnKillFocus;
    BOOL m_bSearchMode;
    CString m_strSearchPrompt;
    CRuzaToolBarImages m_SearchImage;

protected:
    // The search box keeps its width as given.
    BOOL m_bDontScaleWidth;

private:
    BOOL m_bAutoComplete;
    COLORREF m_clrTextLast;
    int m_nNotifySource;  // 1 Enter, 2 focus loss, 3 spin click

    void CommonEditInit();
    CSize CalcSize(CDC* pDC, BOOL bWithLabel);
    // Drops the windows and makes them again when the element is placed.
    void RecreateCtrl();
    void ShowClearButton();

    CStringList m_lstAutoComplete;
};

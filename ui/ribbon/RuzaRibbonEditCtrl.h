// The rich-edit window of a ribbon edit element: it tells its element of
// text changes, focus changes, Enter and Escape, handles the clipboard
// keys and auto-completion, paints the search prompt and the looks'
// colours, and hovers with the mouse.
#pragma once

#include "afx/editctrl.h"

class CRuzaRibbonEdit;

class CRuzaRibbonEditCtrl : public CRichEditCtrl {
    DECLARE_DYNAMIC(CRuzaRibbonEditCtrl)
public:
    explicit CRuzaRibbonEditCtrl(CRuzaRibbonEdit& owner);
    ~CRuzaRibbonEditCtrl() override = default;

    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CRuzaRibbonEdit* GetOwner() const { return m_pOwner; }
    const CString& GetOldText() const { return m_strOldText; }
    BOOL IsHovered() const { return m_bHighlighted; }
    void SetHovered(BOOL bHovered) { m_bHighlighted = bHovered; }
    // What losing the focus to pNewWnd does after the control's own
    // handling; the spin control runs it before a click moves the value.
    void OnFocusLeaving(CWnd* pNewWnd);
    // Ctrl+C or Ctrl+Insert copy, Ctrl+V or Shift+Insert paste, Ctrl+X or
    // Shift+Delete cut; FALSE for other keys.
    BOOL ProcessClipboardAccelerators(UINT nChar);

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnPaint();
    // The ribbon's context menu of the edit (none while a popup menu runs).
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg BOOL OnTextChange();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CRuzaRibbonEdit* m_pOwner;
    BOOL m_bTracked;        // mouse-leave tracking asked for
    BOOL m_bHighlighted;    // the mouse is over the window, or the element asked for the look
    BOOL m_bIsContextMenu;  // the ribbon's context menu runs from this window
    CString m_strOldText;   // the text when the window got the focus

private:
    // Enter: the text is set and the command posted once.
    BOOL OnEnter();
    BOOL OnEscape();
    BOOL OnLButtonDownFirst(const MSG* pMsg);
    BOOL OnMouseMoveFirst(const MSG* pMsg);
    BOOL OnKeyDownFirst(const MSG* pMsg);
    // Completes the typed key from the element's list; TRUE when it did.
    BOOL AutoComplete(UINT nChar);
    // The prompt of an empty, unfocused search box, instead of the text.
    BOOL IsPromptShown() const;
    void RedrawNow();

    COLORREF m_clrBackLast;  // the background last given to the control
};

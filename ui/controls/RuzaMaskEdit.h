// An edit that takes input only at the "_" positions of a template, each
// restricted by a mask letter, while the template's literals stay in place.
#pragma once

#include "ui/controls/RuzaEdit.h"

class CRuzaMaskEdit : public CRuzaEdit {
    DECLARE_DYNAMIC(CRuzaMaskEdit)
public:
    CRuzaMaskEdit();
    ~CRuzaMaskEdit() override = default;

    // Mask letters: D digit, d digit or blank, C letter, c letter or blank,
    // A letter or digit, a letter, digit or blank, * any printable, + "+",
    // "-" or blank.
    virtual BOOL MatchesMaskChar(TCHAR ch, TCHAR maskChar);
    virtual BOOL AcceptsCharAt(TCHAR ch, int pos);

    // Refused (FALSE, nothing changed) when the mask and the template differ
    // in length, or when a template comes with a default character of 0.
    // The value becomes the template with every "_" shown as the default
    // character; a window that exists already shows it at once.
    BOOL EnableMask(LPCTSTR mask, LPCTSTR inputTemplate, TCHAR defaultChar, LPCTSTR validChars = nullptr);
    void SetValidChars(LPCTSTR validChars);
    BOOL ApplyText(LPCTSTR text, BOOL withLiterals);
    CString GetEnteredChars(BOOL keepDefaultChars) const;
    CString GetValueText() const { return m_strValue; }
    // [begin, end) of a run of "_"; begin = -1 and end = 0 when there is none.
    void FindGroup(int& begin, int& end, int pos, BOOL forward) const;
    BOOL CheckWindowText(BOOL restore, int selStart, int selEnd);
    // The prompt shows while nothing is entered, in place of the template.
    BOOL IsDrawPrompt() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnReflectSetFocus();
    afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCutOrClear(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    enum class Direction { Backward, Forward };

    void TypeChar(TCHAR ch);
    void DeleteChars(Direction direction);
    void MoveLeft(BOOL shift, BOOL ctrl);
    void MoveRight(BOOL shift, BOOL ctrl);
    void MoveHome(BOOL shift);
    void MoveEnd(BOOL shift);

    BOOL HasMask() const { return !m_strMask.IsEmpty(); }
    BOOL IsEditable(int pos) const;
    TCHAR MaskAt(int pos) const;
    int CountEditable() const;
    int RunLength(int pos, int groupEnd) const;
    CString DefaultValue() const;
    void Select(int start, int end);
    // The caret shown at pos while the edit has the focus.
    void ShowCaretAt(int pos);
    // Selects the group begin..end; beeps when there is none (begin -1)
    // or it is the selection s..e already.
    void SelectGroupOrBeep(int begin, int end, int s, int e);
    // At the start of a group: the caret to the end of the group before
    // position s, or a beep when there is none.
    void CaretToPreviousGroupOrBeep(int s);
    // The caret after a paste, cut or clear: where groups keep the caret, the
    // start of the group from it on.
    int CaretKeptInGroup(int caret) const;
    BOOL ShowValue();
    BOOL DefaultSurvived();
    BOOL ReplaceRun(int start, const CString& run);
    // Replaces the selection start..end, inside the run from start, by lead:
    // the run's rest moves up and default characters fill it. FALSE when the
    // selection overran the run (it is cut back to it) or the edit is gone.
    BOOL ReplaceSelectionInRun(int start, int end, int groupEnd, const CString& lead);
    CString NativeText();
    static void Beep();

    CString m_strValue;
    CString m_strMask;
    CString m_strTemplate;
    TCHAR m_chDefault;
    CString m_strValidChars;

public:
    // The text the window answers with: the entered characters only, or the
    // full value with its literals.
    BOOL m_bReadEnteredOnly;
    // WM_SETTEXT, the whole-text reset and pastes take text without literals.
    BOOL m_bWriteEnteredOnly;

private:
    BOOL m_bKeepInGroup;
    BOOL m_bInternalUpdate;
    BOOL m_bInSetText;
};

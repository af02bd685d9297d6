// Wrappers of the "Edit" and "RichEdit20W" window classes. The classes
// themselves live in platform_controls: programs that create these
// controls call TavRegisterControlClasses() first.
#pragma once

#include "afx/defs.h"
#include "afx/wnd.h"
#include "controls/richedit.h"

// Turns method calls on edit and rich edit controls into window messages. Both classes hand a
// window class name to CWnd::Create and add no data members here: text, selection, undo history
// and the modified flag belong to the window. A call therefore needs a created window and is
// answered before it returns, which is why pointers to locals can travel in the message. CEdit
// often packs two 16-bit values into one parameter, whereas CRichEditCtrl passes structures such
// as CHARRANGE and POINTL that hold 32-bit positions.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(L"Edit", nullptr, dwStyle, rect, pParentWnd, nID);
    }

    // ---- selection and text
    DWORD GetSel() const { return (DWORD)SendMessage(EM_GETSEL); }
    // The pointers bring back full 32-bit positions, while the DWORD overload has only 16 bits for
    // each. Starting from 0 keeps the results defined if nothing fills them.
    void GetSel(int& nStartChar, int& nEndChar) const {
        DWORD a = 0, b = 0;
        SendMessage(EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
        nStartChar = (int)a;
        nEndChar = (int)b;
    }
    // Selects and, unless bNoScroll, scrolls the caret into view.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE) {
        // A range of 0 to -1 selects the whole text, and a start of -1 removes the selection.
        // EM_SETSEL does not scroll, hence the second message.
        SendMessage(EM_SETSEL, (WPARAM)nStartChar, (LPARAM)nEndChar);
        if (!bNoScroll) SendMessage(EM_SCROLLCARET);
    }
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) {
        // The casts through short keep a packed -1 intact: 0xFFFF0000 becomes SetSel(0, -1), which
        // selects everything. Packed positions must stay at or below 32767, since a larger half
        // turns negative.
        SetSel((int)(short)LOWORD(dwSelection), (int)(short)HIWORD(dwSelection), bNoScroll);
    }
    // With nothing selected the text is inserted at the caret. By default the replacement cannot
    // be undone.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
        SendMessage(EM_REPLACESEL, (WPARAM)bCanUndo, (LPARAM)lpszNewText);
    }
    // Zero means the control's own maximum, not an empty field. The limit applies to what the user
    // enters and does not cut text already there.
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, (WPARAM)nChars); }
    void SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, (WPARAM)nMax); }
    UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }

    // ---- lines
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    // Copies line nIndex without a terminating null; answers the characters copied.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
        // The next line writes to the buffer, so it must exist and hold at least one character.
        if (!lpszBuffer || nMaxLength <= 0) return 0;
        // EM_GETLINE has no parameter left for the capacity and reads it from the buffer's first
        // word. With nMaxLength 80, element 0 holds 80 until the line's text overwrites it. The
        // count is cut to 16 bits, so it must not exceed 65535.
        lpszBuffer[0] = (TCHAR)(WORD)nMaxLength;
        return (int)SendMessage(EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
    }
    // Here the caller must have stored the capacity in the buffer's first word before the call.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const {
        return (int)SendMessage(EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
    }
    // -1 stands for the line with the caret. A line number past the end answers -1.
    int LineIndex(int nLine = -1) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)nLine); }
    int LineLength(int nLine = -1) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)nLine); }
    int LineFromChar(int nIndex = -1) const { return (int)SendMessage(EM_LINEFROMCHAR, (WPARAM)nIndex); }
    // The message wants the horizontal amount in wParam and the lines in lParam, the reverse of
    // this parameter order.
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, (WPARAM)nChars, (LPARAM)nLines); }
    int GetFirstVisibleLine() const { return (int)SendMessage(EM_GETFIRSTVISIBLELINE); }
    // Affects the text read back from the control, where soft line breaks then appear as CR CR LF.
    // The display does not change.
    BOOL FmtLines(BOOL bAddEOL) { return (BOOL)SendMessage(EM_FMTLINES, (WPARAM)bAddEOL); }

    // ---- appearance
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)bReadOnly); }
    void SetMargins(UINT nLeft, UINT nRight) {
        // Both flags are given, so both margins change at once. The left one is the low word:
        // margins 4 and 6 travel as 0x00060004, and GetMargins answers in the same layout.
        SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
    }
    DWORD GetMargins() const { return (DWORD)SendMessage(EM_GETMARGINS); }
    // A zero character removes the mask and shows the text as typed.
    void SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, (WPARAM)ch); }
    TCHAR GetPasswordChar() const { return (TCHAR)SendMessage(EM_GETPASSWORDCHAR); }
    void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, (LPARAM)lpRect); }
    void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, (LPARAM)lpRect); }
    // Does the same as SetRect but without redrawing, so the caller has to repaint.
    void SetRectNP(LPCRECT lpRect) { SendMessage(EM_SETRECTNP, 0, (LPARAM)lpRect); }
    void SetTabStops() { SendMessage(EM_SETTABSTOPS); }
    // A count of 1 makes the single distance repeat across the line. With more stops the array
    // gives each position, in dialog units.
    BOOL SetTabStops(const int& cxEachStop) { return (BOOL)SendMessage(EM_SETTABSTOPS, 1, (LPARAM)&cxEachStop); }
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops) {
        return (BOOL)SendMessage(EM_SETTABSTOPS, (WPARAM)nTabStops, (LPARAM)rgTabStops);
    }
    CPoint PosFromChar(UINT nChar) const {
        DWORD r = (DWORD)SendMessage(EM_POSFROMCHAR, (WPARAM)nChar);
        // The halves are signed because a character scrolled off to the left or above has negative
        // coordinates: 0xFFF6 must read as -10, not 65526.
        return CPoint((short)LOWORD(r), (short)HIWORD(r));
    }
    // The character nearest the point in the low word, its line in the high word.
    int CharFromPos(CPoint pt) const { return (int)SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)); }

    // ---- undo and the clipboard
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, (WPARAM)bModified); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    BOOL ShowBalloonTip(LPCTSTR lpszTitle, LPCTSTR lpszText, INT ttiIcon = 0) {
        // The fields are filled in declaration order, beginning with the size the control checks.
        // The structure lives only for the duration of the call.
        EDITBALLOONTIP bt{sizeof(EDITBALLOONTIP), lpszTitle, lpszText, ttiIcon};
        return (BOOL)SendMessage(EM_SHOWBALLOONTIP, 0, (LPARAM)&bt);
    }
};

// Rich text counterpart of CEdit. Several messages share a name with the edit control's but lay
// out their parameters differently, so bodies cannot be copied from one class to the other.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(RICHEDIT_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
    }

    // ---- selection and text
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr); }
    void GetSel(long& nStartChar, long& nEndChar) const {
        CHARRANGE cr{0, 0};
        GetSel(cr);
        nStartChar = cr.cpMin;
        nEndChar = cr.cpMax;
    }
    void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr); }
    void SetSel(long nStartChar, long nEndChar) {
        // Braces refuse a narrowing conversion, so the casts are needed wherever long is wider
        // than LONG.
        CHARRANGE cr{(LONG)nStartChar, (LONG)nEndChar};
        SetSel(cr);
    }
    CString GetSelText() const;
    // The answer is a set of SEL_ bits, with SEL_EMPTY as zero; test single bits rather than
    // comparing the whole value.
    WORD GetSelectionType() const { return (WORD)SendMessage(EM_SELECTIONTYPE); }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
        SendMessage(EM_REPLACESEL, (WPARAM)bCanUndo, (LPARAM)lpszNewText);
    }
    long GetTextLength() const { return (long)SendMessage(WM_GETTEXTLENGTH); }
    // The flags choose what is counted and how exactly, and code page 1200 asks for UTF-16 units.
    long GetTextLengthEx(DWORD dwFlags = GTL_DEFAULT, UINT uCodePage = 1200) const {
        GETTEXTLENGTHEX g{dwFlags, uCodePage};
        return (long)SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&g);
    }
    // The text from nFirst up to nLast (-1: the end); answers its length.
    int GetTextRange(int nFirst, int nLast, CString& refString) const;
    // The limit travels in lParam at full width. Zero selects the default of 64K characters, not
    // an unlimited control.
    void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, (LPARAM)nChars); }
    long GetLimitText() const { return (long)SendMessage(EM_GETLIMITTEXT); }
    // TRUE when the mode changed (the control must be empty).
    BOOL SetTextMode(UINT fMode) { return SendMessage(EM_SETTEXTMODE, (WPARAM)fMode) == 0; }
    UINT GetTextMode() const { return (UINT)SendMessage(EM_GETTEXTMODE); }
    // The structure works both ways: chrg gives the range to search and chrgText receives the
    // match. The answer is the start of the match, or -1 if there is none.
    long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
        return (long)SendMessage(EM_FINDTEXTEX, (WPARAM)dwFlags, (LPARAM)pFindText);
    }

    // ---- formats
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const {
        // The size tells the control whether it was handed a CHARFORMAT or a CHARFORMAT2, so each
        // overload must store that of its own type before sending.
        cf.cbSize = sizeof(CHARFORMAT);
        return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
    }
    DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const {
        cf.cbSize = sizeof(CHARFORMAT2);
        return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
    }
    // The mask that comes back marks the attributes that are uniform over the whole selection.
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const {
        cf.cbSize = sizeof(CHARFORMAT);
        return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    }
    DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const {
        cf.cbSize = sizeof(CHARFORMAT2);
        return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    }
    // Only attributes whose bit is set in dwMask are applied. The caller fills the mask, as just
    // cbSize is set here.
    BOOL SetDefaultCharFormat(CHARFORMAT& cf) {
        cf.cbSize = sizeof(CHARFORMAT);
        return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
    }
    BOOL SetDefaultCharFormat(CHARFORMAT2& cf) {
        cf.cbSize = sizeof(CHARFORMAT2);
        return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
    }
    BOOL SetSelectionCharFormat(CHARFORMAT& cf) {
        cf.cbSize = sizeof(CHARFORMAT);
        return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    }
    BOOL SetSelectionCharFormat(CHARFORMAT2& cf) {
        cf.cbSize = sizeof(CHARFORMAT2);
        return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    }
    BOOL SetWordCharFormat(CHARFORMAT& cf) {
        cf.cbSize = sizeof(CHARFORMAT);
        // SCF_WORD is valid only together with SCF_SELECTION, and widens the change to the whole
        // word around the selection.
        return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, (LPARAM)&cf);
    }
    // Answers the previous colour.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
        // With bSysColor nonzero the system window colour is used and cr is ignored.
        return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, (WPARAM)bSysColor, (LPARAM)cr);
    }
    long GetEventMask() const { return (long)SendMessage(EM_GETEVENTMASK); }
    // Notifications such as EN_CHANGE stay silent until their bit is set. The call replaces the
    // whole mask, so combine new bits with GetEventMask(); the answer is the old mask, for
    // restoring.
    DWORD SetEventMask(DWORD dwEventMask) { return (DWORD)SendMessage(EM_SETEVENTMASK, 0, (LPARAM)dwEventMask); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)bReadOnly); }
    void HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, (WPARAM)bHide, (LPARAM)bPerm); }

    // ---- lines and positions
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
        if (!lpszBuffer || nMaxLength <= 0) return 0;
        lpszBuffer[0] = (TCHAR)(WORD)nMaxLength;
        return (int)SendMessage(EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
    }
    int LineIndex(int nLine = -1) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)nLine); }
    int LineLength(int nLine = -1) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)nLine); }
    // EM_EXLINEFROMCHAR takes the index in lParam, so positions past 65535 work. -1 asks for the
    // line where the selection starts.
    long LineFromChar(long nIndex) const { return (long)SendMessage(EM_EXLINEFROMCHAR, 0, (LPARAM)nIndex); }
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, (WPARAM)nChars, (LPARAM)nLines); }
    int GetFirstVisibleLine() const { return (int)SendMessage(EM_GETFIRSTVISIBLELINE); }
    CPoint GetCharPos(long lChar) const { return PosFromChar((UINT)lChar); }
    CPoint PosFromChar(UINT nChar) const {
        POINTL pt{0, 0};
        // The rich edit control writes the point through wParam and takes the index in lParam,
        // while the plain edit control takes the index in wParam and packs the point into its
        // result.
        SendMessage(EM_POSFROMCHAR, (WPARAM)&pt, (LPARAM)nChar);
        return CPoint(pt.x, pt.y);
    }
    int CharFromPos(CPoint pt) const {
        POINTL p{pt.x, pt.y};
        // The result is the character index alone, with no line number in the high word as in
        // CEdit.
        return (int)SendMessage(EM_CHARFROMPOS, 0, (LPARAM)&p);
    }
    void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, (LPARAM)lpRect); }
    void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, (LPARAM)lpRect); }
    // Lays out (bDisplay: and draws) a range on a DC; answers the first
    // character that did not fit. NULL releases what was kept for it.
    long FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE) {
        // To print, pass each answer as chrg.cpMin for the next page until the end of the text,
        // then call once with NULL.
        return (long)SendMessage(EM_FORMATRANGE, (WPARAM)bDisplay, (LPARAM)pfr);
    }

    // ---- undo and the clipboard
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    BOOL CanRedo() const { return (BOOL)SendMessage(EM_CANREDO); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    BOOL Redo() { return (BOOL)SendMessage(EM_REDO); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    // Closes the current undo group, so typing that follows is undone separately from typing
    // before it.
    void StopGroupTyping() { SendMessage(EM_STOPGROUPTYPING); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, (WPARAM)bModified); }
    // Format 0 asks whether any clipboard format present can be pasted.
    BOOL CanPaste(UINT nFormat = 0) const { return (BOOL)SendMessage(EM_CANPASTE, (WPARAM)nFormat); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};

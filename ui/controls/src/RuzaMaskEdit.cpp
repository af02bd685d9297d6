/*
 * Keeps an edit control's text in step with a mask. The template marks the open positions, the
 * mask gives each a letter class, and m_strValue holds the whole text, literals included.
 * Keystrokes in a masked edit go through ReplaceRun, which changes value and window together;
 * whole texts go through ApplyText, which takes them over or leaves the value alone, and ShowValue
 * then fills the window. FindGroup finds the stretches of open positions that steer the caret.
 * While m_bInternalUpdate is set, text messages pass straight to the native edit. A change
 * notification may destroy the window, so callers return at once on FALSE.
 */
#include "ui/controls/RuzaMaskEdit.h"

#include "ui/foundation/RuzaWindowGuard.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaMaskEdit, CRuzaEdit)

namespace {

// The template decides this, not the value: a value may hold an underscore of its own, while a
// template has no way to show one as a literal.
constexpr TCHAR kEditable = _T('_');  // a template position that takes input

// White space as the wide-character classes count it; the platform has no
// call for it, so the set is written out here.
BOOL IsBlankChar(TCHAR ch) {
    // 0x00A0, 0x2007 and 0x202F fall outside these ranges, so the no-break spaces do not count as
    // blank.
    return (ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || ch == 0x1680 || (ch >= 0x2000 && ch <= 0x2006) ||
           (ch >= 0x2008 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x205F || ch == 0x3000;
}
// Digits are the alphanumerics that are no letters (the platform's classes,
// whatever the process locale).
BOOL IsDigitChar(TCHAR ch) {
    return ::IsCharAlphaNumeric(ch) && !::IsCharAlpha(ch);
}
// Printable: no control character and no line or paragraph separator.
BOOL IsPrintableChar(TCHAR ch) {
    return ch >= 0x20 && !(ch >= 0x7F && ch <= 0x9F) && ch != 0x2028 && ch != 0x2029;
}
BOOL IsKeyDown(int vk) {
    // The high bit is the down state. GetKeyState reports it as of the message being handled, not
    // as of this moment, so it fits the key that is being processed.
    return (::GetKeyState(vk) & 0x8000) != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRuzaMaskEdit, CRuzaEdit)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SETTEXT, &CRuzaMaskEdit::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CRuzaMaskEdit::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CRuzaMaskEdit::OnGetTextLength)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONUP()
    ON_CONTROL_REFLECT_EX(EN_SETFOCUS, &CRuzaMaskEdit::OnReflectSetFocus)
    ON_MESSAGE(WM_PASTE, &CRuzaMaskEdit::OnPaste)
    ON_MESSAGE(WM_CUT, &CRuzaMaskEdit::OnCutOrClear)
    ON_MESSAGE(WM_CLEAR, &CRuzaMaskEdit::OnCutOrClear)
END_MESSAGE_MAP()

CRuzaMaskEdit::CRuzaMaskEdit()
    : m_chDefault(0),
      m_bReadEnteredOnly(TRUE),
      m_bWriteEnteredOnly(FALSE),
      m_bKeepInGroup(FALSE),
      m_bInternalUpdate(FALSE),
      m_bInSetText(FALSE) {
}

// ---- the mask model -------------------------------------------------------

BOOL CRuzaMaskEdit::MatchesMaskChar(TCHAR ch, TCHAR maskChar) {
    // An unknown mask letter refuses every character. ApplyText can then still put the default
    // character at that position, because it does not ask here about that one.
    switch (maskChar) {
    case _T('D'): return IsDigitChar(ch);
    case _T('d'): return IsDigitChar(ch) || IsBlankChar(ch);
    case _T('C'): return ::IsCharAlpha(ch);
    case _T('c'): return ::IsCharAlpha(ch) || IsBlankChar(ch);
    case _T('A'): return ::IsCharAlphaNumeric(ch);
    case _T('a'): return ::IsCharAlphaNumeric(ch) || IsBlankChar(ch);
    case _T('*'): return IsPrintableChar(ch);
    case _T('+'): return ch == _T('+') || ch == _T('-') || IsBlankChar(ch);
    default: return FALSE;
    }
}

// Without a mask only the valid characters count and pos is ignored. With one, both tests must
// pass: letter D with valid characters "123" takes 2 but refuses 7.
BOOL CRuzaMaskEdit::AcceptsCharAt(TCHAR ch, int pos) {
    const BOOL valid = m_strValidChars.IsEmpty() || m_strValidChars.Find(ch) >= 0;
    if (!HasMask()) return valid;
    if (!IsEditable(pos)) return FALSE;
    return MatchesMaskChar(ch, MaskAt(pos)) && valid;
}

// Takes any pos: outside the template the answer is FALSE, so a caret behind the last character
// can be tested without a check of its own.
BOOL CRuzaMaskEdit::IsEditable(int pos) const {
    return pos >= 0 && pos < m_strTemplate.GetLength() && m_strTemplate[pos] == kEditable;
}

TCHAR CRuzaMaskEdit::MaskAt(int pos) const {
    return pos >= 0 && pos < m_strMask.GetLength() ? m_strMask[pos] : 0;
}

int CRuzaMaskEdit::CountEditable() const {
    int count = 0;
    for (int i = 0; i < m_strTemplate.GetLength(); ++i)
        if (m_strTemplate[i] == kEditable) ++count;
    return count;
}

// Positions from pos on with pos's mask letter, not passing the group end.
int CRuzaMaskEdit::RunLength(int pos, int groupEnd) const {
    // Characters may only be shifted between positions of the same letter, or they could land
    // where the mask refuses them. For mask "DDAA", pos 0 and groupEnd 4 the run is 2.
    const int end = std::min(groupEnd, m_strMask.GetLength());
    int run = 0;
    while (pos + run < end && m_strMask[pos + run] == m_strMask[pos]) ++run;
    return run;
}

// The empty state of a masked edit: literals stay and each open position gets the default
// character. ApplyText writes its input over this, which is how a short text gets filled up.
CString CRuzaMaskEdit::DefaultValue() const {
    CString value = m_strTemplate;
    for (int i = 0; i < value.GetLength(); ++i)
        if (value[i] == kEditable) value.SetAt(i, m_chDefault);
    return value;
}

// Refuses before anything is stored, so a FALSE leaves the old mask, value and valid characters in
// force. Null strings count as empty, and an empty template needs no default character.
BOOL CRuzaMaskEdit::EnableMask(LPCTSTR mask, LPCTSTR inputTemplate, TCHAR defaultChar, LPCTSTR validChars) {
    const CString strMask = mask != nullptr ? mask : _T("");
    const CString strTemplate = inputTemplate != nullptr ? inputTemplate : _T("");
    // Mask and template are read in parallel, and a 0 would end the text.
    if (strMask.GetLength() != strTemplate.GetLength()) return FALSE;
    if (!strTemplate.IsEmpty() && defaultChar == 0) return FALSE;

    m_strMask = strMask;
    m_strTemplate = strTemplate;
    m_chDefault = defaultChar;
    m_strValidChars = validChars != nullptr ? validChars : _T("");
    // Overwrites whatever the flag held, so a setting of the caller's own has to come after this
    // call.
    m_bKeepInGroup = HasMask();
    // The template as it stands; the window is left to the caller.
    m_strValue = m_strTemplate;
    return TRUE;
}

// The prompt shows only without the focus and with nothing entered. Default characters do not
// count as entered in a masked edit, so one filled with them alone still shows its prompt.
BOOL CRuzaMaskEdit::IsDrawPrompt() {
    if (!HasPromptOrError()) return FALSE;
    if (GetSafeHwnd() != NULL && ::GetFocus() == GetSafeHwnd()) return FALSE;
    return GetEnteredChars(FALSE).IsEmpty();
}

// Null or an empty string lifts the restriction. The value already held is not checked again; the
// new set counts from the next input on.
void CRuzaMaskEdit::SetValidChars(LPCTSTR validChars) {
    m_strValidChars = validChars != nullptr ? validChars : _T("");
}

// Checks a whole text and stores it only when every character passes, so on FALSE m_strValue is
// unchanged. With withLiterals the text runs parallel to the template; without it the text holds
// input characters only and literals are skipped. For template "(___) ___" and default '_', both
// "(12" with literals and "12" without give "(12_) ___". The window is not touched here.
BOOL CRuzaMaskEdit::ApplyText(LPCTSTR text, BOOL withLiterals) {
    const CString strText = text != nullptr ? text : _T("");
    const int length = strText.GetLength();
    const int templateLength = m_strTemplate.GetLength();
    // A text that is too long is refused, not cut. The limit is the full mask length with
    // literals, otherwise the number of open positions.
    if (HasMask() && length > (withLiterals ? m_strMask.GetLength() : CountEditable())) return FALSE;

    if (!m_strValidChars.IsEmpty()) {
        for (int i = 0; i < length; ++i) {
            const TCHAR ch = strText[i];
            if (templateLength > 0) {
                // Default characters pass even when they are not in the valid set, otherwise a
                // partly filled text could not be set again. Literals are exempt only with
                // withLiterals, because only then is i also a template position.
                if (ch == m_chDefault) continue;
                if (withLiterals && i < templateLength && m_strTemplate[i] != kEditable) continue;
            }
            if (m_strValidChars.Find(ch) < 0) return FALSE;
        }
    }
    if (!HasMask()) {
        m_strValue = strText;
        return TRUE;
    }

    CString value = DefaultValue();
    // i walks the text and k the template. Without literals k moves alone over a literal; the loop
    // ends with the shorter of the two, and the positions left keep their defaults.
    for (int i = 0, k = 0; i < length && k < templateLength;) {
        if (m_strTemplate[k] == kEditable) {
            const TCHAR ch = strText[i];
            if (ch != m_chDefault && !MatchesMaskChar(ch, m_strMask[k])) return FALSE;
            value.SetAt(k, ch);
            ++i;
            ++k;
        } else if (withLiterals) {
            if (strText[i] != m_strTemplate[k]) return FALSE;
            ++i;
            ++k;
        } else {
            ++k;
        }
    }
    m_strValue = value;
    return TRUE;
}

// With keepDefaultChars the gaps survive and the result can go back through ApplyText without
// literals: "(1_3) ___" gives "1_3___", and without it just "13". Without a mask the value comes
// back whole.
CString CRuzaMaskEdit::GetEnteredChars(BOOL keepDefaultChars) const {
    if (!HasMask()) return m_strValue;
    CString entered;
    const int length = std::min(m_strValue.GetLength(), m_strTemplate.GetLength());
    for (int i = 0; i < length; ++i) {
        if (m_strTemplate[i] != kEditable) continue;
        if (m_strValue[i] == m_chDefault && !keepDefaultChars) continue;
        entered += m_strValue[i];
    }
    return entered;
}

void CRuzaMaskEdit::FindGroup(int& begin, int& end, int pos, BOOL forward) const {
    begin = -1;
    end = 0;
    const int length = m_strTemplate.GetLength();
    if (length == 0) {
        begin = 0;
        end = m_strValue.GetLength();
        return;
    }
    pos = std::clamp(pos, 0, length);
    const auto editable = [this](int i) { return m_strTemplate[i] == kEditable; };
    if (forward) {
        // The group holding pos - 1, else the first one starting at or after pos.
        int i = pos;
        if (pos > 0 && editable(pos - 1)) {
            i = pos - 1;
            while (i > 0 && editable(i)) --i;
        }
        while (i < length && !editable(i)) ++i;
        if (i == length) return;
        begin = i;
        end = i;
        while (end < length && editable(end)) ++end;
    } else {
        // The group holding pos, else the nearest one ending at or before pos.
        int i = pos;
        while (i < length && editable(i)) ++i;
        while (i > 0 && !editable(i - 1)) --i;
        if (i == 0) return;
        end = i;
        begin = i;
        while (begin > 0 && editable(begin - 1)) --begin;
    }
}

// ---- the window's text ----------------------------------------------------

void CRuzaMaskEdit::Beep() {
    ::MessageBeep(0xFFFFFFFF);
}

// Selects and scrolls the caret into view (SetSel sends EM_SCROLLCARET).
void CRuzaMaskEdit::Select(int start, int end) {
    SetSel(start, end);
}

// Puts the value into the native edit, past this class's own handling.
// The edit tells its parent of the change, which may destroy it: FALSE
// then, and nothing of this object may be touched any more.
BOOL CRuzaMaskEdit::ShowValue() {
    CRuzaWindowGuard guard(this);
    CEdit::DefWindowProc(WM_SETTEXT, 0, (LPARAM)(LPCTSTR)m_strValue);
    return guard.IsAlive();
}

// Reads what the window really shows. GetWindowText would come back through OnGetText and could
// return the entered characters only, so the calls go past the message map.
CString CRuzaMaskEdit::NativeText() {
    const int length = (int)CEdit::DefWindowProc(WM_GETTEXTLENGTH, 0, 0);
    CString text;
    if (length <= 0) return text;
    LPTSTR buffer = text.GetBufferSetLength(length + 1);
    const int copied = (int)CEdit::DefWindowProc(WM_GETTEXT, (WPARAM)(length + 1), (LPARAM)buffer);
    // The copied count sets the final length, because WM_GETTEXTLENGTH may report more characters
    // than are then copied.
    text.ReleaseBuffer(std::clamp(copied, 0, length));
    return text;
}

// Replaces the positions [start, start + run length) in the control and in
// the value alike; FALSE when the parent destroyed the edit on the change.
BOOL CRuzaMaskEdit::ReplaceRun(int start, const CString& run) {
    // A run reaching past the end of the value is cut. An empty one or a negative start changes
    // nothing and still counts as success.
    const int length = std::min(run.GetLength(), m_strValue.GetLength() - start);
    if (start < 0 || length <= 0) return TRUE;
    const CString text = run.Left(length);
    for (int i = 0; i < length; ++i) m_strValue.SetAt(start + i, text[i]);
    // A parent that reads the text during the change notification now gets the native text. The
    // flag is cleared only after the guard has confirmed that this object still exists.
    m_bInternalUpdate = TRUE;
    SetSel(start, start + length, TRUE);  // the replacement scrolls
    CRuzaWindowGuard guard(this);
    ReplaceSel(text, TRUE);
    if (!guard.IsAlive()) return FALSE;
    m_bInternalUpdate = FALSE;
    return TRUE;
}

// The native edit's own handling, which tells the parent of a change: FALSE
// when the parent destroyed the edit meanwhile.
BOOL CRuzaMaskEdit::DefaultSurvived() {
    CRuzaWindowGuard guard(this);
    Default();
    return guard.IsAlive();
}

// Takes over what the native edit has just done to its text. A refused text is replaced by the old
// value when restore is set, with the given selection; selStart -1 leaves the selection alone.
// FALSE means refused, called during an internal update, or window destroyed, so it does not tell
// whether the object still exists.
BOOL CRuzaMaskEdit::CheckWindowText(BOOL restore, int selStart, int selEnd) {
    if (m_bInternalUpdate) return FALSE;
    m_bInternalUpdate = TRUE;
    const CString native = NativeText();
    const BOOL applied = ApplyText(native, TRUE);
    if (!applied) {
        Beep();
        if (restore) {
            if (!ShowValue()) return FALSE;
            if (selStart != -1) Select(selStart, selEnd);
        }
    } else if (native != m_strValue) {
        // A shorter text was taken and filled up with defaults: show it whole,
        // so that value and window text stay equal.
        int s = 0, e = 0;
        GetSel(s, e);
        if (!ShowValue()) return FALSE;
        Select(std::min(s, m_strValue.GetLength()), std::min(e, m_strValue.GetLength()));
    }
    m_bInternalUpdate = FALSE;
    return applied;
}

int CRuzaMaskEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaEdit::OnCreate(lpCreateStruct) == -1) return -1;
    // Shown only where the value passes as a text of its own.
    const CString value = m_strValue;
    // This goes through OnSetText and its checks. With default '_' a fresh template passes if its
    // literals are written too; with default '0' and letter D the underscore is neither default
    // nor digit, and the window text stays as created.
    SendMessage(WM_SETTEXT, 0, (LPARAM)(LPCTSTR)value);
    return 0;
}

LRESULT CRuzaMaskEdit::OnSetText(WPARAM, LPARAM lParam) {
    // A nested WM_SETTEXT, sent while a text is being set or the class is changing the window,
    // goes to the native edit unchecked.
    if (m_bInSetText || m_bInternalUpdate) return Default();
    const CString text = lParam != 0 ? (LPCTSTR)lParam : _T("");
    m_bInSetText = TRUE;
    LRESULT result = FALSE;
    if (ApplyText(text, !m_bWriteEnteredOnly)) {
        // The value is already the new one here, so a parent reading the text on the notification
        // sees it. When the window is gone, m_bInSetText must not be reset.
        if (!ShowValue()) return TRUE;
        result = TRUE;
    }
    m_bInSetText = FALSE;
    return result;
}

// The size in wParam includes the closing zero: for the text "12345" and size 4, "123" is copied
// and 3 returned. Default characters are part of the text, even when only entered ones are read.
LRESULT CRuzaMaskEdit::OnGetText(WPARAM wParam, LPARAM lParam) {
    if (m_bInternalUpdate) return Default();
    const int size = (int)wParam;
    LPTSTR buffer = (LPTSTR)lParam;
    if (size <= 0 || buffer == nullptr) return 0;
    const CString text = m_bReadEnteredOnly ? GetEnteredChars(TRUE) : m_strValue;
    const int copied = std::min(text.GetLength(), size - 1);
    std::copy_n((LPCTSTR)text, copied, buffer);
    buffer[copied] = 0;
    return copied;
}

// Has to choose the same text as OnGetText, because callers size their buffer by this length.
LRESULT CRuzaMaskEdit::OnGetTextLength(WPARAM, LPARAM) {
    if (m_bInternalUpdate) return Default();
    return m_bReadEnteredOnly ? GetEnteredChars(TRUE).GetLength() : m_strValue.GetLength();
}

// ---- keys -----------------------------------------------------------------

void CRuzaMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    int begin, end;
    FindGroup(begin, end, 0, TRUE);
    // Happens only for a template without open positions. Every key is swallowed then, the arrow
    // keys included.
    if (begin == -1) {
        Beep();  // nothing here can be edited
        return;
    }
    const BOOL readOnly = (GetStyle() & ES_READONLY) != 0;
    const BOOL shift = IsKeyDown(VK_SHIFT);
    const BOOL ctrl = IsKeyDown(VK_CONTROL);
    switch (nChar) {
    case VK_END: MoveEnd(shift); return;
    case VK_HOME: MoveHome(shift); return;
    case VK_LEFT:
    case VK_UP: MoveLeft(shift, ctrl); return;
    case VK_RIGHT:
    case VK_DOWN: MoveRight(shift, ctrl); return;
    case VK_BACK:
        // With a mask the deletion happens here, at key-down, and OnChar drops the WM_CHAR that
        // follows. Without one the native edit deletes on that WM_CHAR.
        if (!readOnly) {
            DeleteChars(Direction::Backward);
            return;
        }
        break;
    case VK_DELETE:
        if (!readOnly && !shift) {
            DeleteChars(Direction::Forward);
            return;
        }
        break;  // Shift+Delete: the edit sends itself WM_CUT
    case VK_INSERT:
        if (HasMask() && !readOnly && !ctrl && !shift) return;  // no overtype toggle
        break;  // Shift+Insert: the edit sends itself WM_PASTE
    default: break;
    }
    CRuzaEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Goes to the end of the caret's own group and not of the text. In "(___) ___" End at 2 goes to 4,
// and a second End stays there, since 4 still belongs to the first group.
void CRuzaMaskEdit::MoveEnd(BOOL shift) {
    int s, e, begin, end;
    GetSel(s, e);
    FindGroup(begin, end, e, TRUE);
    if (begin == -1) FindGroup(begin, end, m_strValue.GetLength(), FALSE);
    if (shift) {
        const int start = m_bKeepInGroup ? std::max(s, begin) : s;
        Select(start, end);
    } else {
        Select(end, end);
    }
}

// The mirror of MoveEnd: the search runs backward, so a caret already at a group's start stays in
// place. Before the first group it falls back to the first one.
void CRuzaMaskEdit::MoveHome(BOOL shift) {
    int s, e, begin, end;
    GetSel(s, e);
    FindGroup(begin, end, s, FALSE);
    if (begin == -1) FindGroup(begin, end, 0, TRUE);
    if (shift) {
        const int last = m_bKeepInGroup ? std::min(e, end) : e;
        Select(begin, last);
        ShowCaretAt(begin);
    } else {
        Select(begin, begin);
    }
}

// A selection grown to the left shows the caret at its start, where the
// next key goes on from.
void CRuzaMaskEdit::ShowCaretAt(int pos) {
    // A message queue has a single caret, so without the focus this would move the caret of
    // another window.
    if (::GetFocus() != GetSafeHwnd()) return;
    const CPoint point = PosFromChar((UINT)pos);
    ::SetCaretPos(point.x, point.y);
}

void CRuzaMaskEdit::SelectGroupOrBeep(int begin, int end, int s, int e) {
    if (begin == -1 || (begin == s && end == e))
        Beep();
    else
        Select(begin, end);
}

// Searches from s - 1, since a search from s would find the group that starts at s. In "(___) ___"
// a caret at 6 goes to 4, the end of the first group.
void CRuzaMaskEdit::CaretToPreviousGroupOrBeep(int s) {
    int b = -1, en = 0;
    if (s > 1) FindGroup(b, en, s - 1, FALSE);
    if (b != -1 && en < s)
        Select(en, en);
    else
        Beep();
}

// Shift grows the selection by one to the left, Ctrl selects the group found from s - 1, and a
// plain key moves the caret. A plain key with a selection puts the caret one before its start. At
// a group's start the caret jumps over the literals to the group before.
void CRuzaMaskEdit::MoveLeft(BOOL shift, BOOL ctrl) {
    int s, e, begin, end;
    GetSel(s, e);
    FindGroup(begin, end, s, FALSE);
    if (begin == -1) FindGroup(begin, end, 0, TRUE);
    if (shift) {
        int start = s - 1;
        if (m_bKeepInGroup) start = std::clamp(start, begin, std::max(begin, end));
        Select(std::max(start, 0), e);
        ShowCaretAt(std::max(start, 0));
    } else if (ctrl) {
        int b = -1, en = 0;
        if (s > 1) FindGroup(b, en, s - 1, FALSE);
        SelectGroupOrBeep(b, en, s, e);
    } else if (s == e && s == begin) {
        CaretToPreviousGroupOrBeep(s);
    } else {
        const int caret = std::clamp(s - 1, begin, std::max(begin, end));
        Select(caret, caret);
    }
}

// The mirror of MoveLeft, working from the selection's end. Groups are looked up from e + 1,
// because forward from e still returns the group that e closes: in "(___) ___" a caret at 4 goes
// to 6.
void CRuzaMaskEdit::MoveRight(BOOL shift, BOOL ctrl) {
    int s, e, begin, end;
    GetSel(s, e);
    const int length = m_strValue.GetLength();
    FindGroup(begin, end, e, TRUE);
    if (begin == -1) FindGroup(begin, end, length, FALSE);
    if (shift) {
        int last = e + 1;
        if (m_bKeepInGroup) last = std::clamp(last, begin, std::max(begin, end));
        Select(s, std::min(last, length));
    } else if (ctrl) {
        int b = -1, en = 0;
        if (e < length - 1) FindGroup(b, en, e + 1, TRUE);
        SelectGroupOrBeep(b, en, s, e);
    } else if (s == e && e == end) {
        int b = -1, en = 0;
        if (e < length - 1) FindGroup(b, en, e + 1, TRUE);
        if (b != -1 && b > e)
            Select(b, b);
        else
            Beep();
    } else {
        const int caret = std::clamp(e + 1, begin, std::max(begin, end));
        Select(caret, caret);
    }
}

void CRuzaMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if ((GetStyle() & ES_READONLY) != 0) {
        Default();
        return;
    }
    const TCHAR ch = (TCHAR)nChar;
    // Control characters and keys pressed with Ctrl go to the native edit instead, and
    // CheckWindowText then judges the result. The selection is read beforehand so that a refused
    // change can put it back.
    if (IsPrintableChar(ch) && !IsKeyDown(VK_CONTROL)) {
        TypeChar(ch);
        return;
    }
    if (ch == VK_BACK && HasMask()) return;  // the key-down deleted already
    int s, e;
    GetSel(s, e);
    if (!DefaultSurvived()) return;
    CheckWindowText(TRUE, s, e);
    (void)nRepCnt;
    (void)nFlags;
}

void CRuzaMaskEdit::TypeChar(TCHAR ch) {
    const DWORD style = GetStyle();
    // The case is changed before the mask and the valid characters are asked, so that they judge
    // the character that ends up in the text. CharUpper and CharLower treat a pointer with a zero
    // high part as a single character.
    if ((style & ES_UPPERCASE) != 0)
        ch = (TCHAR)(ULONG_PTR)::CharUpper((LPTSTR)(ULONG_PTR)ch);
    else if ((style & ES_LOWERCASE) != 0)
        ch = (TCHAR)(ULONG_PTR)::CharLower((LPTSTR)(ULONG_PTR)ch);

    int s, e, begin, end;
    GetSel(s, e);
    FindGroup(begin, end, s, TRUE);
    if (begin == -1 || s > end) {
        Beep();
        Select(begin, end);
        return;
    }
    const int length = m_strValue.GetLength();
    // A caret on the literals before a group moves to its start: at 5 in "(___) ___" it goes to 6.
    // A selection reaching out of the group becomes the whole group.
    if (e < begin) {
        s = e = begin;
        Select(s, e);
    } else if (s < begin || e > end) {
        s = begin;
        e = end;
        Select(s, e);
    }

    // Without a mask the native edit inserts the character itself, and its text is then taken over
    // as the value.
    if (s == e && !HasMask()) {
        if (!AcceptsCharAt(ch, s)) {
            Beep();
            return;
        }
        if (!DefaultSurvived()) return;
        CheckWindowText(TRUE, s, e);
        return;
    }
    if (s == e) {
        int caret = s;
        // A caret behind the last position of a group writes into the next one: in "(123) ___" a 5
        // typed at 4 lands at 6. Behind the last group there is only a beep.
        if (caret == end) {
            int b = -1, en = 0;
            if (caret < length - 1) FindGroup(b, en, caret + 1, TRUE);
            if (b == -1 || b <= caret) {
                Beep();
                return;
            }
            caret = b;
        }
        if (!AcceptsCharAt(ch, caret)) {
            Beep();
            return;
        }
        if (!ReplaceRun(caret, CString(ch))) return;
        ++caret;
        // A full group hands the caret on to the next one.
        int b = -1, en = 0;
        FindGroup(b, en, caret, TRUE);
        // After the third digit of "(___) ___" the caret is at 4, the end of its group, and moves
        // on to 6.
        if (caret == en && caret < length - 1) {
            FindGroup(b, en, caret + 1, TRUE);
            if (b > caret) caret = b;
        }
        // The replacement left the caret just past the character and in
        // view: it is selected again only when it must move on.
        int selStart = 0, selEnd = 0;
        GetSel(selStart, selEnd);
        if (selStart != caret || selEnd != caret) Select(caret, caret);
        return;
    }

    // A selection.
    if (!AcceptsCharAt(ch, s)) {
        Beep();
        return;
    }
    if (!HasMask()) {
        if (!DefaultSurvived()) return;
        CheckWindowText(TRUE, s, e);
        return;
    }
    if (!ReplaceSelectionInRun(s, e, end, CString(ch))) return;
    Select(s + 1, s + 1);
}

// Deletes inside one group and fills up with default characters, so a masked text keeps its length
// and its literals. A caret or selection not fully inside the group only beeps and selects that
// group.
void CRuzaMaskEdit::DeleteChars(Direction direction) {
    const BOOL backward = direction == Direction::Backward;
    int s, e, begin, end;
    GetSel(s, e);
    const int length = m_strValue.GetLength();
    FindGroup(begin, end, s, TRUE);

    // Must come before the group check: a full selection usually reaches over literals and would
    // be refused there. "(123) 456" with default '_' becomes "(___) ___" with the caret at 1.
    if (s == 0 && e == length && length > 0 && HasMask()) {
        // The whole text: every editable position back to the default.
        if (ApplyText(_T(""), !m_bWriteEnteredOnly)) {
            m_bInternalUpdate = TRUE;
            if (!ShowValue()) return;
            m_bInternalUpdate = FALSE;
            if (begin != -1) Select(begin, begin);
        }
        return;
    }
    if (s < begin || s > end || e < begin || e > end) {
        Beep();
        Select(begin, end);
        return;
    }
    if (!HasMask()) {
        // Editing without a mask is the native edit's, checked afterwards.
        if (!DefaultSurvived()) return;
        CheckWindowText(TRUE, s, e);
        return;
    }
    if (s == e) {
        if (backward && s == begin) {
            CaretToPreviousGroupOrBeep(s);
            return;
        }
        if (!backward && s == end) {
            Beep();
            return;
        }
        // The rest of the run moves one to the left and a default fills its end. For mask "DDDD",
        // value "1234" and Delete at 1, p is 1 and run 3, so "34_" is written and the value
        // becomes "134_".
        const int p = backward ? s - 1 : s;
        const int run = RunLength(p, end);
        CString text = m_strValue.Mid(p + 1, run - 1);
        text += m_chDefault;
        if (!ReplaceRun(p, text)) return;
        Select(p, p);
        return;
    }
    if (!ReplaceSelectionInRun(s, e, end, CString())) return;
    Select(s, s);
}

// Replaces a selection within one run of equal mask letters by lead, which is empty for a
// deletion. A selection longer than the run is refused and the run selected. FALSE also covers a
// destroyed window, so callers must simply return.
BOOL CRuzaMaskEdit::ReplaceSelectionInRun(int start, int end, int groupEnd, const CString& lead) {
    const int run = RunLength(start, groupEnd);
    if (end - start > run) {
        Beep();
        Select(start, start + run);
        return FALSE;
    }
    // What follows the selection in the run closes up behind lead. For "1234" under "DDDD",
    // selection 1..3 and lead "9", this builds "94", filled up to "94_", and the value becomes
    // "194_".
    CString text = lead;
    text += m_strValue.Mid(end, start + run - end);
    while (text.GetLength() < run) text += m_chDefault;
    return ReplaceRun(start, text);
}

// ---- mouse, focus and clipboard -------------------------------------------

void CRuzaMaskEdit::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bKeepInGroup) {
        int s, e, begin, end;
        GetSel(s, e);
        FindGroup(begin, end, s, TRUE);
        if (begin == -1) FindGroup(begin, end, s, FALSE);
        if (begin != -1) {
            // Both ends are pulled into the group found from the selection's start. In "(___) ___"
            // a drag over 2..8 becomes 2..4, and a click at 5 puts the caret at 6.
            const int s2 = std::min(std::max(s, begin), end);
            const int e2 = std::max(std::min(e, end), begin);
            if (s2 != s || e2 != e) Select(s2, e2);
        }
    }
    CRuzaEdit::OnLButtonUp(nFlags, point);
}

BOOL CRuzaMaskEdit::OnReflectSetFocus() {
    if (m_bKeepInGroup) {
        int begin, end;
        FindGroup(begin, end, 0, TRUE);
        SetSel(begin, end);
    } else {
        SetSel(0, -1);
    }
    SendMessage(EM_SCROLLCARET);
    return TRUE;  // the parent does not see EN_SETFOCUS
}

// The native edit pastes first, only to show which characters arrive; they are then worked into
// the old value, and the window is rewritten from the result. With a mask they overwrite: "78"
// pasted at 1 into "(123) 456" gives "(783) 456".
LRESULT CRuzaMaskEdit::OnPaste(WPARAM, LPARAM) {
    m_bInternalUpdate = TRUE;
    int s, e;
    GetSel(s, e);
    e = std::max(e, s);
    if (!DefaultSurvived()) return 0;
    int s2, e2;
    GetSel(s2, e2);
    e2 = std::max(e2, s2);
    const CString native = NativeText();
    // The native edit leaves its caret behind the inserted text, so the pasted part runs from s to
    // e2. Nothing inserted gives an empty string.
    const CString pasted = e2 > s ? native.Mid(s, std::min(e2, native.GetLength()) - s) : CString();

    CString base = m_strValue;
    int pos = s;
    if (m_bWriteEnteredOnly) {
        base = GetEnteredChars(TRUE);
        // Turns the window position into an index among the open positions by taking off the
        // literals before it: s = 6 in "(___) ___" has three of them and gives 3.
        for (int i = 0; i < s && i < m_strTemplate.GetLength(); ++i)
            if (m_strTemplate[i] != kEditable) --pos;
    }
    pos = std::clamp(pos, 0, base.GetLength());
    CString text = base.Left(pos) + pasted;
    // With a mask as many old characters are dropped as were pasted, whatever was selected.
    // Without one exactly the selection is replaced.
    const int rest = pos + (HasMask() ? pasted.GetLength() : e - s);
    if (rest < base.GetLength()) text += base.Mid(rest);

    const BOOL applied = ApplyText(text, !m_bWriteEnteredOnly);
    if (!applied) Beep();
    // Needed after a refusal too, because the native paste has already changed the window.
    if (!ShowValue()) return 0;
    if (!applied) {
        Select(s, e);
    } else {
        const int caret = CaretKeptInGroup(HasMask() ? pos : pos + pasted.GetLength());
        Select(caret, caret);
    }
    m_bInternalUpdate = FALSE;
    return 0;
}

// Returns the start of the group and not the nearest position in it: for "(___) ___" a caret of 3
// gives 1.
int CRuzaMaskEdit::CaretKeptInGroup(int caret) const {
    if (m_bKeepInGroup) {
        int begin, end;
        FindGroup(begin, end, caret, TRUE);
        if (begin != -1) caret = begin;
    }
    return caret;
}

// As asked for: a cut refused by the mask has filled the clipboard all the
// same.
LRESULT CRuzaMaskEdit::OnCutOrClear(WPARAM, LPARAM) {
    m_bInternalUpdate = TRUE;
    int s, e;
    GetSel(s, e);
    if (!DefaultSurvived()) return 0;
    // Closing the gap can push a literal onto an open position: cutting the 2 from "(123) 456"
    // leaves "(13) 456", whose ')' meets a digit position and is refused. The old value is then
    // shown again. "1234" under "DDDD" without 2 and 3 becomes "14" and is filled up.
    if (!ApplyText(NativeText(), TRUE)) Beep();
    if (!ShowValue()) return 0;
    const int caret = CaretKeptInGroup(s);
    Select(caret, caret);
    m_bInternalUpdate = FALSE;
    return 0;
}

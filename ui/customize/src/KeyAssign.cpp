/*
 * Records a key combination typed into an edit control and shows it as text. PreTranslateMessage
 * takes the key messages before the edit sees them, gathers Shift, Ctrl and Alt in m_Accel, and
 * lets the next other key pressed complete the combination. The helper is built on m_Accel and
 * formats the text from it.
 */
#include "ui/customize/KeyAssign.h"

BEGIN_MESSAGE_MAP(CKeyAssign, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CKeyAssign::CKeyAssign() : m_Helper(&m_Accel) {}

void CKeyAssign::ResetKey() {
    m_Accel = ACCEL{};
    m_bIsDefined = FALSE;
    if (GetSafeHwnd() != NULL)
        SetWindowText(_T(""));
}

void CKeyAssign::SetAccelFlag(BYTE flag, BOOL on) {
    if (on)
        m_Accel.fVirt |= flag;
    else
        m_Accel.fVirt &= (BYTE)~flag;
}

BOOL CKeyAssign::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd != GetSafeHwnd())
        return CEdit::PreTranslateMessage(pMsg);
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_bIsFocused = TRUE;
        SetFocus();
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const BOOL down = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
        // Bit 30 is set when the key was already down, so auto-repeat doesn't clear the
        // combination just entered.
        const BOOL repeat = (pMsg->lParam & (1L << 30)) != 0;
        if (down && m_bIsDefined && !repeat)
            ResetKey();
        // Once defined, key releases change nothing: letting go of Ctrl after Ctrl+K keeps
        // FCONTROL set.
        if (!m_bIsDefined) {
            const UINT vk = (UINT)pMsg->wParam;
            if (vk == VK_SHIFT)
                SetAccelFlag(FSHIFT, down);
            else if (vk == VK_CONTROL)
                SetAccelFlag(FCONTROL, down);
            else if (vk == VK_MENU)
                SetAccelFlag(FALT, down);
            else if (!m_bIsFocused) {
                // The key that brought the focus here is not taken.
                m_bIsFocused = TRUE;
                return TRUE;
            } else {
                m_Accel.key = (WORD)vk;
                if (down) {
                    m_bIsDefined = TRUE;
                    SetAccelFlag(FVIRTKEY, TRUE);
                }
            }
        }
        // Tab and Escape without modifiers are not recorded. Tab goes on to the base class, while
        // Escape just clears the field; Ctrl+Tab, for one, is kept.
        const BOOL plain = (m_Accel.fVirt & (FCONTROL | FSHIFT | FALT)) == 0 && (m_Accel.fVirt & FVIRTKEY) != 0;
        if (plain && m_Accel.key == VK_TAB) {
            ResetKey();
            return CEdit::PreTranslateMessage(pMsg);
        }
        if (plain && m_Accel.key == VK_ESCAPE) {
            ResetKey();
            return TRUE;
        }
        CString text;
        m_Helper.Format(text);
        SetWindowText(text);
        return TRUE;
    }
    default:
        return CEdit::PreTranslateMessage(pMsg);
    }
}

void CKeyAssign::OnKillFocus(CWnd* newWnd) {
    m_bIsFocused = FALSE;
    CEdit::OnKillFocus(newWnd);
}

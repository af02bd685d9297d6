/*
 * Builds the display text of a keyboard accelerator, such as "Ctrl+Shift+S". Format empties the
 * text, then appends Control, Shift, Alt and the key in that order; AppendKeyName asks Windows for
 * a key's name and evens out its case.
 */
#include "ui/foundation/RuzaKeyHelper.h"

namespace {

constexpr int kKeyNameLength = 50;
constexpr UINT kEscape = 27;
// Keys from page up to help sit on the extended part of the keyboard.
constexpr UINT kFirstExtendedKey = 33;
constexpr UINT kLastExtendedKey = 47;
constexpr LONG kExtendedKeyBit = 1L << 24;

}  // namespace

void CRuzaKeyHelper::Format(CString& text) const {
    text.Empty();
    if (m_lpAccel == nullptr)
        return;
    if (m_lpAccel->fVirt & FCONTROL)
        AppendKeyName(text, VK_CONTROL, FALSE);
    if (m_lpAccel->fVirt & FSHIFT)
        AppendKeyName(text, VK_SHIFT, FALSE);
    if (m_lpAccel->fVirt & FALT)
        AppendKeyName(text, VK_MENU, FALSE);
    // Without FVIRTKEY the key is a character code and is appended as it stands.
    if (m_lpAccel->fVirt & FVIRTKEY)
        AppendKeyName(text, m_lpAccel->key, TRUE);
    else if (m_lpAccel->key != kEscape)
        text += (TCHAR)(BYTE)m_lpAccel->key;
}

void CRuzaKeyHelper::AppendKeyName(CString& text, UINT virtualKey, BOOL last) {
    CString name;
    if (virtualKey == VK_PAUSE) {
        name = _T("Pause");
    } else {
        const UINT scanCode = ::MapVirtualKeyEx(virtualKey, MAPVK_VK_TO_VSC, ::GetKeyboardLayout(0));
        // GetKeyNameText expects the layout of a key message's lParam: scan code from bit 16,
        // extended flag in bit 24. Without that flag, Page Up would be named as the numeric keypad
        // key sharing its scan code.
        LONG keyData = (LONG)(scanCode << 16) | 1;
        if (virtualKey >= kFirstExtendedKey && virtualKey <= kLastExtendedKey)
            keyData |= kExtendedKeyBit;
        TCHAR buffer[kKeyNameLength + 1] = {};
        ::GetKeyNameText(keyData, buffer, kKeyNameLength);
        name = buffer;
    }
    // "CTRL" reads "Ctrl", "PAGE UP" reads "Page up".
    name.MakeLower();
    // Leading digits and signs are skipped.
    for (int i = 0; i < name.GetLength(); ++i) {
        if (::IsCharLower(name[i])) {
            CString letter(name[i]);
            letter.MakeUpper();
            name.SetAt(i, letter[0]);
            break;
        }
    }
    text += name;
    if (!last)
        text += _T('+');
}

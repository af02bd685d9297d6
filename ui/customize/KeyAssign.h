// The Keyboard page's key capture edit: the user presses a key
// combination and the edit shows it ("Ctrl+Shift+S"). Tab without
// modifiers moves on, Escape without modifiers clears.
#pragma once

#include "afx/editctrl.h"
#include "ui/foundation/RuzaKeyHelper.h"

class CKeyAssign : public CEdit {
public:
    CKeyAssign();
    ~CKeyAssign() override = default;

    // No key: the accelerator cleared (all of it) and the text emptied.
    void ResetKey();
    void SetAccelFlag(BYTE flag, BOOL on);

    // A whole key was pressed (not only modifiers).
    BOOL IsKeyDefined() const { return m_bIsDefined; }
    const ACCEL& GetAccel() const { return m_Accel; }
    ACCEL& GetAccel() { return m_Accel; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bIsDefined = FALSE;
    ACCEL m_Accel{};
    CRuzaKeyHelper m_Helper;
    // The focus came by a click or an earlier key: the next key is taken.
    BOOL m_bIsFocused = FALSE;
};

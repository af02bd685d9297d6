// The layer's application object: a CWinApp that carries what the frames
// read of it, the customize command that user-defined toolbars get on their
// customize button.
#pragma once

#include "afx/app.h"

class CRuzaWinApp : public CWinApp {
    DECLARE_DYNAMIC(CRuzaWinApp)
public:
    explicit CRuzaWinApp(LPCTSTR lpszAppName = nullptr);
    ~CRuzaWinApp() override = default;

    // New user-defined toolbars get a customize button with this command
    // and text while the flag is set (0: no command).
    void EnableUserToolbarCustomizeButton(UINT command, LPCTSTR text, BOOL enable = TRUE) {
        m_uiCustomizeCmd = command;
        m_strCustomizeText = text != nullptr ? text : _T("");
        m_bCustomizeButton = enable;
    }
    UINT GetCustomizeCommand() const { return m_uiCustomizeCmd; }
    const CString& GetCustomizeText() const { return m_strCustomizeText; }
    BOOL IsCustomizeButtonEnabled() const { return m_bCustomizeButton; }
    // Whether a user-defined toolbar gets the customize button.
    BOOL HasUserToolbarCustomizeButton() const { return m_bCustomizeButton && m_uiCustomizeCmd != 0; }

private:
    UINT m_uiCustomizeCmd = 0;
    CString m_strCustomizeText;
    BOOL m_bCustomizeButton = FALSE;
};

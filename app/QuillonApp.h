// The wizard's application object and the process-wide values it shares
// with its windows.
#pragma once

#include "afxext/appex.h"

class CQuillonApp : public CWinAppEx {
public:
    CQuillonApp();

    BOOL InitInstance() override;
    void PreLoadState() override;
    // The workspace with the user's edited images: saved beside the bars,
    // read back over the file's.
    BOOL LoadState(LPCTSTR section, CRuzaFrameImpl* frameImpl) override;
    void OnClosingMainFrame(CRuzaFrameImpl* frameImpl) override;

    // The application look: one of the look commands 210-218.
    UINT m_nApplicationLook = 0;
    BOOL m_bUseHighColorIcons;

protected:
    afx_msg void OnAppAbout();
    afx_msg void OnVisitHomepage();
    DECLARE_MESSAGE_MAP()
};

extern CQuillonApp theApp;

// The single-instance marker, held until the process ends, and the error
// its creation reported.
extern HANDLE g_hInstanceMutex;
extern DWORD g_dwInstanceMutexError;
constexpr LPCTSTR kInstanceMutexName = _T("Global\\{991327F0-DCC6-8888-9C61-DE9227500053}");

// The instruction texts under the wizard's pages: the file list, a run in
// progress, a finished run.
extern CString g_strInstructionSelect;
extern CString g_strInstructionWait;
extern CString g_strInstructionDone;

// The folder the program was started in, ending with a backslash; set when
// the main frame is created.
extern CString g_strCurrentDirectory;

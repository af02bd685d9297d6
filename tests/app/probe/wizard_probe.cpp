// The wizard's start-up in a process of its own, for the tests of a second
// instance and of what a restart finds. The mode comes from the environment,
// since the application reads the command line itself:
//   WIZARD_PROBE=hold    keeps the single-instance marker until standard
//                        input ends
//   WIZARD_PROBE=start   runs the start-up and prints what it did; with
//                        WIZARD_PROBE_LOOK=<id> it then chooses that look
//                        from the menu and prints what was stored
#include "app/MainFrame.h"
#include "app/QuillonApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int ProbeAnswerBox(HWND, LPCTSTR text, LPCTSTR, UINT type) {
    printf("box %s\n", (LPCSTR)CStringA(text));
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

BOOL CALLBACK ProbeCountWindow(HWND hwnd, LPARAM data) {
    if (::IsWindowVisible(hwnd))
        ++*(int*)data;
    return TRUE;
}

int ProbeHold() {
    printf("holding %d\n", g_hInstanceMutex != nullptr ? 1 : 0);
    fflush(stdout);
    char c;
    while (read(0, &c, 1) > 0) {
    }
    return 0;
}

int ProbeStart(int look) {
    TavSetMessageBoxProc(&ProbeAnswerBox);
    AfxWinInit(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW);
    const BOOL started = theApp.InitInstance();
    printf("started %d\n", started ? 1 : 0);
    int windows = 0;
    ::EnumWindows(&ProbeCountWindow, (LPARAM)&windows);
    printf("windows %d\n", windows);
    if (started) {
        printf("look %u\n", theApp.m_nApplicationLook);
        printf("manager %s\n", CRuzaVisualManager::GetInstance()->GetRuntimeClass()->m_lpszClassName);
        if (look != 0) {
            theApp.m_pMainWnd->SendMessage(WM_COMMAND, (WPARAM)look, 0);
            printf("stored %d\n", theApp.GetInt(CMainFrame::kLookEntry, -1));
            printf("manager %s\n", CRuzaVisualManager::GetInstance()->GetRuntimeClass()->m_lpszClassName);
        }
        theApp.m_pMainWnd->DestroyWindow();
    }
    theApp.ExitInstance();
    fflush(stdout);
    return 0;
}

}  // namespace

int main() {
    const char* mode = getenv("WIZARD_PROBE");
    const char* look = getenv("WIZARD_PROBE_LOOK");
    if (mode != nullptr && strcmp(mode, "hold") == 0)
        return ProbeHold();
    if (mode != nullptr && strcmp(mode, "start") == 0)
        return ProbeStart(look != nullptr ? atoi(look) : 0);
    fprintf(stderr, "wizard_probe: set WIZARD_PROBE to hold or start\n");
    return 2;
}

// The wizard's start-up in a process of its own, for the tests of a second
// instance and of what a restart finds. The mode comes from the environment,
// since the application reads the command line itself:
//   WIZARD_PROBE=hold    keeps the single-instance marker until standard
//                        input ends
//   WIZARD_PROBE=start   runs the start-up and prints what it did; with
//                        WIZARD_PROBE_LOOK=<id> it then chooses that look
//                        from the menu and prints what was stored
//   WIZARD_PROBE=run     starts the wizard, chooses the files of
//                        WIZARD_PROBE_FILES (one path a line) and the folder
//                        WIZARD_PROBE_TARGET, runs the repair with the
//                        rasteriser WIZARD_PROBE_RASTERISER (when set) and
//                        the message loop; prints "engine" once the engine
//                        works on the first file and, with
//                        WIZARD_PROBE_HOLD=engine, holds the engine there
//                        until a quit is pending; ends after the completion
//                        message, printing every row's status and
//                        "exit <code>"; with WIZARD_PROBE_DISPLAY=1 on the
//                        X display, for input through X
//   WIZARD_PROBE=drop    starts the wizard on the X display, prints "list X Y"
//                        (the screen point amid its file list) and lists
//                        what is dropped there within ten seconds: "listed
//                        <path>" for each file, then "exit 0"
#include "app/MainFrame.h"
#include "app/QuillonApp.h"
#include "app/QuillonView.h"
#include "controls/stddlg.h"
#include "display/xdisplay.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <string>
#include <vector>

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

std::vector<std::wstring> g_runFiles;
std::wstring g_runTarget;
CQuillonView* g_runView = nullptr;
bool g_runHold = false;
bool g_runEngineSeen = false;

int ProbeRunResponder(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void*) {
    if (rq->hwndDialog != nullptr) return TAVSD_SHOW;
    switch (rq->kind) {
    case TAVSD_FILEOPEN:
        a->result = g_runFiles.empty() ? IDCANCEL : IDOK;
        a->files = g_runFiles;
        g_runFiles.clear();
        return TAVSD_ANSWERED;
    case TAVSD_FOLDER:
        a->result = IDOK;
        a->folder = g_runTarget;
        return TAVSD_ANSWERED;
    case TAVSD_MESSAGEBOX:
        printf("box %s\n", (LPCSTR)CStringA(rq->text.c_str()));
        fflush(stdout);
        a->result = (rq->flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        return TAVSD_ANSWERED;
    default:
        return TAVSD_SHOW;
    }
}

void CALLBACK ProbeRunTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_runView == nullptr) return;
    // The completion message: its folder, then closed.
    HWND dialog = ::FindWindowW(L"#32770", L"Taviro for PDF Repair");
    if (dialog != nullptr && ::IsWindowVisible(dialog)) {
        printf("completion\n");
        fflush(stdout);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // The run is over: the program ends.
        ::PostQuitMessage(0);
    }
    if (g_runEngineSeen || !g_runView->IsBusy() || g_runView->GetGrid().GetRowCount() == 0) return;
    const CString status = g_runView->GetGrid().GetRow(0)->GetItem(CQuillonView::kStatusColumn)->GetLabel();
    if (status == L"Pending.." || status == L"Step 5 of 5 ") return;
    g_runEngineSeen = true;
    printf("engine\n");
    fflush(stdout);
    if (!g_runHold) return;
    // The engine waits here, inside its callback, until a quit is pending.
    MSG msg;
    for (int i = 0; i < 4000 && !::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE); ++i) usleep(5000);
}

int ProbeRun() {
    const char* files = getenv("WIZARD_PROBE_FILES");
    const char* target = getenv("WIZARD_PROBE_TARGET");
    const char* rasteriser = getenv("WIZARD_PROBE_RASTERISER");
    const char* hold = getenv("WIZARD_PROBE_HOLD");
    g_runHold = hold != nullptr && strcmp(hold, "engine") == 0;
    if (files != nullptr) {
        std::string all = files;
        for (size_t start = 0; start < all.size();) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) g_runFiles.push_back(TavWidenUtf8(all.substr(start, end - start)));
            start = end + 1;
        }
    }
    if (target != nullptr) g_runTarget = TavWidenUtf8(target);
    TavSetStdDialogResponder(&ProbeRunResponder, nullptr);
    AfxWinInit(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW);
    if (!theApp.InitInstance()) {
        printf("started 0\n");
        return 1;
    }
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, theApp.m_pMainWnd);
    g_runView = frame != nullptr ? DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView()) : nullptr;
    if (g_runView == nullptr) {
        CWnd* child = frame != nullptr ? frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE) : nullptr;
        g_runView = DYNAMIC_DOWNCAST(CQuillonView, child);
    }
    if (g_runView == nullptr) {
        printf("started 0\n");
        return 1;
    }
    if (rasteriser != nullptr) g_runView->SetRasteriserPath(TavWidenUtf8(rasteriser).c_str());
    printf("started 1\n");
    fflush(stdout);
    // The file selection comes by itself; then Repair.
    g_runView->PostMessage(WM_COMMAND, CQuillonView::kRepairId, 0);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, &ProbeRunTimer);
    const int code = theApp.Run();
    ::KillTimer(nullptr, timer);
    CRuzaGridCtrl& grid = g_runView->GetGrid();
    for (int i = 0; i < grid.GetRowCount(); ++i)
        printf("row %s\n", (LPCSTR)CStringA(grid.GetRow(i)->GetItem(CQuillonView::kStatusColumn)->GetLabel()));
    printf("exit %d\n", code);
    fflush(stdout);
    return code;
}

int ProbeDrop() {
    if (!TavStartDisplay()) {
        printf("started 0\n");
        return 1;
    }
    TavSetStdDialogResponder(&ProbeRunResponder, nullptr);
    AfxWinInit(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW);
    if (!theApp.InitInstance()) {
        printf("started 0\n");
        return 1;
    }
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, theApp.m_pMainWnd);
    CWnd* child = frame != nullptr ? frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE) : nullptr;
    auto* view = DYNAMIC_DOWNCAST(CQuillonView, child);
    if (view == nullptr) {
        printf("started 0\n");
        return 1;
    }
    // Shown on the server, the start's own file selection answered.
    const ULONGLONG shown = ::GetTickCount64() + 5000;
    MSG msg;
    while (::GetTickCount64() < shown) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (TavGetDisplayWindow(frame->GetSafeHwnd()) != 0 && view->GetFileList().IsWindowVisible() &&
            !::FindWindowW(L"#32770", nullptr))
            break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    CRect rc;
    view->GetFileList().GetWindowRect(&rc);
    printf("list %ld %ld\n", (long)rc.CenterPoint().x, (long)rc.CenterPoint().y);
    fflush(stdout);
    const ULONGLONG end = ::GetTickCount64() + 10000;
    while (::GetTickCount64() < end && view->GetFileList().GetItemCount() == 0) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    for (int i = 0; i < view->GetFileList().GetItemCount(); ++i)
        printf("listed %s\n", (LPCSTR)CStringA(view->GetFileList().GetItemText(i, 0)));
    printf("exit 0\n");
    fflush(stdout);
    frame->DestroyWindow();
    theApp.ExitInstance();
    TavStopDisplay();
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
    if (mode != nullptr && strcmp(mode, "run") == 0) {
        // WIZARD_PROBE_DISPLAY=1: on the X display of DISPLAY, for real input.
        const char* display = getenv("WIZARD_PROBE_DISPLAY");
        if (display != nullptr && strcmp(display, "1") == 0 && !TavStartDisplay()) return 3;
        return ProbeRun();
    }
    if (mode != nullptr && strcmp(mode, "drop") == 0)
        return ProbeDrop();
    fprintf(stderr, "wizard_probe: set WIZARD_PROBE to hold, start, run or drop\n");
    return 2;
}

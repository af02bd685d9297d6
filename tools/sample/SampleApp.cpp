/*
 * Creates the frame through the virtual NewFrame, then places and shows it; a failed load ends the
 * start with FALSE.
 */
#include "tools/sample/SampleApp.h"
#include "tools/sample/SampleFrame.h"
#include "tools/sample/sample_ids.h"

BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

CSampleApp::CSampleApp() : CWinApp(_T("Taviro sample")) {}

CSampleFrame* CSampleApp::NewFrame() { return new CSampleFrame; }

BOOL CSampleApp::InitInstance() {
    CSampleFrame* frame = NewFrame();
    if (!frame->LoadFrame(IDR_SAMPLE, WS_OVERLAPPEDWINDOW)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    // SWP_NOZORDER makes the null insert-after handle count for nothing; only position and size
    // are set.
    frame->SetWindowPos(nullptr, 100, 80, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

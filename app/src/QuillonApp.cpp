/*
 * Starts the program and holds its process-wide values: the application object, the
 * single-instance mutex and the instruction texts. InitInstance sets up OLE and the framework's
 * managers, turns away a second instance, lets the framework build the document, frame and view,
 * then posts the message that opens the file selection. The state hooks load and save the user's
 * toolbar images along with the framework's own settings.
 */
#include "app/QuillonApp.h"

#include "afxext/afxext.h"
#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/ProductLinks.h"
#include "app/QuillonDoc.h"
#include "app/QuillonView.h"
#include "app/RepairRun.h"
#include "app/UserImages.h"
#include "app/WizardMessages.h"
#include "controls/commctrl.h"
#include "res/quillon.h"

// The process-wide values, built in this order and destroyed in reverse.
CQuillonApp theApp;
HANDLE g_hInstanceMutex = ::CreateMutexW(nullptr, FALSE, kInstanceMutexName);
// Read straight after the mutex call, before another call can overwrite it. A second instance also
// gets a valid handle, so only this value tells InitInstance that the name already existed.
DWORD g_dwInstanceMutexError = ::GetLastError();
// The view bolds characters 6 to 21 and 81 to 88 of this text, so a change of wording has to move
// those positions too.
CString g_strInstructionSelect =
    _T("\nClick Select File(s) to select and list .PDF file(s) for repair operation.\nClick Repair to repair the ")
    _T("listed file(s).");
CString g_strInstructionWait = _T("\nPlease wait while the current process finishes\u2026");
CString g_strInstructionDone =
    _T("\nFile repair process is completed. Click Back button to repair more file(s) or \nclick Finish button to ")
    _T("exit the software.");
// Taken once in CMainFrame::OnCreate, so the help file's path does not follow later changes of the
// current folder.
CString g_strCurrentDirectory;

namespace {
// Closes the single-instance marker at process exit.
struct AppInstanceMutexCloser {
    ~AppInstanceMutexCloser() {
        if (g_hInstanceMutex != nullptr) {
            ::CloseHandle(g_hInstanceMutex);
            g_hInstanceMutex = nullptr;
        }
    }
} g_appInstanceMutexCloser;
}  // namespace

BEGIN_MESSAGE_MAP(CQuillonApp, CWinAppEx)
    ON_COMMAND(ID_APP_ABOUT, &CQuillonApp::OnAppAbout)
    ON_COMMAND(ID_VISIT_HOMEPAGE, &CQuillonApp::OnVisitHomepage)
    ON_COMMAND(ID_FILE_NEW, &CWinAppEx::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinAppEx::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CQuillonApp::CQuillonApp() : CWinAppEx(TRUE), m_bUseHighColorIcons(TRUE) {}

void CQuillonApp::PreLoadState() {
    CContextMenuManager* menus = GetContextMenuManager();
    if (menus == nullptr)
        return;
    CString name;
    name.LoadString(IDS_EDIT_MENU);
    menus->AddMenu(name, IDR_POPUP_EDIT);
    name.LoadString(IDS_EXPLORER);
    menus->AddMenu(name, IDR_POPUP_EXPLORER);
}

BOOL CQuillonApp::LoadState(LPCTSTR section, CRuzaFrameImpl* frameImpl) {
    if (!CWinAppEx::LoadState(section, frameImpl))
        return FALSE;
    // Only a load of the default section brings in the images; OnClosingMainFrame saves them under
    // the same key.
    if (section == nullptr)
        userimages::LoadState(GetRegSectionPath(_T("\\") + CString(userimages::kStateKey)));
    return TRUE;
}

void CQuillonApp::OnClosingMainFrame(CRuzaFrameImpl* frameImpl) {
    CWinAppEx::OnClosingMainFrame(frameImpl);
    userimages::SaveState(GetRegSectionPath(_T("\\") + CString(userimages::kStateKey)));
}

BOOL CQuillonApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = 0xFF;
    ::InitCommonControlsEx(&controls);

    CWinAppEx::InitInstance();

    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }
    AfxEnableControlContainer();
    InitShellManager();
    // Comes before LoadStdProfileSettings, which reads the recent files from the place this key
    // selects.
    SetRegistryKey(_T("Taviro for PDF Repair"));
    LoadStdProfileSettings(4);
    InitContextMenuManager();
    InitKeyboardManager();

    if (g_dwInstanceMutexError == ERROR_ALREADY_EXISTS) {
        AfxMessageBox(_T("Another Instance of Taviro for PDF Repair is running "), MB_OK);
        return FALSE;
    }
    // A request to end from outside ends the program as a quit does: a run
    // stops, ends its child processes and removes its work folder first.
    // Work folders of runs that were killed outright go now.
    ::TavQuitOnTerminationSignals();
    // Placed after the instance check, so a second instance that is turned away never removes
    // folders.
    RemoveStaleWorkFolders(GetExecutableFolder());

    InitTooltipManager();
    CMFCToolTipInfo tooltipLook;
    tooltipLook.m_bVisualManagerTheme = TRUE;
    GetTooltipManager()->SetTooltipParams(0xFFFF, RUNTIME_CLASS(CMFCToolTipCtrl), &tooltipLook);

    CSingleDocTemplate* docTemplate = new CSingleDocTemplate(
        IDR_MAINFRAME, RUNTIME_CLASS(CQuillonDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuillonView));
    AddDocTemplate(docTemplate);

    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // A plain start creates the document, frame and view from the template here, so the template
    // has to be added first.
    if (!ProcessShellCommand(commandLine))
        return FALSE;
    if (m_pMainWnd == nullptr)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();

    // Each step gives nullptr when the one before found nothing, so the test of the view covers
    // the whole chain.
    POSITION templatePos = GetFirstDocTemplatePosition();
    CDocTemplate* first = templatePos != nullptr ? GetNextDocTemplate(templatePos) : nullptr;
    POSITION docPos = first != nullptr ? first->GetFirstDocPosition() : nullptr;
    CDocument* doc = docPos != nullptr ? first->GetNextDoc(docPos) : nullptr;
    POSITION viewPos = doc != nullptr ? doc->GetFirstViewPosition() : nullptr;
    CView* view = viewPos != nullptr ? doc->GetNextView(viewPos) : nullptr;
    // Posted, not sent: InitInstance returns and the message loop starts before the modal file
    // dialog opens.
    if (view != nullptr && view->GetSafeHwnd() != nullptr)
        view->PostMessage(UM_START_SELECT, 0, 0);
    return TRUE;
}

void CQuillonApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CQuillonApp::OnVisitHomepage() {
    ::ShellExecuteW(nullptr, L"open", kProductHomePage, nullptr, nullptr, SW_SHOW);
}

#include "app/MainFrame.h"

#include "app/ProductLinks.h"
#include "app/QuillonApp.h"
#include "app/UserImages.h"
#include "app/WizardMessages.h"
#include "res/quillon.h"
#include "ui/foundation/RuzaWindowGuard.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(WM_HELP, &CMainFrame::OnHelp)
    ON_COMMAND_RANGE(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_OFF_2007_AQUA, &CMainFrame::OnApplicationLook)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_OFF_2007_AQUA,
                               &CMainFrame::OnUpdateApplicationLook)
    ON_COMMAND(ID_SOFTWARE_HELP, &CMainFrame::OnSoftwareHelp)
    ON_COMMAND(ID_VISIT_HOMEPAGE, &CMainFrame::OnVisitHomepage)
    ON_COMMAND(ID_VIEW_CUSTOMIZE, &CMainFrame::OnViewCustomize)
END_MESSAGE_MAP()

namespace {
const UINT kFrameIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr LPCTSTR kFrameTitle = _T("Taviro for PDF Repair - Ver 15.01");
// The commands the personalised menus always show.
constexpr UINT kBasicCommands[] = {ID_FILE_NEW,
                                   ID_FILE_OPEN,
                                   ID_FILE_SAVE,
                                   ID_FILE_PRINT,
                                   ID_APP_EXIT,
                                   ID_EDIT_CUT,
                                   ID_EDIT_PASTE,
                                   ID_EDIT_UNDO,
                                   ID_APP_ABOUT,
                                   ID_VIEW_STATUS_BAR,
                                   0xE800 /* the toolbar's command */,
                                   ID_VIEW_APPLOOK_OFF_2003,
                                   ID_VIEW_APPLOOK_VS_2005,
                                   ID_VIEW_APPLOOK_OFF_2007_BLUE,
                                   ID_VIEW_APPLOOK_OFF_2007_SILVER,
                                   ID_VIEW_APPLOOK_OFF_2007_BLACK,
                                   ID_VIEW_APPLOOK_OFF_2007_AQUA,
                                   // ids that name no command of this program
                                   146,
                                   147,
                                   148,
                                   145};

// The Office 2007 style of each of the looks 215 to 218.
constexpr int kOffice2007Styles[] = {CMFCVisualManagerOffice2007::Office2007_LunaBlue,
                                     CMFCVisualManagerOffice2007::Office2007_ObsidianBlack,
                                     CMFCVisualManagerOffice2007::Office2007_Silver,
                                     CMFCVisualManagerOffice2007::Office2007_Aqua};

// The process's current folder, of any length, ending with a backslash.
CString FrameCurrentDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW((DWORD)buffer.size(), buffer.data());
        if (length == 0)
            return CString();
        if (length < buffer.size()) {
            CString folder(buffer.data(), (int)length);
            if (folder.Right(1) != _T("\\"))
                folder += _T('\\');
            return folder;
        }
        buffer.resize(length + 1);  // too small: length is the size needed
    }
}
// The message for a help call that failed with `error`; `page` is the page
// that no viewer could show.
CString FrameHelpFailureText(DWORD error, const CString& page) {
    CString text;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        text = _T("Taviro for PDF Repair.chm file not exist, please reinstall software ");
        break;
    case ERROR_BAD_FORMAT:
        text = _T("Taviro for PDF Repair.chm is damaged, please reinstall software ");
        break;
    case ERROR_NO_ASSOCIATION:
        text = _T("The help cannot be shown: no program on this computer opens web pages.\r\n"
                  "Install a web browser, or open this page in one:\r\n");
        text += page;
        break;
    case ERROR_DISK_FULL:
        text = _T("The help cannot be shown: the disk is full, and its pages could not be unpacked into "
                  "~/.cache/taviro/help.");
        break;
    default:
        text = _T("The help cannot be shown: its pages could not be unpacked into ~/.cache/taviro/help "
                  "(the folder cannot be written).");
        break;
    }
    return text;
}
}  // namespace

// A stored id that names no look is kept as it stands (see LookManagerClass).
CMainFrame::CMainFrame() { theApp.m_nApplicationLook = (UINT)theApp.GetInt(kLookEntry, kDefaultLook); }

CRuntimeClass* CMainFrame::LookManagerClass(UINT nLook) {
    switch (nLook) {
    case ID_VIEW_APPLOOK_WIN_2000:
        return RUNTIME_CLASS(CMFCVisualManager);
    case ID_VIEW_APPLOOK_OFF_XP:
        return RUNTIME_CLASS(CMFCVisualManagerOfficeXP);
    case ID_VIEW_APPLOOK_WIN_XP:
        return RUNTIME_CLASS(CMFCVisualManagerWindows);
    case ID_VIEW_APPLOOK_OFF_2003:
        return RUNTIME_CLASS(CMFCVisualManagerOffice2003);
    case ID_VIEW_APPLOOK_VS_2005:
        return RUNTIME_CLASS(CMFCVisualManagerVS2005);
    default:
        // The four 2007 looks, and any id that names no look: the 2007
        // manager in the style it has.
        return RUNTIME_CLASS(CMFCVisualManagerOffice2007);
    }
}

BOOL CMainFrame::IsLookAvailable(UINT nLook) {
    return nLook >= ID_VIEW_APPLOOK_WIN_2000 && nLook <= ID_VIEW_APPLOOK_OFF_2007_AQUA;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWndEx::PreCreateWindow(cs))
        return FALSE;
    cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE;
    cs.lpszName = kFrameTitle;
    return TRUE;
}

void CMainFrame::ActivateFrame(int nCmdShow) {
    // The window system keeps the maximized bit of a hidden window without
    // giving it the maximized size; showing it maximized does both.
    const bool plainShow = nCmdShow == -1 || nCmdShow == SW_SHOW || nCmdShow == SW_SHOWNORMAL;
    if (plainShow && !IsWindowVisible() && (GetStyle() & WS_MAXIMIZE) != 0) {
        ModifyStyle(WS_MAXIMIZE, 0);
        nCmdShow = SW_SHOWMAXIMIZED;
    }
    CFrameWndEx::ActivateFrame(nCmdShow);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWndEx::OnCreate(lpCreateStruct) == -1)
        return -1;
    OnApplicationLook(theApp.m_nApplicationLook);
    if (!m_menuBar.Create(this))
        return -1;
    // The frame is resizable: the bar carries the size grip.
    if (!m_statusBar.CreateEx(this, SBARS_SIZEGRIP, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kFrameIndicators, (int)(sizeof(kFrameIndicators) / sizeof(UINT))))
        return -1;
    // The key panes show the keys' state from the start, as every later
    // update does (blank while a lock key is off).
    m_statusBar.OnUpdateCmdUI(this, FALSE);
    // The message pane starts with the idle prompt.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // The menu bar docks at the top, in a row of its own; bars may dock on
    // every side, and panes auto-hide on every side.
    m_menuBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_menuBar);
    CDockingManager::SetDockingMode(DT_SMART);
    GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY);
    // The images of the menu commands: the 24-bit strip when the
    // application asks for high-colour icons.
    CMFCToolBar::AddToolBarForImageCollection(IDR_MENU_IMAGES, theApp.m_bUseHighColorIcons ? IDR_MENU_IMAGES_24 : 0);
    // Buttons and menu titles move when dragged with Alt held.
    CMFCToolBar::EnableQuickCustomization();
    // The user's own images, once per process; a file that is no strip of
    // 16 x 16 images leaves the wizard without them.
    if (!CMFCToolBar::HasUserImages()) {
        const userimages::Result loaded = userimages::LoadFile(userimages::kFileName, m_userImages);
        if (loaded == userimages::loaded && m_userImages.CopyTo(CMFCToolBar::GetUserImages()))
            CMFCToolBar::SetUserImagesInUse(TRUE);
        else if (loaded != userimages::missing)
            TRACE(_T("%s\n"), (LPCTSTR)userimages::Describe(loaded));
    }
    // The bars menu of a right click on any bar ends with Customize...;
    // the user's own toolbars take the ids the wizard reserves for them.
    CString customize;
    customize.LoadString(IDS_TOOLBAR_CUSTOMIZE);
    EnablePaneMenu(TRUE, ID_VIEW_CUSTOMIZE, customize);
    // The user's toolbars end with a Customize button whose menu adds and
    // removes their buttons.
    theApp.EnableUserToolbarCustomizeButton(ID_VIEW_CUSTOMIZE, customize);
    InitUserToolbars(nullptr, kFirstUserToolbar, kLastUserToolbar);
    // The personalised menus show these commands from the start; the others
    // once they have been used.
    CList<UINT, UINT> basicCommands;
    for (UINT id : kBasicCommands)
        basicCommands.AddTail(id);
    CMFCToolBar::SetBasicCommands(basicCommands);
    g_strCurrentDirectory = FrameCurrentDirectory();
    return 0;
}

void CMainFrame::OnViewCustomize() {
    // One sheet at a time: a second request brings the open one forward.
    if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) {
        open->SetActiveWindow();
        return;
    }
    // The menus are catalogued; shadows, labels, flat look and animations
    // may be switched.
    constexpr UINT kCustomizeFlags = AFX_CUSTOMIZE_MENU_SHADOWS | AFX_CUSTOMIZE_TEXT_LABELS |
                                     RUZA_CUSTOMIZE_LOOK_2000 | AFX_CUSTOMIZE_MENU_ANIMATIONS;
    auto* dialog = new CMFCToolBarsCustomizeDialog(this, TRUE, kCustomizeFlags);
    dialog->EnableUserDefinedToolbars();
    if (!dialog->Create())
        delete dialog;  // no window: the sheet is still ours
}

void CMainFrame::OnApplicationLook(UINT id) {
    CWaitCursor wait;
    theApp.m_nApplicationLook = id;
    if (id == ID_VIEW_APPLOOK_WIN_XP)
        CMFCVisualManagerWindows::m_b3DTabsXPTheme = TRUE;
    if (id >= ID_VIEW_APPLOOK_OFF_2007_BLUE && id <= ID_VIEW_APPLOOK_OFF_2007_AQUA)
        CMFCVisualManagerOffice2007::SetStyle(kOffice2007Styles[id - ID_VIEW_APPLOOK_OFF_2007_BLUE]);
    CMFCVisualManager::SetDefaultManager(LookManagerClass(id));
    if (id >= ID_VIEW_APPLOOK_OFF_2003)
        CDockingManager::SetDockingMode(DT_SMART);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    theApp.WriteInt(kLookEntry, (int)theApp.m_nApplicationLook);
}

void CMainFrame::OnUpdateApplicationLook(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsLookAvailable(pCmdUI->m_nID));
    pCmdUI->SetRadio(theApp.m_nApplicationLook == pCmdUI->m_nID);
}

LRESULT CMainFrame::OnHelp(WPARAM, LPARAM) {
    WinHelp(0, 0);
    return TRUE;
}

void CMainFrame::OnSoftwareHelp() { WinHelp(0, 0); }

void CMainFrame::WinHelp(DWORD_PTR, UINT) {
    const CString path = g_strCurrentDirectory + kHelpFileName;
    const DWORD attributes = ::GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        AfxMessageBox(_T("Taviro for PDF Repair.chm file not exist, please reinstall software "), MB_OK);
        return;
    }
    // The help call shows the file's first page in the desktop's viewer.
    if (::WinHelpW(GetSafeHwnd(), path, HELP_FINDER, 0))
        return;
    const DWORD error = ::GetLastError();
    AfxMessageBox(FrameHelpFailureText(error, TavGetLastHelpRequest().strPage), MB_OK);
}

void CMainFrame::OnClose() {
    const CRuzaWindowGuard guard(this);
    CView* view = GetActiveView();
    if (view != nullptr && view->GetSafeHwnd() != nullptr && view->SendMessage(UM_QUERY_BUSY) != 0) {
        AfxMessageBox(_T("Please stop current process"), MB_OK);
        return;
    }
    if (AfxMessageBox(_T("Do you want to close the software ?"), MB_YESNO) != IDYES || !guard.IsAlive())
        return;
    CFrameWndEx::OnClose();
}

void CMainFrame::OnVisitHomepage() { ::ShellExecuteW(nullptr, L"open", kProductHomePage, nullptr, nullptr, SW_SHOW); }

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    CFrameWndEx::OnGetMinMaxInfo(lpMMI);
    // The frame's own parts (border, caption, menu and status bars) around
    // the view's smallest size.
    CWnd* pView = GetDlgItem(AFX_IDW_PANE_FIRST);
    CRect rectWindow, rectView;
    GetWindowRect(&rectWindow);
    if (pView == nullptr || rectWindow.IsRectEmpty())
        return;
    pView->GetClientRect(&rectView);
    const int cxMin = kMinViewWidth + rectWindow.Width() - rectView.Width();
    const int cyMin = kMinViewHeight + rectWindow.Height() - rectView.Height();
    lpMMI->ptMinTrackSize.x = std::max<LONG>(lpMMI->ptMinTrackSize.x, cxMin);
    lpMMI->ptMinTrackSize.y = std::max<LONG>(lpMMI->ptMinTrackSize.y, cyMin);
}


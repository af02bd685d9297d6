// The main frame in this process: its window, the application looks, closing
// during and after a run, help from the start folder, the product's page.
#include "ShellTestSupport.h"
#include "tests/TestPaths.h"

#include "afxext/visualmanagers.h"
#include "app/WizardMessages.h"
#include "controls/commctrl.h"
#include "res/quillon.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using shelltest::FakeOpener;
using shelltest::MessageBoxes;
using shelltest::PressKey;
using shelltest::PumpAsTheLoop;
using shelltest::StartWizard;

namespace {

// What a command's update handler said.
class UpdateProbe : public CCmdUI {
public:
    BOOL enabled = -1;
    BOOL radio = -1;
    int check = -1;
    void SetCheck(int on) override { check = on; }
    void Enable(BOOL on) override {
        enabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetRadio(BOOL on) override { radio = on; }
};

UpdateProbe UpdateOf(CFrameWnd* frame, UINT id) {
    UpdateProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(frame, TRUE);
    return probe;
}

LRESULT CALLBACK FrameBusyView(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == UM_QUERY_BUSY)
        return 1;
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// The wizard's menu bar.
CRuzaMenuBar* WizardMenuBar(CMainFrame* frame) {
    return DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
}

std::vector<CString> BarTitles(const CRuzaMenuBar* bar) {
    std::vector<CString> titles;
    for (int i = 0; i < bar->GetCount(); ++i)
        titles.push_back(bar->GetButton(i)->m_strText);
    return titles;
}


void PressAltKey(WORD vk) {
    TavKeyInput(VK_MENU, TRUE);
    PumpAsTheLoop();
    PressKey(vk);
    TavKeyInput(VK_MENU, FALSE);
    PumpAsTheLoop();
}

void ClickAt(CWnd* wnd, CPoint client) {
    wnd->ClientToScreen(&client);
    TavAdvanceClock(1000);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, client.x, client.y);
    PumpAsTheLoop();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, client.x, client.y);
    PumpAsTheLoop();
}

const char* ManagerName() { return CRuzaVisualManager::GetInstance()->GetRuntimeClass()->m_lpszClassName; }

// The main frame closed as the user confirms it, and a new one opened in a
// folder: what a restart there gives.
CMainFrame* ReopenIn(const std::string& folder) {
    {
        MessageBoxes boxes;
        StartWizard()->SendMessage(WM_CLOSE);
    }
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(chdir(folder.c_str()), 0);
    return StartWizard();
}

}  // namespace

TEST(WizardFrame, StartsMaximizedWithItsTitleMenuAndStatusBar) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed());
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(_T("Taviro for PDF Repair - Ver 15.01")));
    // The menu is the menu bar's: the window shows none of its own.
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    CRuzaMenuBar* bar = WizardMenuBar(frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(BarTitles(bar), (std::vector<CString>{_T("&File"), _T("&View"), _T("&Help")}));
    CRuzaStatusBar* status = DYNAMIC_DOWNCAST(CRuzaStatusBar, frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(status, nullptr);
    // From the top: the menu bar, the view, the status bar at the bottom.
    CRect client, barPlace, viewPlace, statusPlace;
    frame->GetClientRect(client);
    bar->GetWindowRect(barPlace);
    frame->GetDlgItem(AFX_IDW_PANE_FIRST)->GetWindowRect(viewPlace);
    status->GetWindowRect(statusPlace);
    frame->ScreenToClient(barPlace);
    frame->ScreenToClient(viewPlace);
    frame->ScreenToClient(statusPlace);
    EXPECT_EQ(barPlace.top, 0);
    EXPECT_EQ(barPlace.Width(), client.Width());
    EXPECT_EQ(viewPlace.top, barPlace.bottom);
    EXPECT_EQ(viewPlace.bottom, statusPlace.top);
    EXPECT_EQ(statusPlace.bottom, client.bottom);
    // Titles and buttons move with Alt held; the personalised menus always
    // show the basic commands (Office 2003 among them, Windows 2000 not).
    EXPECT_TRUE(CRuzaToolBar::IsAltCustomization());
    const CList<UINT, UINT>& basic = CRuzaToolBar::GetBasicCommands();
    EXPECT_NE(basic.Find(ID_VIEW_APPLOOK_OFF_2003), nullptr);
    EXPECT_NE(basic.Find(ID_APP_ABOUT), nullptr);
    EXPECT_EQ(basic.Find(ID_VIEW_APPLOOK_WIN_2000), nullptr);
    EXPECT_EQ(basic.Find(ID_SOFTWARE_HELP), nullptr);
    EXPECT_EQ(status->GetItemID(1), (UINT)ID_INDICATOR_CAPS);
    EXPECT_EQ(status->GetItemID(3), (UINT)ID_INDICATOR_SCRL);
    DispatchPendingMessages();
    EXPECT_EQ(status->GetPaneText(0), CString(_T("Ready")));
    // The profile lives under the product's key and title.
    EXPECT_EQ(CString(theApp.m_pszRegistryKey), CString(_T("Taviro for PDF Repair")));
    EXPECT_EQ(CString(theApp.m_pszProfileName), CString(_T("Taviro for PDF Repair")));
}

// The colour an image of the shared strip shows at a point of the image.
COLORREF SharedImagePixel(int image, CPoint at) {
    CRuzaToolBarImages& strip = CRuzaToolBar::GetImages();
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(&screen, 32, 32);
    CBitmap* previous = dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, 32, 32, RGB(1, 2, 3));
    CRuzaImageDrawScope scope;
    if (strip.BeginDraw(scope)) {
        strip.Draw(&dc, 0, 0, image);
        strip.EndDraw(scope);
    }
    const COLORREF color = dc.GetPixel(at.x, at.y);
    dc.SelectObject(previous);
    ::ReleaseDC(nullptr, screen.Detach());
    return color;
}

TEST(WizardFrame, TheStatusBarShowsItsSizeGripOnlyWhileTheFrameIsRestored) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    auto* status = DYNAMIC_DOWNCAST(CRuzaStatusBar, frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->HasSizeGrip());
    EXPECT_TRUE(status->GetSizeGripRect().IsRectEmpty());  // maximized
    frame->ShowWindow(SW_RESTORE);
    ASSERT_FALSE(frame->IsZoomed());
    CRect grip = status->GetSizeGripRect(), client;
    status->GetClientRect(client);
    EXPECT_FALSE(grip.IsRectEmpty());
    EXPECT_EQ(grip.right, client.right);
    EXPECT_EQ(grip.bottom, client.bottom);
}

TEST(WizardFrame, MenuCommandsTakeTheirImagesFromTheHighColourStrip) {
    ASSERT_NE(StartWizard(), nullptr);
    CRuzaToolBarImages& strip = CRuzaToolBar::GetImages();
    // The application asks for high-colour icons: the 24-bit bitmap is the
    // one appended, the 16-colour one of the toolbar's own id is not.
    const int first = strip.GetResourceOffset(IDR_MENU_IMAGES_24);
    ASSERT_GE(first, 0);
    EXPECT_LT(strip.GetResourceOffset(IDR_MENU_IMAGES), 0);
    EXPECT_GE(strip.GetCount(), first + 4);
    EXPECT_EQ(strip.GetImageSize(), CSize(16, 16));

    const UINT commands[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_APP_ABOUT};
    for (int i = 0; i < 4; ++i) {
        int image = -1;
        ASSERT_TRUE(CRuzaToolBar::GetDefaultImage(commands[i], image)) << i;
        EXPECT_EQ(image, first + i);
        EXPECT_EQ(CRuzaCommandManager::GetInstance()->GetCmdImage(commands[i], FALSE), first + i);
    }
    // The pictures themselves: pixels of the 24-bit artwork.
    int image = -1;
    CRuzaToolBar::GetDefaultImage(ID_FILE_NEW, image);
    EXPECT_EQ(SharedImagePixel(image, CPoint(4, 8)), RGB(240, 196, 80));
    CRuzaToolBar::GetDefaultImage(ID_FILE_SAVE, image);
    EXPECT_EQ(SharedImagePixel(image, CPoint(12, 8)), RGB(46, 150, 72));
    CRuzaToolBar::GetDefaultImage(ID_APP_ABOUT, image);
    EXPECT_EQ(SharedImagePixel(image, CPoint(4, 8)), RGB(30, 90, 180));
}

TEST(WizardFrame, KeysFollowTheMenuLabels) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    HACCEL table = frame->m_hAccelTable;
    ASSERT_NE(table, nullptr);
    std::vector<ACCEL> keys(::CopyAcceleratorTableW(table, nullptr, 0));
    ::CopyAcceleratorTableW(table, keys.data(), (int)keys.size());
    auto commandOf = [&](BYTE flags, WORD key) {
        for (const ACCEL& a : keys)
            if ((a.fVirt & ~0x80) == (flags | FVIRTKEY) && a.key == key)
                return (int)a.cmd;
        return -1;
    };
    // Labels: "&Select File(s)\tCtrl+O", "Rem&ove File(s)\tCtrl+D", "&Repair\tCtrl+R".
    EXPECT_EQ(commandOf(FCONTROL, 'O'), ID_FILE_NEW);
    EXPECT_EQ(commandOf(FCONTROL, 'D'), ID_FILE_OPEN);
    EXPECT_EQ(commandOf(FCONTROL, 'R'), ID_FILE_SAVE);
    EXPECT_EQ(commandOf(FCONTROL, 'N'), -1);
    EXPECT_EQ(commandOf(FCONTROL, 'S'), -1);
    // The File menu of the menu bar, as its items show.
    CRuzaMenuBar* bar = WizardMenuBar(frame);
    ASSERT_NE(bar, nullptr);
    auto* file = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, bar->GetButton(0));
    ASSERT_NE(file, nullptr);
    std::vector<std::pair<UINT, CString>> items;
    for (POSITION pos = file->GetCommands().GetHeadPosition(); pos != nullptr;) {
        auto* item = static_cast<CRuzaToolbarButton*>(file->GetCommands().GetNext(pos));
        items.emplace_back(item->m_nID, item->m_strText);
    }
    EXPECT_EQ(items, (std::vector<std::pair<UINT, CString>>{{ID_FILE_NEW, _T("&Select File(s)\tCtrl+O")},
                                                            {ID_FILE_OPEN, _T("Rem&ove File(s)\tCtrl+D")},
                                                            {ID_FILE_SAVE, _T("&Repair\tCtrl+R")},
                                                            {0, _T("")},
                                                            {ID_APP_EXIT, _T("E&xit")}}));
}

TEST(WizardFrame, ContextMenusAreRegisteredByName) {
    ASSERT_NE(StartWizard(), nullptr);
    CContextMenuManager* menus = theApp.GetContextMenuManager();
    ASSERT_NE(menus, nullptr);
    struct Case {
        LPCTSTR name;
        UINT firstCommand;
    } cases[] = {{_T("Edit"), ID_EDIT_CUT}, {_T("Explorer"), ID_FILE_OPEN}};
    for (const Case& c : cases) {
        HMENU menu = menus->GetMenuByName(c.name);
        ASSERT_NE(menu, nullptr) << (LPCSTR)CStringA(c.name);
        EXPECT_EQ(::GetMenuItemID(::GetSubMenu(menu, 0), 0), c.firstCommand);
    }
}

TEST(WizardFrame, StoredLookIsTakenAsItStandsAndAStringIsTheDefault) {
    ASSERT_NE(StartWizard(), nullptr);
    struct Case {
        int stored;
        UINT look;
    } cases[] = {{209, 209}, {210, 210}, {214, 214}, {218, 218}, {219, 219}, {999, 999},
                 {0, 0},     {-1, 0xFFFFFFFF}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        theApp.WriteInt(CMainFrame::kLookEntry, c.stored);
        CMainFrame* unopened = new CMainFrame;
        EXPECT_EQ(theApp.m_nApplicationLook, c.look) << c.stored;
        delete unopened;
    }
    // The setting is read as a number: a text there is no number.
    theApp.WriteProfileString(CWinAppEx::kSettingsSection, CMainFrame::kLookEntry, _T("216"));
    CMainFrame* unopened = new CMainFrame;
    EXPECT_EQ(theApp.m_nApplicationLook, CMainFrame::kDefaultLook);
    delete unopened;
    theApp.WriteInt(CMainFrame::kLookEntry, ID_VIEW_APPLOOK_WIN_2000);
}

// A stored id that names no look opens the 2007 manager in the style it
// has; the id is kept, stored back, and no look item is marked.
TEST(WizardFrame, AnUnknownStoredLookOpensThe2007ManagerAsItIsAndMarksNoItem) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_OFF_2007_BLACK);
    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_WIN_2000);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    for (int stored : {999, 5}) {
        SCOPED_TRACE(stored);
        theApp.WriteInt(CMainFrame::kLookEntry, stored);
        frame = ReopenIn(here);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(theApp.m_nApplicationLook, (UINT)stored);
        EXPECT_STREQ(ManagerName(), "CMFCVisualManagerOffice2007");
        EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 1) << "the style it had";
        for (UINT id = ID_VIEW_APPLOOK_WIN_2000; id <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++id)
            EXPECT_FALSE(UpdateOf(frame, id).radio) << id;
        EXPECT_EQ(theApp.GetInt(CMainFrame::kLookEntry, 0), stored);
    }
    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_WIN_2000);
}

TEST(WizardFrame, LookCommandsInstallTheirLookAndOnlyExistingLooksCanBeChosen) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT id;
        const char* manager;
        BOOL enabled;
    } cases[] = {
        {ID_VIEW_APPLOOK_WIN_2000, "CMFCVisualManager", TRUE},
        {ID_VIEW_APPLOOK_OFF_XP, "CMFCVisualManagerOfficeXP", TRUE},
        {ID_VIEW_APPLOOK_WIN_XP, "CMFCVisualManagerWindows", TRUE},
        {ID_VIEW_APPLOOK_OFF_2003, "CMFCVisualManagerOffice2003", TRUE},
        {ID_VIEW_APPLOOK_VS_2005, "CMFCVisualManagerVS2005", TRUE},
        {ID_VIEW_APPLOOK_OFF_2007_BLUE, "CMFCVisualManagerOffice2007", TRUE},
        {ID_VIEW_APPLOOK_OFF_2007_BLACK, "CMFCVisualManagerOffice2007", TRUE},
        {ID_VIEW_APPLOOK_OFF_2007_SILVER, "CMFCVisualManagerOffice2007", TRUE},
        {ID_VIEW_APPLOOK_OFF_2007_AQUA, "CMFCVisualManagerOffice2007", TRUE},
        {ID_VIEW_APPLOOK_WIN_2000, "CMFCVisualManager", TRUE},
    };
    for (const Case& c : cases) {
        const UINT before = theApp.m_nApplicationLook;
        const CString managerBefore(ManagerName());
        frame->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(UpdateOf(frame, c.id).enabled, c.enabled) << c.id;
        if (c.enabled) {
            EXPECT_EQ(theApp.m_nApplicationLook, c.id);
            EXPECT_STREQ(ManagerName(), c.manager);
            EXPECT_EQ(theApp.GetInt(CMainFrame::kLookEntry, 0), (int)c.id);
        } else {
            EXPECT_EQ(theApp.m_nApplicationLook, before) << c.id;
            EXPECT_EQ(CString(ManagerName()), managerBefore) << c.id;
        }
        for (UINT id = ID_VIEW_APPLOOK_WIN_2000; id <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++id)
            EXPECT_EQ(UpdateOf(frame, id).radio, id == theApp.m_nApplicationLook) << c.id << " " << id;
    }
    // The looks the layer lacks draw as their nearest: the system's themed
    // look as the base look, the development environment's as 2003.
    EXPECT_FALSE(CMainFrame::LookManagerClass(ID_VIEW_APPLOOK_WIN_XP)->IsDerivedFrom(RUNTIME_CLASS(CRuzaVisualManagerXP)));
    EXPECT_TRUE(CMainFrame::LookManagerClass(ID_VIEW_APPLOOK_VS_2005)->IsDerivedFrom(RUNTIME_CLASS(CRuzaVisualManager2003)));
    EXPECT_EQ(CMainFrame::LookManagerClass(ID_VIEW_APPLOOK_OFF_2007_SILVER), RUNTIME_CLASS(CMFCVisualManagerOffice2007));
}

// The four Office 2007 looks load their style (215 blue 0, 216 black 1,
// 217 silver 3, 218 aqua 2); a restart opens with the stored one; going
// back to 210 gives the base look again; at 8 bits per pixel 215 stays
// chosen and stored and answers as the 2003 look.
TEST(WizardFrame, TheOffice2007LooksLoadTheirStyleAndAStoredOneOpensWithIt) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    const struct {
        UINT id;
        int style;
    } cases[] = {{ID_VIEW_APPLOOK_OFF_2007_BLUE, 0},
                 {ID_VIEW_APPLOOK_OFF_2007_BLACK, 1},
                 {ID_VIEW_APPLOOK_OFF_2007_SILVER, 3},
                 {ID_VIEW_APPLOOK_OFF_2007_AQUA, 2}};
    for (const auto& c : cases) {
        frame->SendMessage(WM_COMMAND, c.id);
        auto* look = DYNAMIC_DOWNCAST(CRuzaVisualManager2007, CRuzaVisualManager::GetInstance());
        ASSERT_NE(look, nullptr) << c.id;
        EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), c.style) << c.id;
        EXPECT_TRUE(look->IsStyleLoaded()) << c.id;
        EXPECT_TRUE(UpdateOf(frame, c.id).radio);
        EXPECT_EQ(theApp.GetInt(CMainFrame::kLookEntry, 0), (int)c.id);
    }
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    theApp.WriteInt(CMainFrame::kLookEntry, ID_VIEW_APPLOOK_OFF_2007_SILVER);
    frame = ReopenIn(here);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(theApp.m_nApplicationLook, (UINT)ID_VIEW_APPLOOK_OFF_2007_SILVER);
    EXPECT_STREQ(ManagerName(), "CMFCVisualManagerOffice2007");
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 3);

    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_WIN_2000);
    EXPECT_STREQ(ManagerName(), "CMFCVisualManager");

    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_OFF_2007_BLUE);
    auto* look = DYNAMIC_DOWNCAST(CRuzaVisualManager2007, CRuzaVisualManager::GetInstance());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->GetPlannerDrawFlags(), 0x6F1Fu);
    const int bits = GetGlobalData().bitsPerPixel;
    GetGlobalData().bitsPerPixel = 8;
    EXPECT_EQ(look->GetPlannerDrawFlags(), 0u) << "the 2003 look's answer";
    EXPECT_EQ(theApp.GetInt(CMainFrame::kLookEntry, 0), (int)ID_VIEW_APPLOOK_OFF_2007_BLUE);
    GetGlobalData().bitsPerPixel = bits;
    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_WIN_2000);
}

TEST(WizardFrame, ClosingIsRefusedWhileBusyAndConfirmedAfter) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    const HWND hwnd = frame->GetSafeHwnd();
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);

    MessageBoxes boxes;
    ASSERT_TRUE(::SetWindowSubclass(view->GetSafeHwnd(), &FrameBusyView, 1, 0));
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(_T("Please stop current process")));
    EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, (UINT)MB_OK);
    EXPECT_TRUE(::IsWindow(hwnd));
    ::RemoveWindowSubclass(view->GetSafeHwnd(), &FrameBusyView, 1);

    // The menu's Exit goes through the framework to the same question.
    boxes.Clear();
    boxes.Answer(IDNO);
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(_T("Do you want to close the software ?")));
    EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, (UINT)MB_YESNO);
    EXPECT_TRUE(::IsWindow(hwnd));

    boxes.Clear();
    frame->SendMessage(WM_CLOSE);  // answered Yes
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST(WizardFrame, HelpIsLookedForInTheFolderTheProgramStartedIn) {
    apptest::ScratchDir folder("help");
    char startFolder[4096];
    ASSERT_NE(getcwd(startFolder, sizeof(startFolder)), nullptr);
    CMainFrame* frame = ReopenIn(folder.Host());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(g_strCurrentDirectory, folder.Win() + _T("\\"));

    FakeOpener opener;
    MessageBoxes boxes;
    const CString missing(_T("Taviro for PDF Repair.chm file not exist, please reinstall software "));
    frame->SendMessage(WM_COMMAND, ID_SOFTWARE_HELP);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, missing);
    // A folder of that name is no help file either.
    folder.MakeFolder("Taviro for PDF Repair.chm");
    frame->SendMessage(WM_HELP);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, missing);

    rmdir(folder.Host("Taviro for PDF Repair.chm").c_str());
    // The help file the build places beside the program: F1 and Software
    // Help show its first page, unpacked into the user's cache.
    {
        std::string program = taviro_test::kWizardProgram;
        program.resize(program.rfind('/'));
        std::ifstream built(program + "/Taviro for PDF Repair.chm", std::ios::binary);
        folder.Write("Taviro for PDF Repair.chm",
                     std::string(std::istreambuf_iterator<char>(built), std::istreambuf_iterator<char>()));
    }
    setenv("XDG_CACHE_HOME", folder.Host("cache").c_str(), 1);
    frame->SendMessage(WM_HELP);  // F1
    frame->SendMessage(WM_COMMAND, ID_SOFTWARE_HELP);
    EXPECT_EQ(boxes.Shown().size(), 2u);
    const std::vector<std::string> opened = opener.Requests(2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "file://" + folder.Host("cache/taviro/help/") +
                             opened[0].substr(opened[0].rfind('/') - 16, 16) + "/index.htm");
    EXPECT_EQ(opened[0], opened[1]);
    std::ifstream page(opened[0].substr(7)), source(std::string(taviro_test::kSourceDir) + "/res/help/index.htm");
    const std::string shown{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    EXPECT_EQ(shown, std::string(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()));
    EXPECT_NE(shown.find("href=\"messages.htm\""), std::string::npos);

    // Without a program that shows web pages, a message says so and names
    // the page; it does not ask for a reinstall.
    {
        apptest::ScratchDir nothing("no-viewer");
        const std::string oldPath = getenv("PATH");
        setenv("PATH", nothing.Host().c_str(), 1);
        frame->SendMessage(WM_HELP);
        setenv("PATH", oldPath.c_str(), 1);
        ASSERT_EQ(boxes.Shown().size(), 3u);
        const CString text = boxes.Shown()[2].text;
        EXPECT_EQ(text.Find(_T("reinstall")), -1) << (LPCWSTR)text;
        EXPECT_EQ(text.Find(_T("The help cannot be shown: no program on this computer opens web pages.")), 0)
            << (LPCWSTR)text;
        EXPECT_NE(text.Find(CString(TavPathFromPosix(opened[0].substr(7)).c_str())), -1) << (LPCWSTR)text;
    }
    // A damaged help file is named so.
    folder.Write("Taviro for PDF Repair.chm", "help");
    frame->SendMessage(WM_HELP);
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[3].text, CString(_T("Taviro for PDF Repair.chm is damaged, please reinstall software ")));
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(chdir(startFolder), 0);
}

TEST(WizardFrame, CurrentFolderTextIsNotLimitedInLength) {
    apptest::ScratchDir folder("longcwd");
    std::string deep = folder.Host();
    for (int i = 0; i < 6; ++i) {
        deep += "/" + std::string(60, (char)('a' + i));
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    char startFolder[4096];
    ASSERT_NE(getcwd(startFolder, sizeof(startFolder)), nullptr);
    ASSERT_NE(ReopenIn(deep), nullptr);
    const CString expected = CString(TavPathFromPosix(deep).c_str()) + _T("\\");
    EXPECT_GT(expected.GetLength(), MAX_PATH);
    EXPECT_EQ(g_strCurrentDirectory, expected);
    EXPECT_EQ(chdir(startFolder), 0);
}

TEST(WizardFrame, HomePageCommandOpensTheProductsPage) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    FakeOpener opener;
    frame->SendMessage(WM_COMMAND, ID_VISIT_HOMEPAGE);
    const std::vector<std::string> opened = opener.Requests();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.taviro.example/pdf-repair/");
}

TEST(WizardFrame, TheApplicationLookIsChosenThroughTheMenuBarByKeys) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CRuzaMenuBar* bar = WizardMenuBar(frame);
    ASSERT_NE(bar, nullptr);
    frame->OnCmdMsg(ID_VIEW_APPLOOK_WIN_2000, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(theApp.m_nApplicationLook, (UINT)ID_VIEW_APPLOOK_WIN_2000);
    frame->SetActiveWindow();
    frame->GetDlgItem(AFX_IDW_PANE_FIRST)->SetFocus();
    PumpAsTheLoop();
    // Alt+V opens View, A its Application Look, 3 chooses Office 2003.
    PressAltKey('V');
    int open = -1;
    bar->GetDroppedDownMenu(&open);
    ASSERT_EQ(open, 1);
    PressKey('A');
    ASSERT_NE(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_NE(CRuzaPopupMenu::GetActiveMenu()->GetParentPopupMenu(), nullptr) << "the looks open in a sub-menu";
    PressKey('3');
    PumpAsTheLoop();
    EXPECT_EQ(theApp.m_nApplicationLook, (UINT)ID_VIEW_APPLOOK_OFF_2003);
    EXPECT_STREQ(ManagerName(), "CMFCVisualManagerOffice2003");
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr) << "the choice closes the menus";
    bar->GetDroppedDownMenu(&open);
    EXPECT_EQ(open, -1);
}

TEST(WizardFrame, TheHelpMenuShowsItsBasicCommandsUntilExpandedByMouse) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CRuzaMenuBar* bar = WizardMenuBar(frame);
    ASSERT_NE(bar, nullptr);
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    CRuzaMenuBar::SetShowAllCommandsDelay(FALSE);  // only the click expands here
    ClickAt(bar, bar->GetButton(2)->m_rect.CenterPoint());
    CRuzaPopupMenu* popup = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, nullptr);
    auto commands = [](CRuzaPopupMenu* menu) {
        std::vector<UINT> ids;
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            ids.push_back(menu->GetMenuItem(i)->m_nID);
        return ids;
    };
    // Software help and the homepage were never used: About and the
    // show-all item.
    std::vector<UINT> shown = commands(popup);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (UINT)ID_APP_ABOUT);
    CRuzaToolbarMenuButton* showAll = popup->GetMenuItem(1);
    ASSERT_TRUE(showAll->IsKindOf(RUNTIME_CLASS(CRuzaShowAllButton)));
    CRect place = showAll->m_rect;
    ClickAt(popup->GetMenuBar(), place.CenterPoint());
    popup = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(commands(popup), (std::vector<UINT>{ID_SOFTWARE_HELP, ID_VISIT_HOMEPAGE, ID_APP_ABOUT}));
    PressKey(VK_ESCAPE);
    CRuzaMenuBar::SetShowAllCommandsDelay(TRUE);
    CRuzaMenuBar::SetShowAllCommands(FALSE);
}

TEST(WizardFrame, ViewStatusBarHidesAndShowsTheStatusBarThroughTheMenu) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    auto* status = DYNAMIC_DOWNCAST(CRuzaStatusBar, frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(status, nullptr);
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(view, nullptr);
    const auto viewBottom = [&] {
        CRect place;
        view->GetWindowRect(place);
        frame->ScreenToClient(place);
        return place.bottom;
    };
    CRect client, statusPlace;
    frame->GetClientRect(client);
    status->GetWindowRect(statusPlace);
    frame->ScreenToClient(statusPlace);
    for (int round = 0; round < 2; ++round) {
        const BOOL shown = (status->GetStyle() & WS_VISIBLE) != 0;
        EXPECT_EQ(UpdateOf(frame, ID_VIEW_STATUS_BAR).check, shown ? 1 : 0) << round;
        // View > Status Bar by its mnemonics.
        PressAltKey('V');
        PressKey('S');
        EXPECT_EQ((status->GetStyle() & WS_VISIBLE) != 0, !shown) << round;
        EXPECT_EQ(viewBottom(), shown ? client.bottom : statusPlace.top) << round;
    }
    EXPECT_TRUE(status->IsWindowVisible());
}

// What the frame's window surface shows over a window's client area after
// every waiting paint ran.
struct ShownPixels {
    CSize size;
    std::vector<COLORREF> pixels;  // row by row
};

ShownPixels ShownOver(CMainFrame* frame, CWnd* wnd) {
    frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect window, client;
    frame->GetWindowRect(window);
    wnd->GetClientRect(client);
    wnd->ClientToScreen(client);
    client.OffsetRect(-window.TopLeft());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(frame->GetSafeHwnd())));
    ShownPixels shown{client.Size(), {}};
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            shown.pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return shown;
}

// The client rectangle in which two sights of one window differ; empty when
// they are alike.
CRect Differing(const ShownPixels& a, const ShownPixels& b) {
    if (a.size != b.size)
        return CRect(CPoint(0, 0), b.size);
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < a.size.cy; ++y)
        for (int x = 0; x < a.size.cx; ++x)
            if (a.pixels[(size_t)y * a.size.cx + x] != b.pixels[(size_t)y * b.size.cx + x])
                box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                            std::max<int>(box.bottom, y + 1));
    return box.left == INT_MAX ? CRect() : box;
}

// The part of a window's client area its paint leaves as it was: a colour
// no look uses is put there first, then the window draws itself again.
CRect LeftUnpainted(CMainFrame* frame, CWnd* wnd) {
    constexpr COLORREF kSentinel = RGB(1, 254, 3);
    {
        CWindowDC dc(wnd);
        CRect client, window;
        wnd->GetClientRect(client);
        wnd->ClientToScreen(client);
        wnd->GetWindowRect(window);
        client.OffsetRect(-window.TopLeft());
        dc.FillSolidRect(client, kSentinel);
    }
    wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ShownPixels shown = ShownOver(frame, wnd);
    // Compared with a sight of nothing but the colour: what differs is
    // every pixel drawn over it.
    for (COLORREF& pixel : shown.pixels)
        pixel = pixel == kSentinel ? kSentinel : 0;
    return Differing(ShownPixels{shown.size, std::vector<COLORREF>(shown.pixels.size(), 0)}, shown);
}

std::string Describe(const CRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A command chosen by keys leaves the menu bar as it was before the menu
// opened, and the view and status bar, which View > Status Bar shrinks,
// grows and shows again, show what they draw now and draw every pixel of
// themselves: nothing of the view's old place stays between them. In the
// classic look and in the wizard's own Office look.
TEST(WizardFrame, AMenuCommandByKeysLeavesTheMenuBarViewAndStatusBarAsTheyNowDraw) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CRuzaMenuBar* bar = WizardMenuBar(frame);
    ASSERT_NE(bar, nullptr);
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(view, nullptr);
    auto* status = DYNAMIC_DOWNCAST(CRuzaStatusBar, frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(status, nullptr);
    const UINT lookBefore = (UINT)theApp.GetInt(CMainFrame::kLookEntry, ID_VIEW_APPLOOK_OFF_2007_BLUE);
    for (UINT look : {(UINT)ID_VIEW_APPLOOK_WIN_2000, (UINT)ID_VIEW_APPLOOK_OFF_2007_BLUE}) {
        frame->SendMessage(WM_COMMAND, look);
        PumpAsTheLoop();
        const ShownPixels barBefore = ShownOver(frame, bar);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::to_string(look) + " round " + std::to_string(round));
            // Alt alone puts the menu bar in charge of the keys, then the
            // title's and the item's mnemonics.
            PressKey(VK_MENU);
            PressKey('V');
            PressKey('S');
            EXPECT_EQ((status->GetStyle() & WS_VISIBLE) != 0, round == 1);
            EXPECT_EQ(Describe(Differing(barBefore, ShownOver(frame, bar))), Describe(CRect()));
            for (CWnd* wnd : {(CWnd*)view, (CWnd*)status}) {
                if (!wnd->IsWindowVisible())
                    continue;
                const ShownPixels shown = ShownOver(frame, wnd);
                wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                EXPECT_EQ(Describe(Differing(shown, ShownOver(frame, wnd))), Describe(CRect()));
                EXPECT_EQ(Describe(LeftUnpainted(frame, wnd)), Describe(CRect()));
            }
        }
    }
    EXPECT_TRUE(status->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, lookBefore);
}

// View > Status Bar is the layer frame's own bar toggle: the wizard's frame
// finds the same handlers for the command and its update as a bare frame of
// the layer does, none of its own.
TEST(WizardFrame, ViewStatusBarIsTheFramesGenericBarToggle) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CFrameWndEx bare;
    for (UINT code : {(UINT)CN_COMMAND, (UINT)CN_UPDATE_COMMAND_UI}) {
        AFX_CMDHANDLERINFO wizard{}, layer{};
        ASSERT_TRUE(frame->OnCmdMsg(ID_VIEW_STATUS_BAR, (int)code, nullptr, &wizard)) << code;
        ASSERT_TRUE(bare.OnCmdMsg(ID_VIEW_STATUS_BAR, (int)code, nullptr, &layer)) << code;
        EXPECT_EQ(wizard.pEntry, layer.pEntry) << code;
        EXPECT_EQ(wizard.pTarget, frame) << code;
    }
}

TEST(WizardFrame, TheStatusBarShowsTheCommandPromptsOfTheMenus) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    auto* status = DYNAMIC_DOWNCAST(CRuzaStatusBar, frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(status, nullptr);
    CString prompt;
    ASSERT_TRUE(prompt.LoadString(ID_FILE_NEW));
    prompt = prompt.Left(prompt.Find(_T('\n')) >= 0 ? prompt.Find(_T('\n')) : prompt.GetLength());
    ASSERT_FALSE(prompt.IsEmpty());
    // The File menu by its mnemonic: its first item is highlighted.
    PressAltKey('F');
    ASSERT_NE(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(status->GetPaneText(0), prompt);
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    PumpAsTheLoop();
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(status->GetPaneText(0), CString(_T("Ready")));
}

// The frame's window surface between the window's top edge and its client
// area, after every waiting paint ran.
ShownPixels ShownAboveClient(CMainFrame* frame) {
    frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect window, client;
    frame->GetWindowRect(window);
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    const CSize size(window.Width(), client.top - window.top);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(frame->GetSafeHwnd())));
    ShownPixels shown{size, {}};
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            shown.pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return shown;
}

// Restored by a double click on its caption, as the wizard starts, the
// frame shows its look's caption right above its client area and draws all
// it has between them again: nothing of the maximized layout's menu bar row
// stays under the caption. Again after a look change to the classic look
// and back, each made while maximized, which keeps the caption on the
// screen.
TEST(WizardFrame, RestoredByItsCaptionTheFrameShowsNothingOfTheMaximizedLayout) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    const UINT lookBefore = (UINT)theApp.GetInt(CMainFrame::kLookEntry, ID_VIEW_APPLOOK_OFF_2007_BLUE);
    for (UINT look : {0u, (UINT)ID_VIEW_APPLOOK_WIN_2000, lookBefore}) {
        SCOPED_TRACE(std::to_string(look));
        if (!frame->IsZoomed())
            frame->ShowWindow(SW_SHOWMAXIMIZED);
        if (look != 0)
            frame->SendMessage(WM_COMMAND, look);
        PumpAsTheLoop();
        ASSERT_TRUE(frame->IsZoomed());
        // Maximized, in any look, the caption is on the screen.
        CRect window, work;
        frame->GetWindowRect(window);
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_GE(window.top + GetGlobalUtils().GetWindowFrameSize(frame).cy, work.top);
        const CPoint caption(window.CenterPoint().x, window.top + ::GetSystemMetrics(SM_CYCAPTION) / 2);
        for (int click = 0; click < 2; ++click) {
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, caption.x, caption.y);
            PumpAsTheLoop();
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, caption.x, caption.y);
            PumpAsTheLoop();
        }
        ASSERT_FALSE(frame->IsZoomed());
        CRect client;
        frame->GetWindowRect(window);
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        const int border = GetGlobalUtils().GetWindowFrameSize(frame).cy;
        EXPECT_LE(client.top - window.top, border + ::GetSystemMetrics(SM_CYCAPTION));
        const ShownPixels shown = ShownAboveClient(frame);
        // Every pixel there is the frame's: a colour no look uses put over
        // it is gone after the frame draws itself again.
        constexpr COLORREF kSentinel = RGB(1, 254, 3);
        {
            CWindowDC dc(frame);
            dc.FillSolidRect(0, 0, shown.size.cx, shown.size.cy, kSentinel);
        }
        frame->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const ShownPixels fresh = ShownAboveClient(frame);
        EXPECT_EQ(std::count(fresh.pixels.begin(), fresh.pixels.end(), kSentinel), 0);
        EXPECT_EQ(Describe(Differing(shown, fresh)), Describe(CRect()));
    }
}

// The menu bar dragged off the frame by its gripper floats; the view takes
// its place at once, the run's idle time not needed, and shows nothing of
// the bar. Docked again, the view gives the place back.
TEST(WizardFrame, TheMenuBarDraggedOffTheFrameLeavesItsPlaceToTheView) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CRuzaMenuBar* bar = WizardMenuBar(frame);
    ASSERT_NE(bar, nullptr);
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(view, nullptr);
    auto viewTop = [&] {
        CRect place;
        view->GetWindowRect(place);
        frame->ScreenToClient(place);
        return place.top;
    };
    CRect barPlace;
    bar->GetWindowRect(barPlace);
    ASSERT_EQ(viewTop(), barPlace.Height());
    const CPoint grip(barPlace.left + 3, barPlace.CenterPoint().y);
    TavAdvanceClock(1000);
    TavMouseInput(MOUSEEVENTF_MOVE, grip.x, grip.y);
    PumpAsTheLoop();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, grip.x, grip.y);
    PumpAsTheLoop();
    for (int step = 1; step <= 20; ++step) {
        TavMouseInput(MOUSEEVENTF_MOVE, grip.x + step * 20, grip.y + step * 15);
        PumpAsTheLoop();
    }
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, grip.x + 400, grip.y + 300);
    PumpAsTheLoop();
    ASSERT_TRUE(bar->IsFloating());
    EXPECT_EQ(viewTop(), 0);
    const ShownPixels shown = ShownOver(frame, view);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(Describe(Differing(shown, ShownOver(frame, view))), Describe(CRect()));

    frame->DockControlBar(bar);
    PumpAsTheLoop();
    EXPECT_FALSE(bar->IsFloating());
    bar->GetWindowRect(barPlace);
    frame->ScreenToClient(barPlace);
    EXPECT_EQ(barPlace.top, 0);
    EXPECT_EQ(viewTop(), barPlace.bottom);
}

namespace {

// The menu bar docked on any side stays inside the status bar: the status
// bar remains the frame's outermost bar at the bottom.
TEST(WizardFrame, TheStatusBarStaysOutermostWhereverTheMenuBarDocks) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    auto* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    CWnd* statusBar = frame->GetControlBar(AFX_IDW_STATUS_BAR);
    ASSERT_NE(menuBar, nullptr);
    ASSERT_NE(statusBar, nullptr);
    // The dock bars of the bottom, left and top sides.
    for (UINT side : {0xE81Eu, 0xE81Cu, 0xE81Bu}) {
        SCOPED_TRACE(side);
        frame->DockControlBar(menuBar, side);
        frame->RecalcLayout();
        shelltest::PumpAsTheLoop();
        CRect bar, status, client;
        menuBar->GetWindowRect(bar);
        statusBar->GetWindowRect(status);
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        EXPECT_LE(bar.bottom, status.top) << "menu bar " << bar.top << "-" << bar.bottom << ", status bar " << status.top;
        EXPECT_EQ(status.bottom, client.bottom);
    }
}

}  // namespace

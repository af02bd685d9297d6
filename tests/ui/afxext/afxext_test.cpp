// The extended application: its name and settings, the menus it keeps by
// name, the tooltip kinds it sets at once, the state it reads when its frame
// is loaded and saves when it closes; the frame's menu bar, which takes the
// frame's menu.
#include "afxext/afxext.h"

#include "registry/registry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "tests/ui/frames/FrameTestPeer.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// LoadFrame finds the frame's resources by this one number, and the menu bar later reports the
// same number as its default menu (128 in, 128 out).
constexpr UINT kAfxextFrame = 128;
constexpr UINT kAfxextPopup = 200;
constexpr UINT kAfxextBare = 130;  // a string, no menu

class CProbeAppEx : public CWinAppEx {
public:
    // Counts the calls over the whole run, because one application object serves every test. A
    // test therefore compares it with the value it read just before, not with zero.
    int preLoads = 0;
    void PreLoadState() override { ++preLoads; }
};
// Shared by all the tests, so a version, pinned path or setting changed in one stays for the next
// unless it is put back.
CProbeAppEx theApp;

// InitInstance runs on the first call only, and later calls answer the kept result. Each test
// starts with this call, so it can run alone or in any order, and a failed start stops them all.
BOOL AfxextInitOnce() {
    static const BOOL done = theApp.InitInstance();
    return done;
}

}  // namespace

TEST(ExtendedApp, TakesItsNameFromItsTitleAndKeepsIntegersUnderItsKey) {
    ASSERT_TRUE(AfxextInitOnce());
    EXPECT_EQ(CString(theApp.m_pszAppName), CString(_T("Probe Title")));
    theApp.SetRegistryKey(_T("Probe Maker"));
    // Nothing is stored under the name yet, so the second argument comes back as the default.
    EXPECT_EQ(theApp.GetInt(_T("Look"), 42), 42);
    ASSERT_TRUE(theApp.WriteInt(_T("Look"), 211));
    EXPECT_EQ(theApp.GetInt(_T("Look"), 42), 211);
    // A negative number goes through an unsigned registry value: -5 is held as 0xFFFFFFFB and must
    // come back as -5.
    ASSERT_TRUE(theApp.WriteInt(_T("Look"), -5));
    EXPECT_EQ(theApp.GetInt(_T("Look"), 42), -5);

    HKEY key = nullptr;
    // Reads the value past the application's own functions, which shows where it lies: maker, then
    // the title as the application's name, then the settings.
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Probe Maker\\Probe Title\\Settings", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // The size goes in as the room in the buffer and comes out as the bytes read, so it must be
    // set before the query.
    DWORD value = 0, size = sizeof(value), type = 0;
    EXPECT_EQ(::RegQueryValueExW(key, L"Look", nullptr, &type, (LPBYTE)&value, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ((int)value, -5);
    ::RegCloseKey(key);
}

TEST(ExtendedApp, ContextMenusAreKeptByNameOnce) {
    ASSERT_TRUE(AfxextInitOnce());
    ASSERT_TRUE(theApp.InitContextMenuManager());
    CContextMenuManager* menus = theApp.GetContextMenuManager();
    ASSERT_NE(menus, nullptr);
    // The bars and frames of the layer reach the same manager.
    EXPECT_EQ(::GetContextMenuManager(), static_cast<CRuzaContextMenuManager*>(menus));
    EXPECT_TRUE(menus->AddMenu(_T("Edit"), kAfxextPopup));
    HMENU edit = menus->GetMenuByName(_T("Edit"));
    ASSERT_NE(edit, nullptr);
    // The loaded menu is a bar whose first item is a popup, so the commands are one level down, in
    // submenu 0.
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(edit, 0), 0), 0xE122u);

    EXPECT_FALSE(menus->AddMenu(_T("Edit"), kAfxextPopup));  // the name is taken
    // The refused second call must leave the first menu in place: the handle is the same one, not
    // a reloaded copy.
    EXPECT_EQ(menus->GetMenuByName(_T("Edit")), edit);
    EXPECT_FALSE(menus->AddMenu(_T(""), kAfxextPopup));
    EXPECT_FALSE(menus->AddMenu(nullptr, kAfxextPopup));
    // There is no menu to load under 999. The failed call must not take the name either, which the
    // next lookup shows by answering NULL.
    EXPECT_FALSE(menus->AddMenu(_T("Missing"), 999));
    EXPECT_EQ(menus->GetMenuByName(_T("Missing")), nullptr);
    EXPECT_EQ(menus->GetMenuByName(nullptr), nullptr);
}

TEST(ExtendedApp, TooltipLookIsSetForEveryKindOfTheMask) {
    ASSERT_TRUE(AfxextInitOnce());
    ASSERT_TRUE(theApp.InitTooltipManager());
    CTooltipManager* tips = theApp.GetTooltipManager();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(g_pTooltipManager, tips);
    CMFCToolTipInfo look;
    look.m_bVisualManagerTheme = TRUE;

    // The mask is a set of bits, while the factory and GetParams take the kind as an index. The
    // edit and button bits together must reach kinds 0 and 6 and leave the other kinds plain.
    struct Case {
        UINT mask;
        std::vector<int> themed;  // kinds given the class and the look
    } cases[] = {
        {RUZA_TOOLTIP_TYPE_EDIT | RUZA_TOOLTIP_TYPE_BUTTON, {0, 6}},
        {0xFFFF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        // Takes class and look away from all kinds first. Without this, kinds themed by an earlier
        // case would still be themed here and a mask that is too narrow would not be told apart.
        tips->SetTooltipParams(0xFFFF, nullptr, nullptr);
        tips->SetTooltipParams(c.mask, RUNTIME_CLASS(CMFCToolTipCtrl), &look);
        for (int index = 0; index < RUZA_TOOLTIP_TYPES; ++index) {
            const bool themed = std::find(c.themed.begin(), c.themed.end(), index) != c.themed.end();
            CToolTipCtrl* tip = nullptr;
            ASSERT_TRUE(CRuzaTooltipFactory::CreateTooltipObject(tip, (UINT)index));
            // Answers NULL for a plain tooltip control, so the cast itself tells whether the kind
            // was given the class.
            CMFCToolTipCtrl* own = DYNAMIC_DOWNCAST(CMFCToolTipCtrl, tip);
            EXPECT_EQ(own != nullptr, themed) << c.mask << " " << index;
            if (own != nullptr) {
                EXPECT_TRUE(own->GetParams().m_bVisualManagerTheme);
            }
            // The manager's stored look is checked as well as the control's, because kinds outside
            // the mask make no control that could show it.
            EXPECT_EQ(tips->GetParams(index).m_bVisualManagerTheme, themed ? TRUE : FALSE);
            // The factory hands the object over to its caller. No window was created for it, so a
            // plain delete ends it.
            delete tip;
        }
    }
}

TEST(ExtendedFrame, LoadingReadsTheApplicationsStateAndTheMenuBarTakesTheFramesMenu) {
    ASSERT_TRUE(AfxextInitOnce());
    const int before = theApp.preLoads;
    // A frame window deletes itself when its window is destroyed, so it is made with new, ended
    // with DestroyWindow, and not touched afterwards.
    CFrameWndEx* frame = new CFrameWndEx;
    ASSERT_TRUE(frame->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(theApp.preLoads, before + 1);
    // Read before the bar is made, since the bar takes the menu off the window and the handle
    // could not be had from there later.
    const HMENU menu = ::GetMenu(frame->GetSafeHwnd());
    ASSERT_NE(menu, nullptr);
    CMFCMenuBar bar;
    ASSERT_TRUE(bar.Create(frame));
    // The bar shows the frame's menu; the window shows none of its own.
    EXPECT_EQ(bar.GetHMenu(), menu);
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    EXPECT_EQ(bar.GetDlgCtrlID(), 0xE806);
    // The frame finds the bar by its control id, so the bar must carry exactly this id.
    EXPECT_EQ(frame->GetControlBar(0xE806), &bar);
    ASSERT_EQ(bar.GetCount(), 1);
    EXPECT_EQ(bar.GetButton(0)->m_strText, CString(_T("&File")));
    EXPECT_TRUE(bar.GetButton(0)->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)));
    EXPECT_EQ(bar.GetDefaultMenuResId(), kAfxextFrame);
    frame->DestroyWindow();
    // The bar is a child window, so it goes down with the frame's window, while the C++ object on
    // the stack lives on with no handle.
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);

    // A frame without a menu gets an empty bar.
    CFrameWndEx* bare = new CFrameWndEx;
    ASSERT_TRUE(bare->LoadFrame(kAfxextBare, WS_OVERLAPPEDWINDOW));
    CMFCMenuBar none;
    // A missing menu is not a failure: creation succeeds and the bar has a NULL menu and no
    // buttons.
    EXPECT_TRUE(none.Create(bare));
    EXPECT_EQ(none.GetHMenu(), nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    bare->DestroyWindow();
}

namespace {

// A frame that makes its menu bar while it is created, as the wizard's
// frame does, so that the application's state reaches the bar.
class CBarFrameEx : public CFrameWndEx {
public:
    // A member, so the bar object lives exactly as long as the frame object, which deletes itself.
    CMFCMenuBar menuBar;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        // The base goes first, and if it fails the bar is not tried. Answering -1 makes Windows
        // give up the window, so LoadFrame fails too.
        if (CFrameWndEx::OnCreate(cs) == -1 || !menuBar.Create(this))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// OnCreate is not virtual here: the message reaches it only through this map. Without the entry
// the base's handler would run and the bar would never be made.
BEGIN_MESSAGE_MAP(CBarFrameEx, CFrameWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

std::vector<CString> BarTexts(const CRuzaToolBar& bar) {
    // Keeps the buttons' order, so comparing two lists checks number, order and text at once.
    std::vector<CString> texts;
    for (int i = 0; i < bar.GetCount(); ++i)
        texts.push_back(bar.GetButton(i)->m_strText);
    return texts;
}

// The application's registry key and profile for a test's duration (the
// menu bar keeps its lists under them); the earlier ones come back after.
class CProfileScope {
public:
    // The initializers take the earlier pointers and flags before the body replaces them.
    CProfileScope()
        : m_key(theApp.m_pszRegistryKey),
          m_profile(theApp.m_pszProfileName),
          m_ownsKey(theApp.m_bOwnsRegistryKey),
          m_ownsProfile(theApp.m_bOwnsProfileName) {
        theApp.m_pszRegistryKey = _T("Probe Maker");
        theApp.m_pszProfileName = _T("Probe Profile");
        // The new strings are literals and must never be freed, so the ownership flags change
        // together with the pointers.
        theApp.m_bOwnsRegistryKey = FALSE;
        theApp.m_bOwnsProfileName = FALSE;
    }
    ~CProfileScope() {
        // Each pointer goes back with its own flag. A restored string with the wrong flag would be
        // leaked or freed by the wrong owner.
        theApp.m_pszRegistryKey = m_key;
        theApp.m_pszProfileName = m_profile;
        theApp.m_bOwnsRegistryKey = m_ownsKey;
        theApp.m_bOwnsProfileName = m_ownsProfile;
    }
    // A copy would restore the fields a second time, perhaps after another scope had set them.
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    LPCTSTR m_key;
    LPCTSTR m_profile;
    BOOL m_ownsKey;
    BOOL m_ownsProfile;
};

// The path is worked out from the application's current key and profile, so call this only while a
// CProfileScope is alive.
void DeleteMenuBarState() {
    CRuzaRegistryHolder holder;
    // The lists are kept with the application's workspace.
    holder.Create(FALSE, FALSE).DeleteKey(theApp.GetRegSectionPath(), FALSE);
}

}  // namespace

TEST(ExtendedFrame, ClosingSavesTheMenuBarsListsAndTheNextFrameShowsThem) {
    ASSERT_TRUE(AfxextInitOnce());
    // Declared before the first deletion and destroyed after the last one, so both work on the
    // probe's own keys.
    const CProfileScope profile;
    DeleteMenuBarState();
    auto* first = new CBarFrameEx;  // deletes itself with its window
    ASSERT_TRUE(first->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
    ASSERT_EQ(BarTexts(first->menuBar), std::vector<CString>{CString(_T("&File"))});
    // Position -1 appends. The added button is not in the menu resource, so it can only show up in
    // the next frame by way of the saved list.
    ASSERT_GE(first->menuBar.InsertButton(CRuzaToolbarButton(0xE141, -1, _T("E&xit"), FALSE, FALSE), -1), 0);
    // Closing is what saves, so the message is sent rather than the window destroyed. SendMessage
    // returns after the close is handled, so the list is stored before the second frame loads.
    first->SendMessage(WM_CLOSE);

    auto* second = new CBarFrameEx;
    ASSERT_TRUE(second->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(BarTexts(second->menuBar), (std::vector<CString>{CString(_T("&File")), CString(_T("E&xit"))}))
        << "the list the first frame saved when it closed";
    second->DestroyWindow();

    // Nothing saved: the menu's own items.
    DeleteMenuBarState();
    auto* third = new CBarFrameEx;
    ASSERT_TRUE(third->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(BarTexts(third->menuBar), std::vector<CString>{CString(_T("&File"))});
    third->DestroyWindow();
    DeleteMenuBarState();
}

// ---------------------------------------------------------------- the application's workspace

#include "ui/toolbars/RuzaArchiveGate.h"

namespace {

// Raw values under a part of the application's workspace section, as
// another program or a damaged store leaves them.
class CWorkspaceValues {
public:
    // The given path must end in a backslash, which is cut off here. The key is created when it is
    // not there yet.
    explicit CWorkspaceValues(const CString& key) {
        ::RegCreateKeyExW(HKEY_CURRENT_USER, key.Left(key.GetLength() - 1), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &m_key, nullptr);
    }
    ~CWorkspaceValues() { ::RegCloseKey(m_key); }
    CWorkspaceValues(const CWorkspaceValues&) = delete;
    CWorkspaceValues& operator=(const CWorkspaceValues&) = delete;
    void Int(LPCTSTR name, int value) {
        ::RegSetValueExW(m_key, name, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    }
    // The byte count includes the closing zero: "20" is three characters, six bytes.
    void Text(LPCTSTR name, LPCTSTR text) {
        ::RegSetValueExW(m_key, name, 0, REG_SZ, (const BYTE*)text, (DWORD)((wcslen(text) + 1) * sizeof(wchar_t)));
    }
    // An empty vector is allowed and leaves a value that exists with no bytes, which is not the
    // same as a missing value.
    void Bytes(LPCTSTR name, const std::vector<BYTE>& bytes) {
        ::RegSetValueExW(m_key, name, 0, REG_BINARY, bytes.data(), (DWORD)bytes.size());
    }

private:
    HKEY m_key = nullptr;
};

// The workspace section emptied before and after a test; the version the
// application holds is put back.
class CWorkspaceScope {
public:
    CWorkspaceScope() : m_major(theApp.m_nMajorVersion), m_minor(theApp.m_nMinorVersion) { Clear(); }
    // Clears while the probe's profile still holds. The pinned lists are emptied too, since they
    // live in the shared application object and not only in the registry.
    ~CWorkspaceScope() {
        Clear();
        theApp.m_nMajorVersion = m_major;
        theApp.m_nMinorVersion = m_minor;
        theApp.GetPinnedPaths(TRUE).RemoveAll();
        theApp.GetPinnedPaths(FALSE).RemoveAll();
    }
    CWorkspaceScope(const CWorkspaceScope&) = delete;
    CWorkspaceScope& operator=(const CWorkspaceScope&) = delete;
    static void Clear() {
        CRuzaRegistryHolder holder;
        holder.Create(FALSE, FALSE).DeleteKey(theApp.GetRegSectionPath(), FALSE);
    }

private:
    // Must stay the first member: it is then set before the constructor clears the section and
    // undone after the destructor has cleared it.
    const CProfileScope m_profile;
    int m_major;
    int m_minor;
};

// The part starts with its own backslash and the answer ends in one, which the callers cut off
// before they open the key.
CString WorkspaceKey(LPCTSTR part) {
    // Below HKEY_CURRENT_USER: the path without its root's "SOFTWARE".
    return theApp.GetRegSectionPath(part);
}

}  // namespace

TEST(ExtendedAppWorkspace, InitInstanceInstallsTheApplicationAndExitClearsIt) {
    ASSERT_TRUE(AfxextInitOnce());
    EXPECT_EQ(GetAppWorkspace(), static_cast<CRuzaAppWorkspace*>(&theApp));
    EXPECT_FALSE(IsAppWorkspaceAutoDeleted()) << "the application object is not the layer's to delete";
    EXPECT_EQ(theApp.m_strRegSection, CString(_T("Workspace")));
    // Undoes the installation for the whole program, so the lines after the check have to put it
    // back.
    theApp.ExitInstance();
    EXPECT_EQ(GetAppWorkspace(), nullptr);
    // Back as the other tests expect it.
    SetAppWorkspace(&theApp);
    // AfxextInitOnce will not run InitInstance again, so what the exit took down is built up by
    // hand.
    theApp.InitContextMenuManager();
    theApp.InitTooltipManager();
    theApp.InitShellManager();
}

TEST(ExtendedAppWorkspace, LoadingReadsTheSavedVersionAndCountsBadNumbersAsNotSet) {
    ASSERT_TRUE(AfxextInitOnce());
    const CWorkspaceScope scope;
    // The major number fills the bits from 16 up, and the minor's two decimal digits become two
    // hex digits above a zero: 6 and 41 give 0x60000 + 0x410 = 0x60410. Anything out of range,
    // missing, of the wrong type or newer than 21.0 gives -1. Zero is a version of its own and
    // loads.
    struct Case {
        const char* what;
        int major, minor;  // INT_MIN: not written
        bool minorAsText;
        int version;
    } cases[] = {
        {"this program's", 21, 0, false, 0x150000},
        {"an older one", 10, 0, false, 0xA0000},
        {"two-digit minor", 6, 41, false, 0x60410},
        {"zero", 0, 0, false, 0},
        {"highest minor", 1, 99, false, 0x10990},
        {"negative major", -1, 0, false, -1},
        {"negative minor", 9, -5, false, -1},
        {"minor above 99", 9, 100, false, -1},
        {"major above 32767", 32768, 0, false, -1},
        {"huge major", 0x7FFFFFFF, 0, false, -1},
        {"newer major", 22, 0, false, -1},
        {"newer minor", 21, 1, false, -1},
        {"minor missing", 9, INT_MIN, false, -1},
        {"major missing", INT_MIN, 20, false, -1},
        {"minor of the wrong type", 9, 20, true, -1},
    };
    for (const Case& c : cases) {
        CWorkspaceScope::Clear();
        {
            // The inner block closes the key before the state is read.
            CWorkspaceValues values(WorkspaceKey(_T("\\RuzaControlBarVersion")));
            if (c.major != INT_MIN) values.Int(_T("Major"), c.major);
            if (c.minorAsText) values.Text(_T("Minor"), _T("20"));
            else if (c.minor != INT_MIN) values.Int(_T("Minor"), c.minor);
        }
        // No case expects 5.5, so a load that leaves the old numbers standing is noticed.
        theApp.m_nMajorVersion = theApp.m_nMinorVersion = 5;
        const int preLoads = theApp.preLoads;
        const BOOL loaded = theApp.LoadState(nullptr, nullptr);
        EXPECT_EQ(theApp.preLoads, preLoads + 1) << c.what << ": PreLoadState comes first";
        EXPECT_EQ(theApp.GetDataVersion(), c.version) << c.what;
        EXPECT_EQ(loaded != FALSE, c.version != -1) << c.what;
    }
    // Nothing saved at all: not set.
    CWorkspaceScope::Clear();
    theApp.LoadState(nullptr, nullptr);
    EXPECT_EQ(theApp.GetDataVersion(), -1);

    // Another section (the full-screen state) is read in its own place.
    {
        // This section lies beside the workspace section, not below it, so clearing the workspace
        // does not remove it and the test deletes it at the end.
        CWorkspaceValues values(GetRegistryPath(_T("FullScreenState\\RuzaControlBarVersion")));
        values.Int(_T("Major"), 9);
        values.Int(_T("Minor"), 20);
    }
    EXPECT_TRUE(theApp.LoadState(_T("FullScreenState"), nullptr));
    EXPECT_EQ(theApp.GetDataVersion(), 0x90200);
    // Reading the other section must not linger: neither its version nor its name stays behind as
    // the application's own.
    EXPECT_FALSE(theApp.LoadState(nullptr, nullptr)) << "the own section still has none";
    EXPECT_EQ(theApp.m_strRegSection, CString(_T("Workspace")));
    CRuzaRegistryHolder holder;
    holder.Create(FALSE, FALSE).DeleteKey(GetRegistryPath(_T("FullScreenState")), FALSE);
}

TEST(ExtendedAppWorkspace, SavingWritesAVersionThatPassesEveryGate) {
    ASSERT_TRUE(AfxextInitOnce());
    const CWorkspaceScope scope;
    // Starts from "not set", so the version read back can only be one that saving wrote.
    theApp.m_nMajorVersion = theApp.m_nMinorVersion = -1;
    theApp.PinPath(TRUE, _T("C:\\Docs\\A.pdf"), TRUE);
    theApp.PinPath(FALSE, _T("C:\\Docs"), TRUE);
    theApp.OnClosingMainFrame(nullptr);
    // Forgets everything held in memory, so that what the checks find has come from the registry.
    theApp.m_nMajorVersion = theApp.m_nMinorVersion = -1;
    theApp.GetPinnedPaths(TRUE).RemoveAll();
    theApp.GetPinnedPaths(FALSE).RemoveAll();
    ASSERT_TRUE(theApp.LoadState(nullptr, nullptr));
    EXPECT_EQ(theApp.m_nMajorVersion, CWinAppEx::kDataVersionMajor);
    EXPECT_EQ(theApp.m_nMinorVersion, CWinAppEx::kDataVersionMinor);
    // Every gate of the layer's loaders, with the release excluded where
    // one is.
    const struct {
        int min, excluded;
    } gates[] = {{0x18001, -1}, {0x60200, -1}, {0x60410, -1}, {0x60410, 0x70000}, {0x60720, 0x70000},
                 {0x60520, 0x70000}, {0x60210, 0x70000}, {0x60500, 0x70000}, {0x60710, 0x70000},
                 {0x90200, -1}, {0xA0000, -1}};
    // The gates look at the version just loaded, so the load must come first. Version 21.0 is
    // 0x150000, above the highest minimum here, 0xA0000, and equal to no excluded release.
    for (const auto& g : gates) EXPECT_TRUE(RuzaArchiveFieldPresent(g.min, g.excluded)) << std::hex << g.min;
    EXPECT_TRUE(RuzaArchiveSavedMajorAbove(20));
    // Pinned with capitals and asked for in small letters: paths are compared without regard to
    // case.
    EXPECT_TRUE(theApp.IsPinned(TRUE, _T("c:\\docs\\a.pdf"))) << "the pinned lists come back";
    EXPECT_TRUE(theApp.IsPinned(FALSE, _T("C:\\Docs")));
}

TEST(ExtendedAppWorkspace, StoredPlacementsThatCannotPlaceAWindowAreNotLoaded) {
    ASSERT_TRUE(AfxextInitOnce());
    const CWorkspaceScope scope;
    CRect rect;
    int flags = 0, show = 0;
    EXPECT_FALSE(theApp.LoadWindowPlacement(rect, flags, show)) << "nothing stored";

    ASSERT_TRUE(theApp.StoreWindowPlacement(CRect(10, 20, 810, 620), 2, SW_SHOWMAXIMIZED));
    ASSERT_TRUE(theApp.LoadWindowPlacement(rect, flags, show));
    EXPECT_EQ(rect, CRect(10, 20, 810, 620));
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(show, SW_SHOWMAXIMIZED);

    // Only a rectangle without a positive size is refused, such as 500 to 100, a width of -400.
    // Huge or off-screen ones load unchanged, so fitting them to a monitor is left to the caller.
    // A show command out of range, 99 or -3, loads as SW_SHOWNORMAL.
    struct Case {
        const char* what;
        CRect stored;
        int showCmd;
        bool loads;
        int showOut;
    } cases[] = {
        {"zero size", CRect(10, 10, 10, 10), SW_SHOWNORMAL, false, 0},
        {"negative width", CRect(500, 10, 100, 300), SW_SHOWNORMAL, false, 0},
        {"negative height", CRect(10, 300, 500, 10), SW_SHOWNORMAL, false, 0},
        {"huge", CRect(-100000, -100000, 100000, 100000), SW_SHOWNORMAL, true, SW_SHOWNORMAL},
        {"off every monitor", CRect(50000, 50000, 50800, 50600), SW_SHOWNORMAL, true, SW_SHOWNORMAL},
        {"show command too big", CRect(0, 0, 800, 600), 99, true, SW_SHOWNORMAL},
        {"negative show command", CRect(0, 0, 800, 600), -3, true, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        // Storing does not judge the values, it succeeds for the bad ones too; the checks are made
        // on loading.
        ASSERT_TRUE(theApp.StoreWindowPlacement(c.stored, 0, c.showCmd));
        // Values that no case stores, so an untouched output can be told from a written one.
        rect = CRect(1, 2, 3, 4);
        show = -7;
        EXPECT_EQ(theApp.LoadWindowPlacement(rect, flags, show) != FALSE, c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(rect, c.stored) << c.what;
            EXPECT_EQ(show, c.showOut) << c.what;
        } else {
            EXPECT_EQ(rect, CRect(1, 2, 3, 4)) << c.what << ": the caller's rectangle is left alone";
        }
    }

    // A truncated section: the rectangle cut short, the show command
    // missing, a number stored as text.
    struct Damage {
        const char* what;
        // A whole rectangle is four 32-bit numbers, 16 bytes; the first row gives only 8. Empty
        // means "leave it alone" in the rows that damage something else.
        std::vector<BYTE> rectBytes;
        bool showMissing;
        bool flagsAsText;
    } damages[] = {
        {"rectangle cut short", {1, 0, 0, 0, 2, 0, 0, 0}, false, false},
        {"rectangle empty", {}, false, false},
        {"show command missing", {}, true, false},
        {"flags as text", {}, false, true},
    };
    for (const Damage& d : damages) {
        CWorkspaceScope::Clear();
        // Starts from a complete, valid section, so the one damage made next is the only reason
        // for the load to fail.
        ASSERT_TRUE(theApp.StoreWindowPlacement(CRect(0, 0, 800, 600), 0, SW_SHOWNORMAL));
        {
            CWorkspaceValues values(WorkspaceKey(_T("\\WindowPlacement")));
            // An empty vector is written only when neither flag is set, that is for the "rectangle
            // empty" row. The last two rows keep their good rectangle.
            if (!d.rectBytes.empty() || (!d.showMissing && !d.flagsAsText)) values.Bytes(_T("MainWindowRect"), d.rectBytes);
            // Writing under the same name replaces the number with text, so the value is there but
            // has the wrong type.
            if (d.flagsAsText) values.Text(_T("Flags"), _T("0"));
        }
        if (d.showMissing) {
            HKEY key = nullptr;
            const CString path = WorkspaceKey(_T("\\WindowPlacement"));
            ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, path.Left(path.GetLength() - 1), 0, KEY_ALL_ACCESS, &key),
                      ERROR_SUCCESS);
            ::RegDeleteValueW(key, L"ShowCmd");
            ::RegCloseKey(key);
        }
        EXPECT_FALSE(theApp.LoadWindowPlacement(rect, flags, show)) << d.what;
    }
}

TEST(ExtendedAppWorkspace, UserToolbarsGetTheApplicationsCustomizeCommandWhileItIsEnabled) {
    ASSERT_TRUE(AfxextInitOnce());
    // The button needs both a command and the enabled flag: 126 switched off gives none, and
    // neither does command 0 switched on.
    struct Case {
        UINT command;
        BOOL enabled;
        bool button;
    } cases[] = {{126, TRUE, true}, {126, FALSE, false}, {0, TRUE, false}};
    for (const Case& c : cases) {
        // Set before the toolbar is created, because the toolbar is given its button at creation.
        theApp.EnableUserToolbarCustomizeButton(c.command, _T("Customize..."), c.enabled);
        CFrameWndEx* frame = new CFrameWndEx;  // deletes itself with its window
        ASSERT_TRUE(frame->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->SetUserToolbarIds(0xE800, 0xE809);
        CRuzaToolBar* bar = CRuzaFrameTestPeer::Impl(*frame).CreateUserToolbar(_T("Mine"));
        // The toolbar itself must be made in all the cases; only its button depends on the
        // setting.
        ASSERT_NE(bar, nullptr) << c.command << " " << c.enabled;
        CCustomizeButton* button = bar->GetCustomizeButton();
        EXPECT_EQ(button != nullptr, c.button) << c.command << " " << c.enabled;
        if (button != nullptr) {
            EXPECT_EQ(button->GetCustomizeCmdId(), (int)c.command);
            EXPECT_EQ(button->GetCustomizeText(), CString(_T("Customize...")));
        }
        EXPECT_TRUE(CRuzaFrameTestPeer::Impl(*frame).DeleteUserToolbar(bar));
        frame->DestroyWindow();
    }
    // The setting lives in the shared application object, so it is switched off for the tests that
    // follow.
    theApp.EnableUserToolbarCustomizeButton(0, nullptr, FALSE);
}

// The client area's saved layout "MDITabsState": round trips of the MDI
// tabs and the plain MDI windows, restored placements as stored unless
// unsound, a missing value, which leaves the open windows as they are, and
// values that are empty, truncated or out of range, which close them all.
#include "../controls/ControlsTestSupport.h"

#include "afx/mdi.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/panes/RuzaTabWnd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const TCHAR kMDITabsStateProfile[] = _T("MDITabsStateTest");

// A child that names its document by its title.
class CMDITabsStateChild : public CRuzaMDIChildWnd {
public:
    LPCTSTR GetDocumentName(CObject**) override {
        GetWindowText(m_strDocument);
        return m_strDocument;
    }

private:
    CString m_strDocument;
};

// A frame that opens a document, and a further window of one, as a child
// titled with its name.
class CMDITabsStateFrame : public CRuzaMDIFrameWnd {
public:
    std::vector<std::wstring> opened, reopened;

    CRuzaMDIChildWnd* CreateDocumentWindow(LPCTSTR name, CObject*) override {
        opened.push_back(name);
        return Make(name);
    }
    CRuzaMDIChildWnd* CreateNewWindow(LPCTSTR name, CObject*) override {
        reopened.push_back(name);
        return Make(name);
    }

private:
    CRuzaMDIChildWnd* Make(LPCTSTR name) {
        auto* child = new CMDITabsStateChild;
        if (!child->Create(NULL, name, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150), this))
            return nullptr;
        return child;
    }
};

class MDITabsState : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        frame = new CMDITabsStateFrame;
        ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        hwnd = frame->GetSafeHwnd();
        ctltest::Pump();
    }
    void TearDown() override {
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        ctltest::Pump();
        ControlsTest::TearDown();
    }
    CMDITabsStateChild* Open(LPCTSTR title, CRect rect = CRect(0, 0, 200, 150)) {
        auto* child = new CMDITabsStateChild;
        EXPECT_TRUE(child->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rect, frame));
        ctltest::Pump();
        return child;
    }
    CRuzaMainClientAreaWnd& Client() { return frame->m_wndClientArea; }
    CRuzaTabWnd& Tabs() { return Client().GetMDITabs(); }
    std::vector<std::wstring> Labels() {
        std::vector<std::wstring> labels;
        for (int i = 0; i < Tabs().GetTabsNum(); ++i) {
            CString label;
            Tabs().GetTabLabel(i, label);
            labels.push_back((LPCTSTR)label);
        }
        return labels;
    }
    // The children's titles, bottom-most first.
    std::vector<std::wstring> Children() {
        std::vector<std::wstring> titles;
        for (HWND child = ::GetWindow(Client().GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(child)) == nullptr) continue;
            wchar_t text[64] = {0};
            ::GetWindowTextW(child, text, 64);
            titles.insert(titles.begin(), text);
        }
        return titles;
    }
    static CString Key(int index) {
        CString key;
        key.Format(_T("%sMDIClientArea-%d"), (LPCTSTR)GetRegistryPath(_T("MDIClientArea"), kMDITabsStateProfile),
                   index);
        return key;
    }
    static std::vector<BYTE> ReadValue(int index) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        LPBYTE bytes = NULL;
        UINT size = 0;
        std::vector<BYTE> value;
        if (registry.Open(Key(index)) && registry.ReadBinary(_T("MDITabsState"), &bytes, &size) && bytes != NULL)
            value.assign(bytes, bytes + size);
        delete[] bytes;
        return value;
    }
    static void WriteValue(int index, std::vector<BYTE> value) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(Key(index)));
        ASSERT_TRUE(registry.WriteBinary(_T("MDITabsState"), value.empty() ? nullptr : value.data(),
                                         (UINT)value.size()));
    }
    CRect Normal(CWnd* child) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        child->GetWindowPlacement(&placement);
        return placement.rcNormalPosition;
    }

    CMDITabsStateFrame* frame = nullptr;
    HWND hwnd = NULL;
};

TEST_F(MDITabsState, MDITabsComeBackInOrderWithLabelsColoursOptionsAndTheActiveTab) {
    CRuzaMDITabOptions options;
    options.m_nTabsLocation = CRuzaBaseTabWnd::LOCATION_BOTTOM;
    options.m_bEnableTabSwap = FALSE;
    frame->EnableMDITabs(TRUE, options);
    Open(_T("A"));
    CMDITabsStateChild* b = Open(_T("B"));
    Open(_T("C"));
    Tabs().SetTabBkColor(1, RGB(10, 200, 30));
    b->MDIActivate();
    ctltest::Pump();
    ASSERT_EQ(Tabs().GetActiveTab(), 1);
    ASSERT_TRUE(frame->SaveMDIState(kMDITabsStateProfile));

    Client().CloseAllWindows(NULL);
    frame->EnableMDITabs(FALSE, CRuzaMDITabOptions());
    ctltest::Pump();
    ASSERT_TRUE(Children().empty());
    ASSERT_TRUE(frame->LoadMDIState(kMDITabsStateProfile));
    ctltest::Pump();
    EXPECT_EQ(frame->opened, (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(Tabs().GetActiveTab(), 1);
    EXPECT_EQ(frame->MDIGetActive()->GetSafeHwnd(), Tabs().GetTabWnd(1)->GetSafeHwnd());
    EXPECT_EQ(Tabs().GetTabBkColor(1), RGB(10, 200, 30));
    int type = 0;
    EXPECT_TRUE(frame->AreMDITabs(&type));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(Tabs().GetLocation(), CRuzaBaseTabWnd::LOCATION_BOTTOM);
    EXPECT_FALSE(Tabs().IsTabSwapEnabled());

    // A stored active index past the tabs activates the last tab. Offsets:
    // 14 header LONGs, then the tab record's count and active index.
    std::vector<BYTE> value = ReadValue(frame->m_nMDIStateIndex);
    ASSERT_GT(value.size(), 64u);
    const LONG pastTheTabs = 99;
    std::memcpy(&value[60], &pastTheTabs, sizeof(LONG));
    WriteValue(frame->m_nMDIStateIndex, value);
    ASSERT_TRUE(frame->LoadMDIState(kMDITabsStateProfile));
    ctltest::Pump();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(Tabs().GetActiveTab(), 2);

    // A flag stored as another value than 1 is set: the mode (offset 32)
    // and the tab icons option (offset 12).
    const LONG two = 2, five = 5;
    std::memcpy(&value[32], &two, sizeof(LONG));
    std::memcpy(&value[12], &five, sizeof(LONG));
    WriteValue(frame->m_nMDIStateIndex, value);
    ASSERT_TRUE(frame->LoadMDIState(kMDITabsStateProfile));
    ctltest::Pump();
    EXPECT_TRUE(frame->AreMDITabs(&type));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_TRUE(Client().GetMDITabOptions().m_bTabIcons);
}

TEST_F(MDITabsState, PlainWindowsComeBackWhereTheyWereWithTheActiveOne) {
    CMDITabsStateChild* a = Open(_T("A"), CRect(10, 10, 210, 160));
    CMDITabsStateChild* b = Open(_T("B"), CRect(50, 40, 300, 200));
    a->MDIActivate();
    ctltest::Pump();
    const CRect rectA = Normal(a), rectB = Normal(b);
    ASSERT_TRUE(Client().SaveState(kMDITabsStateProfile, 2));
    Client().CloseAllWindows(NULL);
    ctltest::Pump();
    ASSERT_TRUE(Client().LoadState(kMDITabsStateProfile, 2));
    ctltest::Pump();
    EXPECT_FALSE(frame->AreMDITabs());
    EXPECT_EQ(frame->reopened, (std::vector<std::wstring>{L"B", L"A"})) << "bottom-most first";
    EXPECT_TRUE(frame->opened.empty()) << "plain windows reopen as further windows";
    ASSERT_EQ(Children().size(), 2u);
    CWnd* active = frame->MDIGetActive();
    ASSERT_NE(active, nullptr);
    CString title;
    active->GetWindowText(title);
    EXPECT_EQ(title, CString(_T("A")));
    for (HWND child = ::GetWindow(Client().GetSafeHwnd(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, wnd) == nullptr) continue;
        wnd->GetWindowText(title);
        EXPECT_EQ(Normal(wnd), title == _T("A") ? rectA : rectB) << (LPCTSTR)title;
    }

    // The active flag of A's record (the last one, before its bar id)
    // stored as 9 still marks it active.
    std::vector<BYTE> value = ReadValue(2);
    ASSERT_GT(value.size(), 8u);
    const LONG nine = 9;
    std::memcpy(&value[value.size() - 8], &nine, sizeof(LONG));
    WriteValue(2, value);
    ASSERT_TRUE(Client().LoadState(kMDITabsStateProfile, 2));
    ctltest::Pump();
    ASSERT_EQ(Children().size(), 2u);
    frame->MDIGetActive()->GetWindowText(title);
    EXPECT_EQ(title, CString(_T("A")));
}

// A stored rectangle outside the client comes back where it was stored
// (the client scrolls to it); one beyond the window coordinates or turned
// inside out comes back inside the client, at least the minimum tracking
// size.
TEST_F(MDITabsState, RestoredPlacementsComeBackAsStoredUnlessUnsound) {
    CMDITabsStateChild* a = Open(_T("A"), CRect(10, 10, 210, 160));
    ASSERT_TRUE(Client().SaveState(kMDITabsStateProfile, 3));
    std::vector<BYTE> value = ReadValue(3);
    ASSERT_FALSE(value.empty());
    (void)a;
    // The normal rectangle is the last 16 + 12 bytes before show, active and bar id.
    const size_t rectAt = value.size() - 3 * sizeof(LONG) - sizeof(RECT);
    CRect area;
    Client().GetClientRect(area);
    const int minW = ::GetSystemMetrics(SM_CXMINTRACK), minH = ::GetSystemMetrics(SM_CYMINTRACK);
    struct Case {
        RECT stored;
        const char* what;
        bool asStored;
    } cases[] = {
        {{5000, 5000, 5200, 5150}, "far off", true},
        {{-300, -300, -100, -150}, "before the client", true},
        {{0, 0, 100000, 100000}, "huge", false},
        {{100, 100, 90, 95}, "inside out", false},
        {{INT_MIN + 10, INT_MIN + 10, INT_MAX - 10, INT_MAX - 10}, "extreme", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(&value[rectAt], &c.stored, sizeof(RECT));
        WriteValue(3, value);
        ASSERT_TRUE(Client().LoadState(kMDITabsStateProfile, 3));
        ctltest::Pump();
        CWnd* child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        const CRect normal = Normal(child);
        if (c.asStored) {
            EXPECT_EQ(normal, CRect(c.stored));
            continue;
        }
        EXPECT_GE(normal.left, area.left);
        EXPECT_GE(normal.top, area.top);
        EXPECT_LE(normal.right, area.right);
        EXPECT_LE(normal.bottom, area.bottom);
        EXPECT_GE(normal.Width(), std::min(minW, area.Width()));
        EXPECT_GE(normal.Height(), std::min(minH, area.Height()));
    }
}

// Values that do not parse give FALSE and close every open child, so that
// no half-restored layout stays; nothing is opened and the mode stays. A
// missing value leaves the windows as they are.
TEST_F(MDITabsState, ValuesThatDoNotParseCloseEveryChild) {
    frame->EnableMDITabs(TRUE, CRuzaMDITabOptions());
    Open(_T("A"));
    Open(_T("B"));
    ASSERT_TRUE(Client().SaveState(kMDITabsStateProfile, 4));
    const std::vector<BYTE> good = ReadValue(4);
    ASSERT_GT(good.size(), 80u);
    auto patched = [&](size_t at, LONG value) {
        std::vector<BYTE> bytes = good;
        std::memcpy(&bytes[at], &value, sizeof(LONG));
        return bytes;
    };
    // Offsets: 8 option LONGs, then the modes (32 tabs, 36 groups, 40 shown),
    // 44 orientation, 48 minimum size, 52 zone, then the tab record: 56
    // count, 60 active index.
    struct Case {
        const char* what;
        std::vector<BYTE> value;
    } cases[] = {
        {"empty", {}},
        {"one byte", {1}},
        {"truncated in the options", std::vector<BYTE>(good.begin(), good.begin() + 10)},
        {"truncated in a tab", std::vector<BYTE>(good.begin(), good.begin() + 70)},
        {"truncated in the rectangle", std::vector<BYTE>(good.begin(), good.end() - 3)},
        {"huge tab count", patched(56, 0x7FFFFFFF)},
        {"negative tab count", patched(56, -5)},
        {"orientation out of range", patched(44, 3)},
        {"location out of range", patched(0, 7)},
        {"style out of range", patched(4, 42)},
        {"negative group size", patched(48, -1)},
        {"huge group count", [&] {
             std::vector<BYTE> bytes = patched(32, 0);
             const LONG on = 1, huge = 0x7FFFFFFF;
             std::memcpy(&bytes[36], &on, sizeof(LONG));
             std::memcpy(&bytes[56], &huge, sizeof(LONG));
             return bytes;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (Children().empty()) {
            Open(_T("A"));
            Open(_T("B"));
        }
        WriteValue(4, c.value);
        frame->opened.clear();
        EXPECT_FALSE(Client().LoadState(kMDITabsStateProfile, 4));
        ctltest::Pump();
        EXPECT_TRUE(Children().empty());
        EXPECT_TRUE(Labels().empty());
        EXPECT_TRUE(frame->opened.empty());
        EXPECT_FALSE(Client().IsRestoring());
        EXPECT_TRUE(frame->AreMDITabs());
    }
    Open(_T("A"));
    Open(_T("B"));
    EXPECT_FALSE(Client().LoadState(kMDITabsStateProfile, 99));
    EXPECT_EQ(Children(), (std::vector<std::wstring>{L"A", L"B"}));
}

// A value of plain windows whose window count the bytes cannot hold, or
// with a show command or a placement length out of range: every child is
// closed, none opened.
TEST_F(MDITabsState, PlainWindowRecordsOutOfRangeCloseEveryChild) {
    Open(_T("A"));
    ASSERT_TRUE(Client().SaveState(kMDITabsStateProfile, 5));
    const std::vector<BYTE> good = ReadValue(5);
    ASSERT_FALSE(good.empty());
    // After the header (56 bytes): the count, then the entry: name "A"
    // (length byte and two bytes with the wide marker), object flag, flags,
    // length, points, rectangle, show, active, bar id; counted from the end.
    const size_t showAt = good.size() - 3 * sizeof(LONG);
    const size_t lengthAt = showAt - sizeof(RECT) - 2 * sizeof(POINT) - sizeof(LONG);
    auto patched = [&](size_t at, LONG value) {
        std::vector<BYTE> bytes = good;
        std::memcpy(&bytes[at], &value, sizeof(LONG));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> value;
    } cases[] = {
        {"huge window count", patched(56, 1000000)},
        {"show command out of range", patched(showAt, 99)},
        {"placement length wrong", patched(lengthAt, 7)},
        {"truncated in a point", std::vector<BYTE>(good.begin(), good.begin() + (long)lengthAt + 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (Children().empty()) Open(_T("A"));
        WriteValue(5, c.value);
        frame->opened.clear();
        EXPECT_FALSE(Client().LoadState(kMDITabsStateProfile, 5));
        ctltest::Pump();
        EXPECT_TRUE(Children().empty());
        EXPECT_TRUE(frame->opened.empty());
    }
}

// The bar id closes every window record and is always written: only data
// of a version up to 0x901FF lacks it. A workspace that read no data
// version (-1) holds what this program writes.
TEST_F(MDITabsState, WindowRecordsReadBackWholeUnlessAnOlderVersionLeftOutTheBarId) {
    CMDITabsStateChild* a = Open(_T("A"), CRect(10, 10, 210, 160));
    CMDITabsStateChild* b = Open(_T("B"), CRect(50, 40, 300, 200));
    const CRect rectA = Normal(a), rectB = Normal(b);
    ASSERT_TRUE(Client().SaveState(kMDITabsStateProfile, 6));
    const std::vector<BYTE> current = ReadValue(6);
    // Header 56, count 4, then two records of 62 bytes whose last 4 bytes
    // are the bar id.
    ASSERT_EQ(current.size(), 56u + 4u + 2u * 62u);
    std::vector<BYTE> older(current.begin(), current.begin() + 60 + 58);
    older.insert(older.end(), current.begin() + 60 + 62, current.end() - 4);
    struct Case {
        const char* name;
        bool workspace;
        int major, minor;
        const std::vector<BYTE>* value;
    } cases[] = {
        {"no workspace", false, 0, 0, &current},
        {"no data version read", true, -1, -1, &current},
        {"version 9.20 (0x90200)", true, 9, 20, &current},
        {"version 9.10 (0x90100), no bar ids", true, 9, 10, &older},
    };
    CRuzaAppWorkspace* const oldWorkspace = GetAppWorkspace();
    const BOOL oldAuto = IsAppWorkspaceAutoDeleted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAppWorkspace(nullptr);
        CRuzaAppWorkspace workspace;
        workspace.m_nMajorVersion = c.major;
        workspace.m_nMinorVersion = c.minor;
        SetAppWorkspace(c.workspace ? &workspace : nullptr);
        WriteValue(6, *c.value);
        Client().CloseAllWindows(NULL);
        ctltest::Pump();
        ASSERT_TRUE(Children().empty());
        EXPECT_TRUE(Client().LoadState(kMDITabsStateProfile, 6));
        ctltest::Pump();
        SetAppWorkspace(nullptr);
        std::vector<std::wstring> titles = Children();
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(titles, (std::vector<std::wstring>{L"A", L"B"}));
        for (HWND child = ::GetWindow(Client().GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            CWnd* wnd = CWnd::FromHandlePermanent(child);
            if (DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, wnd) == nullptr) continue;
            CString title;
            wnd->GetWindowText(title);
            EXPECT_EQ(Normal(wnd), title == _T("A") ? rectA : rectB) << (LPCTSTR)title;
        }
    }
    SetAppWorkspace(oldWorkspace, oldAuto);
}

// Each tab entry, of the main tab window and of a group, closes with its
// bar id from version 9.20 on; older data has none and reads back whole.
TEST_F(MDITabsState, TabEntriesOfBothTabModesHaveTheBarIdFromVersion920On) {
    for (int groups = 0; groups < 2; ++groups) {
        SCOPED_TRACE(groups ? "groups" : "tabs");
        if (groups) frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
        else frame->EnableMDITabs(TRUE, CRuzaMDITabOptions());
        ctltest::Pump();
        Open(_T("A"));
        CRuzaTabWnd* tabs = groups ? static_cast<CRuzaTabWnd*>(Client().GetTabGroups().GetHead()) : &Tabs();
        tabs->SetTabBkColor(0, RGB(10, 200, 30));
        ASSERT_TRUE(Client().SaveState(kMDITabsStateProfile, 7));
        const std::vector<BYTE> current = ReadValue(7);
        // The tab's colour, then its bar id (none: -1).
        const BYTE pattern[] = {10, 200, 30, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        auto at = std::search(current.begin(), current.end(), std::begin(pattern), std::end(pattern));
        ASSERT_NE(at, current.end());
        ASSERT_EQ(std::search(at + 1, current.end(), std::begin(pattern), std::end(pattern)), current.end());
        std::vector<BYTE> older(current.begin(), at + 4);
        older.insert(older.end(), at + 8, current.end());
        struct Case {
            const char* name;
            int major, minor;
            const std::vector<BYTE>* value;
        } cases[] = {
            {"version 9.20 (0x90200)", 9, 20, &current},
            {"version 9.10 (0x90100), no bar id", 9, 10, &older},
        };
        CRuzaAppWorkspace* const oldWorkspace = GetAppWorkspace();
        const BOOL oldAuto = IsAppWorkspaceAutoDeleted();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CRuzaAppWorkspace workspace;
            workspace.m_nMajorVersion = c.major;
            workspace.m_nMinorVersion = c.minor;
            SetAppWorkspace(&workspace);
            WriteValue(7, *c.value);
            Client().CloseAllWindows(NULL);
            ctltest::Pump();
            EXPECT_TRUE(Client().LoadState(kMDITabsStateProfile, 7));
            ctltest::Pump();
            SetAppWorkspace(nullptr);
            EXPECT_EQ(Children(), std::vector<std::wstring>{L"A"});
            CRuzaTabWnd* back = &Tabs();
            if (groups)
                back = Client().GetTabGroups().IsEmpty() ? nullptr
                                                         : static_cast<CRuzaTabWnd*>(Client().GetTabGroups().GetHead());
            ASSERT_NE(back, nullptr);
            ASSERT_EQ(back->GetTabsNum(), 1);
            EXPECT_EQ(back->GetTabBkColor(0), RGB(10, 200, 30));
        }
        SetAppWorkspace(oldWorkspace, oldAuto);
        Client().CloseAllWindows(NULL);
        ctltest::Pump();
    }
}

}  // namespace

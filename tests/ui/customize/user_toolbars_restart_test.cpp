// The user's own toolbars across a restart: the frame keeps their ids and
// names with the workspace, makes them again before the bars' state is
// loaded, and skips what a stored record cannot mean.
#include "CustomizeTestSupport.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <map>
#include <memory>
#include <string>
#include "tests/ui/frames/FrameTestPeer.h"

namespace {

// A restart is played within one process: a test fills a frame and saves it with OnCloseFrame,
// then Start destroys that frame and builds a new one that loads from the registry. The fixture
// gives the application a registry key of its own and a workspace that stores either the toolbars'
// buttons or the whole docking layout. Frames get their id range before OnLoadFrame, because the
// stored toolbars are made again during that call. The tests then compare ids, names, buttons,
// position and window order with what was saved.
constexpr UINT kFirst = 0xE800, kLast = 0xE803;

// A workspace keeping the user toolbars' buttons the way the bars' state
// is kept: each bar under the workspace's bars key.
class CUserBarsWorkspace : public CRuzaAppWorkspace {
public:
    CUserBarsWorkspace() : CRuzaAppWorkspace(FALSE) { m_strRegSection = _T("Workspace"); }
    // Saving and loading both take the key from here, so a new frame reads exactly where the old
    // one wrote.
    CString Bars() { return GetRegSectionPath(_T("\\ControlBars")); }
    // GetNext moves pos on inside the body, which is why the loop header has no step of its own.
    void OnClosingMainFrame(CRuzaFrameImpl* impl) override {
        for (POSITION pos = impl->GetUserToolbars().GetHeadPosition(); pos != NULL;)
            static_cast<CRuzaToolBar*>(impl->GetUserToolbars().GetNext(pos))->SaveState(Bars());
    }
    // Fills only the bars already in the frame's list and makes none itself, so the frame must
    // have made them from its own record first. The section passed in is not used; Bars gives the
    // key.
    BOOL LoadState(LPCTSTR, CRuzaFrameImpl* impl) override {
        for (POSITION pos = impl->GetUserToolbars().GetHeadPosition(); pos != NULL;)
            static_cast<CRuzaToolBar*>(impl->GetUserToolbars().GetNext(pos))->LoadState(Bars());
        return TRUE;
    }
};

// A workspace keeping the whole docking layout, floating frames included,
// the way the application's workspace keeps it.
class CDockLayoutWorkspace : public CRuzaAppWorkspace {
public:
    CDockLayoutWorkspace() : CRuzaAppWorkspace(FALSE) { m_strRegSection = _T("Workspace"); }
    CString Bars() { return GetRegSectionPath(_T("\\ControlBars")); }
    void OnClosingMainFrame(CRuzaFrameImpl* impl) override { impl->m_pDockManager->SaveState(Bars()); }
    // LoadState reads the saved layout first, so that SetDockState has it to apply to the frame's
    // bars.
    BOOL LoadState(LPCTSTR, CRuzaFrameImpl* impl) override {
        impl->m_pDockManager->LoadState(Bars());
        impl->m_pDockManager->SetDockState();
        return TRUE;
    }
};

// Lends the process a registry key and a workspace for one test. The application's strings, their
// ownership flags and the former workspace are kept in members and put back by TearDown.
class UserToolbarsRestart : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A process has one application object, so one is made only if there is none yet; ownApp
        // then deletes it with the fixture.
        if (AfxGetApp() == nullptr) ownApp = std::make_unique<CWinApp>(_T("UserBarsTest"));
        app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        oldKey = app->m_pszRegistryKey;
        oldProfile = app->m_pszProfileName;
        ownsKey = app->m_bOwnsRegistryKey;
        ownsProfile = app->m_bOwnsProfileName;
        app->m_pszRegistryKey = _T("TavUserBars");
        app->m_pszProfileName = _T("Restart");
        // The two names now point at string literals, which the application must not free.
        // TearDown restores these flags together with the pointers they belong to.
        app->m_bOwnsRegistryKey = app->m_bOwnsProfileName = FALSE;
        oldWorkspace = GetAppWorkspace();
        oldAuto = IsAppWorkspaceAutoDeleted();
        // FALSE because the workspace is a member of the fixture and must not be deleted by its
        // user.
        SetAppWorkspace(&workspace, FALSE);
        CRuzaRegistryHolder holder;
        // Clears what an interrupted run may have left, so the first frame of a test finds nothing
        // stored.
        holder.Create(FALSE, FALSE).DeleteKey(_T("SOFTWARE\\TavUserBars"));
    }
    void TearDown() override {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        ctltest::Pump();
        {
            CRuzaRegistryHolder holder;
            holder.Create(FALSE, FALSE).DeleteKey(_T("SOFTWARE\\TavUserBars"));
        }
        SetAppWorkspace(oldWorkspace, oldAuto);
        app->m_pszRegistryKey = oldKey;
        app->m_pszProfileName = oldProfile;
        app->m_bOwnsRegistryKey = ownsKey;
        app->m_bOwnsProfileName = ownsProfile;
        ControlsTest::TearDown();
    }
    // A new frame with the user toolbar range, loaded as after LoadFrame;
    // without `visible` it is shown the way a program shows its main
    // window once loaded.
    void Start(bool visible = true) {
        // Plays the end of the previous run. A test that wants its bars kept calls OnCloseFrame
        // before it calls Start.
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        ctltest::Pump();
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0),
                                  CRect(20, 20, 900, 700)));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        // Four ids, 0xE800 to 0xE803, which are 59392 to 59395 in the decimal form the stored
        // record uses.
        frame->SetUserToolbarIds(kFirst, kLast);
        // The frame comes from Create rather than LoadFrame, so the loading step is called by
        // hand, after docking and the ids are set up.
        CRuzaFrameTestPeer::Impl(*frame).OnLoadFrame();
        ctltest::Pump();
        if (!visible) {
            // The frame is shown only now, after loading has made any floating bars. This is the
            // order in which the main window could come to lie over them.
            frame->ShowWindow(SW_SHOWMAXIMIZED);
            frame->UpdateWindow();
            ctltest::Pump();
        }
    }
    // A map sorts by id, so comparisons do not depend on the order of the frame's list.
    std::map<UINT, std::wstring> Bars() const {
        std::map<UINT, std::wstring> bars;
        const CObList& list = frame->GetFrameImpl().GetUserToolbars();
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            auto* bar = static_cast<CRuzaToolBar*>(list.GetNext(pos));
            CString name;
            bar->GetWindowText(name);
            bars[(UINT)bar->GetDlgCtrlID()] = (LPCTSTR)name;
        }
        return bars;
    }
    // Returns nullptr when no user toolbar has the id.
    CRuzaToolBar* Bar(UINT id) const {
        const CObList& list = frame->GetFrameImpl().GetUserToolbars();
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            auto* bar = static_cast<CRuzaToolBar*>(list.GetNext(pos));
            if ((UINT)bar->GetDlgCtrlID() == id) return bar;
        }
        return nullptr;
    }
    // The key where the frame keeps its own record: one value for each bar, named by the decimal
    // id, with the bar's name as its text.
    CString RecordPath() { return workspace.GetRegSectionPath(_T("\\UserToolbars")); }

    CUserBarsWorkspace workspace;
    CRuzaFrameWnd* frame = nullptr;
    std::unique_ptr<CWinApp> ownApp;
    CWinApp* app = nullptr;
    LPCTSTR oldKey = nullptr, oldProfile = nullptr;
    BOOL ownsKey = FALSE, ownsProfile = FALSE, oldAuto = FALSE;
    CRuzaAppWorkspace* oldWorkspace = nullptr;
};

}  // namespace

TEST_F(UserToolbarsRestart, TheBarsComeBackWithTheirNamesAndButtonsAndDeletedOnesStayGone) {
    Start();
    EXPECT_TRUE(Bars().empty()) << "nothing saved yet";
    // Ids are given from the start of the range: Mine gets 0xE800, Other 0xE801 and Third 0xE802.
    CRuzaToolBar* mine = CRuzaFrameTestPeer::Impl(*frame).CreateUserToolbar(_T("Mine"));
    CRuzaToolBar* other = CRuzaFrameTestPeer::Impl(*frame).CreateUserToolbar(_T("Other"));
    ASSERT_NE(CRuzaFrameTestPeer::Impl(*frame).CreateUserToolbar(_T("Third")), nullptr);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    // A button with a user image and one with a standard image.
    mine->InsertButton(CRuzaToolbarButton(0x8001, 3, _T("Drawn"), TRUE));
    mine->InsertButton(CRuzaToolbarButton(0x8002, 1, _T("Plain"), FALSE));
    // Deleting the middle bar leaves a gap at 0xE801. The restart must keep the gap and not move
    // Third down into it.
    ASSERT_TRUE(CRuzaFrameTestPeer::Impl(*frame).DeleteUserToolbar(other));
    CRuzaFrameTestPeer::Impl(*frame).OnCloseFrame();

    Start();
    EXPECT_EQ(Bars(), (std::map<UINT, std::wstring>{{kFirst, L"Mine"}, {kFirst + 2, L"Third"}}));
    CRuzaToolBar* back = Bar(kFirst);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(frame->GetFrameImpl().IsUserDefinedToolbar(back));
    std::vector<std::tuple<UINT, int, BOOL>> buttons;
    for (int i = 0; i < back->GetCount(); ++i) {
        const CRuzaToolbarButton* button = back->GetButton(i);
        // Looks only at the two buttons inserted above, so others the bar may hold do not disturb
        // the comparison.
        if (button->m_nID == 0x8001 || button->m_nID == 0x8002)
            buttons.emplace_back(button->m_nID, button->GetImage(), button->m_bUserButton);
    }
    // The image number and the user image flag must come back together, as the flag tells which
    // set of images the number refers to.
    EXPECT_EQ(buttons, (std::vector<std::tuple<UINT, int, BOOL>>{{0x8001, 3, TRUE}, {0x8002, 1, FALSE}}));

    // A new bar takes the free id between them; all three are kept.
    ASSERT_NE(CRuzaFrameTestPeer::Impl(*frame).CreateUserToolbar(_T("New")), nullptr);
    CRuzaFrameTestPeer::Impl(*frame).OnCloseFrame();
    Start();
    EXPECT_EQ(Bars(),
              (std::map<UINT, std::wstring>{{kFirst, L"Mine"}, {kFirst + 1, L"New"}, {kFirst + 2, L"Third"}}));
}

TEST_F(UserToolbarsRestart, AStoredRecordMakesOnlyTheBarsItCanMean) {
    // No record (older data): no bar, as before.
    Start();
    // A missing record is reported as FALSE and makes nothing, so a first start goes on without
    // user toolbars.
    EXPECT_FALSE(CRuzaFrameTestPeer::Impl(*frame).LoadUserToolbars());
    EXPECT_TRUE(Bars().empty());

    // 1 << 20 is 1048576 characters, far more than the 255 that a loaded name may keep.
    const std::wstring huge(1 << 20, L'n');
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(RecordPath()));
        struct Value {
            LPCTSTR name, text;
        } values[] = {
            {_T("59392"), _T("Kept")},               // kFirst
            {_T("59393x"), _T("not a number")},      //
            {_T(""), _T("no name")},                 //
            {_T("4294967296"), _T("past 32 bits")},  // wraps to 0 unless refused
            {_T("4294967295"), _T("past the range")},
            {_T("1"), _T("below the range")},
            {_T("59396"), _T("above the range")},
            {_T("59394"), _T("a window of the frame has it")},
            {_T("59395"), huge.c_str()},  // cut to a bounded name
        };
        // The values go straight into the registry, since the frame itself would not write such a
        // record. Only 59392 to 59395 lie in the range.
        for (const Value& v : values) ASSERT_TRUE(reg.WriteString(v.name, v.text)) << v.name;
        BYTE bytes[] = {1, 2, 3};
        // The id 59393 is valid and free, so only the binary type of the value can keep this bar
        // from being made.
        ASSERT_TRUE(reg.WriteBinary(_T("59393"), bytes, sizeof(bytes)));  // no text
    }
    // The steps of Start are repeated by hand here, because the window that takes an id must exist
    // before OnLoadFrame reads the record.
    frame->DestroyWindow();
    ctltest::Pump();
    frame = new CRuzaFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 900, 700)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->SetUserToolbarIds(kFirst, kLast);
    CStatic taken;
    // Holds 59394, an id inside the range. A bar made with it would give the frame two children
    // with the same id.
    ASSERT_TRUE(taken.Create(_T(""), WS_CHILD, CRect(0, 0, 1, 1), frame, kFirst + 2));
    CRuzaFrameTestPeer::Impl(*frame).OnLoadFrame();
    ctltest::Pump();
    const auto bars = Bars();
    // Collects the ids that were made, so a wrong count shows at once which value was let through.
    std::wstring made;
    for (const auto& [id, name] : bars) made += std::to_wstring(id) + L" ";
    // Ten values are stored and two may become bars: 59392 as it stands and 59395 with its name
    // cut.
    ASSERT_EQ(bars.size(), 2u) << made.c_str();
    EXPECT_EQ(bars.at(kFirst), L"Kept");
    EXPECT_EQ(bars.at(kFirst + 3), huge.substr(0, 255));
    EXPECT_EQ(frame->GetDlgItem(kFirst + 2), &taken) << "the window keeps its id";

    // An empty record: no bar, and a record that lists no bar stays so.
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
        // Deleting and making the key again leaves a record without values, which is a different
        // case from the missing record at the start.
        reg.DeleteKey(RecordPath());
        ASSERT_TRUE(reg.CreateKey(RecordPath()));
    }
    Start();
    EXPECT_TRUE(Bars().empty());
}

// A floating user toolbar comes back floating where it was and in sight:
// its frame shown and above the main window shown after it.
TEST_F(UserToolbarsRestart, AFloatingBarComesBackInSightWhereItWas) {
    CDockLayoutWorkspace layout;
    // The layout lives on the test's stack, so the FALSE again keeps it from being deleted by its
    // user.
    SetAppWorkspace(&layout, FALSE);
    Start(false);
    CRuzaToolBar* mine = CRuzaFrameTestPeer::Impl(*frame).CreateUserToolbar(_T("Mine"));
    ASSERT_NE(mine, nullptr);
    mine->InsertButton(CRuzaToolbarButton(0x8001, 3, _T("Drawn"), TRUE));
    ctltest::Pump();
    // A new user toolbar starts out floating, so the test need not drag it out of a dock first.
    ASSERT_NE(mine->GetParentMiniFrame(TRUE), nullptr);
    CRect before;
    CRuzaMiniFrameWnd::Of(mine->GetParentMiniFrame(TRUE))->GetWindowRect(before);
    CRuzaFrameTestPeer::Impl(*frame).OnCloseFrame();

    // The frame loads hidden and is then shown maximized, so it could cover the floating bar if
    // the window order were wrong.
    Start(false);
    CRuzaToolBar* back = Bar(kFirst);
    ASSERT_NE(back, nullptr);
    CRuzaMiniFrameWnd* floating = CRuzaMiniFrameWnd::Of(back->GetParentMiniFrame(TRUE));
    ASSERT_NE(floating, nullptr) << "still floating";
    EXPECT_TRUE(back->IsWindowVisible());
    EXPECT_TRUE(floating->IsWindowVisible());
    CRect after;
    floating->GetWindowRect(after);
    // Only the corner is compared; the size of the floating frame is left open.
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    // GW_HWNDNEXT steps to the next window below. If the walk down from the floating frame meets
    // the main window, the bar is above it; if it runs out first, the bar is underneath.
    auto aboveFrame = [&] {
        for (HWND h = floating->GetSafeHwnd(); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
            if (h == frame->GetSafeHwnd()) return true;
        return false;
    };
    EXPECT_TRUE(aboveFrame()) << "the floating bar lies under the main window";
    // Brought forward again, the main window keeps it in sight.
    frame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The order is walked again rather than remembered, since raising the main window may have
    // changed it.
    EXPECT_TRUE(aboveFrame());
}

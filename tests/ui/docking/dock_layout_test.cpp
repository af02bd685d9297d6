// The saved docking layout: a frame's panes, groups, floating frames,
// auto-hidden panes and hidden MDI tabbed panes written to the registry
// and applied to a second frame made with the same panes in their default
// places; damaged stored layouts refused with every pane left in place and
// no window left over.
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/src/RuzaDockLoadLookup.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "core/archive.h"
#include "core/file.h"
#include "registry/registry.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DockingTestInput.h"

namespace {

constexpr TCHAR kDockLayoutProfile[] = _T("Software\\Taviro\\Tests\\DockLayout\\");
constexpr UINT kDockLayoutFrameId = 7;
constexpr DWORD kDockLayoutPaneStyle = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_CLOSE |
                                       RUZA_BAR_CAN_RESIZE;
constexpr UINT kDockLayoutFirstId = 0x7A00;

// Where a pane is, as far as a layout keeps it.
struct DockLayoutPlace {
    std::wstring where;   // "docked", "floating", "auto-hide", "tab", "hidden"
    DWORD alignment = 0;  // edge when docked or auto-hidden
    std::set<UINT> group; // ids of the panes in the same group (docked) or frame (floating)
    UINT tabbedIn = 0;    // the first tab's id of the tabbed pane holding it
    int tabIndex = -1;
    BOOL visible = FALSE;
    CRect rect;           // docked: in the frame's client area; floating: its frame's on screen
    bool operator==(const DockLayoutPlace& o) const {
        // Shares come back to the pixel, give or take one of rounding.
        auto near = [](LONG a, LONG b) { return a - b <= 1 && b - a <= 1; };
        return where == o.where && alignment == o.alignment && group == o.group && tabbedIn == o.tabbedIn &&
               tabIndex == o.tabIndex && visible == o.visible && near(rect.left, o.rect.left) &&
               near(rect.top, o.rect.top) && near(rect.right, o.rect.right) && near(rect.bottom, o.rect.bottom);
    }
};

std::ostream& operator<<(std::ostream& os, const DockLayoutPlace& p) {
    std::string where(p.where.begin(), p.where.end());
    os << where << " align=" << std::hex << p.alignment << std::dec << " visible=" << p.visible << " group={";
    for (UINT id : p.group)
        os << std::hex << id << std::dec << ' ';
    return os << "} tabbedIn=" << std::hex << p.tabbedIn << std::dec << " #" << p.tabIndex << " rect=("
              << p.rect.left << ',' << p.rect.top << ',' << p.rect.right << ',' << p.rect.bottom << ')';
}

class DockLayout : public ::testing::Test {
protected:
    void SetUp() override {
        TavSetManualClock(TRUE, 9000000);
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        DeleteLayoutKeys();
        NewFrame();
    }
    void TearDown() override {
        CloseFrame();
        DeleteLayoutKeys();
        TavResetInput();
        TavSetManualClock(FALSE);
        CRuzaDockManager::m_bAutoHideVisibleOption = FALSE;
    }
    static void DeleteLayoutKeys() {
        CRuzaRegistryHolder holder;
        holder.Create(FALSE, FALSE).DeleteKey(kDockLayoutProfile, FALSE);
    }
    void NewFrame() {
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("layout"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 700)));
        ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
        ASSERT_TRUE(Manager().EnableAutoHideBars(CBRS_ALIGN_ANY));
        dockingtest::Pump();
    }
    // Ends the frame and every pane, as a program ending would.
    void CloseFrame() {
        dockingtest::Pump();
        for (auto& pane : panes)
            if (pane != nullptr && ::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        panes.clear();  // the panes' objects go
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        frame = nullptr;
        dockingtest::Pump();
    }
    CRuzaDockManager& Manager() { return *frame->GetDockManager(); }
    // A workspace of a data version that reads the record's last part.
    static std::unique_ptr<CRuzaAppWorkspace> NewerWorkspace() {
        auto workspace = std::make_unique<CRuzaAppWorkspace>();
        workspace->m_nMajorVersion = 9;
        workspace->m_nMinorVersion = 20;
        return workspace;
    }

    // Pane n (ids from kDockLayoutFirstId), docked at the left edge.
    // style: more window style bits (CBRS_FLOAT_MULTI: floats in a group frame).
    CRuzaDockingControlBar* Pane(int n, DWORD edge = CBRS_ALIGN_LEFT, DWORD style = 0) {
        auto* pane = new CRuzaDockingControlBar;
        panes.emplace_back(pane);
        CString title;
        title.Format(_T("pane %d"), n);
        EXPECT_TRUE(pane->CreateWithRect(title, frame, CRect(0, 0, 160, 120), TRUE, kDockLayoutFirstId + n,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT | style, 0x20, kDockLayoutPaneStyle));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pane->DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE));
        Layout();
        return pane;
    }
    // Pane n of the present frame, wherever it is.
    CRuzaDockingControlBar* ById(int n) {
        return n < (int)panes.size() && ::IsWindow(panes[n]->GetSafeHwnd()) ? panes[n].get() : nullptr;
    }
    void Layout() {
        Manager().AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    BOOL Save() { return Manager().SaveState(kDockLayoutProfile, kDockLayoutFrameId); }
    BOOL Load() {
        const BOOL loaded = Manager().LoadState(kDockLayoutProfile, kDockLayoutFrameId);
        Manager().SetDockState();
        dockingtest::Pump();
        return loaded;
    }
    static CString LayoutKey() {
        CString key;
        key.Format(_T("%sRuzaDockManager-%d"), kDockLayoutProfile, (int)kDockLayoutFrameId);
        return key;
    }
    static std::vector<BYTE> StoredLayout() {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        std::vector<BYTE> bytes;
        LPBYTE data = nullptr;
        UINT size = 0;
        if (registry.Open(LayoutKey()) && registry.ReadBinary(_T("DockingCBAndSliders"), &data, &size) &&
            data != nullptr)
            bytes.assign(data, data + size);
        delete[] data;
        return bytes;
    }
    static void StoreLayout(const std::vector<BYTE>& bytes) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(LayoutKey()));
        ASSERT_TRUE(registry.WriteBinary(_T("DockingCBAndSliders"), const_cast<BYTE*>(bytes.data()),
                                         (UINT)bytes.size()));
    }

    // The place of pane n as the layout keeps it.
    DockLayoutPlace PlaceOf(int n) {
        DockLayoutPlace place;
        CRuzaDockingControlBar* pane = ById(n);
        if (pane == nullptr || pane->GetSafeHwnd() == NULL) {
            place.where = L"gone";
            return place;
        }
        place.visible = pane->IsVisible();
        auto ids = [](const CObList& bars, std::set<UINT>& group) {
            for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
                if (auto* bar = DYNAMIC_DOWNCAST(CWnd, bars.GetNext(pos)); bar != nullptr && bar->GetSafeHwnd() != NULL)
                    group.insert((UINT)bar->GetDlgCtrlID());
        };
        if (pane->IsMDITabbed() && !pane->IsWindowVisible()) {
            place.where = L"hidden";
        } else if (pane->IsAutoHideMode()) {
            place.where = L"auto-hide";
            place.alignment = pane->GetCurrentAlignment();
        } else if (pane->IsTabbed()) {
            place.where = L"tab";
            auto* holder = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, pane->GetParent()->GetParent());
            CWnd* first = holder != nullptr ? holder->GetTabBar(0, FALSE) : nullptr;
            place.tabbedIn = first != nullptr ? (UINT)first->GetDlgCtrlID() : 0;
            for (int i = 0; holder != nullptr && i < holder->GetTabsNum(); ++i)
                if (holder->GetTabBar(i, FALSE) == pane)
                    place.tabIndex = i;
            // The holder's own place.
            if (holder != nullptr && holder->IsFloating()) {
                place.where = L"tab floating";
            } else if (auto* slider = holder != nullptr ? DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(
                                                                                            holder->GetDefaultSlider()))
                                                        : nullptr) {
                place.alignment = slider->GetCurrentAlignment();
            }
        } else if (pane->GetParentMiniFrame(TRUE) != nullptr) {
            place.where = L"floating";
            CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE))->GetWindowRect(place.rect);
            if (auto* multi = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE))))
                ids(multi->GetContainerManager().GetBars(), place.group);
        } else {
            place.where = L"docked";
            place.alignment = pane->GetCurrentAlignment();
            pane->GetWindowRect(place.rect);
            frame->ScreenToClient(place.rect);
            if (auto* slider =
                    DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(pane->GetDefaultSlider()))) {
                if (CRuzaBarContainerManager* group = slider->GetContainerManager())
                    ids(group->GetBars(), place.group);
            }
        }
        return place;
    }
    std::map<int, DockLayoutPlace> Places(int count) {
        std::map<int, DockLayoutPlace> places;
        for (int n = 0; n < count; ++n)
            places[n] = PlaceOf(n);
        return places;
    }
    // Every top-level window and every child of the frame.
    std::set<HWND> Windows() {
        std::set<HWND> windows;
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT))
            windows.insert(child);
        for (POSITION pos = CRuzaMiniFrameWnd::GetFrameList().GetHeadPosition(); pos != NULL;)
            windows.insert(CRuzaMiniFrameWnd::GetFrameList().GetNext(pos));
        return windows;
    }

    static constexpr int kSamplePanes = 7;
    // A left group of pane 0 (pane 6 its second tab) over pane 1, pane 2 on
    // the right, pane 3 at the bottom, pane 4 floating alone, pane 5
    // auto-hidden at the top.
    void BuildSample() {
        CRuzaDockingControlBar* p0 = Pane(0);
        CRuzaDockingControlBar* p1 = Pane(1);
        ASSERT_TRUE(p1->DockToWindow(p0, CBRS_ALIGN_BOTTOM));
        Pane(2, CBRS_ALIGN_RIGHT);
        Pane(3, CBRS_ALIGN_BOTTOM);
        CRuzaDockingControlBar* p4 = Pane(4);
        ASSERT_TRUE(p4->FloatControlBar(CRect(300, 320, 500, 470), RUZA_DM_PLAIN, TRUE));
        CRuzaDockingControlBar* p5 = Pane(5, CBRS_ALIGN_TOP);
        ASSERT_NE(nullptr, p5->SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, NULL, FALSE));
        CRuzaDockingControlBar* p6 = Pane(6, CBRS_ALIGN_RIGHT);
        CRuzaDockingControlBar* tabbed = nullptr;
        ASSERT_NE(nullptr, p6->AttachToTabWnd(p0, RUZA_DM_MOUSE, TRUE, &tabbed));
        Layout();
    }

    CRuzaFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
};

// A place as one line of text, and back: what one process saw, for the next.
std::string PlaceLine(const DockLayoutPlace& p) {
    std::ostringstream os;
    os << std::string(p.where.begin(), p.where.end()) << ' ' << p.alignment << ' ' << p.tabbedIn << ' '
       << p.tabIndex << ' ' << p.visible << ' ' << p.rect.left << ' ' << p.rect.top << ' ' << p.rect.right << ' '
       << p.rect.bottom << ' ' << p.group.size();
    for (UINT id : p.group)
        os << ' ' << id;
    return os.str();
}

DockLayoutPlace PlaceFromLine(const std::string& line) {
    DockLayoutPlace p;
    std::istringstream is(line);
    std::string where;
    size_t count = 0;
    is >> where >> p.alignment >> p.tabbedIn >> p.tabIndex >> p.visible >> p.rect.left >> p.rect.top >>
        p.rect.right >> p.rect.bottom >> count;
    p.where.assign(where.begin(), where.end());
    for (size_t i = 0; i < count; ++i) {
        UINT id = 0;
        is >> id;
        p.group.insert(id);
    }
    return p;
}

TEST_F(DockLayout, AFrameWithNothingDockedWritesTheFiveZeroCounts) {
    ASSERT_TRUE(Save());
    const std::vector<BYTE> stored = StoredLayout();
    EXPECT_EQ(std::vector<BYTE>(20, 0), stored);
    EXPECT_TRUE(Load());
    EXPECT_FALSE(Manager().IsDockStateLoadFailed());
}

TEST_F(DockLayout, GroupsTabsFloatingFramesAndAutoHiddenPanesComeBackInASecondFrame) {
    BuildSample();
    const std::map<int, DockLayoutPlace> saved = Places(kSamplePanes);
    ASSERT_EQ(L"docked", saved.at(1).where);
    ASSERT_EQ(L"tab", saved.at(6).where);
    ASSERT_EQ(1, saved.at(6).tabIndex);
    ASSERT_EQ(L"floating", saved.at(4).where);
    ASSERT_EQ(L"auto-hide", saved.at(5).where);
    CRuzaAutoHideToolBar* toolbar = ById(5)->GetAutoHideToolBar();
    ASSERT_NE(nullptr, toolbar);
    toolbar->SetLastInGroup(FALSE);
    toolbar->SetActiveInGroup(FALSE);
    // The tabbed pane that holds panes 0 and 6, as the group shows it.
    auto holderOf = [this](int n) {
        return DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, ById(n)->GetParent()->GetParent());
    };
    ASSERT_NE(nullptr, holderOf(6));
    const BOOL holderCaption = holderOf(6)->HasCaption();
    const int holderCaptionHeight = holderOf(6)->GetCaptionHeight();
    const DWORD holderAlignment = holderOf(6)->GetCurrentAlignment();
    ASSERT_TRUE(holderCaption);
    ASSERT_TRUE(Save());

    // The program ends; the next run makes the same panes all docked left.
    CloseFrame();
    NewFrame();
    for (int n = 0; n < kSamplePanes; ++n)
        Pane(n);
    ASSERT_NE(saved, Places(kSamplePanes));
    ASSERT_TRUE(Load());
    EXPECT_EQ(saved, Places(kSamplePanes));
    // The tabbed pane read back with the group has its caption again.
    ASSERT_NE(nullptr, holderOf(6));
    EXPECT_EQ(holderCaption, holderOf(6)->HasCaption());
    EXPECT_EQ(holderCaptionHeight, holderOf(6)->GetCaptionHeight());
    EXPECT_EQ(holderAlignment, holderOf(6)->GetCurrentAlignment());
    toolbar = ById(5)->GetAutoHideToolBar();
    ASSERT_NE(nullptr, toolbar);
    EXPECT_TRUE(toolbar->IsFirstInGroup());
    EXPECT_FALSE(toolbar->IsLastInGroup());
    EXPECT_FALSE(toolbar->IsActiveInGroup());
}

TEST_F(DockLayout, AHiddenMDITabbedPaneComesBackHiddenAndListedOnlyUnderANewerWorkspace) {
    // Only under a workspace of a newer data version is the record's last
    // part read; without a workspace the layout ends after the auto-hidden
    // panes.
    for (int minor : {-1, 20}) {
        SCOPED_TRACE(minor);
        CRuzaAppWorkspace* workspace = nullptr;
        if (minor != -1) {
            workspace = new CRuzaAppWorkspace;
            workspace->m_nMajorVersion = 9;
            workspace->m_nMinorVersion = minor;
            ASSERT_EQ(workspace, GetAppWorkspace());
        }
        Pane(0);
        CRuzaDockingControlBar* hidden = Pane(1, CBRS_ALIGN_RIGHT);
        hidden->UndockControlBar(FALSE);
        hidden->ShowWindow(SW_HIDE);
        hidden->SetMDITabbed(TRUE);
        Manager().AddHiddenMDITabbedBar(hidden);
        ASSERT_TRUE(Save());
        CloseFrame();
        NewFrame();
        Pane(0);
        Pane(1, CBRS_ALIGN_RIGHT);
        ASSERT_TRUE(Load());
        hidden = ById(1);
        ASSERT_NE(nullptr, hidden);
        const bool read = minor != -1;
        EXPECT_EQ(read, Manager().GetHiddenMDITabbedBars().Find(hidden->GetSafeHwnd()) != nullptr);
        if (read) {
            EXPECT_FALSE(hidden->IsWindowVisible());
            EXPECT_TRUE(hidden->IsMDITabbed());
        }
        EXPECT_EQ(L"docked", PlaceOf(0).where);
        CloseFrame();
        delete workspace;
        NewFrame();
    }
}

TEST_F(DockLayout, ALayoutOfAnOlderDataVersionEndsAfterTheAutoHiddenPanes) {
    BuildSample();
    const std::map<int, DockLayoutPlace> saved = Places(kSamplePanes);
    ASSERT_TRUE(Save());
    std::vector<BYTE> bytes = StoredLayout();
    ASSERT_GE(bytes.size(), 4u);
    ASSERT_EQ(std::vector<BYTE>(4, 0), std::vector<BYTE>(bytes.end() - 4, bytes.end())) << "no hidden panes";
    bytes.resize(bytes.size() - 4);  // as older versions wrote it
    StoreLayout(bytes);

    struct Case {
        const char* name;
        int minor;  // of version 9; -1: no workspace
        BOOL reads;
    } cases[] = {{"older workspace", 10, TRUE}, {"newer workspace", 20, FALSE}, {"no workspace", -1, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseFrame();
        NewFrame();
        for (int n = 0; n < kSamplePanes; ++n)
            Pane(n);
        const std::map<int, DockLayoutPlace> before = Places(kSamplePanes);
        CRuzaAppWorkspace* workspace = nullptr;
        if (c.minor != -1) {
            workspace = new CRuzaAppWorkspace;
            workspace->m_nMajorVersion = 9;
            workspace->m_nMinorVersion = c.minor;
        }
        EXPECT_EQ(c.reads, Load());
        delete workspace;
        EXPECT_EQ(!c.reads, Manager().IsDockStateLoadFailed());
        EXPECT_EQ(c.reads ? saved : before, Places(kSamplePanes));
    }
}

// A program without a registry key of its own keeps the layout under the
// bare key "RuzaDockManager-<id>", and reads it back from there.
TEST_F(DockLayout, WithoutTheProgramsRegistryKeyTheLayoutIsKeptUnderTheBareKey) {
    ASSERT_EQ(CString(), GetRegistryPath(CRuzaDockManager::m_strDockManagersSection, _T("")))
        << "the test program has no registry key";
    CString bareKey;
    bareKey.Format(_T("RuzaDockManager-%d"), (int)kDockLayoutFrameId);
    Pane(0);
    Pane(1, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(Manager().SaveState(_T(""), kDockLayoutFrameId));
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        LPBYTE data = nullptr;
        UINT size = 0;
        EXPECT_TRUE(registry.Open(bareKey) && registry.ReadBinary(_T("DockingCBAndSliders"), &data, &size));
        EXPECT_GT(size, 0u);
        delete[] data;
    }
    CloseFrame();
    NewFrame();
    Pane(0);
    Pane(1);
    EXPECT_TRUE(Manager().LoadState(_T(""), kDockLayoutFrameId));
    EXPECT_FALSE(Manager().IsDockStateLoadFailed());
    CRuzaRegistryHolder holder;
    holder.Create(FALSE, FALSE).DeleteKey(bareKey, FALSE);
}

// A pane saved floating alone that the program's own layout made a tab
// comes back floating, out of the tabbed bar.
TEST_F(DockLayout, APaneSavedFloatingAloneLeavesTheTabbedBarItIsInNow) {
    CRuzaDockingControlBar* p0 = Pane(0);
    Pane(1);
    ASSERT_TRUE(p0->FloatControlBar(CRect(300, 320, 500, 470), RUZA_DM_PLAIN, TRUE));
    Layout();
    const DockLayoutPlace saved = PlaceOf(0);
    ASSERT_EQ(L"floating", saved.where);
    ASSERT_TRUE(Save());
    CloseFrame();
    NewFrame();
    p0 = Pane(0);
    CRuzaDockingControlBar* p1 = Pane(1);
    CRuzaDockingControlBar* made = nullptr;
    ASSERT_NE(nullptr, p0->AttachToTabWnd(p1, RUZA_DM_MOUSE, TRUE, &made));
    Layout();
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, made);
    ASSERT_NE(nullptr, tabbed);
    const HWND tabbedHwnd = tabbed->GetSafeHwnd();
    ASSERT_EQ(L"tab", PlaceOf(0).where);
    ASSERT_TRUE(Load());
    EXPECT_EQ(saved, PlaceOf(0));
    EXPECT_TRUE(ById(0)->IsWindowVisible());
    if (::IsWindow(tabbedHwnd))
        for (int i = 0; i < tabbed->GetTabsNum(); ++i)
            EXPECT_NE(tabbed->GetTabBar(i, FALSE), ById(0)) << "tab " << i;
}

TEST_F(DockLayout, AnAutoHideListEntryWithoutAPaneWritesNoRecord) {
    Pane(0);
    CRuzaSlider* empty = CRuzaDockingControlBar::CreateDefaultSlider(CBRS_ALIGN_LEFT, frame);
    ASSERT_NE(nullptr, empty);
    ASSERT_TRUE(Manager().AddControlBar(empty, TRUE, TRUE));
    ASSERT_TRUE(Save());
    CloseFrame();
    NewFrame();
    Pane(0, CBRS_ALIGN_RIGHT);
    EXPECT_TRUE(Load()) << "the auto-hide count names the records that follow";
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), PlaceOf(0).alignment);
}

TEST_F(DockLayout, AutoHideRecordsWithoutOneEdgePinNothing) {
    Pane(0);
    CRuzaDockingControlBar* pinned = Pane(1, CBRS_ALIGN_RIGHT);
    ASSERT_NE(nullptr, pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE));
    ASSERT_TRUE(Save());
    const std::vector<BYTE> stored = StoredLayout();
    // The auto-hide record (44 bytes: id, alignment, ...) comes before the
    // hidden panes' count.
    const size_t alignmentAt = stored.size() - 4 /* H */ - 44 /* record */ + 4 /* id */;
    LONG id = 0;
    std::memcpy(&id, &stored[alignmentAt - 4], 4);
    ASSERT_EQ((LONG)(kDockLayoutFirstId + 1), id);
    for (DWORD alignment : {0u, (DWORD)CBRS_ALIGN_ANY, (DWORD)(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP), 0x12345u}) {
        SCOPED_TRACE(alignment);
        std::vector<BYTE> bytes = stored;
        std::memcpy(&bytes[alignmentAt], &alignment, 4);
        StoreLayout(bytes);
        CloseFrame();
        NewFrame();
        Pane(0);
        Pane(1, CBRS_ALIGN_BOTTOM);
        EXPECT_TRUE(Load());
        // The pane is left where the rest of the layout put it: out of its
        // group, floating at its saved floating place, on screen.
        const DockLayoutPlace place = PlaceOf(1);
        EXPECT_EQ(L"floating", place.where);
        EXPECT_TRUE(place.visible);
        EXPECT_FALSE(ById(1)->IsAutoHideMode());
        EXPECT_EQ(L"docked", PlaceOf(0).where);
    }
}

TEST_F(DockLayout, DamagedStoredLayoutsLeaveEveryPaneInPlaceAndNoWindowBehind) {
    const std::unique_ptr<CRuzaAppWorkspace> workspace = NewerWorkspace();  // the whole record is read
    BuildSample();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> good = StoredLayout();
    ASSERT_GT(good.size(), 100u);
    auto with = [&good](size_t at, LONG value) {
        std::vector<BYTE> bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    auto longs = [](std::initializer_list<LONG> values) {
        std::vector<BYTE> bytes;
        for (LONG value : values) {
            const BYTE* raw = reinterpret_cast<const BYTE*>(&value);
            bytes.insert(bytes.end(), raw, raw + 4);
        }
        return bytes;
    };
    // A group whose container tree nests far deeper than any split: a
    // default slider record, then node after node with a left child.
    std::vector<BYTE> nested = longs({0, 1, 0});
    {
        const std::vector<BYTE> slider = longs({CBRS_ALIGN_LEFT, 1, -1, -1, 0, 0, 4, 400, 1, 2, 4, 1, 0, 0});
        nested.insert(nested.end(), slider.begin(), slider.end());
        for (int depth = 0; depth < 5000; ++depth) {
            const std::vector<BYTE> node = longs({0, 0, 0, 1});
            nested.insert(nested.end(), node.begin(), node.end());
        }
    }
    std::vector<BYTE> garbage(good.size());
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = (BYTE)(i * 131 + 7);
    const std::vector<BYTE> dense(1 << 20, 0xFF);
    const std::vector<BYTE> text = {'<', 0, 'x', 0, 'm', 0, 'l', 0, '>', 0};

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0}},
        {"huge tabbed-bar count", longs({0x7FFFFFFF})},
        {"negative bar count", longs({0, -5})},
        {"huge bar count", longs({0, 0x10000000, 1, (LONG)kDockLayoutFirstId})},
        {"unknown bar flag", longs({0, 1, 7, 0, 0, 0, 0})},
        {"garbage", garbage},
        {"dense", dense},
        {"foreign text", text},
        {"deeply nested group", nested},
        {"huge auto-hide count", with(good.size() - 4 - 44 - 4, 0x40000000)},
        {"auto-hide count past the end", with(good.size() - 4 - 44 - 4, 2)},
        {"trailing part cut", std::vector<BYTE>(good.begin(), good.end() - 1)},
    };
    // A refused layout leaves the frame as it was, so one frame serves
    // every case; one found changed is made anew for the next.
    BOOL fresh = FALSE;
    auto check = [&](const char* name, const std::vector<BYTE>& bytes) {
        SCOPED_TRACE(name);
        StoreLayout(bytes);
        if (!fresh) {
            CloseFrame();
            NewFrame();
            for (int n = 0; n < kSamplePanes; ++n)
                Pane(n);
            fresh = TRUE;
        }
        const std::map<int, DockLayoutPlace> before = Places(kSamplePanes);
        const std::set<HWND> windows = Windows();
        const BOOL loaded = Load();
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(Manager().IsDockStateLoadFailed());
        EXPECT_EQ(before, Places(kSamplePanes));
        EXPECT_EQ(windows, Windows());
        fresh = !loaded && before == Places(kSamplePanes) && windows == Windows();
    };
    for (const Case& c : cases)
        check(c.name, c.bytes);
    // Cut at every length: nothing short of the whole record loads.
    for (size_t length = 0; length < good.size(); length += 3) {
        const std::string name = "cut to " + std::to_string(length);
        check(name.c_str(), std::vector<BYTE>(good.begin(), good.begin() + length));
    }

    // A good layout after a bad one applies again.
    StoreLayout(good);
    CloseFrame();
    NewFrame();
    for (int n = 0; n < kSamplePanes; ++n)
        Pane(n);
    EXPECT_TRUE(Load());
    EXPECT_FALSE(Manager().IsDockStateLoadFailed());
    EXPECT_EQ(L"floating", PlaceOf(4).where);
}

TEST_F(DockLayout, ALayoutLoadedAgainBeforeItIsAppliedLeavesNothingOfTheFirstLoad) {
    BuildSample();
    ASSERT_TRUE(Save());
    CloseFrame();
    NewFrame();
    for (int n = 0; n < kSamplePanes; ++n)
        Pane(n);
    const std::set<HWND> windows = Windows();
    ASSERT_TRUE(Manager().LoadState(kDockLayoutProfile, kDockLayoutFrameId));
    const size_t made = Windows().size() - windows.size();
    ASSERT_GT(made, 0u) << "groups and floating frames wait as windows";
    ASSERT_TRUE(Manager().LoadState(kDockLayoutProfile, kDockLayoutFrameId));
    EXPECT_EQ(windows.size() + made, Windows().size());
    // A damaged record read next takes the waiting windows too.
    std::vector<BYTE> cut = StoredLayout();
    cut.resize(cut.size() / 2);
    StoreLayout(cut);
    EXPECT_FALSE(Manager().LoadState(kDockLayoutProfile, kDockLayoutFrameId));
    EXPECT_EQ(windows, Windows());
}

TEST_F(DockLayout, ASecondLoadFindsThePanesThatNowCarryTheIds) {
    BuildSample();
    const std::map<int, DockLayoutPlace> saved = Places(kSamplePanes);
    ASSERT_TRUE(Save());
    CloseFrame();
    NewFrame();
    for (int n = 0; n < kSamplePanes; ++n)
        Pane(n);
    ASSERT_TRUE(Manager().LoadState(kDockLayoutProfile, kDockLayoutFrameId));
    // The panes the first read found lose their windows (their objects
    // stay); new panes take their ids before the record is read again.
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> old;
    old.swap(panes);
    for (auto& pane : old)
        pane->DestroyWindow();
    dockingtest::Pump();
    for (int n = 0; n < kSamplePanes; ++n)
        Pane(n);
    ASSERT_TRUE(Load());
    EXPECT_EQ(saved, Places(kSamplePanes));
}

TEST_F(DockLayout, ATabbedPaneTakesBackItsSavedTabsFromWhereverTheyAreNow) {
    enum class Away { Floating, AutoHidden, OtherTabs };
    const struct {
        const char* name;
        Away away;
    } cases[] = {{"floating", Away::Floating}, {"auto-hidden", Away::AutoHidden}, {"other tabs", Away::OtherTabs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseFrame();
        NewFrame();
        CRuzaDockingControlBar* p0 = Pane(0);
        CRuzaDockingControlBar* tabbed = nullptr;
        ASSERT_NE(nullptr, Pane(1, CBRS_ALIGN_RIGHT)->AttachToTabWnd(p0, RUZA_DM_MOUSE, TRUE, &tabbed));
        ASSERT_NE(nullptr, Pane(2, CBRS_ALIGN_RIGHT)->AttachToTabWnd(p0, RUZA_DM_MOUSE, TRUE, NULL));
        auto* owner = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabbed);
        ASSERT_NE(nullptr, owner);
        ASSERT_EQ(3, owner->GetTabsNum());
        CMemFile record;
        {
            CArchive ar(&record, CArchive::store);
            owner->SerializeTabWindow(ar);
        }

        CRuzaDockingControlBar* p2 = ById(2);
        ASSERT_TRUE(owner->FloatTab(p2, 2, RUZA_DM_PLAIN, FALSE));
        ASSERT_TRUE(p2->IsFloating());
        if (c.away != Away::Floating) {
            ASSERT_TRUE(p2->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
            if (c.away == Away::AutoHidden)
                ASSERT_NE(nullptr, p2->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE));
            else
                ASSERT_NE(nullptr, p2->AttachToTabWnd(Pane(3, CBRS_ALIGN_BOTTOM), RUZA_DM_MOUSE, TRUE, NULL));
        }
        Layout();
        ASSERT_EQ(2, owner->GetTabsNum());

        record.SeekToBegin();
        {
            CArchive ar(&record, CArchive::load);
            owner->SerializeTabWindow(ar);
        }
        owner->ApplyRestoredTabInfo(TRUE);
        dockingtest::Pump();
        ASSERT_EQ(3, owner->GetTabsNum());
        EXPECT_EQ(p2, owner->GetTabBar(2, FALSE)) << "back at its saved place";
        EXPECT_FALSE(p2->IsAutoHideMode());
        EXPECT_TRUE(p2->IsTabbed());
    }
}

TEST_F(DockLayout, PanesAndFloatingFramesDestroyedBeforeTheLayoutIsAppliedArePassedOver) {
    BuildSample();
    ASSERT_TRUE(Save());
    CloseFrame();
    NewFrame();
    for (int n = 0; n < kSamplePanes; ++n)
        Pane(n);
    ASSERT_TRUE(Manager().LoadState(kDockLayoutProfile, kDockLayoutFrameId));
    // A pane of a loaded group, the floating pane and every floating frame
    // the load made go before the layout is applied.
    ById(1)->DestroyWindow();
    ById(4)->DestroyWindow();
    const CList<HWND, HWND>& frames = CRuzaMiniFrameWnd::GetFrameList();
    std::vector<HWND> made(frames.GetCount());
    POSITION pos = frames.GetHeadPosition();
    for (HWND& hwnd : made)
        hwnd = frames.GetNext(pos);
    ASSERT_FALSE(made.empty());
    for (HWND hwnd : made)
        ::DestroyWindow(hwnd);
    dockingtest::Pump();
    Manager().SetDockState();
    dockingtest::Pump();
    EXPECT_EQ(L"tab", PlaceOf(0).where);
    EXPECT_EQ(L"tab", PlaceOf(6).where);
    EXPECT_EQ(L"auto-hide", PlaceOf(5).where);
    EXPECT_EQ(L"docked", PlaceOf(2).where);
}

TEST_F(DockLayout, AFloatingGroupOfPanesComesBackAsOneFrame) {
    CRuzaDockingControlBar* a = Pane(0, CBRS_ALIGN_LEFT, CBRS_FLOAT_MULTI);
    CRuzaDockingControlBar* b = Pane(1, CBRS_ALIGN_RIGHT, CBRS_FLOAT_MULTI);
    ASSERT_TRUE(a->FloatControlBar(CRect(350, 250, 650, 450), RUZA_DM_PLAIN, TRUE));
    dockingtest::Pump();
    auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(a->GetParentMiniFrame(TRUE)));
    ASSERT_NE(nullptr, group);
    // b joins on a's right side, as a drag over that edge would.
    CRect rect;
    a->GetWindowRect(rect);
    dockingtest::Mouse(0, CPoint(rect.right - 3, rect.CenterPoint().y));
    ASSERT_FALSE(group->InsertDraggedBar(b));
    dockingtest::Pump();
    Layout();
    const std::map<int, DockLayoutPlace> saved = Places(2);
    ASSERT_EQ(L"floating", saved.at(1).where);
    ASSERT_EQ((std::set<UINT>{kDockLayoutFirstId, kDockLayoutFirstId + 1}), saved.at(0).group);
    ASSERT_TRUE(Save());

    CloseFrame();
    NewFrame();
    Pane(0, CBRS_ALIGN_LEFT, CBRS_FLOAT_MULTI);
    Pane(1, CBRS_ALIGN_RIGHT, CBRS_FLOAT_MULTI);
    ASSERT_TRUE(Load());
    EXPECT_EQ(saved, Places(2));
    EXPECT_EQ(ById(0)->GetParentMiniFrame(TRUE), ById(1)->GetParentMiniFrame(TRUE));
}

// While a record is read, a pane is asked for by its id: the read finds
// the pane the manager's own search finds, also where two panes carry one
// id (auto-hidden and docked, a tab and docked, floating and docked, a
// toolbar in a dock bar and a docked pane).
TEST_F(DockLayout, TheReadFindsEachIdWhereTheSearchByIdFindsItFirst) {
    BuildSample();
    auto twin = [&](int of, DWORD edge) {
        auto* pane = new CRuzaDockingControlBar;
        panes.emplace_back(pane);
        ASSERT_TRUE(pane->CreateWithRect(_T("twin"), frame, CRect(0, 0, 160, 120), TRUE, kDockLayoutFirstId + of,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, kDockLayoutPaneStyle));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(pane->DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE));
    };
    twin(5, CBRS_ALIGN_RIGHT);   // the auto-hidden pane's id
    twin(6, CBRS_ALIGN_BOTTOM);  // a tab's id
    twin(4, CBRS_ALIGN_LEFT);    // the floating pane's id
    twin(2, CBRS_ALIGN_TOP);     // a docked pane's id
    // A toolbar in the top dock bar with a docked pane's id.
    CRuzaToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kDockLayoutFirstId + 3));
    toolbar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&toolbar, 0xE81B);  // the top dock bar
    Layout();
    // The twins' ids first, then the rest, then ids of no pane.
    std::vector<UINT> ids;
    for (int n : {5, 6, 4, 2, 0, 1, 3})
        ids.push_back(kDockLayoutFirstId + n);
    for (UINT none : {0u, (UINT)-1, kDockLayoutFirstId - 1, kDockLayoutFirstId + kSamplePanes})
        ids.push_back(none);
    std::vector<CRuzaBaseControlBar*> searched;
    for (UINT id : ids)
        searched.push_back(Manager().FindBarByID(id, TRUE));
    for (size_t i = 0; i < (size_t)kSamplePanes; ++i)
        ASSERT_NE(nullptr, searched[i]);
    CRuzaDockLoadLookup read(&Manager());
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(searched[i], CRuzaDockLoadLookup::FindBar(&Manager(), ids[i]));
    }
    // The first answer holds for the read.
    EXPECT_EQ(searched[0], CRuzaDockLoadLookup::FindBar(&Manager(), ids[0]));
    toolbar.DestroyWindow();
}

// A read among many bars: toolbars by the dozen in the dock bars (their
// ids first given there, one of them again by a pane) are each found
// where the manager's search finds them.
TEST_F(DockLayout, TheReadFindsEachOfManyDockedToolbars) {
    BuildSample();
    std::vector<std::unique_ptr<CRuzaToolBar>> toolbars;
    std::vector<UINT> ids;
    for (int i = 0; i < 40; ++i) {
        auto toolbar = std::make_unique<CRuzaToolBar>();
        // The last one takes a pane's id.
        const UINT id = i + 1 < 40 ? kDockLayoutFirstId + 0x100 + (UINT)i : kDockLayoutFirstId + 1;
        ASSERT_TRUE(toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        toolbar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(toolbar.get(), i % 2 == 0 ? 0xE81B : 0xE81E);  // the top and bottom dock bars
        toolbars.push_back(std::move(toolbar));
        ids.push_back(id);
    }
    Layout();
    for (int n = 0; n < kSamplePanes; ++n)
        ids.push_back(kDockLayoutFirstId + n);
    ids.push_back(kDockLayoutFirstId + 0x100 + 40);  // no bar's
    std::vector<CRuzaBaseControlBar*> searched;
    for (UINT id : ids)
        searched.push_back(Manager().FindBarByID(id, TRUE));
    for (size_t i = 0; i + 1 < ids.size(); ++i)
        ASSERT_NE(nullptr, searched[i]) << ids[i];
    CRuzaDockLoadLookup read(&Manager());
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(searched[i], CRuzaDockLoadLookup::FindBar(&Manager(), ids[i]));
    }
    for (auto& toolbar : toolbars)
        toolbar->DestroyWindow();
}

TEST_F(DockLayout, NoStoredLayoutChangesNothingAndKeepsWhatWasPending) {
    BuildSample();
    const std::map<int, DockLayoutPlace> before = Places(kSamplePanes);
    const std::set<HWND> windows = Windows();
    EXPECT_FALSE(Load());
    EXPECT_FALSE(Manager().IsDockStateLoadFailed());
    EXPECT_EQ(before, Places(kSamplePanes));
    EXPECT_EQ(windows, Windows());
}

// Run in a child process by the next test: the first run of a program,
// which builds its layout, saves it to the store named by TAVIRO_REGISTRY,
// writes down what it saw and ends. The exit code says how it went.
TEST_F(DockLayout, ChildProcessSavesItsLayoutAndEnds) {
    const char* run = std::getenv("TAV_DOCK_LAYOUT_RUN");  // "<panes> <file>"
    if (run == nullptr)
        GTEST_SKIP() << "run by the next test";
    std::istringstream args(run);
    int count = 0;
    std::string seen;
    args >> count >> seen;
    std::ofstream out(seen);
    if (count != 0) {
        BuildSample();
        CRuzaDockingControlBar* hidden = Pane(kSamplePanes, CBRS_ALIGN_RIGHT);
        hidden->UndockControlBar(FALSE);
        hidden->ShowWindow(SW_HIDE);
        hidden->SetMDITabbed(TRUE);
        Manager().AddHiddenMDITabbedBar(hidden);
        CRuzaAutoHideToolBar* toolbar = ById(5)->GetAutoHideToolBar();
        if (toolbar == nullptr)
            std::exit(2);
        toolbar->SetLastInGroup(FALSE);
        toolbar->SetActiveInGroup(FALSE);
        for (int n = 0; n < count; ++n)
            out << PlaceLine(PlaceOf(n)) << '\n';
        out << "flags " << toolbar->IsFirstInGroup() << ' ' << toolbar->IsLastInGroup() << ' '
            << toolbar->IsActiveInGroup() << '\n';
    }
    const BOOL saved = Save();
    out << "bytes " << StoredLayout().size() << '\n';
    out.close();
    CloseFrame();
    std::exit(saved && out.good() ? 4 : 3);
}

TEST_F(DockLayout, ALayoutSavedByOneProcessComesBackInTheNext) {
    // One store on disk for both processes.
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/dock_layout_" +
                             std::to_string((unsigned long)::GetCurrentProcessId());
    const std::string store = base + ".db", seen = base + ".txt";
    auto wide = [](const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); };
    TCHAR exe[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
    struct Case {
        const char* what;
        int panes;  // 0: nothing docked, the 20-byte record
    } cases[] = {{"the sample with a hidden MDI-tabbed pane", kSamplePanes + 1}, {"nothing docked", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(store.c_str());
        std::remove(seen.c_str());
        // The first run: a program of its own on the store.
        CString cmd, run;
        cmd.Format(_T("\"%s\" --gtest_filter=DockLayout.ChildProcessSavesItsLayoutAndEnds"), exe);
        run.Format(_T("%d %s"), c.panes, (LPCTSTR)wide(seen));
        TCHAR registry[MAX_PATH] = {}, shards[16] = {}, shard[16] = {};
        const BOOL hadRegistry = ::GetEnvironmentVariableW(L"TAVIRO_REGISTRY", registry, MAX_PATH) > 0;
        const BOOL sharded = ::GetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", shards, 16) > 0 &&
                             ::GetEnvironmentVariableW(L"GTEST_SHARD_INDEX", shard, 16) > 0;
        ::SetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", nullptr);
        ::SetEnvironmentVariableW(L"GTEST_SHARD_INDEX", nullptr);
        ::SetEnvironmentVariableW(L"TAVIRO_REGISTRY", wide(store));
        ::SetEnvironmentVariableW(L"TAV_DOCK_LAYOUT_RUN", run);
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        const BOOL started =
            ::CreateProcessW(nullptr, cmd.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
        cmd.ReleaseBuffer();
        ::SetEnvironmentVariableW(L"TAV_DOCK_LAYOUT_RUN", nullptr);
        ::SetEnvironmentVariableW(L"TAVIRO_REGISTRY", hadRegistry ? registry : nullptr);
        if (sharded) {
            ::SetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", shards);
            ::SetEnvironmentVariableW(L"GTEST_SHARD_INDEX", shard);
        }
        ASSERT_TRUE(started);
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pi.hProcess, 60000));
        DWORD code = 0;
        ::GetExitCodeProcess(pi.hProcess, &code);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        ASSERT_EQ(4u, code);
        std::vector<std::string> lines;
        {
            std::ifstream in(seen);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        ASSERT_EQ((size_t)c.panes + (c.panes != 0 ? 2 : 1), lines.size());

        // The next run, through the store alone: the same panes, all
        // docked left, then the saved layout.
        TavRegistrySetStore(store.c_str());
        CloseFrame();
        NewFrame();
        for (int n = 0; n < c.panes; ++n)
            Pane(n);
        const std::unique_ptr<CRuzaAppWorkspace> workspace = NewerWorkspace();  // the hidden panes are read
        const std::vector<BYTE> stored = StoredLayout();
        EXPECT_EQ("bytes " + std::to_string(stored.size()), lines.back());
        if (c.panes == 0)
            EXPECT_EQ(std::vector<BYTE>(20, 0), stored);
        else
            EXPECT_NE(PlaceFromLine(lines[1]), PlaceOf(1)) << "pane 1 starts elsewhere";
        EXPECT_TRUE(Load());
        EXPECT_FALSE(Manager().IsDockStateLoadFailed());
        for (int n = 0; n < c.panes; ++n)
            EXPECT_EQ(PlaceFromLine(lines[n]), PlaceOf(n)) << "pane " << n;
        if (c.panes != 0) {
            CRuzaDockingControlBar* hidden = ById(kSamplePanes);
            ASSERT_NE(nullptr, hidden);
            EXPECT_FALSE(hidden->IsWindowVisible());
            EXPECT_TRUE(hidden->IsMDITabbed());
            EXPECT_NE(nullptr, Manager().GetHiddenMDITabbedBars().Find(hidden->GetSafeHwnd()));
            CRuzaAutoHideToolBar* toolbar = ById(5)->GetAutoHideToolBar();
            ASSERT_NE(nullptr, toolbar);
            std::ostringstream flags;
            flags << "flags " << toolbar->IsFirstInGroup() << ' ' << toolbar->IsLastInGroup() << ' '
                  << toolbar->IsActiveInGroup();
            EXPECT_EQ(lines[c.panes], flags.str());
        }
        CloseFrame();
        TavRegistrySetStore(NULL);
        NewFrame();
    }
    std::remove(store.c_str());
    std::remove(seen.c_str());
}

}  // namespace

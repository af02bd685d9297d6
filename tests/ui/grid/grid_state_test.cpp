// The saved column layout: a round trip through the registry, the key's
// form, and stored values from outside that are missing, truncated, of the
// wrong type, name absent, hidden or repeated columns, or hold huge or
// negative widths.
#include "GridWindowSupport.h"

#include "afx/app.h"
#include "registry/registry.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/grid/RuzaGridColumnChooser.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <string>

using namespace gridwnd;

namespace {

// A private registry store, an application with a registry key and a
// workspace, all put back afterwards.
class GridState : public ::testing::Test {
protected:
    // The store is switched before the application and its registry key are set up, so this
    // fixture works in its own store from the start. The workspace comes before the grid and
    // supplies the section under which layouts are saved.
    void SetUp() override {
        m_strOldStore = TavRegistryStorePath();
        TavRegistrySetStore(":memory:");
        // Only one application object may exist, so one is made just when none is there; otherwise
        // m_app stays null and its reset in TearDown does nothing.
        if (AfxGetApp() == nullptr) m_app = std::make_unique<CWinApp>(_T("GridStateTest"));
        CWinApp* app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        m_pOldKey = app->m_pszRegistryKey;
        if (app->m_pszRegistryKey == nullptr) app->SetRegistryKey(_T("Taviro"));
        m_workspace = std::make_unique<CRuzaAppWorkspace>();
        // Key() spells out this same section name, so the two must change together.
        m_workspace->m_strRegSection = _T("Section");
        CreateIn(grid, owner);
        AddColumns(grid, 4);
        AddRows(grid, 5, 4);
        grid.AdjustLayout();
    }

public:
    // The grid's window goes first, while the workspace and application it was created under still
    // exist. The old store returns last.
    void TearDown() override {
        grid.DestroyWindow();
        m_workspace.reset();
        m_app.reset();
        TavRegistrySetStore(m_strOldStore.c_str());
    }
    // Builds the key independently of the grid, so a change of form in SaveState shows up.
    // Key(_T("Main"), 3) ends in "MainRuzaGrid-3", Key() in "RuzaGrid-0". The helpers are public
    // because the case table's lambdas reach them through a GridState&, which protected access
    // would not allow.
    CString Key(LPCTSTR profile = nullptr, int index = 0) {
        CString path = GetRegistryPath(_T("Section\\RuzaGrids"));
        CString key;
        key.Format(_T("%s%sRuzaGrid-%d"), (LPCTSTR)path, profile != nullptr ? profile : _T(""), index);
        return key;
    }
    // Writes one stored value as raw bytes.
    void WriteRaw(LPCTSTR name, const std::vector<BYTE>& bytes) {
        // Serialize adds no count or header of its own, so a test decides every byte it hands to
        // the archive and can write malformed data.
        class CRawBytes : public CObject {
        public:
            explicit CRawBytes(const std::vector<BYTE>& b) : m_bytes(b) {}
            void Serialize(CArchive& ar) override {
                if (!m_bytes.empty()) ar.Write(m_bytes.data(), (UINT)m_bytes.size());
            }
            std::vector<BYTE> m_bytes;
        } raw(bytes);
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(reg.CreateKey(Key()));
        BYTE none = 0;
        // An empty vector takes the WriteBinary path with length 0, which gives a value that
        // exists but has no bytes, unlike a missing one. The dummy byte just supplies a valid
        // pointer.
        ASSERT_TRUE(bytes.empty() ? reg.WriteBinary(name, &none, 0) : reg.WriteObject(name, raw));
    }
    // Writes a two-byte count, then four bytes per number, low byte first. {1, 1, 1} becomes 03 00
    // and three times 01 00 00 00, 14 bytes in all; -500 goes out as 0C FE FF FF. The count must
    // stay below 0xFFFF, which an MFC archive reads as an escape to a longer count.
    void WriteInts(LPCTSTR name, const std::vector<int>& values) {
        std::vector<BYTE> bytes;
        auto put = [&](DWORD v, int n) {
            for (int i = 0; i < n; ++i) bytes.push_back((BYTE)(v >> (8 * i)));
        };
        put((DWORD)values.size(), 2);
        for (int v : values) put((DWORD)v, 4);
        WriteRaw(name, bytes);
    }

protected:
    // GetNextVisibleColumn moves nPos on. The end position is checked after the push, so the last
    // column is still recorded before the loop stops.
    std::vector<int> Order() {
        std::vector<int> order;
        int nPos = 0;
        for (;;) {
            const int c = grid.GetColumnsInfo().GetNextVisibleColumn(nPos);
            if (c < 0) break;
            order.push_back(c);
            if (nPos >= grid.GetColumnsInfo().GetEndPos()) break;
        }
        return order;
    }

    // Declared before the grid, so it is destroyed after it.
    COwnerWnd owner;
    CTestGrid grid;
    std::unique_ptr<CWinApp> m_app;
    std::unique_ptr<CRuzaAppWorkspace> m_workspace;
    LPCTSTR m_pOldKey = nullptr;
    std::string m_strOldStore;
};

}  // namespace

TEST_F(GridState, SavedLayoutComesBackWhole) {
    CRuzaGridColumnsInfo& cols = grid.GetColumnsInfo();
    cols.SetColumnVisible(1, FALSE);
    cols.SetColumnWidth(2, 140);
    ASSERT_TRUE(cols.MoveColumn(0, 3));
    cols.SetSortColumn(2, FALSE, FALSE);
    const std::vector<int> order = Order();
    ASSERT_TRUE(grid.SaveState(_T("Main"), 3));

    // Has the same four columns but none of the changes, so what differs from the defaults below
    // must come from the load.
    CTestGrid other;
    CreateIn(other, owner);
    AddColumns(other, 4);
    ASSERT_TRUE(other.LoadState(_T("Main"), 3));
    EXPECT_FALSE(other.GetColumnsInfo().IsColumnVisible(1));
    EXPECT_TRUE(other.GetColumnsInfo().IsColumnVisible(3));
    EXPECT_EQ(other.GetColumnsInfo().GetColumnStoredWidth(2), grid.GetColumnsInfo().GetColumnStoredWidth(2));
    // -1 stands for the descending sort set above with FALSE.
    EXPECT_EQ(other.GetColumnsInfo().GetColumnSortState(2), -1);
    std::vector<int> loaded;
    int nPos = 0;
    for (;;) {
        const int c = other.GetColumnsInfo().GetNextVisibleColumn(nPos);
        if (c < 0) break;
        loaded.push_back(c);
        if (nPos >= other.GetColumnsInfo().GetEndPos()) break;
    }
    EXPECT_EQ(loaded, order);
    // The key: the section path, the profile, "RuzaGrid-" and the index.
    CRuzaRegistryHolder holder;
    EXPECT_TRUE(holder.Create(FALSE, TRUE).Open(Key(_T("Main"), 3)));
    // Another index was never saved.
    EXPECT_FALSE(other.LoadState(_T("Main"), 4));
    other.DestroyWindow();
}

TEST_F(GridState, WithoutAWorkspaceNothingIsSavedOrLoaded) {
    m_workspace.reset();
    EXPECT_FALSE(grid.SaveState());
    EXPECT_FALSE(grid.LoadState());
}

// A stored width is loaded as stored, also one below the column's minimum.
TEST_F(GridState, ASmallStoredWidthIsLoadedAsStored) {
    TavRegistrySetStore(":memory:");
    CTestGrid g;
    CreateIn(g, owner);
    AddColumns(g, 4);
    g.AdjustLayout();
    const CRuzaGridColumnsInfo& cols = g.GetColumnsInfo();
    // Without this the width 3 would prove nothing, as it might not lie below the minimum.
    ASSERT_GT(cols.GetMinColumnWidth(0), 3);
    WriteInts(_T("Columns"), {1, 1, 1, 1});
    WriteInts(_T("ColumnWidth"), {3, 0, 60, 61});
    ASSERT_TRUE(g.LoadState(NULL, 0));
    EXPECT_EQ(cols.GetColumnStoredWidth(0), 3);
    EXPECT_EQ(cols.GetColumnStoredWidth(1), 0);
    EXPECT_EQ(cols.GetColumnStoredWidth(2), 60);
    EXPECT_EQ(cols.GetColumnStoredWidth(3), 61);
    g.DestroyWindow();
}

TEST_F(GridState, BadStoredLayoutsKeepAUsableGrid) {
    struct Case {
        const char* name;
        // Fills the store for one case; it runs after the grid is laid out and just before
        // LoadState.
        std::function<void(GridState&)> store;
        bool loads;
    };
    const Case cases[] = {
        {"missing", [](GridState&) {}, false},
        {"columns empty", [](GridState& t) {
             t.WriteRaw(_T("Columns"), {});
             t.WriteInts(_T("ColumnWidth"), {60, 60, 60, 60});
         }, false},
        {"columns truncated", [](GridState& t) {
             // The count promises 4 numbers, 16 bytes, but only 3 bytes follow.
             t.WriteRaw(_T("Columns"), {4, 0, 1, 0, 0});
             t.WriteInts(_T("ColumnWidth"), {60, 60, 60, 60});
         }, false},
        {"columns of the wrong type", [](GridState& t) {
             CRuzaRegistryHolder holder;
             CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
             ASSERT_TRUE(reg.CreateKey(t.Key()));
             ASSERT_TRUE(reg.WriteString(_T("Columns"), _T("1,1,1,1")));
             t.WriteInts(_T("ColumnWidth"), {60, 60, 60, 60});
         }, false},
        {"a huge count", [](GridState& t) {
             // FF FF announces a 32-bit count in an MFC archive, here 0x7FFFFFFF, with a single
             // number behind it.
             t.WriteRaw(_T("Columns"), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0});
             t.WriteInts(_T("ColumnWidth"), {60, 60, 60, 60});
         }, false},
        {"another column count", [](GridState& t) {
             // Well formed, but for three columns where the grid has four, so the whole layout is
             // refused.
             t.WriteInts(_T("Columns"), {1, 1, 1});
             t.WriteInts(_T("ColumnWidth"), {60, 60, 60});
         }, false},
        {"absent, hidden and repeated columns, huge and negative widths", [](GridState& t) {
             t.WriteInts(_T("Columns"), {1, 0, 1, 1});
             t.WriteInts(_T("ColumnWidth"), {-500, 0x7FFFFFFF, 60, 60});
             // 99 and -4 name no column, 1 is hidden and the second 3 is a repeat, which leaves 3
             // and 0. Column 2 is shown but not listed, so it follows at the end: 3, 0, 2.
             t.WriteInts(_T("ColumnOrder"), {3, 99, 1, 3, -4, 0});
             // Column 7 does not exist and 2 counts once, so one group column remains.
             t.WriteInts(_T("Groupping"), {7, 2, 2});
             // A stored count of zero, two bytes long, which is a valid empty list.
             t.WriteInts(_T("SortColumns"), {});
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new store, so values written by the case before cannot be
        // loaded.
        TavRegistrySetStore(":memory:");
        CTestGrid g;
        CreateIn(g, owner);
        AddColumns(g, 4);
        AddRows(g, 5, 4);
        g.AdjustLayout();
        c.store(*this);
        EXPECT_EQ(g.LoadState(NULL, 0) != FALSE, c.loads);
        const CRuzaGridColumnsInfo& cols = g.GetColumnsInfo();
        std::vector<int> order;
        int nPos = 0;
        for (;;) {
            const int col = cols.GetNextVisibleColumn(nPos);
            if (col < 0) break;
            order.push_back(col);
            if (nPos >= cols.GetEndPos()) break;
        }
        if (!c.loads) {
            EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
        } else {
            // Only shown, existing columns, once each, in the stored order.
            EXPECT_EQ(order, (std::vector<int>{3, 0, 2}));
            // Unlike a small width such as 3, which is kept, the stored -500 is raised to at least
            // the minimum.
            EXPECT_GE(cols.GetColumnStoredWidth(0), cols.GetMinColumnWidth(0));
            // 0x7FFFFFFF is cut to 32768 or less, even though column 1 is hidden.
            EXPECT_LE(cols.GetColumnStoredWidth(1), 0x8000);
            EXPECT_EQ(cols.GetGroupColumnCount(), 1);
            EXPECT_EQ(cols.GetGroupColumn(0), 2);
        }
        // The grid still lays out and paints.
        g.AdjustLayout();
        Painted painted(g);
        g.DestroyWindow();
    }
}

TEST_F(GridState, AStoreThatCannotBeOpenedMakesSavingFail) {
    // No directory can be made under /proc. The workspace exists here, so the failure comes from
    // the store alone.
    TavRegistrySetStore("/proc/no-such-dir/registry.db");
    EXPECT_FALSE(grid.SaveState());
    EXPECT_FALSE(grid.LoadState());
}

// Loading sorts the rows at once and brings back the chooser's place, its
// shown flag and its themed look, which an open chooser's list takes.
TEST_F(GridState, LoadingSortsAtOnceAndRestoresTheChooser) {
    grid.GetColumnsInfo().SetSortColumn(1, FALSE, FALSE);
    grid.SetColumnChooserRect(CRect(10, 20, 200, 300));
    grid.SetColumnChooserVisibleFlag(TRUE);
    grid.ShowColumnsChooser(TRUE, TRUE);
    ASSERT_TRUE(grid.SaveState(_T("Main"), 5));

    CTestGrid other;
    CreateIn(other, owner);
    AddColumns(other, 4);
    AddRows(other, 5, 4);  // cell (r, 1) holds r * 10 + 1
    other.AdjustLayout();
    // Opened without the themed look, so the themed list checked below must come from the load.
    other.ShowColumnsChooser(TRUE, FALSE);
    ASSERT_NE(other.GetColumnChooser(), nullptr);
    // Hiding keeps the chooser object alive: its list can still take the loaded style, and a
    // window that reappeared would be noticed.
    other.GetColumnChooser()->ShowWindow(SW_HIDE);
    other.SetColumnChooserVisibleFlag(FALSE);
    ASSERT_TRUE(other.LoadState(_T("Main"), 5));
    // The first row shown holds the largest value of the sorted column.
    ASSERT_NE(other.GetRow(0), nullptr);
    // Rows 0 to 4 hold 1, 11, 21, 31 and 41 in column 1. The descending sort puts 41 first and 1
    // last, with no sort call after the load.
    EXPECT_EQ(other.GetRow(0)->GetItem(1)->GetValue().lVal, 41);
    EXPECT_EQ(other.GetRow(4)->GetItem(1)->GetValue().lVal, 1);
    EXPECT_EQ(GridPeer::GetColumnChooserRect(other), GridPeer::GetColumnChooserRect(grid));
    EXPECT_TRUE(GridPeer::IsColumnChooserVisibleFlag(other));
    EXPECT_TRUE(other.IsColumnChooserVMStyle());
    EXPECT_TRUE(other.GetColumnChooser()->GetList().IsVisualManagerStyle());
    EXPECT_FALSE(other.GetColumnChooser()->IsWindowVisible()) << "loading opens no chooser";
    other.DestroyWindow();
}

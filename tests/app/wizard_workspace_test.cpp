// The wizard's workspace over restarts in one process: the frame's docking
// and auto-hide sides, the menu bar's edge and the file grid's column
// layout come back after the frame is closed and opened again; a layout
// saved by a newer program, or a damaged one, leaves the grid's own.
#include "ShellTestSupport.h"

#include "app/QuillonView.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/grid/RuzaGridColumnsInfo.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <string>
#include <vector>

using shelltest::MessageBoxes;
using shelltest::StartWizard;

namespace {

// The wizard closed as the user confirms it and started again.
CMainFrame* WorkspaceRestart() {
    {
        MessageBoxes boxes;
        StartWizard()->SendMessage(WM_CLOSE);
    }
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    return StartWizard();
}

// A start with nothing saved: the frame closed, the workspace's section
// removed, the frame opened again.
CMainFrame* WorkspaceFreshStart() {
    if (theApp.m_pMainWnd != nullptr) {
        MessageBoxes boxes;
        StartWizard()->SendMessage(WM_CLOSE);
    }
    CRuzaRegistryHolder holder;
    holder.Create(FALSE, FALSE).DeleteKey(theApp.GetRegSectionPath(), FALSE);
    return StartWizard();
}

CRuzaGridCtrl& WorkspaceGrid(CMainFrame* frame) {
    return DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView())->GetGrid();
}

struct WorkspaceGridLayout {
    std::vector<int> widths;
    std::vector<int> order;
    bool operator==(const WorkspaceGridLayout& o) const { return widths == o.widths && order == o.order; }
};

WorkspaceGridLayout WorkspaceLayoutOf(CRuzaGridCtrl& grid) {
    const CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    WorkspaceGridLayout layout;
    for (int i = 0; i < columns.GetColumnCount(); ++i) layout.widths.push_back(columns.GetColumnWidth(i));
    layout.order.resize((size_t)columns.GetColumnCount());
    layout.order.resize((size_t)columns.GetColumnOrderArray(layout.order.data(), (int)layout.order.size()));
    return layout;
}

// Widths and an order no grid starts with.
void WorkspaceChangeLayout(CRuzaGridCtrl& grid) {
    CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    columns.SetColumnWidth(0, 321);
    columns.SetColumnWidth(3, 123);
    ASSERT_TRUE(columns.MoveColumn(0, 3));  // the last column first
}

void WorkspaceSetValue(const CString& key, LPCTSTR name, DWORD type, const void* data, DWORD size) {
    HKEY handle = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key.Left(key.GetLength() - 1), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(handle, name, 0, type, (const BYTE*)data, size);
    ::RegCloseKey(handle);
}

std::string WorkspaceRectText(const CRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

std::ostream& operator<<(std::ostream& os, const WorkspaceGridLayout& l) {
    for (int w : l.widths) os << w << ' ';
    os << "| ";
    for (int c : l.order) os << c << ' ';
    return os;
}

}  // namespace

TEST(WizardWorkspace, TheFrameDocksAndAutoHidesOnEverySideWithTheMenuBarDocked) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetAppWorkspace(), static_cast<CRuzaAppWorkspace*>(&theApp));
    EXPECT_EQ(frame->GetDockManager()->GetEnabledDockAlignment(), (DWORD)CBRS_ALIGN_ANY);
    EXPECT_EQ(frame->GetDockManager()->GetEnabledAutoHideAlignment(), (DWORD)CBRS_ALIGN_ANY);
    EXPECT_NE(CRuzaDockManager::GetDockingMode() & DT_SMART, 0);
    auto* bar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetParentDockBar(), nullptr);
    EXPECT_EQ(bar->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_TOP);
}

TEST(WizardWorkspace, TheMenuBarsEdgeAndTheFileGridsColumnsSurviveARestart) {
    ASSERT_NE(StartWizard(), nullptr);
    CMainFrame* frame = WorkspaceFreshStart();
    ASSERT_NE(frame, nullptr);
    const WorkspaceGridLayout defaults = WorkspaceLayoutOf(WorkspaceGrid(frame));
    WorkspaceChangeLayout(WorkspaceGrid(frame));
    const WorkspaceGridLayout changed = WorkspaceLayoutOf(WorkspaceGrid(frame));
    ASSERT_FALSE(changed == defaults);
    auto* bar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    ASSERT_NE(bar, nullptr);
    frame->DockControlBar(bar, 0xE81C);  // the left dock bar
    ASSERT_EQ(bar->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);

    frame = WorkspaceRestart();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(WorkspaceLayoutOf(WorkspaceGrid(frame)), changed);
    bar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT) << "the menu bar's edge comes back";
    EXPECT_EQ(theApp.GetDataVersion(), (CWinAppEx::kDataVersionMajor << 16)) << "the version the last close wrote";

    // And once more, unchanged: the state is written at every close.
    frame = WorkspaceRestart();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(WorkspaceLayoutOf(WorkspaceGrid(frame)), changed);
}

TEST(WizardWorkspace, AStoredLayoutOfANewerProgramOrADamagedOneLeavesTheGridsOwn) {
    ASSERT_NE(StartWizard(), nullptr);
    CMainFrame* frame = WorkspaceFreshStart();
    ASSERT_NE(frame, nullptr);
    const WorkspaceGridLayout defaults = WorkspaceLayoutOf(WorkspaceGrid(frame));
    const CString versionKey = theApp.GetRegSectionPath(_T("\\RuzaControlBarVersion"));
    const CString gridKey = GetRegistryPath(_T("Workspace\\RuzaGrids")) + _T("RuzaGrid-0\\");
    struct Case {
        const char* what;
        int major, minor;  // the version stored (this program's: 21.0)
        std::vector<BYTE> widths;  // stored as the widths when not empty
    } cases[] = {
        {"a newer major", 22, 0, {}},
        {"a newer minor", 21, 5, {}},
        {"a version out of range", 21, 100, {}},
        {"widths cut short", 21, 0, {4, 0, 0, 0, 10, 0, 0, 0}},
        {"widths of garbage", 21, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"widths empty", 21, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkspaceChangeLayout(WorkspaceGrid(frame));
        // Closing saves the changed layout with this program's version; the
        // store is then damaged as another program or a crash leaves it.
        {
            MessageBoxes boxes;
            frame->SendMessage(WM_CLOSE);
        }
        WorkspaceSetValue(versionKey, _T("Major"), REG_DWORD, &c.major, sizeof(int));
        WorkspaceSetValue(versionKey, _T("Minor"), REG_DWORD, &c.minor, sizeof(int));
        if (!c.widths.empty())
            WorkspaceSetValue(gridKey, _T("ColumnWidth"), REG_BINARY, c.widths.data(), (DWORD)c.widths.size());
        frame = StartWizard();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(WorkspaceLayoutOf(WorkspaceGrid(frame)), defaults);
    }
}

namespace {

// The frame's normal (not maximized) rectangle.
CRect WorkspaceNormalRect(CMainFrame* frame) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    frame->GetWindowPlacement(&wp);
    return CRect(wp.rcNormalPosition);
}

// The wizard closed, the placement stored as given, the wizard started.
CMainFrame* WorkspaceStartWithPlacement(const CRect& stored, int showCmd) {
    {
        MessageBoxes boxes;
        StartWizard()->SendMessage(WM_CLOSE);
    }
    EXPECT_TRUE(theApp.StoreWindowPlacement(stored, 0, showCmd));
    return StartWizard();
}

}  // namespace

TEST(WizardWorkspace, ARestartRestoresThePlacementWhereItMeetsTheWorkArea) {
    ASSERT_NE(StartWizard(), nullptr);
    CMainFrame* frame = WorkspaceFreshStart();
    ASSERT_NE(frame, nullptr);
    const CRect requested = WorkspaceNormalRect(frame);  // nothing stored
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);

    // Closed while restored somewhere: the next start's normal rectangle.
    frame->ShowWindow(SW_RESTORE);
    const CRect placed(work.left + 70, work.top + 50, work.left + 870, work.top + 650);
    frame->MoveWindow(placed);
    frame = WorkspaceRestart();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(WorkspaceNormalRect(frame), placed);
    EXPECT_TRUE(frame->IsZoomed()) << "the wizard still opens maximized";

    struct Case {
        const char* what;
        CRect stored;
        CRect expected;
        bool cornerOnly = false;  // only the corner: the size is beyond the screen
    } cases[] = {
        // At the corner where the saved rectangle meets the work area, with
        // its saved size (the window system bounds a size beyond the screen).
        {"huge", CRect(-100000, -100000, 100000, 100000), CRect(work.TopLeft(), work.TopLeft()), true},
        {"larger than the work area, partly off it",
         CRect(work.left - 50, work.top + 10, work.right + 50, work.bottom + 500),
         CRect(CPoint(work.left, work.top + 10), CPoint(work.left, work.top + 10)), true},
        {"off every monitor", CRect(work.right + 5000, 10, work.right + 5800, 610), CRect()},
        {"one pixel on the work area",
         CRect(work.right - 1, work.top + 20, work.right + 799, work.top + 620),
         CRect(work.right - 1, work.top + 20, work.right + 799, work.top + 620)},
        {"zero size", CRect(work.left + 40, work.top + 30, work.left + 40, work.top + 30), CRect()},
        {"negative size", CRect(work.left + 900, work.top + 30, work.left + 40, work.top + 20), CRect()},
    };
    for (const Case& c : cases) {
        frame = WorkspaceStartWithPlacement(c.stored, SW_SHOWNORMAL);
        ASSERT_NE(frame, nullptr) << c.what;
        const CRect normal = WorkspaceNormalRect(frame);
        if (c.cornerOnly) {
            EXPECT_EQ(normal.TopLeft(), c.expected.TopLeft()) << c.what << " " << WorkspaceRectText(normal);
            EXPECT_GE(normal.Width(), work.Width()) << c.what << " " << WorkspaceRectText(normal);
        } else if (!c.expected.IsRectNull()) {
            EXPECT_EQ(normal, c.expected) << c.what << " " << WorkspaceRectText(normal) << " "
                                          << WorkspaceRectText(c.expected);
        } else {
            // Nothing stored that can place a window: the size the start
            // asks for (new windows cascade, so the corner moves on).
            EXPECT_EQ(normal.Size(), requested.Size()) << c.what << " " << WorkspaceRectText(normal);
        }
        CRect on;
        EXPECT_TRUE(on.IntersectRect(normal, work)) << c.what << ": on the work area";
    }
}

namespace {

// Every value below the key cut to its first byte (a section a crash cut
// short); answers how many were cut.
int WorkspaceTruncateValues(HKEY key) {
    int cut = 0;
    std::vector<std::wstring> names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (::RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    for (const std::wstring& name : names) {
        const BYTE first = 1;
        if (::RegSetValueExW(key, name.c_str(), 0, REG_BINARY, &first, 1) == ERROR_SUCCESS) ++cut;
    }
    std::vector<std::wstring> subKeys;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (::RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subKeys.emplace_back(name, length);
    }
    for (const std::wstring& name : subKeys) {
        HKEY sub = nullptr;
        if (::RegOpenKeyExW(key, name.c_str(), 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS) continue;
        cut += WorkspaceTruncateValues(sub);
        ::RegCloseKey(sub);
    }
    return cut;
}

}  // namespace

TEST(WizardWorkspace, ATruncatedWorkspaceSectionStartsTheWizardAsNew) {
    ASSERT_NE(StartWizard(), nullptr);
    CMainFrame* frame = WorkspaceFreshStart();
    ASSERT_NE(frame, nullptr);
    const WorkspaceGridLayout defaults = WorkspaceLayoutOf(WorkspaceGrid(frame));
    auto* bar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    ASSERT_NE(bar, nullptr);
    std::vector<CString> titles;
    for (int i = 0; i < bar->GetCount(); ++i) titles.push_back(bar->GetButton(i)->m_strText);
    WorkspaceChangeLayout(WorkspaceGrid(frame));
    frame->DockControlBar(bar, 0xE81C);  // the left dock bar
    frame->ShowWindow(SW_RESTORE);
    {
        MessageBoxes boxes;
        frame->SendMessage(WM_CLOSE);
    }
    const CString section = theApp.GetRegSectionPath();
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, section.Left(section.GetLength() - 1), 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    const int cut = WorkspaceTruncateValues(key);
    ::RegCloseKey(key);
    EXPECT_GT(cut, 10) << "version, placement, bars and grid values";

    frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    // Numbers are read from any value that fits, the missing bytes zero: the
    // cut version values read as 1 and 1.
    EXPECT_EQ(theApp.GetDataVersion(), (1 << 16) + 1 * 256);
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_EQ(WorkspaceLayoutOf(WorkspaceGrid(frame)), defaults);
    bar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_TOP);
    std::vector<CString> now;
    for (int i = 0; i < bar->GetCount(); ++i) now.push_back(bar->GetButton(i)->m_strText);
    EXPECT_EQ(now, titles) << "the menus' own items";
}

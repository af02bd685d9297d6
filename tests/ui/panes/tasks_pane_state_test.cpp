// The tasks pane's saved state: its archive record under each data version
// and its registry entry, with damaged records read back.
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/panes/RuzaTasksPane.h"

#include "afx/afx.h"
#include "controls/commctrl.h"
#include "controls/controls.h"
#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// A section used by these tests alone, so that deleting it whole before and after each test
// touches no other settings.
const TCHAR kTasksStateProfile[] = L"TasksPaneStateTest\\";

// In the order of the record. A position in this table is also the metric's position in the stored
// bytes, which the damage cases rely on when they change a metric by index.
constexpr TasksMetric kTasksStateStored[] = {
    TasksMetric::VertMargin,        TasksMetric::HorzMargin,        TasksMetric::GroupSpacing,
    TasksMetric::CaptionHeight,     TasksMetric::CaptionTextIndent, TasksMetric::CaptionTextTop,
    TasksMetric::TaskIndent,        TasksMetric::IconTextGap,       TasksMetric::TaskSpacing,
};

void TasksStatePump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The length is read before Detach, which leaves the file empty. Detach hands the buffer over to
// the caller, and since CMemFile allocates it with malloc it is released with free.
std::vector<BYTE> TasksStateDetach(CMemFile& file) {
    const UINT size = (UINT)file.GetLength();
    BYTE* bytes = file.Detach();
    std::vector<BYTE> out(bytes, bytes + size);
    free(bytes);
    return out;
}

// The pane's whole record.
std::vector<BYTE> TasksStateStore(CRuzaTasksPane* pane) {
    CMemFile file;
    {
        // The inner block ends the archive's life, and its destructor flushes what it still
        // buffers into the file. Read earlier, the file could lack the end of the record.
        CArchive ar(&file, CArchive::store);
        pane->Serialize(ar);
    }
    return TasksStateDetach(file);
}

// The docking bar's part alone.
std::vector<BYTE> TasksStateHead(CRuzaTasksPane* pane) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Naming the base class bypasses the virtual call, so the pane's own part is not written.
        pane->CRuzaDockingControlBar::Serialize(ar);
    }
    return TasksStateDetach(file);
}

// Takes the bytes by value because CMemFile wants a writable buffer. The file only borrows it, so
// the vector has to outlive the file. A damaged record arrives as a thrown CException, which the
// catcher must delete, and becomes FALSE.
BOOL TasksStateLoad(CRuzaTasksPane* pane, std::vector<BYTE> bytes) {
    try {
        CMemFile file(bytes.empty() ? nullptr : bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        pane->Serialize(ar);
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

void TasksStateLong(std::vector<BYTE>& out, LONG v) {
    // Lowest byte first: 4097 gives 01 10 00 00. The cast to DWORD makes a negative value shift as
    // plain bits, so -2 gives FE FF FF FF.
    for (int i = 0; i < 4; ++i) out.push_back((BYTE)((DWORD)v >> (8 * i)));
}

// Lets the archive itself write the string, so its length prefix is the one a real record has.
void TasksStateText(std::vector<BYTE>& out, const wchar_t* text) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CString(text);
    }
    std::vector<BYTE> bytes = TasksStateDetach(file);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The pane's own part as written by hand: nine metrics, the page, the
// names as a counted array, the caption.
std::vector<BYTE> TasksStateTail(const std::vector<LONG>& metrics, LONG page, const std::vector<const wchar_t*>& names,
                                 const wchar_t* caption, DWORD count = (DWORD)-1) {
    std::vector<BYTE> out;
    for (LONG m : metrics) TasksStateLong(out, m);
    TasksStateLong(out, page);
    // By default the count is the true number of names. A test passes another one to make a record
    // whose count contradicts what follows.
    if (count == (DWORD)-1) count = (DWORD)names.size();
    // The archive's own format for counts: two bytes below 0xFFFF, otherwise the marker FF FF and
    // four bytes. 3 gives 03 00, and 0xFFFFFFF0 gives FF FF F0 FF FF FF.
    if (count < 0xFFFF) {
        out.push_back((BYTE)count);
        out.push_back((BYTE)(count >> 8));
    } else {
        out.push_back(0xFF);
        out.push_back(0xFF);
        TasksStateLong(out, (LONG)count);
    }
    for (const wchar_t* name : names) TasksStateText(out, name);
    // A null caption ends the record right after the names, while an empty string would still
    // write its prefix.
    if (caption != nullptr) TasksStateText(out, caption);
    return out;
}

std::vector<BYTE> TasksStateJoin(std::vector<BYTE> head, const std::vector<BYTE>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A workspace of the given version for the test's duration.
class TasksStateVersion {
public:
    // Creating the workspace is all it takes for the panes to read by its version. Nothing is
    // passed to them, so the object must live until the load is done.
    TasksStateVersion(int major, int minor) {
        m_workspace.m_nMajorVersion = major;
        m_workspace.m_nMinorVersion = minor;
    }
    int Version() const { return m_workspace.GetDataVersion(); }

private:
    CRuzaAppWorkspace m_workspace;
};

// A pane whose own record cannot be stored.
class TasksStateUnwritablePane : public CRuzaTasksPane {
public:
    void Serialize(CArchive& ar) override {
        // Throws before anything is written. Loading is left alone, so only saving fails.
        if (ar.IsStoring()) AfxThrowMemoryException();
        CRuzaTasksPane::Serialize(ar);
    }
};

// A frame on the test's stack.
class TasksStateFrame : public CFrameWnd {
protected:
    // Replaces the base version, which would delete a frame that was not allocated with new.
    void PostNcDestroy() override {}
};

}  // namespace

// Keeps every pane a test makes until TearDown, so that several can exist side by side and the
// plain pointers from Make stay valid through the test.
class TasksPaneState : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 500, 600,
                                   nullptr, nullptr));
        ForgetStoredPanes();  // what an earlier run left behind
    }
    void TearDown() override {
        // The panes' deleters destroy their windows while the parent frame still exists. The frame
        // follows, and the registry is cleared last.
        panes.clear();
        frame.DestroyWindow();
        TasksStatePump();
        ForgetStoredPanes();
    }
    static void ForgetStoredPanes() {
        CRuzaRegistryHolder holder;
        // The result is ignored, since on a first run there is nothing to delete.
        holder.Create(FALSE, FALSE).DeleteKey(Path(), FALSE);
    }
    // A pane at the same place as every other, with pages named as given.
    CRuzaTasksPane* Make(const std::vector<const wchar_t*>& names, CRuzaTasksPane* pane = nullptr) {
        if (pane == nullptr) pane = new CRuzaTasksPane;
        // From here the fixture owns the pane, so one handed in must come from new. The deleter
        // destroys the window before the object.
        panes.emplace_back(pane, [](CRuzaTasksPane* p) {
            if (p->GetSafeHwnd() != NULL) p->DestroyWindow();
            delete p;
        });
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(pane->CreateWithRect(names[0], &frame, CRect(0, 0, 220, 400), FALSE, 0x7501,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        for (size_t i = 1; i < names.size(); ++i) pane->AddPage(names[i]);
        return pane;
    }
    // The saved pane: its metrics, three pages, the third shown, a caption.
    CRuzaTasksPane* MakeSaved() {
        CRuzaTasksPane* pane = Make({L"Home", L"Second", L"Third"});
        // Gives the metrics 1, 4, 7 and so on up to 25. As no two are alike, metrics read back in
        // the wrong order would be noticed.
        for (size_t i = 0; i < std::size(kTasksStateStored); ++i)
            pane->SetLayoutMetric(kTasksStateStored[i], (int)(i * 3 + 1));
        // Set although it is not part of the record, so that a loaded pane can be seen not to get
        // this 30.
        pane->SetLayoutMetric(TasksMetric::LeastTaskHeight, 30);
        pane->SetActivePage(2);
        pane->SetCaption(L"Saved caption");
        return pane;
    }
    static std::vector<LONG> SavedMetrics() {
        std::vector<LONG> out;
        // Must use the same formula as MakeSaved, as the two are compared.
        for (size_t i = 0; i < std::size(kTasksStateStored); ++i) out.push_back((LONG)(i * 3 + 1));
        return out;
    }
    static std::vector<int> Metrics(const CRuzaTasksPane* pane) {
        std::vector<int> out;
        for (TasksMetric which : kTasksStateStored) out.push_back(pane->GetLayoutMetric(which));
        return out;
    }
    static CString Names(const CRuzaTasksPane* pane) {
        CString out;
        for (int i = 0; i < pane->GetPageCount(); ++i) out += pane->GetPage(i)->m_strName + L";";
        return out;
    }
    static CString Path() { return GetRegistryPath(CRuzaTasksPane::kSection, kTasksStateProfile); }
    static void WriteSettings(const CString& key, std::vector<BYTE> bytes) {
        CRuzaRegistryHolder holder;
        // The second argument is FALSE here, where the key is written, and TRUE in ReadSettings,
        // which only reads.
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(key));
        ASSERT_TRUE(registry.WriteBinary(CRuzaTasksPane::kValueSettings, bytes.empty() ? nullptr : bytes.data(),
                                         (UINT)bytes.size()));
    }
    static std::vector<BYTE> ReadSettings(const CString& key) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        LPBYTE bytes = nullptr;
        UINT size = 0;
        std::vector<BYTE> out;
        // A missing key, a missing value or no data all end in an empty vector. The buffer belongs
        // to the caller and is released below; delete[] accepts the null left by a failed read.
        if (registry.Open(key) && registry.ReadBinary(CRuzaTasksPane::kValueSettings, &bytes, &size) && bytes)
            out.assign(bytes, bytes + size);
        delete[] bytes;
        return out;
    }

    TasksStateFrame frame;
    // The deleter is a plain function pointer, which the lambda in Make converts to because it
    // captures nothing.
    std::vector<std::unique_ptr<CRuzaTasksPane, void (*)(CRuzaTasksPane*)>> panes;
};

TEST_F(TasksPaneState, TheRecordIsTheBarsThenMetricsPageNamesAndCaption) {
    CRuzaTasksPane* pane = MakeSaved();
    // The least task height and the extra task space are not stored.
    EXPECT_EQ(TasksStateJoin(TasksStateHead(pane), TasksStateTail(SavedMetrics(), 2, {L"Home", L"Second", L"Third"},
                                                                   L"Saved caption")),
              TasksStateStore(pane));
}

TEST_F(TasksPaneState, EachDataVersionReadsWhatItCarries) {
    // The expectations do not follow one threshold: 0x70000 reads neither the layout nor the
    // caption, although the lower 0x60500 reads both.
    struct Case {
        const char* name;
        int major, minor;  // -2: no workspace
        bool layout, caption;
    } cases[] = {
        // The record is always written: without a workspace, or with no
        // data version read, it is this program's.
        {"no workspace", -2, -2, true, true},
        {"version not set", -1, -1, true, true},
        {"0x60100", 6, 1, false, false},
        {"0x60210", 6, 21, true, false},
        {"0x60500", 6, 50, true, true},
        {"0x70000", 7, 0, false, false},
        {"0x70100", 7, 1, true, true},
    };
    CRuzaTasksPane* saved = MakeSaved();
    // Stored while no workspace exists, so all cases load the same bytes and differ only in the
    // version they read them by.
    const std::vector<BYTE> bytes = TasksStateStore(saved);
    const std::vector<LONG> stored = SavedMetrics();
    const std::vector<int> savedMetrics(stored.begin(), stored.end());
    for (const Case& c : cases) {
        std::unique_ptr<TasksStateVersion> version;
        // Lives for one pass only, so its workspace is gone before the next case. For -2 the
        // pointer stays null and there is none.
        if (c.major != -2) version = std::make_unique<TasksStateVersion>(c.major, c.minor);
        CRuzaTasksPane* pane = Make({L"p0", L"p1", L"p2"});
        pane->SetCaption(L"Before");
        const std::vector<int> before = Metrics(pane);
        ASSERT_TRUE(TasksStateLoad(pane, bytes)) << c.name;
        if (c.layout) {
            EXPECT_EQ(savedMetrics, Metrics(pane)) << c.name;
            EXPECT_EQ(CString(L"Home;Second;Third;"), Names(pane)) << c.name;
            EXPECT_EQ(2, pane->GetActivePage()) << c.name;
            // The loaded pane reports -1, although the saved one had 30.
            EXPECT_EQ(-1, pane->GetLayoutMetric(TasksMetric::LeastTaskHeight)) << c.name << ": not stored";
        } else {
            EXPECT_EQ(before, Metrics(pane)) << c.name;
            EXPECT_EQ(CString(L"p0;p1;p2;"), Names(pane)) << c.name;
            EXPECT_EQ(0, pane->GetActivePage()) << c.name;
        }
        EXPECT_EQ(CString(c.caption ? L"Saved caption" : L"Before"), pane->GetCaption()) << c.name;
        // What every gate reads back is written again byte for byte.
        if (c.caption) {
            EXPECT_EQ(bytes, TasksStateStore(pane)) << c.name;
        }
    }
}

TEST_F(TasksPaneState, StoredNamesAndPageThatDoNotFitThePane) {
    TasksStateVersion version(6, 50);
    // The bar's part comes from another pane, which fits because Make gives every pane the same
    // place and id. The tails are then written by hand behind it.
    const std::vector<BYTE> head = TasksStateHead(Make({L"h"}));
    // The pane has pages 0 to 2. Two or four names are therefore passed over as a whole and not
    // matched in part, while a stored page of 3 is the first one out of range.
    struct Case {
        const char* name;
        LONG page;
        std::vector<const wchar_t*> names;
        const wchar_t* wantNames;
        int wantPage;
    } cases[] = {
        // Another number of names keeps the pane's, the page still counts.
        {"fewer names", 1, {L"A", L"B"}, L"p0;p1;p2;", 1},
        {"more names", 2, {L"A", L"B", L"C", L"D"}, L"p0;p1;p2;", 2},
        // A page outside the pages shows the home page.
        {"negative page", -4, {L"A", L"B", L"C"}, L"A;B;C;", 0},
        {"page past the end", 3, {L"A", L"B", L"C"}, L"A;B;C;", 0},
    };
    for (const Case& c : cases) {
        CRuzaTasksPane* pane = Make({L"p0", L"p1", L"p2"});
        // Leaves the pane with a history, so the load meets one that has been used and not a fresh
        // one.
        pane->SetActivePage(2);
        pane->GoBack();  // shows page 0 with page 2 ahead
        ASSERT_TRUE(TasksStateLoad(
            pane, TasksStateJoin(head, TasksStateTail(SavedMetrics(), c.page, c.names, L"Caption"))))
            << c.name;
        EXPECT_EQ(CString(c.wantNames), Names(pane)) << c.name;
        EXPECT_EQ(c.wantPage, pane->GetActivePage()) << c.name;
        EXPECT_EQ(0, pane->GetScrollOffset()) << c.name;
    }
}

TEST_F(TasksPaneState, SaveAndLoadThroughTheRegistry) {
    TasksStateVersion version(6, 50);
    CRuzaTasksPane* saved = MakeSaved();
    // A second id of -1 means none, so the key ends in the index alone, as in RuzaTasksPane-11.
    ASSERT_TRUE(saved->SaveState(kTasksStateProfile, 11, (UINT)-1));
    ASSERT_TRUE(saved->SaveState(kTasksStateProfile, -1, 0x2b));
    // Index -1 is the control id; a second id follows in hex.
    EXPECT_EQ(TasksStateStore(saved), ReadSettings(Path() + L"RuzaTasksPane-11"));
    // The control id 0x7501 is 29953 in decimal, and 0x2b is appended as 2b with nothing in
    // between: 29953 and 2b give 299532b.
    EXPECT_EQ(TasksStateStore(saved), ReadSettings(Path() + L"RuzaTasksPane-299532b"));
    EXPECT_EQ(CString(Path() + L"RuzaTasksPane-11"), saved->StateKey(kTasksStateProfile, 11, (UINT)-1));

    CRuzaTasksPane* pane = Make({L"p0", L"p1", L"p2"});
    EXPECT_TRUE(pane->LoadState(kTasksStateProfile, -1, 0x2b));
    EXPECT_EQ(CString(L"Home;Second;Third;"), Names(pane));
    EXPECT_EQ(2, pane->GetActivePage());
    EXPECT_EQ(CString(L"Saved caption"), pane->GetCaption());
    // Nothing stored under the key.
    CRuzaTasksPane* other = Make({L"q0", L"q1"});
    // Index 12 was never saved, so the load reports FALSE and the pane keeps its own names.
    EXPECT_FALSE(other->LoadState(kTasksStateProfile, 12, (UINT)-1));
    EXPECT_EQ(CString(L"q0;q1;"), Names(other));
}

TEST_F(TasksPaneState, DamagedSettingsChangeNothingOfThePane) {
    TasksStateVersion version(6, 50);
    CRuzaTasksPane* saved = MakeSaved();
    // The docking bar's own state, which loads in every case but the empty
    // value.
    saved->RecentDockInfo().SetRecentFloatingRect(CRect(31, 32, 233, 334));
    // Saves an intact state first. The cases then overwrite the settings value alone, so what the
    // bar keeps for itself under the profile stays readable.
    ASSERT_TRUE(saved->SaveState(kTasksStateProfile, 21, (UINT)-1));
    const std::vector<BYTE> head = TasksStateHead(saved);
    const std::vector<const wchar_t*> names = {L"A", L"B", L"C"};
    const std::vector<BYTE> whole = TasksStateJoin(head, TasksStateTail(SavedMetrics(), 1, names, L"Caption"));
    // Needed only for its length, which tells where the names end in the whole record.
    std::vector<BYTE> captionBytes;
    TasksStateText(captionBytes, L"Caption");
    auto cut = [&](size_t keep) { return std::vector<BYTE>(whole.begin(), whole.begin() + (long)keep); };
    // Makes a record that is whole in every respect but one metric, so a refusal can only come
    // from that value.
    auto metric = [&](int index, LONG value) {
        std::vector<LONG> m = SavedMetrics();
        m[(size_t)index] = value;
        return TasksStateJoin(head, TasksStateTail(m, 1, names, L"Caption"));
    };
    std::vector<BYTE> dense = head;
    // The nine metrics and the page then read as -1, which is within the metrics' range. The
    // record thus gets past them and fails at the names, whose count starts with the FF FF marker.
    dense.insert(dense.end(), 64, 0xFF);
    // The cuts fall inside a field, not between two: 13 bytes past the bar's part are three whole
    // metrics of four bytes and one byte of the fourth. A count of 40 with three names and no
    // caption runs off the end.
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool barLoads;
    } cases[] = {
        {"empty", {}, false},
        {"truncated in the bar's part", cut(head.size() - 3), true},
        {"truncated in the metrics", cut(head.size() + 13), true},
        {"truncated in the names", cut(whole.size() - captionBytes.size() - 3), true},
        {"truncated in the caption", cut(whole.size() - 2), true},
        {"huge count", TasksStateJoin(head, TasksStateTail(SavedMetrics(), 1, names, L"Caption", 0xFFFFFFF0u)), true},
        {"count above the names", TasksStateJoin(head, TasksStateTail(SavedMetrics(), 1, names, nullptr, 40)), true},
        {"dense 0xFF", dense, true},
        {"metric above 4096", metric(3, 4097), true},
        {"metric below -1", metric(0, -2), true},
        {"metric INT_MAX", metric(8, INT_MAX), true},
        {"metric INT_MIN", metric(5, INT_MIN), true},
    };
    for (const Case& c : cases) {
        WriteSettings(Path() + L"RuzaTasksPane-21", c.bytes);
        CRuzaTasksPane* pane = Make({L"p0", L"p1", L"p2"});
        // The pane gets a page, a caption and a metric that differ from the records', so a load
        // that applied some fields before failing would show.
        pane->SetActivePage(2);
        pane->SetCaption(L"Before");
        pane->SetLayoutMetric(TasksMetric::CaptionHeight, 17);
        const std::vector<int> before = Metrics(pane);
        // Reports FALSE even though the bar's part may have loaded, as the rectangle below shows.
        // Only the pane's own values have to stay as they were.
        EXPECT_FALSE(pane->LoadState(kTasksStateProfile, 21, (UINT)-1)) << c.name;
        EXPECT_EQ(before, Metrics(pane)) << c.name;
        EXPECT_EQ(CString(L"p0;p1;p2;"), Names(pane)) << c.name;
        EXPECT_EQ(2, pane->GetActivePage()) << c.name;
        EXPECT_EQ(CString(L"Before"), pane->GetCaption()) << c.name;
        if (c.barLoads) {
            EXPECT_EQ(CRect(31, 32, 233, 334), pane->GetRecentDockInfo().GetRecentFloatingRect()) << c.name;
        }
    }
    // The edges of the metrics' range are taken.
    for (LONG edge : {-1L, 0L, 4096L}) {
        WriteSettings(Path() + L"RuzaTasksPane-21", metric(4, edge));
        CRuzaTasksPane* pane = Make({L"p0", L"p1", L"p2"});
        EXPECT_TRUE(pane->LoadState(kTasksStateProfile, 21, (UINT)-1)) << edge;
        EXPECT_EQ(edge, pane->GetLayoutMetric(kTasksStateStored[4])) << edge;
        EXPECT_EQ(CString(L"A;B;C;"), Names(pane)) << edge;
    }
}

TEST_F(TasksPaneState, SavingReportsEitherPartFailing) {
    CRuzaTasksPane* pane = MakeSaved();
    // Shows that this very pane can be saved, so the refusal below is due to the key and not to
    // the pane.
    ASSERT_TRUE(pane->SaveState(kTasksStateProfile, 31, (UINT)-1));
    // Key names longer than the store takes: neither part is written.
    const CString refused = L"Software\\" + CString(L'x', 300) + L"\\";
    EXPECT_FALSE(pane->SaveState(refused, 31, (UINT)-1));
    // The pane's record fails while the bar's part is written.
    auto* unwritable = new TasksStateUnwritablePane;
    // Make takes ownership of the pane, which is why it was created with new.
    Make({L"u0", L"u1"}, unwritable);
    unwritable->RecentDockInfo().SetRecentFloatingRect(CRect(1, 2, 103, 104));
    EXPECT_FALSE(unwritable->SaveState(kTasksStateProfile, 32, (UINT)-1));
    // The failed record leaves no settings value behind, not even a partial one.
    EXPECT_TRUE(ReadSettings(Path() + L"RuzaTasksPane-32").empty());
    CRuzaTasksPane* reader = Make({L"r0"});
    // Puts a good record where the failed one is missing. Without it LoadState would return FALSE,
    // and the bar's part could not be told from a failed load.
    WriteSettings(Path() + L"RuzaTasksPane-32", TasksStateStore(reader));
    EXPECT_TRUE(reader->LoadState(kTasksStateProfile, 32, (UINT)-1));
    // The reader never had this rectangle, so it can only come from what the unwritable pane saved
    // before its own record failed.
    EXPECT_EQ(CRect(1, 2, 103, 104), reader->GetRecentDockInfo().GetRecentFloatingRect()) << "the bar's part";
}

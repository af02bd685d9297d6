// The tabs saved with a layout: the archive byte for byte, loading that
// changes no live tab, bad archives refused with the old records kept, and
// applying the records (labels, colours, visibility, order, activation).
#include "TabTestParent.h"

#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/panes/RuzaTabInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace tabtest;

namespace {

std::vector<BYTE> TabStateSave(CRuzaBaseTabWnd& tabs) {
    CMemFile file;
    {
        // Leaving this scope closes the archive, which flushes its buffer into the file; a length
        // taken while it was still open could miss the last bytes.
        CArchive ar(&file, CArchive::store);
        tabs.Serialize(ar);
    }
    const ULONGLONG length = file.GetLength();
    // Detach hands the buffer to the caller and leaves the file empty, so the length is read first
    // and the block is freed here once it has been copied.
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    free(data);
    return bytes;
}

// The bytes come by value because one is appended. An archive that Serialize refuses leaves here
// as an exception, for the caller to catch.
void TabStateLoad(CRuzaBaseTabWnd& tabs, std::vector<BYTE> bytes) {
    bytes.push_back(0);  // a buffer even for an empty archive
    // The file works on the vector's own memory, and its length leaves out the added byte: an
    // empty archive gives a vector of one byte and a file of zero.
    CMemFile file(bytes.data(), (UINT)bytes.size() - 1);
    CArchive ar(&file, CArchive::load);
    tabs.Serialize(ar);
}

// Overwrites four bytes in place, so at + 4 must lie within the vector. Offset 0 is the tab count.
void PutTabStateLong(std::vector<BYTE>& bytes, size_t at, LONG value) {
    std::memcpy(&bytes[at], &value, 4);
}

class TabStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 380, 180), &parent, 1));
        AddTestPages(tabs, 3);  // control ids 10, 11, 12
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, so the tab window may not exist. As a child it
        // goes before its parent.
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        parent.DestroyWindow();
    }
    CTabTestParent parent;
    CRuzaTabWnd tabs;
};

// The setters touch different tabs and fields, so a value written in the wrong place shows. A
// record here is 28 bytes, 8 of label and 20 of five numbers; with the count and the two closing
// numbers the archive is 4 + 3 * 28 + 8 = 96 bytes.
TEST_F(TabStateTest, TheArchiveHoldsTheTabsInOrderByteForByte) {
    tabs.SetTabTextColor(1, RGB(1, 2, 3));
    tabs.SetTabBkColor(2, RGB(4, 5, 6));
    tabs.ShowTab(2, FALSE);
    tabs.EnableTabDetach(0, TRUE);
    tabs.SetActiveTab(1);
    tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_TOP);
    const std::vector<BYTE> bytes = TabStateSave(tabs);
    std::vector<BYTE> expected;
    auto putLong = [&](LONG v) {
        const BYTE* p = reinterpret_cast<const BYTE*>(&v);
        expected.insert(expected.end(), p, p + 4);
    };
    auto putLabel = [&](const wchar_t* text) {
        // The platform's CString form: FF FE FF, a length byte, UTF-16LE.
        expected.insert(expected.end(), {0xFF, 0xFE, 0xFF, (BYTE)wcslen(text)});
        // Two bytes a character, low byte first and no terminator: with its prefix, "T0" becomes
        // FF FE FF 02 54 00 30 00.
        for (const wchar_t* c = text; *c != 0; ++c) {
            expected.push_back((BYTE)(*c & 0xFF));
            expected.push_back((BYTE)(*c >> 8));
        }
    };
    putLong(3);
    const struct {
        const wchar_t* label;
        LONG visible, id, detachable, text, back;
    } rows[] = {{L"T0", 1, 10, 1, -1, -1}, {L"T1", 1, 11, 0, (LONG)RGB(1, 2, 3), -1}, {L"T2", 0, 12, 0, -1, (LONG)RGB(4, 5, 6)}};
    for (const auto& row : rows) {
        putLabel(row.label);
        for (LONG v : {row.visible, row.id, row.detachable, row.text, row.back}) putLong(v);
    }
    putLong(1);  // active tab
    putLong(1);  // location: top
    EXPECT_EQ(expected, bytes);
}

TEST_F(TabStateTest, LoadingKeepsTheRecordsAndChangesNoLiveTab) {
    tabs.SetTabLabel(0, L"Saved");
    tabs.SetActiveTab(2);
    const std::vector<BYTE> bytes = TabStateSave(tabs);
    // The live label and active tab are made to differ from the saved ones; otherwise a load that
    // wrote straight into the tabs would go unnoticed.
    tabs.SetTabLabel(0, L"Live");
    tabs.SetActiveTab(0);
    TabStateLoad(tabs, bytes);
    EXPECT_EQ(CString(L"Live"), TabLabelOf(tabs, 0));
    EXPECT_EQ(0, tabs.GetActiveTab());
    ASSERT_EQ(3, (int)tabs.GetRestoredTabs().GetCount());
    EXPECT_EQ(CString(L"Saved"), tabs.GetRestoredTabs().GetHead().m_strText);
    EXPECT_EQ(2, tabs.GetRestoredActiveTab());
    EXPECT_EQ(CRuzaBaseTabWnd::LOCATION_BOTTOM, tabs.GetLocation()) << "a loaded location is not applied";
    tabs.ApplyRestoredTabInfo(FALSE);  // no frame, no dock manager: the pull-back pass is skipped
    EXPECT_EQ(CString(L"Saved"), TabLabelOf(tabs, 0));
    EXPECT_EQ(2, tabs.GetActiveTab());
}

TEST_F(TabStateTest, BadArchivesAreRefusedAndTheRecordsReadBeforeStay) {
    const std::vector<BYTE> good = TabStateSave(tabs);
    // A good load comes first so that there are three records to lose: a loader that emptied its
    // list before a bad archive failed would not pass the count below.
    TabStateLoad(tabs, good);
    const int kept = (int)tabs.GetRestoredTabs().GetCount();
    // The truncated case loses three bytes of the closing location, and the cut at 7 keeps the
    // count and the FF FE FF mark but not the label's length. A count of 50 is plausible by
    // itself, but the three records cannot fill it.
    struct Case {
        const char* name;
        std::function<std::vector<BYTE>()> make;
    } cases[] = {
        {"empty", [] { return std::vector<BYTE>(); }},
        {"truncated", [&] { return std::vector<BYTE>(good.begin(), good.end() - 3); }},
        {"cut inside a label", [&] { return std::vector<BYTE>(good.begin(), good.begin() + 7); }},
        {"negative count", [&] { auto b = good; PutTabStateLong(b, 0, -1); return b; }},
        {"huge count", [&] { auto b = good; PutTabStateLong(b, 0, 0x7FFFFFFF); return b; }},
        {"lying count", [&] { auto b = good; PutTabStateLong(b, 0, 50); return b; }},
        {"dense garbage", [] { return std::vector<BYTE>(64, 0xFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BOOL thrown = FALSE;
        try {
            TabStateLoad(tabs, c.make());
        } catch (CException* e) {
            thrown = TRUE;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(kept, (int)tabs.GetRestoredTabs().GetCount());
        EXPECT_EQ(3, tabs.GetTabsNum());
    }
}

TEST_F(TabStateTest, ApplyingRestoresAttributesVisibilityOrderAndSkipsUnknownIds) {
    // Saved: ids 12, 99 (no such tab), 10, 10 again, 11; T2 hidden; active 2.
    std::vector<BYTE> bytes;
    auto putLong = [&](LONG v) {
        const BYTE* p = reinterpret_cast<const BYTE*>(&v);
        bytes.insert(bytes.end(), p, p + 4);
    };
    auto putLabel = [&](const wchar_t* text) {
        bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, (BYTE)wcslen(text)});
        for (const wchar_t* c = text; *c != 0; ++c) {
            bytes.push_back((BYTE)(*c & 0xFF));
            bytes.push_back((BYTE)(*c >> 8));
        }
    };
    // Id 99 gives a record without a tab. The two records for id 10 differ in label and
    // visibility, so the result tells which of them was kept.
    const struct {
        const wchar_t* label;
        LONG visible, id;
    } rows[] = {{L"Twelve", 1, 12}, {L"Ghost", 1, 99}, {L"Ten", 1, 10}, {L"Ten again", 0, 10}, {L"Eleven", 1, 11}};
    putLong(5);
    for (const auto& row : rows) {
        putLabel(row.label);
        for (LONG v : {row.visible, row.id, (LONG)0, (LONG)-1, (LONG)-1}) putLong(v);
    }
    putLong(2);
    putLong(0);
    TabStateLoad(tabs, bytes);
    tabs.ApplyRestoredTabInfo(TRUE);
    // Positions count every record: Twelve 0, Ten 2 (then swapped by the
    // repeated record to 3, which is past the tabs and left), Eleven 4.
    EXPECT_EQ(3, tabs.GetTabsNum());
    EXPECT_EQ(CString(L"Twelve"), TabLabelOf(tabs, 0));
    CRuzaTabInfo* info = nullptr;
    // Looked up by id because applying reorders the tabs; the assertion keeps a failed lookup from
    // being used as an index.
    const int ten = tabs.GetTabByCtrlID(10, info);
    ASSERT_GE(ten, 0);
    EXPECT_EQ(CString(L"Ten again"), TabLabelOf(tabs, ten)) << "the last record for an id wins";
    EXPECT_FALSE(tabs.IsTabVisible(ten));
    // The saved active tab is activated as it is, hidden or not.
    EXPECT_EQ(2, tabs.GetActiveTab());
}

}  // namespace

namespace {

TEST_F(TabStateTest, TheNewTabPlaceholderIsNotSaved) {
    tabs.EnableNewTab(TRUE);
    // The placeholder counts as a tab in the live window, which makes four here against three in
    // the archive.
    ASSERT_EQ(4, tabs.GetTabsNum());
    const std::vector<BYTE> bytes = TabStateSave(tabs);
    LONG count = 0;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(3, count) << "it has no window to be restored by";
    TabStateLoad(tabs, bytes);
    EXPECT_EQ(3, (int)tabs.GetRestoredTabs().GetCount());
}

}  // namespace

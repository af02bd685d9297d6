// Gantt items and the item storage base: archives through a storage that
// keeps its items in an array, connections, removal records and their
// delivery, a new item's interval, damaged archives.
#include "PlannerTestSupport.h"

#include "afx/wnd.h"
#include "core/datetime.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaGanttConnection.h"
#include "ui/planner/RuzaGanttItem.h"
#include "ui/planner/RuzaGanttItemStorageBase.h"
#include "ui/planner/RuzaGanttTimeScale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {
// A storage of the test program: items in an array, links in another.
class PlannerGanttStorage : public CRuzaGanttItemStorageBase {
public:
    // The storage owns the objects in both arrays. Links go first because they refer to items.
    ~PlannerGanttStorage() override {
        for (INT_PTR i = 0; i < m_Links.GetSize(); ++i) delete m_Links[i];
        for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) delete m_Items[i];
    }
    // A position is the index plus one, since index 0 would otherwise look like NULL, the end of
    // the walk.
    POSITION GetFirstItemPosition() const override { return m_Items.IsEmpty() ? NULL : (POSITION)1; }
    // Returns the item at pos and moves pos on. With three items, position 1 gives item 0 and
    // becomes 2, while position 3 gives item 2 and becomes NULL. A position outside the array
    // gives NULL and ends the walk.
    CRuzaGanttItem* GetNextItem(POSITION& pos) const override {
        const INT_PTR i = (INT_PTR)pos - 1;
        if (i < 0 || i >= m_Items.GetSize()) {
            pos = NULL;
            return NULL;
        }
        pos = i + 1 < m_Items.GetSize() ? (POSITION)(i + 2) : NULL;
        return m_Items[i];
    }
    int IndexOf(const CRuzaGanttItem* pItem) const override {
        for (INT_PTR i = 0; i < m_Items.GetSize(); ++i)
            if (m_Items[i] == pItem) return (int)i;
        return -1;
    }
    CRuzaGanttItem* GetItem(int i) const override { return i >= 0 && i < m_Items.GetSize() ? m_Items[i] : NULL; }
    int GetCount() const override { return (int)m_Items.GetSize(); }
    // Copies the pointers only; the connections still belong to this storage.
    void GetConnections(XConnectionArray& ar) const override { ar.Copy(m_Links); }
    // Deletes each link that has the item at either end and returns how many went. It walks from
    // the back so that RemoveAt does not shift links still to be visited.
    int RemoveItemConnections(CRuzaGanttItem* pItem) override {
        int n = 0;
        for (INT_PTR i = m_Links.GetSize() - 1; i >= 0; --i)
            if (m_Links[i]->GetSourceItem() == pItem || m_Links[i]->GetTargetItem() == pItem) {
                delete m_Links[i];
                m_Links.RemoveAt(i);
                ++n;
            }
        return n;
    }
    // Accepts whatever it is given, including repeated pairs. The returned pointer remains owned
    // by the storage.
    CRuzaGanttConnection* AddConnection(CRuzaGanttItem* s, CRuzaGanttItem* t, int type) override {
        m_Links.Add(new CRuzaGanttConnection(s, t, type));
        return m_Links[m_Links.GetSize() - 1];
    }
    void AddItem(CRuzaGanttItem* pItem) override { m_Items.Add(pItem); }
    // An item not held here gives index -1, which DetachItemAt ignores.
    void DetachItem(CRuzaGanttItem* pItem) override { DetachItemAt(IndexOf(pItem)); }
    // Takes the item out of the array without deleting it, so from here on the destructor no
    // longer frees it.
    void DetachItemAt(int i) override {
        if (i >= 0 && i < m_Items.GetSize()) m_Items.RemoveAt(i);
    }
    const XConnectionArray& Links() const { return m_Links; }

private:
    XItemArray m_Items;
    XConnectionArray m_Links;
};

// Records every storage notification it hears.
class PlannerGanttOwner : public CWnd {
public:
    struct Heard {
        RUZA_GANTT_STORAGE_UPDATE_INFO info;
        bool senderReturned;
    };
    std::vector<Heard> heard;
    // Set only by the test with two threads. While it is NULL, each record is noted with
    // senderReturned false.
    std::atomic<bool>* pSenderReturned = NULL;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_NM_GANTT_STORAGECHANGED) {
            EXPECT_EQ(0u, wParam);
            // The record is copied because lParam points at the sender's own, which need not
            // outlive the send.
            heard.push_back({*(const RUZA_GANTT_STORAGE_UPDATE_INFO*)lParam, pSenderReturned && pSenderReturned->load()});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives each integer field its own offset, so fields swapped in the archive would show. For n = 1,
// A is 11, B is 21, the ID is 101, the text is "task B" and the interval runs from 2 May 09:00 to
// 4 May 17:30. The second color is left unset on purpose. The caller owns the item until a storage
// takes it.
CRuzaGanttItem* PlannerGanttNewItem(int n) {
    CRuzaGanttItem* p = new CRuzaGanttItem;
    p->SetA(n + 10);
    p->SetB(n + 20);
    p->SetC(n + 30);
    p->SetD(n + 40);
    p->SetE(n + 50);
    p->SetF(n + 60);
    p->SetG(n + 70);
    p->SetID(100 + n);
    p->SetFirstText(CString(_T("task ")) + (TCHAR)(_T('A') + n));
    p->SetSecondText(_T("second"));
    p->SetInterval(PlannerDate(2024, 5, 1 + n, 9), PlannerDate(2024, 5, 3 + n, 17, 30));
    p->SetValue(0.25 * n);
    p->SetFirstColor(RGB(n, 2 * n, 3 * n));
    return p;
}

std::vector<BYTE> PlannerGanttBytes(CRuzaGanttItemStorageBase& storage) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        storage.Serialize(ar);
        // Closing flushes the archive's buffer into the file; the length read below would
        // otherwise fall short.
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Loads bytes into storage; TRUE when the archive exception came.
bool PlannerGanttLoadFails(CRuzaGanttItemStorageBase& storage, const std::vector<BYTE>& bytes) {
    // CMemFile wants a writable buffer and reads from it in place, so the copy must outlive both
    // the file and the archive.
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    try {
        storage.Serialize(ar);
        ar.Close();
        return false;
    } catch (CArchiveException* e) {
        e->Delete();
        // Abort closes the archive without throwing again, which matters after a failed read.
        // Exceptions of other types are not caught and fail the calling test.
        ar.Abort();
        return true;
    }
}

void PlannerGanttFill(PlannerGanttStorage& storage, int n) {
    for (int i = 0; i < n; ++i) storage.AddItem(PlannerGanttNewItem(i));
}

// Lowest byte first, as the archive stores its 32-bit numbers: 7 becomes 07 00 00 00.
void PlannerGanttAppend32(std::vector<BYTE>& bytes, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back((BYTE)(v >> (8 * i)));
}
}  // namespace

TEST(PlannerGantt, ItemsAndLinksAreWrittenAndReadBackByteForByte) {
    PlannerGanttStorage storage;
    PlannerGanttFill(storage, 3);
    // The links run 0 to 2 and 2 to 1, with different types, so a swapped end or a lost order
    // would be noticed.
    storage.AddConnection(storage.GetItem(0), storage.GetItem(2), 1);
    storage.AddConnection(storage.GetItem(2), storage.GetItem(1), 3);
    const std::vector<BYTE> bytes = PlannerGanttBytes(storage);

    PlannerGanttStorage loaded;
    ASSERT_FALSE(PlannerGanttLoadFails(loaded, bytes));
    ASSERT_EQ(3, loaded.GetCount());
    // Storing the loaded copy again compares everything that is written, including what the
    // getters below do not reach.
    EXPECT_EQ(bytes, PlannerGanttBytes(loaded));
    for (int i = 0; i < 3; ++i) {
        const CRuzaGanttItem* a = storage.GetItem(i);
        const CRuzaGanttItem* b = loaded.GetItem(i);
        EXPECT_EQ(&loaded, b->GetStorage());
        EXPECT_EQ(nullptr, a->GetStorage()) << "only loading sets the owner";
        EXPECT_EQ(a->GetFirstText(), b->GetFirstText());
        EXPECT_EQ(a->GetSecondText(), b->GetSecondText());
        EXPECT_TRUE(OleDateTimeEquals(a->GetStart(), b->GetStart()));
        EXPECT_TRUE(OleDateTimeEquals(a->GetFinish(), b->GetFinish()));
        EXPECT_EQ(a->GetValue(), b->GetValue());
        EXPECT_EQ(a->GetFirstColor(), b->GetFirstColor());
        // PlannerGanttNewItem never sets this color, so the unset marker itself has to survive the
        // round trip.
        EXPECT_EQ(CRuzaGanttItem::kColorNotSet, b->GetSecondColor());
        EXPECT_EQ(a->GetA(), b->GetA());
        EXPECT_EQ(a->GetB(), b->GetB());
        // The source holds 30 to 32 here. The byte comparison above cannot reveal the loss,
        // because C is absent from both archives.
        EXPECT_EQ(0, b->GetC()) << "integer C is not stored";
        EXPECT_EQ(a->GetD(), b->GetD());
        EXPECT_EQ(a->GetE(), b->GetE());
        EXPECT_EQ(a->GetF(), b->GetF());
        EXPECT_EQ(a->GetG(), b->GetG());
        EXPECT_EQ(a->GetID(), b->GetID());
    }
    ASSERT_EQ(2, loaded.Links().GetSize());
    EXPECT_EQ(loaded.GetItem(0), loaded.Links()[0]->GetSourceItem());
    EXPECT_EQ(loaded.GetItem(2), loaded.Links()[0]->GetTargetItem());
    EXPECT_EQ(3, loaded.Links()[1]->GetType());
    // IDs are 100 plus the index, so 102 belongs to the third item.
    EXPECT_EQ(loaded.GetItem(2), loaded.FindItemByID(102));
    EXPECT_EQ(nullptr, loaded.FindItemByID(7));

    // An item alone, through the object form.
    std::unique_ptr<CRuzaGanttItem> item(PlannerGanttNewItem(5));
    const std::vector<BYTE> itemBytes = PlannerStore(item.get());
    std::unique_ptr<CObject> back(PlannerLoad(itemBytes, RUNTIME_CLASS(CRuzaGanttItem)));
    EXPECT_EQ(itemBytes, PlannerStore(back.get()));

    // Loading replaces what the storage held.
    ASSERT_FALSE(PlannerGanttLoadFails(loaded, bytes));
    EXPECT_EQ(3, loaded.GetCount());
}

TEST(PlannerGantt, AnEmptyStorageWritesTwoZeroCounts) {
    PlannerGanttStorage empty;
    // Two 32-bit counts, items and then links, make the eight bytes.
    EXPECT_EQ(std::vector<BYTE>(8, 0), PlannerGanttBytes(empty));
    CRuzaGanttItemStorageBase base;
    // The base class alone holds no items, yet it must write the same valid empty archive.
    EXPECT_EQ(std::vector<BYTE>(8, 0), PlannerGanttBytes(base));
    EXPECT_EQ(nullptr, base.FindItemByID(0));
}

TEST(PlannerGantt, LinksOutOfRangeOrToThemselvesAreSkipped) {
    PlannerGanttStorage storage;
    PlannerGanttFill(storage, 3);
    std::vector<BYTE> bytes = PlannerGanttBytes(storage);
    // Without links the archive ends in a zero count of four bytes. Cutting it off makes room for
    // a count and records written by hand.
    bytes.resize(bytes.size() - 4);  // the link count
    // With three items the valid indexes are 0 to 2. Of these seven pairs only {0, 1} and {1, 2}
    // are in range and join two different items.
    const int links[][2] = {{2, 2}, {0, 3}, {-1, 1}, {0, 1}, {3, 0}, {1, -5}, {1, 2}};
    // The count covers the bad records too, since the loader must read past each of them to stay
    // in step. A record is four 32-bit numbers: source, target, type and one that is ignored.
    PlannerGanttAppend32(bytes, (uint32_t)(sizeof(links) / sizeof(links[0])));
    for (const auto& l : links) {
        PlannerGanttAppend32(bytes, (uint32_t)l[0]);
        PlannerGanttAppend32(bytes, (uint32_t)l[1]);
        PlannerGanttAppend32(bytes, 7);
        PlannerGanttAppend32(bytes, 0xDEADBEEF);  // ignored
    }
    PlannerGanttStorage loaded;
    ASSERT_FALSE(PlannerGanttLoadFails(loaded, bytes));
    ASSERT_EQ(2, loaded.Links().GetSize());
    EXPECT_EQ(loaded.GetItem(0), loaded.Links()[0]->GetSourceItem());
    EXPECT_EQ(loaded.GetItem(1), loaded.Links()[0]->GetTargetItem());
    EXPECT_EQ(loaded.GetItem(1), loaded.Links()[1]->GetSourceItem());
    EXPECT_EQ(loaded.GetItem(2), loaded.Links()[1]->GetTargetItem());
}

namespace {
struct PlannerGanttOwnerFixture : ::testing::Test {
    PlannerGanttOwner owner;
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("gantt"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }
};
}  // namespace

TEST_F(PlannerGanttOwnerFixture, RemovalSendsItsRecordsBeforeAndAfter) {
    PlannerGanttStorage storage;
    PlannerGanttFill(storage, 5);
    // The only link joins items 3 and 4, so removing item 1 leaves it alone and removing the later
    // range takes it.
    storage.AddConnection(storage.GetItem(3), storage.GetItem(4), 0);
    storage.SetOwnerWindow(&owner);
    CRuzaGanttItem* one = storage.GetItem(1);
    storage.RemoveItems(1, 1);
    ASSERT_EQ(2u, owner.heard.size()) << "no links went, so no change record";
    struct Want {
        int action, first, last;
        const void* item;
        int hint;
    };
    // Compares one recorded notification field by field. Action 2 comes before a removal, 3 after
    // it and 4 reports a change. The item is compared by address alone, so the check never looks
    // into an item that has been removed.
    auto check = [&](size_t i, const Want& w) {
        const RUZA_GANTT_STORAGE_UPDATE_INFO& r = owner.heard[i].info;
        EXPECT_EQ(w.action, r.nAction) << i;
        EXPECT_EQ(w.first, r.nFirstIndex) << i;
        EXPECT_EQ(w.last, r.nLastIndex) << i;
        EXPECT_EQ(w.item, (const void*)r.pItem) << i;
        EXPECT_EQ(w.hint, r.nHint) << i;
        EXPECT_EQ(0, r.nReserved) << i;
    };
    check(0, {2, 1, 1, one, 0});
    check(1, {3, 1, 1, one, 0});
    EXPECT_EQ(4, storage.GetCount());

    // A range whose items take a link with them: then every item changed.
    owner.heard.clear();
    // Items 100, 102, 103 and 104 are left, and this takes the last three. One item remains, so
    // the change record spans 0 to 0, and a range of several items is reported with a NULL item.
    storage.RemoveItems(1, 3);
    ASSERT_EQ(3u, owner.heard.size());
    check(0, {2, 1, 3, NULL, 0});
    check(1, {3, 1, 3, NULL, 0});
    check(2, {4, 0, 0, NULL, 0});
    EXPECT_EQ(1, storage.GetCount());
    EXPECT_EQ(100, storage.GetItem(0)->GetID());

    // An item's own change, and a load.
    owner.heard.clear();
    std::vector<BYTE> bytes;
    {
        // The source lives only in this block; what is loaded afterwards rests on the bytes alone.
        PlannerGanttStorage source;
        PlannerGanttFill(source, 2);
        bytes = PlannerGanttBytes(source);
    }
    ASSERT_FALSE(PlannerGanttLoadFails(storage, bytes));
    ASSERT_EQ(3u, owner.heard.size()) << "the old item removed, then the loaded ones";
    // A load reports all its items in one record, 0 to 1 here, and its hint of -1 sets it apart
    // from the other changes in this test.
    check(2, {4, 0, 1, NULL, -1});
    owner.heard.clear();
    // The item reaches the owner window through its storage, which loading has set. Items put in
    // by PlannerGanttFill have no such pointer.
    storage.GetItem(1)->Update();
    ASSERT_EQ(1u, owner.heard.size());
    check(0, {4, 1, 1, storage.GetItem(1), 0});
    storage.SetOwnerWindow(NULL);
    storage.GetItem(1)->Update();
    storage.RemoveAllItems();
    EXPECT_EQ(1u, owner.heard.size()) << "no owner, no record";
    EXPECT_EQ(0, storage.GetCount());
}

TEST_F(PlannerGanttOwnerFixture, AnOwnerOfAnotherThreadHearsTheRecordBeforeTheSenderGoesOn) {
    PlannerGanttStorage storage;
    PlannerGanttFill(storage, 2);
    storage.SetOwnerWindow(&owner);
    std::atomic<bool> returned{false};
    owner.pSenderReturned = &returned;
    // A private message number, used to end the loop below.
    const UINT kDone = WM_USER + 64;
    const HWND hwnd = owner.GetSafeHwnd();
    std::thread sender([&] {
        storage.NotifyItem(4, storage.GetItem(1), 1, 17);
        // Set only once NotifyItem has returned. The window procedure reads the flag on delivery,
        // so finding it false there proves that the sender was still waiting.
        returned = true;
        PostMessageW(hwnd, kDone, 0, 0);
    });
    MSG m;
    // A message sent from another thread is delivered only while this thread retrieves messages,
    // so without the loop the sender would wait forever. GetMessage delivers the record itself;
    // the posted kDone then ends the loop.
    while (GetMessageW(&m, nullptr, 0, 0)) {
        if (m.message == kDone) break;
        DispatchMessageW(&m);
    }
    // Joined before the records are read, and before the locals captured by the thread go away.
    sender.join();
    ASSERT_EQ(1u, owner.heard.size());
    EXPECT_FALSE(owner.heard[0].senderReturned) << "delivered while the record lived";
    EXPECT_EQ(17, owner.heard[0].info.nHint);
    EXPECT_EQ(1, owner.heard[0].info.nFirstIndex);
}

TEST(PlannerGantt, ANewItemStartsNowAndEndsADayLaterInEveryZone) {
    PlannerZoneScope zone;
    struct Case {
        const char* zone;
        SYSTEMTIME local;
    };
    // Just before each zone's spring change, so that the day later has another offset.
    const Case cases[] = {{"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 0, 30, 14, 15, 0, 0}},
                          {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 0, 9, 23, 45, 10, 0}}};
    for (const Case& c : cases) {
        zone.Set(c.zone);
        // Fixes the local time, so the new item's start can be compared exactly.
        ASSERT_TRUE(TavSetLocalNow(c.local));
        CRuzaGanttItem item;
        const COleDateTime now(c.local.wYear, c.local.wMonth, c.local.wDay, c.local.wHour, c.local.wMinute,
                               c.local.wSecond);
        EXPECT_TRUE(OleDateTimeEquals(now, item.GetStart())) << c.zone;
        // The day is counted on the wall clock, not as 24 elapsed hours. In the first zone 30
        // March 14:15 must give 31 March 14:15, although only 23 hours pass between them.
        EXPECT_TRUE(OleDateTimeEquals(now + COleDateTimeSpan(1, 0, 0, 0), item.GetFinish())) << c.zone;
        EXPECT_EQ(1, item.GetA());
        EXPECT_EQ(1, item.GetB());
        EXPECT_EQ(CRuzaGanttItem::kColorNotSet, item.GetFirstColor());
    }
    // The fixed time would otherwise stay in force for the tests that follow.
    TavClearNow();
}

TEST(PlannerGantt, TimeScaleTables) {
    // Spans grow (never shrink) down the label table; formats only from one day.
    for (int i = 1; i < kRuzaGanttTimeScaleLabelCount; ++i)
        EXPECT_LE(g_RuzaGanttTimeScaleLabels[i - 1].dSpan, g_RuzaGanttTimeScaleLabels[i].dSpan) << i;
    for (const RuzaGanttTimeScaleLabel& row : g_RuzaGanttTimeScaleLabels)
        EXPECT_EQ(row.dSpan >= 1.0, !row.strFormat.IsEmpty());
    // Spans are in days, so 15 minutes is 15/1440.
    EXPECT_DOUBLE_EQ(15.0 / 1440, g_RuzaGanttTimeScaleLabels[0].dSpan);
    EXPECT_DOUBLE_EQ(365.0, g_RuzaGanttTimeScaleLabels[kRuzaGanttTimeScaleLabelCount - 1].dSpan);
    EXPECT_DOUBLE_EQ(30.0, g_RuzaGanttTimeScaleSteps[0].GetTotalSeconds());
    EXPECT_DOUBLE_EQ(12.0, g_RuzaGanttTimeScaleSteps[kRuzaGanttTimeScaleStepCount - 1].GetTotalHours());
    // The steps must grow strictly, from 30 seconds to 12 hours, whereas neighbouring labels may
    // share a span.
    for (int i = 1; i < kRuzaGanttTimeScaleStepCount; ++i) {
        EXPECT_LT(g_RuzaGanttTimeScaleSteps[i - 1], g_RuzaGanttTimeScaleSteps[i]) << i;
        EXPECT_EQ(COleDateTimeSpan::valid, g_RuzaGanttTimeScaleSteps[i].GetStatus());
    }
    // The messages are registered and distinct.
    const UINT messages[] = {RUZA_GANTT_ITEM_CLICK, RUZA_GANTT_HEADER_CLICK, RUZA_GANTT_CHART_CLICK,
                             RUZA_GANTT_ITEM_DBLCLICK, RUZA_GANTT_HEADER_DBLCLICK, RUZA_GANTT_CHART_DBLCLICK,
                             RUZA_GANTT_ITEM_MOVING, RUZA_GANTT_SCALE_CHANGING, RUZA_GANTT_SCALE_CHANGED,
                             RUZA_NM_GANTT_STORAGECHANGED, RUZA_NM_GANTT_LINKADDED, RUZA_NM_GANTT_LINKREMOVED,
                             RUZA_GANTT_CTRL_READITEMFROMGRID, RUZA_GANTT_CTRL_WRITEITEMTOGRID,
                             RUZA_GANTT_CONTROL_CREATE_CHART, RUZA_GANTT_CONTROL_CREATE_GRID};
    for (size_t i = 0; i < sizeof(messages) / sizeof(messages[0]); ++i) {
        // RegisterWindowMessage returns numbers from 0xC000 up, and 0 when it fails, so this also
        // catches a failed registration.
        EXPECT_GE(messages[i], 0xC000u);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(messages[i], messages[j]);
    }
    // Registering the same string again yields the same number, which ties the constant to its
    // exact name.
    EXPECT_EQ(RUZA_NM_GANTT_STORAGECHANGED, ::RegisterWindowMessageW(L"RUZA_NM_GANTT_STORAGECHANGED"));
}

TEST(PlannerGanttBadArchive, DamagedArchivesRaiseTheArchiveExceptionAndKeepWhatWasAdded) {
    PlannerGanttStorage source;
    PlannerGanttFill(source, 3);
    source.AddConnection(source.GetItem(0), source.GetItem(1), 2);
    const std::vector<BYTE> bytes = PlannerGanttBytes(source);
    // The archive ends with one link record of 16 bytes, and the four bytes of the link count
    // stand just before it.
    const size_t linksAt = bytes.size() - 16 - 4;  // the link count

    {
        PlannerGanttStorage storage;
        EXPECT_TRUE(PlannerGanttLoadFails(storage, {})) << "empty";
        EXPECT_EQ(0, storage.GetCount());
    }
    // Cut at every byte: always the exception; the items read whole stay.
    int lastCount = 0;
    // Each prefix is loaded into a fresh storage. The full length is left out, as it would load
    // without an exception.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        PlannerGanttStorage storage;
        EXPECT_TRUE(PlannerGanttLoadFails(storage, std::vector<BYTE>(bytes.begin(), bytes.begin() + cut))) << cut;
        // One more byte can complete an item but never lose one, so the count must not fall as the
        // cut moves on.
        EXPECT_GE(storage.GetCount(), lastCount) << cut;
        lastCount = storage.GetCount();
        // Not even the item count is complete yet.
        if (cut < 4) {
            EXPECT_EQ(0, storage.GetCount());
        }
        // From here on all three items are whole and only the links are damaged.
        if (cut >= linksAt) {
            EXPECT_EQ(3, storage.GetCount()) << cut;
        }
        // Items kept from a failed load must already point to their storage, just like those of a
        // complete one.
        for (int i = 0; i < storage.GetCount(); ++i) EXPECT_EQ(&storage, storage.GetItem(i)->GetStorage());
    }
    // Counts of -1 and 0x7FFFFFFF, for items and for links.
    for (uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
        std::vector<BYTE> items(bytes);
        // The item count is the first number in the archive.
        PlannerPut32(items, 0, count);
        PlannerGanttStorage a;
        EXPECT_TRUE(PlannerGanttLoadFails(a, items)) << count;
        // Read as signed, 0xFFFFFFFF is -1 and is refused before any item is read. With 0x7FFFFFFF
        // the loader takes the three real items and then fails on the link bytes where a fourth
        // should be.
        EXPECT_EQ(count == 0x7FFFFFFFu ? 3 : 0, a.GetCount()) << "every whole item read stays";
        std::vector<BYTE> links(bytes);
        PlannerPut32(links, linksAt, count);
        PlannerGanttStorage b;
        EXPECT_TRUE(PlannerGanttLoadFails(b, links)) << count;
        // The links come after the items, so a bad link count finds all three already added.
        EXPECT_EQ(3, b.GetCount());
    }
}

TEST(PlannerGanttBadArchive, AnItemOfAForeignClassIsRefused) {
    // Two good items, then an object of another class where the third should be.
    PlannerGanttStorage source;
    PlannerGanttFill(source, 2);
    std::vector<BYTE> bytes;
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        // Builds by hand the layout a storage writes: the item count, the objects, then the link
        // count. Only the class of the third object is wrong.
        ar << (LONG)3;
        ar.WriteObject(source.GetItem(0));
        ar.WriteObject(source.GetItem(1));
        // A storage can be archived as an object itself but is not a Gantt item, so it reads as a
        // well-formed object of the wrong class.
        CRuzaGanttItemStorageBase foreign;
        ar.WriteObject(&foreign);
        ar << (LONG)0;
        ar.Close();
        bytes.resize((size_t)file.GetLength());
        file.SeekToBegin();
        file.Read(bytes.data(), (UINT)bytes.size());
    }
    PlannerGanttStorage storage;
    EXPECT_TRUE(PlannerGanttLoadFails(storage, bytes));
    // The refusal comes at the third object and does not undo the two items added before it.
    EXPECT_EQ(2, storage.GetCount());
}

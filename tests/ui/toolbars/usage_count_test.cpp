// Usage counts of personalised menus: which commands count, when a command
// is frequent, the archive of the counts, and the toolbar's rarely-used
// query. Its own program: the always-shown list lives for the process.
#include "ui/toolbars/RuzaCmdUsageCount.h"

#include "core/file.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The ids must be ones that AddCmd counts, so they differ from the refused ids listed in the
// second test. A test that needs a count must not use kUsageCmdPrint.
constexpr UINT kUsageCmdOpen = 0x7E01;
constexpr UINT kUsageCmdSave = 0x7E02;
constexpr UINT kUsageCmdPrint = 0x7E03;  // always shown from the second test on
constexpr UINT kUsageCmdFind = 0x7E04;

using UsageBytes = std::vector<BYTE>;

// Serves both archives written by hand and those from CCmdUsageCount::Serialize. The archive
// buffers its output, so it is closed before the file's length is taken; otherwise the last bytes
// would be absent.
UsageBytes UsageStore(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    UsageBytes bytes((size_t)file.GetLength());
    // Writing leaves the position at the end, where Read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Takes the bytes by value because CMemFile reads straight from the buffer it is given, which must
// be writable and outlive the file. FALSE means that Serialize or the archive threw; the callers
// then check what is left in counts.
BOOL UsageLoad(CCmdUsageCount& counts, UsageBytes bytes) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    try {
        CArchive ar(&file, CArchive::load);
        counts.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // MFC throws exceptions by pointer, and the handler that ends one has to release it.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void UsageAdd(CCmdUsageCount& counts, UINT cmd, int times) {
    for (int i = 0; i < times; ++i)
        counts.AddCmd(cmd);
}

}  // namespace

// The expected share is uses x 100 / total in whole numbers, and it must exceed 5. For 1 of 17
// that is 100 / 17 = 5, so the command is not frequent although its true share is above 5 percent.
TEST(UsageCount, ACommandIsFrequentAboveFivePercentRoundedDown) {
    const struct {
        int uses, others;
        BOOL frequent;
    } cases[] = {
        {5, 95, FALSE},  // 5 of 100: not above 5
        {6, 94, TRUE},   // 6 of 100
        {1, 2, TRUE},    // 1 of 3: 33 percent
        {1, 19, FALSE},  // exactly 5 percent
        {1, 16, FALSE},  // 5.88 percent rounds down to 5
        {0, 10, FALSE},
    };
    for (const auto& c : cases) {
        CCmdUsageCount counts;
        UsageAdd(counts, kUsageCmdOpen, c.uses);
        UsageAdd(counts, kUsageCmdSave, c.others);
        EXPECT_EQ(c.frequent, counts.IsFrequentlyUsedCmd(kUsageCmdOpen)) << c.uses << " of " << c.uses + c.others;
        EXPECT_EQ((UINT)(c.uses + c.others), counts.GetTotal());
        EXPECT_EQ((UINT)c.uses, counts.GetCount(kUsageCmdOpen));
    }
    CCmdUsageCount counts;
    // With a total of zero there is no share to divide out, so the answer has to be FALSE.
    EXPECT_FALSE(counts.IsFrequentlyUsedCmd(kUsageCmdOpen)) << "no uses at all";
    UsageAdd(counts, kUsageCmdOpen, 3);
    EXPECT_TRUE(counts.IsFrequentlyUsedCmd(kUsageCmdOpen));
    counts.Reset();
    EXPECT_FALSE(counts.IsFrequentlyUsedCmd(kUsageCmdOpen));
    EXPECT_EQ(0u, counts.GetTotal());
    EXPECT_TRUE(counts.HasEnoughInformation()) << "the minimum total is 0";
}

TEST(UsageCount, SeparatorsSubMenusStandardAndAlwaysShownCommandsAreNotCounted) {
    CRuzaToolBar::AddAlwaysShownCommand(kUsageCmdPrint);
    CCmdUsageCount counts;
    // One total checks the whole list: a single id let through would make it nonzero.
    for (UINT cmd : {0u, (UINT)-1, 0xF060u /* close */, 0xE110u /* first recent file */, 0xE21Fu /* OLE verb */,
                     0xFF00u, kUsageCmdPrint})
        counts.AddCmd(cmd);
    EXPECT_EQ(0u, counts.GetTotal());

    // The mode is shared by all toolbars, so it is switched off again before the next count.
    // Adding the same command afterwards shows that the mode alone stopped it.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    counts.AddCmd(kUsageCmdOpen);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    EXPECT_EQ(0u, counts.GetTotal()) << "nothing counts while the toolbars are customized";

    counts.AddCmd(kUsageCmdOpen);
    EXPECT_EQ(1u, counts.GetTotal());
}

// 45,000,000 x 100 is 4,500,000,000; less 2^32 that leaves 205,032,704, which divided by
// 50,000,000 gives 4. The archive is written by hand because reaching these counts through AddCmd
// would take fifty million calls.
TEST(UsageCount, TheShareIsComputedWithoutOverflow) {
    // 45 million of 50 million uses: 90 percent. In 32 bits 45 million x 100
    // wraps and the share would come out as 4 percent.
    const UsageBytes bytes = UsageStore([](CArchive& ar) {
        ar << (DWORD)50000000u;
        ar.WriteCount(2);
        ar << (DWORD)kUsageCmdOpen << (DWORD)45000000u << (DWORD)kUsageCmdSave << (DWORD)5000000u;
    });
    CCmdUsageCount counts;
    ASSERT_TRUE(UsageLoad(counts, bytes));
    EXPECT_TRUE(counts.IsFrequentlyUsedCmd(kUsageCmdOpen));
    EXPECT_TRUE(counts.IsFrequentlyUsedCmd(kUsageCmdSave)) << "10 percent";
}

TEST(UsageCount, TheArchiveRoundTripsAndLoadingReplacesTheRecord) {
    CCmdUsageCount counts;
    UsageAdd(counts, kUsageCmdOpen, 4);
    UsageAdd(counts, kUsageCmdSave, 2);
    const UsageBytes bytes = UsageStore([&](CArchive& ar) { counts.Serialize(ar); });
    // Total, a two-byte count, two entries of eight bytes.
    EXPECT_EQ(4u + 2u + 2u * 8u, bytes.size());

    // The earlier entry uses a command that the archive lacks, so merging instead of replacing
    // would show up in its count.
    CCmdUsageCount loaded;
    UsageAdd(loaded, kUsageCmdFind, 7);  // an older record
    ASSERT_TRUE(UsageLoad(loaded, bytes));
    EXPECT_EQ(6u, loaded.GetTotal());
    EXPECT_EQ(4u, loaded.GetCount(kUsageCmdOpen));
    EXPECT_EQ(2u, loaded.GetCount(kUsageCmdSave));
    EXPECT_EQ(0u, loaded.GetCount(kUsageCmdFind)) << "entries of the older record do not stay beside the total";

    // Every shorter archive is refused and changes nothing.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CCmdUsageCount kept;
        UsageAdd(kept, kUsageCmdFind, 3);
        EXPECT_FALSE(UsageLoad(kept, UsageBytes(bytes.begin(), bytes.begin() + (long)length))) << length;
        EXPECT_EQ(3u, kept.GetTotal()) << length;
        EXPECT_EQ(3u, kept.GetCount(kUsageCmdFind)) << length;
        EXPECT_EQ(0u, kept.GetCount(kUsageCmdOpen)) << length;
    }
    // A count of four thousand million entries with none behind it.
    const UsageBytes huge = UsageStore([](CArchive& ar) {
        ar << (DWORD)1u;
        // The load has to fail on the first absent entry, and the total of 1 read before it must
        // not stay behind.
        ar.WriteCount(0xFFFFFFF0u);
    });
    CCmdUsageCount kept;
    EXPECT_FALSE(UsageLoad(kept, huge));
    EXPECT_EQ(0u, kept.GetTotal());
}

// WriteCount uses two bytes below 0xFFFF; from there on it writes 0xFFFF as a marker, then the
// count in four bytes. 70,000 is past that limit, which makes the count six bytes long.
TEST(UsageCount, SeventyThousandEntriesTakeTheLongCount) {
    const UsageBytes written = UsageStore([](CArchive& ar) {
        ar << (DWORD)70000u;
        ar.WriteCount(70000);
        for (DWORD cmd = 1; cmd <= 70000; ++cmd)
            ar << (DWORD)(0x100000u + cmd) << (DWORD)1u;
    });
    CCmdUsageCount counts;
    ASSERT_TRUE(UsageLoad(counts, written));
    EXPECT_EQ(70000u, counts.GetTotal());
    EXPECT_EQ(1u, counts.GetCount(0x100000u + 69999));
    const UsageBytes bytes = UsageStore([&](CArchive& ar) { counts.Serialize(ar); });
    ASSERT_EQ(4u + 6u + 70000u * 8u, bytes.size());
    EXPECT_EQ(0xFF, bytes[4]);
    EXPECT_EQ(0xFF, bytes[5]);
    // The four bytes after the marker hold the count, lowest byte first: 70,000 is 0x00011170,
    // stored as 70 11 01 00.
    EXPECT_EQ(70000u, (UINT)bytes[6] | (UINT)bytes[7] << 8 | (UINT)bytes[8] << 16 | (UINT)bytes[9] << 24);
}

// Passes both alone and after the test that lists kUsageCmdPrint, since the list may already be
// filled when it starts.
TEST(UsageCount, MenusHideNothingUntilACommandIsAlwaysShown) {
    // This program's first look at the always-shown list.
    ASSERT_TRUE(CRuzaToolBar::GetBasicCommands().IsEmpty() ||
                CRuzaToolBar::GetBasicCommands().Find(kUsageCmdPrint) != NULL);
    // AddCommandUsage feeds this process-wide record, so the exact totals below need it empty.
    g_RuzaCmdUsageCount.Reset();
    if (CRuzaToolBar::GetBasicCommands().IsEmpty()) {
        EXPECT_FALSE(CRuzaToolBar::IsCommandRarelyUsed(kUsageCmdOpen)) << "personalised menus are off";
    }
    CRuzaToolBar::AddAlwaysShownCommand(kUsageCmdPrint);
    CRuzaToolBar::AddAlwaysShownCommand(kUsageCmdPrint);
    int listed = 0;
    for (POSITION pos = CRuzaToolBar::GetBasicCommands().GetHeadPosition(); pos != NULL;)
        listed += CRuzaToolBar::GetBasicCommands().GetNext(pos) == kUsageCmdPrint;
    EXPECT_EQ(1, listed) << "a command is listed once";

    EXPECT_TRUE(CRuzaToolBar::IsCommandRarelyUsed(kUsageCmdOpen)) << "no uses recorded";
    EXPECT_FALSE(CRuzaToolBar::IsCommandRarelyUsed(kUsageCmdPrint));
    // These ids have no recorded uses either, yet they must not be reported as rarely used, which
    // would hide them.
    for (UINT cmd : {0u, (UINT)-1, 0xF060u, 17020u, 17021u, 17024u})
        EXPECT_FALSE(CRuzaToolBar::IsCommandRarelyUsed(cmd)) << cmd;

    CRuzaToolBar::AddCommandUsage(kUsageCmdOpen);
    for (int i = 0; i < 9; ++i)
        CRuzaToolBar::AddCommandUsage(kUsageCmdSave);
    EXPECT_EQ(10u, g_RuzaCmdUsageCount.GetTotal());
    EXPECT_FALSE(CRuzaToolBar::IsCommandRarelyUsed(kUsageCmdOpen)) << "10 percent";
    // Save now has 9 + 90 = 99 uses beside the single use of Open, so Open falls from 1 of 10 to 1
    // of 100.
    for (int i = 0; i < 90; ++i)
        CRuzaToolBar::AddCommandUsage(kUsageCmdSave);
    EXPECT_TRUE(CRuzaToolBar::IsCommandRarelyUsed(kUsageCmdOpen)) << "1 percent";
    CRuzaToolBar::SetCustomizeMode(TRUE);
    EXPECT_FALSE(CRuzaToolBar::IsCommandRarelyUsed(kUsageCmdOpen));
    CRuzaToolBar::SetCustomizeMode(FALSE);
    // Clears the shared counts for whatever runs next; the always-shown list keeps its entry.
    g_RuzaCmdUsageCount.Reset();
}

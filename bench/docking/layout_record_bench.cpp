// A frame's docking layout of 20 panes in four docked groups, two floating
// frames and three auto-hidden panes, saved as its layout record to one
// registry value and read back (the panes' own values aside): against
// writing and reading one registry value of as many bytes through an
// archive of longs. Prints the median of each and their ratio; the goal is
// at most 3.
//   bench_docking_layout_record_bench [runs]
#include "core/archive.h"
#include "core/file.h"
#include "registry/registry.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/timers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

constexpr double kLayoutRecordGoal = 3.0;
// One run's total covers all 20 cycles, and the printed milliseconds are medians of such totals,
// so 40 ms means 2 ms for one save and load.
constexpr int kCycles = 20;  // save and load cycles per run
// Both halves write under this key but to different values, so the longs never overwrite the
// record.
constexpr TCHAR kKey[] = L"Software\\Taviro\\Bench\\RuzaDockManager-1";
constexpr TCHAR kValue[] = L"DockingCBAndSliders";

using benchpump::Pump;

// Owns the pane objects through unique_ptr, so the raw pointers NewPane returns stay valid while
// the vector grows. The frame is a plain pointer whose window main destroys at the end.
struct LayoutRecordLayoutSite {
    CRuzaFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;

    // Every pane starts docked at the given edge; Make then regroups, floats or pins it. The id
    // comes from the number of panes kept so far, which makes the 25 ids run from 0x7C00 to 0x7C18
    // without a repeat. A pane that fails a step is not kept, and its object is deleted on return.
    CRuzaDockingControlBar* NewPane(DWORD edge) {
        auto pane = std::make_unique<CRuzaDockingControlBar>();
        if (!pane->CreateWithRect(L"pane", frame, CRect(0, 0, 160, 120), TRUE, 0x7C00 + (UINT)panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F))
            return nullptr;
        pane->EnableDocking(CBRS_ALIGN_ANY);
        if (!pane->DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE))
            return nullptr;
        panes.push_back(std::move(pane));
        return panes.back().get();
    }
    BOOL Make() {
        frame = new CRuzaFrameWnd;
        if (!frame->Create(NULL, L"bench", WS_POPUP | WS_VISIBLE, CRect(50, 50, 1250, 850)) ||
            !frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY) ||
            !frame->GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY))
            return FALSE;
        for (DWORD edge : {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM}) {
            CRuzaDockingControlBar* first = NewPane(edge);
            if (first == nullptr)
                return FALSE;
            // The other four join the first pane along the group's length: to its right for the
            // top and bottom edges, which carry CBRS_ORIENT_HORZ, and below it for left and right.
            for (int i = 1; i < 5; ++i) {
                CRuzaDockingControlBar* pane = NewPane(edge);
                if (pane == nullptr || !pane->DockToWindow(first, (edge & CBRS_ORIENT_HORZ) != 0 ? CBRS_ALIGN_RIGHT
                                                                                                    : CBRS_ALIGN_BOTTOM))
                    return FALSE;
            }
        }
        // The two frames are 160 by 120 and lie apart, spanning x from 300 to 460 and from 500 to
        // 660.
        for (int i = 0; i < 2; ++i) {
            CRuzaDockingControlBar* pane = NewPane(CBRS_ALIGN_LEFT);
            if (pane == nullptr || !pane->FloatControlBar(CRect(300 + 200 * i, 300, 460 + 200 * i, 420), 0, TRUE))
                return FALSE;
        }
        for (int i = 0; i < 3; ++i) {
            CRuzaDockingControlBar* pane = NewPane(CBRS_ALIGN_RIGHT);
            if (pane == nullptr || pane->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE) == nullptr)
                return FALSE;
        }
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        Pump();
        return TRUE;
    }
    // Collects the frame's direct children and the floating frames, which come from their own list
    // because walking the frame's children does not reach them. As a set of handles, two calls can
    // be compared to tell what a load added.
    std::set<HWND> Windows() const {
        std::set<HWND> windows;
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT))
            windows.insert(child);
        for (POSITION pos = CRuzaMiniFrameWnd::GetFrameList().GetHeadPosition(); pos != NULL;)
            windows.insert(CRuzaMiniFrameWnd::GetFrameList().GetNext(pos));
        return windows;
    }
};

// The record written to the value, as the dock manager saves it.
UINT SaveRecord(CRuzaDockManager& manager) {
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        manager.Serialize(ar);
        // Closing flushes the archive's 4096-byte buffer into the file; the length read below
        // would otherwise miss the bytes still held there.
        ar.Close();
    }
    const UINT size = (UINT)file.GetLength();
    // Detach hands the memory file's buffer over to the caller. CMemFile allocates it with malloc,
    // hence free rather than delete[].
    BYTE* bytes = file.Detach();
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
    if (!registry.CreateKey(kKey) || !registry.WriteBinary(kValue, bytes, size))
        std::abort();
    free(bytes);
    return size;
}

// The record read from the value into the dock manager's pending lists.
void LoadRecord(CRuzaDockManager& manager) {
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    LPBYTE bytes = nullptr;
    UINT size = 0;
    if (!registry.Open(kKey) || !registry.ReadBinary(kValue, &bytes, &size))
        std::abort();
    // The file reads straight from this buffer and does not own it, so the buffer must outlive the
    // archive and is released by hand afterwards.
    CMemFile file(bytes, size);
    {
        CArchive ar(&file, CArchive::load, 4096);
        manager.Serialize(ar);
    }
    delete[] bytes;
}

// The baseline: as many bytes as longs through an archive to one value and
// back.
void SaveLongs(UINT size) {
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        // Whole longs only: a record of 1003 bytes gives 250 longs, or 1000 bytes. Each goes
        // through the archive by itself, so the baseline pays for single insertions and not for
        // one block copy.
        for (UINT i = 0; i < size / 4; ++i)
            ar << (LONG)i;
        ar.Close();
    }
    const UINT length = (UINT)file.GetLength();
    BYTE* bytes = file.Detach();
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
    if (!registry.CreateKey(kKey) || !registry.WriteBinary(L"Longs", bytes, length))
        std::abort();
    free(bytes);
}

// Returns the sum so that the values read have a use the caller can keep.
LONG LoadLongs() {
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    LPBYTE bytes = nullptr;
    UINT size = 0;
    if (!registry.Open(kKey) || !registry.ReadBinary(L"Longs", &bytes, &size))
        std::abort();
    LONG sum = 0;
    CMemFile file(bytes, size);
    {
        CArchive ar(&file, CArchive::load, 4096);
        for (UINT i = 0; i < size / 4; ++i) {
            LONG value = 0;
            ar >> value;
            sum += value;
        }
    }
    delete[] bytes;
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    // A missing argument gives 11 runs, an odd count with a single middle time. Text that is no
    // number, zero or a negative number gives 1, so the medians always have a sample.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    // Set before the first save, so the benchmark's key goes to a store in memory.
    TavRegistrySetStore(":memory:");
    TavSetManualClock(TRUE, 5000000);
    LayoutRecordLayoutSite site;
    if (!site.Make()) {
        std::fprintf(stderr, "the layout could not be made\n");
        return 1;
    }
    CRuzaDockManager& manager = *site.frame->GetDockManager();
    // Taken before the first load: dropLoaded treats every window outside this set as a load's
    // leftover.
    const std::set<HWND> windows = site.Windows();
    // This first save also fixes the byte count for the baseline in all runs.
    const UINT size = SaveRecord(manager);
    // The record holds every group, frame and auto-hidden pane.
    LoadRecord(manager);
    const size_t made = site.Windows().size() - windows.size();
    // Six is the least accepted; a load that makes further windows passes too.
    if (made < 4 + 2) {
        std::fprintf(stderr, "a load made %zu windows, not the 4 groups and 2 frames\n", made);
        return 1;
    }
    // What a load made waits as windows: they go between cycles, untimed.
    auto dropLoaded = [&]() {
        // Windows returns a copy, so destroying windows does not disturb the loop. Destroying one
        // may take others in the copy with it, which is why each handle is tested with IsWindow
        // first.
        for (HWND hwnd : site.Windows())
            if (windows.count(hwnd) == 0 && ::IsWindow(hwnd))
                ::DestroyWindow(hwnd);
    };
    // Clears the trial load, so the first timed cycle starts from the same windows as the later
    // ones.
    dropLoaded();

    std::vector<double> layoutRuns, longRuns;
    // Volatile, so the compiler cannot drop the sums and with them the work of reading the longs.
    volatile LONG sink = 0;
    for (int run = 0; run < runs; ++run) {
        double total = 0;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            const auto begin = benchtiming::Clock::now();
            SaveRecord(manager);
            LoadRecord(manager);
            // The time is added before dropLoaded runs, which keeps the destruction of windows out
            // of the total.
            total += benchtiming::Seconds(begin) * 1000;
            dropLoaded();
        }
        layoutRuns.push_back(total);
        total = 0;
        // Same number of cycles as above, with no cleanup between them since the longs make no
        // windows.
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            const auto begin = benchtiming::Clock::now();
            SaveLongs(size);
            sink = sink + LoadLongs();
            total += benchtiming::Seconds(begin) * 1000;
        }
        longRuns.push_back(total);
    }
    const double layoutMs = benchtiming::Median(layoutRuns);
    const double longsMs = benchtiming::Median(longRuns);
    std::printf("%d saves and loads of a layout record of %u bytes (20 panes in 4 groups, 2 floating frames, "
                "3 auto-hidden panes): %.3f ms, the same bytes as longs through one value %.3f ms, ratio %.2f "
                "(goal %.1f)\n",
                kCycles, size, layoutMs, longsMs, layoutMs / longsMs, kLayoutRecordGoal);
    // The pane objects are still held by site here and are deleted only when main returns.
    site.frame->DestroyWindow();
    Pump();
    return 0;
}

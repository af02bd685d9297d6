// Controls made on two interface threads at once keep apart what each
// window holds.

#include "controls/controls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 400;

constexpr int kThreads = 4;

// Makes controls of several classes under a window of this thread, gives
// each a value to keep, and counts those that give it back.
int MakeAndCheck(std::atomic<int>& ready, int seed) {
    HWND top = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    if (!top) return -1;
    ++ready;
    while (ready.load() < kThreads) std::this_thread::yield();  // all threads go at once
    int kept = 0;
    for (int k = 0; k < kRounds; ++k) {
        const int value = seed * 1000 + k;
        HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 100, 20, top, nullptr, nullptr, nullptr);
        HWND track = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD, 0, 0, 100, 20, top, nullptr, nullptr, nullptr);
        HWND check = CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | BS_AUTO3STATE, 0, 0, 50, 20, top, nullptr, nullptr,
                                     nullptr);
        HWND list = CreateWindowExW(0, WC_LISTBOXW, L"", WS_CHILD, 0, 0, 100, 100, top, nullptr, nullptr, nullptr);
        HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD, 0, 0, 100, 100, top, nullptr, nullptr, nullptr);
        SendMessageW(bar, PBM_SETRANGE32, 0, 1 << 30);
        SendMessageW(bar, PBM_SETPOS, (WPARAM)value, 0);
        SendMessageW(track, TBM_SETRANGEMAX, FALSE, 1 << 30);
        SendMessageW(track, TBM_SETPOS, TRUE, value);
        SendMessageW(check, BM_SETCHECK, (WPARAM)(k % 3), 0);
        SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)std::to_wstring(value).c_str());
        TVINSERTSTRUCTW is{};
        is.hParent = TVI_ROOT;
        is.hInsertAfter = TVI_LAST;
        is.item.mask = TVIF_PARAM;
        is.item.lParam = value;
        HTREEITEM item = (HTREEITEM)SendMessageW(tree, TVM_INSERTITEMW, 0, (LPARAM)&is);
        TVITEMW got{};
        got.mask = TVIF_PARAM;
        got.hItem = item;
        SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&got);
        wchar_t text[32] = {};
        SendMessageW(list, LB_GETTEXT, 0, (LPARAM)text);
        if (SendMessageW(bar, PBM_GETPOS, 0, 0) == value && SendMessageW(track, TBM_GETPOS, 0, 0) == value &&
            SendMessageW(check, BM_GETCHECK, 0, 0) == k % 3 && std::to_wstring(value) == text &&
            got.lParam == value && SendMessageW(tree, TVM_GETCOUNT, 0, 0) == 1)
            ++kept;
    }
    // Every control stays until the end, so the other thread's controls
    // come and go beside a growing number of these.
    DestroyWindow(top);
    return kept;
}

TEST(ControlThreads, ThreadsCreatingControlsAtOnceKeepTheirOwnState) {
    ASSERT_TRUE(TavRegisterControlClasses());
    std::atomic<int> ready{0};
    std::vector<int> kept(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { kept[t] = MakeAndCheck(ready, t + 1); });
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(kept[t], kRounds) << "thread " << t;
}

}  // namespace

// Sending, posting, retrieval order, nested modal loops, messages across
// threads and registered messages.

#include "tests/platform/user/window_fixture.h"

#include <atomic>
#include <thread>

using namespace wtest;

namespace {

TEST_F(WindowTest, SendIsSynchronousAndReentrant) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    OnMessage() = [](HWND hwnd, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (m != WM_USER) return false;
        // Counts down through nested sends to the same window.
        *r = w == 0 ? 0 : 1 + SendMessageW(hwnd, WM_USER, w - 1, 0);
        return true;
    };
    // The handler runs for w = 5, 4, 3, 2, 1 and 0. The innermost call answers 0 and each of the
    // five around it adds 1, so the result is 5 while the log holds 6 entries.
    EXPECT_EQ(SendMessageW(h, WM_USER, 5, 0), 5);
    EXPECT_EQ(Count(h, WM_USER), 6);
    // A result of 0 is also a legal answer from a window, so the last error is what tells a bad
    // handle apart, and it has to be read before another call can change it.
    EXPECT_EQ(SendMessageW((HWND)(ULONG_PTR)0x7ffffff0, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, PostedMessagesComeInOrderThroughTheFilters) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    // The queue now fills as +1 (a), +2 (b), +3 (thread), +4 (a). The window filter below takes +2
    // and the range filter +3, each passing over the older +1, which leaves +1 and +4 in their
    // posted order.
    PostMessageW(a, WM_USER + 1, 1, 0);
    PostMessageW(b, WM_USER + 2, 2, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 3, 3, 0);
    PostMessageW(a, WM_USER + 4, 4, 0);
    MSG m;
    // Peeking without removing leaves the message first in line.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    // Window filter.
    ASSERT_TRUE(PeekMessageW(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 2);
    // Range filter.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 3, WM_USER + 4, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 3);
    // A message posted to a thread carries no window, so dispatching it would reach no window
    // procedure.
    EXPECT_EQ(m.hwnd, nullptr);
    // Thread messages only.
    EXPECT_FALSE(PeekMessageW(&m, (HWND)(LONG_PTR)-1, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_USER + 4);
    EXPECT_EQ(m.hwnd, a);
    // This test sets no override, so the 0 is the default answer to a message in the WM_USER
    // range.
    EXPECT_EQ(DispatchMessageW(&m), 0);
    EXPECT_EQ(Count(a, WM_USER + 4), 1);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_FALSE(PostThreadMessageW(0x7ffffff0, WM_USER, 0, 0));
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndBeforePainting) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_NOACTIVATE);
    Pump();
    // Paint, quit and post are requested in the reverse of the order in which they must be
    // retrieved, so plain arrival order could not satisfy the checks.
    InvalidateRect(h, nullptr, FALSE);
    PostQuitMessage(3);
    PostMessageW(h, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_USER);
    // The quit comes through any filter.
    EXPECT_FALSE(GetMessageW(&m, h, WM_USER, WM_USER));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, (WPARAM)3);
    // The quit is delivered once. Had it stayed pending, this call would return FALSE again and
    // not reach the paint.
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_PAINT);
    DispatchMessageW(&m);
    // WM_PAINT is generated for as long as the window has an invalid area, so its absence shows
    // that the dispatch validated it.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

// A modal loop that ends on WM_QUIT and hands the quit on to the loop
// around it, as the framework's modal loops do.
int ModalLoop(int depth) {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
    // GetMessageW consumed the quit when it returned 0, and m still holds it. Without posting it
    // again with the same code, the outer loop would go on waiting.
    PostQuitMessage((int)m.wParam);
    return depth;
}

TEST_F(WindowTest, NestedModalLoopEndsAndTheQuitReachesTheOuterLoop) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    std::vector<std::string> trace;
    OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_USER + 1) {
            trace.push_back("enter");
            // This lands behind WM_USER + 3, which the test queued before its loop began, so
            // "outer" is traced ahead of "inner".
            PostMessageW(h, WM_USER + 2, 0, 0);
            // Runs inside the dispatch of WM_USER + 1, so "leave" cannot be traced until WM_USER +
            // 2 has posted the quit.
            ModalLoop(1);
            trace.push_back("leave");
        } else if (m == WM_USER + 2) {
            trace.push_back("inner");
            PostQuitMessage(42);
        } else if (m == WM_USER + 3) {
            trace.push_back("outer");
        }
        return false;
    };
    PostMessageW(h, WM_USER + 1, 0, 0);
    PostMessageW(h, WM_USER + 3, 0, 0);
    MSG m;
    int quits = 0;
    while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
    ++quits;
    EXPECT_EQ(m.wParam, (WPARAM)42);
    // What was queued before the modal loop started is handled inside it.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter", "outer", "inner", "leave"}));
    EXPECT_EQ(quits, 1);
    // The quit posted again by the modal loop ended the outer loop and must not linger for a later
    // one.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(WindowTest, SendingFromAnotherThreadRunsOnTheWindowsThread) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    const DWORD mine = GetCurrentThreadId();
    std::atomic<DWORD> ranOn{0};
    std::atomic<bool> inSend{false};
    OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (m != WM_USER) return false;
        ranOn = GetCurrentThreadId();
        inSend = InSendMessage() != FALSE;
        *r = (LRESULT)w * 2;
        return true;
    };
    std::atomic<LRESULT> result{0};
    std::atomic<BOOL> posted{FALSE};
    std::thread worker([&] {
        result = SendMessageW(h, WM_USER, 21, 0);
        // Posted only after the send has returned, so result is already stored when this message
        // ends the loop.
        posted = PostMessageW(h, WM_USER + 9, 0, 0);
    });
    MSG m;
    // The sent message is handled while this thread waits for messages;
    // the worker's post ends the loop.
    while (GetMessageW(&m, nullptr, 0, 0)) {
        DispatchMessageW(&m);
        if (m.message == WM_USER + 9) break;
    }
    // The loop can end before the worker has stored what PostMessageW returned, so posted is
    // reliable only after the join.
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(ranOn.load(), mine);
    EXPECT_TRUE(inSend.load());
    EXPECT_TRUE(posted.load());
    EXPECT_FALSE(InSendMessage());
}

TEST_F(WindowTest, SendMessageTimeoutGivesUpOnABusyThread) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    DWORD_PTR r = 123;
    std::atomic<LRESULT> ok{1};
    std::atomic<DWORD> err{0};
    // This thread does not pump while the worker waits.
    std::thread worker([&] {
        ok = SendMessageTimeoutW(h, WM_USER, 0, 0, SMTO_NORMAL, 30, &r);
        err = GetLastError();
    });
    worker.join();
    EXPECT_EQ(ok.load(), 0);
    EXPECT_EQ(err.load(), (DWORD)ERROR_TIMEOUT);
    // A timeout leaves the output untouched, so r keeps its starting value.
    EXPECT_EQ(r, (DWORD_PTR)123);
    // The late message is still handled, its answer dropped.
    Pump();
    EXPECT_EQ(Count(h, WM_USER), 1);
    // On the window's own thread it is a plain call.
    EXPECT_EQ(SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10, &r), 1);
    // The 1 returned above means success; the text length itself arrives through r and replaces
    // the 123.
    EXPECT_EQ(r, (DWORD_PTR)0);
}

TEST_F(WindowTest, RegisteredMessagesAreSharedByName) {
    UINT a = RegisterWindowMessageW(L"Taviro.Test.Message");
    UINT b = RegisterWindowMessageW(L"TAVIRO.TEST.MESSAGE");
    UINT c = RegisterWindowMessageW(L"Taviro.Other");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    // The two names differ only in case, which registration ignores.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
}

TEST_F(WindowTest, MessagePositionAndTimeOfTheLastMessage) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    PostMessageW(h, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(GetMessageTime(), (LONG)m.time);
    EXPECT_EQ(GetMessagePos(), (DWORD)MAKELONG((short)m.pt.x, (short)m.pt.y));
    // The high word tells which kinds of message are in the queue now; the low word, shifted out
    // here, tells what arrived since the last check.
    EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE) >> 16, 0u);
    PostMessageW(h, WM_USER, 0, 0);
    EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE) >> 16, (DWORD)QS_POSTMESSAGE);
    Pump();
}

TEST_F(WindowTest, SendingToAWindowWhoseThreadEndedDoesNotHang) {
    std::atomic<HWND> theirs{nullptr};
    // Windows are destroyed along with the thread that created them, so after the join the handle
    // is non-null but stale.
    std::thread owner([&] { theirs = Make(WS_POPUP, 0, 0, 10, 10); });
    owner.join();
    made.clear();  // not this thread's to destroy
    ASSERT_TRUE(theirs.load());
    EXPECT_EQ(SendMessageW(theirs.load(), WM_USER, 0, 0), 0);
    DWORD_PTR r = 5;
    EXPECT_EQ(SendMessageTimeoutW(theirs.load(), WM_USER, 0, 0, SMTO_NORMAL, 5000, &r), 0);
}

}  // namespace

// The clipboard: text as the platform stores it, derived formats, the
// open rules, promised data and listeners.
#include "input_fixture.h"

#include <atomic>
#include <cstring>
#include <thread>

using namespace itest;

namespace {

// Drives the clipboard through its Win32 calls and checks the stored bytes, the formats derived
// from them, who may open it, and how promised data gets rendered. The usual path is open, empty,
// set, close, then reopen and read; emptying is what makes the opening window the owner. The
// clipboard is shared by all tests and threads of the program, so the fixture resets it before and
// after each test. Messages to owners and listeners are checked through the fixture's log or
// answered in its OnMessage hook.
class ClipboardTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        TavResetClipboard();
    }
    // The reset also lifts an open refusal, so a test that stops early cannot leave the clipboard
    // blocked for the next one.
    void TearDown() override {
        TavResetClipboard();
        InputTest::TearDown();
    }
    // The caller must have the clipboard open. A missing or unreadable handle is reported as a
    // failure and yields an empty string. The handle stays the clipboard's and is not freed here.
    static std::wstring UnicodeText() {
        std::wstring s;
        HANDLE h = GetClipboardData(CF_UNICODETEXT);
        EXPECT_TRUE(h && TavReadClipboardText((HGLOBAL)h, &s));
        return s;
    }
};

TEST_F(ClipboardTest, UnicodeTextIsUtf16LeBytes) {
    HWND h = Top(100, 100, 200, 100);
    ASSERT_TRUE(OpenClipboard(h));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = TavAllocClipboardText(L"A\u00e9\U0001F600");
    // On success the block belongs to the clipboard, which is why the test does not free it.
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    ASSERT_TRUE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE got = GetClipboardData(CF_UNICODETEXT);
    ASSERT_EQ(got, block);
    // 'A', e-acute, a surrogate pair and the terminating zero.
    const BYTE want[] = {0x41, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00};
    // U+1F600 becomes D83D DE00, so the text is four units plus the terminator: 5 * 2 = 10 bytes.
    // The block's size must be exactly that, with no rounding up.
    ASSERT_EQ(GlobalSize((HGLOBAL)got), sizeof(want));
    EXPECT_EQ(memcmp(GlobalLock((HGLOBAL)got), want, sizeof(want)), 0);
    GlobalUnlock((HGLOBAL)got);
    EXPECT_EQ(UnicodeText(), L"A\u00e9\U0001F600");
    CloseClipboard();
}

TEST_F(ClipboardTest, TextFormatsAreMadeFromOneAnother) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const char ansi[] = "caf\xe9";  // code page 1252
    // sizeof counts the terminating zero, so five bytes are stored for four characters.
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, sizeof(ansi));
    memcpy(GlobalLock(b), ansi, sizeof(ansi));
    GlobalUnlock(b);
    SetClipboardData(CF_TEXT, b);
    CloseClipboard();

    // Only CF_TEXT was set. The other two text formats and the locale are offered because they can
    // be derived from it.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_LOCALE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(UnicodeText(), L"caf\u00e9");
    // The set format comes first in the enumeration.
    std::vector<UINT> formats;
    // Zero starts the walk, each result is the key to the next, and zero ends it. The clipboard
    // has to be open meanwhile.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats[0], (UINT)CF_TEXT);
    EXPECT_EQ(formats.size(), 4u);
    EXPECT_EQ(CountClipboardFormats(), 4);
    CloseClipboard();

    // And the other way round.
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"x\u00fcy"));
    // The derived text can be read in the same session that set the source, before any close.
    HANDLE t = GetClipboardData(CF_TEXT);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ((const char*)GlobalLock((HGLOBAL)t), "x\xfcy");
    GlobalUnlock((HGLOBAL)t);
    CloseClipboard();
}

TEST_F(ClipboardTest, OpenRulesAndOwnership) {
    HWND a = Top(100, 100, 200, 100);
    HWND b = Top(400, 100, 200, 100);
    // Closed: neither reading nor writing.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"x")), nullptr);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    EXPECT_FALSE(OpenClipboard(b));  // held by a
    EmptyClipboard();
    // Ownership comes from EmptyClipboard, not from opening.
    EXPECT_EQ(GetClipboardOwner(), a);
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"one"));
    // Taken while still open and after the data was set, so the greater number below must come
    // from the close.
    DWORD seq = GetClipboardSequenceNumber();
    CloseClipboard();
    EXPECT_GT(GetClipboardSequenceNumber(), seq);

    // Emptying by another tells the old owner.
    Log().clear();
    ASSERT_TRUE(OpenClipboard(b));
    EmptyClipboard();
    // The message is there without pumping, so it was delivered during EmptyClipboard.
    EXPECT_EQ(Got(a, WM_DESTROYCLIPBOARD).size(), 1u);
    EXPECT_EQ(GetClipboardOwner(), b);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    CloseClipboard();
}

TEST_F(ClipboardTest, ARefusedOpenFailsAsIfAnotherProgramHeldTheClipboard) {
    HWND a = Top(100, 100, 200, 100);
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"kept"));
    CloseClipboard();

    // The call returns the previous setting: FALSE here, and TRUE when the refusal is lifted
    // below.
    EXPECT_FALSE(TavSetClipboardOpenRefused(TRUE));
    SetLastError(0);
    // The window that owns the contents is refused too. Ownership gives no right to open.
    EXPECT_FALSE(OpenClipboard(a));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr) << "nobody holds it open";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "the contents stay";

    EXPECT_TRUE(TavSetClipboardOpenRefused(FALSE));
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(UnicodeText(), L"kept");
    CloseClipboard();
    // A reset ends the refusal too.
    TavSetClipboardOpenRefused(TRUE);
    TavResetClipboard();
    EXPECT_TRUE(OpenClipboard(a));
    CloseClipboard();
}

TEST_F(ClipboardTest, PromisedDataIsRenderedOnDemandAndWhenTheOwnerGoes) {
    HWND owner = Top(100, 100, 200, 100);
    int renders = 0;
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (h != owner) return false;
        if (m == WM_RENDERFORMAT && w == CF_UNICODETEXT) {
            ++renders;
            // No OpenClipboard here: the reader that caused this message already holds the
            // clipboard open, and the owner only supplies the data.
            SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"late"));
            return true;
        }
        if (m == WM_RENDERALLFORMATS) {
            ++renders;
            // For this message nobody holds the clipboard, so the owner has to open and close it
            // itself.
            if (OpenClipboard(h)) {
                SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"all"));
                CloseClipboard();
            }
            return true;
        }
        return false;
    };
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // A null handle is a promise to render later. The call returns null even when it succeeds, so
    // the format being available after the close is the real proof.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));

    OpenClipboard(nullptr);
    EXPECT_EQ(UnicodeText(), L"late");
    EXPECT_EQ(UnicodeText(), L"late");  // rendered once
    EXPECT_EQ(renders, 1);
    // Promise again and destroy the owner: it renders everything first.
    EmptyClipboard();
    CloseClipboard();
    // The previous session was opened with no window. The owner has to open and empty again to
    // become the owner before it promises.
    OpenClipboard(owner);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
    // The clipboard is closed at this point, so the handler's own OpenClipboard can succeed. The
    // text "all" below, not "late", shows which message did the rendering.
    DestroyWindow(owner);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    OpenClipboard(nullptr);
    EXPECT_EQ(UnicodeText(), L"all");
    CloseClipboard();
}

// Runs on the owner's thread while the reader waits inside GetClipboardData, so it sets the data
// without opening the clipboard.
LRESULT CALLBACK RenderingOwner(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_RENDERFORMAT && w == CF_UNICODETEXT) {
        SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"from the owner's thread"));
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

TEST_F(ClipboardTest, AnOwnerOnAnotherThreadRendersWhileTheReaderWaits) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RenderingOwner;
    wc.lpszClassName = L"ClipboardRenderingOwner";
    RegisterClassW(&wc);
    std::atomic<int> stage{0};
    DWORD ownerThread = 0;
    std::thread owner([&] {
        ownerThread = GetCurrentThreadId();
        HWND h = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
        OpenClipboard(h);
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, nullptr);
        CloseClipboard();
        // Set after the close, so the main thread can open at once. The atomic store also
        // publishes ownerThread, a plain variable written before it.
        stage = 1;
        MSG m;
        while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
        DestroyWindow(h);
    });
    while (stage == 0) std::this_thread::yield();
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The read returns once the owner's GetMessageW loop has let the window procedure render;
    // without that loop the request would go unanswered.
    EXPECT_EQ(UnicodeText(), L"from the owner's thread");
    CloseClipboard();
    // WM_QUIT ends the loop, and the window is then destroyed on the thread that created it. The
    // join keeps the captured locals alive until the thread is done.
    PostThreadMessageW(ownerThread, WM_QUIT, 0, 0);
    owner.join();
}

TEST_F(ClipboardTest, RegisteredFormatsListenersAndBitmaps) {
    UINT f = RegisterClipboardFormatW(L"RuzaTestFormat");
    EXPECT_GE(f, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(L"ruzatestformat"), f);  // names ignore case
    EXPECT_EQ(RegisterWindowMessageW(L"RuzaTestFormat"), f);    // one table with messages
    wchar_t name[64];
    // The length leaves out the terminator. The name keeps its first spelling despite the
    // lower-case registration.
    EXPECT_EQ(GetClipboardFormatNameW(f, name, 64), 14);
    EXPECT_STREQ(name, L"RuzaTestFormat");

    HWND listener = Top(100, 100, 200, 100);
    ASSERT_TRUE(AddClipboardFormatListener(listener));
    Log().clear();
    OpenClipboard(nullptr);
    EmptyClipboard();
    HBITMAP bmp = CreateBitmap(3, 2, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    SetPixel(dc, 1, 0, RGB(10, 20, 30));
    // The bitmap is taken out of the DC before the clipboard receives it and becomes its owner.
    SelectObject(dc, old);
    DeleteDC(dc);
    SetClipboardData(CF_BITMAP, bmp);
    Pump();
    EXPECT_TRUE(Got(listener, WM_CLIPBOARDUPDATE).empty());  // only when closed
    CloseClipboard();
    Pump();
    // Emptying and setting were two changes, yet one update arrives for the whole session.
    EXPECT_EQ(Got(listener, WM_CLIPBOARDUPDATE).size(), 1u);

    // A bitmap also reads as a DIB: bottom-up 32-bit rows.
    OpenClipboard(nullptr);
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_NE(dib, nullptr);
    auto* bih = (const BITMAPINFOHEADER*)GlobalLock((HGLOBAL)dib);
    EXPECT_EQ(bih->biWidth, 3);
    EXPECT_EQ(bih->biHeight, 2);
    const BYTE* px = (const BYTE*)(bih + 1);
    // Rows are 3 * 4 = 12 bytes. Pixel x = 1 starts at byte 4 of its row, stored blue, green, red,
    // so RGB(10, 20, 30) reads as 30, 20, 10.
    const BYTE* topRow = px + 3 * 4;  // the second stored row is the top one
    EXPECT_EQ(topRow[4 + 0], 30);
    EXPECT_EQ(topRow[4 + 1], 20);
    EXPECT_EQ(topRow[4 + 2], 10);
    GlobalUnlock((HGLOBAL)dib);
    CloseClipboard();
    RemoveClipboardFormatListener(listener);
}

}  // namespace

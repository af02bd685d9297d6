// Clipboard data beyond text with other X programs: the "HTML Format"
// block as text/html, bitmaps as image/png and registered formats under
// targets of their names, read by xclip and by a second program of ours;
// and what other programs offer read back, damaged images included.
#include "tests/platform/display/display_fixture.h"

#include <X11/Xatom.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cftest {

// The part after "name=" is the name PutAll registers, so the two strings change together.
const char kPrivateTarget[] = "application/x-taviro-format;name=TestRowsFormat";

// A program run with `in` on its standard input, its output in `out`;
// the program's loop is pumped meanwhile (it answers the other program).
// Its exit status, -1 when it did not end within ten seconds.
int RunPumping(const std::vector<std::string>& args, std::string* out, const std::string& in = "",
               const char* env = nullptr) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // The child drops its copy of the write end of its own input; holding it, it would never
        // see the end of that input.
        close(toChild[1]);
        close(fromChild[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 2);
        // `env` has the form NAME=value and is set in the child only, so the test's own
        // environment stays as it was.
        if (env) putenv((char*)env);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back((char*)a.c_str());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the test by fork; 127
        // reaches the caller as a non-zero status when the program could not be started.
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    if (!in.empty() && write(toChild[1], in.data(), in.size()) != (ssize_t)in.size()) {
    }
    // Closing the write end is what tells the program its input is complete, also when `in` is
    // empty.
    close(toChild[1]);
    // With no output waiting, read now returns -1 at once instead of stalling the pump below.
    fcntl(fromChild[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    bool ended = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        dtest::Pump();
        char buffer[65536];
        ssize_t n;
        while ((n = read(fromChild[0], buffer, sizeof buffer)) > 0) {
            if (out) out->append(buffer, (size_t)n);
        }
        // The end is taken from waitpid and not from end of file on the pipe, since a server left
        // in the background may still hold the write end.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            // Output written between the last read and the exit is still in the pipe, so it is
            // drained once more.
            while ((n = read(fromChild[0], buffer, sizeof buffer)) > 0)
                if (out) out->append(buffer, (size_t)n);
            break;
        }
        // Sleeps at most 5 ms, less when a message arrives: the loop does not spin, yet requests
        // from the other program are answered promptly.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    close(fromChild[0]);
    if (!ended) {
        kill(pid, SIGKILL);
        // The killed child is reaped here, so no zombie outlives the call.
        waitpid(pid, &status, 0);
        return -1;
    }
    // A program ended by a signal gives -1 too, the same as one that ran out of time.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Xclip(const std::vector<std::string>& args, std::string* out, const std::string& in = "") {
    std::vector<std::string> all{"xclip", "-selection", "clipboard"};
    all.insert(all.end(), args.begin(), args.end());
    return RunPumping(all, out, in);
}

// The memory is movable because SetClipboardData asks for that kind; the caller owns the handle
// until the clipboard takes it.
HGLOBAL Block(const std::string& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// Copies the full GlobalSize, closing zeros included, so callers cut or compare with those in
// mind. A null handle gives an empty string, and the handle is not freed.
std::string BytesOf(HANDLE h) {
    const char* p = h ? (const char*)GlobalLock((HGLOBAL)h) : nullptr;
    if (!p) return {};
    std::string out(p, GlobalSize((HGLOBAL)h));
    GlobalUnlock((HGLOBAL)h);
    return out;
}

// An "HTML Format" block as the grid makes it.
std::string HtmlBlock(const std::string& html) {
    char header[200];
    // The first pass only measures. Each number is padded to eight digits, so the header has the
    // same length with zeros as with the real offsets: 97 bytes. For the 30 bytes of "<i>from the
    // second program</i>" the second pass writes start 97 and end 127.
    const int h = snprintf(header, sizeof header,
                           "Version:0.9\r\nStartHTML:%08d\r\nEndHTML:%08d\r\nStartFragment:%08d\r\nEndFragment:%08d\r\n",
                           0, 0, 0, 0);
    snprintf(header, sizeof header,
             "Version:0.9\r\nStartHTML:%08d\r\nEndHTML:%08d\r\nStartFragment:%08d\r\nEndFragment:%08d\r\n", h,
             h + (int)html.size(), h, h + (int)html.size());
    // The closing zero lies past EndHTML and is not counted in any offset.
    return std::string(header) + html + '\0';
}

// 3 x 2 pixels, each its own colour.
const COLORREF kPixels[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                {RGB(10, 20, 30), RGB(255, 255, 255), RGB(0, 0, 0)}};

HBITMAP TestBitmap() {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with `dc`: a new memory DC holds a monochrome bitmap,
    // and a bitmap made from it would lose the colours.
    HBITMAP b = CreateCompatibleBitmap(screen, 3, 2);
    HGDIOBJ old = SelectObject(dc, b);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetPixelV(dc, x, y, kPixels[y][x]);
    // The bitmap is taken out of the DC before it is handed on, as a bitmap can be selected into
    // only one DC at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return b;
}

// The pixels of a PNG file as RGB, top row first (empty when unreadable).
std::vector<COLORREF> PngPixels(const std::string& bytes, int* width, int* height) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // Reads the header and fills in the size. On failure here or below, *width and *height stay
    // untouched, so a caller that starts them at 0 sees 0.
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return {};
    // Asking for RGB makes libpng convert whatever the file holds to three bytes a pixel, which
    // the loop below relies on: 3 x 2 pixels are 18 bytes and give 6 colours.
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return {};
    *width = (int)img.width;
    *height = (int)img.height;
    std::vector<COLORREF> out;
    for (size_t i = 0; i + 2 < px.size(); i += 3) out.push_back(RGB(px[i], px[i + 1], px[i + 2]));
    return out;
}

std::string PngOf(const COLORREF (&pixels)[2][3]) {
    std::vector<unsigned char> rgb;
    for (auto& row : pixels)
        for (COLORREF c : row) {
            // A COLORREF is four bytes with red lowest, while the PNG rows want three bytes in the
            // order red, green, blue.
            rgb.push_back(GetRValue(c));
            rgb.push_back(GetGValue(c));
            rgb.push_back(GetBValue(c));
        }
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = 3;
    img.height = 2;
    img.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size needed; the second call writes the file and
    // sets `size` to the bytes used.
    png_image_write_to_memory(&img, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&img, out.data(), &size, 0, rgb.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// The pixels of a bitmap, top row first.
std::vector<COLORREF> BitmapPixels(HBITMAP b, int* width, int* height) {
    BITMAP bm{};
    if (!b || !GetObjectW(b, sizeof bm, &bm)) return {};
    *width = bm.bmWidth;
    *height = bm.bmHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    std::vector<COLORREF> out;
    // The mask leaves the three colour bytes, so the values compare equal to those made by RGB().
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) out.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

// Row by row from the top, the order PngPixels and BitmapPixels use, so whole vectors can be
// compared; a flipped image or swapped channels would differ.
std::vector<COLORREF> Flat(const COLORREF (&pixels)[2][3]) {
    std::vector<COLORREF> out;
    for (auto& row : pixels)
        for (COLORREF c : row) out.push_back(c);
    return out;
}

// The length is given because the zero after "rows" would otherwise end the string. The 13 bytes
// are 12 written ones and the literal's own closing zero; 0xFF also shows whether the data is
// mistaken for UTF-8.
std::string PrivateBytes() { return std::string("rows\0\x01\xFF\x7F end", 13); }

// Puts the test's data of every kind on the clipboard.
void PutAll(HWND owner, const std::string& html) {
    ASSERT_TRUE(OpenClipboard(owner));
    // Emptying makes `owner` the clipboard's owner, which has to come before the data is set. Each
    // handle set below then belongs to the clipboard and is not freed here.
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"a\tb", 3));
    SetClipboardData(RegisterClipboardFormatW(L"HTML Format"), Block(HtmlBlock(html)));
    SetClipboardData(CF_BITMAP, TestBitmap());
    SetClipboardData(RegisterClipboardFormatW(L"TestRowsFormat"), Block(PrivateBytes()));
    CloseClipboard();
}

// `sequence` has to be read before the action that causes the change; read afterwards, it may
// already hold the new number and the wait would be in vain.
bool WaitForChange(DWORD sequence) {
    return dtest::PumpUntil([&] { return GetClipboardSequenceNumber() != sequence; });
}

class XClipboardFormats : public dtest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // A failed assertion or a skip in the base SetUp returns only from that function, so it is
        // checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(XvfbServer::Installed("xclip")) << "xclip is missing (tools/deps.sh installs it)";
    }
    // Another program offers the bytes as `target`; true when the bridge
    // took its promise.
    bool Offer(const std::string& bytes, const char* target) {
        const DWORD sequence = GetClipboardSequenceNumber();
        std::string ignored;
        // xclip -i forks a server into the background and ends.
        if (Xclip({"-t", target, "-i"}, &ignored, bytes) != 0) return false;
        // xclip has ended by now, but news of its selection reaches this program through the
        // message loop, so the change is waited for.
        return WaitForChange(sequence);
    }
    // Opens and closes the clipboard itself, so the caller must not have it open. `present` tells
    // a missing format from an empty block, which both give an empty string.
    std::string Get(UINT format, bool* present) {
        *present = false;
        if (!OpenClipboard(window)) return {};
        HANDLE h = GetClipboardData(format);
        *present = h != nullptr;
        // Copied before the clipboard closes, as the handle may not be used after that.
        std::string out = BytesOf(h);
        CloseClipboard();
        return out;
    }
};

TEST_F(XClipboardFormats, OurHtmlImageAndRegisteredFormatsAreReadByAnotherProgram) {
    const std::string html = "<table><tr><td>a &amp; \xC3\xA9</td><td>b</td></tr></table>";
    PutAll(window, html);
    dtest::Pump();
    std::string targets;
    ASSERT_EQ(Xclip({"-t", "TARGETS", "-o"}, &targets), 0);
    for (const char* t : {"UTF8_STRING", "text/plain;charset=utf-8", "text/html", "image/png", kPrivateTarget})
        EXPECT_NE(targets.find(t), std::string::npos) << t << " not in\n" << targets;
    std::string got;
    EXPECT_EQ(Xclip({"-t", "text/html", "-o"}, &got), 0);
    // Only the document itself is expected: the offset header and closing zero added by HtmlBlock
    // must be gone.
    EXPECT_EQ(got, html);
    // RunPumping appends to its output, so the string is emptied between calls.
    got.clear();
    EXPECT_EQ(Xclip({"-t", kPrivateTarget, "-o"}, &got), 0);
    EXPECT_EQ(got, PrivateBytes());
    got.clear();
    EXPECT_EQ(Xclip({"-t", "image/png", "-o"}, &got), 0);
    int w = 0, h = 0;
    EXPECT_EQ(PngPixels(got, &w, &h), Flat(kPixels));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    got.clear();
    EXPECT_EQ(Xclip({"-t", "UTF8_STRING", "-o"}, &got), 0);
    EXPECT_EQ(got, "a\tb");
}

TEST_F(XClipboardFormats, AnotherProgramsImageAndHtmlAreReadBack) {
    // An image: the program pastes a bitmap of its pixels.
    ASSERT_TRUE(Offer(PngOf(kPixels), "image/png"));
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    // The other program offered an image alone, so no text format may be announced.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(window));
    int w = 0, h = 0;
    EXPECT_EQ(BitmapPixels((HBITMAP)GetClipboardData(CF_BITMAP), &w, &h), Flat(kPixels));
    CloseClipboard();
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // HTML: an "HTML Format" block whose offsets find the document, the
    // fragment between its marks.
    const std::string html =
        "<html><body><!--StartFragment--><b>\xE2\x82\xAC 5</b><!--EndFragment--></body></html>";
    ASSERT_TRUE(Offer(html, "text/html"));
    bool present = false;
    std::string block = Get(RegisterClipboardFormatW(L"HTML Format"), &present);
    ASSERT_TRUE(present);
    // Cuts the block at its first zero; strnlen keeps within the block even if there is none.
    block.resize(strnlen(block.data(), block.size()));
    // Gives the decimal number after the key, or -1 when the key is missing; atol stops at the
    // line end.
    auto number = [&](const char* key) {
        const size_t at = block.find(key);
        return at == std::string::npos ? -1L : atol(block.c_str() + at + strlen(key));
    };
    // Stops the test on a missing offset: -1 turned into a string position would be huge and make
    // substr throw.
    ASSERT_GT(number("StartHTML:"), 0);
    EXPECT_EQ(block.substr(number("StartHTML:"), number("EndHTML:") - number("StartHTML:")), html);
    EXPECT_EQ(block.substr(number("StartFragment:"), number("EndFragment:") - number("StartFragment:")),
              "<b>\xE2\x82\xAC 5</b>");
}

TEST_F(XClipboardFormats, ADamagedOrHugeImageIsNotTakenAndNothingElseIsLost) {
    const std::string png = PngOf(kPixels);
    // A header that claims 100000 x 100000 pixels.
    std::string huge = png;
    // 0x000186A0 is 100000, high byte first as PNG stores it. Width sits at byte 16 and height at
    // byte 20, after the 8-byte signature and the length and name of the first chunk. As RGB such
    // an image would need 30 GB.
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
    memcpy(&huge[16], side, 4);
    memcpy(&huge[20], side, 4);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", png.substr(0, png.size() / 2)},
        {"not an image", "GIF89a and then some"},
        {"huge", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The offer itself is expected to arrive, since only the target is announced; the damage
        // shows when the data is asked for, as a null handle.
        ASSERT_TRUE(Offer(c.bytes, "image/png"));
        ASSERT_TRUE(OpenClipboard(window));
        EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
        EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
        CloseClipboard();
    }
    // The program goes on: text after it comes through.
    ASSERT_TRUE(Offer("after", "UTF8_STRING"));
    bool present = false;
    const std::string text = Get(CF_UNICODETEXT, &present);
    EXPECT_TRUE(present);
    // The text is UTF-16 with the low byte first, so five letters are 10 bytes; substr leaves out
    // what follows them, such as the closing zero.
    EXPECT_EQ(text.substr(0, 10), std::string("a\0f\0t\0e\0r\0", 10));
}

// The second program: the test program again, asked to serve the test's
// data from its own clipboard until its input ends.
TEST(XClipboardSecondProgram, Serve) {
    // In an ordinary run of all tests the variable is unset and this one is skipped;
    // TwoProgramsOfOursExchangeEveryFormat sets it in the child.
    if (!getenv("TAVIRO_TEST_SERVE_CLIPBOARD")) GTEST_SKIP() << "run by the two-program test";
    ASSERT_TRUE(TavStartDisplay());
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"SecondProgram";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(0, L"SecondProgram", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    PutAll(owner, "<i>from the second program</i>");
    dtest::Pump();
    // Said only once the data is on the clipboard. Standard output is a pipe here and therefore
    // buffered, so without the flush the waiting test would not see the word.
    printf("ready\n");
    fflush(stdout);
    // Until the test closes our input (or twenty seconds pass).
    fcntl(0, F_SETFL, O_NONBLOCK);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char c;
    // On the non-blocking input, read gives -1 while nothing has come and 0 once the other end is
    // closed; only 0 ends the loop before the time is up.
    while (read(0, &c, 1) != 0 && std::chrono::steady_clock::now() < end) {
        dtest::Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    DestroyWindow(owner);
    TavStopDisplay();
}

TEST_F(XClipboardFormats, TwoProgramsOfOursExchangeEveryFormat) {
    // The second program runs until its input ends.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    // Taken before the fork, so that a change made by the child at any moment counts as new.
    const DWORD sequence = GetClipboardSequenceNumber();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // Were this end left open in the child, its input would never end and Serve would run to
        // its time limit.
        close(toChild[1]);
        close(fromChild[0]);
        setenv("TAVIRO_TEST_SERVE_CLIPBOARD", "1", 1);
        // Starts this same test binary afresh, limited to the one test; exec gives it a clean
        // process instead of a forked copy of this one's display connection.
        execl("/proc/self/exe", "second", "--gtest_filter=XClipboardSecondProgram.Serve", (char*)nullptr);
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    std::string said;
    fcntl(fromChild[0], F_SETFL, O_NONBLOCK);
    EXPECT_TRUE(dtest::PumpUntil([&] {
        char buffer[256];
        ssize_t n;
        while ((n = read(fromChild[0], buffer, sizeof buffer)) > 0) said.append(buffer, (size_t)n);
        // The word is searched for because the test framework prints its own lines to the same
        // output.
        return said.find("ready") != std::string::npos;
    }));
    // "ready" tells that the other program has set its data; this wait makes sure that this
    // program has noticed it too.
    EXPECT_TRUE(WaitForChange(sequence));
    bool present = false;
    EXPECT_EQ(Get(RegisterClipboardFormatW(L"TestRowsFormat"), &present), PrivateBytes());
    EXPECT_TRUE(present);
    // The block as the other program made it, offsets and all.
    EXPECT_EQ(Get(RegisterClipboardFormatW(L"HTML Format"), &present), HtmlBlock("<i>from the second program</i>"));
    ASSERT_TRUE(OpenClipboard(window));
    int w = 0, h = 0;
    EXPECT_EQ(BitmapPixels((HBITMAP)GetClipboardData(CF_BITMAP), &w, &h), Flat(kPixels));
    std::wstring text;
    HANDLE t = GetClipboardData(CF_UNICODETEXT);
    EXPECT_TRUE(t && TavReadClipboardText((HGLOBAL)t, &text));
    EXPECT_EQ(text, L"a\tb");
    CloseClipboard();
    // Ends the other program's loop. It comes after the last read, because that program has to be
    // running to hand over its data.
    close(toChild[1]);
    int status = 0;
    // Reaps the child while messages are still pumped, so this program stays responsive during the
    // other's shutdown.
    dtest::PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    close(fromChild[0]);
}

}  // namespace cftest

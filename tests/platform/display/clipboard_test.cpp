// Clipboard text from other X programs, as it comes: empty, invalid UTF-8,
// large (sent in pieces), huge (refused), of the wrong kind, or from an
// owner that never answers; the program gets what it can and never hangs.
#include "tests/platform/display/display_fixture.h"
#include "platform/display/src/x11_internal.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Starts xclip on the clipboard (as the target when one is given), its
// errors dropped: `-i` reads the pipe `fds`, what it prints dropped; `-o`
// writes into the pipe.
pid_t StartClipboardXclip(const char* way, const char* target, const int (&fds)[2]) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const bool reads = std::strcmp(way, "-i") == 0;
    dup2(reads ? fds[0] : fds[1], reads ? 0 : 1);
    close(fds[0]);
    close(fds[1]);
    const int null = open("/dev/null", O_RDWR);
    if (reads) dup2(null, 1);
    dup2(null, 2);
    if (target) execlp("xclip", "xclip", "-selection", "clipboard", "-t", target, way, (char*)nullptr);
    else execlp("xclip", "xclip", "-selection", "clipboard", way, (char*)nullptr);
    _exit(127);
}

// `xclip -i` of the bytes: it takes the selection and serves it from the
// background.
bool Offer(const std::string& bytes, const char* target = nullptr) {
    int in[2];
    if (pipe(in) != 0) return false;
    const pid_t pid = StartClipboardXclip("-i", target, in);
    close(in[0]);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(in[1], bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += (size_t)n;
    }
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Pumps until the clipboard changed since `sequence` (the bridge took the
// new owner's promise).
bool WaitForChange(DWORD sequence) {
    return dtest::PumpUntil([&] { return GetClipboardSequenceNumber() != sequence; });
}

struct Pasted {
    bool present = false;
    std::wstring text;
    double seconds = 0;
};

Pasted Paste(HWND owner) {
    Pasted p;
    const auto start = Clock::now();
    if (!OpenClipboard(owner)) return p;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    p.present = data && TavReadClipboardText((HGLOBAL)data, &p.text);
    CloseClipboard();
    p.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return p;
}

// What `xclip -o` reads of the clipboard (as the target when one is given)
// while the program answers, and how it ended (-1 when it did not run).
struct ReadByOther {
    std::string bytes;
    int status = -1;
};

ReadByOther ReadAsOther(const char* target = nullptr) {
    ReadByOther r;
    int out[2];
    if (pipe(out) != 0) return r;
    const pid_t pid = StartClipboardXclip("-o", target, out);
    close(out[1]);
    int status = 0;
    dtest::PumpUntil([&] {
        char buffer[256];
        pollfd p{out[0], POLLIN, 0};
        while (poll(&p, 1, 0) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            r.bytes.append(buffer, (size_t)n);
        }
        return waitpid(pid, &status, WNOHANG) != 0;
    });
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) r.bytes.append(buffer, (size_t)n);
    close(out[0]);
    r.status = status;
    return r;
}

class XClipboard : public dtest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(XvfbServer::Installed("xclip")) << "xclip is missing (tools/deps.sh installs it)";
    }
    // Another program offers the bytes; the program pastes.
    Pasted Through(const std::string& bytes, const char* target = nullptr) {
        const DWORD sequence = GetClipboardSequenceNumber();
        EXPECT_TRUE(Offer(bytes, target));
        EXPECT_TRUE(WaitForChange(sequence));
        return Paste(window);
    }
};

TEST_F(XClipboard, TextOfAnyShapeComesThroughAsItCanBeRead) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring expected;
    };
    std::string dense;
    std::wstring denseWide;
    for (int i = 0; dense.size() < (5u << 20); ++i) {
        dense += "\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80";  // Ж € 😀
        denseWide += L"\u0416\u20AC\U0001F600";
    }
    const Case cases[] = {
        {"empty", "", L""},
        {"invalid UTF-8", std::string("a\xFF\xC3(b\xE2\x82", 7), L"a\uFFFD\uFFFD(b\uFFFD"},
        {"a NUL inside", std::string("left\0right", 10), L"left"},
        {"megabytes of dense text, sent in pieces", dense, denseWide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pasted p = Through(c.bytes);
        EXPECT_TRUE(p.present);
        EXPECT_TRUE(p.text == c.expected) << p.text.size() << " characters";
    }
}

TEST_F(XClipboard, NoTextWhenTheOwnerOffersNoneOrTooMuch) {
    // An image only.
    Pasted p = Through("\x89PNG\r\n\x1a\n", "image/png");
    EXPECT_FALSE(p.present);
    // More than the program takes: refused, the program goes on.
    p = Through(std::string((64u << 20) + 1, 'a'));
    EXPECT_FALSE(p.present);
    p = Through("after");
    EXPECT_TRUE(p.present);
    EXPECT_EQ(p.text, L"after");
}

TEST_F(XClipboard, AnOwnerThatNeverAnswersDoesNotHangTheProgram) {
    Display* silent = x;
    ::Window w = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    const DWORD sequence = GetClipboardSequenceNumber();
    XSetSelectionOwner(silent, XInternAtom(silent, "CLIPBOARD", False), w, CurrentTime);
    XSync(silent, False);
    ASSERT_TRUE(WaitForChange(sequence));
    const Pasted p = Paste(window);
    EXPECT_FALSE(p.present);
    EXPECT_LT(p.seconds, 10.0);
}

TEST_F(XClipboard, OurTextIsRefusedToOthersOnlyWhenThereIsNone) {
    // Emptied by the program: another program gets nothing.
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    CloseClipboard();
    dtest::Pump();
    const ReadByOther r = ReadAsOther();
    EXPECT_EQ(r.bytes, "");
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) != 0) << r.status;
}

TEST_F(XClipboard, EventsTakenInWhileTheClipboardTalksWithTheServerAreRead) {
    HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    const auto xwin = [&] { return (::Window)TavGetDisplayWindow(frame); };
    ASSERT_TRUE(dtest::PumpUntil([&] {
        XWindowAttributes a;
        return xwin() && XGetWindowAttributes(x, xwin(), &a) && a.map_state == IsViewable;
    }));
    // The watcher out of the way, as when it has not looked yet: another
    // program's size waits on the connection.
    tx11::Conn* c = tx11::Current();
    ASSERT_NE(c, nullptr);
    {
        std::lock_guard<std::mutex> g(c->watchLock);
        c->stopping = true;
    }
    c->watchCv.notify_one();
    const uint64_t one = 1;
    ASSERT_EQ(write(c->stopFd, &one, sizeof one), (ssize_t)sizeof one);
    c->watcher.join();
    dtest::Pump();
    XResizeWindow(x, xwin(), 260, 190);
    XSync(x, False);
    pollfd waiting{ConnectionNumber(c->dpy), POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 5000), 1);
    // Text of the program's own: the bridge offers it to the server, which
    // takes the size off the connection.
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"own", 3));
    CloseClipboard();
    EXPECT_TRUE(dtest::PumpUntil([&] {
        RECT rc{};
        GetWindowRect(frame, &rc);
        return rc.right - rc.left == 260 && rc.bottom - rc.top == 190;
    }));
}

}  // namespace

// Text for X programs ends its lines with a line feed alone, whatever its
// target.
TEST_F(XClipboard, OurTextReachesOthersWithLineFeeds) {
    const std::wstring text = L"row 1\tDone\r\nrow 2\tFail\r\nlast";
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(text.c_str(), (int)text.size()));
    CloseClipboard();
    dtest::Pump();
    for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(ReadAsOther(target).bytes, "row 1\tDone\nrow 2\tFail\nlast");
    }
}

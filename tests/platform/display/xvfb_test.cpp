// The sample program of the class library on a virtual X server of its
// own: a person's clicks and keys through X (xdotool) reach the frame, its
// menu and its dialog; what the server shows is the platform's surface,
// pixel for pixel; the title and icon reach the window manager; clipboard
// text goes both ways with another X program (xclip); and a server that
// goes away ends the message loop.
#include <gtest/gtest.h>

#include "display/xdisplay.h"
#include "tools/sample/SampleApp.h"
#include "tools/sample/SampleFrame.h"
#include "tools/xvfb/XvfbServer.h"

#include "core/unicode.h"
#include "platform/gdi/src/gdi_internal.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const UINT WM_APP_READ = WM_APP + 1;     // copy the frame's state for the driver
const UINT WM_APP_PIXELS = WM_APP + 2;   // compare the server's pixels with the surface
const UINT WM_APP_COPY = WM_APP + 3;     // put text on the clipboard
const UINT WM_APP_PASTE = WM_APP + 4;    // read the clipboard's text

const wchar_t kOurText[] = L"Grüße ж \U0001F600 from the program";
const char kTheirText[] = "Text from X: \xCE\xA9mega \xF0\x9F\x98\x80";  // "Ωmega 😀"

// Runs a program to its end (killed after `ms`); its standard output into
// `out` when given, `in` on its standard input.
int Run(const std::vector<std::string>& args, std::string* out = nullptr, const std::string* in = nullptr,
        int ms = 10000) {
    int outPipe[2] = {-1, -1}, inPipe[2] = {-1, -1};
    if (out && pipe2(outPipe, O_CLOEXEC) != 0) return -1;
    if (in && pipe2(inPipe, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(in ? inPipe[0] : null, 0);
        dup2(out ? outPipe[1] : null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (in) {
        close(inPipe[0]);
        if (write(inPipe[1], in->data(), in->size()) < 0) {
        }
        close(inPipe[1]);
    }
    if (out) {
        close(outPipe[1]);
        out->clear();
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        char buffer[4096];
        for (;;) {
            const int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd fd{outPipe[0], POLLIN, 0};
            if (left <= 0 || poll(&fd, 1, left) <= 0) break;
            const ssize_t n = read(outPipe[0], buffer, sizeof buffer);
            if (n <= 0) break;
            out->append(buffer, (size_t)n);
        }
        close(outPipe[0]);
    }
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the program's thread saw, for the driver and the checks.
struct Seen {
    std::mutex m;
    std::wstring editText;
    std::wstring lastName;
    HWND active = nullptr;
    std::set<UINT> editMessages;
    bool menuOpened = false;
    int pixelsCompared = 0;
    int pixelsDifferent = -1;
    std::string netWmName;
    int iconWidth = 0;
    std::wstring pasted;
    std::vector<unsigned char> pastedBytes;
};
Seen g_seen;
std::vector<std::string> g_failures;
std::atomic<HWND> g_frame{nullptr};
POINT g_editPoint{0, 0}, g_fileMenuPoint{0, 0};

std::string Utf8(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text) TavAppendUtf8(out, (uint32_t)ch);
    return out;
}

// The server's pixels of the frame against its surface, and the
// properties the window manager reads.
void CheckOnServer(HWND frame) {
    const unsigned long xwin = TavGetDisplayWindow(frame);
    if (!xwin) return;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    HBITMAP surface = TavGetWindowSurface(frame);
    BITMAP bm{};
    GetObjectW(surface, sizeof bm, &bm);
    std::vector<uint32_t> ours((size_t)bm.bmWidth * bm.bmHeight);
    BITMAPINFO bi = tgdi::TopDownDib32(bm.bmWidth, bm.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, surface, 0, bm.bmHeight, ours.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    int compared = 0, different = 0;
    if (XImage* image = XGetImage(dpy, xwin, 0, 0, bm.bmWidth, bm.bmHeight, AllPlanes, ZPixmap)) {
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int x = 0; x < bm.bmWidth; ++x) {
                ++compared;
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != (ours[(size_t)y * bm.bmWidth + x] & 0xFFFFFF)) ++different;
            }
        XDestroyImage(image);
    }
    std::string name;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, xwin, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(dpy, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data) {
        name.assign((const char*)data, count);
        XFree(data);
    }
    data = nullptr;
    int iconWidth = 0;
    if (XGetWindowProperty(dpy, xwin, XInternAtom(dpy, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (count == 2) iconWidth = (int)((long*)data)[0];
        XFree(data);
    }
    XCloseDisplay(dpy);
    std::lock_guard<std::mutex> g(g_seen.m);
    g_seen.pixelsCompared = compared;
    g_seen.pixelsDifferent = different;
    g_seen.netWmName = name;
    g_seen.iconWidth = iconWidth;
}

class CTestFrame : public CSampleFrame {
protected:
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->hwnd == Text().GetSafeHwnd()) {
            std::lock_guard<std::mutex> g(g_seen.m);
            g_seen.editMessages.insert(msg->message);
        }
        return CSampleFrame::PreTranslateMessage(msg);
    }
    afx_msg void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sys) {
        CSampleFrame::OnInitMenuPopup(menu, index, sys);
        std::lock_guard<std::mutex> g(g_seen.m);
        g_seen.menuOpened = true;
    }
    afx_msg LRESULT OnRead(WPARAM, LPARAM) {
        CString text;
        Text().GetWindowText(text);
        std::lock_guard<std::mutex> g(g_seen.m);
        g_seen.editText = (LPCTSTR)text;
        g_seen.lastName = (LPCTSTR)LastName();
        g_seen.active = ::GetActiveWindow();
        return 0;
    }
    afx_msg LRESULT OnPixels(WPARAM, LPARAM) {
        // Whatever is queued is handled; the last look found the queue
        // empty, so the display has put every change on screen.
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        CheckOnServer(m_hWnd);
        return 0;
    }
    afx_msg LRESULT OnCopy(WPARAM, LPARAM) {
        if (OpenClipboard()) {
            EmptyClipboard();
            SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(kOurText));
            CloseClipboard();
        }
        return 0;
    }
    afx_msg LRESULT OnPaste(WPARAM, LPARAM) {
        if (!OpenClipboard()) return 0;
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        std::wstring text;
        std::vector<unsigned char> bytes;
        if (data && TavReadClipboardText((HGLOBAL)data, &text)) {
            const auto* p = (const unsigned char*)GlobalLock((HGLOBAL)data);
            bytes.assign(p, p + GlobalSize((HGLOBAL)data));
            GlobalUnlock((HGLOBAL)data);
        }
        CloseClipboard();
        std::lock_guard<std::mutex> g(g_seen.m);
        g_seen.pasted = text;
        g_seen.pastedBytes = bytes;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CSampleFrame)
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_APP_READ, &CTestFrame::OnRead)
    ON_MESSAGE(WM_APP_PIXELS, &CTestFrame::OnPixels)
    ON_MESSAGE(WM_APP_COPY, &CTestFrame::OnCopy)
    ON_MESSAGE(WM_APP_PASTE, &CTestFrame::OnPaste)
END_MESSAGE_MAP()

// The driver: a person at the X server, one step at a time, each waiting
// for the program to have done what the last asked.
class Driver {
public:
    void Run() {
        if (!Step("the frame is mapped with its title", [&] {
                return Xdo({"search", "--sync", "--onlyvisible", "--name", "^Taviro sample$"}) == 0;
            }))
            return Finish();
        // A keyboard map with German and Cyrillic keys, as a person's would
        // have (characters off the map would make xdotool bind a key for one
        // stroke and undo it at once).
        BindKeys({XK_udiaeresis, XK_ssharp, XK_Cyrillic_zhe});
        // Double-click the text's word, type over it.
        Xdo({"mousemove", "--sync", Num(g_editPoint.x), Num(g_editPoint.y)});
        Xdo({"click", "--repeat", "2", "--delay", "60", "1"});
        if (!Step("a double click reaches the text", [&] { return Has(WM_LBUTTONDBLCLK); })) return Finish();
        // The double click selected the one word; typing replaces it.
        Xdo({"type", "--delay", "30", "Grüße ж"});
        if (!Step("typed text reaches the text", [&] { return Read().editText == L"Grüße ж"; })) return Finish();
        Xdo({"click", "5"});
        if (!Step("the wheel reaches the text", [&] { return Has(WM_MOUSEWHEEL); })) return Finish();
        // The menu by a click, its item by its mnemonic, the dialog by keys.
        Xdo({"mousemove", "--sync", Num(g_fileMenuPoint.x), Num(g_fileMenuPoint.y), "click", "1"});
        if (!Step("a click on the menu bar opens the menu", [&] {
                std::lock_guard<std::mutex> g(g_seen.m);
                return g_seen.menuOpened;
            }))
            return Finish();
        if (!Step("the menu is an override-redirect window on the server", [&] { return MenuOnServer(); }))
            return Finish();
        // The pointer is grabbed while the menu is open: a click on the bare
        // screen reaches the program and closes the menu.
        Xdo({"mousemove", "--sync", "1100", "900", "click", "1"});
        if (!Step("a click outside closes the menu", [&] { return !MenuOnServer(); })) return Finish();
        Xdo({"mousemove", "--sync", Num(g_fileMenuPoint.x), Num(g_fileMenuPoint.y), "click", "1"});
        if (!Step("the menu opens again", [&] { return MenuOnServer(); })) return Finish();
        Xdo({"key", "n"});
        if (!Step("the dialog is mapped", [&] {
                return Xdo({"search", "--sync", "--onlyvisible", "--name", "^Your name$"}) == 0;
            }))
            return Finish();
        Xdo({"type", "--delay", "30", "Ada"});
        Xdo({"key", "Return"});
        if (!Step("the dialog's text reaches the frame", [&] { return Read().lastName == L"Ada"; })) return Finish();
        Xdo({"key", "End"});
        Xdo({"type", "--delay", "30", "?"});
        if (!Step("after the dialog the keys go to the frame again",
                  [&] { return Read().editText == L"Hello, Ada!?"; }))
            return Finish();
        // What the server shows.
        Post(WM_APP_PIXELS);
        Step("the server's pixels were compared", [&] {
            std::lock_guard<std::mutex> g(g_seen.m);
            return g_seen.pixelsDifferent >= 0;
        });
        // Clipboard: ours to another program, then theirs to us.
        Post(WM_APP_COPY);
        const std::string expected = Utf8(kOurText);
        Step("another program pastes our text", [&] {
            std::string out;
            return ::Run({"xclip", "-selection", "clipboard", "-o"}, &out, nullptr, 3000) == 0 && out == expected;
        });
        const std::string theirs = kTheirText;
        ::Run({"xclip", "-selection", "clipboard", "-i"}, nullptr, &theirs);
        Step("we paste another program's text", [&] {
            Post(WM_APP_PASTE);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::lock_guard<std::mutex> g(g_seen.m);
            return !g_seen.pasted.empty() && g_seen.pasted != kOurText;
        });
        // Another program takes the focus: the frame goes inactive until a
        // click brings it back.
        Display* other = XOpenDisplay(nullptr);
        ::Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 1100, 800, 100, 100, 0, 0, 0);
        XMapWindow(other, window);
        XSync(other, False);
        XSetInputFocus(other, window, RevertToParent, CurrentTime);
        XSync(other, False);
        Step("the frame goes inactive when another program has the focus",
             [&] { return Read().active == nullptr; });
        Xdo({"mousemove", "--sync", Num(g_editPoint.x), Num(g_editPoint.y), "click", "1"});
        Step("a click makes the frame active again", [&] { return Read().active == g_frame.load(); });
        XDestroyWindow(other, window);
        XCloseDisplay(other);
        // Alt+F4 closes the frame and ends the program's loop.
        Xdo({"key", "alt+F4"});
        Finish(false);
    }

private:
    static std::string Num(long v) { return std::to_string(v); }
    // Puts each symbol on an unused key of the server's keyboard map.
    static void BindKeys(std::initializer_list<KeySym> symbols) {
        Display* dpy = XOpenDisplay(nullptr);
        if (!dpy) return;
        int low = 0, high = 0, per = 0;
        XDisplayKeycodes(dpy, &low, &high);
        KeySym* map = XGetKeyboardMapping(dpy, (KeyCode)low, high - low + 1, &per);
        auto next = symbols.begin();
        for (int code = high; code >= low && next != symbols.end(); --code) {
            bool unused = true;
            for (int i = 0; i < per; ++i) unused = unused && map[(code - low) * per + i] == NoSymbol;
            if (!unused) continue;
            KeySym pair[2] = {*next, *next};
            XChangeKeyboardMapping(dpy, code, 2, pair, 1);
            ++next;
        }
        XFree(map);
        XSync(dpy, False);
        XCloseDisplay(dpy);
    }
    static int Xdo(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return ::Run(args, nullptr, nullptr, 10000);
    }
    static void Post(UINT msg) { PostMessageW(g_frame.load(), msg, 0, 0); }
    static bool Has(UINT msg) {
        std::lock_guard<std::mutex> g(g_seen.m);
        return g_seen.editMessages.count(msg) != 0;
    }
    struct Snapshot {
        std::wstring editText, lastName;
        HWND active;
    };
    static Snapshot Read() {
        Post(WM_APP_READ);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::lock_guard<std::mutex> g(g_seen.m);
        return Snapshot{g_seen.editText, g_seen.lastName, g_seen.active};
    }
    static bool MenuOnServer() {
        Display* dpy = XOpenDisplay(nullptr);
        if (!dpy) return false;
        ::Window root, parent, *children = nullptr;
        unsigned n = 0;
        bool found = false;
        if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) {
            for (unsigned i = 0; i < n; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(dpy, children[i], &a) && a.override_redirect && a.map_state == IsViewable &&
                    a.c_class == InputOutput)
                    found = true;
            }
            if (children) XFree(children);
        }
        XCloseDisplay(dpy);
        return found;
    }
    bool Step(const char* what, const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::lock_guard<std::mutex> g(g_seen.m);
        g_failures.push_back(std::string(what) + " (the text reads \"" + Utf8(g_seen.editText) + "\")");
        return false;
    }
    // Ends the program's loop: by Alt+F4 when all went well, else by a
    // posted close so that the test reports instead of hanging.
    void Finish(bool failed = true) {
        if (failed) PostMessageW(g_frame.load(), WM_CLOSE, 0, 0);
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (IsWindow(g_frame.load()) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (IsWindow(g_frame.load())) {
            g_failures.push_back("Alt+F4 closes the frame");
            PostMessageW(g_frame.load(), WM_CLOSE, 0, 0);
        }
    }
};

class CTestApp : public CSampleApp {
public:
    std::thread driver;

protected:
    CSampleFrame* NewFrame() override { return new CTestFrame; }
    BOOL InitInstance() override {
        if (!CSampleApp::InitInstance()) return FALSE;
        auto* frame = (CSampleFrame*)m_pMainWnd;
        g_frame = frame->m_hWnd;
        frame->Text().SetWindowText(_T("word"));
        RECT rc;
        frame->Text().GetWindowRect(&rc);
        g_editPoint = POINT{rc.left + 12, rc.top + 8};
        RECT item;
        GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item);
        g_fileMenuPoint = POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        driver = std::thread([] { Driver().Run(); });
        return TRUE;
    }
};
CTestApp theApp;

TEST(XvfbDisplay, AProgramOnAVirtualServerTakesAPersonsInputAndShowsItsSurface) {
    if (!XvfbServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
    ASSERT_TRUE(XvfbServer::Installed("xdotool")) << "xdotool is missing (tools/deps.sh installs it)";
    ASSERT_TRUE(XvfbServer::Installed("xclip")) << "xclip is missing (tools/deps.sh installs it)";
    XvfbServer server;
    ASSERT_TRUE(server.Start());
    setenv("DISPLAY", server.Name().c_str(), 1);
    ASSERT_TRUE(TavStartDisplay());

    // The screen is the server's: one monitor, all of it work area (no
    // window manager keeps a part).
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi));
    EXPECT_EQ(mi.rcWork.right, 1280);
    EXPECT_EQ(mi.rcWork.bottom, 1024);

    const int code = AfxWinMain(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW);
    if (theApp.driver.joinable()) theApp.driver.join();
    EXPECT_EQ(code, 0);
    for (const std::string& f : g_failures) ADD_FAILURE() << "step failed: " << f;

    {
        std::lock_guard<std::mutex> g(g_seen.m);
        // Messages by the platform's rules: a double click on a class with
        // CS_DBLCLKS, keys and their characters.
        for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEWHEEL, WM_KEYDOWN, WM_KEYUP, WM_CHAR})
            EXPECT_TRUE(g_seen.editMessages.count(msg)) << "message " << std::hex << msg;
        EXPECT_EQ(g_seen.pixelsCompared, 640 * 480);
        EXPECT_EQ(g_seen.pixelsDifferent, 0);
        EXPECT_EQ(g_seen.netWmName, "Taviro sample");
        EXPECT_EQ(g_seen.iconWidth, 32);
        // Another program's text, as UTF-16LE with its terminating zero.
        EXPECT_EQ(Utf8(g_seen.pasted), kTheirText);
        std::vector<unsigned char> expected = TavToUtf16LE(g_seen.pasted.c_str(), g_seen.pasted.size() + 1);
        EXPECT_EQ(std::vector<unsigned char>(g_seen.pastedBytes.begin(),
                                             g_seen.pastedBytes.begin() +
                                                 std::min(g_seen.pastedBytes.size(), expected.size())),
                  expected);
    }

    // A server that goes away ends the loop of a program still running.
    HWND h = CreateWindowExW(0, L"Static", L"still here", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    server.Stop();
    SetTimer(h, 1, 10000, nullptr);  // the test's own limit
    BOOL got;
    while ((got = GetMessageW(&m, nullptr, 0, 0)) > 0 && m.message != WM_TIMER) DispatchMessageW(&m);
    EXPECT_EQ(got, FALSE) << "the loop did not end";
    EXPECT_FALSE(TavIsDisplayRunning());
    DestroyWindow(h);
}

}  // namespace

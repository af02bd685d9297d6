// The bridge on a private session bus (the accessibility bus started on
// demand by at-spi-bus-launcher), read by the AT-SPI client: texts that are
// no characters reach the reader as U+FFFD, never as a lost name or a
// message the bus refuses; an event raised on another thread is told on
// the windows' thread; a table cell's status is heard as it changes though
// the reader never walked that cell.
#include "a11y/atspi.h"
#include "controls/controls.h"
#include "ole/oleacc.h"
#include "tests/SessionBus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace taviro_test {
extern const char kAtspiClient[];
}  // namespace taviro_test

namespace {

constexpr char kPython[] = "/usr/bin/python3";

bool Installed(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The bus and what it starts, in a process group killed at the end.
struct Bus {
    pid_t pid = -1;
    std::string address;
    bool Start() {
        pid = testbus::Start(address);
        return !address.empty();
    }
    ~Bus() {
        if (pid > 0) {
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Pumps this thread's messages until the condition holds (at most `ms`).
template <typename Condition>
bool PumpUntil(Condition condition, int ms = 15000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs the client while this thread answers it; its output.
std::string Client(const std::vector<std::string>& args, const std::string& file) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> argv{const_cast<char*>(kPython), const_cast<char*>("-W"), const_cast<char*>("ignore"),
                                const_cast<char*>(taviro_test::kAtspiClient)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(kPython, argv.data());
        _exit(127);
    }
    int status = 0;
    PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30000);
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The client listening to the bridge's events for `seconds`, what it hears
// written to `file`; killed by Stop, or at the end of the scope.
class BridgeEventListener {
public:
    BridgeEventListener(const std::string& file, const char* seconds) : m_file(file) {
        const std::string self = std::to_string(getpid());
        m_pid = fork();
        if (m_pid == 0) {
            const int out = open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            execl(kPython, kPython, "-W", "ignore", taviro_test::kAtspiClient, "events", self.c_str(), seconds,
                  (char*)nullptr);
            _exit(127);
        }
    }
    ~BridgeEventListener() { Stop(); }
    BridgeEventListener(const BridgeEventListener&) = delete;
    BridgeEventListener& operator=(const BridgeEventListener&) = delete;

    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    std::string Heard() const {
        std::ifstream in(m_file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool HasHeard(const char* text) const { return Heard().find(text) != std::string::npos; }

private:
    std::string m_file;
    pid_t m_pid = -1;
};

// What the listener hears when the table's one cell turns "Done".
constexpr char kCellTurnedDone[] =
    "object:property-change:accessible-value\t0\ttable cell\tRow 1, Column 2\tDone\n";

// Every accessibility call unanswered, for the objects below to override a few.
struct QuietAccessible : public IAccessible {
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP get_accParent(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_accChildCount(long*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accChild(VARIANT, IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_accName(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accValue(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accDescription(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accRole(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accState(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accHelp(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accHelpTopic(BSTR*, VARIANT, long*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accFocus(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accSelection(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accDefaultAction(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP accSelect(long, VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP accLocation(long*, long*, long*, long*, VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP accNavigate(long, VARIANT, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP accHitTest(long, long, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
};

HRESULT Answer(LONG number, VARIANT* out) {
    out->vt = VT_I4;
    out->lVal = number;
    return S_OK;
}

// A row of a status table: itself and its one cell (child 1), both
// valued by the status.
struct StatusRow : QuietAccessible {
    std::wstring status = L"Waiting";
    STDMETHODIMP get_accChildCount(long* n) override {
        *n = 1;
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT, IDispatch** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP get_accRole(VARIANT id, VARIANT* out) override {
        return Answer(id.lVal == CHILDID_SELF ? ROLE_SYSTEM_ROW : ROLE_SYSTEM_CELL, out);
    }
    STDMETHODIMP get_accName(VARIANT id, BSTR* out) override {
        *out = SysAllocString(id.lVal == CHILDID_SELF ? L"Row 1" : L"Row 1, Column 2");
        return S_OK;
    }
    STDMETHODIMP get_accValue(VARIANT, BSTR* out) override {
        *out = SysAllocString(status.c_str());
        return S_OK;
    }
    // The row and its cell on the screen.
    RECT place{0, 0, 0, 0};
    STDMETHODIMP accLocation(long* x, long* y, long* cx, long* cy, VARIANT) override {
        *x = place.left;
        *y = place.top;
        *cx = place.right - place.left;
        *cy = place.bottom - place.top;
        return S_OK;
    }
};

// The table: its rows appear when `rows` is set.
struct StatusTable : QuietAccessible {
    StatusRow row;
    long rows = 0;
    STDMETHODIMP get_accChildCount(long* n) override {
        *n = rows;
        return S_OK;
    }
    bool rowWithoutObject = false;  // the row given for a moment without its object
    STDMETHODIMP get_accChild(VARIANT id, IDispatch** out) override {
        if (id.lVal < 1 || id.lVal > rows) return E_INVALIDARG;
        if (rowWithoutObject) {
            *out = nullptr;
            return S_FALSE;
        }
        *out = &row;
        return S_OK;
    }
    STDMETHODIMP get_accRole(VARIANT, VARIANT* out) override { return Answer(ROLE_SYSTEM_TABLE, out); }
    STDMETHODIMP get_accName(VARIANT, BSTR* out) override {
        *out = SysAllocString(L"Jobs");
        return S_OK;
    }
};

StatusTable g_table;

// A bar that calls itself the default, as the layer's bars do.
struct DefaultBar : QuietAccessible {
    STDMETHODIMP get_accChildCount(long* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP get_accRole(VARIANT, VARIANT* out) override { return Answer(ROLE_SYSTEM_TOOLBAR, out); }
    STDMETHODIMP get_accState(VARIANT, VARIANT* out) override { return Answer(STATE_SYSTEM_DEFAULT, out); }
    STDMETHODIMP get_accName(VARIANT, BSTR* out) override {
        *out = SysAllocString(L"Bar");
        return S_OK;
    }
};

DefaultBar g_bar;

LRESULT CALLBACK BarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETOBJECT && (LONG)l == OBJID_CLIENT) return LresultFromObject(IID_IAccessible, w, &g_bar);
    return DefWindowProcW(h, m, w, l);
}

int g_applied = 0;  // clicks of the form's Apply button

LRESULT CALLBACK FormProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED && LOWORD(w) == 1) ++g_applied;
    return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK TableProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETOBJECT && (LONG)l == OBJID_CLIENT) return LresultFromObject(IID_IAccessible, w, &g_table);
    return DefWindowProcW(h, m, w, l);
}

// A long list whose every item takes a while to give its value (a control
// that formats its cells on demand); counts the values its items gave.
struct SlowList : QuietAccessible {
    static constexpr long kItems = 40;
    long asked = 0;
    STDMETHODIMP get_accChildCount(long* n) override {
        *n = kItems;
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT, IDispatch** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP get_accRole(VARIANT id, VARIANT* out) override {
        return Answer(id.lVal == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM, out);
    }
    STDMETHODIMP get_accName(VARIANT, BSTR* out) override {
        *out = SysAllocString(L"Files");
        return S_OK;
    }
    STDMETHODIMP get_accValue(VARIANT id, BSTR* out) override {
        if (id.lVal != CHILDID_SELF) {
            ++asked;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        *out = SysAllocString(L"Waiting");
        return S_OK;
    }
};

SlowList g_slowList;

LRESULT CALLBACK SlowListProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETOBJECT && (LONG)l == OBJID_CLIENT) return LresultFromObject(IID_IAccessible, w, &g_slowList);
    return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("/usr/bin/dbus-daemon") || !Installed("/usr/libexec/at-spi-bus-launcher") ||
            system("/usr/bin/python3 -c 'import pyatspi' 2>/dev/null") != 0)
            GTEST_SKIP() << "dbus-daemon, at-spi2-core or python3-pyatspi is not installed";
        char folder[] = "/tmp/taviro-a11y-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
        unsetenv("DISPLAY");
        ASSERT_TRUE(m_bus.Start());
        setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address.c_str(), 1);
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = L"BridgeTestWindow";
        RegisterClassW(&wc);
    }
    void TearDown() override {
        g_table.rows = 0;
        g_table.rowWithoutObject = false;
        g_table.row.status = L"Waiting";
        g_table.row.place = {0, 0, 0, 0};
        TavStopAccessibility();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (!m_folder.empty()) system(("rm -rf '" + m_folder + "'").c_str());
    }
    HWND Window(const wchar_t* title, HWND parent = nullptr) {
        const DWORD style = (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW) | WS_VISIBLE;
        return CreateWindowExW(0, L"BridgeTestWindow", title, style, 10, 10, 200, 100, parent, nullptr, nullptr,
                               nullptr);
    }
    // A top window of a class of its own, answered by `proc`.
    HWND TopWindow(WNDPROC proc, const wchar_t* className, const wchar_t* title) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = className;
        RegisterClassW(&wc);
        return CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    }
    HWND TableWindow() { return TopWindow(TableProc, L"BridgeTestTable", L"Jobs"); }
    std::string File(const char* name) const { return m_folder + "/" + name; }

    std::string m_folder;
    Bus m_bus;
};

TEST_F(BridgeTest, TextsThatAreNoCharactersReachTheReaderAsReplacements) {
    // A lone surrogate and a number past the last character.
    const wchar_t title[] = {L'A', L' ', (wchar_t)0xD800, L' ', (wchar_t)0x110000, L' ', L'\x00E9', 0};
    HWND top = Window(title);
    HWND child = Window(L"Inner");
    SetParent(child, top);
    SetWindowLongW(child, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(TavStartAccessibility());
    ASSERT_TRUE(PumpUntil([] { return TavIsAccessibilityConnected() == TRUE; }));
    const std::string tree = Client({"tree", std::to_string(getpid())}, File("tree.txt"));
    EXPECT_NE(tree.find("1\tframe\tA \xEF\xBF\xBD \xEF\xBF\xBD \xC3\xA9\t"), std::string::npos) << tree;
    EXPECT_NE(tree.find("2\tpanel\tInner\t"), std::string::npos) << tree;
    DestroyWindow(top);
}

TEST_F(BridgeTest, AnEventRaisedOnAnotherThreadIsToldOnTheWindowsThread) {
    HWND top = Window(L"Top");
    HWND child = Window(L"Before", top);
    ASSERT_TRUE(TavStartAccessibility());
    ASSERT_TRUE(PumpUntil([] { return TavIsAccessibilityConnected() == TRUE; }));
    // The reader has read the tree; then a worker thread raises a focus
    // event for the child (which only the event tells: the window system's
    // focus stays where it is).
    const std::string before = Client({"tree", std::to_string(getpid())}, File("before.txt"));
    ASSERT_NE(before.find("2\tpanel\tBefore\t"), std::string::npos) << before;
    BridgeEventListener listener(File("events.txt"), "20");
    ASSERT_TRUE(PumpUntil([&] { return listener.HasHeard("ready"); })) << listener.Heard();
    std::thread([&] { NotifyWinEvent(EVENT_OBJECT_FOCUS, child, OBJID_CLIENT, CHILDID_SELF); }).join();
    EXPECT_TRUE(PumpUntil([&] { return listener.HasHeard("focus:\t0\tpanel\tBefore\t"); })) << listener.Heard();
    listener.Stop();
    DestroyWindow(top);
}

TEST_F(BridgeTest, ACellsStatusIsHeardThoughTheReaderNeverWalkedTheCell) {
    HWND top = TableWindow();
    ASSERT_TRUE(TavStartAccessibility());
    ASSERT_TRUE(PumpUntil([] { return TavIsAccessibilityConnected() == TRUE; }));
    // The reader walks the empty table; a row comes later and the reader
    // only listens.
    const std::string before = Client({"tree", std::to_string(getpid())}, File("before.txt"));
    ASSERT_NE(before.find("1\ttable\tJobs\t"), std::string::npos) << before;
    BridgeEventListener listener(File("events.txt"), "20");
    ASSERT_TRUE(PumpUntil([&] { return listener.HasHeard("ready"); })) << listener.Heard();
    g_table.rows = 1;
    ASSERT_TRUE(PumpUntil([&] { return listener.HasHeard("children-changed"); })) << listener.Heard();
    PumpUntil([] { return false; }, 600);
    g_table.row.status = L"Done";
    EXPECT_TRUE(PumpUntil([&] { return listener.HasHeard(kCellTurnedDone); }, 5000)) << listener.Heard();
    listener.Stop();
    DestroyWindow(top);
}

// A cell's value change raised by its window, the cell named by its place
// on the screen as a grid names it: heard though the bridge's look never
// saw the cell before, with the value it has now.
TEST_F(BridgeTest, AValueChangeRaisedForACellIsHeardAtOnce) {
    HWND top = TableWindow();
    ASSERT_TRUE(TavStartAccessibility());
    ASSERT_TRUE(PumpUntil([] { return TavIsAccessibilityConnected() == TRUE; }));
    BridgeEventListener listener(File("events.txt"), "60");
    ASSERT_TRUE(PumpUntil([&] { return listener.HasHeard("ready"); })) << listener.Heard();
    // The row comes and its cell turns "Done" before the loop runs again;
    // the event names the cell by its top left corner.
    g_table.row.place = {40, 60, 140, 80};
    g_table.rows = 1;
    g_table.row.status = L"Done";
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, top, OBJID_CLIENT, (LONG)MAKELONG(40, 60));
    EXPECT_TRUE(PumpUntil([&] { return listener.HasHeard(kCellTurnedDone); })) << listener.Heard();
    listener.Stop();
    DestroyWindow(top);
}

// A row given for a moment without its own object (as a control may while
// it is busy) stays the object the reader knows: its cell's "Done", which
// came meanwhile, is heard.
TEST_F(BridgeTest, ARowGivenForAMomentWithoutItsObjectKeepsItsCellHeard) {
    g_table.rows = 1;
    HWND top = TableWindow();
    ASSERT_TRUE(TavStartAccessibility());
    ASSERT_TRUE(PumpUntil([] { return TavIsAccessibilityConnected() == TRUE; }));
    const std::string before = Client({"tree", std::to_string(getpid())}, File("before.txt"));
    ASSERT_NE(before.find("3\ttable cell\tRow 1, Column 2\tWaiting\t"), std::string::npos) << before;
    BridgeEventListener listener(File("events.txt"), "20");
    ASSERT_TRUE(PumpUntil([&] { return listener.HasHeard("ready"); })) << listener.Heard();
    // Looked at without its object, then the status changes and the
    // object is given again.
    g_table.rowWithoutObject = true;
    PumpUntil([] { return false; }, 600);
    g_table.row.status = L"Done";
    g_table.rowWithoutObject = false;
    EXPECT_TRUE(PumpUntil([&] { return listener.HasHeard(kCellTurnedDone); }, 5000)) << listener.Heard();
    listener.Stop();
    DestroyWindow(top);
}

// The bridge looks again at what the reader has seen, over and over: over
// a long list that takes long, the look goes on in pieces and the loop
// dispatches what came between them (a reader's call, a paint), never
// after the whole list only.
TEST_F(BridgeTest, ALongLookAtWhatTheReaderSawLeavesTheLoopBetweenItsPieces) {
    HWND top = TopWindow(SlowListProc, L"BridgeTestSlowList", L"Files");
    ASSERT_TRUE(TavStartAccessibility());
    ASSERT_TRUE(PumpUntil([] { return TavIsAccessibilityConnected() == TRUE; }));
    // The reader reads the list: its items are what the bridge looks at.
    const std::string tree = Client({"tree", std::to_string(getpid())}, File("tree.txt"));
    ASSERT_NE(tree.find("2\tlist item\tFiles\tWaiting\t"), std::string::npos) << tree;
    g_slowList.asked = 0;
    // Each look asks every item once. Between two messages the loop
    // dispatches, a look made at once has asked all of them; one that
    // leaves the loop between its pieces, part of them.
    bool between = false;
    PumpUntil([&] {
        between = between || g_slowList.asked % SlowList::kItems != 0;
        return between;
    }, 3000);
    EXPECT_TRUE(between) << g_slowList.asked << " values asked";
    DestroyWindow(top);
}

// A form read, written and pressed by the reader alone: the edit is named
// and labelled by the static text before it and takes the text written
// through it, the buttons are pressed and checked by their actions, the
// list view reads as a table of rows and named columns whose rows the
// reader selects, and a bar that calls itself the default is no default.
TEST_F(BridgeTest, AFormIsReadWrittenAndPressedThroughTheReader) {
    TavRegisterControlClasses();
    WNDCLASSW wc{};
    wc.lpfnWndProc = FormProc;
    wc.lpszClassName = L"BridgeTestForm";
    RegisterClassW(&wc);
    wc.lpfnWndProc = BarProc;
    wc.lpszClassName = L"BridgeTestBar";
    RegisterClassW(&wc);
    HWND form = CreateWindowExW(0, L"BridgeTestForm", L"Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
    auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int y, int id = 0) {
        return CreateWindowExW(0, cls, text, WS_CHILD | style, 10, y, 300, 24, form, (HMENU)(INT_PTR)id, nullptr,
                               nullptr);
    };
    child(L"Static", L"&Name:", WS_VISIBLE | SS_LEFT, 10);
    HWND edit = child(L"Edit", L"", WS_VISIBLE | WS_TABSTOP, 40);
    child(L"Button", L"Apply", WS_VISIBLE | BS_PUSHBUTTON, 70, 1);
    HWND keep = child(L"Button", L"Keep", WS_VISIBLE | BS_AUTOCHECKBOX, 100, 2);
    HWND fast = child(L"Button", L"Fast", WS_VISIBLE | BS_AUTORADIOBUTTON, 275, 3);
    child(L"Static", L"Files:", WS_VISIBLE | SS_LEFT, 130);
    HWND view = CreateWindowExW(0, L"SysListView32", L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 160, 300, 100, form,
                                nullptr, nullptr, nullptr);
    child(L"BridgeTestBar", L"", 0, 270);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 120;
    col.pszText = (LPWSTR)L"File";
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, (LPARAM)&col);
    col.pszText = (LPWSTR)L"Size";
    SendMessageW(view, LVM_INSERTCOLUMNW, 1, (LPARAM)&col);
    const wchar_t* files[] = {L"a.pdf", L"b.pdf", L"c.pdf"};
    for (int i = 0; i < 3; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = (LPWSTR)files[i];
        SendMessageW(view, LVM_INSERTITEMW, 0, (LPARAM)&item);
    }
    ASSERT_TRUE(TavStartAccessibility());
    ASSERT_TRUE(PumpUntil([] { return TavIsAccessibilityConnected() == TRUE; }));
    const std::string pid = std::to_string(getpid());

    EXPECT_EQ(Client({"type", pid, "Name:", "Ada"}, File("type.txt")), "type\tName:\tTrue\n");
    wchar_t text[16] = {0};
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"Ada");
    // Offsets out of range are held to the text; a huge text is taken whole.
    EXPECT_EQ(Client({"edit", pid, "Name:"}, File("edit.txt")),
              "insert past the end\tAda!\n"
              "delete backwards\tAda!\n"
              "word past the end\tAda!\t0\t4\n"
              "huge\t100000\n"
              "delete all\t\n");
    SetWindowTextW(edit, L"Ada");
    EXPECT_EQ(Client({"press", pid, "push button", "Apply"}, File("apply.txt")), "Press\tTrue\n");
    EXPECT_TRUE(PumpUntil([] { return g_applied == 1; }, 2000)) << g_applied;
    EXPECT_EQ(Client({"press", pid, "check box", "Keep"}, File("keep.txt")), "Check\tTrue\n");
    EXPECT_TRUE(PumpUntil([&] { return SendMessageW(keep, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 2000));
    EXPECT_EQ(Client({"press", pid, "check box", "Keep"}, File("uncheck.txt")), "Uncheck\tTrue\n");
    EXPECT_TRUE(PumpUntil([&] { return SendMessageW(keep, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, 2000));
    EXPECT_EQ(Client({"press", pid, "radio button", "Fast"}, File("fast.txt")), "Check\tTrue\n");
    EXPECT_TRUE(PumpUntil([&] { return SendMessageW(fast, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 2000));
    EXPECT_EQ(Client({"table", pid, "Files:"}, File("table.txt")),
              "size\t3\t2\n"
              "row 1 of 3, column File: a.pdf\n"
              "row 2 of 3, column File: b.pdf\n"
              "row 3 of 3, column File: c.pdf\n"
              "select\tTrue\n"
              "selected\t1\t1\n");
    EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED), 1);
    EXPECT_EQ(Client({"press", pid, "list item", "c.pdf"}, File("item.txt")), "Select\tTrue\n");
    EXPECT_TRUE(PumpUntil([&] { return SendMessageW(view, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) == 2; }, 2000));
    const std::string tree = Client({"tree", pid}, File("tree.txt"));
    EXPECT_NE(tree.find("2\ttext\tName:\t"), std::string::npos) << tree;
    EXPECT_NE(tree.find("2\ttool bar\tBar\t\tenabled\n"), std::string::npos) << tree;
    DestroyWindow(form);
}

}  // namespace

// The creation hook a thread holds for the span of a window's creation runs
// in the WH_CBT chain where a hook installed at that moment would; the class
// stamp moves when a class comes or goes.
#include "user/classstamp.h"
#include "window_fixture.h"

#include <string>
#include <vector>

namespace {

using wtest::kClass;
using wtest::WindowTest;

std::vector<std::wstring>& Calls() {
    static std::vector<std::wstring> c;
    return c;
}
// The name of the window being created refuses it to the hook that sees it.
std::wstring& Refusing() {
    static std::wstring r;
    return r;
}

LRESULT Record(const wchar_t* who, int code, WPARAM w, LPARAM l) {
    if (code == HCBT_CREATEWND) {
        const auto* cw = (CBT_CREATEWND*)l;
        Calls().push_back(std::wstring(who) + L":" + cw->lpcs->lpszName);
        if (Refusing() == std::wstring(who) + L":" + cw->lpcs->lpszName) return 1;
    } else if (code == HCBT_DESTROYWND) {
        Calls().push_back(std::wstring(who) + L":destroy");
    }
    return CallNextHookEx(nullptr, code, w, l);
}
LRESULT CALLBACK Creation(int code, WPARAM w, LPARAM l) { return Record(L"creation", code, w, l); }
LRESULT CALLBACK Earlier(int code, WPARAM w, LPARAM l) { return Record(L"earlier", code, w, l); }
LRESULT CALLBACK Later(int code, WPARAM w, LPARAM l) { return Record(L"later", code, w, l); }
// Ends the chain: the hooks after it hear nothing.
LRESULT CALLBACK Stopper(int code, WPARAM, LPARAM l) {
    if (code == HCBT_CREATEWND) Calls().push_back(std::wstring(L"stopper:") + ((CBT_CREATEWND*)l)->lpcs->lpszName);
    return 0;
}

class CreationHookTest : public WindowTest {
protected:
    HWND Make(const wchar_t* name) {
        return CreateWindowExW(0, kClass, name, WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    }
    void SetUp() override {
        WindowTest::SetUp();
        Calls().clear();
        Refusing().clear();
    }
};

TEST_F(CreationHookTest, RunsWhereAHookInstalledThenWould) {
    struct Case {
        bool earlier;  // a program's hook installed before the creation hook
        bool later;    // and one installed while it is held
        std::vector<std::wstring> calls;
    };
    const Case cases[] = {
        {false, false, {L"creation:w"}},
        {true, false, {L"creation:w", L"earlier:w"}},
        {false, true, {L"later:w", L"creation:w"}},
        {true, true, {L"later:w", L"creation:w", L"earlier:w"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.earlier << c.later);
        Calls().clear();
        HHOOK earlier = c.earlier ? SetWindowsHookExW(WH_CBT, Earlier, nullptr, GetCurrentThreadId()) : nullptr;
        HHOOK creation = TavSetCreationHook(Creation);
        ASSERT_NE(creation, nullptr);
        HHOOK later = c.later ? SetWindowsHookExW(WH_CBT, Later, nullptr, GetCurrentThreadId()) : nullptr;
        HWND w = Make(L"w");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_TRUE(UnhookWindowsHookEx(creation));
        EXPECT_FALSE(UnhookWindowsHookEx(creation));  // gone
        Calls().clear();
        HWND after = Make(L"after");
        std::vector<std::wstring> rest;
        if (c.later) rest.push_back(L"later:after");
        if (c.earlier) rest.push_back(L"earlier:after");
        EXPECT_EQ(Calls(), rest);
        DestroyWindow(after);
        DestroyWindow(w);
        if (later) UnhookWindowsHookEx(later);
        if (earlier) UnhookWindowsHookEx(earlier);
    }
}

TEST_F(CreationHookTest, RefusesAndHearsOtherCodesAndIsSkippedWhenTheChainStops) {
    HHOOK creation = TavSetCreationHook(Creation);
    Refusing() = L"creation:refused";
    EXPECT_EQ(Make(L"refused"), nullptr);
    HWND w = Make(L"kept");
    ASSERT_NE(w, nullptr);
    DestroyWindow(w);
    EXPECT_EQ(Calls(), (std::vector<std::wstring>{L"creation:refused", L"creation:kept", L"creation:destroy"}));
    // A newer hook that does not pass on keeps it from running.
    Calls().clear();
    HHOOK stopper = SetWindowsHookExW(WH_CBT, Stopper, nullptr, GetCurrentThreadId());
    w = Make(L"stopped");
    EXPECT_EQ(Calls(), (std::vector<std::wstring>{L"stopper:stopped"}));
    DestroyWindow(w);
    UnhookWindowsHookEx(stopper);
    UnhookWindowsHookEx(creation);
    // A second one held at once is older than nothing it runs with.
    Calls().clear();
    HHOOK first = TavSetCreationHook(Earlier);
    HHOOK second = TavSetCreationHook(Later);
    w = Make(L"two");
    EXPECT_EQ(Calls(), (std::vector<std::wstring>{L"later:two", L"earlier:two"}));
    DestroyWindow(w);
    EXPECT_TRUE(UnhookWindowsHookEx(first));
    EXPECT_TRUE(UnhookWindowsHookEx(second));
    Calls().clear();
    DestroyWindow(Make(L"none"));
    EXPECT_TRUE(Calls().empty());
}

}  // namespace

namespace {

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

TEST(ClassStampTest, MovesWhenAClassComesOrGoesOnly) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = L"ClassStampTestClass";
    ULONG stamp = TavGetClassStamp();
    ASSERT_NE(RegisterClassW(&wc), 0);
    EXPECT_NE(TavGetClassStamp(), stamp) << "registered";
    stamp = TavGetClassStamp();
    EXPECT_EQ(RegisterClassW(&wc), 0);  // already there
    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(nullptr, wc.lpszClassName, &info));
    DestroyWindow(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(TavGetClassStamp(), stamp) << "nothing came or went";
    ASSERT_TRUE(UnregisterClassW(wc.lpszClassName, nullptr));
    EXPECT_NE(TavGetClassStamp(), stamp) << "unregistered";
    stamp = TavGetClassStamp();
    EXPECT_FALSE(UnregisterClassW(wc.lpszClassName, nullptr));
    EXPECT_EQ(TavGetClassStamp(), stamp);
}

}  // namespace

namespace {

LRESULT CALLBACK OtherProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Windows of several classes made in turn find each class by its name; a
// class registered again under a name gives the next window its own.
TEST(ClassStampTest, WindowsFindTheClassNowUnderTheirName) {
    const wchar_t* names[] = {L"FoundClassA", L"FoundClassB", L"FoundClassC"};
    for (const wchar_t* name : names) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    auto procOf = [](const wchar_t* name) {
        HWND h = CreateWindowExW(0, name, L"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
        const LONG_PTR proc = h ? GetWindowLongPtrW(h, GWLP_WNDPROC) : 0;
        DestroyWindow(h);
        return proc;
    };
    for (int round = 0; round < 2; ++round)
        for (const wchar_t* name : names) EXPECT_EQ(procOf(name), (LONG_PTR)PlainProc) << round;
    ASSERT_TRUE(UnregisterClassW(L"FoundClassB", nullptr));
    EXPECT_EQ(procOf(L"FoundClassB"), 0) << "gone";
    WNDCLASSW again{};
    again.lpfnWndProc = OtherProc;
    again.lpszClassName = L"FoundClassB";
    ASSERT_NE(RegisterClassW(&again), 0);
    for (const wchar_t* name : names)
        EXPECT_EQ(procOf(name), name == names[1] ? (LONG_PTR)OtherProc : (LONG_PTR)PlainProc);
    EXPECT_EQ(procOf(L"foundclassb"), (LONG_PTR)OtherProc) << "names match without case";
    for (const wchar_t* name : names) UnregisterClassW(name, nullptr);
}

}  // namespace

// Accessible objects of windows: WM_GETOBJECT answers, the standard
// objects' names, roles, states and locations, the walk between them by
// navigation and hit tests, events, and refused input.
#include "acc_support.h"
#include "ole_fixture.h"
#include "ole/winevents.h"

#include "controls/controls.h"
#include "core/module.h"

using namespace oletest;

namespace {

// An accessible object held for a test.
struct AccPtr {
    // One owned reference, or null. Nothing here checks for null on use, so tests that could get
    // no object assert on p before they call through it.
    IAccessible* p = nullptr;
    AccPtr() = default;
    // Takes over a reference the caller already holds, without an AddRef; the one Release in the
    // destructor balances the call that handed the pointer out.
    explicit AccPtr(IAccessible* q) : p(q) {}
    // A copy would release the same reference twice. The helpers below can still return an AccPtr
    // by value, because they return a freshly built temporary that C++17 constructs directly in
    // the caller.
    AccPtr(const AccPtr&) = delete;
    AccPtr& operator=(const AccPtr&) = delete;
    ~AccPtr() {
        if (p) p->Release();
    }
    IAccessible* operator->() const { return p; }
};

using acctest::Id;
using acctest::Text;
// A plain VT_I4 variant owns nothing, so this one value can be passed by copy to call after call
// and never needs clearing.
const VARIANT kSelf = Id(CHILDID_SELF);

// A failed lookup is recorded but does not end the test, hence the null start value. The object
// ids are negative LONGs (OBJID_CLIENT is -4) while the function takes a DWORD, so the cast keeps
// the bits and changes only the type.
AccPtr ObjectOf(HWND hwnd, LONG objid) {
    IAccessible* p = nullptr;
    EXPECT_EQ(AccessibleObjectFromWindow(hwnd, (DWORD)objid, IID_IAccessible, (void**)&p), S_OK);
    return AccPtr(p);
}

// Consumes v: the result holds its own reference from QueryInterface and the variant's is dropped,
// so the caller must not clear or release it again. A variant that is not VT_DISPATCH, such as a
// child id or VT_EMPTY, gives a null p.
AccPtr FromVariant(VARIANT& v) { return AccPtr(acctest::FromVariant(v)); }

// The role is read as a number from lVal, which means something only when the call returned S_OK.
// Without a child argument the question is about the object itself.
LONG Role(IAccessible* p, VARIANT child = kSelf) {
    VARIANT v;
    EXPECT_EQ(p->get_accRole(child, &v), S_OK);
    return v.lVal;
}
LONG State(IAccessible* p, VARIANT child = kSelf) {
    VARIANT v;
    EXPECT_EQ(p->get_accState(child, &v), S_OK);
    return v.lVal;
}
// accLocation answers with a corner and a size; this turns them into edges so that the result
// compares directly with GetWindowRect. For x = 110 and w = 100 the right edge is 210.
RECT Location(IAccessible* p, VARIANT child = kSelf) {
    long x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(p->accLocation(&x, &y, &w, &h, child), S_OK);
    return RECT{(LONG)x, (LONG)y, (LONG)(x + w), (LONG)(y + h)};
}
RECT WindowRect(HWND h) {
    RECT rc;
    GetWindowRect(h, &rc);
    return rc;
}
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

LRESULT CALLBACK AnsweringProc(HWND h, UINT m, WPARAM w, LPARAM l);
// Borrowed, not owned: the test that sets it keeps its own reference for as long as the window may
// be asked.
IUnknown* g_answer = nullptr;  // what the answering window hands out
// Checked before g_answer, so a failure code set here wins even while an object is also set.
HRESULT g_answerError = S_OK;  // or this error

// Answers for the client object only; other object ids and messages get the default treatment. The
// object id is compared as a 32-bit LONG because OBJID_CLIENT is negative and its upper half in
// lParam depends on how it was widened. The wParam goes into the token, since a token can be
// claimed only with the wParam it was made for.
LRESULT CALLBACK AnsweringProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETOBJECT && (LONG)l == OBJID_CLIENT) {
        if (FAILED(g_answerError)) return (LRESULT)g_answerError;
        if (g_answer) return LresultFromObject(IID_IAccessible, w, g_answer);
    }
    return DefWindowProcW(h, m, w, l);
}

class AccessibleTest : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        ASSERT_TRUE(TavRegisterControlClasses());
        // The class is registered once per process, as a second RegisterClassW with the same name
        // would fail. The stored result lets each later test assert on the first outcome.
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = AnsweringProc;
            wc.lpszClassName = L"AccTestAnswering";
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        frame = Top(100, 100, 400, 300, L"&Frame");
        // A 2 x 2 grid of controls and an empty area below it.
        save = Child(frame, L"Button", L"&Save", BS_PUSHBUTTON, 10, 10, 100, 30);
        // Child ids follow the order of creation: 1 is save, 2 keep, 3 edit and 4 label. The tests
        // use these numbers directly, so a control added or moved here shifts them.
        keep = Child(frame, L"Button", L"Keep", BS_AUTOCHECKBOX, 150, 10, 100, 30);
        edit = Child(frame, L"Edit", L"hello", ES_READONLY, 10, 60, 100, 30);
        label = Child(frame, L"Static", L"Label", SS_LEFT, 150, 60, 100, 30);
        SendMessageW(keep, BM_SETCHECK, BST_CHECKED, 0);
        // Comes last so that whatever the set-up recorded is dropped and the event tests can count
        // from zero.
        TavClearWinEvents();
    }
    // The globals outlive a test, but the object behind g_answer need not. Both are reset before
    // the base class tears down, so a window asked during or after that gets the default answer.
    void TearDown() override {
        g_answer = nullptr;
        g_answerError = S_OK;
        OleTest::TearDown();
    }
    HWND frame = nullptr, save = nullptr, keep = nullptr, edit = nullptr, label = nullptr;
};

TEST_F(AccessibleTest, ClientObjectsTakeNameRoleAndStateFromTheirWindow) {
    // Gives the label's row its STATE_SYSTEM_UNAVAILABLE; the check mark for keep was already set
    // in SetUp.
    EnableWindow(label, FALSE);
    struct Case {
        HWND hwnd;
        // Text spells a failed or absent property as its HRESULT in angle brackets, so "<1>" means
        // S_FALSE: the object has no such property. The ampersand of "&Save" disappears from the
        // name and becomes the shortcut "Alt+S". An edit control's text is its value and not its
        // name.
        std::wstring name, value, shortcut;
        LONG role;
        LONG stateHas;
    } cases[] = {
        {save, L"Save", L"<1>", L"Alt+S", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE},
        {keep, L"Keep", L"<1>", L"<1>", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED},
        {edit, L"<1>", L"hello", L"<1>", ROLE_SYSTEM_TEXT, STATE_SYSTEM_READONLY},
        {label, L"Label", L"<1>", L"<1>", ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_UNAVAILABLE},
        {frame, L"Frame", L"<1>", L"Alt+F", ROLE_SYSTEM_CLIENT, STATE_SYSTEM_FOCUSABLE},
    };
    for (const Case& c : cases) {
        AccPtr acc = ObjectOf(c.hwnd, OBJID_CLIENT);
        ASSERT_NE(acc.p, nullptr);
        EXPECT_EQ(Text(&IAccessible::get_accName, acc.p), c.name);
        EXPECT_EQ(Text(&IAccessible::get_accValue, acc.p), c.value);
        EXPECT_EQ(Text(&IAccessible::get_accKeyboardShortcut, acc.p), c.shortcut);
        EXPECT_EQ(Role(acc.p), c.role) << c.name;
        // Only the listed bit is required; an object may carry further state bits without failing
        // the row.
        EXPECT_EQ(State(acc.p) & c.stateHas, c.stateHas) << c.name;
        RECT client;
        GetClientRect(c.hwnd, &client);
        // The client rectangle starts at 0,0 in the window's own coordinates. Mapping its two
        // corners to the screen makes it comparable, and shows that a client object covers the
        // client area and not the whole window.
        MapWindowPoints(c.hwnd, nullptr, (LPPOINT)&client, 2);
        EXPECT_TRUE(Same(Location(acc.p), client)) << c.name;
    }
    ShowWindow(save, SW_HIDE);
    // The temporary AccPtr lives until the end of the full expression, so its p stays valid during
    // the State call.
    EXPECT_NE(State(ObjectOf(save, OBJID_CLIENT).p) & STATE_SYSTEM_INVISIBLE, 0);
}

TEST_F(AccessibleTest, ParentAndChildLinkClientAndWindowObjects) {
    AccPtr client = ObjectOf(frame, OBJID_CLIENT);
    IDispatch* d = nullptr;
    ASSERT_EQ(client->get_accParent(&d), S_OK);
    VARIANT v;
    // The pointer from get_accParent carries a reference. Putting it into a variant by hand hands
    // that reference to FromVariant, which queries for IAccessible and then releases it.
    v.vt = VT_DISPATCH;
    v.pdispVal = d;
    AccPtr window = FromVariant(v);
    ASSERT_NE(window.p, nullptr);
    EXPECT_EQ(Role(window.p), ROLE_SYSTEM_WINDOW);
    EXPECT_TRUE(Same(Location(window.p), WindowRect(frame)));
    EXPECT_EQ(Text(&IAccessible::get_accName, window.p), L"Frame");
    long count = 0;
    EXPECT_EQ(window->get_accChildCount(&count), S_OK);
    // The window object's single child is the client object, so the step up from the client is
    // undone by child 1 here.
    EXPECT_EQ(count, 1);
    ASSERT_EQ(window->get_accChild(Id(1), &d), S_OK);
    v.vt = VT_DISPATCH;
    v.pdispVal = d;
    EXPECT_EQ(Role(FromVariant(v).p), ROLE_SYSTEM_CLIENT);
    // A top-level window has no parent object; a child window's is the
    // client object of its parent.
    EXPECT_EQ(window->get_accParent(&d), S_FALSE);
    // d still holds the address from the earlier get_accChild, so a null here proves that the call
    // cleared it.
    EXPECT_EQ(d, nullptr);
    // Starts from the window object of a child window, whose parent is the frame's client object.
    // The walk up therefore alternates between window and client objects.
    AccPtr saveWindow = ObjectOf(save, OBJID_WINDOW);
    ASSERT_EQ(saveWindow->get_accParent(&d), S_OK);
    v.vt = VT_DISPATCH;
    v.pdispVal = d;
    AccPtr up = FromVariant(v);
    EXPECT_EQ(Role(up.p), ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(Text(&IAccessible::get_accName, up.p), L"Frame");
    // Simple questions about child n are answered by the child's object.
    EXPECT_EQ(client->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Text(&IAccessible::get_accName, client.p, 1), L"Save");
    // The location reported for a child id is the child's whole window, as opposed to the client
    // area that the child's own client object reports.
    EXPECT_TRUE(Same(Location(client.p, Id(2)), WindowRect(keep)));
}

TEST_F(AccessibleTest, NavigationWalksTheChildWindows) {
    AccPtr client = ObjectOf(frame, OBJID_CLIENT);
    // Runs one navigation step and returns the object reached. When the step is expected to lead
    // nowhere, want is S_FALSE and the returned pointer is null, because the end variant then
    // holds no object.
    auto go = [&](IAccessible* from, long dir, VARIANT start, HRESULT want = S_OK) {
        VARIANT end;
        EXPECT_EQ(from->accNavigate(dir, start, &end), want) << dir;
        return FromVariant(end);
    };
    AccPtr first = go(client.p, NAVDIR_FIRSTCHILD, kSelf);
    ASSERT_NE(first.p, nullptr);
    EXPECT_TRUE(Same(Location(first.p), WindowRect(save)));
    EXPECT_TRUE(Same(Location(go(client.p, NAVDIR_LASTCHILD, kSelf).p), WindowRect(label)));
    // NEXT follows the child order while RIGHT goes by position; on this grid both lead from save
    // to keep.
    EXPECT_TRUE(Same(Location(go(client.p, NAVDIR_NEXT, Id(1)).p), WindowRect(keep)));
    EXPECT_TRUE(Same(Location(go(client.p, NAVDIR_RIGHT, Id(1)).p), WindowRect(keep)));
    // Here order and position differ: the next child after save is keep, but the one below it, at
    // 10,60 under 10,10, is edit. UP from label at 150,60 likewise finds keep at 150,10.
    EXPECT_TRUE(Same(Location(go(client.p, NAVDIR_DOWN, Id(1)).p), WindowRect(edit)));
    EXPECT_TRUE(Same(Location(go(client.p, NAVDIR_UP, Id(4)).p), WindowRect(keep)));
    EXPECT_EQ(go(client.p, NAVDIR_PREVIOUS, Id(1), S_FALSE).p, nullptr);
    EXPECT_EQ(go(client.p, NAVDIR_LEFT, Id(1), S_FALSE).p, nullptr);
    // A child given by id cannot be entered from its parent: the answer is S_FALSE, not an error.
    // To go down, the child's own object is needed, as the next step shows.
    EXPECT_EQ(go(client.p, NAVDIR_FIRSTCHILD, Id(2), S_FALSE).p, nullptr);
    // From a child's window object down to its client object.
    AccPtr inner = go(first.p, NAVDIR_FIRSTCHILD, kSelf);
    ASSERT_NE(inner.p, nullptr);
    EXPECT_EQ(Role(inner.p), ROLE_SYSTEM_PUSHBUTTON);
    // Sideways between sibling window objects.
    EXPECT_TRUE(Same(Location(go(first.p, NAVDIR_NEXT, kSelf).p), WindowRect(keep)));
}

TEST_F(AccessibleTest, HitTestsFindTheObjectUnderThePoint) {
    AccPtr client = ObjectOf(frame, OBJID_CLIENT);
    auto hit = [&](POINT p, VARIANT* out) { return client->accHitTest(p.x, p.y, out); };
    VARIANT v;
    ASSERT_EQ(hit(At(keep, 5, 5), &v), S_OK);
    ASSERT_EQ(v.vt, VT_DISPATCH);
    EXPECT_TRUE(Same(Location(FromVariant(v).p), WindowRect(keep)));
    // The controls end at x = 250 and y = 90, so 300,250 is clear of them all.
    ASSERT_EQ(hit(At(frame, 300, 250), &v), S_OK);  // empty area of the frame
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, CHILDID_SELF);
    RECT wr = WindowRect(frame);
    // Five pixels outside the frame's top left corner: a miss is S_FALSE with an empty variant,
    // which differs from CHILDID_SELF for a point on the object itself.
    EXPECT_EQ(hit(POINT{wr.left - 5, wr.top - 5}, &v), S_FALSE);
    EXPECT_EQ(v.vt, VT_EMPTY);
    ShowWindow(keep, SW_HIDE);
    // The same point that found keep above now falls through to the frame's client object.
    ASSERT_EQ(hit(At(keep, 5, 5), &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);  // a hidden window is not hit
    // The window object: the caption is the window itself, the client
    // area its client object.
    AccPtr window = ObjectOf(frame, OBJID_WINDOW);
    ASSERT_EQ(window->accHitTest(wr.left + 30, wr.top + 5, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    POINT in = At(frame, 300, 250);
    // The point that gave CHILDID_SELF on the client object gives an object here, since seen from
    // the window object the client area belongs to its child.
    ASSERT_EQ(window->accHitTest(in.x, in.y, &v), S_OK);
    EXPECT_EQ(Role(FromVariant(v).p), ROLE_SYSTEM_CLIENT);
}

TEST_F(AccessibleTest, WindowsAnswerWmGetObjectWithTheirOwnObject) {
    HWND answering = Child(frame, L"AccTestAnswering", L"x", 0, 10, 200, 50, 50);
    IAccessible* own = nullptr;
    // The answer is the edit's object, which the answering window would not produce by default, so
    // finding the same pointer again proves that the window was asked. This reference is held
    // until the end of the test.
    ASSERT_EQ(CreateStdAccessibleObject(edit, OBJID_CLIENT, IID_IAccessible, (void**)&own), S_OK);
    g_answer = own;
    IAccessible* got = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(answering, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&got), S_OK);
    EXPECT_EQ(got, own);
    // The lookup made a token and claimed it at once, so none is left waiting.
    EXPECT_EQ(TavPendingAccessibleResults(), 0);
    got->Release();
    // The window object is not the window's to answer here: the standard one.
    AccPtr window = ObjectOf(answering, OBJID_WINDOW);
    EXPECT_EQ(Role(window.p), ROLE_SYSTEM_WINDOW);
    // An error answer is passed on.
    g_answerError = E_ACCESSDENIED;
    EXPECT_EQ(AccessibleObjectFromWindow(answering, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&got),
              E_ACCESSDENIED);
    // got still held the released pointer from the first lookup; the failing call must overwrite
    // it with null.
    EXPECT_EQ(got, nullptr);

    // A token is claimed once, with the wParam it was made for; the ones
    // never claimed hold a reference until the object is disconnected.
    auto refs = [&] {
        // Release returns the count that remains, so an AddRef and Release pair reads it without
        // changing it.
        own->AddRef();
        return own->Release();
    };
    ULONG before = refs();
    // Two tokens for the same object and wParam are separate entries, each with its own reference,
    // hence before + 2. A valid token is positive, which sets it apart from a failure HRESULT,
    // which is negative.
    LRESULT t1 = LresultFromObject(IID_IAccessible, 5, own);
    LRESULT t2 = LresultFromObject(IID_IAccessible, 5, own);
    ASSERT_GT(t1, 0);
    EXPECT_EQ(refs(), before + 2);
    // A claim with the wrong wParam is refused but does not use the token up: the next line still
    // succeeds with 5.
    EXPECT_EQ(ObjectFromLresult(t1, IID_IAccessible, 6, (void**)&got), E_INVALIDARG);
    EXPECT_EQ(ObjectFromLresult(t1, IID_IAccessible, 5, (void**)&got), S_OK);
    got->Release();
    EXPECT_EQ(ObjectFromLresult(t1, IID_IAccessible, 5, (void**)&got), E_INVALIDARG);
    EXPECT_EQ(ObjectFromLresult(12345678, IID_IAccessible, 5, (void**)&got), E_INVALIDARG);
    // Claiming t1 and releasing got gave back one reference; the one left over belongs to t2,
    // until the disconnect drops it and makes t2 invalid too.
    EXPECT_EQ(refs(), before + 1);
    EXPECT_EQ(CoDisconnectObject(own, 0), S_OK);
    EXPECT_EQ(refs(), before);
    EXPECT_EQ(ObjectFromLresult(t2, IID_IAccessible, 5, (void**)&got), E_INVALIDARG);
    // Never more than 256 wait: the oldest are let go.
    for (int i = 0; i < 300; ++i) LresultFromObject(IID_IAccessible, 0, own);
    EXPECT_EQ(TavPendingAccessibleResults(), 256);
    EXPECT_EQ(refs(), before + 256);
    CoDisconnectObject(own, 0);
    EXPECT_EQ(TavPendingAccessibleResults(), 0);
    own->Release();
}

TEST_F(AccessibleTest, BadInputIsRefused) {
    AccPtr client = ObjectOf(frame, OBJID_CLIENT);
    IAccessible* p = client.p;
    VARIANT v;
    BSTR s = nullptr;
    long n = 0;
    IDispatch* d = nullptr;
    VARIANT bstrChild;
    VariantInit(&bstrChild);
    // A variant of the wrong type for a child id. Its string is null, so there is nothing to free.
    bstrChild.vt = VT_BSTR;
    bstrChild.bstrVal = nullptr;
    // The frame has four children, so 99 lies past the last one and -1 below the first.
    const VARIANT outOfRange = Id(99), negative = Id(-1);
    // Null out pointers.
    EXPECT_EQ(p->get_accParent(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->get_accChildCount(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->get_accChild(Id(1), nullptr), E_INVALIDARG);
    EXPECT_EQ(p->get_accName(kSelf, nullptr), E_INVALIDARG);
    EXPECT_EQ(p->get_accRole(kSelf, nullptr), E_INVALIDARG);
    EXPECT_EQ(p->get_accState(kSelf, nullptr), E_INVALIDARG);
    EXPECT_EQ(p->get_accHelpTopic(nullptr, kSelf, &n), E_INVALIDARG);
    EXPECT_EQ(p->get_accFocus(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->accLocation(&n, &n, nullptr, &n, kSelf), E_INVALIDARG);
    EXPECT_EQ(p->accNavigate(NAVDIR_NEXT, kSelf, nullptr), E_INVALIDARG);
    EXPECT_EQ(p->accHitTest(0, 0, nullptr), E_INVALIDARG);
    // Children that are not there, or not VT_I4, and unknown directions.
    for (const VARIANT& bad : {outOfRange, negative, (const VARIANT&)bstrChild}) {
        EXPECT_EQ(p->get_accName(bad, &s), E_INVALIDARG);
        EXPECT_EQ(p->get_accRole(bad, &v), E_INVALIDARG);
        EXPECT_EQ(p->get_accChild(bad, &d), E_INVALIDARG);
        EXPECT_EQ(p->accLocation(&n, &n, &n, &n, bad), E_INVALIDARG);
        EXPECT_EQ(p->accNavigate(NAVDIR_NEXT, bad, &v), E_INVALIDARG);
        EXPECT_EQ(p->accDoDefaultAction(bad), E_INVALIDARG);
    }
    // The id 0 is valid for questions about the object itself but names no child, so get_accChild
    // refuses it while get_accName accepts it.
    EXPECT_EQ(p->get_accChild(kSelf, &d), E_INVALIDARG);
    // NAVDIR_MIN and NAVDIR_MAX only mark the ends of the range and are not directions themselves.
    EXPECT_EQ(p->accNavigate(NAVDIR_MAX, kSelf, &v), E_INVALIDARG);
    EXPECT_EQ(p->accNavigate(NAVDIR_MIN, kSelf, &v), E_INVALIDARG);
    EXPECT_EQ(p->accSelect(0x100, kSelf), E_INVALIDARG);
    // What the standard object does not do.
    EXPECT_EQ(p->get_accFocus(&v), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(p->get_accSelection(&v), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(p->accDoDefaultAction(kSelf), DISP_E_MEMBERNOTFOUND);
    // The functions themselves.
    void* out = (void*)1;
    EXPECT_EQ(AccessibleObjectFromWindow(frame, (DWORD)OBJID_CLIENT, IID_IAccessible, nullptr), E_INVALIDARG);
    EXPECT_EQ(AccessibleObjectFromWindow((HWND)(UINT_PTR)0x9999, (DWORD)OBJID_CLIENT, IID_IAccessible, &out),
              E_INVALIDARG);
    // out began as 1, so null shows that the failed call for an unknown window cleared it.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CreateStdAccessibleObject(frame, OBJID_VSCROLL, IID_IAccessible, &out), E_INVALIDARG);
    EXPECT_EQ(CreateStdAccessibleObject(frame, OBJID_CLIENT, IID_IStream, &out), E_NOINTERFACE);
    EXPECT_EQ(CreateStdAccessibleObject(frame, OBJID_CLIENT, IID_IAccessible, nullptr), E_INVALIDARG);
    // The failure travels in the return value itself: a negative LRESULT in place of a token.
    EXPECT_EQ(LresultFromObject(IID_IAccessible, 0, nullptr), (LRESULT)E_INVALIDARG);
    EXPECT_EQ(LresultFromObject(IID_IStream, 0, p), (LRESULT)E_NOINTERFACE);
    EXPECT_EQ(ObjectFromLresult(1, IID_IAccessible, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(CoDisconnectObject(nullptr, 0), E_INVALIDARG);
}

TEST_F(AccessibleTest, ObjectsOfADestroyedWindowAreDisconnected) {
    AccPtr acc = ObjectOf(save, OBJID_CLIENT);
    // The test still holds its reference, so the object outlives the window and has to answer each
    // call with RPC_E_DISCONNECTED.
    DestroyWindow(save);
    BSTR s = nullptr;
    long n = 0;
    VARIANT v;
    EXPECT_EQ(acc->get_accName(kSelf, &s), RPC_E_DISCONNECTED);
    EXPECT_EQ(acc->get_accChildCount(&n), RPC_E_DISCONNECTED);
    EXPECT_EQ(acc->accHitTest(0, 0, &v), RPC_E_DISCONNECTED);
}

TEST_F(AccessibleTest, EventsAreRecordedAndBoundFromUser32) {
    typedef void(WINAPI * NotifyFn)(DWORD, HWND, LONG, LONG);
    HMODULE user32 = GetModuleHandleW(L"USER32");
    ASSERT_NE(user32, nullptr);
    // The function is looked up by name, as a program that binds at run time does. Its event and
    // that of the direct call below must land in the same record, in order.
    NotifyFn notify = reinterpret_cast<NotifyFn>(reinterpret_cast<void*>(GetProcAddress(user32, "NotifyWinEvent")));
    ASSERT_NE(notify, nullptr);
    notify(EVENT_OBJECT_FOCUS, save, OBJID_CLIENT, 3);
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, keep, OBJID_CLIENT, CHILDID_SELF);
    auto events = TavGetWinEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, (DWORD)EVENT_OBJECT_FOCUS);
    EXPECT_EQ(events[0].hwnd, save);
    EXPECT_EQ(events[0].idObject, OBJID_CLIENT);
    EXPECT_EQ(events[0].idChild, 3);
    EXPECT_EQ(events[1].event, (DWORD)EVENT_OBJECT_STATECHANGE);
    // The record keeps the last 1,024.
    for (int i = 0; i < 1100; ++i) NotifyWinEvent(EVENT_OBJECT_SHOW, frame, OBJID_WINDOW, i);
    events = TavGetWinEvents();
    ASSERT_EQ(events.size(), 1024u);
    EXPECT_EQ(events.back().idChild, 1099);
}

// The listener (the screen reader bridge) hears each event once it is
// recorded, also one raised from within a listener call; removed, it hears
// nothing more. The standard objects tell their window; other objects none.
TEST_F(AccessibleTest, TheEventListenerHearsRaisedEventsAndStandardObjectsTellTheirWindow) {
    // Lives on the stack and is reached through the listener's data pointer, because a lambda that
    // converts to a function pointer cannot capture. The listener must be removed before this goes
    // out of scope.
    struct Heard {
        std::vector<TAVWINEVENT> events;
        size_t recordedWhenHeard = 0;
    } heard;
    TavSetWinEventListener(
        [](DWORD event, HWND hwnd, LONG idObject, LONG idChild, void* data) {
            auto* h = static_cast<Heard*>(data);
            h->events.push_back({event, hwnd, idObject, idChild});
            // The focus event stores 1 here, then the nested value change stores 2, so the final 2
            // shows that the inner event was also recorded before it was told. Raising only on
            // focus ends the recursion after one level.
            h->recordedWhenHeard = TavGetWinEvents().size();
            // An event raised while one is told takes no lock twice.
            if (event == EVENT_OBJECT_FOCUS) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, idObject, idChild);
        },
        &heard);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, save, OBJID_CLIENT, 2);
    TavSetWinEventListener(nullptr, nullptr);
    // Raised after the removal: it is recorded as the third event but not heard, so heard stays at
    // two.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, save, OBJID_CLIENT, 2);
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[0].event, (DWORD)EVENT_OBJECT_FOCUS);
    EXPECT_EQ(heard.events[0].hwnd, save);
    EXPECT_EQ(heard.events[0].idChild, 2);
    EXPECT_EQ(heard.events[1].event, (DWORD)EVENT_OBJECT_VALUECHANGE);
    EXPECT_EQ(heard.recordedWhenHeard, 2u);
    EXPECT_EQ(TavGetWinEvents().size(), 3u);

    AccPtr client = ObjectOf(save, OBJID_CLIENT);
    AccPtr window = ObjectOf(save, OBJID_WINDOW);
    EXPECT_EQ(TavStdAccessibleWindow(client.p), save);
    EXPECT_EQ(TavStdAccessibleWindow(window.p), save);
    EXPECT_EQ(TavStdAccessibleWindow(nullptr), nullptr);
    FakeDataObject other;
    EXPECT_EQ(TavStdAccessibleWindow(&other), nullptr);
}

}  // namespace

// A list's items are the first children of its client object, before its
// child windows (a report view's header): each named by its text, a report
// row described by its other columns, with its selection, focus and place.
TEST_F(AccessibleTest, AListsItemsAreItsFirstChildren) {
    HWND view = Child(frame, L"SysListView32", L"", LVS_REPORT, 10, 100, 300, 120);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 150;
    col.pszText = (LPWSTR)L"File";
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, (LPARAM)&col);
    col.pszText = (LPWSTR)L"Size";
    SendMessageW(view, LVM_INSERTCOLUMNW, 1, (LPARAM)&col);
    const wchar_t* names[] = {L"a.pdf", L"b.pdf", L"c.pdf"};
    for (int i = 0; i < 3; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = (LPWSTR)names[i];
        SendMessageW(view, LVM_INSERTITEMW, 0, (LPARAM)&item);
        item.iSubItem = 1;
        // Only the second row gets a size. The empty cells matter below: a row without other text
        // has no description at all.
        item.pszText = (LPWSTR)(i == 1 ? L"2 KB" : L"");
        SendMessageW(view, LVM_SETITEMTEXTW, (WPARAM)i, (LPARAM)&item);
    }
    AccPtr list = ObjectOf(view, OBJID_CLIENT);
    ASSERT_NE(list.p, nullptr);
    EXPECT_EQ(Role(list.p), ROLE_SYSTEM_LIST);
    EXPECT_NE(State(list.p) & STATE_SYSTEM_MULTISELECTABLE, 0);
    long count = 0;
    ASSERT_EQ(list->get_accChildCount(&count), S_OK);
    // One if the list view has a child window for its header, otherwise zero, so the expected
    // count holds either way.
    const long windows = (long)(GetWindow(view, GW_CHILD) != nullptr);
    EXPECT_EQ(count, 3 + windows);
    for (long id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        IDispatch* d = nullptr;
        // An item is not an object of its own. S_FALSE with a null pointer tells the caller to go
        // on asking the list with the child id.
        EXPECT_EQ(list->get_accChild(Id(id), &d), S_FALSE);
        EXPECT_EQ(d, nullptr);
        EXPECT_EQ(Text(&IAccessible::get_accName, list.p, id), names[id - 1]);
        EXPECT_EQ(Role(list.p, Id(id)), ROLE_SYSTEM_LISTITEM);
        RECT rc;
        // Child ids start at 1 and control indexes at 0, so id 2 is item 1 throughout this test.
        ASSERT_TRUE(ListView_GetItemRect(view, (int)id - 1, &rc, LVIR_BOUNDS));
        MapWindowPoints(view, nullptr, (LPPOINT)&rc, 2);
        EXPECT_TRUE(Same(Location(list.p, Id(id)), rc));
        VARIANT hit;
        ASSERT_EQ(list->accHitTest((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, &hit), S_OK);
        EXPECT_EQ(hit.vt, VT_I4);
        EXPECT_EQ(hit.lVal, id);
    }
    EXPECT_EQ(Text(&IAccessible::get_accDescription, list.p, 2), L"Size: 2 KB");
    EXPECT_EQ(Text(&IAccessible::get_accDescription, list.p, 1), L"<1>");
    if (windows) {
        IDispatch* header = nullptr;
        // The child windows are numbered after the three items, so the header is child 4.
        EXPECT_EQ(list->get_accChild(Id(4), &header), S_OK);
        if (header) header->Release();
    }

    // Selection and focus through the object, read back from the control.
    ASSERT_EQ(list->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Id(2)), S_OK);
    EXPECT_EQ(GetFocus(), view);
    EXPECT_EQ(ListView_GetNextItem(view, -1, LVNI_SELECTED), 1);
    EXPECT_EQ(State(list.p, Id(2)) & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED),
              STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(State(list.p, Id(1)) & STATE_SYSTEM_SELECTED, 0);
    VARIANT focus;
    ASSERT_EQ(list->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, 2);
    ASSERT_EQ(list->accSelect(SELFLAG_ADDSELECTION, Id(3)), S_OK);
    EXPECT_NE(State(list.p, Id(3)) & STATE_SYSTEM_SELECTED, 0);
    VARIANT next;
    ASSERT_EQ(list->accNavigate(NAVDIR_NEXT, Id(2), &next), S_OK);
    EXPECT_EQ(next.lVal, 3);
    // Item navigation stops at the last item, even when a header window has the next id.
    EXPECT_EQ(list->accNavigate(NAVDIR_NEXT, Id(3), &next), S_FALSE);

    // A list box: its strings, its one selection.
    HWND box = Child(frame, L"ListBox", L"", LBS_NOTIFY | LBS_HASSTRINGS, 320, 100, 70, 100);
    SendMessageW(box, LB_ADDSTRING, 0, (LPARAM)L"one");
    SendMessageW(box, LB_ADDSTRING, 0, (LPARAM)L"two");
    AccPtr items = ObjectOf(box, OBJID_CLIENT);
    ASSERT_EQ(items->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Text(&IAccessible::get_accName, items.p, 2), L"two");
    ASSERT_EQ(items->accSelect(SELFLAG_TAKESELECTION, Id(2)), S_OK);
    EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), 1);
    EXPECT_NE(State(items.p, Id(2)) & STATE_SYSTEM_SELECTED, 0);
    // A list box with a single selection has nothing to add to, so the flag is refused although
    // the id is valid.
    EXPECT_EQ(items->accSelect(SELFLAG_ADDSELECTION, Id(1)), E_INVALIDARG);
    // Ids past the items and windows are refused.
    BSTR b = nullptr;
    EXPECT_EQ(items->get_accName(Id(3), &b), E_INVALIDARG);
}

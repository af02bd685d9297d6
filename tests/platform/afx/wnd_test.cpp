// Window objects: creation through the hook, dispatch through message maps,
// reflection to controls, subclassing, the handle maps and clean-up.
#include "afx/afx.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The number is given out by the system at run time and so cannot be a case constant; the message
// map refers to this variable through ON_REGISTERED_MESSAGE.
UINT g_msgPing = ::RegisterWindowMessageW(L"AFX_TEST_PING");

enum { IDC_CHILD = 10, IDC_OTHER = 11, ID_CMD = 500, ID_CMD_DISABLED = 501 };
// Notification codes are negative by custom but travel in an unsigned field, hence the cast: -700
// becomes 0xFFFFFD44.
#define TEST_NOTIFY_A ((UINT)-700)
#define TEST_NOTIFY_B ((UINT)-701)

class CChildCtl : public CWnd {
public:
    std::vector<CString> log;
    // Returned by the reflected handler of TEST_NOTIFY_B: TRUE ends the handling at the child,
    // FALSE lets the parent's handler run as well.
    BOOL notifyBAnswer = FALSE;
    CBrush brush;
    CChildCtl() { brush.CreateSolidBrush(RGB(1, 2, 3)); }

protected:
    void OnReflectedChange() { log.push_back(_T("reflect change")); }
    void OnReflectedNotifyA(NMHDR*, LRESULT* pResult) {
        log.push_back(_T("reflect A"));
        *pResult = 42;
    }
    BOOL OnReflectedNotifyB(NMHDR*, LRESULT*) {
        log.push_back(_T("reflect B"));
        return notifyBAnswer;
    }
    // A brush other than null ends the handling at the control. The control keeps ownership of it,
    // so the brush must live as long as the window may be painted.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) { return (HBRUSH)brush.GetSafeHandle(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChildCtl, CWnd)
    ON_CONTROL_REFLECT(EN_CHANGE, &CChildCtl::OnReflectedChange)
    ON_NOTIFY_REFLECT(TEST_NOTIFY_A, &CChildCtl::OnReflectedNotifyA)
    ON_NOTIFY_REFLECT_EX(TEST_NOTIFY_B, &CChildCtl::OnReflectedNotifyB)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CTestWnd : public CWnd {
public:
    std::vector<CString> log;
    HWND hWndAtCreate = nullptr;
    BOOL disableCmd = TRUE;
    int pings = 0;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        // Copied during WM_CREATE to show that the object already has its handle then, before
        // CreateEx has returned.
        hWndAtCreate = m_hWnd;
        log.push_back(_T("create"));
        return CWnd::OnCreate(cs);
    }
    void OnDestroy() {
        log.push_back(_T("destroy"));
        CWnd::OnDestroy();
    }
    void OnChildUpdate() { log.push_back(_T("parent update")); }
    void OnChildChange() { log.push_back(_T("parent change")); }
    void OnNotifyB(NMHDR*, LRESULT* pResult) {
        log.push_back(_T("parent B"));
        *pResult = 7;
    }
    void OnCmd() { log.push_back(_T("command")); }
    void OnCmdDisabled() { log.push_back(_T("disabled command ran")); }
    // The command path asks this handler before it runs the command, so disableCmd decides whether
    // OnCmdDisabled is reached.
    void OnUpdateCmdDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(!disableCmd); }
    LRESULT OnPing(WPARAM w, LPARAM l) {
        ++pings;
        // Both parameters enter the result, so a swapped or lost one shows up: 3 and 4 give 7.
        return (LRESULT)(w + l);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_CONTROL(EN_UPDATE, IDC_CHILD, &CTestWnd::OnChildUpdate)
    ON_CONTROL(EN_CHANGE, IDC_CHILD, &CTestWnd::OnChildChange)
    ON_NOTIFY(TEST_NOTIFY_B, IDC_CHILD, &CTestWnd::OnNotifyB)
    ON_COMMAND(ID_CMD, &CTestWnd::OnCmd)
    ON_COMMAND(ID_CMD_DISABLED, &CTestWnd::OnCmdDisabled)
    ON_UPDATE_COMMAND_UI(ID_CMD_DISABLED, &CTestWnd::OnUpdateCmdDisabled)
    ON_REGISTERED_MESSAGE(g_msgPing, &CTestWnd::OnPing)
END_MESSAGE_MAP()

struct Windows : ::testing::Test {
    // Declared before the child so that it is destroyed after it. The child's destructor then
    // still finds its parent alive.
    CTestWnd parent;
    CChildCtl child;
    void SetUp() override {
        LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
        ASSERT_TRUE(parent.CreateEx(0, cls, _T("parent"), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
        // The tests rely on this place and id: the child covers (0, 0) to (50, 20) of the parent,
        // and the parent's map entries are for IDC_CHILD.
        ASSERT_TRUE(child.Create(nullptr, _T("child"), WS_VISIBLE, CRect(0, 0, 50, 20), &parent, IDC_CHILD));
    }
    LRESULT SendNotify(UINT code) {
        // The record may live on the stack because SendMessage returns after the handlers are done
        // with it.
        NMHDR hdr{child.m_hWnd, IDC_CHILD, code};
        return parent.SendMessage(WM_NOTIFY, IDC_CHILD, (LPARAM)&hdr);
    }
};

TEST_F(Windows, CreateAttachesBeforeWmCreate) {
    EXPECT_EQ(parent.hWndAtCreate, parent.m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_hWnd), &parent);
    EXPECT_EQ(CWnd::FromHandle(child.m_hWnd), &child);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetDlgCtrlID(), IDC_CHILD);
    EXPECT_EQ(parent.GetDlgItem(IDC_CHILD), &child);
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    // The class library's generated class names are reused.
    EXPECT_STREQ(AfxRegisterWndClass(CS_DBLCLKS), AfxRegisterWndClass(CS_DBLCLKS));
    // The prefix marks a name generated by the class library, not one chosen by a program.
    EXPECT_EQ(CString(AfxRegisterWndClass(CS_DBLCLKS)).Left(4), _T("Afx:"));
}

TEST_F(Windows, ControlNotificationsReflectToTheChildFirst) {
    // EN_CHANGE: the child's reflected handler takes it, the parent never sees it.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHILD, EN_CHANGE), (LPARAM)child.m_hWnd);
    // EN_UPDATE: no reflected handler, so the parent's handler runs.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHILD, EN_UPDATE), (LPARAM)child.m_hWnd);
    // One entry, although two notifications were sent: EN_UPDATE has no reflected handler and goes
    // on to the parent.
    ASSERT_EQ(child.log.size(), 1u);
    EXPECT_EQ(child.log[0], _T("reflect change"));
    ASSERT_EQ(parent.log.size(), 2u);  // create, parent update
    EXPECT_EQ(parent.log[1], _T("parent update"));
}

TEST_F(Windows, NotifyReflectionAndExFallThrough) {
    // The value the reflected handler stores through pResult is the return value of the WM_NOTIFY
    // message.
    EXPECT_EQ(SendNotify(TEST_NOTIFY_A), 42);
    child.notifyBAnswer = FALSE;  // declines: the parent handles it too
    // The child logs the message and answers FALSE, so the parent runs afterwards and its 7 is the
    // result that counts.
    EXPECT_EQ(SendNotify(TEST_NOTIFY_B), 7);
    child.notifyBAnswer = TRUE;
    SendNotify(TEST_NOTIFY_B);
    std::vector<CString> want = {_T("reflect A"), _T("reflect B"), _T("reflect B")};
    EXPECT_EQ(child.log, want);
    // The creation and one "parent B": the second TEST_NOTIFY_B ended at the child.
    ASSERT_EQ(parent.log.size(), 2u);
    EXPECT_EQ(parent.log[1], _T("parent B"));
}

TEST_F(Windows, ColourMessagesReflectToTheControl) {
    // A memory context will do, since the handler does not draw on it.
    HDC hdc = ::CreateCompatibleDC(nullptr);
    LRESULT r = parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)child.m_hWnd);
    EXPECT_EQ((HBRUSH)r, (HBRUSH)child.brush.GetSafeHandle());
    ::DeleteDC(hdc);
}

TEST_F(Windows, MenuCommandsAreDroppedWhenTheirUpdateDisablesThem) {
    parent.SendMessage(WM_COMMAND, ID_CMD, 0);
    parent.SendMessage(WM_COMMAND, ID_CMD_DISABLED, 0);
    parent.disableCmd = FALSE;
    parent.SendMessage(WM_COMMAND, ID_CMD_DISABLED, 0);
    // ID_CMD has no update handler and runs. The first ID_CMD_DISABLED is dropped while disableCmd
    // is TRUE, so its entry appears once, from the second attempt.
    std::vector<CString> want = {_T("create"), _T("command"), _T("disabled command ran")};
    EXPECT_EQ(parent.log, want);
}

TEST_F(Windows, RegisteredMessagesReachTheirHandler) {
    EXPECT_EQ(parent.SendMessage(g_msgPing, 3, 4), 7);
    EXPECT_EQ(parent.pings, 1);
    UINT other = ::RegisterWindowMessageW(L"AFX_TEST_OTHER");
    parent.SendMessage(other, 0, 0);
    EXPECT_EQ(parent.pings, 1);
}

TEST_F(Windows, SendMessageToDescendantsReachesGrandchildren) {
    // Its parent is the child window, so from the test's parent it is two levels down. A CTestWnd
    // does not delete itself, hence the delete at the end.
    CTestWnd* grandchild = new CTestWnd;
    ASSERT_TRUE(grandchild->Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), &child, IDC_OTHER));
    parent.SendMessageToDescendants(g_msgPing, 1, 1, TRUE);
    EXPECT_EQ(grandchild->pings, 1);
    // With the deep flag off the walk stops at the direct children, and the grandchild's count
    // stays at 1.
    parent.SendMessageToDescendants(g_msgPing, 1, 1, FALSE);  // children only
    EXPECT_EQ(grandchild->pings, 1);
    grandchild->DestroyWindow();
    delete grandchild;
}

TEST_F(Windows, DestructorDestroysTheLiveWindow) {
    HWND h;
    {
        CTestWnd w;
        ASSERT_TRUE(w.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), &parent, IDC_OTHER));
        // Saved outside the block, as the object that holds the handle is gone when the checks
        // run.
        h = w.m_hWnd;
        EXPECT_TRUE(::IsWindow(h));
    }
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(Windows, DestroyWindowDetachesAndSelfDeletingObjectsGo) {
    // A local class cannot use automatic variables of the function around it, so the counter has
    // to be static.
    static int deleted = 0;
    class CSelfDeleting : public CWnd {
    public:
        ~CSelfDeleting() override { ++deleted; }
        // This is the last call the window makes on its object, which is what makes deleting it
        // here possible.
        void PostNcDestroy() override { delete this; }
    };
    CSelfDeleting* p = new CSelfDeleting;
    ASSERT_TRUE(p->Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), &parent, IDC_OTHER));
    // After DestroyWindow p points to a deleted object, so the handle is copied while it can still
    // be read.
    HWND h = p->m_hWnd;
    p->DestroyWindow();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);

    parent.DestroyWindow();
    // The fixture's objects do not delete themselves, so they can still be examined: both have
    // lost their handles but keep their logs.
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);  // children go with their parent
    EXPECT_EQ(parent.log.back(), _T("destroy"));
}

// A window class with a procedure of its own, as controls have.
int g_plainCalls = 0;
LRESULT CALLBACK PlainProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // The answer 99 and the counter show whether this procedure was reached, with or without an
    // object in front of it.
    if (msg == WM_USER + 5) {
        ++g_plainCalls;
        return 99;
    }
    return ::DefWindowProcW(h, msg, w, l);
}

class CSubclassed : public CWnd {
public:
    int seen = 0;
    LRESULT OnUser5(WPARAM, LPARAM) {
        ++seen;
        // Default passes the current message to the procedure that was there before the
        // subclassing, so the caller sees 99 + 1 = 100.
        return Default() + 1;  // the original procedure answers first
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSubclassed, CWnd)
    ON_MESSAGE(WM_USER + 5, &CSubclassed::OnUser5)
END_MESSAGE_MAP()

TEST_F(Windows, SubclassingRoutesThroughTheMapAndBack) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = L"AfxTestPlain";
    ::RegisterClassW(&wc);
    // For a child window the menu argument is its control id, so 20 is what SubclassDlgItem looks
    // for below.
    HWND h = ::CreateWindowExW(0, L"AfxTestPlain", L"", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd, (HMENU)20, nullptr,
                               nullptr);
    ASSERT_NE(h, nullptr);
    // No object owns this handle, so FromHandle makes a temporary one, which the permanent map
    // does not know.
    CWnd* temp = CWnd::FromHandle(h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(temp->m_hWnd, h);
    // Deletes the temporary object: temp must not be used from here on.
    CWnd::DeleteTempMap();

    CSubclassed sub;
    ASSERT_TRUE(sub.SubclassDlgItem(20, &parent));
    EXPECT_EQ(::SendMessageW(h, WM_USER + 5, 0, 0), 100);
    EXPECT_EQ(sub.seen, 1);
    EXPECT_EQ(g_plainCalls, 1);
    // Puts the old procedure back and gives up the handle, so the message answers 99 again and sub
    // counts no more. The window now belongs to no object and has to be destroyed by hand.
    EXPECT_EQ(sub.UnsubclassWindow(), h);
    EXPECT_EQ(::SendMessageW(h, WM_USER + 5, 0, 0), 99);
    EXPECT_EQ(sub.seen, 1);
    ::DestroyWindow(h);
}

}  // namespace

namespace {

TEST(WaitCursor, NestsAndRestoresTheCursorShownBefore) {
    // The system's standard cursors are shared, so loading one gives the same handle each time and
    // handles can be compared.
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    HCURSOR cross = ::LoadCursorW(nullptr, IDC_CROSS);
    ::SetCursor(cross);
    {
        CWaitCursor outer;
        EXPECT_EQ(::GetCursor(), wait);
        {
            CWaitCursor inner;
            ::SetCursor(arrow);  // something changed it meanwhile
            // Shows the wait cursor again without opening or closing a level, so the outer one is
            // still in force after this block.
            inner.Restore();
            EXPECT_EQ(::GetCursor(), wait);
        }
        EXPECT_EQ(::GetCursor(), wait);  // still inside the outer one
    }
    // The cross was set before the first level and is neither the default arrow nor the wait
    // cursor, so it can only come from being remembered.
    EXPECT_EQ(::GetCursor(), cross);
}

TEST_F(Windows, ToolHitTestAnswersTheChildUnderThePoint) {
    // (10, 10) lies in the child's 50 by 20 pixels and yields its control id; (150, 50) is outside
    // it, and -1 means no tool there.
    EXPECT_EQ(parent.OnToolHitTest(CPoint(10, 10), nullptr), IDC_CHILD);
    EXPECT_EQ(parent.OnToolHitTest(CPoint(150, 50), nullptr), -1);
}

}  // namespace

namespace {

TEST_F(Windows, WrappersReachTheWindowSystem) {
    // Style changes, text, placement.
    EXPECT_TRUE(child.ModifyStyle(0, WS_TABSTOP));
    EXPECT_FALSE(child.ModifyStyle(0, WS_TABSTOP));  // nothing changed
    EXPECT_TRUE(child.GetStyle() & WS_TABSTOP);
    child.SetWindowText(_T("Grüße"));
    CString text;
    child.GetWindowText(text);
    EXPECT_EQ(text, _T("Grüße"));
    // The length counts characters: five, although two of them take two bytes each in UTF-8.
    EXPECT_EQ(child.GetWindowTextLength(), 5);
    // The signed flag makes this write "-42" and not the large unsigned number of the same bits.
    parent.SetDlgItemInt(IDC_CHILD, (UINT)-42, TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ((int)parent.GetDlgItemInt(IDC_CHILD, &ok, TRUE), -42);
    EXPECT_TRUE(ok);
    // The same text read as unsigned fails at the minus sign, which is reported through ok and not
    // through the value.
    parent.GetDlgItemInt(IDC_CHILD, &ok, FALSE);
    EXPECT_FALSE(ok);  // not an unsigned number
    child.MoveWindow(5, 6, 30, 40);
    CRect rc;
    child.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    // MoveWindow takes a position and a size, the rectangle holds edges: 5 + 30 = 35 and 6 + 40 =
    // 46.
    EXPECT_EQ(rc, CRect(5, 6, 35, 46));

    // Caret and clipboard.
    EXPECT_TRUE(child.CreateSolidCaret(2, 10));
    CWnd::SetCaretPos(CPoint(3, 4));
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(3, 4));
    ::DestroyCaret();
    ASSERT_TRUE(parent.OpenClipboard());
    EXPECT_EQ(CWnd::GetOpenClipboardWindow(), &parent);
    ::CloseClipboard();

    // A layered top-level window keeps its attributes.
    CWnd layered;
    ASSERT_TRUE(layered.CreateEx(WS_EX_LAYERED, AfxRegisterWndClass(0), _T("l"), WS_POPUP, 0, 0, 20, 20, nullptr,
                                 nullptr));
    // The colour key of 0 is ignored because LWA_ALPHA alone is set; for the same reason the query
    // below may pass null for it.
    EXPECT_TRUE(layered.SetLayeredWindowAttributes(0, 128, LWA_ALPHA));
    BYTE alpha = 0;
    DWORD flags = 0;
    EXPECT_TRUE(layered.GetLayeredWindowAttributes(nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, (DWORD)LWA_ALPHA);
}

}  // namespace

namespace {

// The leading fields of the owner-draw record, as the controls fill it.
struct OwnerDrawHead {
    // Laid over the real record by a cast, so order and types must match its beginning. The tests
    // send no more than this head, so a DrawItem that read later fields would run past its end.
    UINT CtlType, CtlID, itemID, itemAction, itemState;
    HWND hwndItem;
};

class COwnerDrawn : public CWnd {
public:
    int drawn = 0;
    int presubclassed = 0;
    void DrawItem(tagDRAWITEMSTRUCT* p) override {
        if (((OwnerDrawHead*)p)->itemID == 7) ++drawn;
    }
    void PreSubclassWindow() override { ++presubclassed; }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerDrawn, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

TEST_F(Windows, OwnerDrawReflectsToTheControlAndSubclassingIsAnnounced) {
    COwnerDrawn ctl;
    ASSERT_TRUE(ctl.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 5, 5), &parent, IDC_OTHER));
    EXPECT_EQ(ctl.presubclassed, 1);  // before WM_CREATE, from the creation hook
    // The item number 7 is what DrawItem looks for, and the window handle at the end names the
    // control the message is reflected to.
    OwnerDrawHead dis{4 /* a button */, IDC_OTHER, 7, 1, 0, ctl.m_hWnd};
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, IDC_OTHER, (LPARAM)&dis), TRUE);
    EXPECT_EQ(ctl.drawn, 1);

    // The window lives on without an object, so the record, which names the window and not the
    // object, can be sent again once another object has taken it.
    HWND h = ctl.UnsubclassWindow();
    COwnerDrawn again;
    ASSERT_TRUE(again.SubclassWindow(h));
    EXPECT_EQ(again.presubclassed, 1);
    parent.SendMessage(WM_DRAWITEM, IDC_OTHER, (LPARAM)&dis);
    EXPECT_EQ(again.drawn, 1);
    // Unchanged: after the handover the drawing goes to the new object alone.
    EXPECT_EQ(ctl.drawn, 1);
    // A window already owned by an object cannot be taken by another.
    COwnerDrawn third;
    EXPECT_FALSE(third.SubclassWindow(h));
}

}  // namespace

// ---------------------------------------------------------------- the cursor message passed up
namespace {

// Who heard WM_SETCURSOR on its way up from a child, in order.
std::vector<CString>& CursorHeard() {
    static std::vector<CString> heard;
    return heard;
}

// The top window sets the cursor.
class CCursorTop : public CWnd {
protected:
    BOOL OnSetCursor(CWnd*, UINT, UINT) {
        CursorHeard().push_back(_T("top"));
        // TRUE tells the windows below that the cursor is set; it is also the result the child's
        // SendMessage returns.
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCursorTop, CWnd)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

// Middle windows that each hear the message their own way, and pass it on.
class CMiddleMap : public CWnd {
protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
        CursorHeard().push_back(_T("map"));
        // The base class leads on to the default procedure, which hands the message to the parent.
        // Without this call the top window would not hear it.
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMiddleMap, CWnd)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

class CMiddleWindowProc : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The earliest of the three overrides: it sees the message before the message map is
        // consulted.
        if (message == WM_SETCURSOR) CursorHeard().push_back(_T("window proc"));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CMiddleOnWndMsg : public CWnd {
protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        // Called from WindowProc, at the point where the message is matched against the map.
        if (message == WM_SETCURSOR) CursorHeard().push_back(_T("on wnd msg"));
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

class CMiddleDefault : public CWnd {
protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The last of the three, reached when no map entry has handled the message.
        if (message == WM_SETCURSOR) CursorHeard().push_back(_T("default"));
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
};

// A window procedure of its own under the object's.
LRESULT CALLBACK HeardProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Runs when the object above passes the message to the procedure it replaced. DefWindowProcW
    // then sends it on to the parent window.
    if (m == WM_SETCURSOR) CursorHeard().push_back(_T("own proc"));
    return ::DefWindowProcW(h, m, w, l);
}

// A child passes WM_SETCURSOR up through a middle window to the top one,
// which sets the cursor: every class, override or procedure of the middle
// window's that treats the message hears it on the way, in the order of
// the windows, as from the first window of a class and from the next.
TEST(CursorMessage, EveryMiddleWindowThatTreatsItHearsItOnTheWay) {
    CCursorTop top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), _T("top"), WS_POPUP, 0, 0, 200, 100, nullptr, 0));
    WNDCLASSW wc{};
    wc.lpfnWndProc = HeardProc;
    wc.lpszClassName = L"AfxTestHeardProc";
    ::RegisterClassW(&wc);
    struct Case {
        const char* name;
        std::function<CWnd*()> make;
        std::vector<CString> heard;
    };
    const CRect place(0, 0, 100, 50);
    // Makes a window of the class library's own kind; null tells the loop that the creation
    // failed.
    const auto made = [&](CWnd* wnd) {
        return wnd->Create(nullptr, _T("middle"), WS_VISIBLE, place, &top, 1) ? wnd : nullptr;
    };
    // Starts from a window with a foreign procedure and puts the object over it, so that procedure
    // has to be heard as well.
    const auto subclassed = [&](CWnd* wnd) -> CWnd* {
        HWND h = ::CreateWindowExW(0, L"AfxTestHeardProc", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, top.m_hWnd,
                                   (HMENU)1, nullptr, nullptr);
        return wnd->SubclassWindow(h) ? wnd : nullptr;
    };
    // Each row lists the listeners in the order expected. The plain window comes again at the end
    // to show that the overriding classes before it have not changed how a plain one is treated.
    const Case cases[] = {
        {"plain", [&] { return made(new CWnd); }, {_T("top")}},
        {"subclassed plain", [&] { return subclassed(new CWnd); }, {_T("own proc"), _T("top")}},
        {"map", [&] { return made(new CMiddleMap); }, {_T("map"), _T("top")}},
        {"window proc", [&] { return made(new CMiddleWindowProc); }, {_T("window proc"), _T("top")}},
        {"on wnd msg", [&] { return made(new CMiddleOnWndMsg); }, {_T("on wnd msg"), _T("top")}},
        {"default", [&] { return made(new CMiddleDefault); }, {_T("default"), _T("top")}},
        {"plain again", [&] { return made(new CWnd); }, {_T("top")}},
    };
    for (const Case& c : cases) {
        // The second round uses a new window of the same class, so anything remembered about the
        // class from the first must still give the same result.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(::testing::Message() << c.name << " round " << round);
            std::unique_ptr<CWnd> middle(c.make());
            ASSERT_NE(middle, nullptr);
            CWnd child;
            ASSERT_TRUE(child.Create(nullptr, _T("child"), WS_VISIBLE, CRect(0, 0, 20, 20), middle.get(), 2));
            // Forgets the previous round and whatever the creation of the windows may have caused.
            CursorHeard().clear();
            // The low word is the hit test and the high word the mouse message behind it, as the
            // system sends them.
            EXPECT_EQ(child.SendMessage(WM_SETCURSOR, (WPARAM)child.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
            EXPECT_EQ(CursorHeard(), c.heard);
            // From the inside out, while the objects are alive; a plain CWnd does not delete
            // itself, so middle is left to its unique_ptr.
            child.DestroyWindow();
            middle->DestroyWindow();
        }
    }
    top.DestroyWindow();
}

}  // namespace

namespace {

// The owner of a child window is kept by the window object: commands and
// notifications sent to "the owner" reach the window set, not the parent.
TEST_F(Windows, ChildWindowKeepsTheOwnerItIsGiven) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), _T("frame"), WS_OVERLAPPEDWINDOW, 0, 0, 80, 60, nullptr,
                               nullptr));
    EXPECT_EQ(child.GetOwner(), nullptr);  // none set: the window system has none for a child
    child.SetOwner(&frame);
    EXPECT_EQ(child.GetOwner(), &frame);
    EXPECT_EQ(child.GetParent(), &parent);  // the owner is not the parent
    child.SetOwner(&parent);
    EXPECT_EQ(child.GetOwner(), &parent);
    child.SetOwner(nullptr);
    EXPECT_EQ(child.GetOwner(), nullptr);

    // A top-level window's owner is the window system's, as before.
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), _T("popup"), WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    popup.SetOwner(&frame);
    EXPECT_EQ(popup.GetOwner(), &frame);
    // For the popup the system itself records the owner, whereas for the child above the object
    // alone knew it.
    EXPECT_EQ(::GetWindow(popup.m_hWnd, GW_OWNER), frame.m_hWnd);

    // An owner that is gone is not answered.
    child.SetOwner(&frame);
    frame.DestroyWindow();
    // The child still had the frame set as its owner, so the answer must depend on whether that
    // window exists and not merely repeat what was stored.
    EXPECT_EQ(child.GetOwner(), nullptr);
}

}  // namespace

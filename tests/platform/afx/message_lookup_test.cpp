// Look-ups repeated on every message: message map entries over classes
// that share a base (each class keeps its own answer, a destructor's
// message goes to its own class, a registered entry set late is found) and window objects by handle (attached, detached and
// attached again, many windows in turn).
#include "afx/afx.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

UINT g_lateMessage = 0;  // set by the test, as a registration would

class CLookupBase : public CWnd {
public:
    std::vector<CString> log;

protected:
    LRESULT Note(LPCTSTR what, LRESULT result) {
        log.push_back(what);
        return result;
    }
    void OnTimer(UINT_PTR) { Note(_T("base timer"), 0); }
    LRESULT OnLate(WPARAM, LPARAM) { return Note(_T("late"), 5); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLookupBase, CWnd)
    ON_WM_TIMER()
    ON_REGISTERED_MESSAGE(g_lateMessage, &CLookupBase::OnLate)
END_MESSAGE_MAP()

// Its own timer handler and a size handler the base lacks.
class CLookupDerived : public CLookupBase {
protected:
    void OnTimer(UINT_PTR) { Note(_T("derived timer"), 0); }
    LRESULT OnSizeMessage(WPARAM, LPARAM) { return Note(_T("derived size"), 0); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLookupDerived, CLookupBase)
    ON_WM_TIMER()
    ON_MESSAGE(WM_SIZE, &CLookupDerived::OnSizeMessage)
END_MESSAGE_MAP()

// No handler of its own: the base's and CWnd's answers.
class CLookupPlain : public CLookupBase {};

TEST(MessageLookup, EachClassKeepsItsOwnHandlerOverManyRounds) {
    CLookupBase base;
    CLookupDerived derived;
    CLookupPlain plain;
    for (CLookupBase* w : {static_cast<CLookupBase*>(&base), static_cast<CLookupBase*>(&derived),
                           static_cast<CLookupBase*>(&plain)})
        ASSERT_TRUE(w->CreateEx(0, AfxRegisterWndClass(0), L"lookup", WS_POPUP, CRect(0, 0, 50, 50), NULL, 0));
    for (int round = 0; round < 3; ++round) {
        for (CLookupBase* w : {static_cast<CLookupBase*>(&base), static_cast<CLookupBase*>(&derived),
                               static_cast<CLookupBase*>(&plain)}) {
            w->log.clear();
            w->SendMessage(WM_TIMER, 1, 0);
            w->SendMessage(WM_SIZE, 0, MAKELPARAM(10, 10));
        }
        EXPECT_EQ(base.log, std::vector<CString>({_T("base timer")})) << round;
        EXPECT_EQ(derived.log, std::vector<CString>({_T("derived timer"), _T("derived size")})) << round;
        EXPECT_EQ(plain.log, std::vector<CString>({_T("base timer")})) << round;
        EXPECT_EQ(base.FindMessageEntry(WM_SIZE, 0, 0), nullptr);
        EXPECT_NE(derived.FindMessageEntry(WM_SIZE, 0, 0), nullptr);
    }
    for (CLookupBase* w : {static_cast<CLookupBase*>(&base), static_cast<CLookupBase*>(&derived),
                           static_cast<CLookupBase*>(&plain)})
        w->DestroyWindow();
}

// A base whose destructor still sends to its window: the message reaches the
// base's handler, as the derived part is gone by then.
std::vector<CString> g_teardownLog;

class CTeardownBase : public CWnd {
public:
    ~CTeardownBase() override {
        SendMessage(WM_TIMER, 1, 0);
        DestroyWindow();
    }

protected:
    void OnTimer(UINT_PTR) { g_teardownLog.push_back(_T("base timer")); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTeardownBase, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CTeardownDerived : public CTeardownBase {
protected:
    void OnTimer(UINT_PTR) { g_teardownLog.push_back(_T("derived timer")); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTeardownDerived, CTeardownBase)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(MessageLookup, ADestructorsMessageReachesTheClassBeingDestroyed) {
    g_teardownLog.clear();
    {
        CTeardownDerived w;
        ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), L"teardown", WS_POPUP, CRect(0, 0, 50, 50), NULL, 0));
        // Looked up for the whole object first, as every later message would.
        w.SendMessage(WM_TIMER, 1, 0);
        w.SendMessage(WM_TIMER, 1, 0);
    }
    EXPECT_EQ(g_teardownLog, std::vector<CString>({_T("derived timer"), _T("derived timer"), _T("base timer")}));
}

TEST(MessageLookup, ARegisteredEntrySetAfterALookUpIsFound) {
    CLookupPlain w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), L"late", WS_POPUP, CRect(0, 0, 50, 50), NULL, 0));
    // Unset, the entry answers nothing; set to a message looked up before,
    // it answers that message.
    g_lateMessage = 0;
    EXPECT_EQ(w.SendMessage(WM_USER - 1, 0, 0), 0);
    EXPECT_EQ(w.FindMessageEntry(WM_USER - 1, 0, 0), nullptr);
    g_lateMessage = WM_USER - 1;
    EXPECT_EQ(w.SendMessage(WM_USER - 1, 0, 0), 5);
    EXPECT_EQ(w.log, std::vector<CString>({_T("late")}));
    g_lateMessage = 0;
    EXPECT_EQ(w.FindMessageEntry(WM_USER - 1, 0, 0), nullptr);
    w.DestroyWindow();
}

// Children of two classes, one taking the creation notice its parent
// reflects to it, the other not: each keeps its own answer over rounds.
class CReflectTaker : public CWnd {
public:
    int notices = 0;

protected:
    void ParentNotify(UINT message, LPARAM) {
        if (message == WM_CREATE) ++notices;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectTaker, CWnd)
    ON_WM_PARENTNOTIFY_REFLECT()
END_MESSAGE_MAP()

class CReflectPlain : public CWnd {
public:
    int notices = 0;  // never counted: it takes no reflection
};

TEST(MessageLookup, AReflectedNoticeReachesOnlyTheClassThatTakesIt) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP, CRect(0, 0, 50, 50), NULL, 0));
    for (int round = 0; round < 3; ++round) {
        CReflectTaker taker;
        CReflectPlain plain;
        ASSERT_TRUE(plain.Create(AfxRegisterWndClass(0), L"plain", WS_CHILD, CRect(0, 0, 5, 5), &parent, 1));
        ASSERT_TRUE(taker.Create(AfxRegisterWndClass(0), L"taker", WS_CHILD, CRect(0, 0, 5, 5), &parent, 2));
        EXPECT_EQ(taker.notices, 1) << round;
        EXPECT_EQ(plain.notices, 0) << round;
        EXPECT_NE(taker.FindMessageEntry(WM_REFLECT_BASE + WM_PARENTNOTIFY, 0, 0), nullptr);
        EXPECT_EQ(plain.FindMessageEntry(WM_REFLECT_BASE + WM_PARENTNOTIFY, 0, 0), nullptr);
        taker.DestroyWindow();
        plain.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST(MessageLookup, WindowObjectsFollowAttachAndDetach) {
    CWnd made;
    ASSERT_TRUE(made.CreateEx(0, AfxRegisterWndClass(0), L"object", WS_POPUP, CRect(0, 0, 50, 50), NULL, 0));
    const HWND h = made.Detach();
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    CWnd first, second;
    ASSERT_TRUE(first.Attach(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &first);
    // A handle already attached stays with its object.
    EXPECT_FALSE(second.Attach(h));
    EXPECT_EQ(second.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &first);
    EXPECT_EQ(first.Detach(), h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    ASSERT_TRUE(second.Attach(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &second);
    second.DestroyWindow();
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(MessageLookup, ManyWindowsEachFindTheirObject) {
    std::vector<std::unique_ptr<CWnd>> windows;
    for (int i = 0; i < 300; ++i) {
        windows.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(windows.back()->CreateEx(0, AfxRegisterWndClass(0), L"many", WS_POPUP, CRect(0, 0, 5, 5), NULL, 0));
    }
    for (int round = 0; round < 2; ++round)
        for (auto& w : windows) ASSERT_EQ(CWnd::FromHandlePermanent(w->GetSafeHwnd()), w.get());
    for (auto& w : windows) w->DestroyWindow();
}

}  // namespace

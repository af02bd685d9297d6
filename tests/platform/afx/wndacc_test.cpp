// Window objects and accessibility: WM_GETOBJECT hands out the window's
// proxy, which runs its operations (the standard object answering the rest),
// windowless items reached from it by navigation and hit tests, errors
// instead of exceptions, and what happens when the window goes.
#include "afx/afx.h"
#include "tests/platform/ole/acc_support.h"
#include "tests/platform/user/input_fixture.h"

#include <string>

namespace {

using acctest::Id;
using acctest::NameOf;

// Every accessibility call unanswered, for items to override a few.
struct QuietAccessible : public IAccessible {
    // None of these stubs writes its out parameters, so a caller must check the result before
    // reading one. IUnknown's three methods stay pure here; the interface part built on this
    // struct has to supply them.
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

// Declared ahead because a row only stores a pointer to its window; the row methods that use that
// window are defined after CRowsWnd is complete.
class CRowsWnd;

// A windowless row of CRowsWnd: a command target whose interface map
// answers IAccessible, as the layer's items are made.
class CRowItem : public CCmdTarget {
public:
    // Rows are handed out through GetIDispatch, which needs automation enabled first.
    CRowItem(CRowsWnd* pOwner, int nIndex, CRect rect) : m_pOwner(pOwner), m_nIndex(nIndex), m_rect(rect) {
        EnableAutomation();
    }
    // Cuts outside clients off before the row's memory goes, since they may still hold references
    // to it.
    ~CRowItem() override { ExternalDisconnect(); }
    // The base version deletes the object. A row is a member of CRowsWnd, so dropping the last
    // reference must leave it in place, ready to be handed out again.
    void OnFinalRelease() override {}  // owned by the window object

    // The part derives from QuietAccessible, so whatever is not overridden below answers
    // E_NOTIMPL.
    BEGIN_INTERFACE_PART(Accessible, QuietAccessible)
        STDMETHOD(get_accName)(VARIANT varChild, BSTR* pszName) override;
        STDMETHOD(get_accParent)(IDispatch** ppdispParent) override;
        STDMETHOD(accNavigate)(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
        STDMETHOD(accLocation)(long* x, long* y, long* cx, long* cy, VARIANT varChild) override;
    END_INTERFACE_PART(Accessible)
    DECLARE_INTERFACE_MAP()

    CRowsWnd* m_pOwner;
    // Starts at 1 and equals the child id that CRowsWnd::Row accepts; accNavigate finds neighbours
    // by adding or subtracting 1.
    int m_nIndex;
    CRect m_rect;  // in the owner's client area
    // Module state current during the latest get_accName call, kept for a test to compare.
    AFX_MODULE_STATE* m_pStateSeen = nullptr;
};

// A window whose children are two windowless rows.
class CRowsWnd : public CWnd {
public:
    // The rows touch without overlapping: a rectangle excludes its bottom edge, so y = 19 is in
    // row 1 and y = 20 in row 2. Passing this so early is fine because the rows merely store it.
    CRowsWnd() : m_row1(this, 1, CRect(0, 0, 200, 20)), m_row2(this, 2, CRect(0, 20, 200, 40)) {
        // Without this call WM_GETOBJECT is answered with the standard object and the overrides
        // below are not reached, as the parent window in the first test shows.
        EnableActiveAccessibility();
    }
    // Any id but 1 and 2 gives null, CHILDID_SELF (0) included. Navigation relies on this to
    // notice that it has run off either end.
    CRowItem* Row(long id) { return id == 1 ? &m_row1 : id == 2 ? &m_row2 : nullptr; }
    BOOL m_bThrow = FALSE;

    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override {
        // Thrown before any argument is looked at, so the flag alone decides the outcome.
        if (m_bThrow) AfxThrowMemoryException();
        if (pszName == nullptr) return E_INVALIDARG;
        if (varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF) {
            *pszName = SysAllocString(L"Rows");
            return S_OK;
        }
        // Ids other than the window itself go to the base class.
        return CWnd::get_accName(varChild, pszName);
    }
    HRESULT get_accChildCount(long* pcount) override {
        if (pcount == nullptr) return E_INVALIDARG;
        *pcount = 2;
        return S_OK;
    }
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdisp) override {
        if (ppdisp == nullptr) return E_INVALIDARG;
        *ppdisp = nullptr;
        // lVal is read only when the variant holds a VT_I4. CHILDID_SELF maps to no row and is
        // refused like an unknown id, with *ppdisp already null.
        CRowItem* row = varChild.vt == VT_I4 ? Row(varChild.lVal) : nullptr;
        // Past this check the row exists; GetIDispatch(TRUE) then adds the reference that the
        // caller must release.
        if (row == nullptr) return E_INVALIDARG;
        *ppdisp = row->GetIDispatch(TRUE);
        return S_OK;
    }
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEnd) override {
        if (pvarEnd == nullptr) return E_INVALIDARG;
        // The out variant is initialised, not cleared, so its old contents are ignored and every
        // later return leaves it in a defined state.
        VariantInit(pvarEnd);
        if (varStart.vt != VT_I4) return E_INVALIDARG;
        // Only the steps from the window down to its first or last row are answered here; sideways
        // moves and other start ids go to the base class.
        if (varStart.lVal != CHILDID_SELF || (navDir != NAVDIR_FIRSTCHILD && navDir != NAVDIR_LASTCHILD))
            return CWnd::accNavigate(navDir, varStart, pvarEnd);
        pvarEnd->vt = VT_DISPATCH;
        // Row gets 1 or 2 here, so the result cannot be null. The added reference belongs to the
        // caller.
        pvarEnd->pdispVal = Row(navDir == NAVDIR_FIRSTCHILD ? 1 : 2)->GetIDispatch(TRUE);
        return S_OK;
    }
    HRESULT accHitTest(long x, long y, VARIANT* pvarChild) override {
        if (pvarChild == nullptr) return E_INVALIDARG;
        VariantInit(pvarChild);
        CPoint pt(x, y);
        // The point arrives in screen coordinates but the row rectangles are in client ones. Only
        // the copy is converted, because the base class call at the end needs the original x and
        // y.
        ScreenToClient(&pt);
        for (CRowItem* row : {&m_row1, &m_row2}) {
            if (row->m_rect.PtInRect(pt)) {
                pvarChild->vt = VT_DISPATCH;
                pvarChild->pdispVal = row->GetIDispatch(TRUE);
                return S_OK;
            }
        }
        return CWnd::accHitTest(x, y, pvarChild);  // the standard answer elsewhere
    }

private:
    // Being members, the rows live as long as the C++ object, which may outlast its window handle.
    CRowItem m_row1, m_row2;
};

BEGIN_INTERFACE_MAP(CRowItem, CCmdTarget)
    INTERFACE_PART(CRowItem, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

IMPLEMENT_EXTERNAL_IUNKNOWN(CRowItem, Accessible)
STDMETHODIMP CRowItem::XAccessible::get_accName(VARIANT, BSTR* pszName) {
    // The prologue finds pThis, the row around this part, and makes the row's module state current
    // until the method returns. The state recorded next is therefore the row's and not the
    // caller's.
    METHOD_PROLOGUE_EX(CRowItem, Accessible)
    pThis->m_pStateSeen = AfxGetModuleState();
    *pszName = SysAllocString((L"Row " + std::to_wstring(pThis->m_nIndex)).c_str());
    return S_OK;
}
STDMETHODIMP CRowItem::XAccessible::get_accParent(IDispatch** ppdisp) {
    // Asks the owner's window for its client object, so the client gets the same proxy as from
    // outside and not a pointer into CRowsWnd.
    METHOD_PROLOGUE(CRowItem, Accessible)
    return AccessibleObjectFromWindow(pThis->m_pOwner->m_hWnd, (DWORD)OBJID_CLIENT, IID_IDispatch, (void**)ppdisp);
}
STDMETHODIMP CRowItem::XAccessible::accNavigate(long navDir, VARIANT, VARIANT* pvarEnd) {
    METHOD_PROLOGUE(CRowItem, Accessible)
    VariantInit(pvarEnd);
    // Any direction other than NAVDIR_NEXT steps back here, so the direction itself is checked on
    // the next line. From row 2, next looks up Row(3), gets null and ends in S_FALSE with an empty
    // variant.
    CRowItem* next = pThis->m_pOwner->Row(pThis->m_nIndex + (navDir == NAVDIR_NEXT ? 1 : -1));
    if (next == nullptr || (navDir != NAVDIR_NEXT && navDir != NAVDIR_PREVIOUS)) return S_FALSE;
    pvarEnd->vt = VT_DISPATCH;
    pvarEnd->pdispVal = next->GetIDispatch(TRUE);
    return S_OK;
}
STDMETHODIMP CRowItem::XAccessible::accLocation(long* x, long* y, long* cx, long* cy, VARIANT) {
    METHOD_PROLOGUE(CRowItem, Accessible)
    CRect rc = pThis->m_rect;
    // Both corners move together, so the size is kept: row 2 reports a width of 200 and a height
    // of 20.
    pThis->m_pOwner->ClientToScreen(&rc);
    *x = rc.left;
    *y = rc.top;
    *cx = rc.Width();
    *cy = rc.Height();
    return S_OK;
}

class WndAccessibilityTest : public itest::InputTest {
protected:
    void SetUp() override {
        itest::InputTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                    100, 500, 400, nullptr, nullptr));
        // Created after the parent it needs. At 200 by 100 without a border, it leaves the client
        // area from y = 40 down free of rows, which the hit tests use.
        ASSERT_TRUE(rows.Create(nullptr, _T("rows text"), WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110), &parent, 5));
    }
    void TearDown() override {
        // A test may have destroyed this window already; the handle is then null.
        if (rows.m_hWnd) rows.DestroyWindow();
        parent.DestroyWindow();
        itest::InputTest::TearDown();
    }
    // The caller owns the returned reference. A failure is recorded without ending the test, and
    // the result may then be null.
    IAccessible* Client(CWnd& wnd) {
        IAccessible* p = nullptr;
        EXPECT_EQ(AccessibleObjectFromWindow(wnd.m_hWnd, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&p), S_OK);
        return p;
    }
    CWnd parent;
    CRowsWnd rows;
};

TEST_F(WndAccessibilityTest, TheProxyRunsTheWindowsOperationsAndTheStandardObjectTheRest) {
    IAccessible* acc = Client(rows);
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(NameOf(acc), L"Rows");  // the window's own answer
    VARIANT role;
    ASSERT_EQ(acc->get_accRole(Id(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);  // the standard object's
    long x, y, cx, cy;
    ASSERT_EQ(acc->accLocation(&x, &y, &cx, &cy, Id(CHILDID_SELF)), S_OK);
    CRect client;
    rows.GetClientRect(&client);
    rows.ClientToScreen(&client);
    // accLocation reports a position and a size, so the far corner is rebuilt before comparing.
    EXPECT_EQ(CRect(x, y, x + cx, y + cy), client);
    // The same proxy every time; the token of each answer is claimed.
    IAccessible* again = Client(rows);
    EXPECT_EQ(again, acc);
    // An answer to WM_GETOBJECT counts as pending until its token is turned back into an object;
    // zero means both requests above were completed.
    EXPECT_EQ(TavPendingAccessibleResults(), 0);
    again->Release();
    acc->Release();
    // Without the switch a window gets the standard object.
    IAccessible* plain = Client(parent);
    EXPECT_EQ(NameOf(plain), L"parent");
    plain->Release();
}

TEST_F(WndAccessibilityTest, WindowlessItemsAreWalkedByNavigationAndHitTests) {
    IAccessible* acc = Client(rows);
    VARIANT v;
    ASSERT_EQ(acc->accNavigate(NAVDIR_FIRSTCHILD, Id(CHILDID_SELF), &v), S_OK);
    IAccessible* first = acctest::FromVariant(v);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NameOf(first), L"Row 1");
    ASSERT_EQ(first->accNavigate(NAVDIR_NEXT, Id(CHILDID_SELF), &v), S_OK);
    IAccessible* second = acctest::FromVariant(v);
    EXPECT_EQ(NameOf(second), L"Row 2");
    EXPECT_EQ(second->accNavigate(NAVDIR_NEXT, Id(CHILDID_SELF), &v), S_FALSE);
    // Up again: the item's parent is the window's object.
    IDispatch* d = nullptr;
    ASSERT_EQ(second->get_accParent(&d), S_OK);
    // Wrapped in a variant so that the same helper can turn it into an IAccessible.
    v.vt = VT_DISPATCH;
    v.pdispVal = d;
    IAccessible* up = acctest::FromVariant(v);
    EXPECT_EQ(NameOf(up), L"Rows");
    up->Release();
    // Children by number, too.
    ASSERT_EQ(acc->get_accChild(Id(2), &d), S_OK);
    v.vt = VT_DISPATCH;
    v.pdispVal = d;
    IAccessible* child = acctest::FromVariant(v);
    EXPECT_EQ(NameOf(child), L"Row 2");
    child->Release();

    // Hit tests: the row under the point, the window elsewhere in it,
    // nothing outside.
    CPoint inRow2(50, 30), below(50, 80);
    // In client coordinates (50, 30) lies in row 2, which spans y 20 to 40, and (50, 80) lies
    // below both rows but inside the window.
    rows.ClientToScreen(&inRow2);
    rows.ClientToScreen(&below);
    ASSERT_EQ(acc->accHitTest(inRow2.x, inRow2.y, &v), S_OK);
    IAccessible* hit = acctest::FromVariant(v);
    EXPECT_EQ(NameOf(hit), L"Row 2");
    long x, y, cx, cy;
    ASSERT_EQ(hit->accLocation(&x, &y, &cx, &cy, Id(CHILDID_SELF)), S_OK);
    EXPECT_TRUE(CRect(x, y, x + cx, y + cy).PtInRect(inRow2));
    hit->Release();
    ASSERT_EQ(acc->accHitTest(below.x, below.y, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, CHILDID_SELF);
    // The parent starts at (100, 100) on the screen, so (5, 5) is outside both windows.
    EXPECT_EQ(acc->accHitTest(5, 5, &v), S_FALSE);
    EXPECT_EQ(v.vt, VT_EMPTY);
    // Calls through an item's interface run with its module state current.
    AFX_MODULE_STATE other;
    {
        // With another state current, the name call must switch to the row's own; otherwise
        // m_pStateSeen would end up as &other.
        AFX_MANAGE_STATE(&other)
        NameOf(first);
    }
    EXPECT_EQ(rows.Row(1)->m_pStateSeen, AfxGetAppModuleState());
    first->Release();
    second->Release();
    acc->Release();
}

TEST_F(WndAccessibilityTest, ExceptionsBecomeErrorsAndAGoneWindowDisconnects) {
    IAccessible* acc = Client(rows);
    rows.m_bThrow = TRUE;
    BSTR s = nullptr;
    // The exception must not cross the COM call, so the proxy turns it into the matching HRESULT.
    EXPECT_EQ(acc->get_accName(Id(CHILDID_SELF), &s), E_OUTOFMEMORY);
    rows.m_bThrow = FALSE;
    // An answer never claimed holds the proxy until the window goes.
    LRESULT token = rows.SendMessage(WM_GETOBJECT, 0, (LPARAM)(LONG)OBJID_CLIENT);
    // A usable token is positive. Sending the message directly leaves it unclaimed, unlike Client,
    // which collects the object as well.
    ASSERT_GT(token, 0);
    EXPECT_EQ(TavPendingAccessibleResults(), 1);
    // Other ids get the default processing.
    EXPECT_EQ(rows.SendMessage(WM_GETOBJECT, 0, (LPARAM)(LONG)OBJID_WINDOW), 0);
    rows.DestroyWindow();
    EXPECT_EQ(TavPendingAccessibleResults(), 0);
    // The reference in acc keeps the proxy alive after its window, so the call gets an error
    // instead of reaching a dead window.
    EXPECT_EQ(acc->get_accName(Id(CHILDID_SELF), &s), RPC_E_DISCONNECTED);
    long n = 0;
    EXPECT_EQ(acc->get_accChildCount(&n), RPC_E_DISCONNECTED);
    // Disconnecting does not give up the client's own reference.
    acc->Release();
}

TEST_F(WndAccessibilityTest, ItemsCutTheirOutsideClientsOffWhenTheyGo) {
    IAccessible* item = nullptr;
    ASSERT_EQ(rows.Row(1)->ExternalQueryInterface(&IID_IAccessible, (void**)&item), S_OK);
    LRESULT token = LresultFromObject(IID_IAccessible, 0, item);
    ASSERT_GT(token, 0);
    // Counted after the token is made, so the number includes both the reference in item and the
    // one the token holds.
    LONG refs = rows.Row(1)->m_dwRef;
    rows.Row(1)->ExternalDisconnect();
    // Just the token's reference is dropped; item still holds its own until the end of the test.
    EXPECT_EQ(rows.Row(1)->m_dwRef, refs - 1);
    IAccessible* claimed = nullptr;
    EXPECT_EQ(ObjectFromLresult(token, IID_IAccessible, 0, (void**)&claimed), E_INVALIDARG);
    item->Release();
}

TEST_F(WndAccessibilityTest, ModuleStatesSwitchTheResourceHandle) {
    AFX_MODULE_STATE other;
    // A made-up handle that is only compared and never used to load anything.
    other.m_hCurrentResourceHandle = (HINSTANCE)(ULONG_PTR)0x1234;
    HINSTANCE before = AfxGetResourceHandle();
    {
        // The switch lasts for this block; leaving it restores the previous state, which the
        // checks after the brace confirm.
        AFX_MANAGE_STATE(&other)
        EXPECT_EQ(AfxGetModuleState(), &other);
        EXPECT_EQ(AfxGetResourceHandle(), (HINSTANCE)(ULONG_PTR)0x1234);
    }
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxGetResourceHandle(), before);
    EXPECT_EQ(AfxGetStaticModuleState(), AfxGetAppModuleState());
}

// Creation and subclassing tell themselves apart in PreSubclassWindow.
class CInitProbe : public CWnd {
public:
    // Starts as a value that is neither null nor a real object, so a PreSubclassWindow that never
    // ran cannot pass for one that saw null.
    CWnd* seen = (CWnd*)1;
    void PreSubclassWindow() override { seen = AfxGetWndInit(); }
};

TEST_F(WndAccessibilityTest, TheWindowUnderCreationIsKnownUntilPreSubclassWindow) {
    CInitProbe created;
    ASSERT_TRUE(created.Create(nullptr, _T("c"), WS_CHILD, CRect(0, 0, 10, 10), &parent, 7));
    EXPECT_EQ(created.seen, &created);
    // The record is cleared once creation is done, so a later window cannot be mistaken for this
    // one.
    EXPECT_EQ(AfxGetWndInit(), nullptr);
    // Made through the plain API with no CWnd behind it, so that SubclassWindow has an existing
    // window to attach to.
    HWND plain = ::CreateWindowExW(0, AfxRegisterWndClass(0), L"s", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd, nullptr,
                                   nullptr, nullptr);
    CInitProbe subclassed;
    ASSERT_TRUE(subclassed.SubclassWindow(plain));
    // Attaching to an existing window creates nothing, hence null where the created probe saw
    // itself.
    EXPECT_EQ(subclassed.seen, nullptr);
    subclassed.DestroyWindow();
    created.DestroyWindow();
}

}  // namespace

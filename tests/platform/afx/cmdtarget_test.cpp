// Message maps without windows: command dispatch, ranges, routing to the
// base map, update handlers and handler queries.
#include "afx/afx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The gaps between ids matter to the tests: ID_B has no entry in either map, and 199 and 204 stay
// free so that both ends of the range ID_R1 to ID_R2 can be probed from outside. An entry for one
// of these would turn the expected misses into hits.
enum { ID_A = 100, ID_B = 101, ID_R1 = 200, ID_R2 = 203, ID_EX = 300, ID_BASEONLY = 400, ID_UPD = 500 };

class CBaseTarget : public CCmdTarget {
public:
    // Command handlers of both classes append here, so the size and order of the log show which
    // handler ran and how often.
    std::vector<CString> calls;

protected:
    void OnA() { calls.push_back(_T("base A")); }
    void OnBaseOnly() { calls.push_back(_T("base only")); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(ID_A, &CBaseTarget::OnA)
    ON_COMMAND(ID_BASEONLY, &CBaseTarget::OnBaseOnly)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    // Returned by OnEx. With FALSE the search goes on past the entry, finds nothing else for
    // ID_EX, and the command ends unhandled.
    BOOL exAnswer = FALSE;
    BOOL continueRouting = FALSE;

protected:
    void OnA() { calls.push_back(_T("derived A")); }
    void OnRange(UINT id) {
        CString s;
        s.Format(_T("range %u"), id);
        calls.push_back(s);
    }
    BOOL OnEx(UINT id) {
        calls.push_back(_T("ex"));
        return exAnswer;
    }
    // The state is set before ContinueRouting is called, so the item is already changed even when
    // the update is then reported as unhandled.
    void OnUpdateUpd(CCmdUI* pCmdUI) {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(1);
        if (continueRouting) pCmdUI->ContinueRouting();
    }
    // One handler serves ids 200 to 203 and tells them apart by m_nID: 203 is disabled, the others
    // enabled.
    void OnUpdateRange(CCmdUI* pCmdUI) { pCmdUI->Enable(pCmdUI->m_nID != ID_R2); }
    void OnNotifyCode(NMHDR* pNMHDR, LRESULT* pResult) { *pResult = 77; }
    void OnClicked() { calls.push_back(_T("clicked")); }
    DECLARE_MESSAGE_MAP()
};

// The ex handler shadows nothing in the base; the base's own entry for ID_EX
// is reached only when the ex handler declines.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(ID_A, &CDerivedTarget::OnA)
    ON_COMMAND_RANGE(ID_R1, ID_R2, &CDerivedTarget::OnRange)
    ON_COMMAND_EX(ID_EX, &CDerivedTarget::OnEx)
    ON_UPDATE_COMMAND_UI(ID_UPD, &CDerivedTarget::OnUpdateUpd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_R1, ID_R2, &CDerivedTarget::OnUpdateRange)
    ON_NOTIFY(-2, 7, &CDerivedTarget::OnNotifyCode)
    ON_CONTROL(BN_DOUBLECLICKED, 8, &CDerivedTarget::OnClicked)
END_MESSAGE_MAP()

// Records what an update handler did.
class CRecordingCmdUI : public CCmdUI {
public:
    // -1 is neither TRUE nor FALSE, so a field that no handler touched can be told from one that
    // was set.
    int enabled = -1;
    int checked = -1;
    // This replaces the base method, so it must set m_bEnableChanged itself; DoUpdate reads that
    // flag to learn whether a handler has already decided the state before it applies its default.
    void Enable(BOOL bOn) override {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int n) override { checked = n; }
};

TEST(CmdTarget, CommandsGoToTheMostDerivedHandlerThenTheBase) {
    CDerivedTarget t;
    EXPECT_TRUE(t.OnCmdMsg(ID_A, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(t.OnCmdMsg(ID_BASEONLY, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(t.OnCmdMsg(ID_B, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[0], _T("derived A"));
    EXPECT_EQ(t.calls[1], _T("base only"));
}

TEST(CmdTarget, RangesPassTheIdAndStopAtTheirEnds) {
    CDerivedTarget t;
    // The ids sent are 199, 200, 201, 203 and 204; the first and last miss the range, which leaves
    // three log entries with 203 at index 2.
    for (UINT id : {ID_R1 - 1u, (UINT)ID_R1, ID_R1 + 1u, (UINT)ID_R2, ID_R2 + 1u}) t.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(t.calls.size(), 3u);
    EXPECT_EQ(t.calls[0], _T("range 200"));
    EXPECT_EQ(t.calls[2], _T("range 203"));
}

TEST(CmdTarget, ExHandlerDecidesWhetherItHandled) {
    CDerivedTarget t;
    t.exAnswer = FALSE;
    EXPECT_FALSE(t.OnCmdMsg(ID_EX, CN_COMMAND, nullptr, nullptr));
    t.exAnswer = TRUE;
    EXPECT_TRUE(t.OnCmdMsg(ID_EX, CN_COMMAND, nullptr, nullptr));
    // The handler ran both times, so the log holds two entries although the first command was
    // reported as unhandled.
    EXPECT_EQ(t.calls.size(), 2u);
}

TEST(CmdTarget, HandlerInfoReportsWithoutRunning) {
    CDerivedTarget t;
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    // A non-null info turns the call into a query: the entry is looked up and stored but not
    // called. The entry comes from the base map, yet the target is the object itself.
    EXPECT_TRUE(t.OnCmdMsg(ID_BASEONLY, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &t);
    EXPECT_NE(info.pEntry, nullptr);
    EXPECT_TRUE(t.calls.empty());
    EXPECT_FALSE(t.OnCmdMsg(ID_B, CN_COMMAND, nullptr, &info));
}

TEST(CmdTarget, UpdateHandlersAndDisableWithoutHandler) {
    CDerivedTarget t;
    CRecordingCmdUI ui;
    ui.m_nID = ID_UPD;
    EXPECT_TRUE(ui.DoUpdate(&t, TRUE));
    EXPECT_EQ(ui.enabled, FALSE);
    EXPECT_EQ(ui.checked, 1);

    // No update handler: enabled exactly when a command handler exists.
    struct Case {
        UINT id;
        int enabled;
    } cases[] = {{ID_A, TRUE}, {ID_BASEONLY, TRUE}, {ID_B, FALSE}};
    // DoUpdate returns FALSE for all three ids because none has an update handler, and still sets
    // the state when its second argument is TRUE: ID_A and ID_BASEONLY have command handlers and
    // become enabled, ID_B has none and becomes disabled. With FALSE that default is skipped, so
    // enabled stays -1.
    for (const Case& c : cases) {
        CRecordingCmdUI u;
        u.m_nID = c.id;
        EXPECT_FALSE(u.DoUpdate(&t, TRUE)) << c.id;
        EXPECT_EQ(u.enabled, c.enabled) << c.id;
        CRecordingCmdUI v;
        v.m_nID = c.id;
        v.DoUpdate(&t, FALSE);
        EXPECT_EQ(v.enabled, -1) << c.id;  // left alone
    }

    // Range update handler sees each id.
    CRecordingCmdUI r1, r2;
    r1.m_nID = ID_R1;
    r2.m_nID = ID_R2;
    r1.DoUpdate(&t, TRUE);
    r2.DoUpdate(&t, TRUE);
    EXPECT_EQ(r1.enabled, TRUE);
    EXPECT_EQ(r2.enabled, FALSE);
    EXPECT_TRUE(t.calls.empty());  // updating never runs commands
}

TEST(CmdTarget, ContinueRoutingMakesTheUpdateUnhandled) {
    CDerivedTarget t;
    t.continueRouting = TRUE;
    CRecordingCmdUI ui;
    ui.m_nID = ID_UPD;
    // Sent straight through OnCmdMsg, so no default from DoUpdate can account for the state: the
    // FALSE in enabled comes from the handler, which ran before routing was continued.
    EXPECT_FALSE(t.OnCmdMsg(ID_UPD, (int)CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(ui.enabled, FALSE);
}

TEST(CmdTarget, NotificationsAndControlCodesMatchOnTheLowWord) {
    CDerivedTarget t;
    NMHDR hdr{};
    hdr.idFrom = 7;
    hdr.code = (UINT)-2;
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, &hdr};
    // The code travels in the low word and WM_NOTIFY in the high word: -2 becomes 0xFFFE, packed
    // as 0x004EFFFE. The map entry holds -2, so the match has to compare only the low 16 bits of
    // the code.
    EXPECT_TRUE(t.OnCmdMsg(7, (int)MAKELONG(-2, WM_NOTIFY), &notify, nullptr));
    EXPECT_EQ(result, 77);
    // Id 8 has a control entry but no notify entry, so the same code finds nothing there.
    EXPECT_FALSE(t.OnCmdMsg(8, (int)MAKELONG(-2, WM_NOTIFY), &notify, nullptr));
    // A notification without its data is not passed to a handler.
    EXPECT_FALSE(t.OnCmdMsg(7, (int)MAKELONG(-2, WM_NOTIFY), nullptr, nullptr));

    // A plain control code has no message in its high word, which is how it is told from a
    // notification; the id and the code must both match the entry.
    EXPECT_TRUE(t.OnCmdMsg(8, BN_DOUBLECLICKED, nullptr, nullptr));
    EXPECT_FALSE(t.OnCmdMsg(8, BN_CLICKED, nullptr, nullptr));
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0], _T("clicked"));
}

TEST(CmdTarget, ExternalReleaseDeletesAtZero) {
    // Static because the methods of a local class cannot use the automatic variables of the
    // function around it.
    static int finals = 0;
    class CCounted : public CCmdTarget {
    public:
        void OnFinalRelease() override {
            ++finals;
            // The base method is what deletes the object; an override that only counted would leak
            // it.
            CCmdTarget::OnFinalRelease();
        }
    };
    // A new target starts with one reference, held by its creator, so the counts run 2, 1, 0. It
    // must come from the heap because the last release deletes it.
    CCounted* p = new CCounted;
    EXPECT_EQ(p->ExternalAddRef(), 2u);
    EXPECT_EQ(p->ExternalRelease(), 1u);
    EXPECT_EQ(finals, 0);
    EXPECT_EQ(p->ExternalRelease(), 0u);
    EXPECT_EQ(finals, 1);
}

}  // namespace

namespace {

// Message maps of class templates.
template <typename T>
class CTemplated : public CCmdTarget {
public:
    T last{};
    void OnRange(UINT id) { last = (T)id; }
    DECLARE_MESSAGE_MAP()
};

// The template form also takes the name of the type parameter, since the map functions are
// themselves defined as templates for each T.
BEGIN_TEMPLATE_MESSAGE_MAP(CTemplated, T, CCmdTarget)
    ON_COMMAND_RANGE(10, 20, &CTemplated<T>::OnRange)
END_MESSAGE_MAP()

TEST(CmdTarget, TemplateClassesHaveMapsToo) {
    CTemplated<long> t;
    EXPECT_TRUE(t.OnCmdMsg(15, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(t.last, 15);
    EXPECT_FALSE(t.OnCmdMsg(21, CN_COMMAND, nullptr, nullptr));
}

}  // namespace

namespace {

// Interface maps: a nested interface per entry, found by QueryInterface,
// leading back to its owner; the automation interface shares the count.
const IID IID_IGreeter = {0x1d2c3b4a, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
const IID IID_ICounter = {0x1d2c3b4a, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
// Has no entry in either interface map and must stay that way, as the failing query depends on it.
const IID IID_INobody = {0x1d2c3b4a, 0x5555, 0x6666, {1, 2, 3, 4, 5, 6, 7, 8}};

struct IGreeter : public IUnknown {
    STDMETHOD(Greet)(int* pValue) = 0;
};
struct ICounter : public IUnknown {
    STDMETHOD_(LONG, Count)() = 0;
};

// Shared by all objects of the class, so a test must reset it before it counts.
int g_finalReleases = 0;

class CGreeterObject : public CCmdTarget {
public:
    // Without this call the object would not answer IID_IDispatch.
    CGreeterObject() { EnableAutomation(); }
    int m_value = 42;
    void OnFinalRelease() override {
        ++g_finalReleases;
        CCmdTarget::OnFinalRelease();
    }

    // Declares a nested class XGreeter and a member of that type inside the owner. The part has no
    // lifetime or count of its own; the three IUnknown methods declared here are written out below
    // and forward to the owner.
    BEGIN_INTERFACE_PART(Greeter, IGreeter)
        STDMETHOD(Greet)(int* pValue) override;
    END_INTERFACE_PART(Greeter)
    DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(CGreeterObject, CCmdTarget)
    INTERFACE_PART(CGreeterObject, IID_IGreeter, Greeter)
END_INTERFACE_MAP()

STDMETHODIMP_(ULONG) CGreeterObject::XGreeter::AddRef() {
    // Works out pThis from the address of the nested member and its offset in the owner, so no
    // back pointer is stored. This holds only while the part is embedded in its owner.
    METHOD_PROLOGUE(CGreeterObject, Greeter)
    return pThis->ExternalAddRef();
}
STDMETHODIMP_(ULONG) CGreeterObject::XGreeter::Release() {
    METHOD_PROLOGUE(CGreeterObject, Greeter)
    return pThis->ExternalRelease();
}
// Forwarding to the owner lets a caller reach the same set of interfaces from whichever one it
// holds.
STDMETHODIMP CGreeterObject::XGreeter::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    METHOD_PROLOGUE(CGreeterObject, Greeter)
    return (HRESULT)pThis->ExternalQueryInterface(&iid, ppvObj);
}
STDMETHODIMP CGreeterObject::XGreeter::Greet(int* pValue) {
    METHOD_PROLOGUE(CGreeterObject, Greeter)
    *pValue = pThis->m_value;
    return S_OK;
}

// A second base and a derived map: the base's interfaces stay answered.
class CExtra {
public:
    virtual ~CExtra() = default;
    // Gives the second base some size, so the distance from a nested part back to its owner
    // includes more than the first base class.
    int pad[5] = {0};
};

class CCountingGreeter : public CGreeterObject, public CExtra {
public:
    BEGIN_INTERFACE_PART(Counter, ICounter)
        STDMETHOD_(LONG, Count)() override;
    END_INTERFACE_PART(Counter)
    DECLARE_INTERFACE_MAP()
};

// Naming CGreeterObject as the base map is what keeps IGreeter reachable when this map has no
// match.
BEGIN_INTERFACE_MAP(CCountingGreeter, CGreeterObject)
    INTERFACE_PART(CCountingGreeter, IID_ICounter, Counter)
END_INTERFACE_MAP()

STDMETHODIMP_(ULONG) CCountingGreeter::XCounter::AddRef() {
    METHOD_PROLOGUE(CCountingGreeter, Counter)
    return pThis->ExternalAddRef();
}
STDMETHODIMP_(ULONG) CCountingGreeter::XCounter::Release() {
    METHOD_PROLOGUE(CCountingGreeter, Counter)
    return pThis->ExternalRelease();
}
STDMETHODIMP CCountingGreeter::XCounter::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    METHOD_PROLOGUE(CCountingGreeter, Counter)
    return (HRESULT)pThis->ExternalQueryInterface(&iid, ppvObj);
}
// Reads the count without taking a reference, so the caller sees exactly the references now held.
STDMETHODIMP_(LONG) CCountingGreeter::XCounter::Count() {
    METHOD_PROLOGUE(CCountingGreeter, Counter)
    return pThis->m_dwRef;
}

TEST(CmdTarget, InterfaceMapAnswersQueryInterfaceAndCountsReferences) {
    g_finalReleases = 0;
    CCountingGreeter* p = new CCountingGreeter;
    EXPECT_EQ(p->m_dwRef, 1);

    ICounter* pCounter = nullptr;
    // A successful query adds a reference, which takes the count from 1 to 2; the query for
    // IGreeter makes it 3.
    ASSERT_EQ((HRESULT)p->ExternalQueryInterface(&IID_ICounter, (void**)&pCounter), S_OK);
    ASSERT_NE(pCounter, nullptr);
    EXPECT_EQ(pCounter->Count(), 2);  // the nested object finds its owner

    // From one interface to another, and to the base class's.
    IGreeter* pGreeter = nullptr;
    ASSERT_EQ(pCounter->QueryInterface(IID_IGreeter, (void**)&pGreeter), S_OK);
    int value = 0;
    EXPECT_EQ(pGreeter->Greet(&value), S_OK);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(pCounter->Count(), 3);

    // IUnknown is the first interface of the most derived map; IDispatch the
    // automation interface.
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(pGreeter->QueryInterface(IID_IUnknown, (void**)&pUnk), S_OK);
    EXPECT_EQ((void*)pUnk, (void*)pCounter);
    IDispatch* pDisp = nullptr;
    ASSERT_EQ(pUnk->QueryInterface(IID_IDispatch, (void**)&pDisp), S_OK);
    // FALSE asks for the pointer without a further reference, which keeps the total at 5 further
    // down.
    EXPECT_EQ(pDisp, p->GetIDispatch(FALSE));
    EXPECT_EQ(CCmdTarget::FromIDispatch(pDisp), static_cast<CCmdTarget*>(p));
    // Starts at 9 so that the 0 read back must have been written by the call.
    UINT n = 9;
    EXPECT_EQ(pDisp->GetTypeInfoCount(&n), S_OK);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(pDisp->Invoke(1, IID_NULL, 0, 0, nullptr, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);

    // Starts non-null to show that a failed query clears the pointer; it adds no reference either,
    // so the count remains 5.
    void* pNone = (void*)1;
    EXPECT_EQ((HRESULT)p->ExternalQueryInterface(&IID_INobody, &pNone), E_NOINTERFACE);
    EXPECT_EQ(pNone, nullptr);
    EXPECT_EQ(pCounter->Count(), 5);

    // Every reference goes through the owner's count; the last deletes it.
    pDisp->Release();
    // The four interface releases take the count from 5 to 1. The last one belongs to p, and after
    // it neither p nor an interface pointer may be used.
    pUnk->Release();
    pGreeter->Release();
    pCounter->Release();
    EXPECT_EQ(g_finalReleases, 0);
    p->ExternalRelease();
    EXPECT_EQ(g_finalReleases, 1);
}

TEST(CmdTarget, NoDispatchWithoutAutomation) {
    CCmdTarget t;
    // TRUE would add a reference on success; the count checked at the end shows that a failed
    // request leaves it at 1.
    EXPECT_EQ(t.GetIDispatch(TRUE), nullptr);
    EXPECT_EQ(t.GetInterface(&IID_IDispatch), nullptr);
    EXPECT_EQ(t.GetInterface(&IID_IUnknown), nullptr);
    EXPECT_EQ(t.m_dwRef, 1);
}

}  // namespace

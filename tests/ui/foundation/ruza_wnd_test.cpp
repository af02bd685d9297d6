// The layer's window base: font, right-to-left changes, drawing-mode flags
// and the accessible answers.
#include "ui/foundation/RuzaWnd.h"
#include "ui/foundation/RuzaAppWorkspace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises the window base by sending real messages to live windows and by reading its accessible
// answers through IAccessible. Each window fixture makes a visible parent and a child of the class
// under test, and destroying the parent ends both windows. For the accessible tests a getter call
// reaches UpdateAccChildData, which fills m_AccData, and the getter then answers from that record.
// The item at the end is queried directly through COM and borrows a window as its host. The
// accessibility switch is global, so the fixture that changes it turns it on again afterwards.
class CProbeWnd : public CRuzaWnd {
public:
    std::vector<BOOL> rtlChanges;
    int paints = 0;
    void OnRTLChanged(BOOL isRTL) override { rtlChanges.push_back(isRTL); }

protected:
    void OnPaint() {
        ++paints;
        // Constructing the paint DC validates the update region. Without it the window would stay
        // invalid and WM_PAINT would come again, so neither the paint count nor GetUpdateRect
        // could be relied on.
        CPaintDC dc(this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CRuzaWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class RuzaWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                    300, 200, nullptr, nullptr));
        ASSERT_TRUE(wnd.Create(nullptr, _T("probe"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &parent, 1));
        // The first paint of a new visible window is forced out here and then taken off the count.
        // Otherwise it would still be pending and would be mistaken for a repaint caused by the
        // test.
        wnd.UpdateWindow();
        wnd.paints = 0;
    }
    // The child window goes with its parent, while both C++ objects live on until the fixture
    // itself is destroyed.
    void TearDown() override { parent.DestroyWindow(); }

    CWnd parent;
    CProbeWnd wnd;
};

TEST_F(RuzaWndTest, SetFontStoresTheHandleAndRepaintsOnlyWhenAsked) {
    HFONT font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    wnd.SendMessage(WM_SETFONT, (WPARAM)font, 0);
    EXPECT_EQ((HFONT)wnd.SendMessage(WM_GETFONT), font);
    EXPECT_EQ(wnd.paints, 0);
    CRect update;
    // No invalid area may remain either; a count of zero alone could also mean that a paint is
    // still waiting.
    EXPECT_FALSE(wnd.GetUpdateRect(&update));

    // The low word of lParam is the redraw flag. No message loop runs in the test, so a count of
    // one right afterwards means the window painted while handling the message.
    wnd.SendMessage(WM_SETFONT, (WPARAM)font, MAKELPARAM(TRUE, 0));
    EXPECT_EQ(wnd.paints, 1);
}

TEST_F(RuzaWndTest, OnlyALayoutDirectionChangeIsReported) {
    wnd.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    EXPECT_TRUE(wnd.rtlChanges.empty());
    wnd.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    wnd.ModifyStyle(0, WS_BORDER);  // a plain style change says nothing
    // Two extended bits are removed in one call, and just the layout bit matters. Of the four
    // style changes two are reported: TRUE when the layout bit is set and FALSE when it goes.
    wnd.ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_CLIENTEDGE, 0);
    EXPECT_EQ(wnd.rtlChanges, (std::vector<BOOL>{TRUE, FALSE}));
}

TEST_F(RuzaWndTest, DialogsSetTheDrawingModesThroughTheirMessages) {
    EXPECT_EQ(wnd.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE), 0);
    EXPECT_TRUE(wnd.IsVisualManagerMode());
    // The two modes are separate flags, so switching one on must leave the other as it was.
    EXPECT_FALSE(wnd.IsAeroMode());
    EXPECT_EQ(wnd.SendMessage(RUZA_ONSETCONTROLAERO, TRUE), 0);
    EXPECT_TRUE(wnd.IsAeroMode());
    wnd.SendMessage(RUZA_ONSETCONTROLVMMODE, FALSE);
    EXPECT_FALSE(wnd.IsVisualManagerMode());
    EXPECT_NE(RUZA_ONSETCONTROLVMMODE, RUZA_ONSETCONTROLAERO);
}

TEST_F(RuzaWndTest, PressAndHoldIsSwitchedOff) {
    EXPECT_EQ(wnd.SendMessage(WM_TABLET_QUERYSYSTEMGESTURESTATUS), 1);
}

}  // namespace

// ---------------------------------------------------------------- accessible answers

#include "ole/oleacc.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/foundation/RuzaBaseAccessibleObject.h"
#include "ui/foundation/RuzaSystemData.h"

namespace {

// One row serves twice: the window below copies it into its record, and the tests compare the
// answers with the same values.
struct Child {
    const TCHAR* name;
    const TCHAR* value;
    const TCHAR* description;
    const TCHAR* keys;
    const TCHAR* help;
    const TCHAR* action;
    int role;
    DWORD state;
    CRect rect;  // client coordinates of the window
};

// Identifiers start at 1, so child 1 is row 0. The second row has empty texts and a zero state, to
// tell an empty answer from a filled one.
const Child kChildren[] = {
    {_T("First"), _T("1"), _T("the first"), _T("Alt+F"), _T("help 1"), _T("Press"), ROLE_SYSTEM_PUSHBUTTON,
     STATE_SYSTEM_FOCUSABLE, CRect(0, 0, 40, 20)},
    {_T(""), _T(""), _T(""), _T(""), _T(""), _T(""), ROLE_SYSTEM_SEPARATOR, 0, CRect(50, 0, 60, 20)},
};

// A window with two accessible children described through the record.
class CAccessibleWnd : public CRuzaWnd {
public:
    std::vector<long> asked;
    // Fills m_AccData for one identifier and returns whether there is anything to say. The record
    // is cleared first, so a text of the child asked before cannot show through. Values above 2
    // are taken as packed points, 1 and 2 pick a row, and zero or less returns FALSE with the
    // record empty.
    BOOL UpdateAccChildData(long childId) override {
        asked.push_back(childId);
        m_AccData.Clear();
        if (childId > 2) {
            // A packed screen point: a hit over the second child.
            CRect second = kChildren[1].rect;
            ClientToScreen(second);
            // The casts to short keep the sign of coordinates left of or above the primary screen.
            // For example 0x00410073 unpacks to x 115 and y 65. PtInRect leaves out the right and
            // bottom edges.
            m_AccData.m_nAccHit = second.PtInRect(CPoint((short)LOWORD(childId), (short)HIWORD(childId)));
            return TRUE;
        }
        if (childId < 1)
            return FALSE;
        const Child& c = kChildren[childId - 1];
        m_AccData.m_strAccName = c.name;
        m_AccData.m_strAccValue = c.value;
        m_AccData.m_strDescription = c.description;
        m_AccData.m_strAccKeys = c.keys;
        m_AccData.m_strAccHelp = c.help;
        m_AccData.m_strAccDefAction = c.action;
        m_AccData.m_nAccRole = c.role;
        m_AccData.m_dwAccState = c.state;
        m_AccData.m_rectAccLocation = c.rect;
        // The table holds client coordinates, but IAccessible gives locations in screen
        // coordinates, so the rectangle is converted before it is answered.
        ClientToScreen(m_AccData.m_rectAccLocation);
        return TRUE;
    }
    HRESULT get_accChildCount(long* count) override {
        *count = 2;
        return S_OK;
    }
};

// Writes lVal whatever type is asked for. With VT_BSTR the variant holds a number where a string
// pointer belongs, so it must not be passed to VariantClear, which would try to free it.
VARIANT Id(LONG id, VARTYPE vt = VT_I4) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = vt;
    v.lVal = id;
    return v;
}

// A BSTR answer as text ("<null>" when none was given).
struct Text {
    BSTR b = nullptr;
    // Frees whatever the getter left in b; SysFreeString accepts null, so an unanswered text needs
    // no check.
    ~Text() { ::SysFreeString(b); }
    std::wstring str() const { return b == nullptr ? L"<null>" : std::wstring(b); }
};

class AccessibleWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGlobalData().accessibilitySupport = TRUE;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                    50, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(wnd.Create(nullptr, _T("Bar"), WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &parent, 1));
        // This sends WM_GETOBJECT to the window and returns a counted reference, which TearDown
        // has to release.
        ASSERT_EQ(::AccessibleObjectFromWindow(wnd, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&acc), S_OK);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, and then there may be no object
        // yet. The reference is given back before the window goes.
        if (acc != nullptr)
            acc->Release();
        parent.DestroyWindow();
        GetGlobalData().accessibilitySupport = TRUE;
    }

    CWnd parent;
    CAccessibleWnd wnd;
    IAccessible* acc = nullptr;
};

TEST_F(AccessibleWndTest, TextsOfTheWindowAndItsChildren) {
    using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
    // Every getter here has the same signature, so one loop can call them through a member
    // pointer. The rows hold what differs between getters; the answers expected for the empty
    // child 2 and for a null pointer are the same throughout and stand in the loop.
    struct Row {
        const char* what;
        Getter get;
        HRESULT self;
        const wchar_t* selfText;
        const wchar_t* first;
        HRESULT other;  // child -1
    } rows[] = {
        {"name", &IAccessible::get_accName, S_OK, L"Bar", L"First", S_OK},
        {"value", &IAccessible::get_accValue, S_FALSE, L"<null>", L"1", S_FALSE},
        {"description", &IAccessible::get_accDescription, S_OK, L"Bar", L"the first", S_FALSE},
        {"shortcut", &IAccessible::get_accKeyboardShortcut, S_OK, L"", L"Alt+F", S_FALSE},
        {"help", &IAccessible::get_accHelp, S_OK, L"ControlPane", L"help 1", S_FALSE},
        {"action", &IAccessible::get_accDefaultAction, S_FALSE, L"<null>", L"Press", S_FALSE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Text self, first, second, other;
        EXPECT_EQ((acc->*r.get)(Id(0), &self.b), r.self);
        EXPECT_EQ(self.str(), r.selfText);
        EXPECT_EQ((acc->*r.get)(Id(1), &first.b), S_OK);
        EXPECT_EQ(first.str(), r.first);
        // An empty text of a child is no answer, and the out pointer says so.
        second.b = ::SysAllocString(L"stale");
        // An out parameter's old value is not the callee's to free. The stale string is therefore
        // remembered and freed here, while the getter is expected to overwrite the pointer with
        // null.
        BSTR keep = second.b;
        EXPECT_EQ((acc->*r.get)(Id(2), &second.b), S_FALSE);
        ::SysFreeString(keep);
        EXPECT_EQ(second.str(), L"<null>");
        other.b = ::SysAllocString(L"stale");
        keep = other.b;
        // Identifier -1 names no child. The name getter still reports S_OK with a null text, while
        // the other five report S_FALSE.
        EXPECT_EQ((acc->*r.get)(Id(-1), &other.b), r.other);
        ::SysFreeString(keep);
        EXPECT_EQ(other.str(), L"<null>");
        EXPECT_EQ((acc->*r.get)(Id(1), nullptr), E_INVALIDARG);
    }
    // The window has no default action of its own, whatever it is handed.
    EXPECT_EQ(acc->get_accDefaultAction(Id(0), nullptr), S_FALSE);
}

TEST_F(AccessibleWndTest, RolesStatesAndIdentifiers) {
    // Both results start at -1, so -1 in a row means that the call left the value alone. The role
    // getter accepts more identifiers than the state getter: -3 gets a push button role but no
    // state.
    struct Row {
        VARIANT id;
        HRESULT role;
        LONG roleValue;
        HRESULT state;
        LONG stateValue;
    } rows[] = {
        {Id(0), S_OK, ROLE_SYSTEM_TOOLBAR, S_OK, STATE_SYSTEM_DEFAULT},
        {Id(1), S_OK, ROLE_SYSTEM_PUSHBUTTON, S_OK, STATE_SYSTEM_FOCUSABLE},
        {Id(2), S_OK, ROLE_SYSTEM_SEPARATOR, S_OK, 0},
        {Id(-3), S_OK, ROLE_SYSTEM_PUSHBUTTON, E_INVALIDARG, -1},
        {Id(0, VT_BSTR), S_OK, ROLE_SYSTEM_PUSHBUTTON, E_INVALIDARG, -1},
        {Id(5, VT_BSTR), E_INVALIDARG, -1, E_INVALIDARG, -1},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.id.lVal);
        VARIANT role = Id(-1), state = Id(-1);
        EXPECT_EQ(acc->get_accRole(r.id, &role), r.role);
        EXPECT_EQ(role.lVal, r.roleValue);
        EXPECT_EQ(acc->get_accState(r.id, &state), r.state);
        EXPECT_EQ(state.lVal, r.stateValue);
    }
    EXPECT_EQ(acc->get_accRole(Id(0), nullptr), E_INVALIDARG);
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, Id(1)), E_FAIL);
}

TEST_F(AccessibleWndTest, LocationsHitTestsAndParent) {
    long x = 0, y = 0, cx = 0, cy = 0;
    EXPECT_EQ(acc->accLocation(&x, &y, &cx, &cy, Id(0)), S_OK);
    CRect window;
    wnd.GetWindowRect(window);
    // The answer holds a width and a height, not a right and bottom edge, so the rectangle is
    // rebuilt from a point and a size. The window itself is located by its whole window rectangle.
    EXPECT_EQ(CRect(CPoint((int)x, (int)y), CSize((int)cx, (int)cy)), window);
    EXPECT_EQ(acc->accLocation(&x, &y, &cx, &cy, Id(2)), S_OK);
    // The child window has no border, so its client origin is its top left corner. Client
    // rectangle (50, 0, 60, 20) therefore lies 50 to 60 to the right of that corner.
    EXPECT_EQ(CRect(CPoint((int)x, (int)y), CSize((int)cx, (int)cy)), CRect(window.left + 50, window.top, window.left + 60, window.top + 20));
    EXPECT_EQ(acc->accLocation(nullptr, &y, &cx, &cy, Id(0)), E_INVALIDARG);
    // Any other identifier: S_OK, and nothing is written.
    x = y = cx = cy = 77;
    EXPECT_EQ(acc->accLocation(&x, &y, &cx, &cy, Id(-4)), S_OK);
    EXPECT_EQ(CRect((int)x, (int)y, (int)cx, (int)cy), CRect(77, 77, 77, 77));

    // The point goes to the window packed as one identifier; a hit answers
    // that packed value, anything else the window itself.
    struct HitRow {
        // The points lie over the second child, over the first child and just right of the window.
        // UpdateAccChildData reports a hit for the second child alone, so the point over the first
        // one is answered with the window itself.
        CPoint at;
        LONG answer;
    } hits[] = {
        {CPoint(window.left + 55, window.top + 5), (LONG)MAKELONG(window.left + 55, window.top + 5)},
        {CPoint(window.left + 5, window.top + 5), CHILDID_SELF},
        {CPoint(window.right + 5, window.top), CHILDID_SELF},
    };
    for (const HitRow& h : hits) {
        SCOPED_TRACE(h.at.x);
        VARIANT hit = Id(-1);
        // Clearing the list for each point lets the last check prove that the hit test asked
        // exactly once, with the packed point.
        wnd.asked.clear();
        EXPECT_EQ(acc->accHitTest(h.at.x, h.at.y, &hit), S_OK);
        EXPECT_EQ(hit.vt, VT_I4);
        EXPECT_EQ(hit.lVal, h.answer);
        EXPECT_EQ(wnd.asked, std::vector<long>{(long)MAKELONG(h.at.x, h.at.y)});
    }
    EXPECT_EQ(acc->accHitTest(0, 0, nullptr), E_INVALIDARG);

    IDispatch* parentObject = nullptr;
    EXPECT_EQ(acc->get_accParent(&parentObject), S_OK);
    ASSERT_NE(parentObject, nullptr);
    // The parent comes back with a reference that the caller owns.
    parentObject->Release();
    EXPECT_EQ(acc->get_accParent(nullptr), E_INVALIDARG);
    IDispatch* child = nullptr;
    EXPECT_EQ(acc->get_accChild(Id(0), &child), E_INVALIDARG);
}

TEST_F(AccessibleWndTest, WithoutTheLayersSupportClientsGetTheStandardObject) {
    GetGlobalData().accessibilitySupport = FALSE;
    // An answer of zero to WM_GETOBJECT makes the system build its standard object. The client
    // below therefore still gets an interface, but without the toolbar role.
    EXPECT_EQ(wnd.SendMessage(WM_GETOBJECT, 0, (LPARAM)OBJID_CLIENT), 0);
    IAccessible* standard = nullptr;
    ASSERT_EQ(::AccessibleObjectFromWindow(wnd, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&standard), S_OK);
    VARIANT role = Id(-1);
    EXPECT_EQ(standard->get_accRole(Id(0), &role), S_OK);
    EXPECT_NE(role.lVal, ROLE_SYSTEM_TOOLBAR);
    standard->Release();
}

// The calls build on each other: the mode stays off for null and for a plain window, is turned on
// by the dialog, survives the unmade dialog and is turned off by the page.
TEST_F(RuzaWndTest, TheVisualManagerModeComesFromTheParentDialogOrPage) {
    CRuzaDialog dialog;
    dialog.m_bVisualManagerStyle = TRUE;
    ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), _T("d"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    wnd.InheritVMModeFromParent(nullptr);
    EXPECT_FALSE(wnd.IsVisualManagerMode());
    wnd.InheritVMModeFromParent(&parent);  // any other parent leaves it
    EXPECT_FALSE(wnd.IsVisualManagerMode());
    wnd.InheritVMModeFromParent(&dialog);
    EXPECT_TRUE(wnd.IsVisualManagerMode());
    CRuzaDialog unmade;
    // FALSE is the telling value here: had it been read, the mode would have gone off.
    unmade.m_bVisualManagerStyle = FALSE;
    wnd.InheritVMModeFromParent(&unmade);  // a parent without a window says nothing
    EXPECT_TRUE(wnd.IsVisualManagerMode());
    CRuzaPropertyPage page;
    ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    wnd.InheritVMModeFromParent(&page);
    EXPECT_FALSE(wnd.IsVisualManagerMode());
    // These popups have no parent, so the fixture does not destroy them, and their windows must go
    // before the local objects do.
    page.DestroyWindow();
    dialog.DestroyWindow();
}

// ---------------------------------------------------------------- items

class CAccessibleItem : public CRuzaBaseAccessibleObject {
public:
    CWnd* host = nullptr;
    CWnd* GetParentWnd() override { return host; }
    // The item's own data goes into the record passed in, whereas a child's data goes into
    // m_AccData. The two therefore do not overwrite each other.
    BOOL GetAccData(CWnd*, CRuzaAccessibilityData& data) override {
        data.Clear();
        data.m_strAccName = _T("Item");
        data.m_strAccDefAction = _T("Open");
        data.m_nAccRole = ROLE_SYSTEM_CELL;
        data.m_dwAccState = STATE_SYSTEM_SELECTED;
        return TRUE;
    }
    // Child 1 gets a name and nothing else, which leaves its shortcut and help empty for the
    // checks below.
    BOOL UpdateAccChildData(long childId) override {
        m_AccData.Clear();
        if (childId == 1)
            m_AccData.m_strAccName = _T("Part");
        return childId == 1;
    }
};

TEST(AccessibleItemTest, AnswersThroughTheInterface) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                              nullptr));
    CAccessibleItem item;
    IAccessible* acc = nullptr;
    // The item is a local object, so it must not be deleted by its reference count. Each reference
    // taken through the interface is released again before the test ends.
    ASSERT_EQ((HRESULT)item.ExternalQueryInterface(&IID_IAccessible, (void**)&acc), S_OK);
    IDispatch* disp = nullptr;
    ASSERT_EQ(acc->QueryInterface(IID_IDispatch, (void**)&disp), S_OK);
    // FALSE asks for the pointer without adding a reference, so one Release is enough for disp.
    EXPECT_EQ(disp, item.GetIDispatch(FALSE));
    disp->Release();

    // Without a window the item has nothing to say about itself.
    Text name;
    EXPECT_EQ(acc->get_accName(Id(0), &name.b), S_OK);
    EXPECT_EQ(name.str(), L"<null>");
    VARIANT state = Id(-1);
    EXPECT_EQ(acc->get_accState(Id(0), &state), E_INVALIDARG);

    item.host = &host;
    Text own, action, part, keys, help, ownHelp, badHelp;
    EXPECT_EQ(acc->get_accName(Id(0), &own.b), S_OK);
    EXPECT_EQ(own.str(), L"Item");
    EXPECT_EQ(acc->get_accDefaultAction(Id(0), &action.b), S_OK);
    EXPECT_EQ(action.str(), L"Open");
    EXPECT_EQ(acc->get_accName(Id(1), &part.b), S_OK);
    EXPECT_EQ(part.str(), L"Part");
    // A child's shortcut and help are answered also when empty.
    EXPECT_EQ(acc->get_accKeyboardShortcut(Id(1), &keys.b), S_OK);
    EXPECT_EQ(keys.str(), L"");
    EXPECT_EQ(acc->get_accHelp(Id(1), &help.b), S_OK);
    EXPECT_EQ(acc->get_accHelp(Id(0), &ownHelp.b), S_FALSE);
    // An unknown child is an error for an item's help, whereas the window above answers the same
    // kind of request with S_FALSE.
    EXPECT_EQ(acc->get_accHelp(Id(-2), &badHelp.b), E_INVALIDARG);
    VARIANT role = Id(-1);
    EXPECT_EQ(acc->get_accRole(Id(0), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CELL);
    EXPECT_EQ(acc->get_accState(Id(0), &state), S_OK);
    EXPECT_EQ(state.lVal, STATE_SYSTEM_SELECTED);
    EXPECT_EQ(acc->get_accRole(Id(3, VT_BSTR), &role), E_INVALIDARG);

    for (HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*) :
         {&IAccessible::get_accName, &IAccessible::get_accValue, &IAccessible::get_accDescription,
          &IAccessible::get_accKeyboardShortcut, &IAccessible::get_accDefaultAction, &IAccessible::get_accHelp})
        EXPECT_EQ((acc->*get)(Id(1), nullptr), E_INVALIDARG);

    // A pointer that is not null, so the check can see the call clear it. It is compared and not
    // called through.
    IDispatch* child = reinterpret_cast<IDispatch*>(&item);
    EXPECT_EQ(acc->get_accChild(Id(1), &child), S_FALSE);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(acc->get_accChild(Id(1, VT_BSTR), &child), E_INVALIDARG);
    VARIANT focus;
    EXPECT_EQ(acc->get_accFocus(&focus), E_NOTIMPL);
    EXPECT_EQ(acc->get_accFocus(nullptr), E_INVALIDARG);
    // The item names a default action, "Open", yet asking to perform it reports S_FALSE.
    EXPECT_EQ(acc->accDoDefaultAction(Id(0)), S_FALSE);
    long count = -1;
    EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
    // The count stays zero even though child 1 answers to its identifier.
    EXPECT_EQ(count, 0);
    acc->Release();
    host.DestroyWindow();
}

}  // namespace

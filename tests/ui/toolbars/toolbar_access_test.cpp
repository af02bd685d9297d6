// The toolbar as an accessible object (children, navigation, hit testing,
// the default action), the common-control toolbar queries with good and bad
// arguments, and the chevron's popup: its items and the hidden button each
// one runs.
#include "ToolbarTestSupport.h"

#include "controls/toolbarmsg.h"
#include "ole/oleacc.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <memory>

using tbtest::ToolbarWindowTest;

namespace {

// Wraps an id for the bar's accessibility calls. Id 0 is CHILDID_SELF and means the bar itself,
// while its children count from 1. The type must be VT_I4, since the calls tested here answer any
// other type with E_INVALIDARG.
VARIANT Child(long id) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

class ToolbarAccess : public ToolbarWindowTest {};

// A menu button that says its menu is open.
class COpenMenuButton : public CRuzaToolbarMenuButton {
public:
    explicit COpenMenuButton(UINT id) : CRuzaToolbarMenuButton(id, NULL, -1, _T("M")) {}
    // Claims an open menu without any popup window existing, so the bar's queries can meet that
    // state while no menu loop runs.
    BOOL IsDroppedDown() const override { return TRUE; }
};

}  // namespace

TEST_F(ToolbarAccess, NavigationTable) {
    // The id 0 makes a separator, which takes a button index but no child id. 40002 is therefore
    // button 2 and child 2, while 40001 is button 0 and child 1.
    AddTextButtons({40001, 0, 40002, 40003});  // children 1, 2, 3
    struct Case {
        const char* name;
        long direction, start;
        HRESULT hr;
        VARTYPE vt;
        long id;
    } cases[] = {
        {"first child of the bar", NAVDIR_FIRSTCHILD, 0, S_OK, VT_I4, 1},
        {"last child of the bar", NAVDIR_LASTCHILD, 0, S_OK, VT_I4, 3},
        {"first child of a child", NAVDIR_FIRSTCHILD, 2, S_FALSE, VT_EMPTY, 0},
        {"next", NAVDIR_NEXT, 1, S_OK, VT_I4, 2},
        {"right", NAVDIR_RIGHT, 2, S_OK, VT_I4, 3},
        {"next of the last", NAVDIR_NEXT, 3, S_FALSE, VT_EMPTY, 0},
        {"previous", NAVDIR_PREVIOUS, 3, S_OK, VT_I4, 2},
        {"left of the first", NAVDIR_LEFT, 1, S_FALSE, VT_EMPTY, 0},
        {"previous of the bar", NAVDIR_PREVIOUS, 0, S_FALSE, VT_EMPTY, 0},
        {"up", NAVDIR_UP, 2, S_FALSE, VT_EMPTY, 0},
        {"down", NAVDIR_DOWN, 2, S_FALSE, VT_EMPTY, 0},
    };
    for (const Case& c : cases) {
        VARIANT end;
        // VT_BOOL is a type that no case expects. A call that answers S_FALSE without writing
        // VT_EMPTY is caught by the check of vt below.
        end.vt = VT_BOOL;
        EXPECT_EQ(bar.accNavigate(c.direction, Child(c.start), &end), c.hr) << c.name;
        EXPECT_EQ(end.vt, c.vt) << c.name;
        // lVal has a meaning only under VT_I4, so the cases that end in VT_EMPTY leave it
        // unchecked.
        if (c.vt == VT_I4) {
            EXPECT_EQ(end.lVal, c.id) << c.name;
        }
    }
    // Only the type is filled in, so the call has to refuse on vt before it looks at any value.
    VARIANT notI4;
    notI4.vt = VT_BSTR;
    VARIANT end;
    EXPECT_EQ(bar.accNavigate(NAVDIR_NEXT, notI4, &end), E_INVALIDARG);
    EXPECT_EQ(bar.accNavigate(NAVDIR_NEXT, Child(1), nullptr), E_INVALIDARG);
}

TEST_F(ToolbarAccess, ABarWithoutAccessibleChildrenHasNoFirstOrLast) {
    // Separators alone give the bar buttons but no children, so counting buttons in place of
    // children would fail here.
    AddTextButtons({0, 0});
    long count = -1;
    EXPECT_EQ(bar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    for (long direction : {NAVDIR_FIRSTCHILD, NAVDIR_LASTCHILD}) {
        VARIANT end;
        EXPECT_EQ(bar.accNavigate(direction, Child(0), &end), S_FALSE) << direction;
        EXPECT_EQ(end.vt, VT_EMPTY) << direction;
    }
}

TEST_F(ToolbarAccess, HitTestingNumbersChildrenAsEveryOtherQuery) {
    AddTextButtons({40001});
    // An open menu button that is not accessible (not visible) counts
    // nowhere, hit testing included.
    auto* open = static_cast<COpenMenuButton*>(bar.AddButton(new COpenMenuButton(40005)));
    AddTextButtons({40002});
    // Hidden after the last button was added. The bar now holds buttons 0, 1 and 2, but only 0 and
    // 2 are children, numbered 1 and 2. Counting the open menu button would make button 2 child 3.
    open->m_bVisible = FALSE;
    ASSERT_EQ(bar.GetAccessibleChildId(2), 2);
    // accHitTest takes screen coordinates, while the button's centre is known in the bar's client
    // area.
    const CPoint screen = ctltest::ToScreen(bar, Centre(2));
    VARIANT child;
    EXPECT_EQ(bar.accHitTest(screen.x, screen.y, &child), S_OK);
    EXPECT_EQ(child.vt, VT_I4);
    EXPECT_EQ(child.lVal, 2);
    // The round trip: the id that hit testing gives must lead back to the same button through the
    // bar's own look-up.
    EXPECT_EQ(bar.GetAccessibleButton(child.lVal), bar.GetButton(2));

    // The x of 290 lies to the right of both buttons but still on the bar, so the answer is S_OK
    // with id 0 and not a failure.
    const CPoint empty = ctltest::ToScreen(bar, CPoint(290, 20));
    EXPECT_EQ(bar.accHitTest(empty.x, empty.y, &child), S_OK);
    EXPECT_EQ(child.lVal, CHILDID_SELF) << "empty space is the bar itself";
    EXPECT_EQ(bar.accHitTest(0, 0, nullptr), E_INVALIDARG);
}

TEST_F(ToolbarAccess, RoleStateChildAndDefaultAction) {
    AddTextButtons({40001, 40002});
    bar.AddButton(new CRuzaToolbarMenuButton(40003, NULL, -1, _T("Menu")));
    bar.AdjustLocations();
    VARIANT out;
    EXPECT_EQ(bar.get_accRole(Child(0), &out), S_OK);
    EXPECT_EQ(out.lVal, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(bar.get_accState(Child(0), &out), S_OK);
    EXPECT_EQ(out.lVal, 0);
    EXPECT_EQ(bar.get_accRole(Child(0), nullptr), E_INVALIDARG);

    // A junk pointer that is not null, so the check for nullptr proves that the call clears its
    // output even when it answers S_FALSE. It must never be dereferenced or released.
    IDispatch* dispatch = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(bar.get_accChild(Child(3), &dispatch), S_FALSE) << "a closed menu has no object";
    EXPECT_EQ(dispatch, nullptr);
    EXPECT_EQ(bar.get_accChild(Child(0), &dispatch), S_FALSE);
    EXPECT_EQ(bar.get_accChild(Child(1), nullptr), E_INVALIDARG);

    // Child 2 is button 1, and its default action sends its command, 40002.
    EXPECT_EQ(bar.accDoDefaultAction(Child(2)), S_OK);
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{40002}));
    EXPECT_EQ(bar.accDoDefaultAction(Child(9)), S_OK) << "no such child: nothing happens";
    VARIANT bad;
    bad.vt = VT_BSTR;
    EXPECT_EQ(bar.accDoDefaultAction(bad), E_INVALIDARG);
    // The list still has its single entry, so neither the missing child nor the wrong type ran a
    // button.
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{40002}));
}

// ---------------------------------------------------------------- the toolbar queries

TEST_F(ToolbarAccess, ToolbarQueriesCheckTheirArguments) {
    AddTextButtons({40001, 0, 40002});
    // The checked flag is added to the style the button already has, so its other bits stay as
    // they were.
    bar.SetButtonStyle(2, bar.GetButtonStyle(2) | CRuzaToolbarButton::kStyleChecked);
    EXPECT_EQ(bar.SendMessage(TB_BUTTONCOUNT), 3);

    RECT rect = {-1, -1, -1, -1};
    EXPECT_EQ(bar.SendMessage(TB_GETITEMRECT, 2, (LPARAM)&rect), TRUE);
    EXPECT_EQ(CRect(rect), bar.GetButton(2)->m_rect);
    TBBUTTON info;
    // The filler makes the zero checks on iBitmap and dwData mean something: a field the bar
    // forgot to write would read 0xCD in each byte.
    memset(&info, 0xCD, sizeof(info));
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTON, 2, (LPARAM)&info), TRUE);
    EXPECT_EQ(info.idCommand, 40002);
    // The bar keeps the state in the high word of a button's style, and TBBUTTON wants it as a
    // byte of its own, hence the shift by 16.
    EXPECT_EQ(info.fsState, (BYTE)(CRuzaToolbarButton::kStyleChecked >> 16));
    EXPECT_EQ(info.iBitmap, 0);
    EXPECT_EQ(info.dwData, 0u);
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTON, 1, (LPARAM)&info), TRUE);
    EXPECT_EQ(info.fsStyle, 1) << "a separator";

    // The bar has three buttons, so index 3 is the first one past the end. As a WPARAM, -1 becomes
    // a huge unsigned number, which a test against the upper bound alone must not let through
    // after a cast.
    struct Case {
        const char* name;
        UINT message;
        WPARAM index;
        BOOL nullOut;
    } bad[] = {
        {"item rect past the end", TB_GETITEMRECT, 3, FALSE},
        {"item rect of a negative index", TB_GETITEMRECT, (WPARAM)-1, FALSE},
        {"item rect into nothing", TB_GETITEMRECT, 0, TRUE},
        {"button past the end", TB_GETBUTTON, 3, FALSE},
        {"button into nothing", TB_GETBUTTON, 0, TRUE},
    };
    for (const Case& c : bad) {
        // Sized for TBBUTTON, the larger of the two structures, so the same buffer can take the
        // output of either message.
        BYTE canary[sizeof(TBBUTTON)];
        memset(canary, 0xAB, sizeof(canary));
        EXPECT_EQ(bar.SendMessage(c.message, c.index, c.nullOut ? 0 : (LPARAM)canary), FALSE) << c.name;
        // ASSERT stops at the first changed byte instead of reporting each one. In the cases with
        // a null output the buffer is not passed at all, and the answer FALSE is what counts.
        for (BYTE b : canary) ASSERT_EQ(b, 0xAB) << c.name << ": nothing written";
    }

    WCHAR text[32] = L"unchanged";
    // This query names the button by its command id, not by its index, and the answer is the
    // length without the terminating null: "C2" gives 2.
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTONTEXTW, 40002, (LPARAM)text), 2);
    EXPECT_STREQ(text, L"C2");
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTONTEXTW, 40002, 0), 2) << "the length alone";
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTONTEXTW, 49999, (LPARAM)text), 0);
    EXPECT_STREQ(text, L"") << "no such command: an empty text";
}

// ---------------------------------------------------------------- the chevron

TEST_F(ToolbarAccess, TheChevronRunsTheHiddenButtonEachItemWasBuiltFrom) {
    AddTextButtons({40001, 0, 0, 40002, 40003});
    bar.SetRouteCommandsViaFrame(FALSE);  // commands go to the owner
    bar.EnableCustomizeButton(TRUE, 77, _T("Customize..."), FALSE);
    CCustomizeButton* chevron = bar.GetCustomizeButton();
    ASSERT_NE(chevron, nullptr);
    // Hidden: two separators, then two buttons (as a narrow layout leaves).
    chevron->m_lstInvisibleButtons.RemoveAll();
    for (int i = 1; i <= 4; ++i) chevron->m_lstInvisibleButtons.AddTail(bar.GetButton(i));

    // Creating the popup shows nothing. The test owns the object and frees it through the pointer.
    std::unique_ptr<CRuzaPopupMenu> popup(chevron->CreatePopupMenu());
    ASSERT_NE(popup, nullptr);
    CRuzaPopupMenuBar* items = popup->GetMenuBar();
    // 40002, 40003, a separator, the customize entry.
    ASSERT_EQ(items->GetCount(), 4);
    EXPECT_EQ(items->GetItemID(0), 40002u);
    EXPECT_EQ(items->GetItemID(1), 40003u);
    EXPECT_EQ(items->GetItemID(3), 77u);
    EXPECT_TRUE(items->GetButton(0)->m_bText);
    EXPECT_EQ(popup->GetMessageWnd(), &owner);
    EXPECT_TRUE(popup->IsRightAlign());

    // Item 1 was built from button 4 of the bar, which is entry 3 of the hidden list. Looking it
    // up by its own position would find entry 1, a separator.
    EXPECT_TRUE(chevron->InvokeCommand(items, items->GetButton(1)));
    EXPECT_FALSE(chevron->InvokeCommand(items, items->GetButton(3))) << "the customize entry is no hidden button";
    // Messages are drained before the list is read, so a stray command from the refused call would
    // show up as well.
    ctltest::Pump();
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{40003})) << "the item's own button, not a neighbour";

    // A button that left the bar since is not run.
    bar.RemoveButton(3);
    EXPECT_FALSE(chevron->InvokeCommand(items, items->GetButton(0)));
}

TEST_F(ToolbarAccess, TheChevronOffersAddOrRemoveWithQuickCustomization) {
    AddTextButtons({40001});
    bar.EnableCustomizeButton(TRUE, 77, _T("Customize..."), TRUE);
    // The spaces around the title must be gone from the menu entry checked below.
    bar.SetWindowText(_T("  Standard  "));
    std::unique_ptr<CRuzaPopupMenu> popup(bar.GetCustomizeButton()->CreatePopupMenu());
    ASSERT_NE(popup, nullptr);
    CRuzaPopupMenuBar* items = popup->GetMenuBar();
    ASSERT_EQ(items->GetCount(), 1);
    // The cast gives NULL for a button of another class, so the assertion after it checks the type
    // as well.
    auto* addRemove = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, items->GetButton(0));
    ASSERT_NE(addRemove, nullptr);
    EXPECT_EQ(addRemove->m_nID, (UINT)-1);
    EXPECT_EQ(CString(addRemove->m_strText), CString(_T("&Add or Remove Buttons")));
    const CObList& entries = addRemove->GetCommands();
    ASSERT_EQ(entries.GetCount(), 2);
    auto* barEntry = static_cast<CRuzaToolbarMenuButton*>(entries.GetHead());
    EXPECT_EQ(CString(barEntry->m_strText), CString(_T("Standard")));
    ASSERT_EQ(barEntry->GetCommands().GetCount(), 1);
    auto* idItem = static_cast<CRuzaToolbarMenuButton*>(barEntry->GetCommands().GetHead());
    EXPECT_EQ(CString(idItem->m_strText), CString(_T("4660")));  // the bar's id 0x1234
    EXPECT_EQ(static_cast<CRuzaToolbarButton*>(entries.GetTail())->m_nID, 77u);

    // The mode is static and shared by all bars. It is switched off again below so that later
    // tests start outside it, and the check between uses EXPECT so that a failure still reaches
    // that line.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    EXPECT_EQ(bar.GetCustomizeButton()->CreatePopupMenu(), nullptr) << "no popup in customize mode";
    CRuzaToolBar::SetCustomizeMode(FALSE);
}

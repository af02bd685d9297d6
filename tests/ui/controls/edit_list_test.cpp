// The edit list: its caption buttons and their keys, new items and their
// in-place editor, deleting, moving, renaming (by key, by a click on the
// selected label), and the list changing under an open editor.
#include "ui/controls/RuzaEditListBox.h"

#include "ControlsTestSupport.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaListCtrl.h"
#include "ui/foundation/RuzaSystemData.h"

#include <string>
#include <vector>

using namespace ctltest;

namespace {

// Writes down each hook call as text with its index, in the order the list makes them, so a test
// can compare the whole sequence at once: removing item 1 leaves "remove?1", an item added at
// index 3 leaves "added3".
class CHookedEditList : public CRuzaEditListBox {
public:
    std::vector<std::string> calls;
    // The answer given to the list before a removal; FALSE makes it keep the item, though the
    // question is still recorded.
    BOOL allowRemove = TRUE;
    BOOL OnBeforeRemoveItem(int index) override {
        calls.push_back("remove?" + std::to_string(index));
        return allowRemove;
    }
    void OnAfterAddItem(int index) override { calls.push_back("added" + std::to_string(index)); }
    void OnAfterRenameItem(int index) override { calls.push_back("renamed" + std::to_string(index)); }
    void OnAfterMoveItemUp(int index) override { calls.push_back("up" + std::to_string(index)); }
    void OnAfterMoveItemDown(int index) override { calls.push_back("down" + std::to_string(index)); }
};

// The modifier is down before the key is sent and up again after it, with the messages pumped each
// time, so that a later plain Key is not taken for a combination.
void ListKeyWith(WORD modifier, WORD vk) {
    TavKeyInput(modifier, TRUE);
    Pump();
    Key(vk);
    TavKeyInput(modifier, FALSE);
    Pump();
}

class EditListTest : public ControlsTest {
protected:
    // Passing 0 skips SetStandardButtons and gives a list without them. May be called again within
    // a test once the list has been destroyed. The ASSERTs leave only this helper, not the calling
    // test.
    void Make(UINT buttons = CRuzaEditListBase::kButtonNew | CRuzaEditListBase::kButtonDelete |
                             CRuzaEditListBase::kButtonUp | CRuzaEditListBase::kButtonDown) {
        ASSERT_TRUE(list.Create(_T("Items"), WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 250), &parent, 50));
        if (buttons != 0) {
            ASSERT_TRUE(list.SetStandardButtons(buttons));
        }
        Pump();
        ASSERT_NE(list.GetListHwnd(), (HWND)NULL);
    }
    void TearDown() override {
        // A test may already have destroyed the list itself, hence the check. The list is a child
        // of the base fixture's parent window, so it goes first.
        if (list.GetSafeHwnd() != NULL) list.DestroyWindow();
        ControlsTest::TearDown();
    }
    void Fill(std::initializer_list<const wchar_t*> texts) {
        // Data counts up from 100 in the order of filling, so it tells where an item came from
        // after a move: the first has 100, the second 101.
        DWORD_PTR data = 100;
        for (const wchar_t* text : texts) list.AddItem(text, data++);
    }
    std::vector<std::wstring> Items() const {
        std::vector<std::wstring> items;
        for (int i = 0; i < list.GetCount(); ++i) items.push_back((LPCTSTR)list.GetItemText(i));
        return items;
    }
    // Keys are meant for the inner list view, so the focus goes there and not to the control
    // around it.
    void FocusList() {
        ::SetFocus(list.GetListHwnd());
        Pump();
    }
    // The list view answers NULL when no label is being edited, so this also serves as the test
    // for an open editor.
    HWND Editor() const { return (HWND)::SendMessage(list.GetListHwnd(), LVM_GETEDITCONTROL, 0, 0); }
    // Replaces the whole text in one go and leaves the editor open; the Return or Escape sent
    // afterwards ends the edit.
    void TypeIntoEditor(LPCTSTR text) {
        ASSERT_NE(Editor(), (HWND)NULL);
        ::SetWindowText(Editor(), text);
    }

    CHookedEditList list;
};

}  // namespace

TEST_F(EditListTest, ButtonsLieRightAlignedInCreationOrder) {
    Make();
    ASSERT_EQ(list.GetButtonCount(), 4);
    CRect client;
    list.GetClientRect(client);
    // Starts at the right edge of the client area and then follows the left edge of the button
    // just checked. Each button must end at or before it, so button 0 is the rightmost.
    int previousLeft = client.right;
    const UINT commands[] = {CRuzaEditListBase::kCommandNew, CRuzaEditListBase::kCommandDelete,
                             CRuzaEditListBase::kCommandUp, CRuzaEditListBase::kCommandDown};
    for (int i = 0; i < 4; ++i) {
        CRect rect;
        list.GetButton(i)->GetWindowRect(rect);
        list.ScreenToClient(rect);
        EXPECT_LE(rect.right, previousLeft) << i;
        EXPECT_LT(rect.left, previousLeft) << i;
        EXPECT_GE(rect.top, list.GetCaptionRect().top) << i;
        previousLeft = rect.left;
        EXPECT_EQ(list.GetButtonCommand(i), commands[i]);
    }
    // The list lies under the caption.
    CRect listRect;
    ::GetWindowRect(list.GetListHwnd(), listRect);
    list.ScreenToClient(listRect);
    EXPECT_EQ(listRect.top, list.GetCaptionRect().bottom);
}

TEST_F(EditListTest, InsertAddsAnItemWhoseEmptyOrCancelledEditRemovesItOnly) {
    Make();
    Fill({L"a", L"b", L"c"});
    list.SelectItem(2);
    struct Case {
        const char* name;
        const wchar_t* text;  // NULL: Escape
        std::vector<std::wstring> items;
    };
    // The cases share one list. The first two must leave it at three items, so that the third
    // one's item lands at index 3 and is reported as "added3"; the case with text has to stay
    // last.
    const Case cases[] = {
        {"escape", nullptr, {L"a", L"b", L"c"}},
        {"empty", L"", {L"a", L"b", L"c"}},
        {"text", L"d", {L"a", L"b", L"c", L"d"}},
    };
    for (const Case& c : cases) {
        list.calls.clear();
        FocusList();
        Key(VK_INSERT);
        ASSERT_NE(Editor(), (HWND)NULL) << c.name;
        // While the editor is open the new item already counts, so every case expects 4 here: 3 +
        // 1 where the item will vanish, 4 + 0 where it stays.
        EXPECT_EQ(list.GetCount(), (int)c.items.size() + (c.text != nullptr && *c.text != 0 ? 0 : 1)) << c.name;
        if (c.text == nullptr) {
            Key(VK_ESCAPE);
        } else {
            TypeIntoEditor(c.text);
            Key(VK_RETURN);
        }
        EXPECT_EQ(Editor(), (HWND)NULL) << c.name;
        EXPECT_EQ(Items(), c.items) << c.name;
        if (c.text != nullptr && *c.text != 0) {
            EXPECT_EQ(list.calls, std::vector<std::string>{"added3"}) << c.name;
        }
        // The buttons work again after the edit.
        EXPECT_TRUE(list.GetButton(0)->IsWindowEnabled()) << c.name;
    }
}

TEST_F(EditListTest, DeleteAsksFirstAndSelectsTheItemBelowOrTheNewLast) {
    Make();
    Fill({L"a", L"b", L"c"});
    list.SelectItem(1);
    FocusList();
    Key(VK_DELETE);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"a", L"c"}));
    // "c" moved up from index 2 to 1 and took over the selection. The next Delete removes the last
    // item, so the selection falls back to 0.
    EXPECT_EQ(list.GetSelItem(), 1);
    EXPECT_EQ(list.calls, std::vector<std::string>{"remove?1"});
    Key(VK_DELETE);
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"a"});
    EXPECT_EQ(list.GetSelItem(), 0);
    list.allowRemove = FALSE;
    Key(VK_DELETE);
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"a"});
}

// TRUE only when the selected item went and another one took its place.
TEST_F(EditListTest, RemoveItemAnswersWhetherItSelectedAnother) {
    Make(0);
    Fill({L"a", L"b", L"c"});
    list.SelectItem(0);
    EXPECT_FALSE(list.RemoveItem(2));  // not the selected one
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.RemoveItem(0));   // the selected one
    // "b" slid into index 0 and is now the selected item.
    EXPECT_EQ(list.GetSelItem(), 0);
    EXPECT_FALSE(list.RemoveItem(0));  // the only one left, selected
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.RemoveItem(0));  // nothing there
}

TEST_F(EditListTest, AltArrowsMoveTheSelectedItemWithItsDataAndStopAtTheEnds) {
    Make();
    Fill({L"a", L"b", L"c"});
    list.SelectItem(0);
    FocusList();
    // The item is already at the top: nothing moves, and the check of the calls below shows that
    // no hook ran for it either.
    ListKeyWith(VK_MENU, VK_UP);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    ListKeyWith(VK_MENU, VK_DOWN);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"b", L"a", L"c"}));
    EXPECT_EQ(list.GetSelItem(), 1);
    // 100 is what Fill gave "a", so the data travelled with the text.
    EXPECT_EQ(list.GetItemData(1), (DWORD_PTR)100);
    EXPECT_EQ(list.calls, std::vector<std::string>{"down1"});
    // The first press takes "a" from index 1 to 2; the second finds it at the end and must change
    // nothing.
    ListKeyWith(VK_MENU, VK_DOWN);
    ListKeyWith(VK_MENU, VK_DOWN);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"b", L"c", L"a"}));
    EXPECT_EQ(list.GetSelItem(), 2);
    // Up without Alt moves the selection only.
    Key(VK_UP);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"b", L"c", L"a"}));
    EXPECT_EQ(list.GetSelItem(), 1);
}

TEST_F(EditListTest, RenamingByKeysKeepsTheOldTextForAnEmptyOne) {
    Make();
    Fill({L"a", L"b"});
    list.SelectItem(1);
    FocusList();
    // Both keys open the editor on the selected item. Confirming an empty text keeps the old one
    // and calls no hook.
    const WORD keys[] = {VK_F2, VK_SPACE};
    for (WORD key : keys) {
        list.calls.clear();
        Key(key);
        ASSERT_NE(Editor(), (HWND)NULL) << key;
        TypeIntoEditor(_T(""));
        Key(VK_RETURN);
        EXPECT_EQ(Items(), (std::vector<std::wstring>{L"a", L"b"})) << key;
        EXPECT_TRUE(list.calls.empty()) << key;
    }
    Key(VK_F2);
    TypeIntoEditor(_T("x"));
    Key(VK_RETURN);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"a", L"x"}));
    EXPECT_EQ(list.calls, std::vector<std::string>{"renamed1"});
}

TEST_F(EditListTest, AClickOnTheSelectedLabelRenamesUnlessTheMouseMoved) {
    Make();
    Fill({L"alpha", L"beta"});
    list.SelectItem(1);
    FocusList();
    CWnd* view = CWnd::FromHandle(list.GetListHwnd());
    CRect label;
    ListView_GetItemRect(list.GetListHwnd(), 1, &label, LVIR_LABEL);
    // A point just inside the label, in client coordinates of the list view, as the label itself
    // is what must be clicked.
    const CPoint at(label.left + 5, label.CenterPoint().y);
    MouseDown(*view, at);
    // Press and release lie one system drag width apart, which must not count as a click on the
    // label.
    MouseMove(*view, at + CPoint(::GetSystemMetrics(SM_CXDRAG), 0));
    MouseUp(*view, at + CPoint(::GetSystemMetrics(SM_CXDRAG), 0));
    EXPECT_EQ(Editor(), (HWND)NULL);
    FocusList();
    Click(*view, at);
    ASSERT_NE(Editor(), (HWND)NULL);
    Key(VK_ESCAPE);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"alpha", L"beta"}));
}

TEST_F(EditListTest, DoubleClickOnEmptySpaceCreatesOnlyWithTheNewButton) {
    for (UINT buttons : {CRuzaEditListBase::kButtonNew, CRuzaEditListBase::kButtonDelete}) {
        Make(buttons);
        CWnd* view = CWnd::FromHandle(list.GetListHwnd());
        // Index -1 addresses all items, so nothing is selected before the double click.
        ListView_SetItemState(list.GetListHwnd(), -1, 0, LVIS_SELECTED);
        // The list is still empty, so the point cannot hit an item.
        view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 150));
        Pump();
        const bool created = buttons == CRuzaEditListBase::kButtonNew;
        EXPECT_EQ(list.GetCount(), created ? 1 : 0) << buttons;
        // Escape withdraws the item just created, so both passes end with an empty list.
        if (Editor() != NULL) Key(VK_ESCAPE);
        EXPECT_EQ(list.GetCount(), 0) << buttons;
        list.DestroyWindow();
    }
}

TEST_F(EditListTest, TheListEmptiedUnderAnOpenEditorLosesNothingElse) {
    Make();
    Fill({L"a", L"b", L"c"});
    list.SelectItem(2);
    FocusList();
    Key(VK_INSERT);  // a new item at the end, under the editor
    ASSERT_NE(Editor(), (HWND)NULL);
    // Items before the edited one go: the edit still ends on its own item.
    list.RemoveItem(0);
    // Index 0 again: after the first removal "b" has moved there. The edited item slides from
    // index 3 to 1, behind "c".
    list.RemoveItem(0);
    TypeIntoEditor(_T("n"));
    Key(VK_RETURN);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"c", L"n"}));
    // Everything goes while an item is edited.
    Key(VK_INSERT);
    ASSERT_NE(Editor(), (HWND)NULL);
    while (list.GetCount() > 0) list.RemoveItem(0);
    // Escape would normally remove the new item, but it is gone already; the list must cope and
    // stay at zero.
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(list.GetCount(), 0);
}

// A button with a key names it after its text; the Delete image tells the
// 16-colour bitmap (pure red) from the high-colour one (dark red), which the
// images switch of the system data chooses.
TEST_F(EditListTest, ButtonTipsNameTheirKeysAndTheImagesFollowTheHighColourSwitch) {
    Make();
    const wchar_t* const tips[] = {L"New (Insert)", L"Delete (Delete)", L"Move Item Up (Alt+Up)",
                                   L"Move Item Down (Alt+Down)"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(list.GetButton(i)->GetToolTipCtrl(), nullptr);
        CString tip;
        list.GetButton(i)->GetToolTipCtrl()->GetText(tip, list.GetButton(i));
        EXPECT_EQ(std::wstring((LPCTSTR)tip), tips[i]);
    }
    list.DestroyWindow();

    CRuzaSystemData& data = GetGlobalData();
    // The switch is global, so its value is kept here and put back after the loop.
    const BOOL allowed = data.highColorImagesAllowed;
    const struct {
        BOOL highColor;
        COLORREF red, otherRed;
    } cases[] = {{TRUE, RGB(192, 0, 0), RGB(255, 0, 0)}, {FALSE, RGB(255, 0, 0), RGB(192, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highColor);
        // Set before Make, so that the buttons are created under this setting.
        data.highColorImagesAllowed = c.highColor;
        Make();
        // Button 1 is Delete, as the buttons are numbered in creation order.
        const HBITMAP strip = (HBITMAP)list.GetButton(1)->SendMessage(BM_GETIMAGE, IMAGE_BITMAP);
        ASSERT_NE(strip, (HBITMAP)NULL);
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(NULL));
        // Pixels can be read only while the bitmap is selected into a device context; the former
        // object goes back before the context is destroyed.
        HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), strip);
        int seen = 0, other = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const COLORREF pixel = mem.GetPixel(x, y);
                seen += pixel == c.red;
                other += pixel == c.otherRed;
            }
        ::SelectObject(mem.GetSafeHdc(), old);
        // One pixel of the expected red is enough, but a single one of the other red would mean
        // the wrong bitmap was loaded.
        EXPECT_GT(seen, 0);
        EXPECT_EQ(other, 0);
        list.DestroyWindow();
    }
    data.highColorImagesAllowed = allowed;
}

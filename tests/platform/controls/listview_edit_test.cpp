// In-place label editing of the "SysListView32" class: the "Edit" child,
// commit and cancel, and how editing starts.
#include "controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"

#include <optional>

namespace {

using itest::Log;
using itest::OnMessage;

// What one LVN_ENDLABELEDITW told the parent. The text is copied into a wstring, so the checks can
// read it after the edit and its buffer are gone.
struct End {
    int item;
    std::optional<std::wstring> text;  // none: cancelled
};

class ListViewEditTest : public itest::InputTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        itest::InputTest::SetUp();
        parent = Top(100, 100, 400, 300);
        SetActiveWindow(parent);
        // While CreateWindowExW runs, list is still null, so notifications sent during creation do
        // not match hwndFrom and are passed over.
        OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
            if (h != parent || m != WM_NOTIFY || ((NMHDR*)l)->hwndFrom != list) return false;
            auto* di = (NMLVDISPINFOW*)l;
            switch (((NMHDR*)l)->code) {
            case LVN_BEGINLABELEDITW:
                begun.push_back(di->item.iItem);
                // Read inside the notification, to show that the edit control already exists while
                // the parent is still deciding.
                editDuringBegin = ListView_GetEditControl(list);
                *r = refuseBegin;
                return true;
            case LVN_ENDLABELEDITW:
                // A null pszText becomes nullopt, which keeps a cancelled edit apart from one
                // committed with an empty text.
                ends.push_back(End{di->item.iItem, di->item.pszText ? std::optional<std::wstring>(di->item.pszText)
                                                                    : std::nullopt});
                *r = acceptEnd;
                return true;
            }
            return false;
        };
        list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, 10, 10,
                               300, 200, parent, (HMENU)3, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        LVCOLUMNW col{};
        col.mask = LVCF_WIDTH;
        col.cx = 200;
        ListView_InsertColumn(list, 0, &col);
        ctest::AddListItems(list, 3);
        SetFocus(list);
        Pump();
        Log().clear();
    }
    std::wstring Text(int i) {
        // Starts as "?", so a call that writes nothing does not pass for an empty label.
        wchar_t buf[64] = L"?";
        ListView_GetItemText(list, i, 0, buf, 64);
        return buf;
    }
    static std::wstring WindowText(HWND h) {
        wchar_t buf[64] = L"";
        GetWindowTextW(h, buf, 64);
        return buf;
    }
    void Key(WORD vk) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        Pump();
    }
    POINT Label(int i) {
        RECT rc{};
        ListView_GetItemRect(list, i, &rc, LVIR_LABEL);
        return At(list, rc.left + 8, (rc.top + rc.bottom) / 2);
    }
    HWND parent = nullptr, list = nullptr;
    std::vector<int> begun;
    std::vector<End> ends;
    HWND editDuringBegin = nullptr;
    // These are the hook's answers: TRUE in refuseBegin stops the edit from starting, FALSE in
    // acceptEnd makes the item keep its old text.
    LRESULT refuseBegin = FALSE, acceptEnd = TRUE;
};

TEST_F(ListViewEditTest, EnterCommitsEscapeCancelsLosingFocusCommits) {
    struct Case {
        const char* name;
        LRESULT accept;
        int finish;  // VK_RETURN, VK_ESCAPE, or 0: the focus goes elsewhere
        std::optional<std::wstring> told;
        std::wstring after;
    };
    const Case cases[] = {
        {"enter", TRUE, VK_RETURN, L"renamed", L"renamed"},
        {"enter, parent keeps the old text", FALSE, VK_RETURN, L"renamed", L"item 1"},
        {"escape", TRUE, VK_ESCAPE, std::nullopt, L"item 1"},
        {"focus elsewhere", TRUE, 0, L"renamed", L"renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one list and the first leaves "renamed" behind, so text, focus and
        // records are set up anew for each.
        ListView_SetItemText(list, 1, 0, L"item 1");
        SetFocus(list);
        begun.clear();
        ends.clear();
        acceptEnd = c.accept;
        HWND edit = ListView_EditLabel(list, 1);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(begun, std::vector<int>{1});
        EXPECT_EQ(editDuringBegin, edit);  // the parent may reach it while deciding
        EXPECT_EQ(ListView_GetEditControl(list), edit);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(WindowText(edit), L"item 1");
        TavTypeText(L"renamed");  // replaces the selected text
        Pump();
        EXPECT_EQ(WindowText(edit), L"renamed");
        if (c.finish) {
            Key((WORD)c.finish);
        } else {
            SetFocus(parent);
        }
        Pump();
        // Enter destroys the edit, which takes the focus from it, and losing the focus commits
        // too; a second notification from that would be counted here.
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].item, 1);
        // The parent hears the typed text whatever it answers: in the second case it is told
        // "renamed", yet the item stays "item 1".
        EXPECT_EQ(ends[0].text, c.told);
        EXPECT_EQ(Text(1), c.after);
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(ListView_GetEditControl(list), nullptr);
        // After a key the focus returns to the list; in the last case it was given to the parent,
        // so it is not expected back.
        if (c.finish) {
            EXPECT_EQ(GetFocus(), list);
        }
    }
}

TEST_F(ListViewEditTest, ParentCanRefuseAndProgramCanCancel) {
    refuseBegin = TRUE;
    EXPECT_EQ(ListView_EditLabel(list, 0), nullptr);
    EXPECT_EQ(ListView_GetEditControl(list), nullptr);
    // A refused start has no matching end notification.
    EXPECT_TRUE(ends.empty());
    refuseBegin = FALSE;
    HWND edit = ListView_EditLabel(list, 0);
    ASSERT_NE(edit, nullptr);
    ListView_CancelEditLabel(list);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].text.has_value());
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(ListView_EditLabel(list, 9), nullptr);  // no such item
    // Deleting the edited item ends the edit without a text.
    ends.clear();
    edit = ListView_EditLabel(list, 2);
    // The edit is still open here, so the deletion itself has to end it and report the cancel.
    ListView_DeleteItem(list, 2);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].text.has_value());
    EXPECT_FALSE(IsWindow(edit));
}

// Editing an item selects and focuses it, and it alone.
TEST_F(ListViewEditTest, EditingAnItemSelectsAndFocusesIt) {
    // Items 0 and 1 are selected first, so the loop below also shows that the old selection and
    // focus are taken away.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    HWND edit = ListView_EditLabel(list, 2);
    ASSERT_NE(edit, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ListView_GetItemState(list, i, LVIS_SELECTED | LVIS_FOCUSED),
                  i == 2 ? (UINT)(LVIS_SELECTED | LVIS_FOCUSED) : 0u)
            << i;
    EXPECT_EQ(GetFocus(), edit);
    Key(VK_ESCAPE);
}

TEST_F(ListViewEditTest, SlowSecondClickStartsEditingButADoubleClickDoesNot) {
    // First click selects; a second click on the label after the double-click time edits.
    Click(Label(1));
    Pump();
    // Moves past the double-click time, so the next click counts as a new single click and not as
    // half of a pair.
    TavAdvanceClock(GetDoubleClickTime() + 50);
    Click(Label(1));
    Pump();
    EXPECT_TRUE(begun.empty());  // not yet: a double click could still follow
    TavAdvanceClock(GetDoubleClickTime() + 10);
    Pump();
    EXPECT_EQ(begun, std::vector<int>{1});
    ASSERT_NE(ListView_GetEditControl(list), nullptr);
    Key(VK_ESCAPE);
    EXPECT_EQ(GetFocus(), list);

    // A double click on the selected item activates it instead.
    begun.clear();
    // Keeps the pair below apart from the earlier clicks. No time passes between its two clicks,
    // so they form a double click.
    TavAdvanceClock(GetDoubleClickTime() + 50);
    Click(Label(1));
    Click(Label(1));
    Pump();
    TavAdvanceClock(GetDoubleClickTime() + 10);
    Pump();
    // The first click of the pair could have started an edit by itself; after the full wait
    // nothing has begun, so the second click called it off.
    EXPECT_TRUE(begun.empty());
    // F2 is the owner's to give a meaning to: the list starts nothing.
    Key(VK_F2);
    EXPECT_TRUE(begun.empty());
}

}  // namespace

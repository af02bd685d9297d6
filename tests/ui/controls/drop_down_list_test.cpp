// The drop-down list and the edit's auto-complete list: items, selection and
// scrolling of the list, the keys it passes on, and the auto-complete list
// opened from typing, kept while the suggestions stay, chosen with Enter or
// a click, taken when the focus leaves, and closed by the popup machinery
// and opened again without the edit touching the list that went.
#include "ui/controls/RuzaDialog.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/toolbars/RuzaDropDownList.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaEditDropDownList.h"

#include "ControlsTestSupport.h"

#include "afx/docview.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <functional>
#include <memory>
#include <vector>

using namespace ctltest;

namespace {

using Suggest = std::function<std::vector<CString>(const CString& text)>;

void Fill(CStringList* list, const Suggest& suggest, HWND edit) {
    if (list == nullptr || !suggest) return;
    CString text;
    const int length = ::GetWindowTextLength(edit);
    ::GetWindowText(edit, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    for (const CString& s : suggest(text)) list->AddTail(s);
}

// A frame of the layer (it gives an open popup menu its keys and closes it
// on presses outside) that answers the edit's request for suggestions.
class CSuggestingFrame : public CRuzaFrameWnd {
public:
    Suggest suggest;
    std::vector<WPARAM> asked;  // the control ids that asked
    BOOL refusePopups = FALSE;

    BOOL OnShowPopupMenu(CRuzaPopupMenu* menu) override {
        if (refusePopups) return FALSE;
        return CRuzaFrameWnd::OnShowPopupMenu(menu);
    }
    // The frame object outlives its window in these tests.
    void PostNcDestroy() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_EDIT_ON_FILL_AUTOCOMPLETE_LIST) {
            asked.push_back(wParam);
            Fill(reinterpret_cast<CStringList*>(lParam), suggest, ::GetDlgItem(GetSafeHwnd(), (int)wParam));
            return 0;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

const std::vector<CString> kAnimals = {_T("bear"), _T("bee"), _T("beetle")};

std::vector<CString> Texts(CRuzaDropDownList& list) {
    std::vector<CString> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text = _T("<none>");
        list.GetText(i, text);
        texts.push_back(text);
    }
    return texts;
}

void ListOf(const std::vector<CString>& strings, CStringList& list) {
    for (const CString& s : strings) list.AddTail(s);
}

// A bare dialog of the layer, 200 x 120 dialog units, shown.
BOOL CreateBareDialog(CRuzaDialog& dialog) {
    alignas(4) WORD words[32] = {};
    auto* dlgTemplate = reinterpret_cast<DLGTEMPLATE*>(words);
    dlgTemplate->style = WS_POPUP | WS_VISIBLE;
    dlgTemplate->cx = 200;
    dlgTemplate->cy = 120;
    return dialog.CreateIndirect(dlgTemplate, nullptr);
}

class AutoCompleteTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_animation = CRuzaPopupMenu::m_AnimationType;
        CRuzaPopupMenu::m_AnimationType = CRuzaPopupMenu::NO_ANIMATION;
        // The plain parent answers the edit from the notice it records.
        parent.onNotice = [this](const Notice& n) {
            if (n.message != RUZA_EDIT_ON_FILL_AUTOCOMPLETE_LIST) return;
            plainAsked.push_back(n.wParam);
            Fill(reinterpret_cast<CStringList*>(n.lParam), suggest, ::GetDlgItem(parent.GetSafeHwnd(), (int)n.wParam));
        };
        suggest = [](const CString&) { return kAnimals; };
    }
    void TearDown() override {
        if (edit != nullptr && edit->GetSafeHwnd() != NULL) edit->DestroyWindow();
        edit.reset();
        if (other.GetSafeHwnd() != NULL) other.DestroyWindow();
        Pump();
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        CRuzaPopupMenu::m_pActivePopupMenu = NULL;
        CRuzaPopupMenu::m_AnimationType = m_animation;
        ControlsTest::TearDown();
    }

    // The edit at (10, 10), 200 x 24, in the plain parent or in the frame.
    void CreateEdit(CWnd* host = nullptr, DWORD style = WS_BORDER | ES_AUTOHSCROLL) {
        if (host == nullptr) host = &parent;
        edit = std::make_unique<CRuzaEdit>();
        ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 210, 34), host, 100));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 200, 210, 224), host, 101));
        edit->SetFocus();
        Pump();
    }
    void CreateFrame() {
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400)));
        frame.m_bAutoMenuEnable = FALSE;
        frame.suggest = [this](const CString& text) { return suggest(text); };
        CreateEdit(&frame);
    }
    CString Text() const {
        CString text;
        edit->GetWindowText(text);
        return text;
    }
    int Caret() const {
        int start = 0, end = 0;
        edit->GetSel(start, end);
        return end;
    }
    CRuzaEditDropDownList* List() const { return edit->GetAutoCompleteList(); }
    // The list's item i in screen coordinates.
    CPoint ItemCentre(int i) const {
        CRuzaToolbarButton* item = List()->GetItem(i);
        CPoint centre = item->m_rect.CenterPoint();
        List()->GetMenuBar()->ClientToScreen(&centre);
        return centre;
    }
    size_t Asked() const { return plainAsked.size() + frame.asked.size(); }

    Suggest suggest;
    std::vector<WPARAM> plainAsked;
    std::unique_ptr<CRuzaEdit> edit;
    CEdit other;
    CSuggestingFrame frame;
    CRuzaPopupMenu::ANIMATION_TYPE m_animation = CRuzaPopupMenu::NO_ANIMATION;
};

// ---------------------------------------------------------------- opening

TEST_F(AutoCompleteTest, TypingOpensTheParentsSuggestionsUnderTheEdit) {
    CreateEdit();
    TavTypeText(L"b");
    Pump();
    ASSERT_NE(nullptr, List());
    ASSERT_EQ(1u, plainAsked.size());
    EXPECT_EQ(100u, plainAsked[0]) << "the edit's id";
    EXPECT_TRUE(List()->IsWindowVisible());
    EXPECT_EQ(kAnimals, Texts(*List()));
    EXPECT_EQ(CString(_T("b")), Text());

    CRect rectEdit, rectList;
    edit->GetWindowRect(&rectEdit);
    List()->GetWindowRect(&rectList);
    EXPECT_EQ(CPoint(rectEdit.left, rectEdit.bottom), rectList.TopLeft());
    // A text list: no image column, a resize gripper, and the items carry
    // the ids -200, -201, ...
    EXPECT_FALSE(List()->GetMenuBar()->HasImageColumn());
    EXPECT_FALSE(List()->GetGripperRect().IsRectEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ((UINT)(-200 - i), List()->GetItem(i)->m_nID);
    EXPECT_EQ(nullptr, List()->GetItem(3));
    EXPECT_EQ(-1, List()->GetCurSel()) << "nothing highlighted yet";
}

TEST_F(AutoCompleteTest, WhenTheEditAsksAndWhenItGetsAList) {
    struct Case {
        const char* name;
        DWORD style;
        std::function<void(CRuzaEdit&)> setUp;
        std::vector<CString> suggestions;
        size_t asked;
        BOOL listOpen;
    };
    const Case cases[] = {
        {"suggestions", ES_AUTOHSCROLL, nullptr, kAnimals, 1, TRUE},
        {"the parent has none", ES_AUTOHSCROLL, nullptr, {}, 1, FALSE},
        {"multi-line never asks", ES_MULTILINE, nullptr, kAnimals, 0, FALSE},
        {"a browse button of its own asks", ES_AUTOHSCROLL, [](CRuzaEdit& e) { e.EnableBrowseButton(); }, kAnimals,
         1, TRUE},
        {"the calculator button never asks", ES_AUTOHSCROLL, [](CRuzaEdit& e) { e.EnableCalculatorButton(); },
         kAnimals, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        suggest = [&](const CString&) { return c.suggestions; };
        plainAsked.clear();
        CreateEdit(nullptr, WS_BORDER | c.style);
        if (c.setUp) c.setUp(*edit);
        TavTypeText(L"b");
        Pump();
        EXPECT_EQ(c.asked, plainAsked.size());
        EXPECT_EQ(c.listOpen, List() != nullptr);
        edit->DestroyWindow();
        other.DestroyWindow();
        Pump();
    }
}

TEST_F(AutoCompleteTest, SameSuggestionsKeepTheOpenListAndOthersReplaceIt) {
    CreateEdit();
    TavTypeText(L"b");
    Pump();
    ASSERT_NE(nullptr, List());
    const HWND first = List()->GetSafeHwnd();
    List()->SelectItem(1);
    ASSERT_EQ(1, List()->GetCurSel());

    TavTypeText(L"e");
    Pump();
    EXPECT_EQ(2u, plainAsked.size());
    ASSERT_NE(nullptr, List());
    EXPECT_EQ(first, List()->GetSafeHwnd()) << "the same list stays open";
    EXPECT_EQ(1, List()->GetCurSel()) << "with its selection";

    // The same strings in another order are another list.
    suggest = [](const CString&) { return std::vector<CString>{_T("bee"), _T("bear"), _T("beetle")}; };
    TavTypeText(L"e");
    Pump();
    ASSERT_NE(nullptr, List());
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(CString(_T("bee")), [&] {
        CString t;
        List()->GetText(0, t);
        return t;
    }());
    EXPECT_EQ(-1, List()->GetCurSel());

    // No suggestions, or no text, close it.
    suggest = [](const CString&) { return std::vector<CString>{}; };
    TavTypeText(L"x");
    Pump();
    EXPECT_EQ(nullptr, List());
    suggest = [](const CString&) { return kAnimals; };
    TavTypeText(L"y");
    Pump();
    ASSERT_NE(nullptr, List());
    edit->SetWindowText(_T(""));
    Pump();
    EXPECT_EQ(nullptr, List());
}

TEST_F(AutoCompleteTest, IsSameListComparesEveryTextInOrderWithCase) {
    CreateEdit();
    TavTypeText(L"b");
    Pump();
    ASSERT_NE(nullptr, List());
    struct Case {
        const char* name;
        std::vector<CString> strings;
        BOOL same;
    };
    const Case cases[] = {
        {"equal", kAnimals, TRUE},
        {"another order", {_T("bee"), _T("bear"), _T("beetle")}, FALSE},
        {"another case", {_T("bear"), _T("Bee"), _T("beetle")}, FALSE},
        {"one fewer", {_T("bear"), _T("bee")}, FALSE},
        {"one more", {_T("bear"), _T("bee"), _T("beetle"), _T("beet")}, FALSE},
        {"empty", {}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringList strings;
        ListOf(c.strings, strings);
        EXPECT_EQ(c.same, List()->IsSameList(strings));
    }
}

TEST_F(AutoCompleteTest, DownAsksForSuggestionsAndThenLeavesTheCaret) {
    CreateEdit();
    suggest = [](const CString&) { return std::vector<CString>{}; };
    TavTypeText(L"bee");
    Pump();
    ASSERT_EQ(nullptr, List());
    edit->SetSel(1, 1);
    // Down in a one-line edit moves the caret while no list is open.
    Key(VK_DOWN);
    EXPECT_EQ(2, Caret());

    suggest = [](const CString&) { return kAnimals; };
    const size_t before = plainAsked.size();
    Key(VK_DOWN);
    EXPECT_EQ(before + 1, plainAsked.size());
    ASSERT_NE(nullptr, List());
    EXPECT_EQ(2, Caret()) << "Down opened the list instead";
    // With the list open, Up and Down reaching the edit move nothing.
    edit->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    edit->SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(2, Caret());
    edit->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(1, Caret());
}

// ---------------------------------------------------------------- choosing

TEST_F(AutoCompleteTest, EnterChoosesTheHighlightedItemAndOpensNoNewList) {
    CreateFrame();
    TavTypeText(L"b");
    Pump();
    ASSERT_NE(nullptr, List());
    const HWND hwndList = List()->GetSafeHwnd();
    const size_t asked = Asked();
    // The frame gives the open list the keys.
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_TRUE(::IsWindow(hwndList));
    EXPECT_EQ(1, List()->GetCurSel());
    EXPECT_EQ(CString(_T("b")), Text()) << "moving in the list leaves the text";
    Key(VK_RETURN);
    EXPECT_FALSE(::IsWindow(hwndList));
    EXPECT_EQ(nullptr, List());
    EXPECT_EQ(CString(_T("bee")), Text());
    EXPECT_EQ(3, Caret()) << "the caret at the end";
    EXPECT_EQ(asked, Asked()) << "the chosen text asks for nothing";
}

TEST_F(AutoCompleteTest, AClickChoosesTheItemUnderThePointer) {
    CreateEdit();
    TavTypeText(L"b");
    Pump();
    ASSERT_NE(nullptr, List());
    const HWND hwndList = List()->GetSafeHwnd();
    const size_t asked = Asked();
    const CPoint at = ItemCentre(2);
    // The menu bar lets the first move pass (the pointer may only lie there).
    TavMouseInput(MOUSEEVENTF_MOVE, at.x - 1, at.y);
    Pump();
    TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
    Pump();
    EXPECT_EQ(2, List()->GetCurSel()) << "the pointer highlights";
    TavAdvanceClock(1000);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
    Pump();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, at.x, at.y);
    Pump();
    EXPECT_FALSE(::IsWindow(hwndList));
    EXPECT_EQ(nullptr, List());
    EXPECT_EQ(CString(_T("beetle")), Text());
    EXPECT_EQ(6, Caret());
    EXPECT_EQ(asked, Asked());
}

TEST_F(AutoCompleteTest, LeavingTheEditTakesTheHighlightedItem) {
    struct Case {
        const char* name;
        int highlight;  // -1: none
        CString text;
    };
    const Case cases[] = {
        {"highlighted", 2, _T("beetle")},
        {"nothing highlighted", -1, _T("b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateEdit();
        TavTypeText(L"b");
        Pump();
        ASSERT_NE(nullptr, List());
        const HWND hwndList = List()->GetSafeHwnd();
        List()->SelectItem(c.highlight);
        const size_t asked = Asked();
        other.SetFocus();
        Pump();
        EXPECT_FALSE(::IsWindow(hwndList));
        EXPECT_EQ(nullptr, List());
        EXPECT_EQ(c.text, Text());
        EXPECT_EQ(asked, Asked());
        edit->DestroyWindow();
        other.DestroyWindow();
        Pump();
    }
}

// Suggestions may come from anywhere (a history file, a database): an
// empty one, a long one, many, '&' and tabs. The chosen one is written
// whole, as the parent gave it.
TEST_F(AutoCompleteTest, UnusualSuggestionsAreShownAndWrittenWhole) {
    const CString huge(_T('x'), 2000);  // more than a menu item keeps
    std::vector<CString> many;
    for (int i = 0; i < 300; ++i) {
        CString text;
        text.Format(_T("b%04d"), i);
        many.push_back(text);
    }
    struct Case {
        const char* name;
        std::vector<CString> suggestions;
        int choose;  // the item chosen with the keys
    };
    const Case cases[] = {
        {"an empty suggestion between others", {_T("bear"), _T(""), _T("bee")}, 2},
        {"the empty suggestion chosen", {_T(""), _T("bee")}, 0},
        {"2000 characters", {_T("bear"), huge}, 1},
        {"300 suggestions, the last chosen", many, 299},
        {"'&' and a tab", {_T("b&w"), _T("fish && chips\tand peas")}, 1},
    };
    CreateFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        suggest = [&](const CString& text) { return text == _T("b") ? c.suggestions : std::vector<CString>{}; };
        edit->SetFocus();
        edit->SetWindowText(_T(""));
        TavTypeText(L"b");
        Pump();
        ASSERT_NE(nullptr, List());
        EXPECT_EQ((int)c.suggestions.size(), List()->GetCount());
        EXPECT_EQ(c.suggestions, Texts(*List()));
        if (c.suggestions.size() > 15) {
            // Fifteen text heights at most, scrolled with a scroll bar.
            CRect rect;
            List()->GetWindowRect(&rect);
            EXPECT_TRUE(List()->IsScrollable());
            EXPECT_LT(rect.Height(), 20 * GetGlobalData().textHeight);
        }
        List()->SelectItem(c.choose);
        Key(VK_RETURN);
        EXPECT_EQ(nullptr, List());
        EXPECT_EQ(c.suggestions[c.choose], Text());
    }
}

// ---------------------------------------------------------------- closing

// The list deletes itself when the popup machinery closes it: the edit
// must forget it then, and every later step reads no freed list (the
// sanitized run stops on a read; here the list would not open again).
TEST_F(AutoCompleteTest, ClosedByThePopupMachineryTheListOpensAgain) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Escape", [] { Key(VK_ESCAPE); }},
        {"a press outside", [this] { Click(frame, CPoint(350, 250)); }},
        {"the application deactivated",
         [this] {
             List()->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
             Pump();
         }},
        {"cancel mode", [this] {
             edit->SendMessage(WM_CANCELMODE);
             Pump();
         }},
    };
    CreateFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetFocus();
        edit->SetWindowText(_T(""));
        TavTypeText(L"b");
        Pump();
        ASSERT_NE(nullptr, List());
        const HWND hwndList = List()->GetSafeHwnd();
        c.close();
        ASSERT_FALSE(::IsWindow(hwndList));
        EXPECT_EQ(nullptr, List());

        // Typing the same text again asks and opens a new list.
        edit->SetSel(0, -1);
        TavTypeText(L"b");
        Pump();
        ASSERT_NE(nullptr, List());
        EXPECT_TRUE(List()->IsWindowVisible());
        EXPECT_EQ(kAnimals, Texts(*List()));
        // The other ways the edit reaches its list.
        edit->SendMessage(WM_CANCELMODE);
        EXPECT_EQ(nullptr, List());
        edit->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        ASSERT_NE(nullptr, List()) << "Down opens it again";
        Key(VK_ESCAPE);
        EXPECT_EQ(nullptr, List());
        other.SetFocus();
        Pump();
        EXPECT_EQ(CString(_T("b")), Text());
    }
}

TEST_F(AutoCompleteTest, TheListGoesWithTheEdit) {
    struct Case {
        const char* name;
        BOOL destroyWindowFirst;
    };
    for (const Case& c : {Case{"window destroyed", TRUE}, Case{"object deleted with its window up", FALSE}}) {
        SCOPED_TRACE(c.name);
        CreateEdit();
        TavTypeText(L"b");
        Pump();
        ASSERT_NE(nullptr, List());
        const HWND hwndList = List()->GetSafeHwnd();
        if (c.destroyWindowFirst) edit->DestroyWindow();
        edit.reset();
        Pump();
        EXPECT_FALSE(::IsWindow(hwndList));
        other.DestroyWindow();
    }
}

TEST_F(AutoCompleteTest, AParentThatDestroysTheEditWhenAskedIsSurvived) {
    CreateEdit();
    parent.onNotice = [this](const Notice& n) {
        if (n.message == RUZA_EDIT_ON_FILL_AUTOCOMPLETE_LIST) {
            Fill(reinterpret_cast<CStringList*>(n.lParam), suggest, edit->GetSafeHwnd());
            edit.reset();
        }
    };
    TavTypeText(L"b");
    Pump();
    EXPECT_EQ(nullptr, edit);
    // Nothing of the edit is left on the screen.
    EXPECT_EQ(NULL, ::GetDlgItem(parent.GetSafeHwnd(), 100));
}

// The parent hears the chosen text as a change and may destroy the edit,
// and with it the list whose choice is still being made.
TEST_F(AutoCompleteTest, AParentThatDestroysTheEditOnTheChosenTextIsSurvived) {
    struct Case {
        const char* name;
        BOOL byClick;
    };
    for (const Case& c : {Case{"Enter", FALSE}, Case{"a click", TRUE}}) {
        SCOPED_TRACE(c.name);
        CreateEdit();
        TavTypeText(L"b");
        Pump();
        ASSERT_NE(nullptr, List());
        const HWND hwndList = List()->GetSafeHwnd();
        const HWND hwndEdit = edit->GetSafeHwnd();
        const auto fill = parent.onNotice;
        parent.onNotice = [this, hwndEdit](const Notice& n) {
            if (n.message == WM_COMMAND && HIWORD(n.wParam) == EN_CHANGE && (HWND)n.lParam == hwndEdit) edit.reset();
        };
        if (c.byClick) {
            const CPoint at = ItemCentre(1);
            TavMouseInput(MOUSEEVENTF_MOVE, at.x - 1, at.y);
            Pump();
            TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
            Pump();
            TavAdvanceClock(1000);
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
            Pump();
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, at.x, at.y);
            Pump();
        } else {
            List()->SelectItem(1);
            // As the dialogs and frames hand an open list its keys.
            ::SendMessage(hwndList, WM_KEYDOWN, VK_RETURN, 0);
            Pump();
        }
        EXPECT_EQ(nullptr, edit);
        EXPECT_FALSE(::IsWindow(hwndEdit));
        EXPECT_FALSE(::IsWindow(hwndList));
        parent.onNotice = fill;
        other.DestroyWindow();
        Pump();
    }
}

// A frame that refuses popups makes the list's Create fail: the edit still
// owns the list then and deletes it (the leak check sees one left behind).
TEST_F(AutoCompleteTest, ARefusedPopupLeavesNoList) {
    CreateFrame();
    frame.refusePopups = TRUE;
    TavTypeText(L"b");
    Pump();
    EXPECT_EQ(1u, frame.asked.size());
    EXPECT_EQ(nullptr, List());
    frame.refusePopups = FALSE;
    TavTypeText(L"e");
    Pump();
    EXPECT_NE(nullptr, List());
}

// A dialog routes keys and presses to the popup menu registered with it:
// the list registers with the dialog that holds its edit, directly or
// through a child window.
TEST_F(AutoCompleteTest, AnOpenListIsTheActiveMenuOfTheDialogAroundIt) {
    struct Case {
        const char* name;
        BOOL inPanel;
    };
    for (const Case& c : {Case{"edit in the dialog", FALSE}, Case{"edit in a panel of the dialog", TRUE}}) {
        SCOPED_TRACE(c.name);
        CRuzaDialog dialog(130u);
        ASSERT_TRUE(CreateBareDialog(dialog));
        CWnd panel;
        CWnd* host = &dialog;
        if (c.inPanel) {
            ASSERT_TRUE(panel.Create(nullptr, _T("panel"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &dialog, 7));
            host = &panel;
        }
        CreateEdit(host);
        CStringList strings;
        ListOf(kAnimals, strings);
        edit->CreateAutocompleteList(strings);
        ASSERT_NE(nullptr, List());
        EXPECT_EQ(static_cast<CRuzaPopupMenu*>(List()), CRuzaDlgImpl::GetActiveMenu());
        edit->CloseAutocompleteList();
        EXPECT_EQ(nullptr, CRuzaDlgImpl::GetActiveMenu());
        edit->DestroyWindow();
        other.DestroyWindow();
        dialog.DestroyWindow();
        Pump();
    }
}

// ---------------------------------------------------------------- the list itself

class DropDownListTest : public AutoCompleteTest {
protected:
    // A list for a plain edit, shown under it; NULL when Track failed.
    CRuzaDropDownList* Show(int count, int maxHeight = -1, int select = -1) {
        plain.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 210, 64), &parent, 102);
        plain.SetWindowText(_T("edit"));
        auto* list = new CRuzaDropDownList(&plain);
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format(_T("item %d"), i);
            list->AddString(text);
        }
        list->SetMaxHeight(maxHeight);
        list->SelectItem(select);
        if (!list->Track(200, 200, &parent)) {
            delete list;
            return nullptr;
        }
        Pump();
        opened = list->GetSafeHwnd();
        return list;
    }
    void TearDown() override {
        if (::IsWindow(opened)) ::DestroyWindow(opened);
        if (plain.GetSafeHwnd() != NULL) plain.DestroyWindow();
        AutoCompleteTest::TearDown();
    }
    CEdit plain;
    HWND opened = NULL;
};

TEST_F(DropDownListTest, ItemsAreTheAddedStringsInOrder) {
    auto* list = new CRuzaDropDownList(&plain);
    list->AddString(_T("one"));
    list->AddString(_T("t&wo"));
    EXPECT_EQ(2, list->GetCount());
    CString text = _T("unchanged");
    list->GetText(0, text);
    EXPECT_EQ(CString(_T("unchanged")), text) << "no items before the list is shown";
    delete list;

    CRuzaDropDownList* shown = Show(4, -1, 2);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(4, shown->GetCount());
    EXPECT_EQ((std::vector<CString>{_T("item 0"), _T("item 1"), _T("item 2"), _T("item 3")}), Texts(*shown));
    EXPECT_EQ(-1, shown->GetCurSel()) << "a selection given before Track is not kept";
    text = _T("unchanged");
    shown->GetText(4, text);
    shown->GetText(-1, text);
    EXPECT_EQ(CString(_T("unchanged")), text);
    EXPECT_EQ(CRuzaDropDownList::ItemIndex(shown->GetItem(3)->m_nID), 3);
}

// The bar gets the list's minimum width; without one it sizes the items as
// menu items, whatever OnDrawItem draws in them.
TEST_F(DropDownListTest, TheBarTakesTheListsMinimumWidthAndNoOther) {
    // Every "&&" is one character to the menu sizing and two drawn.
    CString doubled;
    for (int i = 0; i < 40; ++i) doubled += _T("&&");
    const std::vector<CString> texts = {_T("a"), doubled, _T("bb")};
    struct Case {
        int minWidth;
        int least;
        int most;
    };
    for (const Case& c : {Case{-1, 0, 0}, Case{400, 400, 10000}}) {
        SCOPED_TRACE(c.minWidth);
        if (plain.GetSafeHwnd() == NULL) plain.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 210, 64), &parent, 102);
        auto* list = new CRuzaDropDownList(&plain);
        for (const CString& text : texts) list->AddString(text);
        list->SetMinWidth(c.minWidth);
        ASSERT_TRUE(list->Track(200, 200, &parent));
        opened = list->GetSafeHwnd();
        Pump();
        const int width = list->GetItem(1)->m_rect.Width();
        if (c.minWidth > 0) {
            EXPECT_GE(width, c.least - 8) << "items fill the bar";
            CRect bar;
            list->GetMenuBar()->GetWindowRect(&bar);
            EXPECT_GE(bar.Width(), c.least);
        } else {
            CClientDC dc(list->GetMenuBar());
            CFont* font = dc.SelectObject(&GetGlobalData().fontRegular);
            CRect drawn(0, 0, 0, 0);
            dc.DrawText(texts[1], drawn, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            dc.SelectObject(font);
            EXPECT_LT(width, drawn.Width() + 2 * 6) << "not widened to the text drawn";
        }
        ::DestroyWindow(opened);
        Pump();
    }
}

TEST_F(DropDownListTest, SelectItemScrollsTheItemToTheTopUpToTheLastPosition) {
    const int row = GetGlobalData().textHeight;
    CRuzaDropDownList* list = Show(40, 8 * row);
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(list->GetScrollBar()->GetSafeHwnd() != NULL) << "a scroll bar, not scroll buttons";
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(list->GetScrollBar()->GetScrollInfo(&info));
    ASSERT_GT(info.nMax, 5);
    ASSERT_LT(info.nMax, 39);
    struct Case {
        int index;
        int offset;
    };
    for (const Case& c : {Case{5, 5}, Case{0, 0}, Case{39, info.nMax}, Case{-3, info.nMax}}) {
        SCOPED_TRACE(c.index);
        list->SelectItem(c.index);
        EXPECT_EQ(c.offset, list->GetMenuBar()->GetScrollOffset());
        EXPECT_EQ(c.offset, list->GetScrollBar()->GetScrollPos());
        EXPECT_EQ(c.index >= 0 ? c.index : 39, list->GetCurSel()) << "a negative index changes nothing";
    }
    // The highlighted item lies in the shown rows.
    list->SelectItem(12);
    CRect client;
    list->GetMenuBar()->GetClientRect(&client);
    const CRect item = list->GetItem(12)->m_rect;
    EXPECT_TRUE(client.PtInRect(item.CenterPoint()));
}

TEST_F(DropDownListTest, KeysTheListDoesNotUseActOnTheEditOnce) {
    CRuzaDropDownList* list = Show(3);
    ASSERT_NE(nullptr, list);
    struct Case {
        const char* name;
        UINT key;
        int caret;  // after the caret sat at 2
    };
    const Case cases[] = {
        {"Home", VK_HOME, 0},
        {"End", VK_END, 4},
        {"Left", VK_LEFT, 1},
        {"Right", VK_RIGHT, 3},
        {"Down is the list's", VK_DOWN, 2},
        {"Page Down is the list's", VK_NEXT, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edit without the focus: only the list passes the key on.
        other.SetFocus();
        plain.SetSel(2, 2);
        list->SendMessage(WM_KEYDOWN, c.key, 0);
        int start = 0, end = 0;
        plain.GetSel(start, end);
        EXPECT_EQ(c.caret, end);
        // With the focus the key reaches the edit on its own way; the list
        // adds nothing.
        plain.SetFocus();
        plain.SetSel(2, 2);
        list->SendMessage(WM_KEYDOWN, c.key, 0);
        plain.GetSel(start, end);
        EXPECT_EQ(2, end);
    }
    // Delete goes on as well.
    other.SetFocus();
    plain.SetSel(0, 0);
    list->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    CString text;
    plain.GetWindowText(text);
    EXPECT_EQ(CString(_T("dit")), text);

    // Once the edit is gone the list keeps every key for itself.
    EXPECT_EQ(&plain, list->GetEditWnd());
    plain.DestroyWindow();
    EXPECT_EQ(nullptr, list->GetEditWnd());
    list->SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(2, list->GetCurSel()) << "End moved to the last item";
}

// In a dialog the list takes the keys before any control does: typing goes
// on into the edit the list belongs to when that edit has the focus, and
// into no other focused edit.
TEST_F(AutoCompleteTest, InADialogTypingReachesOnlyTheListsOwnEdit) {
    CRuzaDialog dialog(130u);
    ASSERT_TRUE(CreateBareDialog(dialog));
    dialog.SetActiveWindow();
    CEdit own, another;
    ASSERT_TRUE(own.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 34), &dialog, 102));
    ASSERT_TRUE(another.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 210, 84), &dialog, 103));
    auto* list = new CRuzaDropDownList(&own);  // deletes itself with its window
    for (const CString& s : kAnimals) list->AddString(s);
    ASSERT_TRUE(list->Track(200, 200, &own));
    const HWND listHwnd = list->GetSafeHwnd();
    ASSERT_EQ(static_cast<CRuzaPopupMenu*>(list), CRuzaDlgImpl::GetActiveMenu());
    struct Case {
        const char* name;
        CEdit* focus;
        CString ownText;
        CString anotherText;
    };
    const Case cases[] = {
        {"the list's own edit types on", &own, _T("k"), _T("")},
        {"another edit sees nothing", &another, _T(""), _T("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own.SetWindowText(_T(""));
        another.SetWindowText(_T(""));
        c.focus->SetFocus();
        ASSERT_EQ(c.focus->GetSafeHwnd(), ::GetFocus());
        TavTypeText(L"k");
        Pump();
        ASSERT_TRUE(::IsWindow(listHwnd)) << "a letter leaves the list open";
        CString text;
        own.GetWindowText(text);
        EXPECT_STREQ((LPCTSTR)c.ownText, (LPCTSTR)text);
        another.GetWindowText(text);
        EXPECT_STREQ((LPCTSTR)c.anotherText, (LPCTSTR)text);
    }
    ::DestroyWindow(listHwnd);
    Pump();
    EXPECT_EQ(nullptr, CRuzaDlgImpl::GetActiveMenu());
    another.DestroyWindow();
    own.DestroyWindow();
    dialog.DestroyWindow();
    Pump();
}

TEST_F(DropDownListTest, AFailedTrackLeavesTheListToItsCaller) {
    CreateFrame();
    frame.refusePopups = TRUE;
    auto* list = new CRuzaDropDownList(&plain);
    list->AddString(_T("one"));
    EXPECT_FALSE(list->Track(200, 200, &frame));
    EXPECT_EQ(NULL, list->GetSafeHwnd());
    EXPECT_EQ(0, list->GetCurSel() + 1) << "its state is still readable";
    delete list;  // the sanitized run reports a second delete
}

}  // namespace

TEST_F(AutoCompleteTest, TypingGoesOnIntoTheEditWhileTheFramesListIsOpen) {
    CreateFrame();
    TavTypeText(L"b");
    Pump();
    ASSERT_NE(nullptr, List());
    // The frame hands the key to the open list and lets it through to the
    // list's own edit, which has the focus.
    TavTypeText(L"e");
    Pump();
    EXPECT_EQ(CString(_T("be")), Text());
    Key(VK_BACK);
    EXPECT_EQ(CString(_T("b")), Text());
}

// The button list: inserting, removing and the indexes that name buttons,
// as one table of cases, and the style and look-up queries.
#include "ToolbarTestSupport.h"

#include <string>

using tbtest::CProbeToolBar;

namespace {

// The bar as a short text: a command's last digit, '|' for a separator,
// 'C' for the customize button.
std::string ButtonsText(const CRuzaToolBar& bar) {
    // Lets a whole button list be compared as one string: buttons 40001, a separator, 40002 and
    // the customize button read "1|2C".
    std::string text;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CRuzaToolbarButton* button = bar.GetButton(i);
        // The customize button is known by its pointer and is tested first, so its own style and
        // id never decide the letter.
        if (button == bar.GetCustomizeButton())
            text += 'C';
        else if ((button->m_nStyle & TBBS_SEPARATOR) != 0)
            text += '|';
        else
            text += (char)('0' + button->m_nID % 10);
    }
    return text;
}

// Builds a bar from a text as ButtonsText writes it.
void Fill(CProbeToolBar& bar, const std::string& text) {
    // Digit d becomes command 40000 + d, which ButtonsText turns back into d. A 'C' belongs at the
    // end of the text, because the bar keeps its customize button last.
    for (char c : text) {
        if (c == '|') {
            // Added as a plain button and not through InsertSeparator, which refuses the first
            // place. This is how a start such as "\|1" can be built.
            auto* separator = new CRuzaToolbarButton;
            separator->m_nStyle = TBBS_SEPARATOR;
            bar.AddButton(separator);
        } else if (c == 'C') {
            bar.EnableCustomizeButton(TRUE, 0, _T("more"));
        } else {
            bar.AddButton(new CRuzaToolbarButton(40000 + (c - '0'), -1, _T("b"), FALSE, TRUE));
        }
    }
}

// The values appear as numbers in the failure messages: 0 inserts, 1 adds a separator, 2 removes.
enum class ListOp { Insert, Separator, Remove };

}  // namespace

TEST(ToolbarButtonList, InsertAndRemoveCases) {
    using enum ListOp;
    // Index -1 means the end of the list, or the place before the customize button if there is
    // one. In "1\|2\|3", removing index 2 would leave two separators side by side, so one goes
    // with it and "1\|3" remains.
    const struct {
        const char* start;
        ListOp op;
        int index;
        int answer;  // the index inserted at, or 1/0 for a removal
        const char* after;
    } cases[] = {
        {"", Separator, -1, -1, ""},              // a bar never starts with a separator
        {"12", Separator, 0, -1, "12"},
        {"12", Separator, 1, 1, "1|2"},
        {"12", Separator, -1, 2, "12|"},
        {"12", Insert, 3, -1, "12"},              // past the end
        {"12", Insert, -2, -1, "12"},
        {"12", Insert, 0, 0, "712"},
        {"12C", Insert, -1, 2, "127C"},           // before the customize button
        {"12C", Insert, 3, 2, "127C"},
        {"1|2|3", Remove, 2, 1, "1|3"},           // no doubled separator
        {"1|2", Remove, 2, 1, "1"},               // no trailing separator
        {"1|2C", Remove, 2, 1, "1C"},
        {"12C", Remove, 2, 0, "12C"},             // the customize button stays
        {"12", Remove, 5, 0, "12"},
        {"|1", Remove, 1, 1, "|"},                // a separator in first place stays
    };
    for (const auto& c : cases) {
        // Each case gets a bar of its own, so a failed case cannot spoil the next one.
        CProbeToolBar bar;
        Fill(bar, c.start);
        int answer = 0;
        switch (c.op) {
        case ListOp::Insert:
            // The argument is a temporary that ends with this statement, while the list is read
            // later, so the bar has to hold a copy.
            answer = bar.InsertButton(CRuzaToolbarButton(40007, -1, _T("b"), FALSE, TRUE), c.index);
            break;
        case ListOp::Separator:
            answer = bar.InsertSeparator(c.index);
            break;
        case ListOp::Remove:
            answer = bar.RemoveButton(c.index);
            break;
        }
        EXPECT_EQ(answer, c.answer) << c.start << " op " << (int)c.op << " at " << c.index;
        EXPECT_EQ(ButtonsText(bar), c.after) << c.start << " op " << (int)c.op << " at " << c.index;
    }
}

TEST(ToolbarButtonList, NonPermittedCommandsAreRefused) {
    // The list of refused commands is static and applies to all bars, so the test puts an empty
    // one back at its end.
    CList<UINT, UINT> refused;
    refused.AddTail(40005);
    CRuzaToolBar::SetNonPermittedCommands(refused);
    CProbeToolBar bar;
    EXPECT_EQ(bar.InsertButton(CRuzaToolbarButton(40005, -1, _T("b"), FALSE, TRUE), -1), -1);
    // Index 0 shows that the refused button before it left nothing in the list.
    EXPECT_EQ(bar.InsertButton(CRuzaToolbarButton(40006, -1, _T("b"), FALSE, TRUE), -1), 0);
    CRuzaToolBar::SetNonPermittedCommands(CList<UINT, UINT>());
}

// Every index naming a removed button is cleared, later ones move down,
// and the hot change is reported once all agree.
TEST(ToolbarButtonList, RemovalKeepsEveryIndexAndPointerTrue) {
    // The first row removes button 0, so each index drops by one. In the second, all name the
    // removed button 3 and become -1. In the third, all lie below button 4 and stay.
    const struct {
        int removed;
        int hot, pressed, selected, navigation, accTimer;
        int wantHot, wantPressed, wantSelected, wantNavigation, wantAccTimer;
    } cases[] = {
        {0, 3, 2, 4, 3, 4, 2, 1, 3, 2, 3},
        {3, 3, 3, 3, 3, 3, -1, -1, -1, -1, -1},
        {4, 1, 2, 3, 0, 1, 1, 2, 3, 0, 1},
    };
    for (const auto& c : cases) {
        CProbeToolBar bar;
        Fill(bar, "123456");
        bar.SetHot(c.hot);
        bar.SetPressed(c.pressed);
        bar.SetSelected(c.selected);
        bar.SetMenuNavigation(c.navigation);
        bar.SetAccTimerIndex(c.accTimer);
        // Fetched before the removal, because afterwards index c.removed names another button. The
        // pointer is not used again once the button is gone.
        CRuzaToolbarButton* removed = bar.GetButton(c.removed);
        bar.SetDragButton(removed);
        // Forgets what the set-up may have reported, so that only changes caused by the removal
        // are counted.
        bar.hotChanges.clear();
        ASSERT_TRUE(bar.RemoveButton(c.removed));
        EXPECT_EQ(bar.GetHotIndex(), c.wantHot) << c.removed;
        EXPECT_EQ(bar.GetPressedIndex(), c.wantPressed) << c.removed;
        EXPECT_EQ(bar.GetSelectedIndex(), c.wantSelected) << c.removed;
        EXPECT_EQ(bar.AccTimerIndex(), c.wantAccTimer) << c.removed;
        EXPECT_EQ(bar.DragButton(), nullptr) << c.removed;
        if (c.hot != c.wantHot) {
            // One report is wanted, carrying the final index. The size is asserted first because
            // the next line reads element 0.
            ASSERT_EQ(bar.hotChanges.size(), 1u) << c.removed;
            EXPECT_EQ(bar.hotChanges[0], c.wantHot);
        } else {
            EXPECT_TRUE(bar.hotChanges.empty()) << c.removed;
        }
        // The navigation index moved with the buttons before the hot
        // change read it (a change to the same index clears it).
        if (c.hot == c.wantHot) {
            EXPECT_EQ(bar.MenuNavigation(), c.wantNavigation) << c.removed;
        }
    }
}

TEST(ToolbarButtonList, TrailingSeparatorsGoWithTheirBookkeeping) {
    CProbeToolBar bar;
    // Removing button 1 leaves "1\|\|", and then both separators go since neither may end the
    // list. Indexes 3 and 2 name those separators, so they must be cleared although nobody removed
    // them directly.
    Fill(bar, "12||");
    bar.SetSelected(3);
    bar.SetHot(2);
    ASSERT_TRUE(bar.RemoveButton(1));
    EXPECT_EQ(ButtonsText(bar), "1");
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
    EXPECT_EQ(bar.GetHotIndex(), -1);
}

TEST(ToolbarButtonList, RemoveAllClearsPressedHotAndSelected) {
    CProbeToolBar bar;
    Fill(bar, "12C");
    bar.SetHot(1);
    bar.SetPressed(1);
    bar.SetSelected(0);
    bar.RemoveAllButtons();
    EXPECT_EQ(bar.GetCount(), 0);
    // The customize button is deleted with the others, so the bar's separate pointer to it has to
    // become null too.
    EXPECT_EQ(bar.GetCustomizeButton(), nullptr);
    EXPECT_EQ(bar.GetHotIndex(), -1);
    EXPECT_EQ(bar.GetPressedIndex(), -1);
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
}

TEST(ToolbarButtonList, SetButtonsKeepsTheCustomizeButtonLast) {
    CProbeToolBar bar;
    bar.EnableCustomizeButton(TRUE, 77, _T("more"));
    // A 0 in the id array stands for a separator.
    const UINT ids[] = {40001, 0, 40002};
    ASSERT_TRUE(bar.SetButtons(ids, 3, TRUE));
    EXPECT_EQ(ButtonsText(bar), "1|2C");
    ASSERT_NE(bar.GetCustomizeButton(), nullptr);
    // The command id outlives the change of buttons, so the customize button was kept with its
    // settings and not replaced by a default one.
    EXPECT_EQ(bar.GetCustomizeButton()->m_iCustomizeCmdId, 77);
    // The end of the list means index 3, the place the customize button held, which then moves to
    // 4.
    EXPECT_EQ(bar.InsertButton(CRuzaToolbarButton(40003, -1, _T("b"), FALSE, TRUE), -1), 3);
    EXPECT_EQ(ButtonsText(bar), "1|23C");
}

TEST(ToolbarButtonList, QueriesAnswerForMissingButtons) {
    CProbeToolBar bar;
    Fill(bar, "12|3");
    EXPECT_EQ(bar.CommandToIndex(40002), 1);
    // The second argument is where the search starts. 40002 sits at index 1, so a search from 2
    // misses it, and a start past the end finds nothing.
    EXPECT_EQ(bar.CommandToIndex(40002, 2), -1);
    EXPECT_EQ(bar.CommandToIndex(40001, 9), -1);
    EXPECT_EQ(bar.ButtonToIndex(bar.GetButton(3)), 3);
    EXPECT_EQ(bar.GetItemID(9), 0u);
    EXPECT_EQ(bar.GetButtonStyle(-1), 0u);
    EXPECT_EQ(bar.GetButton(4), nullptr);
    // Filled with other values first, so a null rectangle proves that the call wrote it for the
    // missing button.
    CRect rect(1, 2, 3, 4);
    bar.GetItemRect(7, &rect);
    EXPECT_TRUE(rect.IsRectNull());
    EXPECT_FALSE(bar.SetButtonText(7, _T("x")));
    // A NULL text is accepted and stored as an empty one. Only a missing button makes the call
    // fail.
    EXPECT_TRUE(bar.SetButtonText(0, NULL));
    EXPECT_EQ(bar.GetButtonText(0), CString());
}

TEST(ToolbarButtonList, DisablingAPressedButtonReleasesIt) {
    CProbeToolBar bar;
    Fill(bar, "12");
    bar.SetButtonStyle(0, CRuzaToolbarButton::kStylePressed);
    // Both flags are asked for, but a disabled button cannot be held down, so the stored style
    // keeps the disabled flag alone.
    bar.SetButtonStyle(0, CRuzaToolbarButton::kStylePressed | CRuzaToolbarButton::kStyleDisabled);
    EXPECT_EQ(bar.GetButtonStyle(0), CRuzaToolbarButton::kStyleDisabled);
}

// The selection rule shared by the item views: the action of a click or a
// key with Shift and Ctrl, the anchor that an extension keeps, where a key
// move starts, and the span from the anchor to the end. The sequences run
// the rule over a one-column list the way a list view would.
#include "ui/foundation/RuzaSelectionRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Action = CRuzaSelectionRule::Action;

const char* NameOf(Action action) {
    switch (action) {
    case Action::Replace: return "Replace";
    case Action::Extend: return "Extend";
    case Action::Add: return "Add";
    case Action::Toggle: return "Toggle";
    }
    return "?";
}

TEST(SelectionRule, ClicksAndKeysTakeTheirActionFromShiftAndCtrl) {
    struct Case {
        BOOL bShift, bCtrl, bSingleSel, bCtrlToggles;
        Action click, key;
    };
    const Case cases[] = {
        {FALSE, FALSE, FALSE, FALSE, Action::Replace, Action::Replace},  // a plain click
        {TRUE, FALSE, FALSE, FALSE, Action::Extend, Action::Extend},     // Shift extends from the anchor
        {FALSE, TRUE, FALSE, FALSE, Action::Add, Action::Replace},       // Ctrl adds; a Ctrl key only moves
        {FALSE, TRUE, FALSE, TRUE, Action::Toggle, Action::Replace},     // Ctrl toggles when the view says so
        {TRUE, TRUE, FALSE, FALSE, Action::Add, Action::Extend},         // Shift+Ctrl: Ctrl wins on a click
        {TRUE, TRUE, FALSE, TRUE, Action::Toggle, Action::Extend},
        {TRUE, FALSE, TRUE, FALSE, Action::Replace, Action::Replace},    // one item at a time
        {FALSE, TRUE, TRUE, TRUE, Action::Replace, Action::Replace},
        {TRUE, TRUE, TRUE, TRUE, Action::Replace, Action::Replace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("shift ") + std::to_string(c.bShift) + ", ctrl " + std::to_string(c.bCtrl) +
                     ", single " + std::to_string(c.bSingleSel) + ", toggles " + std::to_string(c.bCtrlToggles));
        EXPECT_STREQ(NameOf(CRuzaSelectionRule::ForClick(c.bShift, c.bCtrl, c.bSingleSel, c.bCtrlToggles)),
                     NameOf(c.click));
        EXPECT_STREQ(NameOf(CRuzaSelectionRule::ForKey(c.bShift, c.bSingleSel)), NameOf(c.key));
    }
}

// A list of ten rows selected by the rule: the anchor, the end, and the
// rows from one to the other.
struct CList10 {
    int nAnchor = -1;
    int nEnd = -1;
    int nLow = -1, nHigh = -1;

    void Apply(Action action, int nRow) {
        CRuzaSelectionRule::MoveAnchor(action, nRow, nAnchor >= 0, nAnchor, nEnd);
        CRuzaSelectionRule::SpanAxis(nAnchor, nEnd, FALSE, 0, 9, nLow, nHigh);
    }
    void Click(BOOL bShift, BOOL bCtrl, int nRow) {
        Apply(CRuzaSelectionRule::ForClick(bShift, bCtrl, FALSE, FALSE), nRow);
    }
    // A key moving by nStep rows from where the rule says.
    void Key(BOOL bShift, int nStep) {
        const Action action = CRuzaSelectionRule::ForKey(bShift, FALSE);
        const int nFrom = CRuzaSelectionRule::MoveBase(action == Action::Extend, nAnchor, nEnd);
        Apply(action, std::max(0, std::min(9, nFrom + nStep)));
    }
};

TEST(SelectionRule, ExtensionsKeepTheAnchorAndKeysMoveFromTheEnd) {
    enum Kind { kClick, kShiftClick, kCtrlClick, kKey, kShiftKey };
    struct Step {
        Kind kind;
        int n;  // the row clicked, or the rows a key moves
        int nAnchor, nEnd, nLow, nHigh;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a click selects the row and anchors there", {{kClick, 4, 4, 4, 4, 4}}},
        {"Shift extends from the anchor, either way",
         {{kClick, 4, 4, 4, 4, 4}, {kShiftClick, 7, 4, 7, 4, 7}, {kShiftClick, 1, 4, 1, 1, 4}}},
        {"Shift with no anchor yet anchors at the row", {{kShiftClick, 6, 6, 6, 6, 6}}},
        {"Ctrl starts a range of its own, and the next Shift extends it",
         {{kClick, 2, 2, 2, 2, 2}, {kCtrlClick, 8, 8, 8, 8, 8}, {kShiftClick, 6, 8, 6, 6, 8}}},
        {"Shift keys move the end and keep the anchor",
         {{kClick, 3, 3, 3, 3, 3}, {kShiftKey, 1, 3, 4, 3, 4}, {kShiftKey, 1, 3, 5, 3, 5}, {kShiftKey, -3, 3, 2, 2, 3}}},
        {"a plain key moves from the anchor, not the end",
         {{kClick, 3, 3, 3, 3, 3}, {kShiftKey, 4, 3, 7, 3, 7}, {kKey, 1, 4, 4, 4, 4}}},
        {"keys stop at the ends of the list", {{kClick, 8, 8, 8, 8, 8}, {kShiftKey, 5, 8, 9, 8, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CList10 list;
        int nStep = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(nStep++));
            switch (s.kind) {
            case kClick: list.Click(FALSE, FALSE, s.n); break;
            case kShiftClick: list.Click(TRUE, FALSE, s.n); break;
            case kCtrlClick: list.Click(FALSE, TRUE, s.n); break;
            case kKey: list.Key(FALSE, s.n); break;
            case kShiftKey: list.Key(TRUE, s.n); break;
            }
            EXPECT_EQ(list.nAnchor, s.nAnchor);
            EXPECT_EQ(list.nEnd, s.nEnd);
            EXPECT_EQ(list.nLow, s.nLow);
            EXPECT_EQ(list.nHigh, s.nHigh);
        }
    }
}

TEST(SelectionRule, AWholeAxisSpansFromTheFirstToTheLast) {
    int nLow = 0, nHigh = 0;
    CRuzaSelectionRule::SpanAxis(5, 2, TRUE, 1, 8, nLow, nHigh);
    EXPECT_EQ(nLow, 1);
    EXPECT_EQ(nHigh, 8);
    CRuzaSelectionRule::SpanAxis(5, 2, FALSE, 1, 8, nLow, nHigh);
    EXPECT_EQ(nLow, 2);
    EXPECT_EQ(nHigh, 5);
}

}  // namespace

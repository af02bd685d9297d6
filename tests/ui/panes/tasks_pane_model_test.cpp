// The tasks pane's pages, history, groups and tasks, lookups, clicks and
// command update.
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include "afx/afx.h"
#include "controls/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The history as "0,1,4@2" (entries, then the position).
std::string TasksModelHistory(const CRuzaTasksPane& pane) {
    std::string text;
    for (int i = 0; i < pane.GetHistoryCount(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(pane.GetHistoryEntry(i));
    }
    // The position follows the entries, so a step back or forward shows in the text even when the
    // entries stay the same. "0,1,2,3@1" means four entries with the second one, page 1, being
    // shown.
    return text + "@" + std::to_string(pane.GetHistoryPosition());
}

// A pane without a window holding pages named "P0" ... "Pn-1".
struct TasksModelPane : CRuzaTasksPane {
    explicit TasksModelPane(int pages) {
        // The name carries the index, so a test can tell pages apart by name. The counter below is
        // already 0 when this body runs, and the history cases that expect 0 changes show that
        // adding pages raises no page change.
        for (int i = 0; i < pages; ++i) AddPage(CString(L"P") + CString(std::to_wstring(i).c_str()));
    }
    int changes = 0;
    void OnActivePageChanged() override { ++changes; }
};

}  // namespace

TEST(TasksPaneModel, NewPaneHasHomeInItsHistoryBeforeAnyPage) {
    CRuzaTasksPane pane;
    EXPECT_EQ(0, pane.GetPageCount());
    // The history starts with an entry for page 0 although there is no page yet, so the position
    // has a valid entry from the start.
    EXPECT_EQ("0@0", TasksModelHistory(pane));
    EXPECT_EQ(0, pane.GetActivePage());
    // A refused page must leave both the entries and the position alone.
    pane.SetActivePage(0);  // no such page yet
    EXPECT_EQ("0@0", TasksModelHistory(pane));
    EXPECT_EQ(1, pane.GetDockingMode()) << "immediate, whatever the bar's own setting";
}

// Covers the rules of the history: a new page cuts off what lay ahead of the position, showing the
// current page again adds nothing, and a full history loses its oldest entry. In "s1 s2 s3 b b s4"
// the two steps back lead to position 1, so page 4 replaces entries 2 and 3 and lands at position
// 2.
TEST(TasksPaneModel, HistorySequences) {
    // Each step: 's' shows the page, 'b' back, 'f' forward, 'h' home.
    struct Case {
        const char* steps;
        const char* history;
        // Counts real page changes, steps back and forward included. "s1 b f f" gives 3: page 1,
        // back to 0, forward to 1, and a last forward with nowhere to go that must not count. The
        // final case gives 9 + 3 + 1 = 13.
        int changes;
    } cases[] = {
        {"s1 s2 s3 b b", "0,1,2,3@1", 5},
        {"s1 s2 s3 b b s4", "0,1,4@2", 6},
        {"s1 s1", "0,1@1", 1},                    // the shown page again: nothing
        {"h", "0@0", 0},                          // home on page 0
        {"s2 h", "0,2,0@2", 2},                   // home appends page 0
        {"b f", "0@0", 0},                        // nowhere to go
        {"s1 b f f", "0,1@1", 3},
        {"s11 s-1", "0@0", 0},                    // no such pages
        {"s1 s2 s3 s4 s5 s6 s7 s8 s9 s10", "1,2,3,4,5,6,7,8,9,10@9", 10},  // the oldest dropped
        {"s1 s2 s3 s4 s5 s6 s7 s8 s9 b b b s10", "0,1,2,3,4,5,6,10@7", 13},
    };
    for (const Case& c : cases) {
        // Eleven pages make 10 the last valid index, so "s11" tests the first one past the end. A
        // new pane for each case starts again from "0@0" with no changes counted.
        TasksModelPane pane(11);
        std::string steps = c.steps;
        for (size_t at = 0; at < steps.size();) {
            // For the last step find returns npos, which min cuts down to the length of the
            // string. The next start is then past the end and stops the loop.
            const size_t end = std::min(steps.find(' ', at), steps.size());
            const std::string step = steps.substr(at, end - at);
            at = end + 1;
            switch (step[0]) {
                // stoi takes the sign as well, so "s-1" asks for page -1.
                case 's': pane.SetActivePage(std::stoi(step.substr(1))); break;
                case 'b': pane.GoBack(); break;
                case 'f': pane.GoForward(); break;
                case 'h': pane.GoHome(); break;
            }
        }
        EXPECT_EQ(c.history, TasksModelHistory(pane)) << c.steps;
        EXPECT_EQ(c.changes, pane.changes) << c.steps;
        EXPECT_LE(pane.GetHistoryCount(), CRuzaTasksPane::kHistoryLimit);
    }
}

TEST(TasksPaneModel, PreviousAndNextPagesAndPagesMenu) {
    TasksModelPane pane(4);
    pane.SetActivePage(2);
    pane.SetActivePage(1);
    pane.SetActivePage(3);
    // The history entries are pages, not positions: after the step back, position 2 holds page 1,
    // which is the page the menu must check below.
    pane.GoBack();  // history 0,2,1,3 at 2
    CStringList list;
    // The pages behind the position come nearest first: position 1 holds page 2 and position 0
    // holds page 0, so P2 heads the list.
    pane.GetPreviousPages(list);
    ASSERT_EQ(2, (int)list.GetCount());
    EXPECT_EQ(CString(L"P2"), list.GetHead());
    EXPECT_EQ(CString(L"P0"), list.GetTail());
    // The same list is passed again without being emptied. The count of 1 shows that the call
    // replaces the old content instead of adding to it.
    pane.GetNextPages(list);
    ASSERT_EQ(1, (int)list.GetCount());
    EXPECT_EQ(CString(L"P3"), list.GetHead());

    // This call hands over a menu that the test destroys itself, unlike the one from GetPagesMenu
    // further down, which it leaves to the pane.
    HMENU menu = pane.CreatePagesMenu();
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(4, ::GetMenuItemCount(menu));
    for (int i = 0; i < 4; ++i) {
        // The items share one command ID, so an item can be told from the others by its position
        // but not by its ID. That is why the state is read by position too.
        EXPECT_EQ(CRuzaTasksPane::kPagesMenuCommand, ::GetMenuItemID(menu, i));
        const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION);
        EXPECT_EQ(i == 1, (state & MF_CHECKED) != 0) << i;
    }
    ::DestroyMenu(menu);
    ASSERT_NE(nullptr, pane.GetPagesMenu()) << "kept in step with the history";
    EXPECT_NE(0u, ::GetMenuState(pane.GetPagesMenu(), 1, MF_BYPOSITION) & MF_CHECKED);
}

TEST(TasksPaneModel, GroupsTasksAndLookups) {
    TasksModelPane pane(2);
    // Pages 0 and 1 exist, so page 2 is refused with -1. Nothing is added, as the next group still
    // gets index 0.
    EXPECT_EQ(-1, pane.AddGroup(2, L"no page"));
    EXPECT_EQ(0, pane.AddGroup(0, L"Files"));
    // Group indexes run through the whole pane and don't restart on each page: the first group of
    // page 1 gets index 1.
    EXPECT_EQ(1, pane.AddGroup(1, L"", TRUE, TRUE));
    EXPECT_EQ(0, pane.AddTask(0, L"Open", 2, 100, 7));
    EXPECT_EQ(1, pane.AddLabel(0, L"Note", -1, TRUE));
    // Labels and separators take their place in the same numbering as the commands of the group,
    // so the separator here is task 2.
    EXPECT_EQ(2, pane.AddSeparator(0));
    EXPECT_EQ(-1, pane.AddTask(5, L"none", -1, 1));
    EXPECT_EQ(0, pane.AddTask(1, L"Other", -1, 200));

    CRuzaTasksPaneGroup* files = pane.GetGroup(0);
    ASSERT_NE(nullptr, files);
    EXPECT_EQ(pane.GetPage(0), files->GetPage());
    EXPECT_EQ(&pane, files->GetPane());
    EXPECT_EQ(pane.GetPage(1), pane.GetGroup(1)->GetPage());
    EXPECT_TRUE(pane.GetGroup(1)->IsBottom());
    EXPECT_TRUE(pane.GetGroup(1)->IsSpecial());
    EXPECT_EQ(nullptr, pane.GetGroup(2));
    EXPECT_EQ(nullptr, pane.GetGroup(-1));

    CRuzaTasksPaneTask* open = pane.GetTask(0, 0);
    ASSERT_NE(nullptr, open);
    EXPECT_EQ(files, open->GetGroup());
    EXPECT_EQ(100u, open->GetCommandID());
    EXPECT_EQ(2, open->GetIcon());
    EXPECT_EQ(7u, open->GetUserData());
    EXPECT_TRUE(pane.GetTask(0, 1)->IsBold());
    // A label is a task with command 0, the mark by which the command update and the clicks leave
    // it out.
    EXPECT_EQ(0u, pane.GetTask(0, 1)->GetCommandID());
    EXPECT_TRUE(pane.GetTask(0, 2)->IsSeparator());
    EXPECT_EQ(nullptr, pane.GetTask(0, 3));
    EXPECT_EQ(nullptr, pane.GetTask(0, -1));
    EXPECT_EQ(nullptr, pane.GetTask(2, 0));

    // Both start at 9 so that the -1 checked below must have been written by the failed search.
    int group = 9;
    int task = 9;
    EXPECT_FALSE(pane.FindTaskByWindow((HWND)0x1234, group, task));
    EXPECT_EQ(-1, group);
    EXPECT_EQ(-1, task);
}

TEST(TasksPaneModel, RemovalClearsEveryPointerToWhatGoes) {
    TasksModelPane pane(1);
    pane.AddGroup(0, L"A");
    pane.AddGroup(0, L"B");
    pane.AddTask(0, L"a0", -1, 10);
    pane.AddTask(0, L"a1", -1, 11);
    pane.AddTask(1, L"b0", -1, 20);
    // These pointers are taken before anything is removed. Removal shifts the indexes but leaves
    // the remaining objects in place, so a1 and b stay usable, while a0 and b0 must not be
    // followed once they are gone.
    CRuzaTasksPaneTask* a0 = pane.GetTask(0, 0);
    CRuzaTasksPaneTask* a1 = pane.GetTask(0, 1);
    CRuzaTasksPaneTask* b0 = pane.GetTask(1, 0);
    CRuzaTasksPaneGroup* a = pane.GetGroup(0);
    CRuzaTasksPaneGroup* b = pane.GetGroup(1);

    // A task removed while hot, pressed and focused.
    pane.SetHotTask(a0);
    pane.SetPressedTask(a0);
    pane.SetFocusedTask(a0);
    // The hot group is the other one, which shows that removing a task clears the pointers to that
    // task and not the whole state of the mouse.
    pane.SetHotGroup(b);
    // Group A has tasks 0 and 1, so index 2 is one past the end and must fail without touching any
    // pointer.
    EXPECT_FALSE(pane.RemoveTask(0, 2));
    EXPECT_TRUE(pane.RemoveTask(0, 0));
    EXPECT_EQ(nullptr, pane.GetHotTask());
    EXPECT_EQ(nullptr, pane.GetPressedTask());
    EXPECT_EQ(nullptr, pane.GetFocusedTask());
    EXPECT_EQ(b, pane.GetHotGroup()) << "other pointers stay";
    EXPECT_EQ(a1, pane.GetTask(0, 0));

    // A group removed while its caption is pressed, focused and animating
    // and one of its tasks is hot.
    pane.SetHotTask(b0);
    pane.SetPressedGroup(b);
    pane.SetFocusedGroup(b);
    pane.SetAnimatedGroup(b, 30);
    // This task belongs to group A and must survive the removal of group B, whereas the hot task
    // b0 goes with its group.
    pane.SetPressedTask(a1);
    EXPECT_TRUE(pane.RemoveGroup(1));
    EXPECT_EQ(nullptr, pane.GetHotTask());
    EXPECT_EQ(nullptr, pane.GetHotGroup());
    EXPECT_EQ(nullptr, pane.GetPressedGroup());
    EXPECT_EQ(nullptr, pane.GetFocusedGroup());
    EXPECT_EQ(nullptr, pane.GetAnimatedGroup());
    EXPECT_EQ(a1, pane.GetPressedTask());
    EXPECT_EQ(1, pane.GetGroupCount());
    // The same index fails now, since the one group left has index 0.
    EXPECT_FALSE(pane.RemoveGroup(1));

    pane.SetFocusedTask(a1);
    // Emptying a group keeps the group itself but must clear the pointers to its tasks just as a
    // single removal does.
    pane.RemoveAllTasks(0);
    EXPECT_EQ(0, a->GetTaskCount());
    EXPECT_EQ(nullptr, pane.GetFocusedTask());
    EXPECT_EQ(nullptr, pane.GetPressedTask());
}

TEST(TasksPaneModel, RemoveAllGroupsOfOnePageOrEvery) {
    TasksModelPane pane(2);
    pane.AddGroup(0, L"A");
    pane.AddGroup(1, L"B");
    pane.AddGroup(0, L"C");
    // Group 2 is "C" on page 0, so the focus must be dropped when that page is emptied.
    pane.SetFocusedGroup(pane.GetGroup(2));
    // Takes groups 0 and 2, which are not neighbours, and "B" moves from index 1 to 0.
    pane.RemoveAllGroups(0);
    ASSERT_EQ(1, pane.GetGroupCount());
    EXPECT_EQ(CString(L"B"), pane.GetGroup(0)->GetName());
    EXPECT_EQ(nullptr, pane.GetFocusedGroup());
    pane.RemoveAllGroups(5);  // no such page
    EXPECT_EQ(1, pane.GetGroupCount());
    pane.RemoveAllGroups();
    EXPECT_EQ(0, pane.GetGroupCount());
}

TEST(TasksPaneModel, FocusIsOnATaskOrAGroupNeverBoth) {
    TasksModelPane pane(1);
    pane.AddGroup(0, L"A");
    pane.AddTask(0, L"a", -1, 1);
    // Focus goes from caption to task and back, so both setters are checked for clearing what the
    // other one set.
    pane.SetFocusedGroup(pane.GetGroup(0));
    pane.SetFocusedTask(pane.GetTask(0, 0));
    EXPECT_EQ(nullptr, pane.GetFocusedGroup());
    pane.SetFocusedGroup(pane.GetGroup(0));
    EXPECT_EQ(nullptr, pane.GetFocusedTask());
}

TEST(TasksPaneModel, WindowTaskOwnedIsDestroyedWithItsTask) {
    ASSERT_TRUE(TavRegisterControlClasses());
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    HWND owned = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, NULL, NULL, NULL);
    HWND kept = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, NULL, NULL, NULL);
    {
        // The inner block ends the pane's life while the parent window still exists. Otherwise
        // destroying the parent would take both children along and prove nothing about ownership.
        TasksModelPane pane(1);
        pane.AddGroup(0, L"A");
        // The last argument gives the window to the task: TRUE destroys it together with the task,
        // FALSE leaves it to the caller.
        EXPECT_EQ(0, pane.AddWindow(0, owned, 40, TRUE));
        EXPECT_EQ(1, pane.AddWindow(0, kept, 40, FALSE));
        EXPECT_EQ(-1, pane.AddWindow(0, NULL, 40));
        // The call passes TRUE but fails, and a failed call must not take the window over, or kept
        // would be destroyed here.
        EXPECT_EQ(-1, pane.AddWindow(3, kept, 40, TRUE)) << "refused: the window stays the caller's";
        EXPECT_TRUE(::IsWindow(kept));
        int group = -1;
        int task = -1;
        EXPECT_TRUE(pane.FindTaskByWindow(kept, group, task));
        EXPECT_EQ(0, group);
        EXPECT_EQ(1, task);
        EXPECT_EQ(40, pane.GetTask(0, 0)->GetWindowHeight());
    }
    EXPECT_FALSE(::IsWindow(owned));
    EXPECT_TRUE(::IsWindow(kept));
    ::DestroyWindow(parent);
}

// ---------------------------------------------------------------- command update

namespace {

// A command target that enables, disables or renames commands as told and
// handles the commands in handled.
class TasksModelTarget : public CFrameWnd {
public:
    std::vector<UINT> asked;
    std::vector<UINT> handled;
    UINT disable = 0;
    UINT rename = 0;
    const wchar_t* text = L"";
    // An update comes in up to two rounds. The first asks for the state of the command; if that
    // goes unanswered, a second with CN_COMMAND and a non-null info asks whether a handler exists,
    // without running it.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        if (code == (int)CN_UPDATE_COMMAND_UI) {
            asked.push_back(id);
            auto* state = static_cast<CCmdUI*>(extra);
            if (id == disable) state->Enable(FALSE);
            if (id == rename) state->SetText(text);
            // Answering TRUE ends the question for this command. For other commands FALSE leaves
            // it to the handled list whether the task stays enabled.
            return id == disable || id == rename;
        }
        if (code == CN_COMMAND && info != nullptr)
            return std::find(handled.begin(), handled.end(), id) != handled.end();
        return FALSE;
    }
};

}  // namespace

TEST(TasksPaneModel, CommandUpdateEnablesAndRenamesByCommandInItsGroup) {
    TasksModelPane pane(1);
    pane.AddGroup(0, L"A");
    pane.AddGroup(0, L"B");
    pane.AddTask(0, L"label", -1, 0);
    pane.AddTask(0, L"sys", -1, 0xF060);
    pane.AddTask(0, L"high", -1, 0xFF01);
    pane.AddTask(0, L"one", -1, 300);
    pane.AddTask(1, L"two", -1, 301);
    pane.AddTask(1, L"one again", -1, 300);

    TasksModelTarget target;
    target.handled = {300, 301};
    target.rename = 301;
    target.text = L"Renamed\tCtrl+R";
    pane.OnUpdateCmdUI(&target, TRUE);
    // The target is asked once for each task and not once for each command, in the order of groups
    // and tasks, so 300 shows up twice.
    EXPECT_EQ((std::vector<UINT>{300, 301, 300}), target.asked) << "labels, system and high commands skipped";
    EXPECT_TRUE(pane.GetTask(0, 3)->IsEnabled());
    EXPECT_EQ(CString(L"Renamed"), pane.GetTask(1, 0)->GetName()) << "cut at the tab";
    EXPECT_TRUE(pane.GetTask(1, 0)->IsEnabled());
    EXPECT_TRUE(pane.GetTask(1, 1)->IsEnabled());

    target.asked.clear();
    // With no handlers left, 300 goes unanswered in both rounds and its tasks are disabled. 301 is
    // still answered by the rename.
    target.handled.clear();
    target.text = L"Whole text";
    pane.OnUpdateCmdUI(&target, TRUE);
    EXPECT_FALSE(pane.GetTask(0, 3)->IsEnabled()) << "no handler";
    EXPECT_FALSE(pane.GetTask(1, 1)->IsEnabled());
    EXPECT_EQ(CString(L"Whole text"), pane.GetTask(1, 0)->GetName());
    EXPECT_TRUE(pane.GetTask(0, 0)->IsEnabled()) << "a label is never updated";

    target.disable = 300;
    target.handled = {300};
    // Enabled by hand first, so that the FALSE below must come from the target's own answer and
    // not from the update before.
    pane.GetTask(0, 3)->SetEnabled(TRUE);
    pane.OnUpdateCmdUI(&target, TRUE);
    EXPECT_FALSE(pane.GetTask(0, 3)->IsEnabled());
}

TEST(TasksPaneModel, UserToolCommandStopsDisablingForLaterTasks) {
    // The manager lives through the update, which is what makes 0x8011 count as a user tool
    // command.
    CRuzaUserToolsManager tools(0x8000, 0x8010, 0x8020);
    TasksModelPane pane(1);
    pane.AddGroup(0, L"A");
    pane.AddTask(0, L"before", -1, 400);
    pane.AddTask(0, L"tool", -1, 0x8011);
    pane.AddTask(0, L"after", -1, 401);
    TasksModelTarget target;
    // The target handles nothing, so "before" is disabled. The tool command then switches
    // disabling off for the rest of the pass, and "after" stays enabled although it has no handler
    // either.
    pane.OnUpdateCmdUI(&target, TRUE);
    EXPECT_FALSE(pane.GetTask(0, 0)->IsEnabled());
    EXPECT_TRUE(pane.GetTask(0, 1)->IsEnabled());
    EXPECT_TRUE(pane.GetTask(0, 2)->IsEnabled()) << "kept: every later task of the update";
}

TEST(TasksPaneModel, ClickTaskPostsItsCommandToTheOwner) {
    struct Clicks : TasksModelPane {
        Clicks() : TasksModelPane(1) {}
        std::vector<std::vector<int>> seen;
        // Records the arguments in place of the base class's handling, so the test sees the
        // indexes and data that ClickTask works out from the bare task pointer.
        void OnClickTask(int group, int task, UINT command, DWORD data) override {
            seen.push_back({group, task, (int)command, (int)data});
        }
    } pane;
    pane.AddGroup(0, L"A");
    pane.AddGroup(0, L"B");
    pane.AddTask(1, L"x", -1, 0);
    pane.AddTask(1, L"y", -1, 77, 5);
    pane.ClickTask(pane.GetTask(1, 1));
    pane.ClickTask(NULL);
    // A task that belongs to no group has no indexes to report, so clicking it must be ignored
    // just like NULL.
    CRuzaTasksPaneTask loose;
    pane.ClickTask(&loose);
    ASSERT_EQ(1u, pane.seen.size());
    EXPECT_EQ((std::vector<int>{1, 1, 77, 5}), pane.seen[0]);
}

// The context-menu manager: named menus from resources, popups shown
// through it, and the modal loop of TrackPopupMenu driven through the
// platform's input while it waits.
#include "ToolbarTestSupport.h"

#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "user/menu.h"

#include <deque>

namespace ctxmenutest {

using ctltest::Pump;

// An owner that runs one scripted step each time a menu loop waits; with
// no step left it closes the open menu, so a failing test never hangs.
class CIdleOwner : public ctltest::CRecordingParent {
public:
    std::deque<std::function<void()>> steps;
    // Counts the waits of menu loops; 0 afterwards shows that no loop ran.
    int idles = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A menu's modal loop sends this message to its owner when its queue runs empty, which
        // lets a test act from inside the blocking TrackPopupMenu call.
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
            ++idles;
            if (steps.empty()) {
                if (CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu()) menu->SendMessage(WM_CLOSE);
            } else {
                // The step is copied and taken off the queue before it runs, because popping
                // destroys the stored function and a step that waits again must not start itself
                // anew.
                auto step = steps.front();
                steps.pop_front();
                step();
                // Wakes the loop when a step fed it nothing.
                if (GetSafeHwnd() != NULL) PostMessage(WM_NULL);
            }
            return 0;
        }
        return CRecordingParent::WindowProc(message, wParam, lParam);
    }
};

class ContextMenuManagerTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        savedAnimation = CRuzaPopupMenu::m_AnimationType;
        // The animation type is shared by all popups, so it is saved above and put back in
        // TearDown.
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 120, 120, 200, 150,
                                   nullptr, nullptr));
        owner.SetFocus();
        Pump();
    }
    void TearDown() override {
        // A failed test can leave a menu open; it has to close while its owner still has a window.
        // One test destroys the owner itself, hence the handle check below.
        if (CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu()) menu->SendMessage(WM_CLOSE);
        Pump();
        if (owner.GetSafeHwnd() != NULL) owner.DestroyWindow();
        CRuzaPopupMenu::SetAnimationType(savedAnimation);
        ControlsTest::TearDown();
    }
    static void Press(WORD vk) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
    }
    // The resource's top menu is only a container; its first sub-menu is the popup to show. The
    // handle still belongs to the manager, and the menu must have been added first.
    HMENU ContextPopup() { return ::GetSubMenu(manager.GetMenuById(IDR_TEST_CONTEXT), 0); }
    std::vector<WPARAM> OwnerCommands() const {
        std::vector<WPARAM> ids;
        for (const ctltest::Notice& n : owner.notices)
            if (n.message == WM_COMMAND) ids.push_back(LOWORD(n.wParam));
        return ids;
    }

    // Declared before the owner, so it is destroyed after it. Its construction also makes it the
    // process's manager.
    CRuzaContextMenuManager manager;
    CIdleOwner owner;
    CRuzaPopupMenu::ANIMATION_TYPE savedAnimation = CRuzaPopupMenu::NO_ANIMATION;
};

TEST_F(ContextMenuManagerTest, MenusAreKeptByNameAndResourceId) {
    EXPECT_EQ(GetContextMenuManager(), &manager);
    EXPECT_TRUE(manager.AddMenu(_T("Context"), IDR_TEST_CONTEXT));
    // The name comes from a string resource; the names read back below show it to be "Named".
    EXPECT_TRUE(manager.AddMenu(IDS_TEST_CONTEXT_NAME, IDR_TEST_CONTEXT_SECOND));
    struct Refused {
        LPCTSTR name;
        UINT id;
    } refused[] = {
        {_T("Context"), IDR_TEST_CONTEXT_SECOND},  // the name is taken
        {_T("Other"), IDR_TEST_CONTEXT},           // the id is taken
        {_T(""), 3099},
        {nullptr, 3099},
        {_T("Missing"), 3099},  // no such menu
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(manager.AddMenu(r.name, r.id)) << r.id;
    EXPECT_FALSE(manager.AddMenu(3098u, IDR_TEST_CONTEXT_SECOND));  // no such string

    CStringList names;
    // The list must be emptied before it is filled, otherwise the count would be 3.
    names.AddTail(_T("stale"));
    manager.GetMenuNames(names);
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_TRUE(names.Find(_T("Context")) != NULL);
    EXPECT_TRUE(names.Find(_T("Named")) != NULL);

    // An arbitrary value that shows whether the call wrote the id: it is replaced for a known name
    // and kept for an unknown one.
    UINT id = 77;
    HMENU context = manager.GetMenuByName(_T("Context"), &id);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(id, (UINT)IDR_TEST_CONTEXT);
    EXPECT_EQ(context, manager.GetMenuById(IDR_TEST_CONTEXT));
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(context, 0), 0), (UINT)ID_TEST_CONTEXT1);
    EXPECT_EQ(manager.GetMenuByName(_T("Named"), &id), manager.GetMenuById(IDR_TEST_CONTEXT_SECOND));
    EXPECT_EQ(id, (UINT)IDR_TEST_CONTEXT_SECOND);
    id = 77;
    EXPECT_EQ(manager.GetMenuByName(_T("Missing"), &id), nullptr);
    EXPECT_EQ(id, 77u);  // untouched for an unknown name
    EXPECT_EQ(manager.GetMenuByName(nullptr), nullptr);
    EXPECT_EQ(manager.GetMenuById(3099), nullptr);
}

TEST_F(ContextMenuManagerTest, OnlyTheLatestManagerIsTheProcesssOne) {
    {
        CRuzaContextMenuManager second;
        EXPECT_EQ(GetContextMenuManager(), &second);
    }
    // Destroying the latest manager clears the pointer; it does not go back to the fixture's
    // manager, which is still alive.
    EXPECT_EQ(GetContextMenuManager(), nullptr);
    {
        // Made on the heap so that it can be destroyed before the fourth, which was created later
        // and has taken over.
        auto* third = new CRuzaContextMenuManager;
        // A manager that is not the process's one leaves the pointer alone.
        CRuzaContextMenuManager fourth;
        delete third;
        EXPECT_EQ(GetContextMenuManager(), &fourth);
    }
}

TEST_F(ContextMenuManagerTest, ShowPopupMenuReturnsAtOnceAndPostsTheChoiceToTheOwner) {
    ASSERT_TRUE(manager.AddMenu(_T("Context"), IDR_TEST_CONTEXT));
    EXPECT_EQ(manager.ShowPopupMenu(3099u, 150, 150, &owner), nullptr);
    // The cast selects the overload that takes a menu handle instead of a resource id.
    EXPECT_EQ(manager.ShowPopupMenu((HMENU)NULL, 150, 150, &owner), nullptr);
    CWnd noWindow;
    EXPECT_EQ(manager.ShowPopupMenu(IDR_TEST_CONTEXT, 150, 150, &noWindow), nullptr);

    CRuzaPopupMenu* popup = manager.ShowPopupMenu(IDR_TEST_CONTEXT, 150, 150, &owner, TRUE);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(::IsWindowVisible(popup->GetSafeHwnd()));
    EXPECT_EQ(popup->GetMenuItemCount(), 3);
    EXPECT_EQ(owner.idles, 0);  // no loop of its own
    // The keys go straight to the popup's window. The first Down selects item 1, the second item
    // 2, and Return chooses it, which gives ID_TEST_CONTEXT2.
    popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    popup->SendMessage(WM_KEYDOWN, VK_RETURN);
    // The choice is posted, so the owner receives it only when the queue is pumped.
    Pump();
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(OwnerCommands(), std::vector<WPARAM>{ID_TEST_CONTEXT2});
    // The manager's menu outlives the popup.
    EXPECT_TRUE(::IsMenu(manager.GetMenuById(IDR_TEST_CONTEXT)));
}

TEST_F(ContextMenuManagerTest, TrackPopupMenuAnswersTheChosenCommandAndSendsNone) {
    ASSERT_TRUE(manager.AddMenu(_T("Context"), IDR_TEST_CONTEXT));
    struct Case {
        std::vector<WORD> keys;
        UINT expected;
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, ID_TEST_CONTEXT1},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, ID_TEST_CONTEXT3},
        {{'S'}, ID_TEST_CONTEXT2},  // the mnemonic
        {{VK_DOWN, VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        owner.notices.clear();
        // One key per wait of the loop: for Down and Return the first wait moves the selection and
        // the second ends the loop. The key is captured by value because the steps run after this
        // loop is over.
        for (WORD key : c.keys) owner.steps.push_back([key] { Press(key); });
        const UINT chosen = manager.TrackPopupMenu(ContextPopup(), 150, 150, &owner);
        EXPECT_EQ(chosen, c.expected) << c.keys.size();
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
        // Pumping first makes sure that a command wrongly posted would have arrived before the
        // check.
        Pump();
        EXPECT_TRUE(OwnerCommands().empty());
        // Steps left over from a loop that ended early must not run in the next case.
        owner.steps.clear();
    }
    // The caller's menu is left as it was.
    EXPECT_EQ(::GetMenuItemCount(ContextPopup()), 3);
}

TEST_F(ContextMenuManagerTest, TrackPopupMenuClosesOnAPressOutsideTheMenu) {
    ASSERT_TRUE(manager.AddMenu(_T("Context"), IDR_TEST_CONTEXT));
    owner.steps.push_back([] { Press(VK_DOWN); });
    // On the test's parent window, far from the menu.
    owner.steps.push_back([] { TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 480, 380); });
    // Runs only if the loop waits once more after the press, that is, if the press did not close
    // the menu.
    owner.steps.push_back([] { ADD_FAILURE() << "the menu stayed open"; });
    EXPECT_EQ(manager.TrackPopupMenu(ContextPopup(), 150, 150, &owner), 0u);
    // Releases the button so that it does not stay down for later tests.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, 480, 380);
    Pump();
    // The failing step was never reached and is still queued, so it is dropped here.
    owner.steps.clear();
}

TEST_F(ContextMenuManagerTest, TrackPopupMenuPostsQuitAgainAndEndsWithoutACommand) {
    ASSERT_TRUE(manager.AddMenu(_T("Context"), IDR_TEST_CONTEXT));
    owner.steps.push_back([] { Press(VK_DOWN); });
    owner.steps.push_back([] { ::PostQuitMessage(7); });
    owner.steps.push_back([] { ADD_FAILURE() << "the loop ran on after WM_QUIT"; });
    EXPECT_EQ(manager.TrackPopupMenu(ContextPopup(), 150, 150, &owner), 0u);
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    MSG msg;
    // The menu loop took WM_QUIT off the queue and has to post it again with its exit code 7, or
    // the application's own loop would never end. Removing it here keeps it from later pumping.
    ASSERT_TRUE(::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    owner.steps.clear();
}

TEST_F(ContextMenuManagerTest, TrackPopupMenuSurvivesItsOwner) {
    ASSERT_TRUE(manager.AddMenu(_T("Context"), IDR_TEST_CONTEXT));
    owner.steps.push_back([] { Press(VK_DOWN); });
    // The owner's window goes away inside its own idle handler, while TrackPopupMenu is still
    // running; the loop must then end without using that window. The handler checks the handle
    // before it posts its wake-up message.
    owner.steps.push_back([this] { owner.DestroyWindow(); });
    EXPECT_EQ(manager.TrackPopupMenu(ContextPopup(), 150, 150, &owner), 0u);
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(owner.GetSafeHwnd(), (HWND)NULL);
    Pump();
}

TEST_F(ContextMenuManagerTest, TrackPopupMenuRefusesWhatItCannotShow) {
    EXPECT_EQ(manager.TrackPopupMenu(NULL, 150, 150, &owner), 0u);
    ASSERT_TRUE(manager.AddMenu(_T("Context"), IDR_TEST_CONTEXT));
    // The menu is valid this time, so the missing owner alone is the reason for the 0.
    EXPECT_EQ(manager.TrackPopupMenu(ContextPopup(), 150, 150, nullptr), 0u);
    EXPECT_EQ(owner.idles, 0);
}

}  // namespace ctxmenutest

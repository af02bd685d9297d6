// The menu button through input: the menu opens on a press, Space, Down and
// Enter, the chosen command is announced once, Escape chooses nothing, a
// split button clicks on its text part, stay-pressed keeps the pressed look,
// and a parent that destroys the button in its handler is survived.
#include "ui/controls/RuzaMenuButton.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <deque>
#include <memory>

using namespace ctltest;

// The button's last result, seeded so that a test sees it change.
class CRuzaMenuButtonTestPeer {
public:
    static void SetMenuResult(CRuzaMenuButton& button, int result) { button.m_nMenuResult = result; }
};

namespace {

constexpr UINT kMenuBtnId = 77;
constexpr UINT kMenuBtnFirst = 501;
constexpr UINT kMenuBtnSecond = 502;

// Posted by the button to itself as its menu opens; the menu loop hands it
// on, and the test's steps run then.
constexpr UINT kMenuBtnStepMessage = WM_APP + 77;

// A menu button that runs the test's steps once its menu loop is running;
// without steps the menu ends, so a failing test never hangs.
class CMenuBtnUnderTest : public CRuzaMenuButton {
public:
    std::deque<std::function<void()>> steps;
    int menuWaits = 0;
    BOOL pushedWhileOpen = FALSE;

    void OnShowMenu() override {
        if (GetButtonMenu() != NULL && !IsMenuOpen()) PostMessage(kMenuBtnStepMessage);
        CRuzaMenuButton::OnShowMenu();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMenuBtnStepMessage) {
            ++menuWaits;
            pushedWhileOpen = IsPushed();
            if (steps.empty()) ::EndMenu();
            while (!steps.empty()) {
                auto step = steps.front();
                steps.pop_front();
                step();
            }
            return 0;
        }
        return CRuzaMenuButton::WindowProc(message, wParam, lParam);
    }
};

void MenuBtnPress(WORD vk) {
    TavKeyInput(vk, TRUE);
    TavKeyInput(vk, FALSE);
}

class MenuButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, kMenuBtnFirst, L"First");
        ::AppendMenuW(menu, MF_STRING, kMenuBtnSecond, L"Second");
        button = new CMenuBtnUnderTest;
        ASSERT_TRUE(button->Create(_T("Menu"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 160, 50), &parent,
                                   kMenuBtnId));
        button->SetButtonMenu(menu);
        hwnd = button->GetSafeHwnd();
        Pump();
    }
    void TearDown() override {
        if (::IsWindow(hwnd)) button->DestroyWindow();
        delete button;
        ::DestroyMenu(menu);
        ControlsTest::TearDown();
    }
    // The BN_CLICKED notifications the button sent.
    size_t Clicks() const {
        size_t n = 0;
        for (UINT code : parent.Commands(hwnd))
            if (code == BN_CLICKED) ++n;
        return n;
    }
    // Picks the first item with the keyboard.
    void ChooseFirst() {
        button->steps.push_back([] { MenuBtnPress(VK_DOWN); });
        button->steps.push_back([] { MenuBtnPress(VK_RETURN); });
    }

    HMENU menu = NULL;
    CMenuBtnUnderTest* button = nullptr;
    HWND hwnd = NULL;
};

TEST_F(MenuButtonTest, ChosenCommandIsAnnouncedOnceAndEscapeChoosesNothing) {
    ChooseFirst();
    Click(*button, CPoint(30, 15));
    EXPECT_GT(button->menuWaits, 0);
    EXPECT_EQ(button->GetMenuResult(), (int)kMenuBtnFirst);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_FALSE(button->IsMenuOpen());
    EXPECT_FALSE(button->IsPushed());

    parent.notices.clear();
    button->steps.push_back([] { MenuBtnPress(VK_ESCAPE); });
    Click(*button, CPoint(30, 15));
    EXPECT_EQ(button->GetMenuResult(), 0);
    EXPECT_EQ(Clicks(), 0u);
}

TEST_F(MenuButtonTest, KeysOpenTheMenu) {
    struct Case {
        const char* name;
        WORD vk;
    } cases[] = {{"space", VK_SPACE}, {"down", VK_DOWN}, {"enter", VK_RETURN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetFocus();
        button->menuWaits = 0;
        CRuzaMenuButtonTestPeer::SetMenuResult(*button, 0);
        ChooseFirst();
        Key(c.vk);
        EXPECT_GT(button->menuWaits, 0);
        EXPECT_EQ(button->GetMenuResult(), (int)kMenuBtnFirst);
    }
}

TEST_F(MenuButtonTest, SplitButtonClicksOnItsTextAndOpensOnItsArrow) {
    button->SetDefaultClick(TRUE);
    CRuzaMenuButtonTestPeer::SetMenuResult(*button, 99);
    Click(*button, CPoint(10, 15));  // the text part
    EXPECT_EQ(button->menuWaits, 0);
    EXPECT_EQ(button->GetMenuResult(), 0) << "a text click clears the last result";
    EXPECT_EQ(Clicks(), 1u) << "an ordinary button click";

    parent.notices.clear();
    ChooseFirst();
    const CRect arrow = button->GetArrowRect();
    Click(*button, arrow.CenterPoint());
    EXPECT_GT(button->menuWaits, 0);
    EXPECT_EQ(button->GetMenuResult(), (int)kMenuBtnFirst);
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(MenuButtonTest, StayPressedKeepsThePressedLookWhileTheMenuIsOpen) {
    button->SetStayPressed(TRUE);
    button->steps.push_back([this] { ::SendMessage(hwnd, WM_KILLFOCUS, 0, 0); });
    button->steps.push_back([] { MenuBtnPress(VK_ESCAPE); });
    Click(*button, CPoint(30, 15));
    EXPECT_EQ(button->menuWaits, 1);
    EXPECT_TRUE(button->pushedWhileOpen) << "pressed after losing the focus too";
    EXPECT_FALSE(button->IsPushed());
    EXPECT_FALSE(button->IsMenuOpen());
}

TEST_F(MenuButtonTest, WithoutThePlatformMenuTheContextMenuManagerShowsIt) {
    const CRuzaPopupMenu::ANIMATION_TYPE savedAnimation = CRuzaPopupMenu::m_AnimationType;
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    struct Case {
        BOOL osMenu;
        BOOL manager;
        BOOL layerMenu;
    } cases[] = {{TRUE, TRUE, FALSE}, {FALSE, FALSE, FALSE}, {FALSE, TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.osMenu << c.manager);
        std::unique_ptr<CRuzaContextMenuManager> manager(c.manager ? new CRuzaContextMenuManager : nullptr);
        button->SetOSMenu(c.osMenu);
        parent.notices.clear();
        BOOL layerMenuShown = FALSE;
        button->steps.push_back([&layerMenuShown] { layerMenuShown = CRuzaPopupMenu::GetActiveMenu() != nullptr; });
        ChooseFirst();
        Click(*button, CPoint(30, 15));
        Pump();
        EXPECT_EQ(c.layerMenu, layerMenuShown);
        EXPECT_EQ(button->GetMenuResult(), (int)kMenuBtnFirst);
        EXPECT_EQ(Clicks(), 1u);
        EXPECT_EQ(::GetFocus(), hwnd);
        if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
        Pump();
    }
    CRuzaPopupMenu::SetAnimationType(savedAnimation);
}

// Without the themed look the split separator stands the push offset (2, 2)
// right of the arrow part's left edge and below its 2-pixel top inset.
TEST_F(MenuButtonTest, TheSplitSeparatorMovesByThePushOffset) {
    vmtest::SysColorTags::Apply();
    CRuzaButton::EnableThemedLook(FALSE);
    button->SetDefaultClick(TRUE);
    button->m_nFlatStyle = CRuzaButton::BUTTONSTYLE_NOBORDERS;
    const CRect rect(0, 0, 140, 30);
    // Without borders the content is the rectangle less 2 on every side.
    const int arrowLeft = rect.right - 2 - CRuzaMenuGlyphImages::GetSize().cx - 10;
    const COLORREF dark = vmtest::SysColorTags::Tag(COLOR_3DDKSHADOW);
    for (UINT state : {0u, (UINT)ODS_SELECTED}) {
        vmtest::ProbeCanvas canvas(140, 30);
        button->OnDraw(canvas.DC(), rect, state);
        int left = -1, top = -1;
        for (int x = arrowLeft - 4; x < rect.right && left < 0; ++x)
            if (canvas.At(x, 15) == dark) left = x;
        for (int y = 0; y < rect.bottom && top < 0; ++y)
            if (left >= 0 && canvas.At(left, y) == dark) top = y;
        EXPECT_EQ(left, arrowLeft + 2) << state;
        EXPECT_EQ(top, 2 + 2 + 2) << state;
    }
    CRuzaButton::EnableThemedLook(TRUE);
    vmtest::SysColorTags::Restore();
}

TEST_F(MenuButtonTest, ParentMayDestroyTheButtonInItsHandler) {
    button->SetStayPressed(TRUE);
    parent.onNotice = [this](const Notice& n) {
        if (n.message == WM_COMMAND && (HWND)n.lParam == hwnd) button->DestroyWindow();
    };
    ChooseFirst();
    Click(*button, CPoint(30, 15));
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(Clicks(), 1u);
    // Nothing of the button was touched after the notification.
    EXPECT_TRUE(button->IsPushed());
    EXPECT_TRUE(button->IsMenuOpen());
}

}  // namespace

// The active visual manager: creation on demand, replacement by the default
// class, temporary managers, the change message, and the colours it derives
// from the system.
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

namespace {

// A look of the tests: it counts the colour refreshes that reach it through
// the virtual table.
class CTestLook : public CRuzaVisualManager {
    // SetDefaultManager takes a runtime class and GetInstance makes the object from it, which
    // needs dynamic creation and a default constructor.
    DECLARE_DYNCREATE(CTestLook)
public:
    CTestLook() = default;
    void OnUpdateSystemColors() override {
        // Counting alone is not enough: the base call has to follow, as the override replaces the
        // method that refreshes the base look's colours.
        ++m_nRefreshes;
        CRuzaVisualManager::OnUpdateSystemColors();
    }
    int m_nRefreshes = 0;
};
IMPLEMENT_DYNCREATE(CTestLook, CRuzaVisualManager)

// A frame that counts the change messages it receives.
class CCountingFrame : public CRuzaFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The message number is registered at run time and is not a constant, so it is compared
        // with an if and could not be a case label.
        if (message == RUZA_CHANGEVISUALMANAGER) {
            ++m_nChanges;
            // The new class is stored before the frames hear of the change.
            m_bClassStored = CRuzaVisualManager::GetDefaultManagerClass() == m_pExpectedClass;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
    int m_nChanges = 0;
    // Holds the result for the latest change message only, as each one overwrites it.
    BOOL m_bClassStored = FALSE;
    // Has to be set before the change is made, because the comparison happens while the message is
    // being handled.
    CRuntimeClass* m_pExpectedClass = NULL;
};

// The active manager and the default class are static and outlive a test. They are reset on both
// sides, so that a test neither inherits a look from an earlier one nor leaves its own behind.
class VisualManagerLifetime : public testing::Test {
protected:
    void SetUp() override { CRuzaVisualManager::SetDefaultManager(NULL); }
    void TearDown() override { CRuzaVisualManager::SetDefaultManager(NULL); }
};

}  // namespace

TEST_F(VisualManagerLifetime, FirstRequestMakesABaseManagerWithTheDefaults) {
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(RUNTIME_CLASS(CRuzaVisualManager), manager->GetRuntimeClass());
    // A second request must answer the same object; a manager is made only when there is none.
    EXPECT_EQ(manager, CRuzaVisualManager::GetInstance());
    EXPECT_TRUE(manager->IsCreatedOnDemand());
    EXPECT_FALSE(manager->IsFlatLook());
    EXPECT_EQ(6, manager->m_nMenuShadowDepth);
    EXPECT_TRUE(manager->m_bEmbossDisabledImage);
    EXPECT_TRUE(manager->m_bEnableToolbarButtonFill);
    // The getter does not hand out the member checked above: it answers 2 while m_nMenuShadowDepth
    // holds 6. Changing one of them does not change the other.
    EXPECT_EQ(2, manager->GetMenuShadowDepth());
    EXPECT_EQ(25, manager->m_nGroupCaptionHeight);
    EXPECT_EQ(4, manager->m_nTaskSpacing);
    EXPECT_EQ(RGB(255, 255, 0), manager->GetPlannerDefaultItemColor());
    EXPECT_EQ((COLORREF)-1, manager->GetPopupShadowColor());
    EXPECT_EQ(1.0, manager->GetGrayImagesLumRatio());
    EXPECT_EQ(CRect(2, 1, 0, 2), manager->GetMenuItemHighlightMargins());
    EXPECT_EQ(3, manager->GetRibbonTabsExtraHeight());
    EXPECT_EQ(8, manager->GetOutlookSplitterHeight());
}

TEST_F(VisualManagerLifetime, DefaultClassReplacesTheManagerAndTellsTheFrames) {
    // A frame window deletes itself when its window goes.
    auto* frame = new CCountingFrame;
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    // Makes sure there is an active manager to be replaced.
    CRuzaVisualManager* first = CRuzaVisualManager::GetInstance();

    frame->m_pExpectedClass = RUNTIME_CLASS(CTestLook);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestLook));
    // The count is already 1 when SetDefaultManager returns, so the message is sent and handled
    // within the call. A posted message would still be waiting in the queue.
    EXPECT_EQ(1, frame->m_nChanges);
    EXPECT_TRUE(frame->m_bClassStored);

    CRuzaVisualManager* second = CRuzaVisualManager::GetInstance();
    ASSERT_TRUE(second->IsKindOf(RUNTIME_CLASS(CTestLook)));
    // A virtual call made in the base constructor would not reach the override, as the derived
    // part does not exist yet. The one refresh counted must therefore come after construction.
    EXPECT_EQ(1, static_cast<CTestLook*>(second)->m_nRefreshes)
        << "the new look refreshes its colours through the virtual table once it is active";
    (void)first;

    CRuzaVisualManager::SetDefaultManager(NULL);
    EXPECT_EQ(2, frame->m_nChanges);
    EXPECT_EQ(RUNTIME_CLASS(CRuzaVisualManager), CRuzaVisualManager::GetInstance()->GetRuntimeClass());
    frame->DestroyWindow();
}

TEST_F(VisualManagerLifetime, UnrelatedClassChangesNothing) {
    // A frame window deletes itself when its window goes.
    auto* frame = new CCountingFrame;
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    // A frame class is not derived from the visual manager, so it is refused as a whole: the
    // manager, the stored class and the frames all stay as they were.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaFrameWnd));
    EXPECT_EQ(manager, CRuzaVisualManager::GetInstance());
    EXPECT_EQ(nullptr, CRuzaVisualManager::GetDefaultManagerClass());
    EXPECT_EQ(0, frame->m_nChanges);
    frame->DestroyWindow();
}

TEST_F(VisualManagerLifetime, TemporaryManagerLeavesTheActiveOneAlone) {
    CRuzaVisualManager* active = CRuzaVisualManager::GetInstance();
    {
        // The inner block destroys the temporary manager before the last check, because its
        // destructor must leave the active pointer alone as well as its constructor.
        CRuzaVisualManager temporary(TRUE);
        EXPECT_TRUE(temporary.IsTemporary());
        EXPECT_EQ(active, CRuzaVisualManager::GetInstance());
    }
    EXPECT_EQ(active, CRuzaVisualManager::GetInstance());
}

TEST_F(VisualManagerLifetime, SecondManagerThatNeverBecameActiveKeepsTheActiveOne) {
    CRuzaVisualManager* active = CRuzaVisualManager::GetInstance();
    {
        // This manager is not marked temporary, but another is already active, so it does not take
        // over. Its destructor may clear the active pointer only if that pointer is its own.
        CRuzaVisualManager second(FALSE);
        EXPECT_EQ(active, CRuzaVisualManager::GetInstance());
    }
    EXPECT_EQ(active, CRuzaVisualManager::GetInstance()) << "destroying a bystander orphaned the active manager";
}

TEST_F(VisualManagerLifetime, ManagerMadeWithNoneActiveBecomesActiveAndClearsOnDelete) {
    CRuzaVisualManager::SetDefaultManager(NULL);  // no active manager now
    // Being the first while none is active, this manager becomes the active one. It was made by
    // the caller, not on demand, and so it lies on the heap and is deleted by the test.
    auto* made = new CRuzaVisualManager(FALSE);
    EXPECT_EQ(made, CRuzaVisualManager::GetInstance());
    EXPECT_FALSE(made->IsCreatedOnDemand());
    delete made;
    CRuzaVisualManager* next = CRuzaVisualManager::GetInstance();
    // Only the existence of a new manager is checked. Comparing it with the deleted one would
    // prove nothing, since the new object may be placed at the same address.
    EXPECT_NE(nullptr, next);
}

TEST_F(VisualManagerLifetime, FlatLookIsStored) {
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    manager->SetFlatLook(TRUE);
    EXPECT_TRUE(manager->IsFlatLook());
    manager->SetFlatLook(FALSE);
    EXPECT_FALSE(manager->IsFlatLook());
}

TEST(VisualManagerMessage, IsRegisteredAtStartUp) {
    EXPECT_NE(0u, RUZA_CHANGEVISUALMANAGER);
    // Windows gives the same number for the same string, so registering the name again shows that
    // the stored number belongs to exactly this text.
    EXPECT_EQ(RUZA_CHANGEVISUALMANAGER, ::RegisterWindowMessageW(L"RUZA_CHANGEVISUALMANAGER"));
}

class VisualManagerColors : public testing::Test {
protected:
    void SetUp() override { vmtest::SysColorTags::Apply(); }
    void TearDown() override {
        // The screen settings go back in TearDown and not at the end of the test, so that they are
        // restored even when an ASSERT leaves the test early.
        TavSetScreenSettings(1920, 1080, 32, 96);
        vmtest::SysColorTags::Restore();
    }
};

TEST_F(VisualManagerColors, UnfocusedSelectionIsLighterOnlyInRichColour) {
    {
        CRuzaVisualManager manager(TRUE);
        EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_HIGHLIGHT), manager.GetSelectedItemColor(NULL, TRUE));
        EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_HIGHLIGHTTEXT), manager.GetSelectedItemTextColor(NULL, TRUE));
        EXPECT_NE(manager.GetSelectedItemColor(NULL, TRUE), manager.GetSelectedItemColor(NULL, FALSE));
        const COLORREF text = vmtest::SysColorTags::Tag(COLOR_HIGHLIGHTTEXT);
        const COLORREF lighter = manager.GetSelectedItemTextColor(NULL, FALSE);
        // The expected red part is scaled by 1.1, rounded and capped at 255: 200 gives 220, while
        // 250 would give 275 and is cut to 255.
        EXPECT_EQ(std::min(255, (int)(GetRValue(text) * 1.1 + 0.5)), GetRValue(lighter));
    }

    TavSetScreenSettings(1920, 1080, 8, 96);
    // The global colours are brought up to date after the depth changes to 8 bits, and a new
    // manager is made only after that, so that both see the new setting.
    GetGlobalData().UpdateSysColors();
    {
        CRuzaVisualManager manager(TRUE);
        EXPECT_EQ(GetGlobalData().colorHighlight, manager.GetSelectedItemColor(NULL, FALSE));
        EXPECT_EQ(GetGlobalData().colorHighlightText, manager.GetSelectedItemTextColor(NULL, FALSE));
    }

    TavSetScreenSettings(1920, 1080, 32, 96);
    GetGlobalData().UpdateSysColors();
    // Set after UpdateSysColors, so that the refresh cannot overwrite it. The depth is back at 32
    // bits, which leaves the contrast flag as the only reason for the unchanged colour.
    GetGlobalData().isWhiteHighContrast = TRUE;
    {
        CRuzaVisualManager manager(TRUE);
        EXPECT_EQ(GetGlobalData().colorHighlight, manager.GetSelectedItemColor(NULL, FALSE));
        EXPECT_EQ(GetGlobalData().colorHighlightText, manager.GetSelectedItemTextColor(NULL, FALSE));
    }
    // The flag lives in global data and would otherwise reach the tests that follow.
    GetGlobalData().isWhiteHighContrast = FALSE;
}

TEST_F(VisualManagerColors, FixedAnswersFollowTheSystemColours) {
    CRuzaVisualManager manager(TRUE);
    EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_BTNSHADOW), manager.GetSeparatorColor());
    EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_GRAYTEXT), manager.GetDisabledTextColor());
    EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_GRAYTEXT), manager.GetRibbonNormalTextColor(TRUE));
    EXPECT_EQ((COLORREF)-1, manager.GetRibbonHighlightedTextColor(FALSE));
    EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_BTNTEXT), manager.GetAutoHideButtonTextColor(NULL));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), manager.GetAuxWindowTextColor(NULL));
    EXPECT_EQ(RGB(128, 128, 128), manager.GetAuxGrayColor());
    COLORREF line = 0;
    // The line colour comes back through the second argument while the brush is the return value.
    // The brush's own colour is read from its LOGBRUSH.
    CBrush* brush = manager.GetAuxAreaBrush(NULL, &line);
    ASSERT_NE(nullptr, brush);
    LOGBRUSH info = {};
    brush->GetLogBrush(&info);
    EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_BTNSHADOW), info.lbColor);
    EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_3DDKSHADOW), line);
}

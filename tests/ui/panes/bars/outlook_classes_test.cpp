// The class records of the caption and outlook classes: made by name where
// they are, their bases, schemas, and which of them the bars menu lists.
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/panes/RuzaOutlookBarDockingPane.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/panes/RuzaOutlookBarToolBar.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/panes/RuzaOutlookCustomizeButton.h"
#include "ui/panes/RuzaOutlookWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OutlookClassRecords, NamesBasesSchemasAndCreationByName) {
    struct Case {
        const char* name;
        CRuntimeClass* base;
        UINT schema;
        bool byName;
    };
    const Case cases[] = {
        {"CRuzaCaptionBar", RUNTIME_CLASS(CRuzaControlBar), 0xFFFF, true},
        {"CRuzaOutlookBarPane", RUNTIME_CLASS(CRuzaToolBar), 1, true},
        {"CRuzaOutlookButton", RUNTIME_CLASS(CRuzaToolbarButton), 1, true},
        {"CRuzaOutlookWnd", RUNTIME_CLASS(CRuzaBaseTabWnd), 0xFFFF, true},
        {"CRuzaOutlookBar", RUNTIME_CLASS(CRuzaBaseTabbedBar), 1, true},
        {"CRuzaOutlookBarDockingPane", RUNTIME_CLASS(CRuzaDockingCBWrapper), 0x80000002, true},
        {"CRuzaOutlookCustomizeButton", RUNTIME_CLASS(CCustomizeButton), 1, true},
        {"CRuzaOutlookBarToolBar", RUNTIME_CLASS(CRuzaToolBar), 0xFFFF, false},
    };
    for (const Case& c : cases) {
        CRuntimeClass* cls = CRuntimeClass::FromName(CString(c.name));
        ASSERT_NE(nullptr, cls) << c.name;
        EXPECT_TRUE(cls->IsDerivedFrom(c.base)) << c.name;
        EXPECT_EQ(c.schema, (UINT)cls->m_wSchema) << c.name;
        std::unique_ptr<CObject> made(cls->CreateObject());
        EXPECT_EQ(c.byName, made != nullptr) << c.name;
    }
}

TEST(OutlookClassRecords, PagesAndWrappersStayOutOfTheBarsMenu) {
    CRuzaOutlookBarPane pane;
    CRuzaOutlookBarDockingPane wrapper;
    CRuzaOutlookBar bar;
    EXPECT_FALSE(pane.IsListedInBarsMenu());
    EXPECT_FALSE(wrapper.IsListedInBarsMenu());
    EXPECT_TRUE(bar.IsListedInBarsMenu());
    EXPECT_EQ(RUNTIME_CLASS(CRuzaOutlookBar), wrapper.GetTabbedBarClass()) << "a tabbed bar made from it";
    // The pane is a page: it can be attached, never floats alone, and keeps
    // only the side alignment bits.
    EXPECT_TRUE(pane.CanBeAttached());
    EXPECT_FALSE(pane.CanFloat());
    pane.SetBarStyle(CBRS_ALIGN_ANY);
    EXPECT_EQ((DWORD)(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT), pane.GetCurrentAlignment());
    EXPECT_FALSE(bar.AllowsDynamicInsertBefore());
    CRuzaCaptionBar caption;
    EXPECT_FALSE(caption.AllowsDynamicInsertBefore());
}

// The tabbed style a docking bar is made with names the tabbed bar it forms
// with others: 0x40 the outlook bar, 0x20 the regular one, else the default.
TEST(OutlookClassRecords, ADockingBarsTabbedStyleChoosesItsTabbedBar) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_POPUP, CRect(0, 0, 300, 300), NULL, 0));
    struct Case {
        DWORD tabbedStyle;
        CRuntimeClass* made;
    };
    for (const Case& c : {Case{0x40, RUNTIME_CLASS(CRuzaOutlookBar)}, Case{0x60, RUNTIME_CLASS(CRuzaOutlookBar)},
                          Case{0x20, RUNTIME_CLASS(CRuzaTabbedControlBar)},
                          Case{0, RUNTIME_CLASS(CRuzaTabbedControlBar)}}) {
        CRuzaDockingControlBar bar;
        ASSERT_TRUE(bar.Create(_T("bar"), &parent, CSize(100, 100), TRUE, 100, WS_CHILD | CBRS_LEFT, c.tabbedStyle));
        EXPECT_EQ(c.made, bar.GetTabbedControlBarRTC()) << c.tabbedStyle;
        bar.DestroyWindow();
    }
    parent.DestroyWindow();
}

}  // namespace

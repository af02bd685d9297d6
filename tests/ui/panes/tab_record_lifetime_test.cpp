// A tab whose window went, and whose object went with it, before the tab
// is removed: removing the tab must neither follow the dead object nor
// destroy whatever now lives where it was.
#include "TabTestParent.h"

#include <gtest/gtest.h>

#include <new>

using namespace tabtest;

namespace {

// A window object living in storage the test owns: when its window goes it
// ends itself there, as a heap page deletes itself, and the storage can
// then take a new object, as freed memory does.
class CPlacedWnd : public CWnd {
public:
    BOOL Make(HWND parent, DWORD style) {
        return CreateEx(0, AfxRegisterWndClass(0), L"placed", style, 0, 0, 20, 20, parent, nullptr);
    }
    void PostNcDestroy() override { this->~CPlacedWnd(); }
};

class TabRecordLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 380, 180), &parent, 1));
    }
    void TearDown() override {
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }
    // Adds a tab for a page in the storage, closes the page (which ends its
    // object) and puts a new window object with a window of its own where
    // the page was. Returns that window.
    HWND AddPageThenReuseItsPlace(int extraTabs) {
        AddTestPages(tabs, extraTabs);
        auto* page = new (storage) CPlacedWnd;
        EXPECT_TRUE(page->Make(tabs.GetSafeHwnd(), WS_CHILD | WS_VISIBLE));
        tabs.AddTab(page, L"P");
        const HWND pageHwnd = page->GetSafeHwnd();
        page->SendMessage(WM_CLOSE);
        EXPECT_FALSE(::IsWindow(pageHwnd));
        auto* other = new (storage) CPlacedWnd;
        EXPECT_TRUE(other->Make(nullptr, WS_POPUP));
        return other->GetSafeHwnd();
    }
    static void EndOther(HWND other) {
        if (::IsWindow(other)) ::DestroyWindow(other);
    }

    CTabTestParent parent;
    CRuzaTabWnd tabs;
    alignas(CPlacedWnd) unsigned char storage[sizeof(CPlacedWnd)];
};

TEST_F(TabRecordLifetimeTest, RemovingTheTabOfAWindowThatEndedItsObjectLeavesTheNewObjectAlone) {
    // Each way a tab's record goes: one of several, the only one, all, and
    // the tab window's own destruction.
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        const int extra = way == 1 ? 0 : 2;
        const HWND other = AddPageThenReuseItsPlace(extra);
        ASSERT_TRUE(::IsWindow(other));
        if (way == 3) {
            tabs.DestroyWindow();
        } else if (way == 2) {
            tabs.RemoveAllTabs();
        } else {
            EXPECT_TRUE(tabs.RemoveTab(extra));
            EXPECT_EQ(extra, tabs.GetTabsNum());
        }
        EXPECT_TRUE(::IsWindow(other)) << "the object now in the page's place keeps its window";
        EndOther(other);
        if (way == 3) {
            ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 380, 180), &parent, 1));
        } else {
            tabs.RemoveAllTabs();
        }
        EXPECT_EQ(0, tabs.GetTabsNum());
    }
}

TEST_F(TabRecordLifetimeTest, ALivePageIsStillDestroyedWithItsTab) {
    auto* page = new (storage) CPlacedWnd;
    ASSERT_TRUE(page->Make(tabs.GetSafeHwnd(), WS_CHILD | WS_VISIBLE));
    tabs.AddTab(page, L"P");
    AddTestPages(tabs, 1);
    const HWND pageHwnd = page->GetSafeHwnd();
    EXPECT_TRUE(tabs.RemoveTab(0));
    EXPECT_FALSE(::IsWindow(pageHwnd)) << "the tab window owns its pages";
    EXPECT_EQ(1, tabs.GetTabsNum());
}

}  // namespace

// Personalised menus are process-wide: the always-shown commands, the
// usage counts and the menu bar's show-all switches. Several tests of a
// program share a process, so after each test they go back to what a new
// process has, and the next test finds plain menus whatever ran before.
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <gtest/gtest.h>

namespace {

class PersonalisedMenusReset : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        // The list has no remover: the application only ever adds to it.
        const_cast<CList<UINT, UINT>&>(CRuzaToolBar::GetBasicCommands()).RemoveAll();
        g_RuzaCmdUsageCount.Reset();
        CRuzaMenuBar::SetShowAllCommands(FALSE);
        CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
        CRuzaMenuBar::SetShowAllCommandsDelay(TRUE);
    }
};

const bool kPersonalisedMenusResetInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new PersonalisedMenusReset);
    return true;
}();

}  // namespace

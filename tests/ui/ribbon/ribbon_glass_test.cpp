// A quick-access edit on a ribbon bar drawn on the glass caption: its spin
// buttons and clear button draw on glass.
#include "RibbonTestSupport.h"
#include "RibbonBarTestPeer.h"

#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaClearButton.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/ZOROZevuziRpinButtonCtrl.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <vector>

using ribbontest::RibbonPopupTest;

namespace {

// A look that notes whether spin buttons were drawn on glass.
class CGlassSpinProbe : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CGlassSpinProbe)
public:
    void OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal, CRuzaSpinButtonCtrl* spin) override {
        // The flag is read while the drawing call is still running, because the test expects it to
        // be off again once OnDraw has returned.
        onGlass.push_back(CRuzaToolBarImages::IsDrawOnGlass());
        CRuzaVisualManager::OnDrawSpinButtons(pDC, rect, state, horizontal, spin);
    }
    // Static because the manager is named only by its runtime class, so the test holds no instance
    // to ask.
    static std::vector<BOOL> onGlass;
};
IMPLEMENT_DYNCREATE(CGlassSpinProbe, CRuzaVisualManager)
std::vector<BOOL> CGlassSpinProbe::onGlass;

class RibbonGlassTest : public RibbonPopupTest {
protected:
    void TearDown() override {
        // The glass flag and the default manager are global. Resetting them here also covers a
        // test that left early on a failed ASSERT.
        CRuzaToolBarImages::SetDrawOnGlass(FALSE);
        CRuzaVisualManager::SetDefaultManager(NULL);
        RibbonPopupTest::TearDown();
    }
};

}  // namespace

TEST_F(RibbonGlassTest, AQuickAccessEditOnAGlassBarDrawsItsSpinAndClearButtonsOnGlass) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CGlassSpinProbe));
    for (BOOL glass : {FALSE, TRUE}) {
        for (BOOL quickAccess : {FALSE, TRUE}) {
            // The trace reads 0, 1, 10 or 11: tens for glass, units for quick access.
            SCOPED_TRACE(glass * 10 + quickAccess);
            CRuzaRibbonBarTestPeer::SetOnGlass(bar, glass);
            CRuzaRibbonEdit spinEdit(41, 80, L"Count", -1);
            spinEdit.EnableSpinButtons(TRUE, 0, 10);
            spinEdit.SetQuickAccessMode(quickAccess);
            Place(spinEdit, CRect(10, 10, 120, 34));
            CRuzaRibbonEdit searchEdit(42, 80, L"Find", -1);
            searchEdit.EnableSearchMode(TRUE, L"Search");
            searchEdit.SetQuickAccessMode(quickAccess);
            Place(searchEdit, CRect(10, 40, 120, 64));
            CClientDC barDC(&bar);
            // Both edits get their rectangle notice before their spin and clear buttons are looked
            // up below.
            spinEdit.OnAfterChangeRect(&barDC);
            searchEdit.OnAfterChangeRect(&barDC);

            CZOROZevuziRpinButtonCtrl* spin = spinEdit.GetSpinCtrl();
            ASSERT_NE(spin, nullptr);
            // Drops draws noted in earlier passes, so back() can only come from this pass.
            CGlassSpinProbe::onGlass.clear();
            CClientDC spinDC(spin);
            spin->OnDraw(&spinDC);
            ASSERT_FALSE(CGlassSpinProbe::onGlass.empty());
            // TRUE is expected in one pass of the four, 11; glass alone or quick access alone
            // gives FALSE.
            EXPECT_EQ(glass && quickAccess, CGlassSpinProbe::onGlass.back());
            EXPECT_FALSE(CRuzaToolBarImages::IsDrawOnGlass()) << "the flag ends with the drawing";

            ASSERT_NE(searchEdit.GetClearButton(), nullptr);
            EXPECT_EQ(glass && quickAccess, searchEdit.GetClearButton()->IsOnGlass());
            // The edits are locals of this pass, so their controls are destroyed before they go
            // out of scope.
            spinEdit.DestroyCtrl();
            searchEdit.DestroyCtrl();
        }
    }
    CRuzaRibbonBarTestPeer::SetOnGlass(bar, FALSE);
}

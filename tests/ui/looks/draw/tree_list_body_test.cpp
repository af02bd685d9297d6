// Trees and list controls in the look's style, in every Office style drawn
// with the style's own colours: a light body under their dark text, and the
// tree's expander boxes standing out from it.
#include "LookDraw.h"

#include "controls/controls.h"
#include "ui/controls/RuzaListCtrl.h"
#include "ui/controls/RuzaTreeCtrl.h"
#include "ui/foundation/RuzaAppWorkspace.h"

#include <algorithm>

namespace {

using looksdraw::Contrast;
using looksdraw::DrawCanvas;
using looksdraw::LookDrawTest;
using looksdraw::Luminance;

class TreeListBodyTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        static const BOOL registered = TavRegisterControlClasses();
        (void)registered;
    }
    void TearDown() override {
        if (parent.GetSafeHwnd() != NULL) parent.DestroyWindow();
        LookDrawTest::TearDown();
    }
    CWnd parent;
};

TEST_F(TreeListBodyTest, LightBodiesAndVisibleExpandersInEveryOfficeStyle) {
    for (const auto& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        CRuzaVisualManager* vm = LoadOffice(s);
        if (parent.GetSafeHwnd() == NULL)
            parent.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60), NULL, 0);

        CRuzaTreeCtrl tree;
        tree.SetVisualManagerStyle(TRUE);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                                    TVS_SHOWSELALWAYS,
                                CRect(0, 0, 120, 60), &parent, 1));
        const HTREEITEM root = tree.InsertItem(_T("Root"));
        tree.SelectItem(tree.InsertItem(_T("Child"), root));
        tree.Expand(root, TVE_EXPAND);
        parent.SetFocus();
        DrawCanvas canvas;
        tree.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.dc.GetSafeHdc(), PRF_CLIENT);
        const COLORREF body = canvas.At(115, 55);
        EXPECT_GE(Luminance(body), 0.5) << "a light body";
        EXPECT_GE(Contrast(vm->GetTreeItemTextColor(&tree, NULL, FALSE, FALSE, FALSE), body), 7.0);
        // Four pixels above the first root's middle only its box's top edge
        // lies left of the label: the lines start at the middle.
        CRect label;
        tree.GetItemRect(root, label, TRUE);
        const int y = (label.top + label.bottom) / 2 - 4;
        double box = 1.0;
        for (int x = 0; x < label.left; ++x) box = std::max(box, Contrast(canvas.At(x, y), body));
        EXPECT_GE(box, 1.5) << "the expander's box shows";
        tree.DestroyWindow();

        CRuzaListCtrl list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 120, 60), &parent, 2));
        list.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        canvas.Clear();
        list.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.dc.GetSafeHdc());
        EXPECT_EQ(canvas.At(60, 50), body) << "the list's body is the tree's";
        EXPECT_GE(Contrast(vm->GetListCtrlTextColor(&list), canvas.At(60, 50)), 7.0);
        list.DestroyWindow();
    }
}

}  // namespace

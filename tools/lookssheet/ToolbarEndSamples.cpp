/*
 * Adds three cells to the sheet: a horizontal toolbar with its customize button in state 0, the
 * same in state 2, and a vertical toolbar. Each closure keeps a reference to the visual manager
 * and draws only when the page writer calls it, so the manager must outlive the list of samples.
 * The toolbars have no window: the look gets the bar or button object and a rectangle worked out
 * from the cell's area. The background is painted first, since the gripper, buttons and separator
 * go over it.
 */
#include "ToolbarEndSamples.h"

#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"

namespace {

// A toolbar of the sheet: horizontal or vertical, no window.
class SheetToolBar : public CRuzaToolBar {
public:
    explicit SheetToolBar(BOOL horizontal) { SetBarStyle(horizontal ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT); }
};

// The customize button at a toolbar's end: both of its glyphs.
void DrawCustomizeButton(CDC* dc, CRuzaVisualManager& vm, const CRect& rect, int state) {
    CCustomizeButton button;
    button.m_bIsEnd = TRUE;
    button.m_iCustomizeCmdId = 1;
    CRuzaToolbarButton hidden;
    // The list stores the address of a local, so the entry is good only within this call.
    button.m_lstInvisibleButtons.AddTail(&hidden);
    button.m_rect = rect;
    vm.OnFillButtonInterior(dc, &button, rect, state);
    vm.OnDrawButtonBorder(dc, &button, rect, state);
    // Locals are destroyed in reverse order, so hidden goes before button; emptying the list first
    // keeps button from holding a dead address.
    button.m_lstInvisibleButtons.RemoveAll();
}

}  // namespace

void AddToolbarEndSamples(std::vector<Sample>& samples, CRuzaVisualManager& vm) {
    for (int state : {0, 2}) {
        samples.push_back({state == 0 ? L"Toolbar, customize end" : L"Toolbar, hot customize end",
                           [&vm, state](CDC* dc, CRect a) {
                               // Made at the first draw and then shared by both states and by
                               // every look the sheet is drawn in.
                               static SheetToolBar toolbar(TRUE);
                               const CRect rect(a.left + 6, a.top + 20, a.right - 6, a.top + 46);
                               vm.OnFillBarBackground(dc, &toolbar, rect, rect, FALSE);
                               vm.OnDrawBarGripper(dc, CRect(rect.left, rect.top, rect.left + 8, rect.bottom), TRUE,
                                                   &toolbar);
                               // The loop index is also the state, so the three buttons show
                               // states 0, 1 and 2. They are 23 wide at a step of 26: the last one
                               // ends at 87, short of the separator at 92.
                               for (int i = 0; i < 3; ++i) {
                                   CRuzaToolbarButton button;
                                   const CRect rectButton(rect.left + 12 + i * 26, rect.top + 2, rect.left + 35 + i * 26,
                                                          rect.bottom - 2);
                                   vm.OnFillButtonInterior(dc, &button, rectButton, i);
                                   vm.OnDrawButtonBorder(dc, &button, rectButton, i);
                               }
                               vm.OnDrawSeparator(dc, &toolbar, CRect(rect.left + 92, rect.top, rect.left + 98, rect.bottom),
                                                  TRUE);
                               DrawCustomizeButton(dc, vm, CRect(rect.right - 14, rect.top, rect.right, rect.bottom),
                                                   state);
                           }});
    }
    // In an area 84 high the bar is 80 long: gripper at 0 to 8, separator at 30 to 36, customize
    // button at 66 to 80.
    samples.push_back({L"Vertical toolbar, customize end", [&vm](CDC* dc, CRect a) {
                           static SheetToolBar toolbar(FALSE);
                           const CRect rect(a.left + 60, a.top + 2, a.left + 86, a.bottom - 2);
                           vm.OnFillBarBackground(dc, &toolbar, rect, rect, FALSE);
                           vm.OnDrawBarGripper(dc, CRect(rect.left, rect.top, rect.right, rect.top + 8), FALSE, &toolbar);
                           vm.OnDrawSeparator(dc, &toolbar, CRect(rect.left, rect.top + 30, rect.right, rect.top + 36),
                                              FALSE);
                           CCustomizeButton button;
                           button.m_bIsEnd = TRUE;
                           button.m_iCustomizeCmdId = 1;
                           const CRect rectButton(rect.left, rect.bottom - 14, rect.right, rect.bottom);
                           // A vertical bar's customize button: the area across the bar.
                           static SheetToolBar owner(FALSE);
                           // The bar is static, so the pointer stays good for longer than the
                           // button that holds it.
                           button.m_pWndParentToolbar = &owner;
                           vm.OnFillButtonInterior(dc, &button, rectButton, 0);
                       }});
}

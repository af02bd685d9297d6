/*
 * Adds cells to the sample sheet that show menu items and drop-down toolbar buttons in their
 * various states. Each cell is a deferred drawing function that carries only the look's runtime
 * class and makes that look active when it runs. The buttons are temporary objects, attached to a
 * static bar while they draw and detached before they are destroyed. They are drawn straight into
 * the cell's DC, and this code creates no window for them.
 */
#include "MenuItemSamples.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <memory>

namespace {

// The common command id of the samples. This value plus 99 is kept for the default item.
constexpr UINT kSheetCmd = 0x7A01;
constexpr int kItemHeight = 20;

// A menu button drawn as if its arrow part had been clicked.
class CSampleMenuButton : public CRuzaToolbarMenuButton {
public:
    using CRuzaToolbarMenuButton::CRuzaToolbarMenuButton;
    void SetClickedOnArrow(BOOL onArrow) { m_bClickedOnArrow = onArrow; }
};

// One item of a sample column: how it is made and whether it is hot.
struct SheetItem {
    UINT id;
    const wchar_t* text;
    UINT style;
    BOOL radio;
    BOOL hot;
};

// The menu button draws through the active look: the sample's look class
// becomes the active one while it draws (the sheet's other samples hold
// their own look objects; these samples come last).
CRuzaVisualManager& UseLook(CRuntimeClass* look) {
    // The default is replaced only when the class differs, so successive samples of one look keep
    // the same look object.
    if (CRuzaVisualManager::GetInstance()->GetRuntimeClass() != look)
        CRuzaVisualManager::SetDefaultManager(look);
    return *CRuzaVisualManager::GetInstance();
}

void DrawItems(CDC* dc, CRect area, CRuntimeClass* look, std::initializer_list<SheetItem> items) {
    UseLook(look);
    static CRuzaPopupMenuBar bar;
    // The item whose id equals this one is the default item; only the second sample has it.
    bar.m_uiDefaultMenuCmdId = kSheetCmd + 99;
    CRect rect(area.left + 4, area.top + 2, area.right - 4, area.top + 2 + kItemHeight);
    // Covers just the rows to be drawn: four items give a strip 80 pixels high.
    dc->FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.top + (int)items.size() * kItemHeight),
                      GetGlobalData().colorBarFace);
    for (const SheetItem& item : items) {
        CRuzaToolbarMenuButton button(item.id, NULL, -1, item.text);
        button.OnChangeParentWnd(&bar);
        button.m_nStyle = item.style;
        if (item.radio) button.SetRadio();
        // Tells the button whether its text has room. The ellipsis sample passes an area 110 wide,
        // which leaves 102 after the margins and so gives FALSE.
        button.m_bTextFits = rect.Width() > 120;
        button.m_rect = rect;
        button.DrawMenuItem(dc, rect, NULL, FALSE, item.hot, TRUE, FALSE);
        // The bar is static and outlives the button, so the link is cut before the button goes out
        // of scope.
        button.OnChangeParentWnd(NULL);
        rect.OffsetRect(0, kItemHeight);
    }
}

void DrawBarButtons(CDC* dc, CRect area, CRuntimeClass* look) {
    CRuzaVisualManager& vm = UseLook(look);
    static CRuzaToolBar toolbar;
    const CRect rectBar(area.left + 4, area.top + 8, area.right - 4, area.top + 34);
    vm.OnFillBarBackground(dc, &toolbar, rectBar, rectBar, FALSE);
    // Cold, hot, pressed on the arrow, pressed on the command.
    for (int i = 0; i < 4; ++i) {
        CSampleMenuButton button(kSheetCmd, NULL, -1, L"Go");
        // Gives the button a menu to drop, so that it has an arrow part.
        button.AddSubItem(new CRuzaToolbarMenuButton(kSheetCmd + 1, NULL, -1, L"Item"));
        button.OnChangeParentWnd(&toolbar);
        button.m_bText = TRUE;
        // The last two buttons are both pressed, and only the arrow flag set next tells them
        // apart.
        if (i >= 2) button.m_nStyle = CRuzaToolbarButton::kStylePressed;
        button.SetClickedOnArrow(i == 2);
        // Buttons are 34 wide at a step of 36, which leaves a gap of two pixels. The third one
        // starts 74 pixels from the bar's left edge.
        const CRect rect(rectBar.left + 2 + i * 36, rectBar.top + 2, rectBar.left + 36 + i * 36, rectBar.bottom - 2);
        button.m_rect = rect;
        button.OnDraw(dc, rect, NULL, TRUE, FALSE, i == 1, TRUE, TRUE);
        button.OnChangeParentWnd(NULL);
    }
}

}  // namespace

void AddMenuItemSamples(std::vector<Sample>& samples, CRuzaVisualManager& vm) {
    // The functions below run later, so they capture the class, which lasts as long as the
    // program, and not the reference to the look object.
    CRuntimeClass* const look = vm.GetRuntimeClass();
    samples.push_back({L"Menu items: cold, hot, disabled, hot disabled", [look](CDC* dc, CRect a) {
                           DrawItems(dc, a, look,
                                     {{kSheetCmd, L"&Open\tCtrl+O", 0, FALSE, FALSE},
                                      {kSheetCmd, L"&Save\tCtrl+S", 0, FALSE, TRUE},
                                      {kSheetCmd, L"&Print", CRuzaToolbarButton::kStyleDisabled, FALSE, FALSE},
                                      {kSheetCmd, L"P&review", CRuzaToolbarButton::kStyleDisabled, FALSE, TRUE}});
                       }});
    samples.push_back({L"Menu items: check, radio, default, label", [look](CDC* dc, CRect a) {
                           DrawItems(dc, a, look,
                                     {{kSheetCmd, L"&Ruler", CRuzaToolbarButton::kStyleChecked, FALSE, FALSE},
                                      {kSheetCmd, L"&Left", CRuzaToolbarButton::kStyleChecked, TRUE, TRUE},
                                      {kSheetCmd + 99, L"&Default", 0, FALSE, FALSE},
                                      {(UINT)-2, L"Recent files", 0, FALSE, FALSE}});
                       }});
    samples.push_back({L"Menu items: sub-menu, hot sub-menu, close, restore", [look](CDC* dc, CRect a) {
                           DrawItems(dc, a, look,
                                     {{(UINT)-1, L"&Recent", 0, FALSE, FALSE},
                                      {(UINT)-1, L"&Tools", 0, FALSE, TRUE},
                                      {(UINT)SC_CLOSE, L"&Close\tAlt+F4", 0, FALSE, FALSE},
                                      {(UINT)SC_RESTORE, L"&Restore", 0, FALSE, TRUE}});
                       }});
    samples.push_back({L"Menu items cut short with an ellipsis", [look](CDC* dc, CRect a) {
                           // The cell is narrowed on purpose to get below the 120 pixel limit in
                           // DrawItems.
                           DrawItems(dc, CRect(a.left, a.top, a.left + 110, a.bottom), look,
                                     {{kSheetCmd, L"A long item text that does not fit", 0, FALSE, FALSE},
                                      {kSheetCmd, L"Another long item text", 0, FALSE, TRUE}});
                       }});
    samples.push_back({L"Menu buttons: cold, hot, arrow, pressed", [look](CDC* dc, CRect a) {
                           DrawBarButtons(dc, a, look);
                       }});
}

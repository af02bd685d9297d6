// The Office 2007 look drawing menus, probed on pixels with the style's
// pictures swapped for tag colours: popup borders by the menu's kind,
// highlighted items and text colours, checks (the disabled row, mirrored
// in right-to-left), scroll and resize bars, tear-off captions, the
// show-all item and the MDI system buttons of the menu bar; each with its
// images missing, not drawable (the 2003 look's pixels exactly) and keeping
// the caller's DC.
#include "LookDraw.h"
#include "VisualManagerHarness.h"

#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

namespace {

// The toolbar button's style bits.
constexpr UINT kMenusPressed = CRuzaToolbarButton::kStylePressed;
constexpr UINT kMenusDisabled = CRuzaToolbarButton::kStyleDisabled;

using looksdraw::DrawCanvas;
using looksdraw::ExpectSameDrawings;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::LookProbe;
using looksdraw::MakeSolidRenderer;
using looksdraw::MakeSolidStrip;
using looksdraw::MakeStateBitmap;
using looksdraw::Member;

constexpr COLORREF kMenusDrawBorder = RGB(200, 10, 10);
constexpr COLORREF kMenusDrawHighlighted = RGB(10, 200, 10);
constexpr COLORREF kMenusDrawHighlightedDisabled = RGB(10, 100, 10);
constexpr COLORREF kMenusDrawCheck = RGB(10, 10, 200);
constexpr COLORREF kMenusDrawCheckDisabled = RGB(10, 10, 100);
constexpr COLORREF kMenusDrawScroll[2] = {RGB(100, 100, 10), RGB(150, 150, 10)};
constexpr COLORREF kMenusDrawShowAll[2] = {RGB(90, 10, 90), RGB(180, 10, 180)};
constexpr COLORREF kMenusDrawSmallBack[2] = {RGB(250, 200, 0), RGB(200, 100, 0)};
constexpr COLORREF kMenusDrawRows[4] = {RGB(11, 11, 11), RGB(22, 22, 22), RGB(33, 33, 33), RGB(44, 44, 44)};
constexpr COLORREF kMenusDrawCategory = RGB(5, 5, 250);

// A popup menu whose parent button the test gives, and whose menu bar may
// be a ribbon's.
class CMenusDrawPopup : public CRuzaPopupMenu {
public:
    void SetParentButton(CRuzaToolbarMenuButton* button) { m_pParentBtn = button; }
    CRuzaPopupMenuBar* GetMenuBar() override { return ribbonBar != nullptr ? ribbonBar : CRuzaPopupMenu::GetMenuBar(); }
    CRuzaPopupMenuBar* ribbonBar = nullptr;
};

class MenusDrawTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        Load(0);
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/POPUPBAR/BORDER"), {kMenusDrawBorder});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MENU/Highlighted"), {kMenusDrawHighlighted});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MENU/HighlightedDisabled"),
                          {kMenusDrawHighlightedDisabled});
        MakeSolidStrip(Member<CRuzaToolBarImages>(look, "MENU/ItemCheck"), {kMenusDrawCheck, kMenusDrawCheckDisabled},
                       8, 8);
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MENU/ScrollBtn_T"),
                          {kMenusDrawScroll[0], kMenusDrawScroll[1]});
        Member<CRuzaControlRenderer>(look, "MENU/ScrollBtn_B").CleanUp();
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MENU/ItemShowAll"),
                          {kMenusDrawShowAll[0], kMenusDrawShowAll[1]}, 2, 12, 10);
        MakeSolidRenderer(look->m_ribbon.m_ctrlRibbonBtn[0], {kMenusDrawSmallBack[0], kMenusDrawSmallBack[1]});
        const std::vector<COLORREF> rows(std::begin(kMenusDrawRows), std::end(kMenusDrawRows));
        for (int size = 0; size < 2; ++size) {
            MakeSolidStrip(look->m_captionButtons.m_SysBtnClose[size], rows, 8, 8);
            MakeSolidStrip(look->m_captionButtons.m_SysBtnRestore[size], rows, 8, 8);
            MakeSolidStrip(look->m_captionButtons.m_SysBtnMinimize[size], rows, 8, 8);
        }
    }
    void TearDown() override {
        GetGlobalData().isRTL = 0;
        CRuzaToolBarImages::SetRightToLeft(FALSE);
        LookDrawTest::TearDown();
    }
    DrawCanvas canvas;
};

// ---------------------------------------------------------------- borders

// A context menu and the sub-menus opened from popup menu items get the
// style's border; a menu dropped from a toolbar or the menu bar keeps the
// 2003 border.
TEST_F(MenusDrawTest, MenuBorderByWhereTheMenuWasOpened) {
    CRuzaPopupMenuBar popupBar;
    CRuzaToolBar toolbar;
    CRuzaMenuBar menuBar;
    struct Case {
        const char* name;
        CWnd* opener;  // the parent button's bar; nullptr: no parent button
        bool styleBorder;
    };
    const Case cases[] = {
        {"context menu", nullptr, true},
        {"sub-menu of a popup menu", &popupBar, true},
        {"dropped from a toolbar", &toolbar, false},
        {"dropped from the menu bar", &menuBar, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMenusDrawPopup menu;
        CRuzaToolbarMenuButton button;
        button.m_pWndParent = c.opener;
        if (c.opener != nullptr) menu.SetParentButton(&button);
        canvas.Clear();
        look->OnDrawMenuBorder(&canvas.dc, &menu, CRect(10, 10, 60, 50));
        EXPECT_EQ(canvas.At(10, 30) == kMenusDrawBorder, c.styleBorder);
        EXPECT_NE(canvas.At(10, 30), kDrawSentinel);
        menu.SetParentButton(nullptr);
    }
}

// A minimized ribbon's category popup: the category back's frame with style
// type 10, no border at all with any other type.
TEST_F(MenusDrawTest, RibbonCategoryPopupBorderOnlyForStyleType10) {
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CATEGORY/BACK"), {kMenusDrawCategory});
    CRuzaRibbonCategory category;  // the bar shows a copy
    CRuzaRibbonPanelMenuBar ribbonBar(&category, CSize(50, 40));
    CMenusDrawPopup menu;
    menu.ribbonBar = &ribbonBar;
    for (const int type : {10, 20}) {
        SCOPED_TRACE(type);
        look->m_nType = type;
        canvas.Clear();
        look->OnDrawMenuBorder(&canvas.dc, &menu, CRect(10, 10, 60, 50));
        EXPECT_EQ(canvas.At(10, 30), type == 10 ? kMenusDrawCategory : kDrawSentinel);
    }
}

// The quick access toolbar's customize popup: RIBBON/BORDERS/QAT's frame;
// without that picture the panel popup's rule (BORDERS/PANEL).
TEST_F(MenusDrawTest, QuickAccessCustomizePopupTakesItsOwnBorder) {
    const COLORREF qat = RGB(0, 120, 1);
    const COLORREF panelBorder = RGB(0, 121, 1);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/BORDERS/QAT"), {qat});
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/BORDERS/PANEL"), {panelBorder});
    look->m_nType = 20;
    CRuzaRibbonPanel panel;
    CRuzaRibbonPanelMenuBar ribbonBar(&panel);
    ribbonBar.SetQuickAccessOverflow(TRUE);
    CMenusDrawPopup menu;
    menu.ribbonBar = &ribbonBar;
    look->OnDrawMenuBorder(&canvas.dc, &menu, CRect(10, 10, 60, 50));
    EXPECT_EQ(canvas.At(10, 30), qat);
    Member<CRuzaControlRenderer>(look, "RIBBON/BORDERS/QAT").CleanUp();
    canvas.Clear();
    look->OnDrawMenuBorder(&canvas.dc, &menu, CRect(10, 10, 60, 50));
    EXPECT_EQ(canvas.At(10, 30), panelBorder);
    ribbonBar.SetQuickAccessOverflow(FALSE);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/BORDERS/QAT"), {qat});
    canvas.Clear();
    look->OnDrawMenuBorder(&canvas.dc, &menu, CRect(10, 10, 60, 50));
    EXPECT_EQ(canvas.At(10, 30), panelBorder) << "a panel popup that is not the customize popup";
}

// A ribbon popup's border by what it shows: a whole category none, a
// single panel the side of RIBBON/BORDERS/PANEL, the customize popup and a
// mini toolbar their own borders' sides; the menu's depth otherwise.
TEST_F(MenusDrawTest, RibbonPopupShadowDepthByWhatThePopupShows) {
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/BORDERS/PANEL"), {RGB(0, 130, 1)}, 4);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/BORDERS/QAT"), {RGB(0, 131, 1)}, 3);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/BORDERS/FLOATY"), {RGB(0, 132, 1)}, 5);
    const int menuDepth = look->GetMenuShadowDepth();
    ASSERT_NE(menuDepth, 4);
    CRuzaRibbonCategory category;
    CRuzaRibbonPanelMenuBar categoryBar(&category, CSize(50, 40));
    CRuzaRibbonPanel panel;
    CRuzaRibbonPanelMenuBar panelBar(&panel), qatBar(&panel), floatyBar(&panel);
    qatBar.SetQuickAccessOverflow(TRUE);
    floatyBar.SetFloatyMode(TRUE);
    struct Case {
        const char* name;
        CRuzaPopupMenuBar* bar;
        int type;
        int depth;
    } cases[] = {
        {"whole category", &categoryBar, 20, 0},  {"one panel", &panelBar, 20, 4},
        {"one panel, type 10", &panelBar, 10, menuDepth}, {"customize popup", &qatBar, 20, 3},
        {"mini toolbar", &floatyBar, 20, 5},      {"plain menu", nullptr, 20, menuDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look->m_nType = c.type;
        CMenusDrawPopup menu;
        menu.ribbonBar = c.bar;
        EXPECT_EQ(look->GetRibbonPanelMenuShadowDepth(&menu), c.depth);
    }
    Member<CRuzaControlRenderer>(look, "RIBBON/BORDERS/PANEL").CleanUp();
    look->m_nType = 20;
    CMenusDrawPopup menu;
    menu.ribbonBar = &panelBar;
    EXPECT_EQ(look->GetRibbonPanelMenuShadowDepth(&menu), 0) << "a panel popup without its border picture";
}

// A popup menu's separator starts after its image column, after both
// columns in a popup of two image columns.
TEST_F(MenusDrawTest, SeparatorOfATwoColumnPopupStartsAfterBothColumns) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, NULL, NULL));
    const int image = CRuzaToolBar::GetMenuImageSize().cx;
    const int margin = look->GetMenuImageMargin();
    const int oneColumn = 2 + image + margin + 1;
    const int twoColumns = 2 + 2 * image + 3 * margin + 2;
    ASSERT_LT(oneColumn + 2, twoColumns);
    for (const int gutterMode : {2, 0}) {
        SCOPED_TRACE(gutterMode);
        HMENU items = ::CreatePopupMenu();
        ::AppendMenu(items, MF_STRING, 0x8001, L"Open");
        ::AppendMenu(items, MF_SEPARATOR, 0, NULL);
        ::AppendMenu(items, MF_STRING, 0x8002, L"Close");
        auto* popup = new CRuzaPopupMenu;  // deletes itself with its window
        popup->SetGutterMode(gutterMode);
        ASSERT_TRUE(popup->Create(&host, 20, 20, items, FALSE, TRUE));
        canvas.Clear();
        look->OnDrawSeparator(&canvas.dc, popup->GetMenuBar(), CRect(2, 20, 110, 25), FALSE);
        const int left = gutterMode == 0 ? twoColumns : oneColumn;
        EXPECT_NE(canvas.At(left + 1, 22), kDrawSentinel);
        EXPECT_EQ(canvas.At(left - 2, 22), kDrawSentinel);
        popup->DestroyWindow();
        ::DestroyMenu(items);
    }
    host.DestroyWindow();
}

// ---------------------------------------------------------------- items

// The highlighted item's back by its enabled state; the item text colour
// does not follow the highlight.
TEST_F(MenusDrawTest, HighlightedItemsAndTextColours) {
    for (const bool disabled : {false, true}) {
        CRuzaToolbarMenuButton button;
        button.m_nStyle = disabled ? kMenusDisabled : 0;
        CBrush* brush = nullptr;
        canvas.Clear();
        look->OnFillHighlightedMenuItem(&canvas.dc, &button, CRect(5, 5, 80, 25), brush);
        EXPECT_EQ(canvas.At(40, 15), disabled ? kMenusDrawHighlightedDisabled : kMenusDrawHighlighted);
        EXPECT_EQ(brush, nullptr);
    }
    Member<COLORREF>(look, "MENU/TextNormal") = RGB(1, 1, 1);
    Member<COLORREF>(look, "MENU/TextDisabled") = RGB(2, 2, 2);
    Member<COLORREF>(look, "MENU/TextHighlighted") = RGB(3, 3, 3);
    CRuzaToolbarMenuButton button;
    EXPECT_EQ(look->GetMenuItemTextColor(&button, TRUE, FALSE), RGB(1, 1, 1));
    EXPECT_EQ(look->GetMenuItemTextColor(&button, FALSE, FALSE), RGB(1, 1, 1));
    EXPECT_EQ(look->GetMenuItemTextColor(&button, TRUE, TRUE), RGB(2, 2, 2));
    EXPECT_EQ(look->GetHighlightedMenuItemTextColor(&button), RGB(3, 3, 3));
    EXPECT_TRUE(look->IsHighlightWholeMenuItem());
    EXPECT_FALSE(look->IsCheckedMenuImageUnframed());
}

// The check: the first image, the second row when disabled; a strip of one
// row draws nothing for a disabled item (nothing read past the bitmap).
TEST_F(MenusDrawTest, MenuCheckRowsAndTheirLimits) {
    CRuzaToolbarMenuButton button;
    look->OnDrawMenuCheck(&canvas.dc, &button, CRect(10, 10, 30, 30), FALSE, FALSE);
    EXPECT_EQ(canvas.At(20, 20), kMenusDrawCheck);
    EXPECT_EQ(canvas.At(15, 15), kDrawSentinel) << "centred, at its own size";
    button.m_nStyle = kMenusDisabled;
    canvas.Clear();
    look->OnDrawMenuCheck(&canvas.dc, &button, CRect(10, 10, 30, 30), FALSE, FALSE);
    EXPECT_EQ(canvas.At(20, 20), kMenusDrawCheckDisabled);

    MakeSolidStrip(Member<CRuzaToolBarImages>(look, "MENU/ItemCheck"), {kMenusDrawCheck}, 8, 8);
    canvas.Clear();
    look->OnDrawMenuCheck(&canvas.dc, &button, CRect(10, 10, 30, 30), FALSE, FALSE);
    EXPECT_EQ(canvas.At(20, 20), kDrawSentinel);
}

// The check strip as one 8 x 8 picture, its left half blue and its right
// half green, opaque.
void MenusDrawTwoColourCheck(CRuzaToolBarImages& strip) {
    HBITMAP bitmap = looksdraw::MakeTwoColourBitmap(8, 8, RGB(0, 0, 200), RGB(0, 200, 0));
    ASSERT_NE(bitmap, (HBITMAP)NULL);
    strip.Clear();
    strip.SetImageSize(CSize(8, 8));
    ASSERT_GE(strip.AddImage(bitmap, TRUE), 0);
    ::DeleteObject(bitmap);
}

// A pixel of a strip's bitmap as it is stored.
COLORREF MenusDrawStripPixel(const CRuzaToolBarImages& strip, int x, int y) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    HGDIOBJ previous = ::SelectObject(dc.GetSafeHdc(), strip.GetStripBitmap());
    const COLORREF pixel = dc.GetPixel(x, y);
    ::SelectObject(dc.GetSafeHdc(), previous);
    return pixel;
}

// In right-to-left layout the check is drawn mirrored and the strip is
// left as it was: a program laid out right to left, its style and the
// picture made in the images' right-to-left mode, which stores them
// mirrored.
TEST_F(MenusDrawTest, MenuCheckMirroredInRightToLeft) {
    CRuzaToolBarImages::SetRightToLeft(TRUE);
    GetGlobalData().isRTL = WS_EX_LAYOUTRTL;
    Load(0);
    CRuzaToolBarImages& strip = Member<CRuzaToolBarImages>(look, "MENU/ItemCheck");
    MenusDrawTwoColourCheck(strip);
    ASSERT_EQ(MenusDrawStripPixel(strip, 1, 4), RGB(0, 200, 0)) << "stored mirrored";

    CRuzaToolbarMenuButton button;
    look->OnDrawMenuCheck(&canvas.dc, &button, CRect(10, 10, 30, 30), FALSE, FALSE);
    EXPECT_EQ(canvas.At(17, 20), RGB(0, 0, 200));
    EXPECT_EQ(canvas.At(22, 20), RGB(0, 200, 0));
    EXPECT_EQ(MenusDrawStripPixel(strip, 1, 4), RGB(0, 200, 0)) << "the strip is back as it was";
}

// A checked item of a real popup menu opened from a host in the program's
// direction, read on screen: left to right the check shows as drawn in the
// image column at the left; right to left it shows mirrored in the column
// at the right. The style's pictures are made in the images' mode of the
// load (mirrored right to left, for mirrored DCs to show them as drawn);
// a style loaded before the program changed its direction shows the same.
TEST_F(MenusDrawTest, PopupMenuCheckOnScreenInBothDirections) {
    for (const bool loadedRtl : {false, true}) {
        for (const bool rtl : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "loaded " << (loadedRtl ? "right to left" : "left to right")
                                              << ", shown " << (rtl ? "right to left" : "left to right"));
            CRuzaToolBarImages::SetRightToLeft(loadedRtl);
            GetGlobalData().isRTL = loadedRtl ? WS_EX_LAYOUTRTL : 0;
            Load(0);
            MenusDrawTwoColourCheck(Member<CRuzaToolBarImages>(look, "MENU/ItemCheck"));
            CRuzaToolBarImages::SetRightToLeft(rtl);
            GetGlobalData().isRTL = rtl ? WS_EX_LAYOUTRTL : 0;
            CWnd host;
            ASSERT_TRUE(host.CreateEx(rtl ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), _T("host"),
                                      WS_POPUP | WS_VISIBLE, 300, 300, 200, 200, NULL, NULL));
            HMENU items = ::CreatePopupMenu();
            ::AppendMenu(items, MF_STRING | MF_CHECKED, 0x8001, L"Checked item");
            auto* popup = new CRuzaPopupMenu;  // deletes itself with its window
            ASSERT_TRUE(popup->Create(&host, 320, 320, items, FALSE, TRUE));
            EXPECT_EQ((popup->GetExStyle() & WS_EX_LAYOUTRTL) != 0, rtl);
            CRuzaPopupMenuBar* bar = popup->GetMenuBar();
            bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
            CRect client;
            bar->GetClientRect(client);
            CClientDC dc(bar);
            dc.SetLayout(0);  // screen columns
            int blueFirst = INT_MAX, greenFirst = INT_MAX, blueCount = 0, greenCount = 0;
            for (int y = 0; y < client.Height(); ++y)
                for (int x = 0; x < client.Width(); ++x) {
                    const COLORREF pixel = dc.GetPixel(x, y);
                    if (pixel == RGB(0, 0, 200)) blueFirst = std::min(blueFirst, x), ++blueCount;
                    if (pixel == RGB(0, 200, 0)) greenFirst = std::min(greenFirst, x), ++greenCount;
                }
            ASSERT_GT(blueCount, 0);
            ASSERT_GT(greenCount, 0);
            if (rtl) {
                EXPECT_LT(greenFirst, blueFirst);
                EXPECT_GT(blueFirst, client.Width() / 2);
            } else {
                EXPECT_LT(blueFirst, greenFirst);
                EXPECT_LT(greenFirst, client.Width() / 2);
            }
            popup->DestroyWindow();
            ::DestroyMenu(items);
            host.DestroyWindow();
        }
    }
}

// A popup opened from a right-to-left host in a left-to-right program leaves
// the images' direction as it was: images made afterwards for a
// left-to-right window show on screen as drawn, blue left of green.
TEST_F(MenusDrawTest, PopupFromARightToLeftHostLeavesTheImagesDirection) {
    CRuzaToolBarImages::SetRightToLeft(FALSE);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(WS_EX_LAYOUTRTL, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, 300, 300,
                              200, 200, NULL, NULL));
    HMENU items = ::CreatePopupMenu();
    ::AppendMenu(items, MF_STRING, 0x8001, L"Item");
    auto* popup = new CRuzaPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(popup->Create(&host, 320, 320, items, FALSE, TRUE));
    ASSERT_NE(popup->GetExStyle() & WS_EX_LAYOUTRTL, 0u);
    popup->DestroyWindow();
    ::DestroyMenu(items);
    host.DestroyWindow();
    EXPECT_FALSE(CRuzaToolBarImages::IsRightToLeft());

    // A toolbar's image made now, drawn into a left-to-right window.
    CRuzaToolBarImages images;
    MenusDrawTwoColourCheck(images);
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), _T("bar"), WS_POPUP | WS_VISIBLE, 300, 300, 40, 20, NULL,
                             NULL));
    {
        CClientDC dc(&bar);
        dc.FillSolidRect(0, 0, 40, 20, kDrawSentinel);
        images.DrawAligned(&dc, CRect(0, 0, 40, 20), 0, CRuzaToolBarImages::alignCentre,
                           CRuzaToolBarImages::alignCentre, CRect(0, 0, 8, 8));
        int blueFirst = INT_MAX, greenFirst = INT_MAX;
        for (int x = 0; x < 40; ++x) {
            const COLORREF pixel = dc.GetPixel(x, 10);
            if (pixel == RGB(0, 0, 200)) blueFirst = std::min(blueFirst, x);
            if (pixel == RGB(0, 200, 0)) greenFirst = std::min(greenFirst, x);
        }
        ASSERT_NE(blueFirst, INT_MAX);
        ASSERT_NE(greenFirst, INT_MAX);
        EXPECT_LT(blueFirst, greenFirst);
    }
    bar.DestroyWindow();
}

// ---------------------------------------------------------------- scroll, show all, system buttons

// Scroll buttons: image 1 highlighted, else 0, one row higher; pressed and
// disabled draw the same; the down button takes the up picture when its own
// is missing.
TEST_F(MenusDrawTest, MenuScrollButtonsIgnorePressedAndDisabled) {
    for (const BOOL down : {FALSE, TRUE}) {
        for (const BOOL highlighted : {FALSE, TRUE}) {
            std::vector<COLORREF> first;
            for (const BOOL pressed : {FALSE, TRUE}) {
                for (const BOOL disabled : {FALSE, TRUE}) {
                    SCOPED_TRACE(::testing::Message() << down << highlighted << pressed << disabled);
                    canvas.Clear();
                    look->OnDrawMenuScrollButton(&canvas.dc, CRect(10, 10, 60, 30), down, highlighted, pressed, disabled);
                    EXPECT_EQ(canvas.At(12, 9), kMenusDrawScroll[highlighted ? 1 : 0]);
                    if (first.empty()) first = canvas.Pixels();
                    EXPECT_TRUE(canvas.Pixels() == first);
                }
            }
        }
    }
}

// The show-all item: its picture's height plus 6; image 1 highlighted.
TEST_F(MenusDrawTest, ShowAllItemHeightAndImage) {
    EXPECT_EQ(look->GetShowAllMenuItemsHeight(&canvas.dc, CSize(10, 10)), 10 + 6);
    for (const int state : {0, 2}) {
        canvas.Clear();
        look->OnDrawShowAllMenuItems(&canvas.dc, CRect(10, 10, 60, 30), state);
        EXPECT_EQ(canvas.At(35, 20), kMenusDrawShowAll[state == 2 ? 1 : 0]);
    }
}

// The MDI child's buttons in the menu bar: the row by state, the back only
// while highlighted (image 1 with the pressed bit), nothing for another
// command; the normal strips when the small close strip is missing.
TEST_F(MenusDrawTest, MenuSystemButtonsByState) {
    struct Case {
        const char* name;
        UINT command;
        UINT style;
        BOOL highlighted;
        COLORREF corner;  // the back, or the sentinel
        COLORREF centre;  // the glyph row, or the sentinel
    };
    const Case cases[] = {
        {"close", SC_CLOSE, 0, FALSE, kDrawSentinel, kMenusDrawRows[0]},
        {"close, highlighted", SC_CLOSE, 0, TRUE, kMenusDrawSmallBack[0], kMenusDrawRows[0]},
        {"restore, highlighted and pressed", SC_RESTORE, kMenusPressed, TRUE, kMenusDrawSmallBack[1],
         kMenusDrawRows[0]},
        {"minimize, pressed without the mouse", SC_MINIMIZE, kMenusPressed, FALSE, kDrawSentinel, kMenusDrawRows[0]},
        {"close, disabled", SC_CLOSE, kMenusDisabled, TRUE, kDrawSentinel, kMenusDrawRows[3]},
        {"another command", SC_MOVE, 0, TRUE, kDrawSentinel, kDrawSentinel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Clear();
        look->OnDrawMenuSystemButton(&canvas.dc, CRect(10, 10, 30, 30), c.command, c.style, c.highlighted);
        EXPECT_EQ(canvas.At(11, 11), c.corner);
        EXPECT_EQ(canvas.At(20, 20), c.centre);
    }
    // A strip of one row: the disabled row is not drawn.
    MakeSolidStrip(look->m_captionButtons.m_SysBtnClose[0], {kMenusDrawRows[0]}, 8, 8);
    canvas.Clear();
    look->OnDrawMenuSystemButton(&canvas.dc, CRect(10, 10, 30, 30), SC_CLOSE, kMenusDisabled, FALSE);
    EXPECT_EQ(canvas.At(20, 20), kDrawSentinel);
}

// ---------------------------------------------------------------- fallbacks and the DC

std::vector<vmtest::NamedOperation> MenusDrawOperations(LookProbe* look, bool base = false) {
    using V3 = CRuzaVisualManager2003;
    static CMenusDrawPopup menu;
    static CRuzaToolbarMenuButton button;
    return {
        {"menu border", [=](CDC* dc) { base ? look->V3::OnDrawMenuBorder(dc, &menu, CRect(5, 5, 100, 50)) : look->OnDrawMenuBorder(dc, &menu, CRect(5, 5, 100, 50)); }},
        {"system button", [=](CDC* dc) { base ? look->V3::OnDrawMenuSystemButton(dc, CRect(5, 5, 25, 25), SC_CLOSE, 0, TRUE) : look->OnDrawMenuSystemButton(dc, CRect(5, 5, 25, 25), SC_CLOSE, 0, TRUE); }},
        {"tear-off caption", [=](CDC* dc) { base ? look->V3::OnDrawTearOffCaption(dc, CRect(5, 5, 100, 15), TRUE) : look->OnDrawTearOffCaption(dc, CRect(5, 5, 100, 15), TRUE); }},
        {"resize bar", [=](CDC* dc) { base ? look->V3::OnDrawMenuResizeBar(dc, CRect(5, 40, 100, 50), 1) : look->OnDrawMenuResizeBar(dc, CRect(5, 40, 100, 50), 1); }},
        {"scroll button", [=](CDC* dc) { base ? look->V3::OnDrawMenuScrollButton(dc, CRect(5, 5, 100, 20), TRUE, TRUE, FALSE, FALSE) : look->OnDrawMenuScrollButton(dc, CRect(5, 5, 100, 20), TRUE, TRUE, FALSE, FALSE); }},
        {"menu button border", [=](CDC* dc) { base ? look->V3::OnDrawMenuButtonBorder(dc, &button, CRect(5, 5, 50, 25), 2, TRUE) : look->OnDrawMenuButtonBorder(dc, &button, CRect(5, 5, 50, 25), 2, TRUE); }},
        {"highlighted item", [=](CDC* dc) { CBrush* brush = nullptr; base ? look->V3::OnFillHighlightedMenuItem(dc, &button, CRect(5, 5, 100, 25), brush) : look->OnFillHighlightedMenuItem(dc, &button, CRect(5, 5, 100, 25), brush); }},
        {"rarely used", [=](CDC* dc) { base ? look->V3::OnHighlightRarelyUsedMenuItems(dc, CRect(5, 5, 100, 45)) : look->OnHighlightRarelyUsedMenuItems(dc, CRect(5, 5, 100, 45)); }},
        {"check", [=](CDC* dc) { base ? look->V3::OnDrawMenuCheck(dc, &button, CRect(5, 5, 25, 25), TRUE, FALSE) : look->OnDrawMenuCheck(dc, &button, CRect(5, 5, 25, 25), TRUE, FALSE); }},
        {"radio", [=](CDC* dc) { base ? look->V3::OnDrawMenuCheck(dc, &button, CRect(5, 5, 25, 25), FALSE, TRUE) : look->OnDrawMenuCheck(dc, &button, CRect(5, 5, 25, 25), FALSE, TRUE); }},
        {"item separator", [=](CDC* dc) { base ? look->V3::OnDrawMenuItemVertSeparator(dc, &button, CRect(50, 5, 52, 25), FALSE, FALSE) : look->OnDrawMenuItemVertSeparator(dc, &button, CRect(50, 5, 52, 25), FALSE, FALSE); }},
        {"show all", [=](CDC* dc) { base ? look->V3::OnDrawShowAllMenuItems(dc, CRect(5, 5, 100, 25), 2) : look->OnDrawShowAllMenuItems(dc, CRect(5, 5, 100, 25), 2); }},
    };
}

TEST_F(MenusDrawTest, NotDrawableDrawsExactlyTheFallbackLook) {
    GetGlobalData().bitsPerPixel = 8;
    ExpectSameDrawings(MenusDrawOperations(look), MenusDrawOperations(look, true));
}

TEST_F(MenusDrawTest, EveryMenuOperationKeepsTheDC) {
    {
        SCOPED_TRACE("loaded");
        vmtest::ExpectEveryOperationKeepsDCState(MenusDrawOperations(look));
    }
    {
        SCOPED_TRACE("images missing");
        look->ResetStyle();
        look->m_bLoaded = TRUE;
        vmtest::ExpectEveryOperationKeepsDCState(MenusDrawOperations(look));
        for (const auto& op : MenusDrawOperations(look)) op.run(&canvas.dc);
    }
    {
        SCOPED_TRACE("not drawable");
        GetGlobalData().bitsPerPixel = 8;
        vmtest::ExpectEveryOperationKeepsDCState(MenusDrawOperations(look));
    }
}

}  // namespace

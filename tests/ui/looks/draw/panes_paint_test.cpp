// The Office 2007 look drawing tabs, task panes, headers, grid headers,
// check boxes, radio buttons, planner views and common controls, probed on
// pixels with the style's pictures swapped for tag colours; each also with
// the style not drawable (the inherited look's pixels exactly), with its
// images missing, and keeping the caller's DC (clip regions included).
#include "LookDraw.h"
#include "ui/docking/RuzaFrameCaptionButton.h"

#include "ui/panes/RuzaTabButton.h"
#include "user/display.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>
#include "VisualManagerHarness.h"

#include "controls/controls.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalculator.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewWeek.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/planner/RuzaPlannerColors.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaControlRendererParams.h"

#include "../../visualmanager/PlannerLookView.h"

namespace {

using looksdraw::DrawCanvas;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::LookProbe;
using looksdraw::MakeSolidRenderer;
using looksdraw::Member;

// Tag colours of state images: image i is kTag[i].
std::vector<COLORREF> Tags(int count, int green) {
    std::vector<COLORREF> tags;
    for (int i = 0; i < count; ++i) tags.push_back(RGB(10 + 10 * i, green, 7));
    return tags;
}

// Runs the drawing with a caller's clip of (0, 0, clipRight, 60), checks
// that the clip is given back, and removes it for reading the pixels.
template <class Draw>
void DrawInCallersClip(CDC& dc, int clipRight, Draw draw) {
    CRgn callers;
    callers.CreateRectRgn(0, 0, clipRight, 60);
    dc.SelectClipRgn(&callers);
    draw();
    CRect box;
    dc.GetClipBox(box);
    EXPECT_EQ(box, CRect(0, 0, clipRight, 60)) << "the caller's clip given back";
    dc.SelectClipRgn(NULL);
}

// A tab window whose state the look reads, set by the test.
class PanesTabs : public CRuzaTabWnd {
public:
    void Set(BOOL flat, BOOL bottom, int highlighted, BOOL dialog = FALSE) {
        ModifyTabStyle(flat ? CRuzaTabWnd::STYLE_FLAT : CRuzaTabWnd::STYLE_3D);
        m_location = bottom ? LOCATION_BOTTOM : LOCATION_TOP;
        m_iHighlighted = highlighted;
        m_bIsDlgControl = dialog;
        m_nTabsHeight = 20;
    }
};

class PanesDrawTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        Load(0);
        MakeSolidRenderer(look->m_tab.m_ctrlTab3D[0], Tags(6, 1));
        MakeSolidRenderer(look->m_tab.m_ctrlTab3D[1], Tags(6, 2));
        MakeSolidRenderer(look->m_tab.m_ctrlTabFlat[0], Tags(3, 3));
        MakeSolidRenderer(look->m_tab.m_ctrlTabFlat[1], Tags(3, 4));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_CHECK"), Tags(12, 5), 2, 12,
                          12);
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_RADIO"), Tags(8, 6), 2, 12,
                          12);
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_PUSH"), Tags(7, 7));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_GROUP"), {RGB(200, 8, 8)});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_NORMAL_S"), Tags(3, 9), 4);
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "CALCULATOR/BUTTON"), Tags(5, 10));
        const char* thumbs[] = {"SLIDER/THUMB_B", "SLIDER/THUMB_H", "SLIDER/THUMB_T",
                                "SLIDER/THUMB_R", "SLIDER/THUMB_V", "SLIDER/THUMB_L"};
        for (int k = 0; k < 6; ++k) MakeSolidRenderer(Member<CRuzaControlRenderer>(look, thumbs[k]), Tags(4, 20 + k), 3);
        for (int d = 0; d < 2; ++d)
            for (int v = 0; v < 2; ++v) {
                MakeSolidRenderer(look->m_scrollBar.m_ctrlScrollBar_Back[d][v], Tags(2, 40 + 2 * d + v), 1);
                MakeSolidRenderer(look->m_scrollBar.m_ctrlScrollBar_Item[d][v], Tags(4, 50 + 2 * d + v), 1);
                MakeSolidRenderer(look->m_scrollBar.m_ctrlScrollBar_ThumbBack[d][v], Tags(3, 60 + 2 * d + v), 1);
            }
    }
    void TearDown() override {
        GetGlobalData().isRTL = 0;
        CRuzaToolBarImages::SetRightToLeft(FALSE);
        LookDrawTest::TearDown();
    }
    DrawCanvas canvas;
};

// ---------------------------------------------------------------- tabs

// 3D tab fill: active 3, inactive 0, plus 1 highlighted, the flipped
// renderer for tabs at the bottom; with style type 10 active 2 and an
// inactive, not highlighted tab left unfilled.
TEST_F(PanesDrawTest, ThreeDTabFillByStateLocationAndStyleType) {
    struct Case {
        int type;
        BOOL bottom, active, highlighted;
        int image;  // -1: nothing drawn
    };
    const Case cases[] = {{20, FALSE, FALSE, FALSE, 0}, {20, FALSE, TRUE, FALSE, 3}, {20, FALSE, TRUE, TRUE, 4},
                          {20, FALSE, FALSE, TRUE, 1},  {20, TRUE, TRUE, FALSE, 3},  {10, FALSE, FALSE, FALSE, -1},
                          {10, FALSE, FALSE, TRUE, 0},  {10, FALSE, TRUE, FALSE, 2}, {10, TRUE, TRUE, TRUE, 3}};
    PanesTabs tabs;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.bottom << c.active << c.highlighted);
        look->m_nType = c.type;
        tabs.Set(FALSE, c.bottom, c.highlighted ? 1 : -1);
        canvas.Clear();
        look->OnFillTab(&canvas.dc, CRect(10, 10, 60, 30), NULL, 1, c.active, &tabs);
        EXPECT_EQ(canvas.At(30, 20), c.image < 0 ? kDrawSentinel : RGB(10 + 10 * c.image, c.bottom ? 2 : 1, 7));
    }
}

// In each style we make, every state of a 3D tab has its picture: the
// active tab under the pointer (or dragged) too.
class PanesArtTest : public LookDrawTest {
protected:
    DrawCanvas canvas;
};

TEST_F(PanesArtTest, ThreeDTabsShowAPictureInEveryState) {
    PanesTabs tabs;
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        CRuzaVisualManager* drawing = LoadOffice(style);
        for (BOOL active : {FALSE, TRUE})
            for (BOOL highlighted : {FALSE, TRUE}) {
                SCOPED_TRACE(::testing::Message() << style.name << " active " << active << " hot " << highlighted);
                tabs.Set(FALSE, FALSE, highlighted ? 1 : -1);
                canvas.Clear();
                drawing->OnDrawTab(&canvas.dc, CRect(10, 10, 60, 30), 1, active, &tabs);
                EXPECT_NE(canvas.At(14, 20), kDrawSentinel);
            }
    }
}

// The four states of a 3D tab (inactive or active, hot or not) each show a
// picture of their own: the active hot tab is told from the inactive hot one.
TEST_F(PanesArtTest, ThreeDTabStatesAreToldApart) {
    PanesTabs tabs;
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CRuzaVisualManager* drawing = LoadOffice(style);
        std::set<COLORREF> seen;
        for (BOOL active : {FALSE, TRUE})
            for (BOOL highlighted : {FALSE, TRUE}) {
                tabs.Set(FALSE, FALSE, highlighted ? 1 : -1);
                canvas.Clear();
                drawing->OnDrawTab(&canvas.dc, CRect(10, 10, 60, 30), 1, active, &tabs);
                seen.insert(canvas.At(14, 20));
            }
        EXPECT_EQ(4u, seen.size());
    }
}

// A disabled caption button's glyph shows on the caption under it, light,
// dark or of about the glyph's own grey (a dark style's caption).
TEST_F(PanesArtTest, DisabledCaptionGlyphShowsOnItsCaption) {
    CRuzaVisualManager* drawing = LoadOffice(looksdraw::kOfficeStyles[1]);
    CRuzaFrameCaptionButton button(20);  // the close glyph
    button.m_rect.SetRect(5, 5, 25, 23);
    for (COLORREF back : {RGB(255, 255, 255), RGB(40, 40, 40), RGB(138, 141, 146), RGB(128, 128, 128)}) {
        SCOPED_TRACE(::testing::Message() << std::hex << back);
        canvas.dc.FillSolidRect(0, 0, 120, 60, back);
        drawing->OnDrawCaptionButton(&canvas.dc, &button, TRUE, TRUE, FALSE, TRUE);
        double most = 1;
        int ink = 0;
        for (int y = 5; y < 23; ++y)
            for (int x = 5; x < 25; ++x)
                if (canvas.At(x, y) != back) {
                    ++ink;
                    most = std::max(most, CRuzaVisualManager::ContrastRatio(canvas.At(x, y), back));
                }
        EXPECT_GT(ink, 10);
        EXPECT_GE(most, 1.5) << "the glyph's strongest pixel";
    }
}

// Flat tabs: the area from the renderer of their side; the frame white
// with the black line under the tabs only when they are on top; a flat tab
// window answers 3D fills by the 2003 look.
TEST_F(PanesDrawTest, FlatTabAreaAndFrameBySide) {
    Member<COLORREF>(look, "TABS/FLAT/Black") = RGB(1, 1, 1);
    PanesTabs tabs;
    for (BOOL bottom : {FALSE, TRUE}) {
        tabs.Set(TRUE, bottom, -1);
        canvas.Clear();
        look->OnEraseTabsArea(&canvas.dc, CRect(0, 0, 120, 20), &tabs);
        EXPECT_EQ(canvas.At(60, 10), RGB(10, bottom ? 4 : 3, 7));
        canvas.Clear();
        EXPECT_TRUE(look->OnEraseTabsFrame(&canvas.dc, CRect(0, 0, 120, 50), &tabs));
        EXPECT_EQ(canvas.At(60, 21), bottom ? GetGlobalData().colorWindow : RGB(1, 1, 1));
        EXPECT_EQ(canvas.At(60, 40), GetGlobalData().colorWindow);
    }
    tabs.Set(FALSE, FALSE, -1);
    EXPECT_FALSE(look->OnEraseTabsFrame(&canvas.dc, CRect(0, 0, 120, 50), &tabs));
}

// A flat tab on top is clipped to its slanted right edge, inside the
// caller's clip, which it gives back.
TEST_F(PanesDrawTest, FlatTabSlantStaysInsideTheCallersClip) {
    PanesTabs tabs;
    tabs.Set(TRUE, FALSE, -1);
    DrawInCallersClip(canvas.dc, 40, [&] { look->OnDrawTab(&canvas.dc, CRect(10, 10, 90, 30), 0, TRUE, &tabs); });
    EXPECT_EQ(canvas.At(20, 20), RGB(30, 3, 7)) << "active: image 2";
    EXPECT_EQ(canvas.At(50, 20), kDrawSentinel) << "outside the caller's clip";
    canvas.Clear();
    look->OnDrawTab(&canvas.dc, CRect(10, 10, 90, 30), 0, FALSE, &tabs);
    EXPECT_EQ(canvas.At(20, 20), RGB(20, 3, 7)) << "inactive: image 1";
    EXPECT_EQ(canvas.At(89, 11), kDrawSentinel) << "the slant cuts the top right corner";
}

// Tab windows with dialog colours draw as the 2003 look: nothing of the
// style's tab pictures shows.
TEST_F(PanesDrawTest, DialogTabsDrawAsTheFallbackLook) {
    PanesTabs tabs;
    tabs.Set(FALSE, FALSE, -1, TRUE);
    look->OnFillTab(&canvas.dc, CRect(10, 10, 60, 30), NULL, 1, TRUE, &tabs);
    EXPECT_NE(canvas.At(30, 20), RGB(40, 1, 7));
    EXPECT_EQ(look->GetTabHorzOffset(&tabs), 0);
    tabs.Set(TRUE, FALSE, -1);
    EXPECT_EQ(look->GetTabHorzOffset(&tabs), 20 / 2 - 2);
}

// A highlighted button of a 3D tab window shows the tab area behind it and
// the toolbar button picture, inside the caller's clip, which it gives
// back; a button that is not highlighted is left alone.
TEST_F(PanesDrawTest, TabAreaButtonKeepsTheCallersClip) {
    ASSERT_TRUE(TavRegisterControlClasses());
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/TOOLBAR/BUTTON"), Tags(3, 30));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL));
    CRuzaTabWnd tabs;
    ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 300, 200), &host, 1, CRuzaTabWnd::LOCATION_TOP));
    CRuzaButton button;
    ASSERT_TRUE(button.Create(_T(""), WS_CHILD | WS_VISIBLE, CRect(250, 2, 270, 20), &tabs, 2));
    button.SetHighlighted(TRUE);
    DrawInCallersClip(canvas.dc, 40, [&] { look->OnFillTabButton(&canvas.dc, CRect(20, 10, 60, 30), &button); });
    EXPECT_EQ(canvas.At(30, 20), RGB(20, 30, 7)) << "highlighted: image 1";
    EXPECT_EQ(canvas.At(50, 20), kDrawSentinel) << "outside the caller's clip";
    button.SetPushed(TRUE);
    look->OnFillTabButton(&canvas.dc, CRect(20, 10, 60, 30), &button);
    EXPECT_EQ(canvas.At(30, 20), RGB(30, 30, 7)) << "pushed and highlighted: image 2";
    button.SetHighlighted(FALSE);
    canvas.Clear();
    look->OnFillTabButton(&canvas.dc, CRect(20, 10, 60, 30), &button);
    EXPECT_EQ(canvas.At(30, 20), kDrawSentinel);
    // A disabled push button: image 6 and the disabled text colour.
    CRuzaButton disabled;
    ASSERT_TRUE(disabled.Create(_T("x"), WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 50, 30), &host, 3));
    COLORREF text = 0;
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_PUSH"), Tags(7, 7));
    look->OnDrawPushButton(&canvas.dc, CRect(10, 10, 60, 40), &disabled, text);
    EXPECT_EQ(canvas.At(30, 25), RGB(70, 7, 7));
    EXPECT_EQ(text, Member<COLORREF>(look, "RIBBON/PANEL/BUTTONS/TextDisabled"));
    host.DestroyWindow();
}

// A scrolled tab window on screen, five tabs in 200 pixels: scroll left
// disabled, scroll right and close enabled.
struct ScrolledTabsOnScreen {
    CWnd host;
    CRuzaTabWnd tabs;
    std::vector<std::unique_ptr<CWnd>> pages;

    void Create(CRuzaTabWnd::Style style = CRuzaTabWnd::STYLE_3D_SCROLLED) {
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), _T("host"),
                                  WS_POPUP | WS_VISIBLE, 0, 0, 200, 120, NULL, NULL));
        ASSERT_TRUE(tabs.Create(style, CRect(0, 0, 200, 120), &host, 1, CRuzaTabWnd::LOCATION_TOP, TRUE));
        for (LPCTSTR label : {_T("Document"), _T("Pages"), _T("Fonts and images"), _T("Structure"), _T("Log")}) {
            pages.push_back(std::make_unique<CWnd>());
            ASSERT_TRUE(pages.back()->CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), label,
                                               WS_CHILD, CRect(0, 0, 10, 10), &tabs, 10 + (UINT)pages.size()));
            tabs.AddTab(pages.back().get(), label);
        }
        tabs.RecalcLayout();
        host.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    ~ScrolledTabsOnScreen() {
        if (host.GetSafeHwnd() != NULL) host.DestroyWindow();
    }
    // The visible buttons' screen rectangles, left to right.
    std::vector<std::pair<CRect, BOOL>> Buttons() {
        std::vector<std::pair<CRect, BOOL>> found;
        for (CWnd* child = tabs.GetWindow(GW_CHILD); child != NULL; child = child->GetWindow(GW_HWNDNEXT)) {
            if (!child->IsKindOf(RUNTIME_CLASS(CRuzaTabButton)) || !child->IsWindowVisible()) continue;
            CRect rect;
            child->GetWindowRect(rect);
            found.emplace_back(rect, child->IsWindowEnabled());
        }
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
        return found;
    }
};

// The scroll and close buttons of a 3D tab window that are not hot show the
// tab area behind them, read back from the screen: no black face.
TEST_F(PanesDrawTest, TabButtonsNotHotShowTheTabAreaBehindThem) {
    ScrolledTabsOnScreen screen;
    screen.Create();
    int buttons = 0;
    for (const auto& button : screen.Buttons()) {
        ++buttons;
        const CRect& rect = button.first;
        // The corners lie off the glyph in the middle.
        for (const CPoint corner : {CPoint(rect.left + 1, rect.top + 1), CPoint(rect.right - 2, rect.bottom - 2)})
            EXPECT_NE(TavGetScreenPixel(corner.x, corner.y), RGB(0, 0, 0)) << corner.x << "," << corner.y;
    }
    EXPECT_GE(buttons, 2) << "scroll buttons, close button";
}

// In every Office style, on the 3D and the pointer tab areas, the glyph of
// an enabled scroll or close button reads (about 4.5:1) and is no paler
// than the disabled scroll arrow's outline. Read back from the screen: a glyph's colour is its pixel
// standing out most from the button's first pixel in its row, and both
// glyphs are weighed on the back of the disabled button's middle row.
TEST_F(PanesDrawTest, EnabledTabButtonGlyphsReadAndAreNoPalerThanTheDisabledArrow) {
    auto glyphColour = [](const CRect& rect) {
        double best = 1.0;
        COLORREF colour = CLR_INVALID;
        for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
            const COLORREF back = TavGetScreenPixel(rect.left + 1, y);
            for (int x = rect.left + 1; x < rect.right - 1; ++x)
                if (const double c = looksdraw::Contrast(TavGetScreenPixel(x, y), back); c > best) {
                    best = c;
                    colour = TavGetScreenPixel(x, y);
                }
        }
        return colour;
    };
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        for (const CRuzaTabWnd::Style tabStyle : {CRuzaTabWnd::STYLE_3D_SCROLLED, CRuzaTabWnd::STYLE_POINTER}) {
            SCOPED_TRACE(::testing::Message() << style.name << ", tab style " << tabStyle);
            LoadOffice(style);
            ScrolledTabsOnScreen screen;
            screen.Create(tabStyle);
            const auto buttons = screen.Buttons();
            ASSERT_EQ(buttons.size(), 3u) << "scroll left, scroll right, close";
            ASSERT_FALSE(buttons[0].second) << "nothing to scroll back to";
            const CRect& left = buttons[0].first;
            const COLORREF back = TavGetScreenPixel(left.left + 1, left.CenterPoint().y);
            const double disabled = looksdraw::Contrast(glyphColour(left), back);
            for (size_t i = 1; i < buttons.size(); ++i) {
                SCOPED_TRACE(i == 1 ? "scroll right" : "close");
                const double enabled = looksdraw::Contrast(glyphColour(buttons[i].first), back);
                EXPECT_GE(enabled, 4.5);
                EXPECT_GE(enabled, disabled);
            }
        }
    }
}

// ---------------------------------------------------------------- check boxes and radio buttons

// Check images: check x 4, plus 3 disabled, else 2 pressed and hot, 1 hot;
// radio images: 4 when checked. Right to left draws through the mirrored
// renderer and gives it back unmirrored.
TEST_F(PanesDrawTest, CheckBoxesThroughTwelveImagesAndRadioButtonsThroughEight) {
    struct State {
        BOOL hot, enabled, pressed;
        int offset;
    };
    const State states[] = {{FALSE, TRUE, FALSE, 0}, {TRUE, TRUE, FALSE, 1}, {TRUE, TRUE, TRUE, 2},
                            {FALSE, FALSE, FALSE, 3}, {TRUE, FALSE, TRUE, 3}, {FALSE, TRUE, TRUE, 0}};
    for (DWORD rtl : {(DWORD)0, (DWORD)WS_EX_LAYOUTRTL}) {
        GetGlobalData().isRTL = rtl;
        for (const State& s : states) {
            for (int check = 0; check < 3; ++check) {
                canvas.Clear();
                EXPECT_TRUE(look->DrawCheckBox(&canvas.dc, CRect(10, 10, 30, 30), s.hot, check, s.enabled, s.pressed));
                EXPECT_EQ(canvas.At(20, 20), RGB(10 + 10 * (check * 4 + s.offset), 5, 7)) << check << " " << rtl;
            }
            for (BOOL checked : {FALSE, TRUE}) {
                canvas.Clear();
                EXPECT_TRUE(
                    look->DrawRadioButton(&canvas.dc, CRect(10, 10, 30, 30), s.hot, checked, s.enabled, s.pressed));
                EXPECT_EQ(canvas.At(20, 20), RGB(10 + 10 * ((checked ? 4 : 0) + s.offset), 6, 7));
            }
        }
        // Held as a load in that direction leaves it.
        EXPECT_EQ(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_CHECK").IsMirror(), rtl != 0);
    }
    GetGlobalData().isRTL = 0;
    EXPECT_EQ(look->GetCheckRadioDefaultSize(), CSize(14, 14));
}

// A check box picture, its left half blue and its right half green, loaded
// in either direction and drawn in either: the look hands the DC the
// picture as made (a right-to-left window's DC mirrors it on screen), also
// when the program changed its direction after the load.
TEST_F(PanesDrawTest, CheckBoxPictureFollowsAChangeOfDirection) {
    for (const bool loadedRtl : {false, true}) {
        for (const bool rtl : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "loaded " << loadedRtl << ", drawn " << rtl);
            CRuzaToolBarImages::SetRightToLeft(FALSE);
            HBITMAP bitmap = looksdraw::MakeTwoColourBitmap(12, 12, RGB(0, 0, 200), RGB(0, 200, 0));
            CRuzaControlRenderer& renderer = Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_CHECK");
            renderer.CleanUp();
            ASSERT_TRUE(renderer.Create(CRuzaControlRendererParams(bitmap, kRendererNoColor, CRect(0, 0, 12, 12),
                                                                   CRect(0, 0, 0, 0), CRect(0, 0, 0, 0))));
            ::DeleteObject(bitmap);
            // What a load in the images' right-to-left mode leaves: the
            // picture mirrored and the renderer marked so.
            if (loadedRtl) {
                ASSERT_TRUE(renderer.Mirror());
            }
            ASSERT_EQ(renderer.IsMirror(), loadedRtl);
            CRuzaToolBarImages::SetRightToLeft(rtl);
            GetGlobalData().isRTL = rtl ? WS_EX_LAYOUTRTL : 0;
            canvas.Clear();
            ASSERT_TRUE(look->DrawCheckBox(&canvas.dc, CRect(10, 10, 22, 22), FALSE, 0, TRUE, FALSE));
            EXPECT_EQ(canvas.At(12, 16), RGB(0, 0, 200));
            EXPECT_EQ(canvas.At(19, 16), RGB(0, 200, 0));
        }
    }
}

// ---------------------------------------------------------------- headers and grid

// Grid header items: the gradient from the finish to the start colour, top
// and bottom lines in the border colour; pressed takes the pressed colours.
TEST_F(PanesDrawTest, GridHeaderItemsAndSelectAllAreaByState) {
    for (BOOL pressed : {FALSE, TRUE}) {
        const std::string state = pressed ? "Pressed" : "Normal";
        Member<COLORREF>(look, "GRID/HEADER/" + state + "Start") = RGB(0, 0, 200);
        Member<COLORREF>(look, "GRID/HEADER/" + state + "Finish") = RGB(0, 0, 200);
        Member<COLORREF>(look, "GRID/HEADER/" + state + "Border") = RGB(pressed ? 99 : 88, 0, 0);
        canvas.Clear();
        EXPECT_FALSE(look->OnDrawGridHeaderItemBorder(NULL, &canvas.dc, CRect(0, 0, 50, 20), pressed));
        EXPECT_EQ(canvas.At(20, 0), RGB(pressed ? 99 : 88, 0, 0));
        EXPECT_EQ(canvas.At(20, 19), RGB(pressed ? 99 : 88, 0, 0));
        EXPECT_EQ(canvas.At(20, 10), RGB(0, 0, 200));
        canvas.Clear();
        look->OnDrawGridRowHeaderItemBorder(NULL, &canvas.dc, CRect(0, 0, 50, 20), pressed);
        EXPECT_EQ(canvas.At(0, 10), RGB(pressed ? 99 : 88, 0, 0));
        EXPECT_EQ(canvas.At(49, 10), RGB(pressed ? 99 : 88, 0, 0));
    }
    // The select-all marker: the lower right triangle only, inside the
    // caller's clip, which it gives back.
    Member<COLORREF>(look, "GRID/HEADER/ALL_AREA/NormalSignStart") = RGB(0, 150, 0);
    Member<COLORREF>(look, "GRID/HEADER/ALL_AREA/NormalSignFinish") = RGB(0, 150, 0);
    canvas.Clear();
    DrawInCallersClip(canvas.dc, 40, [&] { look->OnDrawGridSelectAllAreaMarker(NULL, &canvas.dc, CRect(0, 0, 60, 60), FALSE, FALSE); });
    EXPECT_EQ(canvas.At(35, 50), RGB(0, 150, 0));
    EXPECT_EQ(canvas.At(5, 2), kDrawSentinel) << "above the triangle";
    EXPECT_EQ(canvas.At(50, 50), kDrawSentinel) << "outside the caller's clip";
}

// ---------------------------------------------------------------- push buttons and group boxes

// The push button's image: normal 0, hot 1, pressed 2, checked 3, checked
// and hot 4, default 5 (not while hot).
TEST_F(PanesDrawTest, PushButtonInItsSevenStates) {
    struct Case {
        BOOL highlighted, pushed, checked, isDefault;
        int image;
    };
    const Case cases[] = {{FALSE, FALSE, FALSE, FALSE, 0}, {TRUE, FALSE, FALSE, FALSE, 1},
                          {TRUE, TRUE, FALSE, FALSE, 2},  {FALSE, FALSE, TRUE, FALSE, 3},
                          {TRUE, FALSE, TRUE, FALSE, 4},  {FALSE, FALSE, FALSE, TRUE, 5},
                          {TRUE, FALSE, FALSE, TRUE, 1},  {TRUE, TRUE, TRUE, TRUE, 2}};
    for (const Case& c : cases) {
        CRuzaButton button;
        button.SetHighlighted(c.highlighted);
        button.SetPushed(c.pushed);
        button.SetChecked(c.checked);
        button.SetDefaultButton(c.isDefault);
        COLORREF text = 0;
        canvas.Clear();
        EXPECT_TRUE(look->OnDrawPushButton(&canvas.dc, CRect(10, 10, 60, 40), &button, text));
        EXPECT_EQ(canvas.At(30, 25), RGB(10 + 10 * c.image, 7, 7)) << c.image;
    }
}

// A group box: its frame lowered by half the caption, the caption kept
// out of the frame, the caller's clip given back; a nameless one lowered
// by half an "A".
TEST_F(PanesDrawTest, GroupBoxKeepsTheCallersClipAndANamelessOneSitsLower) {
    CRuzaGroup group;
    DrawInCallersClip(canvas.dc, 100, [&] { look->OnDrawGroup(&canvas.dc, &group, CRect(5, 5, 115, 55), _T("Name")); });
    const int half = canvas.dc.GetTextExtent(_T("Name")).cy / 2;
    EXPECT_EQ(canvas.At(5, 30), RGB(200, 8, 8)) << "the frame's left side";
    EXPECT_EQ(canvas.At(6 + half + 2, 5 + half), kDrawSentinel) << "no frame under the caption";
    EXPECT_EQ(canvas.At(80, 5 + half), RGB(200, 8, 8)) << "the frame's top right of the caption";
    EXPECT_EQ(canvas.At(114, 30), kDrawSentinel) << "outside the caller's clip";
    canvas.Clear();
    look->OnDrawGroup(&canvas.dc, &group, CRect(5, 5, 95, 55), _T(""));
    const int halfA = canvas.dc.GetTextExtent(_T("A")).cy / 2;
    EXPECT_EQ(canvas.At(50, 5 + halfA), RGB(200, 8, 8));
    EXPECT_EQ(canvas.At(50, 5 + halfA - 1), kDrawSentinel);
}

// ---------------------------------------------------------------- scroll bars, spins, sliders, lists

// Scroll bars: the back by direction and variant (the _1 pictures for
// visual style 2), the thumb's picture by state, the button's item by
// state; nothing at all when the style is not drawable.
TEST_F(PanesDrawTest, ScrollBarsByVariantAndState) {
    CRuzaScrollBar bar;
    bar.SetVisualStyle(2, FALSE);
    look->OnFillScrollBarBackground(&canvas.dc, &bar, CRect(0, 0, 100, 17), TRUE, FALSE, TRUE, FALSE, FALSE);
    EXPECT_EQ(canvas.At(50, 8), RGB(20, 40, 7)) << "horizontal, variant 0, pressed image 1";
    bar.SetVisualStyle(1, FALSE);
    look->OnDrawScrollBarThumb(&canvas.dc, &bar, CRect(0, 0, 17, 60), FALSE, TRUE, FALSE, FALSE);
    EXPECT_EQ(canvas.At(8, 3), RGB(20, 63, 7)) << "vertical, variant 1, highlighted thumb";
    look->OnDrawScrollBarButton(&canvas.dc, &bar, CRect(0, 0, 17, 17), FALSE, FALSE, TRUE, TRUE, FALSE);
    EXPECT_EQ(canvas.At(2, 2), RGB(40, 53, 7)) << "pressed button image 3";
    GetGlobalData().bitsPerPixel = 8;
    canvas.Clear();
    look->OnDrawScrollBarThumb(&canvas.dc, &bar, CRect(0, 0, 17, 60), FALSE, TRUE, FALSE, FALSE);
    look->OnDrawScrollBarButton(&canvas.dc, &bar, CRect(20, 0, 37, 17), FALSE, FALSE, TRUE, TRUE, FALSE);
    look->OnFillScrollBarBackground(&canvas.dc, &bar, CRect(40, 0, 100, 17), TRUE, FALSE, TRUE, FALSE, FALSE);
    look->OnDrawStaticFrame(&canvas.dc, NULL, CRect(0, 30, 100, 40), TRUE);
    EXPECT_TRUE(canvas.Pixels() == std::vector<COLORREF>(120 * 60, kDrawSentinel));
}

// Spin halves: state 12 highlights the first half; state 3 marks neither
// half as pressed (both keep the plain fill).
TEST_F(PanesDrawTest, SpinStatesMarkTheirHalves) {
    Member<COLORREF>(look, "COMBO/BUTTON/GradientStartHighlighted") = RGB(0, 200, 0);
    Member<COLORREF>(look, "COMBO/BUTTON/GradientFinishHighlighted") = RGB(0, 200, 0);
    Member<COLORREF>(look, "COMBO/BUTTON/GradientStartPressed") = RGB(0, 0, 200);
    Member<COLORREF>(look, "COMBO/BUTTON/GradientFinishPressed") = RGB(0, 0, 200);
    CRuzaSpinButtonCtrl spin;
    look->OnDrawSpinButtons(&canvas.dc, CRect(0, 0, 20, 40), 12, FALSE, &spin);
    EXPECT_EQ(canvas.At(3, 3), RGB(0, 200, 0));
    EXPECT_NE(canvas.At(3, 36), RGB(0, 200, 0));
    canvas.Clear();
    look->OnDrawSpinButtons(&canvas.dc, CRect(0, 0, 20, 40), 3, FALSE, &spin);
    EXPECT_NE(canvas.At(3, 3), RGB(0, 0, 200));
    EXPECT_NE(canvas.At(3, 36), RGB(0, 0, 200));
    canvas.Clear();
    look->OnDrawSpinButtons(&canvas.dc, CRect(0, 0, 20, 40), 2, FALSE, &spin);
    EXPECT_EQ(canvas.At(3, 36), RGB(0, 0, 200)) << "state 2: the second half pressed";
}

// Slider thumbs: the picture by ticks and direction, the image by state;
// a rectangle too small for the picture's sides gets the base thumb.
TEST_F(PanesDrawTest, SliderThumbPictureByTicksAndSize) {
    struct Case {
        BOOL vertical, leftTop, rightBottom;
        int k;
    };
    const Case cases[] = {{FALSE, FALSE, FALSE, 0}, {FALSE, TRUE, TRUE, 1}, {FALSE, TRUE, FALSE, 2},
                          {FALSE, FALSE, TRUE, 0},  {TRUE, FALSE, FALSE, 3}, {TRUE, TRUE, TRUE, 4},
                          {TRUE, TRUE, FALSE, 5},   {TRUE, FALSE, TRUE, 3}};
    for (const Case& c : cases) {
        canvas.Clear();
        look->OnDrawSliderThumb(&canvas.dc, NULL, CRect(10, 10, 30, 40), FALSE, TRUE, FALSE, c.vertical, c.leftTop,
                                c.rightBottom, FALSE);
        EXPECT_EQ(canvas.At(20, 25), RGB(30, 20 + c.k, 7)) << c.k;
    }
    canvas.Clear();
    look->OnDrawSliderThumb(&canvas.dc, NULL, CRect(10, 10, 15, 40), FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_NE(canvas.At(12, 25), RGB(10, 20, 7)) << "narrower than the sides: the base thumb";
}

// List items: the picture by state; lower than its corners a plain
// rectangle. Combo items: window colours when neither highlighted nor
// selected.
TEST_F(PanesDrawTest, ListAndComboItemsByStateAndHeight) {
    look->OnFillListBoxItem(&canvas.dc, NULL, 0, CRect(0, 0, 100, 22), TRUE, TRUE);
    EXPECT_EQ(canvas.At(50, 10), RGB(20, 9, 7));
    look->OnFillListBoxItem(&canvas.dc, NULL, 0, CRect(0, 30, 100, 52), FALSE, TRUE);
    EXPECT_EQ(canvas.At(50, 40), RGB(30, 9, 7));
    canvas.Clear();
    Member<COLORREF>(look, "RIBBON/PANEL/EDIT/BUTTON/GradientFinishHighlighted") = RGB(0, 111, 0);
    look->OnFillListBoxItem(&canvas.dc, NULL, 0, CRect(0, 0, 100, 8), FALSE, FALSE);
    EXPECT_EQ(canvas.At(50, 3), RGB(0, 111, 0)) << "lower than the corners: a plain rectangle";
    canvas.Clear();
    EXPECT_EQ(look->OnFillComboBoxItem(&canvas.dc, NULL, 0, CRect(0, 0, 100, 22), FALSE, FALSE),
              GetGlobalData().colorWindowText);
    EXPECT_EQ(canvas.At(50, 10), GetGlobalData().colorWindow);
}

// Calculator buttons: images by state and command, text colours by command.
TEST_F(PanesDrawTest, CalculatorCommands) {
    struct Case {
        UINT command;
        int image;
        const char* text;
    };
    const Case cases[] = {{0, 0, "TextNumber"},     {1, 1, "TextExtended"}, {16, 1, "TextExtended"},
                          {17, 0, "TextNumber"},    {49, 0, "TextNumber"},  {50, 1, "TextExtended"},
                          {59, 1, "TextExtended"},  {60, 0, "TextNumber"},  {99, 0, "TextNumber"},
                          {100, 2, "TextNumber"},   {150, 2, "TextNumber"}};
    Member<COLORREF>(look, "CALCULATOR/TextNumber") = RGB(1, 0, 0);
    Member<COLORREF>(look, "CALCULATOR/TextExtended") = RGB(2, 0, 0);
    Member<COLORREF>(look, "CALCULATOR/TextUser") = RGB(3, 0, 0);
    for (const Case& c : cases) {
        CRuzaToolbarButton button(c.command, 0);
        canvas.Clear();
        EXPECT_TRUE(look->OnFillCalculatorButton(&canvas.dc, CRect(10, 10, 40, 30), &button, 0, c.command, NULL));
        EXPECT_EQ(canvas.At(25, 20), RGB(10 + 10 * c.image, 10, 7)) << c.command;
        EXPECT_EQ(look->GetCalculatorButtonTextColor(FALSE, c.command),
                  Member<COLORREF>(look, std::string("CALCULATOR/") + c.text));
    }
    EXPECT_EQ(look->GetCalculatorButtonTextColor(TRUE, 5), RGB(3, 0, 0));
    EXPECT_EQ(CRuzaVisualManager2007::CalculatorButtonImage(1, 5), 4u);
    EXPECT_EQ(CRuzaVisualManager2007::CalculatorButtonImage(2, 200), 3u);
}

// A calculator in its bordered mode and outside the look's style gets the
// 2003 look's keys and display; every other calculator the style's.
TEST_F(PanesDrawTest, BorderedCalculatorOutsideTheLookIsDrawnByThe2003Look) {
    Member<COLORREF>(look, "RIBBON/PANEL/EDIT/Highlighted") = RGB(0, 77, 0);
    Member<COLORREF>(look, "RIBBON/PANEL/EDIT/Normal") = RGB(0, 77, 0);
    CRuzaCalculator calculator;
    CCalculatorButton key(_T("+"), CRuzaCalculator::idAdd);
    for (int mode = 0; mode < 4; ++mode) {
        calculator.m_bBorder = (mode & 1) != 0;
        calculator.m_bVisualManagerStyle = (mode & 2) != 0;
        SCOPED_TRACE(mode);
        const bool left2003 = mode == 1;
        DrawCanvas theirs;
        canvas.Clear();
        calculator.OnDrawButton(&canvas.dc, CRect(10, 10, 40, 30), &key, 0, CRuzaCalculator::idAdd);
        look->CRuzaVisualManager2003::OnFillCalculatorButton(&theirs.dc, CRect(10, 10, 40, 30), &key, 0,
                                                             CRuzaCalculator::idAdd, &calculator);
        if (left2003)
            EXPECT_TRUE(canvas.Pixels() == theirs.Pixels()) << "the 2003 key";
        else
            EXPECT_EQ(canvas.At(25, 20), RGB(20, 10, 7)) << "CALCULATOR/BUTTON, an extended command's image";
        canvas.Clear();
        theirs.Clear();
        calculator.OnDrawDisplay(&canvas.dc, CRect(10, 10, 100, 30), _T(""), FALSE);
        look->CRuzaVisualManager2003::OnDrawCalculatorDisplay(&theirs.dc, CRect(10, 10, 100, 30), _T(""), FALSE,
                                                              &calculator);
        if (left2003)
            EXPECT_TRUE(canvas.Pixels() == theirs.Pixels()) << "the 2003 display";
        else
            EXPECT_EQ(canvas.At(50, 20), RGB(0, 77, 0));
    }
}

// An etched line runs the way its caller says, whatever its rectangle's
// shape: the bar shadow line first, then the bar light one.
TEST_F(PanesDrawTest, EtchedStaticRunsTheWayItIsTold) {
    const CRuzaSystemData& sys = GetGlobalData();
    look->OnDrawStaticFrame(&canvas.dc, NULL, CRect(10, 10, 110, 20), FALSE);
    const int x = 10 + 100 / 2 - 1;
    EXPECT_EQ(canvas.At(x, 11), sys.colorBarShadow);
    EXPECT_EQ(canvas.At(x, 18), sys.colorBarShadow);
    EXPECT_EQ(canvas.At(x + 1, 15), sys.colorBarLight);
    EXPECT_EQ(canvas.At(30, 15), kDrawSentinel) << "no line across";
    canvas.Clear();
    look->OnDrawStaticFrame(&canvas.dc, NULL, CRect(10, 10, 20, 50), TRUE);
    const int y = 10 + 40 / 2 - 1;
    EXPECT_EQ(canvas.At(11, y), sys.colorBarShadow);
    EXPECT_EQ(canvas.At(18, y), sys.colorBarShadow);
    EXPECT_EQ(canvas.At(15, y + 1), sys.colorBarLight);
    EXPECT_EQ(canvas.At(15, 40), kDrawSentinel) << "no line down";
}

// ---------------------------------------------------------------- planner

// The planner shades of the work colour (no planner control) against the
// factors: hue kept, saturation and value scaled and capped.
TEST_F(PanesDrawTest, PlannerShadesFollowTheirFactors) {
    const COLORREF work = RGB(100, 150, 200);
    Member<COLORREF>(look, "PLANNER/WorkColor") = work;
    auto expected = [=](double s, double v) {
        double h = 0, sat = 0, val = 0;
        CRuzaDrawManager::RGBToHSV(work, &h, &sat, &val);
        return CRuzaDrawManager::HSVToRGB(h, std::min(1.0, sat * s), std::min(1.0, val * v));
    };
    PlannerLookView<CRuzaPlannerViewDay> day;
    PlannerLookView<CRuzaPlannerViewMonth> month;
    EXPECT_EQ(look->GetPlannerSelectionColor(&day), expected(1.88, 0.56));
    EXPECT_EQ(look->GetPlannerGridLineColor(&day), expected(1.6, 0.85));
    EXPECT_EQ(look->GetPlannerHourLineColor(&day, TRUE, FALSE), expected(0.2, 1.14));
    EXPECT_EQ(look->GetPlannerHourLineColor(&day, FALSE, TRUE), expected(0.77, 1.03));
    EXPECT_EQ(look->GetPlannerHourLineColor(&day, FALSE, FALSE), expected(0.34, 1.12));
    EXPECT_EQ(look->GetPlannerOffHoursColor(&day), expected(0.2, 1.14));
    EXPECT_EQ(look->GetPlannerOffHoursColor(&month), expected(0.77, 1.03));
    EXPECT_EQ(look->GetPlannerWorkingHoursColor(&month), RGB(255, 255, 255));
    EXPECT_EQ(look->GetAppointmentTextColor(&day, NULL, FALSE, 0), expected(1.88, 0.5));
    EXPECT_EQ(look->GetPlannerDrawFlags(), 0x6F1Fu);
    RUZA_PLANNER_COLORS colors;
    look->GetAuxItemColors(NULL, colors, 0xFF000000);
    EXPECT_EQ(colors.clr[7], GetGlobalData().colorBarFace);
    EXPECT_EQ(colors.clr[6], expected(1.6, 0.85));
    EXPECT_EQ(colors.clr[10], colors.clr[6]);
}

// In every style the planner's shades come from the back colour as it is:
// the style's work colour, or the planner control's own colour.
TEST_F(PanesDrawTest, PlannerShadesComeFromTheBackColourInEveryStyle) {
    auto shade = [](COLORREF back, double s, double v) {
        double h = 0, sat = 0, val = 0;
        CRuzaDrawManager::RGBToHSV(back, &h, &sat, &val);
        return CRuzaDrawManager::HSVToRGB(h, std::min(1.0, sat * s), std::min(1.0, val * v));
    };
    CRuzaPlannerManagerCtrl planner;
    PlannerLookView<CRuzaPlannerViewDay> day(&planner);
    PlannerLookView<CRuzaPlannerViewMonth> month(&planner);
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        Load(style);
        for (COLORREF own : {(COLORREF)0xFF000000, RGB(200, 100, 50)}) {
            planner.SetBackgroundColor(own, FALSE);
            const COLORREF back = own == 0xFF000000 ? Member<COLORREF>(look, "PLANNER/WorkColor") : own;
            EXPECT_EQ(look->GetPlannerBackColor(&day), back);
            EXPECT_EQ(look->GetPlannerHourLineColor(&day, FALSE, FALSE), shade(back, 0.34, 1.12));
            EXPECT_EQ(look->GetPlannerHourLineColor(&day, TRUE, FALSE), shade(back, 0.2, 1.14));
            EXPECT_EQ(look->GetPlannerHourLineColor(&day, FALSE, TRUE), shade(back, 0.77, 1.03));
            EXPECT_EQ(look->GetPlannerOffHoursColor(&day), shade(back, 0.2, 1.14));
            EXPECT_EQ(look->GetPlannerOffHoursColor(&month), shade(back, 0.77, 1.03));
        }
    }
}

// A planner caption looks the same selected or not, in every view and
// direction, today's too, and answers black.
TEST_F(PanesDrawTest, PlannerCaptionsDoNotReadTheSelection) {
    PlannerLookView<CRuzaPlannerViewDay> day;
    PlannerLookView<CRuzaPlannerViewWeek> week;
    PlannerLookView<CRuzaPlannerViewMonth> month;
    for (CRuzaPlannerView* view : std::initializer_list<CRuzaPlannerView*>{&day, &week, &month})
        for (BOOL today : {FALSE, TRUE})
            for (BOOL horizontal : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << view->GetRuntimeClass()->m_lpszClassName << today << horizontal);
                DrawCanvas plain;
                canvas.Clear();
                EXPECT_EQ(look->OnFillPlannerCaption(&plain.dc, view, CRect(10, 10, 60, 30), today, FALSE, FALSE,
                                                     horizontal),
                          0u);
                EXPECT_EQ(look->OnFillPlannerCaption(&canvas.dc, view, CRect(10, 10, 60, 30), today, TRUE, FALSE,
                                                     horizontal),
                          0u);
                EXPECT_TRUE(canvas.Pixels() == plain.Pixels());
            }
}

// Planner captions: today's framed in the today border colour; a day
// view's other captions shrink by one and get no frame; a month view's
// caption paints nothing while the drawing option is set. All answer black
// but the month view's skipped one.
TEST_F(PanesDrawTest, PlannerCaptionsTodayAndNotByView) {
    Member<COLORREF>(look, "PLANNER/TODAY/BorderColor") = RGB(250, 0, 0);
    Member<COLORREF>(look, "PLANNER/NcTextColor") = RGB(0, 0, 250);
    PlannerLookView<CRuzaPlannerViewDay> day;
    PlannerLookView<CRuzaPlannerViewMonth> month;
    EXPECT_EQ(look->OnFillPlannerCaption(&canvas.dc, &day, CRect(10, 10, 60, 30), TRUE, FALSE, FALSE, TRUE), 0u);
    EXPECT_EQ(canvas.At(10, 20), RGB(250, 0, 0));
    canvas.Clear();
    look->OnFillPlannerCaption(&canvas.dc, &day, CRect(10, 10, 60, 30), FALSE, FALSE, FALSE, TRUE);
    EXPECT_EQ(canvas.At(10, 20), kDrawSentinel) << "shrunk by one";
    EXPECT_NE(canvas.At(11, 20), RGB(250, 0, 0));
    EXPECT_NE(canvas.At(11, 20), kDrawSentinel);
    canvas.Clear();
    look->OnFillPlannerCaption(&canvas.dc, &month, CRect(10, 10, 60, 30), TRUE, FALSE, TRUE, TRUE);
    EXPECT_NE(canvas.At(10, 20), RGB(250, 0, 0)) << "no border asked for";
    canvas.Clear();
    look->m_nPlannerDrawOption = 1;
    EXPECT_EQ(look->OnFillPlannerCaption(&canvas.dc, &month, CRect(10, 10, 60, 30), TRUE, FALSE, FALSE, TRUE),
              RGB(0, 0, 250));
    EXPECT_EQ(canvas.At(30, 20), kDrawSentinel);
    look->m_nPlannerDrawOption = 0;
    // Month day cells: the second value fills, the first frames (not in day
    // views); the look keeps both values from its start-of-drawing call.
    canvas.Clear();
    look->OnBeginPlannerDraw(&canvas.dc, &month, TRUE, TRUE);
    look->OnDrawAppointment(&canvas.dc, &month, CRect(10, 10, 60, 40), TRUE);
    EXPECT_EQ(canvas.At(30, 25), look->GetPlannerHourLineColor(&month, TRUE, FALSE));
    EXPECT_EQ(canvas.At(10, 25), RGB(250, 0, 0));
    canvas.Clear();
    look->OnDrawAppointment(&canvas.dc, &day, CRect(10, 10, 60, 40), TRUE);
    EXPECT_NE(canvas.At(10, 25), RGB(250, 0, 0));
    // The second value alone fills and frames nothing.
    look->OnBeginPlannerDraw(&canvas.dc, &month, FALSE, TRUE);
    canvas.Clear();
    look->OnDrawAppointment(&canvas.dc, &month, CRect(10, 10, 60, 40), TRUE);
    for (const CPoint& edge : {CPoint(9, 25), CPoint(10, 25), CPoint(58, 25), CPoint(59, 25), CPoint(30, 40)})
        EXPECT_TRUE(canvas.At(edge.x, edge.y) == kDrawSentinel ||
                    canvas.At(edge.x, edge.y) == look->GetPlannerHourLineColor(&month, TRUE, FALSE))
            << edge.x << "," << edge.y;
    look->OnBeginPlannerDraw(&canvas.dc, &month, FALSE, FALSE);
    canvas.Clear();
    look->OnDrawAppointment(&canvas.dc, &month, CRect(10, 10, 60, 40), TRUE);
    EXPECT_NE(canvas.At(10, 25), RGB(250, 0, 0)) << "values of the last call";
}

// ---------------------------------------------------------------- fallbacks and the DC

// Every drawing operation of these parts; with `base` each runs the
// operation of the look it falls back to, on the same look object.
#define PANES_OP(name, Base, ...)                                  \
    {                                                              \
        name, [=](CDC* dc) {                                       \
            if (base)                                              \
                (void)look->Base::__VA_ARGS__;                     \
            else                                                   \
                (void)look->__VA_ARGS__;                           \
        }                                                          \
    }
using V3 = CRuzaVisualManager2003;
using VXP = CRuzaVisualManagerXP;
using VM = CRuzaVisualManager;
std::vector<vmtest::NamedOperation> PanesOperations(LookProbe* look, bool base = false) {
    static PanesTabs tabs3d, tabsFlat, tabsFlatBottom;
    tabs3d.Set(FALSE, FALSE, 0);
    tabsFlat.Set(TRUE, FALSE, 1);
    tabsFlatBottom.Set(TRUE, TRUE, -1);
    static CRuzaButton button;
    button.SetHighlighted(TRUE);
    static CRuzaGroup group;
    static CRuzaSliderCtrl slider;
    static CRuzaSpinButtonCtrl spin;
    static PlannerLookView<CRuzaPlannerViewDay> day;
    static PlannerLookView<CRuzaPlannerViewMonth> month;
    static CRuzaToolbarButton calc(101, 0);
    return {
        PANES_OP("tabs area 3D", V3, OnEraseTabsArea(dc, CRect(0, 0, 120, 20), &tabs3d)),
        PANES_OP("tabs area flat bottom", V3, OnEraseTabsArea(dc, CRect(0, 0, 120, 20), &tabsFlatBottom)),
        PANES_OP("tab flat", V3, OnDrawTab(dc, CRect(10, 10, 90, 30), 0, TRUE, &tabsFlat)),
        PANES_OP("tab flat bottom", V3, OnDrawTab(dc, CRect(10, 10, 90, 30), 0, FALSE, &tabsFlatBottom)),
        PANES_OP("tab fill", V3, OnFillTab(dc, CRect(10, 10, 90, 30), NULL, 0, TRUE, &tabs3d)),
        PANES_OP("tabs frame flat", V3, OnEraseTabsFrame(dc, CRect(0, 0, 120, 60), &tabsFlat)),
        PANES_OP("tab button", VXP, OnDrawTabButton(dc, CRect(5, 5, 20, 20), &tabs3d, 3, TRUE, TRUE, FALSE)),
        PANES_OP("tab button plain", VXP, OnDrawTabButton(dc, CRect(5, 5, 20, 20), &tabsFlat, 3, FALSE, FALSE, FALSE)),
        {"tab button border", [=](CDC* dc) { CRect r(5, 5, 20, 20); if (base) (void)look->V3::OnDrawTabButtonBorder(dc, r, &button, 0, NULL); else (void)look->OnDrawTabButtonBorder(dc, r, &button, 0, NULL); }},
        {"header border", [=](CDC* dc) { CRect r(0, 0, 80, 20); if (base) (void)look->V3::OnDrawHeaderCtrlBorder(NULL, dc, r, FALSE, TRUE); else (void)look->OnDrawHeaderCtrlBorder(NULL, dc, r, FALSE, TRUE); }},
        PANES_OP("tasks scroll button", V3, OnDrawTasksPaneScrollButton(dc, CRect(0, 5, 100, 20), 1, 0, TRUE)),
        PANES_OP("grid row header back", V3, OnFillGridRowHeaderBackground(NULL, dc, CRect(0, 0, 20, 60))),
        PANES_OP("grid header item border", V3, OnDrawGridHeaderItemBorder(NULL, dc, CRect(0, 0, 60, 20), TRUE)),
        PANES_OP("grid row header item border", V3, OnDrawGridRowHeaderItemBorder(NULL, dc, CRect(0, 0, 20, 20), FALSE)),
        PANES_OP("grid select-all back", V3, OnFillGridSelectAllAreaBackground(NULL, dc, CRect(0, 0, 20, 20), TRUE)),
        PANES_OP("grid select-all marker", V3, OnDrawGridSelectAllAreaMarker(NULL, dc, CRect(0, 0, 20, 20), FALSE, FALSE)),
        PANES_OP("grid select-all border", V3, OnDrawGridSelectAllAreaBorder(NULL, dc, CRect(0, 0, 20, 20), FALSE)),
        PANES_OP("grid group-by box", VM, OnFillGridGroupByBoxBackground(dc, CRect(0, 0, 120, 20))),
        PANES_OP("grid group row", VM, OnFillGridGroupRow(NULL, dc, CRect(0, 0, 120, 20), FALSE)),
        {"aux raised box", [=](CDC* dc) { CRect r(0, 0, 40, 20); if (base) (void)look->V3::OnDrawAuxRaisedBox(NULL, dc, &r); else (void)look->OnDrawAuxRaisedBox(NULL, dc, &r); }},
        PANES_OP("check box", V3, DrawCheckBox(dc, CRect(5, 5, 25, 25), TRUE, 2, FALSE, FALSE)),
        PANES_OP("radio button", V3, DrawRadioButton(dc, CRect(5, 5, 25, 25), TRUE, TRUE, TRUE, TRUE)),
        PANES_OP("menu label", VXP, OnDrawMenuLabel(dc, CRect(0, 0, 120, 20))),
        PANES_OP("list item", VXP, OnFillListBoxItem(dc, NULL, 0, CRect(0, 0, 120, 20), TRUE, FALSE)),
        PANES_OP("combo item", VXP, OnFillComboBoxItem(dc, NULL, 0, CRect(0, 0, 120, 6), TRUE, TRUE)),
        PANES_OP("date-time button", VXP, OnDrawDateTimeDropButton(dc, CRect(0, 0, 20, 20), FALSE, TRUE, FALSE, NULL)),
        PANES_OP("control border", V3, OnDrawControlBorder(dc, CRect(0, 0, 60, 40), NULL, FALSE)),
        PANES_OP("calculator button", V3, OnFillCalculatorButton(dc, CRect(0, 0, 30, 20), &calc, 2, 0, NULL)),
        PANES_OP("calculator display", V3, OnDrawCalculatorDisplay(dc, CRect(0, 0, 100, 20), _T("12"), FALSE, NULL)),
        {"browse button", [=](CDC* dc) { COLORREF text = 0; if (base) (void)look->V3::OnDrawBrowseButton(dc, CRect(0, 0, 20, 20), NULL, 1, text); else (void)look->OnDrawBrowseButton(dc, CRect(0, 0, 20, 20), NULL, 1, text); }},
        PANES_OP("clear button", VXP, OnDrawClearButton(dc, &button, CRect(0, 0, 20, 20))),
        PANES_OP("spin", VXP, OnDrawSpinButtons(dc, CRect(0, 0, 20, 40), 4, FALSE, &spin)),
        PANES_OP("spin horizontal", VXP, OnDrawSpinButtons(dc, CRect(0, 0, 40, 20), 18, TRUE, &spin)),
        PANES_OP("aux button", V3, OnFillAuxButton(dc, CRect(0, 0, 40, 20))),
        PANES_OP("planner caption today", V3, OnFillPlannerCaption(dc, &month, CRect(0, 0, 100, 20), TRUE, FALSE, FALSE, FALSE)),
        PANES_OP("planner caption", V3, OnFillPlannerCaption(dc, &day, CRect(0, 0, 100, 20), FALSE, FALSE, FALSE, TRUE)),
        PANES_OP("planner caption zero size", V3, OnFillPlannerCaption(dc, &day, CRect(0, 0, 0, 0), FALSE, FALSE, FALSE, TRUE)),
        PANES_OP("planner caption text", VM, OnDrawPlannerCaptionText(dc, &day, CRect(0, 0, 100, 20), _T("Monday"), RGB(9, 9, 9), 0, FALSE)),
        PANES_OP("planner cell", V3, OnDrawAppointment(dc, &month, CRect(0, 0, 50, 30), TRUE)),
        {"planner time bar", [=](CDC* dc) { COLORREF line = 0; if (base) (void)look->VM::OnFillPlannerTimeBar(dc, &day, CRect(0, 0, 40, 60), line); else (void)look->OnFillPlannerTimeBar(dc, &day, CRect(0, 0, 40, 60), line); }},
        PANES_OP("planner week bar", VM, OnFillPlannerWeekBar(dc, &month, CRect(0, 0, 20, 60))),
        PANES_OP("planner header item", VM, OnFillPlannerHeaderItem(dc, &month, CRect(0, 0, 60, 20))),
        PANES_OP("planner header border", VM, OnDrawPlannerHeaderItemBorder(dc, &month, CRect(0, 2, 60, 20))),
        PANES_OP("planner shadow", VM, OnFillPlannerShadowArea(dc, &day, CRect(0, 0, 60, 20))),
        PANES_OP("planner window area", VM, OnFillPlannerWindowArea(dc, &day, CRect(0, 2, 60, 20), TRUE, TRUE)),
        PANES_OP("dialog size box", V3, OnDrawDialogSizeBox(dc, NULL, CRect(100, 40, 118, 58))),
        {"push button", [=](CDC* dc) { COLORREF text = 0; if (base) (void)look->VXP::OnDrawPushButton(dc, CRect(0, 0, 60, 25), &button, text); else (void)look->OnDrawPushButton(dc, CRect(0, 0, 60, 25), &button, text); }},
        PANES_OP("group", VM, OnDrawGroup(dc, &group, CRect(2, 2, 100, 50), _T("Options"))),
        PANES_OP("group nameless", VM, OnDrawGroup(dc, &group, CRect(2, 2, 100, 50), _T(""))),
        PANES_OP("slider channel", VM, OnDrawSliderChannel(dc, &slider, FALSE, CRect(0, 20, 100, 24), FALSE)),
        PANES_OP("slider thumb", VM, OnDrawSliderThumb(dc, &slider, CRect(10, 10, 20, 30), TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE)),
    };
}

TEST_F(PanesDrawTest, NotDrawableDrawsExactlyTheFallbackLook) {
    GetGlobalData().bitsPerPixel = 8;
    looksdraw::ExpectSameDrawings(PanesOperations(look), PanesOperations(look, true));
}

TEST_F(PanesDrawTest, EveryOperationKeepsTheDC) {
    {
        SCOPED_TRACE("loaded");
        vmtest::ExpectEveryOperationKeepsDCState(PanesOperations(look));
    }
    {
        SCOPED_TRACE("images missing");
        look->ResetStyle();
        look->m_bLoaded = TRUE;
        vmtest::ExpectEveryOperationKeepsDCState(PanesOperations(look));
    }
    {
        SCOPED_TRACE("not drawable");
        GetGlobalData().bitsPerPixel = 8;
        vmtest::ExpectEveryOperationKeepsDCState(PanesOperations(look));
    }
}

}  // namespace

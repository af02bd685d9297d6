// Painting a toolbar, checked on pixels: cold, normal and disabled strips,
// the pressed offset, separators, the customize selection frame, the drop
// marker, a strip that cannot be drawn, and the caller's DC state.
#include "ToolbarTestSupport.h"
#include "tests/ui/EveryLook.h"

#include "VisualManagerHarness.h"
#include "ui/toolbars/CustomizeButton.h"

#include <vector>

using tbtest::ToolbarWindowTest;
using vmtest::ProbeCanvas;

namespace {

// The colours tools/barart gives the first images of each strip.
constexpr COLORREF kNormal0 = RGB(220, 30, 30);
constexpr COLORREF kCold0 = RGB(150, 90, 90);
constexpr COLORREF kNormal1 = RGB(30, 170, 40);
constexpr COLORREF kDisabledShape = RGB(112, 112, 112);

class ToolbarPaint : public ToolbarWindowTest {
protected:
    void SetUp() override {
        ToolbarWindowTest::SetUp();
        // A locked bar: its own strips, image i for button i.
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED));
        bar.AdjustLocations();
    }
    // Paints the bar onto a canvas of its client size.
    void Paint(ProbeCanvas& canvas) { bar.DoPaint(canvas.DC()); }
    CSize ClientSize() const {
        CRect rect;
        bar.GetClientRect(&rect);
        return rect.Size();
    }
    // The image's centre inside button index.
    CPoint ImageCentre(int index) const { return bar.GetButton(index)->m_rect.CenterPoint(); }
    // The first column of the button's row through its middle that shows
    // the black frame of its image.
    int ImageLeftEdge(const ProbeCanvas& canvas, int index) const {
        const CRect rect = bar.GetButton(index)->m_rect;
        const int y = rect.CenterPoint().y;
        for (int x = rect.left; x < rect.right; ++x)
            if (canvas.At(x, y) == RGB(0, 0, 0)) return x;
        return -1;
    }
};

}  // namespace

TEST_F(ToolbarPaint, ColdImagesUntilTheButtonIsHotOrPressed) {
    const CSize size = ClientSize();
    ProbeCanvas canvas(size.cx, size.cy);
    Paint(canvas);
    EXPECT_EQ(canvas.At(ImageCentre(0).x, ImageCentre(0).y), kCold0);

    bar.SetHot(0);
    canvas.Clear();
    Paint(canvas);
    EXPECT_EQ(canvas.At(ImageCentre(0).x, ImageCentre(0).y), kNormal0);

    // A pressed button takes the normal image even when another is hot.
    bar.SetHot(1);
    bar.SetButtonStyle(0, CRuzaToolbarButton::kStylePressed);
    canvas.Clear();
    Paint(canvas);
    EXPECT_EQ(canvas.At(ImageCentre(0).x + 1, ImageCentre(0).y + 1), kNormal0);
}

namespace {

// Notes the look's fade switch as the bar draws the button.
class CFadeSeeingButton : public CRuzaToolbarButton {
public:
    explicit CFadeSeeingButton(UINT id) : CRuzaToolbarButton(id, -1, _T("F"), FALSE, TRUE) {}
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz, BOOL customizeMode,
                BOOL highlight, BOOL drawBorder, BOOL grayDisabled) override {
        lookFade.push_back(CRuzaVisualManager::GetInstance()->m_bFadeInactiveImage);
        CRuzaToolbarButton::OnDraw(pDC, rect, images, horz, customizeMode, highlight, drawBorder, grayDisabled);
    }
    std::vector<BOOL> lookFade;
};

}  // namespace

// The XP look fades the images of buttons that are not hot; a bar with a
// cold strip shows those from it, unfaded. The look's switch stays as the
// look set it while the bar paints.
TEST_F(ToolbarPaint, ColdImagesAreNotFadedAndTheLooksSwitchStays) {
    struct Case {
        const char* name;
        CRuntimeClass* look;
        bool coldStrip;
        bool faded;
    };
    // The cold strip goes for good at the first case without it.
    const Case cases[] = {{"XP, cold strip", RUNTIME_CLASS(CRuzaVisualManagerXP), true, false},
                          {"base, cold strip", NULL, true, false},
                          {"XP, no cold strip", RUNTIME_CLASS(CRuzaVisualManagerXP), false, true},
                          {"base, no cold strip", NULL, false, false}};
    // Deep strips fade too.
    bar.m_ImagesLocked.SetLighterForDeepImages(TRUE);
    bar.m_ColdImagesLocked.SetLighterForDeepImages(TRUE);
    auto* seeing = static_cast<CFadeSeeingButton*>(bar.AddButton(new CFadeSeeingButton(40100)));
    bar.AdjustLocations();
    for (const Case& c : cases) {
        CRuzaVisualManager::SetDefaultManager(c.look);
        const BOOL switchSet = CRuzaVisualManager::GetInstance()->m_bFadeInactiveImage;
        if (!c.coldStrip) bar.m_ColdImagesLocked.Clear();
        seeing->lookFade.clear();
        const CSize size = ClientSize();
        ProbeCanvas canvas(size.cx, size.cy);
        Paint(canvas);
        const COLORREF unfaded = c.coldStrip ? kCold0 : kNormal0;
        EXPECT_EQ(c.faded, canvas.At(ImageCentre(0).x, ImageCentre(0).y) != unfaded) << c.name;
        ASSERT_EQ(seeing->lookFade.size(), 1u) << c.name;
        EXPECT_EQ(seeing->lookFade[0], switchSet) << c.name;
        EXPECT_EQ(CRuzaVisualManager::GetInstance()->m_bFadeInactiveImage, switchSet) << c.name;
        // Drawn elsewhere after the paint (a customize list), the button asks the look again.
        EXPECT_EQ(seeing->FadesInactiveImage(), switchSet) << c.name;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST_F(ToolbarPaint, DisabledButtonsDrawFromTheDisabledStrip) {
    bar.SetButtonStyle(1, CRuzaToolbarButton::kStyleDisabled);
    const CSize size = ClientSize();
    ProbeCanvas canvas(size.cx, size.cy);
    Paint(canvas);
    EXPECT_EQ(canvas.At(ImageCentre(1).x, ImageCentre(1).y), kDisabledShape);
    // In customize mode a disabled button draws as enabled (cold).
    CRuzaToolBar::SetCustomizeMode(TRUE);
    canvas.Clear();
    Paint(canvas);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    EXPECT_NE(canvas.At(ImageCentre(1).x, ImageCentre(1).y), kDisabledShape);
}

// A menu-mode bar draws from its menu strips, never the cold one: the menu
// strip, the menu disabled strip for a disabled item, else the disabled and
// the normal strips.
class ToolbarMenuModePaint : public ToolbarWindowTest {};

TEST_F(ToolbarMenuModePaint, MenuModeDrawsFromTheMenuStrips) {
    constexpr COLORREF kMenu0 = RGB(250, 230, 40);  // the second bar's first image
    struct Case {
        const char* name;
        UINT menu, menuDisabled;
        COLORREF enabled;
    };
    const Case cases[] = {{"menu strips", IDR_TEST_BAR_SECOND, IDB_TEST_BAR_DISABLED, kMenu0},
                          {"no menu strips", 0, 0, kNormal0}};
    for (const Case& c : cases) {
        tbtest::CProbeToolBar menuBar;
        ASSERT_TRUE(menuBar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1240));
        ::MoveWindow(menuBar.GetSafeHwnd(), 10, 60, 300, 40, TRUE);
        CRuzaToolBarImageIds ids;
        ids.m_uiResID = IDR_TEST_BAR;
        ids.m_uiColdResID = IDB_TEST_BAR_COLD;
        ids.m_uiDisabledResID = IDB_TEST_BAR_DISABLED;
        ids.m_uiMenuResID = c.menu;
        ids.m_uiMenuDisabledResID = c.menuDisabled;
        ASSERT_TRUE(menuBar.LoadToolBarEx(IDR_TEST_BAR, ids, TRUE)) << c.name;
        menuBar.SetMenuModeFlag(TRUE);
        menuBar.SetButtonStyle(1, CRuzaToolbarButton::kStyleDisabled);
        menuBar.AdjustLocations();
        CRect client;
        menuBar.GetClientRect(&client);
        ProbeCanvas canvas(client.Width(), client.Height());
        menuBar.DoPaint(canvas.DC());
        const CPoint first = menuBar.GetButton(0)->m_rect.CenterPoint();
        const CPoint second = menuBar.GetButton(1)->m_rect.CenterPoint();
        EXPECT_EQ(canvas.At(first.x, first.y), c.enabled) << c.name;
        EXPECT_EQ(canvas.At(second.x, second.y), kDisabledShape) << c.name;
        menuBar.DestroyWindow();
    }
}

TEST_F(ToolbarPaint, PressedImageMovesOnePixel) {
    const CSize size = ClientSize();
    ProbeCanvas idle(size.cx, size.cy);
    bar.SetHot(1);
    Paint(idle);
    bar.SetPressed(1);
    bar.SetButtonStyle(1, CRuzaToolbarButton::kStylePressed);
    ProbeCanvas pressed(size.cx, size.cy);
    Paint(pressed);
    const int before = ImageLeftEdge(idle, 1);
    ASSERT_GE(before, 0);
    EXPECT_EQ(ImageLeftEdge(pressed, 1), before + 1);
}

TEST_F(ToolbarPaint, SeparatorsAreDrawnByTheLook) {
    const CSize size = ClientSize();
    ProbeCanvas canvas(size.cx, size.cy);
    Paint(canvas);
    const CRect separator = bar.GetButton(2)->m_rect;
    ASSERT_FALSE(separator.IsRectEmpty());
    const int x = separator.left + separator.Width() / 2 - 1;
    EXPECT_EQ(canvas.At(x, separator.CenterPoint().y), GetGlobalData().colorBarShadow);
    EXPECT_NE(canvas.At(separator.left, separator.CenterPoint().y), GetGlobalData().colorBarShadow);
}

TEST_F(ToolbarPaint, SelectionFrameOnlyOnTheSelectedToolbar) {
    const COLORREF frame = GetGlobalData().colorBarText;
    const CSize size = ClientSize();
    bar.SetLockedFlag(FALSE);  // customization frames unlocked bars only
    CRuzaToolBar::SetCustomizeMode(TRUE);  // lays the bars out again
    const CRect rect = bar.GetButton(3)->m_rect;
    bar.SetSelected(3);
    ProbeCanvas canvas(size.cx, size.cy);
    Paint(canvas);
    EXPECT_NE(canvas.At(rect.left + 1, rect.top + 5), frame) << "not the selected toolbar";

    bar.MakeSelectedToolbar();
    canvas.Clear();
    Paint(canvas);
    EXPECT_EQ(canvas.At(rect.left, rect.top + 5), frame);
    EXPECT_EQ(canvas.At(rect.left + 1, rect.top + 5), frame);
    EXPECT_EQ(canvas.At(rect.right - 1, rect.bottom - 2), frame);

    // An index past the last button goes back to none while painting.
    bar.SetSelected(40);
    canvas.Clear();
    Paint(canvas);
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    bar.SetLockedFlag(TRUE);
}

TEST_F(ToolbarPaint, DropMarkerIsATwoPixelBarWithCaps) {
    const COLORREF pen = GetGlobalData().colorBarText;
    const CSize size = ClientSize();
    bar.SetLockedFlag(FALSE);
    CRuzaToolBar::SetCustomizeMode(TRUE);
    const CRect marker(40, 2, 46, size.cy - 2);
    bar.SetDropMarker(1, marker);
    ProbeCanvas canvas(size.cx, size.cy);
    Paint(canvas);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    bar.SetLockedFlag(TRUE);
    const int mid = marker.left + marker.Width() / 2;
    const int y = marker.CenterPoint().y;
    EXPECT_EQ(canvas.At(mid - 1, y), pen);
    EXPECT_EQ(canvas.At(mid, y), pen);
    EXPECT_NE(canvas.At(mid + 1, y), pen);
    // The caps: the whole width at the very top, narrowed by one below.
    EXPECT_EQ(canvas.At(marker.left, marker.top), pen);
    EXPECT_NE(canvas.At(marker.left, marker.top + 1), pen);
    EXPECT_EQ(canvas.At(marker.left + 1, marker.top + 1), pen);
    EXPECT_EQ(canvas.At(marker.left, marker.bottom - 1), pen);
}

// The normal strip cannot open its drawing pass: the paint ends after the
// background, and no button draws (the button after the strip's images
// tells whether it was drawn).
TEST_F(ToolbarPaint, NoButtonDrawsWhenTheNormalStripCannotBeDrawn) {
    auto* seeing = static_cast<CFadeSeeingButton*>(bar.AddButton(new CFadeSeeingButton(40100)));
    bar.AdjustLocations();
    bar.SetHot(0);
    const CSize size = ClientSize();
    CDC holder;
    holder.CreateCompatibleDC(NULL);
    HGDIOBJ previous = ::SelectObject(holder.GetSafeHdc(), bar.m_ImagesLocked.GetStripBitmap());
    ASSERT_NE(previous, nullptr);
    ProbeCanvas held(size.cx, size.cy);
    Paint(held);
    ::SelectObject(holder.GetSafeHdc(), previous);
    EXPECT_TRUE(seeing->lookFade.empty());
    EXPECT_NE(held.At(ImageCentre(0).x, ImageCentre(0).y), kNormal0);

    ProbeCanvas free(size.cx, size.cy);
    Paint(free);
    EXPECT_EQ(seeing->lookFade.size(), 1u);
    EXPECT_EQ(free.At(ImageCentre(0).x, ImageCentre(0).y), kNormal0);
}

TEST_F(ToolbarPaint, PaintingKeepsTheCallersDCState) {
    vmtest::DCStateCheck check;
    bar.SetHot(1);
    bar.SetButtonStyle(3, CRuzaToolbarButton::kStyleDisabled);
    EXPECT_EQ(check.Run([&](CDC* dc) { bar.DoPaint(dc); }), "");
    bar.SetBarAlignment(CBRS_ALIGN_LEFT);
    EXPECT_EQ(check.Run([&](CDC* dc) { bar.DoPaint(dc); }), "");
}

TEST_F(ToolbarPaint, AStripThatCannotBeDrawnIsLeftAtTheNextStrip) {
    // The cold strip cannot open a pass: the cold buttons show no image,
    // and the pressed button after them draws from the normal strip again.
    CDC holder;
    holder.CreateCompatibleDC(NULL);
    HGDIOBJ previous = ::SelectObject(holder.GetSafeHdc(), bar.m_ColdImagesLocked.GetStripBitmap());
    bar.SetButtonStyle(4, CRuzaToolbarButton::kStylePressed);
    const CSize size = ClientSize();
    ProbeCanvas canvas(size.cx, size.cy);
    Paint(canvas);
    ::SelectObject(holder.GetSafeHdc(), previous);
    EXPECT_NE(canvas.At(ImageCentre(1).x, ImageCentre(1).y), RGB(90, 130, 95));
    EXPECT_NE(canvas.At(ImageCentre(1).x, ImageCentre(1).y), kNormal1);
    EXPECT_EQ(canvas.At(ImageCentre(4).x + 1, ImageCentre(4).y + 1), RGB(240, 140, 20));
}

// A bar too narrow for its buttons: the buttons past the room before the
// chevron go into its list and none of them draws, cut, under the chevron;
// the last one shown draws whole, in every look. Customize mode hides none.
TEST_F(ToolbarPaint, ButtonsPastTheChevronGoIntoItsListInEveryLook) {
    bar.EnableCustomizeButton(TRUE, 100, _T("Options"));
    bar.AdjustLocations();
    // Each button's image colour, from the bar at its full width.
    std::vector<COLORREF> colours;
    {
        const CSize size = ClientSize();
        ProbeCanvas canvas(size.cx, size.cy);
        Paint(canvas);
        for (int i = 0; i < bar.GetCount() - 1; ++i) colours.push_back(canvas.At(ImageCentre(i).x, ImageCentre(i).y));
    }
    CRect window;
    bar.GetWindowRect(&window);
    bar.GetParent()->ScreenToClient(&window);
    ::MoveWindow(bar.GetSafeHwnd(), window.left, window.top, 100, window.Height(), TRUE);
    for (BOOL customize : {FALSE, TRUE}) {
        CRuzaToolBar::SetCustomizeMode(customize);
        for (const everylook::Look& l : everylook::kLooks) {
            CRuzaVisualManager::SetDefaultManager(l.look);
            bar.AdjustLocations();
            const char* mode = customize ? " customizing" : "";
            CCustomizeButton* chevron = bar.GetCustomizeButton();
            if (customize) {
                EXPECT_TRUE(chevron->m_lstInvisibleButtons.IsEmpty()) << l.name << mode;
                for (int i = 0; i < (int)colours.size(); ++i) EXPECT_FALSE(bar.GetButton(i)->m_bIsHidden) << i;
                continue;
            }
            ASSERT_FALSE(chevron->m_lstInvisibleButtons.IsEmpty()) << l.name << mode;
            int firstHidden = -1;
            for (int i = 0; i < (int)colours.size() && firstHidden < 0; ++i)
                if (bar.GetButton(i)->m_bIsHidden) firstHidden = i;
            ASSERT_GT(firstHidden, 0) << l.name << mode;
            const CSize size = ClientSize();
            ProbeCanvas canvas(size.cx, size.cy);
            Paint(canvas);
            EXPECT_EQ(0, canvas.Count(CRect(0, 0, size.cx, size.cy), colours[firstHidden])) << l.name << mode;
            const CPoint shown = ImageCentre(firstHidden - 1);
            EXPECT_EQ(colours[firstHidden - 1], canvas.At(shown.x, shown.y)) << l.name << mode;
            EXPECT_LE(bar.GetButton(firstHidden - 1)->m_rect.right, chevron->m_rect.left) << l.name << mode;
        }
    }
    CRuzaToolBar::SetCustomizeMode(FALSE);
    CRuzaVisualManager::SetDefaultManager(NULL);
}

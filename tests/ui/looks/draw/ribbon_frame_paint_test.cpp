// The Office 2007 look drawing the ribbon's frame parts (category
// backgrounds, tabs, scroll buttons, panels, captions, launch buttons and
// context captions), probed on pixels with the style's pictures swapped for
// tag colours; each also with the style not drawable (the inherited look's
// pixels exactly), with its images missing, and keeping the caller's DC.
#include "tests/ui/ribbon/RibbonPanelTestPeer.h"
#include "LookDraw.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"
#include "VisualManagerHarness.h"

#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <algorithm>
#include <cmath>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::ExpectSameDrawings;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::LookProbe;
using looksdraw::MakeSolidRenderer;
using looksdraw::Member;

// Both helpers pass the same last argument, 7, so RibbonTag(i, g) names the colour that
// RibbonTags(n, g) gave to image i. Changing it in one of them alone would break the pixel
// expectations built on the pair.
std::vector<COLORREF> RibbonTags(int count, int green) { return looksdraw::TagRow(count, green, 7); }
COLORREF RibbonTag(int index, int green) { return looksdraw::TagAt(index, green, 7); }

// An opaque 32-bit pixel of the colour.
DWORD Opaque(COLORREF c) { return 0xFF000000u | (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c); }

// A 32-bit top-down bitmap of w x h whose pixel (x, y) is pixel(x, y);
// NULL when it cannot be made.
template <class Pixel>
HBITMAP MakeDib(int w, int h, Pixel pixel) {
    // The header asks for uncompressed 32-bit pixels, so each row is exactly w DWORDs with no
    // padding and can be indexed as one flat array.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // The negative height makes the bitmap top-down: row 0 comes first in memory, so y * w + x
    // below addresses pixel (x, y) directly. With a positive height the art would come out upside
    // down.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    // CreateDIBSection leaves the bits pointer null when it fails, so testing the pointer covers
    // the handle as well and nothing needs freeing here.
    if (bits == nullptr) return NULL;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * w + x] = pixel(x, y);
    // The caller owns the handle: each use in these tests hands it to a strip or a renderer and
    // then calls DeleteObject.
    return bitmap;
}

// A strip of `colors.size()` solid w x h images side by side.
void MakeRowStrip(CRuzaToolBarImages& strip, const std::vector<COLORREF>& colors, int w, int h) {
    // The division picks the image a column belongs to: with w = 6, columns 0 to 5 take colors[0],
    // 6 to 11 take colors[1], and so on.
    HBITMAP bitmap = MakeDib(w * (int)colors.size(), h, [&](int x, int) { return Opaque(colors[x / w]); });
    // An ASSERT here returns from this helper only, not from the calling test, which goes on. The
    // launch button test therefore asserts the strip's image count after the call.
    ASSERT_NE(bitmap, nullptr);
    strip.Clear();
    strip.SetImageSize(CSize(w, h));
    ASSERT_GE(strip.AddImage(bitmap, TRUE), 0);
    ::DeleteObject(bitmap);
}

// The fixture gives each renderer under test its own second tag argument and each image in it its
// own index, so one probed pixel tells both which renderer drew and which of its images was
// chosen. New renderers need a number that is not taken yet, or two of them become
// indistinguishable.
class RibbonFrameDrawTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        // The style is loaded before anything is swapped: the tag pictures and text colours below
        // replace parts of a look that is already loaded.
        Load(0);
        category = new CRuzaRibbonCategory(&bar, L"Home");
        bar.AddCategory(category);
        category->GetTab().SetParentCategory(category);
        // The tab covers columns 10 to 59 and rows 10 to 29. The tests probe (30, 20) inside it
        // and (30, 30), the first row below it.
        category->GetTab().SetRect(CRect(10, 10, 60, 30));
        // The panel is only pointed at the category and is not added to it, so the fixture keeps
        // ownership and has to cut the link itself in TearDown.
        panel.SetParentCategory(category);
        // A 16 x 16 button with its centre at (48, 28), the point where the icon is probed.
        launch.SetRect(CRect(40, 20, 56, 36));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CATEGORY/TAB/BUTTON"), RibbonTags(5, 1));
        // Set i is tagged 20 + i for its tab, 40 + i for its back and 60 + i for its caption. The
        // text colours carry i in red and the role in green and blue: RGB(2, 3, 3) is the active
        // tab text of set 2, RGB(3, 4, 4) the caption text of set 3.
        for (int i = 0; i < LookProbe::kContextColors; ++i) {
            MakeSolidRenderer(look->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlTab, RibbonTags(5, 20 + i));
            MakeSolidRenderer(look->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlBack, RibbonTags(1, 40 + i));
            MakeSolidRenderer(look->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlCaption, RibbonTags(1, 60 + i));
            look->m_ribbon.m_ctrlRibbonContextCategory[i].m_clrTabText = RGB(i, 1, 1);
            look->m_ribbon.m_ctrlRibbonContextCategory[i].m_clrTabTextHighlighted = RGB(i, 2, 2);
            look->m_ribbon.m_ctrlRibbonContextCategory[i].m_clrTabTextActive = RGB(i, 3, 3);
            look->m_ribbon.m_ctrlRibbonContextCategory[i].m_clrCaptionText = RGB(i, 4, 4);
        }
        // Outside the context sets the red value tells where a text colour came from: 100 for a
        // plain tab, 200 for a plain panel, 201 for a context panel. Green and blue tell the
        // state.
        Member<COLORREF>(look, "RIBBON/CATEGORY/TAB/TextNormal") = RGB(100, 1, 1);
        Member<COLORREF>(look, "RIBBON/CATEGORY/TAB/TextHighlighted") = RGB(100, 2, 2);
        Member<COLORREF>(look, "RIBBON/CATEGORY/TAB/TextActive") = RGB(100, 3, 3);
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CATEGORY/BACK"), RibbonTags(1, 2));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CATEGORY/BUTTON_PAGE_L"), RibbonTags(3, 3));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CATEGORY/BUTTON_PAGE_R"), RibbonTags(3, 4));
        // The panel parts have two images each, normal and highlighted, and the plain and context
        // versions differ in their tags, so a wrong part, state or family shows in one pixel.
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BACK/TOP"), RibbonTags(2, 5));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BACK/BOTTOM"), RibbonTags(2, 6));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CONTEXT/PANEL/BACK/TOP"), RibbonTags(2, 7));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CONTEXT/PANEL/BACK/BOTTOM"), RibbonTags(2, 8));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/CAPTION/LAUNCH_BTN"), RibbonTags(1, 9));
        Member<COLORREF>(look, "RIBBON/PANEL/TextNormal") = RGB(200, 1, 1);
        Member<COLORREF>(look, "RIBBON/PANEL/TextHighlighted") = RGB(200, 2, 2);
        Member<COLORREF>(look, "RIBBON/CONTEXT/PANEL/TextNormal") = RGB(201, 1, 1);
        Member<COLORREF>(look, "RIBBON/CONTEXT/PANEL/TextHighlighted") = RGB(201, 2, 2);
    }
    // The panel lets go of the category while the category still exists, before the base fixture
    // starts to take things down.
    void TearDown() override {
        panel.SetParentCategory(NULL);
        LookDrawTest::TearDown();
    }
    CRuzaRibbonTab& Tab() { return category->GetTab(); }

    // Members are destroyed in reverse order, so the bar, declared first, outlives the panel and
    // the launch button, and the category it owns stays valid until then.
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory* category = nullptr;  // the bar owns it
    CRuzaRibbonPanel panel{L"Clipboard"};
    CRuzaRibbonLaunchButton launch;
    DrawCanvas canvas;
};

// Colour n from 1 to 7 selects set n - 1, so colour 3 means set 2 with back tag 42. Any other
// number has to give no set and the plain renderers. The list holds both neighbours of the range
// and both ends of int; at INT_MIN, subtracting 1 before the range test would overflow.
TEST_F(RibbonFrameDrawTest, ContextColoursOutsideOneToSevenAreNoContextColour) {
    for (int color : {0, 8, -1, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(color);
        EXPECT_EQ(look->ContextColorSet(color), nullptr);
        // Only the colour changes: the context ID is read back and passed in again as it is.
        category->SetContext(category->GetContextID(), color);
        canvas.Clear();
        look->OnDrawRibbonCategory(&canvas.dc, category, CRect(0, 0, 100, 50));
        EXPECT_EQ(canvas.At(50, 25), RibbonTag(0, 2)) << "the plain category back";
        canvas.Clear();
        look->OnDrawRibbonCategoryTab(&canvas.dc, &Tab(), FALSE);
        EXPECT_EQ(canvas.At(30, 20), RibbonTag(0, 1)) << "the plain tab";
    }
    for (int color = 1; color <= 7; ++color) {
        SCOPED_TRACE(color);
        // The returned pointer is compared with the address of the set itself, so an off-by-one in
        // the mapping fails here even if two sets happened to paint alike.
        EXPECT_EQ(look->ContextColorSet(color), &look->m_ribbon.m_ctrlRibbonContextCategory[color - 1]);
        category->SetContext(category->GetContextID(), color);
        canvas.Clear();
        look->OnDrawRibbonCategory(&canvas.dc, category, CRect(0, 0, 100, 50));
        EXPECT_EQ(canvas.At(50, 25), RibbonTag(0, 40 + color - 1));
        // Each set's back is drawn once in this loop, so a single cache entry shows both that the
        // cache was used and that no other colour drew into this set.
        EXPECT_EQ(look->m_ribbon.m_ctrlRibbonContextCategory[color - 1].m_cacheBack.GetCount(), 1) << "drawn through the cache";
    }
}

// The image index depends on active, highlighted and pressed; the renderer depends on the context
// colour, with set 1 taking over for a focused tab and for an active highlighted context tab. The
// text colour comes from the same set as the image.
TEST_F(RibbonFrameDrawTest, TabImagesAndTextColoursByState) {
    struct Case {
        const char* name;
        int context;
        BOOL active, highlighted, pressed, focused;
        int green, index;  // which renderer (1 the plain tab, 20 + set) and image
        COLORREF text;
    };
    // Pressed counts only together with highlighted: alone it leaves image 0, and on an active tab
    // it turns image 4 back into 3. Active wins over highlighted for the text. In the row "context
    // 3 active highlighted" the tag is 21, set 1, and the text RGB(1, 3, 3), although colour 3 by
    // itself means set 2 and tag 22.
    const Case cases[] = {
        {"normal", 0, FALSE, FALSE, FALSE, FALSE, 1, 0, RGB(100, 1, 1)},
        {"highlighted", 0, FALSE, TRUE, FALSE, FALSE, 1, 1, RGB(100, 2, 2)},
        {"pressed and highlighted", 0, FALSE, TRUE, TRUE, FALSE, 1, 2, RGB(100, 2, 2)},
        {"pressed only", 0, FALSE, FALSE, TRUE, FALSE, 1, 0, RGB(100, 1, 1)},
        {"active", 0, TRUE, FALSE, FALSE, FALSE, 1, 3, RGB(100, 3, 3)},
        {"active highlighted", 0, TRUE, TRUE, FALSE, FALSE, 1, 4, RGB(100, 3, 3)},
        {"active pressed and highlighted", 0, TRUE, TRUE, TRUE, FALSE, 1, 3, RGB(100, 3, 3)},
        {"focused: the orange set", 0, FALSE, FALSE, FALSE, TRUE, 21, 0, RGB(1, 1, 1)},
        {"context 3: the yellow set", 3, FALSE, FALSE, FALSE, FALSE, 22, 0, RGB(2, 1, 1)},
        {"context 3 active", 3, TRUE, FALSE, FALSE, FALSE, 22, 3, RGB(2, 3, 3)},
        {"context 3 active highlighted: orange", 3, TRUE, TRUE, FALSE, FALSE, 21, 4, RGB(1, 3, 3)},
        {"context 7", 7, FALSE, TRUE, FALSE, FALSE, 26, 1, RGB(6, 2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        category->SetContext(category->GetContextID(), c.context);
        // The cases share one tab, so each sets all three states, the false ones too; otherwise a
        // state would leak into the next row.
        Tab().SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
        Tab().SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
        Tab().SetState(CRuzaBaseRibbonElement::StateFocused, c.focused);
        canvas.Clear();
        EXPECT_EQ(look->OnDrawRibbonCategoryTab(&canvas.dc, &Tab(), c.active), c.text);
        EXPECT_EQ(canvas.At(30, 20), RibbonTag(c.index, c.green));
        // The tab's bottom, 30, is exclusive, so row 30 lies outside its rectangle and carries the
        // tag only if the look draws the tab one row further down.
        EXPECT_EQ(canvas.At(30, 30), RibbonTag(c.index, c.green)) << "one pixel lower than the tab";
    }
}

// The canvas is not cleared between the draws. The three expected tags all differ, so pixels left
// from an earlier draw cannot satisfy a later check.
TEST_F(RibbonFrameDrawTest, MinimizedBarShowsTheActiveTabInactiveUntilDroppedDown) {
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, CRuzaRibbonBar::kHideMinimized);
    // The tab is passed as active, yet image 0 is expected instead of 3: with the bar minimized,
    // no category is open below the tab.
    look->OnDrawRibbonCategoryTab(&canvas.dc, &Tab(), TRUE);
    EXPECT_EQ(canvas.At(30, 20), RibbonTag(0, 1));
    Tab().SetState(CRuzaBaseRibbonElement::StateFocused,
                   TRUE);  // focused counts as highlighted while minimized: the orange set
    look->OnDrawRibbonCategoryTab(&canvas.dc, &Tab(), TRUE);
    // Image 1 of set 1. On a bar that is not minimized the same focus gives image 0 of that set,
    // as the table in the test above has it.
    EXPECT_EQ(canvas.At(30, 20), RibbonTag(1, 21));
    Tab().SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);
    // Dropped down, the category shows again, so the active flag counts once more and image 3 of
    // the plain tab returns.
    Tab().SetState(CRuzaBaseRibbonElement::StateDroppedDown, TRUE);
    look->OnDrawRibbonCategoryTab(&canvas.dc, &Tab(), TRUE);
    EXPECT_EQ(canvas.At(30, 20), RibbonTag(3, 1));
    Tab().SetState(CRuzaBaseRibbonElement::StateDroppedDown, FALSE);
}

TEST_F(RibbonFrameDrawTest, PanelBackInTwoPartsWithTheContextRenderers) {
    // The caption's top is where the two parts of the back meet: rows 0 to 44 belong to the top
    // renderer and rows 45 to 59 to the bottom one. The probes at 44 and 45 pin the seam to the
    // exact row.
    const CRect rect(0, 0, 100, 60), caption(0, 45, 100, 60);
    struct Case {
        int context;
        BOOL highlighted;
        int top, bottom, index;
        COLORREF text;
    };
    // Context 2 switches both parts and the text to the context family, whichever colour it is;
    // there is one such family, not one for each colour. Context 9 is outside the range and
    // behaves like 0.
    const Case cases[] = {{0, FALSE, 5, 6, 0, RGB(200, 1, 1)},
                          {0, TRUE, 5, 6, 1, RGB(200, 2, 2)},
                          {2, FALSE, 7, 8, 0, RGB(201, 1, 1)},
                          {2, TRUE, 7, 8, 1, RGB(201, 2, 2)},
                          {9, FALSE, 5, 6, 0, RGB(200, 1, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.context << " " << c.highlighted);
        category->SetContext(category->GetContextID(), c.context);
        CRuzaRibbonPanelTestPeer::SetHighlighted(panel, c.highlighted);
        canvas.Clear();
        // The return value is the text colour for the panel, so one call checks the colour and the
        // two parts.
        EXPECT_EQ(look->OnDrawRibbonPanel(&canvas.dc, &panel, rect, caption), c.text);
        EXPECT_EQ(canvas.At(50, 20), RibbonTag(c.index, c.top));
        EXPECT_EQ(canvas.At(50, 44), RibbonTag(c.index, c.top));
        EXPECT_EQ(canvas.At(50, 45), RibbonTag(c.index, c.bottom));
    }
    CRuzaRibbonPanelTestPeer::SetHighlighted(panel, FALSE);
    category->SetContext(category->GetContextID(), 0);
    // A collapsed panel and a zero-height caption draw nothing.
    canvas.Clear();
    // The caption here runs from 60 to 60, so it has width but no height.
    look->OnDrawRibbonPanel(&canvas.dc, &panel, rect, CRect(0, 60, 100, 60));
    EXPECT_EQ(canvas.At(50, 20), kDrawSentinel);
    // A default button with a rectangle of its own is what makes the panel count as collapsed. The
    // canvas is still untouched from the check above, so it needs no clearing before this draw.
    panel.GetDefaultButton().SetRect(CRect(0, 0, 40, 60));
    look->OnDrawRibbonPanel(&canvas.dc, &panel, rect, caption);
    EXPECT_EQ(canvas.At(50, 20), kDrawSentinel);
    // Emptying the rectangle again makes the panel an ordinary one, which the last check needs in
    // order to draw at all.
    panel.GetDefaultButton().SetRect(CRect(0, 0, 0, 0));
    // Without the bottom image the top one takes the whole panel.
    Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BACK/BOTTOM").CleanUp();
    look->OnDrawRibbonPanel(&canvas.dc, &panel, rect, caption);
    // Row 55 lies in the caption part, where the bottom renderer would have painted its own tag,
    // (0, 6).
    EXPECT_EQ(canvas.At(50, 55), RibbonTag(0, 5));
}

TEST_F(RibbonFrameDrawTest, LaunchButtonIconByState) {
    CRuzaToolBarImages& icon = Member<CRuzaToolBarImages>(look, "RIBBON/PANEL/CAPTION/LAUNCH_ICON");
    struct Case {
        int icons;
        BOOL highlighted, pressed, disabled;
        int index;
    };
    // Disabled wins over the other states and takes image 3, but only if the strip has a fourth
    // image; with three it falls back to image 0. Pressed without highlighted is image 0, as with
    // the tabs.
    const Case cases[] = {{4, FALSE, FALSE, FALSE, 0}, {4, TRUE, FALSE, FALSE, 1}, {4, TRUE, TRUE, FALSE, 2},
                          {4, FALSE, TRUE, FALSE, 0},  {4, TRUE, TRUE, TRUE, 3},   {3, FALSE, FALSE, TRUE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.icons << c.highlighted << c.pressed << c.disabled);
        // The helper clears the strip first, so each case starts from exactly the number of images
        // it names.
        MakeRowStrip(icon, RibbonTags(c.icons, 11), 6, 6);
        ASSERT_EQ(icon.GetCount(), c.icons);
        launch.SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
        launch.SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
        launch.SetState(CRuzaBaseRibbonElement::StateDisabled, c.disabled);
        canvas.Clear();
        look->OnDrawRibbonLaunchButton(&canvas.dc, &launch, &panel);
        // A 6 x 6 icon centred in the 16 x 16 button covers columns 45 to 50 and rows 25 to 30. So
        // (48, 28) hits the icon, while (41, 21) below sees only the button.
        EXPECT_EQ(canvas.At(48, 28), RibbonTag(c.index, 11)) << "the icon centred";
        EXPECT_EQ(canvas.At(41, 21), RibbonTag(0, 9)) << "the button under it";
    }
    // Style type 20 leaves the last column and row out.
    look->m_nType = 20;
    canvas.Clear();
    look->OnDrawRibbonLaunchButton(&canvas.dc, &launch, &panel);
    // The button's right side is 56 and exclusive, which makes column 55 its last. Under type 20
    // the canvas must show through there; under type 10, set next, the same point has to carry the
    // button's tag.
    EXPECT_EQ(canvas.At(55, 25), kDrawSentinel);
    look->m_nType = 10;
    canvas.Clear();
    look->OnDrawRibbonLaunchButton(&canvas.dc, &launch, &panel);
    EXPECT_EQ(canvas.At(55, 25), RibbonTag(0, 9));
}

TEST_F(RibbonFrameDrawTest, CategoryScrollButtonsByState) {
    // The two directions use separate renderers, tagged 3 for left and 4 for right, so a mix-up of
    // the sides shows as well as a wrong state.
    for (BOOL left : {TRUE, FALSE}) {
        CRuzaRibbonCategoryScroll scroll;
        scroll.SetLeftScroll(left);
        scroll.SetRect(CRect(10, 10, 40, 40));
        const int green = left ? 3 : 4;
        // Here highlighted and pressed simply add up to the index, so pressed alone gives image 1,
        // unlike a category tab, where it changes nothing.
        const struct {
            BOOL highlighted, pressed;
            int index;
        } cases[] = {{FALSE, FALSE, 0}, {TRUE, FALSE, 1}, {FALSE, TRUE, 1}, {TRUE, TRUE, 2}};
        for (const auto& c : cases) {
            scroll.SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
            scroll.SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
            canvas.Clear();
            look->OnDrawRibbonCategoryScroll(&canvas.dc, &scroll);
            // The point is near the top left corner, clear of the arrow, which is drawn over the
            // middle.
            EXPECT_EQ(canvas.At(12, 12), RibbonTag(c.index, green));
        }
    }
}

// The arrow points the way the button scrolls; right to left the two
// arrows change places, as in the other looks.
TEST_F(RibbonFrameDrawTest, CategoryScrollArrowFollowsTheLayoutDirection) {
    const CRect rect(10, 10, 40, 40);
    // Exactly one of the two flags swaps the arrow, and both together cancel out: left in
    // right-to-left gives the same glyph as right in left-to-right. The back does not take part in
    // this; it stays with the button's own side.
    const struct {
        BOOL left, rtl;
        int glyph;
    } cases[] = {{TRUE, FALSE, 17}, {FALSE, FALSE, 14}, {TRUE, TRUE, 14}, {FALSE, TRUE, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " rtl " << c.rtl);
        CRuzaRibbonCategoryScroll scroll;
        scroll.SetLeftScroll(c.left);
        scroll.SetRect(rect);
        // The global holds the extended window style bit, not a plain TRUE, when the layout runs
        // right to left.
        GetGlobalData().isRTL = c.rtl ? WS_EX_LAYOUTRTL : 0;
        canvas.Clear();
        look->OnDrawRibbonCategoryScroll(&canvas.dc, &scroll);
        // The global goes back before the expected picture is drawn, so that picture depends only
        // on the glyph named in the table.
        GetGlobalData().isRTL = 0;
        DrawCanvas expected;
        // The expected picture takes its back from c.left alone and its arrow from the table, then
        // the whole canvas is compared, so a shifted arrow fails as well as a wrong one.
        expected.dc.FillSolidRect(rect, RibbonTag(0, c.left ? 3 : 4));
        CRuzaMenuGlyphImages::DrawCentered(&expected.dc, c.glyph, rect, 0);
        EXPECT_TRUE(canvas.Pixels() == expected.Pixels());
    }
}

TEST_F(RibbonFrameDrawTest, ContextCaptionWithItsSetOrTheFallback) {
    CRuzaRibbonContextCaption caption;
    caption.SetRect(CRect(10, 0, 70, 20));
    caption.SetColor(4);
    canvas.Clear();
    // Colour 4 is set 3: caption tag 60 + 3 = 63 and caption text RGB(3, 4, 4).
    EXPECT_EQ(look->OnDrawRibbonContextCategoryCaption(&canvas.dc, &caption), RGB(3, 4, 4));
    EXPECT_EQ(canvas.At(40, 10), RibbonTag(0, 63));
    for (int color : {0, 8, -1, 1000}) {
        SCOPED_TRACE(color);
        caption.SetColor(color);
        DrawCanvas mine, theirs;
        const COLORREF a = look->OnDrawRibbonContextCategoryCaption(&mine.dc, &caption);
        // Naming the class in the call switches off virtual dispatch, so the 2003 drawing runs on
        // the very same object and with the same state. Each version gets its own canvas, and both
        // the returned colour and all pixels must agree.
        const COLORREF b = look->CRuzaVisualManager2003::OnDrawRibbonContextCategoryCaption(&theirs.dc, &caption);
        EXPECT_EQ(a, b);
        EXPECT_TRUE(mine.Pixels() == theirs.Pixels());
    }
}

TEST_F(RibbonFrameDrawTest, CaptionBackByStyleTypeAndActivation) {
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("Report - Taviro"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    CRuzaRibbonBar captionBar;
    ASSERT_TRUE(captionBar.Create(frame));
    // Two images, active and inactive. The quick access back gets a tag of its own, 91, so it can
    // be told from the caption's 90.
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MAINWND/CAPTION/BORDER"), RibbonTags(2, 90), 3);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CAPTION/QA"), RibbonTags(2, 91), 3);
    // Whether the new window really gets activated is up to the desktop the test runs on, so the
    // test asks the look and expects the matching image rather than forcing either state.
    const int image = look->IsWindowActive(frame) ? 0 : 1;
    for (int type : {10, 20}) {
        SCOPED_TRACE(type);
        look->m_nType = type;
        canvas.Clear();
        // The first rectangle is the whole caption, the second the part left for the title,
        // starting at column 30.
        look->OnDrawRibbonCaption(&canvas.dc, &captionBar, CRect(0, 0, 120, 30), CRect(30, 0, 120, 30));
        // The frame of the border renderer at the edge; the middle is its
        // interior (type 20) or the two-part gradient (type 10).
        EXPECT_EQ(canvas.At(60, 29), RibbonTag(image, 90)) << "the bottom edge (the others lie in the frame border)";
        if (type == 20)
            EXPECT_EQ(canvas.At(110, 15), RibbonTag(image, 90));
        else
            EXPECT_NE(canvas.At(110, 15), RibbonTag(image, 90));
    }
    // The toolbar with fewer than two buttons stays out of the caption.
    captionBar.GetQuickAccessToolbar().SetRect(CRect(5, 5, 25, 25));
    look->m_nType = 20;
    canvas.Clear();
    look->OnDrawRibbonCaption(&canvas.dc, &captionBar, CRect(0, 0, 120, 30), CRect(30, 0, 120, 30));
    // The point lies inside the toolbar's rectangle, so tag 91 would appear here if the back were
    // drawn; with too few buttons the plain caption has to show.
    EXPECT_EQ(canvas.At(15, 15), RibbonTag(image, 90));
    // The shared operation list further down draws the caption only for a bar without a frame, so
    // the DC check for a bar that has one is made here, while the windows still exist.
    vmtest::ExpectEveryOperationKeepsDCState({{"caption", [&](CDC* dc) {
        look->OnDrawRibbonCaption(dc, &captionBar, CRect(0, 0, 120, 30), CRect(30, 0, 120, 30));
    }}});
    // The bar is a stack object whose window is a child of the frame's, so its window goes first
    // and the frame, which deletes itself, goes after it.
    captionBar.DestroyWindow();
    frame->DestroyWindow();
}

// A ribbon whose frame has no border takes the size the active in-place
// frame recorded on activation: the caption back reaches that far out.
TEST_F(RibbonFrameDrawTest, ABorderlessFrameTakesTheSizeTheInPlaceFrameRecorded) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                              NULL, 0));
    CRuzaRibbonBar captionBar;
    ASSERT_TRUE(captionBar.Create(&host));
    // This is the precondition of the test: the host itself has no border to offer, so any reach
    // beyond the caption can only come from the recorded size.
    ASSERT_EQ(GetGlobalUtils().GetWindowFrameSize(&host), CSize(0, 0));
    auto* inPlace = new CRuzaOleIPFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(inPlace->Create(NULL, _T("in place"), WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
    // Activation may change this global, so its value is kept and put back at the end; otherwise
    // later tests could find a pointer to a destroyed frame.
    CWnd* const before = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    // SendMessage runs the handler before it returns, so the size is recorded by the time the next
    // line reads it.
    inPlace->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    const CSize border = inPlace->GetFrameSize();
    // A zero border could not be told from no border at all. The upper limit keeps the probed
    // columns on the canvas: at the largest width allowed, 29, the outer probe is at 40 - 29 - 1 =
    // 10.
    ASSERT_GT(border.cx, 0);
    ASSERT_LT(border.cx, 30);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MAINWND/CAPTION/BORDER"), RibbonTags(2, 90), 3);
    look->m_nType = 20;
    const int image = look->IsWindowActive(&host) ? 0 : 1;
    canvas.Clear();
    // The caption starts at column 40 and row 20 rather than at the origin, which leaves canvas on
    // the left for the border to reach into.
    look->OnDrawRibbonCaption(&canvas.dc, &captionBar, CRect(40, 20, 110, 50), CRect(70, 20, 110, 50));
    // The back must begin exactly at this column. With a border of 8, column 32 is painted and
    // column 31 is still the canvas.
    EXPECT_EQ(canvas.At(40 - border.cx, 40), RibbonTag(image, 90));
    EXPECT_EQ(canvas.At(40 - border.cx - 1, 40), kDrawSentinel);
    // Deactivation comes before the pointer is restored, so whatever the handler does to the
    // global is overwritten by the saved value.
    inPlace->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    CRuzaPopupMenu::m_pGlobalTopLevelFrame = before;
    captionBar.DestroyWindow();
    inPlace->DestroyWindow();
    host.DestroyWindow();
}

// The quick access toolbar's back in the caption ends beside its commands:
// the back's right side is what the customize button sits on, not a strip
// past it.
TEST_F(RibbonFrameDrawTest, QuickAccessBackEndsBesideTheToolbarCommands) {
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("Report - Taviro"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    CRuzaRibbonBar captionBar;
    ASSERT_TRUE(captionBar.Create(frame));
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MAINWND/CAPTION/BORDER"), RibbonTags(2, 90), 3);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/CAPTION/QA"), RibbonTags(2, 91), 3);
    look->m_nType = 20;
    const int image = look->IsWindowActive(frame) ? 0 : 1;
    CRuzaRibbonQuickAccessToolbar& qat = captionBar.GetQuickAccessToolbar();
    captionBar.SetReplaceFrameCaption(TRUE);
    // Two buttons are the least for which the caption draws the toolbar's back; with fewer it
    // would be left out and there would be no edge to measure.
    qat.AddButton(new CRuzaRibbonButton(101, L"Save"));
    qat.AddButton(new CRuzaRibbonButton(102, L"Undo"));
    qat.SetRect(CRect(25, 6, 85, 24));
    // The buttons get their places here, from the rectangle set above and the text measured on the
    // DC. GetCommandsRect below relies on that.
    qat.OnAfterChangeRect(&canvas.dc);
    const int side = look->GetRibbonQuickAccessToolbarImage();
    // The end is exclusive. With commands ending at 60 and a side of 10 it would be 71: column 70
    // is the last of the back and column 72 belongs to the caption, one column in between being
    // left unprobed.
    const int end = qat.GetCommandsRect().right + 1 + side;  // the back's right edge
    ASSERT_GT(side, 0);
    // If the back were measured from the whole toolbar it would end at the right-hand value. The
    // two ends must lie more than two columns apart, or the probe at end + 1 could not tell one
    // from the other.
    ASSERT_LT(end + 2, qat.GetRect().right + 1 + side) << "the customize button lies past the commands";
    canvas.Clear();
    // The title kept clear of the back.
    look->OnDrawRibbonCaption(&canvas.dc, &captionBar, CRect(0, 0, 120, 30), CRect(110, 0, 120, 30));
    EXPECT_EQ(canvas.At(30, 12), RibbonTag(image, 91)) << "the back under the commands";
    EXPECT_EQ(canvas.At(end - 1, 12), RibbonTag(image, 91)) << "the back's right side";
    EXPECT_EQ(canvas.At(end + 1, 12), RibbonTag(image, 90)) << "the caption beside the back";
    captionBar.DestroyWindow();
    frame->DestroyWindow();
}

// Every operation of this file, by the look or (base) by the look it
// falls back to.
std::vector<vmtest::NamedOperation> RibbonFrameOperations(LookProbe* look, CRuzaRibbonCategory* category,
                                                          CRuzaRibbonPanel* panel, CRuzaRibbonLaunchButton* launch,
                                                          bool base = false) {
    using V = CRuzaVisualManager;
    using XP = CRuzaVisualManagerXP;
    using V3 = CRuzaVisualManager2003;
    // The elements are static because the lambdas run after this function has returned. Statics
    // are not captured by [=] but used in place, so locals here would be left dangling. Their
    // rectangles and colour are set again on each call; the look, category, panel and launch
    // pointers are copied into the lambdas and must outlive the list.
    static CRuzaRibbonCategoryScroll scroll;
    scroll.SetRect(CRect(5, 5, 20, 30));
    static CRuzaRibbonContextCaption caption;
    caption.SetRect(CRect(5, 0, 80, 18));
    caption.SetColor(2);
    static CRuzaRibbonMainButton main;
    main.SetRect(CRect(2, 2, 40, 40));
    static CRuzaRibbonCaptionButton close(SC_CLOSE);
    close.SetRect(CRect(80, 2, 100, 20));
    CRuzaRibbonTab* tab = &category->GetTab();
    // With base set, the qualified call bypasses the virtual override and runs the inherited
    // drawing on the same object. The class named differs by operation, V, XP or V3, because each
    // falls back to a different level. Both lists have the same order and names, so they can be
    // compared entry by entry. The empty rectangles are there to exercise sizes of zero.
    return {
        {"main button", [=](CDC* dc) { base ? look->V::OnFillRibbonMainButton(dc, &main) : look->OnFillRibbonMainButton(dc, &main); }},
        {"category", [=](CDC* dc) { base ? look->V::OnDrawRibbonCategory(dc, category, CRect(0, 0, 100, 50)) : look->OnDrawRibbonCategory(dc, category, CRect(0, 0, 100, 50)); }},
        {"category empty", [=](CDC* dc) { base ? look->V::OnDrawRibbonCategory(dc, category, CRect(0, 0, 0, 0)) : look->OnDrawRibbonCategory(dc, category, CRect(0, 0, 0, 0)); }},
        {"scroll", [=](CDC* dc) { base ? look->XP::OnDrawRibbonCategoryScroll(dc, &scroll) : look->OnDrawRibbonCategoryScroll(dc, &scroll); }},
        {"tab", [=](CDC* dc) { base ? (void)look->V3::OnDrawRibbonCategoryTab(dc, tab, TRUE) : (void)look->OnDrawRibbonCategoryTab(dc, tab, TRUE); }},
        {"panel", [=](CDC* dc) { base ? (void)look->XP::OnDrawRibbonPanel(dc, panel, CRect(0, 0, 100, 60), CRect(0, 45, 100, 60)) : (void)look->OnDrawRibbonPanel(dc, panel, CRect(0, 0, 100, 60), CRect(0, 45, 100, 60)); }},
        {"panel zero size", [=](CDC* dc) { base ? (void)look->XP::OnDrawRibbonPanel(dc, panel, CRect(0, 0, 0, 0), CRect(0, 0, 0, 0)) : (void)look->OnDrawRibbonPanel(dc, panel, CRect(0, 0, 0, 0), CRect(0, 0, 0, 0)); }},
        {"panel caption", [=](CDC* dc) { base ? look->V::OnDrawRibbonPanelCaption(dc, panel, CRect(0, 45, 100, 60)) : look->OnDrawRibbonPanelCaption(dc, panel, CRect(0, 45, 100, 60)); }},
        {"launch", [=](CDC* dc) { base ? look->V::OnDrawRibbonLaunchButton(dc, launch, panel) : look->OnDrawRibbonLaunchButton(dc, launch, panel); }},
        {"caption button", [=](CDC* dc) { base ? look->V::OnDrawRibbonCaptionButton(dc, &close) : look->OnDrawRibbonCaptionButton(dc, &close); }},
        {"caption without a frame", [=](CDC* dc) { static CRuzaRibbonBar loose; base ? look->V::OnDrawRibbonCaption(dc, &loose, CRect(0, 0, 100, 25), CRect(20, 0, 100, 25)) : look->OnDrawRibbonCaption(dc, &loose, CRect(0, 0, 100, 25), CRect(20, 0, 100, 25)); }},
        {"context caption", [=](CDC* dc) { base ? (void)look->V3::OnDrawRibbonContextCategoryCaption(dc, &caption) : (void)look->OnDrawRibbonContextCategoryCaption(dc, &caption); }},
    };
}

TEST_F(RibbonFrameDrawTest, NotDrawableDrawsExactlyTheFallbackLooks) {
    // At 8 bits per pixel the look does not draw its style. The tagged renderers are still in
    // place, so if an operation used one anyway, its colour would differ from the inherited
    // picture.
    GetGlobalData().bitsPerPixel = 8;
    ExpectSameDrawings(RibbonFrameOperations(look, category, &panel, &launch),
                       RibbonFrameOperations(look, category, &panel, &launch, true));
    // The toolbar image size is a plain query and not a drawing, so the operation lists do not
    // cover it and it is compared by itself.
    EXPECT_EQ(look->GetRibbonQuickAccessToolbarImage(), look->CRuzaVisualManager::GetRibbonQuickAccessToolbarImage());
}

TEST_F(RibbonFrameDrawTest, EveryRibbonFrameOperationKeepsTheDC) {
    launch.SetID(7);  // the caption ends at the launch button
    {
        SCOPED_TRACE("loaded");
        vmtest::ExpectEveryOperationKeepsDCState(RibbonFrameOperations(look, category, &panel, &launch));
    }
    {
        SCOPED_TRACE("images missing");
        // The reset drops the pictures, and the flag set after it makes the look count as loaded
        // all the same. That is how its own drawing code is reached with empty renderers instead
        // of the fallback.
        look->ResetStyle();
        look->m_bLoaded = TRUE;
        vmtest::ExpectEveryOperationKeepsDCState(RibbonFrameOperations(look, category, &panel, &launch));
        EXPECT_EQ(look->GetRibbonQuickAccessToolbarImage(), 0);
    }
    {
        SCOPED_TRACE("not drawable");
        // This case comes last because the depth is a global: set earlier, it would divert the two
        // blocks above to the fallback drawing.
        GetGlobalData().bitsPerPixel = 8;
        vmtest::ExpectEveryOperationKeepsDCState(RibbonFrameOperations(look, category, &panel, &launch));
    }
}

// The styles we make, drawn as they are (no pictures swapped): an idle
// category tab and an idle quick-access button show nothing of their own,
// the active tab does; the application button is round; the status bar's
// zoom buttons show a glyph that stands out from their face. In every
// style of both looks.
class RibbonStyleArtTest : public LookDrawTest {
protected:
    // Styles 0 to 3 belong to the 2007 look and 4 upwards to the 2010 look, counted from 0 again:
    // style 5 loads 2010 style 1. Both are returned as the 2007 class, which the callers draw
    // through.
    CRuzaVisualManager2007* LoadStyle(int style) {
        return style < 4 ? static_cast<CRuzaVisualManager2007*>(Load(style))
                         : static_cast<CRuzaVisualManager2007*>(Load2010(style - 4));
    }
    // Right and bottom are exclusive. An empty rectangle counts as untouched, so callers first
    // have to make sure that theirs is not empty.
    bool Untouched(const CRect& rect) {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (canvas.At(x, y) != kDrawSentinel) return false;
        return true;
    }
    // The mean of the largest and smallest channel, scaled to 0 to 1: 510 is twice 255. White
    // gives 1, black 0 and pure red 255 / 510 = 0.5.
    static double Lightness(COLORREF clr) {
        const int high = std::max({GetRValue(clr), GetGValue(clr), GetBValue(clr)});
        const int low = std::min({GetRValue(clr), GetGValue(clr), GetBValue(clr)});
        return (high + low) / 510.0;
    }
    DrawCanvas canvas;
};

TEST_F(RibbonStyleArtTest, IdleTabsAndQuickAccessButtonsDrawNothingTheAppButtonIsRoundTheZoomGlyphsShow) {
    for (int style = 0; style < 7; ++style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        CRuzaVisualManager2007* drawer = LoadStyle(style);
        // Category tabs.
        CRuzaRibbonBar bar;
        auto* category = new CRuzaRibbonCategory(&bar, L"Home");
        // The bar takes the category over and deletes it, so a fresh pair is made for each style
        // without a delete here.
        bar.AddCategory(category);
        category->GetTab().SetParentCategory(category);
        const CRect tab(10, 10, 60, 30);
        category->GetTab().SetRect(tab);
        canvas.Clear();
        drawer->OnDrawRibbonCategoryTab(&canvas.dc, &category->GetTab(), FALSE);
        EXPECT_TRUE(Untouched(tab)) << "an idle tab";
        canvas.Clear();
        drawer->OnDrawRibbonCategoryTab(&canvas.dc, &category->GetTab(), TRUE);
        EXPECT_NE(kDrawSentinel, canvas.At(tab.CenterPoint().x, tab.CenterPoint().y)) << "the active tab";

        // Quick access buttons, beside a group that draws its own in group look.
        CRuzaRibbonQuickAccessToolbar qat;
        CRuzaRibbonButtonsGroup group;
        // The casts give both pointers one type, which the braced list needs. Both owners get
        // equal buttons and the same rectangle, so the only difference left is the kind of owner.
        for (CRuzaRibbonButtonsGroup* owner : {static_cast<CRuzaRibbonButtonsGroup*>(&qat), &group}) {
            owner->AddButton(new CRuzaRibbonButton(101, L"Save"));
            owner->AddButton(new CRuzaRibbonButton(102, L"Undo"));
            owner->SetRect(CRect(5, 5, 115, 27));
            // The layout step gives the buttons their rectangles; without it they would stay empty
            // and the check below would stop the test.
            owner->OnAfterChangeRect(&canvas.dc);
        }
        for (CRuzaRibbonButtonsGroup* owner : {static_cast<CRuzaRibbonButtonsGroup*>(&qat), &group}) {
            auto* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, owner->GetButton(0));
            ASSERT_NE(button, nullptr);
            // On an empty rectangle Untouched is true at once, and the quick access check would
            // pass without having looked at a pixel.
            ASSERT_FALSE(button->GetRect().IsRectEmpty());
            canvas.Clear();
            drawer->OnFillRibbonButton(&canvas.dc, button);
            // One comparison serves both owners: the toolbar's button must leave its area
            // untouched, and the group's must not. The group is the control that shows the draw
            // call does paint an idle button elsewhere.
            EXPECT_EQ(owner == &qat, Untouched(button->GetRect())) << (owner == &qat ? "quick access" : "group");
        }

        // The application button: round, its middle painted.
        CRuzaRibbonMainButton main;
        main.SetRect(CRect(20, 12, 56, 48));
        canvas.Clear();
        drawer->OnFillRibbonMainButton(&canvas.dc, &main);
        EXPECT_NE(kDrawSentinel, canvas.At(38, 30)) << "the application button's middle";
        // If the layout rectangle equals the one set, this is (22, 44), about 21 pixels from the
        // middle at (38, 30). A circle in a 36 pixel button has a radius of 18, so the point lies
        // outside it.
        EXPECT_EQ(kDrawSentinel, canvas.At(main.GetLayoutRect().left + 2, main.GetLayoutRect().bottom - 4))
            << "its corner";
        // An image smaller than the button is drawn at its size in the
        // middle: the round button shows around it.
        constexpr COLORREF kImage = RGB(9, 200, 9);
        // Centred in the 36 pixel button, the 24 pixel image covers columns 26 to 49. The probe at
        // left + 4, column 24, therefore lies just beside it and would show the image's colour
        // only if the image were stretched.
        looksdraw::MakeSolidStrip(main.GetImage(), {kImage}, 24, 24);
        canvas.Clear();
        main.OnDraw(&canvas.dc);
        EXPECT_EQ(kImage, canvas.At(38, 30)) << "the image in the middle";
        EXPECT_NE(kImage, canvas.At(main.GetLayoutRect().left + 4, 30)) << "the button around the image";

        // Zoom buttons: the glyph across the middle against the face beside it.
        for (BOOL zoomOut : {TRUE, FALSE}) {
            const CRect zoom(40, 20, 60, 40);
            canvas.Clear();
            drawer->OnDrawRibbonSliderZoomButton(&canvas.dc, NULL, zoom, zoomOut, FALSE, FALSE, FALSE);
            const CPoint centre = zoom.CenterPoint();
            double contrast = 0;
            // Five columns across the middle row are tried and the largest difference counts, so a
            // glyph a pixel or two off centre is still found. The face is sampled three rows below
            // the centre.
            for (int dx = -2; dx <= 2; ++dx)
                contrast = std::max(contrast, std::abs(Lightness(canvas.At(centre.x + dx, centre.y)) -
                                                       Lightness(canvas.At(centre.x, centre.y + 3))));
            EXPECT_GT(contrast, 0.25) << (zoomOut ? "zoom out" : "zoom in");
        }
    }
}

// An application button whose state the test sets.
class StateMainButton : public CRuzaRibbonMainButton {
public:
    // State 0 is idle, 1 highlighted, and 2 both highlighted and pressed, as it is when the mouse
    // holds the button down.
    BOOL IsHighlighted() const override { return state > 0; }
    BOOL IsPressed() const override { return state == 2; }
    int state = 0;
};

// The scenic application button's text reads on the button's fill in
// every look: white (over its shadow) on a dark fill, dark on a light one.
TEST_F(RibbonStyleArtTest, TheScenicButtonTextStandsOutFromItsFillInEveryLook) {
    const struct {
        const char* name;
        CRuntimeClass* base;  // a look of the layer, or NULL: the Office style
        int style;
    } looks[] = {{"base", RUNTIME_CLASS(CRuzaVisualManager), 0}, {"XP", RUNTIME_CLASS(CRuzaVisualManagerXP), 0},
                 {"2003", RUNTIME_CLASS(CRuzaVisualManager2003), 0}, {"2007 blue", NULL, 0},
                 {"2007 black", NULL, 1}, {"2007 aqua", NULL, 2}, {"2007 silver", NULL, 3},
                 {"2010 blue", NULL, 4}, {"2010 silver", NULL, 5}, {"2010 black", NULL, 6}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        // An entry with a class is one of the plain looks and ignores its style number; NULL means
        // that LoadStyle picks the look by number.
        if (l.base != NULL) {
            CRuzaVisualManager::SetDefaultManager(l.base);
            GetGlobalData().UpdateSysColors();
        } else {
            LoadStyle(l.style);
        }
        CRuzaRibbonBar bar;
        bar.SetScenicLook(TRUE);
        CRuzaRibbonMainButton main;
        main.SetParentRibbonBar(&bar);
        main.SetScenicText(L"File");
        // The text is measured with the font selected here, before the button is placed and drawn.
        // The old font is selected back afterwards, since the canvas lives on through the whole
        // loop and must not keep a font it does not own.
        CFont* oldFont = canvas.dc.SelectObject(&GetGlobalData().fontRegular);
        main.OnCalcTextSize(&canvas.dc);
        const CRect rect(10, 10, 70, 34);
        main.SetRect(rect);
        canvas.Clear();
        main.OnDraw(&canvas.dc);
        canvas.dc.SelectObject(oldFont);
        // The text's top row (its face: a shadow lies lower) against the
        // fill beside it on that row.
        double best = 0;
        COLORREF fill = kDrawSentinel;
        // The scan goes down row by row and stops after the first row that has any pixel unlike
        // the fill. The fill is read anew on each row, so a vertical gradient is not mistaken for
        // text. For this button the fill is read in column 13 and the text is sought in columns 18
        // to 61.
        for (int y = rect.top + 2; y < rect.bottom - 2 && best == 0; ++y) {
            fill = canvas.At(rect.left + 3, y);
            // The row's best contrast counts, so pale smoothed pixels at the edges of the letters
            // do not decide. If no row has any text, best stays 0 and the check below fails.
            for (int x = rect.left + 8; x < rect.right - 8; ++x)
                if (canvas.At(x, y) != fill) best = std::max(best, looksdraw::Contrast(canvas.At(x, y), fill));
        }
        EXPECT_GE(best, 4.5) << "fill " << std::hex << fill;
    }
}

// The scenic button's text colour comes from what the look knows of the
// fill it gives the button: beside the text, in every look and state, the
// fill the look answers is the one it paints.
TEST_F(RibbonStyleArtTest, TheLookAnswersTheScenicButtonFillItPaints) {
    const struct {
        const char* name;
        CRuntimeClass* base;
        int style;
    } looks[] = {{"base", RUNTIME_CLASS(CRuzaVisualManager), 0}, {"2003", RUNTIME_CLASS(CRuzaVisualManager2003), 0},
                 {"2007 blue", NULL, 0}, {"2007 black", NULL, 1}, {"2007 silver", NULL, 3},
                 {"2010 blue", NULL, 4}, {"2010 black", NULL, 6}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        // This local hides the fixture's own pointer, which is a LookProbe and could not hold the
        // plain looks.
        CRuzaVisualManager* look = NULL;
        if (l.base != NULL) {
            CRuzaVisualManager::SetDefaultManager(l.base);
            GetGlobalData().UpdateSysColors();
            look = CRuzaVisualManager::GetInstance();
        } else {
            look = LoadStyle(l.style);
        }
        CRuzaRibbonBar bar;
        bar.SetScenicLook(TRUE);
        StateMainButton main;
        main.SetParentRibbonBar(&bar);
        // A wide button, 60 x 24, and a small one, 28 x 18, so an answer that holds at one size
        // only does not pass.
        for (const CRect& rect : {CRect(10, 10, 70, 34), CRect(20, 12, 48, 30)}) {
            main.SetRect(rect);
            const int y = rect.CenterPoint().y;
            for (int state = 0; state < 3; ++state) {
                // The look reads the state through the two overridden queries, so this assignment
                // is all it takes to change it; no mouse or bar is involved.
                main.state = state;
                canvas.Clear();
                look->OnFillRibbonMainButton(&canvas.dc, &main);
                // Two points just inside the ends, the left edge itself and the centre, all on the
                // middle row. Where the look leaves the canvas bare the sentinel is turned into
                // CLR_INVALID, so there it has to answer that it has no colour.
                for (const CPoint& at : {CPoint(rect.left + 3, y), CPoint(rect.right - 4, y), CPoint(rect.left, y),
                                         rect.CenterPoint()})
                    EXPECT_EQ(canvas.At(at.x, at.y) == kDrawSentinel ? CLR_INVALID : canvas.At(at.x, at.y),
                              look->GetRibbonScenicMainButtonFill(&main, at))
                        << "state " << state << " at " << at.x << "," << at.y << " of a button " << rect.Width();
            }
        }
    }
}

// What a renderer answers for a point is what it paints there: art whose
// every pixel differs, cut into corners, sides and interior, drawn in its
// second state larger and smaller than itself, mirrored too; every pixel
// of the destination compared. Where the art is clear it answers no colour.
TEST_F(RibbonStyleArtTest, TheRendererAnswersTheColourItPaintsAtEveryPoint) {
    // The picture holds three states of 14 x 10 stacked one below the other. Red follows the
    // column, green the row and blue the state: the blues are 9, 89 and 169, and the largest red
    // is 13 * 16 + 5 = 213. No channel overflows, so no two opaque pixels share a colour.
    constexpr int kW = 14, kH = 10;
    auto art = [](int x, int y) {
        // With alpha 0 this pixel is clear, in each of the three states. It lies inside the
        // interior, columns 3 to 9 and rows 2 to 6, where the answer must be no colour as well.
        if (x == 7 && y % kH == 5) return 0u;  // one clear pixel in the interior
        return Opaque(RGB(x * 16 + 5, (y % kH) * 20 + 7, (y / kH) * 80 + 9));
    };
    for (const BOOL mirrored : {FALSE, TRUE}) {
        HBITMAP bitmap = MakeDib(kW, kH * 3, art);
        ASSERT_NE(bitmap, nullptr);
        CRuzaControlRenderer renderer;
        // The corner sizes, 3, 2, 4 and 3, differ between left and right and between top and
        // bottom, so a renderer that mirrored the picture but not its corner widths would be
        // caught.
        ASSERT_TRUE(renderer.Create(CRuzaControlRendererParams(bitmap, kRendererNoColor, CRect(0, 0, kW, kH),
                                                               CRect(3, 2, 4, 3), CRect(2, 1, 3, 2))));
        ::DeleteObject(bitmap);
        if (mirrored) ASSERT_TRUE(renderer.Mirror());
        // The sizes are 45 x 35, larger than the art, 11 x 9, smaller in both directions yet with
        // room for the corners (3 + 4 and 2 + 3), and the art's own 14 x 10.
        for (const CRect& dest : {CRect(5, 5, 50, 40), CRect(20, 10, 31, 19), CRect(8, 8, 8 + kW, 8 + kH)}) {
            canvas.Clear();
            renderer.Draw(&canvas.dc, dest, 1);
            int wrong = 0;
            // The loops go one pixel beyond the destination on all sides, where nothing is painted
            // and the renderer has to answer no colour.
            for (int y = dest.top - 1; y <= dest.bottom; ++y)
                for (int x = dest.left - 1; x <= dest.right; ++x) {
                    const COLORREF painted = canvas.At(x, y);
                    const COLORREF answer = renderer.ColorAt(dest, CPoint(x, y), 1);
                    // The && counts each mismatch but prints only the first three, so a broken
                    // mapping does not flood the log; the total is reported after the loops.
                    if (answer != (painted == kDrawSentinel ? CLR_INVALID : painted) && ++wrong <= 3)
                        ADD_FAILURE() << (mirrored ? "mirrored " : "") << "at " << x << "," << y << " of " << dest.Width()
                                      << "x" << dest.Height() << ": painted " << std::hex << painted << ", answered "
                                      << answer;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Corners as tall as the art leave the sides between them nothing to
// read: those strips stay unpainted, the renderer answers no colour there,
// and everywhere else it answers what it paints, in the second state.
TEST_F(RibbonStyleArtTest, SidesWithNoArtBetweenTallCornersStayUnpainted) {
    // The corners are 3 high at the top and 3 at the bottom, which uses up all 6 rows of a state
    // and leaves none for the sides.
    constexpr int kW = 12, kH = 6;
    HBITMAP bitmap = MakeDib(kW, kH * 2, [](int x, int y) { return Opaque(RGB(x * 20 + 5, y * 20 + 5, 90)); });
    ASSERT_NE(bitmap, nullptr);
    CRuzaControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(
        CRuzaControlRendererParams(bitmap, kRendererNoColor, CRect(0, 0, kW, kH), CRect(3, 3, 3, 3))));
    ::DeleteObject(bitmap);
    const CRect dest(10, 10, 40, 30);
    canvas.Clear();
    renderer.Draw(&canvas.dc, dest, 1);
    // In the 30 x 20 destination this is the band of rows 13 to 26 over the full width, the
    // interior included, since it would have to come from the same missing rows.
    EXPECT_TRUE(Untouched(CRect(dest.left, dest.top + 3, dest.right, dest.bottom - 3)));
    int wrong = 0;
    for (int y = dest.top; y < dest.bottom; ++y)
        for (int x = dest.left; x < dest.right; ++x) {
            const COLORREF painted = canvas.At(x, y);
            // An unpainted pixel is expected to be answered with CLR_INVALID, so the bare band is
            // held to the same rule as the corners.
            if (renderer.ColorAt(dest, CPoint(x, y), 1) != (painted == kDrawSentinel ? CLR_INVALID : painted)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// The application button's art, one pixel right and up: centred when it
// fits the button, stretched both ways into it when it does not, whatever
// the button's shape.
TEST_F(RibbonStyleArtTest, ApplicationArtIsCentredWhenItFitsElseStretched) {
    LookProbe* look = Load(0);
    CRuzaControlRenderer& renderer = Member<CRuzaControlRenderer>(look, "RIBBON/MAIN_BUTTON");
    // Each of the three images is 36 x 36, the size the alignment choice below is based on.
    MakeSolidRenderer(renderer, RibbonTags(3, 50), 4, 36, 36);
    CRuzaRibbonMainButton main;
    // In turn 40 x 24, wide enough but too low; 24 x 24, too small both ways; and 50 x 46, where
    // the art fits. The first shows that one short side is enough to have both directions
    // stretched.
    for (const CRect button : {CRect(20, 12, 60, 36), CRect(20, 12, 44, 36), CRect(10, 10, 60, 56)}) {
        SCOPED_TRACE(testing::Message() << "button " << button.Width() << " x " << button.Height());
        main.SetRect(button);
        canvas.Clear();
        look->OnFillRibbonMainButton(&canvas.dc, &main);
        DrawCanvas expected;
        CRect moved = button;
        moved.OffsetRect(1, -1);
        const int align = button.Width() >= 36 && button.Height() >= 36 ? CRuzaToolBarImages::alignCentre
                                                                           : CRuzaToolBarImages::alignStretch;
        // The expected picture comes from the same renderer, so this test is about the position
        // and the alignment the look chooses, not about how the renderer scales.
        renderer.FillInterior(&expected.dc, moved, align, align, 0);
        EXPECT_TRUE(canvas.Pixels() == expected.Pixels());
    }
}

}  // namespace

// The application image lies on the round face the look draws, the face
// and its ring showing beyond it all round: an image of 12 pixels on the
// button of the tab row alone (30) and on the one spanning the caption too
// (51), in every look.
TEST_F(RibbonStyleArtTest, TheApplicationImageLeavesTheRoundFaceAndItsRingInSight) {
    // The tag has to be a colour that none of the looks paints, because the image is later found
    // by looking for it.
    const COLORREF tag = RGB(250, 0, 250);
    // The plain looks, then the Office styles.
    const CRuntimeClass* plain[] = {NULL, RUNTIME_CLASS(CRuzaVisualManagerXP), RUNTIME_CLASS(CRuzaVisualManager2003)};
    const char* plainNames[] = {"base", "XP", "2003"};
    // Indexes 0 to 2 are the plain looks; from 3 on, the index less 3 picks the Office style, so a
    // style added to that list is covered without a change here.
    for (int l = 0; l < 3 + (int)std::size(looksdraw::kOfficeStyles); ++l) {
        if (l < 3) {
            CRuzaVisualManager::SetDefaultManager(const_cast<CRuntimeClass*>(plain[l]));
            CRuzaVisualManager::GetInstance();
        } else {
            LoadOffice(looksdraw::kOfficeStyles[l - 3]);
        }
        SCOPED_TRACE(l < 3 ? plainNames[l] : looksdraw::kOfficeStyles[l - 3].name);
        CRuzaRibbonMainButton main;
        looksdraw::MakeSolidRow(main.GetImage(), {tag}, 12, 12);
        for (const CRect button : {CRect(20, 15, 50, 45), CRect(60, 4, 111, 55)}) {
            SCOPED_TRACE(testing::Message() << "button " << button.Width());
            main.SetRect(button);
            canvas.Clear();
            main.OnDraw(&canvas.dc);
            // The image's place is found from its pixels and not computed, so the test does not
            // depend on how a look positions it. UnionRect ignores an empty rectangle, so starting
            // with an empty one is fine.
            CRect image;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 120; ++x)
                    if (canvas.At(x, y) == tag) image.UnionRect(image, CRect(x, y, x + 1, y + 1));
            // With no tagged pixel there would be no image to walk out from, so the test stops
            // here.
            ASSERT_FALSE(image.IsRectEmpty());
            // From each corner and each side's middle of the image outward:
            // the face's pixels (not the image's, not the canvas's) before
            // the canvas shows.
            const CPoint c = image.CenterPoint();
            // Eight directions, the centre being skipped. A positive step starts at right or
            // bottom, which are exclusive and so already outside the image; a negative one has to
            // step back by 1.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    CPoint at(dx < 0 ? image.left - 1 : dx > 0 ? image.right : c.x,
                              dy < 0 ? image.top - 1 : dy > 0 ? image.bottom : c.y);
                    int face = 0;
                    // The walk ends at the bare canvas or at the edge of the scanned area. For an
                    // image centred in a round button of 30 pixels it has about 9 pixels to go
                    // straight out, but only 4 or so diagonally, so the corners are the tight
                    // case.
                    for (; at.x >= 0 && at.x < 120 && at.y >= 0 && at.y < 60; at.Offset(dx, dy)) {
                        const COLORREF pixel = canvas.At(at.x, at.y);
                        if (pixel == kDrawSentinel) break;
                        if (pixel != tag) ++face;
                    }
                    // Two pixels are the least that lets both the face and its ring show beyond
                    // the image.
                    EXPECT_GE(face, 2) << "beyond the image towards " << dx << ", " << dy;
                }
        }
    }
}

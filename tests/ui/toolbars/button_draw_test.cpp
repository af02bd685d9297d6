// A toolbar button draws its image in its state.
#include "ui/toolbars/RuzaToolbarButton.h"

#include "../foundation/StripTestSupport.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using striptest::Canvas;
using striptest::kSentinel;

// The three channels differ from each other, so a grey rendering of the image can never come out
// as this colour. The tests rely on that to tell a greyed image from a plain one.
constexpr COLORREF kButtonImage = RGB(20, 200, 40);

// Fixture holding a strip with one plain 8 x 8 image at index 0, which the tests name as the image
// of their buttons. Draw() gives the pixel tests one fixed rectangle, so their coordinates can be
// worked out by hand.
class ButtonDraw : public striptest::StripTest {
protected:
    void SetUp() override {
        StripTest::SetUp();
        ASSERT_TRUE(images.SetImageSize(CSize(8, 8)));
        // The bitmap is made compatible with the screen and not with the memory DC below: a new
        // memory DC holds a monochrome bitmap, and a bitmap made from it would lose the colour.
        HDC screen = ::GetDC(NULL);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
        ::ReleaseDC(NULL, screen);
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        // The old bitmap is kept so that ours can be taken out of the DC again before AddImage.
        // GDI lets a bitmap be selected into only one DC at a time.
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        CBrush brush(kButtonImage);
        CRect all(0, 0, 8, 8);
        dc.FillRect(&all, &brush);
        ::SelectObject(dc.GetSafeHdc(), old);
        ASSERT_EQ(images.AddImage(bitmap), 0);
        ::DeleteObject(bitmap);
    }
    // Draws the button into a 16 x 16 rectangle at (4, 4).
    void Draw(CRuzaToolbarButton& button, Canvas& canvas, BOOL grayDisabled = FALSE) {
        // The strip has to be opened with BeginDraw before a button draws from it, and closed with
        // the same scope. A failed ASSERT here leaves only this helper, not the calling test.
        CRuzaImageDrawScope scope;
        ASSERT_TRUE(images.BeginDraw(scope));
        button.OnDraw(canvas.Dc(), CRect(4, 4, 20, 20), &images, TRUE, FALSE, FALSE, FALSE, grayDisabled);
        images.EndDraw(scope);
    }

    CRuzaToolBarImages images;
};

// Centring leaves (16 - 8) / 2 = 4 pixels on each side, so the image covers 4 + 4 = 8 up to and
// including 15. Pressed, it moves by one to 9..16, which is why (16, 16) gains the image colour
// and (8, 8) loses it.
TEST_F(ButtonDraw, TheImageIsCentredAndAPressedOneMovesDownRight) {
    // The offset belongs to the current look, so the second half of the test makes sense only when
    // that look asks for it.
    ASSERT_TRUE(CRuzaVisualManager::GetInstance()->IsOffsetPressedButton());
    CRuzaToolbarButton button(1, 0);
    Canvas canvas(24, 24);
    Draw(button, canvas);
    // The 8 x 8 image sits at (8, 8) in the 16 x 16 button at (4, 4).
    EXPECT_EQ(canvas.At(8, 8), kButtonImage);
    EXPECT_EQ(canvas.At(15, 15), kButtonImage);
    EXPECT_EQ(canvas.At(7, 7), kSentinel);
    EXPECT_EQ(canvas.At(16, 16), kSentinel);
    EXPECT_TRUE(button.m_bHorz);

    button.m_nStyle = CRuzaToolbarButton::kStylePressed;
    canvas.Fill(kSentinel);
    Draw(button, canvas);
    EXPECT_EQ(canvas.At(16, 16), kButtonImage);
    // The old corner is only required to have lost the image colour; a pressed button may paint a
    // background there.
    EXPECT_NE(canvas.At(8, 8), kButtonImage);
}

TEST_F(ButtonDraw, ADisabledButtonIsGreyedOnlyWhenAsked) {
    CRuzaToolbarButton button(1, 0);
    button.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
    Canvas canvas(24, 24);
    Draw(button, canvas, FALSE);
    EXPECT_EQ(canvas.At(12, 12), kButtonImage);
    canvas.Fill(kSentinel);
    Draw(button, canvas, TRUE);
    EXPECT_NE(canvas.At(12, 12), kButtonImage);
    // Differing from the image colour would also hold if nothing were drawn. Differing from the
    // sentinel as well shows that a changed image did arrive.
    EXPECT_NE(canvas.At(12, 12), kSentinel);
}

// Three separate reasons for drawing nothing: no image index, an index with the image flag off,
// and a good button with no strip. The canvas is not refilled in between, since each step must
// leave it untouched.
TEST_F(ButtonDraw, WithoutAnImageOrAStripNothingIsDrawn) {
    // A command no other button gave an image (buttons share images by command).
    CRuzaToolbarButton noImage(0x7C02, -1);
    Canvas canvas(24, 24);
    Draw(noImage, canvas);
    EXPECT_EQ(canvas.At(12, 12), kSentinel);
    CRuzaToolbarButton button(1, 0);
    button.m_bImage = FALSE;
    Draw(button, canvas);
    EXPECT_EQ(canvas.At(12, 12), kSentinel);
    button.m_bImage = TRUE;
    // OnDraw is called directly because Draw() passes the fixture's strip, and without a strip
    // there is nothing to open with BeginDraw.
    button.OnDraw(canvas.Dc(), CRect(4, 4, 20, 20), NULL);
    EXPECT_EQ(canvas.At(12, 12), kSentinel);
}

// Pixels of the rectangle that differ from the sentinel.
int InkIn(Canvas& canvas, CRect rect) {
    int ink = 0;
    // Right and bottom are exclusive, as in GDI, so CRect(0, 0, 80, 60) covers an 80 x 60 canvas
    // exactly and neighbouring rectangles count no pixel twice.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ink += canvas.At(x, y) != kSentinel ? 1 : 0;
    return ink;
}

TEST_F(ButtonDraw, SizesFollowTheTextAndTheSeparatorWidth) {
    Canvas canvas(8, 8);
    CDC* dc = canvas.Dc();
    // The expected widths are measured through this same DC, so the font stays selected for the
    // whole test and the numbers hold for whatever font the system supplies.
    CFont* previous = dc->SelectObject(&GetGlobalData().fontRegular);
    const CSize defaultSize(23, 22);
    const CSize open = dc->GetTextExtent(_T("Open"));

    CRuzaToolbarButton separator;
    separator.m_nStyle = TBBS_SEPARATOR;
    // A separator has no image and uses m_iImage for its width. 12 gives 12 x 22 on a horizontal
    // bar, while on a vertical one it keeps the default width of 23 and is 8 high. A stored 0
    // falls back to a width of 8.
    separator.m_iImage = 12;
    EXPECT_EQ(separator.OnCalculateSize(dc, defaultSize, TRUE), CSize(12, 22));
    EXPECT_EQ(separator.OnCalculateSize(dc, defaultSize, FALSE), CSize(23, 8));
    separator.m_iImage = 0;
    EXPECT_EQ(separator.OnCalculateSize(dc, defaultSize, TRUE), CSize(8, 22));

    CRuzaToolbarButton textOnly(0x7C01, -1, _T("&Open"));  // a command without an image
    textOnly.m_bText = TRUE;
    EXPECT_EQ(textOnly.OnCalculateSize(dc, defaultSize, TRUE), CSize(open.cx + 9, 22)) << "mnemonic marks take no room";
    // On a vertical bar the text runs downwards, so its length plus 9 becomes the height and the
    // width stays at the default 23.
    EXPECT_EQ(textOnly.OnCalculateSize(dc, defaultSize, FALSE), CSize(23, open.cx + 9));
    // A pair of marks measures as one mark; a single one, anywhere, as none.
    const struct {
        LPCTSTR text, measured;
    } marks[] = {{_T("R&&D"), _T("R&D")}, {_T("&&&Go"), _T("&Go")}, {_T("End&"), _T("End")}, {_T("a&&&&b"), _T("a&&b")}};
    // GetTextExtent counts every '&' as an ordinary character, so the measured column holds
    // exactly what should take room. In "&&&Go" the first two marks make one visible '&' and the
    // third vanishes, leaving "&Go".
    for (const auto& m : marks) {
        CRuzaToolbarButton button(0x7C02, -1, m.text);
        button.m_bText = TRUE;
        EXPECT_EQ(button.OnCalculateSize(dc, defaultSize, TRUE).cx, dc->GetTextExtent(m.measured).cx + 9) << m.text;
    }
    CRuzaToolbarButton withImage(1, 0, _T("Open"));
    withImage.m_bText = TRUE;
    // Beside an image the text adds its width plus 6 to the default width, where text alone took
    // its width plus 9. With the text flag off the label adds nothing, and a hidden button takes
    // no room at all.
    EXPECT_EQ(withImage.OnCalculateSize(dc, defaultSize, TRUE), CSize(23 + open.cx + 6, 22));
    withImage.m_bText = FALSE;
    EXPECT_EQ(withImage.OnCalculateSize(dc, defaultSize, TRUE), defaultSize);
    withImage.m_bVisible = FALSE;
    EXPECT_EQ(withImage.OnCalculateSize(dc, defaultSize, TRUE), CSize(0, 0));

    CRuzaToolbarButton under(1, 0, _T("Open"));
    under.m_bTextBelow = TRUE;
    // OnCalculateSize also fills m_sizeText, so it must run before that field is read. For a text
    // 28 wide, m_sizeText.cx is 34 and the button is max(23, 34) + 12 = 46 wide; the height is 22
    // plus the text height plus 1.
    const CSize size = under.OnCalculateSize(dc, defaultSize, TRUE);
    EXPECT_EQ(under.m_sizeText.cx, open.cx + 6);
    EXPECT_GT(under.m_sizeText.cy, 0);
    EXPECT_EQ(size, CSize(std::max(23, (int)open.cx + 6) + 12, 22 + under.m_sizeText.cy + 1));
    dc->SelectObject(previous);
}

TEST_F(ButtonDraw, TextGoesBesideOrUnderTheImage) {
    Canvas canvas(80, 60);
    CDC* dc = canvas.Dc();
    CFont* previous = dc->SelectObject(&GetGlobalData().fontRegular);
    // OnDraw must put the DC's text colour back after drawing its label; this value is compared
    // once the text has been drawn.
    const COLORREF dcText = dc->GetTextColor();
    CRuzaToolbarButton button(1, 0, _T("Wide"));
    CRuzaImageDrawScope scope;
    // One scope spans all three draws below, so the strip is closed only after the last of them.
    ASSERT_TRUE(images.BeginDraw(scope));
    button.OnDraw(dc, CRect(0, 0, 70, 20), &images);
    EXPECT_EQ(InkIn(canvas, CRect(0, 0, 80, 60)), 8 * 8) << "the show-text flag is off: the image alone";

    button.m_bText = TRUE;
    const CSize beside = button.OnCalculateSize(dc, CSize(23, 22), TRUE);
    canvas.Fill(kSentinel);
    button.OnDraw(dc, CRect(0, 0, beside.cx, 20), &images);
    // The image moves left in what the text leaves; the text starts after
    // the image.
    const int imageLeft = (beside.cx - dc->GetTextExtent(_T("Wide")).cx - 8) / 2 - 3;
    // The text width cancels out: the button is 23 + text + 6 wide, so the image starts at (29 -
    // 8) / 2 - 3 = 7 in any font. Row 10 lies within the image, which covers rows 6 to 13 of the
    // 20.
    EXPECT_EQ(canvas.At(imageLeft, 10), kButtonImage);
    EXPECT_EQ(canvas.At(imageLeft - 1, 10), kSentinel);
    EXPECT_GT(InkIn(canvas, CRect(imageLeft + 8 + 1, 0, beside.cx, 20)), 0);
    EXPECT_EQ(InkIn(canvas, CRect(0, 20, 80, 60)), 0);
    EXPECT_EQ(dc->GetTextColor(), dcText);
    canvas.Save("button_text_beside.png");

    // Under the image on a horizontal bar, whatever the show-text flag.
    button.m_bText = FALSE;
    button.m_bTextBelow = TRUE;
    // The size is taken again because moving the text under the image changes both dimensions and
    // m_sizeText.
    const CSize size = button.OnCalculateSize(dc, CSize(23, 22), TRUE);
    canvas.Fill(kSentinel);
    button.OnDraw(dc, CRect(0, 0, size.cx, size.cy), &images);
    images.EndDraw(scope);
    canvas.Save("button_text_under.png");
    const int imageTop = (8 + 6 - 8) / 2;
    // The image is centred in a band 6 taller than itself, which puts it at (14 - 8) / 2 = 3, rows
    // 3 to 10. The probe at row 7 hits its middle, and the text is looked for from row 14, where
    // the band ends.
    EXPECT_EQ(canvas.At(size.cx / 2, imageTop + 4), kButtonImage);
    EXPECT_GT(InkIn(canvas, CRect(0, imageTop + 8 + 3, size.cx, size.cy)), 0);
    dc->SelectObject(previous);
}

TEST_F(ButtonDraw, AVerticalMnemonicIsUnderlinedByHandWithKeyboardCues) {
    Canvas canvas(20, 60);
    CDC* dc = canvas.Dc();
    CFont* previous = dc->SelectObject(&GetGlobalData().fontRegular);
    TEXTMETRIC metrics = {};
    dc->GetTextMetrics(&metrics);
    CRuzaToolbarButton button(1, 0, _T("&Go"));
    button.m_bText = TRUE;
    const COLORREF ink = CRuzaVisualManager::GetInstance()->GetToolbarButtonTextColor(&button, 0);
    // The column below the image (3 + 8), centred on what is left of it.
    const int columnTop = 11 + std::max(0, (60 - 11 - (int)dc->GetTextExtent(_T("Go")).cx) / 2);
    // The text is turned so that its underline runs down the left side of the column centred on x
    // = 10. With a font height of 16 that is x = 2. If "Go" is 15 long, the column starts at 11 +
    // (49 - 15) / 2 = 28, and a "G" 8 wide puts the probed row at 28 + 4 = 32.
    const int x = 10 - metrics.tmHeight / 2;
    const int underlineY = columnTop + dc->GetTextExtent(_T("G")).cx / 2;

    CRuzaSystemData& data = GetGlobalData();
    // The cue flag is global to the program, so its value is kept here and put back at the end;
    // otherwise later tests would draw with this test's setting.
    const BOOL cues = data.showKeyboardCues;
    CRuzaImageDrawScope scope;
    ASSERT_TRUE(images.BeginDraw(scope));
    data.showKeyboardCues = TRUE;
    button.OnDraw(dc, CRect(0, 0, 20, 60), &images, FALSE);
    EXPECT_EQ(canvas.At(x, underlineY), ink);
    EXPECT_FALSE(button.m_bHorz);
    canvas.Fill(kSentinel);
    data.showKeyboardCues = FALSE;
    button.OnDraw(dc, CRect(0, 0, 20, 60), &images, FALSE);
    // The same button and the same pixel, with only the cue flag changed, so the ink found before
    // was the underline and not part of a letter.
    EXPECT_EQ(canvas.At(x, underlineY), kSentinel);
    images.EndDraw(scope);
    data.showKeyboardCues = cues;
    dc->SelectObject(previous);
}

// Fills strip with one image of the given size in the button colour.
void FillStrip(CRuzaToolBarImages& strip, CSize size) {
    // The size is set before the image is added, and callers clear the strip first. That makes the
    // new image index 0, which the buttons of these tests name and the last ASSERT checks.
    ASSERT_TRUE(strip.SetImageSize(size));
    HDC screen = ::GetDC(NULL);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(NULL, screen);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    CBrush brush(kButtonImage);
    CRect all(CPoint(0, 0), size);
    dc.FillRect(&all, &brush);
    ::SelectObject(dc.GetSafeHdc(), old);
    ASSERT_EQ(strip.AddImage(bitmap), 0);
    ::DeleteObject(bitmap);
}

// The commands list draws a user image of another size, and the shared
// images on a scaled screen, in the menu image cell: stretched to the menu
// image size, or centred in it when the shared images keep their own size.
TEST_F(ButtonDraw, TheCommandsListFitsTheImageToTheMenuImageCell) {
    struct Case {
        const char* name;
        BOOL user;
        CSize strip;
        double dpi;
        BOOL sharedKeepSize;
        BOOL stretched;  // else centred at its own size
    };
    // The second and last rows differ only in the user flag: with the keep-size setting on, a user
    // image is still stretched while a shared one is centred. The setting therefore concerns the
    // shared strip alone.
    const Case cases[] = {
        {"a user image larger than the menu images", TRUE, CSize(24, 24), 1.0, FALSE, TRUE},
        {"a user image on a scaled screen", TRUE, CSize(16, 15), 1.5, TRUE, TRUE},
        {"shared images scaled with the screen", FALSE, CSize(16, 15), 1.5, FALSE, TRUE},
        {"shared images kept at their size on a scaled screen", FALSE, CSize(16, 15), 1.5, TRUE, FALSE},
    };
    CRuzaSystemData& data = GetGlobalData();
    const double dpi = data.dpiScale;
    const BOOL scaling = data.imageScaling;
    const BOOL keepSize = CRuzaToolBar::m_bDontScaleImages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaToolBarImages& strip = c.user ? CRuzaToolBar::GetUserImages() : CRuzaToolBar::GetImages();
        // Bars of other tests may have filled the strip: it is put back.
        CRuzaToolBarImages saved;
        // An empty strip is remembered as such, because then there is nothing to copy out or back,
        // only an image size to restore.
        const BOOL hadImages = strip.GetCount() > 0;
        if (hadImages)
            ASSERT_TRUE(strip.CopyTo(saved));
        const CSize stripSize = strip.GetImageSize();
        strip.Clear();
        FillStrip(strip, c.strip);
        // The filled strip holds one image, so a menu strip that also had just one could not be
        // told from it by count.
        ASSERT_NE(CRuzaToolBar::GetMenuImages().GetCount(), 1) << "the list would take the menu strip";
        data.dpiScale = c.dpi;
        data.imageScaling = TRUE;
        CRuzaToolBar::m_bDontScaleImages = c.sharedKeepSize;
        // Read only after the scale and the flags are set, so that the expected rectangle uses the
        // cell size of this case and not that of the previous state.
        const CSize menu = CRuzaToolBar::GetMenuImageSize();
        ASSERT_NE(menu, c.strip) << "the case needs a cell of another size";

        // The last argument locks the button. A locked button neither registers its image for the
        // command nor looks one up, so one case cannot hand its image to the next.
        CRuzaToolbarButton button(0x7C10, 0, _T(""), c.user, TRUE);
        Canvas canvas(80, 40);
        button.OnDrawOnCustomizeList(canvas.Dc(), CRect(0, 0, 80, 40), FALSE);
        // The box starts inside out, so the first matching pixel sets all four sides: a hit at (3,
        // 3) gives 3, 3, 4, 4. Right and bottom are one past the pixel. With no hit it stays
        // inverted and cannot equal the expected box.
        CRect ink(80, 40, -1, -1);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                if (canvas.At(x, y) == kButtonImage)
                    ink = CRect(std::min<int>(ink.left, x), std::min<int>(ink.top, y),
                                std::max<int>(ink.right, x + 1), std::max<int>(ink.bottom, y + 1));
        // The cell starts at (3, 3). A 16 x 15 image centred in a 24 x 24 cell, for example,
        // starts at 3 + 8 / 2 = 7 across and 3 + 9 / 2 = 7 down, with the odd pixel left below.
        const CRect expected = c.stretched ? CRect(CPoint(3, 3), menu)
                                           : CRect(CPoint(3 + (menu.cx - c.strip.cx) / 2,
                                                          3 + (menu.cy - c.strip.cy) / 2),
                                                   c.strip);
        auto sides = [](const CRect& r) { return std::vector<LONG>{r.left, r.top, r.right, r.bottom}; };
        EXPECT_EQ(sides(ink), sides(expected)) << "left, top, right, bottom";

        // The size is set back even when there were no images, since an empty strip gets nothing
        // from saved. This happens inside the loop so that each case starts from the state before
        // the test.
        strip.Clear();
        strip.SetImageSize(stripSize);
        if (hadImages)
            saved.CopyTo(strip);
        data.dpiScale = dpi;
        data.imageScaling = scaling;
        CRuzaToolBar::m_bDontScaleImages = keepSize;
    }
}

// A look that wants grey images.
class CGreyButtonImagesLook : public CRuzaVisualManager {
    // The look is passed to SetDefaultManager as a runtime class, so it needs the dynamic creation
    // support this macro declares.
    DECLARE_DYNCREATE(CGreyButtonImagesLook)
public:
    BOOL IsGrayscaleImages() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CGreyButtonImagesLook, CRuzaVisualManager)

// The commands list draws its images grey when the look wants grey images,
// as the bars do.
TEST_F(ButtonDraw, TheCommandsListDrawsGreyImagesForAGreyLook) {
    CRuzaToolBarImages& strip = CRuzaToolBar::GetUserImages();
    CRuzaToolBarImages saved;
    const BOOL hadImages = strip.GetCount() > 0;
    if (hadImages)
        ASSERT_TRUE(strip.CopyTo(saved));
    const CSize stripSize = strip.GetImageSize();
    strip.Clear();
    // Filled at the menu image size, so the image fits the cell without stretching and its middle
    // is a plain, unblended pixel.
    FillStrip(strip, CRuzaToolBar::GetMenuImageSize());
    CRuzaToolbarButton button(0x7C11, 0, _T(""), TRUE, TRUE);
    const CPoint middle(3 + CRuzaToolBar::GetMenuImageSize().cx / 2, 3 + CRuzaToolBar::GetMenuImageSize().cy / 2);
    // The plain pass comes first as the control: the same button and pixel show the full colour,
    // so the grey in the second pass comes from the look alone.
    for (BOOL grey : {FALSE, TRUE}) {
        SCOPED_TRACE(grey ? "grey look" : "plain look");
        CRuzaVisualManager::SetDefaultManager(grey ? RUNTIME_CLASS(CGreyButtonImagesLook) : NULL);
        Canvas canvas(80, 40);
        button.OnDrawOnCustomizeList(canvas.Dc(), CRect(0, 0, 80, 40), FALSE);
        const COLORREF at = canvas.At(middle.x, middle.y);
        if (grey) {
            EXPECT_NE(at, kButtonImage);
            EXPECT_TRUE(GetRValue(at) == GetGValue(at) && GetGValue(at) == GetBValue(at)) << std::hex << at;
        } else {
            EXPECT_EQ(at, kButtonImage);
        }
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
    strip.Clear();
    strip.SetImageSize(stripSize);
    if (hadImages)
        saved.CopyTo(strip);
}

// Command 100 is editable at the start and refused at the end, with only the protected list
// changed between. The list is static and shared by all buttons, so it is emptied again before the
// test ends.
TEST(ButtonModel, StandardAndProtectedCommandsAreNotEditable) {
    EXPECT_TRUE(CRuzaToolbarButton(100, 0).IsEditable());
    CRuzaToolbarButton locked(100, 0, NULL, FALSE, TRUE);
    EXPECT_TRUE(locked.IsEditable()) << "a locked button's command decides";
    EXPECT_FALSE(CRuzaToolbarButton(0xE110, 0).IsEditable()) << "a recently used file";
    EXPECT_FALSE(CRuzaToolbarButton(0xF060, 0).IsEditable()) << "a system command";
    CRuzaToolbarButton::m_lstProtectedCommands.AddTail(100);
    EXPECT_FALSE(CRuzaToolbarButton(100, 0).IsEditable());
    CRuzaToolbarButton::m_lstProtectedCommands.RemoveAll();
}

}  // namespace

namespace {
// Looks that leave the chevron's background alone, with dark or light text.
class CBareChevronLook : public CRuzaVisualManager {
    // Both background hooks are empty, so the glyphs are the only ink a chevron leaves. Without
    // that it could not be compared with glyphs drawn on a bare canvas.
    DECLARE_DYNCREATE(CBareChevronLook)
public:
    void OnDrawButtonBorder(CDC*, CRuzaToolbarButton*, CRect, int) override {}
    void OnFillButtonInterior(CDC*, CRuzaToolbarButton*, CRect, int) override {}
};
IMPLEMENT_DYNCREATE(CBareChevronLook, CRuzaVisualManager)

class CLightTextChevronLook : public CBareChevronLook {
    DECLARE_DYNCREATE(CLightTextChevronLook)
public:
    COLORREF GetToolbarButtonTextColor(CRuzaToolbarButton*, int) override { return RGB(200, 220, 193); }
};
IMPLEMENT_DYNCREATE(CLightTextChevronLook, CBareChevronLook)
}  // namespace

// The chevron draws the arrow of its customize command at the bottom (left
// on a vertical bar) and the double chevron of its hidden buttons at the top
// (right), one pixel further while pushed, twice as large with large icons
// and white under a light text colour: pixel for pixel the glyphs drawn
// centred in those places.
TEST_F(ButtonDraw, TheChevronPlacesItsGlyphs) {
    struct Case {
        const char* name;
        BOOL command, hidden, horz, pushed, large, light;
    };
    const Case cases[] = {
        {"arrow, horizontal", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE},
        {"arrow, vertical", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE},
        {"chevron, horizontal", FALSE, TRUE, TRUE, FALSE, FALSE, FALSE},
        {"chevron, vertical", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE},
        {"both, pushed, horizontal", TRUE, TRUE, TRUE, TRUE, FALSE, FALSE},
        {"both, pushed, vertical", TRUE, TRUE, FALSE, TRUE, FALSE, FALSE},
        {"both, large icons", TRUE, TRUE, TRUE, FALSE, TRUE, FALSE},
        {"both, light text", TRUE, TRUE, TRUE, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaVisualManager::SetDefaultManager(c.light ? RUNTIME_CLASS(CLightTextChevronLook)
                                                      : RUNTIME_CLASS(CBareChevronLook));
        CRuzaToolBar::SetLargeIcons(c.large);
        // A command of 0 leaves out the arrow, and an empty list of hidden buttons leaves out the
        // double chevron, so each glyph can be tested alone.
        CCustomizeButton chevron(c.command ? 100 : 0, _T("Customize"));
        CRuzaToolbarButton hidden(5, 0);
        if (c.hidden) chevron.m_lstInvisibleButtons.AddTail(&hidden);
        if (c.pushed) chevron.m_nStyle = CRuzaToolbarButton::kStylePressed;
        const int margin = CRuzaVisualManager::GetInstance()->GetToolbarCustomizeButtonMargin();
        CSize glyph = CRuzaMenuGlyphImages::GetSize();
        if (c.large) glyph = CSize(glyph.cx * 2, glyph.cy * 2);
        // Across the bar the rectangle is just as wide as one glyph and its margins; along the bar
        // it is 40 long, which leaves the two glyphs at opposite ends.
        const CRect rect = c.horz ? CRect(5, 5, 5 + glyph.cx + 2 * margin, 45)
                                  : CRect(5, 5, 45, 5 + glyph.cy + 2 * margin);
        Canvas drawn(60, 60), expected(60, 60);
        chevron.OnDraw(drawn.Dc(), rect, NULL, c.horz);
        const int state = c.light ? CRuzaMenuGlyphImages::stateWhite : CRuzaMenuGlyphImages::stateBlack;
        const CSize push = c.pushed ? CSize(1, 1) : CSize(0, 0);
        if (c.command) {
            // The glyph's place is cut from one end of the rectangle. With a glyph 9 high and a
            // margin of 2, top becomes 45 - 9 - 4 = 32, so the arrow is centred in rows 32 to 44,
            // then moved by the push.
            CRect place = rect;
            if (c.horz) place.top = place.bottom - glyph.cy - 2 * margin;
            else place.right = place.left + glyph.cx + 2 * margin;
            CRuzaMenuGlyphImages::DrawCentered(expected.Dc(), c.horz ? 0 : 9, place + push, state, glyph);
        }
        if (c.hidden) {
            CRect place = rect;
            if (c.horz) place.bottom = place.top + glyph.cy + 2 * margin;
            else place.left = place.right - glyph.cx - 2 * margin;
            CRuzaMenuGlyphImages::DrawCentered(expected.Dc(), c.horz ? 11 : 8, place + push, state, glyph);
        }
        int differing = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) differing += drawn.At(x, y) != expected.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        // Two blank canvases would also match pixel for pixel, so the expected one must hold some
        // ink.
        EXPECT_GT(InkIn(expected, CRect(0, 0, 60, 60)), 0);
        // The list points at a button on the stack that is destroyed before the chevron, because
        // it was declared later. Emptying the list keeps the chevron from holding a dead pointer.
        chevron.m_lstInvisibleButtons.RemoveAll();
    }
    CRuzaToolBar::SetLargeIcons(FALSE);
    CRuzaVisualManager::SetDefaultManager(NULL);
}

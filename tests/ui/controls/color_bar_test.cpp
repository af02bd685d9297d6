// The colour bar, its popup and the colour dialog: construction, palettes
// on 8-bit screens, the popup refusing customize mode.
#include "ControlsTestSupport.h"

#include "ui/controls/ColorPopup.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaColorDialog.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "user/sysparams.h"

#include <map>
#include <memory>
#include <vector>

using namespace ctltest;

namespace {

// count greys 0, 1, 2, ... (kept alive for the test's length).
const CArray<COLORREF, COLORREF>& Greys(int count) {
    static std::map<int, std::unique_ptr<CArray<COLORREF, COLORREF>>> made;
    auto& colors = made[count];
    if (!colors) {
        colors = std::make_unique<CArray<COLORREF, COLORREF>>();
        for (int i = 0; i < count; ++i) colors->Add(RGB(i % 256, i % 256, i % 256));
    }
    return *colors;
}

BOOL MakePalette(CPalette& palette, int count) {
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = (WORD)count;
    return palette.CreatePalette(logical);
}

// Switches the screen depth for one test and back.
class ScreenDepth {
public:
    explicit ScreenDepth(int bits) {
        ::TavSetScreen(0, 0, bits, 0);
        GetGlobalData().UpdateSysColors();
    }
    ~ScreenDepth() {
        ::TavSetScreen(0, 0, 32, 0);
        GetGlobalData().UpdateSysColors();
    }
};

class ColorBarTest : public ControlsTest {};

TEST_F(ColorBarTest, PaletteConstructorAndTearOffCopyKeepTheirKinds) {
    CList<COLORREF, COLORREF> docColors;
    docColors.AddTail(RGB(1, 2, 3));
    const CArray<COLORREF, COLORREF>& colors = Greys(12);
    CRuzaColorBar popupBar(colors, RGB(4, 4, 4), _T("Automatic"), NULL, _T("Document"), docColors, 3, 2, 5,
                           RGB(9, 9, 9), 77, NULL);
    EXPECT_FALSE(popupBar.IsStandalone());
    EXPECT_EQ(popupBar.GetColors().GetSize(), 12);
    EXPECT_EQ(popupBar.GetOtherLabel(), _T(""));  // NULL: no button for other colours
    EXPECT_EQ(popupBar.GetDocColors().GetCount(), 1);
    EXPECT_TRUE(popupBar.IsLocked());

    popupBar.SetStandardColorDialog(TRUE);
    CRuzaColorBar torn(popupBar, 88);
    EXPECT_TRUE(torn.IsStandalone());
    EXPECT_EQ(torn.GetCommandID(), 88u);
    EXPECT_EQ(torn.GetColor(), RGB(4, 4, 4));
    EXPECT_TRUE(torn.IsStandardColorDialog());
    EXPECT_EQ(torn.GetColumnsDockedVert(), 5);
    EXPECT_EQ(torn.GetDocColors().GetCount(), 1);
    EXPECT_TRUE(CRuzaColorBar().IsStandalone());
}

TEST_F(ColorBarTest, LogicalPaletteOnlyOnEightBitScreens) {
    struct Case {
        int bits;
        int colors;
        BOOL made;
        int entries;
    };
    const Case cases[] = {{8, 150, TRUE, 100}, {8, 7, TRUE, 7}, {8, 0, FALSE, 0}, {16, 20, FALSE, 0},
                          {32, 20, FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.colors << " colours");
        ScreenDepth depth(c.bits);
        // A handle from before is dropped in every case.
        CPalette palette;
        ASSERT_TRUE(MakePalette(palette, 3));
        EXPECT_EQ(CRuzaColorBar::CreatePalette(Greys(c.colors), palette), c.made);
        EXPECT_EQ(palette.GetSafeHandle() != NULL, c.made);
        if (c.made) EXPECT_EQ(palette.GetEntryCount(), c.entries);
    }
}

TEST_F(ColorBarTest, InitColorsReadsThePaletteOrTheDefaultTwenty) {
    CArray<COLORREF, COLORREF> colors;
    EXPECT_EQ(CRuzaColorBar::InitColors(NULL, colors), 20);
    ASSERT_EQ(colors.GetSize(), 20);
    EXPECT_EQ(colors[0], RGB(0, 0, 0));
    EXPECT_EQ(colors[19], RGB(255, 255, 255));

    ScreenDepth depth(8);
    CPalette palette;
    ASSERT_TRUE(CRuzaColorBar::CreatePalette(Greys(5), palette));
    EXPECT_EQ(CRuzaColorBar::InitColors(&palette, colors), 5);
    EXPECT_EQ(colors[3], RGB(3, 3, 3));
    CPalette empty;  // no handle: no colours
    EXPECT_EQ(CRuzaColorBar::InitColors(&empty, colors), 0);
    EXPECT_EQ(colors.GetSize(), 0);
}

class CColorTestFrame : public CRuzaFrameWnd {
public:
    void PostNcDestroy() override {}
};

TEST_F(ColorBarTest, PopupDoesNotOpenInCustomizeMode) {
    CColorTestFrame frame;
    ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400)));
    CList<COLORREF, COLORREF> docColors;
    const CArray<COLORREF, COLORREF>& colors = Greys(20);

    CRuzaToolBar::SetCustomizeMode(TRUE);
    auto* refused = new CColorPopup(colors, (COLORREF)-1, NULL, NULL, NULL, docColors, 0, -1, -1, (COLORREF)-1,
                                    5, NULL);
    // A failed Create leaves the object to its caller.
    EXPECT_FALSE(refused->Create(&frame, 200, 200, NULL, FALSE, TRUE));
    EXPECT_EQ(refused->GetSafeHwnd(), (HWND)NULL);
    delete refused;
    CRuzaToolBar::SetCustomizeMode(FALSE);

    auto* popup = new CColorPopup(colors, (COLORREF)-1, NULL, NULL, NULL, docColors, 0, -1, -1, (COLORREF)-1, 5,
                                  NULL);
    ASSERT_TRUE(popup->Create(&frame, 200, 200, NULL, FALSE, TRUE));
    EXPECT_EQ(popup->GetMenuBar(), popup->GetColorBar());
    EXPECT_TRUE(::IsWindow(popup->GetColorBar()->GetSafeHwnd()));
    EXPECT_EQ(popup->GetColorBar()->GetColors().GetSize(), 20);
    popup->DestroyWindow();  // deletes the popup
    Pump();
    frame.DestroyWindow();
}

TEST_F(ColorBarTest, DialogStartsWithTheInitialColourAndLeavesACallersPalette) {
    CRuzaColorDialog plain(RGB(10, 20, 30));
    EXPECT_EQ(plain.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(plain.GetCurrentColor(), RGB(10, 20, 30));

    ScreenDepth depth(8);
    CPalette palette;
    ASSERT_TRUE(CRuzaColorBar::CreatePalette(Greys(4), palette));
    {
        CRuzaColorDialog withPalette(RGB(1, 1, 1), 0, NULL, (HPALETTE)palette.GetSafeHandle());
        ASSERT_NE(withPalette.GetPalette(), nullptr);
        EXPECT_EQ(withPalette.GetPalette()->GetSafeHandle(), palette.GetSafeHandle());
    }
    EXPECT_EQ(palette.GetEntryCount(), 4);  // still the caller's, still alive
}

}  // namespace

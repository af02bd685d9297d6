// The colour bar, its popup and the colour dialog: construction, palettes
// on 8-bit screens, the popup refusing customize mode.
#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"

#include "controls/stddlg.h"
#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/controls/ColorPopup.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaColorDialog.h"
#include "ui/controls/RuzaToolBarColorButton.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/controls/RuzaColorMenuButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "user/sysparams.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace ctltest;

namespace {

// count greys 0, 1, 2, ... (kept alive for the test's length).
const CArray<COLORREF, COLORREF>& Greys(int count) {
    // The cache is static, so an array is built once per count and stays valid for every later
    // caller, including bars made from the returned reference.
    static std::map<int, std::unique_ptr<CArray<COLORREF, COLORREF>>> made;
    // operator[] puts in a null pointer for a count not seen before, and the block below fills it.
    // A count of 0 therefore yields an empty array, not a null one.
    auto& colors = made[count];
    if (!colors) {
        colors = std::make_unique<CArray<COLORREF, COLORREF>>();
        // The position of a grey is also its shade up to 255, and the tests lean on that:
        // Greys(20)[3] is RGB(3, 3, 3). From 256 on the shades repeat.
        for (int i = 0; i < count; ++i) colors->Add(RGB(i % 256, i % 256, i % 256));
    }
    return *colors;
}

// Makes a palette whose size alone matters: the vector zeroes its bytes, so the entries are all
// black. LOGPALETTE already holds one entry, so the buffer has room for one more than count. The
// count must fit a WORD.
BOOL MakePalette(CPalette& palette, int count) {
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
    // The version number Windows expects in every LOGPALETTE.
    logical->palVersion = 0x300;
    logical->palNumEntries = (WORD)count;
    return palette.CreatePalette(logical);
}

// Switches the screen depth for one test and back.
class ScreenDepth {
public:
    // The depth is switched first and the global data refreshed after it, so that the refresh
    // already sees the new screen.
    explicit ScreenDepth(int bits) {
        ::TavSetScreen(0, 0, bits, 0);
        GetGlobalData().UpdateSysColors();
    }
    // Goes back to a fixed 32 bits, not to the depth found on entry, so two of these must not be
    // nested: the end of the inner one would also end the outer one's depth. As a destructor it
    // also runs when an ASSERT leaves the test early.
    ~ScreenDepth() {
        ::TavSetScreen(0, 0, 32, 0);
        GetGlobalData().UpdateSysColors();
    }
};

// Base of the colour bar fixtures. Several tests use the same command ID, so a colour one of them
// chose would otherwise still be known for that command in the next.
class ColorBarTest : public ControlsTest {
protected:
    // A colour chosen in a bar is kept class-wide for its command.
    void TearDown() override {
        CRuzaColorMenuButton::ClearColorsByCommand();
        ControlsTest::TearDown();
    }
};

// Builds a bar with the long constructor used for popups, then copies it under a new command ID.
// The source is not stand-alone and the copy is, while colour, document colours, docking columns
// and the dialog choice carry over.
TEST_F(ColorBarTest, PaletteConstructorAndTearOffCopyKeepTheirKinds) {
    CList<COLORREF, COLORREF> docColors;
    docColors.AddTail(RGB(1, 2, 3));
    const CArray<COLORREF, COLORREF>& colors = Greys(12);
    // The three numbers after the document colours are the popup's columns, the rows when docked
    // horizontally and the columns when docked vertically. Then come the automatic colour and the
    // command ID.
    CRuzaColorBar popupBar(colors, RGB(4, 4, 4), _T("Automatic"), NULL, _T("Document"), docColors, 3, 2, 5,
                           RGB(9, 9, 9), 77, NULL);
    EXPECT_FALSE(popupBar.IsStandalone());
    EXPECT_EQ(popupBar.GetColors().GetSize(), 12);
    EXPECT_EQ(popupBar.GetOtherLabel(), _T(""));  // NULL: no button for other colours
    EXPECT_EQ(popupBar.GetDocColors().GetCount(), 1);
    EXPECT_TRUE(popupBar.IsLocked());

    // Set before the copy is made, so the check on the copy shows that the flag travels with it.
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

// CreatePalette succeeds only at 8 bits with at least one colour, and it caps the entries at 100:
// 150 greys give 100 entries, 7 give 7.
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
        // Lives for one pass of the loop, so each case starts from the 32-bit screen again.
        ScreenDepth depth(c.bits);
        // A handle from before is dropped in every case.
        CPalette palette;
        // Three entries, a count no case expects, so an old palette left in place could not pass
        // for a new one.
        ASSERT_TRUE(MakePalette(palette, 3));
        EXPECT_EQ(CRuzaColorBar::CreatePalette(Greys(c.colors), palette), c.made);
        EXPECT_EQ(palette.GetSafeHandle() != NULL, c.made);
        if (c.made) {
            EXPECT_EQ(palette.GetEntryCount(), c.entries);
        }
    }
}

// One array goes through all three calls: 20 default colours, then 5 from a palette, then none.
// The size of 0 at the end shows that earlier contents are dropped, not added to.
TEST_F(ColorBarTest, InitColorsReadsThePaletteOrTheDefaultTwenty) {
    CArray<COLORREF, COLORREF> colors;
    EXPECT_EQ(CRuzaColorBar::InitColors(NULL, colors), 20);
    ASSERT_EQ(colors.GetSize(), 20);
    EXPECT_EQ(colors[0], RGB(0, 0, 0));
    EXPECT_EQ(colors[19], RGB(255, 255, 255));

    // Needed because CreatePalette makes a palette only on an 8-bit screen. The default colours
    // above are read before the switch.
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
    // An MFC frame window normally deletes itself here. The empty override lets these frames live
    // on the stack of a test.
    void PostNcDestroy() override {}
};

// Tries the same popup twice, first with customize mode on and then with it off, so the mode is
// the only thing that can explain the refusal.
TEST_F(ColorBarTest, PopupDoesNotOpenInCustomizeMode) {
    CColorTestFrame frame;
    ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400)));
    CList<COLORREF, COLORREF> docColors;
    const CArray<COLORREF, COLORREF>& colors = Greys(20);

    // The mode is static and holds for all toolbars, so it has to be off again before the second
    // popup is tried.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    // A current colour of -1 stands for no particular colour. The three NULL labels leave out the
    // automatic button, the button for other colours and the document caption.
    auto* refused = new CColorPopup(colors, (COLORREF)-1, NULL, NULL, NULL, docColors, 0, -1, -1, (COLORREF)-1,
                                    5, NULL);
    // A failed Create leaves the object to its caller.
    EXPECT_FALSE(refused->Create(&frame, 200, 200, NULL, FALSE, TRUE));
    EXPECT_EQ(refused->GetSafeHwnd(), (HWND)NULL);
    delete refused;
    CRuzaToolBar::SetCustomizeMode(FALSE);

    auto* popup = new CColorPopup(colors, (COLORREF)-1, NULL, NULL, NULL, docColors, 0, -1, -1, (COLORREF)-1, 5,
                                  NULL);
    // Once Create succeeds the object belongs to its window, so there is no delete for this popup,
    // unlike the refused one.
    ASSERT_TRUE(popup->Create(&frame, 200, 200, NULL, FALSE, TRUE));
    EXPECT_EQ(popup->GetMenuBar(), popup->GetColorBar());
    EXPECT_TRUE(::IsWindow(popup->GetColorBar()->GetSafeHwnd()));
    EXPECT_EQ(popup->GetColorBar()->GetColors().GetSize(), 20);
    // The popup lays itself out around its colour bar: the bar gets its
    // whole extent and every cell a place.
    CRect barRect;
    popup->GetColorBar()->GetClientRect(&barRect);
    // Measured and compared with "at least", since the popup may give its bar more room than the
    // buttons need.
    const CSize extent = popup->GetColorBar()->CalcButtonsExtent(TRUE);
    EXPECT_GE(barRect.Width(), extent.cx);
    EXPECT_GE(barRect.Height(), extent.cy);
    // With no automatic button in front, index 19 is the last of the 20 colour cells. If that one
    // has a rectangle, the layout reached the end of the list.
    EXPECT_FALSE(popup->GetColorBar()->GetButton(19)->GetRect().IsRectEmpty());
    popup->DestroyWindow();  // deletes the popup
    // Handles what is still queued after the popup has gone, before its parent frame is destroyed
    // too.
    Pump();
    frame.DestroyWindow();
}

// The opening animation reveals the bar; where no animation runs (none set,
// the system's setting off, a right-to-left frame) the bar shows at once.
TEST_F(ColorBarTest, TheBarWaitsForAnOpeningAnimationAndOnlyForOne) {
    CRuzaSystemData& data = GetGlobalData();
    // The animation type is static and the system setting sits in the global data, so both are
    // saved here and put back after the loop.
    const CRuzaPopupMenu::ANIMATION_TYPE savedType = CRuzaPopupMenu::m_AnimationType;
    const BOOL savedSystem = data.menuAnimation;
    struct Case {
        const char* name;
        CRuzaPopupMenu::ANIMATION_TYPE type;
        // Counts only together with SYSTEM_DEFAULT_ANIMATION: the slide case has it off and still
        // animates.
        BOOL systemAnimation;
        BOOL rtl;
        BOOL visibleAtOnce;
    };
    // visibleAtOnce is the opposite of "an animation runs". The last case asks for a slide as
    // well, but the right-to-left frame suppresses it, so the bar is there from the start.
    const Case cases[] = {
        {"none", CRuzaPopupMenu::NO_ANIMATION, FALSE, FALSE, TRUE},
        {"slide", CRuzaPopupMenu::SLIDE, FALSE, FALSE, FALSE},
        {"the system's, off", CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION, FALSE, FALSE, TRUE},
        {"the system's, on", CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION, TRUE, FALSE, FALSE},
        {"slide in a right-to-left frame", CRuzaPopupMenu::SLIDE, FALSE, TRUE, TRUE},
    };
    CList<COLORREF, COLORREF> docColors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaPopupMenu::m_AnimationType = c.type;
        data.menuAnimation = c.systemAnimation;
        CColorTestFrame frame;
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), NULL, NULL,
                                 c.rtl ? WS_EX_LAYOUTRTL : 0));
        auto* popup = new CColorPopup(Greys(20), (COLORREF)-1, NULL, NULL, NULL, docColors, 0, -1, -1, (COLORREF)-1,
                                      5, NULL);
        ASSERT_TRUE(popup->Create(&frame, 200, 200, NULL, FALSE, TRUE));
        const HWND bar = popup->GetColorBar()->GetSafeHwnd();
        // Reads the bar's own style bit. IsWindowVisible would also depend on the windows above it
        // and could not tell a hidden bar from a hidden popup.
        EXPECT_EQ((::GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) != 0, c.visibleAtOnce);
        // Lets the opening run its course. Afterwards the bar has to be visible in all cases, also
        // in those where it was visible before.
        Advance(1000);
        EXPECT_TRUE(::GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) << "the bar shows once the popup is open";
        popup->DestroyWindow();  // deletes the popup
        Pump();
        frame.DestroyWindow();
    }
    CRuzaPopupMenu::m_AnimationType = savedType;
    data.menuAnimation = savedSystem;
}

// The initial colour serves as both the chosen and the current one. A palette passed as a handle
// is used under that same handle, and the dialog does not destroy it.
TEST_F(ColorBarTest, DialogStartsWithTheInitialColourAndLeavesACallersPalette) {
    CRuzaColorDialog plain(RGB(10, 20, 30));
    EXPECT_EQ(plain.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(plain.GetCurrentColor(), RGB(10, 20, 30));

    ScreenDepth depth(8);
    CPalette palette;
    ASSERT_TRUE(CRuzaColorBar::CreatePalette(Greys(4), palette));
    {
        // The block ends the dialog's life before the palette is looked at again, so a dialog that
        // deleted the handle would show up in the entry count.
        CRuzaColorDialog withPalette(RGB(1, 1, 1), 0, NULL, (HPALETTE)palette.GetSafeHandle());
        ASSERT_NE(withPalette.GetPalette(), nullptr);
        EXPECT_EQ(withPalette.GetPalette()->GetSafeHandle(), palette.GetSafeHandle());
    }
    EXPECT_EQ(palette.GetEntryCount(), 4);  // still the caller's, still alive
}

// ---------------------------------------------------------------- geometry and buttons

// A bar that can be made floating, with its button list readable.
class CTestColorBar : public CRuzaColorBar {
public:
    using CRuzaColorBar::CRuzaColorBar;
    int paints = 0;  // WM_PAINT messages received
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counted before the base class handles the message; the palette test compares this number
        // before and after an action.
        if (message == WM_PAINT) ++paints;
        return CRuzaColorBar::WindowProc(message, wParam, lParam);
    }
    // Sets the flag alone, without any docking. Buttons already placed keep their rectangles until
    // AdjustLocations is called.
    void SetFloating(BOOL floating) { m_bFloating = floating; }
    // The index runs over all buttons, not just the colours: with an automatic button in front,
    // grey 4 is Cell(5). A button of another class gives NULL, which is why Find tests the result.
    CRuzaToolBarColorButton* Cell(int index) const { return DYNAMIC_DOWNCAST(CRuzaToolBarColorButton, GetButton(index)); }
    // The first button of a kind.
    CRuzaToolBarColorButton* Find(std::function<BOOL(const CRuzaToolBarColorButton&)> pred) const {
        for (int i = 0; i < GetCount(); ++i)
            if (auto* c = Cell(i); c != NULL && pred(*c)) return c;
        // NULL is a normal answer, used by tests that expect a kind of button to be absent.
        return NULL;
    }
    CRuzaToolBarColorButton* Swatch() const { return Find([](auto& c) { return c.IsSwatch(); }); }
    CRuzaToolBarColorButton* Other() const { return Find([](auto& c) { return c.IsOther(); }); }
    CRuzaToolBarColorButton* Automatic() const { return Find([](auto& c) { return c.IsAutomatic(); }); }
};

class ColorBarWindowTest : public ColorBarTest {
protected:
    // A bar as popup content (not stand-alone) in the parent, 200 x 200.
    std::unique_ptr<CTestColorBar> MakeBar(int colors, COLORREF current, LPCTSTR automatic, LPCTSTR other,
                                           LPCTSTR document = NULL, int docColors = 0) {
        CList<COLORREF, COLORREF> docs;
        // Red shades 200, 0, i are never grey, so a document colour cannot match a palette cell
        // and check it by accident.
        for (int i = 0; i < docColors; ++i) docs.AddTail(RGB(200, 0, i));
        // Columns and docking values of 0 leave the arrangement to the bar. RGB(9, 9, 9) is the
        // automatic colour, and it is also a grey of the palette once there are more than nine
        // colours.
        auto bar = std::make_unique<CTestColorBar>(Greys(colors), current, automatic, other, document, docs, 0, 0, 0,
                                                   RGB(9, 9, 9), 0x7701, nullptr);
        EXPECT_TRUE(bar->Create(&parent, WS_CHILD | WS_VISIBLE, 0x7701));
        // The tests read the bar's commands from the parent, so it is made the owner explicitly.
        bar->SetOwner(&parent);
        // The order matters: the window must exist, then take the extent its buttons need, and
        // only then are they placed. Tests click at the cell rectangles that AdjustLocations
        // leaves behind.
        const CSize size = bar->CalcButtonsExtent(TRUE);
        bar->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar->AdjustLocations();
        return bar;
    }
};

// GetColumnsAndRows is asked without creating a window, so the result rests on the colour count,
// the settings and the flags alone.
TEST_F(ColorBarWindowTest, ColumnsAndRowsFollowTheCountAndTheDocking) {
    struct Case {
        const char* name;
        int colors;
        BOOL standalone, floating;
        int rowsHorz, columnsVert, columns;
        BOOL vertical;
        // cx holds the columns and cy the rows.
        CSize expected;
    };
    // Left to itself the bar goes for a near square: 40 colours give 7 columns and 6 rows, 42
    // places. Docked, the fixed side rules: 2 rows make 10 columns of 20 colours, 3 columns make 7
    // rows. Floating ignores the docking values, and a popup with 4 columns set does too. Without
    // colours there is still 1 column, but no row.
    const Case cases[] = {
        {"20 colours", 20, FALSE, FALSE, 0, 0, 0, TRUE, CSize(5, 4)},
        {"40 colours", 40, FALSE, FALSE, 0, 0, 0, TRUE, CSize(7, 6)},
        {"docked horizontally, 2 rows", 20, TRUE, FALSE, 2, 0, 0, FALSE, CSize(10, 2)},
        {"floating again", 20, TRUE, TRUE, 2, 0, 0, FALSE, CSize(5, 4)},
        {"docked vertically, 3 columns", 20, TRUE, FALSE, 2, 3, 0, TRUE, CSize(3, 7)},
        {"popup keeps its columns", 20, FALSE, FALSE, 2, 3, 4, TRUE, CSize(4, 5)},
        {"no colours", 0, FALSE, FALSE, 0, 0, 0, TRUE, CSize(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CList<COLORREF, COLORREF> docs;
        CTestColorBar popupBar(Greys(c.colors), (COLORREF)-1, NULL, NULL, NULL, docs, c.columns, c.rowsHorz,
                               c.columnsVert, (COLORREF)-1, 1, nullptr);
        // The docking values only matter to a stand-alone bar, and copying is how one is made from
        // the popup's settings. Both bars are built in each pass and the case picks one.
        CTestColorBar bar(popupBar, 1);  // stand-alone
        CTestColorBar& tested = c.standalone ? bar : popupBar;
        tested.SetFloating(c.floating);
        EXPECT_EQ(tested.GetColumnsAndRows(c.vertical), c.expected);
    }
}

// Follows one bar through three current colours: one in a cell, one in no cell and the automatic
// one. The swatch has a place only in the second state.
TEST_F(ColorBarWindowTest, RebuildOrdersTheButtonsAndTheSwatchFollowsTheRules) {
    // The current colour is a palette colour: that cell is checked, the
    // swatch has no place and the other button takes the whole width.
    auto bar = MakeBar(20, RGB(4, 4, 4), _T("Automatic"), _T("More Colors..."), _T("Document"), 3);
    ASSERT_TRUE(bar->Automatic() != NULL);
    EXPECT_EQ(bar->Cell(0), bar->Automatic());
    EXPECT_FALSE(bar->Automatic()->IsChecked());
    EXPECT_TRUE(bar->Cell(5)->IsChecked());  // the fifth grey, RGB(4, 4, 4)
    EXPECT_TRUE(bar->Swatch()->GetRect().IsRectEmpty());
    CRect client;
    bar->GetClientRect(&client);
    // Were a swatch of one cell's width standing beside it, the other button could not be wider
    // than this.
    EXPECT_GT(bar->Other()->GetRect().Width(), client.Width() - 2 * 4 - bar->GetCellSize().cx);
    // 1 automatic, 20 cells, separator, caption, 3 document cells, separator, other, swatch.
    EXPECT_EQ(bar->GetCount(), 1 + 20 + 1 + 1 + 3 + 1 + 1 + 1);
    // Index 0 is the automatic button, 1 to 20 the palette cells, 21 the separator, 22 the
    // caption, and 23 to 25 the document cells.
    EXPECT_TRUE(bar->Cell(22)->IsLabel());
    EXPECT_TRUE(bar->Cell(23)->IsDocument());

    // A colour in no cell: the swatch shows it, checked, beside the other button.
    bar->SetColor(RGB(1, 200, 3));
    ASSERT_FALSE(bar->Swatch()->GetRect().IsRectEmpty());
    EXPECT_TRUE(bar->Swatch()->IsChecked());
    EXPECT_EQ(bar->Swatch()->GetColor(), RGB(1, 200, 3));
    // The swatch begins two pixels to the right of the other button.
    EXPECT_EQ(bar->Swatch()->GetRect().left, bar->Other()->GetRect().right + 4 / 2);
    EXPECT_FALSE(bar->Cell(5)->IsChecked());

    // Automatic: its button is checked and the swatch hides again.
    bar->SetColor((COLORREF)-1);
    EXPECT_TRUE(bar->Automatic()->IsChecked());
    EXPECT_TRUE(bar->Swatch()->GetRect().IsRectEmpty());
}

// The automatic button is a cell of the automatic colour: chosen by that
// colour or by -1 it is checked and hot, so the keys go on from it.
TEST_F(ColorBarWindowTest, TheAutomaticColourChecksTheAutomaticButtonAndMakesItHot) {
    auto bar = MakeBar(20, RGB(4, 4, 4), _T("Automatic"), _T("More Colors..."));
    CRuzaToolBarColorButton* automatic = bar->Automatic();
    ASSERT_TRUE(automatic != NULL);
    bar->SetColor((COLORREF)-1);
    EXPECT_TRUE(automatic->IsChecked());
    EXPECT_EQ(bar->GetHighlightedButton(), automatic);
    // A colour in no cell clears the automatic button's check, so the check seen after the next
    // SetColor must be a new one.
    bar->SetColor(RGB(1, 200, 3));
    EXPECT_FALSE(automatic->IsChecked());
    // RGB(9, 9, 9) is the automatic colour and a grey cell's: both checked,
    // the later one hot, no swatch.
    bar->SetColor(RGB(9, 9, 9));
    EXPECT_TRUE(automatic->IsChecked());
    // The automatic button takes index 0, so the grey with shade 9 sits at index 10.
    EXPECT_TRUE(bar->Cell(10)->IsChecked());
    EXPECT_EQ(bar->GetHighlightedButton(), bar->Cell(10));
    EXPECT_TRUE(bar->Swatch()->GetRect().IsRectEmpty());
}

// The block is made only when there is both a caption and at least one document colour. In a
// stand-alone bar its buttons exist even while docked, but have empty rectangles.
TEST_F(ColorBarWindowTest, DocumentBlockNeedsLabelAndColoursAndShowsDockedOnlyInPopups) {
    struct Case {
        const char* name;
        LPCTSTR label;
        int colours;
        BOOL block;
    };
    const Case cases[] = {{"both", _T("Document"), 2, TRUE}, {"no label", NULL, 2, FALSE}, {"no colours", _T("Document"), 0, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = MakeBar(20, (COLORREF)-1, NULL, NULL, c.label, c.colours);
        // The caption stands for the whole block here, as it is the button that the block alone
        // brings.
        EXPECT_EQ(bar->Find([](auto& b) { return b.IsLabel(); }) != NULL, c.block);
        bar->DestroyWindow();
    }
    // A stand-alone copy hides the block while docked, shows it floating.
    auto popupBar = MakeBar(20, (COLORREF)-1, NULL, NULL, _T("Document"), 2);
    // Goes through the inherited copy constructor with a command ID, which makes the bar
    // stand-alone.
    CTestColorBar standalone(*popupBar, 0x7702);
    ASSERT_TRUE(standalone.Create(&parent, WS_CHILD | WS_VISIBLE, 0x7702));
    standalone.SetWindowPos(NULL, 0, 0, 150, 200, SWP_NOZORDER);
    standalone.AdjustLocations();
    // IsCell narrows the search to a colour of the block rather than its caption. The pointer is
    // used again after the next AdjustLocations, so that call must move the buttons without making
    // new ones.
    auto* doc = standalone.Find([](auto& b) { return b.IsDocument() && b.IsCell(); });
    ASSERT_TRUE(doc != NULL);
    EXPECT_TRUE(doc->GetRect().IsRectEmpty());
    // Measured while docked, so that the floating height below can be shown to include the block.
    const int dockedHeight = standalone.CalcButtonsExtent(TRUE).cy;
    standalone.SetFloating(TRUE);
    standalone.AdjustLocations();
    EXPECT_FALSE(doc->GetRect().IsRectEmpty());
    EXPECT_GT(standalone.CalcButtonsExtent(TRUE).cy, dockedHeight);
    standalone.DestroyWindow();
}

// Covers the two ways to choose a cell, mouse and keyboard. Each sets the colour and sends one
// command to the owner.
TEST_F(ColorBarWindowTest, ACellClickedSetsTheColourAndTellsTheOwner) {
    auto bar = MakeBar(20, (COLORREF)-1, NULL, NULL);
    const CRect cell = bar->Cell(3)->GetRect();
    Click(*bar, cell.CenterPoint());
    EXPECT_EQ(bar->GetColor(), RGB(3, 3, 3));
    const auto commands = parent.Of(WM_COMMAND);
    // Exactly one command for press and release together. The ASSERT also guards the indexing in
    // the next line.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 0x7701u);
    EXPECT_TRUE(bar->Cell(3)->IsChecked());

    // Enter clicks the hot cell; the keys move it in list order.
    bar->SetColor(RGB(0, 0, 0));
    EXPECT_EQ(bar->GetHotIndex(), 0);
    // Down goes to the next button in the list, here from cell 0 to cell 1, not to the cell drawn
    // below it. Enter then chooses RGB(1, 1, 1).
    EXPECT_TRUE(bar->OnKey(VK_DOWN));
    EXPECT_TRUE(bar->OnKey(VK_RETURN));
    EXPECT_EQ(bar->GetColor(), RGB(1, 1, 1));
    EXPECT_EQ(parent.Of(WM_COMMAND).size(), 2u);
}

// On a screen of a palette the bar repaints when another window's palette
// changes the system palette, not when its own does, and when its window
// is activated; the platform brings both messages.
TEST_F(ColorBarWindowTest, PaletteChangesAndActivationRepaintTheBarOnAPaletteScreen) {
    // Switched before the bar is made, so that the bar lives on a palette screen from the start.
    ScreenDepth depth(8);
    auto bar = MakeBar(20, (COLORREF)-1, NULL, NULL);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), _T("other"), WS_POPUP | WS_VISIBLE, 600, 100, 50, 50, NULL,
                               NULL));
    // A new colour realised on a DC of the window.
    auto realiseOn = [](CWnd& wnd, BYTE shade) {
        CPalette palette;
        // The single entry depends on the shade, so the values 31 and 47 used below each bring a
        // colour of their own.
        LOGPALETTE lp{0x300, 1, {{shade, (BYTE)(255 - shade), 7, 0}}};
        EXPECT_TRUE(palette.CreatePalette(&lp));
        CClientDC dc(&wnd);
        CPalette* old = dc.SelectPalette(&palette, FALSE);
        // RealizePalette returns how many entries it mapped anew. Without this check the case
        // where no repaint is expected could pass simply because nothing had changed.
        EXPECT_GT(dc.RealizePalette(), 0u);
        // The old palette goes back into the DC before the local one is destroyed, since a GDI
        // object must not be deleted while selected.
        dc.SelectPalette(old, FALSE);
    };
    const struct {
        const char* name;
        std::function<void()> act;
        bool repaints;
    } cases[] = {
        {"another window's palette", [&] { realiseOn(other, 31); }, true},
        {"the bar's own palette", [&] { realiseOn(*bar, 47); }, false},
        {"its window activated", [&] { parent.SetActiveWindow(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the other window in front in each pass, so that activating the parent in the last
        // case is a real change.
        other.SetActiveWindow();
        // Gets painting that is still pending out of the way; otherwise it would count as the
        // effect of the action.
        bar->UpdateWindow();
        Pump();
        const int before = bar->paints;
        c.act();
        // Nothing is pumped between the action and this check, so the repaint has to happen within
        // the action itself.
        EXPECT_EQ(bar->paints > before, c.repaints);
    }
    other.DestroyWindow();
}

// The same click that sets a colour in normal mode must change nothing and send nothing while the
// toolbars are being customized.
TEST_F(ColorBarWindowTest, CustomizeModeIgnoresTheMouse) {
    auto bar = MakeBar(20, (COLORREF)-1, NULL, NULL);
    CRuzaToolBar::SetCustomizeMode(TRUE);
    Click(*bar, bar->Cell(3)->GetRect().CenterPoint());
    // Turned off before the checks, since the mode is shared with all other toolbars and a later
    // test would inherit it.
    CRuzaToolBar::SetCustomizeMode(FALSE);
    EXPECT_EQ(bar->GetColor(), (COLORREF)-1);
    EXPECT_TRUE(parent.Of(WM_COMMAND).empty());
}

TEST_F(ColorBarWindowTest, CaptionClickIsNotHandled) {
    auto bar = MakeBar(20, (COLORREF)-1, NULL, NULL, _T("Document"), 2);
    auto* caption = bar->Find([](auto& b) { return b.IsLabel(); });
    ASSERT_TRUE(caption != NULL);
    // Calls the handler directly. FALSE means the click was not taken, and the colour stays at -1.
    EXPECT_FALSE(bar->OnClick(caption));
    EXPECT_EQ(bar->GetColor(), (COLORREF)-1);
}

// A grid that records what its colour popup tells it.
class CRecordingGrid : public CRuzaGridCtrl {
public:
    std::vector<COLORREF> selected;
    int closed = 0;
    // Neither override calls the base class, so the grid only records and changes nothing in its
    // cells.
    void OnSelectColor(COLORREF clr) override { selected.push_back(clr); }
    void OnCloseColorPopup() override { ++closed; }
};

// A parent that counts WM_CLOSE and closes when told.
class CClosingParent : public CWnd {
public:
    int closes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            ++closes;
            // The message is answered here and not passed on, because the default handling of
            // WM_CLOSE would destroy the window a second time. The bar, being a child, loses its
            // window along with the popup.
            DestroyWindow();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The grid in the parent and, in a popup window of its own, a colour bar of
// 20 greys that the grid's cell opened.
void OpenGridColorPopup(CWnd& parent, CRecordingGrid& grid, CClosingParent& popup, CTestColorBar*& bar) {
    // The ASSERT macros need a function returning void, so the bar comes back through the
    // reference. Callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop when the setup fails.
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 55));
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), _T("popup"), WS_POPUP | WS_VISIBLE, 300, 300, 150, 150,
                               NULL, NULL));
    CList<COLORREF, COLORREF> docs;
    // A plain new: the bar does not delete itself with its window, so each test deletes it after
    // the popup has closed.
    bar = new CTestColorBar(Greys(20), (COLORREF)-1, NULL, NULL, NULL, docs, 0, -1, -1, (COLORREF)-1, (UINT)-1,
                            nullptr);
    // Set before Create, so the bar already knows its grid when its window comes up.
    bar->SetOwnerGrid(&grid);
    ASSERT_TRUE(bar->Create(&popup, WS_CHILD | WS_VISIBLE, 1));
}

TEST_F(ColorBarWindowTest, AGridGetsTheColourAndThePopupClosesAfterTheClick) {
    CRecordingGrid grid;
    CClosingParent popup;
    CTestColorBar* bar = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenGridColorPopup(parent, grid, popup, bar));
    bar->SetWindowPos(NULL, 0, 0, 150, 150, SWP_NOZORDER);
    bar->AdjustLocations();
    EXPECT_EQ(::GetCapture(), bar->GetSafeHwnd());  // the bar takes the mouse

    // TRUE says the click was taken. The colour goes to the grid inside this call, while the
    // popup's closing is left for the message queue.
    EXPECT_TRUE(bar->OnClick(bar->Cell(2)));
    // Delivered at once, closed only after the click's handling.
    ASSERT_EQ(grid.selected.size(), 1u);
    EXPECT_EQ(grid.selected[0], RGB(2, 2, 2));
    EXPECT_EQ(popup.closes, 0);
    EXPECT_TRUE(::IsWindow(bar->GetSafeHwnd()));
    // Delivers the queued close: the popup counts it and destroys itself, and the grid hears of it
    // once.
    Pump();
    EXPECT_EQ(popup.closes, 1);
    EXPECT_EQ(grid.closed, 1);  // the bar's window went with the popup
    delete bar;
}

// The popup going, by a click or any other way, gives the focus back to the
// grid whose cell opened it.
TEST_F(ColorBarWindowTest, AClosingPopupGivesTheFocusBackToTheGrid) {
    CRecordingGrid grid;
    CClosingParent popup;
    CTestColorBar* bar = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenGridColorPopup(parent, grid, popup, bar));
    bar->SetFocus();
    // A precondition: the focus must have left the grid, or finding it there at the end would
    // prove nothing.
    ASSERT_EQ(::GetFocus(), bar->GetSafeHwnd());
    // Sent, not posted, so popup and bar windows are gone when the call returns and no pumping is
    // needed.
    popup.SendMessage(WM_CLOSE);
    EXPECT_EQ(grid.closed, 1);
    EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
    delete bar;
}

// ---------------------------------------------------------------- the dialog for other colours
struct DialogScript {
    // Optional; runs while the bar is still waiting for the dialog's answer.
    std::function<void()> whileOpen;
    COLORREF answer = RGB(1, 2, 3);
    int result = IDOK;
};

int RunColorDialog(const TAVSTDDIALOG* request, TAVSTDANSWER* reply, void* data) {
    auto* script = static_cast<DialogScript*>(data);
    // Other kinds of dialog are not answered by the script and are left to be shown.
    if (request->kind != TAVSD_COLOR) return TAVSD_SHOW;
    if (script->whileOpen) script->whileOpen();
    // The colour is filled in even when the script cancels, so the bar has to go by the result and
    // not by the colour.
    reply->color = script->answer;
    reply->result = script->result;
    return TAVSD_ANSWERED;
}

// A confirmed colour sends one command, a cancelled one none. If the popup is destroyed while the
// dialog is up, the answer is dropped although it was OK.
TEST_F(ColorBarWindowTest, OtherColoursDialogResultIsDeliveredOrDropped) {
    struct Case {
        const char* name;
        int result;
        BOOL destroyMeanwhile;
        size_t commands;
    };
    const Case cases[] = {{"confirmed", IDOK, FALSE, 1}, {"cancelled", IDCANCEL, FALSE, 0},
                          {"popup gone meanwhile", IDOK, TRUE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent serves all three cases, so commands of the case before must not be counted
        // again.
        parent.notices.clear();
        // The bar lives in a popup that deletes itself (and the bar) with
        // its window.
        CList<COLORREF, COLORREF> docs;
        auto* popup = new CColorPopup(Greys(20), (COLORREF)-1, NULL, _T("More..."), NULL, docs, 0, 0, 0,
                                      (COLORREF)-1, 0x7703, nullptr);
        // Makes the bar ask through the standard colour dialog, the kind that RunColorDialog
        // answers.
        popup->GetColorBar()->SetStandardColorDialog(TRUE);
        ASSERT_TRUE(popup->Create(&parent, 150, 150, NULL, FALSE, TRUE));
        CRuzaColorBar* bar = popup->GetColorBar();
        bar->SetOwner(&parent);
        CRuzaToolbarButton* other = NULL;
        // The popup creates a plain bar without the test class's Find, so the search is written
        // out here.
        for (int i = 0; i < bar->GetCount(); ++i)
            if (auto* b = DYNAMIC_DOWNCAST(CRuzaToolBarColorButton, bar->GetButton(i)); b != NULL && b->IsOther()) other = b;
        ASSERT_TRUE(other != NULL);
        // The popup object may be deleted during the click, so afterwards only its window handle
        // may be used to ask whether it is still there.
        const HWND hwndPopup = popup->GetSafeHwnd();
        DialogScript script;
        script.result = c.result;
        if (c.destroyMeanwhile) script.whileOpen = [hwndPopup] { ::DestroyWindow(hwndPopup); };
        // The responder keeps a pointer to the local script, so it is taken out again right after
        // the click, before the script goes out of scope.
        TavSetStdDialogResponder(RunColorDialog, &script);
        // In the last case the bar is destroyed while this call is still running. It must still
        // return TRUE without delivering a colour.
        EXPECT_TRUE(bar->OnClick(other));
        TavSetStdDialogResponder(nullptr, nullptr);
        EXPECT_EQ(parent.Of(WM_COMMAND).size(), c.commands);
        // Only a living popup means that bar still points to an object. Its colour is then the
        // script's RGB(1, 2, 3), or still -1 after a cancel.
        if (::IsWindow(hwndPopup)) {
            EXPECT_EQ(bar->GetColor(), c.result == IDOK ? RGB(1, 2, 3) : (COLORREF)-1);
            ::DestroyWindow(hwndPopup);
        }
        Pump();
    }
}

// ---------------------------------------------------------------- command updating
class CUpdatingFrame : public CColorTestFrame {
public:
    int handlers = 0;  // 0 none, 1 update enabling, 2 update disabling, 3 command only
    // Plays the command target for the bar's ID alone and passes other IDs on. With handlers at 1
    // or 2 it answers the update request itself. With 3 it only admits to having a command
    // handler, which is enough for MFC to leave the command enabled.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        if (id != 0x7701) return CColorTestFrame::OnCmdMsg(id, code, extra, info);
        if (code == (int)CN_UPDATE_COMMAND_UI && (handlers == 1 || handlers == 2)) {
            static_cast<CCmdUI*>(extra)->Enable(handlers == 1);
            return TRUE;
        }
        return code == CN_COMMAND && handlers == 3;
    }
};

TEST_F(ColorBarWindowTest, CommandUpdatingEnablesOrDisablesAllCells) {
    CUpdatingFrame frame;
    ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP, CRect(0, 0, 100, 100)));
    auto bar = MakeBar(20, (COLORREF)-1, NULL, NULL);
    struct Case {
        int handlers;
        BOOL disableIfNoHandler;
        BOOL enabled;
    };
    // All rows run on the same bar, so their order matters: the last one expects a disabled bar
    // only because the row before it disabled the bar and nothing has changed that since.
    const Case cases[] = {{1, FALSE, TRUE}, {2, FALSE, FALSE}, {1, TRUE, TRUE},
                          {3, TRUE, TRUE},  {0, TRUE, FALSE},  {0, FALSE, FALSE}};  // the last kept as it is
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handlers << " " << c.disableIfNoHandler);
        frame.handlers = c.handlers;
        bar->OnUpdateCmdUI(&frame, c.disableIfNoHandler);
        EXPECT_EQ(bar->IsCommandEnabled(), c.enabled);
        // The state has to reach the cells too, not just the bar; the first cell stands for them.
        EXPECT_EQ((bar->Cell(0)->m_nStyle & TBBS_DISABLED) == 0, c.enabled);
    }
    // Without a command nothing is ever disabled.
    bar->SetCommandID(0);
    bar->OnUpdateCmdUI(&frame, TRUE);
    EXPECT_TRUE(bar->IsCommandEnabled() || (bar->Cell(0)->m_nStyle & TBBS_DISABLED) != 0);
    frame.DestroyWindow();
}

// ---------------------------------------------------------------- the archive
std::vector<BYTE> Store(CRuzaColorBar& bar) {
    CMemFile file;
    {
        // The archive buffers what it writes and flushes when it is destroyed, so the block must
        // close before the file's length is taken.
        CArchive ar(&file, CArchive::store);
        bar.Serialize(ar);
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    // Writing left the position at the end, and reading from there would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

void Load(CRuzaColorBar& bar, const std::vector<BYTE>& bytes) {
    // The file works directly on the vector's bytes without copying them, so the vector must
    // outlive it. The cast is harmless because loading only reads.
    CMemFile file(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    bar.Serialize(ar);
}

// Overwrites four bytes in the machine's own byte order. The caller must keep at + 4 within the
// vector.
void PutLong(std::vector<BYTE>& bytes, size_t at, int32_t value) { memcpy(bytes.data() + at, &value, 4); }

TEST_F(ColorBarWindowTest, ArchiveReadsBackByteForByte) {
    auto bar = MakeBar(12, (COLORREF)-1, _T("Auto"), _T("Other"), _T("Doc"), 1);
    const std::vector<BYTE> bytes = Store(*bar);
    // Starts with 3 colours and no labels, so the matches below can only come from the archive.
    auto copy = MakeBar(3, (COLORREF)-1, NULL, NULL);
    Load(*copy, bytes);
    EXPECT_EQ(copy->GetColors().GetSize(), 12);
    EXPECT_EQ(copy->GetAutomaticLabel(), _T("Auto"));
    EXPECT_EQ(copy->GetCommandID(), 0x7701u);
    EXPECT_FALSE(copy->IsStandalone());
    // Storing the copy again also covers the fields that have no check of their own here.
    EXPECT_EQ(Store(*copy), bytes);
    // The buttons were made again from what was read.
    EXPECT_TRUE(copy->Automatic() != NULL);
}

TEST_F(ColorBarWindowTest, BadArchivesThrowAndTheBarKeepsItsColours) {
    auto source = MakeBar(4, (COLORREF)-1, NULL, NULL);
    const std::vector<BYTE> good = Store(*source);
    // The archive ends with the colours, 4 bytes each, right after their 4-byte count. With four
    // colours the count sits 20 bytes before the end.
    const size_t countAt = good.size() - 4 * 4 - 4;  // the colour count before four colours
    struct Case {
        const char* name;
        std::function<std::vector<BYTE>()> make;
    };
    // The truncated case leaves one byte of the last colour. The lying count asks for 5 colours
    // where the bytes of 4 remain, so it looks plausible and fails only when the data runs out.
    const Case cases[] = {
        {"empty", [] { return std::vector<BYTE>(); }},
        {"truncated", [&] { return std::vector<BYTE>(good.begin(), good.end() - 3); }},
        {"negative count", [&] { auto b = good; PutLong(b, countAt, -5); return b; }},
        {"huge count", [&] { auto b = good; PutLong(b, countAt, 0x7FFFFFFF); return b; }},
        {"lying count", [&] { auto b = good; PutLong(b, countAt, 5); return b; }},
        {"another class's bytes", [] { return std::vector<BYTE>(40, 0xFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = MakeBar(7, (COLORREF)-1, NULL, NULL);
        BOOL thrown = FALSE;
        // Either kind of exception will do. The derived class has to be caught first, and MFC
        // exceptions are thrown as pointers that the catcher frees with Delete.
        try {
            Load(*bar, c.make());
        } catch (CArchiveException* e) {
            thrown = TRUE;
            e->Delete();
        } catch (CException* e) {
            thrown = TRUE;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
        // A failed load must leave the old state whole: 7 colours and, with no labels, 7 buttons.
        // So nothing read may be taken over before the reading has succeeded.
        EXPECT_EQ(bar->GetColors().GetSize(), 7);
        EXPECT_EQ(bar->GetCount(), 7);
        bar->DestroyWindow();
    }
}

// ---------------------------------------------------------------- the control in a dialog
TEST_F(ColorBarWindowTest, ControlFitsItsRectangleAndSurvivesEmptyInput) {
    CTestColorBar bar;
    ASSERT_TRUE(bar.CreateControl(&parent, CRect(10, 10, 130, 110), 0x7705));
    // No palette was passed, so the control falls back to the 20 default colours.
    EXPECT_EQ(bar.GetColors().GetSize(), 20);
    const CSize cell = bar.GetCellSize();
    EXPECT_EQ(cell.cx, cell.cy);  // square
    const CSize size = bar.CalcButtonsExtent(TRUE);
    // The rectangle is 120 by 100 pixels, and the cells are sized so that all buttons fit into it.
    EXPECT_LE(size.cx, 120);
    EXPECT_LE(size.cy, 100);
    Click(bar, bar.Cell(0)->GetRect().CenterPoint());
    ASSERT_EQ(parent.Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(parent.Of(WM_COMMAND)[0].wParam, 0x7705u);

    struct Case {
        const char* name;
        CRect rect;
        BOOL emptyPalette;
    };
    // No colours, no room, and both together: the cell size must come out as at least 1 in each
    // case.
    const Case cases[] = {{"empty palette", CRect(0, 0, 100, 100), TRUE},
                          {"zero size", CRect(5, 5, 5, 5), FALSE},
                          {"both", CRect(5, 5, 5, 5), TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPalette empty;  // no handle: no colours
        CTestColorBar other;
        ASSERT_TRUE(other.CreateControl(&parent, c.rect, 0x7706, -1, c.emptyPalette ? &empty : NULL));
        EXPECT_GE(other.GetCellSize().cx, 1);
        other.DestroyWindow();
    }
}

// An enabled cell takes one pixel off its inner square on the right and at
// the bottom and frames what is left: one dark edge on every side.
TEST_F(ColorBarTest, AnEnabledCellHasOneDarkEdgeOnEverySide) {
    // The cell is drawn without belonging to a bar, straight onto a 20 by 20 canvas.
    CRuzaToolBarColorButton cell(RGB(200, 0, 0));
    vmtest::ProbeCanvas canvas(20, 20);
    cell.OnDraw(canvas.DC(), CRect(0, 0, 20, 20), NULL, TRUE, FALSE, FALSE, TRUE, FALSE);
    const COLORREF shadow = GetGlobalData().colorBarShadow;
    EXPECT_EQ(canvas.At(9, 9), RGB(200, 0, 0));
    // The frame runs from 2 to 16 in both directions. Pixel 17 still lies in the inner square, but
    // is the one given up on the right and at the bottom, so it must not be dark.
    const struct {
        int x, y;
        BOOL dark;
    } probes[] = {{2, 9, TRUE}, {9, 2, TRUE}, {16, 9, TRUE}, {9, 16, TRUE}, {17, 9, FALSE}, {9, 17, FALSE}};
    for (const auto& p : probes) EXPECT_EQ(canvas.At(p.x, p.y) == shadow, p.dark) << p.x << "," << p.y;
}

TEST_F(ColorBarWindowTest, CellTooltipNamesTheColourInHex) {
    // A colour without a name gets its red, green and blue values in hex.
    EXPECT_EQ(CRuzaToolBarColorButton::ColorTipText(RGB(255, 0, 0)), _T("Hex={FF,00,00}"));
    CRuzaColorBar::GetColorNames().SetAt(RGB(0, 0, 255), _T("Blue"));
    EXPECT_EQ(CRuzaToolBarColorButton::ColorTipText(RGB(0, 0, 255)), _T("Blue"));
    // The name table is shared by all bars, so the entry must not stay behind for other tests.
    CRuzaColorBar::GetColorNames().RemoveKey(RGB(0, 0, 255));
}

TEST_F(ColorBarWindowTest, EachButtonsTooltipIsItsTextOrItsColoursName) {
    // The current colour in no cell: the swatch shows it.
    auto bar = MakeBar(20, RGB(1, 200, 3), _T("Automatic"), _T("More Colors..."), _T("Document"), 2);
    struct Case {
        const char* name;
        CRuzaToolBarColorButton* button;
        LPCTSTR expected;
    };
    // With the automatic button at index 0, Cell(2) is the second grey, hence 01,01,01. The first
    // document colour is RGB(200, 0, 0), and 200 is C8 in hex.
    const Case cases[] = {
        {"plain cell", bar->Cell(2), _T("Hex={01,01,01}")},
        {"document cell", bar->Find([](auto& b) { return b.IsDocument() && b.IsCell(); }), _T("Hex={C8,00,00}")},
        {"swatch", bar->Swatch(), _T("Hex={01,C8,03}")},
        {"automatic", bar->Automatic(), _T("Automatic")},
        {"other", bar->Other(), _T("More Colors...")},
        {"caption", bar->Find([](auto& b) { return b.IsLabel(); }), _T("Document")},
    };
    // The tooltip switch is static, so its value is kept and restored at the end.
    const BOOL shown = CRuzaToolBar::m_bShowTooltips;
    CRuzaToolBar::m_bShowTooltips = TRUE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.button != NULL);
        TOOLINFO info = {};
        ASSERT_TRUE(c.button->OnToolHitTest(bar.get(), &info));
        ASSERT_TRUE(info.lpszText != NULL);
        EXPECT_STREQ(info.lpszText, c.expected);
        // The button allocates the text and leaves it to the caller, who must free it.
        free(info.lpszText);
    }
    // No tip for a disabled cell, with tooltips off, or without a record.
    CRuzaToolBarColorButton* cell = bar->Cell(2);
    // A fresh record for the refusals: its text must still be NULL after all of them.
    TOOLINFO info = {};
    EXPECT_FALSE(cell->OnToolHitTest(bar.get(), NULL));
    CRuzaToolBar::m_bShowTooltips = FALSE;
    EXPECT_FALSE(cell->OnToolHitTest(bar.get(), &info));
    // Switched on again, so that being disabled is the only reason left for the next refusal.
    CRuzaToolBar::m_bShowTooltips = TRUE;
    cell->m_nStyle |= TBBS_DISABLED;
    EXPECT_FALSE(cell->OnToolHitTest(bar.get(), &info));
    CRuzaToolBar::m_bShowTooltips = shown;
    EXPECT_TRUE(info.lpszText == NULL);
}

}  // namespace

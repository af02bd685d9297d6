// The colour cell: its text and swatch, the hex typed into its editor, the
// colour popup opened from its button (picking, Escape, the focus moving
// into it, a popup that fails to open), the grid destroyed, the row removed
// or the item replaced while the popup is open, and its archive record,
// whole, cut, of another kind or with a palette the popup cannot lay out.
#include "GridInputFixture.h"
#include "tests/ui/grid/GridTestPeer.h"

#include "ui/controls/ColorPopup.h"
#include "ui/controls/RuzaMaskEdit.h"
#include "ui/controls/RuzaToolBarColorButton.h"
#include "ui/grid/RuzaGridColorItem.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <functional>

using namespace gridinput;

namespace {

// A COLORREF keeps red in its low byte, so this is 0x000080FF as a number, while the cell's text
// puts red first and reads ff8000. Tests that compare both forms rely on the two orders being
// different.
const COLORREF kOrange = RGB(255, 128, 0);
// All bits set, which is -1 when stored as a LONG. RGB() leaves the high byte zero, so no real
// colour can be equal to it; black is 0 and stays a colour of its own.
const COLORREF kNone = (COLORREF)-1;
// Orange is both a palette cell and the colour row 0 starts with; the other three are there to be
// picked as changes.
const COLORREF kPalette[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 128, 0)};

// The record of an item, as the clipboard and the saved layout write it.
std::vector<BYTE> ColorRecordOf(CRuzaGridItem& item) {
    return gridtest::Store([&](CArchive& ar) { item.WriteToArchive(ar); });
}

// Stored and Refused are the two answers ReadFromArchive can return, and Threw stands for an MFC
// exception on the way. The tests of damaged records accept either of the last two, so they only
// ask that the result is not Stored.
enum class ColorRead { Stored, Refused, Threw };
ColorRead ReadColorRecord(CRuzaGridItem& item, const std::vector<BYTE>& bytes) {
    ColorRead outcome = ColorRead::Threw;
    try {
        gridtest::Load(bytes, [&](CArchive& ar) {
            // The outcome is assigned only once ReadFromArchive has returned. If it throws
            // halfway, the assignment is skipped and the catch below decides the result.
            outcome = item.ReadFromArchive(ar, FALSE) ? ColorRead::Stored : ColorRead::Refused;
        });
    } catch (CException* e) {
        // MFC throws its exceptions by pointer, and whoever catches one without rethrowing it has
        // to call Delete, or the object leaks.
        e->Delete();
        outcome = ColorRead::Threw;
    }
    return outcome;
}

// A white 100 x 40 bitmap to draw a cell on.
class CColorSheet {
public:
    // A new memory DC holds only a 1 x 1 monochrome bitmap, so a real 32-bit one has to be
    // selected before anything drawn can be read back. The white fill gives every pixel a known
    // value before the cell paints.
    CColorSheet() {
        m_dc.CreateCompatibleDC(NULL);
        m_bitmap.CreateBitmap(100, 40, 1, 32, NULL);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(CRect(0, 0, 100, 40), RGB(255, 255, 255));
    }
    // GDI does not delete a bitmap that is still selected into a DC. The members are destroyed in
    // reverse order, m_bitmap before m_dc, so the old bitmap must go back in here, before either
    // of them is gone.
    ~CColorSheet() { m_dc.SelectObject(m_pOld); }
    CDC* DC() { return &m_dc; }
    // Outside the 100 x 40 sheet GetPixel returns CLR_INVALID, which has the same bits as kNone,
    // so the coordinates must stay on the sheet.
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = NULL;
};

}  // namespace

// ---------------------------------------------------------------- texts and drawing

TEST(GridColorItem, TextsOfAColourOfNoneAndOfTheAutomaticLabel) {
    CRuzaGridColorItem item;
    // Even without a colour the value is already a VT_I4, so code that reads lVal needs no special
    // case for a new item.
    EXPECT_EQ(item.GetValue().vt, VT_I4);
    EXPECT_EQ(item.GetColor(), kNone);
    EXPECT_TRUE(item.GetLabel().IsEmpty()) << "no colour and no label";
    item.SetColor(kOrange);
    EXPECT_EQ(item.GetLabel(), CString(_T("ff8000")));
    EXPECT_EQ(item.GetValue().lVal, (LONG)kOrange);
    // A value of another type is ignored: the cell stays a colour.
    gridtest::Text text(_T("00ff00"));
    item.SetValue(text.v, FALSE);
    EXPECT_EQ(item.GetColor(), kOrange);
    EXPECT_EQ(item.GetValue().vt, VT_I4);
    // The automatic label is the text of no colour only while it is drawn.
    item.EnableAutomaticButton(_T("Automatic"), RGB(0, 0, 255));
    // Nothing has been drawn since the automatic button was switched on, so the label must still
    // be empty here although the button has a text. The button itself is present with or without a
    // colour.
    item.SetColor(kNone);
    EXPECT_TRUE(item.GetLabel().IsEmpty());
    EXPECT_TRUE(item.HasButton());
}

// Puts colour cells into column 2 of rows 0 and 1: row 0 is orange, row 1 has no colour. The popup
// and typing tests work on row 0, the drawing and alignment tests on row 1.
class GridColorInputTest : public GridInputTest {
protected:
    void SetUp() override {
        GridInputTest::SetUp();
        CArray<COLORREF, COLORREF> colors;
        for (COLORREF c : kPalette) colors.Add(c);
        for (int r = 0; r < 2; ++r) {
            auto* item = new CRuzaGridColorItem;
            item->SetPalette(colors, 2);
            if (r == 0) item->SetColor(kOrange);
            grid.GetRow(r)->ReplaceItem(2, item);
        }
        // The clicks below aim at rectangles the layout computes, so the replaced items need a
        // layout pass, and the messages it causes have to be handled, before a test begins.
        grid.AdjustLayout();
        Pump();
        // The tests count change notices exactly, so whatever the set-up caused is dropped and
        // each test starts from zero.
        parent.notices.clear();
    }
    void TearDown() override {
        // The customize mode is a static switch shared by all toolbars and would outlive this
        // fixture. It is put back here so that a test which turned it on cannot keep popups from
        // opening in later tests.
        CRuzaToolBar::SetCustomizeMode(FALSE);
        GridInputTest::TearDown();
        // A popup a test left open goes with the items; its close is posted.
        Pump();
    }
    // The cast is not checked: it holds only for rows 0 and 1, and only while column 2 of that row
    // still has a colour item. A test that replaces the item or removes the row must not call this
    // for it afterwards.
    CRuzaGridColorItem* Color(int r) { return static_cast<CRuzaGridColorItem*>(Item(r, 2)); }
    // The editor's text selected, as a user does before typing over it.
    void SelectAllTyped() {
        Key(VK_HOME);
        KeyWith({VK_SHIFT}, VK_END);
    }
    // Selects the cell, then presses its drop-down button.
    CColorPopup* OpenPopup(int r) {
        Click(At(r, 2));
        // Brings the button's rectangle up to date before its centre is taken as the click
        // position. The click before it may have changed the state of the cell.
        Color(r)->AdjustButtonRect();
        Click(Color(r)->GetDropButtonRect().CenterPoint());
        // Null when no popup opened. Callers assert on it before use, and one test expects exactly
        // that null.
        return Color(r)->GetColorPopup();
    }
    // Clicks the popup's palette cell of the colour.
    void PickInPopup(CColorPopup* popup, COLORREF clr) {
        CRuzaColorBar* bar = popup->GetColorBar();
        for (int i = 0; i < bar->GetCount(); ++i) {
            auto* cell = DYNAMIC_DOWNCAST(CRuzaToolBarColorButton, bar->GetButton(i));
            // The automatic button, the other-colour button and labels are skipped, since they can
            // carry a colour too and a click on them means something else. The downcast gives NULL
            // for buttons of any other class.
            if (cell != NULL && !cell->IsAutomatic() && !cell->IsOther() && !cell->IsLabel() &&
                cell->GetColor() == clr) {
                ctltest::Click(*bar, cell->GetRect().CenterPoint());
                // The click may close the popup and take the bar with it, so neither bar nor the
                // loop may be used after it.
                return;
            }
        }
        // Records the failure but does not stop the calling test, which then goes on with no
        // colour picked.
        ADD_FAILURE() << "no palette cell of the colour";
    }
};

TEST_F(GridColorInputTest, TheSwatchIsFramedAndFilledWithTheColourOrTheAutomaticOne) {
    struct Case {
        LPCSTR name;
        COLORREF color;
        COLORREF automatic;
        COLORREF swatch;
    };
    // The last case has an automatic colour of 0. It shows that black is drawn as a colour and is
    // not mistaken for a missing one.
    const Case cases[] = {{"a colour", kOrange, RGB(0, 0, 255), kOrange},
                          {"no colour", kNone, RGB(0, 0, 255), RGB(0, 0, 255)},
                          {"no colour, black automatic", kNone, RGB(0, 0, 0), RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColorSheet sheet;
        Color(1)->EnableAutomaticButton(NULL, c.automatic);
        Color(1)->SetColor(c.color);
        // Draws straight onto the sheet, without the grid's own painting, so the positions checked
        // below count from the corner of the rectangle passed in.
        Color(1)->OnDrawValue(sheet.DC(), CRect(0, 0, 100, 20));
        // The square of the cell's height, shrunk by 1 and then by 1 more
        // at its top and left: (2, 2) to (19, 19).
        EXPECT_EQ(sheet.At(10, 10), c.swatch);
        EXPECT_EQ(sheet.At(2, 10), RGB(0, 0, 0)) << "the frame's left";
        // The right edge of a rectangle is exclusive. The 20-pixel square shrinks to (1, 1)-(19,
        // 19) and then to (2, 2)-(19, 19), so its last column is x = 18.
        EXPECT_EQ(sheet.At(18, 10), RGB(0, 0, 0)) << "the frame's right";
        EXPECT_EQ(sheet.At(10, 2), RGB(0, 0, 0)) << "the frame's top";
        EXPECT_NE(sheet.At(50, 1), c.swatch) << "the text part is not the swatch";
        // With no colour the label has to be empty again after drawing, because the automatic text
        // is only put in for the paint. With a colour the label may hold its hex text, so that
        // case passes either way.
        EXPECT_TRUE(Color(1)->GetLabel().IsEmpty() || c.color != kNone) << "the label is not kept after drawing";
    }
    // The part left for the text starts one cell height to the right of the item's left edge,
    // which leaves room for the square swatch.
    EXPECT_EQ(Color(0)->GetRect().left, Color(0)->GetItemRect().left + Color(0)->GetItemRect().Height());
}

TEST_F(GridColorInputTest, TheEditorsTopFollowsTheVerticalAlignmentWithNoneAsCentred) {
    // The editor's top, from the top-aligned one: the grid's edit top
    // margin when centred (an item with no alignment bit counts as
    // centred), twice it when bottom-aligned.
    GridPeer::SetEditTopMargin(grid, 3);
    auto editTop = [&](DWORD flags) {
        Color(1)->SetFlags(flags);
        CRect edit, spin;
        Color(1)->AdjustInPlaceEditRect(edit, spin);
        return edit.top;
    };
    // The top-aligned position is the baseline. Only differences from it are compared, so where
    // the row lies in the grid does not matter.
    const int top = editTop(0x11);
    struct Case {
        DWORD flags;
        int below;
    };
    // The last case asks for the baseline flags again after the others. It must give 0, so no
    // offset may stay behind from the bottom-aligned case before it.
    const Case cases[] = {{0x21, 3}, {0x01, 3}, {0x41, 6}, {0x11, 0}};
    for (const Case& c : cases) EXPECT_EQ(editTop(c.flags) - top, c.below) << std::hex << c.flags;
}

// ---------------------------------------------------------------- typed hex

TEST_F(GridColorInputTest, TypedHexSetsTheColourAndTooFewDigitsGiveNone) {
    Click(At(0, 2));
    Key(VK_F2);
    // Asserted, because the keys typed below would go to some other window if no editor had
    // opened. The downcast also gives null when there is no editor at all.
    ASSERT_NE(DYNAMIC_DOWNCAST(CRuzaMaskEdit, Color(0)->GetEditWnd()), nullptr) << "a masked edit";
    EXPECT_EQ(EditText(), CString(_T("ff8000")));
    SelectAllTyped();
    Type(L"00ff00");
    Key(VK_RETURN);
    EXPECT_EQ(Color(0)->GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(Label(0, 2), CString(_T("00ff00")));
    // One notice for the whole edit, sent when it is taken, and not one for each digit typed.
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 1u);

    // Letters other than hex digits are not taken.
    Key(VK_F2);
    SelectAllTyped();
    Type(L"zz12ab");
    // Both z are dropped without using up a position, so 1, 2, a and b fill the first four places.
    // Only those four are compared, since the places left open are not what this step is about.
    EXPECT_EQ(EditText().Left(4), CString(_T("12ab")));
    Key(VK_RETURN);
    // "12ab" fills two of the three pairs. The cell takes that as no colour instead of filling up
    // the missing blue, and it counts as a change, so the notice count goes to 2.
    EXPECT_EQ(Color(0)->GetColor(), kNone) << "fewer than three pairs";
    EXPECT_TRUE(Label(0, 2).IsEmpty());
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 2u);

    // The same colour typed again tells nobody; Escape keeps the colour.
    Color(0)->SetColor(kOrange);
    Key(VK_F2);
    SelectAllTyped();
    Type(L"ff8000");
    // Return ends the edit with the colour the cell already has. The text was retyped, but the
    // value is what decides whether the owner is told.
    Key(VK_RETURN);
    Key(VK_F2);
    SelectAllTyped();
    Type(L"000000");
    Key(VK_ESCAPE);
    EXPECT_EQ(Color(0)->GetColor(), kOrange);
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 2u);
}

TEST_F(GridColorInputTest, ADisabledCellsEditorIsReadOnly) {
    Color(0)->Enable(FALSE);
    Click(At(0, 2));
    Key(VK_F2);
    CWnd* edit = Color(0)->GetEditWnd();
    // A disabled cell may open no editor or a read-only one; both are accepted. The colour check
    // after the block holds for either.
    if (edit != NULL) {
        EXPECT_TRUE(edit->GetStyle() & ES_READONLY);
        SelectAllTyped();
        Type(L"000000");
        Key(VK_RETURN);
    }
    EXPECT_EQ(Color(0)->GetColor(), kOrange);
}

// ---------------------------------------------------------------- the popup

TEST_F(GridColorInputTest, APickedColourIsTakenOnceAndThePopupCloses) {
    CColorPopup* popup = OpenPopup(0);
    ASSERT_NE(popup, nullptr);
    // The handle is copied while the popup is alive. Once it closes, its object may be gone, but
    // IsWindow can still be asked about the old handle.
    const HWND hwndPopup = popup->GetSafeHwnd();
    EXPECT_TRUE(Color(0)->IsDropped());
    // The focus went into the popup, and editing goes on.
    EXPECT_TRUE(::GetFocus() == hwndPopup || ::IsChild(hwndPopup, ::GetFocus()));
    // Losing the focus normally ends an in-place edit. Here it moved into the cell's own popup, so
    // the editor must survive.
    EXPECT_NE(Color(0)->GetEditWnd(), nullptr);
    EXPECT_TRUE(Color(0)->IsInPlaceEditing());

    PickInPopup(popup, RGB(0, 0, 255));
    // Checked before the messages are pumped below: the new colour and its single notice must not
    // wait for the popup window to be destroyed.
    EXPECT_EQ(Color(0)->GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 1u);
    Pump();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(Color(0)->GetColorPopup(), nullptr);
    EXPECT_FALSE(Color(0)->IsDropped());
    // Blue in the red-first text form; as a COLORREF the same colour is 0x00FF0000.
    EXPECT_EQ(Label(0, 2), CString(_T("0000ff")));
    // The focus goes back to the grid, which is no child of itself: the
    // edit ends, taking the picked colour, and nobody is told twice.
    EXPECT_FALSE(Color(0)->IsInPlaceEditing());
    EXPECT_EQ(Color(0)->GetEditWnd(), nullptr);
    EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
    EXPECT_EQ(Color(0)->GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 1u);

    // The colour the cell has already: nobody is told.
    popup = OpenPopup(0);
    ASSERT_NE(popup, nullptr);
    // Picking the colour the cell already has still closes the popup, but the notice count stays
    // at the 1 from the first pick.
    PickInPopup(popup, RGB(0, 0, 255));
    Pump();
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 1u);
    EXPECT_FALSE(Color(0)->IsDropped());
}

TEST_F(GridColorInputTest, ThePopupOpensBelowTheButtonAtTheCellsLeft) {
    CColorPopup* popup = OpenPopup(0);
    ASSERT_NE(popup, nullptr);
    // One pixel right of the cell's left edge and one below the button. Both are client
    // coordinates of the grid and GetWindowRect answers in screen coordinates, so the point is
    // converted before the comparison.
    CPoint expected(Item(0, 2)->GetItemRect().left + 1, Color(0)->GetDropButtonRect().bottom + 1);
    grid.ClientToScreen(&expected);
    CRect rect;
    popup->GetWindowRect(rect);
    EXPECT_EQ(rect.TopLeft(), expected);
    Key(VK_ESCAPE);
}

TEST_F(GridColorInputTest, EscapeClosesThePopupAndKeepsTheColour) {
    CColorPopup* popup = OpenPopup(0);
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    Key(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(Color(0)->GetColor(), kOrange);
    // Escape goes through the popup, so a close without a pick must not count as a change, not
    // even one to the same colour.
    EXPECT_TRUE(Of(RUZA_GRID_ITEM_CHANGED).empty());
    EXPECT_FALSE(Color(0)->IsDropped());
    // The focus back at the grid ends the edit; the colour stays.
    EXPECT_FALSE(Color(0)->IsInPlaceEditing());
    EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
    EXPECT_EQ(Color(0)->GetColor(), kOrange);
}

TEST_F(GridColorInputTest, APopupThatFailsToOpenLeavesTheCellAsItWas) {
    // Colour popups do not open while the toolbars are customized.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    EXPECT_EQ(OpenPopup(0), nullptr);
    // Switched back before the checks, so that the second opening at the end of the test finds
    // normal conditions.
    CRuzaToolBar::SetCustomizeMode(FALSE);
    EXPECT_FALSE(Color(0)->IsDropped());
    EXPECT_EQ(Color(0)->GetColor(), kOrange);
    // The cell opens its popup again afterwards.
    EXPECT_NE(OpenPopup(0), nullptr);
}

TEST_F(GridColorInputTest, ThePopupClosesWhenItsCellOrGridGoesFirst) {
    // Row 0 holds a colour cell again before each case.
    auto freshColorCell = [&] {
        // Removing one row leaves others that move up to index 0, but after RemoveAll there is
        // none, so a row is added before its item is replaced.
        if (grid.GetRowCount() == 0) grid.AddRow(MakeRow(0), FALSE);
        auto* item = new CRuzaGridColorItem;
        item->SetColor(kOrange);
        grid.GetRow(0)->ReplaceItem(2, item);
        grid.AdjustLayout();
        Pump();
    };
    struct Case {
        LPCSTR name;
        std::function<void()> remove;
    };
    // The order matters: destroying the grid has to come last, because every case needs a grid
    // with a window to click in.
    const Case cases[] = {
        {"item replaced", [&] { grid.GetRow(0)->ReplaceItem(2, new CRuzaGridItem(gridtest::Text(_T("x")).v)); }},
        {"row removed", [&] { grid.RemoveRow(grid.GetRow(0)); }},
        {"all rows removed", [&] { grid.RemoveAll(); }},
        {"grid destroyed", [&] { grid.DestroyWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshColorCell();
        CColorPopup* popup = OpenPopup(0);
        ASSERT_NE(popup, nullptr);
        const HWND hwndPopup = popup->GetSafeHwnd();
        c.remove();
        // Asked before any message is pumped, by handle only, since the popup object may not be
        // used after the removal. The window may still exist at this point, but the user must no
        // longer see it; it is gone after the pump.
        EXPECT_FALSE(::IsWindowVisible(hwndPopup)) << "hidden at once";
        Pump();
        EXPECT_FALSE(::IsWindow(hwndPopup));
    }
}

TEST_F(GridColorInputTest, AnOwnerRemovingTheRowOnThePickedColourLeavesTheGridWhole) {
    // The owner removes the row from inside the notice, while the colour cell is still in the
    // middle of handling the pick. Whatever the cell does after sending the notice must cope with
    // its row having left the grid.
    parent.onNotice = [&](const Notice& n) {
        if (n.message == RUZA_GRID_ITEM_CHANGED) grid.RemoveRow(grid.GetRow(0));
    };
    CColorPopup* popup = OpenPopup(0);
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    // Red differs from the orange in the cell, so the pick is a real change and sends the notice
    // that removes the row.
    PickInPopup(popup, RGB(255, 0, 0));
    Pump();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(grid.GetRowCount(), 5);
    // The fixture's six rows are now five. The click shows that the grid still takes input, and
    // the second count that the click did not remove another row.
    Click(At(0, 0));
    EXPECT_EQ(grid.GetRowCount(), 5);
}

// ---------------------------------------------------------------- archive records

TEST(GridColorItemRecords, WholeRecordsComeBackAlsoByClassName) {
    CRuzaGridColorItem source;
    source.SetColor(kOrange);
    source.EnableAutomaticButton(_T("Automatic"), RGB(1, 2, 3));
    source.EnableOtherButton(_T("More colours..."), TRUE);
    CArray<COLORREF, COLORREF> colors;
    colors.Add(RGB(9, 9, 9));
    // One colour but seven columns: the column count is stored as given and is not derived from
    // how many colours there are.
    source.SetPalette(colors, 7);
    CRuzaGridColorItem copy;
    ASSERT_EQ(ReadColorRecord(copy, ColorRecordOf(source)), ColorRead::Stored);
    EXPECT_EQ(copy.GetColor(), kOrange);
    EXPECT_EQ(copy.GetAutomaticColor(), RGB(1, 2, 3));
    EXPECT_EQ(copy.GetAutomaticLabel(), CString(_T("Automatic")));
    EXPECT_EQ(copy.GetOtherLabel(), CString(_T("More colours...")));
    EXPECT_TRUE(copy.IsSystemColorDialog());
    EXPECT_EQ(copy.GetPaletteColumns(), 7);
    EXPECT_EQ(copy.GetLabel(), CString(_T("ff8000")));

    // WriteObject puts the runtime class in front of the record. That lets ReadObject, asked only
    // for the base class, create a colour item again and read its fields through the derived
    // class.
    const std::vector<BYTE> bytes = gridtest::Store([&](CArchive& ar) { ar.WriteObject(&source); });
    CObject* pObject = NULL;
    gridtest::Load(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CRuzaGridItem)); });
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CRuzaGridColorItem)));
    EXPECT_EQ(static_cast<CRuzaGridColorItem*>(pObject)->GetColor(), kOrange);
    // ReadObject creates the object on the heap and leaves it to the caller to free.
    delete pObject;
}

TEST(GridColorItemRecords, EveryRecordAnItemWritesComesBack) {
    struct Case {
        LPCSTR name;
        std::function<void(CRuzaGridColorItem&)> set;
    };
    // The last two cases use colours with a high byte that is not zero. They must come back bit
    // for bit, so reading may neither mask a colour to 24 bits nor refuse it.
    const Case cases[] = {
        {"a colour set as a value", [](CRuzaGridColorItem& item) { item.SetValue(gridtest::I4((LONG)kOrange), FALSE); }},
        {"an item reset", [](CRuzaGridColorItem& item) { item.Reset(FALSE); }},
        {"a palette-relative colour", [](CRuzaGridColorItem& item) { item.SetColor(0x01000005); }},
        {"a high automatic colour",
         [](CRuzaGridColorItem& item) { item.EnableAutomaticButton(_T("a"), 0x02000080); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaGridColorItem source;
        c.set(source);
        CRuzaGridColorItem copy;
        // The copy starts with a colour none of the sources has, so a read that reports success
        // without storing anything is caught.
        copy.SetColor(RGB(7, 7, 7));
        ASSERT_EQ(ReadColorRecord(copy, ColorRecordOf(source)), ColorRead::Stored);
        EXPECT_EQ(copy.GetColor(), source.GetColor());
        EXPECT_EQ(copy.GetAutomaticColor(), source.GetAutomaticColor());
        EXPECT_EQ(copy.GetValue().vt, source.GetValue().vt);
        // lVal means something only for a VT_I4, and a source is free to hold another type, so the
        // number is compared only then.
        if (source.GetValue().vt == VT_I4) EXPECT_EQ(copy.GetValue().lVal, source.GetValue().lVal);
    }
}

TEST(GridColorItemRecords, CutRecordsAreRefusedAndLeaveTheItemAsItWas) {
    CRuzaGridColorItem source;
    source.SetColor(kOrange);
    source.EnableAutomaticButton(_T("Automatic label"), RGB(1, 2, 3));
    source.EnableOtherButton(_T("Other"), FALSE);
    const std::vector<BYTE> record = ColorRecordOf(source);
    // Tries every proper prefix, from an empty record to one that lacks just its last byte, so
    // each field is cut at its start and in its middle.
    for (size_t n = 0; n < record.size(); ++n) {
        CRuzaGridColorItem target;
        target.SetColor(RGB(7, 7, 7));
        target.EnableAutomaticButton(_T("kept"), RGB(4, 4, 4));
        const std::vector<BYTE> cut(record.begin(), record.begin() + (std::ptrdiff_t)n);
        EXPECT_NE(ReadColorRecord(target, cut), ColorRead::Stored) << n;
        // A late cut has already delivered a complete value and colour. They must still not show
        // in the target, so a reader has to collect all fields first and assign them only when the
        // last one is in.
        EXPECT_EQ(target.GetColor(), RGB(7, 7, 7)) << n;
        EXPECT_EQ(target.GetValue().lVal, (LONG)RGB(7, 7, 7)) << n;
        EXPECT_EQ(target.GetAutomaticLabel(), CString(_T("kept"))) << n;
        EXPECT_EQ(target.GetAutomaticColor(), RGB(4, 4, 4)) << n;
    }
}

TEST(GridColorItemRecords, ValuesAreTakenAsReadButOtherKindsAndColumnsThePopupCannotLayOutAreRefused) {
    // The base record of an item, then the colour fields as given.
    auto recordOf = [](const VARIANT& value, DWORD clrCurrent, DWORD clrAutomatic, LONG nColumns) {
        CRuzaGridItem plain(value);
        return gridtest::Store([&](CArchive& ar) {
            plain.WriteToArchive(ar);
            ar << clrCurrent << clrAutomatic << CString(_T("a")) << (LONG)0 << CString(_T("o")) << nColumns;
        });
    };
    const VARIANT orange = gridtest::I4((LONG)kOrange);
    gridtest::Text text(_T("ff8000"));
    struct Case {
        LPCSTR name;
        std::vector<BYTE> record;
        ColorRead expected;
    };
    // Only the column count decides between taking and refusing. A text value, or a value that
    // disagrees with the colour, is taken as it stands, while -1 and 1 << 30 columns are refused.
    const Case cases[] = {
        {"a colour cell's own", recordOf(orange, kOrange, 0, 5), ColorRead::Stored},
        {"no colour", recordOf(gridtest::I4(-1), kNone, 0, 5), ColorRead::Stored},
        {"a text value", recordOf(text.v, kOrange, 0, 5), ColorRead::Stored},
        {"a value and colour that differ", recordOf(orange, RGB(1, 1, 1), 0, 5), ColorRead::Stored},
        {"negative columns", recordOf(orange, kOrange, 0, -1), ColorRead::Refused},
        {"a huge column count", recordOf(orange, kOrange, 0, 1 << 30), ColorRead::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaGridColorItem target;
        target.SetColor(RGB(7, 7, 7));
        EXPECT_EQ(ReadColorRecord(target, c.record), c.expected);
        // A refused record must leave the target as it was, value included. For the records that
        // are taken only the outcome is checked.
        if (c.expected != ColorRead::Stored) {
            EXPECT_EQ(target.GetColor(), RGB(7, 7, 7));
            EXPECT_EQ(target.GetValue().vt, VT_I4);
            EXPECT_EQ(target.GetValue().lVal, (LONG)RGB(7, 7, 7));
        }
    }

    // A check item's object read where a colour item is expected.
    CRuzaGridItem other(gridtest::I4(3));
    const std::vector<BYTE> object = gridtest::Store([&](CArchive& ar) { ar.WriteObject(&other); });
    BOOL bThrew = FALSE;
    try {
        // ReadObject throws when the stored class is not derived from the one asked for, and a
        // plain item is not a colour item. The delete frees the object should the read succeed
        // after all, and then bThrew stays FALSE and the test fails.
        gridtest::Load(object, [&](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CRuzaGridColorItem)); });
    } catch (CException* e) {
        e->Delete();
        bThrew = TRUE;
    }
    EXPECT_TRUE(bThrew);
}

TEST(GridColorItemRecords, ALabelLongerThanTheRecordIsRefusedWithoutTakingItsLength) {
    CRuzaGridColorItem source;
    source.SetColor(kOrange);
    // MFC writes a string's length in steps: a byte of 0xFF says a WORD follows, 0xFFFE there
    // marks wide characters and starts the length again, and 0xFFFF says a DWORD follows. The
    // lines below spell that out by hand to announce a length no CString here really has.
    std::vector<BYTE> record = gridtest::Store([&](CArchive& ar) {
        // The qualified call skips the override and writes only the base part of the record, so
        // the colour fields can be written by hand after it.
        static_cast<CRuzaGridItem&>(source).CRuzaGridItem::WriteToArchive(ar);
        ar << (DWORD)kOrange << (DWORD)0;
        // A text of 0x7FFFFFF0 characters announced, a few bytes given.
        ar << (BYTE)0xFF << (WORD)0xFFFE << (BYTE)0xFF << (WORD)0xFFFF << (DWORD)0x7FFFFFF0;
        // Four bytes, two wide characters, are all that follows. The announced text would need 2 x
        // 0x7FFFFFF0 bytes, almost 4 GB, so the reader has to fail on the missing data and not
        // reserve the space first.
        ar << (DWORD)0x00410041;
    });
    CRuzaGridColorItem target;
    target.SetColor(RGB(7, 7, 7));
    EXPECT_NE(ReadColorRecord(target, record), ColorRead::Stored);
    EXPECT_EQ(target.GetColor(), RGB(7, 7, 7));
}

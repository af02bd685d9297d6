// The date-time and check-box cells: their texts under two locales, values
// no calendar can show, editing through the date-time control, toggling by
// click and Space (read-only, disabled, labelled), and their archive
// records, whole, cut, of another kind or holding a bad value.
#include "GridInputFixture.h"

#include "core/nls.h"
#include "core/oledate.h"
#include "ui/controls/RuzaDateTimeCtrl.h"
#include "ui/grid/RuzaGridCheckItem.h"
#include "ui/grid/RuzaGridDateTimeItem.h"

#include <cmath>
#include <limits>

using namespace gridinput;

namespace {

// Seconds are fixed at zero and the raw m_dt is returned, so two calls with the same arguments
// give the same double. That is why later tests can compare dates with EXPECT_EQ and need no
// tolerance.
DATE When(int y, int mo, int d, int h, int mi) { return COleDateTime(y, mo, d, h, mi, 0).m_dt; }

// Sets the default locale for one block and resets it in the destructor, so a test that leaves
// early through a failed ASSERT does not pass its locale on to the next one. The scope itself
// remembers no earlier locale, so do not count on nesting two of them.
class LocaleScope {
public:
    explicit LocaleScope(LCID lcid) { EXPECT_TRUE(TavSetDefaultLocale(lcid)); }
    ~LocaleScope() { TavResetLocale(); }
};

// The record of an item, as the clipboard and the saved layout write it.
std::vector<BYTE> RecordOf(CRuzaGridItem& item) {
    return gridtest::Store([&](CArchive& ar) { item.WriteToArchive(ar); });
}

// Reads a record into an item; FALSE when refused, "throw" when it threw.
enum class ReadOutcome { Stored, Refused, Threw };
ReadOutcome ReadRecord(CRuzaGridItem& item, const std::vector<BYTE>& bytes) {
    // Starting from Threw means that Stored or Refused can come only from a ReadFromArchive call
    // that returned.
    ReadOutcome outcome = ReadOutcome::Threw;
    try {
        gridtest::Load(bytes, [&](CArchive& ar) {
            outcome = item.ReadFromArchive(ar, FALSE) ? ReadOutcome::Stored : ReadOutcome::Refused;
        });
    } catch (CException* e) {
        // MFC exceptions are caught by pointer, and the catcher must release them with Delete.
        // Exceptions not derived from CException pass through to the test framework.
        e->Delete();
        // Needed even with the initial value: the lambda may already have set Stored when
        // something later inside Load throws.
        outcome = ReadOutcome::Threw;
    }
    return outcome;
}

}  // namespace

// ---------------------------------------------------------------- date-time texts

TEST(GridDateTimeItem, TextFollowsTheLocaleAndTheParts) {
    struct Case {
        LCID lcid;
        DWORD parts;
        LPCTSTR expected;
    };
    // Parts 2 shows the date alone and 4 the time alone, while 0 and 6 both show the two together.
    // 0x0409 is US English and 0x0407 German, so one value covers both the order of day and month
    // and the 12 or 24 hour clock.
    const Case cases[] = {
        {0x0409, 0, _T("3/5/2024 2:30 PM")}, {0x0409, 2, _T("3/5/2024")}, {0x0409, 4, _T("2:30 PM")},
        {0x0409, 6, _T("3/5/2024 2:30 PM")}, {0x0407, 0, _T("05.03.2024 14:30")}, {0x0407, 2, _T("05.03.2024")},
        {0x0407, 4, _T("14:30")},
    };
    for (const Case& c : cases) {
        // Declared before the item, so the locale is in force for the item's whole life and is
        // reset only after the item is destroyed, once per case.
        LocaleScope locale(c.lcid);
        CRuzaGridDateTimeItem item;
        item.SetDate(When(2024, 3, 5, 14, 30), FALSE);
        item.SetDateTimeParts(c.parts);
        EXPECT_EQ(item.GetLabel(), CString(c.expected)) << std::hex << c.lcid << " parts " << c.parts;
    }
}

TEST(GridDateTimeItem, ValuesNoCalendarShowsGiveAnEmptyText) {
    // The last two values sit one day outside the range of an OLE date: 2958465 is 31 December
    // 9999 and -657434 is 1 January 100. They catch a range check that is off by one, which 1e12
    // would not.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e12, -1e12, 2958466.0, -657435.0};
    for (double v : values) {
        CRuzaGridDateTimeItem item;
        item.m_varItemValue.date = v;  // as a paste or an archive may leave it
        // The direct write above bypasses SetDate, so the text has to be marked stale by hand for
        // GetLabel to build it from the new value.
        item.SetTextStale(TRUE);
        EXPECT_TRUE(item.GetLabel().IsEmpty()) << v;
    }
    CRuzaGridDateTimeItem item;
    EXPECT_EQ(item.GetValue().vt, VT_DATE) << "the kind fixes its value type";
    // Day zero of an OLE date is 30 December 1899 at midnight, so zero must not be taken for "no
    // value". No LocaleScope is open here: the US text relies on the default locale the tests run
    // under.
    EXPECT_EQ(item.GetLabel(), CString(_T("12/30/1899 12:00 AM"))) << "0.0 is a date like any other";
}

// The length of the run of M decides: two give 2 (numeric), three give 0 and four give 1. The case
// at 0 is thus a real style and not a failure value.
TEST(GridDateTimeItem, MonthStyleComesFromTheShortDateFormat) {
    EXPECT_EQ(CRuzaGridDateTimeItem::MonthStyleOf(_T("dd/MM/yyyy")), 2);
    EXPECT_EQ(CRuzaGridDateTimeItem::MonthStyleOf(_T("d-MMM-yy")), 0);
    EXPECT_EQ(CRuzaGridDateTimeItem::MonthStyleOf(_T("dddd, MMMM d, yyyy")), 1);
}

// ---------------------------------------------------------------- date-time editing

class GridDateTimeInputTest : public GridInputTest {
protected:
    // Puts a date-time item into column 1 of rows 0 to 2, the only cells that DateItem may be
    // asked for.
    void SetUp() override {
        GridInputTest::SetUp();
        for (int r = 0; r < 3; ++r) {
            auto* item = new CRuzaGridDateTimeItem;
            // The date and time are chosen for the tests: neither day 5 nor month 3 is already 1,
            // so typing "1" makes a visible change, and 14:30 lets a test see whether the hidden
            // time survives a date-only edit.
            item->SetDate(When(2024, 3, 5, 14, 30), FALSE);
            item->SetDateTimeParts(CRuzaGridDateTimeItem::kPartDate);
            grid.GetRow(r)->ReplaceItem(1, item);
        }
        grid.AdjustLayout();
        Pump();
        // Cleared last, after the layout and the message pump, so that the tests count only the
        // notices caused by their own input.
        parent.notices.clear();
    }
    CRuzaGridDateTimeItem* DateItem(int r) { return static_cast<CRuzaGridDateTimeItem*>(Item(r, 1)); }
    // Gives null both when no editor is open and when the edit window is of another class, so a
    // non-null result proves the kind of control as well.
    CRuzaDateTimeCtrl* Editor(int r) { return DYNAMIC_DOWNCAST(CRuzaDateTimeCtrl, Item(r, 1)->GetEditWnd()); }
};

TEST_F(GridDateTimeInputTest, ATypedDigitReachesTheControlAndEnterStoresIt) {
    // Onto the cell by the keyboard, so that typing opens the editor.
    Click(At(0, 0));
    // Escape closes whatever the click may have opened in column 0. The right arrow then moves to
    // the date cell with no editor open, which the assertion below confirms before anything is
    // typed.
    Key(VK_ESCAPE);
    Key(VK_RIGHT);
    ASSERT_EQ(Editor(0), nullptr);
    // "1" changes whichever part the control starts on (day, month or the
    // year's first digit).
    Type(L"1");
    CRuzaDateTimeCtrl* editor = Editor(0);
    ASSERT_NE(editor, nullptr) << "typing opens the date-time control over the cell";
    // Read before Enter, because the control is gone once the edit ends. The stored date is
    // compared with this value, as the test does not know which part the digit changed.
    const DATE typed = editor->GetDate();
    EXPECT_NE(COleDateTime(typed).Format(_T("%Y-%m-%d")), CString(_T("2024-03-05"))) << "the digit reached the control";
    Key(VK_RETURN);
    EXPECT_EQ(Editor(0), nullptr);
    EXPECT_EQ(COleDateTime(DateItem(0)->GetDate()).Format(_T("%Y-%m-%d")), COleDateTime(typed).Format(_T("%Y-%m-%d")));
    EXPECT_EQ(COleDateTime(DateItem(0)->GetDate()).GetHour(), 14) << "the hidden time is kept";
    EXPECT_EQ(DateItem(0)->GetValue().vt, VT_DATE);
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 1u);
}

TEST_F(GridDateTimeInputTest, ACharacterReachesTheControlOfAnEnabledEditableItemEvenWithReadOnlyEdit) {
    struct Case {
        const char* name;
        BOOL enabled, editable, readOnlyEdit;
        BOOL taken;
    } cases[] = {
        {"editable", TRUE, TRUE, FALSE, TRUE},
        {"read-only edit flag", TRUE, TRUE, TRUE, TRUE},
        {"disabled", FALSE, TRUE, FALSE, FALSE},
        {"not editable", TRUE, FALSE, FALSE, FALSE},
    };
    // The editor is opened while the item is still enabled and editable, and the flags change only
    // afterwards. That way PushChar is tested on a running edit, which a refused character must
    // end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(At(0, 1));
        Key(VK_F2);
        ASSERT_NE(Editor(0), nullptr);
        DateItem(0)->Enable(c.enabled);
        DateItem(0)->AllowEdit(c.editable);
        DateItem(0)->SetReadOnlyEdit(c.readOnlyEdit);
        const DATE before = Editor(0)->GetDate();
        EXPECT_EQ(DateItem(0)->PushChar('1'), c.taken);
        if (c.taken) {
            ASSERT_NE(Editor(0), nullptr) << "the edit goes on";
            EXPECT_NE(Editor(0)->GetDate(), before) << "the digit reached the control";
        } else {
            EXPECT_EQ(Editor(0), nullptr) << "the edit ends";
        }
        // Ends the edit that an accepted character leaves open. The flags and the date are then
        // put back, so each case starts from the same cell and a digit typed earlier cannot hide
        // the next change.
        grid.EndEditItem(FALSE);
        DateItem(0)->Enable(TRUE);
        DateItem(0)->AllowEdit(TRUE);
        DateItem(0)->SetReadOnlyEdit(FALSE);
        DateItem(0)->SetDate(When(2024, 3, 5, 14, 30), FALSE);
    }
}

// Covers two ways out of an untouched edit: Enter in row 1 and a click on another cell in row 2.
TEST_F(GridDateTimeInputTest, AnEditLeftUnchangedSendsNothing) {
    Click(At(1, 1));
    Key(VK_F2);
    ASSERT_NE(Editor(1), nullptr);
    Key(VK_RETURN);
    Click(At(2, 1));
    Key(VK_F2);
    ASSERT_NE(Editor(2), nullptr);
    Click(At(4, 3));
    EXPECT_EQ(Editor(2), nullptr);
    EXPECT_TRUE(Of(RUZA_GRID_ITEM_CHANGED).empty());
    // An exact comparison, time included: an edit that shows only the date must not drop 14:30 or
    // rebuild the value slightly off.
    EXPECT_EQ(DateItem(1)->GetDate(), When(2024, 3, 5, 14, 30));
}

TEST_F(GridDateTimeInputTest, TheEditorFollowsTheLocaleUnderGerman) {
    LocaleScope locale(0x0407);
    // The cell was built in SetUp under the earlier locale, so a text cached then has to be thrown
    // away before the German one can appear.
    DateItem(0)->SetTextStale(TRUE);
    EXPECT_EQ(Label(0, 1), CString(_T("05.03.2024")));
    Click(At(0, 1));
    Key(VK_F2);
    CRuzaDateTimeCtrl* editor = Editor(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->m_monthFormat, 2) << "dd.MM.yyyy has a numeric month";
    EXPECT_EQ(editor->GetPartType(0), CRuzaDateTimeCtrl::PartDay) << "the day comes first";
    Key(VK_ESCAPE);
    Click(At(0, 0));
    Key(VK_ESCAPE);
    Key(VK_RIGHT);
    Type(L"1");
    Key(VK_RETURN);
    EXPECT_NE(Label(0, 1), CString(_T("05.03.2024")));
    // Which part the digit changed is left open, so the result is checked by shape: ten characters
    // with a dot at index 2 fit dd.MM.yyyy, not the US form 3/5/2024.
    EXPECT_EQ(Label(0, 1).GetLength(), 10);
    EXPECT_EQ(Label(0, 1)[2], _T('.'));
}

// ---------------------------------------------------------------- check items

class GridCheckInputTest : public GridInputTest {
protected:
    // Row 0 gets an unchecked box without a label and row 1 a checked one with a label. The
    // labelled item starts checked, so its tests look for a change to FALSE.
    void SetUp() override {
        GridInputTest::SetUp();
        grid.GetRow(0)->ReplaceItem(2, new CRuzaGridCheckItem(FALSE));
        grid.GetRow(1)->ReplaceItem(2, new CRuzaGridCheckItem(TRUE, _T("labelled")));
        grid.AdjustLayout();
        Pump();
        parent.notices.clear();
    }
    CRuzaGridCheckItem* Check(int r) { return static_cast<CRuzaGridCheckItem*>(Item(r, 2)); }
    // Half a button width from the cell's left edge, which is the middle of the box only for a
    // labelled item; without a label the box is centred in the cell.
    CPoint Box(int r) {
        const CRect rect = Item(r, 2)->GetItemRect();
        return CPoint(rect.left + grid.GetButtonWidth() / 2, rect.CenterPoint().y);
    }
    // A point five pixels inside the right edge, clear of the box at the left. Inside this fixture
    // the name hides the two-argument Label that returns a cell's text.
    CPoint Label(int r) {
        const CRect rect = Item(r, 2)->GetItemRect();
        return CPoint(rect.right - 5, rect.CenterPoint().y);
    }
};

TEST_F(GridCheckInputTest, TheBoxIsAButtonWideSquareCentredOrAtTheLabelsLeft) {
    // Cells 100 pixels wide from x 10, of heights around the button width
    // B: the box keeps 2 pixels from the top and bottom and is B wide,
    // centred without a label and at the left with one; a lower cell gets
    // a smaller square, a taller one a B square placed by the alignment
    // from the cell's own top or bottom.
    const int B = grid.GetButtonWidth();
    // The lower case expects a square of side B - 4, so B must be large enough to leave a real
    // box.
    ASSERT_GT(B, 8);
    // 60 is the middle of a cell from 10 to 110. With B = 17 the integer division gives c = 52 and
    // a box from 52 to 69.
    const int c = 60 - B / 2;  // left of a centred box
    using G = CRuzaGridItem;
    struct Case {
        const char* name;
        bool label;
        int height;
        DWORD align;
        CRect box;
    };
    // For the lower cell the side shrinks to B - 4 and is centred anew: with B = 17 it is 13 wide,
    // from 52 + 8 - 6 = 54 to 67. The taller cells have 24 spare pixels, so the top is at 0, 24 or
    // 12.
    const Case cases[] = {
        {"as tall as the box", false, B + 4, G::kAlignVCenter, CRect(c, 2, c + B, B + 2)},
        {"with a label", true, B + 4, G::kAlignVCenter, CRect(10, 2, 10 + B, B + 2)},
        {"lower", false, B, G::kAlignVCenter,
         CRect(c + B / 2 - (B - 4) / 2, 2, c + B / 2 - (B - 4) / 2 + B - 4, B - 2)},
        {"taller, top", false, B + 24, G::kAlignTop, CRect(c, 0, c + B, B)},
        {"taller, bottom", false, B + 24, G::kAlignBottom, CRect(c, 24, c + B, B + 24)},
        {"taller, centred", false, B + 24, G::kAlignVCenter, CRect(c, 12, c + B, B + 12)},
        {"taller, no alignment bit", false, B + 24, 0, CRect(c, 12, c + B, B + 12)},
    };
    for (const Case& k : cases) {
        CRuzaGridCheckItem* item = k.label ? Check(1) : Check(0);
        // Several cases share one item, so the old alignment bits are cleared first. The last case
        // adds none and expects the same box as the centred one.
        item->SetFlags((item->GetFlags() & ~G::kVertAlignMask) | k.align);
        EXPECT_EQ(item->GetCheckBoxRect(CRect(10, 0, 110, k.height)), k.box) << k.name;
    }
}

TEST_F(GridCheckInputTest, ClickOnTheBoxAndSpaceToggle) {
    Click(At(0, 2));
    EXPECT_TRUE(Check(0)->IsChecked());
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 1u);
    // Space goes to the cell that the click has just made current. The notice counts add up, so
    // two means exactly one for each toggle.
    Key(VK_SPACE);
    EXPECT_FALSE(Check(0)->IsChecked());
    EXPECT_EQ(Of(RUZA_GRID_ITEM_CHANGED).size(), 2u);
    EXPECT_TRUE(Check(0)->GetLabel().IsEmpty()) << "a check cell shows no text";
}

TEST_F(GridCheckInputTest, ALabelledItemTogglesOnItsBoxOnly) {
    Click(Label(1));
    EXPECT_TRUE(Check(1)->IsChecked()) << "a click on the label toggles nothing";
    Click(Box(1));
    EXPECT_FALSE(Check(1)->IsChecked());
    // The item's text area starts one button width in, which keeps the label clear of the box.
    EXPECT_EQ(Check(1)->GetRect().left, Item(1, 2)->GetItemRect().left + grid.GetButtonWidth());
}

TEST_F(GridCheckInputTest, ReadOnlyGridReadOnlyItemAndDisabledItemStayAsTheyAre) {
    struct Case {
        LPCSTR name;
        std::function<void()> set;
        std::function<void()> reset;
    };
    const Case cases[] = {
        {"read-only grid", [&] { grid.SetReadOnly(TRUE); }, [&] { grid.SetReadOnly(FALSE); }},
        {"read-only item", [&] { Check(0)->SetReadOnlyEdit(TRUE); }, [&] { Check(0)->SetReadOnlyEdit(FALSE); }},
        // A disabled box is disabled for the mouse as for the space bar.
        {"disabled item", [&] { Check(0)->Enable(FALSE); }, [&] { Check(0)->Enable(TRUE); }},
    };
    // Each case undoes its own setting before the next, otherwise an earlier block could make a
    // later case pass. The notices need no clearing between cases, since none may arrive at all.
    for (const Case& c : cases) {
        c.set();
        Click(At(0, 2));
        Key(VK_SPACE);
        EXPECT_FALSE(Check(0)->IsChecked()) << c.name;
        EXPECT_TRUE(Of(RUZA_GRID_ITEM_CHANGED).empty()) << c.name;
        c.reset();
    }
    // The item itself refuses too, for callers that reach it without the
    // grid's mouse handling (which skips disabled items).
    Check(0)->Enable(FALSE);
    EXPECT_FALSE(Check(0)->PushChar(VK_SPACE));
    EXPECT_FALSE(Check(0)->OnClickValue(WM_LBUTTONDOWN, At(0, 2)));
    EXPECT_FALSE(Check(0)->OnClickValue(WM_RBUTTONDOWN, At(0, 2)));
    EXPECT_FALSE(Check(0)->IsChecked());
}

TEST_F(GridCheckInputTest, ARightPressTogglesAsALeftOneDoes) {
    // Kept as it always was: the item does not tell the buttons apart.
    EXPECT_TRUE(Check(0)->OnClickValue(WM_RBUTTONDOWN, At(0, 2)));
    EXPECT_TRUE(Check(0)->IsChecked());
    // Only button presses toggle: a mouse move is reported as not handled and leaves the state
    // alone.
    EXPECT_FALSE(Check(0)->OnClickValue(WM_MOUSEMOVE, At(0, 2)));
    EXPECT_TRUE(Check(0)->IsChecked());
}

TEST_F(GridCheckInputTest, AnOwnerRemovingTheRowOnTheToggleLeavesTheGridWhole) {
    // The owner deletes the row while the grid is still reporting the toggle of an item in that
    // row, so code running after the notice must not touch the item.
    parent.onNotice = [&](const Notice& n) {
        if (n.message == RUZA_GRID_ITEM_CHANGED) grid.RemoveRow(grid.GetRow(0));
    };
    Click(At(0, 2));
    EXPECT_EQ(grid.GetRowCount(), 5);
    // The handler is still in place, so another toggle in row 0 would remove a second row. A count
    // still at 5 shows that Space toggled nothing there after the removal.
    Key(VK_SPACE);
    Click(At(0, 0));
    EXPECT_EQ(grid.GetRowCount(), 5);
}

TEST(GridCheckItem, AccessibleAsACheckButton) {
    CRuzaGridCheckItem item(TRUE, _T("Shown"));
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = 1;
    // Left uninitialised on purpose of use: both are read only after the call filling them has
    // been asserted to return S_OK.
    VARIANT role, state;
    ASSERT_EQ(item.get_accRole(child, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CHECKBUTTON);
    ASSERT_EQ(item.get_accState(child, &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_CHECKED);
    BSTR name = NULL;
    ASSERT_EQ(item.get_accName(child, &name), S_OK);
    EXPECT_STREQ(name, L"Shown");
    // The caller owns the BSTR that get_accName hands back and has to free it.
    SysFreeString(name);
    CRuzaGridCheckItem unchecked(FALSE);
    ASSERT_EQ(unchecked.get_accState(child, &state), S_OK);
    EXPECT_FALSE(state.lVal & STATE_SYSTEM_CHECKED);
}

// ---------------------------------------------------------------- archive records

TEST(GridItemKindRecords, WholeRecordsComeBack) {
    CRuzaGridDateTimeItem date;
    date.SetDate(When(2001, 2, 3, 4, 5), FALSE);
    date.SetDateTimeParts(CRuzaGridDateTimeItem::kPartTime);
    // A new item has parts 0 and another date, so both values can match the source only if they
    // came through the record.
    CRuzaGridDateTimeItem dateCopy;
    ASSERT_EQ(ReadRecord(dateCopy, RecordOf(date)), ReadOutcome::Stored);
    EXPECT_EQ(dateCopy.GetDate(), date.GetDate());
    EXPECT_EQ(dateCopy.GetDateTimeParts(), CRuzaGridDateTimeItem::kPartTime);

    CRuzaGridCheckItem check(TRUE, _T("label"));
    CRuzaGridCheckItem checkCopy;
    ASSERT_EQ(ReadRecord(checkCopy, RecordOf(check)), ReadOutcome::Stored);
    EXPECT_TRUE(checkCopy.IsChecked());
    EXPECT_EQ(checkCopy.GetCheckLabel(), CString(_T("label")));

    // Written and read as objects, by class name.
    const std::vector<BYTE> bytes = gridtest::Store([&](CArchive& ar) { ar.WriteObject(&check); });
    CObject* pObject = NULL;
    // ReadObject is asked for the base class and creates the class named in the archive, so the
    // check item must be registered for dynamic creation. The new object belongs to the caller.
    gridtest::Load(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CRuzaGridItem)); });
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CRuzaGridCheckItem)));
    delete pObject;
}

TEST(GridItemKindRecords, CutRecordsThrowAndLeaveTheItemAsItWas) {
    CRuzaGridDateTimeItem date;
    date.SetDate(When(2001, 2, 3, 4, 5), FALSE);
    date.SetDateTimeParts(CRuzaGridDateTimeItem::kPartTime);
    const std::vector<BYTE> dateRecord = RecordOf(date);
    CRuzaGridCheckItem check(TRUE, _T("a label of some length"));
    const std::vector<BYTE> checkRecord = RecordOf(check);
    // Runs through every shorter length, from an empty record to one byte missing, so the cut
    // falls inside each field in turn. Refused and Threw both pass; what matters is that nothing
    // is stored.
    for (size_t n = 0; n < dateRecord.size(); ++n) {
        CRuzaGridDateTimeItem target;
        target.SetDate(When(1999, 12, 31, 23, 59), FALSE);
        const std::vector<BYTE> cut(dateRecord.begin(), dateRecord.begin() + (std::ptrdiff_t)n);
        EXPECT_NE(ReadRecord(target, cut), ReadOutcome::Stored) << n;
        EXPECT_EQ(target.GetDate(), When(1999, 12, 31, 23, 59)) << n;
        // The source has kPartTime and a new item 0, so a changed value here would mean the reader
        // stored fields before it had read the whole record.
        EXPECT_EQ(target.GetDateTimeParts(), 0u) << n;
    }
    for (size_t n = 0; n < checkRecord.size(); ++n) {
        // State and label both differ from the source, so a half-stored record shows up in either
        // one.
        CRuzaGridCheckItem target(FALSE, _T("kept"));
        const std::vector<BYTE> cut(checkRecord.begin(), checkRecord.begin() + (std::ptrdiff_t)n);
        EXPECT_NE(ReadRecord(target, cut), ReadOutcome::Stored) << n;
        EXPECT_FALSE(target.IsChecked()) << n;
        EXPECT_EQ(target.GetCheckLabel(), CString(_T("kept"))) << n;
    }
}

TEST(GridItemKindRecords, RecordsOfAnotherKindAreRefused) {
    gridtest::Text text(_T("not a date"));
    CRuzaGridItem plain(text.v);
    const std::vector<BYTE> textRecord = gridtest::Store([&](CArchive& ar) {
        plain.WriteToArchive(ar);
        // With these extra bytes the read does not fail for want of data, so the expected outcome
        // is Refused, caused by the value's type, and not Threw.
        ar << (DWORD)0;  // room for the kind's own field
    });
    CRuzaGridDateTimeItem date;
    date.SetDate(When(2010, 1, 1, 0, 0), FALSE);
    EXPECT_EQ(ReadRecord(date, textRecord), ReadOutcome::Refused);
    EXPECT_EQ(date.GetValue().vt, VT_DATE);
    EXPECT_EQ(date.GetDate(), When(2010, 1, 1, 0, 0));

    CRuzaGridDateTimeItem dateSource;
    const std::vector<BYTE> dateRecord = RecordOf(dateSource);
    CRuzaGridCheckItem check(TRUE, _T("kept"));
    EXPECT_NE(ReadRecord(check, dateRecord), ReadOutcome::Stored);
    EXPECT_TRUE(check.IsChecked());
    EXPECT_EQ(check.GetValue().vt, VT_BOOL);
    EXPECT_EQ(check.GetCheckLabel(), CString(_T("kept")));

    // A check item's object read where a date-time item is expected.
    CRuzaGridCheckItem other(TRUE);
    const std::vector<BYTE> object = gridtest::Store([&](CArchive& ar) { ar.WriteObject(&other); });
    BOOL bThrew = FALSE;
    try {
        gridtest::Load(object, [&](CArchive& ar) {
            // MFC throws a CArchiveException when the stored class does not derive from the
            // requested one. The delete below runs only if that check let the object through.
            CObject* p = ar.ReadObject(RUNTIME_CLASS(CRuzaGridDateTimeItem));
            delete p;
        });
    } catch (CException* e) {
        e->Delete();
        bThrew = TRUE;
    }
    EXPECT_TRUE(bThrew);
}

TEST(GridItemKindRecords, DatesOutOfRangeOrNaNAreKeptAndShownEmpty) {
    // 1e300 fits no integer type, so converting it to a day number before checking the range would
    // be undefined behaviour in C++.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300};
    for (double v : values) {
        CRuzaGridDateTimeItem source;
        source.m_varItemValue.date = v;
        CRuzaGridDateTimeItem target;
        // A bad date is no reason to refuse a record, unlike a wrong value type. The date is not
        // compared here, since NaN is not equal even to itself.
        ASSERT_EQ(ReadRecord(target, RecordOf(source)), ReadOutcome::Stored) << v;
        EXPECT_TRUE(target.GetLabel().IsEmpty()) << v;
    }
}

// The layer's list box and its check list boxes: item records beside the
// owner's data, item heights, captions, pins, hot tracking, tab stops,
// painting in the plain look, and the check rules of both check lists.
#include "ui/controls/RuzaCheckListBox.h"
#include "ui/controls/RuzaExCheckList.h"
#include "ui/controls/RuzaListBox.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"

#include "core/exceptions.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"

using namespace ctltest;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

namespace {

// Remembers which items were clicked and where.
class CRecordingListBox : public CRuzaListBox {
public:
    // Indexes are kept in the order the clicks arrive, so a test can tell both a missing click and
    // an extra one.
    std::vector<int> itemClicks;
    void OnClickItem(int nIndex) override { itemClicks.push_back(nIndex); }
    // Opens the protected pressed index to the tests; they expect -1 when no item is pressed.
    int Pressed() const { return m_nPressedItem; }
};

// The same id comes back as wParam in the pin notice, which is how a test knows the sender.
constexpr UINT kListId = 61;

// How many CLBN_CHKCHANGE notices the list sent its parent.
size_t CheckChanges(const CRecordingParent& parent, const CWnd& list) {
    // Only commands from this list's handle are looked at, and each comparison adds 1 or 0.
    size_t n = 0;
    for (UINT code : parent.Commands(list.GetSafeHwnd())) n += code == CLBN_CHKCHANGE;
    return n;
}

class ListBoxTest : public ControlsTest {
protected:
    // LBS_NOTIFY is added for every list so that the parent receives its notices. A failed
    // ASSERT_TRUE leaves only this helper, not the test that called it.
    template <class T>
    void Make(T& list, DWORD style = 0, CRect rect = CRect(10, 10, 210, 210)) {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, rect, &parent, kListId));
        Pump();
    }
    static CPoint Centre(CListBox& list, int index) {
        CRect rect;
        list.GetItemRect(index, rect);
        return rect.CenterPoint();
    }
};

TEST_F(ListBoxTest, OwnersSeeTheirOwnDataWhileTheListKeepsItsRecords) {
    CRuzaListBox list;
    Make(list);
    // Make passes neither of these two styles, so the list must have added them itself.
    EXPECT_TRUE(list.GetStyle() & LBS_OWNERDRAWFIXED);
    EXPECT_TRUE(list.GetStyle() & LBS_HASSTRINGS);
    for (LPCTSTR text : {L"one", L"two", L"three"}) list.AddString(text);
    EXPECT_EQ(0u, list.GetItemData(1)) << "no record yet";
    // The owner's value and the pin are set on the same item. Reading 0xBEEF back shows that the
    // list's own record does not show through as item data.
    list.SetItemData(1, 0xBEEF);
    list.SetItemPinned(1, TRUE);
    list.SetItemImageIndex(2, 4);
    list.EnableItem(0, FALSE);
    EXPECT_EQ(0xBEEFu, list.GetItemData(1));
    EXPECT_TRUE(list.IsItemPinned(1));
    EXPECT_EQ(4, list.GetItemImageIndex(2));
    EXPECT_FALSE(list.IsItemEnabled(0));
    EXPECT_EQ(0u, list.GetItemData(2)) << "a record made for the image keeps data 0";
    // Bad indexes: errors and defaults, nothing made.
    EXPECT_EQ((DWORD_PTR)LB_ERR, list.GetItemData(9));
    EXPECT_EQ(LB_ERR, list.SetItemData(9, 1));
    EXPECT_EQ(nullptr, list.GetItemInfo(9));
    EXPECT_FALSE(list.IsItemPinned(9));
    EXPECT_TRUE(list.IsItemEnabled(9));
    EXPECT_EQ(-1, list.GetItemImageIndex(9));
    list.SetItemPinned(9, TRUE);
    // Records go with their items (checked for leaks under the sanitizer).
    list.DeleteString(1);
    // "three" moved from index 2 to 1 when "two" was deleted, and its image index 4 moved with it.
    EXPECT_EQ(4, list.GetItemImageIndex(1));
    list.ResetContent();
    list.AddString(L"again");
    list.SetItemData(0, 7);
    list.ResetPins();
}

TEST_F(ListBoxTest, ItemHeightsFollowFontChecksImagesAndThePageListLook) {
    CRuzaListBox list;
    Make(list);
    const int text = GetGlobalData().textHeight;
    EXPECT_EQ(text + 4, list.GetItemMinHeight());
    // The list is still empty. Index 0 works because all items of a fixed-height list share one
    // height.
    EXPECT_EQ(text + 4, list.GetItemHeight(0));
    list.m_bPropertySheetNavigator = TRUE;
    // The page list look uses 9/5 of the text height in whole pixels: a text height of 16 gives
    // 144 / 5 = 28.
    EXPECT_EQ(text * 9 / 5, list.GetItemMinHeight());
    list.m_bPropertySheetNavigator = FALSE;

    CRuzaCheckListBox checks;
    Make(checks, 0, CRect(220, 10, 390, 100));
    const int box = CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize().cy + 4;
    // The taller of check box and text decides. With a box 13 high and text 15 high the candidates
    // are 17 and 19, so the item is 19.
    EXPECT_EQ(std::max(box, text + 4), checks.GetItemMinHeight());

    HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR32, 1, 1);
    // Setting the count gives the list one image without drawing it, which is enough as only the
    // size is tested here.
    ImageList_SetImageCount(images, 1);
    EXPECT_TRUE(list.SetImageList(images, 3));
    // The spacing of 3 counts twice, giving 38, while the minimum height below ignores it and adds
    // the usual 4 to the image, giving 36.
    EXPECT_EQ(32 + 6, list.GetItemHeight(0)) << "the image and its spacing";
    EXPECT_EQ(32 + 4, list.GetItemMinHeight());
    EXPECT_FALSE(list.SetImageList(NULL));
    ImageList_Destroy(images);

    CFont big;
    // CreatePointFont takes tenths of a point, so this is a 24 point font, clearly taller than the
    // default text.
    big.CreatePointFont(240, L"Arial");
    list.SetFont(&big);
    TEXTMETRIC tm{};
    CClientDC dc(&list);
    CFont* old = dc.SelectObject(&big);
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // The font's own height is measured through a DC, then 5 and 4 are added: a measured 36 would
    // give 45.
    EXPECT_EQ(tm.tmHeight + 5 + 4, list.GetItemHeight(0));
}

// Captions stay on their own items when items are inserted or deleted
// before them, and go with a reset: no other item becomes a caption.
TEST_F(ListBoxTest, CaptionsStayWithTheirItems) {
    CRuzaListBox list;
    Make(list, LBS_OWNERDRAWFIXED);
    list.AddString(L"a");
    list.AddCaption(L"Group");
    list.AddString(L"b");
    // The order becomes new, a, Group, b, so the caption moves from 1 to 2. A list that only
    // remembered the index would now take "a" for the caption.
    list.InsertString(0, L"new");
    EXPECT_FALSE(list.IsCaptionItem(1));
    EXPECT_TRUE(list.IsCaptionItem(2));
    // The two deletions remove "new" and "a", which leaves Group at 0 and "b" at 1.
    list.DeleteString(0);
    list.DeleteString(0);
    EXPECT_TRUE(list.IsCaptionItem(0));
    EXPECT_FALSE(list.IsCaptionItem(1));
    list.DeleteString(0);
    EXPECT_FALSE(list.IsCaptionItem(0)) << "the caption went with its item";
    list.AddCaption(L"Again");
    list.ResetContent();
    list.AddString(L"c");
    EXPECT_FALSE(list.IsCaptionItem(0));
}

TEST_F(ListBoxTest, CaptionsCannotBeChosenAndKeysStepOverThem) {
    CRuzaListBox list;
    // Variable item heights are needed here, since a caption, a separator and a plain item each
    // have a different height.
    Make(list, LBS_OWNERDRAWVARIABLE);
    list.AddCaption(L"Group");
    list.AddString(L"a");
    list.AddSeparator();
    list.AddString(L"b");
    EXPECT_TRUE(list.IsCaptionItem(0));
    EXPECT_TRUE(list.IsSeparatorItem(0)) << "text captions count as separators";
    EXPECT_FALSE(list.IsCaptionItem(1));
    const int item = list.GetItemMinHeight();
    // A caption with text is 10 taller than a plain item; a separator without text is just those
    // 10.
    EXPECT_EQ(item + 10, list.GetItemHeight(0));
    EXPECT_EQ(10, list.GetItemHeight(2));

    Click(list, Centre(list, 0));
    EXPECT_EQ(LB_ERR, list.GetCurSel()) << "a caption is not selected";
    Click(list, Centre(list, 1));
    EXPECT_EQ(1, list.GetCurSel());
    // The items are Group 0, "a" 1, separator 2, "b" 3. Down from 1 would land on 2 and so goes on
    // to 3, and Up from 3 returns to 1.
    Key(VK_DOWN);
    EXPECT_EQ(3, list.GetCurSel()) << "the separator is stepped over";
    Key(VK_UP);
    EXPECT_EQ(1, list.GetCurSel());
    Key(VK_UP);
    EXPECT_EQ(1, list.GetCurSel()) << "nothing selectable above: the selection stays";
}

TEST_F(ListBoxTest, ClicksReachTheItemOrItsPinOnlyWhenReleasedOnThePressedItem) {
    CRecordingListBox list;
    Make(list);
    for (LPCTSTR text : {L"one", L"two", L"three"}) list.AddString(text);
    list.EnablePinButtons();
    CRect rect;
    list.GetItemRect(1, rect);
    // Six pixels in from the right edge falls inside the pin. The hit test still answers with the
    // item's index and reports the pin through the flag.
    const CPoint pin(rect.right - 6, rect.CenterPoint().y);
    BOOL onPin = FALSE;
    EXPECT_EQ(1, list.HitTest(pin, &onPin));
    EXPECT_TRUE(onPin);

    Click(list, rect.CenterPoint());
    EXPECT_EQ(std::vector<int>{1}, list.itemClicks);
    Click(list, pin);
    // The pin notice carries the list's id in wParam and the item's index in lParam.
    const auto pins = parent.Of(RUZA_ON_CLICK_LISTBOX_PIN);
    ASSERT_EQ(1u, pins.size());
    EXPECT_EQ(kListId, pins[0].wParam);
    EXPECT_EQ(1, pins[0].lParam);

    // Pressed on one item, released on another: nothing.
    MouseDown(list, Centre(list, 0));
    // The button press alone records the item; whether it counts as a click is settled on release.
    EXPECT_EQ(0, list.Pressed());
    MouseUp(list, Centre(list, 2));
    // Still the one entry from the first click: neither the click on the pin nor the release over
    // another item has added to it.
    EXPECT_EQ(std::vector<int>{1}, list.itemClicks);
    EXPECT_EQ(-1, list.Pressed());

    // A disabled item ignores its pin but is still selected by a click.
    list.EnableItem(2, FALSE);
    list.GetItemRect(2, rect);
    // onPin still holds TRUE from the first hit test, so HitTest has to write FALSE itself for a
    // disabled item.
    EXPECT_EQ(2, list.HitTest(CPoint(rect.right - 6, rect.CenterPoint().y), &onPin));
    EXPECT_FALSE(onPin);
    Click(list, CPoint(rect.right - 6, rect.CenterPoint().y));
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(1u, parent.Of(RUZA_ON_CLICK_LISTBOX_PIN).size());
}

TEST_F(ListBoxTest, TheHotItemFollowsTheMouseAndGoesWhenItLeaves) {
    CRuzaListBox list;
    Make(list);
    for (LPCTSTR text : {L"one", L"two"}) list.AddString(text);
    MouseMove(list, Centre(list, 1));
    EXPECT_EQ(1, list.GetHotItem());
    MouseMove(list, Centre(list, 0));
    EXPECT_EQ(0, list.GetHotItem());
    // The list covers 10 to 210 in both directions, so this point lies on the parent, outside the
    // list. The hot item is expected to be gone once the time below has passed.
    MouseMove(parent, CPoint(350, 250));
    Advance(200);
    EXPECT_EQ(-1, list.GetHotItem());
}

TEST_F(ListBoxTest, TabStopsAreKeptInDialogUnitsWithOneEvery32ByDefault) {
    CRuzaListBox list;
    Make(list, LBS_USETABSTOPS);
    list.AddString(L"a\tb");
    const int interval = list.TabStopToPixels(32);
    // Four horizontal dialog units make one base unit. With a base unit of 8 pixels, 32 dialog
    // units are 64 pixels.
    EXPECT_EQ(::MulDiv(32, LOWORD(::GetDialogBaseUnits()), 4), interval) << "no dialog to map through";
    // No stops are given, so the default interval applies and the first tab should land at the
    // interval measured above.
    list.SetTabStops(0, nullptr);
    // The second piece starts at the first stop (plus the item's origin).
    ProbeCanvas canvas(200, 20);
    CFont* old = canvas.DC()->SelectObject(&GetGlobalData().fontRegular);
    canvas.DC()->SetTextColor(RGB(0, 0, 0));
    canvas.DC()->SetBkMode(TRANSPARENT);
    list.DrawItemText(canvas.DC(), 0, CRect(0, 0, 200, 20), 0, L"a\tb", DT_SINGLELINE | DT_VCENTER);
    canvas.DC()->SelectObject(old);
    // Scans every one-pixel column and keeps the last one with paint in it, which belongs to "b".
    // Had the tab been ignored, that column would lie close to the left edge.
    int rightmost = -1;
    for (int x = 0; x < 200; ++x)
        if (!canvas.UntouchedInside(CRect(x, 0, x + 1, 20))) rightmost = x;
    EXPECT_GE(rightmost, interval);
    // The 20 pixels leave room for the item's origin and the width of "b": an interval of 64
    // accepts columns 64 to 83.
    EXPECT_LT(rightmost, interval + 20);
}

// ---------------------------------------------------------------- painting

class ListBoxPaintTest : public ListBoxTest {
protected:
    // The tag colours go on after the base set-up and come off before the base teardown, so they
    // last only as long as the painting test.
    void SetUp() override {
        ListBoxTest::SetUp();
        SysColorTags::Apply();
    }
    void TearDown() override {
        SysColorTags::Restore();
        ListBoxTest::TearDown();
    }
    static COLORREF Tag(int index) { return SysColorTags::Tag(index); }
};

TEST_F(ListBoxPaintTest, SelectionFocusSeparatorsAndBackgroundInThePlainLook) {
    CRuzaListBox list;
    Make(list, LBS_OWNERDRAWVARIABLE, CRect(10, 10, 210, 110));
    list.AddString(L"one");
    list.AddSeparator();
    list.AddString(L"two");
    list.SetFocus();
    // The canvas has the size of the list's client area, so the item rectangles can be used
    // directly as canvas positions.
    ProbeCanvas canvas(200, 100);
    list.DoPaint(canvas.DC());
    CRect first, separator, second;
    list.GetItemRect(0, first);
    list.GetItemRect(1, separator);
    list.GetItemRect(2, second);
    EXPECT_EQ(Tag(COLOR_WINDOW), canvas.At(199, 99)) << "the window background";
    // Nothing selected and the focus inside: the focus rectangle on the first item.
    EXPECT_NE(Tag(COLOR_WINDOW), canvas.At(first.left + 2 + 4, first.top));
    // The separator is only its line.
    const int lineY = separator.CenterPoint().y;
    // Keeps the last row of the separator that shows the shadow colour at x = 50. If no line was
    // drawn it stays -1 and the check below fails.
    int lineRow = -1;
    for (int y = separator.top; y < separator.bottom; ++y)
        if (canvas.At(50, y) == Tag(COLOR_BTNSHADOW)) lineRow = y;
    EXPECT_GE(lineRow, lineY - 1);

    list.SetCurSel(2);
    // Without clearing, pixels from the first paint could be counted as part of the second.
    canvas.Clear();
    list.DoPaint(canvas.DC());
    // The sample lies at the far right, clear of the short text, so it shows the selection's fill
    // and not a letter.
    EXPECT_EQ(Tag(COLOR_HIGHLIGHT), canvas.At(second.right - 5, second.CenterPoint().y));
    EXPECT_GT(canvas.Count(second, Tag(COLOR_HIGHLIGHTTEXT)), 0) << "the text in the highlight text colour";
    EXPECT_EQ(0, canvas.Count(first, Tag(COLOR_HIGHLIGHT)));
}

TEST_F(ListBoxPaintTest, ImagesOnlyFromAnImageListAndPinsOnlyOnItems) {
    CRuzaListBox list;
    Make(list, 0, CRect(10, 10, 210, 110));
    list.AddString(L"one");
    list.AddCaption(L"cap");
    list.SetItemImageIndex(0, 0);
    ProbeCanvas canvas(200, 100);
    list.DoPaint(canvas.DC());
    CRect item;
    list.GetItemRect(0, item);
    // The item has an image index but there is no list to take it from, so the place of the image
    // must show plain background.
    EXPECT_EQ(Tag(COLOR_WINDOW), canvas.At(item.left + 2 + 4 + 2, item.CenterPoint().y)) << "no image list";

    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    HBITMAP red = ::CreateBitmap(16, 16, 1, 32, nullptr);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), red);
    mem.FillSolidRect(0, 0, 16, 16, RGB(240, 10, 10));
    ::SelectObject(mem.GetSafeHdc(), old);
    // ImageList_Add needs a bitmap that is not selected into a DC, hence the SelectObject before
    // it. The image list keeps its own copy, so the bitmap can be deleted straight away.
    ImageList_Add(images, red, NULL);
    ::DeleteObject(red);
    ASSERT_TRUE(list.SetImageList(images));
    // The rectangle is read again because an image list can change the item height.
    list.GetItemRect(0, item);
    canvas.Clear();
    list.DoPaint(canvas.DC());
    // Text starts 6 pixels in and the image is 16 wide, so 8 more pixels reach its middle.
    EXPECT_EQ(RGB(240, 10, 10), canvas.At(item.left + 2 + 4 + 8, item.CenterPoint().y));

    list.EnablePinButtons();
    CRect caption;
    list.GetItemRect(1, caption);
    // Over a caption the hit test gives -1, not the caption's index, so neither its text nor a pin
    // there can be clicked.
    EXPECT_EQ(-1, list.HitTest(CPoint(caption.right - 5, caption.CenterPoint().y)));
    canvas.Clear();
    list.DoPaint(canvas.DC());
    const CRect itemPin(item.right - 20, item.top, item.right, item.bottom);
    // If every pixel had the window colour the count would equal the area; a smaller count means
    // something was drawn there.
    EXPECT_LT(canvas.Count(itemPin, Tag(COLOR_WINDOW)), itemPin.Width() * itemPin.Height()) << "a pin on the item";
    const CRect captionPin(caption.right - 20, caption.top, caption.right, caption.bottom);
    EXPECT_EQ(captionPin.Width() * captionPin.Height(), canvas.Count(captionPin, Tag(COLOR_WINDOW)))
        << "no pin on the caption";
    ImageList_Destroy(images);
}

TEST_F(ListBoxPaintTest, PaintingKeepsTheCallersDCState) {
    CRuzaCheckListBox list;
    Make(list, LBS_USETABSTOPS, CRect(10, 10, 210, 110));
    list.AddCaption(L"cap");
    list.AddString(L"a\tb");
    // Check state 2 is the indeterminate one. Together with the caption, the tab, the pins and the
    // selection it sends the painting through several different branches.
    list.SetCheck(1, 2);
    list.EnablePinButtons();
    list.SetCurSel(1);
    vmtest::ExpectEveryOperationKeepsDCState({
        {"plain", [&](CDC* dc) { list.DoPaint(dc); }},
        {"look", [&](CDC* dc) {
             list.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
             list.DoPaint(dc);
         }},
    });
}

// ---------------------------------------------------------------- check list boxes

class CheckListTest : public ListBoxTest {
protected:
    // The notices recorded during set-up are dropped, so that Changes counts only what the test
    // itself causes.
    void MakeChecks(DWORD style = 0) {
        Make(list, style);
        for (LPCTSTR text : {L"one", L"two", L"three", L"four"}) list.AddString(text);
        parent.notices.clear();
    }
    // Four pixels from the left edge lies inside the check box; Text below aims 20 pixels from the
    // right edge, well past it.
    CPoint Box(int index) {
        CRect rect;
        list.GetItemRect(index, rect);
        return CPoint(rect.left + 4, rect.CenterPoint().y);
    }
    CPoint Text(int index) {
        CRect rect;
        list.GetItemRect(index, rect);
        return CPoint(rect.right - 20, rect.CenterPoint().y);
    }
    size_t Changes() const { return CheckChanges(parent, list); }
    CRuzaCheckListBox list;
};

TEST_F(CheckListTest, AClickOnTheBoxTogglesAndSelectsAndOnTheTextOnlySelects) {
    MakeChecks();
    list.SetCheck(0, 2);
    Click(list, Box(0));
    EXPECT_EQ(0, list.GetCheck(0)) << "indeterminate becomes unchecked";
    EXPECT_EQ(0, list.GetCurSel());
    Click(list, Box(1));
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_EQ(1, list.GetCurSel());
    // Two clicks on boxes gave two notices, so the SetCheck call before them sent none.
    EXPECT_EQ(2u, Changes());
    Click(list, Text(2));
    EXPECT_EQ(0, list.GetCheck(2));
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(2u, Changes());

    list.EnableItem(3, FALSE);
    // Unlike the plain list box, where a click still selects a disabled item, the check list
    // ignores it on the box and on the text alike.
    Click(list, Box(3));
    Click(list, Text(3));
    EXPECT_EQ(0, list.GetCheck(3));
    EXPECT_EQ(2, list.GetCurSel()) << "a disabled item is not selected by a click";
    EXPECT_EQ(2u, Changes());
}

TEST_F(CheckListTest, ABoxOfASelectedItemSetsEverySelectedEnabledItem) {
    MakeChecks(LBS_EXTENDEDSEL);
    // The range includes both ends, so items 0, 1 and 2 are selected and item 3 is not.
    list.SelItemRange(TRUE, 0, 2);
    list.EnableItem(2, FALSE);
    Click(list, Box(1));
    EXPECT_EQ(1, list.GetCheck(0));
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_EQ(0, list.GetCheck(2)) << "disabled";
    EXPECT_EQ(3, list.GetSelCount()) << "the selection stays";
    // One notice stands for the whole group, not one for each item that changed.
    EXPECT_EQ(1u, Changes());
    list.SetCheck(3, 2);
    // Items 0 and 1 are checked and item 3 is indeterminate, which makes three.
    EXPECT_EQ(3, list.GetCheckCount()) << "indeterminate items count";
}

TEST_F(CheckListTest, SpaceInAMultipleSelectionListTogglesOnlyASelectedCaretItem) {
    MakeChecks(LBS_MULTIPLESEL);
    list.SetFocus();
    // Moves the caret without selecting the item, so the first Space meets an unselected caret
    // item and the second a selected one.
    list.SetCaretIndex(1);
    Key(VK_SPACE);
    EXPECT_EQ(0, list.GetCheck(1)) << "unselected: only selected";
    EXPECT_TRUE(list.GetSel(1));
    EXPECT_EQ(0u, Changes());
    Key(VK_SPACE);
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_FALSE(list.GetSel(1)) << "then deselected";
    EXPECT_EQ(1u, Changes());
}

TEST_F(CheckListTest, SpaceInASingleSelectionListTogglesTheCaretItemAndSelectsIt) {
    MakeChecks();
    list.SetFocus();
    // The caret is placed on an item that is not selected; here a single Space both checks and
    // selects it.
    list.SetCaretIndex(2);
    Key(VK_SPACE);
    EXPECT_EQ(1, list.GetCheck(2));
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(1u, Changes());
}

class ExCheckListTest : public ListBoxTest {
protected:
    void SetUp() override {
        ListBoxTest::SetUp();
        // The list is created without Make, and the owner-drawn and string styles are passed in by
        // the test.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                CRect(10, 10, 210, 210), &parent, kListId));
        for (LPCTSTR text : {L"one", L"two", L"three"}) list.AddString(text);
        parent.notices.clear();
    }
    // Walks from the left edge to the first point that the list itself reports as inside this
    // item's box and returns one pixel further in. CheckFromPoint fills inCheck before the right
    // side of && reads it. If no such point exists, the item's centre is returned.
    CPoint Box(int index) {
        CRect rect;
        list.GetItemRect(index, rect);
        BOOL inCheck = FALSE;
        for (int x = rect.left; x < rect.right; ++x)
            if (list.CheckFromPoint(CPoint(x, rect.CenterPoint().y), inCheck) == index && inCheck)
                return CPoint(x + 1, rect.CenterPoint().y);
        return rect.CenterPoint();
    }
    size_t Changes() const { return CheckChanges(parent, list); }
    CRuzaExCheckList list;
};

TEST_F(ExCheckListTest, ADisabledBoxTakesNoClickNoSpaceAndNoDoubleClick) {
    list.EnableCheck(1, FALSE);
    EXPECT_FALSE(list.IsCheckEnabled(1));
    Click(list, Box(1));
    EXPECT_EQ(0, list.GetCheck(1));
    list.SetFocus();
    list.SetCaretIndex(1);
    Key(VK_SPACE);
    EXPECT_EQ(0, list.GetCheck(1));
    EXPECT_EQ(0u, Changes());
    // The same kind of click works on an enabled box, so the unchanged state above comes from the
    // disabling and not from a missed point.
    Click(list, Box(0));
    EXPECT_EQ(1, list.GetCheck(0));
}

TEST_F(ExCheckListTest, ADoubleClickAlwaysEndsWithACheckChange) {
    // At x = 150 the double click lands on the text, and a change must still be reported.
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(150, Box(2).y));
    EXPECT_GE(Changes(), 1u);
    // The count is taken again here so that the double click on the box has to add a notice of its
    // own.
    const size_t before = Changes();
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(Box(2).x, Box(2).y));
    EXPECT_GT(Changes(), before);
}

TEST_F(ExCheckListTest, EntriesFollowTheirItemsAndBadIndexesRaise) {
    list.EnableCheck(1, FALSE);
    list.EnableCheck(2, FALSE);
    // The enabled flags go from on, off, off to on, on, off, off. Deleting the new item brings
    // back the first row, so item 1 is disabled again.
    list.InsertString(1, L"new");
    EXPECT_TRUE(list.IsCheckEnabled(0));
    EXPECT_TRUE(list.IsCheckEnabled(1)) << "a new item is check-enabled";
    EXPECT_FALSE(list.IsCheckEnabled(2));
    EXPECT_FALSE(list.IsCheckEnabled(3));
    list.DeleteString(1);
    EXPECT_FALSE(list.IsCheckEnabled(1));
    bool raised = false;
    try {
        // Three items are left, so index 3 is the first one past the end.
        list.IsCheckEnabled(3);
    } catch (CException* e) {
        // The type is checked before Delete, since the exception was caught by pointer and is gone
        // afterwards.
        raised = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
        e->Delete();
    }
    EXPECT_TRUE(raised);
    list.ResetContent();
    list.AddString(L"x");
    EXPECT_TRUE(list.IsCheckEnabled(0));
}

}  // namespace

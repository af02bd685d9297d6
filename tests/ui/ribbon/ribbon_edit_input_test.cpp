// The ribbon edit's windows through the platform's input and the test
// clock: clipboard keys, pasted and over-long texts, auto-completion, the
// spin control, the clear button and the prompt of search mode, Tab, the
// first click, hovering, the looks' colours, and copies in a mini toolbar.
#include "RibbonEditTestPeer.h"
#include "RibbonTestSupport.h"

#include "controls/richedit.h"
#include "ole/oleacc.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "controls/updown.h"
#include "ui/ribbon/RuzaClearButton.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonLabel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/ZOROZevuziRpinButtonCtrl.h"
#include "user/clipboard.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using ribbontest::RibbonPopupTest;

namespace {

// A failed ASSERT in this helper leaves only the helper, and the calling test runs on. The text
// goes over with its length, and the memory belongs to the clipboard after SetClipboardData, so
// nothing is freed here.
void RibbonEditInputPutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(text.c_str(), (int)text.size()));
    ::CloseClipboard();
}

// Returns an empty string when the clipboard cannot be opened or holds no Unicode text, so an
// empty result does not tell these cases apart from empty text.
CString RibbonEditInputClipboardText() {
    CString text;
    if (!::OpenClipboard(NULL)) return text;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    std::wstring read;
    if (data != NULL && TavReadClipboardText((HGLOBAL)data, &read)) text = read.c_str();
    ::CloseClipboard();
    return text;
}

// A key pressed with the modifier held.
void RibbonEditInputChord(WORD modifier, WORD vk) {
    // The modifier is pumped through before the key goes down, so the key is handled while the
    // modifier counts as held. Releasing and pumping at the end keeps it from leaking into the
    // next keystroke.
    TavKeyInput(modifier, TRUE);
    ctltest::Pump();
    ctltest::Key(vk);
    TavKeyInput(modifier, FALSE);
    ctltest::Pump();
}

// Adds one edit with command id 40 to the bar of the base fixture. SetUp makes no windows: a test
// first chooses its options and then calls Show, and GetEditCtrl can be used after that.
class RibbonEditInputTest : public RibbonPopupTest {
protected:
    // The edit lies in a panel of the bar's category, where the bar finds
    // it among the elements with its id.
    void SetUp() override {
        // The base class has to run first, because it provides the category the panel is added to.
        RibbonPopupTest::SetUp();
        auto* panel = new CRuzaRibbonPanel(L"Font");
        category->AddPanel(panel);
        edit = new CRuzaRibbonEdit(40, 120, L"Size", -1);
        ASSERT_TRUE(panel->Add(edit));
        Place(*edit, CRect(10, 10, 210, 34));
    }
    void TearDown() override {
        // The edit's windows are destroyed before the base class takes down the bar they were
        // placed on.
        edit->DestroyCtrl();
        RibbonPopupTest::TearDown();
    }
    // Places the element on the bar, which makes its windows.
    void Show(CRuzaRibbonEdit& element) {
        CClientDC dc(&bar);
        element.OnAfterChangeRect(&dc);
        ctltest::Pump();
    }
    void Focus(CRuzaRibbonEdit& element) {
        // The ASSERT returns from this helper only, so a missing window is reported here but does
        // not stop the test.
        ASSERT_NE(element.GetEditCtrl(), nullptr);
        element.GetEditCtrl()->SetFocus();
        ctltest::Pump();
    }
    static void Type(const wchar_t* text) {
        // VkKeyScanW returns the virtual key in its low byte and the shift state in its high byte.
        // No modifier is pressed here, so this works for characters typed without Shift, such as
        // the lower-case letters and digits used in these tests.
        for (const wchar_t* c = text; *c != 0; ++c) ctltest::Key((WORD)::VkKeyScanW(*c));
    }
    static CString WindowText(const CWnd* wnd) {
        CString text;
        wnd->GetWindowText(text);
        return text;
    }
    static CHARRANGE Selection(CRuzaRibbonEditCtrl* wnd) {
        CHARRANGE range{};
        wnd->GetSel(range);
        return range;
    }
    // The point of the upper or lower half of the spin control, in its
    // client coordinates.
    static CPoint SpinHalf(CWnd* spin, bool up) {
        CRect client;
        spin->GetClientRect(client);
        // Both points lie on the third pixel row from their edge; bottom is exclusive, hence 3
        // there against 2 at the top.
        return CPoint(client.CenterPoint().x, up ? client.top + 2 : client.bottom - 3);
    }

    CRuzaRibbonEdit* edit = NULL;  // the panel owns it
};

// Makes EXPECT_EQ compare and print contents as wide strings on both sides.
std::wstring RibbonEditInputStr(const CString& text) { return std::wstring((LPCTSTR)text); }

}  // namespace

TEST_F(RibbonEditInputTest, ClipboardKeysCopyCutAndPasteThroughTheBoxBeforeTheFramesAccelerators) {
    // The frame has commands on the same keys: the box takes them first.
    ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'C', 900},       {FCONTROL | FVIRTKEY, VK_INSERT, 901},
                    {FSHIFT | FVIRTKEY, VK_DELETE, 902},   {FSHIFT | FVIRTKEY, VK_INSERT, 903},
                    {FCONTROL | FVIRTKEY, 'X', 904},       {FCONTROL | FVIRTKEY, 'V', 905}};
    // The table gives each chord a command from 900 to 905, so if the frame took a key before the
    // box, its number would turn up in frame.commands.
    frame.m_hAccelTable = ::CreateAcceleratorTable(keys, 6);
    Show(*edit);
    edit->SetEditText(L"hello world");
    Focus(*edit);
    CRuzaRibbonEditCtrl* wnd = edit->GetEditCtrl();
    struct Step {
        WORD modifier;
        WORD vk;
        long selFrom, selTo;  // the selection before the chord
        const wchar_t* clipboardBefore;
        const wchar_t* text;           // the box and the element afterwards
        const wchar_t* clipboardAfter;
    };
    // The steps share one box and build on each other: "hello world" loses " world" to the cut,
    // becomes "hello!!" by the paste at 5, "llo!!" by the cut of the first two characters and
    // "llo!!+" at the end. Reordering or dropping a step breaks those after it.
    const Step steps[] = {
        {VK_CONTROL, 'C', 0, 5, L"", L"hello world", L"hello"},
        {VK_CONTROL, VK_INSERT, 6, 11, L"", L"hello world", L"world"},
        {VK_SHIFT, VK_DELETE, 5, 11, L"", L"hello", L" world"},
        {VK_SHIFT, VK_INSERT, 5, 5, L"!!", L"hello!!", L"!!"},
        {VK_CONTROL, 'X', 0, 2, L"", L"llo!!", L"he"},
        {VK_CONTROL, 'V', 5, 5, L"+", L"llo!!+", L"+"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        // The copy and cut steps start from an empty clipboard, so text found there afterwards can
        // only come from the chord.
        RibbonEditInputPutOnClipboard(step.clipboardBefore);
        wnd->SetSel(step.selFrom, step.selTo);
        RibbonEditInputChord(step.modifier, step.vk);
        // The window and the element each hold the text, so both are checked after every chord.
        EXPECT_EQ(RibbonEditInputStr(WindowText(wnd)), std::wstring(step.text));
        EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(step.text));
        EXPECT_EQ(RibbonEditInputStr(RibbonEditInputClipboardText()), std::wstring(step.clipboardAfter));
    }
    // Waiting messages are handled before the list is checked, so a command still under way would
    // not be missed.
    Drain();
    EXPECT_TRUE(frame.commands.empty()) << "no accelerator of the frame ran";
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    // The frame must not keep a handle to a table that no longer exists.
    frame.m_hAccelTable = NULL;
}

TEST_F(RibbonEditInputTest, PastedControlCharactersAndOverLongTextsAreCleanedAndCut) {
    Show(*edit);
    Focus(*edit);
    CRuzaRibbonEditCtrl* wnd = edit->GetEditCtrl();
    struct Case {
        std::wstring pasted;
        std::wstring kept;
    };
    // The first literal is split on purpose: a hex escape takes in all hex digits that follow, so
    // \x01 directly before c, or \x7F before d, would name a different character.
    const Case cases[] = {
        {L"a\tb\x01" L"c\x7F" L"d", L"a bcd"},           // tab as a blank, controls dropped
        {L"first\r\nsecond line", L"first"},              // one line
        {L"\nafter an empty line", L""},                  // the first line is empty
        {std::wstring(L"\x02\x03\x1B"), L""},             // nothing printable
        {L"\x4E2D\x6587 ok", L"\x4E2D\x6587 ok"},         // wide characters stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kept.size());
        // Every case starts with an empty box, so the result is the cleaned paste alone.
        wnd->SetWindowText(L"");
        RibbonEditInputPutOnClipboard(c.pasted);
        RibbonEditInputChord(VK_CONTROL, 'V');
        EXPECT_EQ(RibbonEditInputStr(WindowText(wnd)), std::wstring(c.kept.c_str()));
        EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(c.kept.c_str()));
    }
    // A text the program sets goes to the window as given; the element
    // then holds what the window shows.
    edit->SetEditText(L"x\ty\x01z\r\nmore");
    EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), RibbonEditInputStr(WindowText(wnd)));

    // Huge: a text pasted beyond the limit is cut at it.
    const std::wstring huge(CRuzaRibbonEdit::kMaxEditText + 5000, L'w');
    edit->SetEditText(huge.c_str());
    // For a text set by the program the test asks only that element and window agree on the
    // length. The exact limit is checked below, on the paste.
    EXPECT_EQ(edit->GetEditText().GetLength(), wnd->GetTextLength());
    wnd->SetWindowText(L"");
    RibbonEditInputPutOnClipboard(huge);
    RibbonEditInputChord(VK_CONTROL, 'V');
    EXPECT_EQ(wnd->GetTextLength(), CRuzaRibbonEdit::kMaxEditText);
    EXPECT_EQ(edit->GetEditText().GetLength(), CRuzaRibbonEdit::kMaxEditText);
    // A full box takes no more typing.
    wnd->SetSel(-1, -1);
    Type(L"zz");
    EXPECT_EQ(edit->GetEditText().GetLength(), CRuzaRibbonEdit::kMaxEditText);
    // The length alone would not reveal typed letters that replaced the end of the text, so the
    // last character must still be one of the pasted ones.
    EXPECT_EQ(RibbonEditInputStr(edit->GetEditText().Right(1)), std::wstring(L"w"));
}

TEST_F(RibbonEditInputTest, AutoCompletionFillsInTheFirstEntryOfTheListAndSelectsTheRest) {
    CStringList fonts;
    // The list is deliberately not sorted: "Courier New" stands before "Calibri" and "Cambria", so
    // completing "c" shows that list order decides, not the alphabet.
    for (const wchar_t* name : {L"Arial", L"Courier New", L"Calibri", L"Cambria"}) fonts.AddTail(name);
    edit->EnableAutoComplete(TRUE, &fonts);
    Show(*edit);
    Focus(*edit);
    CRuzaRibbonEditCtrl* wnd = edit->GetEditCtrl();
    struct Step {
        wchar_t typed;
        const wchar_t* text;
        long selFrom;
    };
    // Each key completes from what is typed before the selection.
    const Step steps[] = {{L'c', L"Courier New", 1}, {L'a', L"Calibri", 2}, {L'm', L"Cambria", 3},
                          {L'x', L"Camx", 4}};
    // The first key gives "Courier New" with everything after the C selected. The next one
    // replaces that selection, so "Ca" is completed to "Calibri" and then "Cam" to "Cambria". No
    // entry starts with "Camx", so that text stays as it is with nothing selected. The capital C
    // comes from the list entry, although a small c was typed.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        Type(std::wstring(1, step.typed).c_str());
        EXPECT_EQ(RibbonEditInputStr(WindowText(wnd)), std::wstring(step.text));
        EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(step.text));
        const CHARRANGE sel = Selection(wnd);
        EXPECT_EQ(sel.cpMin, step.selFrom);
        EXPECT_EQ(sel.cpMax, (long)wcslen(step.text));
    }
    // Keys that type nothing complete nothing.
    wnd->SetWindowText(L"A");
    wnd->SetSel(1, 1);
    // The text "A" is the start of "Arial" and the caret stands at its end, so any completion set
    // off by these keys would change the box.
    for (WORD vk : {(WORD)VK_LEFT, (WORD)VK_RIGHT, (WORD)VK_HOME, (WORD)VK_F2}) ctltest::Key(vk);
    EXPECT_EQ(RibbonEditInputStr(WindowText(wnd)), std::wstring(L"A"));
    // Without the option, typing is typing.
    edit->EnableAutoComplete(FALSE);
    wnd->SetWindowText(L"");
    // With completion on, the same two keys would have given "Calibri".
    Type(L"ca");
    EXPECT_EQ(RibbonEditInputStr(WindowText(wnd)), std::wstring(L"ca"));
}

TEST_F(RibbonEditInputTest, SpinClicksStepTheBoxAndSendTheCommandWithTheTextOfTheClick) {
    // The option is set before Show, because that is when the windows are made. The range of 1 to
    // 10 is what stops the held button further down.
    edit->EnableSpinButtons(TRUE, 1, 10);
    Show(*edit);
    CZOROZevuziRpinButtonCtrl* spin = edit->GetSpinCtrl();
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->IsWindowVisible());
    EXPECT_EQ(spin->GetBuddy(), edit->GetEditCtrl());
    CRect rectSpin, rectBox;
    spin->GetWindowRect(rectSpin);
    edit->GetEditCtrl()->GetWindowRect(rectBox);
    EXPECT_EQ(rectSpin.left, rectBox.right) << "the spin sits against the box's right edge";
    edit->SetEditText(L"5");
    // Whatever setting the text has caused is handled and thrown away first, so the list below
    // counts the click alone.
    Drain();
    frame.commands.clear();

    ctltest::Click(*spin, SpinHalf(spin, true));
    Drain();
    EXPECT_EQ(RibbonEditInputStr(WindowText(edit->GetEditCtrl())), std::wstring(L"6"));
    EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(L"6")) << "the box tells its element";
    EXPECT_EQ(CRuzaRibbonEditTestPeer::GetNotifySource(*edit), 3);
    // The command id is the edit's own, 40, and it appears once for the single click.
    EXPECT_EQ(frame.commands, (std::vector<UINT>{40})) << "one command a step";
    ctltest::Click(*spin, SpinHalf(spin, false));
    Drain();
    EXPECT_EQ(RibbonEditInputStr(WindowText(edit->GetEditCtrl())), std::wstring(L"5"));
    EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(L"5"));

    // Held down, the button repeats on the test clock: once at the press,
    // again after the first delay, then at the repeat rate, up to the end.
    ctltest::MouseDown(*spin, SpinHalf(spin, true));
    EXPECT_EQ(RibbonEditInputStr(WindowText(edit->GetEditCtrl())), std::wstring(L"6"));
    // The press itself took the value from 5 to 6, and after 450 ms the first repeat is still to
    // come.
    ctltest::Advance(450);
    EXPECT_EQ(RibbonEditInputStr(WindowText(edit->GetEditCtrl())), std::wstring(L"6"));
    // Getting from 6 to 10 takes four repeats. Further ones in the same second may not pass the
    // top of the range.
    ctltest::Advance(1000);
    EXPECT_EQ(RibbonEditInputStr(WindowText(edit->GetEditCtrl())), std::wstring(L"10")) << "held at the top of the range";
    // Letting the button go ends the repeating before the test leaves the spin control.
    ctltest::MouseUp(*spin, SpinHalf(spin, true));
    Drain();
}

TEST_F(RibbonEditInputTest, SpinRangesInvertedOrAtTheIntLimitsStayInOrderAndInBounds) {
    struct Case {
        int min, max;
        const wchar_t* start;
        bool up;
        const wchar_t* after;
    };
    // An inverted range such as 10 to 1 is swapped to 1 to 10, so up on 3 gives 4 and up on 10
    // stays at 10. At the limits of int, a step up from 2147483647 must not wrap round to the
    // negative end. In the last case the box is empty and one click leaves it empty.
    const Case cases[] = {
        {10, 1, L"3", true, L"4"},                             // put in order: up counts up
        {10, 1, L"10", true, L"10"},                           // and stops at the top
        {INT_MAX, INT_MIN, L"2147483647", true, L"2147483647"},  // no overflow past the end
        {INT_MIN, INT_MAX, L"-2147483648", false, L"-2147483648"},
        {INT_MAX, INT_MAX, L"", true, L""},                    // the default range: one value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.start);
        CRuzaRibbonEdit element(40, 120, L"Size", -1);
        // Every case uses an element of its own, placed below the fixture's edit so that the two
        // do not overlap and the click hits the right spin control.
        Place(element, CRect(10, 40, 210, 64));
        element.EnableSpinButtons(TRUE, c.min, c.max);
        EXPECT_LE(element.GetRangeMin(), element.GetRangeMax());
        Show(element);
        CZOROZevuziRpinButtonCtrl* spin = element.GetSpinCtrl();
        ASSERT_NE(spin, nullptr);
        int low = 0, high = 0;
        // The 32-bit message is needed here, since the older UDM_GETRANGE carries 16-bit limits
        // and could not report INT_MIN or INT_MAX.
        spin->SendMessage(UDM_GETRANGE32, (WPARAM)&low, (LPARAM)&high);
        EXPECT_EQ(low, element.GetRangeMin());
        EXPECT_EQ(high, element.GetRangeMax());
        element.SetEditText(c.start);
        ctltest::Click(*spin, SpinHalf(spin, c.up));
        Drain();
        CString shown = WindowText(element.GetEditCtrl());
        // An up-down control may put thousands separators into the number it writes to its buddy,
        // so the commas are taken out before comparing.
        shown.Remove(L',');
        EXPECT_EQ(RibbonEditInputStr(shown), std::wstring(c.after));
        // The element is a local variable, so its windows are destroyed before it goes out of
        // scope.
        element.DestroyCtrl();
    }
    // The default range is a single value at the top.
    CRuzaRibbonEdit plain(41, 60, L"", -1);
    // Without EnableSpinButtons both ends of the range are INT_MAX and no spin control exists.
    EXPECT_EQ(plain.GetRangeMin(), INT_MAX);
    EXPECT_EQ(plain.GetRangeMax(), INT_MAX);
    EXPECT_EQ(plain.GetSpinCtrl(), nullptr);
}

TEST_F(RibbonEditInputTest, TheClearButtonEmptiesTheTextWithoutACommandAndThePromptShowsWhenEmpty) {
    // Search mode is what brings the clear button and the prompt, and it is switched on before the
    // windows are made.
    edit->EnableSearchMode(TRUE, L"Search");
    EXPECT_TRUE(edit->SetSearchImage(17136));
    Show(*edit);
    CRuzaClearButton* clear = edit->GetClearButton();
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->IsWindowVisible()) << "nothing to clear";
    // The element draws the search image in the square at its right end
    // only while the text is empty.
    auto squareInk = [&](const wchar_t* text) {
        // Draws a copy of the edit into a bitmap and returns the pixels of the square at its right
        // end. The copy has no windows of its own, so what is seen is the element's drawing alone.
        // Both runs start from the same fill colour, which leaves the text as the only difference
        // between them.
        CClientDC screen(NULL);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 240, 60);
        CBitmap* old = dc.SelectObject(&bitmap);
        CRuzaRibbonEditTestPeer::SetEditText(*edit, text);
        CRuzaRibbonEdit drawn(40, 120, L"Size", -1);
        drawn.CopyFrom(*edit);
        drawn.SetRect(edit->GetLayoutRect());
        dc.FillSolidRect(0, 0, 240, 60, RGB(1, 2, 3));
        drawn.OnDraw(&dc);
        std::vector<COLORREF> pixels;
        const CRect square(drawn.GetLayoutRect().right - drawn.GetLayoutRect().Height(), drawn.GetLayoutRect().top,
                           drawn.GetLayoutRect().right, drawn.GetLayoutRect().bottom);
        for (int y = square.top; y < square.bottom; ++y)
            for (int x = square.left; x < square.right; ++x) pixels.push_back(dc.GetPixel(x, y));
        // The bitmap has to be out of the device context before both are destroyed at the end of
        // the lambda.
        dc.SelectObject(old);
        // The text goes back to empty, since the checks that follow expect an empty box.
        CRuzaRibbonEditTestPeer::SetEditText(*edit, CString());
        return pixels;
    };
    EXPECT_NE(squareInk(L""), squareInk(L"x")) << "the image shows on an empty box only";
    CRect rectClear, rectBox;
    clear->GetWindowRect(rectClear);
    edit->GetEditCtrl()->GetWindowRect(rectBox);
    EXPECT_LE(rectBox.right, rectClear.left) << "the box leaves room for the button";
    EXPECT_EQ(rectClear.Width(), edit->GetLayoutRect().Height() - 2);

    Focus(*edit);
    Type(L"abc");
    EXPECT_TRUE(clear->IsWindowVisible()) << "shown as soon as there is text";
    // Commands caused by the typing are cleared away, so anything found after the click belongs to
    // the click.
    Drain();
    frame.commands.clear();
    ctltest::Click(*clear, CPoint(3, 3));
    Drain();
    EXPECT_TRUE(edit->GetEditText().IsEmpty());
    EXPECT_TRUE(WindowText(edit->GetEditCtrl()).IsEmpty());
    EXPECT_FALSE(clear->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), edit->GetEditCtrl()->GetSafeHwnd()) << "the box has the focus again";
    EXPECT_TRUE(frame.commands.empty()) << "the focus went to the clear button, which sends nothing";

    // A paste shows the button at once, a cut of everything hides it.
    RibbonEditInputPutOnClipboard(L"found");
    // Shift+Insert and Shift+Delete change the text without an ordinary character key, so the
    // button has to follow the text and not the typing.
    RibbonEditInputChord(VK_SHIFT, VK_INSERT);
    EXPECT_TRUE(clear->IsWindowVisible());
    edit->GetEditCtrl()->SetSel(0, -1);
    RibbonEditInputChord(VK_SHIFT, VK_DELETE);
    EXPECT_FALSE(clear->IsWindowVisible());

    // Empty and unfocused, the box shows the prompt in the prompt colour.
    frame.SetFocus();
    Drain();
    // Repaints the box at once and counts the screen pixels that match the prompt colour exactly.
    // The colour is asked from the visual manager on each call, so the count follows the current
    // look.
    auto countPrompt = [&]() {
        CRuzaRibbonEditCtrl* wnd = edit->GetEditCtrl();
        wnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect rect;
        wnd->GetWindowRect(rect);
        const COLORREF prompt = CRuzaVisualManager::GetInstance()->GetEditPromptColor(wnd);
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (TavGetScreenPixel(x, y) == prompt) ++count;
        return count;
    };
    EXPECT_GT(countPrompt(), 0);
    edit->SetEditText(L"text");
    EXPECT_EQ(countPrompt(), 0) << "text replaces the prompt";
    // The text is emptied again before the focus moves in, so a count of 0 can only be due to the
    // focus.
    edit->SetEditText(L"");
    Focus(*edit);
    EXPECT_EQ(countPrompt(), 0) << "focused, the box shows the caret, not the prompt";
}

TEST_F(RibbonEditInputTest, TheFirstClickOnTheRibbonOnlyFocusesAndSelectsAllButInAMiniToolbarItPlacesTheCaret) {
    Show(*edit);
    edit->SetEditText(L"hello");
    CRuzaRibbonEditCtrl* wnd = edit->GetEditCtrl();
    CRect client;
    wnd->GetClientRect(client);
    // The click lands far to the right of the short text. Had it reached the box, the caret would
    // stand at the end with nothing selected; a selection of 0 to 5 shows that it was used up by
    // the focus change.
    ctltest::Click(*wnd, CPoint(client.right - 2, client.CenterPoint().y));
    EXPECT_TRUE(edit->HasEditFocus());
    CHARRANGE sel = Selection(wnd);
    EXPECT_EQ(sel.cpMin, 0);
    EXPECT_EQ(sel.cpMax, 5) << "the click was eaten: all stays selected";
    // A second click reaches the box.
    ctltest::Click(*wnd, CPoint(client.right - 2, client.CenterPoint().y));
    sel = Selection(wnd);
    EXPECT_EQ(sel.cpMin, sel.cpMax);

    // The mini toolbar works on copies of these elements. The ones in the array stay with the
    // test, which deletes them at the end.
    CRuzaRibbonElementArray elements;
    elements.Add(new CRuzaRibbonEdit(40, 80, L"Size", -1));
    auto* floaty = new CRuzaRibbonFloaty;
    ASSERT_TRUE(floaty->Show(&bar, elements, &frame, 300, 300));
    // The handle is kept because the toolbar may have closed by the end of the test. IsWindow can
    // be asked about a handle, while the object may no longer be touched then.
    const HWND hwndFloaty = floaty->GetSafeHwnd();
    auto* inFloaty = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, floaty->GetRibbonMenuBar().GetPanel()->GetElement(0));
    ASSERT_NE(inFloaty, nullptr);
    ASSERT_NE(inFloaty->GetEditCtrl(), nullptr);
    CRuzaRibbonEditCtrl* floatyWnd = inFloaty->GetEditCtrl();
    floatyWnd->GetClientRect(client);
    // The focus is taken away first, so that the next click is a first click for this box too.
    frame.SetFocus();
    ctltest::Pump();
    ctltest::Click(*floatyWnd, CPoint(client.right - 2, client.CenterPoint().y));
    EXPECT_TRUE(inFloaty->HasEditFocus());
    sel = Selection(floatyWnd);
    EXPECT_EQ(sel.cpMin, sel.cpMax) << "the click went on to the box";

    // Typed there and entered, the ribbon's edit shows it.
    floatyWnd->SetSel(0, -1);
    Type(L"24");
    // Enter hands the text over to the edit on the ribbon, which has the same command id, 40. Both
    // that element and its window must show it.
    ctltest::Key(VK_RETURN);
    Drain();
    EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(L"24"));
    EXPECT_EQ(RibbonEditInputStr(WindowText(wnd)), std::wstring(L"24"));

    if (::IsWindow(hwndFloaty)) ::DestroyWindow(hwndFloaty);
    ctltest::Pump();
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) delete elements[i];
}

TEST_F(RibbonEditInputTest, SpinClicksAndAutoCompletedFocusLossKeepTheMiniToolbarCopyInStep) {
    // "12" stands before "120", so typing a single 1 later completes to "12".
    CStringList sizes;
    sizes.AddTail(L"12");
    sizes.AddTail(L"120");
    edit->EnableSpinButtons(TRUE, 1, 200);
    edit->EnableAutoComplete(TRUE, &sizes);
    Show(*edit);
    CRuzaRibbonElementArray elements;
    auto* source = new CRuzaRibbonEdit(40, 80, L"Size", -1);
    // The spin range and the word list reach the toolbar by way of this copy, so both options must
    // be set on the ribbon's edit beforehand.
    source->CopyFrom(*edit);
    elements.Add(source);
    auto* floaty = new CRuzaRibbonFloaty;
    ASSERT_TRUE(floaty->Show(&bar, elements, &frame, 300, 300));
    const HWND hwndFloaty = floaty->GetSafeHwnd();
    auto* inFloaty = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, floaty->GetRibbonMenuBar().GetPanel()->GetElement(0));
    ASSERT_NE(inFloaty, nullptr);
    ASSERT_NE(inFloaty->GetSpinCtrl(), nullptr) << "the copy has its own spin";
    EXPECT_TRUE(inFloaty->IsAutoComplete());
    EXPECT_EQ(inFloaty->GetAutoCompleteList().GetCount(), 2);

    // Set on the ribbon's edit, the 7 also reaches the toolbar's copy, which is why two clicks
    // there end at 9.
    edit->SetEditText(L"7");
    CZOROZevuziRpinButtonCtrl* spin = inFloaty->GetSpinCtrl();
    ctltest::Click(*spin, SpinHalf(spin, true));
    ctltest::Click(*spin, SpinHalf(spin, true));
    Drain();
    EXPECT_EQ(RibbonEditInputStr(WindowText(inFloaty->GetEditCtrl())), std::wstring(L"9"));
    // The box goes from 7 to 8 and then to 9, while the ribbon's edit has received 8 after the
    // second click. A change that brings both into step has to change this expectation as well.
    EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(L"8")) << "a step behind, as the text of each click is";
    EXPECT_EQ(RibbonEditInputStr(WindowText(edit->GetEditCtrl())), std::wstring(L"8"));

    // With auto-completion, leaving the box passes its text on.
    Focus(*inFloaty);
    inFloaty->GetEditCtrl()->SetSel(0, -1);
    Type(L"1");
    EXPECT_EQ(RibbonEditInputStr(WindowText(inFloaty->GetEditCtrl())), std::wstring(L"12"));
    // No Enter is pressed: moving the focus to the frame is enough to pass "12" on.
    frame.SetFocus();
    Drain();
    EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(L"12"));

    if (::IsWindow(hwndFloaty)) ::DestroyWindow(hwndFloaty);
    ctltest::Pump();
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) delete elements[i];
}

TEST_F(RibbonEditInputTest, HoverColoursAndDisablingFollowTheLook) {
    Show(*edit);
    CRuzaRibbonEditCtrl* wnd = edit->GetEditCtrl();
    const CRuzaSystemData& sys = GetGlobalData();
    // Repaints the box and reads one pixel in its upper right corner, away from the short text at
    // the left, so the value is the background colour.
    auto backPixel = [&]() {
        wnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect rect;
        wnd->GetWindowRect(rect);
        return TavGetScreenPixel(rect.right - 2, rect.top + 1);
    };
    EXPECT_EQ(backPixel(), sys.colorBarFace) << "plain: the bar face";
    // The mouse over the box: hovered, and the bar hears of it.
    CRect client;
    wnd->GetClientRect(client);
    ctltest::MouseMove(*wnd, client.CenterPoint());
    ctltest::MouseMove(*wnd, client.CenterPoint() + CPoint(1, 0));
    EXPECT_TRUE(wnd->IsHovered());
    EXPECT_EQ(backPixel(), sys.colorWindow) << "hovered: the window colour";
    // Off it, the leave timer clears the hover.
    ctltest::MouseMove(frame, CPoint(480, 380));
    // The hover does not end with the mouse move itself; the test clock has to move on before the
    // box notices that the mouse has left.
    ctltest::Advance(300);
    EXPECT_FALSE(wnd->IsHovered());
    EXPECT_EQ(backPixel(), sys.colorBarFace);
    // Focused: the window colour.
    Focus(*edit);
    EXPECT_EQ(backPixel(), sys.colorWindow);
    frame.SetFocus();
    Drain();

    // Disabled: grey text by the default format, the bar face behind it.
    edit->SetEditText(L"88");
    edit->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    // The state flag and the window are switched by separate calls here, and enabling further down
    // repeats the same pair.
    edit->OnEnable(FALSE);
    EXPECT_EQ(backPixel(), sys.colorBarFace);
    CHARFORMAT2 cf = {};
    wnd->GetDefaultCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, sys.colorGrayText);
    // Windows made again while disabled are disabled, with grey text.
    edit->SetTextAlign(ES_RIGHT);
    // Changing the alignment of a placed edit destroys its windows and makes new ones, so the old
    // pointer is dead and has to be fetched again.
    wnd = edit->GetEditCtrl();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(wnd->IsWindowEnabled());
    // Called for its repaint, with the colour ignored, so the text format is read from a freshly
    // drawn box.
    backPixel();
    wnd->GetDefaultCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, sys.colorGrayText);
    Focus(*edit);
    Type(L"1");
    EXPECT_EQ(RibbonEditInputStr(edit->GetEditText()), std::wstring(L"88")) << "a disabled box takes no typing";
    edit->SetState(CRuzaBaseRibbonElement::StateDisabled, FALSE);
    edit->OnEnable(TRUE);
    backPixel();
    wnd->GetDefaultCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, ::GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(RibbonEditInputTest, SettingsSurviveCopiesAndRemakeTheWindows) {
    CStringList words;
    words.AddTail(L"alpha");
    edit->EnableSpinButtons(TRUE, -5, 5);
    edit->EnableSearchMode(TRUE, L"Find");
    edit->EnableAutoComplete(TRUE, &words);
    EXPECT_TRUE(edit->SetTextAlign(ES_RIGHT));
    EXPECT_FALSE(edit->SetTextAlign(7)) << "not an alignment";
    // The refused value 7 leaves the alignment set before it in place.
    EXPECT_EQ(edit->GetTextAlign(), ES_RIGHT);
    EXPECT_TRUE(edit->SetSearchImage(17136));
    EXPECT_FALSE(edit->SetSearchImage(4242)) << "no such bitmap";
    // Unlike the alignment, a refused image does not leave the old one standing: the list is empty
    // afterwards, which is why the good image is set once more below.
    EXPECT_EQ(edit->GetSearchImage().GetCount(), 0);
    EXPECT_TRUE(edit->SetSearchImage(17136));
    Show(*edit);
    ASSERT_NE(edit->GetEditCtrl(), nullptr);
    EXPECT_NE(edit->GetEditCtrl()->GetStyle() & ES_RIGHT, 0u);
    EXPECT_NE(edit->GetSpinCtrl(), nullptr);
    EXPECT_NE(edit->GetClearButton(), nullptr);
    // Changing a setting on a placed element makes its windows again.
    edit->SetTextAlign(ES_CENTER);
    ASSERT_NE(edit->GetEditCtrl(), nullptr);
    EXPECT_NE(edit->GetEditCtrl()->GetStyle() & ES_CENTER, 0u);
    edit->EnableSpinButtons(FALSE, 0, 0);
    // Switching the option off on a placed edit removes the spin control at once. It is switched
    // on again so that the copy below has a range to take over.
    EXPECT_EQ(edit->GetSpinCtrl(), nullptr);
    edit->EnableSpinButtons(TRUE, -5, 5);

    CRuzaRibbonEdit copy;
    copy.CopyFrom(*edit);
    // The settings are copied but the window pointers are not; sharing them would leave two
    // elements in charge of one window.
    EXPECT_EQ(copy.GetEditCtrl(), nullptr) << "a copy makes its own windows";
    EXPECT_TRUE(copy.HasSpinButtons());
    EXPECT_EQ(copy.GetRangeMin(), -5);
    EXPECT_EQ(copy.GetRangeMax(), 5);
    EXPECT_EQ(copy.GetTextAlign(), ES_CENTER);
    EXPECT_TRUE(copy.IsSearchMode());
    EXPECT_EQ(RibbonEditInputStr(copy.GetSearchPrompt()), std::wstring(L"Find"));
    EXPECT_EQ(copy.GetSearchImage().GetCount(), 1);
    EXPECT_TRUE(copy.IsAutoComplete());
    CString match;
    // The comparison ignores case, so "AL" finds "alpha" at index 0. The entry must begin with the
    // typed text and not the other way round, so "alphabet" finds nothing, and neither does an
    // empty text.
    EXPECT_EQ(copy.FindAutoComplete(L"AL", match), 0);
    EXPECT_EQ(RibbonEditInputStr(match), std::wstring(L"alpha"));
    EXPECT_EQ(copy.FindAutoComplete(L"", match), -1);
    EXPECT_EQ(copy.FindAutoComplete(L"alphabet", match), -1);
}

TEST_F(RibbonEditInputTest, AClickElsewhereInAPopupTakesTheFocusFromItsEdit) {
    CRuzaRibbonButton button(1, L"More", 0, 0);
    Place(button, CRect(220, 10, 270, 100));
    ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonEdit(41, 100, L"Find", -1)));
    ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonLabel(L"A label under the box")));
    // The point lies inside the button's rectangle, and pressing there opens the popup with the
    // two sub-items.
    button.OnLButtonDown(CPoint(230, 20));
    ctltest::Pump();
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, button.GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
    // The popup shows copies, in the order the sub-items were added, so the edit is element 0 and
    // the label element 1. The checks have to use these and not the objects passed to AddSubItem.
    auto* copy = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, menuBar.GetPanel()->GetElement(0));
    auto* label = DYNAMIC_DOWNCAST(CRuzaRibbonLabel, menuBar.GetPanel()->GetElement(1));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(label, nullptr);
    Focus(*copy);
    EXPECT_TRUE(copy->HasEditFocus());
    // A click inside the element keeps the focus.
    EXPECT_FALSE(copy->OnClickOutside(copy->GetLayoutRect().CenterPoint()));
    EXPECT_TRUE(copy->HasEditFocus());
    // The click is sent to the menu bar's window at the place of the label, which is outside the
    // edit.
    ctltest::Click(menuBar, label->GetLayoutRect().CenterPoint());
    EXPECT_FALSE(copy->HasEditFocus());
    EXPECT_NE(::GetFocus(), copy->GetEditCtrl()->GetSafeHwnd());
    EXPECT_EQ(::GetFocus(), popup->GetSafeHwnd()) << "the popup holds the focus";
    // The popup is closed while the button that opened it still exists, since the button is a
    // local variable.
    button.ClosePopupMenu();
    ctltest::Pump();
}

TEST_F(RibbonEditInputTest, InACustomizationListAnEditShowsAnIBeamBoxAndKeepsItsState) {
    CClientDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 240, 30);
    CBitmap* old = dc.SelectObject(&bitmap);
    // The row is 20 high, so the box covers x from 180 to 220 and its middle column is 200. The
    // I-beam must then have at least 10 black pixels in that column, and the drop-down arrow fewer
    // than 5.
    const CRect row(0, 5, 220, 25);
    auto blackInColumn = [&](int x) {
        int count = 0;
        for (int y = row.top; y < row.bottom; ++y)
            if (dc.GetPixel(x, y) == RGB(0, 0, 0)) ++count;
        return count;
    };
    // The edit is disabled beforehand so that the loop can tell whether drawing on a list puts the
    // state back as it was.
    edit->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    const CRect rectBefore = edit->GetLayoutRect();
    for (BOOL list : {FALSE, TRUE}) {
        SCOPED_TRACE(list);
        CRuzaRibbonEditTestPeer::SetHasDropDownList(*edit, list);
        // An unusual colour fills the bitmap before each round, so a pixel inside the box that
        // still has it would mean the box was not painted.
        dc.FillSolidRect(0, 0, 240, 30, RGB(1, 2, 3));
        edit->OnDrawOnList(&dc, L"", 20, row, FALSE, FALSE);
        // The box is the last two row heights; its middle column is the
        // I-beam's stroke.
        const int xMiddle = row.right - row.Height();
        if (list)
            EXPECT_LT(blackInColumn(xMiddle), 5) << "a drop-down arrow instead";
        else
            EXPECT_GE(blackInColumn(xMiddle), row.Height() - 10);
        EXPECT_NE(dc.GetPixel(row.right - 2 * row.Height() + 3, row.top + 3), RGB(1, 2, 3)) << "the box is filled";
        EXPECT_TRUE(edit->GetState(CRuzaBaseRibbonElement::StateDisabled)) << "the state comes back";
        EXPECT_EQ(edit->GetLayoutRect(), rectBefore);
    }
    // The element belongs to the fixture, so its flags are set back once the loop is done.
    CRuzaRibbonEditTestPeer::SetHasDropDownList(*edit, FALSE);
    edit->SetState(CRuzaBaseRibbonElement::StateDisabled, FALSE);
    dc.SelectObject(old);
}

TEST_F(RibbonEditInputTest, TabStaysInTheBoxUnlessTheKeyboardMovedOntoTheEdit) {
    CRuzaRibbonButton button(1, L"More", 0, 0);
    Place(button, CRect(220, 10, 270, 100));
    ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonEdit(41, 100, L"Find", -1)));
    // A second element gives the keyboard navigation something to move to.
    ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonButton(42, L"Next")));
    button.OnLButtonDown(CPoint(230, 20));
    ctltest::Pump();
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, button.GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanel* panel = popup->GetRibbonMenuBar().GetPanel();
    auto* copy = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, panel->GetElement(0));
    ASSERT_NE(copy, nullptr);
    Focus(*copy);
    ctltest::Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), copy->GetEditCtrl()->GetSafeHwnd()) << "eaten: the mouse put the caret there";
    // The panel has no focused element either, so the key did not reach the popup's navigation at
    // all.
    EXPECT_EQ(panel->GetFocused(), nullptr);
    // Reached by the keyboard, Tab goes on to the popup's navigation.
    copy->SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
    // Setting the state by hand stands for having moved onto the edit with the keys. The caret is
    // in the same window as before, so this flag alone decides where Tab goes.
    ctltest::Key(VK_TAB);
    EXPECT_NE(panel->GetFocused(), nullptr) << "the popup's key navigation ran";
    button.ClosePopupMenu();
    ctltest::Pump();
}

TEST_F(RibbonEditInputTest, KeyTipsFocusTheBoxAndItsAccessibleObjectIsTheElementsText) {
    Show(*edit);
    edit->SetEditText(L"14 pt");
    // A key tip puts the focus in the box with all selected; the menu key
    // drops the list instead, and a disabled edit takes neither.
    EXPECT_TRUE(edit->OnKey(FALSE));
    ctltest::Pump();
    EXPECT_EQ(::GetFocus(), edit->GetEditCtrl()->GetSafeHwnd());
    // "14 pt" has five characters, so 0 to 5 is the whole text.
    const CHARRANGE sel = Selection(edit->GetEditCtrl());
    EXPECT_EQ(sel.cpMin, 0);
    EXPECT_EQ(sel.cpMax, 5);
    // The box gives up the focus first, otherwise the next check could not tell whether
    // OnKey(TRUE) leaves it alone.
    frame.SetFocus();
    Drain();
    EXPECT_TRUE(edit->OnKey(TRUE));
    EXPECT_NE(::GetFocus(), edit->GetEditCtrl()->GetSafeHwnd());
    edit->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    EXPECT_FALSE(edit->OnKey(FALSE));
    edit->SetState(CRuzaBaseRibbonElement::StateDisabled, FALSE);

    CRuzaAccessibilityData data;
    ASSERT_TRUE(edit->GetAccData(&bar, data));
    EXPECT_EQ(data.m_strAccValue, CString(L"14 pt"));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_TEXT);
    // The reported focus follows the element's state flag: it is absent here and present after the
    // flag is set, with no change of the window focus in between.
    EXPECT_EQ(data.m_dwAccState & STATE_SYSTEM_FOCUSED, 0u);
    edit->SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
    edit->GetAccData(&bar, data);
    EXPECT_NE(data.m_dwAccState & STATE_SYSTEM_FOCUSED, 0u);
    edit->SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);

    // The window answers the text role itself and the rest from its element.
    CRuzaRibbonEditCtrl* wnd = edit->GetEditCtrl();
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    ASSERT_EQ(wnd->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
    VARIANT other = self;
    // The box has no child objects, so a child id other than CHILDID_SELF gets S_FALSE for the
    // role as well as for the name.
    other.lVal = 3;
    EXPECT_EQ(wnd->get_accRole(other, &role), S_FALSE);
    BSTR name = NULL;
    EXPECT_EQ(wnd->get_accName(other, &name), S_FALSE);
    edit->GetAccData(&bar, data);
    BSTR fromWindow = NULL, fromElement = NULL;
    wnd->get_accName(self, &fromWindow);
    edit->get_accName(self, &fromElement);
    // Either call may leave its string NULL, which counts as empty here because a std::wstring
    // cannot be built from a null pointer. SysFreeString accepts NULL, so both strings can be
    // freed without a check.
    EXPECT_EQ(std::wstring(fromWindow != NULL ? fromWindow : L""), std::wstring(fromElement != NULL ? fromElement : L""));
    ::SysFreeString(fromWindow);
    ::SysFreeString(fromElement);
}

// The calculator as a control: its arithmetic through typed keys, memory
// keys with and without Ctrl, display formats (foreign ones included),
// non-finite results, the item grid's rows and margins, and the glyph
// strips' recolouring.
#include "ui/controls/RuzaCalculator.h"
#include "ui/foundation/RuzaSystemData.h"

#include "ControlsTestSupport.h"

#include "core/archive.h"
#include "core/file.h"
#include "core/nls.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace ctltest;

namespace {

// Exercises the calculator without an edit, from single keystrokes down to the pixels it paints.
// The fixture holds one calculator as a member; a test creates its window with Make, sends keys
// through the message queue or clicks buttons, and reads back the display text or the value. The
// calculator keeps its state between cases, error included, so tables of cases clear it or set it
// anew each time. The later tests read painted keys from the window's DC and compare colours and
// label sizes, which requires a redraw just before the reading.
class CalculatorTest : public ControlsTest {
protected:
    void TearDown() override {
        if (calc.GetSafeHwnd() != NULL) calc.DestroyWindow();
        // Ctrl is let go here too, because a failed assertion can leave a test between press and
        // release and the key state would carry over to the next one.
        TavKeyInput(VK_CONTROL, FALSE);
        ControlsTest::TearDown();
    }
    // The default size is large enough for the wide margins. It may be called again in one test
    // once the previous window has been destroyed.
    void Make(CRect rect = CRect(0, 0, 260, 260)) {
        ASSERT_TRUE(calc.CreateControl(&parent, rect, 900));
        Pump();
    }
    void Post(UINT message, WPARAM wParam) {
        ::PostMessage(calc.GetSafeHwnd(), message, wParam, 0);
        Pump();
    }
    // Characters arrive as WM_CHAR; "=" is Enter, "C" Escape (clear), "E"
    // Delete (clear entry), "<" Backspace and "n" F9 (change sign), all as
    // WM_KEYDOWN.
    void Type(const char* keys) {
        // The mapped letters cannot be sent as characters through this helper; others, such as
        // "r", "@" and "%", go through as typed.
        for (const char* k = keys; *k != 0; ++k) {
            switch (*k) {
            case '=': Post(WM_KEYDOWN, VK_RETURN); break;
            case 'C': Post(WM_KEYDOWN, VK_ESCAPE); break;
            case 'E': Post(WM_KEYDOWN, VK_DELETE); break;
            case '<': Post(WM_KEYDOWN, VK_BACK); break;
            case 'n': Post(WM_KEYDOWN, VK_F9); break;
            // The cast through unsigned char keeps a character above 127 from being sign-extended
            // into a huge WPARAM.
            default: Post(WM_CHAR, (WPARAM)(unsigned char)*k); break;
            }
        }
    }
    std::wstring Shown() const { return std::wstring((LPCTSTR)calc.GetShownText()); }

    CRuzaCalculator calc;
};

}  // namespace

TEST_F(CalculatorTest, TypedSequencesComputeLeftToRight) {
    struct Case {
        const char* keys;
        const wchar_t* shown;
    };
    // There is no precedence: 2+3*4= is 5*4 = 20. A repeated "=" applies the last operation again,
    // so 10-3== gives 7 and then 4, and 2*3== gives 6 and then 18. Percent is taken of the first
    // number: 50+10% shows 5, and "=" then gives 55. A second decimal point is dropped, which
    // turns 12.5.3 into 12.53.
    const Case cases[] = {
        {"1/0=", L"Error"},
        {"1/0=5+", L"Error"},  // only CE and C act in the error state
        {"1/0=5E", L"0"},
        {"1/0=E7", L"7"},
        {"10-3=", L"7"},
        {"10-3==", L"4"},
        {"10-3===", L"1"},
        {"10-3=5=", L"-2"},
        {"2*3=", L"6"},
        {"2*3==", L"18"},
        {"2+3*", L"5"},
        {"2+3*4=", L"20"},
        {"50+10%", L"5"},
        {"50+10%=", L"55"},
        {"C%", L"0"},
        {".1+.2=", L"0.3"},
        {"1/3=", L"0.3333333333333333"},
        {"00", L"0"},
        {".5", L"0.5"},
        {"12.5.3", L"12.53"},
        {"2,5", L"2.5"},
        {"12<", L"1"},
        {"12<<", L"0"},
        {"4r", L"0.25"},
        {"4R", L"0.25"},
        {"9n", L"-9"},
        {"16@", L"4"},
        {"4n@", L"Error"},
        {"0r", L"Error"},
        {"100000000000*1000000000000=", L"1.000000e+023"},  // the runtime writes three exponent digits
        {"7=", L"7"},
        {"6/3=C", L"0"},
    };
    Make();
    for (const Case& c : cases) {
        // Drops whatever the previous case left behind, such as a pending operation after "2+3*"
        // or the error state.
        Type("C");
        Type(c.keys);
        // The text is compared, not the value: .1+.2 must show 0.3 although the sum as a double is
        // 0.30000000000000004.
        EXPECT_EQ(Shown(), c.shown) << c.keys;
    }
}

TEST_F(CalculatorTest, MemoryKeysNeedCtrlAndPlainRIsTheReciprocal) {
    Make();
    Type("4");
    Post(WM_KEYDOWN, 'P');  // no Ctrl: nothing
    EXPECT_EQ(calc.GetMemory(), 0.0);
    // Ctrl is not part of a key message, so its state is set as keyboard input before the letter
    // is posted.
    TavKeyInput(VK_CONTROL, TRUE);
    Post(WM_KEYDOWN, 'P');  // M+
    // Released before anything else is typed, or the next keys would be taken together with Ctrl.
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    EXPECT_EQ(calc.GetMemory(), 4.0);
    // The display is itself an item of the bar, at index 0.
    auto* display = DYNAMIC_DOWNCAST(CCalculatorDisplay, calc.GetButton(0));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->HasMemoryMark());

    // C clears the number but not the memory, so the recall below replaces the 9 with 4.
    Type("C9");
    TavKeyInput(VK_CONTROL, TRUE);
    Post(WM_KEYDOWN, 'R');  // MR, while typing: further digits append
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    EXPECT_EQ(calc.GetValue(), 4.0);
    // The plain letter, arriving as a character, gives 1/4 = 0.25, whereas the same letter with
    // Ctrl recalled the memory.
    Type("r");
    EXPECT_EQ(Shown(), L"0.25");

    TavKeyInput(VK_CONTROL, TRUE);
    Post(WM_KEYDOWN, 'L');  // MC
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    EXPECT_EQ(calc.GetMemory(), 0.0);
    EXPECT_FALSE(display->HasMemoryMark());
}

TEST_F(CalculatorTest, DisplayFormatsAndForeignOnesNeverShowANonFiniteNumber) {
    struct Case {
        const wchar_t* format;
        double value;
        const wchar_t* shown;  // NULL: anything finite and bounded
    };
    // The first rows show that zeros are trimmed only after a decimal point: 2.50 becomes 2.5 and
    // 100.00 becomes 100. The others do not fit a single double, or ask for a huge width; passed
    // straight to printf, "%s" and "%n" would treat the number as a pointer.
    const Case cases[] = {
        {L"%.16lf", 2.5, L"2.5"},
        {L"%.16lf", 100.0, L"100"},
        {L"%.2lf", 2.5, L"2.5"},
        {L"%.2lf", 100.0, L"100"},
        {L"%.0lf", 100.0, L"100"},  // no decimal point: the zeros stay
        {L"%s", 12.0, nullptr},
        {L"%n", 12.0, nullptr},
        {L"%d%d", 12.0, nullptr},
        {L"%99999lf", 12.0, nullptr},
        {L"", 12.0, nullptr},
        {L"%%", 12.0, nullptr},
    };
    Make();
    for (const Case& c : cases) {
        calc.SetDisplayFormat(c.format);
        calc.SetValue(c.value);
        EXPECT_FALSE(calc.IsError()) << c.format;
        if (c.shown != nullptr) {
            EXPECT_EQ(Shown(), c.shown) << c.format;
        }
        // Leaves room for the 99999 characters that one of the formats asks for, plus a little
        // more.
        EXPECT_LE(calc.GetShownText().GetLength(), 100000 + 64) << c.format;
        // Find is case-sensitive, hence a check for both spellings of each word.
        EXPECT_EQ(calc.GetShownText().Find(_T("INF")), -1) << c.format;
        EXPECT_EQ(calc.GetShownText().Find(_T("NAN")), -1) << c.format;
        EXPECT_EQ(calc.GetShownText().Find(_T("nan")), -1) << c.format;
        EXPECT_EQ(calc.GetShownText().Find(_T("inf")), -1) << c.format;
    }
}

TEST_F(CalculatorTest, NonFiniteResultsAreErrorsWhateverTheFormatterWrites) {
    Make();
    // Both signs are tried because runtimes write a negative NaN or infinity differently, and the
    // error must depend on the value and not on that text.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double value : values) {
        Type("C");
        calc.SetValue(value);
        EXPECT_TRUE(calc.IsError()) << value;
        EXPECT_EQ(Shown(), L"Error") << value;
        // Digits are ignored in the error state, so the display must not change.
        Type("5");
        EXPECT_EQ(Shown(), L"Error") << value;
    }
    // Through the keys: the logarithm of a negative number is not a number.
    CList<UINT, UINT> functions;
    // The logarithm key is added to the grid first, so that FindButton has a button to return.
    functions.AddTail(CRuzaCalculator::idLn);
    calc.SetFunctionCommands(functions);
    // Clears the error left by the loop, then enters 5 and changes its sign to -5.
    Type("C5n");
    CCalculatorButton* ln = calc.FindButton(CRuzaCalculator::idLn);
    ASSERT_NE(ln, nullptr);
    Click(calc, ln->GetRect().CenterPoint());
    EXPECT_EQ(Shown(), L"Error");
    // Overflow: an infinite product.
    Type("C");
    calc.SetValue(1e300);
    // Takes the first 1e300 as the operand before the second is set. The product, 1e600, lies
    // beyond the largest double, about 1.8e308, and becomes infinite.
    Type("*");
    calc.SetValue(1e300);
    Type("=");
    EXPECT_EQ(Shown(), L"Error");
}

TEST_F(CalculatorTest, ClicksOnButtonsComputeAsTheirKeysDo) {
    Make();
    // Digits pass command 0 and their digit; other keys pass only a command. The assertion leaves
    // just the lambda, so the test itself goes on after a missing button.
    auto click = [this](UINT id, int digit = -1) {
        CCalculatorButton* button = calc.FindButton(id, digit);
        ASSERT_NE(button, nullptr) << id << " " << digit;
        Click(calc, button->GetRect().CenterPoint());
    };
    click(0, 7);
    click(CRuzaCalculator::idMultiply);
    click(0, 6);
    click(CRuzaCalculator::idResult);
    EXPECT_EQ(Shown(), L"42");
    click(CRuzaCalculator::idSign);
    EXPECT_EQ(Shown(), L"-42");
    // The display is no button: a click there computes nothing.
    Click(calc, calc.GetDisplayRect().CenterPoint());
    EXPECT_EQ(Shown(), L"-42");
}

// A key that counts the double-clicks the calculator hands it.
class CDoubleClickedKey : public CCalculatorButton {
public:
    // This id is well past the first user command, and the test adds no user commands that could
    // share it.
    CDoubleClickedKey() : CCalculatorButton(L"Dbl", CRuzaCalculator::kFirstUserCommand + 9) {}
    void OnDblClk(CWnd*) override { ++doubleClicks; }
    int doubleClicks = 0;
};

// A double-click goes through the toolbar's double-click handling, which
// tells the key under it.
TEST_F(CalculatorTest, ADoubleClickReachesTheKeyUnderIt) {
    Make();
    auto* key = new CDoubleClickedKey;
    // The bar takes the pointer, so the test does not delete it. Index -1 appends the key, which
    // the hit test below confirms.
    calc.InsertButtonObject(key, -1);
    // A new key has no place until the layout has run, and its rectangle is needed for the mouse
    // messages.
    calc.AdjustLayout();
    const CRect rect = key->GetRect();
    ASSERT_FALSE(rect.IsRectEmpty());
    ASSERT_EQ(calc.HitTest(rect.CenterPoint()), calc.GetCount() - 1);
    calc.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    // Ends the press that the double-click began.
    calc.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    EXPECT_EQ(key->doubleClicks, 1);
}

TEST_F(CalculatorTest, CommaLocaleStillUsesThePoint) {
    // German writes decimals with a comma, so a formatter or parser that follows the locale would
    // be noticed here.
    ASSERT_TRUE(TavSetDefaultLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT)));
    Make();
    // Point and comma are both accepted as the decimal sign: 1.5 + 1.25 = 2.75.
    Type("1.5+1,25=");
    EXPECT_EQ(Shown(), L"2.75");
    calc.SetValue(0.5);
    EXPECT_EQ(Shown(), L"0.5");
    // The locale is set outside this fixture, so it is reset for the tests that follow.
    TavResetLocale();
}

TEST_F(CalculatorTest, GridRowsFollowTheAddedButtons) {
    struct Case {
        int functions;
        int users;
        int rows;
    };
    // Without additions, 25 of the 27 items fill five rows of five; the display and "<-" stand
    // above them. Added keys continue the grid and share rows: 6 functions make 31 keys and 7
    // rows, while 2 functions and 3 user keys make 30 keys and 6 rows.
    const Case cases[] = {{0, 0, 5}, {2, 0, 6}, {6, 0, 7}, {0, 3, 6}, {2, 3, 6}};
    const UINT ids[] = {50, 51, 52, 53, 54, 55};
    Make();
    for (const Case& c : cases) {
        CList<UINT, UINT> functions;
        for (int i = 0; i < c.functions; ++i) functions.AddTail(ids[i]);
        CStringList users;
        // In "Net&" no letter follows the ampersand, so that button gets no key and reports 0.
        for (int i = 0; i < c.users; ++i) users.AddTail(i == 0 ? CString(_T("&Tax")) : CString(_T("Net&")));
        calc.SetFunctionCommands(functions);
        calc.SetUserCommands(users);
        // Each call replaces the earlier lists; if keys piled up from case to case, this count
        // would be too high.
        EXPECT_EQ(calc.GetCount(), 27 + c.functions + c.users);
        EXPECT_EQ(calc.GetRows(), c.rows) << c.functions << "+" << c.users;
        EXPECT_EQ(calc.GetColumns(), 5);
        if (c.users > 0) {
            CCalculatorButton* first = calc.FindButton(CRuzaCalculator::kFirstUserCommand);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetKey(), (UINT)'t');
            EXPECT_TRUE(first->IsUser());
            if (c.users > 1) {
                EXPECT_EQ(calc.FindButton(CRuzaCalculator::kFirstUserCommand + 1)->GetKey(), 0u);
            }
        }
    }
}

TEST_F(CalculatorTest, MarginsButtonSizesAndTheBackspaceButtonsPlace) {
    struct Case {
        CRect rect;
        int margin;
    };
    // One short side is enough for the narrow margin on both axes: 149 by 260 gives 1 each way,
    // 260 by 260 gives 3. The 40 by 40 case is too small for the grid, so it shows that keys keep
    // their minimum size.
    const Case cases[] = {{CRect(0, 0, 260, 260), 3}, {CRect(0, 0, 149, 260), 1}, {CRect(0, 0, 260, 149), 1},
                          {CRect(0, 0, 40, 40), 1}};
    for (const Case& c : cases) {
        Make(c.rect);
        EXPECT_EQ(calc.GetMarginX(), c.margin) << c.rect.Width() << "x" << c.rect.Height();
        EXPECT_EQ(calc.GetMarginY(), c.margin);
        // Starts at 2 to skip the display and the "<-" button, which are not part of the grid.
        for (int i = 2; i < calc.GetCount(); ++i) {
            const CRect r = calc.GetButton(i)->GetRect();
            // The minimum of 25 includes the margins: with a margin of 3 a key may be 19 wide,
            // with a margin of 1 it needs 23.
            EXPECT_GE(r.Width() + 2 * c.margin, 25) << i;
            EXPECT_GE(r.Height() + 2 * c.margin, 25) << i;
        }
        // "<-" sits above the grid's last column, right of the display.
        const CRect back = calc.GetButton(1)->GetRect();
        // The grid starts at index 2 and has five columns, so index 6 is the last key of its first
        // row.
        const CRect lastColumn = calc.GetButton(2 + 4)->GetRect();
        EXPECT_EQ(back.left, lastColumn.left);
        EXPECT_EQ(back.right, lastColumn.right);
        EXPECT_LT(calc.GetDisplayRect().right, back.left);
        EXPECT_EQ(back.top, calc.GetDisplayRect().top);
        // The same calculator object is created again in the next round, which needs the old
        // window gone.
        calc.DestroyWindow();
    }
}

TEST_F(CalculatorTest, GlyphStripsAreRecolouredPerButtonKind) {
    Make();
    ASSERT_EQ(calc.GetSourceImages().GetCount(), 36);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // FALSE asks for a built-in key; command 0 stands for the digits and a nonzero command for the
    // command keys.
    const COLORREF digits = look->GetCalculatorButtonTextColor(FALSE, 0);
    const COLORREF commands = look->GetCalculatorButtonTextColor(FALSE, 1);
    EXPECT_NE(digits, commands);
    EXPECT_EQ(calc.GetDigitImages().GetCount(), 36);
    EXPECT_EQ(calc.GetCommandImages().GetCount(), 36);
    EXPECT_EQ(calc.GetUserImages().GetCount(), 36);

    // The "7" button is drawn in the digit colour, "CE" in the command one.
    auto inkOf = [this](CCalculatorButton* button) {
        CRect r = button->GetRect();
        CClientDC dc(&calc);
        // Paints at once, so the pixels read below are current.
        calc.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        int matches[2] = {0, 0};
        (void)matches;
        std::vector<COLORREF> colours;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) colours.push_back(dc.GetPixel(x, y));
        return colours;
    };
    // One pixel of exactly this colour is enough, since the edges of a glyph may be blended with
    // the background.
    auto has = [](const std::vector<COLORREF>& colours, COLORREF clr) {
        for (COLORREF c : colours)
            if (c == clr) return true;
        return false;
    };
    const auto seven = inkOf(calc.FindButton(0, 7));
    const auto clearEntry = inkOf(calc.FindButton(CRuzaCalculator::idClearEntry));
    EXPECT_TRUE(has(seven, digits));
    EXPECT_FALSE(has(seven, commands));
    EXPECT_TRUE(has(clearEntry, commands));
    EXPECT_FALSE(has(clearEntry, digits));
}

namespace {

// A look whose calculator colours differ from every other look's.
class CCalcTintLook : public CRuzaVisualManager {
    // The look is handed over as a runtime class, so it has to be creatable from that.
    DECLARE_DYNCREATE(CCalcTintLook)
public:
    COLORREF GetCalculatorButtonTextColor(BOOL user, UINT command) override {
        // User keys are decided first, whatever their command; then digits are red and commands
        // blue.
        if (user) return RGB(0, 128, 0);
        return command == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255);
    }
};
IMPLEMENT_DYNCREATE(CCalcTintLook, CRuzaVisualManager)

std::vector<COLORREF> CalcButtonInk(CRuzaCalculator& calculator, CCalculatorButton* button) {
    std::vector<COLORREF> colours;
    // A missing button yields no colours, so a check for an expected colour fails instead of the
    // test crashing.
    if (button == NULL) return colours;
    calculator.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    CClientDC dc(&calculator);
    const CRect r = button->GetRect();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) colours.push_back(dc.GetPixel(x, y));
    return colours;
}

bool CalcInkHas(const std::vector<COLORREF>& colours, COLORREF clr) {
    for (COLORREF c : colours)
        if (c == clr) return true;
    return false;
}

}  // namespace

// Every calculator shows the same tinted strips (made once, not per
// window), and a new look tints them again for every open calculator.
TEST_F(CalculatorTest, GlyphStripsAreSharedAndFollowALookChange) {
    // Each calculator is 195 wide and the second starts at x 200, so neither covers the other when
    // pixels are read.
    Make(CRect(0, 0, 195, 195));
    CRuzaCalculator second;
    ASSERT_TRUE(second.CreateControl(&parent, CRect(200, 0, 395, 195), 901));
    Pump();
    ASSERT_EQ(calc.GetDigitImages().GetCount(), 36);
    // Equal bitmap handles mean one strip in memory, not two equal copies.
    EXPECT_EQ(calc.GetDigitImages().GetStripBitmap(), second.GetDigitImages().GetStripBitmap());
    EXPECT_EQ(calc.GetCommandImages().GetStripBitmap(), second.GetCommandImages().GetStripBitmap());
    EXPECT_NE(calc.GetDigitImages().GetStripBitmap(), calc.GetCommandImages().GetStripBitmap());

    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CCalcTintLook));
    Pump();
    for (CRuzaCalculator* calculator : {&calc, &second}) {
        EXPECT_EQ(calculator->GetDigitImages().GetCount(), 36);
        const auto seven = CalcButtonInk(*calculator, calculator->FindButton(0, 7));
        const auto clear = CalcButtonInk(*calculator, calculator->FindButton(CRuzaCalculator::idClear));
        EXPECT_TRUE(CalcInkHas(seven, RGB(255, 0, 0)));
        EXPECT_FALSE(CalcInkHas(seven, RGB(0, 0, 255)));
        EXPECT_TRUE(CalcInkHas(clear, RGB(0, 0, 255)));
    }
    // The new tint must again be made once for both, not separately for each window.
    EXPECT_EQ(calc.GetDigitImages().GetStripBitmap(), second.GetDigitImages().GetStripBitmap());
    // Destroyed here because this calculator is local to the test; TearDown looks after the
    // fixture's own.
    second.DestroyWindow();
}

// The bounding box of the ink in a rectangle of a DC: pixels far from the
// colour at the rectangle's top-left corner.
CRect InkBox(CDC& dc, const CRect& area) {
    // The corner has to be background, so callers choose an area whose first pixel carries no ink.
    const COLORREF back = dc.GetPixel(area.left, area.top);
    // Starts inside out, so the first ink pixel sets all four sides. The result means something
    // only if there was ink.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            const int distance = abs(GetRValue(c) - GetRValue(back)) + abs(GetGValue(c) - GetGValue(back)) +
                                 abs(GetBValue(c) - GetBValue(back));
            // The sum of the three channel differences runs from 0 to 765. Black on white gives
            // 765, while a light edge of grey 200 on white gives 165 and is skipped.
            if (distance < 200) continue;
            box.left = std::min<int>(box.left, x);
            box.top = std::min<int>(box.top, y);
            // Right and bottom are exclusive: a single pixel at x 5 gives 5 to 6, a width of 1.
            box.right = std::max<int>(box.right, x + 1);
            box.bottom = std::max<int>(box.bottom, y + 1);
        }
    return box;
}

// The keys' labels are in the layer's font: each label's ink is as wide
// and as tall as the same text drawn in that font.
TEST_F(CalculatorTest, KeyLabelsAreInTheLayersFont) {
    Make();
    calc.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    CClientDC dc(&calc);
    CDC reference;
    reference.CreateCompatibleDC(&dc);
    CBitmap canvas;
    // Made compatible with the window's DC, because a fresh memory DC holds a monochrome bitmap
    // and would give a monochrome canvas.
    canvas.CreateCompatibleBitmap(&dc, 100, 40);
    CBitmap* oldBitmap = reference.SelectObject(&canvas);
    CFont* oldFont = reference.SelectObject(&GetGlobalData().fontRegular);
    const struct {
        UINT command;
        LPCTSTR label;
    } keys[] = {{CRuzaCalculator::idSqrt, _T("Sqrt")}, {CRuzaCalculator::idMemClear, _T("MC")}};
    for (const auto& key : keys) {
        // Wipes the previous label, whose ink would otherwise widen the next box.
        reference.FillSolidRect(0, 0, 100, 40, RGB(255, 255, 255));
        reference.SetTextColor(RGB(0, 0, 0));
        reference.SetBkMode(TRANSPARENT);
        // The offset of 10 keeps the corner pixel clear, which InkBox takes as background.
        reference.TextOut(10, 10, key.label);
        const CRect want = InkBox(reference, CRect(0, 0, 100, 40));
        CCalculatorButton* button = calc.FindButton(key.command);
        ASSERT_NE(button, nullptr);
        CRect face = button->GetRect();
        // Cuts three pixels off each side so that the key's frame is not counted as ink.
        face.DeflateRect(3, 3);
        const CRect got = InkBox(dc, face);
        EXPECT_NEAR(got.Width(), want.Width(), 1) << (LPCTSTR)key.label;
        EXPECT_NEAR(got.Height(), want.Height(), 1) << (LPCTSTR)key.label;
    }
    // The old font and bitmap go back in before the canvas is destroyed, since GDI does not delete
    // a bitmap that is still selected.
    reference.SelectObject(oldFont);
    reference.SelectObject(oldBitmap);
    calc.DestroyWindow();
}

// The layout reuses the text height the size question measured, and
// measures again once the bar's font changed.
TEST_F(CalculatorTest, ANewFontReachesTheDisplayRow) {
    Make();
    const int before = calc.GetDisplayRect().Height();
    CFont big;
    // A negative height asks for a character height of 40 pixels, without the font's internal
    // leading.
    ASSERT_TRUE(big.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, _T("DejaVu Sans")));
    calc.SendMessage(WM_SETFONT, (WPARAM)big.GetSafeHandle(), FALSE);
    // Lays the keys out again, so that the display row takes its height from the new font.
    calc.AdjustLocations();
    EXPECT_GT(calc.GetDisplayRect().Height(), before + 20);
    // The window goes before the font it was given, which is destroyed at the end of the test.
    calc.DestroyWindow();
}

TEST_F(CalculatorTest, ArchiveRebuildsTheButtons) {
    Make();
    CMemFile file;
    {
        // The inner block ends the storing archive, whose destructor flushes its buffer to the
        // file; without that the load could find too little data.
        CArchive ar(&file, CArchive::store);
        calc.Serialize(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // Loads into the calculator that already has its keys. The count of 27 afterwards shows that
    // they were replaced, not added to.
    calc.Serialize(ar);
    EXPECT_EQ(calc.GetCount(), 27);
    EXPECT_TRUE(calc.GetButton(0)->IsKindOf(RUNTIME_CLASS(CCalculatorDisplay)));
}

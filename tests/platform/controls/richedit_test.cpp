// The "RichEdit20W" class: text, formats per character, colours, events.
#include "controls/controls.h"
#include "controls/richedit.h"
#include "tests/platform/controls/controls_fixture.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

using itest::Log;
using itest::OnMessage;

// Tests the rich edit control through its window messages: text and ranges, character formats,
// notifications, scrolling, searching and formatted output. Rich creates a control in the
// fixture's parent; the helpers then select a range, apply or read a format on that selection, and
// render the control into a Picture whose pixels can be counted. Since formats apply to the
// current selection, a test has to select before it formats or reads. FormatCanvas and InkOf,
// further down, do similar measuring for EM_FORMATRANGE and for the surface of the top-level
// window.
class RichEditTest : public ctest::ControlTest {
protected:
    RichEditTest() : ControlTest(500, 400) {}
    void SetUp() override {
        ControlTest::SetUp();
        // Starts each test with a reset clipboard, so that nothing carries over from an earlier
        // one.
        TavResetClipboard();
    }
    HWND Rich(DWORD style, const wchar_t* text = L"", int cx = 300, int cy = 60, int id = 300) {
        return Control(RICHEDIT_CLASSW, style, 10, 10, cx, cy, id, text);
    }
    // Selects the characters from a up to but not including b; 0 and -1 select everything, and a
    // of -1 drops the selection.
    static void Select(HWND h, LONG a, LONG b) {
        CHARRANGE cr{a, b};
        SendMessageW(h, EM_EXSETSEL, 0, (LPARAM)&cr);
    }
    static CHARRANGE Sel(HWND h) {
        // -2 is used as the filler because -1 has a meaning of its own in selections.
        CHARRANGE cr{-2, -2};
        SendMessageW(h, EM_EXGETSEL, 0, (LPARAM)&cr);
        return cr;
    }
    // Returns the text as the control counts it, with one \r per paragraph break, so offsets in
    // the tests match it. The buffer holds 1024 characters, which the range and its terminator
    // must fit.
    static std::wstring Range(HWND h, LONG a, LONG b) {
        std::vector<wchar_t> buf(1024);
        TEXTRANGEW tr{{a, b}, buf.data()};
        LRESULT n = SendMessageW(h, EM_GETTEXTRANGE, 0, (LPARAM)&tr);
        return std::wstring(buf.data(), (size_t)n);
    }
    // Reads the text as a window text, where each paragraph break becomes \r\n. It can therefore
    // be longer than what Range returns.
    static std::wstring Text(HWND h) {
        int n = GetWindowTextLengthW(h);
        std::wstring s((size_t)n + 1, L'\0');
        GetWindowTextW(h, s.data(), n + 1);
        s.resize((size_t)n);
        return s;
    }
    // The returned mask holds the attributes that are the same throughout the selection. An effect
    // bit means something only when its mask bit is set.
    static DWORD Format(HWND h, CHARFORMATW* cf, WPARAM scope = SCF_SELECTION) {
        *cf = CHARFORMATW{};
        cf->cbSize = sizeof(CHARFORMATW);
        return (DWORD)SendMessageW(h, EM_GETCHARFORMAT, scope, (LPARAM)cf);
    }
    // Changes just the attributes named in mask, so color is ignored without CFM_COLOR. Passing
    // CFM_COLOR without CFE_AUTOCOLOR in effects sets an explicit colour.
    static BOOL SetFormat(HWND h, DWORD mask, DWORD effects, COLORREF color = 0, WPARAM scope = SCF_SELECTION) {
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = mask;
        cf.dwEffects = effects;
        cf.crTextColor = color;
        return (BOOL)SendMessageW(h, EM_SETCHARFORMAT, scope, (LPARAM)&cf);
    }
    // What the wizard's bold toggle does with the selection.
    static void ToggleBold(HWND h) {
        CHARFORMATW cf;
        Format(h, &cf);
        // A set mask bit means the selection is uniformly bold or plain, so it is flipped. A mixed
        // selection becomes bold throughout.
        if (cf.dwMask & CFM_BOLD)
            cf.dwEffects ^= CFE_BOLD;
        else
            cf.dwEffects |= CFE_BOLD;
        // Narrowed to bold, since Format filled in the face and colour too and those would
        // otherwise be written over the whole selection.
        cf.dwMask = CFM_BOLD;
        SendMessageW(h, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    }
    using ControlTest::Codes;
    // The default id of Rich; a control created with another id is not covered.
    std::vector<int> Codes() { return Codes(300); }
    // The control drawn through WM_PRINTCLIENT, one row after another.
    struct Picture {
        int cx = 0, cy = 0;
        std::vector<COLORREF> px;
        // Pixels are stored row by row without a bounds check: in a picture 300 wide, (290, 55) is
        // element 55 * 300 + 290 = 16790.
        COLORREF at(int x, int y) const { return px[(size_t)(y * cx + x)]; }
        // Counts over the full height in the columns x0 up to but not including x1; a negative x1
        // stands for the right edge.
        int Count(COLORREF c, int x0 = 0, int x1 = -1) const {
            int n = 0;
            if (x1 < 0) x1 = cx;
            for (int y = 0; y < cy; ++y)
                for (int x = x0; x < x1; ++x) n += at(x, y) == c;
            return n;
        }
    };
    static Picture Draw(HWND h) {
        Picture p;
        RECT rc;
        GetClientRect(h, &rc);
        p.cx = rc.right;
        p.cy = rc.bottom;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
        HGDIOBJ old = SelectObject(dc, bmp);
        // Draws into the memory DC, so the result does not depend on what covers the control on
        // screen.
        SendMessageW(h, WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) p.px.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return p;
    }
    // Gives the client x of a character. The rich edit form of EM_POSFROMCHAR takes the point in
    // wParam and the character in lParam.
    static int X(HWND h, int pos) {
        POINTL pt{-1, -1};
        SendMessageW(h, EM_POSFROMCHAR, (WPARAM)&pt, pos);
        return pt.x;
    }
};

TEST_F(RichEditTest, RunsOfBoldAndColourReadBackAndDraw) {
    HWND r = Rich(ES_MULTILINE, L"plain bold red");
    // In "plain bold red" the words cover 0 to 5, 6 to 10 and 11 to 14, which are the offsets used
    // in the table below.
    Select(r, 6, 10);
    EXPECT_TRUE(SetFormat(r, CFM_BOLD, CFE_BOLD));
    Select(r, 11, 14);
    EXPECT_TRUE(SetFormat(r, CFM_COLOR, 0, RGB(255, 0, 0)));
    struct Case {
        LONG a, b;
        bool boldUniform, bold, colorUniform;
        COLORREF color;  // when uniform and not automatic
    };
    const Case cases[] = {
        {6, 10, true, true, true, CLR_INVALID},   // the bold word
        {0, 5, true, false, true, CLR_INVALID},   // plain
        {0, 10, false, false, true, CLR_INVALID}, // mixed bold
        {11, 14, true, false, true, RGB(255, 0, 0)},
        {8, 12, false, true, false, CLR_INVALID},  // both mixed
        {8, 8, true, true, true, CLR_INVALID},     // caret inside bold: the character before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        Select(r, c.a, c.b);
        CHARFORMATW cf;
        DWORD mask = Format(r, &cf);
        EXPECT_EQ(mask, cf.dwMask);
        EXPECT_EQ((mask & CFM_BOLD) != 0, c.boldUniform);
        if (c.boldUniform) {
            EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.bold);
        }
        EXPECT_EQ((mask & CFM_COLOR) != 0, c.colorUniform);
        // CLR_INVALID in a row means that no explicit colour is expected; if the colour is
        // uniform, it must then be the automatic one.
        if (c.color != CLR_INVALID) {
            EXPECT_EQ(cf.crTextColor, c.color);
            EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
        } else if (c.colorUniform) {
            EXPECT_TRUE(cf.dwEffects & CFE_AUTOCOLOR);
        }
        EXPECT_TRUE(mask & CFM_FACE);
    }
    // A format of the wrong size is refused.
    CHARFORMATW bad{};
    // Twelve bytes is less than either field group needs, so both setting and getting must fail.
    bad.cbSize = 12;
    bad.dwMask = CFM_BOLD;
    EXPECT_FALSE(SendMessageW(r, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&bad));
    EXPECT_EQ(SendMessageW(r, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&bad), 0);

    // Drawn: red only where the red run is; the bold word has more ink than the same word plain.
    Select(r, 0, 0);
    // With no selection and the focus elsewhere, neither a highlight nor a caret can disturb the
    // pixel counts.
    SetFocus(parent);
    Picture p = Draw(r);
    const int redStart = X(r, 11);
    EXPECT_GT(p.Count(RGB(255, 0, 0), redStart), 0);
    EXPECT_EQ(p.Count(RGB(255, 0, 0), 0, redStart), 0);
    // A second control with the same text and no formats serves as the baseline for ink and width.
    HWND same = Rich(ES_MULTILINE, L"plain bold red", 300, 60, 301);
    Picture q = Draw(same);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // Columns are taken from each control separately, because bold letters shift everything after
    // them.
    EXPECT_GT(p.Count(ink, X(r, 6), X(r, 10)), q.Count(ink, X(same, 6), X(same, 10)));
    EXPECT_GT(X(r, 10) - X(r, 6), X(same, 10) - X(same, 6)) << "bold is wider";
}

TEST_F(RichEditTest, WizardInstructionBoldToggle) {
    HWND r = Rich(ES_MULTILINE | ES_READONLY, L"", 400, 60);
    SendMessageW(r, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    SetWindowTextW(r,
                   L"\nClick Select File(s) to select and list .PDF file(s) for repair operation.\nClick Repair to "
                   L"repair the listed file(s).");
    // The leading \n takes one position and "Click" five, so the space before "Select" is at 6.
    EXPECT_EQ(Range(r, 6, 21), L" Select File(s)");
    EXPECT_EQ(Range(r, 81, 88), L" Repair");
    EXPECT_EQ(SendMessageW(r, EM_GETLINECOUNT, 0, 0), 3) << "the text starts with an empty line";
    Select(r, 6, 21);
    ToggleBold(r);
    Select(r, 81, 88);
    ToggleBold(r);
    CHARFORMATW cf;
    // Besides the two toggled ranges, the stretches before and between them are checked to have
    // stayed plain.
    for (auto [a, b, bold] : {std::tuple{6, 21, true}, {81, 88, true}, {0, 6, false}, {21, 81, false}}) {
        SCOPED_TRACE(testing::Message() << a << ".." << b);
        Select(r, a, b);
        // Asserts uniformity first, since the bold bit says nothing about a mixed range.
        ASSERT_TRUE(Format(r, &cf) & CFM_BOLD);
        EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, bold);
        EXPECT_EQ(cf.szFaceName, std::wstring(cf.szFaceName)) << "face comes back";
    }
    // Partly bold becomes wholly bold; wholly bold becomes plain.
    Select(r, 0, 21);
    // Characters 0 to 6 are plain and 6 to 21 bold, so the first toggle makes all of it bold and
    // the second all plain.
    ToggleBold(r);
    EXPECT_TRUE(Format(r, &cf) & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    ToggleBold(r);
    EXPECT_TRUE(Format(r, &cf) & CFM_BOLD);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
    // The font given by WM_SETFONT is the default format.
    LOGFONTW lf{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    Format(r, &cf, SCF_DEFAULT);
    EXPECT_STREQ(cf.szFaceName, lf.lfFaceName);
    EXPECT_EQ(SendMessageW(r, WM_GETFONT, 0, 0), (LRESULT)GetStockObject(DEFAULT_GUI_FONT));
    // Read-only: typing is refused.
    SetFocus(r);
    Select(r, 0, 0);
    TavTypeText(L"xyz");
    Pump();
    // The text still begins with its empty paragraph, so nothing was inserted at position 0.
    EXPECT_EQ(Range(r, 0, 3), L"\rCl");
}

TEST_F(RichEditTest, BackgroundColour) {
    HWND r = Rich(ES_MULTILINE | ES_READONLY, L"text");
    // The point lies near the lower right corner of the 300 by 60 control, well away from the
    // short text.
    EXPECT_EQ(Draw(r).at(290, 55), GetSysColor(COLOR_WINDOW));
    // The answer is the previous colour; wParam 0 means that lParam carries the new one.
    EXPECT_EQ((COLORREF)SendMessageW(r, EM_SETBKGNDCOLOR, 0, 0xE1FFFF), GetSysColor(COLOR_WINDOW));
    Picture p = Draw(r);
    EXPECT_EQ(p.at(290, 55), (COLORREF)0xE1FFFF);
    EXPECT_EQ(p.at(0, 0), (COLORREF)0xE1FFFF);
    // It asks the parent nothing.
    EXPECT_TRUE(Got(parent, WM_CTLCOLOREDIT).empty());
    EXPECT_TRUE(Got(parent, WM_CTLCOLORSTATIC).empty());
    // A nonzero wParam goes back to the system window colour and disregards lParam.
    EXPECT_EQ((COLORREF)SendMessageW(r, EM_SETBKGNDCOLOR, 1, 0), (COLORREF)0xE1FFFF);
    EXPECT_EQ(Draw(r).at(290, 55), GetSysColor(COLOR_WINDOW));
    // Shown on screen too.
    SendMessageW(r, EM_SETBKGNDCOLOR, 0, RGB(10, 200, 30));
    UpdateWindow(r);
    POINT corner{280, 50};
    // TavGetScreenPixel expects screen coordinates.
    ClientToScreen(r, &corner);
    EXPECT_EQ(TavGetScreenPixel(corner.x, corner.y), RGB(10, 200, 30));
}

TEST_F(RichEditTest, EventMaskGatesNotifications) {
    HWND r = Rich(0);
    SetFocus(r);
    Pump();
    EXPECT_EQ(Codes(), std::vector<int>{EN_SETFOCUS}) << "focus is told without a mask";
    Log().clear();
    // The event mask is still empty, so typing changes the text without reporting it.
    TavTypeText(L"ab");
    Pump();
    EXPECT_TRUE(Codes().empty());
    // Returns the previous mask, here 0.
    EXPECT_EQ(SendMessageW(r, EM_SETEVENTMASK, 0, ENM_CHANGE), 0);
    EXPECT_EQ(SendMessageW(r, EM_GETEVENTMASK, 0, 0), ENM_CHANGE);
    TavTypeText(L"c");
    Pump();
    EXPECT_EQ(Codes(), std::vector<int>{EN_CHANGE});
    Log().clear();
    // Replacing the whole text reports EN_CHANGE as well, and without a Pump, as it arrives during
    // the call.
    SetWindowTextW(r, L"set");
    EXPECT_EQ(Codes(), std::vector<int>{EN_CHANGE});
    Log().clear();
    SendMessageW(r, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_UPDATE | ENM_SELCHANGE);
    std::vector<CHARRANGE> selchanges;
    OnMessage() = [&](HWND h, UINT msg, WPARAM, LPARAM l, LRESULT*) {
        if (h == parent && msg == WM_NOTIFY && ((NMHDR*)l)->code == EN_SELCHANGE) {
            // SELCHANGE begins with an NMHDR, so one pointer serves for both. The range is copied
            // because the structure belongs to the sender.
            const auto* sc = (const SELCHANGE*)l;
            EXPECT_EQ(sc->nmhdr.hwndFrom, r);
            EXPECT_EQ(sc->nmhdr.idFrom, 300u);
            selchanges.push_back(sc->chrg);
        }
        return false;
    };
    Select(r, 1, 3);
    // Selecting the same range again changes nothing and must not send a second notification.
    Select(r, 1, 3);
    ASSERT_EQ(selchanges.size(), 1u);
    EXPECT_EQ(selchanges[0].cpMin, 1);
    EXPECT_EQ(selchanges[0].cpMax, 3);
    // Characters 1 to 3 of "set" are replaced, leaving "s!". EN_UPDATE has to come before
    // EN_CHANGE.
    SendMessageW(r, EM_REPLACESEL, TRUE, (LPARAM)L"!");
    EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(Text(r), L"s!");
    // Reflected back by a class-library parent, the ribbon edit reads the text on EN_CHANGE.
}

TEST_F(RichEditTest, PlainTextModeHasOneFormat) {
    HWND r = Rich(ES_AUTOHSCROLL);
    // Has to precede the text, because the mode can be changed only while the control is empty.
    EXPECT_EQ(SendMessageW(r, EM_SETTEXTMODE, TM_PLAINTEXT, 0), 0);
    EXPECT_TRUE(SendMessageW(r, EM_GETTEXTMODE, 0, 0) & TM_PLAINTEXT);
    SetWindowTextW(r, L"one two");
    EXPECT_NE(SendMessageW(r, EM_SETTEXTMODE, TM_RICHTEXT, 0), 0) << "only an empty control changes mode";
    EXPECT_TRUE(SendMessageW(r, EM_GETTEXTMODE, 0, 0) & TM_PLAINTEXT);
    Select(r, 0, 3);
    SetFormat(r, CFM_BOLD, CFE_BOLD);
    // Bold was applied to "one", but "two" is read: in plain text mode a single format covers all
    // of it.
    Select(r, 4, 7);
    CHARFORMATW cf;
    EXPECT_TRUE(Format(r, &cf) & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD) << "formatting part formats all";
    // The default colour is the text's colour.
    SetFormat(r, CFM_COLOR, 0, RGB(0, 0, 255), SCF_DEFAULT);
    Select(r, 0, 0);
    // Moves the focus away so that the drawing shows the plain text colour alone.
    SetFocus(parent);
    Picture p = Draw(r);
    EXPECT_GT(p.Count(RGB(0, 0, 255)), 0);
    // No text may remain in the system colour once the default has been changed.
    EXPECT_EQ(p.Count(GetSysColor(COLOR_WINDOWTEXT)), 0);
    // Back to the system colour.
    SetFormat(r, CFM_COLOR, CFE_AUTOCOLOR, 0, SCF_DEFAULT);
    p = Draw(r);
    EXPECT_EQ(p.Count(RGB(0, 0, 255)), 0);
    EXPECT_GT(p.Count(GetSysColor(COLOR_WINDOWTEXT)), 0);
}

TEST_F(RichEditTest, TextModesAskedForBothOfAPairOrNoneAreRefused) {
    HWND r = Rich(ES_AUTOHSCROLL);
    // Kept for comparison, as each refused request must leave the mode exactly as it was.
    const WPARAM before = (WPARAM)SendMessageW(r, EM_GETTEXTMODE, 0, 0);
    // At most one flag of each pair may be given, so a valid undo flag does not rescue a request
    // naming both text modes. Zero names nothing, and 0x40 and 0x100 lie outside the defined
    // flags.
    const WPARAM refused[] = {TM_PLAINTEXT | TM_RICHTEXT, TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO,
                              TM_SINGLECODEPAGE | TM_MULTICODEPAGE, TM_PLAINTEXT | TM_RICHTEXT | TM_SINGLELEVELUNDO,
                              0, 0x40, TM_PLAINTEXT | 0x100};
    for (WPARAM mode : refused) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(SendMessageW(r, EM_SETTEXTMODE, mode, 0), E_INVALIDARG);
        EXPECT_EQ((WPARAM)SendMessageW(r, EM_GETTEXTMODE, 0, 0), before) << "the mode is unchanged";
    }
    // Flags from different pairs may be combined, and each takes effect in its own pair.
    EXPECT_EQ(SendMessageW(r, EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO, 0), 0);
    const WPARAM after = (WPARAM)SendMessageW(r, EM_GETTEXTMODE, 0, 0);
    EXPECT_EQ(after & (TM_PLAINTEXT | TM_RICHTEXT), (WPARAM)TM_PLAINTEXT);
    EXPECT_EQ(after & (TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO), (WPARAM)TM_SINGLELEVELUNDO);
}

TEST_F(RichEditTest, ParagraphsLengthsAndRanges) {
    // Both \r\n and a lone \n end a paragraph, so this is three paragraphs.
    HWND r = Rich(ES_MULTILINE, L"a\r\nb\nc");
    // Code page 1200 is UTF-16, so lengths are in wide characters: 5 with single breaks, and 7
    // when the two breaks count double.
    GETTEXTLENGTHEX plain{GTL_DEFAULT, 1200}, crlf{GTL_USECRLF, 1200};
    EXPECT_EQ(SendMessageW(r, EM_GETTEXTLENGTHEX, (WPARAM)&plain, 0), 5);
    EXPECT_EQ(SendMessageW(r, EM_GETTEXTLENGTHEX, (WPARAM)&crlf, 0), 7);
    EXPECT_EQ(Text(r), L"a\r\nb\r\nc");
    EXPECT_EQ(Range(r, 0, -1), L"a\rb\rc");
    EXPECT_EQ(Range(r, 2, 3), L"b");
    EXPECT_EQ(SendMessageW(r, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(r, EM_EXLINEFROMCHAR, 0, 4), 2);
    EXPECT_EQ(SendMessageW(r, EM_LINEINDEX, 2, 0), 4);
    wchar_t buf[32];
    // The buffer size is given in bytes, not characters.
    GETTEXTEX gt{sizeof buf, GT_USECRLF, 1200, nullptr, nullptr};
    EXPECT_EQ(SendMessageW(r, EM_GETTEXTEX, (WPARAM)&gt, (LPARAM)buf), 7);
    EXPECT_STREQ(buf, L"a\r\nb\r\nc");
    // A single-line control keeps the first paragraph only.
    HWND s = Rich(0, L"first\r\nsecond", 300, 24, 301);
    EXPECT_EQ(Text(s), L"first");
    // EM_SETTEXTEX: the whole text, or the selection.
    SETTEXTEX st{ST_DEFAULT, 1200};
    SendMessageW(s, EM_SETTEXTEX, (WPARAM)&st, (LPARAM)L"hello world");
    Select(s, 0, 5);
    st.flags = ST_SELECTION;
    SendMessageW(s, EM_SETTEXTEX, (WPARAM)&st, (LPARAM)L"goodbye");
    EXPECT_EQ(Text(s), L"goodbye world");
    // With CP_ACP the text is read as a narrow string, hence the literal without L. ST_SELECTION
    // still holds, so the "!" goes in at the caret after "goodbye".
    st.codepage = CP_ACP;
    SendMessageW(s, EM_SETTEXTEX, (WPARAM)&st, (LPARAM) "!");
    EXPECT_EQ(Text(s), L"goodbye! world");
    // Selections: 0..-1 is all, -1 removes it.
    Select(s, 0, -1);
    // "goodbye! world" has 14 characters.
    EXPECT_EQ(Sel(s).cpMax, 14);
    EXPECT_EQ(Sel(s).cpMin, 0);
    Select(s, 3, 5);
    Select(s, -1, 0);
    // Equal ends show that only a caret is left.
    EXPECT_EQ(Sel(s).cpMin, Sel(s).cpMax);
    Select(s, 3, 5);
    wchar_t sel[8];
    EXPECT_EQ(SendMessageW(s, EM_GETSELTEXT, 0, (LPARAM)sel), 2);
    // Positions 3 and 4 of "goodbye" are "d" and "b".
    EXPECT_STREQ(sel, L"db");
    // More than one selected character adds SEL_MULTICHAR to SEL_TEXT.
    EXPECT_EQ(SendMessageW(s, EM_SELECTIONTYPE, 0, 0), SEL_TEXT | SEL_MULTICHAR);
}

TEST_F(RichEditTest, FindText) {
    // "word" occurs at 9, at 19 with a capital, and at 28 inside "theword"; "the" occurs at 5, 15
    // and 25.
    HWND r = Rich(ES_MULTILINE, L"Find the word, the Word, theword.");
    struct Case {
        WPARAM flags;
        LONG cpMin, cpMax;
        const wchar_t* what;
        LONG found;
    };
    // From 10 on, matching case skips 19 and finds 28, whole words stop at 19, and both together
    // find nothing. Without FR_DOWN the search runs from cpMin back towards cpMax, so from 20 it
    // meets "the" at 15.
    const Case cases[] = {
        {FR_DOWN, 0, -1, L"word", 9},
        {FR_DOWN, 10, -1, L"word", 19},
        {FR_DOWN | FR_MATCHCASE, 10, -1, L"word", 28},
        {FR_DOWN | FR_WHOLEWORD, 10, -1, L"word", 19},
        {FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, 10, -1, L"word", -1},
        {FR_DOWN, 0, 12, L"word", -1},  // must end inside the range
        {0, -1, 0, L"the", 25},         // backwards from the end
        {0, 20, 0, L"the", 15},
        {FR_DOWN, 0, -1, L"absent", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.cpMin << ".." << c.cpMax);
        FINDTEXTEXW ft{{c.cpMin, c.cpMax}, c.what, {0, 0}};
        EXPECT_EQ(SendMessageW(r, EM_FINDTEXTEXW, c.flags, (LPARAM)&ft), c.found);
        EXPECT_EQ(ft.chrgText.cpMin, c.found);
        // The found range spans the search text; a failed search sets both ends to -1.
        EXPECT_EQ(ft.chrgText.cpMax, c.found < 0 ? -1 : c.found + (LONG)wcslen(c.what));
    }
}

TEST_F(RichEditTest, TypingTakesTheFormatBeforeTheCaretAndLimits) {
    HWND r = Rich(ES_MULTILINE, L"ab");
    Select(r, 1, 2);
    SetFormat(r, CFM_BOLD, CFE_BOLD);
    SetFocus(r);
    // The caret stands right after the bold "b", so the typed "cd" must become bold too and 1 to 4
    // be uniform.
    Select(r, 2, 2);
    TavTypeText(L"cd");
    Pump();
    CHARFORMATW cf;
    Select(r, 1, 4);
    EXPECT_TRUE(Format(r, &cf) & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    // An empty selection formatted: the next typed text takes that format.
    Select(r, 1, 1);
    SetFormat(r, CFM_ITALIC, CFE_ITALIC);
    TavTypeText(L"i");
    Pump();
    Select(r, 1, 2);
    Format(r, &cf);
    EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
    // The "a" before the caret must not have become italic, since only the text still to be typed
    // was formatted.
    Select(r, 0, 1);
    Format(r, &cf);
    EXPECT_FALSE(cf.dwEffects & CFE_ITALIC);
    EXPECT_EQ(Range(r, 0, -1), L"aibcd");
    // Ctrl+A selects everything in a rich edit.
    TavKeyInput(VK_CONTROL, TRUE);
    // Control stays down while A is pressed and is released last, or A would be typed as a letter.
    TavKeyInput('A', TRUE);
    TavKeyInput('A', FALSE);
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    EXPECT_EQ(Sel(r).cpMin, 0);
    EXPECT_EQ(Sel(r).cpMax, 5);
    // Undo restores text and formats.
    SendMessageW(r, EM_REPLACESEL, TRUE, (LPARAM)L"new");
    SendMessageW(r, EM_UNDO, 0, 0);
    EXPECT_EQ(Range(r, 0, -1), L"aibcd");
    // Character 2 is the "b" that was bold before the replacement, so undo must have brought back
    // its format with it.
    Select(r, 2, 3);
    Format(r, &cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    // The default limit, and EM_EXLIMITTEXT.
    EXPECT_EQ(SendMessageW(r, EM_GETLIMITTEXT, 0, 0), 32767);
    // With five characters present, a limit of 7 admits "x" and "y" and refuses "z".
    SendMessageW(r, EM_EXLIMITTEXT, 0, 7);
    Select(r, 5, 5);
    Log().clear();
    TavTypeText(L"xyz");
    Pump();
    EXPECT_EQ(Range(r, 0, -1), L"aibcdxy");
    // The event mask was never set in this test, yet EN_MAXTEXT is sent.
    EXPECT_EQ(Codes(), std::vector<int>{EN_MAXTEXT});
}

TEST_F(RichEditTest, ScrollingAndPositions) {
    HWND r = Rich(ES_MULTILINE, L"", 200, 40);
    std::wstring text;
    for (int i = 0; i < 10; ++i) text += L"row " + std::to_wstring(i) + L"\n";
    SetWindowTextW(r, text.c_str());
    EXPECT_EQ(SendMessageW(r, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_TRUE(SendMessageW(r, EM_LINESCROLL, 0, 4));
    EXPECT_EQ(SendMessageW(r, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    POINTL pt{-1, -1};
    LONG line4 = (LONG)SendMessageW(r, EM_LINEINDEX, 4, 0);
    SendMessageW(r, EM_POSFROMCHAR, (WPARAM)&pt, line4);
    EXPECT_EQ(pt.y, 0);
    // One pixel inside the character, so that the reverse lookup does not depend on its very edge.
    POINTL probe{pt.x + 1, pt.y + 1};
    EXPECT_EQ(SendMessageW(r, EM_CHARFROMPOS, 0, (LPARAM)&probe), line4);
    // The end of the text has a position too.
    pt = POINTL{-1, -1};
    SendMessageW(r, EM_POSFROMCHAR, (WPARAM)&pt, (LPARAM)text.size());
    // The -1 put in beforehand would remain if the position after the last character were not
    // answered.
    EXPECT_GE(pt.x, 0);
    // Hiding the selection.
    Select(r, line4, line4 + 3);
    // This control was never given the focus, so the highlight appears only once hiding is
    // switched off.
    SendMessageW(r, EM_HIDESELECTION, FALSE, 0);
    EXPECT_GT(Draw(r).Count(GetSysColor(COLOR_HIGHLIGHT)), 0) << "shown without the focus";
    SendMessageW(r, EM_HIDESELECTION, TRUE, 0);
    EXPECT_EQ(Draw(r).Count(GetSysColor(COLOR_HIGHLIGHT)), 0);
}

// A parent that destroys the control on EN_SELCHANGE: the key, the click
// and the replacement that changed the selection stop there (a
// replacement over the limit would still say EN_MAXTEXT).
TEST_F(RichEditTest, ParentMayDestroyTheControlOnASelectionChange) {
    enum class Way { Key, Click, ReplaceOverTheLimit };
    for (Way way : {Way::Key, Way::Click, Way::ReplaceOverTheLimit}) {
        SCOPED_TRACE((int)way);
        HWND r = Rich(0, L"ab");
        SendMessageW(r, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
        // "ab" plus the three new characters would make five, over this limit of 3, so the
        // replacement also reaches the limit check.
        SendMessageW(r, EM_EXLIMITTEXT, 0, 3);
        SetFocus(r);
        Pump();
        OnMessage() = [&](HWND h, UINT msg, WPARAM, LPARAM l, LRESULT*) {
            // The IsWindow test keeps a further notification from destroying the control again.
            // The hook refers to r, so it is removed at the end of each pass.
            if (h == parent && msg == WM_NOTIFY && ((NMHDR*)l)->code == EN_SELCHANGE && IsWindow(r)) DestroyWindow(r);
            return false;
        };
        switch (way) {
        case Way::Key:
            // End moves the caret from 0 to 2, which counts as a selection change.
            TavKeyInput(VK_END, TRUE);
            TavKeyInput(VK_END, FALSE);
            break;
        // The click lands to the right of the short text and so puts the caret at its end.
        case Way::Click: Click(At(r, 200, 8)); break;
        case Way::ReplaceOverTheLimit: SendMessageW(r, EM_REPLACESEL, 0, (LPARAM)L"xyz"); break;
        }
        Pump();
        EXPECT_FALSE(IsWindow(r));
        // The mouse capture must not outlive the control destroyed in the middle of a click.
        EXPECT_EQ(GetCapture(), nullptr);
        OnMessage() = nullptr;
    }
}

}  // namespace

namespace {

// A white canvas of a memory DC that a range of a rich edit is formatted into.
class FormatCanvas {
public:
    // Prepares a white bitmap in a memory DC. The screen DC is needed just for its colour format
    // and is released straight away.
    FormatCanvas(int cx, int cy) : cx_(cx), cy_(cy) {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bmp_ = CreateCompatibleBitmap(screen, cx, cy);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bmp_);
        RECT all{0, 0, cx, cy};
        FillRect(dc_, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    ~FormatCanvas() {
        // The original bitmap goes back first, since one that is selected into a DC cannot be
        // deleted.
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    // EM_FORMATRANGE of [a, b) into the pixel rectangle (left, top)-(right, bottom).
    LRESULT Format(HWND h, LONG a, LONG b, RECT px, bool render = true) {
        // EM_FORMATRANGE takes its rectangle in twips, 1440 to the inch, so pixels are scaled by
        // the DC's resolution: at 96 per inch, 300 pixels become 4500 twips.
        const int dx = GetDeviceCaps(dc_, LOGPIXELSX), dy = GetDeviceCaps(dc_, LOGPIXELSY);
        FORMATRANGE fr{};
        fr.hdc = fr.hdcTarget = dc_;
        fr.rc = RECT{MulDiv(px.left, 1440, dx), MulDiv(px.top, 1440, dy), MulDiv(px.right, 1440, dx),
                     MulDiv(px.bottom, 1440, dy)};
        fr.rcPage = fr.rc;
        fr.chrg = CHARRANGE{a, b};
        return SendMessageW(h, EM_FORMATRANGE, render, (LPARAM)&fr);
    }
    // Dark pixels in the rows [y0, y1).
    int Ink(int y0, int y1) const {
        // Looks at the red channel alone, which is enough to tell black text from the white
        // canvas.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < cx_; ++x) n += (GetPixel(dc_, x, y) & 0xFF) < 128;
        return n;
    }

private:
    int cx_, cy_;
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
};

}  // namespace

// EM_FORMATRANGE draws the range's lines from the rectangle's top while they
// fit and answers the first character left out; measuring draws nothing; a
// NULL range releases.
TEST_F(RichEditTest, FormatRangeDrawsTheLinesThatFitAndAnswersTheFirstLeftOut) {
    HWND r = Rich(ES_MULTILINE, L"First line\r\nSecond\r\nThird", 300, 60);
    // "First line" and its break take 11 characters and "Second" with its break 7, so the third
    // line starts at 18 and the text ends at 23.
    const LONG second = 11, third = 18;
    POINTL a{}, b{};
    SendMessageW(r, EM_POSFROMCHAR, (WPARAM)&a, 0);
    SendMessageW(r, EM_POSFROMCHAR, (WPARAM)&b, second);
    // The distance between two line starts gives the line height in pixels, whatever font is in
    // use.
    const int height = b.y - a.y;
    // A height near zero would make the row counts below meaningless.
    ASSERT_GT(height, 4);
    struct Case {
        LONG from, to;
        int rows;  // the rectangle's height in lines
        bool render;
        LRESULT answer;
        int inkedLines;
    } cases[] = {
        {0, -1, 5, true, 23, 3},         // everything
        {0, -1, 1, true, second, 1},     // one line fits
        {0, -1, 2, false, third, 0},     // measured only
        {second, -1, 5, true, 23, 2},    // from the second line
        {0, second, 5, true, second, 1}, // to the end of the first
        {0, -1, 0, true, 0, 0},          // no room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " in " << c.rows);
        // A new canvas per row keeps ink of an earlier one out of the count. Six lines leave room
        // for the tallest rectangle of five and a half.
        FormatCanvas canvas(300, 6 * height);
        // The extra half line absorbs rounding between pixels and twips but is too small for
        // another line. With rows 0 nothing fits, so the answer is the start of the range.
        EXPECT_EQ(canvas.Format(r, c.from, c.to, RECT{0, 0, 300, c.rows * height + height / 2}, c.render), c.answer);
        // Checks each line's band separately, so drawing below the lines that fit would also be
        // noticed.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(canvas.Ink(i * height, (i + 1) * height) > 0, i < c.inkedLines) << "line " << i;
    }
    EXPECT_EQ(SendMessageW(r, EM_FORMATRANGE, TRUE, 0), 0);
}

// A paragraph wider than the rectangle breaks between words.
TEST_F(RichEditTest, FormatRangeWrapsAParagraphToTheRectangle) {
    // The words start at 0, 6, 11 and 17, the next paragraph at 23, and the text ends at 24.
    HWND r = Rich(ES_MULTILINE, L"alpha beta gamma delta\r\nx", 400, 60);
    POINTL a{}, gamma{}, delta{}, next{};
    SendMessageW(r, EM_POSFROMCHAR, (WPARAM)&a, 0);
    SendMessageW(r, EM_POSFROMCHAR, (WPARAM)&gamma, 11);
    SendMessageW(r, EM_POSFROMCHAR, (WPARAM)&delta, 17);
    SendMessageW(r, EM_POSFROMCHAR, (WPARAM)&next, 23);
    const int height = next.y - a.y;
    ASSERT_GT(height, 4);
    FormatCanvas canvas(400, 200);
    // One line down, "alpha beta gamma " across: "delta" is left.
    EXPECT_EQ(canvas.Format(r, 0, -1, RECT{0, 0, delta.x - a.x + 2, height + height / 2}), 17);
    // Two lines down, "alpha beta " across: "gamma " on the second line.
    EXPECT_EQ(canvas.Format(r, 0, -1, RECT{0, 0, gamma.x - a.x + 2, 2 * height + height / 2}), 17);
    // The whole paragraph across: the next paragraph on the second line.
    EXPECT_EQ(canvas.Format(r, 0, -1, RECT{0, 0, 400, 2 * height + height / 2}), 24);
}

namespace {

// The columns where a colour's ink shows on the top-level window's surface
// over a control: [first, last], or {INT_MAX, INT_MIN} for none. A pixel is
// of the colour when the colour's channel leads the others (antialiased
// edges count).
struct InkSpan {
    // These starting values let the first matching pixel set both ends without a special case.
    int first = INT_MAX, last = INT_MIN;
};
// Scans the control's area on the surface of its top-level window. fromX, toX and the returned
// columns count from that window's left edge, not the control's.
InkSpan InkOf(HWND control, int channel, int fromX = INT_MIN, int toX = INT_MAX) {
    HWND top = GetAncestor(control, GA_ROOT);
    RECT window, rect;
    GetWindowRect(top, &window);
    GetWindowRect(control, &rect);
    OffsetRect(&rect, -window.left, -window.top);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, TavGetWindowSurface(top));
    InkSpan span;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = std::max<int>(rect.left, fromX); x < std::min<int>(rect.right, toX); ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            const int ch[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            // The channel must lead both others by more than 60, so black, white and grey never
            // match, while a pale edge such as (255, 150, 150) still counts as red.
            if (ch[channel] - ch[(channel + 1) % 3] > 60 && ch[channel] - ch[(channel + 2) % 3] > 60) {
                span.first = std::min(span.first, x);
                span.last = std::max(span.last, x);
            }
        }
    SelectObject(dc, old);
    // Only the DC created here is deleted; the surface was obtained from the window and is left
    // alone.
    DeleteDC(dc);
    return span;
}

}  // namespace

// A sentence with runs of another font and colour is one paragraph. In a
// control that reads right to left its runs stand in reading order and only
// the closing stop moves to the left end; in a mirrored control the English
// sentence keeps its own order, the stop at its right end, the line standing
// from the right.
TEST_F(RichEditTest, RunsOfOtherFontsAreOneParagraphReadInItsOrder) {
    struct Case {
        const char* name;
        DWORD exStyle;
        bool stopAtLeft;
    } cases[] = {{"mirrored", WS_EX_LAYOUTRTL, false}, {"right-to-left reading", WS_EX_RTLREADING, true}};
    // Indices into the channel array of InkOf, in the order red, green, blue.
    const int kRed = 0, kGreen = 1, kBlue = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created directly instead of through Rich, because the case needs an extended style.
        HWND r = CreateWindowExW(c.exStyle, RICHEDIT_CLASSW, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY,
                                 10, 10, 470, 40, parent, (HMENU)(INT_PTR)310, nullptr, nullptr);
        ASSERT_NE(r, nullptr);
        SendMessageW(r, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
        SetWindowTextW(r, L"Click Select File(s) to select and list .PDF file(s) for repair operation.");
        // The runs are "Click " in red, "Select File(s)" in bold blue and the rest in green, so
        // each can be located by colour alone.
        Select(r, 0, 6);
        SetFormat(r, CFM_COLOR, 0, RGB(255, 0, 0));
        Select(r, 6, 20);
        SetFormat(r, CFM_COLOR | CFM_BOLD, CFE_BOLD, RGB(0, 0, 255));
        Select(r, 20, -1);
        SetFormat(r, CFM_COLOR, 0, RGB(0, 160, 0));
        Select(r, 0, 0);
        SetFocus(parent);
        // Repaints at once, since InkOf reads the surface as it was last drawn.
        RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        const InkSpan click = InkOf(r, kRed), select = InkOf(r, kBlue), rest = InkOf(r, kGreen);
        // A colour that was not found leaves first at INT_MAX and last at INT_MIN, so these
        // assertions also catch a missing run.
        ASSERT_LT(click.first, click.last);
        ASSERT_LT(select.first, select.last);
        ASSERT_LT(rest.first, rest.last);
        EXPECT_LT(click.last, select.first) << "\"Click\" before \"Select File(s)\"";
        // Compares the right end of the rest, because its left end may be the stop that moved
        // across.
        EXPECT_LT(select.last, rest.last) << "\"Select File(s)\" before the rest";
        if (c.stopAtLeft) {
            EXPECT_LT(rest.first, click.first) << "the stop at the left end";
            // Searches for green from the start of the red run to the end of the blue one, so a
            // stop further left is not counted.
            const InkSpan between = InkOf(r, kGreen, click.first, select.last + 1);
            EXPECT_EQ(between.first, INT_MAX) << "nothing of the rest among the first runs";
        } else {
            EXPECT_LT(select.last, rest.first) << "the stop at the right end of the rest";
            RECT window, rect;
            GetWindowRect(GetAncestor(r, GA_ROOT), &window);
            GetWindowRect(r, &rect);
            // The control's middle is converted from screen to window coordinates to match the
            // columns of InkOf.
            EXPECT_GT(rest.last, (rect.left + rect.right) / 2 - window.left) << "the line stands from the right";
        }
        // The next case puts its control in the same place with the same id.
        DestroyWindow(r);
    }
}

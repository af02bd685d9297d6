// The "Edit" class driven through the input entry point and its messages.
#include "controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"

#include <string>
#include <vector>

namespace {

using itest::Log;
using itest::OnMessage;

// Creates edit controls under the recorded parent, drives them with keys, mouse and messages, and
// reads the outcome back as text, selection, notification codes and drawn pixels. The keyboard
// helpers feed the input and then pump, so their effects can be checked on return; a message sent
// with SendMessageW has acted when the call comes back. Codes are read from the shared message
// log, so a test clears Log() just before the step whose notifications it counts. Id 5 is the
// default edit, and a second edit that is alive or counted alongside it takes its own id.
class EditTest : public ctest::ControlTest {
protected:
    EditTest() : ControlTest(500, 400) {}
    // The base set-up goes first because it registers the control classes and makes the parent.
    // The clipboard is then reset, as it is shared state that could carry text from one test into
    // the next.
    void SetUp() override {
        ControlTest::SetUp();
        TavResetClipboard();
    }
    // The position is fixed at (10, 10), so two edits alive together overlap. Tests that use
    // several tell them apart by handle and id, not by place.
    HWND Edit(DWORD style, const wchar_t* text = L"", int cx = 200, int cy = 24, int id = 5) {
        return Control(WC_EDITW, style, 10, 10, cx, cy, id, text);
    }
    // The length leaves out the terminating null while GetWindowTextW writes one, so the buffer is
    // one character larger and the extra is cut off again. An empty edit gives a one-character
    // buffer and an empty string.
    static std::wstring Text(HWND h) {
        int n = GetWindowTextLengthW(h);
        std::wstring s((size_t)n + 1, L'\0');
        GetWindowTextW(h, s.data(), n + 1);
        s.resize((size_t)n);
        return s;
    }
    // Reads both ends through pointers, which gives full 32-bit values; the packed return value
    // has just 16 bits for each. The pair comes back with the smaller end first, so it does not
    // tell at which end the caret stands.
    static std::pair<int, int> Sel(HWND h) {
        DWORD a = 0, b = 0;
        SendMessageW(h, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
        return {(int)a, (int)b};
    }
    using ControlTest::Codes;
    // Declaring this overload would hide the base's Codes(int) if the using line above did not
    // bring it back in.
    std::vector<int> Codes() { return Codes(5); }
    // The modifiers go down before the key and come up after it, in reverse order, and the pump
    // waits until the end. The edit therefore sees the key while Shift or Ctrl counts as held.
    static void Key(WORD vk, bool shift = false, bool ctrl = false) {
        if (shift) TavKeyInput(VK_SHIFT, TRUE);
        if (ctrl) TavKeyInput(VK_CONTROL, TRUE);
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        if (ctrl) TavKeyInput(VK_CONTROL, FALSE);
        if (shift) TavKeyInput(VK_SHIFT, FALSE);
        Pump();
    }
    static void Type(const wchar_t* s) {
        TavTypeText(s);
        Pump();
    }
    // A clipboard that cannot be opened and one without text give two different markers, so a
    // failed comparison shows which happened. The handle still belongs to the clipboard: it is
    // read before CloseClipboard and not freed here.
    static std::wstring Clipboard() {
        std::wstring s;
        if (!OpenClipboard(nullptr)) return L"<closed>";
        HANDLE h = GetClipboardData(CF_UNICODETEXT);
        if (!h || !TavReadClipboardText((HGLOBAL)h, &s)) s = L"<none>";
        CloseClipboard();
        return s;
    }
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
    static void SetClipboard(const wchar_t* s) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // On success the system takes over the memory block, so nothing here frees it.
        SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(s));
        CloseClipboard();
    }
    // The control's client area drawn through WM_PRINTCLIENT into a bitmap.
    class Printed {
    public:
        explicit Printed(HWND h) {
            GetClientRect(h, &rc);
            screen_ = GetDC(nullptr);
            dc_ = CreateCompatibleDC(screen_);
            // Made compatible with the screen and not with dc_, because a new memory DC holds a
            // one-pixel monochrome bitmap and a bitmap made from it would lose the colours.
            bmp_ = CreateCompatibleBitmap(screen_, rc.right, rc.bottom);
            old_ = SelectObject(dc_, bmp_);
            // PRF_CLIENT asks for the client area alone, so pixel coordinates in the bitmap are
            // the edit's client coordinates, the same that EM_POSFROMCHAR gives.
            SendMessageW(h, WM_PRINTCLIENT, (WPARAM)dc_, PRF_CLIENT);
        }
        // The old bitmap is selected back first, since a bitmap should not be deleted while a DC
        // still holds it. The screen DC was borrowed with GetDC and is released, not deleted.
        ~Printed() {
            SelectObject(dc_, old_);
            DeleteObject(bmp_);
            DeleteDC(dc_);
            ReleaseDC(nullptr, screen_);
        }
        COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
        RECT rc{};

    private:
        HDC screen_, dc_;
        HBITMAP bmp_;
        HGDIOBJ old_;
    };
    // The control drawn through WM_PRINTCLIENT: leftmost column holding a
    // pixel unlike the background, -1 for none.
    static int LeftmostInk(HWND h, COLORREF* background = nullptr) {
        // The bottom right pixel stands for the background, which holds as long as the text does
        // not reach that corner. The scan goes column by column, so the first differing pixel has
        // the smallest x.
        Printed p(h);
        COLORREF bg = p.At(p.rc.right - 1, p.rc.bottom - 1);
        if (background) *background = bg;
        for (int x = 0; x < p.rc.right; ++x)
            for (int y = 0; y < p.rc.bottom; ++y)
                if (p.At(x, y) != bg) return x;
        return -1;
    }
};

TEST_F(EditTest, TypingAndSelectingWithTheKeyboard) {
    HWND e = Edit(WS_BORDER | ES_AUTOHSCROLL);
    SetFocus(e);
    Pump();
    Type(L"Hello world");
    EXPECT_EQ(Text(e), L"Hello world");
    EXPECT_EQ(Sel(e), std::make_pair(11, 11));
    EXPECT_EQ(GetFocus(), e);

    // "world" takes the positions 6 to 11. The caret moves to 6 while the anchor stays at 11, and
    // the typing that follows replaces the selected word.
    Key(VK_LEFT, true, true);  // Shift+Ctrl+Left: back over the word
    EXPECT_EQ(Sel(e), std::make_pair(6, 11));
    Type(L"there");
    EXPECT_EQ(Text(e), L"Hello there");
    Key(VK_HOME);
    EXPECT_EQ(Sel(e), std::make_pair(0, 0));
    Key(VK_RIGHT, false, true);  // Ctrl+Right: to the next word
    EXPECT_EQ(Sel(e), std::make_pair(6, 6));
    Key(VK_END, true);
    EXPECT_EQ(Sel(e), std::make_pair(6, 11));
    Key(VK_LEFT);  // collapses to the start of the selection
    EXPECT_EQ(Sel(e), std::make_pair(6, 6));
    // From position 6, Backspace takes the space before the caret and Delete the "t" after it:
    // "Hello there" becomes "Hellothere", then "Hellohere", with the caret at 5.
    Key(VK_BACK);
    Key(VK_DELETE);
    EXPECT_EQ(Text(e), L"Hellohere");
    // Ctrl+A is not a command of the edit control: nothing happens.
    Key('A', false, true);
    EXPECT_EQ(Text(e), L"Hellohere");
    EXPECT_EQ(Sel(e), std::make_pair(5, 5));
}

TEST_F(EditTest, SetSelAndGetSel) {
    HWND e = Edit(ES_AUTOHSCROLL, L"0123456789");
    struct Case {
        WPARAM start;
        LPARAM end;
        int a, b;  // EM_GETSEL after
    };
    // The text has 10 characters, so 100 is cut to 10. A negative end means the end of the text,
    // as 7, -5 giving 7, 10 shows, and reversed ends such as 5, 2 come back in order as 2, 5.
    const Case cases[] = {
        {2, 5, 2, 5},      {5, 2, 2, 5},        {0, (LPARAM)-1, 0, 10}, {3, 3, 3, 3},
        {4, 100, 4, 10},   {100, 200, 10, 10},  {7, (LPARAM)-5, 7, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << (long long)c.end);
        // Starting from an empty selection at 0 keeps the result of one case from passing for that
        // of the next.
        SendMessageW(e, EM_SETSEL, 0, 0);
        SendMessageW(e, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(Sel(e), std::make_pair(c.a, c.b));
        // With null pointers the answer is just the packed return value: start in the low word,
        // end in the high word.
        LRESULT r = SendMessageW(e, EM_GETSEL, 0, 0);
        EXPECT_EQ(LOWORD(r), c.a);
        EXPECT_EQ(HIWORD(r), c.b);
    }
    // -1 as start removes the selection and leaves the caret where it was (the active end).
    SendMessageW(e, EM_SETSEL, 8, 3);
    SendMessageW(e, EM_SETSEL, (WPARAM)-1, 0);
    // 3 was the end given last, so the caret is there and not at 8.
    EXPECT_EQ(Sel(e), std::make_pair(3, 3));
    // The caret sits at the end given last: Shift+Right extends from there.
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 6, 2);
    Key(VK_RIGHT, true);
    // The anchor is 6 and the caret moves from 2 to 3, which leaves 3 to 6. With the caret at 6
    // the result would be 2 to 7.
    EXPECT_EQ(Sel(e), std::make_pair(3, 6));
}

TEST_F(EditTest, UpdateComesBeforeChangeOncePerEdit) {
    HWND e = Edit(ES_AUTOHSCROLL);
    HWND m = Edit(ES_MULTILINE, L"", 200, 80, 6);
    SetFocus(e);
    Pump();
    // Giving the edit the focus has already sent EN_SETFOCUS, which would spoil the exact list
    // compared below.
    Log().clear();
    Type(L"abc");
    // Three typed characters are three edits and so three pairs, not one pair for the whole run.
    EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    Log().clear();
    SendMessageW(e, EM_SETSEL, 0, 1);
    Pump();
    EXPECT_TRUE(Codes().empty()) << "selection alone is no change";
    Log().clear();
    SetWindowTextW(e, L"new");
    SetWindowTextW(m, L"multi");
    EXPECT_EQ(Codes(5), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(Codes(6).empty()) << "multi-line edits stay quiet on WM_SETTEXT";
    Log().clear();
    SendMessageW(m, EM_REPLACESEL, TRUE, (LPARAM)L"x");
    EXPECT_EQ(Codes(6), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    // The change is drawn when EN_CHANGE arrives: EN_UPDATE comes before WM_PAINT, EN_CHANGE after.
    Log().clear();
    std::vector<std::string> order;
    OnMessage() = [&](HWND h, UINT msg, WPARAM w, LPARAM, LRESULT*) {
        if (h == parent && msg == WM_COMMAND && LOWORD(w) == 5)
            order.push_back(HIWORD(w) == EN_UPDATE ? "update" : HIWORD(w) == EN_CHANGE ? "change" : "other");
        // Returning false leaves the message to its usual handling, so the hook just listens.
        return false;
    };
    // Sent directly and without a pump, so the message loop has no chance to deliver a WM_PAINT.
    // An empty update region right after the call means that the edit did the painting itself.
    SendMessageW(e, WM_CHAR, L'z', 0);
    ASSERT_EQ(order, (std::vector<std::string>{"update", "change"}));
    EXPECT_FALSE(GetUpdateRect(e, nullptr, FALSE)) << "painted before EN_CHANGE";
    // Focus notifications.
    Log().clear();
    SetFocus(m);
    // The focus messages are sent within SetFocus, so the codes are in the log without pumping.
    EXPECT_EQ(Codes(5), std::vector<int>{EN_KILLFOCUS});
    EXPECT_EQ(Codes(6), std::vector<int>{EN_SETFOCUS});
}

TEST_F(EditTest, LimitStopsInputAndSaysSo) {
    HWND e = Edit(ES_AUTOHSCROLL);
    SendMessageW(e, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 5);
    SetFocus(e);
    Pump();
    Log().clear();
    Type(L"abcdefg");
    EXPECT_EQ(Text(e), L"abcde");
    auto codes = Codes();
    // Seven characters typed against a limit of five: "f" and "g" are refused with one EN_MAXTEXT
    // each, and the five accepted ones each give an EN_CHANGE.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 5);
    // Paste goes in as far as it fits; replacing a selection frees room.
    SendMessageW(e, EM_SETSEL, 1, 3);
    SetClipboard(L"XYZW");
    SendMessageW(e, WM_PASTE, 0, 0);
    // Replacing "bc" leaves three characters and so room for two under the limit of 5: "XY" goes
    // in and "ZW" is dropped.
    EXPECT_EQ(Text(e), L"aXYde");
    // WM_SETTEXT is not bound by the limit; EM_REPLACESEL is.
    SetWindowTextW(e, L"0123456789");
    EXPECT_EQ(Text(e), L"0123456789");
    // The text is now twice as long as the limit, so there is no room for even one more character.
    SendMessageW(e, EM_SETSEL, 10, 10);
    SendMessageW(e, EM_REPLACESEL, TRUE, (LPARAM)L"!");
    EXPECT_EQ(Text(e), L"0123456789");
    // 0 restores the largest limit.
    SendMessageW(e, EM_LIMITTEXT, 0, 0);
    EXPECT_GT(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 30000);
    HWND fresh = Edit(ES_AUTOHSCROLL, L"", 100, 24, 9);
    // The starting limit of a new edit is 30000, while setting 0 gave the first edit a larger one.
    EXPECT_EQ(SendMessageW(fresh, EM_GETLIMITTEXT, 0, 0), 30000);
}

TEST_F(EditTest, WithoutScrollingTypedTextMustFit) {
    // Neither ES_AUTOHSCROLL nor ES_MULTILINE is set, so the 40-pixel width bounds what can be
    // typed. How many letters fit depends on the font, hence the loose bounds of more than 0 and
    // fewer than 20.
    HWND e = Edit(0, L"", 40, 24);
    SetFocus(e);
    Pump();
    Log().clear();
    Type(L"wwwwwwwwwwwwwwwwwwww");
    int n = GetWindowTextLengthW(e);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 20);
    auto codes = Codes();
    EXPECT_GT(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 0);
    // Programs may still set longer text.
    SetWindowTextW(e, L"wwwwwwwwwwwwwwwwwwww");
    EXPECT_EQ(GetWindowTextLengthW(e), 20);

    // Multi-line: lines below the bottom only with ES_AUTOVSCROLL (or a bar).
    const int lineHeight = [] {
        HDC dc = GetDC(nullptr);
        // The edit draws in the system font until it gets a WM_SETFONT, so its line height is
        // measured with that font.
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return (int)tm.tmHeight;
    }();
    for (DWORD style : {(DWORD)0, (DWORD)ES_AUTOVSCROLL}) {
        SCOPED_TRACE(style);
        // Three and a half lines high: three whole lines fit and a fourth would be cut off. The
        // half line keeps the count clear of small differences in the inner height.
        HWND m = Edit(ES_MULTILINE | style, L"", 200, lineHeight * 3 + lineHeight / 2, 6);
        SetFocus(m);
        Pump();
        Log().clear();
        // Five Enters would make six lines. Without scrolling the first two are taken, which makes
        // three lines, and the other three are refused with one EN_MAXTEXT each; the "x" fits on
        // the third line and adds none.
        for (int i = 0; i < 5; ++i) Key(VK_RETURN);
        Type(L"x");
        auto c = Codes(6);
        if (style) {
            EXPECT_EQ(SendMessageW(m, EM_GETLINECOUNT, 0, 0), 6);
            EXPECT_EQ(std::count(c.begin(), c.end(), EN_MAXTEXT), 0);
        } else {
            EXPECT_EQ(SendMessageW(m, EM_GETLINECOUNT, 0, 0), 3);
            EXPECT_EQ(std::count(c.begin(), c.end(), EN_MAXTEXT), 3);
        }
        // The next round creates its edit with the same id and place, so this one has to go first.
        DestroyWindow(m);
    }
}

TEST_F(EditTest, StylesFilterWhatIsTyped) {
    struct Case {
        const char* name;
        DWORD style;
        const wchar_t* typed;
        const wchar_t* text;
    };
    // The filters work on one character at a time: ES_NUMBER drops the "a", "b" and "-" of
    // "a1b2-3" and keeps 123, while the case styles convert letters and leave the digit alone.
    const Case cases[] = {
        {"upper case", ES_UPPERCASE, L"aBc1", L"ABC1"},
        {"lower case", ES_LOWERCASE, L"aBc1", L"abc1"},
        {"numbers", ES_NUMBER, L"a1b2-3", L"123"},
        {"read-only", ES_READONLY, L"abc", L"seed"},
        {"plain", 0, L"aB", L"seedaB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = Edit(ES_AUTOHSCROLL | c.style, L"seed");
        // The filtering styles start from empty text, so that the result holds nothing but what
        // got through the filter. The read-only edit keeps the text it was created with.
        if (!(c.style & ES_READONLY)) SetWindowTextW(e, (c.style & (ES_UPPERCASE | ES_LOWERCASE | ES_NUMBER)) ? L"" : L"seed");
        SetFocus(e);
        // 100 is cut to the length of the text, which puts the caret at the end, so typing
        // appends: "seed" and "aB" make "seedaB".
        SendMessageW(e, EM_SETSEL, 100, 100);
        Type(c.typed);
        EXPECT_EQ(Text(e), c.text);
        DestroyWindow(e);
    }
    // Read-only: no cut, paste or delete either, but copying works.
    HWND ro = Edit(ES_AUTOHSCROLL | ES_READONLY, L"fixed");
    SetFocus(ro);
    SendMessageW(ro, EM_SETSEL, 0, 2);
    SendMessageW(ro, WM_CUT, 0, 0);
    Key(VK_DELETE);
    Key(VK_BACK);
    SendMessageW(ro, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(ro), L"fixed");
    SendMessageW(ro, WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard(), L"fi");
    // EM_SETREADONLY switches the style.
    SendMessageW(ro, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLongW(ro, GWL_STYLE) & ES_READONLY);
    Type(L"X");
    // The selection from 0 to 2 outlived the refused commands and the change of style, so the "X"
    // replaces "fi".
    EXPECT_EQ(Text(ro), L"Xxed");
}

TEST_F(EditTest, PasswordShowsMaskAndKeepsTheTextFromTheClipboard) {
    HWND e = Edit(ES_AUTOHSCROLL | ES_PASSWORD, L"secret");
    EXPECT_EQ(SendMessageW(e, EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(Text(e), L"secret");
    wchar_t title[32] = L"x";
    // Reads the stored window title without sending WM_GETTEXT, so the edit gets no chance to
    // answer with its own text. The buffer starts as "x" so that an empty result must have been
    // written by the call.
    InternalGetWindowText(e, title, 32);
    EXPECT_STREQ(title, L"") << "the text stays out of the window title";
    SetClipboard(L"before");
    SendMessageW(e, EM_SETSEL, 0, -1);
    SendMessageW(e, WM_COPY, 0, 0);
    SendMessageW(e, WM_CUT, 0, 0);
    // Neither command reaches the clipboard, and the refused cut does not delete the selected text
    // either.
    EXPECT_EQ(Clipboard(), L"before");
    EXPECT_EQ(Text(e), L"secret");

    // Masked, "ili" and "mwm" draw alike; shown, they differ.
    HWND a = Edit(ES_AUTOHSCROLL | ES_PASSWORD, L"ili", 200, 24, 7);
    HWND b = Edit(ES_AUTOHSCROLL | ES_PASSWORD, L"mwm", 200, 24, 8);
    // Collects the pixels row by row, so two vectors are equal exactly when both edits, which have
    // the same size, draw the same picture.
    auto Picture = [](HWND h) {
        RECT rc;
        GetClientRect(h, &rc);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
        HGDIOBJ old = SelectObject(dc, bmp);
        SendMessageW(h, WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
        std::vector<COLORREF> px;
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) px.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return px;
    };
    // Both texts have three characters and so show three masks. Texts of different lengths would
    // still differ here.
    EXPECT_EQ(Picture(a), Picture(b));
    // A mask character of 0 turns masking off, and the ES_PASSWORD style bit goes with it.
    SendMessageW(a, EM_SETPASSWORDCHAR, 0, 0);
    SendMessageW(b, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_FALSE(GetWindowLongW(a, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(SendMessageW(a, EM_GETPASSWORDCHAR, 0, 0), 0);
    EXPECT_NE(Picture(a), Picture(b));
}

TEST_F(EditTest, MultiLineLinesWrapAndBreak) {
    // Width for exactly "aaaa bbbb " of the control's font.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE fit{}, more{};
    GetTextExtentPoint32W(dc, L"aaaa bbbb", 9, &fit);
    GetTextExtentPoint32W(dc, L"aaaa bbbb c", 11, &more);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Halfway between the width of two words and the width that would also take the next "c", so
    // the wrap falls after the second word whatever the exact font metrics.
    int width = (fit.cx + more.cx) / 2;
    HWND e = Edit(ES_MULTILINE, L"aaaa bbbb cccc\r\ndd\r\n\r\neeee", width, 200);
    // Lines: "aaaa bbbb " | "cccc" | "dd" | "" | "eeee"
    EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 5);
    // Offsets into the whole text, where a hard break counts as two characters and a wrap as none.
    // "cccc" starts at 10, ends at 14, and its CR LF takes 14 and 15, so "dd" starts at 16. The
    // first length, 10, includes the space at which the line wraps.
    const int starts[] = {0, 10, 16, 20, 22};
    const int lens[] = {10, 4, 2, 0, 4};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, i, 0), starts[i]);
        EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, starts[i], 0), lens[i]);
        EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, starts[i], 0), i);
    }
    // The last line has index 4; asking for one beyond it gives -1.
    EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 5, 0), -1);
    EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, 14, 0), 1) << "the end of a line before its break";
    wchar_t buf[16];
    // EM_GETLINE takes the buffer's capacity from its first word, so it has to be set anew before
    // each call. The message adds no terminating null, which is why the string is built from the
    // returned length.
    buf[0] = 15;
    LRESULT n = SendMessageW(e, EM_GETLINE, 1, (LPARAM)buf);
    EXPECT_EQ(std::wstring(buf, (size_t)n), L"cccc");
    buf[0] = 2;
    n = SendMessageW(e, EM_GETLINE, 0, (LPARAM)buf);
    EXPECT_EQ(std::wstring(buf, (size_t)n), L"aa");
    // -1: the caret's line; EM_LINELENGTH -1: unselected characters of the selected lines.
    SendMessageW(e, EM_SETSEL, 17, 17);
    EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, (WPARAM)-1, 0), 16);
    EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, (WPARAM)-1, 0), 2);
    SendMessageW(e, EM_SETSEL, 2, 12);
    // The selection from 2 to 12 touches two lines: characters 0 and 1 are left over on the first,
    // 12 and 13 on the second.
    EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, (WPARAM)-1, 0), 2 + 2);
    // Soft breaks show as CR CR LF once asked for.
    SendMessageW(e, EM_FMTLINES, TRUE, 0);
    EXPECT_EQ(Text(e), L"aaaa bbbb \r\r\ncccc\r\ndd\r\n\r\neeee");
    SendMessageW(e, EM_FMTLINES, FALSE, 0);
    // Up and down keep the column; Enter breaks the line.
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 17, 17);
    Key(VK_UP);
    // Position 17 is column 1 of "dd", which starts at 16; one line up, column 1 of "cccc" is 10 +
    // 1.
    EXPECT_EQ(Sel(e).first, 11);
    Key(VK_DOWN);
    Key(VK_DOWN);
    // The second Down reaches the empty line, where the caret can stand at its start alone.
    EXPECT_EQ(Sel(e).first, 20);
    SendMessageW(e, EM_SETSEL, 2, 2);
    Key(VK_END);
    EXPECT_EQ(Sel(e).first, 9) << "End stays on the wrapped line, before its hanging space";
    Key(VK_HOME);
    EXPECT_EQ(Sel(e).first, 0);
    // Ctrl+End goes to the end of the whole text, so the new break makes a sixth, empty line.
    Key(VK_END, false, true);
    Key(VK_RETURN);
    EXPECT_EQ(Text(e), L"aaaa bbbb cccc\r\ndd\r\n\r\neeee\r\n");
    EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 6);
    Key(VK_BACK);
    EXPECT_EQ(Text(e), L"aaaa bbbb cccc\r\ndd\r\n\r\neeee") << "backspace takes the whole line break";
    // Single-line edits have one line.
    HWND s = Edit(ES_AUTOHSCROLL, L"one\r\ntwo", 200, 24, 9);
    EXPECT_EQ(SendMessageW(s, EM_GETLINECOUNT, 0, 0), 1);
    // The line break is ordinary text here: 3 + 2 + 3 characters on one line.
    EXPECT_EQ(SendMessageW(s, EM_LINELENGTH, 0, 0), 8);
}

TEST_F(EditTest, ScrollingKeepsTheCaretInView) {
    HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL, L"", 200, 40);
    std::wstring text;
    for (int i = 0; i < 20; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
    SetWindowTextW(e, text.c_str());
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(e, EM_SETSEL, (WPARAM)text.size(), (LPARAM)text.size());
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "EM_SETSEL does not scroll";
    SendMessageW(e, EM_SCROLLCARET, 0, 0);
    int first = (int)SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 15);
    // Scrolling by more lines than there are above stops at the first line.
    EXPECT_TRUE(SendMessageW(e, EM_LINESCROLL, 0, -100));
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(e, EM_LINESCROLL, 0, 3);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    // The caret's position follows the scrolling.
    LRESULT at = SendMessageW(e, EM_POSFROMCHAR, SendMessageW(e, EM_LINEINDEX, 4, 0), 0);
    LRESULT top = SendMessageW(e, EM_POSFROMCHAR, SendMessageW(e, EM_LINEINDEX, 3, 0), 0);
    EXPECT_EQ((short)HIWORD(top), 0);
    EXPECT_GT((short)HIWORD(at), 0);
    EXPECT_EQ(SendMessageW(e, EM_POSFROMCHAR, text.size(), 0), -1) << "no position past the last character";
    LRESULT hit = SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(1, (short)HIWORD(at) + 1));
    EXPECT_EQ(LOWORD(hit), SendMessageW(e, EM_LINEINDEX, 4, 0));
    EXPECT_EQ(HIWORD(hit), 4);
    EXPECT_FALSE(SendMessageW(Edit(ES_AUTOHSCROLL, L"x", 100, 24, 9), EM_LINESCROLL, 0, 1));
    // A long single line scrolls sideways with the caret.
    HWND s = Edit(ES_AUTOHSCROLL, L"", 60, 24, 10);
    SetFocus(s);
    Type(L"abcdefghijklmnopqrstuvwxyz");
    // For a single-line edit this message gives the first visible character, not a line.
    EXPECT_GT(SendMessageW(s, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    Key(VK_HOME);
    EXPECT_EQ(SendMessageW(s, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// Asking for the caret in view repaints only when the text scrolls.
TEST_F(EditTest, ScrollCaretRepaintsOnlyWhatScrolls) {
    HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL, L"", 200, 40);
    std::wstring text;
    for (int i = 0; i < 20; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
    SetWindowTextW(e, text.c_str());
    // Takes care of the repaint that setting the text asked for. The same call after each
    // EM_SETSEL leaves EM_SCROLLCARET as the one possible source of the update region checked
    // after it.
    UpdateWindow(e);
    SendMessageW(e, EM_SETSEL, 1, 1);
    UpdateWindow(e);
    SendMessageW(e, EM_SCROLLCARET, 0, 0);
    EXPECT_FALSE(GetUpdateRect(e, nullptr, FALSE)) << "the caret was in view";
    SendMessageW(e, EM_SETSEL, (WPARAM)text.size(), (LPARAM)text.size());
    UpdateWindow(e);
    SendMessageW(e, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 15);
    EXPECT_TRUE(GetUpdateRect(e, nullptr, FALSE)) << "the text scrolled";
}

TEST_F(EditTest, ScrollBarFollowsAndDrivesTheLines) {
    HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, L"", 200, 60);
    std::wstring text;
    for (int i = 0; i < 30; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
    SetWindowTextW(e, text.c_str());
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    // The range counts line indexes from 0, so 31 lines end at 30.
    EXPECT_EQ(si.nMax, 30);  // 31 lines, the last one empty
    EXPECT_GT(si.nPage, 1u);
    EXPECT_EQ(si.nPos, 0);
    SendMessageW(e, EM_LINESCROLL, 0, 5);
    GetScrollInfo(e, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 5);
    // The bar's messages scroll the text and tell the parent.
    Log().clear();
    SendMessageW(e, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 6);
    // The thumb's position travels in the high word, and the text follows while the thumb is still
    // being dragged.
    SendMessageW(e, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 0);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 20);
    SendMessageW(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // One EN_VSCROLL for each of the three bar messages. The EM_LINESCROLL before them lies ahead
    // of the cleared log.
    EXPECT_EQ(Codes(), (std::vector<int>{EN_VSCROLL, EN_VSCROLL, EN_VSCROLL}));
    // A click on the bar's lower arrow, through the input.
    RECT wr;
    GetWindowRect(e, &wr);
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYVSCROLL);
    // The middle of the lower arrow button: half a button in from the right and bottom edges. The
    // edit has no border, so the bar reaches the window's edge, and the 1 is taken off because a
    // RECT's right and bottom lie just outside it.
    POINT arrow{wr.right - 1 - cx / 2, wr.bottom - 1 - cy / 2};
    Click(arrow);
    Pump();
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    GetScrollInfo(e, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 1);
    // Typing at the end scrolls the bar along.
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, text.size(), text.size());
    Type(L"x");
    GetScrollInfo(e, SB_VERT, &si);
    // Comparing the bar with the first visible line avoids a fixed number, which would depend on
    // how many lines fit into 60 pixels.
    EXPECT_EQ(si.nPos, (int)SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_GT(si.nPos, 20);
}

TEST_F(EditTest, UndoTakesBackTypingAndReplacements) {
    HWND e = Edit(ES_AUTOHSCROLL, L"start");
    EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0));
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 5, 5);
    Type(L" typed");
    EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));
    EXPECT_TRUE(SendMessageW(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessageW(e, EM_UNDO, 0, 0));
    // Six typed characters go in one step.
    EXPECT_EQ(Text(e), L"start") << "one run of typing is one undo";
    // Undo swaps the last change in and out, so a second undo brings the typing back. The steps
    // below rely on this to go back and forth between the same two texts.
    EXPECT_TRUE(SendMessageW(e, WM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), L"start typed") << "undoing again redoes";
    // Ctrl+Z and Alt+Backspace through the keyboard.
    Key('Z', false, true);
    EXPECT_EQ(Text(e), L"start");
    // Key() has no parameter for Alt, so it is held down around the call by hand.
    TavKeyInput(VK_MENU, TRUE);
    Key(VK_BACK);
    TavKeyInput(VK_MENU, FALSE);
    Pump();
    EXPECT_EQ(Text(e), L"start typed");
    Key('Z', false, true);
    EXPECT_EQ(Text(e), L"start");
    // A replacement with the undo flag can be undone; without it, nothing can.
    SendMessageW(e, EM_SETSEL, 0, 5);
    SendMessageW(e, EM_REPLACESEL, TRUE, (LPARAM)L"end");
    EXPECT_EQ(Text(e), L"end");
    EXPECT_EQ(Sel(e), std::make_pair(3, 3));
    SendMessageW(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"start");
    SendMessageW(e, EM_SETSEL, 0, 0);
    // A wParam of FALSE makes the change permanent, and it also drops what could be undone before.
    SendMessageW(e, EM_REPLACESEL, FALSE, (LPARAM)L">");
    EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageW(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), L">start");
    // Moving the caret ends a run of typing.
    SendMessageW(e, EM_SETSEL, 6, 6);
    Type(L"ab");
    Key(VK_LEFT);
    Type(L"c");
    SendMessageW(e, EM_UNDO, 0, 0);
    // "ab" is typed at the end, Left steps between the two, and "c" gives ">startacb". The undo
    // takes away "c" alone; as one run, "ab" would have gone too.
    EXPECT_EQ(Text(e), L">startab");
    // WM_SETTEXT forgets undo and the modified flag; EM_EMPTYUNDOBUFFER forgets undo.
    SetWindowTextW(e, L"fresh");
    EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0));
    // Typed so that there is something to undo and a modified flag to clear; without it the checks
    // below would hold from the start.
    Type(L"!");
    SendMessageW(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
    SendMessageW(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, ClipboardRoundTrip) {
    HWND a = Edit(ES_AUTOHSCROLL, L"copy this text");
    HWND b = Edit(ES_MULTILINE, L"", 200, 80, 6);
    SetFocus(a);
    SendMessageW(a, EM_SETSEL, 5, 9);
    Key('C', false, true);
    EXPECT_EQ(Clipboard(), L"this");
    Key('X', false, true);
    // The copy left the selection standing, so the cut removes the same "this" and both spaces
    // around it remain.
    EXPECT_EQ(Text(a), L"copy  text");
    SetFocus(b);
    Key('V', false, true);
    // The caret stands behind the text pasted first, so the second copy follows it.
    Key(VK_INSERT, true);  // Shift+Insert pastes too
    EXPECT_EQ(Text(b), L"thisthis");
    SendMessageW(b, EM_SETSEL, 0, 4);
    SendMessageW(b, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(b), L"this");
    // Multi-line text: a multi-line edit takes it whole, a single-line edit up to the first break.
    SetClipboard(L"first\r\nsecond");
    SendMessageW(b, EM_SETSEL, 4, 4);
    SendMessageW(b, WM_PASTE, 0, 0);
    // Pasted with the caret at 4, behind "this", and the break in the pasted text makes the second
    // line.
    EXPECT_EQ(Text(b), L"thisfirst\r\nsecond");
    EXPECT_EQ(SendMessageW(b, EM_GETLINECOUNT, 0, 0), 2);
    SendMessageW(a, EM_SETSEL, 0, -1);
    SendMessageW(a, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(a), L"first");
    // Shift+Delete cuts, Ctrl+Insert copies.
    SetFocus(a);
    SendMessageW(a, EM_SETSEL, 0, 2);
    Key(VK_INSERT, false, true);
    EXPECT_EQ(Clipboard(), L"fi");
    // Copying "fi" kept it selected, so the cut takes it from "first".
    Key(VK_DELETE, true);
    EXPECT_EQ(Text(a), L"rst");
}

// A subclass that handles the clipboard messages sees every clipboard key.
TEST_F(EditTest, ClipboardKeysGoThroughTheClipboardMessages) {
    static std::vector<UINT> seen;
    static WNDPROC base = nullptr;
    // A lambda used as a window procedure cannot capture, so what it shares with the test is
    // static. Statics outlive the test, hence the clearing here.
    seen.clear();
    HWND e = Edit(ES_AUTOHSCROLL, L"abcd");
    base = (WNDPROC)SetWindowLongPtrW(e, GWLP_WNDPROC, (LONG_PTR)+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CUT || m == WM_COPY || m == WM_PASTE) {
            seen.push_back(m);
            // The edit's own procedure does not see the message, so text and selection stay the
            // same and each key in the table starts from the same state.
            return 0;  // refused: nothing changes
        }
        return CallWindowProcW(base, h, m, w, l);
    });
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 1, 3);
    SetClipboard(L"zz");
    const struct {
        WORD vk;
        bool shift, ctrl;
        UINT message;
    } keys[] = {{'C', false, true, WM_COPY},      {'X', false, true, WM_CUT},
                {'V', false, true, WM_PASTE},     {VK_INSERT, false, true, WM_COPY},
                {VK_INSERT, true, false, WM_PASTE}, {VK_DELETE, true, false, WM_CUT}};
    for (const auto& k : keys) {
        seen.clear();
        Key(k.vk, k.shift, k.ctrl);
        // Exactly one message for a key: neither a second one nor another command beside it.
        EXPECT_EQ(seen, std::vector<UINT>{k.message}) << "key " << k.vk;
    }
    EXPECT_EQ(Text(e), L"abcd");
    // Text and clipboard are as they were after twelve possible changes would have been too many
    // to hide: a key that did its work without the message would show in one of the two.
    EXPECT_EQ(Clipboard(), L"zz");
    SetWindowLongPtrW(e, GWLP_WNDPROC, (LONG_PTR)base);
}

TEST_F(EditTest, ContextMenuRunsTheClipboardCommands) {
    HWND e = Edit(ES_AUTOHSCROLL, L"abcd");
    SendMessageW(e, EM_SETSEL, 1, 3);
    // Keys waiting in the queue answer the menu the right click opens.
    auto Menu = [&](WORD key) {
        POINT p = At(e, 5, 5);
        Click(p, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
        TavKeyInput(key, TRUE);
        TavKeyInput(key, FALSE);
        Pump();
    };
    Menu('T');  // Cu&t
    // The edit had no focus before, so the right click gave it. The selection must survive that
    // click, or the cut would have nothing to take.
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(Text(e), L"ad");
    EXPECT_EQ(Clipboard(), L"bc");
    Menu('U');  // &Undo
    EXPECT_EQ(Text(e), L"abcd");
    Menu('A');  // Select &All
    EXPECT_EQ(Sel(e), std::make_pair(0, 4));
    Menu('P');  // &Paste
    // The whole text was selected by the command before, so "bc" replaces it.
    EXPECT_EQ(Text(e), L"bc");
    // Shift+F10 opens it from the keyboard; grey items cannot be chosen.
    SendMessageW(e, EM_SETREADONLY, TRUE, 0);
    SendMessageW(e, EM_SETSEL, 0, -1);
    TavKeyInput(VK_SHIFT, TRUE);
    TavKeyInput(VK_F10, TRUE);
    TavKeyInput(VK_F10, FALSE);
    TavKeyInput(VK_SHIFT, FALSE);
    TavKeyInput('D', TRUE);  // &Delete, grey while read-only
    TavKeyInput('D', FALSE);
    // A grey item does not close the menu, so Escape has to end the menu's loop and let the pump
    // return.
    TavKeyInput(VK_ESCAPE, TRUE);
    TavKeyInput(VK_ESCAPE, FALSE);
    Pump();
    EXPECT_EQ(Text(e), L"bc");
}

TEST_F(EditTest, BalloonTipShowsUntilTheUserTypes) {
    HWND e = Edit(ES_AUTOHSCROLL, L"name");
    SetFocus(e);
    Pump();
    // Finds the first top-level tooltip window of this class, so no other tooltip may be open at
    // the same time.
    auto Balloon = [] { return FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); };
    EDITBALLOONTIP bad{3, L"Title", L"Text", TTI_ERROR};
    // The first field is the structure's size, and 3 is not it, so the request is refused.
    EXPECT_FALSE(SendMessageW(e, EM_SHOWBALLOONTIP, 0, (LPARAM)&bad));
    EDITBALLOONTIP bt{sizeof bt, L"Incorrect filename.", L"a|b", TTI_ERROR};
    ASSERT_TRUE(SendMessageW(e, EM_SHOWBALLOONTIP, 0, (LPARAM)&bt));
    HWND tip = Balloon();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON);
    RECT wr, er;
    GetWindowRect(tip, &wr);
    GetWindowRect(e, &er);
    EXPECT_GE(wr.top, er.top) << "under the caret";
    EXPECT_EQ(GetFocus(), e) << "the balloon takes no focus";
    Type(L"x");
    EXPECT_FALSE(IsWindowVisible(tip));
    // The caret stood at 0, so the key that took the balloon away also put its "x" in front of
    // "name".
    EXPECT_EQ(Text(e), L"xname") << "the key still types";
    ASSERT_TRUE(SendMessageW(e, EM_SHOWBALLOONTIP, 0, (LPARAM)&bt));
    // The handle found earlier is visible again, so the edit reuses its one balloon window.
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_TRUE(SendMessageW(e, EM_HIDEBALLOONTIP, 0, 0));
    EXPECT_FALSE(IsWindowVisible(tip));
    // With no balloon showing there is nothing to hide, and the answer is FALSE.
    EXPECT_FALSE(SendMessageW(e, EM_HIDEBALLOONTIP, 0, 0));
    DestroyWindow(e);
    EXPECT_FALSE(IsWindow(tip)) << "goes with the edit";
}

TEST_F(EditTest, MouseClickDragAndDoubleClick) {
    HWND e = Edit(ES_AUTOHSCROLL, L"alpha beta gamma", 300, 24);
    // The coordinate is a signed 16-bit value, negative when the character is scrolled off to the
    // left, so it passes through short before it widens to int.
    auto X = [&](int pos) { return (int)(short)LOWORD(SendMessageW(e, EM_POSFROMCHAR, pos, 0)); };
    // One pixel into the "b" of "beta" lies in the letter's left half, so the nearest caret
    // position is 6 and not 7.
    POINT at6 = At(e, X(6) + 1, 8);
    Click(at6);
    Pump();
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(Sel(e), std::make_pair(6, 6)) << "a click places the caret without selecting all";
    // Drag from 0 to the end of "beta".
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, At(e, X(0), 8).x, At(e, X(0), 8).y);
    Pump();
    // The capture held between button down and up keeps the mouse messages coming to the edit even
    // when the drag leaves it.
    EXPECT_EQ(GetCapture(), e);
    Move(At(e, X(10), 8));
    Pump();
    EXPECT_EQ(Sel(e), std::make_pair(0, 10));
    TavMouseInput(MOUSEEVENTF_LEFTUP, At(e, X(10), 8).x, At(e, X(10), 8).y);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    // Shift+click extends from the anchor.
    TavKeyInput(VK_SHIFT, TRUE);
    Click(At(e, X(13), 8));
    TavKeyInput(VK_SHIFT, FALSE);
    Pump();
    // The anchor is still 0 from the drag, so the selection grows from there and does not start at
    // the old end, 10.
    EXPECT_EQ(Sel(e), std::make_pair(0, 13));
    // A double click selects the word under the mouse.
    TavAdvanceClock(2000);
    // The clock was moved on so that the first of these clicks cannot pair with the Shift+click
    // before. Position 12 lies inside "gamma", which runs from 11 to 16.
    POINT w = At(e, X(12) + 1, 8);
    Click(w);
    Click(w);
    Pump();
    EXPECT_EQ(Sel(e), std::make_pair(11, 16));
}

TEST_F(EditTest, MarginsAndAlignmentMoveTheText) {
    HWND e = Edit(ES_AUTOHSCROLL, L"Wide", 200, 24);
    SendMessageW(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 0));
    // Where the ink begins with margins of 0. The later checks add their offset to it, so they
    // need not know the space the font leaves before the "W".
    int x0 = LeftmostInk(e);
    ASSERT_GE(x0, 0);
    SendMessageW(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(20, 0));
    EXPECT_EQ(SendMessageW(e, EM_GETMARGINS, 0, 0), MAKELONG(20, 0));
    EXPECT_EQ(LeftmostInk(e), x0 + 20);
    RECT fr{};
    SendMessageW(e, EM_GETRECT, 0, (LPARAM)&fr);
    EXPECT_EQ(fr.left, 20);
    // Setting a font takes the margins from the font.
    SendMessageW(e, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
    LRESULT m = SendMessageW(e, EM_GETMARGINS, 0, 0);
    // Bounds and not a number, since the margin depends on the font. Below 20 shows that the
    // margin set before was replaced.
    EXPECT_GT(LOWORD(m), 0);
    EXPECT_LT(LOWORD(m), 20);
    EXPECT_EQ(SendMessageW(e, WM_GETFONT, 0, 0), (LRESULT)GetStockObject(DEFAULT_GUI_FONT));
    // Right alignment puts the text at the right edge.
    HWND r = Edit(ES_RIGHT | ES_MULTILINE, L"Wide", 200, 24, 7);
    EXPECT_GT(LeftmostInk(r), 100);
    // A format rectangle moves the text too.
    RECT moved{50, 0, 190, 24};
    // The margins go back to 0 so that the shift of 50 comes from the rectangle alone.
    SendMessageW(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SendMessageW(e, EM_SETRECT, 0, (LPARAM)&moved);
    EXPECT_EQ(LeftmostInk(e), x0 + 50);
}

TEST_F(EditTest, ColoursComeFromTheParentAndSelectionIsHighlighted) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    std::vector<UINT> asked;
    OnMessage() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) {
            asked.push_back(msg);
            *r = (LRESULT)(msg == WM_CTLCOLOREDIT ? red : blue);
            // Returning true makes *r the answer to the message, here the brush the edit fills its
            // background with. The brushes still belong to the test, which deletes them at its
            // end.
            return true;
        }
        return false;
    };
    HWND e = Edit(ES_AUTOHSCROLL, L"text");
    COLORREF bg = 0;
    LeftmostInk(e, &bg);
    EXPECT_EQ(bg, RGB(255, 0, 0));
    SendMessageW(e, EM_SETREADONLY, TRUE, 0);
    LeftmostInk(e, &bg);
    // A read-only edit asks for its colours with WM_CTLCOLORSTATIC, and so does the disabled one
    // below; just the editable state uses WM_CTLCOLOREDIT.
    EXPECT_EQ(bg, RGB(0, 0, 255));
    SendMessageW(e, EM_SETREADONLY, FALSE, 0);
    EnableWindow(e, FALSE);
    LeftmostInk(e, &bg);
    EXPECT_EQ(bg, RGB(0, 0, 255));
    // Three drawings and three questions: the edit asks again for each drawing and does not keep
    // an old brush.
    EXPECT_EQ(asked, (std::vector<UINT>{WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORSTATIC}));
    EnableWindow(e, TRUE);
    // Taken out before the second half, so that the parent's usual colours apply to the edits that
    // follow.
    OnMessage() = nullptr;

    // The selection shows in the highlight colour while focused.
    HWND s = Edit(ES_AUTOHSCROLL, L"MMMM", 200, 24, 8);
    // Captures s by reference, so it draws whichever edit s names at the time of the call.
    auto HasHighlight = [&] {
        RECT rc;
        GetClientRect(s, &rc);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
        HGDIOBJ old = SelectObject(dc, bmp);
        SendMessageW(s, WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
        bool found = false;
        for (int y = 0; y < rc.bottom && !found; ++y)
            for (int x = 0; x < rc.right && !found; ++x) found = GetPixel(dc, x, y) == GetSysColor(COLOR_HIGHLIGHT);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return found;
    };
    SendMessageW(s, EM_SETSEL, 0, 2);
    EXPECT_FALSE(HasHighlight()) << "hidden without the focus";
    SetFocus(s);
    EXPECT_TRUE(HasHighlight());
    HWND keep = Edit(ES_AUTOHSCROLL | ES_NOHIDESEL, L"MMMM", 200, 24, 9);
    SendMessageW(keep, EM_SETSEL, 0, 2);
    // After the swap the lambda draws the ES_NOHIDESEL edit, while the focus is still on the other
    // one.
    std::swap(s, keep);
    EXPECT_TRUE(HasHighlight()) << "ES_NOHIDESEL shows it without the focus";
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(EditTest, CaretFollowsTheFocusAndTheText) {
    HWND e = Edit(ES_AUTOHSCROLL, L"abc");
    SetFocus(e);
    Pump();
    POINT p{};
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, (short)LOWORD(SendMessageW(e, EM_POSFROMCHAR, 0, 0)));
    Key(VK_END);
    GetCaretPos(&p);
    // End puts the caret at 3, past the last character, where EM_POSFROMCHAR has no position to
    // give. The comparison uses the last character, 2, and asks for a caret to its right.
    LRESULT c2 = SendMessageW(e, EM_POSFROMCHAR, 2, 0);
    EXPECT_GT(p.x, (short)LOWORD(c2));
    SetFocus(parent);
    EXPECT_FALSE(GetCaretPos(&p) && GetFocus() == e);
}

TEST_F(EditTest, DialogCodesAndTabSelection) {
    HWND s = Edit(ES_AUTOHSCROLL);
    HWND m = Edit(ES_MULTILINE, L"", 200, 80, 6);
    HWND w = Edit(ES_MULTILINE | ES_WANTRETURN, L"", 200, 80, 7);
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    EXPECT_EQ(SendMessageW(s, WM_GETDLGCODE, 0, 0), base);
    EXPECT_EQ(SendMessageW(m, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
    // Passing the message along lets the edit answer for that one key. On Enter the plain
    // multi-line edit no longer claims all keys, which leaves it to the dialog, while
    // ES_WANTRETURN keeps it; Tab is left to the dialog even then.
    MSG enter{};
    enter.hwnd = m;
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_EQ(SendMessageW(m, WM_GETDLGCODE, VK_RETURN, (LPARAM)&enter), base);
    enter.hwnd = w;
    EXPECT_EQ(SendMessageW(w, WM_GETDLGCODE, VK_RETURN, (LPARAM)&enter), base | DLGC_WANTALLKEYS);
    MSG tab = enter;
    tab.wParam = VK_TAB;
    EXPECT_EQ(SendMessageW(w, WM_GETDLGCODE, VK_TAB, (LPARAM)&tab), base);
}

TEST_F(EditTest, DialogManagerSelectsOnTabAndKeepsEnter) {
    // An empty dialog from a template in memory, the edits created in it.
    alignas(4) WORD tpl[32] = {};
    // The zeros behind the header are read as no menu, the default dialog class and an empty
    // title, and the item count stays 0. The array is aligned to 4 bytes because a dialog template
    // has to be.
    auto* dt = (DLGTEMPLATE*)tpl;
    dt->style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    dt->cx = 200;
    dt->cy = 150;
    HWND dlg = CreateDialogIndirectParamW(nullptr, dt, parent, nullptr, 0);
    ASSERT_NE(dlg, nullptr);
    auto Make = [&](DWORD style, const wchar_t* text, int y, int id) {
        return CreateWindowExW(0, WC_EDITW, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, y, 150, 40, dlg,
                               (HMENU)(INT_PTR)id, nullptr, nullptr);
    };
    HWND s = Make(ES_AUTOHSCROLL, L"single", 5, 11);
    HWND m = Make(ES_MULTILINE, L"multi", 50, 12);
    HWND w = Make(ES_MULTILINE | ES_WANTRETURN, L"wants", 95, 13);
    auto DialogPump = [&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageW(dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    };
    auto Press = [&](WORD vk) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        DialogPump();
    };
    SetActiveWindow(dlg);
    SetFocus(s);
    DialogPump();
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), m);
    EXPECT_EQ(Sel(m), std::make_pair(0, 5));
    // Tab selected the text, so End drops the selection first; an Enter that got through would
    // then add a line and not replace the word.
    Press(VK_END);
    Press(VK_RETURN);
    EXPECT_EQ(Text(m), L"multi");
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_EQ(Sel(w), std::make_pair(0, 5));
    Press(VK_END);
    Press(VK_RETURN);
    EXPECT_EQ(Text(w), L"wants\r\n");
    // Arrows stay in the edit.
    Press(VK_UP);
    EXPECT_EQ(GetFocus(), w);
    // After the Enter the caret is at the start of the second line, so Up leads to the start of
    // the first.
    EXPECT_EQ(Sel(w), std::make_pair(0, 0));
    // Destroying the dialog destroys the three edits in it as well.
    DestroyWindow(dlg);
}

// A parent that destroys the edit when it takes the focus (from a click or
// its context menu) or paints (asked for its colours): the edit stops there.
TEST_F(EditTest, ParentMayDestroyTheEditWhenItTakesTheFocusOrPaints) {
    enum class Way { Click, ContextMenu, Paint };
    for (Way way : {Way::Click, Way::ContextMenu, Way::Paint}) {
        SCOPED_TRACE((int)way);
        HWND e = Edit(0, L"text");
        // The edit must not have the focus yet, or the click and the context menu would cause no
        // EN_SETFOCUS.
        SetFocus(parent);
        Pump();
        const UINT msg = way == Way::Paint ? WM_CTLCOLOREDIT : WM_COMMAND;
        OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
            // The IsWindow test keeps a later matching message from destroying a window that is
            // already gone.
            if (h == parent && m == msg && (m != WM_COMMAND || HIWORD(w) == EN_SETFOCUS) && IsWindow(e))
                DestroyWindow(e);
            return false;
        };
        switch (way) {
        case Way::Click: Click(At(e, 20, 8)); break;
        case Way::ContextMenu: SendMessageW(e, WM_CONTEXTMENU, (WPARAM)e, MAKELPARAM(30, 30)); break;
        case Way::Paint:
            InvalidateRect(e, nullptr, TRUE);
            // Sends the WM_PAINT at once, so the parent is asked for colours, and destroys the
            // edit, in the middle of its painting.
            UpdateWindow(e);
            break;
        }
        Pump();
        EXPECT_FALSE(IsWindow(e));
        // An edit that went on with its mouse handling after the focus change could have left the
        // capture set.
        EXPECT_EQ(GetCapture(), nullptr);
        // The hook refers to variables of this round, so it has to be gone before they are.
        OnMessage() = nullptr;
    }
}

}  // namespace

// Mixed text: the caret walks the characters in logical order and stands
// where each one is drawn (the right edge of a right-to-left letter); a
// click picks the nearer side; the selection covers the selected letters'
// cells.
TEST_F(EditTest, CaretAndSelectionOverMixedText) {
    // By position: "a" 0, "b" 1, space 2, alef 3, bet 4, gimel 5, space 6, "c" 7, "d" 8.
    const std::wstring text = L"ab \u05D0\u05D1\u05D2 cd";
    HWND e = Edit(ES_AUTOHSCROLL | ES_NOHIDESEL, text.c_str(), 300);
    HFONT font = CreateFontW(-16, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SendMessageW(e, WM_SETFONT, (WPARAM)font, TRUE);
    HDC measure = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(measure, font);
    auto W = [&](const wchar_t* s) {
        SIZE sz{};
        GetTextExtentPoint32W(measure, s, (int)wcslen(s), &sz);
        return (int)sz.cx;
    };
    // Read after WM_SETFONT, since a new font also changes the margins and with them the start of
    // the text.
    const int x0 = (short)LOWORD(SendMessageW(e, EM_POSFROMCHAR, 0, 0));
    const int lead = W(L"ab "), alef = W(L"\u05D0"), bet = W(L"\u05D1"), gimel = W(L"\u05D2");
    const int run = alef + bet + gimel;
    // Drawn as "ab " then gimel, bet, alef, then " cd".
    const int expected[] = {x0, x0 + W(L"a"), x0 + W(L"ab"), x0 + lead + run, x0 + lead + gimel + bet,
                            x0 + lead + gimel, x0 + lead + run, x0 + lead + run + W(L" "),
                            x0 + lead + run + W(L" c")};
    // Positions 3 and 6 share one x, the right edge of the Hebrew run: alef begins there, and the
    // space after the run is drawn there. Between them the caret walks left, so x falls from 3 to
    // 5 although the position rises.
    SetFocus(e);
    Key(VK_HOME);
    // Ends before text.size(), because EM_POSFROMCHAR gives no position behind the last character.
    for (int pos = 0; pos < (int)text.size(); ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(Sel(e), std::make_pair(pos, pos));
        EXPECT_EQ((short)LOWORD(SendMessageW(e, EM_POSFROMCHAR, pos, 0)), expected[pos]);
        POINT caret{};
        ASSERT_TRUE(GetCaretPos(&caret));
        EXPECT_EQ(caret.x, expected[pos]);
        Key(VK_RIGHT);
    }

    const int y = (short)HIWORD(SendMessageW(e, EM_POSFROMCHAR, 0, 0)) + 2;
    // Inside this test the name hides the fixture's Click function.
    struct Click {
        int x, pos;
    } clicks[] = {
        {x0 + lead + run - 1, 3},                 // right half of alef: before it
        {x0 + lead + gimel + bet + 1, 4},         // left half of alef: after it
        {x0 + lead + 1, 6},                       // left half of gimel: after it
        {x0 + 1, 0},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(LOWORD(SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(c.x, y))), c.pos);
    }

    // Alef selected: its cell is highlighted, gimel's is not.
    SendMessageW(e, EM_SETSEL, 3, 4);
    {
        // The inner block ends the picture's life, and with it its DCs and bitmap, before the
        // clean-up below.
        Printed shown(e);
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        // One pixel below the top of the line, near the cell's upper edge, where the background
        // shows and not the letter. Alef's cell runs from lead + gimel + bet to lead + run, and
        // both of its ends are probed.
        EXPECT_EQ(shown.At(x0 + lead + gimel + bet + 1, y - 1), highlight);
        EXPECT_EQ(shown.At(x0 + lead + run - 2, y - 1), highlight);
        EXPECT_NE(shown.At(x0 + lead + 1, y - 1), highlight);
        EXPECT_NE(shown.At(x0 + lead + run + 2, y - 1), highlight);
    }
    // The font goes last: WM_SETFONT does not hand it over, and both the measuring DC and the edit
    // use it until they let go of it or are destroyed.
    SelectObject(measure, oldFont);
    DeleteDC(measure);
    DestroyWindow(e);
    DeleteObject(font);
}

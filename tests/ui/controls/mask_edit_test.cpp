// The masked edit: refused masks, the value shown from creation, typing,
// deleting and moving through real keys on a phone-number template, text
// set and read through messages, pastes and cuts, and the letter classes.
// After every step the value and the native edit's text must agree.
#include "ui/controls/RuzaMaskEdit.h"

#include "ControlsTestSupport.h"

#include "ui/foundation/RuzaSystemData.h"
#include "user/clipboard.h"

#include <string>
#include <vector>

using namespace ctltest;

namespace {

// Fourteen positions: literals at 0, 4, 5 and 9, editable positions at 1-3, 6-8 and 10-13. As
// selections with an exclusive end the groups are (1,4), (6,9) and (10,14), the numbers that recur
// in the tables below.
const TCHAR kPhoneTemplate[] = _T("(___) ___-____");
// One class letter for each template position, literals included, because EnableMask refuses a
// mask and a template of different lengths.
const TCHAR kPhoneMask[] = _T("DDDDDDDDDDDDDD");
// The value once everything is cleared. It equals the template only because CreatePhone takes "_"
// as the default character; with a blank as default it would be "(   )    -    ".
const TCHAR kPhoneEmpty[] = _T("(___) ___-____");

// Reads the native edit's text, past the masked edit's own WM_GETTEXT.
class CProbeMaskEdit : public CRuzaMaskEdit {
public:
    // Returns the text the window really holds, so that it can be compared with the value the
    // control keeps beside it. Reads at most 511 characters and the terminator.
    CString Native() {
        TCHAR buffer[512] = {};
        // The qualified call goes straight to the native window procedure. An ordinary
        // GetWindowText would be answered by the control itself, and its answer changes with
        // m_bReadEnteredOnly.
        const int copied = (int)CWnd::DefWindowProc(WM_GETTEXT, 512, (LPARAM)buffer);
        return CString(buffer, copied);
    }
    // Counts WM_PAINT messages from creation on; a test sets it to 0 just before the step it
    // measures.
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        return CRuzaMaskEdit::WindowProc(message, wParam, lParam);
    }
};

// A failed ASSERT_TRUE leaves only this helper, not the calling test. After SetClipboardData the
// clipboard owns the allocated block, so it is not freed here.
void PutOnClipboard(LPCTSTR text) {
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(text));
    ::CloseClipboard();
}

// Gives an empty string when the clipboard cannot be opened, holds no Unicode text or cannot be
// read, so a test should compare with a text that is not empty.
CString ClipboardText() {
    CString text;
    if (!::OpenClipboard(NULL)) return text;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    std::wstring read;
    // The handle still belongs to the clipboard: the text is copied out before CloseClipboard and
    // the handle is not freed.
    if (data != NULL && TavReadClipboardText((HGLOBAL)data, &read)) text = read.c_str();
    ::CloseClipboard();
    return text;
}

// Presses a key while the modifier is held. The modifier must be released again, or the keys and
// characters of the next step would arrive as shifted or control input.
void KeyWith(WORD modifier, WORD vk) {
    TavKeyInput(modifier, TRUE);
    Pump();
    Key(vk);
    TavKeyInput(modifier, FALSE);
    Pump();
}

class MaskEditTest : public ControlsTest {
protected:
    // The clipboard is shared by all tests, so it is reset before and after each one; a paste then
    // sees only what its own test has put there.
    void SetUp() override {
        ControlsTest::SetUp();
        TavResetClipboard();
    }
    // Runs in the reverse order of SetUp. Some tests never create the fixture's window, hence the
    // check of the handle.
    void TearDown() override {
        if (edit.GetSafeHwnd() != NULL) edit.DestroyWindow();
        TavResetClipboard();
        ControlsTest::TearDown();
    }
    // Creates the fixture's edit and gives it the focus, since keys go to the focused window. Call
    // EnableMask first if the mask should already apply on creation; without it the window starts
    // unmasked.
    void CreateEdit(DWORD extraStyle = 0) {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | extraStyle, CRect(10, 10, 310, 34),
                                &parent, 100));
        edit.SetFocus();
        Pump();
    }
    // The mask is set before the window exists, so creation already shows the template. It passes
    // as a text because its placeholder "_" is also the default character here.
    void CreatePhone() {
        ASSERT_TRUE(edit.EnableMask(kPhoneMask, kPhoneTemplate, _T('_')));
        CreateEdit();
    }
    // Value and window text agree, and the value keeps the template's length
    // and literals.
    void ExpectConsistent() {
        // Native() goes past the control's own WM_GETTEXT, so two separately kept strings are
        // compared here and not one string with itself.
        EXPECT_EQ(edit.GetValueText(), edit.Native());
    }
    // Sends the message directly because its result is needed: TRUE when the mask took the text,
    // FALSE when it was refused. CWnd::SetWindowText returns nothing.
    BOOL SetText(LPCTSTR text) { return (BOOL)edit.SendMessage(WM_SETTEXT, 0, (LPARAM)text); }
    // Start and exclusive end of the selection; equal numbers mean a bare caret. The pair does not
    // tell at which end the caret stands.
    std::pair<int, int> Sel() {
        int s = 0, e = 0;
        edit.GetSel(s, e);
        return {s, e};
    }

    // GoogleTest builds a new fixture object for each test, so this starts without mask and window
    // every time.
    CProbeMaskEdit edit;
};

// ---- refused set-ups ---------------------------------------------------------

TEST_F(MaskEditTest, EnableMaskRefusesUnequalLengthsAndNulDefault) {
    struct Case {
        LPCTSTR mask;
        LPCTSTR templ;
        TCHAR defaultChar;
        BOOL accepted;
    };
    // Mask and template must be equally long, and a null string counts as empty. A zero default
    // character is refused for "(___)", which has positions to fill, but accepted when there is no
    // template at all.
    const Case cases[] = {
        {_T("DDD"), _T("(___)"), _T('_'), FALSE},     // mask shorter
        {_T("DDDDDDD"), _T("(___)"), _T('_'), FALSE}, // mask longer
        {_T(""), _T("___"), _T('_'), FALSE},          // template without mask
        {_T("DDD"), _T(""), _T('_'), FALSE},          // mask without template
        {nullptr, _T("___"), _T(' '), FALSE},
        {_T("DDDDD"), _T("(___)"), 0, FALSE},         // NULs in the text
        {_T("DDDDD"), _T("(___)"), _T(' '), TRUE},
        {_T(""), _T(""), 0, TRUE},                    // valid characters only
        {nullptr, nullptr, _T(' '), TRUE},
    };
    for (const Case& c : cases) {
        CRuzaMaskEdit maskEdit;
        // Starts each row from a valid one-position set-up whose value is the template "_", not
        // the default "x". A refused call that had stored half of its arguments would show up
        // against it.
        ASSERT_TRUE(maskEdit.EnableMask(_T("D"), _T("_"), _T('x')));
        EXPECT_EQ(maskEdit.EnableMask(c.mask, c.templ, c.defaultChar), c.accepted)
            << (c.mask ? c.mask : _T("(null)")) << " / " << (c.templ ? c.templ : _T("(null)"));
        if (!c.accepted) {
            EXPECT_EQ(maskEdit.GetValueText(), CString(_T("_"))) << "a refused set-up changed the value";
        }
    }
}

// Unequal lengths never reach the model, so every read stays inside the
// template: no group runs past it and no position past it takes input.
TEST_F(MaskEditTest, ModelReadsStayInsideTheTemplate) {
    // No window is created here: these calls work on the mask, the template and the value alone.
    CRuzaMaskEdit maskEdit;
    ASSERT_TRUE(maskEdit.EnableMask(_T("DD"), _T("__"), _T(' ')));
    EXPECT_FALSE(maskEdit.AcceptsCharAt(_T('1'), 2));
    EXPECT_FALSE(maskEdit.AcceptsCharAt(_T('1'), -1));
    EXPECT_FALSE(maskEdit.AcceptsCharAt(_T('1'), 1000));
    int begin = 0, end = 0;
    // Covers positions before the template, both positions inside it, the one just past its end
    // and others beyond.
    for (int pos : {-5, 0, 1, 2, 3, 1000}) {
        for (BOOL forward : {TRUE, FALSE}) {
            maskEdit.FindGroup(begin, end, pos, forward);
            // A group is given as begin and exclusive end, with begin -1 for none. A group that is
            // found must hold at least one position and end no later than 2, the template's
            // length.
            EXPECT_TRUE(begin == -1 || (begin >= 0 && end <= 2 && begin < end)) << pos << " " << forward;
        }
    }
    // Three characters for two positions: the text is refused as a whole, and "12" is not kept as
    // a partial result.
    EXPECT_FALSE(maskEdit.ApplyText(_T("123"), TRUE));
    EXPECT_EQ(maskEdit.GetValueText(), CString(_T("__")));
}

// ---- creation ------------------------------------------------------------------

// The value starts as the template itself; creation puts it into the window
// through WM_SETTEXT, so it shows only where the template passes as a text
// (a default character of "_"). The caller sets the text afterwards.
TEST_F(MaskEditTest, ValueStartsAsTheTemplateAndShowsOnlyWhenItPasses) {
    struct Case {
        TCHAR defaultChar;
        LPCTSTR shownOnCreation;
        LPCTSTR afterEmptyText;
    };
    // With "_" as default the template passes its own mask. With a blank or "#" the underscores
    // are neither digits nor the default character, so the text sent on creation is refused and
    // the window stays empty. An empty text then fills all ten editable positions with the
    // default.
    const Case cases[] = {{_T('_'), _T("(___) ___-____"), _T("(___) ___-____")},
                          {_T(' '), _T(""), _T("(   )    -    ")},
                          {_T('#'), _T(""), _T("(###) ###-####")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (char)c.defaultChar);
        CProbeMaskEdit fresh;
        ASSERT_TRUE(fresh.EnableMask(kPhoneMask, kPhoneTemplate, c.defaultChar));
        EXPECT_EQ(fresh.GetValueText(), CString(kPhoneTemplate));
        ASSERT_TRUE(fresh.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &parent, 101));
        // Value and window may differ at this point, which is why ExpectConsistent's rule is not
        // applied until the empty text has been set.
        EXPECT_EQ(fresh.Native(), CString(c.shownOnCreation));
        EXPECT_EQ(fresh.GetValueText(), CString(kPhoneTemplate));
        // An empty text is not refused: it resets the editable positions to the default character,
        // and from here on value and window agree.
        EXPECT_TRUE(fresh.SendMessage(WM_SETTEXT, 0, (LPARAM)_T("")));
        EXPECT_EQ(fresh.GetValueText(), CString(c.afterEmptyText));
        EXPECT_EQ(fresh.Native(), CString(c.afterEmptyText));
        fresh.DestroyWindow();
    }
}

// EnableMask on an existing window changes the value but does not write to the window. The two
// stay apart, "12" against the template, until the next accepted text brings them together.
TEST_F(MaskEditTest, MaskEnabledOnALiveWindowLeavesItsText) {
    CreateEdit();
    ASSERT_TRUE(SetText(_T("12")));
    ASSERT_TRUE(edit.EnableMask(kPhoneMask, kPhoneTemplate, _T(' ')));
    EXPECT_EQ(edit.Native(), CString(_T("12")));
    EXPECT_EQ(edit.GetValueText(), CString(kPhoneTemplate));
    ASSERT_TRUE(SetText(_T("")));
    EXPECT_EQ(edit.Native(), CString(_T("(   )    -    ")));
    ExpectConsistent();
}

// ---- typing, deleting and moving on the phone number ---------------------------

// One step of real input from a given text and selection.
struct InputCase {
    const char* name;
    LPCTSTR start;
    int selStart, selEnd;
    LPCTSTR typed;  // typed characters, or nullptr for the key below
    WORD vk;
    WORD modifier;  // 0, VK_SHIFT or VK_CONTROL
    LPCTSTR value;  // expected afterwards
    // Expected selection after the step; equal numbers mean a caret.
    int expStart, expEnd;
};

TEST_F(MaskEditTest, PhoneNumberInput) {
    // Groups are edited on their own. Backspace at 2 in "(123)" removes the 1, moves 23 left and
    // fills position 3: "(23_)". At a group's edge, Backspace, Delete and the arrows delete
    // nothing and at most step over the literals. A selection not inside one group is replaced by
    // a group: typing 9 over (0,3) clears the whole of (1,4), while Delete over (2,7) deletes
    // nothing and selects (1,4). Selecting the whole text is the exception, as Delete and
    // Backspace then clear every group.
    const InputCase cases[] = {
        {"digits fill the first group", kPhoneEmpty, 1, 1, _T("12"), 0, 0, _T("(12_) ___-____"), 3, 3},
        {"third digit jumps to the next group", kPhoneEmpty, 1, 1, _T("123"), 0, 0, _T("(123) ___-____"), 6, 6},
        {"a letter at a digit position", kPhoneEmpty, 1, 1, _T("a"), 0, 0, kPhoneEmpty, 1, 1},
        {"typing across groups", kPhoneEmpty, 1, 1, _T("1234567890"), 0, 0, _T("(123) 456-7890"), 14, 14},
        {"typing past the last group", _T("(123) 456-7890"), 14, 14, _T("5"), 0, 0, _T("(123) 456-7890"), 14, 14},
        {"typing on the bracket moves on", kPhoneEmpty, 0, 0, _T("7"), 0, 0, _T("(7__) ___-____"), 2, 2},
        {"selection outside the group", _T("(123) 456-7890"), 0, 3, _T("9"), 0, 0, _T("(9__) 456-7890"), 2, 2},
        {"selection inside the group", _T("(123) 456-7890"), 6, 8, _T("9"), 0, 0, _T("(123) 96_-7890"), 7, 7},
        {"backspace shifts the run left", _T("(12_) ___-____"), 3, 3, nullptr, VK_BACK, 0, _T("(1__) ___-____"), 2, 2},
        {"backspace inside a full group", _T("(123) 456-7890"), 2, 2, nullptr, VK_BACK, 0, _T("(23_) 456-7890"), 1, 1},
        {"backspace at a group start", _T("(123) ___-____"), 6, 6, nullptr, VK_BACK, 0, _T("(123) ___-____"), 4, 4},
        {"backspace at the first group", _T("(123) ___-____"), 1, 1, nullptr, VK_BACK, 0, _T("(123) ___-____"), 1, 1},
        {"delete shifts the run left", _T("(123) 456-7890"), 1, 1, nullptr, VK_DELETE, 0, _T("(23_) 456-7890"), 1, 1},
        {"delete at a group end", _T("(123) 456-7890"), 4, 4, nullptr, VK_DELETE, 0, _T("(123) 456-7890"), 4, 4},
        {"delete a selection", _T("(123) 456-7890"), 10, 12, nullptr, VK_DELETE, 0, _T("(123) 456-90__"), 10, 10},
        {"select all, backspace", _T("(123) 456-7890"), 0, 14, nullptr, VK_BACK, 0, kPhoneEmpty, 1, 1},
        {"select all, delete", _T("(123) 456-7890"), 0, 14, nullptr, VK_DELETE, 0, kPhoneEmpty, 1, 1},
        {"delete across a literal", _T("(123) 456-7890"), 2, 7, nullptr, VK_DELETE, 0, _T("(123) 456-7890"), 1, 4},
        {"left at a group start", _T("(123) 456-7890"), 6, 6, nullptr, VK_LEFT, 0, _T("(123) 456-7890"), 4, 4},
        {"right at a group end", _T("(123) 456-7890"), 4, 4, nullptr, VK_RIGHT, 0, _T("(123) 456-7890"), 6, 6},
        {"right at the last position", _T("(123) 456-7890"), 14, 14, nullptr, VK_RIGHT, 0, _T("(123) 456-7890"), 14, 14},
        {"home goes to the group start", _T("(123) 456-7890"), 8, 8, nullptr, VK_HOME, 0, _T("(123) 456-7890"), 6, 6},
        {"home before the first group", _T("(123) 456-7890"), 0, 0, nullptr, VK_HOME, 0, _T("(123) 456-7890"), 1, 1},
        {"shift+home selects back to the group start", _T("(123) 456-7890"), 8, 8, nullptr, VK_HOME, VK_SHIFT, _T("(123) 456-7890"), 6, 8},
        {"shift+home keeps the end inside the group", _T("(123) 456-7890"), 7, 12, nullptr, VK_HOME, VK_SHIFT, _T("(123) 456-7890"), 6, 9},
        {"end goes to the group end", _T("(123) 456-7890"), 7, 7, nullptr, VK_END, 0, _T("(123) 456-7890"), 9, 9},
        {"shift+end stays in the group", _T("(123) 456-7890"), 7, 7, nullptr, VK_END, VK_SHIFT, _T("(123) 456-7890"), 7, 9},
        {"shift+right stops at the group end", _T("(123) 456-7890"), 9, 9, nullptr, VK_RIGHT, VK_SHIFT, _T("(123) 456-7890"), 9, 9},
        {"ctrl+right inside a group selects it", _T("(123) 456-7890"), 2, 2, nullptr, VK_RIGHT, VK_CONTROL, _T("(123) 456-7890"), 1, 4},
        {"ctrl+right selects the next group", _T("(123) 456-7890"), 1, 4, nullptr, VK_RIGHT, VK_CONTROL, _T("(123) 456-7890"), 6, 9},
        {"ctrl+left selects the group before", _T("(123) 456-7890"), 11, 11, nullptr, VK_LEFT, VK_CONTROL, _T("(123) 456-7890"), 10, 14},
    };
    CreatePhone();
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one window, so each sets its own text first. The selection follows the
        // text, because setting a text may move it.
        ASSERT_TRUE(SetText(c.start));
        edit.SetSel(c.selStart, c.selEnd);
        // Typed text goes first, then a key with a modifier, then a plain key; a row with typed
        // text ignores vk and modifier.
        if (c.typed != nullptr) {
            TavTypeText(c.typed);
            Pump();
        } else if (c.modifier != 0) {
            KeyWith(c.modifier, c.vk);
        } else {
            Key(c.vk);
        }
        EXPECT_EQ(edit.GetValueText(), CString(c.value));
        ExpectConsistent();
        EXPECT_EQ(Sel(), std::make_pair(c.expStart, c.expEnd));
    }
}

// A digit typed inside a group paints the field once; the caret still ends
// past it, or at the next group, when the parent moved the selection on the
// change.
TEST_F(MaskEditTest, TypingPaintsOnceAndPlacesTheCaretAfterTheParentMovedIt) {
    CreatePhone();
    edit.UpdateWindow();
    struct Case {
        const char* name;
        int caret;
        bool parentMoves;
        // Number of WM_PAINT messages expected, or -1 where the count is not checked because the
        // parent's own SetSel may cause more painting.
        int paints;
        std::pair<int, int> sel;
    };
    // A digit typed at 1 leaves the caret at 2. A digit typed at 3 fills the last position of
    // (1,4), so the caret jumps over ") " to 6.
    const Case cases[] = {
        {"inside a group", 1, false, 1, {2, 2}},
        {"inside a group, parent moves the caret", 1, true, -1, {2, 2}},
        {"last of a group, parent moves the caret", 3, true, -1, {6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetText(kPhoneEmpty));
        edit.SetSel(c.caret, c.caret);
        // Carries out the painting still due from SetText and SetSel, so that the count below
        // holds only what the typed digit causes.
        edit.UpdateWindow();
        if (c.parentMoves)
            parent.onNotice = [this](const Notice& n) {
                // EN_CHANGE arrives while the edit is still handling the character. The control
                // must therefore place the caret after the notification, or the parent's (0,0)
                // would remain.
                if (n.message == WM_COMMAND && HIWORD(n.wParam) == EN_CHANGE) edit.SetSel(0, 0);
            };
        edit.paints = 0;
        TavTypeText(_T("5"));
        Pump();
        // WM_PAINT is a low-priority message; forcing it here makes sure that a pending paint is
        // counted before the check.
        edit.UpdateWindow();
        // Removed before the next row, whose own set-up must not have its selection moved.
        parent.onNotice = nullptr;
        if (c.paints >= 0) EXPECT_EQ(edit.paints, c.paints);
        EXPECT_EQ(Sel(), c.sel);
        ExpectConsistent();
    }
}

// The prompt of an empty masked field takes the template's place while the
// field is unfocused; one entered character brings the template back.
TEST_F(MaskEditTest, PromptShowsInPlaceOfTheTemplateWhileNothingIsEntered) {
    // An unusual colour, so that pixels of exactly this value can be put down to the prompt.
    const COLORREF prompt = RGB(2, 190, 7);
    const COLORREF text = GetGlobalData().colorWindowText;
    CreatePhone();
    CEdit other;
    // A second edit to take the focus, as the prompt is shown only while the masked edit is
    // unfocused.
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 210, 84), &parent, 101));
    edit.SetPrompt(_T("Phone"), prompt);
    other.SetFocus();
    Pump();
    // Redraws the edit and counts the pixels of exactly this colour in its client area. The pixels
    // are read from the parent's surface, so the rectangle goes from client to screen coordinates
    // and then relative to the parent's window corner.
    const auto count = [&](COLORREF color) {
        edit.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump();
        CRect rect, parentRect;
        edit.GetClientRect(rect);
        edit.ClientToScreen(rect);
        parent.GetWindowRect(parentRect);
        rect.OffsetRect(-parentRect.left, -parentRect.top);
        CDC surface;
        surface.CreateCompatibleDC(nullptr);
        // FromHandle gives a temporary wrapper that does not own the bitmap. The old bitmap is
        // selected back afterwards, so the surface is not left tied to this device context.
        CBitmap* old = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(parent.GetSafeHwnd())));
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) n += surface.GetPixel(x, y) == color;
        surface.SelectObject(old);
        return n;
    };
    EXPECT_TRUE(edit.IsDrawPrompt());
    // Only more than none is asked for, since the exact number of pixels depends on the font.
    EXPECT_GT(count(prompt), 0);
    EXPECT_EQ(0, count(text));  // no template under the prompt

    edit.SetFocus();
    Pump();
    // The focus alone removes the prompt, although nothing has been entered yet.
    EXPECT_FALSE(edit.IsDrawPrompt());
    EXPECT_EQ(0, count(prompt));
    TavTypeText(L"5");
    Pump();
    other.SetFocus();
    Pump();
    EXPECT_FALSE(edit.IsDrawPrompt());
    EXPECT_EQ(0, count(prompt));
    // With one digit entered the field is no longer empty, so the text is drawn even though the
    // focus has gone to the other edit.
    EXPECT_GT(count(text), 0);
    ExpectConsistent();
    other.DestroyWindow();
}

// CreatePhone has already given the edit the focus, so it is first moved to the parent; otherwise
// the second SetFocus would change nothing.
TEST_F(MaskEditTest, FocusSelectsTheFirstGroup) {
    CreatePhone();
    parent.SetFocus();
    Pump();
    edit.SetFocus();
    Pump();
    EXPECT_EQ(Sel(), std::make_pair(1, 4));
}

// A selection grown to the left with Shift shows the caret at its start.
TEST_F(MaskEditTest, ShiftHomeAndShiftLeftShowTheCaretAtTheSelectionStart) {
    CreatePhone();
    ASSERT_TRUE(SetText(_T("(123) 456-7890")));
    struct Case {
        const char* name;
        WORD vk;
        int caret;
        std::pair<int, int> sel;
    } cases[] = {
        {"shift+home", VK_HOME, 8, {6, 8}},
        {"shift+left", VK_LEFT, 8, {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetSel(c.caret, c.caret);
        KeyWith(VK_SHIFT, c.vk);
        // Asserted rather than expected, because the caret checks below use these two ends.
        ASSERT_EQ(Sel(), c.sel);
        CPoint caret;
        ASSERT_TRUE(::GetCaretPos(&caret));
        // GetSel reports (6,8) whichever end is the active one, so the caret's pixel position is
        // compared with that of the character. For Shift+Home from 8 it must be at 6, and the next
        // check rules out 8.
        EXPECT_EQ(caret, edit.PosFromChar((UINT)c.sel.first));
        EXPECT_NE(caret, edit.PosFromChar((UINT)c.sel.second));
    }
}

// "A-B" has no placeholder, so all three positions are literals although the mask names a digit
// class for each. Neither editing keys nor characters may change the text.
TEST_F(MaskEditTest, TemplateWithoutEditablePositionsTakesNoKey) {
    ASSERT_TRUE(edit.EnableMask(_T("DDD"), _T("A-B"), _T(' ')));
    CreateEdit();
    edit.SetSel(1, 1);
    for (WORD vk : {(WORD)VK_BACK, (WORD)VK_DELETE, (WORD)'7', (WORD)VK_SPACE}) Key(vk);
    TavTypeText(_T("x9"));
    Pump();
    EXPECT_EQ(edit.GetValueText(), CString(_T("A-B")));
    ExpectConsistent();
}

// Typing "abq" gives A and B. The q becomes Q, which is not among the valid characters, so it is
// dropped and the third position keeps its blank default: "AB ".
TEST_F(MaskEditTest, UppercaseStyleConvertsBeforeTheMaskIsChecked) {
    // "C" takes letters; valid characters allow only upper case.
    ASSERT_TRUE(edit.EnableMask(_T("CCC"), _T("___"), _T(' '), _T("ABCXYZ")));
    CreateEdit(ES_UPPERCASE);
    // Needed because the underscores of the template do not pass with a blank default, which
    // leaves the window empty after creation.
    ASSERT_TRUE(SetText(_T("")));
    edit.SetSel(0, 0);
    TavTypeText(_T("abq"));
    Pump();
    EXPECT_EQ(edit.GetValueText(), CString(_T("AB ")));
    ExpectConsistent();
}

// Committed text of the input method arrives as VK_PACKET key strokes and so
// as WM_CHAR; letters are classified by the platform's classes whatever the
// process locale.
TEST_F(MaskEditTest, InputMethodLettersMeetTheMaskClasses) {
    struct Case {
        LPCTSTR mask;
        LPCTSTR typed;
        LPCTSTR value;
    };
    // A refused character uses up no position: in "+a-" the a is dropped, "-" goes to position 1
    // and position 2 keeps the blank, giving "+- ". The rows also show that A takes letters and
    // digits, and c letters and blanks.
    const Case cases[] = {
        {_T("CCC"), _T("\u00e9\u0436\u00df"), _T("\u00e9\u0436\u00df")},  // é ж ß are letters
        {_T("CCC"), _T("5\u00e9"), _T("\u00e9  ")},                       // a digit is not
        {_T("DDD"), _T("\u00e97"), _T("7  ")},                            // nor a letter a digit
        {_T("AAA"), _T("\u00e97-"), _T("\u00e97 ")},
        {_T("ccc"), _T("\u00e9 \u00e9"), _T("\u00e9 \u00e9")},
        {_T("+++"), _T("+a-"), _T("+- ")},
        {_T("***"), _T("\u00e9#\u4e2d"), _T("\u00e9#\u4e2d")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.mask).GetString());
        CProbeMaskEdit fresh;
        ASSERT_TRUE(fresh.EnableMask(c.mask, _T("___"), _T(' ')));
        ASSERT_TRUE(fresh.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &parent, 102));
        // Brings the window in line with the value first: the template's underscores do not pass
        // with a blank default.
        fresh.SendMessage(WM_SETTEXT, 0, (LPARAM)_T(""));
        fresh.SetFocus();
        Pump();
        // Gaining the focus selects the first group, so the caret is put at the start explicitly.
        fresh.SetSel(0, 0);
        TavTypeText(c.typed);
        Pump();
        EXPECT_EQ(fresh.GetValueText(), CString(c.value));
        EXPECT_EQ(fresh.GetValueText(), fresh.Native());
        fresh.DestroyWindow();
    }
}

// A character the edit takes as no printable one (a line separator, a blank
// to the mask's classes) goes through the native edit and is checked
// afterwards; the value filled up with defaults is shown whole.
TEST_F(MaskEditTest, UnprintableBlankTypedOverASelectionKeepsValueAndTextEqual) {
    // The second EnableMask runs on a live window, which goes on showing the fourteen characters
    // of the phone template while the value already has six. The typed character must bring both
    // to the same text.
    CreatePhone();
    ASSERT_TRUE(edit.EnableMask(_T("dddddd"), _T("__-(_)"), _T('*')));
    edit.SetSel(0, 6);
    TavTypeText(L"\u2028");
    Pump();
    ExpectConsistent();
    // Six is the length of "__-(_)": the value keeps the full length of the template whatever
    // became of the typed character.
    EXPECT_EQ(edit.GetValueText().GetLength(), 6);
}

// ---- text through messages ----------------------------------------------------

TEST_F(MaskEditTest, SetTextAcceptsOnlyWhatTheMaskTakes) {
    struct Case {
        LPCTSTR text;
        BOOL accepted;
        LPCTSTR value;  // afterwards, from "(123) 456-7890"
    };
    // A text is matched position by position, literals included, and is taken whole or not at all.
    // "(55" fits positions 0 to 2, and the rest is filled up with literals and defaults to "(55_)
    // ___-____".
    const Case cases[] = {
        {_T("(555) 123-4567"), TRUE, _T("(555) 123-4567")},
        {_T("(555) 12a-4567"), FALSE, _T("(123) 456-7890")},      // a letter at a digit
        {_T("[555] 123-4567"), FALSE, _T("(123) 456-7890")},      // a foreign literal
        {_T("(555) 123-45678"), FALSE, _T("(123) 456-7890")},     // longer than the template
        {_T("hello, world"), FALSE, _T("(123) 456-7890")},
        {_T("(55"), TRUE, _T("(55_) ___-____")},                  // short: the rest default
        {_T(""), TRUE, kPhoneEmpty},
        {_T("(1_3) ___-___9"), TRUE, _T("(1_3) ___-___9")},       // default characters pass
    };
    CreatePhone();
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        // A known value before every row, so that a refused text can be seen to leave it
        // untouched.
        ASSERT_TRUE(SetText(_T("(123) 456-7890")));
        EXPECT_EQ((BOOL)edit.SendMessage(WM_SETTEXT, 0, (LPARAM)c.text), c.accepted);
        EXPECT_EQ(edit.GetValueText(), CString(c.value));
        ExpectConsistent();
    }
    // Null text is empty text.
    EXPECT_TRUE(edit.SendMessage(WM_SETTEXT, 0, 0));
    EXPECT_EQ(edit.GetValueText(), CString(kPhoneEmpty));
    ExpectConsistent();
}

TEST_F(MaskEditTest, SetTextWithoutLiteralsWhenWritingEnteredOnly) {
    // In this mode a text holds only the characters for the editable positions. Ten digits are
    // dealt out over the groups as 555, 123 and 4567; an eleventh has no position, and a text with
    // its literals is refused too.
    edit.m_bWriteEnteredOnly = TRUE;
    CreatePhone();
    EXPECT_TRUE(edit.SendMessage(WM_SETTEXT, 0, (LPARAM)_T("5551234567")));
    EXPECT_EQ(edit.GetValueText(), CString(_T("(555) 123-4567")));
    EXPECT_FALSE(edit.SendMessage(WM_SETTEXT, 0, (LPARAM)_T("55512345678")));  // eleven digits
    EXPECT_FALSE(edit.SendMessage(WM_SETTEXT, 0, (LPARAM)_T("(555) 123-4567")));
    EXPECT_EQ(edit.GetValueText(), CString(_T("(555) 123-4567")));
    ExpectConsistent();
}

TEST_F(MaskEditTest, GetTextGivesEnteredCharsOrTheFullValue) {
    CreatePhone();
    ASSERT_TRUE(SetText(_T("(555) 12_-4567")));
    CString text;
    edit.m_bReadEnteredOnly = TRUE;
    edit.GetWindowText(text);
    // The ten editable positions without literals; the unfilled position 8 still counts and shows
    // as "_".
    EXPECT_EQ(text, CString(_T("55512_4567")));
    // The reported length must follow the same mode as the text, because callers size their
    // buffers by it.
    EXPECT_EQ(edit.GetWindowTextLength(), 10);
    // With FALSE the unfilled position is left out as well, which leaves nine digits.
    EXPECT_EQ(edit.GetEnteredChars(FALSE), CString(_T("555124567")));
    edit.m_bReadEnteredOnly = FALSE;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(_T("(555) 12_-4567")));
    EXPECT_EQ(edit.GetWindowTextLength(), 14);

    // A short buffer: cut, terminated, the count copied.
    TCHAR buffer[8];
    // Marks the whole buffer, so that a write beyond the given size can be noticed.
    std::fill(std::begin(buffer), std::end(buffer), _T('!'));
    // A size of 4 includes the terminator, so three characters are copied and buffer[4] is the
    // first element that must stay untouched.
    EXPECT_EQ(edit.SendMessage(WM_GETTEXT, 4, (LPARAM)buffer), 3);
    EXPECT_EQ(CString(buffer), CString(_T("(55")));
    EXPECT_EQ(buffer[4], _T('!'));
    EXPECT_EQ(edit.SendMessage(WM_GETTEXT, 0, (LPARAM)buffer), 0);
    EXPECT_EQ(edit.SendMessage(WM_GETTEXT, 4, 0), 0);
}

// ---- clipboard -----------------------------------------------------------------

TEST_F(MaskEditTest, PastesTypeOverOrAreRefused) {
    struct Case {
        const char* name;
        LPCTSTR clip;
        int selStart, selEnd;
        LPCTSTR value;  // from "(___) 456-____"
        int caret;      // -1: selection restored
    };
    // A paste types over the positions from the selection's start and is taken whole or not at
    // all. "123" at 1 fills 1 to 3, but at 0 its first digit meets the bracket. "12345" at 10
    // would need position 14, one past the end. After an accepted paste the caret is at the start
    // of the pasted text, or at 1 when that start is the bracket.
    const Case cases[] = {
        {"three digits into the first group", _T("123"), 1, 1, _T("(123) 456-____"), 1},
        {"before the bracket", _T("123"), 0, 0, _T("(___) 456-____"), -1},
        {"a refused character", _T("12a"), 1, 1, _T("(___) 456-____"), -1},
        {"longer than the template", _T("(123) 456-78901234"), 0, 0, _T("(___) 456-____"), -1},
        {"running past the end", _T("12345"), 10, 10, _T("(___) 456-____"), -1},
        {"the whole number", _T("(987) 654-3210"), 0, 14, _T("(987) 654-3210"), 1},
        {"into the last group", _T("78"), 10, 10, _T("(___) 456-78__"), 10},
        {"nothing on the clipboard", _T(""), 1, 1, _T("(___) 456-____"), 1},
    };
    CreatePhone();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetText(_T("(___) 456-____")));
        PutOnClipboard(c.clip);
        edit.SetSel(c.selStart, c.selEnd);
        KeyWith(VK_CONTROL, 'V');
        EXPECT_EQ(edit.GetValueText(), CString(c.value));
        ExpectConsistent();
        // A refused paste must put back the selection it found, not just leave a caret.
        if (c.caret == -1)
            EXPECT_EQ(Sel(), std::make_pair(c.selStart, c.selEnd));
        else
            EXPECT_EQ(Sel(), std::make_pair(c.caret, c.caret));
    }
}

// As specified: a refused cut keeps the text but has filled the clipboard.
TEST_F(MaskEditTest, CutInsideAGroupIsRefusedButCopied) {
    // Taking out "12" would leave "(3) 456-7890", whose characters no longer line up with the
    // template. The Delete key differs: it shifts characters within the group and fills up with
    // defaults.
    CreatePhone();
    ASSERT_TRUE(SetText(_T("(123) 456-7890")));
    edit.SetSel(1, 3);
    KeyWith(VK_CONTROL, 'X');
    EXPECT_EQ(edit.GetValueText(), CString(_T("(123) 456-7890")));
    ExpectConsistent();
    EXPECT_EQ(ClipboardText(), CString(_T("12")));
    // Clearing is the same road without the clipboard.
    edit.SetSel(6, 8);
    edit.SendMessage(WM_CLEAR);
    EXPECT_EQ(edit.GetValueText(), CString(_T("(123) 456-7890")));
    ExpectConsistent();
}

// Without a template there is no fixed length and no filling with defaults. "3a.1x4" loses a and x
// and becomes "3.14", and Backspace shortens it to "3.1".
TEST_F(MaskEditTest, WithoutAMaskValidCharsGuardTyping) {
    // The grid's set-up for a cell with only a valid-character set.
    ASSERT_TRUE(edit.EnableMask(nullptr, nullptr, _T(' '), _T("0123456789.")));
    CreateEdit();
    edit.SetSel(0, 0);
    TavTypeText(_T("3a.1x4"));
    Pump();
    EXPECT_EQ(edit.GetValueText(), CString(_T("3.14")));
    ExpectConsistent();
    Key(VK_BACK);
    EXPECT_EQ(edit.GetValueText(), CString(_T("3.1")));
    ExpectConsistent();
    // The 5 alone would be valid, but the z makes the whole paste fail. "59" is then added at the
    // caret, which still stands at the end: "3.159".
    PutOnClipboard(_T("5z"));
    KeyWith(VK_CONTROL, 'V');
    EXPECT_EQ(edit.GetValueText(), CString(_T("3.1")));
    PutOnClipboard(_T("59"));
    KeyWith(VK_CONTROL, 'V');
    EXPECT_EQ(edit.GetValueText(), CString(_T("3.159")));
    ExpectConsistent();
}

// ---- mixed input -----------------------------------------------------------------

// A long deterministic run of keys, characters, pastes and cuts: value and
// window text never part, and the literals never move.
TEST_F(MaskEditTest, MixedInputKeepsValueAndWindowTextEqual) {
    CreatePhone();
    unsigned seed = 12345;
    // A small linear congruential generator giving 0 to n-1; n must not be 0. The unsigned
    // arithmetic wraps by definition, and the upper bits are used because the low ones repeat
    // after short periods.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // This list and the one below have seven entries each, matching the next(7) calls that index
    // them; change them together.
    const WORD keys[] = {VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_INSERT};
    const LPCTSTR texts[] = {_T("1"), _T("42"), _T("x"), _T("\u00e9"), _T(" "), _T("(999) 888-7777"), _T("12345678901234567890")};
    for (int step = 0; step < 400; ++step) {
        const int len = edit.GetValueText().GetLength();
        // The range includes len itself, so the caret can also stand behind the last character.
        const int a = (int)next(len + 1), b = (int)next(len + 1);
        edit.SetSel(std::min(a, b), std::max(a, b));
        switch (next(5)) {
        case 0: Key(keys[next(7)]); break;
        case 1: KeyWith(next(2) ? VK_SHIFT : VK_CONTROL, keys[next(7)]); break;
        case 2: TavTypeText(texts[next(7)]); Pump(); break;
        case 3: PutOnClipboard(texts[next(7)]); KeyWith(VK_CONTROL, 'V'); break;
        // Cut and undo set off changes in the native edit, so the control has to check the text
        // again after them.
        default: KeyWith(VK_CONTROL, next(2) ? 'X' : 'Z'); break;
        }
        const CString value = edit.GetValueText();
        // Stops at the first difference, because later steps would only build on a broken state;
        // the step number tells where the run went wrong.
        ASSERT_EQ(CStringA(value), CStringA(edit.Native())) << "step " << step;
        ASSERT_EQ(value.GetLength(), 14) << "step " << step;
        // The positions of "(", ")", the blank and "-" in the phone template.
        for (int i : {0, 4, 5, 9}) ASSERT_EQ(value[i], kPhoneTemplate[i]) << "step " << step;
    }
}

}  // namespace

namespace {

// A parent that destroys the edit when told of a change: the edit touches
// nothing of itself afterwards (the sanitized run sees any use after free).
TEST_F(MaskEditTest, ParentDestroyingTheEditOnChangeIsSurvived) {
    struct Step {
        const char* name;
        int selStart, selEnd;
        LPCTSTR typed;
        WORD vk;
        LPCTSTR clip;
    };
    // Each row takes a different way to a change, and each must really change the text so that
    // EN_CHANGE is sent. The field that is set picks the input: clip first, then typed, then vk.
    const Step steps[] = {
        {"typing", 1, 1, _T("4"), 0, nullptr},
        {"typing over a selection", 1, 3, _T("4"), 0, nullptr},
        {"backspace", 3, 3, nullptr, VK_BACK, nullptr},
        {"delete", 1, 1, nullptr, VK_DELETE, nullptr},
        {"select all, delete", 0, 14, nullptr, VK_DELETE, nullptr},
        {"paste", 1, 1, nullptr, 0, _T("12")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // On the heap, because the parent's handler deletes it in the middle of the edit's own
        // message handling.
        auto* doomed = new CRuzaMaskEdit;
        ASSERT_TRUE(doomed->EnableMask(kPhoneMask, kPhoneTemplate, _T('_')));
        ASSERT_TRUE(doomed->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 103));
        doomed->SendMessage(WM_SETTEXT, 0, (LPARAM)_T("(123) 456-7890"));
        doomed->SetFocus();
        Pump();
        doomed->SetSel(step.selStart, step.selEnd);
        // Kept apart because the object can no longer be asked for its handle once it is deleted.
        const HWND hwnd = doomed->GetSafeHwnd();
        // Installed only after the set-up, so that the initial text cannot set it off. It captures
        // the pointer by reference, so clearing it in the handler is visible to the checks below.
        parent.onNotice = [&doomed](const Notice& n) {
            if (n.message == WM_COMMAND && HIWORD(n.wParam) == EN_CHANGE && doomed != nullptr) {
                // The window goes first, while the C++ object still exists to receive its last
                // messages. The pointer is cleared after the delete, so a further change notice
                // does nothing.
                doomed->DestroyWindow();
                delete doomed;
                doomed = nullptr;
            }
        };
        if (step.clip != nullptr) {
            PutOnClipboard(step.clip);
            KeyWith(VK_CONTROL, 'V');
        } else if (step.typed != nullptr) {
            TavTypeText(step.typed);
            Pump();
        } else {
            Key(step.vk);
        }
        // The handler refers to this iteration's local pointer and must not outlive it.
        parent.onNotice = nullptr;
        // A null pointer proves that the handler ran; without this check a step that caused no
        // change would pass unnoticed.
        EXPECT_EQ(doomed, nullptr) << "the change reached the parent";
        EXPECT_FALSE(::IsWindow(hwnd));
        // Reached only if no change was reported: the edit is then removed here, so that it does
        // not leak or stay behind on the parent for the next row.
        if (doomed != nullptr) {
            doomed->DestroyWindow();
            delete doomed;
        }
    }
}

}  // namespace

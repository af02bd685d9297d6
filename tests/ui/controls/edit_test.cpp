// The layer's edit: the browse button's width, tracking and keys, the file
// and folder modes through the standard dialogs' responder, the calculator
// filter, and the prompt, error text, truncated-prompt tooltip and search
// mode as the screen shows them.
#include "ui/controls/RuzaEdit.h"

#include "ControlsTestSupport.h"

#include "controls/stddlg.h"
#include "ui/foundation/RuzaShellManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "user/sysparams.h"

#include <string>
#include <vector>

using namespace ctltest;

namespace {

// Counts the browse actions and, when asked, refuses balloon tips as an
// edit without them would.
class CProbeEdit : public CRuzaEdit {
public:
    int browses = 0;
    BOOL refuseBalloon = FALSE;
    int balloons = 0;
    // Counts first, then runs the real browse, so a test can check both the number of calls and
    // their effect: a dialog, a new text or a cleared search.
    void OnBrowse() override {
        ++browses;
        CRuzaEdit::OnBrowse();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counted before the refusal, so `balloons` holds attempts and not tips shown. Returning 0
        // is this message's failure answer, and that is what sends the edit on to its message box.
        if (message == EM_SHOWBALLOONTIP) {
            ++balloons;
            if (refuseBalloon) return 0;
        }
        return CRuzaEdit::WindowProc(message, wParam, lParam);
    }
};

// Answers every standard dialog with `answer` and keeps what each showed.
struct EditDialogScript {
    // Copies of the requests, in the order they came. They stay readable after the browse has
    // returned, and a test that browses in a loop clears them before each round.
    std::vector<TAVSTDDIALOG> shown;
    TAVSTDANSWER answer;
    // Static because it is registered as a plain function; the fixture registers its script's
    // address with it, which comes back as `data`. The parameter `answer` hides the member of that
    // name, hence `self->answer`.
    static int Respond(const TAVSTDDIALOG* request, TAVSTDANSWER* answer, void* data) {
        auto* self = static_cast<EditDialogScript*>(data);
        self->shown.push_back(*request);
        *answer = self->answer;
        return TAVSD_ANSWERED;
    }
    // Picks one kind out of the mixed log. The result is a copy, so clearing `shown` later does
    // not disturb it.
    std::vector<TAVSTDDIALOG> Of(TavStdDialogKind kind) const {
        std::vector<TAVSTDDIALOG> found;
        for (const auto& d : shown)
            if (d.kind == kind) found.push_back(d);
        return found;
    }
};

// Holds the modifier down around the key. The pump before the key lets the edit's side see the
// modifier first, and the release at the end keeps Alt from leaking into the keys that follow.
void EditKeyWith(WORD modifier, WORD vk) {
    TavKeyInput(modifier, TRUE);
    Pump();
    Key(vk);
    TavKeyInput(modifier, FALSE);
    Pump();
}

// Prompt and error get uncommon colours of their own, because OnScreen compares pixels exactly and
// a hit must not come from the normal text, background or border.
constexpr COLORREF kEditPromptColor = RGB(1, 200, 3);
constexpr COLORREF kEditErrorColor = RGB(220, 2, 5);

class EditTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Saved before a test can change it: the scale is global and would otherwise carry over
        // into the tests that run next.
        savedScale = GetGlobalData().dpiScale;
        TavSetStdDialogResponder(&EditDialogScript::Respond, &script);
    }
    void TearDown() override {
        // The responder holds a pointer to this fixture's `script`, so it has to be unregistered
        // before the fixture goes away. The windows go next, while the base fixture is still set
        // up.
        TavSetStdDialogResponder(nullptr, nullptr);
        if (edit.GetSafeHwnd() != NULL) edit.DestroyWindow();
        if (other.GetSafeHwnd() != NULL) other.DestroyWindow();
        // Deleting null does nothing, so tests that never made a manager pass through here too.
        // Setting the pointer back to null matters to the folder test, whose first half relies on
        // there being no manager.
        delete g_pShellManager;
        g_pShellManager = nullptr;
        GetGlobalData().dpiScale = savedScale;
        // RemoveDirectoryW removes a directory only when it is empty, which is enough because the
        // tests name files in these folders but never create them.
        for (const std::wstring& folder : folders) ::RemoveDirectoryW(folder.c_str());
        ControlsTest::TearDown();
    }
    // The window is 24 pixels high (10 to 34) and has the control ID 100, which the suggestions
    // test expects to get back from the parent's notice.
    void CreateEdit(int width = 200, DWORD style = WS_BORDER | ES_AUTOHSCROLL) {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 10 + width, 34), &parent, 100));
        Pump();
    }
    // A second control that can take the focus away from the edit.
    void CreateOther() {
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 210, 84), &parent, 101));
        Pump();
    }
    // A fresh folder under the temporary folder, removed after the test.
    std::wstring MakeFolder(const wchar_t* name) {
        wchar_t temp[1024] = {};
        ::GetTempPathW(1024, temp);
        // GetTempPathW returns a path that already ends in a separator, so the name is appended
        // directly.
        std::wstring path = std::wstring(temp) + L"ruza_edit_test_" + name;
        ::CreateDirectoryW(path.c_str(), nullptr);
        folders.push_back(path);
        return path;
    }
    CString Text() {
        CString text;
        edit.GetWindowText(text);
        return text;
    }
    // Asked for at each call and not stored, since the rectangle depends on the button mode in
    // force and is empty without a button.
    CPoint ButtonCentre() const { return edit.GetBrowseButtonRect().CenterPoint(); }
    // The button takes its room out of the client area, so the loss of client width is an
    // independent measure of the button's width.
    int ClientWidth() const {
        CRect client;
        edit.GetClientRect(client);
        return client.Width();
    }
    // Pixels of the colour in the edit's window rectangle on the parent's
    // surface, after a full repaint.
    int OnScreen(COLORREF color) {
        // RDW_FRAME is needed because the border and the browse button lie outside the client
        // area; without it their pixels could be left from an earlier state.
        edit.RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump();
        CRect rect, parentRect;
        edit.GetWindowRect(rect);
        parent.GetWindowRect(parentRect);
        // The surface starts at the parent window's corner, while GetWindowRect gives screen
        // coordinates. With the parent at (100, 50), an edit at (110, 60) is read from (10, 10).
        rect.OffsetRect(-parentRect.left, -parentRect.top);
        CDC surface;
        surface.CreateCompatibleDC(nullptr);
        CBitmap* old = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(parent.GetSafeHwnd())));
        int count = 0;
        // The match is exact, so blended pixels at the edges of glyphs do not count. Tests
        // therefore ask for zero, for more than zero or for a change, and not for a fixed number.
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (surface.GetPixel(x, y) == color) ++count;
        // The surface bitmap belongs to the parent window and is only borrowed here, so it is
        // selected out before the DC is destroyed.
        surface.SelectObject(old);
        return count;
    }

    CProbeEdit edit;
    CRuzaEdit other;
    EditDialogScript script;
    double savedScale = 1.0;
    std::vector<std::wstring> folders;
};

// ---------------------------------------------------------------- the button

TEST_F(EditTest, WithoutAButtonTheEditKeepsItsWidthAndIgnoresAltDown) {
    CreateEdit();
    // The width without a button is the reference for both later checks: 20 less while the button
    // is on, and exactly this again once it is off.
    const int width = ClientWidth();
    edit.SetFocus();
    Pump();
    EditKeyWith(VK_MENU, VK_DOWN);
    EXPECT_EQ(0, edit.browses);
    EXPECT_TRUE(edit.GetBrowseButtonRect().IsRectEmpty());
    // No point of the window answers as the button's border.
    CRect window;
    edit.GetWindowRect(window);
    for (int x = window.left + 1; x < window.right - 1; x += 3) {  // inside the border
        EXPECT_NE(HTBORDER, edit.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, window.CenterPoint().y))) << x;
    }
    edit.EnableBrowseButton(TRUE, _T("..."));
    EXPECT_EQ(width - 20, ClientWidth());
    // The button answers hit tests as HTBORDER. Five pixels in from the right edge is past the
    // one-pixel border and well within the 20 pixels of the button.
    EXPECT_EQ(HTBORDER,
              edit.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.right - 5, window.CenterPoint().y)));
    edit.EnableBrowseButton(FALSE);
    EXPECT_EQ(width, ClientWidth());
}

TEST_F(EditTest, ButtonWidthFollowsTheImageAndTheScale) {
    // The widths agree with the larger of 20 times the scale and, with an image, 8 times the scale
    // plus 16. For the calculator at 1.25 that is 25 against 26, so 26; at 2.0 it is 40 against
    // 32, so 40.
    struct Case {
        double scale;
        int mode;  // 1 label, 2 calculator
        int width;
    } cases[] = {{1.0, 1, 20}, {1.0, 2, 24}, {1.25, 1, 25}, {1.25, 2, 26}, {2.0, 2, 40}};
    for (const Case& c : cases) {
        GetGlobalData().dpiScale = c.scale;
        // A new edit for each case, created after the scale is set, so neither the scale nor the
        // button of the previous case can affect the measured width.
        CProbeEdit probe;
        ASSERT_TRUE(probe.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 34), &parent, 100));
        CRect client;
        probe.GetClientRect(client);
        const int full = client.Width();
        if (c.mode == 1) probe.EnableBrowseButton(TRUE, _T("..."));
        else probe.EnableCalculatorButton();
        probe.GetClientRect(client);
        EXPECT_EQ(c.width, probe.GetBrowseButtonWidth()) << c.scale << " mode " << c.mode;
        EXPECT_EQ(full - c.width, client.Width()) << c.scale << " mode " << c.mode;
        EXPECT_EQ(c.width, probe.GetBrowseButtonRect().Width());
        probe.DestroyWindow();
    }
}

TEST_F(EditTest, ButtonTracksHotPressedAndReleaseThroughTheMouse) {
    CreateEdit();
    edit.EnableBrowseButton(TRUE, _T("..."));
    const CPoint button = ButtonCentre();
    // A point in the text area at the left, far from the button, which sits at the right edge.
    const CPoint inside(20, 10);

    MouseMove(edit, button);
    EXPECT_TRUE(edit.IsBrowseButtonHot());
    // Hovering already takes the capture. With it the edit goes on receiving moves once the
    // pointer is off the button, and so can drop the hot state.
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetCapture());
    // Leaving without a press lets the mouse go.
    MouseMove(edit, inside);
    EXPECT_FALSE(edit.IsBrowseButtonHot());
    EXPECT_EQ(NULL, ::GetCapture());

    // Press, drag off and back: pressed follows the pointer.
    MouseMove(edit, button);
    MouseDown(edit, button);
    EXPECT_TRUE(edit.IsBrowseButtonPressed());
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    MouseMove(edit, inside);
    EXPECT_FALSE(edit.IsBrowseButtonPressed());
    MouseMove(edit, button);
    EXPECT_TRUE(edit.IsBrowseButtonPressed());
    // Releasing over the button runs the action once and also ends hot state and capture, although
    // the pointer has not moved away. A new hover needs a new mouse move, as the next step makes.
    MouseUp(edit, button);
    EXPECT_EQ(1, edit.browses);
    EXPECT_FALSE(edit.IsBrowseButtonPressed());
    EXPECT_FALSE(edit.IsBrowseButtonHot());
    EXPECT_EQ(NULL, ::GetCapture());

    // Released elsewhere: no action.
    MouseMove(edit, button);
    MouseDown(edit, button);
    MouseMove(edit, inside);
    MouseUp(edit, inside);
    EXPECT_EQ(1, edit.browses);

    // Cancel mode ends a press.
    MouseMove(edit, button);
    MouseDown(edit, button);
    edit.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(edit.IsBrowseButtonPressed());
    EXPECT_EQ(NULL, ::GetCapture());
    // The button-up that arrives after the cancel must find no press to complete, so the count
    // stays at 1.
    MouseUp(edit, button);
    EXPECT_EQ(1, edit.browses);
}

TEST_F(EditTest, AltDownAndAltRightBrowse) {
    CreateEdit();
    edit.EnableBrowseButton(TRUE, _T("..."));
    edit.SetFocus();
    Pump();
    EditKeyWith(VK_MENU, VK_DOWN);
    EXPECT_EQ(1, edit.browses);
    EditKeyWith(VK_MENU, VK_RIGHT);
    EXPECT_EQ(2, edit.browses);
    // Another arrow with the same modifier leaves the count at 2, which shows that Alt alone does
    // not turn an arrow key into a browse.
    EditKeyWith(VK_MENU, VK_UP);
    EXPECT_EQ(2, edit.browses);
}

TEST_F(EditTest, DefaultBrowseImagesLoadAndTheLabelIsTheFallback) {
    CreateEdit();
    edit.EnableFileBrowseButton();
    EXPECT_EQ(3, edit.GetBrowseImageCount());
    EXPECT_EQ(24, edit.GetBrowseButtonWidth());  // margin 8 + the 16-pixel image
    // A custom button with a label draws the label in the button text colour.
    edit.EnableBrowseButton(TRUE, _T("..."));
    // Switching to a labelled button drops the three images loaded for the file mode, so the label
    // is what gets drawn.
    EXPECT_EQ(0, edit.GetBrowseImageCount());
    EXPECT_GT(OnScreen(GetGlobalData().colorButtonText), 0);
}

// ---------------------------------------------------------------- file and folder

TEST_F(EditTest, FileModeSplitsTheTextIntoFolderAndName) {
    // The dialog starts only in folders that exist: make one.
    const std::wstring folder = MakeFolder(L"files");
    wchar_t cwd[1024] = {};
    ::GetCurrentDirectoryW(1024, cwd);
    std::wstring current = cwd;
    // The current directory ends in a backslash only when it is a root, and the expected initial
    // folder always ends in one, so it is added just where it is absent.
    if (current.back() != L'\\') current += L'\\';
    struct Case {
        std::wstring text, initialDir, fileName;
    } cases[] = {
        {folder + L"\\report.pdf", folder + L"\\", L"report.pdf"},
        {folder, folder + L"\\", L""},  // a folder is the initial folder
        {L"report.pdf", current, L"report.pdf"},
        {L"", current, L""},
    };
    CreateEdit();
    edit.EnableFileBrowseButton(_T("pdf"), _T("PDF File(*.PDF)|*.PDF||"));
    // A cancelled dialog leaves the text alone, so each case can check that the browse itself
    // changed nothing.
    script.answer.result = IDCANCEL;
    for (const Case& c : cases) {
        script.shown.clear();
        edit.SetWindowText(c.text.c_str());
        edit.SendMessage(EM_SETMODIFY, FALSE);
        // Notices caused by setting the text are delivered here and then cleared. In the other
        // order they would be counted against the browse.
        Pump();
        parent.notices.clear();
        edit.OnBrowse();
        const auto files = script.Of(TAVSD_FILEOPEN);
        ASSERT_EQ(1u, files.size()) << c.text;
        EXPECT_EQ(c.initialDir, files[0].initialDir) << c.text;
        EXPECT_EQ(c.fileName, files[0].fileName) << c.text;
        EXPECT_EQ(L"pdf", files[0].defExt);
        // Cancelled: text, modified flag and parent untouched.
        EXPECT_EQ(CString(c.text.c_str()), Text());
        EXPECT_FALSE(edit.SendMessage(EM_GETMODIFY));
        // The browse posts its notices, so they reach the parent only when messages are pumped.
        // Without this the loop below would find nothing even if some had been sent.
        Pump();
        for (UINT code : parent.Commands(edit.GetSafeHwnd())) {
            EXPECT_NE((UINT)EN_CHANGE, code) << c.text;
            EXPECT_NE((UINT)EN_UPDATE, code) << c.text;
        }
    }
}

TEST_F(EditTest, AChosenFileReplacesTheTextAndTellsTheParentOnce) {
    CreateEdit();
    edit.EnableFileBrowseButton();
    edit.SetWindowText(_T("C:\\a\\old.txt"));
    Pump();
    parent.notices.clear();
    edit.SendMessage(EM_SETMODIFY, FALSE);
    script.answer.result = IDOK;
    script.answer.files = {L"C:\\a\\new.txt"};
    MouseMove(edit, ButtonCentre());
    Click(edit, ButtonCentre());
    EXPECT_EQ(_T("C:\\a\\new.txt"), Text());
    EXPECT_TRUE(edit.SendMessage(EM_GETMODIFY));
    const std::vector<UINT> codes = parent.Commands(edit.GetSafeHwnd());
    // The text change itself, then the two posted by the browse.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(EN_CHANGE, codes[codes.size() - 2]);
    EXPECT_EQ(EN_UPDATE, codes.back());
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());

    // The same path again: nothing changes, nothing is sent.
    parent.notices.clear();
    edit.SendMessage(EM_SETMODIFY, FALSE);
    // The script still answers with new.txt, which now equals the text. The accepted dialog must
    // then behave like a cancelled one: no notice and no modified flag.
    edit.OnBrowse();
    Pump();
    for (UINT code : parent.Commands(edit.GetSafeHwnd())) {
        EXPECT_NE((UINT)EN_CHANGE, code);
        EXPECT_NE((UINT)EN_UPDATE, code);
    }
    EXPECT_FALSE(edit.SendMessage(EM_GETMODIFY));
}

TEST_F(EditTest, IllegalFileNamesShowABalloonAndOpenNoDialog) {
    CreateEdit();
    edit.EnableFileBrowseButton();
    for (const TCHAR* name : {_T("C:\\a*b.txt"), _T("a?.txt"), _T("<x>"), _T("a|b"), _T("*")}) {
        script.shown.clear();
        // Reset for each name, so the expected 1 means one balloon per browse and not a running
        // total.
        edit.balloons = 0;
        edit.SetWindowText(name);
        edit.OnBrowse();
        EXPECT_TRUE(script.Of(TAVSD_FILEOPEN).empty()) << name;
        EXPECT_TRUE(script.Of(TAVSD_MESSAGEBOX).empty()) << name;
        EXPECT_EQ(1, edit.balloons) << name;
        EXPECT_EQ(CString(name), Text());
    }
}

TEST_F(EditTest, IllegalFileNameFallsBackToAMessageBoxWithoutBalloons) {
    CreateEdit();
    edit.EnableFileBrowseButton();
    edit.refuseBalloon = TRUE;
    edit.SetWindowText(_T("C:\\a*b.txt"));
    script.answer.result = IDOK;
    edit.OnBrowse();
    const auto boxes = script.Of(TAVSD_MESSAGEBOX);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"C:\\a*b.txt\r\nIncorrect filename.", boxes[0].text);
    // Only the icon bits are compared, so the buttons and other options of the box are left open.
    EXPECT_EQ((DWORD)MB_ICONEXCLAMATION, boxes[0].flags & MB_ICONMASK);
    EXPECT_TRUE(script.Of(TAVSD_FILEOPEN).empty());
}

TEST_F(EditTest, FolderModeNeedsTheShellManager) {
    CreateEdit();
    CreateOther();
    const std::wstring start = MakeFolder(L"start"), chosen = MakeFolder(L"chosen");
    edit.EnableFolderBrowseButton(_T("Pick one"));
    EXPECT_EQ(3, edit.GetBrowseImageCount());
    edit.SetWindowText(start.c_str());
    // The focus is put elsewhere first, so that finding it on the edit after the browse proves the
    // browse moved it.
    other.SetFocus();
    script.answer.result = IDOK;
    // The script is ready to accept before the first browse, so an unchanged text there means that
    // no dialog was asked for, not that one was cancelled.
    script.answer.folder = chosen;

    // Without a shell manager only the focus moves.
    edit.OnBrowse();
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(CString(start.c_str()), Text());
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());

    // The global pointer owns the manager from here on, and TearDown deletes it.
    g_pShellManager = new CRuzaShellManager;
    edit.OnBrowse();
    const auto folders = script.Of(TAVSD_FOLDER);
    ASSERT_EQ(1u, folders.size());
    // Compares just the leading part, so a separator added after the folder's name is accepted.
    EXPECT_EQ(start, folders[0].initialDir.substr(0, start.size()));
    EXPECT_EQ(L"Pick one", folders[0].text);
    EXPECT_EQ(CString(chosen.c_str()), Text());
    EXPECT_TRUE(edit.SendMessage(EM_GETMODIFY));
}

// ---------------------------------------------------------------- calculator filter

TEST_F(EditTest, CalculatorModeFiltersTypedCharacters) {
    // For "1.5,2" the point is taken as the separator, the comma is dropped because there is one
    // already, and the 2 still passes, giving "1.52". A refused character is skipped without
    // ending the input.
    struct Case {
        const wchar_t* typed;
        const TCHAR* result;
    } cases[] = {
        {L"12a3", _T("123")},
        {L"-5-", _T("-5")},      // a minus only once
        {L"5-", _T("5")},        // and only at the start
        {L"1.5,2", _T("1.52")},  // one decimal separator of either kind
        {L"1,5.", _T("1,5")},
        {L"7 x", _T("7")},
    };
    CreateEdit();
    edit.EnableCalculatorButton();
    edit.SetFocus();
    for (const Case& c : cases) {
        // Each case starts from an empty text, because the rules for the minus and the separator
        // depend on what is already there.
        edit.SetWindowText(_T(""));
        TavTypeText(c.typed);
        Pump();
        EXPECT_EQ(CString(c.result), Text()) << c.typed;
    }
    // Backspace is a control character: it passes.
    edit.SetWindowText(_T("12"));
    // Puts the caret behind the last digit; at the start of the text Backspace would have nothing
    // to delete.
    edit.SetSel(2, 2);
    Key(VK_BACK);
    EXPECT_EQ(_T("1"), Text());
}

// ---------------------------------------------------------------- prompt and error

TEST_F(EditTest, PromptShowsOnlyWhileEmptyAndUnfocused) {
    CreateEdit();
    CreateOther();
    edit.SetPrompt(_T("Search"), kEditPromptColor);
    other.SetFocus();
    Pump();
    EXPECT_TRUE(edit.IsDrawPrompt());
    EXPECT_GT(OnScreen(kEditPromptColor), 0);

    edit.SetFocus();
    Pump();
    EXPECT_FALSE(edit.IsDrawPrompt());
    EXPECT_EQ(0, OnScreen(kEditPromptColor));

    TavTypeText(L"abc");
    Pump();
    // With the focus gone again, the typed text is the one thing left that can hold the prompt
    // back.
    other.SetFocus();
    Pump();
    EXPECT_FALSE(edit.IsDrawPrompt());
    EXPECT_EQ(0, OnScreen(kEditPromptColor));

    // Emptied by code while unfocused: the prompt has to return without a focus change to trigger
    // it.
    edit.SetWindowText(_T(""));
    Pump();
    EXPECT_TRUE(edit.IsDrawPrompt());
    EXPECT_GT(OnScreen(kEditPromptColor), 0);
}

TEST_F(EditTest, PromptColourDefaultsToTheLightTextColour) {
    CreateEdit();
    CreateOther();
    edit.SetPrompt(_T("Search"));
    other.SetFocus();
    Pump();
    EXPECT_GT(OnScreen(GetGlobalData().colorPromptText), 0);
}

TEST_F(EditTest, ErrorTextCoversTheTextUntilItChanges) {
    CreateEdit();
    CreateOther();
    edit.SetWindowText(_T("WWWW"));
    const COLORREF text = GetGlobalData().colorWindowText;
    other.SetFocus();
    Pump();
    // The count before the error is the reference for the comparison below. It must be above zero,
    // or a drop could not be seen.
    const int textPixels = OnScreen(text);
    ASSERT_GT(textPixels, 0);
    edit.SetErrorMessage(_T("Bad"), kEditErrorColor);
    // An error is drawn in the prompt's place even though the edit holds text, so this state does
    // not by itself mean that the edit is empty.
    EXPECT_TRUE(edit.IsDrawPrompt());
    EXPECT_GT(OnScreen(kEditErrorColor), 0);
    EXPECT_LT(OnScreen(text), textPixels);  // the text is hidden under the error

    edit.SetFocus();
    Pump();
    TavTypeText(L"x");
    Pump();
    EXPECT_TRUE(edit.GetErrorMessage().IsEmpty());
    // Checked unfocused again, the same state in which the error was visible before, so zero
    // pixels follow from the cleared message and not from the focus.
    other.SetFocus();
    Pump();
    EXPECT_EQ(0, OnScreen(kEditErrorColor));
}

TEST_F(EditTest, TruncatedPromptBecomesATooltip) {
    CreateEdit(60);
    CreateOther();
    other.SetFocus();
    edit.SetPrompt(_T("Type the name of the file to look for"), kEditPromptColor);
    // Called for its repaint; the count is not used. Truncation and tooltip are looked at after
    // the prompt has been drawn in the 60-pixel edit.
    OnScreen(kEditPromptColor);
    EXPECT_TRUE(edit.IsPromptTruncated());
    ASSERT_NE(nullptr, edit.GetPromptToolTip());
    // The tip asks for its text: the whole prompt.
    NMTTDISPINFO info = {};
    info.hdr.hwndFrom = edit.GetPromptToolTip()->GetSafeHwnd();
    info.hdr.idFrom = 1;
    info.hdr.code = TTN_NEEDTEXT;
    edit.SendMessage(WM_NOTIFY, 1, (LPARAM)&info);
    ASSERT_NE(nullptr, info.lpszText);
    EXPECT_STREQ(_T("Type the name of the file to look for"), info.lpszText);

    // A prompt that fits makes no tooltip.
    CProbeEdit wide;
    ASSERT_TRUE(wide.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 100, 390, 124), &parent, 102));
    wide.SetPrompt(_T("Name"), kEditPromptColor);
    wide.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_FALSE(wide.IsPromptTruncated());
    EXPECT_EQ(nullptr, wide.GetPromptToolTip());
    wide.DestroyWindow();
}

// ---------------------------------------------------------------- search mode

TEST_F(EditTest, SearchModeShowsItsGlyphsAndItsButtonClears) {
    CreateEdit();
    CreateOther();
    edit.EnableSearchMode(TRUE, _T("Find"), kEditPromptColor);
    EXPECT_TRUE(edit.HasSearchGlyphs());
    EXPECT_EQ((int)CRuzaEdit::BrowseMode_Default, edit.GetMode());
    other.SetFocus();
    Pump();
    EXPECT_GT(OnScreen(kEditPromptColor), 0);

    edit.SetWindowText(_T("abc"));
    MouseMove(edit, ButtonCentre());
    Click(edit, ButtonCentre());
    EXPECT_EQ(_T(""), Text());
    // Clearing runs through the same OnBrowse as the dialogs do, so an override sees the click in
    // search mode too.
    EXPECT_EQ(1, edit.browses);
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());

    // Leaving search mode also takes the browse mode back to none, so the button goes together
    // with the glyphs.
    edit.EnableSearchMode(FALSE);
    EXPECT_FALSE(edit.HasSearchGlyphs());
    EXPECT_EQ((int)CRuzaEdit::BrowseMode_None, edit.GetMode());
}

// ---------------------------------------------------------------- own colours

TEST_F(EditTest, OwnColoursPaintBackgroundTextAndTheBorderByFocus) {
    const COLORREF background = RGB(250, 240, 10), text = RGB(10, 20, 200);
    const COLORREF border = RGB(200, 10, 150), focusedBorder = RGB(10, 160, 60);
    CreateEdit();
    CreateOther();
    edit.SetWindowText(_T("WWW"));
    edit.SetColors(background, text, kNoColor, border, focusedBorder);
    other.SetFocus();
    Pump();
    EXPECT_GT(OnScreen(background), 0);
    EXPECT_GT(OnScreen(text), 0);
    EXPECT_GT(OnScreen(border), 0);
    // The two border colours exclude each other: whichever matches the focus is painted and the
    // other leaves no pixel. The mirrored check follows after the focus moves.
    EXPECT_EQ(0, OnScreen(focusedBorder));
    edit.SetFocus();
    Pump();
    EXPECT_GT(OnScreen(focusedBorder), 0);
    EXPECT_EQ(0, OnScreen(border));
    // Without colours the defaults come back.
    edit.SetColors(kNoColor, kNoColor);
    EXPECT_EQ(0, OnScreen(background));
    EXPECT_EQ(0, OnScreen(text));
}

// ---------------------------------------------------------------- suggestions

TEST_F(EditTest, SuggestionsComeFromTheParent) {
    CreateEdit();
    WPARAM askedId = 0;
    std::vector<CString> give;
    // The parent supplies the suggestions: the edit passes its control ID in wParam and the list
    // to fill in lParam, and reads the list when the notice returns. `give` is captured by
    // reference, so changing it later changes the answer.
    parent.onNotice = [&](const Notice& n) {
        if (n.message != RUZA_EDIT_ON_FILL_AUTOCOMPLETE_LIST) return;
        askedId = n.wParam;
        auto* list = (CStringList*)n.lParam;
        for (const CString& s : give) list->AddTail(s);
    };
    CStringList list;
    // The parent adds nothing here, and an empty list is reported as FALSE. The ID checked next
    // shows that the parent was asked all the same.
    EXPECT_FALSE(edit.OnGetAutoCompleteList(_T("a"), list));
    EXPECT_EQ(100u, askedId);
    give = {_T("alpha"), _T("apple")};
    EXPECT_TRUE(edit.OnGetAutoCompleteList(_T("a"), list));
    // The first call left the list empty, so exactly the two new entries are in it, in the order
    // the parent added them.
    ASSERT_EQ(2, (int)list.GetCount());
    EXPECT_EQ(_T("alpha"), list.GetHead());
}

}  // namespace

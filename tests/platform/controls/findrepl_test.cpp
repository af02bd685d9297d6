// The modeless find and replace dialogs and FINDMSGSTRING.
#include "controls/commdlg.h"
#include "controls/controls.h"
#include "tests/platform/controls/stddlg_fixture.h"

#include <functional>

namespace {

// What the owner saw of each FINDMSGSTRING.
struct Request {
    DWORD flags;
    // Copied into strings because the message brings pointers into findBuf and replBuf, which Make
    // and the dialog overwrite later.
    std::wstring find, replace;
};

// A test fills fr with Make, opens a dialog on it and pumps; the handler from SetUp then turns the
// owner's messages into entries of requests.
class FindTest : public sdtest::StdDialogTest {
protected:
    void SetUp() override {
        sdtest::StdDialogTest::SetUp();
        owner = Top(50, 50, 600, 500);
        SetActiveWindow(owner);
        // The number is handed out at run time, so it is no constant and has to be known before
        // the handler compares it.
        findMsg = RegisterWindowMessageW(FINDMSGSTRINGW);
        itest::OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
            if (h == owner && m == findMsg) {
                auto* fr = (FINDREPLACEW*)l;
                // lParam must be the caller's own structure, not a copy, so the tests store Make's
                // result in fr before they open a dialog. The lambda's local fr hides the member,
                // hence this->fr.
                EXPECT_EQ(fr, &this->fr);
                requests.push_back(Request{fr->Flags, fr->lpstrFindWhat,
                                           fr->lpstrReplaceWith ? fr->lpstrReplaceWith : L""});
            }
            return false;
        };
    }
    // Returned by value, yet the text pointers lead to the fixture's buffers, so the copy in fr
    // stays valid. Both texts must fit in 64 characters with the terminator, and a second call
    // replaces the text behind an earlier structure.
    FINDREPLACEW Make(DWORD flags, const wchar_t* find, const wchar_t* repl = nullptr) {
        wcscpy(findBuf, find);
        wcscpy(replBuf, repl ? repl : L"");
        FINDREPLACEW f{};
        f.lStructSize = sizeof f;
        f.hwndOwner = owner;
        f.Flags = flags;
        f.lpstrFindWhat = findBuf;
        f.wFindWhatLen = 64;
        f.lpstrReplaceWith = replBuf;
        f.wReplaceWithLen = 64;
        return f;
    }
    // The owner's loop: dialog messages of the modeless dialog first.
    void PumpWith(HWND dlg) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // A handled message may destroy the dialog, as Escape does, so the handle is tested
            // again every time round. What IsDialogMessageW has taken must not be dispatched a
            // second time.
            if (IsWindow(dlg) && IsDialogMessageW(dlg, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }

    UINT findMsg = 0;
    wchar_t findBuf[64], replBuf[64];
    // A modeless dialog still uses the structure after FindTextW has returned, so it lives as long
    // as the fixture.
    FINDREPLACEW fr{};
    std::vector<Request> requests;
};

TEST_F(FindTest, FindNextSendsTheRegisteredMessage) {
    fr = Make(FR_DOWN | FR_MATCHCASE, L"abc");
    HWND dlg = FindTextW(&fr);
    ASSERT_NE(dlg, nullptr);
    PumpWith(dlg);
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_TRUE(IsWindowVisible(dlg));
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].kind, TAVSD_FIND);
    EXPECT_EQ(script.asked[0].text, L"abc");
    EXPECT_EQ(script.asked[0].flags, (DWORD)(FR_DOWN | FR_MATCHCASE));

    // The initial state shows in the controls; typing replaces the text.
    EXPECT_EQ(SendDlgItemMessageW(dlg, chx2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageW(dlg, rad2, BM_GETCHECK, 0, 0), BST_CHECKED);
    SetFocus(GetDlgItem(dlg, edt1));
    // Selects the whole text, so that typing replaces "abc" instead of adding to it.
    SendDlgItemMessageW(dlg, edt1, EM_SETSEL, 0, -1);
    TavTypeText(L"needle");
    PumpWith(dlg);
    ClickItem(dlg, chx1);  // whole word on
    PumpWith(dlg);
    ClickItem(dlg, IDOK);  // Find Next
    PumpWith(dlg);
    ASSERT_EQ(requests.size(), 1u);
    // Down and match case come from the structure, whole word from the click on chx1, and
    // FR_FINDNEXT tells which button was pressed.
    EXPECT_EQ(requests[0].flags, (DWORD)(FR_FINDNEXT | FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD));
    EXPECT_EQ(requests[0].find, L"needle");
    EXPECT_TRUE(IsWindow(dlg));

    // An empty text disables Find Next; Escape ends the dialog with FR_DIALOGTERM.
    SetDlgItemTextW(dlg, edt1, L"");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
    // Keys go to the window with the focus, so it must be inside the dialog for Escape to reach
    // it; Find Next, clicked last, is now disabled.
    SetFocus(GetDlgItem(dlg, edt1));
    TavKeyInput(VK_ESCAPE, TRUE);
    TavKeyInput(VK_ESCAPE, FALSE);
    PumpWith(dlg);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].flags & FR_DIALOGTERM);
    EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(FindTest, ReplaceButtonsAndHiddenOptions) {
    fr = Make(FR_HIDEWHOLEWORD | FR_NOMATCHCASE, L"old", L"new");
    HWND dlg = ReplaceTextW(&fr);
    ASSERT_NE(dlg, nullptr);
    PumpWith(dlg);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, chx1)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, chx2)));
    struct Case {
        int button;
        DWORD request;
    };
    for (const Case& c : {Case{psh1, FR_REPLACE}, Case{psh2, FR_REPLACEALL}, Case{IDOK, FR_FINDNEXT}}) {
        requests.clear();
        // Sent and not posted, so the owner has the request before SendMessageW returns and
        // nothing needs pumping.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, c.button));
        ASSERT_EQ(requests.size(), 1u);
        // The mask drops option bits such as FR_HIDEWHOLEWORD but would show an action left over
        // from the button before, say FR_REPLACE still set at Replace All.
        EXPECT_EQ(requests[0].flags & (FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM), c.request);
        EXPECT_EQ(requests[0].find, L"old");
        EXPECT_EQ(requests[0].replace, L"new");
    }
    DestroyWindow(dlg);
}

TEST_F(FindTest, AnsweredRequestReachesTheOwnerFromAHiddenDialog) {
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->flags = FR_FINDNEXT | FR_WHOLEWORD;
        a->findWhat = L"answered";
        return true;
    };
    fr = Make(FR_DOWN, L"x");
    HWND dlg = FindTextW(&fr);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(IsWindowVisible(dlg));
    PumpWith(dlg);
    ASSERT_EQ(requests.size(), 1u);
    // The answer's flags replace those of the structure: FR_DOWN, given to Make, is gone.
    EXPECT_EQ(requests[0].flags, (DWORD)(FR_FINDNEXT | FR_WHOLEWORD));
    EXPECT_EQ(requests[0].find, L"answered");
    EXPECT_TRUE(script.shown.empty());

    // An answer that closes: FR_DIALOGTERM, then the window is gone.
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->flags = FR_DIALOGTERM;
        return true;
    };
    requests.clear();
    fr = Make(0, L"y");
    dlg = FindTextW(&fr);
    PumpWith(dlg);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].flags, (DWORD)FR_DIALOGTERM);
    EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(FindTest, BadStructuresFail) {
    struct Case {
        const char* name;
        std::function<void(FINDREPLACEW&)> spoil;
        DWORD error;
    };
    const Case cases[] = {
        {"size", [](FINDREPLACEW& f) { f.lStructSize = 4; }, CDERR_STRUCTSIZE},
        {"no owner", [](FINDREPLACEW& f) { f.hwndOwner = nullptr; }, CDERR_DIALOGFAILURE},
        {"no buffer length", [](FINDREPLACEW& f) { f.wFindWhatLen = 0; }, FRERR_BUFFERLENGTHZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the one spoiled field is the only cause of the error.
        fr = Make(0, L"a");
        c.spoil(fr);
        EXPECT_EQ(FindTextW(&fr), nullptr);
        EXPECT_EQ(CommDlgExtendedError(), c.error);
    }
    fr = Make(0, L"a");
    fr.wReplaceWithLen = 0;
    EXPECT_EQ(ReplaceTextW(&fr), nullptr);
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FRERR_BUFFERLENGTHZERO);
}

}  // namespace

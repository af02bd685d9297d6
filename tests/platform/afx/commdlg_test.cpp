// The class library's common dialogs and AfxMessageBox over the platform's
// standard dialogs, answered through the responder.
#include "afx/afx.h"
#include "afx/commdlg.h"
#include "controls/controls.h"
#include "controls/stddlg.h"
#include "tests/platform/controls/stddlg_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using sdtest::Script;

// Base of the dialog tests: a test sets script.answer, runs a dialog, and then reads from
// script.asked what the dialog requested. The responder is global and holds a pointer to this
// fixture's script, so it is installed before each test and removed before the script is
// destroyed.
class CommDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        TavSetStdDialogResponder(&Script::Proc, &script);
    }
    void TearDown() override { TavSetStdDialogResponder(nullptr, nullptr); }
    // Handles what is already queued and returns when the queue is empty, so it cannot block a
    // test.
    static void Pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    Script script;
};

int g_procCalls = 0;
// Stands in for the whole message box. It ignores its arguments and answers with a value the
// script is not set to give, so the result shows which path was taken.
int CustomBox(HWND, LPCTSTR, LPCTSTR, UINT) {
    ++g_procCalls;
    return IDRETRY;
}

TEST_F(CommDlgTest, AfxMessageBoxReachesTheBox) {
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDYES;
        return true;
    };
    EXPECT_EQ(AfxMessageBox(_T("Are you sure you want to stop the saving process ?"), MB_YESNO), IDYES);
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].kind, TAVSD_MESSAGEBOX);
    EXPECT_EQ(script.asked[0].text, L"Are you sure you want to stop the saving process ?");
    EXPECT_EQ(script.asked[0].flags, (DWORD)MB_YESNO);
    // MB_YESNO is turned into the list of button ids the responder may choose from.
    EXPECT_EQ(script.asked[0].buttons, (std::vector<int>{IDYES, IDNO}));

    // An installed box still takes precedence.
    TAVMESSAGEBOXPROC old = TavSetMessageBoxProc(&CustomBox);
    EXPECT_EQ(AfxMessageBox(_T("x"), MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(g_procCalls, 1);
    // Still one request: the installed procedure answered before the responder was asked.
    EXPECT_EQ(script.asked.size(), 1u);
    // The procedure is global, so leaving it installed would divert the message boxes of later
    // tests.
    TavSetMessageBoxProc(old);
}

TEST_F(CommDlgTest, FileDialogAsTheWizardUsesIt) {
    // The filter string is made of pairs, a label and then a pattern, separated by bars and closed
    // by a double bar; this one yields a single pair.
    CFileDialog dlg(TRUE, nullptr, nullptr, 0x280206, _T("PDF File(*.PDF)|*.PDF||"));
    dlg.m_ofn.lpstrTitle = _T("Select file(s) to repair");
    // The dialog writes its result into this buffer and the path getters read it from there, so it
    // has to stay alive as long as dlg is queried. At this size it belongs on the heap rather than
    // the stack.
    std::unique_ptr<TCHAR[]> buffer(new TCHAR[1000000]);
    // The buffer is input as well as output: its text is the initial file name. It must be
    // terminated before the first run and emptied again before each later one, or the previous
    // result would be offered as the name.
    buffer[0] = 0;
    dlg.m_ofn.lpstrFile = buffer.get();
    dlg.m_ofn.nMaxFile = 1000000;
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->files = {L"Z:\\tmp\\a.pdf", L"Z:\\tmp\\b c.PDF"};
        return true;
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(script.asked.size(), 1u);
    const TAVSTDDIALOG& rq = script.asked[0];
    EXPECT_EQ(rq.caption, L"Select file(s) to repair");
    // Compared through a mask, so the dialog is free to add flags of its own.
    EXPECT_EQ(rq.flags & 0x280206u, 0x280206u);
    ASSERT_EQ(rq.filters.size(), 1u);
    EXPECT_EQ(rq.filters[0].first, L"PDF File(*.PDF)");
    EXPECT_EQ(rq.filters[0].second, L"*.PDF");

    std::vector<CString> paths;
    // GetNextPathName moves pos forward and sets it to null after the last file, which ends the
    // loop without a step expression.
    for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;) paths.push_back(dlg.GetNextPathName(pos));
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], CString(_T("Z:\\tmp\\a.pdf")));
    EXPECT_EQ(paths[1], CString(_T("Z:\\tmp\\b c.PDF")));
    EXPECT_EQ(dlg.GetFolderPath(), CString(_T("Z:\\tmp")));

    // One file, at a drive root: its path alone, without a doubled separator.
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->files = {L"Z:\\report.final.pdf"};
        return true;
    };
    buffer[0] = 0;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    paths.clear();
    for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;) paths.push_back(dlg.GetNextPathName(pos));
    EXPECT_EQ(paths, std::vector<CString>{CString(_T("Z:\\report.final.pdf"))});
    EXPECT_EQ(dlg.GetPathName(), CString(_T("Z:\\report.final.pdf")));
    EXPECT_EQ(dlg.GetFileName(), CString(_T("report.final.pdf")));
    // The name is split at its last dot: report.final.pdf gives the extension pdf and the title
    // report.final.
    EXPECT_EQ(dlg.GetFileExt(), CString(_T("pdf")));
    EXPECT_EQ(dlg.GetFileTitle(), CString(_T("report.final")));
    // At a drive root the folder keeps its backslash, because Z: alone would mean the current
    // directory of that drive.
    EXPECT_EQ(dlg.GetFolderPath(), CString(_T("Z:\\")));

    // Cancel: IDCANCEL and nothing to walk.
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDCANCEL;
        return true;
    };
    buffer[0] = 0;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetStartPosition(), nullptr);

    // A save dialog with its own buffer and default extension.
    CFileDialog save(FALSE, _T("pdf"), _T("out"), OFN_HIDEREADONLY, _T("PDF File(*.PDF)|*.PDF|All|*.*||"));
    // The answer is built from the name the dialog proposed. The caller gave only out, and the
    // path ends as Z:\tmp\out.pdf through the default extension.
    script.answer = [](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->files = {L"Z:\\tmp\\" + rq.fileName};
        return true;
    };
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(script.asked.back().kind, TAVSD_FILESAVE);
    EXPECT_EQ(script.asked.back().filters.size(), 2u);
    EXPECT_EQ(save.GetPathName(), CString(_T("Z:\\tmp\\out.pdf")));
}

TEST_F(CommDlgTest, ColorDialogStartsAtItsColour) {
    script.answer = [](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
        a->result = IDOK;
        // Red is the low byte of a COLORREF, so this flips red alone: 10 becomes 245, while 20 and
        // 30 stay. The result thus differs from the starting colour in a known way.
        a->color = rq.color ^ 0xFF;
        return true;
    };
    CColorDialog dlg(RGB(10, 20, 30), CC_FULLOPEN | CC_ANYCOLOR);
    EXPECT_TRUE(dlg.m_cc.Flags & CC_RGBINIT);
    EXPECT_EQ(dlg.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.asked.back().color, RGB(10, 20, 30));
    EXPECT_EQ(dlg.GetColor(), RGB(10 ^ 0xFF, 20, 30));
    CColorDialog black;
    // The default colour is 0, which the constructor treats as no initial colour, so the flag
    // stays off.
    EXPECT_FALSE(black.m_cc.Flags & CC_RGBINIT);
}

TEST_F(CommDlgTest, PrintDialogGivesThePrinterAndTheRange) {
    CPrintDialog defaults(FALSE);
    // Fills in the default printer without showing a dialog, hence the empty list of requests.
    ASSERT_TRUE(defaults.GetDefaults());
    EXPECT_TRUE(script.asked.empty());
    EXPECT_EQ(defaults.GetDeviceName(), CString(TAV_PRINTER_NAME));
    EXPECT_EQ(defaults.GetDriverName(), CString(TAV_PRINTER_DRIVER));
    ASSERT_NE(defaults.GetPrinterDC(), nullptr);
    // The device context belongs to the caller, who has to delete it.
    DeleteDC(defaults.GetPrinterDC());

    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->flags = PD_PAGENUMS;
        a->fromPage = 2;
        a->toPage = 4;
        a->copies = 3;
        return true;
    };
    // PD_USEDEVMODECOPIES moves the number of copies into the device mode, so GetCopies has to
    // look there and not in the dialog structure.
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION);
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 10;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.asked.back().kind, TAVSD_PRINT);
    EXPECT_TRUE(dlg.PrintRange());
    EXPECT_FALSE(dlg.PrintAll());
    EXPECT_EQ(dlg.GetFromPage(), 2);
    EXPECT_EQ(dlg.GetToPage(), 4);
    EXPECT_EQ(dlg.GetCopies(), 3);  // through the device mode
    ASSERT_NE(dlg.GetPrinterDC(), nullptr);
    DeleteDC(dlg.GetPrinterDC());
}

// Window procedure of the owner and its log. The members are static because a window procedure
// receives no object; they are not cleared, so the indexes in the test count from the start of the
// process.
struct FindOwner {
    static inline std::vector<DWORD> flags;
    static inline std::vector<CString> texts;
    static inline std::vector<CFindReplaceDialog*> notifiers;
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        // The system assigns the number for this string at run time, so it cannot be a case label;
        // it is looked up once and kept.
        static const UINT findMsg = RegisterWindowMessageW(FINDMSGSTRING);
        if (m == findMsg) {
            CFindReplaceDialog* d = CFindReplaceDialog::GetNotifier(l);
            // Flags and text are copied while the dialog still exists. The stored pointer serves
            // only for comparison, as the dialog later deletes itself.
            notifiers.push_back(d);
            flags.push_back(d->m_fr.Flags);
            texts.push_back(d->GetFindString());
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    }
};

class GridFindDlg : public CFindReplaceDialog {
public:
    explicit GridFindDlg(bool* gone) : m_gone(gone) {}
    // Reports the deletion through a flag owned by the test, since the object cannot be asked once
    // it is gone.
    ~GridFindDlg() override { *m_gone = true; }
    bool* m_gone;
};

TEST_F(CommDlgTest, FindDialogNotifiesAndDeletesItself) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &FindOwner::Proc;
    wc.lpszClassName = L"CommDlgTestOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(0, L"CommDlgTestOwner", L"grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);

    bool gone = false;
    // Must come from the heap: once created, the dialog deletes itself when it ends, so the test
    // never deletes it.
    auto* dlg = new GridFindDlg(&gone);
    ASSERT_TRUE(dlg->Create(TRUE, _T("last search"), nullptr, FR_DOWN, CWnd::FromHandle(owner)));
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].kind, TAVSD_FIND);
    EXPECT_EQ(script.asked[0].text, L"last search");
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg->m_hWnd), dlg);

    // Find Next through the dialog's own button.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)dlg->GetDlgItem(IDOK)->GetSafeHwnd());
    ASSERT_EQ(FindOwner::flags.size(), 1u);
    EXPECT_EQ(FindOwner::notifiers[0], dlg);
    EXPECT_TRUE(FindOwner::flags[0] & FR_FINDNEXT);
    EXPECT_TRUE(dlg->FindNext());
    EXPECT_TRUE(dlg->SearchDown());
    EXPECT_FALSE(dlg->IsTerminating());
    EXPECT_EQ(FindOwner::texts[0], CString(_T("last search")));

    // Cancel ends it: FR_DIALOGTERM, then the object deletes itself.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Pump();
    ASSERT_EQ(FindOwner::flags.size(), 2u);
    // The owner hears of the end through the same registered message, which is its cue to drop its
    // pointer to the dialog.
    EXPECT_TRUE(FindOwner::flags[1] & FR_DIALOGTERM);
    EXPECT_TRUE(gone);
    DestroyWindow(owner);

    // Creation failing (no owner window) leaves the object to its maker.
    auto* orphan = new CFindReplaceDialog;
    EXPECT_FALSE(orphan->Create(TRUE, _T("x"), nullptr, FR_DOWN, nullptr));
    delete orphan;
}

}  // namespace

// The print dialog over the printer stand-in.
#include "controls/commdlg.h"
#include "controls/controls.h"
#include "core/memory.h"
#include "tests/platform/controls/stddlg_fixture.h"

#include <functional>

namespace {

// Exercises PrintDlgW with prepared answers, with the default printer and by operating the real
// dialog. Make builds a request for a nine-page document, the test adjusts script to answer or
// drive it, and the returned PRINTDLGW is checked for range, copies, device and DC. A successful
// call hands its handles to the caller, so each test passes the structure to Keep afterwards, and
// TearDown releases them before the base fixture goes away.
class PrintTest : public sdtest::StdDialogTest {
protected:
    void SetUp() override {
        sdtest::StdDialogTest::SetUp();
        owner = Top(50, 50, 600, 500);
    }
    void TearDown() override {
        Free();
        sdtest::StdDialogTest::TearDown();
    }
    PRINTDLGW Make(DWORD flags) {
        PRINTDLGW p{};
        p.lStructSize = sizeof p;
        p.hwndOwner = owner;
        p.Flags = flags;
        p.nMinPage = 1;
        p.nMaxPage = 9;
        p.nFromPage = 1;
        p.nToPage = 9;
        p.nCopies = 1;
        return p;
    }
    // Stores a copy including its handles, so it must follow the PrintDlgW call that fills them
    // in. Two kept structures must not share handles, or Free would release them twice.
    void Keep(PRINTDLGW& p) { kept.push_back(p); }
    void Free() {
        for (auto& p : kept) {
            // Each handle may be null, for example hDC when PD_RETURNDC was not requested.
            if (p.hDC) DeleteDC(p.hDC);
            if (p.hDevMode) GlobalFree(p.hDevMode);
            if (p.hDevNames) GlobalFree(p.hDevNames);
        }
        kept.clear();
    }
    static std::wstring Device(const PRINTDLGW& p) {
        auto* dn = (DEVNAMES*)GlobalLock(p.hDevNames);
        // DEVNAMES offsets count characters from the start of the block, hence the cast before the
        // addition. The string is copied while the block is still locked.
        std::wstring s = (const wchar_t*)dn + dn->wDeviceOffset;
        GlobalUnlock(p.hDevNames);
        return s;
    }
    std::vector<PRINTDLGW> kept;
};

// A range the flags forbid is not taken from an answer: all pages instead.
TEST_F(PrintTest, AnsweredRangeTheFlagsForbidPrintsAllPages) {
    const struct {
        DWORD flags, answered;
    } cases[] = {{PD_NOPAGENUMS, PD_PAGENUMS}, {PD_NOSELECTION, PD_SELECTION}, {PD_NOPAGENUMS | PD_NOSELECTION, PD_PAGENUMS}};
    for (const auto& c : cases) {
        const DWORD answered = c.answered;
        script.answer = [answered](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
            a->result = IDOK;
            a->flags = answered;
            a->fromPage = 1;
            a->toPage = 1;
            a->copies = 1;
            return true;
        };
        PRINTDLGW p = Make(c.flags);
        // The call still succeeds; the forbidden part of the answer is dropped, not the whole
        // answer.
        ASSERT_TRUE(PrintDlgW(&p));
        Keep(p);
        // PD_ALLPAGES is zero, so "all pages" shows as the absence of both range bits.
        EXPECT_EQ(p.Flags & (PD_PAGENUMS | PD_SELECTION), 0u) << c.flags;
    }
}

TEST_F(PrintTest, AnsweredRangeCopiesAndAPrinterDC) {
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->flags = PD_PAGENUMS | PD_COLLATE;
        a->fromPage = 2;
        a->toPage = 3;
        a->copies = 2;
        return true;
    };
    // PD_NOSELECTION rules out the selection but not a page range, so the answered pages 2 to 3
    // must survive.
    PRINTDLGW p = Make(PD_RETURNDC | PD_NOSELECTION);
    ASSERT_TRUE(PrintDlgW(&p));
    Keep(p);
    ASSERT_EQ(script.asked.size(), 1u);
    const TAVSTDDIALOG& rq = script.asked[0];
    EXPECT_EQ(rq.kind, TAVSD_PRINT);
    EXPECT_EQ(rq.caption, L"Print");
    EXPECT_EQ(rq.text, TAV_PRINTER_NAME);
    EXPECT_EQ(rq.minPage, 1);
    EXPECT_EQ(rq.maxPage, 9);
    EXPECT_TRUE(p.Flags & PD_PAGENUMS);
    EXPECT_TRUE(p.Flags & PD_COLLATE);
    EXPECT_EQ(p.nFromPage, 2);
    EXPECT_EQ(p.nToPage, 3);
    EXPECT_EQ(p.nCopies, 2);
    EXPECT_EQ(Device(p), TAV_PRINTER_NAME);
    ASSERT_NE(p.hDC, nullptr);
    // The DC prints pages.
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = L"doc";
    EXPECT_GT(StartDocW(p.hDC, &di), 0);
    EXPECT_GT(StartPage(p.hDC), 0);
    EXPECT_GT(EndPage(p.hDC), 0);
    EXPECT_GT(EndDoc(p.hDC), 0);
    // One StartPage and EndPage pair was made, so the count is 1.
    EXPECT_EQ(TavGetPrinterPageCount(p.hDC), 1);

    // A range outside the document is refused; cancel gives nothing.
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->flags = PD_PAGENUMS;
        a->fromPage = 5;
        // The document ends at page 9, so 5 to 12 is refused although its start is valid.
        a->toPage = 12;
        return true;
    };
    PRINTDLGW bad = Make(PD_RETURNDC);
    EXPECT_FALSE(PrintDlgW(&bad));
    EXPECT_EQ(bad.hDC, nullptr);
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDCANCEL;
        return true;
    };
    PRINTDLGW cancelled = Make(PD_RETURNDC);
    EXPECT_FALSE(PrintDlgW(&cancelled));
    // Zero tells the caller that the user cancelled; a real failure would leave an error code.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(PrintTest, DefaultPrinterWithoutADialog) {
    PRINTDLGW p = Make(PD_RETURNDEFAULT | PD_RETURNDC);
    ASSERT_TRUE(PrintDlgW(&p));
    Keep(p);
    // PD_RETURNDEFAULT must fill in the printer without asking the responder.
    EXPECT_TRUE(script.asked.empty());
    EXPECT_NE(p.hDC, nullptr);
    EXPECT_EQ(Device(p), TAV_PRINTER_NAME);
    // Device blocks already given are an error with PD_RETURNDEFAULT.
    PRINTDLGW again = p;
    // The copy still points at p's device blocks, which is what makes this call fail. It is not
    // passed to Keep, because p already is.
    again.hDC = nullptr;
    EXPECT_FALSE(PrintDlgW(&again));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)PDERR_RETDEFFAILURE);
}

TEST_F(PrintTest, RealDialogPagesAndAWrongRange) {
    int boxes = 0;
    script.answer = [&](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
        // Declining the print request lets the real dialog open, while the message box about the
        // wrong range is answered with OK and cannot hold up the test.
        if (rq.kind != TAVSD_MESSAGEBOX) return false;
        ++boxes;
        a->result = IDOK;
        return true;
    };
    // Starts true, so the expected false must come from the drive callback.
    bool selectionEnabled = true;
    script.drive = [&](HWND dlg) {
        selectionEnabled = IsWindowEnabled(GetDlgItem(dlg, rad2));
        // Choosing the page range radio button enables the page fields, as the next line checks.
        SendDlgItemMessageW(dlg, rad3, BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, edt1)));
        SetDlgItemTextW(dlg, edt1, L"4");
        SetDlgItemTextW(dlg, edt2, L"20");  // past the last page
        // Pages 4 to 20 exceed the last page 9, so OK raises one message box and the dialog stays
        // open for correction.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(IsWindowVisible(dlg));
        SetDlgItemTextW(dlg, edt2, L"6");
        SetDlgItemTextW(dlg, edt3, L"3");
        // Enter presses OK again, now with 4 to 6 and three copies, which is accepted.
        TavKeyInput(VK_RETURN, TRUE);
        TavKeyInput(VK_RETURN, FALSE);
    };
    PRINTDLGW p = Make(PD_NOSELECTION);
    ASSERT_TRUE(PrintDlgW(&p));
    Keep(p);
    EXPECT_FALSE(selectionEnabled);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(p.Flags & PD_PAGENUMS);
    EXPECT_EQ(p.nFromPage, 4);
    EXPECT_EQ(p.nToPage, 6);
    EXPECT_EQ(p.nCopies, 3);
    EXPECT_EQ(p.hDC, nullptr);  // no PD_RETURNDC

    script.drive = [](HWND) {
        TavKeyInput(VK_ESCAPE, TRUE);
        TavKeyInput(VK_ESCAPE, FALSE);
    };
    PRINTDLGW c = Make(PD_RETURNDC);
    EXPECT_FALSE(PrintDlgW(&c));
    EXPECT_EQ(c.hDC, nullptr);
}

}  // namespace

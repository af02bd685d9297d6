// The wizard's print commands in its own frame: print asks the print dialog,
// print direct prints on the set-up printer without asking, print setup asks
// once and its choice is kept, the preview shows the component layer's
// preview view in the wizard view's place and gives it back, and a printed
// page is what the view paints.
#include "ShellTestSupport.h"

#include "afx/preview.h"
#include "app/QuillonView.h"
#include "controls/stddlg.h"
#include "res/quillon.h"
#include "ui/frames/RuzaPrintPreviewView.h"

#include <algorithm>
#include <string>
#include <vector>

using shelltest::PumpAsTheLoop;
using shelltest::StartWizard;

namespace {

// Answers the print dialogs (Cancel unless told otherwise) and keeps their
// captions; other dialogs are cancelled.
struct PrintDialogs {
    std::vector<std::wstring> captions;
    int result = IDCANCEL;
    int copies = 1;
    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER* answer, void* data) {
        if (rq->hwndDialog != nullptr) return TAVSD_SHOW;
        auto* self = static_cast<PrintDialogs*>(data);
        answer->result = IDCANCEL;
        if (rq->kind == TAVSD_PRINT) {
            self->captions.push_back(rq->caption);
            answer->result = self->result;
            answer->copies = self->copies;
        }
        return TAVSD_ANSWERED;
    }
};

class WizardPrint : public ::testing::Test {
protected:
    void SetUp() override {
        frame = StartWizard();
        ASSERT_NE(frame, nullptr);
        view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        previous = TavSetStdDialogResponder(&PrintDialogs::Proc, &dialogs);
    }
    void TearDown() override { TavSetStdDialogResponder(previous, nullptr); }
    void Command(UINT id) {
        frame->SendMessage(WM_COMMAND, id);
        PumpAsTheLoop();
    }

    CMainFrame* frame = nullptr;
    CQuillonView* view = nullptr;
    PrintDialogs dialogs;
    TAVSTDDIALOGPROC previous = nullptr;
};

TEST_F(WizardPrint, EachCommandAsksThePrintDialogAsItSays) {
    const struct {
        UINT command;
        std::vector<std::wstring> captions;
    } cases[] = {
        {ID_FILE_PRINT, {L"Print"}},
        {CQuillonView::kPrintDirect, {}},
        {ID_FILE_PRINT_SETUP, {L"Print Setup"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        dialogs.captions.clear();
        Command(c.command);
        EXPECT_EQ(dialogs.captions, c.captions);
    }
}

// The print dialog shown: its page fields hold the whole numbers the job
// gives and show them whole.
struct ShownPrintDialog {
    std::wstring from, to;
    int toWidth = 0, toRoom = 0;
    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER*, void* data) {
        if (rq->hwndDialog == nullptr) return rq->kind == TAVSD_PRINT ? TAVSD_SHOW : TAVSD_ANSWERED;
        auto* self = static_cast<ShownPrintDialog*>(data);
        HWND to = ::GetDlgItem(rq->hwndDialog, edt2);
        WCHAR text[32] = {0};
        ::GetDlgItemTextW(rq->hwndDialog, edt1, text, 32);
        self->from = text;
        ::GetWindowTextW(to, text, 32);
        self->to = text;
        RECT room = {};
        ::SendMessageW(to, EM_GETRECT, 0, (LPARAM)&room);
        self->toRoom = room.right - room.left;
        HDC dc = ::GetDC(to);
        HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessageW(to, WM_GETFONT, 0, 0));
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, self->to.c_str(), (int)self->to.size(), &size);
        self->toWidth = size.cx;
        ::SelectObject(dc, old);
        ::ReleaseDC(to, dc);
        ::PostMessageW(rq->hwndDialog, WM_COMMAND, IDCANCEL, 0);
        return TAVSD_ANSWERED;
    }
};

TEST_F(WizardPrint, ThePrintDialogShowsTheLastPageWhole) {
    ShownPrintDialog shown;
    TavSetStdDialogResponder(&ShownPrintDialog::Proc, &shown);
    Command(ID_FILE_PRINT);
    TavSetStdDialogResponder(&PrintDialogs::Proc, &dialogs);
    EXPECT_EQ(shown.from, L"1");
    EXPECT_EQ(shown.to, L"65535");
    EXPECT_LE(shown.toWidth, shown.toRoom);
}

// The copies chosen in the setup are those a direct job prints.
TEST_F(WizardPrint, TheSetupIsKeptForTheJobsThatFollow) {
    dialogs.result = IDOK;
    dialogs.copies = 4;
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_EQ(dialogs.captions, std::vector<std::wstring>{L"Print Setup"});
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_TRUE(view->PrintJob(&info));
    EXPECT_EQ(info.m_pPD->GetCopies(), 4);
    dialogs.copies = 1;
    Command(ID_FILE_PRINT_SETUP);
}

TEST_F(WizardPrint, ThePreviewTakesTheViewsPlaceAndGivesItBack) {
    Command(CQuillonView::kPrintPreview);
    auto* preview = DYNAMIC_DOWNCAST(CRuzaPrintPreviewView, frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsWindowVisible());
    EXPECT_EQ(preview->m_pPrintView, view);
    // The layer's toolbar with its buttons, and the pages below it.
    CRuzaPrintPreviewToolBar& bar = preview->GetToolBar();
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    EXPECT_GT(bar.GetCount(), 0);
    EXPECT_TRUE(bar.IsWindowVisible());
    CRect barPlace, pages;
    bar.GetWindowRect(barPlace);
    preview->GetWindowRect(pages);
    EXPECT_GE(pages.top, barPlace.bottom) << "the toolbar covers no page";
    EXPECT_FALSE(view->IsWindowVisible()) << "the preview stands in the view's place";
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    PumpAsTheLoop();
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
}

// A page of a direct job holds what the view paints on the screen.
TEST_F(WizardPrint, APrintedPageIsWhatTheViewPaints) {
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_TRUE(view->PrintJob(&info));
    HDC printer = info.m_pPD->m_pd.hDC;
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(TavGetPrinterPageCount(printer), 1);
    HBITMAP page = TavGetPrinterPage(printer, 0);
    ASSERT_NE(page, nullptr);
    CDC pageDC;
    pageDC.CreateCompatibleDC(nullptr);
    HGDIOBJ oldPage = ::SelectObject(pageDC.GetSafeHdc(), page);

    CRect client;
    view->GetClientRect(client);
    CClientDC screen(view);
    CDC painted;
    painted.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* oldPainted = painted.SelectObject(&bitmap);
    painted.FillSolidRect(client, RGB(255, 255, 255));  // the page's paper
    view->OnDraw(&painted);

    int compared = 0, same = 0;
    for (int y = 4; y < std::min(client.Height(), 600); y += 37)
        for (int x = 4; x < std::min(client.Width(), 900); x += 41) {
            ++compared;
            same += pageDC.GetPixel(x, y) == painted.GetPixel(x, y);
        }
    EXPECT_GT(compared, 100);
    EXPECT_EQ(same, compared);
    painted.SelectObject(oldPainted);
    ::SelectObject(pageDC.GetSafeHdc(), oldPage);
}

}  // namespace

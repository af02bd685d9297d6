// Printing through the printing system: a server of the test's own
// (tests/PrintingSystem.h) with two printers, "Office" (the default, A4) and
// "Draft" (letter). The printers and their papers in the print dialog, what
// a printer receives against what the preview shows, the printer's fonts,
// and a machine whose printing system does not answer.
#include "afx/app.h"
#include "afx/docview.h"
#include "afx/preview.h"
#include "controls/commdlg.h"
#include "controls/controls.h"
#include "controls/stddlg.h"
#include "gdi/printers.h"
#include "tests/PrintingSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Constructed with the other globals, before any test runs, so an application object is already in
// place when the views below print.
CWinApp g_printingApp(_T("Printing"));
printtest::Server* g_server = nullptr;
// Filled by the suite setup when the server fails to start. SetUp asserts on it, so every test
// then fails with the server's own reason.
std::string g_startError;

// Records the dialogs asked and runs a script.
struct Script {
    // Requests are kept as copies, so a test can read them after the dialog call has returned.
    std::vector<TAVSTDDIALOG> asked;
    std::function<void(HWND)> drive;  // the print dialog is up
    // The responder is called in two ways, told apart by hwndDialog. Null means a dialog is about
    // to be asked, which is recorded and either answered or let through. Non-null means the dialog
    // is on screen, which only runs the drive function and is not recorded.
    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void* data) {
        auto* s = (Script*)data;
        if (rq->hwndDialog != nullptr) {
            if (s->drive) s->drive(rq->hwndDialog);
            return TAVSD_SHOW;
        }
        s->asked.push_back(*rq);
        // Message boxes are answered at once even when a drive function is set, so none of them
        // waits for a person.
        if (rq->kind == TAVSD_MESSAGEBOX) {
            a->result = IDOK;
            return TAVSD_ANSWERED;
        }
        // With a drive function the dialog is really shown and the function gets its window on the
        // later call. Without one, the comma expression stores IDOK and answers straight away.
        return s->drive ? TAVSD_SHOW : (a->result = IDOK, TAVSD_ANSWERED);
    }
    int MessageBoxes(const wchar_t* start) const {
        int n = 0;
        // rfind with position 0 can only match at the start, so this is a prefix test. The whole
        // condition adds 0 or 1 to the count.
        for (const auto& r : asked) n += r.kind == TAVSD_MESSAGEBOX && r.text.rfind(start, 0) == 0;
        return n;
    }
};

// Two pages, each a few blocks placed by fractions of the page, one placed
// in inches, and a line of text.
class CBlocksView : public CView {
public:
    // Runs inside OnPrint, while the job is still open, so a test can change the server's state
    // between two pages or after the last.
    std::function<void(UINT)> onPage;  // called after each page is drawn
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        const CRect r = pInfo->m_rectDraw;
        // Turns fractions of the page into device units relative to the page's corner, so the same
        // layout fits paper and preview alike. With a page 2000 units wide at left 0, the
        // fractions 0.10 and 0.45 give 200 and 900.
        auto at = [&](double l, double t, double rr, double b) {
            return CRect(r.left + (int)(r.Width() * l), r.top + (int)(r.Height() * t), r.left + (int)(r.Width() * rr),
                         r.top + (int)(r.Height() * b));
        };
        // The red and blue blocks lie in different places on the two pages, so pages swapped or
        // printed twice would not match the preview.
        const bool first = pInfo->m_nCurPage == 1;
        pDC->FillSolidRect(at(0.05, 0.05, 0.95, 0.07), RGB(0, 0, 0));
        pDC->FillSolidRect(first ? at(0.10, 0.15, 0.45, 0.35) : at(0.55, 0.60, 0.90, 0.85), RGB(220, 0, 0));
        pDC->FillSolidRect(first ? at(0.60, 0.50, 0.85, 0.90) : at(0.10, 0.20, 0.30, 0.40), RGB(0, 0, 200));
        // A block of one inch at an inch from the corner, as views lay out
        // in the device's own units.
        const int inch = pDC->GetDeviceCaps(LOGPIXELSX);
        // Unlike the blocks above, this one depends on the resolution the DC reports. At 300 dots
        // per inch it spans 300 to 600 units from the left edge and the same distances up from the
        // bottom.
        pDC->FillSolidRect(CRect(r.left + inch, r.bottom - 2 * inch, r.left + 2 * inch, r.bottom - inch),
                           RGB(0, 160, 0));
        LOGFONT lf{};
        // A negative height asks for the character height rather than the cell height. On a page
        // 3508 units high this gives -175.
        lf.lfHeight = -r.Height() / 20;
        wcscpy(lf.lfFaceName, L"DejaVu Sans");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = pDC->SelectObject(&font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->TextOut(at(0.10, 0.40, 0, 0).left, at(0.10, 0.40, 0, 0).top, first ? L"Page one" : L"Page two");
        // The old font goes back before the CFont leaves scope, because a GDI font should not be
        // deleted while it is selected in a DC.
        pDC->SelectObject(old);
        if (onPage) onPage(pInfo->m_nCurPage);
    }
};

// An RGB picture read from a binary PPM.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Rows are stored top down with three bytes a pixel and no padding: in a picture 100 wide, (5,
    // 2) starts at byte 615. There is no range check, so callers must stay inside width and
    // height.
    COLORREF At(int x, int y) const {
        const unsigned char* p = &rgb[((size_t)y * width + x) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

// Accepts just the binary form with one byte per channel. On false the picture may already hold a
// width and height without pixels.
bool ReadPpm(const std::string& path, Picture& pic) {
    const std::string data = printtest::Read(path);
    int maxval = 0, used = 0;
    // %n stores how many characters the header took and does not count towards the result, hence
    // the comparison with 3. For "P6", "4 2" and "255" on separate lines, used is 10 and the
    // pixels begin at 11, after the single whitespace byte.
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &pic.width, &pic.height, &maxval, &used) != 3 || maxval != 255)
        return false;
    const size_t size = (size_t)pic.width * pic.height * 3;
    // Checked before the copy, which would otherwise run past the end of a truncated file.
    if (data.size() < (size_t)used + 1 + size) return false;
    pic.rgb.assign(data.begin() + used + 1, data.begin() + used + 1 + (long)size);
    return true;
}

// A page of a PDF drawn at the given size.
bool RenderPage(const std::string& pdf, int page, int width, int height, Picture& pic) {
    // The page number is part of the name, so the pictures of different pages do not overwrite
    // each other.
    const std::string base = pdf + "-" + std::to_string(page);
    // Equal -f and -l select one page, and the two scale options force the exact pixel size
    // whatever the page's proportions. With -singlefile no page number is appended, so the output
    // is the base name plus ".ppm".
    const std::string cmd = "pdftoppm -f " + std::to_string(page) + " -l " + std::to_string(page) + " -scale-to-x " +
                            std::to_string(width) + " -scale-to-y " + std::to_string(height) + " -singlefile '" +
                            pdf + "' '" + base + "'";
    return std::system(cmd.c_str()) == 0 && ReadPpm(base + ".ppm", pic);
}

// What a window shows, as a picture.
Picture Capture(CWnd* wnd) {
    CRect client;
    wnd->GetClientRect(client);
    Picture pic;
    pic.width = client.Width();
    pic.height = client.Height();
    pic.rgb.resize((size_t)pic.width * pic.height * 3);
    CClientDC dc(wnd);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            // This reads what is on the window now, in client coordinates, so the caller must have
            // had it repainted first.
            const COLORREF c = dc.GetPixel(x, y);
            unsigned char* p = &pic.rgb[((size_t)y * pic.width + x) * 3];
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
        }
    return pic;
}

// The centre of the pixels near a colour inside a rectangle; (-1, -1) when none.
CPoint CentreOf(const Picture& pic, CRect r, COLORREF colour) {
    long long sx = 0, sy = 0, n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = pic.At(x, y);
            // Each channel may be off by up to 59, which lets in blended edge pixels. For RGB(220,
            // 0, 0) that means red from 161 up with green and blue below 60, so white and the
            // other blocks stay out.
            if (std::abs(GetRValue(c) - GetRValue(colour)) < 60 && std::abs(GetGValue(c) - GetGValue(colour)) < 60 &&
                std::abs(GetBValue(c) - GetBValue(colour)) < 60) {
                // Sums are relative to the rectangle's corner, so a page somewhere inside the
                // preview compares directly with a rendered page that starts at (0, 0).
                sx += x - r.left;
                sy += y - r.top;
                ++n;
            }
        }
    return n ? CPoint((int)(sx / n), (int)(sy / n)) : CPoint(-1, -1);
}

// DEVNAMES offsets count characters from the start of the structure, hence the cast to wchar_t
// before adding. The name is copied into the string before the memory is unlocked.
std::wstring Device(const PRINTDLGW& pd) {
    const auto* dn = (const DEVNAMES*)::GlobalLock(pd.hDevNames);
    std::wstring name = dn ? (const wchar_t*)dn + dn->wDeviceOffset : L"";
    ::GlobalUnlock(pd.hDevNames);
    return name;
}

// CB_GETLBTEXT is not told the buffer's size, so entries must fit in 127 characters and the
// terminator.
std::string ComboText(HWND combo, int index) {
    wchar_t text[128] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, (WPARAM)index, (LPARAM)text);
    return TavNarrowUtf8(text);
}

// One server serves the whole suite, while each test has its own script, installed as the dialog
// responder for the length of that test.
class PrintingSystem : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_server = new printtest::Server;
        if (!g_server->Start()) g_startError = g_server->error;
    }
    static void TearDownTestSuite() {
        delete g_server;
        g_server = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(g_startError, "");
        ASSERT_TRUE(TavRegisterControlClasses());
        // Repeated before each test because a test may have pointed printing away from the server.
        g_server->Point();
        m_previous = TavSetStdDialogResponder(&Script::Proc, &script);
    }
    // The responder was given the address of this fixture's script, so it must be replaced before
    // the fixture is destroyed.
    void TearDown() override { TavSetStdDialogResponder(m_previous, nullptr); }

    Script script;
    TAVSTDDIALOGPROC m_previous = nullptr;
};

TEST_F(PrintingSystem, ListsItsPrintersWithTheirPapers) {
    std::vector<TAVPRINTER> printers;
    std::wstring why;
    ASSERT_TRUE(TavEnumPrinters(&printers, &why)) << TavNarrowUtf8(why);
    ASSERT_EQ(printers.size(), 2u);
    // The default first, each with its own default paper.
    const struct {
        const wchar_t* name;
        BOOL isDefault;
        // In tenths of a millimetre: A4 is 210 by 297 mm, letter 215.9 by 279.4 mm.
        int width, length;
    } expected[] = {{L"Office", TRUE, 2100, 2970}, {L"Draft", FALSE, 2159, 2794}};
    for (size_t i = 0; i < 2; ++i) {
        const TAVPRINTER& p = printers[i];
        EXPECT_EQ(p.name, expected[i].name);
        EXPECT_EQ(p.isDefault, expected[i].isDefault);
        // An assertion rather than an expectation, since the value is used as an index just below.
        ASSERT_GE(p.defaultPaper, 0);
        EXPECT_NEAR(p.papers[(size_t)p.defaultPaper].width, expected[i].width, 2);
        EXPECT_NEAR(p.papers[(size_t)p.defaultPaper].length, expected[i].length, 2);
        EXPECT_GE(p.papers.size(), 10u) << "the description names many papers";
    }

    // The dialog lists them; choosing Draft offers its papers with its own
    // paper chosen, and the DC made is of that paper.
    std::vector<std::string> names;
    std::string paperBefore, paperAfter;
    int papers = 0;
    // Runs while PrintDlgW is still waiting on its dialog. IDOK is posted at the end rather than
    // sent, so the dialog handles it after this function has returned.
    script.drive = [&](HWND dlg) {
        HWND list = ::GetDlgItem(dlg, cmb4), paperList = ::GetDlgItem(dlg, cmb2);
        for (int i = 0; i < (int)::SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) names.push_back(ComboText(list, i));
        papers = (int)::SendMessageW(paperList, CB_GETCOUNT, 0, 0);
        paperBefore = ComboText(paperList, (int)::SendMessageW(paperList, CB_GETCURSEL, 0, 0));
        ::SendMessageW(list, CB_SETCURSEL, 1, 0);
        ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELCHANGE), (LPARAM)list);
        // CB_SETCURSEL does not notify the parent by itself, so CBN_SELCHANGE is sent by hand
        // first. The dialog needs it to swap in Draft's papers before they are read here.
        paperAfter = ComboText(paperList, (int)::SendMessageW(paperList, CB_GETCURSEL, 0, 0));
        ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    };
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    // PD_RETURNDC makes the call hand back a DC. The caller owns it along with hDevMode and
    // hDevNames, and releases all three below.
    pd.Flags = PD_RETURNDC | PD_NOSELECTION;
    ASSERT_TRUE(PrintDlgW(&pd));
    EXPECT_EQ(names, (std::vector<std::string>{"Office", "Draft"}));
    EXPECT_EQ(papers, (int)printers[0].papers.size());
    EXPECT_EQ(paperBefore, TavNarrowUtf8(printers[0].papers[(size_t)printers[0].defaultPaper].name));
    EXPECT_EQ(paperAfter, TavNarrowUtf8(printers[1].papers[(size_t)printers[1].defaultPaper].name));
    EXPECT_EQ(Device(pd), L"Draft");
    // Letter at 300 dots per inch.
    EXPECT_EQ(::GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 2550);
    // 11 inches times 300 is 3300, and 8.5 times 300 is the 2550 of the width. The physical sizes
    // cover the whole sheet, margins included.
    EXPECT_EQ(::GetDeviceCaps(pd.hDC, PHYSICALHEIGHT), 3300);
    ::DeleteDC(pd.hDC);
    ::GlobalFree(pd.hDevMode);
    ::GlobalFree(pd.hDevNames);

    // A responder's choice: a listed printer and one of its papers; a
    // printer or paper not offered is refused.
    script.drive = nullptr;
    // Draft with A4 is the telling row: its width must be about 2479 and not the 2550 of Draft's
    // own letter paper, so the chosen paper has to reach the DC.
    struct Choice {
        const wchar_t* printer;
        const wchar_t* paper;
        BOOL ok;
        int width;  // at 300 dots per inch
    } choices[] = {{L"Draft", L"A4", TRUE, 2479}, {L"Office", L"", TRUE, 2479}, {L"Draft", L"", TRUE, 2550},
                   {L"Nowhere", L"", FALSE, 0}, {L"Draft", L"Napkin", FALSE, 0}};
    for (const Choice& c : choices) {
        script.asked.clear();
        // A lambda without captures converts to the plain function pointer the responder needs, so
        // the current choice travels through the data pointer instead.
        TAVSTDDIALOGPROC answer = [](const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void* data) -> int {
            auto* choice = (const Choice*)data;
            if (rq->kind != TAVSD_PRINT) return TAVSD_ANSWERED;
            // Also checks what the dialog would offer: both printers in order, with Office
            // preselected. On a mismatch no printer is filled in.
            if (rq->printers != std::vector<std::wstring>{L"Office", L"Draft"} || rq->text != L"Office") return TAVSD_ANSWERED;
            a->result = IDOK;
            a->printer = choice->printer;
            a->paper = choice->paper;
            return TAVSD_ANSWERED;
        };
        TavSetStdDialogResponder(answer, (void*)&c);
        PRINTDLGW chosen{};
        chosen.lStructSize = sizeof chosen;
        chosen.Flags = PD_RETURNDC;
        EXPECT_EQ(PrintDlgW(&chosen), c.ok) << TavNarrowUtf8(c.printer) << " " << TavNarrowUtf8(c.paper);
        if (c.ok) {
            EXPECT_EQ(Device(chosen), c.printer);
            EXPECT_NEAR(::GetDeviceCaps(chosen.hDC, PHYSICALWIDTH), c.width, 1) << TavNarrowUtf8(c.printer);
            ::DeleteDC(chosen.hDC);
        }
        // Tested one by one because a refused choice may leave no handles to free.
        if (chosen.hDevMode) ::GlobalFree(chosen.hDevMode);
        if (chosen.hDevNames) ::GlobalFree(chosen.hDevNames);
    }
    TavSetStdDialogResponder(&Script::Proc, &script);

    // Without a dialog: the default printer on its A4 paper.
    PRINTDLGW def{};
    def.lStructSize = sizeof def;
    // PD_RETURNDEFAULT shows no dialog and requires hDevMode and hDevNames to be null on entry,
    // which the zeroed structure ensures.
    def.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlgW(&def));
    EXPECT_EQ(Device(def), L"Office");
    // 210 mm at 300 dots per inch is 2480.3 dots and 297 mm is 3507.9. The tolerance of 2 covers
    // rounding of the paper size.
    EXPECT_NEAR(::GetDeviceCaps(def.hDC, PHYSICALWIDTH), 2480, 2);
    EXPECT_NEAR(::GetDeviceCaps(def.hDC, PHYSICALHEIGHT), 3508, 2);
    ::DeleteDC(def.hDC);
    ::GlobalFree(def.hDevMode);
    ::GlobalFree(def.hDevNames);
}

// Printed without a dialog on the default printer: the printer receives
// the two pages on its paper, and each is what the preview shows.
TEST_F(PrintingSystem, WhatIsPrintedIsWhatThePreviewShows) {
    // The frame and view are created with new and not deleted here: framework windows of these
    // classes delete themselves when destroyed, which DestroyWindow at the end sets off.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, _T("Preview"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 700)));
    auto* view = new CBlocksView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    frame->SetActiveView(view);
    frame->RecalcLayout();

    {
        // The block ends this CPrintInfo before the preview starts, and frees its name for the
        // pdfinfo text below.
        CPrintInfo info;
        info.m_bDirect = TRUE;
        ASSERT_TRUE(view->PrintJob(&info)) << TavNarrowUtf8(TavGetPrintError(info.m_pPD->m_pd.hDC)) << " "
                                           << TavNarrowUtf8(script.asked.empty() ? L"" : script.asked[0].text);
    }
    EXPECT_EQ(script.MessageBoxes(L""), 0);
    // The server works on the job after PrintJob has returned, so its output is converted only
    // once the printer is idle.
    ASSERT_TRUE(g_server->WaitIdle("Office")) << g_server->Log();
    const std::string pdf = g_server->ToPdf("Office");
    ASSERT_NE(pdf, "") << g_server->Log();
    // If pdfinfo cannot be run the text stays empty, the page count stays 0 and the expectation
    // below fails.
    const std::string info = [&] {
        FILE* p = popen(("pdfinfo '" + pdf + "'").c_str(), "r");
        std::string out;
        char buf[256];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        if (p) pclose(p);
        return out;
    }();
    int pageCount = 0;
    // "Pages:" is six characters long, and atoi skips the blanks that follow it.
    if (const size_t at = info.find("Pages:"); at != std::string::npos) pageCount = std::atoi(info.c_str() + at + 6);
    EXPECT_EQ(pageCount, 2) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    CPrintPreviewState state;
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    auto* preview = DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    for (UINT page = 1; page <= 2; ++page) {
        preview->SetCurrentPage(page);
        // RDW_UPDATENOW paints before the call returns, so the capture below sees the page just
        // selected.
        preview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const Picture shown = Capture(preview);
        // The page is what is not the preview's background; inside its frame.
        const COLORREF back = ::GetSysColor(COLOR_APPWORKSPACE);
        // Starts inside out, so the first page pixel sets all four sides. Right and bottom are
        // exclusive: page pixels in columns 40 to 459 give left 40, right 460 and width 420. If
        // nothing is found the width stays negative and the assertion below stops the test.
        CRect pageRect(shown.width, shown.height, 0, 0);
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.At(x, y) != back) {
                    pageRect.left = std::min<int>(pageRect.left, x);
                    pageRect.top = std::min<int>(pageRect.top, y);
                    pageRect.right = std::max<int>(pageRect.right, x + 1);
                    pageRect.bottom = std::max<int>(pageRect.bottom, y + 1);
                }
        pageRect.DeflateRect(1, 1);
        ASSERT_GT(pageRect.Width(), 100);
        // The printer's page proportions (A4).
        EXPECT_NEAR((double)pageRect.Height() / pageRect.Width(), 297.0 / 210.0, 0.02);
        Picture printed;
        // Rendered at the exact size of the page on screen, so pixel (x, y) of one can be compared
        // with pixel (x, y) of the other.
        ASSERT_TRUE(RenderPage(pdf, (int)page, pageRect.Width(), pageRect.Height(), printed));
        // Every block where the preview shows it, and nearly every pixel alike.
        for (COLORREF c : {RGB(220, 0, 0), RGB(0, 0, 200), RGB(0, 0, 0), RGB(0, 160, 0)}) {
            const CPoint a = CentreOf(shown, pageRect, c);
            const CPoint b = CentreOf(printed, CRect(0, 0, printed.width, printed.height), c);
            // Needed because a colour missing from both pictures would give (-1, -1) twice and
            // pass the comparisons below.
            EXPECT_GE(a.x, 0) << "page " << page;
            EXPECT_NEAR(a.x, b.x, 2) << "page " << page << " colour " << std::hex << c;
            EXPECT_NEAR(a.y, b.y, 2) << "page " << page << " colour " << std::hex << c;
        }
        int differ = 0;
        for (int y = 0; y < printed.height; ++y)
            for (int x = 0; x < printed.width; ++x) {
                const COLORREF a = shown.At(pageRect.left + x, pageRect.top + y), b = printed.At(x, y);
                // A pixel counts once however many channels differ. The wide limit of 96 forgives
                // different smoothing of edges and text.
                differ += std::abs(GetRValue(a) - GetRValue(b)) > 96 || std::abs(GetGValue(a) - GetGValue(b)) > 96 ||
                          std::abs(GetBValue(a) - GetBValue(b)) > 96;
            }
        // At most about two percent may differ: for a page of 420 by 594 pixels, fewer than 4989.
        EXPECT_LT(differ, printed.width * printed.height / 50) << "page " << page;
    }
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    frame->DestroyWindow();
}

TEST_F(PrintingSystem, AnOfficePrinterNamesItsFonts) {
    HDC office = ::CreateDCW(L"winspool", L"Office", nullptr, nullptr);
    ASSERT_NE(office, nullptr);
    HDC pages = ::CreateDCW(L"winspool", TAV_PAGE_PRINTER_NAME, nullptr, nullptr);
    ASSERT_NE(pages, nullptr);
    // The families an enumeration reports, with the device fonts apart.
    struct Found {
        std::vector<std::wstring> all, device;
    };
    auto enumerate = [](HDC dc) {
        Found found;
        LOGFONTW lf{};
        // DEFAULT_CHARSET with no face name enumerates every family in every character set it
        // supports.
        lf.lfCharSet = DEFAULT_CHARSET;
        ::EnumFontFamiliesExW(
            dc, &lf,
            [](const LOGFONTW* f, const TEXTMETRICW*, DWORD type, LPARAM data) -> int {
                auto* to = (Found*)data;
                // A family is reported once per character set, so only the ANSI report is taken to
                // have each name counted once.
                if (f->lfCharSet == ANSI_CHARSET) to->all.push_back(f->lfFaceName);
                if (type & DEVICE_FONTTYPE) to->device.push_back(f->lfFaceName);
                // A nonzero result keeps the enumeration going; zero would end it at the first
                // font.
                return 1;
            },
            (LPARAM)&found, 0);
        return found;
    };
    const Found office_ = enumerate(office);
    // The description's families ("Palatino-BoldItalic" is "Palatino"),
    // each once; those installed on the machine are reported as installed.
    for (const wchar_t* family :
         {L"AvantGarde", L"Bookman", L"NewCenturySchlbk", L"Palatino", L"Helvetica-Narrow", L"ZapfDingbats"})
        EXPECT_EQ(std::count(office_.device.begin(), office_.device.end(), std::wstring(family)), 1)
            << TavNarrowUtf8(family);
    // A device family must appear exactly once in the full list too, so it is not reported a
    // second time as an installed font.
    for (const std::wstring& f : office_.device)
        EXPECT_EQ(std::count(office_.all.begin(), office_.all.end(), f), 1) << TavNarrowUtf8(f);
    // The style suffix has to be cut off, leaving no family named after a single face.
    EXPECT_EQ(std::count(office_.device.begin(), office_.device.end(), std::wstring(L"Palatino-Roman")), 0);
    EXPECT_TRUE(enumerate(pages).device.empty());
    ::DeleteDC(office);
    ::DeleteDC(pages);
}

// With no server to ask, nothing prints, and every path says so.
TEST_F(PrintingSystem, WithoutAServerNothingPrintsAndThePersonIsTold) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, _T("Print"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 300)));
    auto* view = new CBlocksView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    struct stat before {};
    const std::string output = g_server->dir + "/out/Office.ps";
    // Whether the file exists depends on which tests ran earlier, so the state is noted here and
    // compared at the end instead of assumed.
    const bool had = ::stat(output.c_str(), &before) == 0;

    // The server goes away while the job is drawn: the job fails, and says so.
    view->onPage = [](UINT page) {
        // Page 2 is the last, so both pages are drawn by the time the server is lost and the
        // failure shows up as the job is finished.
        if (page == 2) g_server->PointNowhere();
    };
    {
        CPrintInfo info;
        info.m_bDirect = TRUE;
        EXPECT_FALSE(view->PrintJob(&info));
        // Read inside the block, while the CPrintInfo holding the printer DC still exists.
        EXPECT_NE(TavGetPrintError(info.m_pPD->m_pd.hDC).find(L"Office"), std::wstring::npos);
    }
    EXPECT_EQ(script.MessageBoxes(L"The document could not be printed."), 1);
    // The later PrintJob should meet an unreachable server from its start, with no hook involved.
    view->onPage = nullptr;

    // Nothing to list, no default, no DC, no dialog.
    std::vector<TAVPRINTER> printers;
    std::wstring why;
    EXPECT_FALSE(TavEnumPrinters(&printers, &why));
    EXPECT_NE(why.find(L"cannot be reached"), std::wstring::npos) << TavNarrowUtf8(why);
    EXPECT_EQ(::CreateDCW(L"winspool", L"Office", nullptr, nullptr), nullptr);
    PRINTDLGW def{};
    def.lStructSize = sizeof def;
    def.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    EXPECT_FALSE(PrintDlgW(&def));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)PDERR_NODEFAULTPRN);
    // Emptied so that the count below covers this one PrintDlgW call and not the earlier job's
    // message.
    script.asked.clear();
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(script.MessageBoxes(L"No printer is available."), 1);
    // The print dialog must not even be asked for when there is no printer to put in it.
    for (const auto& r : script.asked) EXPECT_NE(r.kind, TAVSD_PRINT);

    // Printing without a dialog on the application's printer says so too.
    script.asked.clear();
    {
        CPrintInfo info;
        info.m_bDirect = TRUE;
        EXPECT_FALSE(view->PrintJob(&info));
    }
    EXPECT_EQ(script.MessageBoxes(L""), 1);

    // The printer received nothing after the first page's failure.
    g_server->Point();
    ASSERT_TRUE(g_server->WaitIdle("Office"));
    struct stat after {};
    const bool has = ::stat(output.c_str(), &after) == 0;
    // The output file must be as it was before the failed jobs: still absent, or present with the
    // same modification time.
    EXPECT_EQ(has, had);
    if (had && has) EXPECT_EQ(after.st_mtime, before.st_mtime);
    frame->DestroyWindow();
}

}  // namespace

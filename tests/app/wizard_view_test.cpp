// The wizard view in a frame of its own, driven through the standard-dialog
// responder: the file list, the target folder, and repair runs with their
// rows, stops, engine exceptions and the image step.
#include "app/QuillonApp.h"
#include "app/QuillonDoc.h"
#include "app/ProductLinks.h"
#include "app/RepairRun.h"
#include "core/fs.h"
#include "pdf/BrevantPdfParser.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/app/WizardViewFixture.h"

#include <signal.h>
#include <sys/resource.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>

using namespace apptest;

namespace {

const std::wstring kNetworkWarning =
    L"You are selecting the file from network. \r\nIt's advisable to copy the file to local computer for better "
    L"saving results ";

const std::wstring kNotTaken = L"These file(s) were not added, as their names do not end with .pdf:\r\n";

class WizardViewTest : public WizardViewFixture {};

// The instruction area shows its text from the top, the first line empty,
// whatever words were made bold.
TEST_F(WizardViewTest, InstructionsShowFromTheTop) {
    CRichEditCtrlBold& instruction = view->GetInstruction();
    CString text;
    instruction.GetWindowText(text);
    EXPECT_EQ(text.Find(L"Click Select File(s)"), 1 + (text[0] == L'\r' && text[1] == L'\n'));
    EXPECT_EQ(instruction.SendMessage(EM_GETFIRSTVISIBLELINE), 0);
    Repair({});
    EXPECT_EQ(responder.Boxes(), (std::vector<std::wstring>{L"No file(s) added to repair."}));
    Select({(LPCWSTR)dir.Win("missing.pdf")});
    Repair({});
    instruction.GetWindowText(text);
    EXPECT_GE(text.Find(L"File repair process is completed."), 0);
    EXPECT_EQ(instruction.SendMessage(EM_GETFIRSTVISIBLELINE), 0);
}

// A click on the logo at the banner's right end opens the product's page.
TEST_F(WizardViewTest, LogoClickOpensTheProductPage) {
    shelltest::FakeOpener opener;
    CRect client;
    view->GetClientRect(&client);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 171, 20));  // just outside
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right - 171, 20));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 60, 74));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right - 60, 74));
    EXPECT_EQ(opener.Requests(), (std::vector<std::string>{TavNarrowUtf8(kProductHomePage)}));
}

// The file commands of the menu are enabled exactly while the file list is
// shown.
TEST_F(WizardViewTest, FileCommandsFollowTheFileList) {
    struct Probe : CCmdUI {
        BOOL enabled = -1;
        void Enable(BOOL bOn) override {
            enabled = bOn;
            m_bEnableChanged = TRUE;
        }
    };
    auto enabled = [&](UINT id) {
        Probe probe;
        probe.m_nID = id;
        probe.DoUpdate(view, TRUE);
        return probe.enabled;
    };
    for (UINT id : {CQuillonView::kMenuSelectFiles, CQuillonView::kMenuRemoveFiles, CQuillonView::kMenuRepair})
        EXPECT_EQ(enabled(id), TRUE) << id;
    view->GetFileList().ShowWindow(SW_HIDE);
    for (UINT id : {CQuillonView::kMenuSelectFiles, CQuillonView::kMenuRemoveFiles, CQuillonView::kMenuRepair})
        EXPECT_EQ(enabled(id), FALSE) << id;
}

// The banner: the strip between the left part and the logo only when there
// is room; in a narrow view the logo goes to x 445 and nothing is stretched.
TEST_F(WizardViewTest, BannerLeavesOutTheStripWhenNarrow) {
    const COLORREF sentinel = RGB(1, 2, 3);
    struct Drawn {
        COLORREF strip, logoLeft, logoMiddle;
    };
    auto draw = [&](int width) {
        view->MoveWindow(0, 0, width, 400);
        CDC screen;
        screen.Attach(::GetDC(NULL));
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 1400, 400);
        ::ReleaseDC(NULL, screen.Detach());
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 1400, 400, sentinel);
        view->OnDraw(&dc);
        const int logoX = width - 173 > 183 ? width - 173 : 445;
        Drawn d{dc.GetPixel(350, 5), dc.GetPixel(logoX + 2, 5), dc.GetPixel(logoX + 40, 39)};
        dc.SelectObject(old);
        return d;
    };
    const Drawn wide = draw(1200), narrow = draw(356);
    EXPECT_NE(wide.strip, sentinel);
    EXPECT_NE(wide.logoMiddle, sentinel);
    EXPECT_EQ(narrow.strip, sentinel);
    EXPECT_EQ(narrow.logoLeft, wide.logoLeft);  // the logo's own pixels, at 445
    EXPECT_EQ(narrow.logoMiddle, wide.logoMiddle);
}

TEST_F(WizardViewTest, FileListKeepsItsOrderAndTakesPdfNamesByExtension) {
    const std::wstring d = (LPCWSTR)dir.Win() + std::wstring(L"\\");
    Select({d + L"b.pdf", d + L"a.PDF", d + L"notes.pdf.txt", d + L"x.pdfa", d + L"c.Pdf"});
    EXPECT_EQ(ListedFiles(), (std::vector<std::wstring>{d + L"b.pdf", d + L"a.PDF", d + L"c.Pdf"}));
    // The names not taken are named, with the reason.
    EXPECT_EQ(responder.Boxes(), (std::vector<std::wstring>{kNotTaken + d + L"notes.pdf.txt\r\n" + d + L"x.pdfa"}));
    responder.asked.clear();

    // Cancelling refills the list in the same order.
    Select({});
    EXPECT_EQ(ListedFiles(), (std::vector<std::wstring>{d + L"b.pdf", d + L"a.PDF", d + L"c.Pdf"}));

    // A file listed already: one message, one entry.
    Select({d + L"a.PDF", d + L"e.pdf"});
    EXPECT_EQ(ListedFiles(), (std::vector<std::wstring>{d + L"b.pdf", d + L"a.PDF", d + L"c.Pdf", d + L"e.pdf"}));
    EXPECT_EQ(responder.Boxes(), (std::vector<std::wstring>{d + L"a.PDF already exist in the list"}));

    // Remove takes the selected items; with none selected it says so.
    view->GetFileList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    view->GetFileList().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    Command(CQuillonView::kRemoveFilesId);
    EXPECT_EQ(ListedFiles(), (std::vector<std::wstring>{d + L"b.pdf", d + L"e.pdf"}));
    Command(CQuillonView::kRemoveFilesId);
    EXPECT_EQ(responder.Boxes().back(), L"Please select file to remove");
}

// Files dropped from a file manager (the drop message with its file list)
// join the list as chosen files do: PDF names only, one message for each
// one listed already.
TEST_F(WizardViewTest, DroppedFilesJoinTheList) {
    EXPECT_TRUE(view->GetExStyle() & WS_EX_ACCEPTFILES);
    const std::wstring d = (LPCWSTR)dir.Win() + std::wstring(L"\\");
    auto drop = [&](const std::vector<std::wstring>& names) {
        std::string block(20, '\0');
        const DWORD offset = 20, wide = 1;
        memcpy(&block[0], &offset, 4);
        memcpy(&block[16], &wide, 4);
        for (const std::wstring& n : names) {
            for (wchar_t ch : n + L'\0') {
                block += (char)(ch & 0xFF);
                block += (char)((ch >> 8) & 0xFF);
            }
        }
        block += std::string(2, '\0');
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, block.size());
        memcpy(GlobalLock(h), block.data(), block.size());
        GlobalUnlock(h);
        view->SendMessage(WM_DROPFILES, (WPARAM)h, 0);
    };
    Select({d + L"a.pdf"});
    drop({d + L"b.pdf", d + L"notes.txt", d + L"c.PDF"});
    EXPECT_EQ(ListedFiles(), (std::vector<std::wstring>{d + L"a.pdf", d + L"b.pdf", d + L"c.PDF"}));
    EXPECT_EQ(responder.Boxes(), (std::vector<std::wstring>{kNotTaken + d + L"notes.txt"}));
    responder.asked.clear();
    drop({d + L"a.pdf", d + L"d.pdf"});
    EXPECT_EQ(ListedFiles(), (std::vector<std::wstring>{d + L"a.pdf", d + L"b.pdf", d + L"c.PDF", d + L"d.pdf"}));
    EXPECT_EQ(responder.Boxes(), (std::vector<std::wstring>{d + L"a.pdf already exist in the list"}));
    // An empty list changes nothing.
    drop({});
    EXPECT_EQ(ListedFiles().size(), 4u);
}

// The platform's file dialog gives no network paths; the list takes them
// as the selection hands them over.
TEST_F(WizardViewTest, NetworkPathsAreListedAsChosenAndWarnedOnce) {
    CStringArray paths;
    paths.Add(L"\\\\server\\share\\in\\a.pdf");
    paths.Add(L"\\\\server\\share\\in\\b.pdf");
    view->RefillFileList(paths);
    EXPECT_EQ(ListedFiles(),
              (std::vector<std::wstring>{L"\\\\server\\share\\in\\a.pdf", L"\\\\server\\share\\in\\b.pdf"}));
    EXPECT_EQ(responder.Boxes(), (std::vector<std::wstring>{kNetworkWarning}));
}

TEST_F(WizardViewTest, ManyFilesGrowTheSelectionBuffer) {
    // More than the first buffer's million characters of names.
    const std::wstring d = (LPCWSTR)dir.Win() + std::wstring(L"\\");
    std::vector<std::wstring> files;
    for (int i = 0; i < 4200; ++i) {
        wchar_t number[16];
        swprintf(number, 16, L"%05d", i);
        files.push_back(d + std::wstring(240, L'n') + number + L".pdf");
    }
    Select(files);
    EXPECT_EQ(responder.Count(TAVSD_FILEOPEN), 2);
    ASSERT_EQ(view->GetFileList().GetItemCount(), 4200);
    EXPECT_EQ(ListedFiles().front(), files.front());
    EXPECT_EQ(ListedFiles().back(), files.back());
}

TEST_F(WizardViewTest, RepairAsksForFilesAndAFolderFirst) {
    Command(CQuillonView::kRepairId);
    EXPECT_EQ(responder.Boxes(), (std::vector<std::wstring>{L"No file(s) added to repair."}));
    EXPECT_EQ(responder.Count(TAVSD_FOLDER), 0);

    Select({(LPCWSTR)dir.Win("a.pdf")});
    Command(CQuillonView::kRepairId);  // the folder dialog cancelled
    EXPECT_EQ(responder.Count(TAVSD_FOLDER), 1);
    EXPECT_EQ(view->GetPage(), CQuillonView::kFileListPage);
    EXPECT_TRUE(Visible(CQuillonView::kFileListId));

    // A drive root keeps its one backslash; other folders get one.
    responder.folder = L"Z:\\";
    EXPECT_EQ(view->BrowseTargetFolder(), L"Z:\\");
    responder.folder = (LPCWSTR)out.Win();
    EXPECT_EQ(view->BrowseTargetFolder(), out.Win() + L"\\");
    EXPECT_EQ(responder.asked.back().text, L"Please select the location to save the repaired file(s).");

    // OLE is left as it was found, whether a folder was chosen or not.
    const HRESULT before = OleInitialize(NULL);
    OleUninitialize();
    if (before != S_OK) GTEST_SKIP() << "OLE was initialised on this thread already";
    for (const std::wstring& folder : {std::wstring(), std::wstring((LPCWSTR)out.Win())}) {
        responder.folder = folder;
        view->BrowseTargetFolder();
        EXPECT_EQ(OleInitialize(NULL), S_OK);
        OleUninitialize();
    }
}

TEST_F(WizardViewTest, RowsShowEachOutcome) {
    dir.MakeFolder("one");
    dir.MakeFolder("two");
    WriteDamagedPdf(dir.Host("one/Report.pdf"), 3);
    WriteDamagedPdf(dir.Host("two/report.pdf"), 5, 2000, 2);
    dir.Write("empty.pdf", "%PDF-1.4\nnothing here\n");
    out.MakeFolder("REPORT.PDF");  // taken already: the outputs count on
    Repair({(LPCWSTR)dir.Win("one\\Report.pdf"), (LPCWSTR)dir.Win("two\\report.pdf"), (LPCWSTR)dir.Win("missing.pdf"),
            (LPCWSTR)dir.Win("empty.pdf")});

    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 4u);
    const CString target = out.Win() + L"\\";
    const std::wstring first = (LPCWSTR)(target + L"(1)REPORT.PDF"), second = (LPCWSTR)(target + L"(2)REPORT.PDF");
    const struct {
        std::wstring status, link;
        bool done;
        COLORREF color, linkColor;
    } expected[] = {
        {L"Done", first, true, CQuillonView::kDoneColor, CQuillonView::kLinkColor},
        {L"Done", second, true, CQuillonView::kDoneColor, CQuillonView::kLinkColor},
        {L"Unable to open source file", L"", false, CQuillonView::kFailedColor, CQuillonView::kFailedColor},
        {L"No data found", L"", false, CQuillonView::kFailedColor, CQuillonView::kFailedColor},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].status, expected[i].status);
        EXPECT_EQ(rows[i].link, expected[i].link);
        EXPECT_EQ(rows[i].url, expected[i].link);
        EXPECT_EQ(rows[i].done, expected[i].done);
        EXPECT_EQ(rows[i].sourceColor, expected[i].color);
        EXPECT_EQ(rows[i].statusColor, expected[i].color);
        EXPECT_EQ(rows[i].progressColor, expected[i].color);
        EXPECT_EQ(rows[i].linkColor, expected[i].linkColor);
    }
    EXPECT_GT(rows[0].percent, 0);
    EXPECT_EQ(GetFileAttributesW((first + L"\\Report.pdf").c_str()), (DWORD)FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW((second + L"\\report.pdf").c_str()), (DWORD)FILE_ATTRIBUTE_NORMAL);
    // The failures left no output folder.
    EXPECT_EQ(GetFileAttributesW(target + L"MISSING.PDF"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(target + L"EMPTY.PDF"), INVALID_FILE_ATTRIBUTES);

    // The end of the run: its buttons, the message naming the target folder,
    // and nothing left in the temporary folder.
    EXPECT_FALSE(view->IsBusy());
    EXPECT_TRUE(Visible(CQuillonView::kBackId));
    EXPECT_TRUE(Visible(CQuillonView::kFinishId));
    EXPECT_FALSE(Visible(CQuillonView::kStopId));
    EXPECT_EQ(completion.shown, (std::vector<std::wstring>{(LPCWSTR)target}));
    CStringList left;
    ListFilesInFolder(left, temp.Win());
    EXPECT_TRUE(left.IsEmpty());
    EXPECT_EQ(::RemoveDirectoryW(temp.Win()), TRUE);  // nothing in it at all
    temp.MakeFolder("");
}

TEST_F(WizardViewTest, StopInTheSecondFileEndsTheRun) {
    WriteDamagedPdf(dir.Host("a.pdf"), 3);
    // Many small pages: the engine's first steps on it last several of the
    // probe's 10 ms ticks even on a busy machine.
    WriteDamagedPdf(dir.Host("b.pdf"), 4000, 2000);
    WriteDamagedPdf(dir.Host("c.pdf"), 3);
    std::vector<std::wstring> asked;
    responder.box = [&](const std::wstring& text) {
        asked.push_back(text);
        return 0;
    };
    bool pressed = false;
    RunProbe probe([&] {
        const std::vector<RowView> rows = ReadRows(*view);
        if (!pressed && rows.size() == 3 && EngineInEarlySteps(rows[1].status)) {
            pressed = true;
            view->SendMessage(WM_COMMAND, CQuillonView::kStopId, 0);
            EXPECT_FALSE(Visible(CQuillonView::kStopId));  // hidden before the run reacts
        }
    }, RunProbe::kEveryMessage);
    Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("b.pdf"), (LPCWSTR)dir.Win("c.pdf")});
    ASSERT_TRUE(pressed);
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"Are you sure you want to stop the saving process ?"}));
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 3u);
    // The rows and the message say what the Stop did.
    EXPECT_EQ(rows[0].status, L"Done");
    EXPECT_EQ(rows[1].status, L"Stopped");
    EXPECT_EQ(rows[1].statusColor, CQuillonView::kFailedColor);
    EXPECT_FALSE(rows[1].done);
    EXPECT_EQ(rows[2].status, L"Not processed");
    EXPECT_EQ(rows[2].sourceColor, CQuillonView::kPendingColor);
    EXPECT_EQ(GetFileAttributesW(out.Win() + L"\\B.PDF"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(Visible(CQuillonView::kBackId));
    EXPECT_TRUE(Visible(CQuillonView::kFinishId));
    EXPECT_EQ(completion.shown.size(), 1u);
    EXPECT_EQ(completion.texts, (std::vector<std::wstring>{
                                    L"File repair process was stopped. 1 file(s) repaired, 1 file(s) stopped, 1 "
                                    L"file(s) not processed. Repaired file(s) have been saved to the following "
                                    L"location:"}));
    CString instruction;
    view->GetInstruction().GetWindowText(instruction);
    EXPECT_NE(std::wstring((LPCWSTR)instruction).find(L"File repair process was stopped. Click Back"),
              std::wstring::npos);

    // Back and Repair again: the grid is built anew from the list.
    Command(CQuillonView::kBackId);
    EXPECT_EQ(view->GetPage(), CQuillonView::kFileListPage);
    responder.folder = (LPCWSTR)out.Win();
    Command(CQuillonView::kRepairId);
    PumpAll();
    const std::vector<RowView> again = ReadRows(*view);
    ASSERT_EQ(again.size(), 3u);
    for (const RowView& r : again) EXPECT_EQ(r.status, L"Done");
    EXPECT_EQ(responder.Count(TAVSD_FOLDER), 2);
}

TEST_F(WizardViewTest, StopAnsweredNoChangesNothing) {
    WriteDamagedPdf(dir.Host("a.pdf"), 3);
    // Many small pages: the run outlasts the probe's first ticks.
    WriteDamagedPdf(dir.Host("b.pdf"), 4000, 2000);
    responder.box = [](const std::wstring& text) { return text.find(L"stop") != std::wstring::npos ? IDNO : 0; };
    bool pressed = false;
    RunProbe probe([&] {
        if (pressed || !view->IsBusy()) return;
        pressed = true;
        view->SendMessage(WM_COMMAND, CQuillonView::kStopId, 0);
        EXPECT_TRUE(Visible(CQuillonView::kStopId));
        EXPECT_FALSE(view->IsStopRequested());
    });
    Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("b.pdf")});
    ASSERT_TRUE(pressed);
    for (const RowView& r : ReadRows(*view)) EXPECT_EQ(r.status, L"Done");
}

// The folder dialog opens at the first listed file's folder, then at the
// last output folder; while the completion message is up the instruction
// no longer asks to wait.
TEST_F(WizardViewTest, FolderDialogOpensWhereTheFilesAreAndTheInstructionFollowsTheRun) {
    dir.MakeFolder("in");
    WriteDamagedPdf(dir.Host("in/a.pdf"), 2);
    Select({(LPCWSTR)dir.Win("in\\a.pdf")});
    std::vector<std::wstring> instructionUnderMessage;
    RunProbe probe([&] {
        HWND message = ::FindWindowW(L"#32770", L"Taviro for PDF Repair");
        if (message == NULL || !::IsWindowVisible(message)) return;
        CString text;
        view->GetInstruction().GetWindowText(text);
        instructionUnderMessage.push_back((LPCWSTR)text);
    }, RunProbe::kEveryMessage);
    auto folderAsked = [&] {
        std::wstring initial;
        for (const auto& rq : responder.asked)
            if (rq.kind == TAVSD_FOLDER) initial = rq.initialDir;
        while (!initial.empty() && initial.back() == L'\\') initial.pop_back();
        return initial;
    };
    responder.folder = (LPCWSTR)out.Win();
    Command(CQuillonView::kRepairId);
    PumpAll();
    EXPECT_EQ(folderAsked(), (LPCWSTR)dir.Win("in"));
    ASSERT_FALSE(instructionUnderMessage.empty());
    for (const std::wstring& text : instructionUnderMessage) {
        EXPECT_EQ(text.find(L"Please wait"), std::wstring::npos) << TavNarrowUtf8(text);
        EXPECT_NE(text.find(L"Click Back button"), std::wstring::npos) << TavNarrowUtf8(text);
    }

    Command(CQuillonView::kBackId);
    responder.folder.clear();
    Command(CQuillonView::kRepairId);
    EXPECT_EQ(folderAsked(), (LPCWSTR)out.Win());
}

// During a run the keys reach the page as they do outside one: Tab walks to
// Stop and Space or Enter presses it; Alt+T presses it from anywhere.
TEST_F(WizardViewTest, StopIsReachedByTheKeyboardDuringARun) {
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    WriteDamagedPdf(dir.Host("a.pdf"), 3);
    // Many small pages: the engine works on it for many of the probe's ticks.
    WriteDamagedPdf(dir.Host("b.pdf"), 4000, 2000);
    WriteDamagedPdf(dir.Host("c.pdf"), 3);
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) Select({(LPCWSTR)dir.Win(name)});
    const struct {
        const char* what;
        WORD press;  // 0: Alt+T
    } cases[] = {{"Tab, then Space", VK_SPACE}, {"Tab, then Enter", VK_RETURN}, {"Alt+T", 0}};
    auto key = [](WORD vk) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (view->GetPage() != CQuillonView::kFileListPage) Command(CQuillonView::kBackId);
        responder.asked.clear();
        int tabs = 0;
        bool pressed = false;
        RunProbe probe([&] {
            const std::vector<RowView> rows = ReadRows(*view);
            if (pressed || rows.size() != 3 || !EngineInEarlySteps(rows[1].status)) return;
            CWnd* focus = CWnd::GetFocus();
            if (c.press == 0) {
                TavKeyInput(VK_MENU, TRUE);
                key('T');
                TavKeyInput(VK_MENU, FALSE);
                pressed = true;
            } else if (focus != nullptr && focus->GetDlgCtrlID() == (int)CQuillonView::kStopId) {
                key(c.press);
                pressed = true;
            } else if (tabs < 6) {
                ++tabs;
                key(VK_TAB);
            }
        });
        responder.folder = (LPCWSTR)out.Win();
        Command(CQuillonView::kRepairId);
        PumpAll();
        ASSERT_TRUE(pressed) << "Tab never reached Stop";
        EXPECT_EQ(responder.Boxes().size(), 1u);
        const std::vector<RowView> rows = ReadRows(*view);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].status, L"Stopped");
        EXPECT_EQ(rows[2].status, L"Not processed");
    }
}

// Shows the real Stop question (a modal box with its own loop) and answers
// Yes from a timer, which comes after the input queued before the box;
// every other standard dialog goes to the fixture's responder.
struct RealStopQuestion {
    explicit RealStopQuestion(Responder& others) : fallback(&others) {
        TavSetStdDialogResponder(&RealStopQuestion::Proc, this);
    }
    ~RealStopQuestion() {
        TavSetStdDialogResponder(&Responder::Proc, fallback);
    }
    Responder* fallback;
    std::vector<HWND> shown;
    int asked = 0;

    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void* data) {
        auto* self = static_cast<RealStopQuestion*>(data);
        if (rq->kind != TAVSD_MESSAGEBOX || rq->text.find(L"stop") == std::wstring::npos)
            return Responder::Proc(rq, a, self->fallback);
        if (rq->hwndDialog == nullptr) {
            ++self->asked;
            return TAVSD_SHOW;
        }
        self->shown.push_back(rq->hwndDialog);
        ::SetTimer(rq->hwndDialog, 1, 20, &RealStopQuestion::Answer);
        return TAVSD_SHOW;
    }
    static void CALLBACK Answer(HWND box, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(box, id);
        ::PostMessageW(box, WM_COMMAND, IDYES, 0);
    }
};

TEST_F(WizardViewTest, StopClickedTwiceQuicklyAsksOnceAndStops) {
    WriteDamagedPdf(dir.Host("a.pdf"), 3);
    // Many small pages: the run outlasts the probe's first ticks.
    WriteDamagedPdf(dir.Host("b.pdf"), 4000, 2000);
    RealStopQuestion question(responder);
    bool pressed = false;
    RunProbe probe([&] {
        if (pressed || !view->IsBusy()) return;
        pressed = true;
        CRect stop;
        view->GetDlgItem(CQuillonView::kStopId)->GetWindowRect(stop);
        const CPoint at = stop.CenterPoint();
        // Both clicks are queued before the first one is read.
        TavResetInput();
        for (int click = 0; click < 2; ++click) {
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, at.x, at.y);
        }
    });
    Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("b.pdf")});
    ASSERT_TRUE(pressed);
    EXPECT_EQ(question.asked, 1) << "one question for both clicks";
    EXPECT_EQ(question.shown.size(), 1u);
    // The one Yes stopped the run at once.
    EXPECT_TRUE(view->IsStopRequested());
    EXPECT_FALSE(view->IsBusy());
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[1].status, L"Done");
    // Once answered, the next Stop asks again.
    Command(CQuillonView::kStopId);
    EXPECT_EQ(question.asked, 2);
}

// Throws through the engine from a message dispatched by its callback.
LRESULT CALLBACK ThrowingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER + 1) throw new CFileException(CFileException::hardIO, ERROR_READ_FAULT);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(WizardViewTest, EngineExceptionCountsAsFailedAndLeavesNoTarget) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ThrowingProc;
    wc.lpszClassName = L"WizardViewThrower";
    RegisterClassW(&wc);
    HWND thrower = CreateWindowExW(0, L"WizardViewThrower", L"", 0, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    // Many small pages: the engine works on the first file for several of
    // the probe's 10 ms ticks even on a busy machine (with 400 large pages
    // its steps took about two).
    WriteDamagedPdf(dir.Host("a.pdf"), 4000, 2000);
    WriteDamagedPdf(dir.Host("b.pdf"), 3);
    bool thrown = false;
    RunProbe probe([&] {
        const std::vector<RowView> rows = ReadRows(*view);
        // Once the target is being written.
        if (!thrown && rows.size() == 2 &&
            (rows[0].status.rfind(L"Opening File done", 0) == 0 || rows[0].status.rfind(L"Step ", 0) == 0)) {
            thrown = true;
            PostMessageW(thrower, WM_USER + 1, 0, 0);
        }
    }, RunProbe::kEveryMessage);
    Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("b.pdf")});
    DestroyWindow(thrower);
    ASSERT_TRUE(thrown);
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].status, L"Done");
    EXPECT_FALSE(rows[0].status.empty());
    EXPECT_FALSE(rows[0].done);
    EXPECT_EQ(rows[0].statusColor, CQuillonView::kFailedColor);
    EXPECT_EQ(GetFileAttributesW(out.Win() + L"\\A.PDF"), INVALID_FILE_ATTRIBUTES);
    // The run went on with the next file.
    EXPECT_EQ(rows[1].status, L"Done");
}

// A stand-in rasteriser: records each call, holds it while the file "hold"
// is there, and writes one small image per page (two pages) into the output
// folder, a large one when the file "big" is there.
class WizardImageStepTest : public WizardViewTest {
protected:
    void SetUp() override {
        WizardViewTest::SetUp();
        const std::string script =
            "#!/bin/sh\n"
            // Its files know no size limit the test put on its own process.
            "ulimit -S -f unlimited 2>/dev/null\n"
            "printf '%s\\n' \"$2\" >> '" + dir.Host("calls") + "'\n"
            "while [ -f '" + dir.Host("hold") + "' ]; do sleep 0.05; done\n"
            "out=$(printf '%s' \"$3\" | sed 's/^[Zz]://; s#\\\\#/#g')\n"
            "mkdir -p \"$out\"\n"
            "if [ -f '" + dir.Host("big") + "' ]; then\n"
            "  { printf 'P6\\n1600 1600\\n255\\n'; head -c 7680000 /dev/urandom; } > \"$out/page-1.ppm\"\n"
            "else\n"
            "  printf 'P6\\n2 2\\n255\\n\\377\\0\\0\\0\\377\\0\\0\\0\\377\\377\\377\\377' > \"$out/page-1.ppm\"\n"
            "fi\n"
            "cp \"$out/page-1.ppm\" \"$out/page-2.ppm\"\n";
        dir.Write("Halvex.exe", script);
        chmod(dir.Host("Halvex.exe").c_str(), 0755);
        view->SetRasteriserPath(dir.Win("Halvex.exe"));
    }
    int Calls() {
        const std::string calls = ReadHostFile(dir.Host("calls"));
        return (int)std::count(calls.begin(), calls.end(), '\n');
    }
};

TEST_F(WizardImageStepTest, RepairedFilesGetTwoImageCopiesAfterStepFive) {
    WriteDamagedPdf(dir.Host("a.pdf"), 3);
    dir.Write("bad.pdf", "%PDF-1.4\nnothing\n");
    // Sparse, of a size the engine refuses: its source still gets its copy.
    dir.Write("huge.pdf", "");
    ASSERT_EQ(truncate(dir.Host("huge.pdf").c_str(), (off_t)CBrevantPdfParser::kMaxSourceLength), 0);
    // The run works in a folder of its own in "Temp" beside the program,
    // and leaves what else is there.
    const CString programTemp = GetExecutableFolder() + L"Temp";
    CreateDirectoryW(programTemp, NULL);
    CString kept;
    kept.Format(L"%s\\kept-%u.txt", (LPCWSTR)programTemp, (unsigned)getpid());
    CFile(kept, CFile::modeCreate | CFile::modeWrite).Close();

    std::set<std::wstring> statuses;
    bool gridTookInputDuringStepFive = false;
    RunProbe probe([&] {
        for (const RowView& r : ReadRows(*view)) {
            statuses.insert(r.status);
            // The grid is drawn and scrolled as usual while the rasteriser runs.
            if (r.status == L"Step 5 of 5 " && view->GetGrid().IsWindowVisible()) gridTookInputDuringStepFive = true;
        }
    }, RunProbe::kEveryMessage);
    Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("bad.pdf"), (LPCWSTR)dir.Win("huge.pdf")});
    EXPECT_TRUE(gridTookInputDuringStepFive);
    EXPECT_TRUE(view->GetGrid().IsWindowVisible());
    EXPECT_NE(GetFileAttributesW(kept), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(kept);
    RemoveDirectoryW(programTemp);
    // The rasteriser worked on copies in the run's folder there (named
    // with the process's id), which is gone now.
    const std::string calls = ReadHostFile(dir.Host("calls"));
    const std::string workPrefix =
        TavNarrowUtf8((LPCWSTR)programTemp) + "\\Taviro-" + std::to_string(getpid()) + "-{";
    EXPECT_EQ(calls.compare(0, workPrefix.size(), workPrefix), 0) << calls;
    WIN32_FIND_DATAW found;
    const HANDLE hFind = FindFirstFileW(programTemp + L"\\Taviro-" + std::to_wstring(getpid()).c_str() + L"-*", &found);
    EXPECT_EQ(hFind, INVALID_HANDLE_VALUE);
    if (hFind != INVALID_HANDLE_VALUE) FindClose(hFind);
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + temp.Host() + "')\"").c_str()), 0);
    EXPECT_TRUE(statuses.count(L"Step 5 of 5 "));
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].status, L"Done");
    EXPECT_EQ(rows[1].status, L"No data found");
    EXPECT_EQ(rows[2].status, L"Unable to repair source file : File of 2 GB or more");
    // Four runs of the rasteriser: two for the repaired file, one for each
    // failed file's source (they have no repaired file to copy).
    EXPECT_EQ(Calls(), 4);
    const auto namesIn = [&](const wchar_t* folder) {
        CStringList files;
        ListFilesInFolder(files, out.Win() + folder);
        std::set<std::wstring> names;
        for (POSITION pos = files.GetHeadPosition(); pos != NULL;) names.insert((LPCWSTR)files.GetNext(pos));
        return names;
    };
    EXPECT_EQ(namesIn(L"\\A.PDF\\"), (std::set<std::wstring>{L"a.pdf", L"a.pdf_Rep1.pdf", L"a.pdf_Rep2.pdf"}));
    EXPECT_EQ(namesIn(L"\\BAD.PDF\\"), (std::set<std::wstring>{L"bad.pdf_Rep1.pdf"}));
    EXPECT_TRUE(rows[1].link.empty());
    EXPECT_EQ(namesIn(L"\\HUGE.PDF\\"), (std::set<std::wstring>{L"huge.pdf_Rep1.pdf"}));
}

// Coding large pages takes long: the window's messages are dispatched
// meanwhile (it paints, takes a Stop, answers a screen reader), not only
// once the copy is written.
TEST_F(WizardImageStepTest, MessagesAreDispatchedWhileTheImageCopyIsWritten) {
    WriteDamagedPdf(dir.Host("a.pdf"), 3);
    dir.Write("big", "");
    const std::string copy = out.Host("A.PDF/a.pdf_Rep1.pdf");
    bool dispatchedMidWrite = false;
    RunProbe probe([&] {
        if (dispatchedMidWrite) return;
        // Begun (its header is there) and not ended (no end line last).
        std::ifstream in(copy, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? (std::streamoff)in.tellg() : 0;
        if (size <= 0) return;
        std::string tail((size_t)std::min<std::streamoff>(size, 16), '\0');
        in.seekg(size - (std::streamoff)tail.size());
        in.read(tail.data(), (std::streamsize)tail.size());
        dispatchedMidWrite = tail.find("%%EOF") == std::string::npos;
    }, RunProbe::kEveryMessage);
    Repair({(LPCWSTR)dir.Win("a.pdf")});
    EXPECT_TRUE(dispatchedMidWrite);
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, L"Done");
    EXPECT_NE(ReadHostFile(copy).find("%%EOF"), std::string::npos);
    EXPECT_NE(ReadHostFile(out.Host("A.PDF/a.pdf_Rep2.pdf")).find("%%EOF"), std::string::npos);
}

// The disk fills while the first file's image copy is written: before its
// first lines (the writer gives up) or after them (no page fits). The copy
// is simply missing, no copy of no pages stays, and the run goes on.
class WizardFullDiskTest : public WizardImageStepTest, public ::testing::WithParamInterface<rlim_t> {};

TEST_P(WizardFullDiskTest, AFullDiskDuringTheImageCopyLeavesNoCopyAndTheRunGoesOn) {
    WriteDamagedPdf(dir.Host("a.pdf"), 3);
    WriteDamagedPdf(dir.Host("b.pdf"), 3);
    dir.Write("big", "");
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // The process may write no more than the room given to a file from the
    // time the rasteriser runs for the first file's copy (its input was
    // copied) until the second file is begun.
    bool full = false, freed = false;
    RunProbe probe([&] {
        const std::vector<RowView> rows = ReadRows(*view);
        if (rows.size() != 2) return;
        if (!full && Calls() == 1) {
            full = true;
            rlimit small = old;
            small.rlim_cur = GetParam();
            setrlimit(RLIMIT_FSIZE, &small);
        }
        if (full && !freed && rows[1].status != L"Pending..") {
            freed = true;
            setrlimit(RLIMIT_FSIZE, &old);
        }
    }, RunProbe::kEveryMessage);
    Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("b.pdf")});
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_TRUE(full);
    EXPECT_TRUE(freed);
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].status, L"Done");
    EXPECT_EQ(rows[1].status, L"Done");
    EXPECT_EQ(completion.texts.size(), 1u);
    EXPECT_EQ(GetFileAttributesW(out.Win() + L"\\A.PDF\\a.pdf_Rep1.pdf"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(ReadHostFile(out.Host("B.PDF/b.pdf_Rep1.pdf")).find("%%EOF"), std::string::npos);
}

// Room for nothing; room for the copy's first lines but not for a page.
INSTANTIATE_TEST_SUITE_P(Room, WizardFullDiskTest, ::testing::Values(rlim_t(100), rlim_t(4096)));

// Stop while the engine works: the file in hand still gets the copy of its
// source, and the run ends before the next file.
TEST_F(WizardImageStepTest, StopInTheEngineStillCopiesTheSource) {
    WriteDamagedPdf(dir.Host("a.pdf"), 4000, 2000);
    WriteDamagedPdf(dir.Host("b.pdf"), 3);
    bool pressed = false;
    RunProbe probe([&] {
        const std::vector<RowView> rows = ReadRows(*view);
        if (!pressed && rows.size() == 2 && EngineInEarlySteps(rows[0].status)) {
            pressed = true;
            view->SendMessage(WM_COMMAND, CQuillonView::kStopId, 0);
        }
    }, RunProbe::kEveryMessage);
    Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("b.pdf")});
    ASSERT_TRUE(pressed);
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].status, L"Stopped");
    EXPECT_EQ(rows[1].status, L"Not processed");
    EXPECT_EQ(Calls(), 1);
    CStringList files;
    ListFilesInFolder(files, out.Win() + L"\\A.PDF");
    ASSERT_EQ(files.GetCount(), 1);
    EXPECT_EQ(files.GetHead(), L"a.pdf_Rep1.pdf");
}

// Stop while the rasteriser works on the first file: that file is finished
// with both its copies, and the run ends before the next one.
TEST_F(WizardImageStepTest, StopWhileTheRasteriserRunsLetsTheFileFinish) {
    WriteDamagedPdf(dir.Host("a.pdf"), 3);
    WriteDamagedPdf(dir.Host("b.pdf"), 3);
    // The stand-in holds its first call until the Stop was taken.
    dir.Write("hold", "");
    bool pressed = false;
    RunProbe probe([&] {
        const std::vector<RowView> rows = ReadRows(*view);
        if (!pressed && rows.size() == 2 && Calls() == 1) {
            pressed = true;
            view->SendMessage(WM_COMMAND, CQuillonView::kStopId, 0);
            unlink(dir.Host("hold").c_str());
        }
    }, RunProbe::kEveryMessage);
    Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("b.pdf")});
    ASSERT_TRUE(pressed);
    EXPECT_EQ(Calls(), 2);
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].status, L"Done");
    EXPECT_EQ(rows[0].statusColor, CQuillonView::kDoneColor);
    EXPECT_EQ(rows[1].status, L"Not processed");
    EXPECT_EQ(completion.texts, (std::vector<std::wstring>{
                                    L"File repair process was stopped. 1 file(s) repaired, 1 file(s) not "
                                    L"processed. Repaired file(s) have been saved to the following location:"}));
    for (const char* copy : {"A.PDF/a.pdf_Rep1.pdf", "A.PDF/a.pdf_Rep2.pdf"})
        EXPECT_NE(ReadHostFile(out.Host(copy)).find("%%EOF"), std::string::npos) << copy;
    EXPECT_EQ(GetFileAttributesW(out.Win() + L"\\B.PDF"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

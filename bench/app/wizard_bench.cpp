// The wizard's own cost around the engine, side by side in one run.
//
//   bench_app_wizard [--repeat N] [--files N] [--big-pages N]
//
// Small files: 200 small damaged files repaired through the wizard (the
// file selection and the target folder answered as a person would, the
// grid filled and updated, the completion message closed; no page
// rasteriser, so no image-based copies) against RepairFile called on them in
// a loop with a callback that only reads a stop flag. Goal: at most 1.5.
//
// One large file: an 80 MB damaged file through the wizard (its message pump
// at every callback of the engine) against the engine alone with the
// trivial callback. Goal: at most 1.3.
//
// Each side runs N times, alternately; the best processor time of each
// counts. Exit status 1 when a goal is missed or a repair fails.
#include "app/MainFrame.h"
#include "app/QuillonApp.h"
#include "app/QuillonDoc.h"
#include "app/QuillonView.h"
#include "bench/pdf/PdfGenerator.h"
#include "controls/controls.h"
#include "controls/stddlg.h"
#include "core/path.h"
#include "pdf/BrevantPdfParser.h"
#include "ui/grid/RuzaGridItem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <vector>

namespace {

std::wstring g_folderAnswer;
std::vector<std::wstring> g_filesAnswer;

int Responder(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void*) {
    if (rq->hwndDialog != nullptr) return TAVSD_SHOW;
    switch (rq->kind) {
    case TAVSD_FILEOPEN:
        a->result = IDOK;
        a->files = g_filesAnswer;
        return TAVSD_ANSWERED;
    case TAVSD_FOLDER:
        a->result = IDOK;
        a->folder = g_folderAnswer;
        return TAVSD_ANSWERED;
    case TAVSD_MESSAGEBOX:
        a->result = (rq->flags & 0xF) == MB_YESNO ? IDYES : IDOK;
        return TAVSD_ANSWERED;
    default:
        return TAVSD_SHOW;
    }
}

// Closes the completion message as soon as it is up.
void CALLBACK CloseCompletion(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = ::FindWindowW(L"#32770", L"Taviro for PDF Repair");
    if (dialog != NULL && ::IsWindowVisible(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

void PumpAll() {
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The thread's processor time: the machine's other work does not count
// (no other thread of this process works during a run without the page
// rasteriser).
double Now() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

BOOLEAN Trivial(LPVOID, int) { return 0; }

std::string MakeFolder(const std::string& base, const std::string& name) {
    const std::string path = base + "/" + name;
    mkdir(path.c_str(), 0755);
    return path;
}

std::wstring Win(const std::string& hostPath) { return TavPathFromPosix(hostPath); }

// Seconds of RepairFile over the sources into the folder; negative when one
// failed.
double EngineAlone(const std::vector<std::string>& sources, const std::string& outFolder) {
    VARIANT zero;
    VariantInit(&zero);
    zero.vt = VT_I4;
    zero.lVal = 0;
    const double start = Now();
    for (size_t i = 0; i < sources.size(); ++i) {
        CRuzaGridItem status;
        CRuzaGridItem progress(zero);
        CBrevantPdfParser* parser = new CBrevantPdfParser;
        parser->m_pfnCallback = &Trivial;
        parser->m_pCallbackUser = NULL;
        CString error;
        const std::string target = outFolder + "/" + std::to_string(i) + ".pdf";
        const BOOL ok = RepairFile(&status, parser, Win(sources[i]).c_str(), Win(target).c_str(), &progress, error);
        delete parser;
        if (!ok) return -1;
    }
    return Now() - start;
}

// The wizard's window, made once.
class Wizard {
public:
    Wizard() {
        m_template = new CSingleDocTemplate(128, RUNTIME_CLASS(CQuillonDoc), RUNTIME_CLASS(CMainFrame),
                                            RUNTIME_CLASS(CQuillonView));
        CDocument* doc = m_template->OpenDocumentFile(nullptr);
        POSITION pos = doc != nullptr ? doc->GetFirstViewPosition() : nullptr;
        m_view = pos != nullptr ? DYNAMIC_DOWNCAST(CQuillonView, doc->GetNextView(pos)) : nullptr;
        if (m_view == nullptr) return;
        theApp.m_pMainWnd = m_view->GetParentFrame();
        m_view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
        m_view->SetRasteriserPath(L"Z:\\nonexistent\\Halvex.exe");
        PumpAll();
    }
    ~Wizard() {
        if (m_view != nullptr) m_view->GetParentFrame()->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        delete m_template;
        PumpAll();
    }
    bool Ok() const { return m_view != nullptr; }

    // Seconds from the Repair command to the end of the run; negative when a
    // row did not end "Done".
    double Repair(const std::vector<std::string>& sources, const std::string& outFolder) {
        if (m_view->GetPage() != CQuillonView::kFileListPage) m_view->SendMessage(WM_COMMAND, CQuillonView::kBackId);
        m_view->GetFileList().DeleteAllItems();
        g_filesAnswer.clear();
        for (const std::string& s : sources) g_filesAnswer.push_back(Win(s));
        m_view->SendMessage(WM_COMMAND, CQuillonView::kSelectFilesId);
        g_folderAnswer = Win(outFolder);
        const UINT_PTR timer = ::SetTimer(NULL, 0, 1, &CloseCompletion);
        const double start = Now();
        m_view->SendMessage(WM_COMMAND, CQuillonView::kRepairId);
        PumpAll();
        const double seconds = Now() - start;
        ::KillTimer(NULL, timer);
        CRuzaGridCtrl& grid = m_view->GetGrid();
        if (grid.GetRowCount() != (int)sources.size()) return -1;
        for (int i = 0; i < grid.GetRowCount(); ++i)
            if (grid.GetRow(i)->GetItem(1)->GetLabel() != L"Done") return -1;
        return seconds;
    }

private:
    CSingleDocTemplate* m_template = nullptr;
    CQuillonView* m_view = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    int repeat = 3, files = 200, bigPages = 4000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, atoi(argv[i + 1]));
        else if (strcmp(argv[i], "--files") == 0) files = std::max(1, atoi(argv[i + 1]));
        else if (strcmp(argv[i], "--big-pages") == 0) bigPages = std::max(1, atoi(argv[i + 1]));
    }
    TavRegisterControlClasses();
    TavSetStdDialogResponder(&Responder, nullptr);

    char base[] = "/tmp/taviro-wizard-bench-XXXXXX";
    if (!mkdtemp(base)) return 1;
    const std::string root = base;
    setenv("TMPDIR", MakeFolder(root, "temp").c_str(), 1);
    const std::string in = MakeFolder(root, "in");
    std::vector<std::string> small;
    for (int i = 0; i < files; ++i) {
        PdfGen::Options options;
        options.pages = 4;
        options.pageBytes = 2000;
        options.seed = (unsigned)i + 1;
        small.push_back(in + "/small-" + std::to_string(i) + ".pdf");
        PdfGen::WriteFile(small.back(), PdfGen::BlankXref(PdfGen::Generate(options)));
    }
    PdfGen::Options bigOptions;
    bigOptions.pages = bigPages;
    bigOptions.pageBytes = 20000;
    const std::vector<std::string> big = {MakeFolder(root, "big") + "/big.pdf"};
    PdfGen::WriteFile(big[0], PdfGen::BlankXref(PdfGen::Generate(bigOptions)));
    struct stat st;
    stat(big[0].c_str(), &st);

    int code = 0;
    {
        Wizard wizard;
        if (!wizard.Ok()) {
            fprintf(stderr, "the wizard's window could not be made\n");
            return 1;
        }
        double best[4] = {1e30, 1e30, 1e30, 1e30};
        for (int r = 0; r < repeat; ++r) {
            // Each measurement starts with the written pages flushed and the
            // earlier outputs gone, and the order alternates, so that neither
            // side pays for the other's writing.
            auto measure = [&](int k) {
                std::system(("rm -rf '" + root + "'/out").c_str());
                const std::string out = MakeFolder(root, "out");
                sync();
                switch (k) {
                case 0: return EngineAlone(small, out);
                case 1: return wizard.Repair(small, out);
                case 2: return EngineAlone(big, out);
                default: return wizard.Repair(big, out);
                }
            };
            const int order[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
            for (int k : order[r % 2]) {
                const double t = measure(k);
                if (t < 0) {
                    fprintf(stderr, "a repair failed (measurement %d)\n", k);
                    code = 1;
                }
                best[k] = std::min(best[k], t);
            }
        }
        const double smallRatio = best[1] / best[0], bigRatio = best[3] / best[2];
        printf("%d small files: RepairFile loop %.3f s, through the wizard %.3f s; ratio %.2f (goal at most 1.50: %s)\n",
               files, best[0], best[1], smallRatio, smallRatio <= 1.5 ? "met" : "missed");
        printf("one %.0f MB file: engine alone %.3f s, through the wizard %.3f s; ratio %.2f (goal at most 1.30: %s)\n",
               st.st_size / 1e6, best[2], best[3], bigRatio, bigRatio <= 1.3 ? "met" : "missed");
        if (smallRatio > 1.5 || bigRatio > 1.3) code = 1;
    }
    TavSetStdDialogResponder(nullptr, nullptr);
    std::system(("rm -rf '" + root + "'").c_str());
    return code;
}

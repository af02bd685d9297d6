// The application's file prompt: File Open offers the templates' filters and
// opens the file chosen; Save As asks for a name (the title with the
// template's extension) and a cancelled prompt saves nothing. The start of
// the framework registers the platform's control classes.
#include "afx/afx.h"
#include "controls/stddlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

enum { IDR_REPORT = 128 };

std::vector<CString> g_log;

class CReportDoc : public CDocument {
    DECLARE_DYNCREATE(CReportDoc)
public:
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override {
        g_log.push_back(_T("open ") + CString(lpszPathName));
        return TRUE;
    }
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override {
        g_log.push_back(_T("save ") + CString(lpszPathName));
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CReportDoc, CDocument)

class CReportView : public CView {
    DECLARE_DYNCREATE(CReportView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CReportView, CView)

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(_T("Viewer")) {}
};
CTestApp theApp;

// Answers every file dialog with the queued choices (IDCANCEL when none is
// left) and keeps what each dialog described.
struct Responder {
    std::vector<TAVSTDDIALOG> seen;
    std::vector<std::wstring> answers;
    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void* data) {
        Responder* self = (Responder*)data;
        if (rq->hwndDialog != nullptr) return TAVSD_ANSWERED;
        self->seen.push_back(*rq);
        if (self->answers.empty()) {
            a->result = IDCANCEL;
        } else {
            a->result = IDOK;
            a->files = {self->answers.front()};
            self->answers.erase(self->answers.begin());
        }
        return TAVSD_ANSWERED;
    }
};

TEST(AppFiles, StartRegistersTheControlClasses) {
    WNDCLASSW wc{};
    EXPECT_FALSE(::GetClassInfoW(nullptr, L"SysTabControl32", &wc));
    ASSERT_TRUE(AfxWinInit(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW));
    for (LPCWSTR name : {L"Button", L"Edit", L"ComboBox", L"SysListView32", L"tooltips_class32", L"SysTabControl32"})
        EXPECT_TRUE(::GetClassInfoW(nullptr, name, &wc)) << name;
}

TEST(AppFiles, OpenAndSaveAsPromptForTheFile) {
    theApp.AddDocTemplate(new CSingleDocTemplate(IDR_REPORT, RUNTIME_CLASS(CReportDoc), RUNTIME_CLASS(CFrameWnd),
                                                 RUNTIME_CLASS(CReportView)));
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("afx-appfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / "a.rpt";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    Responder responder;
    responder.answers = {file.wstring()};
    TAVSTDDIALOGPROC old = TavSetStdDialogResponder(&Responder::Proc, &responder);
    theApp.OnFileOpen();
    ASSERT_EQ(responder.seen.size(), 1u);
    const TAVSTDDIALOG& open = responder.seen[0];
    EXPECT_EQ(open.kind, TAVSD_FILEOPEN);
    EXPECT_EQ(open.caption, L"Open");
    EXPECT_TRUE(open.flags & OFN_FILEMUSTEXIST);
    std::vector<std::pair<std::wstring, std::wstring>> filters = {{L"Report Files (*.rpt)", L"*.rpt"},
                                                                 {L"All Files (*.*)", L"*.*"}};
    EXPECT_EQ(open.filters, filters);
    CString windowsPath = _T("Z:") + CString(file.wstring().c_str());
    windowsPath.Replace('/', '\\');
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], _T("open ") + windowsPath);

    // A new document has no path: saving asks for one, starting from its title.
    CFrameWnd* pFrame = (CFrameWnd*)theApp.m_pMainWnd;
    ASSERT_NE(pFrame, nullptr);
    theApp.OnFileNew();
    CDocument* pDoc = pFrame->GetActiveDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    g_log.clear();
    responder.seen.clear();
    std::filesystem::path saved = dir / "b.rpt";
    responder.answers = {saved.wstring()};
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    ASSERT_EQ(responder.seen.size(), 1u);
    EXPECT_EQ(responder.seen[0].kind, TAVSD_FILESAVE);
    EXPECT_EQ(responder.seen[0].fileName, L"Report.rpt");
    EXPECT_EQ(responder.seen[0].defExt, L"rpt");
    CString savedPath = _T("Z:") + CString(saved.wstring().c_str());
    savedPath.Replace('/', '\\');
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], _T("save ") + savedPath);
    EXPECT_EQ(pDoc->GetPathName(), savedPath);

    // Save As with the prompt cancelled saves nothing and keeps the path.
    g_log.clear();
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(pDoc->GetPathName(), savedPath);

    TavSetStdDialogResponder(old, nullptr);
    pFrame->DestroyWindow();
    std::filesystem::remove_all(dir);
}

}  // namespace

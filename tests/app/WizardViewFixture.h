// The wizard's view in a frame of its own, with a responder for the
// standard dialogs, the completion message read and closed and scratch folders for
// sources, output and the temporary folder.
#pragma once

#include "app/QuillonApp.h"
#include "app/QuillonDoc.h"
#include "tests/app/WizardTestSupport.h"

#include <gtest/gtest.h>

namespace apptest {

// The completion message's text, read and the message closed, each time.
class CompletionTextWatcher {
public:
    CompletionTextWatcher() {
        s_self = this;
        m_timer = ::SetTimer(NULL, 0, 5, &CompletionTextWatcher::OnTimer);
    }
    ~CompletionTextWatcher() {
        ::KillTimer(NULL, m_timer);
        s_self = nullptr;
    }
    std::vector<std::wstring> texts;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        HWND dialog = ::FindWindowW(L"#32770", L"Taviro for PDF Repair");
        if (dialog == NULL || s_self == nullptr || !::IsWindowVisible(dialog)) return;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
            WCHAR text[1024] = {0};
            ::GetWindowTextW(child, text, 1024);
            if (std::wstring(text).rfind(L"File repair process", 0) == 0) s_self->texts.push_back(text);
        }
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
    static inline CompletionTextWatcher* s_self = nullptr;
    UINT_PTR m_timer = 0;
};

class WizardViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool once = [] {
            TavRegisterControlClasses();
            TavRegisterImageComponent();
            return true;
        }();
        (void)once;
        m_template = new CSingleDocTemplate(128, RUNTIME_CLASS(CQuillonDoc), RUNTIME_CLASS(CFrameWnd),
                                            RUNTIME_CLASS(CQuillonView));
        CDocument* doc = m_template->OpenDocumentFile(nullptr);
        ASSERT_NE(doc, nullptr);
        POSITION pos = doc->GetFirstViewPosition();
        view = DYNAMIC_DOWNCAST(CQuillonView, doc->GetNextView(pos));
        ASSERT_NE(view, nullptr);
        frame = view->GetParentFrame();
        frame->MoveWindow(0, 0, 1200, 800);
        theApp.m_pMainWnd = frame;
        view->SetRasteriserPath(dir.Win("no-rasteriser.exe"));
        PumpAll();
    }
    void TearDown() override {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        delete m_template;
        PumpAll();
    }
    std::vector<std::wstring> ListedFiles() {
        std::vector<std::wstring> files;
        for (int i = 0; i < view->GetFileList().GetItemCount(); ++i)
            files.push_back((LPCWSTR)view->GetFileList().GetItemText(i, 0));
        return files;
    }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }
    // Lists the files (given by the responder) and repairs them into `out`.
    void Repair(const std::vector<std::wstring>& files) {
        for (const std::wstring& f : files) {
            responder.files = {f};
            Command(CQuillonView::kSelectFilesId);
        }
        responder.files.clear();
        responder.folder = (LPCWSTR)out.Win();
        Command(CQuillonView::kRepairId);
        PumpAll();
    }

    ScratchDir dir{"fixture"};
    ScratchDir out{"fixture-out"};
    ScratchDir temp{"fixture-temp"};
    TempFolderOverride tempOverride{temp.Host()};
    Responder responder;
    ResponderScope responderScope{responder};
    CompletionTextWatcher completion;
    CSingleDocTemplate* m_template = nullptr;
    CQuillonView* view = nullptr;
    CFrameWnd* frame = nullptr;
};

}  // namespace apptest

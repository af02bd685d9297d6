// The wizard's view in a frame of its own, with a responder for the
// standard dialogs, the completion message read and closed, and scratch
// folders for sources, output and the temporary folder.
#pragma once

#include "app/QuillonApp.h"
#include "app/QuillonDoc.h"
#include "tests/app/WizardTestSupport.h"

#include <gtest/gtest.h>

namespace apptest {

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
    // Chooses the files in the file dialog (none: the dialog cancelled).
    void Select(std::vector<std::wstring> files) {
        responder.files = std::move(files);
        Command(CQuillonView::kSelectFilesId);
        responder.files.clear();
    }
    // Lists the files (one at a time: a selection is of one folder), chooses
    // the output folder and repairs them into `out`, the completion message
    // closed.
    void Repair(const std::vector<std::wstring>& files) {
        for (const std::wstring& f : files) Select({f});
        responder.folder = (LPCWSTR)out.Win();
        Command(CQuillonView::kRepairId);
        PumpAll();
    }
    bool Visible(UINT id) { return (view->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

    ScratchDir dir{"fixture"};
    ScratchDir out{"fixture-out"};
    ScratchDir temp{"fixture-temp"};
    TempFolderOverride tempOverride{temp.Host()};
    Responder responder;
    ResponderScope responderScope{responder};
    CompletionWatcher completion;
    CSingleDocTemplate* m_template = nullptr;
    CQuillonView* view = nullptr;
    CFrameWnd* frame = nullptr;
};

}  // namespace apptest

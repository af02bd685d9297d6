// The wizard's view in a frame of its own, answered by the standard-dialog
// responder, for tests that drive it as a person does.
#pragma once

#include "app/QuillonApp.h"
#include "app/QuillonDoc.h"
#include "tests/app/WizardTestSupport.h"

#include <gtest/gtest.h>

namespace apptest {

// Opens a CQuillonView in a plain frame through a document template, makes that frame the
// application's main window and drives the view by sending it commands. Standard dialogs raised
// meanwhile are answered from `responder`, and `completion` closes the completion messages from a
// timer. Member order matters: `tempOverride` and `responderScope` come after the objects they
// use, so they are undone before those go.
class WizardFrameTest : public ::testing::Test {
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
        // `frame` is still null when an assertion stopped SetUp early, and its window is already
        // gone when a test closed it.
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
    // The command is sent, not posted, so the dialog has its answer before the list is cleared; a
    // later file dialog is then cancelled unless files are set again.
    void Select(std::vector<std::wstring> files) {
        responder.files = std::move(files);
        Command(CQuillonView::kSelectFilesId);
        responder.files.clear();
    }

    ScratchDir dir{"frame"};
    ScratchDir out{"out"};
    ScratchDir temp{"temp"};
    TempFolderOverride tempOverride{temp.Host()};
    Responder responder;
    ResponderScope responderScope{responder};
    CompletionWatcher completion;
    CSingleDocTemplate* m_template = nullptr;
    CQuillonView* view = nullptr;
    CFrameWnd* frame = nullptr;
};

}  // namespace apptest

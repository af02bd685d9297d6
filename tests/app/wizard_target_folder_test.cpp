// The target folder as a person names it after Repair: text that names no
// usable folder is refused with the reason and the wizard stays on its file
// list; a missing folder is made when the person agrees.
#include "tests/app/WizardFrameFixture.h"

#include <sys/stat.h>

using namespace apptest;

namespace {

class WizardTargetFolderTest : public WizardFrameTest {};

TEST_F(WizardTargetFolderTest, BadFoldersSayWhyAndLoseNothing) {
    dir.Write("a.pdf", "%PDF-1.4\n");
    dir.Touch("plain.txt");
    Select({(LPCWSTR)dir.Win("a.pdf")});
    const std::vector<std::wstring> listed = ListedFiles();
    ASSERT_EQ(listed.size(), 1u);

    const std::wstring huge(4000, L'h');
    const std::wstring missing = (LPCWSTR)out.Win("new\\deeper");
    struct Case {
        const char* name;
        std::wstring folder;
        std::wstring box;
    };
    const std::wstring notAPath = L"\nThe folder name is not valid.\nType a path such as Z:\\home or /home.";
    const std::wstring tooLong = L"\u2026\nThe path is too long.\nChoose a folder with a shorter path.";
    const Case cases[] = {
        {"not a path", L"\\\\server\\share", L"\\\\server\\share" + notAPath},
        {"huge", huge, huge.substr(0, 80) + tooLong},
        {"a file instead of a folder", (LPCWSTR)dir.Win("plain.txt"),
         (LPCWSTR)dir.Win("plain.txt") +
             std::wstring(L"\nThis is a file, not a folder.\nChoose a folder and try again.")},
        {"a folder that does not exist, not made", missing,
         missing + L"\nThis folder does not exist.\nDo you want to create it?"},
    };
    responder.box = [](const std::wstring& text) {
        return text.find(L"Do you want to create it?") != std::wstring::npos ? IDNO : 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.asked.clear();
        responder.folder = c.folder;
        Command(CQuillonView::kRepairId);
        EXPECT_EQ(responder.Boxes(), std::vector<std::wstring>{c.box});
        EXPECT_EQ(view->GetPage(), CQuillonView::kFileListPage);
        EXPECT_EQ(ListedFiles(), listed);
    }
    struct stat st {};
    EXPECT_NE(stat(out.Host("new").c_str(), &st), 0);

    // Yes: the folders are made and the run writes there.
    responder.box = nullptr;
    responder.asked.clear();
    responder.folder = missing;
    Command(CQuillonView::kRepairId);
    PumpAll();
    EXPECT_EQ(responder.Boxes().front(), missing + L"\nThis folder does not exist.\nDo you want to create it?");
    EXPECT_EQ(view->GetPage(), CQuillonView::kRepairPage);
    EXPECT_EQ(std::wstring((LPCWSTR)view->GetTargetFolder()), missing + L"\\");
    EXPECT_EQ(stat(out.Host("new/deeper").c_str(), &st), 0);
}

}  // namespace

// Names Linux allows, chosen together in the file dialog's list as a person
// does: each arrives in the wizard's list whole and repairs under its own
// name, or is refused by name.
#include "controls/commdlg.h"
#include "core/path.h"
#include "tests/app/WizardViewFixture.h"

#include <algorithm>
#include <set>

using namespace apptest;

namespace {

// Lets the file dialog come up, shows the folder, selects every file in its
// list and presses Open. A box that refuses a name gets that name
// deselected and Open pressed again.
struct ListChooser {
    std::wstring folder;
    HWND dialog = nullptr;
    std::vector<std::wstring> boxes;
    int opened = 0;

    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void* data) {
        auto* self = static_cast<ListChooser*>(data);
        switch (rq->kind) {
        case TAVSD_FILEOPEN:
            if (rq->hwndDialog != nullptr) self->Drive(rq->hwndDialog);
            return TAVSD_SHOW;
        case TAVSD_MESSAGEBOX:
            self->boxes.push_back(rq->text);
            self->Refused(rq->text);
            a->result = IDOK;
            return TAVSD_ANSWERED;
        default:
            return TAVSD_SHOW;
        }
    }
    void Drive(HWND hDlg) {
        dialog = hDlg;
        ++opened;
        ::SetDlgItemTextW(hDlg, edt1, folder.c_str());
        ::SendMessageW(hDlg, WM_COMMAND, IDOK, 0);  // shows the folder
        HWND list = ::GetDlgItem(hDlg, lst1);
        ::SendMessageW(list, LB_SETSEL, TRUE, -1);
        ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), (LPARAM)list);
        ::PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
    }
    void Refused(const std::wstring& text) {
        if (dialog == nullptr || !::IsWindow(dialog)) return;
        const std::wstring name = text.substr(0, text.find(L'\n'));
        HWND list = ::GetDlgItem(dialog, lst1);
        const int n = (int)::SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            WCHAR item[1024] = {0};
            ::SendMessageW(list, LB_GETTEXT, i, (LPARAM)item);
            if (name == item) ::SendMessageW(list, LB_SETSEL, FALSE, i);
        }
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), (LPARAM)list);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
};

class WizardFileNamesTest : public WizardViewFixture {};

TEST_F(WizardFileNamesTest, EveryNameLinuxAllowsArrivesWholeOrIsRefusedByName) {
    // Host names, byte for byte, with neighbours before and after them.
    const std::vector<std::string> whole = {
        "first.pdf",
        "say \"hi\".pdf",
        "\"quoted\".pdf",
        "two\nlines.pdf",
        "  leading blanks.pdf",
        "trailing blank .pdf",
        "bad\xff\xfe bytes.pdf",
        "drive:like.pdf",
        std::string(246, 'n') + ".pdf",  // 250 characters
        "zlast.pdf",
    };
    const std::string backslash = "back\\slash.pdf";
    for (size_t i = 0; i < whole.size(); ++i) WriteDamagedPdf(dir.Host(whole[i]), 2, 1500, (unsigned)i + 1);
    WriteDamagedPdf(dir.Host(backslash), 2);

    ListChooser chooser;
    chooser.folder = (LPCWSTR)dir.Win();
    TAVSTDDIALOGPROC previous = TavSetStdDialogResponder(&ListChooser::Proc, &chooser);
    Command(CQuillonView::kSelectFilesId);
    PumpAll();
    TavSetStdDialogResponder(previous, &responder);

    // One box, naming the file that cannot be carried; the rest arrived.
    ASSERT_EQ(chooser.boxes.size(), 1u);
    EXPECT_EQ(chooser.boxes[0].substr(0, chooser.boxes[0].find(L'\n')), TavWidenUtf8(backslash));
    EXPECT_NE(chooser.boxes[0].find(L"backslash"), std::wstring::npos);
    std::multiset<std::wstring> expected, listed;
    for (const auto& name : whole) expected.insert(TavPathFromPosix(dir.Host(name)));
    for (const auto& path : ListedFiles()) listed.insert(path);
    EXPECT_EQ(listed, expected);

    // Each repairs under its own name: the engine opened every one.
    responder.folder = (LPCWSTR)out.Win();
    Command(CQuillonView::kRepairId);
    PumpAll();
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), whole.size());
    for (const RowView& r : rows) EXPECT_EQ(r.status, L"Done") << TavNarrowUtf8(r.source);
    for (const auto& name : whole) {
        std::wstring upper = TavWidenUtf8(name);
        CString folder(upper.c_str());
        folder.MakeUpper();
        const std::string repaired = out.Host(TavNarrowUtf8((LPCWSTR)folder)) + "/" + name;
        EXPECT_EQ(access(repaired.c_str(), F_OK), 0) << repaired;
    }
}

}  // namespace

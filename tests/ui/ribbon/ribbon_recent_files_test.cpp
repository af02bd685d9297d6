// The application menu's recent files list: its entries from the pinned
// files and the application's recent file list, numbering, the pin, and
// the stored lists left as they were.
#include "RibbonOpeningApp.h"
#include "RibbonTestSupport.h"

#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/ribbon/RuzaRecentFileButton.h"
#include "ui/ribbon/RuzaRecentFileLabel.h"
#include "ui/ribbon/RuzaRibbonRecentFilesList.h"
#include "../EveryLook.h"
#include "RibbonPanelMenuBarTestPeer.h"
#include "VisualManagerHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An application with a recent file list and a workspace of its own for
// the test; what was there before comes back at the end.
class RibbonRecentFilesTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_oldWorkspace = GetAppWorkspace();
        m_oldAuto = IsAppWorkspaceAutoDeleted();
        SetAppWorkspace(nullptr);
        if (AfxGetApp() == nullptr) m_app = std::make_unique<CWinApp>(_T("RecentFilesTest"));
        m_oldRecent = AfxGetApp()->m_pRecentFileList;
        AfxGetApp()->m_pRecentFileList = &m_recent;
        ::GetCurrentDirectory(MAX_PATH, m_dir.GetBuffer(MAX_PATH));
        m_dir.ReleaseBuffer();
    }
    void TearDown() override {
        ::SetCurrentDirectory(m_dir);
        AfxGetApp()->m_pRecentFileList = m_oldRecent;
        m_app.reset();
        SetAppWorkspace(m_oldWorkspace, m_oldAuto);
        ControlsTest::TearDown();
    }
    std::vector<CRuzaRecentFileButton*> Entries(CRuzaRibbonRecentFilesList& list) {
        std::vector<CRuzaRecentFileButton*> entries;
        for (int i = 1; i < list.GetCount(); ++i)
            entries.push_back(DYNAMIC_DOWNCAST(CRuzaRecentFileButton, list.GetButton(i)));
        return entries;
    }

    CRecentFileList m_recent{0, _T("Recent File List"), _T("File%d"), 16};
    CString m_dir;

private:
    std::unique_ptr<CWinApp> m_app;
    CRecentFileList* m_oldRecent = nullptr;
    CRuzaAppWorkspace* m_oldWorkspace = nullptr;
    BOOL m_oldAuto = FALSE;
};

}  // namespace

TEST(RibbonRecentFilesText, NumbersOneToNineThenOneZeroThenNone) {
    const struct {
        int index;
        const wchar_t* text;
    } cases[] = {{0, L"&1 a.pdf"}, {8, L"&9 a.pdf"}, {9, L"1&0 a.pdf"}, {10, L"a.pdf"}, {40, L"a.pdf"}};
    for (const auto& c : cases)
        EXPECT_EQ(CRuzaRibbonRecentFilesList::FormatItemText(c.index, L"a.pdf"), CString(c.text)) << c.index;
}

// An ampersand of a file name is shown, not taken for a mnemonic mark.
TEST(RibbonRecentFilesText, AmpersandsOfTheNameShowAsThemselves) {
    const struct {
        int index;
        const wchar_t* text;
    } cases[] = {{0, L"&1 Q && a.pdf"}, {9, L"1&0 Q && a.pdf"}, {10, L"Q && a.pdf"}};
    for (const auto& c : cases)
        EXPECT_EQ(CRuzaRibbonRecentFilesList::FormatItemText(c.index, L"Q & a.pdf"), CString(c.text)) << c.index;
}

TEST_F(RibbonRecentFilesTest, PinnedFilesComeFirstOnceAndTheRecentOnesFollowNumbered) {
    CRuzaAppWorkspace workspace;
    // Added in reverse: the list keeps the most recent first.
    for (int i = 11; i >= 0; --i) {
        CString path;
        path.Format(_T("%s\\report%d.pdf"), (LPCTSTR)m_dir, i);
        m_recent.Add(path);
    }
    CString pinned = m_recent[3];
    pinned.MakeUpper();  // the same file, in other letters
    workspace.PinPath(TRUE, pinned, TRUE);
    workspace.PinPath(TRUE, _T("D:\\elsewhere\\a & b\nc.pdf"), TRUE);
    const int pinsBefore = (int)workspace.GetPinnedPaths(TRUE).GetSize();

    CRuzaRibbonRecentFilesList list(L"Recent Documents");
    list.SetShowPins(TRUE);
    list.FillList();
    ASSERT_TRUE(list.GetButton(0)->IsKindOf(RUNTIME_CLASS(CRuzaRecentFileLabel)));
    EXPECT_EQ(list.GetButton(0)->GetText(), CString(L"Recent Documents"));
    const auto entries = Entries(list);
    ASSERT_EQ(entries.size(), 2u + 11u) << "two pins, the twelve recent files less the pinned one";
    for (CRuzaRecentFileButton* entry : entries) ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entries[0]->GetID(), CRuzaRecentFileButton::kPinnedCommand);
    EXPECT_TRUE(entries[0]->IsPinned());
    EXPECT_EQ(entries[0]->GetText(), CString(L"&1 REPORT3.PDF")) << "the directory taken off";
    EXPECT_EQ(entries[1]->GetPath(), CString(L"D:\\elsewhere\\a & b\nc.pdf"));
    EXPECT_EQ(entries[2]->GetID(), 57616u);
    EXPECT_FALSE(entries[2]->IsPinned());
    EXPECT_TRUE(entries[2]->IsPinShown());
    EXPECT_EQ(entries[2]->GetText(), CString(L"&3 report0.pdf"));
    EXPECT_EQ(entries[4]->GetID(), 57616u + 2);
    EXPECT_EQ(entries[5]->GetID(), 57616u + 4) << "the pinned fourth file is skipped";
    EXPECT_EQ(entries[9]->GetText().Left(3), CString(L"1&0"));
    EXPECT_EQ(entries[10]->GetText(), CString(L"report9.pdf")) << "past ten: the name alone";
    EXPECT_EQ(entries[2]->GetToolTipText(), m_recent[0]) << "the full path as the tooltip";
    // Nothing of the stored lists changed.
    EXPECT_EQ((int)workspace.GetPinnedPaths(TRUE).GetSize(), pinsBefore);
    EXPECT_EQ(m_recent[3].Right(11), CString(L"report3.pdf"));

    // Without pins shown: no pinned entries, no pins.
    CRuzaRibbonRecentFilesList plain;
    plain.FillList();
    const auto unpinned = Entries(plain);
    ASSERT_EQ(unpinned.size(), 12u);
    EXPECT_FALSE(unpinned[0]->IsPinShown());
    EXPECT_EQ(unpinned[3]->GetID(), 57616u + 3);
}

TEST_F(RibbonRecentFilesTest, AReleaseOnThePinTogglesItAndRecordsItInTheWorkspace) {
    CRuzaAppWorkspace workspace;
    CString path;
    path.Format(_T("%s\\notes.pdf"), (LPCTSTR)m_dir);
    m_recent.Add(path);
    CRuzaRibbonRecentFilesList list;
    list.SetShowPins(TRUE);
    CClientDC dc(NULL);
    list.SetRect(CRect(0, 0, 300, 200));
    list.OnAfterChangeRect(&dc);
    list.OnDraw(&dc);  // the pin's place is measured as the entry draws
    auto* entry = DYNAMIC_DOWNCAST(CRuzaRecentFileButton, list.GetButton(1));
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->GetMenuRect().IsRectEmpty()) << "room kept for the pin";
    const CPoint pin = entry->GetMenuRect().CenterPoint();
    entry->OnLButtonDown(pin);
    entry->OnLButtonUp(pin);
    EXPECT_TRUE(entry->IsPinned());
    EXPECT_TRUE(workspace.IsPinned(TRUE, path));
    entry->OnLButtonUp(pin);
    EXPECT_FALSE(entry->IsPinned());
    EXPECT_FALSE(workspace.IsPinned(TRUE, path));
    // Without a workspace the pin still toggles; nothing is recorded.
    SetAppWorkspace(nullptr);
    entry->OnLButtonUp(pin);
    EXPECT_TRUE(entry->IsPinned());
}

TEST_F(RibbonRecentFilesTest, AtARootTheDirectoryIsStillTakenOffTheNames) {
    CString root = m_dir.Left(m_dir.Find(_T('\\')) + 1);
    ASSERT_FALSE(root.IsEmpty());
    ASSERT_TRUE(::SetCurrentDirectory(root));
    CString current;
    ::GetCurrentDirectory(MAX_PATH, current.GetBuffer(MAX_PATH));
    current.ReleaseBuffer();
    ASSERT_EQ(current.Right(1), CString(L"\\")) << "a root ends with its backslash";
    CRuzaAppWorkspace workspace;
    workspace.PinPath(TRUE, root + _T("top.pdf"), TRUE);
    CRuzaRibbonRecentFilesList list;
    list.SetShowPins(TRUE);
    list.FillList();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetButton(1)->GetText(), CString(L"&1 top.pdf"));
}

namespace {

// The recent list's heading is underlined from its own left edge in every
// look, also in the application menu, whose bar is in menu mode: the rule
// is the heading's, not a menu separator past an image column.
TEST(RibbonRecentFilesLabel, UnderlineStartsAtTheHeadingsLeft) {
    CRuzaRibbonPanelMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 400, 200), NULL, 0));
    CRuzaRibbonPanelMenuBarTestPeer::SetMenuMode(menuBar, TRUE);
    CRuzaRecentFileLabel label(L"Recent Documents");
    label.SetParentMenu(&menuBar);
    const CRect rect(100, 10, 380, 34);
    label.SetRect(rect);
    for (const everylook::Look& l : everylook::kLooks) {
        CRuzaVisualManager::SetDefaultManager(l.look);
        vmtest::ProbeCanvas canvas(400, 40);
        label.OnDraw(canvas.DC());
        int drawn = 0;
        for (int y = rect.bottom - 2; y < rect.bottom; ++y)
            if (canvas.At(rect.left + 2, y) != vmtest::kSentinel) ++drawn;
        EXPECT_GT(drawn, 0) << l.name;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
    menuBar.DestroyWindow();
}

}  // namespace

namespace {

// A pinned entry's command opens its path, whoever runs it: the entry, a
// screen reader's default action, or a copy of the entry.
TEST(RibbonRecentFileEntry, APinnedEntrysCommandOpensItsPath) {
    ASSERT_EQ(AfxGetApp(), nullptr);
    ribbontest::COpenRecordingApp app(_T("PinnedEntryTest"));
    const CString path = L"C:\\docs\\kept.pdf";
    CRuzaRecentFileButton entry(CRuzaRecentFileButton::kPinnedCommand, L"&1 kept.pdf", path, TRUE, TRUE);
    EXPECT_TRUE(entry.NotifyCommand(TRUE));
    entry.OnAccDefaultAction();
    std::unique_ptr<CRuzaBaseRibbonElement> copy(entry.CreateQATCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->NotifyCommand(FALSE));
    EXPECT_EQ(app.opened, std::vector<CString>(3, path));
}

}  // namespace

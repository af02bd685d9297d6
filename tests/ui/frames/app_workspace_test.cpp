// The application workspace: the data version of stored numbers, the pinned
// lists, which workspace the layer answers with, the clean-up at exit and
// the registry path of its section.
#include "afx/app.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Puts back the workspace the test found.
class AppWorkspaceScope {
public:
    // Both members are saved before the body clears the installed workspace, so a test starts with
    // none and the first workspace it makes can install itself. Tests declare the scope first: it
    // is then destroyed last, after their own workspaces have gone.
    AppWorkspaceScope() : m_pOld(GetAppWorkspace()), m_bOldAuto(IsAppWorkspaceAutoDeleted()) {
        SetAppWorkspace(nullptr);
    }
    // The auto-delete flag goes back together with the pointer, since it decides whether CleanUp
    // deletes that workspace.
    ~AppWorkspaceScope() { SetAppWorkspace(m_pOld, m_bOldAuto); }
    // A copy would put the old workspace back a second time, possibly over one installed since.
    AppWorkspaceScope(const AppWorkspaceScope&) = delete;
    AppWorkspaceScope& operator=(const AppWorkspaceScope&) = delete;

private:
    CRuzaAppWorkspace* m_pOld;
    BOOL m_bOldAuto;
};

// A workspace that says when it goes and is installed only when asked.
class AppWorkspaceProbe : public CRuzaAppWorkspace {
public:
    // FALSE keeps the base constructor from installing the object, even when no workspace is
    // installed yet.
    explicit AppWorkspaceProbe(bool* deleted) : CRuzaAppWorkspace(FALSE), m_pDeleted(deleted) {}
    ~AppWorkspaceProbe() override {
        if (m_pDeleted != nullptr) *m_pDeleted = true;
    }

private:
    // Not owned; the flag must outlive the probe, so tests declare it first.
    bool* m_pDeleted;
};

// Copies the list so that one EXPECT_EQ checks count, order and exact spelling together.
std::vector<CString> AppWorkspaceList(const CStringArray& list) {
    std::vector<CString> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(list[i]);
    return out;
}

}  // namespace

// The major fills the bits from 16 up, the tens of the minor count 0x100 each and its units 0x10
// each. A single digit counts as tens: 6.1 and 6.10 both give 0x60100, while 6.41 gives 0x60000 +
// 4 * 0x100 + 1 * 0x10 = 0x60410. A -1 in either part makes the whole result -1.
TEST(AppWorkspace, DataVersionReadsTheMinorAsTwoDigits) {
    const AppWorkspaceScope scope;
    CRuzaAppWorkspace ws;
    struct Case {
        int major, minor, version;
    } cases[] = {
        {6, -1, -1},        {-1, 5, -1},        {-1, -1, -1},       {6, 1, 0x60100},  {6, 10, 0x60100},
        {6, 20, 0x60200},   {6, 41, 0x60410},   {6, 52, 0x60520},   {6, 72, 0x60720}, {7, 0, 0x70000},
        {9, 1, 0x90100},    {9, 10, 0x90100},   {9, 20, 0x90200},   {9, 40, 0x90400}, {10, 0, 0xA0000},
        {0, 0, 0},          {1, 99, 0x10990},   {0x7FFF, 0, 0x7FFF0000},
        // Negative minors other than -1: tens and units with truncation.
        {6, -5, 0x60000 - 5 * 256}, {6, -15, 0x60000 - 256 - 5 * 16}, {6, -20, 0x60000 - 2 * 256},
    };
    for (const Case& c : cases) {
        ws.m_nMajorVersion = c.major;
        ws.m_nMinorVersion = c.minor;
        EXPECT_EQ(ws.GetDataVersion(), c.version) << c.major << "." << c.minor;
    }
}

// The steps build on one another: each row's lists are the full state after that row, not the
// change it makes. Pinning a path twice, passing an empty path or unpinning one that is not there
// leaves both lists as they were.
TEST(AppWorkspace, PinnedPathsCompareWithoutCaseAndKeepTheCaseGiven) {
    const AppWorkspaceScope scope;
    CRuzaAppWorkspace ws;
    struct Step {
        BOOL file;
        LPCTSTR path;
        BOOL pin;
        std::vector<CString> files, folders;
    } steps[] = {
        {TRUE, _T("C:\\Docs\\A.pdf"), TRUE, {_T("C:\\Docs\\A.pdf")}, {}},
        {TRUE, _T("c:\\docs\\a.PDF"), TRUE, {_T("C:\\Docs\\A.pdf")}, {}},  // already pinned
        {TRUE, _T("C:\\Docs\\B.pdf"), TRUE, {_T("C:\\Docs\\A.pdf"), _T("C:\\Docs\\B.pdf")}, {}},
        {FALSE, _T("C:\\Docs"), TRUE, {_T("C:\\Docs\\A.pdf"), _T("C:\\Docs\\B.pdf")}, {_T("C:\\Docs")}},
        {TRUE, _T(""), TRUE, {_T("C:\\Docs\\A.pdf"), _T("C:\\Docs\\B.pdf")}, {_T("C:\\Docs")}},
        {TRUE, _T(""), FALSE, {_T("C:\\Docs\\A.pdf"), _T("C:\\Docs\\B.pdf")}, {_T("C:\\Docs")}},
        {TRUE, _T("C:\\DOCS\\A.PDF"), FALSE, {_T("C:\\Docs\\B.pdf")}, {_T("C:\\Docs")}},  // the rest closes up
        {TRUE, _T("C:\\Other.pdf"), FALSE, {_T("C:\\Docs\\B.pdf")}, {_T("C:\\Docs")}},
        {FALSE, _T("c:\\docs"), FALSE, {_T("C:\\Docs\\B.pdf")}, {}},
    };
    int n = 0;
    for (const Step& s : steps) {
        ws.PinPath(s.file, s.path, s.pin);
        EXPECT_EQ(AppWorkspaceList(ws.GetPinnedPaths(TRUE)), s.files) << "step " << n;
        EXPECT_EQ(AppWorkspaceList(ws.GetPinnedPaths(FALSE)), s.folders) << "step " << n;
        ++n;
    }
    // After the last step only B.pdf is left among the files, and it is found whatever the case of
    // the query.
    EXPECT_TRUE(ws.IsPinned(TRUE, _T("c:\\docs\\b.pdf")));
    EXPECT_FALSE(ws.IsPinned(FALSE, _T("C:\\Docs\\B.pdf"))) << "the other list";
    EXPECT_FALSE(ws.IsPinned(TRUE, nullptr));
}

TEST(AppWorkspace, TheFirstWorkspaceIsTheLayersUntilItGoes) {
    const AppWorkspaceScope scope;
    EXPECT_EQ(GetAppWorkspace(), nullptr);
    {
        CRuzaAppWorkspace first;
        EXPECT_EQ(GetAppWorkspace(), &first);
        CRuzaAppWorkspace second;
        EXPECT_EQ(GetAppWorkspace(), &first) << "a second one does not replace it";
        bool gone = false;
        // Declared last in the block, so it is destroyed first, while still installed; the other
        // two go after it and neither is installed again.
        AppWorkspaceProbe later(&gone);
        EXPECT_EQ(GetAppWorkspace(), &first) << "installed only when asked";
        SetAppWorkspace(&later);
        EXPECT_EQ(GetAppWorkspace(), &later);
    }
    EXPECT_EQ(GetAppWorkspace(), nullptr) << "a workspace going uninstalls itself";
}

TEST(AppWorkspace, CleanUpDeletesOnlyAWorkspaceHandedToTheLayer) {
    const AppWorkspaceScope scope;
    bool handedGone = false;
    // The raw new has no matching delete here: TRUE passes ownership to the layer, and CleanUp
    // destroys the probe.
    SetAppWorkspace(new AppWorkspaceProbe(&handedGone), TRUE);
    EXPECT_TRUE(IsAppWorkspaceAutoDeleted());
    CRuzaAppWorkspaceCleanup::CleanUp();
    EXPECT_TRUE(handedGone);
    EXPECT_EQ(GetAppWorkspace(), nullptr);
    EXPECT_FALSE(IsAppWorkspaceAutoDeleted());

    bool ownedGone = false;
    auto owned = std::make_unique<AppWorkspaceProbe>(&ownedGone);
    // FALSE leaves ownership with the unique_ptr; were the clean-up to delete the probe too, the
    // reset below would delete it again.
    SetAppWorkspace(owned.get(), FALSE);
    { CRuzaAppWorkspaceCleanup atExit; }  // the object the layer keeps runs the same clean-up
    EXPECT_FALSE(ownedGone);
    EXPECT_EQ(GetAppWorkspace(), owned.get()) << "the application's own workspace is left to it";
    // Destroying the installed workspace also clears the layer's pointer, so nothing dangles when
    // the scope puts the old one back.
    owned.reset();
    EXPECT_TRUE(ownedGone);
    EXPECT_EQ(GetAppWorkspace(), nullptr);
}

// Exactly one backslash must stand between the parts and one at the end. "Workspace\" with
// "\ControlBars" drops one, "Workspace" with "RuzaGrids" gains one, and an empty section adds no
// empty level.
TEST(AppWorkspace, SectionPathJoinsTheSectionAndThePostfixOnce) {
    const AppWorkspaceScope scope;
    std::unique_ptr<CWinApp> ownApp;
    // An application object is made only when the process has none; ownApp keeps it alive to the
    // end of the test.
    if (AfxGetApp() == nullptr) ownApp = std::make_unique<CWinApp>(_T("WorkspaceTest"));
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    // The application object may outlive this test, so its names and ownership flags are saved
    // here and put back at the end.
    LPCTSTR oldKey = app->m_pszRegistryKey, oldProfile = app->m_pszProfileName;
    const BOOL ownsKey = app->m_bOwnsRegistryKey, ownsProfile = app->m_bOwnsProfileName;
    app->m_pszRegistryKey = _T("Maker");
    app->m_pszProfileName = _T("Product");
    // The names now point at string literals, which must not be freed as if the application owned
    // them.
    app->m_bOwnsRegistryKey = app->m_bOwnsProfileName = FALSE;
    CRuzaAppWorkspace ws;
    struct Case {
        LPCTSTR section, postfix, path;
    } cases[] = {
        {_T("Workspace"), _T(""), _T("SOFTWARE\\Maker\\Product\\Workspace\\")},
        {_T("Workspace"), _T("\\ControlBars"), _T("SOFTWARE\\Maker\\Product\\Workspace\\ControlBars\\")},
        {_T("Workspace\\"), _T("\\ControlBars"), _T("SOFTWARE\\Maker\\Product\\Workspace\\ControlBars\\")},
        {_T("Workspace"), _T("RuzaGrids"), _T("SOFTWARE\\Maker\\Product\\Workspace\\RuzaGrids\\")},
        {_T(""), _T("\\ControlBars"), _T("SOFTWARE\\Maker\\Product\\ControlBars\\")},
    };
    // The checks in this loop are EXPECTs, which carry on after a failure; an ASSERT would return
    // before the application's names are restored.
    for (const Case& c : cases) {
        ws.m_strRegSection = c.section;
        EXPECT_EQ(ws.GetRegSectionPath(c.postfix), CString(c.path)) << c.section;
    }
    app->m_pszRegistryKey = oldKey;
    app->m_pszProfileName = oldProfile;
    app->m_bOwnsRegistryKey = ownsKey;
    app->m_bOwnsProfileName = ownsProfile;
}

namespace {

// Records what the frames' state loading asks for.
class AppWorkspaceLoadProbe : public CRuzaAppWorkspace {
public:
    AppWorkspaceLoadProbe() : CRuzaAppWorkspace(FALSE) {}
    // Stands in for the base loading, so the test sees which arguments arrive without depending on
    // stored state.
    BOOL LoadState(LPCTSTR section, CRuzaFrameImpl* frameImpl) override {
        // A null section gets a text of its own, which keeps it apart from an empty one and avoids
        // building a CString from null.
        sections.push_back(section != nullptr ? CString(section) : CString(_T("<null>")));
        impls.push_back(frameImpl);
        return TRUE;
    }
    std::vector<CString> sections;
    // Borrowed pointers, compared only while the frames are alive.
    std::vector<CRuzaFrameImpl*> impls;
};

}  // namespace

TEST(AppWorkspace, FrameStateIsLoadedWithTheFramesImplementationAndTheSectionGiven) {
    const AppWorkspaceScope scope;
    AppWorkspaceLoadProbe ws;
    CRuzaFrameWnd sdi;
    CRuzaMDIFrameWnd mdi;
    ws.LoadFrameState(&sdi, _T("FullScreen"));
    ws.LoadMDIFrameState(&mdi, nullptr);
    // A null frame must return before LoadState is reached, so this call adds no third record.
    ws.LoadFrameState(nullptr, _T("None"));
    // This one is an ASSERT because the lines below index both vectors, which a shorter record
    // would overrun.
    ASSERT_EQ(ws.impls.size(), 2u) << "no frame, nothing loaded";
    EXPECT_EQ(ws.impls[0], &sdi.GetFrameImpl());
    EXPECT_EQ(ws.sections[0], CString(_T("FullScreen")));
    EXPECT_EQ(ws.impls[1], &mdi.GetFrameImpl());
    EXPECT_EQ(ws.sections[1], CString(_T("<null>")));
}

// The menu hash: lists kept in memory (no temporary file per switch),
// replaced only once written, loaded again and again, forgotten with their
// menus, and corrupt lists refused.
#include "ui/toolbars/RuzaMenuHash.h"

#include "core/exceptions.h"
#include "core/file.h"
#include "ui/toolbars/RuzaArchiveGate.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/menu.h"

#include <gtest/gtest.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr UINT kHashCmdA = 0x7F21;
constexpr UINT kHashCmdB = 0x7F22;

// A bar of the test that writes its buttons as a list and reads them all
// or nothing; a writer may replace what it stores.
class CHashTestBar : public CRuzaToolBar {
public:
    // Buttons must come from new, because a successful load in Serialize deletes the ones the bar
    // held before.
    void Add(CRuzaToolbarButton* button) { m_Buttons.AddTail(button); }
    UINT IdAt(int index) const { return GetButton(index)->m_nID; }
    void Serialize(CArchive& ar) override {
        // Both flags are sampled inside the call because the state ends with it: once SaveMenuBar
        // has returned, the first test expects IsInProgress and the same field query to answer
        // FALSE.
        m_bSawProgress = g_RuzaMenuHash.IsInProgress();
        m_bSawGate = RuzaArchiveFieldPresent(0x60520, 0x70000);
        if (ar.IsStoring()) {
            // A writer replaces the whole list, count included, so it has to write a count first
            // or the loading branch would take other bytes for one.
            if (m_writer) {
                m_writer(ar);
                return;
            }
            ar.WriteCount((DWORD_PTR)m_Buttons.GetCount());
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;)
                ar.WriteObject(m_Buttons.GetNext(pos));
            return;
        }
        // Objects are gathered here first, so a list that breaks off halfway never mixes with the
        // buttons the bar already has.
        CObList loaded;
        try {
            DWORD_PTR count = ar.ReadCount();
            // Nothing is reserved from the count, so a stored 0x7FFFFFFF costs no memory up front;
            // the loop ends with the exception of the first object that cannot be read.
            while (count-- > 0)
                loaded.AddTail(ar.ReadObject(RUNTIME_CLASS(CRuzaToolbarButton)));
        } catch (...) {
            while (!loaded.IsEmpty()) delete loaded.RemoveHead();
            // Rethrown so that the hash learns of the failure. The bar's old buttons are still in
            // place at this point.
            throw;
        }
        while (!m_Buttons.IsEmpty()) delete m_Buttons.RemoveHead();
        // This copies pointers. CObList's destructor frees its nodes but not the objects, so the
        // buttons now belong to m_Buttons alone.
        m_Buttons.AddTail(&loaded);
    }
    std::function<void(CArchive&)> m_writer;
    BOOL m_bSawProgress = FALSE;
    BOOL m_bSawGate = FALSE;
};

// The "RUZ" files in the temporary folder of these tests: one per stored
// list, deleted when the hash closes it.
class MenuHash : public ::testing::Test {
protected:
    // TMPDIR must point at the fixture's folder before the first save, or Files would count in the
    // wrong place. The process id in the name keeps test programs that run side by side apart.
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("ruzhash-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        const char* old = std::getenv("TMPDIR");
        m_oldTmp = old != NULL ? old : "";
        // Kept apart from the string, since TMPDIR may be set but empty; TearDown has to tell that
        // from not set at all.
        m_hadTmp = old != NULL;
        ::setenv("TMPDIR", m_dir.c_str(), 1);
        m_menu = ::CreatePopupMenu();
    }
    void TearDown() override {
        // The hash is global and outlives the fixture, so the menu is destroyed through it, which
        // drops the stored list along with the handle.
        g_RuzaMenuHash.DestroyMenu(m_menu);
        if (m_hadTmp) ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else ::unsetenv("TMPDIR");
        std::filesystem::remove_all(m_dir);
    }
    int Files() const {
        int count = 0;
        // With a start position of 0, rfind can match at the beginning of the name only, so this
        // is a prefix test that adds 0 or 1.
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            count += entry.path().filename().string().rfind("RUZ", 0) == 0;
        return count;
    }
    // Gives two top-level buttons, the second with one item below it; the tests count on that
    // order and on the numbers 2 and 1.
    static void Fill(CHashTestBar& bar) {
        bar.Add(new CRuzaToolbarButton(kHashCmdA, -1, L"A"));
        auto* menu = new CRuzaToolbarMenuButton((UINT)-1, NULL, -1, L"Sub");
        menu->AddSubItem(new CRuzaToolbarMenuButton(kHashCmdB, NULL, -1, L"B"));
        bar.Add(menu);
    }
    std::filesystem::path m_dir;
    std::string m_oldTmp;
    BOOL m_hadTmp = FALSE;
    HMENU m_menu = NULL;
};

}  // namespace

TEST_F(MenuHash, AListIsSavedLoadedAgainAndAgainAndRemoved) {
    CHashTestBar bar;
    Fill(bar);
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(m_menu, &bar));
    EXPECT_TRUE(bar.m_bSawProgress && bar.m_bSawGate) << "optional fields always travel";
    EXPECT_FALSE(g_RuzaMenuHash.IsInProgress());
    EXPECT_FALSE(RuzaArchiveFieldPresent(0x60520, 0x70000));
    EXPECT_EQ(0, Files()) << "the list's file is unlinked once open: only the handle holds it";
    // The second round shows that a load neither uses up the stored list nor leaves its read
    // position at the end.
    for (int round = 0; round < 2; ++round) {
        CHashTestBar target;
        ASSERT_TRUE(g_RuzaMenuHash.LoadMenuBar(m_menu, &target)) << round;
        ASSERT_EQ(2, target.GetCount());
        EXPECT_EQ(kHashCmdA, target.IdAt(0));
        // The cast relies on Fill, which adds the menu button second; the count check above makes
        // sure index 1 exists.
        auto* sub = static_cast<CRuzaToolbarMenuButton*>(target.GetButton(1));
        ASSERT_EQ(1, (int)sub->GetCommands().GetCount());
    }
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(m_menu, &bar));
    EXPECT_EQ(0, Files());

    // A bar without buttons is refused outright, before it can replace what is stored.
    CHashTestBar empty;
    EXPECT_FALSE(g_RuzaMenuHash.SaveMenuBar(m_menu, &empty));
    CHashTestBar target;
    EXPECT_TRUE(g_RuzaMenuHash.LoadMenuBar(m_menu, &target)) << "the earlier list stays";

    EXPECT_TRUE(g_RuzaMenuHash.RemoveMenu(m_menu));
    EXPECT_EQ(0, Files());
    EXPECT_FALSE(g_RuzaMenuHash.LoadMenuBar(m_menu, &target));
    EXPECT_FALSE(g_RuzaMenuHash.RemoveMenu(m_menu));
}

// The stored bytes are the bar's archive: a list read back and stored
// again gives the same bytes (the optional fields travel both ways).
TEST_F(MenuHash, AListReadBackAndStoredAgainKeepsItsBytes) {
    CHashTestBar bar;
    Fill(bar);
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(m_menu, &bar));
    // A copy by value, so it still holds the first bytes after the second save has replaced the
    // stored list.
    const std::vector<BYTE> first = g_RuzaMenuHash.GetStoredList(m_menu);
    ASSERT_FALSE(first.empty());
    CHashTestBar target;
    ASSERT_TRUE(g_RuzaMenuHash.LoadMenuBar(m_menu, &target));
    // The second save writes what the load produced, so a field lost in either direction would
    // change the bytes.
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(m_menu, &target));
    EXPECT_EQ(g_RuzaMenuHash.GetStoredList(m_menu), first);
    HMENU none = ::CreatePopupMenu();
    EXPECT_TRUE(g_RuzaMenuHash.GetStoredList(none).empty()) << "a menu without a list";
    ::DestroyMenu(none);
}

TEST_F(MenuHash, AFailedSaveKeepsTheEarlierList) {
    CHashTestBar bar;
    Fill(bar);
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(m_menu, &bar));

    CHashTestBar failing;
    Fill(failing);
    // Throws before a single byte is written. SaveMenuBar has to catch it, return FALSE and reset
    // its progress state on the way out.
    failing.m_writer = [](CArchive&) { AfxThrowArchiveException(CArchiveException::genericException, NULL); };
    EXPECT_FALSE(g_RuzaMenuHash.SaveMenuBar(m_menu, &failing));
    EXPECT_FALSE(g_RuzaMenuHash.IsInProgress());
    EXPECT_EQ(0, Files()) << "no name remains: neither the earlier list's nor the half-written one's";

    // A temporary folder whose path passes MAX_PATH: no list file can be
    // made there; the save fails and keeps the earlier list.
    const std::filesystem::path deep = m_dir / std::string(200, 'd') / std::string(80, 'e');
    // The two names alone add 200 + 1 + 80 = 281 characters, more than the 260 of MAX_PATH. They
    // are two folders because common file systems limit a single name to 255 bytes.
    std::filesystem::create_directories(deep);
    ::setenv("TMPDIR", deep.c_str(), 1);
    EXPECT_FALSE(g_RuzaMenuHash.SaveMenuBar(m_menu, &bar));
    ::setenv("TMPDIR", m_dir.c_str(), 1);
    EXPECT_EQ(0, Files()) << "no leftover name";

    CHashTestBar target;
    ASSERT_TRUE(g_RuzaMenuHash.LoadMenuBar(m_menu, &target));
    EXPECT_EQ(2, target.GetCount());
}

TEST_F(MenuHash, CorruptListsAreRefusedAndLeaveTheBarEmpty) {
    CRuzaToolbarButton plain(kHashCmdA, -1, L"A");
    auto deepChain = [] {
        auto* top = new CRuzaToolbarMenuButton((UINT)-1, NULL, -1, L"L");
        CRuzaToolbarMenuButton* at = top;
        // Counting the top one, the chain is 40 buttons deep: the loop adds 39, each inside the
        // one before.
        for (int i = 1; i < 40; ++i) {
            auto* next = new CRuzaToolbarMenuButton((UINT)-1, NULL, -1, L"L");
            at->AddSubItem(next);
            at = next;
        }
        return top;
    };
    std::unique_ptr<CRuzaToolbarMenuButton> deep(deepChain());
    CObList foreign;  // a serialisable class that is no toolbar button
    const struct {
        const char* what;
        std::function<void(CArchive&)> writer;
    } cases[] = {
        {"truncated", [&](CArchive& ar) { ar.WriteCount(3); ar.WriteObject(&plain); }},
        {"wrong class", [&](CArchive& ar) { ar.WriteCount(1); ar.WriteObject(&foreign); }},
        {"huge count", [&](CArchive& ar) { ar.WriteCount(0x7FFFFFFF); }},
        {"deep nesting", [&](CArchive& ar) { ar.WriteCount(1); ar.WriteObject(deep.get()); }},
    };
    for (const auto& c : cases) {
        CHashTestBar writer;
        // Only there to make the bar non-empty, since SaveMenuBar refuses an empty one; the writer
        // never stores it.
        writer.Add(new CRuzaToolbarButton(kHashCmdB, -1, L"B"));
        writer.m_writer = c.writer;
        // Saving must succeed even for these lists: the contents are judged when they are loaded,
        // not when they are written.
        ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(m_menu, &writer)) << c.what;
        CHashTestBar target;
        // Serialize leaves the old buttons alone when it throws, so the count of 0 expected below
        // shows that LoadMenuBar itself clears the bar.
        target.Add(new CRuzaToolbarButton(kHashCmdB, -1, L"kept"));
        EXPECT_FALSE(g_RuzaMenuHash.LoadMenuBar(m_menu, &target)) << c.what;
        EXPECT_FALSE(g_RuzaMenuHash.IsInProgress());
        EXPECT_EQ(0, target.GetCount()) << c.what << ": no half list, the menu is imported anew";
    }
}

TEST_F(MenuHash, DestroyingAMenuForgetsItsListsAndThoseOfItsSubMenus) {
    // Once appended as a popup, the sub-menu belongs to the outer menu and is destroyed with it,
    // so its list has to go too.
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, kHashCmdB, L"B");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, L"Sub");
    CHashTestBar bar;
    Fill(bar);
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(menu, &bar));
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(sub, &bar));
    EXPECT_TRUE(g_RuzaMenuHash.DestroyMenu(menu));
    EXPECT_FALSE(::IsMenu(menu));
    EXPECT_FALSE(g_RuzaMenuHash.HasMenu(menu));
    EXPECT_FALSE(g_RuzaMenuHash.HasMenu(sub));
    EXPECT_FALSE(g_RuzaMenuHash.DestroyMenu(menu)) << "a handle destroyed already";
}

// However the process ends (exit, _exit, killed outright), no file of the
// hash remains.
TEST_F(MenuHash, NoFileRemainsAfterTheProcessEnds) {
    enum class End { Exit, QuickExit, Kill };
    const struct {
        const char* what;
        End end;
    } cases[] = {{"exit", End::Exit}, {"_exit", End::QuickExit}, {"SIGKILL", End::Kill}};
    for (const auto& c : cases) {
        // The child inherits TMPDIR and the fixture's folder, so its files would show up in the
        // parent's count. Each path through the child ends the process; returning would run the
        // remaining tests twice.
        const pid_t child = ::fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            CHashTestBar bar;
            Fill(bar);
            const BOOL saved = g_RuzaMenuHash.SaveMenuBar(m_menu, &bar);
            if (!saved) ::_exit(3);
            // std::exit runs atexit handlers and static destructors, _exit skips them, and SIGKILL
            // lets no code of the process run at all.
            if (c.end == End::Exit) std::exit(0);
            if (c.end == End::QuickExit) ::_exit(0);
            ::kill(::getpid(), SIGKILL);
            ::_exit(4);
        }
        // Without waiting for the child, the count below could run before it has saved or ended.
        int status = 0;
        ::waitpid(child, &status, 0);
        if (c.end == End::Kill) {
            EXPECT_TRUE(WIFSIGNALED(status)) << c.what;
        } else {
            // The exit code means something only for a process that exited; 3 would stand for a
            // failed save.
            ASSERT_TRUE(WIFEXITED(status)) << c.what;
            EXPECT_EQ(0, WEXITSTATUS(status)) << c.what;
        }
        EXPECT_EQ(0, Files()) << c.what;
    }
}

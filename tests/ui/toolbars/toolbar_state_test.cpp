// The toolbar's state: its archive and registry key, the gated fields,
// resource changes carried into a customised bar, the reset buttons, and
// corrupt stored values that must leave the resource's bar and leak
// nothing.
#include "ToolbarTestSupport.h"

#include "core/file.h"
#include "registry/registry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// A plain button kind of these tests that counts its living objects.
class CStateCountedButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CStateCountedButton)
public:
    // Reading an archive creates the object through this constructor, so it has to count too. If
    // it did not, the destructor would take the counter below the true number of living objects.
    CStateCountedButton() { ++m_nLiving; }
    explicit CStateCountedButton(UINT id) : CRuzaToolbarButton(id, -1, L"Counted", FALSE, TRUE) { ++m_nLiving; }
    ~CStateCountedButton() override { --m_nLiving; }
    // A running total that no test sets back. Tests read it before the step they check and compare
    // afterwards, so the difference counts and not the value itself.
    static int m_nLiving;
};
// With VERSIONABLE_SCHEMA, CArchive leaves a differing schema number in the data to Serialize
// instead of throwing. The macro also registers the class by name, which is how reading finds it
// again.
IMPLEMENT_SERIAL(CStateCountedButton, CRuzaToolbarButton, VERSIONABLE_SCHEMA | 1)
int CStateCountedButton::m_nLiving = 0;

// A menu button kind that counts its living objects.
class CStateCountedMenuButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CStateCountedMenuButton)
public:
    CStateCountedMenuButton() { ++m_nLiving; }
    ~CStateCountedMenuButton() override { --m_nLiving; }
    // Any object as a sub-item, as a corrupt archive would give.
    void AddRawSubItem(CObject* item) { m_lstSubItems.AddTail(item); }
    static int m_nLiving;
};
IMPLEMENT_SERIAL(CStateCountedMenuButton, CRuzaToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
int CStateCountedMenuButton::m_nLiving = 0;

// A serialisable class that is no button, with a field of its own.
class CStateForeignRecord : public CObject {
    DECLARE_SERIAL(CStateForeignRecord)
public:
    CStateForeignRecord() { ++m_nLiving; }
    ~CStateForeignRecord() override { --m_nLiving; }
    // The object brings four bytes of its own into the archive. A loader that meets it in a button
    // list has already created it by the time it can see the wrong kind, so it must also free it.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_nValue;
        else
            ar >> m_nValue;
    }
    LONG m_nValue = 7;
    static int m_nLiving;
};
IMPLEMENT_SERIAL(CStateForeignRecord, CObject, 1)
int CStateForeignRecord::m_nLiving = 0;

// A button that cannot be written: storing it runs out of memory.
class CStateUnwritableButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CStateUnwritableButton)
public:
    CStateUnwritableButton() = default;
    explicit CStateUnwritableButton(UINT id) : CRuzaToolbarButton(id, -1, L"U", FALSE, TRUE) {}
    // The throw comes before the base class writes its part, so the save breaks off in the middle
    // of the button list. Loading is not affected and goes to the base class.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            AfxThrowMemoryException();
        CRuzaToolbarButton::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CStateUnwritableButton, CRuzaToolbarButton, 1)

// A button whose storability a test switches between writing and reading.
class CStateFickleButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CStateFickleButton)
public:
    CStateFickleButton() { ++m_nLiving; }
    explicit CStateFickleButton(UINT id) : CRuzaToolbarButton(id, -1, L"F", FALSE, TRUE) { ++m_nLiving; }
    ~CStateFickleButton() override { --m_nLiving; }
    // The answer comes from a static flag, so all living objects of this kind change together. A
    // test that clears the flag has to set it again before it stores or reads such a button anew.
    BOOL CanBeStored() const override { return m_bStorable; }
    static BOOL m_bStorable;
    static int m_nLiving;
};
IMPLEMENT_SERIAL(CStateFickleButton, CRuzaToolbarButton, 1)
BOOL CStateFickleButton::m_bStorable = TRUE;
int CStateFickleButton::m_nLiving = 0;

namespace {

// The tests save below this one path under HKEY_CURRENT_USER, so deleting it before and after a
// test removes what they wrote.
const TCHAR kStatePath[] = _T("Software\\RuzaToolbarStateTest\\");
constexpr UINT kStateBarId = 0x4321;
constexpr UINT kStateCmdMenu = 0x7E01;  // a menu button of the customised bar
constexpr UINT kStateCmdSubA = 0x7E11;
constexpr UINT kStateCmdSubB = 0x7E12;
constexpr UINT kStateCmdDeep = 0x7E21;
constexpr UINT kStateCmdExtra = 0x7E31;
constexpr UINT kStateCustomizeCmd = 0x7E41;

// The buttons of IDR_TEST_BAR.
const std::vector<UINT> kResourceIds = {ID_TEST_CMD1, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0,
                                        ID_TEST_CMD5, ID_TEST_CMD6};

// A toolbar whose MRU width and quick-customize flag a test sets.
class CStateBar : public tbtest::CProbeToolBar {
public:
    void SetMRUWidth(int width) { m_nMRUWidth = width; }
    void SetQuickCustomize(BOOL on) { m_bQuickCustomize = on; }
};

// A list that deletes its objects.
struct StateOwnedList {
    // CObList holds bare pointers and does not delete the objects when it is destroyed, which is
    // why the destructor below empties it. It cannot be copied, so neither can this struct, and no
    // object is deleted twice.
    CObList list;
    StateOwnedList() = default;
    // A 0 becomes a plain button object with the id 0 here, while StateSetButtons goes through
    // InsertSeparator. A list built this way stands for the stored buttons of an earlier resource.
    explicit StateOwnedList(const std::vector<UINT>& ids) {
        for (UINT id : ids) list.AddTail(new CRuzaToolbarButton(id, -1, NULL, FALSE, TRUE));
    }
    ~StateOwnedList() {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }
};

// Gives the bar exactly these buttons (0: a separator).
void StateSetButtons(CRuzaToolBar& bar, const std::vector<UINT>& ids) {
    // The old buttons go first, so the result does not depend on what the bar held. The index -1
    // appends, which keeps the bar in the order of the ids.
    bar.RemoveAllButtons();
    for (UINT id : ids) {
        if (id == 0)
            bar.InsertSeparator(-1);
        else
            bar.InsertButton(CRuzaToolbarButton(id, -1, L"T", FALSE, TRUE), -1);
    }
}

// The command ids of the bar's buttons, without the customize button.
std::vector<UINT> StateIds(const CRuzaToolBar& bar) {
    std::vector<UINT> ids;
    for (POSITION pos = bar.GetAllButtons().GetHeadPosition(); pos != NULL;) {
        const auto* button = static_cast<const CRuzaToolbarButton*>(bar.GetAllButtons().GetNext(pos));
        // Leaving this button out lets the same expected list serve for a bar with a customize
        // button and for one without. Tests that care about its place ask ButtonToIndex instead.
        if (!button->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
            ids.push_back(button->m_nID);
    }
    return ids;
}

// Unlike StateIds this filters nothing and takes any list, such as the reset buttons or a menu
// button's commands. The cast is unchecked, so each entry must be a button and not null.
std::vector<UINT> StateListIds(const CObList& list) {
    std::vector<UINT> ids;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        ids.push_back(static_cast<const CRuzaToolbarButton*>(list.GetNext(pos))->m_nID);
    return ids;
}

using StateBytes = std::vector<BYTE>;

// Runs the callback on a storing archive in memory and returns the bytes it wrote. An exception
// from the callback passes through to the caller, and the file then frees its own memory.
StateBytes StateStore(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Flushes the archive's buffer into the file. Bytes still in the buffer would be missing
        // from the length and the block taken below.
        ar.Close();
    }
    // The length must be read before Detach, which sets the file's size back to zero.
    const UINT size = (UINT)file.GetLength();
    // Detach hands the block over to the caller. CMemFile allocates it with the C runtime's malloc
    // family, so it is released with free and not with delete.
    BYTE* bytes = file.Detach();
    StateBytes out(bytes, bytes + size);
    free(bytes);
    return out;
}

void StateLoad(const StateBytes& bytes, const std::function<void(CArchive&)>& read) {
    // The file works directly on the caller's bytes and does not own them, so the vector must
    // outlive this call. The cast does no harm because a loading archive just reads. Exceptions
    // thrown while reading reach the caller.
    CMemFile file(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// A menu: two commands, a separator and a sub-menu of one command.
HMENU StateMenu() {
    // Once appended with MF_POPUP the sub-menu belongs to the outer menu and is destroyed with it.
    // It must not be destroyed separately.
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, kStateCmdDeep, L"&Deep");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, kStateCmdSubA, L"&A");
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING, kStateCmdSubB, L"&B");
    ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, L"&More");
    // The caller owns the returned menu and has to call DestroyMenu on it.
    return menu;
}

// Writes what a bar's archive holds, with a list the test makes.
StateBytes StateBarArchive(CRuzaToolBar& bar, const std::function<void(CArchive&)>& writeList) {
    // A bar's archive runs in this order: the base part, the button list as a count and its
    // objects, the text labels flag, the title and the MRU width. The callback supplies the whole
    // list including the count, so it can write one that does not match the objects.
    return StateStore([&](CArchive& ar) {
        // The qualified name calls the base class directly. A plain call would be virtual and
        // write the toolbar's real list as well.
        bar.CRuzaBaseControlBar::Serialize(ar);
        writeList(ar);
        ar << (LONG)0 << CString(L"Crafted") << (LONG)0;
    });
}

class ToolbarState : public ctltest::ControlsTest {
protected:
    // The base fixture goes first because both bars are children of its parent window. The keys
    // are deleted before any bar exists, so values left by a run that broke off cannot reach a
    // test.
    void SetUp() override {
        ControlsTest::SetUp();
        DeleteStateKeys();
        ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, kStateBarId));
        ::MoveWindow(bar.GetSafeHwnd(), 10, 10, 360, 40, TRUE);
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR));
        // The second bar has the same control id, resource and size as the first. What one bar
        // saves the other can load, and the two can be compared button for button.
        ASSERT_TRUE(other.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, kStateBarId));
        ::MoveWindow(other.GetSafeHwnd(), 10, 60, 360, 40, TRUE);
        ASSERT_TRUE(other.LoadToolBar(IDR_TEST_BAR));
        // The baselines for ExpectNothingLeaked are taken last, when both bars hold their resource
        // buttons. A test that keeps counted objects alive itself must take them again.
        livingButtons = CStateCountedButton::m_nLiving;
        livingMenus = CStateCountedMenuButton::m_nLiving;
        livingForeign = CStateForeignRecord::m_nLiving;
    }
    void TearDown() override {
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (other.GetSafeHwnd() != NULL) other.DestroyWindow();
        DeleteStateKeys();
        ControlsTest::TearDown();
    }
    static void DeleteStateKeys() {
        CRuzaRegistryHolder holder;
        holder.Create(FALSE, FALSE).DeleteKey(kStatePath, FALSE);
    }
    // The defaults match the arguments 1 and 0x22 that the tests pass to SaveState and LoadState.
    // If one side changes, SetValue and GetValue would work on a different key from the bar.
    static CString StateKey(int index = 1, UINT id = 0x22) {
        return CRuzaBaseControlBar::BuildStateKey(kStatePath, L"VERUdavOdu", index, id, 0);
    }
    // Creates the key if needed and writes the raw bytes, replacing a value the bar saved. An
    // empty vector gives a value that exists with length zero. A failed assertion leaves just this
    // helper; the calling test goes on.
    static void SetValue(LPCTSTR name, const StateBytes& bytes, const CString& key = StateKey()) {
        HKEY hkey = NULL;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyEx(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hkey, NULL));
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegSetValueEx(hkey, name, 0, REG_BINARY, bytes.empty() ? NULL : bytes.data(), (DWORD)bytes.size()));
        ::RegCloseKey(hkey);
    }
    // A missing key, a missing value and a value of length zero all come back as an empty vector,
    // so callers cannot tell them apart here.
    static StateBytes GetValue(LPCTSTR name, const CString& key = StateKey()) {
        HKEY hkey = NULL;
        if (::RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_READ, &hkey) != ERROR_SUCCESS) return {};
        DWORD size = 0;
        StateBytes bytes;
        // The first query gets the size and the second the data. The last resize cuts the vector
        // to the length the second query reported.
        if (::RegQueryValueEx(hkey, name, NULL, NULL, NULL, &size) == ERROR_SUCCESS) {
            bytes.resize(size);
            ::RegQueryValueEx(hkey, name, NULL, NULL, bytes.data(), &size);
            bytes.resize(size);
        }
        ::RegCloseKey(hkey);
        return bytes;
    }
    // The customised bar: a counted plain button after the first, the
    // second command gone, a menu button with nested sub-items at the end,
    // a title and text labels.
    void Customise(CStateBar& target) {
        // The resource's order is CMD1, CMD2, separator, CMD3, CMD4, separator, CMD5, CMD6.
        // Without CMD2 and with the counted button at index 1 there are again eight buttons, so
        // the menu button lands at index 8.
        ASSERT_TRUE(target.RemoveButton(target.CommandToIndex(ID_TEST_CMD2)));
        // The bar takes over the object made with new and deletes it when its buttons are
        // replaced; the counters in the tests rely on that.
        ASSERT_EQ(1, target.InsertButtonObject(new CStateCountedButton(kStateCmdExtra), 1));
        // The menu handle is needed just for the insertion and destroyed right after it. From then
        // on the sub-items live as button objects in the menu button's own list, and these are
        // what gets saved.
        HMENU menu = StateMenu();
        ASSERT_GE(target.InsertButton(CRuzaToolbarMenuButton(kStateCmdMenu, menu, -1, L"&Menu"), -1), 0);
        ::DestroyMenu(menu);
        target.EnableTextLabels(TRUE);
        target.SetWindowText(L"Customised");
    }
    // Compares with the baselines of SetUp, so it holds only while no bar, reset list or local
    // variable keeps further counted objects.
    void ExpectNothingLeaked() const {
        EXPECT_EQ(livingButtons, CStateCountedButton::m_nLiving);
        EXPECT_EQ(livingMenus, CStateCountedMenuButton::m_nLiving);
        EXPECT_EQ(livingForeign, CStateForeignRecord::m_nLiving);
    }

    // Declared before the bars and therefore destroyed after them, so the guard's destructor runs
    // when both bar objects are gone.
    tbtest::CToolbarStateGuard guard;
    CStateBar bar;
    CStateBar other;
    int livingButtons = 0;
    int livingMenus = 0;
    int livingForeign = 0;
};

}  // namespace

TEST_F(ToolbarState, CustomisedBarsRoundTripThroughTheRegistry) {
    Customise(bar);
    // The saving bar needs a customize button too; otherwise the search for its class name in the
    // stored bytes would prove nothing.
    bar.EnableCustomizeButton(TRUE, kStateCustomizeCmd, L"Customize");
    ASSERT_TRUE(bar.SaveState(kStatePath, 1, 0x22));
    const StateBytes stored = GetValue(L"Buttons");
    ASSERT_FALSE(stored.empty());
    EXPECT_FALSE(GetValue(L"OrigResetItems").empty());
    EXPECT_TRUE(GetValue(L"OriginalItems").empty()) << "only when the workspace asks for it";

    other.EnableCustomizeButton(TRUE, kStateCustomizeCmd, L"Customize");
    // Kept from before the load, so that the comparison further down shows the same object and not
    // an equal one made by the load.
    CCustomizeButton* customize = other.GetCustomizeButton();
    ASSERT_TRUE(other.LoadState(kStatePath, 1, 0x22));
    const std::vector<UINT> expected = {ID_TEST_CMD1, kStateCmdExtra, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0,
                                        ID_TEST_CMD5, ID_TEST_CMD6, kStateCmdMenu};
    EXPECT_EQ(expected, StateIds(other));
    // The class comes back from the archive. A loader that rebuilt plain buttons from the ids
    // would pass the list comparison above and fail here.
    EXPECT_TRUE(other.GetButton(1)->IsKindOf(RUNTIME_CLASS(CStateCountedButton)));
    EXPECT_TRUE(other.AreTextLabels());
    CString title;
    other.GetWindowText(title);
    EXPECT_EQ(CString(L"Customised"), title);

    // The menu button keeps its separator and its nested sub-menu.
    auto* menu = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, other.GetButton(8));
    ASSERT_NE(nullptr, menu);
    // A sub-menu has no command of its own and shows up with the id (UINT)-1, a separator with 0.
    // The last entry is therefore the one whose own commands are checked next.
    EXPECT_EQ((std::vector<UINT>{kStateCmdSubA, 0, kStateCmdSubB, (UINT)-1}), StateListIds(menu->GetCommands()));
    const auto* more = static_cast<const CRuzaToolbarMenuButton*>(menu->GetCommands().GetTail());
    EXPECT_EQ(std::vector<UINT>{kStateCmdDeep}, StateListIds(more->GetCommands()));

    // The customize button was not stored; the loading bar keeps its own,
    // the same object, as its last button.
    EXPECT_EQ(customize, other.GetCustomizeButton());
    EXPECT_EQ(other.GetCount() - 1, other.ButtonToIndex(customize));
    // CArchive writes a class's name as plain characters before the first object of that class.
    // Finding no such text in the value means that no customize button was stored in it.
    const CStringA name = "CCustomizeButton";
    EXPECT_EQ(stored.end(), std::search(stored.begin(), stored.end(), name.GetString(), name.GetString() + name.GetLength()))
        << "the customize button is never written";

    // The loaded bar saves under another key and loads back alike.
    ASSERT_TRUE(other.SaveState(kStatePath, 2, 0x22));
    // Cuts the bar down to one button first, so the full layout afterwards can come only from the
    // second key.
    StateSetButtons(other, {ID_TEST_CMD3});
    ASSERT_TRUE(other.LoadState(kStatePath, 2, 0x22));
    EXPECT_EQ(expected, StateIds(other));

    EXPECT_FALSE(other.LoadState(kStatePath, 3, 0x22)) << "no key";
    // Removes the state under index 1. The load that succeeded earlier in this test must now fail
    // like the one for index 3, which was never saved.
    EXPECT_TRUE(other.RemoveStateFromRegistry(kStatePath, 1, 0x22));
    EXPECT_TRUE(GetValue(L"Buttons").empty());
    EXPECT_FALSE(other.LoadState(kStatePath, 1, 0x22));
}

TEST_F(ToolbarState, ALoadedBarMatchesTheSavedOneButtonForButtonAndIsLaidOut) {
    Customise(bar);
    // These changes set fields apart from the values they got at insertion, so a load that
    // restored just the ids would be noticed. After Customise index 0 is CMD1 and index 3 is CMD3.
    bar.GetButton(0)->m_bText = TRUE;
    bar.GetButton(3)->m_bImage = FALSE;
    bar.SetButtonText(5, L"&Renamed");
    // The saved bar must be laid out with the changed buttons before its rectangles serve as the
    // expected ones.
    bar.AdjustLayout();
    ASSERT_TRUE(bar.SaveState(kStatePath, 1, 0x22));
    StateSetButtons(other, {ID_TEST_CMD3});
    ASSERT_TRUE(other.LoadState(kStatePath, 1, 0x22));

    ASSERT_EQ(bar.GetCount(), other.GetCount());
    for (int i = 0; i < bar.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const CRuzaToolbarButton* saved = bar.GetButton(i);
        const CRuzaToolbarButton* loaded = other.GetButton(i);
        EXPECT_EQ(saved->GetRuntimeClass(), loaded->GetRuntimeClass());
        EXPECT_EQ(saved->m_nID, loaded->m_nID);
        EXPECT_EQ(saved->m_nStyle, loaded->m_nStyle);
        EXPECT_EQ(saved->GetImage(), loaded->GetImage());
        EXPECT_EQ(saved->GetText(), loaded->GetText());
        EXPECT_EQ(saved->m_bText, loaded->m_bText);
        EXPECT_EQ(saved->m_bImage, loaded->m_bImage);
        EXPECT_EQ(saved->m_bVisible, loaded->m_bVisible);
        // Both bars have the same size: the loaded buttons are placed as
        // the saved ones are.
        EXPECT_EQ(saved->GetRect(), loaded->GetRect());
    }
    // Two bars that were never laid out would also have equal rectangles, all of them empty. This
    // check rules that out.
    EXPECT_FALSE(other.GetButton(0)->GetRect().IsRectEmpty());
}

TEST_F(ToolbarState, ANowForbiddenCommandLeavesTheLoadedBarOnce) {
    // Puts CMD3 on the bar a second time, at index 8 behind its normal place at index 3. With the
    // command forbidden the load drops the one at index 3 and the one at the end stays, as the
    // expected list shows.
    ASSERT_GE(bar.InsertButton(CRuzaToolbarButton(ID_TEST_CMD3, -1, L"again", FALSE, TRUE), -1), 0);
    ASSERT_TRUE(bar.SaveState(kStatePath, 1, 0x22));
    CList<UINT, UINT> forbidden;
    forbidden.AddTail(ID_TEST_CMD3);
    CRuzaToolBar::SetNonPermittedCommands(forbidden);
    // The list of forbidden commands is shared by all toolbars. The result is held back and the
    // list emptied before the assertion, since a failing ASSERT would return at once and leave
    // CMD3 forbidden for later tests.
    const BOOL loaded = other.LoadState(kStatePath, 1, 0x22);
    CRuzaToolBar::SetNonPermittedCommands(CList<UINT, UINT>());
    ASSERT_TRUE(loaded);
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CMD1, ID_TEST_CMD2, 0, ID_TEST_CMD4, 0, ID_TEST_CMD5, ID_TEST_CMD6,
                                 ID_TEST_CMD3}),
              StateIds(other));
}

TEST_F(ToolbarState, LockedBarsStoreOnlyTheBasePart) {
    Customise(bar);
    // Locked after customising, so the bar has a changed list, a title and labels that it could
    // write. Equal bytes below show that none of them is written.
    bar.SetLockedFlag(TRUE);
    const StateBytes locked = StateStore([&](CArchive& ar) { bar.Serialize(ar); });
    const StateBytes basePart = StateStore([&](CArchive& ar) { bar.CRuzaBaseControlBar::Serialize(ar); });
    EXPECT_EQ(basePart, locked);
    // The reading bar must be locked too, as the data holds no list. An unlocked bar would look
    // for a button count after the base part and find the end.
    other.SetLockedFlag(TRUE);
    const std::vector<UINT> before = StateIds(other);
    StateLoad(locked, [&](CArchive& ar) { other.Serialize(ar); });
    EXPECT_EQ(before, StateIds(other));
}

TEST_F(ToolbarState, GatedFieldsTravelWithTheWorkspaceVersionOrTheMenuHash) {
    // The MRU width is always written; only data of a version up to
    // 0x601FF lacks it. Without a workspace, or with no data version read,
    // the bytes are this program's. The menu hash always reads it.
    bar.SetMRUWidth(77);
    // The version 6.1 lies within the limit named above and 6.2 is the first beyond it, so these
    // two rows test the boundary from both sides. Version 9.0 is also past the limit of the
    // visible flag.
    const struct {
        int major;  // -2: no workspace
        int minor;
        BOOL read;
    } cases[] = {{-2, -2, TRUE}, {-1, -1, TRUE}, {6, 1, FALSE}, {6, 2, TRUE}, {9, 0, TRUE}};
    size_t storedSize = 0;
    for (const auto& c : cases) {
        // The workspace is not passed to anything; Serialize has to find it by itself. A new one
        // for each row is destroyed at the end of the pass, so no version carries over to the next
        // row.
        std::unique_ptr<CRuzaAppWorkspace> workspace;
        if (c.major != -2) {
            workspace = std::make_unique<CRuzaAppWorkspace>();
            workspace->m_nMajorVersion = c.major;
            workspace->m_nMinorVersion = c.minor;
        }
        const StateBytes bytes = StateStore([&](CArchive& ar) { bar.Serialize(ar); });
        // The first row runs without a workspace, and its size becomes the measure for the others.
        // It must stay a row whose version does not add the visible flags.
        if (storedSize == 0) storedSize = bytes.size();
        // The button's visible flag (0x60410) is the only other gated field.
        const size_t visibleFlags = c.major > 6 ? 4 * (size_t)(bar.GetCount()) : 0;
        // With version 9.0 each button adds four bytes, so the eight resource buttons make the
        // value 32 bytes longer. In the other rows the size must be equal, which shows that the
        // MRU width is written even where it is not read.
        EXPECT_EQ(storedSize + visibleFlags, bytes.size()) << c.major << "." << c.minor;
        // A value that differs from the stored 77, so a width that is not read can be recognised
        // by the 5 that remains.
        other.SetMRUWidth(5);
        StateLoad(bytes, [&](CArchive& ar) {
            other.Serialize(ar);
            // Asks for more than can be left. Read returns the number of bytes it got and does not
            // throw at the end, so the result is what Serialize left over: nothing, or the four
            // bytes of the LONG.
            BYTE rest[16];
            EXPECT_EQ(c.read ? 0u : 4u, ar.Read(rest, sizeof rest)) << "the unread MRU width";
        });
        EXPECT_EQ(c.read ? 77 : 5, other.GetMRUWidth()) << c.major << "." << c.minor;
        EXPECT_EQ(StateIds(bar), StateIds(other));
    }

    // Without a workspace the menu hash carries every gated field.
    HMENU menu = ::CreatePopupMenu();
    // The flag is cleared because a visible button would look the same whether the flag was stored
    // or not.
    bar.GetButton(0)->m_bVisible = FALSE;
    // The popup menu has no items and serves as the key of the entry. The buttons that come back
    // can only be those saved here.
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(menu, &bar));
    other.SetMRUWidth(5);
    ASSERT_TRUE(g_RuzaMenuHash.LoadMenuBar(menu, &other));
    EXPECT_EQ(77, other.GetMRUWidth());
    EXPECT_FALSE(other.GetButton(0)->m_bVisible);
    EXPECT_EQ(StateIds(bar), StateIds(other));
    g_RuzaMenuHash.DestroyMenu(menu);
}

TEST_F(ToolbarState, ResourceChangesReachACustomisedBar) {
    const UINT cmdGone = kStateCmdExtra;  // in the old resource, not in the new one
    const struct {
        const char* what;
        // The bar as the user left it. It goes through ApplyResourceChanges together with the list
        // below, while the current resource is kResourceIds in every row.
        std::vector<UINT> userBar;
        // The resource's buttons as they were when the bar was saved. The difference between this
        // list and the current resource is what has to be carried into the user's bar.
        std::vector<UINT> storedOriginal;
        // Expected both as the result of ApplyResourceChanges and from IsResourceChanged after it.
        BOOL changed;
        std::vector<UINT> expected;
    } cases[] = {
        {"same resource", kResourceIds, kResourceIds, FALSE, kResourceIds},
        {"a command added at the end",
         {ID_TEST_CMD1, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0, ID_TEST_CMD5},
         {ID_TEST_CMD1, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0, ID_TEST_CMD5},
         TRUE,
         kResourceIds},
        {"a command removed",
         {ID_TEST_CMD1, cmdGone, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0, ID_TEST_CMD5, ID_TEST_CMD6},
         {ID_TEST_CMD1, cmdGone, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0, ID_TEST_CMD5, ID_TEST_CMD6},
         TRUE,
         kResourceIds},
        {"only the order differs",
         kResourceIds,
         {ID_TEST_CMD2, ID_TEST_CMD1, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0, ID_TEST_CMD5, ID_TEST_CMD6},
         TRUE,
         kResourceIds},
        {"separators come in at their places",
         {ID_TEST_CMD1, ID_TEST_CMD2, ID_TEST_CMD3, ID_TEST_CMD4, ID_TEST_CMD5, ID_TEST_CMD6},
         {ID_TEST_CMD1, ID_TEST_CMD2, ID_TEST_CMD3, ID_TEST_CMD4, ID_TEST_CMD5, ID_TEST_CMD6},
         TRUE,
         kResourceIds},
    };
    // In the second row CMD6 is in the resource but not in the stored list, so it comes into the
    // user's bar. In the third cmdGone is in the stored list but no longer in the resource, so it
    // leaves. A different order alone counts as a change, yet the user's bar stays as it is. The
    // row that expects FALSE runs first, so no earlier row can have set the changed state.
    for (const auto& c : cases) {
        StateSetButtons(bar, c.userBar);
        const StateOwnedList stored(c.storedOriginal);
        EXPECT_EQ(c.changed, bar.ApplyResourceChanges(stored.list)) << c.what;
        EXPECT_EQ(c.changed, bar.IsResourceChanged()) << c.what;
        EXPECT_EQ(c.expected, StateIds(bar)) << c.what;
    }

    // With quick customizing the reset buttons follow: they were the old
    // resource's, as was the bar.
    const std::vector<UINT> oldResource = {ID_TEST_CMD1, cmdGone, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0,
                                           ID_TEST_CMD5};
    // The rows above ran without quick customizing and left the reset buttons as the resource gave
    // them. The edits below turn this list step by step into oldResource.
    EXPECT_EQ(kResourceIds, StateListIds(bar.GetResetButtons()));
    // An index past the end or below -1 is refused with -1 and inserts nothing. The value -1
    // itself is valid as an argument and means the end.
    EXPECT_EQ(-1, bar.InsertIntoResetButtons(CRuzaToolbarButton(cmdGone), 99));
    EXPECT_EQ(-1, bar.InsertIntoResetButtons(CRuzaToolbarButton(cmdGone), -2));
    EXPECT_TRUE(bar.RemoveFromResetButtons(ID_TEST_CMD6));
    EXPECT_FALSE(bar.RemoveFromResetButtons(ID_TEST_CMD6));
    // Removing CMD6 left seven entries and this makes eight. The next insertion at the end
    // therefore returns the index 8, and taking that entry out again gives oldResource.
    EXPECT_EQ(1, bar.InsertIntoResetButtons(CRuzaToolbarButton(cmdGone), 1));
    EXPECT_EQ(8, bar.InsertIntoResetButtons(CRuzaToolbarButton(kStateCmdMenu), -1));
    EXPECT_TRUE(bar.RemoveFromResetButtons(kStateCmdMenu));
    EXPECT_EQ(oldResource, StateListIds(bar.GetResetButtons()));
    StateSetButtons(bar, oldResource);
    // With the flag set ApplyResourceChanges brings the reset buttons up to date as well as the
    // bar. Both start as oldResource and must both end as kResourceIds.
    bar.SetQuickCustomize(TRUE);
    const StateOwnedList stored(oldResource);
    EXPECT_TRUE(bar.ApplyResourceChanges(stored.list));
    EXPECT_EQ(kResourceIds, StateListIds(bar.GetResetButtons()));
    EXPECT_EQ(kResourceIds, StateIds(bar));
}

TEST_F(ToolbarState, StoredOriginalButtonsAreAppliedAtTheNextStartAndFreed) {
    CRuzaAppWorkspace workspace;
    // SaveState writes the value OriginalItems when this is set; the round trip test shows that it
    // is missing without a workspace. The next load can then compare the old resource with the
    // current one.
    workspace.m_bKeepOriginalItems = TRUE;
    ASSERT_TRUE(bar.RemoveButton(bar.CommandToIndex(ID_TEST_CMD6)));
    ASSERT_TRUE(bar.SaveState(kStatePath, 1, 0x22));
    ASSERT_FALSE(GetValue(L"OriginalItems").empty());

    // The stored resource had a command the new one lacks and lacked
    // CMD6; the stored list is made of counted buttons.
    ASSERT_GE(other.InsertButtonObject(new CStateCountedButton(kStateCmdExtra), -1), 0);
    const int livingBefore = CStateCountedButton::m_nLiving;
    // Replaces the real value with a list in the same form, a count followed by the objects. The
    // three buttons are locals of the callback and gone when it returns, so they do not disturb
    // the count.
    SetValue(L"OriginalItems", StateStore([&](CArchive& ar) {
                 ar.WriteCount(3);
                 CStateCountedButton a(ID_TEST_CMD1), gone(kStateCmdExtra), b(ID_TEST_CMD2);
                 ar << &a << &gone << &b;
             }));
    ASSERT_TRUE(other.LoadState(kStatePath, 1, 0x22));
    EXPECT_TRUE(other.IsResourceChanged());
    // The user's layout, with CMD6 and the resource's other buttons back in.
    const std::vector<UINT> ids = StateIds(other);
    // The user had removed CMD6 and the saved layout lacks it. It is also missing from the crafted
    // list, so it counts as new in the resource and must come in, and just once.
    EXPECT_EQ(1, std::count(ids.begin(), ids.end(), ID_TEST_CMD6));
    EXPECT_EQ(0, std::count(ids.begin(), ids.end(), kStateCmdExtra));
    // The one object fewer is the counted button of the replaced layout. The three that were read
    // from OriginalItems must be gone as well, or the count would be higher.
    EXPECT_EQ(livingBefore - 1, CStateCountedButton::m_nLiving) << "the temporary list is freed";

    // A stored original list holding no button is refused, and freed.
    SetValue(L"OriginalItems", StateStore([&](CArchive& ar) {
                 ar.WriteCount(2);
                 CStateCountedButton a(ID_TEST_CMD1);
                 CStateForeignRecord foreign;
                 ar << &a << &foreign;
             }));
    CRuzaRegistryHolder holder;
    // LoadLastOriginalState is called directly with an opened key. Its own result is visible that
    // way, while LoadState would first load the buttons and change the bar.
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    ASSERT_TRUE(registry.Open(StateKey()));
    const std::vector<UINT> before = StateIds(other);
    EXPECT_FALSE(other.LoadLastOriginalState(registry));
    EXPECT_EQ(before, StateIds(other));
    ExpectNothingLeaked();
}

TEST_F(ToolbarState, ResetButtonsLoadOnlyFromAUsableList) {
    CRuzaToolbarButton plain(kStateCmdExtra);
    CStateForeignRecord foreign;
    CStateCountedMenuButton menu;
    menu.m_nID = kStateCmdMenu;
    // The menu button and the record live until the test ends, so the baselines of SetUp no longer
    // fit. The plain button is of a kind that is not counted, so livingButtons can stay.
    livingMenus = CStateCountedMenuButton::m_nLiving;
    livingForeign = CStateForeignRecord::m_nLiving;
    // An object written twice is stored the second time as a reference, so reading gives the same
    // pointer in two places. A list kept like that would delete the object twice. A null entry
    // reads back as a null pointer, and the truncated row promises three buttons but holds one.
    const struct {
        const char* what;
        std::function<void(CArchive&)> write;
        std::vector<UINT> expected;  // empty: the reset buttons stay
    } cases[] = {
        {"empty list", [&](CArchive& ar) { ar.WriteCount(0); }, {}},
        {"no button", [&](CArchive& ar) { ar.WriteCount(2); ar << &menu << &foreign; }, {}},
        {"null entry", [&](CArchive& ar) { ar.WriteCount(2); ar << &menu << (CObject*)NULL; }, {}},
        {"one object twice", [&](CArchive& ar) { ar.WriteCount(2); ar << &menu << &menu; }, {}},
        {"truncated", [&](CArchive& ar) { ar.WriteCount(3); ar << &menu; }, {}},
        {"buttons", [&](CArchive& ar) { ar.WriteCount(2); ar << &plain << &menu; }, {kStateCmdExtra, kStateCmdMenu}},
    };
    for (const auto& c : cases) {
        StateSetButtons(bar, kResourceIds);
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(StateKey()));
        // Appends a further CMD1, so the list differs from what the resource alone would give.
        // Reset buttons that were rebuilt instead of kept would then show up in the comparison.
        ASSERT_TRUE(bar.InsertIntoResetButtons(CRuzaToolbarButton(ID_TEST_CMD1), -1) >= 0);
        const std::vector<UINT> before = StateListIds(bar.GetResetButtons());
        SetValue(L"OrigResetItems", StateStore(c.write));
        // The result is TRUE for the unusable lists too. Whether a list was taken can be seen only
        // from the reset buttons.
        EXPECT_TRUE(bar.LoadResetState(registry)) << c.what;
        EXPECT_EQ(c.expected.empty() ? before : c.expected, StateListIds(bar.GetResetButtons())) << c.what;
        // After the usable list the reset buttons hold a living counted menu button, so the count
        // is rightly higher there and is not checked.
        if (c.expected.empty()) ExpectNothingLeaked();
    }
}

TEST_F(ToolbarState, CorruptButtonValuesLeaveTheResourcesBarOrWhatWasReadAndLeakNothing) {
    // A stored bar of counted buttons and nested counted menu buttons.
    ASSERT_TRUE(bar.SaveState(kStatePath, 1, 0x22));
    // The depth includes the outermost button, so nested(3) makes three counted menu buttons, each
    // holding the next as a sub-item. The returned pointer owns the outermost one.
    auto nested = [](int depth) {
        auto* top = new CStateCountedMenuButton;
        top->m_nID = kStateCmdMenu;
        CStateCountedMenuButton* at = top;
        for (int i = 1; i < depth; ++i) {
            auto* sub = new CStateCountedMenuButton;
            sub->m_nID = (UINT)-1;
            at->AddRawSubItem(sub);
            at = sub;
        }
        return std::unique_ptr<CStateCountedMenuButton>(top);
    };
    CStateCountedButton first(ID_TEST_CMD1);
    CStateCountedButton second(ID_TEST_CMD2);
    std::unique_ptr<CStateCountedMenuButton> shallow = nested(3);
    // Deeper than the loader accepts. The expected result of this row is the plain button read
    // before it and nothing of the nested one.
    std::unique_ptr<CStateCountedMenuButton> deep = nested(40);
    CStateCountedMenuButton wrongSub;
    wrongSub.m_nID = kStateCmdMenu;
    // A sub-item must be a menu button. The counted plain button given here makes the read fail
    // inside the menu button, after the first button of the list was read whole.
    wrongSub.AddRawSubItem(new CStateCountedButton(kStateCmdSubA));  // no menu button
    CStateForeignRecord foreign;
    CCustomizeButton customizeInList;
    const StateBytes valid = StateBarArchive(bar, [&](CArchive& ar) {
        ar.WriteCount(3);
        ar << &first << &second << shallow.get();
    });
    // Returns the first bytes of the valid value. The size must not exceed the value's length.
    auto cut = [&](size_t size) { return StateBytes(valid.begin(), valid.begin() + (ptrdiff_t)size); };
    auto list = [&](const std::function<void(CArchive&)>& write) { return StateBarArchive(bar, write); };

    // Data the list cannot use gives the resource's bar; a list that ends
    // in an archive error keeps the buttons read whole before it.
    const std::vector<UINT> firstOnly = {ID_TEST_CMD1};
    const struct {
        const char* what;
        StateBytes bytes;
        std::vector<UINT> ids;
    } cases[] = {
        {"one byte", cut(1), kResourceIds},
        {"no button", list([&](CArchive& ar) { ar.WriteCount(2); ar << &first << &foreign; }), kResourceIds},
        {"null entry", list([&](CArchive& ar) { ar.WriteCount(2); ar << &first << (CObject*)NULL; }), kResourceIds},
        {"one object twice", list([&](CArchive& ar) { ar.WriteCount(2); ar << &first << &first; }), kResourceIds},
        {"customize button", list([&](CArchive& ar) { ar.WriteCount(2); ar << &first << &customizeInList; }),
         kResourceIds},
        {"huge count", StateStore([&](CArchive& ar) {
             bar.CRuzaBaseControlBar::Serialize(ar);
             // The count claims over four billion buttons but two follow, and no flag, title or
             // width comes after them. Reading the third runs into the end of the data, and the
             // two buttons read whole remain.
             ar.WriteCount(0xFFFFFFFFu);
             ar << &first << shallow.get();
         }),
         {ID_TEST_CMD1, kStateCmdMenu}},
        {"deep nesting", list([&](CArchive& ar) { ar.WriteCount(2); ar << &first << deep.get(); }), firstOnly},
        {"sub-item of the wrong kind", list([&](CArchive& ar) { ar.WriteCount(2); ar << &first << &wrongSub; }),
         firstOnly},
    };
    // Taken anew because the buttons built above stay alive during the whole test and are counted
    // too. The baselines of SetUp would be too low.
    const int livingButtons0 = CStateCountedButton::m_nLiving;
    const int livingMenus0 = CStateCountedMenuButton::m_nLiving;
    const int livingForeign0 = CStateForeignRecord::m_nLiving;
    for (const auto& c : cases) {
        // A customised bar with a customize button loads the corrupt value.
        StateSetButtons(other, {ID_TEST_CMD3, kStateCmdExtra});
        other.EnableCustomizeButton(TRUE, kStateCustomizeCmd, L"Customize");
        SetValue(L"Buttons", c.bytes);
        // The result is not checked because the rows are about what the bar holds afterwards.
        other.LoadState(kStatePath, 1, 0x22);
        EXPECT_EQ(c.ids, StateIds(other)) << c.what;
        // A plain failure instead of an assertion lets the remaining rows run, and the branch
        // keeps the lines below from using a null pointer.
        if (other.GetCustomizeButton() == nullptr) {
            ADD_FAILURE() << c.what << ": the customize button is lost";
        } else {
            EXPECT_EQ(other.GetCount() - 1, other.ButtonToIndex(other.GetCustomizeButton())) << c.what;
            EXPECT_EQ(kStateCustomizeCmd, other.GetCustomizeButton()->GetCustomizeCmdId()) << c.what;
        }
        // Several rows leave counted buttons on the bar. They have to go before counting, so that
        // what remains above the baseline is a leak.
        StateSetButtons(other, {});
        EXPECT_EQ(livingButtons0, CStateCountedButton::m_nLiving) << c.what;
        EXPECT_EQ(livingMenus0, CStateCountedMenuButton::m_nLiving) << c.what;
        EXPECT_EQ(livingForeign0, CStateForeignRecord::m_nLiving) << c.what;
    }

    // The valid value loads, counted kinds and all.
    SetValue(L"Buttons", valid);
    ASSERT_TRUE(other.LoadState(kStatePath, 1, 0x22));
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CMD1, ID_TEST_CMD2, kStateCmdMenu}), StateIds(other));
    // The two plain counted buttons read from the value now live on the bar next to the ones in
    // this test. The menu button brings three, one for each level of nested(3).
    EXPECT_EQ(livingButtons0 + 2, CStateCountedButton::m_nLiving);
    EXPECT_EQ(livingMenus0 + 3, CStateCountedMenuButton::m_nLiving);

    // An empty value is a missing one: the bar stays as it is.
    StateSetButtons(other, {ID_TEST_CMD3});
    SetValue(L"Buttons", {});
    EXPECT_FALSE(other.LoadState(kStatePath, 1, 0x22));
    EXPECT_EQ(std::vector<UINT>{ID_TEST_CMD3}, StateIds(other));
}

// A value cut short ends the toolbar part quietly where the cut falls;
// what was read before it stays: buttons read whole, the labels flag.
TEST_F(ToolbarState, ACutArchiveEndsTheToolbarPartQuietlyAndKeepsWhatWasRead) {
    CStateCountedButton first(ID_TEST_CMD1);
    CStateCountedButton second(ID_TEST_CMD2);
    // Includes the two buttons above, which live to the end of the test. Whatever the loads create
    // has to be gone again at the final comparison.
    const int living = CStateCountedButton::m_nLiving;
    // The labels flag is 1 here because the bar has its labels switched off before each load. A
    // TRUE afterwards shows that the flag was reached.
    const StateBytes valid = StateStore([&](CArchive& ar) {
        bar.CRuzaBaseControlBar::Serialize(ar);
        ar.WriteCount(2);
        ar << &first << &second;
        ar << (LONG)1 << CString(L"Crafted") << (LONG)0;
    });
    // The places to cut are measured by storing the same beginning again and taking its size.
    // Nothing depends on how many bytes the base part or a button takes.
    const size_t base = StateStore([&](CArchive& ar) { bar.CRuzaBaseControlBar::Serialize(ar); }).size();
    const size_t oneButton = StateStore([&](CArchive& ar) {
        bar.CRuzaBaseControlBar::Serialize(ar);
        // The count must be 2 as in the full value although one button follows, so that these
        // bytes are an exact beginning of it.
        ar.WriteCount(2);
        ar << &first;
    }).size();
    const size_t list = StateStore([&](CArchive& ar) {
        bar.CRuzaBaseControlBar::Serialize(ar);
        ar.WriteCount(2);
        ar << &first << &second;
    }).size();
    auto cut = [&](size_t size) { return StateBytes(valid.begin(), valid.begin() + (ptrdiff_t)size); };
    const struct {
        const char* what;
        StateBytes bytes;
        std::vector<UINT> ids;
        BOOL labels;
    } cases[] = {
        {"no list", cut(base), {}, FALSE},
        {"one button whole", cut(oneButton), {ID_TEST_CMD1}, FALSE},
        {"inside the second button", cut(oneButton + 3), {ID_TEST_CMD1}, FALSE},
        {"no labels flag", cut(list), {ID_TEST_CMD1, ID_TEST_CMD2}, FALSE},
        {"title cut", cut(valid.size() - 6), {ID_TEST_CMD1, ID_TEST_CMD2}, TRUE},
    };
    // The title row drops six bytes: the four of the MRU width and the two of the title's last
    // character. The cut three bytes after the first button falls behind the second one's two-byte
    // class tag, inside its data. Without a list the bar ends up empty, because Serialize alone
    // does not bring the resource's buttons back.
    for (const auto& c : cases) {
        StateSetButtons(other, {ID_TEST_CMD3, kStateCmdExtra});
        other.EnableTextLabels(FALSE);
        other.SetWindowText(L"Old");
        // CMemFile wants a buffer that is not const and the rows are const, so it gets a copy. The
        // copy must live as long as the file that reads from it.
        StateBytes copy = c.bytes;
        CMemFile file(copy.data(), (UINT)copy.size());
        BOOL escaped = FALSE;
        // Catching here turns an escaped archive exception into a failure that names its row, and
        // the remaining rows still run. MFC exceptions are thrown as pointers and have to be freed
        // with Delete.
        try {
            CArchive ar(&file, CArchive::load);
            other.Serialize(ar);
        } catch (CException* e) {
            e->Delete();
            escaped = TRUE;
        }
        EXPECT_FALSE(escaped) << c.what;
        EXPECT_EQ(c.ids, StateIds(other)) << c.what;
        EXPECT_EQ(c.labels, other.AreTextLabels()) << c.what;
        CString title;
        other.GetWindowText(title);
        // A title that is missing or cut must not replace the old one, not even with the
        // characters that were read.
        EXPECT_EQ(CString(L"Old"), title) << c.what;
    }
    // The last rows leave counted buttons on the bar. Replacing them brings the count back to the
    // baseline, provided that no load lost an object.
    StateSetButtons(other, {ID_TEST_CMD3});
    EXPECT_EQ(living, CStateCountedButton::m_nLiving);
}

TEST_F(ToolbarState, AFailedButtonsWriteIsReportedAndKeepsTheLastSave) {
    ASSERT_TRUE(bar.SaveState(kStatePath, 1, 0x22));
    const StateBytes saved = GetValue(L"Buttons");
    // The button goes to the end, so the buttons before it are already in the archive when the
    // exception comes. The stored value must still be the earlier one, byte for byte, and not the
    // part written so far.
    ASSERT_GE(bar.InsertButtonObject(new CStateUnwritableButton(kStateCmdExtra), -1), 0);
    EXPECT_FALSE(bar.SaveState(kStatePath, 1, 0x22));
    EXPECT_EQ(saved, GetValue(L"Buttons"));
    // The base parts were saved all the same.
    EXPECT_FALSE(GetValue(L"IsVisible", CRuzaBaseControlBar::BuildStateKey(kStatePath, L"RuzaBaseControlBar", 1, 0x22, 0))
                     .empty());
    // Nowhere to save is reported too.
    EXPECT_FALSE(other.SaveState(NULL, 1, 0x22));
}

TEST_F(ToolbarState, LargeIconsComeFromTheParametersKey) {
    EXPECT_FALSE(CRuzaToolBar::LoadParameters(kStatePath)) << "no key";
    CRuzaToolBar::m_bLargeIcons = TRUE;
    ASSERT_TRUE(CRuzaToolBar::SaveParameters(kStatePath));
    // Set back before the load, so the TRUE that is expected next can come only from the stored
    // parameters.
    CRuzaToolBar::m_bLargeIcons = FALSE;
    ASSERT_TRUE(CRuzaToolBar::LoadParameters(kStatePath));
    EXPECT_TRUE(CRuzaToolBar::IsLargeIcons());
    // The flag is static and shared by all toolbars, so it must not stay set for the tests that
    // follow.
    CRuzaToolBar::m_bLargeIcons = FALSE;
}

TEST_F(ToolbarState, TheMenuHashRefusesAnUnusableListSoTheMenuIsImportedAnew) {
    StateSetButtons(bar, {ID_TEST_CMD1});
    ASSERT_GE(bar.InsertButtonObject(new CStateFickleButton(ID_TEST_CMD2), -1), 0);
    // Counts the button on the bar, which lives through the whole test. The refused load creates
    // another one from the saved data and must free it again.
    const int living = CStateFickleButton::m_nLiving;
    HMENU menu = ::CreatePopupMenu();
    ASSERT_TRUE(g_RuzaMenuHash.SaveMenuBar(menu, &bar));
    // Read back, the button kind is one that is never stored.
    CStateFickleButton::m_bStorable = FALSE;
    EXPECT_FALSE(g_RuzaMenuHash.LoadMenuBar(menu, &other));
    // The flag must be set again before the second load, which reads the same entry.
    CStateFickleButton::m_bStorable = TRUE;
    // The refused load leaves the bar empty and keeps nothing of the plain first button, although
    // that one could be used.
    EXPECT_EQ(0, other.GetCount());
    EXPECT_EQ(living, CStateFickleButton::m_nLiving);
    // The entry in the menu hash survives the refusal, so the same data loads once the button kind
    // can be stored again.
    ASSERT_TRUE(g_RuzaMenuHash.LoadMenuBar(menu, &other));
    EXPECT_EQ((std::vector<UINT>{ID_TEST_CMD1, ID_TEST_CMD2}), StateIds(other));
    EXPECT_TRUE(other.GetButton(1)->IsKindOf(RUNTIME_CLASS(CStateFickleButton)));
    g_RuzaMenuHash.DestroyMenu(menu);
}

TEST(ToolbarStateDocked, ACorruptValueGivesADockedBarItsResourceButtonsAndSize) {
    tbtest::CToolbarStateGuard guard;
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("state"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    CStateBar docked;
    ASSERT_TRUE(docked.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kStateBarId));
    ASSERT_TRUE(docked.LoadToolBar(IDR_TEST_BAR));
    docked.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&docked);
    ctltest::Pump();
    ASSERT_NE(nullptr, docked.GetParentDockBar());
    ASSERT_NE(nullptr, docked.GetDockBarRow());

    // The frame lists its user-defined toolbars by control id.
    EXPECT_FALSE(docked.IsUserDefined());
    // The range includes its first id: with the bar's own id as the lower end the bar is
    // user-defined, and with a range that begins one higher it is not.
    frame->SetUserToolbarIds(kStateBarId, kStateBarId + 4);
    EXPECT_TRUE(docked.IsUserDefined());
    frame->SetUserToolbarIds(kStateBarId + 1, kStateBarId + 4);
    EXPECT_FALSE(docked.IsUserDefined());

    // Saving creates the key that is opened further down and gives the base part valid values.
    // Only the button value is then replaced by a damaged one.
    ASSERT_TRUE(docked.SaveState(kStatePath, 1, 0x22));
    StateSetButtons(docked, {ID_TEST_CMD3});
    CRect narrow;
    docked.GetWindowRect(narrow);
    // Forces a width of 40 pixels, so a bar that was not laid out again after the load can be told
    // from one that was.
    narrow.right = narrow.left + 40;
    docked.SetWindowPos(NULL, 0, 0, narrow.Width(), narrow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HKEY hkey = NULL;
    // Builds the same key as StateKey of the fixture, which this test cannot call because it does
    // not use that class.
    const CString key = CRuzaBaseControlBar::BuildStateKey(kStatePath, L"VERUdavOdu", 1, 0x22, 0);
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &hkey));
    // Cut inside the base part: the archive error reaches LoadState.
    const BYTE corrupt[] = {0x00, 0x20, 0x00, 0x00, 0x01, 0x00};
    ::RegSetValueEx(hkey, L"Buttons", 0, REG_BINARY, corrupt, sizeof corrupt);
    ::RegCloseKey(hkey);

    docked.LoadState(kStatePath, 1, 0x22);
    ctltest::Pump();
    EXPECT_EQ(kResourceIds, StateIds(docked));
    CRect restored;
    docked.GetWindowRect(restored);
    // The window must have the size the bar computes for its resource buttons in a horizontal row
    // without stretching. Right buttons in a window of the old width would not be enough.
    EXPECT_EQ(docked.CalcFixedLayout(FALSE, TRUE), restored.Size());
    EXPECT_GT(restored.Width(), narrow.Width());

    // The bar is a local object, so its window is destroyed here before the frame's. The frame
    // object deletes itself with its window and must not be used after the next line.
    docked.DestroyWindow();
    frame->DestroyWindow();
    // No fixture cleans up after this test, so it deletes the keys itself.
    CRuzaRegistryHolder holder;
    holder.Create(FALSE, FALSE).DeleteKey(kStatePath, FALSE);
}

TEST_F(ToolbarState, ALockedBarRestoredFromItsResourceLeavesTheSharedSizes) {
    CStateBar locked;
    ASSERT_TRUE(locked.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, kStateBarId + 1));
    // The last argument loads the bar as a locked one. Restoring reads the resource again and has
    // to keep that state.
    ASSERT_TRUE(locked.LoadToolBar(IDR_TEST_BAR, 0, 0, TRUE));
    StateSetButtons(locked, {ID_TEST_CMD2});
    // Sets shared sizes after the bar was loaded. If restoring the locked bar wrote the resource's
    // sizes into them, the two comparisons below would show it.
    CRuzaToolBar::SetSizes(CSize(40, 38), CSize(32, 30));
    ASSERT_TRUE(locked.RestoreOriginalState());
    EXPECT_EQ(kResourceIds, StateIds(locked));
    EXPECT_TRUE(locked.IsLocked());
    EXPECT_EQ(CSize(40, 38), CRuzaToolBar::GetBaseButtonSize());
    EXPECT_EQ(CSize(32, 30), CRuzaToolBar::GetBaseImageSize());
    locked.DestroyWindow();
}

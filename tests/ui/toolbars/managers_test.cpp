// The user tools and mouse managers: the tools range, removing a tool's
// buttons from every toolbar, the tool list and double-click archives, and
// bad archive images refused with the old state kept.
#include "ToolbarTestSupport.h"

#include "core/file.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaMouseManager.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

namespace managerstest {

using Bytes = std::vector<BYTE>;

// Hands the writer a storing archive over a memory file and returns the bytes it produced. The
// tests feed them to Load and compare them byte for byte.
Bytes Store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // The archive buffers its output, so it is closed before the file's length is taken;
        // otherwise the tail of the image could be missing.
        ar.Close();
    }
    const UINT length = (UINT)file.GetLength();
    Bytes bytes(length);
    // Writing left the position at the end of the file, where Read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

// FALSE when the reader threw or answered FALSE.
BOOL Load(const Bytes& bytes, const std::function<BOOL(CArchive&)>& read) {
    // The memory file works directly on a writable buffer, so it gets a copy and the caller's
    // image stays unchanged. The copy is declared before the file and so outlives it.
    Bytes copy = bytes;
    CMemFile file(copy.data(), (UINT)copy.size());
    try {
        // The archive lives inside the try block, so an exception destroys it while the file and
        // its buffer still exist.
        CArchive ar(&file, CArchive::load);
        const BOOL ok = read(ar);
        ar.Close();
        return ok;
    } catch (CException* e) {
        // Class library exceptions are caught by pointer and released with Delete.
        e->Delete();
        return FALSE;
    }
}

// Returns the command ids in list order, so one comparison checks both which ids are held and how
// the tools are arranged.
std::vector<UINT> ToolCommands(const CRuzaUserToolsManager& tools) {
    std::vector<UINT> ids;
    const CObList& list = tools.GetUserTools();
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        ids.push_back(static_cast<CRuzaUserTool*>(list.GetNext(pos))->GetCommandId());
    return ids;
}

// ---------------------------------------------------------------- user tools

TEST(UserToolsManager, CommandsComeFromTheRangeLowestFreeFirst) {
    // The last two arguments bound the range inclusively: 0xE8 to 0xEA has room for three tools.
    // The first argument lies outside it, and FindTool answers NULL for that id below.
    CRuzaUserToolsManager tools(0xE7, 0xE8, 0xEA);
    EXPECT_EQ(GetUserToolsManager(), &tools);
    CRuzaUserTool* first = tools.CreateNewTool();
    CRuzaUserTool* middle = tools.CreateNewTool();
    CRuzaUserTool* last = tools.CreateNewTool();
    ASSERT_TRUE(first != NULL && middle != NULL && last != NULL);
    EXPECT_EQ(ToolCommands(tools), (std::vector<UINT>{0xE8, 0xE9, 0xEA}));
    EXPECT_EQ(tools.CreateNewTool(), nullptr);  // the range is full

    ASSERT_TRUE(tools.RemoveTool(middle));
    CRuzaUserTool* again = tools.CreateNewTool();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetCommandId(), 0xE9u);
    // The freed id is reused, but the new tool goes to the end of the list, so list order and id
    // order differ from here on.
    EXPECT_EQ(ToolCommands(tools), (std::vector<UINT>{0xE8, 0xEA, 0xE9}));

    EXPECT_EQ(tools.FindTool(0xEA), last);
    EXPECT_EQ(tools.FindTool(0xEB), nullptr);
    EXPECT_EQ(tools.FindTool(0xE7), nullptr);
    EXPECT_FALSE(tools.InvokeTool(0xEB));
    EXPECT_FALSE(tools.InvokeTool(0xE8));  // the tool has no command
}

// The lowest free id follows every change of the listed ids: removals in
// any order, a loaded list with gaps, a listed tool reading its id from an
// archive, every tool deleted by a load.
TEST(UserToolsManager, TheLowestFreeIdFollowsRemovalsLoadsAndToolsReadInPlace) {
    CRuzaUserToolsManager tools(0, 10, 19);
    std::vector<CRuzaUserTool*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(tools.CreateNewTool());
    // The six tools hold 10 to 15. Removing 14, 11 and 13 leaves 10, 12 and 15, so the next four
    // tools get 11, 13 and 14 and then, as 15 is still held, 16.
    ASSERT_TRUE(tools.RemoveTool(made[4]));
    ASSERT_TRUE(tools.RemoveTool(made[1]));
    ASSERT_TRUE(tools.RemoveTool(made[3]));
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 11u);
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 13u);
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 14u);
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 16u);
    EXPECT_EQ(ToolCommands(tools), (std::vector<UINT>{10, 12, 15, 11, 13, 14, 16}));

    // A tool of the list reads another tool's record: its old id is free.
    CRuzaUserTool* fifteen = tools.FindTool(15);
    // A tool's record includes its command id, so the tool that had 15 now carries 12 as well and
    // nothing holds 15 any more.
    const Bytes twelve = Store([&](CArchive& ar) { tools.FindTool(12)->Serialize(ar); });
    ASSERT_TRUE(Load(twelve, [&](CArchive& ar) {
        fifteen->Serialize(ar);
        return TRUE;
    }));
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 15u);
    // Removing one of the two tools holding 12 leaves 12 held.
    ASSERT_TRUE(tools.RemoveTool(fifteen));
    // The original tool 12 is still listed and 10 to 16 are all held, so the next id is 17.
    // Freeing 12 along with the removed duplicate would have given it out twice.
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 17u);

    // A loaded list with gaps replaces the ids known before.
    CRuzaUserToolsManager source(0, 10, 19);
    // The source makes 10 to 14 and then loses 10 and 13, so its image lists 11, 12 and 14.
    for (int i = 0; i < 5; ++i)
        source.CreateNewTool();
    ASSERT_TRUE(source.RemoveTool(source.FindTool(10)));
    ASSERT_TRUE(source.RemoveTool(source.FindTool(13)));
    const Bytes gaps = Store([&](CArchive& ar) { source.SerializeTools(ar); });
    ASSERT_TRUE(Load(gaps, [&](CArchive& ar) { return tools.SerializeTools(ar); }));
    EXPECT_EQ(ToolCommands(tools), (std::vector<UINT>{11, 12, 14}));
    // The gaps at 10 and 13 are filled first, then 15. The old list held all three ids, so getting
    // them shows that its ids were forgotten on loading.
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 10u);
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 13u);
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 15u);
    // A count of zero with nothing after it is a valid image: it loads as an empty list, and
    // numbering starts again at 10.
    const Bytes none = Store([&](CArchive& ar) { ar.WriteCount(0); });
    ASSERT_TRUE(Load(none, [&](CArchive& ar) { return tools.SerializeTools(ar); }));
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 10u);
}

// A listed tool that copies another takes its id: the id it had is free
// and the copied one stays held while either tool carries it.
TEST(UserToolsManager, TheLowestFreeIdFollowsACopiedTool) {
    CRuzaUserToolsManager tools(0, 30, 39);
    CRuzaUserTool* a = tools.CreateNewTool();
    CRuzaUserTool* b = tools.CreateNewTool();
    CRuzaUserTool* c = tools.CreateNewTool();
    ASSERT_TRUE(a != NULL && b != NULL && c != NULL);
    ASSERT_TRUE(tools.RemoveTool(b));  // 31 free
    CRuzaUserTool outside;
    // A range of a single id is a simple way to get a tool numbered 31 without adding it to the
    // first manager's list.
    CRuzaUserToolsManager other(0, 31, 31);
    CRuzaUserTool* thirtyOne = other.CreateNewTool();
    ASSERT_NE(thirtyOne, nullptr);
    outside.CopyTool(*thirtyOne);
    // The target is a listed tool, so the copy must also update which ids the manager counts as
    // held: 31 becomes held again and 32 is given up.
    c->CopyTool(outside);  // c: 32 -> 31
    EXPECT_EQ(c->GetCommandId(), 31u);
    // With 30 and 31 held, the lowest free id is 32, the one c gave up, and after it 33.
    CRuzaUserTool* next = tools.CreateNewTool();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetCommandId(), 32u);
    EXPECT_EQ(tools.CreateNewTool()->GetCommandId(), 33u);
}

TEST(UserToolsManager, FindToolIgnoresToolsOutsideTheRange) {
    CRuzaUserToolsManager tools(0xE7, 0xE8, 0xEA);
    // An image may carry a tool with a command above the range: it is
    // refused on loading, and FindTool never answers for that command.
    const Bytes bytes = Store([&](CArchive& ar) {
        // The image is built by hand in the layout SerializeTools reads: a count, then the tool
        // objects.
        ar.WriteCount(1);
        CRuzaUserToolsManager other(0, 0xE8, 0xEB);
        CRuzaUserTool* tool = nullptr;
        // The loop keeps the last pointer. The first three tools take 0xE8 to 0xEA, which the
        // target would accept, and the fourth gets 0xEB, one past its range.
        for (int i = 0; i < 4; ++i) tool = other.CreateNewTool();
        ar.WriteObject(tool);  // command 0xEB
    });
    EXPECT_FALSE(Load(bytes, [&](CArchive& ar) { return tools.SerializeTools(ar); }));
    EXPECT_EQ(tools.FindTool(0xEB), nullptr);
    EXPECT_TRUE(tools.GetUserTools().IsEmpty());
}

TEST(UserToolsManager, MovesStopAtTheEnds) {
    CRuzaUserToolsManager tools(0, 100, 109);
    CRuzaUserTool* a = tools.CreateNewTool();
    CRuzaUserTool* b = tools.CreateNewTool();
    CRuzaUserTool* c = tools.CreateNewTool();
    // A tool that was never listed; moving or removing it must fail and leave the list alone.
    CRuzaUserTool stranger;
    struct Case {
        CRuzaUserTool* tool;
        BOOL up;
        BOOL result;
        std::vector<UINT> order;
    } cases[] = {
        {a, TRUE, FALSE, {100, 101, 102}},  // already first
        {c, FALSE, FALSE, {100, 101, 102}}, // already last
        {&stranger, TRUE, FALSE, {100, 101, 102}},
        {nullptr, FALSE, FALSE, {100, 101, 102}},
        {c, TRUE, TRUE, {100, 102, 101}},
        {c, TRUE, TRUE, {102, 100, 101}},
        {a, FALSE, TRUE, {102, 101, 100}},
        {b, TRUE, TRUE, {101, 102, 100}},
    };
    // The cases share one manager, so each starts from the order the previous one left and they
    // cannot be rearranged. For example, moving a (100) down turns 102, 100, 101 into 102, 101,
    // 100.
    for (const Case& k : cases) {
        EXPECT_EQ(k.up ? tools.MoveToolUp(k.tool) : tools.MoveToolDown(k.tool), k.result);
        EXPECT_EQ(ToolCommands(tools), k.order);
    }
    EXPECT_FALSE(tools.RemoveTool(&stranger));
    EXPECT_FALSE(tools.RemoveTool(nullptr));
}

// A toolbar that may refuse to remove buttons.
class CRefusingToolBar : public tbtest::CProbeToolBar {
public:
    BOOL refuse = FALSE;
    int removeCalls = 0;
    // Counts the call before deciding, so a refused attempt still shows. A count of zero therefore
    // means that the bar was never asked.
    BOOL RemoveButton(int index) override {
        ++removeCalls;
        return refuse ? FALSE : CProbeToolBar::RemoveButton(index);
    }
};

// Gives two bars the same four buttons: the tool, command 7, the tool again and a second tool. The
// repeated button shows whether a removal goes on past the first match, and the other two must
// survive it.
class UserToolsOnBars : public tbtest::ToolbarWindowTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the second bar is created as a child of its parent
        // window.
        ToolbarWindowTest::SetUp();
        ASSERT_TRUE(refusing.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1235));
        ASSERT_NE(tool = tools.CreateNewTool(), nullptr);
        kept = tools.CreateNewTool();
        for (CRuzaToolBar* b : {static_cast<CRuzaToolBar*>(&bar), static_cast<CRuzaToolBar*>(&refusing)}) {
            auto* probe = static_cast<tbtest::CProbeToolBar*>(b);
            for (UINT id : {tool->GetCommandId(), 7u, tool->GetCommandId(), kept->GetCommandId()})
                probe->AddButton(new CRuzaToolbarButton(id, -1, _T("T"), FALSE, TRUE));
        }
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early, so the window may not exist.
        if (refusing.GetSafeHwnd() != NULL) refusing.DestroyWindow();
        ToolbarWindowTest::TearDown();
    }
    static std::vector<UINT> Ids(const CRuzaToolBar& b) {
        std::vector<UINT> ids;
        for (int i = 0; i < b.GetCount(); ++i) ids.push_back(b.GetButton(i)->m_nID);
        return ids;
    }

    CRuzaUserToolsManager tools{50000, 50001, 50010};
    CRefusingToolBar refusing;
    CRuzaUserTool* tool = nullptr;
    CRuzaUserTool* kept = nullptr;
};

TEST_F(UserToolsOnBars, RemovingAToolTakesItsButtonsFromEveryBar) {
    const UINT id = tool->GetCommandId();
    refusing.refuse = TRUE;
    // Removing the tool succeeds even though one bar refuses to give up its buttons.
    ASSERT_TRUE(tools.RemoveTool(tool));
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{7u, kept->GetCommandId()}));
    // A bar that keeps its button ends the search at once.
    EXPECT_EQ(refusing.removeCalls, 1);
    EXPECT_EQ(Ids(refusing), (std::vector<UINT>{id, 7u, id, kept->GetCommandId()}));
    EXPECT_EQ(tools.FindTool(id), nullptr);
}

TEST_F(UserToolsOnBars, KeptButtonsStayWhenTheToolGoes) {
    tools.SetKeepButtons(TRUE);
    const std::vector<UINT> before = Ids(bar);
    ASSERT_TRUE(tools.RemoveTool(tool));
    EXPECT_EQ(Ids(bar), before);
    // With buttons kept, the bars are not even asked to remove anything.
    EXPECT_EQ(refusing.removeCalls, 0);
}

TEST(UserToolsArchive, ToolListRoundTripsByteForByte) {
    CRuzaUserToolsManager tools(0, 300, 310);
    CRuzaUserTool* a = tools.CreateNewTool();
    CRuzaUserTool* b = tools.CreateNewTool();
    a->m_strLabel = _T("&Notes");
    a->SetCommand(_T("notes.exe"));
    a->m_strArguments = _T("$(File)");
    a->m_strInitialDirectory = _T("C:\\Work");
    b->m_strLabel = _T("Site");
    b->SetCommand(_T("https://example.invalid/"));
    // Puts 301 before 300, so the image shows that list order is stored and not rebuilt from the
    // ids.
    tools.MoveToolUp(b);
    const Bytes image = Store([&](CArchive& ar) { tools.SerializeTools(ar); });

    // The range matches the source's, since a tool with an id outside it would make the load fail.
    CRuzaUserToolsManager loaded(0, 300, 310);
    ASSERT_TRUE(Load(image, [&](CArchive& ar) { return loaded.SerializeTools(ar); }));
    EXPECT_EQ(ToolCommands(loaded), (std::vector<UINT>{301, 300}));
    const auto* first = static_cast<CRuzaUserTool*>(loaded.GetUserTools().GetHead());
    EXPECT_EQ(first->GetCommand(), CString(_T("https://example.invalid/")));
    const auto* second = static_cast<CRuzaUserTool*>(loaded.GetUserTools().GetTail());
    EXPECT_EQ(second->m_strLabel, CString(_T("&Notes")));
    EXPECT_EQ(second->m_strArguments, CString(_T("$(File)")));
    EXPECT_EQ(second->m_strInitialDirectory, CString(_T("C:\\Work")));
    // Storing the loaded list again also covers the stored values that are not compared one by one
    // above.
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.SerializeTools(ar); }), image);
}

TEST(UserToolsArchive, OneToolsFieldsComeInTheirOrder) {
    CRuzaUserTool tool;
    tool.m_strLabel = _T("L");
    tool.SetCommand(_T("C"));
    tool.m_strArguments = _T("A");
    tool.m_strInitialDirectory = _T("D");
    const Bytes image = Store([&](CArchive& ar) { tool.Serialize(ar); });
    CString label, command, arguments, directory;
    // Starts at a value the record does not hold, so the zero checked below must have come from
    // the archive. Zero is the id of a tool that no manager numbered.
    DWORD id = 99;
    ASSERT_TRUE(Load(image, [&](CArchive& ar) {
        ar >> label >> command >> arguments >> directory >> id;
        // Nothing may follow the five values; an extra field in the record would leave bytes in
        // the buffer.
        return ar.IsBufferEmpty();
    }));
    // Each field holds a different letter, so two swapped fields would change the joined text.
    EXPECT_EQ(label + command + arguments + directory, CString(_T("LCAD")));
    EXPECT_EQ(id, 0u);
}

TEST(UserToolsArchive, BadImagesAreRefusedAndTheToolsKept) {
    CRuzaUserToolsManager source(0, 300, 310);
    source.CreateNewTool()->m_strLabel = _T("one");
    source.CreateNewTool()->m_strLabel = _T("two");
    const Bytes good = Store([&](CArchive& ar) { source.SerializeTools(ar); });

    // Cuts into the last tool's record, so the load fails after the first tool has already been
    // read.
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes hugeCount = good;
    // A small count is stored as a 16-bit little-endian word, so 2 is the bytes 02 00. Changing
    // the second byte announces 32514 tools where the data has two.
    hugeCount[1] = 0x7F;  // a count far beyond the data: 0x7F02
    Bytes empty;
    CRuzaUserTool plain;
    // The archive stores a repeated object as a reference, so reading it back gives the same
    // pointer twice. Accepting that would list one tool in two places.
    const Bytes sameTwice = Store([&](CArchive& ar) {
        ar.WriteCount(2);
        ar.WriteObject(&plain);
        ar.WriteObject(&plain);  // a reference to the first
    });
    // A list is itself serialisable, so the archive can create the object, and the refusal has to
    // come from checking its class.
    CObList notTools;
    const Bytes foreign = Store([&](CArchive& ar) {
        ar.WriteCount(1);
        ar.WriteObject(&notTools);
    });
    CRuzaUserToolsManager twice(0, 300, 310);
    twice.CreateNewTool();
    const Bytes sameCommand = Store([&](CArchive& ar) {
        ar.WriteCount(2);
        ar.WriteObject(twice.GetUserTools().GetHead());
        // A second manager with the same range also starts at 300, which gives two separate tools
        // with one command.
        CRuzaUserToolsManager other(0, 300, 310);
        ar.WriteObject(other.CreateNewTool());  // command 300 again
    });
    struct Case {
        const char* name;
        const Bytes& bytes;
    } cases[] = {{"truncated", truncated}, {"huge count", hugeCount}, {"empty", empty},
                 {"same object twice", sameTwice}, {"not a tool", foreign}, {"same command twice", sameCommand}};
    for (const Case& c : cases) {
        CRuzaUserToolsManager target(0, 300, 310);
        target.CreateNewTool()->m_strLabel = _T("kept");
        EXPECT_FALSE(Load(c.bytes, [&](CArchive& ar) { return target.SerializeTools(ar); })) << c.name;
        ASSERT_EQ(target.GetUserTools().GetCount(), 1) << c.name;
        // The tool already in the target has command 300, as do tools in some of the images, so
        // the label is what proves that the original tool survived.
        EXPECT_EQ(static_cast<CRuzaUserTool*>(target.GetUserTools().GetHead())->m_strLabel, CString(_T("kept")));
    }
}

// ---------------------------------------------------------------- mouse manager

TEST(MouseManager, ViewsAndDoubleClickCommands) {
    CRuzaMouseManager mouse;
    EXPECT_EQ(GetMouseManager(), &mouse);
    EXPECT_TRUE(mouse.AddView(3, _T("Grid"), 900));
    EXPECT_TRUE(mouse.AddView(4, _T("Planner")));
    EXPECT_FALSE(mouse.AddView(5, _T("Grid")));   // the name is taken
    EXPECT_FALSE(mouse.AddView(3, _T("Other")));  // the id is taken
    EXPECT_FALSE(mouse.AddView(6, _T("")));
    EXPECT_FALSE(mouse.AddView(6, nullptr));

    EXPECT_EQ(mouse.GetViewIdByName(_T("Planner")), 4);
    EXPECT_EQ(mouse.GetViewIdByName(_T("Unknown")), -1);
    EXPECT_EQ(mouse.GetViewIdByName(nullptr), -1);
    EXPECT_EQ(mouse.GetViewIconId(3), 900u);
    // The view was added without an icon, which reads back as 0.
    EXPECT_EQ(mouse.GetViewIconId(4), 0u);
    CStringList names;
    // The leftover entry must be gone afterwards: the count below is 2, not 3.
    names.AddTail(_T("stale"));
    mouse.GetViewNames(names);
    EXPECT_EQ(names.GetCount(), 2);
    // Looks each name up instead of comparing positions, so the test does not depend on the order
    // in which views are listed.
    EXPECT_TRUE(names.Find(_T("Grid")) != NULL && names.Find(_T("Planner")) != NULL);

    EXPECT_EQ(mouse.GetViewDblClickCommand(3), 0u);
    mouse.SetCommandForDblClick(3, 0x8001);
    // A second command for the same view replaces the first, and setting 0 below takes the command
    // away again.
    mouse.SetCommandForDblClick(3, 0x8002);
    EXPECT_EQ(mouse.GetViewDblClickCommand(3), 0x8002u);
    mouse.SetCommandForDblClick(3, 0);
    EXPECT_EQ(mouse.GetViewDblClickCommand(3), 0u);
}

TEST(MouseManager, OnlyItsOwnPointerIsCleared) {
    // Creating the second manager makes it the current one. Deleting the first must then leave the
    // global pointer alone, since it no longer points to the one being deleted.
    auto* first = new CRuzaMouseManager;
    CRuzaMouseManager second;
    delete first;  // the process's manager is the second one
    EXPECT_EQ(GetMouseManager(), &second);
}

TEST(MouseManager, DoubleClickEntriesRoundTripByteForByte) {
    CRuzaMouseManager mouse;
    mouse.SetCommandForDblClick(7, 0x8123);
    const Bytes one = Store([&](CArchive& ar) { mouse.Serialize(ar); });
    // Three 32-bit little-endian values: the count 1, the view 7 and the command 0x8123, whose low
    // byte 0x23 comes first.
    EXPECT_EQ(one, (Bytes{1, 0, 0, 0, 7, 0, 0, 0, 0x23, 0x81, 0, 0}));

    mouse.SetCommandForDblClick(9, 0x8200);
    // A negative view id must survive the trip through its 32-bit field.
    mouse.SetCommandForDblClick(-2, 0x8300);
    const Bytes three = Store([&](CArchive& ar) { mouse.Serialize(ar); });
    CRuzaMouseManager loaded;
    loaded.SetCommandForDblClick(50, 1);  // emptied by the load
    ASSERT_TRUE(Load(three, [&](CArchive& ar) {
        loaded.Serialize(ar);
        return TRUE;
    }));
    EXPECT_EQ(loaded.GetViewDblClickCommand(50), 0u);
    EXPECT_EQ(loaded.GetViewDblClickCommand(-2), 0x8300u);
    // Equal bytes also require that the loaded entries are written in the same order as the
    // original ones.
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), three);

    // A later pair for the same view wins.
    ASSERT_TRUE(Load(Bytes{2, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0}, [&](CArchive& ar) {
        loaded.Serialize(ar);
        return TRUE;
    }));
    EXPECT_EQ(loaded.GetViewDblClickCommand(7), 2u);
}

TEST(MouseManager, BadImagesLeaveTheEntriesAsTheyWere) {
    // The truncated pair has all of view 7 but one of the four command bytes. The huge count
    // announces 0xFFFFFFFF pairs, yet the data holds a single complete one, view 7 with command 1.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"short count", {1, 0}},
        {"truncated pair", {1, 0, 0, 0, 7, 0, 0, 0, 1}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CRuzaMouseManager mouse;
        mouse.SetCommandForDblClick(3, 0x8001);
        // Serialize returns nothing and the reader answers TRUE, so Load can fail here only
        // through an exception.
        EXPECT_FALSE(Load(c.bytes, [&](CArchive& ar) {
            mouse.Serialize(ar);
            return TRUE;
        })) << c.name;
        // The old entry must still be there, so a load may not empty the map before the whole
        // image has been read.
        EXPECT_EQ(mouse.GetViewDblClickCommand(3), 0x8001u) << c.name;
        // View 7 appears in two of the images; finding it here would mean that part of a refused
        // image had been applied.
        EXPECT_EQ(mouse.GetViewDblClickCommand(7), 0u) << c.name;
    }
}

}  // namespace managerstest

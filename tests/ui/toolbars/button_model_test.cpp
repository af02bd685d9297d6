// The toolbar button as a model: its images shared by command, copies, its
// archive and drag data (with bad data refused), its groups, tooltip hook,
// keys and accessibility record.
#include "ui/toolbars/RuzaToolbarButton.h"

#include "afx/docview.h"
#include "afx/oledataobject.h"
#include "afx/oledatasource.h"
#include "core/file.h"
#include "ole/oleacc.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A button kind of the tests that counts its living objects.
class CCountedButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CCountedButton)
public:
    // Reading an archive makes its objects through the default constructor, so buttons created
    // from bytes are counted too, and one left behind by a failed read shows up in m_nLiving.
    CCountedButton() { ++m_nLiving; }
    ~CCountedButton() override { --m_nLiving; }
    // A flag of each object answers here, so one test can have both a button that may be stored
    // and one that may not.
    BOOL CanBeStored() const override { return m_bStorable; }
    BOOL m_bStorable = TRUE;
    static int m_nLiving;
};
// With the versionable flag MFC's class check accepts other schema numbers and leaves the version
// to Serialize.
IMPLEMENT_SERIAL(CCountedButton, CRuzaToolbarButton, VERSIONABLE_SCHEMA | 1)
int CCountedButton::m_nLiving = 0;

// A serialisable class that is no toolbar button.
class CForeignRecord : public CObject {
    DECLARE_SERIAL(CForeignRecord)
public:
    // Counts constructions and never goes down, so even an object made and deleted at once would
    // be noticed.
    CForeignRecord() { ++m_nMade; }
    static int m_nMade;
};
IMPLEMENT_SERIAL(CForeignRecord, CObject, 1)
int CForeignRecord::m_nMade = 0;

namespace {

// Commands of these tests, apart from any other test's.
constexpr UINT kCmdA = 0x7D01;
// The commands must differ from each other as well, because an image registered for one command is
// found by every later unlocked button with that command.
constexpr UINT kCmdB = 0x7D02;
constexpr UINT kCmdC = 0x7D03;

using Bytes = std::vector<BYTE>;

Bytes Store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        // The archive buffers its output, so it is closed and gone before the file's length is
        // read; otherwise the last bytes could be missing.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const UINT length = (UINT)file.GetLength();
    Bytes bytes(length);
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

// With the class in front the bytes suit FromBytes, which has to find out what to create. Without
// it they suit Load, which fills a button that already exists.
Bytes StoreButton(CRuzaToolbarButton& button, BOOL withClass) {
    return Store([&](CArchive& ar) {
        if (withClass) ar.WriteClass(button.GetRuntimeClass());
        button.Serialize(ar);
    });
}

// Reads a button's fields from the bytes; FALSE when the archive threw.
BOOL Load(CRuzaToolbarButton& button, const Bytes& bytes) {
    // CMemFile works on a writable buffer that it does not own, so it gets a copy of the const
    // bytes. The copy is declared first and so outlives the file.
    Bytes copy = bytes;
    CMemFile file(copy.data(), (UINT)copy.size());
    try {
        CArchive ar(&file, CArchive::load);
        button.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // MFC throws exceptions by pointer, and whoever catches one without passing it on has to
        // delete it.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// The bytes must start with the class. The caller owns the button that comes back, and a refusal
// has to arrive as NULL because nothing here catches an exception.
CRuzaToolbarButton* FromBytes(const Bytes& bytes) {
    Bytes copy = bytes;
    CMemFile file(copy.data(), (UINT)copy.size());
    return CRuzaToolbarButton::CreateFromFile(file);
}

// A workspace whose data version the test sets.
struct Workspace {
    // The tests hand this object to nobody: that it exists while a button is stored or loaded is
    // what counts, so its lifetime sets the data version.
    Workspace(int major, int minor) {
        ws.m_nMajorVersion = major;
        ws.m_nMinorVersion = minor;
    }
    CRuzaAppWorkspace ws;
};

class ButtonModelTest : public ::testing::Test {
protected:
    // Constructing an unlocked button with an image registers that image for its command. Clearing
    // the table keeps one test's images from being found by the next.
    void TearDown() override { CRuzaCommandManager::GetInstance()->ClearAllCmdImages(); }
};

// A toolbar of the test's buttons, with a customize button when asked.
class CGroupBar : public CRuzaToolBar {
public:
    // Both steps matter: the list gives the button its place among its neighbours, and the parent
    // call tells it which bar to ask. A button with only the parent belongs to no group.
    CRuzaToolbarButton* Add(CRuzaToolbarButton* button) {
        m_Buttons.AddTail(button);
        button->OnChangeParentWnd(this);
        return button;
    }
    // Besides joining the list, the button is stored in the bar's own pointer, which is how
    // GetCustomizeButton finds it.
    void AddCustomize() { m_pCustomizeBtn = static_cast<CCustomizeButton*>(Add(new CCustomizeButton)); }
};

class CHookFrame : public CRuzaFrameWnd {
public:
    // Records which button asked and answers TRUE, so a TRUE from the button's own hit test can be
    // traced to this frame.
    BOOL OnMenuButtonToolHitTest(CRuzaToolbarButton* pButton, TOOLINFO* pTI) override {
        m_pAsked = pButton;
        return TRUE;
    }
    CRuzaToolbarButton* m_pAsked = NULL;
};

}  // namespace

TEST_F(ButtonModelTest, ImagesAreSharedByCommandUnlessLocked) {
    CRuzaToolbarButton first(kCmdA, 4);
    EXPECT_EQ(4, CRuzaCommandManager::GetInstance()->GetCmdImage(kCmdA, FALSE));
    // An image of -1 makes the constructor ask for the command's image, and the 4 registered by
    // the first button comes back. Having an image, the button keeps its text off.
    CRuzaToolbarButton later(kCmdA, -1, _T("A"));
    EXPECT_EQ(4, later.m_iImage) << "found through the command";
    EXPECT_TRUE(later.HasImage());
    EXPECT_FALSE(later.m_bText);

    CRuzaToolbarButton user(kCmdB, 2, NULL, TRUE);
    // User images and shared images have separate index fields, and GetImage picks the one that
    // applies. Setting one leaves the other at -1.
    EXPECT_EQ(2, user.m_iUserImage);
    EXPECT_EQ(-1, user.m_iImage);
    CRuzaToolbarButton userLater(kCmdB);
    EXPECT_TRUE(userLater.m_bUserButton) << "only a user image is known";
    EXPECT_EQ(2, userLater.GetImage());

    CRuzaToolbarButton none(kCmdC);
    EXPECT_FALSE(none.m_bUserButton);
    EXPECT_FALSE(none.m_bImage) << "without an image the button shows its text";
    EXPECT_TRUE(none.m_bText);

    CRuzaToolbarButton locked(kCmdC, 9, NULL, FALSE, TRUE);
    // The locked button's 9 must not have reached the shared table. The next button shows the
    // other direction: kCmdA has image 4 there, yet a locked button stays at -1.
    EXPECT_EQ(-1, CRuzaCommandManager::GetInstance()->GetCmdImage(kCmdC, FALSE));
    CRuzaToolbarButton lockedLater(kCmdA, -1, NULL, FALSE, TRUE);
    EXPECT_EQ(-1, lockedLater.m_iImage) << "a locked button looks nothing up";

    CRuzaToolbarButton separator;
    separator.m_nStyle = TBBS_SEPARATOR;
    separator.SetImage(12);
    EXPECT_EQ(12, separator.m_iImage);
    EXPECT_TRUE(separator.m_bImage);
}

TEST_F(ButtonModelTest, CopiesTakeTheButtonButNotItsPlace) {
    CRuzaToolbarButton source(kCmdA, 3, _T("&Save"));
    // Every field is given a value that a new button does not have, so a field that CopyFrom
    // missed, or one it should have left alone, shows up below.
    source.m_nStyle = TBBS_CHECKED;
    source.m_bText = TRUE;
    source.m_bWrap = TRUE;
    source.m_strTextCustom = _T("Save it");
    source.m_dwdItemData = 77;
    source.m_bDragFromCollection = TRUE;
    source.m_rect.SetRect(1, 2, 3, 4);
    source.m_bTextBelow = TRUE;
    source.m_bVisible = FALSE;

    CRuzaToolbarButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ(kCmdA, copy.m_nID);
    EXPECT_EQ((UINT)TBBS_CHECKED, copy.m_nStyle);
    EXPECT_EQ(3, copy.m_iImage);
    EXPECT_EQ(copy.m_strText, CString(_T("&Save")));
    EXPECT_TRUE(copy.m_bText && copy.m_bWrap);
    EXPECT_EQ(copy.m_strTextCustom, CString(_T("Save it")));
    EXPECT_EQ(77u, copy.m_dwdItemData);
    EXPECT_FALSE(copy.m_bVisible);
    // The drag origin, the rectangle and the text-below flag describe where the source stands at
    // the moment, so the copy starts without them.
    EXPECT_FALSE(copy.m_bDragFromCollection);
    EXPECT_TRUE(copy.m_rect.IsRectEmpty());
    EXPECT_FALSE(copy.m_bTextBelow);
}

TEST_F(ButtonModelTest, ArchivesKeepTheFieldsAndGateTheVisibleFlag) {
    CRuzaToolbarButton user(kCmdA, 6, _T("Find"), TRUE);
    // A high bit is added to the style so that a field stored in fewer than 32 bits would fail the
    // comparison after loading.
    user.m_nStyle = TBBS_CHECKED | 0x20000000;
    user.m_bDragFromCollection = TRUE;
    user.m_bText = TRUE;
    user.m_bVisible = FALSE;
    CRuzaToolbarButton separator;
    separator.m_nStyle = TBBS_SEPARATOR;
    separator.SetImage(14);

    // The visible flag is stored from 6.41 on. The 7.0 row guards the comparison itself: its minor
    // number 0 is below 41, so testing the minor number alone would wrongly leave the field out.
    const struct {
        int major, minor;  // -1: no workspace
        BOOL visibleStored;
    } versions[] = {{-1, -1, FALSE}, {6, 40, FALSE}, {6, 41, TRUE}, {7, 0, TRUE}};
    for (const auto& v : versions) {
        std::unique_ptr<Workspace> workspace;
        // Made anew for each row and destroyed at its end, so the row without a workspace really
        // has none and no two exist together.
        if (v.major >= 0) workspace = std::make_unique<Workspace>(v.major, v.minor);
        SCOPED_TRACE(v.minor);
        const Bytes bytes = StoreButton(user, FALSE);
        // Eight LONG fields and the text (one length byte and the marker).
        const size_t fixed = 7 * 4 + 3 + 1 + 2 * 4;
        // "Find" takes 3 marker bytes, 1 length byte and 4 characters of 2 bytes. With seven LONGs
        // that makes 28 + 12 = 40 bytes, or 44 once the visible flag is stored.
        EXPECT_EQ(bytes.size(), fixed + (v.visibleStored ? 4 : 0));

        CRuzaToolbarButton loaded;
        ASSERT_TRUE(Load(loaded, bytes));
        EXPECT_EQ(kCmdA, loaded.m_nID);
        EXPECT_EQ(user.m_nStyle, loaded.m_nStyle);
        EXPECT_TRUE(loaded.m_bUserButton);
        EXPECT_EQ(6, loaded.m_iUserImage);
        EXPECT_EQ(loaded.m_strText, CString(_T("Find")));
        EXPECT_TRUE(loaded.m_bDragFromCollection && loaded.m_bText && loaded.m_bImage);
        // The stored button is hidden and a new one is visible. A stored flag therefore loads as
        // FALSE, while an absent one leaves the TRUE of the new button.
        EXPECT_EQ(!v.visibleStored, loaded.m_bVisible) << "without the field the flag stays as it was";

        CRuzaToolbarButton loadedSeparator;
        ASSERT_TRUE(Load(loadedSeparator, StoreButton(separator, FALSE)));
        EXPECT_EQ(14, loadedSeparator.m_iImage) << "a separator keeps its width";
    }
}

TEST_F(ButtonModelTest, ShortOrHugeArchivesAreRefusedAndChangeNothing) {
    CRuzaToolbarButton source(kCmdA, 1, _T("Some text"));
    const Bytes bytes = StoreButton(source, FALSE);
    // Cuts the archive at every length from nothing to one byte short. The target must keep all
    // its old values each time, so Serialize may assign nothing until it has read everything.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CRuzaToolbarButton target(kCmdB, 5, _T("kept"));
        EXPECT_FALSE(Load(target, Bytes(bytes.begin(), bytes.begin() + (long)length))) << length;
        EXPECT_EQ(kCmdB, target.m_nID) << length;
        EXPECT_EQ(target.m_strText, CString(_T("kept"))) << length;
        EXPECT_EQ(5, target.m_iImage) << length;
    }
    // A text that claims four thousand million characters.
    Bytes huge(bytes.begin(), bytes.begin() + 12);
    // Only a few bytes follow the claimed length, so the text cannot be complete. The read has to
    // fail instead of trying to supply what was claimed, and the old text stays.
    for (BYTE b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x00})
        huge.push_back(b);
    CRuzaToolbarButton target(kCmdB, 5, _T("kept"));
    EXPECT_FALSE(Load(target, huge));
    EXPECT_EQ(target.m_strText, CString(_T("kept")));
}

TEST_F(ButtonModelTest, DragDataMakesOnlyToolbarButtons) {
    ASSERT_EQ(0, CCountedButton::m_nLiving);
    {
        CCountedButton source;
        source.m_nID = kCmdC;
        source.m_strText = _T("Counted");
        const Bytes bytes = StoreButton(source, TRUE);
        std::unique_ptr<CRuzaToolbarButton> made(FromBytes(bytes));
        ASSERT_NE(nullptr, made);
        EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCountedButton))) << "made in its own kind";
        EXPECT_EQ(made->m_strText, CString(_T("Counted")));

        // Every shorter piece: nothing made survives.
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_EQ(nullptr, FromBytes(Bytes(bytes.begin(), bytes.begin() + (long)length))) << length;
        // Only the source and the button made from the full bytes are alive, so none of the
        // cut-off reads left an object behind. Both go at the end of the block, which the next
        // count confirms.
        EXPECT_EQ(2, CCountedButton::m_nLiving);
    }
    EXPECT_EQ(0, CCountedButton::m_nLiving);

    // A class that is no button is refused before it is made.
    CForeignRecord foreign;
    const int made = CForeignRecord::m_nMade;
    // The class record is well formed and three LONGs follow it, so the refusal must come from the
    // class check and not from running out of data.
    const Bytes foreignBytes = Store([&](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CForeignRecord));
        ar << (LONG)kCmdA << (LONG)0 << (LONG)0;
    });
    EXPECT_EQ(nullptr, FromBytes(foreignBytes));
    EXPECT_EQ(made, CForeignRecord::m_nMade);
    // An unknown class name, an empty block and a bare class tag.
    Bytes unknown = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'N', 'o', 'n', 'e'};
    EXPECT_EQ(nullptr, FromBytes(unknown));
    EXPECT_EQ(nullptr, FromBytes(Bytes()));
    EXPECT_EQ(nullptr, FromBytes(Bytes{0x01, 0x80}));
}

TEST_F(ButtonModelTest, ButtonsTravelThroughDataObjects) {
    // A derived kind is sent, because the receiver must rebuild the same class and not just a
    // plain toolbar button.
    CRuzaToolbarMenuButton source(kCmdA, NULL, 2, _T("Menu"));
    COleDataSource data;
    ASSERT_TRUE(source.PrepareDrag(data));
    IDataObject* object = nullptr;
    ASSERT_EQ(S_OK, data.ExternalQueryInterface(&IID_IDataObject, (void**)&object));
    COleDataObject received;
    // The TRUE hands over the reference obtained from ExternalQueryInterface: the COleDataObject
    // releases it, so the test must not.
    received.Attach(object, TRUE);
    EXPECT_TRUE(received.IsDataAvailable(CRuzaToolbarButton::GetClipboardFormat()));
    std::unique_ptr<CRuzaToolbarButton> made(CRuzaToolbarButton::CreateFromOleData(&received));
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)));
    EXPECT_EQ(kCmdA, made->m_nID);
    EXPECT_EQ(2, made->m_iImage);

    // Kept as asked: an unstorable button reports success and puts nothing.
    CCountedButton unstorable;
    unstorable.m_bStorable = FALSE;
    COleDataSource empty;
    // A TRUE from PrepareDrag is no proof that data was put. Whoever receives the object must
    // still cope with CreateFromOleData returning NULL, as it does here.
    EXPECT_TRUE(unstorable.PrepareDrag(empty));
    IDataObject* emptyObject = nullptr;
    ASSERT_EQ(S_OK, empty.ExternalQueryInterface(&IID_IDataObject, (void**)&emptyObject));
    COleDataObject nothing;
    nothing.Attach(emptyObject, TRUE);
    EXPECT_EQ(nullptr, CRuzaToolbarButton::CreateFromOleData(&nothing));
    EXPECT_EQ(nullptr, CRuzaToolbarButton::CreateFromOleData(NULL));

    // Another format's data under a foreign name is not ours.
    CString name;
    // Only registered formats have a name to return, so a length above 0 shows the format is
    // registered. ReleaseBuffer then has to set the string's length before it can be searched.
    EXPECT_GT(::GetClipboardFormatNameW(CRuzaToolbarButton::GetClipboardFormat(), name.GetBuffer(64), 64), 0);
    name.ReleaseBuffer();
    EXPECT_EQ(0, name.Find(_T("VERUdavoduButton")));
}

TEST_F(ButtonModelTest, GroupsEndAtSeparatorsWrapsAndTheBarsEnds) {
    CGroupBar bar;
    CRuzaToolbarButton* a = bar.Add(new CRuzaToolbarButton(kCmdA, 0));
    CRuzaToolbarButton* hidden = bar.Add(new CRuzaToolbarButton(kCmdB, 0));
    hidden->m_bVisible = FALSE;
    CRuzaToolbarButton* b = bar.Add(new CRuzaToolbarButton(kCmdB, 0));
    CRuzaToolbarButton* separator = bar.Add(new CRuzaToolbarButton);
    separator->m_nStyle = TBBS_SEPARATOR;
    CRuzaToolbarButton* c = bar.Add(new CRuzaToolbarButton(kCmdC, 0));
    c->m_bWrap = TRUE;
    CRuzaToolbarButton* d = bar.Add(new CRuzaToolbarButton(kCmdC, 0));
    bar.AddCustomize();

    // The bar reads a, hidden, b, separator, c with a wrap, d, customize. The hidden button does
    // not split a from b, the separator ends b's group, the wrap makes c last and d first, and the
    // customize button after d does not count as a neighbour.
    const struct {
        CRuzaToolbarButton* button;
        BOOL first, last;
    } cases[] = {{a, TRUE, FALSE}, {b, FALSE, TRUE}, {c, TRUE, TRUE}, {d, TRUE, TRUE}};
    for (const auto& k : cases) {
        EXPECT_EQ(k.first, k.button->IsFirstInGroup()) << k.button->m_nID;
        EXPECT_EQ(k.last, k.button->IsLastInGroup()) << k.button->m_nID;
    }
    EXPECT_FALSE(bar.GetCustomizeButton()->IsFirstInGroup());
    EXPECT_FALSE(bar.GetCustomizeButton()->IsLastInGroup());
    CRuzaToolbarButton loose(kCmdA, 0);
    EXPECT_FALSE(loose.IsFirstInGroup()) << "no toolbar";
    // Knowing the bar is not enough: the button looks for itself in the bar's list and, when it is
    // not there, counts as neither first nor last.
    loose.OnChangeParentWnd(&bar);
    EXPECT_FALSE(loose.IsFirstInGroup()) << "not in the toolbar's list";
    EXPECT_FALSE(loose.IsLastInGroup());
}

TEST_F(ButtonModelTest, TooltipHookKeysAndAccessibilityComeFromTheFrame) {
    auto* frame = new CHookFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW, CRect(100, 50, 400, 250)));
    ACCEL save = {FVIRTKEY | FCONTROL, 'S', (WORD)kCmdA};
    frame->m_hAccelTable = ::CreateAcceleratorTable(&save, 1);
    CGroupBar bar;
    // The bar is a real child window of the frame, because the hook, the accelerator table and the
    // screen position are all reached through window relations.
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), frame, 1));
    CRuzaToolbarButton* button = bar.Add(new CRuzaToolbarButton(kCmdA, 0, _T("&Save && close")));
    button->m_rect.SetRect(10, 2, 33, 24);
    button->m_nStyle = TBBS_CHECKED | TBBS_DISABLED;

    TOOLINFO info = {};
    EXPECT_TRUE(button->OnToolHitTest(&bar, &info));
    EXPECT_EQ(button, frame->m_pAsked);
    // With no window given and no main frame to fall back on there is nobody to ask, so the answer
    // is FALSE even though the frame of this test would say TRUE.
    EXPECT_FALSE(button->OnToolHitTest(NULL, &info)) << "no window and no main frame";

    CString keys;
    EXPECT_TRUE(button->GetAcceleratorText(keys));
    EXPECT_EQ(keys, CString(L"Ctrl+S"));

    CRuzaAccessibilityData data;
    // Filled beforehand so the check below can show that old help text is cleared and not merely
    // left alone.
    data.m_strAccHelp = _T("old");
    ASSERT_TRUE(button->SetAccessibleData(&bar, data));
    // Unlike the measuring of text, a pair of marks is not kept as one '&' here. Both go, and the
    // spaces on either side of them remain, which gives the two spaces in the expected name.
    EXPECT_EQ(data.m_strAccName, CString(_T("Save  close"))) << "every '&' goes";
    EXPECT_EQ(data.m_strAccDefAction, CString(_T("Press")));
    EXPECT_EQ(data.m_strAccKeys, CString(_T("Ctrl+S")));
    EXPECT_TRUE(data.m_strAccHelp.IsEmpty());
    EXPECT_EQ(1, data.m_nAccHit);
    EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, data.m_nAccRole);
    EXPECT_EQ((DWORD)(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE |
                      STATE_SYSTEM_HOTTRACKED),
              data.m_dwAccState);
    // m_rect is in the bar's client coordinates while accessibility wants screen coordinates, so
    // the expected rectangle goes through the same conversion.
    CRect screen = button->m_rect;
    bar.ClientToScreen(&screen);
    EXPECT_EQ(screen, data.m_rectAccLocation);
    button->m_nStyle = TBBS_PRESSED;
    button->SetAccessibleData(&bar, data);
    EXPECT_EQ((DWORD)(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED), data.m_dwAccState);

    EXPECT_EQ(1, button->GetAccessibleChildCount());
    button->m_bVisible = FALSE;
    EXPECT_EQ(0, button->GetAccessibleChildCount());

    // The child goes first and the frame last, since the frame deletes itself with its window and
    // its pointer is dead afterwards. The table is taken off the frame before it is destroyed, so
    // the frame never holds a dead handle.
    bar.DestroyWindow();
    HACCEL table = frame->m_hAccelTable;
    frame->m_hAccelTable = NULL;
    ::DestroyAcceleratorTable(table);
    frame->DestroyWindow();
}

TEST_F(ButtonModelTest, ResetGoesBackToTheResourceImage) {
    CRuzaToolBar::SetDefaultImage(kCmdB, 8);
    // The button's own image 3 differs from the default 8, so the reset has something to change.
    CRuzaToolbarButton button(kCmdB, 3);
    button.ResetImageToDefault();
    EXPECT_EQ(8, button.m_iImage);

    CRuzaToolbarButton noDefault(kCmdC, 4, _T("Text"));
    noDefault.ResetImageToDefault();
    // With no default image for the command the button loses its image and turns its text on,
    // keeping the label it already had.
    EXPECT_FALSE(noDefault.m_bImage);
    EXPECT_TRUE(noDefault.m_bText);
    EXPECT_EQ(noDefault.m_strText, CString(_T("Text")));

    CRuzaToolbarButton user(kCmdB, 5, NULL, TRUE);
    user.ResetImageToDefault();
    EXPECT_EQ(5, user.m_iUserImage) << "a user image stays";

    // The tools take the commands 0x7E01 and 0x7E02, so there is room for two. The first tool gets
    // 0x7E01, the second the last one, and a third request returns NULL.
    CRuzaUserToolsManager tools(0x7E00, 0x7E01, 0x7E02);
    CRuzaUserTool* tool = tools.CreateNewTool();
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(0x7E01u, tool->GetCommandId());
    EXPECT_EQ(tool, tools.FindTool(0x7E01));
    // A default of 2 is on offer for the tool's command, so the 6 that stays afterwards shows the
    // reset left the tool's button alone and did not merely find no default.
    CRuzaToolBar::SetDefaultImage(0x7E01, 2);
    CRuzaToolbarButton toolButton(0x7E01, 6);
    toolButton.ResetImageToDefault();
    EXPECT_EQ(6, toolButton.m_iImage) << "a user tool's button keeps its image";
    EXPECT_FALSE(tools.InvokeTool(0x7E01)) << "no command to run";
    // At this point no tool has the second command yet, so this refusal is for an unknown tool,
    // where the one above is for a tool with nothing to run.
    EXPECT_FALSE(tools.InvokeTool(0x7E02));
    ASSERT_NE(nullptr, tools.CreateNewTool());
    EXPECT_EQ(nullptr, tools.CreateNewTool()) << "the range is full";
}

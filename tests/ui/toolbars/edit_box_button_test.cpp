// The edit box button: its archive under every workspace (one gate for the
// writer and the reader, contents kept without a window), copies in step
// while typing with one EN_UPDATE from the typed copy, and the edit's keys.
#include "ToolbarTestSupport.h"

#include "core/file.h"
#include "ui/controls/RuzaToolbarEditCtrl.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/controls/RuzaToolbarEditBoxButton.h"

#include <memory>

namespace editboxtest {

using Bytes = std::vector<BYTE>;
using ctltest::Pump;

constexpr UINT kCmdEdit = 0x7E11;
// Written straight after the button by Store and read back by Load. It comes out right only if the
// button's reader consumed exactly as many bytes as its writer produced, so one field too many or
// too few shows up even when the getters agree.
constexpr DWORD kSentinel = 0xC0DEFACE;

// The image ends with the four sentinel bytes, which callers must allow for when they slice it.
// The archive is closed inside its own block, so its buffer is flushed into the file before the
// length is taken.
Bytes Store(CRuzaToolbarButton& button) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        button.Serialize(ar);
        ar << kSentinel;
        ar.Close();
    }
    const UINT length = (UINT)file.GetLength();
    Bytes bytes(length);
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

BOOL Load(CRuzaToolbarButton& button, const Bytes& bytes) {
    // CMemFile wants a writable buffer and does not take it over, so the const image is copied
    // into a local that outlives both file and archive.
    Bytes copy = bytes;
    CMemFile file(copy.data(), (UINT)copy.size());
    try {
        CArchive ar(&file, CArchive::load);
        button.Serialize(ar);
        DWORD sentinel = 0;
        ar >> sentinel;
        ar.Close();
        return sentinel == kSentinel;
    } catch (CException* e) {
        // MFC throws its exceptions by pointer, and the handler has to release them with Delete.
        // An image that ends too early lands here and counts as refused.
        e->Delete();
        return FALSE;
    }
}

// A negative major means no workspace at all. Nothing passes the result to a button, so the caller
// must keep the pointer alive for as long as it stores and loads under that version.
std::unique_ptr<CRuzaAppWorkspace> MakeWorkspace(int major, int minor) {
    if (major < 0) return nullptr;
    auto ws = std::make_unique<CRuzaAppWorkspace>();
    ws->m_nMajorVersion = major;
    ws->m_nMinorVersion = minor;
    return ws;
}

// Each setting differs from what an untouched button reports (menu id 0, no calculator, empty
// prompt, colour -1), so a field that is dropped or skipped can be told from one that survived.
void Fill(CRuzaToolbarEditBoxButton& edit) {
    edit.m_nID = kCmdEdit;
    edit.SetImage(-1);  // no image: the flags say so, as after loading
    edit.SetContents(_T("typed"));
    edit.SetContextMenuID(0x4242);
    edit.EnableCalculator();
    edit.SetPrompt(_T("find"), RGB(7, 7, 7));
}

TEST(EditBoxArchive, EveryWorkspaceReadsWhatItWrote) {
    // The hex values beside the rows are the packed versions: the decimal digits of the minor
    // number become hex digits, so 6.41 gives 0x60000 + 0x410 = 0x60410. The gate is no plain
    // "this version or later": the menu id appears at 6.41 and the calculator at 6.72, 7.0 has
    // neither, and 8.0 has both again.
    struct Case {
        int major, minor;
        BOOL menuId, calculator, prompt;
    } cases[] = {
        {-1, -1, FALSE, FALSE, FALSE},  // no workspace
        {6, 40, FALSE, FALSE, FALSE},   // 0x60400
        {6, 41, TRUE, FALSE, FALSE},    // 0x60410
        {6, 72, TRUE, TRUE, FALSE},     // 0x60720
        {7, 0, FALSE, FALSE, FALSE},    // 0x70000 carries neither
        {8, 0, TRUE, TRUE, FALSE},
        {21, 0, TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        auto ws = MakeWorkspace(c.major, c.minor);
        CRuzaToolbarEditBoxButton edit;
        Fill(edit);
        const Bytes image = Store(edit);
        CRuzaToolbarEditBoxButton loaded;
        ASSERT_TRUE(Load(loaded, image)) << c.major << "." << c.minor;
        // Storing the loaded button again under the same workspace compares every archived byte,
        // including those no getter below looks at.
        EXPECT_EQ(Store(loaded), image) << c.major << "." << c.minor;
        // Stored without a window, the contents are kept.
        EXPECT_EQ(loaded.GetContents(), CString(_T("typed")));
        EXPECT_EQ(loaded.GetContextMenuID(), c.menuId ? 0x4242u : 0u);
        EXPECT_EQ(loaded.IsCalculatorEnabled(), c.calculator);
        EXPECT_EQ(loaded.GetPrompt(), c.prompt ? CString(_T("find")) : CString());
        EXPECT_EQ(loaded.GetPromptColor(), c.prompt ? RGB(7, 7, 7) : (COLORREF)-1);
        // Fill sets no width, so this is the default.
        EXPECT_EQ(loaded.GetWidth(), 150);
    }
}

TEST(EditBoxArchive, FieldsFollowTheButtonPartInTheirOrder) {
    auto ws = MakeWorkspace(21, 0);
    CRuzaToolbarEditBoxButton edit;
    Fill(edit);
    CRuzaToolbarButton plain;
    // The plain button takes over the common button part of the edit, so its image has the same
    // length up to where the edit's own fields begin.
    plain.CopyFrom(edit);
    const Bytes base = Store(plain);
    const Bytes image = Store(edit);
    // Both images end in a four-byte sentinel. Taking 4 off the plain size gives the offset of the
    // first edit field, and stopping 4 before the end leaves the edit's sentinel out.
    const Bytes fields(image.begin() + (long)base.size() - 4, image.end() - 4);
    const Bytes expected{
        150, 0, 0, 0,                                                 // width
        0x80, 0, 0, 0x50,                                             // style
        0xFF, 0xFE, 0xFF, 5, 't', 0, 'y', 0, 'p', 0, 'e', 0, 'd', 0,  // contents
        0x42, 0x42, 0, 0,                                             // context menu id
        1, 0, 0, 0,                                                   // calculator
        0xFF, 0xFE, 0xFF, 4, 'f', 0, 'i', 0, 'n', 0, 'd', 0,          // prompt
        7, 7, 7, 0,                                                   // prompt colour
    };
    EXPECT_EQ(fields, expected);
}

TEST(EditBoxArchive, BadImagesAreRefusedAndChangeNothing) {
    auto ws = MakeWorkspace(21, 0);
    CRuzaToolbarEditBoxButton source;
    Fill(source);
    const Bytes good = Store(source);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {{"truncated", Bytes(good.begin(), good.end() - 9)}, {"empty", {}}, {"short", Bytes(good.begin(), good.begin() + 5)}};
    // Cutting 9 bytes removes the sentinel, the four colour bytes and the last byte of the prompt.
    // The contents are still complete in that image, yet the target must keep "kept": the reader
    // may assign nothing until every field has been read.
    for (const Case& c : cases) {
        CRuzaToolbarEditBoxButton target;
        target.SetContents(_T("kept"));
        target.SetPrompt(_T("old"));
        EXPECT_FALSE(Load(target, c.bytes)) << c.name;
        EXPECT_EQ(target.GetContents(), CString(_T("kept"))) << c.name;
        EXPECT_EQ(target.GetPrompt(), CString(_T("old"))) << c.name;
    }
}

TEST(EditBoxCopy, CopyTakesContentsAndSettings) {
    CRuzaToolbarEditBoxButton source;
    Fill(source);
    CRuzaToolbarEditBoxButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_nID, kCmdEdit);
    EXPECT_EQ(copy.GetContents(), CString(_T("typed")));
    EXPECT_EQ(copy.GetContextMenuID(), 0x4242u);
    EXPECT_TRUE(copy.IsCalculatorEnabled());
    EXPECT_EQ(copy.GetPrompt(), CString(_T("find")));
    EXPECT_EQ(copy.GetPromptColor(), RGB(7, 7, 7));
}

class EditBoxOnBars : public tbtest::ToolbarWindowTest {
protected:
    void SetUp() override {
        ToolbarWindowTest::SetUp();
        // Both bars report to the same owner, so a command sent by either copy ends up in the one
        // list of notices.
        ASSERT_TRUE(second.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1237));
        second.SetOwner(&owner);
        ::MoveWindow(second.GetSafeHwnd(), 10, 60, 300, 40, TRUE);
        first = AddEdit(bar);
        copy = AddEdit(second);
        ASSERT_TRUE(first != NULL && copy != NULL);
        ASSERT_NE(first->GetEditBox(), nullptr);
    }
    void TearDown() override {
        // The second bar is a child of the fixture's parent window and has to go before the base
        // class tears down.
        if (second.GetSafeHwnd() != NULL) second.DestroyWindow();
        ToolbarWindowTest::TearDown();
    }
    // Keeps what each EN_UPDATE answered: TRUE reports it as a command.
    class CAnsweringEditBox : public CRuzaToolbarEditBoxButton {
    public:
        // One entry per EN_UPDATE in order of arrival, kept separately for each button; other
        // codes pass through unrecorded. Entries from window creation stay until a test clears
        // them.
        std::vector<BOOL> answers;
        BOOL NotifyCommand(int code) override {
            const BOOL answer = CRuzaToolbarEditBoxButton::NotifyCommand(code);
            if (code == EN_UPDATE) answers.push_back(answer);
            return answer;
        }
    };
    static CAnsweringEditBox* AddEdit(tbtest::CProbeToolBar& target) {
        // The bar holds the button from AddButton on. The fixture never deletes it and keeps a
        // plain pointer that is good only while the bar has the button.
        auto* edit = new CAnsweringEditBox;
        edit->m_nID = kCmdEdit;
        // Set before the button joins the bar, so the edit window has a text to start with.
        edit->SetContents(_T("x"));
        if (target.AddButton(edit) == NULL) return NULL;
        target.AdjustLocations();
        target.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        return edit;
    }
    static CString WindowText(CRuzaToolbarEditBoxButton& edit) {
        CString text;
        edit.GetEditBox()->GetWindowText(text);
        return text;
    }
    // The EN_UPDATE commands the owner got from one edit (the bars also
    // pass on the notices no button reported).
    std::vector<LPARAM> Updates(CRuzaToolbarEditBoxButton* from) const {
        std::vector<LPARAM> found;
        // Code, command id and window must all match. The id alone would not do, because both
        // edits share it.
        for (const ctltest::Notice& n : owner.notices)
            if (n.message == WM_COMMAND && n.wParam == MAKEWPARAM(kCmdEdit, EN_UPDATE) &&
                (HWND)n.lParam == from->GetEditBox()->GetSafeHwnd())
                found.push_back(n.lParam);
        return found;
    }

    tbtest::CProbeToolBar second;
    // The edit on the inherited bar, which the tests act on; its twin with the same command id
    // sits on the second bar and should follow.
    CAnsweringEditBox* first = nullptr;
    CAnsweringEditBox* copy = nullptr;
};

TEST_F(EditBoxOnBars, TheWindowStartsWithTheContentsAndNoCommand) {
    EXPECT_EQ(WindowText(*first), CString(_T("x")));
    EXPECT_TRUE(first->GetEditBox()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(first->HaveHotBorder());
    EXPECT_TRUE(first->OnClick(&bar, FALSE));
    CRect border;
    first->GetEditBorder(border);
    CRect window;
    first->GetEditBox()->GetWindowRect(&window);
    bar.ScreenToClient(&window);
    // The border is the edit's window grown by one pixel on each side, compared in the bar's
    // client coordinates.
    window.InflateRect(1, 1);
    EXPECT_EQ(border, window);
    // Writing the contents into the new window was no command.
    EXPECT_EQ(first->answers, std::vector<BOOL>{FALSE});
}

TEST_F(EditBoxOnBars, TypingKeepsCopiesInStepWithOneUpdatePerKey) {
    first->GetEditBox()->SetFocus();
    // Selecting everything lets the first key replace the initial "x"; otherwise it would remain
    // in the text beside the typed letters.
    first->GetEditBox()->SetSel(0, -1);
    Pump();
    // Cleared only after pumping, so that notices caused by the focus change are not counted as
    // typing.
    owner.notices.clear();
    first->answers.clear();
    copy->answers.clear();
    for (WORD key : {WORD('A'), WORD('B'), WORD('C')}) ctltest::Key(key);
    Pump();
    // Lower case on both sides makes the check independent of Caps Lock.
    EXPECT_EQ(WindowText(*first).MakeLower(), CString(_T("abc")));
    EXPECT_EQ(CString(first->GetContents()).MakeLower(), CString(_T("abc")));
    EXPECT_EQ(WindowText(*copy).MakeLower(), CString(_T("abc")));
    EXPECT_EQ(CString(copy->GetContents()).MakeLower(), CString(_T("abc")));
    EXPECT_EQ(Updates(first).size(), 3u);
    EXPECT_EQ(first->answers, std::vector<BOOL>(3, TRUE));
    EXPECT_EQ(copy->answers, std::vector<BOOL>(3, FALSE));  // the copies report nothing
    EXPECT_TRUE(first->IsHot());
}

TEST_F(EditBoxOnBars, SetContentsReachesTheWindowWithoutACommand) {
    first->answers.clear();
    copy->answers.clear();
    first->SetContents(_T("x"));  // the same: nothing
    EXPECT_TRUE(first->answers.empty());
    first->SetContents(_T("new"));
    Pump();
    EXPECT_EQ(WindowText(*first), CString(_T("new")));
    EXPECT_EQ(copy->GetContents(), CString(_T("new")));
    // Exactly one FALSE each: the text reached each window once, and neither button passed the
    // change on as a command or sent it back to the other.
    EXPECT_EQ(first->answers, std::vector<BOOL>{FALSE});
    EXPECT_EQ(copy->answers, std::vector<BOOL>{FALSE});
}

TEST_F(EditBoxOnBars, StoringTakesTheWindowsText) {
    first->GetEditBox()->SetWindowText(_T("live"));
    Pump();
    // No workspace exists here. That is enough for this test, since the contents are archived
    // under every version, unlike the menu id, calculator and prompt.
    const Bytes image = Store(*first);
    CRuzaToolbarEditBoxButton loaded;
    ASSERT_TRUE(Load(loaded, image));
    EXPECT_EQ(loaded.GetContents(), CString(_T("live")));
}

TEST_F(EditBoxOnBars, ControlKeysStayWithTheEdit) {
    CRuzaToolbarEditCtrl* edit = first->GetEditBox();
    edit->SetFocus();
    edit->SetWindowText(_T("cut me"));
    // Selects "cut", so Ctrl+X handled by the edit leaves " me". If the key went elsewhere, the
    // text would stay whole.
    edit->SetSel(0, 3);
    Pump();
    TavKeyInput(VK_CONTROL, TRUE);
    ctltest::Key('X');
    // The release matters as much as the press: a Control key left down would change the meaning
    // of keys sent later.
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString(_T(" me")));
}

TEST_F(EditBoxOnBars, AVerticalBarHidesTheEdit) {
    CClientDC dc(&bar);
    EXPECT_EQ(first->OnCalculateSize(&dc, CSize(23, 22), TRUE).cx, 150);
    // The last argument says whether the bar is horizontal. Measuring for a vertical bar also
    // hides the edit window, and the button then refuses clicks and takes a hot border, the
    // reverse of its horizontal state.
    first->OnCalculateSize(&dc, CSize(23, 22), FALSE);
    EXPECT_FALSE(first->GetEditBox()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(first->OnClick(&bar, FALSE));
    EXPECT_TRUE(first->HaveHotBorder());
}

}  // namespace editboxtest

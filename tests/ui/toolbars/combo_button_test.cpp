// The combo box button: items, selection and their indexes, the archive
// (byte for byte, one gate for writer and reader, bad images refused),
// copies, the windows it owns on a toolbar, typing, Enter, and copies of
// the same command in step.
#include "ToolbarTestSupport.h"
#include "VisualManagerHarness.h"

#include "core/file.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaComboEdit.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/controls/RuzaHelpComboBoxButton.h"

#include <memory>

namespace combotest {

using Bytes = std::vector<BYTE>;
using ctltest::Pump;

// Both toolbar combos of the fixture below carry this id, which is what makes them copies of one
// command. The list combo test uses the next id to stay apart from them.
constexpr UINT kCmdCombo = 0x7E01;
// Stored right after the button, so a reader that takes too few or too many bytes meets a
// different value here, even when nothing throws.
constexpr DWORD kSentinel = 0xC0DEFACE;

// Returns the button's archive image with the four sentinel bytes at its end. Tests that compare
// or cut fields must leave those four bytes out.
Bytes Store(CRuzaToolbarButton& button) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        button.Serialize(ar);
        ar << kSentinel;
        // CArchive buffers its output. Closing it pushes the last bytes into the file before the
        // length is taken.
        ar.Close();
    }
    const UINT length = (UINT)file.GetLength();
    Bytes bytes(length);
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

// FALSE when the archive threw or the reader stopped before the sentinel.
BOOL Load(CRuzaToolbarButton& button, const Bytes& bytes) {
    // CMemFile wants a writable buffer and only attaches to it, so the copy is declared first and
    // outlives the file.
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
        // MFC exceptions caught by pointer have to be released through Delete().
        e->Delete();
        return FALSE;
    }
}

std::vector<CString> Items(const CRuzaToolbarComboBoxButton& button) {
    std::vector<CString> items;
    for (int i = 0; i < (int)button.GetCount(); ++i) items.emplace_back(button.GetItem(i));
    return items;
}

// A negative major version yields no workspace at all. The buttons are never handed the result,
// yet its version decides which fields they archive, so a test must keep the pointer alive while
// it stores and loads.
std::unique_ptr<CRuzaAppWorkspace> MakeWorkspace(int major, int minor) {
    if (major < 0) return nullptr;
    auto ws = std::make_unique<CRuzaAppWorkspace>();
    ws->m_nMajorVersion = major;
    ws->m_nMinorVersion = minor;
    return ws;
}

TEST(ComboButtonItems, AddingAStoredTextAnswersItsOwnIndex) {
    CRuzaToolbarComboBoxButton combo(kCmdCombo, -1);
    EXPECT_EQ(combo.AddItem(_T("one"), 1), 0);
    EXPECT_EQ(combo.AddItem(_T("two"), 2), 1);
    EXPECT_EQ(combo.AddItem(_T("three"), 3), 2);
    EXPECT_EQ(combo.AddItem(_T("one"), 9), 0);  // already there: its index
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetItemData(0), 1u);  // the stored data stays
    EXPECT_EQ(CString(combo.GetText()), CString(_T("one")));  // the first text became the current one

    // The list grows from case to case, so each index depends on the ones before. "m", "c", "x",
    // "d" give c, d, m, x. "M" then goes to the front, since the order is case sensitive and
    // capitals come first. The last two texts are already stored and answer 3 and 1 in M, c, d, m,
    // x.
    CRuzaToolbarComboBoxButton sorted(kCmdCombo, -1);
    struct Case {
        LPCTSTR text;
        INT_PTR index;
    } cases[] = {{_T("m"), 0}, {_T("c"), 0}, {_T("x"), 2}, {_T("d"), 1}, {_T("M"), 0}, {_T("m"), 3}, {_T("c"), 1}};
    for (const Case& c : cases) EXPECT_EQ(sorted.AddSortedItem(c.text), c.index) << (LPCSTR)CStringA(c.text);
    EXPECT_EQ(Items(sorted), (std::vector<CString>{_T("M"), _T("c"), _T("d"), _T("m"), _T("x")}));
}

TEST(ComboButtonItems, ItemDataKeepPointerWidthInMemory) {
    CRuzaToolbarComboBoxButton combo(kCmdCombo, -1);
    // Wider than 32 bits, so a cut to DWORD anywhere in memory would show in the comparisons
    // below.
    const DWORD_PTR wide = (DWORD_PTR)0x123456789ABCull;
    combo.AddItem(_T("a"), wide);
    combo.AddSortedItem(_T("b"), wide + 1);
    EXPECT_EQ(combo.GetItemData(0), wide);
    EXPECT_EQ(combo.GetItemData(1), wide + 1);
    // The DWORD_PTR argument makes this a selection by item data, not by index. The index -1
    // further down then stands for the current selection.
    EXPECT_TRUE(combo.SelectItem(wide + 1));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetItemData(-1), wide + 1);

    // Four bytes an item in the archive: the low half.
    const Bytes image = Store(combo);
    // With no workspace nothing follows the item data, so the eight bytes before the sentinel are
    // the data of both items. The low half of the first is 0x56789ABC, stored as BC 9A 78 56, and
    // the second differs by one.
    const size_t tail = image.size() - sizeof(kSentinel);
    ASSERT_GE(tail, 8u);
    EXPECT_EQ(Bytes(image.begin() + (long)tail - 8, image.begin() + (long)tail),
              (Bytes{0xBC, 0x9A, 0x78, 0x56, 0xBD, 0x9A, 0x78, 0x56}));
}

TEST(ComboButtonItems, SelectionStaysInRange) {
    CRuzaToolbarComboBoxButton combo(kCmdCombo, -1);
    combo.AddItem(_T("a"));
    combo.AddItem(_T("b"));
    // An index past the end is refused and leaves the selection as it was. It is still -1, because
    // adding items sets the current text but selects nothing.
    EXPECT_FALSE(combo.SelectItem(2));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_TRUE(combo.SelectItem(1));
    // A negative index is not an error: it clears the selection and reports success.
    EXPECT_TRUE(combo.SelectItem(-5));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetItem(-1), nullptr);
    EXPECT_EQ(combo.GetItem(2), nullptr);
    EXPECT_EQ(combo.GetItemData(7), 0u);
    EXPECT_TRUE(combo.DeleteItem(0));
    // One item is left after the first deletion, so index 1 is now past the end.
    EXPECT_FALSE(combo.DeleteItem(1));
    EXPECT_EQ(Items(combo), std::vector<CString>{_T("b")});
}

class ComboButtonArchive : public ::testing::Test {
protected:
    // Gives the fields that depend on the workspace version, the menu id and the prompt, values
    // that differ from their defaults, so a skipped field can be told from one that was read.
    static void Fill(CRuzaToolbarComboBoxButton& combo) {
        combo.AddItem(_T("alpha"), 10);
        combo.AddItem(_T("beta"), 20);
        combo.SelectItem(1);
        combo.SetContextMenuID(0x5151);
        combo.SetPrompt(_T("type here"), RGB(1, 2, 3));
        combo.SetDropDownHeight(210);
    }
};

TEST_F(ComboButtonArchive, EveryWorkspaceReadsWhatItWrote) {
    // The flags say which optional fields survive the round trip. The menu id appears between 6.40
    // and 6.41, the prompt after 20.0 and by 21.0.
    struct Case {
        int major, minor;
        BOOL menuId, prompt;
    } cases[] = {
        {-1, -1, FALSE, FALSE},  // no workspace
        {6, 40, FALSE, FALSE},   // 0x60400
        {6, 41, TRUE, FALSE},    // 0x60410
        {20, 0, TRUE, FALSE},
        {21, 0, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the store and the load of a case see the same version
        // and the next case starts without it.
        auto ws = MakeWorkspace(c.major, c.minor);
        CRuzaToolbarComboBoxButton combo(kCmdCombo, -1, CBS_DROPDOWN, 120);
        Fill(combo);
        const Bytes image = Store(combo);
        CRuzaToolbarComboBoxButton loaded;
        ASSERT_TRUE(Load(loaded, image)) << c.major << "." << c.minor;
        // Storing the loaded button again must give the same bytes, which also covers fields that
        // have no check of their own below.
        EXPECT_EQ(Store(loaded), image) << c.major << "." << c.minor;
        EXPECT_EQ(Items(loaded), (std::vector<CString>{_T("alpha"), _T("beta")}));
        EXPECT_EQ(loaded.GetItemData(1), 20u);
        EXPECT_EQ(loaded.GetCurSel(), 1);
        EXPECT_EQ(loaded.GetWidth(), 120);
        EXPECT_EQ(loaded.GetDropDownHeight(), 210);
        EXPECT_EQ(loaded.GetComboStyle(), (DWORD)(CBS_DROPDOWN | WS_CHILD | WS_VISIBLE | WS_VSCROLL));
        EXPECT_EQ(loaded.GetContextMenuID(), c.menuId ? 0x5151u : 0u);
        EXPECT_EQ(loaded.GetPrompt(), c.prompt ? CString(_T("type here")) : CString());
        // A prompt that was not archived leaves the colour at -1, the value for no colour set.
        EXPECT_EQ(loaded.GetPromptColor(), c.prompt ? RGB(1, 2, 3) : (COLORREF)-1);
    }
}

TEST_F(ComboButtonArchive, FieldsFollowTheButtonPartInTheirOrder) {
    auto ws = MakeWorkspace(21, 0);
    CRuzaToolbarComboBoxButton combo(kCmdCombo, -1, CBS_DROPDOWNLIST, 99);
    combo.AddItem(_T("x"), 0x01020304);
    combo.SetContextMenuID(0x0A0B);
    combo.SetPrompt(_T("p"), RGB(9, 8, 7));
    // A plain button copied from the combo stores just the base part, so its image length tells
    // where the combo's own fields begin.
    CRuzaToolbarButton plain(kCmdCombo, -1);
    plain.CopyFrom(combo);
    const Bytes base = Store(plain);
    const Bytes image = Store(combo);
    ASSERT_GT(image.size(), base.size());
    // The base image ends in its own sentinel, so the combo's fields start four bytes before that
    // length. The other four bytes drop the sentinel of the combo image.
    const Bytes fields(image.begin() + (long)base.size() - 4, image.end() - 4);
    // Numbers are little-endian: the style 0x50200003 is WS_CHILD, WS_VISIBLE, WS_VSCROLL and
    // CBS_DROPDOWNLIST. A Unicode CString is the mark FF FE FF, a length byte counting characters,
    // then two bytes for each character.
    const Bytes expected{
        99, 0, 0, 0,                 // width
        0x03, 0x00, 0x20, 0x50,      // style: the list kind and the window bits
        0xFF, 0xFF, 0xFF, 0xFF,      // no selection
        0xFF, 0xFE, 0xFF, 1, 'x', 0, // current text (the first item)
        150, 0, 0, 0,                // drop-down height
        0x0B, 0x0A, 0, 0,            // context menu id
        1, 0,                        // one item
        0xFF, 0xFE, 0xFF, 1, 'x', 0, // its text
        4, 3, 2, 1,                  // its data
        0xFF, 0xFE, 0xFF, 1, 'p', 0, // prompt
        9, 8, 7, 0,                  // prompt colour
    };
    EXPECT_EQ(fields, expected);
}

TEST_F(ComboButtonArchive, BadImagesAreRefusedAndChangeNothing) {
    CRuzaToolbarComboBoxButton source(kCmdCombo, -1);
    Fill(source);
    const Bytes good = Store(source);
    // Seven bytes take away the sentinel and three of the four bytes of the last item's data. The
    // reader therefore fails inside the combo's fields, after it has already read both item texts.
    Bytes truncated(good.begin(), good.end() - 7);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {{"truncated", truncated}, {"empty", {}}, {"header only", Bytes(good.begin(), good.begin() + 6)}};
    for (const Case& c : cases) {
        CRuzaToolbarComboBoxButton target(kCmdCombo, -1);
        target.AddItem(_T("kept"), 5);
        EXPECT_FALSE(Load(target, c.bytes)) << c.name;
        // The old items must survive a failure that late, so the reader may replace them only once
        // the whole list has been read.
        EXPECT_EQ(Items(target), std::vector<CString>{_T("kept")}) << c.name;
        EXPECT_EQ(target.GetItemData(0), 5u) << c.name;
    }
}

TEST_F(ComboButtonArchive, AHugeItemCountEndsAtTheEndOfTheData) {
    CRuzaToolbarComboBoxButton combo(kCmdCombo, -1);
    combo.AddItem(_T("only"), 1);
    Bytes image = Store(combo);
    // "only" is the current text and the one item: the count is the WORD
    // just before the second copy of the text.
    const Bytes text{0xFF, 0xFE, 0xFF, 4, 'o', 0, 'n', 0, 'l', 0, 'y', 0};
    auto first = std::search(image.begin(), image.end(), text.begin(), text.end());
    ASSERT_NE(first, image.end());
    // Starts one byte past the first match, or the search would find the same text again.
    auto second = std::search(first + 1, image.end(), text.begin(), text.end());
    ASSERT_NE(second, image.end());
    // Low byte first, so FE 7F reads as 0x7FFE. After the one real item just eight bytes remain,
    // its data and the sentinel, and the reader must fail when they run out rather than trust the
    // count.
    second[-2] = 0xFE;
    second[-1] = 0x7F;  // 0x7FFE items
    CRuzaToolbarComboBoxButton target(kCmdCombo, -1);
    target.AddItem(_T("kept"), 5);
    EXPECT_FALSE(Load(target, image));
    EXPECT_EQ(Items(target), std::vector<CString>{_T("kept")});
}

TEST_F(ComboButtonArchive, HelpComboCarriesItsPromptTwiceAndCopiesIt) {
    auto ws = MakeWorkspace(21, 0);
    CRuzaHelpComboBoxButton help(0x7E02, 80, _T("Ask"));
    EXPECT_FALSE(help.IsEditable());
    // The low two bits of the style hold the combo kind. It is CBS_DROPDOWN, although the button
    // reports that it is not editable.
    EXPECT_EQ(help.GetComboStyle() & 3, (DWORD)CBS_DROPDOWN);
    const Bytes image = Store(help);
    const Bytes ask{0xFF, 0xFE, 0xFF, 3, 'A', 0, 's', 0, 'k', 0};
    int found = 0;
    // Each round steps one byte past the last match. The increment is valid because the loop has
    // already ended when the search returns the end.
    for (auto at = image.begin(); (at = std::search(at, image.end(), ask.begin(), ask.end())) != image.end(); ++at)
        ++found;
    EXPECT_EQ(found, 2);
    CRuzaHelpComboBoxButton loaded;
    ASSERT_TRUE(Load(loaded, image));
    EXPECT_EQ(loaded.GetPrompt(), CString(_T("Ask")));
    EXPECT_EQ(Store(loaded), image);

    // The combo part now leaves its prompt out, so the text can come only from the copy the help
    // button writes itself.
    ws.reset();  // without a workspace the help combo still reads its own prompt
    const Bytes bare = Store(help);
    CRuzaHelpComboBoxButton bareLoaded;
    ASSERT_TRUE(Load(bareLoaded, bare));
    EXPECT_EQ(bareLoaded.GetPrompt(), CString(_T("Ask")));

    CRuzaHelpComboBoxButton copy;
    copy.CopyFrom(help);
    EXPECT_EQ(copy.GetPrompt(), CString(_T("Ask")));
    EXPECT_EQ(copy.GetWidth(), 80);
}

TEST(ComboButtonCopy, CopyTakesItemsAndSettingsButNotTheText) {
    CRuzaToolbarComboBoxButton source(kCmdCombo, -1, CBS_DROPDOWN, 77);
    source.AddItem(_T("a"), 1);
    source.AddItem(_T("b"), 2);
    source.SelectItem(1);
    source.SetPrompt(_T("p"), RGB(4, 5, 6));
    source.SetContextMenuID(12);
    source.m_bIsRibbonPushLook = TRUE;
    source.m_bAlternateNormalImage = TRUE;
    CRuzaToolbarComboBoxButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ(Items(copy), Items(source));
    EXPECT_EQ(copy.GetItemData(1), 2u);
    EXPECT_EQ(copy.GetCurSel(), 1);
    EXPECT_EQ(copy.GetWidth(), 77);
    EXPECT_EQ(copy.GetPrompt(), CString(_T("p")));
    EXPECT_EQ(copy.GetContextMenuID(), 12u);
    EXPECT_TRUE(copy.m_bIsRibbonPushLook);
    EXPECT_TRUE(copy.m_bAlternateNormalImage);
    EXPECT_FALSE(copy.m_bIsRibbonEditColors);
    // The selection was copied above but the text was not, so a fresh copy can have a current item
    // and an empty text.
    EXPECT_EQ(CString(copy.GetText()), CString());
}

// ---------------------------------------------------------------- on a toolbar

class ComboButtonOnBars : public tbtest::ToolbarWindowTest {
protected:
    void SetUp() override {
        ToolbarWindowTest::SetUp();
        // A second bar under the same parent, reporting to the same owner, gives the shared
        // command a place for its other button.
        ASSERT_TRUE(second.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1236));
        second.SetOwner(&owner);
        ::MoveWindow(second.GetSafeHwnd(), 10, 60, 300, 40, TRUE);
        first = AddCombo(bar);
        copy = AddCombo(second);
        ASSERT_TRUE(first != NULL && copy != NULL);
    }
    void TearDown() override {
        // Goes before the base class takes down the windows it set up, among them this bar's
        // parent.
        if (second.GetSafeHwnd() != NULL) second.DestroyWindow();
        ToolbarWindowTest::TearDown();
    }
    static CRuzaToolbarComboBoxButton* AddCombo(tbtest::CProbeToolBar& target) {
        auto* combo = new CRuzaToolbarComboBoxButton(kCmdCombo, -1, CBS_DROPDOWN, 120);
        // The data is the second letter: 'p' for both "apple" and "apricot", 'a' for "banana".
        for (LPCTSTR text : {_T("apple"), _T("apricot"), _T("banana")}) combo->AddItem(text, (DWORD_PTR)text[1]);
        // The first added text became the current one, so the selection and the text are both
        // cleared to let the typing tests start from an empty edit.
        combo->SelectItem(-1);
        combo->SetText(_T(""));
        if (target.AddButton(combo) == NULL) return NULL;
        target.AdjustLocations();
        target.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        return combo;
    }
    static CString EditText(CRuzaToolbarComboBoxButton& combo) {
        CString text;
        if (combo.GetEditCtrl() != NULL) combo.GetEditCtrl()->GetWindowText(text);
        return text;
    }

    tbtest::CProbeToolBar second;
    CRuzaToolbarComboBoxButton* first = nullptr;
    CRuzaToolbarComboBoxButton* copy = nullptr;
};

TEST_F(ComboButtonOnBars, TheWindowsHoldTheItemsAndLieOverTheButton) {
    CRuzaComboBox* combo = first->GetComboBox();
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(first->GetEditCtrl(), nullptr);
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetItemData(2), (DWORD_PTR)_T('a'));
    EXPECT_EQ(first->GetHwnd(), combo->GetSafeHwnd());
    EXPECT_FALSE(combo->GetStyle() & WS_VISIBLE);  // the button paints the combo
    EXPECT_TRUE(first->GetEditCtrl()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(first->GetComboRect().IsRectEmpty());
    EXPECT_TRUE(first->GetComboRect().PtInRect(first->GetDropButtonRect().CenterPoint()));
    EXPECT_TRUE(first->IsOwnerOf(first->GetEditCtrl()->GetSafeHwnd()));
    EXPECT_FALSE(first->IsOwnerOf(bar.GetSafeHwnd()));
    CRect edit;
    first->GetEditCtrl()->GetWindowRect(&edit);
    bar.ScreenToClient(&edit);
    EXPECT_TRUE(first->GetComboRect().PtInRect(edit.CenterPoint()));
    // The right edge of a rectangle is exclusive, so the edit may touch the drop button but not
    // overlap it.
    EXPECT_LT(edit.right, first->GetDropButtonRect().left + 1);
}

TEST_F(ComboButtonOnBars, TypingSelectsByPrefixAndCopiesFollow) {
    first->GetEditCtrl()->SetFocus();
    Pump();
    // The keys are virtual key codes and the case of the typed letters depends on the keyboard
    // state, hence the lower-casing in the checks. "ap" would fit "apple" too; the "r" leaves only
    // "apricot", index 1.
    for (WORD key : {WORD('A'), WORD('P'), WORD('R')}) ctltest::Key(key);
    EXPECT_EQ(EditText(*first).MakeLower(), CString(_T("apr")));
    EXPECT_EQ(first->GetComboBox()->GetCurSel(), 1);  // "apricot" by its prefix
    EXPECT_EQ(CString(first->GetText()).MakeLower(), CString(_T("apr")));
    EXPECT_EQ(CString(copy->GetText()).MakeLower(), CString(_T("apr")));
    EXPECT_EQ(EditText(*copy).MakeLower(), CString(_T("apr")));
    EXPECT_EQ(copy->GetComboBox()->GetCurSel(), -1);  // a copy takes the text, not the choice
}

TEST_F(ComboButtonOnBars, EnterStoresTheTextAndSendsTheCommand) {
    first->GetEditCtrl()->SetFocus();
    Pump();
    for (WORD key : {WORD('B'), WORD('A'), WORD(VK_RETURN)}) ctltest::Key(key);
    Pump();
    // "ba" is a prefix of "banana", yet the stored text is what was typed and not the completed
    // item.
    EXPECT_EQ(CString(first->m_strEdit).MakeLower(), CString(_T("ba")));
    BOOL commanded = FALSE;
    for (const ctltest::Notice& n : owner.notices)
        if (n.message == WM_COMMAND && n.wParam == kCmdCombo) commanded = TRUE;
    EXPECT_TRUE(commanded);
}

TEST_F(ComboButtonOnBars, AChoiceInOneComboSelectsItInEveryCopy) {
    // Setting the selection from code sends no notification, so the next line delivers
    // CBN_SELENDOK by hand as a user's choice would.
    first->GetComboBox()->SetCurSel(2);
    ASSERT_TRUE(first->NotifyCommand(CBN_SELENDOK));
    EXPECT_EQ(first->GetCurSel(), 2);
    EXPECT_EQ(CString(first->GetText()), CString(_T("banana")));
    EXPECT_EQ(EditText(*first), CString(_T("banana")));
    EXPECT_EQ(copy->GetCurSel(), 2);
    EXPECT_EQ(copy->GetComboBox()->GetCurSel(), 2);
    EXPECT_EQ(EditText(*copy), CString(_T("banana")));
    // Nothing chosen: no command.
    first->GetComboBox()->SetCurSel(-1);
    EXPECT_FALSE(first->NotifyCommand(CBN_SELENDOK));
}

TEST_F(ComboButtonOnBars, AVerticalBarShowsAPlainButtonWithoutWindows) {
    CClientDC dc(&bar);
    const CSize horizontal = first->OnCalculateSize(&dc, CSize(23, 22), TRUE);
    EXPECT_EQ(horizontal.cx, 120);
    // Measuring for a vertical bar also hides the child windows, and nothing lays the bar out
    // again before the checks below depend on that state.
    const CSize vertical = first->OnCalculateSize(&dc, CSize(23, 22), FALSE);
    EXPECT_LT(vertical.cx, 120);
    EXPECT_FALSE(first->GetEditCtrl()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(first->GetComboBox()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(first->OnClick(&bar, FALSE));
}

// A list combo (no edit) paints its text itself: the selected item in the
// look's combo text colour (grey when disabled), the prompt in its own
// colour, whatever colour the bar's painting left on the DC.
TEST_F(ComboButtonOnBars, AListComboPaintsItsTextAndPromptInTheirOwnColours) {
    constexpr COLORREF kWindowText = RGB(20, 90, 160);
    constexpr COLORREF kGrayText = RGB(150, 40, 110);
    constexpr COLORREF kPrompt = RGB(230, 20, 200);
    struct Case {
        const char* name;
        int selected;
        UINT style;
        COLORREF shown;
    };
    const Case cases[] = {{"an item", 2, 0, kWindowText},
                          {"a disabled item", 2, CRuzaToolbarButton::kStyleDisabled, kGrayText},
                          {"the prompt", -1, 0, kPrompt}};
    // The id differs from the fixture's combos so that the command's copies on the two bars play
    // no part here.
    auto* list = new CRuzaToolbarComboBoxButton(kCmdCombo + 1, -1, CBS_DROPDOWNLIST, 120);
    for (LPCTSTR text : {_T("MMMM"), _T("WWWW"), _T("HHHH")}) list->AddItem(text, 0);
    list->SetPrompt(_T("HHHH"), kPrompt);
    ASSERT_NE(bar.AddButton(list), nullptr);
    bar.AdjustLocations();
    ASSERT_NE(list->GetComboBox(), nullptr);
    ASSERT_EQ(list->GetEditCtrl(), nullptr);
    // These colours are shared by the whole process. The ASSERT checks come before this point,
    // since a failing one would leave the test without reaching the reset at its end.
    GetGlobalData().colorWindowText = kWindowText;
    GetGlobalData().colorGrayText = kGrayText;
    CRect client;
    bar.GetClientRect(&client);
    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->SelectItem(c.selected, FALSE);
        // The prompt shows only while the text is empty, and the previous case left its item's
        // text behind.
        if (c.selected < 0) list->SetText(_T(""));
        // Assigning the whole style also clears the disabled bit left by the case before.
        list->m_nStyle = c.style;
        canvas.Clear();
        bar.DoPaint(canvas.DC());
        CRect text = list->GetComboRect();
        // Leaves the drop button out, so pixels of its arrow cannot pass for text.
        text.right = list->GetDropButtonRect().left;
        EXPECT_GT(canvas.Count(text, c.shown), 0);
    }
    GetGlobalData().UpdateSysColors();
}

TEST_F(ComboButtonOnBars, AHandlerThatDestroysTheBarLeavesNothingBehind) {
    // Runs while the combo is still handling Enter, so the combo must get through the loss of its
    // bar and windows in the middle of its own key handling. The handle check keeps a further
    // notice from destroying the bar twice.
    owner.onNotice = [this](const ctltest::Notice& n) {
        if (n.message == WM_COMMAND && n.wParam == kCmdCombo && bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
    };
    first->GetEditCtrl()->SetFocus();
    Pump();
    // No item starts with this letter, so Enter sends the command for a text that is not in the
    // list.
    ctltest::Key('Q');
    ctltest::Key(VK_RETURN);
    Pump();
    EXPECT_EQ(bar.GetSafeHwnd(), (HWND)NULL);
    // The handler captures the fixture, so it is removed before teardown can send further notices.
    owner.onNotice = nullptr;
}

}  // namespace combotest

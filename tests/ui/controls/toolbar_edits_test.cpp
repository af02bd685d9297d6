// The edits inside toolbar buttons, through the platform's input: the
// editable combo's edit (typing, Enter to the owner or to an open list, the
// list keys, Escape, Tab, the prompt, the hot mark, the context menu) and
// the edit box's edit (Tab, Escape, the clipboard keys past the frame's
// accelerators, focus loss, the prompt), with texts beyond the edit's limit
// and pasted control characters.
#include "ControlsTestSupport.h"

#include "afx/docview.h"
#include "res/quillon.h"
#include "user/clipboard.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaComboEdit.h"
#include "ui/controls/RuzaFontComboBox.h"
#include "ui/controls/RuzaToolbarEditCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/controls/RuzaToolbarEditBoxButton.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tbedittest {

using ctltest::Key;
using ctltest::Pump;

constexpr UINT kCmdCombo = 0x7E41;
constexpr UINT kCmdEdit = 0x7E42;
constexpr UINT kCmdSecond = 0x7E43;
constexpr UINT kCmdFrameCopy = 0x9C01;

// A frame that keeps the commands it gets (its accelerators send them).
class CCommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    void PostNcDestroy() override {}  // a member of the test, not deleted
};

void Chord(WORD modifier, WORD vk) {
    TavKeyInput(modifier, TRUE);
    Key(vk);
    TavKeyInput(modifier, FALSE);
    Pump();
}

void PutClipboard(const std::wstring& text) {
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(text.c_str(), (int)text.size()));
    ::CloseClipboard();
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!::OpenClipboard(NULL)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) TavReadClipboardText((HGLOBAL)data, &text);
    ::CloseClipboard();
    return text;
}

// The layer's popup menu open on the screen; NULL when none is.
CRuzaPopupMenu* OpenPopupMenu() {
    CRuzaPopupMenu* found = NULL;
    ::EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
            if (wnd == NULL || !wnd->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu))) return TRUE;
            *reinterpret_cast<CRuzaPopupMenu**>(lParam) = static_cast<CRuzaPopupMenu*>(wnd);
            return FALSE;
        },
        (LPARAM)&found);
    return found;
}

// A frame at (100, 100), 400 x 300, holding a toolbar along its top with
// an editable combo (three items), an edit box and a second edit box whose
// edit is a tab stop; the bar's commands go to a recording owner.
class ToolbarEditsTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        parent.ShowWindow(SW_HIDE);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400)));
        frame.m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1240));
        bar.SetOwner(&owner);
        ::MoveWindow(bar.GetSafeHwnd(), 0, 0, 400, 40, TRUE);

        combo = new CRuzaToolbarComboBoxButton(kCmdCombo, -1, CBS_DROPDOWN, 110);
        for (LPCTSTR text : {_T("apple"), _T("apricot"), _T("banana")}) combo->AddItem(text);
        combo->SelectItem(-1);
        combo->SetText(_T(""));
        combo->SetContextMenuID(IDR_POPUP_EDIT);
        ASSERT_GE(bar.InsertButtonObject(combo), 0);
        editBox = new CRuzaToolbarEditBoxButton;
        editBox->m_nID = kCmdEdit;
        editBox->SetContents(_T("box"));
        ASSERT_GE(bar.InsertButtonObject(editBox), 0);
        second = new CRuzaToolbarEditBoxButton;
        second->m_nID = kCmdSecond;
        ASSERT_GE(bar.InsertButtonObject(second), 0);
        bar.AdjustLocations();
        bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        ASSERT_NE(ComboEdit(), nullptr);
        ASSERT_NE(BoxEdit(), nullptr);
        ASSERT_NE(second->GetEditBox(), nullptr);
        second->GetEditBox()->ModifyStyle(0, WS_TABSTOP);
    }
    void TearDown() override {
        owner.onNotice = nullptr;
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        owner.DestroyWindow();
        Pump();
        if (::OpenClipboard(NULL)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        TavKeyInput(VK_CONTROL, FALSE);
        ControlsTest::TearDown();
    }

    CRuzaComboEdit* ComboEdit() const { return combo->GetEditCtrl(); }
    CRuzaToolbarEditCtrl* BoxEdit() const { return editBox->GetEditBox(); }
    CRuzaComboBox* List() const { return combo->GetComboBox(); }
    BOOL Dropped() const { return List()->GetDroppedState(); }
    static CString TextOf(const CWnd* wnd) {
        CString text;
        wnd->GetWindowText(text);
        return text;
    }
    void Focus(CWnd* wnd) {
        wnd->SetFocus();
        Pump();
    }
    void TypeText(const wchar_t* text) {
        for (const wchar_t* c = text; *c != 0; ++c) ::SendMessage(::GetFocus(), WM_CHAR, (WPARAM)*c, 0);
        Pump();
    }
    // How many WM_COMMANDs carrying the combo's command reached the owner.
    int ComboCommands() const {
        int count = 0;
        for (const ctltest::Notice& n : owner.notices)
            if (n.message == WM_COMMAND && n.wParam == kCmdCombo) ++count;
        return count;
    }
    // Client pixels of a window, read from the screen.
    static std::vector<COLORREF> Pixels(CWnd& wnd) {
        wnd.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CRect client;
        wnd.GetClientRect(client);
        CClientDC dc(&wnd);
        std::vector<COLORREF> pixels;
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x) pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    static int Count(const std::vector<COLORREF>& pixels, COLORREF clr) {
        int n = 0;
        for (COLORREF c : pixels) n += c == clr;
        return n;
    }

    ctltest::CRecordingParent owner;
    CCommandFrame frame;
    CRuzaToolBar bar;
    CRuzaToolbarComboBoxButton* combo = nullptr;
    CRuzaToolbarEditBoxButton* editBox = nullptr;
    CRuzaToolbarEditBoxButton* second = nullptr;
};

// ---------------------------------------------------------------- the combo's edit

TEST_F(ToolbarEditsTest, EnterOnAClosedListStoresTheTextAndCommandsTheOwner) {
    Focus(ComboEdit());
    TypeText(L"ban");
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(CString(combo->m_strEdit), CString(_T("ban")));
    EXPECT_EQ(ComboCommands(), 1);
    EXPECT_EQ(::GetFocus(), ComboEdit()->GetSafeHwnd());
}

TEST_F(ToolbarEditsTest, ListKeysOpenMoveAndChooseInTheListNotTheEdit) {
    Focus(ComboEdit());
    Key(VK_DOWN);  // a closed list opens
    ASSERT_TRUE(Dropped());
    EXPECT_EQ(ComboCommands(), 0);
    Key(VK_DOWN);  // an open list moves its selection
    Key(VK_DOWN);
    const int chosen = List()->GetCurSel();
    EXPECT_GE(chosen, 0);
    EXPECT_EQ(::GetFocus(), ComboEdit()->GetSafeHwnd());
    // Enter goes to the open list: it closes with its choice, and the
    // typed-text command is not sent.
    Key(VK_RETURN);
    Pump();
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(List()->GetCurSel(), chosen);
    EXPECT_NE(CString(combo->m_strEdit), CString());
    for (const ctltest::Notice& n : owner.notices)
        if (n.message == WM_COMMAND && n.wParam == kCmdCombo) {
            EXPECT_NE((HWND)n.lParam, (HWND)NULL);
        }
}

TEST_F(ToolbarEditsTest, EscapeClosesTheListAndGivesTheFocusToTheFrame) {
    Focus(ComboEdit());
    Key(VK_DOWN);
    ASSERT_TRUE(Dropped());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(::GetFocus(), frame.GetSafeHwnd());
    EXPECT_FALSE(combo->IsHot());
    EXPECT_EQ(ComboCommands(), 0);
}

TEST_F(ToolbarEditsTest, TabLeavesEitherEditForTheBarsNextTabItem) {
    for (CWnd* edit : {(CWnd*)ComboEdit(), (CWnd*)BoxEdit()}) {
        Focus(edit);
        Key(VK_TAB);
        EXPECT_EQ(::GetFocus(), second->GetEditBox()->GetSafeHwnd());
    }
    // Tab typed nothing into either edit.
    EXPECT_EQ(TextOf(ComboEdit()), CString());
    EXPECT_EQ(TextOf(BoxEdit()), CString(_T("box")));
}

// A font combo window on the bar takes Tab, Escape and the list keys itself
// only while the combo buttons' flat look is off; in the flat look (the
// default) they go on to the combo.
TEST_F(ToolbarEditsTest, AFontComboOnTheBarMovesTheFocusOnlyWithTheFlatLookOff) {
    struct Case {
        const char* name;
        BOOL flat;
        WORD vk;
        bool toNextTabItem, toFrame, dropped;
    };
    const Case cases[] = {
        {"Tab, flat look off", FALSE, VK_TAB, true, false, false},
        {"Escape, flat look off", FALSE, VK_ESCAPE, false, true, false},
        {"Down, flat look off", FALSE, VK_DOWN, false, false, true},
        {"Up, flat look off", FALSE, VK_UP, false, false, true},
        {"Tab, flat look", TRUE, VK_TAB, false, false, false},
        {"Escape, flat look", TRUE, VK_ESCAPE, false, false, false},
        {"Down, flat look", TRUE, VK_DOWN, false, false, false},
    };
    CRuzaFontComboBox fonts;
    ASSERT_TRUE(fonts.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(250, 5, 390, 200), &bar, 0x7E44));
    ASSERT_TRUE(fonts.IsToolBarMode());
    for (LPCTSTR name : {_T("one"), _T("two"), _T("three")}) fonts.AddString(name);
    fonts.SetCurSel(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaToolbarComboBoxButton::SetFlatMode(c.flat);
        Focus(&fonts);
        Key(c.vk);
        const HWND focus = ::GetFocus();
        CRuzaToolbarComboBoxButton::SetFlatMode(TRUE);
        EXPECT_EQ(focus == second->GetEditBox()->GetSafeHwnd(), c.toNextTabItem);
        EXPECT_EQ(focus == frame.GetSafeHwnd(), c.toFrame);
        EXPECT_EQ(fonts.GetDroppedState() != FALSE, c.dropped);
        if (c.dropped) {
            EXPECT_EQ(fonts.GetCurSel(), 0) << "the key only opened the list";
        }
        fonts.ShowDropDown(FALSE);
        fonts.SetCurSel(0);
    }
    fonts.DestroyWindow();
}

TEST_F(ToolbarEditsTest, TheWheelScrollsAnOpenListOnly) {
    for (int i = 0; i < 30; ++i) {
        CString text;
        text.Format(_T("item %02d"), i);
        combo->AddItem(text);
    }
    combo->SetDropDownHeight(60);
    bar.AdjustLocations();
    Focus(ComboEdit());
    const CPoint at = ctltest::ToScreen(*ComboEdit(), CPoint(5, 5));
    ::SendMessage(ComboEdit()->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    MSG wheel{ComboEdit()->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA),
              MAKELPARAM(at.x, at.y), 0, {0, 0}};
    EXPECT_FALSE(ComboEdit()->PreTranslateMessage(&wheel));  // closed: the edit's own
    Key(VK_DOWN);
    ASSERT_TRUE(Dropped());
    EXPECT_TRUE(ComboEdit()->PreTranslateMessage(&wheel));
}

TEST_F(ToolbarEditsTest, TheComboPromptShowsOnlyWhileEmptyAndUnfocused) {
    const COLORREF kPrompt = RGB(250, 10, 200);
    combo->SetPrompt(_T("Search the list"), kPrompt);
    Focus(BoxEdit());
    EXPECT_GT(Count(Pixels(*ComboEdit()), kPrompt), 0);
    Focus(ComboEdit());
    EXPECT_EQ(Count(Pixels(*ComboEdit()), kPrompt), 0);
    TypeText(L"x");
    Focus(BoxEdit());
    EXPECT_EQ(Count(Pixels(*ComboEdit()), kPrompt), 0);
    // Without a colour of its own the prompt takes the look's.
    ComboEdit()->SetWindowText(_T(""));
    combo->SetPrompt(_T("Search the list"));
    const auto pixels = Pixels(*ComboEdit());
    EXPECT_EQ(Count(pixels, kPrompt), 0);
    EXPECT_GT(Count(pixels, CRuzaVisualManager::GetInstance()->GetEditPromptColor(ComboEdit())), 0);
}

TEST_F(ToolbarEditsTest, TheComboFollowsFocusAndTyping) {
    Focus(ComboEdit());
    EXPECT_TRUE(combo->IsHot());
    TypeText(L"apr");
    EXPECT_EQ(CString(combo->GetText()), CString(_T("apr")));
    EXPECT_EQ(List()->GetCurSel(), 1);  // "apricot" by its prefix
    Focus(BoxEdit());
    EXPECT_FALSE(combo->IsHot());
    EXPECT_TRUE(editBox->IsHot());
}

// ---------------------------------------------------------------- the edit box's edit

TEST_F(ToolbarEditsTest, ClipboardKeysStayWithTheEditPastTheFramesAccelerators) {
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'C', (WORD)kCmdFrameCopy},
                    {FVIRTKEY | FCONTROL, 'V', (WORD)kCmdFrameCopy},
                    {FVIRTKEY | FCONTROL, 'X', (WORD)kCmdFrameCopy},
                    {FVIRTKEY | FCONTROL, 'Z', (WORD)kCmdFrameCopy},
                    {FVIRTKEY | FCONTROL, VK_DELETE, (WORD)kCmdFrameCopy}};
    frame.m_hAccelTable = ::CreateAcceleratorTable(keys, 5);
    CRuzaToolbarEditCtrl* edit = BoxEdit();
    Focus(edit);
    edit->SetWindowText(_T("cut me"));
    edit->SetSel(0, 3);
    Chord(VK_CONTROL, 'C');
    EXPECT_EQ(ClipboardText(), L"cut");
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(TextOf(edit), CString(_T(" me")));
    edit->SetSel(3, 3);
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(TextOf(edit), CString(_T(" mecut")));
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(TextOf(edit), CString(_T(" me")));
    edit->SetSel(0, 1);
    Chord(VK_CONTROL, VK_DELETE);
    EXPECT_EQ(TextOf(edit), CString(_T("me")));
    EXPECT_TRUE(frame.commands.empty());
    // The contents and the copies follow what the keys did.
    EXPECT_EQ(editBox->GetContents(), CString(_T("me")));
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    frame.m_hAccelTable = NULL;
}

TEST_F(ToolbarEditsTest, EscapeGivesTheFocusToTheFrameAndTheEditBoxCoolsDown) {
    Focus(BoxEdit());
    EXPECT_TRUE(editBox->IsHot());
    Key(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), frame.GetSafeHwnd());
    EXPECT_FALSE(editBox->IsHot());
    EXPECT_EQ(TextOf(BoxEdit()), CString(_T("box")));
}

TEST_F(ToolbarEditsTest, TheEditBoxPromptGoesWithTheFocusAndComesBackWhenEmpty) {
    const COLORREF kPrompt = RGB(10, 250, 200);
    editBox->SetPrompt(_T("Find"), kPrompt);
    BoxEdit()->SetWindowText(_T(""));
    Focus(ComboEdit());
    EXPECT_GT(Count(Pixels(*BoxEdit()), kPrompt), 0);
    Focus(BoxEdit());
    EXPECT_EQ(Count(Pixels(*BoxEdit()), kPrompt), 0);
    Focus(ComboEdit());  // focus loss: the prompt again
    EXPECT_GT(Count(Pixels(*BoxEdit()), kPrompt), 0);
}

// ---------------------------------------------------------------- both

TEST_F(ToolbarEditsTest, TheMouseMarksTheButtonHotUntilItLeavesAnUnfocusedEdit) {
    struct Case {
        BOOL focused;
        BOOL hotAfterLeaving;
    } cases[] = {{FALSE, FALSE}, {TRUE, TRUE}};
    for (const Case& c : cases) {
        Focus(c.focused ? (CWnd*)BoxEdit() : (CWnd*)second->GetEditBox());
        ctltest::MouseMove(*BoxEdit(), CPoint(5, 5));
        EXPECT_TRUE(editBox->IsHot());
        ctltest::MouseMove(*BoxEdit(), CPoint(5, 200));  // below the bar
        ctltest::Advance(300);
        EXPECT_EQ(editBox->IsHot(), c.hotAfterLeaving) << c.focused;
    }
    Focus(second->GetEditBox());
    ctltest::MouseMove(*ComboEdit(), CPoint(5, 5));
    EXPECT_TRUE(combo->IsHot());
    ctltest::MouseMove(*ComboEdit(), CPoint(5, 200));
    ctltest::Advance(300);
    EXPECT_FALSE(combo->IsHot());
}

TEST_F(ToolbarEditsTest, TheButtonsContextMenuIsShownForTheBar) {
    const CPoint at = ctltest::ToScreen(*ComboEdit(), CPoint(5, 5));
    auto contextMenu = [&](CWnd* edit) {
        edit->SendMessage(WM_CONTEXTMENU, (WPARAM)edit->GetSafeHwnd(), MAKELPARAM(at.x, at.y));
        Pump();
    };
    auto queueKeys = [](std::initializer_list<WORD> keys) {
        for (WORD k : keys) {
            TavKeyInput(k, TRUE);
            TavKeyInput(k, FALSE);
        }
    };
    auto commandsSeen = [this](UINT id) {
        int n = 0;
        for (const ctltest::Notice& n2 : owner.notices) n += n2.message == WM_COMMAND && LOWORD(n2.wParam) == id;
        return n;
    };
    // Without a manager the menu tracks at once: the first item is chosen
    // and its command goes through the bar to the owner.
    queueKeys({VK_DOWN, VK_RETURN});
    contextMenu(ComboEdit());
    EXPECT_EQ(commandsSeen(ID_EDIT_CUT), 1);
    editBox->SetContextMenuID(IDR_POPUP_EDIT);
    queueKeys({VK_DOWN, VK_DOWN, VK_RETURN});
    contextMenu(BoxEdit());
    EXPECT_EQ(commandsSeen(ID_EDIT_COPY), 1);
    // No id: the edit's own menu, none of the button's commands.
    combo->SetContextMenuID(0);
    queueKeys({VK_ESCAPE});
    contextMenu(ComboEdit());
    EXPECT_EQ(commandsSeen(ID_EDIT_CUT), 1);
    EXPECT_EQ(commandsSeen(ID_EDIT_COPY), 1);
    // With the layer's manager: its popup menu, open after the message.
    combo->SetContextMenuID(IDR_POPUP_EDIT);
    {
        CRuzaContextMenuManager manager;
        ComboEdit()->SendMessage(WM_CONTEXTMENU, (WPARAM)ComboEdit()->GetSafeHwnd(), MAKELPARAM(at.x, at.y));
        CRuzaPopupMenu* popup = OpenPopupMenu();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetMenuItemCount(), 3);
        popup->SendMessage(WM_CLOSE);
        Pump();
        EXPECT_EQ(OpenPopupMenu(), nullptr);
    }
}

// ---------------------------------------------------------------- bad input

TEST_F(ToolbarEditsTest, PastedControlCharactersAndHugeTextsKeepCopiesAndContentsWhole) {
    struct Case {
        std::wstring pasted;
        std::wstring kept;  // a single-line edit stops at the first line break
    } cases[] = {
        {L"tab\there", L"tab\there"},
        {L"bell\x07" L"esc\x1b" L"nul", L"bell\x07" L"esc\x1b" L"nul"},
        {L"first\r\nsecond", L"first"},
        {L"\nonly after", L""},
        {std::wstring(40000, L'w'), std::wstring(30000, L'w')},  // the edit's limit
    };
    for (const Case& c : cases) {
        PutClipboard(c.pasted);
        for (CWnd* edit : {(CWnd*)ComboEdit(), (CWnd*)BoxEdit()}) {
            Focus(edit);
            edit->SetWindowText(_T(""));
            Chord(VK_CONTROL, 'V');
            EXPECT_EQ(std::wstring((LPCTSTR)TextOf(edit)), c.kept) << c.kept.size();
        }
        EXPECT_EQ(std::wstring((LPCTSTR)editBox->GetContents()), c.kept);
        Focus(ComboEdit());
        Key(VK_RETURN);
        Pump();
        EXPECT_EQ(std::wstring((LPCTSTR)combo->m_strEdit), c.kept);
    }
    // A text longer than the limit given by the program stays whole.
    const std::wstring huge(100000, L'h');
    editBox->SetContents(huge.c_str());
    EXPECT_EQ(TextOf(BoxEdit()).GetLength(), 100000);
    Focus(BoxEdit());
    Key('Q');
    EXPECT_EQ(editBox->GetContents().GetLength(), 100000);  // the limit takes nothing
}

// The owner's handler of the combo's notice destroys the whole bar.
class ToolbarEditsDestroyTest : public ToolbarEditsTest {
protected:
    void DestroyOn(UINT code, WORD key) {
        owner.onNotice = [this, code](const ctltest::Notice& n) {
            if (n.message == WM_COMMAND && n.wParam == MAKEWPARAM(kCmdCombo, code) && bar.GetSafeHwnd() != NULL)
                bar.DestroyWindow();
        };
        Focus(ComboEdit());
        TypeText(L"q");
        Key(key);
        Pump();
        EXPECT_EQ(bar.GetSafeHwnd(), (HWND)NULL);
        owner.onNotice = nullptr;
    }
};

TEST_F(ToolbarEditsDestroyTest, OnTheEnterCommand) { DestroyOn(0, VK_RETURN); }

}  // namespace tbedittest

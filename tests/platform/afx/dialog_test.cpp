// Dialogs from templates: the modal loop with keyboard navigation and data
// exchange, validation failures, Escape, and a modeless dialog.
#include "afx/afx.h"
#include "controls/controls.h"

#include "data/dialog_ids.h"
#include "tests/FontProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// ---- the tests' controls
LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // The DLGC_STATIC answer marks the window as a label, so its mnemonic moves the focus to the
    // control after it instead of clicking it.
    if (msg == WM_GETDLGCODE) return DLGC_STATIC;
    return ::DefWindowProcW(h, msg, w, l);
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // Wanting characters keeps a typed letter from being taken as a mnemonic, and wanting arrows
    // keeps the arrow keys in the control. Tab is not claimed, so it still moves the focus.
    if (msg == WM_GETDLGCODE) return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    return ::DefWindowProcW(h, msg, w, l);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // Read again for each message, because BM_SETSTYLE can turn a plain push button into the
    // default one and back.
    DWORD type = (DWORD)::GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK;
    switch (msg) {
    case WM_GETDLGCODE:
        // The dialog code tells default from ordinary push buttons by these two answers when it
        // looks for the button that Return presses.
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case BM_GETCHECK:
        // A property that was not set reads as null, so an untouched button answers 0, unchecked.
        return (LRESULT)(UINT_PTR)::GetPropW(h, L"check");
    case BM_SETCHECK:
        ::SetPropW(h, L"check", (HANDLE)(UINT_PTR)w);
        return 0;
    // Replaces the type bits and keeps the rest of the style. WS_GROUP must survive, since the
    // radio button walk below depends on it.
    case BM_SETSTYLE:
        ::SetWindowLongW(h, GWL_STYLE, (LONG)((::GetWindowLongW(h, GWL_STYLE) & ~BS_TYPEMASK) | (w & BS_TYPEMASK)));
        return 0;
    // The check state changes before the parent hears of the click, so a command handler already
    // reads the new state.
    case BM_CLICK: {
        HWND parent = ::GetParent(h);
        if (type == BS_AUTOCHECKBOX) ::SendMessageW(h, BM_SETCHECK, ::SendMessageW(h, BM_GETCHECK, 0, 0) ? 0 : 1, 0);
        if (type == BS_AUTORADIOBUTTON) {
            // Check this one, clear the others of the group.
            HWND first = h;
            // Walks back to the window that starts the group, or to the first sibling if none has
            // WS_GROUP. If the group starts at IDC_R1, a click on IDC_R3 goes back to IDC_R1, and
            // the loop below then sets 0, 0, 1.
            while (!(::GetWindowLongW(first, GWL_STYLE) & WS_GROUP) && ::GetWindow(first, GW_HWNDPREV))
                first = ::GetWindow(first, GW_HWNDPREV);
            for (HWND c = first; c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
                // The next window with WS_GROUP belongs to another group. The first one is exempt,
                // as it normally carries the style itself.
                if (c != first && (::GetWindowLongW(c, GWL_STYLE) & WS_GROUP)) break;
                ::SendMessageW(c, BM_SETCHECK, c == h, 0);
            }
        }
        ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(h), BN_CLICKED), (LPARAM)h);
        return 0;
    }
    default:
        return ::DefWindowProcW(h, msg, w, l);
    }
}

// A combo box that keeps its strings and selection.
LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // One window procedure serves all combo boxes of the class, so strings and selections are kept
    // by window handle.
    static std::map<HWND, std::vector<CString>> items;
    static std::map<HWND, int> sel;
    switch (msg) {
    case CB_ADDSTRING:
        items[h].push_back((LPCTSTR)l);
        return (LRESULT)items[h].size() - 1;
    case CB_GETCOUNT:
        return (LRESULT)items[h].size();
    case CB_SETCURSEL:
        // The signed comparison lets -1 through, which clears the selection: -1 is stored, and
        // CB_GETCURSEL then answers -1, the value of CB_ERR. With two strings, 0 and 1 are
        // accepted and 2 is refused.
        if ((int)w >= (int)items[h].size()) return CB_ERR;
        sel[h] = (int)w;
        return (LRESULT)w;
    case CB_GETCURSEL:
        // Looking with count first matters: indexing an absent entry would create it with 0 and
        // report the first string as selected.
        return sel.count(h) ? sel[h] : CB_ERR;
    case CB_GETLBTEXT:
        // Here the index stays unsigned, so -1 becomes a huge number and is refused too.
        if (w >= items[h].size()) return CB_ERR;
        // The message carries no buffer length, so the caller's buffer must have room for the
        // whole string and its terminator.
        wcscpy((LPTSTR)l, items[h][w]);
        return items[h][w].GetLength();
    // Windows may reuse a handle, so the entries go with the window; otherwise a later combo box
    // could start with old strings.
    case WM_NCDESTROY:
        items.erase(h);
        sel.erase(h);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(h, msg, w, l);
}

// Runs before each test of the fixture but registers once per process, because a second
// registration of the same class name fails. A dialog whose template names these classes can't be
// created before this has run.
void RegisterControls() {
    static bool done = false;
    if (done) return;
    done = true;
    struct {
        LPCWSTR name;
        WNDPROC proc;
    } classes[] = {{L"TestStatic", StaticProc}, {L"TestEdit", EditProc}, {L"TestButton", ButtonProc}, {L"TestCombo", ComboProc}};
    for (auto& c : classes) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = c.name;
        // A failing ASSERT returns from the function it stands in, which is why this one returns
        // void.
        ASSERT_NE(::RegisterClassW(&wc), 0);
    }
}

const UINT WM_STEP = WM_APP + 1;

// A dialog that runs a script: each step checks the state, then posts one
// keyboard message to the focused control and the next step.
class CTestDlg : public CDialog {
public:
    // The initial values double as the expected contents of the controls. The radio value is an
    // index into the group, so 1 stands for IDC_R2.
    CString m_name = _T("Alice");
    int m_count = 5;
    int m_check = 1;
    int m_radio = 1;
    int m_pick = 1;
    std::vector<std::function<void(CTestDlg&)>> steps;
    // Index of the step to run next, and so also the number of steps already started; a test reads
    // it to see how far the script got.
    size_t next = 0;
    CWnd* ownerDuringRun = nullptr;
    // Starts as TRUE so that a later FALSE proves that OnInitDialog really looked at the owner.
    BOOL ownerEnabledDuringRun = TRUE;

    CTestDlg(CWnd* pParent = nullptr) : CDialog(IDD_TEST, pParent) {}

    int FocusId() const { return ::GetDlgCtrlID(::GetFocus()); }
    // Posted rather than sent: keyboard navigation happens in the message loop, which a sent
    // message would bypass. The target is the control that has the focus at the time of the call.
    void Key(WPARAM vk, UINT msg = WM_KEYDOWN) { ::PostMessageW(::GetFocus(), msg, vk, 0); }
    // Call it after Key: posted messages keep their order, so the next step sees what the key has
    // done.
    void Continue() { PostMessage(WM_STEP); }

protected:
    // Serves both directions: UpdateData(FALSE) fills the controls from the members,
    // UpdateData(TRUE) reads them back. The range check must directly follow the exchange of
    // m_count, because a failure is reported on the control exchanged last.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 0, 100);
        DDX_Check(pDX, IDC_CHECK, m_check);
        DDX_Radio(pDX, IDC_R1, m_radio);
        DDX_CBIndex(pDX, IDC_COMBO, m_pick);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // DoModal disables the owner before it creates the dialog, so the owner's state can be
        // sampled here.
        if (ownerDuringRun != nullptr) ownerEnabledDuringRun = ownerDuringRun->IsWindowEnabled();
        // The first step is posted, not called, so it runs from the message loop, after the
        // initial focus has been set. Without steps nothing is posted, which suits the modeless
        // tests.
        if (!steps.empty()) Continue();
        return TRUE;
    }
    void OnUpdateThree(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    LRESULT OnStep(WPARAM, LPARAM) {
        // The index moves on before the step's body runs, so a WM_STEP handled during a step would
        // get the following one. Messages beyond the last step are ignored.
        if (next < steps.size()) steps[next++](*this);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_MESSAGE(WM_STEP, &CTestDlg::OnStep)
    ON_UPDATE_COMMAND_UI(IDC_R3, &CTestDlg::OnUpdateThree)
END_MESSAGE_MAP()

struct Dialogs : ::testing::Test {
    void SetUp() override { RegisterControls(); }
};

// Eleven steps drive the dialog by posted keys, and ten of them record where the focus is. The
// list is compared after the loop has ended.
TEST_F(Dialogs, ModalKeyboardNavigationAndDataExchange) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                               200, nullptr, nullptr));
    CTestDlg dlg(&owner);
    dlg.ownerDuringRun = &owner;
    std::vector<int> focus;
    dlg.steps = {
        [&](CTestDlg& d) {
            // The controls show the members; focus is on the first tab stop.
            focus.push_back(d.FocusId());
            CString s;
            d.GetDlgItemText(IDC_NAME, s);
            EXPECT_EQ(s, _T("Alice"));
            d.GetDlgItemText(IDC_COUNT, s);
            EXPECT_EQ(s, _T("5"));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHECK), 1u);
            EXPECT_EQ(d.GetCheckedRadioButton(IDC_R1, IDC_R3), IDC_R2);
            EXPECT_EQ(d.SendDlgItemMessage(IDC_COMBO, CB_GETCOUNT), 2);  // initialisation data
            // Changes the controls, not the members. The members take "Bob" and 12 when the OK
            // button ends the dialog.
            d.SetDlgItemText(IDC_NAME, _T("Bob"));
            d.SetDlgItemText(IDC_COUNT, _T("12"));
            d.Key(VK_TAB);
            d.Continue();
        },
        [&](CTestDlg& d) { focus.push_back(d.FocusId()); d.Key(VK_TAB); d.Continue(); },
        [&](CTestDlg& d) { focus.push_back(d.FocusId()); d.Key(VK_TAB); d.Continue(); },
        [&](CTestDlg& d) { focus.push_back(d.FocusId()); d.Key(VK_DOWN); d.Continue(); },
        [&](CTestDlg& d) { focus.push_back(d.FocusId()); d.Key(VK_DOWN); d.Continue(); },
        [&](CTestDlg& d) {
            // Two presses of Down have led from IDC_R1 through IDC_R2 to IDC_R3, the last of the
            // group.
            focus.push_back(d.FocusId());
            d.Key(VK_DOWN);  // wraps inside the group
            d.Continue();
        },
        [&](CTestDlg& d) {
            focus.push_back(d.FocusId());
            d.Key('n', WM_CHAR);  // the label's mnemonic: focus to the control after it
            d.Continue();
        },
        [&](CTestDlg& d) {
            focus.push_back(d.FocusId());
            d.Key('c', WM_CHAR);  // typed into the edit control, which wants characters
            d.Continue();
        },
        [&](CTestDlg& d) {
            focus.push_back(d.FocusId());
            d.Key(VK_TAB);
            d.Continue();
        },
        [&](CTestDlg& d) {
            // Tab has moved from the name to the count, also an edit control. Alt characters are
            // looked up as mnemonics even though the control wants characters. This step records
            // no focus.
            d.Key('c', WM_SYSCHAR);  // Alt and the check box's mnemonic click it from the edit control
            d.Continue();
        },
        [&](CTestDlg& d) {
            focus.push_back(d.FocusId());
            // A check box is no push button, so Return goes to the default button. Its handler
            // ends the loop, hence no further step is posted.
            d.Key(VK_RETURN);  // the default button
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // In order: three Tabs, three Downs with the wrap to IDC_R1, the label's mnemonic, the typed
    // character that moved nothing, and the check box clicked by Alt.
    std::vector<int> want = {IDC_NAME, IDC_COUNT, IDC_CHECK, IDC_R1, IDC_R2,
                             IDC_R3,   IDC_R1,    IDC_NAME,  IDC_NAME, IDC_CHECK};
    EXPECT_EQ(focus, want);
    EXPECT_EQ(dlg.m_name, _T("Bob"));
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_EQ(dlg.m_check, 0);  // clicked off by its mnemonic
    EXPECT_EQ(dlg.m_radio, 0);  // the arrow wrapped round to "One"
    EXPECT_FALSE(dlg.ownerEnabledDuringRun);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // The owner takes the keyboard again.
    EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd);
    // The window is gone once DoModal returns, while the C++ object and its members can still be
    // read.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    owner.DestroyWindow();
}

TEST_F(Dialogs, EscapeCancelsWithoutTakingTheValues) {
    CTestDlg dlg;
    dlg.steps = {[](CTestDlg& d) {
        // The control must differ from the member first; otherwise an unchanged m_name would prove
        // nothing. Cancel ends the dialog without UpdateData(TRUE).
        d.SetDlgItemText(IDC_NAME, _T("changed"));
        d.Key(VK_ESCAPE);
    }};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_name, _T("Alice"));
}

TEST_F(Dialogs, FailedValidationKeepsTheDialogOpenOnTheControl) {
    // The failure is reported in a message box, answered at once here.
    static int prompts = 0;
    prompts = 0;
    TAVMESSAGEBOXPROC old = TavSetMessageBoxProc([](HWND, LPCTSTR, LPCTSTR, UINT) {
        ++prompts;
        return IDOK;
    });
    CTestDlg dlg;
    int focusAfterFailure = 0;
    dlg.steps = {
        [](CTestDlg& d) {
            // "12x" is not a whole number, so the exchange fails before the range check. The box
            // is answered while Return is being handled, and the next step then finds the dialog
            // still open.
            d.SetDlgItemText(IDC_COUNT, _T("12x"));
            d.Key(VK_RETURN);
            d.Continue();
        },
        [&](CTestDlg& d) {
            focusAfterFailure = d.FocusId();
            d.SetDlgItemText(IDC_COUNT, _T("300"));  // out of range
            d.Key(VK_RETURN);
            d.Continue();
        },
        [](CTestDlg& d) {
            // Blanks around the number are accepted, so this third try yields 42 and closes the
            // dialog.
            d.SetDlgItemText(IDC_COUNT, _T(" 42 "));
            d.Key(VK_RETURN);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    TavSetMessageBoxProc(old);
    EXPECT_EQ(focusAfterFailure, IDC_COUNT);
    // All three steps ran, so neither failure closed the dialog; the two prompts below belong to
    // "12x" and 300.
    EXPECT_EQ(dlg.next, 3u);
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_EQ(prompts, 2);
}

// No loop runs here: the script is empty and the test calls the dialog directly between Create and
// DestroyWindow.
TEST_F(Dialogs, ModelessDialogFromTemplate) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    EXPECT_FALSE(dlg.IsWindowVisible());  // the template has no WS_VISIBLE
    CString title;
    dlg.GetWindowText(title);
    EXPECT_EQ(title, _T("Test dialog"));
    EXPECT_NE(dlg.GetDlgItem(IDC_R3), nullptr);

    // Dialog units follow the template's font: 4 horizontal and 8 vertical
    // units are one average character.
    CRect rc(0, 0, 4, 8);
    dlg.MapDialogRect(&rc);
    EXPECT_GT(rc.Width(), 2);
    EXPECT_GT(rc.Height(), rc.Width());
    CRect ctl;
    dlg.GetDlgItem(IDC_NAME)->GetWindowRect(&ctl);
    // The control is 100 units wide. If 4 units came to 6 pixels, the expected width would be 100
    // * 6 / 4 = 150.
    EXPECT_EQ(ctl.Width(), ::MulDiv(100, rc.Width(), 4));

    dlg.m_name = _T("Carol");
    dlg.m_radio = 2;
    // FALSE writes the members to the controls, so index 2 checks the third radio button. TRUE
    // further down reads the controls back.
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_R1, IDC_R3), IDC_R3);
    dlg.SetDlgItemText(IDC_NAME, _T("Dave"));
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_name, _T("Dave"));
    EXPECT_EQ(dlg.m_radio, 2);
    // The low word holds the default button's id, the high word the flag that there is one.
    EXPECT_EQ(dlg.GetDefID(), MAKELONG(IDOK, DC_HASDEFID));

    // The dialog's initialisation data filled the combo box (8-bit text).
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_COMBO, CB_GETCOUNT), 2);
    // The combo box copies without a length check, so the buffer has to be larger than the longest
    // string.
    TCHAR item[32] = {0};
    dlg.SendDlgItemMessage(IDC_COMBO, CB_GETLBTEXT, 1, (LPARAM)item);
    EXPECT_STREQ(item, _T("Grün"));
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_COMBO, CB_GETCURSEL), 1);  // m_pick
    dlg.SendDlgItemMessage(IDC_COMBO, CB_SETCURSEL, 0);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_pick, 0);

    // Updating the controls through the dialog's handlers: an update
    // handler disables "Three"; the push buttons have command handlers.
    dlg.UpdateDialogControls(&dlg, TRUE);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_R3)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_R2)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    // Navigation skips disabled controls, so IDC_R3 must be enabled again before the group is
    // walked below.
    dlg.GetDlgItem(IDC_R3)->EnableWindow(TRUE);

    // Tab order helpers.
    CWnd* first = dlg.GetNextDlgTabItem(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDlgCtrlID(), IDC_NAME);
    // TRUE searches backwards, and from the first tab stop that wraps to the last one. The group
    // search below wraps from IDC_R1 to IDC_R3 in the same way.
    EXPECT_EQ(dlg.GetNextDlgTabItem(first, TRUE)->GetDlgCtrlID(), IDCANCEL);
    EXPECT_EQ(dlg.GetNextDlgGroupItem(dlg.GetDlgItem(IDC_R1), TRUE)->GetDlgCtrlID(), IDC_R3);

    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// A hidden modeless dialog leaves the activation and the focus where they
// were while it lives and when it goes; shown, it takes them, the focus on
// its first tab stop.
TEST_F(Dialogs, HiddenModelessDialogLeavesTheFrameActive) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), _T("f"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                               nullptr, nullptr));
    frame.SetFocus();
    ASSERT_EQ(::GetActiveWindow(), frame.m_hWnd);
    for (bool show : {false, true}) {
        SCOPED_TRACE(show ? "shown" : "hidden");
        CTestDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_TEST, &frame));
        // Holds in both rounds, since the dialog is still hidden at this point even when it is
        // shown later.
        EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);
        EXPECT_EQ(::GetFocus(), frame.m_hWnd);
        if (show) {
            dlg.ShowWindow(SW_SHOW);
            EXPECT_EQ(::GetActiveWindow(), dlg.m_hWnd);
            EXPECT_EQ(dlg.FocusId(), IDC_NAME);
        }
        dlg.DestroyWindow();
        EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);
        // After the shown round only the activation is checked, not which window has the focus.
        if (!show) EXPECT_EQ(::GetFocus(), frame.m_hWnd);
    }
    frame.DestroyWindow();
}

}  // namespace

namespace {

class CTestForm : public CFormView {
public:
    CString m_name = _T("Form");
    CTestForm() : CFormView(IDD_TEST) {}
    // A view normally deletes itself when its window is gone. This one lives on the stack, so that
    // must not happen.
    void PostNcDestroy() override {}  // a member of the test

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_name); }
};

TEST_F(Dialogs, FormViewIsAChildDialogInsideItsFrame) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                                nullptr, nullptr));
    class CPlainDoc : public CDocument {} doc;
    // The document is on the stack as well; with automatic deletion it would be deleted when its
    // last view leaves.
    doc.m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    CTestForm form;  // leaves the document when it goes
    // The context hands the document to the view during creation, and the rectangle given here
    // decides the size, as checked below.
    ASSERT_TRUE(form.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent,
                            AFX_IDW_PANE_FIRST, &context));
    EXPECT_EQ(form.GetParent(), &parent);
    EXPECT_EQ(form.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(form.GetStyle() & WS_CHILD);
    EXPECT_FALSE(form.GetStyle() & WS_CAPTION);
    EXPECT_TRUE(form.IsWindowVisible());
    EXPECT_EQ(form.GetDocument(), &doc);
    CRect rc;
    form.GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(400, 300));
    EXPECT_EQ(form.SendDlgItemMessage(IDC_COMBO, CB_GETCOUNT), 2);

    // The initial update copies the members to the controls, so "Form" is expected in the edit
    // control only after it.
    form.SendMessage(WM_INITIALUPDATE);
    CString s;
    form.GetDlgItemText(IDC_NAME, s);
    EXPECT_EQ(s, _T("Form"));

    // Keys inside the form navigate as in a dialog.
    form.GetDlgItem(IDC_NAME)->SetFocus();
    // No loop runs, so the Tab message is built by hand and offered to the windows from the
    // control up to the parent. TRUE means that one of them used it up.
    MSG msg{form.GetDlgItem(IDC_NAME)->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(parent.m_hWnd, &msg));
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_COUNT);

    form.DestroyWindow();
    EXPECT_EQ(form.m_hWnd, nullptr);
    parent.DestroyWindow();
}

TEST_F(Dialogs, InitialisationDataFillsARealComboBox) {
    // This test uses the library's own control classes instead of the small ones above.
    ASSERT_TRUE(TavRegisterControlClasses());
    CDialog dlg(IDD_INIT);
    ASSERT_TRUE(dlg.Create(IDD_INIT));
    CWnd* pCombo = dlg.GetDlgItem(IDC_REAL);
    ASSERT_NE(pCombo, nullptr);
    // The 8-bit strings arrive as text in order; the record for an embedded
    // control is passed over.
    ASSERT_EQ(pCombo->SendMessage(CB_GETCOUNT), 3);
    const wchar_t* want[] = {L"Red", L"Gr\u00fcn", L"Blue"};
    for (int i = 0; i < 3; i++) {
        wchar_t text[32] = {0};
        pCombo->SendMessage(CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        EXPECT_STREQ(text, want[i]);
    }
    dlg.DestroyWindow();
}

}  // namespace

namespace {

// A dialog that puts the focus on a control of its choice and says so by
// answering FALSE.
class CFocusDlg : public CTestDlg {
public:
    int focusAtStart = 0;

protected:
    // Calls CDialog's version directly, passing over CTestDlg's, and posts WM_STEP itself because
    // the script is empty. FALSE tells the dialog code not to move the focus to the first tab
    // stop.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        GetDlgItem(IDC_COUNT)->SetFocus();
        PostMessage(WM_STEP);
        return FALSE;
    }
    // Not virtual: it replaces the base handler because the message map of the derived class is
    // searched first. The focus must be read before EndDialog.
    LRESULT OnStep(WPARAM, LPARAM) {
        focusAtStart = FocusId();
        EndDialog(IDCANCEL);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFocusDlg, CTestDlg)
    ON_MESSAGE(WM_STEP, &CFocusDlg::OnStep)
END_MESSAGE_MAP()

}  // namespace

TEST_F(Dialogs, InitDialogAnsweringFalseKeepsTheFocusItChose) {
    CFocusDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.focusAtStart, IDC_COUNT);
}

namespace {

// A dialog that colours its own background.
class CColouredDlg : public CTestDlg {
public:
    // Belongs to the dialog because the handler gives out its bare handle, which has to stay valid
    // while the background is painted.
    CBrush brush{RGB(200, 10, 20)};

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        // Only the dialog's own background gets the brush; questions from the controls go on to
        // the base class.
        return nCtlColor == CTLCOLOR_DLG ? (HBRUSH)brush.GetSafeHandle()
                                           : CTestDlg::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredDlg, CTestDlg)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

}  // namespace

TEST_F(Dialogs, BackgroundIsTheDialogsOwnColourAnswer) {
    CColouredDlg coloured;
    CTestDlg plain;
    ASSERT_TRUE(coloured.Create(IDD_TEST));
    ASSERT_TRUE(plain.Create(IDD_TEST));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // With 32 bits per pixel the colour is stored exactly, so GetPixel can be compared with the
    // brush.
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    coloured.SendMessage(WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc());
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(200, 10, 20));
    plain.SendMessage(WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc());
    EXPECT_EQ(dc.GetPixel(2, 2), ::GetSysColor(COLOR_3DFACE));
    // GDI doesn't delete a bitmap that is selected into a DC, so the old one goes back in first.
    dc.SelectObject(old);
    coloured.DestroyWindow();
    plain.DestroyWindow();
}

// A dialog deletes the font its template made, never one a caller handed it
// with WM_SETFONT: that one still draws the same once the dialog is gone.
TEST_F(Dialogs, FontGivenToADialogOutlivesIt) {
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lstrcpyn(lf.lfFaceName, _T("Tahoma"), LF_FACESIZE);
    HFONT given = ::CreateFontIndirect(&lf);
    // Made from the same description, so the expected pixels can be drawn without using the font
    // under test.
    HFONT twin = ::CreateFontIndirect(&lf);
    const std::vector<COLORREF> expected = fontprobe::TextPixels(twin);

    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    // Fetched before WM_SETFONT replaces it; afterwards the test needs this handle to see whether
    // the font was deleted.
    HFONT own = (HFONT)dlg.SendMessage(WM_GETFONT);
    ASSERT_NE(own, nullptr);
    dlg.SendMessage(WM_SETFONT, (WPARAM)given, FALSE);
    EXPECT_EQ((HFONT)dlg.SendMessage(WM_GETFONT), given);
    dlg.DestroyWindow();

    LOGFONT read{};
    // GetObject returns the number of bytes for a live font and 0 for a deleted one, which tells
    // the two fonts apart.
    EXPECT_EQ(::GetObject(given, sizeof(read), &read), (int)sizeof(read));
    EXPECT_TRUE(fontprobe::TextPixels(given) == expected);
    EXPECT_EQ(::GetObject(own, sizeof(read), &read), 0);  // the template's font went with the dialog
    ::DeleteObject(given);
    ::DeleteObject(twin);
}

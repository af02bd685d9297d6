// Property sheets: a modal sheet whose pages turn by keyboard (and by
// clicking their tabs), a page that refuses to be left, the Apply button
// following the pages' changes, a wizard going Back, Next and Finish, and a
// modeless sheet whose pages are created when first shown.
#include "afx/afx.h"
#include "controls/controls.h"
#include "controls/tab.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Drives property sheets with synthetic input or direct calls and compares page windows, buttons,
// focus and callbacks with what is expected. The modal tests give CScriptSheet a list of steps
// before DoModal; each step checks what the previous step's input did, then sends the input for
// the next. The modeless tests call Create and check in place, running PumpSheet where painting or
// input must settle first. CLogPage writes activations to the shared g_log, which SetUp empties,
// so a test can compare the exact order of calls across its pages.
enum {
    IDD_GENERAL = 200,
    IDD_ADVANCED = 201,
    IDD_EXTRA = 202,
    IDC_ENABLE = 2001,
    IDC_FAST = 2002,
    IDC_SAFE = 2003,
    IDC_WIDE = 2004,
};

// One log for the pages of a test, so that the order between pages shows. "+name" is an
// activation; "-name" is a request to leave, logged whether or not the page agrees.
std::vector<CString> g_log;

class CLogPage : public CPropertyPage {
public:
    CLogPage(UINT nID, LPCTSTR name) : CPropertyPage(nID), m_name(name) {}
    CString m_name;
    // FALSE makes OnKillActive refuse, which keeps the page active.
    BOOL m_bAllowLeave = TRUE;
    // Handed back by OnWizardNext: 0 lets the wizard go on to the following page, and a page's
    // dialog ID sends it to that page instead.
    LRESULT m_nextResult = 0;
    int m_applies = 0;
    int m_resets = 0;

    BOOL OnSetActive() override {
        g_log.push_back(_T("+") + m_name);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        g_log.push_back(_T("-") + m_name);
        // The log entry is already written when the answer is worked out, so refusals show in
        // g_log too. On a refusal the base class is not called at all.
        return m_bAllowLeave && CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        ++m_applies;
        return CPropertyPage::OnApply();
    }
    void OnReset() override { ++m_resets; }
    LRESULT OnWizardNext() override { return m_nextResult; }
};

// A sheet that runs a script: each step runs when the queue has drained
// (WM_KICKIDLE of the modal loop) and posts the input for the next one.
class CScriptSheet : public CPropertySheet {
public:
    explicit CScriptSheet(LPCTSTR caption) : CPropertySheet(caption) {}
    // The steps capture locals of the test by reference. That holds because DoModal runs them and
    // returns before those locals go out of scope.
    std::vector<std::function<void(CScriptSheet&)>> steps;
    // Index of the step to run next. It keeps its value after DoModal, so a test can compare it
    // with steps.size() to prove that no step was left out.
    size_t next = 0;

    int FocusId() const { return ::GetDlgCtrlID(::GetFocus()); }
    HWND Focus() const { return ::GetFocus(); }
    // The modifiers go down before the key and come up after it, so the key is seen with them
    // held. The effect is checked in the following step, not right after the call.
    static void Key(WORD vk, BOOL ctrl = FALSE, BOOL shift = FALSE) {
        if (ctrl) TavKeyInput(VK_CONTROL, TRUE);
        if (shift) TavKeyInput(VK_SHIFT, TRUE);
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        if (shift) TavKeyInput(VK_SHIFT, FALSE);
        if (ctrl) TavKeyInput(VK_CONTROL, FALSE);
    }
    void Click(int nID) {
        // Screen coordinates, as TavMouseInput takes them. Like Key, this only sends the input;
        // the button's reaction is for the next step to check.
        CRect r;
        ::GetWindowRect(::GetDlgItem(m_hWnd, nID), &r);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, r.CenterPoint().x, r.CenterPoint().y);
        TavMouseInput(MOUSEEVENTF_LEFTUP, r.CenterPoint().x, r.CenterPoint().y);
    }

protected:
    LRESULT OnKickIdle(WPARAM, LPARAM lCount) {
        // A count of 0 marks the first idle call after messages were handled, so one step runs per
        // idle period. The index moves on before the step's body runs, so a step is not entered
        // twice.
        if (lCount == 0 && next < steps.size()) {
            steps[next++](*this);
            // Wakes the loop again. Without it, a step that sends no input, such as one that only
            // sets the wizard buttons, could leave the loop waiting and the next step would not
            // run.
            PostMessage(WM_NULL);
        }
        // FALSE ends the idle work for this round; the loop then waits for a message, which the
        // WM_NULL above supplies.
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptSheet, CPropertySheet)
    ON_MESSAGE(WM_KICKIDLE, &CScriptSheet::OnKickIdle)
END_MESSAGE_MAP()

struct PropertySheets : ::testing::Test {
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no sheet is built without its
        // control classes.
        ASSERT_TRUE(TavRegisterControlClasses());
        TavResetInput();
        g_log.clear();
    }
};

// The active index goes 0, 1, 1 (refused), 0, 2 over the steps; the focus IDs and g_log gathered
// on the way are compared after DoModal has returned.
TEST_F(PropertySheets, ModalSheetTurnsPagesByKeyboardAndHonoursAVeto) {
    CLogPage general(IDD_GENERAL, _T("general")), advanced(IDD_ADVANCED, _T("advanced")),
        extra(IDD_EXTRA, _T("extra"));
    CScriptSheet sheet(_T("Options"));
    sheet.AddPage(&general);
    sheet.AddPage(&advanced);
    sheet.AddPage(&extra);
    std::vector<int> focus;
    CRect pageRect, sheetClient, okRect;
    sheet.steps = {
        [&](CScriptSheet& s) {
            // Only the first page exists; the others wait for their turn.
            EXPECT_NE(general.m_hWnd, nullptr);
            EXPECT_EQ(advanced.m_hWnd, nullptr);
            EXPECT_EQ(extra.m_hWnd, nullptr);
            EXPECT_EQ(s.GetActiveIndex(), 0);
            CString title;
            s.GetWindowText(title);
            EXPECT_EQ(title, _T("Options"));
            // Apply starts disabled, OK is the default button.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(s.m_hWnd, ID_APPLY_NOW)));
            EXPECT_EQ(LOWORD(s.SendMessage(DM_GETDEFID)), IDOK);
            // Pages sit above the buttons and are as large as the largest page.
            general.GetWindowRect(&pageRect);
            ::GetWindowRect(::GetDlgItem(s.m_hWnd, IDOK), &okRect);
            // The expected size is in dialog units, and the sheet converts it to pixels with its
            // own font, so the check does not depend on a fixed pixel size.
            CRect big(0, 0, 220, 120);
            s.MapDialogRect(&big);
            EXPECT_EQ(pageRect.Size(), big.Size());
            EXPECT_LE(pageRect.bottom, okRect.top);
            // Tab walks into the page (a control parent) and out to the buttons.
            general.GetDlgItem(IDC_ENABLE)->SetFocus();
            // Recorded before the Tab is sent, so this is the starting control; the next two steps
            // record where each Tab led.
            focus.push_back(s.FocusId());
            s.Key(VK_TAB);
        },
        [&](CScriptSheet& s) {
            focus.push_back(s.FocusId());
            s.Key(VK_TAB);
        },
        [&](CScriptSheet& s) {
            // The second Tab has left the page, so this records IDOK. The focus is then put back
            // into the page, so that the turn hides the window holding it.
            focus.push_back(s.FocusId());
            // Ctrl+Tab turns to the next page.
            general.GetDlgItem(IDC_FAST)->SetFocus();
            s.Key(VK_TAB, TRUE);
        },
        [&](CScriptSheet& s) {
            EXPECT_EQ(s.GetActiveIndex(), 1);
            EXPECT_NE(advanced.m_hWnd, nullptr);
            EXPECT_TRUE(advanced.IsWindowVisible());
            EXPECT_FALSE(general.IsWindowVisible());
            // The focus left the hidden page for the new one.
            focus.push_back(s.FocusId());
            advanced.m_bAllowLeave = FALSE;
            s.Key(VK_NEXT, TRUE);  // Ctrl+PgDn: refused by the page
        },
        [&](CScriptSheet& s) {
            EXPECT_EQ(s.GetActiveIndex(), 1);
            // A direct call is refused just like the key and reports it at once. It asks the page
            // again, which adds another "-advanced" to the log.
            EXPECT_EQ(s.SetActivePage(2), FALSE);
            advanced.m_bAllowLeave = TRUE;
            s.Key(VK_TAB, TRUE, TRUE);  // Ctrl+Shift+Tab goes back
        },
        [&](CScriptSheet& s) {
            EXPECT_EQ(s.GetActiveIndex(), 0);
            s.Key(VK_PRIOR, TRUE);  // Ctrl+PgUp wraps round to the last page
        },
        [&](CScriptSheet& s) {
            // One step back from index 0 of three pages gives index 2. This is the first visit to
            // that page, so its window is created here.
            EXPECT_EQ(s.GetActiveIndex(), 2);
            EXPECT_NE(extra.m_hWnd, nullptr);
            // A change enables Apply; Apply applies every created page and
            // disables itself again.
            extra.SetModified(TRUE);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(s.m_hWnd, ID_APPLY_NOW)));
            s.Click(ID_APPLY_NOW);
        },
        [&](CScriptSheet& s) {
            // The first two pages are hidden by now but have windows, so Apply reaches them as
            // well as the visible one.
            EXPECT_EQ(general.m_applies, 1);
            EXPECT_EQ(advanced.m_applies, 1);
            EXPECT_EQ(extra.m_applies, 1);
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(s.m_hWnd, ID_APPLY_NOW)));
            s.Click(IDOK);
        },
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Guards against a sheet that closes early: the remaining steps would not run, and their
    // expectations would go unchecked without a failure.
    EXPECT_EQ(sheet.next, sheet.steps.size());
    // In order: the starting control, after one Tab, after two Tabs, and the control on the second
    // page that took the focus when the page turned.
    std::vector<int> wantFocus = {IDC_ENABLE, IDC_FAST, IDOK, IDC_SAFE};
    EXPECT_EQ(focus, wantFocus);
    EXPECT_EQ(general.m_applies, 2);  // Apply, then OK
    // The windows are gone once DoModal returns, but the page objects belong to the test, so their
    // counters can still be read.
    EXPECT_EQ(general.m_hWnd, nullptr);
    // The three "-advanced" in a row are the refused Ctrl+PgDn, the refused SetActivePage(2) and
    // the allowed Ctrl+Shift+Tab. The two "-extra" at the end come from Apply and OK, which each
    // ask the active page before applying.
    std::vector<CString> wantLog = {_T("+general"), _T("-general"), _T("+advanced"), _T("-advanced"), _T("-advanced"),
                                    _T("-advanced"), _T("+general"),  _T("-general"), _T("+extra"),    _T("-extra"),    _T("-extra")};
    EXPECT_EQ(g_log, wantLog);
}

TEST_F(PropertySheets, ClickOnATabTurnsThePage) {
    CLogPage general(IDD_GENERAL, _T("general")), advanced(IDD_ADVANCED, _T("advanced"));
    CScriptSheet sheet(_T("Options"));
    sheet.AddPage(&general);
    sheet.AddPage(&advanced);
    bool tabs = false;
    sheet.steps = {
        [&](CScriptSheet& s) {
            CWnd* pTab = s.GetTabControl();
            // Remembered for after the loop. The sheet must be cancelled before the test can be
            // skipped, otherwise DoModal would not return.
            tabs = pTab != nullptr;
            if (!tabs) {
                s.Click(IDCANCEL);
                return;
            }
            RECT r{};
            // Index 1 is the second page's tab. The rectangle is in the tab control's client
            // coordinates, so its centre is converted to screen coordinates before the press.
            pTab->SendMessage(0x1300 + 10 /* TCM_GETITEMRECT */, 1, (LPARAM)&r);
            CPoint pt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            pTab->ClientToScreen(&pt);
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, pt.x, pt.y);
            TavMouseInput(MOUSEEVENTF_LEFTUP, pt.x, pt.y);
        },
        [&](CScriptSheet& s) {
            EXPECT_EQ(s.GetActiveIndex(), 1);
            EXPECT_TRUE(advanced.IsWindowVisible());
            s.Click(IDCANCEL);
        },
    };
    // Holds with and without a tab control, as either route ends in a click on Cancel.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    if (!tabs) GTEST_SKIP() << "no SysTabControl32 class registered";
    // Cancel resets both pages, the hidden first one included, because both were created.
    EXPECT_EQ(general.m_resets, 1);
    EXPECT_EQ(advanced.m_resets, 1);
}

// The active index goes 0, 2, 1: Next jumps over the second page, Back then shows it, and Finish
// is pressed there.
TEST_F(PropertySheets, WizardGoesBackNextAndFinish) {
    CLogPage one(IDD_GENERAL, _T("one")), two(IDD_ADVANCED, _T("two")), three(IDD_EXTRA, _T("three"));
    CScriptSheet sheet(_T("Repair"));
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.AddPage(&three);
    sheet.SetWizardMode();
    // The buttons are looked up at each call, since the sheet has a window only while DoModal
    // runs.
    auto visible = [&](int nID) { return ::IsWindowVisible(::GetDlgItem(sheet.m_hWnd, nID)) != FALSE; };
    auto enabled = [&](int nID) { return ::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, nID)) != FALSE; };
    sheet.steps = {
        [&](CScriptSheet& s) {
            // No tabs (the tab control is there, hidden) and no OK in a wizard.
            ASSERT_NE(s.GetTabControl(), nullptr);
            EXPECT_FALSE(s.GetTabControl()->IsWindowVisible());
            EXPECT_EQ(::GetDlgItem(s.m_hWnd, IDOK), nullptr);
            EXPECT_NE(::GetDlgItem(s.m_hWnd, AFX_IDC_WIZARD_LINE), nullptr);
            EXPECT_EQ(s.GetActiveIndex(), 0);
            // Only Next is allowed, so the next step expects Back disabled, Finish hidden and Next
            // as the default button.
            s.SetWizardButtons(PSWIZB_NEXT);
        },
        [&](CScriptSheet& s) {
            EXPECT_FALSE(enabled(ID_WIZBACK));
            EXPECT_TRUE(enabled(ID_WIZNEXT));
            EXPECT_FALSE(visible(ID_WIZFINISH));
            EXPECT_EQ(LOWORD(s.SendMessage(DM_GETDEFID)), ID_WIZNEXT);
            // Any value but 0 would name a target; this is the third page's dialog ID, so the
            // active index goes from 0 straight to 2 and the second page gets no window.
            one.m_nextResult = IDD_EXTRA;  // skip the second page
            s.Click(ID_WIZNEXT);
        },
        [&](CScriptSheet& s) {
            EXPECT_EQ(s.GetActiveIndex(), 2);
            EXPECT_EQ(two.m_hWnd, nullptr);
            s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        },
        [&](CScriptSheet& s) {
            // Finish takes Next's place and Enter presses it.
            EXPECT_FALSE(visible(ID_WIZNEXT));
            EXPECT_TRUE(visible(ID_WIZFINISH));
            EXPECT_EQ(LOWORD(s.SendMessage(DM_GETDEFID)), ID_WIZFINISH);
            s.Click(ID_WIZBACK);
        },
        [&](CScriptSheet& s) {
            // Back goes to the page before in sheet order, from 2 to 1, and not to the page the
            // wizard came from, which was 0.
            EXPECT_EQ(s.GetActiveIndex(), 1);
            EXPECT_TRUE(two.IsWindowVisible());
            // Finish is offered on the middle page, so the wizard can end before its last page.
            s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        },
        [&](CScriptSheet& s) {
            // Enter presses the default button.
            ::SetFocus(::GetDlgItem(two.m_hWnd, IDC_SAFE));
            ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
        },
    };
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(sheet.next, sheet.steps.size());
    // "-three" comes from Back. There is no "-two" at the end: Finish closes the wizard without
    // calling OnKillActive on the page.
    std::vector<CString> want = {_T("+one"), _T("-one"), _T("+three"), _T("-three"), _T("+two")};
    EXPECT_EQ(g_log, want);
}

TEST_F(PropertySheets, EscapeAsksThePageAndCancels) {
    class CStubbornPage : public CLogPage {
    public:
        using CLogPage::CLogPage;
        // The answer to OnQueryCancel; while it is FALSE the sheet has to stay open.
        BOOL m_bMayCancel = FALSE;
        int m_asked = 0;
        BOOL OnQueryCancel() override {
            ++m_asked;
            return m_bMayCancel;
        }
    } page(IDD_GENERAL, _T("general"));
    CScriptSheet sheet(_T("Options"));
    sheet.AddPage(&page);
    sheet.steps = {
        [&](CScriptSheet& s) { ::PostMessageW(::GetDlgItem(page.m_hWnd, IDC_ENABLE), WM_KEYDOWN, VK_ESCAPE, 0); },
        [&](CScriptSheet& s) {
            EXPECT_EQ(page.m_asked, 1);
            EXPECT_TRUE(s.IsWindowVisible());
            page.m_bMayCancel = TRUE;
            // Cancelling by call asks the page just as Escape did, so m_asked goes from 1 to 2.
            // Only this accepted attempt resets the page.
            s.PressButton(PSBTN_CANCEL);
        },
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(page.m_asked, 2);
    EXPECT_EQ(page.m_resets, 1);
}

TEST_F(PropertySheets, ModelessSheetCreatesPagesWhenShown) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                               200, nullptr, nullptr));
    CLogPage general(IDD_GENERAL, _T("general")), advanced(IDD_ADVANCED, _T("advanced"));
    CPropertySheet sheet(_T("Tools"));
    sheet.EnableStackedTabs(FALSE);
    sheet.AddPage(&general);
    // Before the sheet has a window, this only chooses the page to start with, and it still
    // reports success.
    EXPECT_TRUE(sheet.SetActivePage(0));
    // A style of -1 asks for the sheet's default style instead of naming one.
    ASSERT_TRUE(sheet.Create(&owner, (DWORD)-1, 0));
    EXPECT_TRUE(sheet.IsWindowVisible());
    EXPECT_TRUE(owner.IsWindowEnabled());  // modeless: the owner stays usable
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_MODELESS);
    EXPECT_EQ(sheet.GetActivePage(), &general);
    EXPECT_EQ((HWND)sheet.SendMessage(PSM_GETCURRENTPAGEHWND), general.m_hWnd);

    // A page added to the live sheet comes with a tab and no window yet.
    sheet.AddPage(&advanced);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(advanced.m_hWnd, nullptr);
    EXPECT_TRUE(sheet.SetActivePage(&advanced));
    EXPECT_NE(advanced.m_hWnd, nullptr);
    // Compares CWnd pointers, not handles: the page's parent must map back to the very sheet
    // object of the test.
    EXPECT_EQ(advanced.GetParent(), &sheet);
    // This style lets Tab move into the page's controls instead of treating the page as one stop.
    EXPECT_TRUE(advanced.GetExStyle() & WS_EX_CONTROLPARENT);
    // WS_CAPTION consists of two style bits, so this fails if the page keeps either the border or
    // the dialog frame.
    EXPECT_FALSE(advanced.GetStyle() & WS_CAPTION);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);

    // Removing the active page shows its neighbour.
    sheet.RemovePage(1);
    EXPECT_EQ(advanced.m_hWnd, nullptr);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(general.IsWindowVisible());

    // OK applies and closes the modeless window.
    EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(general.m_applies, 1);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(general.m_hWnd, nullptr);
}

TEST_F(PropertySheets, CancelToCloseAndPropertiesTitle) {
    CLogPage general(IDD_GENERAL, _T("general"));
    CPropertySheet sheet;
    sheet.SetTitle(_T("Report"), PSH_PROPTITLE);
    sheet.AddPage(&general);
    // Set before Create, so that the sheet is built with the flag in place.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION, 0));
    // Buttons the header leaves out are there, hidden: Apply (PSH_NOAPPLYNOW)
    // and Help (no PSH_HASHELP); a change does not bring Apply back.
    HWND hApply = ::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW), hHelp = ::GetDlgItem(sheet.m_hWnd, IDHELP);
    ASSERT_NE(hApply, nullptr);
    ASSERT_NE(hHelp, nullptr);
    EXPECT_FALSE(::IsWindowVisible(hApply));
    EXPECT_FALSE(::IsWindowVisible(hHelp));
    general.SetModified();
    EXPECT_FALSE(::IsWindowEnabled(hApply));
    // The shown buttons end at the right edge where Help would have been.
    CRect cancel, help;
    ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, IDCANCEL), &cancel);
    ::GetWindowRect(hHelp, &help);
    EXPECT_EQ(cancel.right, help.right);
    CString title;
    sheet.GetWindowText(title);
    EXPECT_EQ(title, _T("Properties for Report"));
    // Tells the sheet that Cancel can no longer undo the changes: OK turns into Close and Cancel
    // is disabled.
    general.CancelToClose();
    CString ok;
    ::GetWindowTextW(::GetDlgItem(sheet.m_hWnd, IDOK), ok.GetBuffer(32), 32);
    ok.ReleaseBuffer();
    EXPECT_EQ(ok, _T("Close"));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, IDCANCEL)));
    sheet.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(PropertySheets, StackedRowsOfTabsStayAboveThePages) {
    // Ten pages with long titles need more than one row in a narrow sheet.
    std::vector<std::unique_ptr<CLogPage>> pages;
    std::vector<CString> titles;
    CPropertySheet sheet(_T("Many"));
    for (int i = 0; i < 10; i++) {
        titles.push_back(CString(_T("Settings of part ")) + CString((wchar_t)('A' + i)));
        // The sheet keeps being given raw page pointers while the vector grows. Holding each page
        // through unique_ptr keeps its address fixed when the vector moves its elements.
        pages.push_back(std::make_unique<CLogPage>(IDD_ADVANCED, titles.back()));
        // With this flag the tab takes its text from pszTitle, which makes the ten titles long and
        // distinct, from "Settings of part A" to "Settings of part J".
        pages.back()->m_psp.dwFlags |= PSP_USETITLE;
        pages.back()->m_psp.pszTitle = titles.back();
        sheet.AddPage(pages.back().get());
    }
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION, 0));
    CWnd* pTab = sheet.GetTabControl();
    ASSERT_NE(pTab, nullptr);
    EXPECT_TRUE(pTab->GetStyle() & TCS_MULTILINE);
    EXPECT_EQ(pTab->SendMessage(TCM_GETITEMCOUNT), 10);
    EXPECT_GT(pTab->SendMessage(TCM_GETROWCOUNT), 1);
    CRect page, tab;
    pages[0]->GetWindowRect(&page);
    pTab->GetWindowRect(&tab);
    for (int i = 0; i < 10; i++) {
        CRect item;
        ASSERT_TRUE(pTab->SendMessage(TCM_GETITEMRECT, (WPARAM)i, (LPARAM)&item));
        pTab->ClientToScreen(&item);
        // Each tab is checked, not just the last, because the tabs lie in several rows and the
        // lowest row could hold any of them.
        EXPECT_LE(item.bottom, page.top) << "tab " << i;
    }
    // The page lies inside the tab control, which lies above the buttons.
    CRect inter;
    // The intersection equals the page only if the page lies wholly inside the tab control; a
    // partial overlap would give a smaller rectangle.
    EXPECT_TRUE(inter.IntersectRect(&page, &tab) && inter == page);
    CRect ok;
    ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, IDOK), &ok);
    EXPECT_LE(tab.bottom, ok.top);
    sheet.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(PropertySheets, ReactivatedPageFollowsTheMovedTabControl) {
    CLogPage general(IDD_GENERAL, _T("general"));
    CPropertySheet sheet(_T("Moving"));
    sheet.AddPage(&general);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION, 0));
    CWnd* pTab = sheet.GetTabControl();
    ASSERT_NE(pTab, nullptr);
    CRect tab;
    pTab->GetWindowRect(&tab);
    // Converted because SetWindowPos places a child in its parent's client coordinates; the page
    // is converted the same way so the two can be compared.
    sheet.ScreenToClient(&tab);
    CRect page;
    general.GetWindowRect(&page);
    sheet.ScreenToClient(&page);
    // Move the tab control 10 pixels right and make it 20 pixels taller.
    pTab->SetWindowPos(nullptr, tab.left + 10, tab.top, tab.Width(), tab.Height() + 20, SWP_NOZORDER);
    // Page 0 is already active, so this must not return early: activating it again has to fit the
    // page to the tab control's new place.
    EXPECT_TRUE(sheet.SetActivePage(0));
    CRect moved;
    general.GetWindowRect(&moved);
    sheet.ScreenToClient(&moved);
    EXPECT_EQ(moved.left, page.left + 10);
    EXPECT_EQ(moved.top, page.top);
    EXPECT_EQ(moved.Width(), page.Width());
    EXPECT_EQ(moved.Height(), page.Height() + 20);
    sheet.DestroyWindow();
}

}  // namespace

namespace {

// Runs what waits, through the pre-translation of the windows concerned.
void PumpSheet() {
    MSG msg;
    // Returns as soon as the queue is empty instead of waiting, so a test can call it between two
    // checks.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Offers the message to the window it is for and then to its parents. A message one of
        // them handles must not be dispatched as well, or it would act twice.
        if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The shown page lies over the tab control's display area: the tab control
// repainting never covers it, and presses there reach the page's controls.
TEST_F(PropertySheets, ShownPageStaysOverTheTabControlForPaintAndPresses) {
    CLogPage general(IDD_GENERAL, _T("general")), advanced(IDD_ADVANCED, _T("advanced"));
    CPropertySheet sheet(_T("Options"));
    sheet.AddPage(&general);
    sheet.AddPage(&advanced);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
    CWnd* pTab = sheet.GetTabControl();
    ASSERT_NE(pTab, nullptr);
    PumpSheet();
    // Both pages are tested because they arrive differently: the first is created with the sheet,
    // the second when it is turned to.
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page == 0 ? "first page" : "second page, after turning");
        if (page == 1) {
            ASSERT_TRUE(sheet.SetActivePage(1));
        }
        PumpSheet();
        CPropertyPage& shown = page == 0 ? (CPropertyPage&)general : (CPropertyPage&)advanced;
        HWND box = ::GetDlgItem(shown.m_hWnd, page == 0 ? IDC_ENABLE : IDC_SAFE);
        ASSERT_NE(box, nullptr);
        // The tab order is kept: the tab control first, then the page.
        EXPECT_EQ(::GetNextDlgTabItem(sheet.m_hWnd, pTab->m_hWnd, FALSE), box);

        CRect rectBox;
        ::GetWindowRect(box, &rectBox);
        // One point serves the paint check and the press, 6 pixels in from the control's left edge
        // and halfway down.
        const CPoint inBox(rectBox.left + 6, rectBox.CenterPoint().y);
        ::RedrawWindow(shown.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HDC screen = ::GetDC(nullptr);
        const COLORREF drawn = ::GetPixel(screen, inBox.x, inBox.y);
        // Repaints the tab control without RDW_ALLCHILDREN, after the page has drawn. If the tab
        // control painted beneath the page's area without being clipped, this pixel would change.
        pTab->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const COLORREF afterTab = ::GetPixel(screen, inBox.x, inBox.y);
        ::ReleaseDC(nullptr, screen);
        EXPECT_EQ(afterTab, drawn) << "the tab control painted over the page";

        EXPECT_EQ(::WindowFromPoint(inBox), box);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, inBox.x, inBox.y);
        TavMouseInput(MOUSEEVENTF_LEFTUP, inBox.x, inBox.y);
        PumpSheet();
        EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "the press reached the page";
    }
    // The tabs themselves still take their presses.
    RECT item{};
    pTab->SendMessage(TCM_GETITEMRECT, 0, (LPARAM)&item);
    CPoint onTab((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    pTab->ClientToScreen(&onTab);
    EXPECT_EQ(::WindowFromPoint(onTab), pTab->m_hWnd);
    sheet.DestroyWindow();
}

// A page that places itself when it is shown (as the layer's pages beside a
// header band do) keeps that place.
TEST_F(PropertySheets, PagePlacedOnSetActiveKeepsItsPlace) {
    class CPlacingPage : public CLogPage {
    public:
        using CLogPage::CLogPage;
        CRect placed;
        BOOL OnSetActive() override {
            CRect rect;
            GetWindowRect(&rect);
            // MoveWindow below takes coordinates of the parent's client area.
            GetParent()->ScreenToClient(&rect);
            // Moves the top down 12 and the bottom up 4, so the page ends 16 pixels shorter than
            // the sheet made it.
            rect.top += 12;
            rect.bottom -= 4;
            MoveWindow(&rect);
            // Read back in screen coordinates, the form in which the test later reads the page's
            // rectangle.
            GetWindowRect(&placed);
            return CLogPage::OnSetActive();
        }
    };
    // Run in both modes, because the second page is reached by PressButton in a wizard and by
    // SetActivePage with tabs.
    for (BOOL wizard : {TRUE, FALSE}) {
        SCOPED_TRACE(wizard ? "wizard" : "tabs");
        CPlacingPage one(IDD_GENERAL, _T("one")), two(IDD_ADVANCED, _T("two"));
        CPropertySheet sheet(_T("Repair"));
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        if (wizard) sheet.SetWizardMode();
        ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
        PumpSheet();
        CRect rect;
        one.GetWindowRect(&rect);
        // Fails if the sheet lays the page out again after OnSetActive has placed it.
        EXPECT_EQ(rect, one.placed);
        if (wizard) sheet.SetWizardButtons(PSWIZB_NEXT);
        PumpSheet();
        if (wizard)
            sheet.PressButton(PSBTN_NEXT);
        else
            sheet.SetActivePage(1);
        PumpSheet();
        ASSERT_EQ(sheet.GetActiveIndex(), 1);
        two.GetWindowRect(&rect);
        EXPECT_EQ(rect, two.placed);
        EXPECT_TRUE(two.IsWindowVisible());
        sheet.DestroyWindow();
    }
}

}  // namespace

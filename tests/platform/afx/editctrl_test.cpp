// CEdit and CRichEditCtrl over the control classes.
#include "afx/afx.h"
#include "afx/ctrlview.h"
#include "afx/editctrl.h"
#include "controls/controls.h"
#include "tests/platform/afx/parent_fixture.h"

#include <gtest/gtest.h>

namespace {

// A rich edit that reads its text back when the parent reflects EN_CHANGE,
// as the ribbon's edit does.
class ReflectingRich : public CRichEditCtrl {
public:
    CString last;
    int changes = 0;

protected:
    // Runs while the notification is still being sent, so the control must already hold the new
    // text when EN_CHANGE goes out.
    BOOL OnChange() {
        ++changes;
        GetWindowText(last);
        return FALSE;  // the parent may see it too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingRich, CRichEditCtrl)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &ReflectingRich::OnChange)
END_MESSAGE_MAP()

// The wizard's instruction area: bold toggled on the selection.
class BoldRich : public CRichEditCtrl {
public:
    // The getter returns a mask of the attributes that are the same over the whole selection. With
    // CFM_BOLD in it the bit is flipped; without it the selection is mixed, and setting the bit
    // makes all of it bold.
    void ToggleBold() {
        CHARFORMAT cf{};
        cf.dwMask = CFM_BOLD;
        DWORD mask = GetSelectionCharFormat(cf);
        if (mask & CFM_BOLD)
            cf.dwEffects ^= CFE_BOLD;
        else
            cf.dwEffects |= CFE_BOLD;
        // The getter has filled the mask with other attributes too. Narrowing it again keeps the
        // setter from spreading face, size or colour over the selection.
        cf.dwMask = CFM_BOLD;
        SetSelectionCharFormat(cf);
    }
};

class EditCtrlTest : public atest::ParentWndTest {
protected:
    EditCtrlTest() : ParentWndTest(400, 300) {}
};

TEST_F(EditCtrlTest, EditWrapsTheMessages) {
    CEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER, CRect(5, 5, 205, 45),
                         &parent, 100));
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_EQ(CWnd::FromHandlePermanent(e.m_hWnd), &e);
    e.SetWindowText(_T("first\r\nsecond\r\nthird\r\nfourth\r\nfifth"));
    EXPECT_EQ(e.GetLineCount(), 5);
    EXPECT_EQ(e.LineIndex(1), 7);
    EXPECT_EQ(e.LineLength(7), 6);
    EXPECT_EQ(e.LineFromChar(16), 2);
    TCHAR buf[16] = {};
    // The copied line has no terminating null, so the returned count bounds the string. That
    // matters at the second call, where the buffer still holds letters of "third".
    int n = e.GetLine(2, buf, 15);
    EXPECT_EQ(CString(buf, n), _T("third"));
    n = e.GetLine(3, buf, 3);
    EXPECT_EQ(CString(buf, n), _T("fou"));

    // SetSel scrolls the caret into view unless told not to.
    int end = e.GetWindowTextLength();
    e.SetSel(end, end, TRUE);
    EXPECT_EQ(e.GetFirstVisibleLine(), 0);
    e.SetSel(end, end);
    EXPECT_GT(e.GetFirstVisibleLine(), 0);
    e.LineScroll(-10);
    EXPECT_EQ(e.GetFirstVisibleLine(), 0);
    int a = -1, b = -1;
    e.SetSel(2, 4);
    e.GetSel(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(e.GetSel(), (DWORD)MAKELONG(2, 4));

    e.ReplaceSel(_T("RS"), TRUE);
    EXPECT_TRUE(e.GetModify());
    EXPECT_TRUE(e.CanUndo());
    CString text;
    e.GetWindowText(text);
    EXPECT_EQ(text.Left(5), _T("fiRSt"));
    EXPECT_TRUE(e.Undo());
    e.GetWindowText(text);
    EXPECT_EQ(text.Left(5), _T("first"));
    // An undo can itself be undone in an edit control, so the buffer is emptied explicitly before
    // CanUndo is expected to fail.
    e.EmptyUndoBuffer();
    EXPECT_FALSE(e.CanUndo());
    e.SetModify(FALSE);
    EXPECT_FALSE(e.GetModify());

    e.SetMargins(4, 6);
    EXPECT_EQ(e.GetMargins(), (DWORD)MAKELONG(4, 6));
    CRect fr;
    e.GetRect(&fr);
    CRect client;
    e.GetClientRect(&client);
    EXPECT_EQ(fr.left, 4);
    EXPECT_EQ(fr.right, client.right - 6);
    CPoint p = e.PosFromChar(7);
    int hit = e.CharFromPos(CPoint(p.x + 1, p.y + 1));
    EXPECT_EQ(LOWORD(hit), 7);
    EXPECT_EQ(HIWORD(hit), 1);

    e.SetLimitText(12);
    EXPECT_EQ(e.GetLimitText(), 12u);
    e.LimitText();
    EXPECT_GT(e.GetLimitText(), 30000u);
    EXPECT_TRUE(e.SetReadOnly());
    EXPECT_TRUE(e.GetStyle() & ES_READONLY);
    EXPECT_TRUE(e.ShowBalloonTip(_T("Title"), _T("Text"), TTI_ERROR));
    e.DestroyWindow();

    CEdit pw;
    ASSERT_TRUE(pw.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(5, 50, 105, 70), &parent, 101));
    pw.SetPasswordChar(_T('#'));
    EXPECT_EQ(pw.GetPasswordChar(), _T('#'));
    EXPECT_TRUE(pw.GetStyle() & ES_PASSWORD);
    pw.SetWindowText(_T("abc"));
    pw.SetSel(0, -1);
    pw.Cut();
    pw.GetWindowText(text);
    EXPECT_EQ(text, _T("abc")) << "password text does not leave the control";
    // Without a password character Cut works again. It still acts on the selection made above, so
    // all three characters go to the clipboard and Paste brings them back.
    pw.SetPasswordChar(0);
    pw.Cut();
    pw.GetWindowText(text);
    EXPECT_EQ(text, _T(""));
    pw.Paste();
    pw.GetWindowText(text);
    EXPECT_EQ(text, _T("abc"));
}

TEST_F(EditCtrlTest, RichEditWrapsTheMessages) {
    BoldRich r;
    ASSERT_TRUE(r.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(5, 5, 305, 65), &parent, 300));
    EXPECT_TRUE(r.IsKindOf(RUNTIME_CLASS(CRichEditCtrl)));
    EXPECT_EQ(r.SetBackgroundColor(FALSE, 0xE1FFFF), GetSysColor(COLOR_WINDOW));
    r.SetWindowText(_T("\nClick Select File(s) to select and list .PDF file(s) for repair operation.\nClick Repair "
                       "to repair the listed file(s)."));
    EXPECT_EQ(r.GetTextLength(), 120) << "line breaks count as CR LF";
    // Internally a break is one character. The text has two of them, so 118 characters become 120
    // when each is written as CR LF; the positions used below count the short way.
    EXPECT_EQ(r.GetTextLengthEx(), 118);
    r.SetSel(6, 21);
    EXPECT_EQ(r.GetSelText(), _T(" Select File(s)"));
    r.ToggleBold();
    CHARFORMAT cf{};
    EXPECT_TRUE(r.GetSelectionCharFormat(cf) & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    // Characters 6 to 21 are bold and the rest is not, so the mask lacks CFM_BOLD and the next
    // toggle sets bold on the whole range.
    r.SetSel(0, 30);
    EXPECT_FALSE(r.GetSelectionCharFormat(cf) & CFM_BOLD);
    r.ToggleBold();
    EXPECT_TRUE(r.GetSelectionCharFormat(cf) & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    long s = -1, e = -1;
    r.GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 30);

    CString range;
    EXPECT_EQ(r.GetTextRange(81, 88, range), 7);
    EXPECT_EQ(range, _T(" Repair"));
    FINDTEXTEX ft{{0, -1}, _T("repair"), {0, 0}};
    EXPECT_EQ(r.FindText(FR_DOWN, &ft), 58);
    EXPECT_EQ(r.FindText(FR_DOWN | FR_MATCHCASE, &ft), 58);
    // The lower-case word at 58 no longer matches, so the search goes on to 82; six letters on is
    // 88.
    ft.lpstrText = _T("Repair");
    EXPECT_EQ(r.FindText(FR_DOWN | FR_MATCHCASE, &ft), 82);
    EXPECT_EQ(ft.chrgText.cpMax, 88);
    EXPECT_EQ(r.LineIndex(r.LineFromChar(82)), 76) << "the second paragraph starts a line";

    CHARFORMAT2 def{};
    r.GetDefaultCharFormat(def);
    def.dwMask = CFM_COLOR;
    // Cleared effects leave out CFE_AUTOCOLOR, which would make the control use the system text
    // colour instead of crTextColor.
    def.dwEffects = 0;
    def.crTextColor = RGB(200, 0, 0);
    EXPECT_TRUE(r.SetDefaultCharFormat(def));
    CHARFORMAT2 back{};
    EXPECT_TRUE(r.GetDefaultCharFormat(back) & CFM_COLOR);
    EXPECT_EQ(back.crTextColor, RGB(200, 0, 0));
    EXPECT_FALSE(r.SetTextMode(TM_PLAINTEXT)) << "not empty";
    r.DestroyWindow();
}

TEST_F(EditCtrlTest, ReflectedChangeReachesTheControl) {
    ReflectingRich r;
    ASSERT_TRUE(r.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_WANTRETURN | ES_AUTOHSCROLL, CRect(0, 0, 0, 0),
                         &parent, 301));
    EXPECT_TRUE(r.SetTextMode(TM_PLAINTEXT));
    // A rich edit sends EN_CHANGE only when its event mask asks for it; OR keeps the events
    // already set.
    r.SetEventMask(r.GetEventMask() | ENM_CHANGE);
    r.SetWindowText(_T("12"));
    EXPECT_EQ(r.changes, 1);
    EXPECT_EQ(r.last, _T("12"));
    r.SetFocus();
    TavTypeText(L"3");
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    EXPECT_EQ(r.changes, 2);
    EXPECT_EQ(r.last, _T("312")) << "typed at the caret, which WM_SETTEXT put at the start";
    // Replacing the whole selection is one change, not a deletion followed by an insertion.
    r.SetSel(0, -1);
    r.ReplaceSel(_T("42"));
    EXPECT_EQ(r.changes, 3);
    EXPECT_EQ(r.last, _T("42"));
    r.DestroyWindow();
}

// A rich edit view is the control itself: made by its class record, its
// window is of the control's class, the view's control answers for it, and
// the control paints the view (a view's own drawing is nothing).
TEST_F(EditCtrlTest, RichEditViewIsTheControlAsAView) {
    CObject* made = RUNTIME_CLASS(CRichEditView)->CreateObject();
    ASSERT_NE(made, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CRichEditView, made);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CCtrlView)));
    ASSERT_TRUE(view->Create(nullptr, _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 0xE900));
    wchar_t cls[64] = {};
    ::GetClassNameW(view->m_hWnd, cls, 64);
    EXPECT_STREQ(cls, RICHEDIT_CLASSW);
    EXPECT_TRUE(view->GetStyle() & ES_MULTILINE);
    CRichEditCtrl& edit = view->GetRichEditCtrl();
    EXPECT_EQ(edit.m_hWnd, view->m_hWnd);
    edit.SetWindowText(_T("one\r\ntwo"));
    EXPECT_EQ(edit.GetLineCount(), 2);
    // The rich edit counts the break as one character, so the second line starts at 3 + 1 = 4;
    // CEdit would give 5.
    EXPECT_EQ(edit.LineIndex(1), 4);
    CString text;
    view->GetWindowText(text);
    EXPECT_EQ(text, _T("one\r\ntwo"));
    // Painted over white: the text's ink is on the window, nothing past it.
    HDC dc = ::GetDC(view->m_hWnd);
    RECT all{0, 0, 200, 100};
    ::FillRect(dc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The low byte of a COLORREF is red; below 128 counts as ink on the white ground. The view
    // must be redrawn synchronously first, which RDW_UPDATENOW does.
    auto ink = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x < x1; ++x) n += (::GetPixel(dc, x, y) & 0xFF) < 128;
        return n;
    };
    EXPECT_GT(ink(0, 60), 0);
    EXPECT_EQ(ink(100, 150), 0);
    ::ReleaseDC(view->m_hWnd, dc);
    view->DestroyWindow();  // the view deletes itself
}

}  // namespace

// The layer's button: its kinds, clicks, check states and radio groups,
// auto-repeat, keyboard, a parent that destroys it from its click handler,
// images in each state, painting in the base look, sizing and tooltips.
#include "ui/controls/RuzaButton.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaPopupMenu.h"

using namespace ctltest;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

namespace {

// Counts its paints and keeps where the text went.
class CProbeButton : public CRuzaButton {
public:
    // Tests set this to 0 once creation has settled, and then read how many paints a single action
    // caused.
    int paints = 0;
    // Rectangle and format are stored before the base class draws, and they keep their old values
    // if a later paint draws no text.
    CRect lastTextRect;
    UINT lastTextFormat = 0;

    void OnDraw(CDC* pDC, const CRect& rect, UINT itemState) override {
        ++paints;
        CRuzaButton::OnDraw(pDC, rect, itemState);
    }
    void OnDrawText(CDC* pDC, const CRect& rect, const CString& text, UINT format, UINT itemState) override {
        lastTextRect = rect;
        lastTextFormat = format;
        CRuzaButton::OnDrawText(pDC, rect, text, format, itemState);
    }
    // The item state as it reaches the content drawing. When the control paints itself, this shows
    // which state it worked out, since no test passed one in.
    UINT lastState = 0;
    void OnDrawImageAndText(CDC* pDC, const CRect& rect, UINT itemState) override {
        lastState = itemState;
        CRuzaButton::OnDrawImageAndText(pDC, rect, itemState);
    }
    // Reads the button's own record of a press in progress, not the system's mouse capture.
    BOOL IsCaptured() const { return m_bCaptured; }
    // True between the second press of a double click and its release.
    BOOL IsClickPending() const { return m_bClickPending; }
};

// A solid square icon of a colour; the mask keeps every pixel.
HICON SolidIcon(COLORREF color, int size = 16) {
    CClientDC screen(nullptr);
    HBITMAP colorBitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), size, size);
    HDC dc = ::CreateCompatibleDC(screen.GetSafeHdc());
    // The previous bitmap is selected back before the DC is deleted, which also frees the colour
    // bitmap from the DC before the icon is made from it.
    HGDIOBJ old = ::SelectObject(dc, colorBitmap);
    RECT r{0, 0, size, size};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colorBitmap};
    // CreateIconIndirect copies both bitmaps, so they are deleted right after it and the caller
    // owns nothing but the icon.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colorBitmap);
    return icon;
}

// A 24-bit bitmap filled with a colour.
HBITMAP SolidBitmap(COLORREF color, int width = 16, int height = 16) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A positive height stores the rows bottom-up, which makes no difference in a picture of one
    // colour.
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    // The section brings its own pixel memory. The pointer to it is not used, because the fill
    // goes through GDI, and deleting the bitmap frees the memory too.
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT r{0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The caller owns the bitmap. A test either hands it to the button with SetImage or, after
    // SetBitmap, deletes it itself.
    return bitmap;
}

// GetIconInfo fails for a destroyed icon, which makes it a probe for whether the button has freed
// one. When it succeeds it creates new bitmaps that belong to the caller, so they are deleted
// here. The colour bitmap is null for a monochrome icon.
BOOL IconIsAlive(HICON icon) {
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return FALSE;
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return TRUE;
}

// Comes back in the low word of a WM_COMMAND's wParam. It has to differ from IDOK (1), because the
// dialog test tells by this id whether the button itself or the default button was pressed.
constexpr UINT kId = 41;

// Holds one button, but SetUp does not create its window. Each test calls Make with the kind it
// needs, and may call it again after destroying the window, as the tests that loop over styles do.
class ButtonTest : public ControlsTest {
protected:
    // Some tests destroy the button themselves, hence the check of the handle. The button goes
    // first because the base class then destroys the parent window.
    void TearDown() override {
        if (button.GetSafeHwnd() != NULL) button.DestroyWindow();
        ControlsTest::TearDown();
    }
    // The rectangle is in the parent's client coordinates. The default gives a button of 100 x 30,
    // so the client point (20, 10) used throughout lies inside it and (300, 200) outside. The
    // notices are cleared after the pump, so whatever creation sent does not count. A failed
    // assertion here leaves only this helper, not the calling test.
    void Make(DWORD style, LPCTSTR text = L"Button", CRect rect = CRect(10, 10, 110, 40)) {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, rect, &parent, kId));
        Pump();
        parent.notices.clear();
    }
    // Commands are matched by window handle, so other controls do not count, and the button's
    // window must still exist when this is called.
    std::vector<UINT> Clicks() const { return parent.Commands(button.GetSafeHwnd()); }
    // Counts every WM_COMMAND from the button whatever its code, so an unexpected notification
    // upsets the expected number as well.
    size_t ClickCount() const { return Clicks().size(); }

    CProbeButton button;
};

// ---------------------------------------------------------------- kinds

TEST_F(ButtonTest, EveryKindLosesTheDefaultBitGainsTheOwnerDrawnOneAndKnowsWhatItIs) {
    // The kind sits in the low four bits of the style, and BS_OWNERDRAW is 0xB. Setting those bits
    // turns BS_AUTOCHECKBOX (3) into 0xB, but BS_3STATE (5), BS_AUTO3STATE (6) and BS_RADIOBUTTON
    // (4) also carry the bit 4 that 0xB lacks, so they end as 0xF. The original kind can then no
    // longer be read from the style, which is why the flags are checked next to it.
    struct Case {
        DWORD style;
        BOOL check, radio, autoCheck, isDefault;
        DWORD type;  // 3-state check boxes and plain radio buttons end as 0xF and paint themselves
    } cases[] = {
        {BS_PUSHBUTTON, FALSE, FALSE, FALSE, FALSE, BS_OWNERDRAW},  {BS_DEFPUSHBUTTON, FALSE, FALSE, FALSE, TRUE, BS_OWNERDRAW},
        {BS_CHECKBOX, TRUE, FALSE, FALSE, FALSE, BS_OWNERDRAW},     {BS_AUTOCHECKBOX, TRUE, FALSE, TRUE, FALSE, BS_OWNERDRAW},
        {BS_RADIOBUTTON, FALSE, TRUE, FALSE, FALSE, 0xF},           {BS_3STATE, TRUE, FALSE, FALSE, FALSE, 0xF},
        {BS_AUTO3STATE, TRUE, FALSE, TRUE, FALSE, 0xF},             {BS_AUTORADIOBUTTON, FALSE, TRUE, TRUE, FALSE, BS_OWNERDRAW},
    };
    for (const Case& c : cases) {
        // Created through the class ...
        CRuzaButton created;
        // No WS_VISIBLE: only the style and the flags are read, so nothing has to be painted.
        ASSERT_TRUE(created.Create(L"x", WS_CHILD | c.style, CRect(0, 0, 50, 20), &parent, 1));
        EXPECT_EQ(c.type, created.GetStyle() & BS_TYPEMASK) << "created style " << c.style;
        EXPECT_EQ(c.check, created.IsCheckBox());
        EXPECT_EQ(c.radio, created.IsRadioButton());
        EXPECT_EQ(c.autoCheck, created.IsAutoCheck());
        EXPECT_EQ(c.isDefault, created.IsDefaultButton());
        created.DestroyWindow();

        // ... or subclassed.
        HWND plain = ::CreateWindowEx(0, L"Button", L"x", WS_CHILD | c.style, 0, 0, 50, 20, parent.GetSafeHwnd(),
                                      (HMENU)2, nullptr, nullptr);
        CRuzaButton subclassed;
        // Here the window already exists with its plain style, so the kind must be picked up and
        // the style changed when the object attaches, not during creation.
        ASSERT_TRUE(subclassed.SubclassWindow(plain));
        EXPECT_EQ(c.type, subclassed.GetStyle() & BS_TYPEMASK) << "subclassed style " << c.style;
        EXPECT_EQ(c.check, subclassed.IsCheckBox());
        EXPECT_EQ(c.radio, subclassed.IsRadioButton());
        subclassed.DestroyWindow();
    }
}

// The state is set on the plain system control before the class takes it over. Attaching changes
// the style bits that make it a three-state box, so the state has to be carried across and not
// lost with them.
TEST_F(ButtonTest, ASubclassedThreeStateBoxKeepsItsIndeterminateState) {
    HWND plain = ::CreateWindowEx(0, L"Button", L"x", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, 0, 0, 50, 20,
                                  parent.GetSafeHwnd(), (HMENU)2, nullptr, nullptr);
    ::SendMessage(plain, BM_SETCHECK, BST_INDETERMINATE, 0);
    CRuzaButton box;
    ASSERT_TRUE(box.SubclassWindow(plain));
    // Indeterminate counts as checked as well. Code that must tell the two apart needs
    // IsIndeterminate or GetCheck.
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(box.IsIndeterminate());
    EXPECT_EQ(BST_INDETERMINATE, box.GetCheck());
    box.DestroyWindow();
}

// ---------------------------------------------------------------- clicks and checks

TEST_F(ButtonTest, AClickOnAPushButtonSendsOneClick) {
    Make(BS_PUSHBUTTON);
    Click(button, CPoint(20, 10));
    EXPECT_EQ(std::vector<UINT>{BN_CLICKED}, Clicks());
    const Notice n = parent.Of(WM_COMMAND).front();
    EXPECT_EQ(kId, LOWORD(n.wParam));
    EXPECT_FALSE(button.IsPushed());
    // The capture taken at the press must be given up by the time the click is over, or later
    // mouse input would keep going to the button.
    EXPECT_EQ(NULL, ::GetCapture());
    // A press dragged off and released outside is no click.
    MouseDown(button, CPoint(20, 10));
    EXPECT_TRUE(button.IsPushed());
    MouseMove(button, CPoint(300, 200));
    // The capture lets the button see moves outside its own rectangle, so the pushed look can
    // follow the pointer off the button and back on.
    EXPECT_FALSE(button.IsPushed());
    MouseMove(button, CPoint(20, 10));
    EXPECT_TRUE(button.IsPushed()) << "pushed again on return";
    MouseMove(button, CPoint(300, 200));
    MouseUp(button, CPoint(300, 200));
    // Still the one click from the start of the test; the dragged press added none.
    EXPECT_EQ(1u, ClickCount());
}

TEST_F(ButtonTest, AnAutomaticThreeStateBoxCyclesCheckedIndeterminateUnchecked) {
    Make(BS_AUTO3STATE);
    const int expected[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED};
    for (int check : expected) {
        // Click first moves the test clock on by 1000 ms. Without that, the next round would count
        // as a double click and send additional commands.
        Click(button, CPoint(20, 10));
        EXPECT_EQ(check, button.GetCheck());
    }
    EXPECT_EQ(4u, ClickCount());
    // A check box toggles; a plain one does not change by itself.
    CRuzaButton box, manual;
    ASSERT_TRUE(box.Create(L"b", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 50, 110, 70), &parent, 2));
    ASSERT_TRUE(manual.Create(L"m", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 80, 110, 100), &parent, 3));
    Click(box, CPoint(20, 10));
    Click(manual, CPoint(20, 10));
    EXPECT_EQ(BST_CHECKED, box.GetCheck());
    // BS_CHECKBOX leaves the change of state to the parent's handler. The parent here only records
    // the notice, so the box stays unchecked.
    EXPECT_EQ(BST_UNCHECKED, manual.GetCheck());
    Click(box, CPoint(20, 10));
    EXPECT_EQ(BST_UNCHECKED, box.GetCheck());
}

TEST_F(ButtonTest, SetCheckFollowsTheKind) {
    Make(BS_3STATE);
    struct Case {
        WPARAM value;
        // 0, 1 and 2 are the real check states. 7 is none of them and ends as unchecked, not as
        // the nearest valid state.
        int check;
    } cases[] = {{2, BST_INDETERMINATE}, {1, BST_CHECKED}, {0, BST_UNCHECKED}, {7, BST_UNCHECKED}};
    for (const Case& c : cases) {
        button.SetCheck((int)c.value);
        EXPECT_EQ(c.check, button.GetCheck()) << "value " << c.value;
    }
    CProbeButton push;
    // No kind is given, and BS_PUSHBUTTON is 0, so this is a push button.
    ASSERT_TRUE(push.Create(L"p", WS_CHILD | WS_VISIBLE, CRect(10, 50, 110, 70), &parent, 2));
    Pump();
    push.paints = 0;
    push.SetCheck(1);
    EXPECT_EQ(0, push.GetCheck());
    EXPECT_EQ(0, push.paints) << "a push button has no check to show";
    CProbeButton box;
    ASSERT_TRUE(box.Create(L"b", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 80, 110, 100), &parent, 3));
    Pump();
    box.paints = 0;
    box.SetCheck(0);
    EXPECT_EQ(0, box.paints) << "the same state repaints nothing";
    box.SetCheck(1);
    // There is no Pump() after SetCheck, so the repaint has to happen inside the call itself.
    EXPECT_EQ(1, box.paints);
}

TEST_F(ButtonTest, CheckingARadioButtonUnchecksItsGroupAndTakesTheTabStop) {
    CRuzaButton radios[3];
    for (int i = 0; i < 3; ++i) {
        // WS_GROUP on the first radio button opens the group, and the next control with WS_GROUP,
        // the one called outside, ends it. Without that style on the outside button, checking
        // radios[0] would clear it.
        const DWORD group = i == 0 ? WS_GROUP : 0;
        ASSERT_TRUE(radios[i].Create(L"r", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | group,
                                     CRect(10, 10 + 30 * i, 110, 30 + 30 * i), &parent, 10 + i));
    }
    CRuzaButton outside;
    ASSERT_TRUE(outside.Create(L"o", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(200, 10, 300, 30),
                               &parent, 20));
    outside.SetCheck(1);
    radios[0].SetCheck(1);
    radios[2].SetCheck(1);
    EXPECT_EQ(0, radios[0].GetCheck());
    EXPECT_EQ(1, radios[2].GetCheck());
    EXPECT_EQ(1, outside.GetCheck()) << "another group";
    EXPECT_TRUE(radios[2].GetStyle() & WS_TABSTOP);
    // All three were created as tab stops. Checking one takes the style from the rest of the
    // group, even from radios[1], which had not been checked, so Tab reaches the group at its
    // checked button.
    EXPECT_FALSE(radios[0].GetStyle() & WS_TABSTOP);
    EXPECT_FALSE(radios[1].GetStyle() & WS_TABSTOP);

    // A click checks; a pressed radio shows its dot before it is checked.
    MouseDown(radios[1], CPoint(20, 10));
    EXPECT_TRUE(radios[1].IsPushed());
    // The check changes at the release, so a press that is dragged off can still be abandoned.
    EXPECT_EQ(0, radios[1].GetCheck());
    MouseUp(radios[1], CPoint(20, 10));
    EXPECT_EQ(1, radios[1].GetCheck());
    EXPECT_EQ(0, radios[2].GetCheck());

    // Arrows move the check through the group.
    radios[1].SetFocus();
    // Down moves from radios[1] to radios[2], and Up goes back. The check and the focus move
    // together, and the button left behind loses its check.
    Key(VK_DOWN);
    EXPECT_EQ(1, radios[2].GetCheck());
    EXPECT_EQ(radios[2].GetSafeHwnd(), ::GetFocus());
    Key(VK_UP);
    EXPECT_EQ(1, radios[1].GetCheck());
    EXPECT_EQ(0, radios[2].GetCheck());
    EXPECT_EQ(DLGC_RADIOBUTTON, radios[1].SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON);
}

TEST_F(ButtonTest, ADoubleClickSendsAnExtraClickAtItsRelease) {
    Make(BS_PUSHBUTTON);
    const CPoint p = ToScreen(button, CPoint(20, 10));
    // The input is sent directly because MouseDown moves the clock on by 1000 ms, which would keep
    // the second press from becoming a double click.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    Pump();
    // Only the press of the second click has arrived so far. The flag remembers that its release
    // still owes a click.
    EXPECT_TRUE(button.IsClickPending());
    TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    Pump();
    EXPECT_FALSE(button.IsClickPending());
    // The first click sends one command, and the second press and its release together send two
    // more.
    EXPECT_EQ(3u, ClickCount());
}

TEST_F(ButtonTest, AutoRepeatClicksWhileHeldOverTheButtonOnly) {
    Make(BS_PUSHBUTTON);
    // Advance moves the clock in steps of 10 ms and pumps after each. With a delay of 100 ms,
    // ticks fall at 100, 200 and 300 of the 350 ms, which makes three clicks. Back over the
    // button, a further 100 ms brings one more, and the release adds the fifth.
    button.SetAutoRepeatDelay(100);
    MouseDown(button, CPoint(20, 10));
    Advance(350);
    EXPECT_EQ(3u, ClickCount());
    MouseMove(button, CPoint(300, 200));
    Advance(300);
    EXPECT_EQ(3u, ClickCount()) << "none while dragged off";
    MouseMove(button, CPoint(20, 10));
    Advance(100);
    EXPECT_EQ(4u, ClickCount());
    MouseUp(button, CPoint(20, 10));
    EXPECT_EQ(5u, ClickCount()) << "the release adds the standard click";
    // Three more ticks would fit into this time if the timer outlived the release.
    Advance(300);
    EXPECT_EQ(5u, ClickCount());
}

TEST_F(ButtonTest, LosingTheFocusOrBeingDisabledEndsThePressAndItsRepeat) {
    Make(BS_PUSHBUTTON);
    button.SetAutoRepeatDelay(50);
    CWnd other;
    ASSERT_TRUE(other.Create(L"Edit", L"", WS_CHILD | WS_VISIBLE, CRect(200, 10, 300, 30), &parent, 9));
    // The first round moves the focus to the edit control, the second disables the button. Both
    // must undo the press completely: capture, pushed look and timer.
    for (int way = 0; way < 2; ++way) {
        MouseDown(button, CPoint(20, 10));
        ASSERT_TRUE(button.IsCaptured());
        if (way == 0)
            other.SetFocus();
        else
            button.EnableWindow(FALSE);
        Pump();
        EXPECT_FALSE(button.IsCaptured()) << "way " << way;
        EXPECT_FALSE(button.IsPushed());
        const size_t clicks = ClickCount();
        // With a delay of 50 ms, a timer still running would add about four clicks here.
        Advance(200);
        EXPECT_EQ(clicks, ClickCount()) << "the repeat timer went with the capture, way " << way;
        // The simulated mouse button is still down after the press was cut short. It is let go so
        // that the next round begins with a new press.
        TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Pump();
        // Only the second round disabled the button; enabling it again changes nothing after the
        // first.
        button.EnableWindow(TRUE);
    }
}

TEST_F(ButtonTest, ClickOnPressNotifiesAtTheButtonDown) {
    Make(BS_PUSHBUTTON);
    button.m_bResponseOnButtonDown = TRUE;
    MouseDown(button, CPoint(20, 10));
    EXPECT_EQ(1u, ClickCount());
    // The click is complete at the press, so no pushed look remains while the mouse button is
    // held.
    EXPECT_FALSE(button.IsPushed());
    // Brings the simulated mouse button up again. Nothing is checked after it.
    MouseUp(button, CPoint(20, 10));
}

// ---------------------------------------------------------------- keyboard

TEST_F(ButtonTest, EnterClicksAPushButtonOnceButNotACheckBoxNorAButtonOutsideAnActiveMenu) {
    Make(BS_PUSHBUTTON);
    button.SetFocus();
    Key(VK_RETURN);
    // Key sends both the press and the release of Enter, and only one of them may click.
    EXPECT_EQ(1u, ClickCount());

    CRuzaButton box;
    ASSERT_TRUE(box.Create(L"b", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 50, 110, 70), &parent, 2));
    box.SetFocus();
    Key(VK_RETURN);
    EXPECT_TRUE(parent.Commands(box.GetSafeHwnd()).empty());
    EXPECT_EQ(0, box.GetCheck());
    Key(VK_SPACE);
    EXPECT_EQ(1, box.GetCheck());
    EXPECT_EQ(std::vector<UINT>{BN_CLICKED}, parent.Commands(box.GetSafeHwnd()));

    // While a popup menu of the layer is active, Enter on a button outside
    // it is passed on.
    CRuzaPopupMenu* menu = new CRuzaPopupMenu;  // deletes itself with its window
    // Calls the plain window creation of CWnd, so the menu gets a window without going through its
    // own way of opening.
    ASSERT_TRUE(menu->CWnd::CreateEx(0, AfxRegisterWndClass(0), L"menu", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Set by hand to make the menu count as active. It must be cleared before the window is
    // destroyed, because the menu object deletes itself then and the static pointer would be left
    // dangling.
    CRuzaPopupMenu::m_pActivePopupMenu = menu;
    button.SetFocus();
    Key(VK_RETURN);
    CRuzaPopupMenu::m_pActivePopupMenu = nullptr;
    menu->DestroyWindow();
    // The one click is the Enter at the start of the test; the second Enter reached no click.
    EXPECT_EQ(1u, ClickCount());
}

// In a dialog, Enter on a focused check box or radio button presses the
// default button (IDOK here); only a push button is pressed itself.
TEST_F(ButtonTest, EnterInADialogPressesTheDefaultButtonUnlessAPushButtonHasTheFocus) {
    struct Case {
        DWORD style;
        BOOL pressesItself;
    } cases[] = {{BS_PUSHBUTTON, TRUE},       {BS_CHECKBOX, FALSE},    {BS_AUTOCHECKBOX, FALSE},
                 {BS_3STATE, FALSE},          {BS_AUTO3STATE, FALSE},  {BS_RADIOBUTTON, FALSE},
                 {BS_AUTORADIOBUTTON, FALSE}, {BS_AUTOCHECKBOX | BS_PUSHLIKE, FALSE}};
    for (const Case& c : cases) {
        Make(c.style);
        button.SetFocus();
        // The message goes straight to IsDialogMessage, past the queue and PreTranslateMessage, so
        // this tests how the dialog manager decides. The parent is a plain window that names no
        // default button, and the dialog manager then falls back to IDOK.
        MSG msg{button.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        EXPECT_TRUE(::IsDialogMessage(parent.GetSafeHwnd(), &msg));
        const auto commands = parent.Of(WM_COMMAND);
        // Make has cleared the notices, so exactly one command also means that taking the focus
        // sent none.
        ASSERT_EQ(1u, commands.size()) << std::hex << c.style;
        EXPECT_EQ(c.pressesItself ? (UINT)kId : (UINT)IDOK, LOWORD(commands[0].wParam)) << std::hex << c.style;
        const UINT code = (UINT)button.SendMessage(WM_GETDLGCODE);
        // This answer to WM_GETDLGCODE steers the case above: a control that reports itself as a
        // push button is pressed on Enter. The other kinds must report neither push button code,
        // even a check box that looks like a button.
        EXPECT_EQ(c.pressesItself ? DLGC_UNDEFPUSHBUTTON : 0u, code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            << std::hex << c.style;
        EXPECT_NE(0u, code & DLGC_BUTTON);
        button.DestroyWindow();
    }
}

// The dialog moves its default look from button to button (DM_SETDEFID
// sends BM_SETSTYLE); each button stays owner-drawn and its default flag,
// which the looks draw, follows.
TEST_F(ButtonTest, TheDialogsDefaultMovesBetweenButtonsThatStayOwnerDrawn) {
    // A dialog template must start on a 4-byte boundary. The zero words after the header stand for
    // no menu, the standard dialog class and an empty title, and a count of zero means no controls
    // follow. Without DS_SETFONT in the style no font data is expected either.
    alignas(4) WORD words[32] = {};
    DLGTEMPLATE* t = reinterpret_cast<DLGTEMPLATE*>(words);
    t->style = WS_POPUP | WS_VISIBLE;
    t->cx = 200;
    t->cy = 100;
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(t, &parent));
    CRuzaButton ok, next;
    ASSERT_TRUE(ok.Create(L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(10, 10, 80, 30), &dialog, IDOK));
    ASSERT_TRUE(next.Create(L"Next", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(90, 10, 160, 30), &dialog, 12));
    // Gives the dialog a known default button, so that the first step has one to take the default
    // from.
    dialog.SendMessage(DM_SETDEFID, IDOK);
    struct Step {
        UINT defId;
        CRuzaButton* now;
        CRuzaButton* before;
    } steps[] = {{12, &next, &ok}, {IDOK, &ok, &next}};
    for (const Step& step : steps) {
        dialog.SendMessage(DM_SETDEFID, step.defId);
        EXPECT_TRUE(step.now->IsDefaultButton()) << step.defId;
        EXPECT_FALSE(step.before->IsDefaultButton()) << step.defId;
        for (CRuzaButton* b : {&ok, &next})
            EXPECT_EQ((DWORD)BS_OWNERDRAW, b->GetStyle() & BS_TYPEMASK) << step.defId << " " << b->GetDlgCtrlID();
    }
    dialog.DestroyWindow();
}

// 3-state check boxes and plain radio buttons are not owner-drawn: their
// own paint and print draw them, greyed when disabled.
TEST_F(ButtonTest, TheKindsThatAreNotOwnerDrawnPaintAndPrintThemselves) {
    for (DWORD style : {(DWORD)BS_3STATE, (DWORD)BS_AUTO3STATE, (DWORD)BS_RADIOBUTTON}) {
        Make(style);
        button.SetFocus();
        button.paints = 0;
        // RDW_UPDATENOW paints before the call returns, so exactly one paint can be expected
        // without a pump.
        button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(1, button.paints) << style;
        EXPECT_EQ((UINT)ODS_FOCUS, button.lastState) << style;
        button.EnableWindow(FALSE);
        button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ((UINT)ODS_DISABLED, button.lastState & ODS_DISABLED) << style;

        vmtest::ProbeCanvas canvas(100, 30);
        button.paints = 0;
        // Prints into a foreign DC, so the drawing must use the DC from the message and not one of
        // the window's own.
        EXPECT_EQ(0, button.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT));
        EXPECT_EQ(style == BS_RADIOBUTTON ? 0 : 1, button.paints) << "printed by the 3-state box only " << style;
        button.DestroyWindow();
    }
}

// ---------------------------------------------------------------- destroyed by the parent

// Every way a click reaches the parent, with a parent that destroys and
// deletes the button in its handler (run under AddressSanitizer).
TEST_F(ButtonTest, AParentThatDeletesTheButtonInItsClickHandlerIsSurvived) {
    enum class Way { Release, DoubleClick, AutoRepeat, ClickOnPress, Enter, Space };
    for (Way way : {Way::Release, Way::DoubleClick, Way::AutoRepeat, Way::ClickOnPress, Way::Enter, Way::Space}) {
        CRuzaButton* doomed = new CRuzaButton;
        // Space is tried on an automatic check box, where the key changes the check as well as
        // telling the parent.
        const DWORD kind = way == Way::Space ? BS_AUTOCHECKBOX : BS_PUSHBUTTON;
        ASSERT_TRUE(doomed->Create(L"d", WS_CHILD | WS_VISIBLE | kind, CRect(10, 10, 110, 40), &parent, 7));
        if (way == Way::AutoRepeat) doomed->SetAutoRepeatDelay(50);
        if (way == Way::ClickOnPress) doomed->m_bResponseOnButtonDown = TRUE;
        const HWND hwnd = doomed->GetSafeHwnd();
        int handled = 0;
        // The handler takes doomed by reference and sets it to null after the delete. Later
        // notices are then ignored, and the clean-up at the end of the round does not delete the
        // button a second time.
        parent.onNotice = [&doomed, &handled, hwnd](const Notice& n) {
            if (n.message != WM_COMMAND || (HWND)n.lParam != hwnd || doomed == nullptr) return;
            ++handled;
            doomed->DestroyWindow();
            delete doomed;
            doomed = nullptr;
        };
        const CPoint p = ToScreen(parent, CPoint(30, 20));
        switch (way) {
        case Way::Release:
        case Way::ClickOnPress:
            // Mouse points are given relative to the parent, because the button may be gone before
            // the release. (30, 20) in the parent is (20, 10) in the button, which sits at (10,
            // 10).
            Click(parent, CPoint(30, 20));
            break;
        case Way::DoubleClick:
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
            Pump();
            parent.onNotice = nullptr;  // the first click's notice is not the one
            TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
            Pump();
            parent.onNotice = [&doomed, &handled](const Notice& n) {
                if (n.message != WM_COMMAND || doomed == nullptr) return;
                ++handled;
                doomed->DestroyWindow();
                delete doomed;
                doomed = nullptr;
            };
            // Press and release are both queued before the pump, so the release is still on its
            // way if the button goes at the press.
            TavMouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y);
            TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
            Pump();
            break;
        case Way::AutoRepeat:
            MouseDown(parent, CPoint(30, 20));
            // The first tick, after 50 ms, deletes the button. The remaining 150 ms would expose a
            // timer that still refers to it.
            Advance(200);
            MouseUp(parent, CPoint(30, 20));
            break;
        case Way::Enter:
            doomed->SetFocus();
            Key(VK_RETURN);
            break;
        case Way::Space:
            doomed->SetFocus();
            Key(VK_SPACE);
            break;
        }
        parent.onNotice = nullptr;
        EXPECT_EQ(1, handled) << "way " << (int)way;
        EXPECT_FALSE(::IsWindow(hwnd)) << "way " << (int)way;
        // Reached with a live button only if no click came through. It is removed so that a failed
        // round does not disturb the next.
        if (doomed != nullptr) {
            doomed->DestroyWindow();
            delete doomed;
        }
        // Clears keys and mouse buttons left down when the button vanished in the middle of the
        // input.
        TavResetInput();
    }
}

// ---------------------------------------------------------------- images

class ButtonImageTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // The button has no text, so nothing competes with the image for the 40 x 40 face. A 16 x
        // 16 image in its middle covers 12 to 27 both ways.
        Make(BS_PUSHBUTTON, L"", CRect(10, 10, 50, 50));
        button.m_nFlatStyle = CRuzaButton::BUTTONSTYLE_NOBORDERS;
    }
    // The colour in the middle of the image, drawn in the given state.
    COLORREF ImageColor(UINT itemState) {
        // A new canvas for each call, so a state that draws no image cannot show the one from the
        // call before.
        ProbeCanvas canvas(40, 40);
        button.OnDraw(canvas.DC(), CRect(0, 0, 40, 40), itemState);
        return canvas.At(20, 20);
    }
};

TEST_F(ButtonImageTest, EachStateDrawsItsOwnImage) {
    // Order: normal, hot, disabled. Hot is chosen by the button's highlighted flag, disabled by
    // the item state passed to OnDraw, which is why the test sets one and passes the other.
    button.SetImage(SolidIcon(RGB(200, 0, 0)), TRUE, SolidIcon(RGB(0, 200, 0)), SolidIcon(RGB(0, 0, 200)));
    EXPECT_EQ(CSize(16, 16), button.GetImageSize());
    EXPECT_EQ(RGB(200, 0, 0), ImageColor(0));
    button.SetHighlighted(TRUE);
    EXPECT_EQ(RGB(0, 200, 0), ImageColor(0));
    button.SetHighlighted(FALSE);
    EXPECT_EQ(RGB(0, 0, 200), ImageColor(ODS_DISABLED));

    // The checked set wins while checked; without a checked image the
    // unchecked one shows.
    button.SetImage(SolidIcon(RGB(200, 200, 0)), TRUE, (HICON)NULL, TRUE);
    button.SetChecked(TRUE);
    button.m_bHighlightChecked = FALSE;
    EXPECT_EQ(RGB(200, 200, 0), ImageColor(0));
    // Removes the checked set while the button stays checked, so the next draw has to fall back to
    // the unchecked set.
    button.ClearImageSet(TRUE);
    button.SetImage(SolidIcon(RGB(200, 0, 0)), TRUE);
    EXPECT_EQ(RGB(200, 0, 0), ImageColor(0));
}

TEST_F(ButtonImageTest, ADisabledButtonWithoutADisabledImageGreysItsNormalOne) {
    button.SetImage(SolidIcon(RGB(200, 0, 0)), TRUE);
    // Only a difference is asked for, not a certain grey. With m_bGrayDisabled off, the very same
    // image must come out unchanged.
    EXPECT_NE(RGB(200, 0, 0), ImageColor(ODS_DISABLED));
    button.m_bGrayDisabled = FALSE;
    EXPECT_EQ(RGB(200, 0, 0), ImageColor(ODS_DISABLED));
}

TEST_F(ButtonImageTest, AMonochromeIconTakesItsSizeFromItsMask) {
    // An icon without a colour bitmap keeps two masks above each other in one bitmap. A mask of 24
    // x 48 is therefore an icon of 24 x 24; taking the height as it stands would make the button's
    // image twice as tall.
    HBITMAP mask = ::CreateBitmap(24, 48, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, NULL};
    HICON mono = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ASSERT_NE(mono, nullptr);
    button.SetImage(mono, TRUE);
    EXPECT_EQ(CSize(24, 24), button.GetImageSize());
}

TEST_F(ButtonImageTest, HandedOverImagesAreFreedAlsoWithoutAMainImage) {
    HICON hot = SolidIcon(RGB(1, 2, 3));
    HICON disabled = SolidIcon(RGB(4, 5, 6));
    // Without a main image nothing is stored, as the size of 0 x 0 shows, yet the button has
    // accepted ownership of the other two and must still destroy them.
    button.SetImage((HICON)NULL, TRUE, hot, disabled);
    EXPECT_FALSE(IconIsAlive(hot));
    EXPECT_FALSE(IconIsAlive(disabled));
    EXPECT_EQ(CSize(0, 0), button.GetImageSize());

    HBITMAP hotBitmap = SolidBitmap(RGB(1, 2, 3));
    button.SetImage((HBITMAP)NULL, TRUE, hotBitmap, FALSE, (HBITMAP)NULL);
    // GetObjectType returns 0 for a handle that is no longer a GDI object.
    EXPECT_EQ(0, ::GetObjectType(hotBitmap));
}

TEST_F(ButtonImageTest, BitmapsEndAtTheMissingHotOneAndAreAllFreed) {
    HBITMAP disabled = SolidBitmap(RGB(0, 0, 200));
    // The images are taken in the order normal, hot, disabled, and the first gap ends the loading.
    // The disabled bitmap is therefore not used, but it was handed over and still has to be freed.
    button.SetImage(SolidBitmap(RGB(200, 0, 0)), TRUE, (HBITMAP)NULL, FALSE, disabled);
    EXPECT_EQ(RGB(200, 0, 0), ImageColor(0));
    button.SetHighlighted(TRUE);
    EXPECT_EQ(RGB(200, 0, 0), ImageColor(0)) << "no hot image: the normal one";
    button.SetHighlighted(FALSE);
    EXPECT_NE(RGB(0, 0, 200), ImageColor(ODS_DISABLED)) << "the disabled bitmap after the missing hot one is not set";
    EXPECT_NE(RGB(200, 0, 0), ImageColor(ODS_DISABLED)) << "the normal image in the strip's disabled look";
    EXPECT_EQ(0, ::GetObjectType(disabled)) << "freed all the same";
}

TEST_F(ButtonImageTest, TheImageMessagesAnswerNothingAndMakeOneIconPerImage) {
    HBITMAP first = SolidBitmap(RGB(200, 0, 0));
    HBITMAP second = SolidBitmap(RGB(0, 200, 0));
    EXPECT_EQ(NULL, button.SetBitmap(first));
    // Also NULL for the second bitmap, although a standard button would return the one it
    // replaces. Callers cannot get the old handle back this way and must keep it themselves.
    EXPECT_EQ(NULL, button.SetBitmap(second));
    EXPECT_NE(0, ::GetObjectType(first)) << "the button never destroys it";
    EXPECT_EQ(RGB(0, 200, 0), ImageColor(0));
    EXPECT_NE(nullptr, button.GetBitmap());

    // The icon is made from the current image on request, kept, and owned by the button. Callers
    // must not destroy it, nor use it after the next change of image.
    const HICON icon = button.GetIcon();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(icon, button.GetIcon()) << "asked twice, made once";
    HICON given = SolidIcon(RGB(9, 9, 9));
    EXPECT_EQ(NULL, button.SetIcon(given));
    EXPECT_FALSE(IconIsAlive(icon)) << "the made icon goes with the images it came from";
    // Takes the icon away from the button before the test destroys it; the button does not own
    // what SetIcon gives it.
    EXPECT_EQ(NULL, button.SetIcon(NULL));
    ::DestroyIcon(given);
    ::DeleteObject(first);
    ::DeleteObject(second);
}

TEST_F(ButtonImageTest, AStandardGlyphReplacesTheStrips) {
    button.SetStdImage(13, 0);
    EXPECT_EQ(CRuzaMenuGlyphImages::GetSize(), button.GetImageSize());
    ProbeCanvas canvas(40, 40);
    button.OnDraw(canvas.DC(), CRect(0, 0, 40, 40), 0);
    // A black arrow somewhere in the middle of the face.
    EXPECT_GT(canvas.Count(CRect(10, 10, 30, 30), RGB(0, 0, 0)), 0);
}

// ---------------------------------------------------------------- painting in the base look

class ButtonPaintTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Pixels are compared with the tag of a system colour index, so a test sees which colour
        // role was painted and does not depend on the machine's colour scheme.
        SysColorTags::Apply();
        CRuzaButton::EnableThemedLook(FALSE);
    }
    // Both settings are shared by all buttons, so they are put back here, before the base class
    // destroys the windows.
    void TearDown() override {
        CRuzaButton::EnableThemedLook(TRUE);
        SysColorTags::Restore();
        ButtonTest::TearDown();
    }
    static COLORREF Tag(int index) { return SysColorTags::Tag(index); }
};

TEST_F(ButtonPaintTest, BorderStylesDrawTheirEdges) {
    Make(BS_PUSHBUTTON, L"");
    struct Case {
        // The two colours are read at (5, 0) and (5, 1), the outer and inner rows of the top edge.
        // A style without an edge there shows the button face in that row.
        CRuzaButton::BorderStyle style;
        BOOL highlighted;
        COLORREF outerTopLeft, innerTopLeft;
    } cases[] = {
        {CRuzaButton::BUTTONSTYLE_3D, FALSE, Tag(COLOR_BTNHIGHLIGHT), Tag(COLOR_3DLIGHT)},
        {CRuzaButton::BUTTONSTYLE_SEMIFLAT, FALSE, Tag(COLOR_BTNHIGHLIGHT), Tag(COLOR_BTNFACE)},
        {CRuzaButton::BUTTONSTYLE_SEMIFLAT, TRUE, Tag(COLOR_BTNHIGHLIGHT), Tag(COLOR_3DLIGHT)},
        {CRuzaButton::BUTTONSTYLE_FLAT, FALSE, Tag(COLOR_BTNFACE), Tag(COLOR_BTNFACE)},
        {CRuzaButton::BUTTONSTYLE_FLAT, TRUE, Tag(COLOR_BTNHIGHLIGHT), Tag(COLOR_BTNFACE)},
        {CRuzaButton::BUTTONSTYLE_NOBORDERS, TRUE, Tag(COLOR_BTNFACE), Tag(COLOR_BTNFACE)},
    };
    for (const Case& c : cases) {
        button.m_nFlatStyle = c.style;
        button.SetHighlighted(c.highlighted);
        ProbeCanvas canvas(100, 30);
        button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
        EXPECT_EQ(c.outerTopLeft, canvas.At(5, 0)) << "style " << c.style << " hot " << c.highlighted;
        EXPECT_EQ(c.innerTopLeft, canvas.At(5, 1)) << "style " << c.style << " hot " << c.highlighted;
        EXPECT_EQ(Tag(COLOR_BTNFACE), canvas.At(50, 15));
    }
    // Pressed: sunken edges.
    button.m_nFlatStyle = CRuzaButton::BUTTONSTYLE_3D;
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), ODS_SELECTED);
    EXPECT_EQ(Tag(COLOR_3DDKSHADOW), canvas.At(5, 0));
    EXPECT_EQ(Tag(COLOR_BTNSHADOW), canvas.At(5, 1));
    // Row 29 is the last of 30. When sunken, the light edge moves to the bottom and the dark ones
    // to the top.
    EXPECT_EQ(Tag(COLOR_BTNHIGHLIGHT), canvas.At(5, 29));
}

TEST_F(ButtonPaintTest, APressedButtonMovesItsContentByThePushOffsetWithoutTheThemedLook) {
    Make(BS_PUSHBUTTON, L"OK");
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    const CRect normal = button.lastTextRect;
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), ODS_SELECTED);
    // The offset applies to both axes, so the text moves down and to the right by 2 pixels.
    EXPECT_EQ(normal.left + 2, button.lastTextRect.left);
    EXPECT_EQ(normal.top + 2, button.lastTextRect.top);
    CRuzaButton::EnableThemedLook(TRUE);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), ODS_SELECTED);
    EXPECT_EQ(normal, button.lastTextRect) << "the themed look does without the offset";
}

TEST_F(ButtonPaintTest, ImageOnTheLeftOfCentredText) {
    Make(BS_PUSHBUTTON, L"Text");
    button.m_nFlatStyle = CRuzaButton::BUTTONSTYLE_NOBORDERS;
    button.SetImage(SolidIcon(RGB(200, 0, 0)), TRUE);
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    // Content starts 2 pixels in; the text 5 + 16 further, the image after a 5-pixel indent.
    EXPECT_EQ(2 + 21, button.lastTextRect.left);
    // The image covers columns 7 to 22: 2 for the content, 5 for the indent, then 16 pixels.
    // Column 6 must be free of it, and the text rectangle begins at 23, directly after it.
    EXPECT_EQ(RGB(200, 0, 0), canvas.At(2 + 5, 15));
    EXPECT_EQ(RGB(200, 0, 0), canvas.At(2 + 5 + 15, 15));
    EXPECT_NE(RGB(200, 0, 0), canvas.At(2 + 4, 15));
    EXPECT_TRUE(button.lastTextFormat & DT_CENTER);
}

TEST_F(ButtonPaintTest, ADisabledButtonEmbossesItsTextInTheDisabledColour) {
    Make(BS_PUSHBUTTON, L"WWWW");
    button.m_nFlatStyle = CRuzaButton::BUTTONSTYLE_NOBORDERS;
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), ODS_DISABLED);
    // Embossed text is drawn twice, in the highlight colour and in the grey text colour, so both
    // must appear and the normal text colour must not.
    EXPECT_GT(canvas.Count(CRect(0, 0, 100, 30), Tag(COLOR_GRAYTEXT)), 0);
    EXPECT_GT(canvas.Count(CRect(0, 0, 100, 30), Tag(COLOR_BTNHIGHLIGHT)), 0);
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 100, 30), Tag(COLOR_BTNTEXT)));
}

// A look that names a text colour for the push buttons it draws.
class CTextNamingLook : public CRuzaVisualManager {
    // SetDefaultManager is given the runtime class and not an object, so the look has to be
    // creatable by that class alone.
    DECLARE_DYNCREATE(CTextNamingLook)
public:
    BOOL OnDrawPushButton(CDC*, CRect, CRuzaButton*, COLORREF& clrText) override {
        clrText = RGB(1, 2, 3);
        return TRUE;
    }
    COLORREF GetDisabledTextColor() override { return RGB(4, 5, 6); }
    // Without embossing, disabled text is drawn in a single colour, and the test can look for
    // exactly that one.
    BOOL IsEmbossDisabledButtonText() const override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CTextNamingLook, CRuzaVisualManager)

TEST_F(ButtonPaintTest, ADisabledButtonTakesTheDisabledColourOverTheLooksTextColour) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CTextNamingLook));
    Make(BS_PUSHBUTTON, L"WWWW");
    // Makes this button draw through the visual manager. The default manager itself is reset by
    // the base fixture's TearDown.
    button.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    EXPECT_GT(canvas.Count(CRect(0, 0, 100, 30), RGB(1, 2, 3)), 0) << "enabled: the look's text colour";
    // The enabled text is still on the canvas and would spoil the count of zero below.
    canvas.Clear();
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), ODS_DISABLED);
    EXPECT_GT(canvas.Count(CRect(0, 0, 100, 30), RGB(4, 5, 6)), 0);
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 100, 30), RGB(1, 2, 3)));
}

TEST_F(ButtonPaintTest, ACheckBoxLeavesAGapByResolutionBetweenBoxAndText) {
    Make(BS_AUTOCHECKBOX, L"Check");
    const CSize box = CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize();
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    EXPECT_EQ(box.cx + 2, button.lastTextRect.left);
    EXPECT_TRUE(button.lastTextFormat & DT_SINGLELINE);
    TavSetScreenSettings(1920, 1080, 32, 144);
    ProbeCanvas large(100, 30);
    button.OnDraw(large.DC(), CRect(0, 0, 100, 30), 0);
    // Read before the resolution is set back, because the size of the box may depend on it as
    // well.
    const CSize largeBox = CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize();
    // The screen settings outlast this test, so they are restored before the check, whatever its
    // outcome.
    TavSetScreenSettings(1920, 1080, 32, 96);
    EXPECT_EQ(largeBox.cx + 3, button.lastTextRect.left) << "1.5 truncated, plus 2";
}

TEST_F(ButtonPaintTest, TheCheckBoxShowsItsStateAndAPressedRadioItsDot) {
    Make(BS_AUTORADIOBUTTON, L"Radio");
    const CSize box = CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize();
    const CPoint centre(box.cx / 2, 15);
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    const COLORREF empty = canvas.At(centre.x, centre.y);
    // The button is pushed and highlighted but never checked, so a changed centre pixel can only
    // come from the press.
    button.SetPushed(TRUE);
    button.SetHighlighted(TRUE);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    EXPECT_NE(empty, canvas.At(centre.x, centre.y)) << "the dot while pressed";
}

TEST_F(ButtonPaintTest, SizeToContentAddsMarginsToTextAndImage) {
    Make(BS_PUSHBUTTON, L"Size me");
    CClientDC dc(&button);
    CFont* old = dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    const CSize text = dc.GetTextExtent(L"Size me");
    dc.SelectObject(old);
    // The margins add 10 pixels on each side and 5 above and below.
    EXPECT_EQ(CSize(text.cx + 20, text.cy + 10), button.SizeToContent(TRUE));
    button.SetImage(SolidIcon(RGB(1, 1, 1), 32), TRUE);
    // Side by side the widths add up, while the height is that of the taller part, here the image
    // of 32. Called without TRUE, SizeToContent also resizes the window, which is why the window
    // rectangle is read next.
    EXPECT_EQ(CSize(text.cx + 32 + 20, 32 + 10), button.SizeToContent());
    CRect window;
    button.GetWindowRect(window);
    EXPECT_EQ(CSize(text.cx + 52, 42), window.Size());
    button.m_bTopImage = TRUE;
    // With the image on top the width is that of the wider part and the heights add up, with 5
    // pixels between them on top of the 10 for the margins.
    EXPECT_EQ(CSize(std::max<int>(text.cx, 32) + 20, text.cy + 32 + 15), button.SizeToContent(TRUE));
}

TEST_F(ButtonPaintTest, ACutTextBecomesTheTooltipAfterAResize) {
    Make(BS_PUSHBUTTON, L"A rather long caption");
    button.EnableFullTextTooltip();
    // 30 pixels are far too few for this caption. The new size is painted at once, before the
    // tooltip is read.
    button.SetWindowPos(NULL, 0, 0, 30, 30, SWP_NOMOVE | SWP_NOZORDER);
    button.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    ASSERT_NE(nullptr, button.GetToolTipCtrl());
    CString tip;
    button.GetToolTipCtrl()->GetText(tip, &button);
    EXPECT_EQ(CString(L"A rather long caption"), tip);
}

TEST_F(ButtonPaintTest, PaintingKeepsTheCallersDCState) {
    Make(BS_AUTOCHECKBOX, L"Check");
    CProbeButton push;
    ASSERT_TRUE(push.Create(L"Push", WS_CHILD | WS_VISIBLE, CRect(10, 50, 110, 80), &parent, 2));
    push.SetImage(SolidIcon(RGB(1, 2, 3)), TRUE);
    // A face colour, an image, the focus and a press together take the push button through more of
    // its drawing steps, each of which could leave something selected in the DC.
    push.SetFaceColor(RGB(10, 200, 10), FALSE);
    vmtest::ExpectEveryOperationKeepsDCState({
        {"check box", [&](CDC* dc) { button.OnDraw(dc, CRect(0, 0, 100, 30), ODS_FOCUS); }},
        {"push button", [&](CDC* dc) { push.OnDraw(dc, CRect(0, 0, 100, 30), ODS_FOCUS | ODS_SELECTED); }},
        {"disabled", [&](CDC* dc) { push.OnDraw(dc, CRect(0, 0, 100, 30), ODS_DISABLED); }},
    });
}

TEST_F(ButtonTest, AccessibilityTellsRadioAndCheckBoxesAndTheirCheck) {
    Make(BS_AUTOCHECKBOX);
    VARIANT self;
    self.vt = VT_I4;
    // CHILDID_SELF asks about the button itself and not about an element inside it.
    self.lVal = CHILDID_SELF;
    VARIANT role, state;
    ASSERT_EQ(S_OK, button.get_accRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_CHECKBUTTON, role.lVal);
    button.SetCheck(1);
    ASSERT_EQ(S_OK, button.get_accState(self, &state));
    // The state is a set of bits that may hold others too, so only the checked bit is tested. The
    // role is a single value and is compared whole.
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_CHECKED);
    CRuzaButton radio;
    ASSERT_TRUE(radio.Create(L"r", WS_CHILD | BS_RADIOBUTTON, CRect(0, 0, 10, 10), &parent, 3));
    ASSERT_EQ(S_OK, radio.get_accRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_RADIOBUTTON, role.lVal);
}

}  // namespace

namespace {

TEST_F(ButtonTest, ACheckBoxShowsItsParentsBackgroundAroundItsBox) {
    CWnd painted;
    // Declared before the box and destroyed after its use: the window paints its background with
    // this brush, so the brush must last until the window is gone.
    CBrush brush(RGB(10, 120, 10));
    ASSERT_TRUE(painted.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)brush.GetSafeHandle()), L"painted",
                                 WS_POPUP | WS_VISIBLE, 300, 300, 200, 100, nullptr, nullptr));
    CRuzaButton box;
    ASSERT_TRUE(box.Create(L"Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 110, 30), &painted, 1));
    ProbeCanvas canvas(100, 20);
    box.OnDraw(canvas.DC(), CRect(0, 0, 100, 20), 0);
    // Near the top right corner, away from both the box and the text, so only the background
    // shows.
    EXPECT_EQ(RGB(10, 120, 10), canvas.At(95, 1));
    // These two windows are not children of the fixture's parent, so the test has to destroy them
    // itself, the child first.
    box.DestroyWindow();
    painted.DestroyWindow();
}

}  // namespace

namespace {

// A look that paints push buttons itself: a white face.
class CFacePaintingLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CFacePaintingLook)
public:
    // Returns TRUE to say that the face is drawn, and leaves the text colour as it came in.
    BOOL OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton*, COLORREF&) override {
        pDC->FillSolidRect(rect, RGB(255, 255, 255));
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CFacePaintingLook, CRuzaVisualManager)

TEST_F(ButtonPaintTest, AFaceColourIsBlendedOverTheLooksFaceOnlyAboveEightBits) {
    Make(BS_PUSHBUTTON, L"");
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CFacePaintingLook));
    button.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    button.SetFaceColor(RGB(0, 0, 255), FALSE);
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    const COLORREF blended = canvas.At(50, 15);
    EXPECT_NE(RGB(255, 255, 255), blended);
    // Half way between white and blue is about (127, 127, 255), so blue must exceed red; plain
    // white would have them equal.
    EXPECT_GT(GetBValue(blended), GetRValue(blended)) << "half way to the face colour";
    TavSetScreenSettings(1920, 1080, 8, 96);
    GetGlobalData().UpdateSysColors();
    // Set by hand after UpdateSysColors, so the colour depth holds whatever that call made of the
    // new screen settings.
    GetGlobalData().bitsPerPixel = 8;
    // The same canvas can be used again because the look fills the whole rectangle with white
    // first, covering the blend from before.
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    TavSetScreenSettings(1920, 1080, 32, 96);
    GetGlobalData().UpdateSysColors();
    GetGlobalData().bitsPerPixel = 32;
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(50, 15)) << "no blend at 8 bits per pixel";
}

TEST_F(ButtonPaintTest, InHighContrastEvenTheThemedLookPushesTheContent) {
    Make(BS_PUSHBUTTON, L"OK");
    // The fixture has switched the themed look off. It is switched on here because only with it
    // would the offset otherwise be left out.
    CRuzaButton::EnableThemedLook(TRUE);
    ProbeCanvas canvas(100, 30);
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), 0);
    const CRect normal = button.lastTextRect;
    GetGlobalData().isWhiteHighContrast = TRUE;
    button.OnDraw(canvas.DC(), CRect(0, 0, 100, 30), ODS_SELECTED);
    // Shared data, cleared directly after the one draw that needs it and before any check.
    GetGlobalData().isWhiteHighContrast = FALSE;
    EXPECT_EQ(normal.left + 2, button.lastTextRect.left);
    EXPECT_EQ(normal.top + 2, button.lastTextRect.top);
}

TEST_F(ButtonPaintTest, ADescribedButtonDrawsItsTextLargeAndTheDescriptionBelow) {
    Make(BS_PUSHBUTTON | BS_MULTILINE, L"Title", CRect(10, 10, 210, 80));
    button.SetDescription(L"A longer description that wraps onto a second line");
    button.m_nFlatStyle = CRuzaButton::BUTTONSTYLE_NOBORDERS;
    ProbeCanvas canvas(200, 70);
    button.OnDraw(canvas.DC(), CRect(0, 0, 200, 70), 0);
    EXPECT_TRUE(button.lastTextFormat & DT_SINGLELINE) << "the title on one line";
    // Title rows, then description rows further down.
    const COLORREF text = Tag(COLOR_BTNTEXT);
    // Finds the first and last rows that hold a pixel in the text colour.
    int firstRow = -1, lastRow = -1;
    for (int y = 0; y < 70; ++y)
        if (canvas.Count(CRect(0, y, 200, y + 1), text) > 0) {
            if (firstRow < 0) firstRow = y;
            lastRow = y;
        }
    CClientDC dc(&button);
    CFont* old = dc.SelectObject(&GetGlobalData().fontLarge);
    const int titleHeight = dc.GetTextExtent(L"Title").cy;
    dc.SelectObject(old);
    // The title alone could span no more than its own height, so a larger distance proves that a
    // second text was drawn further down.
    EXPECT_GT(lastRow - firstRow, titleHeight + 5) << "the description is below the title";
    const CSize size = button.SizeToContent(TRUE);
    EXPECT_GT(size.cy, titleHeight + 10);
}

// The description is measured on one line, however narrow the button.
TEST_F(ButtonPaintTest, SizeToContentMeasuresTheDescriptionWithoutWrapping) {
    Make(BS_PUSHBUTTON, L"Title", CRect(10, 10, 60, 60));
    const CString description = L"A longer description than the button is wide";
    button.SetDescription(description);
    CClientDC dc(&button);
    // The two lines use different fonts: the title the large one, the description the default GUI
    // font. Each is measured with its own.
    CFont* old = dc.SelectObject(&GetGlobalData().fontLarge);
    const CSize title = dc.GetTextExtent(L"Title");
    dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    const CSize line = dc.GetTextExtent(description);
    dc.SelectObject(old);
    // The button is 50 pixels wide. If the description fitted, the test could not tell measuring
    // on one line from wrapping.
    ASSERT_GT(line.cx, 50);
    // Text then margins: width + 10 + 10; heights + 5 between, + 10.
    EXPECT_EQ(CSize(std::max(title.cx, line.cx) + 20, title.cy + line.cy + 5 + 10), button.SizeToContent(TRUE));
}

}  // namespace

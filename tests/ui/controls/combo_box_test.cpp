// The layer's combo box: the drop button's hot and pressed states through
// the mouse, prompts and error texts in both kinds of combo as the screen
// shows them, the repaint after CB_SETCURSEL, and the simple combo that
// keeps the platform's painting.
#include "ui/controls/RuzaComboBox.h"

#include "ControlsTestSupport.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"

#include <vector>

using namespace ctltest;

namespace {

// Records how the drop button was asked to look and how often the look
// filled the shown text.
class CComboRecordingLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CComboRecordingLook)
public:
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                               CRuzaToolbarComboBoxButton* button) override {
        ++buttons;
        lastPressed = pressed;
        lastHighlighted = highlighted;
        CRuzaVisualManager::OnDrawComboDropButton(pDC, rect, disabled, pressed, highlighted, button);
    }
    COLORREF OnFillComboBoxItem(CDC* pDC, CWnd* combo, int item, CRect rect, BOOL focused, BOOL selected) override {
        ++fills;
        lastItem = item;
        return CRuzaVisualManager::OnFillComboBoxItem(pDC, combo, item, rect, focused, selected);
    }
    static void Reset() {
        buttons = fills = 0;
        lastItem = -2;
        lastPressed = lastHighlighted = FALSE;
    }
    static int buttons, fills, lastItem;
    static BOOL lastPressed, lastHighlighted;
};
IMPLEMENT_DYNCREATE(CComboRecordingLook, CRuzaVisualManager)
int CComboRecordingLook::buttons = 0;
int CComboRecordingLook::fills = 0;
int CComboRecordingLook::lastItem = -2;
BOOL CComboRecordingLook::lastPressed = FALSE;
BOOL CComboRecordingLook::lastHighlighted = FALSE;

constexpr COLORREF kComboPromptColor = RGB(1, 201, 4);
constexpr COLORREF kComboErrorColor = RGB(221, 3, 6);

class ComboBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CComboRecordingLook));
        CComboRecordingLook::Reset();
    }
    void TearDown() override {
        if (combo.GetSafeHwnd() != NULL) combo.DestroyWindow();
        if (other.GetSafeHwnd() != NULL) other.DestroyWindow();
        ControlsTest::TearDown();
    }
    void CreateCombo(DWORD kind, BOOL styled = FALSE) {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | kind, CRect(10, 10, 210, 150), &parent, 200));
        for (const TCHAR* item : {_T("Alpha"), _T("Beta"), _T("Gamma")}) combo.AddString(item);
        if (styled) combo.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(220, 200, 390, 224), &parent, 201));
        other.SetFocus();
        Pump();
    }
    // Pixels of the colour over the combo's window on the parent's surface.
    int OnScreen(CWnd& wnd, COLORREF color, BOOL repaint = TRUE) {
        if (repaint) {
            wnd.RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Pump();
        }
        int count = 0;
        ForEachPixel(wnd, [&](int, int, COLORREF c) { count += c == color; });
        return count;
    }
    template <typename F>
    void ForEachPixel(CWnd& wnd, F f) {
        CRect rect, parentRect;
        wnd.GetWindowRect(rect);
        parent.GetWindowRect(parentRect);
        rect.OffsetRect(-parentRect.left, -parentRect.top);
        CDC surface;
        surface.CreateCompatibleDC(nullptr);
        CBitmap* old = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(parent.GetSafeHwnd())));
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) f(x - rect.left, y - rect.top, surface.GetPixel(x, y));
        surface.SelectObject(old);
    }
    CPoint ButtonCentre() {
        // The button is laid out by the first paint.
        combo.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        return combo.GetDropButtonRect().CenterPoint();
    }

    CRuzaComboBox combo;
    CEdit other;
};

TEST_F(ComboBoxTest, SimpleComboPaintsLikeThePlatforms) {
    CreateCombo(CBS_SIMPLE, TRUE);
    CComboBox plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_SIMPLE, CRect(10, 155, 210, 295), &parent, 202));
    for (const TCHAR* item : {_T("Alpha"), _T("Beta"), _T("Gamma")}) plain.AddString(item);
    combo.SetCurSel(1);
    plain.SetCurSel(1);
    combo.RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    plain.RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    std::vector<COLORREF> ours, theirs;
    ForEachPixel(combo, [&](int, int, COLORREF c) { ours.push_back(c); });
    ForEachPixel(plain, [&](int, int, COLORREF c) { theirs.push_back(c); });
    EXPECT_EQ(theirs, ours);
    EXPECT_EQ(0, CComboRecordingLook::buttons);
    plain.DestroyWindow();
}

TEST_F(ComboBoxTest, DropButtonIsHotUnderTheMouseAndPressedWhileDropped) {
    CreateCombo(CBS_DROPDOWNLIST, TRUE);
    const CPoint button = ButtonCentre();
    ASSERT_FALSE(combo.GetDropButtonRect().IsRectEmpty());

    MouseMove(combo, button);
    EXPECT_TRUE(combo.IsButtonHighlighted());
    EXPECT_TRUE(CComboRecordingLook::lastHighlighted);
    EXPECT_EQ(combo.GetSafeHwnd(), ::GetCapture());
    // Leaving without a click clears it and lets the mouse go.
    MouseMove(combo, CPoint(10, 10));
    EXPECT_FALSE(combo.IsButtonHighlighted());
    EXPECT_FALSE(CComboRecordingLook::lastHighlighted);
    EXPECT_NE(combo.GetSafeHwnd(), ::GetCapture());

    // Pressing opens the list: the button is drawn pressed until it closes.
    MouseMove(combo, button);
    Click(combo, button);
    EXPECT_TRUE(combo.GetDroppedState());
    EXPECT_TRUE(combo.IsDroppedDownState());
    EXPECT_TRUE(CComboRecordingLook::lastPressed);
    EXPECT_FALSE(combo.IsButtonHighlighted());
    Key(VK_ESCAPE);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_FALSE(combo.IsDroppedDownState());
    EXPECT_FALSE(CComboRecordingLook::lastPressed);

    // Cancel mode ends hot tracking.
    MouseMove(combo, CPoint(10, 10));
    MouseMove(combo, button);
    ASSERT_TRUE(combo.IsButtonHighlighted());
    combo.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(combo.IsButtonHighlighted());
    EXPECT_NE(combo.GetSafeHwnd(), ::GetCapture());
}

TEST_F(ComboBoxTest, DropDownListShowsItsPromptUntilAnItemIsChosen) {
    CreateCombo(CBS_DROPDOWNLIST);
    combo.SetPrompt(_T("Pick a letter"), kComboPromptColor);
    EXPECT_GT(OnScreen(combo, kComboPromptColor), 0);
    EXPECT_EQ(NULL, combo.GetEmbeddedEdit().GetSafeHwnd());  // a drop-down list has no edit part

    combo.SetCurSel(0);
    EXPECT_EQ(0, OnScreen(combo, kComboPromptColor));
    EXPECT_GT(OnScreen(combo, GetGlobalData().colorWindowText), 0);
}

TEST_F(ComboBoxTest, DropDownComboShowsItsPromptThroughItsEdit) {
    CreateCombo(CBS_DROPDOWN);
    combo.SetPrompt(_T("Type a letter"), kComboPromptColor);
    ASSERT_NE(nullptr, combo.GetEmbeddedEdit().GetSafeHwnd());
    EXPECT_EQ(_T("Type a letter"), combo.GetEmbeddedEdit().GetPrompt());
    EXPECT_GT(OnScreen(combo, kComboPromptColor), 0);

    combo.SetFocus();
    Pump();
    TavTypeText(L"Be");
    Pump();
    other.SetFocus();
    Pump();
    EXPECT_EQ(0, OnScreen(combo, kComboPromptColor));
}

// While a prompt or an error shows, the focus marks the drop button hot;
// leaving takes the mark away. A combo showing its text gets no mark.
TEST_F(ComboBoxTest, TheFocusMarksTheDropButtonOnlyWhileAPromptOrAnErrorShows) {
    CreateCombo(CBS_DROPDOWNLIST);
    combo.SetPrompt(_T("Pick a letter"), kComboPromptColor);
    combo.SetFocus();
    Pump();
    EXPECT_TRUE(CComboRecordingLook::lastHighlighted) << "the prompt shows";
    other.SetFocus();
    Pump();
    EXPECT_FALSE(CComboRecordingLook::lastHighlighted);

    combo.SetErrorMessage(_T("Wrong"), kComboErrorColor);
    combo.SetFocus();
    Pump();
    EXPECT_TRUE(CComboRecordingLook::lastHighlighted) << "the error shows";
    other.SetFocus();
    Pump();
    EXPECT_FALSE(CComboRecordingLook::lastHighlighted);

    combo.SetErrorMessage(nullptr, kComboErrorColor);
    combo.SetCurSel(0);
    combo.SetFocus();
    Pump();
    combo.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(CComboRecordingLook::lastHighlighted) << "the text shows";
}

TEST_F(ComboBoxTest, ChoosingOrTypingRemovesTheError) {
    struct Case {
        DWORD kind;
        BOOL byTyping;
    } cases[] = {{CBS_DROPDOWNLIST, FALSE}, {CBS_DROPDOWN, FALSE}, {CBS_DROPDOWN, TRUE}};
    for (const Case& c : cases) {
        CreateCombo(c.kind);
        combo.SetErrorMessage(_T("Required"), kComboErrorColor);
        EXPECT_GT(OnScreen(combo, kComboErrorColor), 0) << c.kind;
        combo.SetFocus();
        Pump();
        if (c.byTyping) TavTypeText(L"x");
        else Key(VK_DOWN);  // selects the next item and says so
        Pump();
        EXPECT_TRUE(combo.GetErrorMessage().IsEmpty()) << c.kind << " " << c.byTyping;
        other.SetFocus();
        Pump();
        EXPECT_EQ(0, OnScreen(combo, kComboErrorColor)) << c.kind << " " << c.byTyping;
        combo.DestroyWindow();
        other.DestroyWindow();
    }
}

// Glass takes over the edit part of a drop-down combo with the combo's two
// flags; a drop-down list has no edit part to take, and a combo's edit part
// is taken once.
TEST_F(ComboBoxTest, GlassSubclassesTheEditPartWithTheCombosFlags) {
    struct Case {
        DWORD kind;
        BOOL hasEdit;
    } cases[] = {{CBS_DROPDOWN, TRUE}, {CBS_DROPDOWNLIST, FALSE}};
    for (const Case& c : cases) {
        CreateCombo(c.kind, TRUE);
        EXPECT_EQ(NULL, combo.GetEmbeddedEdit().GetSafeHwnd());
        combo.SendMessage(RUZA_ONSETCONTROLAERO, TRUE);
        const HWND edit = combo.GetEmbeddedEdit().GetSafeHwnd();
        EXPECT_EQ(c.hasEdit, edit != NULL) << c.kind;
        if (edit != NULL) {
            EXPECT_EQ(combo.GetSafeHwnd(), ::GetParent(edit));
            EXPECT_TRUE(combo.GetEmbeddedEdit().IsOnGlass());
            EXPECT_TRUE(combo.GetEmbeddedEdit().IsVisualManagerStyle());
            combo.SetErrorMessage(_T("again"));  // asks for the edit part once more
            EXPECT_EQ(edit, combo.GetEmbeddedEdit().GetSafeHwnd());
        }
        combo.DestroyWindow();
        other.DestroyWindow();
    }
}

TEST_F(ComboBoxTest, SetCurSelFromCodeRepaintsAtOnceInTheLookStyle) {
    CreateCombo(CBS_DROPDOWNLIST, TRUE);
    CComboRecordingLook::Reset();
    combo.SetCurSel(2);  // no pump: the repaint must happen inside the call
    EXPECT_GT(CComboRecordingLook::fills, 0);
    EXPECT_EQ(2, CComboRecordingLook::lastItem);

    // Without the style the platform paints on its own schedule.
    combo.SendMessage(RUZA_ONSETCONTROLVMMODE, FALSE);
    Pump();
    CComboRecordingLook::Reset();
    combo.SetCurSel(1);
    EXPECT_EQ(0, CComboRecordingLook::fills);
}

}  // namespace

// Colour galleries through the platform's input: the bar in the button's
// image, the popup's boxes, automatic and other-colours buttons, document
// colours asked through the registered message, the colour dialog answered
// by the dialog responder (also from a copy whose popup has closed), copies
// kept in step, a mini toolbar left open, and bad colour lists.
#include "RibbonTestSupport.h"

#include "controls/stddlg.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaColorButton.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonColorButton.h"
#include "ui/ribbon/RuzaRibbonColorMenuButton.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaBarGlobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using ribbontest::RibbonPopupTest;

namespace {

// The colour dialog's answer, and how often it was asked.
struct ColorDialogScript {
    // The defaults answer with OK and one fixed colour. Tests overwrite the fields before a click,
    // because the responder reads them only when the dialog is asked for.
    int result = IDOK;
    COLORREF color = RGB(10, 20, 30);
    int asked = 0;
    std::function<void()> onAsk;  // what happens while the dialog is up
};

// Answers the platform's colour dialog, which the layer's dialog hands over
// to below 8 bits per pixel.
int ColorTestAnswer(const TAVSTDDIALOG* dialog, TAVSTDANSWER* answer, void* context) {
    // The context is the fixture's script, registered by address in SetUp, so a test can change
    // the answer at any time without registering again.
    auto* script = static_cast<ColorDialogScript*>(context);
    // Only the colour dialog is scripted. Every other kind is returned unanswered and uncounted.
    if (dialog->kind != TAVSD_COLOR) return TAVSD_SHOW;
    ++script->asked;
    // The hook runs before the answer is filled in, so whatever it closes is already closed when
    // the asker gets its result.
    if (script->onAsk) script->onAsk();
    answer->result = script->result;
    answer->color = script->color;
    return TAVSD_ANSWERED;
}

// Below 8 bits the layer's colour dialog hands over to the platform's,
// which the responder answers; the screen goes back afterwards.
struct ColorTestLowScreen {
    // A depth of 4 bits is below the limit of 8. The layer's global data is updated after the
    // switch, not before, so that it sees the new screen.
    ColorTestLowScreen() {
        ::TavSetScreen(0, 0, 4, 0);
        GetGlobalData().UpdateSysColors();
    }
    // This runs on each way out of the test, a failed ASSERT included. It sets a fixed depth of 32
    // bits, not whatever was there before.
    ~ColorTestLowScreen() {
        ::TavSetScreen(0, 0, 32, 0);
        GetGlobalData().UpdateSysColors();
    }
};

// A frame that answers the document-colours request with its list.
class CColorDocumentFrame : public ribbontest::CRibbonFrame {
public:
    std::vector<COLORREF> documentColors;
    int asked = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A registered message gets its number at run time, so it is compared with an if and could
        // not be a case label.
        if (message == VERUDAVODU__GETDOCUMENTCOLORS) {
            ++asked;
            // The asker passes its own list in lParam and the frame appends to it. With no colours
            // the list is left as it came, which is the "none" case below.
            auto* list = reinterpret_cast<CList<COLORREF, COLORREF>*>(lParam);
            for (COLORREF c : documentColors) list->AddTail(c);
            return 0;
        }
        return ribbontest::CRibbonFrame::WindowProc(message, wParam, lParam);
    }
};

class RibbonColorTest : public RibbonPopupTest {
protected:
    // The base fixture comes first, since the bar and category used here are its own. The button
    // is then attached to the bar and given a 50 by 80 rectangle by hand.
    void SetUp() override {
        RibbonPopupTest::SetUp();
        // The responder keeps a pointer to a member of this fixture, so TearDown has to unregister
        // it before the fixture dies.
        TavSetStdDialogResponder(ColorTestAnswer, &script);
        panel = new CRuzaRibbonPanel(L"Font");
        category->AddPanel(panel);
        color = new CRuzaRibbonColorButton(80, L"Colour", 0);
        ASSERT_TRUE(panel->Add(color));
        color->SetParentRibbonBar(&bar);
        color->SetRect(CRect(10, 10, 60, 90));
    }
    // The popup is closed and the queue pumped while the button, panel and bar still exist. The
    // base fixture is torn down last. The NULL check matters because TearDown also runs after a
    // SetUp that failed.
    void TearDown() override {
        if (color != NULL) color->ClosePopupMenu();
        ctltest::Pump();
        TavSetStdDialogResponder(nullptr, nullptr);
        RibbonPopupTest::TearDown();
    }
    CRuzaRibbonPanelMenu* Open(CRuzaRibbonColorButton& target) {
        // The popup is opened by a direct call, not by a click on the ribbon. The result is NULL
        // if no popup appeared or it is of another class, so callers assert on it before use.
        target.OnShowPopupMenu();
        ctltest::Pump();
        return DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, target.GetPopupMenu());
    }
    // `target` on a ribbon bar of its own, `ownBar`, on `owner`: a frame
    // that answers what the fixture's frame does not.
    static void PlaceOnOwnBar(ribbontest::CRibbonFrame& owner, CRuzaRibbonBar& ownBar, CRuzaRibbonColorButton& target) {
        // A failed ASSERT returns only from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(owner.Create(NULL, _T("owner"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400)));
        ASSERT_TRUE(ownBar.Create(AfxRegisterWndClass(0), _T("ribbon"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 120),
                                  &owner, 1));
        target.SetParentRibbonBar(&ownBar);
        target.SetRect(CRect(10, 10, 60, 90));
    }
    static std::vector<CRuzaRibbonPaletteIcon*> Boxes(CRuzaRibbonPanelMenu* popup) {
        // The boxes keep the panel's order, which lets the tests match boxes[7] with colour index
        // 7. Elements of other classes, such as the extra buttons, are skipped. The pointers
        // belong to this popup and must be fetched again for the next one.
        std::vector<CRuzaRibbonPaletteIcon*> boxes;
        CRuzaRibbonPanel* shown = popup->GetRibbonMenuBar().GetPanel();
        for (int i = 0; i < shown->GetCount(); ++i)
            if (auto* icon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, shown->GetElement(i))) boxes.push_back(icon);
        return boxes;
    }
    static CRuzaRibbonColorMenuButton* ExtraButton(CRuzaRibbonPanelMenu* popup, int kind) {
        CRuzaRibbonPanel* shown = popup->GetRibbonMenuBar().GetPanel();
        for (int i = 0; i < shown->GetCount(); ++i)
            if (auto* button = DYNAMIC_DOWNCAST(CRuzaRibbonColorMenuButton, shown->GetElement(i)))
                if (button->GetButtonKind() == kind) return button;
        // NULL means the popup has no extra button of that kind, which the tests treat as a
        // failure.
        return NULL;
    }
    void ClickIn(CRuzaRibbonPanelMenu* popup, CPoint at) {
        CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
        // Two moves to points one pixel apart come before the click, so the bar sees a pointer
        // moving over the element. The click may destroy the popup, so nothing may use the popup
        // afterwards unless the test knows it stays open.
        ctltest::MouseMove(menuBar, at);
        ctltest::MouseMove(menuBar, at + CPoint(1, 0));
        ctltest::Click(menuBar, at);
    }

    ColorDialogScript script;
    CRuzaRibbonPanel* panel = NULL;
    CRuzaRibbonColorButton* color = NULL;  // the panel owns it
};

// The colour of the button image's bar, drawn on a sentinel canvas; its
// bottom-left corner pixel when asked.
COLORREF ColorTestBarColor(CRuzaRibbonColorButton& button, COLORREF* frameColor = NULL, COLORREF* cornerColor = NULL) {
    // The bitmap is made compatible with the screen. One made from the fresh memory DC would be
    // monochrome and lose the colours being tested.
    CClientDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 40, 40);
    CBitmap* old = dc.SelectObject(&bitmap);
    // Pixels the button leaves unpainted keep this colour, so reading RGB(1, 2, 3) back means
    // nothing was drawn there.
    dc.FillSolidRect(0, 0, 40, 40, RGB(1, 2, 3));
    button.DrawImage(&dc, 1, CRect(4, 4, 20, 20));
    // The image rectangle covers pixels 4 to 19 both ways. Row 17 lies near its bottom, inside the
    // bar, and (5, 18) lies on the bar's frame.
    const COLORREF inside = dc.GetPixel(11, 17);
    if (frameColor != NULL) *frameColor = dc.GetPixel(5, 18);
    // The corner is read in the last row, 19. Its column depends on the button's width: the
    // fixture's 50 pixels are even, so column 5 is read, while an odd width gives column 4.
    if (cornerColor != NULL) *cornerColor = dc.GetPixel(button.GetLayoutRect().Width() % 2 == 0 ? 5 : 4, 19);
    // The old bitmap goes back first, because the local bitmap is destroyed before the DC and
    // cannot be deleted while selected.
    dc.SelectObject(old);
    return inside;
}

}  // namespace

TEST_F(RibbonColorTest, TheImageBarShowsTheColourTheAutomaticOneOrTheDisabledShadeAndSitsOnePixelInOnGlass) {
    color->SetColor(RGB(200, 30, 40));
    COLORREF corner = 0;
    EXPECT_EQ(ColorTestBarColor(*color, NULL, &corner), RGB(200, 30, 40));
    EXPECT_EQ(corner, RGB(200, 30, 40));
    // The glass switch is static and would affect later drawing, so it is turned off right after
    // the one drawing that needs it.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    EXPECT_EQ(ColorTestBarColor(*color, NULL, &corner), RGB(200, 30, 40));
    CRuzaToolBarImages::SetDrawOnGlass(FALSE);
    EXPECT_EQ(corner, RGB(1, 2, 3)) << "on glass the bar is one pixel smaller on every side";
    color->EnableAutomaticButton(L"Automatic", RGB(0, 90, 0), TRUE, NULL, TRUE, TRUE);
    // The value -1 stands for the automatic colour, so the bar must now show the RGB(0, 90, 0)
    // given to the automatic button.
    color->SetColor((COLORREF)-1);
    COLORREF frameColor = 0;
    EXPECT_EQ(ColorTestBarColor(*color, &frameColor), RGB(0, 90, 0));
    EXPECT_EQ(frameColor, RGB(197, 197, 197)) << "the automatic colour's light frame";
    // The colour is still automatic here, so this also shows that the disabled shade wins over the
    // automatic colour.
    color->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    EXPECT_EQ(ColorTestBarColor(*color), GetGlobalData().colorButtonShadow);
    color->SetState(CRuzaBaseRibbonElement::StateDisabled, FALSE);
    color->SetImageIndex(-1, FALSE);
    color->SetSimpleButtonLook(TRUE);
    EXPECT_EQ(ColorTestBarColor(*color), RGB(1, 2, 3)) << "the simple look draws no bar";
}

TEST_F(RibbonColorTest, AColourChosenInThePopupReachesEveryButtonOfTheCommandAndSendsOneCommand) {
    // The twin shares command 80 but is never opened or clicked itself. Whatever colour it takes
    // on must come from the other button.
    auto* twin = new CRuzaRibbonColorButton(80, L"Colour", 0);
    ASSERT_TRUE(panel->Add(twin));
    color->EnableAutomaticButton(L"Automatic", RGB(0, 0, 0), TRUE, L"No colour");
    color->EnableOtherButton(L"More Colors...", L"Pick any colour");
    CRuzaRibbonPanelMenu* popup = Open(*color);
    ASSERT_NE(popup, nullptr);
    std::vector<CRuzaRibbonPaletteIcon*> boxes = Boxes(popup);
    ASSERT_EQ(boxes.size(), 20u);
    // 20 colours in 5 columns make 4 rows of 22-pixel boxes.
    std::vector<int> rows;
    // Boxes in one row share a top edge, so the number of different tops is the number of rows.
    for (CRuzaRibbonPaletteIcon* box : boxes)
        if (std::find(rows.begin(), rows.end(), box->GetLayoutRect().top) == rows.end())
            rows.push_back(box->GetLayoutRect().top);
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(boxes[0]->GetLayoutRect().Size(), CSize(22, 22));
    CRuzaRibbonColorMenuButton* automatic = ExtraButton(popup, CRuzaRibbonColorMenuButton::kAutomatic);
    CRuzaRibbonColorMenuButton* other = ExtraButton(popup, CRuzaRibbonColorMenuButton::kOtherColors);
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_LE(automatic->GetLayoutRect().bottom, boxes[0]->GetLayoutRect().top) << "automatic above the boxes";
    EXPECT_GT(other->GetLayoutRect().top, boxes.back()->GetLayoutRect().bottom) << "other colours below";
    EXPECT_TRUE(automatic->IsChecked()) << "the colour is automatic";

    // The window handle is taken before the click, since the popup object may not be used once its
    // window has closed.
    const HWND hwndPopup = popup->GetSafeHwnd();
    // Box 7 is the third box of the second row, as 7 = 1 * 5 + 2.
    ClickIn(popup, boxes[7]->GetLayoutRect().CenterPoint());
    EXPECT_FALSE(::IsWindow(hwndPopup));
    Drain();
    // Two buttons changed colour, yet the frame got command 80 once.
    EXPECT_EQ(frame.commands, (std::vector<UINT>{80}));
    EXPECT_EQ(color->GetColor(), color->GetColorByIndex(7));
    EXPECT_EQ(twin->GetColor(), color->GetColorByIndex(7)) << "the other button of the command";
    EXPECT_EQ(ColorTestBarColor(*twin), color->GetColorByIndex(7));

    // The automatic button: the colour goes back to automatic, one command.
    popup = Open(*color);
    ASSERT_NE(popup, nullptr);
    automatic = ExtraButton(popup, CRuzaRibbonColorMenuButton::kAutomatic);
    ASSERT_NE(automatic, nullptr);
    // An explicit colour is set now, so the automatic button of the new popup is no longer
    // checked.
    EXPECT_FALSE(automatic->IsChecked());
    ClickIn(popup, automatic->GetLayoutRect().CenterPoint());
    Drain();
    EXPECT_EQ(color->GetColor(), (COLORREF)-1);
    EXPECT_EQ(twin->GetColor(), (COLORREF)-1);
    EXPECT_EQ(frame.commands, (std::vector<UINT>{80, 80}));
    // The popup has been built twice by now. Two sub-items, one automatic and one other-colours,
    // show that the second build replaced the first pair.
    EXPECT_EQ(color->GetSubItemCount(), 2) << "the extra buttons are made anew, not piled up";

    // The same colour again changes, redraws and closes nothing.
    color->SetColor(RGB(1, 1, 1));
    popup = Open(*color);
    ASSERT_NE(popup, nullptr);
    const HWND hwndAgain = popup->GetSafeHwnd();
    color->SetColor(RGB(1, 1, 1));
    ctltest::Pump();
    EXPECT_TRUE(::IsWindow(hwndAgain));
}

TEST_F(RibbonColorTest, DocumentColoursAreAskedEachTimeAndNeverOutliveTheirPopup) {
    // The frame of the fixture does not answer: no document group.
    color->SetDocumentColorsLabel(L"Document Colors");
    CRuzaRibbonPanelMenu* popup = Open(*color);
    ASSERT_NE(popup, nullptr);
    // Setting the label alone adds no boxes: only the gallery's own 20 are shown.
    EXPECT_EQ(Boxes(popup).size(), 20u);
    color->ClosePopupMenu();
    ctltest::Pump();

    CColorDocumentFrame docFrame;
    CRuzaRibbonBar docBar;
    CRuzaRibbonColorButton target(81, L"Text colour", 0);
    ASSERT_NO_FATAL_FAILURE(PlaceOnOwnBar(docFrame, docBar, target));
    target.SetDocumentColorsLabel(L"Document Colors");
    struct Case {
        const char* name;
        int count;
        int shown;
    };
    // The popup holds at most 4096 boxes, the gallery's own 20 included. Of 20000 document colours
    // 4076 are therefore shown.
    const Case cases[] = {{"three", 3, 3}, {"none", 0, 0}, {"huge", 20000, 4096 - 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        docFrame.documentColors.assign(c.count, RGB(9, 8, 7));
        // Only the first colour differs, so that it can be recognised at index 20. The rest are
        // equal, and the count of three shows that duplicates each get a box.
        if (c.count > 0) docFrame.documentColors[0] = RGB(250, 1, 2);
        const int before = docFrame.asked;
        popup = Open(target);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(docFrame.asked, before + 1) << "asked each time";
        EXPECT_EQ((int)Boxes(popup).size(), 20 + c.shown);
        if (c.count > 0) {
            // The gallery's own colours take indices 0 to 19, so the first document colour sits at
            // 20. It can be looked up while the popup is open, although the item count is back to
            // 20.
            EXPECT_EQ(target.GetColorByIndex(20), RGB(250, 1, 2));
        }
        EXPECT_EQ(target.GetItemCount(), 20) << "the group is gone once the popup is built";
        target.ClosePopupMenu();
        ctltest::Pump();
    }
    // The windows are destyroyed by hand, child before parent, while the local objects behind them
    // still exist.
    docBar.DestroyWindow();
    docFrame.DestroyWindow();
    ctltest::Pump();
}

TEST_F(RibbonColorTest, OtherColoursRunTheDialogAfterTheClickAndReachTheButtonsByCommand) {
    const ColorTestLowScreen lowScreen;
    color->EnableOtherButton(L"More Colors...");
    struct Case {
        const char* name;
        int result;
        COLORREF expected;
        size_t commands;
    };
    // The cases build on each other. The cancelled one expects the colour and the total of one
    // command left by the chosen one, so their order matters.
    const Case cases[] = {{"chosen", IDOK, RGB(10, 20, 30), 1}, {"cancelled", IDCANCEL, RGB(10, 20, 30), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.result = c.result;
        const int asked = script.asked;
        CRuzaRibbonPanelMenu* popup = Open(*color);
        ASSERT_NE(popup, nullptr);
        CRuzaRibbonColorMenuButton* other = ExtraButton(popup, CRuzaRibbonColorMenuButton::kOtherColors);
        ASSERT_NE(other, nullptr);
        const HWND hwndPopup = popup->GetSafeHwnd();
        CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
        ctltest::MouseMove(menuBar, other->GetLayoutRect().CenterPoint());
        ctltest::MouseMove(menuBar, other->GetLayoutRect().CenterPoint() + CPoint(1, 0));
        // The press and release are sent separately, not through ClickIn, so that the test decides
        // which messages are handled after the release.
        ctltest::MouseDown(menuBar, other->GetLayoutRect().CenterPoint());
        // The screen point is worked out before the release is handled, as that closes the popup
        // and its bar.
        const CPoint up = ctltest::ToScreen(menuBar, other->GetLayoutRect().CenterPoint());
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, up.x, up.y);
        // The click closes the popup; the dialog waits for the loop.
        MSG msg;
        // Only mouse messages are taken out. Anything posted by the click stays in the queue, so
        // the dialog cannot have run yet when the count is checked below.
        while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        EXPECT_FALSE(::IsWindow(hwndPopup));
        EXPECT_EQ(script.asked, asked) << "not inside the click";
        Drain();
        // The dialog is asked for in both cases. Cancelling affects only the colour and the
        // command.
        EXPECT_EQ(script.asked, asked + 1);
        EXPECT_EQ(color->GetColor(), c.expected);
        EXPECT_EQ(frame.commands.size(), c.commands) << "a cancelled dialog sends nothing";
    }
}

// The popup's bar hands a click on an extra button to the gallery its panel
// shows, whether the popup hangs from the button or from the menu icon of
// the colours shown in the ribbon; either way the popup closes.
TEST_F(RibbonColorTest, TheExtraButtonsWorkInBothViews) {
    const ColorTestLowScreen lowScreen;
    color->EnableAutomaticButton(L"Automatic", RGB(0, 0, 0));
    color->EnableOtherButton(L"More Colors...");
    // The button is widened to 290 pixels to give the in-ribbon view room to show colours.
    color->SetRect(CRect(10, 10, 300, 90));
    struct Case {
        const char* name;
        BOOL buttonView;
        int kind;
        COLORREF expected;
        int dialogs;
    };
    const Case cases[] = {
        {"button view, other colours", TRUE, CRuzaRibbonColorMenuButton::kOtherColors, RGB(11, 22, 33), 1},
        {"in-ribbon view, other colours", FALSE, CRuzaRibbonColorMenuButton::kOtherColors, RGB(44, 55, 66), 1},
        {"in-ribbon view, automatic", FALSE, CRuzaRibbonColorMenuButton::kAutomatic, (COLORREF)-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        color->SetButtonMode(c.buttonView);
        // Each case starts from a colour that differs from its expected one, so a click that did
        // nothing would be noticed.
        color->SetColor(RGB(1, 2, 3));
        script.color = c.expected;
        const int asked = script.asked;
        const size_t commands = frame.commands.size();
        color->OnShowPopupMenu();
        ctltest::Pump();
        // This is the element whose popup is open: the gallery itself in button view, another
        // element in the ribbon view. The popup has to be fetched from that element.
        CRuzaBaseRibbonElement* opener = color->GetDroppedDown();
        ASSERT_NE(opener, nullptr);
        ASSERT_EQ(opener == color, c.buttonView) << "the menu icon opens it in the ribbon";
        auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, opener->GetPopupMenu());
        ASSERT_NE(popup, nullptr);
        CRuzaRibbonColorMenuButton* extra = ExtraButton(popup, c.kind);
        ASSERT_NE(extra, nullptr);
        const HWND hwndPopup = popup->GetSafeHwnd();
        ClickIn(popup, extra->GetLayoutRect().CenterPoint());
        Drain();
        EXPECT_EQ(script.asked, asked + c.dialogs);
        EXPECT_EQ(color->GetColor(), c.expected);
        EXPECT_EQ(frame.commands.size(), commands + 1) << "one command";
        EXPECT_FALSE(::IsWindow(hwndPopup)) << "the popup closed";
        EXPECT_EQ(color->GetDroppedDown(), nullptr);
    }
}

TEST_F(RibbonColorTest, TheDialogAskedFromACopyInACollapsedPanelFindsTheRibbonButtonAfterThePanelClosed) {
    const ColorTestLowScreen lowScreen;
    color->EnableOtherButton(L"More Colors...");
    script.color = RGB(77, 66, 55);
    CRuzaRibbonButton& collapsed = panel->GetDefaultButton();
    collapsed.SetParentRibbonBar(&bar);
    collapsed.SetRect(CRect(100, 10, 150, 100));
    CRuzaRibbonPanelMenu* panelPopup = panel->ShowPopup();
    ASSERT_NE(panelPopup, nullptr);
    // The fixture's button was the first one added to the panel, so element 0 of the panel's popup
    // is its counterpart there.
    auto* copy = DYNAMIC_DOWNCAST(CRuzaRibbonColorButton, panelPopup->GetRibbonMenuBar().GetPanel()->GetElement(0));
    ASSERT_NE(copy, nullptr);
    CRuzaRibbonPanelMenu* popup = Open(*copy);
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonColorMenuButton* other = ExtraButton(popup, CRuzaRibbonColorMenuButton::kOtherColors);
    ASSERT_NE(other, nullptr);
    // The panel's popup, and the copy with it, close while the dialog is up
    // (or before it, once the click has unwound).
    script.onAsk = [&collapsed] { collapsed.ClosePopupMenu(); };
    ClickIn(popup, other->GetLayoutRect().CenterPoint());
    // From here on the copy and both popups may be gone, so the checks use only the script, the
    // frame and the ribbon's own button.
    collapsed.ClosePopupMenu();
    Drain();
    EXPECT_FALSE(collapsed.IsDroppedDown());
    EXPECT_EQ(script.asked, 1);
    EXPECT_EQ(color->GetColor(), RGB(77, 66, 55));
    EXPECT_EQ(frame.commands, (std::vector<UINT>{80}));
}

TEST_F(RibbonColorTest, AChoiceInAMiniToolbarLeavesItOpen) {
    CRuzaRibbonElementArray elements;
    auto* source = new CRuzaRibbonColorButton(80, L"Colour", 0);
    elements.Add(source);
    auto* floaty = new CRuzaRibbonFloaty;
    ASSERT_TRUE(floaty->Show(&bar, elements, &frame, 300, 300));
    const HWND hwndFloaty = floaty->GetSafeHwnd();
    auto* inFloaty = DYNAMIC_DOWNCAST(CRuzaRibbonColorButton, floaty->GetRibbonMenuBar().GetPanel()->GetElement(0));
    ASSERT_NE(inFloaty, nullptr);
    // The colour is set directly on the mini toolbar's button, without opening its gallery.
    inFloaty->SetColor(RGB(5, 6, 7));
    ctltest::Pump();
    EXPECT_TRUE(::IsWindow(hwndFloaty)) << "the mini toolbar stays";
    EXPECT_EQ(color->GetColor(), RGB(5, 6, 7)) << "the ribbon's button follows";
    color->SetColor(RGB(8, 9, 10));
    EXPECT_EQ(inFloaty->GetColor(), RGB(8, 9, 10)) << "and the mini toolbar's follows the ribbon";
    // The check above does not stop the test when it fails, so the window may already be gone
    // here.
    if (::IsWindow(hwndFloaty)) ::DestroyWindow(hwndFloaty);
    ctltest::Pump();
    // No panel took ownership of the source button, so the test deletes it, after the mini
    // toolbar's window.
    delete source;
}

TEST_F(RibbonColorTest, TooltipsNameTheColourOrGiveItsHexValue) {
    CArray<COLORREF, COLORREF> colors;
    colors.Add(RGB(255, 128, 0));
    colors.Add(RGB(0, 0, 255));
    ASSERT_TRUE(color->SetColors(colors));
    // The table of names is shared by all colour bars. The entry is removed at the end so that
    // later tests do not see it.
    CRuzaColorBar::GetColorNames().SetAt(RGB(0, 0, 255), L"Blue");
    CRuzaRibbonPaletteIcon orange(color, 0);
    CRuzaRibbonPaletteIcon blue(color, 1);
    // The list has two colours, so index 5 is out of range and must give an empty tooltip.
    CRuzaRibbonPaletteIcon none(color, 5);
    // The bytes are in the order red, green, blue: 255, 128, 0 becomes FF,80,00.
    EXPECT_EQ(orange.GetToolTipText(), CString(L"Hex={FF,80,00}"));
    EXPECT_EQ(blue.GetToolTipText(), CString(L"Blue"));
    EXPECT_TRUE(none.GetToolTipText().IsEmpty());
    CRuzaColorBar::GetColorNames().RemoveKey(RGB(0, 0, 255));
}

TEST_F(RibbonColorTest, EmptyOrHugeColourListsBadRangesAndBoxSizesAreRefusedOrClamped) {
    CArray<COLORREF, COLORREF> empty;
    EXPECT_FALSE(color->SetColors(empty));
    CArray<COLORREF, COLORREF> huge;
    huge.SetSize(100000);
    EXPECT_FALSE(color->SetColors(huge));
    EXPECT_EQ(color->GetColorCount(), 20) << "the colours stay";
    CArray<COLORREF, COLORREF> eight;
    for (int i = 0; i < 8; ++i) eight.Add(RGB(i * 30, 0, 0));
    ASSERT_TRUE(color->SetColors(eight));
    struct Range {
        int first, last;
        BOOL ok;
    };
    // With eight colours the valid indices are 0 to 7. So 6..8 fails by one, 4..2 is reversed, -1
    // is below the start, and the huge end must be refused too.
    for (const Range& r : {Range{0, 3, TRUE}, Range{4, 2, FALSE}, Range{-1, 2, FALSE}, Range{6, 8, FALSE},
                           Range{0, 0x7FFFFFFF, FALSE}, Range{4, 7, TRUE}})
        EXPECT_EQ(color->AddColumnRange(r.first, r.last), r.ok) << r.first << ".." << r.last;
    // Only 0..3 and 4..7 were accepted. Refused ranges leave nothing behind.
    EXPECT_EQ(color->GetColumnRangeCount(), 2);
    for (const CSize& box : {CSize(0, 0), CSize(-5, 10), CSize(100000, 100000)}) {
        color->SetColorBoxSize(box.cx, box.cy);
        EXPECT_GT(color->GetColorBoxSize().cx, 0);
        EXPECT_LE(color->GetColorBoxSize().cx, 1024);
    }
    color->SetColorBoxSize(22, 22);
    // An index outside the list gives -1, the same value that stands for the automatic colour.
    EXPECT_EQ(color->GetColorByIndex(-1), (COLORREF)-1);
    EXPECT_EQ(color->GetColorByIndex(8), (COLORREF)-1);
    // Connected columns draw inside their cells.
    CRuzaRibbonPanelMenu* popup = Open(*color);
    ASSERT_NE(popup, nullptr);
    // The two column ranges cover all eight colours, and grouping them neither drops nor repeats a
    // box.
    EXPECT_EQ(Boxes(popup).size(), 8u);
}

TEST_F(RibbonColorTest, AHostedGalleryGivesItsColourToTheColourPickerButton) {
    CRuzaColorButton picker;
    ASSERT_TRUE(picker.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 200, 60, 230), &frame, 5));
    // This gallery is in no panel and on no bar. The picker set as its parent control is its only
    // link to the outside.
    CRuzaRibbonColorButton hosted(82, L"Picker", -1);
    hosted.SetParentControl(&picker);
    hosted.SetColor(RGB(40, 50, 60));
    EXPECT_EQ(picker.GetColor(), RGB(40, 50, 60));
    EXPECT_EQ(color->GetColor(), (COLORREF)-1) << "nothing else changes";
    picker.DestroyWindow();
}

namespace {

// A frame that, told a colour button's popup is about to open, gives the
// button an "other colours" button.
class CColorBeforeShowFrame : public ribbontest::CRibbonFrame {
public:
    int told = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_ON_BEFORE_SHOW_RIBBON_ITEM_MENU) {
            ++told;
            // lParam carries the element as a CObject pointer. The run-time class check lets the
            // handler ignore elements that are not colour buttons.
            if (auto* button = DYNAMIC_DOWNCAST(CRuzaRibbonColorButton, (CObject*)lParam))
                button->EnableOtherButton(L"More Colors...");
            return 0;
        }
        return ribbontest::CRibbonFrame::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

// The before-show notice goes out before the popup is built, so what its
// handler changes shows in that very popup.
TEST_F(RibbonColorTest, WhatTheBeforeShowHandlerChangesShowsInThatPopup) {
    CColorBeforeShowFrame owner;
    CRuzaRibbonBar ownerBar;
    CRuzaRibbonColorButton target(82, L"Fill", 0);
    ASSERT_NO_FATAL_FAILURE(PlaceOnOwnBar(owner, ownerBar, target));
    CRuzaRibbonPanelMenu* popup = Open(target);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(owner.told, 1);
    // The test never enables this button itself, so finding it proves that the popup was built
    // after the handler ran.
    EXPECT_NE(ExtraButton(popup, CRuzaRibbonColorMenuButton::kOtherColors), nullptr);
    target.ClosePopupMenu();
    ctltest::Pump();
    ownerBar.DestroyWindow();
    owner.DestroyWindow();
    ctltest::Pump();
}

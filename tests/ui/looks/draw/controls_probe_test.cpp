// The Office 2007 look on header items, the date-time drop button, slider
// channels with and without a selection range, calendar colours and the
// browse and clear buttons of edits, probed on pixels with the style's
// colours and pictures swapped for tag colours; the border of a list on a
// backstage page in every look; and the label of a disabled push button,
// the bodies of trees and lists in every Office style.
#include "LookDraw.h"

#include "controls/controls.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/controls/RuzaListBox.h"
#include "ui/controls/RuzaListCtrl.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaTreeCtrl.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

namespace {

using looksdraw::DrawCanvas;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::MakeSolidRenderer;
using looksdraw::Member;

// A solid colour set of a state: gradient start and finish one colour, the
// border another.
void SetSolid(looksdraw::LookProbe* look, const std::string& start, const std::string& finish,
              const std::string& border, COLORREF fill, COLORREF edge) {
    Member<COLORREF>(look, start) = fill;
    Member<COLORREF>(look, finish) = fill;
    Member<COLORREF>(look, border) = edge;
}

class ControlsProbeTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        Load(0);
        static const BOOL registered = TavRegisterControlClasses();
        (void)registered;
        parent.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP, CRect(0, 0, 300, 200), NULL, 0);
    }
    void TearDown() override {
        if (parent.GetSafeHwnd() != NULL) parent.DestroyWindow();
        LookDrawTest::TearDown();
    }
    DrawCanvas canvas;
    CWnd parent;
};

// Header items: normal items have their right and bottom edges in the
// border colour; hot and pressed ones the left edge too; pressed wins over
// hot. A header not drawn in the look's style gets the 2003 header.
TEST_F(ControlsProbeTest, HeaderItemsByState) {
    SetSolid(look, "HEADER/NormalStart", "HEADER/NormalFinish", "HEADER/NormalBorder", RGB(10, 1, 1), RGB(20, 1, 1));
    SetSolid(look, "HEADER/HighlightedStart", "HEADER/HighlightedFinish", "HEADER/HighlightedBorder", RGB(10, 2, 2),
             RGB(20, 2, 2));
    SetSolid(look, "HEADER/PressedStart", "HEADER/PressedFinish", "HEADER/PressedBorder", RGB(10, 3, 3),
             RGB(20, 3, 3));
    const struct {
        BOOL pressed, hot;
        COLORREF fill, border;
    } cases[] = {{FALSE, FALSE, RGB(10, 1, 1), RGB(20, 1, 1)},
                 {FALSE, TRUE, RGB(10, 2, 2), RGB(20, 2, 2)},
                 {TRUE, FALSE, RGB(10, 3, 3), RGB(20, 3, 3)},
                 {TRUE, TRUE, RGB(10, 3, 3), RGB(20, 3, 3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed * 2 + c.hot);
        canvas.Clear();
        CRect rect(10, 10, 90, 30);
        look->OnDrawHeaderCtrlBorder(NULL, &canvas.dc, rect, c.pressed, c.hot);
        EXPECT_EQ(canvas.At(50, 20), c.fill);
        EXPECT_EQ(canvas.At(89, 20), c.border) << "right edge";
        EXPECT_EQ(canvas.At(50, 29), c.border) << "bottom edge";
        EXPECT_EQ(canvas.At(10, 20), c.pressed || c.hot ? c.border : c.fill) << "left edge";
    }
    EXPECT_EQ(look->GetHeaderTextColor(NULL, FALSE, FALSE), Member<COLORREF>(look, "HEADER/TextNormal"));

    CRuzaHeaderCtrl plain;  // its look flag clear
    DrawCanvas theirs;
    CRect mine(10, 10, 90, 30), other(10, 10, 90, 30);
    canvas.Clear();
    look->OnDrawHeaderCtrlBorder(&plain, &canvas.dc, mine, FALSE, TRUE);
    look->CRuzaVisualManager2003::OnDrawHeaderCtrlBorder(&plain, &theirs.dc, other, FALSE, TRUE);
    EXPECT_TRUE(canvas.Pixels() == theirs.Pixels());
    EXPECT_EQ(look->GetHeaderTextColor(&plain, TRUE, TRUE),
              look->CRuzaVisualManager2003::GetHeaderTextColor(&plain, TRUE, TRUE));
}

// A header item's text takes the style's text colour of the item's state,
// pressed before hot.
TEST_F(ControlsProbeTest, HeaderTextByState) {
    const COLORREF normal = RGB(200, 10, 10), hot = RGB(10, 200, 10), pressed = RGB(10, 10, 200);
    Member<COLORREF>(look, "HEADER/TextNormal") = normal;
    Member<COLORREF>(look, "HEADER/TextHighlighted") = hot;
    Member<COLORREF>(look, "HEADER/TextPressed") = pressed;
    CRuzaHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ, CRect(0, 0, 120, 40), &parent, 7));
    header.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
    item.cxy = 120;
    item.fmt = HDF_STRING | HDF_LEFT;
    item.pszText = const_cast<LPTSTR>(_T("WMWM"));
    ASSERT_EQ(header.InsertItem(0, &item), 0);
    LOGFONT lf{};
    lf.lfHeight = -24;
    lf.lfWeight = FW_BOLD;
    lstrcpy(lf.lfFaceName, _T("Arial"));
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = canvas.dc.SelectObject(&font);
    const struct {
        BOOL pressed, hot;
        COLORREF text;
    } cases[] = {{FALSE, FALSE, normal}, {FALSE, TRUE, hot}, {TRUE, FALSE, pressed}, {TRUE, TRUE, pressed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed * 2 + c.hot);
        canvas.Clear();
        header.OnDrawItem(&canvas.dc, 0, CRect(0, 0, 120, 40), c.pressed, c.hot);
        int seen[3] = {0, 0, 0};
        for (COLORREF pixel : canvas.Pixels()) {
            seen[0] += pixel == normal;
            seen[1] += pixel == hot;
            seen[2] += pixel == pressed;
        }
        EXPECT_GT(seen[0] + seen[1] + seen[2], 0) << "the text is drawn";
        EXPECT_EQ(seen[0] > 0, c.text == normal);
        EXPECT_EQ(seen[1] > 0, c.text == hot);
        EXPECT_EQ(seen[2] > 0, c.text == pressed);
    }
    canvas.dc.SelectObject(old);
}

// A tree item's fill: the drop target shows as a focused selection also
// while the tree has no focus; a selection without the focus as inactive.
TEST_F(ControlsProbeTest, TreeItemFillByFocusAndDropTarget) {
    const COLORREF active = RGB(10, 200, 40);
    Member<COLORREF>(look, "RIBBON/PANEL/EDIT/BUTTON/GradientStartHighlighted") = active;
    looksdraw::ExpectTreeItemFills(active, GetGlobalData().colorBarShadow);
}

// Tree items in each 2007 style: the bar light colour when not selected,
// the bar shadow for a selection without the focus, the edit button's hot
// colour with it; the disabled flag is not read. Lists fill with the bar
// light colour.
TEST_F(ControlsProbeTest, TreeAndListColoursInEveryStyle) {
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        Load(style);
        Member<COLORREF>(look, "RIBBON/PANEL/EDIT/BUTTON/GradientStartHighlighted") = RGB(3, 3, 200);
        Member<COLORREF>(look, "BARS/TOOLBAR/TextHighlighted") = RGB(3, 4, 200);
        const CRuzaSystemData& sys = GetGlobalData();
        for (BOOL disabled : {FALSE, TRUE}) {
            EXPECT_EQ(look->GetTreeItemBackColor(NULL, NULL, FALSE, FALSE, disabled), sys.colorBarLight);
            EXPECT_EQ(look->GetTreeItemBackColor(NULL, NULL, FALSE, TRUE, disabled), sys.colorBarLight);
            EXPECT_EQ(look->GetTreeItemBackColor(NULL, NULL, TRUE, FALSE, disabled), sys.colorBarShadow);
            EXPECT_EQ(look->GetTreeItemBackColor(NULL, NULL, TRUE, TRUE, disabled), RGB(3, 3, 200));
            EXPECT_EQ(look->GetTreeItemTextColor(NULL, NULL, TRUE, TRUE, disabled), RGB(3, 4, 200));
            EXPECT_EQ(look->GetTreeItemTextColor(NULL, NULL, TRUE, FALSE, disabled), sys.colorBarText);
        }
        LOGBRUSH brush{};
        ASSERT_TRUE(CBrush::FromHandle(look->GetListCtrlBackgroundBrush(NULL))->GetLogBrush(&brush));
        EXPECT_EQ(brush.lbColor, sys.colorBarLight);
    }
}

// A disabled push button shows image 6 whatever its state, its label in
// the style's disabled button text; a hot one the highlighted text.
TEST_F(ControlsProbeTest, DisabledPushButtonShowsItsOwnImageAndText) {
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_PUSH"), looksdraw::TagRow(7, 70, 7));
    Member<COLORREF>(look, "RIBBON/PANEL/BUTTONS/TextDisabled") = RGB(1, 1, 99);
    Member<COLORREF>(look, "RIBBON/PANEL/BUTTONS/TextHighlighted") = RGB(1, 2, 99);
    CRuzaButton button;
    ASSERT_TRUE(button.Create(_T("Apply"), WS_CHILD | BS_PUSHBUTTON | WS_DISABLED, CRect(0, 0, 100, 30), &parent, 7));
    for (int state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        button.SetHighlighted(state & 1);
        button.SetPushed((state & 2) != 0);
        COLORREF text = 0;
        canvas.Clear();
        EXPECT_TRUE(look->OnDrawPushButton(&canvas.dc, CRect(10, 10, 60, 40), &button, text));
        EXPECT_EQ(canvas.At(30, 25), looksdraw::TagAt(6, 70, 7));
        EXPECT_EQ(text, RGB(1, 1, 99));
    }
    button.EnableWindow(TRUE);
    button.SetPushed(FALSE);
    COLORREF text = 0;
    look->OnDrawPushButton(&canvas.dc, CRect(10, 10, 60, 40), &button, text);
    EXPECT_EQ(text, RGB(1, 2, 99)) << "hot";
    button.SetHighlighted(FALSE);
    look->OnDrawPushButton(&canvas.dc, CRect(10, 10, 60, 40), &button, text);
    EXPECT_EQ(text, GetGlobalData().colorBarText);
    button.DestroyWindow();
}

// A disabled edit keeps the dialog's back while the system's grey text
// reads on it at 3:1 or better; below that it takes the window's back.
TEST_F(ControlsProbeTest, DisabledEditTakesTheWindowBackOnlyBelowThreeToOne) {
    const COLORREF grey = GetGlobalData().colorGrayText;
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_DISABLED, CRect(0, 0, 80, 20), &parent, 9));
    // Two dialog backs: one grey text reads on at between 3:1 and 4.5:1,
    // one it does not.
    COLORREF readable = CLR_INVALID, unreadable = CLR_INVALID;
    for (int v = 255; v >= 0 && (readable == CLR_INVALID || unreadable == CLR_INVALID); --v) {
        const double contrast = looksdraw::Contrast(grey, RGB(v, v, v));
        if (readable == CLR_INVALID && contrast >= 3.2 && contrast < 4.3) readable = RGB(v, v, v);
        if (unreadable == CLR_INVALID && contrast < 2.5) unreadable = RGB(v, v, v);
    }
    ASSERT_NE(readable, CLR_INVALID);
    ASSERT_NE(unreadable, CLR_INVALID);
    for (const COLORREF back : {readable, unreadable}) {
        SCOPED_TRACE(back);
        CString globals;
        globals.Format(_T("<DlgBackColor>%d, %d, %d</DlgBackColor>"), GetRValue(back), GetGValue(back), GetBValue(back));
        ASSERT_TRUE(look->ParseStyleGlobals(globals));
        LOGBRUSH brush{};
        ASSERT_NE(::GetObject(look->GetEditBackgroundBrush(&edit), sizeof(brush), &brush), 0);
        EXPECT_EQ(brush.lbColor, back == readable ? back : GetGlobalData().colorWindow);
    }
    edit.DestroyWindow();
}

// The date-time drop button takes the combo button's colours of its state
// (disabled before pressed before hot), framed in that state's border.
TEST_F(ControlsProbeTest, DateTimeDropButtonStates) {
    const char* states[] = {"Normal", "Highlighted", "Pressed", "Disabled"};
    for (int i = 0; i < 4; ++i) {
        const std::string s = states[i];
        SetSolid(look, "COMBO/BUTTON/GradientStart" + s, "COMBO/BUTTON/GradientFinish" + s,
                 "COMBO/BUTTON/BtnBorder" + s, RGB(30 + i, 4, 4), RGB(40 + i, 4, 4));
    }
    const struct {
        BOOL disabled, pressed, hot;
        int state;
    } cases[] = {{FALSE, FALSE, FALSE, 0}, {FALSE, FALSE, TRUE, 1}, {FALSE, TRUE, FALSE, 2},
                 {FALSE, TRUE, TRUE, 2},   {TRUE, TRUE, TRUE, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        canvas.Clear();
        look->OnDrawDateTimeDropButton(&canvas.dc, CRect(0, 0, 30, 30), c.disabled, c.pressed, c.hot, NULL);
        EXPECT_EQ(canvas.At(0, 15), RGB(40 + c.state, 4, 4)) << "border";
        EXPECT_EQ(canvas.At(2, 2), RGB(30 + c.state, 4, 4)) << "fill";
        EXPECT_EQ(canvas.At(30, 15), kDrawSentinel);
    }
}

// A slider channel: without a selection range the double separator; with
// one, the channel in the toolbar's light colour, the selection less one
// pixel across the channel in the highlight colour, a 3D edge.
TEST_F(ControlsProbeTest, SliderChannelWithAndWithoutASelectionRange) {
    Member<COLORREF>(look, "BARS/TOOLBAR/GradientLight") = RGB(50, 5, 5);
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaSliderCtrl plain, ranged;
    ASSERT_TRUE(plain.Create(WS_CHILD | TBS_HORZ, CRect(0, 0, 120, 30), &parent, 1));
    ASSERT_TRUE(ranged.Create(WS_CHILD | TBS_HORZ | TBS_ENABLESELRANGE, CRect(0, 0, 120, 30), &parent, 2));
    for (CRuzaSliderCtrl* s : {&plain, &ranged}) {
        s->SetRange(0, 10, TRUE);
        s->SetSelection(2, 6);
    }
    CRect selection = ranged.GetSelectionRect();
    ASSERT_FALSE(selection.IsRectEmpty());
    const CRect channel(0, selection.top - 2, 120, selection.bottom + 2);

    look->OnDrawSliderChannel(&canvas.dc, &plain, FALSE, channel, FALSE);
    EXPECT_NE(canvas.At(selection.CenterPoint().x, channel.top), sys.colorHighlight);
    EXPECT_NE(canvas.At(60, (channel.top + channel.bottom) / 2), RGB(50, 5, 5)) << "no channel fill";
    // The double line: the toolbar's separator (its bottom line lightened),
    // then the menu's second separator, as on the ribbon's slider.
    const COLORREF toolbarLine =
        CRuzaDrawManager::MixColors(Member<COLORREF>(look, "BARS/TOOLBAR/BottomLineColor"), RGB(255, 255, 255), 95);
    ASSERT_NE(toolbarLine, Member<COLORREF>(look, "MENU/Separator1"));
    const int line = channel.top + channel.Height() / 2 - 1;
    EXPECT_EQ(canvas.At(60, line), toolbarLine);
    EXPECT_EQ(canvas.At(60, line + 1), Member<COLORREF>(look, "MENU/Separator2"));

    canvas.Clear();
    look->OnDrawSliderChannel(&canvas.dc, &ranged, FALSE, channel, FALSE);
    const int middle = (selection.top + selection.bottom) / 2;
    EXPECT_EQ(canvas.At(selection.CenterPoint().x, middle), sys.colorHighlight);
    EXPECT_EQ(canvas.At(selection.CenterPoint().x, selection.top), RGB(50, 5, 5)) << "one pixel off the selection";
    EXPECT_EQ(canvas.At(selection.right + 2, middle), RGB(50, 5, 5));
    EXPECT_EQ(canvas.At(1, channel.top), sys.colorBarShadow);
    EXPECT_EQ(canvas.At(channel.right - 1, channel.bottom - 1), sys.colorBarHighlight);

    // On glass: the channel's border in the bar shadow colour all round.
    canvas.Clear();
    look->OnDrawSliderChannel(&canvas.dc, &ranged, FALSE, channel, TRUE);
    EXPECT_EQ(canvas.At(selection.CenterPoint().x, middle), sys.colorHighlight);
    EXPECT_EQ(canvas.At(channel.right - 1, channel.bottom - 1), sys.colorBarShadow);
    plain.DestroyWindow();
    ranged.DestroyWindow();
}

// Calendar colours: the first four from the style; a calendar in the
// look's style also takes the dialog background, the disabled toolbar text
// and the toolbar's bottom line; a disabled calendar greys its texts.
TEST_F(ControlsProbeTest, CalendarColours) {
    Member<COLORREF>(look, "BARS/CAPTIONBAR/GradientDark") = RGB(60, 1, 1);
    Member<COLORREF>(look, "BARS/CAPTIONBAR/TextNormal") = RGB(60, 2, 2);
    Member<COLORREF>(look, "GLOBALS/HighlightGradientDark") = RGB(60, 3, 3);
    Member<COLORREF>(look, "OUTLOOK/PAGEBUTTON/TextHighlighted") = RGB(60, 4, 4);
    Member<COLORREF>(look, "BARS/TOOLBAR/TextDisabled") = RGB(60, 5, 5);
    Member<COLORREF>(look, "BARS/TOOLBAR/BottomLineColor") = RGB(60, 6, 6);
    const CRuzaSystemData& sys = GetGlobalData();

    CRuzaCalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD, CRect(0, 0, 200, 160), &parent, 3));
    struct Case {
        BOOL lookStyle, enabled;
    } cases[] = {{FALSE, TRUE}, {TRUE, TRUE}, {TRUE, FALSE}, {FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookStyle * 2 + c.enabled);
        calendar.m_bVisualManagerStyle = c.lookStyle;
        calendar.EnableWindow(c.enabled);
        RUZA_CALENDAR_PALETTE theirs, mine;
        look->CRuzaVisualManager2003::GetCalendarColors(&calendar, theirs);
        look->GetCalendarColors(&calendar, mine);
        EXPECT_EQ(mine.clrCaption, RGB(60, 1, 1));
        EXPECT_EQ(mine.clrCaptionText, c.enabled ? RGB(60, 2, 2) : sys.colorGrayText);
        EXPECT_EQ(mine.clrSelected, RGB(60, 3, 3));
        EXPECT_EQ(mine.clrSelectedText, c.enabled ? RGB(60, 4, 4) : sys.colorGrayText);
        EXPECT_EQ(mine.clrTodayBorder, theirs.clrTodayBorder);
        EXPECT_EQ(mine.clrInactiveText, c.lookStyle ? RGB(60, 5, 5) : theirs.clrInactiveText);
        EXPECT_EQ(mine.clrLine, c.lookStyle ? RGB(60, 6, 6) : theirs.clrLine);
        EXPECT_EQ(mine.clrText, c.enabled ? theirs.clrText : c.lookStyle ? sys.colorBarShadow : sys.colorGrayText);
        if (c.lookStyle) {
            LOGBRUSH brush{};
            ASSERT_TRUE(look->GetDialogBackgroundBrush(&calendar)->GetLogBrush(&brush));
            EXPECT_EQ(mine.clrBackground, brush.lbColor);
        } else {
            EXPECT_EQ(mine.clrBackground, theirs.clrBackground);
        }
    }
    // Not drawable: the 2003 colours, all of them.
    GetGlobalData().bitsPerPixel = 8;
    RUZA_CALENDAR_PALETTE theirs, mine;
    look->CRuzaVisualManager2003::GetCalendarColors(&calendar, theirs);
    look->GetCalendarColors(&calendar, mine);
    EXPECT_EQ(0, memcmp(&mine, &theirs, sizeof mine));
    calendar.DestroyWindow();
}

// Browse button: on the window colour the push button picture, image 0
// normal, 2 pressed, 1 hot; an edit that is disabled gets the button face
// and image 6 whatever its state; an edit outside the look's style the
// 2003 button. Clear button: the edit colour, and while hot the button
// picture over it (2 when also pushed); without that picture the fill only.
TEST_F(ControlsProbeTest, BrowseAndClearButtons) {
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_PUSH"), looksdraw::TagRow(7, 70, 7),
                      2);
    COLORREF text = 0;
    for (int state : {0, 1, 2}) {
        canvas.Clear();
        EXPECT_TRUE(look->OnDrawBrowseButton(&canvas.dc, CRect(0, 0, 30, 30), NULL, state, text));
        EXPECT_EQ(canvas.At(15, 15), looksdraw::TagAt(state == 1 ? 2 : state == 2 ? 1 : 0, 70, 7)) << state;
    }
    CRuzaEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_DISABLED, CRect(0, 0, 100, 20), &parent, 4));
    edit.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    canvas.Clear();
    EXPECT_TRUE(look->OnDrawBrowseButton(&canvas.dc, CRect(0, 0, 30, 30), &edit, 1, text));
    EXPECT_EQ(canvas.At(15, 15), looksdraw::TagAt(6, 70, 7));
    edit.SendMessage(RUZA_ONSETCONTROLVMMODE, FALSE);
    DrawCanvas theirs;
    canvas.Clear();
    look->OnDrawBrowseButton(&canvas.dc, CRect(0, 0, 30, 30), &edit, 1, text);
    look->CRuzaVisualManager2003::OnDrawBrowseButton(&theirs.dc, CRect(0, 0, 30, 30), &edit, 1, text);
    EXPECT_TRUE(canvas.Pixels() == theirs.Pixels());
    edit.DestroyWindow();

    // The label's colour on the picture: bar text, the style's highlighted
    // button text while hot, its disabled text on a disabled edit.
    Member<COLORREF>(look, "RIBBON/PANEL/BUTTONS/TextHighlighted") = RGB(71, 7, 1);
    Member<COLORREF>(look, "RIBBON/PANEL/BUTTONS/TextDisabled") = RGB(71, 7, 2);
    CRuzaEdit labelled;
    ASSERT_TRUE(labelled.Create(WS_CHILD, CRect(0, 0, 100, 20), &parent, 5));
    labelled.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    const struct {
        BOOL disabled;
        int state;
        COLORREF text;
    } labels[] = {{FALSE, 0, GetGlobalData().colorBarText},
                  {FALSE, 1, GetGlobalData().colorBarText},
                  {FALSE, 2, RGB(71, 7, 1)},
                  {TRUE, 2, RGB(71, 7, 2)}};
    for (const auto& label : labels) {
        labelled.EnableWindow(!label.disabled);
        COLORREF text = RGB(9, 9, 9);
        EXPECT_TRUE(look->OnDrawBrowseButton(&canvas.dc, CRect(0, 0, 30, 30), &labelled, label.state, text));
        EXPECT_EQ(label.text, text) << label.state << " disabled " << label.disabled;
    }
    labelled.DestroyWindow();

    Member<COLORREF>(look, "RIBBON/PANEL/EDIT/Normal") = RGB(80, 8, 8);
    CRuzaControlRenderer& image = Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/EDIT/BUTTON/IMAGE");
    MakeSolidRenderer(image, looksdraw::TagRow(3, 81, 8), 2);
    CRuzaButton button;
    const struct {
        BOOL hot, pushed;
        COLORREF middle;
    } cases[] = {{FALSE, FALSE, RGB(80, 8, 8)},
                 {TRUE, FALSE, looksdraw::TagAt(1, 81, 8)},
                 {TRUE, TRUE, looksdraw::TagAt(2, 81, 8)},
                 {FALSE, TRUE, RGB(80, 8, 8)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hot * 2 + c.pushed);
        button.SetHighlighted(c.hot);
        button.SetPushed(c.pushed);
        canvas.Clear();
        look->OnDrawClearButton(&canvas.dc, &button, CRect(10, 10, 30, 30));
        EXPECT_EQ(canvas.At(20, 20), c.middle);
        EXPECT_EQ(canvas.At(20, 9), c.hot ? looksdraw::TagAt(c.pushed ? 2 : 1, 81, 8) : kDrawSentinel)
            << "the picture one pixel taller";
    }
    image.CleanUp();
    button.SetHighlighted(TRUE);
    canvas.Clear();
    look->OnDrawClearButton(&canvas.dc, &button, CRect(10, 10, 30, 30));
    EXPECT_EQ(canvas.At(20, 20), RGB(80, 8, 8));
    EXPECT_EQ(canvas.At(20, 9), kDrawSentinel);
}

// A bordered list box on a backstage page (the light content background)
// ends on all four sides in the border's dark colour in every look; the
// same list elsewhere keeps its sunken frame, light at the bottom.
TEST_F(ControlsProbeTest, ABackstageListIsFramedAllRoundInEveryLook) {
    const CRect rect(10, 10, 110, 50);
    // The left, right and bottom edges of the list's border drawn on a
    // white page.
    auto edges = [&](CRuzaVisualManager* vm, CRuzaListBox& list) {
        canvas.dc.FillSolidRect(0, 0, 120, 60, RGB(255, 255, 255));
        vm->OnDrawControlBorder(&canvas.dc, rect, &list, FALSE);
        return std::vector<COLORREF>{canvas.At(10, 30), canvas.At(109, 30), canvas.At(60, 49)};
    };
    struct Look {
        const char* name;
        CRuntimeClass* plain;  // NULL: an Office style
        const looksdraw::OfficeStyle* office;
    };
    std::vector<Look> looks = {{"base", RUNTIME_CLASS(CRuzaVisualManager), nullptr},
                               {"XP", RUNTIME_CLASS(CRuzaVisualManagerXP), nullptr},
                               {"2003", RUNTIME_CLASS(CRuzaVisualManager2003), nullptr}};
    for (const auto& s : looksdraw::kOfficeStyles) looks.push_back({s.name, nullptr, &s});
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        CRuzaVisualManager* vm = nullptr;
        if (l.plain != nullptr) {
            CRuzaVisualManager::SetDefaultManager(l.plain);
            vm = CRuzaVisualManager::GetInstance();
        } else {
            vm = LoadOffice(*l.office);
        }
        CRuzaListBox list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_BORDER | LBS_NOTIFY, CRect(0, 0, 100, 40), &parent, 5));
        list.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        const std::vector<COLORREF> sunken = edges(vm, list);
        EXPECT_NE(sunken[0], sunken[2]) << "outside the backstage the bottom is the light half";
        list.SendMessage(RUZA_ONSETCONTROBACKSTAGEMMODE);
        const std::vector<COLORREF> framed = edges(vm, list);
        EXPECT_EQ(framed[0], sunken[0]) << "the left edge as before";
        EXPECT_EQ(framed[1], framed[0]) << "right edge";
        EXPECT_EQ(framed[2], framed[0]) << "bottom edge";
        EXPECT_GE(looksdraw::Contrast(framed[2], RGB(255, 255, 255)), 1.5) << "seen on the page";
        list.DestroyWindow();
    }
}

// Controls on a parent of their own, drawn in each Office style with the
// style's own colours and pictures.
class OfficeStyleControlsTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        static const BOOL registered = TavRegisterControlClasses();
        (void)registered;
    }
    void TearDown() override {
        if (parent.GetSafeHwnd() != NULL) parent.DestroyWindow();
        LookDrawTest::TearDown();
    }
    // The shown parent of the controls, made on first use.
    void ShowParent(const CRect& rect) {
        if (parent.GetSafeHwnd() == NULL)
            parent.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP | WS_VISIBLE, rect, NULL, 0);
    }
    CWnd parent;
};

// A push button in the look's style, drawn disabled and enabled: in every
// Office style the disabled label is clearly paler than the enabled one
// (its darkest pixel at least 1.5:1 from the enabled label's), not the same
// dark text etched.
class PushButtonLabelTest : public OfficeStyleControlsTest {
protected:
    // The darkest pixel of the button "Apply" drawn in the given state.
    COLORREF DarkestLabelPixel(BOOL enabled) {
        CRuzaButton button;
        const DWORD style = WS_CHILD | BS_PUSHBUTTON | (enabled ? 0 : WS_DISABLED);
        EXPECT_TRUE(button.Create(_T("Apply"), style, CRect(0, 0, 100, 30), &parent, 7));
        button.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        DrawCanvas canvas;
        button.OnDraw(&canvas.dc, CRect(0, 0, 100, 30), enabled ? 0 : ODS_DISABLED);
        COLORREF darkest = RGB(255, 255, 255);
        for (int y = 6; y < 24; ++y)
            for (int x = 20; x < 80; ++x)
                if (looksdraw::Luminance(canvas.At(x, y)) < looksdraw::Luminance(darkest)) darkest = canvas.At(x, y);
        button.DestroyWindow();
        return darkest;
    }
};

TEST_F(PushButtonLabelTest, DisabledLabelIsPalerThanEnabledInEveryOfficeStyle) {
    for (const auto& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        LoadOffice(s);
        if (parent.GetSafeHwnd() == NULL)
            parent.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP, CRect(0, 0, 300, 200), NULL, 0);
        const COLORREF enabled = DarkestLabelPixel(TRUE);
        const COLORREF disabled = DarkestLabelPixel(FALSE);
        EXPECT_GT(looksdraw::Luminance(disabled), looksdraw::Luminance(enabled));
        EXPECT_GE(looksdraw::Contrast(disabled, enabled), 1.5);
    }
}

// A tree and a list control in the look's style: in every Office style
// their dark text reads on their bodies, the list on the tree's body.
TEST_F(OfficeStyleControlsTest, TreesAndListsReadOnTheirBodiesInEveryOfficeStyle) {
    for (const auto& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        CRuzaVisualManager* vm = LoadOffice(s);
        if (parent.GetSafeHwnd() == NULL)
            parent.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60), NULL, 0);

        CRuzaTreeCtrl tree;
        tree.SetVisualManagerStyle(TRUE);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                                    TVS_SHOWSELALWAYS,
                                CRect(0, 0, 120, 60), &parent, 1));
        const HTREEITEM root = tree.InsertItem(_T("Root"));
        tree.SelectItem(tree.InsertItem(_T("Child"), root));
        tree.Expand(root, TVE_EXPAND);
        parent.SetFocus();
        DrawCanvas canvas;
        tree.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.dc.GetSafeHdc(), PRF_CLIENT);
        const COLORREF body = canvas.At(115, 55);
        EXPECT_EQ(body, vm->GetTreeItemBackColor(&tree, NULL, FALSE, FALSE, FALSE));
        EXPECT_GE(looksdraw::Contrast(vm->GetTreeItemTextColor(&tree, NULL, FALSE, FALSE, FALSE), body), 4.5);
        tree.DestroyWindow();

        CRuzaListCtrl list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 120, 60), &parent, 2));
        list.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        canvas.Clear();
        list.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.dc.GetSafeHdc());
        EXPECT_EQ(canvas.At(60, 50), body) << "the list's body is the tree's";
        EXPECT_GE(looksdraw::Contrast(vm->GetListCtrlTextColor(&list), canvas.At(60, 50)), 4.5);
        list.DestroyWindow();
    }
}

// A disabled calendar's month caption stays readable on the caption bar in
// every Office style (the system grey vanished on the darker bars); its
// arrows are the silver glyphs, whatever the bar.
TEST_F(OfficeStyleControlsTest, DisabledCalendarCaptionReadsInEveryOfficeStyle) {
    for (const auto& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        LoadOffice(s);
        ShowParent(CRect(0, 0, 200, 160));
        CRuzaCalendar calendar;
        calendar.EnableVisualManagerStyle();
        ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 200, 160), &parent, 3));
        vmtest::ProbeCanvas canvas(200, 160);
        calendar.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
        // The title sits in the middle of the caption bar, which shows bare
        // between it and the arrows.
        const COLORREF bar = canvas.At(40, 4);
        int bottom = 2;
        while (bottom < 30 && canvas.At(40, bottom) == bar) ++bottom;
        EXPECT_GE(looksdraw::MostApartIn(canvas, CRect(60, 2, 140, bottom), bar), 3.0);
        const COLORREF silver = CRuzaMenuGlyphImages::GetStateColor(CRuzaMenuGlyphImages::stateSilver);
        EXPECT_GT(canvas.Count(calendar.GetPrevArrowRect(), silver), 0) << "the arrows";
        calendar.DestroyWindow();
    }
}

// A disabled combo's drop button in the style's own picture: nearer the
// plain button than the hot one in every Office style (it showed in the
// checked state's warm colour, as if hot).
TEST_F(OfficeStyleControlsTest, ADisabledComboDropButtonLooksNothingLikeAHotOne) {
    CRuzaToolbarComboBoxButton button;
    for (const auto& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        CRuzaVisualManager* vm = LoadOffice(s);
        COLORREF fill[3] = {};  // plain, hot, disabled
        for (int state = 0; state < 3; ++state) {
            DrawCanvas canvas;
            vm->OnDrawComboDropButton(&canvas.dc, CRect(10, 10, 30, 40), state == 2, FALSE, state == 1, &button);
            fill[state] = canvas.At(13, 34);
        }
        EXPECT_LT(looksdraw::Distance(fill[2], fill[0]), looksdraw::Distance(fill[2], fill[1]));
    }
}

// A disabled scroll bar in its own colours: its arrows on their light face
// are the silver glyphs in every Office style, whatever their contrast.
TEST_F(OfficeStyleControlsTest, DisabledScrollBarArrowsShowInEveryOfficeStyle) {
    for (const auto& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        LoadOffice(s);
        ShowParent(CRect(0, 0, 200, 60));
        CRuzaScrollBar bar;
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | SBS_HORZ, CRect(0, 0, 160, 17), &parent, 4));
        bar.m_ColorData.m_clrTrack = RGB(230, 230, 236);
        bar.m_ColorData.m_clrFace = RGB(150, 170, 200);
        bar.SetVisualStyle(CRuzaScrollBar::kStyleColors, FALSE);
        DrawCanvas canvas;
        bar.DoPaint(&canvas.dc);
        // The first arrow's button, 17 pixels square.
        const COLORREF silver = CRuzaMenuGlyphImages::GetStateColor(CRuzaMenuGlyphImages::stateSilver);
        int glyph = 0;
        for (int y = 4; y < 13; ++y)
            for (int x = 4; x < 13; ++x) glyph += canvas.At(x, y) == silver;
        EXPECT_GT(glyph, 0);
        bar.DestroyWindow();
    }
}

}  // namespace

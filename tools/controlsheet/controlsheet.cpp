// Shows the controls of the layer (scroll bars, buttons, statics, group
// boxes, progress bars, list boxes, check lists, tree, list and header,
// spin buttons, sliders, the masked edit, edits and combo boxes,
// calendars and date-time controls, drop-down lists, the calculator, its
// popup under an edit, the calendar bar with a month picker open, the edit
// list, the colour pickers, a colour bar, a toolbar's combo and edit box
// with their prompts, the font combo box with each font kind, a colour
// popup and the colour dialog on each of its two pages) in
// their states, once per look that is built, and saves the windows as one
// PNG for a person to look at.
// Usage: controlsheet [out.png]   (default: controlsheet.png in the build folder)
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalculatorPopup.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/controls/RuzaEditListBox.h"
#include "ui/controls/RuzaFontComboBox.h"
#include "ui/controls/RuzaMonthPickerWnd.h"
#include "ui/controls/RuzaCheckListBox.h"
#include "ui/controls/ColorPopup.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaColorDialog.h"
#include "ui/controls/RuzaColorPickerCtrl.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaDateTimeCtrl.h"
#include "ui/toolbars/RuzaDropDownList.h"
#include "ui/controls/RuzaEditDropDownList.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/controls/RuzaListBox.h"
#include "ui/controls/RuzaListCtrl.h"
#include "ui/controls/RuzaMaskEdit.h"
#include "ui/controls/RuzaProgressCtrl.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/controls/RuzaStatic.h"
#include "ui/controls/RuzaTreeCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaPropertySheetCtrl.h"
#include "ui/toolbars/RuzaFontDesc.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/controls/RuzaToolbarEditBoxButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "user/display.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every control of the sheet is placed by fixed pixel coordinates inside this size, and the same
// two numbers give the area that is captured and the least screen size that main asks for. The
// rightmost column ends at x 1456, four pixels short of the width. A sample added further right or
// lower needs these numbers raised, or it falls outside the picture.
constexpr int kControlSheetWidth = 1460;
constexpr int kControlSheetHeight = 1530;
constexpr int kControlTitleHeight = 20;

// A small solid icon for the buttons with images.
HICON MakeIcon(COLORREF color) {
    CClientDC screen(nullptr);
    // The bitmap is made compatible with the screen's context and not with the memory one: a fresh
    // memory context holds a 1 by 1 monochrome bitmap, and a bitmap compatible with that would
    // have no colours.
    HBITMAP colorBitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 16, 16);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), colorBitmap);
    dc.FillSolidRect(0, 0, 16, 16, color);
    // A white square from 4 to 12 in both directions, which leaves a coloured rim four pixels wide
    // on each side.
    dc.FillSolidRect(4, 4, 8, 8, RGB(255, 255, 255));
    ::SelectObject(dc.GetSafeHdc(), old);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    // TRUE makes this an icon and not a cursor, so the two zeros, the hot spot, are ignored.
    ICONINFO info{TRUE, 0, 0, mask, colorBitmap};
    // The system copies both bitmaps into the icon. That is why they can be deleted right
    // afterwards, and why the caller receives the icon handle alone.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colorBitmap);
    return icon;
}

// Every control of the sheet, in one window; the objects live as long as
// the window.
class CControlSheet : public CWnd {
public:
    // Creates the window, fills it region by region, then opens the windows that lie over it. Two
    // orders must be kept: AddEditsAndCombos stores the two combo pointers that
    // FocusAndDropTheCombos uses without a check, and AddCalendarsAndDateTimes fixes the date
    // before the calendar bar is made. FALSE comes back only when the sheet's own window could not
    // be created.
    BOOL Build() {
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), L"controls",
                      WS_POPUP | WS_VISIBLE, 0, 0, kControlSheetWidth, kControlSheetHeight, nullptr, nullptr))
            return FALSE;
        AddButtons();
        AddScrollBars();
        AddStaticsGroupsProgress();
        AddLists();
        AddSpinsSlidersMaskEdit();
        AddEditsAndCombos();
        AddCalendarsAndDateTimes();
        AddDropDownLists();
        AddCalculatorCalendarBarEditList();
        AddColourControls();
        AddToolbarEditsAndFontCombo();
        Label(L"Colour popup: 40 colours, automatic and other colours; the colour dialog on its standard and its "
              L"custom page",
              CRect(8, 1156, 890, 1170));
        // Paints the sheet and all its children before this call returns. Otherwise the paint
        // messages would wait for a message loop, and the colour popup and the dialogs would open
        // over controls not yet drawn.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        AddColourPopupAndDialogs();
        FocusAndDropTheCombos();
        return TRUE;
    }

    // The popups (drop-down lists, the calculator popup, the month picker)
    // are windows of their own over the sheet.
    void CaptureInto(CDC& sheet, int top) { looksheets::CopyComposedScreen(sheet, top, kControlSheetWidth, kControlSheetHeight); }

private:
    // Takes the object over before its window is created, so a control whose Create fails is still
    // freed with the sheet. The returned pointer stays good while the vector grows, because growth
    // moves the smart pointers and not the controls.
    template <class T>
    T* Own(T* control) {
        m_owned.emplace_back(control);
        return control;
    }
    // Makes one button and returns it so that the caller can set its state. The id comes from the
    // number of owned objects, counted after this button was added: the heading is the first
    // object, so the first button gets 102 and the next one 103. Inserting a control earlier
    // therefore shifts the ids of the later buttons.
    CRuzaButton* Button(LPCTSTR text, DWORD style, CRect rect) {
        CRuzaButton* button = Own(new CRuzaButton);
        button->Create(text, WS_CHILD | WS_VISIBLE | style, rect, this, 100 + (UINT)m_owned.size());
        return button;
    }
    void Label(LPCTSTR text, CRect rect) {
        CStatic* label = Own(new CStatic);
        label->Create(text, WS_CHILD | WS_VISIBLE, rect, this);
        // The stock font belongs to the system and is not deleted. The CFont that FromHandle
        // returns is only temporary, which does no harm here, since the window is given the font's
        // handle and not the object.
        label->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    }

    void AddButtons() {
        Label(L"Buttons: normal, hot, pressed, flat hot, semi-flat, no border, image, disabled, look's style", CRect(8, 4, 890, 18));
        int x = 8;
        // Hands out the places of one row from left to right. It holds x by reference, so each
        // call moves on by the width and a gap of 6: the first next(70) gives 8 to 78 and leaves x
        // at 84. The order of the calls is thus the order on the sheet.
        auto next = [&x](int width) {
            CRect rect(x, 20, x + width, 46);
            x += width + 6;
            return rect;
        };
        Button(L"Normal", BS_PUSHBUTTON, next(70));
        CRuzaButton* hot = Button(L"Hot", BS_PUSHBUTTON, next(70));
        // Hot and pushed states are set on the object itself, so the picture does not depend on
        // where the real mouse is.
        hot->SetHighlighted(TRUE);
        CRuzaButton* pressed = Button(L"Pressed", BS_PUSHBUTTON, next(70));
        // Both states are set, since a button held down by the mouse also has the mouse over it.
        pressed->SetPushed(TRUE);
        pressed->SetHighlighted(TRUE);
        CRuzaButton* flat = Button(L"Flat", BS_PUSHBUTTON, next(60));
        flat->m_nFlatStyle = CRuzaButton::BUTTONSTYLE_FLAT;
        flat->SetHighlighted(TRUE);
        CRuzaButton* semi = Button(L"Semi", BS_PUSHBUTTON, next(60));
        semi->m_nFlatStyle = CRuzaButton::BUTTONSTYLE_SEMIFLAT;
        CRuzaButton* plain = Button(L"None", BS_PUSHBUTTON, next(60));
        plain->m_nFlatStyle = CRuzaButton::BUTTONSTYLE_NOBORDERS;
        CRuzaButton* image = Button(L"Image", BS_PUSHBUTTON, next(90));
        image->SetImage(MakeIcon(RGB(0, 120, 215)), TRUE);
        CRuzaButton* disabled = Button(L"Disabled", BS_PUSHBUTTON | WS_DISABLED, next(80));
        disabled->SetImage(MakeIcon(RGB(200, 40, 40)), TRUE);
        CRuzaButton* look = Button(L"Look", BS_PUSHBUTTON, next(60));
        // This message switches a control to the drawing of the current look. It goes to some
        // samples and not to others, so that both ways of drawing can be compared. SendMessage
        // needs a window, so it has to come after Create.
        look->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        look->SetFaceColor(RGB(255, 220, 150), FALSE);
        // Placed by hand at the x that the nine calls of next left behind, 682. It starts at 4
        // instead of 20 and is 42 pixels high against the row's 26, which makes room for an image
        // and a text together.
        CRuzaButton* top = Button(L"Top", BS_PUSHBUTTON, CRect(x, 4, x + 60, 46));
        top->m_bTopImage = TRUE;
        top->SetImage(MakeIcon(RGB(40, 160, 60)), TRUE);

        Label(L"Check boxes and radio buttons", CRect(8, 50, 400, 64));
        CRuzaButton* checked = Button(L"Checked", BS_AUTOCHECKBOX, CRect(8, 66, 98, 86));
        checked->SetCheck(1);
        Button(L"Unchecked", BS_AUTOCHECKBOX, CRect(104, 66, 204, 86));
        CRuzaButton* third = Button(L"Indeterminate", BS_AUTO3STATE, CRect(210, 66, 320, 86));
        // 2 is the indeterminate state, which a check box takes only with a three-state style such
        // as this one.
        third->SetCheck(2);
        // WS_GROUP starts a group here, and the one on the disabled check box further on ends it.
        // Automatic radio buttons clear the others of their own group, so the pair stays apart
        // from the controls around it.
        CRuzaButton* radio = Button(L"Radio on", BS_AUTORADIOBUTTON | WS_GROUP, CRect(326, 66, 416, 86));
        radio->SetCheck(1);
        Button(L"Radio off", BS_AUTORADIOBUTTON, CRect(422, 66, 512, 86));
        Button(L"Off, disabled", BS_AUTOCHECKBOX | WS_DISABLED | WS_GROUP, CRect(518, 66, 628, 86));
        CRuzaButton* like = Button(L"Push-like", BS_AUTOCHECKBOX | BS_PUSHLIKE, CRect(634, 62, 724, 88));
        like->SetCheck(1);
        CRuzaButton* left = Button(L"Text left", BS_AUTOCHECKBOX | BS_LEFTTEXT, CRect(730, 66, 820, 86));
        left->SetCheck(1);
    }

    void AddScrollBars() {
        Label(L"Scroll bars: own colours (normal, gradient, disabled), the look's style, plain", CRect(8, 92, 600, 106));
        // The first three share one style and are told apart by their index in the loop: 1 also
        // gets a gradient colour and 2 is created disabled. When the order here changes, those two
        // tests must change with it.
        const int style[] = {CRuzaScrollBar::kStyleColors, CRuzaScrollBar::kStyleColors, CRuzaScrollBar::kStyleColors,
                             CRuzaScrollBar::kStyleVisualManager, CRuzaScrollBar::kStylePlain};
        for (int i = 0; i < 5; ++i) {
            CRuzaScrollBar* bar = Own(new CRuzaScrollBar);
            // A step of 170 with a width of 160 leaves gaps of 10. The fifth bar covers 688 to 848
            // and so stays clear of the vertical bar at 870.
            bar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ | (i == 2 ? WS_DISABLED : 0),
                        CRect(8 + i * 170, 110, 168 + i * 170, 127), this, 300 + i);
            // A reference to the bar's own colours, so the assignments change the bar directly.
            // They are made before the style is set and the bar is given its range.
            RUZA_SCROLLBAR_COLOR_DATA& c = bar->m_ColorData;
            c.m_clrTrack = RGB(230, 230, 236);
            c.m_clrTrackBorder = RGB(200, 200, 210);
            c.m_clrFace = RGB(150, 170, 200);
            c.m_clrFaceBorder = RGB(90, 110, 150);
            if (i == 1) c.m_clrFaceGradient = RGB(220, 230, 250);
            bar->SetVisualStyle(style[i], FALSE);
            // Range 0 to 100, page 20, and a position from 30 to 70 in steps of 10. With that page
            // the furthest position is 100 - 20 + 1 = 81, so none of the five is cut back and each
            // thumb stands in a different place.
            SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 20, 30 + 10 * i, 0};
            bar->SetScrollInfo(&si, TRUE);
        }
        CRuzaScrollBar* vertical = Own(new CRuzaScrollBar);
        vertical->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(870, 92, 887, 232), this, 310);
        vertical->m_ColorData.m_clrTrack = RGB(230, 230, 236);
        vertical->m_ColorData.m_clrFace = RGB(150, 170, 200);
        vertical->m_ColorData.m_clrFaceBorder = RGB(90, 110, 150);
        vertical->SetVisualStyle(CRuzaScrollBar::kStyleColors, FALSE);
        // The range comes before the position, so that 40 is taken against 0 to 50 and the thumb
        // stands near the lower end.
        vertical->SetScrollRange(0, 50, TRUE);
        vertical->SetScrollPos(40, TRUE);
    }

    void AddStaticsGroupsProgress() {
        const DWORD align[] = {SS_LEFT, SS_CENTER, SS_RIGHT};
        LPCTSTR names[] = {L"Left text", L"Centred text", L"Right text"};
        // Rows of 14 pixels at a step of 16: the tops are 136, 152 and 168, and the disabled text
        // follows at 184.
        for (int i = 0; i < 3; ++i) {
            CRuzaStatic* text = Own(new CRuzaStatic);
            text->Create(names[i], WS_CHILD | WS_VISIBLE | align[i], CRect(8, 136 + i * 16, 200, 150 + i * 16), this);
            text->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        }
        CRuzaStatic* disabled = Own(new CRuzaStatic);
        disabled->Create(L"Disabled text", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(8, 184, 200, 198), this);
        disabled->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);

        CRuzaGroup* group = Own(new CRuzaGroup);
        group->Create(L"Group box", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(210, 134, 400, 200), this, 400);
        group->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);

        Label(L"Progress 40%, marquee, vertical", CRect(410, 134, 700, 148));
        CRuzaProgressCtrl* progress = Own(new CRuzaProgressCtrl);
        progress->Create(WS_CHILD | WS_VISIBLE, CRect(410, 150, 700, 166), this, 401);
        // No range is set, so the 40% in the heading rests on a progress bar's default range of 0
        // to 100.
        progress->SetPos(40);
        CRuzaProgressCtrl* marquee = Own(new CRuzaProgressCtrl);
        marquee->Create(WS_CHILD | WS_VISIBLE | PBS_MARQUEE, CRect(410, 172, 700, 188), this, 402);
        // Thirty timer ticks are delivered by hand, one after the other, so the marquee is shown
        // on its way without waiting for a real timer. The id sent has to be the one the control's
        // timer handler answers to.
        for (int i = 0; i < 30; ++i) marquee->SendMessage(WM_TIMER, 1001);
        CRuzaProgressCtrl* vertical = Own(new CRuzaProgressCtrl);
        vertical->Create(WS_CHILD | WS_VISIBLE | PBS_VERTICAL, CRect(710, 134, 726, 200), this, 403);
        vertical->SetPos(70);
    }

    void AddLists() {
        Label(L"List box, check list, tree, list control with header", CRect(8, 206, 400, 220));
        CRuzaListBox* list = Own(new CRuzaListBox);
        list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY, CRect(8, 222, 188, 420),
                     this, 500);
        // The caption and the separator count as items, and the indexes used further on depend on
        // it: caption 0, first 1, selected 2, disabled 3, separator 4, pinned 5. An entry added in
        // between means changing the pin, enable and selection calls as well.
        list->AddCaption(L"Caption");
        for (LPCTSTR text : {L"First item", L"Selected item", L"Disabled item"}) list->AddString(text);
        list->AddSeparator();
        list->AddString(L"Pinned item");
        list->EnablePinButtons();
        list->SetItemPinned(5, TRUE);
        list->EnableItem(3, FALSE);
        list->SetCurSel(2);

        CRuzaCheckListBox* checks = Own(new CRuzaCheckListBox);
        checks->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(196, 222, 376, 420), this, 501);
        for (LPCTSTR text : {L"Unchecked", L"Checked", L"Indeterminate", L"Disabled"}) checks->AddString(text);
        // The first number is the item and the second its state: item 1 is checked, and item 2
        // gets state 2, indeterminate, to agree with their texts.
        checks->SetCheck(1, 1);
        checks->SetCheck(2, 2);
        checks->EnableItem(3, FALSE);
        checks->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);

        CRuzaTreeCtrl* tree = Own(new CRuzaTreeCtrl);
        // The tree is switched to the look's style by a call before its window exists, whereas the
        // other controls here get a message after Create.
        tree->SetVisualManagerStyle(TRUE);
        // TVS_SHOWSELALWAYS keeps the selected item marked while the tree is without the focus.
        // The sheet needs it, because the focus ends up on a combo box.
        tree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                         TVS_SHOWSELALWAYS,
                     CRect(384, 222, 564, 420), this, 502);
        tree->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        HTREEITEM root = tree->InsertItem(L"Root");
        tree->InsertItem(L"Child one", root);
        HTREEITEM selected = tree->InsertItem(L"Child two", root);
        tree->InsertItem(L"Other root");
        tree->Expand(root, TVE_EXPAND);
        tree->SelectItem(selected);

        CRuzaListCtrl* report = Own(new CRuzaListCtrl);
        report->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(572, 240, 892, 420), this, 503);
        report->InsertColumn(0, L"Name", LVCFMT_LEFT, 120);
        report->InsertColumn(1, L"Size", LVCFMT_RIGHT, 90);
        report->InsertColumn(2, L"Kind", LVCFMT_CENTER, 90);
        LPCTSTR rows[][3] = {{L"alpha.pdf", L"12 KB", L"PDF"}, {L"beta.pdf", L"3 MB", L"PDF"},
                             {L"gamma.txt", L"1 KB", L"Text"}};
        for (int i = 0; i < 3; ++i) {
            // The row has to exist before its other two columns can be filled: InsertItem sets
            // only the first column's text, and SetItemText works on an item already there.
            report->InsertItem(i, rows[i][0]);
            report->SetItemText(i, 1, rows[i][1]);
            report->SetItemText(i, 2, rows[i][2]);
        }
        report->Sort(1, FALSE);
        report->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    }

    void AddSpinsSlidersMaskEdit() {
        Label(L"Spins: normal, up hot, down pressed, horizontal, disabled, with buddy; sliders: styled, "
              L"thumb hot, selection, disabled, native, vertical; masked edit",
              CRect(8, 426, 890, 440));
        // The index decides more than the style: in the loop, 1 is shown with its upper button hot
        // and 2 with its lower button pressed. The entries must stay in the order that the heading
        // names.
        const DWORD spinStyles[] = {0, 0, 0, UDS_HORZ, WS_DISABLED};
        for (int i = 0; i < 5; ++i) {
            CRuzaSpinButtonCtrl* spin = Own(new CRuzaSpinButtonCtrl);
            // The horizontal spin is two buttons wide: the one after it
            // moves right by the extra width.
            const int left = 8 + i * 26 + (i > 3 ? 14 : 0);
            // The left edges come out at 8, 34, 60, 86 and 126. The horizontal spin covers 86 to
            // 122, so without the extra 14 the disabled one would begin at 112, on top of it.
            const CRect rect = (spinStyles[i] & UDS_HORZ) ? CRect(left, 450, left + 36, 466)
                                                          : CRect(left, 444, left + 18, 480);
            spin->Create(WS_CHILD | WS_VISIBLE | spinStyles[i], rect, this, 600 + i);
            spin->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
            // The states come from mouse messages with points in the spin's own coordinates. It is
            // 36 pixels high with one button above the other, so y 4 lies in the upper button and
            // y 30 in the lower. MK_LBUTTON in the second message says that the mouse button is
            // held.
            if (i == 1) spin->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 4));
            if (i == 2) spin->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 30));
            // The real cursor is elsewhere: its leave check would end the
            // state whenever the capture comes late.
            if (i == 1 || i == 2) spin->KillTimer(kRuzaMouseLeaveTimerId);
        }
        CEdit* buddy = Own(new CEdit);
        buddy->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(150, 446, 210, 468), this, 610);
        buddy->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        CRuzaSpinButtonCtrl* attached = Own(new CRuzaSpinButtonCtrl);
        // The empty rectangle is enough, because UDS_ALIGNRIGHT makes the spin place itself at the
        // right edge of its buddy and take its height from it.
        attached->Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(), this, 611);
        attached->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        // The buddy is attached before the position is set: UDS_SETBUDDYINT writes each new
        // position into the buddy's text, and that is how 42 gets into the edit. The range goes in
        // between, so that 42 is measured against 0 to 99.
        attached->SetBuddy(buddy);
        attached->SetRange32(0, 99);
        attached->SetPos32(42);

        struct SliderSample {
            DWORD style;
            BOOL styled;
            CRect rect;
        };
        // The second entry is the one the loop shows with a hot thumb, by its index. The fifth is
        // the only one left in its native drawing.
        const SliderSample sliders[] = {
            {TBS_AUTOTICKS | TBS_BOTH, TRUE, CRect(230, 440, 370, 480)},
            {TBS_AUTOTICKS, TRUE, CRect(376, 440, 516, 480)},
            {TBS_AUTOTICKS | TBS_ENABLESELRANGE, TRUE, CRect(522, 440, 662, 480)},
            {TBS_AUTOTICKS | WS_DISABLED, TRUE, CRect(668, 440, 808, 480)},
            {TBS_AUTOTICKS | TBS_ENABLESELRANGE, FALSE, CRect(230, 484, 370, 524)},
            {TBS_AUTOTICKS | TBS_VERT | TBS_BOTH, TRUE, CRect(814, 440, 854, 524)},
        };
        for (int i = 0; i < 6; ++i) {
            CRuzaSliderCtrl* slider = Own(new CRuzaSliderCtrl);
            slider->Create(WS_CHILD | WS_VISIBLE | sliders[i].style, sliders[i].rect, this, 620 + i);
            // The range has to be there first, since the position, the selection and the ticks are
            // all measured against it. A tick frequency of 2 over 0 to 10 gives marks at 0, 2, 4,
            // 6, 8 and 10, and it takes effect because each sample has TBS_AUTOTICKS.
            slider->SetRange(0, 10, TRUE);
            slider->SendMessage(TBM_SETTICFREQ, 2);
            slider->SetPos(4);
            // All six get the selection from 2 to 6, but a slider shows one only with
            // TBS_ENABLESELRANGE, so it appears on the third and the fifth. The thumb at 4 stands
            // in its middle.
            slider->SetSelection(2, 6);
            if (sliders[i].styled) slider->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
            if (i == 1) {
                CRect thumb;
                // Asked for only now, because the thumb's place follows from the range and the
                // position set above. The move message then goes to its centre, which keeps the
                // sample right when the slider's size or value changes.
                slider->GetThumbRect(thumb);
                slider->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(thumb.CenterPoint().x, thumb.CenterPoint().y));
                slider->KillTimer(kRuzaMouseLeaveTimerId);
            }
        }

        CRuzaMaskEdit* phone = Own(new CRuzaMaskEdit);
        // The first string has one letter for each place of the second. The template has 14
        // places, of which the ten underscores are open for input and the brackets, the space and
        // the dash are fixed. A change to one string needs the same change in the other.
        phone->EnableMask(L"DDDDDDDDDDDDDD", L"(___) ___-____", L'_');
        phone->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(376, 490, 516, 512), this, 630);
        phone->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        // The text carries the template's own brackets and space and stops in the middle of the
        // number, so the sample shows a mask that is only partly filled.
        phone->SetWindowText(L"(555) 12");
        CRuzaMaskEdit* blank = Own(new CRuzaMaskEdit);
        blank->EnableMask(L"DDDDDDDDDD", L"__/__/____", L' ');
        blank->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(522, 490, 662, 512), this, 631);
        blank->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    }

    // Makes an edit of the sheet and returns it for further settings. A null text means that none
    // is set, which the samples with a prompt rely on, as a prompt takes the place of missing
    // text. The id is 700 plus the number of owned objects, this edit included.
    CRuzaEdit* Edit(CRect rect, LPCTSTR text, BOOL styled, DWORD extraStyle = 0) {
        CRuzaEdit* edit = Own(new CRuzaEdit);
        edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | extraStyle, rect, this,
                     700 + (UINT)m_owned.size());
        edit->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        if (styled) edit->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        if (text != nullptr) edit->SetWindowText(text);
        return edit;
    }
    // Makes a combo box with three items, so a selection from 0 to 2 is valid. For the drop-down
    // kinds the height of the rectangle includes the opened list, and the closed box takes only
    // its top part. No item is selected here: the caller selects one or leaves room for a prompt.
    CRuzaComboBox* Combo(CRect rect, DWORD kind, BOOL styled, DWORD extraStyle = 0) {
        CRuzaComboBox* combo = Own(new CRuzaComboBox);
        combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | kind | extraStyle, rect, this, 800 + (UINT)m_owned.size());
        combo->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        for (const wchar_t* item : {L"Alpha", L"Beta", L"Gamma"}) combo->AddString(item);
        if (styled) combo->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        return combo;
    }

    void AddEditsAndCombos() {
        Label(L"Edits: text, prompt, error, label button hot, file, folder, calculator disabled, search empty, "
              L"search with text, look's style with prompt, cut prompt",
              CRect(8, 530, 890, 544));
        int x = 8;
        // Works like the row of buttons, with a gap of 4. The eleven widths add up to 830, so the
        // last edit ends at 878 and the row keeps within the heading's right edge of 890.
        auto next = [&x](int width) {
            CRect rect(x, 548, x + width, 570);
            x += width + 4;
            return rect;
        };
        Edit(next(70), L"Text", FALSE);
        Edit(next(70), nullptr, FALSE)->SetPrompt(L"Prompt");
        Edit(next(70), L"Text", FALSE)->SetErrorMessage(L"Error!", RGB(200, 0, 0));
        CRuzaEdit* label = Edit(next(80), L"Label", FALSE);
        label->EnableBrowseButton(TRUE, L"...");
        Edit(next(90), L"C:\\a.pdf", FALSE)->EnableFileBrowseButton();
        Edit(next(90), L"C:\\Docs", TRUE)->EnableFolderBrowseButton();
        Edit(next(70), L"1.5", FALSE, WS_DISABLED)->EnableCalculatorButton();
        Edit(next(80), nullptr, FALSE)->EnableSearchMode(TRUE, L"Find");
        Edit(next(80), L"word", FALSE)->EnableSearchMode(TRUE, L"Find");
        Edit(next(70), nullptr, TRUE)->SetPrompt(L"Styled");
        Edit(next(60), nullptr, FALSE)->SetPrompt(L"A prompt far too long to fit");
        // The label button hot, as the mouse over it makes it.
        CRect button = label->GetBrowseButtonRect();
        // Mouse messages for the non-client area carry screen coordinates, unlike the plain mouse
        // moves sent to the spins and sliders, so the button's rectangle is converted before its
        // centre is used.
        label->ClientToScreen(button);
        label->SendMessage(WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));

        Label(L"Combos: list (look), list prompt, combo prompt, error, disabled (look), plain, simple, combo "
              L"(look) focused with prompt, list dropped",
              CRect(8, 576, 890, 590));
        x = 8;
        auto nextCombo = [&x](int width) {
            CRect rect(x, 594, x + width, 700);
            x += width + 4;
            return rect;
        };
        Combo(nextCombo(90), CBS_DROPDOWNLIST, TRUE)->SetCurSel(1);
        Combo(nextCombo(90), CBS_DROPDOWNLIST, FALSE)->SetPrompt(L"Choose");
        Combo(nextCombo(90), CBS_DROPDOWN, FALSE)->SetPrompt(L"Type");
        Combo(nextCombo(90), CBS_DROPDOWNLIST, FALSE)->SetErrorMessage(L"Required", RGB(200, 0, 0));
        Combo(nextCombo(90), CBS_DROPDOWNLIST, TRUE, WS_DISABLED)->SetCurSel(0);
        Combo(nextCombo(80), CBS_DROPDOWNLIST, FALSE)->SetCurSel(2);
        // A simple combo shows its list all the time, so here the whole height of the rectangle is
        // visible. Left at 594 to 700 it would cover the calendars' heading at 676; cut to 74
        // pixels it ends at 668.
        CRuzaComboBox* simple = Combo(nextCombo(80), CBS_SIMPLE, TRUE);
        simple->SetWindowPos(NULL, 0, 0, 80, 74, SWP_NOMOVE | SWP_NOZORDER);  // its three items whole
        CRuzaComboBox* focused = Combo(nextCombo(100), CBS_DROPDOWNLIST, TRUE);
        // No item is selected in this one, so the prompt has an empty box to show in.
        focused->SetPrompt(L"Focused");
        CRuzaComboBox* dropped = Combo(nextCombo(90), CBS_DROPDOWNLIST, TRUE);
        dropped->SetCurSel(0);
        // The two are only remembered here. Acting on them now would be undone by the popups that
        // are opened later and take the focus.
        m_focusedCombo = focused;
        m_droppedCombo = dropped;
    }

    // Last, once the popups that follow the combos have taken and left the
    // focus: the focused combo takes it and the other drops its list.
    void FocusAndDropTheCombos() {
        m_focusedCombo->SetFocus();
        m_droppedCombo->ShowDropDown(TRUE);
        // The focus and the open list change how the two combos are drawn, so the sheet is painted
        // once more, at once, before it is captured.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    // Below the other controls, from y 676: calendars and date-time controls.
    void AddCalendarsAndDateTimes() {
        // A fixed "now", so that today's frame is always on the same day.
        SYSTEMTIME now{};
        now.wYear = 2024;
        now.wMonth = 3;
        now.wDay = 15;
        now.wHour = 14;
        now.wMinute = 45;
        // Has to run before the first calendar is made. The fixed time is not put back afterwards,
        // so the calendar bar and its month picker, made later, also work with 15 March 2024.
        TavSetLocalNow(now);
        Label(L"Calendars: week numbers, a dragged range, marked days and Today; disabled; two months from the "
              L"10th. Date-time: look's style, check box off, date only, time only, colours",
              CRect(8, 676, 890, 690));
        CRuzaCalendar* weeks = Own(new CRuzaCalendar);
        // Selecting more than one day is switched on before the five days are handed over below.
        weeks->EnableMultipleSelection(TRUE);
        weeks->EnableWeekNumbers(TRUE);
        weeks->EnableTodayButton(TRUE);
        weeks->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(8, 694, 228, 894), this, 1700);
        weeks->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        CList<DATE, DATE> range;
        // Midnight makes each DATE a whole number of days. The range 4 to 8 March 2024 runs from a
        // Monday to a Friday, so it lies within a single week of the calendar.
        for (int day = 4; day <= 8; ++day) range.AddTail(COleDateTime(2024, 3, day, 0, 0, 0).m_dt);
        weeks->SetSelectedDates(range, FALSE, TRUE);
        CArray<DATE, DATE> marked;
        // Three Tuesdays, a week apart. None of them lies in the selected range or on the fixed
        // today, so marks, selection and today's frame can be told apart.
        for (int day : {12, 19, 26}) marked.Add(COleDateTime(2024, 3, day, 0, 0, 0).m_dt);
        weeks->MarkDates(marked, TRUE);

        CRuzaCalendar* disabled = Own(new CRuzaCalendar);
        disabled->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED, CRect(234, 694, 424, 870), this, 1701);

        CRuzaCalendar* two = Own(new CRuzaCalendar);
        two->SetFirstDayOfWeek(1);
        two->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(430, 694, 810, 870), this, 1702);
        // The earliest date is set before the date itself. The 20th lies after the 10th, so the
        // limit leaves it alone, while the days from 1 to 9 March fall before it.
        two->SetMinDate(COleDateTime(2024, 3, 10, 0, 0, 0));
        two->SetDate(COleDateTime(2024, 3, 20, 0, 0, 0));

        struct DateTimeSample {
            UINT flags;
            BOOL styled;
            COLORREF text, back;
        };
        // The first two differ only in the checked flag, which shows the check box on and off.
        // Only the last has colours of its own; the others pass -1. The third is also picked out
        // by its index in the loop, for its month format.
        const DateTimeSample samples[] = {
            {CRuzaDateTimeCtrl::kDate | CRuzaDateTimeCtrl::kTime | CRuzaDateTimeCtrl::kSpin |
                 CRuzaDateTimeCtrl::kDropButton | CRuzaDateTimeCtrl::kCheckBox | CRuzaDateTimeCtrl::kChecked |
                 CRuzaDateTimeCtrl::kLocaleTime,
             TRUE, (COLORREF)-1, (COLORREF)-1},
            {CRuzaDateTimeCtrl::kDate | CRuzaDateTimeCtrl::kTime | CRuzaDateTimeCtrl::kSpin |
                 CRuzaDateTimeCtrl::kDropButton | CRuzaDateTimeCtrl::kCheckBox | CRuzaDateTimeCtrl::kLocaleTime,
             TRUE, (COLORREF)-1, (COLORREF)-1},
            {CRuzaDateTimeCtrl::kDate | CRuzaDateTimeCtrl::kDropButton | CRuzaDateTimeCtrl::kChecked, FALSE,
             (COLORREF)-1, (COLORREF)-1},
            {CRuzaDateTimeCtrl::kTime | CRuzaDateTimeCtrl::kSpin | CRuzaDateTimeCtrl::kChecked |
                 CRuzaDateTimeCtrl::kSeconds | CRuzaDateTimeCtrl::k24Hours,
             FALSE, (COLORREF)-1, (COLORREF)-1},
            {CRuzaDateTimeCtrl::kDate | CRuzaDateTimeCtrl::kTime | CRuzaDateTimeCtrl::kDropButton |
                 CRuzaDateTimeCtrl::kChecked | CRuzaDateTimeCtrl::kLocaleTime,
             FALSE, RGB(0, 90, 0), RGB(255, 250, 220)},
        };
        int y = 902;
        int x = 8;
        for (int i = 0; i < 5; ++i) {
            CRuzaDateTimeCtrl* control = Own(new CRuzaDateTimeCtrl);
            control->m_monthFormat = i == 2 ? 1 : 0;
            control->Create(L"", WS_CHILD | WS_VISIBLE, CRect(x, y, x + 200, y + 20), this, 1710 + i);
            control->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
            // The value first: setting it checks the box, the state may clear it again.
            control->SetDate(COleDateTime(2024, 3, 15, 14, 45, 30).m_dt);
            control->SetState(samples[i].flags, 0x1FF);
            if (samples[i].styled) control->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
            control->SetTextColor(samples[i].text, FALSE);
            control->SetBackgroundColor(samples[i].back, FALSE);
            // The control is created 200 wide and then fits itself to its parts, so the next place
            // is worked out from the width read back. GetWindowRect gives screen coordinates, but
            // only the width is used and no conversion is needed.
            control->AdjustControl();
            CRect placed;
            control->GetWindowRect(placed);
            x += placed.Width() + 6;
            // Starts a new row 28 pixels lower once the next control would begin beyond 620. The
            // rows lie at 902 and 930; a third at 958 would run into the heading of the colour
            // pickers at 962, so there is room for two.
            if (x > 620) {
                x = 8;
                y += 28;
            }
        }
    }

    // A column right of the others, from x 910: an edit's auto-complete list
    // with the second suggestion highlighted, and a longer list for an edit
    // in the look's style, scrolled to its selection.
    void AddDropDownLists() {
        Label(L"Auto-complete, one highlighted", CRect(910, 4, 1150, 18));
        CRuzaEdit* edit = Edit(CRect(910, 22, 1060, 44), L"be", FALSE);
        CStringList suggestions;
        // All four begin with the typed "be", so they all fit as suggestions. The last one holds
        // an ampersand, which shows whether the list draws it as a character or as an underline.
        for (LPCTSTR s : {L"bear", L"bee", L"beetle", L"bell & whistle"}) suggestions.AddTail(s);
        edit->CreateAutocompleteList(suggestions);
        // The list may be missing, in which case nothing is highlighted. The index counts from
        // zero: 1 is "bee".
        if (CRuzaEditDropDownList* list = edit->GetAutoCompleteList()) list->SelectItem(1);

        Label(L"Twelve items at the eighth (look)", CRect(910, 160, 1150, 174));
        CRuzaEdit* styled = Edit(CRect(910, 178, 1110, 200), L"Item", TRUE);
        // This list is not passed to Own, because its window goes with the sheet once Track has
        // succeeded. Only when Track fails is it deleted here.
        auto* list = new CRuzaDropDownList(styled);
        for (int i = 1; i <= 12; ++i) {
            CString text;
            text.Format(L"Item %d", i);
            list->AddString(text);
        }
        // The height is limited to five text lines, fewer than the twelve items need, so the list
        // has to scroll. Index 7 is "Item 8", which lies below the first five lines and shows
        // whether the selection is brought into view.
        list->SetMaxHeight(5 * GetGlobalData().textHeight);
        list->SetMinWidth(200);
        list->SelectItem(7);
        CRect rect;
        // Track is given screen coordinates: the lower left corner of the edit, so the list opens
        // directly beneath it.
        styled->GetWindowRect(rect);
        // The sheet owns the list's window: it goes with the sheet.
        if (!list->Track(rect.left, rect.bottom, this)) delete list;
    }

    // The right column: a calculator with a memory mark, an edit list with
    // a selected item, an edit with its calculator popup open; lower, clear
    // of them, a calendar bar with the month picker open over its caption.
    void AddCalculatorCalendarBarEditList() {
        Label(L"Calculator (memory set); edit list; calculator popup", CRect(1186, 4, 1456, 18));
        CRuzaCalculator* calculator = Own(new CRuzaCalculator(12.5, 0, nullptr));
        calculator->CreateControl(this, CRect(1186, 20, 1456, 290), 1800);
        calculator->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        // Presses the memory-add button through the calculator's own click handling, so that the
        // 12.5 on display goes into the memory and the memory mark appears. If the button is not
        // found, the calculator is shown without the mark.
        if (CCalculatorButton* add = calculator->FindButton(CRuzaCalculator::idMemAdd)) calculator->OnClick(add);

        CRuzaEditListBox* list = Own(new CRuzaEditListBox);
        list->Create(L"Folders", WS_CHILD | WS_VISIBLE, CRect(1186, 300, 1456, 450), this, 1802);
        list->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        list->SetStandardButtons();
        for (const wchar_t* item : {L"C:\\Reports", L"D:\\Scans", L"E:\\Archive"}) list->AddItem(item);
        list->SelectItem(1);

        CRuzaEdit* edit = Own(new CRuzaEdit);
        edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(1186, 458, 1380, 480), this, 1803);
        edit->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        edit->EnableCalculatorButton();
        // The number is set before OnBrowse opens the calculator popup for this edit.
        edit->SetWindowText(L"42");

        // The picker opens over the caption and above it: room is left.
        Label(L"Calendar bar with the month picker open", CRect(1186, 930, 1456, 944));
        CRuzaCalendarBar* bar = Own(new CRuzaCalendarBar(COleDateTime(2024, 3, 15, 0, 0, 0), 1801));
        bar->CreateControl(this, CRect(1186, 1010, 1456, 1210), 1801);
        // Paints what has been built so far before the calculator popup and the month picker open
        // on top of it.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        edit->OnBrowse();

        // The picker over the bar's month caption, the pressed month highlighted.
        CRuzaCalendar& cal = bar->GetCalendar();
        CRect month;
        // Without a rectangle for the first month there is nothing to open the picker over, and it
        // is left out. The point lies in the middle of the month and 6 pixels below its top,
        // inside the caption, and is turned into screen coordinates because the picker is a window
        // of its own.
        if (cal.GetMonthRect(0, month)) {
            CPoint at(month.CenterPoint().x, month.top + 6);
            cal.ClientToScreen(&at);
            auto* picker = new CRuzaMonthPickerWnd(&cal, 0);
            // The object is deleted here only when its window could not be created. Once the
            // window exists, this method leaves the object alone.
            if (!picker->Create(at.x, at.y)) {
                delete picker;
            } else {
                // The cursor rests on the pressed month, as after the
                // press: the list does not scroll towards the real cursor.
                CRect list;
                picker->GetClientRect(&list);
                picker->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(list.CenterPoint().x, list.CenterPoint().y));
            }
        }
    }

    // At the bottom, from y 962: the five colour picker kinds and a colour
    // bar placed as a control.
    void AddColourControls() {
        Label(L"Colour pickers: preview (new over current), lightness bar, hue/saturation field, colour hexagons "
              L"(white selected), grey hexagons; a colour bar control",
              CRect(8, 962, 890, 976));
        // The vector fills its bytes with zeros, so the single palette entry is black with no
        // flags. CreatePalette copies the data, and the buffer may go when the method returns,
        // while m_palette has to outlive it for the pickers.
        std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
        auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = 1;
        m_palette.CreatePalette(logical);
        struct Picker {
            int kind;
            CRect rect;
            COLORREF color;
        };
        // The lightness bar and the hue and saturation field get the same colour, so the two can
        // be read together. White is the starting colour of both hexagon kinds, which puts their
        // selection on the white cell.
        const Picker pickers[] = {
            {CRuzaColorPickerCtrl::kPreview, CRect(8, 980, 68, 1040), RGB(220, 60, 40)},
            {CRuzaColorPickerCtrl::kLightnessBar, CRect(76, 980, 110, 1090), RGB(40, 120, 200)},
            {CRuzaColorPickerCtrl::kHueSatField, CRect(118, 980, 268, 1090), RGB(40, 120, 200)},
            {CRuzaColorPickerCtrl::kColourHexagons, CRect(276, 980, 436, 1140), RGB(255, 255, 255)},
            {CRuzaColorPickerCtrl::kGreyHexagons, CRect(444, 980, 730, 1022), RGB(255, 255, 255)},
        };
        UINT id = 1900;
        for (const Picker& p : pickers) {
            CRuzaColorPickerCtrl* picker = Own(new CRuzaColorPickerCtrl);
            // Kind, palette and both colours are set before Create, so the first painting already
            // has them all. The bar width is set after it, and only for the lightness bar.
            picker->SetType(p.kind);
            picker->SetPalette(&m_palette);
            picker->SetColor(p.color);
            picker->SetReferenceColor(RGB(30, 160, 60));
            picker->Create(L"", WS_CHILD | WS_VISIBLE, p.rect, this, id++);
            if (p.kind == CRuzaColorPickerCtrl::kLightnessBar) picker->SetLightnessBarWidth(14);
        }
        CRuzaColorBar* bar = Own(new CRuzaColorBar);
        bar->CreateControl(this, CRect(740, 980, 890, 1090), 1810);
        bar->SetColor(RGB(128, 0, 0));
    }

    // Under the drop-down lists, from y 320 (x 910 to 1150): a toolbar with
    // an editable combo and an edit box showing their prompts, one with
    // typed text; the font combo box as an open list with every font kind.
    void AddToolbarEditsAndFontCombo() {
        constexpr int kToolbarEditWidth = 110;
        Label(L"Toolbar combo and edit box: prompts, typed", CRect(910, 320, 1150, 334));
        // Makes one toolbar as a plain child of the sheet. No frame window lays out its bars here,
        // so the bar is moved to its place by hand, 240 pixels wide from x 910.
        auto makeBar = [this](int top, UINT id) {
            CRuzaToolBar* bar = Own(new CRuzaToolBar);
            bar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, id);
            bar->SetOwner(this);
            ::MoveWindow(bar->GetSafeHwnd(), 910, top, 240, 28, TRUE);
            return bar;
        };
        CRuzaToolBar* prompts = makeBar(338, 1820);
        // The toolbar's buttons are not windows of the sheet and do not go through Own; they are
        // handed to the bar. The edit box is used again after it was inserted, which counts on the
        // bar holding that very object and not a copy.
        auto* combo = new CRuzaToolbarComboBoxButton(1821, -1, CBS_DROPDOWN, 100);
        for (LPCTSTR text : {L"Arial", L"Courier"}) combo->AddItem(text);
        combo->SetPrompt(L"Find a face");
        prompts->InsertButtonObject(combo);
        auto* box = new CRuzaToolbarEditBoxButton;
        box->m_nID = 1822;
        box->SetPrompt(L"Page");
        prompts->InsertButtonObject(box);
        // The edit boxes are sized to the column: at their default width
        // they would run past the bar's end.
        box->OnSize(kToolbarEditWidth);
        // The layout comes after OnSize, since the new width moves what the bar has to place. The
        // combo's 100 and the edit's 110 add up to 210 of the bar's 240 pixels.
        prompts->AdjustLocations();

        CRuzaToolBar* typed = makeBar(368, 1825);
        auto* chosen = new CRuzaToolbarComboBoxButton(1826, -1, CBS_DROPDOWN, 100);
        for (LPCTSTR text : {L"Arial", L"Courier"}) chosen->AddItem(text);
        // Counted from zero, so "Courier" is chosen. With a text in it, this combo needs no
        // prompt, and the edit box beside it has its own text for the same reason.
        chosen->SelectItem(1, FALSE);
        typed->InsertButtonObject(chosen);
        auto* filled = new CRuzaToolbarEditBoxButton;
        filled->m_nID = 1823;
        filled->SetContents(L"12 pt");
        typed->InsertButtonObject(filled);
        filled->OnSize(kToolbarEditWidth);
        typed->AdjustLocations();

        Label(L"Font combo box: printer, TrueType, PostScript OpenType, TrueType OpenType, Type 1, raster",
              CRect(910, 400, 1150, 428));
        CRuzaFontComboBox* fonts = Own(new CRuzaFontComboBox);
        // CBS_SIMPLE keeps the list open all the time, so every sample can be seen without
        // dropping it down.
        fonts->Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                      CRect(910, 432, 1150, 600), this, 1824);
        fonts->SetFont(&GetGlobalData().fontRegular);
        fonts->Setup(DEVICE_FONTTYPE);  // no printer here: an empty list for the samples
        struct Sample {
            LPCTSTR name;
            int type;
            int outline;
        } samples[] = {
            {L"Printer Face", DEVICE_FONTTYPE, 0},
            {L"TrueType Face", TRUETYPE_FONTTYPE, 0},
            {L"PostScript Face", TRUETYPE_FONTTYPE, CRuzaFontDesc::kPostScriptOpenType},
            {L"OpenType Face", TRUETYPE_FONTTYPE, CRuzaFontDesc::kTrueTypeOpenType},
            {L"Type 1 Face", TRUETYPE_FONTTYPE, CRuzaFontDesc::kType1},
            {L"Raster Face", RASTER_FONTTYPE, 0},
        };
        // The description is attached at the index that AddString returned and not at a loop
        // counter, so it stays with its name wherever the item lands. A negative index means that
        // the item was not added, and then no description is made.
        for (const Sample& sample : samples) {
            const int at = fonts->AddString(sample.name);
            if (at >= 0)
                fonts->SetItemDataPtr(at, new CRuzaFontDesc(sample.name, L"", ANSI_CHARSET, 0, sample.type,
                                                            sample.outline));
        }
        fonts->SetCurSel(3);
    }

    // At the bottom, from y 1176: a colour popup open over the sheet, and
    // the colour dialog, modeless, once on each of its pages. All three are
    // windows of their own owned by the sheet, which takes them with it.
    void AddColourPopupAndDialogs() {
        CArray<COLORREF, COLORREF> colours;
        for (int i = 0; i < 40; ++i) {
            // Eight columns and five rows of colours. Red runs from 0 to 252, green from 0 to 240
            // and blue from 255 down to 55, so the limits below never cut anything with these
            // steps. Entry 9, the popup's current colour, has red 36, green 60 and blue 255 - 4 *
            // 50 = 55.
            const int r = (i % 8) * 36, g = (i / 8) * 60, b = 255 - (i % 5) * 50;
            colours.Add(RGB(std::min(255, r), std::min(255, g), std::max(0, b)));
        }
        CList<COLORREF, COLORREF> noDocumentColours;
        auto* popup = new CColorPopup(colours, colours[9], L"Automatic", L"More Colors...", NULL, noDocumentColours,
                                      8, 0, 0, RGB(0, 0, 0), 0, nullptr);
        // A popup that was not created is the caller's to delete.
        if (!popup->Create(this, 8, 1176, NULL, FALSE, TRUE)) delete popup;

        // The colour popup starts at x 8, and the dialogs begin here, to the right of it. These
        // are screen coordinates, which agree with the sheet's own because its window lies at 0,
        // 0.
        int left = 250;
        for (int page = 0; page < 2; ++page) {
            m_colorDialogs.push_back(std::make_unique<CRuzaColorDialog>(RGB(40, 120, 200)));
            CRuzaColorDialog* dialog = m_colorDialogs.back().get();
            // A dialog that cannot be created is passed over. The left edge has not moved by then,
            // so the next one takes its place.
            if (!dialog->Create(CRuzaColorDialog::kTemplateId, this)) continue;
            if (page == 1 && dialog->GetSheet() != nullptr) dialog->GetSheet()->SetActivePage(1);
            CRect rect;
            dialog->GetWindowRect(&rect);
            // The size is kept as the dialog's template made it and only the position changes. Its
            // width is measured above, so that the second dialog starts 12 pixels beyond the
            // first, however wide that is.
            dialog->SetWindowPos(NULL, left, 1176, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Shown without being activated, so opening the dialogs does not move the activation
            // away from the sheet. RDW_FRAME in the next call has the caption and border painted
            // as well.
            dialog->ShowWindow(SW_SHOWNA);
            dialog->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            left += rect.Width() + 12;
        }
    }

    // Both combos belong to m_owned; these are plain pointers into it, null until
    // AddEditsAndCombos has run.
    CRuzaComboBox* m_focusedCombo = nullptr;
    CRuzaComboBox* m_droppedCombo = nullptr;
    // Held by pointer because a dialog must not move in memory while its window is open, and the
    // vector may move its elements when the second one is added.
    std::vector<std::unique_ptr<CRuzaColorDialog>> m_colorDialogs;
    // Declared before m_owned on purpose of order: members are destroyed from the last to the
    // first, so the pickers that were given this palette's address are gone before the palette is.
    CPalette m_palette;
    std::vector<std::unique_ptr<CWnd>> m_owned;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];  // generated by the build
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    // Each character is widened by itself with no code page involved, so a plain ASCII path comes
    // through unchanged.
    const std::wstring path(arg.begin(), arg.end());
    // The window classes of the controls must be registered before any window of the sheet is
    // created. Without them the program ends with 1 and writes no picture.
    if (!TavRegisterControlClasses()) return 1;
    // A screen as tall as the sheet: the popups and dialogs at its bottom
    // are composed from the screen.
    int width = 0, height = 0, bits = 32, dpi = 96;
    TavGetScreenSettings(&width, &height, &bits, &dpi);
    // The screen is only ever enlarged: 1024 by 768 would become 1460 by 1530, and 1920 by 1080
    // would become 1920 by 1530. Colour depth and dpi go back as they were read. It has to happen
    // before the sheet is built, since the popups are placed on this screen.
    TavSetScreenSettings(std::max(width, kControlSheetWidth), std::max(height, kControlSheetHeight), bits, dpi);

    return looksheets::CaptureInAllLooks<CControlSheet>(path, kControlSheetWidth, kControlSheetHeight, kControlTitleHeight);
}

// Shows the layer's bars in each look that is built: docked toolbars with
// their borders and grippers, horizontal and vertical, every button state
// (normal, hot, pressed, checked, checked and hot, disabled), text beside
// the image, text labels under the images, large icons, a bar without a
// dock bar, the customize button, menu buttons (with and without a command
// part, dropped down) and a popup menu bar imported from a menu (check,
// radio, default, disabled, sub-menu, accelerator, column break, a hot
// item, the show-all item at the end), a frame's menu bar with a
// maximised child's buttons, a bar in customize mode (the selected
// button's frame, the drop marker, the chevron with hidden buttons),
// drop-down toolbar buttons in their states with an open drop-down frame,
// a tabbed toolbar, colour and calendar menu buttons, and the combo, edit
// box, font and font size buttons (chosen, typed, prompted, hot,
// disabled); saves the windows as one PNG for a person to look at.
// Usage: barsheet [out.png]   (default: barsheet.png in the build folder)
#include "res/samplebars/bars.h"

#include "ui/docking/RuzaDockBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/controls/RuzaCalendarMenuButton.h"
#include "ui/controls/RuzaColorMenuButton.h"
#include "ui/toolbars/RuzaDropDownFrame.h"
#include "ui/toolbars/RuzaDropDownToolBar.h"
#include "ui/toolbars/RuzaDropDownToolbarButton.h"
#include "ui/panes/RuzaTabbedToolbar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/controls/RuzaToolbarEditBoxButton.h"
#include "ui/controls/RuzaToolbarFontCombo.h"
#include "ui/controls/RuzaToolbarFontSizeCombo.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/menu.h"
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

constexpr int kBarSheetWidth = 760;
constexpr int kBarSheetHeight = 580;
constexpr int kBarTitleHeight = 20;

// A toolbar the sheet docks and puts into its states.
class CSheetToolBar : public CRuzaToolBar {
public:
    void Dock(CRuzaDockBar* dockBar) { m_pParentDockBar = dockBar; }
    void SelectForCustomize(int index) {
        m_iSelected = index;
        m_pSelToolbar = this;
    }
    void ShowDropMarkerAt(CPoint point) { m_iDragIndex = FindDropIndex(point, m_rectDrag); }
    void SetHot(int index) { m_iHighlighted = index; }
    void SetFloatingLook(BOOL floating) { m_bFloating = floating; }
};

// A menu button drawn as if its arrow part had been clicked.
class CSheetMenuButton : public CRuzaToolbarMenuButton {
public:
    using CRuzaToolbarMenuButton::CRuzaToolbarMenuButton;
    void SetClickedOnArrow(BOOL onArrow) { m_bClickedOnArrow = onArrow; }
};

// A popup menu bar whose hot item the sheet sets.
class CSheetMenuBar : public CRuzaPopupMenuBar {
public:
    void SetHot(int index) { m_iHighlighted = index; }
};

// Every bar of the sheet in one window; the objects live as long as it.
class CBarSheet : public CWnd {
public:
    BOOL Build() {
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), L"bars",
                      WS_POPUP | WS_VISIBLE, 0, 0, kBarSheetWidth, kBarSheetHeight, nullptr, nullptr))
            return FALSE;
        // Customize mode is shown from snapshots taken first, so that the
        // other bars keep their states.
        AddCustomizeBars();
        // The dock bars along the top and the left, as a frame has them.
        if (!m_top.CreateEx(0, AfxRegisterWndClass(0), L"top", WS_CHILD | WS_VISIBLE, 0, 0, kBarSheetWidth, 150,
                            GetSafeHwnd(), NULL) ||
            !m_left.CreateEx(0, AfxRegisterWndClass(0), L"left", WS_CHILD | WS_VISIBLE, 0, 150, 60,
                             kBarSheetHeight - 150, GetSafeHwnd(), NULL))
            return FALSE;
        m_top.SetBarStyle(CBRS_ALIGN_TOP);
        m_left.SetBarStyle(CBRS_ALIGN_LEFT);

        // Every state, text beside an image, and the customize button.
        AddBar(&m_top, CBRS_ALIGN_TOP, CRect(4, 4, 600, 34), FALSE, FALSE);
        // Text labels under the images.
        AddBar(&m_top, CBRS_ALIGN_TOP, CRect(4, 40, 600, 100), TRUE, FALSE);
        // Large icons.
        AddBar(&m_top, CBRS_ALIGN_TOP, CRect(4, 104, 600, 148), FALSE, TRUE);
        // The same bar down the left edge.
        AddBar(&m_left, CBRS_ALIGN_LEFT, CRect(4, 4, 40, 216), FALSE, FALSE);
        // A bar in no dock bar: no gripper.
        CSheetToolBar* loose = AddBar(this, CBRS_ALIGN_TOP, CRect(100, 180, 600, 210), FALSE, FALSE);
        loose->SetFloatingLook(TRUE);
        loose->AdjustLayout();
        AddMenuButtons(CRect(100, 220, 600, 250));
        AddMenuBar(CPoint(100, 450));  // below the popups
        AddFrameMenuBar(CRect(380, 540, 750, 566));  // clear of the menu bar above in every look
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        AddPopups();
        AddDropDownAndTabbedBars();
        AddColorAndCalendarButtons(CRect(598, 218, 756, 248));
        AddComboAndEditButtons(CPoint(60, 340));
        DrawCustomizeSnapshots();
        return TRUE;
    }

private:
    CSheetToolBar* AddBar(CWnd* parent, DWORD alignment, CRect place, BOOL labels, BOOL large) {
        auto* bar = new CSheetToolBar;
        m_bars.emplace_back(bar);
        bar->Create(parent, WS_CHILD | WS_VISIBLE | alignment, 0x2000 + (UINT)m_bars.size());
        bar->SetBarStyle(bar->GetBarStyle() | (alignment == CBRS_ALIGN_TOP ? CBRS_BORDER_BOTTOM : CBRS_BORDER_RIGHT));
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, parent))
            bar->Dock(dockBar);
        if (large) {
            bar->LoadBitmap(IDB_TEST_BAR_LARGE, 0, 0, TRUE);
            const UINT ids[] = {ID_TEST_CMD1, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, ID_TEST_CMD5, ID_TEST_CMD6};
            bar->SetButtons(ids, 7, TRUE);
            bar->SetLockedSizes(CSize(38, 36), CSize(32, 30), TRUE);
        } else {
            bar->LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED);
        }
        // States: 0 normal (cold), 1 hot, 3 pressed, 4 checked, 6 checked
        // and hot is not shown (one hot button), 7 disabled.
        bar->SetButtonStyle(3, CRuzaToolbarButton::kStylePressed);
        bar->SetButtonStyle(4, TBBS_CHECKBOX | CRuzaToolbarButton::kStyleChecked);
        bar->SetButtonStyle(bar->GetCount() - 1, CRuzaToolbarButton::kStyleDisabled);
        bar->SetHot(1);
        if (!large) {
            // Text beside the image.
            bar->SetButtonText(6, _T("&Text"));
            bar->GetButton(6)->m_bText = TRUE;
            bar->EnableCustomizeButton(TRUE, 100, _T("Options"));
        }
        if (labels) {
            for (int i = 0; i < bar->GetCount(); ++i) {
                CString text;
                text.Format(_T("Cmd %d"), i);
                bar->SetButtonText(i, text);
            }
            bar->EnableTextLabels(TRUE);
        }
        ::MoveWindow(bar->GetSafeHwnd(), place.left, place.top, place.Width(), place.Height(), FALSE);
        // What a frame's layout asks first: the size, which measures the
        // labels and wraps the rows.
        bar->CalcFixedLayout(FALSE, alignment == CBRS_ALIGN_TOP);
        bar->AdjustLocations();
        return bar;
    }

    // Menu buttons on a bar: a plain drop-down, one with a command part
    // clicked on its arrow, one clicked on its command, a hot one.
    void AddMenuButtons(CRect place) {
        auto* bar = new CSheetToolBar;
        m_bars.emplace_back(bar);
        bar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x2100);
        bar->SetFloatingLook(TRUE);
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_STRING, ID_TEST_CMD1, L"Item");
        const struct {
            UINT id;
            const wchar_t* text;
            UINT style;
            BOOL onArrow;
        } buttons[] = {
            {0, L"&Menu", 0, FALSE},
            {ID_TEST_CMD2, L"&Split", CRuzaToolbarButton::kStylePressed, TRUE},
            {ID_TEST_CMD3, L"&Command", CRuzaToolbarButton::kStylePressed, FALSE},
            {ID_TEST_CMD4, L"&Hot", 0, FALSE},
            {ID_TEST_CMD5, L"&Off", CRuzaToolbarButton::kStyleDisabled, FALSE},
        };
        for (const auto& b : buttons) {
            auto* button = new CSheetMenuButton(b.id, menu, -1, b.text);
            button->m_bText = TRUE;
            button->m_bImage = FALSE;
            button->m_nStyle = b.style;
            button->SetClickedOnArrow(b.onArrow);
            bar->InsertButtonObject(button, -1);
        }
        ::DestroyMenu(menu);
        bar->SetHot(3);
        ::MoveWindow(bar->GetSafeHwnd(), place.left, place.top, place.Width(), place.Height(), FALSE);
        bar->AdjustLocations();
    }

    // A popup menu bar as a popup shows it, imported from a menu.
    void AddMenuBar(CPoint at) {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, ID_TEST_SECOND1, L"Inner");
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_STRING, ID_TEST_CMD1, L"&Open...\tCtrl+O");
        ::AppendMenu(menu, MF_STRING | MF_CHECKED, ID_TEST_CMD2, L"&Ruler");
        ::AppendMenu(menu, MF_STRING | MF_GRAYED, ID_TEST_CMD3, L"&Print\tCtrl+P");
        ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, L"&Recent");
        ::AppendMenu(menu, MF_STRING, ID_TEST_CMD4, L"&Hot item");
        ::AppendMenu(menu, MF_STRING | MF_MENUBREAK, ID_TEST_CMD5, L"&Default");
        MENUITEMINFO radio = {};
        radio.cbSize = sizeof(radio);
        radio.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        radio.fType = MFT_RADIOCHECK;
        radio.fState = MFS_CHECKED;
        radio.wID = ID_TEST_CMD6;
        radio.dwTypeData = const_cast<LPWSTR>(L"R&adio");
        ::InsertMenuItem(menu, 99, TRUE, &radio);
        ::AppendMenu(menu, MF_STRING, SC_CLOSE, L"&Close\tAlt+F4");
        ::SetMenuDefaultItem(menu, ID_TEST_CMD5, FALSE);
        // The bar style a popup gives its bar.
        m_menuBar.Create(this, WS_CHILD | WS_VISIBLE | 0x402808, 1);
        m_menuBar.ImportFromMenu(menu, TRUE);
        ::DestroyMenu(menu);
        // The item a personalised menu ends with.
        m_menuBar.InsertButton(CRuzaShowAllButton());
        const CSize size = m_menuBar.CalcButtonsExtent();
        ::SetWindowPos(m_menuBar.GetSafeHwnd(), NULL, at.x, at.y, size.cx, size.cy, SWP_NOZORDER);
        m_menuBar.AdjustLocations();
        m_menuBar.SetHot(5);
    }

    // A frame's menu bar carrying a maximised child's icon, minimise,
    // restore and close buttons, its second title hot.
    void AddFrameMenuBar(CRect place) {
        HMENU menu = ::CreateMenu();
        for (const wchar_t* title : {L"&File", L"&Edit", L"&Window"}) {
            HMENU sub = ::CreatePopupMenu();
            ::AppendMenu(sub, MF_STRING, ID_TEST_CMD1, L"Item");
            ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, title);
        }
        m_frameMenuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE806);
        m_frameMenuBar.CreateFromMenu(menu, TRUE, FALSE);
        m_child.CreateEx(0, AfxRegisterWndClass(0), L"child", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr);
        ::MoveWindow(m_frameMenuBar.GetSafeHwnd(), place.left, place.top, place.Width(), place.Height(), FALSE);
        m_frameMenuBar.SetMaximizeMode(TRUE, &m_child, TRUE);
        m_frameMenuBar.AdjustLocations();
        m_frameMenuBar.SetHotButton(m_frameMenuBar.GetButton(2));
        m_menus.push_back(menu);  // the sheet's own menu, kept while the bar shows it
    }

    // Popup menus over the sheet, drawn into it: plain with its shadow,
    // scrolled with a gripper, with a tear-off bar and a logo strip.
    void AddPopups() {
        auto makeMenu = [](int items) {
            HMENU menu = ::CreatePopupMenu();
            for (int i = 0; i < items; ++i) {
                CString text;
                text.Format(_T("Popup item &%d"), i + 1);
                ::AppendMenu(menu, i == 2 ? MF_STRING | MF_CHECKED : MF_STRING, ID_TEST_CMD1 + (i % 6), text);
            }
            return menu;
        };
        CSheetMenuButton tearOff(ID_TEST_CMD1, NULL, -1, _T("&Tools"));
        tearOff.SetTearOff(0xE901);
        const struct {
            int x;
            int items;
            int maxHeight;
            BOOL gripper;
            BOOL tearOffBar;
            int logo;
        } popups[] = {{320, 5, -1, FALSE, FALSE, 0}, {460, 12, 150, TRUE, FALSE, 0}, {600, 4, -1, FALSE, TRUE, 14}};
        CClientDC sheet(this);
        for (const auto& p : popups) {
            auto* popup = new CRuzaPopupMenu;
            popup->SetMaxHeight(p.maxHeight);
            if (p.gripper) popup->EnableVertResize(40);
            if (p.tearOffBar) popup->m_pParentBtn = &tearOff;
            if (!popup->Create(this, p.x, 270, makeMenu(p.items), FALSE, TRUE)) {
                delete popup;
                continue;
            }
            if (p.logo > 0) popup->SetLogoArea(p.logo, 0);
            if (p.maxHeight > 0) popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), 0);
            popup->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            CRect rect;
            popup->GetWindowRect(&rect);
            ScreenToClient(&rect);
            CDC surface;
            surface.CreateCompatibleDC(&sheet);
            CBitmap* old = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(popup->GetSafeHwnd())));
            sheet.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &surface, 0, 0, SRCCOPY);
            surface.SelectObject(old);
            popup->m_pParentBtn = NULL;
            popup->DestroyWindow();
        }
    }

    // Two bars in customize mode: one with its third button selected and
    // the drop marker after its fifth, one too narrow for its buttons (the
    // chevron shows the customize arrow and the hidden-buttons glyph).
    // Each is painted, kept as a bitmap and hidden again.
    void AddCustomizeBars() {
        const CRect places[] = {CRect(100, 262, 310, 292), CRect(100, 300, 200, 330)};
        std::vector<CSheetToolBar*> bars;
        for (const CRect& place : places) {
            auto* bar = new CSheetToolBar;
            m_bars.emplace_back(bar);
            bar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x2200 + (UINT)bars.size());
            bar->LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, FALSE, IDB_TEST_BAR_DISABLED);
            bar->EnableCustomizeButton(TRUE, 100, _T("Options"));
            ::MoveWindow(bar->GetSafeHwnd(), place.left, place.top, place.Width(), place.Height(), FALSE);
            bar->AdjustLocations();
            bars.push_back(bar);
        }
        CRuzaToolBar::SetCustomizeMode(TRUE);
        bars[0]->SelectForCustomize(3);
        const CRect fifth = bars[0]->GetButton(4)->m_rect;
        bars[0]->ShowDropMarkerAt(CPoint(fifth.right - 2, fifth.CenterPoint().y));
        CClientDC screen(this);
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i]->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
            CDC surface, copy;
            surface.CreateCompatibleDC(&screen);
            copy.CreateCompatibleDC(&screen);
            m_snapshots[i].CreateCompatibleBitmap(&screen, places[i].Width(), places[i].Height());
            // A child paints into its top-level window's surface.
            CBitmap* oldSurface = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(GetSafeHwnd())));
            CBitmap* oldCopy = copy.SelectObject(&m_snapshots[i]);
            copy.BitBlt(0, 0, places[i].Width(), places[i].Height(), &surface, places[i].left, places[i].top,
                        SRCCOPY);
            copy.SelectObject(oldCopy);
            surface.SelectObject(oldSurface);
            m_snapshotPlaces[i] = places[i];
        }
        CRuzaToolBar::SetCustomizeMode(FALSE);
        for (CSheetToolBar* bar : bars) bar->ShowWindow(SW_HIDE);
    }

    void DrawCustomizeSnapshots() {
        CClientDC sheet(this);
        for (int i = 0; i < 2; ++i) {
            CDC copy;
            copy.CreateCompatibleDC(&sheet);
            CBitmap* old = copy.SelectObject(&m_snapshots[i]);
            const CRect& r = m_snapshotPlaces[i];
            sheet.BitBlt(r.left, r.top, r.Width(), r.Height(), &copy, 0, 0, SRCCOPY);
            copy.SelectObject(old);
        }
    }

    // ---- drop-down and tabbed toolbars
    // A bar of drop-down buttons for the commands of a hidden drop-down
    // toolbar: normal, hot, pressed, a default chosen from the group, and
    // disabled; the frame one of them opens, its second command hot, drawn
    // into the sheet; a tabbed toolbar of two bars at the right.
    void AddDropDownAndTabbedBars() {
        m_dropDownSource.Create(this, WS_CHILD | CBRS_ALIGN_TOP, 0x2300);
        m_dropDownSource.LoadToolBar(IDR_TEST_BAR_SECOND);
        auto* bar = new CSheetToolBar;
        m_bars.emplace_back(bar);
        bar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x2301);
        bar->SetFloatingLook(TRUE);
        const struct {
            UINT command;
            UINT style;
        } buttons[] = {
            {0, 0},
            {0, 0},
            {0, CRuzaToolbarButton::kStylePressed},
            {ID_TEST_SECOND3, 0},
            {0, CRuzaToolbarButton::kStyleDisabled},
        };
        for (const auto& b : buttons) {
            auto* button = new CRuzaDropDownToolbarButton(_T("Group"), &m_dropDownSource);
            if (b.command != 0) button->SetDefaultCommand(b.command);
            button->m_nStyle = b.style;
            bar->InsertButtonObject(button, -1);
        }
        bar->SetHot(1);
        ::MoveWindow(bar->GetSafeHwnd(), 400, 470, 160, 30, FALSE);
        bar->AdjustLocations();
        bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);

        // The frame of the first button, opened and drawn into the sheet.
        auto* opener = static_cast<CRuzaDropDownToolbarButton*>(bar->GetButton(0));
        if (opener->DropDownToolbar(bar)) {
            CRuzaDropDownFrame* frame = opener->GetOpenFrame();
            CRuzaDropDownToolBar& shown = frame->GetToolBar();
            const CPoint hot = shown.GetButton(1)->m_rect.CenterPoint();
            shown.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(hot.x, hot.y));
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            CRect rect;
            frame->GetWindowRect(&rect);
            ScreenToClient(&rect);
            // Beside the bar rather than under it: the sheet's menu bars lie below.
            rect.OffsetRect(580 - rect.left, 440 - rect.top);
            CClientDC sheet(this);
            CDC surface;
            surface.CreateCompatibleDC(&sheet);
            CBitmap* old = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(frame->GetSafeHwnd())));
            sheet.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &surface, 0, 0, SRCCOPY);
            surface.SelectObject(old);
            frame->DestroyWindow();
            ::ReleaseCapture();
        }

        // The tabbed toolbar: two bars as its tabs, the first one active.
        m_tabbed.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x2302);
        for (int i = 0; i < 2; ++i) {
            auto* hosted = new CSheetToolBar;
            m_bars.emplace_back(hosted);
            hosted->Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x2303 + (UINT)i);
            hosted->LoadToolBar(i == 0 ? IDR_TEST_BAR_SECOND : IDR_TEST_BAR, 0, 0, TRUE);
            hosted->SetWindowText(i == 0 ? _T("Second") : _T("First"));
            hosted->SetFloatingLook(TRUE);
            m_tabbed.AddTab(hosted, TRUE, i == 0, FALSE);
        }
        const CSize size = m_tabbed.CalcFixedLayout(FALSE, TRUE);
        ::MoveWindow(m_tabbed.GetSafeHwnd(), kBarSheetWidth - size.cx - 4, 170, size.cx, size.cy, FALSE);
        m_tabbed.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }

    // Colour menu buttons (a colour, hot; the automatic one; disabled) and a
    // calendar menu button, right of the menu buttons.
    void AddColorAndCalendarButtons(CRect place) {
        auto* bar = new CSheetToolBar;
        m_bars.emplace_back(bar);
        bar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x2310);
        bar->SetFloatingLook(TRUE);
        bar->LoadBitmap(IDB_TEST_BAR_COLD, 0, 0, TRUE);
        const struct {
            UINT id;
            COLORREF color;
            UINT style;
        } colours[] = {
            {ID_TEST_CMD1, RGB(220, 30, 30), 0},
            {ID_TEST_CMD2, (COLORREF)-1, 0},
            {ID_TEST_CMD3, RGB(30, 90, 220), CRuzaToolbarButton::kStyleDisabled},
        };
        int image = 0;
        for (const auto& c : colours) {
            auto* button = new CRuzaColorMenuButton(c.id, image++, NULL, RGB(0, 0, 0));
            button->SetColor(c.color, FALSE);
            button->m_nStyle = c.style;
            bar->InsertButtonObject(button, -1);
        }
        bar->InsertButtonObject(new CRuzaCalendarMenuButton(ID_TEST_CMD5, image), -1);
        bar->SetHot(0);
        ::MoveWindow(bar->GetSafeHwnd(), place.left, place.top, place.Width(), place.Height(), FALSE);
        bar->AdjustLocations();
        bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }

    // Three bars under the customize bars: a chosen drop-down list (hot),
    // an editable combo showing its prompt and a disabled list; edit boxes
    // typed, prompted and disabled; the font name and font size combos.
    void AddComboAndEditButtons(CPoint at) {
        auto makeBar = [this, at](int row, UINT id) {
            auto* bar = new CSheetToolBar;
            m_bars.emplace_back(bar);
            bar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, id);
            bar->SetFloatingLook(TRUE);
            ::MoveWindow(bar->GetSafeHwnd(), at.x, at.y + row * 34, 250, 30, FALSE);
            return bar;
        };
        CSheetToolBar* combos = makeBar(0, 0x2320);
        auto* list = new CRuzaToolbarComboBoxButton(0x2321, -1, CBS_DROPDOWNLIST, 72);
        for (LPCTSTR text : {_T("Apple"), _T("Banana"), _T("Cherry")}) list->AddItem(text);
        list->SelectItem(0, FALSE);
        combos->InsertButtonObject(list, -1);
        auto* prompted = new CRuzaToolbarComboBoxButton(0x2322, -1, CBS_DROPDOWN, 100);
        prompted->AddItem(_T("Pear"));
        prompted->SelectItem(-1, FALSE);
        prompted->SetText(_T(""));
        prompted->SetPrompt(_T("Find a fruit"));
        combos->InsertButtonObject(prompted, -1);
        auto* off = new CRuzaToolbarComboBoxButton(0x232A, -1, CBS_DROPDOWNLIST, 58);
        off->AddItem(_T("Off"));
        off->SelectItem(0, FALSE);
        combos->InsertButtonObject(off, -1);
        // As command updating disables it: the window follows.
        off->SetStyle(CRuzaToolbarButton::kStyleDisabled);
        combos->SetHot(0);

        CSheetToolBar* edits = makeBar(1, 0x2323);
        const struct {
            UINT id;
            LPCTSTR contents;
            LPCTSTR prompt;
            UINT style;
        } boxes[] = {
            {0x2324, _T("12 pt"), NULL, 0},
            {0x2325, _T(""), _T("Page"), 0},
            {0x2326, _T("Off"), NULL, CRuzaToolbarButton::kStyleDisabled},
        };
        for (const auto& b : boxes) {
            auto* box = new CRuzaToolbarEditBoxButton;
            box->m_nID = b.id;
            box->OnSize(70);
            box->SetContents(b.contents);
            if (b.prompt != NULL) box->SetPrompt(b.prompt);
            edits->InsertButtonObject(box, -1);
            // As command updating disables it: the window follows.
            box->SetStyle(b.style);
        }

        CSheetToolBar* fonts = makeBar(2, 0x2327);
        auto* face = new CRuzaToolbarFontCombo(0x2328, -1, DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE,
                                               DEFAULT_CHARSET, CBS_DROPDOWN, 130);
        face->SelectItem(std::max(0, face->FindItem(_T("DejaVu Sans"))), FALSE);
        fonts->InsertButtonObject(face, -1);
        auto* size = new CRuzaToolbarFontSizeCombo;
        size->m_nID = 0x2329;
        size->OnSize(56);
        for (LPCTSTR text : {_T("8"), _T("10"), _T("12")}) size->AddItem(text);
        size->SelectItem(1, FALSE);
        fonts->InsertButtonObject(size, -1);

        for (CSheetToolBar* bar : {combos, edits, fonts}) {
            bar->AdjustLocations();
            bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        }
    }

    CRuzaDropDownToolBar m_dropDownSource;
    CRuzaTabbedToolbar m_tabbed;

    CBitmap m_snapshots[2];
    CRect m_snapshotPlaces[2];
    CRuzaDockBar m_top;
    CRuzaDockBar m_left;
    std::vector<std::unique_ptr<CSheetToolBar>> m_bars;
    CSheetMenuBar m_menuBar;
    CRuzaMenuBar m_frameMenuBar;
    CWnd m_child;  // the maximised child whose buttons the bar shows
    std::vector<HMENU> m_menus;

public:
    ~CBarSheet() override {
        if (m_child.GetSafeHwnd() != NULL)
            m_child.DestroyWindow();
        for (HMENU menu : m_menus)
            ::DestroyMenu(menu);
    }
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;

    return looksheets::CaptureInAllLooks<CBarSheet>(path, kBarSheetWidth, kBarSheetHeight, kBarTitleHeight);
}

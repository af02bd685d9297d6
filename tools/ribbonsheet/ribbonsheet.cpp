// Shows the ribbon elements in each look that is built: large and small
// buttons, plain and split, in every state (normal, hot, pressed, checked,
// disabled, focused, dropped down), a button in the classic menu look,
// buttons in a customization list, buttons groups of one to three, check
// boxes and radio buttons (unchecked, checked, indeterminate, pressed,
// disabled), an open drop-down of sub-items with a sub-menu and a
// separator, a mini toolbar, labels (one line, wrapped, caption), edits
// drawn without their window, live edits with their windows (spin, search
// prompt and image, clear button, right aligned, disabled, hovered), an
// open undo list with two actions highlighted, galleries in the ribbon (a
// choice, a hot item, check boxes) and open with groups (the keyboard on
// the first icon of the second row after two Downs), colour buttons (a
// colour, automatic, disabled, plain) and an open colour popup; saves them
// as one PNG for a person to look at. A second page shows one panel at
// each of its levels and a category of panels (launch buttons, a gallery)
// laid out at 1600, 1000, 700 and 400 pixels. A third page shows the bar
// in frames: normal with the application button and quick access toolbar,
// minimized, hidden in a frame too small, the scenic application button
// with its text, a maximized MDI child's caption buttons, key tips, and a
// quick access toolbar too long for its frame with its overflow open, and
// the application menu open (commands, recent files, a bottom row with a
// search box), once plain and once showing search results, and the
// backstage view open on its recent page. A fourth page shows a frame with
// its caption replaced by the bar, two context categories and a ribbon
// status bar, wide and narrow (panels collapsed), and the backstage view,
// in each Office style.
// Usage: ribbonsheet [out.png [categories.png [bars.png [styles.png]]]]
//        (default: ribbonsheet.png, ribbonsheet-categories.png,
//        ribbonsheet-bars.png and ribbonsheet-styles.png in the build folder)
//        ribbonsheet --show [style]   (the frame in one Office style on the X
//        display named by DISPLAY, until it closes; style blue, black, aqua,
//        silver, 2010-blue, 2010-silver or 2010-black)
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCheckBox.h"
#include "ui/ribbon/RuzaRibbonColorButton.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonLabel.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonBackstagePageRecent.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "res/ruza_ribbon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRearchBox.h"
#include "ui/ribbon/ZOROZevuziRlider.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/ribbon/RuzaRibbonRecentFilesList.h"
#include "ui/ribbon/RuzaRibbonQuickAccessCustomizeButton.h"
#include "ui/ribbon/RuzaRibbonUndoButton.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "../sheetcommon/LookSheets.h"
#include "display/xdisplay.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "user/sysparams.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRibbonSheetWidth = 900;
constexpr int kRibbonSheetHeight = 960;
constexpr int kRibbonTitleHeight = 20;
constexpr int kColumnWidth = 110;
constexpr int kRibbonLabelHeight = 14;
constexpr int kLiveEditsTop = 570;  // the bar of the live edits, two rows
constexpr int kLiveEditsHeight = 80;

struct SheetState {
    const wchar_t* name;
    BOOL highlighted, pressed, checked, disabled, focused, droppedDown;
};
const SheetState kSheetStates[] = {
    {L"normal", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE}, {L"hot", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE},
    {L"pressed", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE},  {L"checked", FALSE, FALSE, TRUE, FALSE, FALSE, FALSE},
    {L"disabled", FALSE, FALSE, FALSE, TRUE, FALSE, FALSE}, {L"focused", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE},
    {L"dropped", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE},
};
constexpr int kStateCount = (int)(sizeof kSheetStates / sizeof kSheetStates[0]);

void ApplySheetState(CRuzaBaseRibbonElement& element, const SheetState& state) {
    element.SetState(CRuzaBaseRibbonElement::StateHighlighted, state.highlighted);
    element.SetState(CRuzaBaseRibbonElement::StatePressed, state.pressed);
    element.SetState(CRuzaBaseRibbonElement::StateChecked, state.checked);
    element.SetState(CRuzaBaseRibbonElement::StateDisabled, state.disabled);
    element.SetState(CRuzaBaseRibbonElement::StateFocused, state.focused);
    element.SetState(CRuzaBaseRibbonElement::StateDroppedDown, state.droppedDown);
    // A hot or pressed button has the mouse over it: a split button over
    // its command part.
    if (auto* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, &element))
        button->OnMouseMove(state.highlighted ? button->GetCommandRect().CenterPoint() : CPoint(-1, -1));
}

// A strip of images: coloured squares with a dark frame and a light corner.
void MakeStrip(CRuzaToolBarImages& images, int side, int count) {
    images.Clear();
    images.SetImageSize(CSize(side, side));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = side * count;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP hbitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    CBitmap bitmap;
    bitmap.Attach(hbitmap);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* old = dc.SelectObject(&bitmap);
    static const COLORREF colours[] = {RGB(70, 130, 200), RGB(200, 90, 60), RGB(80, 160, 80), RGB(190, 150, 40),
                                       RGB(140, 90, 170), RGB(60, 150, 160)};
    for (int i = 0; i < count; ++i) {
        CRect rect(i * side, 0, (i + 1) * side, side);
        dc.FillSolidRect(rect, RGB(255, 0, 255));
        rect.DeflateRect(1, 1);
        dc.FillSolidRect(rect, colours[i % 6]);
        dc.Draw3dRect(rect, RGB(40, 40, 40), RGB(40, 40, 40));
        dc.FillSolidRect(CRect(rect.left + 2, rect.top + 2, rect.left + side / 3, rect.top + side / 3),
                         RGB(250, 250, 250));
    }
    dc.SelectObject(old);
    images.SetTransparentColor(RGB(255, 0, 255));
    images.AddImage((HBITMAP)bitmap.GetSafeHandle(), TRUE);
}

// A ribbon bar that paints the live edits on it, whose windows are its
// children.
class CRibbonSheetEditBar : public CRuzaRibbonBar {
public:
    CRuzaRibbonElementArray m_arEdits;  // owned

    ~CRibbonSheetEditBar() override {
        for (INT_PTR i = 0; i < m_arEdits.GetSize(); ++i) delete m_arEdits[i];
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) return TRUE;
        if (message != WM_PAINT) return CRuzaRibbonBar::WindowProc(message, wParam, lParam);
        PAINTSTRUCT ps;
        CDC* dc = BeginPaint(&ps);
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(client, GetGlobalData().colorBarFace);
        CFont* oldFont = dc->SelectObject(&GetGlobalData().fontRegular);
        dc->SetBkMode(TRANSPARENT);
        for (INT_PTR i = 0; i < m_arEdits.GetSize(); ++i) m_arEdits[i]->OnDraw(dc);
        dc->SelectObject(oldFont);
        EndPaint(&ps);
        return 0;
    }
};

// The sheet: a ribbon bar for the popups, the elements drawn in its paint.
class CRibbonSheet : public CWnd {
public:
    ~CRibbonSheet() override {
        if (m_floaty != NULL && ::IsWindow(m_floatyHwnd)) ::DestroyWindow(m_floatyHwnd);
        if (::IsWindow(m_panelMenuHwnd)) ::DestroyWindow(m_panelMenuHwnd);
        m_dropDown.ClosePopupMenu();
        m_undo.ClosePopupMenu();
        m_galleryOpen.ClosePopupMenu();
        m_colorOpen.ClosePopupMenu();
    }

    BOOL Build() {
        if (!CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), L"ribbon", WS_POPUP | WS_VISIBLE,
                      0, 0, kRibbonSheetWidth, kRibbonSheetHeight, NULL, NULL))
            return FALSE;
        if (!m_bar.Create(AfxRegisterWndClass(0), L"bar", WS_CHILD, CRect(0, 0, 10, 10), this, 1)) return FALSE;
        m_category = new CRuzaRibbonCategory;
        m_bar.AddCategory(m_category);
        MakeStrip(m_category->GetSmallImages(), 16, 6);
        MakeStrip(m_category->GetLargeImages(), 32, 6);

        // The open drop-down and the mini toolbar, at the bottom.
        m_dropDown.SetParentCategory(m_category);
        m_dropDown.SetParentRibbonBar(&m_bar);
        m_dropDown.SetRect(CRect(10, 330, 60, 350));
        m_dropDown.AddSubItem(new CRuzaRibbonButton(201, L"Paste &Special", 1, -1));
        m_dropDown.AddSubItem(new CRuzaRibbonButton(202, L"Paste as &Text", -1, -1));
        m_dropDown.AddSubItem(new CZOROZevuziReparator(TRUE));
        auto* more = new CRuzaRibbonButton(203, L"&More", 2, -1);
        more->AddSubItem(new CRuzaRibbonButton(204, L"Deeper"));
        m_dropDown.AddSubItem(more);
        auto* checked = new CRuzaRibbonButton(205, L"&Checked item", -1, -1);
        checked->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
        m_dropDown.AddSubItem(checked);
        auto* disabled = new CRuzaRibbonButton(206, L"&Disabled item", 3, -1);
        disabled->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
        m_dropDown.AddSubItem(disabled);
        m_dropDown.OnShowPopupMenu();
        // The popup shows copies, whose states a frame's command update
        // sets; the sheet has no frame, so it sets them as one would.
        if (auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, m_dropDown.GetPopupMenu())) {
            if (CRuzaRibbonPanel* panel = popup->GetPanelMenuBar()->GetPanel()) {
                if (auto* e = panel->FindByID(205)) e->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
                if (auto* e = panel->FindByID(206)) e->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
            }
        }

        // The undo list, two actions highlighted.
        m_undo.SetParentCategory(m_category);
        m_undo.SetParentRibbonBar(&m_bar);
        m_undo.SetRect(CRect(680, 470, 730, 490));
        for (const wchar_t* action : {L"Typing \"report\"", L"Bold", L"Paste picture", L"Delete row"})
            m_undo.AddUndoAction(action);
        m_undo.OnShowPopupMenu();
        m_undo.NotifyHighlightListItem(1);

        BuildLiveEdits();
        // An open gallery with two named groups, and an open colour popup.
        CRuzaToolBarImages shapes;
        MakeStrip(shapes, 24, 8);
        m_galleryOpen.SetParentCategory(m_category);
        m_galleryOpen.SetParentRibbonBar(&m_bar);
        m_galleryOpen.SetRect(CRect(330, 700, 380, 720));
        m_galleryOpen.SetButtonMode(TRUE);
        m_galleryOpen.SetMenuColumns(5);
        m_galleryOpen.AddGroup(L"Recent", shapes);
        m_galleryOpen.AddGroup(L"All shapes", shapes);
        m_galleryOpen.AddSubItem(new CRuzaRibbonButton(121, L"&More shapes...", 1, -1), -1, FALSE);
        m_galleryOpen.OnShowPopupMenu();
        // Two Downs: the first icon, then the one below it in the next row.
        if (auto* galleryMenu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, m_galleryOpen.GetPopupMenu()))
            if (CRuzaRibbonPanel* galleryPanel = galleryMenu->GetRibbonMenuBar().GetPanel())
                for (int key = 0; key < 2; ++key) galleryPanel->OnKey(VK_DOWN);
        m_colorOpen.SetParentCategory(m_category);
        m_colorOpen.SetParentRibbonBar(&m_bar);
        m_colorOpen.SetRect(CRect(640, 700, 690, 720));
        m_colorOpen.EnableAutomaticButton(L"Automatic", RGB(0, 0, 0));
        m_colorOpen.EnableOtherButton(L"More Colors...");
        m_colorOpen.SetColor(RGB(0, 128, 128));
        m_colorOpen.OnShowPopupMenu();
        // A collapsed panel opened as a popup: the category is its background.
        auto* clipboard = new CRuzaRibbonPanel(L"Clipboard");
        clipboard->Add(new CRuzaRibbonButton(401, L"Paste", 0, 0));
        clipboard->Add(new CRuzaRibbonButton(402, L"Cut", 1, -1));
        clipboard->Add(new CRuzaRibbonButton(403, L"Copy", 2, -1));
        m_category->AddPanel(clipboard);
        {
            // Measured as the ribbon would before it collapses the panel.
            CClientDC dc(this);
            CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
            clipboard->RecalcWidths(&dc, clipboard->GetHeight(&dc));
            dc.SelectObject(oldFont);
        }
        auto* panelMenu = new CRuzaRibbonPanelMenu(clipboard);
        CPoint atPanel(170, 374);
        ClientToScreen(&atPanel);
        if (panelMenu->Create(this, atPanel.x, atPanel.y, (HMENU)NULL))
            m_panelMenuHwnd = panelMenu->GetSafeHwnd();
        else
            delete panelMenu;

        m_floatyElements.Add(new CRuzaRibbonButton(301, L"Bold", 0, -1));
        m_floatyElements.Add(new CRuzaRibbonButton(302, L"Italic", 1, -1));
        m_floatyElements.Add(new CRuzaRibbonButton(303, L"Colour", 2, -1));
        static_cast<CRuzaRibbonButton*>(m_floatyElements[2])->AddSubItem(new CRuzaRibbonButton(304, L"Red"));
        m_floatyElements.Add(new CRuzaRibbonCheckBox(305, L"Ruler"));
        for (INT_PTR i = 0; i < m_floatyElements.GetSize(); ++i) m_floatyElements[i]->SetParentCategory(m_category);
        m_floaty = new CRuzaRibbonFloaty;
        if (!m_floaty->Show(&m_bar, m_floatyElements, this, 420, 420)) {
            delete m_floaty;
            m_floaty = NULL;
        } else {
            m_floatyHwnd = m_floaty->GetSafeHwnd();
            // Fully opaque for the picture: no timer, and its layer shown whole.
            m_floaty->KillTimer(CRuzaRibbonFloaty::kOpacityTimer);
            GetGlobalData().SetLayeredWindowAttributes(m_floatyHwnd, 0, 255, LWA_ALPHA);
        }
        Invalidate();
        UpdateWindow();
        return TRUE;
    }

    void CaptureInto(CDC& sheet, int top) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        looksheets::CopyComposedScreen(sheet, top, kRibbonSheetWidth, kRibbonSheetHeight);
    }

    void PostNcDestroy() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            CDC* dc = BeginPaint(&ps);
            Paint(*dc);
            EndPaint(&ps);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // Edits with their windows on a bar of their own, above the galleries.
    BOOL BuildLiveEdits() {
        if (!m_editBar.Create(AfxRegisterWndClass(0), L"edits", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(0, kLiveEditsTop, 640, kLiveEditsTop + kLiveEditsHeight), this, 2))
            return FALSE;
        m_editBar.SendMessage(WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), FALSE);
        auto add = [&](int column, int row, CRuzaRibbonEdit* edit, const wchar_t* text) {
            edit->SetParentCategory(m_category);
            edit->SetParentRibbonBar(&m_editBar);
            m_editBar.m_arEdits.Add(edit);
            CClientDC dc(&m_editBar);
            CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
            edit->OnCalcTextSize(&dc);
            const CSize size = edit->GetIntermediateSize(&dc);
            edit->SetRect(CRect(CPoint(10 + column * 210, 18 + row * 32), size));
            edit->OnAfterChangeRect(&dc);
            edit->SetEditText(text);
            dc.SelectObject(oldFont);
        };
        auto* spin = new CRuzaRibbonEdit(60, 70, L"Spin", 0);
        spin->EnableSpinButtons(TRUE, 1, 72);
        add(0, 0, spin, L"12");
        auto* prompt = new CRuzaRibbonEdit(61, 110, L"Find", 1);
        prompt->EnableSearchMode(TRUE, L"Search");
        prompt->SetSearchImage(17136);
        add(1, 0, prompt, L"");
        auto* clear = new CRuzaRibbonEdit(62, 110, L"Find", 1);
        clear->EnableSearchMode(TRUE, L"Search");
        clear->SetSearchImage(17136);
        add(2, 0, clear, L"report");
        auto* right = new CRuzaRibbonEdit(63, 70, L"Right", 2);
        right->SetTextAlign(ES_RIGHT);
        add(0, 1, right, L"100%");
        auto* disabled = new CRuzaRibbonEdit(64, 110, L"Disabled", 3);
        add(1, 1, disabled, L"12 pt");
        disabled->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
        disabled->OnEnable(FALSE);
        auto* hovered = new CRuzaRibbonEdit(65, 110, L"Hovered", 4);
        add(2, 1, hovered, L"12 pt");
        hovered->OnHighlight(TRUE);
        return TRUE;
    }

    void Label(CDC& dc, int x, int y, const wchar_t* text) {
        dc.DrawText(text, -1, CRect(x, y, x + kColumnWidth, y + kRibbonLabelHeight), DT_SINGLELINE | DT_NOPREFIX);
    }

    void WideLabel(CDC& dc, int x, int y, const wchar_t* text) {
        dc.DrawText(text, -1, CRect(x, y, x + 600, y + kRibbonLabelHeight), DT_SINGLELINE | DT_NOPREFIX);
    }

    static int StateColumn(int i) { return 4 + i * kColumnWidth; }

    // One element in each state along a row; the element gets its size
    // from its own measuring in the given mode.
    // onMenu: the element is a menu item, drawn on the popup menu's light
    // back as it always is, not on the bar's face.
    void StateRow(CDC& dc, int y, CRuzaRibbonButton& element, BOOL large, const wchar_t* title, BOOL onMenu = FALSE) {
        WideLabel(dc, 4, y, title);
        element.SetParentCategory(m_category);
        element.SetParentRibbonBar(&m_bar);
        for (int i = 0; i < kStateCount; ++i) {
            const int x = StateColumn(i);
            element.SetInitialMode(FALSE);
            if (!large) element.SetCompactMode(TRUE);
            element.CleanUpSizes();
            element.OnCalcTextSize(&dc);
            const CSize size = element.GetSize(&dc);
            element.SetRect(CRect(CPoint(x, y + kRibbonLabelHeight), size));
            element.OnAfterChangeRect(&dc);
            if (onMenu) dc.FillSolidRect(element.GetLayoutRect(), ::GetSysColor(COLOR_MENU));
            ApplySheetState(element, kSheetStates[i]);
            element.OnDraw(&dc);
            ApplySheetState(element, kSheetStates[0]);
        }
    }

    void Paint(CDC& dc) {
        CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
        dc.SetBkMode(TRANSPARENT);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetGlobalData().colorBarFace);

        // The states' names over their columns, above the first row's title.
        for (int i = 0; i < kStateCount; ++i) Label(dc, StateColumn(i), 0, kSheetStates[i].name);
        CRuzaRibbonButton large(1, L"Paste Special", 0, 0);
        StateRow(dc, kRibbonLabelHeight + 2, large, TRUE, L"large");
        CRuzaRibbonButton largeSplit(2, L"Paste", 1, 1);
        largeSplit.AddSubItem(new CRuzaRibbonButton(3, L"Sub"));
        StateRow(dc, 94, largeSplit, TRUE, L"large split");
        CRuzaRibbonButton smallButton(4, L"Copy", 2, -1);
        StateRow(dc, 184, smallButton, TRUE, L"small");
        CRuzaRibbonButton smallSplit(5, L"Format", 3, -1);
        smallSplit.AddSubItem(new CRuzaRibbonButton(6, L"Sub"));
        StateRow(dc, 220, smallSplit, TRUE, L"small split");
        CRuzaRibbonButton menuLook(7, L"Menu look", 4, -1);
        menuLook.SetDefaultMenuLook(TRUE);
        StateRow(dc, 256, menuLook, TRUE, L"classic menu look (on a menu)", TRUE);

        // Check boxes and radio buttons.
        const int yChecks = 292;
        Label(dc, 4, yChecks, L"checks, radios");
        // Each check box names its state (its columns are not the states'
        // columns above).
        struct CheckState {
            const wchar_t* name;
            BOOL checked, pressed, highlighted, disabled;
        };
        const CheckState checks[] = {{L"Plain", FALSE, FALSE, FALSE, FALSE}, {L"Checked", TRUE, FALSE, FALSE, FALSE},
                                     {L"Mixed", 2, FALSE, FALSE, FALSE},     {L"Pressed", FALSE, TRUE, TRUE, FALSE},
                                     {L"Disabled", TRUE, FALSE, FALSE, TRUE}};
        for (int i = 0; i < 5; ++i) {
            CRuzaRibbonCheckBox box(10, checks[i].name);
            CRuzaRibbonRadioButton radio(11, L"Radio");
            for (CRuzaRibbonCheckBox* element : {&box, static_cast<CRuzaRibbonCheckBox*>(&radio)}) {
                element->OnCalcTextSize(&dc);
                const CSize size = element->GetRegularSize(&dc);
                const int x = 160 + i * 140 + (element == &box ? 0 : 70);
                element->SetRect(CRect(CPoint(x, yChecks), size));
                element->SetState(CRuzaBaseRibbonElement::StateChecked,
                                  element == &radio && checks[i].checked == 2 ? FALSE : checks[i].checked);
                element->SetState(CRuzaBaseRibbonElement::StatePressed, checks[i].pressed);
                element->SetState(CRuzaBaseRibbonElement::StateHighlighted, checks[i].highlighted);
                element->SetState(CRuzaBaseRibbonElement::StateDisabled, checks[i].disabled);
                element->OnDraw(&dc);
            }
        }

        // Groups of one to three, and customization list entries.
        const int yGroups = 330;
        Label(dc, 160, yGroups - 14, L"groups of 1, 2, 3");
        Label(dc, 160, 358, L"open panel popup");
        int x = 160;
        for (int count = 1; count <= 3; ++count) {
            CRuzaRibbonButtonsGroup group;
            group.SetParentCategory(m_category);
            for (int i = 0; i < count; ++i) group.AddButton(new CRuzaRibbonButton(20 + i, L"G", i, -1));
            group.SetParentCategory(m_category);
            const CSize size = group.GetRegularSize(&dc);
            group.SetRect(CRect(CPoint(x, yGroups), size));
            group.OnAfterChangeRect(&dc);
            group.GetButton(0)->SetState(CRuzaBaseRibbonElement::StateHighlighted, count == 3);
            group.OnDraw(&dc);
            x += size.cx + 20;
        }
        Label(dc, 420, yGroups - 14, L"customization list");
        CRuzaRibbonButton listed(30, L"Listed button", 1, -1);
        listed.SetParentCategory(m_category);
        listed.OnDrawOnList(&dc, L"Listed button", 20, CRect(420, yGroups, 620, yGroups + 20), FALSE, FALSE);
        CRuzaRibbonButton listedMenu(31, L"With a menu", 2, -1);
        listedMenu.SetParentCategory(m_category);
        listedMenu.AddSubItem(new CRuzaRibbonButton(32, L"Sub"));
        listedMenu.OnDrawOnList(&dc, L"With a menu", 20, CRect(420, yGroups + 22, 620, yGroups + 42), TRUE, TRUE);
        CRuzaRibbonButton listedCheck(33, L"As a check box");
        listedCheck.SetQATType(1);
        listedCheck.OnDrawOnList(&dc, L"As a check box", 20, CRect(420, yGroups + 44, 620, yGroups + 64), FALSE,
                                 FALSE);
        Label(dc, 320, 470, L"an edit in a list");
        CRuzaRibbonEdit listedEdit(34, 60, L"An edit", 3);
        listedEdit.SetParentCategory(m_category);
        listedEdit.OnDrawOnList(&dc, L"An edit", 20, CRect(320, 486, 520, 506), FALSE, FALSE);
        // Labels: one line, wrapped, and a caption.
        const int xLabels = 660;
        Label(dc, xLabels, yGroups - 14, L"labels");
        CRuzaRibbonLabel oneLine(L"One-line label");
        CRuzaRibbonLabel wrapped(L"A label that wraps over lines", TRUE);
        CRuzaRibbonLabel caption(L"   Group caption");
        caption.SetPaletteGroup(TRUE);
        int yLabel = yGroups;
        for (CRuzaRibbonLabel* label : {&oneLine, &wrapped, &caption}) {
            label->SetParentCategory(m_category);
            const CSize size = label->GetRegularSize(&dc);
            label->SetRect(CRect(CPoint(xLabels, yLabel), CSize(label == &caption ? 220 : size.cx, size.cy)));
            label->OnDraw(&dc);
            yLabel += size.cy + 4;
        }
        // Edits, without their window: empty, with text, hot, disabled.
        Label(dc, 10, 470, L"edits");
        const struct {
            const wchar_t* text;
            BOOL hot, disabled;
        } edits[] = {{L"", FALSE, FALSE}, {L"12 pt", FALSE, FALSE}, {L"12 pt", TRUE, FALSE}, {L"12 pt", FALSE, TRUE}};
        for (int i = 0; i < 4; ++i) {
            CRuzaRibbonEdit edit(50 + i, 60, L"Size", i);
            edit.SetParentCategory(m_category);
            edit.OnCalcTextSize(&dc);
            edit.SetEditText(edits[i].text);
            const CSize size = edit.GetIntermediateSize(&dc);
            edit.SetRect(CRect(CPoint(10 + (i % 2) * 150, 486 + (i / 2) * 30), size));
            edit.SetState(CRuzaBaseRibbonElement::StateHighlighted, edits[i].hot);
            edit.SetState(CRuzaBaseRibbonElement::StateDisabled, edits[i].disabled);
            edit.OnDraw(&dc);
        }
        Label(dc, xLabels, 454, L"undo list");
        m_undo.OnCalcTextSize(&dc);
        m_undo.OnAfterChangeRect(&dc);
        m_undo.OnDraw(&dc);
        Label(dc, 10, kLiveEditsTop - kRibbonLabelHeight, L"live edits");
        Label(dc, 10, 314, L"open drop-down");
        Label(dc, 420, 404, L"mini toolbar");
        PaintGalleries(dc);
        dc.SelectObject(oldFont);
    }

    // Galleries in the ribbon and colour buttons.
    void PaintGalleries(CDC& dc) {
        const int y = 680;
        WideLabel(dc, 10, y, L"galleries: small items, large with check boxes");
        int top = y + 16;
        for (int i = 0; i < 2; ++i) {
            CRuzaToolBarImages images;
            MakeStrip(images, i == 0 ? 24 : 32, 6);
            CRuzaRibbonPaletteButton gallery(130 + i, L"Styles");
            gallery.SetParentCategory(m_category);
            gallery.SetImages(images);
            gallery.AddGroup(L"", images);
            gallery.AddGroup(L"", images);
            gallery.SetShowCheckBoxes(i == 1);
            const CSize size = gallery.GetRegularSize(&dc);
            gallery.SetRect(CRect(CPoint(10, top), CSize(size.cx - 40, size.cy)));
            top += size.cy + 10;
            gallery.OnAfterChangeRect(&dc);
            gallery.SelectItem(2);
            if (CRuzaRibbonPaletteIcon* hot = gallery.GetIcon(4))
                hot->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
            if (i == 1) gallery.SetIconCheckBox(1, TRUE);
            gallery.OnDraw(&dc);
        }
        WideLabel(dc, 10, 840, L"colour buttons: a colour, automatic, disabled, plain");
        const struct {
            COLORREF color;
            BOOL disabled, plain;
        } colors[] = {{RGB(200, 30, 40), FALSE, FALSE}, {(COLORREF)-1, FALSE, FALSE}, {RGB(0, 0, 200), TRUE, FALSE},
                      {RGB(0, 160, 0), FALSE, TRUE}};
        for (int i = 0; i < 4; ++i) {
            CRuzaRibbonColorButton button(140 + i, L"Colour", 2, colors[i].color);
            button.SetParentCategory(m_category);
            button.EnableAutomaticButton(L"Automatic", RGB(90, 90, 90), TRUE, NULL, TRUE, TRUE);
            button.SetSimpleButtonLook(colors[i].plain);
            button.SetState(CRuzaBaseRibbonElement::StateDisabled, colors[i].disabled);
            button.OnCalcTextSize(&dc);
            const CSize size = button.GetRegularSize(&dc);
            button.SetRect(CRect(CPoint(10 + i * 70, 856), size));
            button.OnAfterChangeRect(&dc);
            button.OnDraw(&dc);
        }
        WideLabel(dc, 330, 684, L"open gallery with groups");
        WideLabel(dc, 640, 684, L"open colour popup");
    }

    CRuzaRibbonBar m_bar;
    CRibbonSheetEditBar m_editBar;
    CRuzaRibbonCategory* m_category = NULL;  // the bar owns it
    CRuzaRibbonButton m_dropDown{100, L"Drop", 0, 0};
    CRuzaRibbonUndoButton m_undo{110, L"Undo", 0, 0};
    CRuzaRibbonPaletteButton m_galleryOpen{120, L"Shapes", 3, -1};
    CRuzaRibbonColorButton m_colorOpen{122, L"Fill", 4};
    CRuzaRibbonElementArray m_floatyElements;
    CRuzaRibbonFloaty* m_floaty = NULL;
    HWND m_floatyHwnd = NULL;
    HWND m_panelMenuHwnd = NULL;  // the collapsed panel's popup

public:
    void DestroyAll() {
        if (m_floaty != NULL && ::IsWindow(m_floatyHwnd)) ::DestroyWindow(m_floatyHwnd);
        if (::IsWindow(m_panelMenuHwnd)) ::DestroyWindow(m_panelMenuHwnd);
        m_panelMenuHwnd = NULL;
        m_floaty = NULL;
        m_dropDown.ClosePopupMenu();
        m_undo.ClosePopupMenu();
        m_galleryOpen.ClosePopupMenu();
        m_colorOpen.ClosePopupMenu();
        for (INT_PTR i = 0; i < m_floatyElements.GetSize(); ++i) delete m_floatyElements[i];
        m_floatyElements.RemoveAll();
        for (INT_PTR i = 0; i < m_editBar.m_arEdits.GetSize(); ++i) m_editBar.m_arEdits[i]->DestroyCtrl();
    }
    BOOL DestroyWindow() override {
        DestroyAll();
        m_editBar.DestroyWindow();
        m_bar.DestroyWindow();
        return CWnd::DestroyWindow();
    }
};

// ---------------------------------------------------------------- the categories page

constexpr int kCategoriesWidth = 1640;
constexpr int kCategoriesHeight = 880;
constexpr int kTabHeight = 24;
const int kCategoryWidths[] = {1600, 1000, 700, 400};

// A bar that lays out and paints its categories one above the other, each
// at its own width, and a row of one panel at each of its levels.
class CRibbonCategorySheet : public CRuzaRibbonBar {
public:
    BOOL Build() {
        if (!Create(AfxRegisterWndClass(0), L"categories", WS_POPUP | WS_VISIBLE,
                    CRect(0, 0, kCategoriesWidth, kCategoriesHeight), NULL, 0))
            return FALSE;
        for (int w = 0; w < 4; ++w) m_categories[w] = MakeCategory(w);
        m_inactive = new CRuzaRibbonCategory(this, L"&Insert");
        AddCategory(m_inactive);
        m_levels = new CRuzaRibbonCategory(this, L"Levels");
        AddCategory(m_levels);
        MakeStrip(m_levels->GetSmallImages(), 16, 6);
        MakeStrip(m_levels->GetLargeImages(), 32, 6);
        for (int level = 0; level < 4; ++level) {
            auto* panel = new CRuzaRibbonPanel(L"Clipboard\nZC");
            FillClipboard(*panel, 300);
            panel->GetLaunchButton().SetID(399);
            m_levels->AddPanel(panel);
        }
        Invalidate();
        UpdateWindow();
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) return TRUE;
        if (message != WM_PAINT) return CRuzaRibbonBar::WindowProc(message, wParam, lParam);
        PAINTSTRUCT ps;
        CDC* dc = BeginPaint(&ps);
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(client, RGB(255, 255, 255));
        CFont* oldFont = dc->SelectObject(&GetGlobalData().fontRegular);
        dc->SetBkMode(TRANSPARENT);
        const int height = m_categories[0]->GetMaxHeight(dc) + 8;
        int top = 4;
        PaintLevels(*dc, top, height);
        top += height + kRibbonLabelHeight + 8;
        for (int w = 0; w < 4; ++w) {
            CString label;
            label.Format(L"a category at %d pixels", kCategoryWidths[w]);
            dc->SetTextColor(RGB(0, 0, 0));
            dc->TextOut(10, top, label);
            // The active tab above its category, an inactive one beside it.
            const int tabTop = top + kRibbonLabelHeight;
            m_categories[w]->SetActive(TRUE);
            m_categories[w]->GetTab().SetRect(CRect(14, tabTop, 84, tabTop + kTabHeight));
            m_categories[w]->GetTab().OnDraw(dc);
            m_inactive->GetTab().SetRect(CRect(88, tabTop, 158, tabTop + kTabHeight));
            m_inactive->GetTab().OnDraw(dc);
            const int categoryTop = tabTop + kTabHeight;
            m_categories[w]->SetRect(CRect(10, categoryTop, 10 + kCategoryWidths[w], categoryTop + height));
            m_categories[w]->RecalcLayout(dc);
            m_categories[w]->OnDraw(dc);
            top += height + kRibbonLabelHeight + kTabHeight + 8;
        }
        dc->SelectObject(oldFont);
        EndPaint(&ps);
        return 0;
    }

private:
    static void FillClipboard(CRuzaRibbonPanel& panel, UINT id) {
        panel.Add(new CRuzaRibbonButton(id, L"Paste", 0, 0));
        panel.Add(new CRuzaRibbonButton(id + 1, L"Cut", 1, -1));
        panel.Add(new CRuzaRibbonButton(id + 2, L"Copy", 2, -1));
        panel.Add(new CRuzaRibbonButton(id + 3, L"Format Painter", 3, -1));
    }

    CRuzaRibbonCategory* MakeCategory(int index) {
        auto* category = new CRuzaRibbonCategory(this, L"&Home");
        AddCategory(category);
        MakeStrip(category->GetSmallImages(), 16, 6);
        MakeStrip(category->GetLargeImages(), 32, 6);
        const UINT base = 1000 + 100 * index;
        auto* clipboard = new CRuzaRibbonPanel(L"Clipboard");
        FillClipboard(*clipboard, base);
        clipboard->GetLaunchButton().SetID(base + 9);
        category->AddPanel(clipboard);
        auto* font = new CRuzaRibbonPanel(L"Font");
        for (UINT i = 0; i < 6; ++i) {
            auto* group = new CRuzaRibbonButtonsGroup;
            group->AddButton(new CRuzaRibbonButton(base + 10 + 2 * i, L"", i % 6, -1));
            group->AddButton(new CRuzaRibbonButton(base + 11 + 2 * i, L"", (i + 1) % 6, -1));
            font->Add(group);
        }
        font->GetLaunchButton().SetID(base + 29);
        category->AddPanel(font);
        auto* styles = new CRuzaRibbonPanel(L"Styles");
        auto* gallery = new CRuzaRibbonPaletteButton(base + 30, L"Quick Styles", 4, 4);
        CRuzaToolBarImages images;
        MakeStrip(images, 32, 6);
        gallery->SetImages(images);
        gallery->SetParentCategory(category);
        styles->Add(gallery);
        styles->Add(new CRuzaRibbonButton(base + 31, L"Change Styles", 5, 5));
        category->AddPanel(styles);
        // The panels that collapse first show an icon of their own when
        // collapsed; the one-panel row's collapsed panel, without one, the
        // look's image of an element without an image.
        auto* editing = new CRuzaRibbonPanel(L"Editing", category->GetSmallImages().ExtractIcon(0));
        editing->Add(new CRuzaRibbonButton(base + 40, L"Find", 0, -1));
        editing->Add(new CRuzaRibbonButton(base + 41, L"Replace", 1, -1));
        editing->Add(new CRuzaRibbonButton(base + 42, L"Select", 2, -1));
        category->AddPanel(editing);
        auto* insert = new CRuzaRibbonPanel(L"Insert", category->GetSmallImages().ExtractIcon(3));
        insert->Add(new CRuzaRibbonButton(base + 50, L"Picture", 3, 3));
        insert->Add(new CRuzaRibbonButton(base + 51, L"Table", 4, 4));
        insert->Add(new CRuzaRibbonButton(base + 52, L"Chart", 5, 5));
        category->AddPanel(insert);
        return category;
    }

    // One panel at each of its levels, side by side, the last collapsed.
    void PaintLevels(CDC& dc, int top, int height) {
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(10, top, L"one panel at each of its levels (the last collapsed)");
        int x = 10;
        for (int i = 0; i < m_levels->GetPanelCount(); ++i) {
            CRuzaRibbonPanel* panel = m_levels->GetPanel(i);
            if (panel->GetLevelCount() == 0) panel->RecalcWidths(&dc, height);
            if (i >= panel->GetLevelCount()) continue;  // one panel per level
            const int level = i;
            panel->SetCurrentLevel(level);
            panel->SetForceCollapseFlag(level == panel->GetLevelCount() - 1 && level > 0);
            const int width = panel->GetLevelWidth(level) + 2 * panel->GetHorzMargin();
            panel->Reposition(&dc, CRect(x, top + kRibbonLabelHeight, x + width, top + kRibbonLabelHeight + height));
            panel->OnAfterChangeRect(&dc);
            panel->DoPaint(&dc);
            x = panel->GetRect().right + 20;
        }
    }

    CRuzaRibbonCategory* m_categories[4] = {};
    CRuzaRibbonCategory* m_levels = NULL;
    CRuzaRibbonCategory* m_inactive = NULL;
};


// ---------------------------------------------------------------- the bars page

constexpr int kBarsWidth = 1240;
constexpr int kBarsHeight = 3860;

class CRibbonBarsSheetFrame : public CRuzaFrameWnd {
public:
    void PostNcDestroy() override {}
    // The backstage commands are enabled (the sheet runs none).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (nCode == (int)CN_UPDATE_COMMAND_UI && pExtra != NULL && nID >= 2900 && nID < 2910) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        return CRuzaFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    // No view: the client area below the bar is plain white.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) {
            CRect client;
            GetClientRect(client);
            ::FillRect((HDC)wParam, client, (HBRUSH)::GetStockObject(WHITE_BRUSH));
            return TRUE;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Frames one above the other on the screen, each with a ribbon bar in
// one state; the composed screen is the page.
class CRibbonBarsSheet : public CWnd {
public:
    BOOL Build() {
        // A screen tall enough for every frame of the page.
        TavSetScreen(kBarsWidth + 40, kBarsHeight + 40, 0, 0);
        struct Row {
            LPCTSTR title;
            int width, height;
        };
        // 290 high: the Office looks give the frames a caption, and the
        // client area must stay above the ribbon's 250-pixel minimum.
        const Row rows[] = {{L"normal (red picked on the panel's colour button: its toolbar copy shows it)", 1200, 290},  {L"minimized", 1200, 290}, {L"hidden: frame 280 x 240", 280, 240},
                            {L"scenic", 900, 290}, {L"MDI caption buttons", 900, 290}, {L"key tips", 1200, 290},
                            {L"quick access toolbar overflowing", 600, 290}, {L"application menu", 900, 420},
                            {L"application menu searching \"co\"", 900, 420},
                            {L"backstage view: recent page", 900, 720}};
        int top = 0;
        for (int i = 0; i < 10; ++i) {
            auto frame = std::make_unique<CRibbonBarsSheetFrame>();
            if (!frame->Create(NULL, rows[i].title, WS_POPUP | WS_VISIBLE | WS_BORDER,
                               CRect(10, top + kRibbonLabelHeight, 10 + rows[i].width, top + kRibbonLabelHeight + rows[i].height)))
                return FALSE;
            auto bar = std::make_unique<CRuzaRibbonBar>();
            if (!bar->Create(frame.get())) return FALSE;
            frame->AddControlBar(bar.get());
            Fill(*bar, i);
            frame->RecalcLayout();
            m_labels.push_back(std::make_pair(top, CString(rows[i].title)));
            const int height = rows[i].height;
            frame->SetWindowPos(NULL, 0, 0, rows[i].width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            frame->RecalcLayout();
            Pump();
            if (i == 1) {
                bar->ToggleMinimized();
                frame->RecalcLayout();
            }
            if (i == 4) {
                m_child = std::make_unique<CWnd>();
                m_child->CreateEx(0, AfxRegisterWndClass(0), L"child", WS_CHILD | WS_SYSMENU | WS_MINIMIZEBOX |
                                  WS_MAXIMIZEBOX, CRect(0, 0, 10, 10), frame.get(), 0x400);
                bar->SetMaximizeMode(TRUE, m_child.get());
            }
            Pump();
            if (i == 5) {
                frame->SetFocus();
                bar->ShowKeyTips(NULL, TRUE);
            }
            if (i == 6) {
                CRuzaBaseRibbonElement* more = bar->GetQuickAccessToolbar().GetCustomizeButton();
                bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
                more->OnLButtonDown(more->GetLayoutRect().TopLeft());
            }
            if (i == 9) {
                // The view covers the frame below the ribbon's tab row.
                bar->SetBackstageTopOffset(bar->GetCaptionHeight() + bar->GetTabsHeight());
                bar->GetApplicationButton()->ShowMainMenu();
            }
            if (i >= 7 && i <= 8 && bar->GetApplicationButton()->ShowMainMenu() && i == 8) {
                auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, bar->GetApplicationButton()->GetPopupMenu());
                auto* shown = popup != NULL ? DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, popup->GetRibbonMenuBar().GetPanel())
                                            : NULL;
                if (shown != NULL) {
                    // As typed: the box shows the text it searches for.
                    if (shown->GetSearchBox() != NULL) shown->GetSearchBox()->SetEditText(L"co");
                    shown->OnSearch(L"co");
                    // Checked as the frame's command update would (the
                    // sheet runs no idle updates).
                    CRuzaRibbonElementArray found;
                    shown->GetElementsByID(2113, found);
                    for (INT_PTR f = 0; f < found.GetSize(); ++f)
                        found[f]->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
                    popup->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                }
            }
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Pump();
            top += kRibbonLabelHeight + height + 12;
            m_bars.push_back(std::move(bar));
            m_frames.push_back(std::move(frame));
        }
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) {
        looksheets::CopyComposedScreen(sheet, top, kBarsWidth, kBarsHeight);
        sheet.SetTextColor(RGB(0, 0, 0));
        for (const auto& label : m_labels) {
            sheet.FillSolidRect(CRect(0, top + label.first, kBarsWidth, top + label.first + kRibbonLabelHeight),
                                RGB(255, 255, 255));
            sheet.TextOut(10, top + label.first, label.second);
        }
    }
    BOOL DestroyWindow() {
        for (auto& bar : m_bars) bar->DestroyWindow();
        if (m_child != nullptr && m_child->GetSafeHwnd() != NULL) m_child->DestroyWindow();
        for (auto& frame : m_frames) frame->DestroyWindow();
        return TRUE;
    }

    static void Pump() {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }
    static void Fill(CRuzaRibbonBar& bar, int row) {
        const LPCTSTR names[] = {L"Home", L"Insert", L"Page Layout", L"References", L"Review", L"View"};
        const LPCTSTR keys[] = {L"H", L"N", L"P", L"S", L"R", L"W"};
        for (int c = 0; c < 6; ++c) {
            auto* category = new CRuzaRibbonCategory(&bar, names[c]);
            category->GetTab().SetKeys(keys[c]);
            MakeStrip(category->GetSmallImages(), 16, 6);
            MakeStrip(category->GetLargeImages(), 32, 6);
            const UINT base = 2000 + 100 * c;
            auto* clipboard = new CRuzaRibbonPanel(L"Clipboard");
            clipboard->Add(new CRuzaRibbonButton(base, L"Paste", 0, 0));
            clipboard->Add(new CRuzaRibbonButton(base + 1, L"Cut", 1, -1));
            // One "Copy" in the ribbon: the search for "co" finds each element
            // that holds the text, so the other tabs carry other commands.
            clipboard->Add(new CRuzaRibbonButton(base + 2, c == 0 ? L"Copy" : L"Duplicate", 2, -1));
            category->AddPanel(clipboard);
            auto* editing = new CRuzaRibbonPanel(L"Editing");
            editing->Add(new CRuzaRibbonButton(base + 10, L"Find", 3, 3));
            editing->Add(new CRuzaRibbonButton(base + 11, L"Replace", 4, -1));
            editing->Add(new CRuzaRibbonButton(base + 12, L"Select", 5, -1));
            // Without an image, on a tab not shown: the search for "co"
            // finds it, checked, and shows its check as a menu does.
            if (c == 1) editing->Add(new CRuzaRibbonButton(base + 13, L"Show Comments", -1, -1));
            if (c == 0 && row == 0) editing->Add(new CRuzaRibbonColorButton(base + 14, L"Font Colour", 2, RGB(0, 0, 0)));
            category->AddPanel(editing);
            for (int p = 0; p < 2; ++p)
                for (int e = 0; e < 3; ++e) {
                    CString k;
                    k.Format(L"%c%d", L'A' + p, e + 1);
                    category->GetPanel(p)->GetElement(e)->SetKeys(k);
                }
            bar.AddCategory(category);
        }
        bar.SetActiveCategory(bar.GetCategory(0));
        auto* main = new CRuzaRibbonMainButton;
        MakeStrip(main->GetImage(), 16, 1);  // drawn at its size: the round button shows around it
        main->SetKeys(L"F");
        if (row == 3) {
            bar.SetScenicLook(TRUE);
            main->SetScenicText(L"File");
        }
        bar.SetApplicationButton(main, CSize(0, 0));
        if (row == 9) {
            auto* file = new CRuzaRibbonCategory(&bar, L"File");
            MakeStrip(file->GetSmallImages(), 16, 6);
            MakeStrip(file->GetLargeImages(), 32, 6);
            auto* backstage = new CRuzaRibbonBackstageViewPanel;
            backstage->AddCommand(new CRuzaRibbonButton(2900, L"Save", 0, -1));
            auto* recent = new CRuzaRibbonBackstageViewItemForm(IDD_RUZA_RIBBON_RECENT_PAGE,
                                                               RUNTIME_CLASS(CRuzaRibbonBackstagePageRecent));
            backstage->AddView(2901, L"Recent", recent);
            auto* files = new CRuzaRibbonBackstageViewItemForm(IDD_RUZA_RIBBON_RECENT_PAGE,
                                                              RUNTIME_CLASS(CRuzaRibbonBackstagePageRecent));
            files->SetPageFlags(2);
            backstage->AddView(2902, L"Documents only", files);
            backstage->AddCommand(new CRuzaRibbonButton(2903, L"Exit", 1, -1));
            file->AddPanel(backstage);
            bar.SetBackstageCategory(file);
            static CRuzaAppWorkspace workspace;
            if (workspace.GetPinnedPaths(TRUE).IsEmpty()) {
                workspace.GetPinnedPaths(TRUE).Add(L"C:\\Reports\\Quarterly & annual.pdf");
                workspace.GetPinnedPaths(TRUE).Add(L"D:\\Scans\\damaged-invoice.pdf");
                workspace.GetPinnedPaths(FALSE).Add(L"C:\\Reports\\");
                workspace.GetPinnedPaths(FALSE).Add(L"D:\\Scans\\");
            }
        }
        if (row >= 7 && row <= 8) {
            auto* file = new CRuzaRibbonCategory(&bar, L"File");
            MakeStrip(file->GetSmallImages(), 16, 6);
            MakeStrip(file->GetLargeImages(), 32, 6);
            auto* menu = new CRuzaRibbonMainPanel;
            const LPCTSTR commands[] = {L"New", L"Open", L"Save", L"Save As", L"Print", L"Close"};
            for (int c = 0; c < 6; ++c) menu->Add(new CRuzaRibbonButton(2900 + c, commands[c], -1, c));
            menu->AddToRight(new CRuzaRibbonRecentFilesList(L"Recent Documents"), 300);
            menu->AddToBottom(new CRuzaRibbonButton(2950, L"Options", 0));
            menu->AddToBottom(new CRuzaRibbonButton(2951, L"Exit", 1));
            menu->AddSearchBox(160);
            file->AddPanel(menu);
            bar.SetMainCategory(file);
        }
        // The quick access commands are copies of the first category's, as
        // a user adds them.
        for (int q = 0; q < (row == 6 ? 30 : 4); ++q)
            bar.GetQuickAccessToolbar().Add(bar.GetCategory(0)->GetPanel(q % 2)->GetElement((q / 2) % 3));
        if (row == 0) {
            // A colour picked in the panel shows on its toolbar copy too.
            CRuzaBaseRibbonElement* colour = bar.GetCategory(0)->GetPanel(1)->GetElement(3);
            bar.GetQuickAccessToolbar().Add(colour);
            static_cast<CRuzaRibbonColorButton*>(colour)->SetColor(RGB(220, 0, 0));
        }
    }

private:
    std::vector<std::unique_ptr<CRibbonBarsSheetFrame>> m_frames;
    std::vector<std::unique_ptr<CRuzaRibbonBar>> m_bars;
    std::unique_ptr<CWnd> m_child;
    std::vector<std::pair<int, CString>> m_labels;
};

// ---------------------------------------------------------------- a ribbon frame in each Office style

struct OfficeStyle {
    const char* name;
    const wchar_t* title;
    BOOL is2010;
    int style;
};
const OfficeStyle kOfficeStyles[] = {
    {"blue", L"Office 2007 blue", FALSE, 0},          {"black", L"Office 2007 black", FALSE, 1},
    {"aqua", L"Office 2007 aqua", FALSE, 2},          {"silver", L"Office 2007 silver", FALSE, 3},
    {"2010-blue", L"Office 2010 blue", TRUE, 0},      {"2010-silver", L"Office 2010 silver", TRUE, 1},
    {"2010-black", L"Office 2010 black", TRUE, 2},
};

// Makes the style's look the active one.
void UseOfficeStyle(const OfficeStyle& style) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    CRuzaVisualManager::GetInstance();
    if (style.is2010) {
        CRuzaVisualManager2010::SetStyle(style.style);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2010));
    } else {
        CRuzaVisualManager2007::SetStyle(style.style);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2007));
    }
}

// A ribbon status bar as the look paints it: its back with the extended
// area at the right, two panes (the second hot) with their separators, and
// in the extended area a progress bar and the zoom slider's buttons,
// channel and thumb.
class CSheetRibbonStatusBar : public CZOROZevuziRtatusBar {
public:
    static constexpr int kHeight = 24;
    static constexpr int kExtendedWidth = 230;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) return TRUE;
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            Paint(&dc);
            return 0;
        }
        return CZOROZevuziRtatusBar::WindowProc(message, wParam, lParam);
    }

private:
    void Paint(CDC* dc) {
        CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
        CRect client;
        GetClientRect(client);
        look->OnFillBarBackground(dc, this, client, client);
        CFont* oldFont = dc->SelectObject(&GetGlobalData().fontRegular);
        const int mode = dc->SetBkMode(TRANSPARENT);
        CRect extended;
        const BOOL hasExtended = GetExtendedArea(extended);
        const LPCTSTR texts[] = {L"Page 1 of 3", L"Objects: 120"};
        int x = client.left + 2;
        for (int i = 0; i < 2 && (!hasExtended || x + 100 <= extended.left); ++i) {
            CRuzaRibbonTab pane;
            pane.SetRect(CRect(x, client.top + 1, x + 96, client.bottom - 1));
            pane.SetState(CRuzaBaseRibbonElement::StateHighlighted, i == 1);
            dc->SetTextColor(look->OnDrawRibbonContextCategoryTab(dc, 0, &pane));
            dc->DrawText(texts[i], -1, CRect(pane.GetLayoutRect()), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            x = pane.GetLayoutRect().right;
            look->OnDrawSeparator(dc, this, CRect(x, client.top, x + 4, client.bottom), FALSE);
            x += 4;
        }
        if (hasExtended) {
            // The progress bar only where the slider leaves room for it.
            const int left = extended.right - 138;
            if (left - extended.left >= 86) {
                CRuzaRibbonProgressBar progress(1, 70, 14);
                progress.SetRange(0, 100);
                progress.SetPos(60, FALSE);
                progress.SetRect(CRect(left - 80, extended.top + 5, left - 10, extended.bottom - 5));
                progress.OnDraw(dc);
            }
            CZOROZevuziRlider slider;
            const int y = extended.CenterPoint().y;
            look->OnDrawRibbonSliderZoomButton(dc, &slider, CRect(left, y - 8, left + 16, y + 8), TRUE, FALSE, FALSE,
                                               FALSE);
            look->OnDrawRibbonSliderChannel(dc, &slider, CRect(left + 20, y - 1, left + 110, y + 1));
            look->OnDrawRibbonSliderThumb(dc, &slider, CRect(left + 70, y - 8, left + 80, y + 8), FALSE, FALSE, FALSE);
            look->OnDrawRibbonSliderZoomButton(dc, &slider, CRect(left + 114, y - 8, left + 130, y + 8), FALSE, FALSE,
                                               FALSE, FALSE);
        }
        dc->SetBkMode(mode);
        dc->SelectObject(oldFont);
    }
};

// A frame with its caption, a ribbon bar replacing it (application
// button and quick access toolbar in the caption), two context categories
// in their colour, the second one open, and a ribbon status bar; the
// application menu or the backstage view open on request.
class CRibbonStyleFrame {
public:
    enum Open { kNothing, kApplicationMenu, kBackstage };
    BOOL Build(const CRect& rect, int contextColor, Open open) {
        const BOOL backstage = open == kBackstage;
        m_frame = std::make_unique<CRibbonBarsSheetFrame>();
        if (!m_frame->Create(NULL, L"Repair", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect)) return FALSE;
        // Made before the ribbon bar: the frame drives the bar made last.
        m_status = std::make_unique<CSheetRibbonStatusBar>();
        if (!m_status->Create(m_frame.get(), WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return FALSE;
        m_status->SetExtendedAreaWidth(rect.Width() < 600 ? CSheetRibbonStatusBar::kExtendedWidth - 80
                                                          : CSheetRibbonStatusBar::kExtendedWidth);
        m_bar = std::make_unique<CRuzaRibbonBar>();
        if (!m_bar->Create(m_frame.get())) return FALSE;
        m_frame->AddControlBar(m_bar.get());
        CRibbonBarsSheet::Fill(*m_bar, backstage ? 9 : open == kApplicationMenu ? 7 : 0);
        m_bar->SetReplaceFrameCaption(TRUE);
        m_bar->SetContextCaption(L"Picture tools", 7, contextColor);
        const LPCTSTR names[] = {L"Format", L"Arrange"};
        for (int c = 0; c < 2; ++c) {
            auto* category = new CRuzaRibbonCategory(m_bar.get(), names[c]);
            category->SetContext(7, contextColor);
            MakeStrip(category->GetSmallImages(), 16, 6);
            MakeStrip(category->GetLargeImages(), 32, 6);
            // Four panels of a large and four small buttons: even with the
            // small buttons' texts dropped they do not fit the narrow frame,
            // which then collapses them from the right.
            const LPCTSTR panels[] = {L"Picture", L"Size", L"Position", L"Effects"};
            const LPCTSTR smalls[] = {L"Rotate", L"Flip", L"Align", L"Group"};
            for (int p = 0; p < 4; ++p) {
                auto* panel = new CRuzaRibbonPanel(panels[p], category->GetSmallImages().ExtractIcon(p));
                const UINT id = 2700 + 40 * c + 10 * p;
                panel->Add(new CRuzaRibbonButton(id, L"Crop", p % 6, p % 6));
                for (int e = 0; e < 4; ++e) panel->Add(new CRuzaRibbonButton(id + 1 + e, smalls[e], 1 + e, -1));
                category->AddPanel(panel);
            }
            m_bar->AddCategory(category);
        }
        m_bar->SetActiveCategory(m_bar->GetCategory(m_bar->GetCategoryCount() - 1));
        m_frame->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        m_frame->RecalcLayout();
        CRect client;
        m_frame->GetClientRect(client);
        m_status->SetWindowPos(&CWnd::wndTop, 0, client.bottom - CSheetRibbonStatusBar::kHeight, client.Width(),
                               CSheetRibbonStatusBar::kHeight, SWP_NOACTIVATE);
        m_frame->SetWindowText(L"Repair - damaged.pdf");
        CRibbonBarsSheet::Pump();
        if (backstage) {
            CRect ribbon;
            m_bar->GetWindowRect(ribbon);
            m_bar->SetBackstageTopOffset(ribbon.Height());
        }
        if (open != kNothing) m_bar->GetApplicationButton()->ShowMainMenu();
        m_frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        CRibbonBarsSheet::Pump();
        return TRUE;
    }
    ~CRibbonStyleFrame() {
        if (m_bar != nullptr && m_bar->GetSafeHwnd() != NULL) m_bar->DestroyWindow();
        if (m_status != nullptr && m_status->GetSafeHwnd() != NULL) m_status->DestroyWindow();
        if (m_frame != nullptr && m_frame->GetSafeHwnd() != NULL) m_frame->DestroyWindow();
    }
    CWnd* Frame() const { return m_frame.get(); }

private:
    std::unique_ptr<CRibbonBarsSheetFrame> m_frame;
    std::unique_ptr<CRuzaRibbonBar> m_bar;
    std::unique_ptr<CSheetRibbonStatusBar> m_status;
};

constexpr int kStylesFrameWidth = 840;
constexpr int kStylesNarrowWidth = 380;
constexpr int kStylesFrameHeight = 290;
constexpr int kStylesBackstageWidth = 900;  // its page whole, without scroll bars
constexpr int kStylesBackstageHeight = 540;
constexpr int kStylesMenuHeight = 400;
constexpr int kStylesShotHeight = kStylesFrameHeight + 10 + kStylesMenuHeight;
constexpr int kStylesRowHeight = kStylesShotHeight + kRibbonLabelHeight + 8;
constexpr int kStylesWidth = kStylesFrameWidth + kStylesNarrowWidth + kStylesBackstageWidth + 20;

// Each Office style, a row: the frame wide, the frame narrow (panels
// collapsed) and the backstage view, side by side, and the application
// menu below the first two.
int WriteStylesPage(const std::wstring& path) {
    TavSetScreen(kStylesWidth + 40, kStylesRowHeight + 40, 0, 0);
    const int rows = (int)(sizeof(kOfficeStyles) / sizeof(kOfficeStyles[0]));
    CClientDC screen(nullptr);
    CDC sheet;
    sheet.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, kStylesWidth, rows * kStylesRowHeight);
    CBitmap* oldBitmap = sheet.SelectObject(&bitmap);
    sheet.FillSolidRect(CRect(0, 0, kStylesWidth, rows * kStylesRowHeight), RGB(255, 255, 255));
    CFont* oldFont = sheet.SelectObject(&GetGlobalData().fontRegular);
    sheet.SetBkMode(TRANSPARENT);
    for (int row = 0; row < rows; ++row) {
        UseOfficeStyle(kOfficeStyles[row]);
        const int top = row * kStylesRowHeight;
        {
            CRibbonStyleFrame wide, narrow, backstage, menu;
            const int narrowLeft = kStylesFrameWidth + 10, backstageLeft = narrowLeft + kStylesNarrowWidth + 10;
            const int color = 1 + row;
            if (!wide.Build(CRect(0, 0, kStylesFrameWidth, kStylesFrameHeight), color, CRibbonStyleFrame::kNothing) ||
                !narrow.Build(CRect(narrowLeft, 0, narrowLeft + kStylesNarrowWidth, kStylesFrameHeight), color,
                              CRibbonStyleFrame::kNothing) ||
                !backstage.Build(CRect(backstageLeft, 0, kStylesWidth, kStylesBackstageHeight), color,
                                 CRibbonStyleFrame::kBackstage) ||
                !menu.Build(CRect(0, kStylesFrameHeight + 10, backstageLeft - 10, kStylesShotHeight), color,
                            CRibbonStyleFrame::kApplicationMenu)) {
                return 1;
            }
            looksheets::CopyComposedScreen(sheet, top + kRibbonLabelHeight, kStylesWidth, kStylesShotHeight);
        }
        sheet.FillSolidRect(CRect(0, top, kStylesWidth, top + kRibbonLabelHeight), RGB(255, 255, 255));
        sheet.SetTextColor(RGB(0, 0, 0));
        sheet.TextOut(4, top, kOfficeStyles[row].title);
    }
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    sheet.SelectObject(oldFont);
    sheet.SelectObject(oldBitmap);
    const BOOL saved = TavSaveBitmapToPng((HBITMAP)bitmap.GetSafeHandle(), path.c_str());
    fwprintf(saved ? stdout : stderr, saved ? L"%ls\n" : L"cannot write %ls\n", path.c_str());
    return saved ? 0 : 1;
}

// The ribbon frame in one Office style on the X display, until it closes.
int RibbonShowOnDisplay(const char* name) {
    const OfficeStyle* chosen = nullptr;
    for (const OfficeStyle& style : kOfficeStyles)
        if (std::string(style.name) == name) chosen = &style;
    if (chosen == nullptr) {
        std::fprintf(stderr, "ribbonsheet: no style %s (blue, black, aqua, silver, 2010-blue, 2010-silver, "
                             "2010-black)\n", name);
        return 2;
    }
    if (!TavStartDisplay()) {
        std::fprintf(stderr, "ribbonsheet: no X display (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    UseOfficeStyle(*chosen);
    int result = 1;
    {
        CRibbonStyleFrame frame;
        if (frame.Build(CRect(40, 40, 1040, 340), 3, CRibbonStyleFrame::kNothing)) {
            frame.Frame()->SetActiveWindow();
            looksheets::RunUntilClosed(frame.Frame()->GetSafeHwnd());
            result = 0;
        }
    }
    TavStopDisplay();
    return result;
}
}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--show") {
        if (!TavRegisterControlClasses()) return 1;
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        return RibbonShowOnDisplay(argc > 2 ? argv[2] : "blue");
    }
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    // A program has its application and the files it opened last, which
    // the application menu's recent list and the backstage's recent page
    // show (the newest first).
    CWinApp app(_T("Taviro for PDF Repair"));
    app.m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, _T("Recent File List"), _T("File%d"), 4);
    for (LPCTSTR file : {_T("E:\\Archive\\contract-2019.pdf"), _T("D:\\Scans\\damaged-invoice.pdf"),
                         _T("C:\\Reports\\Quarterly & annual.pdf"), _T("C:\\Reports\\repair-log.pdf")})
        app.m_pRecentFileList->Add(file);
    const int first = looksheets::CaptureInAllLooks<CRibbonSheet>(path, kRibbonSheetWidth, kRibbonSheetHeight, kRibbonTitleHeight);
    if (first != 0) return first;
    std::string second = argc > 2 ? argv[2] : arg;
    if (argc <= 2) {
        const size_t dot = second.rfind(".png");
        second = (dot == std::string::npos ? second : second.substr(0, dot)) + "-categories.png";
    }
    const int categories = looksheets::CaptureInAllLooks<CRibbonCategorySheet>(std::wstring(second.begin(), second.end()), kCategoriesWidth, kCategoriesHeight, kRibbonTitleHeight);
    if (categories != 0) return categories;
    std::string third = argc > 3 ? argv[3] : arg;
    if (argc <= 3) {
        const size_t dot = third.rfind(".png");
        third = (dot == std::string::npos ? third : third.substr(0, dot)) + "-bars.png";
    }
    const int bars = looksheets::CaptureInAllLooks<CRibbonBarsSheet>(std::wstring(third.begin(), third.end()), kBarsWidth, kBarsHeight, kRibbonTitleHeight);
    if (bars != 0) return bars;
    std::string fourth = argc > 4 ? argv[4] : arg;
    if (argc <= 4) {
        const size_t dot = fourth.rfind(".png");
        fourth = (dot == std::string::npos ? fourth : fourth.substr(0, dot)) + "-styles.png";
    }
    return WriteStylesPage(std::wstring(fourth.begin(), fourth.end()));
}

// Frames, dialogs and tool windows of the layer as each look paints their
// non-client area: real windows, painted through their messages and copied
// from their window DCs.
#include "FrameSamples.h"
#include "StyleSamples.h"

#include "afx/docview.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "display/xdisplay.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "user/user.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A row's pictures start at x = 4 (active frame), 312 (inactive frame), 620 (dialog), 870 (tool
// window) and 1060 (bars). The bars' host is 300 wide and ends at 1360, so the page has room to
// its right.
constexpr int kFramePageWidth = 1500;
// Must hold the tallest picture, the 200 pixel host window of the bars. With the label strip a row
// takes 218 pixels, so the second row's label strip starts at y = 218 and its pictures at 236.
constexpr int kFrameRowHeight = 200;
constexpr int kFrameLabelHeight = 18;
constexpr int kFrameWidth = 300;
constexpr int kFrameHeight = 170;

// A frame showing a document name after its title.
class CFrameSampleWnd : public CRuzaFrameWnd {
public:
    // The argument is ignored, so the caption gets the document name although no document is
    // attached.
    void OnUpdateFrameTitle(BOOL) override { UpdateFrameTitleForDocument(_T("damaged.pdf")); }
};

// Bars whose hot item the page sets.
class CFrameSampleToolBar : public CRuzaToolBar {
public:
    // Sets the base's highlight index directly, without any mouse input. It counts separators and
    // asks for no repaint, so the change shows at the next paint.
    void SetHot(int index) { m_iHighlighted = index; }
};
class CFrameSampleMenuItems : public CRuzaPopupMenuBar {
public:
    void SetHot(int index) { m_iHighlighted = index; }
};

// Copies a window as it is on screen (its window DC) into the page.
void FrameSampleCopy(CDC& page, CWnd& wnd, int x, int y) {
    // RDW_UPDATENOW paints before the call returns. That matters because the page is written
    // without a message loop, so a paint left pending would be missing from the copy.
    wnd.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A wParam of 1 stands for the whole window region, so the complete border and caption are
    // painted again.
    wnd.SendMessage(WM_NCPAINT, 1, 0);
    CRect window;
    wnd.GetWindowRect(window);
    // The origin of a window DC is the window's outer corner, not the client area's. Copying from
    // 0, 0 with the size from GetWindowRect therefore takes in caption and borders.
    CWindowDC dc(&wnd);
    page.BitBlt(x, y, window.Width(), window.Height(), &dc, 0, 0, SRCCOPY);
}

// One row: an active frame with a status bar, the same inactive, a dialog
// with a caption and a tool window.
void FrameSampleRow(CDC& page, int top) {
    auto* frame = new CFrameSampleWnd;  // deletes itself with its window
    // Without this frame the whole row is given up, so the dialog and the tool window are not
    // drawn either.
    if (!frame->Create(NULL, _T("Repair - damaged.pdf"), WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_VISIBLE,
                       CRect(40, 40, 40 + kFrameWidth, 40 + kFrameHeight))) {
        return;
    }
    frame->ModifyStyle(0, FWS_ADDTOTITLE);
    frame->SetTitle(_T("Repair"));
    // Called by hand so that the caption is composed before the copies. It comes after SetTitle
    // because the override adds the document name to the title.
    frame->OnUpdateFrameTitle(TRUE);
    auto* bar = new CRuzaStatusBar;
    if (bar->CreateEx(frame)) {  // with its size grip
        static const UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR};
        bar->SetIndicators(kIndicators, 2);
        bar->SetPaneText(0, _T("Ready"));
        bar->SetExtendedAreaWidth(90);
    }
    // Gives the status bar its place in the frame before the first copy.
    frame->RecalcLayout();
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // The message is sent directly, so the caption state does not depend on which window really
    // has the activation. The same frame can then be copied twice, active at x = 4 and inactive at
    // x = 312.
    frame->SendMessage(WM_NCACTIVATE, TRUE, 0);
    FrameSampleCopy(page, *frame, 4, top);
    frame->SendMessage(WM_NCACTIVATE, FALSE, 0);
    FrameSampleCopy(page, *frame, 4 + kFrameWidth + 8, top);
    // The frame object goes with its window, so the pointer must not be used after this.
    frame->DestroyWindow();

    CRuzaDialog dialog;
    // An in-memory dialog template has to be DWORD aligned. The zeros after the header read as no
    // menu, the default dialog class and an empty title, and a zero item count means no controls.
    // DS_SETFONT is not set, so no font data has to follow.
    alignas(4) WORD words[32] = {};
    auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
    t->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // These sizes are in dialog units. MoveWindow below replaces them with 240 by 150 pixels,
    // which ends the picture at x = 860, before the tool window at 870.
    t->cx = 150;
    t->cy = 80;
    dialog.EnableVisualManagerStyle(TRUE, TRUE);
    if (dialog.CreateIndirect(t, NULL)) {
        dialog.SetWindowText(_T("Options"));
        dialog.MoveWindow(40, 40, 240, 150);
        // The active state is given to the look itself here, where the frame above got it through
        // WM_NCACTIVATE.
        look->OnNcActivate(&dialog, TRUE);
        FrameSampleCopy(page, dialog, 4 + 2 * (kFrameWidth + 8), top);
        dialog.DestroyWindow();
    }

    auto* tool = new CRuzaFrameWnd;
    if (tool->Create(NULL, _T("Tools"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 220, 160), NULL, NULL,
                     WS_EX_TOOLWINDOW)) {
        look->OnNcActivate(tool, TRUE);
        // The window is 180 wide and ends at x = 1050, ten pixels before the bars.
        FrameSampleCopy(page, *tool, 4 + 2 * (kFrameWidth + 8) + 250, top);
        tool->DestroyWindow();
    }
}

// The look's popup menu border round the items at `items` of the page, as
// their popup menu window draws it (the look draws it from the DC's origin).
void FrameSampleMenuBorder(CDC& page, const CRect& items) {
    constexpr int kMenuBorder = 2;
    // The border lies outside the items. Items of 100 by 90 give a rectangle of 104 by 94 that
    // starts two pixels further left and up.
    CRect menu = items;
    menu.InflateRect(kMenuBorder, kMenuBorder);
    CDC dc;
    dc.CreateCompatibleDC(&page);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&page, menu.Width(), menu.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    // The page's pixels go into the scratch bitmap first, so whatever the border leaves unpainted
    // comes back unchanged with the second copy.
    dc.BitBlt(0, 0, menu.Width(), menu.Height(), &page, menu.left, menu.top, SRCCOPY);
    CRuzaVisualManager::GetInstance()->OnDrawMenuBorder(&dc, NULL, CRect(0, 0, menu.Width(), menu.Height()));
    page.BitBlt(menu.left, menu.top, menu.Width(), menu.Height(), &dc, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the DC, being declared after it, and a bitmap still selected
    // into a DC cannot be deleted.
    dc.SelectObject(old);
}

// A menu bar with its second title hot, a toolbar of text buttons in their
// states (normal, hot, pressed, checked, disabled) and the items of a popup
// menu (a checked item, a separator, a hot item), on one host window.
void FrameSampleBars(CDC& page, int left, int top) {
    CWnd host;
    // The class brush is a system colour index plus one, as Windows expects. It fills the area
    // round the bars when the copy erases the window.
    if (!host.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), _T("bars"), WS_POPUP | WS_VISIBLE,
                       CRect(40, 40, 40 + 300, 40 + 200), NULL, 0)) {
        return;
    }
    // The sub-menus appended here belong to this menu, so the single DestroyMenu at the end frees
    // them too.
    HMENU menu = ::CreateMenu();
    for (const wchar_t* title : {L"&File", L"&Edit", L"&View", L"&Help"}) {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, 0x8001, L"Item");
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, title);
    }
    CRuzaMenuBar menuBar;
    menuBar.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE806);
    menuBar.CreateFromMenu(menu, TRUE, FALSE);
    ::MoveWindow(menuBar.GetSafeHwnd(), 0, 0, 300, 24, FALSE);
    // The buttons are laid out again because the bar has just been given its size by hand.
    menuBar.AdjustLocations();
    menuBar.SetHotButton(menuBar.GetButton(1));

    CFrameSampleToolBar toolbar;
    toolbar.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x2001);
    // Runs parallel to the labels, and an id of 0 marks the separator. The separator takes a place
    // as well, so the button indexes are Open 0, Hot 1, Down 2, On 4 and Off 5, which the style
    // calls below rely on.
    const UINT ids[] = {0x8001, 0x8002, 0x8003, 0, 0x8004, 0x8005};
    const wchar_t* const labels[] = {L"Open", L"Hot", L"Down", L"", L"On", L"Off"};
    for (int i = 0; i < 6; ++i) {
        if (ids[i] == 0) {
            toolbar.InsertSeparator(-1);
            continue;
        }
        CRuzaToolbarButton button(ids[i], -1, labels[i], FALSE, FALSE);
        button.m_bText = TRUE;
        button.m_bImage = FALSE;
        toolbar.InsertButton(button, -1);
    }
    toolbar.SetButtonStyle(2, CRuzaToolbarButton::kStylePressed);
    toolbar.SetButtonStyle(4, TBBS_CHECKBOX | CRuzaToolbarButton::kStyleChecked);
    toolbar.SetButtonStyle(5, CRuzaToolbarButton::kStyleDisabled);
    ::MoveWindow(toolbar.GetSafeHwnd(), 0, 26, 300, 30, FALSE);
    toolbar.AdjustLocations();
    toolbar.SetHot(1);

    HMENU popup = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, 0x8001, L"&Open...");
    ::AppendMenu(popup, MF_STRING | MF_CHECKED, 0x8002, L"&Status bar");
    ::AppendMenu(popup, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(popup, MF_STRING, 0x8003, L"&Repair");
    ::AppendMenu(popup, MF_STRING | MF_GRAYED, 0x8004, L"&Undo");
    CFrameSampleMenuItems items;
    items.Create(&host, WS_CHILD | WS_VISIBLE | 0x402808, 1);
    items.ImportFromMenu(popup, TRUE);
    // The measured size serves twice: as the size of the items' window and as the rectangle the
    // border is drawn round, so the two fit together.
    const CSize size = items.CalcButtonsExtent(FALSE);
    ::MoveWindow(items.GetSafeHwnd(), 20, 60, size.cx, size.cy, FALSE);
    items.AdjustLocations();
    // The separator has index 2, so 3 is the Repair item.
    items.SetHot(3);

    // The host has to be copied first, since the border is drawn onto the page over this copy. The
    // host is a borderless popup, so the items at 20, 60 in its client area land at the same
    // offset in the picture.
    FrameSampleCopy(page, host, left, top);
    FrameSampleMenuBorder(page, CRect(CPoint(left + 20, top + 60), size));
    host.DestroyWindow();
    ::DestroyMenu(menu);
    ::DestroyMenu(popup);
}

}  // namespace

BOOL WriteFramePage(const wchar_t* path) {
    const int rows = (int)(sizeof(kSheetLooks) / sizeof(kSheetLooks[0]));
    CDC page;
    page.CreateCompatibleDC(NULL);
    CBitmap sheet;
    CClientDC screen(NULL);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would have no colours.
    sheet.CreateCompatibleBitmap(&screen, kFramePageWidth, rows * (kFrameRowHeight + kFrameLabelHeight));
    CBitmap* old = page.SelectObject(&sheet);
    page.FillSolidRect(CRect(0, 0, kFramePageWidth, rows * (kFrameRowHeight + kFrameLabelHeight)), RGB(255, 255, 255));
    CFont* oldFont = page.SelectObject(&GetGlobalData().fontRegular);
    for (int row = 0; row < rows; ++row) {
        // The look is switched before the row's windows are created, so they are created and
        // painted under it.
        UseSheetLook(kSheetLooks[row]);
        const int top = row * (kFrameRowHeight + kFrameLabelHeight);
        page.SetBkMode(TRANSPARENT);
        page.SetTextColor(RGB(0, 0, 0));
        page.TextOut(4, top + 2, kSheetLooks[row].name, (int)wcslen(kSheetLooks[row].name));
        FrameSampleRow(page, top + kFrameLabelHeight);
        FrameSampleBars(page, 4 + 2 * (kFrameWidth + 8) + 250 + 190, top + kFrameLabelHeight);
    }
    // Leaves the 2003 look as the default instead of the last one in the table.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    page.SelectObject(oldFont);
    // The sheet is taken out of the DC before it is saved, as GDI calls that read a bitmap's bits
    // require.
    page.SelectObject(old);
    return TavSaveBitmapToPng((HBITMAP)sheet.GetSafeHandle(), path);
}

// Returns 1 if the display or the frame cannot be had. Once the display has started, both ways out
// stop it again.
int ShowFrameOnDisplay() {
    if (!TavStartDisplay()) {
        std::fprintf(stderr, "lookssheet: no X display (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    CRuzaVisualManager::GetInstance();
    // The blue style is chosen before the 2007 look becomes the default.
    CRuzaVisualManager2007::SetStyle(CRuzaVisualManager2007::VS2007_LunaBlue);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2007));
    CRuzaVisualManager::GetInstance();

    auto* frame = new CFrameSampleWnd;  // deletes itself with its window
    if (!frame->Create(NULL, _T("Repair"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 520))) {
        TavStopDisplay();
        return 1;
    }
    frame->ModifyStyle(0, FWS_ADDTOTITLE);
    frame->SetTitle(_T("Repair"));
    frame->OnUpdateFrameTitle(TRUE);
    HMENU menu = ::CreateMenu();
    for (const wchar_t* title : {L"&File", L"&Edit", L"&View", L"&Help"}) {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, 0x8001, L"Item");
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, title);
    }
    auto* menuBar = new CRuzaMenuBar;
    menuBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE806);
    menuBar->CreateFromMenu(menu, TRUE, FALSE);
    auto* toolbar = new CFrameSampleToolBar;
    toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x2001);
    const wchar_t* const labels[] = {L"Open", L"Save", L"Repair", L"Check", L"Undo"};
    for (int i = 0; i < 5; ++i) {
        CRuzaToolbarButton button(0x8001 + i, -1, labels[i], FALSE, FALSE);
        button.m_bText = TRUE;
        button.m_bImage = FALSE;
        toolbar->InsertButton(button, -1);
    }
    // There is no separator in this toolbar, so button indexes match the label positions: 3 is
    // Check and 4 is Undo.
    toolbar->SetButtonStyle(3, TBBS_CHECKBOX | CRuzaToolbarButton::kStyleChecked);
    toolbar->SetButtonStyle(4, CRuzaToolbarButton::kStyleDisabled);
    auto* status = new CRuzaStatusBar;
    if (status->CreateEx(frame)) {  // with its size grip
        static const UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR};
        status->SetIndicators(kIndicators, 2);
        status->SetPaneText(0, _T("Ready"));
    }
    frame->RecalcLayout();
    CRect bar;
    menuBar->GetWindowRect(bar);
    ::MoveWindow(menuBar->GetSafeHwnd(), 0, 0, 640, 24, TRUE);
    ::MoveWindow(toolbar->GetSafeHwnd(), 0, 24, 640, 30, TRUE);
    // The bars were moved by hand after RecalcLayout, to 24 and 30 pixels high one below the
    // other, so their buttons need placing again.
    menuBar->AdjustLocations();
    toolbar->AdjustLocations();
    toolbar->SetHot(1);
    frame->SetActiveWindow();

    HMENU popup = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, 0x8001, L"&Open...\tCtrl+O");
    ::AppendMenu(popup, MF_STRING | MF_CHECKED, 0x8002, L"&Status bar");
    ::AppendMenu(popup, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(popup, MF_STRING, 0x8003, L"&Repair");
    ::AppendMenu(popup, MF_STRING | MF_GRAYED, 0x8004, L"&Undo");
    auto* popupMenu = new CRuzaPopupMenu;  // deletes itself with its window
    CRect window;
    frame->GetWindowRect(window);
    // The position is in screen coordinates, taken from where the frame really is. At 60, 60 the
    // popup opens at 260, 200. If it cannot be created, the frame is still shown without it.
    if (!popupMenu->Create(frame, window.left + 200, window.top + 140, popup, FALSE, TRUE)) {
        delete popupMenu;
    }
    MSG msg;
    // The handle is kept because the frame object deletes itself when the window closes. The loop
    // tests the handle before waiting, so it ends with the window even if no WM_QUIT arrives.
    const HWND hwnd = frame->GetSafeHwnd();
    while (::IsWindow(hwnd) && ::GetMessage(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ::DestroyMenu(popup);
    TavStopDisplay();
    return 0;
}

// Shows the layer's windows laid out right to left (WS_EX_LAYOUTRTL), in the
// base look and the Office 2007 blue look: a frame with its menu bar, a
// toolbar, a docked pane and a tabbed pane around a view; a frame with a
// ribbon; a dialog; a grid; and a planner's week. Their texts mix Hebrew,
// Arabic and Latin. The screen under them is composed into the picture.
// Usage: rtlsheet [out.png]   (default: rtlsheet.png in the build folder)
#include "res/samplebars/bars.h"

#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "../sheetcommon/LookSheets.h"
#include "../gridsheet/GridSheetItems.h"

#include "controls/controls.h"
#include "user/display.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The windows built below reach at most x 1210 and y 770, so this area holds them all with a 10
// pixel margin at the right and bottom.
constexpr int kRtlSheetWidth = 1220;
constexpr int kRtlSheetHeight = 780;
constexpr int kRtlTitleHeight = 20;
constexpr UINT kTopDock = 0xE81B;

// Hebrew "file", "edit", "view", "help"; Arabic "pages"; mixed lines.
const wchar_t* const kMenuTitles[] = {L"&\u05E7\u05D5\u05D1\u05E5", L"&\u05E2\u05E8\u05D9\u05DB\u05D4",
                                      L"&\u05EA\u05E6\u05D5\u05D2\u05D4", L"&Help"};
const wchar_t kArabicPages[] = L"\u0627\u0644\u0635\u0641\u062D\u0627\u062A";
// Hebrew on both sides of a Latin file name, so one line changes direction twice. It serves as the
// first frame's title and as the view's first line.
const wchar_t kMixedLine[] = L"\u05D3\u05D5\u05D7 report.pdf \u05EA\u05D5\u05E7\u05DF";
// A Latin line in the mirrored view, marked left to right as a program marks
// it: unmarked, the bidi rules of a right-to-left paragraph move its leading
// number to the line's far end.
const wchar_t kLatinCount[] = L"\u200E12 objects, 2 damaged";

// A pane or view that writes its name on the window colour, right to left.
class CRtlTextPane : public CRuzaDockingControlBar {
protected:
    // Draws the window's own text, so a pane needs no field for its name. The fill covers the
    // whole client area first, and the transparent mode keeps the text from painting a box over
    // it.
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, ::GetSysColor(COLOR_WINDOW));
        CString name;
        GetWindowText(name);
        dc.SetBkMode(TRANSPARENT);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        // From the leading edge: the right one in a right-to-left window.
        dc.DrawText(name, CRect(client.left + 6, client.top + 6, client.right - 6, client.bottom), DT_RTLREADING);
        // The font belongs to the global data shared by all windows, so it is taken out of the DC
        // before the DC goes away.
        dc.SelectObject(old);
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry WM_PAINT would go to the base bar's own painting. Everything else still falls
// through to the base map.
BEGIN_MESSAGE_MAP(CRtlTextPane, CRuzaDockingControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CRtlView : public CWnd {
protected:
    // Handles WM_PAINT here instead of through a message map and passes all other messages on. The
    // CPaintDC must be created even if nothing were drawn: it validates the window, and without
    // that WM_PAINT would keep coming.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        const wchar_t* lines[] = {kMixedLine, kArabicPages, kLatinCount};
        // Steps of 18 put the lines at y 8, 26 and 44, above the block that is filled from 70.
        for (int i = 0; i < 3; ++i) dc.TextOut(8, 8 + 18 * i, lines[i], (int)wcslen(lines[i]));
        dc.FillSolidRect(8, 70, 60, 24, RGB(200, 60, 40));  // the red block stands at the left end
        dc.SelectObject(old);
        return 0;
    }
};

// A top-level window of a given class laid out right to left.
BOOL CreateRtlPopup(CWnd& wnd, LPCTSTR title, DWORD style, const CRect& rect) {
    // The layout style is given at creation, so child windows made later inherit it from this
    // parent. The rectangle is in screen coordinates, which are not mirrored, because the window
    // has no parent.
    return wnd.CreateEx(WS_EX_LAYOUTRTL, AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1)),
                        title, style, rect.left, rect.top, rect.Width(), rect.Height(), nullptr, nullptr);
}

// Holds every window of one picture. Build creates them, CaptureInto copies the composed screen,
// and DestroyWindow takes them down in an order that keeps each C++ object alive until its window
// is gone.
class CRtlSheet {
public:
    BOOL Build() {
        // The screen is 1260 by 820, 40 more each way than the part that is copied.
        TavSetScreen(kRtlSheetWidth + 40, kRtlSheetHeight + 40, 0, 0);
        // The first step that fails ends the chain and gives FALSE. What was built until then is
        // already held by members, so DestroyWindow can still find it. Redraw comes last because
        // it must reach all the windows.
        return BuildFrame() && BuildRibbon() && BuildDialog() && BuildGrid() && BuildPlanner() && Redraw();
    }

    // Pending messages are pumped before the copy so that their effects are in the picture. The
    // top argument is handed on as the place in the sheet for this picture.
    void CaptureInto(CDC& sheet, int top) {
        looksheets::Pump();
        looksheets::CopyComposedScreen(sheet, top, kRtlSheetWidth, kRtlSheetHeight);
    }

    // Can be called again after a full run: the frames are then null and the other windows have no
    // handles, so only the final pump does anything. The destructor relies on this when the sheet
    // was already taken down.
    void DestroyWindow() {
        // The ribbon's window goes while its frame still exists. The ribbon object itself stays in
        // m_ribbon until the sheet is destroyed.
        if (m_ribbon != nullptr && m_ribbon->GetSafeHwnd() != NULL) m_ribbon->DestroyWindow();
        // The std::ref wrappers make the loop variable refer to the members themselves, so the
        // assignment below clears m_frame and m_ribbonFrame and not copies of them.
        for (CFrameWnd*& frame : {std::ref(m_frame), std::ref(m_ribbonFrame)}) {
            if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();  // each deletes itself
            frame = nullptr;
        }
        // Destroying a host also destroys its children: the dialog's controls, the grid and the
        // planner.
        for (CWnd* wnd : {&m_dialog, &m_gridHost, &m_plannerHost})
            if (wnd->GetSafeHwnd() != NULL) wnd->DestroyWindow();
        // These objects are released only now, after their windows went with the hosts and frames
        // above, so none is deleted while its window can still send it messages.
        m_grid.reset();
        m_planner.reset();
        m_panes.clear();
        m_bars.clear();
        looksheets::Pump();
    }
    ~CRtlSheet() { DestroyWindow(); }

private:
    // The frame: menu bar, a toolbar, a docked pane, a tabbed pane, a view.
    BOOL BuildFrame() {
        // The pointer goes into m_frame before anything else is built because AddPane uses m_frame
        // as the parent of its panes.
        auto* frame = new CRuzaFrameWnd;
        m_frame = frame;
        // The bars, panes and view below don't ask for the right-to-left style themselves; as
        // child windows they inherit it from this frame.
        if (!frame->Create(looksheets::FrameClass(), kMixedLine, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 610, 400),
                           nullptr, nullptr, WS_EX_LAYOUTRTL))
            return FALSE;
        frame->EnableDocking(CBRS_ALIGN_ANY);
        HMENU menu = ::CreateMenu();
        // Each title gets its own popup with one item. MF_POPUP makes AppendMenu take the
        // submenu's handle where a command number would stand.
        for (const wchar_t* title : kMenuTitles) {
            HMENU sub = ::CreatePopupMenu();
            ::AppendMenu(sub, MF_STRING, 0x8001, L"Item");
            ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, title);
        }
        auto* menuBar = new CRuzaMenuBar;
        // Stored before Create, so the early returns below leave the bar with an owner.
        m_bars.emplace_back(menuBar);
        if (!menuBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE806)) return FALSE;
        menuBar->CreateFromMenu(menu, TRUE, FALSE);
        menuBar->EnableDocking(CBRS_ALIGN_ANY);
        // The menu bar docks before the toolbar, and both go to the same dock.
        frame->DockControlBar(menuBar, kTopDock, nullptr);
        auto* bar = new CRuzaToolBar;
        m_bars.emplace_back(bar);
        if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x2001)) return FALSE;
        bar->LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(bar, kTopDock, nullptr);

        CRtlTextPane* pages = AddPane(kArabicPages);
        if (pages == nullptr || !pages->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE)) return FALSE;
        CRtlTextPane* first = AddPane(L"\u05E4\u05DC\u05D8 Output");
        CRtlTextPane* second = AddPane(L"\u05D7\u05D9\u05E4\u05D5\u05E9 Find");
        // Only the first of the two is docked to the frame. Both are checked for null here because
        // the second is used right after.
        if (first == nullptr || second == nullptr || !first->DockToFrameWindow(CBRS_ALIGN_BOTTOM, NULL, 1, NULL, -1, FALSE))
            return FALSE;
        CRuzaDockingControlBar* tabbed = nullptr;
        // The second pane is never docked by itself: it joins the first as a tab, so the first
        // must already be in place. A null result counts as failure; the tabbed bar handed back
        // isn't used further.
        if (second->AttachToTabWnd(first, RUZA_DM_MOUSE, TRUE, &tabbed) == nullptr) return FALSE;

        // The 10 by 10 size is only a start. With the ID AFX_IDW_PANE_FIRST the view gets the
        // space the bars leave when the frame recalculates its layout, so RecalcLayout must follow
        // the docking and this call.
        m_view.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0), _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                        frame, AFX_IDW_PANE_FIRST);
        frame->RecalcLayout();
        return TRUE;
    }

    // Creates a pane under m_frame and returns a borrowed pointer, or null on failure. The vector
    // owns the pane in both cases.
    CRtlTextPane* AddPane(LPCTSTR name) {
        auto* pane = new CRtlTextPane;
        m_panes.emplace_back(pane);
        // The pane is already in the vector when its ID is computed, so the IDs start at 0x3001:
        // the pages pane gets 0x3001, Output 0x3002 and Find 0x3003.
        if (!pane->CreateWithRect(name, m_frame, CRect(0, 0, 150, 90), TRUE, 0x3000 + (UINT)m_panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return nullptr;
        pane->EnableDocking(CBRS_ALIGN_ANY);
        return pane;
    }

    // A frame whose ribbon has two categories of two panels each.
    BOOL BuildRibbon() {
        auto* frame = new CRuzaFrameWnd;
        m_ribbonFrame = frame;
        if (!frame->Create(looksheets::FrameClass(), L"\u05E8\u05E6\u05D5\u05E2\u05D4", WS_POPUP | WS_VISIBLE | WS_BORDER,
                           CRect(620, 10, 1210, 290), nullptr, nullptr, WS_EX_LAYOUTRTL))
            return FALSE;
        auto* ribbon = new CRuzaRibbonBar;
        // Unlike the frame, the ribbon is owned by the sheet; the local pointer only borrows it.
        m_ribbon.reset(ribbon);
        if (!ribbon->Create(frame)) return FALSE;
        frame->AddControlBar(ribbon);
        const wchar_t* categories[] = {L"\u05D1\u05D9\u05EA", L"Insert"};
        for (int c = 0; c < 2; ++c) {
            auto* category = new CRuzaRibbonCategory(ribbon, categories[c]);
            // Gives each category 32 numbers of its own: 0x9000 for the first and 0x9020 for the
            // second. The highest offset used is 11, so the ranges don't meet; an offset of 32 or
            // more in the first would run into the second.
            const UINT base = 0x9000 + 0x20 * c;
            auto* clipboard = new CRuzaRibbonPanel(L"\u05DC\u05D5\u05D7 Clipboard");
            clipboard->Add(new CRuzaRibbonButton(base, L"\u05D4\u05D3\u05D1\u05E7 Paste", -1, -1));
            clipboard->Add(new CRuzaRibbonButton(base + 1, L"Cut", -1, -1));
            clipboard->Add(new CRuzaRibbonButton(base + 2, L"Copy", -1, -1));
            category->AddPanel(clipboard);
            auto* editing = new CRuzaRibbonPanel(kArabicPages);
            editing->Add(new CRuzaRibbonButton(base + 10, L"Find", -1, -1));
            editing->Add(new CRuzaRibbonButton(base + 11, L"Replace", -1, -1));
            category->AddPanel(editing);
            ribbon->AddCategory(category);
        }
        // Done after the loop, since category 0 has to be added before it can be looked up.
        ribbon->SetActiveCategory(ribbon->GetCategory(0));
        ribbon->SetApplicationButton(new CRuzaRibbonMainButton, CSize(0, 0));
        m_ribbonView.CreateEx(0, AfxRegisterWndClass(0), _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                              AFX_IDW_PANE_FIRST);
        frame->RecalcLayout();
        return TRUE;
    }

    // A dialog-like window: a label, an edit, a check box, two buttons.
    BOOL BuildDialog() {
        if (!CreateRtlPopup(m_dialog, L"\u05EA\u05D9\u05E7\u05D5\u05DF Repair", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                            CRect(620, 300, 960, 470)))
            return FALSE;
        // The rectangles are in the dialog's client coordinates, which are mirrored: x counts from
        // the right edge. The label at 10 to 70 therefore stands at the right, with the edit at 76
        // to 320 on its left.
        struct Control {
            LPCTSTR cls, text;
            DWORD style;
            CRect rect;
        } controls[] = {
            {L"STATIC", L"\u05E7\u05D5\u05D1\u05E5:", SS_LEFT, CRect(10, 12, 70, 30)},
            {L"EDIT", L"scan-0042.pdf", ES_AUTOHSCROLL | WS_BORDER, CRect(76, 10, 320, 32)},
            {L"BUTTON", L"\u05E9\u05DE\u05D5\u05E8 \u05E2\u05D5\u05EA\u05E7 (copy)", BS_AUTOCHECKBOX, CRect(10, 44, 320, 64)},
            {L"BUTTON", L"\u05D0\u05D9\u05E9\u05D5\u05E8", BS_DEFPUSHBUTTON, CRect(140, 90, 224, 116)},
            {L"BUTTON", L"\u05D1\u05D9\u05D8\u05D5\u05DC", BS_PUSHBUTTON, CRect(236, 90, 320, 116)},
        };
        // IDs follow the table's order: label 100, edit 101, check box 102, then the buttons 103
        // and 104. The check mark set after the loop looks up 102, so a row moved or inserted
        // before the check box needs that number changed too.
        int id = 100;
        for (const Control& c : controls) {
            HWND child = ::CreateWindowEx(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, c.rect.left, c.rect.top,
                                          c.rect.Width(), c.rect.Height(), m_dialog.GetSafeHwnd(), (HMENU)(INT_PTR)id++,
                                          NULL, NULL);
            if (child == NULL) return FALSE;
            ::SendMessage(child, WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), FALSE);
        }
        ::SendMessage(::GetDlgItem(m_dialog.GetSafeHwnd(), 102), BM_SETCHECK, BST_CHECKED, 0);
        return TRUE;
    }

    BOOL BuildGrid() {
        if (!CreateRtlPopup(m_gridHost, L"grid", WS_POPUP | WS_VISIBLE | WS_BORDER, CRect(970, 300, 1210, 470)))
            return FALSE;
        m_grid = std::make_unique<CRuzaGridCtrl>();
        // The host is 240 by 170 with a one pixel border, which leaves the 238 by 168 the grid
        // fills.
        if (!m_grid->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 238, 168), &m_gridHost, 1)) return FALSE;
        m_grid->InsertColumn(0, L"\u05E7\u05D5\u05D1\u05E5 File", 120);
        m_grid->InsertColumn(1, L"\u05DE\u05E6\u05D1", 90);
        const wchar_t* rows[][2] = {{L"report.pdf", L"\u05EA\u05E7\u05D9\u05DF"},
                                    {L"\u05D7\u05E9\u05D1\u05D5\u05DF.pdf", L"\u05E4\u05D2\u05D5\u05DD"},
                                    {kArabicPages, L"OK"}};
        // Rows enough for the vertical scroll bar.
        for (int n = 0; n < 4; ++n)
            for (const auto& texts : rows) {
                // Three texts rows repeated four times give 12 rows. Each has two items, one for
                // each column.
                CRuzaGridRow* row = m_grid->CreateRowObject();
                for (const wchar_t* text : texts) row->AddItem(gridsheets::TextItem(text));
                m_grid->AddRow(row, FALSE);
            }
        // One layout after the last row serves them all.
        m_grid->AdjustLayout();
        return TRUE;
    }

    BOOL BuildPlanner() {
        if (!CreateRtlPopup(m_plannerHost, L"planner", WS_POPUP | WS_VISIBLE | WS_BORDER, CRect(10, 480, 1210, 770)))
            return FALSE;
        m_planner = std::make_unique<CRuzaPlannerManagerCtrl>();
        // As with the grid, this is the host's 1200 by 290 less its one pixel border on each side.
        if (!m_planner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1198, 288), &m_plannerHost, 1)) return FALSE;
        m_planner->SetScrollBarVisible(FALSE, FALSE);
        // A fixed week rather than the current one, so the picture doesn't change with the day it
        // is made.
        const COleDateTime monday(2024, 5, 6, 0, 0, 0);
        // Day is an offset from that Monday, and from and to are full hours: {1, 3, 5} is Tuesday
        // from 3:00 to 5:00.
        const struct {
            int day, from, to;
            const wchar_t* text;
        } entries[] = {{0, 2, 4, L"\u05E4\u05D2\u05D9\u05E9\u05D4 review"}, {1, 3, 5, kArabicPages},
                       {3, 6, 7, L"Call"}};
        for (const auto& e : entries) {
            auto* app = new CRuzaAppointment;
            app->SetInterval(monday + COleDateTimeSpan(e.day, e.from, 0, 0), monday + COleDateTimeSpan(e.day, e.to, 0, 0));
            app->SetDescription(e.text);
            // The appointment is deleted here only if the storage refuses it; once added it is no
            // longer this function's to free.
            if (!m_planner->GetStorage()->Add(app)) delete app;
        }
        m_planner->SetType(CRuzaPlannerManagerCtrl::TypeWorkWeek, FALSE);
        m_planner->SetDate(monday, FALSE);
        // The query follows the type and the date, because those settle which days are shown, and
        // the layout then works on its result.
        m_planner->QueryAppointments();
        m_planner->AdjustLayout(FALSE);
        return TRUE;
    }

    // The null window handle makes RedrawWindow cover the whole screen, and RDW_UPDATENOW paints
    // before the call returns. RDW_FRAME includes captions and borders. Pumping before and after
    // handles messages left by the building and by the painting. It returns TRUE only to fit
    // Build's chain.
    BOOL Redraw() {
        looksheets::Pump();
        ::RedrawWindow(NULL, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        looksheets::Pump();
        return TRUE;
    }

    CFrameWnd* m_frame = nullptr;        // deletes itself with its window
    CFrameWnd* m_ribbonFrame = nullptr;  // likewise
    std::unique_ptr<CRuzaRibbonBar> m_ribbon;
    // Members, not heap objects: their windows go with the frames, while the objects stay until
    // the sheet is destroyed.
    CRtlView m_view, m_ribbonView;
    std::vector<std::unique_ptr<CRuzaControlBar>> m_bars;
    std::vector<std::unique_ptr<CRtlTextPane>> m_panes;
    // Declared before the grid and the planner, so these hosts outlive them when members are
    // destroyed in reverse order.
    CWnd m_dialog, m_gridHost, m_plannerHost;
    std::unique_ptr<CRuzaGridCtrl> m_grid;
    std::unique_ptr<CRuzaPlannerManagerCtrl> m_planner;
};

}  // namespace

namespace taviro_test {
// Stands outside the unnamed namespace because it needs external linkage to match the definition
// made by the build.
extern const char kDefaultOutput[];  // generated by the build
}

int main(int argc, char** argv) {
    // Runs before any window is created; a failure ends the program with exit code 1.
    if (!TavRegisterControlClasses()) return 1;
    InitCommonControls();
    // Each row pairs a title with a function that switches to its look. The indexes depend on the
    // order of kAllLooks, so a change there changes which looks are shown.
    const std::vector<looksheets::SheetRow> rows = {
        {CString(looksheets::kAllLooks[0].title), [] { looksheets::UseLook(looksheets::kAllLooks[0]); }},
        {CString(looksheets::kAllLooks[3].title), [] { looksheets::UseLook(looksheets::kAllLooks[3]); }},
    };
    const int result = looksheets::CaptureRows<CRtlSheet>(looksheets::SheetPath(argc, argv, taviro_test::kDefaultOutput),
                                                          rows, kRtlSheetWidth, kRtlSheetHeight, kRtlTitleHeight);
    // The result is kept first, so going back to the first look doesn't affect the exit code.
    looksheets::UseLook(looksheets::kAllLooks[0]);
    return result;
}

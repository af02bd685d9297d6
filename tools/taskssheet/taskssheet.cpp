// Shows the tasks pane in each look that is built: a page with a special
// group, a normal one with a hot and a focused task, a label and a
// separator, and a collapsed group; a short pane scrolled by its scroll
// buttons; a pane of two pages with the navigation toolbar; saves them as
// one PNG for a person to look at. Beside them the toolbox in both forms:
// tab pages with a list page scrolled one row (a selected and a hot tool),
// and the tasks-pane form with a list page and a grid page.
// A second picture (<out>-floating.png) has a pane of three pages floating
// in its own frame.
// Usage: taskssheet [out.png]   (default: taskssheet.png in the build folder)
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaToolBox.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/panes/RuzaToolBoxPage.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTasksSheetWidth = 1240;
constexpr int kTasksSheetHeight = 420;
constexpr int kTasksTitleHeight = 20;
constexpr int kPaneWidth = 230;
constexpr int kPaneHeight = 380;
constexpr int kFloatingPaneHeight = 260;

class CTasksSheet {
public:
    BOOL Build() {
        if (!m_wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), L"Tasks",
                            WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kTasksSheetWidth, kTasksSheetHeight, nullptr,
                            nullptr))
            return FALSE;
        // 1. Groups: special, normal with hot and focused tasks, collapsed.
        CRuzaTasksPane* main = AddPane(5, kPaneHeight, L"Repair tasks", FALSE);
        const int special = main->AddGroup(0, L"Start here", FALSE, TRUE);
        main->AddTask(special, L"Open a damaged file", -1, 2001);
        main->AddTask(special, L"Repair it", -1, 2002);
        const int normal = main->AddGroup(0, L"File tasks");
        main->AddTask(normal, L"Save the report", -1, 2003);
        main->AddTask(normal, L"Hot: compare repairs", -1, 2004);
        main->AddSeparator(normal);
        main->AddTask(normal, L"Focused: show the log", -1, 2005);
        main->AddLabel(normal, L"A label, not a link");
        const int closed = main->AddGroup(0, L"Collapsed details");
        main->AddTask(closed, L"Hidden", -1, 2006);
        main->GetGroup(closed)->SetCollapsed(TRUE);
        main->RecalcAndRedraw(FALSE);
        main->SetHotTask(main->GetTask(normal, 1));
        main->SetFocusedTask(main->GetTask(normal, 3));

        // 2. A short pane scrolled down two lines: both scroll buttons.
        CRuzaTasksPane* scrolled = AddPane(5 + kPaneWidth + 10, 200, L"Scroll buttons", FALSE);
        for (int g = 0; g < 3; ++g) {
            const int group = scrolled->AddGroup(0, L"Pages");
            for (int t = 0; t < 5; ++t) {
                CString text;
                text.Format(L"Page %d", g * 5 + t + 1);
                scrolled->AddTask(group, text, -1, 3000 + (UINT)(g * 5 + t));
            }
        }
        scrolled->RecalcAndRedraw(FALSE);
        scrolled->SendMessage(WM_VSCROLL, SB_LINEDOWN);
        scrolled->SendMessage(WM_VSCROLL, SB_LINEDOWN);

        // 3. Two pages and the navigation toolbar, the second page shown.
        CRuzaTasksPane* pages = AddPane(5 + 2 * (kPaneWidth + 10), kPaneHeight, L"Home page", TRUE);
        pages->AddPage(L"Second page");
        pages->AddTask(pages->AddGroup(0, L"On the home page"), L"Go on", -1, 4001);
        pages->AddTask(pages->AddGroup(1, L"On the second page"), L"Back with the toolbar", -1, 4002);
        pages->SetActivePage(1);
        pages->RecalcAndRedraw(FALSE);

        // 4. The toolbox: a list page scrolled one row, a selected and a
        // hot tool; a grid page behind the second page button.
        HBITMAP strip = MakeToolStrip();
        const int boxX = 5 + 3 * (kPaneWidth + 10);
        m_box = std::make_unique<CRuzaToolBox>();
        m_box->CreateWithRect(L"Toolbox", &m_wnd, CRect(boxX, 5, boxX + kPaneWidth, 5 + kPaneHeight), FALSE, 0x7880,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT);
        m_box->SetWindowPos(NULL, boxX, 5, kPaneWidth, kPaneHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        if (CRuzaToolBoxPage* list = m_box->AddToolsPage(L"List tools", 0, strip)) {
            FillTools(list, 16, L"Tool");
            m_box->OnScroll(TRUE);
            list->SelectButton(3);
            list->HighlightButton(5);
        }
        if (CRuzaToolBoxPage* grid = m_box->AddToolsPage(L"Grid tools", 1, strip)) FillTools(grid, 9, L"Shape");

        // 5. The tasks-pane form: every page at once.
        const int exX = boxX + kPaneWidth + 10;
        m_boxEx = std::make_unique<CRuzaToolBoxEx>();
        m_boxEx->CreateWithRect(L"Toolbox pages", &m_wnd, CRect(exX, 5, exX + kPaneWidth, 5 + kPaneHeight), FALSE,
                                0x7881, WS_CHILD | WS_VISIBLE | CBRS_LEFT);
        m_boxEx->SetWindowPos(NULL, exX, 5, kPaneWidth, kPaneHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        if (CRuzaToolBoxPage* list = m_boxEx->AddToolsPage(L"Common", 0, strip)) {
            FillTools(list, 4, L"Tool");
            list->SelectButton(1);
        }
        if (CRuzaToolBoxPage* grid = m_boxEx->AddToolsPage(L"Shapes", 1, strip)) {
            FillTools(grid, 11, L"Shape");
            grid->HighlightButton(2);
        }
        if (CRuzaToolBoxPage* more = m_boxEx->AddToolsPage(L"More", 0, strip)) FillTools(more, 3, L"Extra");
        m_boxEx->AdjustLayout();
        ::DeleteObject(strip);
        // The focus mark shows while the focus is inside the pane: the
        // pane takes it and its caption-active state follows.
        main->SetFocus();
        // The sheet's host is no frame: a frame object stands in as the
        // target of the update that reads the focus.
        CFrameWnd target;
        main->OnUpdateCmdUI(&target, FALSE);
        m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }
    HWND GetSafeHwnd() const { return m_wnd.GetSafeHwnd(); }
    void DestroyWindow() {
        if (m_box != nullptr && m_box->GetSafeHwnd() != nullptr) m_box->DestroyWindow();
        m_box.reset();
        if (m_boxEx != nullptr && m_boxEx->GetSafeHwnd() != nullptr) m_boxEx->DestroyWindow();
        m_boxEx.reset();
        for (auto& pane : m_panes)
            if (pane->GetSafeHwnd() != nullptr) pane->DestroyWindow();
        m_panes.clear();
        if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.DestroyWindow();
    }

private:
    CRuzaTasksPane* AddPane(int x, int height, const wchar_t* caption, BOOL toolbar) {
        auto pane = std::make_unique<CRuzaTasksPane>();
        if (toolbar) pane->EnableNavigationToolbar(TRUE);
        pane->CreateWithRect(caption, &m_wnd, CRect(x, 5, x + kPaneWidth, 5 + height), TRUE,
                             0x7800 + (UINT)m_panes.size(), WS_CHILD | WS_VISIBLE | CBRS_LEFT);
        m_panes.push_back(std::move(pane));
        return m_panes.back().get();
    }

    // Eight 16 x 16 tool images: a coloured square with a dark frame each.
    static HBITMAP MakeToolStrip() {
        static const COLORREF colors[] = {RGB(200, 40, 40), RGB(40, 150, 40), RGB(40, 70, 200), RGB(220, 160, 20),
                                          RGB(150, 40, 170), RGB(20, 160, 170), RGB(120, 90, 40), RGB(90, 90, 90)};
        CClientDC screen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 16 * 8, 16);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        for (int i = 0; i < 8; ++i) {
            dc.FillSolidRect(i * 16, 0, 16, 16, RGB(192, 192, 192));
            dc.FillSolidRect(i * 16 + 2, 2, 12, 12, RGB(30, 30, 30));
            dc.FillSolidRect(i * 16 + 3, 3, 10, 10, colors[i]);
        }
        ::SelectObject(dc.GetSafeHdc(), old);
        return bitmap;
    }
    static void FillTools(CRuzaToolBoxPage* page, int count, const wchar_t* name) {
        page->GetImages().SetTransparentColor(RGB(192, 192, 192));
        for (int i = 0; i < count; ++i) {
            CString label;
            label.Format(L"%s %d", name, i + 1);
            page->AddButton(label, i % 8);
        }
    }

    CWnd m_wnd;
    std::vector<std::unique_ptr<CRuzaTasksPane>> m_panes;
    std::unique_ptr<CRuzaToolBox> m_box;
    std::unique_ptr<CRuzaToolBoxEx> m_boxEx;
};

// A tasks pane of three pages floating in its own mini frame, on its
// second page: back, forward and the pages button in the frame's caption.
class CFloatingTasksSheet {
public:
    BOOL Build() {
        if (!m_owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr))
            return FALSE;
        // The frame takes the pane's height: low enough for the picture.
        if (!m_pane.CreateWithRect(L"Tasks", &m_owner, CRect(0, 0, kPaneWidth, kFloatingPaneHeight), TRUE, 0x7890,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return FALSE;
        const wchar_t* const pages[] = {L"Home", L"Repairs", L"Reports"};
        for (int page = 0; page < 3; ++page) {
            const int index = page == 0 ? 0 : m_pane.AddPage(pages[page]);
            const int group = m_pane.AddGroup(index, pages[page], FALSE, page == 1);
            m_pane.AddTask(group, L"Open a damaged file", -1, 2101);
            m_pane.AddTask(group, L"Repair it", -1, 2102);
        }
        m_frame = new CRuzaTaskPaneMiniFrameWnd;
        if (!m_frame->Create(L"Tasks", WS_POPUP | WS_VISIBLE, CRect(10, 10, 10 + kPaneWidth + 20, 10 + 300), nullptr))
            return FALSE;
        m_pane.SetParent(m_frame);
        m_frame->AddControlBar(&m_pane);
        m_frame->SetCaptionButtons(CRuzaMiniFrameWnd::kButtonClose | CRuzaMiniFrameWnd::kButtonMenu);
        m_pane.SetActivePage(0);
        m_pane.SetActivePage(1);
        m_frame->RecalcLayout();
        m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW |
                                                    RDW_FRAME);
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) {
        looksheets::Pump();
        looksheets::CopyComposedScreen(sheet, top, kPaneWidth + 60, 330);
    }
    void DestroyWindow() {
        if (m_frame != nullptr && ::IsWindow(m_frame->GetSafeHwnd())) {
            m_frame->RemoveControlBar(&m_pane);
            m_pane.SetParent(&m_owner);
            m_frame->DestroyWindow();  // deletes it
        }
        m_frame = nullptr;
        if (m_pane.GetSafeHwnd() != nullptr) m_pane.DestroyWindow();
        if (m_owner.GetSafeHwnd() != nullptr) m_owner.DestroyWindow();
    }
    ~CFloatingTasksSheet() { DestroyWindow(); }

private:
    CWnd m_owner;
    CRuzaTasksPane m_pane;
    CRuzaTaskPaneMiniFrameWnd* m_frame = nullptr;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    if (!TavRegisterControlClasses()) return 1;
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    int result = looksheets::CaptureInAllLooks<CTasksSheet>(path, kTasksSheetWidth, kTasksSheetHeight, kTasksTitleHeight);
    result |= looksheets::CaptureInAllLooks<CFloatingTasksSheet>(looksheets::BesidePath(path, L"floating"),
                                                                 kPaneWidth + 60, 330, kTasksTitleHeight);
    return result;
}

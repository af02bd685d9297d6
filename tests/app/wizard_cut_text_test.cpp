// Texts of the repair grid: one that does not fit its cell shows whole in a
// tooltip over the cell when the mouse rests on it; Ctrl+C copies the
// selected cells as they show; rows selected by Ctrl+A keep their status
// colours once the grid loses the focus.
#include "tests/app/WizardViewFixture.h"
#include "ui/foundation/RuzaInplaceToolTipCtrl.h"
#include "user/clipboard.h"

#include <fcntl.h>
#include <unistd.h>

using namespace apptest;

namespace {

class WizardCutTextTest : public WizardViewFixture {
protected:
    // The in-place tooltip shown on the thread; null when none is.
    static CRuzaInplaceToolTipCtrl* ShownTip() {
        struct Found {
            CRuzaInplaceToolTipCtrl* tip = nullptr;
        } found;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND h, LPARAM data) -> BOOL {
                auto* tip = dynamic_cast<CRuzaInplaceToolTipCtrl*>(CWnd::FromHandlePermanent(h));
                if (tip != nullptr && ::IsWindowVisible(h)) {
                    ((Found*)data)->tip = tip;
                    return FALSE;
                }
                return TRUE;
            },
            (LPARAM)&found);
        return found.tip;
    }
    // The application's own pump: each message passes the windows'
    // PreTranslateMessage first.
    static void PumpAsTheApp() {
        MSG msg;
        while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!theApp.PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }
    // Rests the mouse on the middle of a cell of the first row.
    void HoverCell(int column) {
        CRuzaGridCtrl& grid = view->GetGrid();
        CRect rect = grid.GetRow(0)->GetItem(column)->GetRect();
        CPoint point = rect.CenterPoint();
        grid.ClientToScreen(&point);
        TavMouseInput(MOUSEEVENTF_MOVE, point.x, point.y);
        PumpAsTheApp();
    }
};

TEST_F(WizardCutTextTest, LongErrorShowsWholeInTheCellTooltip) {
    // A file of 2 GB (sparse) under a Chinese name: its error is longer
    // than the status column.
    const std::string name = "\xE6\x96\x87\xE4\xBB\xB6-\xED\x95\x9C.pdf";
    const int fd = ::open(dir.Host(name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, (off_t)2 * 1024 * 1024 * 1024 + 10), 0);
    ::close(fd);
    Select({(LPCWSTR)dir.Win(name)});
    responder.folder = (LPCWSTR)out.Win();
    Command(CQuillonView::kRepairId);
    PumpAll();
    ASSERT_EQ(completion.shown.size(), 1u);
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 1u);
    const std::wstring error = L"Unable to repair source file : File of 2 GB or more";
    ASSERT_EQ(rows[0].status, error);

    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    CRuzaGridCtrl& grid = view->GetGrid();
    grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CClientDC dc(&grid);
    CFont* old = dc.SelectObject(grid.GetFont());
    const int errorWidth = dc.GetTextExtent(error.c_str()).cx;
    dc.SelectObject(old);
    ASSERT_GT(errorWidth, grid.GetRow(0)->GetItem(CQuillonView::kStatusColumn)->GetRect().Width())
        << "the error fits its cell: nothing to show";

    HoverCell(CQuillonView::kStatusColumn);
    CRuzaInplaceToolTipCtrl* tip = ShownTip();
    ASSERT_NE(tip, nullptr) << "no tooltip over the cut error";
    EXPECT_EQ(std::wstring((LPCWSTR)tip->GetText()), error);
    CRect tipRect;
    tip->GetWindowRect(&tipRect);
    EXPECT_GE(tipRect.Width(), errorWidth);

    // A text that fits shows no tooltip.
    HoverCell(CQuillonView::kProgressColumn);
    EXPECT_EQ(ShownTip(), nullptr);

    // A click selects the cell; Ctrl+C copies the whole error.
    HoverCell(CQuillonView::kStatusColumn);
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
    TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
    PumpAsTheApp();
    TavKeyInput(VK_CONTROL, TRUE);
    TavKeyInput('C', TRUE);
    TavKeyInput('C', FALSE);
    TavKeyInput(VK_CONTROL, FALSE);
    PumpAsTheApp();
    ASSERT_TRUE(::OpenClipboard(NULL));
    std::wstring copied;
    EXPECT_TRUE(TavReadClipboardText((HGLOBAL)::GetClipboardData(CF_UNICODETEXT), &copied));
    ::CloseClipboard();
    EXPECT_EQ(copied, error);
}

}  // namespace

namespace {

// A repaired file (its row "Done", green) and one of 2 GB (its row failed,
// red) in the grid, the window shown, and Ctrl held with keys on the grid.
class WizardGridRowsTest : public WizardCutTextTest {
protected:
    void RepairOneDoneOneFailed() {
        WriteDamagedPdf(dir.Host("a.pdf"), 3);
        const int fd = ::open(dir.Host("big.pdf").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, (off_t)2 * 1024 * 1024 * 1024 + 10), 0);
        ::close(fd);
        Repair({(LPCWSTR)dir.Win("a.pdf"), (LPCWSTR)dir.Win("big.pdf")});
        rows = ReadRows(*view);
        ASSERT_EQ(rows.size(), 2u);
        frame->ShowWindow(SW_SHOW);
        // A click in the grid gives it the focus.
        HoverCell(CQuillonView::kSourceColumn);
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        PumpAsTheApp();
    }
    // Each key read before the next: the grid asks the keyboard for Ctrl.
    void CtrlKey(WORD key) {
        for (auto [vk, down] : {std::pair<WORD, BOOL>{VK_CONTROL, TRUE}, {key, TRUE}, {key, FALSE}, {VK_CONTROL, FALSE}}) {
            TavKeyInput(vk, down);
            PumpAsTheApp();
        }
    }
    std::vector<RowView> rows;
};

// Ctrl+A and Ctrl+C over the whole grid copy each cell as it shows: the
// progress column's "Done" or percentage, not the number behind it.
TEST_F(WizardGridRowsTest, CopiedRowsHoldWhatTheCellsShow) {
    ASSERT_NO_FATAL_FAILURE(RepairOneDoneOneFailed());
    ASSERT_TRUE(rows[0].done);
    ASSERT_FALSE(rows[1].done);
    CtrlKey('A');
    CtrlKey('C');
    ASSERT_TRUE(::OpenClipboard(NULL));
    std::wstring copied;
    EXPECT_TRUE(TavReadClipboardText((HGLOBAL)::GetClipboardData(CF_UNICODETEXT), &copied));
    ::CloseClipboard();
    std::vector<std::vector<std::wstring>> lines(1, std::vector<std::wstring>(1));
    for (size_t i = 0; i < copied.size(); ++i) {
        if (copied.compare(i, 2, L"\r\n") == 0) {
            lines.emplace_back(1);
            ++i;
        } else if (copied[i] == L'\t') {
            lines.back().emplace_back();
        } else {
            lines.back().back() += copied[i];
        }
    }
    ASSERT_EQ(lines.size(), 2u) << copied;
    for (size_t r = 0; r < 2; ++r) {
        ASSERT_GT(lines[r].size(), (size_t)CQuillonView::kProgressColumn) << copied;
        EXPECT_EQ(lines[r][CQuillonView::kStatusColumn], r == 0 ? L"Done" : rows[1].status);
    }
    EXPECT_EQ(lines[0][CQuillonView::kProgressColumn], L"Done");
    auto* progress = static_cast<CProgressItem*>(view->GetGrid().GetRow(1)->GetItem(CQuillonView::kProgressColumn));
    const std::wstring shown = std::to_wstring(rows[1].percent * 100 / progress->GetMaximum()) + L"%";
    EXPECT_EQ(lines[1][CQuillonView::kProgressColumn], shown);
}

// Pixels of one colour in a rectangle of a window's client area.
int PixelsOf(CWnd* wnd, CRect rect, COLORREF color) {
    int count = 0;
    ForEachShownPixel(wnd, rect, [&](COLORREF shown) { count += shown == color; });
    return count;
}

// After Ctrl+A the rows stay selected when the focus moves on; their
// status texts keep the green and red they are told in.
TEST_F(WizardGridRowsTest, AnInactiveSelectionKeepsTheStatusColours) {
    ASSERT_NO_FATAL_FAILURE(RepairOneDoneOneFailed());
    ASSERT_EQ(rows[0].statusColor, CQuillonView::kDoneColor);
    ASSERT_EQ(rows[1].statusColor, CQuillonView::kFailedColor);
    CtrlKey('A');
    CRuzaGridCtrl& grid = view->GetGrid();
    ASSERT_EQ(::GetFocus(), grid.GetSafeHwnd());
    // A click on the instruction area takes the focus.
    CRect instruction;
    view->GetDlgItem(CQuillonView::kInstructionId)->GetWindowRect(instruction);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, instruction.CenterPoint().x, instruction.CenterPoint().y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, instruction.CenterPoint().x, instruction.CenterPoint().y);
    PumpAsTheApp();
    ASSERT_NE(::GetFocus(), grid.GetSafeHwnd());
    grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    const COLORREF colors[] = {CQuillonView::kDoneColor, CQuillonView::kFailedColor};
    for (int r = 0; r < 2; ++r) {
        CRuzaGridItem* status = grid.GetRow(r)->GetItem(CQuillonView::kStatusColumn);
        ASSERT_TRUE(status->IsSelected()) << r;
        EXPECT_GT(PixelsOf(&grid, status->GetRect(), colors[r]), 0) << "row " << r;
    }
}

}  // namespace

// Colours the user reads the wizard by: the item under the keyboard in a
// menu of the 2000 and Windows XP looks at 4.5:1 or better, and the repair
// rows' status colours on the rows as every look draws them, each at 3:1
// or better.
#include "tests/app/ShellTestSupport.h"
#include "tests/app/WizardTestSupport.h"

#include "app/QuillonView.h"
#include "res/quillon.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using apptest::PumpAll;
using shelltest::StartWizard;

// Relative luminance as sRGB and WCAG define it, from 0 for black to 1 for white. The three
// weights add up to 1, so a grey has the luminance of its single channel value: RGB(128, 128, 128)
// gives about 0.216, not 0.5.
double ReadableLuminance(COLORREF c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        // Dark channels lie on the straight part of the curve: 10 / 255 = 0.039 is divided by
        // 12.92, while 11 / 255 = 0.043 already takes the power.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

// The order of the two colours does not matter. The ratio runs from 1 for equal colours to 1.05 /
// 0.05 = 21 for black on white; the added 0.05 keeps black from dividing by zero.
double ReadableContrast(COLORREF a, COLORREF b) {
    const double la = ReadableLuminance(a), lb = ReadableLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours shown over a rectangle of a window and how often, read from
// the surface of the top-level window `top` that shows it.
std::map<COLORREF, int> ShownColours(CWnd* top, CWnd* wnd, CRect rect) {
    std::map<COLORREF, int> counts;
    CRect window;
    top->GetWindowRect(window);
    // The rectangle comes in client coordinates of `wnd`, but the surface is addressed from the
    // top left corner of the whole top-level window, so it goes through screen coordinates first.
    wnd->ClientToScreen(rect);
    rect.OffsetRect(-window.TopLeft());
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(top->GetSafeHwnd())));
    // The right and bottom edges are left out, as usual for a rectangle; an empty one gives an
    // empty map.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) ++counts[dc.GetPixel(x, y)];
    dc.SelectObject(old);
    return counts;
}

// Stands for the fill, as long as the background covers more pixels than any one shade of the
// text. The map must not be empty, since the result is dereferenced.
COLORREF MostShown(const std::map<COLORREF, int>& counts) {
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

class WizardReadableColours : public ::testing::Test {
protected:
    void SetUp() override {
        frame = StartWizard();
        ASSERT_NE(frame, nullptr);
        PumpAll();
        view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        view->GetFileList().DeleteAllItems();
        PumpAll();
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a fatal failure in SetUp too, so there may be no frame.
        if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd())) return;
        // Both tests switch looks and may stop at a failed assertion halfway, so the look is put
        // back here and not at their ends.
        frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_OFF_2007_BLUE);
        if (view->GetPage() == 1) view->SendMessage(WM_COMMAND, CQuillonView::kBackId, 0);
        view->GetFileList().DeleteAllItems();
        PumpAll();
    }
    CMainFrame* frame = nullptr;
    CQuillonView* view = nullptr;
};

// The File menu opened from the menu bar, its first item under the
// keyboard: its text reads on the highlight drawn behind it.
TEST_F(WizardReadableColours, TheMenuItemUnderTheKeyboardReadsInThe2000AndWindowsXPLooks) {
    auto* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    ASSERT_NE(menuBar, nullptr);
    for (UINT look : {ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_WIN_XP}) {
        SCOPED_TRACE(look);
        frame->SendMessage(WM_COMMAND, look);
        PumpAll();
        frame->SetActiveWindow();
        CRect title = menuBar->GetButton(0)->m_rect;
        menuBar->ClientToScreen(title);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, title.CenterPoint().x, title.CenterPoint().y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, title.CenterPoint().x, title.CenterPoint().y);
        shelltest::PumpAsTheLoop();
        CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
        ASSERT_NE(menu, nullptr);
        CRuzaPopupMenuBar* items = menu->GetMenuBar();
        // Down is pressed only when nothing is highlighted yet; otherwise it would move on from
        // the item already chosen.
        if (items->GetHighlightedButton() == nullptr) shelltest::PressKey(VK_DOWN);
        CRuzaToolbarButton* item = items->GetHighlightedButton();
        ASSERT_NE(item, nullptr);
        // Painted at once, so that the pixels read next show the highlight.
        items->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        const std::map<COLORREF, int> shown = ShownColours(menu, items, item->m_rect);
        const COLORREF fill = MostShown(shown);
        const COLORREF text = CRuzaVisualManager::GetInstance()->GetHighlightedMenuItemTextColor(item);
        // The text colour is what the visual manager reports, so the contrast counts only if that
        // exact colour is among the pixels.
        EXPECT_TRUE(shown.count(text)) << "the item's text colour is not drawn";
        // For scale, white on RGB(118, 118, 118) passes at about 4.54, and on RGB(128, 128, 128)
        // it fails at about 3.95.
        EXPECT_GE(ReadableContrast(text, fill), 4.5) << std::hex << text << " on " << fill;
        menu->SendMessage(WM_CLOSE);
        PumpAll();
    }
}

// A repaired and a failed row: in every look the rows' fill reads with
// each status colour (pending, being worked on, done, the link, failed).
TEST_F(WizardReadableColours, RowStatusColoursReadOnTheRowsInEveryLook) {
    apptest::ScratchDir in("readable-in"), out("readable-out"), temp("readable-temp");
    apptest::TempFolderOverride tempOverride(temp.Host());
    apptest::WriteDamagedPdf(in.Host("good.pdf"), 3);
    { std::FILE* empty = std::fopen(in.Host("empty.pdf").c_str(), "wb"); ASSERT_NE(empty, nullptr); std::fclose(empty); }
    apptest::Responder responder;
    apptest::ResponderScope scope(responder);
    apptest::CompletionWatcher completion;
    view->SetRasteriserPath(in.Win("no-rasteriser.exe"));
    responder.files = {(LPCWSTR)in.Win("good.pdf"), (LPCWSTR)in.Win("empty.pdf")};
    frame->SendMessage(WM_COMMAND, CQuillonView::kMenuSelectFiles, 0);
    ASSERT_EQ(view->GetFileList().GetItemCount(), 2);
    responder.folder = (LPCWSTR)out.Win();
    frame->SendMessage(WM_COMMAND, CQuillonView::kMenuRepair, 0);
    PumpAll();
    const std::vector<apptest::RowView> rows = apptest::ReadRows(*view);
    ASSERT_EQ(rows.size(), 2u);
    // The order of the rows is not assumed: `done` is the finished row and `1 - done` the other.
    // If both failed, the next assertion stops the test; if both finished, the one after it does.
    int done = rows[0].status == L"Done" ? 0 : 1;
    ASSERT_EQ(rows[done].status, L"Done");
    ASSERT_NE(rows[1 - done].status, L"Done");
    EXPECT_EQ(rows[done].statusColor, CQuillonView::kDoneColor);
    EXPECT_EQ(rows[1 - done].statusColor, CQuillonView::kFailedColor);

    // These rows end in two of the colours only. Measuring all five against each row's fill covers
    // the passing states without catching a repair midway.
    const struct {
        const char* name;
        COLORREF color;
    } statuses[] = {{"pending", CQuillonView::kPendingColor},
                    {"being worked on", CQuillonView::kProcessingColor},
                    {"done", CQuillonView::kDoneColor},
                    {"link", CQuillonView::kLinkColor},
                    {"failed", CQuillonView::kFailedColor}};
    CRuzaGridCtrl& grid = view->GetGrid();
    // Relies on the look commands having consecutive ids between these two; a look numbered
    // outside the range would go untested.
    for (UINT look = ID_VIEW_APPLOOK_WIN_2000; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        SCOPED_TRACE(look);
        frame->SendMessage(WM_COMMAND, look);
        PumpAll();
        grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        for (int r = 0; r < 2; ++r) {
            // The grid is a child window, so its pixels are read from the frame's surface.
            const std::map<COLORREF, int> shown =
                ShownColours(frame, &grid, grid.GetRow(r)->GetItem(CQuillonView::kStatusColumn)->GetRect());
            const COLORREF fill = MostShown(shown);
            EXPECT_TRUE(shown.count(rows[r].statusColor)) << "row " << r << ": its colour is not drawn";
            for (const auto& s : statuses)
                EXPECT_GE(ReadableContrast(s.color, fill), 3.0)
                    << s.name << " " << std::hex << s.color << " on row " << r << "'s " << fill;
        }
    }
}

}  // namespace

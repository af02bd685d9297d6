// Shows the tab windows of the layer in each look that is built: the nine
// styles with tabs below and above the pane, the five close-button modes,
// and the states (an icon, a tab colour, automatic colours, a hidden tab,
// the new-tab placeholder, a bold active tab, a scrolled row, border 0);
// saves them as one PNG for a person to look at.
// Usage: tabsheet [out.png]   (default: tabsheet.png in the build folder)
#include "ui/panes/RuzaTabWnd.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A look's picture has three columns and five rows of cells. Across, 5 + 3 * 310 + 2 * 10 = 955
// fits in 960; down, 2 + 5 * (96 + 16) = 562 fits in 620. With its title a look is 640 high, so a
// family of four takes 2560 and stays in one picture under kTallestSheet.
constexpr int kTabSheetWidth = 960;
constexpr int kTabSheetHeight = 620;
constexpr int kTabTitleHeight = 20;
constexpr int kTabCellWidth = 310;
constexpr int kTabCellHeight = 96;
constexpr int kCaption = 16;

// Indexed by the style value, so the order must follow the styles, with an entry up to
// STYLE_POINTER.
const wchar_t* const kStyleNames[] = {L"0 3D", L"1 flat", L"2 flat, shared scroll bar", L"3 3D scrolled",
                                      L"4 notebook", L"5 slanted", L"6 trapezoid", L"7 trapezoid scrolled",
                                      L"8 pointer"};

// Draws a 12 x 12 square of the colour inside a transparent border of 2 pixels: white in the mask
// with black in the colour bitmap leaves the background as it is. The icon gets its own copies of
// the bitmaps, and the caller must destroy it.
HICON MakeTabSheetIcon(COLORREF clr) {
    CClientDC screen(nullptr);
    CBitmap color, mask;
    color.CreateCompatibleBitmap(&screen, 16, 16);
    mask.CreateBitmap(16, 16, 1, 1, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&color);
    dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 0));
    dc.FillSolidRect(2, 2, 12, 12, clr);
    dc.SelectObject(&mask);
    dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    dc.FillSolidRect(2, 2, 12, 12, RGB(0, 0, 0));
    dc.SelectObject(old);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = (HBITMAP)color.GetSafeHandle();
    info.hbmMask = (HBITMAP)mask.GetSafeHandle();
    return ::CreateIconIndirect(&info);
}

// Not a CWnd itself, but it has what CaptureRows calls: Build, GetSafeHwnd and DestroyWindow. With
// no CaptureInto, the surface of m_wnd is what gets copied. CaptureRows makes a new object for
// each look.
class CTabSheet {
public:
    BOOL Build() {
        if (!m_wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), L"Tabs",
                            WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kTabSheetWidth, kTabSheetHeight, nullptr,
                            nullptr))
            return FALSE;
        m_icon = MakeTabSheetIcon(RGB(40, 120, 200));
        for (int style = 0; style <= CRuzaTabWnd::STYLE_POINTER; ++style) {
            // Style 5 gives column 2, row 1, thus x = 645 and y = 114. Of the three rows only the
            // middle one, styles 3 to 5, has its tabs above the pane.
            const int col = style % 3, row = style / 3;
            const int location = row == 1 ? CRuzaBaseTabWnd::LOCATION_TOP : CRuzaBaseTabWnd::LOCATION_BOTTOM;
            CRuzaTabWnd* tabs = AddTabs(style, location, col * (kTabCellWidth + 10) + 5, row * (kTabCellHeight + kCaption) + 2,
                                        kStyleNames[style], style == CRuzaTabWnd::STYLE_3D_SCROLLED);
            if (style == CRuzaTabWnd::STYLE_3D) {
                tabs->SetTabHicon(0, m_icon);
                tabs->RecalcLayout();  // an icon given later is measured by the next layout
            }
            if (style == CRuzaTabWnd::STYLE_3D_NOTEBOOK || style == CRuzaTabWnd::STYLE_3D_SLANTED)
                tabs->SetTabBkColor(2, RGB(255, 220, 150));
        }
        // The close-button modes on style 3, tabs above.
        const int modesTop = 3 * (kTabCellHeight + kCaption) + 2;
        const wchar_t* const modes[] = {L"close: none (own button)", L"close: active", L"close: hot (1 hot)",
                                        L"close: hot wide (1 hot)", L"close: all"};
        for (int mode = 0; mode <= CRuzaTabWnd::TAB_CLOSE_ALL; ++mode) {
            // Modes 0 to 2 fill the fourth row, 3 and 4 start the fifth; the states take the cell
            // left over there.
            const int x = (mode % 3) * (kTabCellWidth + 10) + 5;
            const int y = modesTop + (mode / 3) * (kTabCellHeight + kCaption);
            CRuzaTabWnd* tabs = AddTabs(CRuzaTabWnd::STYLE_3D_SCROLLED, CRuzaBaseTabWnd::LOCATION_TOP, x, y, modes[mode],
                                        mode == 0);
            tabs->SetTabCloseButtonMode(mode);
            if (mode >= CRuzaTabWnd::TAB_CLOSE_HOT && mode <= CRuzaTabWnd::TAB_CLOSE_HOT_WIDE) {
                // The mouse over tab 1.
                CRect rect;
                tabs->GetTabRect(1, rect);
                // Sent, not posted, so the tab window handles the move before the next line runs.
                // The point lies 3 pixels inside the tab's corner.
                tabs->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rect.left + 3, rect.top + 3));
                ::ReleaseCapture();
            }
        }
        // States: automatic colours, hidden tab + new tab, bold, border 0.
        const int x = 2 * (kTabCellWidth + 10) + 5;
        const int y = modesTop + (kTabCellHeight + kCaption);
        CRuzaTabWnd* states = AddTabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_TOP, x, y,
                                      L"auto colours, hidden tab 2, new tab, bold", FALSE);
        states->EnableAutoColor(TRUE);
        states->ShowTab(2, FALSE);
        states->EnableNewTab(TRUE);
        states->SetActiveTabBoldFont(TRUE);
        m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }
    HWND GetSafeHwnd() const { return m_wnd.GetSafeHwnd(); }
    // Closes the children before their parent, and the icon after the tabs that show it. The
    // handle checks and the cleared m_icon let a second call do nothing.
    void DestroyWindow() {
        for (auto& tabs : m_tabs)
            if (tabs->GetSafeHwnd() != nullptr) tabs->DestroyWindow();
        for (auto& label : m_labels)
            if (label->GetSafeHwnd() != nullptr) label->DestroyWindow();
        if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.DestroyWindow();
        if (m_icon != nullptr) ::DestroyIcon(m_icon);
        m_icon = nullptr;
    }

private:
    // Puts a caption with a tab window 92 high under it, which leaves 4 pixels before the next
    // row. m_tabs owns the object; the returned pointer stays good as the vector grows, because
    // only the unique_ptr moves.
    CRuzaTabWnd* AddTabs(int style, int location, int x, int y, const wchar_t* caption, BOOL closeButton) {
        auto label = std::make_unique<CWnd>();
        label->Create(L"STATIC", caption, WS_CHILD | WS_VISIBLE, CRect(x, y, x + kTabCellWidth, y + kCaption), &m_wnd,
                      0xFFFF);
        // The label borrows this font and does not own it. A change of look makes the font anew,
        // so the look must be active before Build.
        label->SendMessage(WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), FALSE);
        m_labels.push_back(std::move(label));
        auto tabs = std::make_unique<CRuzaTabWnd>();
        const CRect rect(x, y + kCaption, x + kTabCellWidth, y + kCaption + kTabCellHeight - 4);
        // The size is read before the push, so the ids run 100, 101 and so on without a repeat.
        tabs->Create(style, rect, &m_wnd, 100 + (UINT)m_tabs.size(), location, closeButton);
        const wchar_t* const labels[] = {L"Document", L"Pages", L"Fonts && images", L"Structure", L"Log"};
        for (const wchar_t* text : labels) {
            auto* page = new CWnd;
            page->CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), text,
                           WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, tabs->GetSafeHwnd(), nullptr);
            tabs->AddTab(page, text);
        }
        tabs->SetActiveTab(1);
        m_tabs.push_back(std::move(tabs));
        return m_tabs.back().get();
    }

    CWnd m_wnd;
    HICON m_icon = nullptr;
    std::vector<std::unique_ptr<CRuzaTabWnd>> m_tabs;
    std::vector<std::unique_ptr<CWnd>> m_labels;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    if (!TavRegisterControlClasses()) return 1;
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    // The exit code is 1 if at least one picture failed.
    return looksheets::CaptureInAllLooks<CTabSheet>(path, kTabSheetWidth, kTabSheetHeight, kTabTitleHeight);
}

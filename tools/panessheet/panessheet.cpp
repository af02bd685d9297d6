// Shows the panes of the layer in each look that is built: the caption bar
// (plain, with a bitmap-free icon, bold and hyperlink parts, a drop-down
// button; and the message-bar look with its close button) and the outlook
// bar in classic mode (with scroll buttons) and in navigation-pane mode
// (caption, splitter, button stack and the toolbar of the pages left over);
// saves them as one PNG for a person to look at; a second picture
// (<out>-options.png) has the navigation pane's options dialog open.
// Usage: panessheet [out.png]   (default: panessheet.png in the build folder)
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/panes/RuzaOutlookOptionsDlg.h"
#include "ui/controls/RuzaExCheckList.h"
#include "res/ruza_outlook.h"
#include "ui/panes/RuzaOutlookWnd.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// AddCaption and AddOutlook get rectangles placed by hand inside this 760 by 420 area: the
// furthest right edge is 755 and the lowest bottom 410. A change of size here moves none of them.
constexpr int kPanesSheetWidth = 760;
constexpr int kPanesSheetHeight = 420;
constexpr int kPanesTitleHeight = 20;

// Draws a filled square with a transparent two-pixel border; for size 16 the square is 12 by 12,
// starting at (2, 2). The caller owns the returned icon and has to destroy it, which
// CPanesSheet::DestroyWindow does.
HICON MakePanesSheetIcon(COLORREF clr, int size) {
    CClientDC screen(nullptr);
    CBitmap color, mask;
    // Made from the screen DC because a new memory DC still holds a one-by-one monochrome bitmap,
    // and a bitmap compatible with that would be monochrome too.
    color.CreateCompatibleBitmap(&screen, size, size);
    mask.CreateBitmap(size, size, 1, 1, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&color);
    dc.FillSolidRect(0, 0, size, size, RGB(0, 0, 0));
    dc.FillSolidRect(2, 2, size - 4, size - 4, clr);
    dc.SelectObject(&mask);
    // White mask bits keep the background and black ones show the colour bitmap. The border of the
    // colour bitmap was painted black because Windows XORs it with the background there, and black
    // changes nothing.
    dc.FillSolidRect(0, 0, size, size, RGB(255, 255, 255));
    dc.FillSolidRect(2, 2, size - 4, size - 4, RGB(0, 0, 0));
    // Takes the mask out of the DC before the icon is built from it; the colour bitmap already
    // left when the mask was selected.
    dc.SelectObject(old);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = (HBITMAP)color.GetSafeHandle();
    info.hbmMask = (HBITMAP)mask.GetSafeHandle();
    // The system copies both bitmaps into the icon, so the local CBitmap objects may delete theirs
    // on return.
    return ::CreateIconIndirect(&info);
}

// Not a window itself: it owns the host window m_wnd, the bars on it and the two icons they share.
// Build creates all of it and DestroyWindow takes it down in an order that keeps each handle alive
// while something may still use it.
class CPanesSheet {
public:
    BOOL Build() {
        // The class brush is a system colour index plus one, the form Windows expects in place of
        // a real brush handle. WS_CLIPCHILDREN stops the host's background from being painted over
        // the bars.
        if (!m_wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), L"Panes",
                            WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kPanesSheetWidth, kPanesSheetHeight, nullptr,
                            nullptr))
            return FALSE;
        // Both icons have to exist before the first AddCaption or AddOutlook, since those hand the
        // handles on to bars, tabs and buttons.
        m_iconSmall = MakePanesSheetIcon(RGB(40, 120, 200), 16);
        m_iconLarge = MakePanesSheetIcon(RGB(200, 120, 40), 32);

        // Caption bars.
        AddCaption(CRect(5, 5, 755, 40), FALSE, L"Repair finished: <b>3 pages</b> rebuilt, see <a>the log</a>.",
                   L"Options", CRuzaCaptionBar::ALIGN_RIGHT, TRUE);
        AddCaption(CRect(5, 50, 755, 90), TRUE, L"The file was opened read-only. <a>Why?</a>", L"Enable editing",
                   CRuzaCaptionBar::ALIGN_LEFT, FALSE);

        // Outlook bars: classic with scroll buttons, navigation pane.
        CRuzaOutlookBar* classic = AddOutlook(CRect(5, 100, 245, 410), FALSE, 4);
        classic->GetOutlookWnd()->EnableScrollButtons(TRUE, TRUE, TRUE);
        // Tabs count from zero, so this opens "Repairs", the second page.
        classic->GetOutlookWnd()->SetActiveTab(1);
        CRuzaOutlookBar* navigation = AddOutlook(CRect(260, 100, 500, 410), TRUE, 5);
        // Kept for COutlookOptionsSheet, which builds its dialog on this bar. The pointer is
        // borrowed from m_bars and is valid only until DestroyWindow clears that vector.
        m_navigation = navigation;
        navigation->GetOutlookWnd()->ShowFewerButtons();
        navigation->GetOutlookWnd()->ShowFewerButtons();
        // A classic bar with a scrolled pane and its two arrows.
        CRuzaOutlookBar* scrolled = AddOutlook(CRect(515, 100, 755, 410), FALSE, 2);
        // The cast gives null when the tab's window is of another class, and the scroll is then
        // left out.
        if (auto* pane = DYNAMIC_DOWNCAST(CRuzaOutlookBarPane, scrolled->GetOutlookWnd()->GetTabWnd(0)))
            pane->ScrollDown();
        // Paints the host and its children before Build returns instead of waiting for paint
        // messages.
        m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }
    HWND GetSafeHwnd() const { return m_wnd.GetSafeHwnd(); }
    // Destroys the windows while their C++ objects still exist, then the objects, then the host
    // and last the icons that the bars were given. A second call finds empty vectors and null
    // handles and does nothing.
    void DestroyWindow() {
        for (auto& bar : m_captions)
            if (bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
        for (auto& bar : m_bars)
            if (bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
        m_bars.clear();
        m_panes.clear();
        m_captions.clear();
        if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.DestroyWindow();
        // Loops over the addresses of the members, so that the members themselves are set to null
        // and not copies of them.
        for (HICON* icon : {&m_iconSmall, &m_iconLarge}) {
            if (*icon != nullptr) ::DestroyIcon(*icon);
            *icon = nullptr;
        }
    }

protected:
    CRuzaOutlookBar* m_navigation = nullptr;
    CWnd m_wnd;

private:
    void AddCaption(CRect rect, BOOL messageBar, const wchar_t* text, const wchar_t* button,
                    CRuzaCaptionBar::BarElementAlignment buttonAlign, BOOL dropDown) {
        auto bar = std::make_unique<CRuzaCaptionBar>();
        // The control id comes from the number of bars so far: 0xE900 for the first, 0xE901 for
        // the second.
        bar->Create(WS_CHILD | WS_VISIBLE | CBRS_TOP, &m_wnd, 0xE900 + (UINT)m_captions.size(), -1, messageBar);
        bar->SetIcon(m_iconSmall);
        bar->SetButton(button, 0x8100, buttonAlign, dropDown);
        bar->SetText(text);
        // Sizing takes two passes: the bar first gets its final width, then the layout is
        // calculated, and the second call replaces the height of the rectangle with the one the
        // bar reports. The rectangle's height is therefore only a starting value.
        bar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        bar->CalcFixedLayout(TRUE, TRUE);
        bar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), bar->GetBarHeight(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
        m_captions.push_back(std::move(bar));
    }
    // Returns a pointer that m_bars owns. It stays valid when later calls make the vector grow,
    // because only the unique_ptrs move and not the bars.
    CRuzaOutlookBar* AddOutlook(CRect rect, BOOL navigation, int pages) {
        auto bar = std::make_unique<CRuzaOutlookBar>();
        bar->Create(L"Outlook", &m_wnd, rect, 0xEA00 + (UINT)m_bars.size(), WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0);
        bar->SetMode2003(navigation);
        bar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        const wchar_t* const names[] = {L"Documents", L"Repairs", L"Fonts", L"Structure", L"Log"};
        CRuzaOutlookWnd* wnd = bar->GetOutlookWnd();
        for (int i = 0; i < pages; ++i) {
            auto pane = std::make_unique<CRuzaOutlookBarPane>();
            // Ids run on over all bars, as m_panes holds the panes of each: with 4, 5 and 2 pages
            // they go from 0xEB00 to 0xEB0A.
            pane->Create(wnd, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xEB00 + (UINT)m_panes.size(), 0);
            pane->SetOwnImageList(TRUE);
            pane->EnableTextLabels(TRUE);
            // Six buttons per page, labelled for example "Fonts 1" to "Fonts 6". The command ids
            // 0x8200 to 0x8205 repeat on every page.
            for (int b = 0; b < 6; ++b) {
                CString label;
                label.Format(L"%s %d", names[i % 5], b + 1);
                pane->AddButtonWithIcon(m_iconLarge, label, 0x8200 + b);
            }
            pane->SetWindowText(names[i % 5]);
            // The tab gets a plain pointer; the object itself moves to m_panes below and has to
            // outlive its use by the bar.
            wnd->AddTab(pane.get(), names[i % 5], (UINT)-1, FALSE);
            wnd->SetTabHicon(i, m_iconSmall);
            m_panes.push_back(std::move(pane));
        }
        wnd->RecalcLayout();
        m_bars.push_back(std::move(bar));
        return m_bars.back().get();
    }

    HICON m_iconSmall = nullptr;
    HICON m_iconLarge = nullptr;
    std::vector<std::unique_ptr<CRuzaCaptionBar>> m_captions;
    std::vector<std::unique_ptr<CRuzaOutlookBarPane>> m_panes;
    // Declared after m_panes so that the bars are also destroyed before the panes when the
    // destructor does the work, the same order as in DestroyWindow.
    std::vector<std::unique_ptr<CRuzaOutlookBar>> m_bars;
};

// The same panes with the navigation pane's options dialog open over them
// (its page list, the second page unchecked).
class COutlookOptionsSheet : public CPanesSheet {
public:
    // Hides the base method and does not override it, as nothing here is virtual. This version
    // runs because the capture template is instantiated with this class.
    BOOL Build() {
        if (!CPanesSheet::Build() || m_navigation == nullptr) return FALSE;
        m_options = std::make_unique<CRuzaOutlookOptionsDlg>(*m_navigation->GetOutlookWnd());
        // Create opens the dialog modeless and returns at once; a modal one would hold up Build
        // until somebody closed it.
        if (!m_options->Create(IDD_RUZA_OUTLOOK_OPTIONS, &m_wnd)) return FALSE;
        m_options->SetWindowPos(&CWnd::wndTop, 300, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        CRuzaExCheckList& list = m_options->GetPageList();
        // Index 1 exists only with two pages or more; the navigation bar is built with five.
        if (list.GetCount() > 1) {
            list.SetCheck(1, 0);
            list.SetCurSel(1);
        }
        m_options->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }
    // Copies an area the size of the panes' own sheet, 760 by 420, so the dialog has to lie within
    // it to be seen whole.
    void CaptureInto(CDC& sheet, int top) {
        looksheets::Pump();
        looksheets::CopyComposedScreen(sheet, top, kPanesSheetWidth, kPanesSheetHeight);
    }
    // The dialog goes first because it was constructed with a reference to the outlook window,
    // which the base call destroys.
    void DestroyWindow() {
        if (m_options && m_options->GetSafeHwnd() != nullptr) m_options->DestroyWindow();
        m_options.reset();
        CPanesSheet::DestroyWindow();
    }

private:
    std::unique_ptr<CRuzaOutlookOptionsDlg> m_options;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    if (!TavRegisterControlClasses()) return 1;
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    int result = looksheets::CaptureInAllLooks<CPanesSheet>(path, kPanesSheetWidth, kPanesSheetHeight, kPanesTitleHeight);
    // Combined with |= so that the second picture is made even if the first fails, and a nonzero
    // result of either reaches the exit code.
    result |= looksheets::CaptureInAllLooks<COutlookOptionsSheet>(looksheets::BesidePath(path, L"options"), kPanesSheetWidth,
                                                                  kPanesSheetHeight, kPanesTitleHeight);
    return result;
}

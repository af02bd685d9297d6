// Shows the customize sheet open on each of its pages, once per look, and
// the toolbar name dialog: the Commands page with a category and a command
// chosen, the Toolbars page with the frame's bars, the Tools page with two
// tools, the Keyboard page with a command and its keys, the Menu page, the
// Mouse page with its views, the Options page. The sheet is a real
// top-level window; each page is taken from the composed screen and set
// beside the others, four to a row of the picture.
// Usage: customizepagessheet [out.png]   (default: customizepagessheet.png in
//        the build folder; the second four panels go to <out>-more.png)
#include "res/ruza_customize.h"
#include "ui/customize/RuzaCustomizePage.h"
#include "ui/customize/RuzaKeyboardPage.h"
#include "ui/customize/RuzaMenuPage.h"
#include "ui/customize/RuzaMousePage.h"
#include "ui/customize/RuzaOptionsPage.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "ui/customize/RuzaToolsPage.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/customize/ToolbarNameDlg.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaMouseManager.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "../sheetcommon/LookSheets.h"

#include "controls/controls.h"
#include "ole/ole.h"
#include "user/display.h"

#include <memory>
#include <string>

namespace {

constexpr int kPanelWidth = 452;  // the sheet is 447 wide
constexpr int kPanelHeight = 420;
constexpr int kPanels = 4;
constexpr int kCustomizepagesSheetWidth = kPanels * kPanelWidth;
constexpr int kCustomizepagesTitleHeight = 20;

constexpr UINT kOpen = 57601, kSave = 57603, kPrint = 57607, kCopy = 57634, kPaste = 57637;
constexpr UINT kToolsDummy = 50000, kFirstTool = 50001, kLastTool = 50009;

// The frame's menu: File (Open, Save, Print) and Edit (Copy, Paste), the
// catalogue the pages list.
HMENU MakeSheetMenu() {
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, kOpen, _T("&Open...\tCtrl+O"));
    ::AppendMenu(file, MF_STRING, kSave, _T("&Save\tCtrl+S"));
    ::AppendMenu(file, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(file, MF_STRING, kPrint, _T("&Print...\tCtrl+P"));
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenu(edit, MF_STRING, kCopy, _T("&Copy\tCtrl+C"));
    ::AppendMenu(edit, MF_STRING, kPaste, _T("&Paste\tCtrl+V"));
    HMENU bar = ::CreateMenu();
    ::AppendMenu(bar, MF_POPUP, (UINT_PTR)file, _T("&File"));
    ::AppendMenu(bar, MF_POPUP, (UINT_PTR)edit, _T("&Edit"));
    return bar;
}

// What the pages show beyond the frame: user tools, mouse views, context
// menus and the keyboard manager, made once for the program.
struct SheetManagers {
    CRuzaUserToolsManager tools{kToolsDummy, kFirstTool, kLastTool};
    CRuzaMouseManager mouse;
    CRuzaContextMenuManager menus;
    SheetManagers() {
        CRuzaAcceleratorManager::InitKeyboardManager(TRUE);
        const struct {
            const wchar_t* label;
            const wchar_t* command;
        } entries[] = {{L"Text editor", L"/usr/bin/editor"}, {L"Checker", L"/usr/bin/check"}};
        for (const auto& entry : entries) {
            CRuzaUserTool* tool = tools.CreateNewTool();
            if (tool == nullptr) continue;
            tool->m_strLabel = entry.label;
            tool->SetCommand(entry.command);
            tool->m_strArguments = _T("$(FilePath)");
        }
        mouse.AddView(1, _T("Document"), IDI_RUZA_USER_TOOL);
        mouse.AddView(2, _T("Page list"), IDI_RUZA_USER_TOOL_ADDRESS);
        // The bars' pictures: Open, Save, Print, then Copy and Paste.
        CRuzaToolBarImages& images = CRuzaToolBar::GetImages();
        images.SetImageSize(CSize(16, 16));
        images.SetTransparentColor(RGB(192, 192, 192));
        const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 140, 60), RGB(40, 80, 200), RGB(220, 160, 20),
                                    RGB(130, 60, 170)};
        for (const COLORREF colour : colours) {
            HBITMAP picture = looksheets::DiamondPicture(colour, 6);
            images.AddImage(picture);
            ::DeleteObject(picture);
        }
        mouse.SetCommandForDblClick(1, kOpen);
    }
};

SheetManagers& Managers() {
    static SheetManagers managers;
    return managers;
}

// The frame the sheet customizes, with two toolbars, and the sheet. Part 0
// shows Commands, Toolbars, Tools and Keyboard; part 1 Menu, Mouse, Options
// and the toolbar name dialog.
template <int Part>
class CCustomizePages {
public:
    BOOL Build() {
        Managers();
        m_frame = new CRuzaFrameWnd;
        m_menu = MakeSheetMenu();
        if (!m_frame->Create(looksheets::FrameClass(), _T("Customize"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)))
            return FALSE;
        m_frame->m_hMenuDefault = m_menu;
        m_frame->EnableDocking(CBRS_ALIGN_ANY);
        m_frame->SetUserToolbarIds(0xE800, 0xE803);
        const UINT standard[] = {kOpen, kSave, 0, kPrint};
        const UINT edit[] = {kCopy, kPaste};
        if (!m_standard.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7001)) return FALSE;
        m_standard.SetButtons(standard, 4);
        m_standard.SetWindowText(_T("Standard"));
        if (!m_edit.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7002)) return FALSE;
        m_edit.SetButtons(edit, 2);
        for (int i = 0; i < 2; ++i) m_edit.GetButton(i)->SetImage(3 + i);
        m_edit.SetWindowText(_T("Edit"));
        m_sheet = new CRuzaToolbarCustomize(m_frame, TRUE,
                                            RUZA_CUSTOMIZE_MENU_SHADOWS | RUZA_CUSTOMIZE_TEXT_LABELS |
                                                RUZA_CUSTOMIZE_MENU_ANIMATIONS | RUZA_CUSTOMIZE_NOHELP);
        m_sheet->EnableUserDefinedToolbars(TRUE);
        if (!m_sheet->Create()) {
            delete m_sheet;
            m_sheet = nullptr;
            return FALSE;
        }
        m_sheet->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        return TRUE;
    }

    void CaptureInto(CDC& sheet, int top) {
        int x = 0;
        for (CPropertyPage* page : Pages()) {
            if (page == nullptr || !m_sheet->SetActivePage(page)) {
                sheet.TextOut(x + 4, top + 4, _T("(page not shown)"));
            } else {
                Fill(page);
                CaptureWindow(sheet, x, top, m_sheet);
            }
            x += kPanelWidth;
        }
        if constexpr (Part == 1) {
            // The toolbar name dialog, over its own place.
            m_sheet->ShowWindow(SW_HIDE);
            CToolbarNameDlg name(m_frame);
            name.m_strToolbarName = _T("My tools");
            if (name.Create(IDD_RUZA_TOOLBAR_NAME, m_frame)) {
                name.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
                name.SetDlgItemText(IDC_RUZA_TOOLBAR_NAME, _T("My tools"));
                CaptureWindow(sheet, x, top, &name);
                name.DestroyWindow();
            }
        }
    }

    void DestroyWindow() {
        if (m_sheet != nullptr && ::IsWindow(m_sheet->GetSafeHwnd())) m_sheet->DestroyWindow();  // deletes itself
        m_sheet = nullptr;
        if (m_edit.GetSafeHwnd() != NULL) m_edit.DestroyWindow();
        if (m_standard.GetSafeHwnd() != NULL) m_standard.DestroyWindow();
        if (m_frame != nullptr && ::IsWindow(m_frame->GetSafeHwnd())) {
            m_frame->m_hMenuDefault = NULL;
            m_frame->DestroyWindow();  // deletes itself
        }
        m_frame = nullptr;
        if (m_menu != NULL) ::DestroyMenu(m_menu);
        m_menu = NULL;
    }
    HWND GetSafeHwnd() const { return m_sheet != nullptr ? m_sheet->GetSafeHwnd() : NULL; }

private:
    std::vector<CPropertyPage*> Pages() const {
        if constexpr (Part == 0)
            return {m_sheet->GetCommandsPage(), m_sheet->GetToolbarsPage(), m_sheet->GetToolsPage(),
                    m_sheet->GetKeyboardPage()};
        else
            return {m_sheet->GetMenuPage(), m_sheet->GetMousePage(), m_sheet->GetOptionsPage()};
    }

    // A page as a user finds it after a click or two: a list entry chosen.
    void Fill(CPropertyPage* page) {
        looksheets::Pump();
        if (page == m_sheet->GetCommandsPage() || page == m_sheet->GetKeyboardPage()) {
            // The first category's second command.
            for (CWnd* child = page->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
                TCHAR kind[32] = {};
                ::GetClassName(child->GetSafeHwnd(), kind, 32);
                if (CString(kind).CompareNoCase(_T("LISTBOX")) == 0 && child->SendMessage(LB_GETCOUNT) > 1) {
                    child->SendMessage(LB_SETCURSEL, 1);
                    page->SendMessage(WM_COMMAND, MAKEWPARAM(child->GetDlgCtrlID(), LBN_SELCHANGE),
                                      (LPARAM)child->GetSafeHwnd());
                }
            }
            if (page == m_sheet->GetKeyboardPage())
                page->SetDlgItemText(IDC_RUZA_KEYBOARD_NEW_KEY, _T("Ctrl+Shift+S"));
        } else if (page == m_sheet->GetToolsPage()) {
            if (auto& list = m_sheet->GetToolsPage()->GetToolsList(); list.GetCount() > 0) list.SelectItem(0);
        }
        looksheets::Pump();
    }

    static void CaptureWindow(CDC& sheet, int x, int top, CWnd* window) {
        window->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        looksheets::Pump();
        CRect rect;
        window->GetWindowRect(rect);
        rect.right = std::min(rect.right, rect.left + kPanelWidth - 4);
        rect.bottom = std::min(rect.bottom, rect.top + kPanelHeight);
        looksheets::CopyScreenArea(sheet, x, top, rect);
    }

    CRuzaFrameWnd* m_frame = nullptr;  // deletes itself with its window
    HMENU m_menu = NULL;
    CRuzaToolBar m_standard;
    CRuzaToolBar m_edit;
    CRuzaToolbarCustomize* m_sheet = nullptr;  // deletes itself with its window
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];  // generated by the build
}

int main(int argc, char** argv) {
    if (FAILED(OleInitialize(nullptr))) return 1;
    int result = looksheets::RunSheet<CCustomizePages<0>>(argc, argv, taviro_test::kDefaultOutput, kCustomizepagesSheetWidth,
                                                          kPanelHeight, kCustomizepagesTitleHeight);
    result |= looksheets::CaptureInAllLooks<CCustomizePages<1>>(
        looksheets::BesidePath(looksheets::SheetPath(argc, argv, taviro_test::kDefaultOutput), L"more"), kCustomizepagesSheetWidth,
        kPanelHeight, kCustomizepagesTitleHeight);
    OleUninitialize();
    return result;
}

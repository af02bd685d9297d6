// Shows the layer's dialogs once per look that is built: a resizable dialog
// in the look's style with its size grip, the same dialog in the platform's
// style, a dialog with a drop shadow, a backstage page with white content,
// a property sheet whose page has a header band, and an edit with its dialog
// popup open, and the colour dialog on its standard and its custom page; a
// second picture (-propsheets) shows the property sheet in each of its looks
// and the Back button's four pictures. Every window is a real
// top-level window; the screen under them is composed into one PNG for a
// person to look at.
// Usage: dialogsheet [out.png]   (default: dialogsheet.png in the build folder)
#include "ui/controls/RuzaColorDialog.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/frames/RuzaPropertySheetCtrl.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaPropertySheet.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/controls/RuzaStaticLayout.h"
#include "ui/toolbars/RuzaPopupMenu.h"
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

constexpr int kDialogSheetWidth = 1020;
constexpr int kDialogSheetHeight = 720;
constexpr int kDialogTitleHeight = 20;


// A dialog template in memory, sized in dialog units.
struct Template {
    alignas(4) WORD words[32] = {};
    Template(DWORD style, short cx, short cy) {
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = style;
        t->cx = cx;
        t->cy = cy;
    }
    DLGTEMPLATE* Get() { return reinterpret_cast<DLGTEMPLATE*>(words); }
};

// The children every sample dialog holds; pages have no buttons of their own.
void DialogAddControls(CWnd& dialog, int width, int height, bool buttons = true) {
    struct Item {
        const wchar_t* cls;
        const wchar_t* text;
        DWORD style;
        CRect rect;
    } const items[] = {
        // The combo's field (22 pixels with the regular font) ends a few
        // pixels above the group box's bottom line.
        {L"Button", L"Options", BS_GROUPBOX, CRect(8, 6, width - 8, 92)},
        {L"Static", L"Name:", SS_LEFT, CRect(18, 24, 70, 40)},
        {L"Edit", L"Report", ES_AUTOHSCROLL | WS_BORDER, CRect(72, 22, width - 18, 42)},
        {L"Button", L"Keep a copy", BS_AUTOCHECKBOX, CRect(18, 45, 140, 63)},
        {L"ComboBox", L"", CBS_DROPDOWNLIST, CRect(18, 65, width - 18, 160)},
        {L"Button", L"OK", BS_DEFPUSHBUTTON, CRect(width - 150, height - 30, width - 82, height - 8)},
        {L"Button", L"Cancel", BS_PUSHBUTTON, CRect(width - 76, height - 30, width - 8, height - 8)},
    };
    UINT id = 100;
    for (const Item& item : items) {
        const bool pushButton = std::wstring(item.cls) == L"Button" &&
                                (item.style == BS_PUSHBUTTON || item.style == BS_DEFPUSHBUTTON);
        if (!buttons && pushButton) continue;
        HWND hwnd = ::CreateWindowExW(0, item.cls, item.text, WS_CHILD | WS_VISIBLE | item.style, item.rect.left,
                                      item.rect.top, item.rect.Width(), item.rect.Height(), dialog.GetSafeHwnd(),
                                      (HMENU)(UINT_PTR)id++, nullptr, nullptr);
        ::SendMessageW(hwnd, WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), FALSE);
        if (item.cls == std::wstring(L"ComboBox")) {
            ::SendMessageW(hwnd, CB_ADDSTRING, 0, (LPARAM)L"Every page");
            ::SendMessageW(hwnd, CB_SETCURSEL, 0, 0);
        }
    }
}

// A page of the sample sheet.
class CSamplePage : public CRuzaPropertyPage {
public:
    explicit CSamplePage(const wchar_t* title = L"General", short width = 140)
        : m_template(WS_CHILD | DS_CONTROL, width, 90) {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_template.Get();
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = title;
    }
    BOOL OnInitDialog() override {
        CRect client;
        GetClientRect(client);
        DialogAddControls(*this, client.Width(), client.Height(), false);
        return CRuzaPropertyPage::OnInitDialog();
    }

private:
    Template m_template;
};

// The dialog the edit drops in its popup (dialogpopup.rc), in the look's style.
constexpr UINT kPopupTemplate = 400;
class CSamplePopupDialog : public CRuzaDialog {
    DECLARE_DYNCREATE(CSamplePopupDialog)
public:
    CSamplePopupDialog() { EnableVisualManagerStyle(TRUE); }
};
IMPLEMENT_DYNCREATE(CSamplePopupDialog, CRuzaDialog)

// A sheet that writes its page's title into the header band.
class CSampleSheet : public CRuzaPropertySheet {
public:
    CSampleSheet() : CRuzaPropertySheet(_T("Property sheet")) {}
    void OnDrawPageHeader(CDC* dc, int page, CRect rect) override {
        dc->FillSolidRect(rect, GetGlobalData().colorButtonHighlight);
        dc->SetBkMode(TRANSPARENT);
        CFont* old = dc->SelectObject(&GetGlobalData().fontBold);
        rect.left += 8;
        dc->DrawText(page == 0 ? CString(_T("General: the header band of the page")) : CString(_T("Page")), rect,
                     DT_SINGLELINE | DT_VCENTER);
        dc->SelectObject(old);
    }
};

// Every window of one look, placed on the screen at the sheet's spots.
class CDialogSheet {
public:
    BOOL Build() {
        if (!m_backdrop.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), L"backdrop",
                                 WS_POPUP | WS_VISIBLE, 0, 0, kDialogSheetWidth, kDialogSheetHeight, nullptr, nullptr))
            return FALSE;
        // Look's style, caption and frame included, resizable with the
        // grip, the controls anchored.
        CRuzaDialog* styled = Dialog(L"Look's style, resizable", 10, 10, 140, 100, TRUE, TRUE);
        auto* layout = static_cast<CRuzaStaticLayout*>(styled->GetImpl().GetLayout());
        layout->AddAnchorById(100, 0, 3);
        layout->AddAnchorById(102, 0, 1);
        layout->AddAnchorById(104, 0, 1);
        layout->AddAnchorById(105, 3, 0);
        layout->AddAnchorById(106, 3, 0);
        CRect window;
        styled->GetWindowRect(window);
        styled->SetWindowPos(NULL, 0, 0, window.Width() + 20, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
        // The platform's resize erases the whole client area but draws again
        // only the children that moved: the others are drawn again here.
        styled->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The platform's own drawing of the same dialog.
        Dialog(L"Platform style", 270, 10, 140, 100, FALSE, FALSE);
        // The drop shadow a dialog with a drawn caption gets.
        CRuzaDialog* shadowed = Dialog(L"Drop shadow", 500, 16, 140, 82, TRUE, FALSE);
        m_shadow = std::make_unique<CRuzaShadowManager>(shadowed, FALSE);
        m_shadow->Create(CSize(6, 6), -1, -1, 0, 0);
        m_shadow->UpdatePosition();
        // A backstage page: content background of the look, no caption.
        CRuzaDialog* backstage = Dialog(L"", 500, 190, 140, 82, TRUE, FALSE, FALSE);
        backstage->GetImpl().EnableBackstageMode();
        backstage->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The property sheet with a header band over its page.
        m_sheet = std::make_unique<CSampleSheet>();
        m_page = std::make_unique<CSamplePage>();
        m_sheet->SetPageHeaderHeight(24);
        m_sheet->AddPage(m_page.get());
        m_sheet->EnableVisualManagerStyle(TRUE, TRUE);
        if (!m_sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0)) return FALSE;
        CRect sheetRect;
        m_sheet->GetWindowRect(sheetRect);
        // At the right edge, whole.
        m_sheet->SetWindowPos(NULL, std::min(730, kDialogSheetWidth - sheetRect.Width() - 10), 10, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER);
        m_sheet->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // An edit of a dialog with its dialog popup open, resizable; the
        // dialog tall enough for the popup to drop over its own body.
        Template hostTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU, 140, 90);
        m_dialogs.push_back(std::make_unique<CRuzaDialog>());
        CRuzaDialog* host = m_dialogs.back().get();
        host->EnableVisualManagerStyle(TRUE, TRUE);
        host->CreateIndirect(hostTemplate.Get(), nullptr);
        host->SetWindowText(L"Dialog popup");
        m_edit = std::make_unique<CRuzaEdit>();
        m_edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(8, 8, 190, 30), host, 200);
        m_edit->SetFont(&GetGlobalData().fontRegular);
        m_edit->SetWindowText(L"Report");
        m_edit->EnablePopupDialog(RUNTIME_CLASS(CSamplePopupDialog), kPopupTemplate, TRUE);
        host->EnableVisualManagerStyle(TRUE, TRUE);
        host->SetWindowPos(NULL, 270, 196, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        host->ShowWindow(SW_SHOWNA);
        host->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        m_edit->OnBrowse();
        if (CWnd* dialog = m_edit->GetPopupDlg()) {
            dialog->GetParent()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN |
                                                              RDW_UPDATENOW | RDW_FRAME);
        }
        // The colour dialog, modeless, on each of its two pages.
        for (int page = 0; page < 2; ++page) {
            m_colorDialogs.push_back(std::make_unique<CRuzaColorDialog>(RGB(40, 120, 200)));
            CRuzaColorDialog* colors = m_colorDialogs.back().get();
            if (!colors->Create(CRuzaColorDialog::kTemplateId, nullptr)) return FALSE;
            if (page == 1 && colors->GetSheet() != nullptr) colors->GetSheet()->SetActivePage(1);
            colors->SetWindowPos(NULL, 10 + page * 400, 370, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            colors->ShowWindow(SW_SHOWNA);
            colors->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        }
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) { looksheets::CopyComposedScreen(sheet, top, kDialogSheetWidth, kDialogSheetHeight); }
    void DestroyWindow() {
        m_shadow.reset();
        if (m_edit && m_edit->GetSafeHwnd() != NULL) m_edit->DestroyWindow();
        if (m_sheet && m_sheet->GetSafeHwnd() != NULL) m_sheet->DestroyWindow();
        for (auto& d : m_dialogs)
            if (d->GetSafeHwnd() != NULL) d->DestroyWindow();
        for (auto& d : m_colorDialogs)
            if (d->GetSafeHwnd() != NULL) d->DestroyWindow();
        m_backdrop.DestroyWindow();
    }

private:
    CRuzaDialog* Dialog(const wchar_t* title, int x, int y, short cx, short cy, BOOL styled, BOOL resizable,
                        BOOL caption = TRUE) {
        Template t(WS_POPUP | (caption ? WS_CAPTION | WS_SYSMENU : WS_BORDER), cx, cy);
        m_dialogs.push_back(std::make_unique<CRuzaDialog>());
        CRuzaDialog* dialog = m_dialogs.back().get();
        if (styled) dialog->EnableVisualManagerStyle(TRUE, caption);
        if (resizable) dialog->EnableLayout(TRUE, NULL, TRUE);
        dialog->CreateIndirect(t.Get(), nullptr);
        dialog->SetWindowText(title);
        CRect client;
        dialog->GetClientRect(client);
        DialogAddControls(*dialog, client.Width(), client.Height());
        if (styled) dialog->EnableVisualManagerStyle(TRUE, caption);
        dialog->SetWindowPos(NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog->ShowWindow(SW_SHOWNA);
        dialog->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        return dialog;
    }

    CWnd m_backdrop;
    std::vector<std::unique_ptr<CRuzaDialog>> m_dialogs;
    std::unique_ptr<CRuzaShadowManager> m_shadow;
    std::unique_ptr<CSampleSheet> m_sheet;
    std::unique_ptr<CSamplePage> m_page;
    std::unique_ptr<CRuzaEdit> m_edit;
    std::vector<std::unique_ptr<CRuzaColorDialog>> m_colorDialogs;
};


// The Back button's four pictures (disabled, normal, highlighted,
// pressed) drawn twice their size, from the sheet's strip.
class CBackStates : public CWnd {
public:
    CRuzaPropertySheet* m_pSheet = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, GetGlobalData().colorButtonFace);
        dc.SetBkMode(TRANSPARENT);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        dc.DrawText(CString(L"Back button: disabled, normal, highlighted, pressed"), CRect(8, 4, client.right, 22),
                    DT_SINGLELINE);
        dc.SelectObject(old);
        if (m_pSheet == nullptr) return 0;
        CRuzaToolBarImages& images = m_pSheet->GetBackImages();
        for (int state = 0; state < images.GetCount(); ++state) {
            const CRect place(8 + state * 44, 28, 8 + state * 44 + 25, 53);
            images.DrawAligned(&dc, place, state, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignNear,
                               CRect(), 255);
        }
        return 0;
    }
};

constexpr int kSheetsWidth = 1600;
constexpr int kSheetsHeight = 760;

// The property sheet in each of its eight looks, in the look's style.
class CPropertySheetsPage {
public:
    BOOL Build() {
        if (!m_backdrop.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), L"backdrop",
                                 WS_POPUP | WS_VISIBLE, 0, 0, kSheetsWidth, kSheetsHeight, nullptr, nullptr))
            return FALSE;
        static const wchar_t* const kNames[] = {L"Tabs", L"Outlook bar", L"Tree", L"Notebook tabs",
                                                L"List", L"Wizard", L"Aero wizard", L"Pointer tabs"};
        int x = 0, y = 0, rowHeight = 0;
        for (int look = 0; look < 8; ++look) {
            auto sheet = std::make_unique<CRuzaPropertySheet>(kNames[look]);
            sheet->SetLook(look, look == CRuzaPropertySheet::PropSheetLook_List ? -1 : 110);
            sheet->EnableVisualManagerStyle(TRUE, TRUE);
            CRuzaPropSheetCategory* category = nullptr;
            if (look == CRuzaPropertySheet::PropSheetLook_Tree) category = sheet->AddTreeCategory(L"Document");
            if (look == CRuzaPropertySheet::PropSheetLook_List) sheet->AddListCaption(L"Settings", 0);
            for (const wchar_t* title : {L"General", L"Layout", L"Advanced"}) {
                // Wide enough for the three tabs of every tab look.
                m_pages.push_back(std::make_unique<CSamplePage>(title, 175));
                if (category != nullptr && title != std::wstring(L"Advanced"))
                    sheet->AddPageToTree(category, m_pages.back().get());
                else
                    sheet->AddPage(m_pages.back().get());
            }
            if (!sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0)) return FALSE;
            if (look >= CRuzaPropertySheet::PropSheetLook_Wizard && look <= CRuzaPropertySheet::PropSheetLook_AeroWizard) {
                sheet->SetActivePage(1);
                sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
            }
            CRect window;
            sheet->GetWindowRect(window);
            if (x + window.Width() > kSheetsWidth) {
                x = 0;
                y += rowHeight + 6;
                rowHeight = 0;
            }
            sheet->SetWindowPos(NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            x += window.Width() + 6;
            rowHeight = std::max(rowHeight, window.Height());
            m_sheets.push_back(std::move(sheet));
        }
        // Through the windows' message filters, as the application's loop
        // runs them: the wizards restyle their buttons after the posted
        // button change there.
        looksheets::Pump();
        // The Back button's pictures under the last row, as wide as their title.
        m_states.m_pSheet = m_sheets[CRuzaPropertySheet::PropSheetLook_AeroWizard].get();
        if (!m_states.CreateEx(0, AfxRegisterWndClass(0), L"states", WS_POPUP | WS_VISIBLE, 0, y + rowHeight + 6, 360,
                               62, nullptr, nullptr))
            return FALSE;
        for (auto& sheet : m_sheets)
            sheet->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) { looksheets::CopyComposedScreen(sheet, top, kSheetsWidth, kSheetsHeight); }
    void DestroyWindow() {
        m_states.DestroyWindow();
        for (auto& sheet : m_sheets)
            if (sheet->GetSafeHwnd() != NULL) sheet->DestroyWindow();
        m_sheets.clear();
        m_pages.clear();
        m_backdrop.DestroyWindow();
    }

private:
    CWnd m_backdrop;
    CBackStates m_states;
    std::vector<std::unique_ptr<CRuzaPropertySheet>> m_sheets;
    std::vector<std::unique_ptr<CSamplePage>> m_pages;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];  // generated by the build
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;

    const int dialogs = looksheets::CaptureInAllLooks<CDialogSheet>(path, kDialogSheetWidth, kDialogSheetHeight, kDialogTitleHeight);
    if (dialogs != 0) return dialogs;
    // The property sheet's looks go to a second picture beside the first.
    std::wstring sheets = path;
    const size_t dot = sheets.rfind(L'.');
    sheets.insert(dot == std::wstring::npos ? sheets.size() : dot, L"-propsheets");
    return looksheets::CaptureInAllLooks<CPropertySheetsPage>(sheets, kSheetsWidth, kSheetsHeight,
                                                                kDialogTitleHeight);
}

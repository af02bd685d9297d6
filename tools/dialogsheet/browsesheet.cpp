// Shows the layer's folder browser in each look: the shell manager's
// browser open over a frame, starting in a folder of its own with two
// sub-folders, taken from the screen while its modal loop runs; beside it
// the ribbon customization's command list filled with commands.
// Usage: browsesheet [out.png]   (default: browsesheet.png in the build folder)
#include "ui/foundation/RuzaShellManager.h"
#include "ui/ribbon/RuzaRibbonCommandsListBox.h"
#include "../sheetcommon/LookSheets.h"

#include "afx/docview.h"
#include "controls/controls.h"
#include "user/display.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kBrowseSheetWidth = 760;
constexpr int kBrowseSheetHeight = 440;
constexpr int kBrowseTitleHeight = 20;

// The sheet's own folder in the temporary folder, made once: the browser
// starts in its "Repairs" (two sub-folders), so that the rows it shows
// around that are the sheet's own folders, not what else lies there.
std::filesystem::path SampleRoot() {
    static const std::filesystem::path root = [] {
        std::error_code error;
        return std::filesystem::temp_directory_path(error) /
               ("taviro-browsesheet-" + std::to_string(::GetCurrentProcessId()));
    }();
    return root;
}

std::wstring SampleFolder() {
    static const std::wstring folder = [] {
        std::error_code error;
        const std::filesystem::path start = SampleRoot() / "Repairs";
        for (const char* name : {"Damaged files", "Repaired files"})
            std::filesystem::create_directories(start / name, error);
        for (const char* name : {"Archive", "Contracts", "Drafts", "Invoices", "Letters", "Manuals", "Minutes", "Notes"})
            std::filesystem::create_directories(SampleRoot() / name, error);
        return start.wstring();
    }();
    return folder;
}

void RemoveSampleFolder() {
    std::error_code error;
    std::filesystem::remove_all(SampleRoot(), error);
}

class CBrowseSheet;
CBrowseSheet* g_sheet = nullptr;

class CBrowseSheet {
public:
    BOOL Build() {
        if (!m_owner.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), _T("Repairs"),
                              WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, kBrowseSheetWidth, kBrowseSheetHeight, nullptr, nullptr))
            return FALSE;
        // The ribbon customization's command list.
        m_commands = std::make_unique<CRuzaRibbonCommandsListBox>(nullptr, TRUE);
        if (!m_commands->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS,
                                CRect(520, 20, 740, 300), &m_owner, 0x7200))
            return FALSE;
        m_commands->SetFont(CFont::FromHandle((HFONT)GetGlobalData().fontRegular.GetSafeHandle()));
        for (LPCTSTR command : {_T("Open"), _T("Save"), _T("Repair"), _T("Compare"), _T("Print"), _T("Options")})
            m_commands->AddString(command);
        m_commands->SetCurSel(2);
        // The browser, taken from the screen while it runs.
        g_sheet = this;
        TavSetStdDialogResponder(&CBrowseSheet::Respond, nullptr);
        CRuzaShellManager shell;
        CString folder;
        shell.BrowseForFolder(folder, &m_owner, SampleFolder().c_str(), _T("Choose the folder of the repaired files"));
        looksheets::ShowStandardDialogs();
        g_sheet = nullptr;
        return m_shot.GetSafeHandle() != NULL;
    }
    void CaptureInto(CDC& sheet, int top) {
        CDC source;
        source.CreateCompatibleDC(&sheet);
        CBitmap* old = source.SelectObject(&m_shot);
        sheet.BitBlt(0, top, kBrowseSheetWidth, kBrowseSheetHeight, &source, 0, 0, SRCCOPY);
        source.SelectObject(old);
    }
    void DestroyWindow() {
        if (m_commands && m_commands->GetSafeHwnd() != NULL) m_commands->DestroyWindow();
        m_commands.reset();
        if (m_owner.GetSafeHwnd() != NULL) m_owner.DestroyWindow();
    }
    ~CBrowseSheet() { DestroyWindow(); }

private:
    // First call: let the browser run; second, with its window up: the
    // screen is kept, then the browser is cancelled.
    static int Respond(const TAVSTDDIALOG* request, TAVSTDANSWER*, void*) {
        if (request->hwndDialog == nullptr || g_sheet == nullptr) return TAVSD_SHOW;
        ::SetWindowPos(request->hwndDialog, HWND_TOP, 40, 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        looksheets::Pump();
        ::RedrawWindow(request->hwndDialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        CClientDC screen(nullptr);
        CDC shot;
        shot.CreateCompatibleDC(&screen);
        g_sheet->m_shot.CreateCompatibleBitmap(&screen, kBrowseSheetWidth, kBrowseSheetHeight);
        CBitmap* old = shot.SelectObject(&g_sheet->m_shot);
        looksheets::CopyComposedScreen(shot, 0, kBrowseSheetWidth, kBrowseSheetHeight);
        shot.SelectObject(old);
        ::PostMessage(request->hwndDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TAVSD_SHOW;
    }

    CWnd m_owner;
    std::unique_ptr<CRuzaRibbonCommandsListBox> m_commands;
    CBitmap m_shot;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];  // generated by the build
}

int main(int argc, char** argv) {
    const int result = looksheets::RunSheet<CBrowseSheet>(argc, argv, taviro_test::kDefaultOutput, kBrowseSheetWidth,
                                                          kBrowseSheetHeight, kBrowseTitleHeight);
    RemoveSampleFolder();
    return result;
}

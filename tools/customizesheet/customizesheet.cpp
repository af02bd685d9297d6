// Shows the customize dialogs' pieces once per look: a toolbar's "Add or
// Remove Buttons" entries (checked, one highlighted, the reset entry of a
// user toolbar disabled), the button appearance dialog with its list of
// user images, and the button image editor with its grid, palettes and
// preview. Every window is a real top-level window; the screen under them
// is composed into one PNG for a person to look at.
// Usage: customizesheet [out.png]   (default: customizesheet.png in the build folder)
#include "afx/controlbar.h"
#include "res/ruza_customize.h"
#include "ui/customize/ButtonAppearanceDlg.h"
#include "ui/customize/RuzaCustomizeMenuButton.h"
#include "ui/customize/RuzaImageEditDlg.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "../sheetcommon/LookSheets.h"

#include "controls/controls.h"
#include "user/display.h"

#include <memory>
#include <string>

namespace {

constexpr int kCustomizeSheetWidth = 1000;
constexpr int kCustomizeSheetHeight = 460;
constexpr int kCustomizeTitleHeight = 20;

constexpr UINT kCommands[] = {57600, 57601, 57603, 57607};  // new, open, save, print
const wchar_t* const kCustomizeNames[] = {L"New", L"Open", L"Save", L"Print"};

// A 16 x 16 face with a coloured diamond, the k-th of a few colours.
HBITMAP CustomizePicture(int k) {
    static const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 140, 60), RGB(40, 80, 200), RGB(220, 160, 20)};
    return looksheets::DiamondPicture(colours[k % 4], 5 - (k % 2));
}

class CCustomizeSheet {
public:
    BOOL Build() {
        // A user toolbar (its id in the frame's user range) with four buttons.
        m_frame = new CRuzaFrameWnd;
        if (!m_frame->Create(looksheets::FrameClass(), _T("Customize"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 212, 190))) return FALSE;
        m_frame->SetUserToolbarIds(0xE800, 0xE803);
        if (!m_bar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801)) return FALSE;
        m_bar.SetButtons(kCommands, 4);
        m_bar.GetButton(2)->m_bVisible = FALSE;

        m_images.SetImageSize(CSize(16, 16));
        for (int k = 0; k < 14; ++k) {
            HBITMAP picture = CustomizePicture(k);
            m_images.AddImage(picture);
            ::DeleteObject(picture);
        }

        // The add-or-remove entries, the second highlighted.
        CRuzaCustomizeMenuButton::m_pWndToolBar = &m_bar;
        m_popup = new CRuzaPopupMenu;
        for (int i = 0; i < 4; ++i) {
            CRuzaCustomizeMenuButton entry(kCommands[i], NULL, i, kCustomizeNames[i]);
            entry.SetItem(i, TRUE, FALSE);
            m_popup->InsertItem(entry);
        }
        CRuzaCustomizeMenuButton reset((UINT)-20, NULL, -1, _T("&Reset Toolbar"));
        reset.SetItem(CRuzaCustomizeMenuButton::kResetIndex, TRUE, FALSE);
        m_popup->InsertItem(reset);
        // The pointer away while the menu opens, then over the second entry:
        // a menu takes no move until the pointer has left where it opened,
        // and skips the first one.
        ::SetCursorPos(kCustomizeSheetWidth - 1, kCustomizeSheetHeight - 1);
        if (!m_popup->Create(m_frame, 10, 40, NULL, FALSE, TRUE)) return FALSE;
        CRuzaPopupMenuBar* entries = m_popup->GetMenuBar();
        const CPoint over = entries->GetButton(1)->m_rect.CenterPoint();
        CPoint screen = over;
        entries->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        for (int move = 0; move < 2; ++move) entries->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y + move));

        // The appearance dialog for the first button, user images chosen.
        CRuzaToolbarButton* button = m_bar.GetButton(0);
        button->m_strText = _T("New\tCtrl+N");
        button->m_bImage = TRUE;
        m_appearance = std::make_unique<CButtonAppearanceDlg>(button, &m_images, &m_bar, 0, FALSE);
        if (!m_appearance->Create(IDD_RUZA_BUTTON_APPEARANCE, m_frame)) return FALSE;
        m_appearance->SetWindowPos(NULL, 222, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        // The dialog paints first: the list draws at once on the clicks
        // below, and the dialog does not clip its children.
        m_appearance->UpdateWindow();
        m_appearance->SendDlgItemMessage(IDC_RUZA_APPEARANCE_USER_IMAGE, BM_CLICK);
        m_appearance->GetButtonsList().SelectButton(5);

        // The editor on a picture.
        m_editBitmap.Attach(CustomizePicture(2));
        m_editor = std::make_unique<CRuzaImageEditDlg>(&m_editBitmap, m_frame);
        if (!m_editor->Create(IDD_RUZA_EDIT_IMAGE, m_frame)) return FALSE;
        m_editor->SetWindowPos(NULL, 640, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        m_editor->SendMessage(WM_KICKIDLE);
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        looksheets::CopyComposedScreen(sheet, top, kCustomizeSheetWidth, kCustomizeSheetHeight);
    }
    void DestroyWindow() {
        if (m_editor && m_editor->GetSafeHwnd() != NULL) m_editor->DestroyWindow();
        if (m_appearance && m_appearance->GetSafeHwnd() != NULL) m_appearance->DestroyWindow();
        if (m_popup != nullptr && ::IsWindow(m_popup->GetSafeHwnd())) m_popup->DestroyWindow();
        m_bar.DestroyWindow();
        CRuzaCustomizeMenuButton::m_pWndToolBar = NULL;
        if (::IsWindow(m_frame->GetSafeHwnd())) m_frame->DestroyWindow();
    }
    HWND GetSafeHwnd() const { return m_frame != nullptr ? m_frame->GetSafeHwnd() : NULL; }

private:
    CRuzaFrameWnd* m_frame = nullptr;  // deletes itself with its window
    CRuzaToolBar m_bar;
    CRuzaToolBarImages m_images;
    CRuzaPopupMenu* m_popup = nullptr;  // deletes itself with its window
    std::unique_ptr<CButtonAppearanceDlg> m_appearance;
    CBitmap m_editBitmap;
    std::unique_ptr<CRuzaImageEditDlg> m_editor;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];  // generated by the build
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;
    return looksheets::CaptureInAllLooks<CCustomizeSheet>(path, kCustomizeSheetWidth, kCustomizeSheetHeight, kCustomizeTitleHeight);
}

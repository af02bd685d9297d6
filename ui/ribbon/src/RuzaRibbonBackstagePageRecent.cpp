// The backstage recent page: the documents column, the folders column when
// the flags show it, their anchors and the two captions drawn in the large
// font.
#include "res/ruza_ribbon.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/controls/RuzaStaticLayout.h"
#include "ui/ribbon/RuzaRibbonBackstagePageRecent.h"
#include "ui/foundation/RuzaVisualManager.h"

// Shows recently used documents as a dialog page and, when bit 1 of m_nFlags is set, recently used
// folders beside them; bit 2 gives the lists pin buttons. The flags are read once while the dialog
// initialises, to fill the lists and set the layout, so they must be set before the window is
// created. The caption painter reads bit 1 again each time it runs. Painting to the screen and
// printing into a caller's device context share that painter, so both give the same captions.
IMPLEMENT_DYNCREATE(CRuzaRibbonBackstagePageRecent, CRuzaDialog)

BEGIN_MESSAGE_MAP(CRuzaRibbonBackstagePageRecent, CRuzaDialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaRibbonBackstagePageRecent::OnPrintClient)
END_MESSAGE_MAP()

CRuzaRibbonBackstagePageRecent::CRuzaRibbonBackstagePageRecent(CWnd* parent)
    : CRuzaDialog(IDD_RUZA_RIBBON_RECENT_PAGE, parent) {
    // The mode is set in the constructor, long before OnInitDialog calls FillList on this list.
    m_wndFolders.SetFoldersMode(TRUE);
    EnableLayout(TRUE, NULL, TRUE);
    m_bUsesLibraryResources = TRUE;
}

CRuzaRibbonBackstagePageRecent::~CRuzaRibbonBackstagePageRecent() = default;

void CRuzaRibbonBackstagePageRecent::DoDataExchange(CDataExchange* pDX) {
    CRuzaDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_RECENT_FILES, m_wndFiles);
    // The folders list is attached whatever the flags say, because OnInitDialog measures its
    // window even when the column is about to be hidden.
    DDX_Control(pDX, IDC_RUZA_RECENT_FOLDERS, m_wndFolders);
}

BOOL CRuzaRibbonBackstagePageRecent::OnInitDialog() {
    // The base call runs the data exchange that attaches both list members to their controls, so
    // it must come before they are filled or measured.
    CRuzaDialog::OnInitDialog();
    const BOOL pins = (m_nFlags & 2) != 0;
    const BOOL folders = (m_nFlags & 1) != 0;
    m_wndFiles.EnablePinButtons(pins);
    m_wndFiles.FillList(NULL);
    auto* layout = DYNAMIC_DOWNCAST(CRuzaStaticLayout, GetImpl().GetLayout());
    using L = CRuzaStaticLayout;
    if (folders) {
        if (layout != NULL) {
            // The columns share extra width equally. If the dialog grows by 100 pixels, the
            // documents list takes 50 and the folders column moves right by 50 and widens by 50,
            // so the gap between them stays the same.
            layout->AddAnchorById(IDC_RUZA_RECENT_FILES, L::e_None, L::e_Both, CSize(100, 100), CSize(50, 100));
            layout->AddAnchorById(IDC_RUZA_RECENT_FILES_LINE, L::e_None, L::e_Horz, CSize(100, 100), CSize(50, 100));
        }
        m_wndFolders.EnablePinButtons(pins);
        m_wndFolders.FillList(NULL);
        if (layout != NULL) {
            layout->AddAnchorById(IDC_RUZA_RECENT_FOLDERS_CAPTION, L::e_Horz, L::e_None, CSize(50, 100));
            layout->AddAnchorById(IDC_RUZA_RECENT_FOLDERS_LINE, L::e_Horz, L::e_Horz, CSize(50, 100), CSize(50, 100));
            layout->AddAnchorById(IDC_RUZA_RECENT_FOLDERS, L::e_Horz, L::e_Both, CSize(50, 100), CSize(50, 100));
            layout->AddAnchorById(IDC_RUZA_RECENT_FOLDERS_RULE, L::e_Horz, L::e_Vert, CSize(50, 100), CSize(100, 100));
        }
    } else {
        // The documents column takes the folders column's room.
        CRect folderList;
        // Both rectangles stay in screen coordinates, since only their difference is used. With
        // the folders list ending at 620 and a control starting at 20, that control becomes 600
        // wide; its position and height are kept.
        m_wndFolders.GetWindowRect(folderList);
        for (UINT id : {IDC_RUZA_RECENT_FILES, IDC_RUZA_RECENT_FILES_LINE}) {
            CWnd* control = GetDlgItem(id);
            if (control == NULL) continue;
            CRect rect;
            control->GetWindowRect(rect);
            control->SetWindowPos(NULL, 0, 0, folderList.right - rect.left, rect.Height(),
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (layout != NULL) {
            // With a single column the documents list takes all of the extra width, hence 100
            // percent here against 50 above.
            layout->AddAnchorById(IDC_RUZA_RECENT_FILES, L::e_None, L::e_Both, CSize(100, 100), CSize(100, 100));
            layout->AddAnchorById(IDC_RUZA_RECENT_FILES_LINE, L::e_None, L::e_Horz, CSize(100, 100), CSize(100, 100));
        }
        for (UINT id : {IDC_RUZA_RECENT_FOLDERS_CAPTION, IDC_RUZA_RECENT_FOLDERS_LINE, IDC_RUZA_RECENT_FOLDERS,
                        IDC_RUZA_RECENT_FOLDERS_RULE}) {
            if (CWnd* control = GetDlgItem(id)) {
                // Disabled as well as hidden, so the unused column can take neither keyboard nor
                // mouse input.
                control->EnableWindow(FALSE);
                control->ShowWindow(SW_HIDE);
            }
        }
    }
    return TRUE;
}

// The static controls supply the text and the place of each caption, and a missing control is
// skipped. The mode, font and colour are put back at the end because the device context may belong
// to the sender of WM_PRINTCLIENT.
void CRuzaRibbonBackstagePageRecent::DrawCaptions(CDC* pDC) {
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(&GetGlobalData().fontLarge);
    const COLORREF oldColor = pDC->SetTextColor(CRuzaVisualManager::GetInstance()->GetStaticTextColor());
    for (UINT id : {IDC_RUZA_RECENT_FILES_CAPTION, IDC_RUZA_RECENT_FOLDERS_CAPTION}) {
        if (id == IDC_RUZA_RECENT_FOLDERS_CAPTION && (m_nFlags & 1) == 0) continue;
        CWnd* control = GetDlgItem(id);
        if (control == NULL) continue;
        CString text;
        control->GetWindowText(text);
        CRect rect;
        control->GetWindowRect(rect);
        ScreenToClient(rect);
        pDC->DrawText(text, rect, DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
    }
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
}

void CRuzaRibbonBackstagePageRecent::OnPaint() {
    // CPaintDC also validates the update region; without it Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    DrawCaptions(&dc);
}

LRESULT CRuzaRibbonBackstagePageRecent::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    // WM_PRINTCLIENT carries the device context in wParam and the PRF_ flags in lParam; without
    // PRF_CLIENT the client area was not asked for.
    if ((lParam & PRF_CLIENT) != 0) {
        CDC* dc = CDC::FromHandle((HDC)wParam);
        if (dc != NULL) DrawCaptions(dc);
    }
    return 0;
}

#include "app/QuillonView.h"

#include "app/ProductLinks.h"
#include "app/ProgressItem.h"
#include "app/QuillonApp.h"
#include "app/RepairRun.h"
#include "app/UseShGetFileInfo.h"
#include "app/WizardMessages.h"
#include "controls/commdlg.h"
#include "controls/dropfiles.h"
#include "controls/shell.h"
#include "core/com.h"
#include "core/fs.h"
#include "core/process.h"
#include "res/quillon_view.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaPrintPreviewView.h"
#include "ui/grid/RuzaGridItem.h"
#include "user/clipboard.h"

#include "ui/foundation/RuzaAppWorkspace.h"

#include <vector>

IMPLEMENT_DYNCREATE(CQuillonView, CView)

BEGIN_MESSAGE_MAP(CQuillonView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_DROPFILES()
    ON_COMMAND(CQuillonView::kRepairId, &CQuillonView::OnRepair)
    ON_COMMAND(CQuillonView::kMenuRepair, &CQuillonView::OnRepair)
    ON_COMMAND(CQuillonView::kSelectFilesId, &CQuillonView::OnSelectFiles)
    ON_COMMAND(CQuillonView::kMenuSelectFiles, &CQuillonView::OnSelectFiles)
    ON_COMMAND(CQuillonView::kRemoveFilesId, &CQuillonView::OnRemoveFiles)
    ON_COMMAND(CQuillonView::kMenuRemoveFiles, &CQuillonView::OnRemoveFiles)
    ON_COMMAND(CQuillonView::kBackId, &CQuillonView::OnBack)
    ON_COMMAND(CQuillonView::kStopId, &CQuillonView::OnStop)
    ON_COMMAND(CQuillonView::kFinishId, &CQuillonView::OnFinish)
    ON_UPDATE_COMMAND_UI(CQuillonView::kMenuSelectFiles, &CQuillonView::OnUpdateFileCommands)
    ON_UPDATE_COMMAND_UI(CQuillonView::kMenuRemoveFiles, &CQuillonView::OnUpdateFileCommands)
    ON_UPDATE_COMMAND_UI(CQuillonView::kMenuRepair, &CQuillonView::OnUpdateFileCommands)
    ON_COMMAND(ID_FILE_PRINT, &CQuillonView::OnFilePrint)
    ON_COMMAND(CQuillonView::kPrintDirect, &CQuillonView::OnFilePrint)
    ON_COMMAND(CQuillonView::kPrintPreview, &CQuillonView::OnPrintPreview)
    ON_MESSAGE(UM_QUERY_BUSY, &CQuillonView::OnQueryBusy)
    ON_MESSAGE(UM_PREPARE_REPAIR, &CQuillonView::OnPrepareRepair)
    ON_MESSAGE(UM_RUN_REPAIR, &CQuillonView::OnRepairFiles)
    ON_MESSAGE(UM_START_SELECT, &CQuillonView::OnAutoSelectFiles)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kViewInstructionBack = 0xE1FFFF;
constexpr COLORREF kViewPageBack = 0xF0F0F0;
// The banner is this high; the logo area is its right-hand end.
constexpr int kViewBannerHeight = 78;
constexpr int kViewLogoWidth = 170;
constexpr int kViewLogoHeight = 75;
constexpr int kViewLogoOffset = 173;
// Below this the logo goes to a fixed place and the strip is left out.
constexpr int kViewStripMinRight = 183;
constexpr int kViewNarrowLogoX = 445;
constexpr int kViewStripLeft = 270;
constexpr int kViewFooterOffset = 60;
constexpr int kViewBottomArea = 50;
constexpr UINT kViewTextMask = LVCFMT_LEFT;

constexpr LPCWSTR kViewFileFilter = L"PDF File(*.PDF)|*.PDF||";
constexpr DWORD kViewFileDialogFlags = 0x280206;  // overwrite prompt, hide read-only, multi-select, explorer, long names
constexpr UINT kViewFolderFlags = 0x4F9;
// The file selection's buffer grows no further than this (characters).
constexpr size_t kViewMaxSelectBuffer = 64u * 1024u * 1024u;

// " Select File(s)" and " Repair" in the first instruction text.
constexpr long kViewBoldSelectFirst = 6, kViewBoldSelectEnd = 21;
constexpr long kViewBoldRepairFirst = 81, kViewBoldRepairEnd = 88;

// The extension test of a listed path: the text after the last dot of its
// name is "pdf" in any letter case.
bool ViewHasPdfExtension(const CString& strPath) {
    const int nSlash = strPath.ReverseFind(L'\\');
    const int nDot = strPath.ReverseFind(L'.');
    if (nDot < 0 || nDot < nSlash) return false;
    return strPath.Mid(nDot + 1).CompareNoCase(L"pdf") == 0;
}

bool ViewIsNetworkPath(const CString& strPath) { return !strPath.IsEmpty() && strPath[0] == L'\\'; }

// The folder of a file's path, without its last backslash (a drive root
// keeps it).
CString ViewFolderOf(const CString& strPath) {
    const int nSlash = strPath.ReverseFind(L'\\');
    if (nSlash < 0) return CString();
    return strPath.Left(nSlash == 2 ? 3 : nSlash);
}

// What the folder dialog's callback knows: the folder it opens at and the
// folder chosen in it.
struct ViewBrowseState {
    CString strStart;
    CString strCurrent;
};

// Makes a folder and the folders above it that are missing.
bool ViewMakeFolderChain(const CString& strFolder) {
    if (::GetFileAttributesW(strFolder) != INVALID_FILE_ATTRIBUTES)
        return (::GetFileAttributesW(strFolder) & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const int nSlash = strFolder.ReverseFind(L'\\');
    if (nSlash > 2 && !ViewMakeFolderChain(strFolder.Left(nSlash))) return false;
    return ::CreateDirectoryW(strFolder, NULL) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// The folder dialog opens at the folder its caller gives. A typed folder
// the dialog cannot take keeps it open: a missing one is offered, made on
// Yes and chosen; anything else is named.
int CALLBACK ViewBrowseCallback(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData) {
    auto* pState = reinterpret_cast<ViewBrowseState*>(lpData);
    if (pState == NULL) return 0;
    switch (uMsg) {
    case BFFM_INITIALIZED:
        if (!pState->strStart.IsEmpty())
            ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, (LPARAM)(LPCWSTR)pState->strStart);
        return 0;
    case BFFM_SELCHANGED: {
        WCHAR szPath[MAX_PATH + 1] = {0};
        pState->strCurrent.Empty();
        if (lParam != 0 && ::SHGetPathFromIDListW((PCIDLIST_ABSOLUTE)lParam, szPath)) pState->strCurrent = szPath;
        return 0;
    }
    case BFFM_VALIDATEFAILEDW: {
        CString strTyped = (LPCWSTR)lParam;
        strTyped.Replace(L'/', L'\\');
        const bool bAbsolute = strTyped.GetLength() >= 2 && strTyped[1] == L':';
        CString strFull = bAbsolute || pState->strCurrent.IsEmpty()
                              ? strTyped
                              : WithTrailingBackslash(pState->strCurrent) + strTyped;
        while (strFull.GetLength() > 3 && strFull[strFull.GetLength() - 1] == L'\\')
            strFull = strFull.Left(strFull.GetLength() - 1);
        const bool bUsable = strFull.GetLength() >= 3 && strFull[1] == L':' && strFull[2] == L'\\' &&
                             strFull.GetLength() < MAX_PATH;
        if (bUsable && ::GetFileAttributesW(strFull) == INVALID_FILE_ATTRIBUTES) {
            if (::MessageBoxW(hwnd, strFull + L"\nThis folder does not exist.\nDo you want to create it?",
                              L"Browse For Folder", MB_YESNO | MB_ICONQUESTION) != IDYES)
                return 1;
            if (!ViewMakeFolderChain(strFull)) {
                ::MessageBoxW(hwnd, strFull + L"\nThe folder could not be created.", L"Browse For Folder",
                              MB_OK | MB_ICONEXCLAMATION);
                return 1;
            }
            // Chosen as if picked in the list, then taken.
            ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, (LPARAM)(LPCWSTR)strFull);
            ::PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
            return 1;
        }
        ::MessageBoxW(hwnd, strTyped + L"\nThis is not a folder that can be chosen.\nChoose a folder in the list or "
                                       L"type the path of one.",
                      L"Browse For Folder", MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    default:
        return 0;
    }
}

// The names a selection or a drop gave that the list did not take are
// named, at most this many.
constexpr int kViewMaxNamesNotTaken = 10;

}  // namespace

CQuillonView::CQuillonView()
    : m_nPage(kFileListPage), m_bBusy(FALSE),
      m_strRasteriserPath(GetExecutableFolder() + L"Halvex.exe"), m_bGridQuiet(FALSE), m_bGridPaintHeld(FALSE),
      m_bQuitAsked(FALSE), m_bStopAsked(FALSE), m_nRepairedCount(0), m_nFailedCount(0), m_nStoppedCount(0),
      m_nNotProcessedCount(0) {
    m_runPump.onQuit = [this] { OnRunQuit(); };
    m_runPump.preDispatch = [this](MSG& msg) { return RouteGridWheel(msg) || HoldGridPaint(msg); };
}

CQuillonView::~CQuillonView() {
    // The system's image list is shared by the process and never destroyed.
    m_imlSystemIcons.Detach();
}

BOOL CQuillonView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CQuillonView::MoveFocusByTab(BOOL bBackward) {
    // From the page's control that holds the focus (or from none).
    HWND hFrom = ::GetFocus();
    while (hFrom != NULL && ::GetParent(hFrom) != m_hWnd) hFrom = ::GetParent(hFrom);
    HWND hNext = ::GetNextDlgTabItem(m_hWnd, hFrom, bBackward);
    if (hNext == NULL) return;
    ::SetFocus(hNext);
    // Moved by the keyboard: the focus shows.
    SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
}

BOOL CQuillonView::PreTranslateMessage(MSG* pMsg) {
    // Tab and Shift+Tab walk the page's buttons and lists.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 &&
        ::GetKeyState(VK_MENU) >= 0 && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        MoveFocusByTab(::GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    const bool bInPage = pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
    if (bInPage && ((pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::GetKeyState(VK_CONTROL) >= 0 &&
                     ::GetKeyState(VK_MENU) >= 0) ||
                    pMsg->message == WM_SYSCHAR) &&
        PressButtonByKey(*pMsg))
        return TRUE;
    // Ctrl+C in the repair grid copies the selected cells' texts.
    const HWND hGrid = m_wndGrid.GetSafeHwnd();
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'C' && ::GetKeyState(VK_CONTROL) < 0 &&
        ::GetKeyState(VK_MENU) >= 0 && hGrid != NULL && (pMsg->hwnd == hGrid || ::IsChild(hGrid, pMsg->hwnd)) &&
        CopyGridSelection())
        return TRUE;
    return CView::PreTranslateMessage(pMsg);
}

BOOL CQuillonView::CopyGridSelection() {
    CString strText;
    const CRuzaGridRowList& rows = m_wndGrid.GetRows();
    for (POSITION pos = rows.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pRow = rows.GetNext(pos);
        CString strLine;
        BOOL bAny = FALSE;
        for (int i = 0; i < pRow->GetItemCount(); ++i) {
            CRuzaGridItem* pItem = pRow->GetItem(i);
            if (pItem == NULL || !pItem->IsSelected()) continue;
            if (bAny) strLine += L'\t';
            // What the cell shows, not the number behind a progress cell.
            if (auto* pProgress = DYNAMIC_DOWNCAST(CProgressItem, pItem)) strLine += pProgress->GetShownText();
            else strLine += pItem->GetLabel();
            bAny = TRUE;
        }
        if (!bAny) continue;
        if (!strText.IsEmpty()) strText += L"\r\n";
        strText += strLine;
    }
    if (strText.IsEmpty() || !OpenClipboard()) return FALSE;
    ::EmptyClipboard();
    HGLOBAL hText = ::TavAllocClipboardText(strText);
    if (hText != NULL && ::SetClipboardData(CF_UNICODETEXT, hText) == NULL) ::GlobalFree(hText);
    ::CloseClipboard();
    return TRUE;
}

// ---------------------------------------------------------------- creation

int CQuillonView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    const CRect rectEmpty(0, 0, 0, 0);
    if (!m_wndInstruction.Create(WS_CHILD | WS_VISIBLE | ES_READONLY | ES_MULTILINE, rectEmpty, this,
                                 kInstructionId))
        return -1;
    m_wndInstruction.SetBackgroundColor(FALSE, kViewInstructionBack);

    if (!m_wndFileList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, rectEmpty, this,
                              kFileListId))
        return -1;
    m_wndFileList.SetExtendedStyle(LVS_EX_GRIDLINES);
    m_wndFileList.InsertColumn(0, L"File Name", kViewTextMask, 1000, 1000);
    // The application look draws the list, its header and the buttons.
    m_wndFileList.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);

    if (!CreateButtons()) return -1;

    SHFILEINFOW sfi = {};
    const HIMAGELIST hSystem =
        (HIMAGELIST)::SHGetFileInfoW(L"c:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    if (hSystem != NULL) {
        m_imlSystemIcons.Attach(hSystem);
        m_wndFileList.SetImageList(&m_imlSystemIcons, LVSIL_SMALL);
    }
    m_wndInstruction.SendMessage(WM_SETFONT, m_wndFileList.SendMessage(WM_GETFONT), FALSE);

    if (!CreateRepairGrid()) return -1;
    OrderTabStops();
    // Files dragged from a file manager onto the file list page join it.
    ::DragAcceptFiles(m_hWnd, TRUE);
    ShowPage();
    return 0;
}

BOOL CQuillonView::CreateButtons() {
    const CRect rectEmpty(0, 0, 0, 0);
    const struct {
        CMFCButton& button;
        LPCWSTR text;
        UINT id;
        BOOL visible;
        UINT bitmap;
    } buttons[] = {
        // Each caption marks its Alt key; the menu bar's letters (F, V, H)
        // stay the menus'.
        {m_btnRepair, L"&Repair", kRepairId, TRUE, IDB_VIEW_REPAIR},
        {m_btnBack, L"&Back", kBackId, FALSE, IDB_VIEW_BACK},
        {m_btnStop, L"S&top", kStopId, FALSE, 0},
        {m_btnFinish, L"F&inish", kFinishId, FALSE, IDB_VIEW_FINISH},
        {m_btnSelectFiles, L"&Select File(s)", kSelectFilesId, TRUE, IDB_VIEW_SELECT_FILES},
        {m_btnRemoveFiles, L"Re&move File(s)", kRemoveFilesId, TRUE, IDB_VIEW_REMOVE_FILES},
    };
    for (const auto& b : buttons) {
        const DWORD dwStyle = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | (b.visible ? WS_VISIBLE : 0);
        if (!b.button.Create(b.text, dwStyle, rectEmpty, this, b.id)) return FALSE;
        b.button.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    }
    for (const auto& b : buttons)
        if (b.bitmap != 0) b.button.SetImage(b.bitmap);
    return TRUE;
}

void CQuillonView::OrderTabStops() {
    // Tab follows the pages as they read: the buttons above the list, the
    // list (or the grid), then the buttons below it, left to right.
    CWnd* const order[] = {&m_btnSelectFiles, &m_btnRemoveFiles, &m_wndFileList, &m_wndGrid,
                           &m_btnBack,        &m_btnRepair,      &m_btnStop,     &m_btnFinish};
    const CWnd* pAfter = &CWnd::wndTop;
    for (CWnd* pWnd : order) {
        pWnd->SetWindowPos(pAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        pAfter = pWnd;
    }
}

BOOL CQuillonView::PressButtonByKey(const MSG& msg) {
    CMFCButton* const buttons[] = {&m_btnRepair, &m_btnBack, &m_btnStop, &m_btnFinish, &m_btnSelectFiles,
                                   &m_btnRemoveFiles};
    for (CMFCButton* pButton : buttons) {
        const HWND hButton = pButton->GetSafeHwnd();
        if (hButton == NULL || !pButton->IsWindowVisible() || !pButton->IsWindowEnabled()) continue;
        bool bPress = false;
        if (msg.message == WM_KEYDOWN) {
            // Enter presses the focused button, as on a dialog page.
            bPress = msg.hwnd == hButton;
        } else {
            // Alt and the letter its caption marks.
            CString strText;
            pButton->GetWindowText(strText);
            const int nAmp = strText.Find(L'&');
            bPress = nAmp >= 0 && nAmp + 1 < strText.GetLength() &&
                     ::towlower(strText[nAmp + 1]) == ::towlower((wint_t)msg.wParam);
        }
        if (!bPress) continue;
        pButton->SetFocus();
        pButton->SendMessage(BM_CLICK);
        return TRUE;
    }
    return FALSE;
}

BOOL CQuillonView::CreateRepairGrid() {
    if (!m_wndGrid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, kGridId))
        return FALSE;
    m_wndGrid.InsertColumn(kSourceColumn, L"Source file location", 200);
    m_wndGrid.InsertColumn(kStatusColumn, L"Progress status", 200);
    m_wndGrid.InsertColumn(kProgressColumn, L"Progress indicator", 200);
    m_wndGrid.InsertColumn(kTargetColumn, L"Target file name", 600);
    m_wndGrid.SetImageList(&m_imlSystemIcons);
    // A click selects the column; header items do not drag.
    m_wndGrid.EnableHeader(TRUE, CRuzaGridCtrl::kHeaderClickSelects);
    return TRUE;
}

void CQuillonView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    const struct {
        CWnd& wnd;
        int x, y, width, height;
    } places[] = {
        {m_wndInstruction, 75, cy - 50, cx - 275, 45},
        {m_wndGrid, 20, 140, cx - 40, cy - 210},
        {m_wndFileList, 20, 130, cx - 40, cy - 200},
        {m_btnRepair, cx - 100, cy - 40, 80, 30},
        {m_btnStop, cx - 100, cy - 40, 80, 30},
        {m_btnBack, cx - 200, cy - 40, 80, 30},
        {m_btnFinish, cx - 100, cy - 40, 80, 30},
        {m_btnSelectFiles, 20, 90, 110, 30},
        {m_btnRemoveFiles, 140, 90, 110, 30},
    };
    for (const auto& p : places)
        if (p.wnd.GetSafeHwnd() != NULL) p.wnd.MoveWindow(p.x, p.y, p.width, p.height);
    // The list redraws its whole client when it is laid out again; its
    // header, a child it paints over, is drawn again after it.
    if (m_wndFileList.GetSafeHwnd() != NULL)
        m_wndFileList.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

BOOL CQuillonView::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CQuillonView::IsInLogoArea(CPoint point) const {
    CRect rectClient;
    GetClientRect(&rectClient);
    return point.x > rectClient.Width() - kViewLogoWidth && point.y < kViewLogoHeight;
}

void CQuillonView::OnMouseMove(UINT nFlags, CPoint point) {
    if (IsInLogoArea(point)) ::SetCursor(::LoadCursorW(NULL, IDC_HAND));
    CView::OnMouseMove(nFlags, point);
}

void CQuillonView::OnLButtonDown(UINT nFlags, CPoint point) {
    if (IsInLogoArea(point)) ::ShellExecuteW(NULL, L"open", kProductHomePage, NULL, NULL, SW_SHOWNORMAL);
    CView::OnLButtonDown(nFlags, point);
}

void CQuillonView::OnClose() { CView::OnClose(); }

void CQuillonView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    const CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace != nullptr && workspace->GetDataVersion() != -1 && m_wndGrid.GetSafeHwnd() != nullptr)
        m_wndGrid.LoadState(nullptr, kGridStateIndex);
}

void CQuillonView::OnDestroy() {
    if (GetAppWorkspace() != nullptr && m_wndGrid.GetSafeHwnd() != nullptr)
        m_wndGrid.SaveState(nullptr, kGridStateIndex);
    CView::OnDestroy();
}

// ---------------------------------------------------------------- drawing

namespace {

// Loads a bitmap resource into a memory DC compatible with pDC and hands both
// to blit; nothing happens when the bitmap cannot be loaded.
template <class Blit>
void WithBitmap(CDC* pDC, UINT nBitmapId, Blit&& blit) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapId)) return;
    BITMAP bm;
    bitmap.GetBitmap(&bm);
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    CBitmap* pOld = dcMem.SelectObject(&bitmap);
    blit(dcMem, bm);
    dcMem.SelectObject(pOld);
}

}  // namespace

void CQuillonView::DrawBitmapAt(CDC* pDC, int x, int y, UINT nBitmapId) {
    WithBitmap(pDC, nBitmapId, [&](CDC& dcMem, const BITMAP& bm) {
        pDC->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &dcMem, 0, 0, SRCCOPY);
    });
}

void CQuillonView::StretchBitmapHorizontally(int xEnd, CDC* pDC, int xStart, UINT nBitmapId, int y) {
    WithBitmap(pDC, nBitmapId, [&](CDC& dcMem, const BITMAP& bm) {
        // The strips are alike along their width: whole pixels are copied.
        const int nOldMode = pDC->SetStretchBltMode(COLORONCOLOR);
        pDC->StretchBlt(xStart, y, xEnd - xStart, bm.bmHeight, &dcMem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        pDC->SetStretchBltMode(nOldMode);
    });
}

void CQuillonView::OnDraw(CDC* pDC) {
    if (GetDocument() == NULL) return;
    CRect rectClient;
    GetClientRect(&rectClient);
    const int cx = rectClient.Width(), cy = rectClient.Height();
    // Only what the paint asks for is drawn (a button shown or hidden asks
    // for its own place).
    CRect rectClip;
    if (pDC->GetClipBox(&rectClip) == NULLREGION) return;
    auto needed = [&rectClip](int left, int top, int right, int bottom) {
        CRect rectPart(left, top, right, bottom), rectCommon;
        return rectCommon.IntersectRect(rectPart, rectClip) != FALSE;
    };
    pDC->FillSolidRect(CRect(0, kViewBannerHeight, cx, cy - kViewBottomArea), kViewPageBack);
    if (needed(0, 0, cx, kViewBannerHeight)) {
        DrawBitmapAt(pDC, 0, 0, IDB_VIEW_BANNER_LEFT);
        if (cx - kViewLogoOffset > kViewStripMinRight) {
            DrawBitmapAt(pDC, cx - kViewLogoOffset, 0, IDB_VIEW_BANNER_LOGO);
            StretchBitmapHorizontally(cx - kViewLogoOffset, pDC, kViewStripLeft, IDB_VIEW_BANNER_STRIP, 0);
        } else {
            DrawBitmapAt(pDC, kViewNarrowLogoX, 0, IDB_VIEW_BANNER_LOGO);
        }
    }
    if (needed(0, cy - kViewFooterOffset, cx, cy)) {
        StretchBitmapHorizontally(cx, pDC, 0, IDB_VIEW_FOOTER, cy - kViewFooterOffset);
        DrawBitmapAt(pDC, 20, cy - kViewBottomArea, IDB_VIEW_INSTRUCTION_ICON);
    }
}

BOOL CQuillonView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CQuillonView::OnPrintPreview() { DoFilePrintPreview(RUNTIME_CLASS(CRuzaPrintPreviewView)); }

void CQuillonView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CQuillonView::OnEndPrinting(CDC*, CPrintInfo*) {}

// ---------------------------------------------------------------- pages

void CQuillonView::HideAllControls() {
    CWnd* controls[] = {&m_wndFileList, &m_btnRepair,      &m_btnStop,        &m_btnBack,
                        &m_btnFinish,   &m_btnSelectFiles, &m_btnRemoveFiles, &m_wndGrid};
    for (CWnd* pWnd : controls)
        if (pWnd->GetSafeHwnd() != NULL) pWnd->ShowWindow(SW_HIDE);
}

void CQuillonView::ToggleInstructionBold(long nFirst, long nEnd) {
    m_wndInstruction.SetSel(nFirst, nEnd);
    m_wndInstruction.ToggleBold();
}

void CQuillonView::ShowInstructionFromTop() {
    // Selecting the bold words scrolled the area to the last of them.
    m_wndInstruction.SetSel(0, 0);
    m_wndInstruction.SendMessage(WM_VSCROLL, SB_TOP, 0);
}

void CQuillonView::ShowPage() {
    // The grid going away takes what it shows above other windows (the tip
    // of a cut cell) with it.
    if (m_nPage != kRepairPage && m_wndGrid.GetSafeHwnd() != NULL) m_wndGrid.SendMessage(WM_CANCELMODE);
    HideAllControls();
    if (m_nPage == kFileListPage) {
        m_btnRepair.ShowWindow(SW_SHOW);
        m_wndFileList.ShowWindow(SW_SHOW);
        m_btnSelectFiles.ShowWindow(SW_SHOW);
        m_btnRemoveFiles.ShowWindow(SW_SHOW);
        m_wndInstruction.SetWindowText(g_strInstructionSelect);
        ToggleInstructionBold(kViewBoldSelectFirst, kViewBoldSelectEnd);
        ToggleInstructionBold(kViewBoldRepairFirst, kViewBoldRepairEnd);
        ShowInstructionFromTop();
    } else if (m_nPage == kRepairPage) {
        m_wndGrid.ShowWindow(SW_SHOW);
        m_btnStop.ShowWindow(SW_SHOW);
        PostMessage(UM_PREPARE_REPAIR, 0, 0);
        m_wndInstruction.SetWindowText(g_strInstructionWait);
    }
}

// ---------------------------------------------------------------- commands

void CQuillonView::OnRepair() {
    if (m_wndFileList.GetItemCount() == 0) {
        AfxMessageBox(L"No file(s) added to repair.", MB_OK);
        return;
    }
    const CString strFolder = BrowseTargetFolder();
    if (strFolder.IsEmpty()) return;
    m_strTargetFolder = WithTrailingBackslash(strFolder);
    m_nPage = kRepairPage;
    ShowPage();
}

CString CQuillonView::BrowseTargetFolder() {
    const HRESULT hrOle = ::OleInitialize(NULL);
    BROWSEINFOW bi = {};
    bi.hwndOwner = GetSafeHwnd();
    bi.lpszTitle = L"Please select the location to save the repaired file(s).";
    bi.ulFlags = kViewFolderFlags;
    // It opens at the last target folder, at first at the first file's.
    CString strStart = m_strTargetFolder;
    if (strStart.GetLength() > 3 && strStart[strStart.GetLength() - 1] == L'\\')
        strStart = strStart.Left(strStart.GetLength() - 1);
    if (strStart.IsEmpty() && m_wndFileList.GetItemCount() > 0)
        strStart = ViewFolderOf(m_wndFileList.GetItemText(0, 0));
    ViewBrowseState state;
    state.strStart = strStart;
    bi.lpfn = &ViewBrowseCallback;
    bi.lParam = (LPARAM)&state;
    PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&bi);
    CString strPath;
    if (pidl != NULL) {
        WCHAR szPath[MAX_PATH + 1] = {0};
        if (::SHGetPathFromIDListW(pidl, szPath) && szPath[0] != 0) strPath = WithTrailingBackslash(CString(szPath));
        ::ILFree(pidl);
    }
    // Every successful initialisation is balanced, whatever was chosen.
    if (SUCCEEDED(hrOle)) ::OleUninitialize();
    if (strPath.IsEmpty()) return strPath;
    const CString strRoot = strPath.Left(1) + L":\\";
    if (::GetDriveTypeW(strRoot) == DRIVE_CDROM) {
        AfxMessageBox(L"Please appropriate path for saving PST file", MB_OK);
        return CString();
    }
    return strPath;
}

BOOL CQuillonView::AskForFiles(CStringArray& chosen) {
    std::vector<WCHAR> buffer(kInitialSelectBuffer, L'\0');
    for (;;) {
        CFileDialog dlg(TRUE, NULL, NULL, kViewFileDialogFlags, kViewFileFilter, this);
        dlg.m_ofn.lpstrTitle = L"Select file(s) to repair";
        dlg.m_ofn.lpstrFile = buffer.data();
        dlg.m_ofn.nMaxFile = (DWORD)buffer.size();
        buffer[0] = L'\0';
        // The dialog opens where the last files were chosen, at first in the
        // user's home folder (not wherever the program was started from).
        WCHAR szHome[MAX_PATH * 4] = {0};
        if (!m_strLastFileFolder.IsEmpty())
            dlg.m_ofn.lpstrInitialDir = m_strLastFileFolder;
        else if (SUCCEEDED(::SHGetFolderPathW(NULL, CSIDL_PROFILE, NULL, 0, szHome)) && szHome[0] != 0)
            dlg.m_ofn.lpstrInitialDir = szHome;
        if (dlg.DoModal() == IDOK) {
            POSITION pos = dlg.GetStartPosition();
            while (pos != NULL) chosen.Add(dlg.GetNextPathName(pos));
            RememberFileFolder(chosen);
            return TRUE;
        }
        if (::CommDlgExtendedError() != FNERR_BUFFERTOOSMALL || buffer.size() >= kViewMaxSelectBuffer) return FALSE;
        // The first character holds the size needed (at most 0xFFFF).
        const size_t nNeeded = (size_t)buffer[0];
        buffer.assign(std::max(nNeeded + 1, buffer.size() * 2), L'\0');
    }
}

void CQuillonView::RememberFileFolder(const CStringArray& chosen) {
    if (chosen.GetSize() == 0) return;
    const CString& strFirst = chosen[0];
    const int nSlash = strFirst.ReverseFind(L'\\');
    if (nSlash < 0) return;
    // A drive root keeps its backslash.
    m_strLastFileFolder = strFirst.Left(nSlash == 2 ? 3 : nSlash);
}

void CQuillonView::RefillFileList(const CStringArray& paths) {
    m_wndFileList.DeleteAllItems();
    BOOL bNetwork = FALSE;
    CString strNotTaken;
    int nNotTaken = 0;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const CString& strPath = paths[i];
        if (!ViewHasPdfExtension(strPath)) {
            if (nNotTaken++ < kViewMaxNamesNotTaken) strNotTaken += L"\r\n" + strPath;
            continue;
        }
        m_wndFileList.InsertItem(m_wndFileList.GetItemCount(), strPath,
                                 CUseShGetFileInfo::GetIconIndex(strPath, TRUE));
        if (ViewIsNetworkPath(strPath)) bNetwork = TRUE;
    }
    if (nNotTaken > 0) {
        CString strMore;
        if (nNotTaken > kViewMaxNamesNotTaken)
            strMore.Format(L"\r\n\u2026 and %d more", nNotTaken - kViewMaxNamesNotTaken);
        AfxMessageBox(L"These file(s) were not added, as their names do not end with .pdf:" + strNotTaken + strMore,
                      MB_OK);
    }
    if (bNetwork)
        AfxMessageBox(L"You are selecting the file from network. \r\nIt's advisable to copy the file to local "
                      L"computer for better saving results ",
                      MB_OK);
}

void CQuillonView::OnSelectFiles() {
    CStringArray paths;
    for (int i = 0; i < m_wndFileList.GetItemCount(); ++i) paths.Add(m_wndFileList.GetItemText(i, 0));
    CStringArray chosen;
    if (AskForFiles(chosen)) AddChosenFiles(paths, chosen);
    RefillFileList(paths);
}

void CQuillonView::AddChosenFiles(CStringArray& paths, const CStringArray& chosen) {
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i) {
        const CString& strPath = chosen[i];
        BOOL bListed = FALSE;
        for (INT_PTR j = 0; j < paths.GetSize() && !bListed; ++j) bListed = paths[j] == strPath;
        if (bListed)
            AfxMessageBox(strPath + L" already exist in the list", MB_OK);
        else
            paths.Add(strPath);
    }
}

// Dropped files join the list as chosen ones do, while the list is shown
// and no run is going on.
void CQuillonView::OnDropFiles(HDROP hDropInfo) {
    CStringArray dropped;
    const UINT nCount = ::DragQueryFile(hDropInfo, 0xFFFFFFFF, NULL, 0);
    for (UINT i = 0; i < nCount; ++i) {
        const UINT nLength = ::DragQueryFile(hDropInfo, i, NULL, 0);
        CString strPath;
        ::DragQueryFile(hDropInfo, i, strPath.GetBuffer((int)nLength + 1), nLength + 1);
        strPath.ReleaseBuffer((int)nLength);
        dropped.Add(strPath);
    }
    ::DragFinish(hDropInfo);
    if (m_bBusy || m_wndFileList.GetSafeHwnd() == NULL || !m_wndFileList.IsWindowVisible()) return;
    CStringArray paths;
    for (int i = 0; i < m_wndFileList.GetItemCount(); ++i) paths.Add(m_wndFileList.GetItemText(i, 0));
    AddChosenFiles(paths, dropped);
    RefillFileList(paths);
}

void CQuillonView::OnRemoveFiles() {
    const int nCount = m_wndFileList.GetItemCount();
    BOOL bRemoved = FALSE;
    for (int i = 0, nSeen = 0; nSeen < nCount; ++nSeen) {
        if (m_wndFileList.GetItemState(i, LVIS_SELECTED) == LVIS_SELECTED) {
            m_wndFileList.DeleteItem(i);
            bRemoved = TRUE;
        } else {
            ++i;
        }
    }
    if (!bRemoved) AfxMessageBox(L"Please select file to remove", MB_OK);
}

void CQuillonView::OnBack() {
    --m_nPage;
    ShowPage();
}

void CQuillonView::OnStop() {
    // A click queued behind the one that asked reaches the button while the
    // question is open: one question at a time.
    if (m_bStopAsked) return;
    m_bStopAsked = TRUE;
    const CRuzaWindowGuard guard(this);
    const int answer = AfxMessageBox(L"Are you sure you want to stop the saving process ?", MB_YESNO);
    if (!guard.IsAlive()) return;
    m_bStopAsked = FALSE;
    if (answer != IDYES) return;
    m_btnStop.ShowWindow(SW_HIDE);
    RequestStop();
}

void CQuillonView::OnFinish() {
    if (CWnd* pMain = AfxGetMainWnd()) pMain->PostMessage(WM_CLOSE, 0, 0);
}

void CQuillonView::OnUpdateFileCommands(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_wndFileList.GetSafeHwnd() != NULL && m_wndFileList.IsWindowVisible());
}

LRESULT CQuillonView::OnQueryBusy(WPARAM, LPARAM) { return m_bBusy ? 1 : 0; }

LRESULT CQuillonView::OnAutoSelectFiles(WPARAM, LPARAM) {
    // The window is drawn whole (the file list's header too) before the
    // dialog covers part of it.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    OnSelectFiles();
    return 1;
}

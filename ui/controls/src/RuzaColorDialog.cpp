#include "ui/controls/RuzaColorDialog.h"

#include "afx/app.h"
#include "afx/commdlg.h"
#include "ui/controls/RuzaColorPage1.h"
#include "ui/controls/RuzaColorPage2.h"
#include "ui/controls/RuzaScreenWnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "user/clipboard.h"

#include <vector>

IMPLEMENT_DYNAMIC(CRuzaColorDialog, CRuzaDialog)

BEGIN_MESSAGE_MAP(CRuzaColorDialog, CRuzaDialog)
ON_WM_DESTROY()
ON_WM_SYSCOLORCHANGE()
ON_CONTROL(BN_CLICKED, CRuzaColorDialog::kSelectId, &ThisClass::OnSelect)
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

namespace {
constexpr int kSystemPaletteSize = 256;
constexpr DWORD kPlatformDialogFlags = CC_RGBINIT | CC_ANYCOLOR;
}  // namespace

CRuzaColorDialog::CRuzaColorDialog(COLORREF initial, DWORD, CWnd* parent, HPALETTE palette)
    : CRuzaDialog(kTemplateId, parent),
      m_pPropSheet(NULL),
      m_pColourSheetOne(NULL),
      m_pColourSheetTwo(NULL),
      m_CurrentColor(initial),
      m_NewColor(initial),
      m_pPalette(NULL),
      m_bIsMyPalette(TRUE),
      m_bPickerMode(FALSE),
      m_hcurPicker(NULL) {
    if (palette != NULL) {
        // A wrapper of our own around the caller's handle, detached again
        // before it goes.
        m_pPalette = new CPalette;
        m_pPalette->Attach(palette);
        m_bIsMyPalette = FALSE;
    }
    m_bUsesLibraryResources = TRUE;
    EnableVisualManagerStyle(GetGlobalData().dialogsUseVisualManager, TRUE, NULL);
}

CRuzaColorDialog::~CRuzaColorDialog() {
    delete m_pColourSheetOne;
    delete m_pColourSheetTwo;
    ReleasePalette();
}

void CRuzaColorDialog::ReleasePalette() {
    if (m_pPalette == NULL) return;
    if (m_bIsMyPalette)
        m_pPalette->DeleteObject();
    else
        m_pPalette->Detach();
    delete m_pPalette;
    m_pPalette = NULL;
}

void CRuzaColorDialog::DoDataExchange(CDataExchange* pDX) {
    CRuzaDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSelectId, m_btnColorSelect);
    DDX_Control(pDX, kPlaceholderId, m_wndStaticPlaceHolder);
    DDX_Control(pDX, kPreviewId, m_wndColors);
}

BOOL CRuzaColorDialog::MakeSystemPalette() {
    if (m_pPalette != NULL && !m_bIsMyPalette) return FALSE;
    if (m_pPalette == NULL) m_pPalette = new CPalette;
    if (m_pPalette->GetSafeHandle() != NULL) m_pPalette->DeleteObject();

    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * kSystemPaletteSize);
    auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = kSystemPaletteSize;
    CClientDC dc(this);
    ::GetSystemPaletteEntries(dc.GetSafeHdc(), 0, kSystemPaletteSize, logical->palPalEntry);
    return m_pPalette->CreatePalette(logical);
}

void CRuzaColorDialog::HandOverToPlatformDialog() {
    CColorDialog platform(m_CurrentColor, kPlatformDialogFlags, NULL);
    const INT_PTR result = platform.DoModal();
    m_NewColor = result == IDOK ? platform.GetColor() : m_CurrentColor;
    EndDialog((int)result);
}

void CRuzaColorDialog::SetChosenColor(COLORREF color) {
    m_NewColor = color;
    COLORREF shown = color;
    if (GetGlobalData().bitsPerPixel == 8 && m_pPalette != NULL && m_pPalette->GetSafeHandle() != NULL)
        shown = PALETTEINDEX((WORD)m_pPalette->GetNearestPaletteIndex(color));
    m_wndColors.SetColor(shown);
    if (m_wndColors.GetSafeHwnd() != NULL) {
        m_wndColors.Invalidate();
        m_wndColors.UpdateWindow();
    }
}

void CRuzaColorDialog::UpdateStandardPage(BYTE red, BYTE green, BYTE blue) {
    if (m_pColourSheetOne == NULL) return;
    m_pColourSheetOne->GetColourHexagons().SetRGB(red, green, blue);
    m_pColourSheetOne->GetGreyHexagons().SetRGB(red, green, blue);
}

void CRuzaColorDialog::UpdateCustomPage(BYTE red, BYTE green, BYTE blue) {
    if (m_pColourSheetTwo != NULL) m_pColourSheetTwo->ShowColor(red, green, blue);
}

// ---------------------------------------------------------------- messages
void CRuzaColorDialog::OnDestroy() {
    if (m_bIsMyPalette) ReleasePalette();
    CRuzaDialog::OnDestroy();
}

void CRuzaColorDialog::OnSysColorChange() {
    CRuzaDialog::OnSysColorChange();
    GetGlobalData().UpdateSysColors();
    if (!m_bIsMyPalette) return;  // a caller's palette is left alone
    if (GetGlobalData().bitsPerPixel < 8) {
        ShowWindow(SW_HIDE);
        HandOverToPlatformDialog();
        return;
    }
    MakeSystemPalette();
    Invalidate();
    UpdateWindow();
}

void CRuzaColorDialog::OnSelect() { PickScreenColor(); }

BOOL CRuzaColorDialog::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_bPickerMode) {
        ::SetCursor(m_hcurPicker);
        return TRUE;
    }
    return CRuzaDialog::OnSetCursor(wnd, hitTest, message);
}

void CRuzaColorDialog::OnMouseMove(UINT flags, CPoint point) {
    if (m_bPickerMode) {
        ClientToScreen(&point);
        HDC screen = ::GetDC(NULL);
        const COLORREF pixel = ::GetPixel(screen, point.x, point.y);
        ::ReleaseDC(NULL, screen);
        if (pixel != CLR_INVALID) SetChosenColor(pixel);
    }
    CRuzaDialog::OnMouseMove(flags, point);
}

void CRuzaColorDialog::OnLButtonDown(UINT flags, CPoint point) {
    // Also after picking ended by Enter: the pages take the colour shown.
    m_bPickerMode = FALSE;
    UpdateStandardPage(m_NewColor);
    UpdateCustomPage(m_NewColor);
    CRuzaDialog::OnLButtonDown(flags, point);
}

void CRuzaColorDialog::OnActivateApp(BOOL active, DWORD threadId) {
    CRuzaDialog::OnActivateApp(active, threadId);
    m_bPickerMode = FALSE;
}

// ---------------------------------------------------------------- the eye-dropper
void CRuzaColorDialog::PickScreenColor() {
    CWinThread* thread = AfxGetThread();
    if (m_bPickerMode || thread == NULL) return;

    m_bPickerMode = TRUE;
    ::SetCursor(m_hcurPicker);
    auto* screen = new CRuzaScreenWnd;
    if (!screen->Create(this)) {
        m_bPickerMode = FALSE;
        delete screen;
        return;
    }
    const HWND hwndSelf = GetSafeHwnd();
    SetForegroundWindow();
    BringWindowToTop();
    SetCapture();
    const COLORREF saved = m_NewColor;

    // The dialog may close or go while the loop dispatches: picking then
    // ends, and so it does on WM_QUIT, which goes back into the queue for
    // the loop outside.
    MSG msg;
    while (m_bPickerMode) {
        if (!::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_RETURN) {
                m_bPickerMode = FALSE;
            } else if (msg.wParam == VK_ESCAPE) {
                SetChosenColor(saved);
                m_bPickerMode = FALSE;
            }
            continue;  // other keys are dropped
        }
        if (msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN) {
            m_bPickerMode = FALSE;
            continue;
        }
        if (!thread->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        // Closed or ended meanwhile: nobody is left to pick for.
        if (!::IsWindow(hwndSelf) || !::IsWindowVisible(hwndSelf)) break;
        thread->OnIdle(0);
    }

    if (!::IsWindow(hwndSelf)) {
        // The object went with its window: only the screen window is ours.
        if (::IsWindow(screen->GetSafeHwnd())) screen->DestroyWindow();
        delete screen;
        return;
    }
    if (::GetCapture() == hwndSelf) ::ReleaseCapture();
    screen->DestroyWindow();
    delete screen;
    m_bPickerMode = FALSE;
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd != NULL && mainWnd->GetSafeHwnd() != NULL) mainWnd->SetForegroundWindow();
}

// ---------------------------------------------------------------- the clipboard
BOOL CRuzaColorDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && (msg->wParam == 'C' || msg->wParam == VK_INSERT) &&
        ::GetAsyncKeyState(VK_CONTROL) < 0)
        CopyColorToClipboard();
    return CRuzaDialog::PreTranslateMessage(msg);
}

void CRuzaColorDialog::CopyColorToClipboard() {
    if (!::OpenClipboard(GetSafeHwnd())) return;  // nothing is copied
    ::EmptyClipboard();
    CString text;
    text.Format(_T("RGB (%d, %d, %d)"), GetRValue(m_NewColor), GetGValue(m_NewColor), GetBValue(m_NewColor));
    // The block holds the text as UTF-16 with its terminating zero.
    HGLOBAL block = TavAllocClipboardText(text);
    // A refused block stays ours.
    if (block != NULL && ::SetClipboardData(CF_UNICODETEXT, block) == NULL) ::GlobalFree(block);
    ::CloseClipboard();
}

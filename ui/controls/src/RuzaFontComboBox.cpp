/*
 * Fills a combo box with font names and draws each with a type image and, if m_bDrawUsingFont is
 * set, in its own face. Setup takes the names from a temporary CRuzaToolbarFontCombo and gives
 * each item a heap copy of its CRuzaFontDesc, which ClearData deletes before a refill and when the
 * window is destroyed. Init must run once the parent is known, because a toolbar parent switches
 * on m_bToolBarMode. In that mode Setup and ClearData leave the items alone, and
 * PreTranslateMessage takes over some navigation keys.
 */
#include "ui/controls/RuzaFontComboBox.h"

#include "afx/wnd.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaFontDesc.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/controls/RuzaToolbarFontCombo.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cwchar>
#include <set>
#include <vector>

IMPLEMENT_DYNAMIC(CRuzaFontComboBox, CRuzaComboBox)

BOOL CRuzaFontComboBox::m_bDrawUsingFont = FALSE;

namespace {
constexpr UINT kFontComboTextFormat = DT_SINGLELINE | DT_VCENTER;  // 0x24
constexpr int kFontComboImageWidth = 16;
constexpr int kFontComboImageHeight = 15;
// The name is drawn 4 pixels taller in its own font.
constexpr int kFontComboOwnFontGrowth = 4;

// GetKeyState reports a key that is down in the high bit of its 16-bit result; the low bit is only
// the toggle state.
BOOL FontComboKeyIsDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaFontComboBox, CRuzaComboBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRuzaFontComboBox::CRuzaFontComboBox() : m_bToolBarMode(FALSE) {}

CRuzaFontComboBox::~CRuzaFontComboBox() = default;

// ---------------------------------------------------------------- filling

void CRuzaFontComboBox::Init() {
    CWnd* parent = GetParent();
    // Decides who owns the item data: in a toolbar this class neither fills the list nor deletes
    // its records.
    m_bToolBarMode = parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaToolBar));
    if (!m_bToolBarMode) Setup(RASTER_FONTTYPE | DEVICE_FONTTYPE | TRUETYPE_FONTTYPE, DEFAULT_CHARSET, DEFAULT_PITCH);
}

// Rebuilds the list from the fonts that match the three filters. FALSE means that nothing was
// touched, because there is no window or it sits in a toolbar; TRUE does not promise that a font
// was found.
BOOL CRuzaFontComboBox::Setup(int nFontType, BYTE nCharSet, BYTE nPitchAndFamily) {
    if (GetSafeHwnd() == NULL || m_bToolBarMode) return FALSE;
    ClearData();
    CRuzaToolbarFontCombo fonts(0, -1, nFontType, nCharSet, CBS_DROPDOWN, 0, nPitchAndFamily);
    // Each name once, as the list's exact search (case-insensitive) tells:
    // the emptied list holds only the names added here, so they are kept
    // aside, sorted, and looked up without a message per name. The names
    // stay in `fonts` until the end.
    auto before = [](LPCTSTR a, LPCTSTR b) {
        return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_LESS_THAN;
    };
    std::vector<LPCTSTR> added;
    added.reserve(fonts.GetCount());
    for (int index = 0; index < (int)fonts.GetCount(); ++index) {
        LPCTSTR name = fonts.GetItem(index);
        auto* desc = reinterpret_cast<CRuzaFontDesc*>(fonts.GetItemData(index));
        if (name == NULL || desc == NULL) continue;
        // lower_bound finds the first name that does not sort before this one, so the two are
        // equal exactly when this one does not sort before it either. With Arial and Tahoma added,
        // ARIAL lands on Arial and is skipped, while Courier lands on Tahoma and is inserted ahead
        // of it.
        const auto at = std::lower_bound(added.begin(), added.end(), name, before);
        if (at != added.end() && !before(name, *at)) continue;
        // The item gets its own copy, so that ClearData can delete it without touching the record
        // that `fonts` refers to.
        auto* copy = new CRuzaFontDesc(*desc);
        const int item = AddString(name);
        // AddString reports failure with a negative value. The record has no owner in the list
        // until SetItemDataPtr succeeds, so it is deleted here on either failure.
        if (item < 0 || SetItemDataPtr(item, copy) == CB_ERR) {
            delete copy;
            continue;
        }
        // The position is still valid, since the vector has not changed since the search;
        // inserting there keeps it sorted for the next lookup.
        added.insert(at, name);
    }
    return TRUE;
}

void CRuzaFontComboBox::ClearData() {
    if (GetSafeHwnd() == NULL || m_bToolBarMode) return;
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        void* data = GetItemDataPtr(index);
        // GetItemDataPtr reports an error as the pointer value -1, which must not be deleted any
        // more than null. The records go before ResetContent, since afterwards no item is left to
        // reach them through.
        if (data != NULL && data != (void*)(INT_PTR)CB_ERR) delete static_cast<CRuzaFontDesc*>(data);
    }
    ResetContent();
}

void CRuzaFontComboBox::PreSubclassWindow() {
    CRuzaComboBox::PreSubclassWindow();
    // A window being created gets its list in WM_CREATE.
    if (AfxGetWndInit() != this) Init();
}

int CRuzaFontComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    Init();
    return 0;
}

void CRuzaFontComboBox::OnDestroy() {
    // Must come while the window still exists, because ClearData reaches the records through list
    // messages.
    ClearData();
    CRuzaComboBox::OnDestroy();
}

// ---------------------------------------------------------------- keys

BOOL CRuzaFontComboBox::PreTranslateMessage(MSG* pMsg) {
    if (m_bToolBarMode && pMsg->message == WM_KEYDOWN && !CRuzaToolbarComboBoxButton::IsFlatMode()) {
        switch (pMsg->wParam) {
        case VK_TAB:
            if (CWnd* parent = GetParent()) {
                // The search starts from this control, and FALSE asks for the next tab stop rather
                // than the previous one.
                if (CWnd* next = parent->GetNextDlgTabItem(this, FALSE)) next->SetFocus();
            }
            return TRUE;
        case VK_ESCAPE:
            // No in-place frame is ever active here: the top-level frame.
            if (CFrameWnd* frame = GetTopLevelFrame()) frame->SetFocus();
            return TRUE;
        case VK_UP:
        case VK_DOWN:
            // A plain arrow opens a closed list and goes no further; with Alt or Ctrl held it is
            // left to the base class.
            if (!FontComboKeyIsDown(VK_MENU) && !FontComboKeyIsDown(VK_CONTROL)) {
                if (!GetDroppedState()) ShowDropDown(TRUE);
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return CRuzaComboBox::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- items

void CRuzaFontComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    if (lpMIS == NULL) return;
    CRect rect;
    GetWindowRect(rect);
    // The item is as wide as the whole control, borders included.
    lpMIS->itemWidth = (UINT)std::max(0, rect.Width());
    lpMIS->itemHeight = (UINT)std::max(GetGlobalData().textHeight, kMinItemHeight);
}

// Index -1 (an item not in the list yet) compares the face name of the
// record's item data.
int CRuzaFontComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS) {
    if (lpCIS == NULL) return 0;
    auto textOf = [this](UINT id, ULONG_PTR data) {
        CString text;
        // The cast to short turns the low word 0xFFFF of an index of -1 back into -1, which sends
        // the comparison to the item data.
        const int index = (short)LOWORD(id);
        if (index >= 0 && index < GetCount()) {
            GetLBText(index, text);
        } else if (data != 0 && data != (ULONG_PTR)(LONG_PTR)CB_ERR) {
            // This path needs a CRuzaFontDesc as item data; with none, or with CB_ERR, the text
            // stays empty and sorts first.
            text = reinterpret_cast<const CRuzaFontDesc*>(data)->m_strName;
        }
        return text;
    };
    const CString first = textOf(lpCIS->itemID1, lpCIS->itemData1);
    const CString second = textOf(lpCIS->itemID2, lpCIS->itemData2);
    return std::wcscoll((LPCTSTR)first, (LPCTSTR)second);
}

void CRuzaFontComboBox::LoadImages() {
    // An empty strip is loaded again for every item: the resources hold no
    // high-colour bitmap, so at high colour it stays empty.
    if (m_Images.GetCount() > 0) return;
    const CRuzaSystemData& data = GetGlobalData();
    // The high-colour strip needs at least 16 bits per pixel, the global permission and no high
    // contrast; otherwise the plain strip is used with white as its transparent colour.
    const BOOL highColor = data.bitsPerPixel >= 16 && data.highColorImagesAllowed && !data.IsHighContrast();
    CRuzaLocalResource scope;
    m_Images.SetImageSize(CSize(kFontComboImageWidth, kFontComboImageHeight));
    if (highColor) {
        m_Images.Load(kImagesHighColorId);
        return;
    }
    if (m_Images.GetTransparentColor() != RGB(255, 255, 255)) {
        m_Images.SetTransparentColor(RGB(255, 255, 255));
        m_Images.DeleteDerivedImages();
    }
    m_Images.Load(kImagesId);
}

void CRuzaFontComboBox::DrawItemImage(CDC& dc, const CRect& rect, int image) {
    // Only the images the strip holds: the two-image strip has no 2 to 4.
    if (image < 0 || image >= m_Images.GetCount()) return;
    m_Images.DrawAligned(&dc, rect, image, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignCentre, CRect(),
                         255);
}

void CRuzaFontComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS == NULL) return;
    LoadImages();
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRuzaSystemData& data = GetGlobalData();
    // Undone on both ways out, so that the font, text colour and background mode set below do not
    // leak into the caller's DC.
    const int saved = pDC->SaveDC();
    CRect rect = lpDIS->rcItem;
    const int item = (int)lpDIS->itemID;
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;

    // Fill and text colour.
    if (IsVisualManagerStyle()) {
        // The visual manager fills the background and returns the text colour that goes with it.
        pDC->SetTextColor(CRuzaVisualManager::GetInstance()->OnFillComboBoxItem(pDC, this, item, rect, FALSE, selected));
    } else if (selected) {
        CBrush brush(data.colorHighlight);
        pDC->FillRect(rect, &brush);
        pDC->SetTextColor(data.colorHighlightText);
    } else {
        CBrush brush(pDC->GetBkColor());
        pDC->FillRect(rect, &brush);
    }
    pDC->SetBkMode(TRANSPARENT);
    // itemID is 0xFFFFFFFF when there is no item to draw, which is -1 as an int: the background is
    // enough.
    if (item < 0) {
        pDC->RestoreDC(saved);
        return;
    }

    // Image and the room kept for it.
    const auto* desc = reinterpret_cast<const CRuzaFontDesc*>(lpDIS->itemData);
    if (desc == (const CRuzaFontDesc*)(DWORD_PTR)(LONG_PTR)CB_ERR) desc = NULL;
    // Declared outside the block that creates it, because it has to live until RestoreDC takes it
    // out of the DC; a font must not be deleted while it is selected.
    CFont font;
    if (desc != NULL) {
        // Only device and TrueType fonts get an image, but the room is kept for every item that
        // has a record, so that the names line up.
        if ((desc->m_nType & (DEVICE_FONTTYPE | TRUETYPE_FONTTYPE)) != 0)
            DrawItemImage(*pDC, rect, desc->GetImageIndex());
        rect.left += kImageRoom;
        // Symbol fonts keep the regular face, since their own glyphs would make the name
        // unreadable.
        if (m_bDrawUsingFont && desc->m_nCharSet != SYMBOL_CHARSET) {
            LOGFONT lf{};
            data.fontRegular.GetLogFont(&lf);
            // wcsncpy does not terminate a name that fills the whole length, so the last element
            // is set by hand.
            wcsncpy(lf.lfFaceName, desc->m_strName, LF_FACESIZE - 1);
            lf.lfFaceName[LF_FACESIZE - 1] = 0;
            if (desc->m_nCharSet != DEFAULT_CHARSET) lf.lfCharSet = desc->m_nCharSet;
            // A negative lfHeight is a character height and a positive one a cell height, so the
            // growth follows the sign: -12 becomes -16 and 12 becomes 16.
            lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - kFontComboOwnFontGrowth : lf.lfHeight + kFontComboOwnFontGrowth;
            // If the font cannot be created, the name is drawn in the font the DC already has.
            if (font.CreateFontIndirect(&lf)) pDC->SelectObject(&font);
        }
    }

    // Text.
    CString text;
    if (item < GetCount()) GetLBText(item, text);
    pDC->DrawText(text, rect, kFontComboTextFormat);
    pDC->RestoreDC(saved);  // also puts back a font of its own
}

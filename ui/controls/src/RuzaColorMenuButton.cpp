#include "ui/controls/RuzaColorMenuButton.h"

#include "afx/commdlg.h"
#include "core/archive.h"
#include "core/exceptions.h"
#include "ui/controls/ColorPopup.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaColorDialog.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CRuzaColorMenuButton, CRuzaToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {
// The stripe under the image: its height on toolbars with large icons, and
// everywhere else.
constexpr int kColorMenuStripeLarge = 10;
constexpr int kColorMenuStripeSmall = 5;
// The platform dialog's flags: any colour, opened in full.
constexpr DWORD kColorMenuPlatformDialogFlags = CC_ANYCOLOR | CC_FULLOPEN;
// Room made ahead for archived colours; more grows as they are read.
constexpr LONG kColorMenuReserveLimit = 4096;
}  // namespace

// ---------------------------------------------------------------- shared with the calendar button

void RuzaPickerButtonParentChange(CRuzaToolbarMenuButton& button, CWnd* parent, BOOL& menuMode, BOOL& drawArrow) {
    // The plain button's parent change, not the menu button's: the image
    // flag stays as it is.
    button.CRuzaToolbarButton::OnChangeParentWnd(parent);
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar))) button.m_bText = TRUE;
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
        menuMode = TRUE;
        button.m_bText = TRUE;
    } else {
        menuMode = FALSE;
    }
    drawArrow = TRUE;
}

int RuzaPickerButtonCustomizeList(CRuzaToolbarMenuButton& button, CDC* pDC, const CRect& rect, BOOL selected) {
    const UINT id = button.m_nID;
    button.m_nID = 0;
    const int result = button.CRuzaToolbarMenuButton::OnDrawOnCustomizeList(pDC, rect, selected);
    button.m_nID = id;
    return result;
}

// ---------------------------------------------------------------- construction

CRuzaColorMenuButton::CRuzaColorMenuButton() : m_clrAutomatic(RGB(0, 0, 0)) { CommonInit(); }

CRuzaColorMenuButton::CRuzaColorMenuButton(UINT id, int image, LPCTSTR text, COLORREF automatic)
    : CRuzaToolbarMenuButton(id, NULL, image, text), m_clrAutomatic(automatic) {
    CommonInit();
    // A button made for a command starts with the colour last set for it.
    m_Color = GetColorByCmdID(id);
}

CRuzaColorMenuButton::~CRuzaColorMenuButton() = default;

void CRuzaColorMenuButton::CommonInit() {
    m_Color = (COLORREF)-1;
    m_nColumns = -1;
    m_nHorzDockRows = -1;
    m_nVertDockColumns = -1;
    m_bIsAutomaticButton = FALSE;
    m_bIsOtherButton = FALSE;
    m_bIsDocumentColors = FALSE;
    m_bStdColorDlg = FALSE;
}

CMap<UINT, UINT, COLORREF, COLORREF>& CRuzaColorMenuButton::ColorsByCommand() {
    static CMap<UINT, UINT, COLORREF, COLORREF> colors(10);
    return colors;
}

COLORREF CRuzaColorMenuButton::GetColorByCmdID(UINT id) {
    COLORREF color = (COLORREF)-1;
    return ColorsByCommand().Lookup(id, color) ? color : (COLORREF)-1;
}

// ---------------------------------------------------------------- settings

void CRuzaColorMenuButton::SetColors(const CArray<COLORREF, COLORREF>& colors) {
    m_Colors.Copy(colors);
    // Made again from the new colours when next drawn.
    if (m_Palette.GetSafeHandle() != NULL) m_Palette.DeleteObject();
}

void CRuzaColorMenuButton::EnableAutomaticButton(LPCTSTR label, COLORREF automatic, BOOL enable) {
    m_bIsAutomaticButton = enable && label != NULL;
    m_strAutomaticButtonLabel = label != NULL ? label : _T("");
    m_clrAutomatic = automatic;
}

void CRuzaColorMenuButton::EnableOtherButton(LPCTSTR label, BOOL libraryDialog, BOOL enable) {
    m_bIsOtherButton = enable && label != NULL;
    m_strOtherButtonLabel = label != NULL ? label : _T("");
    m_bStdColorDlg = !libraryDialog;
}

void CRuzaColorMenuButton::EnableDocumentColors(LPCTSTR label, BOOL enable) {
    m_bIsDocumentColors = enable && label != NULL;
    m_strDocumentColorsLabel = label != NULL ? label : _T("");
}

// ---------------------------------------------------------------- the colour

void CRuzaColorMenuButton::SetColor(COLORREF color, BOOL notify) {
    m_Color = color;
    ColorsByCommand().SetAt(m_nID, color);
    if (m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL) m_pWndParent->InvalidateRect(m_rect, TRUE);
    if (!notify) return;

    CObList buttons;
    CRuzaToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* other = DYNAMIC_DOWNCAST(CRuzaColorMenuButton, buttons.GetNext(pos));
        if (other != NULL && other != this) other->SetColor(color, FALSE);
    }
    for (POSITION pos = CRuzaToolBar::GetAllToolbars().GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaColorBar, CRuzaToolBar::GetAllToolbars().GetNext(pos));
        if (bar != NULL && bar->GetCommandID() == m_nID) bar->SetColor(color);
    }
}

BOOL CRuzaColorMenuButton::OpenColorDialog(COLORREF initial, COLORREF& result) {
    return RuzaPickColor(m_bStdColorDlg, kColorMenuPlatformDialogFlags, initial, result);
}

// ---------------------------------------------------------------- the popup

CRuzaPopupMenu* CRuzaColorMenuButton::CreatePopupMenu() {
    CList<COLORREF, COLORREF> docColors(10);
    if (m_bIsDocumentColors && m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL) {
        CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
        if (frame == NULL || frame->GetSafeHwnd() == NULL) frame = m_pWndParent->GetTopLevelFrame();
        // The receiver adds the document's colours; its answer is not used.
        // It may also destroy the bar, and with it this button: nothing of
        // this object is touched then, and no popup opens.
        if (frame != NULL && frame->GetSafeHwnd() != NULL) {
            const CRuzaWindowGuard parentGuard(m_pWndParent);
            frame->SendMessage(VERUDAVODU__GETDOCUMENTCOLORS, m_nID, (LPARAM)&docColors);
            if (!parentGuard.IsAlive()) return NULL;
        }
    }
    // A torn-off palette docked horizontally takes the horizontal rows; the
    // vertical ones stand for its columns when docked vertically.
    auto* popup = new CColorPopup(m_Colors, m_Color, m_bIsAutomaticButton ? (LPCTSTR)m_strAutomaticButtonLabel : NULL,
                                  m_bIsOtherButton ? (LPCTSTR)m_strOtherButtonLabel : NULL,
                                  m_bIsDocumentColors ? (LPCTSTR)m_strDocumentColorsLabel : NULL, docColors,
                                  m_nColumns, m_nHorzDockRows, m_nVertDockColumns, m_clrAutomatic, m_nID, NULL);
    popup->GetColorBar()->SetStandardColorDialog(m_bStdColorDlg);
    return popup;
}

// ---------------------------------------------------------------- archive and copies

void CRuzaColorMenuButton::Serialize(CArchive& ar) {
    CRuzaToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (LONG)m_Colors.GetSize();
        for (INT_PTR i = 0; i < m_Colors.GetSize(); ++i) ar << (LONG)m_Colors[i];
        ar << (LONG)m_nColumns << (LONG)m_nHorzDockRows << (LONG)m_nVertDockColumns;
        ar << (LONG)m_bIsAutomaticButton << (LONG)m_bIsOtherButton << (LONG)m_bIsDocumentColors;
        ar << m_strAutomaticButtonLabel << m_strOtherButtonLabel << m_strDocumentColorsLabel;
        ar << (LONG)m_clrAutomatic << (LONG)m_bStdColorDlg;
        return;
    }
    // Everything is read before anything changes: a short or lying archive
    // leaves the button as it was.
    LONG count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    // Read one by one, never sized by the count alone: a count beyond what
    // the archive holds ends in its end-of-file.
    std::vector<COLORREF> colors;
    colors.reserve((size_t)std::min<LONG>(count, kColorMenuReserveLimit));
    for (LONG i = 0; i < count; ++i) {
        LONG c = 0;
        ar >> c;
        colors.push_back((COLORREF)c);
    }
    LONG columns = 0, horzRows = 0, vertRows = 0, automaticFlag = 0, otherFlag = 0, documentFlag = 0;
    CString automaticLabel, otherLabel, documentLabel;
    LONG automatic = 0, stdDialog = 0;
    ar >> columns >> horzRows >> vertRows >> automaticFlag >> otherFlag >> documentFlag;
    ar >> automaticLabel >> otherLabel >> documentLabel;
    ar >> automatic >> stdDialog;

    m_Colors.SetSize((INT_PTR)colors.size());
    for (size_t i = 0; i < colors.size(); ++i) m_Colors[(INT_PTR)i] = colors[i];
    if (m_Palette.GetSafeHandle() != NULL) m_Palette.DeleteObject();  // made again when drawn
    m_nColumns = columns;
    m_nHorzDockRows = horzRows;
    m_nVertDockColumns = vertRows;
    m_bIsAutomaticButton = automaticFlag != 0;
    m_bIsOtherButton = otherFlag != 0;
    m_bIsDocumentColors = documentFlag != 0;
    m_strAutomaticButtonLabel = automaticLabel;
    m_strOtherButtonLabel = otherLabel;
    m_strDocumentColorsLabel = documentLabel;
    m_clrAutomatic = (COLORREF)automatic;
    m_bStdColorDlg = stdDialog != 0;

    // The colour is not stored: a live copy of the command gives it.
    CObList buttons;
    CRuzaToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* other = DYNAMIC_DOWNCAST(CRuzaColorMenuButton, buttons.GetNext(pos));
        if (other != NULL && other != this && other->m_Color != (COLORREF)-1) m_Color = other->m_Color;
    }
}

void CRuzaColorMenuButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarMenuButton::CopyFrom(src);
    const auto* source =
        src.IsKindOf(RUNTIME_CLASS(CRuzaColorMenuButton)) ? static_cast<const CRuzaColorMenuButton*>(&src) : NULL;
    if (source == NULL || source == this) return;
    m_Color = source->m_Color;
    ColorsByCommand().SetAt(m_nID, m_Color);
    m_Colors.Copy(source->m_Colors);
    if (m_Palette.GetSafeHandle() != NULL) m_Palette.DeleteObject();
    m_bIsAutomaticButton = source->m_bIsAutomaticButton;
    m_bIsOtherButton = source->m_bIsOtherButton;
    m_bIsDocumentColors = source->m_bIsDocumentColors;
    m_clrAutomatic = source->m_clrAutomatic;
    m_strAutomaticButtonLabel = source->m_strAutomaticButtonLabel;
    m_strOtherButtonLabel = source->m_strOtherButtonLabel;
    m_strDocumentColorsLabel = source->m_strDocumentColorsLabel;
    m_nColumns = source->m_nColumns;
    m_nHorzDockRows = source->m_nHorzDockRows;
    m_nVertDockColumns = source->m_nVertDockColumns;
    m_bStdColorDlg = source->m_bStdColorDlg;
}

// ---------------------------------------------------------------- parent and drawing

void CRuzaColorMenuButton::OnChangeParentWnd(CWnd* pWndParent) {
    RuzaPickerButtonParentChange(*this, pWndParent, m_bMenuMode, m_bDrawArrow);
}

int CRuzaColorMenuButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    return RuzaPickerButtonCustomizeList(*this, pDC, rect, bSelected);
}

CRect CRuzaColorMenuButton::GetStripeRect(const CRect& imageRect) const {
    const int height = CRuzaToolBar::IsLargeIcons() && !m_bMenuMode ? kColorMenuStripeLarge : kColorMenuStripeSmall;
    CRect stripe = imageRect;
    stripe.top = stripe.bottom - height;
    stripe.OffsetRect(0, 1);
    return stripe;
}

void CRuzaColorMenuButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                  BOOL customizeMode, BOOL highlight, BOOL drawBorder, BOOL grayDisabled) {
    CRuzaToolbarMenuButton::OnDraw(pDC, rect, images, horz, customizeMode, highlight, drawBorder, grayDisabled);
    if (!HasImage() || images == NULL) return;
    // The strip remembers the last image it drew, whoever drew it: the
    // stripe goes under it only when that image lies in this button.
    const CRect image = images->GetLastDrawnRect();
    if (image.IsRectEmpty() || !rect.PtInRect(image.CenterPoint())) return;

    CPalette* oldPalette = NULL;
    if (GetGlobalData().bitsPerPixel == 8) {
        if (m_Palette.GetSafeHandle() == NULL) {
            CArray<COLORREF, COLORREF> defaults;
            if (m_Colors.GetSize() == 0) CRuzaColorBar::InitColors(NULL, defaults);
            CRuzaColorBar::CreatePalette(m_Colors.GetSize() != 0 ? m_Colors : defaults, m_Palette);
        }
        if (m_Palette.GetSafeHandle() != NULL) {
            oldPalette = pDC->SelectPalette(&m_Palette, FALSE);
            pDC->RealizePalette();
        }
    } else if (m_Palette.GetSafeHandle() != NULL) {
        m_Palette.DeleteObject();
    }
    DrawStripe(pDC, GetStripeRect(image), highlight, customizeMode);
    if (oldPalette != NULL) pDC->SelectPalette(oldPalette, FALSE);
}

void CRuzaColorMenuButton::DrawStripe(CDC* pDC, CRect stripe, BOOL highlight, BOOL customizeMode) {
    const CRuzaSystemData& data = GetGlobalData();
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const UINT pushedOrOff = kStyleChecked | kStylePressed | kStyleDisabled;
    if (highlight && !customizeMode && look->IsShadowHighlightedImage() && !data.IsHighContrast() &&
        (m_nStyle & pushedOrOff) == 0) {
        pDC->FillSolidRect(stripe, data.colorBarShadow);
        stripe.OffsetRect(-1, -1);
    }
    const COLORREF color = (m_nStyle & kStyleDisabled) ? data.colorBarShadow : GetShownColor();
    CBrush brush(PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color)));
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    pDC->Rectangle(stripe);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);

    if (look->IsMenuFlatLook()) {
        if (color == data.colorBarFace) pDC->Draw3dRect(stripe, data.colorBarDarkShadow, data.colorBarDarkShadow);
    } else {
        pDC->Draw3dRect(stripe, data.colorBarShadow, data.colorBarLight);
    }
}

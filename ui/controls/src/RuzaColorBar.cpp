/*
 * Shows a set of colours as a grid of cells, optionally with an automatic button, document colours
 * and an Other button with a swatch, and hands on the colour that is chosen. Rebuild turns the
 * stored colours and labels into buttons; AdjustLocations places them by the cell sizes from
 * InitCellSize or FitCellsToClient. A click runs through OnClick, by way of ChooseOtherColor if a
 * dialog is needed, to Deliver, which serves a property list, a colour menu button or the owner
 * window. A selection of -1 means automatic. Dialogs and delivered commands may destroy the bar,
 * so its survival is checked before members are used again.
 */
#include "ui/controls/RuzaColorBar.h"

#include "afx/commdlg.h"
#include "ui/controls/RuzaColorBarGrid.h"
#include "ui/controls/RuzaColorDialog.h"
#include "ui/controls/RuzaToolBarColorButton.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/controls/RuzaColorMenuButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CRuzaColorBar, CRuzaPopupMenuBar, 1)

BEGIN_MESSAGE_MAP(CRuzaColorBar, CRuzaPopupMenuBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_MOUSELEAVE, &ThisClass::OnMouseLeave)
ON_MESSAGE(WM_QUERYNEWPALETTE, &ThisClass::OnQueryNewPalette)
ON_MESSAGE(WM_PALETTECHANGED, &ThisClass::OnPaletteChanged)
END_MESSAGE_MAP()

namespace {
constexpr int kMaxPaletteColors = 100;  // the logical palette of an 8-bit screen
constexpr int kDefaultMargin = 4;
constexpr int kDefaultPaletteColors = 20;
constexpr UINT kIdleMessage = 0xE001;           // AFX_IDS_IDLEMESSAGE
constexpr UINT kSetMessageString = 0x0362;      // WM_SETMESSAGESTRING
constexpr DWORD kBarPlatformDialogFlags = CC_RGBINIT | CC_ANYCOLOR;
constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP;
constexpr DWORD kNoGripperNoBorders = 0xFFBFF0FF;
// Room made ahead for archived colours; more grows as they are read.
constexpr LONG kReserveLimit = 4096;

// Rounds up, so a partly filled row counts as a whole one: 41 cells in 8 columns give (41 + 7) / 8
// = 6 rows. A divisor of zero or less gives 0 instead of a division fault.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

// Shared by the constructors, which then overwrite what they know better. The cell sizes stay 0
// until OnCreate measures them, and the bar counts as standalone unless the constructor with an
// owner button says otherwise.
void CRuzaColorBar::CommonInit() {
    m_nNumColumns = 0;
    m_nNumRowsHorz = 0;
    m_nNumColumnsVert = 0;
    m_cxCell = 0;
    m_cyCell = 0;
    m_nTextRowHeight = 0;
    m_ColorSelected = (COLORREF)-1;
    m_ColorAutomatic = (COLORREF)-1;
    m_nCommandID = 0;
    m_bStdColorDlg = FALSE;
    m_bIsEnabled = TRUE;
    m_bStdalone = TRUE;
    m_bShowDocColorsWhenDocked = FALSE;
    m_pParentBtn = NULL;
    m_pWndPropList = NULL;
    m_nHorzOffset = 0;
    m_nVertOffset = 0;
    m_nVertMargin = kDefaultMargin;
    m_nHorzMargin = kDefaultMargin;
    // Colour bars are never customized: the toolbar part of their archive
    // holds no buttons.
    m_bLocked = TRUE;
}

CRuzaColorBar::CRuzaColorBar() : m_lstDocColors(10) { CommonInit(); }

// Builds the bar for a colour button. Palette and document colours are copied, so the caller's
// containers may change or go afterwards. A NULL label becomes an empty string, which is how
// Rebuild and the size calculations know that a part is absent.
CRuzaColorBar::CRuzaColorBar(const CArray<COLORREF, COLORREF>& colors, COLORREF color, LPCTSTR automaticLabel,
                             LPCTSTR otherLabel, LPCTSTR documentLabel, CList<COLORREF, COLORREF>& docColors,
                             int columns, int rowsDockedHorz, int columnsDockedVert, COLORREF automaticColor,
                             UINT commandId, CRuzaColorButton* ownerButton)
    : m_lstDocColors(10) {
    CommonInit();
    m_nNumColumns = columns;
    m_nNumRowsHorz = rowsDockedHorz;
    m_nNumColumnsVert = columnsDockedVert;
    m_ColorSelected = color;
    m_ColorAutomatic = automaticColor;
    m_strAutoColor = automaticLabel != NULL ? automaticLabel : _T("");
    m_strOtherColor = otherLabel != NULL ? otherLabel : _T("");
    m_strDocColors = documentLabel != NULL ? documentLabel : _T("");
    m_nCommandID = commandId;
    m_bStdalone = FALSE;
    m_bShowDocColorsWhenDocked = TRUE;
    m_pParentBtn = ownerButton;
    m_colors.Copy(colors);
    m_lstDocColors.AddTail(&docColors);
}

// The copy gets its own command and stays a standalone bar: the owner button, the property list
// and the flag for showing document colours while docked are not taken from the source but keep
// the values of CommonInit.
CRuzaColorBar::CRuzaColorBar(const CRuzaColorBar& src, UINT commandId) : m_lstDocColors(10) {
    CommonInit();
    m_nNumColumns = src.m_nNumColumns;
    m_nNumRowsHorz = src.m_nNumRowsHorz;
    m_nNumColumnsVert = src.m_nNumColumnsVert;
    m_ColorSelected = src.m_ColorSelected;
    m_ColorAutomatic = src.m_ColorAutomatic;
    m_strAutoColor = src.m_strAutoColor;
    m_strOtherColor = src.m_strOtherColor;
    m_strDocColors = src.m_strDocColors;
    m_bStdColorDlg = src.m_bStdColorDlg;
    m_colors.Copy(src.m_colors);
    for (POSITION pos = src.m_lstDocColors.GetHeadPosition(); pos != NULL;)
        m_lstDocColors.AddTail(src.m_lstDocColors.GetNext(pos));
    m_nCommandID = commandId;
}

CRuzaColorBar::~CRuzaColorBar() = default;

BOOL CRuzaColorBar::Create(CWnd* parent, DWORD style, UINT id, CPalette* palette, int columns, int rowsDockedHorz,
                           int columnsDockedVert) {
    // The column and row arguments count only while the bar has no colours; a bar that was filled
    // earlier keeps its own arrangement. The colours must be in place before the window is
    // created, because OnCreate builds the buttons from them.
    if (m_colors.GetSize() == 0) {
        m_nNumColumns = columns;
        m_nNumRowsHorz = rowsDockedHorz;
        m_nNumColumnsVert = columnsDockedVert;
        InitColors(palette, m_colors);
    }
    return CRuzaToolBar::Create(parent, style, id);
}

// Replaces the contents of colors and returns their number. A palette object without a handle
// gives an empty array, not the default colours; those are used only when the pointer itself is
// NULL.
int CRuzaColorBar::InitColors(CPalette* palette, CArray<COLORREF, COLORREF>& colors) {
    // Without a palette: the system's default one of 20 colours.
    HPALETTE source = (HPALETTE)::GetStockObject(DEFAULT_PALETTE);
    int count = kDefaultPaletteColors;
    if (palette != NULL) {
        source = (HPALETTE)palette->GetSafeHandle();
        count = source != NULL ? palette->GetEntryCount() : 0;
    }
    colors.SetSize(count);
    // The extra entry keeps the vector from being empty, so element 0 exists even for a count of
    // 0.
    std::vector<PALETTEENTRY> entries(count + 1);
    const int read = count > 0 ? (int)::GetPaletteEntries(source, 0, (UINT)count, entries.data()) : 0;
    for (int i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[i];
        // Entries the system did not deliver become black, so the array has the promised size even
        // after a short or failed read.
        colors[i] = i < read ? RGB(e.peRed, e.peGreen, e.peBlue) : RGB(0, 0, 0);
    }
    return count;
}


// The old palette is deleted before the checks, so after a FALSE return the object holds no
// handle. SelectPalette relies on that and tests the handle, not the result. Colours after the
// first 100 get no entry of their own.
BOOL CRuzaColorBar::CreatePalette(const CArray<COLORREF, COLORREF>& colors, CPalette& palette) {
    if (palette.GetSafeHandle() != NULL) palette.DeleteObject();
    if (GetGlobalData().bitsPerPixel != 8 || colors.GetSize() == 0) return FALSE;

    const int count = std::min<int>((int)colors.GetSize(), kMaxPaletteColors);
    // LOGPALETTE already contains one PALETTEENTRY, so the buffer has room for count entries and
    // one to spare.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = (WORD)count;
    for (int i = 0; i < count; ++i) {
        const COLORREF c = colors[i];
        logical->palPalEntry[i].peRed = GetRValue(c);
        logical->palPalEntry[i].peGreen = GetGValue(c);
        logical->palPalEntry[i].peBlue = GetBValue(c);
        logical->palPalEntry[i].peFlags = 0;
    }
    return palette.CreatePalette(logical);
}

// One map serves all colour bars. It is created on the first call, and since a reference is
// returned, a name entered through it is seen by every later caller.
CMap<COLORREF, COLORREF, CString, LPCTSTR>& CRuzaColorBar::GetColorNames() {
    static CMap<COLORREF, COLORREF, CString, LPCTSTR> names(10);
    return names;
}

CRuzaToolBarColorButton* CRuzaColorBar::ColorButtonAt(int index) const {
    return DYNAMIC_DOWNCAST(CRuzaToolBarColorButton, GetButton(index));
}

// ---------------------------------------------------------------- buttons
void CRuzaColorBar::Rebuild() {
    // The order of insertion matters to AdjustLocations: it meets the palette cells before the
    // swatch and so knows by then whether the selected colour already has a cell, and it expects
    // the swatch right after the Other button. Before the window exists nothing is built; OnCreate
    // calls this again.
    if (GetSafeHwnd() == NULL) return;
    RemoveAllButtons();
    // Tells whether the automatic button or a palette cell already stands for the selection. If
    // so, neither a document cell nor the swatch is checked. Equal colours in the palette are all
    // checked.
    BOOL found = FALSE;
    if (!m_strAutoColor.IsEmpty()) {
        InsertButtonObject(new CRuzaToolBarColorButton(m_ColorAutomatic, TRUE, FALSE, m_strAutoColor,
                                                       m_ColorSelected == (COLORREF)-1));
        found = m_ColorSelected == (COLORREF)-1;
    }
    for (INT_PTR i = 0; i < m_colors.GetSize(); ++i) {
        const BOOL match = m_colors[i] == m_ColorSelected;
        InsertButtonObject(new CRuzaToolBarColorButton(m_colors[i], FALSE, FALSE, NULL, match));
        if (match) found = TRUE;
    }
    if (!m_strDocColors.IsEmpty() && !m_lstDocColors.IsEmpty()) {
        InsertSeparator();
        InsertButtonObject(new CRuzaToolBarColorButton(m_strDocColors, TRUE));
        for (POSITION pos = m_lstDocColors.GetHeadPosition(); pos != NULL;) {
            const COLORREF c = m_lstDocColors.GetNext(pos);
            InsertButtonObject(new CRuzaToolBarColorButton(c, FALSE, FALSE, NULL, !found && c == m_ColorSelected, TRUE));
        }
    }
    if (!m_strOtherColor.IsEmpty()) {
        InsertSeparator();
        InsertButtonObject(new CRuzaToolBarColorButton((COLORREF)-1, FALSE, TRUE, m_strOtherColor));
        InsertButtonObject(new CRuzaToolBarColorButton(m_ColorSelected, FALSE, FALSE, NULL, !found, FALSE, TRUE));
    }
}

// An empty label is what removes the button, so enable = FALSE simply clears the text. The
// automatic colour is stored in either case and still serves as the starting colour of the dialog
// when nothing else is selected.
void CRuzaColorBar::EnableAutomaticButton(LPCTSTR label, COLORREF automatic, BOOL enable) {
    m_ColorAutomatic = automatic;
    m_strAutoColor = enable && label != NULL ? label : _T("");
    Rebuild();
    AdjustLayout();
}

// Clearing the label removes the swatch together with the button, as Rebuild adds both or neither.
// The dialog choice is kept inverted: libraryDialog = TRUE clears m_bStdColorDlg, and
// RuzaPickColor then opens CRuzaColorDialog.
void CRuzaColorBar::EnableOtherButton(LPCTSTR label, BOOL libraryDialog, BOOL enable) {
    m_bStdColorDlg = !libraryDialog;
    m_strOtherColor = enable && label != NULL ? label : _T("");
    Rebuild();
    AdjustLayout();
}

void CRuzaColorBar::SetHorzMargin(int margin) {
    m_nVertMargin = margin;
    AdjustLayout();
}

void CRuzaColorBar::SetVertMargin(int margin) {
    m_nHorzMargin = margin;
    AdjustLayout();
}

// ---------------------------------------------------------------- geometry
CSize CRuzaColorBar::GetColumnsAndRows(BOOL vertical) const {
    // A docked horizontal bar is ruled by its number of rows, the other cases by a number of
    // columns. With neither set, the grid is made roughly square: 40 colours give (int)6.32 + 1 =
    // 7 columns and CeilDiv(40, 7) = 6 rows. With 2 docked rows the same colours take 20 columns.
    const int count = (int)m_colors.GetSize();
    const BOOL docked = m_bStdalone && !IsFloating();
    if (docked && !vertical && m_nNumRowsHorz > 0) return CSize(CeilDiv(count, m_nNumRowsHorz), m_nNumRowsHorz);
    int columns = docked && m_nNumColumnsVert >= 1 ? m_nNumColumnsVert : m_nNumColumns;
    if (columns < 1) columns = (int)std::sqrt((double)count) + 1;
    return CSize(columns, CeilDiv(count, columns));
}

// Adds up what the text rows and document colours need beyond the palette grid; the swatch adds
// nothing, as it shares the row of the Other button. For 10 document colours in 8 columns, with
// cells of 19, text rows of 28 and a margin of 4, that block takes 2 * 19 + 28 + 4 + 4 = 74
// pixels.
int CRuzaColorBar::GetExtraHeight(int columns) const {
    int extra = 0;
    if (!m_strAutoColor.IsEmpty())
        extra += m_nTextRowHeight;
    else if (!m_strOtherColor.IsEmpty())
        extra += m_nVertMargin;
    if (!m_strOtherColor.IsEmpty()) extra += m_nTextRowHeight;
    if (!m_strDocColors.IsEmpty() && !m_lstDocColors.IsEmpty() && (m_bShowDocColorsWhenDocked || IsFloating()))
        extra += CeilDiv((int)m_lstDocColors.GetCount(), std::max(columns, 1)) * m_cyCell + m_nTextRowHeight +
                 m_nVertMargin + 4;
    return extra;
}

// Predicts the room the buttons will need, before they are placed. FitCellsToClient measures with
// it again and again, so it must depend on the current cell sizes. 40 colours in 8 columns, with
// cells of 19 and margins of 4, give 8 * 19 + 8 = 160 by 5 * 19 + 8 = 103, plus the extra height.
CSize CRuzaColorBar::CalcButtonsExtent(BOOL vertical) {
    const CSize cr = GetColumnsAndRows(vertical);
    return CSize(cr.cx * m_cxCell + 2 * m_nHorzMargin,
                 cr.cy * m_cyCell + GetExtraHeight(cr.cx) + 2 * m_nVertMargin);
}

void CRuzaColorBar::AdjustLocations() {
    if (GetSafeHwnd() == NULL || IsRelayoutSuppressed()) return;
    CRect area;
    GetClientRect(&area);
    // The margin and the centring offset are taken from both sides, so the area shrinks by twice
    // their sum.
    area.DeflateRect(m_nHorzMargin + m_nHorzOffset, m_nVertMargin + m_nVertOffset);
    int x = area.left, y = area.top;
    BOOL afterSeparator = FALSE;
    // Starts as FALSE when the automatic button stands for the selection, and is switched off
    // during the walk once a cell of the selected colour has been met. The swatch comes last, so
    // the answer is settled when its turn arrives.
    BOOL showSwatch = !(!m_strAutoColor.IsEmpty() && m_ColorSelected == (COLORREF)-1);
    const BOOL showDocs = m_bShowDocColorsWhenDocked || IsFloating();

    for (int i = 0; i < GetCount(); ++i) {
        CRuzaToolbarButton* button = GetButton(i);
        CRect r;
        if (button->m_nStyle & TBBS_SEPARATOR) {
            // Separators in a row collapse into the first. This happens while document colours are
            // hidden: their label and cells leave afterSeparator set, so the separator of the
            // Other button would otherwise draw a second line.
            if (!afterSeparator) {
                if (x > area.left) {
                    x = area.left;
                    y += m_cyCell + m_nVertMargin;
                }
                r.SetRect(x, y, x + area.Width(), y + 2);
                y += 4;
                x = area.left;
            }
            afterSeparator = TRUE;
        } else if (auto* cell = DYNAMIC_DOWNCAST(CRuzaToolBarColorButton, button)) {
            if (cell->IsDocument() && !showDocs) {
                // hidden while docked
            } else if (!cell->IsCell()) {
                if (x > area.left) {
                    x = area.left;
                    y += m_cyCell + m_nVertMargin;
                }
                const int h = m_nTextRowHeight - m_nVertMargin / 2;
                // The Other button leaves exactly one cell free at its right. In an area 152 wide
                // with cells of 19 it gets 133 pixels, and the swatch fills the rest without
                // wrapping. With a text row of 28 and a margin of 4, h is 26 and the swatch starts
                // (26 - 19) / 2 = 3 pixels lower.
                if (cell->IsOther() && showSwatch) {
                    const int w = area.Width() - m_cxCell;
                    r.SetRect(x, y, x + w, y + h);
                    x += w;
                    y += (h - m_cyCell) / 2;  // the swatch sits beside it, centred
                } else {
                    r.SetRect(x, y, area.right, y + h);
                    y += h;
                    x = area.left;
                }
                if (cell->IsOther()) r.DeflateRect(m_nHorzMargin / 2, m_nVertMargin / 2);
                afterSeparator = FALSE;
            } else {
                // The wrap is tested before a cell is placed. Eight cells of 19 fill a width of
                // 152 exactly and leave x at the right edge; a ninth moves down, while a separator
                // or text row closes the full row by its own test of x.
                if (x + m_cxCell > area.right) {
                    x = area.left;
                    y += m_cyCell;
                }
                if (!(cell->IsSwatch() && !showSwatch)) {
                    r.SetRect(x, y, x + m_cxCell, y + m_cyCell);
                    x += m_cxCell;
                    afterSeparator = FALSE;
                }
                if (!cell->IsSwatch() && cell->GetColor() == m_ColorSelected) showSwatch = FALSE;
            }
        } else {
            continue;  // another kind keeps its place
        }
        // Buttons that got no place above receive an empty rectangle, which hides them and tells
        // SetColor that the swatch is not shown. OnMove runs only for a real change.
        if (button->m_rect != r) {
            button->m_rect = r;
            button->OnMove();
        }
    }
    UpdateTooltips();
}

void CRuzaColorBar::FitCellsToClient(BOOL square, BOOL center) {
    // Without colours the height does not follow the cell height and no
    // step would ever reach the client.
    if (GetSafeHwnd() == NULL || m_colors.GetSize() == 0) return;
    CRect client;
    GetClientRect(&client);
    const int H = client.Height(), W = client.Width();
    // Each pass ends within the client's extent: a bound on the steps.
    const int maxSteps = std::max(H, W) + 2;

    // Moves one cell dimension a pixel at a time, in a direction chosen once at the start. The
    // parameter refers to the member itself, so each measure call sees the new size. Growing goes
    // one step too far and takes it back; shrinking stops at the first size that fits. With 8
    // columns, margins of 4 and a width of 195, cells grow from 19 to 24, which needs 200, and
    // return to 23, which needs 192.
    auto fit = [&](int& cell, auto measure, BOOL recomputeTextRow, int target) {
        const int step = measure() < target ? 1 : -1;
        for (int n = 0; n < maxSteps; ++n) {
            const int size = measure();
            if (size == target) break;
            if (step == -1 && size < target) break;
            if (step == 1 && size > target) {
                cell -= 1;
                if (recomputeTextRow) m_nTextRowHeight = m_cyCell * 3 / 2;
                break;
            }
            if (cell + step < 1) break;  // a cell keeps at least one pixel
            cell += step;
            if (recomputeTextRow) m_nTextRowHeight = m_cyCell * 3 / 2;
        }
    };
    // In the height pass the text rows grow and shrink with the cells, so their height is
    // recomputed at every step; the width pass leaves them alone.
    fit(m_cyCell, [&] { return CalcButtonsExtent(TRUE).cy; }, TRUE, H);
    fit(m_cxCell, [&] { return CalcButtonsExtent(TRUE).cx; }, FALSE, W);

    m_cxCell = std::max(m_cxCell - 1, 1);  // one pixel for the shared cell border
    m_cyCell = std::max(m_cyCell - 1, 1);
    if (square) {
        // The smaller side is taken for both, since enlarging the other could push the grid out of
        // the client.
        m_cxCell = m_cyCell = std::min(m_cxCell, m_cyCell);
        m_nTextRowHeight = m_cyCell * 3 / 2;
    }
    if (center) {
        const CSize size = CalcButtonsExtent(TRUE);
        // The spare room is split evenly. Cells of 22 in 8 columns need 184 of 195 pixels, so the
        // offset is 11 / 2 = 5; AdjustLocations is left with 195 - 18 = 177 pixels, enough for the
        // 176 of a row. Rounding down keeps the last column from wrapping.
        m_nHorzOffset = (W - size.cx) / 2;
        m_nVertOffset = (H - size.cy) / 2;
    } else {
        m_nHorzOffset = m_nVertOffset = 0;
    }
    AdjustLocations();
}

// ---------------------------------------------------------------- palette
CPalette* CRuzaColorBar::SelectPalette(CDC* pDC) {
    // Returns the palette that was selected before, for DoPaint to put back, or NULL if none was
    // selected here. The bar's own palette is built at the first paint on an 8-bit screen and kept
    // for later ones; at another colour depth it is dropped.
    if (GetGlobalData().bitsPerPixel != 8) {
        if (m_Palette.GetSafeHandle() != NULL) m_Palette.DeleteObject();
        return NULL;
    }
    if (m_Palette.GetSafeHandle() == NULL) CreatePalette(m_colors, m_Palette);
    if (m_Palette.GetSafeHandle() == NULL) return NULL;
    CPalette* old = pDC->SelectPalette(&m_Palette, FALSE);
    pDC->RealizePalette();
    return old;
}

void CRuzaColorBar::DoPaint(CDC* pDC) {
    CPalette* old = SelectPalette(pDC);
    CRuzaPopupMenuBar::DoPaint(pDC);
    // The bar's palette must leave the device context after painting, because a palette cannot be
    // deleted properly while it is still selected.
    if (old != NULL) pDC->SelectPalette(old, FALSE);
}

LRESULT CRuzaColorBar::OnQueryNewPalette(WPARAM, LPARAM) {
    Invalidate();
    UpdateWindow();
    return Default();
}

LRESULT CRuzaColorBar::OnPaletteChanged(WPARAM wParam, LPARAM) {
    const LRESULT result = Default();
    // Repainting realizes the palette and can itself cause this message. Without the test for the
    // bar's own window, it would answer its own change with another repaint.
    if ((HWND)wParam != GetSafeHwnd()) {
        Invalidate();
        UpdateWindow();
    }
    return result;
}

// ---------------------------------------------------------------- windows
void CRuzaColorBar::InitCellSize() {
    const CSize image = GetMenuImageSize();
    m_cxCell = image.cx;
    m_cyCell = image.cy;
    if (GetFont() != NULL && GetFont()->GetSafeHandle() != NULL) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        // A cell must hold both the menu image and a line of text, so the larger extent wins, and
        // one pixel is added for the border that neighbours share. An image of 16 and a font
        // height of 18 give cells of 19 and text rows of 19 * 3 / 2 = 28.
        const int h = std::max<int>(tm.tmHeight, tm.tmAveCharWidth);
        m_cxCell = std::max(m_cxCell, h);
        m_cyCell = std::max(m_cyCell, h);
    }
    m_cxCell += 1;
    m_cyCell += 1;
    SetKeepHotWhileFocused(FALSE);
    m_nTextRowHeight = m_cyCell * 3 / 2;
}

int CRuzaColorBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaPopupMenuBar::OnCreate(lpCreateStruct) == -1) return -1;
    InitCellSize();
    Rebuild();
    // Opened for a property list, the bar captures the mouse so that presses outside it arrive
    // here too; PreTranslateMessage closes the popup on them. OnClick gives the capture back.
    if (m_pWndPropList != NULL) SetCapture();
    return 0;
}

void CRuzaColorBar::OnDestroy() {
    // The property list is told first, while this window still exists, so that it can let go of
    // the bar.
    if (m_pWndPropList != NULL) m_pWndPropList->ColorPopupClosed();
    CRuzaPopupMenuBar::OnDestroy();
}

// A bar inside a popup leaves the proposed rectangle untouched, which makes its client area fill
// the whole window. OnNcPaint has to follow the same condition, or it would draw a border for
// which no room was reserved.
void CRuzaColorBar::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    if (m_bStdalone) CRuzaToolBar::OnNcCalcSize(calcValidRects, params);
}

void CRuzaColorBar::OnNcPaint() {
    if (m_bStdalone) CRuzaToolBar::OnNcPaint();
}

void CRuzaColorBar::OnMouseMove(UINT flags, CPoint point) {
    if (IgnoresMouse()) return;
    CRuzaToolBar::OnMouseMove(flags, point);
}

void CRuzaColorBar::OnLButtonDown(UINT flags, CPoint point) {
    if (IgnoresMouse()) return;
    // A press on a cell does nothing by itself: the release chooses.
    if (HitTest(point) < 0) CRuzaToolBar::OnLButtonDown(flags, point);
}

void CRuzaColorBar::OnLButtonUp(UINT flags, CPoint point) {
    if (IgnoresMouse()) return;
    const int index = HitTest(point);
    // OnLButtonDown withheld the press on a cell from the base class, so the captured button is
    // set here, just before the base handles the release. The cell under the release counts, even
    // if the press was on another one.
    if (index >= 0) m_iButtonCapture = index;
    CRuzaToolBar::OnLButtonUp(flags, point);
}

void CRuzaColorBar::OnLButtonDblClk(UINT flags, CPoint point) {
    if (IgnoresMouse()) return;
    CRuzaPopupMenuBar::OnLButtonDblClk(flags, point);
}

LRESULT CRuzaColorBar::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
    if (m_pWndPropList == NULL) return CRuzaToolBar::OnMouseLeave(wParam, lParam);
    // While a menu is dropped down or the tracking hook is at work, the highlight is left as it
    // is.
    if (IsHotTrackingHookInstalled() || (IsMenuMode() && GetDroppedDownMenu() != NULL && !IsCustomizeMode()))
        return 0;
    m_bTracked = FALSE;
    m_ptLastMouse = CPoint(-1, -1);
    if (m_iHighlighted >= 0) {
        // The index is kept because OnChangeHot may change m_iHighlighted, and the old button
        // still has to be repainted.
        const int hot = m_iHighlighted;
        OnChangeHot(-1);
        InvalidateButton(hot);
        UpdateWindow();
        if (CWnd* owner = GetOwner()) owner->SendMessage(kSetMessageString, kIdleMessage);
    }
    return 0;
}

BOOL CRuzaColorBar::CreateControl(CWnd* parent, const CRect& rect, UINT id, int columns, CPalette* palette) {
    EnableLargeIcons(FALSE);
    // Finds a column count for roughly square cells, starting from a single row and going down
    // until the rows grow too high; the last count that fitted is c + 1. For 20 colours in 208 by
    // 58 with margins of 4, 8 columns give cells of 25 and 2 * 25 = 50, which fits; 7 give 28 and
    // 56, which does not, so the result is 8. If nothing overflows, -1 stays and GetColumnsAndRows
    // uses its square root.
    if (columns < 1) {
        const int count = palette != NULL && palette->GetSafeHandle() != NULL ? palette->GetEntryCount()
                          : palette != NULL                                  ? 0
                                                                             : kDefaultPaletteColors;
        columns = -1;
        for (int c = count; c > 0; --c) {
            const int cw = (rect.Width() - 2 * m_nHorzMargin) / c;
            if (cw == 0) continue;
            if ((count / c) * cw > rect.Height() - 2 * m_nVertMargin) {
                columns = c + 1;
                break;
            }
        }
    }
    if (!Create(parent, kControlStyle, id, palette, columns, 0, 0)) return FALSE;
    SetBarStyle(GetBarStyle() & kNoGripperNoBorders);
    CRect place = rect;
    // The window needs its final size before the cells are fitted, since FitCellsToClient reads
    // the client rectangle.
    CRuzaBaseControlBar::MoveWindow(place, TRUE, NULL);
    FitCellsToClient(TRUE, TRUE);
    CRuzaBaseControlBar::SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE, NULL);
    // With the parent as owner and the control's id as command, Deliver sends a choice to the
    // parent as an ordinary WM_COMMAND.
    SetOwner(parent);
    m_nCommandID = id;
    SetRouteCommandsViaFrame(FALSE);
    InheritVMModeFromParent(parent);
    return TRUE;
}

// ---------------------------------------------------------------- selection
void CRuzaColorBar::SetColor(COLORREF color) {
    // Without a window the colour is just stored, and Rebuild checks the right button later.
    // Otherwise the existing buttons are updated in place, without Rebuild, so button pointers
    // held elsewhere stay valid.
    if (color == m_ColorSelected) return;
    m_ColorSelected = color;
    if (GetSafeHwnd() == NULL) return;

    // The swatch is wanted unless the automatic button covers the selection; a cell of the same
    // colour cancels the wish in the loop below.
    const BOOL needSwatch = !(m_ColorAutomatic != (COLORREF)-1 && color == (COLORREF)-1);
    BOOL swatchShown = FALSE;
    BOOL wantSwatch = needSwatch;
    // The hot button follows the selection, so that the keys go on from it.
    m_iHighlighted = -1;
    for (int i = 0; i < GetCount(); ++i) {
        CRuzaToolBarColorButton* cell = ColorButtonAt(i);
        if (cell == NULL || cell->IsOther() || cell->IsLabel()) continue;
        if (cell->IsSwatch()) {
            cell->m_Color = color;
            cell->m_bIsChecked = TRUE;
            InvalidateButton(i);
            // The rectangle from the last layout tells whether the swatch is on show now.
            swatchShown = !cell->m_rect.IsRectEmpty();
            continue;
        }
        if (cell->m_bIsChecked) {
            cell->m_bIsChecked = FALSE;
            InvalidateButton(i);
        }
        if (cell->IsAutomatic() && color == (COLORREF)-1) {
            cell->m_bIsChecked = TRUE;
            m_iHighlighted = i;
            InvalidateButton(i);
        } else if (cell->GetColor() == color) {
            // The automatic button counts as a cell of the automatic colour.
            cell->m_bIsChecked = TRUE;
            m_iHighlighted = i;
            InvalidateButton(i);
            wantSwatch = FALSE;
        }
    }
    // Positions change only when the swatch appears or disappears; otherwise the buttons
    // invalidated in the loop are enough.
    if (swatchShown != wantSwatch) {
        AdjustLocations();
        Invalidate();
    }
    UpdateWindow();
}

// ---------------------------------------------------------------- choosing
CRuzaColorMenuButton* CRuzaColorBar::GetMenuButtonReceiver() const {
    // Found afresh through the parent popup at each call, not stored, as the button may go while a
    // dialog or command runs. NULL means that the bar is not in a popup opened by a colour menu
    // button.
    if (GetSafeHwnd() == NULL) return NULL;
    auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, GetParent());
    return popup != NULL ? DYNAMIC_DOWNCAST(CRuzaColorMenuButton, popup->GetParentButton()) : NULL;
}

BOOL CRuzaColorBar::OpenColorDialog(COLORREF initial, COLORREF& result) {
    // The colour menu button that opened the popup decides.
    if (CRuzaColorMenuButton* receiver = GetMenuButtonReceiver()) return receiver->OpenColorDialog(initial, result);
    return RuzaPickColor(m_bStdColorDlg, kBarPlatformDialogFlags, initial, result);
}

// Writes result only when the dialog ends with OK; after a cancel the caller's value is unchanged.
BOOL RuzaPickColor(BOOL platformDialog, DWORD platformFlags, COLORREF initial, COLORREF& result) {
    if (platformDialog) {
        CColorDialog dialog(initial, platformFlags, NULL);
        if (dialog.DoModal() != IDOK) return FALSE;
        result = dialog.GetColor();
        return TRUE;
    }
    CRuzaColorDialog dialog(initial, 0, NULL, NULL);
    if (dialog.DoModal() != IDOK) return FALSE;
    result = dialog.GetColor();
    return TRUE;
}

// FALSE means either that the user cancelled or that the bar no longer exists, so the caller must
// not touch the bar after it.
BOOL CRuzaColorBar::ChooseOtherColor(CRuzaToolbarButton* button, COLORREF& chosen) {
    // While this flag is set, PreTranslateMessage passes messages on and does not close the popup
    // for a press or key meant for the dialog.
    SetSendingCommand(TRUE);
    if (auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, GetParent())) {
        popup->ShowWindow(SW_HIDE);
        CWnd* top = CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL ? CRuzaPopupMenu::m_pGlobalTopLevelFrame
                                                                    : GetTopLevelFrame();
        CRuzaPopupMenu::ActivatePopupMenu(DYNAMIC_DOWNCAST(CFrameWnd, top), NULL);
    }
    InvalidateButton(ButtonToIndex(button));
    UpdateWindow();

    // The popup (and this bar inside it) may be gone once the modal dialog
    // returns: only the window handle kept from before tells.
    const CRuzaWindowGuard guard(this);
    const COLORREF initial = m_ColorSelected == (COLORREF)-1 ? m_ColorAutomatic : m_ColorSelected;
    const BOOL confirmed = OpenColorDialog(initial, chosen);
    if (!guard.IsAlive()) return FALSE;
    // Reset only after the guard has confirmed the bar, since the flag is a member of an object
    // that may be gone.
    SetSendingCommand(FALSE);
    if (confirmed) return TRUE;

    // Cancelled: nothing is delivered. The button is asked for again: it
    // may have gone while the dialog was open.
    if (m_pWndPropList != NULL) {
        if (GetParent() != NULL) GetParent()->PostMessage(WM_CLOSE);
    } else if (CRuzaColorMenuButton* receiver = GetMenuButtonReceiver()) {
        SendMenuCommand(0, receiver);  // closes the menus without a command
    } else if (CWnd* top = GetTopLevelFrame()) {
        top->SetFocus();
    }
    return FALSE;
}

// Takes the final colour, -1 for automatic, along one of three routes: to the property list, to
// the colour menu button that opened the popup, or, for other bars, to the owner as a command.
void CRuzaColorBar::Deliver(COLORREF chosen) {
    if (m_pWndPropList != NULL) {
        m_pWndPropList->SelectBarColor(chosen);
        // Posted: the popup (and this bar) must outlive the button-up
        // handling this click runs in.
        if (GetParent() != NULL) GetParent()->PostMessage(WM_CLOSE);
        return;
    }
    if (CRuzaColorMenuButton* receiver = GetMenuButtonReceiver()) {
        // Every button and bar of the command follows; then the command
        // runs and the menus close (this bar with them).
        const CRuzaWindowGuard guard(this);
        receiver->SetColor(chosen, TRUE);
        if (!guard.IsAlive()) return;
        // The button is looked up again because setting the colour may have replaced it, even
        // though the bar survived.
        receiver = GetMenuButtonReceiver();
        if (receiver != NULL) SendMenuCommand(receiver->m_nID, receiver);
        return;
    }
    // The bar, the menu buttons and the colour kept for the command are all updated before
    // WM_COMMAND goes out, so a handler that asks for the colour gets the new one.
    SetColor(chosen);
    // The colour menu buttons of the command follow, and the command keeps
    // the colour.
    CObList buttons;
    CRuzaToolBar::GetCommandButtons(m_nCommandID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        if (auto* button = DYNAMIC_DOWNCAST(CRuzaColorMenuButton, buttons.GetNext(pos)))
            button->SetColor(chosen, FALSE);
    }
    CRuzaColorMenuButton::SetColorByCmdID(m_nCommandID, chosen);
    // The handler of the command may destroy the bar, so the handle is copied first and tested
    // afterwards without reading a member.
    const HWND hwnd = GetSafeHwnd();
    if (CWnd* owner = GetOwner()) owner->SendMessage(WM_COMMAND, m_nCommandID, 0);
    if (!::IsWindow(hwnd)) return;
    CWnd* top = CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL ? CRuzaPopupMenu::m_pGlobalTopLevelFrame
                                                                : GetTopLevelFrame();
    if (top != NULL && top->GetSafeHwnd() != NULL) top->SetFocus();
}

BOOL CRuzaColorBar::OnClick(CRuzaToolbarButton* button) {
    // The capture taken in OnCreate has to end before a dialog opens, or the dialog would get no
    // mouse input.
    if (m_pWndPropList != NULL && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    auto* cell = DYNAMIC_DOWNCAST(CRuzaToolBarColorButton, button);
    // The automatic button leaves this at -1, and so does a button that is not a colour button.
    COLORREF chosen = (COLORREF)-1;
    if (cell != NULL) {
        if (cell->IsLabel()) return FALSE;
        if (cell->IsOther()) {
            // The click counts as handled even when nothing was chosen, and nothing of the bar is
            // used here because it may be gone.
            if (!ChooseOtherColor(button, chosen)) return TRUE;
        } else if (!cell->IsAutomatic()) {
            chosen = cell->GetColor();
        }
    }
    Deliver(chosen);
    return TRUE;
}

BOOL CRuzaColorBar::OnKey(UINT vk) {
    if (vk == VK_RETURN && m_iHighlighted >= 0) {
        if (CWnd* owner = GetOwner()) owner->SendMessage(kSetMessageString, kIdleMessage);
        // The choice may destroy the bar, so the handler returns at once without using a member.
        OnClick(GetButton(m_iHighlighted));
        return TRUE;
    }
    return CRuzaPopupMenuBar::OnKey(vk);
}

// The id passed in is ignored: the cells share the command of the bar, so its message is shown for
// each of them.
void CRuzaColorBar::ShowCommandMessageString(UINT) {
    if (CWnd* owner = GetOwner())
        owner->SendMessage(kSetMessageString, m_nCommandID == (UINT)-1 ? kIdleMessage : m_nCommandID);
}

BOOL CRuzaColorBar::PreTranslateMessage(MSG* msg) {
    // The closing rules below hold only for a bar opened by a property list, and not while its
    // colour dialog is open.
    if (m_pWndPropList == NULL || IsSendingCommand()) return CRuzaPopupMenuBar::PreTranslateMessage(msg);
    BOOL close = FALSE;
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        CRect client;
        GetClientRect(&client);
        // The bar holds the capture, so the position comes in its own client coordinates even for
        // a press outside the window.
        close = !client.PtInRect(CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)));
        break;
    }
    case WM_CONTEXTMENU:
    case WM_SYSKEYDOWN:
        close = TRUE;
        break;
    case WM_KEYDOWN:
        close = msg->wParam == VK_ESCAPE;
        break;
    default:
        break;
    }
    if (!close) return CRuzaPopupMenuBar::PreTranslateMessage(msg);
    // The message that closes the popup is used up here and not passed on. The close is sent, not
    // posted, so the bar may be gone on return and no member may follow.
    if (GetParent() != NULL) GetParent()->SendMessage(WM_CLOSE);
    return TRUE;
}

// ---------------------------------------------------------------- command updating
void CRuzaColorBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    // Without a command of its own the bar has no common state to ask for, and the base class
    // updates the buttons alone.
    if (m_nCommandID == 0 || m_nCommandID == (UINT)-1) {
        CRuzaPopupMenuBar::OnUpdateCmdUI(target, disableIfNoHandler);
        return;
    }
    CRuzaColorCCmdUI ui;
    ui.m_pOther = this;
    ui.m_nIndexMax = 1;
    ui.m_nID = m_nCommandID;
    BOOL enabled = FALSE;
    if (target != NULL) {
        if (target->OnCmdMsg(m_nCommandID, CN_UPDATE_COMMAND_UI, &ui, NULL)) {
            enabled = ui.m_bEnabled;
        } else if (disableIfNoHandler && !ui.m_bEnableChanged) {
            // With a handler info structure passed, OnCmdMsg just reports whether a command
            // handler exists and does not run it. The cells are thus enabled when the command
            // could be carried out.
            AFX_CMDHANDLERINFO info;
            enabled = target->OnCmdMsg(m_nCommandID, CN_COMMAND, &ui, &info);
        }
    }
    // Kept as it comes: with no update handler and no disabling asked for,
    // the cells are disabled all the same.
    if (enabled != m_bIsEnabled) {
        m_bIsEnabled = enabled;
        for (int i = 0; i < GetCount(); ++i) {
            CRuzaToolBarColorButton* cell = ColorButtonAt(i);
            if (cell == NULL) continue;
            cell->m_nStyle &= ~TBBS_DISABLED;
            if (!enabled) cell->m_nStyle |= TBBS_DISABLED;
        }
        Invalidate();
        UpdateWindow();
    }
    CRuzaPopupMenuBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

// ---------------------------------------------------------------- archive
void CRuzaColorBar::Serialize(CArchive& ar) {
    CRuzaToolBar::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading part below must follow this order and these types exactly. The selected
        // colour and the document colours are not stored, so a loaded bar keeps the ones it has.
        ar << (LONG)m_nNumColumns << (LONG)m_nNumRowsHorz << (LONG)m_nNumColumnsVert << (LONG)m_ColorAutomatic;
        ar << m_strAutoColor << m_strOtherColor << m_strDocColors;
        ar << (LONG)m_bStdalone << (LONG)m_nCommandID << (LONG)m_bStdColorDlg;
        ar << (LONG)m_colors.GetSize();
        for (INT_PTR i = 0; i < m_colors.GetSize(); ++i) ar << (LONG)m_colors[i];
        return;
    }
    // Everything is read before anything changes: a short or lying archive
    // leaves the bar as it was.
    LONG columns, rowsHorz, columnsVert, automatic, standalone, command, stdDialog, count;
    CString automaticLabel, otherLabel, documentLabel;
    ar >> columns >> rowsHorz >> columnsVert >> automatic;
    ar >> automaticLabel >> otherLabel >> documentLabel;
    ar >> standalone >> command >> stdDialog >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    // The colours are read one by one, never sized by the count alone: a
    // count beyond what the archive holds ends in its end-of-file.
    std::vector<COLORREF> colors;
    // The reservation is capped: a count of 1000000 makes room for 4096 colours at first, and the
    // vector grows only as values really arrive.
    colors.reserve((size_t)std::min<LONG>(count, kReserveLimit));
    for (LONG i = 0; i < count; ++i) {
        LONG c;
        ar >> c;
        colors.push_back((COLORREF)c);
    }
    m_nNumColumns = columns;
    m_nNumRowsHorz = rowsHorz;
    m_nNumColumnsVert = columnsVert;
    m_ColorAutomatic = (COLORREF)automatic;
    m_strAutoColor = automaticLabel;
    m_strOtherColor = otherLabel;
    m_strDocColors = documentLabel;
    m_bStdalone = standalone;
    m_nCommandID = (UINT)command;
    m_bStdColorDlg = stdDialog;
    m_colors.SetSize(count);
    for (LONG i = 0; i < count; ++i) m_colors[i] = colors[(size_t)i];
    // The buttons still show the old colours and labels, so they are built anew and then placed.
    // Without a window both calls do nothing, and OnCreate builds the buttons later.
    Rebuild();
    AdjustLocations();
}

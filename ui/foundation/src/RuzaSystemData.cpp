/*
 * Holds the process's view of the system: version flags, colours with their brushes and pens,
 * fonts with their metrics, and settings, together with optional theme, user32 and DWM functions
 * bound at run time. GetGlobalData hands out the shared object, whose constructor reads the
 * version first because the later steps branch on it. The Update methods refresh one group each
 * after a system change, and Resume binds the libraries again. The wrappers test their function
 * pointer and answer FALSE, NULL or a plain drawing fallback when it is missing. CleanUp gives
 * back modules, handles and COM.
 */
#include "ui/foundation/RuzaSystemData.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaGestureManager.h"
#include "ui/foundation/RuzaLateBinding.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/foundation/src/SystemDataLayerCalls.h"

#include "controls/shell.h"
#include "user/classstamp.h"

#include <cstdlib>
#include <deque>
#include <cstring>

namespace {

// Face names of the font rules.
const TCHAR kFaceTahoma[] = L"Tahoma";
const TCHAR kFaceSegoeUI[] = L"Segoe UI";
const TCHAR kFaceMSSansSerif[] = L"MS Sans Serif";
const TCHAR kFaceArial[] = L"Arial";
const TCHAR kFaceMarlett[] = L"Marlett";

const UINT kHandCursorId = 16919;  // the layer's own hand cursor for old systems
// Packed as GetComCtlVersion packs it, major in the high word and minor in the low word: 6.1.
const DWORD kComCtl61 = 0x00060001;


// A desktop window DC for the length of a block.
class CDesktopDC {
public:
    CDesktopDC() : m_hwnd(::GetDesktopWindow()), m_hdc(::GetDC(m_hwnd)) {}
    ~CDesktopDC() {
        // ReleaseDC needs the window the DC was taken from, so both are kept.
        if (m_hdc != NULL) ::ReleaseDC(m_hwnd, m_hdc);
    }
    operator HDC() const { return m_hdc; }

private:
    HWND m_hwnd;
    HDC m_hdc;
};

// EnumFontFamilies callback: stops when the family is the wanted face.
int CALLBACK FindFaceProc(const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM wanted) {
    // The callback's last value becomes EnumFontFamilies' result: 0 stops the search and means
    // found, which is what IsFontInstalled tests. Case is ignored.
    return _wcsicmp(lf->lfFaceName, (LPCTSTR)wanted) == 0 ? 0 : 1;
}

BOOL IsFontInstalled(HDC dc, LPCTSTR face) {
    return ::EnumFontFamilies(dc, NULL, FindFaceProc, (LPARAM)face) == 0;
}

// Grows the caller's rectangle by one monitor's work area. Work areas (0,0)-(1920,1040) and
// (1920,0)-(3200,984) give (0,0)-(3200,1040). The rectangle starts at zero, so the origin is part
// of the result. A monitor that cannot be read is skipped and the enumeration goes on.
BOOL CALLBACK UnionWorkAreaProc(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfo(monitor, &mi)) {
        RECT& r = *(RECT*)data;
        r.left = std::min(r.left, mi.rcWork.left);
        r.top = std::min(r.top, mi.rcWork.top);
        r.right = std::max(r.right, mi.rcWork.right);
        r.bottom = std::max(r.bottom, mi.rcWork.bottom);
    }
    return TRUE;
}

// In a LOGFONT a negative height is the character height and a positive one the cell height.
// Taking the sign from the source font keeps that meaning while sizes are worked out as positive
// numbers.
void SetFontHeight(LOGFONT& lf, int height, LONG signOf) { lf.lfHeight = signOf < 0 ? -height : height; }

// The CFont has to be empty here, which UpdateFonts ensures by detaching the old handles first.
void RecreateFont(CFont& font, const LOGFONT& lf) { font.CreateFontIndirect(&lf); }

// Compared field by field, because the characters behind the terminating null of the face name may
// differ between equal fonts.
BOOL SameLogFont(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// A font made again that came out as it was keeps its old handle: windows
// and DCs given the handle go on drawing in it.
void KeepUnchangedFont(CFont& font, HGDIOBJ old) {
    LOGFONT was{}, now{};
    if (font.GetSafeHandle() == NULL || ::GetObject(old, sizeof(was), &was) != (int)sizeof(was) ||
        font.GetLogFont(&now) == 0 || !SameLogFont(was, now))
        return;
    // The new handle goes and the old one is owned by the CFont again. RetireOldFonts sees the
    // equal handles and leaves that font out of the hand-over.
    font.DeleteObject();
    font.Attach(old);
}

// Windows of this thread that were given a replaced font take its
// successor before the old handle is deleted.
struct FontHandOver {
    // Parallel arrays: news[i] replaces olds[i].
    CArray<HGDIOBJ, HGDIOBJ> olds;
    CArray<HGDIOBJ, HGDIOBJ> news;
};

BOOL CALLBACK HandFontOver(HWND hwnd, LPARAM data) {
    const auto& over = *(const FontHandOver*)data;
    // Windows that answer WM_GETFONT with 0 use no font of their own choosing and are passed over.
    const HGDIOBJ font = (HGDIOBJ)::SendMessage(hwnd, WM_GETFONT, 0, 0);
    for (INT_PTR i = 0; font != NULL && i < over.olds.GetSize(); ++i)
        if (over.olds[i] == font) {
            ::SendMessage(hwnd, WM_SETFONT, (WPARAM)over.news[i], TRUE);
            // Stops at the first match, so a window is given one successor and is not matched
            // again against the font it has just received.
            break;
        }
    return TRUE;
}

BOOL CALLBACK HandFontOverInTree(HWND hwnd, LPARAM data) {
    // EnumThreadWindows yields top-level windows only, so the children are visited here.
    // EnumChildWindows goes down through the grandchildren by itself, which is why it takes
    // HandFontOver and not this function.
    HandFontOver(hwnd, data);
    ::EnumChildWindows(hwnd, HandFontOver, data);
    return TRUE;
}

// The old fonts the new ones equal are kept; the windows that use any other
// take its successor, then it is deleted.
void RetireOldFonts(CFont* const* fonts, const HGDIOBJ* olds, size_t count) {
    FontHandOver over;
    for (size_t i = 0; i < count; ++i) {
        // On the first run the fonts were empty and there is nothing to replace.
        if (olds[i] == NULL) continue;
        KeepUnchangedFont(*fonts[i], olds[i]);
        if (fonts[i]->GetSafeHandle() == olds[i]) continue;
        over.olds.Add(olds[i]);
        over.news.Add(fonts[i]->GetSafeHandle());
    }
    if (over.olds.IsEmpty()) return;
    ::EnumThreadWindows(::GetCurrentThreadId(), HandFontOverInTree, (LPARAM)&over);
    // Deleted last, after the windows have let go of the handles. Windows of other threads are not
    // visited.
    for (INT_PTR i = 0; i < over.olds.GetSize(); ++i) ::DeleteObject(over.olds[i]);
}

}  // namespace

// Two separate objects exist, each with its own fonts, brushes and modules, and the second is
// built when the class library's look is first in charge. The choice is made at each call, so a
// reference kept across a change of look owner goes on reading the earlier object.
CRuzaSystemData& GetGlobalData() {
    static CRuzaSystemData data;
    if (CRuzaVisualManager::GetLookOwner() == CRuzaVisualManager::LookOwner::ClassLibrary) {
        // The class library's look writes its colours into its own data.
        static CRuzaSystemData library;
        return library;
    }
    return data;
}

CRuzaSystemData::CRuzaSystemData() {
    // Comes first: the remote-session test, the colours, the user32 binding and the locale test
    // below read the flags it sets.
    ReadVersion();
    isRemoteSession = isWindows2000OrLater ? ::GetSystemMetrics(SM_REMOTESESSION) : FALSE;
    // Nothing has been drawn in the colours yet, so nothing is made again.
    ReadSysColors();
    BindThemeLibrary();
    BindUser32();
    BindCompositionLibrary();
    if (isWindowsVistaOrLater) {
        // These locales make RegularFontFrom keep the menu font's own face, so the flag has to be
        // set before UpdateFonts runs.
        switch (::GetSystemDefaultLCID()) {
        case 0x0404:
        case 0x0804:
        case 0x0C04:
        case 0x1004:
        case 0x1404: isChineseSystemLocale = TRUE; break;
        default: break;
        }
    }
    UpdateFonts();
    UpdateSystemSettings();
    // The colours read above keep their high-contrast choice; the flags wait
    // for the first visual manager's colour read.
    isBlackHighContrast = isWhiteHighContrast = FALSE;
    // Needs user32Module, so it can only follow BindUser32.
    EnableAccessibilitySupport(TRUE);
    windowShadowsEnabled = !(isWindows9x || isWindowsNT4);
}

CRuzaSystemData::~CRuzaSystemData() { CleanUp(); }

// Turns the version into flags that mostly build on each other: 5.0 on NT sets only the 2000 flag,
// and 6.1 sets 2000, XP, Vista and 7 but not 8. If the version cannot be read, the flags stay as
// they were.
BOOL CRuzaSystemData::ReadVersion() {
    OSVERSIONINFO vi{};
    vi.dwOSVersionInfoSize = sizeof(vi);
    if (!::GetVersionEx(&vi)) return FALSE;
    const DWORD major = vi.dwMajorVersion, minor = vi.dwMinorVersion;
    const BOOL nt = vi.dwPlatformId == VER_PLATFORM_WIN32_NT;
    isWindowsNT4 = nt && major < 5;
    isWindows9x = vi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    isWindows2000OrLater = nt && major >= 5;
    isWindowsXPOrLater = major > 5 || (major == 5 && minor >= 1);
    isWindowsVistaOrLater = major >= 6;
    isWindows7OrLater = major > 6 || (major == 6 && minor >= 1);
    isWindows8OrLater = major > 6 || (major == 6 && minor >= 2);
    // Version 4.0 is out and 4.10 is in, while NT 4 is ruled out by its own flag. BindUser32 looks
    // up the layered-window functions only when this is set.
    alphaBlendSupported = (major > 4 || (major == 4 && minor > 0)) && !isWindowsNT4;
    return TRUE;
}

// ---------------------------------------------------------------- binding
void CRuzaSystemData::BindThemeLibrary() {
    // The theme functions are looked up by name so that the program also starts where some are
    // absent; callers have to test a pointer before using it.
    themeModule = ::LoadLibrary(TAV_THEME_MODULE);
    RuzaBindEntryPoint(themeModule, "DrawThemeParentBackground", drawThemeParentBackground);
    RuzaBindEntryPoint(themeModule, "DrawThemeTextEx", drawThemeTextEx);
    RuzaBindEntryPoint(themeModule, "DrawThemeIcon", drawThemeIcon);
    RuzaBindEntryPoint(themeModule, "BeginBufferedPaint", beginBufferedPaint);
    RuzaBindEntryPoint(themeModule, "BufferedPaintSetAlpha", bufferedPaintSetAlpha);
    RuzaBindEntryPoint(themeModule, "EndBufferedPaint", endBufferedPaint);
    RuzaBindEntryPoint(themeModule, "SetWindowTheme", setWindowTheme);
    RuzaBindEntryPoint(themeModule, "GetThemeBitmap", getThemeBitmap);
}

void CRuzaSystemData::BindUser32() {
    user32Module = ::LoadLibrary(L"USER32.DLL");
    // Cleared first because the lookup below may be skipped. After Resume has freed the module, an
    // address from the earlier load must not stay behind.
    setLayeredWindowAttributes = NULL;
    updateLayeredWindow = NULL;
    if (alphaBlendSupported) {
        RuzaBindEntryPoint(user32Module, "SetLayeredWindowAttributes", setLayeredWindowAttributes);
        RuzaBindEntryPoint(user32Module, "UpdateLayeredWindow", updateLayeredWindow);
    }
    RuzaBindEntryPoint(user32Module, "ChangeWindowMessageFilter", changeWindowMessageFilter);
}

void CRuzaSystemData::BindCompositionLibrary() {
    dwmModule = ::LoadLibrary(TAV_COMPOSITION_MODULE);
    RuzaBindEntryPoint(dwmModule, "DwmExtendFrameIntoClientArea", dwmExtendFrameIntoClientArea);
    RuzaBindEntryPoint(dwmModule, "DwmDefWindowProc", dwmDefWindowProc);
    RuzaBindEntryPoint(dwmModule, "DwmIsCompositionEnabled", dwmIsCompositionEnabled);
    RuzaBindEntryPoint(dwmModule, "DwmSetIconicThumbnail", dwmSetIconicThumbnail);
    RuzaBindEntryPoint(dwmModule, "DwmSetWindowAttribute", dwmSetWindowAttribute);
    RuzaBindEntryPoint(dwmModule, "DwmSetIconicLivePreviewBitmap", dwmSetIconicLivePreviewBitmap);
    RuzaBindEntryPoint(dwmModule, "DwmInvalidateIconicBitmaps", dwmInvalidateIconicBitmaps);
}

// ---------------------------------------------------------------- colours
void CRuzaSystemData::UpdateSysColors() {
    // The constructor calls ReadSysColors directly and so leaves out the notifications that follow
    // here.
    ReadSysColors();
    // The menu glyphs and the smart-docking markers are made again in the
    // new colours.
    CRuzaMenuGlyphImages::CleanUp();
    layercalls::TellDockingColorsChanged();
}

// The order matters: the high-contrast flags and the colour depth are inputs of ReadColorTable,
// and the brushes and pens are made from the colours it stores.
void CRuzaSystemData::ReadSysColors() {
    // High contrast is recognised by its colours: a black button face with a white light edge, or
    // a white face with a black dark shadow. The face cannot be both, so at most one flag is set.
    isBlackHighContrast = ::GetSysColor(COLOR_3DLIGHT) == RGB(255, 255, 255) && ::GetSysColor(COLOR_BTNFACE) == 0;
    isWhiteHighContrast = ::GetSysColor(COLOR_3DDKSHADOW) == 0 && ::GetSysColor(COLOR_BTNFACE) == RGB(255, 255, 255);
    {
        CDesktopDC dc;
        bitsPerPixel = ::GetDeviceCaps(dc, BITSPIXEL);
    }
    ReadColorTable();
    // These brushes belong to the system and must not be deleted, so they are kept as plain
    // handles apart from the ones made below.
    hbrButtonShadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    hbrButtonHighlight = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    hbrWindow = ::GetSysColorBrush(COLOR_WINDOW);
    RebuildBrushesAndPens();
    RebuildLightBrush();
}

void CRuzaSystemData::ReadColorTable() {
    // The bar colours start out equal to the button colours but have fields of their own, so they
    // can be changed without touching the button ones.
    colorBarFace = colorButtonFace = ::GetSysColor(COLOR_BTNFACE);
    colorBarShadow = colorButtonShadow = ::GetSysColor(COLOR_BTNSHADOW);
    colorBarDarkShadow = colorButtonDarkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    colorBarLight = colorButtonLight = ::GetSysColor(COLOR_3DLIGHT);
    colorBarHighlight = colorButtonHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    colorBarText = colorButtonText = ::GetSysColor(COLOR_BTNTEXT);
    colorGrayText = ::GetSysColor(COLOR_GRAYTEXT);
    colorWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    colorHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    colorHighlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    colorBarWindow = colorWindow = ::GetSysColor(COLOR_WINDOW);
    colorWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    // Lightened window text needs more than 256 colours; at lower depths the system's gray text
    // stands in.
    colorPromptText = bitsPerPixel > 8 ? CRuzaDrawManager::MakeLighter(colorWindowText, 0.45) : colorGrayText;
    colorCaptionText = ::GetSysColor(COLOR_CAPTIONTEXT);
    colorMenuText = ::GetSysColor(COLOR_MENUTEXT);
    colorActiveCaption = ::GetSysColor(COLOR_ACTIVECAPTION);
    colorInactiveCaption = ::GetSysColor(COLOR_INACTIVECAPTION);
    // Without separate gradient colours, both ends of the caption gradient are the plain caption
    // colour.
    const BOOL oldCaptions = isWindowsNT4 || isWindows9x;
    colorActiveCaptionGradient = oldCaptions ? colorActiveCaption : ::GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    colorInactiveCaptionGradient =
        oldCaptions ? colorInactiveCaption : ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
    colorActiveBorder = ::GetSysColor(COLOR_ACTIVEBORDER);
    colorInactiveBorder = ::GetSysColor(COLOR_INACTIVEBORDER);
    colorInactiveCaptionText = ::GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    // On a black high-contrast scheme links take the window text colour, hovered or not, so that
    // they stay readable.
    if (isBlackHighContrast) {
        colorHotLight = colorHotLightHover = colorWindowText;
    } else if (isWindows2000OrLater) {
        colorHotLight = ::GetSysColor(COLOR_HOTLIGHT);
        colorHotLightHover = RGB(0, 0, 255);
    } else {
        colorHotLight = RGB(0, 0, 255);
        colorHotLightHover = RGB(255, 0, 255);
    }
}

void CRuzaSystemData::RebuildBrushesAndPens() {
    // Pairs a brush member with its colour, so another solid brush needs just one more row in the
    // table.
    struct BrushOf {
        CBrush& brush;
        COLORREF clr;
    };
    const BrushOf brushes[] = {
        {brushButtonFace, colorButtonFace},       {brushBarFace, colorBarFace},
        {brushActiveCaption, colorActiveCaption}, {brushInactiveCaption, colorInactiveCaption},
        {brushHighlight, colorHighlight},         {brushButtonDarkShadow, colorButtonDarkShadow},
        {brushWindow, colorWindow},
    };
    for (const BrushOf& b : brushes) {
        // The wrapper has to be emptied before Attach, or the old brush would leak. The handles
        // change at each colour read, so a raw HBRUSH taken earlier must be fetched again.
        b.brush.DeleteObject();
        b.brush.Attach(::CreateSolidBrush(b.clr));
    }
    struct PenOf {
        CPen& pen;
        COLORREF clr;
    };
    const PenOf pens[] = {{penHighlight, colorHighlight}, {penBarFace, colorBarFace}, {penBarShadow, colorBarShadow}};
    for (const PenOf& p : pens) {
        p.pen.DeleteObject();
        p.pen.Attach(::CreatePen(PS_SOLID, 1, p.clr));
    }
}

void CRuzaSystemData::RebuildLightBrush() {
    // Makes a blended solid brush on deeper screens and a two-colour pattern on screens of 8 bits
    // or less, where a blended colour may not be available.
    brushLight.DeleteObject();
    if (bitsPerPixel > 8) {
        // Half way from face to highlight, per channel, truncating toward zero.
        auto mid = [](int face, int highlight) { return (BYTE)(face + (highlight - face) / 2); };
        const COLORREF clrFace = colorButtonFace;
        const COLORREF clrHighlight = colorButtonHighlight;
        brushLight.Attach(::CreateSolidBrush(RGB(mid(GetRValue(clrFace), GetRValue(clrHighlight)),
                                                 mid(GetGValue(clrFace), GetGValue(clrHighlight)),
                                                 mid(GetBValue(clrFace), GetBValue(clrHighlight)))));
        return;
    }
    // An 8 x 8 checker of button face and button highlight.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 8;
    info.header.biHeight = 8;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    const COLORREF clrFace = colorButtonFace;
    const COLORREF clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // RGBQUAD stores blue first, unlike COLORREF, so the channels are named one by one.
    info.colors[0] = RGBQUAD{GetBValue(clrFace), GetGValue(clrFace), GetRValue(clrFace), 0};
    info.colors[1] = RGBQUAD{GetBValue(clrHighlight), GetGValue(clrHighlight), GetRValue(clrHighlight), 0};
    DWORD rows[8];
    // A 1-bit row is padded to a full DWORD, and its first byte in memory holds the eight pixels.
    // That byte is 0xAA (10101010) in even rows and 0x55 (01010101) in odd ones, so neighbouring
    // rows are shifted by one pixel.
    for (int i = 0; i < 8; ++i) rows[i] = (i % 2 == 0) ? 0x5555AAAA : 0xAAAA5555;
    // A colour bitmap of the screen's kind takes the two colours; a 1-bit
    // device bitmap would draw in the DC's text and background colours.
    CDesktopDC dc;
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 8, 8);
    if (bitmap != NULL && ::SetDIBits(dc, bitmap, 0, 8, rows, (const BITMAPINFO*)&info, DIB_RGB_COLORS) == 0) {
        ::DeleteObject(bitmap);
        bitmap = NULL;
    }
    // If the bitmap could not be made or filled, brushLight stays empty.
    if (bitmap != NULL) {
        brushLight.Attach(::CreatePatternBrush(bitmap));
        ::DeleteObject(bitmap);
    }
}

// Answers from the stored colours, which stay as they are until the next colour read even if the
// system has changed. Indexes not listed, such as COLOR_HOTLIGHT, are asked of the system directly
// and may therefore be newer.
COLORREF CRuzaSystemData::GetColor(int index) const {
    switch (index) {
    case COLOR_ACTIVECAPTION: return colorActiveCaption;
    case COLOR_INACTIVECAPTION: return colorInactiveCaption;
    case COLOR_WINDOW: return colorWindow;
    case COLOR_WINDOWFRAME: return colorWindowFrame;
    case COLOR_MENUTEXT: return colorMenuText;
    case COLOR_WINDOWTEXT: return colorWindowText;
    case COLOR_CAPTIONTEXT: return colorCaptionText;
    case COLOR_ACTIVEBORDER: return colorActiveBorder;
    case COLOR_INACTIVEBORDER: return colorInactiveBorder;
    case COLOR_HIGHLIGHT: return colorHighlight;
    case COLOR_HIGHLIGHTTEXT: return colorHighlightText;
    case COLOR_BTNFACE: return colorButtonFace;
    case COLOR_BTNSHADOW: return colorButtonShadow;
    case COLOR_GRAYTEXT: return colorGrayText;
    case COLOR_BTNTEXT: return colorButtonText;
    case COLOR_INACTIVECAPTIONTEXT: return colorInactiveCaptionText;
    case COLOR_BTNHIGHLIGHT: return colorButtonHighlight;
    case COLOR_3DDKSHADOW: return colorButtonDarkShadow;
    case COLOR_3DLIGHT: return colorButtonLight;
    default: return ::GetSysColor(index);
    }
}

// ---------------------------------------------------------------- fonts
// The fonts in steps: the DPI scale, the regular font from the menu font,
// the sized and styled fonts from it, the fonts from the stock GUI font, the
// text metrics, and the toolbars told.
void CRuzaSystemData::UpdateFonts() {
    {
        CDesktopDC dc;
        dpiScale = ::GetDeviceCaps(dc, LOGPIXELSX) / 96.0;
    }
    // A scale just above 1 counts as none: 100 dpi gives 1.04 and becomes 1.0, while 120 dpi stays
    // at 1.25.
    if (dpiScale > 1.0 && dpiScale < 1.1) dpiScale = 1.0;

    // Whatever font the steps below create has to be listed here. Creating it needs an empty
    // CFont, and only listed fonts have their old handle handed over and deleted.
    CFont* fonts[] = {&fontRegular, &fontLarge,        &fontTooltip,  &fontBold,
                      &fontGuiBold, &fontUnderline,    &fontGuiUnderline, &fontVertical,
                      &fontVerticalCaption, &fontSmall, &fontMedium,  &fontMarlett};
    // The old handles live on until the new fonts are made and handed over.
    HGDIOBJ olds[std::size(fonts)];
    for (size_t i = 0; i < std::size(fonts); ++i) olds[i] = fonts[i]->Detach();

    NONCLIENTMETRICS ncm{};
    if (!GetNonClientMetrics(ncm)) {
        // Without the system's metrics the menu font is the stock GUI font.
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &ncm.lfMenuFont);
        ncm.lfStatusFont = ncm.lfMenuFont;
    }
    // Both creation steps work from the menu font: the first through the regular font derived from
    // it, the second by taking its height, weight and italics directly.
    LOGFONT lf = RegularFontFrom(ncm.lfMenuFont);
    RecreateFont(fontRegular, lf);
    CreateFontsFromRegular(lf, ncm);
    CreateFontsFromGui(ncm.lfMenuFont);
    // Runs before the metrics are read, because it can put an old handle back into fontRegular,
    // fontVertical or fontLarge. The toolbars are told last, when fonts and metrics agree.
    RetireOldFonts(fonts, olds, std::size(fonts));
    UpdateTextMetrics();
    layercalls::TellToolbarsFontsChanged();
}

// The menu font's size (one point less, 11 at least), weight and style in
// the first of the preferred faces installed, on a Western character set.
LOGFONT CRuzaSystemData::RegularFontFrom(const LOGFONT& menu) const {
    LOGFONT lf{};
    {
        CDesktopDC dc;
        // Taken from the font selected in the desktop DC, not from the menu font.
        lf.lfCharSet = (BYTE)::GetTextCharsetInfo(dc, NULL, 0);
    }
    const int menuHeight = std::abs(menu.lfHeight);
    // A menu height of 15 gives 14 and 13 gives 12. From 12 down the result is 11, so a menu font
    // of 9 is enlarged.
    const int h = menuHeight <= 12 ? 11 : menuHeight - 1;
    SetFontHeight(lf, h, menu.lfHeight);
    lf.lfWeight = menu.lfWeight;
    lf.lfItalic = menu.lfItalic;
    lstrcpyn(lf.lfFaceName, menu.lfFaceName, LF_FACESIZE);

    // Character sets 0 to 2 are ANSI, default and symbol. With another one, or on a Chinese
    // system, the menu font's own face stays, since the preferred faces might lack its characters.
    if (!isChineseSystemLocale && menu.lfCharSet <= 2) {
        CDesktopDC dc;
        if (IsFontInstalled(dc, kFaceSegoeUI)) {
            lstrcpyn(lf.lfFaceName, kFaceSegoeUI, LF_FACESIZE);
            // ClearType is asked for with Segoe UI alone; with the other faces the quality stays
            // at the default.
            lf.lfQuality = CLEARTYPE_QUALITY;
        } else if (IsFontInstalled(dc, kFaceTahoma)) {
            lstrcpyn(lf.lfFaceName, kFaceTahoma, LF_FACESIZE);
        } else {
            lstrcpyn(lf.lfFaceName, kFaceMSSansSerif, LF_FACESIZE);
        }
    }
    return lf;
}

// The small, large and medium sizes of the regular font, the tooltip font
// in the status font's weight, the underlined and bold fonts and the symbol
// font of menu check marks.
void CRuzaSystemData::CreateFontsFromRegular(LOGFONT lf, const NONCLIENTMETRICS& ncm) {
    // lf is a private copy used as a scratch record: each step changes a few fields, creates a
    // font and puts back what the next one must not inherit.
    const LOGFONT& menu = ncm.lfMenuFont;
    const LONG height = lf.lfHeight;
    const int H = std::abs(height);
    // For a regular height of 14 the small font is 15 * 2 / 3 = 10, the large one 16 * 3 / 2 = 24
    // and the medium one 70 / 4 = 17, fractions dropped.
    SetFontHeight(lf, (int)((H + 1) * 2.0 / 3.0), height);
    RecreateFont(fontSmall, lf);
    SetFontHeight(lf, (int)((H + 2) * 3.0 / 2.0), height);
    RecreateFont(fontLarge, lf);
    SetFontHeight(lf, H * 5 / 4, height);
    RecreateFont(fontMedium, lf);
    // Back to the regular height; the tooltip, underlined and bold fonts are made in that size.
    lf.lfHeight = height;

    lf.lfWeight = ncm.lfStatusFont.lfWeight;
    lf.lfItalic = ncm.lfStatusFont.lfItalic;
    RecreateFont(fontTooltip, lf);
    // Undoes the status font's style, so that the underlined font follows the menu font again.
    lf.lfWeight = menu.lfWeight;
    lf.lfItalic = menu.lfItalic;

    lf.lfUnderline = TRUE;
    RecreateFont(fontUnderline, lf);
    lf.lfUnderline = FALSE;
    lf.lfWeight = FW_BOLD;
    RecreateFont(fontBold, lf);

    // Copied after the bold step, so the weight has to be reset. The positive height is a cell
    // height, one less than the system's menu check mark: 15 gives 14.
    LOGFONT marlett = lf;
    marlett.lfCharSet = SYMBOL_CHARSET;
    marlett.lfWeight = 0;
    marlett.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK) - 1;
    lstrcpyn(marlett.lfFaceName, kFaceMarlett, LF_FACESIZE);
    RecreateFont(fontMarlett, marlett);
}

// The vertical fonts (in the menu font's size and weight) and the
// underlined and bold GUI fonts, from the stock GUI font.
void CRuzaSystemData::CreateFontsFromGui(const LOGFONT& menu) {
    HGDIOBJ gui = ::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONT guiLf{};
    // Without a readable stock font nothing is made here, and the vertical and GUI fonts stay
    // empty.
    if (gui == NULL || ::GetObject(gui, sizeof(LOGFONT), &guiLf) != (int)sizeof(LOGFONT)) return;
    LOGFONT vertical = guiLf;
    // Angles are in tenths of a degree, counter-clockwise: 2700 makes the text run downwards, and
    // the 900 set further down for the caption font makes it run upwards.
    vertical.lfEscapement = 2700;
    vertical.lfOrientation = 900;
    vertical.lfHeight = menu.lfHeight;
    vertical.lfWeight = menu.lfWeight;
    vertical.lfItalic = menu.lfItalic;
    lstrcpyn(vertical.lfFaceName, kFaceArial, LF_FACESIZE);
    RecreateFont(fontVertical, vertical);
    vertical.lfEscapement = 900;
    RecreateFont(fontVerticalCaption, vertical);

    guiLf.lfUnderline = TRUE;
    RecreateFont(fontGuiUnderline, guiLf);
    guiLf.lfUnderline = FALSE;
    guiLf.lfWeight = FW_BOLD;
    RecreateFont(fontGuiBold, guiLf);
}

void CRuzaSystemData::UpdateTextMetrics() {
    CDesktopDC dc;
    // The DC's first font is remembered and selected back at the end, so none of the members is
    // still selected when the DC is released.
    HGDIOBJ old = ::SelectObject(dc, fontRegular.GetSafeHandle());
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    // Text lower than 15 pixels gets a margin of 2, taller text 5: a height of 13 gives textHeight
    // 15, and a height of 15 gives 20.
    textMargin = tm.tmHeight < 15 ? 2 : 5;
    textHeight = tm.tmHeight + textMargin;
    textWidth = tm.tmMaxCharWidth + textMargin;

    ::SelectObject(dc, fontVertical.GetSafeHandle());
    ::GetTextMetrics(dc, &tm);
    textMarginVertical = tm.tmHeight < 15 ? 2 : 5;
    textHeightVertical = tm.tmHeight + textMarginVertical;
    textWidthVertical = tm.tmMaxCharWidth + textMarginVertical;

    ::SelectObject(dc, fontLarge.GetSafeHandle());
    ::GetTextMetrics(dc, &tm);
    // The large font uses the regular font's margin, not one worked out from its own height.
    textHeightLarge = tm.tmHeight + textMargin;
    textWidthLarge = tm.tmMaxCharWidth + textMargin;
    ::SelectObject(dc, old);
}

BOOL CRuzaSystemData::GetNonClientMetrics(NONCLIENTMETRICS& metrics) {
    // The record's real size: the literal sizes of the 32-bit system are
    // refused here, where the face names hold 4-byte characters.
    std::memset(&metrics, 0, sizeof(metrics));
    // Set after the clearing, because the system checks this size and refuses a record without it.
    metrics.cbSize = sizeof(NONCLIENTMETRICS);
    return ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
}

// ---------------------------------------------------------------- settings
void CRuzaSystemData::UpdateSystemSettings() {
    updatingSettings = TRUE;
    // Marks the auto-hide edges as out of date; they are not read here.
    taskbarEdgesKnown = FALSE;
    smallIconSize = CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    // Starts empty and grows to span the work areas of the monitors. If the enumeration fails, the
    // primary monitor's work area is used.
    RECT desktop = {0, 0, 0, 0};
    if (!::EnumDisplayMonitors(NULL, NULL, UnionWorkAreaProc, (LPARAM)&desktop))
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &desktop, 0);
    desktopRect = desktop;
    iconApplication = ::LoadIcon(NULL, IDI_APPLICATION);
    menuAnimation = menuFade = FALSE;
    // Remote sessions and systems before Windows 2000 keep both effects off. Fading is a form of
    // menu animation, so it is asked for only when animation is on.
    if (!isRemoteSession && isWindows2000OrLater) {
        ::SystemParametersInfo(SPI_GETMENUANIMATION, 0, &menuAnimation, 0);
        if (menuAnimation) ::SystemParametersInfo(SPI_GETMENUFADE, 0, &menuFade, 0);
    }
    if (isWindows9x)
        systemKeyboardCues = TRUE;
    else
        ::SystemParametersInfo(SPI_GETKEYBOARDCUES, 0, &systemKeyboardCues, 0);
    // The cues in use fall back to the system's choice at each update, which discards a different
    // value set in between.
    showKeyboardCues = systemKeyboardCues;
    updatingSettings = FALSE;
}

// Returns the name of a window class for the prefix and registers the class if needed. The steps
// go from cheap to costly: a kept entry under an unchanged class stamp, a lookup by atom, a lookup
// by name, and last the registration. The reference points into storage of the calling thread, so
// it must not be used after that thread ends.
const CString& CRuzaSystemData::RegisterWindowClass(LPCTSTR prefix) {
    HINSTANCE instance = AfxGetInstanceHandle();
    if (instance == NULL) instance = ::GetModuleHandle(NULL);
    // The name last made for a prefix is kept, with the class's atom: a
    // window made again and again asks for the same class, and the class
    // found by its atom under the same name is the one asked for. While no
    // class came or went since it was found, it is still there, made with
    // the cursor of then.
    struct Named {
        CString prefix;
        HINSTANCE instance;
        HCURSOR cursor;
        const CString* name;
        ATOM atom;
        ULONG classStamp;
    };
    // Four entries per thread, replaced in turn: a fifth prefix overwrites the first entry. Being
    // thread-local, they need no lock.
    thread_local Named last[4];
    thread_local int next = 0;
    // Names once made stay in place: callers keep them while they make windows.
    thread_local std::deque<CString> names;
    // The entry that answered last is asked first: windows of one kind are
    // mostly made in a row.
    thread_local int hit = 0;
    const ULONG stampNow = TavGetClassStamp();
    const auto answers = [&](const Named& entry) {
        // An entry with atom 0 never answers here and so goes through the lookup below each time.
        return entry.atom != 0 && entry.classStamp == stampNow && entry.instance == instance && entry.prefix == prefix;
    };
    if (answers(last[hit])) return *last[hit].name;
    for (int i = 0; i < 4; ++i)
        if (i != hit && answers(last[i])) {
            hit = i;
            return *last[i].name;
        }
    const UINT style = CS_DBLCLKS;
    HCURSOR cursor = ::LoadCursor(NULL, IDC_ARROW);
    HBRUSH background = (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1);
    Named* kept = NULL;
    // Here the stamp has changed or the atom is missing, so the cursor is compared as well: it is
    // part of the name, and another cursor handle means another class.
    for (Named& entry : last)
        if (entry.instance == instance && entry.cursor == cursor && entry.name != NULL && entry.prefix == prefix) {
            kept = &entry;
            break;
        }
    if (kept == NULL) {
        CString made;
        // Instance 0x400000, CS_DBLCLKS (8), cursor 0x10003 and brush 16 give
        // "prefix:400000:8:10003:10". Equal classes get equal names, so a class registered earlier
        // is found again.
        made.Format(L"%s:%x:%x:%x:%x", prefix, (UINT)(UINT_PTR)instance, style, (UINT)(UINT_PTR)cursor,
                    (UINT)(UINT_PTR)background);
        const CString* name = NULL;
        // A name whose entry was pushed out is used again, so the list does not grow when prefixes
        // take turns. Appending to a deque leaves references to its elements valid.
        for (const CString& known : names)
            if (known == made) {
                name = &known;
                break;
            }
        if (name == NULL) name = &names.emplace_back(std::move(made));
        kept = &last[next];
        *kept = Named{prefix, instance, cursor, name, 0, 0};
        next = (next + 1) % 4;
    }
    const CString& name = *kept->name;
    const ULONG classStamp = TavGetClassStamp();
    if (kept->atom != 0 && kept->classStamp == classStamp) return name;
    WNDCLASSEX info{};
    info.cbSize = sizeof(info);
    // The class may have gone and its atom been given to another one, so the name found is
    // compared before the entry is trusted again.
    if (kept->atom != 0 && ::GetClassInfoEx(instance, MAKEINTATOM(kept->atom), &info) &&
        info.lpszClassName != NULL && !IS_INTRESOURCE(info.lpszClassName) &&
        wcscmp(info.lpszClassName, name) == 0) {
        kept->classStamp = classStamp;
        return name;
    }
    // On success GetClassInfoEx returns the class atom in its BOOL result.
    ATOM atom = (ATOM)::GetClassInfoEx(instance, name, &info);
    if (atom == 0) {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = instance;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        // Failure leaves by exception. The entry stays with atom 0, so the next call tries again.
        if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
        atom = (ATOM)::GetClassInfoEx(instance, name, &info);
    }
    // A platform that answers with no atom leaves the name to be looked up
    // each time.
    kept->atom = atom > 1 ? atom : 0;
    // Read again because the registration above may itself have changed the stamp.
    kept->classStamp = TavGetClassStamp();
    return name;
}

BOOL CRuzaSystemData::DrawParentBackground(CWnd* window, CDC* dc, const RECT* clip) {
    if (window == NULL || window->GetSafeHwnd() == NULL || dc == NULL) return FALSE;
    // The caller's clip region comes back as it was.
    const int saved = dc->SaveDC();
    if (clip != NULL) {
        CRgn region;
        region.CreateRectRgnIndirect(clip);
        dc->SelectClipRgn(&region);
    }
    BOOL result = FALSE;
    // The theme library is tried first; a missing function or a result other than S_OK leads to
    // the parent being asked to erase.
    if (drawThemeParentBackground != NULL)
        result = drawThemeParentBackground(window->GetSafeHwnd(), dc->GetSafeHdc(), clip) == S_OK;
    if (!result) {
        CWnd* parent = window->GetParent();
        if (parent != NULL) {
            // For a window at (10,20) in its parent, the origin becomes (10,20). The parent then
            // paints in its own coordinates, and the part behind the window lands at the DC's
            // start.
            CPoint origin(0, 0);
            window->MapWindowPoints(parent, &origin, 1);
            CPoint previous = dc->SetWindowOrg(origin);
            result = (BOOL)parent->SendMessage(WM_ERASEBKGND, (WPARAM)dc->GetSafeHdc());
            dc->SetWindowOrg(previous);
        }
    }
    dc->RestoreDC(saved);
    return result;
}

HCURSOR CRuzaSystemData::GetHandCursor() {
    // Loaded at the first request and kept. A cursor from LoadCursor is shared and does not have
    // to be destroyed.
    if (cursorHand == NULL) {
        if (isWindowsNT4 || isWindows9x) {
            CRuzaLocalResource scope;
            cursorHand = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kHandCursorId));
        } else {
            cursorHand = ::LoadCursor(NULL, IDC_HAND);
        }
    }
    return cursorHand;
}

BOOL CRuzaSystemData::Resume() {
    iconApplication = ::LoadIcon(NULL, IDI_APPLICATION);
    // Each library is loaded again below, which replaces the module handle and looks the function
    // addresses up anew.
    if (themeModule != NULL) ::FreeLibrary(themeModule);
    if (user32Module != NULL) ::FreeLibrary(user32Module);
    if (dwmModule != NULL) ::FreeLibrary(dwmModule);
    BindThemeLibrary();
    BindUser32();
    BindCompositionLibrary();
    // notifyWinEvent came from the user32 module just freed, so it is cleared and bound again once
    // BindUser32 has loaded the new one.
    if (accessibilitySupport) {
        notifyWinEvent = NULL;
        EnableAccessibilitySupport(TRUE);
    }
    CRuzaToolBarImages::RebindBlendModule();
    layercalls::ReapplyDefaultLook();
    GetGestureManager().BindEntryPoints();
    return TRUE;
}

DWORD CRuzaSystemData::GetComCtlVersion() {
    // 0xFFFFFFFF stands for not asked yet. Afterwards the first answer is kept for good, including
    // the 4.0 assumed when the library is not loaded or does not export DllGetVersion.
    if (comCtlVersion != 0xFFFFFFFF) return comCtlVersion;
    comCtlVersion = 0x00040000;
    if (HMODULE comctl = ::GetModuleHandle(L"COMCTL32")) {
        if (auto getVersion = (DLLGETVERSIONPROC)(void (*)())::GetProcAddress(comctl, "DllGetVersion")) {
            DLLVERSIONINFO dvi{};
            dvi.cbSize = sizeof(dvi);
            if (SUCCEEDED(getVersion(&dvi)))
                comCtlVersion = (dvi.dwMajorVersion << 16) | (dvi.dwMinorVersion & 0xFFFF);
        }
    }
    return comCtlVersion;
}

UINT CRuzaSystemData::GetRebarBandInfoSize() { return GetComCtlVersion() < kComCtl61 ? 80 : 100; }

void CRuzaSystemData::UpdateTaskbarAutoHideEdges() {
    taskbarAutoHideEdges = 0;
    if (isWindows9x || isWindowsNT4) return;
    struct Edge {
        UINT edge;
        DWORD bit;
    };
    // The result adds up one bit per edge: a hidden bar at the bottom gives 8, and bars at the
    // left and the bottom give 9.
    const Edge edges[] = {{ABE_BOTTOM, 8}, {ABE_TOP, 4}, {ABE_LEFT, 1}, {ABE_RIGHT, 2}};
    for (const Edge& e : edges) {
        APPBARDATA abd{};
        abd.cbSize = sizeof(abd);
        abd.uEdge = e.edge;
        if (::SHAppBarMessage(ABM_GETAUTOHIDEBAR, &abd) != 0) taskbarAutoHideEdges |= e.bit;
    }
}

// ---------------------------------------------------------------- wrappers
HBITMAP CRuzaSystemData::GetThemeBitmap(HTHEME theme, int part, int state, int propId, ULONG flags) {
    HBITMAP bitmap = NULL;
    // NULL stands for no theme, no entry point or a failed call alike, so callers need a single
    // test.
    if (theme == NULL || getThemeBitmap == NULL) return NULL;
    return getThemeBitmap(theme, part, state, propId, flags, &bitmap) == S_OK ? bitmap : NULL;
}

BOOL CRuzaSystemData::SetLayeredWindowAttributes(HWND hwnd, COLORREF clrKey, BYTE alpha, DWORD flags) {
    return setLayeredWindowAttributes != NULL ? setLayeredWindowAttributes(hwnd, clrKey, alpha, flags) : FALSE;
}

BOOL CRuzaSystemData::UpdateLayeredWindow(HWND hwnd, HDC dcDst, POINT* ptDst, SIZE* size, HDC dcSrc, POINT* ptSrc,
                                          COLORREF clrKey, BLENDFUNCTION* blend, DWORD flags) {
    if (updateLayeredWindow == NULL) return FALSE;
    return updateLayeredWindow(hwnd, dcDst, ptDst, size, dcSrc, ptSrc, clrKey, blend, flags);
}

void CRuzaSystemData::EnableAccessibilitySupport(BOOL enable) {
    if (!isWindows2000OrLater) return;
    if (enable) {
        // Without the module the accessibility flag keeps its earlier value, since the function
        // returns before setting it.
        if (user32Module == NULL) {
            notifyWinEvent = NULL;
            return;
        }
        RuzaBindEntryPoint(user32Module, "NotifyWinEvent", notifyWinEvent);
    }
    accessibilitySupport = enable;
}

void CRuzaSystemData::NotifyWinEvent(DWORD event, HWND hwnd, LONG objectId, LONG childId) {
    if (notifyWinEvent != NULL) notifyWinEvent(event, hwnd, objectId, childId);
}

BOOL CRuzaSystemData::DwmExtendFrameIntoClientArea(HWND hwnd, const MARGINS* margins) {
    return dwmExtendFrameIntoClientArea != NULL && dwmExtendFrameIntoClientArea(hwnd, margins) == S_OK;
}

LRESULT CRuzaSystemData::DwmDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // -1 reports the missing entry point. Otherwise the caller gets the value DWM wrote, which
    // starts at 0.
    if (dwmDefWindowProc == NULL) return (LRESULT)-1;
    LRESULT result = 0;
    dwmDefWindowProc(hwnd, message, wParam, lParam, &result);
    return result;
}

BOOL CRuzaSystemData::DwmIsCompositionEnabled() {
    // compositionOff overrules the system. The state is asked anew at each call because the user
    // can switch composition while the program runs.
    if (dwmIsCompositionEnabled == NULL || compositionOff) return FALSE;
    BOOL enabled = FALSE;
    dwmIsCompositionEnabled(&enabled);
    return enabled;
}

BOOL CRuzaSystemData::DwmSetWindowAttribute(HWND hwnd, DWORD attribute, LPCVOID data, DWORD size) {
    return dwmSetWindowAttribute != NULL && dwmSetWindowAttribute(hwnd, attribute, data, size) == S_OK;
}

BOOL CRuzaSystemData::DwmSetIconicThumbnail(HWND hwnd, HBITMAP bitmap, DWORD flags) {
    return dwmSetIconicThumbnail != NULL && dwmSetIconicThumbnail(hwnd, bitmap, flags) == S_OK;
}

BOOL CRuzaSystemData::DwmSetIconicLivePreviewBitmap(HWND hwnd, HBITMAP bitmap, POINT* clientOrigin, DWORD flags) {
    return dwmSetIconicLivePreviewBitmap != NULL &&
           dwmSetIconicLivePreviewBitmap(hwnd, bitmap, clientOrigin, flags) == S_OK;
}

BOOL CRuzaSystemData::DwmInvalidateIconicBitmaps(HWND hwnd) {
    return dwmInvalidateIconicBitmaps != NULL && dwmInvalidateIconicBitmaps(hwnd) == S_OK;
}

BOOL CRuzaSystemData::EnableNCRendering(HWND hwnd, BOOL enable) {
    // Disabling sets an explicit policy and does not go back to the one that follows the window
    // style. DWM takes the value by address together with its size.
    const DWORD policy = enable ? DWMNCRP_ENABLED : DWMNCRP_DISABLED;
    return DwmSetWindowAttribute(hwnd, DWMWA_NCRENDERING_POLICY, &policy, sizeof(policy));
}

// TRUE means that the theme library was used, FALSE that DrawText drew the text. The rect is a
// copy, so a caller that passes DT_CALCRECT does not get the size back.
BOOL CRuzaSystemData::DrawTextOnGlass(HTHEME theme, CDC* dc, int part, int state, CString text, CRect rect,
                                      DWORD flags, int glowSize, COLORREF clr) {
    if (theme != NULL && drawThemeTextEx != NULL && DwmIsCompositionEnabled()) {
        DTTOPTS options{};
        options.dwSize = sizeof(options);
        options.dwFlags = DTT_COMPOSITED;
        // A glow size of 0 or less leaves the glow out, and a colour of -1 keeps the theme's text
        // colour; each option counts only with its flag set.
        if (glowSize > 0) {
            options.dwFlags |= DTT_GLOWSIZE;
            options.iGlowSize = glowSize;
        }
        if (clr != (COLORREF)-1) {
            options.dwFlags |= DTT_TEXTCOLOR;
            options.crText = clr;
        }
        drawThemeTextEx(theme, dc->GetSafeHdc(), part, state, text, -1, flags, &rect, &options);
        return TRUE;
    }
    // In the DC's colour. A platform limit: while the desktop composes,
    // black drawn without alpha on glass is the glass itself, so black ink
    // is drawn in the nearest colour that is not black.
    const COLORREF previous = dc->GetTextColor();
    if (previous == RGB(0, 0, 0) && DwmIsCompositionEnabled()) dc->SetTextColor(RGB(1, 1, 1));
    dc->DrawText(text, text.GetLength(), &rect, flags);
    dc->SetTextColor(previous);
    return FALSE;
}

BOOL CRuzaSystemData::DrawIconOnGlass(HTHEME theme, CDC* dc, HICON icon, CRect rect) {
    if (theme != NULL && drawThemeIcon != NULL && DwmIsCompositionEnabled()) {
        // DrawThemeIcon takes its picture from an image list, so the icon goes into a temporary
        // one of the rect's size and is drawn from index 0. The result tells which path was taken,
        // as in DrawTextOnGlass.
        CImageList images;
        images.Create(rect.Width(), rect.Height(), ILC_COLOR32 | ILC_MASK, 1, 1);
        images.Add(icon);
        drawThemeIcon(theme, dc->GetSafeHdc(), 0, 0, &rect, images.GetSafeHandle(), 0);
        images.DeleteImageList();
        return TRUE;
    }
    dc->DrawState(rect.TopLeft(), rect.Size(), icon, DST_ICON, (HBRUSH)NULL);
    return FALSE;
}

BOOL CRuzaSystemData::ChangeWindowMessageFilter(UINT message, DWORD flag) {
    return changeWindowMessageFilter != NULL ? changeWindowMessageFilter(message, flag) : FALSE;
}

HPAINTBUFFER CRuzaSystemData::BeginBufferedPaint(HDC target, const RECT* rect, BP_BUFFERFORMAT format,
                                                 BP_PAINTPARAMS* params, HDC* paintDC) {
    // On NULL there is no buffer and paintDC is not written, so the caller has to paint to the
    // target itself. A buffer that was returned has to be closed with EndBufferedPaint.
    return beginBufferedPaint != NULL ? beginBufferedPaint(target, rect, format, params, paintDC) : NULL;
}

BOOL CRuzaSystemData::BufferedPaintSetAlpha(HPAINTBUFFER buffer, const RECT* rect, BYTE alpha) {
    return bufferedPaintSetAlpha != NULL && bufferedPaintSetAlpha(buffer, rect, alpha) == S_OK;
}

BOOL CRuzaSystemData::EndBufferedPaint(HPAINTBUFFER buffer, BOOL updateTarget) {
    return endBufferedPaint != NULL && endBufferedPaint(buffer, updateTarget) == S_OK;
}

// ---------------------------------------------------------------- taskbar list
ITaskbarList3* CRuzaSystemData::GetTaskbarList() {
    // Creates the shell's taskbar object at the first need and keeps it. NULL is not remembered: a
    // call made before the application has initialized OLE fails, and a later one can succeed.
    if (!isWindows7OrLater) return NULL;
    if (taskbarList != NULL) return taskbarList;
    CWinApp* app = AfxGetApp();
    if (AfxGetThread() == NULL || app == NULL || !app->m_bOleInitialized) return NULL;
    // A successful CoInitialize has to be balanced by one CoUninitialize. The flag makes this
    // happen once and tells CleanUp that it is due.
    if (!comInitializedHere) comInitializedHere = SUCCEEDED(::CoInitialize(NULL));
    if (comInitializedHere)
        ::CoCreateInstance(CLSID_TaskbarList, NULL, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, (void**)&taskbarList);
    return taskbarList;
}

void CRuzaSystemData::ReleaseTaskbarList() {
    // Cleared after the release, so a later GetTaskbarList creates the object again.
    if (taskbarList != NULL) {
        taskbarList->Release();
        taskbarList = NULL;
    }
}

BOOL CRuzaSystemData::TaskbarRegisterTab(HWND tab, HWND mdiFrame) {
    // A taskbar list that is not available gives the same FALSE as a refused call; the other
    // Taskbar wrappers follow this pattern.
    ITaskbarList3* list = GetTaskbarList();
    return list != NULL && SUCCEEDED(list->RegisterTab(tab, mdiFrame));
}

BOOL CRuzaSystemData::TaskbarUnregisterTab(HWND tab) {
    ITaskbarList3* list = GetTaskbarList();
    return list != NULL && SUCCEEDED(list->UnregisterTab(tab));
}

BOOL CRuzaSystemData::TaskbarSetTabOrder(HWND tab, HWND insertBefore) {
    ITaskbarList3* list = GetTaskbarList();
    return list != NULL && SUCCEEDED(list->SetTabOrder(tab, insertBefore));
}

BOOL CRuzaSystemData::TaskbarSetThumbnailClip(HWND hwnd, RECT* clip) {
    ITaskbarList3* list = GetTaskbarList();
    return list != NULL && SUCCEEDED(list->SetThumbnailClip(hwnd, clip));
}

BOOL CRuzaSystemData::TaskbarSetTabActive(HWND tab, HWND mdiFrame, DWORD reserved) {
    ITaskbarList3* list = GetTaskbarList();
    return list != NULL && SUCCEEDED(list->SetTabActive(tab, mdiFrame, reserved));
}

BOOL CRuzaSystemData::TaskbarSetTabProperties(HWND tab, DWORD flags) {
    ITaskbarList3* list = GetTaskbarList();
    if (list == NULL) return FALSE;
    ITaskbarList4* list4 = NULL;
    // Tab properties belong to the newer ITaskbarList4, so a system without it answers FALSE. The
    // extra reference is released after the call, while the kept ITaskbarList3 stays.
    if (FAILED(list->QueryInterface(IID_ITaskbarList4, (void**)&list4)) || list4 == NULL) return FALSE;
    const BOOL ok = SUCCEEDED(list4->SetTabProperties(tab, (STPFLAG)flags));
    list4->Release();
    return ok;
}

// ---------------------------------------------------------------- clean-up
void CRuzaSystemData::CleanUp() {
    // Runs from the destructor and can also be called earlier: module handles, the taskbar pointer
    // and the COM flag are reset, so a second run does not release them twice.
    brushLight.DeleteObject();
    // Fonts not listed, such as fontLarge, are deleted when their CFont members are destroyed.
    CFont* fonts[] = {&fontRegular, &fontBold, &fontUnderline, &fontVertical, &fontVerticalCaption, &fontTooltip};
    for (CFont* f : fonts) f->DeleteObject();
    HMODULE* modules[] = {&themeModule, &user32Module, &dwmModule};
    for (HMODULE* m : modules) {
        if (*m != NULL) ::FreeLibrary(*m);
        *m = NULL;
    }
    setLayeredWindowAttributes = NULL;
    updateLayeredWindow = NULL;
    notifyWinEvent = NULL;
    ReleaseTaskbarList();
    CRuzaDrawManager::ReleaseGraphicsInterfaces();
    // Comes after the taskbar list and the graphics interfaces are released, because COM objects
    // must be let go before COM is closed.
    if (comInitializedHere) {
        ::CoUninitialize();
        comInitializedHere = FALSE;
    }
}


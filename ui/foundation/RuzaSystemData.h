// The layer's global system data: cached system colours with their brushes
// and pens, the fonts derived from the menu font, text metrics, screen depth
// and DPI scale, version and high-contrast flags, layout defaults, and the
// late-bound system entry points behind wrappers that answer a fixed value
// when the entry point is missing.
#pragma once

#include "afx/afx.h"
#include "controls/taskbarlist.h"
#include "gdi/afxgdi.h"
#include "user/dwmapi.h"
#include "user/uxtheme.h"

// A colour that is not set: use the default.
inline constexpr COLORREF kNoColor = (COLORREF)-1;

class CWnd;
class CDC;

class CRuzaSystemData {
public:
    CRuzaSystemData();
    ~CRuzaSystemData();
    CRuzaSystemData(const CRuzaSystemData&) = delete;
    CRuzaSystemData& operator=(const CRuzaSystemData&) = delete;

    // ---- system changes
    void UpdateSysColors();
    void UpdateFonts();
    void UpdateTextMetrics();
    void UpdateSystemSettings();
    // Re-binds the late-bound entry points after a power resume; always TRUE.
    BOOL Resume();
    void CleanUp();

    // ---- queries
    // The cached colour for the common indexes, GetSysColor for the others.
    COLORREF GetColor(int index) const;
    double GetImageScale() const { return imageScaling ? dpiScale : 1.0; }
    DWORD GetComCtlVersion();
    // NONCLIENTMETRICS of the system; FALSE when the system refuses.
    BOOL GetNonClientMetrics(NONCLIENTMETRICS& metrics);
    UINT GetRebarBandInfoSize();
    HCURSOR GetHandCursor();
    void UpdateTaskbarAutoHideEdges();

    // Registers (once) and returns the class "prefix:instance:style:cursor:brush";
    // throws the platform's resource exception when registration fails. The
    // name returned stays in place for the thread's life.
    const CString& RegisterWindowClass(LPCTSTR prefix);
    // Paints the parent's background under a transparent child.
    BOOL DrawParentBackground(CWnd* window, CDC* dc, const RECT* clip = NULL);

    // ---- wrappers of late-bound entry points
    HBITMAP GetThemeBitmap(HTHEME theme, int part, int state, int propId, ULONG flags);
    BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF clrKey, BYTE alpha, DWORD flags);
    BOOL UpdateLayeredWindow(HWND hwnd, HDC dcDst, POINT* ptDst, SIZE* size, HDC dcSrc, POINT* ptSrc, COLORREF clrKey,
                             BLENDFUNCTION* blend, DWORD flags);
    void EnableAccessibilitySupport(BOOL enable = TRUE);
    void NotifyWinEvent(DWORD event, HWND hwnd, LONG objectId, LONG childId);
    BOOL DwmExtendFrameIntoClientArea(HWND hwnd, const MARGINS* margins);
    LRESULT DwmDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL DwmIsCompositionEnabled();
    BOOL DwmSetWindowAttribute(HWND hwnd, DWORD attribute, LPCVOID data, DWORD size);
    BOOL DwmSetIconicThumbnail(HWND hwnd, HBITMAP bitmap, DWORD flags);
    BOOL DwmSetIconicLivePreviewBitmap(HWND hwnd, HBITMAP bitmap, POINT* clientOrigin, DWORD flags);
    BOOL DwmInvalidateIconicBitmaps(HWND hwnd);
    BOOL EnableNCRendering(HWND hwnd, BOOL enable);
    BOOL DrawTextOnGlass(HTHEME theme, CDC* dc, int part, int state, CString text, CRect rect, DWORD flags,
                         int glowSize = 0, COLORREF clr = (COLORREF)-1);
    BOOL DrawIconOnGlass(HTHEME theme, CDC* dc, HICON icon, CRect rect);
    BOOL ChangeWindowMessageFilter(UINT message, DWORD flag);

    // ---- the taskbar list (Windows 7 and later)
    ITaskbarList3* GetTaskbarList();
    void ReleaseTaskbarList();
    BOOL TaskbarRegisterTab(HWND tab, HWND mdiFrame);
    BOOL TaskbarUnregisterTab(HWND tab);
    BOOL TaskbarSetTabOrder(HWND tab, HWND insertBefore);
    BOOL TaskbarSetThumbnailClip(HWND hwnd, RECT* clip);
    BOOL TaskbarSetTabActive(HWND tab, HWND mdiFrame, DWORD reserved);
    BOOL TaskbarSetTabProperties(HWND tab, DWORD flags);

    // Whether the buffered-paint entry points are bound (the memory DC
    // paints through them only then), and the layered-window one.
    BOOL HasBufferedPaint() const {
        return beginBufferedPaint != NULL && endBufferedPaint != NULL;
    }
    BOOL HasLayeredWindows() const { return setLayeredWindowAttributes != NULL; }
    HPAINTBUFFER BeginBufferedPaint(HDC target, const RECT* rect, BP_BUFFERFORMAT format, BP_PAINTPARAMS* params,
                                    HDC* paintDC);
    BOOL BufferedPaintSetAlpha(HPAINTBUFFER buffer, const RECT* rect, BYTE alpha);
    BOOL EndBufferedPaint(HPAINTBUFFER buffer, BOOL updateTarget);

    // High contrast, as every drawing Part means it: either flag set.
    BOOL IsHighContrast() const { return isBlackHighContrast || isWhiteHighContrast; }

    // ---- fields read (and some changed) by the whole layer
    BOOL isChineseSystemLocale = FALSE;

    HBRUSH hbrButtonHighlight = NULL;  // system brushes, not owned
    HBRUSH hbrButtonShadow = NULL;
    HBRUSH hbrWindow = NULL;

    // The colour table. The bar colours start as copies of the button
    // colours; a visual manager may overwrite them.
    COLORREF colorButtonFace = 0;
    COLORREF colorButtonShadow = 0;
    COLORREF colorButtonHighlight = 0;
    COLORREF colorButtonText = 0;
    COLORREF colorWindowFrame = 0;
    COLORREF colorButtonDarkShadow = 0;
    COLORREF colorButtonLight = 0;
    COLORREF colorGrayText = 0;
    COLORREF colorPromptText = 0;
    COLORREF colorHighlight = 0;
    COLORREF colorHighlightText = 0;
    COLORREF colorHotLight = 0;
    COLORREF colorHotLightHover = 0;
    COLORREF colorBarWindow = 0;
    COLORREF colorBarFace = 0;
    COLORREF colorBarShadow = 0;
    COLORREF colorBarHighlight = 0;
    COLORREF colorBarDarkShadow = 0;
    COLORREF colorBarLight = 0;
    COLORREF colorBarText = 0;
    COLORREF colorWindow = 0;
    COLORREF colorWindowText = 0;
    COLORREF colorCaptionText = 0;
    COLORREF colorMenuText = 0;
    COLORREF colorActiveCaption = 0;
    COLORREF colorInactiveCaption = 0;
    COLORREF colorActiveCaptionGradient = 0;
    COLORREF colorInactiveCaptionGradient = 0;
    COLORREF colorInactiveCaptionText = 0;
    COLORREF colorActiveBorder = 0;
    COLORREF colorInactiveBorder = 0;

    // Owned brushes and pens, rebuilt by UpdateSysColors.
    CBrush brushButtonFace;
    CBrush brushHighlight;
    CBrush brushLight;  // half way between face and highlight; a checker at 8 bits per pixel
    CBrush brushButtonDarkShadow;
    CBrush brushActiveCaption;
    CBrush brushInactiveCaption;
    CBrush brushWindow;
    CBrush brushBarFace;
    CPen penHighlight;
    CPen penBarFace;
    CPen penBarShadow;

    // Shared cursors and icons: loaded once by their first user, never freed.
    HCURSOR cursorSplitHorz = NULL;
    HCURSOR cursorSplitVert = NULL;
    HCURSOR cursorHand = NULL;
    HCURSOR cursorSizeAll = NULL;
    HCURSOR cursorMoveTab = NULL;
    HCURSOR cursorNoMoveTab = NULL;
    HCURSOR cursorCalendar = NULL;
    HCURSOR cursorSpare = NULL;
    HICON iconUserTool = NULL;
    HICON iconUserToolMenu = NULL;
    HICON iconColorMenu = NULL;
    HICON iconApplication = NULL;

    CSize smallIconSize;

    CFont fontRegular;
    CFont fontLarge;
    CFont fontTooltip;
    CFont fontBold;
    CFont fontGuiBold;
    CFont fontUnderline;
    CFont fontGuiUnderline;
    CFont fontVertical;         // text running downwards
    CFont fontVerticalCaption;  // text running upwards
    CFont fontSmall;
    CFont fontMedium;
    CFont fontMarlett;

    BOOL isWindowsNT4 = FALSE;
    BOOL isWindows9x = FALSE;
    BOOL isWindows2000OrLater = FALSE;
    BOOL isWindowsXPOrLater = FALSE;
    BOOL isWindowsVistaOrLater = FALSE;
    BOOL isWindows7OrLater = FALSE;
    BOOL isWindows8OrLater = FALSE;

    BOOL compositionOff = FALSE;  // DwmIsCompositionEnabled answers FALSE while set
    int bitsPerPixel = 32;
    BOOL isRemoteSession = FALSE;
    BOOL alphaBlendSupported = FALSE;

    // Layout defaults other subsystems read and may change.
    int dragFrameWidth = 4;
    int dragFrameWidthAlt = 3;
    int autoHideBarExtent = 14;
    int autoHideBarMargin = 4;
    int dockedBarMaxPercent = 50;
    int maxTooltipWidth = -1;  // -1: tooltips keep their own width

    BOOL isBlackHighContrast = FALSE;
    BOOL isWhiteHighContrast = FALSE;
    BOOL highColorImagesAllowed = TRUE;
    BOOL dialogsUseVisualManager = FALSE;
    RECT desktopRect = {0, 0, 0, 0};
    BOOL menuAnimation = FALSE;
    BOOL menuFade = FALSE;
    DWORD isRTL = 0;  // the WS_EX_LAYOUTRTL bit while the layer lays out right to left
    BOOL accessibilitySupport = FALSE;
    BOOL updatingSettings = FALSE;
    BOOL showKeyboardCues = TRUE;
    BOOL systemKeyboardCues = TRUE;
    BOOL panelMenuTooltips = TRUE;
    BOOL windowShadowsEnabled = TRUE;

    int textHeight = 0;
    int textHeightVertical = 0;
    int textHeightLarge = 0;
    int textWidthLarge = 0;
    int textMargin = 0;
    int textMarginVertical = 0;
    int textWidth = 0;
    int textWidthVertical = 0;

    double dpiScale = 1.0;
    BOOL imageScaling = TRUE;  // when clear the image scale is 1.0 at any DPI

    DWORD taskbarAutoHideEdges = 0;  // 1 left, 2 right, 4 top, 8 bottom
    BOOL taskbarEdgesKnown = FALSE;

private:
    void BindThemeLibrary();
    void BindUser32();
    void BindCompositionLibrary();
    // Colours, brushes and pens from the system (UpdateSysColors without
    // telling the glyphs and the docking markers).
    void ReadSysColors();
    void ReadColorTable();
    void RebuildBrushesAndPens();
    void RebuildLightBrush();
    BOOL ReadVersion();
    // The steps of UpdateFonts.
    LOGFONT RegularFontFrom(const LOGFONT& menu) const;
    void CreateFontsFromRegular(LOGFONT lf, const NONCLIENTMETRICS& ncm);
    void CreateFontsFromGui(const LOGFONT& menu);

    HMODULE themeModule = NULL;
    HMODULE user32Module = NULL;
    HMODULE dwmModule = NULL;

    PFN_DrawThemeParentBackground drawThemeParentBackground = NULL;
    PFN_DrawThemeTextEx drawThemeTextEx = NULL;
    PFN_DrawThemeIcon drawThemeIcon = NULL;
    PFN_BeginBufferedPaint beginBufferedPaint = NULL;
    PFN_BufferedPaintSetAlpha bufferedPaintSetAlpha = NULL;
    PFN_EndBufferedPaint endBufferedPaint = NULL;
    PFN_SetWindowTheme setWindowTheme = NULL;
    PFN_GetThemeBitmap getThemeBitmap = NULL;
    BOOL(WINAPI* setLayeredWindowAttributes)(HWND, COLORREF, BYTE, DWORD) = NULL;
    BOOL(WINAPI* updateLayeredWindow)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                      DWORD) = NULL;
    void(WINAPI* notifyWinEvent)(DWORD, HWND, LONG, LONG) = NULL;
    BOOL(WINAPI* changeWindowMessageFilter)(UINT, DWORD) = NULL;
    PFN_DwmExtendFrameIntoClientArea dwmExtendFrameIntoClientArea = NULL;
    PFN_DwmDefWindowProc dwmDefWindowProc = NULL;
    PFN_DwmIsCompositionEnabled dwmIsCompositionEnabled = NULL;
    PFN_DwmSetWindowAttribute dwmSetWindowAttribute = NULL;
    PFN_DwmSetIconicThumbnail dwmSetIconicThumbnail = NULL;
    PFN_DwmSetIconicLivePreviewBitmap dwmSetIconicLivePreviewBitmap = NULL;
    PFN_DwmInvalidateIconicBitmaps dwmInvalidateIconicBitmaps = NULL;

    DWORD comCtlVersion = 0xFFFFFFFF;
    ITaskbarList3* taskbarList = NULL;
    BOOL comInitializedHere = FALSE;
};

// The one instance, made on first use and destroyed at exit.
CRuzaSystemData& GetGlobalData();

// Images drawn at their own size, whatever the DPI, while it lives.
class CRuzaImageScalingOff {
public:
    CRuzaImageScalingOff() : m_bWas(GetGlobalData().imageScaling) { GetGlobalData().imageScaling = FALSE; }
    ~CRuzaImageScalingOff() { GetGlobalData().imageScaling = m_bWas; }
    CRuzaImageScalingOff(const CRuzaImageScalingOff&) = delete;
    CRuzaImageScalingOff& operator=(const CRuzaImageScalingOff&) = delete;

private:
    BOOL m_bWas;
};

// The first frame window above the window (a mini frame leads to the window
// it stores as its owner); never the window itself; NULL when there is none.
CWnd* GetOwnerFrameWnd(CWnd* window);

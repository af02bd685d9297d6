// The layer's pixel workshop around one device context: gradients, drop
// shadows, lightened and greyed areas, anti-aliased lines and ellipses, and
// shapes that keep per-pixel alpha on glass. Most operations copy the area
// into a 32-bit work bitmap, change its pixels and copy it back. The static
// colour functions (scaling, mixing, HLS and HSV) live here too.
#pragma once

#include "afx/afx.h"
#include "gdi/afxgdi.h"

class CRuzaShadowRenderer;

class CRuzaDrawManager : public CObject {
    DECLARE_DYNAMIC(CRuzaDrawManager)
public:
    explicit CRuzaDrawManager(CDC& dc) : m_dc(dc) {}
    ~CRuzaDrawManager() override {}

    // Lightens (percent -1), scales (blend -1) or tints toward blend the
    // area, leaving pixels of the transparent colour (within tolerance).
    // FALSE for a blend colour with percent above 100.
    BOOL HighlightRect(CRect rect, int percent = -1, COLORREF clrTransparent = (COLORREF)-1, int tolerance = 0,
                       COLORREF clrBlend = (COLORREF)-1);
    BOOL GrayRect(CRect rect, int percent = -1, COLORREF clrTransparent = (COLORREF)-1,
                  COLORREF clrBlend = (COLORREF)-1);
    void MirrorRect(CRect rect, BOOL horizontal = TRUE);
    // 64 bands; horizontal puts start at the bottom, else start at the left.
    void FillGradient(CRect rect, COLORREF clrStart, COLORREF clrFinish, BOOL horizontal = TRUE,
                      int startFlatPercent = 0,
                      int endFlatPercent = 0);
    void FillGradientBands(CRect rect, COLORREF clrStart, COLORREF clrFinish, BOOL horizontal = TRUE,
                           int startFlatPercent = 0, int endFlatPercent = 0);
    void FillGradientAngle(CRect rect, COLORREF clr1, COLORREF clr2, int angle = 45);
    void FillTwoPartGradient(CRect rect, COLORREF clr1, COLORREF clr2, COLORREF clr3, COLORREF clr4,
                             BOOL horizontal = TRUE,
                             int percent = 50);
    BOOL DrawShadow(CRect rect, int depth, int minBrightness = 100, int maxBrightness = 50,
                    CBitmap* saveBottom = NULL, CBitmap* saveSide = NULL, COLORREF clrBase = (COLORREF)-1,
                    BOOL rightShadow = TRUE);
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF clr, int pattern = 0);
    void DrawLineSmooth(double x1, double y1, double x2, double y2, COLORREF clr, int pattern = 0);
    // The last ellipse's picture is kept (per thread) and drawn again only
    // for another size, colour or dash.
    void DrawEllipse(const CRect& rect, COLORREF clrFill, COLORREF clrBorder, int pattern = 0);
    void DrawRect(const CRect& rect, COLORREF clrFill, COLORREF clrBorder);
    void DrawFocusRect(const CRect& rect, COLORREF clr);
    void FillAlphaChannel(const CRect& rect, BYTE alpha);

    // ---- bitmaps
    // A 32-bit DIB section (bottom-up for a positive height); NULL for an
    // empty size. *bits gets the pixels only when both exist.
    static HBITMAP CreateBitmap32(const CSize& size, void** bits);
    static HBITMAP CreateBitmap24(const CSize& size, void** bits);
    static HBITMAP ConvertBitmapTo32(HBITMAP source, COLORREF clrTransparent = (COLORREF)-1);
    static void BlitWithAlpha(CDC* dest, const CRect& destRect, CDC* source, const CRect& sourceRect, BYTE alpha);
    // The rectangle is in the bitmap's own image coordinates (rows from the
    // top); the part of it outside the bitmap is left out.
    static void SetBitmapAlpha(const CRect& rect, HBITMAP bitmap, BYTE alpha);
    static void ClearBitmapColor(const CRect& rect, HBITMAP bitmap, COLORREF clr);
    static HBITMAP CreateShadowBitmap(int depth, COLORREF clrBase, int minPercent, int maxPercent, double sharpness,
                                      double colorFactor);
    static void DrawFourColorBorder(CDC* dc, CRect rect, COLORREF clr1, COLORREF clr2, COLORREF clr3, COLORREF clr4);
    static void FillFourColorGradient(CDC* dc, CRect rect, COLORREF clr1, COLORREF clr2, COLORREF clr3, COLORREF clr4);
    // TRUE when the position along a dashed line is a gap.
    static BOOL IsPatternPixel(int pattern, int position);
    static void SetShadowPixel(DWORD* bits, int left, int top, int right, int bottom, int x, int y, int percent,
                               int depth, COLORREF clrBase, BOOL leftShadow);
    static void ReleaseGraphicsInterfaces() {}

    // ---- colour arithmetic (0x00BBGGRR in and out; the high byte is 0)
    static COLORREF ScaleColor(COLORREF clr, int percent);
    static COLORREF ScaleColorChannels(COLORREF clr, double fr, double fg, double fb);
    static int ScaleChannel(int channel, double factor);
    static COLORREF MixColors(COLORREF clrA, COLORREF clrB, int percentOfA);
    static COLORREF InterpolateColor(COLORREF clrFrom, COLORREF clrTo, double t);
    static COLORREF MixColorsWeighted(COLORREF clrA, COLORREF clrB, double lightnessFactor, int weightA, int weightB);
    // Note the order: hue, saturation, lightness out; HLSToRGB takes hue,
    // lightness, saturation.
    static void RGBToHLS(COLORREF clr, double* hue, double* saturation, double* lightness);
    static COLORREF HLSToRGB(double hue, double lightness, double saturation);
    static double HueToRGB(double m1, double m2, double hue);
    static COLORREF HLSToRGBDegrees(double hue, double lightness, double saturation);
    static BYTE HueToRGBDegrees(float m1, float m2, float hue);
    static void RGBToHSV(COLORREF clr, double* hue, double* saturation, double* value);
    static COLORREF HSVToRGB(double hue, double saturation, double value);
    static double FractionalPart(double x);
    static BOOL IsDarkColor(COLORREF clr);
    static BOOL IsLightColor(COLORREF clr);
    static COLORREF MakeLighter(COLORREF clr, double factor = 0.1);
    static COLORREF MakeDarker(COLORREF clr, double factor = 0.1);
    // ---- white or black text on a fill
    // Perceived lightness, 0 to 255: red 0.299, green 0.587, blue 0.114.
    static double Lightness(COLORREF clr);
    // White where the fill's lightness is below darkBelow, else black.
    static COLORREF TextOnFill(COLORREF fill, double darkBelow);
    // White where any channel of the fill is darkChannel or less, else
    // black: the looks' rule for text on their highlight.
    static COLORREF TextOnFillChannels(COLORREF fill, int darkChannel);
    // Whether every channel of the colour is above channel (near white).
    static BOOL AllChannelsAbove(COLORREF clr, int channel);

private:
    class CWorkPass;
    // The rectangle normalised; when it has an area and a transparent pass
    // over it can be made, paint(pass, width, height) fills and puts it out.
    template <class Paint>
    void PaintTransparentPass(const CRect& rectIn, Paint paint);
    void FillSolid(const CRect& rect, COLORREF clr);
    void CacheShadow(const CRect& rect, int depth, CBitmap* saveBottom, CBitmap* saveSide, BOOL rightShadow);
    // The renderer's soft shadow over the strips beside and below a W x H
    // menu whose area (menu and shadow) is `area`.
    BOOL DrawRendererShadow(CRuzaShadowRenderer& renderer, const CRect& area, int W, int H, int depth,
                            BOOL rightShadow);

    CDC& m_dc;
};

// An image strip: one bitmap in which equally sized images stand side by
// side, drawn one image at a time in a state (normal, disabled,
// indeterminate, highlighted, shadowed, faded) inside a draw scope.
#pragma once

#include "core/collections.h"
#include "core/core.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaImageDrawScope.h"

#include <map>
#include <vector>

class CRuzaToolBarImages : public CObject {
public:
    // Kinds of derived copy (CreateDerivedImages).
    enum DerivedImage { derivedLighter = 0, derivedShadow = 1, derivedGrey = 2 };
    // Alignments of DrawAligned.
    enum Alignment { alignNear = 0, alignCentre = 1, alignFar = 2, alignStretch = 3 };

    typedef BOOL(WINAPI* ALPHABLENDPROC)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    typedef BOOL(WINAPI* TRANSPARENTBLTPROC)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

    CRuzaToolBarImages();
    ~CRuzaToolBarImages() override;
    CRuzaToolBarImages(const CRuzaToolBarImages&) = delete;
    CRuzaToolBarImages& operator=(const CRuzaToolBarImages&) = delete;

    // ------------------------------------------------------------ loading and building
    BOOL Load(UINT resourceId, HINSTANCE module = NULL, BOOL add = FALSE);
    BOOL LoadFromResource(LPCTSTR name, HINSTANCE module = NULL, BOOL add = FALSE);
    BOOL LoadFromFile(LPCTSTR path);
    // Index of the last image after appending, -1 on failure. The caller
    // keeps its bitmap.
    int AddImage(HBITMAP bitmap, BOOL takeDepth = FALSE);
    int AddIcon(HICON icon, BOOL withAlpha = FALSE);
    BOOL UpdateImage(int index, HBITMAP bitmap);
    void SetSingleImage(BOOL rebuildDerived = TRUE);
    void Clear();
    void ResetScale();
    BOOL SmoothResize(double scale);
    BOOL ConvertTo32Bpp(COLORREF clrTransparent = (COLORREF)-1);
    BOOL MatchColorDepth(HBITMAP reference);
    BOOL CreateDerivedImages(int kind);
    void DeleteDerivedImages();
    void UpdateCount();

    // ------------------------------------------------------------ drawing
    BOOL BeginDraw(CRuzaImageDrawScope& scope, int destWidth = 0, int destHeight = 0, BOOL fadeInactive = FALSE);
    BOOL Draw(CDC* dc, int x, int y, int index, BOOL hilite = FALSE, BOOL disabled = FALSE,
              BOOL indeterminate = FALSE, BOOL shadow = FALSE, BOOL inactive = FALSE, BYTE alpha = 255,
              BOOL ignoreAlpha = FALSE);
    void EndDraw(CRuzaImageDrawScope& scope);
    // Runs its own draw scope: not to be called inside one.
    BOOL DrawAligned(CDC* dc, CRect rect, int index, int horizontal, int vertical, CRect source = CRect(),
                     BYTE alpha = 255, BOOL ignoreAlpha = FALSE);
    // Where DrawAligned puts a source inside a rectangle: each axis placed
    // near, centred or far, then clipped to the rectangle with the source
    // cut to match; a stretched axis is the whole rectangle and the whole
    // source.
    static void PlaceAligned(const CRect& rect, int horizontal, int vertical, CRect& placed, CRect& source);
    void CreateMask(int index, BOOL withHighlight, BOOL embossed);
    static void BlitTransparent(HDC dest, int x, int y, int width, int height, CDC* source, int xSource,
                                int ySource, COLORREF clrTransparent, int destWidth = -1, int destHeight = -1);
    static void FillDitheredRect(CDC* dc, const CRect& rect);

    // ------------------------------------------------------------ colours, pixels, conversions
    BOOL MapColors(BOOL rgbQuadOrder, COLORREF clrFrom = (COLORREF)-1, COLORREF clrTo = (COLORREF)-1);
    static BOOL MapBitmapColors(HBITMAP& bitmap, BOOL rgbQuadOrder, COLORREF clrFrom = (COLORREF)-1,
                                COLORREF clrTo = (COLORREF)-1);
    static COLORREF StdColorToSysColor(COLORREF clr, BOOL rgbQuadOrder = FALSE);
    static COLORREF SysColorToStdColor(COLORREF clr, BOOL rgbQuadOrder = FALSE);
    BOOL PremultiplyAlpha(HBITMAP bitmap);
    static BOOL PremultiplyBitmapAlpha(HBITMAP bitmap, BOOL onlyIfNeeded);
    BOOL GrayOut(int percent);
    BOOL ConvertToGrayscale(double factor = 1.0);
    static BOOL GrayscaleBitmap(HBITMAP& bitmap, COLORREF clrTransparent, double factor = 1.0);
    BOOL Mirror();
    static BOOL MirrorBitmap(HBITMAP& bitmap, int imageWidth);
    static HBITMAP CopyBitmap(HBITMAP bitmap);
    static BOOL IsAlphaBlendSupported();

    // ------------------------------------------------------------ copies, exports, re-tinting
    BOOL CreateFromImageList(const CImageList& list);
    BOOL CopyTo(CRuzaToolBarImages& dest);
    // dest becomes a read-only view of this strip's bitmap; a view whose
    // source has gone, or has replaced its bitmap, is empty.
    void CopySharedTo(CRuzaToolBarImages& dest);
    void Retint(COLORREF clrBase, COLORREF clrTarget, BOOL keepLightness = FALSE);
    HICON ExtractIcon(int index);
    BOOL ExportToImageList(CImageList& list);
    BOOL CopyImageToClipboard(int index);
    static HRGN CreateRegionFromImage(HBITMAP bitmap, COLORREF clrTransparent);
    BOOL MirrorVertical();
    static BOOL MirrorBitmapVertical(HBITMAP& bitmap, int imageHeight);

    // ------------------------------------------------------------ class-wide state
    static void SetRightToLeft(BOOL rightToLeft);
    static BOOL IsRightToLeft();
    // Set and restored around painting on the composited frame.
    static void SetDrawOnGlass(BOOL onGlass);
    static BOOL IsDrawOnGlass();
    // msimg32's entry points, bound by the first strip; NULL before that or
    // when the module is missing.
    static ALPHABLENDPROC GetAlphaBlend();
    static TRANSPARENTBLTPROC GetTransparentBlt();
    // Loads msimg32 again and binds its entry points, when they were bound
    // (after the system resumes).
    static void RebindBlendModule();
    // Program exit: deletes the shared DCs and frees msimg32.
    static void CleanUp();

    // ------------------------------------------------------------ properties
    CSize GetImageSize() const { return m_sizeImage; }
    // A size of zero width or height is refused (FALSE).
    BOOL SetImageSize(CSize size);
    CSize GetUnscaledImageSize() const { return m_sizeUnscaled; }
    CSize GetDestinationSize() const { return m_sizeDest; }
    int GetCount() const { return m_nCount; }
    HBITMAP GetStripBitmap() const;
    // The derived copy of a kind (NULL when not made)
    HBITMAP GetDerivedBitmap(int kind) const;
    int GetBitsPerPixel() const { return m_nBitsPerPixel; }
    COLORREF GetTransparentColor() const { return m_clrTransparent; }
    void SetTransparentColor(COLORREF clrTransparent) { m_clrTransparent = clrTransparent; }
    COLORREF GetShadowColor() const { return m_clrShadow; }
    BOOL IsUserImage() const { return m_bUserImage; }
    const CString& GetFileName() const { return m_strFileName; }
    BOOL IsModified() const { return m_bModified; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    BOOL IsShared() const { return m_bShared; }
    double GetScale() const { return m_dScale; }
    CRect GetLastDrawnRect() const { return m_rectLastDrawn; }
    // The index of the first image that a resource id added, -1 when that id
    // was not loaded in add mode.
    int GetResourceOffset(UINT resourceId) const;
    BOOL IsGreyed() const { return m_bGreyed; }
    int GetLighterPercent() const { return m_nLighterPercent; }
    void SetLighterPercent(int percent) { m_nLighterPercent = percent; }
    void SetMap3DColors(BOOL map) { m_bMap3DColors = map; }
    void SetLighterForDeepImages(BOOL allow) { m_bLighterForDeep = allow; }
    void SetPremultiplyOnlyIfNeeded(BOOL onlyIfNeeded) { m_bPremultiplyIfNeeded = onlyIfNeeded; }
    BOOL HasDerivedImage(int kind) const;

private:
    BOOL TakeLoadedBitmap(HBITMAP loaded, UINT numericId, HINSTANCE module, BOOL add);
    BOOL PrepareLoadedBitmap(HBITMAP& bitmap, int& depth, BOOL map3D);
    HBITMAP LoadResourceBitmap(LPCTSTR name, HINSTANCE module, BOOL map3D);
    BOOL ReloadResources();
    void ReplaceStrip(HBITMAP strip);
    void DeleteStrip();
    BOOL CreateCopyLighterOrShadow(int kind);
    // The steps of Draw, in their order.
    BOOL DrawDirect(CDC* dc, int x, int y, CPoint cell, CSize cellSize, BOOL hilite, BOOL disabled,
                    BOOL indeterminate, BOOL shadow, BOOL needsMask, COLORREF clrTransparent);
    void FillScalingBackground(BOOL needsMask, COLORREF clrTransparent);
    void DrawColour(CDC* target, CPoint origin, CPoint cell, CSize cellSize, CSize destSize, BOOL greyLater,
                    BOOL inactive, BYTE alpha, BOOL ignoreAlpha, COLORREF clrTransparent);
    BOOL BlendThroughCopy(CDC* target, CPoint origin, CPoint cell, CSize cellSize, CSize destSize,
                          const BLENDFUNCTION& blend);
    void BlitFromScaling(CDC* dc, int x, int y, CSize cellSize, BOOL needsMask, COLORREF clrTransparent);
    void DrawMonochrome(CDC* target, CPoint origin, CPoint cell, CSize cellSize, int index, BOOL hilite,
                        BOOL disabled, BOOL indeterminate, BOOL shadow);
    BOOL RetintDeep(COLORREF clrBase, COLORREF clrTarget, BOOL keepLightness);
    BOOL RetintShallow(COLORREF clrBase, COLORREF clrTarget, BOOL keepLightness);
    void ValidateView();
    void DetachFromSource();
    BOOL MirrorWithCopies(BOOL (*mirror)(HBITMAP&, int), int imageExtent);
    enum KeyedKind { keyedPlain, keyedHilite, keyedGrey };
    BOOL DrawKeyedState(CDC* dc, int x, int y, CPoint cell, CSize cellSize, BOOL hilite, BOOL disabled,
                        COLORREF clrKey);
    HBITMAP MakeKeyedCopy(HBITMAP source, KeyedKind kind, COLORREF clrKey);
    HBITMAP DrawableBitmap(HBITMAP bitmap, BOOL build);
    BOOL MakeScalingDC();
    void DropDrawCopy();
    void DeleteScopeMasks(HBITMAP restore);

    CSize m_sizeImage{16, 15};
    CSize m_sizeUnscaled{0, 0};
    CSize m_sizeDest{0, 0};
    HBITMAP m_hbmStrip = NULL;
    HBITMAP m_hbmLighter = NULL;
    HBITMAP m_hbmShadow = NULL;
    HBITMAP m_hbmGrey = NULL;
    BOOL m_bUserImage = FALSE;
    CString m_strFileName;
    BOOL m_bModified = FALSE;
    int m_nCount = 0;
    CList<UINT, UINT> m_lstResourceIds;
    CList<HINSTANCE, HINSTANCE> m_lstResourceModules;
    CMap<UINT, UINT, int, int> m_mapFirstIndexById;
    BOOL m_bStretching = FALSE;
    CDC m_dcScaling;
    CBitmap m_bmpScaling;
    CGdiObject* m_pScalingPrevious = NULL;
    COLORREF m_clrTransparent = (COLORREF)-1;
    COLORREF m_clrSavedTransparent = (COLORREF)-1;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bShared = FALSE;
    COLORREF m_clrShadow = 0;
    BOOL m_bFade = FALSE;
    int m_nBitsPerPixel = 0;
    BOOL m_bGreyed = FALSE;
    int m_nGreyPercent = 0;
    int m_nLighterPercent = 130;
    BOOL m_bMap3DColors = TRUE;
    BOOL m_bLighterForDeep = FALSE;
    CRect m_rectLastDrawn;
    CRect m_rectSource;
    BOOL m_bPremultiplyIfNeeded = FALSE;
    BOOL m_bMakeMask = TRUE;
    double m_dScale = 1.0;

    // The transparent value of the current draw scope (-1: none).
    COLORREF m_clrScopeTransparent = (COLORREF)-1;
    BOOL m_bInScope = FALSE;
    BOOL m_bScalingWanted = FALSE;  // the scope may go through the scaling DC
    // What a cached bitmap was made from: the bitmap and two numbers.
    struct CacheKey {
        HGDIOBJ source;
        int first;
        int second;
        bool operator<(const CacheKey& o) const {
            return source != o.source ? source < o.source : first != o.first ? first < o.first : second < o.second;
        }
    };
    // Masks made in the current draw scope, by selected bitmap, image and kind.
    std::map<CacheKey, HBITMAP> m_masks;
    // A 32-bit copy of a shallower bitmap, drawn instead of it.
    HBITMAP m_hbmDrawCopy = NULL;
    HBITMAP m_hbmDrawCopyOf = NULL;
    // Copies of a colour-key strip with the key as alpha 0, by the bitmap
    // they were made from, their kind and the key, with the colours they
    // were made with.
    struct KeyedCopy {
        HBITMAP bitmap;
        std::vector<COLORREF> colours;
    };
    std::map<CacheKey, KeyedCopy> m_keyed;
    // A view's source and a source's views: a view never uses a bitmap that
    // its source no longer holds.
    BOOL m_bView = FALSE;
    CRuzaToolBarImages* m_pViewSource = NULL;
    std::vector<CRuzaToolBarImages*> m_views;
};

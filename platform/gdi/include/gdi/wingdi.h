// The drawing interface: records, constants and functions for device
// contexts, drawing objects, bitmaps, regions, blits, text, icons and image
// lists. Functions that take text are W-suffixed, with the plain names as
// macros, as on the platform.
#pragma once

#include "core/geometry.h"
#include "core/types.h"

// ---------------------------------------------------------------- object types
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13
#define OBJ_COLORSPACE 14

// The value is 32 bits wide and unsigned. Stored in an int it reads as -1, but widened to 64 bits
// it stays 0x00000000FFFFFFFF, so compare it while it is still a DWORD or UINT.
#define GDI_ERROR (0xFFFFFFFFu)
// The cast through LONG_PTR extends the sign, which sets all the bits of a pointer-sized handle.
// Casting GDI_ERROR to a handle on a 64-bit build would fill only the low half, and the two would
// not compare equal.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// ---------------------------------------------------------------- stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
// An alias of the same index, 5, so the two names cannot be separate cases of one switch.
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19
// The highest index, not a count. A table indexed by these constants needs STOCK_LAST + 1 = 20
// slots, and slot 9 has no name here.
#define STOCK_LAST 19

// ---------------------------------------------------------------- ternary raster operations
#define SRCCOPY 0x00CC0020u
// Bits 16 to 23 of a code are a truth table over pattern (0xF0), source (0xCC) and destination
// (0xAA). This one is source OR destination: 0xCC | 0xAA = 0xEE. SRCAND is 0xCC & 0xAA = 0x88 and
// SRCINVERT is 0xCC ^ 0xAA = 0x66.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
// Uses all three operands, pattern OR NOT source OR destination: 0xF0 | 0x33 | 0xAA = 0xFB. A blit
// with this code therefore depends on the brush selected in the target DC as well as on the
// source.
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
// This bit and CAPTUREBLT sit above the truth table byte and are ORed onto an operation. They
// share the top byte with the background code of MAKEROP4, so a four-operand code has no room for
// them.
#define NOMIRRORBITMAP 0x80000000u
#define CAPTUREBLT 0x40000000u
// Moves the background's truth table byte from bits 16-23 to bits 24-31 and keeps the foreground
// code below it. MAKEROP4(SRCCOPY, PATCOPY): 0x00F00021 << 8 is 0xF0002100, masked to 0xF0000000,
// and with SRCCOPY gives 0xF0CC0020. The top byte of fore is not masked, so it must be zero.
#define MAKEROP4(fore, back) (DWORD)((((back) << 8) & 0xFF000000) | (fore))

// ---------------------------------------------------------------- binary raster operations
#define R2_BLACK 1
// A mode is one more than a four-bit truth table over pen (1100) and destination (1010).
// R2_COPYPEN is 12 + 1 = 13, R2_NOP is 10 + 1 = 11, and R2_XORPEN is 6 + 1 = 7. The modes run from
// 1 to R2_LAST, so 0 is no mode.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16
#define R2_LAST 16

// ---------------------------------------------------------------- modes
#define TRANSPARENT 1
#define OPAQUE 2
#define BKMODE_LAST 2

#define ALTERNATE 1
// The two rules differ where outlines overlap. For a square inside another, both drawn in the same
// direction, a point in the inner one lies behind two edges: ALTERNATE sees an even number and
// leaves a hole, WINDING sees a winding number of 2 and fills it.
#define WINDING 2

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
// These four are second names for the values above, so a mode read back from a DC cannot tell
// which name was used to set it.
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

#define MM_TEXT 1
// The modes from here to MM_TWIPS tie a logical unit to a physical length, and their y axis points
// up, so positions down the page are negative. One inch is 254 units here, 2540 in MM_HIMETRIC,
// 100 in MM_LOENGLISH, 1000 in MM_HIENGLISH and 1440 in MM_TWIPS.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

#define GM_COMPATIBLE 1
#define GM_ADVANCED 2

#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2

#define LAYOUT_RTL 0x00000001
#define LAYOUT_BITMAPORIENTATIONPRESERVED 0x00000008

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the bit of TA_RIGHT (6 = 4 | 2), just as TA_BASELINE (24) contains TA_BOTTOM (8). Mask
// with TA_CENTER or TA_BASELINE and compare the result; testing align & TA_RIGHT alone would also
// accept centred text. TA_LEFT and TA_TOP are 0 and cannot be tested as bits.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
// The sum works as an OR because the four parts share no bit: 24 + 6 + 1 + 256 = 287, or 0x11F.
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)
// For vertical text the same bits change axis: VTA_LEFT is TA_BOTTOM and VTA_BOTTOM is TA_RIGHT.
// The values are not distinct from the TA_ ones, so only the font's direction tells which reading
// applies.
#define VTA_BASELINE TA_BASELINE
#define VTA_LEFT TA_BOTTOM
#define VTA_RIGHT TA_TOP
#define VTA_CENTER TA_CENTER
#define VTA_BOTTOM TA_RIGHT
#define VTA_TOP TA_LEFT

// ---------------------------------------------------------------- regions and clipping
#define ERROR 0
// An empty region is a successful result, with the nonzero value 1. Testing a region function's
// result for nonzero detects failure only; compare with NULLREGION to find out whether anything is
// left.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The order of operands matters here: the result is the first region without the second. RGN_COPY
// takes the first region alone.
#define RGN_DIFF 4
#define RGN_COPY 5
#define RGN_MIN RGN_AND
#define RGN_MAX RGN_COPY

#define RDH_RECTANGLES 1

typedef struct _RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

// A variable-length record: nCount RECTs follow the header in Buffer. Three rectangles need 32 + 3
// * 16 = 80 bytes. Count from the offset of Buffer, not from sizeof(RGNDATA), which includes the
// one-byte placeholder and its padding.
typedef struct _RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
} RGNDATA, *PRGNDATA, *LPRGNDATA;

#define DCB_RESET 0x0001
#define DCB_ACCUMULATE 0x0002
#define DCB_DIRTY DCB_ACCUMULATE
// As a result, DCB_SET (3) means that bounds were collected, while DCB_RESET (1) alone means they
// are empty. The two share bit 0, so compare the whole value instead of testing that bit.
#define DCB_SET (DCB_RESET | DCB_ACCUMULATE)
#define DCB_ENABLE 0x0004
#define DCB_DISABLE 0x0008

// ---------------------------------------------------------------- device capabilities
#define DRIVERVERSION 0
#define TECHNOLOGY 2
// HORZSIZE and VERTSIZE are in millimetres while HORZRES and VERTRES are in pixels. A width of
// 1920 pixels at 96 per inch is 20 inches, or 508 mm. Layout of text should use LOGPIXELSX and
// LOGPIXELSY.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define VREFRESH 116
// The vertical index comes before the horizontal one, the reverse of HORZRES and VERTRES, so code
// that steps from a width index to its height index cannot treat both pairs alike.
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119
#define SHADEBLENDCAPS 120
#define COLORMGMTCAPS 121

// The DT_ prefix serves two unrelated sets: these answers of GetDeviceCaps(TECHNOLOGY) and the
// format flags of DrawTextW. The numbers overlap, for example DT_RASDISPLAY and DT_CENTER are both
// 1, and the compiler will not notice a mix-up.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

#define SB_NONE 0x00000000
#define SB_CONST_ALPHA 0x00000001
#define SB_PIXEL_ALPHA 0x00000002
#define SB_PREMULT_ALPHA 0x00000004
#define SB_GRAD_RECT 0x00000010
#define SB_GRAD_TRI 0x00000020

// ---------------------------------------------------------------- pens
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
// A pen style packs four fields, each with its own mask. A geometric dashed pen with flat caps and
// mitred joins is 0x10000 | 0x1 | 0x200 | 0x2000 = 0x12201. Cosmetic type, solid line, round caps
// and round joins are all 0, so mask the field and compare instead of testing a bit.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

typedef struct tagLOGPEN {
    UINT lopnStyle;
    // A POINT although a pen has one width: x holds the width and y is not used.
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagEXTLOGPEN {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    ULONG_PTR elpHatch;
    DWORD elpNumEntries;
    // A placeholder for elpNumEntries dash and gap lengths. On a 64-bit build the array starts at
    // byte 28, so a style with four entries takes 28 + 4 * 4 = 44 bytes, more than
    // sizeof(EXTLOGPEN). Ask GetObjectW for the size before fetching such a pen.
    DWORD elpStyleEntry[1];
} EXTLOGPEN, *PEXTLOGPEN, *LPEXTLOGPEN;

// ---------------------------------------------------------------- brushes
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define BS_PATTERN8X8 7
#define BS_DIBPATTERN8X8 8
#define BS_MONOPATTERN 9

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

#define DIB_RGB_COLORS 0
// Chooses the form of the colour table that follows a DIB header: RGBQUADs with DIB_RGB_COLORS,
// 16-bit palette indexes with this value. For 256 colours that is 1024 bytes against 512, so a
// wrong usage also misplaces the bits of a packed DIB.
#define DIB_PAL_COLORS 1

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Its meaning follows lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN, a
    // packed DIB for the DIB pattern styles. It is pointer-sized for that reason; keeping it in a
    // DWORD would cut a handle or pointer on 64-bit builds.
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;
typedef LOGBRUSH PATTERN;

// ---------------------------------------------------------------- palettes
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // The first of palNumEntries entries. A palette of 256 colours needs 4 + 256 * 4 = 1028 bytes,
    // so allocate by count and not by sizeof(LOGPALETTE).
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

// ---------------------------------------------------------------- bitmaps
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
// The pixels are read through three DWORD masks, red, green and blue, which stand right after a
// 40-byte info header, where a colour table would start.
#define BI_BITFIELDS 3L
#define BI_JPEG 4L
#define BI_PNG 5L

// Tells CreateDIBitmap to fill the new bitmap from its bits and bmi arguments; without it those do
// not initialise the pixels.
#define CBM_INIT 0x04L

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Bytes per row, padding included. Rows given to CreateBitmap are padded to 2 bytes, those of
    // a DIB to 4: a one-bit row of 10 pixels takes 2 bytes in the first form and 4 in the second.
    // Step from row to row by this value, not by width times depth.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// Blue comes first, the reverse of PALETTEENTRY and of the bytes of a COLORREF. Pure red is 00 00
// FF 00 here and FF 00 00 00 in a PALETTEENTRY, so convert field by field; a cast would swap red
// and blue.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE, *PRGBTRIPLE, *LPRGBTRIPLE;

// The 12-byte older header, told from the 40-byte one by its leading size field. Its dimensions
// are unsigned 16-bit values, so it cannot describe a top-down image with a negative height, and
// its colour table holds three-byte RGBTRIPLEs.
typedef struct tagBITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
} BITMAPCOREHEADER, *LPBITMAPCOREHEADER, *PBITMAPCOREHEADER;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // The sign gives the row order: positive means the bottom row comes first in memory, negative
    // the top row. Take the absolute value before computing sizes.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB, where the size follows from the rest: ((width * bits + 31) / 32) * 4 *
    // height. With 5 pixels of 24 bits a row is (151 / 32) * 4 = 16 bytes, one more than the 15
    // bytes of pixels.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero means a full table for depths up to 8 bits, so an 8-bit image then has 256 entries, or
    // 1024 bytes. Code that looks for the pixels after the table must turn the zero into that
    // count first.
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagCIEXYZ {
    LONG ciexyzX;
    LONG ciexyzY;
    LONG ciexyzZ;
} CIEXYZ;
typedef struct tagCIEXYZTRIPLE {
    CIEXYZ ciexyzRed;
    CIEXYZ ciexyzGreen;
    CIEXYZ ciexyzBlue;
} CIEXYZTRIPLE;

// The first eleven fields match BITMAPINFOHEADER in type and order, so a pointer to this record
// can be read as one. bV5Size, 124 against 40, says which is present, and a colour table or pixels
// must be looked for after that many bytes.
typedef struct {
    DWORD bV5Size;
    LONG bV5Width;
    LONG bV5Height;
    WORD bV5Planes;
    WORD bV5BitCount;
    DWORD bV5Compression;
    DWORD bV5SizeImage;
    LONG bV5XPelsPerMeter;
    LONG bV5YPelsPerMeter;
    DWORD bV5ClrUsed;
    DWORD bV5ClrImportant;
    DWORD bV5RedMask;
    DWORD bV5GreenMask;
    DWORD bV5BlueMask;
    DWORD bV5AlphaMask;
    DWORD bV5CSType;
    CIEXYZTRIPLE bV5Endpoints;
    DWORD bV5GammaRed;
    DWORD bV5GammaGreen;
    DWORD bV5GammaBlue;
    DWORD bV5Intent;
    DWORD bV5ProfileData;
    DWORD bV5ProfileSize;
    DWORD bV5Reserved;
} BITMAPV5HEADER, *LPBITMAPV5HEADER, *PBITMAPV5HEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // A placeholder for the colour table, or for the three masks of BI_BITFIELDS. An 8-bit image
    // with all its colours needs 40 + 256 * 4 = 1064 bytes, so a plain BITMAPINFO variable is too
    // small for it.
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

#pragma pack(push, 2)
// The two-byte packing above makes this match the 14 bytes at the start of a BMP file. With
// natural alignment bfSize would move from offset 2 to offset 4 and the record would grow to 16
// bytes, so it could no longer be read or written whole.
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file. A 24-bit image with a 40-byte header and no colour table
    // has its pixels at 14 + 40 = 54.
    DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagDIBSECTION {
    // Stands first so that GetObjectW can fill either a BITMAP or the whole record for a DIB
    // section, depending on the size passed. The size it returns tells whether the rest was
    // filled.
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION, *PDIBSECTION;

// ---------------------------------------------------------------- gradients and blending
typedef USHORT COLOR16;

typedef struct _TRIVERTEX {
    LONG x;
    LONG y;
    // Channels have 16 bits, with the usual 8-bit value in the high byte: 0x80 becomes 0x8000 and
    // 0xFF becomes 0xFF00. An unshifted 8-bit value would come out as nearly black.
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX, *LPTRIVERTEX;

typedef struct _GRADIENT_TRIANGLE {
    // Corners are indexes into the vertex array given to GradientFill, so neighbouring triangles
    // can share vertices instead of repeating them.
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
} GRADIENT_TRIANGLE, *PGRADIENT_TRIANGLE, *LPGRADIENT_TRIANGLE;

typedef struct _GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT, *LPGRADIENT_RECT;

#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002
#define GRADIENT_FILL_OP_FLAG 0x000000ff

// With AC_SRC_ALPHA the source colours must already be multiplied by their alpha, and each channel
// becomes source + (255 - alpha) * destination / 255. Pure red at alpha 128 is stored as (128, 0,
// 0); over white it gives red 128 + 127 = 255 and green 0 + 127 = 127. SourceConstantAlpha scales
// the source as a whole, and 255 leaves it unchanged.
typedef struct _BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

// ---------------------------------------------------------------- flood fill
#define FLOODFILLBORDER 0
// Changes the role of the colour passed to ExtFloodFill: here the fill spreads over pixels that
// have that colour, while FLOODFILLBORDER spreads until it meets it.
#define FLOODFILLSURFACE 1

// ---------------------------------------------------------------- fonts and text
#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

typedef struct tagLOGFONTW {
    // Negative asks for a character height, positive for a cell height that includes the internal
    // leading, and 0 for a default. 12 points at 96 dots per inch is -(12 * 96 / 72) = -16.
    // Dropping the sign makes the letters smaller.
    LONG lfHeight;
    LONG lfWidth;
    // Tenths of a degree, counterclockwise from the x axis: 900 makes the text run straight up.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // Room for 31 characters and the terminating null; a longer face name has to be cut when it is
    // copied in.
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;
typedef LOGFONTW LOGFONT;
typedef LPLOGFONTW LPLOGFONT;
typedef PLOGFONTW PLOGFONT;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_ULTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define JOHAB_CHARSET 130
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define RUSSIAN_CHARSET 204
#define MAC_CHARSET 77
#define BALTIC_CHARSET 186

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define OUT_SCREEN_OUTLINE_PRECIS 9
#define OUT_PS_ONLY_PRECIS 10

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_MASK 0xf
#define CLIP_LH_ANGLES (1 << 4)
#define CLIP_TT_ALWAYS (2 << 4)
#define CLIP_EMBEDDED (8 << 4)

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define CLEARTYPE_NATURAL_QUALITY 6

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define MONO_FONT 8

// The family fills the high four bits of lfPitchAndFamily and the pitch the low ones, so the two
// are ORed: FIXED_PITCH | FF_MODERN is 0x31. Mask before comparing either part.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)

typedef struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
typedef TEXTMETRICW TEXTMETRIC;
typedef LPTEXTMETRICW LPTEXTMETRIC;
typedef PTEXTMETRICW PTEXTMETRIC;

// The sense is the reverse of the name: the bit is set in tmPitchAndFamily when the font has
// variable pitch and clear when it is fixed. Do not mix it up with FIXED_PITCH, which has the same
// value but serves LOGFONTW.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

// Repeats the fields of TEXTMETRICW in order and adds four. A font enumeration callback gets a
// TEXTMETRICW pointer and may read it as this longer record when the font type includes
// TRUETYPE_FONTTYPE; fields added to one of the two records must not upset the shared beginning.
typedef struct tagNEWTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRICW, *PNEWTEXTMETRICW, *LPNEWTEXTMETRICW;
typedef NEWTEXTMETRICW NEWTEXTMETRIC;

typedef struct tagFONTSIGNATURE {
    // A 128-bit set in four DWORDs: bit n is bit n % 32 of element n / 32, so bit 57 is bit 25 of
    // fsUsb[1]. fsCsb is a 64-bit set laid out in the same way.
    DWORD fsUsb[4];
    DWORD fsCsb[2];
} FONTSIGNATURE, *PFONTSIGNATURE, *LPFONTSIGNATURE;

typedef struct tagCHARSETINFO {
    UINT ciCharset;
    UINT ciACP;
    FONTSIGNATURE fs;
} CHARSETINFO, *PCHARSETINFO, *LPCHARSETINFO;

#define TCI_SRCCHARSET 1
#define TCI_SRCCODEPAGE 2
#define TCI_SRCFONTSIG 3
#define TCI_SRCLOCALE 0x1000

typedef struct tagNEWTEXTMETRICEXW {
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXW;
typedef NEWTEXTMETRICEXW NEWTEXTMETRICEX;

typedef struct tagENUMLOGFONTW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
} ENUMLOGFONTW, *LPENUMLOGFONTW;
typedef ENUMLOGFONTW ENUMLOGFONT;
typedef LPENUMLOGFONTW LPENUMLOGFONT;

// LOGFONTW comes first, so the pointer that EnumFontFamiliesExW hands to its callback can be cast
// to this type to reach the full name, style and script. elfLogFont must stay the first member.
typedef struct tagENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
} ENUMLOGFONTEXW, *LPENUMLOGFONTEXW;
typedef ENUMLOGFONTEXW ENUMLOGFONTEX;
typedef LPENUMLOGFONTEXW LPENUMLOGFONTEX;

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// The callback returns nonzero to go on and 0 to stop, and the enumeration returns the callback's
// last value. A callback that stops at the first match can thus report it through a result of 0.
typedef int(CALLBACK* FONTENUMPROCW)(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM);
typedef FONTENUMPROCW FONTENUMPROC;

// The advance of a character is abcA + abcB + abcC. The outer two may be negative where the glyph
// overhangs its cell: -1 + 8 - 1 = 6. abcB is unsigned and makes the whole sum unsigned, so cast
// it to int before comparing or widening a sum that could be negative.
typedef struct _ABC {
    int abcA;
    UINT abcB;
    int abcC;
} ABC, *PABC, *LPABC;

// Character placement (GetCharacterPlacement).
typedef struct tagGCP_RESULTSW {
    DWORD lStructSize;
    LPWSTR lpOutString;  // the characters in visual order
    UINT* lpOrder;       // each character's place in visual order
    int* lpDx;           // each character's cell width, in logical order
    int* lpCaretPos;     // the caret's x before each character
    LPSTR lpClass;
    LPWSTR lpGlyphs;     // glyph indices, left to right
    // Works both ways: the caller puts in the number of elements the arrays can hold, and the call
    // replaces it with the number used. Set it again before the record is reused.
    UINT nGlyphs;
    int nMaxFit;
} GCP_RESULTSW, *LPGCP_RESULTSW;
#define GCP_DBCS 0x0001
#define GCP_REORDER 0x0002
#define GCP_USEKERNING 0x0008
#define GCP_GLYPHSHAPE 0x0010
#define GCP_LIGATE 0x0020
#define GCP_DIACRITIC 0x0100
#define GCP_KASHIDA 0x0400
#define GCP_ERROR 0x8000
#define GCP_JUSTIFY 0x00010000L
#define GCP_CLASSIN 0x00080000L
#define GCP_MAXEXTENT 0x00100000L
#define GCP_JUSTIFYIN 0x00200000L
#define GCP_DISPLAYZWG 0x00400000L
#define GCP_SYMSWAPOFF 0x00800000L
#define GCP_NUMERICOVERRIDE 0x01000000L
#define GCP_NEUTRALOVERRIDE 0x02000000L
#define GCP_NUMERICSLATIN 0x04000000L
#define GCP_NUMERICSLOCAL 0x08000000L

typedef struct tagDRAWTEXTPARAMS {
    // Must hold the size of the record before the call. The tab length is counted in average
    // character widths, while uiLengthDrawn is an output, the number of characters handled.
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
// The text argument then holds glyph indexes of the selected font, not characters, so the same
// array gives other letters in another font.
#define ETO_GLYPH_INDEX 0x0010
#define ETO_RTLREADING 0x0080
#define ETO_NUMERICSLOCAL 0x0400
#define ETO_NUMERICSLATIN 0x0800
#define ETO_IGNORELANGUAGE 0x1000
// The dx array then holds pairs, a horizontal and a vertical step for each character, so it needs
// twice as many elements: 10 for 5 characters.
#define ETO_PDY 0x2000

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// This flag and DT_BOTTOM take effect only together with DT_SINGLELINE; for several lines, measure
// with DT_CALCRECT first and move the rectangle.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures instead of drawing and writes the result into the caller's rectangle. Pass a copy if
// the original bounds are still needed for the drawing call that follows.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
// Lets the shortened text, ellipsis included, be written back to the caller's buffer. The buffer
// must be writable and have spare room, and must not be a string literal.
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// ---------------------------------------------------------------- DrawEdge, DrawFrameControl, DrawState
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
// An edge is an outer line combined with an inner one. Etched is sunken outside and raised inside,
// 2 | 4 = 6; a bump is the opposite, 1 | 8 = 9.
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)

#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010
// Reuses the side bits to name the end of the diagonal: 0x10 | 0x2 | 0x4 = 0x16. Code that reads
// these flags must look at BF_DIAGONAL first, or it would take the value for a top and a right
// side.
#define BF_DIAGONAL_ENDTOPRIGHT (BF_DIAGONAL | BF_TOP | BF_RIGHT)
#define BF_DIAGONAL_ENDTOPLEFT (BF_DIAGONAL | BF_TOP | BF_LEFT)
#define BF_DIAGONAL_ENDBOTTOMLEFT (BF_DIAGONAL | BF_BOTTOM | BF_LEFT)
#define BF_DIAGONAL_ENDBOTTOMRIGHT (BF_DIAGONAL | BF_BOTTOM | BF_RIGHT)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFC_POPUPMENU 5

// The low state bits mean something else for each DFC_ type: 0x0001 is a minimise button, a menu
// check mark, a down arrow or a radio image. The flags from DFCS_INACTIVE upward are spaced apart
// from them and can be ORed to a state.
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_MENUARROW 0x0000
#define DFCS_MENUCHECK 0x0001
#define DFCS_MENUBULLET 0x0002
#define DFCS_MENUARROWRIGHT 0x0004
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_SCROLLSIZEGRIPRIGHT 0x0010
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIOIMAGE 0x0001
#define DFCS_BUTTONRADIOMASK 0x0002
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_TRANSPARENT 0x0800
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// The kind takes the low four bits and the DSS_ state the bits above, so both travel in the one
// flags argument of DrawStateW: DST_PREFIXTEXT | DSS_DISABLED is 0x22.
#define DST_COMPLEX 0x0000
#define DST_TEXT 0x0001
#define DST_PREFIXTEXT 0x0002
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_UNION 0x0010
#define DSS_DISABLED 0x0020
#define DSS_MONO 0x0080
#define DSS_HIDEPREFIX 0x0200
#define DSS_PREFIXONLY 0x0400
#define DSS_RIGHT 0x8000

typedef BOOL(CALLBACK* DRAWSTATEPROC)(HDC hdc, LPARAM lData, WPARAM wData, int cx, int cy);
typedef BOOL(CALLBACK* GRAYSTRINGPROC)(HDC, LPARAM, int);

// ---------------------------------------------------------------- system colours
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
// Index 25 has no name, so the list is not continuous. A table indexed directly needs 31 slots, up
// to COLOR_MENUBAR, with that one left over.
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT

// ---------------------------------------------------------------- icons and images
typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    // For a black and white icon hbmColor is null, and this bitmap is twice the icon's height: the
    // AND mask in the upper half, the XOR mask in the lower. A 32 x 32 icon then has a 32 x 64
    // mask, so halve the height before using it as the icon's size.
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
#define DI_NOMIRROR 0x0010

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define IMAGE_ENHMETAFILE 3

#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_COLOR 0x00000002
#define LR_COPYRETURNORG 0x00000004
#define LR_COPYDELETEORG 0x00000008
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_COPYFROMRESOURCE 0x00004000
// A shared image stays under the system's care, so the caller must not destroy the handle it gets.
#define LR_SHARED 0x00008000

// ---------------------------------------------------------------- printing seam
#define CCHDEVICENAME 32
#define CCHFORMNAME 32

typedef struct _devicemodeW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    // A bit set naming the members that hold meaningful values. After changing a member, set its
    // DM_ bit here too, as a reader may otherwise ignore the new value.
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    // In tenths of a millimetre, 254 to the inch. A4 is 2970 long and 2100 wide; at 300 dots per
    // inch the width is 2100 * 300 / 254, about 2480 pixels. The type is a short, which ends at
    // 32767, or about 3.28 metres.
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
} DEVMODEW, *PDEVMODEW, *LPDEVMODEW;
typedef DEVMODEW DEVMODE;
typedef LPDEVMODEW LPDEVMODE;

#define DMORIENT_PORTRAIT 1
// Device-mode fields the printer stand-in reads: a page of dmPaperWidth x
// dmPaperLength tenths of a millimetre (both needed; letter size otherwise)
// at dmPrintQuality (or dmYResolution) dots per inch.
#ifndef DM_PAPERLENGTH
#define DM_PAPERLENGTH 0x00000004L
// The one test above guards all four constants, so a header that defines DM_PAPERLENGTH earlier
// has to supply the other three as well.
#define DM_PAPERWIDTH 0x00000008L
#define DM_PRINTQUALITY 0x00000400L
#define DM_YRESOLUTION 0x00002000L
#endif
#define DMORIENT_LANDSCAPE 2

typedef struct _DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;
    LPCWSTR lpszDatatype;
    DWORD fwType;
} DOCINFOW, *LPDOCINFOW;
typedef DOCINFOW DOCINFO;
typedef LPDOCINFOW LPDOCINFO;

// ================================================================ functions

// Device contexts. CreateDCW(L"DISPLAY", …) gives a DC over the virtual
// screen; any other driver name gives a printer DC whose pages are bitmaps.
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init);
HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init);
BOOL DeleteDC(HDC hdc);
HDC ResetDCW(HDC hdc, const DEVMODEW* init);
int SaveDC(HDC hdc);
// A positive value is a level returned by SaveDC, and a negative one counts back from the newest,
// so -1 undoes the latest save. Going back to level 1 when 3 are saved also discards levels 2 and
// 3.
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL GdiFlush();
BOOL CancelDC(HDC hdc);
#define CreateDC CreateDCW
#define CreateIC CreateICW
#define ResetDC ResetDCW

// Printer DC pages (the pages are kept as bitmaps).
int StartDocW(HDC hdc, const DOCINFOW* di);
// The order is StartDocW, then StartPage and EndPage around each page, then this. A page counts as
// finished only at EndPage, so one left open is not yet among the pages of TavGetPrinterPage.
int EndDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int AbortDoc(HDC hdc);
#define StartDoc StartDocW

// Attributes.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT pt);
int SetArcDirection(HDC hdc, int dir);
int GetArcDirection(HDC hdc);
int SetGraphicsMode(HDC hdc, int mode);
int GetGraphicsMode(HDC hdc);
DWORD SetLayout(HDC hdc, DWORD layout);
DWORD GetLayout(HDC hdc);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF GetDCBrushColor(HDC hdc);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
COLORREF GetDCPenColor(HDC hdc);
UINT SetBoundsRect(HDC hdc, const RECT* rc, UINT flags);
UINT GetBoundsRect(HDC hdc, LPRECT rc, UINT flags);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt);

// Coordinates.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// A logical x becomes (x - window origin) * viewport extent / window extent + viewport origin, and
// y likewise. With window origin 100, extents 1000 to 500 and viewport origin 20, x = 300 gives
// 200 * 500 / 1000 + 20 = 120. The extents can be set freely only in MM_ISOTROPIC and
// MM_ANISOTROPIC, so choose the mode first.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old);
BOOL GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old);
BOOL GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old);
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old);
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
BOOL GetDCOrgEx(HDC hdc, LPPOINT pt);

// Clipping.
int SelectClipRgn(HDC hdc, HRGN rgn);
// The region is taken in device units, whereas ExcludeClipRect and IntersectClipRect take logical
// ones. The two agree only while the mapping is one to one with no origin shift.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, LPRECT rc);
// Answers 1 when a clip region was copied into rgn, 0 when the DC has none, and -1 on failure.
// These are not the NULLREGION kinds the neighbouring functions return, and rgn must be an
// existing region.
int GetClipRgn(HDC hdc, HRGN rgn);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rc);

// Objects.
HGDIOBJ GetStockObject(int index);
// Returns the object it replaces, which the caller should select again before deleting its own
// object or the DC. For a region the result is a region kind and not a handle, so it must not be
// selected back.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
DWORD GetObjectType(HGDIOBJ obj);
int GetObjectW(HGDIOBJ obj, int size, LPVOID out);
BOOL UnrealizeObject(HGDIOBJ obj);
// A plain text macro: it renames any later use of GetObject, class members included. A class
// declared before this header and used after it would end up with two different method names.
#define GetObject GetObjectW

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bmp);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);

HPALETTE CreatePalette(const LOGPALETTE* lp);
HPALETTE CreateHalftonePalette(HDC hdc);
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY entries);
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
BOOL ResizePalette(HPALETTE pal, UINT count);
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
COLORREF GetNearestColor(HDC hdc, COLORREF color);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries);
BOOL AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);

// System colours (defaults of the classic scheme until the system settings
// change them).
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors);

// Regions.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rc);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rc);
HRGN CreatePolygonRgn(const POINT* pts, int count, int mode);
// The points of the polygons follow one another in pts, and counts gives each one's share: with
// counts {4, 3} the second polygon starts at pts[4] and pts needs 7 elements.
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int mode);
HRGN ExtCreateRegion(const void* xform, DWORD size, const RGNDATA* data);
// dst must be a region that already exists, as the call replaces its contents and creates no
// handle. It may be one of the two sources.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rc);
int GetRgnBox(HRGN rgn, LPRECT rc);
BOOL EqualRgn(HRGN a, HRGN b);
DWORD GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL InvertRgn(HDC hdc, HRGN rgn);
BOOL PaintRgn(HDC hdc, HRGN rgn);

// Lines and shapes.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
// Starts at the current position and leaves it at the last point. Polyline neither uses nor moves
// the position, so replacing one by the other shifts whatever LineTo draws next.
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int w, int h);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rc);
BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags);
// Draws by inverting, so a second call with the same rectangle removes the first. Calls must come
// in pairs with unchanged coordinates, or traces remain.
BOOL DrawFocusRect(HDC hdc, const RECT* rc);
BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state);
BOOL DrawStateW(HDC hdc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wdata, int x, int y, int cx, int cy, UINT flags);
#define DrawState DrawStateW
// mode decides whether mesh points to GRADIENT_RECT or GRADIENT_TRIANGLE records, and nMesh counts
// records, not bytes. A four-cornered area takes 4 vertices and 2 triangles, such as {0, 1, 2} and
// {1, 2, 3}. Since mesh is untyped, a mismatch with mode compiles without complaint.
BOOL GradientFill(HDC hdc, PTRIVERTEX vertices, ULONG nVertices, PVOID mesh, ULONG nMesh, ULONG mode);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF color);
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// Blits.
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// CImage has members of this name and of StretchBlt, AlphaBlend, TransparentBlt, GetPixel and
// SetPixel. Inside that class the members hide these functions, so calls to the global ones need
// the :: prefix.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
// The mask is a one-bit bitmap: where it is 1 the foreground half of rop4 applies, where it is 0
// the background half. MAKEROP4 builds such a code.
BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx, int my, DWORD rop4);
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION bf);
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT transparent);

// Bitmaps.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height);
// The address stored through bits belongs to the bitmap and lasts only as long as it does, so do
// not free it or use it after DeleteObject when section is null.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bih, DWORD init, const void* bits, const BITMAPINFO* bmi, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);
LONG GetBitmapBits(HBITMAP bmp, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bmp, DWORD size, const void* bits);
BOOL GetBitmapDimensionEx(HBITMAP bmp, LPSIZE size);
BOOL SetBitmapDimensionEx(HBITMAP bmp, int w, int h, LPSIZE old);
// Works on the DIB section selected in the DC and takes no bitmap handle, so the bitmap has to be
// selected into a memory DC first. The same holds for SetDIBColorTable.
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);

// Icons and cursors.
HICON CreateIconIndirect(PICONINFO info);
HICON CreateIcon(HINSTANCE inst, int w, int h, BYTE planes, BYTE bitsPixel, const BYTE* andBits, const BYTE* xorBits);
// Creates new bitmaps for hbmMask and hbmColor; the caller must delete both with DeleteObject, or
// each call leaks them.
BOOL GetIconInfo(HICON icon, PICONINFO info);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
HICON CopyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);

// Fonts and text.
HFONT CreateFontIndirectW(const LOGFONTW* lf);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx);
LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int count, int nTabs, const INT* tabs, int tabOrigin);
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format);
int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentPointW(HDC hdc, LPCWSTR text, int count, LPSIZE size);
// dx receives running totals, not single widths, and fit the number of characters that stay within
// maxExtent. For widths 7, 5 and 6 the totals are 7, 12 and 18, and a limit of 15 gives a fit of
// 2.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size);
// Packs the size into one DWORD, width in the low 16 bits and height in the high 16, so an extent
// above 65535 cannot be represented.
DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR text, int count, int nTabs, const INT* tabs);
DWORD GetCharacterPlacementW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPGCP_RESULTSW results, DWORD flags);
// Whether the text's first strong character reads left to right: such text
// keeps its order on a mirrored DC unless right-to-left reading is asked for.
BOOL TavTextStartsLeftToRight(LPCWSTR text, int count);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm);
BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, LPINT widths);
// last is included, so widths needs last - first + 1 elements: 26 for 'A' to 'Z'.
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC abc);
int GetTextFaceW(HDC hdc, int count, LPWSTR face);
int GetTextCharsetInfo(HDC hdc, LPFONTSIGNATURE sig, DWORD flags);
int GetTextCharset(HDC hdc);
// flags decides what src is. For TCI_SRCCHARSET and TCI_SRCCODEPAGE the number itself is cast to
// the pointer type; for TCI_SRCFONTSIG it points to real data. Passing the address of a charset
// value would have the address translated instead.
BOOL TranslateCharsetInfo(DWORD* src, LPCHARSETINFO cs, DWORD flags);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lf, FONTENUMPROCW proc, LPARAM lparam, DWORD flags);
int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lparam);
BOOL GrayStringW(HDC hdc, HBRUSH brush, GRAYSTRINGPROC proc, LPARAM data, int count, int x, int y, int cx, int cy);
#define CreateFontIndirect CreateFontIndirectW
#define CreateFont CreateFontW
#define TextOut TextOutW
#define ExtTextOut ExtTextOutW
#define TabbedTextOut TabbedTextOutW
#define DrawText DrawTextW
#define DrawTextEx DrawTextExW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentPoint GetTextExtentPointW
#define GetTextExtentExPoint GetTextExtentExPointW
#define GetTabbedTextExtent GetTabbedTextExtentW
#define GetCharacterPlacement GetCharacterPlacementW
#define GetTextMetrics GetTextMetricsW
#define GetCharWidth GetCharWidthW
#define GetCharWidth32 GetCharWidth32W
#define GetCharABCWidths GetCharABCWidthsW
#define GetTextFace GetTextFaceW
#define EnumFontFamiliesEx EnumFontFamiliesExW
#define EnumFontFamilies EnumFontFamiliesW
#define GrayString GrayStringW

// Images from resources and files.
HBITMAP LoadBitmapW(HINSTANCE inst, LPCWSTR name);
HANDLE LoadImageW(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadBitmap LoadBitmapW
#define LoadImage LoadImageW

// The virtual screen: its size, colour depth and resolution. The windows
// layer sets them from its system settings; the defaults are 1920 x 1080,
// 32 bits per pixel, 96 dots per inch.
void TavSetScreenSettings(int width, int height, int bitsPerPixel, int dpi);
void TavGetScreenSettings(int* width, int* height, int* bitsPerPixel, int* dpi);
HBITMAP TavGetScreenBitmap();
// The windows layer's composer of the virtual screen: a screen DC's
// GetPixel composes the windows over that pixel first, so that it reads
// what the screen shows. Null removes it.
typedef void (*TAVSCREENCOMPOSER)(const RECT* area);
void TavSetScreenComposer(TAVSCREENCOMPOSER composer);
// The windows layer's listener for changes of the system palette: called
// after RealizePalette on a DC of a palette screen placed new colours into
// it, with that DC. Null removes it.
typedef void (*TAVPALETTECHANGED)(HDC hdc);
void TavSetPaletteChangedListener(TAVPALETTECHANGED listener);
// A DC over a surface (the screen bitmap or a window's own), for the windows
// layer: its device origin lies at (orgX, orgY) of the surface and it draws
// only inside the given rectangles of the surface (all of it when null).
HDC TavCreateSurfaceDC(HBITMAP surface, int orgX, int orgY, const RECT* visible, int visibleCount);
// A memory DC that lends the bitmap selected into it: a DC that keeps a
// bitmap selected between its uses. Another DC selecting the bitmap takes
// it (unless a saved state of this DC holds it), and this DC has its own
// 1 x 1 bitmap again; GetCurrentObject tells whether it still holds it.
BOOL TavLendSelectedBitmap(HDC hdc, BOOL lend);

// Writes a bitmap, or what a DC has selected, to a PNG file (32-bit with
// alpha when the bitmap carries alpha, 24-bit otherwise).
BOOL TavSaveBitmapToPng(HBITMAP bmp, LPCWSTR path);
BOOL TavSaveDCToPng(HDC hdc, LPCWSTR path);
// The pages a printer DC has finished (EndPage), as bitmaps owned by the DC.
int TavGetPrinterPageCount(HDC hdc);
// The handle must not be deleted by the caller, and it should not be kept across
// TavDiscardPrinterPages, which deletes the pages.
HBITMAP TavGetPrinterPage(HDC hdc, int index);

// ---------------------------------------------------------------- image lists
#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
// Covers bits 1 to 7, the field that holds the colour depth; ILC_MASK is the bit below it. The
// depths are their own bit counts (0x18 is 24), so ILC_COLOR32 | ILC_MASK is 0x21 and masking that
// with 0xFE gives 32.
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILC_PALETTE 0x00000800
#define ILC_MIRROR 0x00002000
#define ILC_PERITEMMIRROR 0x00008000

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_ROP 0x00000040
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_OVERLAYMASK 0x00000F00
// Puts a one-based overlay number into the four bits of ILD_OVERLAYMASK: 3 becomes 0x300. The
// macro does not check the range, and 16 would give 0x1000, which is ILD_PRESERVEALPHA.
#define INDEXTOOVERLAYMASK(i) ((i) << 8)
#define ILD_PRESERVEALPHA 0x00001000
#define ILD_SCALE 0x00002000
#define ILD_DPISCALE 0x00004000
#define ILD_ASYNC 0x00008000
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND ILD_BLEND50
#define CLR_HILIGHT CLR_DEFAULT

#define ILS_NORMAL 0x00000000
#define ILS_GLOW 0x00000001
#define ILS_SHADOW 0x00000002
#define ILS_SATURATE 0x00000004
#define ILS_ALPHA 0x00000008

typedef struct _IMAGEINFO {
    // This bitmap and hbmMask are the image list's own, so the caller must not delete them.
    // rcImage gives the place of the one image within them.
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
} IMAGEINFO, *LPIMAGEINFO;

typedef struct _IMAGELISTDRAWPARAMS {
    DWORD cbSize;
    HIMAGELIST himl;
    int i;
    HDC hdcDst;
    int x;
    int y;
    int cx;
    int cy;
    int xBitmap;
    int yBitmap;
    COLORREF rgbBk;
    COLORREF rgbFg;
    UINT fStyle;
    // Used only when fStyle contains ILD_ROP; otherwise the drawing style decides how pixels are
    // combined.
    DWORD dwRop;
    DWORD fState;
    DWORD Frame;
    COLORREF crEffect;
} IMAGELISTDRAWPARAMS, *LPIMAGELISTDRAWPARAMS;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count);
// The bitmap may hold several images side by side, as many as its width divided by cx: 64 pixels
// with cx 16 add four. The result is the index of the first new one, or -1 on failure, so 0 is a
// success.
int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF mask);
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON icon);
// The index -1 asks ImageList_ReplaceIcon to append instead of overwriting an image.
#define ImageList_AddIcon(himl, icon) ImageList_ReplaceIcon(himl, -1, icon)
BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP image, HBITMAP mask);
// Later images move down by one, so indexes stored elsewhere go stale. To remove several, go from
// the highest index to the lowest. An index of -1 empties the list, which makes an unchecked "not
// found" value dangerous here.
BOOL ImageList_Remove(HIMAGELIST himl, int i);
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style);
BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* params);
// Makes a new icon for each call, which the caller releases with DestroyIcon.
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
#define ImageList_ExtractIcon(inst, himl, i) ImageList_GetIcon(himl, i, 0)
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* info);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF bk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
// Gives an image of the list an overlay number, which INDEXTOOVERLAYMASK then puts into a drawing
// style. image counts from 0 but overlay from 1, since 0 in the style bits means no overlay.
BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int image, int overlay);
BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags);
HIMAGELIST ImageList_Duplicate(HIMAGELIST himl);
HIMAGELIST ImageList_Merge(HIMAGELIST a, int ia, HIMAGELIST b, int ib, int dx, int dy);
HIMAGELIST ImageList_LoadImageW(HINSTANCE inst, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type, UINT flags);
#define ImageList_LoadImage ImageList_LoadImageW
// Supplies IMAGE_BITMAP and no LR_ flags, so a caller that needs a DIB section or a file has to
// use ImageList_LoadImage itself.
#define ImageList_LoadBitmap(inst, name, cx, grow, mask) ImageList_LoadImage(inst, name, cx, grow, mask, IMAGE_BITMAP, 0)
#define ILCF_MOVE 0x00000000
#define ILCF_SWAP 0x00000001

// The user's own button images: ".\UserImages.bmp", one row of 16 x 16
// images, and the strip as the workspace keeps it once the user edited it.
#pragma once

#include "afxext/afxext.h"

namespace userimages {

constexpr LPCTSTR kFileName = _T(".\\UserImages.bmp");
constexpr int kSide = 16;
constexpr int kMaxImages = 4096;
// The largest file a strip of kMaxImages 32-bit images needs, with room for
// the largest header and colour table.
constexpr LONGLONG kMaxFileBytes = (LONGLONG)kMaxImages * kSide * kSide * 4 + 4096;
// The record of the saved strip below the workspace section, and its value.
constexpr LPCTSTR kStateKey = _T("UserImages");
constexpr LPCTSTR kStripValue = _T("Strip");

enum Result {
    loaded,
    missing,      // no such file
    notAFile,     // a directory, a pipe or another non-regular file
    tooLarge,     // larger than any strip of kMaxImages images
    unreadable,   // not a bitmap this program reads
    wrongShape,   // not 16 high, not whole images, or more than kMaxImages
};

// Why a strip is refused, in words (empty for loaded).
CString Describe(Result result);

// Whether the bitmap is a strip of user images: 16 pixels high, a whole
// number of 16-pixel images, one to kMaxImages of them.
BOOL IsStrip(HBITMAP bitmap);

// Loads the file into images (16 x 16); anything but loaded leaves images
// as they were.
Result LoadFile(LPCTSTR path, CRuzaToolBarImages& images);

// The strip as the bytes of a 32-bit bitmap file; FALSE without a strip.
BOOL ToBytes(CRuzaToolBarImages& images, CByteArray& bytes);
// The strip back from those bytes: only a 32-bit bitmap file of exactly the
// size its header gives, of a sane strip, is taken; otherwise FALSE and
// images unchanged.
BOOL FromBytes(const BYTE* data, size_t size, CRuzaToolBarImages& images);

// The workspace's record: written when the shared user images were
// modified, read back over them when it holds a sane strip. Saving leaves
// the file alone.
BOOL SaveState(const CString& sectionPath);
BOOL LoadState(const CString& sectionPath);

}  // namespace userimages

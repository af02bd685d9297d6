/*
 * Moves a one-row strip of square toolbar images between a bitmap file, a byte block in the
 * registry and the toolbar's shared user images. ToBytes and FromBytes are a pair: the second
 * accepts just the header layout that the first writes. SaveState stores through ToBytes, and
 * LoadState restores through FromBytes before it switches the user images on. LoadFile and
 * FromBytes both build a local set first and copy it to the caller's set as their last step, so a
 * rejected input never reaches it.
 */
#include "app/UserImages.h"

#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <cstring>
#include <memory>
#include <vector>

namespace userimages {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
// Pixels start at byte 54, directly after the two headers, with no palette or gap between; ToBytes
// and FromBytes both depend on this.
constexpr size_t kHeadersBytes = kFileHeaderBytes + kInfoHeaderBytes;

void PutU16(BYTE* at, UINT value) {
    at[0] = (BYTE)value;
    at[1] = (BYTE)(value >> 8);
}
void PutU32(BYTE* at, DWORD value) {
    for (int i = 0; i < 4; ++i) at[i] = (BYTE)(value >> (8 * i));
}
UINT GetU16(const BYTE* at) { return at[0] | (at[1] << 8); }
// The top byte becomes a DWORD before the shift, because as an int it could run into the sign bit.
DWORD GetU32(const BYTE* at) { return at[0] | (at[1] << 8) | (at[2] << 16) | ((DWORD)at[3] << 24); }

// Shared by ToBytes and FromBytes, so the rows one reads out fit the section the other creates. At
// 32 bits a pixel, rows need no padding.
BITMAPINFO StripInfo(int width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = kSide;  // bottom-up, as a bitmap file
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

CString Describe(Result result) {
    switch (result) {
    case loaded:
        return CString();
    case missing:
        return _T("UserImages.bmp: no such file");
    case notAFile:
        return _T("UserImages.bmp: not a file");
    case tooLarge:
        return _T("UserImages.bmp: larger than 4096 images of 16 x 16");
    case unreadable:
        return _T("UserImages.bmp: not a readable bitmap");
    case wrongShape:
        return _T("UserImages.bmp: not one row of 1 to 4096 images of 16 x 16");
    }
    return CString();
}

// Takes a single row of whole images. With a side of 16, a 48 x 16 bitmap passes as three images,
// while 40 x 16 fails since 8 pixels are left over.
BOOL IsStrip(HBITMAP bitmap) {
    BITMAP bm{};
    if (bitmap == NULL || ::GetObject(bitmap, sizeof(bm), &bm) != (int)sizeof(bm)) return FALSE;
    return bm.bmHeight == kSide && bm.bmWidth > 0 && bm.bmWidth % kSide == 0 && bm.bmWidth / kSide <= kMaxImages;
}

Result LoadFile(LPCTSTR path, CRuzaToolBarImages& images) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return missing;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return notAFile;
    // The size is checked before anything is read.
    const LONGLONG size = ((LONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    if (size > kMaxFileBytes) return tooLarge;
    CRuzaToolBarImages candidate;
    if (!candidate.LoadFromFile(path)) return unreadable;
    if (!IsStrip(candidate.GetStripBitmap())) return wrongShape;
    candidate.SetImageSize(CSize(kSide, kSide));
    if (!candidate.CopyTo(images)) return unreadable;
    return loaded;
}

BOOL ToBytes(CRuzaToolBarImages& images, CByteArray& bytes) {
    HBITMAP strip = images.GetStripBitmap();
    if (!IsStrip(strip)) return FALSE;
    BITMAP bm{};
    ::GetObject(strip, sizeof(bm), &bm);
    BITMAPINFO info = StripInfo(bm.bmWidth);
    // For three images of side 16 this is 48 * 16 * 4 = 3072 bytes, making a block of 3126 with
    // the headers.
    const size_t pixels = (size_t)bm.bmWidth * kSide * 4;
    // The vector starts zeroed, so header fields not written below stay 0; the compression field
    // at offset 16 thereby reads as BI_RGB, which FromBytes requires.
    std::vector<BYTE> file(kHeadersBytes + pixels);
    HDC dc = ::CreateCompatibleDC(NULL);
    const int lines = ::GetDIBits(dc, strip, 0, kSide, file.data() + kHeadersBytes, &info, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    if (lines != kSide) return FALSE;
    BYTE* at = file.data();
    at[0] = 'B';
    at[1] = 'M';
    PutU32(at + 2, (DWORD)file.size());
    PutU32(at + 10, (DWORD)kHeadersBytes);
    at += kFileHeaderBytes;
    PutU32(at, (DWORD)kInfoHeaderBytes);
    PutU32(at + 4, (DWORD)bm.bmWidth);
    PutU32(at + 8, (DWORD)kSide);
    PutU16(at + 12, 1);
    PutU16(at + 14, 32);
    PutU32(at + 20, (DWORD)pixels);
    bytes.SetSize((INT_PTR)file.size());
    std::memcpy(bytes.GetData(), file.data(), file.size());
    return TRUE;
}

BOOL FromBytes(const BYTE* data, size_t size, CRuzaToolBarImages& images) {
    // The minimum size comes first because the header reads below reach up to byte 34 of the data.
    if (data == NULL || size < kHeadersBytes || size > (size_t)kMaxFileBytes) return FALSE;
    if (data[0] != 'B' || data[1] != 'M' || GetU32(data + 2) != size || GetU32(data + 10) != kHeadersBytes)
        return FALSE;
    const BYTE* header = data + kFileHeaderBytes;
    const DWORD headerSize = GetU32(header);
    const LONG width = (LONG)GetU32(header + 4);
    const LONG height = (LONG)GetU32(header + 8);
    if (headerSize != kInfoHeaderBytes || GetU16(header + 12) != 1 || GetU16(header + 14) != 32 ||
        GetU32(header + 16) != BI_RGB || height != kSide || width <= 0 || width % kSide != 0 ||
        width / kSide > kMaxImages)
        return FALSE;
    // The header's size against the bytes there, before anything is made.
    const size_t pixels = (size_t)width * kSide * 4;
    // An exact match keeps the later memcpy inside both the input and the section, whose size
    // follows from the same width.
    if (size != kHeadersBytes + pixels) return FALSE;
    BITMAPINFO info = StripInfo(width);
    void* bits = nullptr;
    HBITMAP strip = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (strip == NULL || bits == nullptr) {
        if (strip != NULL) ::DeleteObject(strip);
        return FALSE;
    }
    std::memcpy(bits, data + kHeadersBytes, pixels);
    CRuzaToolBarImages restored;
    restored.SetImageSize(CSize(kSide, kSide));
    const BOOL added = restored.AddImage(strip, TRUE) >= 0;
    ::DeleteObject(strip);
    // The set must hold one image per side length of width: a 48-pixel strip has to give three.
    if (!added || restored.GetCount() != width / kSide) return FALSE;
    return restored.CopyTo(images);
}

BOOL SaveState(const CString& sectionPath) {
    CRuzaToolBarImages& user = CRuzaToolBar::GetUserImages();
    // Having nothing new to store counts as success, and the registry is left untouched.
    if (!CRuzaToolBar::HasUserImages() || !user.IsModified()) return TRUE;  // the file holds them
    CByteArray bytes;
    if (!ToBytes(user, bytes)) return FALSE;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
    return reg.CreateKey(sectionPath) && reg.WriteBinary(kStripValue, bytes.GetData(), (UINT)bytes.GetSize());
}

BOOL LoadState(const CString& sectionPath) {
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(sectionPath)) return FALSE;
    LPBYTE data = nullptr;
    UINT size = 0;
    if (!reg.ReadBinary(kStripValue, &data, &size)) return FALSE;
    // Releases the buffer on both returns below, whether or not FromBytes accepts its content.
    std::unique_ptr<BYTE[]> owned(data);
    if (!FromBytes(data, size, CRuzaToolBar::GetUserImages())) return FALSE;
    CRuzaToolBar::SetUserImagesInUse(TRUE);
    return TRUE;
}

}  // namespace userimages

// Bitmaps: device bitmaps (monochrome and colour), DIB sections of every
// depth, conversion between DIB formats and 32-bit pixels, and the bitmap
// calls.
#include "dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <utility>
#include <vector>

// Under AddressSanitizer kept pixel memory is poisoned until it is handed
// out again, so that pixels used through a freed bitmap are still reported
// (elsewhere the two calls do nothing).
#include <sanitizer/asan_interface.h>

namespace tgdi {

// ---------------------------------------------------------------- DIB formats
namespace {
// Position of the lowest set bit: 0x03E0 gives 5. The zero check comes first because the loop
// would not end on a mask without bits.
int MaskShift(DWORD m) {
    if (!m) return 0;
    int s = 0;
    while (!(m & 1)) { m >>= 1; ++s; }
    return s;
}
// Length of the unbroken run of ones that starts at the lowest set bit: 0x03E0 becomes 0x1F after
// the shift and gives 5. An empty mask gives 0, which Widen turns into a channel value of 0.
int MaskBits(DWORD m) {
    m >>= MaskShift(m);
    int n = 0;
    while (m & 1) { m >>= 1; ++n; }
    return n;
}
// Widens an n-bit channel value to 8 bits by repeating its high bits.
inline uint32_t Widen(uint32_t v, int n) {
    // Channels of 8 bits or more keep their top 8 bits: a 10-bit value loses its lowest two.
    if (n >= 8) return v >> (n - 8);
    if (n <= 0) return 0;
    // The 5-bit value 0x15 moves up to 0xA8, and the loop fills the low bits with a copy of the
    // high ones, 0xA8 | 0x05 = 0xAD. That way 0x1F becomes a full 0xFF; a plain shift would stop
    // at 0xF8.
    uint32_t r = v << (8 - n);
    for (int k = n; k < 8; k += n) r |= r >> n;
    return r & 0xFF;
}
}  // namespace

// Reads either header kind into f and walks `off` over whatever lies between the header and the
// pixels, so that f.infoSize ends as the offset of the pixels in a packed DIB. The DC matters only
// for DIB_PAL_COLORS. After a false return f may be partly filled and must not be used.
bool ParseDibInfo(const BITMAPINFO* bmi, UINT usage, DC* dc, DibFormat& f) {
    if (!bmi) return false;
    DWORD hsize = bmi->bmiHeader.biSize;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bmi);
    int w, h;
    // The old core header has unsigned 16-bit sizes and no compression field, so such a DIB comes
    // out bottom-up and BI_RGB.
    if (hsize == sizeof(BITMAPCOREHEADER)) {
        const auto* c = reinterpret_cast<const BITMAPCOREHEADER*>(bmi);
        w = c->bcWidth;
        h = c->bcHeight;
        f.bpp = c->bcBitCount;
        f.compression = BI_RGB;
    } else if (hsize >= sizeof(BITMAPINFOHEADER)) {
        w = bmi->bmiHeader.biWidth;
        h = bmi->bmiHeader.biHeight;
        f.bpp = bmi->bmiHeader.biBitCount;
        f.compression = bmi->bmiHeader.biCompression;
    } else {
        return false;
    }
    // The bounds also protect the arithmetic below: a height of at least -65536 can be negated,
    // and the row size of a 65536-pixel line still fits an int.
    if (w <= 0 || h == 0 || w > 65536 || h > 65536 || h < -65536) return false;
    switch (f.bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    if (f.compression != BI_RGB && f.compression != BI_BITFIELDS) return false;
    // Bit masks have a meaning only for 16 and 32 bits per pixel.
    if (f.compression == BI_BITFIELDS && f.bpp != 16 && f.bpp != 32) return false;
    f.width = w;
    // A negative height marks a DIB whose first row in memory is the top one; f.height itself is
    // kept positive.
    f.topDown = h < 0;
    f.height = h < 0 ? -h : h;
    f.stride = DibStride(w, f.bpp);
    size_t off = hsize;
    if (f.compression == BI_BITFIELDS) {
        if (hsize >= 52) {  // V2 and later headers hold the masks
            // These masks lie inside the header, behind its first 40 bytes, so `off` already
            // points past them and does not move.
            memcpy(f.masks, p + 40, sizeof(f.masks));
        } else {
            memcpy(f.masks, p + off, sizeof(f.masks));
            // With the shorter header the three masks of 4 bytes follow it, and the pixels start
            // 12 bytes later.
            off += 12;
        }
    } else if (f.bpp == 16) {
        // BI_RGB with 16 bits means 5-5-5, with the top bit unused.
        f.masks[0] = 0x7C00; f.masks[1] = 0x03E0; f.masks[2] = 0x001F;
    } else if (f.bpp == 32 || f.bpp == 24) {
        f.masks[0] = 0xFF0000; f.masks[1] = 0xFF00; f.masks[2] = 0xFF;
    }
    // A reused DibFormat must not carry the colours of an earlier parse into this one.
    f.colors.clear();
    if (f.bpp <= 8) {
        DWORD n = 1u << f.bpp;
        // Zero, or a count not below the full 2^bpp, means the full table. With 8 bits, a 40-byte
        // header and biClrUsed 16, only 16 entries are read and the pixels start at 40 + 64 = 104.
        if (hsize >= sizeof(BITMAPINFOHEADER) && bmi->bmiHeader.biClrUsed && bmi->bmiHeader.biClrUsed < n)
            n = bmi->bmiHeader.biClrUsed;
        if (usage == DIB_PAL_COLORS) {
            // The table holds 16-bit indices into the DC's palette here, not colours; without a DC
            // or a palette in it the default palette stands in.
            const auto* idx = reinterpret_cast<const WORD*>(p + off);
            HPALETTE hp = dc ? dc->st.palette : nullptr;
            auto* pal = As<Palette>(hp ? (void*)hp : GetStockObject(DEFAULT_PALETTE), OBJ_PAL);
            for (DWORD i = 0; i < n; ++i) {
                WORD k;
                memcpy(&k, idx + i, sizeof(k));
                PALETTEENTRY e{0, 0, 0, 0};
                // An index past the end of the palette leaves the entry black instead of reading
                // outside it.
                if (pal && k < pal->entries.size()) e = pal->entries[k];
                f.colors.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
            }
            off += n * sizeof(WORD);
        } else if (hsize == sizeof(BITMAPCOREHEADER)) {
            for (DWORD i = 0; i < n; ++i) {
                // Core header tables have three bytes per entry, blue first, with no fourth byte
                // as in RGBQUAD.
                const uint8_t* t = p + off + i * 3;
                f.colors.push_back(RGBQUAD{t[0], t[1], t[2], 0});
            }
            off += n * 3;
        } else {
            for (DWORD i = 0; i < n; ++i) {
                RGBQUAD q;
                memcpy(&q, p + off + i * 4, 4);
                f.colors.push_back(q);
            }
            off += n * 4;
        }
        // A short table is filled up with black so that each value a pixel can hold has an entry:
        // DecodeRow indexes the table without a check. `off` was advanced by the entries really
        // present, before this padding.
        f.colors.resize(1u << f.bpp, RGBQUAD{0, 0, 0, 0});
    }
    f.infoSize = off;
    return true;
}

// Turns one row of the DIB into 0x00RRGGBB pixels; s must hold the whole row and d at least
// f.width pixels. The top byte comes out zero except for 32-bit rows with the usual masks, which
// are copied as they are, so callers that want plain colours mask it off.
void DecodeRow(const DibFormat& f, const uint8_t* s, uint32_t* d) {
    int w = f.width;
    auto pal = [&](unsigned i) {
        const RGBQUAD& q = f.colors[i];
        return ((uint32_t)q.rgbRed << 16) | ((uint32_t)q.rgbGreen << 8) | q.rgbBlue;
    };
    switch (f.bpp) {
    case 1:
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 and shifts it
        // right by 5.
        for (int x = 0; x < w; ++x) d[x] = pal((s[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        // Even pixels sit in the high half of the byte, odd ones in the low half.
        for (int x = 0; x < w; ++x) d[x] = pal((s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
        break;
    case 8:
        for (int x = 0; x < w; ++x) d[x] = pal(s[x]);
        break;
    case 16: {
        int rs = MaskShift(f.masks[0]), gs = MaskShift(f.masks[1]), bs = MaskShift(f.masks[2]);
        int rn = MaskBits(f.masks[0]), gn = MaskBits(f.masks[1]), bn = MaskBits(f.masks[2]);
        for (int x = 0; x < w; ++x) {
            // Put together from bytes, low one first, so the source needs no 16-bit alignment.
            uint32_t v = (uint32_t)s[2 * x] | ((uint32_t)s[2 * x + 1] << 8);
            d[x] = (Widen((v & f.masks[0]) >> rs, rn) << 16) | (Widen((v & f.masks[1]) >> gs, gn) << 8) |
                   Widen((v & f.masks[2]) >> bs, bn);
        }
        break;
    }
    case 24:
        for (int x = 0; x < w; ++x) d[x] = (uint32_t)s[3 * x] | ((uint32_t)s[3 * x + 1] << 8) | ((uint32_t)s[3 * x + 2] << 16);
        break;
    case 32:
        // With these masks the bytes in memory already match the pixel layout, so the row is
        // copied whole, its fourth byte included as alpha.
        if (f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF) {
            memcpy(d, s, (size_t)w * 4);
        } else {
            int rs = MaskShift(f.masks[0]), gs = MaskShift(f.masks[1]), bs = MaskShift(f.masks[2]);
            int rn = MaskBits(f.masks[0]), gn = MaskBits(f.masks[1]), bn = MaskBits(f.masks[2]);
            for (int x = 0; x < w; ++x) {
                uint32_t v;
                memcpy(&v, s + 4 * x, 4);
                d[x] = (Widen((v & f.masks[0]) >> rs, rn) << 16) | (Widen((v & f.masks[1]) >> gs, gn) << 8) |
                       Widen((v & f.masks[2]) >> bs, bn);
            }
        }
        break;
    }
}

// Index of the table colour with the smallest squared distance to px, remembered per colour. The
// results hold only for the table this object works on, so it is made anew for each Save or
// GetDIBits. An empty table gives index 0.
BYTE NearestIndex::operator()(uint32_t px) {
    // The alpha byte takes no part in the match, and without it equal colours share one cache
    // entry.
    px &= 0x00FFFFFF;
    auto it = cache_.find(px);
    if (it != cache_.end()) return it->second;
    int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    BYTE best = 0;
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first entry is
    // taken as a start.
    long bestD = 1L << 30;
    for (size_t i = 0; i < colors_.size(); ++i) {
        const RGBQUAD& q = colors_[i];
        long d = (long)(q.rgbRed - r) * (q.rgbRed - r) + (long)(q.rgbGreen - g) * (q.rgbGreen - g) +
                 (long)(q.rgbBlue - b) * (q.rgbBlue - b);
        // The strict comparison lets the lowest index win between equal distances, for instance
        // among the black entries that pad a short table.
        if (d < bestD) {
            bestD = d;
            best = (BYTE)i;
            if (!d) break;
        }
    }
    // The cache stops growing at 65536 colours; later new ones are searched for each time, which
    // gives the same answer more slowly.
    if (cache_.size() < 65536) cache_.emplace(px, best);
    return best;
}

// The reverse of DecodeRow for one row. Indexed depths go through `nearest`, which must be built
// on f.colors; keepAlpha matters only for 32-bit rows with the usual masks. Padding bytes between
// the end of the pixels and the stride are not written.
void EncodeRow(const DibFormat& f, const uint32_t* s, uint8_t* d, bool keepAlpha, NearestIndex& nearest) {
    int w = f.width;
    switch (f.bpp) {
    case 1:
        // The pixels are ORed in below, so bits left from the row's earlier contents must go
        // first.
        memset(d, 0, (size_t)(w + 7) / 8);
        for (int x = 0; x < w; ++x)
            if (nearest(s[x])) d[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
        break;
    case 4:
        // Cleared because two pixels are ORed into each byte; an odd width leaves the last low
        // half zero.
        memset(d, 0, (size_t)(w + 1) / 2);
        for (int x = 0; x < w; ++x) d[x >> 1] |= (uint8_t)(nearest(s[x]) << ((x & 1) ? 0 : 4));
        break;
    case 8:
        for (int x = 0; x < w; ++x) d[x] = nearest(s[x]);
        break;
    case 16: {
        int rs = MaskShift(f.masks[0]), gs = MaskShift(f.masks[1]), bs = MaskShift(f.masks[2]);
        int rn = MaskBits(f.masks[0]), gn = MaskBits(f.masks[1]), bn = MaskBits(f.masks[2]);
        for (int x = 0; x < w; ++x) {
            uint32_t p = s[x];
            // Each channel keeps its top bits and drops the rest without rounding. For 5-bit red
            // 0xAD >> 3 gives back 0x15, the value Widen made it from, so decoding and encoding a
            // row again does not shift its colours.
            uint32_t v = ((((p >> 16) & 0xFF) >> (8 - rn)) << rs) | ((((p >> 8) & 0xFF) >> (8 - gn)) << gs) |
                         (((p & 0xFF) >> (8 - bn)) << bs);
            d[2 * x] = (uint8_t)v;
            d[2 * x + 1] = (uint8_t)(v >> 8);
        }
        break;
    }
    case 24:
        for (int x = 0; x < w; ++x) {
            d[3 * x] = (uint8_t)s[x];
            d[3 * x + 1] = (uint8_t)(s[x] >> 8);
            d[3 * x + 2] = (uint8_t)(s[x] >> 16);
        }
        break;
    case 32:
        if (f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF) {
            // Without keepAlpha the fourth byte is written as zero, so whatever the source pixels
            // carry in their top byte does not reach the DIB.
            if (keepAlpha) {
                memcpy(d, s, (size_t)w * 4);
            } else {
                for (int x = 0; x < w; ++x) {
                    uint32_t v = s[x] & 0x00FFFFFF;
                    memcpy(d + 4 * x, &v, 4);
                }
            }
        } else {
            int rs = MaskShift(f.masks[0]), gs = MaskShift(f.masks[1]), bs = MaskShift(f.masks[2]);
            int rn = MaskBits(f.masks[0]), gn = MaskBits(f.masks[1]), bn = MaskBits(f.masks[2]);
            for (int x = 0; x < w; ++x) {
                uint32_t p = s[x];
                uint32_t v = ((((p >> 16) & 0xFF) >> (8 - std::min(rn, 8))) << rs) |
                             ((((p >> 8) & 0xFF) >> (8 - std::min(gn, 8))) << gs) |
                             (((p & 0xFF) >> (8 - std::min(bn, 8))) << bs);
                memcpy(d + 4 * x, &v, 4);
            }
        }
        break;
    }
}

// ---------------------------------------------------------------- pixel memory
namespace {
// From this size on a store has pages of its own. A fork (a program
// started under a guard) would otherwise share them with the child until
// the child ends: every first write to one afterwards, as the next paint
// clears its buffer, copies the page first, which takes seconds on a
// loaded machine for a window-sized buffer.
constexpr size_t kOwnPagesBytes = 64 * 1024;

// The one test of where a block comes from: 16384 pixels or more (128 x 128) are mapped, fewer
// come from calloc. Allocate and Release must both ask it with the same count.
bool OwnPages(size_t count) { return count >= kOwnPagesBytes / sizeof(uint32_t); }
}  // namespace

// Zeroed memory from either source, or null on failure. The zeroing is relied on: AssignZeroed and
// Resize do not clear fresh memory themselves.
uint32_t* PixelStore::Allocate(size_t count) {
    if (!OwnPages(count)) return static_cast<uint32_t*>(calloc(count, sizeof(uint32_t)));
    // Checked before the multiplication below, which could otherwise wrap and map too little.
    if (count > SIZE_MAX / sizeof(uint32_t)) return nullptr;
    void* p = mmap(nullptr, count * sizeof(uint32_t), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    // A forked child gets zeroed pages here instead of sharing these.
    madvise(p, count * sizeof(uint32_t), MADV_WIPEONFORK);
    return static_cast<uint32_t*>(p);
}

// `count` must be the count the block was allocated with, not the pixels in use: it chooses
// between munmap and free and gives the length to unmap.
void PixelStore::Release(uint32_t* p, size_t count) {
    if (p == nullptr) return;
    if (OwnPages(count)) munmap(p, count * sizeof(uint32_t));
    else free(p);
}

// Sets the size without keeping the old pixels. With `zero` false and enough capacity the old
// contents stay visible, so the caller has to overwrite them all. On failure the store keeps its
// old memory and size.
bool PixelStore::AssignZeroed(size_t count, bool zero) {
    if (count <= cap_) {
        if (zero && count > 0) memset(p_, 0, count * sizeof(uint32_t));
        size_ = count;
        return true;
    }
    uint32_t* p = Allocate(count);
    if (p == nullptr) return false;
    // The old block goes only after the new one is there, and by cap_, the count it was allocated
    // with.
    Release(p_, cap_);
    p_ = p;
    size_ = cap_ = count;
    return true;
}

// Sets the size and keeps the pixels already there; those added read as zero. On failure nothing
// changes.
bool PixelStore::Resize(size_t count) {
    if (count <= cap_) {
        // Memory past size_ may hold pixels from before the store was made smaller, or from an
        // earlier owner, so the part that comes back into use is cleared.
        if (count > size_) memset(p_ + size_, 0, (count - size_) * sizeof(uint32_t));
        size_ = count;
        return true;
    }
    uint32_t* p = Allocate(count);
    if (p == nullptr) return false;
    if (size_ > 0) memcpy(p, p_, size_ * sizeof(uint32_t));
    Release(p_, cap_);
    p_ = p;
    size_ = cap_ = count;
    return true;
}

// Window surfaces, work bitmaps and DIB sections of a few hundred kilobytes
// come and go at every menu or repaint. Fresh memory costs a page fault per
// page (the C library hands large blocks back to the system when they are
// freed), so the pixels of freed large bitmaps are kept for the next bitmap
// that fits: it is zeroed again, but its pages are already there. Small
// bitmaps (buttons, glyphs, the buffers of one drawing step) come and go
// more often still: their memory is kept by size class, a few of each.

namespace {
constexpr size_t kPoolMinBytes = 64 * 1024;     // smaller blocks stay with malloc
constexpr size_t kPoolMaxBytes = 48u << 20;     // all kept blocks together
// Counts device stores and DIB blocks together.
constexpr size_t kPoolMaxBlocks = 16;
constexpr size_t kPoolMaxWaste = 4;              // a block serves requests down to a quarter of it

// Large kept blocks. `lock` guards all the other members, and `bytes` must stay the sum of the
// sizes in both lists. New blocks go to the back, so the front of each list is its oldest. The
// pool owns what it lists; DIB blocks are raw pointers that must be freed by hand.
struct PixelPool {
    std::mutex lock;
    std::vector<PixelStore> stores;                   // device bitmaps' pixels
    std::vector<std::pair<uint8_t*, size_t>> blocks;  // DIB bits (64-byte aligned) and their size
    size_t bytes = 0;
};

// Size classes of small blocks: four steps to each doubling from 64
// bytes, all below kPoolMinBytes.
constexpr size_t kSmallClasses = 40;
// When a class is full, further blocks are refused rather than older ones dropped, unlike the
// large pool.
constexpr size_t kSmallPerClass = 16;            // blocks kept of each class
constexpr size_t kSmallMaxBytes = 4u << 20;      // all kept small blocks together

// Class 0 is 64 bytes, then 80, 96, 112, 128, 160 and so on: i / 4 picks the doubling and i % 4
// adds quarters of it. The last class, 39, is 32768 / 4 * 7 = 57344 bytes.
constexpr size_t SmallClassBytes(size_t i) { return (size_t(64) << (i / 4)) / 4 * (4 + i % 4); }
// Keeps the two pools apart: no size may belong to both, and one class more would reach the large
// pool's 65536. Blocks between 57344 and 65536 bytes are in neither pool.
static_assert(SmallClassBytes(kSmallClasses - 1) < kPoolMinBytes && SmallClassBytes(kSmallClasses) >= kPoolMinBytes);

// The class of a block of `bytes` (at most the largest class's size).
size_t SmallClassOf(size_t bytes) {
    // For 200 bytes the first loop goes on to i = 4, the doubling from 128 to 256, and the second
    // passes 128, 160 and 192 to stop at class 7 with 224 bytes. A size above the largest class
    // would give an index outside the lists, so callers check first.
    size_t i = 0;
    while (bytes > (size_t(128) << (i / 4))) i += 4;  // the doubling that holds it
    while (SmallClassBytes(i) < bytes) ++i;
    return i;
}

// Small kept blocks under a lock of their own, apart from the large pool's. A list's index is the
// class of its blocks, so their sizes need not be stored; this works only because KeepSmall
// refuses sizes that are not exactly a class's.
struct SmallPool {
    std::mutex lock;
    std::vector<uint8_t*> blocks[kSmallClasses];      // DIB bits (64-byte aligned)
    std::vector<PixelStore> stores[kSmallClasses];    // device bitmaps' pixels
    size_t bytes = 0;
};

SmallPool& Small() {
    static SmallPool* pool = new SmallPool;  // never destroyed, as Pool()
    return *pool;
}

// Two overloads, so that TakeSmall and KeepSmall can reach the memory of a raw DIB block and of a
// store alike.
void* BlockData(uint8_t* bits) { return bits; }
void* BlockData(PixelStore& store) { return store.data(); }

// A kept block of class c taken from one of the pool's lists, unpoisoned;
// false when the class has none.
template <class T>
bool TakeSmall(std::vector<T> (&lists)[kSmallClasses], size_t c, T& out) {
    // `lists` must be one of this pool's own arrays, since it is this lock that guards it.
    SmallPool& p = Small();
    std::lock_guard<std::mutex> g(p.lock);
    if (lists[c].empty()) return false;
    // The block kept last goes out first.
    out = std::move(lists[c].back());
    lists[c].pop_back();
    p.bytes -= SmallClassBytes(c);
    ASAN_UNPOISON_MEMORY_REGION(BlockData(out), SmallClassBytes(c));
    return true;
}

// Keeps a block of `bytes` (made by class) for a later one of its class;
// false, the block left with the caller, when it is not one or its class or
// the pool has enough.
template <class T>
bool KeepSmall(std::vector<T> (&lists)[kSmallClasses], T&& block, size_t bytes) {
    const size_t c = SmallClassOf(bytes);
    // A store grown by PixelStore::Resize to exactly 100 pixels has 400 bytes, while its class has
    // 448; kept there, it would later be handed out as larger than it is.
    if (SmallClassBytes(c) != bytes) return false;
    SmallPool& p = Small();
    std::lock_guard<std::mutex> g(p.lock);
    // Nothing has been moved yet on this path or the one above: `block` is only a reference, so
    // the caller still owns it and must release it.
    if (lists[c].size() >= kSmallPerClass || p.bytes + bytes > kSmallMaxBytes) return false;
    // Poisoned before the move, while the block can still tell its address, and under the lock, so
    // that a thread taking it cannot unpoison it first.
    ASAN_POISON_MEMORY_REGION(BlockData(block), bytes);
    lists[c].push_back(std::move(block));
    p.bytes += bytes;
    return true;
}

PixelPool& Pool() {
    // Never destroyed: bitmaps may be freed by static destructors after it.
    static PixelPool* pool = new PixelPool;
    return *pool;
}

// The index of the smallest kept size that holds `need` without wasting
// more than kPoolMaxWaste times it; -1 when none does.
template <class Sizes>
int BestFit(const Sizes& sizes, size_t need) {
    // Sizes and need must be in the same unit: pixels for stores, bytes for DIB blocks.
    int best = -1;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const size_t have = sizes[i];
        // For a need of 20000 a size of 80000 still passes, as 80000 / 4 is not above the need;
        // 80004 gives 20001 and is refused, so a small request does not tie up a huge block.
        if (have < need || have / kPoolMaxWaste > need) continue;
        if (best < 0 || have < sizes[(size_t)best]) best = (int)i;
    }
    return best;
}

// Makes room for `add` bytes: the oldest blocks go first.
void TrimPool(PixelPool& p, size_t add) {
    // The caller holds the pool's lock and adds its block right after. The count is compared with
    // >= to leave a place for that block, and the loop also ends when there is nothing left to
    // drop.
    while ((p.bytes + add > kPoolMaxBytes || p.stores.size() + p.blocks.size() >= kPoolMaxBlocks) &&
           (!p.stores.empty() || !p.blocks.empty())) {
        // The longer list gives up its front, DIB blocks first when both are equally long, so age
        // decides within a list but not between the two.
        if (!p.blocks.empty() && (p.stores.empty() || p.blocks.size() >= p.stores.size())) {
            p.bytes -= p.blocks.front().second;
            // The memory goes back to the C library, which may hand it to unrelated code; left
            // poisoned, its use there would be reported.
            ASAN_UNPOISON_MEMORY_REGION(p.blocks.front().first, p.blocks.front().second);
            free(p.blocks.front().first);
            p.blocks.erase(p.blocks.begin());
        } else {
            p.bytes -= p.stores.front().capacity() * sizeof(uint32_t);
            ASAN_UNPOISON_MEMORY_REGION(p.stores.front().data(), p.stores.front().capacity() * sizeof(uint32_t));
            p.stores.erase(p.stores.begin());
        }
    }
}

// `count` pixels, in kept memory when some fits; zeroed unless `zero` is
// false.
bool AssignZeroedStore(PixelStore& store, size_t count, bool zero = true) {
    if (count * sizeof(uint32_t) <= SmallClassBytes(kSmallClasses - 1)) {
        const size_t c = SmallClassOf(std::max<size_t>(count, 1) * sizeof(uint32_t));
        // For 100 pixels the request is 400 bytes, the class 448, and a fresh store gets a
        // capacity of 112 pixels with a size of 100.
        const size_t classCount = SmallClassBytes(c) / sizeof(uint32_t);
        // Whether this found a block shows in the capacity, tested next; a miss leaves the store
        // as it was.
        if (store.capacity() < count) TakeSmall(Small().stores, c, store);
        if (store.capacity() >= count) return store.AssignZeroed(count, zero);
        // A fresh store has the class's size, so that it can be kept.
        return store.AssignZeroed(classCount, zero) && store.Resize(count);
    }
    if (count * sizeof(uint32_t) >= kPoolMinBytes) {
        PixelPool& p = Pool();
        std::lock_guard<std::mutex> g(p.lock);
        // Capacities in pixels, as `count` is, gathered in list order so that BestFit's index also
        // fits p.stores.
        std::vector<size_t> sizes;
        sizes.reserve(p.stores.size());
        for (const auto& s : p.stores) sizes.push_back(s.capacity());
        const int i = BestFit(sizes, count);
        if (i >= 0) {
            p.bytes -= p.stores[(size_t)i].capacity() * sizeof(uint32_t);
            ASAN_UNPOISON_MEMORY_REGION(p.stores[(size_t)i].data(), p.stores[(size_t)i].capacity() * sizeof(uint32_t));
            store = std::move(p.stores[(size_t)i]);
            p.stores.erase(p.stores.begin() + i);
        }
    }
    // Outside the lock, so clearing a big buffer does not hold up other threads. A store taken
    // from the pool has the capacity already, so only the first `count` pixels are cleared and its
    // pages stay.
    return store.AssignZeroed(count, zero);
}

// Offers the store's memory to the pool of its size. When the pool takes it the store is moved
// from; otherwise it still owns its memory, to be released with it.
void KeepStore(PixelStore& store) {
    // By capacity, the size really allocated, not by the pixels in use.
    const size_t size = store.capacity() * sizeof(uint32_t);
    if (size > 0 && size <= SmallClassBytes(kSmallClasses - 1)) {
        KeepSmall(Small().stores, std::move(store), size);
        return;
    }
    // A store above half the pool's limit (24 MB) is not kept, as it would push out most of the
    // others.
    if (size < kPoolMinBytes || size > kPoolMaxBytes / 2) return;
    PixelPool& p = Pool();
    std::lock_guard<std::mutex> g(p.lock);
    TrimPool(p, size);
    // Before the move, which takes the address out of `store`.
    ASAN_POISON_MEMORY_REGION(store.data(), size);
    p.stores.push_back(std::move(store));
    p.bytes += size;
}

// Keeps a small block of DIB bits for a later bitmap of its class; false
// when it is not one or its class has enough.
bool KeepSmallBits(uint8_t* bits, size_t alloc) {
    // The size is compared first because SmallClassOf accepts nothing above the largest class.
    return alloc <= SmallClassBytes(kSmallClasses - 1) && KeepSmall(Small().blocks, std::move(bits), alloc);
}

// `size` zeroed bytes, 64-byte aligned, in kept memory when some fits;
// `alloc` receives the block's size.
uint8_t* AllocZeroedBits(size_t size, size_t& alloc) {
    // Rounded up to whole 64-byte units, at least one: 100 bytes become 128, and 0 become 64.
    alloc = std::max<size_t>(64, (size + 63) / 64 * 64);
    uint8_t* bits = nullptr;
    if (alloc <= SmallClassBytes(kSmallClasses - 1)) {
        const size_t c = SmallClassOf(alloc);
        // The whole class size is allocated and reported, so that KeepSmall accepts the block when
        // the bitmap is freed.
        alloc = SmallClassBytes(c);
        TakeSmall(Small().blocks, c, bits);
    } else if (alloc >= kPoolMinBytes) {
        PixelPool& p = Pool();
        std::lock_guard<std::mutex> g(p.lock);
        std::vector<size_t> sizes;
        sizes.reserve(p.blocks.size());
        for (const auto& b : p.blocks) sizes.push_back(b.second);
        const int i = BestFit(sizes, alloc);
        if (i >= 0) {
            bits = p.blocks[(size_t)i].first;
            // The kept block may be up to about four times the request. Its full size is reported,
            // because the pool's byte count and the poisoned range depend on it when the block
            // comes back.
            alloc = p.blocks[(size_t)i].second;
            ASAN_UNPOISON_MEMORY_REGION(bits, alloc);
            p.bytes -= alloc;
            p.blocks.erase(p.blocks.begin() + i);
        }
    }
    // Reached when no kept block fitted, or for the sizes between the two pools. The rounding
    // above leaves a multiple of the alignment here.
    if (bits == nullptr) bits = static_cast<uint8_t*>(aligned_alloc(64, alloc));
    // Kept blocks still hold another bitmap's pixels, so clearing is needed for them too; it
    // happens after the pool's lock is released.
    if (bits != nullptr) memset(bits, 0, alloc);
    return bits;
}
}  // namespace

// ---------------------------------------------------------------- bitmap objects
Bitmap::~Bitmap() {
    // Gives the DIB bits back first and then the store. Bits the bitmap does not own are left
    // alone.
    if (ownsBits && bits != nullptr) {
        const size_t alloc = bitsAlloc;
        PixelPool& p = Pool();
        // Large blocks go to the big pool, which first drops older ones to make room; small ones
        // go to their class, and what neither takes is freed. The size must be bitsAlloc, which
        // can exceed the image's own size.
        if (alloc >= kPoolMinBytes && alloc <= kPoolMaxBytes / 2) {
            std::lock_guard<std::mutex> g(p.lock);
            TrimPool(p, alloc);
            ASAN_POISON_MEMORY_REGION(bits, alloc);
            p.blocks.emplace_back(bits, alloc);
            p.bytes += alloc;
        } else if (!KeepSmallBits(bits, alloc)) {
            free(bits);
        }
        bits = nullptr;
    }
    KeepStore(store);
}

// The bitmap's own layout as a DibFormat, for DecodeRow, EncodeRow and DibRowOf. The table is a
// padded copy, so later changes to b.colors do not show in it; infoSize is not set, as there is no
// header here.
static DibFormat FormatOf(const Bitmap& b) {
    DibFormat f;
    f.width = b.width;
    f.height = b.height;
    f.topDown = b.topDown;
    f.bpp = b.bpp;
    f.compression = b.compression;
    memcpy(f.masks, b.masks, sizeof(f.masks));
    f.colors = b.colors;
    if (f.bpp <= 8) f.colors.resize(1u << f.bpp, RGBQUAD{0, 0, 0, 0});
    f.stride = b.bitsStride;
    return f;
}

// A window on the bitmap's 32-bit pixels with row 0 at the top; it owns nothing and must not
// outlive the memory it points to. For a DIB that needs syncing it shows the store, so Load has to
// come before reading through it, and Save after writing.
Surface Bitmap::View() {
    Surface s;
    s.width = width;
    s.height = height;
    s.mono = mono;
    s.alpha = alpha;
    if (dib && !NeedsSync()) {
        uint32_t* p = reinterpret_cast<uint32_t*>(bits);
        if (topDown) {
            s.base = p;
            s.stride = width;
        } else {
            // A bottom-up DIB has its top row last in memory, hence the negative stride: with
            // width 10 and height 3 row 0 starts at pixel 20 and row 2 at pixel 0.
            s.base = p + (ptrdiff_t)(height - 1) * width;
            s.stride = -(ptrdiff_t)width;
        }
    } else {
        s.base = store.data();
        s.stride = width;
    }
    return s;
}

// Decodes image rows y0 up to but not including y1 from the DIB bits into the store, clamped to
// the bitmap. The store is top-down whatever the DIB's order; DibRowOf finds the row in memory. It
// overwrites drawing in the store that has not been saved.
void Bitmap::Load(int y0, int y1) {
    if (!NeedsSync()) return;
    DibFormat f = FormatOf(*this);
    // Resize rather than AssignZeroed, because rows outside the range must keep what the store
    // holds.
    if (!store.Resize((size_t)width * height)) return;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) DecodeRow(f, bits + (size_t)DibRowOf(f, y) * bitsStride, &store[(size_t)y * width]);
}

// Encodes rows y0 up to y1 of the store back into the DIB bits, so that whoever reads the bits
// sees what was drawn.
void Bitmap::Save(int y0, int y1) {
    // A store without the full image was not loaded, and saving it would read past its end.
    if (!NeedsSync() || store.size() < (size_t)width * height) return;
    DibFormat f = FormatOf(*this);
    // Shared by all rows, so each colour is searched for once in the table, not once per row.
    NearestIndex near(f.colors);
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        EncodeRow(f, &store[(size_t)y * width], bits + (size_t)DibRowOf(f, y) * bitsStride, true, near);
}

namespace {
Bitmap* MakeBitmap(int width, int height, int bpp, bool mono, bool zero) {
    // The product is taken in 64 bits, since 65536 x 65536 would overflow an int; the limit of
    // 2^28 pixels is 1 GB of memory.
    if (width <= 0 || height <= 0 || (long long)width * height > (1LL << 28)) return nullptr;
    auto* b = new Bitmap;
    b->type = OBJ_BITMAP;
    b->width = width;
    b->height = height;
    // The depth to report. Monochrome bitmaps also hold 32 bits per pixel in the store.
    b->bpp = mono ? 1 : bpp;
    b->mono = mono;
    if (!AssignZeroedStore(b->store, (size_t)width * height, zero)) {
        delete b;
        return nullptr;
    }
    return b;
}
}  // namespace

Bitmap* NewBitmap(int width, int height, int bpp, bool mono) { return MakeBitmap(width, height, bpp, mono, true); }

// A new 32-bit bitmap with the top left part of `from`, black where it is larger. From 100 x 50 to
// 120 x 40, each of the 40 rows gets 100 copied pixels and 20 zeroed ones.
Bitmap* NewBitmapFrom(Bitmap& from, int width, int height) {
    // The view of a DIB that needs syncing shows the store, which has to be brought up to date
    // from the bits first.
    if (from.NeedsSync()) from.Load();
    // Not zeroed, as the loop below writes each pixel of each row; leaving out a row there would
    // show a freed bitmap's pixels.
    Bitmap* b = MakeBitmap(width, height, 32, false, false);
    if (!b) return nullptr;
    const Surface a = from.View(), d = b->View();
    // A source without valid pixels counts as 0 x 0, which makes the new bitmap all zero.
    const int w = a.Valid() ? std::min(a.width, width) : 0, h = a.Valid() ? std::min(a.height, height) : 0;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = d.Row(y);
        const int kept = y < h ? w : 0;
        if (kept > 0) memcpy(row, a.Row(y), (size_t)kept * sizeof(uint32_t));
        if (kept < width) memset(row + kept, 0, (size_t)(width - kept) * sizeof(uint32_t));
    }
    b->alpha = from.alpha;
    return b;
}

namespace {
// One 1 x 1 monochrome bitmap, made at first use and shared by all who get it. The stock flag
// makes SetDIBits and SetBitmapBits refuse to change it.
Bitmap* DefaultBitmap() {
    static Bitmap* b = [] {
        Bitmap* d = NewBitmap(1, 1, 1, true);
        d->stock = true;
        Register(d);
        return d;
    }();
    return b;
}
}  // namespace

HBITMAP DefaultBitmapHandle() { return (HBITMAP)DefaultBitmap(); }

// Copies the pixels into the brush, top row first and without the alpha byte, so later drawing on
// the bitmap does not change the pattern.
bool CopyPattern(HBITMAP h, Brush* br) {
    auto* b = As<Bitmap>(h, OBJ_BITMAP);
    if (!b) return false;
    if (b->NeedsSync()) b->Load();
    Surface s = b->View();
    br->patW = b->width;
    br->patH = b->height;
    br->patMono = b->mono;
    br->pat.resize((size_t)b->width * b->height);
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x) br->pat[(size_t)y * b->width + x] = s.Row(y)[x] & 0x00FFFFFF;
    return true;
}

// Decodes a DIB whose pixels follow directly after its header and table, as infoSize gives. `out`
// is top row first whatever the DIB's order. With no DC at hand, palette indices are looked up in
// the default palette. On failure out, w and h are untouched.
bool DecodePackedDib(const void* packed, UINT usage, std::vector<uint32_t>& out, int& w, int& h) {
    DibFormat f;
    if (!ParseDibInfo(static_cast<const BITMAPINFO*>(packed), usage, nullptr, f)) return false;
    const uint8_t* bits = static_cast<const uint8_t*>(packed) + f.infoSize;
    w = f.width;
    h = f.height;
    out.resize((size_t)w * h);
    for (int y = 0; y < h; ++y) {
        DecodeRow(f, bits + (size_t)DibRowOf(f, y) * f.stride, &out[(size_t)y * w]);
        // 32-bit rows arrive with their fourth byte, which would otherwise pass as part of the
        // colour.
        for (int x = 0; x < w; ++x) out[(size_t)y * w + x] &= 0x00FFFFFF;
    }
    return true;
}

// Makes a DIB section for a format; bits zeroed.
Bitmap* NewDibSection(const DibFormat& f) {
    if ((long long)f.stride * f.height > (1LL << 30)) return nullptr;
    auto* b = new Bitmap;
    b->type = OBJ_BITMAP;
    b->dib = true;
    b->width = f.width;
    b->height = f.height;
    b->topDown = f.topDown;
    b->bpp = f.bpp;
    b->compression = f.compression;
    memcpy(b->masks, f.masks, sizeof(b->masks));
    b->colors = f.colors;
    // Marks that the fourth byte is to be kept: SetDIBits then does not clear it and GetDIBits
    // passes it on.
    b->alpha = f.bpp == 32;
    b->bitsStride = f.stride;
    b->bits = AllocZeroedBits(f.ImageSize(), b->bitsAlloc);
    if (!b->bits) {
        delete b;
        return nullptr;
    }
    // Set once the bits exist and before the store is allocated, so that the delete below also
    // gives the bits back.
    b->ownsBits = true;
    if (b->NeedsSync() && !AssignZeroedStore(b->store, (size_t)f.width * f.height)) {
        delete b;
        return nullptr;
    }
    return b;
}

}  // namespace tgdi

using namespace tgdi;

// ---------------------------------------------------------------- creation
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || bitCount > 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty size gives the shared 1 x 1 bitmap, not a new one.
    if (width == 0 || height == 0) return (HBITMAP)DefaultBitmap();
    bool mono = bitCount == 1;
    Bitmap* b = NewBitmap(width, height, 32, mono);
    if (!b) return nullptr;
    // Registered before the call below, which looks the bitmap up by its handle.
    Register(b);
    // SetBitmapBits cuts the huge size down to the bitmap's own, so `bits` must hold the complete
    // image with rows padded to 16 bits.
    if (bits) SetBitmapBits((HBITMAP)b, 0xFFFFFFFF, bits);
    return (HBITMAP)b;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DC* dc = GetDC(hdc);
    if (!dc || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return (HBITMAP)DefaultBitmap();
    Bitmap* t = dc->Target();
    if (dc->kind == DCKind::Memory && t && t->dib) {
        // A DC holding a DIB section makes DIB sections of its format.
        DibFormat f = FormatOf(*t);
        // Depth, masks and colour table stay those of the selected DIB; the stride belongs to the
        // old width and has to be worked out again.
        f.width = width;
        f.height = height;
        f.stride = DibStride(width, f.bpp);
        Bitmap* b = NewDibSection(f);
        if (!b) return nullptr;
        Register(b);
        return (HBITMAP)b;
    }
    // Only a memory DC with a monochrome bitmap in it gives a monochrome one; otherwise the new
    // bitmap has 32 bits.
    bool mono = dc->kind == DCKind::Memory && t && t->mono;
    Bitmap* b = NewBitmap(width, height, 32, mono);
    if (!b) return nullptr;
    Register(b);
    return (HBITMAP)b;
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) { return CreateCompatibleBitmap(hdc, width, height); }

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset) {
    // Cleared first, so the caller finds null after each failure below.
    if (bits) *bits = nullptr;
    DibFormat f;
    if (!ParseDibInfo(bmi, usage, GetDC(hdc), f)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Bitmap* b = NewDibSection(f);
    if (!b) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    b->section = section;
    b->offset = offset;
    // The core header is shorter and has no resolution fields.
    if (bmi->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER)) {
        b->xPelsPerMeter = bmi->bmiHeader.biXPelsPerMeter;
        b->yPelsPerMeter = bmi->bmiHeader.biYPelsPerMeter;
    }
    Register(b);
    // The pointer is to the bitmap's own memory and is good only as long as the bitmap lives.
    if (bits) *bits = b->bits;
    return (HBITMAP)b;
}

int SetDIBits(HDC hdc, HBITMAP hbmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
    auto* b = As<Bitmap>(hbmp, OBJ_BITMAP);
    DibFormat f;
    if (!b || b->stock || !bits || !ParseDibInfo(bmi, usage, GetDC(hdc), f)) return 0;
    // Save at the end writes all rows, so those this call does not touch must be current in the
    // store.
    if (b->NeedsSync()) b->Load();
    Surface s = b->View();
    std::vector<uint32_t> row((size_t)f.width);
    int done = 0;
    // DIB scan line k (counted from the DIB's first row in memory) lands on
    // image row k of a top-down DIB or row height - 1 - k of a bottom-up one.
    for (UINT i = 0; i < lines; ++i) {
        int k = (int)(start + i);
        if (k >= f.height) break;
        int y = f.topDown ? k : f.height - 1 - k;
        if (y < 0 || y >= b->height) continue;
        // Indexed by i, not k: `bits` begins with scan line `start`, not with the DIB's first one.
        DecodeRow(f, static_cast<const uint8_t*>(bits) + (size_t)i * f.stride, row.data());
        uint32_t* d = s.Row(y);
        int n = std::min(f.width, b->width);
        for (int x = 0; x < n; ++x) {
            uint32_t p = row[(size_t)x];
            // Keeps the stored pixels in the bitmap's own form: monochrome ones go through ToMono,
            // and bitmaps without alpha have a zero top byte.
            if (b->mono) p = ToMono(p);
            else if (!b->alpha) p &= 0x00FFFFFF;
            d[x] = p;
        }
        ++done;
    }
    if (b->NeedsSync()) b->Save();
    return done;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bih, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage) {
    if (!bih) return nullptr;
    int w = bih->biWidth, h = bih->biHeight < 0 ? -bih->biHeight : bih->biHeight;
    // A core header has its 16-bit sizes where the longer header has its width, so both are read
    // again in the right layout.
    if (bih->biSize == sizeof(BITMAPCOREHEADER)) {
        const auto* c = reinterpret_cast<const BITMAPCOREHEADER*>(bih);
        w = c->bcWidth;
        h = c->bcHeight;
    }
    // Like the platform: a compatible bitmap of the DC (a monochrome one
    // when the header asks for 1 bit per pixel).
    bool mono = bih->biBitCount == 1 && bih->biSize != sizeof(BITMAPCOREHEADER) ? true : false;
    HBITMAP hb;
    if (mono) {
        hb = CreateBitmap(w, h, 1, 1, nullptr);
    } else if (hdc) {
        hb = CreateCompatibleBitmap(hdc, w, h);
    } else {
        hb = CreateBitmap(w, h, 1, 32, nullptr);
    }
    if (!hb) return nullptr;
    // For an empty size hb is the shared default bitmap, which SetDIBits leaves alone because of
    // its stock flag.
    if ((init & CBM_INIT) && bits && bmi) SetDIBits(hdc, hb, 0, (UINT)h, bits, bmi, usage);
    return hb;
}

// Works in three ways: a bit count of 0 only fills in the header from the bitmap; null `bits`
// fills in the image size and colour table for the format asked for; otherwise the scan lines are
// converted to that format as well.
int GetDIBits(HDC hdc, HBITMAP hbmp, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi, UINT usage) {
    auto* b = As<Bitmap>(hbmp, OBJ_BITMAP);
    if (!b || !bmi || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (h.biBitCount == 0) {
        // Describe the bitmap.
        h.biWidth = b->width;
        // Negative for a top-down DIB, as ParseDibInfo reads it.
        h.biHeight = b->dib && b->topDown ? -b->height : b->height;
        h.biPlanes = 1;
        h.biBitCount = (WORD)(b->mono ? 1 : b->bpp);
        h.biCompression = b->dib ? b->compression : BI_RGB;
        h.biSizeImage = (DWORD)(DibStride(b->width, h.biBitCount) * b->height);
        h.biXPelsPerMeter = b->xPelsPerMeter;
        h.biYPelsPerMeter = b->yPelsPerMeter;
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        if (h.biCompression == BI_BITFIELDS)
            memcpy(reinterpret_cast<uint8_t*>(bmi) + h.biSize, b->masks, sizeof(b->masks));
        return 1;
    }
    DibFormat f;
    int reqH = h.biHeight;
    if (h.biWidth <= 0 || reqH == 0) return 0;
    // The colour table a request for 1, 4 or 8 bits gets.
    std::vector<RGBQUAD> table;
    if (h.biBitCount <= 8) {
        // At the DIB's own depth its own table is used, so its colours are matched exactly.
        if (b->dib && b->bpp == h.biBitCount && !b->colors.empty()) {
            table = b->colors;
        } else if (h.biBitCount == 1) {
            table = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
        } else {
            auto* def = As<Palette>(GetStockObject(DEFAULT_PALETTE), OBJ_PAL);
            size_t n = 1u << h.biBitCount;
            if (h.biBitCount == 4) {
                // Sixteen colours for 4 bits, from the default palette: entries 0 to 7 here and 12
                // to 19 next, leaving out the four between them.
                for (int i = 0; i < 8; ++i) table.push_back(RGBQUAD{def->entries[i].peBlue, def->entries[i].peGreen, def->entries[i].peRed, 0});
                for (int i = 12; i < 20; ++i) table.push_back(RGBQUAD{def->entries[i].peBlue, def->entries[i].peGreen, def->entries[i].peRed, 0});
            } else {
                // A temporary palette just to copy its colours from; it is deleted once they are
                // in the table.
                HPALETTE hp = CreateHalftonePalette(nullptr);
                auto* pal = As<Palette>(hp, OBJ_PAL);
                for (auto& e : pal->entries) table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
                DeleteObject(hp);
            }
            table.resize(n, RGBQUAD{0, 0, 0, 0});
        }
        table.resize(1u << h.biBitCount, RGBQUAD{0, 0, 0, 0});
        // The full 2^bits entries are written whatever biClrUsed says, 1024 bytes for 8 bits, so
        // the caller's structure must have room for them.
        if (usage == DIB_RGB_COLORS) memcpy(bmi->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    }
    h.biSizeImage = (DWORD)(DibStride(h.biWidth, h.biBitCount) * (reqH < 0 ? -reqH : reqH));
    if (!bits) return 1;
    BITMAPINFOHEADER hdr = h;
    // With zero here ParseDibInfo reads the whole table; a smaller count from the caller would
    // turn the remaining entries black.
    hdr.biClrUsed = 0;
    // Room for the header, 256 table entries of 4 bytes, and the 12 bytes of three masks.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 1024 + 12);
    memcpy(info.data(), &hdr, sizeof(hdr));
    if (h.biCompression == BI_BITFIELDS) memcpy(info.data() + sizeof(hdr), reinterpret_cast<uint8_t*>(bmi) + h.biSize, 12);
    else if (!table.empty()) memcpy(info.data() + sizeof(hdr), table.data(), table.size() * sizeof(RGBQUAD));
    if (!ParseDibInfo(reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, nullptr, f)) return 0;
    if (b->NeedsSync()) b->Load();
    Surface s = b->View();
    NearestIndex near(f.colors);
    std::vector<uint32_t> row((size_t)f.width, 0);
    int done = 0;
    for (UINT i = 0; i < lines; ++i) {
        int k = (int)(start + i);
        if (k >= f.height) break;
        int y = f.topDown ? k : f.height - 1 - k;
        // Cleared for each line, so parts of the request outside the bitmap come out black instead
        // of repeating the row before.
        std::fill(row.begin(), row.end(), 0);
        if (y >= 0 && y < b->height) {
            int n = std::min(f.width, b->width);
            for (int x = 0; x < n; ++x) row[(size_t)x] = SourcePixel(s, x, y);
        }
        EncodeRow(f, row.data(), static_cast<uint8_t*>(bits) + (size_t)i * f.stride, b->alpha, near);
        // Lines outside the bitmap count too, since they are written, unlike in SetDIBits.
        ++done;
    }
    return done;
}

LONG GetBitmapBits(HBITMAP hbmp, LONG size, LPVOID bits) {
    auto* b = As<Bitmap>(hbmp, OBJ_BITMAP);
    if (!b) return 0;
    int bpp = b->mono ? 1 : b->bpp;
    // Rows are padded to 16 bits here, not to 32 as in a DIB: 10 monochrome pixels take 2 bytes.
    int stride = ((b->width * bpp + 15) / 16) * 2;
    LONG total = stride * b->height;
    // Null `bits` asks only for the size needed.
    if (!bits) return total;
    if (size > total) size = total;
    if (size <= 0) return 0;
    // The whole image is built first, so that `size` may cut it at an arbitrary byte, even within
    // a row.
    std::vector<uint8_t> all((size_t)total, 0);
    if (b->dib) {
        // A DIB's rows are copied in its own pixel format but put in top-down order; the shorter
        // stride bounds the copy, as the two paddings differ.
        DibFormat f = FormatOf(*b);
        for (int y = 0; y < b->height; ++y)
            memcpy(&all[(size_t)y * stride], b->bits + (size_t)DibRowOf(f, y) * b->bitsStride,
                   (size_t)std::min(stride, b->bitsStride));
    } else {
        Surface s = b->View();
        for (int y = 0; y < b->height; ++y) {
            uint8_t* d = &all[(size_t)y * stride];
            if (b->mono) {
                for (int x = 0; x < b->width; ++x)
                    if (s.Row(y)[x] & 0x00FFFFFF) d[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
            } else {
                for (int x = 0; x < b->width; ++x) {
                    uint32_t p = s.Row(y)[x] & 0x00FFFFFF;
                    memcpy(d + 4 * x, &p, 4);
                }
            }
        }
    }
    memcpy(bits, all.data(), (size_t)size);
    return size;
}

// Takes rows top first, padded to 16 bits, and returns the bytes used. For a DIB only the bits
// change, not the store; GetDIBits, CopyPattern and NewBitmapFrom call Load before they read that.
LONG SetBitmapBits(HBITMAP hbmp, DWORD size, const void* bits) {
    auto* b = As<Bitmap>(hbmp, OBJ_BITMAP);
    if (!b || !bits || b->stock) return 0;
    int bpp = b->mono ? 1 : b->bpp;
    int stride = ((b->width * bpp + 15) / 16) * 2;
    DWORD total = (DWORD)(stride * b->height);
    if (size > total) size = total;
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    // Only complete rows are taken: with a stride of 400, 1000 bytes set two rows and the result
    // is 800.
    int rows = stride ? (int)(size / (DWORD)stride) : 0;
    if (b->dib) {
        DibFormat f = FormatOf(*b);
        for (int y = 0; y < rows; ++y)
            memcpy(b->bits + (size_t)DibRowOf(f, y) * b->bitsStride, p + (size_t)y * stride,
                   (size_t)std::min(stride, b->bitsStride));
        return (LONG)(rows * stride);
    }
    Surface s = b->View();
    for (int y = 0; y < rows; ++y) {
        const uint8_t* r = p + (size_t)y * stride;
        uint32_t* d = s.Row(y);
        for (int x = 0; x < b->width; ++x) {
            if (b->mono) {
                // A set bit is white, matching GetBitmapBits, which sets the bit for each pixel
                // that is not black.
                d[x] = (r[x >> 3] & (0x80 >> (x & 7))) ? kMonoWhite : kMonoBlack;
            } else {
                uint32_t v;
                memcpy(&v, r + 4 * x, 4);
                d[x] = v & 0x00FFFFFF;
            }
        }
    }
    return (LONG)(rows * stride);
}

BOOL GetBitmapDimensionEx(HBITMAP hbmp, LPSIZE size) {
    auto* b = As<Bitmap>(hbmp, OBJ_BITMAP);
    if (!b || !size) return FALSE;
    *size = b->dimension;
    return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP hbmp, int w, int h, LPSIZE old) {
    auto* b = As<Bitmap>(hbmp, OBJ_BITMAP);
    if (!b) return FALSE;
    // Read before the new value replaces it.
    if (old) *old = b->dimension;
    b->dimension = SIZE{w, h};
    return TRUE;
}

// Works on the bitmap selected into the DC, and only on DIB sections of up to 8 bits; otherwise
// the result is 0.
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    DC* dc = GetDC(hdc);
    Bitmap* b = dc ? dc->Target() : nullptr;
    if (!b || !b->dib || b->bpp > 8 || !colors) return 0;
    UINT n = (UINT)b->colors.size();
    if (start >= n) return 0;
    // The start check above keeps the subtraction from wrapping. With 256 entries and start 250 a
    // count of 20 becomes 6.
    count = std::min(count, n - start);
    memcpy(colors, b->colors.data() + start, count * sizeof(RGBQUAD));
    return count;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    DC* dc = GetDC(hdc);
    Bitmap* b = dc ? dc->Target() : nullptr;
    if (!b || !b->dib || b->bpp > 8 || !colors) return 0;
    // Brought to full size first, so that entries beyond a shorter table can be set.
    b->colors.resize(1u << b->bpp, RGBQUAD{0, 0, 0, 0});
    UINT n = (UINT)b->colors.size();
    if (start >= n) return 0;
    count = std::min(count, n - start);
    // The pixels keep their indices, so they take on the new colours at the next Load; a store
    // decoded earlier still shows the old ones.
    memcpy(b->colors.data() + start, colors, count * sizeof(RGBQUAD));
    return count;
}

// The class library's own resources, which programs load by number from
// their resource module: the split-bar and no-drop cursors and the strings
// of the status bar and the frame's prompts. They are registered after the
// program's own tables (an ordinary static initialiser runs after those of
// the resource compiler), so a program's resource of the same number wins.
#include "afx/docview.h"
#include "afx/preview.h"
#include "ole/cursorart.h"
#include "resources/resources.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- cursor pictures
using Picture = std::vector<std::string>;

Picture Blank() { return Picture((size_t)TavCursorArt::kSize, std::string((size_t)TavCursorArt::kSize, ' ')); }

void Dot(Picture& p, int x, int y) {
    if (x >= 0 && y >= 0 && x < TavCursorArt::kSize && y < TavCursorArt::kSize) p[(size_t)y][(size_t)x] = 'X';
}

// A white rim around the black, so the cursor shows on any background.
void Rim(Picture& p) {
    Picture out = p;
    for (int y = 0; y < TavCursorArt::kSize; ++y)
        for (int x = 0; x < TavCursorArt::kSize; ++x) {
            if (p[(size_t)y][(size_t)x] == 'X') continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < TavCursorArt::kSize && ny < TavCursorArt::kSize &&
                        p[(size_t)ny][(size_t)nx] == 'X')
                        out[(size_t)y][(size_t)x] = '.';
                }
        }
    p = out;
}

// Two bars across the split and an arrow away from each side: drawn for
// the left-right split; the up-down split is the same turned.
Picture SplitBar(bool vertical) {
    Picture p = Blank();
    auto put = [&](int along, int across) { vertical ? Dot(p, across, along) : Dot(p, along, across); };
    for (int across = 7; across <= 24; ++across) {
        put(13, across);
        put(14, across);
        put(17, across);
        put(18, across);
    }
    for (int along = 4; along <= 27; ++along) {
        if (along >= 13 && along <= 18) continue;
        put(along, 15);
        put(along, 16);
    }
    for (int i = 1; i <= 4; ++i) {
        for (int w = -i; w <= i + 1; ++w) {
            put(3 + i, 15 + w);
            put(28 - i, 15 + w);
        }
    }
    Rim(p);
    return p;
}

// A ring with a bar across it.
Picture NoDrop() {
    Picture p = Blank();
    for (int y = 0; y < TavCursorArt::kSize; ++y)
        for (int x = 0; x < TavCursorArt::kSize; ++x) {
            double d = std::hypot(x - 15.5, y - 15.5);
            if ((d >= 8.0 && d <= 10.5) || (d < 8.0 && std::abs(x - y) <= 1)) Dot(p, x, y);
        }
    Rim(p);
    return p;
}

// ---------------------------------------------------------------- resource bytes
void PutResWord(std::vector<BYTE>& out, unsigned v) {
    out.push_back((BYTE)(v & 0xFF));
    out.push_back((BYTE)((v >> 8) & 0xFF));
}
void PutResDword(std::vector<BYTE>& out, unsigned long v) {
    PutResWord(out, (unsigned)(v & 0xFFFF));
    PutResWord(out, (unsigned)(v >> 16));
}

// One cursor image as a cursor resource holds it: the hot spot, then a
// monochrome bitmap of twice the height (the picture, then the mask), rows
// from the bottom up.
std::vector<BYTE> CursorImage(const TavCursorArt& art) {
    const int size = TavCursorArt::kSize, stride = size / 8;
    std::vector<BYTE> out;
    PutResWord(out, (unsigned)art.HotSpot().x);
    PutResWord(out, (unsigned)art.HotSpot().y);
    PutResDword(out, 40);
    PutResDword(out, (unsigned long)size);
    PutResDword(out, (unsigned long)size * 2);
    PutResWord(out, 1);  // planes
    PutResWord(out, 1);  // bits per pixel
    for (int i = 0; i < 6; ++i) PutResDword(out, 0);
    PutResDword(out, 0x000000);  // black
    PutResDword(out, 0xFFFFFF);  // white
    for (const BYTE* mask : {art.XorMask(), art.AndMask()})
        for (int y = size - 1; y >= 0; --y) out.insert(out.end(), mask + y * stride, mask + (y + 1) * stride);
    return out;
}

std::vector<BYTE> CursorGroup(WORD imageId, DWORD imageBytes) {
    std::vector<BYTE> out;
    PutResWord(out, 0);
    PutResWord(out, 2);  // cursors
    PutResWord(out, 1);
    PutResWord(out, TavCursorArt::kSize);
    PutResWord(out, TavCursorArt::kSize * 2);
    PutResWord(out, 1);
    PutResWord(out, 1);
    PutResDword(out, imageBytes);
    PutResWord(out, imageId);
    return out;
}

// Blocks of 16 counted UTF-16 strings, block n holding ids (n - 1) * 16 on.
std::map<WORD, std::vector<BYTE>> StringBlocks(const std::map<UINT, const wchar_t*>& strings) {
    std::map<WORD, std::map<UINT, const wchar_t*>> byBlock;
    for (const auto& [id, text] : strings) byBlock[(WORD)((id >> 4) + 1)][id & 15] = text;
    std::map<WORD, std::vector<BYTE>> out;
    for (const auto& [block, members] : byBlock) {
        std::vector<BYTE>& bytes = out[block];
        for (UINT i = 0; i < 16; ++i) {
            auto it = members.find(i);
            std::wstring text = it != members.end() ? it->second : L"";
            PutResWord(bytes, (unsigned)text.size());
            for (wchar_t c : text) PutResWord(bytes, (unsigned)c);  // the texts are in the basic plane
        }
    }
    return out;
}

struct LibraryResources {
    std::vector<std::vector<BYTE>> data;  // kept for the program's life
    std::vector<TavResourceEntry> entries;

    void Add(WORD type, WORD name, std::vector<BYTE> bytes) {
        data.push_back(std::move(bytes));
        entries.push_back(TavResourceEntry{nullptr, type, nullptr, name, 0x0409, nullptr, 0});
    }

    LibraryResources() {
        const struct {
            WORD id;
            Picture picture;
        } cursors[] = {
            {AFX_IDC_HSPLITBAR, SplitBar(false)},
            {AFX_IDC_VSPLITBAR, SplitBar(true)},
            {AFX_IDC_NODROPCRSR, NoDrop()},
        };
        for (const auto& c : cursors) {
            TavCursorArt art;
            std::vector<const char*> rows;
            for (const std::string& r : c.picture) rows.push_back(r.c_str());
            art.Paint(rows.data(), (int)rows.size(), 0, 0);
            art.SetHotSpot(15, 15);
            std::vector<BYTE> image = CursorImage(art);
            // The image takes the cursor's own number, which no program's
            // numbering of its images (from 1) reaches.
            DWORD imageBytes = (DWORD)image.size() - 4;
            Add((WORD)(ULONG_PTR)RT_CURSOR, c.id, std::move(image));
            Add((WORD)(ULONG_PTR)RT_GROUP_CURSOR, c.id, CursorGroup(c.id, imageBytes));
        }
        const std::map<UINT, const wchar_t*> strings = {
            {AFX_IDS_IDLEMESSAGE, L"Ready"},
            {ID_INDICATOR_EXT, L"EXT"},
            {ID_INDICATOR_CAPS, L"CAP"},
            {ID_INDICATOR_NUM, L"NUM"},
            {ID_INDICATOR_SCRL, L"SCRL"},
            {ID_INDICATOR_OVR, L"OVR"},
            {ID_INDICATOR_REC, L"REC"},
            {AFX_IDS_SCSIZE, L"Changes the size of the window"},
            {AFX_IDS_SCMOVE, L"Moves the window"},
            {AFX_IDS_SCMINIMIZE, L"Shrinks the window to an icon"},
            {AFX_IDS_SCMAXIMIZE, L"Enlarges the window to fill the screen"},
            {AFX_IDS_SCNEXTWINDOW, L"Goes to the next document window"},
            {AFX_IDS_SCPREVWINDOW, L"Goes to the previous document window"},
            {AFX_IDS_SCCLOSE, L"Closes the window"},
            {AFX_IDS_SCRESTORE, L"Gives the window its usual size again"},
            {AFX_IDS_SCTASKLIST, L"Shows the list of running programs"},
            {AFX_IDS_MDICHILD, L"Shows this window"},
            {AFX_IDS_ONEPAGE, L"&One Page"},
            {AFX_IDS_TWOPAGE, L"&Two Page"},
            {AFX_IDS_PREVIEWPAGEDESC, L"Page %u\nPages %u-%u\n"},
        };
        for (auto& [block, bytes] : StringBlocks(strings)) Add((WORD)(ULONG_PTR)RT_STRING, block, std::move(bytes));
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].data = data[i].data();
            entries[i].size = (DWORD)data[i].size();
        }
        TavRegisterResources(entries.data(), entries.size());
    }
};

// Never destroyed: resources may be loaded until the very end.
LibraryResources* const g_pResources = new LibraryResources;

}  // namespace

// Referenced by the library's link options, so that every program that
// links the library has these resources.
extern "C" const int TavAfxResourcesLinked = 1;

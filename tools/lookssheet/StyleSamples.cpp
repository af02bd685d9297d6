// A page per Office 2007 style: every renderer its text describes, each
// state at its own size and stretched, and every image strip, labelled with
// its place in the text. The renderers are made from the style's own
// descriptions (rectangle and corners) and images.
#include "StyleSamples.h"

#include "afxext/visualmanagers.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTagManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaControlRenderer.h"
#include "ui/foundation/RuzaControlRendererParams.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kStyleSamplesPageWidth = 1100;
constexpr int kTallestPage = 4000;  // a style page goes on over several pictures
constexpr int kStyleSamplesLabelWidth = 300;
constexpr int kStateWidth = 60;
constexpr int kStretchedWidth = 52;
// Renderers this thin or thinner are lines.
constexpr int kThinLine = 2;

struct Entry {
    std::string path;
    std::string kind;  // "renderer" or "images"
    std::string base;
    int width = 0, height = 0, count = 0;
};

std::vector<Entry> Entries(const char* manifest, const std::string& style) {
    std::vector<Entry> entries;
    std::ifstream in(manifest);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string resource, path, kind, value;
        std::getline(fields, resource, '\t');
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, value, '\t');
        if (resource != style || (kind != "renderer" && kind != "images" && kind != "renderer:skipped"))
            continue;
        Entry e;
        e.path = path;
        // The style's catalogue of pictures: each named in full, with its
        // whole size, shown as stored.
        if (path.rfind("IMAGE:", 0) == 0) {
            e.kind = "picture";
            e.base = path.substr(6);
            e.count = 1;
            std::sscanf(value.c_str(), "%d, %d", &e.width, &e.height);
            entries.push_back(e);
            continue;
        }
        e.kind = kind.substr(0, kind.find(':'));
        char base[128] = {};
        std::sscanf(value.c_str(), "%127s %d, %d %d", base, &e.width, &e.height, &e.count);
        e.base = base;
        entries.push_back(e);
    }
    return entries;
}

// The inner text of the element at a path of the style text, each step
// taken among the elements directly inside the previous one.
CString ElementAt(const CString& style, const std::string& path) {
    std::wstring text = style.GetString();
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        const std::wstring name(part.begin(), part.end());
        int depth = 0;
        size_t start = std::wstring::npos;
        size_t at = 0;
        std::wstring inner;
        bool found = false;
        while (!found && (at = text.find(L'<', at)) != std::wstring::npos) {
            const size_t end = text.find(L'>', at);
            if (end == std::wstring::npos)
                break;
            const bool closing = text[at + 1] == L'/';
            const std::wstring tag = text.substr(at + (closing ? 2 : 1), end - at - (closing ? 2 : 1));
            if (closing) {
                --depth;
                if (depth == 0 && start != std::wstring::npos && tag == name) {
                    inner = text.substr(start, at - start);
                    found = true;
                }
            } else {
                if (depth == 0 && tag == name)
                    start = end + 1;
                ++depth;
            }
            at = end + 1;
        }
        if (!found)
            return CString();
        text = inner;
    }
    return CString(text.c_str());
}

// Black text in the rectangle, drawn with the given DrawText format.
void Label(CDC& dc, const CRect& rect, const std::string& text,
           UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS) {
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(CString(text.c_str()), CRect(rect), format);
}

// A row's name in the label column: on one line when it fits, else broken
// after its last '/' onto a second line, centred in the row either way.
void RowLabel(CDC& dc, const CRect& rect, const std::string& text) {
    const auto slash = text.rfind('/');
    if (dc.GetTextExtent(CString(text.c_str())).cx <= rect.Width() || slash == std::string::npos) {
        Label(dc, rect, text);
        return;
    }
    const std::string broken = text.substr(0, slash + 1) + "\n" + text.substr(slash + 1);
    CRect lines(rect);
    dc.DrawText(CString(broken.c_str()), lines, DT_LEFT | DT_CALCRECT);
    const CRect place(rect.left, rect.top + (rect.Height() - lines.Height()) / 2, rect.right, rect.bottom);
    Label(dc, place, broken, DT_LEFT | DT_END_ELLIPSIS);
}

int RowHeight(const Entry& e) {
    return std::max((e.kind == "picture" ? e.height : 3 * e.height) + 12, 22);
}

}  // namespace

const SheetLook kSheetLooks[11] = {
    {L"Base", 0, 0},
    {L"XP", 1, 0},
    {L"2003", 2003, 0},
    {L"Office 2007 blue", 2007, 0},
    {L"Office 2007 black", 2007, 1},
    {L"Office 2007 aqua", 2007, 2},
    {L"Office 2007 silver", 2007, 3},
    {L"Office 2010 blue", 2010, 0},
    {L"Office 2010 silver", 2010, 1},
    {L"Office 2010 black", 2010, 2},
    {L"Windows (themed)", 212, 0},
};

void UseSheetLook(const SheetLook& look) {
    // An Office look reads its style when it is made: the 2003 look first,
    // so that a change of style alone makes it anew.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    CRuzaVisualManager::GetInstance();
    if (look.family == 0) {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    } else if (look.family == 1) {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManagerXP));
    } else if (look.family == 2007) {
        CRuzaVisualManager2007::SetStyle(look.style);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2007));
    } else if (look.family == 2010) {
        CRuzaVisualManager2010::SetStyle(look.style);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2010));
    } else if (look.family == 212) {
        CMFCVisualManagerWindows::m_b3DTabsXPTheme = TRUE;
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows));
    }
    CRuzaVisualManager::GetInstance();
}

namespace {

// Entries [first, last) of a style on one page of the given height.
BOOL WriteStyleEntries(const wchar_t* path, const CString& text, const CString& prefix, const char* styleResource,
                       const std::vector<Entry>& entries, size_t first, size_t last, int height) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap sheet;
    CClientDC screen(NULL);
    sheet.CreateCompatibleBitmap(&screen, kStyleSamplesPageWidth, height);
    CBitmap* old = dc.SelectObject(&sheet);
    dc.FillSolidRect(CRect(0, 0, kStyleSamplesPageWidth, height), RGB(255, 255, 255));
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    Label(dc, CRect(4, 0, kStyleSamplesPageWidth, 22),
          std::string(styleResource) + ": each state at its size, then stretched; strips as stored");

    int top = 24;
    for (size_t index = first; index < last; ++index) {
        const Entry& e = entries[index];
        const int rowHeight = RowHeight(e);
        dc.FillSolidRect(CRect(0, top, kStyleSamplesPageWidth, top + rowHeight), (top / 2) % 2 ? RGB(236, 236, 236)
                                                                                  : RGB(246, 246, 246));
        RowLabel(dc, CRect(4, top, kStyleSamplesLabelWidth, top + rowHeight),
                 e.path + " (" + std::to_string(e.width) + "x" + std::to_string(e.height) + ")");
        const CString resource = e.kind == "picture" ? CString(e.base.c_str()) : prefix + CString(e.base.c_str());
        if (e.kind == "renderer") {
            CRuzaControlRendererParams params(resource, CRect(), CRect());
            CRuzaTagManager::ParseControlRendererParams(ElementAt(text, e.path), params);
            CRuzaControlRenderer renderer;
            if (params.m_rectImage.IsRectEmpty() || !renderer.Create(params)) {
                Label(dc, CRect(kStyleSamplesLabelWidth, top, kStyleSamplesPageWidth, top + rowHeight), "(no image)");
            } else {
                for (int state = 0; state < renderer.GetImageCount(); ++state) {
                    const int left = kStyleSamplesLabelWidth + state * kStateWidth;
                    if (left + kStateWidth > kStyleSamplesPageWidth)
                        break;
                    renderer.Draw(&dc, CRect(CPoint(left, top + 4), CSize(e.width, e.height)), (UINT)state);
                    // A line (a separator) is stretched along its length
                    // only, as it is drawn.
                    const int across = e.width <= kThinLine ? e.width : kStretchedWidth;
                    renderer.Draw(&dc, CRect(left, top + 8 + e.height, left + across, top + rowHeight - 4),
                                  (UINT)state);
                }
            }
        } else {
            CRuzaToolBarImages strip;
            strip.SetImageSize(CSize(e.width, e.height));
            if (strip.LoadFromResource(resource)) {
                for (int i = 0; i < strip.GetCount(); ++i) {
                    const CSize size = strip.GetImageSize();
                    // Each image, whole as stored (rows included).
                    BITMAP bm{};
                    ::GetObject(strip.GetStripBitmap(), sizeof(bm), &bm);
                    const CRect dest(CPoint(kStyleSamplesLabelWidth + i * (size.cx + 8), top + 4),
                                     CSize(size.cx, std::min((int)bm.bmHeight, rowHeight - 8)));
                    strip.DrawAligned(&dc, dest, i, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignNear,
                                      CRect(0, 0, size.cx, dest.Height()));
                }
            } else {
                Label(dc, CRect(kStyleSamplesLabelWidth, top, kStyleSamplesPageWidth, top + rowHeight), "(no image)");
            }
        }
        top += rowHeight;
    }
    dc.SelectObject(oldFont);
    dc.SelectObject(old);
    return TavSaveBitmapToPng((HBITMAP)sheet.GetSafeHandle(), path);
}

}  // namespace

BOOL WriteStylePage(const wchar_t* path, const char* manifest, const char* styleResource) {
    const std::vector<Entry> entries = Entries(manifest, styleResource);
    CRuzaTagManager reader;
    if (entries.empty() || !reader.LoadFromResource(CString(styleResource), _T("STYLE_XML")))
        return FALSE;
    CString text;
    reader.ExtractTag(_T("STYLE"), text);
    CString prefix = ElementAt(text, "VERSION/ID_PREFIX");
    prefix.Trim();

    // Pages a person can take in at once: the entries go to as many
    // pages as keep each under kTallestPage (path, then <stem>-2.png ...).
    const std::wstring whole(path);
    const size_t dot = whole.rfind(L".png");
    const std::wstring stem = dot == std::wstring::npos ? whole : whole.substr(0, dot);
    BOOL written = TRUE;
    size_t first = 0;
    for (int page = 1; first < entries.size(); ++page) {
        size_t last = first;
        int height = 24;
        while (last < entries.size() && (last == first || height + RowHeight(entries[last]) <= kTallestPage))
            height += RowHeight(entries[last++]);
        const std::wstring pagePath = page == 1 ? whole : stem + L"-" + std::to_wstring(page) + L".png";
        written = WriteStyleEntries(pagePath.c_str(), text, prefix, styleResource, entries, first, last, height) &&
                  written;
        first = last;
    }
    return written;
}

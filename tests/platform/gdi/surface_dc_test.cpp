// Window DCs taken back and lent again: whatever a use changed, the DC that
// comes back from the next acquisition is in every member a new one.

#include "gdi/gdi.h"
#include "platform/gdi/src/gdi_internal.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Every member of a DC, one to a line. A member added to the DC changes its
// size: describe the member here too.
static_assert(sizeof(tgdi::DCState) == 176 && sizeof(tgdi::DC) == 408,
              "the DC has changed: describe every member below");

void Put(std::ostream& o, const char* name, const std::vector<RECT>& rs) {
    o << name << ":";
    for (const RECT& r : rs) o << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    o << "\n";
}

void Put(std::ostream& o, const char* prefix, const tgdi::DCState& s) {
    o << prefix << "pen " << s.pen << "\n" << prefix << "brush " << s.brush << "\n"
      << prefix << "font " << s.font << "\n" << prefix << "palette " << s.palette << "\n"
      << prefix << "bitmap " << s.bitmap << "\n" << prefix << "textColor " << s.textColor << "\n"
      << prefix << "bkColor " << s.bkColor << "\n" << prefix << "bkMode " << s.bkMode << "\n"
      << prefix << "rop2 " << s.rop2 << "\n" << prefix << "textAlign " << s.textAlign << "\n"
      << prefix << "stretchMode " << s.stretchMode << "\n" << prefix << "polyFillMode " << s.polyFillMode << "\n"
      << prefix << "mapMode " << s.mapMode << "\n" << prefix << "arcDirection " << s.arcDirection << "\n"
      << prefix << "graphicsMode " << s.graphicsMode << "\n" << prefix << "layout " << s.layout << "\n"
      << prefix << "charExtra " << s.charExtra << "\n"
      << prefix << "brushOrg " << s.brushOrg.x << "," << s.brushOrg.y << "\n"
      << prefix << "windowOrg " << s.windowOrg.x << "," << s.windowOrg.y << "\n"
      << prefix << "viewportOrg " << s.viewportOrg.x << "," << s.viewportOrg.y << "\n"
      << prefix << "windowExt " << s.windowExt.cx << "," << s.windowExt.cy << "\n"
      << prefix << "viewportExt " << s.viewportExt.cx << "," << s.viewportExt.cy << "\n"
      << prefix << "curPos " << s.curPos.x << "," << s.curPos.y << "\n"
      << prefix << "dcBrushColor " << s.dcBrushColor << "\n" << prefix << "dcPenColor " << s.dcPenColor << "\n";
    o << prefix << "clip " << s.clip.has_value() << "\n";
    if (s.clip) Put(o, "  clip rects", *s.clip);
}

std::string Describe(const tgdi::DC& dc) {
    std::ostringstream o;
    o << "type " << dc.type << "\nstock " << dc.stock << "\nrefs " << dc.refs << "\ndeletePending "
      << dc.deletePending << "\nkind " << (int)dc.kind << "\n";
    Put(o, "st.", dc.st);
    o << "saved " << dc.saved.size() << "\n";
    for (const auto& s : dc.saved) Put(o, "saved.", s);
    o << "dcOrg " << dc.dcOrg.x << "," << dc.dcOrg.y << "\nvisRgn " << dc.visRgn.has_value() << "\n";
    if (dc.visRgn) Put(o, "visRgn rects", *dc.visRgn);
    o << "mirrorWidth " << dc.mirrorWidth << "\nbitsPixel " << dc.bitsPixel << "\ndpi " << dc.dpiX << ","
      << dc.dpiY << "\nres " << dc.horzRes << "," << dc.vertRes << "\ndefaultBitmap " << dc.defaultBitmap
      << "\nboundsOn " << dc.boundsOn << "\npaletteBackground " << dc.paletteBackground << "\nbounds "
      << dc.bounds.left << "," << dc.bounds.top << "," << dc.bounds.right << "," << dc.bounds.bottom << "\npages "
      << dc.pages.size() << "\ninPage " << dc.inPage << "\nprint " << dc.printWidth << "," << dc.printHeight
      << "\nlent " << (int)dc.lent << "\nlentTo " << dc.lentTo << "\nclipValid " << dc.clipValid << "\n";
    Put(o, "clipCache", dc.clipCache);
    return o.str();
}

struct Objects {
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    HRGN region = CreateRectRgn(2, 2, 9, 9);
    Objects() {
        LOGFONTW lf{};
        lf.lfHeight = -13;
        font = CreateFontIndirectW(&lf);
        struct {
            WORD version, count;
            PALETTEENTRY entries[2];
        } lp{0x300, 2, {{10, 20, 30, 0}, {40, 50, 60, 0}}};
        palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    }
    ~Objects() {
        for (HGDIOBJ h : {(HGDIOBJ)pen, (HGDIOBJ)brush, (HGDIOBJ)font, (HGDIOBJ)palette, (HGDIOBJ)region})
            DeleteObject(h);
    }
};

struct Change {
    const char* what;
    std::function<void(HDC, tgdi::DC*, const Objects&)> apply;
};

const Change kChanges[] = {
    {"objects selected",
     [](HDC dc, tgdi::DC*, const Objects& o) {
         SelectObject(dc, o.pen);
         SelectObject(dc, o.brush);
         SelectObject(dc, o.font);
         SelectPalette(dc, o.palette, TRUE);
     }},
    {"colours",
     [](HDC dc, tgdi::DC*, const Objects&) {
         SetTextColor(dc, RGB(9, 8, 7));
         SetBkColor(dc, RGB(6, 5, 4));
         SetDCBrushColor(dc, RGB(3, 2, 1));
         SetDCPenColor(dc, RGB(7, 7, 7));
     }},
    {"modes",
     [](HDC dc, tgdi::DC*, const Objects&) {
         SetBkMode(dc, TRANSPARENT);
         SetROP2(dc, R2_XORPEN);
         SetTextAlign(dc, TA_RIGHT | TA_BASELINE | TA_UPDATECP);
         SetStretchBltMode(dc, HALFTONE);
         SetPolyFillMode(dc, WINDING);
         SetArcDirection(dc, AD_CLOCKWISE);
         SetGraphicsMode(dc, GM_ADVANCED);
         SetTextCharacterExtra(dc, 3);
     }},
    {"mapping",
     [](HDC dc, tgdi::DC*, const Objects&) {
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 10, 20, nullptr);
         SetViewportExtEx(dc, 30, 40, nullptr);
         SetWindowOrgEx(dc, 5, 6, nullptr);
         SetViewportOrgEx(dc, 7, 8, nullptr);
         SetBrushOrgEx(dc, 3, 4, nullptr);
     }},
    {"right-to-left layout",
     [](HDC dc, tgdi::DC* d, const Objects&) {
         d->mirrorWidth = 20;  // as the windows layer sets it
         SetLayout(dc, LAYOUT_RTL);
     }},
    {"clip and its cache",
     [](HDC dc, tgdi::DC*, const Objects& o) {
         SelectClipRgn(dc, o.region);
         IntersectClipRect(dc, 3, 3, 8, 8);
         RECT box;
         GetClipBox(dc, &box);
         RECT all{0, 0, 40, 30};
         FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
     }},
    {"saved states",
     [](HDC dc, tgdi::DC*, const Objects& o) {
         SelectObject(dc, o.pen);
         ExcludeClipRect(dc, 0, 0, 4, 4);
         SaveDC(dc);
         SelectObject(dc, o.brush);
         SetMapMode(dc, MM_LOMETRIC);
         SaveDC(dc);
     }},
    {"drawing and bounds",
     [](HDC dc, tgdi::DC*, const Objects&) {
         RECT r{1, 1, 5, 5};
         SetBoundsRect(dc, &r, DCB_ENABLE | DCB_ACCUMULATE);
         MoveToEx(dc, 2, 3, nullptr);
         LineTo(dc, 20, 12);
     }},
    {"lent to a window",
     [](HDC, tgdi::DC* d, const Objects&) {
         d->lent = tgdi::DC::Lent::Window;
         d->lentTo = reinterpret_cast<HWND>(0x10);
     }},
};

TEST(SurfaceDC, AReturnedDCComesBackAsANewOneWhateverItsUseChanged) {
    // On a thread of its own, whose first DC is made new.
    std::thread([] {
        HBITMAP surface = CreateBitmap(60, 40, 1, 32, nullptr);
        ASSERT_NE(surface, nullptr);
        const POINT org{3, 4};
        const RECT visible{0, 0, 50, 35};
        auto acquire = [&] {
            return tgdi::NewSurfaceDC(surface, org, std::vector<RECT>{visible});
        };
        HDC first = acquire();
        ASSERT_NE(first, nullptr);
        const std::string fresh = Describe(*tgdi::GetDC(first));
        tgdi::ReturnSurfaceDC(tgdi::GetDC(first));

        for (const Change& c : kChanges) {
            SCOPED_TRACE(c.what);
            Objects objects;
            HDC dc = acquire();
            // The same DC each time, or the test tells nothing.
            ASSERT_EQ(dc, first);
            c.apply(dc, tgdi::GetDC(dc), objects);
            tgdi::ReturnSurfaceDC(tgdi::GetDC(dc));
            EXPECT_EQ(GetObjectType(dc), 0u);

            HDC again = acquire();
            ASSERT_EQ(again, first);
            EXPECT_EQ(Describe(*tgdi::GetDC(again)), fresh);
            tgdi::ReturnSurfaceDC(tgdi::GetDC(again));
        }
        DeleteObject(surface);
    }).join();
}

}  // namespace

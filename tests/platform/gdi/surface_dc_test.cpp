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
static_assert(sizeof(tgdi::DCState) == 176 && sizeof(tgdi::DC) == 456,
              "the DC has changed: describe every member below");

// Prints rectangles in list order, so the same area cut up or ordered differently gives different
// text. One rectangle {0,0,50,35} under the name "clipCache" reads "clipCache: 0,0,50,35"; an
// empty list leaves just the name and its colon.
void Put(std::ostream& o, const char* name, const std::vector<RECT>& rs) {
    o << name << ":";
    for (const RECT& r : rs) o << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    o << "\n";
}

// The prefix goes in front of the members so that a failed comparison tells the live state ("st.")
// from a saved one ("saved."). Handles are printed as they are: two pens that draw alike but are
// different objects still count as a difference.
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
    // Presence is printed apart from the rectangles, because a clip that is there but holds no
    // rectangle is not the same as no clip: the first gives "clip 1" and an empty list, the second
    // just "clip 0".
    o << prefix << "clip " << s.clip.has_value() << "\n";
    if (s.clip) Put(o, "  clip rects", *s.clip);
}

// Turns a DC into text, so that one string comparison covers its members and a failure shows the
// lines that differ. It reads the DC and changes nothing: the clip cache is shown as it stands,
// worked out or not.
std::string Describe(const tgdi::DC& dc) {
    std::ostringstream o;
    o << "type " << dc.type << "\nstock " << dc.stock << "\nrefs " << dc.refs << "\ndeletePending "
      << dc.deletePending << "\nkind " << (int)dc.kind << "\n";
    Put(o, "st.", dc.st);
    o << "saved " << dc.saved.size() << "\n";
    // The count printed just before comes first because the saved states share one prefix; they
    // follow in the order they were saved.
    for (const auto& s : dc.saved) Put(o, "saved.", s);
    o << "dcOrg " << dc.dcOrg.x << "," << dc.dcOrg.y << "\nvisRgn " << dc.visRgn.has_value() << "\n";
    if (dc.visRgn) Put(o, "visRgn rects", *dc.visRgn);
    // The target is reduced to a number: 0 for none, otherwise the length of its printer name plus
    // one, so that a target with an empty name still reads 1 and differs from none.
    o << "mirrorWidth " << dc.mirrorWidth << "\nbitsPixel " << dc.bitsPixel << "\ndpi " << dc.dpiX << ","
      << dc.dpiY << "\nres " << dc.horzRes << "," << dc.vertRes << "\ndeviceGeneration " << dc.deviceGeneration
      << "\ndefaultBitmap " << dc.defaultBitmap << "\nlendsBitmap " << dc.lendsBitmap
      << "\nboundsOn " << dc.boundsOn << "\npaletteBackground " << dc.paletteBackground << "\nbounds "
      << dc.bounds.left << "," << dc.bounds.top << "," << dc.bounds.right << "," << dc.bounds.bottom << "\npages "
      << dc.pages.size() << "\ninPage " << dc.inPage << "\nprint " << dc.printWidth << "," << dc.printHeight
      << "\ntarget " << (dc.target ? dc.target->printer.size() + 1 : 0)
      << "\nlent " << (int)dc.lent << "\nlentTo " << dc.lentTo << "\nchanged " << dc.changed << "\nkeptAs " << dc.keptAs.window << ","
      << dc.keptAs.stamp << "," << dc.keptAs.kind << "\nclipValid " << dc.clipValid << "\n";
    // Printed even when clipValid is false, so rectangles left over in an invalid cache count as a
    // difference too.
    Put(o, "clipCache", dc.clipCache);
    return o.str();
}

// A set of GDI objects for one use of a DC, owned here and deleted with the struct. The tests
// declare it before they acquire the DC, and it dies at the end of the loop round, after the DC
// has been given back, so no object is deleted while that use still has it selected.
struct Objects {
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    // The font and the palette start as null because they are made from filled-in structures,
    // which the constructor body sets up after the member initializers have run.
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    HRGN region = CreateRectRgn(2, 2, 9, 9);
    Objects() {
        LOGFONTW lf{};
        lf.lfHeight = -13;
        font = CreateFontIndirectW(&lf);
        // LOGPALETTE is declared with room for one entry. This local struct has the same leading
        // members and two entries, so that the cast below hands over a palette of two colours.
        struct {
            WORD version, count;
            PALETTEENTRY entries[2];
        } lp{0x300, 2, {{10, 20, 30, 0}, {40, 50, 60, 0}}};
        palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    }
    ~Objects() {
        // The casts give the list one element type, which the loop needs to deduce it from five
        // different handle types.
        for (HGDIOBJ h : {(HGDIOBJ)pen, (HGDIOBJ)brush, (HGDIOBJ)font, (HGDIOBJ)palette, (HGDIOBJ)region})
            DeleteObject(h);
    }
};

// One named way of using a DC. The handle is for the public calls, the DC pointer for members
// written directly, and the objects are borrowed from the caller; the name becomes the trace shown
// when a check fails.
struct Change {
    const char* what;
    std::function<void(HDC, tgdi::DC*, const Objects&)> apply;
};

// Shared by two tests: one gives the DC back through ReturnSurfaceDC, the other through
// KeyedDCs::GiveBack. An entry is applied to a DC just acquired, so entries do not build on one
// another, and none of them undoes what it did.
const Change kChanges[] = {
    {"objects selected",
     [](HDC dc, tgdi::DC*, const Objects& o) {
         // The objects stay selected when the DC goes back. The next acquisition must show the
         // handles of a new DC, not these.
         SelectObject(dc, o.pen);
         SelectObject(dc, o.brush);
         SelectObject(dc, o.font);
         SelectPalette(dc, o.palette, TRUE);
     }},
    {"colours",
     [](HDC dc, tgdi::DC*, const Objects&) {
         // The DC brush and DC pen colours are members of their own, apart from the selected brush
         // and pen, so they are set here as well as the text and background colours.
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
         // The mapping mode comes first: window and viewport extents can be set freely only in the
         // isotropic and anisotropic modes, and in the others the two extent calls would change
         // nothing.
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 10, 20, nullptr);
         SetViewportExtEx(dc, 30, 40, nullptr);
         SetWindowOrgEx(dc, 5, 6, nullptr);
         SetViewportOrgEx(dc, 7, 8, nullptr);
         SetBrushOrgEx(dc, 3, 4, nullptr);
     }},
    {"right-to-left layout",
     [](HDC dc, tgdi::DC* d, const Objects&) {
         // Written straight into the DC, as are the lending members in the last entry; the other
         // entries work through calls on the handle.
         d->mirrorWidth = 20;  // as the windows layer sets it
         SetLayout(dc, LAYOUT_RTL);
     }},
    {"clip and its cache",
     [](HDC dc, tgdi::DC*, const Objects& o) {
         // The region runs from 2,2 to 9,9 and the rectangle from 3,3 to 8,8 lies inside it, so
         // the clip ends as the smaller one. Asking for the clip box and filling an area larger
         // than the clip then make use of it, so that a worked-out cache is there to be left
         // behind.
         SelectClipRgn(dc, o.region);
         IntersectClipRect(dc, 3, 3, 8, 8);
         RECT box;
         GetClipBox(dc, &box);
         RECT all{0, 0, 40, 30};
         FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
     }},
    {"saved states",
     [](HDC dc, tgdi::DC*, const Objects& o) {
         // Leaves two saved states that are never restored and that differ: the first holds the
         // pen and the clip, the second also the brush and the metric mapping mode. Both must be
         // gone from the next DC.
         SelectObject(dc, o.pen);
         ExcludeClipRect(dc, 0, 0, 4, 4);
         SaveDC(dc);
         SelectObject(dc, o.brush);
         SetMapMode(dc, MM_LOMETRIC);
         SaveDC(dc);
     }},
    {"drawing and bounds",
     [](HDC dc, tgdi::DC*, const Objects&) {
         // Bounds are switched on before the line is drawn, so drawing happens while they are
         // being gathered. The line also moves the current position, from 2,3 to 20,12.
         RECT r{1, 1, 5, 5};
         SetBoundsRect(dc, &r, DCB_ENABLE | DCB_ACCUMULATE);
         MoveToEx(dc, 2, 3, nullptr);
         LineTo(dc, 20, 12);
     }},
    {"lent to a window",
     [](HDC, tgdi::DC* d, const Objects&) {
         // The window is just a non-null value to store; no such window exists. ReturnSurfaceDC
         // receives the DC with both members still set, whereas KeyedDCs::GiveBack clears them
         // first.
         d->lent = tgdi::DC::Lent::Window;
         d->lentTo = reinterpret_cast<HWND>(0x10);
     }},
};

// Describes the first DC before any use, gives it back, then for each change acquires it, changes
// it, returns it and acquires it once more: the text must equal the first description. It depends
// on the thread handing out the same DC each time, which the assertions on the handle check.
TEST(SurfaceDC, AReturnedDCComesBackAsANewOneWhateverItsUseChanged) {
    // On a thread of its own, whose first DC is made new.
    std::thread([] {
        HBITMAP surface = CreateBitmap(60, 40, 1, 32, nullptr);
        ASSERT_NE(surface, nullptr);
        const POINT org{3, 4};
        const RECT visible{0, 0, 50, 35};
        // The arguments are the same at every acquisition, so any difference in the description
        // comes from an earlier use. The DC must be returned before the next call, since a bitmap
        // can be selected into one DC at a time.
        auto acquire = [&] {
            return tgdi::NewSurfaceDC(surface, org, std::vector<RECT>{visible});
        };
        HDC first = acquire();
        ASSERT_NE(first, nullptr);
        // Taken before anything is drawn or asked, so it also records the state of the clip cache
        // in a DC just made.
        const std::string fresh = Describe(*tgdi::GetDC(first));
        // Given back at once, so that the first round of the loop can get this same DC.
        tgdi::ReturnSurfaceDC(tgdi::GetDC(first));

        for (const Change& c : kChanges) {
            SCOPED_TRACE(c.what);
            Objects objects;
            HDC dc = acquire();
            // The same DC each time, or the test tells nothing.
            ASSERT_EQ(dc, first);
            c.apply(dc, tgdi::GetDC(dc), objects);
            tgdi::ReturnSurfaceDC(tgdi::GetDC(dc));
            // A returned DC's handle must be refused as no object at all, although the same handle
            // value becomes valid again at the next acquisition.
            EXPECT_EQ(GetObjectType(dc), 0u);

            HDC again = acquire();
            ASSERT_EQ(again, first);
            EXPECT_EQ(Describe(*tgdi::GetDC(again)), fresh);
            // Returned a second time within the round, which leaves the DC free for the next
            // change and lets the objects be deleted at the end of the round with no use of the DC
            // open.
            tgdi::ReturnSurfaceDC(tgdi::GetDC(again));
        }
        DeleteObject(surface);
    }).join();
}


// The DCs lent for one key (the windows layer's: a window, its tree's
// stamp, a kind of DC) on a thread of their own: kept whole when given back
// untouched, else made anew.
struct KeyedDCs {
    HBITMAP surface = CreateBitmap(60, 40, 1, 32, nullptr);
    POINT org{3, 4};
    // Stands in for a window by its address alone; the value is not used. The key points into this
    // very struct, so a copy of the struct would carry a key that still names the original's
    // member.
    int window = 0;
    tgdi::SurfaceDCKey key{&window, 7, 2};  // the kind: any flags

    ~KeyedDCs() { DeleteObject(surface); }
    // Lends the DC waiting for the key or, when there is none, makes one. The caller cannot tell
    // which happened, so tests that care call TakeKeptSurfaceDC themselves.
    HDC Lend() {
        if (HDC dc = tgdi::TakeKeptSurfaceDC(key, surface, org)) return dc;
        HDC dc = tgdi::NewSurfaceDC(surface, org, std::vector<RECT>{RECT{0, 0, 50, 35}});
        // NewSurfaceDC is not told the key, so it is written in afterwards. The DC carries it from
        // then on, which is why GiveBack needs no key, and the description prints it.
        tgdi::GetDC(dc)->keptAs = key;
        return dc;
    }
    // As ReleaseDC gives a window DC back.
    static void GiveBack(HDC dc) {
        // The lending marks are cleared before the DC is offered for keeping. If KeepSurfaceDC
        // answers false the DC was not kept, and it goes the ordinary way through ReturnSurfaceDC.
        tgdi::DC* d = tgdi::GetDC(dc);
        d->lent = tgdi::DC::Lent::No;
        d->lentTo = nullptr;
        if (!tgdi::KeepSurfaceDC(d)) tgdi::ReturnSurfaceDC(d);
    }
    // Every member, the clip worked out.
    static std::string Describe(HDC dc) {
        // Works the clip out first, so that a DC whose clip was already computed and one just made
        // give the same text for the cache. The qualified call below is needed because this member
        // hides the free function of the same name.
        tgdi::DC* d = tgdi::GetDC(dc);
        d->Clip();
        return ::Describe(*d);
    }
};

// First an untouched DC must be kept and come back itself. Then members are altered one by one,
// and after that the shared changes are applied; whatever DC is lent next must read like the first
// one.
TEST(SurfaceDC, ADCKeptWholeComesBackOnlyAsANewOne) {
    std::thread([] {
        KeyedDCs dcs;
        HDC first = dcs.Lend();
        // Describing the DC works out its clip, yet it must still count as untouched: the check
        // after the next take expects this same DC back.
        const std::string fresh = KeyedDCs::Describe(first);
        KeyedDCs::GiveBack(first);
        // Untouched, it waits whole and is refused meanwhile.
        EXPECT_EQ(GetObjectType(first), 0u);
        // Taken directly and not through Lend, whose fallback to a new DC would hide that nothing
        // had been kept.
        HDC again = tgdi::TakeKeptSurfaceDC(dcs.key, dcs.surface, dcs.org);
        ASSERT_EQ(again, first);
        EXPECT_EQ(KeyedDCs::Describe(again), fresh);
        KeyedDCs::GiveBack(again);

        // Each member a use may leave changed, one at a time (marked, as
        // the calls that change them mark the DC), and the changes callers
        // make.
        using D = tgdi::DC*;
        // These write the members themselves, with values meant to differ from a new DC's: the
        // clip, for instance, becomes present but empty, and the saved list gets a copy of the
        // current state. A member added to the DC that a use can change needs a line here.
        const std::pair<const char*, std::function<void(D)>> members[] = {
            {"pen", [](D d) { d->st.pen = (HPEN)GetStockObject(WHITE_PEN); }},
            {"brush", [](D d) { d->st.brush = (HBRUSH)GetStockObject(BLACK_BRUSH); }},
            {"font", [](D d) { d->st.font = (HFONT)GetStockObject(ANSI_VAR_FONT); }},
            {"palette", [](D d) { d->st.palette = nullptr; }},
            {"textColor", [](D d) { d->st.textColor = RGB(0, 0, 1); }},
            {"bkColor", [](D d) { d->st.bkColor = RGB(0, 0, 1); }},
            {"bkMode", [](D d) { d->st.bkMode = TRANSPARENT; }},
            {"rop2", [](D d) { d->st.rop2 = R2_NOT; }},
            {"textAlign", [](D d) { d->st.textAlign = TA_RIGHT; }},
            {"stretchMode", [](D d) { d->st.stretchMode = HALFTONE; }},
            {"polyFillMode", [](D d) { d->st.polyFillMode = WINDING; }},
            {"mapMode", [](D d) { d->st.mapMode = MM_LOMETRIC; }},
            {"arcDirection", [](D d) { d->st.arcDirection = AD_CLOCKWISE; }},
            {"graphicsMode", [](D d) { d->st.graphicsMode = GM_ADVANCED; }},
            {"layout", [](D d) { d->st.layout = LAYOUT_BITMAPORIENTATIONPRESERVED; }},
            {"charExtra", [](D d) { d->st.charExtra = 1; }},
            {"brushOrg x", [](D d) { d->st.brushOrg.x = 1; }},
            {"brushOrg y", [](D d) { d->st.brushOrg.y = 1; }},
            {"windowOrg x", [](D d) { d->st.windowOrg.x = 1; }},
            {"windowOrg y", [](D d) { d->st.windowOrg.y = 1; }},
            {"viewportOrg x", [](D d) { d->st.viewportOrg.x = 1; }},
            {"viewportOrg y", [](D d) { d->st.viewportOrg.y = 1; }},
            {"windowExt cx", [](D d) { d->st.windowExt.cx = 2; }},
            {"windowExt cy", [](D d) { d->st.windowExt.cy = 2; }},
            {"viewportExt cx", [](D d) { d->st.viewportExt.cx = 2; }},
            {"viewportExt cy", [](D d) { d->st.viewportExt.cy = 2; }},
            {"curPos x", [](D d) { d->st.curPos.x = 1; }},
            {"curPos y", [](D d) { d->st.curPos.y = 1; }},
            {"dcBrushColor", [](D d) { d->st.dcBrushColor = RGB(0, 0, 1); }},
            {"dcPenColor", [](D d) { d->st.dcPenColor = RGB(0, 0, 1); }},
            {"clip", [](D d) { d->st.clip.emplace(); }},
            {"saved", [](D d) { d->saved.push_back(d->st); }},
            {"mirrorWidth", [](D d) { d->mirrorWidth = 20; }},
            {"defaultBitmap", [](D d) { d->defaultBitmap = (HBITMAP)GetStockObject(DEFAULT_PALETTE); }},
            {"boundsOn", [](D d) { d->boundsOn = true; }},
            {"bounds", [](D d) { d->bounds = RECT{1, 1, 2, 2}; }},
            {"paletteBackground", [](D d) { d->paletteBackground = true; }},
            {"pages", [](D d) { d->pages.push_back(nullptr); }},
            {"inPage", [](D d) { d->inPage = true; }},
        };
        for (const auto& [what, change] : members) {
            SCOPED_TRACE(what);
            HDC dc = dcs.Lend();
            change(tgdi::GetDC(dc));
            // A direct write does not pass through the calls that set this mark. Without it the DC
            // would look untouched when given back and could wait with the altered member still in
            // it.
            tgdi::GetDC(dc)->changed = true;
            KeyedDCs::GiveBack(dc);
            HDC next = dcs.Lend();
            // The handle is not compared here: it does not matter which DC is lent next, as long
            // as nothing of the change shows in it.
            EXPECT_EQ(KeyedDCs::Describe(next), fresh);
            KeyedDCs::GiveBack(next);
        }
        // No mark is set by hand this time, so the calls inside each change have to do it. The
        // entry that lends the DC to a window is undone by GiveBack itself.
        for (const Change& c : kChanges) {
            SCOPED_TRACE(c.what);
            Objects objects;
            HDC dc = dcs.Lend();
            c.apply(dc, tgdi::GetDC(dc), objects);
            KeyedDCs::GiveBack(dc);
            EXPECT_EQ(GetObjectType(dc), 0u);
            HDC next = dcs.Lend();
            EXPECT_EQ(KeyedDCs::Describe(next), fresh);
            KeyedDCs::GiveBack(next);
        }
    }).join();
}

// Every call that changes a DC's state, one to a DC: the DC lent next is a
// new one (a call that did not mark the DC would leave its change to it).
TEST(SurfaceDC, EveryCallThatChangesTheStateKeepsTheDCFromWaitingWhole) {
    // Here too the mark is left to the call under test. If one changes the state without marking
    // the DC, the DC waits whole and the next description differs from the first, with the call's
    // name in the trace.
    std::thread([] {
        KeyedDCs dcs;
        HDC first = dcs.Lend();
        const std::string fresh = KeyedDCs::Describe(first);
        KeyedDCs::GiveBack(first);
        using Call = std::function<void(HDC, const Objects&)>;
        // One call to an entry, so that a call that fails to mark the DC is not covered by another
        // that does. A new call that changes a DC's state belongs in this list.
        const std::pair<const char*, Call> calls[] = {
            {"SelectObject pen", [](HDC dc, const Objects& o) { SelectObject(dc, o.pen); }},
            {"SelectObject brush", [](HDC dc, const Objects& o) { SelectObject(dc, o.brush); }},
            {"SelectObject font", [](HDC dc, const Objects& o) { SelectObject(dc, o.font); }},
            {"SelectObject region", [](HDC dc, const Objects& o) { SelectObject(dc, o.region); }},
            {"SelectPalette", [](HDC dc, const Objects& o) { SelectPalette(dc, o.palette, FALSE); }},
            {"SelectPalette background",
             [](HDC dc, const Objects&) { SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), TRUE); }},
            {"SelectClipRgn", [](HDC dc, const Objects& o) { SelectClipRgn(dc, o.region); }},
            {"ExtSelectClipRgn", [](HDC dc, const Objects& o) { ExtSelectClipRgn(dc, o.region, RGN_AND); }},
            {"IntersectClipRect", [](HDC dc, const Objects&) { IntersectClipRect(dc, 1, 1, 5, 5); }},
            {"ExcludeClipRect", [](HDC dc, const Objects&) { ExcludeClipRect(dc, 1, 1, 5, 5); }},
            {"SetTextColor", [](HDC dc, const Objects&) { SetTextColor(dc, RGB(1, 2, 3)); }},
            {"SetBkColor", [](HDC dc, const Objects&) { SetBkColor(dc, RGB(1, 2, 3)); }},
            {"SetDCBrushColor", [](HDC dc, const Objects&) { SetDCBrushColor(dc, RGB(1, 2, 3)); }},
            {"SetDCPenColor", [](HDC dc, const Objects&) { SetDCPenColor(dc, RGB(1, 2, 3)); }},
            {"SetBkMode", [](HDC dc, const Objects&) { SetBkMode(dc, TRANSPARENT); }},
            {"SetROP2", [](HDC dc, const Objects&) { SetROP2(dc, R2_XORPEN); }},
            {"SetStretchBltMode", [](HDC dc, const Objects&) { SetStretchBltMode(dc, HALFTONE); }},
            {"SetPolyFillMode", [](HDC dc, const Objects&) { SetPolyFillMode(dc, WINDING); }},
            {"SetArcDirection", [](HDC dc, const Objects&) { SetArcDirection(dc, AD_CLOCKWISE); }},
            {"SetGraphicsMode", [](HDC dc, const Objects&) { SetGraphicsMode(dc, GM_ADVANCED); }},
            {"SetTextAlign", [](HDC dc, const Objects&) { SetTextAlign(dc, TA_RIGHT); }},
            {"SetTextCharacterExtra", [](HDC dc, const Objects&) { SetTextCharacterExtra(dc, 2); }},
            {"SetLayout", [](HDC dc, const Objects&) { SetLayout(dc, LAYOUT_BITMAPORIENTATIONPRESERVED); }},
            {"SetBrushOrgEx", [](HDC dc, const Objects&) { SetBrushOrgEx(dc, 1, 2, nullptr); }},
            {"SetBoundsRect", [](HDC dc, const Objects&) { SetBoundsRect(dc, nullptr, DCB_ENABLE); }},
            {"SetMapMode", [](HDC dc, const Objects&) { SetMapMode(dc, MM_LOMETRIC); }},
            {"SetWindowOrgEx", [](HDC dc, const Objects&) { SetWindowOrgEx(dc, 1, 2, nullptr); }},
            {"OffsetWindowOrgEx", [](HDC dc, const Objects&) { OffsetWindowOrgEx(dc, 1, 2, nullptr); }},
            {"SetViewportOrgEx", [](HDC dc, const Objects&) { SetViewportOrgEx(dc, 1, 2, nullptr); }},
            {"OffsetViewportOrgEx", [](HDC dc, const Objects&) { OffsetViewportOrgEx(dc, 1, 2, nullptr); }},
            {"SaveDC", [](HDC dc, const Objects&) { SaveDC(dc); }},
            {"MoveToEx", [](HDC dc, const Objects&) { MoveToEx(dc, 1, 2, nullptr); }},
            {"LineTo", [](HDC dc, const Objects&) { LineTo(dc, 4, 5); }},
            {"PolylineTo",
             [](HDC dc, const Objects&) {
                 // The last point becomes the current position, so this call leaves 6,2 behind in
                 // the state as well as drawing.
                 const POINT pts[2] = {{3, 3}, {6, 2}};
                 PolylineTo(dc, pts, 2);
             }},
            {"ArcTo", [](HDC dc, const Objects&) { ArcTo(dc, 0, 0, 10, 10, 10, 5, 0, 5); }},
        };
        for (const auto& [what, call] : calls) {
            SCOPED_TRACE(what);
            // Made afresh for each call and before the DC is lent, so the objects outlive the use
            // that selects them.
            Objects objects;
            HDC dc = dcs.Lend();
            call(dc, objects);
            KeyedDCs::GiveBack(dc);
            HDC next = dcs.Lend();
            EXPECT_EQ(KeyedDCs::Describe(next), fresh);
            KeyedDCs::GiveBack(next);
        }
        // Set and set back, or saved and restored, the DC is as it was
        // made: it still waits whole, and its surface is free meanwhile.
        const std::pair<const char*, std::function<void(HDC)>> undone[] = {
            {"colour set back",
             [](HDC dc) {
                 // The setter returns the colour it replaced, so the second call puts back exactly
                 // what was there.
                 const COLORREF old = SetTextColor(dc, RGB(1, 2, 3));
                 SetTextColor(dc, old);
             }},
            {"state restored", [](HDC dc) { RestoreDC(dc, SaveDC(dc)); }},
        };
        for (const auto& [what, undo] : undone) {
            SCOPED_TRACE(what);
            HDC dc = dcs.Lend();
            undo(dc);
            KeyedDCs::GiveBack(dc);
            EXPECT_EQ(GetObjectType(dc), 0u);
            // A bitmap can be selected into one DC at a time, so selecting the surface into a
            // memory DC succeeds only if the waiting DC has let go of it; a null result would mean
            // it has not.
            HDC memory = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(memory, dcs.surface);
            EXPECT_NE(old, nullptr) << "the surface is still selected into the waiting DC";
            // The memory DC must give the surface up before the next lending, which needs it for
            // the DC that has been waiting.
            SelectObject(memory, old);
            DeleteDC(memory);
            HDC next = dcs.Lend();
            // The same handle must come back, and the description, which includes the bitmap,
            // shows that the surface is selected into it again.
            EXPECT_EQ(next, dc);
            EXPECT_EQ(KeyedDCs::Describe(next), fresh);
            KeyedDCs::GiveBack(next);
        }
    }).join();
}

// A DC kept whole is lent again only for its key, surface and origin; one
// asked for its window and kind under another stamp, surface or origin
// goes, and a new DC is made.
TEST(SurfaceDC, ADCKeptWholeServesOnlyItsKeySurfaceAndOrigin) {
    std::thread([] {
        KeyedDCs dcs;
        // Same size and format as the fixture's surface, so the handle is all that sets the two
        // apart.
        HBITMAP other = CreateBitmap(60, 40, 1, 32, nullptr);
        int otherWindow = 0;
        // One request that does not match the waiting DC. The last member says whether asking also
        // uses that DC up.
        struct Ask {
            const char* what;
            tgdi::SurfaceDCKey key;
            HBITMAP surface;
            POINT org;
            bool keptGoes;
        };
        const tgdi::SurfaceDCKey k = dcs.key;
        // Window and kind decide which waiting DC is meant; stamp, surface and origin must then
        // match it. A mismatch in the latter three drops the DC, as with stamp 8 against 7 or
        // origin 3,5 against 3,4. Another window or a kind of 3 against 2 does not concern it, so
        // it stays.
        const Ask asks[] = {
            {"another stamp", {k.window, k.stamp + 1, k.kind}, dcs.surface, dcs.org, true},
            {"another surface", k, other, dcs.org, true},
            {"another origin", k, dcs.surface, POINT{3, 5}, true},
            {"another kind", {k.window, k.stamp, k.kind | 1}, dcs.surface, dcs.org, false},
            {"another window", {&otherWindow, k.stamp, k.kind}, dcs.surface, dcs.org, false},
        };
        for (const Ask& a : asks) {
            SCOPED_TRACE(a.what);
            // Puts a DC in place for this round: the one still waiting, or a new one if the round
            // before made it go.
            HDC dc = dcs.Lend();
            KeyedDCs::GiveBack(dc);
            EXPECT_EQ(tgdi::TakeKeptSurfaceDC(a.key, a.surface, a.org), nullptr);
            // The DC's own key is asked for after the failed request. Null here means that the
            // request made the waiting DC go, which must agree with the table.
            HDC mine = tgdi::TakeKeptSurfaceDC(dcs.key, dcs.surface, dcs.org);
            EXPECT_EQ(mine == nullptr, a.keptGoes);
            if (mine) KeyedDCs::GiveBack(mine);
        }
        DeleteObject(other);
    }).join();
}

}  // namespace

// One DC waits for each key at most, whichever order DCs are lent in and
// given back: a DC lent whole and given back takes the place it left only
// while no DC came in meanwhile that another key's waiting DC must give way
// to.
TEST(SurfaceDC, OneDCWaitsForEachKeyWhateverTheOrderOfLendingAndGivingBack) {
    // Two keys with surfaces of their own share one thread, so a DC given back for one key can
    // disturb the place another was lent from. The steps depend on each other and must stay in
    // this order.
    std::thread([] {
        KeyedDCs first;
        KeyedDCs second;
        second.key.window = &second.window;
        // How many DCs wait for a key: taken one after another.
        auto waiting = [](KeyedDCs& dcs) {
            // All are taken before any is given back: returning one inside the loop would let the
            // next take find it again, and the loop would not end.
            std::vector<HDC> taken;
            while (HDC dc = tgdi::TakeKeptSurfaceDC(dcs.key, dcs.surface, dcs.org)) taken.push_back(dc);
            for (HDC dc : taken) KeyedDCs::GiveBack(dc);
            return taken.size();
        };
        // A DC of the second key waits, then one of the first key is lent
        // from its place.
        KeyedDCs::GiveBack(second.Lend());
        // The second key's DC waits before the first's does, so the next line takes a DC out while
        // an older one of another key remains.
        KeyedDCs::GiveBack(first.Lend());
        HDC lent = first.Lend();
        EXPECT_EQ(GetObjectType(lent), (DWORD)OBJ_DC);
        // A DC of the second key made anew while one waits (as the windows
        // layer makes one when it cannot lend the waiting one), given back.
        HDC made = tgdi::NewSurfaceDC(second.surface, second.org, std::vector<RECT>{RECT{0, 0, 50, 35}});
        tgdi::GetDC(made)->keptAs = second.key;
        // Now two DCs of the second key compete for one place. The count that follows must be 1;
        // which of the two stays is not checked.
        KeyedDCs::GiveBack(made);
        EXPECT_EQ(waiting(second), 1u);
        // The DC lent earlier returns after the waiting DCs have changed. It must find a place
        // again without pushing out the second key's DC.
        KeyedDCs::GiveBack(lent);
        EXPECT_EQ(waiting(first), 1u);
        EXPECT_EQ(waiting(second), 1u);

        // A DC of the first key made anew while its waiting one is lent
        // gives way to that one when it comes back.
        HDC again = first.Lend();
        // Made while the first key's own DC is out, so two DCs with the same key are in use at
        // once.
        HDC nested = tgdi::NewSurfaceDC(first.surface, first.org, std::vector<RECT>{RECT{0, 0, 50, 35}});
        tgdi::GetDC(nested)->keptAs = first.key;
        // The newer DC goes back first and may wait, until the one lent from the place returns
        // after it.
        KeyedDCs::GiveBack(nested);
        KeyedDCs::GiveBack(again);
        // The first take must give the DC that had been lent, and the second must find nothing,
        // which shows that the newer DC is not waiting behind it.
        EXPECT_EQ(tgdi::TakeKeptSurfaceDC(first.key, first.surface, first.org), again);
        EXPECT_EQ(tgdi::TakeKeptSurfaceDC(first.key, first.surface, first.org), nullptr);
    }).join();
}
